#pragma once
// "Panel avanzado de Tesorería": every movement in and out of one cash or
// bank account in date order, with a running real balance (collections,
// payments, manual movements and transfers made) and a running theoretical
// one (also the dues and remittances still pending). From it a pending
// movement is confirmed (the dues behind it collected or paid), money is
// entered or taken out against a ledger account, moved between two
// treasury accounts, a manual movement deleted, and the account statement
// printed.
//
// The rows are read for the one account asked for: the account condition
// sits inside every branch of the statement, below any grouping, so the
// database never groups or sums the rows of other accounts.
//
// Manual movements and transfers write their histcobpag rows and their
// journal entry (origin key "MB" + year + number) in one transaction, and
// deleting either half of a transfer removes both rows and the entry.
#include "base/TDecimal.h"
#include "treasury/TMantPadreCobPag.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class TPGconnection;
class TValor;

struct TMovTesoreria {
    qint64 id = 0;
    qint64 nRemesa = 0;
    QDate fFecha;
    QString cCodigo, cRsocial;
    TDecimal nEntrada, nSalida;
    bool lTeorico = false; // still to happen
    QString cSerie;
    qint64 nNumero = 0;
    int nVto = 0;
    QString cTipo, cNumdoc;
    int nCuentaVtos = 0; // dues behind the row; 0 a manual movement
    QString cObserva;
    TDecimal nSaldoReal, nSaldoTeorico;
};

struct TSaldosAnteriores {
    TDecimal entradarealant, salidarealant, entradateoricoant, salidateoricoant, saldorealant, saldoteoricoant;
};

// What the new-movement dialog returns.
struct TDatosMovimiento {
    QDate fFecha;
    QString cObserva;
    QString cTipo; // "E" money in, "S" money out
    TDecimal nImporte;
    QString cDocumento;
    QString cCuenta; // counter ledger account, or the other treasury account
};

class TMantPanelTesoreria {
public:
    TMantPanelTesoreria(TPGconnection* oCon, int nNivel);

    QString cCuenta; // the treasury account shown
    bool lTodasFechas = true;
    QDate dDesde, dHasta;
    int nEstado = 1; // 1 all, 2 theoretical only, 3 real only

    QList<TMovTesoreria> aFilas;
    TSaldosAnteriores oAnt;

    // The statement of the rows (lConFecha: within the dates; else, with
    // lAnteriores, before the first date). $1 the account, $2 and $3 dates.
    QString sentencia(bool lConFecha, bool lAnteriores = false) const;
    QList<TValor> parametros(bool lConFecha, bool lAnteriores = false) const;
    bool loadBrowse();
    TSaldosAnteriores getSaldoAnterior();
    void recalcSaldos();
    // Sums of inflows and outflows over the rows.
    void totales(TDecimal& nEntradas, TDecimal& nSalidas) const;

    static QString getObservacionesLinea(const TMovTesoreria& r);
    // The kind cell: the kind's name, with " (Remesa)" or " - " + document.
    static QString textoTipo(const TMovTesoreria& r);

    // The buttons. n is a row of aFilas.
    bool Compext(int n);
    bool NuevoMov();
    bool movEntreCuentas();
    bool delMovManual(int n);
    // The dues behind a grouped or remitted row, and the breakdown title.
    QList<QVariantMap> desgloseVtos(const TMovTesoreria& r, QString* cTitulo) const;
    bool showDesgloseVto(int n);

    // The writes behind the dialogs; false (and cMotivo) when refused.
    bool newMovManual(const TDatosMovimiento& d, QString* cMotivo = nullptr);
    bool newHistMovEntreCuentas(const TDatosMovimiento& d, QString* cMotivo = nullptr);
    bool borrarMovimiento(qint64 id, QString* cMensaje);
    // Movement number and origin key of a new manual movement, in the open
    // transaction (the year of the day it is entered).
    bool numeroMovimiento(qint64* nNumero, QString* cClave);
    static QString claveMovimiento(int nAnio, qint64 nNumero);

    // The report data: the rows with their descriptions and the filter row.
    QList<QVariantMap> datosInforme() const;

    TMantPanelPrevCob oCobros;
    TMantPanelPrevPag oPagos;

    inline static const QString TITULO = QStringLiteral("Panel avanzado de Tesorería");
    inline static const QString INFORME = QStringLiteral("cajbanco");
    inline static const QString DLG_NUEVO_MOV = QStringLiteral("TFormTesoreriaNuevoMov");
    inline static const QString DLG_DESGLOSE = QStringLiteral("TFormTesoreriaDesgloseVtos");
    inline static const QString MSG_YA_COMPROBADO = QStringLiteral("Movimiento ya comprobado");
    inline static const QString MSG_CERO = QStringLiteral("No se puede comprobar si es cero");
    inline static const QString MSG_EFECTIVO_BANCO = QStringLiteral("No se puede pagar efectivo por un banco");
    inline static const QString MSG_REMESA =
        QStringLiteral("   No se permite comprobar una remesa.\r\n\r\n*** Utilice la opción del menú Remesas ***");
    inline static const QString MSG_SIN_VTOS_COBRO = QStringLiteral("No se encuentran vtos. para cobrar");
    inline static const QString MSG_SIN_VTOS_PAGO = QStringLiteral("No se encuentran vtos. para pagar");
    inline static const QString MSG_COBRO_VARIOS = QStringLiteral("Cobro realizado correctamente de varios vencimientos");
    inline static const QString MSG_PAGO_VARIOS = QStringLiteral("Pago realizado correctamente de varios vencimientos");
    inline static const QString MSG_COBRO_OK = QStringLiteral("Cobro realizado correctamente");
    inline static const QString MSG_PAGO_OK = QStringLiteral("Pago realizado correctamente");
    inline static const QString MSG_MOV_CERO = QStringLiteral("Movimiento no puede ser cero");
    inline static const QString MSG_MISMA_CUENTA =
        QStringLiteral("Las cuentas de tesorería y contable, no pueden ser la misma");
    inline static const QString MSG_MISMA_TESORERIA = QStringLiteral("Las cuentas de tesorería no pueden ser la misma");
    inline static const QString MSG_MOV_OK = QStringLiteral("Movimiento añadido correctamente");
    inline static const QString MSG_SOLO_MANUALES =
        QStringLiteral("Sólo se pueden borrar los Movimientos que no provengan de una fra.");
    inline static const QString MSG_ID_CERO = QStringLiteral("Id no puede ser cero en un movimiento manual");
    inline static const QString MSG_BORRADO_ASIENTOS = QStringLiteral("Movimiento y asientos borrados correctamente");
    inline static const QString MSG_BORRADO = QStringLiteral("Movimiento borrado correctamente");
    inline static const QString TITULO_RECTIFIQUE = QStringLiteral("Rectifique, por favor");
    inline static const QString TITULO_DECIDA = QStringLiteral("Decida qué hacer");
    static QString msgLongitud(const QString& cCuenta, int nNivel);

private:
    TPGconnection* oCon_;
    int nNivel_;
    bool comprobarCobro(const TMovTesoreria& r, bool lPago);
    bool finTransaccion(bool lOk);
};
