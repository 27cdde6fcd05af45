/*
 * A TCP relay on loopback that puts faults between the program and PostgreSQL. One thread runs
 * bucle: it polls a wake pipe, the listening socket and a client/server pair for each session, and
 * copies bytes from one side to the other. The test thread steers it through atomic flags and a
 * byte written to the pipe. caer and cortarSesiones wait until the loop has cleared lCortarTodo_,
 * and levantar waits until it listens again. Every cut closes its sockets with a reset.
 */
#include "ProxyPG.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// COMMIT as libpq sends it: the simple-query message of PQexec("COMMIT"),
// and the Parse of the unnamed statement when it goes in a pipeline.
const QByteArray kCommit("Q\0\0\0\x0b" "COMMIT\0", 12);
const QByteArray kCommitEnPipeline("P\0\0\0\x0e\0" "COMMIT\0\0\0", 15);

// Resolves IPv4 only and tries just the first address; returns -1 if resolving or connecting
// fails. TCP_NODELAY stops small protocol messages from being held back.
int conectarDestino(const QString& cHost, int nPuerto)
{
    addrinfo pista{};
    pista.ai_family = AF_INET;
    pista.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (::getaddrinfo(cHost.toUtf8().constData(), QByteArray::number(nPuerto).constData(), &pista, &lista) != 0)
        return -1;
    int fd = ::socket(lista->ai_family, lista->ai_socktype, 0);
    if (fd >= 0 && ::connect(fd, lista->ai_addr, lista->ai_addrlen) != 0) {
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(lista);
    if (fd >= 0) {
        const int uno = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof(uno));
    }
    return fd;
}

// Sends until all n bytes are out, retrying after EINTR. A zero or failed send returns false, and
// MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
bool escribirTodo(int fd, const char* p, ssize_t n)
{
    while (n > 0) {
        const ssize_t w = ::send(fd, p, size_t(n), MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= w;
    }
    return true;
}

// The connection ends at once, without the polite goodbye of TCP (as a
// crashed host or a cut cable leaves it for the other end).
void cerrarDeGolpe(int fd)
{
    if (fd < 0)
        return;
    // A zero linger time makes close send a reset and drop any unsent data.
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
    ::close(fd);
}

} // namespace

// If the pipe or the listening socket cannot be made, no thread starts and nPuerto_ stays 0, so
// ok() is false.
ProxyPG::ProxyPG(const QString& cHostDestino, int nPuertoDestino)
    : cHostDestino_(cHostDestino), nPuertoDestino_(nPuertoDestino)
{
    if (::pipe2(aDespertar_, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    if (!escucharDeNuevo())
        return;
    hilo_ = std::thread([this] { bucle(); });
}

ProxyPG::~ProxyPG()
{
    // The wake byte makes poll return at once instead of after its 200 ms; the join comes before
    // closing the descriptors the thread uses.
    lFin_ = true;
    if (aDespertar_[1] >= 0)
        (void)!::write(aDespertar_[1], "x", 1);
    if (hilo_.joinable())
        hilo_.join();
    for (TPar& p : aPares_)
        cerrarPar(p);
    for (int fd : aMudos_)
        ::close(fd);
    if (fdEscucha_ >= 0)
        ::close(fdEscucha_);
    for (int fd : aDespertar_)
        if (fd >= 0)
            ::close(fd);
}

// The first call binds port 0, so the kernel picks the port. It is kept in nPuerto_, so a rebind
// after caer uses the same port; SO_REUSEADDR lets that bind succeed right away.
bool ProxyPG::escucharDeNuevo()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int uno = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof(uno));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(nPuerto_));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return false;
    }
    socklen_t n = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    nPuerto_ = ntohs(a.sin_port);
    fdEscucha_ = fd;
    return true;
}

void ProxyPG::cerrarPar(TPar& p)
{
    cerrarDeGolpe(p.cliente);
    cerrarDeGolpe(p.servidor);
    p.cliente = p.servidor = -1;
}

void ProxyPG::caer()
{
    // bucle closes the listening socket before it cuts the sessions and clears lCortarTodo_, so
    // when this returns both steps are done.
    lCaido_ = true;
    lCortarTodo_ = true;
    (void)!::write(aDespertar_[1], "x", 1);
    // Back only when the relay has cut everything and closed its port.
    while (lCortarTodo_)
        std::this_thread::yield();
}

void ProxyPG::levantar()
{
    lCaido_ = false;
    (void)!::write(aDespertar_[1], "x", 1);
    // Checking lFin_ keeps this from waiting on a loop that has ended.
    while (fdEscucha_ < 0 && !lFin_)
        std::this_thread::yield();
}

void ProxyPG::mudo(bool l)
{
    lMudo_ = l;
}

void ProxyPG::rechazar(bool l)
{
    lRechazar_ = l;
}

void ProxyPG::cortarSesiones()
{
    lCortarTodo_ = true;
    (void)!::write(aDespertar_[1], "x", 1);
    while (lCortarTodo_)
        std::this_thread::yield();
}

void ProxyPG::cortarEnCommit(TCorte eCorte, bool lCaer)
{
    // The cut is disarmed while aTextosCorte_ is replaced and armed last, so the loop never
    // matches against a list that is half written.
    eCorte_ = int(TCorte::Ninguno);
    aTextosCorte_ = {kCommit, kCommitEnPipeline};
    lCaerEnCorte_ = lCaer;
    eCorte_ = int(eCorte);
}

void ProxyPG::cortarEnTexto(const QByteArray& cTexto, TCorte eCorte, bool lCaer)
{
    eCorte_ = int(TCorte::Ninguno);
    aTextosCorte_ = {cTexto};
    lCaerEnCorte_ = lCaer;
    eCorte_ = int(eCorte);
}

bool ProxyPG::cortarCommit(TPar& p)
{
    // Returns true only after aPares_ has been emptied; the caller must then stop walking the
    // pairs.
    ++nCortados_;
    if (!lCaerEnCorte_) {
        cerrarPar(p);
        return false;
    }
    lCaido_ = true;
    cortarTodo();
    return true;
}

void ProxyPG::cortarTodo()
{
    for (TPar& p : aPares_)
        cerrarPar(p);
    aPares_.clear();
    for (int fd : aMudos_)
        cerrarDeGolpe(fd);
    aMudos_.clear();
}

void ProxyPG::bucle()
{
    char buf[65536];
    while (!lFin_) {
        // While the server is down nothing listens, so new connections are refused by the kernel.
        if (lCaido_ && fdEscucha_ >= 0) {
            ::close(fdEscucha_);
            fdEscucha_ = -1;
        }
        if (lCortarTodo_) {
            cortarTodo();
            lCortarTodo_ = false;
        }
        // If the port cannot be bound yet, the loop retries every 20 ms.
        if (!lCaido_ && fdEscucha_ < 0 && !escucharDeNuevo()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        std::vector<pollfd> aFd;
        aFd.push_back({aDespertar_[0], POLLIN, 0});
        if (fdEscucha_ >= 0)
            aFd.push_back({fdEscucha_, POLLIN, 0});
        // nBase is 1 or 2. Each pair's client and server descriptors follow it, two per pair, in
        // aPares_ order.
        const size_t nBase = aFd.size();
        for (const TPar& p : aPares_) {
            aFd.push_back({p.cliente, POLLIN, 0});
            aFd.push_back({p.servidor, POLLIN, 0});
        }
        if (::poll(aFd.data(), aFd.size(), 200) < 0)
            continue;
        // The pipe is non-blocking, so this drains every wake byte and then stops.
        if (aFd[0].revents)
            while (::read(aDespertar_[0], buf, sizeof(buf)) > 0) {
            }
        // nBase > 1 means aFd[1] is the listening socket.
        if (fdEscucha_ >= 0 && nBase > 1 && (aFd[1].revents & POLLIN)) {
            const int c = ::accept4(fdEscucha_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) {
                ++nConexiones_;
                if (lRechazar_) {
                    cerrarDeGolpe(c);
                } else if (lMudo_) {
                    // A silent connection stays open, and is never read, until cortarTodo or the
                    // destructor closes it.
                    aMudos_.push_back(c);
                } else {
                    const int s = conectarDestino(cHostDestino_, nPuertoDestino_);
                    if (s < 0) {
                        cerrarDeGolpe(c);
                    } else {
                        const int uno = 1;
                        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof(uno));
                        // A pair added here has no entry in aFd, so the loop below leaves it until
                        // the next round.
                        aPares_.push_back({c, s, false});
                    }
                }
            }
        }
        // The pairs as they were polled (accepting appended after them).
        for (size_t i = 0; i + nBase < aFd.size(); i += 2) {
            TPar& p = aPares_[i / 2];
            // A pair closed earlier in this round is skipped; it is removed after the loop.
            if (p.cliente < 0)
                continue;
            const pollfd& fc = aFd[nBase + i];
            const pollfd& fs = aFd[nBase + i + 1];
            // When the client side has data, the server side waits for the next round; poll
            // reports it again because it is still readable.
            if (fc.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(p.cliente, buf, sizeof(buf), 0);
                if (n <= 0) {
                    cerrarPar(p);
                    continue;
                }
                const TCorte eCorte = TCorte(eCorte_.load());
                const QByteArray cRecibido = QByteArray::fromRawData(buf, int(n));
                // The match looks only inside the bytes of this one recv.
                const bool lCommit = eCorte != TCorte::Ninguno &&
                                     std::any_of(aTextosCorte_.cbegin(), aTextosCorte_.cend(),
                                                 [&](const QByteArray& t) { return cRecibido.contains(t); });
                if (lCommit && eCorte == TCorte::AntesDelCommit) {
                    // The cut fires once: it is disarmed and the message is not forwarded.
                    eCorte_ = int(TCorte::Ninguno);
                    if (cortarCommit(p))
                        break;
                    continue;
                }
                if (lCommit) {
                    eCorte_ = int(TCorte::Ninguno);
                    // The message goes on to the server, but the next bytes the server sends on
                    // this pair are dropped.
                    p.lCommitPendiente = true;
                }
                if (!escribirTodo(p.servidor, buf, n))
                    cerrarPar(p);
                continue;
            }
            if (fs.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(p.servidor, buf, sizeof(buf), 0);
                if (n <= 0) {
                    cerrarPar(p);
                    continue;
                }
                if (p.lCommitPendiente) {
                    // The server has answered the COMMIT: the answer never arrives.
                    if (cortarCommit(p))
                        break;
                    continue;
                }
                if (!escribirTodo(p.cliente, buf, n))
                    cerrarPar(p);
            }
        }
        // Closed pairs are removed only here, because during the loop i / 2 must still point to
        // the same entry of aPares_.
        aPares_.erase(std::remove_if(aPares_.begin(), aPares_.end(), [](const TPar& p) { return p.cliente < 0; }),
                      aPares_.end());
    }
}
