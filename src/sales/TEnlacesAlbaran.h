#pragma once
// The links between orders, delivery notes and invoices that the customer
// document screens keep (and the supplier ones in the same way, with their
// own tables and states): the state of the orders a note serves, and the
// delete of an invoice made from delivery notes, which gives the notes back.
//
// The served quantity of an order line is kept by the database (a trigger
// on the note lines); here only the order's state follows it.
#include <QList>
#include <QString>

class TPGconnection;

inline const QString MSG_BORRAR_FRA_ALBARANES
    = QStringLiteral("¿ Desea borrar la Factura y poner pendientes los albaranes ?");

struct TClavePedido {
    QString serie;
    qint64 numero = 0;
    bool operator==(const TClavePedido&) const = default;
};

// Tables, kinds and states of one side.
struct TDefEnlaces {
    QString cTablaPedido = QStringLiteral("precli");
    QString cTipoPedido = QStringLiteral("PC");
    QString cTablaAlbaran = QStringLiteral("albcli");
    QString cTablaFactura = QStringLiteral("faccli");
    QString cTipoAlbaran = QStringLiteral("SV");
    QString cServido = QStringLiteral("L"); // every line served
    QString cPendiente = QStringLiteral("T"); // something left to serve
    // The invoice's postings are removed through the global context.
    bool lVentas = true;
};

class TEnlacesAlbaran {
public:
    explicit TEnlacesAlbaran(TPGconnection* oCon, TDefEnlaces oDef = TDefEnlaces());

    // The orders (series, number > 0) that the note's lines serve.
    QList<TClavePedido> getApedidos(const QString& cSerieAlb, qint64 nNumAlb);
    // Every line of the order fully served.
    bool checkPedidoServido(const QString& cSerie, qint64 nNumero);
    bool setMarcaPreAlbaranado(const QString& cSerie, qint64 nNumero, const QString& cEstado);
    // After a note was saved or deleted: each order it serves (or served,
    // aPedidos remembered before the delete) becomes served or pending.
    bool checkEstadoPedido(const QString& cSerieAlb, qint64 nNumAlb, const QList<TClavePedido>& aPedidos = {});

    // An invoice some of whose lines come from delivery notes.
    bool isFacturado(const QString& cSerie, qint64 nNumero);
    // Deletes such an invoice in one transaction: its notes back to pending,
    // its comment lines gone, its lines back to being only the notes' lines,
    // its header, due dates, payments and postings removed. False (and
    // nothing changed) when any of it failed; the caller shows the errors.
    bool borraFraDeAlbaranes(const QString& cSerie, qint64 nNumero);
    // The first part of it, inside the caller's transaction: the notes
    // pending, the comment lines gone and the lines (and their stock parts)
    // without the invoice's keys. False at the first failed statement (its
    // error on the connection).
    bool desenlazaFraDeAlbaranes(const QString& cSerie, qint64 nNumero);
    // The invoice's postings removed in the caller's transaction; false when
    // an error was collected meanwhile.
    bool borraAsientosFra(const QString& cSerie, qint64 nNumero);

private:
    TPGconnection* oCon_;
    TDefEnlaces d_;
};
