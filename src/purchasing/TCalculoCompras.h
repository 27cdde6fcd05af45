#pragma once
// Purchase pricing and the totals engines of purchase documents. A new
// line is priced at what the company last paid for the article (any
// supplier), with no discount, and then the document supplier's special
// conditions for the article or one of its family prefixes apply (table
// pdtofam). Purchase prices never include VAT.
//
// Which condition applies: the first row of the supplier for the article
// or for a family prefix (2, 4, 6 ... characters) in article code order,
// then family order. Family rules are stored with a blank article code, so
// they come first, the shortest prefix first; the article's own rule only
// when no family prefix has one. A blank code counts as blank whether it
// was stored as '' or left NULL.
#include "documents/TCalculo.h"

#include <QStringList>

class TPGconnection;

// The supplier condition that applies, as read.
struct TCondicionCompra {
    bool lHay = false;
    TDecimal dtofam, ptsfam, pvpfam;
};

class TCalculoCompras : public TCalculo {
public:
    using TCalculo::TCalculo;

    // The connection the conditions and the last prices are read on (the
    // global context's company connection when not set).
    TPGconnection* oCon = nullptr;

    // The price of the current line (article code on it): last purchase
    // price, discount 0, the supplier's condition, and the line into the totals.
    TValor calcPrecio() override;
    TDecimal calcDtoLin() override { return TDecimal(0); }
    // The supplier's condition on the current line's price and discount.
    void calcPrecioEspecial();

    // The family prefixes looked at: "010203" gives "01", "0102", "010203".
    static QStringList prefijosFamilia(const QString& cFamilia);
    // The condition of the supplier for the article (its family read from articu).
    static TCondicionCompra condicion(TPGconnection* oCon, const QString& cProveedor, const QString& cArticulo);
    // A condition on a price and a discount: a special price replaces the
    // price, an amount off is then taken from it; only without an amount
    // off does the condition's discount become the line's.
    static void aplicar(const TCondicionCompra& c, TDecimal& nPrecio, TDecimal& nDto);

protected:
    TPGconnection* conexion() const;
};

// Supplier invoices (facpro) and, through TCalcAlbpro, received notes:
// quantity total tcantpro, total tfacpro, net netofpro.
class TCalcFacpro : public TCalculoCompras {
public:
    using TCalculoCompras::TCalculoCompras;
    void setTcant(const TDecimal& n) override;
    TDecimal getTcant() const override;
    void setTotalDoc(const TDecimal& n) override;
    TDecimal getTotalDoc() const override;
    void setNetoDoc(const TDecimal& n) override;
    TDecimal getNetoDoc() const override;
};

class TCalcAlbpro : public TCalcFacpro {
public:
    using TCalcFacpro::TCalcFacpro;
};

// Supplier orders (pedpro): the same header fields.
class TCalcPedpro : public TCalcFacpro {
public:
    using TCalcFacpro::TCalcFacpro;
};
