#pragma once
// Counter tickets collected later ("Tickets pendientes de cobro"): a
// customer's tickets with their due date, the payment rows of the chosen one,
// a new payment and the deletion of one that no cash close holds yet. Also
// the tickets of the period not closed yet ("Últimos Tickets emitidos antes
// del cierre").
//
// A payment never collects more than is pending, nor gives a refund the
// wrong sign: with a positive pending amount it is more than zero and at
// most that amount; with a negative one (a refund) it is below zero and not
// below it; a ticket with nothing pending takes no payment. The pending
// amount is read again, and held, in the transaction that writes the payment,
// so two terminals cannot collect the same amount twice.
#include "base/TDecimal.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TPGconnection;

inline const QString TIT_TICKETS_PENDIENTES = QStringLiteral("Tickets pendientes de cobro");
inline const QString TIT_ANTES_CIERRE = QStringLiteral("Últimos Tickets emitidos antes del cierre");
inline const QString MSG_NO_COBRADO = QStringLiteral("No se ha podido cobrar nada.");
inline const QString TIT_ERROR_COBRO = QStringLiteral("Error en el cobro");
inline const QString MSG_MAQUINA_NEGATIVO =
    QStringLiteral("El importe a cobrar con el cajón inteligente, no puede ser menor que CERO.");
inline const QString MSG_COBRO_EN_CIERRE =
    QStringLiteral("Cobro en cierre de caja, para poder borrarlo necesitas deshacer el cierre");
inline const QString MSG_BORRAR_COBRO = QStringLiteral("¿ Está seguro de borrar definitivamente el cobro ?");
inline const QString TIT_DECIDA_PUNTOS = QStringLiteral("Decida qué hacer...");
inline const QStringList FORMAS_COBRO{"Efectivo", "Tarjeta", "Vale"};
// The customer picker of the menu entry: out "codigoc", "nombre".
inline const QString DLG_SCANCLIPENDIENTES = QStringLiteral("TFormScanCliPendientes");
// The dialog itself: in "codigoc", "seriefac", "numfac", "titulo".
inline const QString DLG_COBROTPVAUTO = QStringLiteral("TFormCobroTPVauto");

struct TTicketPendiente {
    QDate ffaccl;
    QString seriefac;
    qint64 numfac = 0;
    TDecimal ptsvto, ptscobra, ptspend;
};

struct TCobroTicket {
    qint64 id = 0;
    QDate fechacob;
    TDecimal ptscobra;
    QString observa, fpagotpv, tipotarjeta, numtarjeta, numvale;
};

struct TTicketAbierto {
    QString seriefac;
    qint64 numfac = 0;
    QDate ffaccl;
    QString hora;
    TDecimal total, cobrado, pendiente;
    QString cliente; // code, two blanks, name
};

class TMantCobroTPVauto {
public:
    explicit TMantCobroTPVauto(const QString& cCodigoc, TPGconnection* oCon = nullptr);

    QString codigoc;
    bool lIncluirCobrados = false;
    // The selected ticket (kept across reloads).
    QString seriefac;
    qint64 numfac = 0;
    QList<TTicketPendiente> aVtos;
    QList<TCobroTicket> aHist;

    // The new payment.
    QDate dFecha;
    TDecimal nImporte;
    QString cFormaPago = QStringLiteral("Efectivo");
    QString tipotarjeta, numtarjeta, numvale;
    QString cCajaBanco; // "570000000 - Caja" or a bank: its first nine characters are the account

    bool loadVto();
    bool loadHist();
    // Totals of the list: amount, collected, pending.
    TDecimal totalImporte() const;
    TDecimal totalCobrado() const;
    TDecimal totalPendiente() const;
    const TTicketPendiente* seleccionado() const;
    void seleccionar(const QString& cSerie, qint64 nNumero);

    // A payment of nImporte on the selected ticket; false (after its message)
    // when it was refused.
    bool cobrarTicket();
    // Deletes a payment row of the selected ticket after asking; one in a
    // cash close stays.
    bool borrarHist(qint64 nId);

    // Every ticket of the open period, newest first, in one statement.
    static QList<TTicketAbierto> ticketsAntesCierre(TPGconnection* oCon = nullptr);

private:
    bool situacion(const QString& cSerie, qint64 nNumero);
    TPGconnection* oCon_;
};
