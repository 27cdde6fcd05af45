/*
 * Drives the scale by sending framed text commands through func_enviar and reading replies with
 * getResp and getMsg. Construction creates the TDibal_Scale helper and then, unless it failed and
 * lForzar is off, a heartbeat socket using the configured reply deadline. Simple operations map
 * one method to one command code, while composite ones chain several sends and keep going after a
 * failure. Weights and tares come back in grams and are converted to kilograms after waiting for a
 * stable reading. Printing first crops the ticket picture's foot through callbacks installed by
 * the GUI module, then sends the picture's path and feeds paper twice.
 */
#include "devices/TDibal_CS1100.h"

#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "base/TRutas.h"
#include "devices/TConfigBasculas.h"
#include "devices/TDibal_Scale.h"
#include "devices/TSocketHB.h"
#include "devices/TTextoDispositivo.h"

#include <QFile>
#include <QFileInfo>

TDibal_CS1100::TDibal_CS1100(const QString& cIP_, int nPort_, bool lForzar)
{
    crear(cIP_, nPort_, lForzar, TConfigBasculas::actual());
}

TDibal_CS1100::TDibal_CS1100(const QString& cIP_, int nPort_, bool lForzar, const TConfigBasculas& oConfig)
{
    crear(cIP_, nPort_, lForzar, oConfig);
}

TDibal_CS1100::~TDibal_CS1100() = default;

void TDibal_CS1100::crear(const QString& cIP_, int nPort_, bool lForzar, const TConfigBasculas& oConfig)
{
    oEscale = std::make_unique<TDibal_Scale>(oConfig);
    // A service that did not initialise leaves the driver unconnected with no socket, unless
    // lForzar asks to try anyway.
    if (!oEscale->isOkInit && !lForzar) {
        lConnect = false;
        return;
    }
    cIP = cIP_;
    nPort = nPort_;
    // The socket is used through the local pointer until connected and then handed to oSocket; a
    // failed connection shows the socket's own error.
    auto s = std::make_unique<TSocketHB>(cIP, nPort, oConfig.nPlazoMs);
    lConnect = s->connect();
    oSocket = std::move(s);
    if (!lConnect)
        oSocket->showError();
}

quint32 TDibal_CS1100::capacidades() const
{
    return CapCero | CapTara | CapPeso | CapPesoLive | CapEstable | CapVisor | CapVisorCampos | CapCajon |
           CapEstadoCajon | CapImprimir | CapAvanzaPapel | CapVentana | CapImporte | CapUnidadPeso | CapMoneda;
}

bool TDibal_CS1100::isBasculaPC()
{
    return TDibal_Scale::isBasculaPC(TConfigBasculas::actual());
}

bool TDibal_CS1100::isRespOK()
{
    const QString r = getResp();
    // The status is the character after the opening "#": "#1#1250#" passes, while "#0#..." or an
    // empty reply fails, as does any reply when lRecibidoOk is false.
    return lRecibidoOk && r.size() >= 2 && r[1] == u'1';
}

QString TDibal_CS1100::getMsg()
{
    const QString r = getResp();
    // Drops the leading "#", status and "#" plus the closing "#": "#1#1250#" (8 characters) gives
    // mid(3, 4) = "1250".
    return r.size() > 4 ? r.mid(3, r.size() - 4) : QString();
}

bool TDibal_CS1100::campo(const QString& cCodigo, const QString& cValor)
{
    // For example, campo("WS","U") sends "#WS#U#".
    return func_enviar(u'#' + cCodigo + u'#' + cValor + u'#');
}

void TDibal_CS1100::f_abrir()
{
    // Decimals are synchronised only after the open command succeeded.
    if (func_enviar(QStringLiteral("#I#")))
        setDecimalesDibalVantora();
}

bool TDibal_CS1100::f_cerrar() { return func_enviar(QStringLiteral("#C#")); }
bool TDibal_CS1100::f_cero() { return func_enviar(QStringLiteral("#WZ#")); }
bool TDibal_CS1100::f_tarar() { return func_enviar(QStringLiteral("#TP#")); }
bool TDibal_CS1100::f_Destarar() { return func_enviar(QStringLiteral("#TR#")); }
bool TDibal_CS1100::f_FijarTara() { return func_enviar(QStringLiteral("#TF#")); }
bool TDibal_CS1100::f_getTara() { return func_enviar(QStringLiteral("#TG#")); }
bool TDibal_CS1100::f_enviarPalUnidad() { return campo(QStringLiteral("WS"), QStringLiteral("U")); }
bool TDibal_CS1100::f_enviarTipoPesado() { return func_enviar(QStringLiteral("#WW#")); }
bool TDibal_CS1100::f_enviarTipoUnidad() { return func_enviar(QStringLiteral("#WU#")); }
bool TDibal_CS1100::f_getPeso() { return func_enviar(QStringLiteral("#WG#")); }
bool TDibal_CS1100::f_getPesoLive() { return func_enviar(QStringLiteral("#WL#")); }
bool TDibal_CS1100::f_estable() { return func_enviar(QStringLiteral("#WE#")); }
bool TDibal_CS1100::f_getImporte() { return func_enviar(QStringLiteral("#IA#")); }
bool TDibal_CS1100::f_getPrecio() { return func_enviar(QStringLiteral("#IG#")); }
bool TDibal_CS1100::f_showWindow() { return func_enviar(QStringLiteral("#MU#")); }
bool TDibal_CS1100::f_hideWindow() { return func_enviar(QStringLiteral("#MH#")); }
bool TDibal_CS1100::f_abrirCajon() { return func_enviar(QStringLiteral("#CO#")); }
bool TDibal_CS1100::f_estadoCajon() { return func_enviar(QStringLiteral("#CG#")); }
bool TDibal_CS1100::f_avanzapapel() { return func_enviar(QStringLiteral("#LF#")); }

QString TDibal_CS1100::f_getTaraFijada()
{
    // Returns "1" or "0" according to whether func_enviar returned true for the query, not
    // according to the payload.
    return func_enviar(QStringLiteral("#TT#")) ? QStringLiteral("1") : QStringLiteral("0");
}

QString TDibal_CS1100::f_getTipoTara()
{
    // The payload's first character carries the tare type; "1" is the kind getTipoTara reports as
    // "P".
    return func_enviar(QStringLiteral("#TY#")) && getMsg().startsWith(u'1') ? QStringLiteral("1") : QStringLiteral("0");
}

bool TDibal_CS1100::f_enviarTara(int nGramos)
{
    // The tare goes as nine digits of grams; an empty result is treated as out of range and shown
    // to the operator.
    const QString c = CAMPONUMERICO(nGramos, 9, false);
    if (c.isEmpty()) {
        MSGALERT(MSG_FUERA_RANGO + QString::number(nGramos), TITULO_ATENCION);
        return false;
    }
    return campo(QStringLiteral("TS"), c);
}

bool TDibal_CS1100::f_enviarPrecio(const TDecimal& nPrecio)
{
    nPvp = nPrecio;
    // The price travels in thousandths within six digits, so 2.50 becomes 2500; nPvp keeps the
    // unscaled price even when the field is refused.
    const QString c = CAMPONUMERICO((nPrecio * TDecimal(1000)).round(0).toLongLong(), 6, false);
    if (c.isEmpty()) {
        MSGALERT(MSG_FUERA_RANGO + nPrecio.toString(2), TITULO_ATENCION);
        return false;
    }
    return campo(QStringLiteral("IP"), c);
}

bool TDibal_CS1100::f_enviarCantidad(const TDecimal& nCantidad)
{
    // Quantities are rounded to whole units and limited to four digits.
    const QString c = CAMPONUMERICO(nCantidad.round(0).toLongLong(), 4, false);
    if (c.isEmpty()) {
        MSGALERT(MSG_FUERA_RANGO + nCantidad.toSQL(), TITULO_ATENCION);
        return false;
    }
    return campo(QStringLiteral("WQ"), c);
}

bool TDibal_CS1100::f_enviarDescripcion(const QString& cTexto)
{
    cDescArt = cTexto;
    // The unsanitised text is kept in cDescArt; only the sent copy is cleaned and cut to
    // MAX_DESCRIPCION characters.
    return campo(QStringLiteral("IN"), LIMPIATEXTODISPOSITIVO(cTexto, MAX_DESCRIPCION));
}

QString TDibal_CS1100::f_getUnidadPeso()
{
    // Falls back to "un" when the query fails.
    return func_enviar(QStringLiteral("#SU#")) ? getMsg() : QStringLiteral("un");
}

QString TDibal_CS1100::f_getSimboloMoneda()
{
    return func_enviar(QStringLiteral("#SC#")) ? getMsg() : QString();
}

std::optional<int> TDibal_CS1100::leerDecimalesMoneda()
{
    if (func_enviar(QStringLiteral("#SD#"))) {
        bool ok = false;
        const int n = getMsg().trimmed().toInt(&ok);
        if (ok)
            return n;
    }
    MSGALERT(MSG_ERROR_DEC_DIVISA, TITULO_ATENCION);
    return std::nullopt;
}

int TDibal_CS1100::f_getDecimalesMoneda()
{
    // Three decimals are assumed when the read fails; leerDecimalesMoneda has already shown the
    // alert.
    return leerDecimalesMoneda().value_or(3);
}

void TDibal_CS1100::setDecimalesDibalVantora()
{
    // Without the helper there is no weight precision, which counts as a failed read.
    const std::optional<int> nPeso = oEscale ? oEscale->getDecimalPesoXML() : std::nullopt;
    const std::optional<int> nMoneda = leerDecimalesMoneda();
    // Only what was really read reaches the company settings: a failed read
    // leaves them as they are.
    if (!nPeso || !nMoneda) {
        LOGTXT(QStringLiteral("No se han podido leer los decimales de la báscula Dibal: no se aplican"));
        return;
    }
    if (*nPeso < 0 || *nPeso > MAX_DECIMALES || *nMoneda < 0 || *nMoneda > MAX_DECIMALES) {
        adoptarDecimales(*nPeso, *nMoneda, true); // refused and logged there
        return;
    }
    nDecimalesPeso = *nPeso;
    nDecimalesMoneda = *nMoneda;
    adoptarDecimales(nDecimalesPeso, nDecimalesMoneda, true);
}

TDecimal TDibal_CS1100::gramosAKilos(const QString& cTitulo)
{
    // The reply is in grams, so "1250" becomes 1.25 kg.
    if (isRespOK())
        return TDecimal::val(getMsg()) / TDecimal(1000);
    // A reply that arrived with a failure status is shown with its message; no reply at all goes
    // through sinRespuesta.
    if (lRecibidoOk)
        MSGALERT(getMsg(), cTitulo);
    else
        sinRespuesta();
    return TDecimal();
}

void TDibal_CS1100::sinRespuesta()
{
    // Sent but unanswered: said once here. A send that failed was already
    // shown by the transport.
    if (lEnviado && !lRecibidoOk)
        MSGALERT(TSocketHB::MSG_SIN_RESPUESTA, TITULO_ERROR);
}

TDecimal TDibal_CS1100::leerTrasEstable(bool (TDibal_CS1100::*f)())
{
    int nEspera = 0;
    // Each turn polls the scale again. The budget is spent 400 ms at a time and checked before
    // sleeping, so at most five pauses (2000 ms) happen before giving up with 0.
    while (!isEstable()) {
        if (!lRecibidoOk) { // a silent or lost service: no more waiting
            sinRespuesta();
            return TDecimal();
        }
        nEspera += ESPERA_ESTABLE_MS;
        if (nEspera > ESPERA_ESTABLE_MAX_MS)
            return TDecimal();
        pausa(ESPERA_ESTABLE_MS, false);
    }
    (this->*f)();
    // The read command runs only once the scale is stable, and its reply is converted here.
    return gramosAKilos(TITULO_ERROR);
}

TDecimal TDibal_CS1100::getPeso()
{
    return leerTrasEstable(&TDibal_CS1100::f_getPeso);
}

TDecimal TDibal_CS1100::getTara()
{
    return leerTrasEstable(&TDibal_CS1100::f_getTara);
}

TDecimal TDibal_CS1100::getPesoLive()
{
    // Unlike getPeso there is no stability wait, so the current reading is returned at once.
    if (f_getPesoLive())
        return TDecimal::val(getMsg()) / TDecimal(1000);
    if (lRecibidoOk)
        MSGALERT(getResp() + u'\n' + getMsg(), TITULO_ERROR);
    else
        sinRespuesta();
    return TDecimal();
}

QString TDibal_CS1100::getTipoTara()
{
    // Anything but "1", including a failed query, is reported as "T".
    return f_getTipoTara() == u"1" ? QStringLiteral("P") : QStringLiteral("T");
}

bool TDibal_CS1100::isTaraTP()
{
    return getTipoTara() == u"P";
}

bool TDibal_CS1100::sendVisorUnidad(const TDecimal& nCantidad, const TDecimal& nPrecioii, const QString& cConcepto)
{
    bool ok = f_enviarTipoUnidad();
    // Written as call-then-&& so every field is still sent after an earlier failure; the result is
    // true only if all of them succeeded.
    ok = f_enviarCantidad(nCantidad) && ok;
    ok = f_enviarPrecio(nPrecioii) && ok;
    return f_enviarDescripcion(cConcepto) && ok;
}

bool TDibal_CS1100::sendVisorPeso(const TDecimal& nPrecioii, const QString& cConcepto)
{
    bool ok = f_enviarTipoPesado();
    ok = f_enviarPrecio(nPrecioii) && ok;
    return f_enviarDescripcion(cConcepto) && ok;
}

bool TDibal_CS1100::clearVisor()
{
    // Blanks the display by sending a weighed item with a zero price and a single space as its
    // description.
    return sendVisorPeso(TDecimal(0), QStringLiteral(" "));
}

QString TDibal_CS1100::ficheroTicket()
{
    return RUTADATOS(FICHERO_TICKET);
}

bool TDibal_CS1100::recortaPieTicket(const QString& cFileBmp)
{
    const QString cFichero = cFileBmp.isEmpty() ? ficheroTicket() : cFileBmp;
    if (!QFileInfo(cFichero).isFile()) {
        MSGSTOP(MSG_SIN_BMP);
        return false;
    }
    WAITON(MSG_IMPRIMIENDO);
    QString cTam;
    // Without an installed cropping callback the result is -1, which is handled like an unreadable
    // picture.
    const int nFila = bRecortarPie ? bRecortarPie(cFichero, ANCHO_TICKET, FILAS_PIE, &cTam) : -1;
    WAITOFF();
    if (nFila < 0) {
        MSGSTOP(MSG_SIN_BMP);
        return false;
    }
    if (nFila == 0) {
        // Kept for the technician; the ticket still prints whole, only cut
        // to the printer's width, since nothing tells where its foot is.
        const QString cCopia = RUTADATOS(FICHERO_ANTES_CORTE);
        // QFile::copy does not overwrite an existing file, so the previous copy is removed first.
        QFile::remove(cCopia);
        QFile::copy(cFichero, cCopia);
        MSGINFO(MSG_SIN_PIE + u'\n' + cTam + QStringLiteral(" - 0"));
        if (bAjustarAncho)
            bAjustarAncho(cFichero, ANCHO_TICKET);
    }
    return true;
}

bool TDibal_CS1100::f_imprimirSinCorte(const QString& cFileBmp)
{
    // A path the frame cannot carry is not sent at all: cutting characters
    // out of it would name another file.
    if (LIMPIATEXTODISPOSITIVO(cFileBmp, 0) != cFileBmp || cFileBmp.isEmpty()) {
        LOGTXT(QStringLiteral("Ruta de ticket no válida para la báscula: ") + cFileBmp);
        return false;
    }
    bool ok = campo(QStringLiteral("LP"), cFileBmp);
    // Two paper feeds follow the print command, each attempted regardless of the earlier results.
    ok = f_avanzapapel() && ok;
    return f_avanzapapel() && ok;
}

bool TDibal_CS1100::f_imprimir(const QString& cFileBmp)
{
    const QString cFichero = cFileBmp.isEmpty() ? ficheroTicket() : cFileBmp;
    // The crop must succeed before anything is sent, and the same resolved path is used for both
    // steps.
    return recortaPieTicket(cFichero) && f_imprimirSinCorte(cFichero);
}
