/*
 * Reads company settings through the global oP, falling back to defaults (two-decimal mask,
 * numeric article codes) without company data.
 */
#include "masterdata/TMaestros.h"

#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

QString MASCARAMAESTROS(int n)
{
    const QString c = oP && oP->oDatosEmp ? oP->oDatosEmp->DevMasc(n) : QString();
    return c.isEmpty() ? QStringLiteral("@E 9,999,999.99") : c;
}

bool CODARTNUMERICO()
{
    return !oP || !oP->oDatosEmp || oP->oDatosEmp->configLcodartNUM;
}
