/*
 * Implements the drawer family: a base that only reports itself, plus three ways of opening it.
 * These are raw printer codes, the scale held by a THardware, or nothing at all for a smart cash
 * machine. Every abreCajon returns the object's lCajonInteligente flag rather than a success
 * result, so callers learn only whether the money goes through a smart machine, while failures go
 * to the log. The terminal identity is fixed at construction, and toString prints it together with
 * the printer and code settings.
 */
#include "devices/TCajon.h"

#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "devices/THardware.h"
#include "devices/THardwareIdentidad.h"
#include "devices/THardwareImpresoras.h"

namespace {

// Shared by every placeholder operation: it shows an information message naming the method, so a
// missing implementation is visible at the till instead of silently returning.
void noDefinido(const QString& cMetodo)
{
    MSGINFO(QStringLiteral("No definido: METHOD ") + cMetodo);
}

} // namespace

// An empty cId means no identity was supplied, so the machine's own is computed instead.
TCajon::TCajon(const QString& cId) : idUniqueTerminal(cId.isEmpty() ? THardwareIdentidad::calcular() : cId) {}

bool TCajon::abreCajon()
{
    noDefinido(QStringLiteral("abreCajon()"));
    return lCajonInteligente;
}

QString TCajon::toString() const
{
    // Blank or whitespace-only settings print as a placeholder word rather than an empty field.
    const QString cImp = cImpCajon.trimmed().isEmpty() ? QStringLiteral(" Ninguna ") : cImpCajon.trimmed();
    const QString cCod = cCodEscCajon.trimmed().isEmpty() ? QStringLiteral(" Ninguno ") : cCodEscCajon.trimmed();
    return QStringList{QStringLiteral("ClassName: ") + ClassName(),
                       QStringLiteral("Cajón Inteligente : ") + (lCajonInteligente ? QStringLiteral("SI") : QStringLiteral("NO")),
                       QStringLiteral("Impresora Cajón: ") + cImp, QStringLiteral("CodEscape Cajón: ") + cCod,
                       QStringLiteral("Nº de Serie POS: ") + idUniqueTerminal}
        .join(QStringLiteral("\r\n"));
}

// ------------------------------------------------------------ printer codes

TCajonImp::TCajonImp(const QString& cImpresora, const QString& cCodigos, const QString& cId) : TCajon(cId)
{
    cImpCajon = cImpresora;
    cCodEscCajon = cCodigos;
}

int TCajonImp::getNumImpresora(const QString& cImpresora)
{
    return THardwareImpresoras::posicion(cImpresora, THardwareImpresoras::nombres());
}

bool TCajonImp::abreCajon(const QString& cImpresora, const QString& cCodigos)
{
    QByteArray bytes;
    // A code string that cannot be turned into bytes is logged together with the codes themselves,
    // and nothing is sent.
    if (!THardwareImpresoras::codigosABytes(cCodigos, bytes)) {
        LOGTXT(QStringLiteral("Cajón: ") + THardwareImpresoras::ERROR_CODIGOS + cCodigos);
        return lCajonInteligente;
    }
    const QString cDestino = THardwareImpresoras::resolver(cImpresora);
    // With nothing to send or no matching printer, it returns quietly without writing a log line.
    if (bytes.isEmpty() || cDestino.isEmpty())
        return lCajonInteligente;
    QString cError;
    if (!THardwareImpresoras::enviar(cDestino, bytes, &cError))
        LOGTXT(QStringLiteral("Cajón: ") + cError);
    return lCajonInteligente;
}

// -------------------------------------------------------------------- scale

TCajonZadivid::TCajonZadivid(THardware* oHardware_) : TCajon(oHardware_ ? oHardware_->idUniqueTerminal : QString())
{
    oHardware = oHardware_;
    // When oHardware_ is null, the identity above has already fallen back to this machine's, and
    // here the operator is told to call service.
    if (!oHardware)
        MSGSTOP(MSG_CAJON_ZADIVID, TIT_CAJON_ZADIVID);
}

bool TCajonZadivid::abreCajon()
{
    if (oHardware)
        oHardware->abreCajonBascula();
    return lCajonInteligente;
}

// ------------------------------------------------------ smart cash machine

TCajonInteligente::TCajonInteligente(const QString& cId) : TCajon(cId)
{
    lCajonInteligente = true;
}

bool TCajonInteligente::create()
{
    noDefinido(QStringLiteral("create()"));
    return false;
}

bool TCajonInteligente::cobrarVenta(const TDecimal&)
{
    // Zeroed before anything else, so that a failed operation leaves 0 as the amount taken.
    totalCobrado = TDecimal(0);
    noDefinido(QStringLiteral("cobrarVenta( nImporte )"));
    return false;
}

bool TCajonInteligente::entradaCaja(const TDecimal&)
{
    totalCobrado = TDecimal(0);
    noDefinido(QStringLiteral("entradaCaja( nImporte )"));
    return false;
}

bool TCajonInteligente::salidaCaja(const TDecimal&)
{
    totalCobrado = TDecimal(0);
    noDefinido(QStringLiteral("salidaCaja( nImporte )"));
    return false;
}

bool TCajonInteligente::cambio(const TDecimal&)
{
    noDefinido(QStringLiteral("cambio( nImporte )"));
    return false;
}

QString TCajonInteligente::getDescError(int)
{
    noDefinido(QStringLiteral("getDescError( nError )"));
    return QString();
}
