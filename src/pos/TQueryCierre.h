#pragma once
// The figures of a cash close: over the current row of a "cierrac" dataset
// (register, period, register mask, counted cash) it totals the payment rows
// and tickets not closed yet, and marks or unmarks them with the close's
// register and number.
//
// Open tables and accounts ("TA") are never part of a close: their payments
// and totals count once they are charged as tickets.
#include "base/TDecimal.h"
#include "base/TValor.h"

#include <QString>

class TMySQLdataset;
class TPGconnection;

inline const QString MSG_SIN_MOVIMIENTOS_CIERRE =
    QStringLiteral("No existen movimientos pendientes en el período escogido");
inline const QString TIT_SIN_MOVIMIENTOS_CIERRE = QStringLiteral("Intenteló de nuevo");
inline const QString TIT_ERROR_CIERRE = QStringLiteral("Error calculando el cierre de caja");

class TQueryCierre {
public:
    TQueryCierre(TPGconnection* oCon, TMySQLdataset* oSQLcierrac) : oCon_(oCon), oDs_(oSQLcierrac) {}

    // Totals of the rows not closed yet into the row; false (with its
    // message) when there is none or the database failed.
    bool calcCierre(bool lMensajes = true);
    // The same totals over the rows marked with the row's register and
    // number (a saved close's own figures).
    bool calcCierreMarcado();
    TDecimal calcDescuadre();
    // The difference of a count: theoretical cash less counted, at the cent.
    static TDecimal descuadre(const TDecimal& nTeorico, const TDecimal& nRecuento);
    bool marcaCierre();
    bool desmarcaCierre();
    // The counted cash of the register's last close (0 without one).
    TDecimal getSaldoAnt(const QString& cCaja, bool* lOk = nullptr);
    qint64 lastCaja(const QString& cCaja, bool* lOk = nullptr);

    // The register mask as a LIKE pattern: the typed "%", "_" and "\" stand
    // for themselves, "?" for any character.
    static QString patronMascara(const QString& cMascara);

protected:
    bool calcular(const QString& cWhereHist, const QList<TValor>& aHist, const QString& cWhereFac,
                  const QList<TValor>& aFac, bool lMensajes);
    bool calcTotalVenta(const QString& cWhere, const QList<TValor>& aParams, TDecimal* nTotal);
    // The VAT of the tickets covered, per rate (up to six, lowest rate first):
    // the rates and quotas in their slots, the bases together.
    bool calcIva(const QString& cWhere, const QList<TValor>& aParams);
    QString getWhereFaccli(QList<TValor>& aParams) const;
    QString getWhereHist(QList<TValor>& aParams) const;
    QString periodo(const QString& cFecha, QList<TValor>& aParams) const;

    TPGconnection* oCon_;
    TMySQLdataset* oDs_;
    QString cError_; // the server's text of the last failed statement
};
