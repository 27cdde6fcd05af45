// Value conversion between SQL text and typed values, checked against the
// server itself: what is written comes back the same.
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "base/TValor.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "db/TResultset.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Parses a decimal literal and takes the result with value() without checking it, so it is meant
// only for the well-formed literals the cases below pass in.
TDecimal dec(const char* c)
{
    return TDecimal::fromString(std::string_view(c)).value();
}

// Fixture for the tests that need a live server: each TEST_F gets its own GuionPrueba, test
// database and connection. SetUp runs before every test body.
class QueryPG : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIERE_BD(bd);
        // The connection is built from the test database's conninfo, so bd must be set up before
        // this line runs.
        con = std::make_unique<TPGconnection>(bd.conninfo(), QStringLiteral("pruebas"));
        // A failed connection stops the test here and prints the connection error, so no test body
        // runs without a working session.
        ASSERT_TRUE(con->Connect()) << con->cErrorConexion().toStdString();
    }
    // Members are constructed in declaration order (guion, bd, con) and destroyed in reverse, so
    // con is destroyed before bd.
    GuionPrueba guion;
    BaseDatosPrueba bd;
    std::unique_ptr<TPGconnection> con;
};

} // namespace

// Checks FieldSQLtoValue case by case. SQL NULL gives each type's empty value, and a C null is
// nLen spaces. C text is padded on the right to nLen characters but never cut: "abcdef" at 3 stays
// whole, and "ñandú" at 6 gains one space, so the count is in characters, not bytes. M loses
// trailing spaces. L reads t and 1 as true and f, F and 0 as false. Dates come with or without
// dashes. Bytea comes in both hex and backslash form, and an unknown type passes its text through.
TEST(ValorSQL, DeTextoDelServidorAValor)
{
    struct Caso {
        const char* texto; // nullptr: SQL NULL
        const char* tipo;
        // Width used for C padding; the other types in these cases ignore it.
        int nLen;
        TValor esperado;
    };
    const Caso casos[] = {
        {nullptr, "N", 19, TValor(TDecimal(0))},
        {nullptr, "L", 1, TValor(false)},
        {nullptr, "D", 0, TValor(QDate())},
        {nullptr, "C", 4, TValor(QStringLiteral("    "))},
        {nullptr, "M", 0, TValor::memo(QString())},
        {nullptr, "B", 0, TValor(QByteArray())},
        {"ab", "C", 5, TValor(QStringLiteral("ab   "))},
        {"ñandú", "C", 6, TValor(QStringLiteral("ñandú "))},
        {"abcdef", "C", 3, TValor(QStringLiteral("abcdef"))},
        {"texto  ", "M", 0, TValor::memo(QStringLiteral("texto"))},
        {"-12.500000", "N", 19, TValor(dec("-12.5"))},
        {"", "N", 19, TValor(TDecimal(0))},
        {"t", "L", 1, TValor(true)},
        {"f", "L", 1, TValor(false)},
        {"F", "L", 1, TValor(false)},
        {"0", "L", 1, TValor(false)},
        {"1", "L", 1, TValor(true)},
        {"2024-03-15", "D", 0, TValor(QDate(2024, 3, 15))},
        {"20240315", "D", 0, TValor(QDate(2024, 3, 15))},
        {"", "D", 0, TValor(QDate())},
        {"\\x00ff27", "B", 0, TValor(QByteArray("\x00\xff'", 3))},
        {"\\000\\377'\\\\", "B", 0, TValor(QByteArray("\x00\xff'\\", 4))},
        {"12:30:00", "timezone", 0, TValor(QStringLiteral("12:30:00"))},
    };
    for (const Caso& c : casos) {
        // Labels any failure with the type code and the input text, or NULL, so a failing row of
        // the table can be found.
        SCOPED_TRACE(std::string(c.tipo) + " " + (c.texto ? c.texto : "NULL"));
        // The null flag comes from the pointer itself, so a case with texto null is the only way
        // SQL NULL is sent.
        EXPECT_EQ(TQuery::FieldSQLtoValue(c.texto, c.texto == nullptr, QString::fromLatin1(c.tipo), c.nLen),
                  c.esperado);
    }
}

// Checks FieldValueToSQL. C is trimmed on both sides, cut to nLen and has quotes doubled, while
// backslashes stay as they are. M keeps its spaces. N is right-aligned to width nLen with nDec
// decimals: 2.005 at (5,2) gives " 2.01", and 100 at (4,1) fills the width exactly as "100.0". A
// width of 65535 with 65531 decimals gives the plain digits. Blank or empty dates become null, and
// date text that is not a QDate is still quoted, with its quotes doubled.
TEST(ValorSQL, DeValorALiteralSQL)
{
    // Created here because this test has no fixture; it collects the messages the code under test
    // shows, listed by vistos().
    GuionPrueba guion;
    struct Caso {
        TValor valor;
        const char* tipo;
        int nLen;
        int nDec;
        QString literal;
    };
    // L accepts true, "S" and "y" as '1' and "N" as '0'. Bytes go out in hex form, and empty bytes
    // or a default TValor become null.
    const Caso casos[] = {
        {TValor(QStringLiteral("O'Brien")), "C", 30, 0, QStringLiteral("'O''Brien'")},
        {TValor(QStringLiteral("  a  ")), "C", 10, 0, QStringLiteral("'a'")},
        {TValor(QStringLiteral("abcdef")), "C", 3, 0, QStringLiteral("'abc'")},
        {TValor(QStringLiteral("a\\b")), "C", 10, 0, QStringLiteral("'a\\b'")},
        {TValor::memo(QStringLiteral(" x' ")), "M", 0, 0, QStringLiteral("' x'' '")},
        {TValor(dec("12.5")), "N", 19, 6, QStringLiteral("          12.500000")},
        {TValor(dec("100")), "N", 4, 1, QStringLiteral("100.0")},
        {TValor(dec("-12.5")), "N", 4, 1, QStringLiteral("-12.5")},
        {TValor(dec("2.005")), "N", 5, 2, QStringLiteral(" 2.01")},
        {TValor(QStringLiteral("7.5")), "N", 5, 1, QStringLiteral("  7.5")},
        {TValor(dec("1.25")), "N", 65535, 65531, QStringLiteral("1.25")},
        {TValor(QDate()), "D", 0, 0, QStringLiteral("null")},
        {TValor(QDate(2024, 3, 15)), "D", 0, 0, QStringLiteral("'20240315'")},
        {TValor(QStringLiteral("15/03/2024")), "D", 0, 0, QStringLiteral("'15/03/2024'")},
        {TValor(QStringLiteral("x'); DROP")), "D", 0, 0, QStringLiteral("'x''); DROP'")},
        {TValor(QStringLiteral("   ")), "D", 0, 0, QStringLiteral("null")},
        {TValor(true), "L", 1, 0, QStringLiteral("'1'")},
        {TValor(QStringLiteral("S")), "L", 1, 0, QStringLiteral("'1'")},
        {TValor(QStringLiteral("y")), "L", 1, 0, QStringLiteral("'1'")},
        {TValor(QStringLiteral("N")), "L", 1, 0, QStringLiteral("'0'")},
        {TValor(QByteArray()), "B", 0, 0, QStringLiteral("null")},
        {TValor(QByteArray("\x00'", 2)), "B", 0, 0, QStringLiteral("'\\x0027'")},
        {TValor(), "C", 10, 0, QStringLiteral("null")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.literal.toStdString());
        EXPECT_EQ(TQuery::FieldValueToSQL(c.valor, QString::fromLatin1(c.tipo), c.nLen, c.nDec), c.literal);
    }
    // None of the cases above raised a message, not even the date strings that are not dates.
    EXPECT_TRUE(guion.vistos().empty());
    // A value that is no date at all: the message, and no date is written.
    EXPECT_EQ(TValor(dec("5")).toSQL(QStringLiteral("D")), u"null");
    // A decimal passed as a date raises exactly one message, and null is written in place of the
    // date.
    ASSERT_EQ(guion.vistos().size(), 1u);
    EXPECT_EQ(guion.vistos()[0].texto, QStringLiteral("Se ha encontrado una fecha errónea\r\nN"));
}

// Checks how each server column type is reported. varchar and char become C with their declared
// length. text becomes M. numeric(p,s) becomes N p,s. integer becomes N 32,0, and bigint reports
// the same 65535,65531 pair used for an unconstrained numeric. Timestamp and money keep the
// server's type names with length 0.
TEST_F(QueryPG, EstructuraYValoresDeCadaTipo)
{
    ASSERT_TRUE(con->exec(QStringLiteral(
        "CREATE TABLE tipos (c varchar(30), ch char(4), m text, n numeric(19,6), p numeric(4,1), e integer, "
        "g bigint, d date, l boolean, b bytea, s timestamp, dinero money)")));
    // DEFAULT VALUES leaves every column null, so the row read back shows each type's null form
    // from the table below.
    ASSERT_TRUE(con->exec(QStringLiteral("INSERT INTO tipos DEFAULT VALUES")));
    TQuery q(con.get());
    ASSERT_TRUE(q.Query(QStringLiteral("SELECT * FROM tipos")));
    struct Campo {
        const char* tipo;
        int nLen;
        int nDec;
        TValor nulo;
    };
    const Campo esperado[] = {
        {"C", 30, 0, TValor(QString(30, u' '))},
        {"C", 4, 0, TValor(QStringLiteral("    "))},
        {"M", 0, 0, TValor::memo(QString())},
        {"N", 19, 6, TValor(TDecimal(0))},
        {"N", 4, 1, TValor(TDecimal(0))},
        {"N", 32, 0, TValor(TDecimal(0))},
        {"N", 65535, 65531, TValor(TDecimal(0))},
        {"D", 0, 0, TValor(QDate())},
        {"L", 1, 0, TValor(false)},
        {"B", 0, 0, TValor(QByteArray())},
        {"timestamp", 0, 0, TValor(QString())},
        {"money", 0, 0, TValor(QString())},
    };
    // Twelve columns match the twelve entries of esperado, which the loop indexes by column
    // position.
    ASSERT_EQ(q.nFields(), 12);
    ASSERT_EQ(q.nRows(), 1);
    EXPECT_TRUE(q.lExistResult());
    for (int i = 0; i < q.nFields(); ++i) {
        SCOPED_TRACE(q.aStruct()[i].cNombre.toStdString());
        EXPECT_EQ(q.aStruct()[i].cTipo, QString::fromLatin1(esperado[i].tipo));
        EXPECT_EQ(q.aStruct()[i].nLen, esperado[i].nLen);
        EXPECT_EQ(q.aStruct()[i].nDec, esperado[i].nDec);
        EXPECT_EQ(q.valor(0, i), esperado[i].nulo);
    }
    // Lookup by name matches "DINERO" against the column dinero and returns its zero-based index
    // 11.
    EXPECT_EQ(q.campo(QStringLiteral("DINERO")), 11);
    // An unknown column name yields a null value rather than an error.
    EXPECT_TRUE(q.valor(0, QStringLiteral("nada")).esNulo());
}

// Every type written as a literal and as a bound parameter comes back the
// same, with bytea read in both output forms.
TEST_F(QueryPG, IdaYVueltaPorElServidor)
{
    ASSERT_TRUE(con->exec(QStringLiteral(
        "CREATE TABLE ida (id serial, c varchar(30), m text, n numeric(19,6), p numeric(5,1), d date, l boolean, "
        "b bytea)")));
    // Holds every byte value from 0 to 255 once, so the bytea column is tested with zero, quote
    // and backslash bytes.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    struct Fila {
        const char* nombre;
        QList<TValor> valores; // c, m, n, p, d, l, b
    };
    const Fila filas[] = {
        {"comillas y barras",
         {TValor(QStringLiteral("O'Brien \\n \\x41")), TValor::memo(QStringLiteral("línea 1\nlínea 2 ''\\")),
          TValor(dec("-1234567.123456")), TValor(dec("100")), TValor(QDate(2024, 2, 29)), TValor(true),
          TValor(bytes)}},
        {"vacios",
         {TValor(QStringLiteral("x")), TValor::memo(QString()), TValor(dec("0")), TValor(dec("-12.5")),
          TValor(QDate()), TValor(false), TValor(QByteArray("\x00", 1))}},
    };
    // Type, length and decimals for each column, in the order of valores and the CREATE TABLE:
    // varchar(30) is C 30, numeric(19,6) is N 19,6 and numeric(5,1) is N 5,1.
    const char* tipos[] = {"C", "M", "N", "N", "D", "L", "B"};
    const int nLen[] = {30, 0, 19, 5, 0, 1, 0};
    const int nDec[] = {0, 0, 6, 1, 0, 0, 0};
    const QString cSelect = QStringLiteral("SELECT c, m, n, p, d, l, b FROM ida WHERE id = $1");
    // The whole round trip runs under both bytea output settings, so the reader must decode hex
    // and escape forms into the same bytes.
    for (const char* cSalida : {"hex", "escape"}) {
        ASSERT_TRUE(con->exec(QStringLiteral("SET bytea_output TO ") + QString::fromLatin1(cSalida)));
        for (const Fila& f : filas) {
            SCOPED_TRACE(std::string(f.nombre) + " " + cSalida);
            QStringList aLiterales;
            // The literal path builds each value with toSQL and joins them into one VALUES list.
            for (int i = 0; i < 7; ++i)
                aLiterales << f.valores[i].toSQL(QString::fromLatin1(tipos[i]), nLen[i], nDec[i]);
            ASSERT_TRUE(con->exec(QStringLiteral("INSERT INTO ida (c, m, n, p, d, l, b) VALUES (%1)")
                                      .arg(aLiterales.join(u','))));
            // Each row is inserted twice, once as literals and once with bound parameters, and
            // insert_id takes each new serial id so both copies are read back.
            const long long nIdTexto = con->insert_id(QStringLiteral("ida"));
            ASSERT_TRUE(con->exec(QStringLiteral("INSERT INTO ida (c, m, n, p, d, l, b) VALUES ($1,$2,$3,$4,$5,$6,$7)"),
                                  f.valores));
            const long long nIdParam = con->insert_id(QStringLiteral("ida"));
            for (long long nId : {nIdTexto, nIdParam}) {
                TQuery q(con.get());
                // The id is bound as $1 from the parameter list.
                ASSERT_TRUE(q.Query(cSelect, {nId}));
                ASSERT_EQ(q.nRows(), 1);
                for (int i = 0; i < 7; ++i) {
                    TValor esperado = f.valores[i];
                    // Column c comes back padded to 30 characters, as C values are padded to nLen,
                    // so the expected text is padded the same way.
                    if (i == 0)
                        esperado = TValor(esperado.toTexto().leftJustified(30));
                    // An empty byte value is written as null and read back as a default
                    // QByteArray, so the expectation is normalized to that form.
                    if (i == 6 && esperado.toBytes().isEmpty())
                        esperado = TValor(QByteArray());
                    EXPECT_EQ(q.valor(0, i), esperado) << "columna " << i << " fila " << nId;
                }
            }
        }
    }
    // No messages at all through both output forms and both rows.
    EXPECT_TRUE(guion.vistos().empty());
}

TEST_F(QueryPG, ErroresYFilasAfectadas)
{
    ASSERT_TRUE(con->exec(QStringLiteral("CREATE TABLE u (k integer PRIMARY KEY, v text)")));
    TQuery q(con.get());
    // Query also runs statements that return no rows; nRowsAffected counts the three inserted
    // rows, and the update matches only k=2 and k=3.
    ASSERT_TRUE(q.Query(QStringLiteral("INSERT INTO u VALUES (1, 'a'), (2, 'b'), (3, 'c')")));
    EXPECT_EQ(q.nRowsAffected(), 3);
    ASSERT_TRUE(q.Query(QStringLiteral("UPDATE u SET v = 'z' WHERE k > 1")));
    EXPECT_EQ(q.nRowsAffected(), 2);
    EXPECT_FALSE(q.lError());

    struct Caso {
        const char* sql;
        bool lDuplicado;
        const char* estado;
    };
    // Each case gives the SQLSTATE the server reports: unique violation, bad integer text, missing
    // table and division by zero. Only the unique violation maps to NERROR_DUPLICADO.
    const Caso casos[] = {
        {"INSERT INTO u VALUES (1, 'otra')", true, "23505"},
        {"INSERT INTO u VALUES ('x', 'a')", false, "22P02"},
        {"SELECT * FROM no_existe", false, "42P01"},
        {"SELECT 1/0", false, "22012"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        // The captured messages are cleared so each case counts only its own.
        guion.olvidar();
        // With internal messages on, a failure shows two messages: the statement under the title
        // "Error Final", then the error text and number.
        con->lShowMsgErroresInternos = true;
        EXPECT_FALSE(q.Query(QString::fromLatin1(c.sql)));
        EXPECT_TRUE(q.lError());
        EXPECT_EQ(q.nError() == TQuery::NERROR_DUPLICADO, c.lDuplicado);
        EXPECT_EQ(q.cSqlState(), QString::fromLatin1(c.estado));
        EXPECT_FALSE(q.cError().isEmpty());
        ASSERT_EQ(guion.vistos().size(), 2u);
        EXPECT_EQ(guion.vistos()[0].texto, QStringLiteral("Error al ejecutar la sentencia \r\n") + QString::fromLatin1(c.sql));
        EXPECT_EQ(guion.vistos()[0].titulo, u"Error Final");
        EXPECT_EQ(guion.vistos()[1].texto,
                  QStringLiteral("Error ") + q.cError() + QStringLiteral(" Nº ") + QString::number(q.nError()));
        // Without internal messages the failure is only reported.
        guion.olvidar();
        con->lShowMsgErroresInternos = false;
        EXPECT_FALSE(q.Query(QString::fromLatin1(c.sql)));
        EXPECT_TRUE(guion.vistos().empty());
    }
    // The next good statement clears the error.
    EXPECT_TRUE(q.Query(QStringLiteral("SELECT count(*) FROM u")));
    EXPECT_FALSE(q.lError());
    EXPECT_EQ(q.nError(), 0);
    // Still 3 rows, because every failed insert above left the table unchanged.
    EXPECT_EQ(q.valor(0, 0).toDecimal(), TDecimal(3));
}

// Hostile text goes in and comes back unchanged through bound parameters and
// through literals, and the statement stays the one that was written.
TEST_F(QueryPG, InyeccionPorAmbosCaminos)
{
    ASSERT_TRUE(con->exec(QStringLiteral("CREATE TABLE victima (id serial, c varchar(200), m text)")));
    const QString valores[] = {
        QStringLiteral("O'Brien"),
        QStringLiteral("barra\\ final\\"),
        QStringLiteral("\\'; DROP TABLE victima; --"),
        QStringLiteral("'; DROP TABLE victima; --"),
        QStringLiteral("$1 $$ E'\\x27' %_"),
        QStringLiteral("ñandú €uro «ŠŽ» Ελληνικά 日本語 🙂"),
        QStringLiteral("tab\there\nnueva línea"),
    };
    // Three ways of writing the same value: bound parameters, toSQL literals, and the escape
    // helpers with quotes added by hand in the statement text.
    enum Camino { Parametros, Literal, CharToSQL };
    for (Camino camino : {Parametros, Literal, CharToSQL}) {
        for (const QString& v : valores) {
            SCOPED_TRACE(std::to_string(camino) + " " + v.toStdString());
            ASSERT_TRUE(con->exec(QStringLiteral("DELETE FROM victima")));
            bool lOk = false;
            switch (camino) {
            case Parametros:
                lOk = con->exec(QStringLiteral("INSERT INTO victima (c, m) VALUES ($1, $2)"), {v, TValor::memo(v)});
                break;
            case Literal:
                lOk = con->exec(QStringLiteral("INSERT INTO victima (c, m) VALUES (%1, %2)")
                                    .arg(TValor(v).toSQL(QStringLiteral("C"), 200, 0),
                                         TValor::memo(v).toSQL(QStringLiteral("M"))));
                break;
            case CharToSQL:
                // Both helpers return the escaped text without surrounding quotes, so the format
                // string supplies them.
                lOk = con->exec(QStringLiteral("INSERT INTO victima (c, m) VALUES ('%1', '%2')")
                                    .arg(con->CharToSQL(v), con->query().RealEscapeString(v)));
                break;
            }
            ASSERT_TRUE(lOk);
            EXPECT_EQ(con->query().nRowsAffected(), 1);
            TQuery q(con.get());
            // The row is found through a bound parameter, so exactly one match shows c was stored
            // as written.
            ASSERT_TRUE(q.Query(QStringLiteral("SELECT c, m FROM victima WHERE c = $1"), {v}));
            ASSERT_EQ(q.nRows(), 1);
            // The C value is compared trimmed because the column is read back padded to its width;
            // the M value must match exactly.
            EXPECT_EQ(q.valor(0, 0).toTexto().trimmed(), v.trimmed());
            EXPECT_EQ(q.valor(0, 1).toTexto(), v);
        }
    }
    // The table still exists after every value went through every path, so no value ended a
    // statement early.
    EXPECT_EQ(bd.valor(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'victima'")), u"1");
    EXPECT_TRUE(guion.vistos().empty());
    // LIKESQL gives ILIKE for this connection and plain LIKE when no connection is passed.
    EXPECT_EQ(LIKESQL(con.get()), u"ILIKE");
    EXPECT_EQ(LIKESQL(nullptr), u"LIKE");
}

// A prepared statement: prepared once in the session and run with new
// values; prepared again when the session lost it; a statement the server
// refuses fails like any other and leaves the session usable.
TEST_F(QueryPG, SentenciaPreparada)
{
    TQuery q(con.get());
    // Counts the session's prepared statements named suma, returning -1 if the count query itself
    // fails.
    auto preparadas = [&] {
        TQuery p(con.get());
        return p.Query(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE name = 'suma'"))
                   ? p.valor(0, 0).toDecimal().toLongLong()
                   : -1;
    };
    const QString cSql = QStringLiteral("SELECT $1::int + 1, $2::text");
    // The same name is run three times with new values, and the check after the loop shows the
    // session still holds only one statement named suma.
    for (int n : {1, 5, 41}) {
        ASSERT_TRUE(q.QueryPreparada(QStringLiteral("suma"), cSql, {TValor(n), TValor(QStringLiteral("a'b"))}))
            << q.cError().toStdString();
        EXPECT_EQ(q.valor(0, 0).toDecimal().toLongLong(), n + 1);
        EXPECT_EQ(q.valor(0, 1).toTexto(), QStringLiteral("a'b"));
    }
    EXPECT_EQ(preparadas(), 1);
    // Gone from the session: prepared again.
    ASSERT_TRUE(q.Query(QStringLiteral("DISCARD ALL")));
    EXPECT_EQ(preparadas(), 0);
    ASSERT_TRUE(q.QueryPreparada(QStringLiteral("suma"), cSql, {TValor(2), TValor()})) << q.cError().toStdString();
    EXPECT_EQ(q.valor(0, 0).toDecimal().toLongLong(), 3);
    EXPECT_EQ(preparadas(), 1);
    // A transaction rolled back does not take it away.
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(q.QueryPreparada(QStringLiteral("suma"), cSql, {TValor(7), TValor()}));
    con->RollBack();
    ASSERT_TRUE(q.QueryPreparada(QStringLiteral("suma"), cSql, {TValor(8), TValor()})) << q.cError().toStdString();
    EXPECT_EQ(q.valor(0, 0).toDecimal().toLongLong(), 9);
    // Refused by the server: an error, and the session goes on.
    con->lShowMsgErroresInternos = false;
    EXPECT_FALSE(q.QueryPreparada(QStringLiteral("mala"), QStringLiteral("SELECT nada FROM"), {}));
    EXPECT_TRUE(q.lError());
    // A second call under the same refused name fails the same way, and suma still runs
    // afterwards.
    EXPECT_FALSE(q.QueryPreparada(QStringLiteral("mala"), QStringLiteral("SELECT nada FROM"), {}));
    ASSERT_TRUE(q.QueryPreparada(QStringLiteral("suma"), cSql, {TValor(0), TValor()}));
    EXPECT_EQ(q.valor(0, 0).toDecimal().toLongLong(), 1);
}

TEST_F(QueryPG, LectorFilaAFila)
{
    ASSERT_TRUE(con->exec(QStringLiteral("CREATE TABLE muchas AS SELECT g AS n, 'fila ' || g AS t, "
                                         "date '2024-01-01' + g AS d FROM generate_series(1, 500) g")));
    // reccount and aFields are known as soon as query returns, before any row is read.
    TResultset rs(con.get());
    ASSERT_TRUE(rs.query(QStringLiteral("SELECT n, t, d FROM muchas ORDER BY n")));
    EXPECT_EQ(rs.reccount(), 500);
    EXPECT_EQ(rs.aFields(), (QStringList{QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("d")}));
    // The session is free while the rows are read.
    EXPECT_TRUE(con->exec(QStringLiteral("SELECT 1")));
    int n = 0;
    // next moves to the following row and aRes holds that row's values in column order, already
    // typed as decimals and dates.
    while (rs.next()) {
        ++n;
        ASSERT_EQ(rs.aRes()[0].toDecimal(), TDecimal(n));
        // Row n has d = 2024-01-01 plus n days, from the generate_series that built the table.
        ASSERT_EQ(rs.aRes()[2].toFecha(), QDate(2024, 1, 1).addDays(n));
    }
    EXPECT_EQ(n, 500);
    // After the last row eof is set and further next calls keep returning false.
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.next());

    ASSERT_TRUE(rs.query(QStringLiteral("SELECT * FROM muchas WHERE n < 0")));
    // A query with no rows leaves the reader at its end at once.
    EXPECT_TRUE(rs.lEnd());
    EXPECT_FALSE(rs.next());

    // A failing query sets lError and records the same statement message that TQuery shows.
    EXPECT_FALSE(rs.query(QStringLiteral("SELECT * FROM no_existe")));
    EXPECT_TRUE(rs.lError());
    EXPECT_TRUE(guion.vio(QStringLiteral("Error al ejecutar la sentencia")));
}

TEST(BlobFichero, GuardaYLeeBytesConCeros)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray b("\x00\x01\xff\r\n", 5);
    const QString f = dir.filePath(QStringLiteral("blob.bin"));
    // A longer first write means a five-byte read proves the second write replaced the file rather
    // than adding to it or writing over only its start.
    ASSERT_TRUE(SAVEBLOBTOFILE(f, QByteArray(100, 'x')));
    ASSERT_TRUE(SAVEBLOBTOFILE(f, b)); // overwritten, not appended
    // Zero, 0xff, CR and LF bytes come back unchanged.
    EXPECT_EQ(LOADBLOBFROMFILE(f), b);
    // Reading a file that does not exist yields empty bytes.
    EXPECT_TRUE(LOADBLOBFROMFILE(dir.filePath(QStringLiteral("no.bin"))).isEmpty());
    // PG_UNESCAPE_BYTEA turns the hex text form of bytea into its raw bytes.
    EXPECT_EQ(PG_UNESCAPE_BYTEA(QByteArray("\\x00ff")), QByteArray("\x00\xff", 2));
}
