/*
 * Drives a CashDro cash machine through its HTTPS web service with GET requests built from the
 * TRANS_ templates. An operation runs as: settle any operation left in the per-terminal operation
 * file, start the new one, save its id to that file, acknowledge it, open the machine's screen,
 * poll until it finishes, then delete the file and mark the operation imported. Every request goes
 * through enviaWebServiceJSON, which sets nLastError and lCajonConectado on failure; callers clear
 * nLastError before a request and read it afterwards. The machine's address, credentials and
 * pinned public key come from an ini section named after the terminal id. INSTALARCASHDRO plugs
 * the class into THardware and books operations recovered at start.
 */
#include "pos/TCajonCashDro.h"

#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "base/TRutas.h"
#include "devices/THardware.h"
#include "pos/TCertificadoCashDro.h"
#include "pos/TMantMovCaja.h"
#include "shell/TPublic.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <QUrl>
#include <curl/curl.h>
#include <nlohmann/json.hpp>

// Empty unless set elsewhere; operacion shows a window only when this is set.
std::function<std::unique_ptr<TVentanaCajonAuto>(TCajonCashDro&)> TCajonCashDro::bCrearVentana;

const QString TCajonCashDro::TRANS_CHECK = QStringLiteral("getDiagnosis");
// In each template every '#' is replaced, in order, by the next percent-encoded parameter.
const QString TCajonCashDro::TRANS_PENDING =
    QStringLiteral("askPendingOperations&name=#&password=#&terminal=#&importManualOperations=false");
const QString TCajonCashDro::TRANS_VENTA =
    QStringLiteral("startOperation&name=#&password=#&type=4&posid=#&posuser=#&parameters={\"amount\":\"#\"}");
const QString TCajonCashDro::TRANS_ENTRADA = QStringLiteral("startOperation&name=#&password=#&type=16&posid=#&posuser=#");
const QString TCajonCashDro::TRANS_ENTRADA_IMPORTE =
    QStringLiteral("startOperation&name=#&password=#&type=17&posid=#&posuser=#&parameters={\"amount\":\"#\"}");
const QString TCajonCashDro::TRANS_SALIDA =
    QStringLiteral("startOperation&name=#&password=#&type=3&posid=#&posuser=#&parameters={\"amount\":\"#\"}");
const QString TCajonCashDro::TRANS_EJECUTA = QStringLiteral("acknowledgeOperationId&name=#&password=#&operationId=#");
const QString TCajonCashDro::TRANS_VISOR = QStringLiteral("https://#/Cashdro3Web/index.html#/splash/true");
const QString TCajonCashDro::TRANS_CONSULTA = QStringLiteral("askOperation&operationId=#&name=#&password=#");
const QString TCajonCashDro::TRANS_CANCELA = QStringLiteral("finishOperation&name=#&password=#&operationId=#&type=#");
const QString TCajonCashDro::TRANS_CLOSE = QStringLiteral("setOperationImported&name=#&password=#&operationId=#");

namespace {

// libcurl write callback: each chunk is appended to the QByteArray. Returning n*m tells curl that
// everything was taken; any other count aborts the transfer.
size_t recibir(char* p, size_t n, size_t m, void* d)
{
    static_cast<QByteArray*>(d)->append(p, qsizetype(n * m));
    return n * m;
}

// The machine's replies nest two or three levels; a reply nested deeper is
// not one of them (and would only cost stack to convert).
constexpr int kProfundidadMax = 16;

// Converts parsed JSON into a QVariant tree. Integers become long long and other numbers double;
// null gives an invalid QVariant. Beyond the depth limit lOk turns false and every enclosing loop
// stops.
QVariant aVariant(const nlohmann::json& j, int nProfundidad, bool& lOk)
{
    if (nProfundidad > kProfundidadMax) {
        lOk = false;
        return {};
    }
    if (j.is_string())
        return QString::fromStdString(j.get<std::string>());
    if (j.is_number_integer())
        return QVariant::fromValue(j.get<long long>());
    if (j.is_number())
        return j.get<double>();
    if (j.is_boolean())
        return j.get<bool>();
    if (j.is_object()) {
        QVariantMap m;
        for (auto it = j.begin(); lOk && it != j.end(); ++it)
            m.insert(QString::fromStdString(it.key()), aVariant(it.value(), nProfundidad + 1, lOk));
        return m;
    }
    if (j.is_array()) {
        QVariantList l;
        for (auto it = j.begin(); lOk && it != j.end(); ++it)
            l << aVariant(*it, nProfundidad + 1, lOk);
        return l;
    }
    return QVariant();
}

int codigo(const QVariantMap& r)
{
    return TCajonCashDro::codigoRespuesta(r);
}

} // namespace

// The terminal name is "POS" plus the terminal id, and the operation file is named after it with
// ".TRS". The amounts are held as text in cents, starting at "0".
TCajonCashDro::TCajonCashDro(const QString& cId) : TCajonInteligente(cId)
{
    cFileConfigINI = FICHERO_CAJON_CONFIG;
    cTerminal = QStringLiteral("POS") + idUniqueTerminal;
    cNameFileOperationID = cTerminal + QStringLiteral(".TRS");
    cobrarTotal = cobrarIn = cobrarOut = QStringLiteral("0");
    // Writes the settings file with the current values when it does not exist yet.
    loadConfigINI();
}

TCajonCashDro::~TCajonCashDro()
{
    // Closes any progress window left open.
    end();
}

QString TCajonCashDro::rutaConfig() const
{
    return RUTADATOS(cFileConfigINI);
}

QString TCajonCashDro::rutaOperacion() const
{
    return RUTADATOS(cNameFileOperationID);
}

void TCajonCashDro::loadConfigINI()
{
    if (!QFile::exists(rutaConfig()))
        saveConfigINI();
    const TIni ini(rutaConfig());
    const QString s = idUniqueTerminal;
    // Each setting lives in the section of this terminal's id; "activado" is taken as true when
    // absent.
    p_ip = ini.leerTexto(s, QStringLiteral("ip")).trimmed();
    p_name = ini.leerTexto(s, QStringLiteral("name"));
    p_password = ini.leerTexto(s, QStringLiteral("password"));
    lActivado = ini.leerLogico(s, QStringLiteral("activado"), true);
    cPin = ini.leerTexto(s, QStringLiteral("pin")).trimmed();
}

bool TCajonCashDro::saveConfigINI()
{
    TIni ini(rutaConfig());
    const QString s = idUniqueTerminal;
    ini.escribirTexto(s, QStringLiteral("ip"), p_ip);
    ini.escribirTexto(s, QStringLiteral("name"), p_name);
    ini.escribirTexto(s, QStringLiteral("password"), p_password);
    ini.escribirLogico(s, QStringLiteral("activado"), lActivado);
    ini.escribirTexto(s, QStringLiteral("pin"), cPin);
    return ini.guardar(rutaConfig(), true);
}

QString TCajonCashDro::centimos(const TDecimal& nImporte)
{
    // The amount in cents as an integer string; for example 12.34 gives "1234".
    return QString::number((nImporte * TDecimal(100)).toLongLong());
}

QString TCajonCashDro::buildSentenciasWithParams(const QString& cTemplate, const QStringList& aParams) const
{
    QString c;
    int n = 0;
    for (const QChar ch : cTemplate) {
        if (ch == u'#')
            c += QString::fromLatin1(QUrl::toPercentEncoding(aParams.value(n++)));
        else if (ch == u'{' || ch == u'}' || ch == u'"')
            c += QString::fromLatin1(QUrl::toPercentEncoding(QString(ch)));
        else
            c += ch;
    }
    QString cUrl = endPoint;
    // Every '#' in endPoint takes the address, keeping ':' and '[]' for a port and IPv6 literals.
    cUrl.replace(QStringLiteral("#"), QString::fromLatin1(QUrl::toPercentEncoding(p_ip, ":[]")));
    return cUrl + c;
}

QVariantMap TCajonCashDro::enviaWebServiceJSON(const QString& cUrl)
{
    // The last reply is also kept in aHashResult, cleared first so a failed request leaves it
    // empty.
    aHashResult.clear();
    // Without a confirmed key no request is sent, because pinning is the only check of the
    // machine's identity.
    if (cPin.isEmpty()) {
        nLastError = ERR_CASHDRO_SIN_CERTIFICADO;
        lCajonConectado = false;
        return {};
    }
    QByteArray respuesta;
    CURL* h = curl_easy_init();
    if (!h) {
        nLastError = ERR_CASHDRO_TRANSPORTE;
        lCajonConectado = false;
        return {};
    }
    const QByteArray url = cUrl.toUtf8();
    const QByteArray pin = cPin.toLatin1();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    // Only HTTPS, no redirects, and both a connection time limit and a whole-request time limit.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(nConexionMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(nRespuestaMs));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // The machine's certificate is its own: no authority vouches for it, the
    // confirmed public key does.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(h, CURLOPT_PINNEDPUBLICKEY, pin.constData());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &recibir);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &respuesta);
    // Pending events run before the blocking request, which holds the UI until the reply comes or
    // a time limit passes.
    UI().procesarEventos();
    const CURLcode rc = curl_easy_perform(h);
    long nHttp = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &nHttp);
    curl_easy_cleanup(h);
    // Success here never resets nLastError; callers that need a clean value clear it beforehand.
    if (rc != CURLE_OK || nHttp != 200) {
        // The URL carries the password: only the operation's name is logged.
        const QString cOp = cUrl.section(QStringLiteral("operation="), 1).section(u'&', 0, 0);
        LOGTXT(QStringLiteral("CashDro %1: %2").arg(cOp.isEmpty() ? QStringLiteral("visor") : cOp,
                                                    rc != CURLE_OK ? QString::fromUtf8(curl_easy_strerror(rc))
                                                                   : QStringLiteral("HTTP %1").arg(nHttp)));
        nLastError = ERR_CASHDRO_TRANSPORTE;
        lCajonConectado = false;
        return {};
    }
    // A reply that is not a JSON object counts as a transport failure too.
    if (!leerRespuesta(respuesta, aHashResult)) {
        nLastError = ERR_CASHDRO_TRANSPORTE;
        lCajonConectado = false;
        return {};
    }
    return aHashResult;
}

bool TCajonCashDro::leerRespuesta(const QByteArray& cJson, QVariantMap& r)
{
    r.clear();
    // Parsing without exceptions: bad JSON gives a discarded value instead of throwing.
    const nlohmann::json j = nlohmann::json::parse(cJson.constData(), cJson.constData() + cJson.size(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return false;
    bool lOk = true;
    const QVariantMap m = aVariant(j, 0, lOk).toMap();
    // r is only filled when the whole tree converted; otherwise it stays empty.
    if (lOk)
        r = m;
    return lOk;
}

int TCajonCashDro::codigoRespuesta(const QVariantMap& r)
{
    bool ok = false;
    // The code is read as text, so a numeric JSON code also works. A missing or non-numeric code
    // gives 0, which no caller treats as success (1).
    const int n = r.value(QStringLiteral("code")).toString().toInt(&ok);
    return ok ? n : 0;
}

TEstadoOperacionCashDro TCajonCashDro::leerOperacion(const QVariantMap& r)
{
    // "data" holds the operation as JSON text of its own.
    TEstadoOperacionCashDro e;
    QVariantMap d;
    // A failed parse returns an empty state, which matches none of the states callers look for.
    if (!leerRespuesta(r.value(QStringLiteral("data")).toString().toUtf8(), d))
        return e;
    const QVariantMap op = d.value(QStringLiteral("operation")).toMap();
    e.cEstado = op.value(QStringLiteral("state")).toString().trimmed();
    e.cTotal = op.value(QStringLiteral("total")).toString();
    e.cIn = op.value(QStringLiteral("totalin")).toString();
    e.cOut = op.value(QStringLiteral("totalout")).toString();
    return e;
}

bool TCajonCashDro::leerCertificado(QString* cPinLeido, QString* cHuella)
{
    CURL* h = curl_easy_init();
    if (!h)
        return false;
    QByteArray respuesta;
    // Only the address is used: the handshake is made with verification off, to read the
    // certificate that probar then shows for confirmation.
    const QByteArray url = (QStringLiteral("https://") + p_ip.trimmed() + QStringLiteral("/")).toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(nConexionMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(nRespuestaMs));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(h, CURLOPT_CERTINFO, 1L);
    bool ok = curl_easy_perform(h) == CURLE_OK;
    QByteArray cPem;
    if (ok) {
        curl_certinfo* ci = nullptr;
        // The first certificate of the chain is the server's own; its "Cert:" entry holds the PEM
        // text.
        if (curl_easy_getinfo(h, CURLINFO_CERTINFO, &ci) == CURLE_OK && ci && ci->num_of_certs > 0)
            for (curl_slist* s = ci->certinfo[0]; s; s = s->next)
                if (qstrncmp(s->data, "Cert:", 5) == 0)
                    cPem = QByteArray(s->data + 5);
    }
    curl_easy_cleanup(h);
    // HUELLASCERTIFICADO derives the pin and the fingerprint from the PEM; false when any step
    // failed.
    return ok && !cPem.isEmpty() && HUELLASCERTIFICADO(cPem, cPinLeido, cHuella);
}

QString TCajonCashDro::getDescError(int nError)
{
    // Also sets the connection flag: only transport and certificate errors mean the machine is
    // unreachable.
    lCajonConectado = nError != ERR_CASHDRO_TRANSPORTE && nError != ERR_CASHDRO_SIN_CERTIFICADO;
    switch (nError) {
    case -1: return QStringLiteral("Usuario/Password Erróneos");
    case -2: return QStringLiteral("CashDro Ocupado en otra transacción");
    case -3: return QStringLiteral("Importe de la transacción incorrecto");
    case -4: return QStringLiteral("Usuario sin permiso para transacción");
    case -99: return QStringLiteral("Parámetros incorrectos");
    case -1900: return QStringLiteral("CasDro está cargando o actualizando");
    case -998: return QStringLiteral("CashDro fuera de Servicio. Revisar estado pantalla diagnóstico");
    case -999: return QStringLiteral("El servicio CashDro está parado");
    case ERR_CASHDRO_TRANSPORTE: return QStringLiteral("No se encuentra cajón inteligente o apagado");
    case ERR_CASHDRO_INTERRUMPIDA: return QStringLiteral("Transacción no existe");
    case ERR_CASHDRO_SIN_CERTIFICADO:
        return QStringLiteral("El certificado del cajón inteligente no está confirmado: pulse \"Probar\" en su configuración");
    case ERR_CASHDRO_PLAZO: return QStringLiteral("El cajón inteligente no ha terminado la transacción a tiempo");
    default: return QString();
    }
}

void TCajonCashDro::checkConectado()
{
    // Assumed connected, so only a failed request turns the flag off; the reply's content is not
    // checked.
    lCajonConectado = true;
    nLastError = 0;
    enviaWebServiceJSON(buildSentenciasWithParams(TRANS_CHECK, {}));
}

bool TCajonCashDro::getOperPending()
{
    nLastError = 0;
    const QVariantMap r = enviaWebServiceJSON(buildSentenciasWithParams(TRANS_PENDING, {p_name, p_password, p_posid}));
    if (nLastError != 0)
        return false;
    // Code 1 is the machine's success; any other code becomes nLastError.
    if (codigo(r) == 1)
        return true;
    nLastError = codigo(r);
    return false;
}

bool TCajonCashDro::create()
{
    cobrarTotal = cobrarIn = cobrarOut = QStringLiteral("0");
    WAITON(QStringLiteral("Chequeando cajón inteligente [") + p_ip + QStringLiteral("] ..."));
    checkConectado();
    WAITOFF();
    // An operation left in the file from an earlier run is settled while the machine is known to
    // answer.
    if (isConectado()) {
        checkOperationIdFile();
        return true;
    }
    MSGSTOP(getDescError(), TIT_SIN_CONEXION);
    return false;
}

void TCajonCashDro::end()
{
    if (oFormVenta) {
        oFormVenta->cerrar();
        oFormVenta.reset();
    }
}

void TCajonCashDro::pausa(int nMs)
{
    // The sleep freezes the UI; events are processed only after it.
    if (nMs > 0)
        QThread::msleep(static_cast<unsigned long>(nMs));
    UI().procesarEventos();
}

void TCajonCashDro::checkOperationIdFile()
{
    QFile f(rutaOperacion());
    if (!f.exists())
        return;
    // The file exists only between the start of an operation and its successful end, so its id is
    // an operation never closed here.
    p_operationId = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    f.close();
    const QString cId = p_operationId;
    // Nothing of it was booked: the machine says what became of it. A
    // machine that does not answer leaves it for the next time.
    const int nAntes = nLastError;
    nLastError = 0;
    const QVariantMap r = enviaWebServiceJSON(buildSentenciasWithParams(TRANS_CONSULTA, {cId, p_name, p_password}));
    if (nLastError != 0) {
        // The file stays, so the next call or start tries again.
        p_operationId.clear();
        return;
    }
    nLastError = nAntes;
    LOGTXT(QStringLiteral("CashDro: transacción %1 sin terminar (%2)").arg(cId, r.value(QStringLiteral("data")).toString()));
    const TEstadoOperacionCashDro op = codigo(r) == 1 ? leerOperacion(r) : TEstadoOperacionCashDro();
    if (op.cEstado == u"F") {
        // Finished at the machine: the money stays there, so it is booked.
        const TDecimal nIn = TDecimal::val(op.cIn), nOut = TDecimal::val(op.cOut);
        // Cents to units, for example in 2000 and out 500 give 15.00. out is taken by its absolute
        // value, whichever sign the machine gives it.
        const TDecimal nNeto = (nIn - nOut.abs()) / TDecimal(100);
        const QString cTexto = QStringLiteral("\nTransacción: ") + cId + QStringLiteral("\nImporte: ") +
                               TRANSFORMNUM(nNeto, QStringLiteral("999,999.99")).trimmed() + QStringLiteral(" €");
        if (!nNeto.isZero()) {
            if (bApuntarRecuperada && !bApuntarRecuperada(nNeto, cId)) {
                // Kept to be booked at the next start.
                p_operationId.clear();
                return;
            }
            MSGALERT((bApuntarRecuperada ? MSG_TRANSACCION_TERMINADA : MSG_TRANSACCION_SIN_APUNTAR) + cTexto);
        }
    } else {
        // Not finished: the machine gives back what went in, as nothing of
        // it was booked.
        MSGALERT(MSG_TRANSACCION_ANTERIOR + QStringLiteral("\nTransacción: ") + cId);
        // Type "2" is the cancelling end, also used by cancelaTransaccion.
        enviaWebServiceJSON(buildSentenciasWithParams(TRANS_CANCELA, {p_name, p_password, cId, QStringLiteral("2")}));
    }
    // The file is removed before the import mark, so a failed mark does not bring the operation
    // back.
    QFile::remove(rutaOperacion());
    enviaWebServiceJSON(buildSentenciasWithParams(TRANS_CLOSE, {p_name, p_password, cId}));
    if (op.cEstado != u"F") {
        WAITON(QStringLiteral("Cancelando Transacción: ") + cId);
        // Gives the machine time to return the money before the next operation starts.
        pausa(nPausaCancelarMs);
        WAITOFF();
    }
    nLastError = nAntes;
    p_operationId.clear();
}

bool TCajonCashDro::saveOperationIdFile()
{
    const QString cId = p_operationId;
    // Settling the file first clears p_operationId, so the new id is saved beforehand and
    // restored.
    checkOperationIdFile();
    p_operationId = cId;
    // A file still present means an older operation the machine did not answer about. It is not
    // overwritten, and false is returned.
    if (QFile::exists(rutaOperacion()))
        return false;
    // Written whole or not at all: the recovery at the next start reads it.
    QSaveFile f(rutaOperacion());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(cId.toUtf8());
    return f.commit();
}

void TCajonCashDro::borraOperationIdFile()
{
    QFile::remove(rutaOperacion());
}

void TCajonCashDro::marcaImportada()
{
    // The reply is not checked; the id is cleared either way.
    enviaWebServiceJSON(buildSentenciasWithParams(TRANS_CLOSE, {p_name, p_password, p_operationId}));
    p_operationId.clear();
}

bool TCajonCashDro::env_TransInicio(int nTipo)
{
    nLastError = 0;
    QString cUrl;
    // 1 is a sale, 2 an entry without amount, 3 an entry with amount, and any other value a
    // withdrawal.
    switch (nTipo) {
    case 1: cUrl = buildSentenciasWithParams(TRANS_VENTA, {p_name, p_password, p_posid, p_posuser, p_amount}); break;
    case 2: cUrl = buildSentenciasWithParams(TRANS_ENTRADA, {p_name, p_password, p_posid, p_posuser}); break;
    case 3:
        cUrl = buildSentenciasWithParams(TRANS_ENTRADA_IMPORTE, {p_name, p_password, p_posid, p_posuser, p_amount});
        break;
    default: cUrl = buildSentenciasWithParams(TRANS_SALIDA, {p_name, p_password, p_posid, p_posuser, p_amount}); break;
    }
    // While the machine answers busy (-2), the start is retried. A budget of 10 spent 2 at a time
    // gives at most 5 attempts with 4 pauses between them; after the fifth, nLastError stays -2.
    for (int nPresupuesto = 10; nPresupuesto > 0;) {
        const QVariantMap r = enviaWebServiceJSON(cUrl);
        if (nLastError == ERR_CASHDRO_TRANSPORTE || nLastError == ERR_CASHDRO_SIN_CERTIFICADO)
            return false;
        if (codigo(r) == 1) {
            // On success "data" holds the new operation's id.
            p_operationId = r.value(QStringLiteral("data")).toString().trimmed();
            nLastError = 0;
            return true;
        }
        nLastError = codigo(r);
        if (nLastError != -2)
            return false;
        nPresupuesto -= 2;
        if (nPresupuesto > 0)
            pausa(nPausaOcupadoMs);
    }
    return false;
}

bool TCajonCashDro::env_TransEjecuta()
{
    const QVariantMap r =
        enviaWebServiceJSON(buildSentenciasWithParams(TRANS_EJECUTA, {p_name, p_password, p_operationId}));
    if (nLastError != 0)
        return false;
    if (codigo(r) == 1)
        return true;
    nLastError = codigo(r);
    return false;
}

void TCajonCashDro::abreVisor()
{
    QString cUrl = TRANS_VISOR;
    // Only the first '#' is the host; the second belongs to the page's fragment.
    cUrl.replace(cUrl.indexOf(u'#'), 1, QString::fromLatin1(QUrl::toPercentEncoding(p_ip, ":[]")));
    const int nAntes = nLastError;
    const bool lConectado = lCajonConectado;
    enviaWebServiceJSON(cUrl);
    // Its reply (a web page) tells nothing.
    nLastError = nAntes;
    lCajonConectado = lConectado;
}

void TCajonCashDro::env_TransConsulta(bool lWait)
{
    // With a window open it shows progress, so the waiting message is used only without one.
    const bool lEspera = !oFormVenta && lWait;
    if (lEspera)
        WAITON(MSG_ESPERE_CASHDRO);
    QElapsedTimer t;
    t.start();
    int nFallos = 0;
    for (;;) {
        nLastError = 0;
        const QVariantMap r =
            enviaWebServiceJSON(buildSentenciasWithParams(TRANS_CONSULTA, {p_operationId, p_name, p_password}));
        bool lFin = false;
        if (nLastError == 0 && codigo(r) == 1) {
            nFallos = 0;
            const TEstadoOperacionCashDro op = leerOperacion(r);
            const QString& cEstado = op.cEstado;
            // The amounts are taken only in states "E" and "F", the only states whose amounts
            // reach the form.
            if (cEstado == u"E" || cEstado == u"F") {
                cobrarTotal = op.cTotal;
                cobrarIn = op.cIn;
                cobrarOut = op.cOut;
                refreshForm();
            }
            if (cEstado == u"F") {
                lConfirmada = true;
                lFin = true;
            }
            else if (cEstado == u"I") {
                nLastError = ERR_CASHDRO_INTERRUMPIDA;
                lFin = true;
            }
        } else {
            // A machine that went away ends the poll; the operation file
            // stays, so the next start settles it with the machine.
            if (nLastError == 0)
                nLastError = codigo(r);
            // Only nFallosSondeo failures in a row end the poll; a good reply resets the count.
            if (++nFallos >= nFallosSondeo)
                lFin = true;
        }
        // Past nPlazoSondeoMs the poll ends with ERR_CASHDRO_PLAZO, even though the machine may
        // still finish.
        if (!lFin && t.elapsed() >= nPlazoSondeoMs) {
            nLastError = ERR_CASHDRO_PLAZO;
            lFin = true;
        }
        if (lFin)
            break;
        // Four short pauses instead of one long one, so events are processed between them and the
        // screen stays responsive.
        for (int n = 0; n < 4; ++n)
            pausa(nPausaSondeoMs);
    }
    if (lEspera)
        WAITOFF();
}

void TCajonCashDro::refreshForm()
{
    const TDecimal nTotal = TDecimal::val(cobrarTotal), nIn = TDecimal::val(cobrarIn), nOut = TDecimal::val(cobrarOut);
    if (oFormVenta)
        oFormVenta->refrescar(nTotal / TDecimal(100), (nIn - nOut.abs()) / TDecimal(100),
                              (nTotal - nIn - nOut) / TDecimal(100));
}

void TCajonCashDro::cancelaTransaccion()
{
    // Flags conVentana to remove the waiting message it leaves on. Type "2" cancels, while
    // finalizaTransaccion ends with type "1".
    lCancelado = true;
    WAITON(QStringLiteral("Cancelando..."));
    enviaWebServiceJSON(buildSentenciasWithParams(TRANS_CANCELA, {p_name, p_password, p_operationId, QStringLiteral("2")}));
}

void TCajonCashDro::finalizaTransaccion()
{
    lCancelado = true;
    WAITON(QStringLiteral("Finalizando..."));
    enviaWebServiceJSON(buildSentenciasWithParams(TRANS_CANCELA, {p_name, p_password, p_operationId, QStringLiteral("1")}));
}

bool TCajonCashDro::operacion(int nTipo, const QString& cTitulo, const QString& cObserva, bool lVentana)
{
    // Every flag and amount is reset, so nothing from an earlier operation reaches this one.
    lCancelado = false;
    lConfirmada = false;
    p_operationId.clear();
    cobrarTotal = cobrarIn = cobrarOut = QStringLiteral("0");
    if (lVentana && bCrearVentana) {
        oFormVenta = bCrearVentana(*this);
        if (oFormVenta)
            oFormVenta->mostrar(cTitulo, cObserva, QStringLiteral("Terminal ") + idUniqueTerminal);
    }
    checkOperationIdFile();
    nLastError = 0;
    // A started operation whose id could not be saved is not acknowledged: without the file it
    // could not be settled after a failure.
    if (env_TransInicio(nTipo) && !saveOperationIdFile() && nLastError == 0)
        nLastError = ERR_CASHDRO_TRANSPORTE;
    // Each step runs only when all earlier ones left nLastError at 0.
    if (nLastError == 0)
        env_TransEjecuta();
    if (nLastError == 0)
        abreVisor();
    if (nLastError == 0)
        env_TransConsulta(lVentana);
    if (nLastError == 0) {
        // Removed before the import mark, so once confirmed the operation is never settled again
        // at start.
        borraOperationIdFile();
        // Bookkeeping of the machine's: what it confirmed stands even when
        // this request goes unanswered.
        marcaImportada();
        // The mark's own error is dropped, so the confirmed operation counts as done.
        nLastError = 0;
    }
    return nLastError == 0;
}

bool TCajonCashDro::conectadoPara(const TDecimal& nImporte)
{
    // Nothing from an earlier operation may count for this one.
    totalCobrado = TDecimal(0);
    // The flag comes from create or the last request; nothing is sent to check it here.
    if (!isConectado()) {
        MSGSTOP(getDescError(ERR_CASHDRO_TRANSPORTE), TIT_SIN_CONEXION);
        return false;
    }
    p_amount = centimos(nImporte);
    return true;
}

bool TCajonCashDro::conVentana(int nTipo, const QString& cTitulo, const QString& cObserva)
{
    // Errors are reported here after the operation, with the window still open.
    operacion(nTipo, cTitulo, cObserva, true);
    if (nLastError != 0)
        MSGSTOP(getDescError());
    // Only what the machine confirmed: an operation it did not finish stays
    // in the operation file and is settled with the machine later.
    totalCobrado = lConfirmada ? (TDecimal::val(cobrarIn) - TDecimal::val(cobrarOut).abs()) / TDecimal(100) : TDecimal(0);
    refreshForm();
    // cancelaTransaccion and finalizaTransaccion leave their waiting message on until this point.
    if (lCancelado)
        WAITOFF();
    end();
    // True only when a confirmed, non-zero net amount moved. For example in 2000 and out 500 give
    // 15.00.
    return !totalCobrado.isZero();
}

bool TCajonCashDro::cobrarVenta(const TDecimal& nImporte, const QString& cObserva)
{
    return conectadoPara(nImporte) && conVentana(1, TIT_COBRO_CASHDRO, cObserva);
}

bool TCajonCashDro::entradaCaja(const TDecimal& nImporte)
{
    // A zero amount starts an open entry (type 2); otherwise the entry asks for that amount (type
    // 3).
    return conectadoPara(nImporte) && conVentana(nImporte.isZero() ? 2 : 3, TIT_INGRESO_CASHDRO, QString());
}

bool TCajonCashDro::salidaCaja(const TDecimal& nImporte)
{
    if (!conectadoPara(nImporte))
        return false;
    WAITON(QStringLiteral("Salida de caja de ") + TRANSFORMNUM(nImporte, QStringLiteral("999,999.99")) +
           QStringLiteral(" €"));
    // A withdrawal runs without a window, under the waiting message only.
    operacion(4, QString(), QString(), false);
    WAITOFF();
    if (nLastError != 0)
        MSGSTOP(getDescError());
    // The money that left, whichever sign the machine gives what it paid
    // out, once the machine confirmed it.
    totalCobrado = lConfirmada ? (TDecimal::val(cobrarIn) - TDecimal::val(cobrarOut).abs()).abs() / TDecimal(100)
                               : TDecimal(0);
    return !totalCobrado.isZero();
}

bool TCajonCashDro::probar()
{
    QString cLeido, cHuella;
    WAITON(QStringLiteral("Chequeando cajón inteligente [") + p_ip + QStringLiteral("] ..."));
    // Reads the key the machine presents now, whether or not it matches the stored one.
    const bool lLeido = leerCertificado(&cLeido, &cHuella);
    WAITOFF();
    if (!lLeido) {
        nLastError = ERR_CASHDRO_TRANSPORTE;
        MSGINFO(getDescError(), TIT_RESULTADO);
        return false;
    }
    // A different key needs the user's confirmation of its fingerprint. The new key is held in
    // memory; this method does not write the settings.
    if (cLeido != cPin) {
        if (!MSGYESNO(MSG_CONFIRMA_CERTIFICADO.arg(cHuella), TIT_CERTIFICADO_CASHDRO))
            return false;
        cPin = cLeido;
    }
    // A request with the credentials proves both the key and the user.
    const bool lOk = getOperPending();
    MSGINFO(lOk ? MSG_CAJON_CORRECTO : getDescError(), TIT_RESULTADO);
    return lOk;
}

void TCajonCashDro::config()
{
    QVariantMap d;
    UI().dialogo(QStringLiteral("TFormCajonConfig"), d);
    // The dialog may have changed the file, so the settings are read again.
    loadConfigINI();
}

bool CASHDROACTIVADO(const QString& cIdTerminal)
{
    // Reading the settings creates the file when it is missing.
    return TCajonCashDro(cIdTerminal).lActivado;
}

void INSTALARCASHDRO()
{
    // An operation the machine finished while nobody booked it: a cash
    // movement of the default series, so that the close matches the machine.
    TCajonCashDro::bApuntarRecuperada = [](const TDecimal& nImporte, const QString& cId) {
        if (!oP || !oP->oMySQL)
            return false;
        TMantMovCaja m(oP->oMySQL.get());
        // A positive net is an entry and a negative one an exit, written with its absolute value.
        m.lEntrada = nImporte > TDecimal(0);
        m.cConcepto = QStringLiteral("CashDro transacción ") + cId;
        // False keeps the operation file, so it is booked at the next start.
        return m.grabar(nImporte.abs());
    };
    THardware::bCajonInteligenteActivo = [](const QString& cId) { return CASHDROACTIVADO(cId); };
    THardware::bCrearCajonInteligente = [](THardware& h) -> std::unique_ptr<TCajonInteligente> {
        auto c = std::make_unique<TCajonCashDro>(h.idUniqueTerminal);
        // The drawer is returned even when create failed; create has already shown the error.
        c->create();
        return c;
    };
}
