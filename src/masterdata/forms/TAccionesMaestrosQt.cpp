/*
 * Connects the master-data forms to the program. Each search or picker is registered under a
 * dialog name, so controllers open it through UI().dialogo. Each menu action name is bound to the
 * page or modal form it opens. Dialogs get the global company connection and the active window as
 * parent, while menu forms use the menu's window and its permission letters. INSTALARMAESTROSQT
 * sets the warehouse hooks on TPublic before registering everything.
 */
#include "masterdata/forms/TAccionesMaestrosQt.h"

#include "masterdata/TAlmacenes.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TFamilias.h"
#include "masterdata/forms/TFormArticu.h"
#include "masterdata/forms/TFormArticuTienda.h"
#include "masterdata/forms/TFormCliente.h"
#include "masterdata/forms/TFormFamilias.h"
#include "masterdata/forms/TFormImportArticuTxt.h"
#include "masterdata/forms/TFormLoteSelec.h"
#include "masterdata/forms/TFormMantSustitutos.h"
#include "masterdata/forms/TFormMantTallas.h"
#include "masterdata/forms/TFormMovAlmacen.h"
#include "masterdata/forms/TFormMantAlmacenes.h"
#include "masterdata/forms/TFormMantFam.h"
#include "masterdata/forms/TFormNewCliTACTIL.h"
#include "masterdata/forms/TFormObra.h"
#include "masterdata/forms/TFormProvee.h"
#include "masterdata/forms/TFormScanArt.h"
#include "masterdata/forms/TFormScanCli.h"
#include "masterdata/forms/TFormScanMovAlmacen.h"
#include "masterdata/forms/TFormScanObra.h"
#include "masterdata/forms/TFormScanPro.h"
#include "masterdata/forms/TFormSelecFam.h"
#include "masterdata/forms/TFormStockAlmacenes.h"
#include "masterdata/forms/TFormUltimosPreciosC.h"
#include "masterdata/forms/TPanelTablaTallas.h"
#include "masterdata/TMantArticuTienda.h"
#include "masterdata/TMantLoteSelec.h"
#include "documents/TMantDoc.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "ui/TFormPanel.h"
#include "ui/TfrmPadreFicha2.h"
#include "ui/TInterfazQt.h"

#include <QApplication>

namespace {

// Returns the company connection of the global context, or null while no context exists.
TPGconnection* conEmpresa()
{
    return oP ? oP->oMySQL.get() : nullptr;
}

// Registers a search dialog whose form is built anew on each call and returns what ejecutar
// returns. The data map carries input in and the result back out.
template <class F>
void registrarBusqueda(const QString& cNombre)
{
    REGISTRARDIALOGO(cNombre, [](QVariantMap& datos) {
        F f(conEmpresa(), QApplication::activeWindow());
        return f.ejecutar(datos);
    });
}

void registrarDialogos()
{
    registrarBusqueda<TFormScanArt>(DIALOGO_SCANART);
    registrarBusqueda<TFormScanCli>(DIALOGO_SCANCLI);
    registrarBusqueda<TFormScanPro>(DIALOGO_SCANPRO);
    registrarBusqueda<TFormScanObra>(DIALOGO_SCANOBRA);
    registrarBusqueda<TFormScanMovAlmacen>(DIALOGO_SCANMOVALMACEN);
    REGISTRARDIALOGO(DIALOGO_SELECFAM, [](QVariantMap& datos) {
        TFormSelecFam f(conEmpresa(), QApplication::activeWindow());
        return f.ejecutar(datos);
    });
    REGISTRARDIALOGO(TMantFamilias::DIALOGO_MANTFAM, [](QVariantMap& datos) {
        TFormMantFam f(QApplication::activeWindow());
        return f.ejecutar(datos);
    });
    REGISTRARDIALOGO(DIALOGO_NEWCLITACTIL, [](QVariantMap& datos) {
        TFormNewCliTACTIL f(conEmpresa(), QApplication::activeWindow());
        return f.ejecutar(datos);
    });
    REGISTRARDIALOGO(DLG_LOTESELEC, [](QVariantMap& datos) {
        // The caller passes its TMantLoteSelec in "mant"; without one the dialog answers IDCANCEL
        // and opens no form.
        auto* m = datos.value(QStringLiteral("mant")).value<TMantLoteSelec*>();
        if (!m)
            return IDCANCEL;
        TFormLoteSelec f(m, QApplication::activeWindow());
        return f.Activate();
    });
    REGISTRARDIALOGO(DLG_SUSTITUTOS, [](QVariantMap& datos) {
        TFormMantSustitutos f(conEmpresa(), datos.value(QStringLiteral("codart")).toString(),
                              QApplication::activeWindow());
        return f.Activate();
    });
    REGISTRARDIALOGO(DLG_ULTPRECIOS, [](QVariantMap& datos) {
        // "compras" defaults to true, so a caller that sets nothing gets purchase prices.
        TFormUltimosPreciosC f(conEmpresa(), datos.value(QStringLiteral("codart")).toString(),
                               datos.value(QStringLiteral("codigoc")).toString(),
                               datos.value(QStringLiteral("codigop")).toString(),
                               datos.value(QStringLiteral("compras"), true).toBool(), QApplication::activeWindow());
        return f.Activate();
    });
    REGISTRARDIALOGO(DLG_TALLASCOMPRA, [](QVariantMap& datos) {
        TFormTallasCompra f(conEmpresa(), datos.value(QStringLiteral("codart")).toString(),
                            QApplication::activeWindow());
        return f.ejecutar(datos);
    });
    REGISTRARDIALOGO(QStringLiteral("TFormTallasTactil"), [](QVariantMap& datos) {
        TFormTallasTactil f(conEmpresa(), datos.value(QStringLiteral("codart")).toString(),
                            QApplication::activeWindow());
        return f.ejecutar(datos);
    });
    REGISTRARDIALOGO(DIALOGO_STOCKALMACENES, [](QVariantMap& datos) {
        // Shows the stock window and always reports 1.
        SHOWSTOCKALMACENESQT(datos.value(QStringLiteral("codart")).toString());
        return 1;
    });
}

QWidget* ventana(TFmenus& m)
{
    // Falls back to the active window when the menu has none.
    QWidget* w = VENTANAMENU(m);
    return w ? w : QApplication::activeWindow();
}

template <class P>
void registrarFicha(const QString& cAccion)
{
    // Opens form P as a panel inside the page that RUNOPCION provides.
    TFmenus::registrar(cAccion, [](TFmenus& m) { RUNOPCION(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<P>(p); }); });
}

void registrarAcciones()
{
    // The cached pictures are purged before the article page opens; the layouts are kept.
    TFmenus::registrar(QStringLiteral("FArticuMini"), [](TFmenus& m) {
        m.delCache(false, true);
        RUNOPCION(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<TFormArticuTienda>(p); });
    });
    registrarFicha<TFormArticu>(QStringLiteral("FArticu"));
    registrarFicha<TFormCliente>(QStringLiteral("FClientes"));
    registrarFicha<TFormProvee>(QStringLiteral("FProveedores"));
    registrarFicha<TFormObra>(QStringLiteral("FObras"));
    registrarFicha<TFormMovAlmacen>(QStringLiteral("FAlmacenesMov"));
    TFmenus::registrar(QStringLiteral("FFamilias"), [](TFmenus& m) {
        // The permission is read here and copied by value into the page factory, which does not
        // capture m.
        const QString cPermiso = m.cPermiso();
        RUNPAGINA(m, [cPermiso](QTabWidget* f) { return new TFormFamilias(f, conEmpresa(), cPermiso); });
    });
    TFmenus::registrar(QStringLiteral("FTallas"), [](TFmenus& m) {
        TFormMantTallas f(conEmpresa(), m.cPermiso(), ventana(m));
        f.Activate();
    });
    TFmenus::registrar(QStringLiteral("util_import_txt"), [](TFmenus& m) {
        TFormImportArticuTxt f(conEmpresa(), ventana(m));
        // The import creates and changes articles: any restriction letter refuses it.
        f.oBtnImportar->setEnabled(m.cPermiso().trimmed().isEmpty());
        f.Activate();
    });
    TFmenus::registrar(QStringLiteral("FAlmacenes"), [](TFmenus& m) {
        if (!oP)
            return;
        // Warehouses are loaded on first use; if loading still leaves none, the action does
        // nothing.
        if (!oP->oAlmacenes)
            oP->loadAlmacenes();
        if (!oP->oAlmacenes)
            return;
        TFormMantAlmacenes f(oP->oAlmacenes.get(), m.cPermiso(), ventana(m));
        f.Activate();
    });
}

} // namespace

void INSTALARMAESTROSQT()
{
    // The hooks are set before the registrations, so everything registered afterwards finds them
    // in place.
    TPublic::bLoadAlmacenesPrograma = CARGAALMACENES;
    TPublic::bShowStockAlmacenesPrograma = SHOWSTOCKALMACENESQT;
    registrarDialogos();
    registrarAcciones();
}
