/*
 * Keeps collection remittances of customer dues (tipodoc 'SV'): it picks pending dues that no
 * remittance holds, saves a remittance's header and dues, undoes or deletes it, liquidates a
 * discounted one, prints its receipts and writes its bank file. grabar opens one transaction and
 * runs escribirCabecera, deshacerTodos for the dues that leave, aplicarVtos for those that enter,
 * the postings, the record of newly created chart accounts and the total, then terminar commits or
 * rolls back and shows one message. aplicarVtos copies each due's earlier state into remesavto,
 * and deshacerTodos later puts that state back from it. The dues are found through three parallel
 * key arrays that the statements unnest, and grabar and borrar sort those dues with
 * ordenarVtosRemesa before any row is locked. creaOmemTempRemesa builds the receipts, one per due
 * or one per customer, that imprimirRemesa and generaRemesa use.
 */
#include "treasury/TMantRemesasCobro.h"

#include "base/TCadenas.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "base/TValor.h"
#include "db/TMarrayDataSet.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "reports/TInformeSQL.h"
#include "shell/TContabilizador.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"
#include "treasury/Trecibo.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>

namespace {

// Readable key used in messages, with the series trimmed: series "A " with number 15 and due 2
// gives "A/15 Vto 2".
QString claveTextoVtoRemesa(const QString& cSerie, qint64 nNumero, int nVto)
{
    return cSerie.trimmed() + u'/' + QString::number(nNumero) + QStringLiteral(" Vto ") + QString::number(nVto);
}

// Key for sets and hashes, with the series trimmed so that "A " and "A" compare equal: the same
// due gives "A|15|2". grabar removes duplicates by it and compares old and new dues by it, and
// aplicarVtos uses it to match the collection rows it gets back.
QString claveHashVtoRemesa(const TVtoRemesa& v)
{
    return v.cSerie.trimmed() + u'|' + QString::number(v.nNumero) + u'|' + QString::number(v.nVto);
}

// The dues' keys as three bound arrays (series, numbers, due numbers): a
// fixed number of statements whatever the number of dues.
QList<TValor> clavesVtosRemesa(const QList<TVtoRemesa>& aVtos)
{
    // The three lists stay parallel, so position i in each belongs to due i. The statements unnest
    // them WITH ORDINALITY, so k.o is i + 1 and points back into the caller's list.
    QStringList aSeries, aNumeros, aNvtos;
    for (const TVtoRemesa& k : aVtos) {
        aSeries << k.cSerie.trimmed();
        aNumeros << QString::number(k.nNumero);
        aNvtos << QString::number(k.nVto);
    }
    // For dues A/15/1 and B/7/2 the numbers go as "{15,7}" and the due numbers as "{1,2}". The
    // series go through ARRAYTEXTO.
    return {ARRAYTEXTO(aSeries), u'{' + aNumeros.join(u',') + u'}', u'{' + aNvtos.join(u',') + u'}'};
}

// Dues in the order every terminal locks them.
void ordenarVtosRemesa(QList<TVtoRemesa>& a)
{
    // Sorts by series as stored (not trimmed), then number, then due number: the same order that
    // seleccionVtos uses in its ORDER BY.
    std::sort(a.begin(), a.end(), [](const TVtoRemesa& x, const TVtoRemesa& y) {
        return std::tuple(x.cSerie, x.nNumero, x.nVto) < std::tuple(y.cSerie, y.nNumero, y.nVto);
    });
}

// The customer of a due: its own code, else its invoice's.
const char* const kCliente = "coalesce(nullif(trim(v.ccclipro), ''), f.codigoc)";

// A due's amount in its remittance: what is pending plus what the
// remittance itself collected.
const char* const kRemesado = "(coalesce(v.ptspend, 0) + coalesce(h.ptscobra, 0))";

// A due's record (rv) and, when the record is of the due's remittance, the
// collection row the remittance wrote for it (h). Both are found by their
// own keys: the record by the due's key alone (a due has one record at
// most), so that the remittance's number never leads to all its records
// once per due; the collection row by its id, which the record keeps as a
// decimal and which compared as it is would leave the key's index aside and
// read every past collection once per due.
const char* const kCobroRemesa =
    "LEFT JOIN remesavto rv ON (rv.tipodoc = v.tipodoc AND rv.seriefac = v.seriefac AND rv.numfac = v.numfac AND "
    "rv.nvto = v.nvto) LEFT JOIN histcobpag h ON (rv.nremesa = v.nremesa AND rv.idcobro > 0 AND h.id = "
    "rv.idcobro::bigint)";

// The mandate signature date of each customer (codigo) of remittance $1:
// the one kept, else the customer's first invoice date, else its earliest
// due in the remittance; a date not kept is never later than the file's
// date ($2), as the banks refuse a signature in the future. "anotado" tells
// whether it is kept.
QString sqlMandatosRemesa()
{
    // Subquery d groups the remittance's dues by trimmed customer code and keeps each customer's
    // earliest due date. least() caps the estimated date at $2, and coalesce prefers a date
    // already stored in mandatocli. anotado tells anotarMandatos which customers still need a row.
    return QStringLiteral("SELECT d.codigo, coalesce(m.fmandato, least(coalesce((SELECT min(f2.ffaccl) FROM faccli f2 "
                          "WHERE f2.tipodoc = 'SV' AND trim(f2.codigoc) = d.codigo), d.fvto), $2::date)) AS fmandato, "
                          "m.fmandato IS NOT NULL AS anotado FROM (SELECT trim(%1) AS codigo, min(v.fvto) AS fvto FROM "
                          "vencimientos v LEFT JOIN faccli f ON (f.tipodoc = 'SV' AND f.seriefac = v.seriefac AND "
                          "f.numfac = v.numfac) WHERE v.tipodoc = 'SV' AND v.nremesa = $1 GROUP BY 1) d LEFT JOIN "
                          "mandatocli m ON (m.codigoc = d.codigo)")
        .arg(QLatin1String(kCliente));
}

// Reads one row in the fixed twelve-column order shared by seleccionVtos and vtosRemesa. Type and
// situation are upper-cased so that comparisons with "L", "D" and "P" elsewhere do not depend on
// case.
TVtoRemesa leerFilaVtoRemesa(const TQuery& q, int i)
{
    TVtoRemesa v;
    v.cSerie = q.valor(i, 0).toTexto().trimmed();
    v.nNumero = q.valor(i, 1).toDecimal().toLongLong();
    v.nVto = q.valor(i, 2).toDecimal().toInt();
    v.fVto = q.valor(i, 3).toFecha();
    v.nImporte = q.valor(i, 4).toDecimal();
    v.nCobrado = q.valor(i, 5).toDecimal();
    v.nPendiente = q.valor(i, 6).toDecimal();
    v.cTipo = q.valor(i, 7).toTexto().trimmed().toUpper();
    v.cNumdoc = q.valor(i, 8).toTexto().trimmed();
    v.cCodigo = q.valor(i, 9).toTexto().trimmed();
    v.cNombre = q.valor(i, 10).toTexto().trimmed();
    v.cSitvto = q.valor(i, 11).toTexto().trimmed().toUpper();
    return v;
}

} // namespace

// Only the connection is stored. grabar and borrar check it for null; the other methods use it
// directly.
TMantRemesasCobro::TMantRemesasCobro(TPGconnection* oCon) : oCon_(oCon) {}

// ------------------------------------------------------------------ selection

TMantRemesasCobro::TFiltro TMantRemesasCobro::filtroDefecto()
{
    // Default range: from the first of January of the current year to today. The other filter
    // fields keep TFiltro's defaults.
    TFiltro f;
    const QDate h = TReloj::hoy();
    f.dDesde = QDate(h.year(), 1, 1);
    f.dHasta = h;
    return f;
}

QList<TVtoRemesa> TMantRemesasCobro::seleccionVtos(const TFiltro& f, const QString& cTipodoc) const
{
    // $1 is the first letter of the requested type, upper-cased, compared with upper(v.tipocobr).
    // Only dues with something pending and no remittance (nremesa null or 0) come back.
    QList<TValor> aParams{cTipodoc.trimmed().toUpper().left(1)};
    QString cSql = QStringLiteral("SELECT v.seriefac, v.numfac, v.nvto, v.fvto, v.ptsvto, v.ptscobra, v.ptspend, "
                                  "v.tipocobr, v.numdoc, %1, c.rsocialc, v.sitvto FROM vencimientos v "
                                  "LEFT JOIN faccli f ON (f.tipodoc = 'SV' AND f.seriefac = v.seriefac AND f.numfac = "
                                  "v.numfac) LEFT JOIN cliente c ON (c.codigoc = %1) "
                                  "WHERE v.tipodoc = 'SV' AND v.ptspend > 0 AND upper(v.tipocobr) = $1 AND "
                                  "coalesce(v.nremesa, 0) = 0")
                       .arg(QLatin1String(kCliente));
    // Each range adds two parameters and refers to them by their new positions. With dates and
    // customers both filtered, the dates take $2 and $3 and the customers $4 and $5. With the
    // dates skipped, the customers take $2 and $3.
    auto entre = [&](const QString& cCampo, const TValor& a, const TValor& b) {
        aParams << a << b;
        cSql += QStringLiteral(" AND %1 BETWEEN $%2 AND $%3").arg(cCampo).arg(aParams.size() - 1).arg(aParams.size());
    };
    if (!f.lTodasFechas)
        entre(QStringLiteral("v.fvto"), f.dDesde, f.dHasta);
    // The customer range is tested on the same expression as kCliente (the due's own code, else
    // its invoice's), so it matches the code the grid shows.
    if (!f.lTodosCodigos)
        entre(QLatin1String(kCliente), f.cCodigo1.trimmed(), f.cCodigo2.trimmed());
    if (!f.lTodasSeries)
        entre(QStringLiteral("v.seriefac"), f.cSerie1.trimmed(), f.cSerie2.trimmed());
    cSql += QStringLiteral(" ORDER BY v.seriefac, v.numfac, v.nvto");
    QList<TVtoRemesa> a;
    TQuery q(oCon_);
    // A failing query shows the server's error and leaves the selection empty.
    if (!q.Query(cSql, aParams)) {
        MSGSTOP(q.cError(), TITULO_ATENCION);
        return a;
    }
    for (int i = 0; i < q.nRows(); ++i)
        a << leerFilaVtoRemesa(q, i);
    return a;
}

QStringList TMantRemesasCobro::seriesVtos() const
{
    QStringList a;
    TQuery q(oCon_);
    if (q.Query(QStringLiteral("SELECT DISTINCT seriefac FROM vencimientos WHERE tipodoc = 'SV' ORDER BY seriefac")))
        for (int i = 0; i < q.nRows(); ++i)
            a << q.valor(i, 0).toTexto();
    // The list is never empty: with no dues at all it still returns two entries, presumably the
    // bounds of the series range.
    if (a.isEmpty())
        a << QStringLiteral("  ") << QStringLiteral("zz");
    return a;
}

// ------------------------------------------------------------------ records

qint64 TMantRemesasCobro::sigNumRemesa() const
{
    // Next number as max + 1, or 1 when the query fails or returns nothing. This is only a
    // proposal: escribirCabecera gets the stored number through TNumerador.
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT coalesce(max(nremesa), 0) + 1 FROM remesa")) || q.nRows() == 0)
        return 1;
    return q.valor(0, 0).toDecimal().toLongLong();
}

bool TMantRemesasCobro::existe(qint64 nRemesa) const
{
    TQuery q(oCon_);
    // A failing query reads as "does not exist".
    return q.Query(QStringLiteral("SELECT 1 FROM remesa WHERE nremesa = $1"), {TValor(nRemesa)}) && q.nRows() > 0;
}

TRemesa TMantRemesasCobro::nueva() const
{
    // Proposal for a new remittance: the next number, today's date, the document set to the
    // two-digit year and cAgrupa "S", which creaOmemTempRemesa's callers read as one receipt per
    // customer.
    TRemesa r;
    r.nRemesa = sigNumRemesa();
    r.fFecha = TReloj::hoy();
    r.cDocumento = r.fFecha.toString(QStringLiteral("yy"));
    r.cAgrupa = QStringLiteral("S");
    // The presenter fields come from the company data only when both oP and its oDatosEmp are set;
    // otherwise they stay empty.
    if (oP && oP->oDatosEmp) {
        const TDatosemp& e = *oP->oDatosEmp;
        r.cPreine = e.cpreine;
        r.cPrenif = e.cprenif;
        r.cPrenom = e.cprenom;
        r.cPredom = e.cpredom;
        r.cPreplaza = e.cpreplaza;
        r.cPreposta = e.cpreposta;
        r.cPrencuen = e.cprencuen;
        r.cPresufij = e.cpresufij;
    }
    if (oP) {
        // The bank proposed is the first entry getAcuentasTesoreriaBancos returns; with none, the
        // bank stays empty.
        const auto a = oP->getAcuentasTesoreriaBancos(true);
        if (!a.isEmpty()) {
            r.cBanco = a.front().first.trimmed();
            r.cNombreBanco = a.front().second.trimmed();
        }
    }
    return r;
}

bool TMantRemesasCobro::cargar(qint64 nRemesa, TRemesa& r, QList<TVtoRemesa>& aVtos) const
{
    TQuery q(oCon_);
    // Returns false, leaving r and aVtos as they were, when the query fails or the remittance does
    // not exist.
    if (!q.Query(QStringLiteral("SELECT nremesa, fechar, tipodoc, cbanco, nbanco, document, sitrem, norma, agrupac, "
                                "preine, prenif, prenom, predom, preplaza, preposta, prencuen, presufij, totalrem "
                                "FROM remesa WHERE nremesa = $1"),
                 {TValor(nRemesa)}) ||
        q.nRows() == 0)
        return false;
    auto t = [&](int c) { return q.valor(0, c).toTexto().trimmed(); };
    // r is reset first, so no field of a remittance loaded earlier into the same object survives.
    r = TRemesa();
    r.nRemesa = q.valor(0, 0).toDecimal().toLongLong();
    r.fFecha = q.valor(0, 1).toFecha();
    r.cTipodoc = t(2).toUpper();
    r.cBanco = t(3);
    r.cNombreBanco = t(4);
    r.cDocumento = t(5);
    r.cSituacion = t(6).toUpper();
    r.cNorma = t(7);
    r.cAgrupa = t(8);
    r.cPreine = t(9);
    r.cPrenif = t(10);
    r.cPrenom = t(11);
    r.cPredom = t(12);
    r.cPreplaza = t(13);
    r.cPreposta = t(14);
    r.cPrencuen = t(15);
    r.cPresufij = t(16);
    r.nTotal = q.valor(0, 17).toDecimal();
    r.lExiste = true;
    // The dues are read after the header, with vtosRemesa's amounts and its order.
    aVtos = vtosRemesa(nRemesa);
    return true;
}

QList<TVtoRemesa> TMantRemesasCobro::vtosRemesa(qint64 nRemesa) const
{
    QList<TVtoRemesa> a;
    TQuery q(oCon_);
    // Shows the dues as they stood when they entered the remittance. Column 5 takes away what the
    // remittance's own collection row added, and column 6 (kRemesado) adds it back to what is
    // pending. Example: a due of 100 with 30 collected before a discounted remittance that
    // collected 70 has ptscobra 100 and ptspend 0, and shows collected 30 and pending 70.
    const QString cSql =
        QStringLiteral("SELECT v.seriefac, v.numfac, v.nvto, v.fvto, v.ptsvto, v.ptscobra - coalesce(h.ptscobra, 0), "
                       "%2, v.tipocobr, v.numdoc, %1, c.rsocialc, v.sitvto FROM vencimientos v "
                       "LEFT JOIN faccli f ON (f.tipodoc = 'SV' AND f.seriefac = v.seriefac AND f.numfac = v.numfac) "
                       "LEFT JOIN cliente c ON (c.codigoc = %1) "
                       "%3 "
                       "WHERE v.tipodoc = 'SV' AND v.nremesa = $1 ORDER BY v.fvto, v.seriefac, v.numfac, v.nvto")
            .arg(QLatin1String(kCliente), QLatin1String(kRemesado), QLatin1String(kCobroRemesa));
    // A failing query gives an empty list, with no message.
    if (q.Query(cSql, {TValor(nRemesa)}))
        for (int i = 0; i < q.nRows(); ++i)
            a << leerFilaVtoRemesa(q, i);
    return a;
}

// ------------------------------------------------------------------ save

bool TMantRemesasCobro::terminar(bool lOk, qsizetype nErrores, const QString& cMotivo)
{
    // Commits when lOk holds, else rolls back. TerminarTrans also gets nErrores, the size of the
    // error list at the start, to work with.
    const bool lHecho = oCon_->TerminarTrans(lOk, nErrores);
    // The messages appear only once no transaction is left open. When the call closes an inner
    // transaction inside an outer one, nothing is shown yet.
    if (!oCon_->enTransaccion()) {
        // One message: the reason of a refusal, else what the database or the postings said.
        if (!cMotivo.isEmpty()) {
            MSGALERT(cMotivo, TITULO_ATENCION);
        } else {
            oCon_->ShowErrores();
            oCon_->ShowMsgs();
        }
    }
    return lHecho;
}

bool TMantRemesasCobro::escribirCabecera(TRemesa& r)
{
    // The seventeen values must keep the order of cCompos below, because both the UPDATE and the
    // INSERT pair them by position. Each text is cut to its column's width with left(), and
    // contabil is "S" for a discounted remittance.
    const QList<TValor> aDatos{r.fFecha,
                               r.cTipodoc.left(1),
                               r.cBanco.left(9),
                               r.cNombreBanco.left(35),
                               r.cDocumento.left(10),
                               r.cSituacion.left(1),
                               QString(r.lDescontada() ? QStringLiteral("S") : QStringLiteral("N")),
                               r.cNorma.left(1),
                               r.cAgrupa.left(1),
                               r.cPreine.left(9),
                               r.cPrenif.left(9),
                               r.cPrenom.left(40),
                               r.cPredom.left(40),
                               r.cPreplaza.left(40),
                               r.cPreposta.left(5),
                               r.cPrencuen.left(20),
                               r.cPresufij.left(3)};
    const QString cCampos = QStringLiteral("fechar, tipodoc, cbanco, nbanco, document, sitrem, contabil, norma, agrupac, "
                                           "preine, prenif, prenom, predom, preplaza, preposta, prencuen, presufij");
    if (r.lExiste) {
        QStringList aSet;
        // Field i gets $(i + 2), because $1 is the remittance number: fechar = $2 and so on up to
        // presufij = $18.
        const QStringList aNombres = cCampos.split(QStringLiteral(", "));
        for (int i = 0; i < aNombres.size(); ++i)
            aSet << aNombres.at(i) + QStringLiteral(" = $") + QString::number(i + 2);
        QList<TValor> aParams{TValor(r.nRemesa)};
        aParams << aDatos;
        return oCon_->exec(QStringLiteral("UPDATE remesa SET ") + aSet.join(QStringLiteral(", ")) +
                               QStringLiteral(" WHERE nremesa = $1"),
                           aParams);
    }
    // A new remittance gets its number from TNumerador on remesa.nremesa, up to 999999. The writer
    // below tries the INSERT with each number the numerator offers.
    TSerieNumeros oSerie;
    oSerie.cTabla = QStringLiteral("remesa");
    oSerie.cCampo = QStringLiteral("nremesa");
    oSerie.nMaximo = 999999;
    TNumerador n(oCon_, oSerie);
    TErrorSQL oFallo;
    const TNumerador::TResultado e = n.asignar(
        [&](qint64 nNumero) {
            QList<TValor> aParams{TValor(nNumero)};
            aParams << aDatos;
            QStringList aMarcas;
            // There are eighteen placeholders: the number, then the seventeen values. totalrem
            // starts at 0 and grabar fills it in at the end.
            for (int i = 1; i <= aParams.size(); ++i)
                aMarcas << QStringLiteral("$") + QString::number(i);
            TQuery q(oCon_);
            if (q.Query(QStringLiteral("INSERT INTO remesa (nremesa, ") + cCampos + QStringLiteral(", totalrem) VALUES (") +
                            aMarcas.join(QStringLiteral(", ")) + QStringLiteral(", 0)"),
                        aParams))
                return TNumerador::TEscritura::Escrita;
            // A duplicate key reports Duplicada, so the numerator can move to another number. Any
            // other error is kept in oFallo for the Fallo case below.
            if (q.nError() == TQuery::NERROR_DUPLICADO)
                return TNumerador::TEscritura::Duplicada;
            oFallo = {q.nError(), q.cError()};
            return TNumerador::TEscritura::Fallida;
        },
        r.nRemesa);
    // Only Asignado succeeds, and r.nRemesa takes the number actually written. The other outcomes
    // add an error to the connection and return false, so grabar's terminar rolls back and shows
    // that error.
    switch (e) {
    case TNumerador::TResultado::Asignado:
        r.nRemesa = n.nNumero();
        return true;
    case TNumerador::TResultado::Ocupado: oCon_->AddError(0, TPublic::textoLockFile(FICHERO_LOCK)); break;
    case TNumerador::TResultado::Agotado:
        oCon_->AddError(0, TNumerador::MSG_SIN_NUMERO_LIBRE.arg(QStringLiteral("remesa")));
        break;
    case TNumerador::TResultado::Fallo:
        oCon_->AddError(oFallo.nNumero, oFallo.cTexto.isEmpty() ? QStringLiteral("remesa") : oFallo.cTexto);
        break;
    }
    return false;
}

bool TMantRemesasCobro::aplicarVtos(const TRemesa& r, const QList<TVtoRemesa>& aVtos, QString* cMotivo,
                                    QList<TVtoCob>& aPostear)
{
    // No dues to add: nothing to lock or write.
    if (aVtos.isEmpty())
        return true;
    const QList<TValor> aClaves = clavesVtosRemesa(aVtos);
    const QString cClaves = QStringLiteral("unnest($1::text[], $2::numeric[], $3::numeric[]) WITH ORDINALITY AS k(s, n, "
                                           "nv, o) JOIN vencimientos v ON (v.tipodoc = 'SV' AND v.seriefac = k.s AND "
                                           "v.numfac = k.n AND v.nvto = k.nv)");
    // Every due locked in the order every terminal locks them (the rows are
    // locked as they leave the sort), then checked in that order.
    TQuery q(oCon_);
    // A due missing from vencimientos gives no row, so the result can have fewer rows than aVtos.
    // The check below finds the gap through k.o.
    if (!q.Query(QStringLiteral("SELECT k.o, v.ptspend, upper(v.tipocobr), coalesce(v.nremesa, 0) FROM %1 ORDER BY k.o "
                                "FOR UPDATE OF v")
                     .arg(cClaves),
                 aClaves))
        return false;
    // Dues of 0 or less never enter a remittance, nor a due another one holds.
    int nFila = 0;
    // nFila walks the rows while i walks the requested dues, and row nFila must carry ordinal i +
    // 1. Example: three dues with the second missing give ordinals 1 and 3, so at i = 1 the row
    // shows 3 instead of 2 and the second due is named. A due is also refused when nothing is
    // pending, when its collection type is not the remittance's, or when another remittance holds
    // it.
    for (int i = 0; i < aVtos.size(); ++i) {
        const bool lHay = nFila < q.nRows() && q.valor(nFila, 0).toDecimal().toLongLong() == i + 1;
        if (!lHay || q.valor(nFila, 1).toDecimal() <= TDecimal(0) ||
            q.valor(nFila, 2).toTexto().trimmed() != r.cTipodoc || q.valor(nFila, 3).toDecimal().toLongLong() != 0) {
            const TVtoRemesa& k = aVtos.at(i);
            *cMotivo = MSG_VTO_OCUPADO.arg(claveTextoVtoRemesa(k.cSerie, k.nNumero, k.nVto));
            return false;
        }
        ++nFila;
    }
    // Discounted: the bank pays what is pending now; collections made
    // before stay as they are. The collection rows go first, in the dues'
    // order, and each due's row id comes back to be kept in its record (the
    // rows only add to what the due has collected: its account, document,
    // date and state, which the record keeps, stay as they are).
    QStringList aIdCobro;
    // Each due gets a collection row for its whole pending amount, dated on the remittance, with
    // the bank as cash account and not yet posted (contabil 'N'). The observation ends with
    // sufijoCobro's suffix, which deshacerTodos searches for, and is cut to 50 characters.
    if (r.lDescontada()) {
        const QString cCliente = QStringLiteral("coalesce(trim(%1), '')").arg(QLatin1String(kCliente));
        TQuery h(oCon_);
        if (!h.Query(QStringLiteral("INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, fechacob, ptsvto, ptscobra, "
                                    "ccaja, document, observa, modulo, contabil, ccclipro) SELECT 'SV', k.s, v.numfac, "
                                    "v.nvto, $4, v.ptsvto, v.ptspend, $5, $6, left('Cobro ' || k.s || '/' || "
                                    "lpad(k.n::text, 6) || ' V' || left(k.nv::text, 1) || ' ' || %2 || $7, 50), '', 'N', "
                                    "left(%2, 9) FROM %1 LEFT JOIN faccli f ON (f.tipodoc = 'SV' AND f.seriefac = "
                                    "v.seriefac AND f.numfac = v.numfac) ORDER BY k.o RETURNING id, seriefac, numfac, "
                                    "nvto")
                         .arg(cClaves, cCliente),
                     QList<TValor>(aClaves) << r.fFecha << r.cBanco.left(9) << r.cDocumento.left(10)
                                            << sufijoCobro(r.nRemesa)))
            return false;
        // The returned rows are matched to the dues through their keys, not through their order. A
        // due without a returned row keeps id "0".
        QHash<QString, QString> aIds;
        for (int i = 0; i < h.nRows(); ++i) {
            TVtoRemesa k;
            k.cSerie = h.valor(i, 1).toTexto();
            k.nNumero = h.valor(i, 2).toDecimal().toLongLong();
            k.nVto = h.valor(i, 3).toDecimal().toInt();
            aIds.insert(claveHashVtoRemesa(k), QString::number(h.valor(i, 0).toDecimal().toLongLong()));
        }
        for (const TVtoRemesa& k : aVtos)
            aIdCobro << aIds.value(claveHashVtoRemesa(k), QStringLiteral("0"));
    } else {
        // Remittances that are not discounted write no collection rows, so every record gets
        // idcobro 0.
        for (qsizetype i = 0; i < aVtos.size(); ++i)
            aIdCobro << QStringLiteral("0");
    }
    // What each due holds now, copied as the server stores it (the copy reads
    // the rows as they were before the statement's update) with its
    // collection row, and the dues marked.
    const QString cCopia = QStringLiteral(
        "WITH a AS (INSERT INTO remesavto (nremesa, tipodoc, seriefac, numfac, nvto, ccajaant, numdocant, fvtoant, "
        "sitvtoant, idcobro) SELECT $5, v.tipodoc, v.seriefac, v.numfac, v.nvto, v.ccaja, v.numdoc, v.fvto, v.sitvto, "
        "k.c FROM unnest($1::text[], $2::numeric[], $3::numeric[], $4::bigint[]) WITH ORDINALITY AS k(s, n, nv, c, o) "
        "JOIN vencimientos v ON (v.tipodoc = 'SV' AND v.seriefac = k.s AND v.numfac = k.n AND v.nvto = k.nv) ORDER BY "
        "k.o) UPDATE vencimientos v SET %1 FROM unnest($1::text[], $2::numeric[], $3::numeric[]) AS k(s, n, nv) WHERE "
        "v.tipodoc = 'SV' AND v.seriefac = k.s AND v.numfac = k.n AND v.nvto = k.nv");
    // Parameters $1 to $3 are the keys, $4 the collection ids in the same order and $5 the
    // remittance number. Each branch below appends $6 and up.
    QList<TValor> aCopia(aClaves);
    aCopia << TValor(u'{' + aIdCobro.join(u',') + u'}') << TValor(r.nRemesa);
    const QString cSit = r.cSituacion.left(1);
    bool lOk;
    // For receipts (not lEfectos) the due also moves to the bank's terms: situation $6 ('L' when
    // discounted, else the remittance's), the bank as cash account, document "R" followed by PADL
    // of the number to six, and the remittance's date as due date. Bills keep their document and
    // date, and only their remittance, situation and cash account change.
    if (!r.lEfectos()) {
        lOk = oCon_->exec(cCopia.arg(QStringLiteral("nremesa = $5, sitvto = $6, ccaja = $7, numdoc = $8, fvto = $9")),
                          aCopia << QString(r.lDescontada() ? QStringLiteral("L") : cSit) << r.cBanco.left(9)
                                 << QString(QStringLiteral("R") + PADL(QString::number(r.nRemesa), 6)) << r.fFecha);
    } else {
        lOk = oCon_->exec(cCopia.arg(QStringLiteral("nremesa = $5, sitvto = $6, ccaja = $7")),
                          aCopia << cSit << r.cBanco.left(9));
    }
    // Only discounted remittances add dues to post. grabar posts them all at once after every due
    // has been applied.
    if (!lOk || !r.lDescontada())
        return lOk;
    // Their discount or collection entries are posted with the others' (grabar).
    for (const TVtoRemesa& k : aVtos)
        aPostear << TVtoCob{k.cSerie.trimmed(), int(k.nNumero), k.nVto};
    return true;
}

// Kept dates are never replaced: customers already noted, and codes left empty after trimming, are
// skipped.
bool TMantRemesasCobro::anotarMandatos(qint64 nRemesa, const QDate& fFichero, QString* cError)
{
    // Taken once: purging the first invoice later must not change the date
    // of the same mandate.
    TQuery q(oCon_);
    // ON CONFLICT DO NOTHING lets a date that another terminal stored first stand.
    const bool lOk = q.Query(QStringLiteral("INSERT INTO mandatocli (codigoc, fmandato) SELECT x.codigo, x.fmandato FROM (") +
                                 sqlMandatosRemesa() +
                                 QStringLiteral(") x WHERE x.codigo <> '' AND NOT x.anotado ON CONFLICT (codigoc) DO NOTHING"),
                             {TValor(nRemesa), TValor(fFichero)});
    if (!lOk && cError)
        *cError = q.cError();
    return lOk;
}

// The same suffix tags the collection rows aplicarVtos writes and is what deshacerTodos matches at
// the right end of observa. For remittance 42 it is " REM:" followed by PADL of 42 to six, 11
// characters in all. Both uses depend on it staying identical.
QString TMantRemesasCobro::sufijoCobro(qint64 nRemesa)
{
    return QStringLiteral(" REM:") + PADL(QString::number(nRemesa), 6);
}

// The accounts are kept comma-separated in ctasnuevas of the remittance's record with the lowest
// id. nullif and concat_ws stop a stray comma: "4300001" plus ["4300002"] gives "4300001,4300002".
// An empty list returns true without a statement. A remittance with no records has no row to
// update.
bool TMantRemesasCobro::apuntarCuentasNuevas(qint64 nRemesa, const QStringList& aCuentas)
{
    return aCuentas.isEmpty() ||
           oCon_->exec(QStringLiteral("UPDATE remesavto SET ctasnuevas = concat_ws(',', nullif(ctasnuevas, ''), $2::text) "
                                      "WHERE id = (SELECT min(id) FROM remesavto WHERE nremesa = $1)"),
                       {TValor(nRemesa), aCuentas.join(u',')});
}

bool TMantRemesasCobro::deshacerTodos(qint64 nRemesa, const QList<TVtoRemesa>& aVtos)
{
    // No dues to undo: success without touching anything.
    if (aVtos.isEmpty())
        return true;
    QList<TValor> aClaves = clavesVtosRemesa(aVtos);
    aClaves << TValor(nRemesa);
    // Every due locked in the order every terminal locks them, with its
    // record in the remittance (a due no longer there is let be).
    TQuery q(oCon_);
    // $4 limits the records to this remittance, so a due without one shows record id 0. Rows come
    // in key order, and a due missing from vencimientos gives no row and is passed over.
    if (!q.Query(QStringLiteral("SELECT k.o, coalesce(rv.id, 0), coalesce(rv.idcobro, 0), upper(v.tipocobr), "
                                "rv.ctasnuevas FROM unnest($1::text[], $2::numeric[], $3::numeric[]) WITH ORDINALITY AS "
                                "k(s, n, nv, o) JOIN vencimientos v ON (v.tipodoc = 'SV' AND v.seriefac = k.s AND "
                                "v.numfac = k.n AND v.nvto = k.nv) LEFT JOIN remesavto rv ON (rv.tipodoc = v.tipodoc AND "
                                "rv.seriefac = v.seriefac AND rv.numfac = v.numfac AND rv.nvto = v.nvto AND rv.nremesa = "
                                "$4) ORDER BY k.o FOR UPDATE OF v"),
                 aClaves))
        return false;
    QList<TVtoRemesa> aSinRegistro;
    QStringList aRegistros, aCobros, aCuentas;
    QList<TVtoDeshecho> aPostear;
    for (int i = 0; i < q.nRows(); ++i) {
        // k.o counts from 1, so it is 1 more than the due's index in aVtos.
        const TVtoRemesa& v = aVtos.at(int(q.valor(i, 0).toDecimal().toLongLong()) - 1);
        const TVtoCob oVto{v.cSerie.trimmed(), int(v.nNumero), v.nVto};
        const qint64 nRegistro = q.valor(i, 1).toDecimal().toLongLong();
        const qint64 nIdCobro = q.valor(i, 2).toDecimal().toLongLong();
        const QString cTipo = q.valor(i, 3).toTexto().trimmed();
        if (nRegistro <= 0) {
            // Marked by a remittance that kept no record of it: back to
            // pending with the company's cash account, without the collection
            // rows tagged with the remittance; the collections made before it
            // stay, and its entries are posted from them.
            aSinRegistro << v;
            aPostear << TVtoDeshecho{oVto, true, true};
            continue;
        }
        aRegistros << QString::number(nRegistro);
        if (nIdCobro > 0)
            aCobros << QString::number(nIdCobro);
        // The accounts this remittance created are gathered from every record being undone, to be
        // deleted or kept further down.
        aCuentas << q.valor(i, 4).toTexto().split(u',', Qt::SkipEmptyParts);
        // The discount and liquidation entries go; a collection entry is
        // posted again from the collection rows that are left (none: it
        // goes), also a bill's, whose earlier collections its discount left
        // aside.
        const bool lEfecto = cTipo == u"L" || cTipo == u"P";
        // A plain receipt (not 'L' or 'P') with no collection row of this remittance had nothing
        // posted for it, so nothing is undone in the books.
        if (lEfecto || nIdCobro > 0)
            aPostear << TVtoDeshecho{oVto, lEfecto, nIdCobro > 0};
    }
    if (!aSinRegistro.isEmpty()) {
        // The company's cash account, or empty when the company data is not loaded.
        const QString cCaja = oP && oP->oDatosEmp ? oP->oDatosEmp->p_caja : QString();
        const QString cSufijo = sufijoCobro(nRemesa);
        QList<TValor> aSin = clavesVtosRemesa(aSinRegistro);
        const QString cSin = QStringLiteral("unnest($1::text[], $2::numeric[], $3::numeric[]) AS k(s, n, nv)");
        // $4 is the suffix and $5 its length, so only collection rows whose trimmed observation
        // ends with this remittance's tag are deleted. The dues then go back to pending with the
        // company cash account, and the document is kept only when the collection type is 'P'.
        if (!oCon_->exec(QStringLiteral("DELETE FROM histcobpag h USING %1 WHERE h.tipodoc = 'SV' AND h.seriefac = k.s "
                                        "AND h.numfac = k.n AND h.nvto = k.nv AND right(rtrim(h.observa), $5) = $4")
                             .arg(cSin),
                         QList<TValor>(aSin) << cSufijo << TValor(qint64(cSufijo.size()))) ||
            !oCon_->exec(QStringLiteral("UPDATE vencimientos v SET nremesa = 0, sitvto = 'P', ccaja = $4, numdoc = CASE "
                                        "WHEN upper(v.tipocobr) = 'P' THEN v.numdoc ELSE '' END FROM %1 WHERE v.tipodoc = "
                                        "'SV' AND v.seriefac = k.s AND v.numfac = k.n AND v.nvto = k.nv")
                             .arg(cSin),
                         QList<TValor>(aSin) << cCaja.left(9)))
            return false;
    }
    // The collection rows the remittance added, the dues as its records
    // kept them, and the records, one statement each.
    const TValor cRegistros(u'{' + aRegistros.join(u',') + u'}');
    // The collection rows the records point at are deleted by id.
    if (!aCobros.isEmpty() &&
        !oCon_->exec(QStringLiteral("DELETE FROM histcobpag WHERE id = ANY ($1::bigint[])"),
                     {TValor(u'{' + aCobros.join(u',') + u'}')}))
        return false;
    // The dues are restored from their records before the records are deleted. The UPDATE reads
    // remesavto, so reversing these two steps would leave nothing to restore from.
    if (!aRegistros.isEmpty() &&
        (!oCon_->exec(QStringLiteral("UPDATE vencimientos v SET nremesa = 0, ccaja = rv.ccajaant, numdoc = rv.numdocant, "
                                     "fvto = rv.fvtoant, sitvto = rv.sitvtoant FROM remesavto rv WHERE rv.id = ANY "
                                     "($1::bigint[]) AND v.tipodoc = 'SV' AND v.seriefac = rv.seriefac AND v.numfac = "
                                     "rv.numfac AND v.nvto = rv.nvto"),
                      {cRegistros}) ||
         !oCon_->exec(QStringLiteral("DELETE FROM remesavto WHERE id = ANY ($1::bigint[])"), {cRegistros})))
        return false;
    // With no contabilizador, or nothing to post, the books are left as they are.
    if (TContabilizador* c = TPublic::contabilizador(); c && !aPostear.isEmpty() && !c->deshacerVtosCob(aPostear))
        return false;
    // Accounts the remittance created go with it once no entry uses them;
    // those its other dues still use stay in its keeping.
    QStringList aQuedan;
    if (!aCuentas.isEmpty()) {
        QStringList aLimpias;
        for (const QString& cCuenta : aCuentas)
            aLimpias << cCuenta.trimmed();
        TQuery d(oCon_);
        // An account is deleted only when no ledger line (apunte) uses it, and RETURNING lists
        // what went. Example: for {A, B} where A has entries, only B is deleted and A stays.
        if (!d.Query(QStringLiteral("DELETE FROM cuentas c WHERE c.cconta = ANY ($1::text[]) AND NOT EXISTS (SELECT 1 FROM "
                                    "apunte a WHERE a.cconta = c.cconta) RETURNING trim(c.cconta)"),
                     {ARRAYTEXTO(aLimpias)}))
            return false;
        QSet<QString> aBorradas;
        for (int i = 0; i < d.nRows(); ++i)
            aBorradas.insert(d.valor(i, 0).toTexto().trimmed());
        for (const QString& cCuenta : aLimpias)
            if (!aBorradas.contains(cCuenta))
                aQuedan << cCuenta;
    }
    // The accounts that stay are written again on the remittance's first remaining record. An
    // empty list writes nothing.
    return apuntarCuentasNuevas(nRemesa, aQuedan);
}

bool TMantRemesasCobro::grabar(TRemesa& r, const QList<TVtoRemesa>& aVtosGrid)
{
    if (!oCon_)
        return false;
    // Type and situation are cut to one upper-case letter, so they compare equal with the stored
    // header and with the dues' upper-cased type in aplicarVtos.
    r.cTipodoc = r.cTipodoc.trimmed().toUpper().left(1);
    r.cSituacion = r.cSituacion.trimmed().toUpper().left(1);
    // Each due once, in the order every terminal locks them.
    QList<TVtoRemesa> aVtos;
    QSet<QString> aVistos;
    // A due listed twice in the grid is kept once, at its first position.
    for (const TVtoRemesa& v : aVtosGrid) {
        const QString k = claveHashVtoRemesa(v);
        if (!aVistos.contains(k)) {
            aVistos.insert(k);
            aVtos << v;
        }
    }
    ordenarVtosRemesa(aVtos);

    oCon_->BeginTrans();
    // The size of the error list before any statement. terminar receives it, and the
    // missing-remittance check below uses it to tell a refusal from a database error.
    const qsizetype nErrores = oCon_->aErrores().size();
    QString cMotivo;
    QList<TVtoCob> aPostear;
    // The chart accounts the postings create are the remittance's too: the
    // rows above the last one now that this transaction wrote (not those
    // other terminals add meanwhile).
    TQuery qCuentas(oCon_);
    // The highest account id before the postings. Further down, only accounts above it that this
    // transaction wrote count as the remittance's.
    bool lOk = qCuentas.Query(QStringLiteral("SELECT coalesce(max(id), 0) FROM cuentas")) && qCuentas.nRows() > 0;
    const TValor nUltimaCuenta = lOk ? qCuentas.valor(0, 0) : TValor(0);
    if (lOk && r.lExiste) {
        TRemesa a;
        QList<TVtoRemesa> aAntes;
        TQuery q(oCon_);
        // The header row is locked before it is read, so two terminals cannot save the same
        // remittance at once. A missing header gives MSG_NO_EXISTE only when no database error was
        // recorded.
        lOk = q.Query(QStringLiteral("SELECT id FROM remesa WHERE nremesa = $1 FOR UPDATE"), {TValor(r.nRemesa)}) &&
              q.nRows() > 0 && cargar(r.nRemesa, a, aAntes);
        if (!lOk && cMotivo.isEmpty() && oCon_->aErrores().size() == nErrores)
            cMotivo = MSG_NO_EXISTE.arg(r.nRemesa);
        // Any change of date, type, situation, bank or document counts as a change of terms, and
        // then every old due is undone and every grid due applied again.
        const bool lCambia = lOk && (a.fFecha != r.fFecha || a.cTipodoc != r.cTipodoc || a.cSituacion != r.cSituacion ||
                                     a.cBanco != r.cBanco.trimmed() || a.cDocumento != r.cDocumento.trimmed());
        QSet<QString> aNuevas, aViejas;
        for (const TVtoRemesa& v : aVtos)
            aNuevas.insert(claveHashVtoRemesa(v));
        for (const TVtoRemesa& v : aAntes)
            aViejas.insert(claveHashVtoRemesa(v));
        // The remittance counts as liquidated when its stored header is for bills, discounted, and
        // its first due (in vtosRemesa's date order) is in situation 'L'. Such a remittance
        // refuses any change of terms or of dues.
        const bool lLiquidada =
            a.lEfectos() && a.lDescontada() && !aAntes.isEmpty() && aAntes.front().cSitvto == u"L";
        if (lOk && lLiquidada && (lCambia || aNuevas != aViejas)) {
            cMotivo = MSG_LIQUIDADA_NO_MODIFICA;
            lOk = false;
        }
        lOk = lOk && escribirCabecera(r);
        // Dues that left (all of them when the remittance's terms changed) are undone.
        QList<TVtoRemesa> aQuitar;
        // Without a change of terms, only the differences move. Old {1, 2} with grid {2, 3} undoes
        // 1 and applies 3, and leaves 2 as it is.
        for (const TVtoRemesa& v : aAntes)
            if (lCambia || !aNuevas.contains(claveHashVtoRemesa(v)))
                aQuitar << v;
        lOk = lOk && deshacerTodos(r.nRemesa, aQuitar);
        QList<TVtoRemesa> aPoner;
        for (const TVtoRemesa& v : aVtos)
            if (lCambia || !aViejas.contains(claveHashVtoRemesa(v)))
                aPoner << v;
        lOk = lOk && aplicarVtos(r, aPoner, &cMotivo, aPostear);
    } else if (lOk) {
        // A new remittance writes its header first, because that is where r.nRemesa gets its final
        // number, which aplicarVtos stores in the dues.
        lOk = escribirCabecera(r) && aplicarVtos(r, aVtos, &cMotivo, aPostear);
    }
    // The discounted dues' entries, all in one bracket, in the dues' order.
    if (lOk && cMotivo.isEmpty() && !aPostear.isEmpty())
        if (TContabilizador* c = TPublic::contabilizador())
            lOk = r.lEfectos() ? c->descuentosVtoCob(aPostear, r.fFecha) : c->cobrosVtoCob(aPostear);
    if (lOk && cMotivo.isEmpty()) {
        // Accounts above the saved id whose xmin is this transaction's id: the rows this
        // transaction wrote, in the order they were created.
        lOk = qCuentas.Query(QStringLiteral("SELECT trim(cconta) FROM cuentas WHERE id > $1 AND xmin = "
                                              "pg_current_xact_id()::xid ORDER BY id"), {nUltimaCuenta});
        QStringList aNuevas;
        for (int i = 0; lOk && i < qCuentas.nRows(); ++i)
            aNuevas << qCuentas.valor(i, 0).toTexto().trimmed();
        lOk = lOk && apuntarCuentasNuevas(r.nRemesa, aNuevas);
    }
    if (lOk) {
        // The dues the remittance holds now are those of the grid: read by
        // their keys, whose number the server knows, rather than by the
        // remittance's number, which its statistics do not know yet (nor
        // filtered by it, which would make the server start from the dues
        // and go through all the keys for each).
        TQuery q(oCon_);
        // The sum of kRemesado over the grid's dues that this remittance holds now. $1 is the
        // number and $2 to $4 the keys. An empty grid sums to 0.
        lOk = q.Query(QStringLiteral("SELECT coalesce(sum(CASE WHEN v.nremesa = $1 THEN %1 ELSE 0 END), 0) FROM "
                                     "unnest($2::text[], $3::numeric[], $4::numeric[]) AS k(s, n, nv) JOIN vencimientos "
                                     "v ON (v.tipodoc = 'SV' AND v.seriefac = k.s AND v.numfac = k.n AND v.nvto = "
                                     "k.nv) %2")
                          .arg(QLatin1String(kRemesado), QLatin1String(kCobroRemesa)),
                      QList<TValor>{TValor(r.nRemesa)} << clavesVtosRemesa(aVtos)) &&
              q.nRows() > 0;
        if (lOk) {
            const TDecimal nTotal = q.valor(0, 0).toDecimal();
            // IS DISTINCT FROM leaves the header unwritten when the total has not changed.
            lOk = oCon_->exec(QStringLiteral("UPDATE remesa SET totalrem = $2 WHERE nremesa = $1 AND totalrem IS DISTINCT "
                                             "FROM $2::numeric"),
                              {TValor(r.nRemesa), nTotal});
            r.nTotal = nTotal;
        }
    }
    // A refusal in cMotivo rolls back even when every statement succeeded, and terminar shows that
    // reason instead of the server's messages.
    const bool lHecho = terminar(lOk && cMotivo.isEmpty(), nErrores, cMotivo);
    // lExiste turns true only after a commit, so a failed first save can be retried as a new
    // remittance.
    if (lHecho)
        r.lExiste = true;
    return lHecho;
}

// ------------------------------------------------------------------ delete and liquidation

bool TMantRemesasCobro::borrar(qint64 nRemesa)
{
    if (!oCon_)
        return false;
    oCon_->BeginTrans();
    const qsizetype nErrores = oCon_->aErrores().size();
    TQuery q(oCon_);
    // The header lock comes first. A query that finds no header still succeeds, and the deletes
    // below then find nothing of it.
    bool lOk = q.Query(QStringLiteral("SELECT id FROM remesa WHERE nremesa = $1 FOR UPDATE"), {TValor(nRemesa)});
    QList<TVtoRemesa> aVtos = vtosRemesa(nRemesa);
    // Sorted before deshacerTodos locks them, as in grabar.
    ordenarVtosRemesa(aVtos);
    // deshacerTodos deletes the records of the dues it finds. The DELETE on remesavto then removes
    // any record of the remittance still left, and finally the header goes.
    lOk = lOk && deshacerTodos(nRemesa, aVtos) &&
          oCon_->exec(QStringLiteral("DELETE FROM remesavto WHERE nremesa = $1"), {TValor(nRemesa)}) &&
          oCon_->exec(QStringLiteral("DELETE FROM remesa WHERE nremesa = $1"), {TValor(nRemesa)});
    return terminar(lOk, nErrores, QString());
}

bool TMantRemesasCobro::puedeLiquidar(const TRemesa& r, const QList<TVtoRemesa>& aVtos)
{
    // Only a saved, discounted bill remittance whose first due (in vtosRemesa's date order) is
    // still in situation 'D' can be liquidated. Once liquidated its dues are 'L', so a second call
    // is refused.
    return r.lExiste && r.lEfectos() && r.lDescontada() && !aVtos.isEmpty() && aVtos.front().cSitvto == u"D";
}

bool TMantRemesasCobro::liquidaRemesa(qint64 nRemesa)
{
    TRemesa r;
    QList<TVtoRemesa> aVtos;
    // The remittance is read and checked before the transaction opens. Failing either step returns
    // false with no message.
    if (!cargar(nRemesa, r, aVtos) || !puedeLiquidar(r, aVtos))
        return false;
    oCon_->BeginTrans();
    const qsizetype nErrores = oCon_->aErrores().size();
    // Every due marked with one statement, then their liquidation entries
    // posted together in the remittance's order.
    bool lOk = oCon_->exec(QStringLiteral("UPDATE vencimientos v SET sitvto = 'L' FROM unnest($1::text[], $2::numeric[], "
                                          "$3::numeric[]) AS k(s, n, nv) WHERE v.tipodoc = 'SV' AND v.seriefac = k.s AND "
                                          "v.numfac = k.n AND v.nvto = k.nv"),
                           clavesVtosRemesa(aVtos));
    if (lOk)
        if (TContabilizador* c = TPublic::contabilizador()) {
            QList<TVtoCob> aPostear;
            for (const TVtoRemesa& v : aVtos)
                aPostear << TVtoCob{v.cSerie.trimmed(), int(v.nNumero), v.nVto};
            lOk = c->liquidacionesVtoCob(aPostear);
        }
    // MSGINFO is shown only after a commit. On failure terminar has already shown the errors.
    if (!terminar(lOk, nErrores, QString()))
        return false;
    MSGINFO(MSG_LIQUIDADA, TITULO_ATENCION);
    return true;
}

// ------------------------------------------------------------------ receipts and files

QList<TReciboRemesa> TMantRemesasCobro::creaOmemTempRemesa(qint64 nRemesa, bool lAgrupa, bool* lOk,
                                                          const QDate& fFichero) const
{
    // $2 is the file date, or today when none is given. It caps the mandate dates estimated in the
    // md subquery.
    QList<TReciboRemesa> a;
    TQuery q(oCon_);
    // The mandates are worked out once per customer, never again for each due.
    const QString cSql =
        QStringLiteral("WITH md AS MATERIALIZED (%4) "
                       "SELECT %1 AS codigo, c.rsocialc, c.ncuentac, c.direccic, c.cpostalc, c.poblacic, v.seriefac, "
                       "v.numfac, v.fvto, %2, md.fmandato FROM vencimientos v "
                       "LEFT JOIN faccli f ON (f.tipodoc = 'SV' AND f.seriefac = v.seriefac AND f.numfac = v.numfac) "
                       "LEFT JOIN cliente c ON (c.codigoc = %1) "
                       "LEFT JOIN md ON (md.codigo = trim(%1)) "
                       "%3 "
                       "WHERE v.tipodoc = 'SV' AND v.nremesa = $1 ORDER BY 1, v.seriefac, v.numfac, v.nvto")
            .arg(QLatin1String(kCliente), QLatin1String(kRemesado), QLatin1String(kCobroRemesa), sqlMandatosRemesa());
    // The optional lOk tells a failed query apart from a remittance with no dues, since both
    // return an empty list.
    const bool lHecho =
        q.Query(cSql, {TValor(nRemesa), TValor(fFichero.isValid() ? fFichero : TReloj::hoy())});
    if (lOk)
        *lOk = lHecho;
    if (!lHecho)
        return a;
    // The technician gets the statement in the data folder.
    if (oP && oP->lTecnico) {
        QFile f(RUTADATOS(QStringLiteral("ConsultaSQLremesa.txt")));
        if (f.open(QIODevice::WriteOnly))
            f.write(cSql.toUtf8());
    }
    // When grouping, aPorCliente keeps the index of each customer's first receipt. Later dues add
    // their amount and invoice to it: invoices A/1 for 50 and A/2 for 30 give one receipt of 80
    // with "Fra. A/1 , A/2". The due date and mandate date come from the customer's first row in
    // key order.
    QHash<QString, int> aPorCliente;
    for (int i = 0; i < q.nRows(); ++i) {
        const QString cCodigo = q.valor(i, 0).toTexto().trimmed();
        const QString cFra = q.valor(i, 6).toTexto().trimmed() + u'/' + QString::number(q.valor(i, 7).toDecimal().toLongLong());
        if (lAgrupa && aPorCliente.contains(cCodigo)) {
            TReciboRemesa& r = a[aPorCliente.value(cCodigo)];
            r.totalimp += q.valor(i, 9).toDecimal();
            r.observa += QStringLiteral(" , ") + cFra;
            continue;
        }
        TReciboRemesa r;
        r.nRemesa = nRemesa;
        r.codigoc = cCodigo;
        r.rsocialc = q.valor(i, 1).toTexto().trimmed();
        r.ncuentac = q.valor(i, 2).toTexto().trimmed();
        r.direccic = q.valor(i, 3).toTexto().trimmed();
        r.cpostalc = q.valor(i, 4).toTexto().trimmed();
        r.poblacic = q.valor(i, 5).toTexto().trimmed();
        r.fvto = q.valor(i, 8).toFecha();
        r.totalimp = q.valor(i, 9).toDecimal();
        r.observa = QStringLiteral("Fra. ") + cFra;
        r.fMandato = q.valor(i, 10).toFecha();
        if (lAgrupa)
            aPorCliente.insert(cCodigo, int(a.size()));
        a << r;
    }
    return a;
}

// Builds the "informe" dataset from the receipts, with its columns in the order of aNombres.
TMarrayDataSet TMantRemesasCobro::datasetRecibos(const QList<TReciboRemesa>& a)
{
    QList<TFila> aFilas;
    for (const TReciboRemesa& r : a)
        aFilas << TFila{TValor(r.nRemesa), r.codigoc, r.rsocialc, r.ncuentac, r.direccic, r.cpostalc, r.totalimp,
                        r.observa, TValor(r.fvto), r.poblacic};
    const QStringList aNombres{"nremesa", "codigoc", "rsocialc", "ncuentac", "direccic",
                               "cpostalc", "totalimp", "observa", "fvto", "poblacic"};
    // With no receipts, the dataset still has typed columns: dates 'D' with width 8, nremesa and
    // totalimp 'N' with totalimp at 2 decimals, and the rest 'C' with width 40. The report
    // therefore opens empty instead of failing on missing fields.
    if (aFilas.isEmpty()) {
        TEstructura e;
        for (const QString& n : aNombres)
            e << TCampoSQL{n.toUpper(),
                           n == u"fvto" ? QStringLiteral("D")
                                        : (n == u"totalimp" || n == u"nremesa" ? QStringLiteral("N") : QStringLiteral("C")),
                           n == u"fvto" ? 8 : 40, n == u"totalimp" ? 2 : 0};
        return TMarrayDataSet(QStringLiteral("informe"), e);
    }
    return TMarrayDataSet(QStringLiteral("informe"), aFilas, aNombres);
}

bool TMantRemesasCobro::imprimirRemesa(const TRemesa& r)
{
    // Receipts are grouped per customer when cAgrupa is "S", the same rule generaRemesa uses.
    const QList<TReciboRemesa> a = creaOmemTempRemesa(r.nRemesa, r.cAgrupa.trimmed().toUpper() == u"S");
    const TMarrayDataSet oRecibos = datasetRecibos(a);
    const TMarrayDataSet oCabecera(QStringLiteral("oMemCabeceraRemesa"),
                                   {TFila{TValor(r.fFecha), r.cPrenif, r.cPresufij, r.cAgrupa, TValor(r.nRemesa)}},
                                   {"fechar", "prenif", "presufij", "agrupac", "nremesa"});
    // When the bImprimir hook is set it prints instead of TInformeSQL. Otherwise the report gets
    // the remittance number as both parameters 1 and 2, and the result says whether it was
    // printed.
    if (bImprimir)
        return bImprimir(INFORME, oRecibos, oCabecera);
    TInformeSQL oInf(INFORME, nullptr, {{1, TValor(r.nRemesa)}, {2, TValor(r.nRemesa)}});
    oInf.run({}, 0, &oRecibos, &oCabecera);
    return oInf.isImpreso();
}

QStringList TMantRemesasCobro::cuentasErroneas(const QList<TReciboRemesa>& a, bool lSoloEspana)
{
    // A receipt is listed when its account is not valid, or, with lSoloEspana, when entidadDe
    // finds no bank entity in it. Each line reads "code name: [account]".
    QStringList aMal;
    for (const TReciboRemesa& r : a)
        if (!Trecibo::cuentaValida(r.ncuentac) || (lSoloEspana && Trecibo::entidadDe(r.ncuentac).isEmpty()))
            aMal << r.codigoc + QStringLiteral(" ") + r.rsocialc + QStringLiteral(": [") + r.ncuentac + u']';
    return aMal;
}

namespace {

// The dues entering the remittance that fall after its date (dues already in
// it were accepted when they entered); none for a discounted remittance.
QList<const TVtoRemesa*> vtosQueVencenDespues(const TRemesa& r, const QList<TVtoRemesa>& aVtos)
{
    // The pointers point into aVtos, so they are only usable while that list lives unchanged. Only
    // dues with situation empty or 'P' are checked.
    QList<const TVtoRemesa*> a;
    if (r.lDescontada() || !r.fFecha.isValid())
        return a;
    for (const TVtoRemesa& v : aVtos) {
        const QString cSit = v.cSitvto.trimmed().toUpper();
        if ((cSit.isEmpty() || cSit == u"P") && v.fVto.isValid() && v.fVto > r.fFecha)
            a << &v;
    }
    return a;
}

} // namespace

int TMantRemesasCobro::vtosAntesDeVencer(const TRemesa& r, const QList<TVtoRemesa>& aVtos)
{
    // How many of those dues fall due after the remittance's date. A discounted remittance, or one
    // without a valid date, gives 0.
    return int(vtosQueVencenDespues(r, aVtos).size());
}

bool TMantRemesasCobro::confirmaCargoAnticipado(const TRemesa& r, const QList<TVtoRemesa>& aVtos)
{
    // With no such dues there is nothing to confirm, and the answer is yes.
    const QList<const TVtoRemesa*> a = vtosQueVencenDespues(r, aVtos);
    if (a.isEmpty())
        return true;
    // The message names the earliest of those dues, with its key and due date, together with the
    // remittance's date and the count.
    const TVtoRemesa* pPrimero =
        *std::min_element(a.cbegin(), a.cend(), [](const TVtoRemesa* x, const TVtoRemesa* y) { return x->fVto < y->fVto; });
    const QString cVto = claveTextoVtoRemesa(pPrimero->cSerie, pPrimero->nNumero, pPrimero->nVto);
    return MSGNOYES(MSG_CARGO_ANTICIPADO.arg(r.fFecha.toString(QStringLiteral("dd/MM/yyyy")), QString::number(a.size()),
                                             cVto, pPrimero->fVto.toString(QStringLiteral("dd/MM/yyyy"))),
                    TITULO_DECIDA);
}

bool TMantRemesasCobro::esEmpresa(const QString& cCif)
{
    // Spaces, hyphens and dots go, and so does a leading "ES". For example "es b-12.345.678"
    // becomes "B12345678": nine characters starting with a listed letter, so it counts as a
    // company. "X12345678" does not, because X is not in the list.
    QString c = cCif.trimmed().toUpper();
    c.remove(u' ');
    c.remove(u'-');
    c.remove(u'.');
    if (c.startsWith(u"ES"))
        c = c.mid(2);
    // K, L and M lead the ids of people without a personal number: not companies.
    static const QString cLetras = QStringLiteral("ABCDEFGHJNPQRSUVW");
    return c.size() == 9 && cLetras.contains(c.at(0));
}

bool TMantRemesasCobro::todosEmpresa(qint64 nRemesa) const
{
    TQuery q(oCon_);
    const QString cSql =
        QStringLiteral("SELECT DISTINCT coalesce(c.cifc, '') FROM vencimientos v "
                       "LEFT JOIN faccli f ON (f.tipodoc = 'SV' AND f.seriefac = v.seriefac AND f.numfac = v.numfac) "
                       "LEFT JOIN cliente c ON (c.codigoc = %1) WHERE v.tipodoc = 'SV' AND v.nremesa = $1")
            .arg(QLatin1String(kCliente));
    // A failed query, or a remittance with no dues, counts as "not all companies". A missing tax
    // id gives '' and fails esEmpresa.
    if (!q.Query(cSql, {TValor(nRemesa)}) || q.nRows() == 0)
        return false;
    for (int i = 0; i < q.nRows(); ++i)
        if (!esEmpresa(q.valor(i, 0).toTexto()))
            return false;
    return true;
}

bool TMantRemesasCobro::preguntaB2B(const TRemesa& r) const
{
    return todosEmpresa(r.nRemesa) ? MSGYESNO(MSG_B2B, TITULO_DECIDA) : MSGNOYES(MSG_B2B, TITULO_DECIDA);
}

bool TMantRemesasCobro::generaRemesa(const TRemesa& r, int nTipo, bool lB2B)
{
    // The same date goes to the receipts' query, the file's creation date and anotarMandatos, so
    // the mandate dates sent and the ones stored agree.
    const QDate fFichero = TReloj::hoy();
    bool lOk = false;
    const QList<TReciboRemesa> a = creaOmemTempRemesa(r.nRemesa, r.cAgrupa.trimmed().toUpper() == u"S", &lOk, fFichero);
    if (!lOk) {
        MSGSTOP(MSG_ERROR_FICHERO, TITULO_ATENCION);
        return false;
    }
    if (a.isEmpty()) {
        MSGALERT(MSG_SIN_RECIBOS, TITULO_ATENCION);
        return false;
    }
    // Cuaderno 19 carries Spanish account numbers only.
    QStringList aMal = cuentasErroneas(a, nTipo == 1);
    const qsizetype nCuentas = aMal.size();
    // An empty account is missing data, said as such (not an empty "[]").
    const bool lSinCuenta = r.cPrencuen.trimmed().isEmpty();
    // The presenter's account is listed with the customer accounts when it is invalid or has no
    // entity. An empty account is reported below as missing instead.
    if (!lSinCuenta && (!Trecibo::cuentaValida(r.cPrencuen) || Trecibo::entidadDe(r.cPrencuen).isEmpty()))
        aMal.prepend(QStringLiteral("Presentador ") + r.cPrenom + QStringLiteral(": [") + r.cPrencuen + u']');
    // The banks refuse a file without the names and the presenter's NIF. A
    // name counts by what the files can hold of it (no character the bank
    // admits: no name).
    auto sinNombre = [](const QString& c) { return Trecibo::textoPermitido(c, true).isEmpty(); };
    QStringList aFaltan;
    if (sinNombre(r.cPrenom))
        aFaltan << QStringLiteral("Presentador: falta el nombre");
    if (r.cPrenif.trimmed().isEmpty())
        aFaltan << QStringLiteral("Presentador: falta el NIF");
    if (lSinCuenta)
        aFaltan << QStringLiteral("Presentador: falta la cuenta bancaria");
    for (const TReciboRemesa& x : a)
        if (sinNombre(x.rsocialc))
            aFaltan << x.codigoc + QStringLiteral(": falta el nombre");
    if (!aMal.isEmpty() || !aFaltan.isEmpty()) {
        // MSG_CUENTAS is used only when every problem is a customer account. Example: one bad
        // customer account plus a bad presenter account makes aMal longer than nCuentas, so
        // MSG_DATOS is used.
        const bool lSoloCuentas = aFaltan.isEmpty() && aMal.size() == nCuentas;
        MSGALERT((lSoloCuentas ? MSG_CUENTAS : MSG_DATOS) + QStringLiteral(":\r\n") +
                     (aFaltan + aMal).join(QStringLiteral("\r\n")),
                 TITULO_ATENCION);
        return false;
    }
    // The flat file is written in Cuaderno 19 whichever norm the remittance
    // names.
    std::unique_ptr<Trecibo> w;
    // Type 2 writes a TreciboSEPA19 file, type 3 a TSepaXML with the B2B flag, and any other type
    // the Trecibo flat file.
    if (nTipo == 2)
        w = std::make_unique<TreciboSEPA19>(1);
    else if (nTipo == 3) {
        auto x = std::make_unique<TSepaXML>(1);
        x->setB2B(lB2B);
        w = std::move(x);
    } else
        w = std::make_unique<Trecibo>(1);
    // When New fails the method returns false, with no message shown here.
    if (!w->New(1))
        return false;
    WAITON(MSG_GENERANDO + QStringLiteral("\r\n") + w->cFilecli);
    w->nRemesa = r.nRemesa;
    w->cIdent = r.cPrenif;
    w->dFecha = fFichero;
    w->dFcargo = r.fFecha;
    w->cRSocial = r.cPrenom;
    w->cSufijo = r.cPresufij;
    w->cEntidadr = Trecibo::entidadDe(r.cPrencuen);
    // The office is characters 5 to 8 of the trimmed presenter account, and the entity comes from
    // entidadDe.
    w->cOficina = r.cPrencuen.trimmed().mid(4, 4);
    w->cCCord = r.cPrencuen;
    w->cCodINE = r.cPreine;
    w->cPlazaPre = r.cPreplaza;
    w->cPostPre = r.cPreposta;
    // The expected total (each receipt rounded to 2 decimals) and the receipt count are set before
    // Cab1 and Cab2 write the headers. After that, each receipt writes its mandatory record and
    // then its optional one.
    for (const TReciboRemesa& x : a) {
        w->nTotalPrevisto += x.totalimp.round(2);
        ++w->nRecibosPrevisto;
    }
    w->Cab1();
    w->Cab2();
    for (const TReciboRemesa& x : a) {
        w->IndObl(x.codigoc, x.rsocialc, x.ncuentac, x.totalimp, x.observa, x.fvto, x.codigoc, x.fMandato);
        w->IndOpc(x.codigoc, x.rsocialc, x.direccic, x.poblacic, x.cpostalc);
    }
    const bool lEscrito = w->End();
    WAITOFF();
    // A write failure shows the writer's own error, and mandates are not stored.
    if (!lEscrito) {
        MSGSTOP(w->cError, TITULO_ATENCION);
        return false;
    }
    // The SEPA file took the mandates' dates to the bank: from now on they
    // are kept. A file whose dates could not be kept is not left behind.
    // One message says so, with the server's reason.
    QString cError;
    bool lAnotados = true;
    // Only the SEPA types (2 and 3) store mandate dates. The flat file leaves mandatocli
    // untouched.
    if (nTipo == 2 || nTipo == 3) {
        TSinAlertas oSinAlertas(*oCon_);
        lAnotados = anotarMandatos(r.nRemesa, fFichero, &cError);
    }
    if (!lAnotados) {
        // The file just written is deleted, so no file goes to the bank with mandate dates that
        // were not stored.
        QFile::remove(w->cFilecli);
        MSGSTOP(cError.isEmpty() ? MSG_ERROR_FICHERO : MSG_ERROR_FICHERO + QStringLiteral("\r\n") + cError,
                TITULO_ATENCION);
        return false;
    }
    MSGINFO(MSG_FIN + QStringLiteral("\r\n") + w->cFilecli, TITULO_REALIZADA);
    return true;
}
