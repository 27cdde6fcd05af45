// Paths: the data folder from $VANTORA_HOME (or the home folder), Windows
// names resolved under it whatever their case, and the guard that keeps
// outside names inside their folder.
#include "base/TRutas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets environment variables for one test and puts the old values back.
class EntornoTemporal {
public:
    void fijar(const char* nombre, const QByteArray& valor)
    {
        guardados_.append({nombre, qgetenv(nombre), qEnvironmentVariableIsSet(nombre)});
        qputenv(nombre, valor);
    }
    void quitar(const char* nombre)
    {
        guardados_.append({nombre, qgetenv(nombre), qEnvironmentVariableIsSet(nombre)});
        qunsetenv(nombre);
    }
    ~EntornoTemporal()
    {
        for (auto it = guardados_.crbegin(); it != guardados_.crend(); ++it) {
            if (it->lEstaba)
                qputenv(it->cNombre, it->cValor);
            else
                qunsetenv(it->cNombre);
        }
    }

private:
    struct Guardado {
        const char* cNombre;
        QByteArray cValor;
        bool lEstaba;
    };
    QList<Guardado> guardados_;
};

mode_t modo(const QString& ruta)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

bool crear(const QString& ruta)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly);
}

bool enlazar(const QString& destino, const QString& enlace)
{
    return ::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(enlace).constData()) == 0;
}

class TRutasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        cDatos = tmp.filePath(QStringLiteral("datos"));
        entorno.fijar("VANTORA_HOME", QFile::encodeName(cDatos));
    }
    QTemporaryDir tmp;
    QString cDatos;
    EntornoTemporal entorno;
};

} // namespace

TEST_F(TRutasTest, CarpetaDeDatosCreadaPrivadaAlPrimerUso)
{
    ASSERT_FALSE(QFileInfo::exists(cDatos));
    EXPECT_EQ(RUTADATOS(), cDatos);
    EXPECT_TRUE(QFileInfo(cDatos).isDir());
    EXPECT_EQ(modo(cDatos), 0700u);

    // A given folder that exists keeps its mode.
    const QString otra = tmp.filePath(QStringLiteral("compartida"));
    ASSERT_TRUE(QDir().mkpath(otra));
    ASSERT_EQ(::chmod(QFile::encodeName(otra).constData(), 0750), 0);
    entorno.fijar("VANTORA_HOME", QFile::encodeName(otra + QStringLiteral("/")));
    EXPECT_EQ(RUTADATOS(), otra);
    EXPECT_EQ(modo(otra), 0750u);
}

TEST_F(TRutasTest, SinVariableLaCarpetaEstaEnElHogar)
{
    const QString hogar = tmp.filePath(QStringLiteral("hogar"));
    ASSERT_TRUE(QDir().mkpath(hogar));
    entorno.quitar("VANTORA_HOME");
    entorno.fijar("HOME", QFile::encodeName(hogar));
    const QString esperada = hogar + QStringLiteral("/.local/share/vantora");
    EXPECT_EQ(RUTADATOS(), esperada);
    EXPECT_TRUE(QFileInfo(esperada).isDir());
    EXPECT_EQ(modo(esperada), 0700u);
    EXPECT_EQ(RUTADATOS(QStringLiteral("Log.txt")), esperada + QStringLiteral("/Log.txt"));
}

TEST_F(TRutasTest, NombresWindowsBajoLaCarpetaDeDatos)
{
    ASSERT_TRUE(crear(cDatos + QStringLiteral("/Cache/LOGO_emp1.JPG")));
    ASSERT_TRUE(QDir().mkpath(cDatos + QStringLiteral("/certificados")));
    struct Caso {
        const char* nombre;
        const char* esperado; // relative to the data folder, or absolute when it starts with "/"
    };
    const Caso aCasos[] = {
        {"Log.txt", "Log.txt"},
        {"cache\\", "Cache/"},                   // the folder in its real case, separator kept
        {"cache\\logo_EMP1.jpg", "Cache/LOGO_emp1.JPG"},
        {"CACHE\\nuevo.lst", "Cache/nuevo.lst"}, // a new file in an existing folder
        {"temp\\", "temp/"},                     // nothing there yet: as given
        {".\\Certificados\\certempresa.ini", "certificados/certempresa.ini"},
        {"c:\\impreso.bmp", "impreso.bmp"},     // no drives here
        {"\\raiz.txt", "raiz.txt"},
        {"zorvConexion.zrv", "zorvConexion.zrv"},
        {"/tmp/fuera/../x.txt", "/tmp/x.txt"},  // an absolute Unix path as given
    };
    for (const Caso& c : aCasos) {
        const QString esperado = c.esperado[0] == '/' ? QString::fromUtf8(c.esperado)
                                                      : cDatos + u'/' + QString::fromUtf8(c.esperado);
        EXPECT_EQ(RUTADATOS(QString::fromUtf8(c.nombre)), esperado) << c.nombre;
    }
}

TEST_F(TRutasTest, BuscarFicheroPorComponentesSinMirarMayusculas)
{
    const QString base = tmp.filePath(QStringLiteral("arbol"));
    ASSERT_TRUE(crear(base + QStringLiteral("/Publi-Zorv/Publi-Images/Foto Ñ.PNG")));
    ASSERT_TRUE(crear(base + QStringLiteral("/dos/a.txt")));
    ASSERT_TRUE(crear(base + QStringLiteral("/dos/A.TXT")));
    struct Caso {
        const char* nombre;
        const char* esperado;
    };
    const Caso aCasos[] = {
        {"publi-zorv\\publi-images\\foto ñ.png", "Publi-Zorv/Publi-Images/Foto Ñ.PNG"},
        {"PUBLI-ZORV/publi-visor/x.publi", "Publi-Zorv/publi-visor/x.publi"},
        {"publi-zorv\\.\\publi-images\\..\\publi-images\\FOTO Ñ.png", "Publi-Zorv/Publi-Images/Foto Ñ.PNG"},
        {"dos\\A.TXT", "dos/A.TXT"}, // the exact spelling wins
        {"dos\\a.txt", "dos/a.txt"},
        {"no\\hay\\nada.txt", "no/hay/nada.txt"},
        {"", ""},
    };
    for (const Caso& c : aCasos) {
        const QString rel = QString::fromUtf8(c.esperado);
        EXPECT_EQ(BUSCARFICHERO(base, QString::fromUtf8(c.nombre)), rel.isEmpty() ? base : base + u'/' + rel)
            << c.nombre;
    }
    // A folder that does not exist: the name goes on as given.
    EXPECT_EQ(BUSCARFICHERO(base + QStringLiteral("/falta"), QStringLiteral("A\\b.TXT")),
              base + QStringLiteral("/falta/A/b.TXT"));
}

TEST_F(TRutasTest, DentroDeNoDejaSalirDeLaCarpeta)
{
    const QString destino = tmp.filePath(QStringLiteral("destino"));
    const QString fuera = tmp.filePath(QStringLiteral("fuera"));
    ASSERT_TRUE(QDir().mkpath(destino + QStringLiteral("/sub/interior")));
    ASSERT_TRUE(QDir().mkpath(fuera + QStringLiteral("/x")));
    ASSERT_TRUE(enlazar(fuera, destino + QStringLiteral("/afuera")));            // leads out
    ASSERT_TRUE(enlazar(destino + QStringLiteral("/sub"), destino + QStringLiteral("/atajo"))); // stays in
    ASSERT_TRUE(enlazar(QStringLiteral("../sub/interior"), destino + QStringLiteral("/sub/rel"))); // relative, in
    ASSERT_TRUE(enlazar(tmp.filePath(QStringLiteral("no-existe")), destino + QStringLiteral("/roto")));
    ASSERT_TRUE(enlazar(destino, tmp.filePath(QStringLiteral("destino-enlace"))));

    struct Caso {
        QString ruta;
        bool dentro;
    };
    const Caso aCasos[] = {
        {QStringLiteral("a.txt"), true},
        {QStringLiteral("sub/nuevo/b.txt"), true},
        {QStringLiteral("sub/../c.txt"), true},
        {QStringLiteral("./d.txt"), true},
        {QString(), true},
        {QStringLiteral("../e.txt"), false},
        {QStringLiteral("sub/../../e.txt"), false},
        {QStringLiteral("..\\e.txt"), false},                    // Windows separators too
        {QStringLiteral("sub\\..\\..\\e.txt"), false},
        {QStringLiteral("/etc/passwd"), false},                 // absolute names elsewhere
        {QStringLiteral("afuera/x/f.txt"), false},              // through a link out
        {QStringLiteral("afuera"), false},
        // ".." after a link is the parent of its target: "destino/fuera" for a
        // cleaner that works on the text, "<tmp>/fuera" for the system.
        {QStringLiteral("afuera/../fuera/g.txt"), false},
        {QStringLiteral("afuera/../destino/g.txt"), true},
        {QStringLiteral("atajo/interior/h.txt"), true},         // a link that stays inside
        {QStringLiteral("sub/rel/i.txt"), true},
        {QStringLiteral("roto"), false},                        // dangling link: could be created anywhere
        {QStringLiteral("nuevo/../../destino/j.txt"), true},    // leaves and comes back: same folder
        {destino + QStringLiteral("/k.txt"), true},             // absolute but inside
        {fuera + QStringLiteral("/../destino/l.txt"), true},
        {QStringLiteral("../destino-otra/m.txt"), false},       // a sibling whose name starts the same
    };
    for (const Caso& c : aCasos)
        EXPECT_EQ(DENTRODE(destino, c.ruta), c.dentro) << c.ruta.toStdString();

    // The folder given through a link of its own.
    EXPECT_TRUE(DENTRODE(tmp.filePath(QStringLiteral("destino-enlace")), QStringLiteral("n.txt")));
    EXPECT_FALSE(DENTRODE(tmp.filePath(QStringLiteral("destino-enlace")), QStringLiteral("../n.txt")));
    EXPECT_FALSE(DENTRODE(QString(), QStringLiteral("n.txt")));
    // The root folder contains everything.
    EXPECT_TRUE(DENTRODE(QStringLiteral("/"), QStringLiteral("etc/passwd")));
}

TEST_F(TRutasTest, CarpetaDelPrograma)
{
    // The test program lives in the build tree, not in a "bin" folder.
    const QString carpeta = RUTAPROGRAMA();
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
    EXPECT_EQ(carpeta, QFileInfo(QCoreApplication::applicationFilePath()).path());
}

// File dialogs open in the user's documents folder (the data folder when
// there is none), never in the program's working folder; a folder that
// exists is kept, a file name alone or one in a folder that is not there
// goes to the default folder.
TEST_F(TRutasTest, DialogosAbrenEnDocumentosOEnLaCarpetaDeDatos)
{
    const QString hogar = tmp.filePath(QStringLiteral("hogar"));
    ASSERT_TRUE(QDir().mkpath(hogar));
    entorno.fijar("HOME", QFile::encodeName(hogar));
    entorno.fijar("XDG_CONFIG_HOME", QFile::encodeName(tmp.filePath(QStringLiteral("config"))));
    EXPECT_EQ(CARPETADIALOGO(), RUTADATOS());
    EXPECT_EQ(CARPETADIALOGO(QStringLiteral("informe.pdf")), RUTADATOS() + QStringLiteral("/informe.pdf"));

    const QString docs = hogar + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(docs));
    const struct {
        QString cInicial, cEsperada;
    } aCasos[] = {
        {QString(), docs},
        {QStringLiteral("  "), docs},
        {QStringLiteral("informe.pdf"), docs + QStringLiteral("/informe.pdf")},
        {QStringLiteral("c:\\impreso.bmp"), docs + QStringLiteral("/impreso.bmp")},
        {QStringLiteral("/no/existe/remesa.xml"), docs + QStringLiteral("/remesa.xml")},
        {QStringLiteral("/no/existe/"), docs},
        {tmp.path(), tmp.path()},
        {tmp.filePath(QStringLiteral("logo.png")), tmp.filePath(QStringLiteral("logo.png"))},
    };
    for (const auto& c : aCasos)
        EXPECT_EQ(CARPETADIALOGO(c.cInicial), c.cEsperada) << c.cInicial.toStdString();
    EXPECT_NE(CARPETADIALOGO(), QDir::currentPath());
}
