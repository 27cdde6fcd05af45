/*
 * Installs the point-of-sale side: menu actions for the terminal configuration and pending
 * collections, the payment dialogs, the desk and touch sale screens, and the touch reports. It
 * also sets a hook that refreshes the main window's sale button after the terminal configuration
 * changes. It adds the start-up step that configures a terminal. Each menu action parents its
 * window on the menu's window when it has one, else on the active window.
 */
#include "pos/forms/TAccionesTPVQt.h"

#include "pos/TMantConfiTPV.h"
#include "pos/forms/TFormCobros.h"
#include "pos/forms/TFormConfiTPV.h"
#include "pos/forms/TFormInfTactil.h"
#include "pos/forms/TFormTPV.h"
#include "pos/forms/TFormRestauracion.h"
#include "shell/TFmenus.h"
#include "shell/TPasosArranque.h"
#include "shell/TPublic.h"
#include "shell/TRunInicioVantora.h"
#include "shell/TVentanaPrincipal.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "devices/THardware.h"

#include <QApplication>

void INSTALARTPVQT()
{
    TFmenus::registrar(QStringLiteral("util_configtpv"), [](TFmenus& m) {
        QWidget* w = VENTANAMENU(m);
        ABRIRCONFITPV(m.cPermiso(), w ? w : QApplication::activeWindow());
    });
    REGISTRARDIALOGOSCOBROS();
    INSTALARTPVESCRITORIOQT();
    REGISTRARINFTACTIL();
    REGISTRARTPVTACTIL();
    TFmenus::registrar(QStringLiteral("FCobrosPendientesTPV"), [](TFmenus& m) {
        QWidget* w = VENTANAMENU(m);
        ABRIRCOBROSPENDIENTES(m.cPermiso(), w ? w : QApplication::activeWindow());
    });
    TMantConfiTPV::bRefrescarVentana = [] {
        // The refresh does nothing until the start-up runner and its main window exist.
        if (oP && oP->oRunInicioVantora && oP->oRunInicioVantora->oFormPrincipal)
            oP->oRunInicioVantora->oFormPrincipal->changeFotoBotonTPV();
    };
    // A terminal without its row gets one with the defaults, then its form.
    PASOSARRANQUE().bConfigTerminal = [](TVentanaPrincipal& v) {
        // Without program state or hardware there is no terminal id, so the step does nothing.
        if (!oP || !oP->oHardware)
            return;
        // The row is created before loadConfiTPV runs, so the reload finds a configuration even
        // for a new terminal.
        TMantConfiTPV::crearSiFalta(oP->oZorvConexion.get(), oP->oHardware->idUniqueTerminal);
        oP->loadConfiTPV();
        // dynamic_cast yields nullptr when the main window is not a QWidget, and the form then
        // opens without a parent.
        TFormConfiTPV f(QString(), dynamic_cast<QWidget*>(&v));
        f.Activate();
    };
}
