#pragma once
// "Últimos Precios": the last purchase or sale lines of an article with the
// progress of its unit price in a line chart. Reached through the
// user-interface port as "TFormUltPrecios": in "codart", optional
// "codigoc" (customer) or "codigop" (supplier), "compras" (bool, default
// true: purchases).
#include "masterdata/TUltimosPrecios.h"
#include "ui/TForm.h"

class QLabel;
class QTableWidget;
class TXgrafica;

class TFormUltimosPreciosC : public TForm {
    Q_OBJECT
public:
    TFormUltimosPreciosC(TPGconnection* oCon, const QString& codart, const QString& codigoc, const QString& codigop,
                         bool lCompras = true, QWidget* oPadre = nullptr);

    QString codart, codigoc, codigop, cTitle;
    bool lCompras = true;
    QList<TUltimoPrecio> aFilas;
    QLabel* oTitulo = nullptr;
    QTableWidget* oBrw = nullptr;
    TXgrafica* oGrafica = nullptr;
};
