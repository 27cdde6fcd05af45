/*
 * Gives the next number of a series of rows in one table, held either in a number column or as a
 * text code made of a prefix and zero-padded digits. valido checks the series before any SQL is
 * built. condicion builds the shared WHERE clause with positional parameters, which existeValor,
 * siguiente and siguienteTexto extend and run through primerValor with alerts silenced. asignar
 * first calls bloquear for a transaction-scoped advisory lock keyed by claveBloqueo, then hands
 * each candidate number to the caller's writer and retries after duplicates.
 */
#include "db/TNumerador.h"

#include "base/TInterfaz.h"

#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <QRegularExpression>

namespace {

// Column names go straight into the SQL text, so only ASCII identifiers pass; an empty name fails
// the match.
bool identificadorValido(const QString& c)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(c).hasMatch();
}

} // namespace

TNumerador::TNumerador(TPGconnection* oCon, TSerieNumeros oSerie) : oCon_(oCon), oSerie_(std::move(oSerie)) {}

// Example: prefix "A", width 4, number 7 gives "A0007"; arg only pads, so a number longer than the
// width stays whole. Without a width the prefix is not used.
QString TNumerador::codigo(qint64 nNumero) const
{
    if (oSerie_.nAncho <= 0)
        return QString::number(nNumero);
    return oSerie_.cPrefijo + QStringLiteral("%1").arg(nNumero, oSerie_.nAncho, 10, QChar(u'0'));
}

TValor TNumerador::valor(qint64 nNumero) const
{
    return oSerie_.nAncho > 0 ? TValor(codigo(nNumero)) : TValor(nNumero);
}

// The table must be in the catalogue, because every query takes its SQL name from there; a range
// whose minimum is above its maximum is refused.
bool TNumerador::valido() const
{
    if (!oCon_ || !TCatalogo::tabla(oSerie_.cTabla) || !identificadorValido(oSerie_.cCampo))
        return false;
    for (const auto& k : oSerie_.aClave)
        if (!identificadorValido(k.first))
            return false;
    return oSerie_.nMinimo <= oSerie_.nMaximo;
}

// Trimmed key values joined by slashes, with blank ones dropped; the table in capitals when none
// remain.
QString TNumerador::serieTexto() const
{
    QStringList a;
    for (const auto& k : oSerie_.aClave)
        a << k.second.toTexto().trimmed();
    a.removeAll(QString());
    return a.isEmpty() ? oSerie_.cTabla.toUpper() : a.join(u'/');
}

// The same table and key values on the same database always give the same text, so claveAsesor
// hashes every terminal's request for that series to one advisory key.
QString TNumerador::claveBloqueo() const
{
    QStringList a{QStringLiteral("numero"), oCon_ ? oCon_->cDatabase() : QString(), oSerie_.cTabla.toLower()};
    for (const auto& k : oSerie_.aClave)
        a << k.first.toLower() + u'=' + k.second.toTexto().trimmed();
    return a.join(u'|');
}

// Placeholders are numbered from the list's current size, so a caller appends its own parameters
// after the call and uses the next numbers. Returns "true" when there is no condition, so "WHERE
// %2 AND ..." stays valid.
QString TNumerador::condicion(QList<TValor>& aParams) const
{
    QStringList a;
    if (oSerie_.nAncho > 0 && (oSerie_.lLongitudFija || !oSerie_.cPrefijo.isEmpty())) {
        // The codes under the prefix with exactly its digits more.
        aParams << TValor(oSerie_.cPrefijo) << TValor(oSerie_.cPrefijo.size() + oSerie_.nAncho);
        // Example with an empty list: prefix "01", width 3 puts "01" at $1 and 5 at $2, so only
        // 5-character codes starting with "01" count.
        a << QStringLiteral("left(%1, length($%2)) = $%2 AND length(%1) = $%3")
                 .arg(oSerie_.cCampo)
                 .arg(aParams.size() - 1)
                 .arg(aParams.size());
    }
    for (const auto& k : oSerie_.aClave) {
        // Text values are trimmed here as in claveBloqueo, so the rows counted match the series
        // that is locked.
        aParams << (k.second.tipo() == TValor::Tipo::Texto ? TValor(k.second.toTexto().trimmed()) : k.second);
        a << k.first + QStringLiteral("=$") + QString::number(aParams.size());
    }
    return a.isEmpty() ? QStringLiteral("true") : a.join(QStringLiteral(" AND "));
}

TValor TNumerador::primerValor(const QString& cSql, const QList<TValor>& aParams, bool* lOk)
{
    TQuery q(oCon_);
    *lOk = q.Query(cSql, aParams);
    // lOk tells a failed statement apart from an empty result; both give a null value.
    return *lOk && q.nRows() > 0 ? q.valor(0, 0) : TValor();
}

bool TNumerador::existe(qint64 nNumero)
{
    return existeValor(valor(nNumero));
}

bool TNumerador::existeValor(const TValor& uValor)
{
    if (!valido())
        return false;
    TSinAlertas s(*oCon_);
    QList<TValor> aParams;
    const QString cWhere = condicion(aParams);
    aParams << uValor;
    bool lOk = false;
    const TValor v = primerValor(QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND %3=$%4 LIMIT 1")
                                     .arg(TCatalogo::tabla(oSerie_.cTabla)->nombreSQL(), cWhere, oSerie_.cCampo)
                                     .arg(aParams.size()),
                                 aParams, &lOk);
    // A failed read is reported as the value not existing.
    return lOk && !v.esNulo();
}

qint64 TNumerador::siguiente()
{
    // Reset on every call, so lFalloLectura describes only the latest call.
    lFalloLectura_ = false;
    if (!valido())
        return 0;
    if (oSerie_.nAncho > 0)
        return siguienteTexto();
    TSinAlertas s(*oCon_);
    QList<TValor> aParams;
    const QString cWhere = condicion(aParams);
    aParams << TValor(oSerie_.nMinimo) << TValor(oSerie_.nMaximo);
    bool lOk = false;
    // Numbers outside the range (the quick-sale account 999999) do not count.
    const TValor v = primerValor(QStringLiteral("SELECT COALESCE(MAX(%3), 0) FROM %1 WHERE %2 AND %3 BETWEEN $%4 AND $%5")
                                     .arg(TCatalogo::tabla(oSerie_.cTabla)->nombreSQL(), cWhere, oSerie_.cCampo)
                                     .arg(aParams.size() - 1)
                                     .arg(aParams.size()),
                                 aParams, &lOk);
    if (!lOk) {
        lFalloLectura_ = true;
        return 0;
    }
    // Example: range 1 to 999998, highest 41 gives 42; an empty series reads 0 through COALESCE
    // and gives nMinimo. A result above nMaximo gives 0, which asignar reports as Agotado.
    const qint64 n = qMax<qint64>(v.toDecimal().toLongLong() + 1, oSerie_.nMinimo);
    return n > oSerie_.nMaximo ? 0 : n;
}

qint64 TNumerador::siguienteTexto()
{
    TSinAlertas s(*oCon_);
    const QString cTabla = TCatalogo::tabla(oSerie_.cTabla)->nombreSQL();
    QList<TValor> aParams;
    const QString cWhere = condicion(aParams);
    bool lOk = false;
    // Text order by bytes, the same on every server whatever its collation.
    const QString cDigitos =
        oSerie_.lSoloDigitos ? QStringLiteral(" AND btrim(%1) ~ '^[0-9]+$'").arg(oSerie_.cCampo) : QString();
    const TValor v = primerValor(QStringLiteral("SELECT %3 FROM %1 WHERE %2%4 ORDER BY %3 COLLATE \"C\" DESC LIMIT 1")
                                     .arg(cTabla, cWhere, oSerie_.cCampo, cDigitos),
                                 aParams, &lOk);
    if (!lOk) {
        lFalloLectura_ = true;
        return 0;
    }
    // Example: prefix "01", highest "01017" leaves "017", read as 17, so the search starts at 18.
    // Only leading ASCII digits count; a code without them reads as 0, giving nMinimo. The cap of
    // 18 digits keeps the value within qint64.
    QString c = v.toTexto().mid(oSerie_.cPrefijo.size()).trimmed();
    qsizetype nDigitos = 0;
    while (nDigitos < c.size() && nDigitos < 18 && c.at(nDigitos).isDigit() && c.at(nDigitos).unicode() < 128)
        ++nDigitos;
    const qint64 nDesde = qMax<qint64>(c.left(nDigitos).toLongLong() + 1, oSerie_.nMinimo);
    if (nDesde > oSerie_.nMaximo)
        return 0;
    // The first number from there whose code nobody has, in one statement.
    aParams << TValor(nDesde) << TValor(oSerie_.nMaximo) << TValor(oSerie_.cPrefijo) << TValor(oSerie_.nAncho);
    // The four parameters appended above take the last positions: start n-3, maximum n-2, prefix
    // n-1, width n.
    const int n = int(aParams.size());
    const TValor r = primerValor(
        // No more codes than rows are taken: a free one lies within that many numbers.
        QStringLiteral("SELECT s FROM generate_series($%4::bigint, least($%5::bigint, $%4::bigint + "
                       "(SELECT count(*) FROM %1 WHERE %2))) s WHERE NOT EXISTS (SELECT 1 FROM %1 "
                       "WHERE %2 AND %3 = $%6 || lpad(s::text, greatest($%7::int, length(s::text)), '0')) "
                       "ORDER BY s LIMIT 1")
            .arg(cTabla, cWhere, oSerie_.cCampo)
            .arg(n - 3)
            .arg(n - 2)
            .arg(n - 1)
            .arg(n),
        aParams, &lOk);
    // A null result after a good read means every candidate up to nMaximo is taken: 0 without a
    // read failure, so asignar reports Agotado.
    lFalloLectura_ = !lOk;
    if (!lOk || r.esNulo())
        return 0;
    return r.toDecimal().toLongLong();
}

// Needs a valid series and an open transaction. A second call in the transaction recorded in
// nTransBloqueo_ returns Asignado without a round trip.
TNumerador::TResultado TNumerador::bloquear()
{
    if (!valido() || !oCon_->enTransaccion())
        return TResultado::Fallo;
    if (nTransBloqueo_ != 0 && nTransBloqueo_ == oCon_->nTransaccion())
        return TResultado::Asignado;
    TSinAlertas s(*oCon_);
    // Free (nearly always): taken at once, without waiting and without a
    // savepoint. Busy: another terminal is saving in the series; its save
    // ends in a moment, so the wait is shown and lasts nMsEspera.
    const TValor vLibre = oCon_->valor(QStringLiteral("SELECT pg_try_advisory_xact_lock($1::bigint)"),
                                       {TValor(TPGconnection::claveAsesor(claveBloqueo()))});
    if (vLibre.esNulo())
        return TResultado::Fallo; // the statement failed: its error is on the connection
    bool lOk = vLibre.toLogico();
    if (!lOk) {
        // A wait box already open is left alone, so no second one is opened or closed here.
        const bool lWait = !UI().waitAbierto();
        if (lWait)
            WAITON(MSG_ESPERANDO_SERIE.arg(serieTexto()), TITULO_ESPERANDO_SERIE);
        // lSigueSiOcupado is passed as the savepoint flag: with it, a refused lock undoes only
        // itself and the caller's transaction goes on.
        lOk = oCon_->bloquearClave(claveBloqueo(), nMsEspera, lSigueSiOcupado);
        if (lWait)
            WAITOFF();
    }
    if (lOk) {
        nTransBloqueo_ = oCon_->nTransaccion();
        return TResultado::Asignado;
    }
    const QString cEstado = oCon_->query().cSqlState();
    // A lock wait that ran out, or a deadlock the server broke.
    if (cEstado == u"55P03" || cEstado == u"40P01")
        return TResultado::Ocupado;
    return TResultado::Fallo;
}

TNumerador::TResultado TNumerador::asignar(const std::function<TEscritura(qint64)>& bEscribir, qint64 nPropuesto)
{
    // Cleared first, so nNumero is 0 after any call that does not end in Asignado.
    nNumero_ = 0;
    if (!valido() || !bEscribir || !oCon_->enTransaccion()) {
        qWarning("TNumerador::asignar necesita una serie válida y una transacción abierta");
        return TResultado::Fallo;
    }
    TSinAlertas s(*oCon_);
    if (const TResultado r = bloquear(); r != TResultado::Asignado)
        return r;
    // At least one try is made even when nIntentos is zero or negative.
    for (int nIntento = 0; nIntento < qMax(1, nIntentos); ++nIntento) {
        qint64 n = 0;
        // A writer without errors finds out by writing whether the proposal is free.
        if (nPropuesto >= oSerie_.nMinimo && nPropuesto <= oSerie_.nMaximo && (lEscrituraSinError || !existe(nPropuesto)))
            n = nPropuesto;
        else
            n = siguiente();
        // The proposal is only for the first try; after a duplicate the next number comes from
        // siguiente.
        nPropuesto = 0;
        // A table that could not be read (the session lost) says nothing of the range.
        if (n == 0)
            return lFalloLectura_ ? TResultado::Fallo : TResultado::Agotado;
        // A writer without errors needs no savepoint: each try is undone by itself.
        const QString cSp = lEscrituraSinError ? QString() : oCon_->Savepoint();
        if (!lEscrituraSinError && cSp.isEmpty())
            return TResultado::Fallo;
        // Escrita keeps the row and releases the savepoint; Fallida rolls back to it and ends;
        // Duplicada undoes the try and loops.
        const TEscritura r = bEscribir(n);
        if (r == TEscritura::Escrita) {
            if (!cSp.isEmpty())
                oCon_->ReleaseSavepoint(cSp);
            nNumero_ = n;
            return TResultado::Asignado;
        }
        if (r == TEscritura::Fallida) {
            if (!cSp.isEmpty())
                oCon_->RollbackToSavepoint(cSp);
            return TResultado::Fallo;
        }
        // Taken by a writer outside the lock: that try never happened.
        if (!cSp.isEmpty())
            oCon_->DeshacerHastaSavepoint(cSp);
    }
    // After every try met a duplicate, the error is recorded on the connection as a duplicate key
    // rather than shown, and Fallo is returned.
    oCon_->AddError(TQuery::NERROR_DUPLICADO, MSG_SIN_NUMERO_LIBRE.arg(oSerie_.cTabla.toLower()));
    return TResultado::Fallo;
}
