/*
 * Computes the totals of a document held in memory: calcDocumento clears the running totals and
 * the bases, then passes each line through calcLinea, which fills in the line's output amounts and
 * adds its quantity, discounts and base into t_.
 */
#include "documents/TCalculoFabricaAlbcli.h"

namespace {
const TDecimal CIEN(100);
}

TCalculoFabricaAlbcli::TCalculoFabricaAlbcli(
    const TDecimal& nDtoGral, const TDecimal& nDtoPP, const QString& cRec, TEmpresaDoc oEmpresa)
    : nDtoGral_(nDtoGral)
    , nDtoPP_(nDtoPP)
    , lConRE_(cRec.contains(u'S', Qt::CaseInsensitive))
    , e_(oEmpresa)
    , oBases_(nullptr, nullptr, oEmpresa)
{
    oBases_.setConRE(lConRE_);
}

void TCalculoFabricaAlbcli::calcLinea(TLineaCalculo& l)
{
    // With VAT 21 the factor is 1.21, so a price of 10 gets a VAT-inclusive price of 12.1.
    const TDecimal nFactor = TDecimal(1) + l.iva / CIEN;
    const TImportesLinea i =
        IMPORTESLINEA(l.precio, l.cantidad, l.dto, nDtoGral_ / CIEN, nDtoPP_ / CIEN, nFactor, false);
    // These notes keep their line amounts at the cent.
    l.tlinea = i.importe;
    l.precioii = l.precio * nFactor;
    l.tlineaii = l.tlinea * nFactor;

    t_.tcant += l.cantidad;
    t_.tdtogral += i.dtogral;
    t_.tdtopp += i.dtopp;
    t_.ttdtos += i.dtos;
    oBases_.add(l.tlinea, l.iva);
    // After each line, net, gross, VAT, surcharge and total are read again from the bases, so
    // totals() stays current partway through a document.
    t_.neto = oBases_.getTotalBases();
    t_.impbruto = t_.neto + t_.ttdtos;
    t_.tptsiva = oBases_.getTotalImpIVA();
    t_.tptsre = oBases_.getTotalImpRE();
    t_.total = oBases_.getTotalDoc();
}

TTotalesDoc TCalculoFabricaAlbcli::calcDocumento(QList<TLineaCalculo>& aLineas)
{
    t_ = TTotalesDoc();
    oBases_.reset();
    for (TLineaCalculo& l : aLineas)
        calcLinea(l);
    t_.aBases = oBases_.getAbases();
    return t_;
}
