#include "db/TLotePG.h"

#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <libpq-fe.h>

#include <memory>
#include <unordered_map>
#include <utility>

namespace {

constexpr unsigned int OID_BYTEA = 17;

struct TDiferida {
    QByteArray cSql;
    QList<TValor> aParams;
};

// What one session keeps: kept beside the session object, by its address.
struct TEstado {
    int nLotes = 0;
    QList<TDiferida> aCola;
    bool lAbreTransaccion = false; // the START TRANSACTION waits in aCola
    quint64 nViajes = 0;
    QSet<const TMySQLdataset*> aDiferibles;
};

QMutex& cerrojo()
{
    static QMutex m;
    return m;
}

std::unordered_map<const TPGconnection*, std::unique_ptr<TEstado>>& estados()
{
    static std::unordered_map<const TPGconnection*, std::unique_ptr<TEstado>> a;
    return a;
}

// The session's state, made at its first use; it lives as long as the session.
TEstado& estado(const TPGconnection& oCon)
{
    QMutexLocker l(&cerrojo());
    std::unique_ptr<TEstado>& p = estados()[&oCon];
    if (!p)
        p = std::make_unique<TEstado>();
    return *p;
}

} // namespace

TParamsPG::TParamsPG(const QList<TValor>& aParams)
{
    const auto n = static_cast<size_t>(aParams.size());
    aDatos.resize(n);
    aValores.assign(n, nullptr);
    aLongitudes.assign(n, 0);
    aFormatos.assign(n, 0);
    aTipos.assign(n, 0);
    for (size_t k = 0; k < n; ++k) {
        const TValor& v = aParams.at(static_cast<qsizetype>(k));
        if (v.esNulo() || (v.tipo() == TValor::Tipo::Fecha && v.toFecha().isNull()))
            continue; // SQL NULL; the empty date is stored as NULL too
        if (v.tipo() == TValor::Tipo::Bytes) {
            // Bytes go as they are, in binary: no escaping at all.
            aDatos[k] = v.toBytes();
            aFormatos[k] = 1;
            aTipos[k] = OID_BYTEA;
        } else {
            QString c = v.toString();
            c.remove(QChar(u'\0')); // a text cannot hold it
            aDatos[k] = c.toUtf8();
        }
        aValores[k] = aDatos[k].constData();
        aLongitudes[k] = static_cast<int>(aDatos[k].size());
    }
}

TLotePG::TLotePG(TPGconnection& oCon) : oCon_(oCon)
{
    ++estado(oCon_).nLotes;
}

TLotePG::~TLotePG()
{
    TEstado& e = estado(oCon_);
    if (--e.nLotes == 0 && !e.aCola.isEmpty())
        enviar(oCon_);
}

bool TLotePG::diferir(TPGconnection& oCon, const QString& cSql, const QList<TValor>& aParams)
{
    TEstado& e = estado(oCon);
    if (e.nLotes == 0)
        return oCon.exec(cSql, aParams);
    // A session lost meanwhile is found by the statement that carries this one.
    e.aCola.append(TDiferida{cSql.toUtf8(), aParams});
    return true;
}

bool TLotePG::abierto(const TPGconnection& oCon)
{
    return estado(oCon).nLotes > 0;
}

bool TLotePG::enviar(TPGconnection& oCon)
{
    if (estado(oCon).aCola.isEmpty())
        return true;
    // Through the connection's query: a failure is told as any statement's.
    return oCon.query().Query(QStringLiteral("SELECT 1"), QList<TValor>());
}

quint64 TLotePG::viajes(const TPGconnection& oCon)
{
    return estado(oCon).nViajes;
}

TLotePG::TInsercionesDiferidas::TInsercionesDiferidas(TPGconnection& oCon, const TMySQLdataset* oDs)
    : oCon_(oCon), oDs_(oDs)
{
    estado(oCon_).aDiferibles.insert(oDs_);
}

TLotePG::TInsercionesDiferidas::~TInsercionesDiferidas()
{
    estado(oCon_).aDiferibles.remove(oDs_);
}

bool TLotePG::insercionDiferible(const TPGconnection& oCon, const TMySQLdataset* oDs)
{
    const TEstado& e = estado(oCon);
    return e.nLotes > 0 && e.aDiferibles.contains(oDs);
}

bool TLotePG::hayCola(const TPGconnection& oCon)
{
    return !estado(oCon).aCola.isEmpty();
}

void TLotePG::contarViaje(const TPGconnection& oCon)
{
    ++estado(oCon).nViajes;
}

bool TLotePG::encolarControl(const TPGconnection& oCon, const QString& cSql)
{
    TEstado& e = estado(oCon);
    if (e.nLotes == 0)
        return false;
    const bool lInicio = cSql == u"START TRANSACTION" && e.aCola.isEmpty();
    if (!lInicio && !cSql.startsWith(u"SAVEPOINT ") && !cSql.startsWith(u"RELEASE SAVEPOINT "))
        return false;
    e.aCola.append(TDiferida{cSql.toUtf8(), {}});
    e.lAbreTransaccion = e.lAbreTransaccion || lInicio;
    return true;
}

bool TLotePG::descartar(const TPGconnection& oCon)
{
    TEstado& e = estado(oCon);
    const bool lInicio = e.lAbreTransaccion;
    e.aCola.clear();
    e.lAbreTransaccion = false;
    return lInicio;
}

void TLotePG::olvidar(const TPGconnection* oCon)
{
    QMutexLocker l(&cerrojo());
    estados().erase(oCon);
}

PGresult* TLotePG::enviarConCola(TPGconnection& oCon, const QByteArray* cSql, const QList<TValor>* aParams)
{
    TEstado& e = estado(oCon);
    const QList<TDiferida> aCola = std::exchange(e.aCola, {});
    e.lAbreTransaccion = false;
    ++e.nViajes;
    PGconn* h = oCon.hCon();
    if (!h || !PQenterPipelineMode(h))
        return PQmakeEmptyPGresult(h, PGRES_FATAL_ERROR);
    int nEnviadas = 0;
    auto enviarUna = [&](const QByteArray& c, const QList<TValor>& a) {
        const TParamsPG p(a);
        if (!PQsendQueryParams(h, c.constData(), p.n(), p.aTipos.data(), p.aValores.data(), p.aLongitudes.data(),
                               p.aFormatos.data(), 0))
            return false;
        ++nEnviadas;
        return true;
    };
    bool lEnviado = true;
    for (const TDiferida& d : aCola)
        if (!(lEnviado = enviarUna(d.cSql, d.aParams)))
            break;
    if (lEnviado && cSql)
        lEnviado = enviarUna(*cSql, aParams ? *aParams : QList<TValor>());
    PGresult* rError = nullptr;
    PGresult* rUltimo = nullptr;
    if (PQpipelineSync(h)) {
        bool lFin = false;
        for (int i = 0; i < nEnviadas && !lFin; ++i) {
            PGresult* r = PQgetResult(h);
            if (!r)
                break; // the session went
            const ExecStatusType st = PQresultStatus(r);
            if (st == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                lFin = true;
                break;
            }
            if (!rError && (st == PGRES_FATAL_ERROR || st == PGRES_BAD_RESPONSE || st == PGRES_NONFATAL_ERROR))
                rError = r;
            else if (cSql && lEnviado && i == nEnviadas - 1)
                rUltimo = r;
            else
                PQclear(r);
            // Each statement's results end with a null.
            while (PGresult* otro = PQgetResult(h)) {
                const bool lSync = PQresultStatus(otro) == PGRES_PIPELINE_SYNC;
                PQclear(otro);
                if (lSync) {
                    lFin = true;
                    break;
                }
            }
            if (PQstatus(h) != CONNECTION_OK)
                lFin = true;
        }
        // Up to the end of the pipeline.
        for (int nNulos = 0; !lFin && nNulos < 3 && PQstatus(h) == CONNECTION_OK;) {
            PGresult* r = PQgetResult(h);
            if (!r) {
                ++nNulos;
                continue;
            }
            lFin = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
        }
    }
    PQexitPipelineMode(h);
    if (rError) {
        if (rUltimo)
            PQclear(rUltimo);
        return rError;
    }
    if (rUltimo)
        return rUltimo;
    if (!lEnviado || PQstatus(h) != CONNECTION_OK || cSql)
        return PQmakeEmptyPGresult(h, PGRES_FATAL_ERROR); // with the session's error
    return PQmakeEmptyPGresult(h, PGRES_COMMAND_OK);
}
