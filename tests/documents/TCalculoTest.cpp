// The totals engine: the line formula, the header totals kept line by line,
// freight, retention and the equality of incremental and full totals.
#include "DocumentoPrueba.h"

#include "base/TInterfaz.h"
#include "support/GuionPrueba.h"

#include <algorithm>
#include <random>

namespace {

struct CasoLinea {
    const char* nombre;
    bool lIvaInc;
    bool lRE;
    const char *precio, *iva, *dto, *dtogral, *dtopp, *cantidad;
    const char *tlinea, *tlineaii, *ttdtos, *impbruto, *tptsiva, *tptsre, *tfaccl;
};

// Expected values worked out by hand: the line's amounts exact, the
// header's at the cent (its base, the VAT and surcharge of that base, the
// line's discounts).
const CasoLinea aCasosLinea[] = {
    {"incluido_tres_dtos", true, false, "12.10", "21", "10", "5", "2", "2", "16.758",
     "20.27718", "3.24", "20", "3.52", "0", "20.28"},
    {"incluido_tres_dtos_re", true, true, "12.10", "21", "10", "5", "2", "2", "16.758",
     "20.27718", "3.24", "20", "3.52", "0.87", "21.15"},
    {"excluido_tres_dtos", false, false, "10", "21", "10", "5", "2", "2", "16.758",
     "20.27718", "3.24", "20", "3.52", "0", "20.28"},
    {"excluido_tres_dtos_re", false, true, "10", "21", "10", "5", "2", "2", "16.758",
     "20.27718", "3.24", "20", "3.52", "0.87", "21.15"},
    {"solo_dto_linea", true, false, "12.10", "21", "10", "0", "0", "2", "18", "21.78", "2", "20", "3.78", "0", "21.78"},
    {"solo_dto_general", true, false, "12.10", "21", "0", "5", "0", "2", "19",
     "22.99", "1", "20", "3.99", "0", "22.99"},
    {"solo_pronto_pago", true, false, "12.10", "21", "0", "0", "2", "2", "19.6",
     "23.716", "0.4", "20", "4.12", "0", "23.72"},
    {"solo_dto_linea_re", true, true, "12.10", "21", "10", "0", "0", "2", "18",
     "21.78", "2", "20", "3.78", "0.94", "22.72"},
    {"solo_dto_general_re", true, true, "12.10", "21", "0", "5", "0", "2", "19",
     "22.99", "1", "20", "3.99", "0.99", "23.98"},
    {"solo_pronto_pago_re", true, true, "12.10", "21", "0", "0", "2", "2", "19.6",
     "23.716", "0.4", "20", "4.12", "1.02", "24.74"},
    {"excluido_dto_linea", false, false, "10", "21", "10", "0", "0", "2", "18",
     "21.78", "2", "20", "3.78", "0", "21.78"},
    {"excluido_dto_linea_re", false, true, "10", "21", "10", "0", "0", "2", "18",
     "21.78", "2", "20", "3.78", "0.94", "22.72"},
    {"excluido_dto_general", false, false, "10", "21", "0", "5", "0", "2", "19",
     "22.99", "1", "20", "3.99", "0", "22.99"},
    {"excluido_dto_general_re", false, true, "10", "21", "0", "5", "0", "2", "19",
     "22.99", "1", "20", "3.99", "0.99", "23.98"},
    {"excluido_pronto_pago", false, false, "10", "21", "0", "0", "2", "2", "19.6",
     "23.716", "0.4", "20", "4.12", "0", "23.72"},
    {"excluido_pronto_pago_re", false, true, "10", "21", "0", "0", "2", "2", "19.6",
     "23.716", "0.4", "20", "4.12", "1.02", "24.74"},
    {"re_10", true, true, "11", "10", "0", "0", "0", "3", "30", "33", "0", "30", "3", "0.42", "33.42"},
    {"re_4_excluido", false, true, "2.50", "4", "0", "0", "0", "4", "10", "10.4", "0", "10", "0.4", "0.05", "10.45"},
    {"re_5_dto_excluido", false, true, "2.50", "5", "12.5", "0", "0", "4", "8.75",
     "9.1875", "1.25", "10", "0.44", "0.05", "9.24"},
    {"re_off_con_tasa", false, false, "2.50", "5", "12.5", "0", "0", "4", "8.75",
     "9.1875", "1.25", "10", "0.44", "0", "9.19"},
    {"iva_cero", true, true, "7.30", "0", "0", "0", "0", "1.5", "10.95", "10.95", "0", "10.95", "0", "0", "10.95"},
};

void PrintTo(const CasoLinea& k, std::ostream* os)
{
    *os << k.nombre;
}

class LineaTabla : public ::testing::TestWithParam<CasoLinea> {};

} // namespace

TEST_P(LineaTabla, ImportesYTotales)
{
    GuionPrueba ui;
    const CasoLinea& k = GetParam();
    DocumentoPrueba d(k.lIvaInc);
    d.cabecera("dtogral", DEC(k.dtogral));
    d.cabecera("dtopp", DEC(k.dtopp));
    d.conRE(k.lRE);
    const int f = d.nuevaLinea("A1", DEC(k.precio), DEC(k.iva), DEC(k.dto), DEC(k.cantidad));
    EXPECT_EQ(d.celda(f, "tlinea"), DEC(k.tlinea));
    EXPECT_EQ(d.celda(f, "tlineaii"), DEC(k.tlineaii));
    // Both prices on the line, each the other one with or without VAT, exactly.
    EXPECT_EQ(d.celda(f, "precioii"), d.celda(f, "precio") * (TDecimal(1) + DEC(k.iva) / TDecimal(100)));
    EXPECT_EQ(d.n("ttdtos"), DEC(k.ttdtos));
    EXPECT_EQ(d.n("impbruto"), DEC(k.impbruto));
    EXPECT_EQ(d.n("netofcli"), CENTIMOS(DEC(k.tlinea)));
    EXPECT_EQ(d.n("tptsiva"), DEC(k.tptsiva));
    EXPECT_EQ(d.n("tptsre"), DEC(k.tptsre));
    EXPECT_EQ(d.n("tfaccl"), DEC(k.tfaccl));
    EXPECT_EQ(d.n("tcantcl"), DEC(k.cantidad));
    EXPECT_EQ(d.totales(), RECALCULADO(d));
    EXPECT_TRUE(ui.vistos().empty());
}

INSTANTIATE_TEST_SUITE_P(Calculo, LineaTabla, ::testing::ValuesIn(aCasosLinea),
                         [](const auto& i) { return std::string(i.param.nombre); });

// Weighed sales whose exact amount ends in a half cent: the line keeps the
// exact amount, the company's two-decimal mask shows the cent rounded up,
// and a ticket's total is that cent.
TEST(Calculo, CentimoExacto)
{
    GuionPrueba ui;
    struct {
        bool lIvaInc;
        const char *precio, *cantidad, *exacto, *mostrado;
    } aCasos[] = {
        {true, "2.01", "0.5", "1.005", "1.01"},
        {true, "10.04", "0.125", "1.255", "1.26"},
        {false, "10.04", "0.125", "1.255", "1.26"},
        {true, "4.35", "0.3", "1.305", "1.31"},
    };
    for (const auto& k : aCasos) {
        DocumentoPrueba d(k.lIvaInc);
        d.calc.setTotalConIva(k.lIvaInc);
        const int f = d.nuevaLinea("PESO", DEC(k.precio), DEC("21"), DEC("0"), DEC(k.cantidad));
        const TDecimal nExacto = DEC(k.exacto);
        const TDecimal nTotal = k.lIvaInc ? d.celda(f, "tlineaii") : d.celda(f, "tlinea");
        EXPECT_EQ(nTotal, nExacto) << k.precio;
        EXPECT_EQ(TRANSFORMNUM(nTotal, "@Z 99,999.99").trimmed(), QString(k.mostrado)) << k.precio;
        if (k.lIvaInc)
            EXPECT_EQ(d.n("tfaccl"), DEC(k.mostrado));
        else
            EXPECT_EQ(d.n("netofcli"), DEC(k.mostrado));
    }
}

// Changing a quantity takes the line out as it was and puts it back with
// the new quantity: the quantity total moves by the difference.
TEST(Calculo, CambioDeCantidad)
{
    GuionPrueba ui;
    DocumentoPrueba d;
    const int f = d.nuevaLinea("A1", DEC("12.10"), DEC("21"), DEC("0"), DEC("2"));
    d.nuevaLinea("B2", DEC("3"), DEC("10"), DEC("0"), DEC("1"));
    EXPECT_EQ(d.n("tcantcl"), DEC("3"));
    d.edita(f, "cantidad", DEC("3"));
    EXPECT_EQ(d.n("tcantcl"), DEC("4"));
    // The line at 10 % is net 3 / 1.1 = 2.7272...: 2.73 in its base.
    EXPECT_EQ(d.n("netofcli"), DEC("32.73"));
    EXPECT_EQ(d.totales(), RECALCULADO(d));
}

// Deleting the only line leaves every total at zero and no base.
TEST(Calculo, BorrarUnicaLinea)
{
    GuionPrueba ui;
    DocumentoPrueba d;
    d.cabecera("dtogral", DEC("5"));
    d.conRE(true);
    d.nuevaLinea("A1", DEC("12.10"), DEC("21"), DEC("10"), DEC("2"));
    // The blank rows the grid made after the typed one go first.
    while (d.lineas.getNumFilas() > 1) {
        d.lineas.goTo(d.lineas.getNumFilas());
        ASSERT_TRUE(d.lineas.del());
    }
    ASSERT_EQ(d.lineas.getValueColByFila("codart", 1).toTexto().trimmed(), "A1");
    EXPECT_FALSE(d.n("tfaccl").isZero());
    d.lineas.goTo(1);
    ASSERT_TRUE(d.lineas.del());
    EXPECT_EQ(d.lineas.getNumFilas(), 1);
    for (const QString& c : TOTALES_CABECERA)
        EXPECT_TRUE(d.n(c).isZero()) << c.toStdString();
    EXPECT_TRUE(d.calc.oBases.aObase().empty());
    EXPECT_EQ(d.calc.getCountTiposIVA(), 0);
}

// Fifty lines typed and deleted in random order: every total returns to
// zero, and after every step the totals are those of a full recalculation.
TEST(Calculo, IncrementalIgualARecalculo)
{
    GuionPrueba ui;
    std::mt19937 rnd(20260611);
    const char* aIvas[] = {"21", "10", "4", "5", "0"};
    const char* aDtos[] = {"0", "5", "10", "12.5"};
    for (const bool lIvaInc : {true, false}) {
        DocumentoPrueba d(lIvaInc);
        d.cabecera("dtogral", DEC("3"));
        d.cabecera("dtopp", DEC("1.5"));
        d.conRE(true);
        d.calc.setPortes(DEC("7.5"), DEC("10"));
        QStringList aCodigos;
        for (int i = 0; i < 50; ++i) {
            const TDecimal nPrecio = TDecimal(int(rnd() % 9999) + 1) / TDecimal(100);
            const TDecimal nCantidad = TDecimal(int(rnd() % 20000) + 1) / TDecimal(1000);
            const QString cCodigo = QString("L%1").arg(i);
            d.nuevaLinea(cCodigo, nPrecio, DEC(aIvas[rnd() % 5]), DEC(aDtos[rnd() % 4]), nCantidad);
            aCodigos << cCodigo;
            ASSERT_EQ(d.totales(), RECALCULADO(d)) << "alta " << i;
            if (i % 7 == 3) {
                // An edit of an earlier line, and one that is refused.
                const int f = d.filaDe(aCodigos[int(rnd() % aCodigos.size())]);
                d.edita(f, "dto", DEC(aDtos[rnd() % 4]));
                ASSERT_EQ(d.totales(), RECALCULADO(d)) << "edición " << i;
            }
        }
        std::shuffle(aCodigos.begin(), aCodigos.end(), rnd);
        for (const QString& c : aCodigos) {
            d.lineas.goTo(d.filaDe(c));
            ASSERT_TRUE(d.lineas.del());
            ASSERT_EQ(d.totales(), RECALCULADO(d)) << "baja " << c.toStdString();
        }
        // Only the freight is left.
        d.calc.setPortes(TDecimal(0));
        for (const QString& c : TOTALES_CABECERA)
            EXPECT_TRUE(d.n(c).isZero()) << c.toStdString() << " " << d.n(c).toSQL().toStdString();
        EXPECT_TRUE(d.calc.oBases.aObase().empty());
    }
}

// A refused or cancelled edit leaves the totals as they were; so does an
// edit that puts a line back as it was, freight with surcharge included.
TEST(Calculo, EdicionRechazadaOCancelada)
{
    GuionPrueba ui;
    DocumentoPrueba d;
    d.lineas.setMetodo("validCantidad", [](TColLineas&, TValor& v) { return v.toDecimal() > TDecimal(0); });
    for (TPropColumna& p : d.lineas.aPropColumns)
        if (p.cName == "cantidad")
            p.cValid = "validCantidad";
    d.lineas.Create();
    d.lineas.enableEdit();
    d.conRE(true);
    d.calc.setPortes(DEC("10"), DEC("21"));
    const int f = d.nuevaLinea("A1", DEC("12.10"), DEC("21"), DEC("10"), DEC("2"));
    d.nuevaLinea("B2", DEC("5.5"), DEC("10"), DEC("0"), DEC("1"));
    const Totales tAntes = d.totales();
    EXPECT_EQ(tAntes, RECALCULADO(d));

    EXPECT_FALSE(d.edita(f, "cantidad", DEC("-1")));
    EXPECT_EQ(d.celda(f, "cantidad"), DEC("2"));
    EXPECT_EQ(d.totales(), tAntes);

    d.lineas.goCelda(f, d.lineas.nColByNameField("precioii"));
    ASSERT_TRUE(d.lineas.iniciaEdicion());
    EXPECT_NE(d.totales(), tAntes); // the line is out while it is edited
    d.lineas.cancelaEdicion();
    EXPECT_EQ(d.totales(), tAntes);

    d.edita(f, "cantidad", DEC("7"));
    d.edita(f, "cantidad", DEC("2"));
    EXPECT_EQ(d.totales(), tAntes);

    // Skipped once by code that took charge of the line: the line is back
    // as that code left it.
    d.lineas.goCelda(f, d.lineas.nColByNameField("cantidad"));
    ASSERT_TRUE(d.lineas.iniciaEdicion());
    d.lineas.setNovalid();
    EXPECT_FALSE(d.lineas.terminaEdicion(DEC("9")));
    EXPECT_EQ(d.totales(), tAntes);
    ASSERT_TRUE(d.lineas.iniciaEdicion());
    d.lineas.set("cantidad", DEC("4"));
    d.lineas.setNovalid();
    d.lineas.terminaEdicion(DEC("9"));
    EXPECT_EQ(d.celda(f, "cantidad"), DEC("4"));
    EXPECT_EQ(d.n("tcantcl"), DEC("5"));
    EXPECT_EQ(d.totales(), RECALCULADO(d));
}

// Freight forms the base of its rate; with surcharge its surcharge is in
// the total from the start, so editing a line does not move it.
TEST(Calculo, Portes)
{
    GuionPrueba ui;
    {
        DocumentoPrueba d;
        d.calc.setPortes(DEC("10"), DEC("21"));
        EXPECT_EQ(d.n("netofcli"), DEC("10"));
        EXPECT_EQ(d.n("tfaccl"), DEC("12.1"));
        EXPECT_EQ(d.calc.getCountTiposIVA(), 1);
        EXPECT_EQ(d.calc.oBases.getBase(DEC("21")), DEC("10"));
        d.calc.calcDocumento();
        EXPECT_EQ(d.n("netofcli"), DEC("10"));
        EXPECT_EQ(d.n("tfaccl"), DEC("12.1"));
    }
    {
        DocumentoPrueba d;
        d.conRE(true);
        d.calc.setPortes(DEC("10"), DEC("21"));
        EXPECT_EQ(d.n("tptsre"), DEC("0.52"));
        EXPECT_EQ(d.n("tfaccl"), DEC("12.62"));
        const int f = d.nuevaLinea("A1", DEC("1.21"), DEC("21"), DEC("0"), DEC("1"));
        // One base of 11 at 21 %: 2.31 of VAT and 0.57 of surcharge.
        EXPECT_EQ(d.n("tfaccl"), DEC("13.88"));
        d.edita(f, "cantidad", DEC("2"));
        d.edita(f, "cantidad", DEC("1"));
        EXPECT_EQ(d.n("tfaccl"), DEC("13.88"));
        EXPECT_EQ(d.n("impbruto"), DEC("11"));
        // Replacing the freight moves it between bases.
        d.calc.setPortes(DEC("4"), DEC("10"));
        EXPECT_EQ(d.calc.oBases.getBase(DEC("21")), DEC("1"));
        EXPECT_EQ(d.calc.oBases.getBase(DEC("10")), DEC("4"));
        EXPECT_EQ(d.totales(), RECALCULADO(d));
    }
}

// Retention: on the total when the special regime is on, on the net when
// off; the stored one-letter flag leaves it alone.
TEST(Calculo, Retencion)
{
    GuionPrueba ui;
    struct {
        bool lLogico;
        TValor uRespecia;
        const char* esperado;
    } aCasos[] = {
        {true, TValor(true), "1.82"}, // 15 % of the total 12.10, at the cent
        {true, TValor(false), "1.5"},  // 15 % of the net 10
        {false, TValor(QString("S")), "9"},
    };
    for (const auto& k : aCasos) {
        DocumentoPrueba d(false, k.lLogico);
        d.cabecera("retencio", DEC("15"));
        d.cabecera("ptsreten", DEC("9"));
        d.cabecera("respecia", k.uRespecia);
        d.nuevaLinea("A1", DEC("10"), DEC("21"), DEC("0"), DEC("1"));
        EXPECT_EQ(d.n("ptsreten"), DEC(k.esperado)) << k.esperado;
    }
}

// A bare engine without header bindings says which one is missing.
TEST(Calculo, EnlacesSinDefinir)
{
    GuionPrueba ui;
    TMarrayDataSet cab("cab", ESTRUCTURACABECERA());
    cab.append();
    TRegistroMem oCab(&cab);
    TZorvLineas lineas(ESTRUCTURALINEAS(), TEmpresaDoc::porDefecto());
    TCalculo calc(&lineas, &oCab, nullptr, TEmpresaDoc::porDefecto());
    calc.setTotalDoc(TDecimal(1));
    calc.calcPrecio();
    ASSERT_GE(ui.vistos().size(), 2u);
    EXPECT_EQ(ui.vistos()[0].texto, "Debe definirse setTotalDoc");
    EXPECT_EQ(ui.vistos()[0].titulo, "Error técnico");
    EXPECT_EQ(ui.vistos()[1].texto, "Debe definirse calcPrecio");
}

// The header's slots take the bases highest rate first and give them back
// when the document is shown again.
TEST(Calculo, HuecosDeCabecera)
{
    GuionPrueba ui;
    DocumentoPrueba d;
    d.conRE(true);
    d.nuevaLinea("A1", DEC("11"), DEC("10"), DEC("0"), DEC("1"));
    d.nuevaLinea("B2", DEC("12.10"), DEC("21"), DEC("0"), DEC("2"));
    d.nuevaLinea("C3", DEC("1.04"), DEC("4"), DEC("0"), DEC("5"));
    d.calc.grabaBasesCabecera();
    const char* aEsperado[][3] = {{"20", "21", "5.2"}, {"10", "10", "1.4"}, {"5", "4", "0.5"},
                                  {"0", "0", "0"},     {"0", "0", "0"},     {"0", "0", "0"}};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(d.n(QString("base%1").arg(n)), DEC(aEsperado[n - 1][0])) << n;
        EXPECT_EQ(d.n(QString("iva%1").arg(n)), DEC(aEsperado[n - 1][1])) << n;
        EXPECT_EQ(d.n(QString("re%1").arg(n)), DEC(aEsperado[n - 1][2])) << n;
    }
    DocumentoPrueba o;
    o.cab.setRowFromOmem(d.cab.getOmemFromRow());
    o.calc.setConRE(true);
    o.calc.cargaBasesCabecera();
    EXPECT_EQ(o.calc.getAbases()[0].base, DEC("20"));
    EXPECT_EQ(o.calc.getCountTiposIVA(), 3);
    EXPECT_EQ(o.calc.oBases.getTotalImpRE(), DEC("1.04") + DEC("0.14") + DEC("0.03"));
}

namespace {

// What a stored header must satisfy: its six slots add up to its net; net,
// VAT and surcharge add up to its total; every amount fits its column.
void cuadraComoSeGuarda(const DocumentoPrueba& d, const std::string& cCaso)
{
    TDecimal nSlots;
    for (int n = 1; n <= 6; ++n)
        nSlots += d.n(QString("base%1").arg(n));
    EXPECT_EQ(nSlots, d.n("netofcli")) << cCaso;
    EXPECT_EQ(d.n("netofcli") + d.n("tptsiva") + d.n("tptsre"), d.n("tfaccl")) << cCaso;
    for (const char* c : {"netofcli", "tptsiva", "tptsre", "tfaccl", "base1", "base2", "base3"})
        EXPECT_EQ(d.n(c), d.n(c).round(6)) << cCaso << " " << c;
}

} // namespace

// A line whose base rounds to 0.00 has no slot, and is in no total either.
TEST(Calculo, BaseQueRedondeaACeroNoCuentaEnLosTotales)
{
    GuionPrueba ui;
    for (const bool lIvaInc : {false, true}) {
        SCOPED_TRACE(lIvaInc);
        DocumentoPrueba d(lIvaInc);
        d.nuevaLinea("A", DEC("0.001"), DEC("21"), DEC("0"), DEC("1"));
        d.nuevaLinea("B", lIvaInc ? DEC("11") : DEC("10"), DEC("10"), DEC("0"), DEC("1"));
        EXPECT_EQ(d.n("netofcli"), DEC("10"));
        EXPECT_EQ(d.n("tfaccl"), DEC("11"));
        d.calc.grabaBasesCabecera();
        EXPECT_EQ(d.calc.getAbases()[0].base, DEC("10"));
        EXPECT_EQ(d.calc.getAbases()[0].iva, DEC("10"));
        EXPECT_TRUE(d.calc.getAbases()[1].base.isZero());
        cuadraComoSeGuarda(d, "dos líneas");
        // Another tiny line at 21 %: together they make a base of their own.
        d.nuevaLinea("C", lIvaInc ? DEC("0.01") : DEC("0.009"), DEC("21"), DEC("0"), DEC("1"));
        d.calc.grabaBasesCabecera();
        EXPECT_EQ(d.calc.getCountTiposIVA(), 2);
        cuadraComoSeGuarda(d, "tres líneas");
    }
}

// Random documents of every kind of line (tiny amounts, discounts, several
// rates, surcharge or not): the header adds up as it is stored.
TEST(Calculo, CabeceraGuardadaCuadraSiempre)
{
    GuionPrueba ui;
    std::mt19937 rnd(177);
    const char* aPrecios[] = {"0.001", "0.004", "0.005", "0.01", "0.33", "1.99", "2.2", "12.10", "123.456", "1000"};
    const char* aCantidades[] = {"1", "0.5", "3", "0.001", "2.345", "0.007", "12"};
    const char* aIvas[] = {"21", "10", "4", "5", "0"};
    const char* aDtos[] = {"0", "0", "10", "33.3"};
    const char* aDtosCab[] = {"0", "2.5", "5"};
    for (int nDoc = 0; nDoc < 300; ++nDoc) {
        const std::string cCaso = "documento " + std::to_string(nDoc);
        DocumentoPrueba d(rnd() % 2 == 0);
        d.cabecera("dtogral", DEC(aDtosCab[rnd() % 3]));
        d.cabecera("dtopp", DEC(aDtosCab[rnd() % 3]));
        d.conRE(rnd() % 3 == 0);
        if (rnd() % 4 == 0)
            d.calc.setPortes(DEC(aPrecios[rnd() % 10]), DEC(aIvas[rnd() % 5]));
        const int nLineas = 1 + int(rnd() % 8);
        for (int i = 0; i < nLineas; ++i)
            d.nuevaLinea(QString("L%1").arg(i), DEC(aPrecios[rnd() % 10]), DEC(aIvas[rnd() % 5]),
                         DEC(aDtos[rnd() % 4]), DEC(aCantidades[rnd() % 7]));
        if (rnd() % 2 == 0)
            d.edita(d.filaDe("L0"), "cantidad", DEC(aCantidades[rnd() % 7]));
        d.calc.grabaBasesCabecera();
        cuadraComoSeGuarda(d, cCaso);
        // The totals the engine keeps are those of a full recalculation
        // (up to the millionths the stored header gives up).
        const Totales r = RECALCULADO(d);
        EXPECT_LT((r.aCampos.at("tfaccl") - d.n("tfaccl")).abs(), DEC("0.000005")) << cCaso;
        if (HasFailure())
            return;
    }
}
