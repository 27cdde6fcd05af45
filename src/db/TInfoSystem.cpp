/*
 * Reads server facts, lists sessions and table sizes, and ends blocking sessions, all through the
 * one TPGconnection held in oCon. datosServidor, getBlocks and tablas only read from the server.
 * setEscape changes both the database default and the current session. desbloquear is the one
 * method that ends a session: it checks ownership before asking the user, then checks it again in
 * the same statement that terminates the session. sqlBloqueos is static, so the lock query can be
 * built without a connection.
 */
#include "db/TInfoSystem.h"

#include "base/TInterfaz.h"
#include "db/TCopyIn.h"
#include "db/TMySQLquery.h"
#include "db/TPGconnection.h"
#include "db/TSQLconnection.h"

#include <QElapsedTimer>
#include <QThread>

#include <libpq-fe.h>

TInfoSystem::TInfoSystem(TPGconnection* c) : oCon(c) {}

TDatosServidor TInfoSystem::datosServidor(const QString& cIPPublica)
{
    TDatosServidor d;
    // With no connection, or a failed lConnect, the struct comes back with every field empty.
    if (!oCon || !oCon->lConnect())
        return d;
    TSinAlertas sin(*oCon);
    d.cVersion = oCon->getServerVersionExtend();
    PGconn* h = oCon->hCon();
    // PQhost and PQport are joined by a colon, e.g. host db1 and port 5432 give "db1:5432"; the
    // field is empty when there is no libpq handle.
    d.cHost = h ? QString::fromUtf8(PQhost(h)) + u':' + QString::fromUtf8(PQport(h)) : QString();
    // The local address, the client id and the public address passed in, laid out as "addr - id [
    // public ]".
    d.cClientIP = oCon->getIP() + QStringLiteral(" - ") + QString::number(oCon->getClientID()) + QStringLiteral(" [") +
                  cIPPublica + QStringLiteral(" ]");
    d.cBytea = oCon->getSettingBytea();
    // getPIDs runs before the count is taken for cConexiones.
    oCon->getPIDs();
    d.cConexiones = QString::number(oCon->getNumPIDs());
    d.cEncoding = oCon->getServerEncoding() + QStringLiteral(" - ") + oCon->getClientEncoding();
    return d;
}

QString TInfoSystem::sqlBloqueos(bool lSoloBloqueos)
{
    // Without lSoloBloqueos every state is kept and prefixed to the statement, e.g. "active
    // -select 1".
    const QString cQuery = lSoloBloqueos ? QStringLiteral("query") : QStringLiteral("state || ' -' || query AS query");
    const QString cWhere = lSoloBloqueos ? QStringLiteral(" where state='idle in transaction'") : QString();
    // The elapsed time is computed in the inner select so the outer WHERE can filter on its alias;
    // a session with a null query_start gets a null tseg and drops out.
    return QStringLiteral("select * from ( SELECT pid,client_addr as ip,") + cQuery +
           QStringLiteral(", extract(epoch FROM clock_timestamp() - query_start) AS tseg FROM pg_stat_activity") +
           cWhere + QStringLiteral(" ) as x WHERE x.tseg>0.01 ORDER BY x.tseg DESC");
}

bool TInfoSystem::getBlocks(TRejillaConsulta* oGrid, bool lSoloBloqueos)
{
    TMySQLquery q(oCon);
    q.cSelect = sqlBloqueos(lSoloBloqueos);
    q.RunQuery(oGrid, {}, true);
    // An empty grid means there is nothing to unblock anywhere on the server.
    if (q.nRegistros() == 0)
        return false;
    // The grid shows the whole server; only a session of this database can
    // hold up the count of its tables.
    const TValor v = oCon->valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                                "AND pid <> pg_backend_pid() AND extract(epoch FROM clock_timestamp() - "
                                                "query_start) > 0.01") +
                                 (lSoloBloqueos ? QStringLiteral(" AND state = 'idle in transaction'") : QString()));
    // A null count counts as a hit; e.g. three grid rows that all belong to other databases give a
    // count of 0 and return false.
    return v.esNulo() || !v.toDecimal().isZero();
}

QVector<TInfoTabla> TInfoSystem::tablas()
{
    return TMySQLserver(oCon).getAinfoTables(QString(), true);
}

double TInfoSystem::totalMB(const QVector<TInfoTabla>& a)
{
    // Sizes are summed as long long kilobytes before a single division, e.g. 1536 + 512 KB give
    // 2048 / 1024 = 2.0 MB.
    long long n = 0;
    for (const TInfoTabla& t : a)
        n += t.nKb;
    return static_cast<double>(n) / 1024.0;
}

QString TInfoSystem::setEscape()
{
    const TValor v = oCon->valor(QStringLiteral("SELECT current_database()"));
    // ALTER DATABASE reaches only sessions opened later, and is skipped when the name cannot be
    // read; the name is quoted as an identifier.
    if (!v.esNulo())
        oCon->exec(QStringLiteral("ALTER DATABASE ") + COMILLASIDENT(v.toTexto().trimmed()) +
                   QStringLiteral(" SET bytea_output TO 'escape'"));
    // The sessions of the program already ask for it; this one takes it now too.
    oCon->exec(QStringLiteral("SET bytea_output TO 'escape'"));
    return oCon->getSettingBytea();
}

bool TInfoSystem::desbloquear(int nPid, const QString& cIP)
{
    // A pid of zero or below is refused before any query runs.
    if (nPid <= 0) {
        MSGINFO(MSG_NADA, TITULO_ATENCION);
        return false;
    }
    // The session must belong to this program and this database, and not be this one.
    const QString cEsNuestra = QStringLiteral("FROM pg_stat_activity WHERE pid = $1::int "
                                              "AND datname = current_database() AND application_name = $2 "
                                              "AND pid <> pg_backend_pid()");
    // backend_start, as text, tells this exact session apart; a null result means no row passed
    // the checks, so the pid is foreign, is this session, or is gone.
    const TValor vInicio = oCon->valor(QStringLiteral("SELECT backend_start::text ") + cEsNuestra,
                                       {TValor(nPid), TValor(NOMBRE_PROGRAMA)});
    if (vInicio.esNulo()) {
        MSGSTOP(MSG_AJENA, TITULO_ATENCION);
        return false;
    }
    // Declining returns false without any message.
    if (!MSGNOYES(MSG_CONFIRMA + cIP + QStringLiteral("\r\n\r\n¿ Está seguro ?"), TITULO_DECIDA))
        return false;
    // The check again as the session is ended: while the user answered, the
    // session may have changed its name, or ended and left its number to
    // another one (the start time tells them apart).
    const TValor r = oCon->valor(QStringLiteral("SELECT pg_terminate_backend(pid) ") + cEsNuestra +
                                     QStringLiteral(" AND backend_start = $3::timestamptz"),
                                 {TValor(nPid), TValor(NOMBRE_PROGRAMA), vInicio});
    // Null means no row matched the pid, program, database and start time at the moment of ending.
    if (r.esNulo()) {
        // Ended meanwhile (another terminal unblocked it): nothing left to do.
        const TValor vViva = oCon->valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1::int "
                                                        "AND backend_start = $2::timestamptz"),
                                         {TValor(nPid), vInicio});
        // A count of 0 means the same session (same pid and start) no longer exists, so the goal
        // is met; a count of 1 means it lives on but no longer passes the ownership checks.
        if (vViva.toDecimal() == TDecimal(0))
            return true;
        MSGSTOP(MSG_AJENA, TITULO_ATENCION);
        return false;
    }
    WAITON(MSG_ESPERE);
    QElapsedTimer t;
    t.start();
    // Events are processed every 20 ms for nMsEsperaDesbloqueo ms (2000 by default), keeping the
    // interface responsive while the server ends the session.
    while (t.elapsed() < nMsEsperaDesbloqueo) {
        UI().procesarEventos();
        QThread::msleep(20);
    }
    WAITOFF();
    // pg_terminate_backend gives false when the signal could not be sent; that result decides
    // success once the wait is over.
    if (!r.toLogico()) {
        MSGSTOP(MSG_NO_DESBLOQUEADA + QString::number(nPid), TITULO_ATENCION);
        return false;
    }
    return true;
}
