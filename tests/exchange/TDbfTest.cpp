// The DBF reader and writer against outside tools: tables made by python-dbf
// read by us and by dbfread must give the same values, and tables we write
// must read back in dbfread as we meant them.
#include "exchange/TDbf.h"

#include "FicherosPrueba.h"
#include "exchange/DbfCrudo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

namespace {

QString oraculo()
{
    return (rutas::pruebas() + QStringLiteral("/exchange/datos/dbf_oraculo.py"));
}

// Runs the helper with the system python (it has python3-dbf and python3-dbfread).
QString python(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{ oraculo() } + args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "python falló: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString escapa(QString s)
{
    return s.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\t', QStringLiteral("\\t"))
        .replace(u'\r', QStringLiteral("\\r"))
        .replace(u'\n', QStringLiteral("\\n"));
}

QString canonico(const TValor& v)
{
    switch (v.tipo()) {
    case TValor::Tipo::Nulo:
        return QStringLiteral("NULL");
    case TValor::Tipo::Logico:
        return v.toLogico() ? QStringLiteral("T") : QStringLiteral("F");
    case TValor::Tipo::Fecha:
        return v.toFecha().isValid() ? v.toFecha().toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("NULL");
    case TValor::Tipo::Decimal:
        return v.toDecimal().toString(4);
    case TValor::Tipo::Bytes:
        return u'x' + QString::fromLatin1(v.toBytes().toHex());
    default:
        return escapa(v.toTexto());
    }
}

// Our reading in the helper's form: live records first, then the deleted ones.
// Fields named in `fuera` are left out.
QStringList leidoPorNosotros(const QString& cRuta, int nCodePage = 0, const QStringList& fuera = {})
{
    TDbf t;
    EXPECT_TRUE(t.abrir(cRuta, TDbf::Modo::Lectura, nCodePage)) << t.error().toStdString();
    QStringList vivas, borradas;
    for (int r = 1; t.ir(r); ++r) {
        QStringList l{ t.borrado() ? QStringLiteral("*") : QStringLiteral(" ") };
        for (int i = 0; i < t.campos().size(); ++i)
            if (!fuera.contains(t.campos()[i].cNombre))
                l << canonico(t.valor(i));
        (t.borrado() ? borradas : vivas) << l.join(u'\t');
    }
    return vivas + borradas;
}

QStringList leidoPorDbfread(const QString& cRuta, const QString& cEncoding = {}, const QStringList& fuera = {})
{
    QStringList args{ QStringLiteral("lee"), cRuta };
    if (!cEncoding.isEmpty())
        args << cEncoding;
    QStringList lineas = python(args).split(u'\n', Qt::SkipEmptyParts);
    if (fuera.isEmpty())
        return lineas;
    // The helper writes the fields in table order: drop the same columns.
    TDbf t;
    t.abrir(cRuta);
    QList<int> quitar;
    for (int i = 0; i < t.campos().size(); ++i)
        if (fuera.contains(t.campos()[i].cNombre))
            quitar << i + 1;
    for (QString& l : lineas) {
        QStringList partes = l.split(u'\t');
        for (int j = quitar.size() - 1; j >= 0; --j)
            partes.removeAt(quitar[j]);
        l = partes.join(u'\t');
    }
    return lineas;
}

class DbfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        python({ QStringLiteral("crea"), dir.path() });
    }
    QString ruta(const QString& n) const { return dir.filePath(n); }
    QTemporaryDir dir;
};

} // namespace

// Every field type of dBase III, FoxPro 2 and Visual FoxPro, memos in DBT and
// FPT, deleted records, empty dates and numbers, cp850 and cp1252 texts.
TEST_F(DbfTest, LeeComoDbfreadCadaTipoDeTabla)
{
    struct Caso {
        const char* fichero;
        int nCodePage;
        unsigned char nVersion;
    };
    for (const Caso& c : { Caso{ "db3.dbf", 850, 0x83 }, Caso{ "fox.dbf", 1252, 0xF5 }, Caso{ "vfp.dbf", 1252, 0x30 } }) {
        SCOPED_TRACE(c.fichero);
        TDbf t;
        ASSERT_TRUE(t.abrir(ruta(QString::fromLatin1(c.fichero))));
        EXPECT_EQ(t.codePage(), c.nCodePage);
        EXPECT_EQ(t.version(), c.nVersion);
        // dbfread does not look at the null flags: the nullable field is checked below.
        const QStringList fuera{ QStringLiteral("C_NUL") };
        EXPECT_EQ(leidoPorNosotros(ruta(QString::fromLatin1(c.fichero)), 0, fuera).join(u'\n').toStdString(),
            leidoPorDbfread(ruta(QString::fromLatin1(c.fichero)), {}, fuera).join(u'\n').toStdString());
    }
}

TEST_F(DbfTest, ValoresConcretosNulosYBorrados)
{
    TDbf t;
    ASSERT_TRUE(t.abrir(ruta(QStringLiteral("VFP.DBF")))); // any case of the name
    EXPECT_EQ(t.numRegistros(), 3);
    EXPECT_EQ(t.campo(QStringLiteral("c_nombre")), 1);
    EXPECT_EQ(t.campo(QStringLiteral("_NULLFLAGS")), -1);
    ASSERT_TRUE(t.ir(1));
    EXPECT_EQ(t.valor(QStringLiteral("C_NUL")).toTexto(), QString());
    EXPECT_EQ(t.valor(QStringLiteral("C_NOMBRE")).toTexto(), QStringLiteral("Muñoz"));
    EXPECT_EQ(t.valor(QStringLiteral("C_MONEDA")).toDecimal(), TDecimal::val(QStringLiteral("12.3456")));
    EXPECT_EQ(t.fechaHora(t.campo(QStringLiteral("C_MOMENTO"))),
        QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    ASSERT_TRUE(t.ir(2));
    EXPECT_TRUE(t.borrado());
    EXPECT_EQ(t.valor(QStringLiteral("C_NUL")).toTexto(), QStringLiteral("abc"));
    ASSERT_TRUE(t.ir(3));
    EXPECT_FALSE(t.borrado());
    EXPECT_FALSE(t.valor(QStringLiteral("C_FECHA")).toFecha().isValid());
    EXPECT_FALSE(t.ir(4));
    EXPECT_FALSE(t.ir(0));
}

// Null flags: written by us, read by python-dbf (which keeps one bit per field
// in order; the nullable field is the first one, so both rules agree).
TEST_F(DbfTest, NulosDeVisualFoxPro)
{
    {
        TDbf t;
        ASSERT_TRUE(t.abrir(ruta(QStringLiteral("vfp.dbf")), TDbf::Modo::Escritura));
        ASSERT_TRUE(t.ir(1));
        ASSERT_TRUE(t.poner(QStringLiteral("C_NUL"), TValor()));
        ASSERT_TRUE(t.grabar());
        ASSERT_TRUE(t.ir(3));
        ASSERT_TRUE(t.poner(QStringLiteral("C_NUL"), TValor(QStringLiteral("def"))));
        ASSERT_TRUE(t.grabar());
    }
    EXPECT_EQ(python({ QStringLiteral("nulos"), ruta(QStringLiteral("vfp.dbf")) }).toStdString(), "None\nabc\ndef\n");
    TDbf t;
    ASSERT_TRUE(t.abrir(ruta(QStringLiteral("vfp.dbf"))));
    ASSERT_TRUE(t.ir(1));
    EXPECT_TRUE(t.valor(0).esNulo());
    ASSERT_TRUE(t.ir(3));
    EXPECT_EQ(t.valor(0).toTexto(), QStringLiteral("def"));
}

// The language byte says cp850; a caller that knows better overrides it, and
// reads what dbfread reads with the same encoding forced.
TEST_F(DbfTest, CodigoDePaginaForzado)
{
    EXPECT_EQ(leidoPorNosotros(ruta(QStringLiteral("db3.dbf")), 1252).join(u'\n').toStdString(),
        leidoPorDbfread(ruta(QStringLiteral("db3.dbf")), QStringLiteral("cp1252")).join(u'\n').toStdString());
    TDbf t;
    ASSERT_TRUE(t.abrir(ruta(QStringLiteral("db3.dbf"))));
    ASSERT_TRUE(t.ir(1));
    EXPECT_EQ(t.valor(0).toTexto(), QStringLiteral("Ñandú Peña"));
}

// Appends, changes in place and delete marks, on each kind of table and memo
// file, then the table is read back by dbfread.
TEST_F(DbfTest, EscribeYDbfreadLoLee)
{
    QList<TDbf::Campo> campos;
    for (auto [n, tipo, l, d] : { std::tuple{ "C_NOMBRE", 'C', 12, 0 }, std::tuple{ "C_NUM", 'N', 7, 2 },
             std::tuple{ "C_FECHA", 'D', 8, 0 }, std::tuple{ "C_OK", 'L', 1, 0 }, std::tuple{ "C_NOTA", 'M', 10, 0 },
             std::tuple{ "C_ENTERO", 'I', 4, 0 } }) {
        TDbf::Campo c;
        c.cNombre = QString::fromLatin1(n);
        c.cTipo = tipo;
        c.nLongitud = l;
        c.nDecimales = d;
        campos << c;
    }
    ASSERT_TRUE(TDbf::crear(ruta(QStringLiteral("nueva.dbf")), 0x30, campos, 1252));

    struct Caso {
        const char* fichero;
        const char* esperado;
    };
    const Caso casos[] = {
        { "db3.dbf",
            " \tsin fecha\tNULL\tNULL\tNULL\tNULL\t\n"
            " \tAñadido ñ\t-1.0000\t7.0000\tNULL\tF\tmemo nuevo ñ\n"
            "*\tcambiado\t8.2500\tNULL\t2025-01-31\tT\tnota 2\n"
            "*\tborrado\t1.0000\t1.0000\tNULL\tF\t\n" },
        { "fox.dbf", nullptr },
        { "nueva.dbf", nullptr },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        const QString r = ruta(QString::fromLatin1(c.fichero));
        {
            TDbf t;
            ASSERT_TRUE(t.abrir(r, TDbf::Modo::Escritura)) << t.error().toStdString();
            if (t.numRegistros() == 0) {
                t.blanco();
                t.poner(QStringLiteral("C_NOMBRE"), TValor(QStringLiteral("primero")));
                ASSERT_TRUE(t.anadir());
            }
            const int nAntes = t.numRegistros();
            t.blanco();
            ASSERT_TRUE(t.poner(QStringLiteral("C_NOMBRE"), TValor(QStringLiteral("Añadido ñ"))));
            ASSERT_TRUE(t.poner(QStringLiteral("C_NUM"), TValor(TDecimal(-1))));
            ASSERT_TRUE(t.poner(QStringLiteral("C_NOTA"), TValor::memo(QStringLiteral("memo nuevo ñ"))));
            if (t.campo(QStringLiteral("C_ENT")) >= 0) {
                ASSERT_TRUE(t.poner(QStringLiteral("C_ENT"), TValor(7)));
            }
            if (t.campo(QStringLiteral("C_OK")) >= 0) {
                ASSERT_TRUE(t.poner(QStringLiteral("C_OK"), TValor(false)));
            }
            ASSERT_TRUE(t.anadir()) << t.error().toStdString();
            EXPECT_EQ(t.numRegistros(), nAntes + 1);
            // Record 1 changed in place and marked deleted; a number too wide is refused.
            ASSERT_TRUE(t.ir(1));
            ASSERT_TRUE(t.poner(QStringLiteral("C_NOMBRE"), TValor(QStringLiteral("cambiado"))));
            ASSERT_TRUE(t.poner(QStringLiteral("C_NUM"), TValor(TDecimal::val(QStringLiteral("8.25")))));
            ASSERT_TRUE(t.poner(QStringLiteral("C_FECHA"), TValor(QDate(2025, 1, 31))));
            ASSERT_TRUE(t.poner(QStringLiteral("C_OK"), TValor(true)));
            ASSERT_TRUE(t.poner(QStringLiteral("C_NOTA"), TValor::memo(QStringLiteral("nota 2"))));
            if (t.campo(QStringLiteral("C_ENT")) >= 0) {
                ASSERT_TRUE(t.poner(QStringLiteral("C_ENT"), TValor()));
            }
            EXPECT_FALSE(t.poner(QStringLiteral("C_NUM"), TValor(TDecimal(1234567))));
            ASSERT_TRUE(t.grabar());
            ASSERT_TRUE(t.borrar());
        }
        const QStringList nuestro = leidoPorNosotros(r);
        const QStringList suyo = leidoPorDbfread(r);
        EXPECT_EQ(nuestro.join(u'\n').toStdString(), suyo.join(u'\n').toStdString());
        if (c.esperado) {
            EXPECT_EQ((suyo.join(u'\n') + u'\n').toStdString(), std::string(c.esperado));
        }
        EXPECT_TRUE(suyo.join(u'\n').contains(QStringLiteral("*\tcambiado\t8.25"))) << suyo.join(u'\n').toStdString();
        EXPECT_TRUE(suyo.join(u'\n').contains(QStringLiteral("Añadido ñ")));
        EXPECT_TRUE(suyo.join(u'\n').contains(QStringLiteral("memo nuevo ñ")));
    }
}

TEST_F(DbfTest, VaciarDejaLaTablaSinRegistros)
{
    const QString r = ruta(QStringLiteral("fox.dbf"));
    {
        TDbf t;
        ASSERT_TRUE(t.abrir(r, TDbf::Modo::Escritura));
        ASSERT_TRUE(t.vaciar());
        t.blanco();
        t.poner(QStringLiteral("C_NOTA"), TValor::memo(QStringLiteral("tras vaciar")));
        ASSERT_TRUE(t.anadir());
    }
    const QStringList suyo = leidoPorDbfread(r);
    ASSERT_EQ(suyo.size(), 1);
    EXPECT_TRUE(suyo[0].contains(QStringLiteral("tras vaciar")));
}

TEST_F(DbfTest, FicherosMalos)
{
    struct Caso {
        const char* nombre;
        QByteArray bytes;
    };
    QByteArray cabeceraLarga(32, '\0');
    cabeceraLarga[0] = 0x03;
    cabeceraLarga[8] = char(0xFF); // header longer than the file
    cabeceraLarga[9] = 0x7F;
    cabeceraLarga[10] = 10;
    for (const Caso& c : { Caso{ "corta.dbf", QByteArray("\x03\x01\x02", 3) }, Caso{ "cabecera.dbf", cabeceraLarga } }) {
        SCOPED_TRACE(c.nombre);
        QFile f(ruta(QString::fromLatin1(c.nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        TDbf t;
        EXPECT_FALSE(t.abrir(f.fileName()));
        EXPECT_FALSE(t.error().isEmpty());
        EXPECT_FALSE(t.ir(1));
    }
    TDbf t;
    EXPECT_FALSE(t.abrir(ruta(QStringLiteral("no-existe.dbf"))));
    // A record count larger than the file holds is cut to the records there.
    QByteArray b = LEERFICHERO(ruta(QStringLiteral("db3.dbf")));
    b[4] = 100;
    QFile f(ruta(QStringLiteral("cortada.dbf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
    f.close();
    ASSERT_TRUE(t.abrir(f.fileName()));
    EXPECT_EQ(t.numRegistros(), 3);
}

// A lock held by another program (python's fcntl, the same advisory locks)
// keeps ours out until it is released.
TEST_F(DbfTest, BloqueosDeOtroProceso)
{
    const QString r = ruta(QStringLiteral("fox.dbf"));
    TDbf t;
    ASSERT_TRUE(t.abrir(r, TDbf::Modo::Escritura));
    struct Caso {
        const char* que;
        QString inicio, largo;
        bool fichero, registro1;
    };
    const QString reg2 = QString::number(t.longitudCabecera() + t.longitudRegistro());
    const QString largo = QString::number(t.longitudRegistro());
    for (const Caso& c : { Caso{ "fichero entero", QStringLiteral("0"), QStringLiteral("0"), false, false },
             Caso{ "registro 2", reg2, largo, false, true } }) {
        SCOPED_TRACE(c.que);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import fcntl,sys,os\n"
                               "f=open(sys.argv[1],'r+b')\n"
                               "fcntl.lockf(f, fcntl.LOCK_EX, int(sys.argv[3]), int(sys.argv[2]), os.SEEK_SET)\n"
                               "print('ok', flush=True)\n"
                               "sys.stdin.read()\n"),
                r, c.inicio, c.largo });
        ASSERT_TRUE(p.waitForReadyRead(20000));
        EXPECT_EQ(t.bloqueaFichero(2), c.fichero);
        EXPECT_EQ(t.bloqueaRegistro(1, 1), c.registro1);
        t.desbloqueaRegistro(1);
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_TRUE(t.bloqueaFichero(1));
        t.desbloqueaFichero();
    }
}

// Two terminals writing one table (two handles, each with its own locks):
// appends read the record count under the lock, so none is lost, and an
// update by a handle that opened before another's append keeps that record.
TEST_F(DbfTest, DosEscritoresEnLaMismaTabla)
{
    TDbf::Campo c;
    c.cNombre = QStringLiteral("C_NOMBRE");
    c.cTipo = 'C';
    c.nLongitud = 10;
    const QString r = ruta(QStringLiteral("compartida.dbf"));
    ASSERT_TRUE(TDbf::crear(r, 0x03, { c }));
    TDbf a, b;
    ASSERT_TRUE(a.abrir(r, TDbf::Modo::Escritura));
    ASSERT_TRUE(b.abrir(r, TDbf::Modo::Escritura)); // both see 0 records
    auto anade = [](TDbf& t, const char* n) {
        t.blanco();
        t.poner(0, TValor(QString::fromLatin1(n)));
        return t.anadir();
    };
    ASSERT_TRUE(anade(a, "a1"));
    ASSERT_TRUE(anade(b, "b1"));
    ASSERT_TRUE(anade(a, "a2"));
    ASSERT_TRUE(anade(b, "b2"));
    EXPECT_EQ(b.recno(), 4);

    // A third handle opened now; then "a" appends; the third one changes record 1.
    TDbf v;
    ASSERT_TRUE(v.abrir(r, TDbf::Modo::Escritura));
    ASSERT_TRUE(anade(a, "a3"));
    ASSERT_TRUE(v.bloqueaRegistro(1));
    ASSERT_TRUE(v.ir(1));
    v.poner(0, TValor(QStringLiteral("a1 nuevo")));
    ASSERT_TRUE(v.grabar());
    v.desbloqueaRegistro(1);
    // The record appended after it opened is still within reach of its loop.
    int nVistos = 0;
    for (int n = 1; v.ir(n); ++n)
        ++nVistos;
    EXPECT_EQ(nVistos, 5);

    // Each handle's locks keep the other out: the whole file held by one
    // refuses the other's append and record locks.
    ASSERT_TRUE(a.bloqueaFichero(1));
    EXPECT_FALSE(b.bloqueaRegistro(2, 1));
    EXPECT_FALSE(anade(b, "nunca"));
    a.desbloqueaFichero();
    ASSERT_TRUE(b.bloqueaRegistro(2, 1));
    EXPECT_FALSE(a.bloqueaFichero(1));
    b.desbloqueaRegistro(2);

    const QStringList suyo = leidoPorDbfread(r);
    EXPECT_EQ(suyo.join(u'|').toStdString(), " \ta1 nuevo| \tb1| \ta2| \tb2| \ta3");
}

// pgdbf as a second reader: the rows of a table python-dbf wrote (cp850,
// DBT memo, a deleted record) read the same by us and by pgdbf, and a table
// we write reads in pgdbf as we meant it. pgdbf skips deleted records and
// shows a blank logical as false, so logicals are left out here.
TEST_F(DbfTest, PgdbfLeeLoMismo)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pgdbf")).isEmpty())
        GTEST_SKIP() << "pgdbf no está instalado (scripts/install-deps)";
    auto pgdbf = [](const QString& cRuta, const QString& cMemo, const char* cCodificacion) {
        QProcess p;
        QStringList a{ QStringLiteral("-s"), QString::fromLatin1(cCodificacion) };
        if (!cMemo.isEmpty())
            a << QStringLiteral("-m") << cMemo;
        p.start(QStringLiteral("pgdbf"), a << cRuta);
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QStringList aFilas;
        bool lDatos = false;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
            if (l == u"\\.")
                break;
            if (lDatos)
                aFilas << l;
            lDatos = lDatos || l.startsWith(QStringLiteral("\\COPY"));
        }
        return aFilas;
    };
    // Ours in pgdbf's text: live records only, logicals left out.
    auto nuestro = [](const QString& cRuta) {
        TDbf t;
        EXPECT_TRUE(t.abrir(cRuta));
        QStringList aFilas;
        for (int r = 1; t.ir(r); ++r) {
            if (t.borrado())
                continue;
            QStringList l;
            for (int i = 0; i < t.campos().size(); ++i) {
                const TDbf::Campo& c = t.campos()[i];
                const TValor v = t.valor(i);
                if (c.cTipo == 'L')
                    l << QString();
                else if (c.cTipo == 'N')
                    l << (v.esNulo() ? QStringLiteral("\\N") : v.toDecimal().toString(c.nDecimales));
                else if (c.cTipo == 'D')
                    l << (v.toFecha().isValid() ? v.toFecha().toString(Qt::ISODate) : QStringLiteral("\\N"));
                else
                    l << escapa(v.toTexto());
            }
            aFilas << l.join(u'\t');
        }
        return aFilas;
    };
    auto sinLogicos = [](QStringList a, int nCampo) {
        for (QString& f : a) {
            QStringList p = f.split(u'\t');
            p[nCampo].clear();
            f = p.join(u'\t');
        }
        return a;
    };
    const QStringList aDb3 = pgdbf(ruta(QStringLiteral("db3.dbf")), ruta(QStringLiteral("db3.dbt")), "cp850");
    EXPECT_EQ(aDb3.size(), 2);
    EXPECT_EQ(sinLogicos(aDb3, 4), nuestro(ruta(QStringLiteral("db3.dbf"))));

    QList<TDbf::Campo> campos;
    for (auto [n, tipo, l, d] : { std::tuple{ "C_NOMBRE", 'C', 14, 0 }, std::tuple{ "C_IMPORTE", 'N', 10, 2 },
             std::tuple{ "C_FECHA", 'D', 8, 0 }, std::tuple{ "C_NOTA", 'M', 10, 0 } }) {
        TDbf::Campo c;
        c.cNombre = QString::fromLatin1(n);
        c.cTipo = tipo;
        c.nLongitud = l;
        c.nDecimales = d;
        campos << c;
    }
    const QString r = ruta(QStringLiteral("escrita.dbf"));
    ASSERT_TRUE(TDbf::crear(r, 0x03, campos, 1252));
    {
        TDbf t;
        ASSERT_TRUE(t.abrir(r, TDbf::Modo::Escritura));
        t.blanco();
        t.poner(0, TValor(QStringLiteral("Peña €")));
        t.poner(1, TValor(TDecimal::val(QStringLiteral("-1234.5"))));
        t.poner(2, TValor(QDate(2024, 12, 31)));
        t.poner(3, TValor::memo(QStringLiteral("dos\r\nlíneas")));
        ASSERT_TRUE(t.anadir());
        t.blanco();
        t.poner(0, TValor(QStringLiteral("vacío")));
        ASSERT_TRUE(t.anadir());
        t.blanco();
        t.poner(0, TValor(QStringLiteral("borrado")));
        ASSERT_TRUE(t.anadir());
        ASSERT_TRUE(t.borrar());
    }
    const QStringList aEscrita = pgdbf(r, ruta(QStringLiteral("escrita.dbt")), "cp1252");
    EXPECT_EQ(aEscrita, (QStringList{ QStringLiteral("Peña €\t-1234.50\t2024-12-31\tdos\\r\\nlíneas"),
                            QStringLiteral("vacío\t\\N\t\\N\t") }));
    EXPECT_EQ(aEscrita, nuestro(r));
}


// A field whose declared length does not fit its type, or whose null bit lies
// beyond _NullFlags, refuses the table with a message naming table and field;
// no record is ever read from it (binary numbers once read 4 or 8 bytes
// whatever the length, a varchar of length 0 its byte -1).
TEST_F(DbfTest, CamposMalDeclaradosRechazanLaTabla)
{
    QList<CampoCrudo> nueveVarchar;
    for (const char* n : { "V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9" })
        nueveVarchar.append({ n, 'V', 3 });
    nueveVarchar.append({ "_NullFlags", '0', 1, 0x05 });
    struct Caso {
        const char* nombre;
        QList<CampoCrudo> campos;
        QString cError;
    };
    const QList<Caso> casos{
        { "entero", { { "CODIGO", 'C', 4 }, { "N", 'I', 1 } }, TDbf::MSG_CAMPO_LONGITUD.arg(QStringLiteral("entero.dbf"), QStringLiteral("N"), QStringLiteral("I")).arg(1) },
        { "moneda", { { "PRECIO", 'Y', 4 } }, TDbf::MSG_CAMPO_LONGITUD.arg(QStringLiteral("moneda.dbf"), QStringLiteral("PRECIO"), QStringLiteral("Y")).arg(4) },
        { "momento", { { "ALTA", 'T', 7 } }, TDbf::MSG_CAMPO_LONGITUD.arg(QStringLiteral("momento.dbf"), QStringLiteral("ALTA"), QStringLiteral("T")).arg(7) },
        { "doble", { { "PESO", 'B', 2 } }, TDbf::MSG_CAMPO_LONGITUD.arg(QStringLiteral("doble.dbf"), QStringLiteral("PESO"), QStringLiteral("B")).arg(2) },
        { "varcero", { { "NOTA", 'V', 0 }, { "_NullFlags", '0', 1, 0x05 } },
            TDbf::MSG_CAMPO_LONGITUD.arg(QStringLiteral("varcero.dbf"), QStringLiteral("NOTA"), QStringLiteral("V")).arg(0) },
        { "nulos", nueveVarchar, TDbf::MSG_CAMPO_NULO.arg(QStringLiteral("nulos.dbf"), QStringLiteral("V9")) },
        // A nullable varchar takes two bits: E's second one is the ninth.
        { "nulable", { { "A", 'C', 2, 0x02 }, { "B", 'V', 4, 0x02 }, { "C", 'V', 4, 0x02 }, { "D", 'V', 4, 0x02 },
                         { "E", 'V', 4, 0x02 }, { "_NullFlags", '0', 1, 0x05 } },
            TDbf::MSG_CAMPO_NULO.arg(QStringLiteral("nulable.dbf"), QStringLiteral("E")) },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString r = ruta(QString::fromLatin1(c.nombre) + QStringLiteral(".dbf"));
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tablaCruda(c.campos, { QByteArray(" \x01\x02\x03\x04\x05\x06\x07\x08", 9) }));
        f.close();
        TDbf t;
        EXPECT_FALSE(t.abrir(r));
        EXPECT_EQ(t.error(), c.cError);
        EXPECT_FALSE(t.ir(1));
    }
}

// A varchar shorter than its field keeps its length in the last byte; a
// length byte beyond the field gives the field's bytes, never the length
// byte itself nor anything past the field.
TEST_F(DbfTest, VarcharConSuLongitud)
{
    const QList<CampoCrudo> campos{ { "NOTA", 'V', 6 }, { "RESTO", 'C', 2 }, { "_NullFlags", '0', 1, 0x05 } };
    const QString r = ruta(QStringLiteral("var.dbf"));
    QFile f(r);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tablaCruda(campos, { QByteArray(" abc\0\0\x03zz\x01", 10), QByteArray(" abcdef" "zz\x00", 10),
                                   QByteArray(" abcde\xC8zz\x01", 10) }));
    f.close();
    TDbf t;
    ASSERT_TRUE(t.abrir(r)) << t.error().toStdString();
    ASSERT_TRUE(t.ir(1));
    EXPECT_EQ(t.valor(0).toTexto(), QStringLiteral("abc"));
    ASSERT_TRUE(t.ir(2));
    EXPECT_EQ(t.valor(0).toTexto(), QStringLiteral("abcdef"));
    ASSERT_TRUE(t.ir(3));
    EXPECT_EQ(t.valor(0).toTexto(), QStringLiteral("abcde"));
    EXPECT_EQ(t.valor(1).toTexto(), QStringLiteral("zz"));
}

// A memo file whose header names a next free block far past its end (or
// inside the header) is damaged: a memo written to it is refused with a
// message, instead of being written gigabytes out (a sparse file that the
// next reading of the memo then walks for ever) or over the header.
TEST_F(DbfTest, MemoConCabeceraDanadaNoSeEscribeLejos)
{
    TDbf::Campo c;
    c.cNombre = QStringLiteral("C_NOTA");
    c.cTipo = 'M';
    c.nLongitud = 10;
    for (const auto& [nVersion, cMemo] : { std::pair{ 0x03, "m3.dbt" }, std::pair{ 0x30, "m30.fpt" } }) {
        SCOPED_TRACE(cMemo);
        const QString r = ruta(QString::fromLatin1(cMemo).section(u'.', 0, 0) + QStringLiteral(".dbf"));
        ASSERT_TRUE(TDbf::crear(r, static_cast<unsigned char>(nVersion), { c }));
        const QString m = ruta(QString::fromLatin1(cMemo));
        for (const quint32 nSiguiente : { 0x1A312020u, 0u }) {
            QFile f(m);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            char cab[4];
            for (int i = 0; i < 4; ++i) // little-endian in a .dbt, big-endian in a .fpt
                cab[nVersion == 0x03 ? i : 3 - i] = char((nSiguiente >> (8 * i)) & 0xFF);
            f.write(cab, 4);
            f.close();
            const qint64 nAntes = QFileInfo(m).size();
            TDbf t;
            ASSERT_TRUE(t.abrir(r, TDbf::Modo::Escritura)) << t.error().toStdString();
            t.blanco();
            EXPECT_FALSE(t.poner(0, TValor(QStringLiteral("hola"))));
            EXPECT_TRUE(t.error().startsWith(QStringLiteral("Fichero de memos no válido: "))) << t.error().toStdString();
            t.cerrar();
            EXPECT_EQ(QFileInfo(m).size(), nAntes);
        }
    }
}

// A header that counts more records than the file holds (a damaged or
// forged table) is read as the records there, also when appending: the new
// record goes at the real end, never megabytes out into a sparse file that
// a reading then walks record by record.
TEST_F(DbfTest, CuentaDeLaCabeceraMayorQueElFichero)
{
    const QString r = ruta(QStringLiteral("cuenta.dbf"));
    QByteArray b = tablaCruda({ { "NOMBRE", 'C', 10 } }, { " uno", " dos" });
    const int nCab = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
    b[4] = char(0x02); // 4,259,842 records
    b[5] = char(0x00);
    b[6] = char(0x41);
    b[7] = char(0x00);
    {
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    TDbf t;
    ASSERT_TRUE(t.abrir(r, TDbf::Modo::Escritura)) << t.error().toStdString();
    EXPECT_EQ(t.numRegistros(), 2);
    t.blanco();
    ASSERT_TRUE(t.poner(0, TValor(QStringLiteral("tres"))));
    ASSERT_TRUE(t.anadir()) << t.error().toStdString();
    EXPECT_EQ(t.numRegistros(), 3);
    EXPECT_EQ(QFileInfo(r).size(), nCab + 3 * 11 + 1);
    EXPECT_FALSE(t.ir(4));
    ASSERT_TRUE(t.ir(3));
    EXPECT_EQ(t.valor(0).toTexto(), QStringLiteral("tres"));
    ASSERT_TRUE(t.ir(1));
    EXPECT_EQ(t.valor(0).toTexto(), QStringLiteral("uno"));
}

// A logical field longer than one byte (older tables have them) is written
// as its letter padded with blanks: the writer never copies more than it made.
TEST_F(DbfTest, LogicoDeVariosBytes)
{
    const QString r = ruta(QStringLiteral("logico.dbf"));
    {
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tablaCruda({ { "OK", 'L', 3 }, { "RESTO", 'C', 2 } }, { " T  zz" }));
    }
    {
        TDbf t;
        ASSERT_TRUE(t.abrir(r, TDbf::Modo::Escritura)) << t.error().toStdString();
        ASSERT_TRUE(t.ir(1));
        EXPECT_TRUE(t.valor(0).toLogico());
        ASSERT_TRUE(t.poner(0, TValor(false)));
        ASSERT_TRUE(t.grabar());
    }
    const QByteArray b = LEERFICHERO(r);
    const int nCab = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
    EXPECT_EQ(b.mid(nCab, 6), QByteArray(" F  zz"));
}

// A header whose length does not match its field list (too short, one byte
// too long, no fields at all) would read every record shifted: refused.
TEST_F(DbfTest, CabeceraQueNoCorrespondeASusCampos)
{
    for (const char* cTabla : {"db3.dbf", "fox.dbf", "vfp.dbf"}) {
        const QByteArray b = LEERFICHERO(ruta(QString::fromLatin1(cTabla)));
        ASSERT_GT(b.size(), 64);
        const int nCab = static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
        {
            TDbf t;
            ASSERT_TRUE(t.abrir(ruta(QString::fromLatin1(cTabla)))) << t.error().toStdString();
        }
        for (const int nMala : {nCab + 1, nCab - 32, 65, 33}) {
            SCOPED_TRACE(std::string(cTabla) + " " + std::to_string(nMala));
            QByteArray m = b;
            m[8] = char(nMala & 0xFF);
            m[9] = char(nMala >> 8);
            QFile f(ruta(QStringLiteral("mala.dbf")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(m);
            f.close();
            TDbf t;
            EXPECT_FALSE(t.abrir(f.fileName()));
            EXPECT_FALSE(t.error().isEmpty());
            EXPECT_TRUE(t.campos().isEmpty());
            EXPECT_FALSE(t.ir(1));
        }
    }
}
