/*
 * Turns a font size and a column width into an estimated text height without fonts, and turns RTF
 * into plain text. altoRtf strips the RTF with TEXTOPLANORTF and then measures the result like any
 * other text. TEXTOPLANORTF reads the string once, keeping a stack of group states so that a
 * hidden destination stays hidden until its closing brace.
 */
#include "reports/TPaginaInforme.h"

#include "base/TCodec1252.h"

#include <QStringList>
#include <cmath>

namespace {

constexpr double kMmPorPunto = 25.4 / 72.0;

} // namespace

double TMedidorAproximado::altoTexto(const TFuenteInforme& f, double nAncho, const QString& cTexto)
{
    // Width of one character in mm: half the letter size. At 10 points this is 10 × 25.4 / 72 ×
    // 0.5 ≈ 1.764 mm, so a 50 mm column holds int(50 / 1.764) = 28 characters per line.
    const double nAncho1 = f.nPuntos * kMmPorPunto * 0.5;
    // At least one character per line, so a column narrower than a character still divides by a
    // non-zero number.
    const int nPorLinea = qMax(1, int(nAncho / nAncho1));
    int nLineas = 0;
    for (const QString& l : cTexto.split(u'\n'))
        nLineas += qMax(1, int(std::ceil(double(l.size()) / nPorLinea)));
    // Three lines at 10 points give 3 × 3.528 × 1.2 ≈ 12.7 mm.
    return nLineas * f.nPuntos * kMmPorPunto * 1.2;
}

double TMedidorAproximado::altoRtf(const TFuenteInforme& f, double nAncho, const QString& cRtf)
{
    return altoTexto(f, nAncho, TEXTOPLANORTF(cRtf));
}

bool ESRTF(const QString& c)
{
    return c.startsWith(QLatin1String("{\\rtf"));
}

QString TEXTOPLANORTF(const QString& cRtf)
{
    if (!ESRTF(cRtf))
        return cRtf;
    // Groups that hold no text of the document.
    static const QStringList aDestinos = {
        QStringLiteral("fonttbl"), QStringLiteral("colortbl"), QStringLiteral("stylesheet"), QStringLiteral("info"),
        QStringLiteral("pict"),    QStringLiteral("header"),   QStringLiteral("footer"),     QStringLiteral("object"),
        QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("generator")};
    QString out;
    struct TNivel {
        bool lOculto = false;
        int nUc = 1;
    };
    // The stack starts with one level, so pila.last() is valid from the first character.
    QList<TNivel> pila{TNivel()};
    int nSaltar = 0; // characters after \uN that stand for it
    const qsizetype n = cRtf.size();
    qsizetype i = 0;
    auto emitir = [&](QChar c) {
        if (nSaltar > 0) {
            --nSaltar;
            return;
        }
        if (!pila.last().lOculto)
            out += c;
    };
    while (i < n) {
        const QChar c = cRtf.at(i);
        if (c == u'{') {
            pila.append(pila.last());
            ++i;
            // "{\*" opens an ignorable destination: the group and any group nested in it add no
            // text.
            if (i + 1 < n && cRtf.at(i) == u'\\' && cRtf.at(i + 1) == u'*')
                pila.last().lOculto = true;
            continue;
        }
        if (c == u'}') {
            // The bottom level is never removed, so an unmatched closing brace cannot empty the
            // stack.
            if (pila.size() > 1)
                pila.removeLast();
            ++i;
            continue;
        }
        // Line breaks in the RTF source are not text; only \par and \line produce one.
        if (c == u'\r' || c == u'\n') {
            ++i;
            continue;
        }
        if (c != u'\\') {
            emitir(c);
            ++i;
            continue;
        }
        ++i;
        if (i >= n)
            break;
        const QChar s = cRtf.at(i);
        if (s == u'\\' || s == u'{' || s == u'}') {
            emitir(s);
            ++i;
            continue;
        }
        if (s == u'\'') {
            // \'hh reads two hex digits as a byte and converts it with CARACTER1252; i += 3 skips
            // the quote and both digits.
            const unsigned char b = static_cast<unsigned char>(cRtf.mid(i + 1, 2).toUInt(nullptr, 16));
            emitir(QChar(CARACTER1252(b)));
            i += 3;
            continue;
        }
        // Control symbols are dropped, except \~, which becomes a non-breaking space.
        if (!s.isLetter()) {
            if (s == u'~')
                emitir(QChar(0xA0));
            ++i;
            continue;
        }
        const qsizetype ini = i;
        while (i < n && cRtf.at(i).isLetter())
            ++i;
        const QString cPalabra = cRtf.mid(ini, i - ini);
        const qsizetype iNum = i;
        // An optional numeric parameter, which may have a leading minus.
        if (i < n && (cRtf.at(i) == u'-' || cRtf.at(i).isDigit())) {
            ++i;
            while (i < n && cRtf.at(i).isDigit())
                ++i;
        }
        const int nParam = cRtf.mid(iNum, i - iNum).toInt();
        // A single space after a control word only ends the word and is not text.
        if (i < n && cRtf.at(i) == u' ')
            ++i;
        if (aDestinos.contains(cPalabra)) {
            pila.last().lOculto = true;
        } else if (cPalabra == QLatin1String("par") || cPalabra == QLatin1String("line")) {
            emitir(u'\n');
        } else if (cPalabra == QLatin1String("tab")) {
            emitir(u'\t');
        } else if (cPalabra == QLatin1String("uc")) {
            pila.last().nUc = nParam;
        } else if (cPalabra == QLatin1String("u")) {
            emitir(QChar(char16_t(nParam < 0 ? nParam + 65536 : nParam)));
            // The next nUc characters are the fallback for readers without Unicode, and emitir
            // swallows them. An escaped \'hh also counts as one of them.
            nSaltar = pila.last().nUc;
        }
    }
    // Trailing paragraph breaks, such as the final \par, would add empty lines to the measured
    // height.
    while (out.endsWith(u'\n'))
        out.chop(1);
    return out;
}
