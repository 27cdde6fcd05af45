// Functions that layouts name: validators, dates in words, amounts in words.
#include "reports/TFuncionesDef.h"

#include "base/TFechas.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <random>

TEST(FuncionesDef, ImporteEnLetras)
{
    // Each case pairs an input literal, parsed as a TDecimal, with the exact text OLNUMLET must
    // return, capital letters included.
    struct Caso {
        const char* cNumero;
        const char* cLetras;
    };
    // The table fixes the spellings as they are: "Cero" and the "Veinti..." forms start with a
    // capital, 16 to 19 read "diez y ...", and "un"/"Veintiun" stand before "mil" and
    // "millon(es)". Fractions are rounded first, so 1234.56 reads as 1235; 999999999.5 rounds up
    // to 1000000000, one digit past the limit, and so gives "Número irreconocible".
    const Caso aCasos[] = {
        {"0", "Cero"},
        {"1", "uno"},
        {"7", "siete"},
        {"10", "diez"},
        {"11", "once"},
        {"15", "quince"},
        {"16", "diez y seis"},
        {"19", "diez y nueve"},
        {"20", "veinte"},
        {"21", "Veintiuno"},
        {"22", "Veintidos"},
        {"30", "treinta"},
        {"31", "treinta y uno"},
        {"99", "noventa y nueve"},
        {"100", "cien"},
        {"101", "ciento uno"},
        {"110", "ciento diez"},
        {"115", "ciento quince"},
        {"116", "ciento diez y seis"},
        {"200", "doscientos"},
        {"555", "quinientos cincuenta y cinco"},
        {"1000", "mil"},
        {"1001", "mil uno"},
        {"1100", "mil cien"},
        {"2021", "dos mil Veintiuno"},
        {"21000", "Veintiun mil"},
        {"31000", "treinta y un mil"},
        {"110000", "ciento diez mil"},
        {"200000", "doscientos mil"},
        {"101001", "ciento un mil uno"},
        {"1000000", "un millon"},
        {"1001000", "un millon mil"},
        {"1000001", "un millon uno"},
        {"1000021", "un millon Veintiuno"},
        {"2000300", "dos millones trescientos"},
        {"10000000", "diez millones"},
        {"21000000", "Veintiun millones"},
        {"200000000", "doscientos millones"},
        {"999999999", "novecientos noventa y nueve millones novecientos noventa y nueve mil novecientos noventa y nueve"},
        // the fraction is rounded away, half away from zero
        {"2.5", "tres"},
        {"2.49", "dos"},
        {"0.4", "Cero"},
        {"0.5", "uno"},
        {"1234.56", "mil doscientos treinta y cinco"},
        {"999999999.49", "novecientos noventa y nueve millones novecientos noventa y nueve mil novecientos noventa y nueve"},
        // a negative amount reads as its absolute value
        {"-115", "ciento quince"},
        // beyond nine digits
        {"999999999.5", "Número irreconocible"},
        {"1000000000", "Número irreconocible"},
        {"999999999999", "Número irreconocible"},
        {"1234567890123", "Número irreconocible"},
    };
    for (const auto& c : aCasos) {
        // The ASSERT stops the test when a literal fails to parse, so *n is never read from an
        // empty optional.
        const auto n = TDecimal::fromString(std::string_view(c.cNumero));
        ASSERT_TRUE(n.has_value()) << c.cNumero;
        EXPECT_EQ(OLNUMLET(*n).toStdString(), c.cLetras) << c.cNumero;
    }
}

// CONVIERTE words one group of up to three digits in the form used before a magnitude word: 1
// gives "un", 21 "Veintiun", and 0 the empty string, so an empty group adds nothing.
TEST(FuncionesDef, GruposDeTresCifras)
{
    // The group words keep their trailing blank where a word follows.
    const std::pair<int, const char*> aCasos[] = {
        {0, ""},       {1, "un"},          {16, "diez y seis"}, {10, "diez "},
        {20, "veinte"}, {21, "Veintiun"},   {100, "cien"},       {101, "ciento un"},
        {110, "ciento diez "}, {200, "doscientos "}, {230, "doscientos treinta"},
        {999, "novecientos noventa y nueve"},
    };
    for (const auto& [n, c] : aCasos)
        EXPECT_EQ(CONVIERTE(n).toStdString(), c) << n;
}

namespace {

// num2words' Spanish words brought to this program's spelling: no accents,
// "diez y seis" for "dieciseis", "un" before "mil" and "millones".
QString normalizarNum2words(QString c)
{
    // Lowercasing first lets the comparison ignore the capitalized forms OLNUMLET gives; the other
    // side is lowered too.
    c = c.toLower();
    const std::pair<const char*, const char*> aAcentos[] = {{"á", "a"}, {"é", "e"}, {"í", "i"}, {"ó", "o"}, {"ú", "u"}};
    for (const auto& [a, b] : aAcentos)
        c.replace(QString::fromUtf8(a), QString::fromUtf8(b));
    // After the accents are gone, e.g. "dieciséis" has become "dieciseis", and this step turns it
    // into "diez y seis".
    c.replace(QStringLiteral("dieci"), QStringLiteral("diez y "));
    // The pattern also matches inside longer words and in front of "millones", e.g. "treinta y uno
    // mil" becomes "treinta y un mil" and "veintiuno millones" becomes "veintiun millones".
    c.replace(QRegularExpression(QStringLiteral("uno (mil|millon)")), QStringLiteral("un \\1"));
    return c;
}

} // namespace

TEST(FuncionesDef, ImporteEnLetrasComoNum2words)
{
    // A fixed seed draws the same numbers on every run, so a failure can be repeated.
    std::mt19937 oAzar(4107);
    QList<long long> aNumeros;
    // Every number from 0 to 1200 is checked, covering each word of a group and the first
    // thousands.
    for (long long n = 0; n <= 1200; ++n)
        aNumeros << n;
    // 800 draws below each bound; every bound is at most 1000000000, so all draws stay within the
    // nine digits OLNUMLET words.
    const long long aTopes[] = {10000, 1000000, 100000000, 1000000000};
    for (long long nTope : aTopes)
        for (int i = 0; i < 800; ++i)
            aNumeros << static_cast<long long>(oAzar() % static_cast<unsigned long>(nTope));
    // Round figures with empty groups.
    for (int i = 0; i < 400; ++i) {
        const long long nMillones = oAzar() % 1000, nMiles = oAzar() % 1000, nUnidades = oAzar() % 1000;
        // Odd i drops the thousands and i not divisible by 3 drops the units: i=0 keeps all three
        // groups, i=1 leaves millions only, i=3 gives millions plus units with an empty thousands
        // group.
        aNumeros << nMillones * 1000000 + (i % 2 ? 0 : nMiles * 1000) + (i % 3 ? 0 : nUnidades);
    }

    QStringList aTexto;
    for (long long n : aNumeros)
        aTexto << QString::number(n);
    // The oracle is Python's num2words run as a child process; without /usr/bin/python3 and that
    // module the ASSERTs below fail.
    QProcess oPython;
    QProcessEnvironment oEntorno = QProcessEnvironment::systemEnvironment();
    // Forces UTF-8 output so the accented words decode correctly with fromUtf8.
    oEntorno.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    oPython.setProcessEnvironment(oEntorno);
    oPython.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys\nfrom num2words import num2words\n"
                                  "for l in sys.stdin:\n    print(num2words(int(l), lang='es'))\n")});
    ASSERT_TRUE(oPython.waitForStarted(30000));
    // One number per line with a final newline; closing the write channel sends end of input,
    // which ends the script's loop over stdin so the process can exit.
    oPython.write(aTexto.join(u'\n').toUtf8() + '\n');
    oPython.closeWriteChannel();
    ASSERT_TRUE(oPython.waitForFinished(120000));
    ASSERT_EQ(oPython.exitCode(), 0) << oPython.readAllStandardError().toStdString();
    // SkipEmptyParts drops the empty piece after the last newline; the size check then guarantees
    // that output line i answers number i.
    const QStringList aOraculo = QString::fromUtf8(oPython.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(aOraculo.size(), aNumeros.size());
    for (qsizetype i = 0; i < aNumeros.size(); ++i)
        ASSERT_EQ(OLNUMLET(TDecimal(aNumeros[i])).toLower().toStdString(), normalizarNum2words(aOraculo[i]).toStdString()) << aNumeros[i];
}

TEST(FuncionesDef, FechasEnLetras)
{
    // The day is padded to two places, hence two blanks before 5; years of four digits get a dot
    // as thousands separator, while 999 has none.
    EXPECT_EQ(FLETRAS(QDate(2024, 1, 5)).toStdString(), "viernes  5 de enero del 2.024");
    EXPECT_EQ(FLETRAS(QDate(1999, 12, 25)).toStdString(), "sábado 25 de diciembre del 1.999");
    EXPECT_EQ(FLETRAS(QDate(2026, 9, 30)).toStdString(), "miércoles 30 de septiembre del 2.026");
    EXPECT_EQ(FLETRAS(QDate(999, 3, 1)).toStdString(), "viernes  1 de marzo del 999");
    // An invalid QDate gives the empty string from both FLETRAS and FMLETRAS.
    EXPECT_EQ(FLETRAS(QDate()).toStdString(), "");
    EXPECT_EQ(FMLETRAS(QDate(2024, 1, 5)).toStdString(), "enero");
    EXPECT_EQ(FMLETRAS(QDate(2024, 8, 31)).toStdString(), "agosto");
    EXPECT_EQ(FMLETRAS(QDate()).toStdString(), "");

    // Without a date: today by the program's clock.
    TReloj::fijar(QDateTime(QDate(2023, 11, 2), QTime(9, 0)));
    // With no argument the date comes from TReloj, fixed just above; it is set back with an empty
    // QDateTime right after the checks.
    EXPECT_EQ(FLETRAS().toStdString(), "jueves  2 de noviembre del 2.023");
    EXPECT_EQ(FMLETRAS().toStdString(), "noviembre");
    TReloj::fijar(QDateTime());
}

TEST(FuncionesDef, PrimerDiaDelAnio)
{
    // A clock in 2026 puts two-digit years 00..05 in the 2100s: the full
    // year must be used.
    TReloj::fijar(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    // 2005 and 1996 are years that a two-digit year would misplace under a 2026 clock; 2100 maps
    // to itself and an invalid date stays invalid.
    const std::pair<QDate, QDate> aCasos[] = {
        {QDate(2026, 3, 10), QDate(2026, 1, 1)},
        {QDate(2024, 12, 31), QDate(2024, 1, 1)},
        {QDate(2005, 6, 15), QDate(2005, 1, 1)},
        {QDate(1996, 3, 1), QDate(1996, 1, 1)},
        {QDate(2100, 1, 1), QDate(2100, 1, 1)},
        {QDate(), QDate()},
    };
    for (const auto& [d, dEsperada] : aCasos)
        EXPECT_EQ(DPRIMERDIA(d), dEsperada) << d.toString(Qt::ISODate).toStdString();
    TReloj::fijar(QDateTime());
}

TEST(FuncionesDef, Validadores)
{
    using Validador = bool (*)(const QString&);
    // Every string in aAcepta must make the validator return true and every string in aRechaza
    // false.
    struct Caso {
        const char* cNombre;
        Validador pFuncion;
        QStringList aAcepta;
        QStringList aRechaza;
    };
    // Every text validator here accepts the empty string. Some accept several letters each from
    // their set ("SN", "PE", "23") but refuse some orders ("NS", "21"); PTSEURO alone refuses
    // lower case; TIPOMOD works on two-letter codes, with "?" and "D" also accepted.
    const Caso aCasos[] = {
        {"SIONO", SIONO, {"S", "s", "N", "n", "", "SN"}, {"X", "NS", "SI", " "}},
        {"PENDFAC", PENDFAC, {"P", "f", "t", ""}, {"A", "PT"}},
        {"PTSEURO", PTSEURO, {"P", "E", "", "PE"}, {"p", "e", "X"}},
        {"TPRECLI", TPRECLI, {"p", "T", "a", "L", "?", ""}, {"X", "1"}},
        {"FPAG", FPAG, {"1", "2", "3", "", "23"}, {"0", "4", "A"}},
        {"FTARIFA", FTARIFA, {"1", "2", "3", ""}, {"0", "4"}},
        {"EXTART", EXTART, {"t", "E", "s", ""}, {"X"}},
        {"LIQVEN", LIQVEN, {"i", "C", "t", ""}, {"L"}},
        {"TIPFACC", TIPFACC, {"s", "E", "a", "?", ""}, {"I", "G"}},
        {"TIPFACP", TIPFACP, {"s", "E", "a", "i", "G", "v", "?", ""}, {"T"}},
        {"TINVFAB", TINVFAB, {"s", "N", "t", ""}, {"F"}},
        {"TIPODOC", TIPODOC, {"e", "H", "t", "R", "l", "P", "?", ""}, {"F", "A"}},
        {"TIPOMOD", TIPOMOD, {"dc", "EB", "ec", "EP", "ev", "SB", "sp", "SV", "??", "?", "D", ""}, {"DD", "X", "SS"}},
        {"INGREIN", INGREIN, {"i", "R", "t", ""}, {"E"}},
        {"FUNOODOS", FUNOODOS, {"1", "2", "", "12"}, {"0", "3", "21"}},
    };
    for (const auto& c : aCasos) {
        for (const QString& x : c.aAcepta)
            EXPECT_TRUE(c.pFuncion(x)) << c.cNombre << " '" << x.toStdString() << "'";
        for (const QString& x : c.aRechaza)
            EXPECT_FALSE(c.pFuncion(x)) << c.cNombre << " '" << x.toStdString() << "'";
    }

    using ValidadorNumero = bool (*)(const TDecimal&);
    // Same scheme for validators of a TDecimal: NUMES accepts 1 through 12 including fractions
    // such as 11.5, while DESGLOSEL accepts 1, 2 and 3 but refuses 3.5.
    struct CasoNumero {
        const char* cNombre;
        ValidadorNumero pFuncion;
        QStringList aAcepta;
        QStringList aRechaza;
    };
    const CasoNumero aNumeros[] = {
        {"NUMES", NUMES, {"1", "6", "12", "11.5"}, {"0", "13", "-1", "0.99", "12.01"}},
        {"DESGLOSEL", DESGLOSEL, {"1", "2", "3"}, {"0", "4", "3.5"}},
        {"FNPOSIT", FNPOSIT, {"1", "0.01", "999999"}, {"0", "-0.01", "-5"}},
    };
    for (const auto& c : aNumeros) {
        for (const QString& x : c.aAcepta)
            EXPECT_TRUE(c.pFuncion(*TDecimal::fromString(x))) << c.cNombre << " " << x.toStdString();
        for (const QString& x : c.aRechaza)
            EXPECT_FALSE(c.pFuncion(*TDecimal::fromString(x))) << c.cNombre << " " << x.toStdString();
    }
    // NADA accepts with or without an argument.
    EXPECT_TRUE(NADA());
    EXPECT_TRUE(NADA(QStringLiteral("lo que sea")));
}
