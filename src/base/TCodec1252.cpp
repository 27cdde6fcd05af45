#include "base/TCodec1252.h"

#include <array>

namespace {

// 0x80..0x9F; the rest of the code page is ISO 8859-1 (same number as the
// character). Undefined bytes keep their C1 control character.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

char16_t CARACTER1252(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kAltos[byte - 0x80];
    return byte;
}

bool BYTE1252(char32_t c, unsigned char* byte)
{
    unsigned char b = 0;
    bool ok = false;
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        b = static_cast<unsigned char>(c);
        ok = true;
    } else {
        // U+0080..U+009F other than the five undefined ones have no byte:
        // 0x80 is "€", not U+0080.
        for (int i = 0; i < 32; ++i) {
            if (kAltos[i] == c) {
                b = static_cast<unsigned char>(0x80 + i);
                ok = true;
                break;
            }
        }
    }
    if (ok && byte)
        *byte = b;
    return ok;
}

QString DE1252(const QByteArray& bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* d = texto.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(CARACTER1252(static_cast<unsigned char>(bytes[i])));
    return texto;
}

QByteArray A1252(const QString& texto, bool* perdida)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    bool perdido = false;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = texto[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && texto[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(texto[i].unicode(), texto[i + 1].unicode());
            ++i;
        }
        unsigned char b = 0;
        if (BYTE1252(c, &b)) {
            bytes.append(static_cast<char>(b));
        } else {
            bytes.append('?');
            perdido = true;
        }
    }
    if (perdida)
        *perdida = perdido;
    return bytes;
}
