/*
 * Keeps one TBase per exact VAT rate in a vector. TGestionBasesDoc::cambiar finds or makes the
 * base, applies a net or VAT-included amount, and drops the base when it holds exactly nothing.
 * Each change makes the base recompute its cent values. The totals, header slots and view rows are
 * read from those values, skipping bases that round to zero. The surcharge rate comes from the
 * company slot that matches the VAT rate, and the surcharge is only reported while the parent's
 * lconRE is on.
 */
#include "documents/TGestionBasesDoc.h"

#include "base/TInterfaz.h"

#include <algorithm>

// Without a parent the surcharge rate is 0.
TBase::TBase(TGestionBasesDoc* oParent_, const TDecimal& nPorIVA)
    : oParent(oParent_), porIVA(nPorIVA), porRE(oParent_ ? oParent_->getTipoRE(nPorIVA) : TDecimal(0))
{
}

void TBase::add(const TDecimal& n)
{
    base += n;
    recalc();
}

void TBase::del(const TDecimal& n)
{
    base -= n;
    recalc();
}

void TBase::addConIva(const TDecimal& n)
{
    baseConIva += n;
    recalc();
}

void TBase::delConIva(const TDecimal& n)
{
    baseConIva -= n;
    recalc();
}

void TBase::recalc()
{
    // Every add or del ends here, so the cent values always follow the exact sums.
    const TCuotaIva n = CUOTASNETO(base, porIVA, porRE);
    if (baseConIva.isZero()) {
        baseCentimos = n.base;
        impIVA = n.cuotaIva;
        impRE = n.cuotaRe;
        return;
    }
    // Freight (net) beside a ticket's lines (VAT included): each part by
    // its own rule, the surcharge on the whole base.
    const TCuotaIva i = CUOTASIVAINCLUIDO(baseConIva, porIVA, porRE);
    baseCentimos = n.base + i.base;
    impIVA = n.cuotaIva + i.cuotaIva;
    // The surcharge is taken on the combined base at the cent, with a zero VAT rate so that only
    // its surcharge part is used.
    impRE = CUOTASNETO(baseCentimos, TDecimal(0), porRE).cuotaRe;
}

TDecimal TBase::getImpRE() const
{
    // impRE is always computed; the flag only decides whether it is reported, so setConRE needs no
    // recalc.
    return oParent && oParent->lconRE ? impRE : TDecimal(0);
}

TDecimal TBase::getPorRE() const
{
    return oParent && oParent->lconRE ? porRE : TDecimal(0);
}

TGestionBasesDoc::TGestionBasesDoc(TCalculo* oParent_, TVistaBases* oBrw_, TEmpresaDoc oEmpresa_)
    : oParent(oParent_), oBrw(oBrw_), oEmpresa(std::move(oEmpresa_))
{
}

TBase* TGestionBasesDoc::buscar(const TDecimal& nPorIVA)
{
    for (TBase& b : aObase_) {
        if (b.equals(nPorIVA))
            return &b;
    }
    return nullptr;
}

const TBase* TGestionBasesDoc::buscar(const TDecimal& nPorIVA) const
{
    for (const TBase& b : aObase_) {
        if (b.equals(nPorIVA))
            return &b;
    }
    return nullptr;
}

const TBase* TGestionBasesDoc::cambiar(const TDecimal& nImporte, const TDecimal& nPorIVA, bool lSumar, bool lConIva)
{
    TBase* b = buscar(nPorIVA);
    if (!b) {
        // A new rate gets its base before the amount is applied.
        aObase_.emplace_back(this, nPorIVA);
        b = &aObase_.back();
    }
    if (lConIva)
        lSumar ? b->addConIva(nImporte) : b->delConIva(nImporte);
    else
        lSumar ? b->add(nImporte) : b->del(nImporte);
    // Only an exact zero leaves: a base that merely rounds to 0.00 still
    // holds part of the document's amount, and dropping it would make the
    // totals depend on the order in which the lines were typed.
    if (b->isVacia()) {
        // Example: add(10, 21) then del(10, 21) leaves base 0 and no VAT-included part, so the
        // base is erased and nullptr comes back.
        aObase_.erase(aObase_.begin() + (b - aObase_.data()));
        return nullptr;
    }
    // The pointer aims into the vector, so a later change that makes or removes a base can move
    // what it points at.
    return b;
}

const TBase* TGestionBasesDoc::add(const TDecimal& nImporte, const TDecimal& nPorIVA)
{
    return cambiar(nImporte, nPorIVA, true, false);
}

const TBase* TGestionBasesDoc::del(const TDecimal& nImporte, const TDecimal& nPorIVA)
{
    return cambiar(nImporte, nPorIVA, false, false);
}

const TBase* TGestionBasesDoc::addConIva(const TDecimal& nImporte, const TDecimal& nPorIVA)
{
    return cambiar(nImporte, nPorIVA, true, true);
}

const TBase* TGestionBasesDoc::delConIva(const TDecimal& nImporte, const TDecimal& nPorIVA)
{
    return cambiar(nImporte, nPorIVA, false, true);
}

TDecimal TGestionBasesDoc::getBase(const TDecimal& nPorIVA) const
{
    const TBase* b = buscar(nPorIVA);
    return b ? b->getBase() : TDecimal(0);
}

TDecimal TGestionBasesDoc::getImpIVA(const TDecimal& nPorIVA) const
{
    const TBase* b = buscar(nPorIVA);
    return b ? b->getImpIVA() : TDecimal(0);
}

TDecimal TGestionBasesDoc::getImpRE(const TDecimal& nPorIVA) const
{
    const TBase* b = buscar(nPorIVA);
    return b ? b->getImpRE() : TDecimal(0);
}

// The totals are those of the bases the header's slots hold: a base that
// rounds to 0.00 has no slot, so it is in no total either, and the slots of a
// stored header always add up to its net.
TDecimal TGestionBasesDoc::getTotalBases() const
{
    TDecimal n;
    for (const TBase& b : aObase_)
        if (!b.isNula())
            n += b.getBase();
    return n;
}

TDecimal TGestionBasesDoc::getTotalImpIVA() const
{
    TDecimal n;
    for (const TBase& b : aObase_)
        if (!b.isNula())
            n += b.getImpIVA();
    return n;
}

TDecimal TGestionBasesDoc::getTotalImpRE() const
{
    TDecimal n;
    for (const TBase& b : aObase_)
        if (!b.isNula())
            n += b.getImpRE();
    return n;
}

std::vector<const TBase*> TGestionBasesDoc::ordenadas() const
{
    std::vector<const TBase*> a;
    for (const TBase& b : aObase_) {
        if (!b.isNula())
            a.push_back(&b);
    }
    // Highest rate first: rates 4, 21 and 10 give 21, 10, 4.
    std::stable_sort(a.begin(), a.end(), [](const TBase* x, const TBase* y) { return x->porIVA > y->porIVA; });
    return a;
}

std::array<TSlotBase, 6> TGestionBasesDoc::getAbases() const
{
    std::array<TSlotBase, 6> a{};
    const std::vector<const TBase*> aOrden = ordenadas();
    // With nMaxIVA 3 and four rates, the fourth is not copied; checkTiposIVA is what refuses such
    // a document. Unused slots stay {0, 0, 0}.
    const size_t nSlots = size_t(std::clamp(oEmpresa.nMaxIVA, 0, 6));
    for (size_t i = 0; i < aOrden.size() && i < nSlots; ++i)
        a[i] = {aOrden[i]->getBase(), aOrden[i]->getPorIVA(), aOrden[i]->getPorRE()};
    return a;
}

void TGestionBasesDoc::setAbases(const QList<QPair<TDecimal, TDecimal>>& aPares)
{
    aObase_.clear();
    // A pair with a zero base makes a base that at once counts as empty and leaves. The view is
    // refreshed once at the end.
    for (const auto& p : aPares)
        add(p.first, p.second);
    refresh();
}

void TGestionBasesDoc::refresh()
{
    // Without a view nothing is shown; the bases themselves are unaffected.
    if (!oBrw)
        return;
    QList<TFila> aFilas;
    for (const TBase* b : ordenadas())
        aFilas.append(TFila{b->getBase(), b->getPorIVA(), b->getImpIVA(), b->getPorRE(), b->getImpRE()});
    oBrw->mostrar(aFilas);
}

void TGestionBasesDoc::reset()
{
    // The view is redrawn empty as well.
    aObase_.clear();
    refresh();
}

TDecimal TGestionBasesDoc::getTipoRE(const TDecimal& nPorIVA) const
{
    // Rates are exact numbers: 10.0 and 10 are one rate, 10.001 is another
    // one, which no company slot has.
    for (size_t n = 1; n <= 6; ++n) {
        // With the defaults, 10 finds slot 2 and gives 1.4; 7 finds no slot and gives 0.
        if (oEmpresa.aIva[n] == nPorIVA)
            return oEmpresa.aRe[n];
    }
    return TDecimal(0);
}

int TGestionBasesDoc::getCountTiposIVA() const
{
    return int(std::count_if(aObase_.begin(), aObase_.end(), [](const TBase& b) { return !b.isNula(); }));
}

bool TGestionBasesDoc::checkTiposIVA() const
{
    const int nMax = std::clamp(oEmpresa.nMaxIVA, 0, 6);
    if (getCountTiposIVA() <= nMax)
        return true;
    // The limit in the message is the clamped slot count: with 3 it reads "más de 3 tipos de IVA".
    MSGALERT(MSG_MAS_TIPOS_IVA + QString::number(nMax) + MSG_TIPOS_IVA, TITULO_ATENCION);
    return false;
}
