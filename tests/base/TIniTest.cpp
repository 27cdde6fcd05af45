// INI files: Windows semantics (first match, case-insensitive names, values
// verbatim), lines preserved on rewrite, Windows-1252 bytes on disk, atomic
// private saves.
#include "base/TIni.h"

#include "base/TCodec1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A settings file as an editor on Windows leaves it: comments, blank lines,
// a line before any section, an unknown line, blanks around "=".
const char* const kFichero =
    "; Conexión del terminal\r\n"
    "Suelta=antes de secciones\r\n"
    "\r\n"
    "[HOSTMASTER]\r\n"
    "Host = 192.168.1.10\r\n"
    "Puerto=5432\r\n"
    "; la clave va cifrada\r\n"
    "# también se admite este comentario\r\n"
    "Clave=a;b=c, d ;e\r\n"
    "línea sin igual\r\n"
    "Nombre= Peña del Ñandú \r\n"
    "Vacio=\r\n"
    "Comillas=\"entre comillas\"\r\n"
    "\r\n"
    "[ ESTADOBD ]\r\n"
    "Activo=.T.\r\n"
    "puerto=1\r\n"
    "Puerto=2\r\n"
    "\r\n"
    "\r\n"
    "[hostmaster]\r\n"
    "Extra=de la segunda sección\r\n";

QString texto(const char* s)
{
    return QString::fromUtf8(s);
}

mode_t modo(const QString& ruta)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

QByteArray leerBytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool escribirBytes(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}

// Keeps the umask of the process and puts it back.
class UmaskFijo {
public:
    explicit UmaskFijo(mode_t m) : anterior_(::umask(m)) {}
    ~UmaskFijo() { ::umask(anterior_); }

private:
    mode_t anterior_;
};

} // namespace

TEST(TIniTest, ReescribirSinCambiosDevuelveElMismoTexto)
{
    TIni ini;
    ini.fromText(texto(kFichero));
    EXPECT_EQ(ini.toText(), texto(kFichero));

    // LF-only files come back with CR LF and nothing else changed.
    QString soloLf = texto(kFichero);
    soloLf.remove(u'\r');
    ini.fromText(soloLf);
    EXPECT_EQ(ini.toText(), texto(kFichero));

    // The last line without its line break is still a line.
    QString sinFinal = texto(kFichero);
    sinFinal.chop(2);
    ini.fromText(sinFinal);
    EXPECT_EQ(ini.toText(), texto(kFichero));
}

TEST(TIniTest, LeeValoresComoWindows)
{
    TIni ini;
    ini.fromText(texto(kFichero));
    struct Caso {
        const char* seccion;
        const char* clave;
        const char* esperado; // nullptr: missing, the default comes back
    };
    const Caso aCasos[] = {
        {"HOSTMASTER", "Host", "192.168.1.10"},
        {"hostmaster", "HOST", "192.168.1.10"}, // names in any case
        {"HOSTMASTER", "Clave", "a;b=c, d ;e"}, // ";" "=" "," inside kept
        {"HOSTMASTER", "Nombre", "Peña del Ñandú"}, // outer blanks trimmed
        {"HOSTMASTER", "Vacio", ""},
        {"HOSTMASTER", "Comillas", "\"entre comillas\""},
        {"ESTADOBD", "Activo", ".T."}, // "[ ESTADOBD ]": blanks around the name
        {"ESTADOBD", "PUERTO", "1"},   // a repeated key: the first one
        {"HOSTMASTER", "Extra", nullptr}, // a repeated section: only the first is read
        {"HOSTMASTER", "; la clave va cifrada", nullptr},
        {"HOSTMASTER", "# también se admite este comentario", nullptr},
        {"HOSTMASTER", "línea sin igual", nullptr},
        {"", "Suelta", nullptr}, // lines before the first section are no keys
        {"NOEXISTE", "Host", nullptr},
    };
    for (const Caso& c : aCasos) {
        const QString s = texto(c.seccion), k = texto(c.clave);
        const QString obtenido = ini.leerTexto(s, k, QStringLiteral("<defecto>"));
        EXPECT_EQ(obtenido, c.esperado ? texto(c.esperado) : QStringLiteral("<defecto>")) << c.seccion << "/" << c.clave;
        EXPECT_EQ(ini.existe(s, k), c.esperado != nullptr) << c.seccion << "/" << c.clave;
    }
    EXPECT_EQ(ini.secciones(), (QStringList{QStringLiteral("HOSTMASTER"), QStringLiteral("ESTADOBD")}));
    EXPECT_EQ(ini.claves(QStringLiteral("estadobd")), (QStringList{QStringLiteral("Activo"), QStringLiteral("puerto")}));
    EXPECT_TRUE(ini.existeSeccion(QStringLiteral("EstadoBD")));
    EXPECT_FALSE(ini.existeSeccion(QString()));
}

TEST(TIniTest, EscribirCambiaSoloLoNecesario)
{
    TIni ini;
    ini.fromText(texto(kFichero));
    ini.escribirTexto(QStringLiteral("hostmaster"), QStringLiteral("HOST"), QStringLiteral("servidor, 2"));
    ini.escribirTexto(QStringLiteral("ESTADOBD"), QStringLiteral("Nueva"), QStringLiteral("x=1;y"));
    ini.escribirTexto(QStringLiteral("HOSTMASTER"), QStringLiteral("Otra"), QStringLiteral("ñ"));
    ini.escribirTexto(QStringLiteral("NUEVA"), QStringLiteral("Clave"), QStringLiteral("v"));
    ini.borrarClave(QStringLiteral("HOSTMASTER"), QStringLiteral("vacio"));

    QString esperado = texto(kFichero);
    // The key keeps its spelling and its blanks up to the value.
    esperado.replace(QStringLiteral("Host = 192.168.1.10\r\n"), QStringLiteral("Host = servidor, 2\r\n"));
    esperado.replace(QStringLiteral("Vacio=\r\n"), QString());
    // A new key goes after the section's last line, before its blank lines.
    esperado.replace(QStringLiteral("Comillas=\"entre comillas\"\r\n"),
                     QStringLiteral("Comillas=\"entre comillas\"\r\nOtra=ñ\r\n"));
    esperado.replace(QStringLiteral("Puerto=2\r\n"), QStringLiteral("Puerto=2\r\nNueva=x=1;y\r\n"));
    // A new section at the end, after a blank line.
    esperado += QStringLiteral("\r\n[NUEVA]\r\nClave=v\r\n");
    EXPECT_EQ(ini.toText(), esperado);

    ini.borrarSeccion(QStringLiteral("hostmaster")); // both sections of that name
    EXPECT_FALSE(ini.existeSeccion(QStringLiteral("HOSTMASTER")));
    EXPECT_FALSE(ini.toText().contains(QStringLiteral("Extra=")));
    EXPECT_TRUE(ini.toText().startsWith(QStringLiteral("; Conexión del terminal\r\nSuelta=antes")));
}

TEST(TIniTest, UnValorConSaltosDeLineaNoCreaOtrasClaves)
{
    TIni ini;
    ini.escribirTexto(QStringLiteral("DATOS"), QStringLiteral("Nombre"),
                      QStringLiteral("x\r\n[HOSTMASTER]\r\nPassword=robada\nHost=otro"));
    TIni leido;
    leido.fromBytes(ini.toBytes());
    EXPECT_EQ(leido.secciones(), QStringList{QStringLiteral("DATOS")});
    EXPECT_EQ(leido.claves(QStringLiteral("DATOS")), QStringList{QStringLiteral("Nombre")});
    EXPECT_FALSE(leido.existe(QStringLiteral("HOSTMASTER"), QStringLiteral("Password")));
}

TEST(TIniTest, IniVacioRecibeSeccionesYClaves)
{
    TIni ini; // never read
    EXPECT_EQ(ini.leerTexto(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("d")), QStringLiteral("d"));
    ini.escribirTexto(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("1"));
    ini.escribirTexto(QStringLiteral("B"), QStringLiteral("c"), QStringLiteral("2"));
    EXPECT_EQ(ini.toText(), QStringLiteral("[A]\r\nb=1\r\n\r\n[B]\r\nc=2\r\n"));
}

TEST(TIniTest, BytesWindows1252DeOtroProgramaYUtf8ConBom)
{
    // As a Windows program writes it: one byte per character.
    const QByteArray cp1252("[EMPRESA]\r\nNombre=Pe\xF1" "a \x80 5,50\r\nNota=\x93" "cita\x94 \x85\r\n");
    TIni ini;
    ini.fromBytes(cp1252);
    EXPECT_EQ(ini.leerTexto(QStringLiteral("empresa"), QStringLiteral("nombre")), QStringLiteral("Peña € 5,50"));
    EXPECT_EQ(ini.leerTexto(QStringLiteral("EMPRESA"), QStringLiteral("Nota")), QStringLiteral("“cita” …"));
    EXPECT_EQ(ini.toBytes(), cp1252); // written back byte for byte

    // A file saved as UTF-8 with a byte order mark is read as UTF-8 ...
    TIni utf8;
    utf8.fromBytes(QByteArray("\xEF\xBB\xBF[EMPRESA]\r\nNombre=Pe\xC3\xB1" "a \xE2\x82\xAC\r\n"));
    EXPECT_EQ(utf8.leerTexto(QStringLiteral("EMPRESA"), QStringLiteral("Nombre")), QStringLiteral("Peña €"));
    // ... and written in Windows-1252.
    bool perdida = true;
    EXPECT_EQ(utf8.toBytes(&perdida), QByteArray("[EMPRESA]\r\nNombre=Pe\xF1" "a \x80\r\n"));
    EXPECT_FALSE(perdida);

    utf8.escribirTexto(QStringLiteral("EMPRESA"), QStringLiteral("Ciudad"), QStringLiteral("東京"));
    EXPECT_TRUE(utf8.toBytes(&perdida).contains("Ciudad=??"));
    EXPECT_TRUE(perdida);
}

TEST(TIniTest, LogicosYEnterosVanYVuelven)
{
    TIni ini;
    const int aEnteros[] = {0, 1, -1, 5432, 2147483647, -2147483647 - 1};
    for (int n : aEnteros)
        ini.escribirEntero(QStringLiteral("N"), QStringLiteral("v") + QString::number(n), n);
    ini.escribirLogico(QStringLiteral("L"), QStringLiteral("si"), true);
    ini.escribirLogico(QStringLiteral("L"), QStringLiteral("no"), false);

    TIni leido;
    leido.fromBytes(ini.toBytes());
    for (int n : aEnteros)
        EXPECT_EQ(leido.leerEntero(QStringLiteral("N"), QStringLiteral("v") + QString::number(n), 77), n);
    EXPECT_EQ(leido.leerTexto(QStringLiteral("L"), QStringLiteral("si")), QStringLiteral(".T."));
    EXPECT_EQ(leido.leerTexto(QStringLiteral("L"), QStringLiteral("no")), QStringLiteral(".F."));
    EXPECT_TRUE(leido.leerLogico(QStringLiteral("L"), QStringLiteral("si"), false));
    EXPECT_FALSE(leido.leerLogico(QStringLiteral("L"), QStringLiteral("no"), true));

    // Values other programs and older versions wrote.
    TIni otros;
    otros.fromText(QStringLiteral("[X]\nt1=S\nt2=1\nt3=true\nt4=yes\nt5=.t.\nf1=N\nf2=0\nf3=False\nf4=no\nf5=.F.\n"
                                  "raro=quizá\nvacio=\nn1=12abc\nn2=abc\nn3= -7 \nn4=99999999999\nn5=\n"));
    for (const char* k : {"t1", "t2", "t3", "t4", "t5"})
        EXPECT_TRUE(otros.leerLogico(QStringLiteral("X"), QString::fromLatin1(k), false)) << k;
    for (const char* k : {"f1", "f2", "f3", "f4", "f5"})
        EXPECT_FALSE(otros.leerLogico(QStringLiteral("X"), QString::fromLatin1(k), true)) << k;
    for (bool defecto : {true, false}) {
        EXPECT_EQ(otros.leerLogico(QStringLiteral("X"), QStringLiteral("raro"), defecto), defecto);
        EXPECT_EQ(otros.leerLogico(QStringLiteral("X"), QStringLiteral("vacio"), defecto), defecto);
        EXPECT_EQ(otros.leerLogico(QStringLiteral("X"), QStringLiteral("falta"), defecto), defecto);
    }
    EXPECT_EQ(otros.leerEntero(QStringLiteral("X"), QStringLiteral("n1"), 5), 12); // leading digits
    EXPECT_EQ(otros.leerEntero(QStringLiteral("X"), QStringLiteral("n2"), 5), 0);  // none at all
    EXPECT_EQ(otros.leerEntero(QStringLiteral("X"), QStringLiteral("n3"), 5), -7);
    EXPECT_EQ(otros.leerEntero(QStringLiteral("X"), QStringLiteral("n4"), 5), 2147483647); // no wrap-around
    EXPECT_EQ(otros.leerEntero(QStringLiteral("X"), QStringLiteral("n5"), 5), 5);
    EXPECT_EQ(otros.leerEntero(QStringLiteral("X"), QStringLiteral("falta"), 5), 5);
}

TEST(TIniTest, GuardarPrivadoEsModo0600YNoDejaTemporales)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("zorvConexion.zrv"));
    UmaskFijo umask(0); // a careless umask must not open it up

    TIni ini;
    ini.escribirTexto(QStringLiteral("HOSTMASTER"), QStringLiteral("Password"), QStringLiteral("sécret"));
    ASSERT_TRUE(ini.guardar(ruta, true));
    EXPECT_EQ(modo(ruta), 0600u);
    EXPECT_EQ(leerBytes(ruta), QByteArray("[HOSTMASTER]\r\nPassword=s\xE9" "cret\r\n"));

    // Replacing a file that others could read leaves a private one.
    ASSERT_TRUE(::chmod(QFile::encodeName(ruta).constData(), 0644) == 0);
    ASSERT_TRUE(ini.guardar(ruta, true));
    EXPECT_EQ(modo(ruta), 0600u);

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zorvConexion.zrv")});
}

TEST(TIniTest, GuardarNormalRespetaElModoExistenteYElUmask)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    UmaskFijo umask(022);
    TIni ini;
    ini.escribirTexto(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));

    const QString nueva = dir.filePath(QStringLiteral("nueva.ini"));
    ASSERT_TRUE(ini.guardar(nueva));
    EXPECT_EQ(modo(nueva), 0644u);

    const QString cerrada = dir.filePath(QStringLiteral("cerrada.ini"));
    ASSERT_TRUE(escribirBytes(cerrada, "viejo"));
    ASSERT_TRUE(::chmod(QFile::encodeName(cerrada).constData(), 0600) == 0);
    ASSERT_TRUE(ini.guardar(cerrada));
    EXPECT_EQ(modo(cerrada), 0600u);
    EXPECT_EQ(leerBytes(cerrada), QByteArray("[A]\r\nb=c\r\n"));
}

TEST(TIniTest, LeerYGuardarConRuta)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("step.ini"));

    TIni falta(ruta); // does not exist yet
    EXPECT_EQ(falta.ruta(), ruta);
    EXPECT_TRUE(falta.secciones().isEmpty());
    TIni otra;
    EXPECT_FALSE(otra.leer(ruta));

    ASSERT_TRUE(escribirBytes(ruta, A1252(texto(kFichero))));
    TIni ini(ruta);
    ini.escribirEntero(QStringLiteral("ESTADOBD"), QStringLiteral("Version"), 7);
    ASSERT_TRUE(ini.guardar());
    TIni releido;
    ASSERT_TRUE(releido.leer(ruta));
    EXPECT_EQ(releido.leerEntero(QStringLiteral("estadobd"), QStringLiteral("version")), 7);
    EXPECT_EQ(releido.leerTexto(QStringLiteral("HOSTMASTER"), QStringLiteral("Nombre")), QStringLiteral("Peña del Ñandú"));
    EXPECT_EQ(releido.toText(),
              texto(kFichero).replace(QStringLiteral("Puerto=2\r\n"), QStringLiteral("Puerto=2\r\nVersion=7\r\n")));

    // A folder that does not exist: nothing written, false.
    EXPECT_FALSE(ini.guardar(dir.filePath(QStringLiteral("no/existe.ini"))));
    // A folder that cannot be written (when not running as root): the old file stays.
    if (::geteuid() != 0) {
        ASSERT_TRUE(::chmod(QFile::encodeName(dir.path()).constData(), 0500) == 0);
        ini.escribirEntero(QStringLiteral("ESTADOBD"), QStringLiteral("Version"), 8);
        EXPECT_FALSE(ini.guardar());
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
        TIni igual(ruta);
        EXPECT_EQ(igual.leerEntero(QStringLiteral("ESTADOBD"), QStringLiteral("Version")), 7);
    }
}

// A damaged file's over-long value is named by its section and key; names
// that are themselves huge are cut, so the message stays one short line.
TEST(TIniTest, ValorLargoSeNombraConNombresCortos)
{
    const QString cLargo(2000, u'B');
    struct Caso {
        QString cTexto, cNombre;
    } const aCasos[] = {
        {QStringLiteral("[HOSTMASTER]\r\nHOST=") + cLargo + QStringLiteral("\r\n"), QStringLiteral("[HOSTMASTER] HOST")},
        {u'[' + QString(5000, u'S') + QStringLiteral("]\r\nHOST=") + cLargo, u'[' + QString(40, u'S') + QStringLiteral("…] HOST")},
        {QStringLiteral("[HOSTMASTER]\r\n") + QString(5000, u'K') + u'=' + cLargo, QStringLiteral("[HOSTMASTER] ") + QString(40, u'K') + u'…'},
        {QStringLiteral("[HOSTMASTER]\r\nHOST=127.0.0.1"), QString()},
    };
    for (const Caso& c : aCasos) {
        TIni ini;
        ini.fromText(c.cTexto);
        EXPECT_EQ(ini.claveDemasiadoLarga(), c.cNombre);
        EXPECT_LT(ini.errorLargo().size(), 200);
    }
}
