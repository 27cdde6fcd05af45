#pragma once
// The supplier record's rules: as the customer's, without a web-shop key
// or salesman; a wrong bank account is reported but accepted, and a
// discount per cent or amount leaves the fixed price as it was.
#include "masterdata/TMantTercero.h"

class TmantProveedor : public TMantTercero {
public:
    explicit TmantProveedor(TMySQLdataset* oDs);

    QString sigNumProveedor() const { return sigNum(); }
    bool ValidDto(TColLineas& oCol, TValor& uValor) override;
    bool ValidPts(TColLineas& oCol, TValor& uValor) override;
    bool ValidPvp(TColLineas& oCol, TValor& uValor) override;
};
