/*
 * Exports sales invoices, purchase invoices, collections or payments to an accounting package's
 * file. ejecutar clears the last results and picks one of four selections. exporta runs it through
 * getOmem with the member ranges bound, keeps the rows in oMem and calls the matching record
 * builder once per row. The builders read the row through campo, numero and texto and report
 * problems as incidence text. Any incidence sends the incidences to a log and no file is written;
 * otherwise end writes whatever the builders left in cRegistros. The builders here only report
 * that they are missing, so a subclass must supply them.
 */
#include "exchange/TModuloExportaConta.h"

#include "base/TCodec1252.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TDatosemp.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// The six VAT slots, the surcharge and the totals of a sales invoice.
const QString SQL_IVACLI = QStringLiteral(
    "SELECT f.codigoc, COALESCE(NULLIF(TRIM(c.cuentac),''),'430000000') AS cuentac, f.cifc, f.cpostalc, f.rsocialc, f.ffaccl, "
    "f.tipofcl, f.seriefac, f.numfac, f.impbruto, f.tdtogral, f.tdtopp, f.ptsreten, f.portes, f.tfaccl, f.rec, "
    "f.iva1, f.iva2, f.iva3, f.iva4, f.iva5, f.iva6, f.base1, f.base2, f.base3, f.base4, f.base5, f.base6, "
    "f.re1, f.re2, f.re3, f.re4, f.re5, f.re6, f.tptsiva, f.tptsre "
    "FROM faccli f LEFT JOIN cliente c ON c.codigoc = f.codigoc "
    "WHERE f.tipodoc = 'SV' AND f.tfaccl <> 0 AND f.seriefac BETWEEN $1 AND $2 AND f.ffaccl BETWEEN $3 AND $4 "
    "AND f.numfac BETWEEN $5 AND $6 ORDER BY f.seriefac, f.numfac");

// Purchase invoices are picked by their registration date (freg), not their invoice date. Next to
// the six VAT slots they carry up to six expense entries (account, amount, VAT rate). Like the
// sales selection, it skips zero-total invoices, gives a supplier without an account the default
// one, and uses only $1 to $6.
const QString SQL_IVAPRO = QStringLiteral(
    "SELECT f.codigop, COALESCE(NULLIF(TRIM(p.cuentap),''),'400000000') AS cuentap, f.cifp, f.cpostalp, f.rsocialp, f.ffacpr, "
    "f.freg, f.tipofpr, f.seriefac, f.numfac, f.impbruto, f.tdtogral, f.tdtopp, f.ptsreten, f.portes, f.tfacpro, "
    "f.rec, f.iva1, f.iva2, f.iva3, f.iva4, f.iva5, f.iva6, f.base1, f.base2, f.base3, f.base4, f.base5, f.base6, "
    "f.re1, f.re2, f.re3, f.re4, f.re5, f.re6, f.tptsiva, f.tptsre, "
    "f.cgasto1, f.cgasto2, f.cgasto3, f.cgasto4, f.cgasto5, f.cgasto6, "
    "f.impg1, f.impg2, f.impg3, f.impg4, f.impg5, f.impg6, "
    "f.ivacgasto1, f.ivacgasto2, f.ivacgasto3, f.ivacgasto4, f.ivacgasto5, f.ivacgasto6 "
    "FROM facpro f LEFT JOIN provee p ON p.codigop = f.codigop "
    "WHERE f.tipodoc = 'EC' AND f.tfacpro <> 0 AND f.seriefac BETWEEN $1 AND $2 AND f.freg BETWEEN $3 AND $4 "
    "AND f.numfac BETWEEN $5 AND $6 ORDER BY f.seriefac, f.numfac");

// Paid due dates, one pair per due and account that collected (or paid) it,
// for what that account took: a ticket paid partly in cash and partly by card
// gives the cash and the card pair, never the due's whole amount twice. A
// customer or supplier without a record (an anonymous ticket) is charged to
// the same default account as its invoice in the sales or purchases file.
QString sqlCobrosPagos(bool lCobros)
{
    // Each table and column name is chosen for collections (sales, customers, type SV) or for
    // payments (purchases, suppliers, type EC), so one text serves both.
    const QString cFra = lCobros ? QStringLiteral("faccli") : QStringLiteral("facpro");
    const QString cCli = lCobros ? QStringLiteral("cliente") : QStringLiteral("provee");
    const QString cCod = lCobros ? QStringLiteral("codigoc") : QStringLiteral("codigop");
    const QString cCta = lCobros ? QStringLiteral("cuentac") : QStringLiteral("cuentap");
    const QString cNom = lCobros ? QStringLiteral("rsocialc") : QStringLiteral("rsocialp");
    const QString cFecha = lCobros ? QStringLiteral("ffaccl") : QStringLiteral("ffacpr");
    const QString cTipo = lCobros ? QStringLiteral("SV") : QStringLiteral("EC");
    const QString cDefecto = lCobros ? TModuloExportaConta::CUENTA_CLIENTE_DEFECTO
                                     : TModuloExportaConta::CUENTA_PROVEEDOR_DEFECTO;
    // %1 to %8 take the eight names in order and leave $1 to $8 to the server. Grouping by the
    // trimmed cash account splits a due paid through two accounts into two rows. The date range is
    // tested on the group's last collection date, and v.ptspend = 0 keeps only fully paid dues.
    // The customer range compares the trimmed code, with '' for a missing one. An anonymous ticket
    // is therefore kept only when the lower bound is empty, which is cliente1's default.
    return QStringLiteral(
        "SELECT h.seriefac, h.numfac, h.nvto, max(h.fechacob) AS fechacob, "
        "COALESCE(NULLIF(TRIM(c.%4),''),'%8') AS cuenta, COALESCE(NULLIF(TRIM(c.%5),''), f.%5) AS nombre, "
        "f.%6 AS ffactura, v.fvto, sum(h.ptscobra) AS ptsvto, TRIM(h.ccaja) AS ccaja, v.tipocobr, v.numdoc "
        "FROM histcobpag h "
        "JOIN %1 f ON f.tipodoc = h.tipodoc AND f.seriefac = h.seriefac AND f.numfac = h.numfac "
        "JOIN vencimientos v ON v.tipodoc = h.tipodoc AND v.seriefac = h.seriefac AND v.numfac = h.numfac "
        "AND v.nvto = h.nvto "
        "LEFT JOIN %2 c ON c.%3 = h.ccclipro "
        "WHERE h.tipodoc = '%7' AND v.ptspend = 0 "
        "AND h.seriefac BETWEEN $1 AND $2 AND h.numfac BETWEEN $5 AND $6 "
        "AND COALESCE(TRIM(h.ccclipro),'') BETWEEN $7 AND $8 "
        "GROUP BY h.seriefac, h.numfac, h.nvto, TRIM(h.ccaja), c.%4, c.%5, f.%5, f.%6, v.fvto, v.tipocobr, v.numdoc "
        "HAVING sum(h.ptscobra) <> 0 AND max(h.fechacob) BETWEEN $3 AND $4 "
        "ORDER BY max(h.fechacob), h.seriefac, h.numfac, h.nvto, TRIM(h.ccaja)")
        .arg(cFra, cCli, cCod, cCta, cNom, cFecha, cTipo, cDefecto);
}

} // namespace

// Without company settings the six ledger accounts stay empty. The four selections start as the
// built-in texts; the setters can replace them before an export.
TModuloExportaConta::TModuloExportaConta(TPGconnection* oCon_, const TDatosemp* e) : oCon(oCon_)
{
    if (e) {
        ccventas = e->p_ventas.trimmed();
        ccdtoppv = e->p_dtoppv.trimmed();
        ccretenv = e->p_retenv.trimmed();
        cccompras = e->p_compras.trimmed();
        ccdtoppc = e->p_dtoppc.trimmed();
        ccretenc = e->p_retenc.trimmed();
    }
    cQueryIVAcli = SQL_IVACLI;
    cQueryIVApro = SQL_IVAPRO;
    cQueryCobros = sqlCobrosPagos(true);
    cQueryPagos = sqlCobrosPagos(false);
}

TModuloExportaConta::~TModuloExportaConta() = default;

// numfac1 and numfac2 are texts turned into numbers with TDecimal::val, so the defaults '1' and
// '999999' bound the invoice number numerically. A failure and an empty result both return
// nothing. Only a failure sets cErrorConsulta, which is how ejecutar tells the two apart.
std::unique_ptr<TQuery> TModuloExportaConta::getOmem(const QString& cQuery, const QString& cDesdeCliPro,
    const QString& cHastaCliPro)
{
    if (!oCon)
        return {};
    auto q = std::make_unique<TQuery>(oCon);
    // This order fixes what $1 to $8 mean in every selection, and a query passed to a setter is
    // counted the same way, by whether it names $8.
    const QList<TValor> aParams{ TValor(seriefac1), TValor(seriefac2), TValor(fecha1), TValor(fecha2),
        TValor(TDecimal::val(numfac1)), TValor(TDecimal::val(numfac2)), TValor(cDesdeCliPro), TValor(cHastaCliPro) };
    // The invoice selections take six values, the collections and payments eight.
    const int nParams = cQuery.contains(QStringLiteral("$8")) ? 8 : 6;
    cErrorConsulta.clear();
    // A failure is told once by the caller, with the server's text.
    const bool lAvisos = oCon->lShowMsgErroresInternos;
    oCon->lShowMsgErroresInternos = false;
    const bool lOk = q->Query(cQuery, aParams.mid(0, nParams));
    // The connection's setting is put back whatever the result, so later queries on the shared
    // connection show their errors as before.
    oCon->lShowMsgErroresInternos = lAvisos;
    if (!lOk) {
        cErrorConsulta = q->cError().isEmpty() ? QStringLiteral("error desconocido") : q->cError();
        return {};
    }
    if (q->nRows() == 0)
        return {};
    return q;
}

// A missing result set or a column the selection lacks gives an empty value instead of an error.
TValor TModuloExportaConta::campo(int nFila, const char* cCampo) const
{
    if (!oMem || oMem->campo(QString::fromLatin1(cCampo)) < 0)
        return {};
    return oMem->valor(nFila, QString::fromLatin1(cCampo));
}

TDecimal TModuloExportaConta::numero(int nFila, const char* cCampo) const
{
    return campo(nFila, cCampo).toDecimal();
}

QString TModuloExportaConta::texto(int nFila, const char* cCampo) const
{
    return campo(nFila, cCampo).toTexto().trimmed();
}

// The package keeps account codes of one length: a shorter code gets zeros
// after its fourth character (the group), a longer one loses characters after
// its fourth. The length is held to what the 12 positions of the field can
// hold; a code shorter than its group is completed with zeros at its end and
// a length below the group cuts the code, so every code reaches the length.
QString TModuloExportaConta::getCuenta(const QString& cCuenta, int nAncho) const
{
    const int n = std::clamp(nAncho, 1, 12);
    QString c = cCuenta.trimmed();
    // Example with nAncho 9: '4300' gets five zeros after its group and becomes '430000000'. '43'
    // has no full group, so zeros go at its end, again giving '430000000'. '4300000012' loses the
    // character at position 4 and becomes '430000012'. With nAncho 2, '4300' is cut to '43'.
    if (c.size() < n) {
        if (c.size() >= 4)
            c.insert(4, QString(n - c.size(), u'0'));
        else
            c.append(QString(n - c.size(), u'0'));
    } else if (c.size() > n) {
        if (n >= 4)
            c.remove(4, c.size() - n);
        else
            c.truncate(n);
    }
    // The clamped length is at most 12, so this only pads with spaces, and every result is exactly
    // 12 characters.
    return c.leftJustified(12, u' ', true);
}

// The non-zero slots need not be consecutive: a row with only base1 and base3 set gives 2.
int TModuloExportaConta::getNumTiposIVA(int nFila) const
{
    int n = 0;
    for (int k = 1; k <= 6; ++k)
        if (!numero(nFila, QStringLiteral("base%1").arg(k).toLatin1().constData()).isZero())
            ++n;
    return n;
}

// The two sources are never mixed. If any cgasto1 to cgasto6 has an account, only those expense
// entries are returned, with their amount and VAT rate and no surcharge rate. Otherwise there is
// one line per non-zero base, with cccompras, its VAT rate and its surcharge rate. An expense
// entry with a blank account is skipped even when its amount is not zero, and nIva and nRec are
// not filled here.
QList<TModuloExportaConta::TLineaIva> TModuloExportaConta::getCgastosIvas(int nFila) const
{
    QList<TLineaIva> a;
    for (int k = 1; k <= 6; ++k) {
        const QString cCuenta = texto(nFila, QStringLiteral("cgasto%1").arg(k).toLatin1().constData());
        if (cCuenta.isEmpty())
            continue;
        TLineaIva l;
        l.cCuenta = cCuenta;
        l.nBase = numero(nFila, QStringLiteral("impg%1").arg(k).toLatin1().constData());
        l.nPorcIva = numero(nFila, QStringLiteral("ivacgasto%1").arg(k).toLatin1().constData());
        a << l;
    }
    if (!a.isEmpty())
        return a;
    for (int k = 1; k <= 6; ++k) {
        const TDecimal nBase = numero(nFila, QStringLiteral("base%1").arg(k).toLatin1().constData());
        if (nBase.isZero())
            continue;
        TLineaIva l;
        l.cCuenta = cccompras;
        l.nBase = nBase;
        l.nPorcIva = numero(nFila, QStringLiteral("iva%1").arg(k).toLatin1().constData());
        l.nPorcRec = numero(nFila, QStringLiteral("re%1").arg(k).toLatin1().constData());
        a << l;
    }
    return a;
}

// The builder is passed as a member pointer, so calling it reaches a subclass override. A builder
// that returns false without an incidence stops the loop at that row. One that reports an
// incidence is counted in nErrores and the loop goes on, whatever it returns. The result is true
// whenever the selection gave rows, even after a stop, and progress is reported after each
// finished row.
bool TModuloExportaConta::exporta(const QString& cQuery, const QString& cDesde, const QString& cHasta,
    const TProgreso& progreso, bool (TModuloExportaConta::*bRegistro)(int, QString&))
{
    oMem = getOmem(cQuery, cDesde, cHasta);
    if (!oMem)
        return false;
    const int nFilas = oMem->nRows();
    for (int i = 0; i < nFilas; ++i) {
        QString cIncidencia;
        if (!(this->*bRegistro)(i, cIncidencia) && cIncidencia.isEmpty())
            break;
        if (!cIncidencia.isEmpty()) {
            cIncidencias += cIncidencia;
            ++nErrores;
        }
        if (progreso)
            progreso(i + 1, nFilas);
    }
    return true;
}

bool TModuloExportaConta::exportIVAcli(const TProgreso& progreso)
{
    return exporta(cQueryIVAcli, {}, {}, progreso, &TModuloExportaConta::getRegIVAcliTOexport);
}

bool TModuloExportaConta::exportIVApro(const TProgreso& progreso)
{
    return exporta(cQueryIVApro, {}, {}, progreso, &TModuloExportaConta::getRegIVAproTOexport);
}

bool TModuloExportaConta::exportCobros(const TProgreso& progreso)
{
    // cliente1 and cliente2 bind $7 and $8; provee1 and provee2 do the same for payments.
    return exporta(cQueryCobros, cliente1, cliente2, progreso, &TModuloExportaConta::getRegCobroTOexport);
}

bool TModuloExportaConta::exportPagos(const TProgreso& progreso)
{
    return exporta(cQueryPagos, provee1, provee2, progreso, &TModuloExportaConta::getRegPagoTOexport);
}

QString TModuloExportaConta::carpetaExportacion(const QString& cPath)
{
    const QString c = cPath.trimmed();
    return c.isEmpty() ? RUTADATOS() : RUTADATOS(c);
}

QString TModuloExportaConta::rutaFichero() const
{
    return QDir(carpetaExportacion(cPath)).filePath(cFile);
}

// A cancelled run or blank output writes nothing and shows no message. QSaveFile writes to a
// temporary file and replaces the target only on commit, so a failed write leaves any earlier file
// as it was.
bool TModuloExportaConta::end(bool lCancelado)
{
    if (lCancelado || cRegistros.trimmed().isEmpty())
        return false;
    QSaveFile f(rutaFichero());
    if (!f.open(QIODevice::WriteOnly) || f.write(cRegistros) != cRegistros.size() || !f.commit()) {
        MSGSTOP(QStringLiteral("No se puede escribir el fichero ") + rutaFichero(), TITULO_ATENCION);
        return false;
    }
    return true;
}

bool TModuloExportaConta::ejecutar(TExporta tipo, const QString& cRutaLog,
    const std::function<void(const QString&)>& bAbrirLog)
{
    struct TTextos {
        const char* cEspera;
        const char* cSinFilas;
        const char* cErrores;
        const char* cFin;
    };
    static const TTextos aTextos[] = {
        { "Exportando Ventas...", "No se encuentran facturas de venta en el período elegido",
            "Nº de Fras. de VENTA con errores:", "Fin de exportación de Ventas" },
        { "Exportando Compras/Gastos...", "No se encuentran facturas de compra en el período elegido",
            "Nº de Fras. de COMPRA con errores:", "Fin de exportación de Compras/Gastos" },
        { "Exportando Cobros...", "No se encuentran cobros en el período elegido", "Nº de COBROS con errores:",
            "Fin de exportación de Cobros" },
        { "Exportando Pagos...", "No se encuentran pagos en el período elegido", "Nº de PAGOS con errores:",
            "Fin de exportación de Pagos" },
    };
    // aTextos is indexed by the TExporta value, so its entries must stay in the enum's order:
    // Ventas, Compras, Cobros, Pagos.
    const TTextos& t = aTextos[static_cast<int>(tipo)];
    cRegistros.clear();
    cIncidencias.clear();
    nErrores = 0;
    WAITONMETER(QString::fromUtf8(t.cEspera), TITULO_ESPERE, 100);
    // With 37 of 148 rows the bar shows 25; an empty total shows 100. Processing events keeps the
    // window responsive during the loop.
    const TProgreso progreso = [](int n, int nTotal) {
        UI().waitProgreso(nTotal > 0 ? n * 100 / nTotal : 100);
        UI().procesarEventos();
    };
    bool lFilas = false;
    switch (tipo) {
    case TExporta::Ventas:
        lFilas = exportIVAcli(progreso);
        break;
    case TExporta::Compras:
        lFilas = exportIVApro(progreso);
        break;
    case TExporta::Cobros:
        lFilas = exportCobros(progreso);
        break;
    case TExporta::Pagos:
        lFilas = exportPagos(progreso);
        break;
    }
    WAITOFF();
    // This test must come before the no-rows test, because getOmem returns nothing in both cases.
    if (!cErrorConsulta.isEmpty()) {
        MSGSTOP(MSG_ERROR_CONSULTA + cErrorConsulta, TITULO_ATENCION);
        return false;
    }
    if (!lFilas) {
        MSGINFO(QString::fromUtf8(t.cSinFilas), TITULO_ATENCION);
        return false;
    }
    // Any incidence blocks the file. The incidences and a count line after a CRLF are written to
    // cRutaLog, encoded by A1252, and the log is handed to bAbrirLog.
    if (nErrores > 0) {
        QFile f(cRutaLog);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(A1252(cIncidencias + QStringLiteral("\r\n") + QString::fromUtf8(t.cErrores)
                + QString::number(nErrores)));
        f.close();
        MSGINFO(MSG_ERRORES, TITULO_ATENCION);
        if (bAbrirLog)
            bAbrirLog(cRutaLog);
        return false;
    }
    const bool lEscrito = end(false);
    if (lEscrito)
        MSGINFO(QString::fromUtf8(t.cFin), TITULO_ATENCION);
    return lEscrito;
}

// Returns false with no incidence, so exporta stops at the first row. cRegistros then stays empty,
// and end writes nothing and shows no further message.
bool TModuloExportaConta::noDefinido(const char* cNombre)
{
    MSGINFO(NO_DEFINIDO + QString::fromLatin1(cNombre) + QStringLiteral("()"), TITULO_ATENCION);
    return false;
}

bool TModuloExportaConta::getRegIVAcliTOexport(int, QString&)
{
    return noDefinido("getRegIVAcliTOexport");
}
bool TModuloExportaConta::getRegVentaDtoPP(int, QString&)
{
    return noDefinido("getRegVentaDtoPP");
}
bool TModuloExportaConta::getRegVentaRetencion(int, QString&)
{
    return noDefinido("getRegVentaRetencion");
}
bool TModuloExportaConta::getRegIVAproTOexport(int, QString&)
{
    return noDefinido("getRegIVAproTOexport");
}
bool TModuloExportaConta::getRegCompraDtoPP(int, QString&)
{
    return noDefinido("getRegCompraDtoPP");
}
bool TModuloExportaConta::getRegCompraRetencion(int, QString&)
{
    return noDefinido("getRegCompraRetencion");
}
bool TModuloExportaConta::getRegCobroTOexport(int, QString&)
{
    return noDefinido("getRegCobroTOexport");
}
bool TModuloExportaConta::getRegPagoTOexport(int, QString&)
{
    return noDefinido("getRegPagoTOexport");
}
