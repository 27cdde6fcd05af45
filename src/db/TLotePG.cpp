#include "db/TLotePG.h"

#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <libpq-fe.h>

#include <functional>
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
    // The transaction what waits belongs to (nTransaccion(); 0 while its
    // START waits and the count has not begun), when it belongs to one.
    bool lColaEnTransaccion = false;
    quint64 nTransaccionCola = 0;
    quint64 nViajes = 0;
    QSet<const TMySQLdataset*> aDiferibles;
    // Answers of reads sent together (TLecturasJuntas), by statement, good
    // while no other trip has been made since theirs (nViajesLeidas).
    QList<QPair<QByteArray, PGresult*>> aLeidas;
    quint64 nViajesLeidas = 0;

    void soltarLeidas()
    {
        for (const auto& l : aLeidas)
            PQclear(l.second);
        aLeidas.clear();
    }
    ~TEstado() { soltarLeidas(); }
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

// Notes the transaction the first waiting statement is part of.
void empezarCola(const TPGconnection& oCon, TEstado& e, bool lInicio)
{
    if (!e.aCola.isEmpty())
        return;
    // Without transactions nothing is rolled back: what waits always goes.
    e.lColaEnTransaccion = oCon.lTransactions && (lInicio || oCon.enTransaccion());
    e.nTransaccionCola = lInicio ? 0 : oCon.nTransaccion();
}

// What waits belongs to its transaction: once that one has ended without it
// (lost, or ended by a caller that went on after a failure), it is dropped,
// never sent alone to the session the next operation opens; whoever ended
// the transaction has told why. Not for the COMMIT and ROLLBACK that end it
// (the depth is already 0 when they go): they take or drop what waits.
void caducar(const TPGconnection& oCon, TEstado& e)
{
    if (e.aCola.isEmpty() || !e.lColaEnTransaccion)
        return;
    if (e.nTransaccionCola == 0 && oCon.enTransaccion())
        e.nTransaccionCola = oCon.nTransaccion(); // the one its START began
    if (!oCon.enTransaccion() || oCon.nTransaccion() != e.nTransaccionCola) {
        e.aCola.clear();
        e.lAbreTransaccion = false;
    }
}

// Sends the statements in one pipeline and hands each one's result, in
// order, to bRecibir, which takes it. *lEnviado: every statement went.
// -1 when the session could not enter pipeline mode (nothing went);
// otherwise how many went.
int enPipeline(PGconn* h, const QList<TDiferida>& a, bool* lEnviado, const std::function<void(int, PGresult*)>& bRecibir)
{
    *lEnviado = false;
    if (!h || !PQenterPipelineMode(h))
        return -1;
    int nEnviadas = 0;
    bool lTodas = true;
    for (const TDiferida& d : a) {
        const TParamsPG p(d.aParams);
        if (!PQsendQueryParams(h, d.cSql.constData(), p.n(), p.aTipos.data(), p.aValores.data(), p.aLongitudes.data(),
                               p.aFormatos.data(), 0)) {
            lTodas = false;
            break;
        }
        ++nEnviadas;
    }
    *lEnviado = lTodas;
    if (PQpipelineSync(h)) {
        bool lFin = false;
        for (int i = 0; i < nEnviadas && !lFin; ++i) {
            PGresult* r = PQgetResult(h);
            if (!r)
                break; // the session went
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                lFin = true;
                break;
            }
            bRecibir(i, r);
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
    return nEnviadas;
}

// A statement with its values as one text, to find a read sent before.
QByteArray claveLectura(const QByteArray& cSql, const QList<TValor>& aParams)
{
    QByteArray k = cSql;
    const TParamsPG p(aParams);
    for (int i = 0; i < p.n(); ++i) {
        const auto n = static_cast<size_t>(i);
        k += '\0';
        k += p.aValores[n] ? (p.aFormatos[n] ? 'B' : 'T') : 'N';
        k += QByteArray::number(p.aLongitudes[n]);
        k += ':';
        k += p.aDatos[n];
    }
    return k;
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
    caducar(oCon_, e);
    if (--e.nLotes == 0 && !e.aCola.isEmpty())
        enviar(oCon_);
}

bool TLotePG::diferir(TPGconnection& oCon, const QString& cSql, const QList<TValor>& aParams)
{
    TEstado& e = estado(oCon);
    if (e.nLotes == 0)
        return oCon.exec(cSql, aParams);
    // A session lost meanwhile is found by the statement that carries this one.
    caducar(oCon, e);
    empezarCola(oCon, e, false);
    e.aCola.append(TDiferida{cSql.toUtf8(), aParams});
    return true;
}

bool TLotePG::abierto(const TPGconnection& oCon)
{
    return estado(oCon).nLotes > 0;
}

bool TLotePG::enviar(TPGconnection& oCon)
{
    TEstado& e = estado(oCon);
    caducar(oCon, e);
    if (e.aCola.isEmpty())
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

void TLotePG::soltarCaducado(const TPGconnection& oCon)
{
    caducar(oCon, estado(oCon));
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
    caducar(oCon, e);
    const bool lInicio = cSql == u"START TRANSACTION" && e.aCola.isEmpty();
    if (!lInicio && !cSql.startsWith(u"SAVEPOINT ") && !cSql.startsWith(u"RELEASE SAVEPOINT "))
        return false;
    empezarCola(oCon, e, lInicio);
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
    QList<TDiferida> aTodas = std::exchange(e.aCola, {});
    e.lAbreTransaccion = false;
    ++e.nViajes;
    PGconn* h = oCon.hCon();
    if (cSql)
        aTodas.append(TDiferida{*cSql, aParams ? *aParams : QList<TValor>()});
    const int nUltima = int(aTodas.size()) - 1;
    PGresult* rError = nullptr;
    PGresult* rUltimo = nullptr;
    bool lEnviado = false;
    const int nEnviadas = enPipeline(h, aTodas, &lEnviado, [&](int i, PGresult* r) {
        const ExecStatusType st = PQresultStatus(r);
        if (!rError && (st == PGRES_FATAL_ERROR || st == PGRES_BAD_RESPONSE || st == PGRES_NONFATAL_ERROR))
            rError = r;
        else if (cSql && i == nUltima)
            rUltimo = r;
        else
            PQclear(r);
    });
    if (nEnviadas < 0)
        return PQmakeEmptyPGresult(h, PGRES_FATAL_ERROR);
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

// ------------------------------------------------------ reads sent together

TLecturasJuntas::TLecturasJuntas(TPGconnection& oCon, const QList<TLecturaSQL>& aLecturas) : oCon_(oCon)
{
    TEstado& e = estado(oCon_);
    e.soltarLeidas();
    caducar(oCon_, e);
    PGconn* h = oCon_.hCon();
    if (aLecturas.isEmpty() || !h || PQstatus(h) != CONNECTION_OK || PQtransactionStatus(h) != PQTRANS_IDLE ||
        oCon_.enTransaccion() || !e.aCola.isEmpty())
        return;
    QList<TDiferida> a;
    a.reserve(aLecturas.size());
    for (const TLecturaSQL& l : aLecturas)
        a.append(TDiferida{l.cSql.toUtf8(), l.aParams});
    ++e.nViajes;
    QList<QPair<QByteArray, PGresult*>> aLeidas;
    bool lEnviado = false;
    enPipeline(h, a, &lEnviado, [&](int i, PGresult* r) {
        // Only answers: a failed read (and those after it, which the server
        // skips) goes again when it is made.
        if (PQresultStatus(r) == PGRES_TUPLES_OK)
            aLeidas.append({claveLectura(a.at(i).cSql, a.at(i).aParams), r});
        else
            PQclear(r);
    });
    e.aLeidas = std::move(aLeidas);
    e.nViajesLeidas = e.nViajes;
}

TLecturasJuntas::~TLecturasJuntas()
{
    soltar(oCon_);
}

PGresult* TLecturasJuntas::tomar(TPGconnection& oCon, const QByteArray& cSql, const QList<TValor>* aParams)
{
    TEstado& e = estado(oCon);
    if (e.aLeidas.isEmpty())
        return nullptr;
    if (e.nViajes != e.nViajesLeidas) {
        e.soltarLeidas(); // the session has been to the server since
        return nullptr;
    }
    const QByteArray k = claveLectura(cSql, aParams ? *aParams : QList<TValor>());
    for (qsizetype i = 0; i < e.aLeidas.size(); ++i) {
        if (e.aLeidas.at(i).first == k) {
            PGresult* r = e.aLeidas.at(i).second;
            e.aLeidas.removeAt(i);
            return r;
        }
    }
    return nullptr;
}

void TLecturasJuntas::soltar(const TPGconnection& oCon)
{
    estado(oCon).soltarLeidas();
}
