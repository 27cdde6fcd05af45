// The order-serving screen from its menu entry in every edition whose menu
// has it, and from the scale terminal's button, with the option's letter.
#include "MenusPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "app/TAplicacion.h"
#include "pos/CapturaPantalla.h"
#include "production/forms/TFormOrdenFab.h"
#include "production/forms/TFormScanPedidosZadivid.h"
#include "ui/TfrmPadreFicha2.h"
#include "ui/TFormFolder.h"

namespace {
std::string S(const QString& c) { return c.toStdString(); }
}
#include "shell/forms/TFormMenuGestion.h"

#include <QPushButton>

namespace {

// Runs "Ffabricar" from the window's dispatcher; the screen it opens is
// built as the action builds it (shown, not modal), with the option's
// letter; the state of its keys.
QList<bool> ABRIR(TFormMenuGestion& w, bool* lAbierta)
{
    QList<bool> a;
    AccionFalsa oAccion(QStringLiteral("Ffabricar"));
    oAccion.bAdemas = [&a](TFmenus& m) {
        TFormScanPedidosZadivid f(oP->oMySQL.get(), QStringLiteral("T1"), false);
        f.cPermiso = m.cPermiso();
        f.show();
        f.refrescarBotones();
        a << f.oBtnServirPedido->isEnabled() << f.oBtnFinPedido->isEnabled() << f.oBtnRefrescar->isEnabled();
    };
    w.ejecutar(QStringLiteral("Ffabricar"));
    *lAbierta = oAccion.nVeces == 1;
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
    for (const char* cEdicion : {"DURUROVAVUZBAS", "DURUROVAVUZ", "REDARURIZU", "DODEDODAZIZ"}) {
        SCOPED_TRACE(cEdicion);
        TFormMenuGestion w;
        w.setMenu(c.modulos(QString::fromLatin1(cEdicion)));
        bool lAbierta = false;
        EXPECT_EQ(ABRIR(w, &lAbierta), (QList<bool>{true, true, true}));
        EXPECT_TRUE(lAbierta);
        EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
    }
    // Consult only: nothing that serves or finishes.
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "B", "(7-4)", "C");
    TFormMenuGestion w;
    w.setMenu(c.modulos(QStringLiteral("REDARURIZU"), QStringLiteral("PEPE")));
    bool lAbierta = false;
    EXPECT_EQ(ABRIR(w, &lAbierta), (QList<bool>{false, false, true}));
    EXPECT_TRUE(lAbierta);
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
                abrir(w);
                captura(w, QStringLiteral("TFormOrdenFab"));
            }
        }
    }
}
