// The report expression language: values, types, and what it refuses.
#include "base/TFechas.h"
#include "reports/TEvaluador.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// Answers the evaluator's lookups from three tables. Variables match the stored key exactly,
// record fields are matched lowercased, and prompt values are 1-based, so aDef[1] is the first
// entry and anything outside 1..size is not found. The page number is always 7.
class TContextoPrueba : public TContextoExpresion {
public:
    QHash<QString, TValor> v;
    QHash<QString, TValor> registro;
    QList<TValor> aDef;
    bool variable(const QString& n, TValor& r) const override
    {
        if (!v.contains(n))
            return false;
        r = v.value(n);
        return true;
    }
    bool campoRegistro(const QString& c, TValor& r) const override
    {
        if (!registro.contains(c.toLower()))
            return false;
        r = registro.value(c.toLower());
        return true;
    }
    bool valorDef(int n, TValor& r) const override
    {
        if (n < 1 || n > aDef.size())
            return false;
        r = aDef.at(n - 1);
        return true;
    }
    int pagina() const override { return 7; }
};

TContextoPrueba contexto()
{
    TContextoPrueba c;
    // Keys are stored in canonical form (upper-case prefix, lower-case field). Expressions written
    // in any case, such as omemquery.NOMBRE or VAR('OMEM_ADEF.1_Desde fecha_'), find them only
    // because the evaluator canonicalises names before lookup.
    c.v.insert(QStringLiteral("OMEMQUERY.importe"), TValor(TDecimal::val(QStringLiteral("1234.5"))));
    c.v.insert(QStringLiteral("OMEMQUERY.nombre"), TValor(QStringLiteral("O'Brien")));
    c.v.insert(QStringLiteral("OMEMQUERY.fecha"), TValor(QDate(2024, 1, 5)));
    // An invalid QDate stands for an empty date field: YEAR gives 0 and EMPTY gives true.
    c.v.insert(QStringLiteral("OMEMQUERY.vacia"), TValor(QDate()));
    c.v.insert(QStringLiteral("OMEMQUERY.activo"), TValor(true));
    c.v.insert(QStringLiteral("OMEM_ADEF.1_desde fecha_"), TValor(QStringLiteral("x")));
    c.v.insert(QStringLiteral("DIA_ACTUAL"), TValor(QDate(2024, 3, 1)));
    c.registro.insert(QStringLiteral("netiq"), TValor(3));
    c.aDef = {TValor(QStringLiteral("A")), TValor(5)};
    return c;
}

QString texto(const QString& e)
{
    TValor v;
    QString cError;
    const TContextoPrueba c = contexto();
    // A failed evaluation fails the test with the expression and the evaluator's message. The
    // result is still formatted and returned, so the comparison that follows reports it too.
    EXPECT_TRUE(EVALUAREXPRESION(e, c, v, &cError)) << e.toStdString() << ": " << cError.toStdString();
    return TEXTOVALOR(v);
}

} // namespace

TEST(TEvaluador, ValoresYOperaciones)
{
    // The clock is pinned so that DATE() and TIME() give 05/01/2024 and 10:30:15.
    TReloj::fijar(QDateTime(QDate(2024, 1, 5), QTime(10, 30, 15)));
    struct {
        const char* expr;
        const char* esperado;
    } const aCasos[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"10 / 4", "2.5"},
        {"7 / 0", "0"}, // a division by zero gives 0
        {"7 % 3", "1"},
        {"-OMEMQUERY.importe + 1", "-1233.5"},
        {"0.1 + 0.2", "0.3"}, // exact, not binary floating point
        {"'a' + \"b\"", "ab"},
        {"OMEMQUERY.nombre", "O'Brien"},
        {"omemquery.NOMBRE", "O'Brien"}, // names in any case
        {"UPPER(OMEMQUERY.nombre)", "O'BRIEN"},
        {"TRANSFORM(OMEMQUERY.importe, '@E 999,999.99')", "  1.234,50"},
        {"TRANSFORM(OMEMQUERY.fecha, '')", "05/01/2024"},
        {"TRANSFORM('abc', '@!')", "ABC"},
        {"TRANSFORM('12345', '99-999')", "12-345"},
        {"DTOC(OMEMQUERY.fecha + 30)", "04/02/2024"},
        {"OMEMQUERY.fecha - CTOD('01/01/2024')", "4"},
        {"DTOS(OMEMQUERY.fecha)", "20240105"},
        {"YEAR(OMEMQUERY.vacia)", "0"},
        {"EMPTY(OMEMQUERY.vacia)", "Sí"},
        {"IIF(OMEMQUERY.activo, 'si', 1/0)", "si"},
        {"IIF(.F., 'si', 'no')", "no"},
        {"'B' $ 'ABC' .AND. !('Z' $ 'ABC')", "Sí"},
        {"'abc   ' = 'abc'", "Sí"},  // trailing blanks of fixed fields do not count
        {"'abc   ' == 'abc'", "No"}, // unless exactly
        {"3 >= 3 .AND. 2 < 3 .OR. .F.", "Sí"},
        {"STR(12.5, 8, 2)", "   12.50"},
        {"STR(123456, 3)", "***"},
        {"STRZERO(42, 6)", "000042"},
        {"PADL('7', 3, '0') + PADR('x', 3) + '|'", "007x  |"},
        {"SUBSTR('Vantora', 2, 3)", "ant"},
        {"AT('to', 'Vantora')", "4"},
        {"STRTRAN('a-b-c', '-', '/')", "a/b/c"},
        {"LEN(SPACE(10))", "10"},
        {"REPLICATE('9', 4)", "9999"},
        {"VAL('12.75') * 2", "25.5"},
        {"ROUND(2.345, 2)", "2.35"},
        {"INT(-2.7)", "-2"},
        {"MAX(3, 8) + MIN(3, 8)", "11"},
        {"OLNUMLET(2021)", "dos mil Veintiuno"},
        {"FLETRAS(OMEMQUERY.fecha)", "viernes  5 de enero del 2.024"},
        {"SIONO('s')", "Sí"},
        {"NUMES(13)", "No"},
        {"DTOC(DPRIMERDIA(OMEMQUERY.fecha))", "01/01/2024"},
        {"DTOC(DATE())", "05/01/2024"},
        {"TIME()", "10:30:15"},
        {"oMem:netiq * 2", "6"},
        {"aDef[1] + STR(aDef[2], 2)", "A 5"},
        {"VAR('OMEM_ADEF.1_Desde fecha_')", "x"},
        {"DTOC(Dia_Actual)", "01/03/2024"},
        {"PAGINA()", "7"},
        {"CHR(65)", "A"},
    };
    for (const auto& c : aCasos)
        EXPECT_EQ(texto(QString::fromUtf8(c.expr)), QString::fromUtf8(c.esperado)) << c.expr;
    // An invalid QDateTime is passed so that the pinned time is not left for the tests that
    // follow.
    TReloj::fijar(QDateTime());
}

TEST(TEvaluador, FallosAlCalcular)
{
    // Each case must return false and leave a non-empty error message. None of them may yield a
    // value silently.
    const char* const aCasos[] = {
        "OMEMQUERY.noexiste",      // unknown variable
        "'a' + 1",                 // text and number
        "OMEMQUERY.activo + 1",    // logical in arithmetic
        "IIF(1, 2, 3)",            // a condition must be logical
        "UPPER(5)",                // wrong argument type
        "aDef[9]",                 // no such prompt
        "oMem:nada",               // no such field
        "REPLICATE('x', 100000) + REPLICATE('x', 100000)", // bounded texts
        "SPACE(100001)",
    };
    const TContextoPrueba c = contexto();
    for (const char* e : aCasos) {
        TValor v;
        QString cError;
        // Every case also has to report a message, so a refusal is never silent.
        EXPECT_FALSE(EVALUAREXPRESION(QString::fromUtf8(e), c, v, &cError)) << e;
        EXPECT_FALSE(cError.isEmpty()) << e;
    }
}

TEST(TEvaluador, RechazaTodoLoQueNoEstaEnLaLista)
{
    // Nothing outside the list compiles: no files, processes, SQL, macros,
    // code blocks, methods or assignments.
    const char* const aCasos[] = {
        "FOPEN('/etc/passwd')",
        "MEMOREAD('/etc/shadow')",
        "FILE('x')",
        "RUN('rm -rf /')",
        "__RUN('ls')",
        "SYSTEM('ls')",
        "HB_PROCESSOPEN('sh')",
        "ERASE('a')",
        "OMEMQUERY.codart(1)",
        "&cMacro",
        "'a' + &(cMacro)",
        "{|| FOPEN('x') }",
        "EVAL({|x| x}, 1)",
        "oMem:Delete()",
        "oMem:FieldPut(1, 2)",
        "oP:oMySQL",
        "oMySQL:exec('DROP TABLE informes')",
        "x := 1",
        "aDatos[1]",
        "SQL('select 1')",
        "MACROEXEC('x')",
        "1 +",
        "UPPER('a'",
        "'sin cerrar",
    };
    for (const char* e : aCasos) {
        QString cError;
        EXPECT_EQ(TExpresion::compilar(QString::fromUtf8(e), &cError), nullptr) << e;
        EXPECT_FALSE(cError.isEmpty()) << e;
    }
    // Function names are matched without regard to case.
    EXPECT_TRUE(TExpresion::funcionPermitida(QStringLiteral("olnumlet")));
    EXPECT_FALSE(TExpresion::funcionPermitida(QStringLiteral("FOPEN")));
    TValor v;
    // llamar applies the same allow-list, so a refused name cannot be reached by calling it
    // directly.
    EXPECT_FALSE(TExpresion::llamar(QStringLiteral("FOPEN"), {TValor(QStringLiteral("/etc/passwd"))}, v));
    // SIONO of any text other than a yes gives false.
    ASSERT_TRUE(TExpresion::llamar(QStringLiteral("siono"), {TValor(QStringLiteral("x"))}, v));
    EXPECT_FALSE(v.toLogico());
}

TEST(TEvaluador, ExpresionesDemasiadoProfundasOLargas)
{
    QString cError;
    // Compilation has a nesting bound, which 500 parentheses exceed and 20 stay within, and a
    // length bound, which a 5000-character literal exceeds.
    EXPECT_EQ(TExpresion::compilar(QString(500, u'(') + u'1' + QString(500, u')'), &cError), nullptr);
    EXPECT_EQ(TExpresion::compilar(QString(5000, u'1'), &cError), nullptr);
    EXPECT_NE(TExpresion::compilar(QString(20, u'(') + u'1' + QString(20, u')'), &cError), nullptr);
}

TEST(TEvaluador, NombresCanonicos)
{
    // The part before the dot is upper-cased and the field after it lower-cased. A name without a
    // dot is upper-cased whole.
    EXPECT_EQ(NOMBRECANONICO(QStringLiteral("oMem_Publicas.RSocial")), QStringLiteral("OMEM_PUBLICAS.rsocial"));
    EXPECT_EQ(NOMBRECANONICO(QStringLiteral("Dia_Actual")), QStringLiteral("DIA_ACTUAL"));
    const auto e = TExpresion::compilar(QStringLiteral("OMEMQUERY.Codart + oMem_Publicas.RSocial"));
    ASSERT_NE(e, nullptr);
    // variables() lists the names in canonical form in the order they appear in the expression.
    EXPECT_EQ(e->variables(), (QStringList{QStringLiteral("OMEMQUERY.codart"), QStringLiteral("OMEM_PUBLICAS.rsocial")}));
}
