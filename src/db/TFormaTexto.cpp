#include "db/TFormaTexto.h"

namespace {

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
    r.reserve(bytes.size() * 7);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            r.append('x');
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
    QByteArray r;
    if (valor.isEmpty())
        return r;
    r.reserve(valor.size() / 5 + 1);
    qsizetype i = 0;
    while (true) {
        // One piece: pairs of hex digits, each pair the ASCII code of a decimal digit.
        int codigo = 0;
        int digitos = 0;
        while (i < valor.size() && valor[i] != 'x') {
            if (i + 1 >= valor.size())
                return std::nullopt;
            const int alto = valorHex(valor[i]);
            const int bajo = valorHex(valor[i + 1]);
            if (alto < 0 || bajo < 0)
                return std::nullopt;
            const int ascii = alto * 16 + bajo;
            if (ascii < '0' || ascii > '9' || digitos >= 3)
                return std::nullopt;
            codigo = codigo * 10 + (ascii - '0');
            ++digitos;
            i += 2;
        }
        if (digitos == 0 || codigo > 255)
            return std::nullopt;
        r.append(static_cast<char>(codigo));
        if (i >= valor.size())
            break;
        ++i; // the "x"
        if (i >= valor.size())
            return std::nullopt; // a trailing "x" names no byte
    }
    return r;
}
