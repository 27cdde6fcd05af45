// The private PostgreSQL cluster of scripts/run, as a new user meets it: the
// settings it writes are read back after the program rewrote them, a stopped
// cluster (a reboot) is started again by the next run, and a data folder that
// cannot be written is named in Spanish.
#include "db/TConexionBD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include "RutasPrueba.h"

namespace {

QString script(const char* cNombre)
{
    return (rutas::fuentes() + QStringLiteral("/scripts/")) + QString::fromLatin1(cNombre);
}

struct Salida {
    int nCodigo = -1;
    QString cOut, cErr;
};

Salida ejecutar(const QString& cPrograma, const QStringList& aArgs, const QString& cHome)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("VANTORA_HOME"), cHome);
    p.setProcessEnvironment(e);
    p.start(cPrograma, aArgs);
    Salida s;
    if (!p.waitForFinished(180000))
        return s;
    s.nCodigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.cOut = QString::fromUtf8(p.readAllStandardOutput());
    s.cErr = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// The cluster folder the script names in "Servidor PostgreSQL privado en 127.0.0.1:PORT (DIR)".
QString carpetaCluster(const QString& cOut, int* nPuerto)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("privado en 127\\.0\\.0\\.1:(\\d+) \\((.+)\\)")).match(cOut);
    if (!m.hasMatch())
        return QString();
    *nPuerto = m.captured(1).toInt();
    return m.captured(2);
}

bool aceptaConexiones(int nPuerto)
{
    return QProcess::execute(QStringLiteral("/usr/lib/postgresql/15/bin/pg_isready"),
                             {QStringLiteral("-q"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                              QStringLiteral("-p"), QString::number(nPuerto)}) == 0;
}

} // namespace

// scripts/run, quit, the cluster stopped (a reboot), scripts/run again: the
// cluster comes back. The settings are the ones the program leaves behind
// (it reads and writes them again at every start).
TEST(ServidorPrivado, VuelveAArrancarTrasPararse)
{
    QTemporaryDir dir;
    const QString cHome = dir.filePath(QStringLiteral("home"));
    Salida s = ejecutar(script("private-server"), {QStringLiteral("start")}, cHome);
    ASSERT_EQ(s.nCodigo, 0) << s.cErr.toStdString();
    int nPuerto = 0;
    const QString cCluster = carpetaCluster(s.cOut, &nPuerto);
    ASSERT_FALSE(cCluster.isEmpty()) << s.cOut.toStdString();
    struct Limpieza {
        QString c, home;
        ~Limpieza()
        {
            ejecutar(script("private-server"), {QStringLiteral("stop")}, home);
            if (c.startsWith(u"/var/lib/vantora-pg/"))
                QDir(c).removeRecursively();
        }
    } limpieza{cCluster, cHome};
    EXPECT_TRUE(aceptaConexiones(nPuerto));

    // The program's own rewrite of the settings file.
    TConexionBD cfg(TConexionBD::NOMBRE_CONEXION);
    cfg.setCarpeta(cHome);
    ASSERT_TRUE(cfg.create());
    EXPECT_EQ(cfg.nPort1, nPuerto);

    s = ejecutar(script("run"), {QStringLiteral("--stop")}, cHome);
    ASSERT_EQ(s.nCodigo, 0) << s.cErr.toStdString();
    EXPECT_TRUE(s.cOut.contains(QStringLiteral("parado"))) << s.cOut.toStdString();
    EXPECT_FALSE(aceptaConexiones(nPuerto));

    s = ejecutar(script("private-server"), {QStringLiteral("start")}, cHome);
    ASSERT_EQ(s.nCodigo, 0) << s.cErr.toStdString();
    EXPECT_TRUE(aceptaConexiones(nPuerto)) << s.cOut.toStdString();
}

// A settings file of another server starts no private cluster.
TEST(ServidorPrivado, OtroServidorNoArrancaNada)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("zorvConexion.zrv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[HOSTMASTER]\r\nHOST=192.0.2.10\r\nPORT=5432\r\n");
    f.close();
    const Salida s = ejecutar(script("private-server"), {QStringLiteral("start")}, dir.path());
    EXPECT_EQ(s.nCodigo, 0) << s.cErr.toStdString();
    EXPECT_FALSE(s.cOut.contains(QStringLiteral("privado en"))) << s.cOut.toStdString();
}

// A data folder that cannot be made or written: a Spanish message naming it,
// and nothing started.
TEST(ServidorPrivado, CarpetaDeDatosNoEscribible)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("fichero")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString cSoloLectura = dir.filePath(QStringLiteral("solo-lectura"));
    ASSERT_TRUE(QDir().mkpath(cSoloLectura));
    QFile::setPermissions(cSoloLectura, QFile::ReadOwner | QFile::ExeOwner);
    struct Caso {
        QString cHome;
        QString cTexto;
        bool lSoloSinRoot; // root writes in any folder of its own
    } aCasos[] = {
        {dir.filePath(QStringLiteral("fichero/datos")), QStringLiteral("No se puede crear la carpeta de datos "), false},
        {cSoloLectura, QStringLiteral("No se puede escribir en la carpeta de datos "), true},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cHome.toStdString());
        if (k.lSoloSinRoot && ::geteuid() == 0)
            continue;
        const Salida s = ejecutar(script("private-server"), {QStringLiteral("start")}, k.cHome);
        EXPECT_EQ(s.nCodigo, 1);
        EXPECT_TRUE(s.cErr.contains(k.cTexto + k.cHome)) << s.cErr.toStdString();
        EXPECT_FALSE(s.cErr.contains(QStringLiteral("chmod"))) << s.cErr.toStdString();
        EXPECT_FALSE(s.cOut.contains(QStringLiteral("privado en")));
    }
    QFile::setPermissions(cSoloLectura, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The password file that initdb reads when scripts/pg makes a cluster: private
// (its folder 0700, the file 0600, both the cluster owner's) while initdb runs,
// and gone afterwards, whether initdb worked or not. PostgreSQL's programs are
// stand-ins that tell what initdb was given.
TEST(ServidorPrivado, ClaveDeInitdbPrivadaYBorrada)
{
    QTemporaryDir dir;
    // As root, initdb runs as the postgres user, who must reach the stand-ins
    // and the cluster folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString cBin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(cBin));
    auto programa = [&](const char* cNombre, const QByteArray& cCuerpo) {
        QFile f(cBin + u'/' + QLatin1String(cNombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + cCuerpo);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    };
    // initdb: the file's path, the modes and owners of file and folder, the
    // text; it fails for a cluster folder named "rota".
    programa("initdb", "for a; do case $a in --pwfile=*) f=${a#--pwfile=};; esac; done\n"
                       "d=$2\n"
                       "echo \"fichero=$f\"\n"
                       "stat -c 'modo-fichero=%a %U' \"$f\"\n"
                       "stat -c 'modo-carpeta=%a %U' \"$(dirname \"$f\")\"\n"
                       "echo \"texto=$(cat \"$f\")\"\n"
                       "case $d in */rota/*) exit 1;; esac\n"
                       "echo 15 > \"$d/PG_VERSION\"\n");
    programa("pg_ctl", "case \" $* \" in *' status'*) exit 3;; esac\nexit 0\n");
    programa("pg_isready", "exit 0\n");

    const QString cDueno = ::geteuid() == 0 ? QStringLiteral("postgres") : QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    for (const char* cCaso : {"buena", "rota"}) {
        SCOPED_TRACE(cCaso);
        const QString cCluster = dir.filePath(QLatin1String(cCaso));
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("PGBIN"), cBin);
        e.insert(QStringLiteral("VANTORA_DB_PASSWORD"), QStringLiteral("clave secreta"));
        p.setProcessEnvironment(e);
        p.start(script("pg"), {QStringLiteral("start"), cCluster, QStringLiteral("5999")});
        ASSERT_TRUE(p.waitForFinished(60000));
        const bool lRota = QLatin1String(cCaso) == QLatin1String("rota");
        EXPECT_EQ(p.exitCode(), lRota ? 1 : 0) << p.readAllStandardError().toStdString();

        QFile fLog(cCluster + QStringLiteral("/initdb.log"));
        ASSERT_TRUE(fLog.open(QIODevice::ReadOnly));
        const QString cLog = QString::fromUtf8(fLog.readAll());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("fichero=(.+)\n")).match(cLog);
        ASSERT_TRUE(m.hasMatch()) << cLog.toStdString();
        const QString cFichero = m.captured(1);
        EXPECT_TRUE(cLog.contains(QStringLiteral("modo-fichero=600 ") + cDueno)) << cLog.toStdString();
        EXPECT_TRUE(cLog.contains(QStringLiteral("modo-carpeta=700 ") + cDueno)) << cLog.toStdString();
        EXPECT_TRUE(cLog.contains(QStringLiteral("texto=clave secreta\n"))) << cLog.toStdString();
        EXPECT_FALSE(QFile::exists(cFichero));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(cFichero).path()));
    }
}
