#pragma once
// A document's money at the cent. Unit prices, quantities and line amounts
// keep their decimals; what a document adds up is in cents, rounded half
// away from zero, by the rules of this file and nowhere else:
//  - a line puts its amount at the cent (as stored and printed) into the
//    base of its VAT rate; its discounts count at the cent too;
//  - a base formed from net amounts has VAT and surcharge = base × rate at
//    the cent;
//  - a ticket's base is formed from its lines' amounts with VAT included:
//    the base is that total divided by 1 + VAT at the cent, the VAT is the
//    difference (so the ticket's total is what its lines show), and the
//    surcharge is base × rate at the cent;
//  - the header's net, VAT, surcharge and total are sums of those cents,
//    and so are the dues, the postings and what the tax agency is sent.
#include "base/TDecimal.h"

#include <array>

inline constexpr int DECIMALES_DINERO = 2;

// An amount at the cent, half away from zero.
TDecimal CENTIMOS(const TDecimal& n);
// A line amount at the cent as the line keeps it (six decimals) and prints it.
TDecimal CENTIMOSLINEA(const TDecimal& n);

// One header slot: base, VAT %, RE %.
struct TSlotBase {
    TDecimal base;
    TDecimal iva;
    TDecimal re;
};

// A base with its VAT and surcharge, at the cent.
struct TCuotaIva {
    TDecimal base;
    TDecimal cuotaIva;
    TDecimal cuotaRe;
};

// A base formed from net amounts (nNeto, rounded here to the cent).
TCuotaIva CUOTASNETO(const TDecimal& nNeto, const TDecimal& nPorIva, const TDecimal& nPorRe);
// A base formed from amounts with VAT included (nTotal, rounded here to
// the cent); the surcharge is not included in them.
TCuotaIva CUOTASIVAINCLUIDO(const TDecimal& nTotal, const TDecimal& nPorIva, const TDecimal& nPorRe);

// What one line gives the totals: its exact amounts and, at the cent, the
// amount that goes into its VAT base and its discounts.
struct TImportesLinea {
    TDecimal tlinea;   // net amount after the three discounts
    TDecimal tlineaii; // tlinea with VAT
    TDecimal d1, d2, d3; // line, general and prompt-payment discounts
    TDecimal importe;  // into the base: tlinea at the cent, or tlineaii with VAT included
    TDecimal dtos, dtogral, dtopp; // d1 + d2 + d3, d2 and d3 at the cent
};

// The line formula: net unit price × quantity, then the line discount (a
// percentage), the general and the prompt-payment discounts (fractions) in
// cascade; nFactorIva is 1 + VAT/100. lConIva: the line's base is formed
// from its amount with VAT.
TImportesLinea IMPORTESLINEA(const TDecimal& nNeto, const TDecimal& nCantidad, const TDecimal& nDto,
                             const TDecimal& nDtoGral, const TDecimal& nDtoPP, const TDecimal& nFactorIva,
                             bool lConIva);

// Whether a header's VAT (or its total) may differ by nDif from the products
// of its nBases bases at the cent and still be one these rules made: a
// ticket's VAT, formed from its total, misses the product by a cent a rate,
// a cent more where freight joins the base, so a ticket of several rates
// misses by as many cents: two cents a base are admitted. Whoever prints,
// posts, declares or exports a header squares it on the first base within
// this margin only, so that they all carry the same amounts.
bool DIFERENCIAREDONDEO(const TDecimal& nDif, int nBases);

// The VAT and surcharge of each slot of a stored header, for whoever prints,
// posts or declares them: a slot's VAT and surcharge are its base times its
// rates at the cent, except that the first slot takes the header's total
// VAT (surcharge) minus the other slots' (a ticket's VAT is the difference
// between its total and its base, which the product may miss by a cent).
// The quotas therefore add up to the header's totals, unless these differ
// from the products by more than DIFERENCIAREDONDEO admits (a header these
// rules did not make): then each slot keeps its product.
std::array<TCuotaIva, 6> CUOTASCABECERA(const std::array<TSlotBase, 6>& aSlots, const TDecimal& nTotalIva,
                                        const TDecimal& nTotalRe);
