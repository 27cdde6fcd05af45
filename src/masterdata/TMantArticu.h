#pragma once
// The management article page's rules: the tariffs as on the shop page,
// the sales and purchase ledger accounts and the last-sale date of a new
// article, and its three suppliers.
#include "masterdata/TMantArticuBase.h"

class TMantArticu : public TMantArticuBase {
public:
    explicit TMantArticu(TMySQLdataset* oDs) : TMantArticuBase(oDs) {}

    bool OnPostNew() override;
    // The supplier's name; "" when there is none with that code.
    QString nombreProveedor(const QString& cCodigo) const;
    // The supplier search for supplier n (1 to 3): its code into prov n.
    bool BuscaProv(int n);
};
