// Text files line by line: the bytes written and the lines a reader visits.
#include "base/TTxtFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Each test gets its own temporary folder, and the helpers read and write raw bytes with QFile, so
// every expectation is about the bytes on disk rather than what TTxtFile reports.
class FicheroTexto : public ::testing::Test {
protected:
    QTemporaryDir oDir;
    // Cases run in a loop add a number to the name ("add0", "leer1", ...), so each case starts
    // from a file of its own.
    QString ruta(const char* cNombre = "f.txt") const { return oDir.filePath(QString::fromLatin1(cNombre)); }

    void escribir(const QString& cRuta, const QByteArray& aBytes) const
    {
        QFile f(cRuta);
        // ASSERT_* is allowed here only because the function returns void. A failure leaves
        // escribir, but the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(aBytes), aBytes.size());
    }
    QByteArray leer(const QString& cRuta) const
    {
        QFile f(cRuta);
        // Returns a marker instead of an empty array, so a missing file can never pass for the
        // empty content expected after Create.
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray("<no existe>");
        return f.readAll();
    }

    struct Visita {
        QString cLinea;
        qint64 nLinea;
        qint64 nOffset;
    };
    // The reader loop the program uses.
    static std::vector<Visita> recorrer(TTxtFile& f)
    {
        std::vector<Visita> aVistas;
        // lEoF is checked before the first read, so an empty file gives no visit. Each line is
        // recorded first, and only then does Advance move on.
        while (!f.lEoF()) {
            aVistas.push_back({f.cLine, f.nLine, f.nOffset});
            f.Advance();
            // Stopping after 100000 visits turns a reader stuck on one line into a failed count
            // instead of a hang.
            if (aVistas.size() > 100000)
                break; // a reader that does not advance
        }
        return aVistas;
    }
};

} // namespace

TEST_F(FicheroTexto, EscritorSeparaConCrLfSinFinalTrasLaUltima)
{
    // A previous file of the same name disappears.
    escribir(ruta(), QByteArray("contenido anterior\r\nmas\r\n"));
    // Create truncates at once: the old content is gone before any line is added.
    auto f = TTxtFile::Create(ruta());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->nLen, 0);
    EXPECT_EQ(leer(ruta()), QByteArray());
    EXPECT_TRUE(f->Add(QStringLiteral("a")));
    EXPECT_TRUE(f->Add(QStringLiteral("b")));
    EXPECT_TRUE(f->Add(QStringLiteral("c")));
    // 7 bytes: three one-byte lines and two CR LF pairs, with none after the last line.
    EXPECT_EQ(f->nLen, 7);
    EXPECT_EQ(f->nTLines, 3);
    f->End();
    EXPECT_EQ(leer(ruta()), QByteArray("a\r\nb\r\nc"));
}

TEST_F(FicheroTexto, AnadirAUnFicheroExistente)
{
    struct Caso {
        QByteArray aInicial;
        QStringList aLineas;
        QByteArray aFinal;
        qint64 nTLines; // after the additions
    };
    // From an existing file, the expected nTLines equals the CR LF pairs in the final bytes:
    // "a\r\nb" plus "c" and "d" gives 3. From an empty file, it equals the number of lines added.
    const Caso aCasos[] = {
        {"", {"uno"}, "uno", 1},
        // An empty line added to an empty file leaves it empty, so the next
        // line starts the file.
        {"", {"", "x"}, "x", 2},
        {"a", {"b"}, "a\r\nb", 1},
        {"a\r\nb", {"c", "d"}, "a\r\nb\r\nc\r\nd", 3},
        // A trailing line end is kept: the added line follows an empty one.
        {"a\r\n", {"b"}, "a\r\n\r\nb", 2},
        {"", {"año", "niño"}, "a\xc3\xb1o\r\nni\xc3\xb1o", 2},
    };
    int n = 0;
    for (const auto& c : aCasos) {
        const QString cRuta = ruta("add") + QString::number(n++);
        escribir(cRuta, c.aInicial);
        // New keeps what the file holds, and Add writes after it, as the expected bytes show.
        auto f = TTxtFile::New(cRuta);
        ASSERT_TRUE(f);
        for (const QString& cLinea : c.aLineas)
            EXPECT_TRUE(f->Add(cLinea));
        // nLen counts bytes, not characters: "año" and "niño" are 4 and 5 bytes in UTF-8, plus a
        // CR LF, which gives 11.
        EXPECT_EQ(f->nLen, c.aFinal.size()) << c.aFinal.toStdString();
        EXPECT_EQ(f->nTLines, c.nTLines) << c.aFinal.toStdString();
        f->End();
        EXPECT_EQ(leer(cRuta), c.aFinal);
    }
}

TEST_F(FicheroTexto, LectorVisitaCadaLineaUnaVez)
{
    // 1500 bytes exceed the 1024 characters a read line keeps, yet the next line still starts at
    // 1502, past the whole long line and its CR LF.
    const QByteArray aLarga(1500, 'L');
    // CR LF split across the 2048-byte search chunks.
    const QByteArray aFrontera = QByteArray(2047, 'x') + "\r\nfin";
    struct Caso {
        QByteArray aContenido;
        QStringList aLineas;
        std::vector<qint64> aOffsets;
        qint64 nTLines;
    };
    // nTLines of a read file is the number of CR LF pairs, and a trailing pair adds no empty last
    // line: "a\r\nbb\r\n" gives two lines, while "\r\n" alone gives one empty line. Offsets are
    // byte positions.
    const Caso aCasos[] = {
        {"a\r\nbb\r\nc", {"a", "bb", "c"}, {0, 3, 7}, 2},
        {"a\r\nbb\r\n", {"a", "bb"}, {0, 3}, 2},
        {"", {}, {}, 0},
        {"uno", {"uno"}, {0}, 0},
        {"\r\n", {""}, {0}, 1},
        {"a\r\n\r\nb", {"a", "", "b"}, {0, 3, 5}, 2},
        // A lone CR or LF is part of the line.
        {"a\rb\nc\r\nd\r", {"a\rb\nc", "d\r"}, {0, 7}, 1},
        {"\r\r\nx", {"\r", "x"}, {0, 3}, 1},
        {"a\xc3\xb1o\r\nni\xc3\xb1o", {"año", "niño"}, {0, 6}, 1},
        {aLarga + "\r\ncorta", {QString(1024, u'L'), "corta"}, {0, 1502}, 1},
        {QByteArray(5000, 'z'), {QString(1024, u'z')}, {0}, 0},
        {aFrontera, {QString(1024, u'x'), "fin"}, {0, 2049}, 1},
        {aFrontera + "\r\n", {QString(1024, u'x'), "fin"}, {0, 2049}, 2},
    };
    int n = 0;
    for (const auto& c : aCasos) {
        SCOPED_TRACE(::testing::Message() << "caso " << n);
        const QString cRuta = ruta("leer") + QString::number(n++);
        escribir(cRuta, c.aContenido);
        auto f = TTxtFile::New(cRuta);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->nLen, c.aContenido.size());
        EXPECT_EQ(f->nTLines, c.nTLines);
        const auto aVistas = recorrer(*f);
        // ASSERT, so a wrong count ends the test before the loop indexes c.aOffsets, which holds
        // only the expected number of entries.
        ASSERT_EQ(aVistas.size(), static_cast<size_t>(c.aLineas.size()));
        for (size_t i = 0; i < aVistas.size(); ++i) {
            EXPECT_EQ(aVistas[i].cLinea.toStdString(), c.aLineas[static_cast<qsizetype>(i)].toStdString()) << i;
            EXPECT_EQ(aVistas[i].nLinea, static_cast<qint64>(i + 1)) << i;
            EXPECT_EQ(aVistas[i].nOffset, c.aOffsets[i]) << i;
        }
        EXPECT_FALSE(f->Advance());
        EXPECT_TRUE(f->lEoF());
        // Reading never changes the file.
        f->End();
        EXPECT_EQ(leer(cRuta), c.aContenido);
    }
}

TEST_F(FicheroTexto, EscritoYLeidoDevuelveLasMismasLineas)
{
    // Many lines of random length put line ends at every place of the
    // search chunks.
    std::mt19937 oAzar(20240105);
    std::uniform_int_distribution<int> oLargo(0, 3000);
    std::uniform_int_distribution<int> oLetra('a', 'z');
    QStringList aLineas{QStringLiteral("primera")};
    for (int i = 0; i < 300; ++i) {
        QString c;
        // Every third line may reach 3000 characters, past both the 1024 kept and the 2048-byte
        // chunk; the others stay under 60.
        const int nLargo = oLargo(oAzar) % (i % 3 == 0 ? 3001 : 60);
        for (int k = 0; k < nLargo; ++k)
            c += QChar(oLetra(oAzar));
        aLineas << c;
    }
    aLineas << QStringLiteral("ultima");
    {
        auto f = TTxtFile::Create(ruta());
        ASSERT_TRUE(f);
        for (const QString& c : aLineas)
            ASSERT_TRUE(f->Add(c));
    }
    auto f = TTxtFile::New(ruta());
    ASSERT_TRUE(f);
    // One fewer than the lines, since no separator follows the last.
    EXPECT_EQ(f->nTLines, aLineas.size() - 1);
    const auto aVistas = recorrer(*f);
    ASSERT_EQ(aVistas.size(), static_cast<size_t>(aLineas.size()));
    for (size_t i = 0; i < aVistas.size(); ++i)
        ASSERT_EQ(aVistas[i].cLinea.toStdString(), aLineas[static_cast<qsizetype>(i)].left(1024).toStdString()) << i;
}

TEST_F(FicheroTexto, FicheroQueNoSePuedeAbrirDaObjetoVacio)
{
    // New creates a missing file, empty.
    {
        // New on a missing file in an existing folder creates it empty and is already at its end.
        auto f = TTxtFile::New(ruta("nuevo.txt"));
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->lEoF());
        EXPECT_EQ(f->nLen, 0);
        EXPECT_EQ(f->cLine.toStdString(), "");
    }
    EXPECT_TRUE(QFile::exists(ruta("nuevo.txt")));

    const QString aRutas[] = {
        oDir.filePath(QStringLiteral("no-existe/f.txt")),
        oDir.path(), // a folder
        QString(),
    };
    for (const QString& c : aRutas) {
        // For each of these paths, both factories must give a result that tests false.
        EXPECT_FALSE(TTxtFile::New(c)) << c.toStdString();
        EXPECT_FALSE(TTxtFile::Create(c)) << c.toStdString();
    }
    // Create on the folder's own path must leave the folder in place.
    EXPECT_TRUE(QFileInfo(oDir.path()).isDir());
}
