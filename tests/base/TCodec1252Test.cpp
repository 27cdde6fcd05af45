// Windows-1252 codec: every byte against Python's own cp1252 codec, the five
// undefined bytes, and what cannot be written.
#include "base/TCodec1252.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

QString python()
{
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Runs a Python script with arguments; its standard output, or nullopt.
std::optional<QByteArray> correrPython(const QString& guion, const QStringList& argumentos = {})
{
    const QString exe = python();
    if (exe.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(exe, QStringList{QStringLiteral("-c"), guion} + argumentos);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

const unsigned char kIndefinidos[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool indefinido(int b)
{
    for (unsigned char i : kIndefinidos)
        if (i == b)
            return true;
    return false;
}

QByteArray todosLosBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(static_cast<char>(i));
    return b;
}

} // namespace

TEST(TCodec1252Test, CadaByteDefinidoComoLoDecodificaPython)
{
    // One line per byte: the code point in hex, or "-" when cp1252 leaves it undefined.
    const auto salida = correrPython(QStringLiteral(
        "for b in range(256):\n"
        "    try:\n"
        "        print('%04X' % ord(bytes([b]).decode('cp1252')))\n"
        "    except UnicodeDecodeError:\n"
        "        print('-')\n"));
    ASSERT_TRUE(salida.has_value()) << "python3 is needed as the oracle";
    const QList<QByteArray> lineas = salida->trimmed().split('\n');
    ASSERT_EQ(lineas.size(), 256);

    const QString texto = DE1252(todosLosBytes());
    ASSERT_EQ(texto.size(), 256);
    int definidos = 0;
    for (int b = 0; b < 256; ++b) {
        const QByteArray esperado = lineas[b].trimmed();
        if (esperado == "-") {
            EXPECT_TRUE(indefinido(b)) << "byte " << b;
            // Ours: the C1 control character of the same number.
            EXPECT_EQ(texto[b].unicode(), b) << "byte " << b;
            continue;
        }
        ++definidos;
        bool ok = false;
        const uint cp = esperado.toUInt(&ok, 16);
        ASSERT_TRUE(ok);
        EXPECT_EQ(texto[b].unicode(), cp) << "byte " << b;
        // And back to the same byte.
        bool perdida = true;
        EXPECT_EQ(A1252(QString(QChar(cp)), &perdida), QByteArray(1, static_cast<char>(b))) << "byte " << b;
        EXPECT_FALSE(perdida) << "byte " << b;
    }
    EXPECT_EQ(definidos, 251);
}

TEST(TCodec1252Test, LosDoscientosCincuentaYSeisBytesVanYVuelvenSinPerder)
{
    const QByteArray bytes = todosLosBytes();
    bool perdida = true;
    EXPECT_EQ(A1252(DE1252(bytes), &perdida), bytes);
    EXPECT_FALSE(perdida);
    EXPECT_EQ(DE1252(QByteArray()), QString());
    EXPECT_EQ(A1252(QString()), QByteArray());
}

TEST(TCodec1252Test, TextoSinByteEnLaPaginaSeEscribeComoLoHacePython)
{
    // Python's encoder with errors='replace' writes one "?" per character that
    // has no byte; ours must agree on every text that avoids the five undefined
    // bytes (where we keep the byte and Python refuses).
    const QStringList aTextos = {
        QStringLiteral("Peña, cañón: 12,50 € — «ok» ‘a’ “b” … ™ Œ œ Š š Ž ž Ÿ ƒ ˆ ˜ ‰ † ‡ • – ‹ ›"),
        QStringLiteral("Ā ł Ω 中文 ₤"),
        QString::fromUtf8("emoji \xF0\x9F\x98\x80 fin"),              // outside the BMP: one "?"
        QString(QChar(0x80)) + QStringLiteral("x") + QChar(0x9F), // C1 codes without a byte
        QStringLiteral("\t\r\n ~ \x7f"),
        QString(QChar(0xFFFD)),
    };
    const auto salida = correrPython(
        QStringLiteral("import sys\n"
                       "for t in sys.argv[1:]:\n"
                       "    print(t.encode('cp1252', errors='replace').hex())\n"),
        aTextos);
    ASSERT_TRUE(salida.has_value()) << "python3 is needed as the oracle";
    const QList<QByteArray> lineas = salida->trimmed().split('\n');
    ASSERT_EQ(lineas.size(), aTextos.size());
    for (int i = 0; i < aTextos.size(); ++i) {
        const QByteArray esperado = QByteArray::fromHex(lineas[i].trimmed());
        bool perdida = false;
        EXPECT_EQ(A1252(aTextos[i], &perdida), esperado) << aTextos[i].toStdString();
        EXPECT_EQ(perdida, esperado.contains('?') && !aTextos[i].contains(u'?')) << aTextos[i].toStdString();
    }
}

TEST(TCodec1252Test, LosCincoBytesIndefinidosSonSusCodigosDeControl)
{
    for (unsigned char b : kIndefinidos) {
        EXPECT_EQ(CARACTER1252(b), char16_t(b));
        unsigned char vuelta = 0;
        EXPECT_TRUE(BYTE1252(b, &vuelta));
        EXPECT_EQ(vuelta, b);
    }
    // 0x80 is the euro sign; U+0080 itself has no byte.
    unsigned char x = 0;
    EXPECT_FALSE(BYTE1252(0x80, &x));
    EXPECT_TRUE(BYTE1252(0x20AC, &x));
    EXPECT_EQ(x, 0x80);
    EXPECT_FALSE(BYTE1252(0x1F600, &x));
}

// Well-formed UTF-8 exactly as Python's strict decoder sees it, over sequences
// built around the edges (overlong forms, surrogates, beyond U+10FFFF, cut
// sequences) and random bytes.
TEST(TCodec1252Test, Utf8BienFormadoComoPython)
{
    QList<QByteArray> aCasos{"", "abc", "C\xC3\xB3" "digo", "\xC0\xAF", "\xC1\xBF", "\xC2\x80", "\xDF\xBF",
                             "\xE0\x9F\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xED\xA0\x80", "\xEF\xBF\xBF",
                             "\xF0\x8F\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "\xF4\x90\x80\x80",
                             "\xF5\x80\x80\x80", "\xFF", "\xC3", "\xE2\x82", "a\xE2\x82\xAC", "\xC3\xB3\x80"};
    QRandomGenerator g(59);
    for (int i = 0; i < 3000; ++i) {
        QByteArray b;
        const int n = 1 + g.bounded(6);
        for (int k = 0; k < n; ++k) {
            // Mostly bytes that start or continue sequences.
            const int r = g.bounded(10);
            b += char(r < 2 ? g.bounded(0x80) : r < 6 ? 0x80 + g.bounded(0x40) : 0xC0 + g.bounded(0x40));
        }
        aCasos << b;
    }
    QStringList aHex;
    for (const QByteArray& b : aCasos)
        aHex << (b.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(b.toHex()));
    const auto salida = correrPython(QStringLiteral(
        "import sys\n"
        "for h in sys.argv[1:]:\n"
        "    b = b'' if h == '-' else bytes.fromhex(h)\n"
        "    try:\n"
        "        b.decode('utf-8'); print(1)\n"
        "    except UnicodeDecodeError:\n"
        "        print(0)\n"), aHex);
    ASSERT_TRUE(salida.has_value());
    const QList<QByteArray> aPython = salida->split('\n');
    ASSERT_GE(aPython.size(), aCasos.size());
    for (qsizetype i = 0; i < aCasos.size(); ++i)
        EXPECT_EQ(ESUTF8(aCasos[i]), aPython[i] == "1") << aCasos[i].toHex().constData();
}

// A file's text: a byte-order mark or valid UTF-8 with some non-ASCII byte is
// UTF-8 (as today's editors save it); anything else is Windows-1252, and the
// text goes back to disk in the form it came in.
TEST(TCodec1252Test, TextoDeFicheroUtf8OWindows1252)
{
    struct Caso {
        QByteArray bytes;
        QString cTexto;
        TCodificacion cod;
    };
    const QList<Caso> aCasos{
        {"TITULO=C\xC3\xB3" "digo \xE2\x82\xAC", QStringLiteral("TITULO=Código €"), TCodificacion::Utf8},
        {"\xEF\xBB\xBFTITULO=C\xC3\xB3" "digo", QStringLiteral("TITULO=Código"), TCodificacion::Utf8Bom},
        {"TITULO=C\xF3" "digo \x80", QStringLiteral("TITULO=Código €"), TCodificacion::Windows1252},
        {"TITULO=Codigo", QStringLiteral("TITULO=Codigo"), TCodificacion::Windows1252},
        // One byte that cannot be UTF-8 makes the whole file Windows-1252.
        {"A=C\xC3\xB3" "digo\nB=Pe\xF1" "a", QStringLiteral("A=CÃ³digo\nB=Peña"), TCodificacion::Windows1252},
        {"", QString(), TCodificacion::Windows1252},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        TCodificacion cod = TCodificacion::Utf8Bom;
        EXPECT_EQ(DETEXTOFICHERO(c.bytes, &cod), c.cTexto);
        EXPECT_EQ(cod, c.cod);
        EXPECT_EQ(ATEXTOFICHERO(c.cTexto, cod), c.bytes);
    }
}
