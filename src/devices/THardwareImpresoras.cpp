#include "devices/THardwareImpresoras.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUrl>

#include <arpa/inet.h>
#include <cerrno>
#include <cups/cups.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// When set, nombres returns its list instead of asking CUPS.
std::function<QStringList()> THardwareImpresoras::bListaImpresoras;

namespace {

constexpr int kPuertoRaw = 9100;
constexpr int kEsperaMs = 5000;

// Stores the message only when a destination was given and always returns false, so callers can
// write "return ok || error(...)".
bool error(QString* cError, const QString& texto)
{
    if (cError)
        *cError = texto;
    return false;
}

// Connects with a time limit: a printer that is off must not hang the till.
int conectar(const QString& cHost, int nPuerto, QString* cError)
{
    // AF_UNSPEC lets the host resolve to IPv4 or IPv6. The addresses are tried in order until one
    // connects. The returned descriptor is non-blocking, which the poll-based send loop relies on.
    addrinfo pista{};
    pista.ai_family = AF_UNSPEC;
    pista.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (getaddrinfo(cHost.toUtf8().constData(), QByteArray::number(nPuerto).constData(), &pista, &lista) != 0) {
        error(cError, QStringLiteral("No se encuentra el equipo ") + cHost);
        return -1;
    }
    int fd = -1;
    for (addrinfo* a = lista; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        bool lOk = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!lOk && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int nError = 0;
            socklen_t nLen = sizeof(nError);
            // A non-blocking connect is complete once the socket becomes writable within
            // kEsperaMs. SO_ERROR then tells success from refusal.
            lOk = ::poll(&p, 1, kEsperaMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &nError, &nLen) == 0 &&
                  nError == 0;
        }
        if (!lOk) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(lista);
    if (fd < 0)
        error(cError, QStringLiteral("No responde la impresora en ") + cHost + u':' + QString::number(nPuerto));
    return fd;
}

// Sent is not received: the job is the printer's once it acknowledged every
// byte and, told that the job ended, closed without refusing it. A printer
// that drops the connection without reading answers with a reset instead.
// A slow one may take its time while it keeps taking; one that keeps the
// line open after the end is given a moment and then left.
constexpr int kEsperaCierreMs = 1000;

bool sinError(int fd)
{
    int nError = 0;
    socklen_t nLen = sizeof(nError);
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &nError, &nLen) == 0 && nError == 0;
}

bool recibido(int fd)
{
    QElapsedTimer t;
    t.start();
    int nAntes = -1;
    for (;;) {
        int nPendientes = 0;
        // SIOCOUTQ reports the bytes still in the send queue. The timer restarts whenever that
        // count changes, so kEsperaMs limits a stall, not the whole transfer. For example, 300
        // bytes still pending with no change for over 5 s fails the send.
        const bool lCola = ::ioctl(fd, SIOCOUTQ, &nPendientes) == 0;
        if (!sinError(fd))
            return false;
        if (!lCola || nPendientes == 0)
            break; // all acknowledged (or the system cannot tell)
        if (nPendientes != nAntes) {
            nAntes = nPendientes;
            t.restart();
        } else if (t.elapsed() > kEsperaMs) {
            return false;
        }
        QThread::msleep(2);
    }
    ::shutdown(fd, SHUT_WR);
    t.restart();
    while (t.elapsed() < kEsperaCierreMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, int(kEsperaCierreMs - t.elapsed())) != 1)
            break;
        char b[256];
        const ssize_t n = ::recv(fd, b, sizeof(b), MSG_DONTWAIT);
        if (n > 0)
            continue; // a status the printer sends back
        if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        return false;
    }
    return sinError(fd);
}

bool enviarTcp(const QString& cHost, int nPuerto, const QByteArray& bytes, QString* cError)
{
    const int fd = conectar(cHost, nPuerto, cError);
    if (fd < 0)
        return false;
    qsizetype nEnviados = 0;
    bool lOk = true;
    while (nEnviados < bytes.size()) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, kEsperaMs) != 1) {
            lOk = false;
            break;
        }
        // MSG_NOSIGNAL turns a send to a closed peer into an error return instead of SIGPIPE.
        // Partial sends move nEnviados forward until every byte has gone.
        const ssize_t n = ::send(fd, bytes.constData() + nEnviados, static_cast<size_t>(bytes.size() - nEnviados),
                                 MSG_NOSIGNAL);
        if (n <= 0) {
            lOk = false;
            break;
        }
        nEnviados += n;
    }
    // Delivery is checked only when every byte was sent, and the descriptor is closed on every
    // path after connecting.
    lOk = lOk && recibido(fd);
    ::close(fd);
    return lOk || error(cError, QStringLiteral("Se ha cortado el envío a ") + cHost);
}

bool enviarCups(const QString& cCola, const QByteArray& bytes, QString* cError)
{
    const QByteArray cola = cCola.trimmed().toUtf8();
    // The job is created first, then a single raw document (last-document flag 1) is streamed into
    // it. CUPS_FORMAT_RAW keeps the queue from filtering the control codes.
    const int nTrabajo = cupsCreateJob(CUPS_HTTP_DEFAULT, cola.constData(), "vantora", 0, nullptr);
    if (nTrabajo <= 0)
        return error(cError, QString::fromUtf8(cupsLastErrorString()));
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, cola.constData(), nTrabajo, "codigos", CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        // A job that never got its document is cancelled so it does not stay in the queue.
        cupsCancelJob(cola.constData(), nTrabajo);
        return error(cError, QString::fromUtf8(cupsLastErrorString()));
    }
    const bool lEscrito = cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(),
                                               static_cast<size_t>(bytes.size())) == HTTP_STATUS_CONTINUE;
    const bool lCerrado = cupsFinishDocument(CUPS_HTTP_DEFAULT, cola.constData()) == IPP_STATUS_OK;
    return (lEscrito && lCerrado) || error(cError, QString::fromUtf8(cupsLastErrorString()));
}

} // namespace

bool THardwareImpresoras::codigosABytes(const QString& cCodigos, QByteArray& bytes)
{
    // Both outputs are built in a local array and only assigned at the end, so a bad value leaves
    // bytes empty. For example, " 27, 112,,0 " gives the three bytes 27, 112, 0, while "27,256"
    // gives false and no bytes.
    bytes.clear();
    QByteArray r;
    for (const QString& t : cCodigos.split(u',')) {
        const QString v = t.trimmed();
        if (v.isEmpty())
            continue;
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok || n < 0 || n > 255)
            return false;
        r.append(static_cast<char>(n));
    }
    bytes = r;
    return true;
}

bool THardwareImpresoras::enviar(const QString& cImpresora, const QByteArray& bytes, QString* cError)
{
    const QString n = cImpresora.trimmed();
    if (n.isEmpty())
        return error(cError, ERROR_ENVIO);
    // The checks run in the same order as in esDireccion, so a name is only looked up as a queue
    // when it is neither a path nor a TCP URL.
    if (n.startsWith(u'/')) {
        QFile f(n);
        // Append: a device file takes it as it comes; a plain file keeps what earlier jobs wrote.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return error(cError, ERROR_ENVIO + n + QStringLiteral(": ") + f.errorString());
        return (f.write(bytes) == bytes.size() && f.flush()) || error(cError, ERROR_ENVIO + n);
    }
    if (n.startsWith(QStringLiteral("socket://"), Qt::CaseInsensitive) ||
        n.startsWith(QStringLiteral("tcp://"), Qt::CaseInsensitive)) {
        const QUrl url(n);
        if (!url.isValid() || url.host().isEmpty())
            return error(cError, ERROR_ENVIO + n);
        // A URL without a port uses 9100.
        return enviarTcp(url.host(), url.port(kPuertoRaw), bytes, cError);
    }
    const QString cCola = resolver(n);
    if (cCola.isEmpty())
        return error(cError, ERROR_NO_EXISTE + n);
    return enviarCups(cCola, bytes, cError);
}

bool THardwareImpresoras::esDireccion(const QString& cImpresora)
{
    const QString n = cImpresora.trimmed();
    return n.startsWith(u'/') || n.startsWith(QStringLiteral("socket://"), Qt::CaseInsensitive) ||
           n.startsWith(QStringLiteral("tcp://"), Qt::CaseInsensitive);
}

QString THardwareImpresoras::resolver(const QString& cImpresora)
{
    const QString n = cImpresora.trimmed();
    if (n.isEmpty() || esDireccion(n))
        return n;
    const QStringList a = nombres();
    const int nPos = posicion(n, a);
    // posicion counts from 1, so 0 means absent and nPos - 1 indexes the list. The queue's own
    // spelling is returned, not the caller's.
    return nPos > 0 ? a.at(nPos - 1).trimmed() : QString();
}

QStringList THardwareImpresoras::nombres()
{
    if (bListaImpresoras)
        return bListaImpresoras();
    QStringList a;
    cups_dest_t* aDest = nullptr;
    // The destinations array belongs to CUPS and is freed after the names have been copied.
    const int nDest = cupsGetDests(&aDest);
    for (int i = 0; i < nDest; ++i)
        a << QString::fromUtf8(aDest[i].name);
    cupsFreeDests(nDest, aDest);
    return a;
}

int THardwareImpresoras::posicion(const QString& cImpresora, const QStringList& aInstaladas)
{
    const QString n = cImpresora.trimmed().toUpper();
    if (n.isEmpty())
        return 0;
    for (int i = 0; i < aInstaladas.size(); ++i)
        if (aInstaladas[i].trimmed().toUpper() == n)
            return i + 1;
    return 0;
}
