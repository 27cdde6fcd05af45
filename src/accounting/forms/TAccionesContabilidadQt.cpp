/*
 * Wires the accounting module into the program. It runs the other accounting installers and
 * registers the account maintenance dialog with a check that an account code exists. It also adds
 * the menu actions that regenerate the postings and open the year-end closing form.
 */
#include "accounting/forms/TAccionesContabilidadQt.h"

#include "accounting/TContaPGC.h"
#include "accounting/TContabilidad.h"
#include "accounting/TRegeneraAsientos.h"
#include "accounting/forms/TFormBalances.h"
#include "accounting/forms/TFormCierre.h"
#include "accounting/forms/TFormContaMantCuentas.h"
#include "accounting/forms/TFormContaPGC.h"
#include "accounting/forms/TFormDiarioAsientos.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "ui/TInterfazQt.h"

#include <QApplication>

void INSTALARCONTABILIDADQT()
{
    INSTALARCONTABILIDAD();
    INSTALARPLANCONTABLEQT();
    INSTALARDIARIOQT();
    INSTALARBALANCESQT();
    REGISTRARDIALOGO(TContaPGC::DLG_MANT_CUENTAS, [](QVariantMap& datos) {
        // The check is true only when the query runs and finds a row in cuentas; with no
        // connection it is false.
        return MANTCUENTASQT(datos, [](const QString& c) {
            if (!oP || !oP->oMySQL)
                return false;
            TQuery q(oP->oMySQL.get());
            return q.Query(QStringLiteral("SELECT 1 FROM cuentas WHERE cconta = $1 LIMIT 1"), {c.trimmed()}) &&
                   q.nRows() > 0;
        });
    });
    TFmenus::registrar(QStringLiteral("FcreaAsientosGestion"), [](TFmenus& m) {
        if (!oP || !oP->oMySQL || !oP->oDatosEmp)
            return;
        // The menu's option letters count too: any letter blocks the regeneration, which otherwise
        // runs on the company's year.
        if (!TRegeneraAsientos::puedeRegenerar(oP->lTecnico, oP->isAdministrador(), m.cPermiso())) {
            MSGSTOP(TRegeneraAsientos::MSG_SIN_PERMISO, TITULO_ATENCION);
            return;
        }
        TRegeneraAsientos(oP->oMySQL.get(), *oP->oDatosEmp).ejecutar();
    });
    TFmenus::registrar(QStringLiteral("Fcierre"), [](TFmenus& m) {
        if (!oP || !oP->oMySQL || !oP->oDatosEmp)
            return;
        TFormCierre f(oP->oMySQL.get(), *oP->oDatosEmp, QApplication::activeWindow());
        // The closing form receives the menu's option letters before it opens.
        f.setPermiso(m.cPermiso());
        f.Activate();
    });
}
