/*
 * Installs the label store, registers the batch and label dialogs, and binds two menu actions.
 * "FnecesidadFabrica" opens the needs screen over the menu window or the active window.
 * "Fpaneltraza" adds the traceability panel as a tab with the global connection and the menu
 * permission, the permission captured by value.
 */
#include "production/forms/TAccionesTrazaQt.h"

#include "production/TTesmoraEtiqTabla.h"
#include "production/forms/TFormLoteEntrada.h"
#include "production/forms/TFormPanelTraza.h"
#include "production/forms/TFormScanPedidosZadividMP.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"

#include <QApplication>

void INSTALARTRAZAQT()
{
    TTesmoraEtiqTabla::instalar();
    REGISTRARDIALOGOSLOTEENTRADA();
    TFmenus::registrar(QStringLiteral("FnecesidadFabrica"), [](TFmenus& m) {
        QWidget* w = VENTANAMENU(m);
        ABRIRNECESIDADFABRICA(w ? w : QApplication::activeWindow());
    });
    TFmenus::registrar(QStringLiteral("Fpaneltraza"), [](TFmenus& m) {
        const QString cPermiso = m.cPermiso();
        RUNPAGINA(m, [cPermiso](QTabWidget* f) {
            return new TFormPanelTraza(f, oP ? oP->oMySQL.get() : nullptr, cPermiso);
        });
    });
}
