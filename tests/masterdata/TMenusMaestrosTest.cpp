// The master-data entries of every edition's menu open their screens, and
// the option's letter reaches them: the record pages and the family page
// refuse what the letter forbids, the warehouse dialog greys its buttons.
#include "MaestrosPrueba.h"

#include "masterdata/forms/TAccionesMaestrosQt.h"
#include "masterdata/forms/TFormFamilias.h"
#include "masterdata/forms/TFormMantAlmacenes.h"
#include "shell/TCatalogoMenu.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TBarraLateral.h"
#include "ui/TfrmPadreFicha2.h"

#include <QPushButton>
#include <QToolButton>

namespace {

// The actions looked for in each edition's menu. The first test runs only those found in an
// edition's menu, and each one once, even when several groups list it.
const QStringList kAcciones{QStringLiteral("FArticuMini"), QStringLiteral("FArticu"), QStringLiteral("FFamilias"), QStringLiteral("FClientes"),
                            QStringLiteral("FProveedores"), QStringLiteral("FObras"), QStringLiteral("FAlmacenes"),
                            QStringLiteral("FAlmacenesmov"), QStringLiteral("util_import_txt"), QStringLiteral("FTallas")};

// Runs the action on the window; a modal dialog it opens is looked at and closed.
// The watch lasts as long as the action: a busy machine may take a while to
// open the dialog, and a watch left behind must not catch the next action's.
bool abre(TFormMenuGestion& w, const QString& cAccion, QString* cPermiso = nullptr)
{
    // Set by the watch when the action opens a modal dialog. A dialog adds no tab, so in that case
    // the tab count is not checked.
    bool lModal = false;
    QPointer<QTimer> oVigia;
    auto lAbierto = ALABRIRMODAL(
        [&](QWidget* d) {
            lModal = true;
            // The warehouse dialog's letter is read from two buttons. Both enabled gives an empty
            // letter, only "new" greyed gives "M", only "modify" greyed gives "N", and both greyed
            // gives "C".
            if (auto* f = qobject_cast<TFormMantAlmacenes*>(d); f && cPermiso)
                *cPermiso = f->oBtnNueva->isEnabled() ? (f->oBtnModificar->isEnabled() ? QString() : QStringLiteral("N"))
                                                      : (f->oBtnModificar->isEnabled() ? QStringLiteral("M") : QStringLiteral("C"));
            // Closing the dialog lets the modal call inside ejecutar return.
            d->close();
        },
        120000, &oVigia);
    const int nAntes = w.oFolderProcesos->count();
    w.ejecutar(cAccion);
    // Deleting through the QPointer ends the watch before the next action. If the timer is already
    // gone, the pointer is null and the delete does nothing.
    delete oVigia.data();
    if (lModal)
        return true;
    // A page-opening action must add exactly one tab. Any other count means it opened nothing, or
    // more than expected.
    if (w.oFolderProcesos->count() != nAntes + 1)
        return false;
    QWidget* p = w.oFolderProcesos->currentWidget();
    // The letter is read only from a record page or the family page. Any other page leaves the
    // caller's value untouched.
    if (cPermiso) {
        if (auto* f = qobject_cast<TfrmPadreFicha2*>(p))
            *cPermiso = f->cPermiso;
        else if (auto* g = qobject_cast<TFormFamilias*>(p))
            *cPermiso = g->cPermiso;
    }
    return true;
}

} // namespace

TEST_F(MaestrosPG, CadaEdicionAbreSusFichasDeMaestros)
{
    INSTALARMAESTROSQT();
    int nAbiertas = 0;
    for (const TEdicion& e : EDICIONES()) {
        QList<TGrupoMenu> aGrupos;
        if (!GRUPOSEDICION(e.cCodigo, false, &aGrupos))
            continue;
        QStringList aEnMenu;
        for (const TGrupoMenu& g : aGrupos)
            for (const TEntradaMenu& x : g)
                if (kAcciones.contains(x.cAccion) && !aEnMenu.contains(x.cAccion))
                    aEnMenu << x.cAccion;
        if (aEnMenu.isEmpty())
            continue;
        // Each edition gets its own modules object logged in as ADMIN, stored in p.oModulos before
        // the menu window is built on it.
        auto m = std::make_shared<TModulos>(p.oZorvConexion.get(), e.cCodigo);
        m->cUsuarioLogin = QStringLiteral("ADMIN");
        ASSERT_TRUE(m->Create());
        p.oModulos = m;
        TFormMenuGestion w;
        w.setMenu(m);
        for (const QString& a : aEnMenu) {
            SCOPED_TRACE((e.cCodigo + u' ' + a).toStdString());
            // Earlier messages are forgotten so that MSG_NO_DISPONIBLE is checked against this
            // action alone.
            ui.olvidar();
            EXPECT_TRUE(abre(w, a));
            EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
            ++nAbiertas;
        }
    }
    // The count adds up the actions of every edition checked, so more than 30 shows that most
    // editions were not skipped.
    EXPECT_GT(nAbiertas, 30);
}

TEST_F(MaestrosPG, LaLetraDeLaOpcionLlegaALasFichasDeMaestros)
{
    INSTALARMAESTROSQT();
    // The access rows give PEPE one letter per option, in the same order as the letters that
    // aCasos expects.
    ejecutarConfig(QStringLiteral(
        "INSERT INTO grupos (grupo, empresa) VALUES ('CAJA', 'EMPRESA');"
        "INSERT INTO usuario (usuario, grupo, empresa, clave) VALUES ('PEPE', 'CAJA', 'EMPRESA', '');"
        "INSERT INTO accesos (grupo, usuario, tipoacceso, opcion, tipoboton) VALUES"
        " ('', 'PEPE', 'B', '(1-1)', 'C'), ('', 'PEPE', 'B', '(1-2)', 'M'), ('', 'PEPE', 'B', '(1-3)', 'N'),"
        " ('', 'PEPE', 'B', '(1-4)', 'C'), ('', 'PEPE', 'B', '(1-5)', 'M'), ('', 'PEPE', 'B', '(1-9-1)', 'C')"));
    auto m = std::make_shared<TModulos>(p.oZorvConexion.get(), QStringLiteral("REDARURIZU"));
    m->cUsuarioLogin = QStringLiteral("PEPE");
    ASSERT_TRUE(m->Create());
    p.oModulos = m;
    TFormMenuGestion w;
    w.setMenu(m);
    const struct {
        const char* cAccion;
        const char* cLetra;
    } aCasos[] = {{"FArticuMini", "C"}, {"FFamilias", "M"}, {"FClientes", "N"},
                  {"FProveedores", "C"}, {"FObras", "M"}, {"FAlmacenes", "C"}};
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cAccion);
        // "?" is a value no page reports. If the opened page is of neither kind, it stays "?" and
        // the comparison fails.
        QString cLetra = QStringLiteral("?");
        EXPECT_TRUE(abre(w, QString::fromLatin1(c.cAccion), &cLetra));
        EXPECT_EQ(cLetra, QString::fromLatin1(c.cLetra));
    }
    // A page opened with "C" offers no new record.
    w.ejecutar(QStringLiteral("FClientes"));
    auto* f = qobject_cast<TfrmPadreFicha2*>(w.oFolderProcesos->currentWidget());
    ASSERT_NE(f, nullptr);
    // FClientes was given "N" for PEPE, and its page keeps that letter when opened again.
    ASSERT_EQ(f->cPermiso, QStringLiteral("N"));
    w.ejecutar(QStringLiteral("FProveedores"));
    auto* g = qobject_cast<TfrmPadreFicha2*>(w.oFolderProcesos->currentWidget());
    ASSERT_NE(g, nullptr);
    // FProveedores has "C", so the new-record key must not start editing.
    TECLA(g, Qt::Key_N);
    EXPECT_FALSE(g->lEditando());
}
