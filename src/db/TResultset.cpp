/*
 * Runs one statement over the PostgreSQL session and keeps its raw libpq result, so next() can
 * walk it row by row. query() resets all state and first sends the session's queued statements. It
 * then checks that the session is usable, waits for the whole answer and keeps only the first
 * result. next() converts one row per call into aRes_, using the column types read at query time.
 * close() frees the result but keeps the column description.
 */
#include "db/TResultset.h"

#include "base/TInterfaz.h"
#include "db/TLotePG.h"
#include "db/TPGconnection.h"

#include <libpq-fe.h>
#include <poll.h>

TResultset::TResultset(TPGconnection* oCon) : oCon_(oCon)
{
}

TResultset::~TResultset()
{
    close();
}

// Column names and types survive close(), so a query with no rows still reports its structure.
void TResultset::close()
{
    if (hResult_)
        PQclear(hResult_);
    hResult_ = nullptr;
    lEnd_ = true;
    nRecno_ = 0;
    nRows_ = 0;
    aRes_.clear();
}

bool TResultset::query(const QString& cSql)
{
    close();
    nFields_ = 0;
    aStruct_.clear();
    aFields_.clear();
    lExistResult_ = false;
    lError_ = false;
    nError_ = 0;
    cError_.clear();
    if (!oCon_) {
        lError_ = true;
        nError_ = TSQLconnection::NERROR_CONEXION;
        cError_ = TQuery::TEXTO_SIN_CONEXION;
        return false;
    }
    // Statements waiting in the session's queue go first (their failure is
    // this read's).
    if (!TLotePG::enviar(*oCon_)) {
        lError_ = true;
        nError_ = oCon_->query().nError();
        cError_ = oCon_->query().cError();
        return false;
    }
    const TPGconnection::TEnvio estado = oCon_->prepararEnvio();
    if (estado != TPGconnection::TEnvio::Listo) {
        lError_ = true;
        nError_ = TSQLconnection::NERROR_CONEXION;
        cError_ = TSQLconnection::ERROR_CONEXION_PERDIDA;
        // A connection already marked broken is not reported again; otherwise the loss is
        // announced and flagged as final or not.
        if (estado != TPGconnection::TEnvio::Rota)
            oCon_->avisarPerdida(estado == TPGconnection::TEnvio::Definitiva);
        return false;
    }

    PGconn* h = oCon_->hCon();
    PGresult* r = nullptr;
    TLotePG::contarViaje(*oCon_);
    if (PQsendQuery(h, cSql.toUtf8().constData())) {
        // Read until the whole answer is in; then keep the first result and
        // let the others go, so the session is free while the rows are read.
        while (PQisBusy(h)) {
            pollfd p{PQsocket(h), POLLIN, -1};
            // A missing socket, a failed poll or a read error ends the wait early, and the code
            // goes on to PQgetResult.
            if (p.fd < 0 || ::poll(&p, 1, -1) < 0 || !PQconsumeInput(h))
                break;
        }
        r = PQgetResult(h);
        while (PGresult* otro = PQgetResult(h))
            PQclear(otro);
    }
    // Having no result at all counts as a fatal error, so the error text then comes from the
    // connection instead of a result.
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st == PGRES_TUPLES_OK) {
        hResult_ = r;
        nRows_ = PQntuples(r);
        nFields_ = PQnfields(r);
        lExistResult_ = nRows_ > 0;
        for (int c = 0; c < nFields_; ++c) {
            aStruct_.append(TQuery::campoDeTipo(QString::fromUtf8(PQfname(r, c)), PQftype(r, c), PQfmod(r, c)));
            aFields_.append(aStruct_.last().cNombre);
        }
        lEnd_ = false;
        // An empty result is freed at once: lEnd_ goes back to true and next() returns false.
        if (nRows_ == 0)
            close();
    } else if (st == PGRES_COMMAND_OK) {
        PQclear(r);
    } else {
        lError_ = true;
        const QString cEstado = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        nError_ = TQuery::numeroError(cEstado);
        cError_ = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(h)).trimmed();
        if (r)
            PQclear(r);
        MSGALERT(QStringLiteral("Error al ejecutar la sentencia \r\n") + cSql, TQuery::TITULO_ERROR_FINAL);
        MSGALERT(QStringLiteral("Error ") + cError_ + QStringLiteral(" Nº ") + QString::number(nError_));
    }
    // Called on every path that reached the server, success or failure, with the final error
    // state.
    oCon_->trasEnvio(lError_, nError_, cError_);
    return !lError_;
}

bool TResultset::next()
{
    if (lEnd_ || !hResult_ || nRecno_ >= nRows_)
        return false;
    aRes_.clear();
    aRes_.reserve(nFields_);
    for (int c = 0; c < nFields_; ++c)
        aRes_.append(TValor::fromSQL(PQgetvalue(hResult_, nRecno_, c), PQgetisnull(hResult_, nRecno_, c),
                                     aStruct_[c].cTipo, aStruct_[c].nLen));
    ++nRecno_;
    return true;
}
