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
    // net = price / (1 + VAT/100) with VAT included; then the three discounts in cascade.
    TDecimal nNeto = nPrecio;
    if (lIvaInc)
        nNeto *= factores(nIva).second;
    // Exempt: the article's net price, with no VAT on it.
    if (isExento())
        nIva = TDecimal(0);
    const std::pair<TDecimal, TDecimal>& f = factores(nIva);
    a.lConIva = isTotalConIva();
    TImportesLinea l = IMPORTESLINEA(nNeto, nCantidad, nDto, d.g, d.pp, f.first, a.lConIva);
    if (lEscribir) {
        // Exact: with VAT included, net × (1 + VAT/100) is the typed price again.
        TDecimal nPrecioII = lIvaInc ? nPrecio : nNeto * f.first;
        oLineas->ponerCelda(nFila, p.precio, TValor(nNeto));
        oLineas->ponerCelda(nFila, p.tlinea, TValor(l.tlinea));
        oLineas->ponerCelda(nFila, p.precioii, TValor(nPrecioII));
        oLineas->ponerCelda(nFila, p.tlineaii, TValor(l.tlineaii));
    }
    a.importe = std::move(l.importe);
    a.dtos = std::move(l.dtos);
    a.dtogral = std::move(l.dtogral);
    a.dtopp = std::move(l.dtopp);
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
    const auto suma = [&](const char* cCampo, const TDecimal& n) {
        if (n.isZero())
            return;
        const QString c = QString::fromLatin1(cCampo);
        oSQLcabdoc->set(c, nSigno > 0 ? oSQLcabdoc->getN(c) + n : oSQLcabdoc->getN(c) - n);
    };
    setTcant(nSigno > 0 ? getTcant() + a.cantidad : getTcant() - a.cantidad);
    suma("tdtogral", a.dtogral);
    suma("tdtopp", a.dtopp);
    suma("ttdtos", a.dtos);
    if (a.lConIva)
        nSigno > 0 ? oBases.addConIva(a.importe, a.iva) : oBases.delConIva(a.importe, a.iva);
    else
        nSigno > 0 ? oBases.add(a.importe, a.iva) : oBases.del(a.importe, a.iva);
}

void TCalculo::sumarPortes(int nSigno)
{
    // The freight is a net amount whatever the lines are.
    const TDecimal n = CENTIMOS(impPortes);
    const TDecimal nIva = isExento() ? TDecimal(0) : ivaPortes;
    if (nSigno > 0)
        oBases.add(n, nIva);
    else
        oBases.del(n, nIva);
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
    // Every figure is a sum of cents: the bases' (net, VAT, surcharge) and
    // the lines' discounts.
    const TDecimal nNeto = oBases.getTotalBases();
    const TDecimal nIva = oBases.getTotalImpIVA();
    const TDecimal nRe = oBases.getTotalImpRE(); // 0 without surcharge
    setNetoDoc(nNeto);
    oSQLcabdoc->set(QStringLiteral("tptsiva"), nIva);
    oSQLcabdoc->set(QStringLiteral("tptsre"), nRe);
    oSQLcabdoc->set(QStringLiteral("impbruto"), nNeto + oSQLcabdoc->getN(QStringLiteral("ttdtos")));
    setTotalDoc(nNeto + nIva + nRe);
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
    // same sums of cents the lines would add one by one).
    TDecimal nCant, nDtos, nDtoGral, nDtoPP;
    std::vector<std::pair<TDecimal, TDecimal>> aPorTasa;
    const bool lConIva = isTotalConIva();
    const int nFilas = oLineas->getNumFilas();
    aPorCeldas_.reserve(nFilas);
    for (int f = 1; f <= nFilas; ++f) {
        const TAporte a = calcularFila(f, p, QString(), TValor(), d, true);
        nCant += a.cantidad;
        nDtos += a.dtos;
        nDtoGral += a.dtogral;
        nDtoPP += a.dtopp;
        auto it = std::find_if(aPorTasa.begin(), aPorTasa.end(), [&](const auto& x) { return x.first == a.iva; });
        if (it == aPorTasa.end())
            aPorTasa.emplace_back(a.iva, a.importe);
        else
            it->second += a.importe;
        // From here on every row counts as its cells say.
        if (oLineas->lFilaNueva(f))
            aPorCeldas_.insert(oLineas->idFila(f));
    }
    nIdReset_ = 0;
    for (const auto& [nIva, nImporte] : aPorTasa)
        lConIva ? oBases.addConIva(nImporte, nIva) : oBases.add(nImporte, nIva);
    setTcant(getTcant() + nCant);
    oSQLcabdoc->set(QStringLiteral("tdtogral"), oSQLcabdoc->getN(QStringLiteral("tdtogral")) + nDtoGral);
    oSQLcabdoc->set(QStringLiteral("tdtopp"), oSQLcabdoc->getN(QStringLiteral("tdtopp")) + nDtoPP);
    oSQLcabdoc->set(QStringLiteral("ttdtos"), oSQLcabdoc->getN(QStringLiteral("ttdtos")) + nDtos);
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
    sumarPortes(-1);
    if (nImporte)
        impPortes = *nImporte;
    if (nIva)
        ivaPortes = *nIva;
    sumarPortes(+1);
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
    oSQLcabdoc->set(QStringLiteral("ptsreten"), CENTIMOS(nSobre * oSQLcabdoc->getN(QStringLiteral("retencio")) / CIEN));
}

void TCalculo::grabaBasesCabecera()
{
    if (!oSQLcabdoc)
        return;
    const std::array<TSlotBase, 6> a = oBases.getAbases();
    for (int n = 1; n <= 6; ++n) {
        const TSlotBase& s = a[size_t(n - 1)];
        oSQLcabdoc->set(QStringLiteral("base%1").arg(n), s.base);
        oSQLcabdoc->set(QStringLiteral("iva%1").arg(n), s.iva);
        oSQLcabdoc->set(QStringLiteral("re%1").arg(n), s.re);
    }
    // The totals are those of the slots (the same cents the engine keeps).
    actualizaTotales(false);
}

void TCalculo::cargaBasesCabecera()
{
    if (!oSQLcabdoc)
        return;
    if (isTotalConIva() && oLineas) {
        // A ticket's base is derived from its total with VAT, which the slot
        // does not keep: the lines give it again.
        oBases.reset();
        const TPosiciones p = posiciones();
        const TDtosCabecera d = dtosCabecera();
        for (int f = 1; f <= oLineas->getNumFilas(); ++f) {
            const TAporte a = calcularFila(f, p, QString(), TValor(), d, false);
            oBases.addConIva(a.importe, a.iva);
        }
        const TDecimal nPortes = CENTIMOS(oSQLcabdoc->getN(QStringLiteral("portes")));
        if (!nPortes.isZero())
            oBases.add(nPortes, isExento() ? TDecimal(0) : oSQLcabdoc->getN(QStringLiteral("ivaporte")));
        oBases.refresh();
        return;
    }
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
