/*
 * Installs the document engine at start-up: sets the global context's series loader and registers
 * the "FSeries" action, which loads the series when needed, opens their maintenance dialog and
 * then reloads them.
 */
#include "documents/forms/TAccionesDocumentosQt.h"

#include "documents/TSeries.h"
#include "documents/forms/TFormMantSeries.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"

#include <QApplication>

void INSTALARDOCUMENTOSQT()
{
    TPublic::bLoadSeriesPrograma = CARGASERIES;
    TFmenus::registrar(QStringLiteral("FSeries"), [](TFmenus& m) {
        if (!oP)
            return;
        if (!oP->oSeries)
            oP->loadSeries();
        // Loading can still leave no series; the action then does nothing.
        if (!oP->oSeries)
            return;
        QWidget* w = VENTANAMENU(m);
        TFormMantSeries f(oP->oSeries.get(), m.cPermiso(), w ? w : QApplication::activeWindow());
        f.Activate();
        oP->loadSeries(); // the default series and the list may have changed
    });
}
