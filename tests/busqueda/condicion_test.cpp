// Filter values to WHERE text and bound values, the advanced search's
// condition and the cargo of the filter controls.
#include "db/TCondicionBusca.h"

#include <gtest/gtest.h>

namespace {

// One row of the table below: the filters passed in, the exact WHERE text expected back (empty
// when nothing filters) and the values expected to be bound, in marker order; nombre only labels a
// failing row.
struct CasoWhere {
    const char* nombre;
    QList<TFiltroBusca> filtros;
    QString where;
    QList<TValor> params;
};

} // namespace

TEST(CondicionBusca, FiltrosAWhereConValoresLigados)
{
    const QDate d(2024, 1, 31);
    // Text is trimmed and bound as a prefix pattern, so "  O'Brien " becomes $1 = "O'Brien%" and
    // the quote never reaches the SQL text. A typed %, _ or backslash gets a backslash before it,
    // so it matches only itself. A zero number, blank text or null date adds no condition.
    // Booleans become a bare column or NOT column with nothing bound. A column that is not a
    // simple name is double-quoted, with its inner quotes doubled.
    const QList<CasoWhere> casos{
        {"sin filtros", {}, QString(), {}},
        {"texto empieza por, recortado y escapado",
         {{QStringLiteral("nombre"), TValor(QStringLiteral("  O'Brien "))}},
         QStringLiteral(" WHERE nombre ILIKE $1"),
         {TValor(QStringLiteral("O'Brien%"))}},
        {"comodines tecleados solo se igualan a sí mismos",
         {{QStringLiteral("nombre"), TValor(QStringLiteral("50%"))}, {QStringLiteral("codigo"), TValor(QStringLiteral("a_b\\"))}},
         QStringLiteral(" WHERE nombre ILIKE $1 AND codigo ILIKE $2"),
         {TValor(QStringLiteral("50\\%%")), TValor(QStringLiteral("a\\_b\\\\%"))}},
        {"número cero y texto en blanco no filtran",
         {{QStringLiteral("saldo"), TValor(TDecimal(0))}, {QStringLiteral("nombre"), TValor(QStringLiteral("   "))}},
         QString(),
         {}},
        {"número y fecha por igualdad",
         {{QStringLiteral("saldo"), TValor(TDecimal::val(QStringLiteral("12.5")))}, {QStringLiteral("alta"), TValor(d)}},
         QStringLiteral(" WHERE saldo = $1 AND alta = $2"),
         {TValor(TDecimal::val(QStringLiteral("12.5"))), TValor(d)}},
        {"fecha vacía no filtra", {{QStringLiteral("alta"), TValor(QDate())}}, QString(), {}},
        {"lógicos filtran siempre",
         {{QStringLiteral("activo"), TValor(true)}, {QStringLiteral("baja"), TValor(false)}},
         QStringLiteral(" WHERE activo AND  NOT baja"),
         {}},
        {"columna que no es un nombre simple va entre comillas",
         {{QStringLiteral("x\" OR 1=1 --"), TValor(QStringLiteral("a"))}},
         QStringLiteral(" WHERE \"x\"\" OR 1=1 --\" ILIKE $1"),
         {TValor(QStringLiteral("a%"))}},
    };
    // p starts empty for every row, so the first marker of each case is $1; both the returned text
    // and what was appended to p are compared.
    for (const CasoWhere& c : casos) {
        QList<TValor> p;
        EXPECT_EQ(WHEREFILTROS(c.filtros, p), c.where) << c.nombre;
        EXPECT_EQ(p, c.params) << c.nombre;
    }
}

TEST(CondicionBusca, LosMarcadoresSiguenALosValoresYaLigados)
{
    // One value is already bound, so the filter's marker must be $2 and its value must land at
    // index 1, after the earlier one.
    QList<TValor> p{TValor(QStringLiteral("previo"))};
    EXPECT_EQ(WHEREFILTROS({{QStringLiteral("nombre"), TValor(QStringLiteral("Ana"))}}, p),
              QStringLiteral(" WHERE nombre ILIKE $2"));
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[1], TValor(QStringLiteral("Ana%")));
}

TEST(CondicionBusca, BusquedaAvanzadaUnSoloPatronEnTodasLasColumnas)
{
    QList<TValor> p;
    // Every column reuses the single marker $1, joined with OR and with no leading WHERE; the
    // pattern is trimmed and wrapped in % on both sides, so " la mancha " binds "%la mancha%".
    EXPECT_EQ(BUILDCADBUSCA({QStringLiteral("nombre"), QStringLiteral("poblacion")}, QStringLiteral(" la mancha "), p),
              QStringLiteral("nombre ILIKE $1 OR poblacion ILIKE $1"));
    EXPECT_EQ(p, QList<TValor>{TValor(QStringLiteral("%la mancha%"))});

    QList<TValor> p2;
    // A blank pattern, or an empty column list, gives empty text and binds nothing; p2 checks both
    // calls at once.
    EXPECT_TRUE(BUILDCADBUSCA({QStringLiteral("nombre")}, QStringLiteral("  "), p2).isEmpty());
    EXPECT_TRUE(BUILDCADBUSCA({}, QStringLiteral("x"), p2).isEmpty());
    EXPECT_TRUE(p2.isEmpty());

    QList<TValor> p3;
    BUILDCADBUSCA({QStringLiteral("nombre")}, QStringLiteral("100%_"), p3);
    // The typed % and _ are escaped while the wrapping % stay live wildcards.
    EXPECT_EQ(p3, QList<TValor>{TValor(QStringLiteral("%100\\%\\_%"))});
}

TEST(CondicionBusca, CargoDeLosControles)
{
    struct Caso {
        const char* cargo;
        const char* columna;
        int tipo;
        bool valido;
    };
    // A "_N" suffix gives type -3, "_c" or no suffix gives -2, and "_3" gives 3. Hyphens in the
    // rest become underscores, as in "fec-alta_N" to fec_alta. An empty cargo, or one that is only
    // a suffix, is invalid with an empty column.
    const Caso casos[] = {
        {"nombre", "nombre", -2, true},       {"tipo_N", "tipo", -3, true},
        {"tipo_c", "tipo", -2, true},         {"forma_3", "forma", 3, true},
        {"cod-postal", "cod_postal", -2, true}, {"fec-alta_N", "fec_alta", -3, true},
        {"", "", -2, false},                  {"_N", "", -3, false},
    };
    for (const Caso& c : casos) {
        const TCargoBusca r = CARGOBUSCA(QString::fromLatin1(c.cargo));
        EXPECT_EQ(r.cColumna, QString::fromLatin1(c.columna)) << c.cargo;
        EXPECT_EQ(r.nTypeCombo, c.tipo) << c.cargo;
        EXPECT_EQ(r.lValido, c.valido) << c.cargo;
    }
}
