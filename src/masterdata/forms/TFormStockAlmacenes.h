#pragma once
// "Stock por Almacenes": one article's entries, exits and stock per
// warehouse, in quantity and in units, with the totals underneath.
#include "db/TMarrayDataSet.h"
#include "ui/TForm.h"

class QLabel;
class TAlmacenes;
class TBrowse;

class TFormStockAlmacenes : public TForm {
    Q_OBJECT
public:
    TFormStockAlmacenes(TAlmacenes* oAlmacenes, const QString& cCodart, QWidget* oParent = nullptr);

    // False (after "No existen movimientos") when the article has none:
    // the dialog is not shown then.
    bool hayMovimientos() const { return !aFilas.isEmpty(); }
    // Opens it modally when there is something to show.
    int mostrar();

    QLabel* oTitulo = nullptr;
    TBrowse* oBrw = nullptr;
    TBrowse* oBrwTotales = nullptr;
    QList<TFila> aFilas;
    TFila aTotales; // entradas, salidas, stock, ent. uds., sal. uds., stock uds.
};

// The article's stock per warehouse (F7 of documents, the article page).
void SHOWSTOCKALMACENESQT(const QString& cCodart);
