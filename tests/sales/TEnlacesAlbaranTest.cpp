// Order states after delivery notes, and the delete of an invoice made
// from delivery notes, against the real PostgreSQL.
#include "PruebaVentas.h"

#include "sales/TEnlacesAlbaran.h"
#include "sales/TGenFaccli.h"

namespace {

// A note line serving an order line (the database credits the order).
bool SIRVE(const ContextoVentas& c, qint64 nAlb, int nLinea, int nLineaPre, const char* cCantidad)
{
    return c.ejecutar(QString("INSERT INTO lineasdoc (tipodoc, seriealb, numalb, "
                              "linea, seriepre, numpre, lineapre, "
                              "codart, cantidad, precio, iva) VALUES ('SV', 'A', "
                              "%1, %2, 'P', 7, %3, 'A1', %4, 1, 21)")
                          .arg(nAlb)
                          .arg(nLinea)
                          .arg(nLineaPre)
                          .arg(cCantidad));
}

} // namespace

// An order of two lines served in parts: T, T, then L; deleting the second
// note gives T again.
TEST(TEnlacesAlbaran, EstadoDelPedidoServidoEnPartes)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, "
                             "codigoc) VALUES ('PC', 'P', 7, "
                             "'T', 'C1');"
                             "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, "
                             "codart, cantidad) VALUES "
                             "('PC', 'P', 7, 1, 'A1', 10), ('PC', 'P', 7, 2, 'A2', 5)"));
    TEnlacesAlbaran e(ctx.con());
    auto estado = [&] { return S(ctx.texto("SELECT marcapre FROM precli")); };
    auto servido = [&] {
        return S(ctx.texto("SELECT string_agg(servido::float8::text, ',' ORDER BY "
                           "linea) FROM lineasdoc WHERE tipodoc "
                           "= 'PC'"));
    };

    ASSERT_TRUE(SIRVE(ctx, 1, 1, 1, "10") && SIRVE(ctx, 1, 2, 2, "2"));
    ASSERT_TRUE(e.checkEstadoPedido("A", 1));
    EXPECT_EQ(servido(), "10,2");
    EXPECT_EQ(estado(), "T");
    ASSERT_TRUE(SIRVE(ctx, 2, 1, 2, "3"));
    EXPECT_EQ(e.getApedidos("A", 2), (QList<TClavePedido>{{"P", 7}}));
    ASSERT_TRUE(e.checkEstadoPedido("A", 2));
    EXPECT_EQ(servido(), "10,5");
    EXPECT_EQ(estado(), "L");
    // The second note deleted: its orders remembered first.
    const QList<TClavePedido> aPedidos = e.getApedidos("A", 2);
    ASSERT_TRUE(ctx.ejecutar("DELETE FROM lineasdoc WHERE tipodoc = 'SV' AND numalb = 2"));
    ASSERT_TRUE(e.checkEstadoPedido("A", 2, aPedidos));
    EXPECT_EQ(servido(), "10,2");
    EXPECT_EQ(estado(), "T");
}

// An invoice made from three notes, deleted: the notes pending again,
// comment lines gone, the lines are the notes' own again, due dates and
// postings removed; a failing posting removal leaves everything as it was.
TEST(TEnlacesAlbaran, BorrarFacturaDeAlbaranes)
{
    PREPARA_VENTAS(bd);
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(ESCRIBENOTA(ctx, {"A", n, "C1", QDate(2026, 3, n)}));
    TGenFaccli g(ctx.con());
    g.o.dDesde = QDate(2026, 3, 1);
    g.o.dFactura = QDate(2026, 3, 31);
    g.o.cSerieDestino = "F";
    QList<TClaveAlb> aSel;
    for (const auto& a : g.setFilter())
        aSel << TClaveAlb{a.seriealb, a.numalb};
    ASSERT_TRUE(g.facturar(aSel).lCommit);
    // A line typed on the invoice itself (by the technician).
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO lineasdoc (tipodoc, seriefac, numfac, lineafra, codart, cantidad) VALUES "
                             "('SV', 'F', 1, 99, 'A2', 1)"));
    TEnlacesAlbaran e(ctx.con());
    EXPECT_TRUE(e.isFacturado("F", 1));
    EXPECT_FALSE(e.isFacturado("F", 2));

    // The posting removal fails: nothing changes.
    ctx.p->bContaFraVenta = [&](const QString&, int, bool lBorrar) {
        if (lBorrar)
            oP->oMySQL->AddError(0, "No se puede borrar el asiento");
        return !lBorrar;
    };
    EXPECT_FALSE(e.borraFraDeAlbaranes("F", 1));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli"), 1);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE linea = -999"), 3);
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(marcafac, '' ORDER BY numalb) FROM albcli")), "FFF");

    QStringList aBorrados;
    ctx.p->bContaFraVenta = [&](const QString& s, int n, bool lBorrar) {
        if (lBorrar)
            aBorrados << s + QString::number(n);
        return true;
    };
    ASSERT_TRUE(e.borraFraDeAlbaranes("F", 1)) << S(ctx.con()->textoErrores());
    EXPECT_EQ(aBorrados, QStringList{"F1"});
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(marcafac, '' ORDER BY numalb) FROM albcli")), "PPP");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE linea = -999"), 0);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE seriealb = 'A' AND numalb > 0"), 3);
    // The typed line went with its invoice: no line of no document is left.
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE tipodoc = 'SV' AND coalesce(numalb, 0) = 0 AND "
                         "coalesce(numfac, 0) = 0"),
              0);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE coalesce(seriefac, '') <> '' OR numfac <> 0 OR "
                         "lineafra <> 0"),
              0);
    for (const char* t : {"faccli", "vencimientos", "histcobpag"})
        EXPECT_EQ(ctx.numero(QString("SELECT count(*) FROM %1").arg(t)), 0) << t;
    // The notes can be invoiced again.
    EXPECT_TRUE(g.facturar(aSel).lCommit);
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(marcafac, '' ORDER BY numalb) FROM albcli")), "FFF");
}
