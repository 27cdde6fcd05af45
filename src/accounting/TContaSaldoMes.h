#pragma once
// Monthly balances of one account or account group in the company's fiscal
// year: the opening balance (lines of opening entries) and the twelve
// months (every other entry type by the month of the line's date), each with
// its debit, its credit and the running balance, which carries the opening.
#include "base/TDecimal.h"

#include <QDate>
#include <QList>
#include <QString>

class TPGconnection;

struct TFilaSaldoMes {
    QString cTexto; // "SALDO INICIAL  ", "Enero  " ...
    TDecimal nDebe;
    TDecimal nHaber;
    TDecimal nSaldo;
};

class TContaSaldoMes {
public:
    // cEjercicio: the fiscal year code (the year 20yy); nNivel: the ledger level.
    TContaSaldoMes(TPGconnection* oCon, const QString& cEjercicio, int nNivel);

    QString cc; // account or group code

    // 13 rows (opening balance and the months); none for a code that is
    // neither a group (1 to 4 characters) nor a full account.
    QList<TFilaSaldoMes> getArraySaldosMes();
    // Sums of the debit and credit columns over the rows, opening included.
    static void calculaFooter(const QList<TFilaSaldoMes>& aFilas, TDecimal& nDebe, TDecimal& nHaber);

    QDate dDesde() const { return dDesde_; }
    QDate dHasta() const { return dHasta_; }

    inline static const QString SALDO_INICIAL = QStringLiteral("SALDO INICIAL  ");
    static QString nombreMes(int nMes); // 1 to 12, followed by two blanks

private:
    TPGconnection* oCon_;
    int nNivel_;
    QDate dDesde_, dHasta_;
};
