#pragma once
// The pricing of an article's three tariffs: from the article's cost and
// VAT, whichever of price, margin over the net price, margin over the cost
// or profit amount drives, the other three follow. Exact arithmetic; a
// division by zero gives 0; percentages are kept with two decimals, held
// to what their columns can store.
#include "base/TDecimal.h"

struct TTarifa {
    TDecimal pvp;          // sale price (VAT included when the article's prices include it)
    TDecimal porgana;      // profit in per cent of the net price
    TDecimal porganacosto; // profit in per cent of the cost
    TDecimal ptsgana;      // profit amount per unit
    bool operator==(const TTarifa&) const = default;
};

class TTarifas {
public:
    // Which quantity the user types.
    enum Driver { PorcCoste = 1, PorcPVP = 2, ImpBeneficio = 3, PVP = 4 };

    TDecimal nCoste;
    TDecimal nIva;        // per cent
    bool lIvaInc = false; // the prices include VAT

    TDecimal neto(const TDecimal& nPvp) const;
    TDecimal pvpDesdeNeto(const TDecimal& nNeto) const;

    // The other three quantities of a tariff from the one the driver names.
    void calcular(int nDriver, TTarifa& t) const;
    // Cost or VAT changed: the profit amount stays, the price follows.
    void recalcularDesdeBeneficio(TTarifa& t) const;
    // A percentage as its column keeps it: two decimals, within ±9999.99.
    static TDecimal porcentaje(const TDecimal& n);
};
