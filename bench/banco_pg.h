#pragma once
// Plain libpq statements for the benchmarks' set-up and baselines.
#include <libpq-fe.h>

#include <cstdio>
#include <string>

namespace banco {

// Whether a statement went well; a failure is told on stderr (its text cut
// at 300). The result is freed.
inline bool terminado(PGresult* r, const std::string& s)
{
    const ExecStatusType st = PQresultStatus(r);
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n%s\n", s.substr(0, 300).c_str(), PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

// Runs one statement (or several, without parameters).
inline bool sql(PGconn* h, const std::string& s)
{
    return terminado(PQexec(h, s.c_str()), s);
}

// Runs one statement with its n text parameters.
inline bool exec(PGconn* h, const std::string& s, int n, const char* const* aParams)
{
    return terminado(PQexecParams(h, s.c_str(), n, nullptr, aParams, nullptr, nullptr, 0), s);
}

// The first value of the first row; empty when there is none.
inline std::string valor(PGconn* h, const std::string& s)
{
    PGresult* r = PQexec(h, s.c_str());
    std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
}

} // namespace banco
