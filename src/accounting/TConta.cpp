/*
 * Posts double-entry accounting entries: a header row in asiento, numbered per year and type, and
 * its lines in apunte, each entry tied to its source by the vieneasi key. Entries are built in
 * memory as TAsientoAuto and written either one at a time by grabarAsiento, which replaces
 * whatever the key already had, or queued between iniciarLote and terminarLote and written by
 * escribirLote with array statements that aim at the same outcome. A year holding a closing entry
 * is not changed, and its year is collected as a refusal for textoRechazos. Every copy of a TConta
 * shares one TComun through c_, which holds the numerators, the last numbers given per
 * transaction, the closed-year and customer and supplier caches, and the batch queue.
 */
#include "accounting/TConta.h"

#include "accounting/TContaPGC.h"
#include "base/TCadenas.h"
#include "base/TFechas.h"
#include "base/TValor.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

#include <QHash>
#include <QSet>

// A posting kept for the bulk write: an entry to write, or the entries of a
// key to remove (in that year only when one is given).
struct TConta::TOperacionLote {
    // True for a removal queued by delAsientosVieneasi, false for an entry queued by
    // grabarAsiento.
    bool lBorrar = false;
    // Read only for removals: an empty year removes the key's entries in every year.
    QString cEjercicio;
    // For a removal only the trimmed key is set; date, document and lines stay empty.
    TAsientoAuto a;
};

// State kept once per c_: the default copy constructor copies the shared_ptr, so a copied TConta
// reads and fills the same caches and queue as the object it came from.
struct TConta::TComun {
    TPGconnection* oCon = nullptr;
    std::unique_ptr<TContaPGC> oPGC;
    // Created on first use by numerador(), e.g. key "25|" + type, and reused for every later
    // header of that series.
    QHash<QString, std::shared_ptr<TNumerador>> aNumeradores; // year|type
    // The last number each series gave in a transaction (year|type ->
    // transaction, number): while the transaction holds the series' lock the
    // next one is that plus one, looked up at its own key only. Reading the
    // highest again would walk, at every entry, past every entry the same
    // transaction deleted (a regeneration), which grows with the year.
    QHash<QString, QPair<quint64, qint64>> aUltimos;
    // Filled one year at a time by isEjercicioCerrado and many at a time by
    // leerEjerciciosCerrados; both look here first.
    QHash<QString, bool> aCerrados;                           // year -> has a closing entry
    // The account is the default one when the stored account does not fit the rules in
    // cuentaTercero, or when the code was not found.
    QHash<QString, QPair<QString, QString>> aTerceros;         // table|code -> (account, name or "")
    // Same keys as aTerceros; false for a code looked up and not found, so its cached name is not
    // handed out.
    QHash<QString, bool> aTercerosExisten;
    // Years refused, in the order first refused, each once (rechazar checks before appending).
    QStringList aRechazos;
    // Defaults to true; only read and set through lLimpiarVtosHuerfanos and
    // setLimpiarVtosHuerfanos here.
    bool lHuerfanos = true;
    // True from iniciarLote to terminarLote; while set, grabarAsiento and general-type
    // delAsientosVieneasi queue instead of writing.
    bool lLote = false;
    // Indexed by lCliente as precargaVtos does: 0 for suppliers, 1 for customers.
    std::shared_ptr<TPrecargaVtos> aPrecargas[2]; // suppliers, customers
    // Queued operations in call order; volcarLote takes them all and empties it.
    QList<TOperacionLote> aLote;
    // The trimmed keys queued since the last flush: queuing a key already here flushes first, so
    // one flush sees each key at most once.
    QSet<QString> aClavesLote;

    // Returns the series for a year and type, creating it the first time: numbers 1 to 999999 of
    // column nasi in table asiento, counted separately for each ejercicio and tipoasi pair.
    std::shared_ptr<TNumerador> numerador(const QString& cEjercicio, const QString& cTipo)
    {
        const QString k = cEjercicio + u'|' + cTipo;
        auto it = aNumeradores.find(k);
        if (it != aNumeradores.end())
            return it.value();
        TSerieNumeros s{QStringLiteral("asiento"), QStringLiteral("nasi"),
                        {{QStringLiteral("ejercicio"), TValor(cEjercicio)}, {QStringLiteral("tipoasi"), TValor(cTipo)}},
                        1, 999999};
        auto n = std::make_shared<TNumerador>(oCon, s);
        // A number taken outside the lock makes the header's insert write
        // nothing (no error, no savepoint) and the next number is tried.
        n->lEscrituraSinError = true;
        aNumeradores.insert(k, n);
        return n;
    }
};

// ------------------------------------------------------------------ entries in memory

void TAsientoAuto::linea(const QString& cCuenta, const QString& cConcepto, bool lDebe, const TDecimal& nImporte)
{
    // Amounts are kept to two decimals and a line that rounds to zero is dropped: 0.004 becomes
    // 0.00 and adds nothing, 0.005 or more is kept. The account is trimmed and the concept cut to
    // 80 characters.
    const TDecimal n = nImporte.round(2);
    if (n.isZero())
        return;
    aLineas.append(TLineaContable{cCuenta.trimmed(), cConcepto.left(80), lDebe, n});
}

// Sum of the debit lines; zero for an entry with no lines. haber below does the same for credit
// lines.
TDecimal TAsientoAuto::debe() const
{
    TDecimal n;
    for (const TLineaContable& l : aLineas)
        if (l.lDebe)
            n += l.nImporte;
    return n;
}

TDecimal TAsientoAuto::haber() const
{
    TDecimal n;
    for (const TLineaContable& l : aLineas)
        if (!l.lDebe)
            n += l.nImporte;
    return n;
}

// ------------------------------------------------------------------ the object

namespace {

// The trimmed value, or the given default when it is blank or only spaces.
QString oDefecto(const QString& c, const char* cDefecto)
{
    return c.trimmed().isEmpty() ? QString::fromLatin1(cDefecto) : c.trimmed();
}

} // namespace

// Reads the company settings: account depth falls back to 9 when not positive, and the company
// year to the current one when blank. Tax rates and accounts are copied for indexes 1 to 6 only.
// The bill and promissory-note accounts fall back to 431, 432, 421 and 422.
TConta::TConta(TPGconnection* oCon, const TDatosemp& e) : c_(std::make_shared<TComun>())
{
    c_->oCon = oCon;
    aTipoCobPag = TPublic::TIPOSCOBPAG;
    p_nivelc = e.p_nivelc > 0 ? e.p_nivelc : 9;
    ejercicioActual = getEjercicio(TReloj::hoy());
    ejercicioEmpresa = e.p_anioej.trimmed().isEmpty() ? ejercicioActual : e.p_anioej.trimmed();
    ccventas = e.p_ventas.trimmed();
    ccdtoppv = e.p_dtoppv.trimmed();
    ccretenv = e.p_retenv.trimmed();
    cccompras = e.p_compras.trimmed();
    ccdtoppc = e.p_dtoppc.trimmed();
    ccretenc = e.p_retenc.trimmed();
    for (int k = 1; k <= 6; ++k) {
        porciva[k] = e.p_iva[k];
        porcrec[k] = e.p_rec[k];
        ccviva[k] = e.p_cviva[k].trimmed();
        ccciva[k] = e.p_cciva[k].trimmed();
    }
    ccLetracli = oDefecto(e.p_letracli, "431");
    ccPagareCli = oDefecto(e.p_pagarecl, "432");
    ccLetraPro = oDefecto(e.p_letrapro, "421");
    ccPagarePro = oDefecto(e.p_pagarepr, "422");
    ccEfdescon = e.p_efdescon.trimmed();
    ccDeudasef = e.p_deudasef.trimmed();
    // Built once the accounts above are set, and before checkIsInicializadoGrupos, which goes
    // through it.
    c_->oPGC = std::make_unique<TContaPGC>(*this);
    checkIsInicializadoGrupos();
}

// The copy shares c_ with the original, so refusals, caches and any batch in progress are common
// to both.
TConta::TConta(const TConta& oOtro) = default;

TConta::~TConta() = default;

TPGconnection* TConta::oCon() const
{
    return c_->oCon;
}

TContaPGC& TConta::pgc() const
{
    return *c_->oPGC;
}

// Two-digit year: 2025 gives "25", 2007 gives "07". An invalid date gives an empty string, which
// makes nuevaCabecera and grabarAsiento return without writing.
QString TConta::getEjercicio(const QDate& dFecha)
{
    if (!dFecha.isValid())
        return QString();
    return QString::number(dFecha.year() % 100).rightJustified(2, u'0');
}

// Group plus the account's tail from the 1-based position nDesde: group "430", account "4300012",
// nDesde 4 gives "430" + "0012".
QString TConta::cuentaDerivada(const QString& cGrupo, const QString& cCuenta, int nDesde)
{
    return cGrupo.trimmed() + cCuenta.trimmed().mid(nDesde - 1);
}

// The number as text, padded on the left to width 6 by PADL.
QString TConta::numero6(qint64 n)
{
    return PADL(QString::number(n), 6);
}

// Only with a connection; the chart's groups are initialised when checkGrupos reports them
// missing.
void TConta::checkIsInicializadoGrupos()
{
    if (c_->oCon && !pgc().checkGrupos())
        pgc().inicializaGrupos();
}

// Runs one statement; on failure copies the query's error onto the connection and returns false.
// Callers chain these with && so the first failure skips the statements after it.
bool TConta::ejecutar(const QString& cSql, const QList<TValor>& aParams)
{
    TQuery q(c_->oCon);
    if (q.Query(cSql, aParams))
        return true;
    c_->oCon->AddError(q.nError(), q.cError());
    return false;
}

// ------------------------------------------------------------------ refusals

bool TConta::isEjercicioCerrado(const QString& cEjercicio)
{
    // The cache answers first; a year read once is not read again through this method.
    auto it = c_->aCerrados.constFind(cEjercicio);
    if (it != c_->aCerrados.constEnd())
        return it.value();
    TQuery q(c_->oCon);
    // A year counts as closed when any header of type TIPO_CIERRE exists in it. A failing query
    // counts as open, and that answer is cached like any other.
    const bool l = q.Query(QStringLiteral("SELECT 1 FROM asiento WHERE ejercicio = $1 AND tipoasi = $2 LIMIT 1"),
                           {cEjercicio, TIPO_CIERRE}) &&
                   q.nRows() > 0;
    c_->aCerrados.insert(cEjercicio, l);
    return l;
}

void TConta::leerEjerciciosCerrados(const QStringList& aEjercicios)
{
    // Only the years not cached yet, each once; empty years are skipped.
    QStringList aPedir;
    for (const QString& e : aEjercicios)
        if (!e.isEmpty() && !c_->aCerrados.contains(e) && !aPedir.contains(e))
            aPedir << e;
    if (aPedir.isEmpty() || !c_->oCon)
        return;
    TQuery q(c_->oCon);
    if (!q.Query(QStringLiteral("SELECT DISTINCT ejercicio FROM asiento WHERE tipoasi = $1 AND ejercicio = ANY ($2::text[])"),
                 {TIPO_CIERRE, ARRAYTEXTO(aPedir)}))
        return; // each one is asked for on its own then
    // Every year asked is first set to open, then the years the query returned are set to closed,
    // so all asked years end up cached.
    for (const QString& e : aPedir)
        c_->aCerrados.insert(e, false);
    for (int i = 0; i < q.nRows(); ++i)
        c_->aCerrados.insert(q.valor(i, 0).toTexto().trimmed(), true);
}

void TConta::rechazar(const QString& cEjercicio)
{
    // Keeps each year once, in first-refused order.
    if (!c_->aRechazos.contains(cEjercicio))
        c_->aRechazos << cEjercicio;
}

QStringList TConta::aRechazos() const
{
    return c_->aRechazos;
}

QString TConta::textoRechazos() const
{
    // Empty when nothing was refused, else the message with the years joined by ", ", e.g. "24,
    // 25".
    return c_->aRechazos.isEmpty() ? QString() : MSG_EJERCICIO_CERRADO.arg(c_->aRechazos.join(QStringLiteral(", ")));
}

void TConta::limpiarRechazos()
{
    c_->aRechazos.clear();
}

bool TConta::lLimpiarVtosHuerfanos() const
{
    return c_->lHuerfanos;
}

void TConta::setLimpiarVtosHuerfanos(bool l)
{
    c_->lHuerfanos = l;
}

// ------------------------------------------------------------------ headers

qint64 TConta::sigNumAsiento(const QString& cEjercicio, const QString& cTipo)
{
    // A blank year means the company year.
    return c_->numerador(cEjercicio.isEmpty() ? ejercicioEmpresa : cEjercicio, cTipo)->siguiente();
}

qint64 TConta::nuevaCabecera(const QDate& dFecha, const QString& cDocumento, const TDecimal& nDebe,
                             const TDecimal& nHaber, const QString& cVieneasi, const QString& cTipo)
{
    // Opens a transaction and takes the error count at its start, so only errors added here decide
    // whether a Fallo still needs one of its own.
    TPGconnection* oCon = c_->oCon;
    const QString cEjercicio = getEjercicio(dFecha);
    // No connection or an invalid date: returns 0 without opening a transaction.
    if (!oCon || cEjercicio.isEmpty())
        return 0;
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    TErrorSQL oFallo;
    std::shared_ptr<TNumerador> n = c_->numerador(cEjercicio, cTipo);
    const QString cSerie = cEjercicio + u'|' + cTipo;
    const QPair<quint64, qint64> u = c_->aUltimos.value(cSerie);
    // When this series last gave a number in this same transaction, that number plus one is
    // proposed: last gave 41 in transaction 7, another call in transaction 7 proposes 42; in any
    // other transaction 0 is passed and the allocator picks its start.
    const qint64 nPropuesto = u.first != 0 && u.first == oCon->nTransaccion() ? u.second + 1 : 0;
    // The allocator calls this with each number it tries. A returned row means the header was
    // written; no row, or a duplicate-key error, means the number was taken and another is tried;
    // any other error stops it and is kept in oFallo.
    const TNumerador::TResultado r = n->asignar([&](qint64 nNumero) {
        TQuery q(oCon);
        // The document is cut to 10 characters and the key trimmed; the conflict clause lets a
        // taken number write nothing instead of failing the statement.
        if (q.Query(QStringLiteral("INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, docasi, tdebeasi, thabeasi, "
                                   "vieneasi) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (ejercicio, tipoasi, "
                                   "nasi) DO NOTHING RETURNING id"),
                    {cEjercicio, cTipo, TValor(nNumero), dFecha, cDocumento.trimmed().left(10), nDebe, nHaber,
                     cVieneasi.trimmed()}))
            return q.nRows() > 0 ? TNumerador::TEscritura::Escrita : TNumerador::TEscritura::Duplicada;
        if (q.nError() == TQuery::NERROR_DUPLICADO)
            return TNumerador::TEscritura::Duplicada;
        oFallo = {q.nError(), q.cError()};
        return TNumerador::TEscritura::Fallida;
    }, nPropuesto);
    qint64 nAsiento = 0;
    switch (r) {
    case TNumerador::TResultado::Asignado:
        nAsiento = n->nNumero();
        // Remembers the number with the transaction, so the next header of this series in the same
        // transaction is proposed right after it.
        c_->aUltimos.insert(cSerie, {oCon->nTransaccion(), nAsiento});
        break;
    case TNumerador::TResultado::Ocupado: oCon->AddError(0, TPublic::textoLockFile(NOMBRE_FICHERO_ASIENTOS)); break;
    case TNumerador::TResultado::Agotado:
        oCon->AddError(0, TNumerador::MSG_SIN_NUMERO_LIBRE.arg(QStringLiteral("asiento")));
        break;
    case TNumerador::TResultado::Fallo:
        // Adds the kept error only when nothing reached the connection since the start, so one
        // failure is not reported twice.
        if (oCon->aErrores().size() == nErrores)
            oCon->AddError(oFallo.nNumero, oFallo.cTexto.isEmpty() ? QStringLiteral("asiento") : oFallo.cTexto);
        break;
    }
    // The number is returned only when a number was assigned and TerminarTrans reports success;
    // otherwise 0.
    return oCon->TerminarTrans(nAsiento > 0, nErrores) ? nAsiento : 0;
}

qint64 TConta::newAsiento(const QDate& dFecha, const QString& cDocumento, const TDecimal& nDebe,
                          const TDecimal& nHaber, const QString& cVieneasi, const QString& cTipo)
{
    // Same as nuevaCabecera.
    return nuevaCabecera(dFecha, cDocumento, nDebe, nHaber, cVieneasi, cTipo);
}

bool TConta::modiAsiento(qint64 nAsiento, std::optional<QDate> dFecha, std::optional<QString> cDocumento,
                         std::optional<TDecimal> nDebe, std::optional<TDecimal> nHaber, const QString& cTipo,
                         const QString& cEjercicio)
{
    TPGconnection* oCon = c_->oCon;
    // Nothing to change, or no connection: false without a transaction.
    if (!oCon || (!dFecha && !cDocumento && !nDebe && !nHaber))
        return false;
    // The header is looked up in the given year, or the company year when blank; no match leaves
    // lCambiado false and returns false.
    const QString cAnio = cEjercicio.isEmpty() ? ejercicioEmpresa : cEjercicio;
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    TQuery q(oCon);
    bool lOk = q.Query(QStringLiteral("SELECT id FROM asiento WHERE tipoasi = $1 AND ejercicio = $2 AND nasi = $3"),
                       {cTipo, cAnio, TValor(nAsiento)});
    const qint64 nId = lOk && q.nRows() > 0 ? q.valor(0, 0).toDecimal().toLongLong() : 0;
    bool lCambiado = false;
    if (nId > 0) {
        QStringList aSet;
        QList<TValor> aParams;
        // Appends the value and a "column = $n" with n the count of values so far: date and debit
        // give "fasi = $1, ejercicio = $2, tdebeasi = $3", and the id then becomes $4 in the
        // WHERE.
        auto poner = [&](const char* cCol, const TValor& v) {
            aParams << v;
            aSet << QString::fromLatin1(cCol) + QStringLiteral(" = $") + QString::number(aParams.size());
        };
        QString cNuevo = cAnio;
        if (dFecha) {
            cNuevo = getEjercicio(*dFecha);
            // Moving to another year keeps the number only where it is free.
            if (cNuevo != cAnio) {
                // When the number is already used in the new year, lOk turns false and neither the
                // header nor its lines are updated.
                TQuery r(oCon);
                lOk = r.Query(QStringLiteral("SELECT 1 FROM asiento WHERE tipoasi = $1 AND ejercicio = $2 AND nasi = $3"),
                              {cTipo, cNuevo, TValor(nAsiento)}) &&
                      r.nRows() == 0;
            }
            poner("fasi", *dFecha);
            poner("ejercicio", cNuevo);
        }
        if (cDocumento)
            poner("docasi", cDocumento->trimmed().left(10));
        if (nDebe)
            poner("tdebeasi", *nDebe);
        if (nHaber)
            poner("thabeasi", *nHaber);
        aParams << TValor(nId);
        // lOk may already be false from the free-number check, which skips this statement.
        lOk = lOk && ejecutar(QStringLiteral("UPDATE asiento SET ") + aSet.join(QStringLiteral(", ")) +
                                  QStringLiteral(" WHERE id = $") + QString::number(aParams.size()),
                              aParams);
        // A header and its lines carry the year of its date.
        if (lOk && dFecha)
            lOk = ejecutar(QStringLiteral("UPDATE apunte SET ejercicio = $1, fasi = $2 WHERE tipoasi = $3 AND "
                                          "ejercicio = $4 AND nasi = $5"),
                           {cNuevo, *dFecha, cTipo, cAnio, TValor(nAsiento)});
        lCambiado = lOk;
    }
    return oCon->TerminarTrans(lOk, nErrores) && lCambiado;
}

// Removes the header only; its lines are removed by delApunte or delAsientoApuntes. A blank year
// means the company year.
bool TConta::delAsiento(qint64 nAsiento, const QString& cEjercicio, const QString& cTipo)
{
    if (!c_->oCon)
        return false;
    return ejecutar(QStringLiteral("DELETE FROM asiento WHERE tipoasi = $1 AND ejercicio = $2 AND nasi = $3"),
                    {cTipo, cEjercicio.isEmpty() ? ejercicioEmpresa : cEjercicio, TValor(nAsiento)});
}

// Without nApunte every line of the entry is removed; with it only that line number.
bool TConta::delApunte(qint64 nAsiento, std::optional<int> nApunte, const QString& cEjercicio, const QString& cTipo)
{
    if (!c_->oCon)
        return false;
    QList<TValor> a{cTipo, cEjercicio.isEmpty() ? ejercicioEmpresa : cEjercicio, TValor(nAsiento)};
    QString cSql = QStringLiteral("DELETE FROM apunte WHERE tipoasi = $1 AND ejercicio = $2 AND nasi = $3");
    if (nApunte) {
        cSql += QStringLiteral(" AND napu = $4");
        a << TValor(*nApunte);
    }
    return ejecutar(cSql, a);
}

// Lines first, then the header, inside one transaction; the header delete runs only if the lines
// delete succeeded.
bool TConta::delAsientoApuntes(qint64 nAsiento, const QString& cEjercicio, const QString& cTipo)
{
    TPGconnection* oCon = c_->oCon;
    if (!oCon)
        return false;
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    const bool lOk =
        delApunte(nAsiento, std::nullopt, cEjercicio, cTipo) && delAsiento(nAsiento, cEjercicio, cTipo);
    return oCon->TerminarTrans(lOk, nErrores);
}

QList<TConta::TEncontrado> TConta::buscarVieneasi(const QString& cVieneasi, const QString& cEjercicio,
                                                  const QString& cTipo)
{
    // Every header of the key, in one year or, with a blank year, in all years, ordered by year
    // then number so the first found is the oldest year's lowest number.
    QList<TEncontrado> a;
    QList<TValor> aParams{cTipo, cVieneasi.trimmed()};
    QString cSql = QStringLiteral("SELECT id, ejercicio, nasi FROM asiento WHERE tipoasi = $1 AND vieneasi = $2");
    if (!cEjercicio.isEmpty()) {
        cSql += QStringLiteral(" AND ejercicio = $3");
        aParams << cEjercicio;
    }
    TQuery q(c_->oCon);
    if (!q.Query(cSql + QStringLiteral(" ORDER BY ejercicio, nasi"), aParams)) {
        // A failed read records its error and returns an empty list, the same as a key with no
        // entries.
        c_->oCon->AddError(q.nError(), q.cError());
        return a;
    }
    for (int i = 0; i < q.nRows(); ++i)
        a << TEncontrado{q.valor(i, 1).toTexto().trimmed(), q.valor(i, 2).toDecimal().toLongLong(),
                         q.valor(i, 0).toDecimal().toLongLong()};
    return a;
}

bool TConta::borrarEncontrado(const TEncontrado& e, const QString& cTipo)
{
    // Lines by year and number, then the header by its id; the header stays when the lines delete
    // fails.
    return ejecutar(QStringLiteral("DELETE FROM apunte WHERE tipoasi = $1 AND ejercicio = $2 AND nasi = $3"),
                    {cTipo, e.cEjercicio, TValor(e.nAsiento)}) &&
           ejecutar(QStringLiteral("DELETE FROM asiento WHERE id = $1"), {TValor(e.nId)});
}

bool TConta::delAsientosVieneasi(const QString& cVieneasi, const QString& cEjercicio, const QString& cTipo)
{
    TPGconnection* oCon = c_->oCon;
    // A blank key never matches and returns false.
    if (!oCon || cVieneasi.trimmed().isEmpty())
        return false;
    // In a batch the general-type removal is queued and reports true at once; a key already queued
    // flushes the queue first so the earlier operation is written before this one.
    if (c_->lLote && cTipo == TIPO_GENERAL) {
        const QString k = cVieneasi.trimmed();
        if (c_->aClavesLote.contains(k))
            volcarLote();
        c_->aLote << TOperacionLote{true, cEjercicio, TAsientoAuto{k, QDate(), QString(), {}}};
        c_->aClavesLote.insert(k);
        return true;
    }
    // Outside a batch, each entry of the key is removed in one transaction, skipping and refusing
    // those of closed years (for the general type only).
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    bool lOk = true;
    bool lBorrado = false;
    for (const TEncontrado& e : buscarVieneasi(cVieneasi, cEjercicio, cTipo)) {
        if (cTipo == TIPO_GENERAL && isEjercicioCerrado(e.cEjercicio)) {
            rechazar(e.cEjercicio);
            continue;
        }
        // After the first failure lOk stays false, so the later entries are not tried.
        lOk = lOk && borrarEncontrado(e, cTipo);
        lBorrado = lBorrado || lOk;
    }
    // True only when at least one entry was removed and TerminarTrans succeeds: a key with none,
    // or only closed ones, returns false.
    return oCon->TerminarTrans(lOk, nErrores) && lBorrado;
}

void TConta::recalcAsientoDH(const QString& cEjercicio, const QString& cTipo, qint64 nAsiento)
{
    // Sums the entry's lines and writes the totals onto its header through modiAsiento, which
    // opens its own transaction. An entry with no lines sums to null and its header is left as it
    // is.
    TQuery q(c_->oCon);
    if (!q.Query(QStringLiteral("SELECT sum(impd), sum(imph) FROM apunte WHERE tipoasi = $1 AND ejercicio = $2 AND "
                                "nasi = $3"),
                 {cTipo, cEjercicio, TValor(nAsiento)}) ||
        q.nRows() == 0 || q.valor(0, 0).esNulo())
        return;
    modiAsiento(nAsiento, std::nullopt, std::nullopt, q.valor(0, 0).toDecimal(), q.valor(0, 1).toDecimal(), cTipo,
                cEjercicio);
}

// ------------------------------------------------------------------ lines

int TConta::newApunte(qint64 nAsiento, const QDate& dFecha, int nApunte, const QString& cCuenta,
                      const QString& cConcepto, const QString& cLado, const TDecimal& nImporte, const QString& cTipo)
{
    // Goes through TAsientoAuto::linea for its rounding and zero-dropping. The side is debit only
    // for "D" (trimmed, any case); anything else is credit.
    TAsientoAuto a;
    a.linea(cCuenta, cConcepto, cLado.trimmed().toUpper() == u"D", nImporte);
    // A line that rounded to zero, or no connection, writes nothing and returns the same number,
    // so the caller can use it for the next line.
    if (a.aLineas.isEmpty() || !c_->oCon)
        return nApunte;
    const TLineaContable& l = a.aLineas.front();
    // The account is passed to the chart before its line is written.
    pgc().checkCuentaPlan(l.cCuenta);
    ejecutar(QStringLiteral("INSERT INTO apunte (ejercicio, tipoasi, nasi, napu, fasi, cconta, concepto, impd, imph) "
                            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)"),
             {getEjercicio(dFecha), cTipo, TValor(nAsiento), TValor(nApunte), dFecha, l.cCuenta, l.cConcepto,
              l.lDebe ? l.nImporte : TDecimal(0), l.lDebe ? TDecimal(0) : l.nImporte});
    return nApunte + 1;
}

bool TConta::escribirApuntes(const QString& cEjercicio, qint64 nAsiento, const TAsientoAuto& a)
{
    // No lines: nothing to write, and true.
    if (a.aLineas.isEmpty())
        return true;
    // Each distinct account goes to the chart once, in the order first seen.
    QSet<QString> aVistas;
    for (const TLineaContable& l : a.aLineas)
        if (!aVistas.contains(l.cCuenta)) {
            aVistas.insert(l.cCuenta);
            pgc().checkCuentaPlan(l.cCuenta);
        }
    // All the lines in one statement.
    QStringList aFilas;
    // $1 to $4 are shared by every row: year, general type, entry number and date.
    QList<TValor> aParams{cEjercicio, TIPO_GENERAL, TValor(nAsiento), a.fFecha};
    int nApunte = 0;
    for (const TLineaContable& l : a.aLineas) {
        // p is the count of values before this line's five: the first line uses $5 to $9, the
        // second $10 to $14. Lines are numbered 1, 2, 3 in their order.
        const int p = int(aParams.size());
        aParams << TValor(++nApunte) << l.cCuenta << l.cConcepto << (l.lDebe ? l.nImporte : TDecimal(0))
                << (l.lDebe ? TDecimal(0) : l.nImporte);
        aFilas << QStringLiteral("($1, $2, $3, $%1, $4, $%2, $%3, $%4, $%5)")
                      .arg(p + 1)
                      .arg(p + 2)
                      .arg(p + 3)
                      .arg(p + 4)
                      .arg(p + 5);
    }
    return ejecutar(QStringLiteral("INSERT INTO apunte (ejercicio, tipoasi, nasi, napu, fasi, cconta, concepto, impd, "
                                   "imph) VALUES ") +
                        aFilas.join(u','),
                    aParams);
}

// ------------------------------------------------------------------ the posting pattern

bool TConta::igualGrabado(const TEncontrado& e, const TAsientoAuto& a)
{
    // True only when the stored header has the same date and document (first 10 characters) and
    // the stored lines, in line order, have the same count, accounts, concepts and debit and
    // credit amounts. A failed read counts as different. Header totals are not compared here.
    TQuery q(c_->oCon);
    if (!q.Query(QStringLiteral("SELECT fasi, docasi FROM asiento WHERE id = $1"), {TValor(e.nId)}) || q.nRows() == 0 ||
        q.valor(0, 0).toFecha() != a.fFecha || q.valor(0, 1).toTexto().trimmed() != a.cDocumento.trimmed().left(10))
        return false;
    if (!q.Query(QStringLiteral("SELECT cconta, concepto, impd, imph FROM apunte WHERE tipoasi = $1 AND ejercicio = $2 "
                                "AND nasi = $3 ORDER BY napu"),
                 {TIPO_GENERAL, e.cEjercicio, TValor(e.nAsiento)}) ||
        q.nRows() != a.aLineas.size())
        return false;
    for (int i = 0; i < q.nRows(); ++i) {
        const TLineaContable& l = a.aLineas.at(i);
        if (q.valor(i, 0).toTexto().trimmed() != l.cCuenta ||
            q.valor(i, 1).toTexto().trimmed() != l.cConcepto.trimmed() ||
            q.valor(i, 2).toDecimal() != (l.lDebe ? l.nImporte : TDecimal(0)) ||
            q.valor(i, 3).toDecimal() != (l.lDebe ? TDecimal(0) : l.nImporte))
            return false;
    }
    return true;
}

bool TConta::grabarAsiento(const TAsientoAuto& a)
{
    TPGconnection* oCon = c_->oCon;
    const QString cEjercicio = getEjercicio(a.fFecha);
    // A blank key or an invalid date writes nothing and returns false.
    if (!oCon || a.cVieneasi.trimmed().isEmpty() || cEjercicio.isEmpty())
        return false;
    // In a batch the entry is queued and reports true at once; a key already queued flushes the
    // queue first, so both operations of a key are not decided against the same stored state.
    if (c_->lLote) {
        const QString k = a.cVieneasi.trimmed();
        if (c_->aClavesLote.contains(k))
            volcarLote();
        // The chart accounts of its lines, in the order one at a time makes
        // sure of them (a closed year's entry is not written: none).
        if (!isEjercicioCerrado(cEjercicio)) {
            QSet<QString> aVistas;
            for (const TLineaContable& l : a.aLineas)
                if (!aVistas.contains(l.cCuenta)) {
                    aVistas.insert(l.cCuenta);
                    pgc().checkCuentaPlan(l.cCuenta);
                }
        }
        c_->aLote << TOperacionLote{false, QString(), a};
        c_->aClavesLote.insert(k);
        return true;
    }
    // Outside a batch the whole replacement runs in one transaction.
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    bool lOk = true;
    bool lRechazado = false;
    const TDecimal nDebe = a.debe();
    const TDecimal nHaber = a.haber();
    // Every entry of the key in every year, oldest year first.
    QList<TEncontrado> aHay = buscarVieneasi(a.cVieneasi, QString(), TIPO_GENERAL);
    // More than one entry of a key (older data): the first is kept.
    while (aHay.size() > 1) {
        // Taken from the end, so the kept one is the first found, the oldest year's lowest number.
        const TEncontrado e = aHay.takeLast();
        if (isEjercicioCerrado(e.cEjercicio)) {
            rechazar(e.cEjercicio);
            lRechazado = true;
        } else {
            lOk = lOk && borrarEncontrado(e, TIPO_GENERAL);
        }
    }
    if (!aHay.isEmpty()) {
        const TEncontrado e = aHay.front();
        const bool lCerradoAntes = isEjercicioCerrado(e.cEjercicio);
        if (lCerradoAntes || isEjercicioCerrado(cEjercicio)) {
            // A closed year's entry may only be posted again as it stands.
            if (!lOk || e.cEjercicio != cEjercicio || !igualGrabado(e, a)) {
                rechazar(lCerradoAntes ? e.cEjercicio : cEjercicio);
                lRechazado = true;
            }
        } else if (e.cEjercicio == cEjercicio) {
            lOk = lOk &&
                  ejecutar(QStringLiteral("DELETE FROM apunte WHERE tipoasi = $1 AND ejercicio = $2 AND nasi = $3"),
                           {TIPO_GENERAL, e.cEjercicio, TValor(e.nAsiento)}) &&
                  ejecutar(QStringLiteral("UPDATE asiento SET fasi = $1, docasi = $2, tdebeasi = $3, thabeasi = $4 "
                                          "WHERE id = $5"),
                           {a.fFecha, a.cDocumento.trimmed().left(10), nDebe, nHaber, TValor(e.nId)}) &&
                  escribirApuntes(cEjercicio, e.nAsiento, a);
        } else {
            // Moved to another year: numbered there.
            lOk = lOk && borrarEncontrado(e, TIPO_GENERAL);
            const qint64 n = lOk ? nuevaCabecera(a.fFecha, a.cDocumento, nDebe, nHaber, a.cVieneasi, TIPO_GENERAL) : 0;
            lOk = n > 0 && escribirApuntes(cEjercicio, n, a);
        }
    } else if (isEjercicioCerrado(cEjercicio)) {
        rechazar(cEjercicio);
        lRechazado = true;
    } else {
        const qint64 n = lOk ? nuevaCabecera(a.fFecha, a.cDocumento, nDebe, nHaber, a.cVieneasi, TIPO_GENERAL) : 0;
        lOk = n > 0 && escribirApuntes(cEjercicio, n, a);
    }
    // True only when TerminarTrans succeeds and nothing was refused along the way.
    return oCon->TerminarTrans(lOk, nErrores) && !lRechazado;
}

// ------------------------------------------------------------------ customers and suppliers

QString TConta::cuentaTercero(const QString& cTabla, const QString& cCodigo, const QStringList& aGrupos,
                              const QString& cDefecto, QString* cNombre, bool lCrear)
{
    // The cache, keyed by table and trimmed code, is read first. On a miss the code is read from
    // cliente (table "cliente") or provee (any other table); the stored account is taken only when
    // its length equals p_nivelc and it starts with one of aGrupos, else the default stays. E.g.
    // depth 9, group "430", stored "43000012" has 8 characters and gives the default.
    const QString cCod = cCodigo.trimmed();
    const QString k = cTabla + u'|' + cCod;
    auto it = c_->aTerceros.constFind(k);
    QString cCuenta = cDefecto;
    QString cRsocial;
    bool lExiste = false;
    if (it != c_->aTerceros.constEnd()) {
        cCuenta = it.value().first;
        cRsocial = it.value().second;
        lExiste = c_->aTercerosExisten.value(k);
    } else if (!cCod.isEmpty() && c_->oCon) {
        const bool lCliente = cTabla == u"cliente";
        TQuery q(c_->oCon);
        if (q.Query(lCliente ? QStringLiteral("SELECT cuentac, rsocialc FROM cliente WHERE codigoc = $1 LIMIT 1")
                             : QStringLiteral("SELECT cuentap, rsocialp FROM provee WHERE codigop = $1 LIMIT 1"),
                    {cCod}) &&
            q.nRows() > 0) {
            lExiste = true;
            const QString c = q.valor(0, 0).toTexto().trimmed();
            cRsocial = q.valor(0, 1).toTexto().trimmed();
            bool lGrupo = false;
            for (const QString& g : aGrupos)
                lGrupo = lGrupo || c.startsWith(g);
            if (c.size() == p_nivelc && lGrupo)
                cCuenta = c;
        }
        // Cached whether or not the code was found, so a missing code is not read again.
        c_->aTerceros.insert(k, {cCuenta, cRsocial});
        c_->aTercerosExisten.insert(k, lExiste);
    }
    // The name is given back only for a code that exists; otherwise cNombre is left untouched.
    if (cNombre && lExiste)
        *cNombre = cRsocial;
    // The group's default account is not named after whoever posted last.
    if (lCrear)
        pgc().checkCuentaPlan(cCuenta, cCuenta == cDefecto ? QString() : cRsocial);
    return cCuenta;
}

QString TConta::getCCcliente(const QString& cCodigo, QString* cNombre, bool lCrear)
{
    // Customer accounts must lie in the customers group; the default is that group's account built
    // at p_nivelc with an empty code.
    return cuentaTercero(QStringLiteral("cliente"), cCodigo, {ccGrupoClientes},
                         TPublic::BuildCC(QString(), ccGrupoClientes, p_nivelc), cNombre, lCrear);
}

QString TConta::getCCprovee(const QString& cCodigo, QString* cNombre, bool lCrear)
{
    // Supplier accounts may lie in the suppliers or the creditors group; the default is built from
    // the suppliers group.
    return cuentaTercero(QStringLiteral("provee"), cCodigo, {ccGrupoProvee, ccGrupoAcreedor},
                         TPublic::BuildCC(QString(), ccGrupoProvee, p_nivelc), cNombre, lCrear);
}

std::shared_ptr<TPrecargaVtos>& TConta::precargaVtos(bool lCliente)
{
    // A reference, so the caller can set or replace the shared preload for that side.
    return c_->aPrecargas[lCliente ? 1 : 0];
}

void TConta::precargarTerceros(bool lCliente, const QStringList& aCodigos)
{
    // Fills the cuentaTercero cache for many codes with one read, applying the same group and
    // length rule and the same default.
    const QString cTabla = lCliente ? QStringLiteral("cliente") : QStringLiteral("provee");
    QStringList aPedir;
    QSet<QString> aVistos;
    for (const QString& x : aCodigos) {
        const QString c = x.trimmed();
        // Only trimmed, non-blank codes not cached yet, each once.
        if (!c.isEmpty() && !c_->aTerceros.contains(cTabla + u'|' + c) && !aVistos.contains(c)) {
            aVistos.insert(c);
            aPedir << c;
        }
    }
    if (aPedir.isEmpty() || !c_->oCon)
        return;
    const QStringList aGrupos = lCliente ? QStringList{ccGrupoClientes} : QStringList{ccGrupoProvee, ccGrupoAcreedor};
    const QString cDefecto = TPublic::BuildCC(QString(), lCliente ? ccGrupoClientes : ccGrupoProvee, p_nivelc);
    TQuery q(c_->oCon);
    // The first row of each code, as one at a time reads it (LIMIT 1).
    if (!q.Query(lCliente ? QStringLiteral("SELECT DISTINCT ON (codigoc) codigoc, cuentac, rsocialc FROM cliente WHERE "
                                           "codigoc = ANY ($1::text[]) ORDER BY codigoc")
                          : QStringLiteral("SELECT DISTINCT ON (codigop) codigop, cuentap, rsocialp FROM provee WHERE "
                                           "codigop = ANY ($1::text[]) ORDER BY codigop"),
                 {ARRAYTEXTO(aPedir)}))
        return; // each one is read on its own then
    // Codes the read did not return are cached as not found, with the default account and no name.
    QSet<QString> aFaltan(aPedir.begin(), aPedir.end());
    for (int i = 0; i < q.nRows(); ++i) {
        const QString cCod = q.valor(i, 0).toTexto().trimmed();
        const QString c = q.valor(i, 1).toTexto().trimmed();
        bool lGrupo = false;
        for (const QString& g : aGrupos)
            lGrupo = lGrupo || c.startsWith(g);
        const QString k = cTabla + u'|' + cCod;
        c_->aTerceros.insert(k, {c.size() == p_nivelc && lGrupo ? c : cDefecto, q.valor(i, 2).toTexto().trimmed()});
        c_->aTercerosExisten.insert(k, true);
        aFaltan.remove(cCod);
    }
    for (const QString& cCod : aFaltan) {
        c_->aTerceros.insert(cTabla + u'|' + cCod, {cDefecto, QString()});
        c_->aTercerosExisten.insert(cTabla + u'|' + cCod, false);
    }
}

QString TConta::getDesconta(const QString& cCuenta)
{
    // The stored name of the account, or an empty string when the chart gives none.
    return pgc().nombreGrabado(cCuenta).value_or(QString());
}

// ------------------------------------------------------------------ bulk posting

namespace {

// Arrays in the server's text form, one bound value each.
QString arrayNumeros(const QList<qint64>& a)
{
    // The numbers as a server array literal, e.g. {3, 7} gives "{3,7}" and an empty list "{}".
    QStringList e;
    e.reserve(a.size());
    for (qint64 n : a)
        e << QString::number(n);
    return u'{' + e.join(u',') + u'}';
}

QString arrayImportes(const QList<TDecimal>& a)
{
    // Amounts written by TRIMSTR, e.g. "{12.50,0}" for two amounts.
    QStringList e;
    e.reserve(a.size());
    for (const TDecimal& n : a)
        e << TRIMSTR(n);
    return u'{' + e.join(u',') + u'}';
}

QString arrayFechas(const QList<QDate>& a)
{
    // Dates in ISO form, e.g. "{2025-01-31,2025-02-28}".
    QStringList e;
    e.reserve(a.size());
    for (const QDate& d : a)
        e << d.toString(Qt::ISODate);
    return u'{' + e.join(u',') + u'}';
}

} // namespace

void TConta::iniciarLote()
{
    // The chart is put into deferring mode with the entries, so the accounts are written by
    // volcarLote before the entries that use them.
    c_->lLote = true;
    pgc().diferir(true);
}

bool TConta::enLote() const
{
    return c_->lLote;
}

bool TConta::terminarLote()
{
    // Batch mode ends and the chart stops deferring even when the flush fails; the flush result is
    // returned.
    const bool lOk = volcarLote();
    c_->lLote = false;
    pgc().diferir(false);
    return lOk;
}

bool TConta::volcarLote()
{
    TPGconnection* oCon = c_->oCon;
    // The queue is taken out and emptied before anything is written, so a flush of an empty queue
    // leaves nothing queued twice.
    const QList<TOperacionLote> aOps = std::move(c_->aLote);
    c_->aLote.clear();
    c_->aClavesLote.clear();
    // Without a connection the queue is dropped and false returned.
    if (!oCon)
        return false;
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    // The accounts first, in the order they were made sure of.
    bool lOk = pgc().volcar();
    // The accounts are written even when nothing is queued; the entries only after the accounts
    // succeed, both in one transaction.
    lOk = lOk && (aOps.isEmpty() || escribirLote(aOps));
    return oCon->TerminarTrans(lOk, nErrores);
}

bool TConta::escribirLote(const QList<TOperacionLote>& aOps)
{
    TPGconnection* oCon = c_->oCon;
    // Every entry of the keys, as buscarVieneasi finds them, in one read.
    QStringList aClaves;
    // One key per operation, removals included; duplicates cannot occur within one flush because
    // aClavesLote forces a flush on a repeated key.
    for (const TOperacionLote& o : aOps)
        aClaves << o.a.cVieneasi.trimmed();
    QHash<QString, QList<TEncontrado>> aHay;
    QStringList aEjercicios;
    {
        TQuery q(oCon);
        if (!q.Query(QStringLiteral("SELECT id, ejercicio, nasi, vieneasi FROM asiento WHERE tipoasi = $1 AND vieneasi = "
                                    "ANY ($2::text[]) ORDER BY ejercicio, nasi"),
                     {TIPO_GENERAL, ARRAYTEXTO(aClaves)})) {
            oCon->AddError(q.nError(), q.cError());
            return false;
        }
        for (int i = 0; i < q.nRows(); ++i) {
            const TEncontrado e{q.valor(i, 1).toTexto().trimmed(), q.valor(i, 2).toDecimal().toLongLong(),
                                q.valor(i, 0).toDecimal().toLongLong()};
            // Grouped by key in year and number order, the same order buscarVieneasi returns.
            aHay[q.valor(i, 3).toTexto().trimmed()] << e;
            aEjercicios << e.cEjercicio;
        }
    }
    // The years of the found entries and of every new date are read in one query, so the
    // isEjercicioCerrado calls below hit the cache.
    for (const TOperacionLote& o : aOps)
        if (!o.lBorrar)
            aEjercicios << getEjercicio(o.a.fFecha);
    leerEjerciciosCerrados(aEjercicios);

    // What one at a time would do with each, in order (grabarAsiento and
    // delAsientosVieneasi): entries removed, rewritten in place, or new.
    QList<TEncontrado> aBorrar;
    // Pointers into aOps, which stays unchanged for the whole call.
    QList<QPair<TEncontrado, const TAsientoAuto*>> aReescribir;
    QList<QString> aOrdenEjercicios;
    QHash<QString, QList<const TAsientoAuto*>> aNuevos; // year -> entries, in order
    QList<const TAsientoAuto*> aEscritos;                // rewritten or new, in order
    // The numbers of the year removed before its first new entry: one at a
    // time, that entry took the highest number left then plus one.
    QHash<QString, QList<qint64>> aQuitadosAntes;
    // Queues a new entry. The first new entry of a year fixes that year's place in
    // aOrdenEjercicios and copies the numbers of that year removed so far: with ("25", 12) and
    // ("24", 3) in aBorrar, that year "25" gets {12}, and removals queued later are not excluded
    // from its highest.
    auto nuevo = [&](const TAsientoAuto& a) {
        const QString y = getEjercicio(a.fFecha);
        if (!aNuevos.contains(y)) {
            aOrdenEjercicios << y;
            QList<qint64>& aQ = aQuitadosAntes[y];
            for (const TEncontrado& e : aBorrar)
                if (e.cEjercicio == y)
                    aQ << e.nAsiento;
        }
        aNuevos[y] << &a;
        aEscritos << &a;
    };
    for (const TOperacionLote& o : aOps) {
        // A copy, so taking entries off it leaves aHay as read.
        QList<TEncontrado> aDe = aHay.value(o.a.cVieneasi.trimmed());
        if (o.lBorrar) {
            for (const TEncontrado& e : aDe) {
                // A removal with a year skips entries of other years; closed years are refused
                // instead of removed.
                if (!o.cEjercicio.isEmpty() && e.cEjercicio != o.cEjercicio)
                    continue;
                if (isEjercicioCerrado(e.cEjercicio))
                    rechazar(e.cEjercicio);
                else
                    aBorrar << e;
            }
            continue;
        }
        const TAsientoAuto& a = o.a;
        const QString cEjercicio = getEjercicio(a.fFecha);
        // More than one entry of a key (older data): the first is kept.
        while (aDe.size() > 1) {
            const TEncontrado e = aDe.takeLast();
            if (isEjercicioCerrado(e.cEjercicio)) {
                rechazar(e.cEjercicio);
            } else {
                aBorrar << e;
            }
        }
        if (!aDe.isEmpty()) {
            const TEncontrado e = aDe.front();
            const bool lCerradoAntes = isEjercicioCerrado(e.cEjercicio);
            // A closed old or new year is accepted only when the entry is unchanged and in the
            // same year, compared with what is stored; otherwise it is refused and nothing is
            // queued for it.
            if (lCerradoAntes || isEjercicioCerrado(cEjercicio)) {
                if (e.cEjercicio != cEjercicio || !igualGrabado(e, a))
                    rechazar(lCerradoAntes ? e.cEjercicio : cEjercicio);
            } else if (e.cEjercicio == cEjercicio) {
                aReescribir << QPair<TEncontrado, const TAsientoAuto*>{e, &a};
                aEscritos << &a;
            } else {
                // Moved to another open year: the old entry is removed and the entry numbered anew
                // in its year.
                aBorrar << e;
                nuevo(a);
            }
        } else if (isEjercicioCerrado(cEjercicio)) {
            rechazar(cEjercicio);
        } else {
            nuevo(a);
        }
    }

    // Each year's series locked and its first number found before anything
    // is removed.
    QHash<QString, qint64> aBases;
    // Every year's lock and base number are taken before any delete runs, so the highest read
    // still sees the entries being removed except those excluded by number.
    for (const QString& y : aOrdenEjercicios) {
        qint64 nBase = 0;
        if (!baseLote(y, aQuitadosAntes.value(y), nBase))
            return false;
        aBases.insert(y, nBase);
    }
    // Entries posted again exactly as they stand stay as they are: rewriting
    // them would change nothing (a remittance posts its bills' own entries
    // again with each of its discounts).
    if (!aReescribir.isEmpty()) {
        QList<qint64> aIds;
        for (const auto& [e, a] : aReescribir)
            aIds << e.nId;
        TQuery q(oCon);
        // One joined read of every header to rewrite with its lines, ordered by id and line number
        // so each header's rows are consecutive.
        if (!q.Query(QStringLiteral("SELECT s.id, s.fasi, s.docasi, s.tdebeasi, s.thabeasi, a.napu, a.fasi, a.cconta, "
                                    "a.concepto, a.impd, a.imph FROM asiento s LEFT JOIN apunte a ON (a.tipoasi = "
                                    "s.tipoasi AND a.ejercicio = s.ejercicio AND a.nasi = s.nasi) WHERE s.id = ANY "
                                    "($1::bigint[]) ORDER BY s.id, a.napu"),
                     {arrayNumeros(aIds)})) {
            oCon->AddError(q.nError(), q.cError());
            return false;
        }
        // Each entry's rows: the first one and how many (a header without
        // lines reads one row without a line).
        QHash<qint64, QPair<int, int>> aFilas;
        for (int i = 0; i < q.nRows(); ++i) {
            // For each id: its first row index and its count of lines. Header 10 with three lines
            // on rows 0 to 2 gives (0, 3); header 11 with no lines reads one row with a null line
            // number and gives (3, 0).
            QPair<int, int>& f = aFilas[q.valor(i, 0).toDecimal().toLongLong()];
            if (f.second == 0)
                f.first = i;
            if (!q.valor(i, 5).esNulo())
                ++f.second;
        }
        // Unlike igualGrabado, this also compares the header totals with debe() and haber(), and
        // each line's number (1, 2, 3 in order) and date.
        auto igual = [&](const TEncontrado& e, const TAsientoAuto& a) {
            const auto it = aFilas.constFind(e.nId);
            if (it == aFilas.cend() || it->second != a.aLineas.size())
                return false;
            const int i0 = it->first;
            if (q.valor(i0, 1).toFecha() != a.fFecha ||
                q.valor(i0, 2).toTexto().trimmed() != a.cDocumento.trimmed().left(10).trimmed() ||
                q.valor(i0, 3).toDecimal() != a.debe() || q.valor(i0, 4).toDecimal() != a.haber())
                return false;
            for (int j = 0; j < a.aLineas.size(); ++j) {
                const TLineaContable& l = a.aLineas.at(j);
                const int i = i0 + j;
                if (q.valor(i, 5).toDecimal().toLongLong() != j + 1 || q.valor(i, 6).toFecha() != a.fFecha ||
                    q.valor(i, 7).toTexto().trimmed() != l.cCuenta.trimmed() ||
                    q.valor(i, 8).toTexto().trimmed() != l.cConcepto.trimmed() ||
                    q.valor(i, 9).toDecimal() != (l.lDebe ? l.nImporte : TDecimal(0)) ||
                    q.valor(i, 10).toDecimal() != (l.lDebe ? TDecimal(0) : l.nImporte))
                    return false;
            }
            return true;
        };
        QSet<const TAsientoAuto*> aIguales;
        // Walked from the end so removeAt does not shift the indexes still to be checked.
        for (qsizetype i = aReescribir.size() - 1; i >= 0; --i)
            if (igual(aReescribir.at(i).first, *aReescribir.at(i).second)) {
                aIguales.insert(aReescribir.at(i).second);
                aReescribir.removeAt(i);
            }
        // Identical entries are also taken out of the lines to write, so their stored lines stay
        // untouched.
        aEscritos.removeIf([&](const TAsientoAuto* a) { return aIguales.contains(a); });
    }
    // The lines of the entries removed or rewritten, then the headers removed.
    {
        QStringList aEj;
        QList<qint64> aNum, aIds;
        // Lines are deleted for removed and rewritten entries alike, matched by year and number
        // pairs; headers only for removed ones, so rewritten headers keep their id and number.
        for (const TEncontrado& e : aBorrar) {
            aEj << e.cEjercicio;
            aNum << e.nAsiento;
            aIds << e.nId;
        }
        for (const auto& [e, a] : aReescribir) {
            aEj << e.cEjercicio;
            aNum << e.nAsiento;
        }
        if (!aEj.isEmpty() &&
            !ejecutar(QStringLiteral("DELETE FROM apunte a USING unnest($2::text[], $3::bigint[]) AS k(e, n) WHERE "
                                     "a.tipoasi = $1 AND a.ejercicio = k.e AND a.nasi = k.n"),
                      {TIPO_GENERAL, ARRAYTEXTO(aEj), arrayNumeros(aNum)}))
            return false;
        if (!aIds.isEmpty() &&
            !ejecutar(QStringLiteral("DELETE FROM asiento WHERE id = ANY ($1::bigint[])"), {arrayNumeros(aIds)}))
            return false;
    }
    // The headers rewritten in place.
    if (!aReescribir.isEmpty()) {
        QList<qint64> aIds;
        QList<QDate> aFechas;
        QStringList aDocs;
        QList<TDecimal> aDebe, aHaber;
        for (const auto& [e, a] : aReescribir) {
            aIds << e.nId;
            aFechas << a->fFecha;
            aDocs << a->cDocumento.trimmed().left(10);
            aDebe << a->debe();
            aHaber << a->haber();
        }
        // Each rewritten header gets its new date, document (first 10 characters) and totals,
        // matched by id.
        if (!ejecutar(QStringLiteral("UPDATE asiento s SET fasi = k.f, docasi = k.d, tdebeasi = k.td, thabeasi = k.th "
                                     "FROM unnest($1::bigint[], $2::date[], $3::text[], $4::numeric[], $5::numeric[]) "
                                     "AS k(id, f, d, td, th) WHERE s.id = k.id"),
                      {arrayNumeros(aIds), arrayFechas(aFechas), ARRAYTEXTO(aDocs), arrayImportes(aDebe),
                       arrayImportes(aHaber)}))
            return false;
    }
    // The new headers, numbered year by year in their order.
    QHash<const TAsientoAuto*, qint64> aNumero;
    // Rewritten entries keep their stored number; new ones get theirs from numerarLote, year by
    // year in first-seen order.
    for (const auto& [e, a] : aReescribir)
        aNumero.insert(a, e.nAsiento);
    for (const QString& y : aOrdenEjercicios) {
        const QList<const TAsientoAuto*>& aDelAnio = aNuevos[y];
        QList<qint64> aNumeros;
        // aNumeros comes back in the same order as aDelAnio, which the loop below relies on.
        if (!numerarLote(y, aBases.value(y), aDelAnio, aNumeros))
            return false;
        for (int i = 0; i < aDelAnio.size(); ++i)
            aNumero.insert(aDelAnio.at(i), aNumeros.at(i));
    }
    // Every line in one statement.
    QStringList aEj, aCuentas, aConceptos;
    QList<qint64> aNum, aNapu;
    QList<QDate> aFechas;
    QList<TDecimal> aDebe, aHaber;
    // Lines are numbered from 1 within each entry and listed in aEscritos order; WITH ORDINALITY
    // and ORDER BY k.o insert them in that order.
    for (const TAsientoAuto* a : aEscritos) {
        const QString y = getEjercicio(a->fFecha);
        const qint64 n = aNumero.value(a);
        int nApunte = 0;
        for (const TLineaContable& l : a->aLineas) {
            aEj << y;
            aNum << n;
            aNapu << ++nApunte;
            aFechas << a->fFecha;
            aCuentas << l.cCuenta;
            aConceptos << l.cConcepto;
            aDebe << (l.lDebe ? l.nImporte : TDecimal(0));
            aHaber << (l.lDebe ? TDecimal(0) : l.nImporte);
        }
    }
    // Nothing rewritten or new: no statement, and true.
    if (aEj.isEmpty())
        return true;
    return ejecutar(QStringLiteral("INSERT INTO apunte (ejercicio, tipoasi, nasi, napu, fasi, cconta, concepto, impd, "
                                   "imph) SELECT k.e, $1, k.n, k.p, k.f, k.c, k.t, k.d, k.h FROM unnest($2::text[], "
                                   "$3::bigint[], $4::int[], $5::date[], $6::text[], $7::text[], $8::numeric[], "
                                   "$9::numeric[]) WITH ORDINALITY AS k(e, n, p, f, c, t, d, h, o) ORDER BY k.o"),
                    {TIPO_GENERAL, ARRAYTEXTO(aEj), arrayNumeros(aNum), arrayNumeros(aNapu), arrayFechas(aFechas),
                     ARRAYTEXTO(aCuentas), ARRAYTEXTO(aConceptos), arrayImportes(aDebe), arrayImportes(aHaber)});
}

bool TConta::baseLote(const QString& cEjercicio, const QList<qint64>& aQuitados, qint64& nBase)
{
    TPGconnection* oCon = c_->oCon;
    // Takes the lock of the year's general series through its numerator and finds the number after
    // which the batch numbers its new entries.
    std::shared_ptr<TNumerador> n = c_->numerador(cEjercicio, TIPO_GENERAL);
    // The series' lock, as the allocator takes it for each entry.
    switch (n->bloquear()) {
    case TNumerador::TResultado::Asignado: break;
    case TNumerador::TResultado::Ocupado:
        oCon->AddError(0, TPublic::textoLockFile(NOMBRE_FICHERO_ASIENTOS));
        return false;
    default:
        // Any result other than assigned or busy adds a generic error only when the connection has
        // none yet.
        if (oCon->aErrores().isEmpty())
            oCon->AddError(0, QStringLiteral("asiento"));
        return false;
    }
    // After the last number this transaction gave, else after the highest
    // (of those that stay).
    const QPair<quint64, qint64> u = c_->aUltimos.value(cEjercicio + u'|' + TIPO_GENERAL);
    // A number already given in this transaction is used as the base directly, without reading the
    // table.
    if (u.first != 0 && u.first == oCon->nTransaccion()) {
        nBase = u.second;
        return true;
    }
    TQuery q(oCon);
    // Otherwise the highest number in the series range, skipping those about to be removed: with 1
    // to 40 stored and 40 removed, the base is 39 and the first new entry gets 40. An empty array
    // excludes nothing.
    if (!q.Query(QStringLiteral("SELECT coalesce(max(nasi), 0) FROM asiento WHERE ejercicio = $1 AND tipoasi = $2 AND "
                                "nasi BETWEEN $3 AND $4 AND nasi <> ALL ($5::bigint[])"),
                 {cEjercicio, TIPO_GENERAL, TValor(n->serie().nMinimo), TValor(n->serie().nMaximo),
                  arrayNumeros(aQuitados)}) ||
        q.nRows() == 0) {
        oCon->AddError(q.nError(), q.cError());
        return false;
    }
    // Never below the range's start minus one: an empty year reads 0 and, with a minimum of 1, the
    // base stays 0.
    nBase = qMax(q.valor(0, 0).toDecimal().toLongLong(), n->serie().nMinimo - 1);
    return true;
}

bool TConta::numerarLote(const QString& cEjercicio, qint64 nBase, const QList<const TAsientoAuto*>& aNuevos,
                         QList<qint64>& aNumeros)
{
    TPGconnection* oCon = c_->oCon;
    // Numbers aNuevos from nBase + 1 on and writes their headers, returning each entry's number in
    // aNumeros in the same order.
    std::shared_ptr<TNumerador> n = c_->numerador(cEjercicio, TIPO_GENERAL);
    const QString cSerie = cEjercicio + u'|' + TIPO_GENERAL;
    const qint64 nMaximo = n->serie().nMaximo;
    QList<QDate> aFechas;
    QStringList aDocs, aClaves;
    QList<TDecimal> aDebe, aHaber;
    for (const TAsientoAuto* a : aNuevos) {
        aFechas << a->fFecha;
        aDocs << a->cDocumento.trimmed().left(10);
        aDebe << a->debe();
        aHaber << a->haber();
        aClaves << a->cVieneasi.trimmed();
    }
    // The numbers that fit in the range, in one statement; a number a writer
    // outside the lock took meanwhile writes nothing and that entry is
    // numbered on its own after the others.
    const qint64 nCaben = qBound<qint64>(0, nMaximo - nBase, aNuevos.size());
    QSet<qint64> aEscritos;
    if (nCaben > 0) {
        TQuery q(oCon);
        // Row k gets number nBase + k for k up to nCaben; a number already taken writes nothing,
        // and RETURNING lists only the numbers written.
        if (!q.Query(QStringLiteral("INSERT INTO asiento (ejercicio, tipoasi, nasi, fasi, docasi, tdebeasi, thabeasi, "
                                    "vieneasi) SELECT $1, $2, $3::bigint + k.o, k.f, k.d, k.td, k.th, k.v FROM "
                                    "unnest($4::date[], $5::text[], $6::numeric[], $7::numeric[], $8::text[]) WITH "
                                    "ORDINALITY AS k(f, d, td, th, v, o) WHERE k.o <= $9 ORDER BY k.o ON CONFLICT "
                                    "(ejercicio, tipoasi, nasi) DO NOTHING RETURNING nasi"),
                     {cEjercicio, TIPO_GENERAL, TValor(nBase), arrayFechas(aFechas), ARRAYTEXTO(aDocs),
                      arrayImportes(aDebe), arrayImportes(aHaber), ARRAYTEXTO(aClaves), TValor(nCaben)})) {
            oCon->AddError(q.nError(), q.cError());
            return false;
        }
        for (int i = 0; i < q.nRows(); ++i)
            aEscritos.insert(q.valor(i, 0).toDecimal().toLongLong());
        // The series is marked as having given nBase + nCaben in this transaction, so the headers
        // numbered one by one below are proposed after it.
        c_->aUltimos.insert(cSerie, {oCon->nTransaccion(), nBase + nCaben});
    }
    aNumeros.clear();
    for (int i = 0; i < aNuevos.size(); ++i) {
        // The entry's own number was written: it is kept. Otherwise, because it did not fit or was
        // taken, nuevaCabecera numbers it on its own.
        const qint64 nPropio = nBase + i + 1;
        if (i < nCaben && aEscritos.contains(nPropio)) {
            aNumeros << nPropio;
            continue;
        }
        const TAsientoAuto* a = aNuevos.at(i);
        const qint64 nOtro = nuevaCabecera(a->fFecha, a->cDocumento, a->debe(), a->haber(), a->cVieneasi, TIPO_GENERAL);
        // One entry that cannot be numbered fails the whole flush.
        if (nOtro <= 0)
            return false;
        aNumeros << nOtro;
    }
    return true;
}
