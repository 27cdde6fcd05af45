// The RTF codec: texts read from a small corpus checked against unrtf, the
// formats read, and documents written by us read back by unrtf and by us.
#include "AyudaUI.h"

#include "ui/TRtf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

namespace {

QString carpetaCorpus()
{
    // Corpus files live in the ui/rtf folder under the test data path.
    return rutas::pruebas() + QStringLiteral("/ui/rtf");
}

QByteArray leer(const QString& cRuta)
{
    QFile f(cRuta);
    // A file that can't be opened is recorded as a failure, but the test goes on with empty data.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << cRuta.toStdString();
    return f.readAll();
}

// Words (runs of letters and digits) of a text: what both readers must agree on.
QStringList palabras(const QString& c)
{
    // Any run of characters other than letters and digits splits words, and empty parts are
    // dropped; e.g. "Llaves { y } y barra" gives Llaves, y, y, barra, so symbols and spacing
    // differences between readers don't count.
    return c.split(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")), Qt::SkipEmptyParts);
}

// The text unrtf reads from an RTF file (Latin-1), without its own notes.
QString textoUnrtf(const QString& cRuta)
{
    const QString cUnrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (cUnrtf.isEmpty()) {
        // Without unrtf the check fails here and the comparison gets an empty text.
        ADD_FAILURE() << "unrtf no está instalado (scripts/install-deps)";
        return {};
    }
    // unrtf runs in a temporary folder, so any file it leaves there is removed with it.
    QTemporaryDir oDir;
    QProcess p;
    p.setWorkingDirectory(oDir.path());
    p.start(cUnrtf, {QStringLiteral("--nopict"), QStringLiteral("--text"), cRuta});
    EXPECT_TRUE(p.waitForFinished(30000));
    // unrtf's output is taken as Latin-1.
    QString c = QString::fromLatin1(p.readAllStandardOutput());
    const qsizetype nSep = c.indexOf(QStringLiteral("-----------------\n"));
    // Drops everything up to the dashed separator line; 18 is its length with the newline.
    if (nSep >= 0)
        c = c.mid(nSep + 18);
    // Removes the "###" lines unrtf adds, up to their end of line.
    c.remove(QRegularExpression(QStringLiteral("###[^\\n]*")));
    return c;
}

// Returns the format of the first fragment, a run of one format, whose text contains the string;
// when none does it records a failure and returns an empty format.
QTextCharFormat formatoDe(const QTextDocument& d, const QString& cFragmento)
{
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(cFragmento))
                return it.fragment().charFormat();
        }
    }
    ADD_FAILURE() << "sin fragmento " << cFragmento.toStdString();
    return {};
}

Qt::Alignment alineacionDe(const QTextDocument& d, const QString& cFragmento)
{
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        if (b.text().contains(cFragmento))
            return b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    }
    return {};
}

} // namespace

TEST(Rtf, ElTextoDelCorpusCoincideConUnrtf)
{
    const QStringList aFicheros = QDir(carpetaCorpus()).entryList({QStringLiteral("*.rtf")}, QDir::Files);
    // At least five corpus files, so an empty or misplaced folder fails.
    ASSERT_GE(aFicheros.size(), 5);
    for (const QString& f : aFicheros) {
        const QString cRuta = carpetaCorpus() + u'/' + f;
        const QStringList aNuestras = palabras(RTFATEXTO(leer(cRuta)));
        // Checked so that two empty readings can't pass as equal.
        EXPECT_FALSE(aNuestras.isEmpty()) << f.toStdString();
        EXPECT_EQ(aNuestras, palabras(textoUnrtf(cRuta))) << f.toStdString();
    }
}

TEST(Rtf, CaracteresEscapadosYDestinosOmitidos)
{
    struct Caso {
        const char* cFichero;
        QString cEsperado;
    } aCasos[] = {
        {"acentos.rtf", QStringLiteral("Jamón ibérico de bellota, añejo: 35 €/kg.\nSeñal € y cigüeña fin.\nDoble € ok\n")},
        {"escapes.rtf", QStringLiteral("Llaves { y } y barra \\ fin.\nUno\tDos\tTres\nCuatro\n"
                                       "\u201CCita\u201D \u2014 guion duro \u2013 \u2018x\u2019 \u2022 punto\n")},
        {"destinos.rtf", QStringLiteral("Antes de la imagen. Después de la imagen.\nVisible.\n")},
    };
    for (const Caso& k : aCasos) {
        const QString c = RTFATEXTO(leer(carpetaCorpus() + u'/' + QString::fromLatin1(k.cFichero)));
        EXPECT_EQ(c, k.cEsperado) << k.cFichero;
    }
    // A text that is not RTF stays as it is.
    QTextDocument d;
    // Input that isn't RTF returns false but still puts the text into the document as plain text.
    EXPECT_FALSE(RTFADOCUMENTO(QByteArray("Nota sin formato"), &d));
    EXPECT_EQ(d.toPlainText(), QStringLiteral("Nota sin formato"));
    // The control symbol \~ reads as a no-break space.
    EXPECT_EQ(RTFATEXTO("{\\rtf1 a\\~b}"), QStringLiteral("a\u00A0b"));
}

TEST(Rtf, FormatosLeidos)
{
    QTextDocument d;
    ASSERT_TRUE(RTFADOCUMENTO(leer(carpetaCorpus() + QStringLiteral("/formatos.rtf")), &d));
    const QTextCharFormat fTitulo = formatoDe(d, QStringLiteral("OFERTA"));
    EXPECT_EQ(fTitulo.fontWeight(), QFont::Bold);
    EXPECT_EQ(fTitulo.fontPointSize(), 16);
    EXPECT_EQ(fTitulo.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    EXPECT_EQ(alineacionDe(d, QStringLiteral("OFERTA")), Qt::AlignHCenter);
    EXPECT_TRUE(formatoDe(d, QStringLiteral("especial")).fontItalic());
    EXPECT_FALSE(formatoDe(d, QStringLiteral("Precio")).fontItalic());
    EXPECT_TRUE(formatoDe(d, QStringLiteral("socios")).fontUnderline());
    // The leading space picks the fragment after "socios", which must not be underlined.
    EXPECT_FALSE(formatoDe(d, QStringLiteral(" del club")).fontUnderline());
    EXPECT_EQ(formatoDe(d, QStringLiteral("Precio")).fontFamilies().toStringList(),
              QStringList{QStringLiteral("Times New Roman")});
    const QTextCharFormat fRojo = formatoDe(d, QStringLiteral("Rojo"));
    EXPECT_EQ(fRojo.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(fRojo.fontPointSize(), 9);
    EXPECT_EQ(fRojo.fontFamilies().toStringList(), QStringList{QStringLiteral("Courier New")});
    EXPECT_EQ(alineacionDe(d, QStringLiteral("Rojo")), Qt::AlignRight);
    EXPECT_EQ(formatoDe(d, QStringLiteral("Verde")).foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(formatoDe(d, QStringLiteral("y azul")).foreground().color(), QColor(0, 0, 255));
    // No color set in the text leaves the brush empty.
    EXPECT_EQ(formatoDe(d, QStringLiteral("justificado")).foreground().style(), Qt::NoBrush);
    EXPECT_EQ(alineacionDe(d, QStringLiteral("Verde")), Qt::AlignJustify);
    // \plain: default font and size, nothing else.
    const QTextCharFormat fPlano = formatoDe(d, QStringLiteral("sin formato"));
    // The \plain text is expected in 12 points and Arial, with normal weight.
    EXPECT_EQ(fPlano.fontPointSize(), 12);
    EXPECT_EQ(fPlano.fontWeight(), QFont::Normal);
    EXPECT_EQ(fPlano.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
}

TEST(Rtf, LoEscritoLoLeenUnrtfYNosotrosIgual)
{
    QTextDocument d;
    // The unformatted "\tfin" must read back in this default font, so the writer has to carry it.
    d.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor c(&d);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Times New Roman")});
    f.setFontPointSize(14);
    f.setFontWeight(QFont::Bold);
    // Braces and the backslash are RTF syntax and must be escaped to come back as text.
    c.insertText(QStringLiteral("Título {con llaves} y \\barra"), f);
    QTextBlockFormat b;
    b.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(b);
    c.insertBlock(QTextBlockFormat());
    QTextCharFormat g;
    g.setFontItalic(true);
    g.setFontUnderline(true);
    g.setForeground(QColor(10, 20, 200));
    // Characters outside Latin-1 go in too, to test how the writer escapes them.
    c.insertText(QStringLiteral("Señal de 5 € — cigüeña 日本"), g);
    c.insertText(QStringLiteral("\tfin"), QTextCharFormat());

    const QByteArray cRtf = DOCUMENTOARTF(&d);
    // 7-bit text, as RTF is.
    for (char ch : cRtf)
        ASSERT_LT(static_cast<unsigned char>(ch), 128);
    QTemporaryDir oDir;
    const QString cRuta = oDir.filePath(QStringLiteral("salida.rtf"));
    QFile fs(cRuta);
    ASSERT_TRUE(fs.open(QIODevice::WriteOnly));
    fs.write(cRtf);
    fs.close();
    // The euro sign and the dash are not letters, so palabras drops them from both sides.
    EXPECT_EQ(palabras(textoUnrtf(cRuta)),
              palabras(QStringLiteral("Título con llaves y barra Señal de 5 cigüeña fin")));

    QTextDocument d2;
    ASSERT_TRUE(RTFADOCUMENTO(cRtf, &d2));
    EXPECT_EQ(d2.toPlainText(), d.toPlainText());
    EXPECT_EQ(alineacionDe(d2, QStringLiteral("Título")), Qt::AlignHCenter);
    const QTextCharFormat f2 = formatoDe(d2, QStringLiteral("Título"));
    EXPECT_EQ(f2.fontWeight(), QFont::Bold);
    EXPECT_EQ(f2.fontPointSize(), 14);
    EXPECT_EQ(f2.fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});
    const QTextCharFormat g2 = formatoDe(d2, QStringLiteral("cigüeña"));
    EXPECT_TRUE(g2.fontItalic());
    EXPECT_TRUE(g2.fontUnderline());
    EXPECT_EQ(g2.foreground().color(), QColor(10, 20, 200));
    const QTextCharFormat h2 = formatoDe(d2, QStringLiteral("fin"));
    EXPECT_FALSE(h2.fontItalic());
    EXPECT_EQ(h2.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    EXPECT_EQ(h2.fontPointSize(), 10);

    // The rich-text box gives the same.
    TRichEdit oBox;
    oBox.setRtf(cRtf);
    EXPECT_EQ(oBox.toPlainText(), d.toPlainText());
    // The text box's own RTF output reads back to the same plain text.
    EXPECT_EQ(RTFATEXTO(oBox.rtf()), d.toPlainText());
    // A line break survives TEXTOARTF and RTFATEXTO.
    EXPECT_EQ(RTFATEXTO(TEXTOARTF(QStringLiteral("uno\ndos"))), QStringLiteral("uno\ndos"));
}
