#pragma once
// Sales pricing of a line: the tariff price of the article chosen by the
// header, the line discount of the customer's level, the customer's special
// price or discount (table ldtofam), the article's VAT-inclusive prices, and
// the line put into the totals.
#include "documents/TCalculo.h"

class TCalculoVentas : public TCalculo {
public:
    using TCalculo::TCalculo;

    // Prices the current line (article code, quantity and VAT already on it,
    // oSQLarticu on the article) and adds it to the totals; the price put on
    // the line in the engine's terms.
    TValor calcPrecio() override;
    // The line discount of the header's level (dtoart "1", "2", "3"), 0 otherwise.
    TDecimal calcDtoLin() override;
    // The customer's first special-price row for the article or one of its
    // family's prefixes: a fixed price, an amount off, or a discount.
    void calcPrecioEspecial();
};
