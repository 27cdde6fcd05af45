/*
 * Shows the rows of a memory dataset in a TBrowse by copying them into an array source, and adds
 * header-click ordering for grids whose source is such an array. Ordering sorts the array's rows
 * in place with COMPARAVALORES, then refreshes the grid and goes back to its first row. The sort
 * indicator on the header is also the state that decides the next click's direction.
 */
#include "ui/TBrowseConsulta.h"

#include <QDate>
#include <QHeaderView>
#include <algorithm>

// Every value is converted with TValor::toVariant, and the rows keep the dataset's order.
QList<QVariantList> FILASGRID(const TMarrayDataSet& oMem)
{
    QList<QVariantList> aFilas;
    aFilas.reserve(oMem.RecCount());
    for (const TFila& f : oMem.aData()) {
        QVariantList a;
        a.reserve(f.size());
        for (const TValor& v : f)
            a << v.toVariant();
        aFilas << a;
    }
    return aFilas;
}

// The existing columns are kept and find their fields by cargo in the new array.
void TBrowseConsulta::mostrarPorCargo(const TMarrayDataSet& oMem)
{
    if (!oBrw_)
        return;
    oBrw_->setArray(oMem.FieldNames(), FILASGRID(oMem));
    ORDENPORCABECERA(oBrw_);
}

// Field numbers run from 1. Each column's header is the field name in lower case, its cargo is the
// name as it stands, and its width is the default 100.
void TBrowseConsulta::reiniciar(const TMarrayDataSet& oMem)
{
    if (!oBrw_)
        return;
    oBrw_->ClearColumns();
    oBrw_->setArray(oMem.FieldNames(), FILASGRID(oMem));
    for (int i = 1; i <= oMem.FieldCount(); ++i) {
        const QString c = oMem.FieldName(i);
        oBrw_->AddColumn(c.toLower(), c);
    }
    ORDENPORCABECERA(oBrw_);
}

// Column i (from 0) with an empty cargo is bound to field i+1, so the third column gets
// FieldName(3). A column past the field count stays unbound and shows empty cells.
void TBrowseConsulta::mostrar(const TMarrayDataSet& oMem)
{
    if (!oBrw_)
        return;
    if (oBrw_->aCols().isEmpty()) {
        reiniciar(oMem);
        return;
    }
    // Columns without a field show the field in their position.
    QList<TColumnaBrowse>& aCols = oBrw_->aCols();
    for (qsizetype i = 0; i < aCols.size(); ++i)
        if (aCols[i].cCargo.trimmed().isEmpty() && i < oMem.FieldCount())
            aCols[i].cCargo = oMem.FieldName(int(i) + 1);
    mostrarPorCargo(oMem);
}

// The field names are kept with no rows, so the columns stay bound for the next result.
void TBrowseConsulta::vaciar()
{
    if (oBrw_)
        oBrw_->setArray(oBrw_->fuente() ? oBrw_->fuente()->campos() : QStringList(), {});
}

// Nulls go first. If either side is a TDecimal, the other side is parsed from its text. Two dates
// compare by date, two logicals compare false before true, and everything else compares as trimmed
// text without case, so the ints 10 and 9 order as "10" before "9".
int COMPARAVALORES(const QVariant& a, const QVariant& b)
{
    const bool lNuloA = !a.isValid() || a.isNull(), lNuloB = !b.isValid() || b.isNull();
    if (lNuloA || lNuloB)
        return lNuloA == lNuloB ? 0 : (lNuloA ? -1 : 1);
    const auto tDec = QMetaType::fromType<TDecimal>();
    if (a.metaType() == tDec || b.metaType() == tDec) {
        const TDecimal x = a.metaType() == tDec ? a.value<TDecimal>() : TDecimal::val(a.toString());
        const TDecimal y = b.metaType() == tDec ? b.value<TDecimal>() : TDecimal::val(b.toString());
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QDate && b.metaType().id() == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        // The empty date goes first.
        if (x.isNull() || y.isNull())
            return x.isNull() == y.isNull() ? 0 : (x.isNull() ? -1 : 1);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::Bool && b.metaType().id() == QMetaType::Bool)
        return int(a.toBool()) - int(b.toBool());
    const int n = QString::compare(a.toString().trimmed(), b.toString().trimmed(), Qt::CaseInsensitive);
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

// Sources other than TFuenteArray, or a cargo missing from the array's fields, leave the grid
// untouched. The stable sort keeps ties in their order in both directions, and short rows give
// invalid values, which sort as nulls. GoTo(1) overrides the row that Refresh restores.
void ORDENARBROWSE(TBrowse* oBrw, int nCol, Qt::SortOrder nOrden)
{
    auto* oArray = dynamic_cast<TFuenteArray*>(oBrw ? oBrw->fuente() : nullptr);
    if (!oArray || nCol < 0 || nCol >= oBrw->aCols().size())
        return;
    const QString cCampo = oBrw->aCols()[nCol].cCargo.trimmed();
    int nIdx = -1;
    for (qsizetype i = 0; i < oArray->campos().size() && nIdx < 0; ++i)
        if (oArray->campos()[i].compare(cCampo, Qt::CaseInsensitive) == 0)
            nIdx = int(i);
    if (nIdx < 0)
        return;
    QList<QVariantList>& aFilas = oArray->filas();
    std::stable_sort(aFilas.begin(), aFilas.end(), [nIdx, nOrden](const QVariantList& x, const QVariantList& y) {
        const int n = COMPARAVALORES(x.value(nIdx), y.value(nIdx));
        return nOrden == Qt::AscendingOrder ? n < 0 : n > 0;
    });
    oBrw->horizontalHeader()->setSortIndicatorShown(true);
    oBrw->horizontalHeader()->setSortIndicator(nCol, nOrden);
    oBrw->Refresh();
    if (oBrw->nLen() > 0)
        oBrw->GoTo(1);
}

// The "ordenable" property is set on every call, but the click handler is connected only once,
// guarded by "ordenConectado", so calling again just turns the ordering on or off. A click on the
// column already shown ascending orders it descending; any other click orders ascending.
void ORDENPORCABECERA(TBrowse* oBrw, bool lOrdenable)
{
    if (!oBrw)
        return;
    oBrw->setProperty("ordenable", lOrdenable);
    if (oBrw->property("ordenConectado").toBool())
        return;
    oBrw->setProperty("ordenConectado", true);
    QHeaderView* h = oBrw->horizontalHeader();
    h->setSectionsClickable(true);
    QObject::connect(h, &QHeaderView::sectionClicked, oBrw, [oBrw](int nCol) {
        if (!oBrw->property("ordenable").toBool())
            return;
        QHeaderView* hh = oBrw->horizontalHeader();
        const bool lMisma = hh->isSortIndicatorShown() && hh->sortIndicatorSection() == nCol;
        const Qt::SortOrder n = lMisma && hh->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                          : Qt::AscendingOrder;
        ORDENARBROWSE(oBrw, nCol, n);
    });
}

// Computed columns are included, in column order. A row outside 1..nLen gives an empty list.
QVariantList FILABROWSE(const TBrowse* oBrw, int nFila)
{
    QVariantList a;
    if (!oBrw || nFila < 1 || nFila > oBrw->nLen())
        return a;
    for (int c = 0; c < oBrw->aCols().size(); ++c)
        a << oBrw->valorCelda(nFila - 1, c);
    return a;
}
