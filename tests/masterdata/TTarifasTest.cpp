// The tariff triangle, exact: whichever quantity drives, the other three
// follow from the cost and VAT, with prices that include VAT or not; a
// division by zero gives 0; margins beyond their column are held to it.
#include "MaestrosPrueba.h"

#include "masterdata/TTarifas.h"

namespace {

TDecimal Q(long long a, long long b)
{
    return TDecimal(a) / TDecimal(b);
}

} // namespace

TEST(Tarifas, TrianguloDePrecioMargenYBeneficio)
{
    struct Caso {
        const char* cNombre;
        int nDriver;
        const char* cCoste;
        const char* cIva;
        bool lIvaInc;
        TTarifa oEntrada;   // only the driver's quantity counts
        TTarifa oEsperada;
    } const aCasos[] = {
        {"margen sobre precio, IVA incluido", TTarifas::PorcPVP, "10", "21", true,
         {{}, DEC("50"), {}, {}}, {DEC("24.2"), DEC("50"), DEC("100"), DEC("10")}},
        {"margen sobre coste sin IVA", TTarifas::PorcCoste, "8", "21", false,
         {{}, {}, DEC("25"), {}}, {DEC("10"), DEC("20"), DEC("25"), DEC("2")}},
        {"coste cero", TTarifas::PorcCoste, "0", "21", true, {{}, {}, DEC("30"), {}}, {DEC("0"), DEC("0"), DEC("30"), DEC("0")}},
        {"beneficio, IVA incluido al 10", TTarifas::ImpBeneficio, "4", "10", true,
         {{}, {}, {}, DEC("1")}, {DEC("5.5"), DEC("20"), DEC("25"), DEC("1")}},
        {"precio con IVA", TTarifas::PVP, "5", "21", true, {DEC("12.10"), {}, {}, {}}, {DEC("12.1"), DEC("50"), DEC("100"), DEC("5")}},
        {"precio sin IVA", TTarifas::PVP, "8", "21", false, {DEC("10"), {}, {}, {}}, {DEC("10"), DEC("20"), DEC("25"), DEC("2")}},
        {"precio por debajo del coste", TTarifas::PVP, "10", "0", false, {DEC("8"), {}, {}, {}},
         {DEC("8"), DEC("-25"), DEC("-20"), DEC("-2")}},
        // Net 10 / 0.7: the margin over the price stays 30 exactly; the one over the cost is rounded.
        {"margen que no da un precio exacto", TTarifas::PorcPVP, "10", "21", true, {{}, DEC("30"), {}, {}},
         {Q(100, 7) * DEC("1.21"), DEC("30"), DEC("42.86"), Q(100, 7) - TDecimal(10)}},
        // 100 % over the price would need an infinite price: the program's division by zero gives 0.
        {"cien por cien sobre precio", TTarifas::PorcPVP, "10", "21", true, {{}, DEC("100"), {}, {}},
         {DEC("0"), DEC("100"), DEC("-100"), DEC("-10")}},
        // A tiny cost: 19,900 % does not fit the column (6 digits, 2 decimals).
        {"margen fuera de la columna", TTarifas::PVP, "0.05", "0", false, {DEC("10"), {}, {}, {}},
         {DEC("10"), DEC("99.5"), DEC("9999.99"), DEC("9.95")}},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        TTarifas t;
        t.nCoste = DEC(c.cCoste);
        t.nIva = DEC(c.cIva);
        t.lIvaInc = c.lIvaInc;
        TTarifa r = c.oEntrada;
        t.calcular(c.nDriver, r);
        EXPECT_EQ(r.pvp, c.oEsperada.pvp) << r.pvp.toStdString();
        EXPECT_EQ(r.porgana, c.oEsperada.porgana) << r.porgana.toStdString();
        EXPECT_EQ(r.porganacosto, c.oEsperada.porganacosto) << r.porganacosto.toStdString();
        EXPECT_EQ(r.ptsgana, c.oEsperada.ptsgana) << r.ptsgana.toStdString();
    }
}

TEST(Tarifas, CadaConductorDevuelveLosMismosPrecios)
{
    // A price set by one driver, driven again by each of the others from
    // what it produced, comes back the same (exact arithmetic).
    for (bool lIvaInc : {true, false}) {
        TTarifas t;
        t.nCoste = DEC("3.37");
        t.nIva = DEC("10");
        t.lIvaInc = lIvaInc;
        TTarifa a{DEC("7.99"), {}, {}, {}};
        t.calcular(TTarifas::PVP, a);
        TTarifa b = a;
        t.calcular(TTarifas::ImpBeneficio, b);
        EXPECT_EQ(b.pvp, a.pvp);
        // The rounded margins give back the price to within their rounding.
        TTarifa c = a;
        t.calcular(TTarifas::PorcCoste, c);
        EXPECT_LT((c.pvp - a.pvp).abs(), DEC("0.001"));
        EXPECT_EQ(t.pvpDesdeNeto(t.neto(a.pvp)), a.pvp);
    }
}

TEST(Tarifas, CambiarCosteOIvaMueveLosPreciosYConservaElBeneficio)
{
    TTarifas t;
    t.nCoste = DEC("10");
    t.nIva = DEC("21");
    t.lIvaInc = true;
    TTarifa a{DEC("24.2"), {}, {}, {}};
    t.calcular(TTarifas::PVP, a);
    EXPECT_EQ(a.ptsgana, DEC("10"));
    t.nIva = DEC("10");
    t.recalcularDesdeBeneficio(a);
    EXPECT_EQ(a.pvp, DEC("22"));
    EXPECT_EQ(a.ptsgana, DEC("10"));
    t.nCoste = DEC("15");
    t.recalcularDesdeBeneficio(a);
    EXPECT_EQ(a.pvp, DEC("27.5"));
    EXPECT_EQ(a.porgana, DEC("40"));
    EXPECT_EQ(a.porganacosto, DEC("66.67"));
}
