// Connection settings files: every key written and read back, files written
// by other programs, the missing host, and a real server test.
#include "support/BaseDatosPrueba.h"
#include "support/FicherosPrueba.h"
#include "support/GuionPrueba.h"
#include "db/TConexionBD.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The bytes are written raw, with no encoding. An ASSERT inside a void helper leaves only the
// helper, so the calling test carries on even after a failed open.
void escribir(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

// Each test gets a fresh temporary folder, removed when the fixture is destroyed. guion collects
// the messages the code under test shows, read back through vistos().
class ConexionBD : public ::testing::Test {
protected:
    // An invalid temporary folder stops the test before any file is written.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString ruta(const QString& nombre) const { return dir.filePath(nombre); }
    GuionPrueba guion;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ConexionBD, TodasLasClavesDeIdaYVuelta)
{
    TConexionBD a(TConexionBD::NOMBRE_EMPRESA);
    a.setCarpeta(dir.path());
    EXPECT_FALSE(a.isExistINI());
    // The values hold commas, semicolons, "=", € and ñ, so they prove that values are written and
    // read back without being split or mis-encoded.
    a.cHost1 = QStringLiteral("servidor,principal");
    a.nPort1 = 5433;
    a.cEmpresa = QStringLiteral("empresa_peña");
    a.cUser = QStringLiteral("caja,1");
    a.cPassWord = QStringLiteral("cl;a,ve€=ñ");
    a.cDatabase = QStringLiteral("tienda");
    a.cEngineSQL2 = QStringLiteral("MYSQL");
    a.cHost2 = QStringLiteral("192.168.1.20");
    a.nPort2 = 6543;
    a.lReplicaON = true;
    a.lTiempoReal = true;
    a.nHostActivo = 1;
    a.nHostCaido = 2;
    // 123456789012 is beyond the 32-bit range, so the serial must be stored and read as a 64-bit
    // value.
    a.nSeriealSinc = 123456789012LL;
    ASSERT_TRUE(a.saveIni());
    EXPECT_TRUE(a.isExistINI());

    const QString cRuta = ruta(QStringLiteral("zorvempresa.zrv"));
    ASSERT_TRUE(QFile::exists(cRuta));
    EXPECT_EQ(MODOFICHERO(cRuta), 0600); // it holds a password
    const QByteArray bytes = LEERFICHERO(cRuta);
    // In Windows-1252 ñ is byte 0xF1 and € is byte 0x80, and each line ends in CR LF.
    EXPECT_TRUE(bytes.contains("EMPRESA=empresa_pe\xf1" "a\r\n")); // Windows-1252, CR LF
    EXPECT_TRUE(bytes.contains("PASSWORD=cl;a,ve\x80=\xf1\r\n"));

    // An upper-case name still finds the lower-case file written by a.
    TConexionBD b(QStringLiteral("ZORVEMPRESA"));
    b.setCarpeta(dir.path());
    EXPECT_TRUE(b.isExistINI());
    ASSERT_TRUE(b.loadIni());
    EXPECT_EQ(b.cHost1, a.cHost1);
    EXPECT_EQ(b.nPort1, a.nPort1);
    EXPECT_EQ(b.cEmpresa, a.cEmpresa);
    EXPECT_EQ(b.cUser, a.cUser);
    EXPECT_EQ(b.cPassWord, a.cPassWord);
    EXPECT_EQ(b.cDatabase, a.cDatabase);
    // cEngineSQL1 was never set on a, yet reads back as POSTGRES, its default.
    EXPECT_EQ(b.cEngineSQL1, u"POSTGRES");
    EXPECT_EQ(b.cEngineSQL2, a.cEngineSQL2);
    EXPECT_EQ(b.cHost2, a.cHost2);
    EXPECT_EQ(b.nPort2, a.nPort2);
    EXPECT_EQ(b.lReplicaON, true);
    EXPECT_EQ(b.lTiempoReal, true);
    EXPECT_EQ(b.nHostActivo, 1);
    EXPECT_EQ(b.nHostCaido, 2);
    EXPECT_EQ(b.nSeriealSinc, 123456789012LL);
    // ToString never shows the password, so it can be logged or displayed.
    EXPECT_FALSE(b.ToString().contains(a.cPassWord));
    EXPECT_TRUE(guion.vistos().empty());
}

TEST_F(ConexionBD, ValoresPorDefectoYFicheroSinClave)
{
    escribir(ruta(QStringLiteral("zorvempresa.zrv")), "[HOSTMASTER]\r\nHOST=10.0.0.5\r\n");
    TConexionBD c(TConexionBD::NOMBRE_EMPRESA);
    c.setCarpeta(dir.path());
    ASSERT_TRUE(c.loadIni());
    EXPECT_EQ(c.cHost1, u"10.0.0.5");
    EXPECT_EQ(c.nPort1, 5432);
    EXPECT_EQ(c.cEmpresa, u"empresa");
    EXPECT_EQ(c.cEngineSQL1, u"POSTGRES");
    EXPECT_EQ(c.cHost2, TConexionBD::HOST_LOCAL);
    EXPECT_EQ(c.nPort2, 5432);
    EXPECT_EQ(c.cUser, u"postgres");
    EXPECT_EQ(c.cDatabase, u"postgres");
    EXPECT_EQ(c.cPassWord, TPGconnection::PASSWORD_DEFECTO);
    EXPECT_FALSE(c.lReplicaON);
    EXPECT_EQ(c.nSeriealSinc, 0);
    // The lines are separated by CR LF, with none after the last one, and "Serial Sinc.:" has no
    // space before its value.
    EXPECT_EQ(c.ToString(), QStringLiteral("Fichero INI: zorvempresa.zrv\r\nHost1: 10.0.0.5\r\nnPort1: 5432\r\n"
                                           "Host2: 127.0.0.1\r\nnPort2: 5432\r\nEmpresa: empresa\r\n"
                                           "Réplica ON: No\r\nTiempo real: No\r\nHost Activo: 0\r\n"
                                           "Host caído: 0\r\nSerial Sinc.:0"));
    // Rewritten in full, the login defaults are not written out.
    ASSERT_TRUE(c.create());
    const QByteArray bytes = LEERFICHERO(ruta(QStringLiteral("zorvempresa.zrv")));
    EXPECT_TRUE(bytes.contains("[ESTADOBD]"));
    EXPECT_TRUE(bytes.contains("PORT=5432"));
    EXPECT_FALSE(bytes.contains("PASSWORD"));
    EXPECT_FALSE(bytes.contains("USER"));
    // Without a password too: it names the server's login.
    EXPECT_EQ(MODOFICHERO(ruta(QStringLiteral("zorvempresa.zrv"))), 0600);
}

TEST_F(ConexionBD, GuardarComoOtroFicheroConOtroEsquema)
{
    escribir(ruta(QStringLiteral("zorvconexion.zrv")), "; de la instalacion\r\n[HOSTMASTER]\r\nHOST=viejo\r\n");
    TConexionBD c(TConexionBD::NOMBRE_EMPRESA);
    c.setCarpeta(dir.path());
    c.cHost1 = QStringLiteral("srv-tienda");
    c.nPort1 = 5499;
    c.cEmpresa = QStringLiteral("empresa_tienda");
    c.cPassWord = QStringLiteral("otra");
    // The values are written to the connection file with the configuration schema in place of
    // cEmpresa, while the object itself is left unchanged.
    ASSERT_TRUE(c.saveIniComo(TConexionBD::FICHERO_CONEXION, TConexionBD::ESQUEMA_CONFIG));
    // The object keeps its own file (still missing) and schema.
    EXPECT_EQ(c.cNameIni, u"zorvempresa.zrv");
    EXPECT_EQ(c.cEmpresa, u"empresa_tienda");
    EXPECT_FALSE(c.isExistINI());
    // The existing file was found in another case and rewritten in place.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("zorvconexion.zrv")});
    TConexionBD d(TConexionBD::NOMBRE_CONEXION);
    d.setCarpeta(dir.path());
    ASSERT_TRUE(d.loadIni());
    EXPECT_EQ(d.cHost1, u"srv-tienda");
    EXPECT_EQ(d.nPort1, 5499);
    // The file holds ESQUEMA_CONFIG ("vantora_config"), not the object's "empresa_tienda".
    EXPECT_EQ(d.cEmpresa, u"vantora_config");
    EXPECT_EQ(d.cPassWord, u"otra");
    // Rewriting in place keeps the leading comment line of the installation's file.
    EXPECT_TRUE(LEERFICHERO(d.rutaIni()).startsWith("; de la instalacion"));
    EXPECT_EQ(MODOFICHERO(d.rutaIni()), 0600);
}

TEST_F(ConexionBD, FicheroEscritoPorOtroPrograma)
{
    const QString cRuta = ruta(QStringLiteral("zorvEmpresa.zrv"));
    // The file has a mixed-case name, a lower-case section, spaces around the key and the value,
    // mixed-case keys, a Windows-1252 ó (0xF3), an unknown key, and true written both as "1" and
    // as ".T.".
    escribir(cRuta, "; ajustes de la tienda\r\n"
                    "[hostmaster]\r\n"
                    "host = srv-tienda \r\n"
                    "Port=5499\r\n"
                    "Empresa=empresa_cami\xf3n\r\n"
                    "password=a,b;c\x80\r\n"
                    "OTRA=se conserva, con comas\r\n"
                    "[ESTADOBD]\r\n"
                    "LREPLICAON=1\r\n"
                    "LTIEMPOREAL=.T.\r\n"
                    "SERIALSINC=987654321\r\n");
    ::chmod(QFile::encodeName(cRuta).constData(), 0644);
    TConexionBD c(TConexionBD::NOMBRE_EMPRESA);
    c.setCarpeta(dir.path());
    EXPECT_TRUE(c.isExistINI());
    // The existing file is used under its own mixed-case name rather than a lower-case one.
    EXPECT_TRUE(c.rutaIni().endsWith(u"/zorvEmpresa.zrv"));
    ASSERT_TRUE(c.loadIni());
    EXPECT_EQ(c.cHost1, u"srv-tienda");
    EXPECT_EQ(c.nPort1, 5499);
    EXPECT_EQ(c.cEmpresa, u"empresa_camión");
    EXPECT_EQ(c.cPassWord, u"a,b;c€");
    EXPECT_TRUE(c.lReplicaON);
    EXPECT_TRUE(c.lTiempoReal);
    EXPECT_EQ(c.nSeriealSinc, 987654321);

    // create rewrites that same file, so the folder still holds exactly one file.
    ASSERT_TRUE(c.create());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("zorvEmpresa.zrv")});
    EXPECT_EQ(MODOFICHERO(cRuta), 0600); // a password in it: private from now on
    const QByteArray bytes = LEERFICHERO(cRuta);
    // The leading comment and the unknown key survive the rewrite, with their commas intact.
    EXPECT_TRUE(bytes.startsWith("; ajustes de la tienda\r\n"));
    EXPECT_TRUE(bytes.contains("OTRA=se conserva, con comas\r\n"));
    EXPECT_TRUE(bytes.contains("empresa_cami\xf3n\r\n"));
    TConexionBD d(TConexionBD::NOMBRE_EMPRESA);
    d.setCarpeta(dir.path());
    ASSERT_TRUE(d.loadIni());
    EXPECT_EQ(d.cPassWord, c.cPassWord);
    EXPECT_EQ(d.nPort1, 5499);
    EXPECT_TRUE(guion.vistos().empty());
}

TEST_F(ConexionBD, SinHostNoSeArranca)
{
    const QByteArray contenido("[HOSTMASTER]\r\nPORT=5432\r\nEMPRESA=vantora_config\r\n");
    escribir(ruta(QStringLiteral("zorvconexion.zrv")), contenido);
    TConexionBD c(TConexionBD::NOMBRE_CONEXION);
    c.setCarpeta(dir.path());
    // A file without HOST fails to load and shows a single "stop" message naming the file.
    EXPECT_FALSE(c.loadIni());
    ASSERT_EQ(guion.vistos().size(), 1u);
    EXPECT_EQ(guion.vistos()[0].tipo, u"stop");
    EXPECT_EQ(guion.vistos()[0].texto, u"Error leyendo el ini zorvconexion.zrv");
    // create refuses as well, leaving the file byte for byte as it was.
    EXPECT_FALSE(c.create());
    EXPECT_EQ(LEERFICHERO(ruta(QStringLiteral("zorvconexion.zrv"))), contenido);
}

TEST_F(ConexionBD, PruebaContraElServidor)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    const ServidorPrueba& s = bd.servidor();
    TConexionBD c(QString(), bd.nombre(), s.user, s.password);
    c.setCarpeta(dir.path());
    c.cEmpresa = TConexionBD::ESQUEMA_CONFIG;

    // Nobody listens on port 1: false, and no file.
    QString cVersion;
    // A refused port gives false, leaves cVersion empty and writes no settings file.
    EXPECT_FALSE(c.checkConnection(s.host, 1, cVersion, TConexionBD::NOMBRE_CONEXION));
    EXPECT_TRUE(cVersion.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // A successful check fills cVersion with the server's version string and, as the query below
    // shows, leaves the vantora_config schema in place.
    ASSERT_TRUE(c.checkConnection(s.host, s.port, cVersion, TConexionBD::NOMBRE_CONEXION));
    EXPECT_TRUE(cVersion.startsWith(u"PostgreSQL"));
    ASSERT_TRUE(c.oCon1);
    EXPECT_FALSE(c.oCon1->lConnect());
    EXPECT_EQ(bd.valor(QStringLiteral("SELECT count(*) FROM information_schema.schemata WHERE schema_name = "
                                      "'vantora_config'")),
              u"1");

    // The check wrote the connection file, so a new object reads back the host, port and schema
    // that were tested.
    TConexionBD leido(TConexionBD::NOMBRE_CONEXION, bd.nombre(), s.user, s.password);
    leido.setCarpeta(dir.path());
    ASSERT_TRUE(leido.isExistINI());
    ASSERT_TRUE(leido.loadIni());
    EXPECT_EQ(leido.cHost1, s.host);
    EXPECT_EQ(leido.nPort1, s.port);
    EXPECT_EQ(leido.cEmpresa, u"vantora_config");

    auto con1 = leido.getOcon1();
    ASSERT_TRUE(con1->lConnect());
    // The first connection carries cEmpresa's schema, while the one to the second host below
    // carries none.
    EXPECT_EQ(con1->cDatabase(), u"vantora_config");
    leido.cHost2 = s.host;
    leido.nPort2 = s.port;
    auto con2 = leido.getOcon2();
    ASSERT_TRUE(con2->lConnect());
    EXPECT_TRUE(con2->cDatabase().isEmpty());

    ASSERT_TRUE(leido.newConexion(QString(), s.host));
    // setEmpresa moves oCon1 to the new schema and writes it to the file, which is why a fresh
    // object then reads empresa_empresa.
    ASSERT_TRUE(leido.setEmpresa(QStringLiteral("empresa_empresa")));
    EXPECT_EQ(leido.oCon1->cDatabase(), u"empresa_empresa");
    TConexionBD otra(TConexionBD::NOMBRE_CONEXION);
    otra.setCarpeta(dir.path());
    ASSERT_TRUE(otra.loadIni());
    EXPECT_EQ(otra.cEmpresa, u"empresa_empresa");
}

// A value of a megabyte (a damaged or forged file): refused with one short
// message naming the file and the key, whichever key it is.
TEST_F(ConexionBD, ValorDemasiadoLargoSeRechazaNombrandoFicheroYClave)
{
    const QByteArray cLargo(1024 * 1024, 'h');
    const struct {
        const char* cSeccion;
        const char* cClave;
    } aCasos[] = {{"HOSTMASTER", "HOST"}, {"HOSTMASTER", "PASSWORD"}, {"HOSTSLAVE", "HOST"}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cClave);
        QByteArray c("[HOSTMASTER]\r\nHOST=127.0.0.1\r\nPORT=5432\r\n[HOSTSLAVE]\r\nHOST=127.0.0.2\r\n");
        // The oversized key is inserted right after its section header. For HOSTMASTER HOST this
        // places it before the ordinary HOST line, so the error must come from that value itself.
        c.replace(QByteArray("[") + k.cSeccion + "]\r\n", QByteArray("[") + k.cSeccion + "]\r\n" + k.cClave + "=" + cLargo + "\r\n");
        escribir(ruta(QStringLiteral("zorvconexion.zrv")), c);
        // The previous case's messages are cleared, so the size check below counts only this load.
        guion.olvidar();
        TConexionBD b(TConexionBD::NOMBRE_CONEXION);
        b.setCarpeta(dir.path());
        EXPECT_FALSE(b.loadIni());
        ASSERT_EQ(guion.vistos().size(), 1u);
        EXPECT_EQ(guion.vistos()[0].texto,
                  QStringLiteral("El fichero zorvconexion.zrv tiene un valor demasiado largo en la clave [%1] %2 "
                                 "(más de 1024 caracteres)")
                      .arg(QString::fromLatin1(k.cSeccion), QString::fromLatin1(k.cClave)));
        // cErrorIni keeps the same text that was shown.
        EXPECT_EQ(b.cErrorIni, guion.vistos()[0].texto);
    }
    // A value of the longest size taken is read.
    escribir(ruta(QStringLiteral("zorvconexion.zrv")),
             "[HOSTMASTER]\r\nHOST=" + QByteArray(1024, 'h') + "\r\n");
    guion.olvidar();
    TConexionBD b(TConexionBD::NOMBRE_CONEXION);
    b.setCarpeta(dir.path());
    EXPECT_TRUE(b.loadIni());
    EXPECT_EQ(b.cHost1.size(), 1024);
    EXPECT_TRUE(guion.vistos().empty());
}
