#pragma once
// How requests reach the tax agency: HTTPS POST through libcurl in the
// program, presenting the company's client certificate, checking the
// agency's certificate, with connect and total time-outs; the user
// interface stays live while the transfer runs.
//
// Settings live in ".\Certificados\certempresa.ini", section
// [CertificadoEmpresa]: CIF, RSOCIAL and PREFIJO (the certificate files are
// "cert_" + PREFIJO + ".pem" and "cert_key_" + PREFIJO + ".pem" beside it);
// CLAVE, the key's password (the file is kept 0600; when the key is missing
// it takes PREFIJO, the value the certificates were always installed with);
// HOST_PRUEBAS, HOST_REAL and HOST_NIF (the agency's service hosts);
// CA (a file of trusted authorities; empty: the system's);
// SEG_CONEXION and SEG_TOTAL (time-outs in seconds).
#include <QByteArray>
#include <QString>

struct TConfigSII {
    QString cCarpeta; // with a trailing "/"
    QString cCif, cRsocial, cPrefijo, cClave;
    QString cHostPruebas, cHostReal, cHostNif, cCA;
    int nSegConexion = 30;
    int nSegTotal = 300;
    bool lExiste = false;
    QString cErrorIni; // a value of the file too long to take (its default stands); empty when none

    // Reads it; a missing file is created with the three holder keys empty.
    static TConfigSII leer(const QString& cCarpeta = QString());
    bool guardar() const;
    bool vacio() const { return cCif.isEmpty() || cRsocial.isEmpty() || cPrefijo.isEmpty(); }
    QString rutaIni() const { return cCarpeta + FICHERO; }
    QString ficheroCertificado() const { return cCarpeta + QStringLiteral("cert_") + cPrefijo + QStringLiteral(".pem"); }
    QString ficheroClave() const { return cCarpeta + QStringLiteral("cert_key_") + cPrefijo + QStringLiteral(".pem"); }

    inline static const QString FICHERO = QStringLiteral("certempresa.ini");
    inline static const QString SECCION = QStringLiteral("CertificadoEmpresa");
    inline static const QString HOST_PRUEBAS = QStringLiteral("https://prewww1.aeat.es");
    inline static const QString HOST_REAL = QStringLiteral("https://www1.agenciatributaria.gob.es");
};

struct TResultadoEnvioSII {
    bool lRecibido = false; // an HTTP reply came (whatever its status)
    long nHttp = 0;
    QByteArray cuerpo;
    QString cError; // why nothing came
};

class TTransporteSII {
public:
    explicit TTransporteSII(const TConfigSII& oConfig) : oConfig_(oConfig) {}
    virtual ~TTransporteSII();
    TTransporteSII(const TTransporteSII&) = delete;
    TTransporteSII& operator=(const TTransporteSII&) = delete;
    // Posts the request and waits for the reply, letting the user interface
    // through meanwhile. The request and the reply are kept in the
    // certificate folder ("SII_Envia.xml", "SII_Recibe.xml") for diagnosis.
    virtual TResultadoEnvioSII enviar(const QString& cUrl, const QByteArray& cuerpo);

    static constexpr qsizetype MAX_RESPUESTA = 64 * 1024 * 1024;
    inline static const QString FICHERO_ENVIA = QStringLiteral("SII_Envia.xml");
    inline static const QString FICHERO_RECIBE = QStringLiteral("SII_Recibe.xml");

private:
    TConfigSII oConfig_;
    // One handle for every request of this transport, so that a round of
    // queries keeps its connection to the agency instead of a handshake each.
    void* hCurl_ = nullptr;
    // The connections live in the multi handle, which drives the transfer
    // from the caller's thread; kept for the same reason.
    void* hMulti_ = nullptr;
    // Longest wait for the socket between two passes of the event loop.
    static constexpr int ESPERA_MS = 10;
};

class TPaqueteSII;
class TRespuestaSII;
#include <memory>

// The address a package goes to in its environment.
QString ENDPOINTSII(const TConfigSII& c, const TPaqueteSII& p);
// Sends the package and reads the reply. A request that cannot be written
// (the holder's tax id is not one the agency takes): its reason shown,
// nothing sent, and null. Nothing received: the stop message
// "No se ha recibido el fichero respuesta:" with the reason, and null. A reply
// that does not answer the request: its error shown, and the reply returned
// (its esValida() false) so that the caller stores nothing. Otherwise the
// kind's closing message (when the package has one) and the reply.
std::unique_ptr<TRespuestaSII> ENVIAPAQUETESII(TTransporteSII& t, const TConfigSII& c, const TPaqueteSII& p);

inline const QString SII_NO_RECIBIDO = QStringLiteral("No se ha recibido el fichero respuesta:");
inline const QString SII_IMPOSIBLE_SEGUIR = QStringLiteral("Imposible seguir");
inline const QString SII_TITULO_ERROR_ENVIO = QStringLiteral("Error envío");
