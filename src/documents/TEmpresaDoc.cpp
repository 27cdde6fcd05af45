/*
 * Fills the company values for the document engine, either from fixed defaults or from the global
 * context's company settings. It copies VAT slots 1 to 6 and masks 1 to 8.
 */
#include "documents/TEmpresaDoc.h"

#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

#include <algorithm>

TEmpresaDoc TEmpresaDoc::porDefecto()
{
    TEmpresaDoc e;
    const char* aIva[] = {"21", "10", "4", "5", "0", "0"};
    const char* aRe[] = {"5.2", "1.4", "0.5", "0.62", "0", "0"};
    for (size_t n = 1; n <= 6; ++n) {
        // Slot n takes entry n - 1 of the tables, so index 0 stays zero.
        e.aIva[n] = TDecimal::val(QString::fromLatin1(aIva[n - 1]));
        e.aRe[n] = TDecimal::val(QString::fromLatin1(aRe[n - 1]));
    }
    return e;
}

TEmpresaDoc EMPRESADOC()
{
    if (!oP || !oP->oDatosEmp)
        return TEmpresaDoc::porDefecto();
    const TDatosemp& d = *oP->oDatosEmp;
    TEmpresaDoc e;
    for (size_t n = 1; n <= 6; ++n) {
        e.aIva[n] = d.p_iva[n];
        e.aRe[n] = d.p_rec[n];
    }
    // Out-of-range slot counts are pulled in: 0 becomes 1 and 9 becomes 6.
    e.nMaxIVA = std::clamp(oP->nMaxIVASempresa, 1, 6);
    e.nRound = d.nRound;
    // A blank account keeps the default.
    if (!d.p_caja.trimmed().isEmpty())
        e.cCaja = d.p_caja.trimmed();
    if (!d.p_bancoc.trimmed().isEmpty())
        e.cBanco = d.p_bancoc.trimmed();
    for (int n = 1; n <= 8; ++n)
        e.aMascaras[size_t(n)] = d.DevMasc(n);
    e.bMascaraNumero = [](int nEnteros, int nDecimales) {
        return TDatosemp::creamasc(QStringLiteral("N"), nEnteros, nDecimales, true);
    };
    return e;
}
