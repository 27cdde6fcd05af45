// String helpers: SQL literals and LIKE patterns checked by the real server,
// numbers as text, tokens, padding (zero padding against printf).
#include "base/TCadenas.h"

#include "support/BaseDatosPrueba.h"
#include "base/TDecimal.h"

#include <QLocale>
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>

namespace {

using Conexion = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// The first value of the one row a statement returns, or nullopt with the
// server's error in *error.
std::optional<QString> valor(PGconn* c, const QString& sql, QString* error)
{
    // The result is owned by a unique_ptr with PQclear, so it is freed on each return path, the
    // error one included.
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c, sql.toUtf8().constData()), &PQclear);
    // Success means a row set with exactly one row. A command without rows, or a query with zero
    // or several rows, takes the error path; when the status is fine but the count is wrong,
    // PQresultErrorMessage is empty, so the caller gets nullopt with an empty error.
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1) {
        *error = QString::fromUtf8(PQresultErrorMessage(r.get()));
        return std::nullopt;
    }
    // Values come back in text form, so booleans read as t or f and a SQL NULL reads as an empty
    // string, the same as ''.
    return QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
}

// A failed connection is still returned, so the caller can test it and print PQerrorMessage. UTF8
// is set only on a good connection, because valor sends statements with toUtf8 and decodes values
// with fromUtf8; the accented and non-Latin texts below depend on it.
Conexion conectar(const BaseDatosPrueba& bd)
{
    Conexion c(bd.conectar(), &PQfinish);
    if (c && PQstatus(c.get()) == CONNECTION_OK)
        PQsetClientEncoding(c.get(), "UTF8");
    return c;
}

} // namespace

// COMILLAS trims surrounding blanks, tabs and newlines, drops NUL characters, doubles each single
// quote and leaves backslashes as they are. Null and blank inputs both give '', and inner blanks
// stay.
TEST(TCadenasTest, ComillasFormaElLiteral)
{
    struct Caso {
        QString entrada;
        QString esperado;
    };
    const Caso aCasos[] = {
        {QStringLiteral("  a  "), QStringLiteral("'a'")},
        {QString(), QStringLiteral("''")},
        {QStringLiteral("   "), QStringLiteral("''")},
        {QStringLiteral("O'Brien"), QStringLiteral("'O''Brien'")},
        {QStringLiteral("''"), QStringLiteral("''''''")},
        {QStringLiteral("c:\\temp\\"), QStringLiteral("'c:\\temp\\'")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("'ab'")},
        {QStringLiteral(" \tx y\n "), QStringLiteral("'x y'")},
    };
    for (const Caso& c : aCasos)
        EXPECT_EQ(COMILLAS(c.entrada), c.esperado) << c.entrada.toStdString();
}

// Each text is sent inside a SELECT built with COMILLAS and must come back as the same text after
// COMILLAS's own cleanup. A quote that closed the literal early would make the statement fail or
// return something else.
TEST(TCadenasTest, ComillasResisteInyeccionEnPostgreSQL)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    Conexion c = conectar(bd);
    ASSERT_TRUE(c && PQstatus(c.get()) == CONNECTION_OK) << PQerrorMessage(c.get());
    QString error;
    // COMILLAS leaves backslashes undoubled, which matches the server only while
    // standard_conforming_strings is on: then a backslash inside '...' is an ordinary character.
    // With it off, an input such as \' would escape the closing quote, so the test stops here.
    ASSERT_EQ(valor(c.get(), QStringLiteral("SHOW standard_conforming_strings"), &error), QStringLiteral("on"));

    const QStringList aTextos = {
        QStringLiteral("O'Brien"),
        QStringLiteral("'"),
        QStringLiteral("''"),
        QStringLiteral("\\"),
        QStringLiteral("\\'"),
        QStringLiteral("\\''\\"),
        QStringLiteral("'; DROP TABLE x; --"),
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("a\\'; SELECT pg_sleep(0); --"),
        QStringLiteral("$$ dólar $$"),
        QStringLiteral("E'\\x41'"),
        QStringLiteral("\"comillas dobles\""),
        QStringLiteral("  con blancos fuera  "),
        QStringLiteral("línea 1\nlínea 2"),
        QStringLiteral("Peña, cañón, 12,50 € «»"),
        QStringLiteral("日本語テキスト"),
        QStringLiteral("Ελληνικά и русский"),
        QString::fromUtf8("\xF0\x9F\x98\x80 fuera del BMP"),
        QStringLiteral("a") + QChar(0) + QStringLiteral("'b"),
        QString(),
    };
    // The expected value is the input with NULs removed and then trimmed, so a\0'b must come back
    // as a'b. PostgreSQL text cannot hold a NUL.
    for (const QString& x : aTextos) {
        QString esperado = x;
        esperado.remove(QChar(0));
        esperado = esperado.trimmed();
        const auto obtenido = valor(c.get(), QStringLiteral("SELECT ") + COMILLAS(x), &error);
        ASSERT_TRUE(obtenido.has_value()) << x.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(*obtenido, esperado) << x.toStdString();
    }
    // Nothing was dropped or run on the side.
    EXPECT_EQ(valor(c.get(), QStringLiteral("SELECT 1"), &error), QStringLiteral("1"));
}

// ESCAPALIKE must make %, _ and backslash match only themselves under ILIKE's default backslash
// escape. Each pair has a row holding the literal text and one that only a wildcard reading would
// match; c:\tmp must not match c:tmp, and a lone % or _ must not match text lacking it.
TEST(TCadenasTest, EscapaLikeSoloCoincideConElTextoLiteral)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    Conexion c = conectar(bd);
    ASSERT_TRUE(c && PQstatus(c.get()) == CONNECTION_OK) << PQerrorMessage(c.get());
    struct Caso {
        QString buscado;
        QString fila;
        bool coincide;
    };
    const Caso aCasos[] = {
        {QStringLiteral("50%"), QStringLiteral("rebaja 50% hoy"), true},
        {QStringLiteral("50%"), QStringLiteral("rebaja 500 hoy"), false},
        {QStringLiteral("a_b"), QStringLiteral("xa_bx"), true},
        {QStringLiteral("a_b"), QStringLiteral("xaXbx"), false},
        {QStringLiteral("c:\\tmp"), QStringLiteral("ruta c:\\tmp\\x"), true},
        {QStringLiteral("c:\\tmp"), QStringLiteral("ruta c:tmp"), false},
        {QStringLiteral("\\%"), QStringLiteral("a\\%b"), true},
        {QStringLiteral("\\%"), QStringLiteral("a\\xb"), false},
        {QStringLiteral("O'Brien_"), QStringLiteral("sr. o'brien_ jr"), true}, // ILIKE: any case
        {QStringLiteral("O'Brien_"), QStringLiteral("sr. o'brienX jr"), false},
        {QStringLiteral("%"), QStringLiteral("sin tanto por ciento"), false},
        {QStringLiteral("_"), QStringLiteral("x"), false},
        {QStringLiteral("ñandú_"), QStringLiteral("el ñandú_ corre"), true},
        {QStringLiteral("ñandú_"), QStringLiteral("el ñandúX corre"), false},
    };
    for (const Caso& k : aCasos) {
        // Only the bare search text is escaped; the two % around it stay wildcards, giving a
        // substring match, and COMILLAS then quotes the whole pattern. ILIKE ignores case, so
        // O'Brien_ matches o'brien_.
        const QString sql = QStringLiteral("SELECT ") + COMILLAS(k.fila) + QStringLiteral(" ILIKE ")
            + COMILLAS(u'%' + ESCAPALIKE(k.buscado) + u'%');
        QString error;
        const auto r = valor(c.get(), sql, &error);
        ASSERT_TRUE(r.has_value()) << sql.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(*r, k.coincide ? QStringLiteral("t") : QStringLiteral("f")) << sql.toStdString();
    }
}

// TRIMSTR must write numbers in C form whatever the locale, with no grouping: integers of each
// width up to the long long extremes, and TDecimal values.
TEST(TCadenasTest, TrimstrEscribeNumerosEnFormatoC)
{
    // The test program runs with a Spanish default locale: no "," may appear.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(TRIMSTR(0), QStringLiteral("0"));
    EXPECT_EQ(TRIMSTR(-42), QStringLiteral("-42"));
    EXPECT_EQ(TRIMSTR(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(TRIMSTR(123456789012L), QStringLiteral("123456789012"));
    EXPECT_EQ(TRIMSTR(LLONG_MIN), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(TRIMSTR(LLONG_MAX), QStringLiteral("9223372036854775807"));
    EXPECT_EQ(TRIMSTR(qsizetype(7)), QStringLiteral("7"));
    struct Caso {
        const char* entrada;
        const char* esperado;
    };
    // Trailing zeros go, and the point too when nothing is left after it (0.000 gives 0); an
    // exponent is written out (1e3 gives 1000); a small negative keeps its sign.
    // TDecimal::fromString must accept the blanks around 12 for the assert to pass.
    const Caso aDecimales[] = {
        {"1234567.50", "1234567.5"}, {"-0.001", "-0.001"}, {"0.000", "0"}, {"  12  ", "12"}, {"1e3", "1000"},
    };
    for (const Caso& k : aDecimales) {
        const auto d = TDecimal::fromString(QString::fromLatin1(k.entrada));
        ASSERT_TRUE(d.has_value()) << k.entrada;
        EXPECT_EQ(TRIMSTR(*d), QString::fromLatin1(k.esperado)) << k.entrada;
    }
}

// TRIMUPPER trims and upper-cases non-ASCII letters too (ñ to Ñ). CADVACIA is true for null text
// and for whitespace only.
TEST(TCadenasTest, TrimupperYCadvacia)
{
    EXPECT_EQ(TRIMUPPER(QStringLiteral("  peña  ")), QStringLiteral("PEÑA"));
    EXPECT_EQ(TRIMUPPER(QString()), QString());
    EXPECT_TRUE(CADVACIA(QString()));
    EXPECT_TRUE(CADVACIA(QStringLiteral(" \t ")));
    EXPECT_FALSE(CADVACIA(QStringLiteral(" 0 ")));
}

// FTOKENS keeps empty fields, a trailing one included, and blanks inside tokens; null or
// blank-only text gives no tokens. FNTOKENS counts separators, not tokens: a,,b, has four tokens
// and 3 separators. Separators may be several characters long, and an empty one leaves the text
// whole.
TEST(TCadenasTest, TokensConSeparador)
{
    struct Caso {
        QString texto;
        QString sep;
        QStringList tokens;
        int separadores;
    };
    const Caso aCasos[] = {
        {QStringLiteral("27,112,0,25,250"), QStringLiteral(","),
         {QStringLiteral("27"), QStringLiteral("112"), QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("250")}, 4},
        {QStringLiteral("a,,b,"), QStringLiteral(","),
         {QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}, 3},
        {QStringLiteral(" a , b "), QStringLiteral(","), {QStringLiteral(" a "), QStringLiteral(" b ")}, 1},
        {QStringLiteral("uno"), QStringLiteral(","), {QStringLiteral("uno")}, 0},
        {QStringLiteral("   "), QStringLiteral(","), {}, 0},
        {QString(), QStringLiteral(","), {}, 0},
        {QStringLiteral("a;b;c"), QStringLiteral(";"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 2},
        {QStringLiteral("a<->b<->"), QStringLiteral("<->"), {QStringLiteral("a"), QStringLiteral("b"), QString()}, 2},
        {QStringLiteral("a,b"), QString(), {QStringLiteral("a,b")}, 0},
    };
    for (const Caso& k : aCasos) {
        EXPECT_EQ(FTOKENS(k.texto, k.sep), k.tokens) << k.texto.toStdString();
        EXPECT_EQ(FNTOKENS(k.texto, k.sep), k.separadores) << k.texto.toStdString();
    }
    EXPECT_EQ(FTOKENS(QStringLiteral("x,y")), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));

    struct CasoStr {
        const char* texto;
        int n;
        const char* esperado;
    };
    // STRTOKEN numbers tokens from 1; position 0, negative positions and positions past the last
    // token give empty text, as does an empty field: in a,,c token 2 is empty and token 3 is c.
    const CasoStr aStr[] = {
        {"a,b,c", 1, "a"}, {"a,b,c", 3, "c"}, {"a,b,c", 4, ""}, {"a,b,c,", 3, "c"}, {"a,b,c,", 4, ""},
        {"a,,c", 2, ""},   {"a,,c", 3, "c"},  {"", 1, ""},      {"a", 0, ""},        {"a", -1, ""},
    };
    for (const CasoStr& k : aStr)
        EXPECT_EQ(STRTOKEN(QString::fromLatin1(k.texto), k.n), QString::fromLatin1(k.esperado)) << k.texto << " " << k.n;
    // The third argument replaces the default comma.
    EXPECT_EQ(STRTOKEN(QStringLiteral("1;2"), 2, QStringLiteral(";")), QStringLiteral("2"));
}

// Both pad to a width in characters and cut longer text to its first characters, so PADL of abcdef
// to 3 keeps abc. A width of zero or less gives empty text. A surrogate pair counts once: x and
// two emoji at width 2 keep x and the first emoji, three UTF-16 units.
TEST(TCadenasTest, RellenoACaracteres)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Caso {
        QString texto;
        int ancho;
        QChar relleno;
        QString padr;
        QString padl;
    };
    const Caso aCasos[] = {
        {QStringLiteral("ab"), 5, u' ', QStringLiteral("ab   "), QStringLiteral("   ab")},
        {QStringLiteral("abcdef"), 3, u' ', QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral("abc"), 3, u' ', QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral("ñ"), 3, u'0', QStringLiteral("ñ00"), QStringLiteral("00ñ")},
        {QString(), 2, u'*', QStringLiteral("**"), QStringLiteral("**")},
        {QStringLiteral("abc"), 0, u' ', QString(), QString()},
        {QStringLiteral("abc"), -3, u' ', QString(), QString()},
        // A character outside the BMP counts once and is never cut in half.
        {emoji + QStringLiteral("x"), 3, u' ', emoji + QStringLiteral("x "), QStringLiteral(" ") + emoji + QStringLiteral("x")},
        {QStringLiteral("x") + emoji + emoji, 2, u' ', QStringLiteral("x") + emoji, QStringLiteral("x") + emoji},
    };
    for (const Caso& k : aCasos) {
        EXPECT_EQ(PADR(k.texto, k.ancho, k.relleno), k.padr) << k.texto.toStdString() << " " << k.ancho;
        EXPECT_EQ(PADL(k.texto, k.ancho, k.relleno), k.padl) << k.texto.toStdString() << " " << k.ancho;
    }
    EXPECT_EQ(PADR(QStringLiteral("a"), 3), QStringLiteral("a  "));
}

// Each number is checked at widths 1 to 22 against snprintf with %0*lld. Where printf needs more
// room, the width is filled with asterisks: -7 at width 1 gives *, at width 3 gives -07;
// LLONG_MIN, 20 characters long, gives asterisks up to width 19.
TEST(TCadenasTest, StrzeroComoPrintfYAsteriscosSiNoCabe)
{
    const long long aNumeros[] = {0, 1, 7, -7, 42, -42, 999998, 1000000, -1000000, 123456789012345LL,
                                  LLONG_MAX, LLONG_MIN};
    for (long long n : aNumeros) {
        for (int ancho = 1; ancho <= 22; ++ancho) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%0*lld", ancho, n);
            const QString printfTexto = QString::fromLatin1(buf);
            // printf widens a number that does not fit; ours shows asterisks.
            const QString esperado = printfTexto.size() > ancho ? QString(ancho, u'*') : printfTexto;
            EXPECT_EQ(STRZERO(n, ancho), esperado) << n << " " << ancho;
        }
    }
    EXPECT_EQ(STRZERO(5, 0), QString());
}

// A cut by characters never leaves half of one; one line of text has no
// control character, line break, separator or half character left.
TEST(TCadenasTest, CorteACaracteresYUnaLinea)
{
    const QString emoji = QString::fromUtf8("😀");
    // LEFTCAR counts code points: width 3 keeps the whole emoji after ab, and 2 stops before it.
    EXPECT_EQ(LEFTCAR(QStringLiteral("ab") + emoji + QStringLiteral("c"), 3), QStringLiteral("ab") + emoji);
    EXPECT_EQ(LEFTCAR(QStringLiteral("ab") + emoji, 2), QStringLiteral("ab"));
    EXPECT_EQ(LEFTCAR(QStringLiteral("abc"), 10), QStringLiteral("abc"));
    EXPECT_EQ(LEFTCAR(QStringLiteral("abc"), 0), QString());
    struct Caso {
        QString texto, linea;
    };
    // UNALINEA puts one blank for each control character here (tab, \x01, DEL, U+0085), each line
    // or paragraph separator, each lone surrogate and U+FFFE, so \r\n gives two blanks. Nothing is
    // trimmed: the trailing lone surrogate leaves a final blank.
    const QList<Caso> casos{
        {QStringLiteral("a\r\nb\tc"), QStringLiteral("a  b c")},
        {QStringLiteral("a\x01\x7f") + QChar(0x85) + u'b', QStringLiteral("a   b")},
        {QStringLiteral("a") + QChar(0x2028) + QChar(0x2029) + u'b', QStringLiteral("a  b")},
        {QStringLiteral("a") + QChar(0xD800) + u'b' + QChar(0xDC00), QStringLiteral("a b ")},
        {QStringLiteral("a") + QChar(0xFFFE) + u'b', QStringLiteral("a b")},
        {QString::fromUtf8("Peña «x» €") + emoji, QString::fromUtf8("Peña «x» €") + emoji},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(UNALINEA(c.texto), c.linea) << c.texto.toStdString();
}
