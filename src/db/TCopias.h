#pragma once
// Backup and restore of a whole schema (a company, or the configuration):
// every table of its catalogue set into files of a work folder, zipped as
// schema + ".pkz2" (version 2, JSON dumps) or ".pkz" (version 1, fixed-width
// files) and copied to the folder the user chose; a restore unzips such an
// archive and replaces the tables' contents.
//
// The backup reads every table in one snapshot (other terminals may go on
// working). The archive is outside input: its entries must be plain file
// names of the catalogue's tables, or nothing is restored. The restore runs in
// one transaction; success is announced only after it committed. The lock
// table "syslock" is neither saved nor restored.
#include "db/TCatalogo.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TPGconnection;
class QTemporaryDir;

class TCopias {
public:
    explicit TCopias(TPGconnection* oCon);
    ~TCopias();

    TPGconnection* oMySQL = nullptr;
    QString cPath;                 // destination (backup) or origin (restore) folder
    QStringList aTables;           // tables of the schema that the backup takes
    QStringList aTablesTXT;        // data files found by the last restore
    int version = 1;               // 1: ".pkz", fixed-width files; 2: ".pkz2", JSON dumps
    QString cExtZIP = QStringLiteral(".pkz");
    QString cExtBackup = QStringLiteral(".bck");
    bool lTecnico = false;         // the restore may choose its tables
    std::function<void(const QString&)> bLabel;
    std::function<void(qint64 nValor, qint64 nMaximo)> bMeter;
    // The schema check after a restore (indexes, views, functions and
    // triggers made again); by default the one of the schema's set.
    std::function<bool()> bCheckEsquema;

    // Extensions by version.
    void create();
    // Schema + the archive extension.
    QString cArchivo() const;
    bool Backup();
    bool Restore();
    void setPath(const QString& c) { cPath = c; }
    void setTemp(const QString& c);
    QString cPathTemp() const;
    void end();

    // The catalogue set of the connection's schema.
    const TDefTablas& conjunto() const;

    inline static const QString MSG_BACKUP_OK = QStringLiteral("Copia de Seguridad realizada satisfactoriamente");
    inline static const QString MSG_NO_CREADO = QStringLiteral("No se ha podido crear el fichero ");
    inline static const QString MSG_NO_ENCUENTRA = QStringLiteral("No se encuentra ");
    inline static const QString TITULO_NO_DESCOMPRIME = QStringLiteral("Imposible descomprimir...");
    inline static const QString MSG_FICHERO_AJENO = QStringLiteral("El archivo contiene un fichero que no es de "
                                                                    "esta copia de seguridad: ");
    inline static const QString MSG_BORRANDO = QStringLiteral("Borrando Indices/Vistas");
    inline static const QString MSG_CREANDO = QStringLiteral("Creando de Nuevo Indices/Vistas");
    inline static const QString MSG_SELECCIONAR = QStringLiteral("¿Quiere seleccionar las tablas a restaurar?");
    inline static const QString MSG_RESTAURAR_TABLA = QStringLiteral("Desea restaurar la tabla: ");
    inline static const QString MSG_RESTORE_OK = QStringLiteral("Copia Restaurada Satisfactoriamente");
    inline static const QString TITULO_RESULTADO = QStringLiteral("Resultado");
    inline static const QString MSG_RESTORE_MAL =
        QStringLiteral("No se ha restaurado la copia de seguridad: los datos siguen como estaban.");
    inline static const QString MSG_COPIANDO = QStringLiteral("Copiando fichero ");

private:
    bool prepararTemp();
    bool exportar(const QString& cTabla);
    bool importar(const QString& cTabla, bool lExiste);
    // Whether the table belongs to the schema's catalogue (the lock table too).
    bool delConjunto(const QString& cTabla) const;
    bool admite(const QString& cNombre, QString* cMotivo) const;
    void label(const QString& c) const;

    std::unique_ptr<QTemporaryDir> oTemp_;
    QString cTempPedido_;
};
