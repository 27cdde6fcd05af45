#pragma once
// Plain deflate zip archives with every file at the root, as backups and
// exchange packages keep them. An archive is a file from outside: before
// anything is written its whole list of entries is checked (names that could
// leave the target folder, folders, repeated names, sizes beyond the room on
// disk), and one bad entry refuses the archive with nothing extracted.
#include <QString>
#include <QStringList>
#include <functional>

struct TEntradaZip {
    QString cNombre;
    qint64 nBytes = 0; // size once extracted
};

class TZip {
public:
    // Zips the files (paths) into cArchivo, each under its own file name.
    // False with cError set when a file cannot be read or the archive written;
    // a half-written archive is removed.
    static bool comprimir(const QString& cArchivo, const QStringList& aFicheros, QString* cError = nullptr);
    // The entries of an archive; false when it cannot be read as a zip.
    static bool entradas(const QString& cArchivo, QList<TEntradaZip>& aEntradas, QString* cError = nullptr);
    // Extracts every entry into cCarpeta (which must exist). bAdmite, when
    // given, sees each entry name first: one it refuses refuses the archive.
    // False, with nothing extracted and cError in Spanish, when an entry name
    // is not a plain file name, the archive is damaged or there is no room.
    static bool extraer(const QString& cArchivo, const QString& cCarpeta, QString* cError = nullptr,
                        const std::function<bool(const QString& cNombre, QString* cMotivo)>& bAdmite = {});
    // A plain file name: not empty, no folder separator, no "..", no leading
    // dot, no drive, no control characters, at most 255 bytes.
    static bool nombrePlano(const QString& cNombre);

    inline static const QString ERROR_NOMBRE = QStringLiteral("El archivo contiene un nombre de fichero no válido: ");
    inline static const QString ERROR_DANADO = QStringLiteral("El archivo está dañado o no es un fichero zip: ");
    inline static const QString ERROR_ESPACIO = QStringLiteral("No hay espacio en disco para descomprimir ");
    inline static const QString ERROR_REPETIDO = QStringLiteral("El archivo contiene dos veces el fichero ");
};
