#pragma once
// Service invoices of a fertiliser trade: bagging of what left on the
// customer's pending delivery notes, blending of three families, and
// storage of raw materials. Each button makes one invoice ("SV", invoice
// kind "S") with one line per article, family or price, every line at the
// company's first VAT rate, without article code, due dates or posting;
// the notes stay pending.
//
// The invoice is written in one transaction under the series' numbering
// lock (the allocator's, which tills and the other invoice writers take);
// a number already used is refused and nothing is written. "Generada fra"
// is told only after the COMMIT.
#include "base/TDecimal.h"
#include "base/TValor.h"

#include <QDate>
#include <QList>
#include <QString>

class TPGconnection;

// A row of an invoice to be (descart, tcantidad, pvp); storage rows also
// carry the article and its stock before the period and movements in it.
struct TLineaFert {
    QString descart;
    TDecimal tcantidad;
    TDecimal pvp;
    QString codart;
    TDecimal stock1, tentradas, tsalidas;
};

inline const QString TIT_GENFACCLIFERT = QStringLiteral("Generación de Facturas fertilizantes");
inline const QString MSG_FERT_NO_CLIENTE = QStringLiteral("No existe el código de cliente: ");
inline const QString MSG_FERT_GENERADA = QStringLiteral("Generada fra: ");
inline const QString MSG_FERT_NUMERO_USADO = QStringLiteral("Ya existe la factura %1 / %2: cambie el número");
inline const QString MSG_FERT_NUMERO_FUERA = QStringLiteral("El número de factura debe estar entre 1 y 999998");
inline const QString MSG_FERT_NO_GENERADA = QStringLiteral("No se ha generado la factura");

class TGenFaccliFert {
public:
    explicit TGenFaccliFert(TPGconnection* oCon);

    // The dialog's values.
    QDate dFactura;
    QString cSerie;
    qint64 nNumero = 1;
    QString cCliente = QStringLiteral("00001");
    QDate dFecha1, dFecha2;

    // The next number of the series as the table holds it now.
    qint64 SigNumFraVenta(const QString& cSerie);
    void setSigNumFraVenta() { nNumero = SigNumFraVenta(cSerie); }

    QList<TLineaFert> oMemLineasEnsacado, oMemLineasMezcla, oMemLineasAlmacenaje;
    bool getOmemLineasEnsacado();
    bool getOmemLineasMezcla();
    bool getOmemLineasAlmacenaje();

    // One invoice of the rows; true when it was committed.
    bool creaFra(const QList<TLineaFert>& aFilas);
    bool creaFraEnsacado();
    bool creaFraMezcla();
    bool creaFraAlmacenaje();

    bool lMostrar = true;

private:
    bool leer(const QString& cSql, const QList<TValor>& aParams, QList<TLineaFert>& a, bool lAlmacen = false);
    bool sql(const QString& c, const QList<TValor>& aParams);
    TPGconnection* oCon_;
};
