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
#include <QSet>

namespace {

const QString SEL_EMITIDAS = QStringLiteral(
    "SELECT seriefac, numfac, ffaccl, cifc, rsocialc, tfaccl, trim(coalesce(csv, '')) <> '' AS estado, "
    "trim(coalesce(csv, '')) AS csv, base1, base2, base3, base4, base5, base6, iva1, iva2, iva3, iva4, iva5, iva6, "
    "re1, re2, re3, re4, re5, re6, tptsre "
    "FROM faccli WHERE tipodoc = 'SV' AND ffaccl BETWEEN $1 AND $2 AND ($3 = '' OR seriefac = $3) "
    "ORDER BY seriefac, numfac");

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

QString S(const TQuery& q, int f, const QString& c)
{
    return q.valor(f, c).toTexto().trimmed();
}

QString numeroRecibida(const QString& n)
{
    return n.trimmed();
}

} // namespace

QString TFilaEmitidaSII::numeroSII() const
{
    return PADR(seriefac, 2) + STRZERO(numfac, 6);
}

TMantPanelSIISQL::TMantPanelSIISQL(TPGconnection* oCon, const QString& cCarpetaCert) : oCon_(oCon)
{
    oConfig.cCarpeta = cCarpetaCert;
    fTransporte = [](const TConfigSII& c) { return std::make_unique<TTransporteSII>(c); };
    const QDate ayer = QDate::currentDate().addDays(-1);
    dDesde = dHasta = ayer;
    cSerie = QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0');
    nEjercicioCobros = QDate::currentDate().year();
}

TMantPanelSIISQL::~TMantPanelSIISQL() = default;

void TMantPanelSIISQL::leeConfig()
{
    oConfig = TConfigSII::leer(oConfig.cCarpeta);
    if (!oConfig.lExiste)
        MSGSTOP(NO_EXISTE_CONFIG, QStringLiteral("Error"));
    else if (oConfig.vacio())
        MSGSTOP(CONFIG_VACIA, QStringLiteral("Error"));
}

void TMantPanelSIISQL::setPruebas(bool l)
{
    lPruebas = l;
    if (!l)
        MSGALERT(AVISO_REAL, TITULO_AVISO_REAL);
}

bool TMantPanelSIISQL::periodoCorrecto() const
{
    if (dDesde.year() != dHasta.year() || dDesde.month() != dHasta.month()) {
        MSGSTOP(ERROR_PERIODO, sii::TITULO_ERROR_GRAVE);
        return false;
    }
    return true;
}

// ------------------------------------------------------------ selections

bool TMantPanelSIISQL::seleccionaEmitidas()
{
    if (sii::primerSemestre2017(dDesde) || sii::primerSemestre2017(dHasta))
        MSGALERT(QStringLiteral("Las fras. emitidas pueden pertenecer al primer semestre del 2017 y se enviarán con "
                                "el código [16]"),
                 TITULO_ATENCION);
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
        f.tptsre = D(q, i, "tptsre");
        aEmitidas.append(f);
    }
    return true;
}

bool TMantPanelSIISQL::seleccionaRecibidas()
{
    if (sii::primerSemestre2017(dDesde) || sii::primerSemestre2017(dHasta))
        MSGALERT(QStringLiteral("Las fras. recibidas pueden pertenecer al primer semestre del 2017 y se enviarán con "
                                "el código [14]"),
                 TITULO_ATENCION);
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
    TDecimal t;
    for (const auto& f : aEmitidas)
        t += f.tfaccl;
    return t;
}

TDecimal TMantPanelSIISQL::totalRecibidas() const
{
    TDecimal t;
    for (const auto& f : aRecibidas)
        t += f.tfacpro;
    return t;
}

TDecimal TMantPanelSIISQL::totalAeatEmitidas() const
{
    TDecimal t;
    for (const auto& f : aEmitidas)
        t += f.aeattotal;
    return t;
}

TDecimal TMantPanelSIISQL::totalAeatRecibidas() const
{
    TDecimal t;
    for (const auto& f : aRecibidas)
        t += f.aeattotal;
    return t;
}

TDecimal TMantPanelSIISQL::totalCobros() const
{
    TDecimal t;
    for (const auto& f : aCobros)
        t += f.efectivo;
    return t;
}

// ------------------------------------------------------------ sending

std::unique_ptr<TRespuestaSII> TMantPanelSIISQL::envia(const TPaqueteSII& p)
{
    auto t = fTransporte(oConfig);
    return ENVIAPAQUETESII(*t, oConfig, p);
}

void TMantPanelSIISQL::muestraErrores(const TRespuestaSII& r)
{
    const QString e = r.getErroresTxt();
    if (e.isEmpty())
        return;
    QFile f(RUTADATOS(ERRORES_FICHERO));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(e.toUtf8());
    MSGALERT(e, TITULO_ERRORES);
}

bool TMantPanelSIISQL::confirma(const QString& cTexto, const TPaqueteSII& p)
{
    QString t = cTexto;
    const QStringList fuera = p.aRechazadas();
    if (!fuera.isEmpty())
        t += QStringLiteral("No se envían (sin IVA):\r\n") + fuera.join(QStringLiteral("\r\n")) +
             QStringLiteral("\r\n\r\n");
    if (p.aEnviables().isEmpty()) {
        WAITOFF();
        MSGSTOP(t + NADA_QUE_ENVIAR, TITULO_CONFIRMA);
        return false;
    }
    if (!MSGNOYES(t, TITULO_CONFIRMA)) {
        WAITOFF();
        MSGINFO(ANULADO);
        return false;
    }
    return true;
}

void TMantPanelSIISQL::enviaEmitidas()
{
    if (!periodoCorrecto())
        return;
    WAITON(QStringLiteral("Enviando Facturas Emitidas a la AEAT..."));
    TPaqueteSII_AltaFrasEmitidas p(oConfig.cCif, oConfig.cRsocial);
    p.lPruebas = lPruebas;
    int n = 0;
    for (int i = 0; i < aEmitidas.size(); ++i) {
        TFilaEmitidaSII& f = aEmitidas[i];
        if (f.estado)
            continue;
        if (lPruebas && n >= MAX_PRUEBAS)
            break;
        auto r = std::make_unique<TFraEmitidaSII>(&p);
        r->cliente_nif = f.cifc;
        r->cliente_rsocial = f.rsocialc;
        r->fra_numero = f.numeroSII();
        r->fra_fecha = f.ffaccl;
        r->nFilaOrigen = i;
        for (int k = 0; k < 6; ++k) {
            if (f.base[k].isZero())
                continue;
            const TDecimal cuota = (f.base[k] * f.iva[k] / TDecimal(100)).round(2);
            const TDecimal cuotaRE =
                f.tptsre.isZero() ? TDecimal() : (f.base[k] * f.re[k] / TDecimal(100)).round(2);
            r->addIvaRec(f.iva[k], f.base[k], cuota, f.re[k], cuotaRE);
        }
        r->create();
        f.error = r->puedeEscribirse() ? QString() : SIN_IVA_FILA;
        // The test environment's cap counts what is really sent.
        if (r->puedeEscribirse())
            ++n;
        p.add(std::move(r));
    }
    if (!confirma(QStringLiteral("Se van a enviar a Hacienda las facturas emitidas de la SERIE: ") + cSerie +
                      QStringLiteral("\r\n\r\n") + p.ivaToString(),
                  p))
        return;
    const auto r = envia(p);
    WAITOFF();
    if (!r || !r->esValida())
        return;
    if (r->oCabecera.EstadoEnvio == QLatin1String("INCORRECTO")) {
        MSGSTOP(ERROR_TOTAL, SII_TITULO_ERROR_ENVIO);
    } else {
        // Every CSV of the reply in one transaction: all stored or none.
        QStringList noEncontradas;
        oCon_->BeginTrans();
        for (const TRegRespuestaSII& x : r->aORegistro) {
            if (!x.lOk || x.idCSV.isEmpty())
                continue;
            const QString num = x.nFra;
            TQuery q(oCon_);
            q.Query(QStringLiteral("UPDATE faccli SET csv = $1 WHERE tipodoc = 'SV' AND seriefac = $2 AND numfac = $3"),
                    {x.idCSV.trimmed(), num.left(2).trimmed(), TDecimal::val(num.mid(2, 6))});
            if (!q.lError() && q.nRowsAffected() == 0)
                noEncontradas << QStringLiteral("NO ENCONTRADA: ") + num + QStringLiteral("\r\n") + x.idCSV;
        }
        oCon_->EndTrans();
        if (!noEncontradas.isEmpty())
            MSGSTOP(noEncontradas.join(QStringLiteral("\r\n")));
        const QList<TFilaEmitidaSII> antes = aEmitidas;
        seleccionaEmitidas();
        // Keep the flags of the rows left out, so the user sees why.
        for (TFilaEmitidaSII& f : aEmitidas)
            for (const TFilaEmitidaSII& a : antes)
                if (a.seriefac == f.seriefac && a.numfac == f.numfac && !f.estado)
                    f.error = a.error;
    }
    muestraErrores(*r);
}

void TMantPanelSIISQL::enviaRecibidas()
{
    WAITON(QStringLiteral("Enviando Facturas Recibidas a la AEAT..."));
    TPaqueteSII_AltaFrasRecibidas p(oConfig.cCif, oConfig.cRsocial);
    p.lPruebas = lPruebas;
    int n = 0;
    for (int i = 0; i < aRecibidas.size(); ++i) {
        TFilaRecibidaSII& f = aRecibidas[i];
        if (f.estado)
            continue;
        if (lPruebas && n >= MAX_PRUEBAS)
            break;
        auto r = std::make_unique<TFraRecibidaSII>(&p);
        r->provee_nif = f.cifp;
        r->provee_rsocial = f.rsocialp;
        r->fra_numero = numeroRecibida(f.nfacpr);
        r->fra_fecha = f.ffacpr;
        r->fra_fregistro = f.freg;
        r->ClaveRegimenEspecialOTrascendencia = f.refer;
        r->nFilaOrigen = i;
        for (int k = 0; k < 6; ++k)
            if (!f.base[k].isZero())
                r->addIvaRec(f.iva[k], f.base[k], (f.base[k] * f.iva[k] / TDecimal(100)).round(2));
        r->create();
        f.error = r->puedeEscribirse() ? QString() : SIN_IVA_FILA;
        // The test environment's cap counts what is really sent.
        if (r->puedeEscribirse())
            ++n;
        p.add(std::move(r));
    }
    if (!confirma(QStringLiteral("Se van a enviar a Hacienda las facturas recibidas de la SERIE: ") + cSerie +
                      QStringLiteral("\r\n\r\n") + p.ivaToString(),
                  p))
        return;
    const auto r = envia(p);
    WAITOFF();
    if (!r || !r->esValida())
        return;
    if (r->oCabecera.EstadoEnvio == QLatin1String("INCORRECTO")) {
        MSGSTOP(ERROR_TOTAL, SII_TITULO_ERROR_ENVIO);
    } else {
        // Each answer goes back to the invoice it was sent for: the supplier's
        // number and tax id lead to the row, the row's own key to the table.
        oCon_->BeginTrans();
        QSet<int> hechas;
        for (const TRegRespuestaSII& x : r->aORegistro) {
            if (!x.lOk || x.idCSV.isEmpty())
                continue;
            for (int i = 0; i < aRecibidas.size(); ++i) {
                const TFilaRecibidaSII& f = aRecibidas[i];
                if (hechas.contains(i) || f.estado || numeroRecibida(f.nfacpr) != x.nFra.trimmed() ||
                    f.cifp != x.nif.trimmed())
                    continue;
                TQuery q(oCon_);
                q.Query(QStringLiteral("UPDATE facpro SET csv = $1 WHERE tipodoc = $2 AND seriefac = $3 AND numfac = $4"),
                        {x.idCSV.trimmed(), f.tipodoc, f.seriefac, TDecimal(f.numfac)});
                hechas.insert(i);
                break;
            }
        }
        oCon_->EndTrans();
        const QList<TFilaRecibidaSII> antes = aRecibidas;
        seleccionaRecibidas();
        for (TFilaRecibidaSII& f : aRecibidas)
            for (const TFilaRecibidaSII& a : antes)
                if (a.seriefac == f.seriefac && a.numfac == f.numfac && !f.estado)
                    f.error = a.error;
    }
    muestraErrores(*r);
}

void TMantPanelSIISQL::enviaCobros()
{
    WAITON(QStringLiteral("Enviando Cobros en Metálico mayores de 6000€ a la AEAT..."));
    TPaqueteSII_AltaCobrosMetalico p(oConfig.cCif, oConfig.cRsocial);
    p.lPruebas = lPruebas;
    for (const TFilaCobroSII& f : aCobros) {
        auto r = std::make_unique<TCobroMetalicoSII>(&p);
        r->cliente_nif = f.cifc;
        r->cliente_rsocial = f.rsocialc;
        r->nEjercicioCobro = nEjercicioCobros;
        r->nTotalCobro = f.efectivo;
        r->create();
        p.add(std::move(r));
    }
    if (!confirma(QStringLiteral("Se van a enviar a Hacienda los Cobros en Metálico Mayor de 6000€ de la SERIE: ") +
                      cSerie + QStringLiteral("\r\n\r\n"),
                  p))
        return;
    const auto r = envia(p);
    WAITOFF();
    if (!r || !r->esValida())
        return;
    if (r->oCabecera.EstadoEnvio == QLatin1String("INCORRECTO"))
        MSGSTOP(QStringLiteral("Existen errores en el envío, NINGÚN cobro se ha enviado"), SII_TITULO_ERROR_ENVIO);
    else if (r->oCabecera.EstadoEnvio == QLatin1String("PARCIALMENTECORRECTO"))
        MSGSTOP(QStringLiteral("Existen errores en el envío, algunos cobros no se han enviado"),
                SII_TITULO_ERROR_ENVIO);
    muestraErrores(*r);
}

// ------------------------------------------------------------ queries

void TMantPanelSIISQL::consultaEmitidas()
{
    if (!periodoCorrecto())
        return;
    if (dDesde != dHasta) {
        MSGSTOP(ERROR_UN_DIA, sii::TITULO_ERROR_GRAVE);
        return;
    }
    if (aEmitidas.isEmpty())
        return;
    WAITON(QStringLiteral("Consultando Facturas emitidas en la AEAT..."), QStringLiteral("Espere"));
    TPaqueteSII_ConsFrasEmitidas p(oConfig.cCif, oConfig.cRsocial, QString(), dHasta.year(), dHasta.month());
    p.lPruebas = lPruebas;
    p.consultaDia = dHasta;
    const auto r = envia(p);
    WAITOFF();
    for (TFilaEmitidaSII& f : aEmitidas) {
        f.aeattotal = TDecimal();
        f.aeatcsv.clear();
        f.lConsultada = false;
    }
    lConsultaEmitidas_ = false;
    if (!r || !r->esValida())
        return;
    lConsultaEmitidas_ = true;
    // Only the rows of the day asked for were answered: the grid may still
    // hold another day's selection, whose stored CSVs a copy must not clear.
    for (TFilaEmitidaSII& f : aEmitidas)
        f.lConsultada = f.ffaccl == dHasta;
    if (!r->oCabecera.lConsultaconDatos) {
        MSGSTOP(SIN_DATOS, TITULO_SIN_DATOS);
        return;
    }
    for (const TRegRespuestaSII& x : r->aORegistro)
        for (TFilaEmitidaSII& f : aEmitidas)
            if (f.numeroSII() == x.nFra.trimmed()) {
                f.aeattotal = x.ConsultaImporteTotal;
                f.aeatcsv = x.idCSV;
                break;
            }
}

void TMantPanelSIISQL::consultaRecibidas()
{
    if (!periodoCorrecto())
        return;
    if (dDesde != dHasta) {
        MSGSTOP(ERROR_UN_DIA, sii::TITULO_ERROR_GRAVE);
        return;
    }
    if (aRecibidas.isEmpty())
        return;
    for (TFilaRecibidaSII& f : aRecibidas) {
        f.aeattotal = TDecimal();
        f.aeatcsv.clear();
        f.lConsultada = false;
    }
    lConsultaRecibidas_ = false;
    WAITONMETER(QStringLiteral("Realizando Consulta facturas Recibidas en AEAT..."), QStringLiteral("Espere"),
                int(aRecibidas.size()));
    auto t = fTransporte(oConfig);
    bool lFallo = false;
    for (int i = 0; i < aRecibidas.size() && !lFallo; ++i) {
        UI().waitProgreso(i + 1);
        // The query asks for the period of the date typed; a row registered
        // in another month (an older selection) is not asked, nor marked.
        const QDate& dReg = aRecibidas[i].freg;
        if (dReg.year() != dHasta.year() || dReg.month() != dHasta.month())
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
        aRecibidas[i].lConsultada = true;
        if (!r->oCabecera.lConsultaconDatos)
            continue;
        for (const TRegRespuestaSII& x : r->aORegistro) {
            for (TFilaRecibidaSII& f : aRecibidas)
                if (numeroRecibida(f.nfacpr) == x.nFra.trimmed() && f.cifp == x.nif.trimmed()) {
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
    if (!lConsultaEmitidas_ || aEmitidas.isEmpty())
        return;
    WAITON(QStringLiteral("Copiando CSV desde AEAT a la Empresa..."));
    oCon_->BeginTrans();
    QStringList noEncontradas;
    for (const TFilaEmitidaSII& f : aEmitidas) {
        if (!f.lConsultada)
            continue;
        TQuery q(oCon_);
        q.Query(QStringLiteral("UPDATE faccli SET csv = $1 WHERE tipodoc = 'SV' AND seriefac = $2 AND numfac = $3"),
                {f.aeatcsv.trimmed(), f.seriefac, TDecimal(f.numfac)});
        if (!q.lError() && q.nRowsAffected() == 0)
            noEncontradas << QStringLiteral("NO ENCONTRADA: ") + f.seriefac + STRZERO(f.numfac, 6) +
                                 QStringLiteral("\r\n") + f.aeatcsv.trimmed();
    }
    oCon_->EndTrans();
    WAITOFF();
    if (!noEncontradas.isEmpty())
        MSGSTOP(noEncontradas.join(QStringLiteral("\r\n")));
    seleccionaEmitidas();
}

void TMantPanelSIISQL::copiaCSVRecibidas()
{
    if (!lConsultaRecibidas_ || aRecibidas.isEmpty())
        return;
    WAITON(QStringLiteral("Copiando CSV desde AEAT a la Empresa..."));
    oCon_->BeginTrans();
    for (const TFilaRecibidaSII& f : aRecibidas) {
        if (!f.lConsultada)
            continue;
        TQuery q(oCon_);
        q.Query(QStringLiteral("UPDATE facpro SET csv = $1 WHERE tipodoc = $2 AND seriefac = $3 AND numfac = $4"),
                {f.aeatcsv.trimmed(), f.tipodoc, f.seriefac, TDecimal(f.numfac)});
    }
    oCon_->EndTrans();
    WAITOFF();
    seleccionaRecibidas();
}

QString TMantPanelSIISQL::checkNIF(const QString& cNif, const QString& cNombre)
{
    WAITON(QStringLiteral("Realizando Consulta del NIF/CIF/NIE en la AEAT..."), QStringLiteral("Espere"));
    TnifSII n(cNif, cNombre);
    auto t = fTransporte(oConfig);
    const QString r = n.getResultadoCheck(*t, oConfig);
    WAITOFF();
    return r;
}
