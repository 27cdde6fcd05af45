#pragma once
// The totals engine of customer delivery notes: the invoice's, bound to the
// note form's header.
#include "documents/TCalcFaccli.h"

class TCalcAlbcli : public TCalcFaccli {
public:
    using TCalcFaccli::TCalcFaccli;
};
