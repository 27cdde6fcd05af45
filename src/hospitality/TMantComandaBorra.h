#pragma once
// Cancelling units of an article whose comanda rows carry notes
// ("Anulación de productos con notas"): the waiter takes the removed units
// off the rows of his choice, one at a time, and can give back only what he
// took. Each step appends a ±1 row with the row's notes; the comanda regroups
// them afterwards.
#include "db/TMarrayDataSet.h"

#include <QList>

class TComanda;

inline const QString TIT_ANULACION = QStringLiteral("Anulación de productos con notas");
inline const QString TXT_UNIDADES_ANULAR = QStringLiteral("Nº de unidades a anular:");

class TMantComandaBorra {
public:
    TMantComandaBorra(TComanda& oComanda, const QString& cCodart, const QString& cConcepto, const TDecimal& nCantidad,
                      qint64 nMesa, const QString& cLugar);

    // The article's rows as shown: "cantidad" and "notas".
    TMarrayDataSet oFilas;
    int nFila = 1;
    bool decrementa();
    bool incrementa();
    bool puedeAceptar() const { return nQuedan.isZero(); }
    // "Nº de unidades a anular:" and the units left, right-aligned in 10.
    QString titulo() const;

    TComanda& oComanda;
    QString cCodart, cConcepto, cLugar;
    qint64 nMesa = 0;
    TDecimal cantidad;   // units to cancel
    TDecimal nQuedan;    // still to assign
    TDecimal cant_min{0};
    TDecimal cant_max;

private:
    QList<TDecimal> aOriginal_;
};
