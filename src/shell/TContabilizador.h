#pragma once
// The accounting postings as the layers below accounting reach them: the
// document engine, the collections, the treasury and the remittances call
// this one object, which the accounting module installs when the program
// starts (TPublic::oContabilizadorPrograma). Every operation writes in one
// transaction bracket of the company connection, joining the caller's when
// one is open; a refusal (a closed fiscal year) or an error is shown once by
// the operation when it ended the transaction itself, and otherwise left on
// the connection (a refusal as a message, an error as an error) for the
// caller that holds the transaction.
#include "base/TDecimal.h"

#include <QDate>
#include <QList>
#include <QString>

class TPGconnection;

// One line of an entry: the account, the concept, the side and the amount.
struct TLineaContable {
    QString cCuenta;
    QString cConcepto;
    bool lDebe = true;
    TDecimal nImporte;
};

// A customer due: invoice series and number, and the due's number.
struct TVtoCob {
    QString cSerie;
    int nNumero = 0;
    int nVto = 0;
};

// A due a remittance lets go and what its postings undo.
struct TVtoDeshecho {
    TVtoCob oVto;
    bool lDescuento = false;
    bool lCobro = false;
};

class TContabilizador {
public:
    virtual ~TContabilizador() = default;

    // Complete posting of an invoice (its entry, the entries of its due
    // documents and of its collections or payments), or its removal; on
    // the given connection (joining its transaction), the company's when
    // none is given.
    virtual bool fraVenta(const QString& cSerie, int nNumero, bool lBorrar, TPGconnection* oCon = nullptr) = 0;
    virtual bool fraCompra(const QString& cSerie, int nNumero, bool lBorrar) = 0;

    // A customer due in a discounted remittance: its discount entry, dated
    // at the remittance's date; the collection entry of one customer due;
    // the removal of both discount and liquidation entries, or of the
    // collection entry; the liquidation entry of a discounted due.
    virtual bool descuentoVtoCob(const QString& cSerie, int nNumero, int nVto, const QDate& fRemesa) = 0;
    virtual bool cobroVtoCob(const QString& cSerie, int nNumero, int nVto) = 0;
    virtual bool delDescuentoVtoCob(const QString& cSerie, int nNumero, int nVto) = 0;
    virtual bool delCobroVtoCob(const QString& cSerie, int nNumero, int nVto) = 0;
    virtual bool liquidaVtoCob(const QString& cSerie, int nNumero, int nVto) = 0;
    // The discount entries, or the collection entries, of the dues of one
    // remittance, in their order, in one bracket: what the postings read
    // (dues, collections, invoices, customers, accounts, years) is read once
    // for all of them and the entries are written together.
    virtual bool descuentosVtoCob(const QList<TVtoCob>& aVtos, const QDate& fRemesa) = 0;
    virtual bool cobrosVtoCob(const QList<TVtoCob>& aVtos) = 0;
    // The liquidation entries of the discounted dues of one remittance, in
    // their order, in one bracket, read and written as descuentosVtoCob.
    virtual bool liquidacionesVtoCob(const QList<TVtoCob>& aVtos) = 0;
    // The dues a remittance lets go, in their order, in one bracket: each
    // one's discount and liquidation entries removed (lDescuento) and its
    // collection entry posted again from the collection rows left (lCobro),
    // read once and written together as descuentosVtoCob.
    virtual bool deshacerVtosCob(const QList<TVtoDeshecho>& aVtos) = 0;

    // An entry of the program's own under an origin key (a manual treasury
    // movement "MB..."): written, or rewritten in place under its number;
    // and its removal.
    virtual bool asientoVieneasi(const QString& cVieneasi, const QDate& fFecha, const QString& cDocumento,
                                 const QList<TLineaContable>& aLineas) = 0;
    virtual bool delVieneasi(const QString& cVieneasi) = 0;
};
