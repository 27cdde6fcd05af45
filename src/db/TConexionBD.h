#pragma once
// Where the PostgreSQL server is and which schema a connection selects, kept
// in a small INI settings file of the data folder, one per connection role:
// "zorvConexion.zrv" for the configuration schema, "zorvEmpresa.zrv" for the
// company. The server login is a setting too ([HOSTMASTER] USER, PASSWORD,
// DATABASE), so the files are written with mode 0600.
#include "db/TPGconnection.h"

#include <QString>
#include <memory>

class TConexionBD {
public:
    // cNombre: connection name; the file is lower(cNombre) + ".zrv" (looked up
    // in any case). Without a name the file is "conexionBD.zrv".
    explicit TConexionBD(const QString& cNombre = QString(), const QString& cDatabase = QStringLiteral("postgres"),
                         const QString& cUser = QStringLiteral("postgres"),
                         const QString& cPassWord = TPGconnection::PASSWORD_DEFECTO);

    // Folder of the file: the data folder unless set (tests use their own).
    void setCarpeta(const QString& cCarpeta);
    QString carpeta() const { return cCarpeta_; }
    QString rutaIni() const; // the file's path, its existing spelling when there is one

    // Existing file: read and written again in full (a reader never sees it
    // half written); missing: written from the current values.
    bool create();
    bool isExistINI() const { return lExistINI; }
    // False (after the stop box "Error leyendo el ini " + file name, unless
    // lAvisar is off) when the file has no [HOSTMASTER] HOST or cannot be read.
    bool loadIni(bool lAvisar = true);
    bool saveIni();
    // The same values, with schema cEsquema, written to the settings file
    // cFichero of the same folder; the object keeps its own file and schema.
    bool saveIniComo(const QString& cFichero, const QString& cEsquema);

    // A connection to cHost (port nPort1, schema cEmpresa); on success it is
    // kept in oCon1, cHost1 takes the host and, with a name, the file of that
    // name is written. A refused connection leaves the file unchanged and the
    // server's reason in cErrorConexion.
    bool newConexion(const QString& cNombre, const QString& cHost);
    // New connections from the master values (schema cEmpresa) and from the
    // second host (no schema), connected when the server allows; the caller
    // tests lConnect().
    std::unique_ptr<TPGconnection> getOcon1() const;
    std::unique_ptr<TPGconnection> getOcon2() const;
    bool setHost1(const QString& c);
    bool setHost2(const QString& c);
    bool saveEmpresaToINI(const QString& c);
    bool setEmpresa(const QString& c);
    // Tries the server: on success cVersion receives its extended version text
    // and the connection is closed again.
    bool checkConnection(const QString& cHost, int nPort, QString& cVersion, const QString& cNombre);
    QString ToString() const; // never holds the password

    inline static const QString FICHERO_CONEXION = QStringLiteral("zorvConexion.zrv");
    inline static const QString FICHERO_EMPRESA = QStringLiteral("zorvEmpresa.zrv");
    inline static const QString NOMBRE_CONEXION = QStringLiteral("zorvConexion");
    inline static const QString NOMBRE_EMPRESA = QStringLiteral("zorvEmpresa");
    inline static const QString ESQUEMA_CONFIG = QStringLiteral("vantora_config");
    inline static const QString ERROR_LEYENDO = QStringLiteral("Error leyendo el ini ");
    inline static const QString HOST_LOCAL = QStringLiteral("127.0.0.1");

    bool lExistINI = false;
    QString cNameFileConexion;
    QString cNameIni = QStringLiteral("conexionBD.zrv");
    std::unique_ptr<TPGconnection> oCon1;
    std::unique_ptr<TPGconnection> oCon2;
    QString cDatabase;
    QString cUser;
    QString cPassWord; // never shown, never logged
    QString cErrorConexion; // why the last newConexion failed
    QString cErrorIni;      // why the last loadIni refused the file (names the file, and the key when one is too long)
    QString cEngineSQL1 = TSQLconnection::POSTGRES;
    QString cHost1 = HOST_LOCAL;
    int nPort1 = 5432;
    QString cEngineSQL2 = TSQLconnection::POSTGRES;
    QString cHost2 = HOST_LOCAL;
    int nPort2 = 5432;
    QString cEmpresa = QStringLiteral("empresa");
    bool lReplicaON = false;
    bool lTiempoReal = false;
    int nHostActivo = 0;
    int nHostCaido = 0;
    qint64 nSeriealSinc = 0;

private:
    void refrescarExiste();
    QString cCarpeta_;
    // The login keys are written only when the file has them or they differ
    // from these defaults, so an untouched file stays as it was.
    QString cDatabaseDefecto_, cUserDefecto_, cPassWordDefecto_;
};
