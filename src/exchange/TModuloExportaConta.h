#pragma once
// Export of the company's invoices, collections and payments to an outside
// accounting package: the selections, the row loop, the incidence log and the
// file writer. The record layouts belong to each package's subclass
// (TModuloExportaA3asesor). Nothing is written back to the company's data.
#include "base/TDecimal.h"
#include "base/TValor.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TPGconnection;
class TQuery;
class TDatosemp;

class TModuloExportaConta {
public:
    // oEmpresa: the company settings for the six ledger accounts (none: blank).
    explicit TModuloExportaConta(TPGconnection* oCon, const TDatosemp* oEmpresa = nullptr);
    virtual ~TModuloExportaConta();
    TModuloExportaConta(const TModuloExportaConta&) = delete;
    TModuloExportaConta& operator=(const TModuloExportaConta&) = delete;

    // Called once per row: (rows done, rows in all).
    using TProgreso = std::function<void(int, int)>;

    // Each runs its query, builds the records of every row into cRegistros and
    // collects the incidences; false when the query gives no rows.
    bool exportIVAcli(const TProgreso& progreso = {});
    bool exportIVApro(const TProgreso& progreso = {});
    bool exportCobros(const TProgreso& progreso = {});
    bool exportPagos(const TProgreso& progreso = {});
    // Not cancelled and with records: writes them to cPath + cFile (replacing
    // the file). False when the file cannot be written.
    bool end(bool lCancelado = false);
    // Where the file goes: in cPath, which is taken under the data folder
    // when it is relative; the data folder itself when none was chosen
    // (never the folder the program was started from).
    QString rutaFichero() const;
    static QString carpetaExportacion(const QString& cPath);

    // The rows of a query with the selection bound ($1..$8: from/to series,
    // from/to dates, from/to numbers, from/to customer or supplier); nothing
    // when the query fails or gives no rows.
    std::unique_ptr<TQuery> getOmem(const QString& cQuery, const QString& cDesdeCliPro = QString(),
        const QString& cHastaCliPro = QString());
    // A ledger account brought to `nAncho` characters (see the .cpp).
    QString getCuenta(const QString& cCuenta, int nAncho) const;
    // Non-zero bases of the current row of oMem.
    int getNumTiposIVA(int nFila) const;
    struct TLineaIva {
        QString cCuenta;
        TDecimal nBase, nIva, nRec;
        TDecimal nPorcIva, nPorcRec;
    };
    // The VAT lines of a purchase invoice: its expense entries with an account,
    // else one per non-zero base with the company's purchases account.
    QList<TLineaIva> getCgastosIvas(int nFila) const;

    void setQueryIVAcli(const QString& c) { cQueryIVAcli = c; }
    void setQueryIVApro(const QString& c) { cQueryIVApro = c; }
    void setQueryCobros(const QString& c) { cQueryCobros = c; }
    void setQueryPagos(const QString& c) { cQueryPagos = c; }

    // The record builders of each package; the base class has none and says so.
    virtual bool getRegIVAcliTOexport(int nFila, QString& cIncidencia);
    virtual bool getRegVentaDtoPP(int nFila, QString& cIncidencia);
    virtual bool getRegVentaRetencion(int nFila, QString& cIncidencia);
    virtual bool getRegIVAproTOexport(int nFila, QString& cIncidencia);
    virtual bool getRegCompraDtoPP(int nFila, QString& cIncidencia);
    virtual bool getRegCompraRetencion(int nFila, QString& cIncidencia);
    virtual bool getRegCobroTOexport(int nFila, QString& cIncidencia);
    virtual bool getRegPagoTOexport(int nFila, QString& cIncidencia);

    enum class TExporta { Ventas, Compras, Cobros, Pagos };
    // One export as its button runs it: the wait window with its bar, the
    // message when there are no rows, the incidence log (cRutaLog, opened with
    // bAbrirLog) that stops the file, the file and the closing message. True
    // when the file was written.
    bool ejecutar(TExporta tipo, const QString& cRutaLog, const std::function<void(const QString&)>& bAbrirLog = {});

    inline static const QString MSG_ERRORES = QStringLiteral("Existen errores que no permiten exportar");
    inline static const QString MSG_ERROR_CONSULTA = QStringLiteral("No se han podido leer los datos a exportar:\r\n");

    // A value of the current query's row.
    TValor campo(int nFila, const char* cCampo) const;
    TDecimal numero(int nFila, const char* cCampo) const;
    QString texto(int nFila, const char* cCampo) const;

    TPGconnection* oCon = nullptr;
    std::unique_ptr<TQuery> oMem;
    QString cQueryIVAcli, cQueryIVApro, cQueryCobros, cQueryPagos;
    QByteArray cRegistros;
    QString cPath, cFile;
    QString ccventas, ccdtoppv, ccretenv, cccompras, ccdtoppc, ccretenc;
    QString seriefac1, seriefac2 = QStringLiteral("zz");
    QString numfac1 = QStringLiteral("1"), numfac2 = QStringLiteral("999999");
    QDate fecha1, fecha2;
    QString cliente1, cliente2 = QStringLiteral("999999999");
    QString provee1, provee2 = QStringLiteral("999999999");
    int nivelContable = 10;
    // The incidence lines of the last export and the invoices that had one.
    QString cIncidencias;
    int nErrores = 0;
    // The server's text when the last selection failed (empty: it ran; no
    // rows then means there was nothing to export).
    QString cErrorConsulta;
    // Technician mode: every difference is also written to the program log.
    bool lTecnico = false;

    inline static const QString CUENTA_CLIENTE_DEFECTO = QStringLiteral("430000000");
    inline static const QString CUENTA_PROVEEDOR_DEFECTO = QStringLiteral("400000000");
    inline static const QString NO_DEFINIDO = QStringLiteral("No definido ");

protected:
    bool exporta(const QString& cQuery, const QString& cDesde, const QString& cHasta, const TProgreso& progreso,
        bool (TModuloExportaConta::*bRegistro)(int, QString&));
    bool noDefinido(const char* cNombre);
};
