// The shared field value: reading one kind as another, and QVariant.
#include "base/TValor.h"

#include <gtest/gtest.h>

namespace {

// .value() is taken unchecked, so only literals known to parse are passed.
TDecimal dec(const char* c)
{
    return TDecimal::fromString(std::string_view(c)).value();
}

} // namespace

TEST(Valor, LecturaComoOtraClase)
{
    struct Caso {
        const char* nombre;
        TValor valor;
        QString texto;
        TDecimal numero;
        QDate fecha;
        bool logico;
        QChar letra;
    };
    // As text, "12.50" reads as 12.5, "S" and " y " as true, "N" as false, and "20240315" as both
    // that number and a date. A nonzero number is true and zero is false. The byte 0xF1 reads as
    // "ñ". letra gives C, M, N, D, L or B for the kind, and a blank for the null value.
    const Caso casos[] = {
        {"nulo", TValor(), QString(), 0, QDate(), false, u' '},
        {"texto numero", TValor("12.50"), QStringLiteral("12.50"), dec("12.5"), QDate(), false, u'C'},
        {"texto S", TValor("S"), QStringLiteral("S"), 0, QDate(), true, u'C'},
        {"texto y", TValor(" y "), QStringLiteral(" y "), 0, QDate(), true, u'C'},
        {"texto N", TValor("N"), QStringLiteral("N"), 0, QDate(), false, u'C'},
        {"texto aaaammdd", TValor("20240315"), QStringLiteral("20240315"), 20240315, QDate(2024, 3, 15), false, u'C'},
        {"texto iso", TValor::memo(QStringLiteral("2024-03-15")), QStringLiteral("2024-03-15"), 0, QDate(2024, 3, 15),
         false, u'M'},
        {"texto dd/mm/aaaa", TValor("15/03/2024"), QStringLiteral("15/03/2024"), 0, QDate(2024, 3, 15), false, u'C'},
        {"numero", TValor(dec("-0.5")), QStringLiteral("-0.5"), dec("-0.5"), QDate(), true, u'N'},
        {"cero", TValor(0), QStringLiteral("0"), 0, QDate(), false, u'N'},
        {"fecha", TValor(QDate(2024, 2, 29)), QStringLiteral("2024-02-29"), 0, QDate(2024, 2, 29), false, u'D'},
        {"fecha vacia", TValor(QDate()), QString(), 0, QDate(), false, u'D'},
        {"verdadero", TValor(true), QStringLiteral("1"), 1, QDate(), true, u'L'},
        {"bytes", TValor(QByteArray("\xf1", 1)), QStringLiteral("ñ"), 0, QDate(), false, u'B'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(c.valor.toString(), c.texto);
        EXPECT_EQ(c.valor.toDecimal(), c.numero);
        EXPECT_EQ(c.valor.toFecha(), c.fecha);
        EXPECT_EQ(c.valor.toLogico(), c.logico);
        EXPECT_EQ(c.valor.letra(), c.letra);
        // Through QVariant and back, the same value of the same kind (a memo
        // comes back as text: QVariant has no such kind).
        const TValor vuelta = TValor::fromVariant(c.valor.toVariant());
        // A memo comes back as plain text with the same content.
        if (c.valor.tipo() == TValor::Tipo::Memo)
            EXPECT_EQ(vuelta, TValor(c.valor.toTexto()));
        else
            EXPECT_EQ(vuelta, c.valor);
        // A TValor stored whole in a QVariant keeps its kind, memo included.
        EXPECT_EQ(TValor::fromVariant(QVariant::fromValue(c.valor)), c.valor);
    }
    // Equality compares the kind as well as the content.
    EXPECT_NE(TValor("1"), TValor(1));
    EXPECT_NE(TValor("a"), TValor::memo(QStringLiteral("a")));
}

TEST(Valor, FechaDesdeTexto)
{
    struct Caso {
        const char* texto;
        QDate fecha;
        bool ok;
    };
    // Empty, blank and all-zero texts give a null date with ok true, while an impossible date sets
    // ok false. ISO needs a two-digit month and day and ignores a trailing time. dd/mm/aaaa also
    // takes single digits, as in "5/3/2024".
    const Caso casos[] = {
        {"", QDate(), true},
        {"   ", QDate(), true},
        {"00000000", QDate(), true},
        {"20240229", QDate(2024, 2, 29), true},
        {"20230229", QDate(), false},
        {"2024-03-15 10:30:00", QDate(2024, 3, 15), true},
        {"2024-3-5", QDate(), false},
        {"2024-02-30", QDate(), false},
        {"2024-1x-05", QDate(), false},
        {"0001-01-01", QDate(1, 1, 1), true},
        {"5/3/2024", QDate(2024, 3, 5), true},
        {"31/02/2024", QDate(), false},
        {"mañana", QDate(), false},
        {"2024031", QDate(), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // ok starts opposite to the expected value, so a call that never sets it fails.
        bool ok = !c.ok;
        EXPECT_EQ(FECHADESDETEXTO(QString::fromUtf8(c.texto), &ok), c.fecha);
        EXPECT_EQ(ok, c.ok);
    }
}

// A text column read from the server: the text padded with blanks to the
// column's length in characters (a pair of surrogates is one), never cut.
TEST(Valor, TextoLeidoDelServidor)
{
    const struct {
        const char* nombre;
        const char* texto; // UTF-8, nullptr: SQL NULL
        int nLen;
        QString esperado;
    } casos[] = {
        {"corto", "A1", 5, QStringLiteral("A1   ")},
        {"justo", "ABCDE", 5, QStringLiteral("ABCDE")},
        {"largo", "ABCDEFG", 5, QStringLiteral("ABCDEFG")},
        {"vacio", "", 3, QStringLiteral("   ")},
        {"sin longitud", "xy ", 0, QStringLiteral("xy ")},
        {"acentos", "ñandú", 7, QStringLiteral("ñandú  ")},
        {"fuera del plano basico", "a\xF0\x9F\x8D\x8E", 4, QStringLiteral("a\U0001F34E  ")},
        {"nulo", nullptr, 2, QStringLiteral("  ")},
    };
    for (const auto& c : casos) {
        // The null flag comes from the null pointer. SQL NULL still gives a Texto value, padded
        // like an empty text.
        const TValor v = TValor::fromSQL(c.texto, c.texto == nullptr, QStringLiteral("C"), c.nLen);
        EXPECT_EQ(v.tipo(), TValor::Tipo::Texto) << c.nombre;
        // Padding counts characters: "ñandú" is 5 and takes two blanks to reach 7. "a" plus one
        // character outside the basic plane counts as 2, so two blanks reach 4.
        EXPECT_EQ(v.toString().toStdString(), c.esperado.toStdString()) << c.nombre;
    }
}
