/*
 * Keeps this terminal's location row in mantdestinos and holds the set-up that senders and
 * receivers share. Connections and the terminal identity fall back to the global context. New
 * reads the settings, then the location row (creating it when missing), and resolves the exchange
 * folder. create then makes a fresh temporary folder and the exchange folder. end, also run by the
 * destructor, removes the temporary folder with its files. Destinations are stored as a JSON array
 * of names, and three fixed lists name the tables of each exchange group.
 */
#include "exchange/TPadreEnviaRecibe.h"

#include "base/TRutas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/THardware.h"
#include "shell/TPublic.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

// u is reset first, so a missing row gives TUbicacionEnvRec's defaults. Those same defaults are
// inserted with an empty destination list and a blank FTP account. When oConfig is given, passftp
// is blanked in the table, but it is copied into the settings only when they hold no password yet.
bool TUbicacionEnvRec::cargar(TPGconnection* oConConfig, const QString& cIdTerminal, TUbicacionEnvRec& u,
                              TConfigEnviaRecibe* oConfig)
{
    u = TUbicacionEnvRec();
    if (!oConConfig)
        return false;
    TQuery q(oConConfig);
    const QString cSelect = QStringLiteral(
        "SELECT nombreubica, pathdatos, adestinos, userftp, passftp FROM mantdestinos WHERE nidpc = $1 "
        "ORDER BY id LIMIT 1");
    if (!q.Query(cSelect, {TValor(cIdTerminal)}))
        return false;
    if (q.nRows() == 0) {
        if (!oConConfig->exec(QStringLiteral("INSERT INTO mantdestinos (nidpc, nombreubica, pathdatos, adestinos, "
                                             "userftp, passftp) VALUES ($1, $2, $3, '[]', '', '')"),
                              {TValor(cIdTerminal), TValor(u.cNombre), TValor(u.cPath)}))
            return false;
        return true;
    }
    u.cNombre = q.valor(0, 0).toTexto().trimmed();
    u.cPath = q.valor(0, 1).toTexto().trimmed();
    u.aDestinos = leerDestinos(q.valor(0, 2).toTexto());
    u.cUserFtp = q.valor(0, 3).toTexto().trimmed();
    const QString cPass = q.valor(0, 4).toTexto().trimmed();
    if (!cPass.isEmpty() && oConfig) {
        // Older rows keep the password in the shared table: it moves to this terminal's settings.
        if (oConfig->cPassFtp.isEmpty()) {
            oConfig->cPassFtp = cPass;
            oConfig->guardar();
        }
        oConConfig->exec(QStringLiteral("UPDATE mantdestinos SET passftp = '' WHERE nidpc = $1"), {TValor(cIdTerminal)});
    }
    return true;
}

// Reading first makes sure the row exists, since cargar inserts it when missing. The update always
// stores a blank passftp.
bool TUbicacionEnvRec::guardar(TPGconnection* oConConfig, const QString& cIdTerminal) const
{
    if (!oConConfig)
        return false;
    TUbicacionEnvRec x;
    if (!cargar(oConConfig, cIdTerminal, x))
        return false;
    return oConConfig->exec(QStringLiteral("UPDATE mantdestinos SET nombreubica = $2, pathdatos = $3, adestinos = $4, "
                                           "userftp = $5, passftp = '' WHERE nidpc = $1"),
                            {TValor(cIdTerminal), TValor(cNombre), TValor(cPath), TValor(destinosJson()),
                             TValor(cUserFtp)});
}

// Names are trimmed but kept even when blank; leerDestinos drops blank ones on the way back.
QString TUbicacionEnvRec::destinosJson() const
{
    nlohmann::json j = nlohmann::json::array();
    for (const QString& c : aDestinos)
        j.push_back(c.trimmed().toStdString());
    return QString::fromStdString(j.dump());
}

QStringList TUbicacionEnvRec::leerDestinos(const QString& cJson)
{
    QStringList a;
    // Parsing without exceptions: invalid JSON or anything but an array gives an empty list.
    // Non-string and blank elements are dropped, so ["A"," B",3,""] gives A and B.
    const nlohmann::json j = nlohmann::json::parse(cJson.trimmed().toStdString(), nullptr, false);
    if (!j.is_array())
        return a;
    for (const auto& e : j)
        if (e.is_string()) {
            const QString c = QString::fromStdString(e.get<std::string>()).trimmed();
            if (!c.isEmpty())
                a << c;
        }
    return a;
}

// Only what was not passed in is taken from oP, and only when oP exists.
TPadreEnviaRecibe::TPadreEnviaRecibe(TPGconnection* oCon_, TPGconnection* oConConfig_, const QString& cId)
    : oCon(oCon_)
    , oConConfig(oConConfig_)
    , cIdTerminal(cId)
{
    if (!oCon && oP)
        oCon = oP->oMySQL.get();
    if (!oConConfig && oP)
        oConConfig = oP->oZorvConexion.get();
    if (cIdTerminal.isEmpty() && oP && oP->oHardware)
        cIdTerminal = oP->oHardware->idUniqueTerminal;
}

TPadreEnviaRecibe::~TPadreEnviaRecibe()
{
    end();
}

bool TPadreEnviaRecibe::New()
{
    // The settings file is read only while none is loaded (empty cRuta); a settings error stops
    // before the database is touched.
    if (oConfig.cRuta.isEmpty())
        oConfig = TConfigEnviaRecibe::leer();
    if (!oConfig.cErrorIni.isEmpty()) {
        cError = oConfig.cErrorIni;
        return false;
    }
    if (!TUbicacionEnvRec::cargar(oConConfig, cIdTerminal, oUbicacion, &oConfig)) {
        cError = QStringLiteral("No se puede leer la configuración de destinos de este terminal");
        return false;
    }
    ubicaOrigen = oUbicacion.cNombre.trimmed();
    ubicaDestino = oUbicacion.aDestinos;
    cUserFtp = oUbicacion.cUserFtp;
    // cPath comes from here, so New has to run before create for the exchange folder to be the
    // configured one.
    setPath(oUbicacion.cPath);
    return true;
}

bool TPadreEnviaRecibe::create()
{
    // A second call drops the previous temporary folder and its files before making a new one; the
    // XXXXXX is replaced with random characters.
    end();
    oTemp_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tmpenviosbkz-XXXXXX"));
    if (!oTemp_->isValid()) {
        cError = QStringLiteral("No se puede crear la carpeta temporal");
        return false;
    }
    setTemp(oTemp_->path());
    if (!creaDir(cPath)) {
        cError = QStringLiteral("No se puede crear la carpeta de intercambio ") + cPath;
        return false;
    }
    return true;
}

void TPadreEnviaRecibe::end()
{
    oTemp_.reset(); // removes the folder with its files
}

void TPadreEnviaRecibe::setTemp(const QString& c)
{
    cPathTemp = c.trimmed();
    if (!cPathTemp.endsWith(u'/'))
        cPathTemp += u'/';
}

void TPadreEnviaRecibe::setPath(const QString& c)
{
    cPath = resolverCarpeta(c);
}

QString TPadreEnviaRecibe::resolverCarpeta(const QString& cCarpeta)
{
    QString c = cCarpeta.trimmed();
    // A blank set-up folder becomes "c:\" before RUTADATOS maps it, and the result always ends in
    // "/".
    if (c.isEmpty())
        c = QStringLiteral("c:\\");
    c = RUTADATOS(c);
    if (!c.endsWith(u'/'))
        c += u'/';
    return c;
}

void TPadreEnviaRecibe::delFiles(const QString& cCarpeta, const QString& cMascara)
{
    QDir d(cCarpeta);
    for (const QString& f : d.entryList({cMascara}, QDir::Files))
        d.remove(f);
}

// Only files are removed, and rmdir removes only an empty folder, so a folder with subfolders
// stays.
void TPadreEnviaRecibe::delDir(const QString& cCarpeta)
{
    delFiles(cCarpeta, QStringLiteral("*"));
    QDir().rmdir(cCarpeta);
}

bool TPadreEnviaRecibe::IsDirExist(const QString& cCarpeta)
{
    return QDir(cCarpeta).exists();
}

bool TPadreEnviaRecibe::creaDir(const QString& cCarpeta)
{
    // mkpath also creates any missing parent folders.
    return IsDirExist(cCarpeta) || QDir().mkpath(cCarpeta);
}

std::unique_ptr<TFtpEnvRec> TPadreEnviaRecibe::conexionFtp() const
{
    return std::make_unique<TFtpEnvRec>(oConfig, cUserFtp);
}

const QStringList& TPadreEnviaRecibe::tablasArticulos()
{
    static const QStringList a = {"articu", "cbarras", "codigop", "fotos", "familias",
                                  "tallas", "escanda", "linesc",  "textos"};
    return a;
}

const QStringList& TPadreEnviaRecibe::tablasClientes()
{
    static const QStringList a = {"cliente", "contactosc"};
    return a;
}

const QStringList& TPadreEnviaRecibe::tablasTickets()
{
    static const QStringList a = {"faccli", "lineasdoc", "vencimientos", "histcobpag"};
    return a;
}
