// The label barcodes: the scale sale barcode read as a table of cases, the
// batch label barcode written and read (tags in any order, unknown tags,
// scanned text cut short), and both printed as Code 128 by the report
// engine and read back from the picture by zbarimg.
#include "MaestrosPrueba.h"

#include "masterdata/TCodigoBarras.h"
#include "reports/TDisenoInforme.h"
#include "reports/TLL.h"
#include "reports/TMotorInforme.h"
#include "reports/forms/TBackendInformesQt.h"
#include "reports/forms/TPintorInforme.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Fixes TReloj at the given moment for the life of the object. On destruction it sets a null
// QDateTime, so a test that builds one reads a fixed time and leaves no fixed moment behind for
// the tests after it.
class RelojEn {
public:
    explicit RelojEn(const QDateTime& d) { TReloj::fijar(d); }
    ~RelojEn() { TReloj::fijar(QDateTime()); }
};

} // namespace

TEST(CodigoBarrasTPV, LecturaDeLaEtiquetaDeBalanza)
{
    // The cases show the 18-character scale code field by field: "99", one flag, a five-digit
    // article, a five-digit weight in thousandths and a five-digit price in hundredths. For
    // example, "991004560125001999" splits into 99 | 1 | 00456 | 01250 | 01999, which reads as kg,
    // article 00456, weight 1.25 and price 19.99.
    struct Caso {
        const char* cTexto;
        bool lEsEtiqueta; // isCbarrasVantora
        bool lLeida;      // leeCbarras
        const char* cUmedida;
        const char* cCodart;
        const char* cPeso;
        const char* cPrecio;
    } const aCasos[] = {
        {"991004560125001999", true, true, "K", "00456", "1.25", "19.99"},   // weighed: 1.250 kg at 19.99/kg
        {"990004560000000150", true, true, "U", "00456", "0", "1.5"},        // by unit, price 1.50
        {"992000010099900001", true, true, "K", "00001", "0.999", "0.01"},   // any flag but "0" is weight
        {"990000000000099999", true, true, "U", "00000", "0", "999.99"},
        {"991A0B12001000000500", false, false, "", "", "", ""},              // 20 characters
        {"121004560125001999", false, false, "", "", "", ""},                // not "99"
        {"99100456012500199", false, false, "", "", "", ""},                 // 17 characters
        {"9910045601250019999", false, false, "", "", "", ""},               // 19 characters
        {"", false, false, "", "", "", ""},
        {"9910045601X5001999", true, false, "", "", "", ""},                 // weight with a letter
        {"99100456012500 999", true, false, "", "", "", ""},                 // price with a blank
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cTexto);
        const QString cTexto = QString::fromLatin1(c.cTexto);
        // Recognition and reading are checked apart because they differ. The letter and blank
        // cases are still recognised (18 characters starting with "99") but fail to read, because
        // the weight and price fields must be digits.
        EXPECT_EQ(TCodigoBarrasTPV::isCbarrasVantora(cTexto), c.lEsEtiqueta);
        TCodigoBarrasTPV o;
        // "ANTES" marks the object before reading, so a failed read can be shown to leave codart
        // as it was.
        o.codart = TValor(QStringLiteral("ANTES"));
        EXPECT_EQ(o.leeCbarras(cTexto), c.lLeida);
        if (!c.lLeida) {
            EXPECT_EQ(o.codart.toTexto(), QStringLiteral("ANTES")); // nothing changed
            // A fresh object holds "U" and a zero price, and a failed read must not move them.
            EXPECT_EQ(o.umedida, QStringLiteral("U"));
            EXPECT_TRUE(o.precio.isZero());
            continue;
        }
        EXPECT_EQ(o.cBarras, cTexto);
        EXPECT_EQ(o.umedida, QString::fromLatin1(c.cUmedida));
        // The article stays a text value rather than a number.
        EXPECT_EQ(o.codart.tipo(), TValor::Tipo::Texto);
        EXPECT_EQ(o.codart.toTexto(), QString::fromLatin1(c.cCodart)); // leading zeros kept
        EXPECT_EQ(o.peso.toDecimal(), DEC(c.cPeso));
        EXPECT_EQ(o.precio, DEC(c.cPrecio));
    }
    // Not a text at all.
    EXPECT_FALSE(TCodigoBarrasTPV::isCbarrasVantora(TValor()));
    // A number with the same digits is rejected, so only text values count as scale codes.
    EXPECT_FALSE(TCodigoBarrasTPV::isCbarrasVantora(TValor(TDecimal(99100456))));
    EXPECT_TRUE(TCodigoBarrasTPV::isCbarrasVantora(TValor(QStringLiteral("991004560125001999"))));
}

TEST(CodigoBarras, EscrituraDeLaEtiquetaDeLote)
{
    // This moment becomes the tag-5 value 20250105102030.
    RelojEn r(QDateTime(QDate(2025, 1, 5), QTime(10, 20, 30)));
    TCodigoBarras o;
    o.codart = TValor(QStringLiteral(" 00123 "));
    o.lote = TValor(QStringLiteral("L7"));
    o.fcaduca = TValor(QDate(2024, 12, 31));
    o.peso = TValor(DEC("1.25"));
    // Each field is a one-digit tag, a two-digit length and the value. The article " 00123 " is
    // trimmed and written as 1|05|00123. The batch is 2|02|L7. The date 31/12/24 is written as
    // 3|06|311224. The weight 1.25 becomes 1250 thousandths padded to seven digits, 4|07|0001250.
    // The moment is 5|14|20250105102030.
    EXPECT_EQ(o.generaCbarras(), QStringLiteral("10500123" "202L7" "306311224" "4070001250" "51420250105102030"));
    // generaCbarras also stores its result in cBarras, so both agree.
    EXPECT_EQ(o.cBarras, o.generaCbarras());
    EXPECT_EQ(o.timeStamp, QStringLiteral("20250105102030"));

    // Kind 0: no moment; values of another kind are not written.
    o.tipoBarras = 0;
    // A numeric batch and a text expiry are not of the kind written, so only tags 1 and 4 remain,
    // and kind 0 adds no moment tag.
    o.lote = TValor(TDecimal(7));
    o.fcaduca = TValor(QStringLiteral("31/12/24"));
    EXPECT_EQ(o.generaCbarras(), QStringLiteral("10500123" "4070001250"));
    // Any other kind writes nothing.
    o.tipoBarras = 2;
    // The empty result also clears cBarras.
    EXPECT_EQ(o.generaCbarras(), QString());
    EXPECT_EQ(o.cBarras, QString());

    // Weights: thousandths rounded first, then split; out of range left out with a message.
    struct Peso {
        const char* cPeso;
        const char* cCampo; // "" when the field is left out
    } const aPesos[] = {
        {"1.15", "4070001150"},    {"0.005", "4070000005"},  {"2.9996", "4070003000"},
        {"0.0004", "4070000000"},  {"9999.999", "4079999999"}, {"10000", ""},
        {"-1", ""},
    };
    // Each weight is rounded to thousandths before being padded to seven digits. For example,
    // 2.9996 rounds to 3000 and gives 0003000, while 0.0004 rounds to 0. Once rounded, 10000 would
    // need 10000000, eight digits, so it is dropped, and so is -1.
    for (const Peso& p : aPesos) {
        TCodigoBarras x;
        x.tipoBarras = 0;
        x.peso = TValor(DEC(p.cPeso));
        EXPECT_EQ(x.generaCbarras(), QString::fromLatin1(p.cCampo)) << p.cPeso;
        // lAviso is raised exactly when the weight field was dropped.
        EXPECT_EQ(x.lAviso, QByteArray(p.cCampo).isEmpty()) << p.cPeso;
    }
}

TEST(CodigoBarras, LecturaDeLaEtiquetaDeLote)
{
    struct Caso {
        const char* cNombre;
        const char* cTexto;
        const char* cCodart;  // what the object holds afterwards ("ANTES" when untouched)
        const char* cLote;
        QDate dCaduca;        // null: untouched
        const char* cPeso;    // "" untouched
        const char* cMomento;
        bool lAviso;
    } const aCasos[] = {
        {"todos", "10500123" "202L7" "306311224" "4070001250" "51420250105102030", "00123", "L7", QDate(2024, 12, 31),
         "1.25", "20250105102030", false},
        {"lote y articulo al reves", "202L7" "10500123", "00123", "L7", QDate(), "", "", false},
        {"etiqueta desconocida", "703ABC" "10500123", "00123", "ANTES", QDate(), "", "", false},
        {"fecha del pivote", "306010185", "ANTES", "ANTES", QDate(2085, 1, 1), "", "", false},
        {"longitud mas alla del final", "10500123" "20912", "00123", "ANTES", QDate(), "", "", true},
        {"longitud no numerica", "1A500123", "ANTES", "ANTES", QDate(), "", "", true},
        {"cola de dos caracteres", "10500123" "20", "00123", "ANTES", QDate(), "", "", true},
        {"fecha imposible", "306311324", "ANTES", "ANTES", QDate(), "", "", true},
        {"vacia", "", "ANTES", "ANTES", QDate(), "", "", false},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        TCodigoBarras o;
        o.codart = TValor(QStringLiteral("ANTES"));
        o.lote = TValor(QStringLiteral("ANTES"));
        o.timeStamp = QStringLiteral("viejo");
        // Reading returns true in every case, even when a warning is raised. Fields parsed before
        // a fault keep their values, and later fields are not read.
        EXPECT_TRUE(o.leeCbarras(QString::fromLatin1(c.cTexto)));
        EXPECT_EQ(o.codart.toTexto(), QString::fromLatin1(c.cCodart));
        EXPECT_EQ(o.lote.toTexto(), QString::fromLatin1(c.cLote));
        // A date that is never set reads back as a null QDate, which is how "untouched" is
        // checked.
        EXPECT_EQ(o.fcaduca.toFecha(), c.dCaduca);
        if (*c.cPeso)
            EXPECT_EQ(o.peso.toDecimal(), DEC(c.cPeso));
        else
            EXPECT_TRUE(o.peso.esNulo());
        EXPECT_EQ(o.timeStamp, QString::fromLatin1(c.cMomento)); // emptied by every reading
        // On a mismatch, the message from getMsg is printed to explain the warning.
        EXPECT_EQ(o.lAviso, c.lAviso) << o.getMsg().toStdString();
    }
}

namespace {

// Prints one label per row of oDatos (field "barras") with a Code 128 of it
// into PNG pages at 300 dpi; the pages' files.
QStringList imprimirEtiquetas(const QString& cCarpeta, const QStringList& aBarras)
{
    // The layout is written to a file and read back through the same reader the application uses.
    const QString cLayout = cCarpeta + QStringLiteral("/barras.lbl");
    QFile f(cLayout);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // One label band holds a single Code 128 element whose value is the field "barras" of
    // OMEMQUERY.
    f.write("[Informe]\nFormato=vantora-informe 1\nTipo=etiqueta\nPapel=120x50\nMargenes=0,0,0,0\n"
            "[Etiqueta]\nAncho=120\nAlto=50\n"
            "[Banda Etiqueta]\nBarras=pos=5,5,110,35 tipo=code128 valor=\"OMEMQUERY.barras\"\n");
    f.close();
    QString cError;
    auto diseno = TDisenoInforme::leerFichero(cLayout, &cError);
    const QString cPng = cCarpeta + QStringLiteral("/etiquetas.png");
    auto salida = SALIDAIMAGEN(cPng, QStringLiteral("PNG"), 300, 100, &cError);
    // On a failed layout read or image output, cError carries the reason and the function returns
    // an empty list.
    EXPECT_TRUE(diseno.has_value() && salida) << cError.toStdString();
    if (!diseno || !salida)
        return {};
    TMotorInforme m(std::make_shared<const TDisenoInforme>(*diseno));
    TMedidorQt medidor;
    m.empezar(salida.get(), &medidor);
    for (const QString& b : aBarras) {
        // Each label redefines oMemQuery.barras before it is printed, so every page gets its own
        // code.
        m.definir(TLL::nombreVariable(QStringLiteral("oMemQuery"), QStringLiteral("barras")),
                  TLL::valorDesdeMotor(TLL::valorMotor(TValor(b), QStringLiteral("C"))));
        // imprimir and terminar report success with 0.
        EXPECT_EQ(m.imprimir(QStringLiteral("oMemQuery")), 0);
    }
    EXPECT_EQ(m.terminar(), 0);
    QStringList a;
    // Page files are numbered from 1, one per label printed.
    for (int i = 1; i <= aBarras.size(); ++i)
        a << FICHEROPAGINA(cPng, i);
    return a;
}

QString zbarimg(const QString& cFichero)
{
    QProcess p;
    // -q silences zbarimg's own messages, and --raw prints only the decoded data without the
    // symbology prefix.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), cFichero});
    // After 60 seconds without an end, an empty text is returned, and the reads that follow then
    // fail their expectations.
    if (!p.waitForFinished(60000))
        return QString();
    // trimmed drops the newline that zbarimg prints after the data.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(CodigoBarras, ImpresosConZintYLeidosConZbarimg)
{
    RelojEn r(QDateTime(QDate(2026, 3, 10), QTime(8, 5, 9)));
    QTemporaryDir dir;
    TCodigoBarras oLote;
    oLote.codart = TValor(QStringLiteral("00123"));
    oLote.lote = TValor(QStringLiteral("L-2026/03"));
    oLote.fcaduca = TValor(QDate(2026, 4, 30));
    oLote.peso = TValor(DEC("12.345"));
    // The code is built under the fixed clock, so the moment read back must be 20260310080509. The
    // batch "L-2026/03" carries '-' and '/' through the picture.
    const QString cLote = oLote.generaCbarras();
    const QString cBalanza = QStringLiteral("991004560125001999");

    const QStringList aPaginas = imprimirEtiquetas(dir.path(), {cLote, cBalanza});
    // Two codes give two pages: page 1 holds the batch label and page 2 holds the scale label.
    ASSERT_EQ(aPaginas.size(), 2);

    TCodigoBarras oLeido;
    EXPECT_TRUE(oLeido.leeCbarras(zbarimg(aPaginas[0])));
    // The whole scanned text must equal what generaCbarras produced, not just its fields.
    EXPECT_EQ(oLeido.cBarras, cLote);
    EXPECT_EQ(oLeido.codart.toTexto(), QStringLiteral("00123"));
    EXPECT_EQ(oLeido.lote.toTexto(), QStringLiteral("L-2026/03"));
    EXPECT_EQ(oLeido.fcaduca.toFecha(), QDate(2026, 4, 30));
    EXPECT_EQ(oLeido.peso.toDecimal(), DEC("12.345"));
    EXPECT_EQ(oLeido.timeStamp, QStringLiteral("20260310080509"));
    EXPECT_FALSE(oLeido.lAviso) << oLeido.getMsg().toStdString();

    TCodigoBarrasTPV oBalanza;
    // The scale code goes through the same print-and-scan round trip and is read by
    // TCodigoBarrasTPV.
    EXPECT_TRUE(oBalanza.leeCbarras(zbarimg(aPaginas[1])));
    EXPECT_EQ(oBalanza.codart.toTexto(), QStringLiteral("00456"));
    EXPECT_EQ(oBalanza.peso.toDecimal(), DEC("1.25"));
    EXPECT_EQ(oBalanza.precio, DEC("19.99"));
}
