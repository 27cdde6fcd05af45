#include "documents/TCalculo.h"

#include "base/TInterfaz.h"
#include "documents/TRegistroDoc.h"
#include "documents/TZorvLineas.h"

#include <algorithm>

namespace {

const TDecimal CIEN(100);
const TDecimal UNO(1);

} // namespace

// What a line holds, and what it put into the totals, are kept per row of
// the grid (by the row's stable number): taking a line out subtracts exactly
// what it added, even when the header's discounts changed in between, and a
// line already out is not taken out twice. A row the document brought with
// it (not made by the grid) counts as its cells say, as the header's stored
// totals include it.

TCalculo::TCalculo(TZorvLineas* oLineas_, TRegistroDoc* oSQLcabdoc_, TVistaBases* oBrwBases, TEmpresaDoc oEmpresa)
    : oLineas(oLineas_), oSQLcabdoc(oSQLcabdoc_), oBases(this, oBrwBases, std::move(oEmpresa))
{
    if (!oLineas)
        return;
    setPreDelOn();
    // The hooks do nothing once the engine is gone (the grid may outlive it).
    oLineas->bPreModiLinea = [this, w = std::weak_ptr<int>(oVivo_)](TZorvLineas&, TColLineas&) {
        if (!w.expired())
            delLinea();
        return true;
    };
    oLineas->bPostModiLinea = [this, w = std::weak_ptr<int>(oVivo_)](TZorvLineas&, const QString& cCampo,
                                                                     const TValor& uValor) {
        if (!w.expired())
            newLinea(cCampo, uValor);
        return true;
    };
}

TCalculo::~TCalculo() = default;

void TCalculo::setPreDelOn()
{
    if (oLineas)
        oLineas->bPreDelLinea = [this, w = std::weak_ptr<int>(oVivo_)](TZorvLineas&) {
            if (!w.expired())
                delLinea();
            return true;
        };
}

void TCalculo::setPreDelOff()
{
    if (oLineas)
        oLineas->bPreDelLinea = [](TZorvLineas&) { return true; };
}

void TCalculo::setConRE(bool l)
{
    lconRE = l;
    oBases.setConRE(l);
}

// ------------------------------------------------------------ the line

TCalculo::TPosiciones TCalculo::posiciones() const
{
    TPosiciones p;
    p.precio = oLineas->nCampo(QStringLiteral("precio"));
    p.precioii = oLineas->nCampo(QStringLiteral("precioii"));
    p.iva = oLineas->nCampo(QStringLiteral("iva"));
    p.dto = oLineas->nCampo(QStringLiteral("dto"));
    p.cantidad = oLineas->nCampo(QStringLiteral("cantidad"));
    p.tlinea = oLineas->nCampo(QStringLiteral("tlinea"));
    p.tlineaii = oLineas->nCampo(QStringLiteral("tlineaii"));
    return p;
}

TCalculo::TDtosCabecera TCalculo::dtosCabecera() const
{
    return {oSQLcabdoc->getN(QStringLiteral("dtogral")) / CIEN, oSQLcabdoc->getN(QStringLiteral("dtopp")) / CIEN};
}

const std::pair<TDecimal, TDecimal>& TCalculo::factores(const TDecimal& nIva)
{
    for (const auto& f : aFactores_) {
        if (f.first == nIva)
            return f.second;
    }
    const TDecimal nFactor = UNO + nIva / CIEN;
    aFactores_.push_back({nIva, {nFactor, UNO / nFactor}});
    return aFactores_.back().second;
}

TCalculo::TAporte TCalculo::calcularFila(int nFila, const TPosiciones& p, const QString& cCol, const TValor& uValor,
                                         const TDtosCabecera& d, bool lEscribir)
{
    TDecimal nPrecio = oLineas->celdaRef(nFila, lIvaInc ? p.precioii : p.precio).toDecimal();
    TDecimal nIva = oLineas->celdaRef(nFila, p.iva).toDecimal();
    TDecimal nDto = oLineas->celdaRef(nFila, p.dto).toDecimal();
    TAporte a;
    // The quantity total follows the cell (the grid holds the old quantity
    // while a line leaves and the new one when it comes back).
    a.cantidad = oLineas->celdaRef(nFila, p.cantidad).toDecimal();
    TDecimal nCantidad = a.cantidad;
    if (!cCol.isEmpty()) {
        const QString c = cCol.trimmed().toUpper();
        if (c == QLatin1String("PRECIO") || c == QLatin1String("PRECIOII"))
            nPrecio = uValor.toDecimal(); // in the engine's own terms (with or without VAT)
        else if (c == QLatin1String("IVA"))
            nIva = uValor.toDecimal();
        else if (c == QLatin1String("DTO"))
            nDto = uValor.toDecimal();
        else if (c == QLatin1String("CANTIDAD"))
            nCantidad = uValor.toDecimal();
    }
    const std::pair<TDecimal, TDecimal>& f = factores(nIva);
    // net = price / (1 + VAT/100) with VAT included; then the three discounts in cascade.
    TDecimal nNeto = nPrecio;
    if (lIvaInc)
        nNeto *= f.second;
    TDecimal nImporte = nNeto;
    nImporte *= nCantidad;
    if (!nDto.isZero()) {
        a.d1 = nImporte;
        a.d1 *= nDto;
        a.d1 /= CIEN;
        nImporte -= a.d1;
    }
    if (!d.g.isZero()) {
        a.d2 = nImporte;
        a.d2 *= d.g;
        nImporte -= a.d2;
    }
    if (!d.pp.isZero()) {
        a.d3 = nImporte;
        a.d3 *= d.pp;
        nImporte -= a.d3;
    }
    if (lEscribir) {
        TDecimal nLineaII = nImporte;
        nLineaII *= f.first;
        // Exact: with VAT included, net × (1 + VAT/100) is the typed price again.
        TDecimal nPrecioII = lIvaInc ? nPrecio : nNeto * f.first;
        oLineas->ponerCelda(nFila, p.precio, TValor(nNeto));
        oLineas->ponerCelda(nFila, p.tlinea, TValor(nImporte));
        oLineas->ponerCelda(nFila, p.precioii, TValor(nPrecioII));
        oLineas->ponerCelda(nFila, p.tlineaii, TValor(nLineaII));
    }
    a.tlinea = std::move(nImporte);
    a.iva = std::move(nIva);
    return a;
}

TCalculo::TAporte TCalculo::aporteActual(int nFila, const TPosiciones& p, const QString& cCol, const TValor& uValor)
{
    const quint64 nId = oLineas->idFila(nFila);
    const auto it = aAportes_.constFind(nId);
    if (it != aAportes_.constEnd())
        return *it;
    // A row the grid made enters the totals when it is first modified (or
    // by a full recalculation); a row that was there when the totals were
    // reset is out of them.
    if (!aPorCeldas_.contains(nId) && (oLineas->lFilaNueva(nFila) || nId <= nIdReset_))
        return TAporte();
    TAporte a = calcularFila(nFila, p, cCol, uValor, dtosCabecera(), false);
    a.lContada = true;
    return a;
}

void TCalculo::sumarAporte(const TAporte& a, int nSigno)
{
    if (nSigno > 0) {
        setTcant(getTcant() + a.cantidad);
        oSQLcabdoc->set(QStringLiteral("tdtogral"), oSQLcabdoc->getN(QStringLiteral("tdtogral")) + a.d2);
        oSQLcabdoc->set(QStringLiteral("tdtopp"), oSQLcabdoc->getN(QStringLiteral("tdtopp")) + a.d3);
        oSQLcabdoc->set(QStringLiteral("ttdtos"), oSQLcabdoc->getN(QStringLiteral("ttdtos")) + a.d1 + a.d2 + a.d3);
        oBases.add(a.tlinea, a.iva);
    } else {
        setTcant(getTcant() - a.cantidad);
        oSQLcabdoc->set(QStringLiteral("tdtogral"), oSQLcabdoc->getN(QStringLiteral("tdtogral")) - a.d2);
        oSQLcabdoc->set(QStringLiteral("tdtopp"), oSQLcabdoc->getN(QStringLiteral("tdtopp")) - a.d3);
        oSQLcabdoc->set(QStringLiteral("ttdtos"), oSQLcabdoc->getN(QStringLiteral("ttdtos")) - (a.d1 + a.d2 + a.d3));
        oBases.del(a.tlinea, a.iva);
    }
}

bool TCalculo::calcLinea(bool lDel, const QString& cCol, const TValor& uValor, bool lRefresh)
{
    if (!oLineas || !oSQLcabdoc)
        return true;
    const int nFila = oLineas->filaProceso();
    if (nFila < 1 || nFila > oLineas->getNumFilas())
        return true;
    const TPosiciones p = posiciones();
    const TAporte aAntes = aporteActual(nFila, p, lDel ? cCol : QString(), uValor);
    if (aAntes.lContada)
        sumarAporte(aAntes, -1);
    TAporte a = calcularFila(nFila, p, cCol, uValor, dtosCabecera(), true);
    if (lDel) {
        aAportes_.insert(oLineas->idFila(nFila), TAporte());
    } else {
        a.lContada = true;
        sumarAporte(a, +1);
        aAportes_.insert(oLineas->idFila(nFila), std::move(a));
    }
    oLineas->setModified();
    if (oLineas->lActivoRefresh && !oLineas->lNorefreshSetValueCOL)
        oLineas->redibujar(nFila);
    actualizaTotales(lRefresh);
    return true;
}

void TCalculo::newLinea(const QString& cCol, const TValor& uValor)
{
    calcLinea(false, cCol, uValor);
}

void TCalculo::delLinea()
{
    calcLinea(true);
}

// ---------------------------------------------------------- the document

void TCalculo::actualizaTotales(bool lRefresh)
{
    const TDecimal nNeto = oBases.getTotalBases();
    const TDecimal nIva = oBases.getTotalImpIVA();
    const TDecimal nRe = oBases.getTotalImpRE(); // 0 without surcharge
    setNetoDoc(nNeto);
    oSQLcabdoc->set(QStringLiteral("tptsiva"), nIva);
    oSQLcabdoc->set(QStringLiteral("tptsre"), nRe);
    oSQLcabdoc->set(QStringLiteral("impbruto"), nNeto + oSQLcabdoc->getN(QStringLiteral("ttdtos")));
    setTotalDoc(lconRE ? nNeto + nIva + nRe : nNeto + nIva);
    calcRetencion();
    if (lRefresh)
        oBases.refresh();
}

void TCalculo::resetTotales()
{
    if (!oSQLcabdoc)
        return;
    const TDecimal nImp = impPortes;
    const TDecimal nIva = ivaPortes;
    for (const char* c : {"impbruto", "tdtogral", "tdtopp", "ttdtos"})
        oSQLcabdoc->set(QString::fromLatin1(c), TDecimal(0));
    setTcant(TDecimal(0));
    setTotalDoc(TDecimal(0));
    setNetoDoc(TDecimal(0));
    oBases.reset();
    aAportes_.clear();
    aPorCeldas_.clear();
    nIdReset_ = oLineas ? oLineas->ultimoId() : 0;
    impPortes = TDecimal(0);
    ivaPortes = TDecimal(0);
    setPortes(nImp, nIva);
}

void TCalculo::calcDocumento()
{
    if (!oLineas || !oSQLcabdoc)
        return;
    resetTotales();
    const TPosiciones p = posiciones();
    const TDtosCabecera d = dtosCabecera();
    // The rows are walked by position with the grid's redraw off; the sums
    // go to the header and the bases once per document and per rate (the
    // same exact sums the lines would add one by one).
    TDecimal nCant, nD1, nD2, nD3;
    std::vector<std::pair<TDecimal, TDecimal>> aPorTasa;
    const int nFilas = oLineas->getNumFilas();
    aPorCeldas_.reserve(nFilas);
    for (int f = 1; f <= nFilas; ++f) {
        const TAporte a = calcularFila(f, p, QString(), TValor(), d, true);
        nCant += a.cantidad;
        nD1 += a.d1;
        nD2 += a.d2;
        nD3 += a.d3;
        auto it = std::find_if(aPorTasa.begin(), aPorTasa.end(), [&](const auto& x) { return x.first == a.iva; });
        if (it == aPorTasa.end())
            aPorTasa.emplace_back(a.iva, a.tlinea);
        else
            it->second += a.tlinea;
        // From here on every row counts as its cells say.
        if (oLineas->lFilaNueva(f))
            aPorCeldas_.insert(oLineas->idFila(f));
    }
    nIdReset_ = 0;
    for (const auto& [nIva, nBase] : aPorTasa)
        oBases.add(nBase, nIva);
    setTcant(getTcant() + nCant);
    oSQLcabdoc->set(QStringLiteral("tdtogral"), oSQLcabdoc->getN(QStringLiteral("tdtogral")) + nD2);
    oSQLcabdoc->set(QStringLiteral("tdtopp"), oSQLcabdoc->getN(QStringLiteral("tdtopp")) + nD3);
    oSQLcabdoc->set(QStringLiteral("ttdtos"), oSQLcabdoc->getN(QStringLiteral("ttdtos")) + nD1 + nD2 + nD3);
    if (nFilas > 0)
        oLineas->setModified();
    oLineas->redibujar();
    actualizaTotales(true);
}

void TCalculo::setPortes(std::optional<TDecimal> nImporte, std::optional<TDecimal> nIva)
{
    if (!oSQLcabdoc)
        return;
    // The freight joins the base of its rate and the totals come from the
    // bases like a line's: its VAT, and its surcharge when the document
    // carries one, are counted the same way whatever is edited next.
    oBases.del(impPortes, ivaPortes);
    if (nImporte)
        impPortes = *nImporte;
    if (nIva)
        ivaPortes = *nIva;
    oBases.add(impPortes, ivaPortes);
    actualizaTotales(true);
}

void TCalculo::calcRetencion()
{
    if (!oSQLcabdoc)
        return;
    // The stored one-letter flag leaves the retention as it is.
    const TValor uEspecial = oSQLcabdoc->get(QStringLiteral("respecia"));
    if (uEspecial.tipo() != TValor::Tipo::Logico)
        return;
    const TDecimal nSobre = uEspecial.toLogico() ? getTotalDoc() : getNetoDoc();
    oSQLcabdoc->set(QStringLiteral("ptsreten"), nSobre * oSQLcabdoc->getN(QStringLiteral("retencio")) / CIEN);
}

void TCalculo::grabaBasesCabecera()
{
    if (!oSQLcabdoc)
        return;
    const std::array<TSlotBase, 6> a = oBases.getAbases();
    // The header is stored as its columns keep it (six decimals), and it
    // adds up as stored: its slots make its net, and net, VAT and surcharge
    // its total. Each value moves by less than a millionth.
    TDecimal nNeto;
    for (int n = 1; n <= 6; ++n) {
        const TSlotBase& s = a[size_t(n - 1)];
        const TDecimal nBase = s.base.round(DECIMALES_CABECERA);
        nNeto += nBase;
        oSQLcabdoc->set(QStringLiteral("base%1").arg(n), nBase);
        oSQLcabdoc->set(QStringLiteral("iva%1").arg(n), s.iva);
        oSQLcabdoc->set(QStringLiteral("re%1").arg(n), s.re);
    }
    const TDecimal nIva = oSQLcabdoc->getN(QStringLiteral("tptsiva")).round(DECIMALES_CABECERA);
    const TDecimal nRe = oSQLcabdoc->getN(QStringLiteral("tptsre")).round(DECIMALES_CABECERA);
    oSQLcabdoc->set(QStringLiteral("tptsiva"), nIva);
    oSQLcabdoc->set(QStringLiteral("tptsre"), nRe);
    setNetoDoc(nNeto);
    oSQLcabdoc->set(QStringLiteral("impbruto"), nNeto + oSQLcabdoc->getN(QStringLiteral("ttdtos")));
    setTotalDoc(lconRE ? nNeto + nIva + nRe : nNeto + nIva);
    calcRetencion();
}

void TCalculo::cargaBasesCabecera()
{
    if (!oSQLcabdoc)
        return;
    QList<QPair<TDecimal, TDecimal>> aPares;
    for (int n = 1; n <= 6; ++n)
        aPares.append({oSQLcabdoc->getN(QStringLiteral("base%1").arg(n)), oSQLcabdoc->getN(QStringLiteral("iva%1").arg(n))});
    oBases.setAbases(aPares);
}

// ------------------------------------------------------------- bindings

void TCalculo::abstracto(const QString& cOperacion) const
{
    MSGSTOP(MSG_DEBE_DEFINIRSE + cOperacion, TITULO_ERROR_TECNICO_CALCULO);
}

TValor TCalculo::calcPrecio()
{
    abstracto(QStringLiteral("calcPrecio"));
    return TValor();
}

TDecimal TCalculo::calcDtoLin()
{
    abstracto(QStringLiteral("calcDtoLin"));
    return TDecimal(0);
}

void TCalculo::setTcant(const TDecimal&)
{
    abstracto(QStringLiteral("setTcant"));
}

TDecimal TCalculo::getTcant() const
{
    abstracto(QStringLiteral("getTcant"));
    return TDecimal(0);
}

void TCalculo::setTotalDoc(const TDecimal&)
{
    abstracto(QStringLiteral("setTotalDoc"));
}

TDecimal TCalculo::getTotalDoc() const
{
    abstracto(QStringLiteral("getTotalDoc"));
    return TDecimal(0);
}

void TCalculo::setNetoDoc(const TDecimal&)
{
    abstracto(QStringLiteral("setNetoDoc"));
}

TDecimal TCalculo::getNetoDoc() const
{
    abstracto(QStringLiteral("getNetoDoc"));
    return TDecimal(0);
}
