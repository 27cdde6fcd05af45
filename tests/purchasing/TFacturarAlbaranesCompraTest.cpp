// Invoicing received notes of a supplier: one invoice in one transaction
// under the series lock, its lines the notes' own numbered in note order,
// the notes invoiced; the invoice saved again by its form makes its split,
// due dates and posting; deleting it puts the notes back in one
// transaction. Failures injected in the database change nothing.
#include "ComprasPrueba.h"

#include "purchasing/TCuentasCompras.h"
#include "purchasing/TGenFacpro.h"

namespace {

using FormFacpro = FormCompra<TMantFacpro>;

TDatosFraCompra datosFactura(const QString& cSerie, qint64 nNumero)
{
    TDatosFraCompra f;
    f.seriefac = cSerie;
    f.numfac = nNumero;
    f.nfacpr = QStringLiteral("FP-77");
    f.tipofpr = QStringLiteral("S");
    f.fpago = QStringLiteral("3");
    f.document = cSerie;
    f.freg = f.ffacpr = QDate(2026, 3, 10);
    f.nvenci = 1;
    f.dias1 = 30;
    f.codigop = QStringLiteral("P1");
    f.rsocialp = QStringLiteral("Proveedor Uno");
    return f;
}

// Fails every statement of that kind on the table, inside the transaction.
void inyectarFallo(const BaseDatosPrueba& bd, const char* cTabla, const char* cMomento)
{
    ASSERT_TRUE(bd.ejecutar(QString("SET search_path TO empresa_empresa;"
                                    "CREATE OR REPLACE FUNCTION fallo_inyectado() RETURNS trigger AS $$ BEGIN RAISE "
                                    "EXCEPTION 'fallo inyectado'; END $$ LANGUAGE plpgsql;"
                                    "CREATE TRIGGER fallo_%1 BEFORE %2 ON %1 FOR EACH ROW EXECUTE FUNCTION "
                                    "fallo_inyectado();")
                                .arg(cTabla, cMomento)));
}

void quitarFallo(const BaseDatosPrueba& bd, const char* cTabla)
{
    ASSERT_TRUE(bd.ejecutar(QString("DROP TRIGGER fallo_%1 ON empresa_empresa.%1").arg(cTabla)));
}

// The state of the notes and lines: what must not change when a run fails.
QString estado(const BaseDatosPrueba& bd)
{
    return bd.valor(
        "SELECT (SELECT string_agg(seriealb || numalb || marcafac, ' ' ORDER BY seriealb, numalb) FROM "
        "empresa_empresa.albpro) || ' | ' || (SELECT coalesce(string_agg(seriealb || numalb || '.' || linea || '>' || "
        "seriefac || numfac || '.' || lineafra, ' ' ORDER BY seriealb, numalb, linea, id), '') FROM empresa_empresa.lineasdoc) || ' | ' || "
        "(SELECT count(*) FROM empresa_empresa.facpro)");
}

} // namespace

TEST(FacturarAlbaranesCompra, DosAlbaranesUnaFacturaYSuBorrado)
{
    PREPARACOMPRAS(bd);
    ASSERT_TRUE(ESCRIBEALBPRO(bd, "B", 3, "P1", "0", {{"X1", "2", "10", "10"}, {"X3", "1", "4", "21"}}));
    ASSERT_TRUE(ESCRIBEALBPRO(bd, "A", 5, "P1", "0", {{"X2", "3", "2", "10"}}));
    ASSERT_TRUE(ESCRIBEALBPRO(bd, "A", 6, "P1", "0", {{"X2", "1", "1", "10"}}));
    FormFacpro f(bd.conninfo(), "facpro", "tipodoc,seriefac,numfac", true);
    ASSERT_TRUE(f.lOk);
    TGenFacpro g(f.p->oMySQL.get());
    g.codigo_proveedor = QStringLiteral("P1");
    EXPECT_EQ(g.albaranesPendientes().size(), 3);
    g.oFra = datosFactura("F", 57);
    g.numFraGenerar = 57;

    // A failure in the run (the notes cannot be marked): nothing changes, no "Fin".
    const QString cAntes = estado(bd);
    inyectarFallo(bd, "albpro", "UPDATE");
    EXPECT_FALSE(g.facturar({{"B", 3}, {"A", 5}}));
    EXPECT_EQ(estado(bd), cAntes);
    EXPECT_FALSE(ui.vio(MSG_FIN_GENERACION));
    quitarFallo(bd, "albpro");

    ui.olvidar();
    ASSERT_TRUE(g.facturar({{"B", 3}, {"A", 5}}));
    EXPECT_TRUE(ui.vio(MSG_FIN_GENERACION));
    EXPECT_EQ(S(g.lastSeriefac), "F");
    EXPECT_EQ(g.lastNumfac, 57);
    // The lines in note order: A/5 first, then B/3 by its lines; note A/6 untouched.
    EXPECT_EQ(S(estado(bd)), "A5F A6P B3F | A5.1>F57.1 A6.1>0.0 B3.1>F57.2 B3.2>F57.3 | 1");
    EXPECT_EQ(S(f.texto("SELECT nfacpr || ' ' || netofpro::float8 || ' ' || tfacpro::float8 || ' ' || "
                        "base1::float8 || '@' || iva1::float8 || ' ' || base2::float8 || '@' || iva2::float8 FROM facpro")),
              "FP-77 30 33.44 4@21 26@10");

    // Its form saves it again without a question: split, due dates and posting.
    ASSERT_TRUE(f.mant->completarFacturaGenerada(g.lastSeriefac, g.lastNumfac));
    EXPECT_FALSE(ui.vio(MSG_REVISE_VTOS));
    EXPECT_EQ(f.aConta, QStringList{"+F/57"});
    EXPECT_TRUE(f.aImpresos.isEmpty());
    EXPECT_EQ(S(f.texto("SELECT string_agg(cgasto1 || '=' || impg1::float8 || '@' || ivacgasto1::float8 || ' ' || "
                        "cgasto2 || '=' || impg2::float8 || '@' || ivacgasto2::float8, '') FROM facpro")),
              "600000000=4@21 600000000=26@10");
    EXPECT_EQ(f.valor("SELECT sum(ptsvto) FROM vencimientos WHERE tipodoc = 'EC' AND numfac = 57").toDecimal(),
              D("33.44"));
    EXPECT_EQ(S(f.texto("SELECT fvto::text FROM vencimientos WHERE numfac = 57")), "2026-04-09");

    // A line typed on the invoice besides the notes'.
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.lineasdoc (tipodoc, seriealb, numalb, linea, seriefac, numfac, "
                            "lineafra, codart, cantidad) VALUES ('EC', '', 0, 0, 'F', 57, 4, 'X3', 1)"));
    f.mant->OnSkip();
    // The delete with a failure injected: everything stays.
    const QString cFacturada = estado(bd);
    inyectarFallo(bd, "facpro", "DELETE");
    ui.responder(true);
    EXPECT_FALSE(f.mant->borrar());
    EXPECT_EQ(estado(bd), cFacturada);
    EXPECT_TRUE(f.aConta == QStringList{"+F/57"});
    quitarFallo(bd, "facpro");
    // And without: the notes pending with their lines, the typed line gone.
    ui.responder(true);
    ASSERT_TRUE(f.mant->borrar());
    EXPECT_EQ(S(estado(bd)), "A5P A6P B3P | A5.1>0.0 A6.1>0.0 B3.1>0.0 B3.2>0.0 | 0");
    EXPECT_EQ(f.valor("SELECT count(*) FROM vencimientos").toDecimal(), TDecimal(0));
    EXPECT_EQ(f.aConta, QStringList({"+F/57", "-F/57"}));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// Two notes of 10,03 at 21 % carry 2,11 of VAT each; their invoice has one
// base of 20,06 whose VAT is 4,21, so its total and its due are 24,27 (the
// notes' totals add up to 24,28).
TEST(FacturarAlbaranesCompra, FacturaAlCentimoDeSuBase)
{
    PREPARACOMPRAS(bd);
    ASSERT_TRUE(ESCRIBEALBPRO(bd, "A", 1, "P1", "0", {{"X1", "1", "10.03", "21"}}));
    ASSERT_TRUE(ESCRIBEALBPRO(bd, "A", 2, "P1", "0", {{"X1", "1", "10.03", "21"}}));
    FormFacpro f(bd.conninfo(), "facpro", "tipodoc,seriefac,numfac", true);
    ASSERT_TRUE(f.lOk);
    TGenFacpro g(f.p->oMySQL.get());
    g.codigo_proveedor = QStringLiteral("P1");
    g.oFra = datosFactura("F", 1);
    g.numFraGenerar = 1;
    ASSERT_TRUE(g.facturar({{"A", 1}, {"A", 2}})) << S(ui.textos().join('|'));
    EXPECT_EQ(S(f.texto("SELECT impbruto || ' ' || netofpro || ' ' || base1 || ' ' || tptsiva || ' ' || tfacpro "
                        "FROM facpro")),
              "20.060000 20.060000 20.060000 4.210000 24.270000");
    ASSERT_TRUE(f.mant->completarFacturaGenerada(g.lastSeriefac, g.lastNumfac));
    EXPECT_EQ(f.valor("SELECT sum(ptsvto) FROM vencimientos WHERE tipodoc = 'EC' AND numfac = 1").toDecimal(),
              D("24.27"));
}

TEST(FacturarAlbaranesCompra, SeleccionesQueNoSeFacturan)
{
    PREPARACOMPRAS(bd);
    ASSERT_TRUE(ESCRIBEALBPRO(bd, "1", 23, "P1", "0", {{"X1", "1", "5", "10"}}));
    ASSERT_TRUE(ESCRIBEALBPRO(bd, "12", 3, "P1", "0", {{"X1", "1", "7", "10"}}));
    ASSERT_TRUE(ESCRIBEALBPRO(bd, "12", 4, "P1", "5", {{"X1", "1", "7", "10"}}));
    FormFacpro f(bd.conninfo(), "facpro", "tipodoc,seriefac,numfac", true);
    ASSERT_TRUE(f.lOk);
    const QString cAntes = estado(bd);
    TGenFacpro g(f.p->oMySQL.get());
    g.codigo_proveedor = QStringLiteral("P1");
    g.oFra = datosFactura("F", 1);
    // Different discounts: nothing made.
    EXPECT_FALSE(g.facturar({{"12", 3}, {"12", 4}}));
    EXPECT_TRUE(ui.vio(MSG_DISTINTOS_DESCUENTOS));
    EXPECT_EQ(estado(bd), cAntes);
    // Nothing chosen.
    EXPECT_FALSE(g.facturar({}));
    EXPECT_TRUE(ui.vio(MSG_SIN_SELECCION_COMPRA));
    // Note 3 of series "12" never takes note 23 of series "1" with it.
    ASSERT_TRUE(g.facturar({{"12", 3}}));
    EXPECT_EQ(S(estado(bd)), "123P 123F 124P | 123.1>0.0 123.1>F1.1 124.1>0.0 | 1");
}

TEST(FacturarAlbaranesCompra, NumeroPedidoOElSiguiente)
{
    PREPARACOMPRAS(bd);
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(ESCRIBEALBPRO(bd, "A", n, "P1", "0", {{"X3", "1", "1", "21"}}));
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.facpro (tipodoc, seriefac, numfac) VALUES ('EC', 'F', 57), "
                            "('EC', 'F', 60)"));
    FormFacpro f(bd.conninfo(), "facpro", "tipodoc,seriefac,numfac", true);
    ASSERT_TRUE(f.lOk);
    const struct {
        int nAlbaran;
        qint64 nPedido, nObtenido;
    } aCasos[] = {{1, 58, 58}, {2, 57, 61}, {3, 0, 62}};
    for (const auto& c : aCasos) {
        TGenFacpro g(f.p->oMySQL.get());
        g.oFra = datosFactura("F", c.nPedido);
        g.numFraGenerar = c.nPedido;
        // The last one comes without the supplier's number nor a document:
        // they take the series and number, as a typed invoice does.
        if (c.nAlbaran == 3)
            g.oFra.nfacpr = g.oFra.document = QString();
        ASSERT_TRUE(g.facturar({{"A", c.nAlbaran}}));
        EXPECT_EQ(g.lastNumfac, c.nObtenido) << c.nPedido;
    }
    EXPECT_EQ(S(bd.valor("SELECT string_agg(numfac || ':' || trim(nfacpr) || ':' || trim(document), ' ' ORDER BY "
                         "numfac) FROM empresa_empresa.facpro WHERE numfac > 57 AND numfac <> 60")),
              "58:FP-77:F 61:FP-77:F 62:F/62:F");
}

TEST(FacturarAlbaranesCompra, LineaYaFacturadaConservaSuFactura)
{
    PREPARACOMPRAS(bd);
    ASSERT_TRUE(ESCRIBEALBPRO(bd, "A", 1, "P1", "0", {{"X1", "1", "5", "10"}, {"X3", "1", "2", "21"}}));
    ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.lineasdoc SET seriefac = 'Q', numfac = 9 WHERE linea = 2"));
    FormFacpro f(bd.conninfo(), "facpro", "tipodoc,seriefac,numfac", true);
    ASSERT_TRUE(f.lOk);
    TGenFacpro g(f.p->oMySQL.get());
    g.oFra = datosFactura("F", 1);
    ASSERT_TRUE(g.facturar({{"A", 1}}));
    EXPECT_EQ(S(estado(bd)), "A1F | A1.1>F1.1 A1.2>Q9.0 | 1");
}

// ------------------------------------------------------------ expense split

TEST(CuentasCompras, PropuestaYComprobaciones)
{
    TCuentasCompras o(9, QStringLiteral("600000000"));
    o.aBases[0] = D("100");
    o.aIvas[0] = D("21");
    o.loadImportes(QStringLiteral("G"));
    EXPECT_EQ(S(o.aFilas[0].cuenta), "629000000");
    EXPECT_EQ(o.aFilas[0].importe, D("100"));
    EXPECT_EQ(o.aFilas[0].iva, D("21"));
    EXPECT_TRUE(o.aFilas[1].vacia());
    QString m, t;
    EXPECT_TRUE(TCuentasCompras(o).aceptar(&m, &t)) << S(m);

    struct Caso {
        const char* cNombre;
        std::vector<TFilaGasto> aFilas;
        const char* cMensaje; // "" accepted
        const char* cTitulo;
    };
    const Caso aCasos[] = {
        {"60/40", {{"600000000", D("60"), D("21")}, {"629000000", D("40"), D("21")}}, "", ""},
        {"99 de 100", {{"600000000", D("99"), D("21")}}, "Importes no corresponden al neto de la factura\r\nTotal neto: 100 Diferencia: 1", "Por favor, rectifique"},
        {"cuenta sin importe", {{"600000000", D("100"), D("21")}, {"629000000", D("0"), D("21")}}, "Ha introducido cuentas sin importe o importes sin cuenta", "Por favor, rectifique"},
        {"importe sin cuenta", {{"600000000", D("100"), D("21")}, {"", D("0.01"), D("21")}}, "Ha introducido cuentas sin importe o importes sin cuenta", "Por favor, rectifique"},
        {"seis cifras", {{"600000", D("100"), D("21")}}, "Alguna cuenta contable no tiene la longitud correcta de 9", "Rectifique, por favor"},
        {"otro IVA", {{"600000000", D("100"), D("10")}}, "Tipos de Ivas de gasto, no suman el mismo importe que las líneas", "Rectifique por favor"},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        TCuentasCompras x(o);
        for (size_t i = 0; i < 6; ++i)
            x.aFilas[i] = i < c.aFilas.size() ? c.aFilas[i] : TFilaGasto();
        m.clear();
        t.clear();
        EXPECT_EQ(x.aceptar(&m, &t), *c.cMensaje == 0);
        EXPECT_EQ(S(m), std::string(c.cMensaje) == "" ? std::string() : std::string(c.cMensaje));
        EXPECT_EQ(S(t), std::string(c.cTitulo));
    }
    // Row 1 emptied with rows 2 and 3 filled: they move up, row 3 empties.
    TCuentasCompras x(o);
    x.aFilas = {};
    x.aFilas[1] = {QStringLiteral("600000000"), D("70"), D("21")};
    x.aFilas[2] = {QStringLiteral("629000000"), D("30"), D("21")};
    ASSERT_TRUE(x.aceptar(&m, &t)) << S(m);
    EXPECT_EQ(S(x.aFilas[0].cuenta), "600000000");
    EXPECT_EQ(S(x.aFilas[1].cuenta), "629000000");
    EXPECT_TRUE(x.aFilas[2].vacia());
    EXPECT_TRUE(x.aFilas[2].iva.isZero());
    // A "." fills with zeros to the ledger length.
    EXPECT_EQ(S(TCuentasCompras::expandeCuenta("629.1", 9)), "629000001");
    EXPECT_EQ(S(TCuentasCompras::expandeCuenta("4.", 9)), "400000000");
    EXPECT_EQ(S(TCuentasCompras::expandeCuenta("43000", 9)), "43000");
    // Any other operation type proposes the purchases account.
    o.loadImportes(QStringLiteral("S"));
    EXPECT_EQ(S(o.aFilas[0].cuenta), "600000000");
}
