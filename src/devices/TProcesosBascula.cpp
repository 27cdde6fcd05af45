/*
 * Finds a scale program among this machine's processes by reading Linux /proc, and starts one
 * through TProcesoHijo without waiting for it.
 */
#include "devices/TProcesosBascula.h"

#include "base/TProcesoHijo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Keeps what follows the last '/' or '\'; with neither, lastIndexOf gives -1 and the whole string
// is kept.
QString nombreFichero(const QByteArray& c)
{
    const QString s = QString::fromLocal8Bit(c);
    const qsizetype n = qMax(s.lastIndexOf(u'/'), s.lastIndexOf(u'\\'));
    return s.mid(n + 1);
}

} // namespace

bool PROCESOBASCULAENMARCHA(const QString& cPrograma)
{
    // Backslashes become slashes so that a Windows-style path still yields its file name; an empty
    // name matches nothing.
    const QString cNombre = QFileInfo(QString(cPrograma).replace(u'\\', u'/')).fileName();
    if (cNombre.isEmpty())
        return false;
    const QStringList aPids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& cPid : aPids) {
        bool ok = false;
        // Only numeric entries of /proc are processes.
        cPid.toLongLong(&ok);
        if (!ok)
            continue;
        QFile f(QStringLiteral("/proc/") + cPid + QStringLiteral("/cmdline"));
        if (!f.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        // cmdline holds the arguments separated by NUL bytes; only its first 8192 bytes are read.
        const QList<QByteArray> aArgs = f.read(8192).split('\0');
        for (int i = 0; i < qMin<qsizetype>(2, aArgs.size()); ++i)
            if (!aArgs[i].isEmpty() && nombreFichero(aArgs[i]).compare(cNombre, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

bool ARRANCARPROGRAMABASCULA(const QString& cPrograma, const QStringList& aArgumentos, QString* cError)
{
    // A relative path is refused before anything is run.
    if (!QDir::isAbsolutePath(cPrograma)) {
        if (cError)
            *cError = QStringLiteral("La ruta del programa de la báscula no es absoluta: ") + cPrograma;
        return false;
    }
    TProcesoHijo p(cPrograma, aArgumentos);
    p.cCarpeta = QFileInfo(cPrograma).absolutePath();
    p.lEspera = false;
    // Success needs both a run without error and a real pid.
    const bool ok = p.ejecutar() && p.nPid > 0;
    if (!ok && cError)
        *cError = p.cError;
    return ok;
}
