// The purge of invoices and tickets against the real PostgreSQL: what the
// filters select, invoices made of delivery notes, declared documents kept,
// the postings' removal, a failure in the middle that rolls everything
// back, the single-ticket delete of the exchange, and the dialog.
#include "PruebaVentas.h"

#include "accounting/TConta.h"
#include "accounting/TContabilidad.h"
#include "documents/TVieneasi.h"
#include "db/TCatalogo.h"
#include "masterdata/PantallasPrueba.h"
#include "sales/TDelDocs.h"
#include "shell/forms/TTecladoPantalla.h"
#include "sales/TGenFaccli.h"
#include "sales/forms/TFormBorraDocs.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QToolButton>

namespace {

// A document of faccli with one line, one due date and one collection.
struct Doc {
    const char* serie;
    int numero;
    const char* fecha;
    const char* modulo; // "" invoice, "TPV" ticket
    const char* csv = "";
    const char* vende = "";
};

bool ESCRIBEDOCS(const ContextoVentas& c, const std::vector<Doc>& a)
{
    QStringList aSql;
    for (const Doc& d : a) {
        const QString k = QString("'SV', %1, %2").arg(COMILLAS(d.serie)).arg(d.numero);
        aSql << QString("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, modulo, csv, vende, tfaccl) "
                        "VALUES (%1, '%2', 'C1', '%3', '%4', '%5', 10)")
                    .arg(k, d.fecha, d.modulo, d.csv, d.vende)
             << QString("INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, lineafra, codart, cantidad, tlinea, "
                        "fechamov) VALUES (%1, 1, 1, 'A1', 1, 10, '%2')")
                    .arg(k, d.fecha)
             << QString("INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, ptsvto) VALUES (%1, 1, 10)").arg(k)
             << QString("INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra) VALUES (%1, 1, 10)").arg(k);
    }
    return c.ejecutar(aSql.join(';'));
}

// "series/number" of every document left, in order.
std::string QUEDAN(const ContextoVentas& c)
{
    return S(c.texto("SELECT string_agg(seriefac || '/' || numfac::int, ',' ORDER BY seriefac, numfac) FROM faccli"));
}

TLimitesDocs LIMITES(const char* s1, const char* s2, const QDate& d1 = {}, const QDate& d2 = {})
{
    TLimitesDocs l;
    l.cSerie1 = s1;
    l.cSerie2 = s2;
    l.dDesde = d1;
    l.dHasta = d2;
    return l;
}

const std::vector<Doc> FIXTURA = {
    {"A1", 1, "2019-03-01", ""},    {"A1", 2, "2019-11-30", ""},    {"A1", 3, "2020-01-02", ""},
    {"B1", 1, "2019-05-05", ""},     {"A1", 11, "2019-04-01", "TPV"}, {"A1", 12, "2019-04-02", "TPV"},
    {"A1", 13, "2021-04-02", "TPV"}, {"A1", 4, "2019-06-01", "", "ABC123"},
};

// The entry of an invoice as the accounting writes its key, in a year.
QString ASIENTOFRA(const char* cEjercicio, int nAsiento, const char* cSerie, int nNumero, const char* cFecha)
{
    return QString("INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, vieneasi) VALUES ('%1', '1', %2, '%3', '%4')")
        .arg(cEjercicio)
        .arg(nAsiento)
        .arg(cFecha, TVieneasi::fraVenta(cSerie, nNumero));
}

// The program's postings, instead of the tests' slot that posts nothing.
struct ContabilidadReal {
    explicit ContabilidadReal(ContextoVentas& c) : ctx(c)
    {
        ctx.p->bContaFraVenta = nullptr;
        INSTALARCONTABILIDAD();
    }
    ~ContabilidadReal() { TPublic::oContabilizadorPrograma.reset(); }
    ContextoVentas& ctx;
};

} // namespace

// What each run deletes from one fixture: series A1 in 2019, with and
// without tickets; a salesman; the whole range.
TEST(TDelDocs, SeleccionPorSeriesFechasYSwitches)
{
    const struct {
        const char* nombre;
        bool lFras, lTickets;
        TLimitesDocs l;
        const char* vende;
        const char* quedan;
        qint64 nBorradas;
    } aCasos[] = {
        {"facturas A1 2019", true, false, LIMITES("A1", "A1", QDate(2019, 1, 1), QDate(2019, 12, 31)), "",
         "A1/3,A1/4,A1/11,A1/12,A1/13,B1/1", 2},
        {"facturas y tickets A1 2019", true, true, LIMITES("A1", "A1", QDate(2019, 1, 1), QDate(2019, 12, 31)), "",
         "A1/3,A1/4,A1/13,B1/1", 4},
        {"solo tickets, sin fechas", false, true, LIMITES("", "zz"), "", "A1/1,A1/2,A1/3,A1/4,B1/1", 3},
        {"vendedor que no tiene ninguna", true, true, LIMITES("", "zz"), "02",
         "A1/1,A1/2,A1/3,A1/4,A1/11,A1/12,A1/13,B1/1", 0},
        {"todo", true, true, LIMITES("", "zz"), "", "A1/4", 7},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nombre);
        PREPARA_VENTAS(bd);
        ASSERT_TRUE(ESCRIBEDOCS(ctx, FIXTURA));
        TDelDocs d(ctx.con());
        d.lDelFrasVenta = k.lFras;
        d.lDelTickets = k.lTickets;
        ASSERT_TRUE(d.delRegTablasActivadas(k.l, k.vende)) << S(ctx.con()->textoErrores());
        EXPECT_EQ(d.nBorradas, k.nBorradas);
        EXPECT_EQ(QUEDAN(ctx), k.quedan);
        // Lines, due dates and collections went with their documents.
        const qint64 nDocs = ctx.numero("SELECT count(*) FROM faccli");
        for (const char* t : {"lineasdoc", "vencimientos", "histcobpag"})
            EXPECT_EQ(ctx.numero(QString("SELECT count(*) FROM %1").arg(t)), nDocs) << t;
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc l WHERE NOT EXISTS (SELECT 1 FROM faccli f WHERE "
                             "f.seriefac = l.seriefac AND f.numfac = l.numfac AND f.ffaccl = l.fechamov)"),
                  0);
    }
}

// The counts the dialog shows, and the condition with its values bound: a
// quote in a series is a series, not SQL.
TEST(TDelDocs, CuentasYCondicionEnlazada)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBEDOCS(ctx, FIXTURA));
    TDelDocs d(ctx.con());
    const TLimitesDocs l = LIMITES("A1", "A1", QDate(2019, 1, 1), QDate(2019, 12, 31));
    EXPECT_EQ(d.getRegFrasVentaBorrar(l), 3);
    EXPECT_EQ(d.getRegTicketsVentaBorrar(l), 2);
    EXPECT_EQ(d.getRegDeclarados(l, "", ""), 1);
    EXPECT_EQ(d.getNumRegistros("faccli"), 8);
    EXPECT_EQ(d.getNumRegistros("faccli", {"WHERE modulo = 'TPV'", {}}), 3);
    const TCondicionDocs c = d.getQueryFrasVenta(l, "01", "");
    EXPECT_EQ(S(c.cWhere), "WHERE tipodoc = 'SV' AND seriefac BETWEEN $1 AND $2 AND numfac BETWEEN $3 AND $4 AND "
                           "ffaccl BETWEEN $5 AND $6 AND vende = $7 AND coalesce(modulo, '') = $8");
    EXPECT_EQ(d.getRegFrasVentaBorrar(LIMITES("A1' OR '1'='1", "A1' OR '1'='1")), 0);
    TDelDocs e(ctx.con());
    e.lDelFrasVenta = e.lDelTickets = true;
    EXPECT_TRUE(e.delRegTablasActivadas(LIMITES("'; DELETE FROM faccli; --", "'; DELETE FROM faccli; --")));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli"), 8);
}

// An invoice made of delivery notes: the notes keep their lines, with the
// invoice keys emptied and no comment lines, and stay marked invoiced.
TEST(TDelDocs, FacturaDeAlbaranesDevuelveLasLineas)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBENOTA(ctx, {"A", 1, "C1", QDate(2026, 3, 1)}));
    ASSERT_TRUE(ESCRIBENOTA(ctx, {"A", 2, "C1", QDate(2026, 3, 2)}));
    TGenFaccli g(ctx.con());
    g.o.dDesde = QDate(2026, 3, 1);
    g.o.dHasta = QDate(2026, 3, 31);
    g.o.cSerieDestino = "F";
    const TResultadoGenFra r = g.facturar({{"A", 1}, {"A", 2}});
    ASSERT_TRUE(r.lCommit);
    TDelDocs d(ctx.con());
    EXPECT_TRUE(d.isFacturado("F", 1));
    ASSERT_TRUE(ESCRIBEDOCS(ctx, {{"F", 2, "2026-03-05", ""}}));
    EXPECT_FALSE(d.isFacturado("F", 2));
    d.lDelFrasVenta = true;
    ASSERT_TRUE(d.delRegTablasActivadas(LIMITES("F", "F")));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli"), 0);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM vencimientos"), 0);
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(seriealb || numalb::int || ':' || seriefac || numfac::int || ':' || "
                          "lineafra::int, ',' ORDER BY numalb) FROM lineasdoc")),
              "A1:0:0,A2:0:0");
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(marcafac, '' ORDER BY numalb) FROM albcli")), "FF");
}

// Declared invoices stay and are listed; the others of the run go.
TEST(TDelDocs, DeclaradasSeConservan)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBEDOCS(ctx, FIXTURA));
    TDelDocs d(ctx.con());
    d.lDelFrasVenta = true;
    ASSERT_TRUE(d.delRegTablasActivadas(LIMITES("A1", "A1")));
    ASSERT_EQ(d.aDeclaradas.size(), 1);
    EXPECT_EQ(S(d.aDeclaradas[0].first), "A1");
    EXPECT_EQ(d.aDeclaradas[0].second, 4);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE seriefac = 'A1' AND numfac = 4"), 1);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE coalesce(modulo, '') = ''"), 2); // A1/4, B1/1
}

// Journal entries are removed for the documents that have them, inside
// the purge's transaction; a posting's removal that fails, or a statement
// that fails in a later batch, leaves every document and entry in place.
TEST(TDelDocs, AsientosYFalloAMitadDeshaceTodo)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBEDOCS(ctx, FIXTURA));
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO asiento (ejercicio, tipoasi, nasi, vieneasi) VALUES "
                             "('19', '1', 1, 'FCA1000002'), ('19', '1', 2, 'FCA1000002V1'), "
                             "('19', '1', 3, 'FCB1000001')"));
    QStringList aLlamadas;
    ctx.p->bContaFraVenta = [&](const QString& s, int n, bool lBorrar) {
        aLlamadas << s + "/" + QString::number(n) + (lBorrar ? "B" : "");
        return ctx.ejecutar(QString("DELETE FROM asiento WHERE vieneasi LIKE 'FC%1%2%'")
                                .arg(s.leftJustified(2, ' '))
                                .arg(n, 6, 10, QChar('0')));
    };
    {
        TDelDocs d(ctx.con());
        d.lDelFrasVenta = true;
        ASSERT_TRUE(d.delRegTablasActivadas(LIMITES("A1", "A1", QDate(2019, 1, 1), QDate(2019, 12, 31))));
        EXPECT_EQ(S(aLlamadas.join(',')), "A1/2B");
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM asiento"), 1);
    }

    // A failing statement in the second batch: nothing of the first stays.
    ASSERT_TRUE(ctx.ejecutar("CREATE FUNCTION falla() RETURNS trigger AS $$ BEGIN IF OLD.numfac = 12 AND "
                             "OLD.modulo = 'TPV' THEN RAISE EXCEPTION 'fallo provocado'; END IF; RETURN OLD; END $$ "
                             "LANGUAGE plpgsql; CREATE TRIGGER t_falla BEFORE DELETE ON faccli FOR EACH ROW "
                             "EXECUTE FUNCTION falla()"));
    const qint64 nAntes = ctx.numero("SELECT count(*) FROM faccli");
    {
        TDelDocs d(ctx.con());
        d.nLote = 1;
        d.lDelFrasVenta = d.lDelTickets = true;
        TSinAlertas s(*ctx.con());
        EXPECT_FALSE(d.delRegTablasActivadas(LIMITES("", "zz")));
        EXPECT_TRUE(ctx.con()->textoErrores().contains("fallo provocado"));
        EXPECT_FALSE(ctx.con()->enTransaccion());
    }
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli"), nAntes);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc"), nAntes);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM asiento"), 1);
    ASSERT_TRUE(ctx.ejecutar("DROP TRIGGER t_falla ON faccli"));

    // A posting's removal that reports an error rolls the purge back too.
    ctx.p->bContaFraVenta = [&](const QString&, int, bool) {
        ctx.con()->AddError(0, "asiento bloqueado");
        return false;
    };
    TDelDocs d(ctx.con());
    d.lDelFrasVenta = true;
    EXPECT_FALSE(d.delRegTablasActivadas(LIMITES("B1", "B1")));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli"), nAntes);
    EXPECT_EQ(d.nBorradas, 0);
}

// The exchange's delete of one ticket: exactly that one, whatever else
// shares its series or number; a declared ticket is kept and refused.
TEST(TDelDocs, BorradoDeUnTicket)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBEDOCS(ctx, FIXTURA));
    ASSERT_TRUE(ESCRIBEDOCS(ctx, {{"T", 9, "2026-01-01", "TPV", "XYZ"}}));
    TDelDocs d(ctx.con());
    EXPECT_TRUE(d.delTicket("A1", 12));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE modulo = 'TPV'"), 3);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE seriefac = 'A1' AND numfac = 12"), 0);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc"), 8);
    // An invoice of that series and number is not a ticket: it stays.
    EXPECT_TRUE(d.delTicket("A1", 1));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE seriefac = 'A1' AND numfac = 1"), 1);
    // Inside the receiver's transaction: nothing is committed by it.
    ctx.con()->BeginTrans();
    EXPECT_TRUE(d.delTicket("A1", 11));
    EXPECT_TRUE(ctx.con()->enTransaccion());
    ctx.con()->RollBack();
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE modulo = 'TPV'"), 3);
    EXPECT_FALSE(d.delTicket("T", 9));
    EXPECT_EQ(d.aDeclaradas.size(), 1);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE seriefac = 'T'"), 1);
}

// The exchange's delete of the received tickets: the listed (series,
// number) pairs, in batches, never a document whose series and number read
// the same when joined; a declared ticket and an invoice of a listed pair
// stay; inside the receiver's transaction nothing is committed.
TEST(TDelDocs, BorradoDeTicketsPorPares)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBEDOCS(ctx, FIXTURA));
    ASSERT_TRUE(ESCRIBEDOCS(ctx, {{"T", 9, "2026-01-01", "TPV", "XYZ"},
                                  {"1", 23, "2026-01-01", "TPV"},
                                  {"12", 3, "2026-01-01", "TPV"}}));
    const qint64 nLineas = ctx.numero("SELECT count(*) FROM lineasdoc");
    const QList<QPair<QString, qint64>> aPares = {{"A1", 11}, {"A1", 12}, {"1", 23}, {"T", 9}, {"A1", 1}, {"Z", 99}};
    TDelDocs d(ctx.con());
    d.nLote = 2;
    ctx.con()->BeginTrans();
    ASSERT_TRUE(d.delTickets(aPares)) << S(ctx.con()->textoErrores());
    EXPECT_TRUE(ctx.con()->enTransaccion());
    ctx.con()->RollBack();
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc"), nLineas);

    ASSERT_TRUE(d.delTickets(aPares)) << S(ctx.con()->textoErrores());
    EXPECT_EQ(d.nBorradas, 3);
    EXPECT_EQ(d.aDeclaradas, (QList<QPair<QString, qint64>>{{"T", 9}}));
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(trim(seriefac) || '/' || numfac::int, ',' ORDER BY seriefac, numfac) "
                          "FROM faccli WHERE modulo = 'TPV'")),
              "12/3,A1/13,T/9");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE seriefac = 'A1' AND numfac = 1"), 1);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc"), nLineas - 3);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE (seriefac, numfac) IN (('A1', 11), ('A1', 12), ('1', 23))"),
              0);
}

// The dialog: counts, the question that states them, nothing on "No", the
// purge with its bars on "Sí", the message after the COMMIT.
TEST(TFormBorraDocs, PantallaPreguntaYBorra)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBEDOCS(ctx, FIXTURA));
    TFormBorraDocs f(ctx.con());
    EXPECT_EQ(S(f.windowTitle()), "Depuración");
    EXPECT_EQ(f.oFecha1->fecha(), QDate(2026, 3, 10));
    EXPECT_EQ(S(f.oSerie2->text()), "zz");
    f.oFecha1->setFecha(QDate(2019, 1, 1));
    f.oFecha2->setFecha(QDate(2019, 12, 31));
    f.oSerie1->setText("A1");
    f.oSerie2->setText("A1");
    f.recontar();
    EXPECT_EQ(S(f.oTotalFras->text()), "Total facturas: 5");
    EXPECT_EQ(S(f.oSelFras->text()), "Seleccionadas: 3");
    EXPECT_EQ(S(f.oSelTickets->text()), "Seleccionados: 2");
    // Nothing chosen.
    ui.olvidar();
    EXPECT_FALSE(f.borrar());
    EXPECT_TRUE(ui.vio(MSG_BORRADOCS_NADA));
    f.oSwitchFras->setChecked(true);
    EXPECT_EQ(S(f.oSwitchFras->text()), "Borrar");
    CAPTURAR(f, "TFormBorraDocs");
    // "No": nothing deleted.
    ui.olvidar();
    ui.responder(false);
    EXPECT_FALSE(f.borrar());
    EXPECT_TRUE(ui.vio("Se van a borrar 2 facturas de venta y 0 tickets"));
    EXPECT_TRUE(ui.vio("Se conservan 1 documentos declarados"));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli"), 8);
    // "Sí".
    ui.olvidar();
    ui.responder(true);
    EXPECT_TRUE(f.borrar());
    EXPECT_TRUE(ui.vio("Borrados 2 documentos"));
    EXPECT_TRUE(ui.vio("A1 / 4"));
    EXPECT_EQ(f.oMeterFras->value(), f.oMeterFras->maximum());
    EXPECT_EQ(f.oMeterFras->maximum(), 2);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli"), 6);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// An invoice whose entry lies in a closed fiscal year: the accounting
// refuses to remove it, so nothing of the purge stays (not the other
// invoices, not the entry of the open year) and the dialog says why, once.
// With the year open again the same purge goes through, entries and all.
TEST(TDelDocs, AsientoEnEjercicioCerradoDeshaceLaDepuracion)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBEDOCS(ctx, FIXTURA));
    ContabilidadReal oConta(ctx);
    ASSERT_TRUE(ctx.ejecutar(ASIENTOFRA("19", 1, "A1", 2, "2019-11-30") + ";" +
                             ASIENTOFRA("20", 1, "A1", 3, "2020-01-02") +
                             ";INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, vieneasi) VALUES "
                             "('19', '3', 2, '2019-12-31', 'CIERRE')"));
    const std::string cAntes = QUEDAN(ctx);
    const QString cCerrado = TConta::MSG_EJERCICIO_CERRADO.arg("19");
    {
        TDelDocs d(ctx.con());
        d.lDelFrasVenta = true;
        EXPECT_FALSE(d.delRegTablasActivadas(LIMITES("A1", "A1")));
        EXPECT_EQ(S(d.cRechazo), S(cCerrado));
        EXPECT_FALSE(ctx.con()->enTransaccion());
        EXPECT_EQ(QUEDAN(ctx), cAntes);
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM asiento"), 3);
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc"), 8);
    }
    // From the dialog: one box with the reason, nothing deleted.
    {
        TFormBorraDocs f(ctx.con());
        f.oSerie1->setText("A1");
        f.oSerie2->setText("A1");
        f.oFecha1->setFecha(QDate(2019, 1, 1));
        f.oFecha2->setFecha(QDate(2020, 12, 31));
        f.oSwitchFras->setChecked(true);
        ui.olvidar();
        ui.responder(true);
        EXPECT_FALSE(f.borrar());
        int nCajas = 0;
        for (const QString& c : ui.textos())
            nCajas += c.contains(cCerrado) ? 1 : 0;
        EXPECT_EQ(nCajas, 1) << S(ui.textos().join('|'));
        EXPECT_TRUE(ui.vio(MSG_BORRADOCS_FALLO));
        EXPECT_FALSE(ui.vio("Borrados"));
        EXPECT_EQ(QUEDAN(ctx), cAntes);
    }
    // The year opened again.
    ASSERT_TRUE(ctx.ejecutar("DELETE FROM asiento WHERE tipoasi = '3'"));
    TDelDocs d(ctx.con());
    d.lDelFrasVenta = true;
    ASSERT_TRUE(d.delRegTablasActivadas(LIMITES("A1", "A1"))) << S(ctx.con()->textoErrores());
    EXPECT_TRUE(d.cRechazo.isEmpty());
    EXPECT_EQ(QUEDAN(ctx), "A1/4,A1/11,A1/12,A1/13,B1/1");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM asiento"), 0);
}

// A purge given its own connection removes the entries on it, in its
// transaction: when the purge rolls back, the entries are still there.
TEST(TDelDocs, AsientosEnLaConexionDeLaDepuracion)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBEDOCS(ctx, FIXTURA));
    ContabilidadReal oConta(ctx);
    ASSERT_TRUE(ctx.ejecutar(ASIENTOFRA("19", 1, "A1", 1, "2019-03-01") +
                             ";CREATE FUNCTION falla() RETURNS trigger AS $$ BEGIN IF OLD.numfac = 12 AND "
                             "OLD.modulo = 'TPV' THEN RAISE EXCEPTION 'fallo provocado'; END IF; RETURN OLD; END $$ "
                             "LANGUAGE plpgsql; CREATE TRIGGER t_falla BEFORE DELETE ON faccli FOR EACH ROW "
                             "EXECUTE FUNCTION falla()"));
    TPGconnection oOtra(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
    ASSERT_TRUE(oOtra.Connect());
    TSinAlertas s(oOtra);
    {
        TDelDocs d(&oOtra);
        d.nLote = 1;
        d.lDelFrasVenta = d.lDelTickets = true;
        EXPECT_FALSE(d.delRegTablasActivadas(LIMITES("A1", "A1")));
        EXPECT_TRUE(oOtra.textoErrores().contains("fallo provocado"));
    }
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli"), 8);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM asiento"), 1);
    // Without the failure: deleted on that connection, entries included.
    ASSERT_TRUE(ctx.ejecutar("DROP TRIGGER t_falla ON faccli"));
    TDelDocs d(&oOtra);
    d.lDelFrasVenta = true;
    ASSERT_TRUE(d.delRegTablasActivadas(LIMITES("A1", "A1", QDate(2019, 1, 1), QDate(2019, 12, 31))))
        << S(oOtra.textoErrores());
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM asiento"), 0);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE seriefac = 'A1' AND numfac = 1"), 0);
}

// Deleting one document keeps a declared one, and leaves the caller's
// transaction to commit its own work.
TEST(TDelDocs, UnDocumentoDeclaradoSeConserva)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBEDOCS(ctx, FIXTURA));
    TDelDocs d(ctx.con());
    ctx.con()->BeginTrans();
    ASSERT_TRUE(ctx.ejecutar("UPDATE faccli SET vende = '07' WHERE seriefac = 'B1'"));
    EXPECT_FALSE(d.delFraVenta("A1", 4));
    ASSERT_EQ(d.aDeclaradas.size(), 1);
    EXPECT_EQ(d.aDeclaradas[0].second, 4);
    EXPECT_TRUE(d.delFraVenta("A1", 1));
    EXPECT_TRUE(ctx.con()->EndTrans()) << S(ctx.con()->textoErrores());
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE seriefac = 'A1' AND numfac = 4"), 1);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE seriefac = 'A1' AND numfac = 4"), 1);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE seriefac = 'A1' AND numfac = 1"), 0);
    EXPECT_EQ(S(ctx.texto("SELECT vende FROM faccli WHERE seriefac = 'B1'")), "07");
    // Alone, too.
    EXPECT_FALSE(d.delFraVenta("A1", 4));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE seriefac = 'A1' AND numfac = 4"), 1);
}

// The on-screen keyboard button of the dialog (shown in technician mode,
// the only way in): it switches the keyboard on and off.
TEST(TFormBorraDocs, BotonDelTeclado)
{
    PREPARA_VENTAS(bd);
    ctx.p->lTecnico = true;
    TFormBorraDocs f(ctx.con());
    ACTIVAR(&f);
    ASSERT_NE(f.oBtnTeclado, nullptr);
    EXPECT_TRUE(f.oBtnTeclado->isVisibleTo(&f));
    EXPECT_EQ(f.oBtnTeclado->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(f.oBtnTeclado->geometry().intersects(f.oBtnBorrar->geometry()));
    f.oBtnTeclado->click();
    EXPECT_TRUE(ISTECLADOVISIBLE());
    f.oBtnTeclado->click();
    EXPECT_FALSE(ISTECLADOVISIBLE());
    ENDTECLADO();
}
