#pragma once
// What the document engine takes from the company settings: the six VAT and
// surcharge slots, the number of VAT slots a header has, and the edit masks
// of the number kinds. The engine and the lines grid hold a copy, so that
// they work (and are tested) without a started program; EMPRESADOC() gives
// the current company's values once the program has loaded them.
#include "base/TDecimal.h"

#include <QString>
#include <array>
#include <functional>

struct TEmpresaDoc {
    // Slots 1 to 6 (index 0 unused): VAT rate and its surcharge rate.
    std::array<TDecimal, 7> aIva{};
    std::array<TDecimal, 7> aRe{};
    // Header VAT slots (base1..base6).
    int nMaxIVA = 6;
    // Masks of the eight number kinds (index 1 to 8): sales quantity, price,
    // line total, purchase quantity, price, line total, document totals,
    // accumulated amounts.
    std::array<QString, 9> aMascaras{};
    // The company mask of a number of that many integer digits and decimals;
    // empty: the plain text of the value.
    std::function<QString(int nEnteros, int nDecimales)> bMascaraNumero;
    // Decimals of document amounts (the company rounding of totals and due
    // dates), the cash account that receives collections and the bank
    // account that receives card payments.
    int nRound = 2;
    QString cCaja = QStringLiteral("570000000");
    QString cBanco = QStringLiteral("572000000");

    QString DevMasc(int n) const { return n >= 1 && n <= 8 ? aMascaras[size_t(n)] : QString(); }
    QString mascaraNumero(int nEnteros, int nDecimales) const
    {
        return bMascaraNumero ? bMascaraNumero(nEnteros, nDecimales) : QString();
    }

    // The rates of a new company (21/5.2, 10/1.4, 4/0.5, 5/0.62, 0/0, 0/0),
    // six slots and no masks.
    static TEmpresaDoc porDefecto();
};

// The kind of the document and due-date totals among the masks above.
inline constexpr int MASC_TOTAL_DOC = 7;

// The current company's values: read from the global context's company
// settings when the program has loaded them, the defaults otherwise.
TEmpresaDoc EMPRESADOC();
