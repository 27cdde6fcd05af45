// The entries of salesmen, fertiliser invoices and the profit report's
// cost back-fill open their screens from every edition whose menu has
// them, with the option's letter; the technician button "Borrado" opens
// the purge.
#include "MenusPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "app/TAplicacion.h"
#include "sales/forms/TFormBorraDocs.h"
#include "sales/forms/TFormGenFaccliFert.h"
#include "sales/forms/TFormVentasBeneficio.h"
#include "shell/TCatalogoMenu.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TfrmPadreFicha2.h"

#include <QElapsedTimer>
#include <QPushButton>

namespace {

// The three actions covered here; an edition is tried only when its menu has at least one of them.
const QStringList kAccionesVentasC2{QStringLiteral("FGenFCliFerti"), QStringLiteral("FVendedores"),
                            QStringLiteral("inf_ventabe")};

// Runs the action; a modal dialog it opens is looked at (its class name
// and whether its buttons that write are on) and closed. "" when nothing opened.
QString abre(TFormMenuGestion& w, const QString& cAccion, bool* lEscribe = nullptr)
{
    QString cAbierto;
    // The watcher is armed before the action with a 2000 ms limit; it records the class name and,
    // when asked, whether the writing buttons are on, and then closes the dialog.
    auto lModal = ALABRIRMODAL(
        [&](QWidget* d) {
            cAbierto = QString::fromLatin1(d->metaObject()->className());
            if (auto* f = qobject_cast<TFormGenFaccliFert*>(d); f && lEscribe)
                *lEscribe = f->oBtnMezcla->isEnabled();
            if (auto* f = qobject_cast<TFormVentasBeneficio*>(d); f && lEscribe)
                *lEscribe = f->oBtnSincronizar->isEnabled() && f->oBtnRegenerar->isEnabled();
            d->close();
        },
        2000);
    // The page count before the action tells whether the action added a page.
    const int nAntes = w.oFolderProcesos->count();
    w.ejecutar(cAccion);
    if (*lModal)
        return cAbierto;
    // No modal: the watcher must expire before the next action, or it would
    // take that action's dialog.
    QElapsedTimer t;
    t.start();
    // 2200 ms, 200 more than the watcher's limit, so the watcher has surely expired.
    while (t.elapsed() < 2200)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // No modal and no new page gives "".
    if (w.oFolderProcesos->count() != nAntes + 1)
        return QString();
    auto* f = qobject_cast<TfrmPadreFicha2*>(w.oFolderProcesos->currentWidget());
    if (f && lEscribe)
        *lEscribe = f->cPermiso.isEmpty();
    // A record screen gives "ficha:" plus its letter, for example "ficha:C", and may write only
    // when the letter is empty; any other page gives "pagina".
    return f ? QStringLiteral("ficha:") + f->cPermiso : QStringLiteral("pagina");
}

} // namespace

TEST(MenusVentasC2, CadaEdicionAbreSusPantallas)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    // FVendedores opens a record screen with no letter, so "ficha:".
    const QHash<QString, QString> aEsperado{{"FGenFCliFerti", "TFormGenFaccliFert"},
                                            {"FVendedores", "ficha:"},
                                            {"inf_ventabe", "TFormVentasBeneficio"}};
    int nAbiertas = 0;
    for (const TEdicion& e : EDICIONES()) {
        QList<TGrupoMenu> aGrupos;
        // Editions without menu groups are skipped.
        if (!GRUPOSEDICION(e.cCodigo, false, &aGrupos))
            continue;
        QStringList aEnMenu;
        // Each action is tried once per edition, even if it is listed in several groups.
        for (const TGrupoMenu& g : aGrupos)
            for (const TEntradaMenu& x : g)
                if (kAccionesVentasC2.contains(x.cAccion) && !aEnMenu.contains(x.cAccion))
                    aEnMenu << x.cAccion;
        if (aEnMenu.isEmpty())
            continue;
        // A new window per edition, carrying that edition's modules.
        TFormMenuGestion w;
        w.setMenu(c.modulos(e.cCodigo));
        ACTIVAR(&w);
        for (const QString& a : aEnMenu) {
            SCOPED_TRACE((e.cCodigo + u' ' + a).toStdString());
            // Clears what the script has seen, so vio checks only this action's messages.
            ui.olvidar();
            EXPECT_EQ(abre(w, a), aEsperado.value(a));
            EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
            ++nAbiertas;
        }
    }
    // Across all editions, at least 20 openings have to have happened.
    EXPECT_GE(nAbiertas, 20);
}

TEST(MenusVentasC2, LaLetraDeLaOpcionLlega)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    // PEPE in group CAJA, with restrictions whose letters C and M are expected to reach the
    // screens below.
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "B", "(1-7)", "C");
    c.restringir("PEPE", false, "B", "(3-4)", "M");
    {
        TFormMenuGestion w;
        w.setMenu(c.modulos("REDARURIZU", "PEPE"));
        ACTIVAR(&w);
        bool lEscribe = true;
        // The letter C arrives, and the record screen cannot write.
        EXPECT_EQ(abre(w, "FVendedores", &lEscribe), "ficha:C");
        EXPECT_FALSE(lEscribe);
    }
    TFormMenuGestion w;
    w.setMenu(c.modulos("FERTI", "PEPE"));
    ACTIVAR(&w);
    bool lEscribe = true;
    EXPECT_EQ(abre(w, "FGenFCliFerti", &lEscribe), "TFormGenFaccliFert");
    EXPECT_FALSE(lEscribe);
    // Without a letter the buttons work.
    w.setMenu(c.modulos("FERTI"));
    EXPECT_EQ(abre(w, "FGenFCliFerti", &lEscribe), "TFormGenFaccliFert");
    EXPECT_TRUE(lEscribe);
}

// Consultation only on the profit report's entry: the back-fill shows its
// counts and cannot update.
TEST(MenusVentasC2, ConsultaNoActualizaCostes)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    QString cEdicion;
    // The first edition whose menu has inf_ventabe.
    for (const TEdicion& e : EDICIONES()) {
        QList<TGrupoMenu> aGrupos;
        if (!GRUPOSEDICION(e.cCodigo, false, &aGrupos))
            continue;
        for (const TGrupoMenu& g : aGrupos)
            for (const TEntradaMenu& x : g)
                if (x.cAccion == u"inf_ventabe" && cEdicion.isEmpty())
                    cEdicion = e.cCodigo;
    }
    ASSERT_FALSE(cEdicion.isEmpty());
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "B", "(9-2-8)", "C");
    // Run once as the restricted PEPE and once without a user.
    for (const char* cUsuario : {"PEPE", ""}) {
        SCOPED_TRACE(cUsuario);
        TFormMenuGestion w;
        w.setMenu(*cUsuario ? c.modulos(cEdicion, cUsuario) : c.modulos(cEdicion));
        ACTIVAR(&w);
        bool lEscribe = *cUsuario != 0; // the opposite of what is expected
        EXPECT_EQ(abre(w, "inf_ventabe", &lEscribe), "TFormVentasBeneficio");
        // PEPE's buttons are off; with no user they are on.
        EXPECT_EQ(lEscribe, !*cUsuario);
    }
}

TEST(MenusVentasC2, BotonBorradoAbreLaDepuracion)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    // Technician mode so that the technician buttons exist; it is reset at the end because oP
    // outlives the test.
    oP->lTecnico = true;
    TFormMenuGestion w;
    w.setMenu(c.modulos("ZEDUDIDIZA"));
    ACTIVAR(&w);
    QPushButton* b = nullptr;
    // If several buttons are labelled "Borrado", the last one is the one used.
    for (QPushButton* x : w.aBotonesTecnico)
        if (x->text() == u"Borrado")
            b = x;
    ASSERT_NE(b, nullptr);
    QString cTitulo;
    auto lHecho = ALABRIRMODAL([&](QWidget* d) {
        cTitulo = d->windowTitle();
        EXPECT_NE(qobject_cast<TFormBorraDocs*>(d), nullptr);
        d->close();
    });
    // The click must open TFormBorraDocs as a modal with the purge title, without the
    // not-available message.
    b->click();
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(cTitulo, TIT_BORRADOCS);
    EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
    oP->lTecnico = false;
}
