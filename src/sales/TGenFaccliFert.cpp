/*
 * Builds one service invoice for a customer from one of three sets of rows. The rows are the
 * summed quantities of the customer's pending delivery-note lines per article, the same per price
 * within each blending family, or the stock and entries of raw materials in the period. Each
 * getOmem* method fills its member list through leer, and the matching creaFra* wrapper hands that
 * list to creaFra. creaFra checks the number under the series' lock, reads the customer, then
 * inserts the lines and the faccli header in one transaction. The dialog fields are the state all
 * of them share, and after a commit nNumero moves on to the series' next number.
 */
#include "sales/TGenFaccliFert.h"

#include "base/TCadenas.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TEmpresaDoc.h"
#include "documents/TGestionBasesDoc.h"
#include "sales/TGenFaccli.h"
#include "shell/TPublic.h"

namespace {

// The pending delivery notes of the customer in the range (lines "SV").
const QString NOTAS_PENDIENTES = QStringLiteral(
    "a.codart = b.codart AND a.seriealb = c.seriealb AND a.numalb = c.numalb AND coalesce(c.marcafac, '') <> 'F' "
    "AND a.tipodoc = 'SV' AND c.ffaccl BETWEEN $1 AND $2 AND c.codigoc = $3");

// Pairs of family code and the text written as each row's description. getOmemLineasMezcla runs
// one query per pair in this order, so the invoice lines come out grouped by family.
const QList<QPair<QString, QString>> FAMILIAS_MEZCLA{
    {QStringLiteral("0201"), QStringLiteral("MEZCLA BLENDING - GRANEL")},
    {QStringLiteral("0202"), QStringLiteral("MEZCLA BLENDING - BIG BAGS")},
    {QStringLiteral("0203"), QStringLiteral("MEZCLA BLENDING - RETRACTILADO")},
};

// Customer columns copied to the header.
const QStringList CAMPOS_CLIENTE_FERT{"codigoc", "rsocialc", "direccic", "poblacic", "cpostalc", "provincc", "cifc",
                                 "vende",   "tarifa",   "dtoart",   "dtogral",  "dtopp",    "fpago",    "rec",
                                 "nvenci",  "dias1",    "dias2",    "respecia", "retencio"};

// SQL reaches the log only when oP is non-null and its lTecnico flag is set.
void trazaFert(const QString& cSql)
{
    if (oP && oP->lTecnico)
        LOGTXT(cSql);
}

} // namespace

TGenFaccliFert::TGenFaccliFert(TPGconnection* oCon) : oCon_(oCon)
{
    // The clock is read once so that the date, series and period all agree even if the day changes
    // during construction.
    const QDate hoy = TReloj::hoy();
    dFactura = hoy;
    // The series is the two-digit year: a year ending in 07 gives 7, padded on the left to "07".
    cSerie = QString::number(hoy.year() % 100).rightJustified(2, u'0');
    dFecha1 = QDate(hoy.year(), hoy.month(), 1);
    dFecha2 = hoy;
}

// On failure the query's error number and text go into the connection's error list, which creaFra
// later reads back through textoErrores.
bool TGenFaccliFert::sql(const QString& c, const QList<TValor>& aParams)
{
    if (oCon_->exec(c, aParams))
        return true;
    oCon_->AddError(oCon_->query().nError(), oCon_->query().cError());
    return false;
}

// Only the first two characters of the series key the counter. A result of 0 or less becomes 1, so
// the dialog never proposes a number below 1.
qint64 TGenFaccliFert::SigNumFraVenta(const QString& cSerie_)
{
    TNumerador n(oCon_, TGenFaccli::serieFacturas(cSerie_.left(2)));
    const qint64 s = n.siguiente();
    return s > 0 ? s : 1;
}

// Columns are read by position: 0 description, 1 quantity, 2 price, and with lAlmacen also 3 to 6
// (code, stock before the period, entries, exits). Every query passed here must keep that order.
// Rows are appended without clearing a.
bool TGenFaccliFert::leer(const QString& cSql, const QList<TValor>& aParams, QList<TLineaFert>& a, bool lAlmacen)
{
    trazaFert(cSql);
    TQuery q(oCon_);
    if (!q.Query(cSql, aParams)) {
        if (lMostrar)
            MSGSTOP(q.cError(), TITULO_ATENCION);
        return false;
    }
    for (const auto& r : q.aRes()) {
        TLineaFert l;
        l.descart = r.value(0).toTexto().trimmed();
        l.tcantidad = r.value(1).toDecimal();
        l.pvp = r.value(2).toDecimal();
        if (lAlmacen) {
            l.codart = r.value(3).toTexto().trimmed();
            l.stock1 = r.value(4).toDecimal();
            l.tentradas = r.value(5).toDecimal();
            l.tsalidas = r.value(6).toDecimal();
        }
        a << l;
    }
    // The result counts rows that were already in a before the call, not only those added now.
    return !a.isEmpty();
}

// The list is cleared first, so a failed read leaves it empty. HAVING drops articles whose
// quantities net to zero, and the price is pvp1.
bool TGenFaccliFert::getOmemLineasEnsacado()
{
    oMemLineasEnsacado.clear();
    return leer(QStringLiteral("SELECT b.descart, sum(a.cantidad) AS tcantidad, b.pvp1 AS pvp "
                               "FROM vlineasfracion a, articu b, albcli c WHERE ") +
                    NOTAS_PENDIENTES +
                    QStringLiteral(" GROUP BY a.codart, b.descart, b.pvp1 HAVING sum(a.cantidad) <> 0 "
                                   "ORDER BY a.codart"),
                {dFecha1, dFecha2, cCliente.trimmed()}, oMemLineasEnsacado);
}

bool TGenFaccliFert::getOmemLineasMezcla()
{
    oMemLineasMezcla.clear();
    for (const auto& f : FAMILIAS_MEZCLA) {
        QList<TLineaFert> a;
        // $4 is the family's text, written as the description of every row of that family, and $5
        // is its code. Rows are per pvp2 price. The result is ignored, so a failing family does
        // not stop the others.
        leer(QStringLiteral("SELECT $4::text AS descart, sum(a.cantidad) AS tcantidad, b.pvp2 AS pvp "
                            "FROM lineasdoc a, articu b, albcli c WHERE ") +
                 NOTAS_PENDIENTES +
                 QStringLiteral(" AND b.familia = $5 GROUP BY b.pvp2 HAVING sum(a.cantidad) <> 0 ORDER BY b.pvp2"),
             {dFecha1, dFecha2, cCliente.trimmed(), f.second, f.first}, a);
        oMemLineasMezcla << a;
    }
    // True when at least one family gave a row.
    return !oMemLineasMezcla.isEmpty();
}

bool TGenFaccliFert::getOmemLineasAlmacenaje()
{
    oMemLineasAlmacenaje.clear();
    // Stock before the first date; entries and exits from the first date up
    // to the day before the second. Raw materials of family 03 that are not
    // manufactured, whoever they were moved for.
    const QString cSql = QStringLiteral(
        "SELECT descart, stock1 + tentradas AS tcantidad, pvp, codart, stock1, tentradas, tsalidas FROM ("
        "SELECT v.codart, b.descart, b.pvp3 AS pvp, "
        "sum(CASE WHEN v.fecha < $1 THEN v.entradas - v.salidas ELSE 0 END) AS stock1, "
        "sum(CASE WHEN v.fecha >= $1 AND v.fecha < $2 THEN v.entradas ELSE 0 END) AS tentradas, "
        "sum(CASE WHEN v.fecha >= $1 AND v.fecha < $2 THEN v.salidas ELSE 0 END) AS tsalidas "
        "FROM vextractoarticu v JOIN articu b ON (v.codart = b.codart) "
        "WHERE b.familia LIKE '03%' AND NOT coalesce(b.lnomprima, false) AND coalesce(b.fabri, '') <> 'S' "
        "GROUP BY v.codart, b.descart, b.pvp3) x "
        "WHERE stock1 <> 0 OR tentradas <> 0 ORDER BY codart");
    // The customer plays no part here. The second date is exclusive (< $2), unlike the BETWEEN
    // used for the notes. The quantity adds entries to the earlier stock without taking exits off:
    // stock 100, entries 40 and exits 30 invoice 140 at pvp3.
    return leer(cSql, {dFecha1, dFecha2}, oMemLineasAlmacenaje, true);
}

bool TGenFaccliFert::creaFra(const QList<TLineaFert>& aFilas)
{
    if (aFilas.isEmpty())
        return false;
    const QString cSer = cSerie.trimmed().left(2);
    const qint64 nNum = nNumero;
    // The range is checked before any transaction or lock is taken.
    if (nNum < 1 || nNum > 999998) {
        if (lMostrar)
            MSGSTOP(MSG_FERT_NUMERO_FUERA, TITULO_ATENCION);
        return false;
    }
    const TEmpresaDoc e = EMPRESADOC();
    // This one rate goes on every line and into every base.
    const TDecimal nIva = e.aIva[1];

    oCon_->BeginTrans();
    // The error count at the start lets TerminarTrans tell the errors added by this invoice from
    // older ones.
    const qsizetype nErrores = oCon_->aErrores().size();
    bool lOk = true;
    bool lSinCliente = false;
    {
        TSinAlertas oSinAlertas(*oCon_);
        // The series' numbering lock: no other writer takes a number in it
        // until this invoice is committed or rolled back.
        TNumerador oNum(oCon_, TGenFaccli::serieFacturas(cSer));
        oNum.lSigueSiOcupado = false;
        if (oNum.bloquear() != TNumerador::TResultado::Asignado) {
            oCon_->AddError(0, TPublic::textoLockFile(QStringLiteral("TICKETS-FACTURAS")));
            lOk = false;
        } else if (oNum.existe(nNum)) {
            oCon_->AddError(0, MSG_FERT_NUMERO_USADO.arg(cSer).arg(nNum));
            lOk = false;
        }
        // qc lives outside the following blocks because the header later copies its single row.
        TQuery qc(oCon_);
        if (lOk) {
            lOk = qc.Query(QStringLiteral("SELECT ") + CAMPOS_CLIENTE_FERT.join(u',') +
                               QStringLiteral(" FROM cliente WHERE codigoc = $1"),
                           {cCliente.trimmed()});
            if (!lOk)
                oCon_->AddError(qc.nError(), qc.cError());
            else if (qc.nRows() == 0) {
                // A missing customer is flagged apart so that the message can name the code rather
                // than give the generic failure.
                lSinCliente = true;
                lOk = false;
            }
        }
        if (lOk) {
            TGestionBasesDoc oBases(nullptr, nullptr, e);
            TDecimal nCant;
            int nLinea = 0;
            for (const TLineaFert& f : aFilas) {
                // t is the unrounded line amount: 12.5 × 3.20 gives 40.00. The bases receive
                // CENTIMOSLINEA(t), while the line stores t itself.
                const TDecimal t = f.tcantidad * f.pvp;
                nCant += f.tcantidad;
                oBases.add(CENTIMOSLINEA(t), nIva);
                if (f.tcantidad.isZero())
                    continue;
                ++nLinea;
                // linea and lineafra both take nLinea. The text is cut to 50 characters, and the
                // note key and article code are left empty.
                lOk = sql(QStringLiteral("INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, lineafra, fechamov, "
                                         "codigoclipro, concepto, cantidad, precio, iva, tlinea, seriealb, numalb, "
                                         "codart) VALUES ('SV', $1, $2, $3, $3, $4, $5, $6, $7, $8, $9, $10, '', 0, '')"),
                          {cSer, TValor(nNum), nLinea, dFactura, cCliente.trimmed(), f.descart.left(50), f.tcantidad,
                           f.pvp, nIva, t});
                if (!lOk)
                    break;
            }
            if (lOk) {
                QStringList aCol{"tipodoc", "seriefac", "numfac",   "ffaccl",   "tipofcl",  "acuenta", "portes",
                                 "ivaporte", "tcantcl", "impbruto", "netofcli", "tfaccl",   "tptsiva", "modulo"};
                const TDecimal nNeto = oBases.getTotalBases();
                // p must stay in step with aCol. Gross and net amounts are both the sum of the
                // bases.
                QList<TValor> p{QStringLiteral("SV"), cSer, TValor(nNum), dFactura, QStringLiteral("S"), TDecimal(0),
                                TDecimal(0), TDecimal(0), nCant, nNeto, nNeto, oBases.getTotalDoc(),
                                oBases.getTotalImpIVA(), QString()};
                // CAMPOS_CLIENTE_FERT also fixed the SELECT's column order, so index i here is the
                // same column. Text values are trimmed.
                for (int i = 0; i < CAMPOS_CLIENTE_FERT.size(); ++i) {
                    aCol << CAMPOS_CLIENTE_FERT[i];
                    const TValor x = qc.valor(0, i);
                    p << (x.tipo() == TValor::Tipo::Texto ? TValor(x.toTexto().trimmed()) : x);
                }
                const auto aSlots = oBases.getAbases();
                // Six slots of base, VAT and surcharge bring the total to 14 + 19 + 18 = 51
                // columns and parameters.
                for (int i = 0; i < 6; ++i) {
                    aCol << QStringLiteral("base%1").arg(i + 1) << QStringLiteral("iva%1").arg(i + 1)
                         << QStringLiteral("re%1").arg(i + 1);
                    p << aSlots[size_t(i)].base << aSlots[size_t(i)].iva << aSlots[size_t(i)].re;
                }
                QStringList aMarcas;
                // The placeholders come from p's size, $1 to $51.
                for (int i = 1; i <= p.size(); ++i)
                    aMarcas << QStringLiteral("$%1").arg(i);
                // The unique key on kind, series and number refuses a number
                // taken by a writer that did not take the lock.
                lOk = sql(QStringLiteral("INSERT INTO faccli (") + aCol.join(u',') + QStringLiteral(") VALUES (") +
                              aMarcas.join(u',') + QStringLiteral(")"),
                          p);
            }
        }
    }
    const bool lCommit = oCon_->TerminarTrans(lOk, nErrores);
    // The proposed number only moves on after a commit, so a failed try keeps the dialog's number.
    if (lCommit)
        setSigNumFraVenta();
    // Without lMostrar the caller only gets the commit result, with no messages.
    if (!lMostrar)
        return lCommit;
    if (lSinCliente) {
        MSGALERT(MSG_FERT_NO_CLIENTE + cCliente.trimmed(), TITULO_ATENCION);
        return false;
    }
    if (!lCommit) {
        const QString c = oCon_->textoErrores();
        MSGSTOP((c.isEmpty() ? QString() : c + QStringLiteral("\r\n\r\n")) + MSG_FERT_NO_GENERADA, TITULO_ATENCION);
        return false;
    }
    if (!oCon_->aMsgs().isEmpty())
        oCon_->ShowMsgs();
    // The number is padded to six characters in the confirmation.
    MSGINFO(MSG_FERT_GENERADA + cSer + QStringLiteral(" / ") + PADL(QString::number(nNum), 6), TITULO_ATENCION);
    return true;
}

bool TGenFaccliFert::creaFraEnsacado()
{
    // Through &&, creaFra is never called when no rows were read.
    return getOmemLineasEnsacado() && creaFra(oMemLineasEnsacado);
}

bool TGenFaccliFert::creaFraMezcla()
{
    return getOmemLineasMezcla() && creaFra(oMemLineasMezcla);
}

bool TGenFaccliFert::creaFraAlmacenaje()
{
    return getOmemLineasAlmacenaje() && creaFra(oMemLineasAlmacenaje);
}
