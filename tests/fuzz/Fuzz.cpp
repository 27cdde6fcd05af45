#include "Fuzz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>

namespace {

std::string g_cRaiz;

int borrarEntrada(const char* c, const struct stat*, int, struct FTW*)
{
    return ::remove(c);
}

// Removed when the process ends, without Qt (exit() runs after Qt's statics may be gone).
void borrarRaiz()
{
    if (!g_cRaiz.empty())
        ::nftw(g_cRaiz.c_str(), borrarEntrada, 16, FTW_DEPTH | FTW_PHYS);
}

QTemporaryDir* carpeta()
{
    static QTemporaryDir* d = [] {
        auto* t = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/vantora-fuzz-XXXXXX"));
        t->setAutoRemove(false);
        g_cRaiz = QFile::encodeName(t->path()).toStdString();
        std::atexit(borrarRaiz);
        return t;
    }();
    return d;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The data folder of anything the readers write (logs, settings) is ours.
    const QString cDatos = carpeta()->filePath(QStringLiteral("datos"));
    QDir().mkpath(cDatos);
    qputenv("VANTORA_HOME", QFile::encodeName(cDatos));
    // Lives as long as the process and is never destroyed: libFuzzer ends
    // with exit(), and the application must outlast every static of Qt.
    static int nArgc = 1;
    static char cNombre[] = "fuzz";
    static char* aArgv[] = {cNombre, nullptr};
    static QCoreApplication* app = nullptr;
    if (!app && !QCoreApplication::instance())
        app = new QCoreApplication(nArgc, aArgv);
    return 0;
}

QString FUZZCARPETA()
{
    const QString c = carpeta()->filePath(QStringLiteral("trabajo"));
    QDir().mkpath(c);
    return c;
}

QString FUZZFICHERO(const QString& cNombre, const QByteArray& bytes)
{
    const QString c = QDir(FUZZCARPETA()).filePath(cNombre);
    QFile f(c);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return c;
}

void FUZZLIMPIA()
{
    QDir(FUZZCARPETA()).removeRecursively();
}

void FUZZPARTE(const QByteArray& bytes, QByteArray& a, QByteArray& b)
{
    if (bytes.size() < 4) {
        a = bytes;
        b.clear();
        return;
    }
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.constData());
    const quint32 n = quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
    const qsizetype nResto = bytes.size() - 4;
    const qsizetype nA = static_cast<qsizetype>(n % static_cast<quint32>(nResto + 1));
    a = bytes.mid(4, nA);
    b = bytes.mid(4 + nA);
}

void FUZZFALLO(bool lFallo, const char* cMensaje, const char* cFichero, int nLinea)
{
    if (!lFallo)
        return;
    std::fprintf(stderr, "%s:%d: %s\n", cFichero, nLinea, cMensaje);
    std::abort();
}
