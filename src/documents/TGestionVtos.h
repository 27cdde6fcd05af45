#pragma once
// Due dates of a document. TGestionVtos spreads a document total (at the
// cent) over its due dates: an amount paid on account first (dated the
// document's day and settled), then equal shares rounded to the company's
// decimals, never finer than the cent, with the remainder on the last one,
// so that the shares always add up to the total;
// the dates run from the document date by a first interval and a repeat
// interval and move to the payer's payment days of the month. A TVto writes
// itself as a "vencimientos" row and its collection as a "histcobpag" row;
// the database keeps each due date's collected and pending amounts equal to
// its payment rows.
#include "base/TDecimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class TMySQLdataset;

// Concept of a collection kind ("Efectivo" for "E"), from the global context
// when the program has one.
QString CONCEPTOCOBRO(const QString& cTipo);

class TVto {
public:
    TVto(const QString& tipodoc, const QString& seriefac, qint64 numfac, const QString& codigo, const QDate& fecha,
         const QString& fpago, const TDecimal& importe, int nVto, const QString& tipocob = QStringLiteral("E"),
         const TDecimal& cobrado = TDecimal(0));

    // Appends the row to the dataset and saves it (in the caller's
    // transaction when one is open); false when it failed.
    bool saveVtoToSQL(TMySQLdataset& oDs) const;
    bool saveHistCobToSQL(TMySQLdataset& oDs) const;

    QString tipodoc, seriefac;
    qint64 numfac = 0;
    QString codigoclipro;
    QDate fecha;
    QString fpago;
    TDecimal importe;
    int nVto = 0;
    QString sitVto; // "L" nothing pending, "P" pending
    QString tipocob = QStringLiteral("E");
    TDecimal cobrado;
    TDecimal pendiente;
    QString ccaja = QStringLiteral("570000000");
    QString descCobro;
    QString numDoc;
};

class TGestionVtos {
public:
    // nvtos 0 counts as 1; an empty collection kind is "E". Amounts are
    // rounded to nRound decimals (the company's).
    TGestionVtos(const QString& tipodoc, const QString& seriefac, qint64 numfac, const QString& codigoclipro,
                 const QDate& ffac, const TDecimal& importe, int dias1 = 0, int dias2 = 0,
                 const QString& fpago = QStringLiteral("1"), int nvtos = 0, int diapago1 = 0, int diapago2 = 0,
                 int diapago3 = 0, const QString& tipocob = QStringLiteral("E"), int nRound = 2);

    // Fills the list (from empty).
    TGestionVtos& createVtos();
    // The due date of that number, or nullptr.
    TVto* getVto(int nVto) const;
    // Adds a due date; number 0 is the next one. The number of due dates,
    // which nvtos becomes too.
    int addVto(const QString& tipodoc, const QString& seriefac, qint64 numfac, const QString& codigo,
               const QDate& fecha, const QString& fpago, const TDecimal& importe, int nVto = 0,
               const QString& tipocob = QStringLiteral("E"), const TDecimal& cobrado = TDecimal(0));
    // The base date plus the days, moved to the payment days of the month.
    QDate ajustefvto(const QDate& dBase, int nDias) const;

    const std::vector<std::unique_ptr<TVto>>& aOvtos() const { return aOvtos_; }
    int count() const { return int(aOvtos_.size()); }

    QString tipodoc, seriefac;
    qint64 numfac = 0;
    QString codigoclipro;
    QDate ffac;
    TDecimal importe;
    int dias1 = 0;
    int dias2 = 0;
    QString fpago;
    int nvtos = 1;
    int diapago1 = 0, diapago2 = 0, diapago3 = 0;
    QString tipocob = QStringLiteral("E");
    TDecimal aCuenta;
    int nRound = 2;

protected:
    std::vector<std::unique_ptr<TVto>> aOvtos_;
};
