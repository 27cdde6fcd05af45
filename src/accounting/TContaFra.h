#pragma once
// Invoice postings: the one entry of type "1" of a sales invoice (faccli,
// "SV", key "FC" + series + number) or of a purchase invoice (facpro, "EC",
// key "FP" + ...), rewritten in place whenever the invoice changes; and the
// complete posting that adds the entries of its due documents and of its
// collections or payments (TContaVtos.h).
//
// An entry always balances: a VAT rounding difference of up to 0.02 goes to
// the first VAT line, anything else to the fallback account ("70000" or
// "60000" followed by nines) with the concept "Descuadre asiento......".
#include "accounting/TConta.h"

#include <QHash>

class TDatosemp;

// One invoice header as read for posting (column name -> value).
using TFilaFra = QHash<QString, TValor>;

// A taxed amount of an invoice: its account, base, VAT and surcharge rates
// and the VAT account of its rate.
struct TBaseIva {
    QString cCuenta;
    TDecimal nBase;
    TDecimal nIva;
    TDecimal nRe;
    QString cCuentaIva;
};

class TContaFra : public TConta {
public:
    TContaFra(TPGconnection* oCon, const TDatosemp& oEmp) : TConta(oCon, oEmp) {}
    explicit TContaFra(const TConta& o) : TConta(o) {}

    // Posts the invoice of that series and number; nothing when there is none.
    void newFra(const QString& cSerie, qint64 nNumero);
    // Posts an invoice header already read (the regeneration's rows).
    void newFraFila(const TFilaFra& oFila);
    // Deletes the invoice's entry in any year; true when one was deleted.
    bool delFra(const QString& cSerie, qint64 nNumero);
    // The invoice, its due documents and its collections or payments; and
    // their removal (remittance discounts and liquidations stay: the
    // remittance removes them).
    void newFraCompleta(const QString& cSerie, qint64 nNumero);
    void delFraCompleta(const QString& cSerie, qint64 nNumero);
    // Number of the invoice's entry (0 when it has none) and its year.
    qint64 getNumAsientoFra(const QString& cSerie, qint64 nNumero, const QString& cTipo = TIPO_GENERAL,
                            QString* cEjercicio = nullptr);
    // The entry the invoice would get (empty key when there is no invoice).
    TAsientoAuto asientoFra(const QString& cSerie, qint64 nNumero);

    // The invoice's key.
    virtual QString clave(const QString& cSerie, qint64 nNumero) const = 0;
    // Table, document type, date column and the columns read.
    virtual QString tabla() const = 0;
    virtual QString tipodoc() const = 0;
    virtual QString campoFecha() const = 0;
    virtual QStringList columnas() const = 0;
    // The headers of the invoices dated in the period, in series and number order.
    QList<TFilaFra> filasPeriodo(const QDate& dDesde, const QDate& dHasta);

    inline static const QString CONCEPTO_DESCUADRE = QStringLiteral("Descuadre asiento......");

protected:
    TFilaFra leerFra(const QString& cSerie, qint64 nNumero);
    virtual TAsientoAuto construir(const TFilaFra& f) = 0;
    virtual void postearVtos(const QString& cSerie, qint64 nNumero) = 0;
    virtual void borrarVtos(const QString& cSerie, qint64 nNumero) = 0;

    // The VAT account of a rate among the company's six (first match), else
    // the group followed by zeros.
    QString cuentaIva(const TDecimal& nIva, const std::array<QString, 7>& aCuentas, const QString& cGrupo) const;
    bool conRecargo(const TFilaFra& f) const;
    // A rounding difference of nBases bases kept when the document's rules
    // can make it (DIFERENCIAREDONDEO), else 0.
    static TDecimal descuadreAdmitido(const TDecimal& nDif, qsizetype nBases);
    // The VAT and surcharge lines of the bases, the first VAT taking the
    // rounding difference.
    void lineasIva(TAsientoAuto& a, const QList<TBaseIva>& aBases, const TDecimal& nDif, bool lRecargo,
                   const QString& cConcepto, bool lDebe) const;
    // Closes any remaining difference on the fallback account of the group.
    void cuadrar(TAsientoAuto& a, const QString& cGrupo) const;
    static TDecimal cuota(const TDecimal& nBase, const TDecimal& nTipo);
};

class TContaFraVenta : public TContaFra {
public:
    TContaFraVenta(TPGconnection* oCon, const TDatosemp& oEmp) : TContaFra(oCon, oEmp) {}
    explicit TContaFraVenta(const TConta& o) : TContaFra(o) {}

    QString clave(const QString& cSerie, qint64 nNumero) const override;
    QString tabla() const override { return QStringLiteral("faccli"); }
    QString tipodoc() const override { return QStringLiteral("SV"); }
    QString campoFecha() const override { return QStringLiteral("ffaccl"); }
    QStringList columnas() const override;

    QList<TBaseIva> getCventasIvas(const TFilaFra& f) const;
    TDecimal checkDescuadreIVA(const TFilaFra& f, const QList<TBaseIva>& aBases) const;

protected:
    TAsientoAuto construir(const TFilaFra& f) override;
    void postearVtos(const QString& cSerie, qint64 nNumero) override;
    void borrarVtos(const QString& cSerie, qint64 nNumero) override;
};

class TContaFraCompra : public TContaFra {
public:
    TContaFraCompra(TPGconnection* oCon, const TDatosemp& oEmp) : TContaFra(oCon, oEmp) {}
    explicit TContaFraCompra(const TConta& o) : TContaFra(o) {}

    QString clave(const QString& cSerie, qint64 nNumero) const override;
    QString tabla() const override { return QStringLiteral("facpro"); }
    QString tipodoc() const override { return QStringLiteral("EC"); }
    QString campoFecha() const override { return QStringLiteral("freg"); }
    QStringList columnas() const override;

    QList<TBaseIva> getCComprasIvas(const TFilaFra& f) const;
    TDecimal checkDescuadreIVA(const TFilaFra& f, const QList<TBaseIva>& aBases) const;
    // The company's surcharge rate of a VAT rate (0 when none matches).
    TDecimal getTipoRE(const TDecimal& nIva) const;

protected:
    TAsientoAuto construir(const TFilaFra& f) override;
    void postearVtos(const QString& cSerie, qint64 nNumero) override;
    void borrarVtos(const QString& cSerie, qint64 nNumero) override;
};
