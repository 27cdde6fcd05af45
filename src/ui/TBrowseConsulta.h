#pragma once
// A grid as the place where an ad-hoc query shows its rows (TMySQLquery),
// and the ordering of a grid's rows by a clicked header.
#include "db/TMySQLquery.h"
#include "ui/TBrowse.h"

#include <QPointer>

class TBrowseConsulta : public TRejillaConsulta {
public:
    explicit TBrowseConsulta(TBrowse* oBrw) : oBrw_(oBrw) {}
    void mostrarPorCargo(const TMarrayDataSet& oMem) override;
    void reiniciar(const TMarrayDataSet& oMem) override;
    void mostrar(const TMarrayDataSet& oMem) override;
    void vaciar() override;
    TBrowse* browse() const { return oBrw_; }

private:
    QPointer<TBrowse> oBrw_;
};

// The rows of a memory dataset as grid rows (values as the grid shows them).
QList<QVariantList> FILASGRID(const TMarrayDataSet& oMem);
// Orders a grid of array rows by a clicked header (each click on the same
// column turns the order round); lOrdenable false stops it.
void ORDENPORCABECERA(TBrowse* oBrw, bool lOrdenable = true);
// Orders the array rows of the grid by a column (0-based), keeping ties in order.
void ORDENARBROWSE(TBrowse* oBrw, int nCol, Qt::SortOrder nOrden);
// -1, 0, 1 comparing two cell values (numbers, dates, texts without case, logicals).
int COMPARAVALORES(const QVariant& a, const QVariant& b);
// The values of a grid row (from 1) by its columns' cargo.
QVariantList FILABROWSE(const TBrowse* oBrw, int nFila);
