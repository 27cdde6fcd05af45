#pragma once
// Small helpers of the tests that look at files and servers: a file's mode
// and bytes, and a loopback port where nothing listens.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// Permission bits of a file (with set-id and sticky bits); -1 when missing.
inline int MODOFICHERO(const QString& cRuta)
{
    struct stat st {};
    if (::stat(QFile::encodeName(cRuta).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// The file's bytes; empty when it cannot be read.
inline QByteArray LEERFICHERO(const QString& cRuta)
{
    QFile f(cRuta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A loopback port that was free a moment ago: connections to it are refused.
inline int PUERTOCERRADO()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t n = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}
