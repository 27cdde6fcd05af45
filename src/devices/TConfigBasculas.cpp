/*
 * Reads the administrator's scale settings from an INI file and keeps one copy in force for the
 * process. That copy is created on first use and can be replaced or discarded for tests. Paths are
 * accepted only when absolute and are normalised, and argument lines are split into separate words
 * with no shell involved.
 */
#include "devices/TConfigBasculas.h"

#include "base/TIni.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

std::optional<TConfigBasculas>& enVigor()
{
    // Function-local static: it is built on the first call and stays empty until actual() or
    // setActual() fills it.
    static std::optional<TConfigBasculas> c;
    return c;
}

QString absoluta(const QString& cRuta)
{
    const QString c = cRuta.trimmed();
    // A relative path gives an empty string, which means the entry is not configured.
    return QDir::isAbsolutePath(c) ? QDir::cleanPath(c) : QString();
}

QStringList argumentos(const QString& c)
{
    // Runs of blanks produce no empty arguments, so "a  b" yields two words.
    return c.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

TConfigBasculas TConfigBasculas::leer(const QString& cFichero)
{
    TConfigBasculas c;
    if (!QFileInfo(cFichero).isFile())
        return c;
    const TIni ini(cFichero);
    c.cDibalPrograma = absoluta(ini.leerTexto(QStringLiteral("Dibal"), QStringLiteral("Programa")));
    c.aDibalArgumentos = argumentos(ini.leerTexto(QStringLiteral("Dibal"), QStringLiteral("Argumentos")));
    c.cKubrixCarpeta = absoluta(ini.leerTexto(QStringLiteral("Kubrix"), QStringLiteral("Carpeta")));
    c.cKubrixPrograma = absoluta(ini.leerTexto(QStringLiteral("Kubrix"), QStringLiteral("Programa")));
    c.aKubrixArgumentos = argumentos(ini.leerTexto(QStringLiteral("Kubrix"), QStringLiteral("Argumentos")));
    c.cKubrixConector = absoluta(ini.leerTexto(QStringLiteral("Kubrix"), QStringLiteral("Conector")));
    // Stored trimmed and in lower case so it compares directly with a lower-case hex digest.
    c.cKubrixSha256 = ini.leerTexto(QStringLiteral("Kubrix"), QStringLiteral("SHA256")).trimmed().toLower();
    // Out-of-range deadlines are clamped rather than refused: 50 becomes 100, 20000 becomes 10000,
    // and a missing key gives 3000.
    c.nPlazoMs = qBound(PLAZO_MINIMO_MS, ini.leerEntero(QStringLiteral("General"), QStringLiteral("PlazoRespuestaMs"), 3000),
                        PLAZO_MAXIMO_MS);
    return c;
}

const TConfigBasculas& TConfigBasculas::actual()
{
    auto& c = enVigor();
    if (!c)
        c = leer();
    return *c;
}

void TConfigBasculas::setActual(const TConfigBasculas& c)
{
    enVigor() = c;
}

void TConfigBasculas::olvidar()
{
    enVigor().reset();
}
