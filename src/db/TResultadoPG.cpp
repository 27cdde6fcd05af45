/*
 * Runs one statement with text parameters on a connection's libpq session and owns the raw result.
 * EJECUTARPG counts the trip, sends the statement and returns a PGresult, or adds the failure to
 * the connection's errors; TResultadoPG then frees that result. CAMPOSPG and COLUMNASPG turn a
 * result's columns into TCampoSQL descriptions.
 */
#include "db/TResultadoPG.h"

#include "db/TCopyIn.h"
#include "db/TLotePG.h"
#include "db/TPGconnection.h"

#include <libpq-fe.h>

#include <vector>

TResultadoPG::~TResultadoPG()
{
    PQclear(r_);
}

// Takes ownership of r and frees the result held before; PQclear does nothing on a null pointer,
// so an empty holder is fine.
void TResultadoPG::poner(PGresult* r)
{
    PQclear(r_);
    r_ = r;
}

PGresult* EJECUTARPG(TPGconnection* oCon, const QString& cSql, const QList<QByteArray>& aParams, QString* cError)
{
    PGconn* h = oCon ? oCon->hCon() : nullptr;
    if (!h) {
        *cError = TQuery::TEXTO_SIN_CONEXION;
        return nullptr;
    }
    // A trip of the session like any other: what it kept is no longer sure.
    TLotePG::contarViaje(*oCon);
    // Holds only pointers into the buffers of aParams, which outlive the call. The null type and
    // format arrays send every value as text, and the server decides its type.
    std::vector<const char*> v;
    for (const QByteArray& p : aParams)
        v.push_back(p.constData());
    PGresult* r = PQexecParams(h, cSql.toUtf8().constData(), static_cast<int>(v.size()), nullptr, v.data(), nullptr,
                               nullptr, 0);
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        *cError = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        oCon->AddError(TQuery::numeroError(QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE))), *cError);
        PQclear(r);
        return nullptr;
    }
    return r;
}

QList<TCampoSQL> CAMPOSPG(const PGresult* r)
{
    QList<TCampoSQL> a;
    for (int c = 0; c < PQnfields(r); ++c)
        a << TQuery::campoDeTipo(QString::fromUtf8(PQfname(r, c)), PQftype(r, c), PQfmod(r, c));
    return a;
}

QChar LETRACAMPO(const TCampoSQL& c)
{
    return c.cTipo.size() == 1 ? c.cTipo.at(0) : QChar(u'?');
}

bool COLUMNASPG(TPGconnection* oCon, const QString& cEsquema, const QString& cTabla, QList<TCampoSQL>& aCampos,
                QString* cError)
{
    // WHERE false returns no rows but still gives the full column list.
    TResultadoPG r(
        EJECUTARPG(oCon, QStringLiteral("SELECT * FROM ") + TABLASQL(cEsquema, cTabla) + QStringLiteral(" WHERE false"),
                   {}, cError));
    if (!r)
        return false;
    aCampos = CAMPOSPG(r.get());
    return true;
}
