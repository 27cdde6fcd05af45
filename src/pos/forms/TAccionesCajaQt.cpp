/*
 * Registers the cash features under the names that menus and controllers use to open them. The
 * cash machine client, its payment window and its settings dialog are installed first. After them
 * come the cash close page with its search dialog, the X/Z dialog, and the cash movements page and
 * dialog. It should run once at start-up, before any of these names is looked up.
 */
#include "pos/forms/TAccionesCajaQt.h"

#include "pos/TCajonCashDro.h"
#include "pos/forms/TFormCajonAuto.h"
#include "pos/forms/TFormCajonConfig.h"
#include "pos/forms/TFormCierreCaja.h"
#include "pos/forms/TFormMovCaja.h"
#include "pos/forms/TFormZCaja.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "ui/TInterfazQt.h"

#include <QApplication>

void INSTALARCAJAQT()
{
    INSTALARCASHDRO();
    INSTALARVENTANACASHDRO();
    REGISTRARCAJONCONFIG();

    TFmenus::registrar(QStringLiteral("FCierreCaja"), [](TFmenus& m) {
        // RUNOPCION opens the close page inside the menu's record frame.
        RUNOPCION(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<TFormCierreCaja>(p); });
    });
    REGISTRARDIALOGO(DIALOGO_SCANCIERRECAJA, [](QVariantMap& d) {
        // The search dialog gets the program's database connection, or nullptr while oP is not
        // set.
        TFormScanCierreCaja f(oP ? oP->oMySQL.get() : nullptr, QApplication::activeWindow());
        return f.ejecutar(d);
    });
    REGISTRARDIALOGO(DLG_ZCAJA, [](QVariantMap& d) {
        // The caller's "tipo" entry picks the kind of close, and the dialog's return code goes
        // back to the caller.
        return ABRIRZCAJA(d.value(QStringLiteral("tipo")).toString(), QApplication::activeWindow());
    });

    TFmenus::registrar(QStringLiteral("FMovCaja"), [](TFmenus& m) {
        QWidget* w = VENTANAMENU(m);
        // The window is parented on the menu's window when there is one, else on the active
        // window, and it receives the menu entry's permission.
        ABRIRMOVCAJA(w ? w : QApplication::activeWindow(), m.cPermiso());
    });
    REGISTRARDIALOGO(DLG_MOVCAJA, [](QVariantMap& d) {
        // Opened by name, the permission comes from the caller's "permiso" entry instead of a
        // menu.
        return ABRIRMOVCAJA(QApplication::activeWindow(), d.value(QStringLiteral("permiso")).toString());
    });
}
