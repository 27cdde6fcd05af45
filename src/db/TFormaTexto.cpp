/*
 * Converts bytes to and from the hexadecimal text form of memory datasets. CODIFICAVALORTEXTO
 * writes one value in a single pass. Decoding goes through TLectorValorTexto, whose fields carry a
 * half-read pair, the decimal code being built and its digit count from one anadir call to the
 * next, so a value may arrive cut at any point. DECODIFICAVALORTEXTO is the one-piece case: a
 * single anadir followed by terminar.
 */
#include "db/TFormaTexto.h"

namespace {

// Gives the value of one hexadecimal digit, or -1 for any other character. Lower case is also
// accepted, although the encoder only writes upper case.
int valorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

QByteArray CODIFICAVALORTEXTO(QByteArrayView bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray r;
    // A byte takes at most three decimal digits, two characters each, plus one "x", so seven
    // characters per byte is the most needed.
    r.reserve(bytes.size() * 7);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            r.append('x');
        // For example, 'A' (code 65) gives the digits "65". '6' is 0x36 and '5' is 0x35, so the
        // piece written is "3635".
        const QByteArray digitos = QByteArray::number(static_cast<unsigned char>(bytes[i]));
        for (char d : digitos) {
            r.append(hex[(static_cast<unsigned char>(d) >> 4) & 0xF]);
            r.append(hex[static_cast<unsigned char>(d) & 0xF]);
        }
    }
    return r;
}

std::optional<QByteArray> DECODIFICAVALORTEXTO(QByteArrayView valor)
{
    TLectorValorTexto l;
    l.anadir(valor);
    return l.terminar();
}

bool TLectorValorTexto::anadir(QByteArrayView trozo)
{
    if (lMalo_)
        return false;
    if (trozo.isEmpty())
        return true;
    if (lVacio_) {
        lVacio_ = false;
        r_.reserve(trozo.size() / 5 + 1);
    }
    for (const char c : trozo) {
        if (c == 'x') {
            // A piece ends: it must have been whole pairs naming a byte.
            if (nAlto_ >= 0 || nDigitos_ == 0 || nCodigo_ > 255) {
                lMalo_ = true;
                return false;
            }
            r_.append(static_cast<char>(nCodigo_));
            nCodigo_ = 0;
            nDigitos_ = 0;
            continue;
        }
        // Pairs of hex digits, each pair the ASCII code of a decimal digit.
        const int h = valorHex(c);
        if (h < 0) {
            lMalo_ = true;
            return false;
        }
        if (nAlto_ < 0) {
            nAlto_ = h;
            continue;
        }
        const int ascii = nAlto_ * 16 + h;
        nAlto_ = -1;
        // Only the ASCII codes 0x30 to 0x39 are digits. A fourth digit in one piece is refused
        // before the code could grow past 999.
        if (ascii < '0' || ascii > '9' || nDigitos_ >= 3) {
            lMalo_ = true;
            return false;
        }
        nCodigo_ = nCodigo_ * 10 + (ascii - '0');
        ++nDigitos_;
    }
    return true;
}

std::optional<QByteArray> TLectorValorTexto::terminar()
{
    std::optional<QByteArray> r;
    // Nothing was ever added, so the value is empty. Such a reader can never be marked bad.
    if (lVacio_)
        r = QByteArray();
    // The last piece: a trailing "x" leaves it empty, which names no byte.
    else if (!lMalo_ && nAlto_ < 0 && nDigitos_ > 0 && nCodigo_ <= 255) {
        r_.append(static_cast<char>(nCodigo_));
        r = std::move(r_);
    }
    *this = TLectorValorTexto();
    return r;
}
