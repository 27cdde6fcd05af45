/*
 * Builds a company schema in the test database and gives tests a libpq connection on it. The
 * constructor connects, has the schema engine check and build ESQUEMA from the company table
 * catalogue, optionally installs its SQL objects, and sets the search path. The first failing step
 * stores its message in error_ and stops, so ok() tells whether the connection can be used. sql,
 * filas and valor run statements on that connection and leave the server's message for the last
 * call in ultimoError_.
 */
#include "EmpresaPruebaSQL.h"

#include "db/TCatalogo.h"
#include "db/TEjecutorEsquema.h"
#include "db/TInstaladorSQL.h"
#include "db/TMotorEsquema.h"

bool EJECUTARSQL(PGconn* con, const QString& texto, QString* error)
{
    PGresult* r = PQexec(con, texto.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(r);
    // An empty query counts as success, so a text with no statement returns true; error is written
    // only on failure.
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY;
    if (!ok && error)
        *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    return ok;
}

// Each failing step below sets error_ and returns, leaving ok() false.
EmpresaPruebaSQL::EmpresaPruebaSQL(const BaseDatosPrueba& bd, bool lInstalar) : bd_(bd)
{
    if (!bd.ok()) {
        error_ = bd.error();
        return;
    }
    con_ = bd.conectar();
    if (PQstatus(con_) != CONNECTION_OK) {
        error_ = QString::fromUtf8(PQerrorMessage(con_));
        return;
    }
    EJECUTARSQL(con_, QStringLiteral("SET client_min_messages TO warning"));
    TEjecutorEsquema ex(con_);
    // comprobar checks and builds ESQUEMA from the catalogue's company tables; each failed step
    // adds a line to the error.
    TMotorEsquema motor(ex, ESQUEMA, TCatalogo::tablasEmpresa());
    const TResultadoEsquema r = motor.comprobar();
    if (!r.lOk) {
        error_ = QStringLiteral("Esquema de prueba: ") + r.cError;
        for (const TPasoEsquema& p : r.fallidos())
            error_ += QStringLiteral("\n") + p.cObjeto + QStringLiteral(": ") + p.cError;
        return;
    }
    if (lInstalar) {
        TInstaladorSQL inst(ex, ESQUEMA);
        if (!inst.instalar()) {
            error_ = inst.aErrores().join(QLatin1Char('\n'));
            return;
        }
    }
    // Set last, so unqualified names in later statements resolve to the test schema.
    if (!EJECUTARSQL(con_, QStringLiteral("SET search_path TO ") + ESQUEMA, &error_))
        return;
}

EmpresaPruebaSQL::~EmpresaPruebaSQL()
{
    if (con_)
        PQfinish(con_);
}

bool EmpresaPruebaSQL::sql(const QString& texto)
{
    ultimoError_.clear();
    return EJECUTARSQL(con_, texto, &ultimoError_);
}

QVector<QStringList> EmpresaPruebaSQL::filas(const QString& texto)
{
    QVector<QStringList> a;
    ultimoError_.clear();
    PGresult* r = PQexec(con_, texto.toUtf8().constData());
    // Any status other than rows, including a plain command, gives an empty list; for a command
    // that succeeded, the message is empty.
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        ultimoError_ = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        return a;
    }
    for (int i = 0; i < PQntuples(r); ++i) {
        QStringList fila;
        for (int c = 0; c < PQnfields(r); ++c)
            fila << (PQgetisnull(r, i, c) ? QStringLiteral("<NULL>") : QString::fromUtf8(PQgetvalue(r, i, c)));
        a << fila;
    }
    PQclear(r);
    return a;
}

QString EmpresaPruebaSQL::valor(const QString& texto)
{
    const QVector<QStringList> f = filas(texto);
    return f.isEmpty() || f.first().isEmpty() ? QString() : f.first().first();
}

PGconn* EmpresaPruebaSQL::otraConexion() const
{
    PGconn* c = bd_.conectar();
    EJECUTARSQL(c, QStringLiteral("SET search_path TO ") + ESQUEMA);
    return c;
}
