#pragma once
// Exchange packages between locations: zip files named
// ORIGEN-DESTINO-yyyymmddhhmmss.pkzer holding the dumps of whole tables
// ("envRec_" + table + ".zorvDAT" rows, ".zorvSTR" structure, Windows-1252
// JSON) and a signature entry.
//
// A package comes from outside (a shared folder, an FTP account), so only
// names of the exact pattern are listed or written, only the expected entry
// names are extracted, and a package is applied only when its signature, an
// HMAC-SHA256 with the key shared by the two locations, is right.
//
// The signature: lower-case hex HMAC-SHA256 over the package's file name and
// "\n", then every other entry in order of name, each as its name, "\n", its
// size in decimal, "\n", its bytes. The file name is signed so that a package
// renamed (another stamp, another destination or origin) is refused.
//
// A package also says which terminal made it and its number among that
// terminal's packages to the destination: a one-row dump "envRec_cabecera"
// (columns idterminal, secuencia), signed with the rest. The receiver judges
// order and repetition by them, never by the stamp (a till's clock). It is
// shaped as a table's dump so that receivers of earlier versions and other
// programs pass it over like any table they do not take; packages without it
// (older senders) are judged by the stamp of their name.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

struct TNombrePaquete {
    QString cOrigen;
    QString cDestino;
    QString cSello; // 14 digits: yyyymmddhhmmss
    bool lValido = false;
};

struct TCabeceraEnvio {
    QString cIdTerminal;   // the sending terminal's identity
    qint64 nSecuencia = 0; // its number among its packages to this destination, from 1
    bool lPresente = false; // false: a package without one
};

class TPaqueteEnvRec {
public:
    inline static const QString EXT_ZIP = QStringLiteral("pkzer");
    inline static const QString EXT_DATA = QStringLiteral("zorvDAT");
    inline static const QString EXT_STR = QStringLiteral("zorvSTR");
    inline static const QString PREFIJO_DUMP = QStringLiteral("envRec_");
    inline static const QString FICHERO_FIRMA = QStringLiteral("envRec_firma.zorvSIG");
    inline static const QString LETRAS_UBICACION = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    static constexpr int NMAX_UBICACION = 20;

    // A location name: 1 to 20 of the allowed letters and digits (the "-"
    // that separates the parts of a package name never occurs inside one).
    static bool nombreUbicacionValido(const QString& cNombre);
    // The name trimmed and upper-cased when valid; otherwise empty, with the
    // message for the user in *cError.
    static QString checkNombreUbicacion(const QString& cNombre, QString* cError = nullptr);

    static QString nombrePaquete(const QString& cOrigen, const QString& cDestino, const QString& cSello);
    // The parts of a package's file name when it matches the pattern exactly.
    static TNombrePaquete leerNombre(const QString& cNombre);
    // As the review shows them; empty text, empty date and "00:00:00" for a
    // name that is not a package's.
    static QString getNombreOrigenDelEnvio(const QString& cNombre);
    static QDate getFechaDelEnvio(const QString& cNombre);
    static QString getHoraDelEnvio(const QString& cNombre);
    // The names addressed to cUbicacion, oldest stamp first (names that do
    // not match the pattern are dropped).
    static QStringList paquetesPara(const QStringList& aNombres, const QString& cUbicacion);

    // Entry names a package may hold: the dumps and the signature.
    static bool entradaAdmitida(const QString& cNombre);
    static QString ficheroDatos(const QString& cTabla) { return PREFIJO_DUMP + cTabla.toLower() + u'.' + EXT_DATA; }
    static QString ficheroEstructura(const QString& cTabla)
    {
        return PREFIJO_DUMP + cTabla.toLower() + u'.' + EXT_STR;
    }

    // The header's dump pair written into cCarpeta (before the package is
    // built from that folder's dumps). False with the reason.
    static bool escribirCabecera(const QString& cCarpeta, const TCabeceraEnvio& c, QString* cError = nullptr);
    // The header of a package extracted into cCarpeta: lPresente false when
    // it has none; false (with the reason) when it has one that is not right.
    static bool leerCabecera(const QString& cCarpeta, TCabeceraEnvio& c, QString* cError = nullptr);
    inline static const QString TABLA_CABECERA = QStringLiteral("cabecera");
    static constexpr int NMAX_TERMINAL = 30;
    static constexpr qint64 NMAX_SECUENCIA = 999999999999999LL; // 15 digits

    // The signature of the package named cPaquete (a plain file name) holding
    // the files of cCarpeta named in aNombres (plain names). Empty when one
    // cannot be read.
    static QByteArray firma(const QString& cPaquete, const QString& cCarpeta, const QStringList& aNombres,
                            const QByteArray& cClave);
    // Builds the package cZip from the dump files of cCarpeta, signed with cClave.
    static bool crear(const QString& cZip, const QString& cCarpeta, const QStringList& aNombres,
                      const QByteArray& cClave, QString* cError = nullptr);
    // Extracts the package into cCarpeta (emptied of dumps first) and checks
    // its signature with cClave. False with the reason in Spanish; then no
    // dump file is left in cCarpeta.
    static bool abrir(const QString& cZip, const QString& cCarpeta, const QByteArray& cClave,
                      QString* cError = nullptr);
    // Erases the dump and signature files of a folder.
    static void borrarDumps(const QString& cCarpeta);

    inline static const QString MSG_SIN_FIRMA = QStringLiteral("El envío no está firmado: no se recibe ");
    inline static const QString MSG_FIRMA_MAL =
        QStringLiteral("La firma del envío no es correcta (clave distinta o fichero alterado): no se recibe ");
    inline static const QString MSG_SIN_CLAVE = QStringLiteral("No hay clave de firma para la ubicación ");
    inline static const QString MSG_ENTRADA = QStringLiteral("El envío contiene un fichero no admitido: ");
    inline static const QString MSG_CABECERA_MAL =
        QStringLiteral("La cabecera del envío (terminal que lo hizo y su número) no es correcta: ");
    inline static const QString MSG_NOMBRE_VACIO = QStringLiteral("Debe introducir un nombre para esta ubicación");
    inline static const QString MSG_NOMBRE_MAL = QStringLiteral(
        "Debe introducir un nombre máximo de 20 caracteres que sólo contenga los siguientes caracteres:\r\n\r\n"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
};
