#include "base/TRutas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <sys/stat.h>

namespace {

bool esSeparador(QChar c)
{
    return c == u'/' || c == u'\\';
}

// A Windows-style name as a path relative to some folder: "\" -> "/", and
// ".\", a drive ("c:") and a root "\" at the start dropped (the program has no
// drives; such names go to the data folder too).
QString aRelativa(const QString& nombre)
{
    QString r = nombre;
    r.replace(u'\\', u'/');
    if (r.size() >= 2 && r[1] == u':' && r[0].isLetter())
        r.remove(0, 2);
    for (;;) {
        if (r.startsWith(u'/'))
            r.remove(0, 1);
        else if (r.startsWith(QStringLiteral("./")))
            r.remove(0, 2);
        else
            break;
    }
    return r;
}

// The path that the system reaches for an absolute `ruta`: symbolic links
// followed, "." and ".." taken where they fall (after a link, ".." is the
// parent of its target, as for the kernel). Components that do not exist are
// kept as they are. Empty when a link on the way leads nowhere.
QString real(const QString& ruta)
{
    QString actual = QStringLiteral("/");
    const QStringList partes = ruta.split(u'/', Qt::SkipEmptyParts);
    for (const QString& p : partes) {
        if (p == u".")
            continue;
        if (p == u"..") {
            actual = QFileInfo(actual).path(); // "/" stays "/"
            if (actual.isEmpty() || actual == u".")
                actual = QStringLiteral("/");
            continue;
        }
        const QString candidato = actual == u"/" ? u'/' + p : actual + u'/' + p;
        const QFileInfo fi(candidato);
        if (fi.isSymLink()) {
            if (!fi.exists())
                return QString();
            actual = fi.canonicalFilePath();
        } else {
            actual = candidato; // real already, or not there at all
        }
    }
    return actual;
}

} // namespace

QString RUTAPROGRAMA()
{
    QString carpeta = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                   : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (QFileInfo(carpeta).fileName() == u"bin")
        carpeta = QFileInfo(carpeta).path();
    return carpeta;
}

QString RUTADATOS()
{
    QString ruta = qEnvironmentVariable("VANTORA_HOME");
    if (ruta.trimmed().isEmpty())
        ruta = QDir::homePath() + QStringLiteral("/.local/share/vantora");
    ruta = QDir::cleanPath(QDir::current().absoluteFilePath(ruta));
    if (!QFileInfo::exists(ruta)) {
        QDir().mkpath(QFileInfo(ruta).path());
        const QByteArray nativa = QFile::encodeName(ruta);
        if (::mkdir(nativa.constData(), 0700) == 0)
            ::chmod(nativa.constData(), 0700); // whatever the umask
    }
    return ruta;
}

QString RUTADATOS(const QString& relativa)
{
    const bool windows = relativa.contains(u'\\') || (relativa.size() >= 2 && relativa[1] == u':');
    if (!windows && relativa.startsWith(u'/')) {
        QString r = QDir::cleanPath(relativa);
        if (relativa.endsWith(u'/') && !r.endsWith(u'/'))
            r += u'/';
        return r;
    }
    return BUSCARFICHERO(RUTADATOS(), relativa);
}

QString CARPETADIALOGO(const QString& inicial)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = RUTADATOS();
    const QString c = inicial.trimmed();
    if (c.isEmpty())
        return base;
    const QFileInfo f(c);
    if (f.isAbsolute() && (f.isDir() || QFileInfo(f.absolutePath()).isDir()))
        return QDir::cleanPath(c);
    // A folder that is not there, a Windows name ("c:\impreso.bmp") or a
    // name alone: the name in the default folder.
    const QString cNombre = QFileInfo(c.section(u'\\', -1)).fileName();
    return cNombre.isEmpty() ? base : QDir(base).filePath(cNombre);
}

QString BUSCARFICHERO(const QString& carpeta, const QString& nombreWindows)
{
    QString actual = QDir::cleanPath(carpeta);
    const QStringList partes = aRelativa(nombreWindows).split(u'/', Qt::SkipEmptyParts);
    bool existe = QFileInfo(actual).isDir();
    for (const QString& p : partes) {
        if (p == u".")
            continue;
        if (p == u"..") {
            actual = QDir::cleanPath(actual + QStringLiteral("/.."));
            existe = QFileInfo(actual).isDir();
            continue;
        }
        QString nombre = p;
        if (existe && !QFileInfo::exists(actual + u'/' + p)) {
            const QStringList entradas = QDir(actual).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            existe = false;
            for (const QString& e : entradas) {
                if (e.compare(p, Qt::CaseInsensitive) == 0) {
                    nombre = e;
                    existe = true;
                    break;
                }
            }
        }
        actual = actual == u"/" ? u'/' + nombre : actual + u'/' + nombre;
    }
    if (!nombreWindows.isEmpty() && esSeparador(nombreWindows.back()) && !actual.endsWith(u'/'))
        actual += u'/';
    return actual;
}

bool DENTRODE(const QString& carpeta, const QString& ruta)
{
    if (carpeta.isEmpty())
        return false;
    const QString base = real(QDir::current().absoluteFilePath(carpeta));
    if (base.isEmpty())
        return false;
    QString r = ruta;
    r.replace(u'\\', u'/');
    const QString destino = real(r.startsWith(u'/') ? r : base + u'/' + r);
    if (destino.isEmpty())
        return false;
    return destino == base || destino.startsWith(base == u"/" ? base : base + u'/');
}
