/*
 * A TCP client over POSIX sockets whose every wait is bounded by nPlazoMs. connect resolves the
 * host and tries each address in turn. send throws away stale input, writes the whole command and
 * reads until a '#' frame is complete. A timeout or a closed connection drops the socket and sets
 * lReconectar, so that the next send connects again. cMsgError keeps the last failure's text,
 * which showError shows only once until a success clears lErrorMostrado.
 */
#include "devices/TSocketHB.h"

#include "base/TInterfaz.h"

#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The GNU form of strerror_r is used, so the returned pointer is what holds the text, which may or
// may not be b.
QString textoErrno(int e)
{
    char b[256];
    const char* p = strerror_r(e, b, sizeof(b));
    return QString::fromLocal8Bit(p);
}

} // namespace

TSocketHB::TSocketHB(const QString& cIP_, int nPort_, int nPlazoMs_) : cIP(cIP_), nPort(nPort_), nPlazoMs(nPlazoMs_) {}

TSocketHB::~TSocketHB()
{
    disconnect();
}

bool TSocketHB::connect()
{
    // Any earlier socket is closed first, so each connect starts from nothing.
    disconnect();
    cMsgError.clear();
    addrinfo pista{};
    pista.ai_family = AF_UNSPEC;
    pista.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    const QByteArray cHost = cIP.trimmed().toLatin1();
    const QByteArray cPuerto = QByteArray::number(nPort);
    const int e = ::getaddrinfo(cHost.constData(), cPuerto.constData(), &pista, &lista);
    if (e != 0) {
        cMsgError = QString::fromLocal8Bit(gai_strerror(e));
        return false;
    }
    // One deadline covers all addresses, so a whole connect takes at most nPlazoMs however many
    // addresses are tried.
    const QDeadlineTimer plazo(nPlazoMs);
    // The loop stops at the first address that connects.
    for (addrinfo* a = lista; a && nSocket < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            cMsgError = textoErrno(errno);
            continue;
        }
        int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
        // A non-blocking connect reports EINPROGRESS; becoming writable ends the wait, and
        // SO_ERROR then tells whether it succeeded.
        if (r != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            r = ::poll(&p, 1, static_cast<int>(qMax<qint64>(0, plazo.remainingTime())));
            if (r == 1) {
                int nError = 0;
                socklen_t n = sizeof(nError);
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &nError, &n);
                r = nError == 0 ? 0 : -1;
                if (nError)
                    errno = nError;
            } else {
                // A poll result of 0 is the deadline, reported as ETIMEDOUT in the message.
                if (r == 0)
                    errno = ETIMEDOUT;
                r = -1;
            }
        }
        if (r != 0) {
            cMsgError = textoErrno(errno);
            ::close(fd);
            continue;
        }
        // Nagle's delay is turned off so short commands leave at once.
        const int uno = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof(uno));
        nSocket = fd;
    }
    ::freeaddrinfo(lista);
    if (nSocket >= 0)
        lErrorMostrado = false;
    return nSocket >= 0;
}

void TSocketHB::disconnect()
{
    if (nSocket >= 0)
        ::close(nSocket);
    nSocket = -1;
}

void TSocketHB::descartarPendiente()
{
    // What a late reply to an earlier command left behind is not the answer
    // to the next one.
    char b[512];
    for (;;) {
        // MSG_DONTWAIT makes the loop stop as soon as nothing is waiting.
        const ssize_t n = ::recv(nSocket, b, sizeof(b), MSG_DONTWAIT);
        if (n > 0)
            continue;
        if (n == 0) { // the service closed the connection: a new one is tried
            disconnect();
            // If this reconnect fails the socket stays closed, which send checks right after.
            connect();
        }
        return;
    }
}

bool TSocketHB::send(const QByteArray& cComando)
{
    lRecibidoOK = false;
    cResp.clear();
    // A reply that came too late would be taken for the next one's: the
    // connection it could still arrive on was dropped, and a new one is made.
    if (nSocket < 0 && lReconectar) {
        // The flag is cleared before trying, so each failure seen by recvHasta allows only one
        // automatic reconnect.
        lReconectar = false;
        connect();
    }
    if (nSocket < 0) {
        if (cMsgError.isEmpty())
            cMsgError = QStringLiteral("No hay conexión");
        return false;
    }
    descartarPendiente();
    if (nSocket < 0)
        return false;
    // The same deadline covers writing the command and waiting for its reply.
    const QDeadlineTimer plazo(nPlazoMs);
    qsizetype nEnviado = 0;
    while (nEnviado < cComando.size()) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; partial writes continue from
        // nEnviado.
        const ssize_t n = ::send(nSocket, cComando.constData() + nEnviado, cComando.size() - nEnviado,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            nEnviado += n;
            continue;
        }
        // A full send buffer is waited out while time remains; a past deadline or a zero write
        // falls through to the error.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !plazo.hasExpired()) {
            pollfd p{nSocket, POLLOUT, 0};
            ::poll(&p, 1, static_cast<int>(qMax<qint64>(0, plazo.remainingTime())));
            continue;
        }
        cMsgError = n < 0 ? textoErrno(errno) : QStringLiteral("No se pudo enviar el comando");
        disconnect();
        return false;
    }
    // True means the command was written; whether a reply came is in lRecibidoOK and cResp.
    recvHasta(plazo);
    return true;
}

void TSocketHB::recv()
{
    recvHasta(QDeadlineTimer(nPlazoMs));
}

void TSocketHB::recvHasta(const QDeadlineTimer& plazo)
{
    lRecibidoOK = false;
    QByteArray b;
    // Reading ends on a complete frame, on MAX_RESPUESTA bytes, or when the deadline passes.
    while (nSocket >= 0 && !tramaCompleta(b) && b.size() < MAX_RESPUESTA) {
        const qint64 nResta = plazo.remainingTime();
        if (nResta <= 0)
            break;
        pollfd p{nSocket, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(nResta));
        // A signal breaking the poll just retries with the time still left.
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        char t[MAX_RESPUESTA];
        // Never reads past MAX_RESPUESTA bytes in total.
        const ssize_t n = ::recv(nSocket, t, static_cast<size_t>(MAX_RESPUESTA - b.size()), 0);
        if (n <= 0) {
            cMsgError = n == 0 ? QStringLiteral("El servicio de la báscula ha cerrado la conexión") : textoErrno(errno);
            disconnect();
            lReconectar = true;
            break;
        }
        b.append(t, n);
    }
    // A partial or missing frame on a still-open socket counts as no reply: the socket is dropped
    // so that a late reply cannot be taken for the next command's.
    if (tramaCompleta(b)) {
        lRecibidoOK = true;
        cResp = b;
        lErrorMostrado = false;
    } else if (nSocket >= 0) {
        cMsgError = MSG_SIN_RESPUESTA;
        disconnect();
        lReconectar = true;
    }
}

bool TSocketHB::tramaCompleta(const QByteArray& b)
{
    // A frame is '#', one character, '#', then another '#' at index 3 or later: "#A#12#" is
    // complete, "#A#12" is not.
    return b.size() >= 4 && b[0] == '#' && b[2] == '#' && b.indexOf('#', 3) >= 3;
}

void TSocketHB::showError()
{
    if (lErrorMostrado)
        return;
    lErrorMostrado = true;
    // The message names the host and port with the last failure's text.
    MSGSTOP(MSG_ERROR_CONEXION + cIP + u':' + QString::number(nPort) + u'\n' + cMsgError);
}
