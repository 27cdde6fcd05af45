// Zip archives from outside (backups, exchange packages): listing and
// extraction. Whatever the archive holds, nothing is written outside the
// target folder, and a refused archive leaves the folder empty.
#include "Fuzz.h"

#include "base/TZip.h"

#include <QDir>
#include <QDirIterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString cZip = FUZZFICHERO(QStringLiteral("archivo.zip"), FUZZBYTES(data, size));
    const QString cDestino = QDir(FUZZCARPETA()).filePath(QStringLiteral("destino"));
    QDir().mkpath(cDestino);
    QList<TEntradaZip> aEntradas;
    QString cError;
    if (TZip::entradas(cZip, aEntradas, &cError)) {
        for (const TEntradaZip& e : aEntradas)
            TZip::nombrePlano(e.cNombre);
    }
    const bool lOk = TZip::extraer(cZip, cDestino, &cError);
    FUZZCOMPRUEBA(lOk || !cError.isEmpty(), "una extracción fallida sin mensaje");
    const QStringList aEscritos = QDir(cDestino).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    FUZZCOMPRUEBA(lOk || aEscritos.isEmpty(), "un archivo rechazado dejó ficheros");
    if (lOk) {
        FUZZCOMPRUEBA(aEscritos.size() == aEntradas.size(), "no se extrajo cada entrada");
        for (const QString& c : aEscritos)
            FUZZCOMPRUEBA(QFileInfo(QDir(cDestino).filePath(c)).isFile(), "una entrada extraída no es un fichero");
    }
    // Nothing beside the archive and the target folder.
    const QStringList aFuera = QDir(FUZZCARPETA()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    FUZZCOMPRUEBA(aFuera.size() == 2, "algo se escribió fuera de la carpeta de destino");
    FUZZLIMPIA();
    return 0;
}
