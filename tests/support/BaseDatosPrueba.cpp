#include "BaseDatosPrueba.h"

#include <QRandomGenerator>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

#include <ctime>
#include <map>

#include <unistd.h>

namespace {

QString citarConninfo(const QString& v)
{
    QString r = v;
    r.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    r.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// The helper statements of a test (valor, ejecutar, the database's creation
// and drop) go through one connection per database and thread, kept open:
// a new server process costs more than most tests' statements together.
// Between two calls the session is put back as a new one would be (DISCARD
// ALL: settings, temporary tables, advisory locks, listeners); a call that
// leaves a transaction open closes its connection, which ends it, as before.
// Set once this thread's kept connections are gone (the thread or the
// program is ending). A helper destroyed after them, such as a static one
// of a benchmark, then connects afresh instead of using the destroyed list.
thread_local bool tSinGuardadas = false;

class ConexionesGuardadas {
public:
    ~ConexionesGuardadas()
    {
        if (pid_ == getpid())
            for (auto& [k, c] : m_)
                PQfinish(c);
        tSinGuardadas = true;
    }
    PGconn* tomar(const QString& conninfo)
    {
        propias();
        auto it = m_.find(conninfo);
        if (it == m_.end())
            return nullptr;
        PGconn* c = it->second;
        m_.erase(it);
        return c;
    }
    void devolver(const QString& conninfo, PGconn* c)
    {
        propias();
        bool bien = PQstatus(c) == CONNECTION_OK && PQtransactionStatus(c) == PQTRANS_IDLE;
        if (bien) {
            PGresult* r = PQexec(c, "DISCARD ALL");
            bien = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        if (!bien || m_.count(conninfo)) {
            PQfinish(c);
            return;
        }
        m_.emplace(conninfo, c);
    }
    // Closes this thread's connections to a database (before it is dropped
    // or copied).
    void cerrar(const QString& database)
    {
        propias();
        const QString fin = QStringLiteral(" dbname=") + citarConninfo(database) + QLatin1Char(' ');
        for (auto it = m_.begin(); it != m_.end();) {
            if (it->first.contains(fin)) {
                PQfinish(it->second);
                it = m_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    // A child made by fork() shares the parent's sockets: it must neither
    // use nor close them.
    void propias()
    {
        if (pid_ != getpid()) {
            m_.clear();
            pid_ = getpid();
        }
    }
    pid_t pid_ = getpid();
    std::map<QString, PGconn*> m_;
};

ConexionesGuardadas* guardadas()
{
    if (tSinGuardadas)
        return nullptr;
    static thread_local ConexionesGuardadas g;
    return &g;
}

bool ejecutarEn(const QString& conninfo, const QString& sql, QString* error, QString* valor = nullptr)
{
    const QByteArray cSql = sql.toUtf8();
    ConexionesGuardadas* g = guardadas();
    PGconn* c = g ? g->tomar(conninfo) : nullptr;
    PGresult* r = nullptr;
    if (c) {
        r = PQexec(c, cSql.constData());
        // The server ended the kept session (a test that stops sessions, a
        // restart): the statement ran nowhere, so it goes on a new one.
        if (PQstatus(c) == CONNECTION_BAD) {
            PQclear(r);
            r = nullptr;
            PQfinish(c);
            c = nullptr;
        }
    }
    if (!c) {
        c = PQconnectdb(conninfo.toUtf8().constData());
        if (PQstatus(c) != CONNECTION_OK) {
            if (error)
                *error = QString::fromUtf8(PQerrorMessage(c));
            PQfinish(c);
            return false;
        }
        r = PQexec(c, cSql.constData());
    }
    ExecStatusType st = PQresultStatus(r);
    bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!ok && error)
        *error = QString::fromUtf8(PQresultErrorMessage(r));
    if (ok && valor && st == PGRES_TUPLES_OK && PQntuples(r) > 0)
        *valor = QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
    if (g)
        g->devolver(conninfo, c);
    else
        PQfinish(c);
    return ok;
}

} // namespace

ServidorPrueba ServidorPrueba::delEntorno(bool* ok, QString* error)
{
    ServidorPrueba s;
    s.host = qEnvironmentVariable("VANTORA_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("VANTORA_TEST_PGPORT");
    s.user = qEnvironmentVariable("VANTORA_TEST_PGUSER", QStringLiteral("postgres"));
    s.password = qEnvironmentVariable("VANTORA_TEST_PGPASSWORD", QStringLiteral("kelpo71"));
    s.plantilla = qEnvironmentVariable("VANTORA_TEST_TEMPLATE", QStringLiteral("vantora_template"));
    bool bueno = s.port > 0;
    if (ok)
        *ok = bueno;
    if (!bueno && error)
        *error = QStringLiteral("No hay servidor de pruebas: ejecute las pruebas con scripts/test "
                                "(VANTORA_TEST_PGPORT sin definir)");
    return s;
}

QString ServidorPrueba::conninfo(const QString& database) const
{
    return QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5 connect_timeout=10")
        .arg(citarConninfo(host))
        .arg(port)
        .arg(citarConninfo(user), citarConninfo(password), citarConninfo(database));
}

BaseDatosPrueba::BaseDatosPrueba(const QString& plantilla)
{
    bool hay = false;
    srv_ = ServidorPrueba::delEntorno(&hay, &error_);
    if (!hay)
        return;
    QString origen = plantilla.isEmpty() ? srv_.plantilla : plantilla;
    nombre_ = QStringLiteral("t_%1_%2")
                  .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
                  .arg(QRandomGenerator::global()->bounded(1000000));
    // CREATE DATABASE ... TEMPLATE needs the template to have no other
    // sessions: parallel tests may collide for a moment, so try a few times.
    // FILE_COPY copies the template's files instead of logging every block
    // (the default): about half the server's work per test on the
    // throwaway cluster, whose checkpoints cost little without fsync.
    if (ConexionesGuardadas* g = guardadas())
        g->cerrar(origen);
    for (int i = 0; i < 50; ++i) {
        error_.clear();
        if (ejecutarEn(srv_.conninfo(QStringLiteral("postgres")),
                       QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\" STRATEGY FILE_COPY").arg(nombre_, origen), &error_)) {
            ok_ = true;
            return;
        }
        if (!error_.contains(QStringLiteral("being accessed by other users")))
            return;
        struct timespec ts {0, 100000000};
        nanosleep(&ts, nullptr);
    }
}

BaseDatosPrueba::~BaseDatosPrueba()
{
    if (!ok_)
        return;
    if (ConexionesGuardadas* g = guardadas())
        g->cerrar(nombre_);
    ejecutarEn(srv_.conninfo(QStringLiteral("postgres")),
                   QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(nombre_), nullptr);
}

PGconn* BaseDatosPrueba::conectar() const
{
    return PQconnectdb(conninfo().toUtf8().constData());
}

QString BaseDatosPrueba::conninfoPorPuerto(int nPuerto) const
{
    return QStringLiteral("host=127.0.0.1 port=%1 user=%2 password=%3 dbname=%4")
        .arg(nPuerto)
        .arg(srv_.user, srv_.password, nombre_);
}

void BaseDatosPrueba::terminarSesion(int nPid) const
{
    valor(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(nPid));
    QElapsedTimer t;
    t.start();
    while (valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid=%1").arg(nPid)) != u"0" &&
           t.elapsed() < 10000)
        QThread::msleep(20);
}

QString BaseDatosPrueba::valor(const QString& sql) const
{
    QString v, e;
    ejecutarEn(conninfo(), sql, &e, &v);
    return v;
}

bool BaseDatosPrueba::ejecutar(const QString& sql, QString* error) const
{
    return ejecutarEn(conninfo(), sql, error);
}
