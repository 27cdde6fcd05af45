#include "db/TPGconnection.h"

#include "base/TInterfaz.h"
#include "db/TLotePG.h"
#include "db/TQuery.h"
#include "db/TTestigoGrabacion.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QtEndian>

#include <libpq-fe.h>
#include <cerrno>
#include <poll.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Every session gets the same settings in its start-up packet, so the server
// and the shared database stay as they are.
const char* const kOpciones = "-c DateStyle=ISO,DMY -c bytea_output=escape -c standard_conforming_strings=on";
const QString kDateStyle = QStringLiteral("ISO, DMY");

// Waits letting the screen breathe; a lock retry never freezes it.
void pausa(int nMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < nMs) {
        UI().procesarEventos();
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(50, nMs - t.elapsed())));
    }
}

// The lost server told in the current user action, for the whole process:
// every connection of the terminal loses the same server, and the user hears
// it once. A connection that gets its session back clears it: a later loss
// is another failure.
class TAvisoPerdida {
public:
    // True for the first caller in the action, which is to tell it.
    bool tomar(quint64 nAccion)
    {
        std::lock_guard<std::mutex> l(m_);
        if (lAvisada_ && nAccion_ == nAccion)
            return false;
        lAvisada_ = true;
        nAccion_ = nAccion;
        return true;
    }
    bool avisada(quint64 nAccion) const
    {
        std::lock_guard<std::mutex> l(m_);
        return lAvisada_ && nAccion_ == nAccion;
    }
    void olvidar()
    {
        std::lock_guard<std::mutex> l(m_);
        lAvisada_ = false;
    }

private:
    mutable std::mutex m_;
    bool lAvisada_ = false;
    quint64 nAccion_ = 0;
};

TAvisoPerdida& avisoPerdida()
{
    static TAvisoPerdida a;
    return a;
}

} // namespace

TPGconnection::TPGconnection()
    : TPGconnection(QStringLiteral("127.0.0.1"), 5432, QStringLiteral("postgres"), PASSWORD_DEFECTO)
{
}

TPGconnection::TPGconnection(const QString& cHost_, int nPort_, const QString& cUser_, const QString& cPassword_,
                             const QString& cBaseDeDatos_, const QString& cEsquema)
    : oQuery_(std::make_unique<TQuery>(this)), cEsquemaInicial_(cEsquema)
{
    setMotorSQL(POSTGRES);
    cHost = cHost_;
    nPort = nPort_;
    cUser = cUser_;
    cPassword = cPassword_;
    cBaseDeDatos = cBaseDeDatos_;
}

TPGconnection::TPGconnection(const QString& cConninfo_, const QString& cEsquema)
    : oQuery_(std::make_unique<TQuery>(this)), cEsquemaInicial_(cEsquema)
{
    setMotorSQL(POSTGRES);
    cConninfo = cConninfo_;
}

TPGconnection::~TPGconnection()
{
    if (hCon_)
        PQfinish(hCon_);
    TLotePG::olvidar(this);
}

// ------------------------------------------------------------------- session

void TPGconnection::recibirAviso(void* arg, const PGresult* r)
{
    // Notices carry nothing the program needs; a FATAL one arriving while
    // idle means the server is closing this session.
    const char* cSeveridad = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (cSeveridad && (qstrcmp(cSeveridad, "FATAL") == 0 || qstrcmp(cSeveridad, "PANIC") == 0))
        static_cast<TPGconnection*>(arg)->lAvisoFatal_ = true;
}

void TPGconnection::parametrosSesion(QList<QByteArray>& aClaves, QList<QByteArray>& aValores) const
{
    auto poner = [&](const char* k, const QString& v) {
        aClaves << QByteArray(k);
        aValores << v.toUtf8();
    };
    // Also for libpq's own waits; the whole attempt is bounded below.
    poner("connect_timeout", QString::number(qMax(2, (nMsEsperaConexion + 999) / 1000)));
    poner("fallback_application_name", QStringLiteral("vantora"));
    if (!cConninfo.isEmpty()) {
        poner("dbname", cConninfo);
    } else {
        poner("host", cHost);
        poner("port", QString::number(nPort));
        poner("user", cUser);
        if (!cPassword.isEmpty()) // an empty password is no password
            poner("password", cPassword);
        poner("dbname", cBaseDeDatos);
    }
    poner("client_encoding", QStringLiteral("UTF8"));
    poner("options", QString::fromLatin1(kOpciones));
}

namespace {

// The session opened ahead: its settings, the thread that opens it and,
// once that thread has ended, the session (null when it could not be
// opened). Only the thread that asks for it touches it.
struct TSesionAdelantada {
    QList<QByteArray> aClaves, aValores;
    std::thread oHilo;
    std::atomic<bool> lTerminada{false};
    PGconn* h = nullptr;
    QString cError; // why it could not be opened

    void soltar()
    {
        if (oHilo.joinable())
            oHilo.join();
        if (h)
            PQfinish(h);
        h = nullptr;
        cError.clear();
        lTerminada = false;
        aClaves.clear();
        aValores.clear();
    }
    ~TSesionAdelantada() { soltar(); }
};

TSesionAdelantada& sesionAdelantada()
{
    static TSesionAdelantada s;
    return s;
}

} // namespace

void TPGconnection::adelantarSesion(const TPGconnection& oModelo)
{
    TSesionAdelantada& s = sesionAdelantada();
    s.soltar();
    oModelo.parametrosSesion(s.aClaves, s.aValores);
    s.oHilo = std::thread([&s, aClaves = s.aClaves, aValores = s.aValores, nMs = oModelo.nMsEsperaConexion] {
        s.h = abrirSesion(aClaves, aValores, nMs, &s.cError);
        s.lTerminada = true;
    });
}

void TPGconnection::soltarSesionAdelantada()
{
    sesionAdelantada().soltar();
}

PGconn* TPGconnection::tomarSesionAdelantada(const QList<QByteArray>& aClaves, const QList<QByteArray>& aValores,
                                             QString* cError)
{
    TSesionAdelantada& s = sesionAdelantada();
    if (s.aClaves.isEmpty() || s.aClaves != aClaves || s.aValores != aValores)
        return nullptr;
    const bool lEsperada = !s.lTerminada;
    if (s.oHilo.joinable())
        s.oHilo.join();
    PGconn* h = std::exchange(s.h, nullptr);
    // One that failed while the caller waited for it is the caller's own
    // attempt: trying again would double the wait on a server that is down.
    if (!h && lEsperada)
        *cError = s.cError;
    s.soltar();
    // An idle new session has nothing to say: anything waiting on its socket
    // (the FATAL of a session the server ended, its end) means it is of no
    // use, and a new one is opened instead.
    if (h) {
        pollfd p{PQsocket(h), POLLIN, 0};
        if (PQstatus(h) != CONNECTION_OK || p.fd < 0 || ::poll(&p, 1, 0) != 0) {
            PQfinish(h);
            h = nullptr;
        }
    }
    return h;
}

bool TPGconnection::Connect(bool lCheckDateStyle)
{
    if (lConnect_ && hCon_ && PQstatus(hCon_) == CONNECTION_OK)
        return true;
    if (hCon_) {
        PQfinish(hCon_);
        hCon_ = nullptr;
    }
    lConnect_ = false;
    lTransServidor_ = false;
    lAvisoFatal_ = false;
    cErrorConexion_.clear();

    QList<QByteArray> aClaves, aValores;
    parametrosSesion(aClaves, aValores);
    hCon_ = tomarSesionAdelantada(aClaves, aValores, &cErrorConexion_);
    if (!hCon_ && cErrorConexion_.isEmpty())
        hCon_ = abrirSesion(aClaves, aValores, nMsEsperaConexion, &cErrorConexion_);
    if (!hCon_)
        return false;
    PQsetNoticeReceiver(hCon_, &TPGconnection::recibirAviso, this);
    lConnect_ = true;
    lConectando_ = true;
    getVersion();
    if (lCheckDateStyle)
        checkDateStyle();
    if (bAlConectar)
        bAlConectar(*this);
    const QString cEsquema = cDatabase_.isEmpty() ? cEsquemaInicial_ : cDatabase_;
    // The schema that is there is selected by the same statement that finds
    // it (among those information_schema.schemata lists: owned by the user
    // or open to it).
    const QString cBuscado = cEsquema.trimmed().toLower();
    if (!cBuscado.isEmpty() &&
        exec(QStringLiteral("SELECT set_config('search_path', quote_ident($1), false) FROM pg_catalog.pg_namespace WHERE "
                            "nspname = $1 AND (pg_catalog.pg_has_role(nspowner, 'USAGE') OR "
                            "pg_catalog.has_schema_privilege(oid, 'CREATE, USAGE'))"),
             {cBuscado}) &&
        oQuery_->nRows() > 0) {
        cDatabase_ = cBuscado;
        getClientID();
        ejecutarGanchosSeleccion();
    } else if (!cEsquema.isEmpty()) {
        if (asegurarEsquema(cEsquema))
            SelectDatabase(cEsquema);
        else
            MSGALERT(ERROR_ESQUEMA.arg(cEsquema.trimmed().toLower()), TITULO_ATENCION);
    }
    lConectando_ = false;
    return lConnect_;
}

PGconn* TPGconnection::abrirSesion(const QList<QByteArray>& aClaves, const QList<QByteArray>& aValores, int nMsEspera,
                                   QString* cError)
{
    std::vector<const char*> k, v;
    for (qsizetype i = 0; i < aClaves.size(); ++i) {
        k.push_back(aClaves[i].constData());
        v.push_back(aValores[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    // libpq tries every address of the host in turn, each with its own wait:
    // a server that does not answer would hold the terminal far longer than
    // the wait asked for. The attempt is driven here under one deadline.
    PGconn* h = PQconnectStartParams(k.data(), v.data(), 1);
    if (!h) {
        *cError = QStringLiteral("Sin memoria para la conexión");
        return nullptr;
    }
    QElapsedTimer t;
    t.start();
    PostgresPollingStatusType st = PQstatus(h) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    bool lAgotado = false;
    while (st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED) {
        const qint64 nResto = nMsEspera - t.elapsed();
        if (nResto <= 0) {
            lAgotado = true;
            break;
        }
        pollfd p{PQsocket(h), short(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (p.fd < 0)
            break;
        const int r = ::poll(&p, 1, int(qMin<qint64>(nResto, 100)));
        if (r < 0 && errno != EINTR)
            break;
        if (r > 0)
            st = PQconnectPoll(h);
    }
    if (st == PGRES_POLLING_OK && PQstatus(h) == CONNECTION_OK)
        return h;
    *cError = lAgotado ? TEXTO_SIN_RESPUESTA.arg((nMsEspera + 999) / 1000)
                       : QString::fromUtf8(PQerrorMessage(h)).trimmed();
    PQfinish(h);
    return nullptr;
}

void TPGconnection::Disconnect()
{
    if (lConnect_ && hCon_ && PQstatus(hCon_) == CONNECTION_OK)
        DelViews();
    if (hCon_)
        PQfinish(hCon_);
    hCon_ = nullptr;
    lConnect_ = false;
    lTransServidor_ = false;
    TLotePG::descartar(*this);
}

QString TPGconnection::identificador(const QString& c) const
{
    const QByteArray b = c.toUtf8();
    if (hCon_) {
        char* p = PQescapeIdentifier(hCon_, b.constData(), static_cast<size_t>(b.size()));
        if (p) {
            const QString r = QString::fromUtf8(p);
            PQfreemem(p);
            return r;
        }
    }
    QString r = c;
    r.replace(u'"', QStringLiteral("\"\""));
    return u'"' + r + u'"';
}

bool TPGconnection::asegurarEsquema(const QString& cEsquema)
{
    const QString c = cEsquema.trimmed().toLower();
    if (c.isEmpty())
        return false;
    const QString cSql = QStringLiteral("SELECT 1 FROM information_schema.schemata WHERE schema_name = $1");
    if (exec(cSql, {c}) && oQuery_->nRows() > 0)
        return true;
    exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + identificador(c));
    return exec(cSql, {c}) && oQuery_->nRows() > 0;
}

bool TPGconnection::SelectDatabase(const QString& cEsquema)
{
    const QString c = cEsquema.trimmed().toLower();
    const bool lOk = !c.isEmpty() && exec(QStringLiteral("SET search_path TO ") + identificador(c));
    if (lOk)
        cDatabase_ = c;
    // The client's address and the server's sessions are read when asked for.
    getClientID();
    ejecutarGanchosSeleccion();
    return lOk;
}

bool TPGconnection::sesionViva()
{
    if (!hCon_ || !lConnect_ || lAvisoFatal_ || PQstatus(hCon_) != CONNECTION_OK)
        return false;
    // Whatever the server sent while we were idle (the FATAL of a terminated
    // session, the end of the socket) is read now, without a round trip.
    pollfd p{PQsocket(hCon_), POLLIN, 0};
    if (p.fd < 0)
        return false;
    if (::poll(&p, 1, 0) > 0) {
        if (!PQconsumeInput(hCon_))
            return false;
        while (PGnotify* n = PQnotifies(hCon_))
            PQfreemem(n);
    }
    return !lAvisoFatal_ && PQstatus(hCon_) == CONNECTION_OK;
}

TPGconnection::TEnvio TPGconnection::prepararEnvio()
{
    if (transaccionRota())
        return TEnvio::Rota;
    if (sesionViva())
        return TEnvio::Listo;
    if (enTransaccion() || lTransServidor_) {
        // The work done so far in the transaction died with the session: going
        // on in autocommit on a new one would store half an operation.
        lTransServidor_ = false;
        anotarPerdida();
        return TEnvio::Perdida;
    }
    if (!lConectando_ && reconectar())
        return TEnvio::Listo;
    return TEnvio::Definitiva;
}

bool TPGconnection::reconectar()
{
    if (nMsPausa_ > 0 && oUltimoIntento_.isValid() && oUltimoIntento_.elapsed() < nMsPausa_)
        return false;
    oUltimoIntento_.start();
    if (reConnect(false)) {
        nMsPausa_ = 0;
        avisoPerdida().olvidar();
        resolverPendientes();
        return true;
    }
    // Doubling, capped, and a quarter of it at random: terminals that lost
    // the server together do not knock together.
    const int nBase = qBound(nMsPausaMinima, nMsPausa_ > 0 ? nMsPausa_ * 2 : nMsPausaMinima, nMsPausaMaxima);
    const int nAzar = int(QRandomGenerator::global()->bounded(nBase / 4 + 1));
    nMsPausa_ = qMin(nMsPausaMaxima, nBase - nBase / 8 + nAzar);
    return false;
}

bool TPGconnection::reconectarEsperando(int nMsEspera)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (sesionViva() || reconectar())
            return true;
        const qint64 nResto = nMsEspera - t.elapsed();
        if (nResto <= 0)
            return false;
        const qint64 nHasta = oUltimoIntento_.isValid() ? qMax<qint64>(0, nMsPausa_ - oUltimoIntento_.elapsed()) : 0;
        pausa(int(qMin(nResto, qMax<qint64>(nHasta, 10))));
    }
}

void TPGconnection::avisarPerdida(bool lDefinitiva, const QString& cTexto)
{
    if (!lShowMsgErroresInternos)
        return;
    if (!avisoPerdida().tomar(UI().nAccionUsuario()))
        return;
    if (lDefinitiva && accesoDenegado())
        MSGSTOP(TQuery::TEXTO_SIN_ACCESO.arg(cErrorConexion_), TQuery::TITULO_ERROR_GRAVE);
    else if (!cTexto.isEmpty())
        MSGSTOP(cTexto, TQuery::TITULO_ERROR_GRAVE);
    else
        MSGSTOP(lDefinitiva ? TQuery::TEXTO_PERDIDA_DEFINITIVA : TQuery::TEXTO_PERDIDA, TQuery::TITULO_ERROR_GRAVE);
}

void TPGconnection::marcarPerdidaAvisada()
{
    avisoPerdida().tomar(UI().nAccionUsuario());
}

bool TPGconnection::perdidaAvisada() const
{
    return avisoPerdida().avisada(UI().nAccionUsuario());
}

bool TPGconnection::accesoDenegado() const
{
    // The server answered and said no: its words, in English or Spanish.
    static const char* const aMotivos[] = {"password authentication failed", "autentificación password falló",
                                           "autenticación password falló", "no pg_hba.conf entry",
                                           "no hay una línea en pg_hba.conf", "does not exist", "no existe",
                                           "permission denied", "permiso denegado"};
    for (const char* c : aMotivos)
        if (cErrorConexion_.contains(QString::fromUtf8(c), Qt::CaseInsensitive))
            return true;
    return false;
}

void TPGconnection::anotarPendiente(const TGrabacionPendiente& g)
{
    quitarPendiente(g.cTestigo);
    aPendientes_.append(g);
}

bool TPGconnection::quitarPendiente(const QString& cTestigo)
{
    return aPendientes_.removeIf([&](const TGrabacionPendiente& g) { return g.cTestigo == cTestigo; }) > 0;
}

void TPGconnection::resolverPendientes()
{
    if (lResolviendo_ || aPendientes_.isEmpty() || enTransaccion())
        return;
    lResolviendo_ = true;
    const QList<TGrabacionPendiente> a = aPendientes_;
    for (const TGrabacionPendiente& g : a) {
        const TTestigoGrabacion::TDesenlace e = TTestigoGrabacion::buscar(*this, g.cTabla, g.cCampo, g.cTestigo);
        if (e == TTestigoGrabacion::TDesenlace::Desconocido)
            break; // lost again: the next reconnection tries once more
        quitarPendiente(g.cTestigo);
        if (e == TTestigoGrabacion::TDesenlace::Guardado)
            MSGINFO(MSG_PENDIENTE_GRABADO.arg(g.cDescripcion), TITULO_ATENCION);
        else
            MSGSTOP(MSG_PENDIENTE_NO_GRABADO.arg(g.cDescripcion), TITULO_ATENCION);
    }
    lResolviendo_ = false;
}

void TPGconnection::trasEnvio(bool lFallo, int nError, const QString& cError)
{
    if (!hCon_ || PQstatus(hCon_) != CONNECTION_OK || lAvisoFatal_) {
        if (enTransaccion() || lTransServidor_)
            anotarPerdida();
        lTransServidor_ = false;
    } else {
        const PGTransactionStatusType ts = PQtransactionStatus(hCon_);
        lTransServidor_ = ts == PQTRANS_INTRANS || ts == PQTRANS_INERROR;
    }
    if (lFallo)
        anotarFallo(nError, cError);
}

bool TPGconnection::ejecutarControl(const QString& cSql)
{
    if (cSql == u"ROLLBACK" && TLotePG::hayCola(*this) && TLotePG::descartar(*this))
        return true; // nothing of it reached the server: the transaction never began there
    // Inside a TLotePG the start and savepoints set or let go need no
    // answer: they go with the next statement that does. A session lost
    // since the last operation is opened again before the start waits. In a
    // transaction already lost nothing waits: it fails now, as any statement.
    if (TLotePG::abierto(*this) && !transaccionRota()) {
        TLotePG::soltarCaducado(*this);
        if (cSql == u"START TRANSACTION" && !TLotePG::hayCola(*this) && prepararEnvio() != TEnvio::Listo)
            return false;
        if (TLotePG::encolarControl(*this, cSql))
            return true;
    }
    // Anything else waits for what is queued, told as a statement's failure.
    if (TLotePG::hayCola(*this) && !TLotePG::enviar(*this))
        return false;
    if (prepararEnvio() != TEnvio::Listo)
        return false;
    TLotePG::contarViaje(*this);
    PGresult* r = PQexec(hCon_, cSql.toUtf8().constData());
    const bool lOk = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!lOk)
        qWarning("%s: %s", qPrintable(cSql), PQresultErrorMessage(r));
    PQclear(r);
    trasEnvio(false, 0, QString());
    return lOk;
}

bool TPGconnection::enviarCommit(TErrorSQL* error, bool* lIncierto)
{
    *lIncierto = false;
    if (prepararEnvio() != TEnvio::Listo) {
        // Never sent: the work died with its session.
        TLotePG::descartar(*this);
        *error = TErrorSQL{NERROR_CONEXION, ERROR_CONEXION_PERDIDA};
        return false;
    }
    const QByteArray cCommit("COMMIT");
    PGresult* r = nullptr;
    if (TLotePG::hayCola(*this)) {
        r = TLotePG::enviarConCola(*this, &cCommit, nullptr);
    } else {
        TLotePG::contarViaje(*this);
        r = PQexec(hCon_, cCommit.constData());
    }
    bool lOk = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (lOk && qstrcmp(PQcmdStatus(r), "COMMIT") != 0) {
        // The server answers COMMIT with ROLLBACK when the transaction had failed.
        *error = TErrorSQL{NERROR_CONEXION, ERROR_TRANSACCION_ANULADA};
        lOk = false;
    } else if (!lOk) {
        const char* cEstado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const bool lViva = PQstatus(hCon_) == CONNECTION_OK;
        *error = lViva ? TErrorSQL{TQuery::numeroError(QString::fromLatin1(cEstado)),
                                   QString::fromUtf8(PQresultErrorMessage(r)).trimmed()}
                       : TErrorSQL{NERROR_CONEXION, ERROR_CONEXION_PERDIDA};
        // The server may have committed before the session went.
        *lIncierto = !lViva;
        // A statement sent with the COMMIT failed: the server skipped the
        // COMMIT and the transaction waits to be rolled back.
        if (lViva && PQtransactionStatus(hCon_) != PQTRANS_IDLE) {
            TLotePG::contarViaje(*this);
            PQclear(PQexec(hCon_, "ROLLBACK"));
        }
    }
    PQclear(r);
    trasEnvio(false, 0, QString());
    return lOk;
}

// ---------------------------------------------------------------- statements

bool TPGconnection::exec(const QString& cSql)
{
    return oQuery_->Query(cSql);
}

bool TPGconnection::exec(const QString& cSql, const QList<TValor>& aParams)
{
    return oQuery_->Query(cSql, aParams);
}

TValor TPGconnection::valor(const QString& cSql, const QList<TValor>& aParams)
{
    if (!exec(cSql, aParams) || !oQuery_->lExistResult())
        return TValor();
    return oQuery_->valor(0, 0);
}

// ------------------------------------------------------------- server details

int TPGconnection::getClientID()
{
    nTerminal_ = hCon_ ? PQbackendPID(hCon_) : 0;
    return nTerminal_;
}

QString TPGconnection::getIP()
{
    const TValor v = valor(QStringLiteral("SELECT inet_client_addr()"));
    nIP_ = v.esNulo() ? QString() : v.toTexto().trimmed();
    return nIP_;
}

QString TPGconnection::getPIDs()
{
    if (!exec(QStringLiteral("SELECT %1 FROM pg_catalog.pg_stat_activity").arg(columnaPID(version_))))
        return cPIDs_;
    QStringList a;
    for (const QList<TValor>& fila : oQuery_->aRes())
        a << fila.value(0).toDecimal().toSQL();
    nPIDs_ = static_cast<int>(a.size());
    cPIDs_ = a.join(u',');
    return cPIDs_;
}

bool TPGconnection::ping()
{
    return exec(QStringLiteral("SELECT inet_client_addr()"));
}

int TPGconnection::getServerVersion()
{
    return hCon_ ? PQserverVersion(hCon_) : 0;
}

void TPGconnection::getVersion()
{
    // The server tells its version when the session starts.
    if (const char* c = hCon_ ? PQparameterStatus(hCon_, "server_version") : nullptr) {
        version_ = QString::fromUtf8(c).trimmed();
        nVersion_ = versionNumero(version_);
        return;
    }
    const TValor v = valor(QStringLiteral("show server_version"));
    version_ = v.esNulo() ? QStringLiteral("0") : v.toTexto().trimmed();
    nVersion_ = versionNumero(version_);
}

QString TPGconnection::getServerVersionExtend()
{
    const TValor v = valor(QStringLiteral("select version()"));
    return v.esNulo() ? QStringLiteral("No disponible la versión extendida") : v.toTexto().trimmed();
}

int TPGconnection::getServerVersionPrincipal()
{
    return version_.section(u'.', 0, 0).trimmed().toInt();
}

long long TPGconnection::versionNumero(const QString& cVersion)
{
    // Only the leading number counts: "15.18 (Debian 15.18-0+deb12u1)" is 15.18.
    QString cCifras;
    for (QChar ch : cVersion.trimmed()) {
        if (ch.isDigit())
            cCifras += ch;
        else if (ch != u'.')
            break;
    }
    cCifras = cCifras.left(10).leftJustified(10, u'0');
    return cCifras.toLongLong();
}

QString TPGconnection::columnaPID(const QString& cVersion)
{
    const int nMayor = cVersion.trimmed().section(u'.', 0, 0).toInt();
    return versionNumero(cVersion) >= 9200000000LL || nMayor >= 10 ? QStringLiteral("pid")
                                                                  : QStringLiteral("procpid");
}

QString TPGconnection::getSettingBytea()
{
    const TValor v = valor(QStringLiteral("show bytea_output"));
    return v.esNulo() ? QString() : v.toTexto().trimmed();
}

QString TPGconnection::getServerEncoding()
{
    const TValor v = valor(QStringLiteral("SHOW server_encoding"));
    return v.esNulo() ? QString() : v.toTexto().trimmed();
}

QString TPGconnection::getClientEncoding()
{
    const TValor v = valor(QStringLiteral("SHOW client_encoding"));
    return v.esNulo() ? QString() : v.toTexto().trimmed();
}

bool TPGconnection::checkDateStyle()
{
    // Reported by the server at the start and on every change.
    if (const char* c = hCon_ ? PQparameterStatus(hCon_, "DateStyle") : nullptr) {
        if (QString::fromUtf8(c).trimmed() == kDateStyle)
            return true;
    } else {
        const TValor v = valor(QStringLiteral("show datestyle"));
        if (!v.esNulo() && v.toTexto().trimmed() == kDateStyle)
            return true;
    }
    exec(QStringLiteral("SET datestyle TO 'ISO, DMY'"));
    return false;
}

bool TPGconnection::defaultColumn(const QString& cTabla, const QString& cColumna, const QString& cValor)
{
    return exec(QStringLiteral("ALTER TABLE ") + cTabla + QStringLiteral(" ALTER COLUMN ") + cColumna
                + QStringLiteral(" SET DEFAULT ") + cValor);
}

bool TPGconnection::delDefaultColumn(const QString& cTabla, const QString& cColumna)
{
    return exec(QStringLiteral("ALTER TABLE ") + cTabla + QStringLiteral(" ALTER COLUMN ") + cColumna
                + QStringLiteral(" DROP DEFAULT "));
}

// --------------------------------------------------------------------- locks

bool TPGconnection::lockTable(const QString& cTabla)
{
    return exec(QStringLiteral("LOCK TABLE ") + cTabla + QStringLiteral(" IN ROW EXCLUSIVE MODE"));
}

QString TPGconnection::textoFicheroOcupado(const QString& cTabla)
{
    return QStringLiteral("El fichero [") + cTabla + QStringLiteral("] está ocupado por otro usuario");
}

bool TPGconnection::filLock(const QString& cTabla)
{
    lEstadoShowMsgFilLock = lShowMsgErroresInternos;
    lShowMsgErroresInternos = false; // a refused lock shows no alert
    const QString cSql = QStringLiteral("LOCK TABLE ONLY ") + cTabla + QStringLiteral(" IN ACCESS EXCLUSIVE MODE NOWAIT");
    const qint64 nLimite = static_cast<qint64>(nSegEsperaIntentaLock) * 1000;
    qint64 nTranscurrido = 0;
    bool lEspera = false;
    bool lOk = false;
    while (nTranscurrido <= nLimite) {
        // Under a savepoint: a refusal undoes only itself.
        if (execSavepoint(cSql)) {
            lOk = true;
            break;
        }
        if (transaccionRota())
            break;
        if (!lEspera) {
            WAITON(textoFicheroOcupado(cTabla), TITULO_ESPERE_LOCK);
            lEspera = true;
        }
        pausa(1000);
        nTranscurrido += 1000;
    }
    if (lEspera)
        WAITOFF();
    if (!lOk) // the caller abandons its work: its later statements show their errors again
        lShowMsgErroresInternos = lEstadoShowMsgFilLock;
    return lOk;
}

void TPGconnection::filUnLock(const QString& cTabla)
{
    lockTable(cTabla);
    lShowMsgErroresInternos = lEstadoShowMsgFilLock;
}

long long TPGconnection::claveAsesor(const QString& cClave)
{
    const QByteArray h = QCryptographicHash::hash(cClave.toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<qint64>(h.constData());
}

bool TPGconnection::bloquearClave(const QString& cClave, int nMsEspera, bool lSavepoint)
{
    if (!enTransaccion() || transaccionRota()) {
        qWarning("bloquearClave necesita una transacción abierta");
        return false;
    }
    const QString cSp = lSavepoint ? Savepoint() : QString();
    if (lSavepoint && cSp.isEmpty())
        return false;
    const bool lMsg = lShowMsgErroresInternos;
    lShowMsgErroresInternos = false;
    // One round trip: the wait applies to this lock alone, and the session's
    // own setting is back before the statement ends. Each level runs on the
    // row of the one below it (OFFSET 0 keeps them apart), so the steps go in
    // order: the setting read, the wait set, the lock taken, the setting back.
    // A plain statement: the server compiles no code block for it.
    const bool lOk = exec(QStringLiteral("SELECT set_config('lock_timeout', c, true) FROM "
                                         "(SELECT c, pg_advisory_xact_lock($2::bigint) AS l FROM "
                                         "(SELECT c, set_config('lock_timeout', $1, true) AS s FROM "
                                         "(SELECT current_setting('lock_timeout') AS c OFFSET 0) a OFFSET 0) b "
                                         "OFFSET 0) d"),
                          {TValor(QString::number(qMax(1, nMsEspera)) + QStringLiteral("ms")),
                           TValor(claveAsesor(cClave))});
    // Without a savepoint a refusal leaves the transaction to its rollback.
    if (!cSp.isEmpty()) {
        if (lOk)
            ReleaseSavepoint(cSp); // the lock passes to the transaction
        else
            RollbackToSavepoint(cSp);
    }
    lShowMsgErroresInternos = lMsg;
    return lOk;
}

long long TPGconnection::insert_id(const QString& cTabla)
{
    const bool lMsg = lShowMsgErroresInternos;
    lShowMsgErroresInternos = false; // no value yet in this session is an answer, not an error
    const bool lOk = execSavepoint(QStringLiteral("SELECT currval(pg_get_serial_sequence($1, 'id'))"),
                                   {cTabla.trimmed().toLower()});
    lShowMsgErroresInternos = lMsg;
    if (!lOk || !oQuery_->lExistResult())
        return 0;
    return oQuery_->valor(0, 0).toDecimal().toLongLong();
}

QString TPGconnection::CharToSQL(const QString& c)
{
    if (c.isEmpty())
        return QString();
    QString t = c;
    t.remove(QChar(u'\0'));
    if (!hCon_)
        return PG_REAL_ESCAPE_STRING(t);
    const QByteArray b = t.toUtf8();
    QByteArray r(b.size() * 2 + 1, '\0');
    int nError = 0;
    const size_t n = PQescapeStringConn(hCon_, r.data(), b.constData(), static_cast<size_t>(b.size()), &nError);
    r.truncate(static_cast<qsizetype>(n));
    return QString::fromUtf8(r);
}
