/*
 * Converts between RTF bytes and QTextDocument in both directions. Reading is one pass of
 * TLectorRtf over the bytes: braces push and pop a stack of character states, control words change
 * the top state or fill the font and colour tables, and plain characters gather into a pending run
 * that is inserted with a single format whenever a property changes, a group ends or a paragraph
 * starts. Writing walks blocks and fragments, gives each fragment its own brace group, and builds
 * the font and colour tables as it meets them. TRichEdit uses both and undoes its zoom before RTF
 * leaves it.
 */
#include "ui/TRtf.h"

#include "base/TCodec1252.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <memory>

namespace {

// The character state of one group; a copy is pushed at each '{', so a group's changes vanish at
// its '}'. The skip flag travels with the copy, so nested groups inside a skipped destination are
// skipped too.
struct TEstadoCar {
    int nFuente = -1;  // \f
    int nMedios = 24;  // \fs, half-points
    bool lNegrita = false;
    bool lCursiva = false;
    bool lSubrayado = false;
    int nColor = 0;    // \cf, 0 = automatic
    int nUc = 1;       // \uc: fallback characters after \u
    bool lSaltar = false; // inside a destination that is not text
    enum class Destino { Texto, Fuentes, Colores, Otro } nDestino = Destino::Texto;
};

// Holds a reference to the bytes, so it must not outlive cRtf; leer clears the document and
// refills it.
class TLectorRtf {
public:
    TLectorRtf(const QByteArray& c, QTextDocument* d) : cRtf(c), oDoc(d), oCursor(d) {}

    void leer()
    {
        oDoc->clear();
        oCursor = QTextCursor(oDoc);
        // The bottom state is never popped (see the size check at '}'), so a surplus '}' leaves
        // the base state in place.
        aPila.append(TEstadoCar());
        qsizetype i = 0;
        const qsizetype n = cRtf.size();
        while (i < n) {
            const char ch = cRtf[i];
            if (ch == '{') {
                aPila.append(aPila.last());
                // Marks that the next control word is the first one of a group, the only place
                // where the skipped destinations are recognised.
                lInicioGrupo = true;
                ++i;
                continue;
            }
            if (ch == '}') {
                terminarDestino();
                if (aPila.size() > 1)
                    aPila.removeLast();
                lInicioGrupo = false;
                ++i;
                continue;
            }
            if (ch == '\\') {
                i = palabraControl(i + 1);
                lInicioGrupo = false;
                continue;
            }
            // Raw line breaks are layout only; paragraphs come from \par.
            if (ch == '\r' || ch == '\n') {
                ++i;
                continue;
            }
            lInicioGrupo = false;
            texto(QString(QChar(CARACTER1252(static_cast<unsigned char>(ch)))));
            ++i;
        }
        // The last run and the last block's alignment are applied after the loop, since no \par
        // ends the text.
        volcar();
        aplicarParrafo();
    }

private:
    TEstadoCar& e() { return aPila.last(); }

    // Reads a control word or symbol after the backslash; returns the next position.
    qsizetype palabraControl(qsizetype i)
    {
        const qsizetype n = cRtf.size();
        if (i >= n)
            return i;
        const char ch = cRtf[i];
        // A non-letter after the backslash is a control symbol, consuming one character (three for
        // \'hh).
        if (!std::isalpha(static_cast<unsigned char>(ch))) {
            switch (ch) {
            case '\\':
            case '{':
            case '}':
                texto(QString(QChar(ch)));
                return i + 1;
            case '\'': {
                bool ok = false;
                const int nByte = QByteArray(cRtf.mid(i + 1, 2)).toInt(&ok, 16);
                if (ok) {
                    if (nSaltarFallback > 0)
                        --nSaltarFallback;
                    else
                        texto(QString(QChar(CARACTER1252(static_cast<unsigned char>(nByte)))));
                }
                return i + 3;
            }
            case '~':
                texto(QString(QChar(0x00A0)));
                return i + 1;
            case '_':
                texto(QString(QChar(0x2011)));
                return i + 1;
            case '-':
                return i + 1; // optional hyphen
            // \* marks an ignorable destination: the rest of the group is skipped unless the next
            // word names the font or colour table.
            case '*':
                e().lSaltar = true;
                e().nDestino = TEstadoCar::Destino::Otro;
                return i + 1;
            case '\r':
            case '\n':
                parrafo();
                return i + 1;
            default:
                return i + 1;
            }
        }
        qsizetype j = i;
        while (j < n && std::isalpha(static_cast<unsigned char>(cRtf[j])))
            ++j;
        const QByteArray cPalabra = cRtf.mid(i, j - i);
        bool lParam = false;
        int nParam = 0;
        qsizetype k = j;
        // A parameter is an optional minus and digits, e.g. \fs-20 gives -20; \b with no digits
        // leaves lParam false, read as on.
        if (k < n && (cRtf[k] == '-' || std::isdigit(static_cast<unsigned char>(cRtf[k])))) {
            ++k;
            while (k < n && std::isdigit(static_cast<unsigned char>(cRtf[k])))
                ++k;
            nParam = cRtf.mid(j, k - j).toInt();
            lParam = true;
        }
        if (k < n && cRtf[k] == ' ')
            ++k; // the delimiting blank belongs to the word
        accion(cPalabra, lParam, nParam);
        return k;
    }

    void accion(const QByteArray& p, bool lParam, int n)
    {
        // Groups opening with these words are skipped whole. "field" is let through by the test
        // below, so a field's \fldrslt text is read while its \fldinst is skipped.
        static const QList<QByteArray> aDestinosOmitidos{
            "stylesheet", "info", "pict", "object", "header", "footer", "headerl", "headerr", "headerf", "footerl",
            "footerr", "footerf", "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "themedata",
            "colorschememapping", "latentstyles", "datastore", "filetbl", "revtbl", "fldinst", "shp", "nonshppict",
            "template", "pgdsctbl", "mmathPr", "userprops", "docvar", "bkmkstart", "bkmkend", "footnote",
            "annotation", "comment", "field"};
        TEstadoCar& s = e();
        if (p == "fonttbl") {
            s.nDestino = TEstadoCar::Destino::Fuentes;
            s.lSaltar = true;
            return;
        }
        // A new table starts empty; its leading bare ';' then makes entry 0, the automatic colour.
        if (p == "colortbl") {
            s.nDestino = TEstadoCar::Destino::Colores;
            s.lSaltar = true;
            aColores.clear();
            nR = nG = nB = 0;
            lColorDado = false;
            return;
        }
        if (lInicioGrupo && aDestinosOmitidos.contains(p) && p != "field") {
            s.lSaltar = true;
            s.nDestino = TEstadoCar::Destino::Otro;
            return;
        }
        // Components accumulate until the ';' handled in texto closes the entry.
        if (s.nDestino == TEstadoCar::Destino::Colores) {
            if (p == "red")
                nR = n;
            else if (p == "green")
                nG = n;
            else if (p == "blue")
                nB = n;
            lColorDado = lColorDado || p == "red" || p == "green" || p == "blue";
            return;
        }
        if (s.nDestino == TEstadoCar::Destino::Fuentes) {
            if (p == "f")
                nFuenteTabla = n;
            return;
        }
        // Formatting words inside skipped groups are ignored, but '{' and '}' still push and pop
        // there.
        if (s.lSaltar)
            return;
        if (p == "par") {
            parrafo();
        } else if (p == "line") {
            texto(QString(QChar::LineSeparator));
        } else if (p == "tab") {
            texto(QStringLiteral("\t"));
        } else if (p == "pard") {
            nAlineacion = Qt::AlignLeft;
        } else if (p == "plain") {
            volcar();
            const int nUc = s.nUc;
            s = TEstadoCar();
            s.nUc = nUc;
        } else if (p == "ql") {
            nAlineacion = Qt::AlignLeft;
        } else if (p == "qc") {
            nAlineacion = Qt::AlignHCenter;
        } else if (p == "qr") {
            nAlineacion = Qt::AlignRight;
        } else if (p == "qj") {
            nAlineacion = Qt::AlignJustify;
        } else if (p == "b") {
            // \b and \b1 turn bold on, \b0 turns it off.
            cambiar(s.lNegrita, !lParam || n != 0);
        } else if (p == "i") {
            cambiar(s.lCursiva, !lParam || n != 0);
        } else if (p == "ul" || p == "uld" || p == "uldb" || p == "ulw" || p == "uldash" || p == "ulth") {
            cambiar(s.lSubrayado, !lParam || n != 0);
        } else if (p == "ulnone") {
            cambiar(s.lSubrayado, false);
        } else if (p == "f") {
            cambiarN(s.nFuente, n);
        } else if (p == "fs") {
            cambiarN(s.nMedios, lParam ? n : 24);
        } else if (p == "cf") {
            cambiarN(s.nColor, n);
        } else if (p == "deff") {
            nFuenteDefecto = n;
        } else if (p == "uc") {
            s.nUc = n;
        } else if (p == "u") {
            texto(QString(QChar(static_cast<char16_t>(n < 0 ? n + 65536 : n))));
            nSaltarFallback = s.nUc;
        } else if (p == "emdash") {
            texto(QString(QChar(0x2014)));
        } else if (p == "endash") {
            texto(QString(QChar(0x2013)));
        } else if (p == "lquote") {
            texto(QString(QChar(0x2018)));
        } else if (p == "rquote") {
            texto(QString(QChar(0x2019)));
        } else if (p == "ldblquote") {
            texto(QString(QChar(0x201C)));
        } else if (p == "rdblquote") {
            texto(QString(QChar(0x201D)));
        } else if (p == "bullet") {
            texto(QString(QChar(0x2022)));
        }
    }

    // A real change writes the pending run first, so text keeps the format it was read in;
    // repeating the same value lets the run keep growing.
    void cambiar(bool& l, bool lNuevo)
    {
        if (l != lNuevo)
            volcar();
        l = lNuevo;
    }
    void cambiarN(int& n, int nNuevo)
    {
        if (n != nNuevo)
            volcar();
        n = nNuevo;
    }

    void terminarDestino()
    {
        // Pending text in the state being left, or a table's last entry.
        TEstadoCar& s = e();
        // At a '}' the run is written with the group's format before the state is popped.
        if (s.nDestino == TEstadoCar::Destino::Texto && !s.lSaltar)
            volcar();
        // A font entry whose ';' never came is still stored when its group closes.
        if (s.nDestino == TEstadoCar::Destino::Fuentes && !cNombreFuente.isEmpty()) {
            guardarFuente();
        }
    }

    void guardarFuente()
    {
        QString c = cNombreFuente.trimmed();
        if (c.endsWith(u';'))
            c.chop(1);
        // A later name under the same number replaces the earlier one.
        aFuentes.insert(nFuenteTabla, c.trimmed());
        cNombreFuente.clear();
    }

    void texto(const QString& c)
    {
        TEstadoCar& s = e();
        if (s.nDestino == TEstadoCar::Destino::Fuentes) {
            cNombreFuente += c;
            if (c.endsWith(u';'))
                guardarFuente();
            return;
        }
        if (s.nDestino == TEstadoCar::Destino::Colores) {
            // Each ';' ends an entry: "\red255\green0\blue0;" appends (255, 0, 0), a bare ';'
            // appends an invalid colour.
            if (c == u";") {
                // An entry without components is the automatic colour.
                aColores.append(lColorDado ? QColor(nR, nG, nB) : QColor());
                nR = nG = nB = 0;
                lColorDado = false;
            }
            return;
        }
        if (s.lSaltar)
            return;
        if (nSaltarFallback > 0) {
            nSaltarFallback -= int(c.size());
            return;
        }
        cPendiente += c;
        // Earlier property changes already flushed the run, so the state at the last character
        // gives the format of the whole run.
        oFormatoPendiente = formato(s);
    }

    QTextCharFormat formato(const TEstadoCar& s) const
    {
        QTextCharFormat f;
        // A run without \f uses \deff; an unknown number leaves the family unset.
        const int nF = s.nFuente >= 0 ? s.nFuente : nFuenteDefecto;
        const QString cFam = aFuentes.value(nF);
        if (!cFam.isEmpty())
            f.setFontFamilies({cFam});
        // Half-points to points: \fs21 gives 10.5.
        f.setFontPointSize(s.nMedios / 2.0);
        f.setFontWeight(s.lNegrita ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.lCursiva);
        f.setFontUnderline(s.lSubrayado);
        // Colour 0 and invalid entries leave the foreground unset, so the text keeps the automatic
        // colour.
        if (s.nColor > 0 && s.nColor < aColores.size() && aColores[s.nColor].isValid())
            f.setForeground(aColores[s.nColor]);
        return f;
    }

    void volcar()
    {
        if (cPendiente.isEmpty())
            return;
        oCursor.insertText(cPendiente, oFormatoPendiente);
        cPendiente.clear();
    }

    void aplicarParrafo()
    {
        QTextBlockFormat b = oCursor.blockFormat();
        b.setAlignment(nAlineacion);
        oCursor.setBlockFormat(b);
    }

    // The alignment goes on the block being closed; nAlineacion persists until \pard or a \q word
    // changes it.
    void parrafo()
    {
        volcar();
        aplicarParrafo();
        oCursor.insertBlock();
    }

    const QByteArray& cRtf;
    QTextDocument* oDoc;
    QTextCursor oCursor;
    QList<TEstadoCar> aPila;
    QHash<int, QString> aFuentes;
    QList<QColor> aColores{QColor()};
    int nFuenteDefecto = 0;
    int nFuenteTabla = 0;
    QString cNombreFuente;
    int nR = 0, nG = 0, nB = 0;
    bool lColorDado = false;
    Qt::Alignment nAlineacion = Qt::AlignLeft;
    QString cPendiente;
    QTextCharFormat oFormatoPendiente;
    int nSaltarFallback = 0;
    bool lInicioGrupo = false;
};

QByteArray escapar(const QString& c)
{
    QByteArray r;
    for (qsizetype i = 0; i < c.size(); ++i) {
        const char16_t u = c[i].unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            r += '\\';
            r += char(u);
        } else if (u == u'\t') {
            r += "\\tab ";
        } else if (u == QChar::LineSeparator || u == u'\n') {
            r += "\\line ";
        } else if (u == 0x00A0) {
            r += "\\~";
        } else if (u >= 0x20 && u < 0x80) {
            r += char(u);
        } else {
            unsigned char b = 0;
            if (BYTE1252(u, &b) && b >= 0x80 && !QChar::isSurrogate(u)) {
                r += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
            } else if (u >= 0x20) {
                // \uN with a "?" for readers without Unicode; N is signed 16-bit.
                r += "\\u" + QByteArray::number(u > 32767 ? int(u) - 65536 : int(u)) + '?';
            }
        }
    }
    return r;
}

} // namespace

bool RTFADOCUMENTO(const QByteArray& cRtf, QTextDocument* oDoc)
{
    // Anything not starting with the RTF header is shown as UTF-8 plain text.
    if (!cRtf.trimmed().startsWith("{\\rtf")) {
        oDoc->setPlainText(QString::fromUtf8(cRtf));
        return false;
    }
    TLectorRtf(cRtf, oDoc).leer();
    return true;
}

QByteArray DOCUMENTOARTF(const QTextDocument* oDoc)
{
    const QFont fDefecto = oDoc->defaultFont();
    QStringList aFuentes;
    QList<QColor> aColores;
    auto familia = [&](const QTextCharFormat& f) {
        const QStringList a = f.fontFamilies().toStringList();
        return a.isEmpty() || a.first().isEmpty() ? fDefecto.family() : a.first();
    };
    auto indiceFuente = [&](const QString& c) {
        qsizetype n = aFuentes.indexOf(c);
        if (n < 0) {
            aFuentes << c;
            n = aFuentes.size() - 1;
        }
        return int(n);
    };
    auto indiceColor = [&](const QColor& c) {
        qsizetype n = aColores.indexOf(c);
        if (n < 0) {
            aColores << c;
            n = aColores.size() - 1;
        }
        // Indices start at 1 because the written table begins with the empty automatic entry ';'.
        return int(n) + 1;
    };
    // The default family is always font 0, matching \deff0 in the header.
    indiceFuente(fDefecto.family());

    QByteArray cCuerpo;
    for (QTextBlock b = oDoc->begin(); b.isValid(); b = b.next()) {
        // \par separates blocks, so n blocks write n-1 \par and no trailing empty paragraph.
        if (b != oDoc->begin())
            cCuerpo += "\\par\n";
        cCuerpo += "\\pard";
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            cCuerpo += "\\qc";
        else if (a & Qt::AlignRight)
            cCuerpo += "\\qr";
        else if (a & Qt::AlignJustify)
            cCuerpo += "\\qj";
        cCuerpo += ' ';
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.isValid())
                continue;
            const QTextCharFormat f = fr.charFormat();
            QByteArray cGrupo = "{\\f" + QByteArray::number(indiceFuente(familia(f)));
            // The size falls back from the fragment to the default font to 12 points, then is
            // doubled and rounded: 10.5 pt gives \fs21.
            const double nPuntos = f.fontPointSize() > 0 ? f.fontPointSize() : (fDefecto.pointSizeF() > 0 ? fDefecto.pointSizeF() : 12);
            cGrupo += "\\fs" + QByteArray::number(int(std::lround(nPuntos * 2)));
            if (f.fontWeight() >= QFont::Bold)
                cGrupo += "\\b";
            if (f.fontItalic())
                cGrupo += "\\i";
            if (f.fontUnderline())
                cGrupo += "\\ul";
            // Only an explicit foreground is written; other text keeps the automatic colour.
            if (f.foreground().style() != Qt::NoBrush)
                cGrupo += "\\cf" + QByteArray::number(indiceColor(f.foreground().color()));
            cCuerpo += cGrupo + ' ' + escapar(fr.text()) + '}';
        }
    }

    // The header is built after the body because the body fills the font and colour tables.
    QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int i = 0; i < aFuentes.size(); ++i)
        r += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + escapar(aFuentes[i]) + ";}";
    r += "}\n";
    if (!aColores.isEmpty()) {
        r += "{\\colortbl ;";
        for (const QColor& c : aColores)
            r += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                 QByteArray::number(c.blue()) + ';';
        r += "}\n";
    }
    r += "\\uc1" + cCuerpo + "\n}\n";
    return r;
}

QString RTFATEXTO(const QByteArray& cRtf)
{
    QTextDocument oDoc;
    RTFADOCUMENTO(cRtf, &oDoc);
    // Paragraphs and line breaks both end a line; hard blanks stay.
    QString c = oDoc.toRawText();
    // Two paragraphs with a line break in the first give three lines.
    c.replace(QChar::ParagraphSeparator, u'\n');
    c.replace(QChar::LineSeparator, u'\n');
    return c;
}

QByteArray TEXTOARTF(const QString& cTexto)
{
    QTextDocument oDoc;
    oDoc.setPlainText(cTexto);
    return DOCUMENTOARTF(&oDoc);
}

TRichEdit::TRichEdit(QWidget* oPadre) : QTextEdit(oPadre)
{
    setAcceptRichText(true);
}

namespace {

// Every font size of the document times n (the default size too).
void escalarDocumento(QTextDocument* oDoc, double n)
{
    QFont f = oDoc->defaultFont();
    const double nDefecto = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    // Sizes are collected first and merged afterwards, because merging formats while walking the
    // fragments changes them. A fragment with no size is scaled from the default: default 10 and n
    // 0.75 give 7.5.
    QList<std::pair<std::pair<int, int>, double>> aTramos;
    for (QTextBlock b = oDoc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const double nTam = fr.charFormat().fontPointSize();
            aTramos.append({{fr.position(), fr.position() + fr.length()}, nTam > 0 ? nTam : nDefecto});
        }
    for (const auto& [r, nTam] : aTramos) {
        QTextCursor c(oDoc);
        c.setPosition(r.first);
        c.setPosition(r.second, QTextCursor::KeepAnchor);
        QTextCharFormat fmt;
        fmt.setFontPointSize(nTam * n);
        c.mergeCharFormat(fmt);
    }
    f.setPointSizeF(nDefecto * n);
    oDoc->setDefaultFont(f);
}

} // namespace

void TRichEdit::setRtf(const QByteArray& cRtf)
{
    RTFADOCUMENTO(cRtf, document());
    // The RTF holds the true sizes; the zoom is applied afterwards so the box shows them scaled.
    if (nZoom != 1.0)
        escalarDocumento(document(), nZoom);
}

QByteArray TRichEdit::rtf() const
{
    if (nZoom == 1.0)
        return DOCUMENTOARTF(document());
    // A clone is scaled by the inverse, so the shown document keeps its zoom and the RTF gets the
    // true sizes; zoom 0.75 multiplies the clone by 1.333.
    std::unique_ptr<QTextDocument> oCopia(document()->clone());
    escalarDocumento(oCopia.get(), 1.0 / nZoom);
    return DOCUMENTOARTF(oCopia.get());
}

void TRichEdit::setZoom(int nNum, int nDen)
{
    // A zero or negative part is ignored, which also keeps the division defined.
    if (nNum <= 0 || nDen <= 0)
        return;
    const double n = double(nNum) / nDen;
    if (n == nZoom)
        return;
    // Scales by the ratio of new to old zoom: going from 0.75 to 1.5 doubles the current sizes.
    escalarDocumento(document(), n / nZoom);
    nZoom = n;
}
