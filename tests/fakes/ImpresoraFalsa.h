#pragma once
// A raw printer of the tests on loopback, as network ticket printers take raw
// jobs on TCP 9100: every connection is one job whose bytes it keeps. With a
// reply it answers an HTTP request instead (a check page). Made with
// CerrarSinLeer it takes each connection and drops it at once, reading
// nothing (a printer that is busy or jammed).
#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class ImpresoraFalsa {
public:
    struct CerrarSinLeer {};
    explicit ImpresoraFalsa(CerrarSinLeer) : ImpresoraFalsa(QByteArray(), true) {}
    explicit ImpresoraFalsa(QByteArray respuesta = {}, bool lCerrarSinLeer = false)
        : respuesta_(std::move(respuesta)), lCerrarSinLeer_(lCerrarSinLeer)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(fd_, 4);
        socklen_t n = sizeof(a);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        puerto_ = ntohs(a.sin_port);
        hilo_ = std::thread([this] {
            for (;;) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0 || fin_)
                    break;
                if (lCerrarSinLeer_) {
                    ::close(c);
                    std::lock_guard<std::mutex> l(m_);
                    ++conexiones_;
                    continue;
                }
                char b[4096];
                ssize_t r;
                QByteArray leido;
                while ((r = ::recv(c, b, sizeof(b), 0)) > 0) {
                    leido.append(b, r);
                    if (!respuesta_.isEmpty() && leido.contains("\r\n\r\n"))
                        break;
                }
                if (!respuesta_.isEmpty())
                    ::send(c, respuesta_.constData(), respuesta_.size(), MSG_NOSIGNAL);
                ::close(c);
                {
                    std::lock_guard<std::mutex> l(m_);
                    recibido_.append(leido);
                    trabajos_ << leido;
                    ++conexiones_;
                }
            }
        });
    }
    ~ImpresoraFalsa()
    {
        fin_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        hilo_.join();
    }
    int puerto() const { return puerto_; }
    QString nombre() const { return QStringLiteral("socket://127.0.0.1:%1").arg(puerto_); }
    // What arrived once nConexiones connections ended (waits a little).
    QByteArray recibido(int nConexiones = 1)
    {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard<std::mutex> l(m_);
                if (conexiones_ >= nConexiones)
                    return recibido_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard<std::mutex> l(m_);
        return recibido_;
    }
    int conexiones()
    {
        std::lock_guard<std::mutex> l(m_);
        return conexiones_;
    }
    // Each connection's bytes, in order: one raw job per connection.
    QList<QByteArray> trabajos(int nConexiones = 0)
    {
        if (nConexiones > 0)
            recibido(nConexiones);
        std::lock_guard<std::mutex> l(m_);
        return trabajos_;
    }

private:
    int fd_ = -1;
    int puerto_ = 0;
    std::atomic<bool> fin_{false};
    QByteArray respuesta_;
    bool lCerrarSinLeer_ = false;
    std::thread hilo_;
    std::mutex m_;
    QByteArray recibido_;
    QList<QByteArray> trabajos_;
    int conexiones_ = 0;
};

