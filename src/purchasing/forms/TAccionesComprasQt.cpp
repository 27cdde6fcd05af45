/*
 * Registers with the shell the purchasing dialogs and menu forms: three search dialogs on the
 * company connection, the expense-split and delivery-note selection dialogs that read their object
 * from the passed map, and the three document forms opened from the menu. Only callables are
 * stored here; each form or dialog is built when the shell invokes it.
 */
#include "purchasing/forms/TAccionesComprasQt.h"

#include "purchasing/TCuentasCompras.h"
#include "purchasing/TGenFacpro.h"
#include "purchasing/forms/TFormAlbpro.h"
#include "purchasing/forms/TFormCuentasCompras.h"
#include "purchasing/forms/TFormFacpro.h"
#include "purchasing/forms/TFormPedpro.h"
#include "purchasing/forms/TFormScanCompras.h"
#include "purchasing/forms/TFormSelecAlbPro.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "ui/TFormPanel.h"
#include "ui/TInterfazQt.h"
#include "ui/TfrmPadreFicha2.h"

#include <QApplication>

namespace {

TPGconnection* conEmpresa()
{
    // Null when there is no oP, and the search forms then get a null connection.
    return oP ? oP->oMySQL.get() : nullptr;
}

template <class F>
void registrarBusqueda(const QString& cNombre)
{
    // Each call builds a new dialog over the active window and returns what ejecutar returns.
    REGISTRARDIALOGO(cNombre, [](QVariantMap& datos) {
        F f(conEmpresa(), QApplication::activeWindow());
        return f.ejecutar(datos);
    });
}

template <class P>
void registrarFicha(const QString& cAccion)
{
    TFmenus::registrar(cAccion, [](TFmenus& m) { RUNOPCION(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<P>(p); }); });
}

} // namespace

void INSTALARCOMPRASQT()
{
    registrarBusqueda<TFormScanPedPro>(DLG_SCANPEDPRO);
    registrarBusqueda<TFormScanAlbPro>(DLG_SCANALBPRO);
    registrarBusqueda<TFormScanFacPro>(DLG_SCANFACPRO);
    REGISTRARDIALOGO(DLG_CUENTASCOMPRAS, [](QVariantMap& datos) {
        auto* c = datos.value(QStringLiteral("cuentas")).value<TCuentasCompras*>();
        // A missing or wrong-typed pointer cancels without showing a dialog.
        if (!c)
            return IDCANCEL;
        TFormCuentasCompras f(c, QApplication::activeWindow());
        return f.Activate();
    });
    REGISTRARDIALOGO(DLG_SELECALBPRO, [](QVariantMap& datos) {
        auto* g = datos.value(QStringLiteral("gen")).value<TGenFacpro*>();
        if (!g)
            return IDCANCEL;
        TFormSelecAlbPro f(g, QApplication::activeWindow());
        // A failed load cancels without showing the dialog.
        if (!f.cargar())
            return IDCANCEL;
        const int n = f.Activate();
        // ejecutado goes back in the map apart from the button result, telling the caller whether
        // invoicing ran.
        datos.insert(QStringLiteral("ejecutado"), f.lEjecutado);
        return n;
    });
    registrarFicha<TFormPedpro>(QStringLiteral("FPedidoCompra"));
    registrarFicha<TFormAlbpro>(QStringLiteral("FAlbaranCompra"));
    registrarFicha<TFormFacpro>(QStringLiteral("FFacturaCompra"));
}
