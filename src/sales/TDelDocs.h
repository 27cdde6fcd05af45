#pragma once
// Purge of old sales documents: customer invoices (faccli "SV" with an empty
// module) and point-of-sale tickets (module "TPV"), each with its lines, due
// dates, collections and journal entries.
//
// The selection is a condition with bound values (series, numbers, dates,
// salesman, module). Documents declared to the tax agency (csv filled) are
// never deleted: they are counted apart and listed as kept. An invoice made
// of delivery-note lines gives those lines back to their notes (invoice
// keys emptied; the notes keep their invoiced mark); its comment lines and
// any line of its own go with it.
//
// A purge is one transaction: with lWithTransaction every bulk delete opens
// its bracket, and delRegTablasActivadas wraps invoices and tickets in one
// more, so that a failure anywhere leaves everything as it was. The
// postings are removed on the purge's connection, inside its transaction;
// a removal the accounting refuses (an entry in a closed fiscal year) is a
// failure too: nothing is deleted and the refusal is kept in cRechazo. The work is done set-based,
// a batch of documents per statement, so the time per document does not
// grow with the size of the purge.
//
// The exchange between locations replaces the received tickets with
// delTickets(): a list of (series, number) pairs deleted in batches, in the
// caller's transaction when one is open.
#include "base/TValor.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <functional>

class TPGconnection;

// The limits every caller gives: both series, both numbers; the dates only
// when both are valid.
struct TLimitesDocs {
    QString cSerie1;
    QString cSerie2 = QStringLiteral("zz");
    qint64 nNum1 = 0;
    qint64 nNum2 = 999999;
    QDate dDesde, dHasta;
};

// A condition "WHERE ..." whose values travel bound ($1, $2 ...).
struct TCondicionDocs {
    QString cWhere;
    QList<TValor> aParams;
};

// A progress bar as the purge sees it (the dialog's, or none).
struct TMedidorDocs {
    std::function<void(int nMaximo)> bMaximo;
    std::function<void(int nValor)> bValor;
};

class TDelDocs {
public:
    // The company connection when none is given.
    explicit TDelDocs(TPGconnection* oCon = nullptr);

    TPGconnection* oCon = nullptr;
    bool lWithTransaction = true;
    bool lDelFrasVenta = false;
    bool lDelTickets = false;
    TMedidorDocs* oMeterFrasVenta = nullptr;
    TMedidorDocs* oMeterTickets = nullptr;
    TMedidorDocs* oMeterDel = nullptr; // the bar of the bulk delete running now
    qint64 nRegistrosTotalMeter = 0;
    // Documents deleted per statement.
    int nLote = 2000;

    // The selection: tipodoc "SV", the series and number ranges, the dates
    // when both are given, the salesman when given, and the module ("" for
    // invoices, "TPV" for tickets).
    TCondicionDocs getQueryFrasVenta(const TLimitesDocs& l, const QString& cVende = QString(),
                                     const QString& cModulo = QString()) const;
    // "SELECT count(*) FROM table" under the condition (none: every row);
    // -1 when it cannot be read. The table is one of the program's own.
    qint64 getNumRegistros(const QString& cTabla, const TCondicionDocs& c = {}) const;
    qint64 getRegFrasVentaBorrar(const TLimitesDocs& l, const QString& cVende = QString(),
                                 const QString& cModulo = QString()) const;
    qint64 getRegTicketsVentaBorrar(const TLimitesDocs& l, const QString& cVende = QString()) const;
    // Of those, the ones declared to the tax agency (kept by the purge).
    qint64 getRegDeclarados(const TLimitesDocs& l, const QString& cVende, const QString& cModulo) const;

    // Bulk deletes; true when everything went well (committed when the
    // bracket was theirs). Errors are left on the connection.
    bool delFrasVenta(const TLimitesDocs& l, const QString& cVende = QString(), const QString& cModulo = QString());
    bool delTicketsVenta(const TLimitesDocs& l, const QString& cVende = QString());
    // One document of any module, joining the caller's transaction; a
    // declared one is kept (listed in aDeclaradas) and the answer is false,
    // leaving the caller's transaction as it was.
    bool delFraVenta(const QString& cSerie, qint64 nNumero);
    // The ticket of that series and number, unless it was declared (then
    // false, and it is kept).
    bool delTicket(const QString& cSerie, qint64 nNumero);
    // The tickets of those (series, number) pairs that exist, deleted in
    // batches of nLote like the purge's, joining the caller's transaction.
    // Declared ones are kept and listed in aDeclaradas; true when every other
    // one went (a declared one is no failure here).
    bool delTickets(const QList<QPair<QString, qint64>>& aDocs);
    bool isFacturado(const QString& cSerie, qint64 nNumero) const;
    // The invoice delete when lDelFrasVenta, then the ticket delete when
    // lDelTickets, each with its bar and count, all in one transaction.
    bool delRegTablasActivadas(const TLimitesDocs& l, const QString& cVende = QString());

    // What the last run did.
    qint64 nBorradas = 0;
    QList<QPair<QString, qint64>> aDeclaradas; // kept: declared to the tax agency
    // Why the accounting did not remove a document's entries (a closed
    // fiscal year), when that stopped the run; empty otherwise.
    QString cRechazo;

    inline static const QString MSG_ASIENTOS_NO_BORRADOS =
        QStringLiteral("No se han podido borrar los asientos del documento %1 / %2");

private:
    // The documents the statement selects ("seriefac, numfac, declared"
    // in key order, held FOR UPDATE), deleted in batches.
    bool borrarSeleccion(const QString& cSelect, const QList<TValor>& aParams);
    bool delLote(const QStringList& aSeries, const QList<qint64>& aNumeros);
    bool delAsientos(const QString& cSerie, qint64 nNumero);
    void empezarRun();
    bool sql(const QString& c, const QList<TValor>& aParams);
    bool leerAsentadas();
    QSet<QString> aAsentadas_; // "series|number" of documents with journal entries
    bool lAsentadasLeidas_ = false;
    bool lEnPurga_ = false;
};
