#pragma once
// The split of a supplier invoice's net over up to six purchase or expense
// ledger accounts, each with its amount and the VAT rate it belongs to. The
// proposal is one account per VAT base of the invoice (the 629 expense
// account for an expense invoice, else the company's purchases account);
// accepting checks, in this order, that the amounts add up to the net,
// that no row has an account without amount or the other way round, moves
// the filled rows up, that every account has the ledger length, and that
// the amounts of each VAT rate add up to its base. The screen is
// TFormCuentasCompras; this is its logic.
#include "base/TDecimal.h"
#include "shell/TElegirCuenta.h"

#include <QMetaType>
#include <QString>
#include <array>

inline const QString TIT_CUENTAS_COMPRAS = QStringLiteral("Cuentas de Compras/Gastos");
inline const QString MSG_IMPORTES_NO_CORRESPONDEN = QStringLiteral("Importes no corresponden al neto de la factura");
inline const QString TIT_POR_FAVOR_RECTIFIQUE = QStringLiteral("Por favor, rectifique");
inline const QString MSG_CUENTAS_SIN_IMPORTE = QStringLiteral("Ha introducido cuentas sin importe o importes sin cuenta");
inline const QString MSG_LONGITUD_CUENTA = QStringLiteral("Alguna cuenta contable no tiene la longitud correcta de ");
inline const QString TIT_RECTIFIQUE_POR_FAVOR = QStringLiteral("Rectifique, por favor");
inline const QString MSG_IVAS_GASTO = QStringLiteral("Tipos de Ivas de gasto, no suman el mismo importe que las líneas");
inline const QString TIT_RECTIFIQUE_SIN_COMA = QStringLiteral("Rectifique por favor");
// This dialog, opened by the invoice's final check: in "cuentas" (the
// TCuentasCompras*), 1 when accepted.
inline const QString DLG_CUENTASCOMPRAS = QStringLiteral("TFormCuentasCompras");

struct TFilaGasto {
    QString cuenta;
    TDecimal importe;
    TDecimal iva;
    bool vacia() const { return cuenta.trimmed().isEmpty() && importe.isZero(); }
};

class TRegistroDoc;

class TCuentasCompras {
public:
    // nNivel: the ledger length; cCompras: the company's purchases account.
    TCuentasCompras(int nNivel, const QString& cCompras);

    int nNivel;
    QString cCompras;
    bool lAlta = false;
    bool lShowAsk = true;
    std::array<TFilaGasto, 6> aFilas;
    std::array<TDecimal, 6> aBases, aIvas;

    // The invoice's bases and rates, its operation type, and the split it
    // has stored (kept when it still fits the bases).
    void loadFactura(const TRegistroDoc& oFactura);
    // One account per base: 629 for an expense invoice, else purchases.
    void loadImportes(const QString& cTipoFpr);
    // "629.1" with length 9 is "629000001": the part before the "." + zeros +
    // the part after, as long as the ledger.
    static QString expandeCuenta(const QString& cTexto, int nNivel);
    // The checks; false with the message and title of the first that fails.
    bool aceptar(QString* cMensaje, QString* cTitulo);
    void reordenaCuentas();
    bool checkLongitudCuentas() const;
    bool checkTotalesIVA() const;
    // The rows into cgasto1..6, impg1..6, ivacgasto1..6.
    void saveImportes(TRegistroDoc& oFactura) const;

private:
    static TDecimal r2(const TDecimal& n) { return n.round(2); }
};

Q_DECLARE_METATYPE(TCuentasCompras*)
