/*
 * Derives an article's rate figures from its cost. neto and pvpDesdeNeto convert between the net
 * price and a shelf price that includes VAT when lIvaInc is set. calcular takes whichever figure
 * the user entered and recomputes the others from nCoste, clamping both margin percentages to what
 * their columns can hold.
 */
#include "masterdata/TTarifas.h"

namespace {

const TDecimal CIEN(100);

} // namespace

TDecimal TTarifas::neto(const TDecimal& nPvp) const
{
    // With nIva 21, a price of 121 gives a net of 100.
    return lIvaInc ? nPvp / (TDecimal(1) + nIva / CIEN) : nPvp;
}

TDecimal TTarifas::pvpDesdeNeto(const TDecimal& nNeto) const
{
    return lIvaInc ? nNeto * (TDecimal(1) + nIva / CIEN) : nNeto;
}

TDecimal TTarifas::porcentaje(const TDecimal& n)
{
    // The margin columns hold six digits with two decimals: a margin beyond
    // them (a tiny cost) would make the whole article unsavable.
    static const TDecimal nTope = *TDecimal::fromString(std::string_view("9999.99"));
    // Rounds to two decimals, then clamps: 12345.678 becomes 9999.99.
    const TDecimal r = n.round(2);
    return r > nTope ? nTope : (r < -nTope ? -nTope : r);
}

void TTarifas::calcular(int nDriver, TTarifa& t) const
{
    const TDecimal c = nCoste;
    TDecimal n;
    // With cost 80: PorcCoste 25 gives net 100, profit 20 and margin on price 20. PorcPVP 20 gives
    // 80 / 0.8 = 100 and margin on cost 25. Any other driver starts from the price.
    switch (nDriver) {
    case PorcCoste:
        n = c + c * t.porganacosto / CIEN;
        t.pvp = pvpDesdeNeto(n);
        t.ptsgana = n - c;
        t.porgana = porcentaje(CIEN * t.ptsgana / n);
        break;
    case PorcPVP:
        n = c / ((CIEN - t.porgana) / CIEN);
        t.pvp = pvpDesdeNeto(n);
        t.ptsgana = n - c;
        t.porganacosto = porcentaje(CIEN * t.ptsgana / c);
        break;
    case ImpBeneficio:
        n = c + t.ptsgana;
        t.pvp = pvpDesdeNeto(n);
        t.porgana = porcentaje(CIEN * t.ptsgana / n);
        t.porganacosto = porcentaje(CIEN * t.ptsgana / c);
        break;
    default:
        n = neto(t.pvp);
        t.ptsgana = n - c;
        t.porgana = porcentaje(CIEN * t.ptsgana / n);
        t.porganacosto = porcentaje(CIEN * t.ptsgana / c);
        break;
    }
}

void TTarifas::recalcularDesdeBeneficio(TTarifa& t) const
{
    calcular(ImpBeneficio, t);
}
