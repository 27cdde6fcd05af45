/*
 * Implements the text helpers: SQL and array literal quoting, numbers as text, token splitting and
 * fixed-width padding and cutting. The padding and cutting functions count characters through
 * tras, which treats a surrogate pair as one character, so a character outside the BMP is never
 * split in half.
 */
#include "base/TCadenas.h"

#include "base/TDecimal.h"

namespace {

// Position after the first `n` characters (code points) of the text, or -1
// when the text has fewer; *cuenta gets the characters seen.
qsizetype tras(const QString& s, int n, int* cuenta)
{
    // The check at the top of the loop stops once n characters have been passed. For "ab": n=1
    // returns 1; n=2 leaves the loop with i=2 and returns 2; n=3 returns -1 with a count of 2.
    int vistos = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        if (vistos == n) {
            *cuenta = vistos;
            return i;
        }
        // A high surrogate not followed by a low one counts as a character of one unit.
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        ++i;
        ++vistos;
    }
    *cuenta = vistos;
    return vistos == n ? i : -1;
}

} // namespace

QString COMILLAS(const QString& texto)
{
    QString t = texto;
    // NUL characters are removed before trimming, so blanks next to them are trimmed too.
    t.remove(QChar(u'\0'));
    t = t.trimmed();
    // O'Brien becomes 'O''Brien'.
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

QString ESCAPALIKE(const QString& texto)
{
    QString out;
    out.reserve(texto.size() + 8);
    for (QChar c : texto) {
        // "50%" becomes "50\%", which then matches only itself.
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

QString ARRAYTEXTO(const QStringList& a)
{
    QStringList e;
    e.reserve(a.size());
    // The element is taken by value because replace modifies it. Backslashes are doubled before
    // quotes are escaped, so the backslash added before a quote is not doubled: a"b becomes
    // "a\"b".
    for (QString c : a)
        e << u'"' + c.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")) + u'"';
    return u'{' + e.join(u',') + u'}';
}

QString TRIMSTR(int n)
{
    return QString::number(n);
}

QString TRIMSTR(long n)
{
    return QString::number(n);
}

QString TRIMSTR(long long n)
{
    return QString::number(n);
}

QString TRIMSTR(const TDecimal& n)
{
    return n.toSQL();
}

QString TRIMUPPER(const QString& texto)
{
    return texto.trimmed().toUpper();
}

bool CADVACIA(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

QStringList FTOKENS(const QString& texto, const QString& separador)
{
    if (CADVACIA(texto))
        return {};
    if (separador.isEmpty())
        return {texto};
    return texto.split(separador, Qt::KeepEmptyParts);
}

int FNTOKENS(const QString& texto, const QString& separador)
{
    if (separador.isEmpty())
        return 0;
    // Counts separators, not tokens: "a,b,c" gives 2.
    return static_cast<int>(texto.count(separador));
}

QString STRTOKEN(const QString& texto, int n, const QString& separador)
{
    if (n < 1 || separador.isEmpty())
        return QString();
    QString t = texto;
    // STRTOKEN("a,b", 2) becomes "a,b,", splits into "a", "b" and "", and returns "b". An n of 3
    // is not below 3, so it gives an empty text.
    if (!t.endsWith(separador))
        t += separador;
    const QStringList partes = t.split(separador, Qt::KeepEmptyParts);
    // The last piece is what follows the trailing separator: not a token.
    return n < partes.size() ? partes[n - 1] : QString();
}

QString PADR(const QString& texto, int ancho, QChar relleno)
{
    if (ancho <= 0)
        return QString();
    int cuenta = 0;
    const qsizetype corte = tras(texto, ancho, &cuenta);
    // A non-negative cut means the text has at least ancho characters, so it is cut there.
    // Otherwise the fill makes up the difference: "ab" at width 5 gets 3 fill characters.
    if (corte >= 0)
        return texto.left(corte);
    return texto + QString(ancho - cuenta, relleno);
}

QString PADL(const QString& texto, int ancho, QChar relleno)
{
    if (ancho <= 0)
        return QString();
    int cuenta = 0;
    const qsizetype corte = tras(texto, ancho, &cuenta);
    if (corte >= 0)
        return texto.left(corte);
    return QString(ancho - cuenta, relleno) + texto;
}

QString LEFTCAR(const QString& texto, int n)
{
    if (n <= 0)
        return QString();
    int cuenta = 0;
    const qsizetype corte = tras(texto, n, &cuenta);
    return corte >= 0 ? texto.left(corte) : texto;
}

QString UNALINEA(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            // The pair is decoded to test its code point for a non-character; a valid pair is
            // copied as both units.
            const char32_t u = QChar::surrogateToUcs4(c, texto[i + 1]);
            if (QChar::isNonCharacter(u))
                r += u' ';
            else
                r += QStringView(texto).mid(i, 2);
            ++i;
            continue;
        }
        const char16_t u = c.unicode();
        // This covers C0 controls below 0x20, DEL and the C1 range up to 0x9F, a lone surrogate,
        // and the line and paragraph separators.
        if (c.isSurrogate() || c.isNonCharacter() || u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 ||
            u == 0x2029)
            r += u' ';
        else
            r += c;
    }
    return r;
}

QString STRZERO(long long n, int ancho)
{
    if (ancho <= 0)
        return QString();
    const bool negativo = n < 0;
    // Through unsigned so that the smallest long long has a magnitude too.
    const unsigned long long magnitud = negativo ? 0ULL - static_cast<unsigned long long>(n)
                                                 : static_cast<unsigned long long>(n);
    const QString cifras = QString::number(magnitud);
    const qsizetype largo = cifras.size() + (negativo ? 1 : 0);
    // -42 at width 5: the digits "42" plus the sign give 3, so two zeros are added for "-0042".
    // 12345 at width 4 gives "****".
    if (largo > ancho)
        return QString(ancho, u'*');
    return (negativo ? QStringLiteral("-") : QString()) + QString(ancho - largo, u'0') + cifras;
}

QString sinBlancosFinales(const QString& texto)
{
    qsizetype n = texto.size();
    // Only spaces are stripped, not tabs or other blanks.
    while (n > 0 && texto.at(n - 1) == u' ')
        --n;
    return texto.left(n);
}
