// Cold start: the real program launched as a process until its main window
// is shown, on an existing company (schemas in place, offscreen, a
// configured terminal), beside a plain Qt Widgets program that connects once
// with libpq and shows a main window (bench/apoyo/ventana_minima.cpp). Both
// print the monotonic clock once their window is shown (the program under
// VANTORA_MEDIR_ARRANQUE, which also skips the splash's pause for F2) and are
// timed from just before their launch. Both reach the server through a small
// proxy that counts the connections and the statements (simple queries and
// executes of prepared ones) of each start.
//   VANTORA_TEST_PG* as scripts/bench sets them (a running server with the
//   template database).
#include "banco.h"

#include "support/BaseDatosPrueba.h"
#include "db/TConexionBD.h"
#include "db/TPGconnection.h"
#include "devices/THardware.h"
#include "pos/TMantConfiTPV.h"
#include "shell/TPasosArranque.h"
#include "shell/TPublic.h"
#include "shell/TRunInicioVantora.h"
#include "app/TAplicacion.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class ProxyContador {
public:
    ProxyContador(const QString& cHost, int nPuertoServidor) : cHost_(cHost), nServidor_(nPuertoServidor)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int uno = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof(uno));
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(fd_, 16);
        socklen_t n = sizeof(a);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        nPuerto_ = ntohs(a.sin_port);
        oAceptar_ = std::thread([this] { aceptar(); });
    }
    ~ProxyContador()
    {
        lFin_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        oAceptar_.join();
        std::lock_guard<std::mutex> l(m_);
        for (auto& h : aHilos_)
            h.join();
    }
    int puerto() const { return nPuerto_; }
    std::atomic<long> nSentencias{0};
    std::atomic<long> nConexiones{0};

private:
    void aceptar()
    {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0 || lFin_)
                return;
            sinRetardo(c);
            ++nConexiones;
            std::lock_guard<std::mutex> l(m_);
            aHilos_.emplace_back([this, c] { servir(c); });
        }
    }

    // As libpq does on its own socket: small messages go at once instead of
    // waiting for the peer's delayed acknowledgement (tens of milliseconds
    // per round trip of the log-in, which only the proxy would add).
    static void sinRetardo(int fd)
    {
        int uno = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof(uno));
    }

    static bool leerTodo(int fd, char* p, size_t n)
    {
        while (n > 0) {
            const ssize_t r = ::recv(fd, p, n, 0);
            if (r <= 0)
                return false;
            p += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }

    // Client side: untyped start-up messages (SSL and GSS requests are
    // refused here, so that the session stays readable), then typed messages.
    void servir(int c)
    {
        int s = -1;
        for (;;) {
            char cab[8];
            if (!leerTodo(c, cab, 8))
                break;
            const uint32_t nLen = ntohl(*reinterpret_cast<uint32_t*>(cab));
            const uint32_t nCodigo = ntohl(*reinterpret_cast<uint32_t*>(cab + 4));
            std::vector<char> resto(nLen - 8);
            if (nLen > 8 && !leerTodo(c, resto.data(), resto.size()))
                break;
            if (nCodigo == 80877103 || nCodigo == 80877104) { // SSLRequest, GSSENCRequest
                ::send(c, "N", 1, MSG_NOSIGNAL);
                continue;
            }
            s = ::socket(AF_INET, SOCK_STREAM, 0);
            sinRetardo(s);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(nServidor_));
            ::inet_pton(AF_INET, cHost_.toLatin1().constData(), &a.sin_addr);
            if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0)
                break;
            ::send(s, cab, 8, MSG_NOSIGNAL);
            ::send(s, resto.data(), resto.size(), MSG_NOSIGNAL);
            break;
        }
        if (s >= 0)
            reenviar(c, s);
        ::close(c);
        if (s >= 0)
            ::close(s);
    }

    void reenviar(int c, int s)
    {
        std::vector<char> pendiente; // client bytes not yet parsed into messages
        pollfd p[2] = {{c, POLLIN, 0}, {s, POLLIN, 0}};
        char b[65536];
        while (::poll(p, 2, -1) > 0) {
            if (p[0].revents) {
                const ssize_t r = ::recv(c, b, sizeof(b), 0);
                if (r <= 0)
                    return;
                pendiente.insert(pendiente.end(), b, b + r);
                size_t i = 0;
                while (pendiente.size() - i >= 5) {
                    const uint32_t nLen = ntohl(*reinterpret_cast<uint32_t*>(pendiente.data() + i + 1));
                    if (pendiente.size() - i < nLen + 1)
                        break;
                    if (pendiente[i] == 'Q' || pendiente[i] == 'E')
                        ++nSentencias;
                    i += nLen + 1;
                }
                pendiente.erase(pendiente.begin(), pendiente.begin() + static_cast<long>(i));
                if (::send(s, b, static_cast<size_t>(r), MSG_NOSIGNAL) != r)
                    return;
            }
            if (p[1].revents) {
                const ssize_t r = ::recv(s, b, sizeof(b), 0);
                if (r <= 0 || ::send(c, b, static_cast<size_t>(r), MSG_NOSIGNAL) != r)
                    return;
            }
        }
    }

    QString cHost_;
    int nServidor_;
    int fd_ = -1;
    int nPuerto_ = 0;
    std::atomic<bool> lFin_{false};
    std::thread oAceptar_;
    std::mutex m_;
    std::vector<std::thread> aHilos_;
};

struct Entorno {
    BaseDatosPrueba bd;
    QTemporaryDir dir;
    std::unique_ptr<ProxyContador> proxy;
    bool ok = false;

    Entorno()
    {
        if (!bd.ok())
            return;
        qputenv("VANTORA_HOME", dir.path().toUtf8());
        proxy = std::make_unique<ProxyContador>(bd.servidor().host, bd.servidor().port);
        TConexionBD c(TConexionBD::NOMBRE_CONEXION);
        c.cHost1 = "127.0.0.1";
        c.nPort1 = proxy->puerto();
        c.cEmpresa = TConexionBD::ESQUEMA_CONFIG;
        c.cDatabase = bd.nombre();
        c.cUser = bd.servidor().user;
        c.cPassWord = bd.servidor().password;
        c.saveIni();
        INSTALARMODULOSQT();
        // The first start of this terminal checks the company fully and
        // installs its views and functions: the schemas are then in place.
        // It also gives the terminal its row of confitpv, as at a shop, but
        // without the settings form a new terminal shows (no one is there to
        // close it), so the timed starts find a configured terminal.
        bool lTerminal = false;
        PASOSARRANQUE().bConfigTerminal = [&lTerminal](TVentanaPrincipal&) {
            lTerminal = TMantConfiTPV::crearSiFalta(oP->oZorvConexion.get(), oP->oHardware->idUniqueTerminal);
        };
        TRunInicioVantora r;
        ok = r.run({}) && lTerminal;
        PASOSARRANQUE().bConfigTerminal = nullptr; // it holds lTerminal, which ends here
        TRunInicioVantora::FIN_VANTORA_SQL();
    }
};

Entorno* entorno = nullptr;

struct Cuenta {
    long nSentencias = 0, nConexiones = 0, nArranques = 0;
    double sentencias() const { return double(nSentencias) / double(std::max(1L, nArranques)); }
    double conexiones() const { return double(nConexiones) / double(std::max(1L, nArranques)); }
};
Cuenta cuentaNuestra, cuentaBase;

// Milliseconds from the launch of the program to the time it prints.
double arrancar(const QString& cPrograma, const QStringList& aArgs, Cuenta& cuenta)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTORA_MEDIR_ARRANQUE"), QStringLiteral("1"));
    env.insert(QStringLiteral("PGPASSWORD"), entorno->bd.servidor().password);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    entorno->proxy->nSentencias = 0;
    entorno->proxy->nConexiones = 0;
    const auto t0 = banco::Reloj::now();
    p.start(cPrograma, aArgs);
    while (!p.canReadLine() && p.state() != QProcess::NotRunning)
        p.waitForReadyRead(100);
    const QByteArray cLinea = p.readLine().trimmed();
    p.waitForFinished(60000);
    bool lOk = false;
    const long long t1 = cLinea.toLongLong(&lOk);
    if (!lOk || p.exitCode() != 0)
        throw banco::Fallo("no ha llegado a la ventana principal: " + cPrograma.toStdString());
    cuenta.nSentencias += entorno->proxy->nSentencias;
    cuenta.nConexiones += entorno->proxy->nConexiones;
    ++cuenta.nArranques;
    return double(t1 - t0.time_since_epoch().count()) / 1e6;
}

constexpr int kArranquesPorRonda = 3; // a round's figure is their median

double ronda(const QString& cPrograma, const QStringList& aArgs, Cuenta& cuenta)
{
    std::vector<double> a;
    for (int i = 0; i < kArranquesPorRonda; ++i)
        a.push_back(arrancar(cPrograma, aArgs, cuenta));
    return banco::mediana(a);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Entorno e;
    entorno = &e;
    const QString cConninfo = QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3")
                                  .arg(e.proxy ? e.proxy->puerto() : 0)
                                  .arg(e.bd.nombre(), e.bd.servidor().user);
    banco::registrar({
        .cNombre = "arranque_en_frio",
        .cUnidad = "ms",
        .nuestro = [] { return ronda(QStringLiteral(VANTORA_PROGRAMA), {}, cuentaNuestra); },
        .base = [&] { return ronda(QStringLiteral(VANTORA_VENTANA_MINIMA), {cConninfo}, cuentaBase); },
        .preparar =
            [&] {
                if (!e.ok)
                    throw banco::Fallo("sin entorno: " + e.bd.error().toStdString());
            },
        .datos =
            [] {
                return std::vector<banco::Dato>{
                    {"sentencias por arranque", cuentaNuestra.sentencias(), cuentaBase.sentencias(), ""},
                    {"conexiones por arranque", cuentaNuestra.conexiones(), cuentaBase.conexiones(), ""}};
            },
    });
    return banco::principal(argc, argv, [] { entorno = nullptr; });
}
