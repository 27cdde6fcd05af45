/*
 * Keeps the company's certificate settings and posts SII requests to the agency over HTTPS through
 * libcurl, then turns the raw reply into a parsed response. TConfigSII::leer builds the folder
 * path, creates a blank settings file when there is none and reads every key with its default.
 * TTransporteSII::enviar keeps one easy handle and one multi handle across calls, drives the
 * transfer in short waits while the interface handles its events, and saves the request and the
 * reply beside the certificates. ENVIAPAQUETESII chains these steps: it writes the package, sends
 * it to the address ENDPOINTSII picks, parses the reply and tells the user the outcome.
 */
#include "tax/TTransporteSII.h"

#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "base/TRutas.h"
#include "tax/TRespuestaSII.h"

#include <QDir>
#include <QFile>

#include <curl/curl.h>

TConfigSII TConfigSII::leer(const QString& cCarpeta)
{
    TConfigSII c;
    // An empty argument takes the Certificados folder under the data path. Every other path is
    // built by appending a file name to cCarpeta, so it has to end in a separator.
    c.cCarpeta = cCarpeta.isEmpty() ? RUTADATOS(QStringLiteral("Certificados\\")) : cCarpeta;
    if (!c.cCarpeta.endsWith(u'/'))
        c.cCarpeta += u'/';
    QDir().mkpath(c.cCarpeta);
    // lExiste records whether the file was there before this call, so it stays false on the run
    // that creates it.
    c.lExiste = QFile::exists(c.rutaIni());
    // The blank file holds only the three holder keys, empty. Every other key then reads its
    // default below.
    if (!c.lExiste) {
        TIni ini;
        ini.escribirTexto(SECCION, QStringLiteral("CIF"), QString());
        ini.escribirTexto(SECCION, QStringLiteral("RSOCIAL"), QString());
        ini.escribirTexto(SECCION, QStringLiteral("PREFIJO"), QString());
        ini.guardar(c.rutaIni(), true);
    }
    TIni ini(c.rutaIni());
    // An over-long value is refused (its default stands) and said by the caller.
    c.cErrorIni = ini.errorLargo();
    // Dropping the over-long values makes the reads below fall back to their defaults instead of
    // taking them.
    ini.borrarLargos();
    c.cCif = ini.leerTexto(SECCION, QStringLiteral("CIF")).trimmed();
    c.cRsocial = ini.leerTexto(SECCION, QStringLiteral("RSOCIAL")).trimmed();
    c.cPrefijo = ini.leerTexto(SECCION, QStringLiteral("PREFIJO")).trimmed();
    // Only a missing CLAVE falls back to the prefix. A CLAVE that is present but empty stays
    // empty, and then no password is handed to libcurl.
    c.cClave = ini.existe(SECCION, QStringLiteral("CLAVE")) ? ini.leerTexto(SECCION, QStringLiteral("CLAVE"))
                                                          : c.cPrefijo;
    c.cHostPruebas = ini.leerTexto(SECCION, QStringLiteral("HOST_PRUEBAS"), HOST_PRUEBAS).trimmed();
    c.cHostReal = ini.leerTexto(SECCION, QStringLiteral("HOST_REAL"), HOST_REAL).trimmed();
    // HOST_NIF defaults to the real host as it was just read, so a custom HOST_REAL also moves the
    // census check unless HOST_NIF is set.
    c.cHostNif = ini.leerTexto(SECCION, QStringLiteral("HOST_NIF"), c.cHostReal).trimmed();
    c.cCA = ini.leerTexto(SECCION, QStringLiteral("CA")).trimmed();
    // The defaults are the struct's own values, 30 and 300 seconds.
    c.nSegConexion = ini.leerEntero(SECCION, QStringLiteral("SEG_CONEXION"), c.nSegConexion);
    c.nSegTotal = ini.leerEntero(SECCION, QStringLiteral("SEG_TOTAL"), c.nSegTotal);
    // The file holds the key's password: only its owner reads it.
    QFile::setPermissions(c.rutaIni(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return c;
}

bool TConfigSII::guardar() const
{
    TIni ini(rutaIni());
    ini.escribirTexto(SECCION, QStringLiteral("CIF"), cCif);
    ini.escribirTexto(SECCION, QStringLiteral("RSOCIAL"), cRsocial);
    ini.escribirTexto(SECCION, QStringLiteral("PREFIJO"), cPrefijo);
    ini.escribirTexto(SECCION, QStringLiteral("CLAVE"), cClave);
    ini.escribirTexto(SECCION, QStringLiteral("HOST_PRUEBAS"), cHostPruebas);
    ini.escribirTexto(SECCION, QStringLiteral("HOST_REAL"), cHostReal);
    ini.escribirTexto(SECCION, QStringLiteral("HOST_NIF"), cHostNif);
    ini.escribirTexto(SECCION, QStringLiteral("CA"), cCA);
    ini.escribirEntero(SECCION, QStringLiteral("SEG_CONEXION"), nSegConexion);
    ini.escribirEntero(SECCION, QStringLiteral("SEG_TOTAL"), nSegTotal);
    // Every key is written, CLAVE included, so after a save the password no longer falls back to
    // the prefix.
    return ini.guardar(rutaIni(), true);
}

namespace {

// Why nothing came back, in the user's words (the library's own text goes
// to the log).
QString errorConexion(CURLcode rc)
{
    QString c;
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        c = QStringLiteral("No se encuentra el servidor de la AEAT: compruebe la conexión a internet");
        break;
    case CURLE_COULDNT_CONNECT:
        c = QStringLiteral("No se puede conectar con el servidor de la AEAT");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        c = QStringLiteral("La AEAT no ha respondido a tiempo");
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        c = QStringLiteral("No se ha podido establecer la conexión segura con la AEAT");
        break;
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
        c = QStringLiteral("No se puede usar el certificado de la empresa (fichero o contraseña)");
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        c = QStringLiteral("Se ha cortado la comunicación con la AEAT");
        break;
    default:
        c = QStringLiteral("Error de comunicación con la AEAT");
        break;
    }
    // Every message gets its closing full stop here.
    return c + u'.';
}


// Collects the reply body. lDemasiado records that the size cap, not the network, stopped the
// transfer.
struct SiiRecepcion {
    QByteArray datos;
    bool lDemasiado = false;
};

size_t siiRecibe(char* p, size_t n, size_t m, void* d)
{
    auto* r = static_cast<SiiRecepcion*>(d);
    // Returning a count other than the one offered makes libcurl abort with a write error. The
    // transfer therefore ends as soon as the body would pass MAX_RESPUESTA, and the flag lets
    // enviar tell this apart from a network fault.
    if (r->datos.size() + qsizetype(n * m) > TTransporteSII::MAX_RESPUESTA) {
        r->lDemasiado = true;
        return 0;
    }
    r->datos.append(p, qsizetype(n * m));
    return n * m;
}

// A file that cannot be opened is passed over: these copies only serve diagnosis.
void siiEscribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(datos);
}

} // namespace

TTransporteSII::~TTransporteSII()
{
    // Both handles are created lazily on the first send, so either may still be null here.
    if (hCurl_)
        curl_easy_cleanup(static_cast<CURL*>(hCurl_));
    if (hMulti_)
        curl_multi_cleanup(static_cast<CURLM*>(hMulti_));
}

TResultadoEnvioSII TTransporteSII::enviar(const QString& cUrl, const QByteArray& cuerpo)
{
    TResultadoEnvioSII res;
    // The previous reply is removed first, so a failed send never leaves an earlier SII_Recibe.xml
    // behind it.
    QFile::remove(oConfig_.cCarpeta + FICHERO_RECIBE);
    siiEscribe(oConfig_.cCarpeta + FICHERO_ENVIA, cuerpo);

    // The reset clears every option set by the last request, so each call sets the full list again
    // below.
    if (!hCurl_)
        hCurl_ = curl_easy_init();
    else
        curl_easy_reset(static_cast<CURL*>(hCurl_)); // options go; the open connection stays
    CURL* h = static_cast<CURL*>(hCurl_);
    if (!h) {
        res.cError = QStringLiteral("No se ha podido preparar la conexión");
        return res;
    }
    // These arrays and cuerpo must outlive the transfer, because libcurl keeps the post body's
    // pointer without copying it. They do, since the transfer ends inside this call.
    const QByteArray url = cUrl.toUtf8();
    const QByteArray cert = QFile::encodeName(oConfig_.ficheroCertificado());
    const QByteArray clave = QFile::encodeName(oConfig_.ficheroClave());
    const QByteArray pass = oConfig_.cClave.toUtf8();
    const QByteArray ca = QFile::encodeName(oConfig_.cCA);
    curl_slist* cab = curl_slist_append(nullptr, "Content-Type: text/xml;charset=UTF-8");
    cab = curl_slist_append(cab, "SOAPAction: \"\"");
    // An empty "Expect:" stops libcurl from adding a 100-continue handshake before larger bodies.
    cab = curl_slist_append(cab, "Expect:");
    SiiRecepcion rec;
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // Only https is allowed. With FOLLOWLOCATION off, a redirect comes back as the reply itself.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, cuerpo.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(cuerpo.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, cab);
    curl_easy_setopt(h, CURLOPT_SSLCERT, cert.constData());
    curl_easy_setopt(h, CURLOPT_SSLCERTTYPE, "PEM");
    curl_easy_setopt(h, CURLOPT_SSLKEY, clave.constData());
    curl_easy_setopt(h, CURLOPT_SSLKEYTYPE, "PEM");
    if (!pass.isEmpty())
        curl_easy_setopt(h, CURLOPT_KEYPASSWD, pass.constData());
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // A value of 2 checks that the server's certificate names the host in the address.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    // qMax(1, …) keeps a zero or negative setting from reaching libcurl, where 0 would lift the
    // limit.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(qMax(1, oConfig_.nSegConexion)));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(qMax(1, oConfig_.nSegTotal)));
    // NOSIGNAL stops libcurl from using signals for its time-outs in this process.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &siiRecibe);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &rec);

    // The transfer is driven from here, on the user interface's own thread:
    // libcurl works while there is something to do on the socket, and the
    // interface gets its events between short waits, so it keeps painting.
    if (!hMulti_)
        hMulti_ = curl_multi_init();
    CURLM* m = static_cast<CURLM*>(hMulti_);
    CURLcode rc = CURLE_FAILED_INIT;
    // When the multi handle cannot be made or the easy handle cannot be added, rc stays
    // CURLE_FAILED_INIT and the user gets the generic message.
    if (m && curl_multi_add_handle(m, h) == CURLM_OK) {
        int nActivas = 1;
        while (nActivas > 0) {
            if (curl_multi_perform(m, &nActivas) != CURLM_OK)
                break;
            if (nActivas > 0) {
                // Each wait lasts at most ESPERA_MS. Pending interface events are then handled
                // before libcurl's next pass.
                curl_multi_poll(m, nullptr, 0, ESPERA_MS, nullptr);
                UI().procesarEventos();
            }
        }
        int nMensajes = 0;
        // The result is taken from the "done" message for this handle; any other message is
        // ignored.
        while (CURLMsg* msg = curl_multi_info_read(m, &nMensajes)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == h)
                rc = msg->data.result;
        }
        // The handle is removed so the next call can reset it and add it again. The open
        // connection stays in the multi handle's cache.
        curl_multi_remove_handle(m, h);
    }
    // The status is 0 when no HTTP reply came.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &res.nHttp);
    curl_slist_free_all(cab);

    // A curl error or a status of 0 counts as nothing received. Any other status, 500 included,
    // counts as received and is left to TRespuestaSII to judge.
    if (rc != CURLE_OK || res.nHttp == 0) {
        // When the size cap stopped the transfer, rc holds the write error, and that is replaced
        // by the size message.
        res.cError = rec.lDemasiado ? QStringLiteral("La respuesta es demasiado grande") : errorConexion(rc);
        // The address and the reason; never the certificate's password.
        LOGTXT(QStringLiteral("SII %1: %2 (%3)").arg(cUrl, res.cError, QString::fromUtf8(curl_easy_strerror(rc))));
        return res;
    }
    res.lRecibido = true;
    res.cuerpo = rec.datos;
    // The reply is saved only when one was received.
    siiEscribe(oConfig_.cCarpeta + FICHERO_RECIBE, res.cuerpo);
    return res;
}

QString ENDPOINTSII(const TConfigSII& c, const TPaqueteSII& p)
{
    // The package's environment flag picks the host, and the package supplies the service path.
    return (p.lPruebas ? c.cHostPruebas : c.cHostReal) + p.rutaServicio();
}

std::unique_ptr<TRespuestaSII> ENVIAPAQUETESII(TTransporteSII& t, const TConfigSII& c, const TPaqueteSII& p)
{
    // A request that cannot be written is not sent: the agency would refuse
    // it whole.
    QString cError;
    // toXML reports through cError. Any text there stops the send before anything goes out.
    const QByteArray peticion = p.toXML(&cError);
    if (!cError.isEmpty()) {
        MSGSTOP(cError, SII_TITULO_ERROR_ENVIO);
        return nullptr;
    }
    const TResultadoEnvioSII r = t.enviar(ENDPOINTSII(c, p), peticion);
    if (!r.lRecibido) {
        MSGSTOP(SII_NO_RECIBIDO + QStringLiteral("\r\n") + r.cError, SII_IMPOSIBLE_SEGUIR);
        return nullptr;
    }
    auto oResp = std::make_unique<TRespuestaSII>(p.tipo(), r.cuerpo, r.nHttp);
    // Resultado.txt is written for every reply received, valid or not.
    siiEscribe(c.cCarpeta + QStringLiteral("Resultado.txt"), oResp->textoDepuracion().toUtf8());
    if (!oResp->esValida())
        MSGSTOP(oResp->cErrorRespuesta, SII_TITULO_ERROR_ENVIO);
    else if (!p.mensajeFin().isEmpty())
        MSGINFO(p.mensajeFin());
    return oResp;
}
