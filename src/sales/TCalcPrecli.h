#pragma once
// The totals engine of customer quotes and orders: the invoice's, bound to
// the order form's header.
#include "documents/TCalcFaccli.h"

class TCalcPrecli : public TCalcFaccli {
public:
    using TCalcFaccli::TCalcFaccli;
};
