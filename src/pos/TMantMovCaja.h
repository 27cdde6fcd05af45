#pragma once
// Money put into or taken out of the drawer outside a sale: one payment row
// ("ME"/"MS", or "EB"/"SB" when it comes from or goes to a bank) and, with a
// bank, that bank's movements and balance, written in one transaction. With
// a smart cash machine the machine takes or pays the money first and what it
// reports is what is recorded.
#include "base/TDecimal.h"

#include <QString>
#include <QStringList>
#include <functional>

class TPGconnection;

inline const QString TIT_MOV_CAJA = QStringLiteral("MOVIMIENTOS DE CAJA");
inline const QString MSG_IMPORTE_CERO = QStringLiteral("Importe a Cobrar, tiene que ser mayor que CERO");
inline const QString MSG_JUSTIFICANTE = QStringLiteral("¿Desea imprimir justificante?");
inline const QString BANCO_NINGUNO = QStringLiteral("....NINGUNO....");
inline const QString INFORME_JUSTIFICANTE = QStringLiteral("justifi");
inline const QString DLG_MOVCAJA = QStringLiteral("TFormMovCaja");

class TMantMovCaja {
public:
    explicit TMantMovCaja(TPGconnection* oCon);

    // The dialog's values.
    bool lEntrada = true;
    QString cSerie;
    TDecimal nImporte;
    QString cBanco = BANCO_NINGUNO; // an entry of aBancos()
    QString cConcepto = QStringLiteral("Entrada de dinero");

    // Default series first, then every other series of the company.
    QStringList aSeries() const;
    // "....NINGUNO...." and "code (9) - name" of every bank.
    QStringList aBancos() const;
    // The concept after the kind or the bank changed.
    QString conceptoPorDefecto() const;
    QString tipodoc() const;
    QString cbanco() const; // the first 9 characters of the bank entry; "" without a bank
    static QString getHora();

    // Checks, takes the money through the smart machine when there is one,
    // writes. False (the dialog stays open) when nothing was written.
    // lPreguntar: then asks for receipts (F9 does not).
    bool aceptar(bool lPreguntar = true);
    qint64 nIdGrabado = 0;

    // Prints the receipt of a movement (tests replace it).
    static inline std::function<void(qint64 nId)> bImprimir;
    // Hides or shows the dialog (and the scale's window) while the machine works.
    std::function<void(bool lVisible)> bMostrar;

    bool grabar(const TDecimal& nCantidad);

private:
    TPGconnection* oCon_;
};
