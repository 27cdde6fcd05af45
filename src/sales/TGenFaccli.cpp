/*
 * Invoices pending delivery notes in one transaction. setFilter lists candidate notes. facturar
 * reads the chosen ones, locked and with their customers' terms (leerNotas), and groups them. For
 * each group, creaFraVenta merges the VAT bases, takes a free number through getNumFraGenerar and
 * writes the header. It then moves or copies the lines, has generaVtos write the due dates and
 * collections, and posts the invoice. When every group is done, the invoiced notes are marked and
 * the whole run commits or rolls back. aCursor_, aBloqueos_ and aColumnasLineas_ are reset at the
 * start of each run. sigNumFraConHueco and huecos look for gaps in a series outside a run.
 */
#include "sales/TGenFaccli.h"

#include "base/TCadenas.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TEmpresaDoc.h"
#include "documents/TGestionBasesDoc.h"
#include "documents/TGestionVtos.h"
#include "documents/TMantDoc.h"
#include "shell/TPublic.h"

#include <QHash>

// A selected pending note with its customer's payment terms.
struct TGenFaccli::TNota {
    // The row exactly as leerNotas reads it: the CAMPOS_NOTA values, then the customer-exists
    // flag, then the CAMPOS_CLIENTE values; indices() turns a name into its position here.
    QList<TValor> f;
};

// The notes of one invoice, in series and number order.
struct TGenFaccli::TGrupo {
    // Pointers into the aNotas list of facturar; they stay valid only while that list is left
    // unchanged.
    QList<const TNota*> aNotas;
};

namespace {

// The columns read of each note (a.) and of its customer (b.).
const QStringList CAMPOS_NOTA = {"tipodoc", "seriealb", "numalb", "ffaccl", "codigoc", "rsocialc", "direccic",
    "poblacic", "cpostalc", "provincc", "cifc", "vende", "tarifa", "dtoart", "dtogral", "dtopp", "fpago", "rec",
    "ivaporte", "respecia", "retencio", "acuenta", "tcantcl", "portes", "impbruto", "tdtogral", "tdtopp", "ttdtos",
    "netofcli", "tfaccl", "ptsreten", "tptsiva", "base1", "iva1", "base2", "iva2", "base3", "iva3", "base4", "iva4",
    "base5", "iva5", "base6", "iva6"};
// Read from the customer (b.) and addressed in indices() with a "c_" prefix; all are null when the
// note's customer does not exist.
const QStringList CAMPOS_CLIENTE = {"nvenci", "dias1", "dias2", "diapago1", "diapago2", "diapago3", "tipocobr"};
// What the invoice sums of its notes; its net, VAT, surcharge and total come
// from the merged bases instead.
const QStringList SUMAS = {"acuenta", "tcantcl", "portes", "tdtogral", "tdtopp", "ttdtos", "ptsreten"};
// Taken from the group's first note onto the invoice; text values are trimmed.
const QStringList COPIADOS = {"codigoc", "rsocialc", "direccic", "poblacic", "cpostalc", "provincc", "cifc", "tarifa",
    "dtoart", "dtogral", "dtopp", "fpago", "rec", "ivaporte", "respecia", "retencio"};

// Built once, on first use, in the column order of the SELECT in leerNotas. The 44 note fields
// take positions 0 to 43, "cliente_existe" takes 44, and "c_nvenci" to "c_tipocobr" take 45 to 51.
// A name not in the table maps to 0, the tipodoc column.
const QHash<QString, int>& indices()
{
    static const QHash<QString, int> h = [] {
        QHash<QString, int> m;
        int i = 0;
        for (const QString& c : CAMPOS_NOTA)
            m.insert(c, i++);
        m.insert(QStringLiteral("cliente_existe"), i++);
        for (const QString& c : CAMPOS_CLIENTE)
            m.insert(QStringLiteral("c_") + c, i++);
        return m;
    }();
    return h;
}

// Array literal for binding as numeric[]: 3, 5 and 8 give "{3,5,8}".
QString ARRAYNUMEROS(const QList<qint64>& a)
{
    QStringList r;
    for (qint64 n : a)
        r << QString::number(n);
    return QStringLiteral("{") + r.join(u',') + QStringLiteral("}");
}

// The pairs of notes of a list, as two bound arrays.
void PARESNOTAS(const QList<TClaveAlb>& a, QList<TValor>& aParams)
{
    QStringList aSeries;
    QList<qint64> aNumeros;
    for (const TClaveAlb& k : a) {
        // Series are trimmed to match how they are stored.
        aSeries << k.serie.trimmed();
        aNumeros << k.numero;
    }
    // The two arrays have equal length and CONDICIONPARES pairs them by position. With alias "a."
    // and n = 1, that gives (a.seriealb, a.numalb) IN (SELECT s, x FROM unnest($1::text[],
    // $2::numeric[]) AS p(s, x)).
    aParams << ARRAYTEXTO(aSeries) << ARRAYNUMEROS(aNumeros);
}

// "(a.seriealb, a.numalb) is one of the pairs" with the arrays as $n, $n+1.
QString CONDICIONPARES(const QString& cAlias, int n)
{
    // Series are stored trimmed: the plain column keeps its indexes usable.
    return QStringLiteral("(%1seriealb, %1numalb) IN (SELECT s, x FROM "
                          "unnest($%2::text[], $%3::numeric[]) "
                          "AS p(s, x))")
        .arg(cAlias)
        .arg(n)
        .arg(n + 1);
}

// A mask where "?" is any one character, as an ILIKE pattern.
QString PATRONMASCARA(const QString& cMascara)
{
    // After escaping, each "?" becomes ILIKE's single-character wildcard "_".
    return ESCAPALIKE(cMascara).replace(u'?', u'_');
}

// A technician also gets the selection and free-number statements in Log.txt.
void trazaTecnico(const QString& cSql)
{
    if (oP && oP->lTecnico)
        LOGTXT(cSql);
}

// The free number from nDesde on: nDesde itself, or the first number after
// a run of used ones that starts there (the index walks that run once).
const QString SQL_LIBRE = QStringLiteral("SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM faccli WHERE "
                                         "tipodoc = 'SV' AND seriefac = $1 AND numfac = $2) "
                                         "THEN $2::numeric ELSE (SELECT f.numfac + 1 FROM faccli f "
                                         "WHERE f.tipodoc = 'SV' AND f.seriefac = $1 AND "
                                         "f.numfac >= $2 AND NOT EXISTS (SELECT 1 FROM faccli g "
                                         "WHERE g.tipodoc = 'SV' AND g.seriefac = $1 AND "
                                         "g.numfac = f.numfac + 1) ORDER BY f.numfac LIMIT 1) END");

} // namespace

// The numbering key of sales invoices: faccli.numfac under tipodoc "SV" and the trimmed series. It
// serves both to read the next number and to lock the series.
TSerieNumeros TGenFaccli::serieFacturas(const QString& cSerie)
{
    TSerieNumeros s;
    s.cTabla = QStringLiteral("faccli");
    s.cCampo = QStringLiteral("numfac");
    s.aClave = {{QStringLiteral("tipodoc"), TValor(QStringLiteral("SV"))},
        {QStringLiteral("seriefac"), TValor(cSerie.trimmed())}};
    return s;
}

TGenFaccli::TGenFaccli(TPGconnection* oCon)
    : oCon_(oCon)
{
    // The filter starts on the first day of the current month and ends today; the invoice is dated
    // today. The document is the year's last two digits, zero-filled and passed through PADR to
    // 10.
    const QDate hoy = TReloj::hoy();
    o.dDesde = QDate(hoy.year(), hoy.month(), 1);
    o.dHasta = hoy;
    o.dFactura = hoy;
    o.cDocumento = PADR(QString::number(hoy.year() % 100).rightJustified(2, u'0'), 10);
}

TGenFaccli::~TGenFaccli() = default;

bool TGenFaccli::sql(const QString& c, const QList<TValor>& aParams)
{
    if (oCon_->exec(c, aParams))
        return true;
    // The failing statement's code and text are added to the connection's errors, so that the
    // run's TerminarTrans sees them.
    oCon_->AddError(oCon_->query().nError(), oCon_->query().cError());
    return false;
}

// ------------------------------------------------------------------ filter

QList<TAlbaranPendiente> TGenFaccli::setFilter()
{
    QList<TAlbaranPendiente> a;
    // Binds $1..$8. Both masks compare against columns padded to a fixed width: two for the
    // series, ten for the reference. A leading "%" lets the series mask match the end of the
    // padded series.
    QList<TValor> p = {o.dDesde, o.dHasta, TValor(o.nDesdeNum), TValor(o.nHastaNum), o.cDesdeCli.trimmed(),
        o.cHastaCli.trimmed(), QStringLiteral("%") + PATRONMASCARA(o.cMascSerie), PATRONMASCARA(PADR(o.cMascRef, 10))};
    QString cSql = QStringLiteral("SELECT a.codigoc, a.rsocialc, a.seriealb, a.numalb, a.ffaccl, "
                                  "a.netofcli, a.tptsiva, a.tptsre, a.tfaccl "
                                  "FROM albcli a LEFT JOIN cliente b ON (a.codigoc = b.codigoc) "
                                  "WHERE coalesce(a.marcafac, '') <> 'F' AND a.ffaccl BETWEEN $1 AND $2 "
                                  "AND a.numalb BETWEEN $3 AND $4 "
                                  "AND a.codigoc BETWEEN $5 AND $6 AND RPAD(a.seriealb, 2) ILIKE $7 AND "
                                  "RPAD(coalesce(a.refer, ''), 10) "
                                  "ILIKE $8");
    // Without lIncluirDiasFijos, customers with fixed pay days are left out; notes without a
    // customer code, and customers whose three days add up to 0, stay in. A missing customer
    // counts as 0 through the LEFT JOIN. With them and a nDiaPago above 0, only customers with
    // that day are kept, bound as $9.
    if (!o.lIncluirDiasFijos)
        cSql += QStringLiteral(" AND (char_length(trim(coalesce(a.codigoc, ''))) = 0 OR "
                               "coalesce(b.diapago1, 0) + "
                               "coalesce(b.diapago2, 0) + coalesce(b.diapago3, 0) = 0)");
    else if (o.nDiaPago > 0) {
        p << o.nDiaPago;
        cSql += QStringLiteral(" AND $9 IN (b.diapago1, b.diapago2, b.diapago3)");
    }
    cSql += QStringLiteral(" ORDER BY a.ffaccl, a.seriealb, a.numalb");
    trazaTecnico(cSql);
    TQuery q(oCon_);
    if (!q.Query(cSql, p))
        return a;
    for (int i = 0; i < q.nRows(); ++i) {
        TAlbaranPendiente n;
        n.codigoc = q.valor(i, 0).toTexto().trimmed();
        n.rsocialc = q.valor(i, 1).toTexto().trimmed();
        n.seriealb = q.valor(i, 2).toTexto().trimmed();
        n.numalb = q.valor(i, 3).toDecimal().toLongLong();
        n.ffaccl = q.valor(i, 4).toFecha();
        n.netofcli = q.valor(i, 5).toDecimal();
        n.tptsiva = q.valor(i, 6).toDecimal();
        n.tptsre = q.valor(i, 7).toDecimal();
        n.tfaccl = q.valor(i, 8).toDecimal();
        a << n;
    }
    // An empty list shows the message only with lMostrar; a failed query returns the empty list
    // silently.
    if (a.isEmpty() && lMostrar)
        MSGALERT(MSG_SIN_ALBARANES_PENDIENTES, TITULO_ATENCION);
    return a;
}

// --------------------------------------------------------------- numbering

qint64 TGenFaccli::SigNumFraVenta(const QString& cSerie)
{
    TNumerador n(oCon_, serieFacturas(cSerie));
    return n.siguiente();
}

qint64 TGenFaccli::sigNumFraConHueco(const QString& cSerie, qint64 nDesde, bool lPregunta)
{
    const qint64 nSig = SigNumFraVenta(cSerie);
    // The starting number is at least 1. From the next number onward there is no gap, so the start
    // itself is the answer.
    nDesde = qMax<qint64>(1, nDesde);
    if (nSig > 0 && nDesde >= nSig)
        return nDesde;
    trazaTecnico(SQL_LIBRE);
    // Say numbers 1-5 and 8-9 are used, nSig is 10 and nDesde is 3. SQL_LIBRE sees 3 taken, finds
    // 5 as the first used number at or after 3 whose successor is free, and gives 6. Since 6 is
    // below 10, the user may choose 6; refusing gives 10.
    const qint64 nLibre = oCon_->valor(SQL_LIBRE, {cSerie.trimmed(), TValor(nDesde)}).toDecimal().toLongLong();
    // A series used up to the last number: only a free number inside it is
    // left, else none (0).
    if (nSig <= 0)
        return nLibre >= 1 && nLibre <= 999998 ? nLibre : 0;
    // A free number at or past the next one is no gap, so the next number is used without asking.
    if (nLibre <= 0 || nLibre >= nSig)
        return nSig;
    if (lPregunta && !MSGYESNO(MSG_RELLENAR_HUECO, TIT_ELIJA_HUECO))
        return nSig;
    return nLibre;
}

QList<qint64> TGenFaccli::huecos(const QString& cSerie)
{
    QList<qint64> a;
    TQuery q(oCon_);
    // Every number from 1 up to the series' highest that has no invoice: with 1, 2, 4 and 7 used
    // this gives 3, 5 and 6. An empty series gives generate_series(1, 0), so no rows.
    if (!q.Query(QStringLiteral("SELECT n FROM generate_series(1, (SELECT "
                                "coalesce(max(numfac), 0) FROM faccli WHERE "
                                "tipodoc = 'SV' AND seriefac = $1)::bigint) AS n "
                                "WHERE NOT EXISTS (SELECT 1 FROM "
                                "faccli WHERE tipodoc = 'SV' AND seriefac = $1 "
                                "AND numfac = n) ORDER BY n"),
            {cSerie.trimmed()}))
        return a;
    for (int i = 0; i < q.nRows(); ++i)
        a << q.valor(i, 0).toDecimal().toLongLong();
    return a;
}

bool TGenFaccli::bloquearSerie(const QString& cSerie)
{
    // A series already locked in this run is not locked again. The TNumerador stays alive in
    // aBloqueos_ until facturar clears the map after the transaction ends.
    if (aBloqueos_.contains(cSerie))
        return true;
    auto n = std::make_shared<TNumerador>(oCon_, serieFacturas(cSerie));
    // Tills hold the series for the moment of a save: a run waits for them.
    n->nMsEspera = 10000;
    if (n->bloquear() != TNumerador::TResultado::Asignado) {
        oCon_->AddError(0, TPublic::textoLockFile(QStringLiteral("TICKETS-FACTURAS")));
        return false;
    }
    aBloqueos_.insert(cSerie, n);
    return true;
}

qint64 TGenFaccli::getNumFraGenerar(const QString& cSerie)
{
    if (!bloquearSerie(cSerie))
        return 0;
    // The search for a series starts from o.nNumFra (at least 1) only the first time. After that
    // it starts just past the last number given in the run: with 1-5 used it gives 6, and the next
    // search starts at 7.
    const qint64 nDesde = aCursor_.value(cSerie, qMax<qint64>(1, o.nNumFra));
    trazaTecnico(SQL_LIBRE);
    const qint64 nNum = oCon_->valor(SQL_LIBRE, {cSerie, TValor(nDesde)}).toDecimal().toLongLong();
    // SQL_LIBRE always finds a number when it runs, so 0 or less only comes from a failed read,
    // whose error is recorded.
    if (nNum <= 0) {
        oCon_->AddError(oCon_->query().nError(), oCon_->query().cError());
        return 0;
    }
    // 999998 is the highest number handed out here; past it the run fails with MSG_SERIE_AGOTADA.
    if (nNum > 999998) {
        oCon_->AddError(0, MSG_SERIE_AGOTADA.arg(cSerie).arg(999998));
        return 0;
    }
    aCursor_.insert(cSerie, nNum + 1);
    return nNum;
}

// -------------------------------------------------------------------- works

bool TGenFaccli::isReferenciaObra()
{
    // Only a single customer (from and to equal and not empty) can have a work reference. Whatever
    // follows the first c.size() characters of the reference mask, trimmed, is taken as the work
    // code. With customer "C1" and mask "C1 OB7" the code is "OB7", and exactly one hobra row for
    // that pair makes this true.
    const QString c = o.cDesdeCli.trimmed();
    if (c.isEmpty() || c != o.cHastaCli.trimmed())
        return false;
    const QString m = o.cMascRef.trimmed();
    if (m.size() <= c.size())
        return false;
    const QString w = m.mid(c.size()).trimmed();
    if (w.isEmpty())
        return false;
    return oCon_
               ->valor(QStringLiteral("SELECT count(codobra) FROM hobra WHERE "
                                      "codigoc = $1 AND codobra = $2"),
                   {c, w})
               .toDecimal()
        == TDecimal(1);
}

// --------------------------------------------------------------------- run

TResultadoGenFra TGenFaccli::facturar(const QList<TClaveAlb>& aSeleccion)
{
    TResultadoGenFra res;
    aAvisos.clear();
    const QString cDestino = o.cSerieDestino.trimmed();
    // When a destination series is given and the requested first number lies past its next number,
    // the user confirms. Answering No cancels before any transaction is opened.
    const qint64 nSigDestino = cDestino.isEmpty() ? 0 : SigNumFraVenta(cDestino);
    if (nSigDestino > 0 && o.nNumFra > nSigDestino && !MSGYESNO(MSG_NUMERO_MAYOR, TITULO_ATENCION)) {
        res.lCancelado = true;
        return res;
    }
    // An empty selection counts as a committed run with no invoices.
    if (aSeleccion.isEmpty()) {
        if (lMostrar)
            MSGALERT(MSG_SIN_SELECCION, TITULO_ATENCION);
        res.lCommit = true;
        if (lMostrar)
            MSGALERT(MSG_NINGUNA_FACTURA, TITULO_ATENCION);
        return res;
    }
    // Cursors, locks and the line-column list of an earlier run are dropped so that nothing
    // carries over.
    aCursor_.clear();
    aBloqueos_.clear();
    aColumnasLineas_.clear();

    QList<TFraGenerada> aFras;
    oCon_->BeginTrans();
    const qsizetype nErrores = oCon_->aErrores().size();
    bool lOk = true;
    {
        TSinAlertas oSinAlertas(*oCon_);
        QList<TNota> aNotas;
        lOk = leerNotas(aSeleccion, aNotas);

        // Groups: customer and conditions, the note's series when each note
        // keeps its own, the salesman when asked; one note each without grouping.
        const QHash<QString, int>& h = indices();
        auto t = [&](const TNota& n, const char* c) {
            return n.f.value(h.value(QString::fromLatin1(c))).toTexto().trimmed();
        };
        auto d = [&](const TNota& n, const char* c) { return n.f.value(h.value(QString::fromLatin1(c))).toDecimal(); };
        QList<QString> aOrden;
        QHash<QString, TGrupo> aGrupos;
        for (const TNota& n : aNotas) {
            QStringList k;
            if (o.lAgrupar) {
                k << t(n, "codigoc") << d(n, "dtogral").toSQL() << d(n, "dtopp").toSQL() << t(n, "fpago");
                if (cDestino.isEmpty())
                    k << t(n, "seriealb");
                if (o.lAgruparVende)
                    k << t(n, "vende");
            } else {
                k << t(n, "seriealb") << d(n, "numalb").toSQL();
            }
            // The fields are joined with the 0x1f control character so that adjacent values cannot
            // run together. aOrden keeps keys in first-seen order, which follows leerNotas' series
            // and number order; the QHash alone has no order.
            const QString cClave = k.join(QChar(0x1f));
            if (!aGrupos.contains(cClave))
                aOrden << cClave;
            // &n points into aNotas, which is not changed after this, so the group pointers stay
            // valid for the rest of the run.
            aGrupos[cClave].aNotas << &n;
        }

        QList<TClaveAlb> aFacturadas;
        for (const QString& k : aOrden) {
            if (!lOk)
                break;
            const TGrupo& g = aGrupos[k];
            TFraGenerada f;
            bool lSaltada = false;
            // A failure stops the run and everything is rolled back. A skipped group (too many VAT
            // rates) is only counted, and its notes stay pending.
            lOk = creaFraVenta(g, &f, &lSaltada);
            if (!lOk)
                break;
            if (lSaltada) {
                ++res.nGruposSaltados;
                continue;
            }
            aFras << f;
            for (const TNota* n : g.aNotas)
                aFacturadas << TClaveAlb{t(*n, "seriealb"), d(*n, "numalb").toLongLong()};
        }
        // Only the notes of invoices actually made get "F". When isPlantilla() is true the notes
        // are not marked, since their lines were copied, not moved.
        if (lOk && !isPlantilla() && !aFacturadas.isEmpty()) {
            QList<TValor> p;
            PARESNOTAS(aFacturadas, p);
            lOk = sql(QStringLiteral("UPDATE albcli a SET marcafac = 'F' WHERE "
                                     "a.tipodoc = 'SV' AND ")
                    + CONDICIONPARES(QStringLiteral("a."), 1),
                p);
        }
    }
    // The series locks are dropped after the transaction ends. Invoices are reported only on
    // commit; after a rollback the skipped count is reset too, since nothing of the run remains.
    res.lCommit = oCon_->TerminarTrans(lOk, nErrores);
    aBloqueos_.clear();
    if (res.lCommit)
        res.aFras = aFras;
    else
        res.nGruposSaltados = 0;
    if (lMostrar) {
        // On rollback, a single stop box carries the collected errors followed by the "no invoice"
        // message. On commit, the warnings, the connection's messages and, when no invoice was
        // made, that message are shown in turn.
        if (!res.lCommit) {
            // One box: why nothing was made.
            QString c = oCon_->textoErrores();
            MSGSTOP((c.isEmpty() ? QString() : c + QStringLiteral("\r\n\r\n")) + MSG_NINGUNA_FACTURA, TITULO_ATENCION);
        } else {
            if (!aAvisos.isEmpty())
                MSGALERT(aAvisos.join(QStringLiteral("\r\n")), TITULO_ATENCION);
            if (!oCon_->aMsgs().isEmpty())
                oCon_->ShowMsgs();
            if (res.aFras.isEmpty())
                MSGALERT(MSG_NINGUNA_FACTURA, TITULO_ATENCION);
        }
    }
    return res;
}

bool TGenFaccli::leerNotas(const QList<TClaveAlb>& aSeleccion, QList<TNota>& aNotas)
{
    QStringList aCol;
    for (const QString& c : CAMPOS_NOTA)
        aCol << QStringLiteral("a.") + c;
    // The flag tells a missing customer apart, because the LEFT JOIN leaves every b. column null.
    aCol << QStringLiteral("(b.codigoc IS NOT NULL)");
    for (const QString& c : CAMPOS_CLIENTE)
        aCol << QStringLiteral("b.") + c;
    QList<TValor> p;
    PARESNOTAS(aSeleccion, p);
    // The notes are held until the end of the run: no one invoices or
    // changes them meanwhile.
    TQuery q(oCon_);
    // Notes already marked "F" are left out, so a selected note invoiced meanwhile simply drops
    // out of the run. FOR UPDATE OF a locks the albcli rows only, not the customers.
    if (!q.Query(QStringLiteral("SELECT ") + aCol.join(QStringLiteral(", "))
                + QStringLiteral(" FROM albcli a LEFT JOIN cliente b ON (a.codigoc "
                                 "= b.codigoc) WHERE a.tipodoc = "
                                 "'SV' AND coalesce(a.marcafac, '') <> 'F' AND ")
                + CONDICIONPARES(QStringLiteral("a."), 1)
                + QStringLiteral(" ORDER BY a.seriealb, a.numalb FOR UPDATE OF a"),
            p)) {
        oCon_->AddError(q.nError(), q.cError());
        return false;
    }
    for (const auto& r : q.aRes())
        aNotas << TNota{r};
    return true;
}

bool TGenFaccli::creaFraVenta(const TGrupo& g, TFraGenerada* oFra, bool* lSaltada)
{
    *lSaltada = false;
    const QHash<QString, int>& h = indices();
    auto v = [&](const TNota* n, const QString& c) { return n->f.value(h.value(c)); };
    const TNota* n1 = g.aNotas.first();
    const TEmpresaDoc e = EMPRESADOC();

    // The notes' bases merged by rate.
    TGestionBasesDoc oBases(nullptr, nullptr, e);
    // The surcharge applies when the first note's rec field contains an "S" in either case.
    oBases.setConRE(v(n1, QStringLiteral("rec")).toTexto().contains(u'S', Qt::CaseInsensitive));
    QMap<QString, TDecimal> aSuma;
    QList<TClaveAlb> aClaves;
    QStringList aConceptos;
    QList<QDate> aFechas;
    // Each note's non-zero bases, rounded to cents, are added by rate, so two notes at 21 give one
    // merged slot. The SUMAS fields are rounded to cents before summing, except tcantcl, which is
    // a quantity.
    for (const TNota* n : g.aNotas) {
        for (int i = 1; i <= 6; ++i) {
            const TDecimal b = CENTIMOS(v(n, QStringLiteral("base%1").arg(i)).toDecimal());
            if (!b.isZero())
                oBases.add(b, v(n, QStringLiteral("iva%1").arg(i)).toDecimal());
        }
        for (const QString& c : SUMAS)
            aSuma[c] += c == u"tcantcl" ? v(n, c).toDecimal() : CENTIMOS(v(n, c).toDecimal());
        const QString cSerie = v(n, QStringLiteral("seriealb")).toTexto().trimmed();
        const qint64 nNum = v(n, QStringLiteral("numalb")).toDecimal().toLongLong();
        const QDate dNota = v(n, QStringLiteral("ffaccl")).toFecha();
        aClaves << TClaveAlb{cSerie, nNum};
        aFechas << dNota;
        aConceptos << QStringLiteral("Albarán Nº:") + cSerie + QStringLiteral("/") + PADR(QString::number(nNum), 6)
                + QStringLiteral("Fecha: ") + DTOC(dNota);
    }
    const QString cCliente = v(n1, QStringLiteral("codigoc")).toTexto().trimmed();
    // A group with more rates than e.nMaxIVA is skipped with a warning that names the first note.
    // It answers true so the run goes on, and it takes no number.
    if (oBases.getCountTiposIVA() > e.nMaxIVA) {
        aAvisos << MSG_MAS_IVAS_FRA + QString::number(e.nMaxIVA) + MSG_TIPOS_IVA + QStringLiteral(" (") + cCliente
                + QStringLiteral(": ") + v(n1, QStringLiteral("seriealb")).toTexto().trimmed() + QStringLiteral("/")
                + QString::number(v(n1, QStringLiteral("numalb")).toDecimal().toLongLong()) + QStringLiteral(")");
        *lSaltada = true;
        return true;
    }

    // The invoice goes to the destination series when one is given, else to the series of the
    // group's first note.
    QString cSerie = o.cSerieDestino.trimmed();
    if (cSerie.isEmpty())
        cSerie = v(n1, QStringLiteral("seriealb")).toTexto().trimmed();
    const qint64 nNum = getNumFraGenerar(cSerie);
    if (nNum <= 0)
        return false;

    // The header.
    QStringList aCol = {"tipodoc", "seriefac", "numfac", "ffaccl", "tipofcl", "refer", "vende", "document", "nvenci",
        "dias1", "dias2", "modulo", "tptsre"};
    const bool lCliente = v(n1, QStringLiteral("cliente_existe")).toLogico();
    QList<TValor> p = {v(n1, QStringLiteral("tipodoc")).toTexto().trimmed(), cSerie, TValor(nNum), o.dFactura,
        QStringLiteral("S"), isReferenciaObra() ? o.cMascRef.trimmed() : QString(),
        o.lAgruparVende ? v(n1, QStringLiteral("vende")).toTexto().trimmed() : QString(), o.cDocumento.trimmed(),
        lCliente ? v(n1, QStringLiteral("c_nvenci")).toDecimal() : TDecimal(1),
        lCliente ? v(n1, QStringLiteral("c_dias1")).toDecimal() : TDecimal(0),
        lCliente ? v(n1, QStringLiteral("c_dias2")).toDecimal() : TDecimal(0), QString(), oBases.getTotalImpRE()};
    for (const QString& c : COPIADOS) {
        aCol << c;
        const TValor x = v(n1, c);
        // Text values are trimmed; other types go as read.
        p << (x.tipo() == TValor::Tipo::Texto ? TValor(x.toTexto().trimmed()) : x);
    }
    for (const QString& c : SUMAS) {
        aCol << c;
        p << aSuma.value(c);
    }
    // The invoice's VAT is that of its merged bases, not the sum of its
    // notes' (each note's rounded on its own).
    const TDecimal nNeto = oBases.getTotalBases();
    const TDecimal nTotal = oBases.getTotalDoc();
    aCol << QStringLiteral("netofcli") << QStringLiteral("impbruto") << QStringLiteral("tptsiva")
         << QStringLiteral("tfaccl");
    p << nNeto << nNeto + aSuma.value(QStringLiteral("ttdtos")) << oBases.getTotalImpIVA() << nTotal;
    const auto aSlots = oBases.getAbases();
    for (int i = 0; i < 6; ++i) {
        aCol << QStringLiteral("base%1").arg(i + 1) << QStringLiteral("iva%1").arg(i + 1)
             << QStringLiteral("re%1").arg(i + 1);
        p << aSlots[size_t(i)].base << aSlots[size_t(i)].iva << aSlots[size_t(i)].re;
    }
    QStringList aMarcas;
    for (int i = 1; i <= p.size(); ++i)
        aMarcas << QStringLiteral("$%1").arg(i);
    if (!sql(QStringLiteral("INSERT INTO faccli (") + aCol.join(u',') + QStringLiteral(") VALUES (")
                + aMarcas.join(u',') + QStringLiteral(")"),
            p))
        return false;

    // The lines: the notes' own (linked) or copies of them.
    QList<TValor> pNotas;
    PARESNOTAS(aClaves, pNotas);
    if (!isPlantilla()) {
        // Moving the lines: the notes' lines take the invoice keys, each note gets one comment
        // line (-999) with its number and date, and the stock parts take the keys. After
        // renumfrasventa, the comment lines starting with "Albarán Nº:" lose the note keys they
        // were inserted with.
        if (!sql(QStringLiteral("UPDATE lineasdoc SET seriefac = $3, numfac = $4 "
                                "WHERE tipodoc = 'SV' AND ")
                    + CONDICIONPARES(QString(), 1),
                pNotas + QList<TValor>{cSerie, TValor(nNum)}))
            return false;
        QStringList aTextoFechas;
        for (const QDate& f : aFechas)
            aTextoFechas << f.toString(Qt::ISODate);
        // The four arrays have one entry per note, in the same order, and unnest zips them into
        // one comment row each; the dates travel as ISO text cast to date.
        if (!sql(QStringLiteral("INSERT INTO lineasdoc (tipodoc, fechamov, seriealb, numalb, "
                                "seriefac, numfac, linea, "
                                "concepto) SELECT 'SV', f::date, s, x, $5, $6, -999, c FROM "
                                "unnest($1::text[], "
                                "$2::numeric[], $3::text[], $4::text[]) AS p(s, x, f, c)"),
                pNotas + QList<TValor>{ARRAYTEXTO(aTextoFechas), ARRAYTEXTO(aConceptos), cSerie, TValor(nNum)}))
            return false;
        if (!sql(QStringLiteral("UPDATE linmovstock SET seriefac = $3, numfac = $4 "
                                "WHERE tipodoc = 'SV' AND ")
                    + CONDICIONPARES(QString(), 1),
                pNotas + QList<TValor>{cSerie, TValor(nNum)}))
            return false;
        if (!sql(QStringLiteral("SELECT renumfrasventa($1, $2)"), {cSerie, TValor(nNum)}))
            return false;
        if (!sql(QStringLiteral("UPDATE lineasdoc SET seriealb = '', numalb = 0 "
                                "WHERE tipodoc = 'SV' AND seriefac = "
                                "$1 AND numfac = $2 AND linea = -999 AND concepto "
                                "ILIKE 'Albarán Nº:%'"),
                {cSerie, TValor(nNum)}))
            return false;
    } else {
        // The column list is read once per run and excludes keys, line numbers and date. The
        // copies get empty note keys and linea 0, a lineafra numbered in note and line order, and
        // the note's date as fechamov.
        if (aColumnasLineas_.isEmpty()) {
            TQuery q(oCon_);
            if (!q.Query(QStringLiteral("SELECT column_name FROM "
                                        "information_schema.columns WHERE table_schema = "
                                        "current_schema() AND table_name = 'lineasdoc' "
                                        "AND column_name NOT IN ('id', "
                                        "'seriealb', 'numalb', 'seriefac', 'numfac', "
                                        "'linea', 'lineafra', 'fechamov') "
                                        "ORDER BY ordinal_position"))) {
                oCon_->AddError(q.nError(), q.cError());
                return false;
            }
            for (const auto& r : q.aRes())
                aColumnasLineas_ << r.value(0).toTexto().trimmed();
        }
        const QString cCols = aColumnasLineas_.join(u',');
        QStringList aSel;
        for (const QString& c : aColumnasLineas_)
            aSel << QStringLiteral("l.") + c;
        if (!sql(QStringLiteral("INSERT INTO lineasdoc (") + cCols
                    + QStringLiteral(", seriealb, numalb, seriefac, numfac, linea, "
                                     "lineafra, fechamov) SELECT ")
                    + aSel.join(u',')
                    + QStringLiteral(", '', 0, $3, $4, 0, row_number() OVER (ORDER "
                                     "BY l.seriealb, l.numalb, l.linea, "
                                     "l.id), a.ffaccl FROM lineasdoc l JOIN albcli "
                                     "a ON (a.tipodoc = l.tipodoc AND "
                                     "a.seriealb = l.seriealb AND a.numalb = "
                                     "l.numalb) WHERE l.tipodoc = 'SV' AND ")
                    + CONDICIONPARES(QStringLiteral("l."), 1),
                pNotas + QList<TValor>{cSerie, TValor(nNum)}))
            return false;
    }

    // Due dates are built on the invoice total, with the summed advance (acuenta).
    if (!generaVtos(g, cSerie, nNum, nTotal, aSuma.value(QStringLiteral("acuenta"))))
        return false;
    // The posting joins the run's transaction; its errors roll the run back.
    if (oP) {
        const qsizetype nAntes = oCon_->aErrores().size();
        // A posting refused without a database error (a closed year) leaves
        // its reason among the connection's messages, shown after the COMMIT.
        oP->contaFraVenta(cSerie, int(nNum));
        if (oCon_->aErrores().size() > nAntes)
            return false;
    }
    // The result is filled only once every step has succeeded.
    oFra->serie = cSerie;
    oFra->numero = nNum;
    oFra->codigoc = cCliente;
    oFra->rsocialc = v(n1, QStringLiteral("rsocialc")).toTexto().trimmed();
    oFra->fecha = o.dFactura;
    oFra->total = nTotal;
    return true;
}

bool TGenFaccli::generaVtos(
    const TGrupo& g, const QString& cSerie, qint64 nNum, const TDecimal& nTotal, const TDecimal& nACuenta)
{
    const TEmpresaDoc e = EMPRESADOC();
    // A total that rounds to zero gets no due dates, only a warning, and the invoice still counts
    // as made.
    if (nTotal.round(e.nRound).isZero()) {
        aAvisos << MSG_VTOS_CERO + QStringLiteral(" (") + cSerie + QStringLiteral("/") + QString::number(nNum)
                + QStringLiteral(")");
        return true;
    }
    const QHash<QString, int>& h = indices();
    const TNota* n1 = g.aNotas.first();
    auto v = [&](const QString& c) { return n1->f.value(h.value(c)); };
    const bool lCliente = v(QStringLiteral("cliente_existe")).toLogico();
    const QString cFpago = v(QStringLiteral("fpago")).toTexto().trimmed();
    // Payment methods "1" and "2" are taken as cash: one due date, with no first-day offset and no
    // first pay day.
    const bool lContado = cFpago == u"1" || cFpago == u"2";
    // The customer's values are used when it exists, else the given defaults; collection type "E"
    // stands in for a missing customer's.
    auto ent = [&](const char* c, int nDefecto) {
        return lCliente ? v(QString::fromLatin1(c)).toDecimal().toInt() : nDefecto;
    };
    TGestionVtos oVtos(QStringLiteral("SV"), cSerie, nNum, v(QStringLiteral("codigoc")).toTexto().trimmed(), o.dFactura,
        nTotal, lContado ? 0 : ent("c_dias1", 0), ent("c_dias2", 0), cFpago, lContado ? 1 : ent("c_nvenci", 1),
        lContado ? 0 : ent("c_diapago1", 0), ent("c_diapago2", 0), ent("c_diapago3", 0),
        lCliente ? v(QStringLiteral("c_tipocobr")).toTexto().trimmed() : QStringLiteral("E"), e.nRound);
    // The advance is set only when it is non-zero.
    if (!nACuenta.isZero())
        oVtos.aCuenta = nACuenta;
    oVtos.createVtos();
    // Each due date gets the company's till and an empty numdoc, and its description is cut to 12
    // characters.
    for (const auto& x : oVtos.aOvtos()) {
        x->ccaja = e.cCaja;
        if (!sql(QStringLiteral("INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, "
                                "fvto, ptsvto, fpago, "
                                "ptscobra, ccclipro, ccaja, ptspend, tipocobr, descobro, "
                                "numdoc, sitvto) VALUES ($1, $2, "
                                "$3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, '', $14)"),
                {x->tipodoc, x->seriefac, TValor(x->numfac), x->nVto, x->fecha, x->importe, x->fpago, x->cobrado,
                    x->codigoclipro, x->ccaja, x->pendiente, x->tipocob, x->descCobro.left(12), x->sitVto}))
            return false;
        // A history row is written only for a due date with something collected; it carries the
        // run's document.
        if (!x->cobrado.isZero()
            && !sql(QStringLiteral("INSERT INTO histcobpag (tipodoc, seriefac, "
                                   "numfac, nvto, fechacob, ptsvto, ptscobra, "
                                   "ccaja, document, ccclipro) VALUES ($1, $2, $3, "
                                   "$4, $5, $6, $7, $8, $9, $10)"),
                {x->tipodoc, x->seriefac, TValor(x->numfac), x->nVto, x->fecha, x->importe, x->cobrado, x->ccaja,
                    o.cDocumento.trimmed(), x->codigoclipro}))
            return false;
    }
    return true;
}
