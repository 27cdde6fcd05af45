// Automatic stock parts and the delivery note made from an order served at
// the scale, against the real PostgreSQL.
#include "PruebaVentas.h"

#include "db/TMySQLdataset.h"
#include "documents/TCalculoFabricaAlbcli.h"
#include "documents/TMantPartesAuto.h"
#include "sales/TGenAlbcli.h"

namespace {

// A made article HAMB (by weight) and BOC (by units) over the raw
// materials CARNE and GRASA; the recipe of HAMB is 6 kg of meat and 4 kg
// of fat for 10 kg, that of BOC 0.2 of meat per unit, that of NORECETA has
// no total.
bool RECETAS(const ContextoVentas& c)
{
    return c.ejecutar("INSERT INTO articu (codart, descart, iva, fabri, umedida, pmpini, "
                      "stockini) VALUES "
                      "('HAMB', 'Hamburguesa', 10, 'S', 'KG', 0, 0), ('BOC', 'Bocadillo', 10, "
                      "'S', 'U', 0, 0),"
                      "('SINREC', 'Sin receta', 10, 'S', 'U', 0, 0), ('CERO', 'Receta sin "
                      "total', 10, 'S', 'U', 0, 0),"
                      "('CARNE', 'Carne', 10, 'N', 'KG', 5, 100), ('GRASA', 'Grasa', 10, 'N', "
                      "'KG', 1, 100);"
                      "INSERT INTO escanda (escanda, ficha, descart, tkilos) VALUES ('HAMB', "
                      "1, 'Hamburguesa', 10), "
                      "('BOC', 1, 'Bocadillo', 1), ('CERO', 1, 'Receta sin total', 0);"
                      "INSERT INTO linesc (escanda, ficha, linea, codart, descart, cantidad) "
                      "VALUES "
                      "('HAMB', 1, 1, 'CARNE', 'Carne', 6), ('HAMB', 1, 2, 'GRASA', 'Grasa', "
                      "4), ('BOC', 1, 1, 'CARNE', "
                      "'Carne', 0.2), ('CERO', 1, 1, 'CARNE', 'Carne', 3)");
}

QString PARTES(const ContextoVentas& c)
{
    return c.texto("SELECT string_agg(e_s || numparte || ':' || trim(codart) || '=' || cantidad::float8, ',' ORDER BY "
                   "numparte, lineaparte) FROM linmovstock");
}

} // namespace

TEST(TMantPartesAuto, ExplosionDeLaReceta)
{
    struct Caso {
        const char *receta, *linea, *total;
        bool lPeso;
        const char* esperado;
    };
    for (const Caso& k : std::vector<Caso>{{"6", "2.5", "10", true, "1.5"}, {"4", "2.5", "10", true, "1"},
             {"0.2", "3", "1", false, "0.6"}, {"0.2", "3", "7", false, "0.6"}, {"3", "2", "0", false, "0"},
             {"3", "2", "0", true, "0"}})
        EXPECT_EQ(EXPLOSIONESCANDALLO(D(k.receta), D(k.linea), D(k.total), k.lPeso), D(k.esperado))
            << k.receta << " " << k.linea << " " << k.total;
}

// A line per case: entry of the line, exits of its recipe.
TEST(TMantPartesAuto, PartesDeUnaLinea)
{
    struct Caso {
        const char *codart, *cantidad, *granel, *partes;
    };
    const std::vector<Caso> aCasos = {
        {"HAMB", "2.5", "K", "E1:HAMB=2.5,S2:CARNE=1.5,S2:GRASA=1"},
        {"BOC", "3", "U", "E1:BOC=3,S2:CARNE=0.6"},
        {"CERO", "2", "U", "E1:CERO=2,S2:CARNE=0"},
        {"SINREC", "2", "U", "E1:SINREC=2"},
        {"A1", "2", "K", ""},
    };
    for (const Caso& k : aCasos) {
        PREPARA_VENTAS(bd);
        ASSERT_TRUE(RECETAS(ctx));
        TLineaParte l;
        l.tipodoc = "SV";
        l.seriefac = "T";
        l.numfac = 7;
        l.linea = 1;
        l.codart = k.codart;
        l.cantidad = D(k.cantidad);
        l.sacogranel = k.granel;
        l.fechamov = QDate(2026, 3, 10);
        ctx.con()->BeginTrans();
        EXPECT_TRUE(TMantPartesAuto(ctx.con()).generaFabricacionLinea(l)) << k.codart;
        EXPECT_TRUE(ctx.con()->EndTrans());
        EXPECT_EQ(S(PARTES(ctx)), k.partes) << k.codart;
    }
}

// PC A/5 and OF A/5 both finished: deleting either kind's parts leaves
// the other's; an invoice's delete leaves its notes' parts; a note's delete
// takes exactly its own.
TEST(TMantPartesAuto, BorradoPorClaseDeDocumento)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, tipodoc, "
                             "seriepre, numpre, seriealb, numalb, "
                             "seriefac, numfac, codart, cantidad) VALUES "
                             "('E', 'FAB', 1, 1, 'OF', 'A', 5, 'A', 9, '', 0, 'NOTA_PC', 1)," // note
                                                                                              // of
                                                                                              // order
                                                                                              // PC A/5
                             "('E', 'FAB', 2, 1, 'OF', 'A', 5, '', 0, '', 0, 'OF_A5', 1)," // manufacturing
                                                                                           // order OF
                                                                                           // A/5
                             "('E', 'FAB', 3, 1, 'SV', '', 0, 'B', 2, 'F', 3, 'NOTA_FAC', 1)," // note
                                                                                               // B/2
                                                                                               // invoiced
                                                                                               // in
                                                                                               // F/3
                             "('E', 'FAB', 4, 1, 'SV', '', 0, '', 0, 'F', 3, 'FRA', 1)," // a line of
                                                                                         // invoice F/3
                                                                                         // itself
                             "('E', 'XXX', 5, 1, 'SV', '', 0, '', 0, 'F', 3, 'OTRO', 1)")); // another
                                                                                            // kind of
                                                                                            // movement
    TMantPartesAuto p(ctx.con());
    auto quedan = [&] {
        return ctx.texto("SELECT string_agg(trim(codart), ',' ORDER BY numparte) "
                         "FROM linmovstock");
    };
    ASSERT_TRUE(p.borraFabricacionOrden("A", 5));
    EXPECT_EQ(S(quedan()), "NOTA_PC,NOTA_FAC,FRA,OTRO");
    ASSERT_TRUE(p.borraFabricacionFra("F", 3));
    EXPECT_EQ(S(quedan()), "NOTA_PC,NOTA_FAC,OTRO");
    ASSERT_TRUE(p.borraFabricacionAlb("A", 9));
    EXPECT_EQ(S(quedan()), "NOTA_FAC,OTRO");
    ASSERT_TRUE(p.borraFabricacionAlb("", 0));
    EXPECT_EQ(S(quedan()), "NOTA_FAC,OTRO");
}

// The totals engine of a note made in memory.
TEST(TCalculoFabricaAlbcli, Descuentos)
{
    TCalculoFabricaAlbcli c(D("10"), D("2"), "N", TEmpresaDoc::porDefecto());
    QList<TLineaCalculo> a = {{D("1"), D("100"), D("0"), D("21"), {}, {}, {}}};
    const TTotalesDoc t = c.calcDocumento(a);
    EXPECT_EQ(a[0].tlinea, D("88.2"));
    EXPECT_EQ(t.tdtogral, D("10"));
    EXPECT_EQ(t.tdtopp, D("1.8"));
    EXPECT_EQ(t.neto, D("88.2"));
    EXPECT_EQ(t.total, D("106.72"));
    TCalculoFabricaAlbcli r(D("0"), D("0"), "S", TEmpresaDoc::porDefecto());
    QList<TLineaCalculo> b = {{D("2"), D("50"), D("10"), D("21"), {}, {}, {}}};
    const TTotalesDoc u = r.calcDocumento(b);
    EXPECT_EQ(u.neto, D("90"));
    EXPECT_EQ(u.tptsre, D("4.68"));
    EXPECT_EQ(u.total, D("113.58"));
    EXPECT_EQ(u.aBases[0].base, D("90"));
}

// An order served at the scale: line 1 in two batch portions, line 2 as
// 9.5 of 10; the note holds three lines crediting the order, the order is
// delivered, the parts are made; deleting the note's parts takes only them.
TEST(TGenAlbcli, AlbaranDePedidoServido)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(RECETAS(ctx));
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, ffaccl, "
                             "codigoc, rsocialc, dtogral, dtopp, rec, "
                             "fpago) VALUES ('PC', 'A', 5, 'O', '2026-03-01', 'C1', 'Cliente Uno', "
                             "10, 2, 'N', '3');"
                             "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codart, "
                             "cantidad, precio, iva) VALUES "
                             "('PC', 'A', 5, 1, 'HAMB', 4, 10, 10), ('PC', 'A', 5, 2, 'A1', 10, 2, "
                             "10);"
                             "INSERT INTO lineasdocfabricatemp (tipodoc, seriepre, numpre, linea, "
                             "lineapre, numfac, codart, cantidad, "
                             "servido, precio, iva, tipomov, numlotep, numlotei) VALUES "
                             "('PC', 'A', 5, 1, 1, 1, 'HAMB', 4, 1.5, 10, 10, 'LIN', 'L1', 'I1'),"
                             "('PC', 'A', 5, 1, 1, 2, 'HAMB', 4, 2.5, 10, 10, 'LIN', 'L2', 'I2'),"
                             "('PC', 'A', 5, 2, 2, 1, 'A1', 10, 9.5, 2, 10, 'LIN', '', ''),"
                             "('PC', 'A', 5, 1, 1, 1, 'CARNE', 0, 2.4, 5, 10, 'FAB', 'L1', 'C1')"));
    TGenAlbcli g(ctx.con());
    ASSERT_TRUE(g.crearAlbaran("PC", "A", 5)) << S(ui.textos().join('|'));
    EXPECT_TRUE(ui.vio(MSG_FIN_ALBARAN_PEDIDO));
    EXPECT_EQ(S(g.cSerieAlb), "A");
    EXPECT_EQ(g.nNumAlb, 1);
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(linea || ':' || trim(codart) || ':' "
                          "|| cantidad::float8 || ':' || "
                          "lineapre || ':' || tlinea::float8, ',' ORDER BY "
                          "linea) FROM lineasdoc WHERE tipodoc = 'SV' "
                          "AND seriealb = 'A' AND numalb = 1")),
        "1:HAMB:1.5:1:13.23,2:HAMB:2.5:1:22.05,3:A1:9.5:2:16.76");
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(servido::float8::text, ',' ORDER BY "
                          "linea) FROM lineasdoc WHERE "
                          "tipodoc = 'PC'")),
        "4,9.5");
    EXPECT_EQ(S(ctx.texto("SELECT marcapre FROM precli")), "L");
    EXPECT_EQ(S(ctx.texto("SELECT marcafac || '|' || codigoc || '|' || "
                          "netofcli::float8 || '|' || ffaccl || '|' || "
                          "seriepre || numpre FROM albcli")),
        "P|C1|52.04|2026-03-10|A5");
    // Entries of the scale lines with a batch, the exit of the raw material.
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(e_s || ':' || trim(codart) || ':' "
                          "|| cantidad::float8 || ':' || tipodoc "
                          "|| ':' || seriealb || numalb, ',' ORDER BY e_s, "
                          "lineaparte) FROM linmovstock")),
        "E:HAMB:1.5:OF:A1,E:HAMB:2.5:OF:A1,S:CARNE:2.4:OF:A1");

    // Nothing served: no note, the order keeps its state.
    ASSERT_TRUE(ctx.ejecutar("UPDATE precli SET marcapre = 'O'; DELETE FROM lineasdocfabricatemp"));
    ui.olvidar();
    EXPECT_FALSE(g.crearAlbaran("PC", "A", 5));
    EXPECT_TRUE(ui.vio(MSG_NO_FINALIZADO));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM albcli"), 1);
    EXPECT_EQ(S(ctx.texto("SELECT marcapre FROM precli")), "O");
    // No order at all.
    ui.olvidar();
    EXPECT_FALSE(g.crearAlbaran("PC", "Z", 1));
    EXPECT_TRUE(ui.vio(MSG_SIN_ORIGEN));
}

// A manufacturing order: parts only, state T; a failure after the note's
// header leaves nothing and answers false.
TEST(TGenAlbcli, OrdenDeFabricacionYFallo)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(RECETAS(ctx));
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, "
                             "ffaccl) VALUES ('OF', 'A', 5, 'O', '2026-03-01');"
                             "INSERT INTO lineasdocfabricatemp (tipodoc, seriepre, "
                             "numpre, linea, numfac, codart, servido, tipomov, "
                             "numlotep) VALUES ('OF', 'A', 5, 1, 1, 'HAMB', 10, 'LIN', "
                             "'L9'), ('OF', 'A', 5, 1, 1, 'CARNE', 6, 'FAB', '')"));
    TGenAlbcli g(ctx.con());
    ASSERT_TRUE(g.crearAlbaran("OF", "A", 5));
    EXPECT_TRUE(ui.vio(MSG_FIN_PARTES));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM albcli"), 0);
    EXPECT_EQ(S(ctx.texto("SELECT marcapre FROM precli")), "T");
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(e_s || ':' || trim(codart) || ':' || "
                          "cantidad::float8 || ':' || seriepre "
                          "|| numpre || ':' || numalb, ',' ORDER BY e_s) FROM linmovstock")),
        "E:HAMB:10:A5:0,S:CARNE:6:A5:0");

    // A manufacturing order with nothing served is not finished: no parts,
    // its state stays.
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, "
                             "ffaccl) VALUES ('OF', 'A', 6, 'O', '2026-03-01');"
                             "INSERT INTO lineasdocfabricatemp (tipodoc, seriepre, "
                             "numpre, linea, numfac, codart, servido, tipomov, "
                             "numlotep) VALUES ('OF', 'A', 6, 1, 1, 'CARNE', 6, 'FAB', '')"));
    ui.olvidar();
    EXPECT_FALSE(g.crearAlbaran("OF", "A", 6));
    EXPECT_TRUE(ui.vio(MSG_NO_FINALIZADO));
    EXPECT_FALSE(ui.vio(MSG_FIN_PARTES));
    EXPECT_EQ(S(ctx.texto("SELECT marcapre FROM precli WHERE numpre = 6")), "O");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM linmovstock WHERE numpre = 6"), 0);

    // A customer order whose parts cannot be written (the table is gone for
    // this session): no note, no state change, the serving rows stay.
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, "
                             "ffaccl, codigoc) VALUES ('PC', 'B', 1, 'O', "
                             "'2026-03-01', 'C1');"
                             "INSERT INTO lineasdocfabricatemp (tipodoc, seriepre, "
                             "numpre, linea, numfac, codart, servido, precio, iva, "
                             "tipomov, numlotep) VALUES ('PC', 'B', 1, 1, 1, 'HAMB', 2, "
                             "3, 10, 'LIN', 'L1');"
                             "CREATE TEMP TABLE linmovstock (id int)"));
    ui.olvidar();
    EXPECT_FALSE(g.crearAlbaran("PC", "B", 1));
    EXPECT_TRUE(ui.vio(MSG_NO_FINALIZADO));
    ASSERT_TRUE(ctx.ejecutar("DROP TABLE pg_temp.linmovstock"));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM albcli"), 0);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE tipodoc = 'SV'"), 0);
    EXPECT_EQ(S(ctx.texto("SELECT marcapre FROM precli WHERE tipodoc = 'PC'")), "O");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdocfabricatemp WHERE tipodoc = 'PC'"), 1);
}
