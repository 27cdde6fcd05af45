#pragma once
// The rules of the company's bank accounts (table "banco"): a code that
// exists is refused when typed and when a new bank is saved, the 20-digit
// account number must carry its right control digits, and the current
// balance is the initial one plus the movements.
#include "base/TDecimal.h"

#include <QList>
#include <QPair>
#include <QString>
#include <tuple>

class TMySQLdataset;
class TPGconnection;

class TMantBancos {
public:
    TMantBancos(TPGconnection* oCon, TMySQLdataset* oDs = nullptr);

    // Leaving the code: false (after its message) when another bank has it.
    bool validCodigo(const QString& cCodigo, qint64 nIdPropio = 0);
    // Leaving the account number: empty passes; false (after its message
    // with the right digits) when its control digits are wrong.
    static bool validCuenta(const QString& cCcc);
    // Current balance = initial + movements.
    static TDecimal saldoActual(const TDecimal& nInicial, const TDecimal& nMovimientos) { return nInicial + nMovimientos; }
    // The save of a new bank: refused when its code exists.
    bool OnPreSave();
    bool existe(const QString& cCodigo, qint64 nIdPropio = 0) const;
    // Every bank for the search: (id, code, name) by code.
    QList<std::tuple<qint64, QString, QString>> lista() const;

    inline static const QString MSG_EXISTE = QStringLiteral("Cuenta de banco ya existe");
    inline static const QString MSG_DUPLICAR = QStringLiteral("Cuenta de banco ya existe, no se puede duplicar");
    inline static const QString MSG_ERRONEA = QStringLiteral("La cuenta de banco es errónea.");
    inline static const QString MSG_DIGITO = QStringLiteral("El Dígito de control es ");
    inline static const QString TITULO_ATENCION_BANCO = QStringLiteral("¡Atención!");
    inline static const QString DLG_SCAN = QStringLiteral("TFormScanBancos");
    inline static const QString TITULO_SCAN = QStringLiteral("Fichero de Bancos");

private:
    TPGconnection* oCon_;
    TMySQLdataset* oDs_;
};
