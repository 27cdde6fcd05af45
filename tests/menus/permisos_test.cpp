// Restrictions of table accesos against the real server: the letter each
// action gets, the administrator who never carries restrictions, a
// restricted user who cannot open a forbidden screen by the menu, by a
// button, by the blind menu, by a record look-up or by calling the
// dispatcher, and the letter that reaches the page and goes with it.
#include "MenusPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMENUpersiana.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TfrmPadreFicha2.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace {

// Every node of the tree that runs the action.
QList<const TNodoMenu*> nodos(const TNodoMenu& n, const QString& cAccion)
{
    QList<const TNodoMenu*> a;
    if (n.cAccion == cAccion)
        a << &n;
    for (const TNodoMenu& h : n.aHijos)
        a << nodos(h, cAccion);
    return a;
}

} // namespace

TEST(Permisos, LetrasYOpcionesProhibidasPorGrupoYUsuario)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.usuario("PEPE", "CAJA");
    c.usuario("OTRO", "CAJA");
    c.restringir("CAJA", true, "B", "(1-3)", "M");
    c.restringir("pepe", false, "B", "(1-3)", "C"); // user names in any case
    c.restringir("CAJA", true, "B", "(1-1)", "M");
    c.restringir("PEPE", false, "B", "(1-2)", "N");
    c.restringir("CAJA", true, "N", "(1-4)   ");   // trailing blanks as stored by older data
    c.restringir("PEPE", false, "N", "(10)");      // a popup: everything under it
    c.restringir("CAJA", true, "B", "(2-2)", "M"); // one action, two entries
    c.restringir("PEPE", false, "B", "(50-2)", "N");
    c.restringir("PEPE", false, "B", "(2-3)", "N");
    c.restringir("CAJA", true, "N", "(11-1)");     // two entries share the id
    const struct {
        const char* cAccion;
        bool lPermitida;
        const char* cLetra;
    } aCasos[] = {
        {"FClientes", true, "C"},      // group M, user C: C wins
        {"FArticuMini", true, "M"},    // the group's letter
        {"FFamilias", true, "N"},      // the user's letter
        {"ffamilias", true, "N"},      // names in any case
        {"FProveedores", false, ""},   // stored id with trailing blanks
        {"util_datoemp", false, ""},   // under a barred popup
        {"util_envrec", false, ""},
        {"FplanContable", true, "C"},  // M on one entry and N on the other forbid both
        {"FpanelBalances", true, "N"}, // only (2-3) carries a letter
        {"Ftpvtactilrest", false, ""}, // (11-1) in the first point-of-sale group
        {"FTicketsTPV", false, ""},    // and in the second: both barred
        {"FCierreCaja", true, ""},
        {"Salir", true, ""},
        {"accion_inexistente", true, ""},
    };
    auto m = c.modulos("REDARURIZU", "PEPE");
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cAccion);
        EXPECT_EQ(m->isAccionPermitida(k.cAccion), k.lPermitida);
        if (k.lPermitida) {
            EXPECT_EQ(m->letraAccion(k.cAccion), QString::fromUtf8(k.cLetra));
        }
        for (const TNodoMenu* n : nodos(m->oMenu, k.cAccion))
            EXPECT_EQ(n->lActivo, k.lPermitida) << n->cId.toStdString();
    }
    EXPECT_EQ(m->letraOpcion("(1-3)"), "C");
    EXPECT_TRUE(m->isOpcionOFF("(1-4)"));
    // The group's rows come before the user's.
    EXPECT_EQ(m->LoadOFF("PEPE", false, "B"),
              (QStringList{"(1-3)M", "(1-1)M", "(2-2)M", "(1-3)C", "(1-2)N", "(50-2)N", "(2-3)N"}));
    // Another user of the group has only the group's restrictions.
    auto o = c.modulos("REDARURIZU", "OTRO");
    EXPECT_EQ(o->letraAccion("FClientes"), "M");
    EXPECT_TRUE(o->isAccionPermitida("util_datoemp"));
    EXPECT_FALSE(o->isAccionPermitida("FProveedores"));
    EXPECT_TRUE(ui.textos().isEmpty());
}

TEST(Permisos, ElAdministradorNuncaLlevaRestriccionesYNaceSinClave)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.sql("DELETE FROM usuario; DELETE FROM grupos;");
    c.restringir("ADMIN", false, "N", "(1)");
    c.restringir("admin", false, "B", "(1-3)", "C");
    c.restringir("Vantora", true, "N", "(2)");
    c.restringir("VANTORA", true, "N", "(3)");
    c.restringir("CAJA", true, "N", "(4)");
    auto m = c.modulos("REDARURIZU");
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM vantora_config.accesos"), "1");
    EXPECT_EQ(c.bd.valor("SELECT grupo || '/' || empresa FROM vantora_config.grupos"), "Vantora/EMPRESA");
    EXPECT_EQ(c.bd.valor("SELECT usuario || '/' || grupo || '/' || empresa || '/' || nombreusu FROM "
                         "vantora_config.usuario"),
              "ADMIN/Vantora/EMPRESA/Administrador del Sistema");
    // No password yet: an empty field, so the automatic entry needs no hash check.
    EXPECT_EQ(c.bd.valor("SELECT '[' || clave || ']' FROM vantora_config.usuario"), "[]");
    // A second start adds nothing.
    c.modulos("REDARURIZU");
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM vantora_config.usuario"), "1");
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM vantora_config.grupos"), "1");
    EXPECT_TRUE(m->isAccionPermitida("FArticuMini"));
}

TEST(Permisos, UsuarioRestringidoNoEntraPorNingunCamino)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "N", "(1-3)");  // customers
    c.restringir("PEPE", false, "N", "(1-5)");  // works, also a technician button
    c.restringir("PEPE", false, "N", "(10)");   // utilities: company data, terminal
    c.restringir("PEPE", false, "N", "(11-1)"); // the touch sale
    c.sql("SET search_path TO empresa_empresa; INSERT INTO cliente (codigoc, rsocialc) VALUES ('C1', 'Uno')");
    AccionFalsa aClientes("FClientes"), aObras("FObras"), aDatos("util_datoemp"), aConfig("util_configtpv"),
        aTactil("Ftpvtactilrest"), aArticulos("FArticuMini");
    oP->lTecnico = true;
    TFormMenuGestion w;
    w.FormInitialize();
    w.setMenu(c.modulos("REDARURIZU", "PEPE"));
    oP->bEjecutarAccion = [&w](const QString& a) { w.ejecutar(a); };
    const int nStopsAntes = static_cast<int>(ui.vistos().size());
    auto refusals = [&] {
        int n = 0;
        for (const TMensajeVisto& v : ui.vistos())
            n += v.texto == TFmenus::MSG_SIN_ACCESO && v.titulo == TFmenus::TITULO_SIN_ACCESO;
        return n - nStopsAntes;
    };

    // The menu: the entry is there, disabled, and triggering it opens nothing.
    QAction* a = accionDeBarra(w.menuBar(), "FClientes");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isEnabled());
    a->trigger();
    EXPECT_EQ(aClientes.nVeces, 0);
    // The dispatcher called directly, in any case.
    EXPECT_FALSE(TFmenus(&w).run("FClientes"));
    EXPECT_FALSE(TFmenus(&w).run("fclientes"));
    EXPECT_EQ(refusals(), 2);
    // A record look-up that would open the customer's card.
    EXPECT_TRUE(oP->consultaFicha("cliente", "codigoc = $1", "FClientes", {QStringLiteral("C1")}));
    EXPECT_EQ(refusals(), 3);
    // The technician button "Obras" (its entry (1-5) is barred).
    QPushButton* oObras = nullptr;
    for (QPushButton* b : w.aBotonesTecnico)
        if (b->text() == "Obras")
            oObras = b;
    ASSERT_NE(oObras, nullptr);
    EXPECT_FALSE(oObras->isHidden());
    oObras->click();
    EXPECT_EQ(aObras.nVeces, 0);
    // The touch-sale button of the window.
    w.BtnBmp20Click();
    EXPECT_EQ(aTactil.nVeces, 0);
    EXPECT_EQ(refusals(), 5);
    // The blind menu: buttons that leave it open and one that closes it first.
    {
        TFormMENUpersiana f(&w);
        for (QToolButton* b : f.aBotones)
            if (b->text() == "Datos empresa" || b->text() == "Configurar TPV")
                b->click();
    }
    auto lHecho = ALABRIRMODAL([](QWidget* d) {
        for (QToolButton* b : d->findChildren<QToolButton*>())
            if (b->text() == "Clientes")
                b->click();
    });
    TFormMENUpersiana::mostrar(&w);
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(aDatos.nVeces + aConfig.nVeces + aClientes.nVeces, 0);
    EXPECT_EQ(refusals(), 8);
    // What the user may open still opens.
    EXPECT_TRUE(TFmenus(&w).run("FArticuMini"));
    EXPECT_EQ(aArticulos.nVeces, 1);
    oP->bEjecutarAccion = nullptr;
    oP->lTecnico = false;
}

TEST(Permisos, LaLetraLlegaALaFichaYNoPasaALaSiguiente)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "B", "(1-3)", "M");
    TFormMenuGestion w;
    auto m = c.modulos("REDARURIZU", "PEPE");
    w.setMenu(m);
    TfrmPadreFicha2* oFicha = nullptr;
    AccionFalsa aClientes("FClientes");
    aClientes.bAdemas = [&](TFmenus& f) { oFicha = RUNOPCION(f, {}); };
    AccionFalsa aArticulos("FArticuMini");

    // Chosen from the menu bar.
    QAction* a = accionDeBarra(w.menuBar(), "FClientes");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    ASSERT_NE(oFicha, nullptr);
    EXPECT_EQ(oFicha->cPermiso, "M");
    EXPECT_EQ(aClientes.cPermiso, "M");
    EXPECT_EQ(m->cPermisoMantenimiento, "M");
    EXPECT_EQ(w.oFolderProcesos->count(), 1);
    EXPECT_TRUE(w.hayFichasAbiertas());
    EXPECT_EQ(oFicha->oPanelPadre, oFicha);
    // The next action without a letter clears it.
    EXPECT_TRUE(w.ejecutar("FArticuMini"));
    EXPECT_EQ(aArticulos.cPermiso, "");
    EXPECT_EQ(m->cPermisoMantenimiento, "");
    // An action nobody has built yet answers as not available, with no letter left over.
    w.ejecutar("FClientes");
    ui.olvidar();
    EXPECT_FALSE(w.ejecutar("util_import_vantoraold"));
    EXPECT_TRUE(ui.vio("Opción no disponible"));
    EXPECT_EQ(m->cPermisoMantenimiento, "");
}

TEST(Permisos, OtroUsuarioCambiaElMenuSinReiniciar)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.usuario("PEPE", "CAJA");
    c.restringir("CAJA", true, "N", "(1-3)");
    TFormMenuGestion w;
    auto m = c.modulos("ZEREZU");
    w.setMenu(m);
    QMenuBar* oAntes = w.menuBar();
    ASSERT_TRUE(accionDeBarra(oAntes, "FClientes")->isEnabled());
    m->reloadMenu("PEPE");
    EXPECT_NE(w.menuBar(), oAntes);
    EXPECT_FALSE(accionDeBarra(w.menuBar(), "FClientes")->isEnabled());
    EXPECT_FALSE(m->isAccionPermitida("FClientes"));
    m->reloadMenu("ADMIN");
    EXPECT_TRUE(accionDeBarra(w.menuBar(), "FClientes")->isEnabled());
    EXPECT_TRUE(m->isAccionPermitida("FClientes"));
}

TEST(Permisos, PestanasDelPaseDeConstruccion)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    int nAbiertas = 0;
    struct Quitar {
        ~Quitar() { TFmenus::quitar("FClientes"); }
    } oQuitar;
    TFmenus::registrar(
        "FClientes", [&](TFmenus&) { ++nAbiertas; },
        [] { return QStringList{"General", "Riesgo"}; });
    auto m = c.modulos("ZEREZU");
    // The building pass asks for the tabs and opens nothing.
    QStringList aPest;
    for (const TEntradaMenu& e : m->aMenu)
        if (e.cId.startsWith("(1-3-"))
            aPest << e.cId + u'|' + e.cCaption;
    EXPECT_EQ(aPest, (QStringList{"(1-3-1)|[Pestaña]1     General", "(1-3-2)|[Pestaña]2     Riesgo"}));
    EXPECT_EQ(nAbiertas, 0);
}
