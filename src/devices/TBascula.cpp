/*
 * Supplies the scale base's shared work: tearing down the transport, the Dibal service host and
 * the Kubrix loader, sending a command and judging its reply, checking decimals before they reach
 * the settings hook, and pausing. func_enviar stores lEnviado, lRecibidoOk and cResp before it
 * calls the driver's isRespOK, so that check and the driver's getters read the state of the last
 * command. Each operation a driver does not override shows the not-defined message through
 * noDefinido. Those that return a value give false, an empty string, zero or a default TDecimal.
 */
#include "devices/TBascula.h"

#include "base/TCodec1252.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "devices/TDibal_CS1100.h"
#include "devices/TDibal_Scale.h"
#include "devices/TDllKubrix.h"
#include "devices/TKubrix.h"

#include <QDeadlineTimer>
#include <QThread>

TBascula::TBascula() = default;

TBascula::~TBascula()
{
    // end() is virtual, but called from the destructor it runs this base version, not a driver's
    // override.
    end();
}

void TBascula::noDefinido(const QString& cMetodo)
{
    MSGINFO(MSG_NO_DEFINIDO + cMetodo);
}

void TBascula::end()
{
    // The connector's object lives in the connector's library: it goes first.
    if (oSocket)
        oSocket->end();
    oSocket.reset();
    if (oEscale)
        oEscale->end();
    oEscale.reset();
    // The Kubrix loader is reset last so its library outlives the objects created from it. After
    // the resets every pointer is null, so a second end(), as the destructor makes after an
    // explicit one, does nothing.
    oDllKubrix.reset();
}

bool TBascula::func_enviar(const QString& cComando)
{
    // With no transport, short-circuit evaluation skips send and lEnviado is false.
    lEnviado = oSocket && oSocket->send(A1252(cComando));
    // lRecibidoOk is true only when the command left and a whole reply came back.
    lRecibidoOk = lEnviado && oSocket->lRecibidoOK;
    cResp = getResp();
    // On a failed send, isRespOK is never asked. The error box appears only when a transport
    // exists; without one there is just the log line.
    if (!lEnviado) {
        LOGTXT(MSG_ERROR_ENVIO + cComando);
        if (oSocket)
            oSocket->showError();
        return false;
    }
    // A sent command is judged by the driver's isRespOK. The base fallback returns false, so a
    // driver that does not override it gets false here even when a reply arrived.
    return isRespOK();
}

QString TBascula::getResp() const
{
    // No transport or an incomplete reply yields an empty string, never a stale cResp.
    if (!oSocket || !oSocket->lRecibidoOK)
        return QString();
    return DE1252(oSocket->cResp).trimmed();
}

bool TBascula::isEstable()
{
    // f_estable runs first so that isRespOK judges the reply to the stability query. When
    // f_estable fails, isRespOK is not called.
    return f_estable() && isRespOK();
}

bool TBascula::isBasculaPC()
{
    // Static and file-based: no driver is built and no connection is opened.
    return TKubrix::isBasculaPC() || TDibal_CS1100::isBasculaPC();
}

bool TBascula::adoptarDecimales(int nDecPeso, int nDecMoneda, bool lAvisar)
{
    // Both values must lie in 0..MAX_DECIMALES (3). For example, peso 4 with divisa 2 is logged
    // and rejected before the hook is reached.
    if (nDecPeso < 0 || nDecPeso > MAX_DECIMALES || nDecMoneda < 0 || nDecMoneda > MAX_DECIMALES) {
        LOGTXT(QStringLiteral("Decimales leídos de la báscula fuera de rango (peso %1, divisa %2): no se aplican")
                   .arg(nDecPeso)
                   .arg(nDecMoneda));
        return false;
    }
    // An unset hook gives false and writes nothing.
    return bAdoptarDecimales && bAdoptarDecimales(nDecPeso, nDecMoneda, lAvisar);
}

void TBascula::pausa(int nMs, bool lEventos)
{
    // A set hook replaces the whole pause, so neither real branch runs.
    if (bPausa) {
        bPausa(nMs, lEventos);
        return;
    }
    if (!lEventos) {
        // A negative nMs sleeps 0 ms.
        QThread::msleep(static_cast<unsigned long>(qMax(0, nMs)));
        return;
    }
    const QDeadlineTimer t(nMs);
    while (!t.hasExpired()) {
        UI().procesarEventos();
        // Events are processed between sleeps of at most 20 ms or the remaining time. For example,
        // 50 ms gives sleeps of about 20, 20 and 10 ms, with events handled before each.
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(20, qMax<qint64>(0, t.remainingTime()))));
    }
}

// Operations a driver does not implement.
void TBascula::setDecimalesDibalVantora() { noDefinido(QStringLiteral("setDecimalesDibalVantora()")); }
void TBascula::f_abrir() { noDefinido(QStringLiteral("f_abrir()")); }
// The comma operator runs the void noDefinido call and then yields false.
bool TBascula::f_cerrar() { return noDefinido(QStringLiteral("f_cerrar()")), false; }
bool TBascula::f_cero() { return noDefinido(QStringLiteral("f_cero()")), false; }
bool TBascula::f_tarar() { return noDefinido(QStringLiteral("f_tarar()")), false; }
bool TBascula::f_Destarar() { return noDefinido(QStringLiteral("f_Destarar()")), false; }
bool TBascula::f_FijarTara() { return noDefinido(QStringLiteral("f_FijarTara()")), false; }
bool TBascula::f_enviarTara(int) { return noDefinido(QStringLiteral("enviarTara( grs )")), false; }
bool TBascula::f_getTara() { return noDefinido(QStringLiteral("f_getTara()")), false; }
QString TBascula::f_getTaraFijada() { return noDefinido(QStringLiteral("f_getTaraFijada()")), QString(); }
QString TBascula::f_getTipoTara() { return noDefinido(QStringLiteral("f_getTipoTara()")), QString(); }
bool TBascula::f_enviarPalUnidad() { return noDefinido(QStringLiteral("f_enviarPalUnidad()")), false; }
bool TBascula::f_enviarTipoPesado() { return noDefinido(QStringLiteral("f_enviarTipoPesado()")), false; }
bool TBascula::f_enviarTipoUnidad() { return noDefinido(QStringLiteral("f_enviarTipoUnidad()")), false; }
bool TBascula::f_getPeso() { return noDefinido(QStringLiteral("f_getPeso()")), false; }
bool TBascula::f_getPesoLive() { return noDefinido(QStringLiteral("f_getPesoLive()")), false; }
bool TBascula::f_enviarPrecio(const TDecimal&) { return noDefinido(QStringLiteral("f_enviarPrecio(x)")), false; }
bool TBascula::f_enviarCantidad(const TDecimal&) { return noDefinido(QStringLiteral("f_enviarCantidad(x)")), false; }
bool TBascula::f_enviarDescripcion(const QString&) { return noDefinido(QStringLiteral("f_enviarDescripcion()")), false; }
bool TBascula::f_estable() { return noDefinido(QStringLiteral("f_estable()")), false; }
bool TBascula::f_getImporte() { return noDefinido(QStringLiteral("f_getImporte()")), false; }
bool TBascula::f_getPrecio() { return noDefinido(QStringLiteral("f_getPrecio()")), false; }
bool TBascula::f_showWindow() { return noDefinido(QStringLiteral("f_showWindow()")), false; }
bool TBascula::f_hideWindow() { return noDefinido(QStringLiteral("f_hideWindow()")), false; }
QString TBascula::f_getUnidadPeso() { return noDefinido(QStringLiteral("f_getUnidadPeso()")), QString(); }
QString TBascula::f_getSimboloMoneda() { return noDefinido(QStringLiteral("f_getSimboloMoneda()")), QString(); }
int TBascula::f_getDecimalesMoneda() { return noDefinido(QStringLiteral("f_getDecimalesMoneda()")), 0; }
bool TBascula::f_abrirCajon() { return noDefinido(QStringLiteral("f_abrirCajon()")), false; }
bool TBascula::f_estadoCajon() { return noDefinido(QStringLiteral("f_estadoCajon()")), false; }
bool TBascula::isOpenCajon() { return noDefinido(QStringLiteral("f_isOpenCajon()")), false; }
bool TBascula::f_imprimir(const QString&) { return noDefinido(QStringLiteral("f_imprimir( cFileBmp )")), false; }
bool TBascula::f_imprimirSinCorte(const QString&)
{
    return noDefinido(QStringLiteral("f_imprimirSinCorte( cFileBmp )")), false;
}
bool TBascula::f_avanzapapel() { return noDefinido(QStringLiteral("f_avanzapapel()")), false; }
bool TBascula::recortaPieTicket(const QString&)
{
    return noDefinido(QStringLiteral("recortaPieTicket(cFileBmp)")), false;
}
void TBascula::bmpTextCopia(const QString&, const QString&)
{
    noDefinido(QStringLiteral("bmpTextCopia(cFile,cFileDest)"));
}
// Weights and tares fall back to a default TDecimal.
TDecimal TBascula::getPeso() { return noDefinido(QStringLiteral("getPeso()")), TDecimal(); }
QString TBascula::getDescVisor() { return noDefinido(QStringLiteral("getDescVisor()")), QString(); }
TDecimal TBascula::getPesoLive() { return noDefinido(QStringLiteral("getPesoLive()")), TDecimal(); }
TDecimal TBascula::getTara() { return noDefinido(QStringLiteral("getTara()")), TDecimal(); }
QString TBascula::getTipoTara() { return noDefinido(QStringLiteral("getTipoTara()")), QString(); }
// This false fallback also makes func_enviar and isEstable return false for any driver that does
// not override it.
bool TBascula::isRespOK() { return noDefinido(QStringLiteral("isRespOK()")), false; }
QString TBascula::getMsg() { return noDefinido(QStringLiteral("getMsg()")), QString(); }
bool TBascula::sendVisorUnidad(const TDecimal&, const TDecimal&, const QString&)
{
    return noDefinido(QStringLiteral("sendVisorUnidad(cantidad,precioii,concepto)")), false;
}
bool TBascula::sendVisorPeso(const TDecimal&, const QString&)
{
    return noDefinido(QStringLiteral("sendVisorPeso(precioii,concepto)")), false;
}
bool TBascula::isTaraTP() { return noDefinido(QStringLiteral("isTaraTP()")), false; }
bool TBascula::clearVisor() { return noDefinido(QStringLiteral("clearVisor()")), false; }
