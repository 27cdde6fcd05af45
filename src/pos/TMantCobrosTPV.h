#pragma once
// The payment of a counter sale ("COBRO DE LA VENTA"): cash, card and
// voucher amounts against the ticket's total, the change and what stays
// pending, the series of the simplified invoice and the seller. Accepting it
// leaves one due date and up to three payment rows (cash, card, voucher) in
// the sale screen's buffers, written later with the ticket. With a smart cash
// machine the machine takes the cash first and what it really took counts.
//
// A sale on credit (nothing collected) still gets its due date with the whole
// total pending, so that the ticket can be collected later.
#include "base/TDecimal.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class TMantTPV;

inline const QString TIT_COBRO_VENTA = QStringLiteral("COBRO DE LA VENTA");
inline const QString TIT_RECTIFIQUE = QStringLiteral("Rectifique, por favor");
inline const QString MSG_MAYOR_QUE_TOTAL = QStringLiteral("Importe a Cobrar, no puede ser mayor que el TOTAL");
inline const QString MSG_MENOR_QUE_CERO = QStringLiteral("Importe a Cobrar, no puede ser menor que CERO");
inline const QString MSG_ABONO_MAYOR_QUE_CERO = QStringLiteral("Importe a Cobrar es un abono, no puede ser mayor que CERO");
inline const QString MSG_COBRADO_MAYOR =
    QStringLiteral("Importe cobrado mayor que el total, modifique los cobros introducidos");
inline const QString MSG_TARJETA_MAYOR = QStringLiteral("Importe en Tarjeta, no puede ser mayor que el TOTAL");
inline const QString MSG_TARJETA_ABONO = QStringLiteral("Importe en Tarjeta, no puede ser un ABONO mayor que el TOTAL");
// Charging less than the total: what stays owed is said first.
inline const QString MSG_QUEDA_PENDIENTE = QStringLiteral("Queda pendiente de cobro: ");
inline const QString MSG_QUEDA_POR_DEVOLVER = QStringLiteral("Queda pendiente de devolver al cliente: ");
inline const QString MSG_CONFIRMAR_PENDIENTE = QStringLiteral("¿Desea terminar el cobro dejando ese importe pendiente?");
inline const QString TIT_DECIDA_COBRO = QStringLiteral("Decida qué hacer");
inline const QString MSG_COBRANDO = QStringLiteral("Cobrando Ticket");
inline const QString MSG_IMPRIMIENDO_COBRANDO = QStringLiteral("Imprimiendo y Cobrando Ticket");
inline const QString TIT_SELECCIONE_VENDEDOR = QStringLiteral("  Seleccione Vendedor");
inline const QStringList TIPOS_TARJETA{"Master Card", "Visa", "Red 6000"};
// The seller picker: in "vendedores" (rows {code, name}); out "vende", "nombre".
inline const QString DLG_VENDEDORSELECT = QStringLiteral("TFormVendedorSelect");

class TMantCobrosTPV {
public:
    // The sale's controller (its form's header, due-date and payment buffers)
    // and whether the ticket is new. Reads the total and the amounts already
    // buffered, the series offered and the default series.
    TMantCobrosTPV(TMantTPV& oTMant, bool lAltas = true);

    TMantTPV& oTMant;
    TDecimal nTotal;
    TDecimal efectivo, tarjeta, vale;
    QString numtarjeta, tipotarjeta, numvale;
    bool lAltas = true;
    QString cSerie;
    QStringList aSeries;
    QString cVende, cNomVende;
    QString cCliente; // code + "-" + name
    // How the caller opens the dialog.
    bool lShowSerie = true, lShowVende = true, lPideVende = true, VendeFromCabeceraFaccli = false;

    // The seller: asked with the picker (false when it was cancelled: the
    // whole payment is), or taken from the header.
    bool elegirVendedor();
    void setVende(const QString& cCodigo, const QString& cNombre);

    // Every amount of the payment is at the cent: the total owed, what is
    // handed over (cash + card + voucher), the change and what stays pending.
    TDecimal getTotalCobro() const;
    TDecimal getCambio() const;
    TDecimal getPendiente() const;
    // {collected, change}
    QPair<TDecimal, TDecimal> getAcobro() const { return {getTotalCobro(), getCambio()}; }
    void setTodoEfectivo();
    void setTodoTarjeta();
    void setTodoCero();
    // While the cash is the dialog's own proposal (not typed by the cashier)
    // it is what the card and the voucher leave of the total.
    bool lEfectivoPropuesto = false;
    TDecimal nEfectivoPropuesto;
    void sigueEfectivo();
    // The cash changed on the screen: another amount than the proposal is
    // the cashier's own.
    void efectivoCambiado();

    // The amount rules; a refused set of amounts says why.
    bool checkImportes();
    // Checks, takes the cash through a smart machine, makes the series the
    // default one and leaves the due date and payment rows in the buffers.
    bool aceptarCobro(bool lWait = true);
    // The same, asking the sale screen to print the ticket after saving.
    bool aceptarCobroImprimir();
    // Something stays pending: says how much and asks whether to charge so.
    bool confirmarPendiente();
    void pantToVto();
    void pantToHistcob();
    // The amounts of the due date and payment rows already buffered.
    void vtoToPant();
    void histcobToPant();
    void selectSerieDefecto();

    // While the smart machine takes the money its own window is shown: the
    // payment dialog (set by the dialog) and the scale's window (set by the
    // scale module) step aside.
    std::function<void(bool lVisible)> bMostrarDialogo;
    static std::function<void(bool lVisible)> bMostrarVentanaBascula;

private:
    bool conMaquina() const;
};
