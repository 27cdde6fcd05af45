// The order-serving screen from its menu entry in every edition whose menu
// has it, and from the scale terminal's button, with the option's letter.
#include "MenusPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "app/TAplicacion.h"
#include "pos/CapturaPantalla.h"
#include "production/forms/TFormOrdenFab.h"
#include "production/forms/TFormScanPedidosZadivid.h"
#include "db/TMySQLdataset.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TComboBox.h"
#include "ui/TInterfazQt.h"
#include "ui/TfrmPadreFicha2.h"
#include "ui/TFormFolder.h"

namespace {
std::string S(const QString& c) { return c.toStdString(); }
}
#include "shell/forms/TFormMenuGestion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

namespace {

// Runs "Ffabricar" from the window's dispatcher: the screen opens modal,
// as at the shop, and is closed by its "SALIR" key once its keys were read
// (with the option's letter).
QList<bool> ABRIR(TFormMenuGestion& w, bool* lAbierta)
{
    QList<bool> a;
    // The screen is the application's modal window once its event loop
    // runs; polled, at most 10 s.
    auto* oReloj = new QTimer;
    QElapsedTimer t;
    t.start();
    QObject::connect(oReloj, &QTimer::timeout, [&a, oReloj, &t] {
        auto* f = qobject_cast<TFormScanPedidosZadivid*>(QApplication::activeModalWidget());
        if (!f && t.elapsed() < 10000)
            return;
        oReloj->stop();
        oReloj->deleteLater();
        if (!f)
            return;
        a << f->oBtnServirPedido->isEnabled() << f->oBtnFinPedido->isEnabled() << f->oBtnRefrescar->isEnabled();
        f->oBtnSalir->click();
    });
    oReloj->start(10);
    w.ejecutar(QStringLiteral("Ffabricar"));
    *lAbierta = a.size() == 3;
    return a;
}

} // namespace

TEST(MenuFabricar, SeAbreEnCadaEdicionConSuLetra)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    c.sql("SET search_path TO empresa_empresa; INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, ffaccl, "
          "estadofab, nseriepc) VALUES ('PC', 'A', 1, 'F', '2026-03-01', '', '')");
    // A working copy left by an order that is gone: opening the screen clears it, unless only looking.
    auto huerfana = [&c](bool lCrear) {
        if (lCrear)
            c.sql("SET search_path TO empresa_empresa; INSERT INTO lineasdocfabricatemp (tipodoc, seriepre, numpre, "
                  "linea, tipomov) VALUES ('PC', 'Z', 9, 1, 'LIN')");
        return oP->oMySQL->valor("SELECT count(*) FROM lineasdocfabricatemp WHERE seriepre = 'Z'").toDecimal().toLongLong();
    };
    for (const char* cEdicion : {"DURUROVAVUZBAS", "DURUROVAVUZ", "REDARURIZU", "DODEDODAZIZ"}) {
        SCOPED_TRACE(cEdicion);
        TFormMenuGestion w;
        w.setMenu(c.modulos(QString::fromLatin1(cEdicion)));
        bool lAbierta = false;
        huerfana(true);
        EXPECT_EQ(ABRIR(w, &lAbierta), (QList<bool>{true, true, true}));
        EXPECT_TRUE(lAbierta);
        EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
        EXPECT_EQ(huerfana(false), 0);
    }
    // Consult only: nothing that serves or finishes.
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "B", "(7-4)", "C");
    TFormMenuGestion w;
    w.setMenu(c.modulos(QStringLiteral("REDARURIZU"), QStringLiteral("PEPE")));
    bool lAbierta = false;
    huerfana(true);
    EXPECT_EQ(ABRIR(w, &lAbierta), (QList<bool>{false, false, true}));
    EXPECT_TRUE(lAbierta);
    // Nothing written: the leftover copy is still there.
    EXPECT_EQ(huerfana(false), 1);
}

// Manufacturing orders: a record page in the process folder from each
// edition's entry, with the option's letter.
TEST(MenuFabricar, OrdenesDeFabricacionEnCadaEdicion)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    c.p.loadSeries();
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "B", "(7-1)", "C");
    for (const char* cEdicion : {"DURUROVAVUZBAS", "DURUROVAVUZ", "REDARURIZU", "DODEDODAZIZ"}) {
        for (const char* cUsuario : {"ADMIN", "PEPE"}) {
            SCOPED_TRACE(std::string(cEdicion) + " " + cUsuario);
            TFormMenuGestion w;
            w.setMenu(c.modulos(QString::fromLatin1(cEdicion), QString::fromLatin1(cUsuario)));
            w.resize(1024, 768);
            w.oFolderResize->nAltoPantalla = 768;
            const int n = w.oFolderProcesos->count();
            ui.olvidar();
            w.ejecutar(QStringLiteral("Fordenfab"));
            EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
            ASSERT_EQ(w.oFolderProcesos->count(), n + 1);
            auto* p = qobject_cast<TfrmPadreFicha2*>(w.oFolderProcesos->currentWidget());
            ASSERT_NE(p, nullptr);
            EXPECT_NE(dynamic_cast<TFormOrdenFab*>(p->oPanel), nullptr);
            EXPECT_EQ(S(p->cPermiso), QString(cUsuario) == "PEPE" ? "C" : "");
            if (QString(cEdicion) == "REDARURIZU" && QString(cUsuario) == "ADMIN") {
                // The order's lines under their own titles.
                auto* o = dynamic_cast<TFormOrdenFab*>(p->oPanel);
                ASSERT_NE(o->oBrwLineas, nullptr);
                QStringList aTitulos;
                for (const TColumnaBrowse& col : o->oBrwLineas->aCols())
                    if (col.lVisible)
                        aTitulos << col.cHeader;
                EXPECT_EQ(S(aTitulos.join('|')),
                    "Referencia|Alm|Descripción|Uds.|Cantidad|Servido|%Dto|Precio|%IVA|T. Línea|Precio II|"
                    "T.Línea II|Serie Fra|N. Fra.|Linea Fra.|U. Medida|Tipo Tara|Peso Tara|Lote Interno|fcaduca|"
                    "Lote Fabrica");
                abrir(w);
                captura(w, QStringLiteral("TFormOrdenFab"));
            }
        }
    }
}

namespace {

// The "Situación" words of the search's rows.
QStringList SITUACION(TFormScanOrdenFab& f)
{
    QStringList a;
    for (const TColumnaBrowse& col : f.oBrowse->aCols())
        if (col.cHeader == QStringLiteral("Situación") && col.bData)
            for (int i = 0; i < f.busca()->filasResultado().size(); ++i)
                a << col.bData(i).toString();
    return a;
}

} // namespace

// The search of manufacturing orders from the order page: only orders, their
// state in words, the state filter, and the chosen order shown for
// consultation; the dialog as it looks on a 1024 x 768 screen.
TEST(MenuFabricar, BusquedaDeOrdenesYConsulta)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    c.p.loadSeries();
    c.sql("SET search_path TO empresa_empresa; INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, ffaccl, "
          "codigoc, estadofab, nseriepc) VALUES ('OF', 'A', 1, 'F', '2026-03-01', '', '', ''), "
          "('OF', 'A', 2, 'O', '2026-03-02', '', 'B', 'T1'), ('OF', 'A', 3, 'T', '2026-03-03', '', '', ''), "
          "('PC', 'A', 4, 'F', '2026-03-04', 'C1', '', '')");
    TFormMenuGestion w;
    w.setMenu(c.modulos(QStringLiteral("REDARURIZU")));
    w.resize(1024, 768);
    w.oFolderResize->nAltoPantalla = 768;
    w.ejecutar(QStringLiteral("Fordenfab"));
    auto* p = qobject_cast<TfrmPadreFicha2*>(w.oFolderProcesos->currentWidget());
    ASSERT_NE(p, nullptr);
    auto* o = dynamic_cast<TFormOrdenFab*>(p->oPanel);
    ASSERT_NE(o, nullptr);
    TInterfazQt q;
    QStringList aTodas, aTerminadas;
    ui.responderDialogo(DLG_SCANORDENFAB, [&](QVariantMap& d) {
        auto lHecho = ALABRIRMODAL([&](QWidget* v) {
            auto* f = qobject_cast<TFormScanOrdenFab*>(v);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(S(f->windowTitle()), "Búsqueda Órdenes de fabricación");
            f->oBtnBusca->click();
            aTodas = SITUACION(*f);
            // At its design size, as on a 1024 x 768 screen (the test screen is bigger).
            f->resize(f->nOrgWidth, f->nOrgHeight);
            esperar(20);
            captura(*f, QStringLiteral("TFormScanOrdenFab"));
            ASSERT_EQ(S(f->oEstado->itemText(3)), "T. Terminado Fabricar");
            f->oEstado->setCurrentIndex(3);
            emit f->oEstado->activated(3);
            aTerminadas = SITUACION(*f);
            f->oBtnOk->click();
        });
        const int r = q.dialogo(DLG_SCANORDENFAB, d);
        EXPECT_TRUE(*lHecho);
        return r;
    });
    ASSERT_TRUE(o->OnBuscar(p, nullptr));
    EXPECT_EQ(S(aTodas.join('|')), "A Fabricar|Ocupado Fabricando|Terminado fabricar");
    EXPECT_EQ(S(aTerminadas.join('|')), "Terminado fabricar");
    EXPECT_TRUE(p->lConsulta());
    EXPECT_EQ(o->oDsCab->get(QStringLiteral("numpre")).toDecimal().toLongLong(), 3);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}
