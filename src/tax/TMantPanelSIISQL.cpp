/*
 * Drives the tax agency's immediate-supply panel. It reads issued invoices, received invoices and
 * yearly cash collections into aEmitidas, aRecibidas and aCobros. It sends the unsent rows as
 * packages through a transport built by fTransporte, and writes each CSV returned into faccli or
 * facpro; a row counts as sent when it holds a non-blank CSV. Queries ask the agency what it holds
 * for one day and fill aeattotal and aeatcsv. The copy methods store those CSVs and reselect, and
 * they run only after a successful query has set lConsultaEmitidas_ or lConsultaRecibidas_, which
 * each invoice selection clears.
 */
#include "tax/TMantPanelSIISQL.h"

#include "base/TCadenas.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "base/TRutas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"
#include "tax/TPaqueteSII.h"
#include "tax/TRespuestaSII.h"
#include "tax/TnifSII.h"

#include <QFile>
#include <QDir>
#include <QSet>

namespace {

// Issued invoices of type SV dated within the range, of the series given, or of every series when
// $3 is empty. estado is true once a CSV is stored; exenta and ticket come from the invoice type
// and module columns.
const QString SEL_EMITIDAS = QStringLiteral(
    "SELECT seriefac, numfac, ffaccl, cifc, rsocialc, tfaccl, trim(coalesce(csv, '')) <> '' AS estado, "
    "trim(coalesce(csv, '')) AS csv, base1, base2, base3, base4, base5, base6, iva1, iva2, iva3, iva4, iva5, iva6, "
    "re1, re2, re3, re4, re5, re6, tptsiva, tptsre, upper(trim(coalesce(tipofcl, ''))) = 'E' AS exenta, "
    "trim(coalesce(modulo, '')) = 'TPV' AS ticket "
    "FROM faccli WHERE tipodoc = 'SV' AND ffaccl BETWEEN $1 AND $2 AND ($3 = '' OR seriefac = $3) "
    "ORDER BY seriefac, numfac");

// Received invoices are selected by registration date, not invoice date, with the same series
// rule; refer defaults to empty.
const QString SEL_RECIBIDAS = QStringLiteral(
    "SELECT tipodoc, seriefac, numfac, nfacpr, ffacpr, freg, cifp, rsocialp, tfacpro, "
    "trim(coalesce(csv, '')) <> '' AS estado, trim(coalesce(csv, '')) AS csv, coalesce(refer, '') AS refer, "
    "base1, base2, base3, base4, base5, base6, iva1, iva2, iva3, iva4, iva5, iva6 "
    "FROM facpro WHERE freg BETWEEN $1 AND $2 AND ($3 = '' OR seriefac = $3) ORDER BY seriefac, numfac");

// Collections of customer invoices paid in cash at the point of sale, plus
// those without a point-of-sale payment form whose due date is collected
// in cash, summed per customer tax id and name.
const QString SEL_COBROS = QStringLiteral(
    "SELECT f.cifc, f.rsocialc, sum(tmp.ptscobra) AS efectivo FROM ("
    " SELECT h.tipodoc, h.seriefac, h.numfac, h.ptscobra FROM histcobpag h"
    "  WHERE h.tipodoc = 'SV' AND h.fpagotpv = 'Efectivo' AND h.fechacob BETWEEN $1 AND $2"
    "  AND ($3 = '' OR h.seriefac = $3)"
    " UNION ALL"
    " SELECT h.tipodoc, h.seriefac, h.numfac, h.ptscobra FROM histcobpag h"
    "  JOIN vencimientos v ON (h.tipodoc = v.tipodoc AND h.seriefac = v.seriefac AND h.numfac = v.numfac"
    "   AND h.nvto = v.nvto)"
    "  WHERE h.tipodoc = 'SV' AND coalesce(h.fpagotpv, '') = '' AND v.tipocobr = 'E'"
    "  AND h.fechacob BETWEEN $1 AND $2 AND ($3 = '' OR h.seriefac = $3)"
    ") AS tmp JOIN faccli f ON (tmp.tipodoc = f.tipodoc AND tmp.seriefac = f.seriefac AND tmp.numfac = f.numfac)"
    " WHERE trim(coalesce(f.cifc, '')) <> ''"
    " GROUP BY f.cifc, f.rsocialc HAVING sum(tmp.ptscobra) > 6000 ORDER BY f.cifc, f.rsocialc");

TDecimal D(const TQuery& q, int f, const QString& c)
{
    return q.valor(f, c).toDecimal();
}

// Text values are trimmed, so they compare and display without surrounding blanks.
QString S(const TQuery& q, int f, const QString& c)
{
    return q.valor(f, c).toTexto().trimmed();
}

// Every comparison of a received invoice number with the agency's answer goes through here, so the
// sent and the answered numbers are trimmed alike.
QString numeroRecibida(const QString& n)
{
    return n.trimmed();
}

// The supplier's tax id as the agency writes it back.
QString nifEnviado(const QString& cNif)
{
    return sii::idFiscal(cNif).enviado();
}

// Adds one decimal member over all rows; an empty list gives a default TDecimal.
template <typename Fila, typename Campo>
TDecimal suma(const QList<Fila>& a, Campo Fila::*m)
{
    TDecimal t;
    for (const Fila& f : a)
        t += f.*m;
    return t;
}

// Puts the rows not yet sent into the package, each record built by crea;
// rows that cannot be declared are flagged. The test environment's cap
// counts what is really sent.
template <typename Fila, typename Crea>
void llenaPaquete(TPaqueteSII& p, QList<Fila>& a, bool lPruebas, Crea crea)
{
    // n counts only the records that will really be written. Rows refused as not declarable still
    // go into the package but do not use up the test cap. Example: if the cap were 10 and 3 of the
    // first 13 unsent rows were refused, the package would take those 13 rows and stop at the next
    // one.
    int n = 0;
    for (int i = 0; i < a.size(); ++i) {
        Fila& f = a[i];
        if (f.estado)
            continue;
        if (lPruebas && n >= TMantPanelSIISQL::MAX_PRUEBAS)
            break;
        auto r = crea(f);
        // nFilaOrigen ties the record back to its row's index in the list.
        r->nFilaOrigen = i;
        r->create();
        const QString cMotivo = r->motivoNoDeclarable();
        const bool lEscribe = cMotivo.isEmpty();
        // The row's error shows why it is left out: the no-VAT reason has its own text, any other
        // reason gets ": no se envía" appended, and a declarable row has any old error cleared.
        f.error = lEscribe ? QString()
                  : cMotivo == sii::NO_TIENE_IVA ? TMantPanelSIISQL::SIN_IVA_FILA
                                                  : cMotivo + QStringLiteral(": no se envía");
        if (lEscribe)
            ++n;
        // Refused records are added too; confirmaYEnvia tells them apart through aRechazadas and
        // aEnviables.
        p.add(std::move(r));
    }
}

// After a send the grid is read again: the rows still not sent keep the
// flag of the rows left out, so the user sees why.
template <typename Fila>
void conservaErrores(QList<Fila>& a, const QList<Fila>& antes)
{
    // Rows are matched by series and number; only rows still unsent take the old error, so a row
    // that has since been sent drops it.
    for (Fila& f : a)
        for (const Fila& x : antes)
            if (x.seriefac == f.seriefac && x.numfac == f.numfac && !f.estado)
                f.error = x.error;
}

template <typename Fila>
void borraConsulta(QList<Fila>& a)
{
    // Clears the previous answer on every row, so a row the new answer leaves out keeps no old
    // total or CSV.
    for (Fila& f : a) {
        f.aeattotal = TDecimal();
        f.aeatcsv.clear();
        f.lConsultada = false;
    }
}

// Stores a CSV in one invoice; the rows changed, or -1 on error.
long long grabaCSV(TPGconnection* oCon, const QString& cTabla, const QString& cTipodoc, const QString& cSerie,
                   const TDecimal& nNumero, const QString& cCsv)
{
    // The table name is put into the text, and the values go as parameters. A count of 0 means
    // that no invoice has that key.
    TQuery q(oCon);
    q.Query(QStringLiteral("UPDATE %1 SET csv = $1 WHERE tipodoc = $2 AND seriefac = $3 AND numfac = $4").arg(cTabla),
            {cCsv, cTipodoc, cSerie, nNumero});
    return q.lError() ? -1 : q.nRowsAffected();
}

} // namespace

QString TFilaEmitidaSII::numeroSII() const
{
    // The series in 2 characters followed by the number in 6, the same layout enviaEmitidas takes
    // apart with left(2) and mid(2, 6).
    return PADR(seriefac, 2) + STRZERO(numfac, 6);
}

std::array<TCuotaIva, 6> TFilaEmitidaSII::cuotas() const
{
    // Each of the six slots pairs a base, a VAT rate and a surcharge rate; CUOTASCABECERA works
    // out the quotas from them together with the header's VAT and surcharge totals.
    std::array<TSlotBase, 6> aSlots{};
    for (size_t k = 0; k < 6; ++k)
        aSlots[k] = {base[k], iva[k], re[k]};
    return CUOTASCABECERA(aSlots, tptsiva, tptsre);
}

TMantPanelSIISQL::TMantPanelSIISQL(TPGconnection* oCon, const QString& cCarpetaCert) : oCon_(oCon)
{
    oConfig.cCarpeta = cCarpetaCert;
    // fTransporte is a factory, so each send or query builds its transport from the oConfig of
    // that moment.
    fTransporte = [](const TConfigSII& c) { return std::make_unique<TTransporteSII>(c); };
    // The default period is yesterday, and the default series is the last two digits of the
    // current year, zero-padded, so a year ending in 07 gives "07".
    const QDate ayer = QDate::currentDate().addDays(-1);
    dDesde = dHasta = ayer;
    cSerie = QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0');
    nEjercicioCobros = QDate::currentDate().year();
}

TMantPanelSIISQL::~TMantPanelSIISQL() = default;

void TMantPanelSIISQL::leeConfig()
{
    // The whole configuration is replaced by what is read from the same folder; the checks below
    // only show a message and return nothing.
    oConfig = TConfigSII::leer(oConfig.cCarpeta);
    // The file (created empty when it was missing) and what it must hold.
    const QString cDonde = QStringLiteral("\r\n\r\nFichero: ") + QDir::toNativeSeparators(oConfig.rutaIni()) +
                           QStringLiteral("\r\n") + FORMA_CONFIG;
    if (!oConfig.cErrorIni.isEmpty())
        MSGSTOP(oConfig.cErrorIni, QStringLiteral("Error"));
    else if (!oConfig.lExiste)
        MSGSTOP(NO_EXISTE_CONFIG + cDonde, QStringLiteral("Error"));
    else if (oConfig.vacio())
        MSGSTOP(CONFIG_VACIA + cDonde, QStringLiteral("Error"));
}

void TMantPanelSIISQL::setPruebas(bool l)
{
    // Turning test mode off warns that sends become real; turning it on says nothing.
    lPruebas = l;
    if (!l)
        MSGALERT(AVISO_REAL, TITULO_AVISO_REAL);
}

bool TMantPanelSIISQL::periodoCorrecto() const
{
    // Sends and queries need both dates in the same month of the same year.
    if (dDesde.year() != dHasta.year() || dDesde.month() != dHasta.month()) {
        MSGSTOP(ERROR_PERIODO, sii::TITULO_ERROR_GRAVE);
        return false;
    }
    return true;
}

// ------------------------------------------------------------ selections

void TMantPanelSIISQL::avisa2017(const QString& cQue, const QString& cCodigo) const
{
    // Only a warning; the selection goes on either way.
    if (sii::primerSemestre2017(dDesde) || sii::primerSemestre2017(dHasta))
        MSGALERT(QStringLiteral("Las fras. %1 pueden pertenecer al primer semestre del 2017 y se enviarán con "
                                "el código [%2]")
                     .arg(cQue, cCodigo),
                 TITULO_ATENCION);
}

bool TMantPanelSIISQL::seleccionaEmitidas()
{
    avisa2017(QStringLiteral("emitidas"), QStringLiteral("16"));
    // The list and the query flag are reset before the statement runs, so a failing statement
    // leaves an empty grid with nothing to copy.
    aEmitidas.clear();
    lConsultaEmitidas_ = false;
    TQuery q(oCon_);
    if (!q.Query(SEL_EMITIDAS, {dDesde, dHasta, cSerie.trimmed()}))
        return false;
    for (int i = 0; i < q.nRows(); ++i) {
        TFilaEmitidaSII f;
        f.seriefac = S(q, i, "seriefac");
        f.numfac = q.valor(i, "numfac").toDecimal().toLongLong();
        f.ffaccl = q.valor(i, "ffaccl").toFecha();
        f.cifc = S(q, i, "cifc");
        f.rsocialc = S(q, i, "rsocialc");
        f.tfaccl = D(q, i, "tfaccl");
        f.estado = q.valor(i, "estado").toLogico();
        f.csv = S(q, i, "csv");
        for (int k = 0; k < 6; ++k) {
            f.base[k] = D(q, i, QStringLiteral("base%1").arg(k + 1));
            f.iva[k] = D(q, i, QStringLiteral("iva%1").arg(k + 1));
            f.re[k] = D(q, i, QStringLiteral("re%1").arg(k + 1));
        }
        f.tptsiva = D(q, i, "tptsiva");
        f.tptsre = D(q, i, "tptsre");
        f.lExenta = q.valor(i, "exenta").toLogico();
        f.lTicket = q.valor(i, "ticket").toLogico();
        aEmitidas.append(f);
    }
    return true;
}

bool TMantPanelSIISQL::seleccionaRecibidas()
{
    avisa2017(QStringLiteral("recibidas"), QStringLiteral("14"));
    aRecibidas.clear();
    lConsultaRecibidas_ = false;
    TQuery q(oCon_);
    if (!q.Query(SEL_RECIBIDAS, {dDesde, dHasta, cSerie.trimmed()}))
        return false;
    for (int i = 0; i < q.nRows(); ++i) {
        TFilaRecibidaSII f;
        f.tipodoc = S(q, i, "tipodoc");
        f.seriefac = S(q, i, "seriefac");
        f.numfac = q.valor(i, "numfac").toDecimal().toLongLong();
        f.nfacpr = S(q, i, "nfacpr");
        f.ffacpr = q.valor(i, "ffacpr").toFecha();
        f.freg = q.valor(i, "freg").toFecha();
        f.cifp = S(q, i, "cifp");
        f.rsocialp = S(q, i, "rsocialp");
        f.tfacpro = D(q, i, "tfacpro");
        f.estado = q.valor(i, "estado").toLogico();
        f.csv = S(q, i, "csv");
        // The reference text is turned into the key sent as ClaveRegimenEspecialOTrascendencia.
        f.refer = sii::claveDeReferencia(q.valor(i, "refer").toTexto());
        for (int k = 0; k < 6; ++k) {
            f.base[k] = D(q, i, QStringLiteral("base%1").arg(k + 1));
            f.iva[k] = D(q, i, QStringLiteral("iva%1").arg(k + 1));
        }
        aRecibidas.append(f);
    }
    return true;
}

bool TMantPanelSIISQL::seleccionaCobros()
{
    aCobros.clear();
    // Collections cover the whole year in nEjercicioCobros, not the panel's dates; only the series
    // filter is shared.
    const QDate d1(nEjercicioCobros, 1, 1), d2(nEjercicioCobros, 12, 31);
    // A technician finds the statement, with the values it ran with, in Log.txt.
    if (oP && oP->lTecnico)
        LOGTXT(SEL_COBROS + QStringLiteral("  [$1=%1 $2=%2 $3='%3']")
                                .arg(d1.toString(QStringLiteral("yyyyMMdd")), d2.toString(QStringLiteral("yyyyMMdd")),
                                     cSerie.trimmed()));
    TQuery q(oCon_);
    if (!q.Query(SEL_COBROS, {d1, d2, cSerie.trimmed()}))
        return false;
    for (int i = 0; i < q.nRows(); ++i)
        aCobros.append({S(q, i, "cifc"), S(q, i, "rsocialc"), D(q, i, "efectivo")});
    return true;
}

TDecimal TMantPanelSIISQL::totalEmitidas() const
{
    return suma(aEmitidas, &TFilaEmitidaSII::tfaccl);
}

TDecimal TMantPanelSIISQL::totalRecibidas() const
{
    return suma(aRecibidas, &TFilaRecibidaSII::tfacpro);
}

TDecimal TMantPanelSIISQL::totalAeatEmitidas() const
{
    return suma(aEmitidas, &TFilaEmitidaSII::aeattotal);
}

TDecimal TMantPanelSIISQL::totalAeatRecibidas() const
{
    return suma(aRecibidas, &TFilaRecibidaSII::aeattotal);
}

TDecimal TMantPanelSIISQL::totalCobros() const
{
    return suma(aCobros, &TFilaCobroSII::efectivo);
}

// ------------------------------------------------------------ sending

std::unique_ptr<TRespuestaSII> TMantPanelSIISQL::envia(const TPaqueteSII& p)
{
    // A new transport is made from the current configuration on every call.
    auto t = fTransporte(oConfig);
    return ENVIAPAQUETESII(*t, oConfig, p);
}

void TMantPanelSIISQL::muestraErrores(const TRespuestaSII& r)
{
    // The error text is also written to ERRORES_FICHERO in the data folder, replacing what it
    // held; an answer without errors leaves the file alone.
    const QString e = r.getErroresTxt();
    if (e.isEmpty())
        return;
    QFile f(RUTADATOS(ERRORES_FICHERO));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(e.toUtf8());
    MSGALERT(e, TITULO_ERRORES);
}

std::unique_ptr<TRespuestaSII> TMantPanelSIISQL::confirmaYEnvia(const QString& cTexto, const TPaqueteSII& p)
{
    // Without a holder the agency takes, nothing can go: said before asking.
    if (p.nifTitular().isEmpty()) {
        // Each way out closes the wait message the caller opened before anything else is shown.
        WAITOFF();
        MSGSTOP(sii::NIF_TITULAR_NO_VALIDO.arg(p.cNifTitular), SII_TITULO_ERROR_ENVIO);
        return nullptr;
    }
    QString t = cTexto;
    // Refused records are listed in the confirmation text, so the user sees what is left out
    // before saying yes.
    const QStringList fuera = p.aRechazadas();
    if (!fuera.isEmpty())
        t += NO_SE_ENVIAN + QStringLiteral("\r\n") + fuera.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n");
    // A package with no sendable record stops here without asking.
    if (p.aEnviables().isEmpty()) {
        WAITOFF();
        MSGSTOP(t + NADA_QUE_ENVIAR, TITULO_CONFIRMA);
        return nullptr;
    }
    if (!MSGNOYES(t, TITULO_CONFIRMA)) {
        WAITOFF();
        MSGINFO(ANULADO);
        return nullptr;
    }
    auto r = envia(p);
    WAITOFF();
    // A null or invalid answer returns null, and nothing more is shown here.
    if (!r || !r->esValida())
        return nullptr;
    return r;
}

void TMantPanelSIISQL::enviaEmitidas()
{
    // An invalid period stops before the wait message opens.
    if (!periodoCorrecto())
        return;
    WAITON(QStringLiteral("Enviando Facturas Emitidas a la AEAT..."));
    TPaqueteSII_AltaFrasEmitidas p(oConfig.cCif, oConfig.cRsocial);
    p.lPruebas = lPruebas;
    // llenaPaquete skips the rows that already hold a CSV; the lambda builds one record for each
    // remaining row.
    llenaPaquete(p, aEmitidas, lPruebas, [&p](const TFilaEmitidaSII& f) {
        auto r = std::make_unique<TFraEmitidaSII>(&p);
        r->cliente_nif = f.cifc;
        r->cliente_rsocial = f.rsocialc;
        r->fra_numero = f.numeroSII();
        r->fra_fecha = f.ffaccl;
        r->lExenta = f.lExenta;
        r->lTicket = f.lTicket;
        // The quotas the invoice printed (they add up to its total).
        const std::array<TCuotaIva, 6> aCuotas = f.cuotas();
        for (size_t k = 0; k < 6; ++k) {
            // Empty VAT slots are left out.
            if (f.base[k].isZero())
                continue;
            // The surcharge quota goes only when the invoice has a surcharge total; otherwise a
            // zero TDecimal is sent, whatever the slot's own quota.
            r->addIvaRec(f.iva[k], f.base[k], aCuotas[k].cuotaIva, f.re[k],
                         f.tptsre.isZero() ? TDecimal() : aCuotas[k].cuotaRe);
        }
        return r;
    });
    const auto r = confirmaYEnvia(QStringLiteral("Se van a enviar a Hacienda las facturas emitidas de la SERIE: ") +
                                      cSerie + QStringLiteral("\r\n\r\n") + p.ivaToString(),
                                  p);
    if (!r)
        return;
    // This message does not end the method: registers that the answer holds as registered still
    // get their CSV below.
    if (r->oCabecera.EstadoEnvio == QLatin1String("INCORRECTO"))
        MSGSTOP(ERROR_TOTAL, SII_TITULO_ERROR_ENVIO);
    // Every invoice the agency holds as registered keeps its CSV, in one
    // transaction: those accepted now, and those refused because the agency
    // already held them (sent again they would be refused forever).
    QStringList noEncontradas;
    bool lGuardadas = false;
    oCon_->BeginTrans();
    for (const TRegRespuestaSII& x : r->aORegistro) {
        if (!x.registrada() || x.idCSV.isEmpty())
            continue;
        const QString num = x.nFra;
        lGuardadas = true;
        // The answer's number is taken apart as numeroSII built it: the first two characters are
        // the series and the next six the number. Only a count of 0 is listed as not found.
        if (grabaCSV(oCon_, QStringLiteral("faccli"), QStringLiteral("SV"), num.left(2).trimmed(),
                     TDecimal::val(num.mid(2, 6)), x.idCSV.trimmed()) == 0)
            noEncontradas << QStringLiteral("NO ENCONTRADA: ") + num + QStringLiteral("\r\n") + x.idCSV;
    }
    oCon_->EndTrans();
    if (!noEncontradas.isEmpty())
        MSGSTOP(noEncontradas.join(QStringLiteral("\r\n")));
    // The grid is reselected only when something was saved, and the previous list is kept so that
    // rows still unsent show their old flag.
    if (lGuardadas) {
        const QList<TFilaEmitidaSII> antes = aEmitidas;
        seleccionaEmitidas();
        conservaErrores(aEmitidas, antes);
    }
    muestraErrores(*r);
}

void TMantPanelSIISQL::enviaRecibidas()
{
    WAITON(QStringLiteral("Enviando Facturas Recibidas a la AEAT..."));
    TPaqueteSII_AltaFrasRecibidas p(oConfig.cCif, oConfig.cRsocial);
    p.lPruebas = lPruebas;
    llenaPaquete(p, aRecibidas, lPruebas, [&p](const TFilaRecibidaSII& f) {
        auto r = std::make_unique<TFraRecibidaSII>(&p);
        r->provee_nif = f.cifp;
        r->provee_rsocial = f.rsocialp;
        r->fra_numero = numeroRecibida(f.nfacpr);
        r->fra_fecha = f.ffacpr;
        r->fra_fregistro = f.freg;
        r->ClaveRegimenEspecialOTrascendencia = f.refer;
        for (int k = 0; k < 6; ++k)
            if (!f.base[k].isZero())
                r->addIvaRec(f.iva[k], f.base[k], CUOTASNETO(f.base[k], f.iva[k], TDecimal(0)).cuotaIva);
        return r;
    });
    const auto r = confirmaYEnvia(QStringLiteral("Se van a enviar a Hacienda las facturas recibidas de la SERIE: ") +
                                      cSerie + QStringLiteral("\r\n\r\n") + p.ivaToString(),
                                  p);
    if (!r)
        return;
    if (r->oCabecera.EstadoEnvio == QLatin1String("INCORRECTO"))
        MSGSTOP(ERROR_TOTAL, SII_TITULO_ERROR_ENVIO);
    // Each answer goes back to the invoice it was sent for: the supplier's
    // number and tax id (as sent) lead to the row, the row's own key to the
    // table. Duplicates of registered invoices keep their CSV too.
    oCon_->BeginTrans();
    // hechas stops one row from taking a second CSV when two answers match the same supplier
    // number and tax id; the break moves on to the next answer once a row has been written.
    QSet<int> hechas;
    for (const TRegRespuestaSII& x : r->aORegistro) {
        if (!x.registrada() || x.idCSV.isEmpty())
            continue;
        for (int i = 0; i < aRecibidas.size(); ++i) {
            const TFilaRecibidaSII& f = aRecibidas[i];
            // The answer's tax id is compared with the id as it was sent (nifEnviado), not with
            // the stored text.
            if (hechas.contains(i) || f.estado || numeroRecibida(f.nfacpr) != x.nFra.trimmed() ||
                nifEnviado(f.cifp) != x.nif.trimmed())
                continue;
            // The key written is the row's own tipodoc, series and number; the supplier's data
            // served only to find the row.
            grabaCSV(oCon_, QStringLiteral("facpro"), f.tipodoc, f.seriefac, TDecimal(f.numfac), x.idCSV.trimmed());
            hechas.insert(i);
            break;
        }
    }
    oCon_->EndTrans();
    if (!hechas.isEmpty()) {
        const QList<TFilaRecibidaSII> antes = aRecibidas;
        seleccionaRecibidas();
        conservaErrores(aRecibidas, antes);
    }
    muestraErrores(*r);
}

void TMantPanelSIISQL::enviaCobros()
{
    WAITON(QStringLiteral("Enviando Cobros en Metálico mayores de 6000€ a la AEAT..."));
    TPaqueteSII_AltaCobrosMetalico p(oConfig.cCif, oConfig.cRsocial);
    p.lPruebas = lPruebas;
    // Every collection row goes in, with no cap in test mode.
    for (const TFilaCobroSII& f : aCobros) {
        auto r = std::make_unique<TCobroMetalicoSII>(&p);
        r->cliente_nif = f.cifc;
        r->cliente_rsocial = f.rsocialc;
        r->nEjercicioCobro = nEjercicioCobros;
        r->nTotalCobro = f.efectivo;
        r->create();
        p.add(std::move(r));
    }
    const auto r = confirmaYEnvia(
        QStringLiteral("Se van a enviar a Hacienda los Cobros en Metálico Mayor de 6000€ de la SERIE: ") + cSerie +
            QStringLiteral("\r\n\r\n"),
        p);
    if (!r)
        return;
    // Collections write nothing back to the database; the state of the send is only reported.
    if (r->oCabecera.EstadoEnvio == QLatin1String("INCORRECTO"))
        MSGSTOP(QStringLiteral("Existen errores en el envío, NINGÚN cobro se ha enviado"), SII_TITULO_ERROR_ENVIO);
    else if (r->oCabecera.EstadoEnvio == QLatin1String("PARCIALMENTECORRECTO"))
        MSGSTOP(QStringLiteral("Existen errores en el envío, algunos cobros no se han enviado"),
                SII_TITULO_ERROR_ENVIO);
    muestraErrores(*r);
}

// ------------------------------------------------------------ queries

bool TMantPanelSIISQL::consultaPermitida() const
{
    if (!periodoCorrecto())
        return false;
    // Queries are for a single day, so the two dates must be equal.
    if (dDesde != dHasta) {
        MSGSTOP(ERROR_UN_DIA, sii::TITULO_ERROR_GRAVE);
        return false;
    }
    return true;
}

void TMantPanelSIISQL::consultaEmitidas()
{
    if (!consultaPermitida() || aEmitidas.isEmpty())
        return;
    WAITON(QStringLiteral("Consultando Facturas emitidas en la AEAT..."), QStringLiteral("Espere"));
    // The package asks for the month of dHasta and, through consultaDia, for that one day.
    TPaqueteSII_ConsFrasEmitidas p(oConfig.cCif, oConfig.cRsocial, QString(), dHasta.year(), dHasta.month());
    p.lPruebas = lPruebas;
    p.consultaDia = dHasta;
    const auto r = envia(p);
    WAITOFF();
    // The old answer is cleared before the new one is checked, so a failed query leaves no stale
    // totals and leaves copying off.
    borraConsulta(aEmitidas);
    lConsultaEmitidas_ = false;
    if (!r || !r->esValida())
        return;
    lConsultaEmitidas_ = true;
    // Only the rows of the day asked for were answered: the grid may still
    // hold another day's selection, whose stored CSVs a copy must not clear.
    for (TFilaEmitidaSII& f : aEmitidas)
        f.lConsultada = f.ffaccl == dHasta;
    // With an empty answer the day's rows stay marked as consulted, so copying writes an empty CSV
    // to each of them.
    if (!r->oCabecera.lConsultaconDatos) {
        MSGSTOP(SIN_DATOS, TITULO_SIN_DATOS);
        return;
    }
    // An invoice the agency holds only as cancelled is not registered: its
    // row gets no CSV, so copying clears its own and it goes out again.
    for (const TRegRespuestaSII& x : r->aORegistro)
        for (TFilaEmitidaSII& f : aEmitidas)
            if (!x.anulada() && f.numeroSII() == x.nFra.trimmed()) {
                f.aeattotal = x.ConsultaImporteTotal;
                f.aeatcsv = x.idCSV;
                break;
            }
}

void TMantPanelSIISQL::consultaRecibidas()
{
    if (!consultaPermitida() || aRecibidas.isEmpty())
        return;
    // Cleared before the round, so rows that are not asked keep no earlier answer.
    borraConsulta(aRecibidas);
    lConsultaRecibidas_ = false;
    WAITONMETER(QStringLiteral("Realizando Consulta facturas Recibidas en AEAT..."), QStringLiteral("Espere"),
                int(aRecibidas.size()));
    // One transport serves the whole round, with one package for each invoice.
    auto t = fTransporte(oConfig);
    bool lFallo = false;
    // Example: with ten rows where the fourth fails, rows 1 to 3 stay consulted, the round stops,
    // no closing message shows and lConsultaRecibidas_ ends false, so nothing can be copied.
    for (int i = 0; i < aRecibidas.size() && !lFallo; ++i) {
        UI().waitProgreso(i + 1);
        // The query asks for the period of the date typed; a row registered
        // in another month (an older selection) is not asked, nor marked.
        const QDate& dReg = aRecibidas[i].freg;
        if (dReg.year() != dHasta.year() || dReg.month() != dHasta.month())
            continue;
        // A number the agency cannot take was never sent: nothing to ask.
        if (!sii::numeroValido(numeroRecibida(aRecibidas[i].nfacpr)))
            continue;
        TPaqueteSII_ConsFrasRecibidas p(oConfig.cCif, oConfig.cRsocial, QString(), dHasta.year(), dHasta.month());
        p.lPruebas = lPruebas;
        p.consultaFra = numeroRecibida(aRecibidas[i].nfacpr);
        const auto r = ENVIAPAQUETESII(*t, oConfig, p);
        // One message per failure: the first one ends the round.
        if (!r || !r->esValida()) {
            lFallo = true;
            break;
        }
        // The row is marked as consulted once the agency answers, with or without data; a row
        // without data keeps an empty CSV, which copying then writes.
        aRecibidas[i].lConsultada = true;
        if (!r->oCabecera.lConsultaconDatos)
            continue;
        // An answer fills the first row with the same number and sent tax id, which need not be
        // row i.
        for (const TRegRespuestaSII& x : r->aORegistro) {
            for (TFilaRecibidaSII& f : aRecibidas)
                if (!x.anulada() && numeroRecibida(f.nfacpr) == x.nFra.trimmed() &&
                    nifEnviado(f.cifp) == x.nif.trimmed()) {
                    f.aeattotal = x.ConsultaImporteTotal;
                    f.aeatcsv = x.idCSV;
                    break;
                }
            UI().procesarEventos();
        }
    }
    WAITOFF();
    lConsultaRecibidas_ = false;
    for (const TFilaRecibidaSII& f : aRecibidas)
        lConsultaRecibidas_ = lConsultaRecibidas_ || f.lConsultada;
    lConsultaRecibidas_ = lConsultaRecibidas_ && !lFallo;
    if (!lFallo)
        MSGINFO(FIN_CONSULTA_RECIBIDAS);
}

void TMantPanelSIISQL::copiaCSVEmitidas()
{
    // Needs a successful query since the last selection.
    if (!lConsultaEmitidas_ || aEmitidas.isEmpty())
        return;
    WAITON(QStringLiteral("Copiando CSV desde AEAT a la Empresa..."));
    oCon_->BeginTrans();
    QStringList noEncontradas;
    for (const TFilaEmitidaSII& f : aEmitidas) {
        // Only the rows of the queried day are written; a row left without an answer gets an empty
        // CSV, which makes it unsent again.
        if (!f.lConsultada)
            continue;
        if (grabaCSV(oCon_, QStringLiteral("faccli"), QStringLiteral("SV"), f.seriefac, TDecimal(f.numfac),
                     f.aeatcsv.trimmed()) == 0)
            noEncontradas << QStringLiteral("NO ENCONTRADA: ") + f.seriefac + STRZERO(f.numfac, 6) +
                                 QStringLiteral("\r\n") + f.aeatcsv.trimmed();
    }
    oCon_->EndTrans();
    WAITOFF();
    if (!noEncontradas.isEmpty())
        MSGSTOP(noEncontradas.join(QStringLiteral("\r\n")));
    // Reselecting also clears lConsultaEmitidas_, so a second copy needs a new query.
    seleccionaEmitidas();
}

void TMantPanelSIISQL::copiaCSVRecibidas()
{
    if (!lConsultaRecibidas_ || aRecibidas.isEmpty())
        return;
    WAITON(QStringLiteral("Copiando CSV desde AEAT a la Empresa..."));
    oCon_->BeginTrans();
    for (const TFilaRecibidaSII& f : aRecibidas)
        if (f.lConsultada)
            grabaCSV(oCon_, QStringLiteral("facpro"), f.tipodoc, f.seriefac, TDecimal(f.numfac), f.aeatcsv.trimmed());
    oCon_->EndTrans();
    WAITOFF();
    // Reselecting clears lConsultaRecibidas_, so a second copy needs a new round of queries.
    seleccionaRecibidas();
}

QString TMantPanelSIISQL::checkNIF(const QString& cNif, const QString& cNombre)
{
    WAITON(QStringLiteral("Realizando Consulta del NIF/CIF/NIE en la AEAT..."), QStringLiteral("Espere"));
    TnifSII n(cNif, cNombre);
    auto t = fTransporte(oConfig);
    // The check goes through a transport made from the current configuration, and its text is
    // returned as getResultadoCheck gives it.
    const QString r = n.getResultadoCheck(*t, oConfig);
    WAITOFF();
    return r;
}
