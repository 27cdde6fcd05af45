/*
 * Converts between Windows-1252 bytes and Qt text, and reads or writes text files that may be in
 * Windows-1252 or UTF-8. A byte maps to the character of the same number, except 0x80..0x9F, which
 * go through kAltos in both directions. DE1252 and A1252 apply that mapping to whole strings.
 * DETEXTOFICHERO picks the encoding from a byte-order mark or from the ESUTF8 check and reports
 * it, so ATEXTOFICHERO can write the text back in the same form.
 */
#include "base/TCodec1252.h"

#include <algorithm>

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
    // Code points below 0x80 and from 0xA0 to 0xFF are their own byte; anything else is looked up
    // in the table.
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
    // Each byte becomes exactly one UTF-16 unit, so the text is sized once and filled in place.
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
        // A valid surrogate pair is joined into one code point, so a character outside the BMP
        // gives a single "?". A lone surrogate has no byte and also becomes "?".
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
    // *perdida is written only when a pointer is given.
    if (perdida)
        *perdida = perdido;
    return bytes;
}

bool ESUTF8(const QByteArray& bytes)
{
    // RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int nSeguidos = 0;
        // The second byte's range is narrowed for some lead bytes. For E0 it is A0..BF and for F0
        // it is 90..BF, which refuses overlong forms. For ED it is 80..9F, which refuses
        // surrogates. For F4 it is 80..8F, which keeps the value at or below U+10FFFF. Lead bytes
        // C0, C1, F5..FF and stray continuation bytes fall to the final else.
        unsigned char nMin = 0x80, nMax = 0xBF; // the bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            nSeguidos = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            nSeguidos = 2;
            if (c == 0xE0)
                nMin = 0xA0;
            else if (c == 0xED)
                nMax = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            nSeguidos = 3;
            if (c == 0xF0)
                nMin = 0x90;
            else if (c == 0xF4)
                nMax = 0x8F;
        } else {
            return false;
        }
        // This refuses a sequence cut off at the end. Example: for E2 82 as the last two bytes, n
        // - i = 2 <= 2, so the result is false.
        if (n - i <= nSeguidos || p[i + 1] < nMin || p[i + 1] > nMax)
            return false;
        for (int k = 2; k <= nSeguidos; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += nSeguidos + 1;
    }
    return true;
}

QString DETEXTOFICHERO(const QByteArray& bytes, TCodificacion* cod)
{
    static const QByteArray kBom("\xEF\xBB\xBF", 3);
    TCodificacion c = TCodificacion::Windows1252;
    QString texto;
    // The three mark bytes are skipped and the rest is decoded as UTF-8; the result is tagged
    // Utf8Bom so the mark is written back.
    if (bytes.startsWith(kBom)) {
        c = TCodificacion::Utf8Bom;
        texto = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else if (ESUTF8(bytes)) {
        // Plain ASCII reads the same either way; it stays Windows-1252 so a
        // rewrite gives the same bytes as before.
        const bool lAscii = std::all_of(bytes.cbegin(), bytes.cend(), [](char b) { return (b & 0x80) == 0; });
        c = lAscii ? TCodificacion::Windows1252 : TCodificacion::Utf8;
        texto = lAscii ? DE1252(bytes) : QString::fromUtf8(bytes);
    } else {
        // Neither a mark nor well-formed UTF-8, so the bytes are read as Windows-1252, which takes
        // any byte.
        texto = DE1252(bytes);
    }
    if (cod)
        *cod = c;
    return texto;
}

QByteArray ATEXTOFICHERO(const QString& texto, TCodificacion cod, bool* perdida)
{
    // The UTF-8 forms never touch *perdida, so it is cleared first.
    if (perdida)
        *perdida = false;
    switch (cod) {
    case TCodificacion::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3) + texto.toUtf8();
    case TCodificacion::Utf8:
        return texto.toUtf8();
    // Windows1252 and any other value encode byte by byte, reporting replaced characters through
    // perdida.
    default:
        return A1252(texto, perdida);
    }
}
