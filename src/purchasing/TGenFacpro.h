#pragma once
// One supplier invoice from received delivery notes of one supplier. The
// invoice form gives the invoice's data (series, number wanted, the
// supplier's number, dates, operation type, payment); the chosen notes must
// share supplier, discounts and payment kind. The run is one transaction
// holding the series' numbering lock: the header (sums of the notes, their
// bases merged by rate), the notes' lines not yet invoiced linked to it and
// numbered in note order, and the notes marked invoiced. The invoice is
// told made only after the COMMIT; its due dates, expense split and
// posting come from the invoice form's save.
#include "base/TDecimal.h"
#include "base/TValor.h"

#include <QDate>
#include <QList>
#include <QString>

class TPGconnection;

inline const QString TIT_GENFACPRO = QStringLiteral("Facturación compras");
inline const QString CAB_GENFACPRO = QStringLiteral("Selección de albaranes de compra para facturar");
inline const QString MSG_SIN_ALBARANES_PROVEEDOR =
    QStringLiteral("No existen albaranes pendientes de facturar del proveedor ");
inline const QString MSG_SIN_SELECCION_COMPRA = QStringLiteral("No hay albaranes en la selección");
inline const QString MSG_DISTINTOS_DESCUENTOS = QStringLiteral("No Se pueden facturar albaranes con distintos descuentos");
inline const QString MSG_MAS_IVAS_COMPRA = QStringLiteral("Imposible continuar, Factura resultante con más de ");
inline const QString MSG_MAS_IVAS_COMPRA_FIN = QStringLiteral(" tipos de IVA o erróneo");
inline const QString MSG_FIN_GENERACION = QStringLiteral("Fin de Generación de la factura proveedor");
inline const QString TIT_INFORMACION = QStringLiteral("Información");
inline const QString MSG_GENERACION_CANCELADA = QStringLiteral("Creación de la factura proveedor cancelada");
inline const QString MSG_FACTURA_SIN_COMPLETAR =
    QStringLiteral("La factura %1/%2 se ha generado, pero no se han podido completar sus vencimientos, reparto de "
                   "gastos ni asiento.\r\nÁbrala y grábela de nuevo.");
inline const QString MSG_REVISE_VTOS =
    QStringLiteral("Revise los vencimientos de pago de esta factura, para que coincida con la factura recibida");

// The invoice's data, from the invoice form.
struct TDatosFraCompra {
    QString seriefac;
    qint64 numfac = 0; // wanted
    QString nfacpr, tipofpr, fpago, document;
    QDate freg, ffacpr;
    int nvenci = 0, dias1 = 0, dias2 = 0;
    QString codigop, rsocialp, direccip, poblacip, cpostalp, provincp, cifp;
};

// A pending note as the dialog lists it.
struct TAlbaranCompra {
    QString seriealb;
    qint64 numalb = 0;
    QString nfacpr;
    QDate ffacpr;
    TDecimal netofpro, tptsiva, tptsre, tfacpro;
};

class TGenFacpro {
public:
    explicit TGenFacpro(TPGconnection* oCon);

    QString codigo_proveedor;
    TDatosFraCompra oFra;
    qint64 numFraGenerar = 0;
    QString lastSeriefac;
    qint64 lastNumfac = 0;
    // The run's messages are shown (off for callers that show them).
    bool lMostrar = true;

    // The supplier's pending notes (the message when there are none).
    QList<TAlbaranCompra> albaranesPendientes();
    // The invoice from the chosen notes (series and number of each).
    bool facturar(const QList<QPair<QString, qint64>>& aSeleccion);
    qint64 SigNumFraCompra(const QString& cSerie);
    bool isExistFra(const QString& cSerie, qint64 nNumero);

private:
    bool creaFraCompra(const QList<QList<TValor>>& aNotas, const QStringList& aCampos);
    bool sql(const QString& c, const QList<TValor>& aParams = {});
    TPGconnection* oCon_;
};

#include <QMetaType>
// The dialog that lists the supplier's pending notes and runs the invoice:
// in "gen" (the TGenFacpro*); 1 when an invoice was made.
inline const QString DLG_SELECALBPRO = QStringLiteral("TFormSelecAlbPro");
Q_DECLARE_METATYPE(TGenFacpro*)
