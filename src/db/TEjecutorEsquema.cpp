/*
 * Sends SQL through a borrowed libpq connection and keeps the outcome of the latest call in
 * members that each ejecutar() resets: the error text, the SQLSTATE and the statement. empezar()
 * and terminar() keep a stack with one flag per open bracket, telling whether it opened a
 * transaction or a savepoint. paso() runs a list of statements under its own savepoint. When one
 * fails, it restores that statement's error after its cleanup commands have overwritten it.
 */
#include "db/TEjecutorEsquema.h"

#include <QByteArray>
#include <vector>

bool TEjecutorEsquema::ejecutar(const QString& sql, const QStringList& parametros, TFilasSQL* filas)
{
    cError_.clear();
    cEstado_.clear();
    cUltima_ = sql;
    if (filas)
        filas->clear();
    // This check runs before the count, so nSentencias() counts every statement that reached the
    // server call, failed ones included.
    if (!hCon_ || PQstatus(hCon_) != CONNECTION_OK) {
        cError_ = QStringLiteral("No hay conexión con el servidor");
        return false;
    }
    if (fTraza)
        fTraza(sql);
    ++nSentencias_;

    const QByteArray texto = sql.toUtf8();
    PGresult* res = nullptr;
    if (parametros.isEmpty()) {
        res = PQexec(hCon_, texto.constData());
    } else {
        // Every QByteArray is built before any pointer is taken, and all of them live until
        // PQexecParams returns. Parameters go as text with no declared types, so the server infers
        // them.
        std::vector<QByteArray> valores;
        std::vector<const char*> punteros;
        valores.reserve(parametros.size());
        for (const QString& p : parametros)
            valores.push_back(p.toUtf8());
        for (const QByteArray& v : valores)
            punteros.push_back(v.constData());
        res = PQexecParams(hCon_, texto.constData(), static_cast<int>(punteros.size()), nullptr, punteros.data(),
                           nullptr, nullptr, 0);
    }
    const ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    // An empty script counts as success.
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY;
    if (!ok) {
        cError_ = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(hCon_)).trimmed();
        if (res && PQresultErrorField(res, PG_DIAG_SQLSTATE))
            cEstado_ = QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE));
    } else if (filas && st == PGRES_TUPLES_OK) {
        const int nf = PQnfields(res);
        const int nr = PQntuples(res);
        filas->reserve(nr);
        for (int r = 0; r < nr; ++r) {
            QStringList fila;
            fila.reserve(nf);
            for (int c = 0; c < nf; ++c)
                fila << QString::fromUtf8(PQgetvalue(res, r, c), PQgetlength(res, r, c));
            filas->push_back(fila);
        }
    }
    PQclear(res);
    return ok;
}

QString TEjecutorEsquema::valor(const QString& sql, const QStringList& parametros)
{
    TFilasSQL f;
    if (!ejecutar(sql, parametros, &f) || f.isEmpty() || f.first().isEmpty())
        return QString();
    return f.first().first();
}

bool TEjecutorEsquema::empezar()
{
    // Any other state, such as a transaction the caller already has open, nests under a savepoint
    // instead. PostgreSQL allows a savepoint name to repeat, and ROLLBACK TO and RELEASE act on
    // the most recent one with that name.
    const bool lPropia = hCon_ && PQtransactionStatus(hCon_) == PQTRANS_IDLE;
    if (!ejecutar(lPropia ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT vantora_esquema")))
        return false;
    // The flag is pushed only after success, so a failed empezar() needs no terminar().
    aPropia_.push_back(lPropia);
    return true;
}

bool TEjecutorEsquema::terminar(bool lConfirmar)
{
    if (aPropia_.isEmpty())
        return false;
    // The flag is popped even when the closing command fails.
    if (aPropia_.takeLast())
        return ejecutar(lConfirmar ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    // ROLLBACK TO leaves the savepoint defined, so RELEASE follows in both cases.
    if (!lConfirmar && !ejecutar(QStringLiteral("ROLLBACK TO SAVEPOINT vantora_esquema")))
        return false;
    return ejecutar(QStringLiteral("RELEASE SAVEPOINT vantora_esquema"));
}

bool TEjecutorEsquema::paso(const QStringList& sentencias)
{
    // This needs an open transaction block, because PostgreSQL refuses SAVEPOINT outside one.
    if (!ejecutar(QStringLiteral("SAVEPOINT vantora_paso")))
        return false;
    for (const QString& s : sentencias) {
        if (!ejecutar(s)) {
            // The cleanup commands below reset these members, so the failing statement's details
            // are saved here and put back afterwards.
            const QString error = cError_, estado = cEstado_, sentencia = cUltima_;
            ejecutar(QStringLiteral("ROLLBACK TO SAVEPOINT vantora_paso"));
            ejecutar(QStringLiteral("RELEASE SAVEPOINT vantora_paso"));
            cError_ = error;
            cEstado_ = estado;
            cUltima_ = sentencia;
            return false;
        }
    }
    return ejecutar(QStringLiteral("RELEASE SAVEPOINT vantora_paso"));
}
