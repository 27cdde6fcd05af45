#pragma once
// Common base of the sender and the receiver of exchange packages: this
// terminal's location set-up (table mantdestinos of the configuration
// schema), the settings file, the exchange folder and a temporary folder of
// its own for the dumps.
#include "exchange/TConfigEnviaRecibe.h"
#include "exchange/TFtpEnvRec.h"

#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;
class TPGconnection;

// This terminal's row of mantdestinos.
struct TUbicacionEnvRec {
    QString cNombre = QStringLiteral("UBICACION");
    QString cPath = QStringLiteral("c:\\");
    QStringList aDestinos;
    QString cUserFtp;

    // Finds this terminal's row or creates it with the defaults. A password
    // still kept in the shared table is moved into the settings (oConfig,
    // saved) and blanked in the table. False when the table cannot be read.
    static bool cargar(TPGconnection* oConConfig, const QString& cIdTerminal, TUbicacionEnvRec& u,
                       TConfigEnviaRecibe* oConfig = nullptr);
    bool guardar(TPGconnection* oConConfig, const QString& cIdTerminal) const;
    // The destinations as the table keeps them: a JSON array of names.
    QString destinosJson() const;
    static QStringList leerDestinos(const QString& cJson);
};

class TPadreEnviaRecibe {
public:
    // Defaults: the company connection, the configuration connection and
    // this terminal's identity of the global context.
    explicit TPadreEnviaRecibe(TPGconnection* oCon = nullptr, TPGconnection* oConConfig = nullptr,
                               const QString& cIdTerminal = QString());
    virtual ~TPadreEnviaRecibe();
    TPadreEnviaRecibe(const TPadreEnviaRecibe&) = delete;
    TPadreEnviaRecibe& operator=(const TPadreEnviaRecibe&) = delete;

    // Reads the location set-up and the settings; false (with cError) when
    // the set-up cannot be read.
    bool New();
    // A new empty temporary folder; the exchange folder created when missing.
    bool create();
    // The temporary folder and its files deleted.
    void end();

    TPGconnection* oCon = nullptr;
    TPGconnection* oConConfig = nullptr;
    QString cIdTerminal;
    TConfigEnviaRecibe oConfig;
    TUbicacionEnvRec oUbicacion;

    inline static const QString cExtZIP = QStringLiteral("pkzer");
    inline static const QString cExtDATA = QStringLiteral("zorvDAT");
    inline static const QString cExtSTR = QStringLiteral("zorvSTR");
    QString cNameFileEnvRec;
    QString ubicaOrigen;
    QStringList ubicaDestino;
    QString cPath;     // exchange folder, resolved, with a trailing "/"
    QString cPathTemp; // with a trailing "/"
    QString cUserFtp;
    QString cError;

    TProgresoEnvRec oMeter;    // the group being processed
    TProgresoEnvRec oMeterFtp; // file transfers

    void setTemp(const QString& c);
    void setPath(const QString& c);
    static void delFiles(const QString& cCarpeta, const QString& cMascara);
    static void delDir(const QString& cCarpeta);
    static bool IsDirExist(const QString& cCarpeta);
    static bool creaDir(const QString& cCarpeta);
    // An FTP connection with this location's account and the settings' server.
    std::unique_ptr<TFtpEnvRec> conexionFtp() const;
    // A folder of the set-up ("c:\", a Linux path) as a path of this system.
    static QString resolverCarpeta(const QString& cCarpeta);

    // The exchange groups, in the order they are dumped and applied.
    static const QStringList& tablasArticulos();
    static const QStringList& tablasClientes();
    static const QStringList& tablasTickets(); // faccli, lineasdoc, vencimientos, histcobpag

private:
    std::unique_ptr<QTemporaryDir> oTemp_;
};

inline const QString MSG_NADA_SELECCIONADO = QStringLiteral("Nada seleccionado para enviar");
