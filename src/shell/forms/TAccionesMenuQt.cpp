/*
 * Glue between the menu dispatcher, the global context oP and the start-up steps on Qt.
 * VENTANAMENU finds the main window behind a TFmenus, and RUNOPCION and RUNPAGINA add pages to
 * that window's process folder. TITULOACCION reads captions from the menu that oP's modules hold.
 * INSTALARMENUSQT registers the user maintenance action, hooks record look-ups and field pictures
 * to oP, and fills the PASOSARRANQUE slots. Those slots cover the edition check, the window, the
 * login, the menu build, the title and the user switch. login creates oP->oModulos when it is
 * absent, and iniModulosMenu then reuses that same object. Most functions return null or false at
 * once when oP or its connection is missing.
 */
#include "shell/forms/TAccionesMenuQt.h"

#include "base/TInterfaz.h"
#include "shell/TFmenus.h"
#include "shell/TMantUsuarios.h"
#include "shell/TModulos.h"
#include "shell/TPasosArranque.h"
#include "shell/TPublic.h"
#include "shell/TRunInicioVantora.h"
#include "shell/TUsuarios.h"
#include "shell/forms/TFormMenuGestion.h"
#include "shell/forms/TFormMenuTACTILbalanza.h"
#include "shell/forms/TFormMenuTACTILhosteleria2.h"
#include "shell/forms/TFormUsuarioLogin.h"
#include "shell/forms/TFormUsuarios.h"
#include "shell/forms/TTecladoPantalla.h"
#include "db/TMySQLcontrols.h"
#include "ui/TBusca.h"
#include "ui/TDialogosMensaje.h"
#include "ui/TFormFolder.h"
#include "ui/TfrmPadreFicha2.h"

#include <QApplication>

TFormMenuBase* VENTANAMENU(TFmenus& m)
{
    // dynamic_cast gives null both when oform is null and when it is a window of another kind, so
    // every caller must check the result.
    return dynamic_cast<TFormMenuBase*>(m.oform);
}

QString TITULOACCION(const QString& cAccion)
{
    // Returns "" when there is no context, no modules object, or only blank text to search for.
    if (!oP || !oP->oModulos || cAccion.trimmed().isEmpty())
        return QString();
    // The first non-popup entry wins. Both sides are trimmed and case is ignored, so " fclientes"
    // finds "FClientes".
    for (const TEntradaMenu& e : oP->oModulos->aMenu) {
        if (e.lPopup || e.cAccion.trimmed().compare(cAccion.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        // "&&" is a real ampersand; a lone "&" marks the entry's key.
        QString c = e.cCaption;
        // The doubled ampersand is parked in a placeholder so remove() does not take it. For
        // example, "Datos && &Empresa" becomes "Datos \x01 &Empresa", then "Datos \x01 Empresa",
        // and finally "Datos & Empresa".
        c.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(QStringLiteral("\x01"), QStringLiteral("&"));
        return c.trimmed();
    }
    return QString();
}

TfrmPadreFicha2* RUNOPCION(TFmenus& m, const std::function<void(TfrmPadreFicha2*)>& bPanel)
{
    TFormMenuBase* w = VENTANAMENU(m);
    if (!w)
        return nullptr;
    // The page lives in the window's process folder and carries the action's permission letter.
    auto* p = new TfrmPadreFicha2(w->oFolderProcesos, m.cPermiso());
    // The tab carries the menu entry's caption until the page names itself.
    if (const QString c = TITULOACCION(m.cAccion()); !c.isEmpty())
        p->setTitleMant(c);
    p->oPanelPadre = p;
    p->bTeclado = [](TfrmPadreFicha2* f) { SWITCHTECLADOONOFF(f); };
    // The callback gets the folder page back as a TFormFolder. It casts it to the TfrmPadreFicha2
    // created above, and it skips an empty bPanel.
    w->oFolderResize->addPest(p, false, true, [bPanel](TFormFolder* f) {
        if (bPanel)
            bPanel(static_cast<TfrmPadreFicha2*>(f));
    });
    return p;
}

TFormFolder* RUNPAGINA(TFmenus& m, const std::function<TFormFolder*(QTabWidget*)>& bPagina)
{
    TFormMenuBase* w = VENTANAMENU(m);
    if (!w || !bPagina)
        return nullptr;
    // The builder makes the page on the folder. A null page is not added, and the null is returned
    // to the caller.
    TFormFolder* p = bPagina(w->oFolderProcesos);
    if (p)
        w->oFolderResize->addPest(p, true, false);
    return p;
}

namespace {

QWidget* ventanaDe(TFmenus& m)
{
    // Falls back to the active window, which itself may be null when no window has focus.
    if (QWidget* w = VENTANAMENU(m))
        return w;
    return QApplication::activeWindow();
}

void registrarAcciones()
{
    TFmenus::registrar(QStringLiteral("util_mant_usuarios"), [](TFmenus& m) {
        if (!oP || !oP->oZorvConexion)
            return;
        // The controller and the form are stack objects that live only while the modal Activate
        // runs.
        TMantUsuarios c(oP->oZorvConexion.get(), oP->oModulos.get(), oP->oMySQL.get());
        TFormUsuarios f(&c, m.cPermiso(), ventanaDe(m));
        f.Activate();
    });
}

// What the record pages and bound controls take from the global context:
// the record a look-up asks for, and the company's field pictures.
void enlazarPaginas()
{
    // Reports no pending look-up unless oP has lFichaConsulta set. When it is set, it copies the
    // table, condition and parameters into the out-arguments.
    TfrmPadreFicha2::bFichaConsulta = [](QString& cTabla, QString& cWhere, QList<TValor>& aParams) {
        if (!oP || !oP->lFichaConsulta)
            return false;
        cTabla = oP->nameTablaConsulta;
        cWhere = oP->cWhereConsulta;
        aParams = oP->aParamsConsulta;
        return true;
    };
    TMySQLcontrols::bPictureCampo = [](const QString& cCampo) { return oP ? oP->getPicture(cCampo) : QString(); };
}

TVentanaPrincipal* crearVentana(const TEleccionVentana& e)
{
    // Gestion, like any tipo not matched by a case, falls through to the management window.
    switch (e.eTipo) {
    case TEleccionVentana::Tipo::TactilBalanza:
        return new TFormMenuTACTILbalanza;
    case TEleccionVentana::Tipo::TactilHosteleria2:
        return new TFormMenuTACTILhosteleria2;
    case TEleccionVentana::Tipo::Gestion:
        break;
    }
    return new TFormMenuGestion;
}

bool login(TRunInicioVantora& oRun)
{
    if (!oP || !oP->oZorvConexion)
        return false;
    // Every way into a screen, record look-ups included, goes through the dispatcher.
    oP->bEjecutarAccion = [](const QString& cAccion) { TFmenus().run(cAccion); };
    // The keyboard buttons of pages and search dialogs: touch screens and technician mode.
    TfrmPadreFicha2::lMostrarTeclado = MOSTRARBOTONTECLADO();
    TBusca::lMostrarTeclado = TfrmPadreFicha2::lMostrarTeclado;
    TBusca::bTeclado = [](QWidget* f) { SWITCHTECLADOONOFF(f); };
    TDlgMsgEdit::lMostrarTeclado = TfrmPadreFicha2::lMostrarTeclado;
    TDlgMsgEdit::bTeclado = [](QWidget* f) { SWITCHTECLADOONOFF(f); };
    // Creates the modules object only once, copying the technician flag. iniModulosMenu later
    // picks it up again.
    if (!oP->oModulos) {
        oP->oModulos = std::make_shared<TModulos>(oP->oZorvConexion.get(), oRun.getModulo());
        oP->oModulos->lTecnico = oP->lTecnico;
    }
    TUsuarios u(oP->oZorvConexion.get());
    // When the administrator is the only user and the default user has an empty password, login
    // succeeds without showing the form.
    if (u.isOnlyExistAdmin() && u.isEmptyPass(TModulos::getUsuDEFECTO())) {
        oRun.setEmpresaLogin(u.login(TModulos::getUsuDEFECTO()));
        oRun.setUsuario(TModulos::getUsuDEFECTO());
        return true;
    }
    // The splash is hidden behind the login form. If the login is cancelled, endMeter closes the
    // splash and the start-up gets false.
    if (oRun.oFormAcercaDe)
        oRun.oFormAcercaDe->ocultar();
    TFormUsuarioLogin f(&u);
    if (f.Activate() != IDOK) {
        oRun.endMeter();
        return false;
    }
    oRun.setEmpresaLogin(f.cEmpresaLogin);
    oRun.setUsuario(f.cUsuarioLogin);
    if (oRun.oFormAcercaDe)
        oRun.oFormAcercaDe->mostrar();
    return true;
}

bool iniModulosMenu(TRunInicioVantora& oRun)
{
    if (!oP || !oP->oZorvConexion)
        return false;
    // The user name comes from the modules object when there is one. Otherwise it comes from the
    // start-up run.
    const QString cUsuario = oP->oModulos ? oP->oModulos->cUsuarioLogin : oRun.getUsuario();
    // The modules the login has just made serve: their users and groups were
    // seen to then, and the menu is built again below.
    auto m = oP->oModulos ? oP->oModulos : std::make_shared<TModulos>(oP->oZorvConexion.get(), oRun.getModulo());
    m->setNombreModulo(oRun.getModulo());
    m->lTecnico = oP->lTecnico;
    m->cUsuarioLogin = cUsuario;
    // On failure, a modules object created here is dropped and oP keeps its old one. An existing
    // object has already had its name, technician flag and user changed in place.
    if (!m->Create())
        return false;
    oP->oModulos = m;
    // Only a TFormMenuBase window gets its menu rebuilt.
    if (auto* w = dynamic_cast<TFormMenuBase*>(oRun.oFormPrincipal.get()))
        w->setMenu(m);
    return true;
}

bool cambiarUsuario(TRunInicioVantora& oRun)
{
    if (!oP || !oP->oZorvConexion)
        return false;
    TUsuarios u(oP->oZorvConexion.get());
    // Returns true only when the form ends with IDOK. The start-up run's user is not set here.
    TFormUsuarioLogin f(&u, dynamic_cast<QWidget*>(oRun.oFormPrincipal.get()));
    return f.Activate() == IDOK;
}

} // namespace

void INSTALARMENUSQT()
{
    registrarAcciones();
    enlazarPaginas();
    TPasosArranque& p = PASOSARRANQUE();
    // A module that is not an edition gets the alert here, and any message the caller passed is
    // cleared.
    p.bValidarModulo = [](const QString& cModulo, QString* cMensaje) {
        if (TModulos::esEdicion(cModulo))
            return true;
        MSGALERT(TModulos::MSG_MODULO_ERRONEO, TModulos::TITULO_MODULO_ERRONEO);
        if (cMensaje)
            cMensaje->clear();
        return false;
    };
    p.bCrearVentana = crearVentana;
    p.bLogin = login;
    p.bIniModulosMenu = iniModulosMenu;
    // Without modules, the title falls back to the program name.
    p.bTituloModulo = [] {
        return oP && oP->oModulos ? oP->oModulos->getTituloModulo() : QStringLiteral("Vantora PRO");
    };
    p.bCambiarUsuario = cambiarUsuario;
}
