/*
 * A loopback TCP server on a port the kernel picks, which the scale fakes build on. One thread
 * accepts one connection at a time and reads it. Incoming bytes are buffered, the subclass's trama
 * cuts them into commands, and each command is recorded and answered by responder under the lock.
 * The reply is then sent piece by piece, with an optional pause before each piece, unless it asks
 * for silence or for the connection to close.
 */
#include "fakes/ServidorFalso.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

ServidorFalso::ServidorFalso()
{
    // Binding port 0 lets the kernel choose; the chosen port is read back into nPuerto.
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int uno = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof(uno));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    ::listen(fd, 8);
    socklen_t n = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    nPuerto = ntohs(a.sin_port);
}

ServidorFalso::~ServidorFalso()
{
    parar();
    ::close(fd);
}

void ServidorFalso::parar()
{
    // After the join the thread is no longer joinable, so a second call returns at once.
    lFin = true;
    if (hilo.joinable())
        hilo.join();
}

void ServidorFalso::arrancar()
{
    hilo = std::thread([this] { servir(); });
}

QList<QByteArray> ServidorFalso::comandos() const
{
    std::lock_guard<std::mutex> l(m);
    return aComandos;
}

void ServidorFalso::olvidar()
{
    std::lock_guard<std::mutex> l(m);
    aComandos.clear();
}

void ServidorFalso::servir()
{
    // The 20 ms poll lets lFin be noticed quickly. A second client waits in the backlog until the
    // first connection ends.
    while (!lFin) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            continue;
        ++nConexiones;
        const int uno = 1;
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof(uno));
        atender(c);
        ::close(c);
    }
}

void ServidorFalso::atender(int c)
{
    QByteArray b;
    while (!lFin) {
        pollfd p{c, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        char t[4096];
        const ssize_t n = ::recv(c, t, sizeof(t), 0);
        // When the peer closes or recv fails, the connection ends and any bytes left in b are
        // dropped.
        if (n <= 0)
            return;
        b.append(t, n);
        // One recv may hold several commands; a partial one stays in b for the next read.
        for (qsizetype k; (k = trama(b)) > 0;) {
            const QByteArray cComando = b.left(k);
            b.remove(0, k);
            RespuestaFalsa r;
            {
                // Recording and answering under the same lock means comandos() never shows a
                // command without the state change it made.
                std::lock_guard<std::mutex> l(m);
                aComandos << cComando;
                r = responder(cComando);
            }
            // lCerrar closes the connection without a reply; lSilencio sends nothing but keeps
            // reading.
            if (r.lCerrar)
                return;
            if (r.lSilencio)
                continue;
            for (const QByteArray& trozo : r.aTrozos) {
                // The pause comes before every piece, the first one included.
                if (r.nPausaMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(r.nPausaMs));
                ::send(c, trozo.constData(), trozo.size(), MSG_NOSIGNAL);
            }
        }
    }
}
