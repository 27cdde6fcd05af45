/*
 * Rounds money to the cent and derives VAT and surcharge quotas for lines, bases and stored
 * headers. IMPORTESLINEA gives a line's exact amounts and its amount at the cent. CUOTASNETO and
 * CUOTASIVAINCLUIDO turn a base into its quotas. CUOTASCABECERA recomputes each header slot with
 * CUOTASNETO and puts any small gap to the header's stored totals on the first slot, with
 * DIFERENCIAREDONDEO as the margin.
 */
#include "documents/TImportesDoc.h"

#include <algorithm>

namespace {

const TDecimal kCienImportes(100);

// A zero rate gives zero without multiplying; otherwise the result is base × rate / 100 at the
// cent, so 8.26 at 21 gives 1.7346, which becomes 1.73.
TDecimal cuota(const TDecimal& nBase, const TDecimal& nPor)
{
    return nPor.isZero() ? TDecimal(0) : CENTIMOS(nBase * nPor / kCienImportes);
}

} // namespace

TDecimal CENTIMOS(const TDecimal& n)
{
    return n.round(DECIMALES_DINERO);
}

TDecimal CENTIMOSLINEA(const TDecimal& n)
{
    // Rounded as the column keeps it first: a printed line shows the stored
    // value at the cent, and the base must count the same cent.
    return n.round(6).round(DECIMALES_DINERO);
}

TCuotaIva CUOTASNETO(const TDecimal& nNeto, const TDecimal& nPorIva, const TDecimal& nPorRe)
{
    TCuotaIva c;
    c.base = CENTIMOS(nNeto);
    c.cuotaIva = cuota(c.base, nPorIva);
    c.cuotaRe = cuota(c.base, nPorRe);
    return c;
}

TCuotaIva CUOTASIVAINCLUIDO(const TDecimal& nTotal, const TDecimal& nPorIva, const TDecimal& nPorRe)
{
    TCuotaIva c;
    const TDecimal nCentimos = CENTIMOS(nTotal);
    // The VAT is the remainder, so base plus VAT is always the typed total: 10.00 at 21% gives a
    // base of 8.26 and VAT of 1.74, where 8.26 × 0.21 would give 1.73.
    c.base = CENTIMOS(nCentimos / (TDecimal(1) + nPorIva / kCienImportes));
    c.cuotaIva = nCentimos - c.base;
    c.cuotaRe = cuota(c.base, nPorRe);
    return c;
}

TImportesLinea IMPORTESLINEA(const TDecimal& nNeto, const TDecimal& nCantidad, const TDecimal& nDto,
                             const TDecimal& nDtoGral, const TDecimal& nDtoPP, const TDecimal& nFactorIva,
                             bool lConIva)
{
    TImportesLinea l;
    TDecimal nImporte = nNeto;
    nImporte *= nCantidad;
    if (!nDto.isZero()) {
        l.d1 = nImporte;
        l.d1 *= nDto;
        l.d1 /= kCienImportes;
        nImporte -= l.d1;
    }
    if (!nDtoGral.isZero()) {
        l.d2 = nImporte;
        l.d2 *= nDtoGral;
        nImporte -= l.d2;
    }
    if (!nDtoPP.isZero()) {
        l.d3 = nImporte;
        l.d3 *= nDtoPP;
        nImporte -= l.d3;
    }
    l.tlineaii = nImporte;
    l.tlineaii *= nFactorIva;
    l.tlinea = std::move(nImporte);
    l.importe = CENTIMOSLINEA(lConIva ? l.tlineaii : l.tlinea);
    if (!l.d1.isZero() || !l.d2.isZero() || !l.d3.isZero()) {
        l.dtos = CENTIMOS(l.d1 + l.d2 + l.d3);
        l.dtogral = CENTIMOS(l.d2);
        l.dtopp = CENTIMOS(l.d3);
    }
    return l;
}

bool DIFERENCIAREDONDEO(const TDecimal& nDif, int nBases)
{
    // Fewer than one base counts as one, and the margin is two cents per base, so a header with
    // three bases admits a gap of up to 0.06.
    return nDif.abs() <= TDecimal(2 * std::max(1, nBases)) / kCienImportes;
}

std::array<TCuotaIva, 6> CUOTASCABECERA(const std::array<TSlotBase, 6>& aSlots, const TDecimal& nTotalIva,
                                        const TDecimal& nTotalRe)
{
    std::array<TCuotaIva, 6> a{};
    TDecimal nIva, nRe;
    int nSlots = 0;
    for (size_t i = 0; i < aSlots.size(); ++i) {
        a[i] = CUOTASNETO(aSlots[i].base, aSlots[i].iva, aSlots[i].re);
        nIva += a[i].cuotaIva;
        nRe += a[i].cuotaRe;
        nSlots += aSlots[i].base.isZero() ? 0 : 1;
    }
    // With every base zero, the slots keep their zero products and the header's totals are not
    // consulted.
    if (nSlots == 0)
        return a;
    // A ticket's VAT differs from the products by a cent or two per rate;
    // a header whose totals differ by more was not made by these rules and
    // keeps the products.
    const TDecimal nDifIva = CENTIMOS(nTotalIva) - nIva;
    const TDecimal nDifRe = CENTIMOS(nTotalRe) - nRe;
    if (DIFERENCIAREDONDEO(nDifIva, nSlots))
        a[0].cuotaIva += nDifIva;
    if (DIFERENCIAREDONDEO(nDifRe, nSlots))
        a[0].cuotaRe += nDifRe;
    return a;
}
