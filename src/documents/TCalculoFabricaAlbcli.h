#pragma once
// Totals of a document whose lines are held in memory (a delivery note made
// from an order served at the scale, an imported note or order): each line
// takes its own discount, then the header's general and prompt-payment
// discounts; the header gets the quantities, the discounts, the bases per
// rate and the totals. Prices never include VAT here.
//
// TCalculoFabricaAlbPro is the same computation under the purchase headers'
// column names.
#include "base/TDecimal.h"
#include "documents/TEmpresaDoc.h"
#include "documents/TGestionBasesDoc.h"

#include <QList>
#include <QString>
#include <array>

struct TLineaCalculo {
    TDecimal cantidad, precio, dto, iva;
    // Out.
    TDecimal tlinea, precioii, tlineaii;
};

struct TTotalesDoc {
    TDecimal tcant, impbruto, tdtogral, tdtopp, ttdtos, neto, tptsiva, tptsre, total;
    std::array<TSlotBase, 6> aBases{};
};

class TCalculoFabricaAlbcli {
public:
    // cRec: the header's surcharge flag ("S" in any case: with surcharge).
    TCalculoFabricaAlbcli(
        const TDecimal& nDtoGral, const TDecimal& nDtoPP, const QString& cRec, TEmpresaDoc oEmpresa = EMPRESADOC());
    virtual ~TCalculoFabricaAlbcli() = default;

    void calcLinea(TLineaCalculo& l);
    TTotalesDoc calcDocumento(QList<TLineaCalculo>& aLineas);
    const TTotalesDoc& totales() const { return t_; }

    // The header's columns of quantity, total and net.
    virtual QString campoTcant() const { return QStringLiteral("tcantcl"); }
    virtual QString campoTotal() const { return QStringLiteral("tfaccl"); }
    virtual QString campoNeto() const { return QStringLiteral("netofcli"); }

private:
    TDecimal nDtoGral_, nDtoPP_;
    bool lConRE_;
    TEmpresaDoc e_;
    TGestionBasesDoc oBases_;
    TTotalesDoc t_;
};

class TCalculoFabricaAlbPro : public TCalculoFabricaAlbcli {
public:
    using TCalculoFabricaAlbcli::TCalculoFabricaAlbcli;
    QString campoTcant() const override { return QStringLiteral("tcantpro"); }
    QString campoTotal() const override { return QStringLiteral("tfacpro"); }
    QString campoNeto() const override { return QStringLiteral("netofpro"); }
};
