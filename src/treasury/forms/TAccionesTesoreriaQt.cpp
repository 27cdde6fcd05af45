/*
 * Installs the treasury into the program. It runs the registration of the collection dialogs, the
 * treasury panel, the banks page and the remittances, then registers the two panel actions
 * "FPanelCobros" and "FPanelPagos", which differ only in the form they open.
 */
#include "treasury/forms/TAccionesTesoreriaQt.h"

#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "treasury/forms/TFormBancos.h"
#include "treasury/forms/TFormPanelPrevCob.h"
#include "treasury/forms/TFormPanelTesoreria.h"
#include "treasury/forms/TFormRemesasCobro.h"
#include "treasury/forms/TFormsCobro.h"

void INSTALARTESORERIAQT()
{
    REGISTRARDIALOGOSCOBRO();
    INSTALARPANELTESORERIAQT();
    INSTALARBANCOSQT();
    INSTALARREMESASQT();
    TFmenus::registrar(QStringLiteral("FPanelCobros"), [](TFmenus& m) {
        // The permission letter is read when the action runs and captured by the page factory;
        // with no program object or no connection the factory returns no page.
        const QString cPermiso = m.cPermiso();
        RUNPAGINA(m, [cPermiso](QTabWidget* f) -> TFormFolder* {
            return oP && oP->oMySQL ? new TFormPanelPrevCob(f, oP->oMySQL.get(), cPermiso) : nullptr;
        });
    });
    TFmenus::registrar(QStringLiteral("FPanelPagos"), [](TFmenus& m) {
        const QString cPermiso = m.cPermiso();
        RUNPAGINA(m, [cPermiso](QTabWidget* f) -> TFormFolder* {
            return oP && oP->oMySQL ? new TFormPanelPrevPag(f, oP->oMySQL.get(), cPermiso) : nullptr;
        });
    });
}
