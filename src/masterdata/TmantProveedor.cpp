/*
 * Supplier maintenance over the shared third-party base, set up for table provee with account
 * prefix "400". Its family conditions clear one another less strictly than the customer's.
 */
#include "masterdata/TmantProveedor.h"

#include "base/TDecimal.h"

TmantProveedor::TmantProveedor(TMySQLdataset* oDs)
    : TMantTercero(TDefTercero{QStringLiteral("provee"), QStringLiteral("codigop"), QStringLiteral("cuentap"),
                               QStringLiteral("400"), QStringLiteral("ncuentap"), false, QStringLiteral("PROVEEDORES"),
                               QStringLiteral("cifp")},
                   oDs)
{
}

bool TmantProveedor::ValidDto(TColLineas&, TValor& uValor)
{
    // A nonzero discount per cent clears only the discount amount; the fixed price stays.
    if (!uValor.toDecimal().isZero())
        aCero({"ptsfam"});
    return true;
}

bool TmantProveedor::ValidPts(TColLineas&, TValor& uValor)
{
    if (!uValor.toDecimal().isZero())
        aCero({"dtofam"});
    return true;
}

bool TmantProveedor::ValidPvp(TColLineas&, TValor& uValor)
{
    // A nonzero fixed price clears both the discount per cent and the discount amount.
    if (!uValor.toDecimal().isZero())
        aCero({"dtofam", "ptsfam"});
    return true;
}
