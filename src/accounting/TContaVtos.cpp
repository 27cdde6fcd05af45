/*
 * Posts an invoice's dues to the ledger: bill and note documents, their collections or payments,
 * and in TContaVtocob the bank discount of remitted bills and its liquidation. leerVtos,
 * leerCobros, cobrosRemesa and cabecera answer from a shared TPrecargaVtos when precargar has
 * loaded the invoice, and otherwise each runs its own query. All of them key data as
 * series|number, plus |due where needed. Each posting builds a TAsientoAuto keyed by
 * TVieneasi::vto and hands it to grabarAsiento, or deletes the entries under that key when nothing
 * is left to post. borrarHuerfanos removes the keyed entries of dues that no longer exist.
 */
#include "accounting/TContaVtos.h"

#include "accounting/TContaPGC.h"
#include "base/TCadenas.h"
#include "documents/TVieneasi.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "treasury/TMantRemesasCobro.h"

#include <algorithm>

namespace {

// One due from a row whose columns, from nCol on, are nvto, fvto, ptsvto,
// tipocobr, numdoc, ccclipro, ccaja, sitvto, nremesa.
TVtoConta leerVto(const TQuery& q, int i, int nCol)
{
    // Due and remittance numbers arrive as decimals and are narrowed. Type and situation are
    // upper-cased, so comparisons with "L", "D" or "R" ignore case.
    TVtoConta v;
    v.nVto = q.valor(i, nCol).toDecimal().toInt();
    v.fVto = q.valor(i, nCol + 1).toFecha();
    v.nImporte = q.valor(i, nCol + 2).toDecimal();
    v.cTipo = q.valor(i, nCol + 3).toTexto().trimmed().toUpper();
    v.cNumdoc = q.valor(i, nCol + 4).toTexto().trimmed();
    v.cCliPro = q.valor(i, nCol + 5).toTexto().trimmed();
    v.cCaja = q.valor(i, nCol + 6).toTexto().trimmed();
    v.cSituacion = q.valor(i, nCol + 7).toTexto().trimmed().toUpper();
    v.nRemesa = q.valor(i, nCol + 8).toDecimal().toInt();
    return v;
}

} // namespace

QString TContaVtos::claveFra(const QString& cSerie, qint64 nNumero) const
{
    // The sales or purchase key format is chosen by lCliente_. borrarTipo and borrarHuerfanos stop
    // when the key is empty.
    return lCliente_ ? TVieneasi::fraVenta(cSerie, nNumero) : TVieneasi::fraCompra(cSerie, nNumero);
}

// ------------------------------------------------------------------ reading

QList<TVtoConta> TContaVtos::leerVtos(const QString& cSerie, qint64 nNumero, int nVto)
{
    QList<TVtoConta> a;
    // A preloaded invoice is answered from memory even when it has no dues there, filtered by due
    // number as the query would be.
    if (TPrecargaVtos* p = precargada(cSerie, nNumero)) {
        for (const TVtoConta& v : p->aVtos.value(cSerie.trimmed() + u'|' + QString::number(nNumero)))
            if (nVto <= 0 || v.nVto == nVto)
                a << v;
        return a;
    }
    // A due number of zero or less reads every due; a positive one adds $4.
    QList<TValor> aParams{tipodoc(), cSerie.trimmed(), TValor(nNumero)};
    QString cSql = QStringLiteral("SELECT nvto, fvto, ptsvto, tipocobr, numdoc, ccclipro, ccaja, sitvto, nremesa "
                                  "FROM vencimientos WHERE tipodoc = $1 AND seriefac = $2 AND numfac = $3");
    if (nVto > 0) {
        cSql += QStringLiteral(" AND nvto = $4");
        aParams << TValor(nVto);
    }
    TQuery q(oCon());
    // The rows are ordered by due and then id, the same order precargar loads them in.
    if (!q.Query(cSql + QStringLiteral(" ORDER BY nvto, id"), aParams)) {
        // A failed read logs the error on the connection and returns an empty list.
        oCon()->AddError(q.nError(), q.cError());
        return a;
    }
    for (int i = 0; i < q.nRows(); ++i)
        a << leerVto(q, i, 0);
    return a;
}

QList<TCobroConta> TContaVtos::leerCobros(const QString& cSerie, qint64 nNumero, int nVto)
{
    QList<TCobroConta> a;
    // For a preloaded invoice, the list under series|number|due is returned, empty when that due
    // has no collections.
    if (TPrecargaVtos* p = precargada(cSerie, nNumero))
        return p->aCobros.value(cSerie.trimmed() + u'|' + QString::number(nNumero) + u'|' + QString::number(nVto));
    TQuery q(oCon());
    // Ordered by date and then id, so the first row is the earliest collection.
    if (!q.Query(QStringLiteral("SELECT fechacob, document, ccclipro, ccaja, ptscobra, id FROM histcobpag WHERE tipodoc = $1 "
                                "AND seriefac = $2 AND numfac = $3 AND nvto = $4 ORDER BY fechacob, id"),
                 {tipodoc(), cSerie.trimmed(), TValor(nNumero), TValor(nVto)})) {
        oCon()->AddError(q.nError(), q.cError());
        return a;
    }
    for (int i = 0; i < q.nRows(); ++i)
        a << TCobroConta{q.valor(i, 0).toFecha(), q.valor(i, 1).toTexto().trimmed(), q.valor(i, 2).toTexto().trimmed(),
                         q.valor(i, 3).toTexto().trimmed(), q.valor(i, 4).toDecimal(),
                         q.valor(i, 5).toDecimal().toLongLong()};
    return a;
}

QSet<qint64> TContaVtos::cobrosRemesa(const QString& cSerie, qint64 nNumero, int nVto, qint64 nRemesa)
{
    QSet<qint64> a;
    // Without a remittance there are no rows to single out.
    if (nRemesa <= 0)
        return a;
    // A row belongs to the remittance when remesavto records its id for that remittance, or when
    // its note, with trailing blanks dropped, ends with the remittance's suffix.
    const QString cSufijo = TMantRemesasCobro::sufijoCobro(nRemesa);
    if (TPrecargaVtos* p = precargada(cSerie, nNumero)) {
        const QString k = cSerie.trimmed() + u'|' + QString::number(nNumero) + u'|' + QString::number(nVto);
        QSet<qint64> aRegistro;
        for (const auto& [nRem, nId] : p->aRegistros.value(k))
            if (nRem == nRemesa)
                aRegistro.insert(nId);
        const QList<TCobroConta> aCobros = p->aCobros.value(k);
        const QList<QString> aNotas = p->aNotas.value(k);
        for (int i = 0; i < aCobros.size(); ++i) {
            // Collections and notes are appended together per due, so index i pairs each note with
            // its row.
            QString cNota = aNotas.value(i);
            while (cNota.endsWith(u' '))
                cNota.chop(1);
            if (aRegistro.contains(aCobros.at(i).nId) || cNota.endsWith(cSufijo))
                a.insert(aCobros.at(i).nId);
        }
        return a;
    }
    TQuery q(oCon());
    // $7 is the suffix length, so right() compares as many characters as endsWith does in the
    // preloaded path.
    if (!q.Query(QStringLiteral("SELECT h.id FROM histcobpag h WHERE h.tipodoc = $1 AND h.seriefac = $2 AND h.numfac = $3 "
                                "AND h.nvto = $4 AND (h.id IN (SELECT rv.idcobro FROM remesavto rv WHERE rv.tipodoc = $1 "
                                "AND rv.seriefac = $2 AND rv.numfac = $3 AND rv.nvto = $4 AND rv.nremesa = $5) OR "
                                "right(rtrim(h.observa), $7) = $6)"),
                 {tipodoc(), cSerie.trimmed(), TValor(nNumero), TValor(nVto), TValor(nRemesa), cSufijo,
                  TValor(qint64(cSufijo.size()))})) {
        oCon()->AddError(q.nError(), q.cError());
        return a;
    }
    for (int i = 0; i < q.nRows(); ++i)
        a.insert(q.valor(i, 0).toDecimal().toLongLong());
    return a;
}

TCabeceraVtos TContaVtos::cabecera(const QString& cSerie, qint64 nNumero)
{
    const QString k = claveFra(cSerie, nNumero);
    // The last header read is kept with its key, so repeated calls for one invoice skip the query.
    // A missing invoice is cached too, with lExiste false.
    if (k == cClaveCabecera_)
        return oCabecera_;
    // Preloaded headers are returned without touching the one-entry cache.
    if (TPrecargaVtos* p = precargada(cSerie, nNumero))
        return p->aCabeceras.value(cSerie.trimmed() + u'|' + QString::number(nNumero));
    TCabeceraVtos h;
    TQuery q(oCon());
    const QString cSql =
        lCliente_ ? QStringLiteral("SELECT ffaccl, document, codigoc FROM faccli WHERE tipodoc = $1 AND seriefac = $2 "
                                   "AND numfac = $3 LIMIT 1")
                  : QStringLiteral("SELECT freg, document, codigop FROM facpro WHERE tipodoc = $1 AND seriefac = $2 "
                                   "AND numfac = $3 LIMIT 1");
    if (q.Query(cSql, {tipodoc(), cSerie.trimmed(), TValor(nNumero)}) && q.nRows() > 0)
        h = TCabeceraVtos{true, q.valor(0, 0).toFecha(), q.valor(0, 1).toTexto().trimmed(),
                          q.valor(0, 2).toTexto().trimmed()};
    cClaveCabecera_ = k;
    oCabecera_ = h;
    return h;
}

// ------------------------------------------------------------------ reading at once

TPrecargaVtos* TContaVtos::precargada(const QString& cSerie, qint64 nNumero)
{
    // An invoice counts as loaded only if precargar listed it, even when its queries returned
    // nothing for it.
    TPrecargaVtos* p = precargaVtos(lCliente_).get();
    return p && p->aFras.contains(cSerie.trimmed() + u'|' + QString::number(nNumero)) ? p : nullptr;
}

void TContaVtos::soltarPrecarga()
{
    // Only this holder's reference is reset; any other owner of the shared pointer keeps its data.
    precargaVtos(lCliente_).reset();
}

void TContaVtos::precargar(const QList<QPair<QString, qint64>>& aFras)
{
    // A fresh preload is built and installed only at the end. Until then, and whenever a query
    // fails, readers keep the previous preload or the database.
    auto p = std::make_shared<TPrecargaVtos>();
    QStringList aSeries, aNumeros;
    for (const auto& [cSerie, n] : aFras) {
        const QString k = cSerie.trimmed() + u'|' + QString::number(n);
        // Each invoice is listed once, so the series and number arrays stay aligned.
        if (p->aFras.contains(k))
            continue;
        p->aFras.insert(k);
        aSeries << cSerie.trimmed();
        aNumeros << QString::number(n);
    }
    if (aSeries.isEmpty() || !oCon())
        return;
    // Series and numbers travel as two parallel arrays that unnest pairs back up. The numbers go
    // as a numeric array literal such as {12,15}.
    const QList<TValor> aClaves{tipodoc(), ARRAYTEXTO(aSeries), u'{' + aNumeros.join(u',') + u'}'};
    const QString cFras = QStringLiteral("unnest($2::text[], $3::numeric[]) AS k(s, n)");
    // clave rebuilds series|number from columns 0 and 1, and claveVto adds the due from column 2.
    // These match the keys the readers look up.
    auto clave = [](const TQuery& q, int i) {
        return q.valor(i, 0).toTexto().trimmed() + u'|' + QString::number(q.valor(i, 1).toDecimal().toLongLong());
    };
    auto claveVto = [&](const TQuery& q, int i) {
        return clave(q, i) + u'|' + QString::number(q.valor(i, 2).toDecimal().toInt());
    };
    TQuery q(oCon());
    // The dues, as leerVtos reads them.
    if (!q.Query(QStringLiteral("SELECT v.seriefac, v.numfac, v.nvto, v.fvto, v.ptsvto, v.tipocobr, v.numdoc, v.ccclipro, "
                                "v.ccaja, v.sitvto, v.nremesa FROM %1 JOIN vencimientos v ON (v.tipodoc = $1 AND "
                                "v.seriefac = k.s AND v.numfac = k.n) ORDER BY v.seriefac, v.numfac, v.nvto, v.id")
                     .arg(cFras),
                 aClaves)) {
        oCon()->AddError(q.nError(), q.cError());
        return;
    }
    QStringList aCodigos, aCuentas;
    for (int i = 0; i < q.nRows(); ++i) {
        // The due's columns start at 2, after series and number.
        const TVtoConta v = leerVto(q, i, 2);
        // Every party code and cash account met is gathered for one account preload at the end.
        aCodigos << v.cCliPro;
        aCuentas << v.cCaja;
        p->aVtos[clave(q, i)] << v;
    }
    // The collection rows, as leerCobros reads them, with their notes.
    if (!q.Query(QStringLiteral("SELECT h.seriefac, h.numfac, h.nvto, h.fechacob, h.document, h.ccclipro, h.ccaja, "
                                "h.ptscobra, h.id, h.observa FROM %1 JOIN histcobpag h ON (h.tipodoc = $1 AND h.seriefac = "
                                "k.s AND h.numfac = k.n) ORDER BY h.seriefac, h.numfac, h.nvto, h.fechacob, h.id")
                     .arg(cFras),
                 aClaves)) {
        oCon()->AddError(q.nError(), q.cError());
        return;
    }
    for (int i = 0; i < q.nRows(); ++i) {
        const QString k = claveVto(q, i);
        p->aCobros[k] << TCobroConta{q.valor(i, 3).toFecha(), q.valor(i, 4).toTexto().trimmed(),
                                     q.valor(i, 5).toTexto().trimmed(), q.valor(i, 6).toTexto().trimmed(),
                                     q.valor(i, 7).toDecimal(), q.valor(i, 8).toDecimal().toLongLong()};
        // The note is kept untrimmed; cobrosRemesa strips only trailing blanks.
        p->aNotas[k] << q.valor(i, 9).toTexto();
        // Holds the distinct due numbers with collections per invoice, sorted below as
        // postearCobros' own query returns them.
        QList<int>& aN = p->aNvtosCobro[clave(q, i)];
        const int n = q.valor(i, 2).toDecimal().toInt();
        if (!aN.contains(n))
            aN << n;
        aCodigos << q.valor(i, 5).toTexto().trimmed();
        aCuentas << q.valor(i, 6).toTexto().trimmed();
    }
    for (QList<int>& aN : p->aNvtosCobro)
        std::sort(aN.begin(), aN.end());
    // The remittances' records of the dues (customers' only).
    if (lCliente_) {
        if (!q.Query(QStringLiteral("SELECT rv.seriefac, rv.numfac, rv.nvto, rv.nremesa, rv.idcobro FROM %1 JOIN remesavto "
                                    "rv ON (rv.tipodoc = $1 AND rv.seriefac = k.s AND rv.numfac = k.n)")
                         .arg(cFras),
                     aClaves)) {
            oCon()->AddError(q.nError(), q.cError());
            return;
        }
        // Each record pairs a remittance number with a collection id.
        for (int i = 0; i < q.nRows(); ++i)
            p->aRegistros[claveVto(q, i)] << QPair<qint64, qint64>{q.valor(i, 3).toDecimal().toLongLong(),
                                                                   q.valor(i, 4).toDecimal().toLongLong()};
    }
    // The invoices' headers, as cabecera reads them.
    if (!q.Query(QStringLiteral("SELECT DISTINCT ON (f.seriefac, f.numfac) f.seriefac, f.numfac, %2 FROM %1 JOIN %3 f ON "
                                "(f.tipodoc = $1 AND f.seriefac = k.s AND f.numfac = k.n) ORDER BY f.seriefac, f.numfac")
                     .arg(cFras,
                          lCliente_ ? QStringLiteral("f.ffaccl, f.document, f.codigoc")
                                    : QStringLiteral("f.freg, f.document, f.codigop"),
                          lCliente_ ? QStringLiteral("faccli") : QStringLiteral("facpro")),
                 aClaves)) {
        oCon()->AddError(q.nError(), q.cError());
        return;
    }
    for (int i = 0; i < q.nRows(); ++i) {
        p->aCabeceras.insert(clave(q, i), TCabeceraVtos{true, q.valor(i, 2).toFecha(), q.valor(i, 3).toTexto().trimmed(),
                                                        q.valor(i, 4).toTexto().trimmed()});
        aCodigos << q.valor(i, 4).toTexto().trimmed();
    }
    // The customers (suppliers) and the accounts their entries use.
    precargarTerceros(lCliente_, aCodigos);
    // For each distinct non-empty code, its account, its bill and note accounts and, for
    // customers, its discounted-bill account are added, so the later postings find those names
    // cached.
    for (const QString& cCodigo : QSet<QString>(aCodigos.begin(), aCodigos.end())) {
        if (cCodigo.isEmpty())
            continue;
        const QString a = lCliente_ ? getCCcliente(cCodigo) : getCCprovee(cCodigo);
        aCuentas << a;
        for (const char* t : {"L", "P"}) {
            TVtoConta v;
            v.cTipo = QString::fromLatin1(t);
            aCuentas << cuentaEfecto(v, a);
        }
        if (lCliente_ && !ccEfdescon.isEmpty())
            aCuentas << cuentaDerivada(ccEfdescon, a, 5);
    }
    // The account the discount entries post their debt to is preloaded too.
    aCuentas << ccDeudasef;
    pgc().precargar(aCuentas);
    // Reached only when every query succeeded.
    precargaVtos(lCliente_) = p;
}

// ------------------------------------------------------------------ accounts

QString TContaVtos::cuentaTercero(const QString& cCodigo, QString* cNombre)
{
    return lCliente_ ? getCCcliente(cCodigo, cNombre, true) : getCCprovee(cCodigo, cNombre, true);
}

QString TContaVtos::cuentaEfecto(const TVtoConta& v, const QString& cCuenta) const
{
    // Any type other than "L" is treated as a note, and the prefix is chosen by side and type.
    const bool lLetra = v.cTipo == u"L";
    const QString cGrupo = lCliente_ ? (lLetra ? ccLetracli : ccPagareCli) : (lLetra ? ccLetraPro : ccPagarePro);
    return cuentaDerivada(cGrupo, cCuenta, 4);
}

QString TContaVtos::cuentaDocumento(const TVtoConta* v, const QString& cCuenta) const
{
    // Without a due, or for one that is not documented, the party's own account is used.
    return v && v->isDocumentado() ? cuentaEfecto(*v, cCuenta) : cCuenta;
}

// ------------------------------------------------------------------ removal

bool TContaVtos::borrarTipo(const QString& cSerie, qint64 nNumero, QChar cTipo, int nVto)
{
    const QString cFra = claveFra(cSerie, nNumero);
    // Due numbers above VTO_MAXIMO and an empty invoice key are refused.
    if (nVto > TVieneasi::VTO_MAXIMO || cFra.isEmpty())
        return false;
    // A single due deletes by its own key. Otherwise the stored keys for all dues of this type are
    // looked up first and each one is deleted.
    if (nVto > 0)
        return delAsientosVieneasi(TVieneasi::vto(cFra, cTipo, nVto));
    bool lBorrado = false;
    TQuery q(oCon());
    if (q.Query(QStringLiteral("SELECT DISTINCT vieneasi FROM asiento WHERE tipoasi = $1 AND vieneasi = ANY ($2::text[])"),
                {TIPO_GENERAL, ARRAYTEXTO(TVieneasi::vtos(cFra, cTipo))}))
        for (int i = 0; i < q.nRows(); ++i)
            lBorrado = delAsientosVieneasi(q.valor(i, 0).toTexto()) || lBorrado;
    return lBorrado;
}

void TContaVtos::borrarHuerfanos(const QString& cSerie, qint64 nNumero, QChar cTipo, const QSet<int>& aVigentes)
{
    const QString cFra = claveFra(cSerie, nNumero);
    // A regeneration has removed the entries it posts again.
    if (cFra.isEmpty() || !lLimpiarVtosHuerfanos())
        return;
    QStringList aClaves;
    // Every due number from 1 to VTO_MAXIMO that is not in aVigentes is a candidate: with dues 1
    // and 2 alive, entries keyed for due 3 onward are removed.
    for (int n = 1; n <= TVieneasi::VTO_MAXIMO; ++n)
        if (!aVigentes.contains(n))
            aClaves << TVieneasi::vto(cFra, cTipo, n);
    TQuery q(oCon());
    if (q.Query(QStringLiteral("SELECT DISTINCT vieneasi FROM asiento WHERE tipoasi = $1 AND vieneasi = ANY ($2::text[])"),
                {TIPO_GENERAL, ARRAYTEXTO(aClaves)}))
        for (int i = 0; i < q.nRows(); ++i)
            delAsientosVieneasi(q.valor(i, 0).toTexto());
}

// ------------------------------------------------------------------ due documents

void TContaVtos::postearDocumentos(const QString& cSerie, qint64 nNumero, int nVto, const QDate& fRemesa)
{
    const QList<TVtoConta> aVtos = leerVtos(cSerie, nNumero, nVto);
    // Orphans are cleaned only on a whole-invoice pass, since a single due says nothing about the
    // others.
    if (nVto <= 0) {
        QSet<int> aVigentes;
        for (const TVtoConta& v : aVtos)
            aVigentes.insert(v.nVto);
        borrarHuerfanos(cSerie, nNumero, u'V', aVigentes);
    }
    if (aVtos.isEmpty())
        return;
    const TCabeceraVtos h = cabecera(cSerie, nNumero);
    // A due in a remittance also gets a discount entry, and postearDescuento decides whether that
    // entry applies.
    for (const TVtoConta& v : aVtos) {
        postearDocumento(cSerie, nNumero, v, h);
        if (v.nRemesa > 0)
            postearDescuento(cSerie, nNumero, v, h, fRemesa);
    }
}

void TContaVtos::postearDocumento(const QString& cSerie, qint64 nNumero, const TVtoConta& v, const TCabeceraVtos& h)
{
    const QString cClave = TVieneasi::vto(claveFra(cSerie, nNumero), u'V', v.nVto);
    if (cClave.isEmpty())
        return;
    // Only bills and notes with their document number are posted.
    if (!v.isDocumentado() || !h.lExiste) {
        // An undocumented due or a missing invoice has its earlier document entry removed, so a
        // due that stops being a bill or note loses its entry.
        delAsientosVieneasi(cClave);
        return;
    }
    QString cNombre;
    // The due's own party code wins over the invoice's.
    const QString a = cuentaTercero(v.cCliPro.isEmpty() ? h.cTercero : v.cCliPro, &cNombre);
    const QString b = cuentaEfecto(v, a);
    const bool lLetra = v.cTipo == u"L";
    const QString cConcepto = QStringLiteral("Fra: ") + cSerie.trimmed() + u'/' + numero6(nNumero) + u'V' +
                              QString::number(v.nVto) +
                              (lLetra ? (isCliente() ? LETRA : LETRA_PROVEEDOR) : PAGARE) + a + u'-' + cNombre;
    // The entry is dated and documented as the invoice.
    TAsientoAuto e{cClave, h.fFecha, h.cDocumento, {}};
    // The customer's debt moves to the bill or note; the supplier's the other way.
    e.linea(a, cConcepto, !isCliente(), v.nImporte);
    e.linea(b, cConcepto, isCliente(), v.nImporte);
    grabarAsiento(e);
}

// ------------------------------------------------------------------ collections and payments

void TContaVtos::postearCobros(const QString& cSerie, qint64 nNumero, int nVto)
{
    // A single due posts only that due's collections, passing its due row, or null when the due is
    // gone.
    if (nVto > 0) {
        const QList<TVtoConta> a = leerVtos(cSerie, nNumero, nVto);
        postearCobro(cSerie, nNumero, nVto, a.isEmpty() ? nullptr : &a.front());
        return;
    }
    QList<int> aNumeros;
    TQuery q(oCon());
    // On a whole invoice, the due numbers with collections come from the preload or from one
    // query. Entries of dues with no collections are removed first.
    if (TPrecargaVtos* p = precargada(cSerie, nNumero))
        aNumeros = p->aNvtosCobro.value(cSerie.trimmed() + u'|' + QString::number(nNumero));
    else if (q.Query(QStringLiteral("SELECT DISTINCT nvto FROM histcobpag WHERE tipodoc = $1 AND seriefac = $2 AND numfac = $3 "
                               "ORDER BY nvto"),
                {tipodoc(), cSerie.trimmed(), TValor(nNumero)}))
        for (int i = 0; i < q.nRows(); ++i)
            aNumeros << q.valor(i, 0).toDecimal().toInt();
    borrarHuerfanos(cSerie, nNumero, u'H', QSet<int>(aNumeros.begin(), aNumeros.end()));
    if (aNumeros.isEmpty())
        return;
    const QList<TVtoConta> aVtos = leerVtos(cSerie, nNumero);
    // Each due number is matched to its due row, or to null when the row is gone, in which case
    // postearCobro posts to the plain party account.
    for (int n : aNumeros) {
        const TVtoConta* v = nullptr;
        for (const TVtoConta& x : aVtos)
            if (x.nVto == n)
                v = &x;
        postearCobro(cSerie, nNumero, n, v);
    }
}

void TContaVtos::postearCobro(const QString& cSerie, qint64 nNumero, int nVto, const TVtoConta* v)
{
    const QString cClave = TVieneasi::vto(claveFra(cSerie, nNumero), u'H', nVto);
    if (cClave.isEmpty())
        return;
    QList<TCobroConta> aCobros = leerCobros(cSerie, nNumero, nVto);
    // The collection rows a customer's remittance added, read once.
    const QSet<qint64> aRemesa = v && isCliente() && v->nRemesa > 0 && !aCobros.isEmpty()
                                     ? cobrosRemesa(cSerie, nNumero, nVto, v->nRemesa)
                                     : QSet<qint64>();
    // A bill or note discounted at the bank: what the remittance collected is
    // posted by its discount entry; the collections made before it stay here.
    if (v && v->isEfecto() && (v->cSituacion == u"D" || v->cSituacion == u"L"))
        aCobros.removeIf([&](const TCobroConta& c) { return aRemesa.contains(c.nId); });
    // When no collections are left, the collection entry under this key is removed.
    if (aCobros.isEmpty()) {
        delAsientosVieneasi(cClave);
        return;
    }
    const TCobroConta& c0 = aCobros.front();
    // A receipt or cheque discounted at the bank: the entry is the bank's
    // collection, dated and documented as the row the remittance added; the
    // collections made before it stay among its lines. (A discounted bill's
    // rows of the remittance left above: its entry takes the first row.)
    const auto oRemesa =
        std::find_if(aCobros.cbegin(), aCobros.cend(), [&](const TCobroConta& c) { return aRemesa.contains(c.nId); });
    const TCobroConta& oFecha = oRemesa != aCobros.cend() ? *oRemesa : c0;
    // The party comes from the first collection, then from the due, then from the invoice.
    QString cCodigo = c0.cCliPro;
    if (cCodigo.isEmpty() && v)
        cCodigo = v->cCliPro;
    if (cCodigo.isEmpty())
        cCodigo = cabecera(cSerie, nNumero).cTercero;
    const QString a = cuentaTercero(cCodigo);
    // A documented due is collected from its bill or note account; any other due from the party's
    // account.
    const QString cCuenta = cuentaDocumento(v, a);
    const QString cConcepto = (isCliente() ? QStringLiteral("Cobro Fra. ") : QStringLiteral("Pago Fra. ")) +
                              cSerie.trimmed() + u'/' + numero6(nNumero) + QStringLiteral("Vto: ") +
                              QString::number(nVto) + (isCliente() ? QStringLiteral(" Cli:") : QStringLiteral(" Prov:")) +
                              cCuenta;
    // One line carries the total on the party side, and each collection gets its own line on its
    // cash account. Collections of 60 and 40 give one line of 100 and two lines of 60 and 40.
    TDecimal nTotal;
    for (const TCobroConta& c : aCobros)
        nTotal += c.nImporte;
    TAsientoAuto e{cClave, oFecha.fFecha, oFecha.cDocumento, {}};
    e.linea(cCuenta, cConcepto, !isCliente(), nTotal);
    for (const TCobroConta& c : aCobros)
        e.linea(c.cCaja, cConcepto, isCliente(), c.nImporte);
    grabarAsiento(e);
}

// ------------------------------------------------------------------ remittances

void TContaVtocob::newVtoCob(const QString& cSerie, qint64 nNumero, int nVto, const QDate& fRemesa)
{
    // Posts the dues' documents and, with the remittance date, their discounts.
    postearDocumentos(cSerie, nNumero, nVto, fRemesa);
}

bool TContaVtocob::delVtoCob(const QString& cSerie, qint64 nNumero, int nVto)
{
    return borrarTipo(cSerie, nNumero, u'V', nVto);
}

bool TContaVtocob::delVtoCobRemesa(const QString& cSerie, qint64 nNumero, int nVto)
{
    if (nVto < 1)
        return false;
    // Both the discount (R) and liquidation (L) entries are removed. Both calls run before their
    // results are combined, so neither one is skipped.
    const bool lR = borrarTipo(cSerie, nNumero, u'R', nVto);
    const bool lL = borrarTipo(cSerie, nNumero, u'L', nVto);
    return lR || lL;
}

TDecimal TContaVtocob::importeRemesado(const QString& cSerie, qint64 nNumero, const TVtoConta& v)
{
    // The bank advances what the remittance collected: the bill's amount less
    // what was collected before it.
    const QSet<qint64> aRemesa = cobrosRemesa(cSerie, nNumero, v.nVto, v.nRemesa);
    // With no remittance rows identified, the whole due amount is taken.
    if (aRemesa.isEmpty())
        return v.nImporte;
    TDecimal n;
    // A bill of 100 with 30 collected earlier and a remittance row of 70 gives 70.
    for (const TCobroConta& c : leerCobros(cSerie, nNumero, v.nVto))
        if (aRemesa.contains(c.nId))
            n += c.nImporte;
    return n;
}

void TContaVtocob::postearDescuento(const QString& cSerie, qint64 nNumero, const TVtoConta& v,
                                    const TCabeceraVtos& h, const QDate& fRemesa)
{
    // Only with the remittance's date, for a discounted bill or note (a due
    // remitted for collection has no discount).
    if (!fRemesa.isValid() || v.cSituacion == u"R" || !v.isEfecto() || !h.lExiste)
        return;
    const QString cClave = TVieneasi::vto(claveFra(cSerie, nNumero), u'R', v.nVto);
    QString cNombre;
    const QString a = cuentaTercero(v.cCliPro.isEmpty() ? h.cTercero : v.cCliPro, &cNombre);
    const QString b = cuentaDocumento(&v, a);
    // The entry has two balanced pairs for the remitted amount: the discounted-bill account
    // against the bill or note account, and the due's cash account against ccDeudasef.
    const QString d = cuentaDerivada(ccEfdescon, a, 5);
    const QString cConcepto = QStringLiteral("Fra: ") + cSerie.trimmed() + u'/' + numero6(nNumero) + u'R' +
                              QString::number(v.nVto) + (v.cTipo == u"L" ? LETRA : PAGARE) + a + u'-' + cNombre;
    const TDecimal n = importeRemesado(cSerie, nNumero, v);
    TAsientoAuto e{cClave, fRemesa, h.cDocumento, {}};
    e.linea(d, cConcepto, true, n);
    e.linea(b, cConcepto, false, n);
    e.linea(v.cCaja, cConcepto, true, n);
    e.linea(ccDeudasef, cConcepto, false, n);
    grabarAsiento(e);
}

void TContaVtocob::newAsientoVtoLiquidaREMESA(const QString& cSerie, qint64 nNumero, int nVto)
{
    const QList<TVtoConta> a = leerVtos(cSerie, nNumero, nVto);
    // Only one positive due is liquidated, and an absent due does nothing.
    if (nVto < 1 || a.isEmpty())
        return;
    const TVtoConta& v = a.front();
    // Only a discounted bill or note is liquidated: its discount entry is what this one closes.
    if (v.cSituacion != u"L" || !v.isEfecto())
        return;
    const TCabeceraVtos h = cabecera(cSerie, nNumero);
    if (!h.lExiste)
        return;
    const QString cCuenta = cuentaTercero(v.cCliPro.isEmpty() ? h.cTercero : v.cCliPro);
    const QString cConcepto =
        CONCEPTO_LIQUIDACION + cSerie.trimmed() + u'/' + numero6(nNumero) + u'H' + QString::number(v.nVto);
    // The entry is dated on the due's maturity and keyed with L, the key delVtoCobRemesa removes.
    TAsientoAuto e{TVieneasi::vto(claveFra(cSerie, nNumero), u'L', v.nVto), v.fVto, h.cDocumento, {}};
    const TDecimal n = importeRemesado(cSerie, nNumero, v);
    // These two lines repeat the discount entry's ccDeudasef and discounted-bill lines with their
    // sides swapped.
    e.linea(ccDeudasef, cConcepto, true, n);
    e.linea(cuentaDerivada(ccEfdescon, cCuenta, 5), cConcepto, false, n);
    grabarAsiento(e);
}
