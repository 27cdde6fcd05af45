// Invoices from delivery notes against the real PostgreSQL: grouping,
// linking and copying lines, VAT merging, numbering with gaps, due dates,
// the selection as pairs, and a run that fails or meets a till.
#include "PruebaVentas.h"

#include "db/TNumerador.h"
#include "sales/TGenFaccli.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <thread>

namespace {

// A run over every pending note of March 2026.
TResultadoGenFra FACTURA(ContextoVentas& ctx, const std::function<void(TOpcionesGenFra&)>& bOpciones = {})
{
    TGenFaccli g(ctx.con());
    g.o.dDesde = QDate(2026, 3, 1);
    g.o.dHasta = QDate(2026, 3, 31);
    g.o.dFactura = QDate(2026, 3, 31);
    g.o.cSerieDestino = "F";
    if (bOpciones)
        bOpciones(g.o);
    QList<TClaveAlb> aSel;
    for (const TAlbaranPendiente& a : g.setFilter())
        aSel << TClaveAlb{a.seriealb, a.numalb};
    return g.facturar(aSel);
}

QString NUMEROS(const TResultadoGenFra& r)
{
    QStringList a;
    for (const auto& f : r.aFras)
        a << f.serie + "/" + QString::number(f.numero);
    return a.join(',');
}

} // namespace

// Three notes of one customer with equal conditions make one invoice whose
// lines run comment, note 1, comment, note 2, comment, note 3; the notes
// are invoiced, their lines and stock parts carry the invoice.
TEST(TGenFaccli, TresAlbaranesUnaFacturaEnlazada)
{
    PREPARA_VENTAS(bd);
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(ESCRIBENOTA(
            ctx, {"A", n, "C1", QDate(2026, 3, n), "", "0", "3", {{"A1", "2", "10", "21"}, {"A2", "1", "5", "21"}}}));
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, tipodoc, "
                             "seriealb, numalb, "
                             "codart, cantidad) VALUES ('E', 'FAB', 1, 1, 'SV', 'A', 2, 'A1', 2)"));
    const TResultadoGenFra r = FACTURA(ctx);
    ASSERT_TRUE(r.lCommit) << S(ui.textos().join('|'));
    EXPECT_EQ(S(NUMEROS(r)), "F/1");
    EXPECT_EQ(r.aFras[0].total, D("90.75"));
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(CASE WHEN linea = -999 THEN 'C' ELSE trim(codart) "
                          "END, ',' ORDER BY "
                          "lineafra) FROM lineasdoc WHERE seriefac = 'F' AND numfac = 1")),
        "C,A1,A2,C,A1,A2,C,A1,A2");
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(lineafra::int::text, ',' ORDER BY "
                          "lineafra) FROM lineasdoc WHERE "
                          "seriefac = 'F' AND numfac = 1")),
        "1,2,3,4,5,6,7,8,9");
    EXPECT_EQ(S(ctx.texto("SELECT concepto FROM lineasdoc WHERE linea = -999 AND "
                          "lineafra = 4")),
        "Albarán Nº:A/2     Fecha: 02/03/2026");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE linea = -999 AND "
                         "(seriealb <> '' OR numalb <> 0)"),
        0);
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(marcafac, '' ORDER BY numalb) FROM albcli")), "FFF");
    EXPECT_EQ(S(ctx.texto("SELECT seriefac || numfac FROM linmovstock")), "F1");
    // The header: copied from the first note, summed, bases merged.
    EXPECT_EQ(S(ctx.texto("SELECT tipofcl || '|' || codigoc || '|' || netofcli "
                          "|| '|' || tptsiva || '|' || base1 || "
                          "'|' || iva1 || '|' || base2 || '|' || document || '|' "
                          "|| nvenci FROM faccli")),
        "S|C1|75.000000|15.750000|75.000000|21.0|0.000000|26|2");
    // C1 pays in two due dates.
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM vencimientos WHERE seriefac = 'F' "
                         "AND numfac = 1"),
        2);
    EXPECT_EQ(ctx.valor("SELECT sum(ptsvto) FROM vencimientos").toDecimal(), D("90.75"));
    // Invoiced notes are no longer offered.
    TGenFaccli g(ctx.con());
    g.o.dDesde = QDate(2026, 3, 1);
    ui.olvidar();
    EXPECT_TRUE(g.setFilter().isEmpty());
    EXPECT_TRUE(ui.vio(MSG_SIN_ALBARANES_PENDIENTES));
}

// The grouping options over one fixture of six notes.
TEST(TGenFaccli, EscenariosDeAgrupacion)
{
    struct Caso {
        const char* nombre;
        std::function<void(TOpcionesGenFra&)> opciones;
        const char* facturas; // series/number of each invoice
        const char* clientes; // customer and salesman of each invoice
    };
    const std::vector<Caso> aCasos = {
        {"agrupando, con vendedor", {}, "F/1,F/2,F/3,F/4", "C1:01,C1:02,C1:01,C2:01"},
        {"agrupando, sin vendedor", [](TOpcionesGenFra& o) { o.lAgruparVende = false; }, "F/1,F/2,F/3", "C1:,C1:,C2:"},
        {"sin agrupar", [](TOpcionesGenFra& o) { o.lAgrupar = false; }, "F/1,F/2,F/3,F/4,F/5,F/6",
            "C1:01,C1:01,C1:02,C1:01,C1:01,C2:01"},
        {"serie del albarán", [](TOpcionesGenFra& o) { o.cSerieDestino = ""; }, "A1/1,A1/2,B1/1,B1/2",
            "C1:01,C1:02,C1:01,C2:01"},
    };
    for (const Caso& c : aCasos) {
        PREPARA_VENTAS(bd);
        // C1: two notes alike, one of another salesman, one with another
        // general discount; C2: one note. Series A1 and B1.
        ASSERT_TRUE(ESCRIBENOTA(ctx, {"A1", 1, "C1", QDate(2026, 3, 1), "01"}));
        ASSERT_TRUE(ESCRIBENOTA(ctx, {"A1", 2, "C1", QDate(2026, 3, 2), "01"}));
        ASSERT_TRUE(ESCRIBENOTA(ctx, {"A1", 3, "C1", QDate(2026, 3, 3), "02"}));
        ASSERT_TRUE(ESCRIBENOTA(ctx, {"B1", 1, "C1", QDate(2026, 3, 4), "01", "5"}));
        ASSERT_TRUE(ESCRIBENOTA(ctx, {"B1", 2, "C1", QDate(2026, 3, 5), "01", "5"}));
        ASSERT_TRUE(ESCRIBENOTA(ctx, {"B1", 3, "C2", QDate(2026, 3, 6), "01"}));
        const TResultadoGenFra r = FACTURA(ctx, c.opciones);
        ASSERT_TRUE(r.lCommit) << c.nombre << S(ui.textos().join('|'));
        EXPECT_EQ(S(NUMEROS(r)), c.facturas) << c.nombre;
        EXPECT_EQ(S(ctx.texto("SELECT string_agg(trim(codigoc) || ':' || "
                              "trim(vende), ',' ORDER BY seriefac, numfac) "
                              "FROM faccli")),
            c.clientes)
            << c.nombre;
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM albcli WHERE marcafac = 'F'"), 6) << c.nombre;
        // Every note line went into exactly one invoice, totals kept.
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE linea > 0 AND numfac = 0"), 0) << c.nombre;
        EXPECT_EQ(ctx.valor("SELECT sum(tfaccl) FROM faccli").toDecimal(),
            ctx.valor("SELECT sum(tfaccl) FROM albcli").toDecimal())
            << c.nombre;
    }
}

// VAT rates of several notes merge into one base each; a group of seven
// rates makes no invoice and stays pending while the others are invoiced.
TEST(TGenFaccli, BasesFusionadasYSieteTipos)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBENOTA(
        ctx, {"A", 1, "C1", QDate(2026, 3, 1), "", "0", "3", {{"A1", "1", "100", "21"}, {"A2", "1", "50", "10"}}}));
    ASSERT_TRUE(ESCRIBENOTA(
        ctx, {"A", 2, "C1", QDate(2026, 3, 2), "", "0", "3", {{"A1", "1", "20", "4"}, {"A2", "1", "10", "10"}}}));
    ASSERT_TRUE(ESCRIBENOTA(ctx,
        {"A", 3, "C2", QDate(2026, 3, 3), "", "0", "2",
            {{"A1", "1", "1", "21"}, {"A1", "1", "1", "10"}, {"A1", "1", "1", "4"}, {"A1", "1", "1", "5"}}}));
    ASSERT_TRUE(ESCRIBENOTA(ctx,
        {"A", 4, "C2", QDate(2026, 3, 4), "", "0", "2",
            {{"A1", "1", "1", "2"}, {"A1", "1", "1", "7"}, {"A1", "1", "1", "12"}}}));
    const TResultadoGenFra r = FACTURA(ctx, [](TOpcionesGenFra& o) { o.lAgruparVende = false; });
    ASSERT_TRUE(r.lCommit) << S(ui.textos().join('|'));
    EXPECT_EQ(S(NUMEROS(r)), "F/1");
    EXPECT_EQ(r.nGruposSaltados, 1);
    EXPECT_TRUE(ui.vio(MSG_MAS_IVAS_FRA + "6 tipos de IVA")) << S(ui.textos().join('|'));
    EXPECT_EQ(S(ctx.texto("SELECT base1 || '/' || iva1 || ' ' || base2 || '/' || "
                          "iva2 || ' ' || base3 || '/' || iva3 "
                          "|| ' ' || base4 FROM faccli")),
        "100.000000/21.0 60.000000/10.0 20.000000/4.0 0.000000");
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(marcafac, '' ORDER BY numalb) FROM albcli")), "FFPP");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE numalb IN (3, 4) "
                         "AND numfac <> 0"),
        0);
}

// Copy mode: the notes stay pending with their lines untouched; the
// invoice holds copies numbered 1..n across the notes, with no comments.
TEST(TGenFaccli, ModoCopia)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBENOTA(
        ctx, {"A", 1, "C1", QDate(2026, 3, 1), "", "0", "3", {{"A1", "1", "10", "21"}, {"A2", "2", "5", "21"}}}));
    ASSERT_TRUE(ESCRIBENOTA(ctx, {"A", 2, "C1", QDate(2026, 3, 2), "", "0", "3", {{"A3", "3", "1", "21"}}}));
    const TResultadoGenFra r = FACTURA(ctx, [](TOpcionesGenFra& o) { o.lMarcarFacturado = false; });
    ASSERT_TRUE(r.lCommit) << S(ui.textos().join('|'));
    EXPECT_EQ(S(NUMEROS(r)), "F/1");
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(marcafac, '' ORDER BY numalb) FROM albcli")), "PP");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE numalb > 0 AND numfac <> 0"), 0);
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(trim(codart) || ':' || "
                          "lineafra::int || ':' || fechamov, ',' ORDER BY "
                          "lineafra) FROM lineasdoc WHERE seriefac = 'F' AND "
                          "numfac = 1 AND seriealb = '' AND numalb "
                          "= 0 AND linea = 0")),
        "A1:1:2026-03-01,A2:2:2026-03-01,A3:3:2026-03-02");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE linea = -999"), 0);
    // They can be invoiced again.
    EXPECT_EQ(S(NUMEROS(FACTURA(ctx))), "F/2");
}

// An invoice's copies of note lines keep the order's keys; only the lines of
// the notes count as served (the same rule as the triggers').
TEST(TGenFaccli, LasCopiasNoSirvenElPedidoOtraVez)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO lineasdoc (tipodoc, seriepre, numpre, lineapre, seriealb, numalb, seriefac, "
                        "numfac, linea, cantidad) VALUES ('SV', 'P', 7, 1, 'A', 5, '', 0, 1, 2), "
                        "('SV', 'P', 7, 1, '', 0, 'F', 1, 0, 2), ('EC', 'P', 7, 1, 'A', 5, '', 0, 1, 3), "
                        "('EC', 'P', 7, 1, '', 0, 'F', 1, 0, 3)"));
    EXPECT_EQ(S(ctx.texto("SELECT servidoalb::int FROM vservidoalbcli WHERE numpre = 7")), "2");
    EXPECT_EQ(S(ctx.texto("SELECT servidoalb::int FROM vservidoalbpro WHERE numpre = 7")), "3");
}

// A posting refused without a database error (a closed year, say) does not
// undo the run: the invoices stay and the reason is shown after the COMMIT.
TEST(TGenFaccli, AsientoRechazadoSeDiceTrasElCommit)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBENOTA(ctx, {"A", 1, "C1", QDate(2026, 3, 1)}));
    ctx.p->bContaFraVenta = [&](const QString&, int, bool) {
        oP->oMySQL->AddMsg("Ejercicio cerrado");
        return false;
    };
    const TResultadoGenFra r = FACTURA(ctx);
    ASSERT_TRUE(r.lCommit);
    EXPECT_EQ(S(NUMEROS(r)), "F/1");
    EXPECT_TRUE(ui.vio("Ejercicio cerrado"));
}

// A group whose total is zero: the invoice without due dates, and why.
TEST(TGenFaccli, TotalCeroSinVencimientos)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBENOTA(ctx, {"A", 1, "C1", QDate(2026, 3, 1), "", "0", "3", {{"A1", "1", "0", "21"}}}));
    const TResultadoGenFra r = FACTURA(ctx);
    ASSERT_TRUE(r.lCommit);
    EXPECT_EQ(S(NUMEROS(r)), "F/1");
    EXPECT_TRUE(ui.vio(MSG_VTOS_CERO));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM vencimientos"), 0);
}

// Numbering: a series 1..9 with 4 deleted. From 1 the run fills 4 and goes
// on at 10; typed 15 is asked about and gives 15, 16; the gap list and the
// series field's proposal.
TEST(TGenFaccli, NumeracionConHuecos)
{
    struct Caso {
        qint64 nDesde;
        bool lPregunta;
        const char* facturas;
    };
    for (const Caso& c : std::vector<Caso>{{1, false, "F/4,F/10,F/11"}, {15, true, "F/15,F/16,F/17"},
             {10, false, "F/10,F/11,F/12"}, {5, false, "F/10,F/11,F/12"}}) {
        PREPARA_VENTAS(bd);
        ASSERT_TRUE(ESCRIBEFACTURAS(ctx, "F", {1, 2, 3, 5, 6, 7, 8, 9}));
        for (int n = 1; n <= 3; ++n)
            ASSERT_TRUE(ESCRIBENOTA(ctx, {"A", n, "C1", QDate(2026, 3, n)}));
        if (c.lPregunta)
            ui.responder(true);
        const TResultadoGenFra r = FACTURA(ctx, [&](TOpcionesGenFra& o) {
            o.lAgrupar = false;
            o.nNumFra = c.nDesde;
        });
        ASSERT_TRUE(r.lCommit);
        EXPECT_EQ(S(NUMEROS(r)), c.facturas) << c.nDesde;
        EXPECT_EQ(ui.vio(MSG_NUMERO_MAYOR), c.lPregunta) << c.nDesde;
    }
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBEFACTURAS(ctx, "F", {1, 2, 3, 5, 6, 7, 8, 9}));
    TGenFaccli g(ctx.con());
    EXPECT_EQ(g.huecos("F"), QList<qint64>{4});
    EXPECT_TRUE(g.huecos("Z").isEmpty());
    EXPECT_EQ(g.SigNumFraVenta("F"), 10);
    EXPECT_EQ(g.SigNumFraVenta("Z"), 1);
    ui.responder(true);
    EXPECT_EQ(g.sigNumFraConHueco("F", 1, true), 4);
    EXPECT_TRUE(ui.vio(MSG_RELLENAR_HUECO));
    ui.responder(false);
    EXPECT_EQ(g.sigNumFraConHueco("F", 1, true), 10);
    EXPECT_EQ(g.sigNumFraConHueco("F", 5, false), 10);

    // A series used up to the last number proposes a free number inside it,
    // never a used one; none left from there gives 0.
    ASSERT_TRUE(ESCRIBEFACTURAS(ctx, "G", {1, 2, 3, 999998}));
    EXPECT_EQ(g.SigNumFraVenta("G"), 0);
    EXPECT_EQ(g.sigNumFraConHueco("G", 1, false), 4);
    EXPECT_EQ(g.sigNumFraConHueco("G", 2, true), 4);
    EXPECT_EQ(g.sigNumFraConHueco("G", 999998, false), 0);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The selection is pairs: note 3 of series "12" never brings note 23 of
// series "1", nor does a quote in a series change the statement.
TEST(TGenFaccli, SeleccionPorPares)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ESCRIBENOTA(ctx, {"12", 3, "C1", QDate(2026, 3, 1)}));
    ASSERT_TRUE(ESCRIBENOTA(ctx, {"1", 23, "C1", QDate(2026, 3, 1)}));
    ASSERT_TRUE(ESCRIBENOTA(ctx, {"1'", 2, "C1", QDate(2026, 3, 1)}));
    TGenFaccli g(ctx.con());
    g.o.dDesde = QDate(2026, 3, 1);
    g.o.dFactura = QDate(2026, 3, 31);
    g.o.cSerieDestino = "F";
    EXPECT_EQ(g.setFilter().size(), 3);
    const TResultadoGenFra r = g.facturar({{"12", 3}, {"1'", 2}});
    ASSERT_TRUE(r.lCommit) << S(ui.textos().join('|'));
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(seriealb || '/' || numalb || "
                          "marcafac, ',' ORDER BY seriealb) FROM "
                          "albcli")),
        "1/23P,1'/2F,12/3F");
    // The series mask with a quote filters, it does not break the statement.
    g.o.cMascSerie = "1'";
    const auto a = g.setFilter();
    EXPECT_TRUE(a.isEmpty());
}

// A failure in the posting of the last invoice: nothing of the run stays
// and no invoice is listed.
TEST(TGenFaccli, FalloEnElUltimoAsientoNoDejaNada)
{
    PREPARA_VENTAS(bd);
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(ESCRIBENOTA(ctx, {"A", n, "C1", QDate(2026, 3, n)}));
    int nLlamadas = 0;
    QStringList aContabilizadas;
    ctx.p->bContaFraVenta = [&](const QString& s, int n, bool) {
        aContabilizadas << s + QString::number(n);
        if (++nLlamadas == 3) {
            oP->oMySQL->AddError(0, "Asiento descuadrado");
            return false;
        }
        return true;
    };
    const TResultadoGenFra r = FACTURA(ctx, [](TOpcionesGenFra& o) { o.lAgrupar = false; });
    EXPECT_FALSE(r.lCommit);
    EXPECT_TRUE(r.aFras.isEmpty());
    EXPECT_EQ(aContabilizadas, QStringList({"F1", "F2", "F3"}));
    EXPECT_TRUE(ui.vio("Asiento descuadrado"));
    EXPECT_TRUE(ui.vio(MSG_NINGUNA_FACTURA));
    for (const char* t : {"faccli", "vencimientos", "histcobpag"})
        EXPECT_EQ(ctx.numero(QString("SELECT count(*) FROM %1").arg(t)), 0) << t;
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE numfac <> 0 OR linea = -999"), 0);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM albcli WHERE marcafac = 'F'"), 0);
    EXPECT_EQ(oP->oMySQL->nivelTrans(), 0);
}

// A run and a till saving tickets in the same series at once: both go
// through the series lock, so no number is shared and the run commits whole.
TEST(TGenFaccli, RunYTicketsALaVezEnUnaSerie)
{
    PREPARA_VENTAS(bd);
    for (int n = 1; n <= 40; ++n)
        ASSERT_TRUE(ESCRIBENOTA(ctx, {"A", n, "C1", QDate(2026, 3, 1 + n % 28)}));
    std::atomic<int> nTickets{0}, nOcupados{0};
    std::atomic<bool> lSalir{false};
    std::thread oTpv([&] {
        TPGconnection c(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        if (!c.Connect())
            return;
        c.lShowMsgErroresInternos = false;
        while (!lSalir) {
            c.BeginTrans();
            TSerieNumeros s;
            s.cTabla = "faccli";
            s.cCampo = "numfac";
            s.aClave = {{"tipodoc", TValor("SV")}, {"seriefac", TValor("F")}};
            TNumerador n(&c, s);
            n.nMsEspera = 200;
            const auto res = n.asignar([&](qint64 nNum) {
                return c.execSavepoint("INSERT INTO faccli (tipodoc, seriefac, numfac, "
                                       "modulo, observa) VALUES ('SV', "
                                       "'F', $1, 'TPV', 'ticket')",
                           {TValor(nNum)})
                    ? TNumerador::TEscritura::Escrita
                    : TNumerador::TEscritura::Fallida;
            });
            if (res == TNumerador::TResultado::Ocupado) {
                c.RollBack();
                c.EndTrans();
                ++nOcupados;
            } else if (c.EndTrans()) {
                ++nTickets;
            }
            QThread::msleep(2);
        }
    });
    while (nTickets < 3)
        QThread::msleep(5);
    const TResultadoGenFra r = FACTURA(ctx, [](TOpcionesGenFra& o) { o.lAgrupar = false; });
    const int nAntes = nTickets;
    while (nTickets < nAntes + 3)
        QThread::msleep(5);
    lSalir = true;
    oTpv.join();
    ASSERT_TRUE(r.lCommit) << S(ui.textos().join('|'));
    EXPECT_EQ(r.aFras.size(), 40);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE modulo = 'TPV'"), nTickets.load());
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM faccli WHERE modulo = ''"), 40);
    EXPECT_EQ(ctx.numero("SELECT count(DISTINCT numfac) FROM faccli"), ctx.numero("SELECT count(*) FROM faccli"));
    EXPECT_EQ(ctx.numero("SELECT max(numfac) FROM faccli"), ctx.numero("SELECT count(*) FROM faccli"));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM albcli WHERE marcafac = 'F'"), 40);
}

// F8 of a note or an order: the mask of its series takes that series only
// (the notes of "AB" are not taken with those of "A").
TEST(TGenFaccli, MascaraDeUnaSerie)
{
    PREPARA_VENTAS(bd);
    for (const char* c : {"A", "AB", "BA"})
        ASSERT_TRUE(ESCRIBENOTA(ctx, {c, 5, "C1", QDate(2026, 3, 2)}));
    TGenFaccli g(ctx.con());
    g.o.dDesde = QDate(2026, 3, 1);
    g.o.nDesdeNum = g.o.nHastaNum = 5;
    g.o.cDesdeCli = g.o.cHastaCli = "C1";
    for (const char* c : {"A", "AB", "BA"}) {
        SCOPED_TRACE(c);
        g.o.cMascSerie = TGenFaccli::mascaraSerie(c);
        const QList<TAlbaranPendiente> a = g.setFilter();
        ASSERT_EQ(a.size(), 1);
        EXPECT_EQ(S(a[0].seriealb), c);
    }
}

// A technician finds the selection and the free-number statements in
// Log.txt; anyone else finds nothing written there.
TEST(TGenFaccli, TecnicoVeLasSentenciasEnElLog)
{
    for (const bool lTecnico : {false, true}) {
        SCOPED_TRACE(lTecnico ? "técnico" : "usuario");
        PREPARA_VENTAS(bd);
        QTemporaryDir dir;
        const QByteArray cAntes = qgetenv("VANTORA_HOME");
        qputenv("VANTORA_HOME", dir.path().toUtf8());
        oP->lTecnico = lTecnico;
        ASSERT_TRUE(ESCRIBENOTA(ctx, {"1", 3, "C1", QDate(2026, 3, 1)}));
        // Invoice F/5 leaves 1-4 free: the free-number statement runs.
        ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac) VALUES ('SV', 'F', 5)"));
        TGenFaccli g(ctx.con());
        g.o.dDesde = QDate(2026, 3, 1);
        g.o.dHasta = QDate(2026, 3, 31);
        EXPECT_EQ(g.setFilter().size(), 1);
        EXPECT_EQ(g.sigNumFraConHueco("F", 1, false), 1);
        oP->lTecnico = false;
        qputenv("VANTORA_HOME", cAntes);
        QFile f(dir.filePath("Log.txt"));
        const QString cLog = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        EXPECT_EQ(cLog.contains("FROM albcli a LEFT JOIN cliente b"), lTecnico) << S(cLog);
        EXPECT_EQ(cLog.contains("SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM faccli"), lTecnico) << S(cLog);
    }
}
