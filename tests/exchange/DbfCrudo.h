#pragma once
// DBF tables written byte by byte for the tests of the readers: the header
// says whatever a test wants, sound or not.
#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstring>

struct CampoCrudo {
    const char* nombre;
    char tipo;
    int longitud;
    int flags = 0;
};

// A Visual FoxPro table written byte by byte: the header says whatever the
// test wants, sound or not. Each record is cut or padded to the fields.
inline QByteArray tablaCruda(const QList<CampoCrudo>& campos, const QList<QByteArray>& registros)
{
    QByteArray desc;
    int nLong = 1;
    for (const CampoCrudo& c : campos) {
        QByteArray d(32, '\0');
        std::memcpy(d.data(), c.nombre, std::min<size_t>(10, std::strlen(c.nombre)));
        d[11] = c.tipo;
        d[16] = char(c.longitud);
        d[18] = char(c.flags);
        desc += d;
        nLong += c.longitud;
    }
    desc += '\r';
    desc += QByteArray(263, '\0');
    QByteArray cab(32, '\0');
    cab[0] = 0x30;
    cab[4] = char(registros.size());
    const int nCab = 32 + desc.size();
    cab[8] = char(nCab & 0xFF);
    cab[9] = char(nCab >> 8);
    cab[10] = char(nLong & 0xFF);
    cab[11] = char(nLong >> 8);
    cab[29] = 0x03;
    QByteArray b = cab + desc;
    for (const QByteArray& r : registros)
        b += (r + QByteArray(nLong, ' ')).left(nLong);
    return b + '\x1A';
}
