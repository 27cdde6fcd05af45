/*
 * Keeps one PostgreSQL connection's settings in an INI file of a folder and opens connections from
 * them. The constructor fixes the file name and folder. loadIni copies the [HOSTMASTER],
 * [HOSTSLAVE] and [ESTADOBD] keys into the public fields, and saveIni writes those fields back.
 * Most setters therefore follow a read, change, write order, which picks up what others wrote in
 * the meantime. lExistINI is refreshed after each change of folder, file name or file. newConexion
 * and checkConnection keep a live connection in oCon1, while getOcon1 and getOcon2 hand out new
 * ones that the caller owns.
 */
#include "db/TConexionBD.h"

#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"

#include <QFileInfo>

namespace {

// Section names of the settings file: master server, second server and replication state.
const QString kMaster = QStringLiteral("HOSTMASTER");
const QString kSlave = QStringLiteral("HOSTSLAVE");
const QString kEstado = QStringLiteral("ESTADOBD");

QString siNo(bool l)
{
    return l ? QStringLiteral("Sí") : QStringLiteral("No");
}

} // namespace

// The Defecto_ copies keep the constructor's login values. loadIni uses them when a key is
// missing, and saveIni compares with them so that unchanged login keys stay out of the file.
TConexionBD::TConexionBD(const QString& cNombre, const QString& cDatabase_, const QString& cUser_,
                         const QString& cPassWord_)
    : cNameFileConexion(cNombre), cDatabase(cDatabase_), cUser(cUser_), cPassWord(cPassWord_),
      cDatabaseDefecto_(cDatabase_), cUserDefecto_(cUser_), cPassWordDefecto_(cPassWord_)
{
    // A blank or all-space name keeps the default file name; otherwise " Caja " gives "caja.zrv".
    if (!cNombre.trimmed().isEmpty())
        cNameIni = cNombre.trimmed().toLower() + QStringLiteral(".zrv");
    // The folder must be set before refrescarExiste, which looks the file up in it.
    cCarpeta_ = RUTADATOS();
    refrescarExiste();
}

void TConexionBD::setCarpeta(const QString& cCarpeta)
{
    cCarpeta_ = cCarpeta;
    refrescarExiste();
}

QString TConexionBD::rutaIni() const
{
    return BUSCARFICHERO(cCarpeta_, cNameIni);
}

void TConexionBD::refrescarExiste()
{
    // Only a regular file counts: a directory with that name leaves lExistINI false.
    lExistINI = QFileInfo(rutaIni()).isFile();
}

bool TConexionBD::create()
{
    // Refreshed first because the file may have appeared or gone since the last check. A file that
    // exists but cannot be loaded is left untouched and create fails. Otherwise the loaded values,
    // or without a file the values in memory, are written.
    refrescarExiste();
    if (lExistINI && !loadIni())
        return false;
    return saveIni();
}

bool TConexionBD::loadIni(bool lAvisar)
{
    const QString cRuta = rutaIni();
    TIni ini;
    // A missing file is never handed to the reader. ini then stays empty, so cHost below is empty
    // and the read is refused.
    const bool lLeido = QFileInfo(cRuta).isFile() && ini.leer(cRuta);
    const QString cHost = ini.leerTexto(kMaster, QStringLiteral("HOST")).trimmed();
    // The reader's own error counts only when the file was read. When no reason is known, the
    // generic text plus the file name is used, so cErrorIni is never empty after a refusal.
    cErrorIni = lLeido ? ini.errorLargo() : QString();
    if (!lLeido || cHost.isEmpty() || !cErrorIni.isEmpty()) {
        if (cErrorIni.isEmpty())
            cErrorIni = ERROR_LEYENDO + QFileInfo(cRuta).fileName();
        if (lAvisar)
            MSGSTOP(cErrorIni);
        // On refusal none of the fields below change, so the object keeps its previous values.
        return false;
    }
    // Each key falls back to a default when absent. For example, a file with only HOST gets port
    // 5432, schema "empresa" and the constructor's login.
    cEngineSQL1 = ini.leerTexto(kMaster, QStringLiteral("ENGINESQL"), TSQLconnection::POSTGRES).trimmed();
    cHost1 = cHost;
    nPort1 = ini.leerEntero(kMaster, QStringLiteral("PORT"), 5432);
    cEmpresa = ini.leerTexto(kMaster, QStringLiteral("EMPRESA"), QStringLiteral("empresa")).trimmed();
    cDatabase = ini.leerTexto(kMaster, QStringLiteral("DATABASE"), cDatabaseDefecto_).trimmed();
    cUser = ini.leerTexto(kMaster, QStringLiteral("USER"), cUserDefecto_).trimmed();
    // The password is not trimmed, so leading or trailing spaces are part of it.
    cPassWord = ini.leerTexto(kMaster, QStringLiteral("PASSWORD"), cPassWordDefecto_);

    cEngineSQL2 = ini.leerTexto(kSlave, QStringLiteral("ENGINESQL"), TSQLconnection::POSTGRES).trimmed();
    cHost2 = ini.leerTexto(kSlave, QStringLiteral("HOST"), HOST_LOCAL).trimmed();
    nPort2 = ini.leerEntero(kSlave, QStringLiteral("PORT"), 5432);

    lReplicaON = ini.leerLogico(kEstado, QStringLiteral("LREPLICAON"), false);
    lTiempoReal = ini.leerLogico(kEstado, QStringLiteral("LTIEMPOREAL"), false);
    nHostActivo = ini.leerEntero(kEstado, QStringLiteral("NHOSTACTIVO"), 0);
    nHostCaido = ini.leerEntero(kEstado, QStringLiteral("NHOSTCAIDO"), 0);
    // Read as text and converted with toLongLong, so a value that is not a number becomes 0.
    nSeriealSinc = ini.leerTexto(kEstado, QStringLiteral("SERIALSINC"), QStringLiteral("0")).trimmed().toLongLong();
    lExistINI = true;
    return true;
}

bool TConexionBD::saveIni()
{
    const QString cRuta = rutaIni();
    // Read again so that comments and keys of others survive the rewrite.
    TIni ini(cRuta);
    ini.escribirTexto(kMaster, QStringLiteral("ENGINESQL"), cEngineSQL1);
    ini.escribirTexto(kMaster, QStringLiteral("HOST"), cHost1);
    ini.escribirEntero(kMaster, QStringLiteral("PORT"), nPort1);
    ini.escribirTexto(kMaster, QStringLiteral("EMPRESA"), cEmpresa);
    // A login key is written when the file already has it or its value differs from the
    // constructor's. For example, cUser "postgres" with default "postgres" and no USER key leaves
    // the file without USER.
    auto login = [&ini](const QString& cClave, const QString& cValor, const QString& cDefecto) {
        if (ini.existe(kMaster, cClave) || cValor != cDefecto)
            ini.escribirTexto(kMaster, cClave, cValor);
    };
    login(QStringLiteral("DATABASE"), cDatabase, cDatabaseDefecto_);
    login(QStringLiteral("USER"), cUser, cUserDefecto_);
    login(QStringLiteral("PASSWORD"), cPassWord, cPassWordDefecto_);

    ini.escribirTexto(kSlave, QStringLiteral("ENGINESQL"), cEngineSQL2);
    ini.escribirTexto(kSlave, QStringLiteral("HOST"), cHost2);
    ini.escribirEntero(kSlave, QStringLiteral("PORT"), nPort2);

    ini.escribirLogico(kEstado, QStringLiteral("LREPLICAON"), lReplicaON);
    ini.escribirLogico(kEstado, QStringLiteral("LTIEMPOREAL"), lTiempoReal);
    ini.escribirEntero(kEstado, QStringLiteral("NHOSTACTIVO"), nHostActivo);
    ini.escribirEntero(kEstado, QStringLiteral("NHOSTCAIDO"), nHostCaido);
    ini.escribirTexto(kEstado, QStringLiteral("SERIALSINC"), QString::number(nSeriealSinc));

    // Private even without a password: it names the server's login.
    const bool lOk = ini.guardar(cRuta, true);
    // After a first save the file may now exist, so lExistINI follows the disk whether or not
    // saving succeeded.
    refrescarExiste();
    return lOk;
}

bool TConexionBD::saveIniComo(const QString& cFichero, const QString& cEsquema)
{
    // cNameIni and cEmpresa are swapped in only for the call to saveIni and are put back whatever
    // it returns.
    const QString cNameIniPropio = cNameIni;
    const QString cEmpresaPropia = cEmpresa;
    cNameIni = cFichero;
    cEmpresa = cEsquema;
    const bool lOk = saveIni();
    cNameIni = cNameIniPropio;
    cEmpresa = cEmpresaPropia;
    // rutaIni again names the object's own file, so lExistINI describes that file and not
    // cFichero.
    refrescarExiste();
    return lOk;
}

bool TConexionBD::newConexion(const QString& cNombre, const QString& cHost)
{
    // Built from the current port, login and schema; only the host comes from the argument.
    auto con = std::make_unique<TPGconnection>(cHost, nPort1, cUser, cPassWord, cDatabase, cEmpresa);
    if (!con->Connect()) {
        cErrorConexion = con->cErrorConexion();
        return false;
    }
    cErrorConexion.clear();
    cHost1 = cHost;
    // Any previous oCon1 is destroyed here; a failed attempt above leaves it as it was.
    oCon1 = std::move(con);
    if (!cNombre.trimmed().isEmpty()) {
        cNameIni = cNombre.trimmed().toLower() + QStringLiteral(".zrv");
        // The save result is not part of the return value: true means only that the connection
        // succeeded.
        saveIni();
    }
    refrescarExiste();
    return true;
}

std::unique_ptr<TPGconnection> TConexionBD::getOcon1() const
{
    auto con = std::make_unique<TPGconnection>(cHost1, nPort1, cUser, cPassWord, cDatabase, cEmpresa);
    // The result of Connect is not returned; the caller checks the connection itself.
    con->Connect();
    return con;
}

std::unique_ptr<TPGconnection> TConexionBD::getOcon2() const
{
    auto con = std::make_unique<TPGconnection>(cHost2, nPort2, cUser, cPassWord, cDatabase, QString());
    con->Connect();
    return con;
}

bool TConexionBD::setHost1(const QString& c)
{
    // Reloading first keeps keys that others changed since the last load. When loading fails, the
    // stop box is shown and the values in memory are written instead.
    loadIni();
    cHost1 = c;
    return saveIni();
}

bool TConexionBD::setHost2(const QString& c)
{
    loadIni();
    cHost2 = c;
    return saveIni();
}

bool TConexionBD::saveEmpresaToINI(const QString& c)
{
    // Unlike setEmpresa, this writes the values in memory without reloading the file.
    cEmpresa = c;
    return saveIni();
}

bool TConexionBD::setEmpresa(const QString& c)
{
    loadIni();
    cEmpresa = c;
    // An open connection switches schema at once; the new schema is saved whether or not one is
    // open.
    if (oCon1)
        oCon1->SelectDatabase(c);
    return saveIni();
}

bool TConexionBD::checkConnection(const QString& cHost, int nPort, QString& cVersion, const QString& cNombre)
{
    // Set before newConexion because that builds the connection with nPort1; the new port stays
    // even when the connection fails.
    nPort1 = nPort;
    if (!newConexion(cNombre, cHost))
        return false;
    cVersion = oCon1->getServerVersionExtend();
    // oCon1 stays allocated but disconnected after the check.
    oCon1->Disconnect();
    return true;
}

QString TConexionBD::ToString() const
{
    // Neither the password nor the login appears in the text.
    const QStringList a{
        QStringLiteral("Fichero INI: ") + cNameIni,
        QStringLiteral("Host1: ") + cHost1,
        QStringLiteral("nPort1: ") + QString::number(nPort1),
        QStringLiteral("Host2: ") + cHost2,
        QStringLiteral("nPort2: ") + QString::number(nPort2),
        QStringLiteral("Empresa: ") + cEmpresa,
        QStringLiteral("Réplica ON: ") + siNo(lReplicaON),
        QStringLiteral("Tiempo real: ") + siNo(lTiempoReal),
        QStringLiteral("Host Activo: ") + QString::number(nHostActivo),
        QStringLiteral("Host caído: ") + QString::number(nHostCaido),
        QStringLiteral("Serial Sinc.:") + QString::number(nSeriealSinc),
    };
    return a.join(QStringLiteral("\r\n"));
}
