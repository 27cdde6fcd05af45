// Start-up to the main window on an existing company (schemas in place,
// offscreen, a configured terminal, the editions' main windows and menus as
// the program installs them): the time of the whole sequence, and how many
// statements and connections it sends to the server. The statements are counted by a small
// proxy between the program and the server that reads the protocol's
// messages (simple queries and executes of prepared ones).
//   VANTORA_TEST_PG* as scripts/test sets them (a running server with the
//   template database).
#include "support/BaseDatosPrueba.h"
#include "db/TConexionBD.h"
#include "db/TPGconnection.h"
#include "devices/THardware.h"
#include "shell/TPublic.h"
#include "shell/TRunInicioVantora.h"
#include "app/TAplicacion.h"

#include <QApplication>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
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
        TRunInicioVantora r;
        ok = r.run({});
        // A configured terminal (its row of confitpv), as at a shop.
        if (ok)
            ok = oP->oZorvConexion->exec(QStringLiteral("INSERT INTO confitpv (nidpc) VALUES ($1)"),
                                         {TValor(oP->oHardware->idUniqueTerminal)});
        TRunInicioVantora::FIN_VANTORA_SQL();
    }
};

Entorno* entorno = nullptr;

} // namespace

static void BM_ArranqueHastaVentanaPrincipal(benchmark::State& state)
{
    if (!entorno || !entorno->ok) {
        state.SkipWithError(entorno ? entorno->bd.error().toStdString().c_str() : "sin entorno");
        return;
    }
    long nSentencias = 0, nConexiones = 0, nVueltas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        entorno->proxy->nSentencias = 0;
        entorno->proxy->nConexiones = 0;
        auto r = std::make_unique<TRunInicioVantora>();
        state.ResumeTiming();
        const bool lOk = r->run({});
        state.PauseTiming();
        if (!lOk) {
            state.SkipWithError("el arranque no ha llegado a la ventana principal");
            break;
        }
        nSentencias += entorno->proxy->nSentencias;
        nConexiones += entorno->proxy->nConexiones;
        ++nVueltas;
        r.reset();
        TRunInicioVantora::FIN_VANTORA_SQL();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (nVueltas > 0) {
        state.counters["sentencias"] = double(nSentencias) / double(nVueltas);
        state.counters["conexiones"] = double(nConexiones) / double(nVueltas);
    }
}
BENCHMARK(BM_ArranqueHastaVentanaPrincipal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Entorno e;
    entorno = &e;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    entorno = nullptr;
    return 0;
}
