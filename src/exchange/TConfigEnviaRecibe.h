#pragma once
// The exchange settings of this terminal: "configEnviaRecibe.zrv" in the
// data folder, always written with mode 0600 because it holds secrets.
//   [ENVIARECIBE] enviaArticu, enviaClientes, enviaTickets, enviaInternet:
//                 the window's switches (checked: send).
//   [SERVIDOR]    HOST, PUERTO, CARPETA (the one remote folder that sends
//                 and receives use), FTPS (explicit TLS), CA (a file of
//                 trusted authorities; empty: the system's), PASSFTP (the FTP
//                 password, kept here and never in the shared table).
//   [CLAVES]      one line per other location: NAME=the key shared with it,
//                 which signs the packages sent to it and checks the ones
//                 received from it.
#include <QByteArray>
#include <QMap>
#include <QString>

struct TConfigEnviaRecibe {
    bool lEnviaArticu = false;
    bool lEnviaClientes = false;
    bool lEnviaTickets = false;
    bool lEnviaInternet = false;

    QString cHost = HOST_DEFECTO;
    int nPuerto = 21;
    QString cCarpetaFtp = QStringLiteral("/");
    bool lFtps = false;
    QString cCA;
    QString cPassFtp;
    QMap<QString, QString> aClaves; // location name (upper case) -> key

    QString cRuta; // the file; empty: the data folder's
    QString cErrorIni; // a value of the file too long to take (its default stands); empty when none

    static TConfigEnviaRecibe leer(const QString& cRuta = QString());
    bool guardar() const;
    QByteArray clave(const QString& cUbicacion) const { return aClaves.value(cUbicacion.trimmed().toUpper()).toUtf8(); }
    // The remote folder with a leading and a trailing "/".
    QString carpetaFtp() const;

    inline static const QString FICHERO = QStringLiteral("configEnviaRecibe.zrv");
    inline static const QString HOST_DEFECTO = QStringLiteral("ftp.vantoracloud.es");
};
