#pragma once
// Moves a company of the previous file-based version (one folder of DBF
// tables per company, fields named with a two-character prefix such as
// "C_CODART") into the company's schema, module by module.
//
// Every value is bound; rows go in batches (one multi-row INSERT ... ON
// CONFLICT DO NOTHING per batch, a batch that fails is retried row by row
// under savepoints so that only the refused rows are lost); deleted DBF
// records are skipped; duplicates and refused rows are counted per table
// and reported.
#include "base/TValor.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class TDbf;
class TPGconnection;
class TDatosemp;

class TImportVantoraOld {
public:
    // A row on its way to the table: column (lower case) -> value.
    using TRegistro = QHash<QString, TValor>;
    // Per-row hook: false (with a reason) skips the row, which is logged.
    using THook = std::function<bool(const TDbf&, TRegistro&, QString&)>;
    using TFiltro = std::function<bool(const TDbf&)>;

    struct TDefImport {
        QString cDbf; // DBF table name, without extension
        QString cTabla; // SQL table; empty: the DBF's name
        QString cEtiqueta; // label of the progress line
        QList<QPair<QString, QString>> aRenombres; // OLD NAME (no prefix) -> column
        QList<QPair<QString, TValor>> aFijos; // fixed values
        THook bHook;
        TFiltro bFiltro;
        bool lVaciar = true; // TRUNCATE ... RESTART IDENTITY first
        // Set: only the rows this condition picks are deleted first (the
        // module's own rows of a table other modules write too).
        QString cBorrarDonde;
    };

    struct TResultado {
        QString cEtiqueta;
        int nLeidas = 0; // live records of the DBF
        int nInsertadas = 0;
        int nDuplicadas = 0;
        int nRechazadas = 0; // refused by the server (bad value)
        int nSaltadas = 0; // filtered out or refused by the hook
        QStringList aErrores;
        QString texto() const;
    };

    TImportVantoraOld(TPGconnection* oCon, const TDatosemp* oEmpresa);

    inline static const QString MSG_SIN_CAMPOS =
        QStringLiteral("Ningún campo de %1 corresponde a la tabla %2: no se importa");

    // The data folder: cPath + company code + "/".
    void create(const QString& cPath, const QString& cEmpresa);
    void setPathDatos(const QString& c) { cPathDatos_ = c; }
    QString getPathDatos() const { return cPathDatos_; }
    // The DBF of a table in the data folder (any case, ".dbf"); empty when missing.
    QString rutaDbf(const QString& cTabla) const;

    // One table import. False when the DBF is missing or cannot be read.
    bool ImportDbf(const TDefImport& d);

    // The modules, in button order. Each returns false when it could not run.
    bool importFichas();
    bool importConta();
    // lSoloApuntes: only the accounts that entries use, checked into the chart.
    bool importCC(bool lSoloApuntes);
    bool importFaccli();
    bool importAlbcli();
    bool importPrecli();
    bool importFacpro();
    bool importAlbpro();
    bool importPedpro();
    bool importMovcaja(bool lSoloEP = false);
    bool importseries();

    // Repair: cash collections of tickets that left a negative pending
    // amount are lowered by it. Returns how many due dates were mended (0:
    // none found, -1: the query failed).
    int errorCobros1();

    // The rows each module owns in the tables several modules write: a
    // module run again deletes only these before it imports them again, so
    // the modules can run in any order and any number of times.
    inline static const QString DONDE_LINEAS_FRAS_VENTA = QStringLiteral("tipodoc='SV' AND COALESCE(numfac,0)<>0");
    inline static const QString DONDE_LINEAS_ALB_VENTA = QStringLiteral("tipodoc='SV' AND COALESCE(numfac,0)=0");
    inline static const QString DONDE_LINEAS_FRAS_COMPRA = QStringLiteral("tipodoc='EC' AND COALESCE(numfac,0)<>0");
    inline static const QString DONDE_LINEAS_ALB_COMPRA = QStringLiteral("tipodoc='EC' AND COALESCE(numfac,0)=0");
    inline static const QString DONDE_VTOS_VENTAS = QStringLiteral("tipodoc='SV'");
    // Cash movements are all kinds but sales collections and purchase
    // payments, plus the sales collections they bring ("EP"): those are the
    // ones with the point-of-sale module and no payment form.
    inline static const QString DONDE_MOVIMIENTOS_CAJA = QStringLiteral(
        "tipodoc NOT IN ('SV','EC') OR (tipodoc='SV' AND modulo='TPV' AND COALESCE(fpagotpv,'')='')");
    inline static const QString DONDE_COBROS_VENTAS = QStringLiteral(
        "tipodoc='SV' AND NOT (modulo IS NOT DISTINCT FROM 'TPV' AND COALESCE(fpagotpv,'')='')");

    // Recalculates the totals, bases and VAT of every imported header of a
    // kind from its lines (the engine of documents held in memory).
    struct TRecalculo {
        QString cTabla, cTipodoc, cSerie, cNum, cOrden;
        bool lCompras = false;
        QString cEspera, cProgreso;
    };
    bool recalculaDocumentos(const TRecalculo& r);

    // Results of the tables imported so far, in order.
    QList<TResultado> aResultados;
    // Progress text ("Artículos 200 de 1000") for the window's label.
    std::function<void(const QString&)> bTexto;
    // Rows per INSERT statement.
    int nLote = 500;


private:
    QString conPrefijo(const QString& cTexto) const;
    bool ejecuta(const QString& cSql, const QList<TValor>& aParams = {});
    // Inserts the rows (emptying the list), counting into res.
    bool insertaLote(const QString& cTabla, QList<TRegistro>& aLote, TResultado& res);
    // Values of a DBF's key field -> values of another field (memory look-ups).
    QHash<QString, TValor> mapaDbf(const QString& cTabla, const QStringList& aClave, const QString& cCampo,
        int nAnchoNumero = 6) const;
    bool importCabLineas(const QString& cTipodoc, const TDefImport& dCab, TDefImport dLin, const QString& cCabTabla,
        const QString& cSerie, const QString& cNum, const QString& cCliPro, const QString& cFecha,
        const QString& cFechaCab);

    TPGconnection* oCon_ = nullptr;
    const TDatosemp* oEmpresa_ = nullptr;
    QString cPathDatos_;
};
