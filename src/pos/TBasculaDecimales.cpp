/*
 * Writes the decimals a scale reports into the company settings and reads those settings again, so
 * that sales use them at once. The first overload does the work on the connection and settings it
 * is given. The second only forwards the global context's connection, settings and ini, and gives
 * false when any of them is missing.
 */
#include "pos/TBasculaDecimales.h"

#include "base/TCadenas.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "db/TPGconnection.h"
#include "devices/TBascula.h"
#include "devices/TDibal_CS1100.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

bool ADOPTARDECIMALESBASCULA(TPGconnection& oCon, TDatosemp& oDatos, TIniEmpresa* oIni, int nDecPeso, int nDecMoneda,
                             bool lAvisar)
{
    // Out of range on either value means nothing is written.
    if (nDecPeso < 0 || nDecPeso > TBascula::MAX_DECIMALES || nDecMoneda < 0 || nDecMoneda > TBascula::MAX_DECIMALES)
        return false;
    // All three sale decimals already match, so there is nothing to change. A false return
    // therefore also means "unchanged", not only "failed".
    if (oDatos.getDecCantVenta() == nDecPeso && oDatos.getDecPrecVenta() == nDecMoneda &&
        oDatos.getDecLineaVenta() == nDecMoneda)
        return false;
    if (!oCon.exec(QStringLiteral("UPDATE datosemp SET nvdcant = $1, nvdprec = $2, nvdtlin = $2 "
                                  "WHERE id = (SELECT id FROM datosemp ORDER BY id LIMIT 1)"),
                   {TValor(nDecPeso), TValor(nDecMoneda)})) {
        LOGTXT(QStringLiteral("No se han podido guardar los decimales de la báscula"));
        return false;
    }
    // Read again so the in-memory settings match the row just written.
    oDatos.Load(&oCon, oIni);
    if (lAvisar)
        MSGINFO(TDibal_CS1100::MSG_DECIMALES + PADL(QString::number(nDecPeso), 10) + u'\n' +
                TDibal_CS1100::MSG_DECIMALES2 + PADL(QString::number(nDecMoneda), 10));
    return true;
}

bool ADOPTARDECIMALESBASCULA(int nDecPeso, int nDecMoneda, bool lAvisar)
{
    // Without the global context, its connection or its settings there is nowhere to write.
    if (!oP || !oP->oMySQL || !oP->oDatosEmp)
        return false;
    return ADOPTARDECIMALESBASCULA(*oP->oMySQL, *oP->oDatosEmp, oP->oIniEmpresa.get(), nDecPeso, nDecMoneda, lAvisar);
}
