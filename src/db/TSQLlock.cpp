/*
 * Record locks are rows of a shared table, syslock: one per table name and record id, owned by the
 * backend process id of the session that wrote them. TSQLlock::de gives each connection one lock
 * object from a process-wide registry. The object is rebuilt when the session, schema or backend
 * changes. Building it creates the table and index if needed and removes rows of sessions no
 * longer listed in pg_stat_activity. checkLocks, Lock and unLock work on a dataset and its related
 * datasets grouped by table; estado and retomar judge or reclaim a single record.
 */
#include "db/TSQLlock.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <unordered_map>

#include <libpq-fe.h>

namespace {

struct TEntrada {
    PGconn* hCon = nullptr; // the session it was made for
    QString cEsquema;
    std::unique_ptr<TSQLlock> oLock;
};

std::unordered_map<TSQLconnection*, TEntrada>& registro()
{
    static std::unordered_map<TSQLconnection*, TEntrada> h;
    return h;
}

// Strips any schema prefix and keeps 20 characters to fit syslock.tabla: "ventas.clientes" gives
// "clientes".
QString tablaDe(const QString& cName)
{
    const qsizetype n = cName.lastIndexOf(u'.');
    return (n >= 0 ? cName.mid(n + 1) : cName).left(20);
}

QString listaIds(const QList<long long>& aIds)
{
    QStringList a;
    for (long long n : aIds)
        a << QString::number(n);
    // Builds a PostgreSQL array literal such as {5,7}; an empty list gives {0}, so the literal is
    // never empty.
    return u'{' + (a.isEmpty() ? QStringLiteral("0") : a.join(u',')) + u'}';
}

// A new schema gets a new lock object when a lock is next needed (its table
// made, dead sessions purged); a session that ends leaves no lock behind.
const bool kGanchos = [] {
    // A schema change drops the entry without unlocking; the next de() builds a new object for the
    // new schema.
    TSQLconnection::alSeleccionarEsquema([](TSQLconnection& c) { registro().erase(&c); });
    TSQLconnection::alTerminar([](TSQLconnection& c) {
        auto it = registro().find(&c);
        auto* pg = dynamic_cast<TPGconnection*>(&c);
        // Rows are deleted only when the entry was made for the connection's current handle and
        // the connection is up; otherwise the entry is just dropped.
        if (it != registro().end() && pg && it->second.hCon == pg->hCon() && pg->lConnect())
            it->second.oLock->unLockAll();
        registro().erase(&c);
    });
    return true;
}();

} // namespace

TSQLlock& TSQLlock::de(TPGconnection& oCon)
{
    (void)kGanchos;
    auto it = registro().find(&oCon);
    const int nPid = oCon.hCon() ? PQbackendPID(oCon.hCon()) : 0;
    // A new object is needed when there is none, or when the handle, schema or backend PID differs
    // from the stored one.
    if (it == registro().end() || it->second.hCon != oCon.hCon() || it->second.cEsquema != oCon.cDatabase()
        || it->second.oLock->getTerminal() != nPid) {
        TEntrada e;
        e.hCon = oCon.hCon();
        e.cEsquema = oCon.cDatabase();
        // Building the object runs createLockTable and unLockOlds; insert_or_assign destroys any
        // previous object but not its rows.
        e.oLock = std::make_unique<TSQLlock>(&oCon);
        it = registro().insert_or_assign(&oCon, std::move(e)).first;
    }
    return *it->second.oLock;
}

TSQLlock::TSQLlock(TPGconnection* oCon) : oCon_(oCon), oQuery_(std::make_unique<TQuery>(oCon))
{
    // The backend PID is the terminal value written to syslock and compared with
    // pg_stat_activity.pid; without a handle it is 0.
    nTerminal_ = oCon_->hCon() ? PQbackendPID(oCon_->hCon()) : 0;
    sTerminal_ = QString::number(nTerminal_).rightJustified(10, u' ');
    sDate_ = u'\'' + TReloj::hoy().toString(QStringLiteral("yyyyMMdd")) + u'\'';
    createLockTable();
    unLockOlds();
}

TSQLlock::~TSQLlock() = default;

bool TSQLlock::ejecutar(const QString& cSql, const QList<TValor>& aParams)
{
    // Inside a transaction (often the caller's write) a failing lock
    // statement must not abort the rest of the work: it runs under a savepoint.
    const QString cSp = oCon_->Savepoint();
    const bool lOk = aParams.isEmpty() ? oQuery_->Query(cSql) : oQuery_->Query(cSql, aParams);
    if (!cSp.isEmpty()) {
        if (lOk)
            oCon_->ReleaseSavepoint(cSp);
        else
            oCon_->RollbackToSavepoint(cSp);
    }
    return lOk;
}

void TSQLlock::createLockTable()
{
    const QString cEsquema = oCon_->cDatabase();
    // The schemas information_schema and postgres are skipped, matched by substring.
    if (QStringLiteral("information_schema-postgres").contains(cEsquema))
        return;
    // Alerts are silenced for the checks and the creation, and the previous setting is restored at
    // the end.
    const bool lMsg = oCon_->lShowMsgErroresInternos;
    oCon_->lShowMsgErroresInternos = false;
    const bool lTabla = ejecutar(QStringLiteral("SELECT to_regclass('syslock') IS NOT NULL, "
                                                "to_regclass('syslock_tabla_recno') IS NOT NULL"),
                                 {})
                        && oQuery_->nRows() == 1;
    const bool lHayTabla = lTabla && oQuery_->valor(0, 0).toLogico();
    const bool lHayIndice = lTabla && oQuery_->valor(0, 1).toLogico();
    if (lTabla && !(lHayTabla && lHayIndice)) {
        // Made inside a bracket of its own (or the caller's transaction) and
        // with a short wait: another session creating it at the same moment
        // must not hold this one for good.
        oCon_->BeginTrans();
        // The session's current lock_timeout is read so it can be put back before the bracket
        // closes.
        const TValor vEspera = oCon_->valor(QStringLiteral("SELECT current_setting('lock_timeout')"));
        // The third argument, true, makes the setting local to the transaction, so it also lapses
        // at commit or rollback.
        ejecutar(QStringLiteral("SELECT set_config('lock_timeout', '2000ms', true)"), {});
        auto paso = [&](const QString& cSql) { return ejecutar(cSql, {}); };
        bool lTablaLista = lHayTabla;
        if (!lHayTabla)
            lTablaLista = paso(QStringLiteral("CREATE TABLE IF NOT EXISTS syslock (id SERIAL NOT NULL PRIMARY KEY, fecha DATE NULL, "
                                "terminal DECIMAL(10,0) NULL, tabla VARCHAR(20) NULL, recno DECIMAL(32,0) NULL)"));
        const QString cIndice =
            QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS syslock_tabla_recno ON syslock (tabla, recno)");
        // The index is tried only once the table is known to exist. The failed attempt is rolled
        // back to its own savepoint, so the retry runs in the same transaction.
        if (lTablaLista && !paso(cIndice)) {
            // Rows of an older program may repeat a record: the dead ones go first.
            unLockOlds();
            paso(cIndice);
        }
        // A null reading leaves the 2000ms wait in place until the bracket ends.
        if (!vEspera.esNulo())
            ejecutar(QStringLiteral("SELECT set_config('lock_timeout', $1, true)"), {vEspera});
        oCon_->EndTrans();
    }
    oCon_->lShowMsgErroresInternos = lMsg;
}

// For the dataset and each related dataset that saves (lSave), lists its table name and the ids in
// its original data, read from record 1 on. lSoloPositivos keeps only ids above 0; otherwise it
// keeps every non-zero id.
QList<QPair<QString, QList<long long>>> TSQLlock::grupos(const TMySQLdataset& ds, bool lSoloPositivos)
{
    QList<QPair<QString, QList<long long>>> r;
    auto anadir = [&](const TMySQLdataset& d) {
        if (!d.lSave)
            return;
        QList<long long> aIds;
        const int nId = d.oMemDataOrig.fieldPos(QStringLiteral("id"));
        // When nId is not above 0 the loop never runs, and the table is listed with an empty id
        // list.
        for (int i = 1; nId > 0 && i <= d.oMemDataOrig.RecCount(); ++i) {
            const long long n = d.oMemDataOrig.fieldGetFromRecno(nId, i).toDecimal().toLongLong();
            if (lSoloPositivos ? n > 0 : n != 0)
                aIds << n;
        }
        r.append({tablaDe(d.cName()), aIds});
    };
    anadir(ds);
    if (ds.oRelations)
        for (const TMySQLdataset* d : ds.oRelations->datasets())
            if (d)
                anadir(*d);
    return r;
}

QString TSQLlock::genRecnos(const TMySQLdataset& ds)
{
    QStringList a;
    const int nId = ds.oMemDataOrig.fieldPos(QStringLiteral("id"));
    for (int i = 1; nId > 0 && i <= ds.oMemDataOrig.RecCount(); ++i) {
        const long long n = ds.oMemDataOrig.fieldGetFromRecno(nId, i).toDecimal().toLongLong();
        if (n != 0)
            a << QString::number(n);
    }
    return a.join(u',');
}

bool TSQLlock::hayBloqueo(const QList<QPair<QString, QList<long long>>>& aGrupos)
{
    QStringList aCond;
    QList<TValor> aParams;
    for (const auto& g : aGrupos) {
        aParams << TValor(g.first) << TValor(listaIds(g.second));
        // Two parameters per group: the first group uses $1 and $2, the second $3 and $4.
        aCond << QStringLiteral("(tabla = $%1 AND recno = ANY($%2::numeric[]))")
                     .arg(aParams.size() - 1)
                     .arg(aParams.size());
    }
    const QString cSql = QStringLiteral("SELECT recno FROM syslock WHERE ") + aCond.join(QStringLiteral(" OR "))
                         + QStringLiteral(" LIMIT 1");
    // A query that succeeds and returns no row means free. After the purge, a failed query still
    // counts as a lock held.
    if (ejecutar(cSql, aParams) && oQuery_->nRows() == 0)
        return false;
    // Someone holds one: perhaps a session that died.
    unLockOlds();
    return !(ejecutar(cSql, aParams) && oQuery_->nRows() == 0);
}

bool TSQLlock::checkLocks(TMySQLdataset& ds, bool lForDelete)
{
    const auto aGrupos = grupos(ds, false);
    if (aGrupos.isEmpty())
        return false; // a dataset that writes nothing cannot be locked
    // Creates the table first, so the check does not fail on a new schema.
    createLockTable();
    if (!hayBloqueo(aGrupos))
        return true;
    MSGSTOP(lForDelete ? MSG_NO_ELIMINAR : MSG_NO_EDITAR, TITULO_CONCURRENCIA);
    return false;
}

bool TSQLlock::Lock(TMySQLdataset& ds)
{
    const auto aGrupos = grupos(ds, false);
    if (aGrupos.isEmpty())
        return false;
    createLockTable();

    // Opens its own bracket, or one more level of the caller's transaction. The savepoint lets a
    // refused lock leave the caller's earlier work standing.
    oCon_->BeginTrans();
    const QString cSp = oCon_->Savepoint();
    // Check and insert are one step: every session takes this lock first.
    bool lLibre = oCon_->bloquearClave(QStringLiteral("syslock|") + oCon_->cDatabase(), nMsEspera);
    if (lLibre)
        lLibre = !hayBloqueo(aGrupos);
    if (lLibre) {
        QStringList aFilas;
        // Date and terminal are $1 and $2 for every row, and ids start at $3: ($1, $2, $3, $4),
        // ($1, $2, $5, $6) and so on.
        QList<TValor> aParams{TValor(TReloj::hoy()), TValor(static_cast<long long>(nTerminal_))};
        int nFilas = 0;
        for (const auto& g : aGrupos) {
            for (long long nId : g.second) {
                if (nId <= 0)
                    continue;
                aParams << TValor(g.first) << TValor(nId);
                aFilas << QStringLiteral("($1, $2, $%1, $%2)").arg(aParams.size() - 1).arg(aParams.size());
                ++nFilas;
            }
        }
        if (nFilas > 0) {
            const QString cSql = QStringLiteral("INSERT INTO syslock (fecha, terminal, tabla, recno) VALUES ")
                                 + aFilas.join(u',') + QStringLiteral(" ON CONFLICT DO NOTHING");
            // ON CONFLICT skips a row already held. Any skipped row makes the count short, so the
            // whole set is refused and rolled back.
            lLibre = ejecutar(cSql, aParams) && oQuery_->nRowsAffected() == nFilas;
        }
    }
    if (lLibre)
        oCon_->ReleaseSavepoint(cSp);
    else
        oCon_->RollbackToSavepoint(cSp);
    // Inside a caller's transaction this closes only one level; the rows become visible to others
    // when the outermost bracket commits.
    oCon_->EndTrans();
    if (!lLibre)
        MSGSTOP(MSG_NO_EDITAR, TITULO_CONCURRENCIA);
    return lLibre;
}

void TSQLlock::unLock(TMySQLdataset& ds)
{
    const auto aGrupos = grupos(ds, false);
    if (aGrupos.isEmpty())
        return;
    QStringList aCond;
    QList<TValor> aParams{TValor(static_cast<long long>(nTerminal_))};
    for (const auto& g : aGrupos) {
        aParams << TValor(g.first) << TValor(listaIds(g.second));
        aCond << QStringLiteral("(tabla = $%1 AND recno = ANY($%2::numeric[]))")
                     .arg(aParams.size() - 1)
                     .arg(aParams.size());
    }
    // Only this session's rows: a save without an edit never frees another terminal's lock.
    ejecutar(QStringLiteral("DELETE FROM syslock WHERE terminal = $1 AND (") + aCond.join(QStringLiteral(" OR "))
                 + u')',
             aParams);
}

void TSQLlock::unLockAll()
{
    ejecutar(QStringLiteral("DELETE FROM syslock WHERE terminal = $1"), {TValor(static_cast<long long>(nTerminal_))});
}

void TSQLlock::unLockOlds()
{
    // The list of live sessions is read by the server in the same statement,
    // so a failure to read it can never wipe the locks of live terminals.
    const bool lMsg = oCon_->lShowMsgErroresInternos;
    oCon_->lShowMsgErroresInternos = false;
    ejecutar(QStringLiteral("DELETE FROM syslock WHERE terminal NOT IN (SELECT pid FROM pg_catalog.pg_stat_activity "
                            "WHERE pid IS NOT NULL)"),
             {});
    oCon_->lShowMsgErroresInternos = lMsg;
}

bool TSQLlock::insert(TMySQLdataset& ds, long long nId)
{
    // Record id 0 is never locked. The result is true only when the row was new, so a record
    // already held by anyone, this session included, gives false.
    if (nId == 0)
        return false;
    return ejecutar(QStringLiteral("INSERT INTO syslock (fecha, terminal, tabla, recno) VALUES ($1, $2, $3, $4) "
                                   "ON CONFLICT DO NOTHING"),
                    {TValor(TReloj::hoy()), TValor(static_cast<long long>(nTerminal_)), TValor(tablaDe(ds.cName())),
                     TValor(nId)})
           && oQuery_->nRowsAffected() == 1;
}

bool TSQLlock::isLock(const QString& cTabla, long long nId)
{
    return ejecutar(QStringLiteral("SELECT 1 FROM syslock WHERE tabla = $1 AND recno = $2 LIMIT 1"),
                    {TValor(tablaDe(cTabla)), TValor(nId)})
           && oQuery_->nRows() > 0;
}

QString TSQLlock::tablaBloqueo(const QString& cName)
{
    return tablaDe(cName);
}

TSQLlock::TEstado TSQLlock::estado(const QString& cTabla, long long nId)
{
    // Uses a query object of its own, so the last result of oQuery_ stays untouched; no savepoint
    // wraps these statements.
    TQuery q(oCon_);
    // A row of a session that no longer exists is nobody's.
    if (!q.Query(QStringLiteral("SELECT COALESCE(max(CASE WHEN s.terminal = pg_backend_pid() THEN 2 WHEN EXISTS (SELECT 1 "
                                "FROM pg_catalog.pg_stat_activity a WHERE a.pid = s.terminal) THEN 1 ELSE 0 END), 0) "
                                "FROM syslock s WHERE s.tabla = $1 AND s.recno = $2"),
                 {TValor(tablaDe(cTabla)), TValor(nId)})) {
        oCon_->AddError(q.nError(), q.cError());
        return TEstado::Fallo;
    }
    // The highest mark wins: a row by this backend (2) beats another live session (1). With no
    // row, COALESCE gives 0, Perdido, the same as a row of a dead session.
    switch (q.valor(0, 0).toDecimal().toLongLong()) {
    case 2: return TEstado::Propio;
    case 1: return TEstado::Ajeno;
    default: return TEstado::Perdido;
    }
}

bool TSQLlock::retomar(const QString& cTabla, long long nId)
{
    TQuery q(oCon_);
    const QString cTablaBloqueo = tablaDe(cTabla);
    // The rows of dead sessions go first (that one's among them), then the
    // lock is ours unless a live session took it meanwhile (the unique index
    // decides).
    if (!q.Query(QStringLiteral("DELETE FROM syslock WHERE terminal NOT IN (SELECT pid FROM pg_catalog.pg_stat_activity "
                                "WHERE pid IS NOT NULL)")) ||
        !q.Query(QStringLiteral("INSERT INTO syslock (fecha, terminal, tabla, recno) VALUES ($1, pg_backend_pid(), $2, $3) "
                                "ON CONFLICT DO NOTHING"),
                 {TValor(TReloj::hoy()), TValor(cTablaBloqueo), TValor(nId)})) {
        oCon_->AddError(q.nError(), q.cError());
        return false;
    }
    // False when a row for the record already stood, whoever holds it.
    return q.nRowsAffected() == 1;
}

QString TSQLlock::getPIDs()
{
    return oCon_->getPIDs();
}
