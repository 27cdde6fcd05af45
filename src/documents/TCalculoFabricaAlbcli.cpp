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
    TDecimal g = l.precio * l.cantidad;
    const TDecimal d1 = g * l.dto / CIEN;
    g -= d1;
    const TDecimal d2 = g * nDtoGral_ / CIEN;
    g -= d2;
    const TDecimal d3 = g * nDtoPP_ / CIEN;
    g -= d3;
    l.tlinea = g.round(2);
    l.precioii = l.precio * (TDecimal(1) + l.iva / CIEN);
    l.tlineaii = l.tlinea * (TDecimal(1) + l.iva / CIEN);

    t_.tcant += l.cantidad;
    t_.tdtogral += d2;
    t_.tdtopp += d3;
    oBases_.add(l.tlinea, l.iva);
    t_.neto = oBases_.getTotalBases();
    t_.ttdtos += d1 + d2 + d3;
    t_.impbruto = t_.neto + t_.ttdtos;
    t_.tptsiva = oBases_.getTotalImpIVA().round(2);
    t_.total = t_.neto + t_.tptsiva;
    if (lConRE_)
        t_.total += oBases_.getTotalImpRE().round(2);
}

TTotalesDoc TCalculoFabricaAlbcli::calcDocumento(QList<TLineaCalculo>& aLineas)
{
    t_ = TTotalesDoc();
    oBases_.reset();
    for (TLineaCalculo& l : aLineas)
        calcLinea(l);
    t_.total = t_.total.round(2);
    t_.neto = t_.neto.round(2);
    t_.aBases = oBases_.getAbases();
    t_.tptsre = oBases_.getTotalImpRE().round(2);
    return t_;
}
