// scripts/install-deps as scripts/run and scripts/test call it at every
// start: with everything installed, dpkg is asked once and then not again
// while neither the list nor the package database changes; a package that is
// missing is installed, waiting while another apt holds its lock. dpkg-query,
// apt-get and sudo are small stand-ins on the PATH that log their calls.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

namespace {

struct Entorno {
    QTemporaryDir dir;
    QString ruta(const QString& c) const { return dir.filePath(c); }

    void programa(const QString& cNombre, const QByteArray& cCuerpo) const
    {
        QDir().mkpath(ruta(QStringLiteral("bin")));
        QFile f(ruta(QStringLiteral("bin/") + cNombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/usr/bin/env bash\n" + cCuerpo);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Lines the stand-ins wrote to the log.
    QStringList llamadas() const
    {
        QFile f(ruta(QStringLiteral("llamadas")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    int veces(const QString& cPrograma) const
    {
        int n = 0;
        for (const QString& c : llamadas())
            n += c.startsWith(cPrograma + u' ');
        return n;
    }
    // Runs the script; its exit code, the output in cSalida.
    int ejecutar(QString* cSalida = nullptr) const
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("PATH"), ruta(QStringLiteral("bin")) + u':' + e.value(QStringLiteral("PATH")));
        e.insert(QStringLiteral("VANTORA_PAQUETES_SELLO"), ruta(QStringLiteral("sello")));
        e.insert(QStringLiteral("VANTORA_DPKG_ESTADO"), ruta(QStringLiteral("status")));
        e.insert(QStringLiteral("VANTORA_APT_ESPERA"), QStringLiteral("0"));
        e.insert(QStringLiteral("LOG"), ruta(QStringLiteral("llamadas")));
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start((rutas::fuentes() + QStringLiteral("/scripts/install-deps")), {});
        if (!p.waitForFinished(300000))
            return -1;
        if (cSalida)
            *cSalida = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    void tocarEstado() const
    {
        QFile f(ruta(QStringLiteral("status")));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\n");
        f.flush();
        // Newer than the stamp whatever the clock's resolution.
        ASSERT_TRUE(f.setFileTime(QFileInfo(ruta(QStringLiteral("sello"))).lastModified().addSecs(5),
                                  QFileDevice::FileModificationTime));
        f.close();
    }
};

// dpkg-query as dpkg answers: one line per installed package asked for,
// except the ones named in the file "faltan".
const QByteArray kDpkgQuery = R"SH(echo "dpkg-query $*" >> "$LOG"
declare -A faltan=()
while read -r p; do [ -n "$p" ] && faltan[$p]=1; done 2>/dev/null < "$(dirname "$0")/../faltan"
shift 2
for p in "$@"; do
  if [ -n "${faltan[$p]:-}" ]; then echo "dpkg-query: no packages found matching $p" >&2; else echo "$p install ok installed"; fi
done
)SH";

} // namespace

TEST(InstalarPaquetes, UnaPreguntaADpkgYLuegoNinguna)
{
    Entorno e;
    ASSERT_TRUE(e.dir.isValid());
    e.programa(QStringLiteral("dpkg-query"), kDpkgQuery);
    e.programa(QStringLiteral("apt-get"), R"SH(echo "apt-get $*" >> "$LOG")SH");
    e.programa(QStringLiteral("sudo"), R"SH(exec "$@")SH");
    QFile(e.ruta(QStringLiteral("status"))).open(QIODevice::WriteOnly);

    ASSERT_EQ(e.ejecutar(), 0);
    EXPECT_EQ(e.veces(QStringLiteral("dpkg-query")), 1) << e.llamadas().join(u'\n').toStdString();
    EXPECT_EQ(e.veces(QStringLiteral("apt-get")), 0);
    ASSERT_TRUE(QFile::exists(e.ruta(QStringLiteral("sello"))));
    // Nothing changed: dpkg is not asked again.
    ASSERT_EQ(e.ejecutar(), 0);
    ASSERT_EQ(e.ejecutar(), 0);
    EXPECT_EQ(e.veces(QStringLiteral("dpkg-query")), 1);
    // The package database changed (something was installed or removed): asked once more.
    e.tocarEstado();
    ASSERT_EQ(e.ejecutar(), 0);
    EXPECT_EQ(e.veces(QStringLiteral("dpkg-query")), 2);
    // A stamp of another list counts for nothing.
    QFile s(e.ruta(QStringLiteral("sello")));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("otra lista\n");
    s.close();
    ASSERT_EQ(e.ejecutar(), 0);
    EXPECT_EQ(e.veces(QStringLiteral("dpkg-query")), 3);
}

// A missing package is installed; another apt holding the lock twice is
// waited for (said once), then the installation goes on and the stamp is
// kept. An apt failure of another kind stops the script with apt's words.
TEST(InstalarPaquetes, EsperaAOtroAptYDespuesInstala)
{
    Entorno e;
    ASSERT_TRUE(e.dir.isValid());
    e.programa(QStringLiteral("dpkg-query"), kDpkgQuery);
    e.programa(QStringLiteral("sudo"), R"SH(exec "$@")SH");
    // The lock is held for the first two calls.
    e.programa(QStringLiteral("apt-get"), R"SH(echo "apt-get $*" >> "$LOG"
n=$(grep -c '^apt-get' "$LOG")
if [ "$n" -le 2 ]; then echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2; exit 100; fi
)SH");
    QFile(e.ruta(QStringLiteral("status"))).open(QIODevice::WriteOnly);
    QFile f(e.ruta(QStringLiteral("faltan")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mpv\n");
    f.close();

    QString cSalida;
    ASSERT_EQ(e.ejecutar(&cSalida), 0) << cSalida.toStdString();
    const QStringList a = e.llamadas();
    ASSERT_EQ(e.veces(QStringLiteral("apt-get")), 4) << a.join(u'\n').toStdString();
    EXPECT_TRUE(a.last().startsWith(QStringLiteral("apt-get -o DPkg::Lock::Timeout=600 install")));
    EXPECT_TRUE(a.last().endsWith(QStringLiteral(" mpv"))) << a.last().toStdString();
    EXPECT_EQ(cSalida.count(QStringLiteral("se espera a que termine")), 1) << cSalida.toStdString();
    EXPECT_TRUE(QFile::exists(e.ruta(QStringLiteral("sello"))));

    // apt fails for another reason: the script fails and says why.
    QFile::remove(e.ruta(QStringLiteral("sello")));
    e.programa(QStringLiteral("apt-get"), R"SH(echo "E: Unable to locate package mpv" >&2; exit 100)SH");
    ASSERT_NE(e.ejecutar(&cSalida), 0);
    EXPECT_TRUE(cSalida.contains(QStringLiteral("Unable to locate package mpv"))) << cSalida.toStdString();
    EXPECT_FALSE(QFile::exists(e.ruta(QStringLiteral("sello"))));
}
