// The text form of memory datasets (publicity projects): values as the
// hexadecimal ASCII codes of the decimal digits of each byte.
#include "base/TCodec1252.h"
#include "db/TFormaTexto.h"
#include "db/TMarrayDataSet.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// The encoding of one byte worked out independently: decimal digits, each
// written as two hexadecimal digits of its character code.
std::string codigoEsperado(int byte)
{
    std::string r;
    for (char d : std::to_string(byte)) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(d));
        r += hex;
    }
    return r;
}

TEstructura estructura(const QStringList& tipos)
{
    TEstructura a;
    for (int i = 0; i < tipos.size(); ++i) {
        TCampoSQL c;
        c.cNombre = QStringLiteral("F%1").arg(i + 1);
        c.cTipo = tipos.at(i);
        c.nLen = tipos.at(i) == u"C" ? 300 : 0;
        a.append(c);
    }
    return a;
}

} // namespace

TEST(FormaTexto, CadaByteDe0a255SeCodificaYVuelve)
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray uno(1, static_cast<char>(b));
        const QByteArray codigo = CODIFICAVALORTEXTO(uno);
        EXPECT_EQ(codigo.toStdString(), codigoEsperado(b)) << "byte " << b;
        const auto vuelta = DECODIFICAVALORTEXTO(codigo);
        ASSERT_TRUE(vuelta.has_value()) << "byte " << b;
        EXPECT_EQ(*vuelta, uno) << "byte " << b;
    }
}

TEST(FormaTexto, TodosLosBytesEnUnValorBytesYEnUnTexto)
{
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(static_cast<char>(b));

    TMarrayDataSet m(QStringLiteral("BYTES"), estructura({QStringLiteral("B"), QStringLiteral("C")}));
    m.appendRow({TValor(todos), TValor(DE1252(todos))});
    const QByteArray forma = m.saveToString();
    // Only hexadecimal digits and the separators may appear in the form.
    for (char c : forma)
        ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) || c == 'x' || c == ',' || c == 'z') << c;

    TMarrayDataSet n(QStringLiteral("BYTES"), estructura({QStringLiteral("B"), QStringLiteral("C")}));
    ASSERT_TRUE(n.restoreFromString(forma));
    ASSERT_EQ(n.RecCount(), 1);
    EXPECT_EQ(n.fieldGet(1).toBytes(), todos);
    EXPECT_EQ(A1252(n.fieldGet(2).toString()), todos);
}

TEST(FormaTexto, FilaDeEjemploConTextoNumeroFechaYLogico)
{
    TMarrayDataSet m(QStringLiteral("X"), QList<TFila>{{TValor(QStringLiteral("Ab")), TValor(TDecimal::val("12.5")),
                                                         TValor(QDate(2024, 3, 15)), TValor(true)}});
    EXPECT_EQ(m.saveToString(), QByteArray("3635x3938,3439x3530x3436x3533,3530x3438x3530x3532x3438x3531x3439x3533,3834"));
}

TEST(FormaTexto, VueltaCompletaPorTiposYTextosConSeparadores)
{
    const TEstructura tipos = estructura({QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("D"),
                                          QStringLiteral("L"), QStringLiteral("M")});
    struct Caso {
        const char* nombre;
        TFila fila;
    };
    const QList<Caso> casos = {
        {"separadores en el texto", {TValor(QStringLiteral("a,b x z,zx")), TValor(TDecimal(-3)), TValor(QDate(1999, 12, 31)), TValor(false), TValor::memo(QStringLiteral("zzz"))}},
        {"texto vacío", {TValor(QString()), TValor(TDecimal(0)), TValor(QDate()), TValor(true), TValor::memo(QString())}},
        {"euro y eñe", {TValor(QStringLiteral("€ ñÑ")), TValor(TDecimal::val("1234567890123.123456")), TValor(QDate(2024, 2, 29)), TValor(true), TValor::memo(QStringLiteral("línea\r\notra"))}},
    };
    for (const Caso& c : casos) {
        TMarrayDataSet m(QStringLiteral("X"), tipos);
        m.appendRow(c.fila);
        m.appendRow(c.fila);
        TMarrayDataSet n(QStringLiteral("X"), tipos);
        ASSERT_TRUE(n.restoreFromString(m.saveToString())) << c.nombre;
        ASSERT_EQ(n.RecCount(), 2) << c.nombre;
        for (int r = 1; r <= 2; ++r)
            for (int i = 1; i <= 5; ++i)
                EXPECT_EQ(n.fieldGetFromRecno(i, r).toString(), c.fila.at(i - 1).toString()) << c.nombre << " " << i;
    }
}

TEST(FormaTexto, CodigosDeEuroYEnie)
{
    TMarrayDataSet m(QStringLiteral("X"), QList<TFila>{{TValor(QStringLiteral("€")), TValor(QStringLiteral("ñ"))}});
    // "€" is code 128 and "ñ" 241 in Windows-1252.
    EXPECT_EQ(m.saveToString(), QByteArray("313238,323431"));
}

TEST(FormaTexto, DatasetVacioYValorNulo)
{
    TMarrayDataSet vacio(QStringLiteral("X"), estructura({QStringLiteral("C")}));
    EXPECT_EQ(vacio.saveToString(), QByteArray());
    ASSERT_TRUE(vacio.restoreFromString(QByteArray()));
    EXPECT_EQ(vacio.RecCount(), 0);

    // A value that is missing keeps its place, so the next values stay in their fields.
    TMarrayDataSet m(QStringLiteral("X"), estructura({QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("N")}));
    m.appendRow({TValor(QStringLiteral("a")), TValor(), TValor(TDecimal(7))});
    TMarrayDataSet n(QStringLiteral("X"), estructura({QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("N")}));
    ASSERT_TRUE(n.restoreFromString(m.saveToString()));
    EXPECT_EQ(n.fieldGet(1).toString(), QStringLiteral("a"));
    EXPECT_EQ(n.fieldGet(2).toString(), QString());
    EXPECT_EQ(n.fieldGet(3).toDecimal(), TDecimal(7));
}

TEST(FormaTexto, FilaConMasValoresQueCamposSeSalta)
{
    TMarrayDataSet n(QStringLiteral("X"), estructura({QStringLiteral("C")}));
    // Second row has two values for a dataset of one field; the third has one.
    ASSERT_TRUE(n.restoreFromString("3635z3635,3636z3636"));
    ASSERT_EQ(n.RecCount(), 2);
    EXPECT_EQ(n.fieldGetFromRecno(1, 1).toString(), QStringLiteral("A"));
    EXPECT_EQ(n.fieldGetFromRecno(1, 2).toString(), QStringLiteral("B"));
}

TEST(FormaTexto, TextoDaniadoNoAnadeNada)
{
    const char* casos[] = {
        "3G",         // not hexadecimal
        "363",        // odd number of digits
        "4141",       // pairs that are not decimal digits
        "3635x",      // a trailing "x"
        "x3635",      // an empty piece
        "323536",     // 256 is no byte
        "3130303030", // five digits
        "3635z3G",    // a damaged second row: not even the first is added
    };
    for (const char* c : casos) {
        TMarrayDataSet n(QStringLiteral("X"), estructura({QStringLiteral("C")}));
        EXPECT_FALSE(n.restoreFromString(c)) << c;
        EXPECT_EQ(n.RecCount(), 0) << c;
    }
}

// A project file is read a piece at a time: wherever the pieces are cut (in
// a pair of digits, at an "x", a "," or a "z"), the rows and the verdict are
// those of the text read whole.
TEST(FormaTexto, LeidoATrozosEsLoMismoQueLeidoEntero)
{
    const TEstructura tipos = estructura({QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("N")});
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(static_cast<char>(b));
    TMarrayDataSet m(QStringLiteral("X"), tipos);
    m.appendRow({TValor(QStringLiteral("a,b x z")), TValor(todos), TValor(TDecimal::val("-12.25"))});
    m.appendRow({TValor(QString()), TValor(QByteArray()), TValor(TDecimal(0))});
    m.appendRow({TValor(QStringLiteral("ñ€")), TValor(QByteArray("z,x")), TValor(TDecimal(7))});
    const QByteArray bueno = m.saveToString();

    struct Caso {
        const char* nombre;
        QByteArray texto;
        bool ok;
        int filas;
    };
    const QList<Caso> casos = {
        {"tres filas", bueno, true, 3},
        {"fila vacía en medio", "3635zz3636", true, 3},
        {"fila con un valor de más, dañado, se salta", "3635z3636,,3G,3637", true, 1},
        {"valor que falta", "3635,", true, 1},
        {"x final", bueno + "x", false, 0},
        {"par cortado al final", bueno.chopped(1), false, 0},
        {"dañado en la última fila", bueno + "z3G", false, 0},
        {"dañado en la primera", "3G" + bueno, false, 0},
        {"byte 256", "323536", false, 0},
    };
    for (const Caso& c : casos) {
        TMarrayDataSet entero(QStringLiteral("X"), tipos);
        EXPECT_EQ(entero.restoreFromString(c.texto), c.ok) << c.nombre;
        EXPECT_EQ(entero.RecCount(), c.filas) << c.nombre;
        for (qint64 nTrozo : {1, 2, 3, 5, 7, 64, 1 << 20}) {
            QBuffer b;
            b.setData(c.texto);
            ASSERT_TRUE(b.open(QIODevice::ReadOnly));
            TMarrayDataSet trozos(QStringLiteral("X"), tipos);
            EXPECT_EQ(trozos.restoreFromDevice(b, nTrozo), c.ok) << c.nombre << " a trozos de " << nTrozo;
            ASSERT_EQ(trozos.RecCount(), entero.RecCount()) << c.nombre << " a trozos de " << nTrozo;
            for (int r = 1; r <= trozos.RecCount(); ++r)
                for (int i = 1; i <= 3; ++i)
                    EXPECT_EQ(trozos.fieldGetFromRecno(i, r), entero.fieldGetFromRecno(i, r))
                        << c.nombre << " a trozos de " << nTrozo << " fila " << r << " campo " << i;
        }
    }
    // What was written comes back.
    TMarrayDataSet n(QStringLiteral("X"), tipos);
    QBuffer b;
    b.setData(bueno);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    ASSERT_TRUE(n.restoreFromDevice(b, 3));
    EXPECT_EQ(n.fieldGetFromRecno(2, 1).toBytes(), todos);
    EXPECT_EQ(n.fieldGetFromRecno(1, 3).toString(), QStringLiteral("ñ€"));
    EXPECT_EQ(n.fieldGetFromRecno(2, 3).toBytes(), QByteArray("z,x"));
}

// A device that fails mid-way adds nothing.
TEST(FormaTexto, DispositivoQueFallaNoAnadeNada)
{
    class Fallido : public QBuffer {
    protected:
        qint64 readData(char* p, qint64 n) override { return pos() >= 4 ? -1 : QBuffer::readData(p, std::min<qint64>(n, 4)); }
    };
    Fallido f;
    f.setData("3635z3636z3637");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TMarrayDataSet n(QStringLiteral("X"), estructura({QStringLiteral("C")}));
    EXPECT_FALSE(n.restoreFromDevice(f, 4));
    EXPECT_EQ(n.RecCount(), 0);
}

// Written to a device, a picture's text goes out in pieces: the largest write
// stays far below the whole value's text, and the text is the same as the
// one made whole, whatever the piece. A device that refuses a write fails
// the save.
TEST(FormaTexto, EscritoADispositivoATrozos)
{
    class Contador : public QBuffer {
    public:
        qint64 nMayor = 0;
        qint64 nFallarDesde = -1; // a write starting at or past this position fails

    protected:
        qint64 writeData(const char* p, qint64 n) override
        {
            if (nFallarDesde >= 0 && pos() >= nFallarDesde)
                return -1;
            nMayor = std::max(nMayor, n);
            return QBuffer::writeData(p, n);
        }
    };
    QByteArray foto(1 << 20, '\0');
    for (qsizetype i = 0; i < foto.size(); ++i)
        foto[i] = static_cast<char>((i * 131 + 7) % 256);
    const TEstructura tipos = estructura({QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("N")});
    TMarrayDataSet m(QStringLiteral("X"), tipos);
    m.appendRow({TValor(QStringLiteral("Fotos")), TValor(), TValor(TDecimal(0))});
    m.appendRow({TValor(QStringLiteral("foto1.jpg")), TValor(foto), TValor(TDecimal(1))});
    m.appendRow({TValor(QStringLiteral("ñ€")), TValor(QByteArray("z,x")), TValor(TDecimal::val("-2.5"))});
    const QByteArray entero = m.saveToString();

    // Pieces of every size, the smallest ones on a small picture.
    TMarrayDataSet pequeno(QStringLiteral("X"), tipos);
    pequeno.appendRow({TValor(QStringLiteral("ñ€")), TValor(foto.left(1000)), TValor(TDecimal::val("-2.5"))});
    for (qint64 nTrozo : {qint64(1), qint64(3), qint64(1000), qint64(1) << 18}) {
        const TMarrayDataSet& ds = nTrozo < 1000 ? pequeno : m;
        Contador d;
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        ASSERT_TRUE(ds.saveToDevice(d, nTrozo)) << nTrozo;
        EXPECT_EQ(d.data(), ds.saveToString()) << nTrozo;
    }
    // The default piece: the 1 MB picture is about 7 MB of text.
    Contador d;
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    ASSERT_TRUE(m.saveToDevice(d));
    EXPECT_LT(d.nMayor, 2 << 20);
    TMarrayDataSet n(QStringLiteral("X"), tipos);
    ASSERT_TRUE(n.restoreFromString(d.data()));
    EXPECT_EQ(n.fieldGetFromRecno(2, 2).toBytes(), foto);

    Contador roto;
    roto.nFallarDesde = entero.size() / 2;
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    EXPECT_FALSE(m.saveToDevice(roto));
}
