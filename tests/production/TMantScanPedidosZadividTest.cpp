// Serving orders at the scale, the rules against the real PostgreSQL: the
// raw materials a served quantity consumes, the list and the working copy,
// the claim of an order by one terminal (a race of two, a dead terminal),
// the sub-lines of a line, the finish into a delivery note, packing labels
// and a prepared line with its raw-material batches.
#include "PruebaFabrica.h"

#include "db/TCatalogo.h"
#include "devices/TPesadaBascula.h"
#include "masterdata/TCodigoBarras.h"
#include "production/TDialogosFabrica.h"
#include "production/TEtiquetaFabrica.h"
#include "sales/TGenAlbcli.h"
#include "sales/TMantPrecli.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

TFilaFab FILA(const char* sacogranel, const char* codart, const char* cantidad, const char* tkilos)
{
    TFilaFab f;
    f.sacogranel = sacogranel;
    f.codart = codart;
    f.cantidad = D(cantidad);
    f.tkilos = D(tkilos);
    f.numlotei = "LOTE";
    f.numlotep = "PROV";
    f.fcaduca = QDate(2026, 4, 1);
    f.numfac = 1;
    return f;
}

// The messages shown (not the dialogs opened).
QStringList MENSAJES(const GuionPrueba& ui)
{
    QStringList a;
    for (const TMensajeVisto& v : ui.vistos())
        if (v.tipo != u"dialogo")
            a << v.texto;
    return a;
}

QString WORKING(const ContextoVentas& c, const char* cTipo = "PC")
{
    return c.texto(QString("SELECT string_agg(upper(tipomov) || ':' || linea || '.' || numfac || '.' || lineapre || '.' "
                           "|| coalesce(numalb, 0) || ':' || trim(codart) || '=' || coalesce(servido, 0)::float8 || '/' || "
                           "trim(coalesce(numlotei, '')), ',' "
                           "ORDER BY upper(tipomov) DESC, linea, numfac, lineapre, numalb) FROM lineasdocfabricatemp "
                           "WHERE tipodoc = '%1'")
                       .arg(cTipo));
}

// A terminal's session dies without releasing: the server frees its locks
// when its process has ended, a moment after the client hung up (longer on a
// loaded machine), so wait for that before another terminal looks.
void MATARSESION(const ContextoVentas& ctx, TPGconnection& c)
{
    const QString cPid = c.valor(QStringLiteral("SELECT pg_backend_pid()")).toTexto().trimmed();
    c.Disconnect();
    for (int i = 0; i < 500 && ctx.numero(QString("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(cPid)) > 0;
         ++i)
        QThread::msleep(20);
}

// This terminal's controller with the list loaded and the order selected.
struct Terminal {
    TMantScanPedidosZadivid m;
    Terminal(TPGconnection* c, const char* cTerminal, const char* cTipo = "PC", qint64 n = 5)
        : m(c, cTerminal)
    {
        m.loadPedidosFabricar();
        m.nPedido = PEDIDO(m, cTipo, n);
    }
};

} // namespace

// A line served s: every raw material takes its share of the recipe, the
// same explosion the counter's sales use (a line by weight shares out the
// recipe's total; a line by units takes the recipe once a unit), whatever
// the raw material is counted in. A recipe without a total consumes nothing
// and its batch goes.
TEST(TMantScanPedidosZadivid, MateriasPrimasDeLaReceta)
{
    struct Caso {
        const char *linea, *mp, *cantidad, *tkilos, *servido, *esperado;
    };
    for (const Caso& k : std::vector<Caso>{{"K", "K", "6", "10", "2.5", "1.5"}, {"K", "U", "4", "10", "2.5", "1"},
             {"U", "K", "0.2", "1", "3", "0.6"}, {"U", "U", "2", "1", "3", "6"}, {"K", "K", "6", "0", "2.5", "0"},
             {"U", "U", "2", "0", "3", "0"}}) {
        SCOPED_TRACE(std::string(k.linea) + k.mp + " " + k.cantidad + "/" + k.tkilos + " x " + k.servido);
        TMantScanPedidosZadivid m(nullptr, "T1");
        m.aLineas = {FILA(k.linea, "HAMB", "4", "0")};
        m.nLinea = 0;
        m.aMP = {FILA(k.mp, "CARNE", k.cantidad, k.tkilos)};
        m.calcMateriaPrima(D(k.servido), 2);
        EXPECT_EQ(m.aMP[0].servido, D(k.esperado));
        EXPECT_EQ(m.aMP[0].numfac, 2);
        EXPECT_EQ(m.aMP[0].numlotei.isEmpty(), D(k.esperado).isZero());
        EXPECT_EQ(m.aMP[0].fcaduca.isValid(), !D(k.esperado).isZero());
    }
}

// The list frees what this terminal held (also for the order screen), the
// working copies of deleted orders go, and orders with nothing served get a
// fresh copy of their lines.
TEST(TMantScanPedidosZadivid, ListaYCopiaDeTrabajo)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    ASSERT_TRUE(ctx.ejecutar("UPDATE precli SET nseriepc = 'T1', marcapre = 'O' WHERE tipodoc = 'OF';"
                             "INSERT INTO lineasdocfabricatemp (tipodoc, seriepre, numpre, linea, tipomov) VALUES "
                             "('PC', 'Z', 9, 1, 'LIN')"));
    TMantScanPedidosZadivid m(ctx.con(), "T1");
    ASSERT_TRUE(m.onInitServir());
    EXPECT_EQ(S(ctx.texto("SELECT marcapre || '|' || nseriepc FROM precli WHERE tipodoc = 'OF'")), "F|");
    ASSERT_EQ(m.aPedidos.size(), 2);
    EXPECT_EQ(S(m.aPedidos[0].tipodoc + m.aPedidos[0].ordenante), "PCCliente Uno");
    EXPECT_EQ(S(m.aPedidos[1].ordenante), "FABRICACION PROPIA");
    EXPECT_EQ(S(m.aPedidos[1].codigoc), "");
    EXPECT_EQ(S(WORKING(ctx)), "LIN:1.1.1.0:HAMB=0/,LIN:2.1.2.0:A1=0/,LIN:3.1.3.0:=0/");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdocfabricatemp WHERE seriepre = 'Z'"), 0);
    // Nothing pending.
    ASSERT_TRUE(ctx.ejecutar("UPDATE precli SET marcapre = 'L'"));
    ui.olvidar();
    EXPECT_TRUE(m.loadPedidosFabricar());
    EXPECT_TRUE(m.aPedidos.isEmpty());
    EXPECT_TRUE(ui.vio(TMantScanPedidosZadivid::MSG_SIN_PEDIDOS));
}

// Two terminals on their own connections take the same orders at the same
// moment: each order goes to exactly one. The loser of a claim is told and
// sees the list again; the claim of a terminal whose session died can be
// freed by an administrator, that of a live one cannot.
TEST(TMantScanPedidosZadivid, UnSoloTerminalPorPedido)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, ffaccl, codigoc, estadofab, "
                             "nseriepc) SELECT 'PC', 'B', n, 'F', '2026-03-05', 'C1', '', '' FROM generate_series(1, 30) n"));
    const QString cEsquema = TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO);
    TPGconnection c1(bd.conninfo(), cEsquema), c2(bd.conninfo(), cEsquema);
    ASSERT_TRUE(c1.Connect());
    ASSERT_TRUE(c2.Connect());
    {
        TMantScanPedidosZadivid t1(&c1, "T1"), t2(&c2, "T2");
        ASSERT_TRUE(t1.loadPedidosFabricar());
        ASSERT_TRUE(t2.loadPedidosFabricar());
        const QList<TPedidoFab> aPedidos = t1.aPedidos;
        ASSERT_EQ(aPedidos.size(), 32);
        std::vector<int> a1(size_t(aPedidos.size())), a2(size_t(aPedidos.size()));
        std::atomic<int> nListos{0};
        // A claim keeps the order until released: here both try before either
        // releases, from opposite ends of the list (so that each wins some
        // however the machine schedules them), meeting in the middle.
        auto correrSinSoltar = [&](TMantScanPedidosZadivid& t, std::vector<int>& a, bool lAlReves) {
            ++nListos;
            while (nListos < 2) {
            }
            for (int j = 0; j < aPedidos.size(); ++j) {
                const int i = lAlReves ? int(aPedidos.size()) - 1 - j : j;
                a[size_t(i)] = t.reclamar(aPedidos[i]) ? 1 : 0;
            }
        };
        std::thread h1([&] { correrSinSoltar(t1, a1, false); });
        std::thread h2([&] { correrSinSoltar(t2, a2, true); });
        h1.join();
        h2.join();
        for (int i = 0; i < aPedidos.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(a1[size_t(i)] + a2[size_t(i)], 1);
            EXPECT_EQ(S(ctx.texto(QString("SELECT trim(nseriepc) || marcapre || estadofab FROM precli WHERE id = %1")
                                      .arg(aPedidos[i].id))),
                a1[size_t(i)] ? "T1OB" : "T2OB");
        }
        // Each terminal frees only its own when it lists again. (On a loaded
        // machine one thread may win every order before the other runs.)
        const int nDeT2 = int(std::count(a2.begin(), a2.end(), 1));
        ASSERT_TRUE(t1.loadPedidosFabricar());
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM precli WHERE nseriepc = 'T1'"), 0);
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM precli WHERE nseriepc = 'T2'"), nDeT2);
        ASSERT_TRUE(t2.loadPedidosFabricar());
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM precli WHERE marcapre = 'O' OR nseriepc <> ''"), 0);
    }

    // The second terminal presses "Servir Pedido" on the order the first one serves.
    auto t1 = std::make_unique<Terminal>(&c1, "T1");
    ASSERT_TRUE(t1->m.clickBtnServirPedido());
    Terminal t2(&c2, "T2");
    ui.olvidar();
    EXPECT_FALSE(t2.m.clickBtnServirPedido());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(S(ui.vistos()[0].texto), S(TMantScanPedidosZadivid::MSG_OTRO_USUARIO));
    EXPECT_EQ(S(ui.vistos()[0].titulo), "Acción no permitida");
    EXPECT_EQ(S(t2.m.aPedidos[PEDIDO(t2.m, "PC", 5)].nseriepc), "T1");
    // While the first terminal lives its claim stays.
    t2.m.nPedido = PEDIDO(t2.m, "PC", 5);
    ctx.p->bPideClave = [](const QString&, const QString&) { return true; };
    ui.olvidar();
    EXPECT_FALSE(t2.m.liberarPedidoAdmin());
    EXPECT_TRUE(ui.vio(TMantScanPedidosZadivid::MSG_LIBERAR_VIVO));
    EXPECT_EQ(S(ctx.texto("SELECT nseriepc FROM precli WHERE tipodoc = 'PC' AND numpre = 5")), "T1");
    // The first terminal's session dies without releasing.
    t1->m.lSoltarAlTerminar = false;
    MATARSESION(ctx, c1);
    t1.reset();
    t2.m.loadPedidosFabricar();
    t2.m.nPedido = PEDIDO(t2.m, "PC", 5);
    // The administrator's code is asked; a wrong one frees nothing.
    ctx.p->bPideClave = [](const QString&, const QString&) { return false; };
    EXPECT_FALSE(t2.m.liberarPedidoAdmin());
    ctx.p->bPideClave = [](const QString&, const QString&) { return true; };
    ui.olvidar();
    EXPECT_TRUE(t2.m.liberarPedidoAdmin());
    EXPECT_TRUE(ui.vio(TMantScanPedidosZadivid::MSG_LIBERADO));
    EXPECT_EQ(S(ctx.texto("SELECT marcapre || '|' || nseriepc || '|' || estadofab FROM precli WHERE tipodoc = 'PC' "
                          "AND numpre = 5")),
        "F||B");
    t2.m.nPedido = PEDIDO(t2.m, "PC", 5);
    EXPECT_TRUE(t2.m.clickBtnServirPedido());
    ctx.p->bPideClave = nullptr;
}

// The life of the sub-lines of a line, step by step: what each key does and
// what it refuses. Without a PC scale the weight is typed on the keypad.
TEST(TMantScanPedidosZadivid, SublineasDeUnaLinea)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    Terminal t(ctx.con(), "T1");
    TMantScanPedidosZadivid& m = t.m;
    ASSERT_TRUE(m.clickBtnServirPedido());
    EXPECT_EQ(S(m.cTitulo), "Sirviendo Pedido: A-5 Fecha: 01/03/2026 Cliente: Cliente Uno");
    ASSERT_EQ(m.aLineas.size(), 3);
    EXPECT_EQ(S(m.aLineas[0].sacogranel), "K");
    EXPECT_EQ(m.aLineas[0].pesotara, D("0.15"));
    EXPECT_EQ(S(m.aLineas[1].sacogranel), "U");
    // The recipe's raw materials are copied the first time the line is shown.
    EXPECT_EQ(m.aMP.size(), 2);
    EXPECT_EQ(S(m.cTituloMP), "Materias Primas");

    auto sirve = [&](const char* cPeso, const char* cLote) {
        ui.responderDialogo(DLG_FABRICA_ELIGE, [](QVariantMap& d) {
            d.insert("nResult", 1);
            return 1;
        });
        ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD(cPeso));
        ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE(cLote));
        return m.servirPesarLinea();
    };
    auto elige = [&](int nLinea, int nSub) {
        for (int i = 0; i < m.aLineas.size(); ++i)
            if (m.aLineas[i].linea == nLinea && m.aLineas[i].numfac == nSub)
                m.selectLinea(i);
    };
    struct Paso {
        const char* cQue;
        std::function<bool()> f;
        bool lOk;
        QString cMensaje;
        const char* cCopia;
    };
    const std::vector<Paso> aPasos = {
        {"servir 1.5", [&] { return sirve("1.5", "LH1"); }, true, {},
            "LIN:1.1.1.0:HAMB=1.5/LH1,LIN:2.1.2.0:A1=0/,LIN:3.1.3.0:=0/,FAB:1.1.1.1:CARNE=0.9/,FAB:1.1.2.1:GRASA=0.6/"},
        {"otra vez", [&] { return m.servirPesarLinea(); }, false, TMantScanPedidosZadivid::MSG_YA_SERVIDA, nullptr},
        {"nueva", [&] { return m.NewLineaPendienteServir(); }, true, {},
            "LIN:1.1.1.0:HAMB=1.5/LH1,LIN:1.2.1.0:HAMB=0/,LIN:2.1.2.0:A1=0/,LIN:3.1.3.0:=0/,FAB:1.1.1.1:CARNE=0.9/,"
            "FAB:1.1.2.1:GRASA=0.6/,FAB:1.2.1.1:CARNE=0/,FAB:1.2.2.1:GRASA=0/"},
        {"nueva sin servir", [&] { return m.NewLineaPendienteServir(); }, false,
            TMantScanPedidosZadivid::MSG_SIRVA_PRIMERO, nullptr},
        {"nueva no última", [&] { elige(1, 1); return m.NewLineaPendienteServir(); }, false,
            TMantScanPedidosZadivid::MSG_NO_ULTIMA, nullptr},
        {"deshacer no última", [&] { return m.deshacerLineaPesada(); }, false,
            TMantScanPedidosZadivid::MSG_DESHACER_NO_ULTIMA, nullptr},
        // A cancelled batch choice undoes the sub-line: a split-off one goes.
        {"lote cancelado", [&] {
             elige(1, 2);
             ui.responderDialogo(DLG_FABRICA_ELIGE, [](QVariantMap& d) { d.insert("nResult", 1); return 1; });
             ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD("2"));
             ui.responderDialogo(DLG_LOTESELEC, [](QVariantMap&) { return 2; });
             return m.servirPesarLinea();
         }, false, {}, "LIN:1.1.1.0:HAMB=1.5/LH1,LIN:2.1.2.0:A1=0/,LIN:3.1.3.0:=0/,FAB:1.1.1.1:CARNE=0.9/,"
                       "FAB:1.1.2.1:GRASA=0.6/"},
        {"nueva otra vez", [&] { return m.NewLineaPendienteServir(); }, true, {}, nullptr},
        {"servir la segunda", [&] { return sirve("2.5", "LH1"); }, true, {},
            "LIN:1.1.1.0:HAMB=1.5/LH1,LIN:1.2.1.0:HAMB=2.5/LH1,LIN:2.1.2.0:A1=0/,LIN:3.1.3.0:=0/,"
            "FAB:1.1.1.1:CARNE=0.9/,FAB:1.1.2.1:GRASA=0.6/,FAB:1.2.1.1:CARNE=1.5/,FAB:1.2.2.1:GRASA=1/"},
        {"deshacer la segunda", [&] { return m.deshacerLineaPesada(); }, true, {},
            "LIN:1.1.1.0:HAMB=1.5/LH1,LIN:2.1.2.0:A1=0/,LIN:3.1.3.0:=0/,FAB:1.1.1.1:CARNE=0.9/,FAB:1.1.2.1:GRASA=0.6/"},
        {"deshacer la primera", [&] { elige(1, 1); return m.deshacerLineaPesada(); }, true, {},
            "LIN:1.1.1.0:HAMB=0/,LIN:2.1.2.0:A1=0/,LIN:3.1.3.0:=0/,FAB:1.1.1.1:CARNE=0/,FAB:1.1.2.1:GRASA=0/"},
        {"unidades servidas todas", [&] {
             elige(2, 1);
             ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD("3"));
             ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LA1"));
             return m.servirPesarLinea();
         }, true, {}, nullptr},
        {"nueva con todo servido", [&] { return m.NewLineaPendienteServir(); }, false,
            TMantScanPedidosZadivid::MSG_TODO_SERVIDO, nullptr},
        {"unidades", [&] { ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD("2")); return m.setUnidades(); }, true, {},
            nullptr},
        {"nota", [&] { elige(3, 1); return m.servirPesarLinea(); }, false, TMantScanPedidosZadivid::MSG_ARTICULO_VACIO,
            nullptr},
    };
    for (const Paso& p : aPasos) {
        SCOPED_TRACE(p.cQue);
        ui.olvidar();
        EXPECT_EQ(p.f(), p.lOk);
        const QStringList aMensajes = MENSAJES(ui);
        if (p.cMensaje.isEmpty()) {
            EXPECT_TRUE(aMensajes.isEmpty()) << S(aMensajes.join('|'));
        } else {
            ASSERT_EQ(aMensajes.size(), 1) << S(aMensajes.join('|'));
            EXPECT_EQ(S(aMensajes[0]), S(p.cMensaje));
        }
        if (p.cCopia) {
            EXPECT_EQ(S(WORKING(ctx)), p.cCopia);
        }
        EXPECT_TRUE(ui.sinRespuestasPendientes());
    }
    // The stock batch only: no maker's batch, so no entry part for it later.
    EXPECT_EQ(S(ctx.texto("SELECT unidades::float8 || '|' || servido::float8 || '|' || trim(numlotei) || '|' || "
                          "trim(coalesce(numlotep, '')) FROM lineasdocfabricatemp WHERE codart = 'A1'")),
        "2|3|LA1|");
}

// The finish: the review, the rows that stay out, the delivery note and
// the order's state; a note that cannot be made leaves the order free with
// what was served; nothing served frees it too.
TEST(TMantScanPedidosZadivid, FinDelPedido)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    auto fin = [&](int nResultado) {
        ui.responderDialogo(DLG_FIN_FABRICA, [&, nResultado](QVariantMap& d) {
            EXPECT_EQ(S(d.value("titulo").toString()), "FIN Pedido: A-5 Fecha: 01/03/2026 Cliente: Cliente Uno");
            EXPECT_EQ(d.value("lineas").toList().size(), 3);
            return nResultado;
        });
    };
    {
        Terminal t(ctx.con(), "T1");
        // Nothing served: the order is free again and keeps its copy.
        fin(1);
        EXPECT_FALSE(t.m.clickBtnFinPedido());
        EXPECT_EQ(S(ctx.texto("SELECT marcapre || '|' || nseriepc || '|' || estadofab FROM precli WHERE numpre = 5")),
            "F||");
        ASSERT_TRUE(t.m.clickBtnServirPedido());
        ui.responderDialogo(DLG_FABRICA_ELIGE, [](QVariantMap& d) { d.insert("nResult", 1); return 1; });
        ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD("1.5"));
        ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LH1"));
        ASSERT_TRUE(t.m.servirPesarLinea());
        ASSERT_TRUE(t.m.clickBtnFinServirPedido());
        EXPECT_EQ(S(ctx.texto("SELECT marcapre || '|' || nseriepc || '|' || estadofab FROM precli WHERE numpre = 5")),
            "F||B");
        // "Cancelar y Rectificar".
        t.m.nPedido = PEDIDO(t.m, "PC", 5);
        fin(2);
        EXPECT_FALSE(t.m.clickBtnFinPedido());
        EXPECT_EQ(S(ctx.texto("SELECT marcapre || nseriepc FROM precli WHERE numpre = 5")), "F");
        // The note cannot be written (its table is hidden for this session).
        ASSERT_TRUE(ctx.ejecutar("CREATE TEMP TABLE albcli (id int)"));
        t.m.nPedido = PEDIDO(t.m, "PC", 5);
        fin(1);
        ui.olvidar();
        EXPECT_FALSE(t.m.clickBtnFinPedido());
        EXPECT_TRUE(ui.vio(MSG_NO_FINALIZADO));
        ASSERT_TRUE(ctx.ejecutar("DROP TABLE pg_temp.albcli"));
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM albcli"), 0);
        EXPECT_EQ(S(ctx.texto("SELECT marcapre || '|' || nseriepc || '|' || estadofab FROM precli WHERE numpre = 5")),
            "F||B");
        // The working copy is whole: the unserved lines can still be served.
        EXPECT_EQ(S(WORKING(ctx)), "LIN:1.1.1.0:HAMB=1.5/LH1,LIN:2.1.2.0:A1=0/,LIN:3.1.3.0:=0/,"
                                   "FAB:1.1.1.1:CARNE=0.9/,FAB:1.1.2.1:GRASA=0.6/");
        // Now it goes through.
        t.m.nPedido = PEDIDO(t.m, "PC", 5);
        ui.responderDialogo(DLG_FIN_FABRICA, [](QVariantMap&) { return 1; });
        ui.olvidar();
        ASSERT_TRUE(t.m.clickBtnFinPedido()) << S(ui.textos().join('|'));
        EXPECT_TRUE(ui.vio(MSG_FIN_ALBARAN_PEDIDO));
        EXPECT_EQ(S(t.m.cSerieAlb), "A");
        EXPECT_EQ(t.m.nNumAlb, 1);
    }
    EXPECT_EQ(S(ctx.texto("SELECT marcapre || '|' || nseriepc || '|' || estadofab FROM precli WHERE numpre = 5")),
        "L||");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdocfabricatemp WHERE tipodoc = 'PC'"), 0);
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(trim(codart) || '=' || cantidad::float8 || '/' || trim(numlotei), ',') "
                          "FROM lineasdoc WHERE tipodoc = 'SV'")),
        "HAMB=1.5/LH1");
    // Served from stock: it was made before, so neither an entry part nor its
    // raw materials are written now.
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM linmovstock WHERE tipomov = 'FAB'"), 0);
}

// Packing: one label a package, its price the unit price times the
// package's own weight, the label barcode of the batch, and the meat data of
// the purchase the batch came from; a weight of 0 ends.
TEST(TMantScanPedidosZadivid, EtiquetasDeEnvasado)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    ASSERT_TRUE(ctx.ejecutar(
        "INSERT INTO albpro (tipodoc, seriealb, numalb, codigop, rsocialp) VALUES ('EC', 'A', 1, 'P1', 'Matadero');"
        "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, codart, cantidad, numlotei, numlotep, fcaduca, "
        "numetiq) VALUES ('EC', 'A', 1, 1, 'HAMB', 30, 'LH1', 'ORIG-9', '2026-04-01', 7);"
        "INSERT INTO etiqtesmora (numetiq, tcrotal, tpaisnace, craza) VALUES (7, 'ES0123', 'España', 'Avileña')"));
    Terminal t(ctx.con(), "T1");
    TMantScanPedidosZadivid& m = t.m;
    QList<QVariantMap> aImpresas;
    m.bImprimirEtiqueta = [&](const QVariantMap& a) {
        aImpresas << a;
        return true;
    };
    ASSERT_TRUE(m.clickBtnServirPedido());
    // Nothing served yet.
    ui.olvidar();
    EXPECT_FALSE(m.clickBtnEnvasar());
    EXPECT_TRUE(ui.vio(TMantScanPedidosZadivid::MSG_ENVASE_SIN_LOTE));
    ui.responderDialogo(DLG_FABRICA_ELIGE, [](QVariantMap& d) { d.insert("nResult", 1); return 1; });
    ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD("4"));
    ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LH1"));
    ASSERT_TRUE(m.servirPesarLinea());
    ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD("0.750"));
    ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD("1.2"));
    ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD("0"));
    ui.olvidar();
    EXPECT_TRUE(m.clickBtnEnvasar());
    EXPECT_TRUE(ui.vio(TMantScanPedidosZadivid::MSG_FIN_ENVASADO));
    ASSERT_EQ(aImpresas.size(), 2);
    const QVariantMap& e = aImpresas[0];
    EXPECT_EQ(e.value("pvpEtiq").value<TDecimal>(), D("9"));
    EXPECT_EQ(e.value("peso").value<TDecimal>(), D("0.75"));
    EXPECT_EQ(aImpresas[1].value("pvpEtiq").value<TDecimal>(), D("14.4"));
    EXPECT_EQ(S(e.value("cLote").toString()), "LH1");
    EXPECT_EQ(S(e.value("cLoteprov").toString()), "");
    EXPECT_EQ(e.value("diascad").toInt(), 22);
    EXPECT_FALSE(e.value(",lUnitario").toBool());
    EXPECT_EQ(S(e.value("numseriebalanza").toString()), "000000");
    EXPECT_EQ(S(e.value("etiq_tcrotal").toString()), "ES0123");
    EXPECT_EQ(S(e.value("etiq_craza").toString()), "Avileña");
    EXPECT_EQ(S(e.value("numloteorigen").toString()), "ORIG-9");
    TCodigoBarras cb;
    cb.leeCbarras(e.value("cbarrascarne").toString());
    EXPECT_EQ(S(cb.codart.toTexto()), "HAMB");
    EXPECT_EQ(S(cb.lote.toTexto()), "LH1");
    EXPECT_EQ(cb.peso.toDecimal(), D("0.75"));
    for (const QString& c : CAMPOS_ETIQUETA_FAB)
        EXPECT_TRUE(e.contains(c)) << S(c);
    // "ETIQUETA": one label of what was served.
    EXPECT_TRUE(m.clickBtnImprimirEtiq());
    EXPECT_EQ(aImpresas.last().value("peso").value<TDecimal>(), D("4"));
    EXPECT_EQ(aImpresas.last().value("pvpEtiq").value<TDecimal>(), D("48"));
    // Packing only from the list: an order with something served, without taking it.
    ASSERT_TRUE(m.clickBtnFinServirPedido());
    m.nPedido = PEDIDO(m, "OF", 2);
    ui.olvidar();
    EXPECT_FALSE(m.clickBtnEnvasarMulti());
    EXPECT_TRUE(ui.vio(TMantScanPedidosZadivid::MSG_NADA_PARA_ENVASAR));
    m.nPedido = PEDIDO(m, "PC", 5);
    EXPECT_TRUE(m.clickBtnEnvasarMulti());
    EXPECT_FALSE(m.lSirviendo);
    EXPECT_EQ(S(ctx.texto("SELECT nseriepc FROM precli WHERE numpre = 5")), "");
    EXPECT_FALSE(m.servirPesarLinea());
}

// A manufacturing order: only a subproduct line is served from stock; a
// line is prepared now, its raw materials get their batches (one split over
// two batches), and the new batch of what was made goes to the line.
TEST(TMantScanPedidosZadivid, PrepararOrdenDeFabricacion)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    ASSERT_TRUE(ctx.ejecutar("UPDATE lineasdoc SET cantidad = 20 WHERE tipodoc = 'OF'"));
    Terminal t(ctx.con(), "T1", "OF", 2);
    TMantScanPedidosZadivid& m = t.m;
    ASSERT_TRUE(m.clickBtnServirPedido());
    EXPECT_EQ(S(m.cTitulo), "Orden de Fabricación: A-2 Fecha: 02/03/2026");
    ui.olvidar();
    EXPECT_FALSE(m.servirPesarLinea());
    EXPECT_TRUE(ui.vio(TMantScanPedidosZadivid::MSG_ORDEN_NO_SERVIBLE));
    ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD("20"));
    ui.olvidar();
    ASSERT_TRUE(m.servirPrepararLinea());
    EXPECT_TRUE(ui.vio(TMantScanPedidosZadivid::MSG_INGRESAR_LOTES_MP));
    EXPECT_TRUE(m.lMPfull);
    EXPECT_EQ(S(WORKING(ctx, "OF")), "LIN:1.1.1.0:HAMB=20/,FAB:1.1.1.1:CARNE=12/,FAB:1.1.2.1:GRASA=8/");
    // No batches yet: told, and the line stays when the user goes on.
    ui.responder(false);
    ui.olvidar();
    EXPECT_FALSE(m.FinLoteMP());
    EXPECT_TRUE(ui.vio(TMantScanPedidosZadivid::MSG_FALTA_LOTE_MP + "CARNE"));
    EXPECT_TRUE(ui.vio(TMantScanPedidosZadivid::MSG_SALIR_DESHACER));
    // CARNE: 10 from LC1, the rest from LC2 on a row of its own.
    m.nMP = 0;
    ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LC1"));
    ASSERT_TRUE(m.elegirLoteMP());
    EXPECT_EQ(S(WORKING(ctx, "OF")),
        "LIN:1.1.1.0:HAMB=20/,FAB:1.1.1.1:CARNE=10/LC1,FAB:1.1.1.2:CARNE=2/,FAB:1.1.2.1:GRASA=8/");
    ui.olvidar();
    m.nMP = 0;
    EXPECT_FALSE(m.deshacerServidoMP());
    EXPECT_TRUE(ui.vio(TMantScanPedidosZadivid::MSG_DESHACER_NO_ULTIMA_MP));
    m.nMP = 1;
    ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LC2"));
    ASSERT_TRUE(m.elegirLoteMP());
    m.nMP = 2;
    ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LG1"));
    ASSERT_TRUE(m.elegirLoteMP());
    // The new batch of what was made.
    ui.responderDialogo(DLG_FABRICA_LOTE, [](QVariantMap& d) {
        auto* o = d.value("mant").value<TNuevoLoteFabrica*>();
        o->nDias = 10;
        return 1;
    });
    ASSERT_TRUE(m.FinLoteMP());
    EXPECT_FALSE(m.lMPfull);
    EXPECT_EQ(S(ctx.texto("SELECT trim(numlotei) || '|' || trim(numlotep) || '|' || fcaduca FROM lineasdocfabricatemp "
                          "WHERE tipomov = 'LIN' AND tipodoc = 'OF'")),
        "260310|26031036930|2026-03-20");
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(DISTINCT trim(numlotep), ',') FROM lineasdocfabricatemp WHERE tipomov = "
                          "'FAB' AND tipodoc = 'OF'")),
        "26031036930");
    // Finished: the parts of the order.
    ASSERT_TRUE(m.clickBtnFinServirPedido());
    m.nPedido = PEDIDO(m, "OF", 2);
    ui.responderDialogo(DLG_FIN_FABRICA, [](QVariantMap& d) {
        EXPECT_TRUE(d.value("lOrden").toBool());
        return 1;
    });
    ASSERT_TRUE(m.clickBtnFinPedido());
    EXPECT_EQ(S(ctx.texto("SELECT marcapre FROM precli WHERE tipodoc = 'OF'")), "T");
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(e_s || ':' || trim(codart) || ':' || cantidad::float8 || ':' || "
                          "trim(numlotei), ',' ORDER BY e_s, codart, numlotei) FROM linmovstock WHERE tipomov = 'FAB'")),
        "E:HAMB:20:260310,S:CARNE:10:LC1,S:CARNE:2:LC2,S:GRASA:8:LG1");
}

namespace {

// HAMBX is made of one HAMB, which has its own recipe: a subproduct.
bool SUBPRODUCTO(const ContextoVentas& ctx)
{
    return ctx.ejecutar(
        "INSERT INTO articu (codart, descart, iva, fabri, umedida, pmpini, stockini) VALUES "
        "('HAMBX', 'Hamburguesa XL', 10, 'S', 'K', 0, 0);"
        "INSERT INTO escanda (escanda, ficha, descart, tkilos) VALUES ('HAMBX', 1, 'Hamburguesa XL', 1);"
        "INSERT INTO linesc (escanda, ficha, linea, codart, descart, cantidad) VALUES "
        "('HAMBX', 1, 1, 'HAMB', 'Hamburguesa', 1);"
        "UPDATE lineasdoc SET codart = 'HAMBX', concepto = 'Hamburguesa XL' WHERE tipodoc = 'OF'");
}

QString ETIQUETAHAMB(const char* cPeso, int nSegundo)
{
    TCodigoBarras cb;
    cb.codart = TValor("HAMB");
    cb.lote = TValor("LH1");
    cb.fcaduca = TValor(QDate(2026, 4, 1));
    cb.peso = TValor(D(cPeso));
    cb.timeStamp = QString("2026030509000%1").arg(nSegundo);
    return cb.generaCbarras();
}

TFilaFab MP(const char* codart, const char* cLote, const QDate& d)
{
    TFilaFab f;
    f.tipomov = "FAB";
    f.codart = codart;
    f.numlotei = cLote;
    f.fcaduca = d;
    f.servido = D("1");
    return f;
}

} // namespace

// A line of a manufacturing order served by converting its subproduct: a
// second press is refused before anything is asked, and its raw materials
// stay as they were consumed.
TEST(TMantScanPedidosZadivid, LineaServidaNoSeConvierteOtraVez)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    ASSERT_TRUE(SUBPRODUCTO(ctx));
    Terminal t(ctx.con(), "T1", "OF", 2);
    ASSERT_TRUE(t.m.clickBtnServirPedido());
    EXPECT_EQ(S(t.m.cTituloMP), "Materias Primas subproducto [HAMB] Hamburguesa");
    ui.responder(true);
    ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD("5"));
    ASSERT_TRUE(t.m.servirPesarLinea()) << S(ui.textos().join('|'));
    const QString cCopia = WORKING(ctx, "OF");
    EXPECT_EQ(S(cCopia), "LIN:1.1.1.0:HAMBX=5/,FAB:1.1.1.1:CARNE=3/,FAB:1.1.2.1:GRASA=2/");
    ui.olvidar();
    EXPECT_FALSE(t.m.servirPesarLinea());
    EXPECT_EQ(S(MENSAJES(ui).join('|')), S(TMantScanPedidosZadivid::MSG_YA_SERVIDA));
    EXPECT_EQ(S(WORKING(ctx, "OF")), S(cCopia));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The list is read before the copies are made: a copy is made again only
// while its order is still free with nothing served (or is this
// terminal's), as the order's row says under its lock at that moment; the
// rows of an order another terminal took meanwhile are left alone.
TEST(TMantScanPedidosZadivid, CopiaDeTrabajoSoloDeUnPedidoLibre)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    Terminal t(ctx.con(), "T1");
    const TPedidoFab p = t.m.aPedidos[t.m.nPedido]; // read while it was free
    ASSERT_TRUE(p.estadofab.isEmpty());
    struct Caso {
        const char *estadofab, *nseriepc;
        bool lTomado, lOk, lRehecha;
    };
    for (const Caso& k : std::vector<Caso>{{"", "", false, true, true}, {"", "T1", false, true, true},
             {"", "T2", false, true, false}, {"B", "T2", false, true, false}, {"B", "", false, true, false},
             {"B", "T1", true, true, true}, {"B", "T2", true, false, false}}) {
        SCOPED_TRACE(std::string(k.estadofab) + "|" + k.nseriepc + (k.lTomado ? " tomado" : ""));
        ASSERT_TRUE(ctx.ejecutar(QString("UPDATE precli SET estadofab = '%1', nseriepc = '%2' WHERE tipodoc = 'PC';"
                                         "UPDATE lineasdocfabricatemp SET servido = 9 WHERE tipodoc = 'PC'")
                                     .arg(k.estadofab, k.nseriepc)));
        EXPECT_EQ(t.m.copiaTrabajo(p, k.lTomado), k.lOk);
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdocfabricatemp WHERE tipodoc = 'PC' AND servido = 9") == 0,
            k.lRehecha);
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdocfabricatemp WHERE tipodoc = 'PC'"), 3);
    }
    // A terminal that takes the order and serves while the other one lists.
    ASSERT_TRUE(ctx.ejecutar("UPDATE precli SET estadofab = '', nseriepc = '' WHERE tipodoc = 'PC';"
                             "UPDATE lineasdocfabricatemp SET servido = 0 WHERE tipodoc = 'PC'"));
    Terminal t2(ctx.con(), "T2");
    ASSERT_TRUE(t2.m.clickBtnServirPedido());
    ui.responderDialogo(DLG_FABRICA_ELIGE, [](QVariantMap& d) { d.insert("nResult", 1); return 1; });
    ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD("1.5"));
    ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LH1"));
    ASSERT_TRUE(t2.m.servirPesarLinea());
    ASSERT_TRUE(t2.m.NewLineaPendienteServir());
    const QString cCopia = WORKING(ctx);
    EXPECT_TRUE(t.m.copiaTrabajo(p));
    EXPECT_EQ(S(WORKING(ctx)), S(cCopia));
}

// The meat label of a package: the purchase of the one raw material that
// has its batch, however many other raw materials the line has; with none
// or several such, or without a purchase, the line's own batch. A
// technician finds each search and its outcome in Log.txt.
TEST(TMantScanPedidosZadivid, EtiquetaDeCarneDeLaMateriaPrimaConLote)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    ASSERT_TRUE(ctx.ejecutar(
        "INSERT INTO albpro (tipodoc, seriealb, numalb, codigop, rsocialp) VALUES ('EC', 'A', 1, 'P1', 'Matadero');"
        "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, codart, cantidad, numlotei, numlotep, fcaduca, "
        "numetiq) VALUES ('EC', 'A', 1, 1, 'CARNE', 30, 'LC1', 'ORIG-C', '2026-03-20', 7), "
        "('EC', 'A', 1, 2, 'HAMB', 30, 'LH1', 'ORIG-H', '2026-04-01', 8);"
        "INSERT INTO etiqtesmora (numetiq, tcrotal) VALUES (7, 'ES-CARNE'), (8, 'ES-HAMB')"));
    TFilaFab l = MP("HAMB", "LH1", QDate(2026, 4, 1));
    l.tipomov = "LIN";
    const TFilaFab oCarne = MP("CARNE", "LC1", QDate(2026, 3, 20));
    const struct {
        const char* cQue;
        QList<TFilaFab> aMP;
        const char *cCrotal, *cOrigen;
    } aCasos[] = {
        {"una con lote entre otras", {oCarne, MP("GRASA", "", QDate())}, "ES-CARNE", "ORIG-C"},
        {"la única", {oCarne}, "ES-CARNE", "ORIG-C"},
        {"dos con lote", {oCarne, MP("GRASA", "LG1", QDate(2026, 4, 20))}, "ES-HAMB", "ORIG-H"},
        {"ninguna", {}, "ES-HAMB", "ORIG-H"},
        {"sin compra", {MP("CARNE", "LC2", QDate(2026, 4, 20))}, "ES-HAMB", "ORIG-H"},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cQue);
        const QVariantMap m = ETIQUETACARNE(ctx.con(), l, k.aMP);
        EXPECT_EQ(S(m.value("etiq_tcrotal").toString()), k.cCrotal);
        EXPECT_EQ(S(m.value("numloteorigen").toString()), k.cOrigen);
    }
    for (const bool lTecnico : {false, true}) {
        SCOPED_TRACE(lTecnico ? "técnico" : "usuario");
        QTemporaryDir dir;
        const QByteArray cAntes = qgetenv("VANTORA_HOME");
        qputenv("VANTORA_HOME", dir.path().toUtf8());
        oP->lTecnico = lTecnico;
        ETIQUETACARNE(ctx.con(), l, {MP("CARNE", "LC2", QDate(2026, 4, 20))});
        oP->lTecnico = false;
        qputenv("VANTORA_HOME", cAntes);
        QFile f(dir.filePath("Log.txt"));
        const QString cLog = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        EXPECT_EQ(cLog.contains("Etiqueta de carne: artículo CARNE lote LC2 caducidad 20/04/2026: no encontrada"),
            lTecnico)
            << S(cLog);
        EXPECT_EQ(cLog.contains("Etiqueta de carne: artículo HAMB lote LH1 caducidad 01/04/2026: encontrada"), lTecnico)
            << S(cLog);
    }
}

// Labels that weigh more than the line ordered: every label is served on a
// sub-line of its own, none orders below zero, and the finish puts them
// all in the delivery note.
TEST(TMantScanPedidosZadivid, EtiquetasQuePesanMasQueElPedido)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    Terminal t(ctx.con(), "T1");
    ASSERT_TRUE(t.m.clickBtnServirPedido());
    ui.responderDialogo(DLG_FABRICA_ELIGE, [](QVariantMap& d) { d.insert("nResult", 2); return 1; });
    ui.responderDialogo(DLG_FABRICA_LOTE_CBARRAS, [](QVariantMap& d) {
        auto* o = d.value("mant").value<TLecturaLotes*>();
        EXPECT_EQ(o->seekCodBar(ETIQUETAHAMB("5", 1)), TLecturaLotes::Resultado::Leida);
        EXPECT_EQ(o->seekCodBar(ETIQUETAHAMB("2", 2)), TLecturaLotes::Resultado::Leida);
        return 1;
    });
    ASSERT_TRUE(t.m.servirPesarLinea()) << S(ui.textos().join('|'));
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(numfac || ':' || cantidad::float8 || '/' || servido::float8, ',' "
                          "ORDER BY numfac) FROM lineasdocfabricatemp WHERE tipomov = 'LIN' AND codart = 'HAMB'")),
        "1:4/5,2:0/2");
    ASSERT_TRUE(t.m.clickBtnFinServirPedido());
    t.m.nPedido = PEDIDO(t.m, "PC", 5);
    ui.responderDialogo(DLG_FIN_FABRICA, [](QVariantMap&) { return 1; });
    ASSERT_TRUE(t.m.clickBtnFinPedido()) << S(ui.textos().join('|'));
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(trim(codart) || '=' || cantidad::float8, ',' ORDER BY linea) "
                          "FROM lineasdoc WHERE tipodoc = 'SV'")),
        "HAMB=5,HAMB=2");
}

// Looking only (letter C): the list as it stands; nothing is freed, made
// again, taken or released.
TEST(TMantScanPedidosZadivid, SoloConsultaNoCambiaNada)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    ASSERT_TRUE(ctx.ejecutar("UPDATE precli SET nseriepc = 'T1', marcapre = 'O', estadofab = 'B' WHERE tipodoc = 'OF';"
                             "INSERT INTO lineasdocfabricatemp (tipodoc, seriepre, numpre, linea, tipomov) VALUES "
                             "('PC', 'Z', 9, 1, 'LIN')"));
    auto estado = [&] {
        return ctx.texto("SELECT (SELECT string_agg(tipodoc || marcapre || nseriepc || estadofab, ',' ORDER BY id) "
                         "FROM precli) || '|' || (SELECT count(*) || ':' || coalesce(max(id), 0) "
                         "FROM lineasdocfabricatemp)");
    };
    const QString cAntes = estado();
    ctx.p->bPideClave = [](const QString&, const QString&) { return true; };
    {
        TMantScanPedidosZadivid m(ctx.con(), "T1");
        m.lConsulta = true;
        ASSERT_TRUE(m.onInitServir());
        EXPECT_EQ(m.aPedidos.size(), 2);
        m.nPedido = PEDIDO(m, "PC", 5);
        ui.olvidar();
        EXPECT_FALSE(m.clickBtnServirPedido());
        EXPECT_FALSE(m.clickBtnFinPedido());
        EXPECT_FALSE(m.deshacerPedido());
        m.nPedido = PEDIDO(m, "OF", 2);
        EXPECT_FALSE(m.liberarPedidoAdmin());
        EXPECT_FALSE(m.clickBtnServirPedido());
        EXPECT_TRUE(ui.vistos().empty()) << S(ui.textos().join('|'));
    }
    ctx.p->bPideClave = nullptr;
    EXPECT_EQ(S(estado()), S(cAntes));
}

// Orders whose id needs more than 32 bits (a company whose ids are bigint):
// claimed, held against another terminal and freed by the administrator
// once their terminal is gone, like any other.
TEST(TMantScanPedidosZadivid, PedidoConIdDeMasDe32Bits)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    QString cError;
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa; ALTER TABLE precli ALTER COLUMN id TYPE bigint; "
                            "UPDATE precli SET id = 5000000001 WHERE tipodoc = 'PC'",
        &cError))
        << S(cError);
    const QString cEsquema = TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO);
    TPGconnection c1(bd.conninfo(), cEsquema), c2(bd.conninfo(), cEsquema);
    ASSERT_TRUE(c1.Connect());
    ASSERT_TRUE(c2.Connect());
    auto t1 = std::make_unique<Terminal>(&c1, "T1");
    ASSERT_EQ(t1->m.aPedidos[t1->m.nPedido].id, 5000000001LL);
    ASSERT_TRUE(t1->m.clickBtnServirPedido()) << S(ui.textos().join('|'));
    Terminal t2(&c2, "T2");
    ctx.p->bPideClave = [](const QString&, const QString&) { return true; };
    ui.olvidar();
    EXPECT_FALSE(t2.m.liberarPedidoAdmin());
    EXPECT_TRUE(ui.vio(TMantScanPedidosZadivid::MSG_LIBERAR_VIVO));
    // The manufacturing order (a small id) is free for the second terminal meanwhile.
    t2.m.nPedido = PEDIDO(t2.m, "OF", 2);
    EXPECT_TRUE(t2.m.reclamar(t2.m.aPedidos[t2.m.nPedido]));
    t1->m.lSoltarAlTerminar = false;
    MATARSESION(ctx, c1);
    t1.reset();
    t2.m.loadPedidosFabricar();
    t2.m.nPedido = PEDIDO(t2.m, "PC", 5);
    EXPECT_TRUE(t2.m.liberarPedidoAdmin());
    t2.m.nPedido = PEDIDO(t2.m, "PC", 5);
    EXPECT_TRUE(t2.m.clickBtnServirPedido());
    ctx.p->bPideClave = nullptr;
}

// The raw materials' "Volver" makes a batch only for a line prepared here
// with raw materials it consumed: a line served from stock keeps its stock
// batch (with or without a recipe, consuming or not), and a line without
// raw materials gets none; nothing is asked, nothing written.
TEST(TMantScanPedidosZadivid, LoteNuevoSoloDeUnaLineaPreparada)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    auto deStock = [](const char* cLote, const char* cCant) {
        return [cLote, cCant](TMantScanPedidosZadivid& m, GuionPrueba& ui) {
            if (m.linea()->isPesado())
                ui.responderDialogo(DLG_FABRICA_ELIGE, [](QVariantMap& d) { d.insert("nResult", 1); return 1; });
            ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD(cCant));
            ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE(cLote));
            return m.servirPesarLinea();
        };
    };
    auto preparada = [](const char* cCant) {
        return [cCant](TMantScanPedidosZadivid& m, GuionPrueba& ui) {
            ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD(cCant));
            return m.servirPrepararLinea();
        };
    };
    struct Caso {
        const char *cQue, *codart, *cSql;
        std::function<bool(TMantScanPedidosZadivid&, GuionPrueba&)> servir;
    };
    const std::vector<Caso> aCasos = {
        {"de stock sin receta", "A1", "", deStock("LA1", "3")},
        {"de stock con receta", "HAMB", "", deStock("LH1", "1.5")},
        {"de stock, materias que no consumen", "HAMB", "UPDATE escanda SET tkilos = 0", deStock("LH1", "1.5")},
        {"preparada sin receta", "A1", "", preparada("3")},
        {"preparada, materias que no consumen", "HAMB", "UPDATE escanda SET tkilos = 0", preparada("1.5")},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cQue);
        ASSERT_TRUE(ctx.ejecutar("UPDATE escanda SET tkilos = 10 WHERE escanda = 'HAMB'"));
        if (*k.cSql) {
            ASSERT_TRUE(ctx.ejecutar(k.cSql));
        }
        Terminal t(ctx.con(), "T1");
        TMantScanPedidosZadivid& m = t.m;
        ASSERT_TRUE(m.deshacerPedido());
        m.nPedido = PEDIDO(m, "PC", 5);
        ASSERT_TRUE(m.clickBtnServirPedido());
        for (int i = 0; i < m.aLineas.size(); ++i)
            if (m.aLineas[i].codart == QLatin1String(k.codart))
                m.selectLinea(i);
        ASSERT_TRUE(k.servir(m, ui)) << S(ui.textos().join('|'));
        const QString cAntes = WORKING(ctx);
        const QString cLotes = ctx.texto("SELECT string_agg(trim(coalesce(numlotei, '')) || '/' || "
                                         "trim(coalesce(numlotep, '')), ',' ORDER BY id) FROM lineasdocfabricatemp");
        m.lMPfull = true;
        ui.olvidar();
        EXPECT_FALSE(m.FinLoteMP());
        EXPECT_EQ(S(MENSAJES(ui).join('|')), S(TMantScanPedidosZadivid::MSG_NO_PREPARADA));
        EXPECT_FALSE(m.lMPfull);
        EXPECT_EQ(S(WORKING(ctx)), S(cAntes));
        EXPECT_EQ(S(ctx.texto("SELECT string_agg(trim(coalesce(numlotei, '')) || '/' || trim(coalesce(numlotep, '')), "
                              "',' ORDER BY id) FROM lineasdocfabricatemp")),
            S(cLotes));
        EXPECT_TRUE(ui.sinRespuestasPendientes());
    }
}

// The connection of a terminal reconnects on its own when its session ends
// between two operations, and the order's session lock ends with the old
// session: the terminal takes it again before it writes, so that an
// administrator cannot free the order under it. When the order was freed
// (and taken by another terminal) while it had no session, it writes
// nothing, goes back to the list and says so.
TEST(TMantScanPedidosZadivid, ReclamoTrasReconexion)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    const QString cEsquema = TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO);
    TPGconnection c1(bd.conninfo(), cEsquema), c2(bd.conninfo(), cEsquema);
    ASSERT_TRUE(c1.Connect());
    ASSERT_TRUE(c2.Connect());
    ctx.p->bPideClave = [](const QString&, const QString&) { return true; };
    auto terminar = [&] {
        const int nPid = c1.getTerminal();
        ASSERT_GT(nPid, 0);
        ASSERT_TRUE(ctx.ejecutar(QString("SELECT pg_terminate_backend(%1)").arg(nPid)));
        for (int i = 0; i < 500 && ctx.numero(QString("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(nPid));
             ++i)
            QThread::msleep(10);
    };
    auto sirve = [&](TMantScanPedidosZadivid& m, const char* codart, const char* cCant, const char* cLote) {
        for (int i = 0; i < m.aLineas.size(); ++i)
            if (m.aLineas[i].codart == QLatin1String(codart))
                m.selectLinea(i);
        if (m.linea()->isPesado())
            ui.responderDialogo(DLG_FABRICA_ELIGE, [](QVariantMap& d) { d.insert("nResult", 1); return 1; });
        ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD(cCant));
        ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE(cLote));
        return m.servirPesarLinea();
    };
    auto estado = [&] { return ctx.texto("SELECT marcapre || '|' || nseriepc FROM precli WHERE numpre = 5"); };
    Terminal t1(&c1, "T1");
    ASSERT_TRUE(t1.m.clickBtnServirPedido());
    ASSERT_TRUE(sirve(t1.m, "HAMB", "1.5", "LH1"));
    const int nPid = c1.getTerminal();
    terminar();
    ui.olvidar();
    ASSERT_TRUE(sirve(t1.m, "A1", "3", "LA1")) << S(ui.textos().join('|'));
    EXPECT_NE(c1.getTerminal(), nPid);
    EXPECT_TRUE(MENSAJES(ui).isEmpty()) << S(MENSAJES(ui).join('|'));
    // The claim is whole again: the administrator cannot free it.
    Terminal t2(&c2, "T2");
    ui.olvidar();
    EXPECT_FALSE(t2.m.liberarPedidoAdmin());
    EXPECT_TRUE(ui.vio(TMantScanPedidosZadivid::MSG_LIBERAR_VIVO));
    EXPECT_EQ(S(estado()), "O|T1");

    // Its session ends again; now the administrator frees the order and the
    // second terminal takes it before the first one writes.
    terminar();
    t2.m.loadPedidosFabricar();
    t2.m.nPedido = PEDIDO(t2.m, "PC", 5);
    EXPECT_TRUE(t2.m.liberarPedidoAdmin());
    t2.m.nPedido = PEDIDO(t2.m, "PC", 5);
    ASSERT_TRUE(t2.m.clickBtnServirPedido());
    const QString cCopia = WORKING(ctx);
    ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD("7"));
    ui.olvidar();
    EXPECT_FALSE(t1.m.setUnidades());
    EXPECT_EQ(S(MENSAJES(ui).join('|')), S(TMantScanPedidosZadivid::MSG_OTRO_USUARIO));
    EXPECT_FALSE(t1.m.lSirviendo);
    EXPECT_TRUE(t1.m.aLineas.isEmpty());
    EXPECT_EQ(S(WORKING(ctx)), S(cCopia));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdocfabricatemp WHERE unidades = 7"), 0);
    EXPECT_EQ(S(estado()), "O|T2");
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    ctx.p->bPideClave = nullptr;
}

// The order's notes in the notes viewer, read only; the title of the
// packing-only view names a manufacturing order as such; packing weighs
// showing the terminal's label format.
TEST(TMantScanPedidosZadivid, NotasTituloYFormatoDeEtiqueta)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSFABRICA(ctx));
    Terminal t(ctx.con(), "T1");
    TMantScanPedidosZadivid& m = t.m;
    ui.responderDialogo(DLG_NOTASDOC, [](QVariantMap& d) {
        EXPECT_EQ(S(d.value("nota").toString()), "Entregar antes de las 10");
        EXPECT_TRUE(d.value("consulta").toBool());
        return 1;
    });
    EXPECT_TRUE(m.verNotas());
    m.nPedido = PEDIDO(m, "OF", 2);
    EXPECT_FALSE(m.verNotas());
    EXPECT_TRUE(ui.sinRespuestasPendientes());

    ASSERT_TRUE(ctx.ejecutar("UPDATE precli SET estadofab = 'B'"));
    ASSERT_TRUE(m.loadPedidosFabricar());
    struct {
        const char* cTipo;
        qint64 n;
        const char* cTitulo;
    } aTitulos[] = {{"OF", 2, "Orden de Fabricación: A-2 Fecha: 02/03/2026"},
        {"PC", 5, "Sirviendo Pedido: A-5 Fecha: 01/03/2026 Cliente: Cliente Uno"}};
    for (const auto& k : aTitulos) {
        m.nPedido = PEDIDO(m, k.cTipo, k.n);
        ASSERT_TRUE(m.clickBtnEnvasarMulti());
        EXPECT_EQ(S(m.cTitulo), k.cTitulo);
        ASSERT_TRUE(m.clickBtnFinServirPedido());
    }

    // Packing a served line at the scale: the weighing shows the label format.
    ASSERT_TRUE(ctx.ejecutar("UPDATE precli SET estadofab = ''"));
    m.nPedido = PEDIDO(m, "PC", 5);
    ASSERT_TRUE(m.clickBtnServirPedido());
    ui.responderDialogo(DLG_FABRICA_ELIGE, [](QVariantMap& d) { d.insert("nResult", 1); return 1; });
    ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD("4"));
    ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LH1"));
    ASSERT_TRUE(m.servirPesarLinea());
    if (!ctx.p->oHardware)
        ctx.p->oHardware = std::make_unique<THardware>();
    ctx.p->oHardware->setFormatoEtiq("Etiqueta 60x40 ");
    m.lConBascula = true;
    QString cFormato = "-";
    ui.responderDialogo(TPesadaBascula::DIALOGO_FABRICA, [&cFormato](QVariantMap& d) {
        EXPECT_TRUE(d.value("lEnvasando").toBool());
        cFormato = d.value("cFormatoEtiq").toString();
        d.insert("lPesadaOk", true);
        d.insert("nPeso", QVariant::fromValue(TDecimal(0)));
        return 1;
    });
    EXPECT_TRUE(m.clickBtnEnvasar());
    EXPECT_EQ(S(cFormato), "Etiqueta 60x40");
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The order's units stay once in the delivery note however many sub-lines
// serve the line, by a new line or by several batch labels.
TEST(TMantScanPedidosZadivid, UnidadesUnaVezEnElAlbaran)
{
    struct Caso {
        const char* cQue;
        bool lEtiquetas;
    };
    for (const Caso& k : {Caso{"nueva línea", false}, Caso{"etiquetas", true}}) {
        SCOPED_TRACE(k.cQue);
        PREPARA_VENTAS(bd);
        ASSERT_TRUE(DATOSFABRICA(ctx));
        ASSERT_TRUE(ctx.ejecutar("UPDATE lineasdoc SET unidades = 2 WHERE tipodoc = 'PC' AND codart = 'HAMB'"));
        Terminal t(ctx.con(), "T1");
        TMantScanPedidosZadivid& m = t.m;
        ASSERT_TRUE(m.clickBtnServirPedido());
        if (k.lEtiquetas) {
            ui.responderDialogo(DLG_FABRICA_ELIGE, [](QVariantMap& d) { d.insert("nResult", 2); return 1; });
            ui.responderDialogo(DLG_FABRICA_LOTE_CBARRAS, [](QVariantMap& d) {
                auto* o = d.value("mant").value<TLecturaLotes*>();
                EXPECT_EQ(o->seekCodBar(ETIQUETAHAMB("1.5", 1)), TLecturaLotes::Resultado::Leida);
                EXPECT_EQ(o->seekCodBar(ETIQUETAHAMB("2.5", 2)), TLecturaLotes::Resultado::Leida);
                return 1;
            });
            ASSERT_TRUE(m.servirPesarLinea()) << S(ui.textos().join('|'));
        } else {
            for (const char* c : {"1.5", "2.5"}) {
                if (QString(c) == "2.5") {
                    ASSERT_TRUE(m.NewLineaPendienteServir());
                }
                ui.responderDialogo(DLG_FABRICA_ELIGE, [](QVariantMap& d) { d.insert("nResult", 1); return 1; });
                ui.responderDialogo(DLG_CANTIDAD_TACTIL, CANTIDAD(c));
                ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LH1"));
                ASSERT_TRUE(m.servirPesarLinea());
            }
        }
        ASSERT_TRUE(m.clickBtnFinServirPedido());
        m.nPedido = PEDIDO(m, "PC", 5);
        ui.responderDialogo(DLG_FIN_FABRICA, [](QVariantMap&) { return 1; });
        ASSERT_TRUE(m.clickBtnFinPedido()) << S(ui.textos().join('|'));
        EXPECT_EQ(S(ctx.texto("SELECT string_agg(cantidad::float8 || '/' || unidades::float8, ',' ORDER BY linea) "
                              "FROM lineasdoc WHERE tipodoc = 'SV' AND codart = 'HAMB'")),
            "1.5/2,2.5/0");
    }
}
