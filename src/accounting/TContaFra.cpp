/*
 * Turns one sales or purchase invoice header into a balanced accounting entry and writes it, alone
 * or with its due documents in one transaction. leerFra and filasPeriodo read the header into a
 * map keyed by lowercase column name, and the subclass's construir turns that map into lines.
 * construir adds lines in a fixed order: the counterpart, then the bases, then the VAT lines (the
 * first one taking any admitted rounding difference), then the discount and retention pairs.
 * cuadrar runs last and closes whatever difference is left. The shared VAT helpers read the
 * company rate tables porciva and porcrec, indexed from 1 to 6.
 */
#include "accounting/TContaFra.h"

#include "accounting/TContaVtos.h"
#include "documents/TVieneasi.h"
#include "base/TCadenas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TImportesDoc.h"

namespace {

// Looks the key up as given, so it must be lowercase to match the keys stored by leerFra and
// filasPeriodo; a missing column gives a default TValor.
TValor campo(const TFilaFra& f, const char* c)
{
    return f.value(QString::fromLatin1(c));
}

TDecimal numero(const TFilaFra& f, const QString& c)
{
    return f.value(c).toDecimal();
}

// Eighteen names in the order base1, iva1, re1 … base6, iva6, re6, appended to each side's column
// list.
QStringList columnasIva()
{
    QStringList a;
    for (int n = 1; n <= 6; ++n)
        a << QStringLiteral("base%1").arg(n) << QStringLiteral("iva%1").arg(n) << QStringLiteral("re%1").arg(n);
    return a;
}

} // namespace

// ------------------------------------------------------------------ common

TDecimal TContaFra::cuota(const TDecimal& nBase, const TDecimal& nTipo)
{
    // The invoice's own rule; the first VAT line takes what a ticket's VAT
    // (formed from its total) differs by, as its printed invoice does.
    return CUOTASNETO(nBase, nTipo, TDecimal(0)).cuotaIva;
}

// DIFERENCIAREDONDEO decides, given the number of bases, whether the difference can come from
// rounding. A kept difference goes to the first VAT line through lineasIva; a zero leaves it for
// cuadrar.
TDecimal TContaFra::descuadreAdmitido(const TDecimal& nDif, qsizetype nBases)
{
    return DIFERENCIAREDONDEO(nDif, int(nBases)) ? nDif : TDecimal(0);
}

bool TContaFra::conRecargo(const TFilaFra& f) const
{
    // Trimmed and uppercased, so " s" counts as "S"; any other value, or a missing column, means
    // no surcharge.
    return campo(f, "rec").toTexto().trimmed().toUpper() == u"S";
}

// Compares the rate exactly against porciva[1..6]; slot 0 of the array is never read. With the
// group "477" and p_nivelc 8, the fallback is "47700000"; a group longer than p_nivelc is returned
// unchanged.
QString TContaFra::cuentaIva(const TDecimal& nIva, const std::array<QString, 7>& aCuentas, const QString& cGrupo) const
{
    // A company rate whose account was left blank posts to the generic one:
    // a line without an account would drop out of the balances and the closing.
    for (int k = 1; k <= 6; ++k)
        if (porciva[k] == nIva) {
            if (!aCuentas[k].isEmpty())
                return aCuentas[k];
            // Only the first matching rate is consulted, even when its account is blank.
            break;
        }
    return cGrupo + QString(qMax(0, p_nivelc - int(cGrupo.size())), u'0');
}

void TContaFra::lineasIva(TAsientoAuto& a, const QList<TBaseIva>& aBases, const TDecimal& nDif, bool lRecargo,
                          const QString& cConcepto, bool lDebe) const
{
    for (qsizetype i = 0; i < aBases.size(); ++i) {
        const TBaseIva& b = aBases.at(i);
        // The surcharge line is posted to the same account as the VAT of its base.
        a.linea(b.cCuentaIva, cConcepto, lDebe, cuota(b.nBase, b.nIva) + (i == 0 ? nDif : TDecimal(0)));
        if (lRecargo)
            a.linea(b.cCuentaIva, cConcepto, lDebe, cuota(b.nBase, b.nRe));
    }
}

void TContaFra::cuadrar(TAsientoAuto& a, const QString& cGrupo) const
{
    // Sums both sides of every line added so far, so cuadrar must be called after the last line.
    const TDecimal nDif = (a.debe() - a.haber()).round(2);
    if (nDif.isZero())
        return;
    const QString cCuenta = cGrupo + QString(qMax(0, p_nivelc - int(cGrupo.size())), u'9');
    // A positive difference means debits exceed credits, so the line goes on the credit side.
    // Example: debit 121.00, credit 120.99 gives 0.01, credited to "70000999" when p_nivelc is 8.
    a.linea(cCuenta, CONCEPTO_DESCUADRE, nDif.sign() < 0, nDif.abs());
}

TFilaFra TContaFra::leerFra(const QString& cSerie, qint64 nNumero)
{
    TFilaFra f;
    TQuery q(oCon());
    // A failed query and a missing invoice both give an empty map, which newFra and asientoFra
    // treat as no invoice. The series is trimmed before matching.
    if (!q.Query(QStringLiteral("SELECT ") + columnas().join(u',') + QStringLiteral(" FROM ") + tabla() +
                     QStringLiteral(" WHERE tipodoc = $1 AND seriefac = $2 AND numfac = $3 LIMIT 1"),
                 {tipodoc(), cSerie.trimmed(), TValor(nNumero)}) ||
        q.nRows() == 0)
        return f;
    for (int c = 0; c < q.nFields(); ++c)
        f.insert(q.aStruct().at(c).cNombre.toLower(), q.valor(0, c));
    return f;
}

QList<TFilaFra> TContaFra::filasPeriodo(const QDate& dDesde, const QDate& dHasta)
{
    QList<TFilaFra> a;
    TQuery q(oCon());
    // BETWEEN includes both end dates.
    if (!q.Query(QStringLiteral("SELECT ") + columnas().join(u',') + QStringLiteral(" FROM ") + tabla() +
                     QStringLiteral(" WHERE tipodoc = $1 AND ") + campoFecha() +
                     QStringLiteral(" BETWEEN $2 AND $3 ORDER BY seriefac, numfac"),
                 {tipodoc(), dDesde, dHasta})) {
        // The error is recorded on the connection so that an enclosing transaction sees it; the
        // caller gets an empty list.
        oCon()->AddError(q.nError(), q.cError());
        return a;
    }
    a.reserve(q.nRows());
    for (int i = 0; i < q.nRows(); ++i) {
        TFilaFra f;
        for (int c = 0; c < q.nFields(); ++c)
            f.insert(q.aStruct().at(c).cNombre.toLower(), q.valor(i, c));
        a << f;
    }
    return a;
}

TAsientoAuto TContaFra::asientoFra(const QString& cSerie, qint64 nNumero)
{
    const TFilaFra f = leerFra(cSerie, nNumero);
    // Builds the entry without writing it.
    return f.isEmpty() ? TAsientoAuto() : construir(f);
}

void TContaFra::newFraFila(const TFilaFra& oFila)
{
    grabarAsiento(construir(oFila));
}

void TContaFra::newFra(const QString& cSerie, qint64 nNumero)
{
    const TFilaFra f = leerFra(cSerie, nNumero);
    if (!f.isEmpty())
        newFraFila(f);
}

bool TContaFra::delFra(const QString& cSerie, qint64 nNumero)
{
    const QString k = clave(cSerie, nNumero);
    // An empty key deletes nothing and answers false.
    return !k.isEmpty() && delAsientosVieneasi(k);
}

void TContaFra::newFraCompleta(const QString& cSerie, qint64 nNumero)
{
    oCon()->BeginTrans();
    // The error count is taken after BeginTrans and before the steps, and is passed to
    // TerminarTrans with the steps' outcome.
    const qsizetype nErrores = oCon()->aErrores().size();
    // The invoice's entry is written before its due documents and its collection or payment
    // entries.
    newFra(cSerie, nNumero);
    postearVtos(cSerie, nNumero);
    oCon()->TerminarTrans(true, nErrores);
}

void TContaFra::delFraCompleta(const QString& cSerie, qint64 nNumero)
{
    oCon()->BeginTrans();
    const qsizetype nErrores = oCon()->aErrores().size();
    delFra(cSerie, nNumero);
    borrarVtos(cSerie, nNumero);
    oCon()->TerminarTrans(true, nErrores);
}

qint64 TContaFra::getNumAsientoFra(const QString& cSerie, qint64 nNumero, const QString& cTipo, QString* cEjercicio)
{
    TQuery q(oCon());
    // When several entries match, the lowest year and then the lowest number is taken. cEjercicio
    // is left untouched when no entry is found.
    if (!q.Query(QStringLiteral("SELECT ejercicio, nasi FROM asiento WHERE tipoasi = $1 AND vieneasi = $2 "
                                "ORDER BY ejercicio, nasi LIMIT 1"),
                 {cTipo, clave(cSerie, nNumero)}) ||
        q.nRows() == 0)
        return 0;
    if (cEjercicio)
        *cEjercicio = q.valor(0, 0).toTexto().trimmed();
    return q.valor(0, 1).toDecimal().toLongLong();
}

// ------------------------------------------------------------------ sales

QString TContaFraVenta::clave(const QString& cSerie, qint64 nNumero) const
{
    return TVieneasi::fraVenta(cSerie, nNumero);
}

QStringList TContaFraVenta::columnas() const
{
    return QStringList{"tipodoc", "seriefac", "numfac",  "ffaccl",  "document", "codigoc",
                       "rec",     "tfaccl",   "netofcli", "tdtopp", "ptsreten"} +
           columnasIva();
}

QList<TBaseIva> TContaFraVenta::getCventasIvas(const TFilaFra& f) const
{
    QList<TBaseIva> a;
    // Bases equal to zero are skipped. Every sales base shares the ccventas account, and its VAT
    // account falls back to the group "477".
    for (int n = 1; n <= 6; ++n) {
        const TDecimal nBase = numero(f, QStringLiteral("base%1").arg(n));
        if (nBase.isZero())
            continue;
        const TDecimal nIva = numero(f, QStringLiteral("iva%1").arg(n));
        a << TBaseIva{ccventas, nBase, nIva, numero(f, QStringLiteral("re%1").arg(n)),
                      cuentaIva(nIva, ccviva, QStringLiteral("477"))};
    }
    return a;
}

TDecimal TContaFraVenta::checkDescuadreIVA(const TFilaFra& f, const QList<TBaseIva>& aBases) const
{
    const bool lRecargo = conRecargo(f);
    // Sales compare the total against the net amount plus the quotas. Example: netofcli 100.00 at
    // 21% gives a quota of 21.00; a tfaccl of 121.01 leaves 0.01, which is kept only when
    // DIFERENCIAREDONDEO accepts it for one base.
    TDecimal nSuma = numero(f, QStringLiteral("netofcli")).round(2);
    for (const TBaseIva& b : aBases)
        nSuma += cuota(b.nBase, b.nIva) + (lRecargo ? cuota(b.nBase, b.nRe) : TDecimal(0));
    return descuadreAdmitido((numero(f, QStringLiteral("tfaccl")).round(2) - nSuma).round(2), aBases.size());
}

TAsientoAuto TContaFraVenta::construir(const TFilaFra& f)
{
    const QString cSerie = campo(f, "seriefac").toTexto().trimmed();
    const qint64 nNumero = campo(f, "numfac").toDecimal().toLongLong();
    TAsientoAuto e{clave(cSerie, nNumero), campo(f, "ffaccl").toFecha(), campo(f, "document").toTexto().trimmed(), {}};
    const QString a = getCCcliente(campo(f, "codigoc").toTexto(), nullptr, true);
    const QString cFra = cSerie + u'/' + numero6(nNumero);
    const QString c = QStringLiteral("Ntra. Fra. ") + cFra + QStringLiteral(" Cli:") + a;
    const TDecimal nDto = numero(f, QStringLiteral("tdtopp"));
    const TDecimal nReten = numero(f, QStringLiteral("ptsreten"));
    // The customer is debited with the total plus the discount, and sales are credited with the
    // net plus the discount. The discount pair below takes that amount back, so the customer's net
    // balance equals tfaccl.
    e.linea(a, c, true, numero(f, QStringLiteral("tfaccl")) + nDto);
    e.linea(ccventas, c, false, numero(f, QStringLiteral("netofcli")) + nDto);
    const QList<TBaseIva> aBases = getCventasIvas(f);
    lineasIva(e, aBases, checkDescuadreIVA(f, aBases), conRecargo(f), c, false);
    if (!nDto.isZero()) {
        const QString c2 = QStringLiteral("Dto. PP. F:") + cFra + QStringLiteral(" Cli:") + a;
        e.linea(ccdtoppv, c2, true, nDto);
        e.linea(a, c2, false, nDto);
    }
    if (!nReten.isZero()) {
        const QString c3 = QStringLiteral("Retención:") + cFra + QStringLiteral(" Cli:") + a;
        // The retention is debited to ccretenv and credited back to the customer, so the customer
        // is left owing the total less the retention.
        e.linea(ccretenv, c3, true, nReten);
        e.linea(a, c3, false, nReten);
    }
    cuadrar(e, QStringLiteral("70000"));
    return e;
}

void TContaFraVenta::postearVtos(const QString& cSerie, qint64 nNumero)
{
    TContaVtocob(*this).newVtoCob(cSerie, nNumero, 0);
    TContaHistcob(*this).newHistCob(cSerie, nNumero, 0);
}

void TContaFraVenta::borrarVtos(const QString& cSerie, qint64 nNumero)
{
    TContaVtocob(*this).delVtoCob(cSerie, nNumero, 0);
    TContaHistcob(*this).delHistCob(cSerie, nNumero, 0);
}

// ------------------------------------------------------------------ purchases

QString TContaFraCompra::clave(const QString& cSerie, qint64 nNumero) const
{
    return TVieneasi::fraCompra(cSerie, nNumero);
}

QStringList TContaFraCompra::columnas() const
{
    QStringList a{"tipodoc", "seriefac", "numfac", "freg",   "document", "codigop",
                  "nfacpr",  "rec",      "tfacpro", "tdtopp", "ptsreten"};
    a << columnasIva();
    for (int n = 1; n <= 6; ++n)
        a << QStringLiteral("cgasto%1").arg(n) << QStringLiteral("impg%1").arg(n) << QStringLiteral("ivacgasto%1").arg(n);
    return a;
}

TDecimal TContaFraCompra::getTipoRE(const TDecimal& nIva) const
{
    // Both rates are rounded to two places before comparing, unlike the exact comparison in
    // cuentaIva.
    for (int k = 1; k <= 6; ++k)
        if (porciva[k].round(2) == nIva.round(2))
            return porcrec[k];
    return TDecimal(0);
}

QList<TBaseIva> TContaFraCompra::getCComprasIvas(const TFilaFra& f) const
{
    QList<TBaseIva> a;
    // The split over expense accounts, when the invoice has one.
    for (int n = 1; n <= 6; ++n) {
        // If any expense account is filled in, only the expense split is used and the base columns
        // are ignored. The split's surcharge rate comes from the company table through getTipoRE,
        // not from the invoice's re columns.
        const QString cGasto = f.value(QStringLiteral("cgasto%1").arg(n)).toTexto().trimmed();
        if (cGasto.isEmpty())
            continue;
        const TDecimal nIva = numero(f, QStringLiteral("ivacgasto%1").arg(n));
        a << TBaseIva{cGasto, numero(f, QStringLiteral("impg%1").arg(n)), nIva, getTipoRE(nIva),
                      cuentaIva(nIva, ccciva, QStringLiteral("472"))};
    }
    if (!a.isEmpty())
        return a;
    for (int n = 1; n <= 6; ++n) {
        const TDecimal nBase = numero(f, QStringLiteral("base%1").arg(n));
        if (nBase.isZero())
            continue;
        const TDecimal nIva = numero(f, QStringLiteral("iva%1").arg(n));
        a << TBaseIva{cccompras, nBase, nIva, numero(f, QStringLiteral("re%1").arg(n)),
                      cuentaIva(nIva, ccciva, QStringLiteral("472"))};
    }
    return a;
}

TDecimal TContaFraCompra::checkDescuadreIVA(const TFilaFra& f, const QList<TBaseIva>& aBases) const
{
    const bool lRecargo = conRecargo(f);
    TDecimal nSuma;
    for (const TBaseIva& b : aBases)
        nSuma += b.nBase + cuota(b.nBase, b.nIva) + (lRecargo ? cuota(b.nBase, b.nRe) : TDecimal(0));
    return descuadreAdmitido(numero(f, QStringLiteral("tfacpro")).round(2) - nSuma.round(2), aBases.size());
}

TAsientoAuto TContaFraCompra::construir(const TFilaFra& f)
{
    const QString cSerie = campo(f, "seriefac").toTexto().trimmed();
    const qint64 nNumero = campo(f, "numfac").toDecimal().toLongLong();
    TAsientoAuto e{clave(cSerie, nNumero), campo(f, "freg").toFecha(), campo(f, "document").toTexto().trimmed(), {}};
    const QString a = getCCprovee(campo(f, "codigop").toTexto(), nullptr, true);
    const QString cFra = cSerie + u'/' + numero6(nNumero);
    // The supplier's number whole (it may be longer than the ten places
    // it is padded to); the concept column holds 80.
    const QString cSuFra = campo(f, "nfacpr").toTexto().trimmed();
    // Supplier numbers shorter than ten characters are padded to ten, longer ones are kept whole,
    // and the whole concept is cut at 80 characters.
    const QString c = (QStringLiteral("Su Fra. ") + (cSuFra.size() < 10 ? PADR(cSuFra, 10) : cSuFra) +
                       QStringLiteral(" Prov:") + a)
                          .left(80);
    const TDecimal nDto = numero(f, QStringLiteral("tdtopp"));
    const TDecimal nReten = numero(f, QStringLiteral("ptsreten"));
    // The supplier is credited with the total plus the discount; the first base takes the discount
    // on the debit side, and the discount pair below debits the supplier back.
    e.linea(a, c, false, numero(f, QStringLiteral("tfacpro")) + nDto);
    const QList<TBaseIva> aBases = getCComprasIvas(f);
    for (qsizetype i = 0; i < aBases.size(); ++i)
        e.linea(aBases.at(i).cCuenta, c, true, aBases.at(i).nBase + (i == 0 ? nDto : TDecimal(0)));
    lineasIva(e, aBases, checkDescuadreIVA(f, aBases), conRecargo(f), c, true);
    if (!nDto.isZero()) {
        const QString c2 = QStringLiteral("Dto. PP. F:") + cFra + QStringLiteral(" Pro:") + a;
        e.linea(ccdtoppc, c2, false, nDto);
        e.linea(a, c2, true, nDto);
    }
    if (!nReten.isZero()) {
        const QString c3 = QStringLiteral("Retención:") + cFra + QStringLiteral(" Pro:") + a;
        e.linea(ccretenc, c3, false, nReten);
        e.linea(a, c3, true, nReten);
    }
    // The last step; any difference left goes to "60000" followed by nines.
    cuadrar(e, QStringLiteral("60000"));
    return e;
}

void TContaFraCompra::postearVtos(const QString& cSerie, qint64 nNumero)
{
    TContaVtopag(*this).newVtoPag(cSerie, nNumero, 0);
    TContaHistpag(*this).newHistPag(cSerie, nNumero, 0);
}

void TContaFraCompra::borrarVtos(const QString& cSerie, qint64 nNumero)
{
    TContaVtopag(*this).delVtoPag(cSerie, nNumero, 0);
    TContaHistpag(*this).delHistPag(cSerie, nNumero, 0);
}
