#pragma once
// Entries of the dues of an invoice, under keys that extend the invoice's
// key by a kind letter and the due number (TVieneasi):
//  "V" a due documented by a bill ("L") or a promissory note ("P") with its
//      document number: the amount leaves the customer's (supplier's)
//      account for the bill or note account; dated at the invoice's date,
//      so that a later collection never moves an entry of a closed year;
//  "R" the discount of a customer bill or note in a discounted remittance,
//      dated at the remittance's date; "L" its liquidation at the due date;
//  "H" the collection or payment of a due: the sum of all its collection
//      rows, each row's amount on its own cash or bank account, dated at the
//      first row's date.
// A due that is not documented is collected against the customer's or
// supplier's own account, so that every road of collecting an invoice
// (panel, treasury, remittance, liquidation) leaves that account and every
// bill and note account at zero for the invoice.
#include "accounting/TConta.h"

#include <QHash>
#include <QPair>
#include <QSet>

class TDatosemp;

struct TVtoConta {
    int nVto = 0;
    QDate fVto;
    TDecimal nImporte;
    QString cTipo;      // tipocobr, upper case
    QString cNumdoc;
    QString cCliPro;
    QString cCaja;
    QString cSituacion; // sitvto, upper case
    int nRemesa = 0;

    bool isEfecto() const { return cTipo == u"L" || cTipo == u"P"; }
    // A bill or note with its document number: it has its "V" entry.
    bool isDocumentado() const { return isEfecto() && !cNumdoc.trimmed().isEmpty(); }
};

struct TCobroConta {
    QDate fFecha;
    QString cDocumento;
    QString cCliPro;
    QString cCaja;
    TDecimal nImporte;
    qint64 nId = 0;
};

// What the due entries take from their invoice.
struct TCabeceraVtos {
    bool lExiste = false;
    QDate fFecha;
    QString cDocumento;
    QString cTercero;
};

// What the postings of many invoices' dues read, read at once for all of
// them (TContaVtos::precargar); keys "series|number", "series|number|due".
struct TPrecargaVtos {
    QSet<QString> aFras;
    QHash<QString, QList<TVtoConta>> aVtos;
    QHash<QString, QList<TCobroConta>> aCobros;
    QHash<QString, QList<QString>> aNotas;   // the collection rows' notes, as aCobros
    QHash<QString, QList<int>> aNvtosCobro;  // dues with collection rows, ascending
    QHash<QString, QList<QPair<qint64, qint64>>> aRegistros; // remittance, collection row its record points at
    QHash<QString, TCabeceraVtos> aCabeceras;
};

class TContaVtos : public TConta {
public:
    TContaVtos(TPGconnection* oCon, const TDatosemp& oEmp, bool lCliente) : TConta(oCon, oEmp), lCliente_(lCliente) {}
    TContaVtos(const TConta& o, bool lCliente) : TConta(o), lCliente_(lCliente) {}

    bool isCliente() const { return lCliente_; }
    QString tipodoc() const { return lCliente_ ? QStringLiteral("SV") : QStringLiteral("EC"); }
    QString claveFra(const QString& cSerie, qint64 nNumero) const;

    QList<TVtoConta> leerVtos(const QString& cSerie, qint64 nNumero, int nVto = 0);
    QList<TCobroConta> leerCobros(const QString& cSerie, qint64 nNumero, int nVto);
    // The ids of the collection rows remittance nRemesa added to a due: the
    // one its record of the due points at or, for a remittance saved without
    // that record, those whose note ends in the remittance's tag.
    QSet<qint64> cobrosRemesa(const QString& cSerie, qint64 nNumero, int nVto, qint64 nRemesa);
    TCabeceraVtos cabecera(const QString& cSerie, qint64 nNumero);
    // The customer's (supplier's) account, made sure of in the chart.
    QString cuentaTercero(const QString& cCodigo, QString* cNombre = nullptr);
    // Where the due's amount sits before it is collected: its bill or note
    // account when it is documented, else the customer's (supplier's) account.
    QString cuentaDocumento(const TVtoConta* v, const QString& cCuenta) const;
    // The bill or note account of a documented due.
    QString cuentaEfecto(const TVtoConta& v, const QString& cCuenta) const;

    // Reads at once what the postings of these invoices' dues read (dues,
    // collection rows, remittance records, invoice headers, customers or
    // suppliers, accounts); until soltarPrecarga() the postings of those
    // invoices read it from there. Only while nothing it read changes.
    void precargar(const QList<QPair<QString, qint64>>& aFras);
    void soltarPrecarga();

    // Deletes the entry of that kind of one due (1 to 999), or of every due
    // for 0 or less; false for a due above 999 (nothing deleted) or when
    // nothing was there.
    bool borrarTipo(const QString& cSerie, qint64 nNumero, QChar cTipo, int nVto);

    inline static const QString LETRA = QStringLiteral(" (Letra) ");
    inline static const QString LETRA_PROVEEDOR = QStringLiteral("  (Letra) ");
    inline static const QString PAGARE = QStringLiteral(" (Pagaré) ");

protected:
    // The "V" entries: every due (removing those of dues that no longer
    // exist) or one due.
    void postearDocumentos(const QString& cSerie, qint64 nNumero, int nVto, const QDate& fRemesa);
    // The "H" entries: every due with collection rows (removing the others)
    // or one due.
    void postearCobros(const QString& cSerie, qint64 nNumero, int nVto);
    // A customer due in a discounted remittance: its discount entry.
    virtual void postearDescuento(const QString&, qint64, const TVtoConta&, const TCabeceraVtos&, const QDate&) {}

private:
    TPrecargaVtos* precargada(const QString& cSerie, qint64 nNumero);
    void postearDocumento(const QString& cSerie, qint64 nNumero, const TVtoConta& v, const TCabeceraVtos& h);
    void postearCobro(const QString& cSerie, qint64 nNumero, int nVto, const TVtoConta* v);
    // Removes the entries of that kind of the dues not in aVigentes.
    void borrarHuerfanos(const QString& cSerie, qint64 nNumero, QChar cTipo, const QSet<int>& aVigentes);

    bool lCliente_;
    TCabeceraVtos oCabecera_;
    QString cClaveCabecera_;
};

class TContaVtocob : public TContaVtos {
public:
    TContaVtocob(TPGconnection* oCon, const TDatosemp& oEmp) : TContaVtos(oCon, oEmp, true) {}
    explicit TContaVtocob(const TConta& o) : TContaVtos(o, true) {}

    // The due documents of a sales invoice (every due with 0); with a
    // remittance date, also the discount entries of its dues in a
    // discounted remittance.
    void newVtoCob(const QString& cSerie, qint64 nNumero, int nVto = 0, const QDate& fRemesa = QDate());
    bool delVtoCob(const QString& cSerie, qint64 nNumero, int nVto = 0);
    // The discount and liquidation entries of one due.
    bool delVtoCobRemesa(const QString& cSerie, qint64 nNumero, int nVto);
    void newAsientoVtoLiquidaREMESA(const QString& cSerie, qint64 nNumero, int nVto);

    inline static const QString CONCEPTO_LIQUIDACION = QStringLiteral("Liquidación de efecto vencido ");

protected:
    void postearDescuento(const QString& cSerie, qint64 nNumero, const TVtoConta& v, const TCabeceraVtos& h,
                          const QDate& fRemesa) override;

private:
    // What the due's remittance collected (its whole amount when the
    // remittance added no collection row).
    TDecimal importeRemesado(const QString& cSerie, qint64 nNumero, const TVtoConta& v);
};

class TContaHistcob : public TContaVtos {
public:
    TContaHistcob(TPGconnection* oCon, const TDatosemp& oEmp) : TContaVtos(oCon, oEmp, true) {}
    explicit TContaHistcob(const TConta& o) : TContaVtos(o, true) {}

    void newHistCob(const QString& cSerie, qint64 nNumero, int nVto = 0) { postearCobros(cSerie, nNumero, nVto); }
    bool delHistCob(const QString& cSerie, qint64 nNumero, int nVto = 0)
    {
        return borrarTipo(cSerie, nNumero, u'H', nVto);
    }
};

class TContaVtopag : public TContaVtos {
public:
    TContaVtopag(TPGconnection* oCon, const TDatosemp& oEmp) : TContaVtos(oCon, oEmp, false) {}
    explicit TContaVtopag(const TConta& o) : TContaVtos(o, false) {}

    void newVtoPag(const QString& cSerie, qint64 nNumero, int nVto = 0)
    {
        postearDocumentos(cSerie, nNumero, nVto, QDate());
    }
    bool delVtoPag(const QString& cSerie, qint64 nNumero, int nVto = 0)
    {
        return borrarTipo(cSerie, nNumero, u'V', nVto);
    }
};

class TContaHistpag : public TContaVtos {
public:
    TContaHistpag(TPGconnection* oCon, const TDatosemp& oEmp) : TContaVtos(oCon, oEmp, false) {}
    explicit TContaHistpag(const TConta& o) : TContaVtos(o, false) {}

    void newHistPag(const QString& cSerie, qint64 nNumero, int nVto = 0) { postearCobros(cSerie, nNumero, nVto); }
    bool delHistPag(const QString& cSerie, qint64 nNumero, int nVto = 0)
    {
        return borrarTipo(cSerie, nNumero, u'H', nVto);
    }
};
