/*
 * Cleans text for the devices and formats numbers for their fields. LIMPIATEXTODISPOSITIVO filters
 * and caps the characters, TEXTODISPOSITIVO encodes that result with A1252, and CAMPONUMERICO
 * gives a digit string of bounded width or nothing.
 */
#include "devices/TTextoDispositivo.h"

#include "base/TCadenas.h"
#include "base/TCodec1252.h"

QString LIMPIATEXTODISPOSITIVO(const QString& cTexto, int nMax)
{
    QString r;
    r.reserve(cTexto.size());
    int nCaracteres = 0;
    // Walking code points means a character outside the basic plane counts once toward nMax and is
    // never split in half.
    for (const char32_t c : cTexto.toUcs4()) {
        // The cap counts only kept characters: "A#B" with nMax 2 gives "AB".
        if (nMax > 0 && nCaracteres >= nMax)
            break;
        const auto cat = QChar::category(c);
        if (c == U'#' || cat == QChar::Other_Control || cat == QChar::Separator_Line ||
            cat == QChar::Separator_Paragraph)
            continue;
        r += QString::fromUcs4(&c, 1);
        ++nCaracteres;
    }
    return r;
}

QByteArray TEXTODISPOSITIVO(const QString& cTexto, int nMax)
{
    return A1252(LIMPIATEXTODISPOSITIVO(cTexto, nMax));
}

QString CAMPONUMERICO(long long n, int nAncho, bool lCeros)
{
    if (n < 0 || nAncho <= 0)
        return QString();
    const QString c = QString::number(n);
    // A number is never cut: 12345 with nAncho 4 gives "".
    if (c.size() > nAncho)
        return QString();
    return lCeros ? STRZERO(n, nAncho) : c;
}
