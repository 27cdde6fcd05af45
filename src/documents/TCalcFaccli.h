#pragma once
// The totals engine of documents with faccli-shaped headers: the quantity
// total, the document total and the net amount are tcantcl, tfaccl and
// netofcli. Sales quotes, delivery notes and manufacturing orders derive
// from it.
#include "documents/TCalculoVentas.h"

class TCalcFaccli : public TCalculoVentas {
public:
    using TCalculoVentas::TCalculoVentas;

    void setTcant(const TDecimal& n) override;
    TDecimal getTcant() const override;
    void setTotalDoc(const TDecimal& n) override;
    TDecimal getTotalDoc() const override;
    void setNetoDoc(const TDecimal& n) override;
    TDecimal getNetoDoc() const override;
    // tipofcl "E. exenta".
    bool isExento() const override;
};
