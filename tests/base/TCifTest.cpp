// Spanish tax ids: the messages of each failure, and the verdicts compared
// with python-stdnum over many generated ids.
#include "base/TCif.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <random>

namespace {

// One row of the table: lValido and cMensajes are what checkCifNifNie returns and leaves in
// getMsg, each message ending in \r\n with the AVISO for cleaned text before any ERROR; cLimpio is
// the cif field afterwards; lAviso tells whether cleaning raised a warning; nTipo is what
// getTipoCif reports after clearCif alone.
struct CasoCif {
    const char* cEntrada;
    bool lValido;
    int nTipo; // -1: the shape check fails before the kind is known
    const char* cLimpio;
    bool lAviso;
    const char* cMensajes;
};

// Company codes: for 1234567, even places give 2+4+6=12, odd places doubled and digit-summed give
// 2+6+1+5=14, and 10 minus the last digit of 26 is 4, written as 4 for B and K or as the letter D
// for P and W. Personal numbers take the letter at the number mod 23: 12345678 leaves 14, Z. For
// foreigners X, Y, Z become 0, 1, 2 first: 01234567 leaves 19, L.
const CasoCif aCasos[] = {
    // company codes
    {"B12345674", true, 1, "B12345674", false, ""},
    {"b-12.345.67-4", true, 1, "B12345674", true,
     "AVISO:  [ b-12.345.67-4 ]  CIF/NIF/NIE con caracteres no permitidos por hacienda. Se ha rectificado como: "
     "B12345674\r\n"},
    {"B12345675", false, 1, "B12345675", false,
     "ERROR:  [ B12345675 ] Último dígito del CIF es [ 5 ]  Y debería ser [ 4 ]\r\n"},
    {"B00000000", true, 1, "B00000000", false, ""},
    {"B0000000J", false, 1, "B0000000J", false,
     "ERROR:  [ B0000000J ] Último dígito del CIF es [ J ]  Y debería ser [ 0 ]\r\n"},
    {"P0000000J", true, 1, "P0000000J", false, ""},
    {"P00000000", false, 1, "P00000000", false,
     "ERROR:  [ P00000000 ] Último dígito del CIF es [ 0 ]  Y debería ser [ J ]\r\n"},
    {"B00000190", true, 1, "B00000190", false, ""}, // digits summing to a multiple of 10
    {"S0000019J", true, 1, "S0000019J", false, ""},
    {"P1234567D", true, 1, "P1234567D", false, ""},
    {"W1234567D", true, 1, "W1234567D", false, ""},
    {"A58818501", true, 1, "A58818501", false, ""},
    {"Q2826000H", true, 1, "Q2826000H", false, ""},
    {"Q28260008", false, 1, "Q28260008", false,
     "ERROR:  [ Q28260008 ] Último dígito del CIF es [ 8 ]  Y debería ser [ H ]\r\n"},
    // K, L and M are checked as company codes, with a digit.
    {"K12345674", true, 1, "K12345674", false, ""},
    {"K1234567L", false, 1, "K1234567L", false,
     "ERROR:  [ K1234567L ] Último dígito del CIF es [ L ]  Y debería ser [ 4 ]\r\n"},
    // personal numbers
    {"12345678Z", true, 2, "12345678Z", false, ""},
    {"23000000T", true, 2, "23000000T", false, ""},
    {"00000000T", true, 2, "00000000T", false, ""},
    {"23000000R", false, 2, "23000000R", false,
     "ERROR:  [ 23000000R ] Último dígito del NIF es [ R ]  Y debería ser [ T ]\r\n"},
    {" 12345678z ", true, 2, "12345678Z", true,
     "AVISO:  [  12345678z  ]  CIF/NIF/NIE con caracteres no permitidos por hacienda. Se ha rectificado como: "
     "12345678Z\r\n"},
    {"12345678Ñ", false, 2, "12345678Ñ", false,
     "ERROR:  [ 12345678Ñ ] Último dígito del NIF es [ Ñ ]  Y debería ser [ Z ]\r\n"},
    {"12345678ñ", false, 2, "12345678Ñ", true,
     "AVISO:  [ 12345678ñ ]  CIF/NIF/NIE con caracteres no permitidos por hacienda. Se ha rectificado como: "
     "12345678Ñ\r\n"
     "ERROR:  [ 12345678Ñ ] Último dígito del NIF es [ Ñ ]  Y debería ser [ Z ]\r\n"},
    {"01234567L", true, 2, "01234567L", false, ""},
    // foreigners' numbers: X, Y, Z stand for 0, 1, 2
    {"X1234567L", true, 3, "X1234567L", false, ""},
    {"x1234567l", true, 3, "X1234567L", true,
     "AVISO:  [ x1234567l ]  CIF/NIF/NIE con caracteres no permitidos por hacienda. Se ha rectificado como: "
     "X1234567L\r\n"},
    {"Y1234567X", true, 3, "Y1234567X", false, ""},
    {"Z1234567R", true, 3, "Z1234567R", false, ""},
    {"X1234567A", false, 3, "X1234567A", false,
     "ERROR:  [ X1234567A ] Último dígito del NIE es [ A ]  Y debería ser [ L ]\r\n"},
    // shape
    {"B1234567", false, -1, "B1234567", false,
     "ERROR:  [ B1234567 ] Longitud Incorrecta, deben ser 9 digitos en total\r\n"},
    {"B123456740", false, -1, "B123456740", false,
     "ERROR:  [ B123456740 ] Longitud Incorrecta, deben ser 9 digitos en total\r\n"},
    {"", false, -1, "", false, "ERROR:  [  ] Longitud Incorrecta, deben ser 9 digitos en total\r\n"},
    {"B-1234567", false, -1, "B1234567", true,
     "AVISO:  [ B-1234567 ]  CIF/NIF/NIE con caracteres no permitidos por hacienda. Se ha rectificado como: "
     "B1234567\r\n"
     "ERROR:  [ B1234567 ] Longitud Incorrecta, deben ser 9 digitos en total\r\n"},
    {"12345678é", false, -1, "12345678", true,
     "AVISO:  [ 12345678é ]  CIF/NIF/NIE con caracteres no permitidos por hacienda. Se ha rectificado como: "
     "12345678\r\n"
     "ERROR:  [ 12345678 ] Longitud Incorrecta, deben ser 9 digitos en total\r\n"},
    // digits of other scripts are not digits of a tax id: cleaned away
    {"١٢٣٤٥٦٧٨Z", false, -1, "Z", true,
     "AVISO:  [ ١٢٣٤٥٦٧٨Z ]  CIF/NIF/NIE con caracteres no permitidos por hacienda. Se ha rectificado como: "
     "Z\r\n"
     "ERROR:  [ Z ] Longitud Incorrecta, deben ser 9 digitos en total\r\n"},
    {"１２３４５６７８Z", false, -1, "Z", true,
     "AVISO:  [ １２３４５６７８Z ]  CIF/NIF/NIE con caracteres no permitidos por hacienda. Se ha rectificado como: "
     "Z\r\n"
     "ERROR:  [ Z ] Longitud Incorrecta, deben ser 9 digitos en total\r\n"},
    // an "ES" country prefix: the id after it is checked (the shape check
    // alone still wants the bare id)
    {"ESB12345674", true, -1, "B12345674", false, ""},
    {"es 12345678-z", true, -1, "12345678Z", false, ""},
    {"ESB12345675", false, -1, "B12345675", false,
     "ERROR:  [ B12345675 ] Último dígito del CIF es [ 5 ]  Y debería ser [ 4 ]\r\n"},
    // VAT numbers of other states of the EU, taken by their form
    {"DE136695976", true, -1, "DE136695976", false, ""},
    {"FR 40 303 265 045", true, -1, "FR40303265045", false, ""},
    {"ATU13585627", true, -1, "ATU13585627", false, ""},
    {"NL004495445B01", true, -1, "NL004495445B01", false, ""},
    {"EL094259216", true, -1, "EL094259216", false, ""},
    {"IE6433435F", true, -1, "IE6433435F", false, ""},
    {"SE556188840401", true, -1, "SE556188840401", false, ""},
    {"DE12345678", false, -1, "DE12345678", false,
     "ERROR:  [ DE12345678 ] No tiene la forma de un NIF-IVA de Alemania (DE)\r\n"},
    {"ATU1234567", false, -1, "ATU1234567", false,
     "ERROR:  [ ATU1234567 ] No tiene la forma de un NIF-IVA de Austria (AT)\r\n"},
    {"123456789", false, -1, "123456789", false,
     "ERROR:  [ 123456789 ] Necesita empezar o terminar con una letra.\r\n"},
    {"B123A5674", false, -1, "B123A5674", false,
     "ERROR:  [ B123A5674 ] No puede haber una letra en la posición 5\r\n"},
    {"BA2345674", false, -1, "BA2345674", false,
     "ERROR:  [ BA2345674 ] No puede haber una letra en la posición 2\r\n"},
    {"1234567ÑZ", false, -1, "1234567ÑZ", false,
     "ERROR:  [ 1234567ÑZ ] No puede haber una letra en la posición 8\r\n"},
    {"X12B45C7L", false, -1, "X12B45C7L", false,
     "ERROR:  [ X12B45C7L ] No puede haber una letra en la posición 4\r\n"},
    // a first letter that is no kind of id
    {"T1234567L", false, 0, "T1234567L", false, "ERROR:  Imposible identificar si es un CIF, NIF o NIE\r\n"},
    {"T1234567T", false, 0, "T1234567T", false, "ERROR:  Imposible identificar si es un CIF, NIF o NIE\r\n"},
    {"Ñ1234567L", false, 0, "Ñ1234567L", false, "ERROR:  Imposible identificar si es un CIF, NIF o NIE\r\n"},
    {"I12345674", false, 0, "I12345674", false, "ERROR:  Imposible identificar si es un CIF, NIF o NIE\r\n"},
};

} // namespace

// The shape step is repeated on a fresh object built from the raw input, since checkCifNifNie has
// already replaced cif with its cleaned form.
TEST(Cif, TablaDeCasosConSusMensajes)
{
    for (const auto& c : aCasos) {
        const QString cEntrada = QString::fromUtf8(c.cEntrada);
        SCOPED_TRACE(c.cEntrada);
        TCif oCif(cEntrada);
        EXPECT_EQ(oCif.checkCifNifNie(), c.lValido);
        // Messages are compared as UTF-8 bytes with the table's literals, accents and \r\n
        // included.
        EXPECT_EQ(oCif.getMsg().toStdString(), c.cMensajes);
        EXPECT_EQ(oCif.cif.toStdString(), c.cLimpio);
        EXPECT_EQ(oCif.lAviso, c.lAviso);

        // The same steps one by one.
        TCif oPasos(cEntrada);
        const bool lForma = oPasos.clearCif();
        // clearCif succeeds exactly on rows with a kind from 0 to 3; ES-prefixed ids and other EU
        // VAT numbers fail it even where the full check accepts them.
        EXPECT_EQ(lForma, c.nTipo >= 0);
        if (lForma) {
            // Kind 0 is a first letter that fits no kind of id.
            EXPECT_EQ(oPasos.getTipoCif(), c.nTipo);
        }
    }
}

// Steps called alone on an id of another kind give their own messages; a pointer to member lets
// one table drive checkNie, checkCif and checkNif.
TEST(Cif, PasosSueltosSobreUnIdDeOtraClase)
{
    struct Caso {
        const char* cCif;
        bool (TCif::*pPaso)();
        bool lValido;
        const char* cMensajes;
    };
    const Caso aPasos[] = {
        {"A1234567L", &TCif::checkNie, false, "ERROR:  NIE [ A1234567L ]  Debería empezar por X,Y o Z\r\n"},
        {"12345678Z", &TCif::checkNie, false, "ERROR:  NIE [ 12345678Z ]  Debería empezar por X,Y o Z\r\n"},
        {"X1234567L", &TCif::checkCif, false,
         "ERROR:  [ X1234567L ] Primera letra del tipo de organización debe ser una de estas: "
         "ABCDEFGHJKLMNPQRSUVW\r\n"},
        {"123456789", &TCif::checkCif, false,
         "ERROR:  [ 123456789 ] Primera letra del tipo de organización debe ser una de estas: "
         "ABCDEFGHJKLMNPQRSUVW\r\n"},
        {"01234567L", &TCif::checkNif, true, ""},
        {"X1234567L", &TCif::checkNie, true, ""},
        {"B12345674", &TCif::checkCif, true, ""},
    };
    for (const auto& c : aPasos) {
        SCOPED_TRACE(c.cCif);
        TCif oCif(QString::fromUtf8(c.cCif));
        // The step runs on the object as built, with no clearCif first; the inputs are bare
        // nine-character ids.
        EXPECT_EQ((oCif.*c.pPaso)(), c.lValido);
        EXPECT_EQ(oCif.getMsg().toStdString(), c.cMensajes);
    }
}

namespace {

// Ids of every kind, each body with every possible control character, plus
// the same ids with separators, lower case and shape faults.
QStringList generarIds()
{
    // The fixed seed gives the same ids on each run, so a disagreement repeats; azar(n) yields 0
    // to n-1.
    std::mt19937 oAzar(3109);
    auto azar = [&oAzar](int n) { return static_cast<int>(oAzar() % static_cast<unsigned>(n)); };
    const QString cDigitos = QStringLiteral("0123456789");
    const QString cControles = QStringLiteral("0123456789ABCDEFGHIJKLMNÑOPQRSTUVWXYZ");
    // Four families, 400 bodies each, each body joined to every one of the 37 controls (ten digits
    // and 27 letters with Ñ): 59,200 well-formed ids before noise.
    const QString aPrimeros[] = {
        QString(),                                 // personal number: eight digits
        QStringLiteral("XYZ"),                     // foreigner
        QStringLiteral("ABCDEFGHJKLMNPQRSUVW"),    // organisation
        QStringLiteral("IOTÑ"),                    // none of them
    };
    QStringList aIds;
    for (const QString& cPrimeros : aPrimeros) {
        for (int nCuerpo = 0; nCuerpo < 400; ++nCuerpo) {
            // The body is a first character from the family, a digit for personal numbers, plus
            // seven digits; the control makes the ninth character.
            QString cCuerpo = cPrimeros.isEmpty() ? QString(cDigitos.at(azar(10))) : QString(cPrimeros.at(azar(cPrimeros.size())));
            for (int i = 0; i < 7; ++i)
                cCuerpo += cDigitos.at(azar(10));
            for (QChar cControl : cControles)
                aIds << cCuerpo + cControl;
        }
    }
    // Noise on a sample of them.
    const qsizetype nBase = aIds.size();
    const QString cTodo = cControles;
    // Variants are drawn only from the clean ids, as nBase is fixed before the loop: lower case,
    // two separators, a character dropped, a digit added, a letter in the body, or nine random
    // characters.
    for (int i = 0; i < 6000; ++i) {
        QString c = aIds.at(azar(static_cast<int>(nBase)));
        switch (azar(6)) {
        case 0:
            c = c.toLower();
            break;
        case 1:
            // The position may equal the size, so a separator can land at the end.
            c.insert(azar(static_cast<int>(c.size()) + 1), azar(2) ? u'-' : u' ');
            c.insert(azar(static_cast<int>(c.size()) + 1), u'-');
            break;
        case 2:
            c.remove(azar(static_cast<int>(c.size())), 1);
            break;
        case 3:
            c.insert(azar(static_cast<int>(c.size()) + 1), cDigitos.at(azar(10)));
            break;
        case 4:
            // Base ids always have nine characters, so places 1 to 7 exist; the first character
            // and the control are left alone.
            c[1 + azar(7)] = QChar(u'A' + azar(26));
            break;
        default:
            c.clear();
            for (int k = 0; k < 9; ++k)
                c += cTodo.at(azar(static_cast<int>(cTodo.size())));
            break;
        }
        // stdnum drops a leading "ES" country prefix; ids are typed without one.
        if (!c.toUpper().remove(u'-').remove(u' ').startsWith(QStringLiteral("ES")))
            aIds << c;
    }
    return aIds;
}

struct Veredicto {
    bool lValido;
    QString cCandidatos; // CIF control candidates (digit and letter), "--" when none
    // stdnum's compact form, compared with TCif's cleaned text.
    QString cCompacto;
};

// stdnum's verdict for every id, from one run of the system python.
QList<Veredicto> veredictosStdnum(const QStringList& aIds, QString* cError)
{
    // The directory and the file in it are removed when oDir goes out of scope, after python has
    // finished.
    QTemporaryDir oDir;
    const QString cRuta = oDir.filePath(QStringLiteral("ids.txt"));
    QFile f(cRuta);
    if (!f.open(QIODevice::WriteOnly)) {
        *cError = QStringLiteral("no se pudo escribir ") + cRuta;
        return {};
    }
    // One id per line in list order, so the i-th output line belongs to aIds[i].
    f.write(aIds.join(u'\n').toUtf8() + '\n');
    f.close();

    // Per line the script prints 1 or 0 for validity, the two CIF control candidates when the
    // compact text has nine characters with digits in places 1 to 7 (else --), and the compact
    // text, separated by blanks.
    const QString cGuion = QStringLiteral(
        "import sys\n"
        "from stdnum.es import nif, cif\n"
        "from stdnum.util import isdigits\n"
        "for linea in open(sys.argv[1], encoding='utf-8'):\n"
        "    s = linea.rstrip('\\n')\n"
        "    c = nif.compact(s)\n"
        "    cand = cif.calc_check_digits(c[:8]) if len(c) == 9 and isdigits(c[1:8]) else '--'\n"
        "    print('1' if nif.is_valid(s) else '0', cand, c)\n");
    QProcess oPython;
    QProcessEnvironment oEntorno = QProcessEnvironment::systemEnvironment();
    // Python's output is forced to UTF-8 so Ñ decodes with fromUtf8 whatever the system locale.
    oEntorno.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    oPython.setProcessEnvironment(oEntorno);
    oPython.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), cGuion, cRuta});
    // Two minutes at most; a timeout, crash or nonzero exit fills cError with python's stderr and
    // returns an empty list.
    if (!oPython.waitForFinished(120000) || oPython.exitStatus() != QProcess::NormalExit || oPython.exitCode() != 0) {
        *cError = QStringLiteral("python3 con stdnum falló: ") + QString::fromUtf8(oPython.readAllStandardError());
        return {};
    }
    QList<Veredicto> aVeredictos;
    // SkipEmptyParts drops the empty piece after the final newline.
    const QStringList aLineas = QString::fromUtf8(oPython.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& cLinea : aLineas) {
        // The compact form has no blanks, so each line splits into three fields; value() gives
        // empty text for a missing field instead of failing.
        const QStringList aCampos = cLinea.split(u' ');
        aVeredictos.append({aCampos.value(0) == u'1', aCampos.value(1), aCampos.value(2)});
    }
    return aVeredictos;
}

} // namespace

TEST(Cif, VeredictosComoStdnumSalvoLasDiferenciasConocidas)
{
    const QStringList aIds = generarIds();
    QString cError;
    const QList<Veredicto> aOraculo = veredictosStdnum(aIds, &cError);
    ASSERT_TRUE(cError.isEmpty()) << cError.toStdString();
    // Equal sizes let each verdict be paired with its id by index.
    ASSERT_EQ(aOraculo.size(), aIds.size());

    // Organisation letters whose control must be a letter, then those whose control must be a
    // digit; the remaining K, L and M are handled apart.
    const QString cLetraControl = QStringLiteral("NPQRSW");
    const QString cDigitoControl = QStringLiteral("ABCDEFGHJUV");
    int nValidos[4] = {0, 0, 0, 0};
    int nKLM = 0, nOtraClaseQueStdnumAcepta = 0;
    for (qsizetype i = 0; i < aIds.size(); ++i) {
        const QString& cId = aIds.at(i);
        const Veredicto& v = aOraculo.at(i);
        TCif oCif(cId);
        const bool lValido = oCif.checkCifNifNie();
        // Both clean alike (upper case, no separators).
        ASSERT_EQ(oCif.cif.toStdString(), v.cCompacto.toStdString()) << cId.toStdString();

        const QString& c = oCif.cif;
        // This repeats the script's condition for candidates on the same text, as cif was just
        // asserted equal to the compact form, so when lForma holds cCandidatos has two characters
        // and at(0) below exists.
        bool lForma = c.size() == 9;
        for (int k = 1; lForma && k < 8; ++k)
            lForma = c.at(k) >= u'0' && c.at(k) <= u'9';
        const QChar cPrimero = c.isEmpty() ? QChar() : c.at(0);
        const QChar cUltimo = lForma ? c.at(8) : QChar();
        const bool lUltimoLetra = lForma && !cUltimo.isDigit();

        bool lEsperado = v.lValido;
        if (lForma && QStringLiteral("KLM").contains(cPrimero)) {
            // stdnum checks K, L and M with the personal-number letter; here
            // they are company codes with a digit control (the Luhn digit
            // that stdnum also computes).
            lEsperado = cUltimo == v.cCandidatos.at(0);
            ++nKLM;
        } else if (lForma && ((cDigitoControl.contains(cPrimero) && lUltimoLetra)
                              || (cLetraControl.contains(cPrimero) && !lUltimoLetra))) {
            // stdnum takes either control kind for any organisation letter;
            // here the organisation letter fixes the kind.
            if (v.lValido)
                ++nOtraClaseQueStdnumAcepta;
            // A control of the wrong kind is always invalid here; the ones stdnum accepts are
            // counted for the bound below.
            lEsperado = false;
        }
        ASSERT_EQ(lValido, lEsperado) << cId.toStdString() << "\n" << oCif.getMsg().toStdString();
        if (lValido)
            ++nValidos[oCif.getTipoCif()];
    }
    // Every kind was really exercised, valid ids included.
    EXPECT_EQ(nValidos[0], 0);
    // Each base body has exactly one right control, so about 400 valid ids per kind are expected
    // before noise. About 3 in 20 organisation bodies start with K, L or M: some 60 bodies times
    // 37 controls, over 2,000 shaped ids.
    EXPECT_GE(nValidos[1], 300);
    EXPECT_GE(nValidos[2], 300);
    EXPECT_GE(nValidos[3], 300);
    EXPECT_GE(nKLM, 1000);
    // Each body with one of the 17 fixed-kind letters has one control of the other kind that
    // stdnum accepts, about 340 in all.
    EXPECT_GE(nOtraClaseQueStdnumAcepta, 50);
}
