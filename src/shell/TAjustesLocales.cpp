/*
 * Reads and writes this terminal's own settings file through TIni: the edition code and the
 * technician code's hash. Each call opens the file anew, so the last value written is the one
 * read. Setters write one key and save at once, returning whether the save succeeded. The
 * technician check first makes sure the file holds a hash, writing the default code's hash when it
 * does not.
 */
#include "shell/TAjustesLocales.h"

#include "base/TClaveAcceso.h"
#include "base/TIni.h"
#include "base/TRutas.h"
#include "shell/TClaveHash.h"

#include <QDir>

namespace {
const QString kInstalacion = QStringLiteral("INSTALACION");
const QString kModulo = QStringLiteral("MODULO");
const QString kTecnico = QStringLiteral("TECNICO");
const QString kClave = QStringLiteral("CLAVE");
} // namespace

TAjustesLocales::TAjustesLocales(const QString& cCarpeta)
{
    // With no folder given the file lies in the data folder; otherwise it is looked up in the
    // folder given.
    cRuta_ = cCarpeta.isEmpty() ? RUTADATOS(FICHERO) : BUSCARFICHERO(cCarpeta, FICHERO);
}

QString TAjustesLocales::getModulo() const
{
    const TIni ini(cRuta_);
    const QString c = ini.leerTexto(kInstalacion, kModulo).trimmed().toUpper();
    // An empty or missing value falls back to the default edition.
    return c.isEmpty() ? MODULO_DEFECTO : c;
}

bool TAjustesLocales::setModulo(const QString& cModulo)
{
    TIni ini(cRuta_);
    ini.escribirTexto(kInstalacion, kModulo, cModulo.trimmed().toUpper());
    return ini.guardar(cRuta_, true);
}

QString TAjustesLocales::hashClaveTecnico() const
{
    const TIni ini(cRuta_);
    return ini.leerTexto(kTecnico, kClave).trimmed();
}

QString TAjustesLocales::hashClaveTecnicoAsegurado()
{
    const QString cHash = hashClaveTecnico();
    // A stored value that is not a hash, empty included, is replaced by the default code's hash.
    // The value is then read back from the file.
    if (ESCLAVEHASH(cHash))
        return cHash;
    setClaveTecnico(CLAVE_TECNICO_DEFECTO);
    return hashClaveTecnico();
}

bool TAjustesLocales::checkClaveTecnico(const QString& cTecleada)
{
    // Checking can write the file, because the ensured hash is fetched first.
    return CLAVEACEPTADA(cTecleada, hashClaveTecnicoAsegurado());
}

bool TAjustesLocales::setClaveTecnico(const QString& cNueva)
{
    const QString cHash = CLAVEHASH(cNueva.trimmed());
    // An empty hash writes nothing and returns false.
    if (cHash.isEmpty())
        return false;
    TIni ini(cRuta_);
    ini.escribirTexto(kTecnico, kClave, cHash);
    return ini.guardar(cRuta_, true);
}
