/*
 * Registers the production dialogs and the order-form part, then binds menu action "Ffabricar" to
 * open the production screen. The screen gets the menu's permission and is parented to the menu's
 * window, or else the active window.
 */
#include "production/forms/TAccionesFabricaQt.h"

#include "production/forms/TFormOrdenFab.h"
#include "production/forms/TFormScanPedidosZadivid.h"
#include "production/forms/TFormsFabrica.h"
#include "shell/TFmenus.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"

#include <QApplication>

void INSTALARFABRICAQT()
{
    REGISTRARDIALOGOSFABRICA();
    INSTALARORDENFABQT();
    TFmenus::registrar(QStringLiteral("Ffabricar"), [](TFmenus& m) {
        QWidget* w = VENTANAMENU(m);
        ABRIRFABRICAR(m.cPermiso(), w ? w : QApplication::activeWindow());
    });
}
