/*
 * Tests TDecimal's parsing, fixed-place text, rounding and truncation, exact arithmetic across the
 * 64-bit boundary, conversions, QVariant use and TRANSFORMNUM edit masks. The tables kLecturas,
 * kTextos and kRedondeos are read twice: once by the local tests, and once by the TDecimalOraculo
 * tests, which send the same texts to a PostgreSQL test server through libpq and compare its
 * numeric results. A second oracle test builds 4000 operand pairs, ten fixed and the rest seeded
 * random. It computes eight results per pair both here and on the server in a single query, and
 * compares them as text.
 */
#include "base/TDecimal.h"

#include "support/BaseDatosPrueba.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

// gtest prints values with a PrintTo overload for the value's type when an assertion fails; this
// one shows the toSQL text, so failures read as numbers.
void PrintTo(const TDecimal& d, std::ostream* os)
{
    *os << d.toSQL().toStdString();
}

namespace {

// Tables are written as text and parsed here. A text that fromString refuses still records a
// failure naming it, and the test goes on with the default TDecimal, which prints as "0".
TDecimal D(const char* texto)
{
    auto v = TDecimal::fromString(std::string_view(texto));
    EXPECT_TRUE(v.has_value()) << "no se lee: " << texto;
    return v.value_or(TDecimal());
}

// ---------------------------------------------------------------- tables
// Each table is checked against TDecimal here and, in TDecimalOraculo,
// against PostgreSQL's numeric, so the expected texts are not ours alone.

struct CasoLectura {
    const char* cTexto;
    // For a refused text the only check is that parsing fails; there is no value to compare.
    const char* cEsperado; // toSQL of the value; nullptr = refused
    // Only the NaN and infinity spellings set this, so the oracle test expects the server to
    // accept just those among the refused texts.
    bool lPostgresAcepta = false; // refused by us, read by the server (NaN, Infinity)
};

// Surrounding blanks include \t, \n, \f, \v and \r but not a no-break space, and "-0" reads as
// plain 0. In "1000e131069" the exponent adds to the mantissa's three zeros, giving 1 followed by
// 131072 zeros.
const std::vector<CasoLectura> kLecturas = {
    {"1.5", "1.5"},
    {"-0.005", "-0.005"},
    {".5", "0.5"},
    {"-.5", "-0.5"},
    {"5.", "5"},
    {"+3.10", "3.1"},
    {"1e3", "1000"},
    {"1E+3", "1000"},
    {"1.5E-2", "0.015"},
    {"-.5e1", "-5"},
    {"  42  ", "42"},
    {"\t-7\n", "-7"},
    {"\f\v8\r", "8"},
    {"-0", "0"},
    {"0.000", "0"},
    {"007.50", "7.5"},
    {"000", "0"},
    {"9999999999999.999999", "9999999999999.999999"},
    {"-123456789012345678901234567890.123456789", "-123456789012345678901234567890.123456789"},
    {"0.0000000000000000000000001", "0.0000000000000000000000001"},
    {"12.5e-30", "0.0000000000000000000000000000125"},
    {"", nullptr},
    {"   ", nullptr},
    {"NaN", nullptr, true},
    {"nan", nullptr, true},
    {"Infinity", nullptr, true},
    {"-inf", nullptr, true},
    {"-", nullptr},
    {"+", nullptr},
    {".", nullptr},
    {"-.", nullptr},
    {"1.2.3", nullptr},
    {"1e", nullptr},
    {"1e+", nullptr},
    {"e5", nullptr},
    {"1e2.5", nullptr},
    {"0e200000", "0"},
    {"-0.0e900000000", "0"},
    {"1000e131069", nullptr}, // more integer digits than numeric holds
    {"1.5e-16383", nullptr}, // more places than numeric holds
    {"1e2147483647", nullptr},
    {"abc", nullptr},
    {"12abc", nullptr},
    {"1 000", nullptr},
    {"1,5", nullptr},
    {"--1", nullptr},
    {"+-1", nullptr},
    {"0x10", nullptr},
    {"1_000", nullptr},
    {"\xd9\xa1", nullptr}, // Arabic-Indic digit one
    {"1\xc2\xa0", nullptr}, // no-break space is not a blank here
};

// One toString(nDec) case: the value's text, the places wanted and the exact expected text,
// trailing zeros included.
struct CasoTexto {
    const char* cValor;
    int nDec;
    const char* cEsperado;
};

// toString(n): exactly n places, half away from zero.
const std::vector<CasoTexto> kTextos = {
    {"1.005", 2, "1.01"},
    {"-1.005", 2, "-1.01"},
    {"1.004999", 2, "1.00"},
    {"-1.004999", 2, "-1.00"},
    {"-0.004", 2, "0.00"},
    {"-0.005", 2, "-0.01"},
    {"0.5", 0, "1"},
    {"-0.5", 0, "-1"},
    {"1.5", 0, "2"},
    {"2.5", 0, "3"},
    {"-2.5", 0, "-3"},
    {"0", 2, "0.00"},
    {"0", 0, "0"},
    {"123", 3, "123.000"},
    {"0.0000005", 6, "0.000001"},
    {"-0.0000005", 6, "-0.000001"},
    {"0.00000049", 6, "0.000000"},
    {"9999999999999.999999", 6, "9999999999999.999999"},
    {"9999999999999.9999995", 6, "10000000000000.000000"},
    {"-9999999999999.9999995", 6, "-10000000000000.000000"},
    {"9999999999999.995", 2, "10000000000000.00"},
    {"123456789012345678901234567890.125", 2, "123456789012345678901234567890.13"},
    {"-123456789012345678901234567890.125", 2, "-123456789012345678901234567890.13"},
    {"99.995", 2, "100.00"},
    {"1.5", 8, "1.50000000"},
};

// A negative nDec rounds to the left of the point: 1250 at -2 is 1300 (away from zero on the tie),
// and 49.9 at -2 is 0.
struct CasoRedondeo {
    const char* cValor;
    int nDec;
    bool lTrunc;
    const char* cEsperado; // toSQL
};

const std::vector<CasoRedondeo> kRedondeos = {
    {"1.005", 2, false, "1.01"},
    {"-1.005", 2, false, "-1.01"},
    {"1250", -2, false, "1300"},
    {"-1249.99", -2, false, "-1200"},
    {"-1250", -2, false, "-1300"},
    {"49.9", -2, false, "0"},
    {"12.3456789", 6, false, "12.345679"},
    {"1.999", 2, true, "1.99"},
    {"-1.999", 2, true, "-1.99"},
    {"-1.5", 0, true, "-1"},
    {"1.5", 0, true, "1"},
    {"123.456", -1, true, "120"},
    {"-123.456", -1, true, "-120"},
    {"9999999999999.9999999", 6, true, "9999999999999.999999"},
};

} // namespace

// ---------------------------------------------------------------- text in and out

TEST(TDecimalTest, LeeElTextoDeNumeric)
{
    for (const auto& c : kLecturas) {
        SCOPED_TRACE(std::string("texto \"") + c.cTexto + "\"");
        const auto v = TDecimal::fromString(std::string_view(c.cTexto));
        // Both overloads must agree on whether a text is read and on the value read.
        const auto vq = TDecimal::fromString(QString::fromUtf8(c.cTexto));
        // ASSERT, not EXPECT, because the loop dereferences v and vq below only once this holds.
        ASSERT_EQ(v.has_value(), c.cEsperado != nullptr);
        ASSERT_EQ(vq.has_value(), v.has_value());
        if (!v)
            continue;
        EXPECT_EQ(v->toSQL().toStdString(), c.cEsperado);
        EXPECT_EQ(*vq, *v);
    }
}

// val trims blanks and, unlike fromString, gives zero rather than nullopt for unreadable or empty
// text.
TEST(TDecimalTest, ValDaCeroConTextoMalo)
{
    EXPECT_EQ(TDecimal::val(QStringLiteral(" 2.50 ")), D("2.5"));
    EXPECT_EQ(TDecimal::val(QStringLiteral("12abc")), TDecimal());
    EXPECT_EQ(TDecimal::val(QString()), TDecimal());
}

TEST(TDecimalTest, TextoConDecimalesFijos)
{
    for (const auto& c : kTextos) {
        SCOPED_TRACE(std::string(c.cValor) + " a " + std::to_string(c.nDec));
        EXPECT_EQ(D(c.cValor).toString(c.nDec).toStdString(), c.cEsperado);
        // TRIMNUM with a place count must produce the same text as toString for every table row.
        EXPECT_EQ(TRIMNUM(D(c.cValor), c.nDec).toStdString(), c.cEsperado);
    }
    // Negative places are taken as none.
    EXPECT_EQ(D("7.5").toString(-2), QStringLiteral("8"));
}

TEST(TDecimalTest, RedondeoYTruncado)
{
    for (const auto& c : kRedondeos) {
        SCOPED_TRACE(std::string(c.cValor) + (c.lTrunc ? " trunc " : " round ") + std::to_string(c.nDec));
        const TDecimal v = D(c.cValor);
        const TDecimal r = c.lTrunc ? v.trunc(c.nDec) : v.round(c.nDec);
        EXPECT_EQ(r.toSQL().toStdString(), c.cEsperado);
    }
    // With no argument trunc cuts to an integer toward zero: -7.9 becomes -7, not -8.
    EXPECT_EQ(D("-7.9").trunc(), TDecimal(-7));
}

// toSQL prints the shortest exact text, and at most 20 places otherwise, rounded half away from
// zero. 2/3 ends in ...67 while 1/3 ends in ...33.
TEST(TDecimalTest, TextoSQLMasCortoOVeinteDecimales)
{
    const struct {
        TDecimal valor;
        const char* cEsperado;
    } casos[] = {
        {TDecimal(1) / TDecimal(3), "0.33333333333333333333"},
        {TDecimal(2) / TDecimal(3), "0.66666666666666666667"},
        {TDecimal(-2) / TDecimal(3), "-0.66666666666666666667"},
        {TDecimal(1) / TDecimal(3) * TDecimal(3), "1"},
        {TDecimal(1) / TDecimal(8), "0.125"},
        {TDecimal(1) / TDecimal(1024), "0.0009765625"},
        {TDecimal(-10) / TDecimal(4), "-2.5"},
        // 1/3 of a tiny amount has nothing left at 20 places: no "-0".
        {D("-1e-21") / TDecimal(3), "0"},
        {D("1e25"), "10000000000000000000000000"},
        {TDecimal(), "0"},
        {TDecimal(LLONG_MIN), "-9223372036854775808"},
        {TDecimal(LLONG_MAX), "9223372036854775807"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(c.valor.toSQL().toStdString(), c.cEsperado);
        // toStdString gives the same text as toSQL.
        EXPECT_EQ(c.valor.toStdString(), c.cEsperado);
    }
}

// ---------------------------------------------------------------- exactness

TEST(TDecimalTest, CentimosQueElComaFlotanteYElRedondeoTempranoPierden)
{
    // 2.01 €/kg x 0.5 kg is 1.005: binary floating point makes it 1.00499...
    EXPECT_EQ((D("0.5") * D("2.01")).toString(2), QStringLiteral("1.01"));
    // 0.125 x 10.04 is exactly 1.255, a tie at the third place, so it goes up to 1.26.
    EXPECT_EQ((D("0.125") * D("10.04")).toString(2), QStringLiteral("1.26"));
    // A VAT-included price taken apart and put back: rounding the net at any
    // number of places on the way would lose the cent.
    EXPECT_EQ((D("2.01") / D("1.21") * D("0.5") * D("1.21")).toString(2), QStringLiteral("1.01"));
    // This holds only if the quotient is kept whole, not cut to 20 places; 2.01/1.21 does not
    // terminate.
    EXPECT_EQ(D("2.01") / D("1.21") * D("1.21"), D("2.01"));
    // Ten additions of 0.1 reach exactly 1, where binary doubles would stop just short.
    TDecimal suma;
    for (int i = 0; i < 10; ++i)
        suma += D("0.1");
    EXPECT_EQ(suma, TDecimal(1));
    // 1/7 is kept exactly, so multiplying back by 7 gives 1.
    EXPECT_EQ(TDecimal(1) / TDecimal(7) * TDecimal(7), TDecimal(1));
}

// Dividing by zero yields zero rather than failing, for the operator, for /= and for DIVSEGURA.
TEST(TDecimalTest, DivisionPorCeroDaCero)
{
    EXPECT_EQ(D("12.5") / TDecimal(), TDecimal());
    // A zero written with places ("0.000") counts as zero too.
    EXPECT_EQ(DIVSEGURA(D("-3"), D("0.000")), TDecimal());
    TDecimal x = D("8");
    x /= TDecimal();
    EXPECT_TRUE(x.isZero());
    x = D("8");
    // The divisor and the target are the same object, so the operator must read the divisor before
    // writing the result: 8 / 8 = 1.
    x /= x; // same object on both sides
    EXPECT_EQ(x, TDecimal(1));
    // DIVSEGURA keeps the exact quotient as the operator does, so 1/3 x 3 comes back to 1.
    EXPECT_EQ(DIVSEGURA(TDecimal(1), TDecimal(3)) * TDecimal(3), TDecimal(1));
}

TEST(TDecimalTest, OperacionesYComparacion)
{
    // Equality compares values, not scales: 1.50 and 1.5 are equal.
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_LT(D("-2"), D("-1.999999"));
    EXPECT_GT(D("0.0000001"), TDecimal());
    EXPECT_EQ(-D("3.25"), D("-3.25"));
    EXPECT_EQ(D("-3.25").abs(), D("3.25"));
    EXPECT_EQ(D("-3.25").sign(), -1);
    EXPECT_EQ(TDecimal().sign(), 0);
    EXPECT_EQ(D("10") - D("0.01"), D("9.99"));
}

// Values whose numerator or denominator leaves 64 bits and comes back: the
// result is the same number whichever way it was reached.
TEST(TDecimalTest, ValoresQueSalenYVuelvenDeLosSesentaYCuatroBits)
{
    // One binary operation: both operand texts, the operator character, and the expected toSQL
    // text.
    const struct {
        const char* a;
        char op;
        const char* b;
        const char* cEsperado;
    } kCasos[] = {
        {"9223372036854775807", '+', "1", "9223372036854775808"},
        {"-9223372036854775807", '-', "1", "-9223372036854775808"},
        {"9223372036854775808", '-', "1", "9223372036854775807"},
        {"4294967296", '*', "4294967296", "18446744073709551616"},
        {"18446744073709551616", '/', "4294967296", "4294967296"},
        {"0.0000000001", '*', "0.0000000001", "0.00000000000000000001"},
        {"0.00000000000000000001", '*', "100000000000000000000", "1"},
        {"0.5", '+', "0.00000000000000000001", "0.50000000000000000001"},
        {"0.50000000000000000001", '-', "0.00000000000000000001", "0.5"},
        {"123456789012345678901.235", '*', "1", "123456789012345678901.235"},
        {"-9223372036854775807", '/', "-1", "9223372036854775807"},
    };
    for (const auto& k : kCasos) {
        const TDecimal a = D(k.a), b = D(k.b);
        TDecimal r;
        switch (k.op) {
        case '+': r = a + b; break;
        case '-': r = a - b; break;
        case '*': r = a * b; break;
        default: r = a / b; break;
        }
        EXPECT_EQ(r.toSQL().toStdString(), k.cEsperado) << k.a << k.op << k.b;
        EXPECT_EQ(r, D(k.cEsperado)) << k.a << k.op << k.b;
    }
    // Three exact thirds add to exactly 1.
    EXPECT_EQ(D("1") / D("3") + D("1") / D("3") + D("1") / D("3"), TDecimal(1));
    // 3 / 9223372036854775807 is about 3.25e-19, which at 20 places rounds to ...33.
    EXPECT_EQ((D("3") / D("9223372036854775807")).toSQL(), "0.00000000000000000033");
    EXPECT_EQ((D("1") / D("3")) * D("9223372036854775807") * D("3"), D("9223372036854775807"));
    EXPECT_GT(D("9223372036854775808"), D("9223372036854775807"));
    EXPECT_LT(D("-1e30"), D("-9223372036854775807"));
    EXPECT_LT(D("0.00000000000000000001"), D("0.000000000000000001"));
    EXPECT_EQ(D("123456789012345678901.235").round(2).toSQL(), "123456789012345678901.24");
    EXPECT_EQ(D("-123456789012345678901.235").trunc(1).toSQL(), "-123456789012345678901.2");

    // The static_cast picks the long long constructor for LLONG_MIN.
    const TDecimal minimo(static_cast<long long>(LLONG_MIN));
    EXPECT_EQ(minimo.toSQL(), "-9223372036854775808");
    // Negating -2^63 gives 2^63, which does not fit in long long; the decimal keeps it exactly.
    EXPECT_EQ((-minimo).toSQL(), "9223372036854775808");
    EXPECT_EQ(minimo.toLongLong(), LLONG_MIN);
    // toLongLong saturates, so 2^63 comes back as LLONG_MAX.
    EXPECT_EQ((-minimo).toLongLong(), LLONG_MAX);
    EXPECT_EQ(minimo + TDecimal(1), D("-9223372036854775807"));
    EXPECT_DOUBLE_EQ(D("1e30").toDouble(), 1e30);

    // Copies and moves of the large form keep their value and leave no
    // shared state behind.
    TDecimal grande = D("1e30");
    // Changing the copy must not alter the original's large-form value.
    TDecimal copia = grande;
    copia += TDecimal(1);
    EXPECT_EQ(grande.toSQL(), "1000000000000000000000000000000");
    // After the move only movido is used; copia is not read again.
    TDecimal movido = std::move(copia);
    EXPECT_EQ(movido.toSQL(), "1000000000000000000000000000001");
    movido = grande;
    EXPECT_EQ(movido, grande);
    movido = TDecimal(5);
    EXPECT_EQ(movido.toSQL(), "5");
}

// ---------------------------------------------------------------- conversions

TEST(TDecimalTest, AEnteroTruncaHaciaCero)
{
    // toLongLong truncates toward zero and clamps outside long long: 1e30 gives LLONG_MAX and
    // -1e30 gives LLONG_MIN.
    const struct {
        const char* cValor;
        long long nEsperado;
    } casos[] = {
        {"1.9", 1},
        {"-1.9", -1},
        {"-0.5", 0},
        {"9223372036854775807", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"1e30", LLONG_MAX},
        {"-1e30", LLONG_MIN},
    };
    for (const auto& c : casos)
        EXPECT_EQ(D(c.cValor).toLongLong(), c.nEsperado) << c.cValor;
    EXPECT_EQ(D("-42.7").toInt(), -42);
    // Beyond an int it saturates like toLongLong (it once wrapped: 4294967298 gave 2).
    EXPECT_EQ(D("4294967298").toInt(), INT_MAX);
    EXPECT_EQ(D("2147483648").toInt(), INT_MAX);
    // INT_MAX itself is returned as is, not clamped from above.
    EXPECT_EQ(D("2147483647").toInt(), INT_MAX);
    EXPECT_EQ(D("-4294967298").toInt(), INT_MIN);
    EXPECT_EQ(D("1e30").toInt(), INT_MAX);
}

TEST(TDecimalTest, DoubleIdaYVuelta)
{
    const struct {
        const char* cValor;
        double dEsperado;
    } aDouble[] = {
        {"0.1", 0.1},
        {"2.01", 2.01},
        {"-1.005", -1.005},
        {"1e300", 1e300},
        {"1e-300", 1e-300},
        {"123456789.123456", 123456789.123456},
    };
    for (const auto& c : aDouble)
        EXPECT_EQ(D(c.cValor).toDouble(), c.dEsperado) << c.cValor;
    // A whole-number quotient converts to the same double as the floating-point division.
    EXPECT_EQ((TDecimal(1) / TDecimal(3)).toDouble(), 1.0 / 3.0);
    EXPECT_EQ((TDecimal(-2) / TDecimal(3)).toDouble(), -2.0 / 3.0);

    // The expected texts fit rounding the double to ten places: 0.1 + 0.2 gives 0.3, 1e-11
    // vanishes and 0.12345678905 becomes 0.1234567891. NaN and infinity give 0.
    const struct {
        double d;
        const char* cEsperado;
    } aDecimal[] = {
        {0.1 + 0.2, "0.3"},
        {2.01, "2.01"},
        {-1.005, "-1.005"},
        {1e20, "100000000000000000000"},
        {123456789.12, "123456789.12"},
        {1e-11, "0"},
        {0.12345678905, "0.1234567891"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : aDecimal)
        EXPECT_EQ(TDecimal::fromDouble(c.d).toSQL().toStdString(), c.cEsperado) << c.d;
}

// TDecimal works as a QVariant value: it converts to a string (shortest text) and to a double, and
// compares by value through QVariant equality and ordering.
TEST(TDecimalTest, DentroDeQVariant)
{
    const QVariant v = QVariant::fromValue(D("1.50"));
    ASSERT_TRUE(v.canConvert<TDecimal>());
    EXPECT_EQ(v.value<TDecimal>(), D("1.5"));
    EXPECT_EQ(v.toString(), QStringLiteral("1.5"));
    EXPECT_EQ(v.toDouble(), 1.5);
    EXPECT_EQ(v, QVariant::fromValue(D("1.5")));
    EXPECT_NE(v, QVariant::fromValue(D("1.51")));
    EXPECT_EQ(QVariant::compare(v, QVariant::fromValue(D("2"))), QPartialOrdering::Less);
}

// ---------------------------------------------------------------- edit masks

TEST(TDecimalTest, TransformNum)
{
    // One mask case: the value text, the mask (a UTF-8 literal), and the text TRANSFORMNUM must
    // produce.
    const struct {
        const char* cValor;
        const char* cMascara;
        const char* cEsperado;
    } casos[] = {
        // Right-aligned, picture width.
        {"1234.5", "999,999.99", "  1,234.50"},
        {"123.5", "999,999.99", "    123.50"},
        {"0.5", "999.99", "  0.50"},
        {"0", "99,999.99", "     0.00"},
        {"21", "99.99", "21.00"},
        {"7.5", "99.99", " 7.50"},
        {"1234567.891", "999,999,999.999", "  1,234,567.891"},
        {"1234.5", "999,999.99 \xe2\x82\xac", "  1,234.50 \xe2\x82\xac"},
        {"0.5", ".99", ".50"},
        // Rounding at the picture's decimals; no "." rounds to an integer.
        {"1.005", "99.99", " 1.01"},
        {"-1.005", "99.99", "-1.01"},
        {"2.5", "9999", "   3"},
        {"-2.5", "9999", "  -3"},
        {"12.3456", "@Z 99.9", "12.3"},
        // Negatives: "-" just before the first digit.
        {"-1234.5", "999,999.99", " -1,234.50"},
        {"-123.5", "999,999.99", "   -123.50"},
        {"-0.5", "999.99", " -0.50"},
        {"-99999", "999,999.99", "-99,999.00"},
        {"-0.004", "99.99", " 0.00"},
        // Does not fit: asterisks of the picture's width.
        {"999999.994", "999,999.99", "999,999.99"},
        {"999999.995", "999,999.99", "**********"},
        {"-999999", "999,999.99", "**********"},
        {"1.5", ".99", "***"},
        {"-0.5", ".99", "***"},
        {"10000", "9999", "****"},
        // European separators.
        {"1234.5", "@E 999,999.99", "  1.234,50"},
        {"-1234567.5", "@E 999,999,999.99", " -1.234.567,50"},
        {"12.5", "@EZ 99,999.99", "    12,50"},
        {"1234", "@Z @E 99,999.99", " 1.234,00"},
        {"1234", "@ZE 99,999.99", " 1.234,00"},
        // Blank when zero once rounded.
        {"0", "@Z 99,999.99", "         "},
        {"0.004", "@Z 99,999.99", "         "},
        {"-0.004", "@Z 99,999.99", "         "},
        {"0.005", "@Z 99,999.99", "     0.01"},
        {"0", "@EZ 999,999,999.99", "              "},
        // Left-aligned touch forms: no padding, Spanish separators.
        {"1234.5", "--,--&.##", "1.234,50"},
        {"0.5", "--,--&.##", "0,50"},
        {"0", "--,--&.##", "0,00"},
        {"-12", "--,--&.##", "-12,00"},
        {"-0.004", "--,--&.##", "0,00"},
        {"12345.678", "--,--&.##", "12.345,68"},
        {"1.005", "--,--&.###", "1,005"},
        {"2.5", "---,--&", "3"},
        {"1234567", "-,---,--&", "1.234.567"},
        {"5", "--,-&&.##", "05,00"},
        {"123456", "--,--&.##", "*********"},
        {"99999.995", "--,--&.##", "*********"},
        {"0", "@Z --,--&.##", ""},
        // No digit positions: the plain value.
        {"1.50", "", "1.5"},
        {"-1.5", "@E", "-1,5"},
        {"0", "@Z", ""},
    };
    for (const auto& c : casos) {
        // The masks are UTF-8 byte literals (one holds a euro sign), so they are decoded as UTF-8
        // before use.
        const QString r = TRANSFORMNUM(D(c.cValor), QString::fromUtf8(c.cMascara));
        EXPECT_EQ(r.toStdString(), c.cEsperado) << c.cValor << " con \"" << c.cMascara << "\"";
    }
}

// ---------------------------------------------------------------- PostgreSQL as oracle

namespace {

// Owns the PGconn returned by bd.conectar() and closes it with PQfinish on destruction.
class Conexion {
public:
    explicit Conexion(const BaseDatosPrueba& bd) : c_(bd.conectar()) {}
    ~Conexion() { PQfinish(c_); }
    // Connected only when conectar returned a handle and libpq reports CONNECTION_OK.
    bool ok() const { return c_ && PQstatus(c_) == CONNECTION_OK; }
    std::string error() const { return c_ ? PQerrorMessage(c_) : "sin conexión"; }
    // The statement with text parameters; nullptr after an error (in *error).
    PGresult* consulta(const char* sql, const std::vector<std::string>& params, std::string* error = nullptr)
    {
        // These pointers point into params' own strings, so params must outlive the PQexecParams
        // call.
        std::vector<const char*> valores;
        for (const auto& p : params)
            valores.push_back(p.c_str());
        // Null types let the server take each parameter's type from the casts in the SQL
        // ($1::numeric). Null lengths and formats send text parameters, and the final 0 asks for
        // text results.
        PGresult* r = PQexecParams(c_, sql, static_cast<int>(valores.size()), nullptr, valores.data(), nullptr,
                                   nullptr, 0);
        // Any status other than returned rows counts as an error; the result is freed and the
        // message goes to *error when given.
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            if (error)
                *error = PQresultErrorMessage(r);
            PQclear(r);
            return nullptr;
        }
        return r;
    }
    // Reads row 0, column 0 as text. A refused input makes the query fail and gives nullopt, which
    // the oracle test uses to tell read from refused texts.
    std::optional<std::string> valor(const char* sql, const std::vector<std::string>& params)
    {
        PGresult* r = consulta(sql, params);
        if (!r)
            return std::nullopt;
        std::string v = PQgetvalue(r, 0, 0);
        PQclear(r);
        return v;
    }

private:
    PGconn* c_;
};

// A random decimal text: both signs, 0 to 9 integer digits, 0 to 6 decimals.
std::string numeroAleatorio(std::mt19937_64& rng)
{
    // With nEnteras 0, limite stays 1 and rng() % 1 is 0, so the integer part is "0".
    const int nEnteras = static_cast<int>(rng() % 10);
    const int nDec = static_cast<int>(rng() % 7);
    std::string s = (rng() % 2) ? "-" : "";
    unsigned long long limite = 1;
    for (int i = 0; i < nEnteras; ++i)
        limite *= 10;
    s += std::to_string(rng() % limite);
    if (nDec > 0) {
        unsigned long long limiteDec = 1;
        for (int i = 0; i < nDec; ++i)
            limiteDec *= 10;
        std::string dec = std::to_string(rng() % limiteDec);
        // Left-pads the decimals to nDec digits: nDec 3 and 7 give ".007". The sign may yield
        // "-0.000", which both sides read as zero.
        s += "." + std::string(static_cast<size_t>(nDec) - dec.size(), '0') + dec;
    }
    return s;
}

// Builds an array literal such as {1.5,-2}; this works because each element is a plain number with
// no comma, quote or brace. An empty vector gives {}.
std::string arrayTexto(const std::vector<std::string>& v)
{
    std::string r = "{";
    for (size_t i = 0; i < v.size(); ++i)
        r += (i ? "," : "") + v[i];
    return r + "}";
}

} // namespace

TEST(TDecimalOraculo, LasTablasCoincidenConPostgres)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    Conexion c(bd);
    ASSERT_TRUE(c.ok()) << c.error();

    for (const auto& k : kLecturas) {
        SCOPED_TRACE(std::string("texto \"") + k.cTexto + "\"");
        // trim_scale drops trailing zeros so the server's text matches toSQL's shortest form. A
        // refused text makes the cast fail and gives nullopt.
        const auto v = c.valor("SELECT trim_scale($1::numeric)::text", {k.cTexto});
        if (k.cEsperado) {
            ASSERT_TRUE(v.has_value());
            EXPECT_EQ(*v, k.cEsperado);
        } else {
            EXPECT_EQ(v.has_value(), k.lPostgresAcepta);
        }
    }
    for (const auto& k : kTextos) {
        // round keeps exactly nDec places on the server, as toString(nDec) does here.
        const auto v = c.valor("SELECT round($1::numeric, $2::int)::text", {k.cValor, std::to_string(k.nDec)});
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, k.cEsperado) << k.cValor << " a " << k.nDec;
    }
    for (const auto& k : kRedondeos) {
        // trim_scale again, because these rows are compared against toSQL texts.
        const char* sql = k.lTrunc ? "SELECT trim_scale(trunc($1::numeric, $2::int))::text"
                                   : "SELECT trim_scale(round($1::numeric, $2::int))::text";
        const auto v = c.valor(sql, {k.cValor, std::to_string(k.nDec)});
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, k.cEsperado) << k.cValor << " a " << k.nDec;
    }
}

TEST(TDecimalOraculo, AritmeticaAleatoriaComoPostgres)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    Conexion c(bd);
    ASSERT_TRUE(c.ok()) << c.error();

    // Ties at the 2nd and 6th place and non-terminating quotients first, then
    // random pairs (fixed seed).
    std::vector<std::string> a = {"1.005", "-1.005", "2.01", "10.04", "0.0000005", "-0.0000005", "1", "-2", "1", "0.005"};
    std::vector<std::string> b = {"1", "1", "0.5", "0.125", "1", "1", "3", "3", "-7", "0"};
    // A fixed seed gives the same pairs on every run, so a failure can be reproduced.
    std::mt19937_64 rng(20240611);
    const int nPares = 4000;
    // The ten fixed pairs stay first, and random pairs fill up to nPares.
    while (static_cast<int>(a.size()) < nPares) {
        a.push_back(numeroAleatorio(rng));
        // About one divisor in 50 is zero, exercising the NULL path below.
        b.push_back(rng() % 50 == 0 ? "0" : numeroAleatorio(rng));
    }

    // numeric(60,30) before dividing: the server's own division stops at a
    // scale of its choosing, which would round before round() does.
    const char* sql =
        "SELECT round(a + b, 2), round(a - b, 6), round(a * b, 2), round(a * b, 6),"
        " CASE WHEN b <> 0 THEN round(a::numeric(60,30) / b::numeric(60,30), 2) END,"
        " CASE WHEN b <> 0 THEN round(a::numeric(60,30) / b::numeric(60,30), 6) END,"
        " trim_scale(a * b), trim_scale(a - b)"
        " FROM unnest($1::numeric[], $2::numeric[]) WITH ORDINALITY AS t(a, b, n) ORDER BY n";
    std::string error;
    PGresult* r = c.consulta(sql, {arrayTexto(a), arrayTexto(b)}, &error);
    // One query covers all pairs; a failure prints the server's message.
    ASSERT_NE(r, nullptr) << error;
    ASSERT_EQ(PQntuples(r), nPares);

    int nFallos = 0;
    for (int i = 0; i < nPares; ++i) {
        // The same texts the server read, parsed here.
        const TDecimal x = D(a[static_cast<size_t>(i)].c_str());
        const TDecimal y = D(b[static_cast<size_t>(i)].c_str());
        // Same order as the eight SQL columns: four rounded results, two rounded quotients, then
        // the shortest texts of a*b and a-b.
        const QString nuestros[] = {
            (x + y).toString(2),
            (x - y).toString(6),
            (x * y).toString(2),
            (x * y).toString(6),
            (x / y).toString(2),
            (x / y).toString(6),
            (x * y).toSQL(),
            (x - y).toSQL(),
        };
        for (int col = 0; col < 8; ++col) {
            std::string suyo = PQgetvalue(r, i, col);
            // Only the two CASE columns can be NULL, so col 4 expects two places and col 5 six,
            // matching the zero that x / y gives here.
            if (PQgetisnull(r, i, col)) {
                // b = 0: the server refuses, the program gives 0.
                suyo = col == 4 ? "0.00" : "0.000000";
            }
            // Every mismatch is counted, but only the first 20 are reported, to keep the output
            // short.
            if (nuestros[col].toStdString() != suyo && ++nFallos <= 20)
                ADD_FAILURE() << "a=" << a[static_cast<size_t>(i)] << " b=" << b[static_cast<size_t>(i)]
                              << " columna " << col << ": nuestro " << nuestros[col].toStdString()
                              << ", PostgreSQL " << suyo;
        }
    }
    PQclear(r);
    // The total count still fails the test when any mismatch went unreported.
    EXPECT_EQ(nFallos, 0);
}
