// Fertiliser service invoices against the real PostgreSQL: the rows of
// bagging, blending and storage, the invoice they make, a number already
// used, an unknown customer, and the dialog.
#include "PruebaVentas.h"

#include "masterdata/PantallasPrueba.h"
#include "sales/TGenFaccliFert.h"
#include "sales/forms/TFormGenFaccliFert.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QPushButton>

namespace {

// Blend articles of families 0201 (two tariff-2 prices) and 0202; storage
// articles of family 03: M1 a raw material, M2 manufactured, M3 not a raw
// material; and their stock movements around March 2026.
bool DATOSFERT(const ContextoVentas& c)
{
    return c.ejecutar(
        "INSERT INTO articu (codart, descart, familia, pvp1, pvp2, pvp3, fabri, lnomprima) VALUES "
        "('G1', 'Granel uno', '0201', 1, 1.5, 0, '', false), ('G2', 'Granel dos', '0201', 1, 2, 0, '', false), "
        "('B1', 'Big bag', '0202', 4, 3, 0, '', false), ('M1', 'Urea', '0301', 0, 0, 0.25, '', false), "
        "('M2', 'Compuesto', '0301', 0, 0, 0.5, 'S', false), ('M3', 'Saco', '0302', 0, 0, 0.5, '', true);"
        "INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, fecha, codart, cantidad) VALUES "
        "('E', 'ENT', 1, 1, '2026-02-15', 'M1', 10), ('S', 'SAL', 2, 1, '2026-02-20', 'M1', 3), "
        "('E', 'ENT', 3, 1, '2026-03-01', 'M1', 5), ('S', 'SAL', 4, 1, '2026-03-10', 'M1', 2), "
        "('E', 'ENT', 5, 1, '2026-03-30', 'M1', 4), ('E', 'ENT', 6, 1, '2026-03-31', 'M1', 100), "
        "('E', 'ENT', 7, 1, '2026-03-05', 'M2', 50), ('E', 'ENT', 8, 1, '2026-03-05', 'M3', 50)");
}

// Pending notes of C1 in March, one of C2, one of C1 already invoiced.
bool NOTASFERT(const ContextoVentas& c)
{
    return ESCRIBENOTA(c, {"A", 1, "C1", QDate(2026, 3, 2), "", "0", "3",
                           {{"G1", "2", "1", "21"}, {"G2", "3", "1", "21"}, {"A1", "5", "1", "21"}}}) &&
           ESCRIBENOTA(c, {"A", 2, "C1", QDate(2026, 3, 9), "", "0", "3", {{"B1", "1", "1", "21"}}}) &&
           ESCRIBENOTA(c, {"A", 3, "C2", QDate(2026, 3, 9), "", "0", "3", {{"G1", "7", "1", "21"}}}) &&
           ESCRIBENOTA(c, {"A", 4, "C1", QDate(2026, 3, 9), "", "0", "3", {{"G1", "9", "1", "21"}}}) &&
           c.ejecutar("UPDATE albcli SET marcafac = 'F' WHERE numalb = 4");
}

std::string FILAS(const QList<TLineaFert>& a)
{
    QStringList r;
    for (const TLineaFert& l : a)
        r << l.descart + ":" + l.tcantidad.toSQL() + "@" + l.pvp.toSQL();
    return S(r.join(','));
}

TGenFaccliFert MOTOR(ContextoVentas& ctx)
{
    TGenFaccliFert g(ctx.con());
    g.cCliente = "C1";
    g.dFecha1 = QDate(2026, 3, 1);
    g.dFecha2 = QDate(2026, 3, 31);
    return g;
}

} // namespace

// Bagging per article at tariff 1; blending per family and tariff-2 price
// (two prices, two lines of the same description); invoiced notes and
// other customers left out.
TEST(TGenFaccliFert, FilasDeEnsacadoYMezcla)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFERT(ctx));
    ASSERT_TRUE(NOTASFERT(ctx));
    TGenFaccliFert g = MOTOR(ctx);
    ASSERT_TRUE(g.getOmemLineasEnsacado());
    EXPECT_EQ(FILAS(g.oMemLineasEnsacado), "Manzanas:5@2.2,Big bag:1@4,Granel uno:2@1,Granel dos:3@1");
    ASSERT_TRUE(g.getOmemLineasMezcla());
    EXPECT_EQ(FILAS(g.oMemLineasMezcla), "MEZCLA BLENDING - GRANEL:2@1.5,MEZCLA BLENDING - GRANEL:3@2,"
                                         "MEZCLA BLENDING - BIG BAGS:1@3");
    // Another customer, or no notes in the range: no rows.
    g.cCliente = "C9";
    EXPECT_FALSE(g.getOmemLineasEnsacado());
    EXPECT_FALSE(g.getOmemLineasMezcla());
}

// Storage: stock before the first date plus entries from the first date up
// to the day before the second; manufactured articles and articles that
// are not raw materials are left out.
TEST(TGenFaccliFert, AlmacenajeBordesDeFechas)
{
    const struct {
        QDate d1, d2;
        const char* stock1;
        const char* entradas;
        const char* salidas;
        const char* cantidad;
    } aCasos[] = {
        {QDate(2026, 3, 1), QDate(2026, 3, 31), "7", "9", "2", "16"},  // the 31st out, the 1st in
        {QDate(2026, 3, 2), QDate(2026, 3, 31), "12", "4", "2", "16"}, // the 1st before the period
        {QDate(2026, 3, 1), QDate(2026, 4, 1), "7", "109", "2", "116"},
        {QDate(2026, 1, 1), QDate(2026, 2, 1), "0", "0", "0", ""},     // nothing: no row
    };
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFERT(ctx));
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.d1.toString(Qt::ISODate).toStdString() + ".." + k.d2.toString(Qt::ISODate).toStdString());
        TGenFaccliFert g = MOTOR(ctx);
        g.dFecha1 = k.d1;
        g.dFecha2 = k.d2;
        const bool lHay = g.getOmemLineasAlmacenaje();
        EXPECT_EQ(lHay, *k.cantidad != 0);
        if (!lHay)
            continue;
        ASSERT_EQ(g.oMemLineasAlmacenaje.size(), 1);
        const TLineaFert& l = g.oMemLineasAlmacenaje[0];
        EXPECT_EQ(S(l.codart), "M1");
        EXPECT_EQ(l.stock1, D(k.stock1));
        EXPECT_EQ(l.tentradas, D(k.entradas));
        EXPECT_EQ(l.tsalidas, D(k.salidas));
        EXPECT_EQ(l.tcantidad, D(k.cantidad));
        EXPECT_EQ(l.pvp, D("0.25"));
    }
}

// The blending invoice: header and lines as written, the message after the
// COMMIT, the next number; pressing bagging twice bills the same notes
// twice and leaves them pending.
TEST(TGenFaccliFert, FacturaGeneradaYNotasPendientes)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFERT(ctx));
    ASSERT_TRUE(NOTASFERT(ctx));
    TGenFaccliFert g = MOTOR(ctx);
    EXPECT_EQ(S(g.cSerie), "26");
    g.setSigNumFraVenta();
    EXPECT_EQ(g.nNumero, 1);
    ASSERT_TRUE(g.creaFraMezcla()) << S(ui.textos().join('|'));
    EXPECT_TRUE(ui.vio("Generada fra: 26 /      1"));
    EXPECT_EQ(g.nNumero, 2);
    EXPECT_EQ(S(ctx.texto("SELECT tipofcl || '|' || codigoc || '|' || rsocialc || '|' || tcantcl::numeric(9,2) || '|' "
                          "|| netofcli::numeric(9,2) || '|' || tfaccl::numeric(9,2) || '|' || base1::numeric(9,2) || "
                          "'|' || iva1 || '|' || tptsiva::numeric(9,2) || '|' || ffaccl FROM faccli")),
              "S|C1|Cliente Uno|6.00|12.00|14.52|12.00|21.0|2.52|2026-03-10");
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(lineafra::int || ':' || concepto || ':' || tlinea::numeric(9,2) || ':' || "
                          "iva || ':' || coalesce(codart, ''), ',' ORDER BY linea) FROM lineasdoc WHERE numfac = 1")),
              "1:MEZCLA BLENDING - GRANEL:3.00:21.0:,2:MEZCLA BLENDING - GRANEL:6.00:21.0:,"
              "3:MEZCLA BLENDING - BIG BAGS:3.00:21.0:");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM vencimientos"), 0);
    // Bagging twice: two invoices of the same rows; the notes stay pending.
    ASSERT_TRUE(g.creaFraEnsacado());
    ASSERT_TRUE(g.creaFraEnsacado());
    EXPECT_EQ(ctx.valor("SELECT netofcli FROM faccli WHERE numfac = 2").toDecimal(),
              ctx.valor("SELECT netofcli FROM faccli WHERE numfac = 3").toDecimal());
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM albcli WHERE marcafac = 'F'"), 1);
    EXPECT_EQ(g.nNumero, 4);
}

// Two rows of 3 x 0,335 each print 1,01: the invoice's base is what its
// rows print (2,02), its VAT that base at 21 % (0,42) and its total 2,44,
// all stored at the cent; the lines keep their exact amounts.
TEST(TGenFaccliFert, FacturaAlCentimoDeSusFilas)
{
    PREPARA_VENTAS(bd);
    TGenFaccliFert g = MOTOR(ctx);
    g.setSigNumFraVenta();
    QList<TLineaFert> aFilas(2);
    for (TLineaFert& l : aFilas) {
        l.descart = QStringLiteral("Granel");
        l.tcantidad = D("3");
        l.pvp = D("0.335");
    }
    ASSERT_TRUE(g.creaFra(aFilas)) << S(ui.textos().join('|'));
    EXPECT_EQ(S(ctx.texto("SELECT netofcli || '|' || impbruto || '|' || base1 || '|' || tptsiva || '|' || tfaccl "
                          "FROM faccli")),
              "2.020000|2.020000|2.020000|0.420000|2.440000");
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(tlinea::text, ',' ORDER BY linea) FROM lineasdoc")),
              "1.005000,1.005000");
}

// A number already in use: nothing written, the reason shown once, no
// "Generada fra"; an unknown customer: its message, nothing written, no
// transaction (and so no lock) left; no rows: nothing at all.
TEST(TGenFaccliFert, NumeroUsadoYClienteInexistente)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFERT(ctx));
    ASSERT_TRUE(NOTASFERT(ctx));
    ASSERT_TRUE(ESCRIBEFACTURAS(ctx, "26", {2}));
    TGenFaccliFert g = MOTOR(ctx);
    g.nNumero = 2;
    EXPECT_FALSE(g.creaFraEnsacado());
    EXPECT_FALSE(ui.vio("Generada fra"));
    EXPECT_TRUE(ui.vio(MSG_FERT_NUMERO_USADO.arg("26").arg(2)));
    EXPECT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE seriefac = '26'"), 0);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli"), 1);
    EXPECT_EQ(g.nNumero, 2);

    ui.olvidar();
    g.nNumero = 3;
    g.cCliente = "C1";
    ASSERT_TRUE(ctx.ejecutar("DELETE FROM cliente WHERE codigoc = 'C1'"));
    EXPECT_FALSE(g.creaFraMezcla());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(S(ui.vistos()[0].texto), "No existe el código de cliente: C1");
    EXPECT_FALSE(ctx.con()->enTransaccion());
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli"), 1);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE seriefac = '26'"), 0);

    ui.olvidar();
    g.dFecha1 = g.dFecha2 = QDate(2025, 1, 1);
    EXPECT_FALSE(g.creaFraEnsacado());
    EXPECT_TRUE(ui.vistos().empty());
}

// The dialog: defaults, the picture, a run from its button, the letter.
TEST(TFormGenFaccliFert, PantallaYBotones)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFERT(ctx));
    ASSERT_TRUE(NOTASFERT(ctx));
    TFormGenFaccliFert f(ctx.con());
    EXPECT_EQ(S(f.windowTitle()), "Generación de Facturas fertilizantes");
    EXPECT_EQ(S(f.oSerieFraGenerada->text()), "26");
    EXPECT_EQ(S(f.oDesdeNumAlb->text()), "1");
    EXPECT_EQ(S(f.oDesdeCli->text()), "00001");
    EXPECT_EQ(f.oFecha1->fecha(), QDate(2026, 3, 1));
    EXPECT_EQ(f.oFecha2->fecha(), QDate(2026, 3, 10));
    CAPTURAR(f, "TFormGenFaccliFert");
    f.oDesdeCli->setText("C1");
    f.oBtnMezcla->click();
    EXPECT_TRUE(ui.vio("Generada fra: 26 /      1"));
    EXPECT_EQ(S(f.oDesdeNumAlb->text()), "2");
    // A number out of range is refused before anything runs.
    ui.olvidar();
    f.oDesdeNumAlb->setText("0");
    f.oBtnEnsacado->click();
    EXPECT_TRUE(ui.vio(MSG_FERT_NUMERO_FUERA));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli"), 1);
    for (const char* c : {"C", "M"}) {
        TFormGenFaccliFert g(ctx.con(), c);
        EXPECT_FALSE(g.oBtnEnsacado->isEnabled() || g.oBtnMezcla->isEnabled() || g.oBtnAlmacenaje->isEnabled()) << c;
    }
}
