/*
 * Drives a PC-based scale through an external connector library loaded at run time. The scale's
 * folder must contain step.ini; without it crear does nothing and the scale stays unconnected.
 * crear reads the serial number, starts the scale program when one is configured and not running,
 * reads the weight step, loads the connector, connects, and reads the scale's configuration. Every
 * command goes out as "KBXCMD", a three-digit number, optional fields and CRLF, through
 * TConectorKubrix as the base class's transport. Replies are parsed at fixed offsets: the last
 * five characters carry "OK" and a three-digit code, and getMsg returns the part between the first
 * six characters and those five. Weights and tares come back as text in grams and are divided by
 * 1000.
 */
#include "devices/TKubrix.h"

#include "base/TCadenas.h"
#include "base/TCodec1252.h"
#include "base/TFechas.h"
#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "devices/TConfigBasculas.h"
#include "devices/TDllKubrix.h"
#include "devices/TProcesosBascula.h"
#include "devices/TSocketHB.h"
#include "devices/TTextoDispositivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <climits>

namespace {

// The connector object of the loaded connector, as the driver's transport.
class TConectorKubrix : public TTransporteBascula {
public:
    // The connection object is created at once, but nothing is connected until connect is called.
    // If creation fails, every later call returns false with the stored message.
    TConectorKubrix(TDllKubrix& dll, const QString& cIP, int nPort, int nPlazoMs)
        : oDll(dll), cIP_(cIP), nPort_(nPort), nPlazoMs_(nPlazoMs)
    {
        pConn = oDll.kbx_create(cIP.toLatin1().constData(), nPort);
        if (!pConn)
            cMsgError = QStringLiteral("El conector no ha podido crear la conexión");
    }
    ~TConectorKubrix() override { end(); }

    // A successful connect clears lErrorMostrado, so the next failure is shown again.
    bool connect()
    {
        if (!pConn)
            return false;
        const bool ok = oDll.kbx_connect(pConn, nPlazoMs_) == 1;
        cMsgError = ok ? QString() : QString::fromUtf8(oDll.kbx_last_error(pConn));
        if (ok)
            lErrorMostrado = false;
        return ok;
    }
    // Returns true whenever the bytes went out, even with no reply. lRecibidoOK and cResp, cleared
    // first, tell a reply apart from silence, and the library's error text is kept for showError.
    bool send(const QByteArray& c) override
    {
        lRecibidoOK = false;
        cResp.clear();
        if (!pConn)
            return false;
        if (oDll.kbx_send(pConn, c.constData(), static_cast<size_t>(c.size()), nPlazoMs_) != 1) {
            cMsgError = QString::fromUtf8(oDll.kbx_last_error(pConn));
            return false;
        }
        lRecibidoOK = oDll.kbx_received(pConn) == 1;
        if (lRecibidoOK) {
            size_t n = 0;
            const char* p = oDll.kbx_response(pConn, &n);
            cResp = QByteArray(p, static_cast<qsizetype>(p ? n : 0));
            lErrorMostrado = false;
        } else {
            cMsgError = QString::fromUtf8(oDll.kbx_last_error(pConn));
        }
        return true;
    }
    // Shows the connection error at most once until a later connect or a received reply clears the
    // flag, so repeated failed commands do not stack dialogs.
    void showError() override
    {
        if (lErrorMostrado)
            return;
        lErrorMostrado = true;
        MSGSTOP(TSocketHB::MSG_ERROR_CONEXION + cIP_ + u':' + QString::number(nPort_) + u'\n' + cMsgError);
    }
    // Nulls the pointer after destroying it, so the destructor's call after an explicit end does
    // nothing.
    void end() override
    {
        if (pConn)
            oDll.kbx_destroy(pConn);
        pConn = nullptr;
    }

private:
    TDllKubrix& oDll;
    kbx_conn* pConn = nullptr;
    QString cIP_;
    int nPort_;
    int nPlazoMs_;
    bool lErrorMostrado = false;
};

// The number at the start of a text, as the scale writes it ("15kg" is 15,
// "1.5" is 1.5); 0 when it does not start with one.
TDecimal numero(const QString& c)
{
    // Reads an optional sign, digits and at most one decimal point, and stops at the first other
    // character. For example, "-1.5kg" gives -1.5 and "12.3.4" gives 12.3.
    const QString t = c.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit())
            ++i;
    }
    return TDecimal::val(t.left(i));
}

// Grams of a configuration value: "1.5kg" is 1500, "40g" is 40.
int gramos(const QString& c)
{
    // "1.5kg" becomes "1.5", times 1000 gives 1500. Without "kg", every "g" or "G" is removed, so
    // "40 G" gives 40. Results are rounded to whole grams.
    if (c.contains(QStringLiteral("kg"), Qt::CaseInsensitive))
        return (numero(QString(c).remove(QStringLiteral("kg"), Qt::CaseInsensitive)) * TDecimal(1000)).round(0).toInt();
    return numero(QString(c).remove(QChar(u'g'), Qt::CaseInsensitive)).round(0).toInt();
}

// The minimum packing weight of a step: twenty steps, held to an int (a
// step read from a damaged file must not overflow it).
int veintePasos(int nPaso)
{
    // A step of 5 gives 100. A step of 200000000 would give 4000000000, which is clamped to
    // INT_MAX.
    return static_cast<int>(std::clamp<qint64>(qint64(nPaso) * 20, INT_MIN, INT_MAX));
}

QString sinSeparadores(QString c)
{
    return c.remove(u',').remove(u'.');
}

QString numeroLog(const TDecimal& n)
{
    return PADL(n.toString(6), 19);
}

} // namespace

TKubrix::TKubrix(const QString& cIP_, int nPort_)
{
    crear(cIP_, nPort_, TConfigBasculas::actual());
}

TKubrix::TKubrix(const QString& cIP_, int nPort_, const TConfigBasculas& oConfig)
{
    crear(cIP_, nPort_, oConfig);
}

TKubrix::~TKubrix() = default;

quint32 TKubrix::capacidades() const
{
    return CapCero | CapTara | CapPeso | CapVisor | CapDescVisor | CapCajon | CapAvanzaPapel | CapVentana |
           CapMoneda | CapTransaccion | CapTiraVisor | CapQuitaTaraPreset;
}

bool TKubrix::isBasculaPC(const TConfigBasculas& oConfig)
{
    return !oConfig.cKubrixCarpeta.isEmpty() &&
           QFileInfo(BUSCARFICHERO(oConfig.cKubrixCarpeta, QStringLiteral("step.ini"))).isFile();
}

bool TKubrix::isBasculaPC()
{
    return isBasculaPC(TConfigBasculas::actual());
}

QString TKubrix::leerNumSerie(const QString& cCarpeta)
{
    QFile f(BUSCARFICHERO(cCarpeta, QStringLiteral("nterminal.cfg")));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("00000000");
    return STRZERO(numero(DE1252(f.read(64))).toLongLong(), 8);
}

void TKubrix::crear(const QString& cIP_, int nPort_, const TConfigBasculas& oConfig)
{
    // Cleared first, so every early return below leaves the scale marked as not connected.
    lConnect = false;
    cPathFile = oConfig.cKubrixCarpeta;
    if (!isBasculaPC(oConfig))
        return;
    // Read from nterminal.cfg here, and replaced later if the scale's configuration reply includes
    // a serial number.
    cNumSerie = leerNumSerie(cPathFile);

    if (!oConfig.cKubrixPrograma.isEmpty()) {
        cExeFile = QFileInfo(oConfig.cKubrixPrograma).fileName();
        if (!PROCESOBASCULAENMARCHA(oConfig.cKubrixPrograma)) {
            handle_ExeRunning = ARRANCARPROGRAMABASCULA(oConfig.cKubrixPrograma, oConfig.aKubrixArgumentos) ? 1 : 0;
            if (!handle_ExeRunning) {
                MSGSTOP(QStringLiteral("No se ha podido arrancar ") + cExeFile +
                            QStringLiteral(" o no existe en la carpeta") + u'\n' +
                            QFileInfo(oConfig.cKubrixPrograma).absolutePath(),
                        QStringLiteral("Llame al Dpto. Técnico"));
                return;
            }
            // Gives a freshly started program time to come up before the connector tries to reach
            // it.
            pausa(PAUSA_ARRANQUE_MS, true);
        }
    }

    const QString cStep = BUSCARFICHERO(cPathFile, QStringLiteral("step.ini"));
    if (QFileInfo(cStep).isFile()) {
        const TIni ini(cStep);
        nStepPeso = numero(ini.leerTexto(QStringLiteral("Steps"), QStringLiteral("Value"), QStringLiteral("5"))).toInt();
        // A missing, zero or negative step falls back to 5, and the minimum packing weight is set
        // to 20 steps to match.
        if (nStepPeso <= 0)
            nStepPeso = 5;
        nMinPesoEnvasado = veintePasos(nStepPeso);
    } else {
        MSGSTOP(MSG_NO_FICHERO + u'\n' + cStep);
    }

    cIP = cIP_;
    nPort = nPort_;
    oDllKubrix = std::make_unique<TDllKubrix>(oConfig.cKubrixConector, oConfig.cKubrixSha256);
    if (!oDllKubrix->isLoaded()) {
        MSGALERT(MSG_CONECTOR + QStringLiteral("\n\n") + oDllKubrix->getNameDLL() + u'\n' + oDllKubrix->cError);
        oDllKubrix.reset();
        return;
    }
    // The transport is kept even when the connection fails, so showError can report it and the
    // object reflects the failed state.
    auto c = std::make_unique<TConectorKubrix>(*oDllKubrix, cIP, nPort, oConfig.nPlazoMs);
    lConnect = c->connect();
    oSocket = std::move(c);
    if (lConnect)
        getConfigVisor();
    else
        oSocket->showError();
}

bool TKubrix::func_enviar(const QString& cComando)
{
    return TBascula::func_enviar(cComando + QStringLiteral("\r\n"));
}

// Empty unless a transport exists and the last send got a reply. The bytes are decoded as
// Windows-1252 and the CRLFs are removed.
QString TKubrix::respuesta()
{
    if (!oSocket || !oSocket->lRecibidoOK)
        return QString();
    return DE1252(oSocket->cResp).remove(QStringLiteral("\r\n"));
}

bool TKubrix::isRespOK()
{
    const QString r = respuesta();
    // Needs both the base class's reply flag and a tail starting with "OK". For example, a reply
    // ending in "OK000" passes and getCodigo returns "000".
    return lRecibidoOk && r.size() >= 5 && r.right(5).left(2) == u"OK";
}

QString TKubrix::getMsg()
{
    const QString r = respuesta();
    // Drops the first six characters and the last five. A 20-character reply leaves 9 characters;
    // a reply of 11 characters or fewer gives an empty string.
    return r.size() > 11 ? r.mid(6, r.size() - 11) : QString();
}

QString TKubrix::getCodigo()
{
    return respuesta().right(3);
}

bool TKubrix::enviarComando(const QString& cNumero, const QString& cCampos)
{
    return func_enviar(QStringLiteral("KBXCMD") + cNumero + cCampos);
}

bool TKubrix::getVisor() { return enviarComando(QStringLiteral("001")); }
bool TKubrix::f_tarar() { return enviarComando(QStringLiteral("002")); }
bool TKubrix::f_FijarTara() { return enviarComando(QStringLiteral("003")); }
bool TKubrix::f_Destarar() { return enviarComando(QStringLiteral("005")); }
bool TKubrix::f_cero() { return enviarComando(QStringLiteral("008")); }
bool TKubrix::f_abrirCajon() { return enviarComando(QStringLiteral("009")); }
bool TKubrix::f_getPeso() { return enviarComando(QStringLiteral("013")); }
bool TKubrix::clearVisor() { return enviarComando(QStringLiteral("018")); }
bool TKubrix::f_hideWindow() { return enviarComando(QStringLiteral("050")); }
bool TKubrix::beep() { return enviarComando(QStringLiteral("061")); }
bool TKubrix::f_getConfigVisor() { return enviarComando(QStringLiteral("064")); }
bool TKubrix::f_avanzapapelEtiq() { return enviarComando(QStringLiteral("076")); }
bool TKubrix::f_avanzapapel() { return enviarComando(QStringLiteral("077")); }

// Hides the window before showing it again.
bool TKubrix::f_showWindow()
{
    f_hideWindow();
    return enviarComando(QStringLiteral("051"));
}

bool TKubrix::f_enviarTara(int nGramos)
{
    int g = nGramos;
    // Rounds a tare up to the next multiple of the step. With a step of 5, 42 becomes 45 and 40
    // stays 40. A negative value has a zero or negative remainder, so it is sent unchanged.
    const int r = nStepPeso > 0 ? g % nStepPeso : 0;
    if (r > 0)
        g = g - r + nStepPeso; // up to the next step
    const QString c = CAMPONUMERICO(g, 5, true);
    if (c.isEmpty()) {
        MSGALERT(QStringLiteral("Valor fuera del rango del visor de la báscula: ") + QString::number(nGramos),
                 TITULO_ATENCION);
        return false;
    }
    return enviarComando(QStringLiteral("004"), c);
}

QString TKubrix::f_getTaraFijada()
{
    if (!getVisor())
        return QStringLiteral("0");
    const QString p = getMsg();
    // The fixed-tare flag is the fifth character from the end of the display message; the tare
    // type in f_getTipoTara is the sixth.
    return p.size() >= 5 ? p.mid(p.size() - 5, 1) : QStringLiteral("0");
}

QString TKubrix::f_getTipoTara()
{
    if (!getVisor())
        return QStringLiteral("0");
    const QString p = getMsg();
    return p.size() >= 6 ? p.mid(p.size() - 6, 1) : QStringLiteral("0");
}

QString TKubrix::getTipoTara()
{
    return f_getTipoTara() == u"1" ? QStringLiteral("P") : QStringLiteral("T");
}

bool TKubrix::isTaraTP()
{
    return getTipoTara() == u"P";
}

TDecimal TKubrix::getTara()
{
    if (!getVisor())
        return TDecimal();
    // The first six characters are read without separators as grams. For example, "01,250" becomes
    // 01250, which is 1.25.
    return numero(sinSeparadores(getMsg().left(6))) / TDecimal(1000);
}

QString TKubrix::getDescVisor()
{
    return getVisor() ? getMsg().mid(6, 16) : QString();
}

void TKubrix::sinRespuesta()
{
    // Alerts only when a command went out and no reply came back, not when sending itself failed.
    if (lEnviado && !lRecibidoOk)
        MSGALERT(TSocketHB::MSG_SIN_RESPUESTA, TITULO_TECNICO);
}

TDecimal TKubrix::getPeso(bool lLimpiar)
{
    if (!f_getPeso()) {
        cTransaccion.clear();
        if (!lRecibidoOk) {
            sinRespuesta();
            return TDecimal();
        }
        const QString c = getCodigo();
        // Reply codes the code knows get a specific message; any other code shows the raw reply
        // under the technical title.
        if (c == u"001")
            MSGALERT(MSG_QUITE_PRODUCTO, TITULO_ATENCION);
        else if (c == u"032")
            MSGALERT(MSG_INESTABLE, TITULO_ATENCION);
        else if (c == u"019" || c == u"012")
            MSGALERT(MSG_PESO_ERRONEO, TITULO_ATENCION);
        else
            MSGALERT(respuesta(), TITULO_TECNICO);
        return TDecimal();
    }
    const QString p = getMsg();
    // The message is read before isTaraTP below, because that call sends another command and
    // replaces the reply. The transaction id is the 8-digit serial, today's date as yyyyMMdd, and
    // a 5-digit number taken from message characters 26 to 30.
    const TDecimal nPeso = numero(sinSeparadores(p.left(7))) / TDecimal(1000);
    cTransaccion = cNumSerie + TReloj::hoy().toString(QStringLiteral("yyyyMMdd")) +
                   STRZERO(numero(p.mid(26, 5)).toLongLong(), 5);
    // When asked to clear a preset tare, it is fixed and then removed after the weight has been
    // taken.
    if (lLimpiar && isTaraTP()) {
        f_FijarTara();
        f_Destarar();
    }
    return nPeso;
}

bool TKubrix::sendVisorPeso(const TDecimal& nPrecioii, const QString& cConcepto)
{
    // The price goes in cents in a six-digit field: 12.34 becomes 1234. An empty field means it
    // does not fit, and nothing is sent.
    const QString cPrecio = CAMPONUMERICO((nPrecioii * TDecimal(100)).round(0).toLongLong(), 6, true);
    if (cPrecio.isEmpty()) {
        MSGALERT(QStringLiteral("Valor fuera del rango del visor de la báscula: ") + nPrecioii.toString(2),
                 TITULO_ATENCION);
        return false;
    }
    const bool ok = enviarComando(QStringLiteral("010"), cPrecio +
                                                             PADR(LIMPIATEXTODISPOSITIVO(cConcepto, ANCHO_DESCRIPCION),
                                                                  ANCHO_DESCRIPCION) +
                                                             QStringLiteral("00000") + u'0');
    setCantidadVisorVantora(nullptr);
    return ok;
}

bool TKubrix::sendVisorUnidad(const TDecimal& q, const TDecimal& p, const QString& cConcepto)
{
    clearVisor();
    const QString cTexto = PADR(LIMPIATEXTODISPOSITIVO(cConcepto, ANCHO_DESCRIPCION), ANCHO_DESCRIPCION);
    const bool lDecimales = !(q - q.trunc(0)).isZero();
    const QString cPrecio = CAMPONUMERICO((p * TDecimal(100)).round(0).toLongLong(), 6, true);
    const QString cCantidad = CAMPONUMERICO(q.toLongLong(), 2, true);
    if (q.sign() < 0 || cPrecio.isEmpty()) {
        MSGALERT(QStringLiteral("Valor fuera del rango del visor de la báscula: ") + q.toSQL() + QStringLiteral(" x ") +
                     p.toString(2),
                 TITULO_ATENCION);
        return false;
    }
    // Chooses the layout. For example, 3 units use command 012 with a two-digit quantity. A
    // quantity of 2.5 uses 017 with one decimal and "un". Quantities of 12.5 or 150 fall through
    // to the last form.
    if (!lDecimales && !cCantidad.isEmpty())
        return enviarComando(QStringLiteral("012"), cCantidad + cPrecio + cTexto + u'0');
    if (lDecimales && q.round(1) <= TDecimal::val(QStringLiteral("9.9")))
        return enviarComando(QStringLiteral("017"), TRANSFORMNUM(q.round(1), QStringLiteral("9.9")) +
                                                        QStringLiteral("un") + TRANSFORMNUM(p, QStringLiteral("999.99")) +
                                                        TRANSFORMNUM((q * p).round(2), QStringLiteral("9999.99")) +
                                                        cTexto);
    // Above 9.9, and whole quantities the two-digit field cannot hold.
    return enviarComando(QStringLiteral("017"), QStringLiteral("unid.") + TRANSFORMNUM(q, QStringLiteral("999.99")) +
                                                    TRANSFORMNUM(q * p, QStringLiteral("9999.99")) +
                                                    QStringLiteral("PVP:") +
                                                    TRANSFORMNUM(p.round(2), QStringLiteral("999.99")) +
                                                    QStringLiteral(" €/Un."));
}

bool TKubrix::f_enviarDescripcion(const QString& cTexto)
{
    QString t = cTexto;
    // For example, "Total Ticket: 12,50" is shown on the scale as "TOTAL: 12,50", while the
    // on-screen label keeps the original text. The method returns true whatever the scale replied.
    if (t.startsWith(QStringLiteral("Total Ticket: ")))
        t = QStringLiteral("TOTAL: ") + t.mid(14);
    sendVisorPeso(TDecimal(0), t);
    setCantidadVisorVantora(nullptr);
    setDescripcionVisorVantora(cTexto);
    return true;
}

void TKubrix::setCantidadVisorVantora(const TDecimal* q)
{
    if (!bLblCantidad)
        return;
    // Shows two decimals only when the quantity still has a fraction after rounding to two places.
    // For example, 1.5 uses "99.99", while 2.004 rounds to 2.00 and uses "999".
    if (!q)
        bLblCantidad(QString());
    else if (!(q->round(2) - q->trunc(0)).isZero())
        bLblCantidad(TRANSFORMNUM(*q, QStringLiteral("99.99")));
    else
        bLblCantidad(TRANSFORMNUM(*q, QStringLiteral("999")));
}

void TKubrix::setDescripcionVisorVantora(const QString& cTexto)
{
    if (!bLblDescripcion)
        return;
    QString t = cTexto;
    // Only trailing blanks are removed, such as the padding to the scale's description width.
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    bLblDescripcion(t);
}

bool TKubrix::getConfigVisor()
{
    f_showWindow();
    if (!f_getConfigVisor()) {
        // Nothing read: the settings of step.ini stay and no decimals are adopted.
        MSGINFO(MSG_CONFIGURACION + u'\n' + getMsg());
        return false;
    }
    const QString cCarga = getMsg();
    // Brackets become "#" so that keys and values alternate after splitting. For example,
    // "[STEPS]5g[MIN.PACK.]100g" gives "", "STEPS", "5g", "MIN.PACK.", "100g", so the step becomes
    // 5 g and the minimum packing weight 100 g.
    const QStringList aItems = QString(cCarga).replace(u'[', u'#').replace(u']', u'#').split(u'#');
    int nDecPeso = -1;
    int nDecMoneda = -1;
    for (qsizetype i = 0; i + 1 < aItems.size(); ++i) {
        const QString k = aItems[i].trimmed().toUpper();
        const QString v = aItems[i + 1];
        if (k == u"CAPACITIES")
            nCapacities = numero(v.left(3));
        else if (k == u"MAX. TARE")
            nMaxTare = gramos(v);
        else if (k == u"STEPS")
            nStepPeso = gramos(v);
        else if (k == u"MIN.PACK.")
            nMinPesoEnvasado = gramos(v);
        else if (k == u"DECIMALS")
            nDecMoneda = numero(v).toInt();
        else if (k == u"CURR.S.")
            nSimboloMoneda = v.trimmed();
        else if (k == u"WE.DEC.")
            nDecPeso = numero(v).toInt();
        else if (k == u"SERIAL NUMBER")
            cNumSerie = STRZERO(numero(v).toLongLong(), 8);
        else
            continue;
        ++i; // the value is not a key
    }
    // As the Dibal driver: only decimals a scale can have are taken (a
    // garbled reply must not leave 99 or two thousand million of them).
    if (nDecMoneda >= 0 && nDecMoneda <= MAX_DECIMALES)
        nDecimalesMoneda = nDecMoneda;
    if (nDecPeso >= 0 && nDecPeso <= MAX_DECIMALES)
        nDecimalesPeso = nDecPeso;
    // The log is written before the consistency check, so it also records a configuration that
    // fails the check.
    escribirLog(respuesta(), cCarga);
    // The 64-bit product keeps a step from a garbled reply from overflowing the comparison with 20
    // steps.
    if (qint64(nStepPeso) * 20 != nMinPesoEnvasado)
        MSGALERT(MSG_MAL_CONFIGURADA + u'\n' + MSG_MAL_CONFIGURADA2 + u'\n' + QStringLiteral("Min. Peso: ") +
                     QString::number(nMinPesoEnvasado) + QStringLiteral(" nSteps: ") + QString::number(nStepPeso),
                 TITULO_ATENCION);
    // Only decimals the scale really gave reach the company settings.
    if (nDecPeso >= 0 && nDecMoneda >= 0)
        adoptarDecimales(nDecPeso, nDecMoneda, false);
    return true;
}

void TKubrix::escribirLog(const QString& cRespuesta, const QString& cCarga)
{
    const QString cSep = QStringLiteral("-------------------");
    const QStringList l{
        QStringLiteral("Cadena configuración del Visor Original y ya tratada"),
        cRespuesta,
        cSep,
        cCarga,
        cSep,
        QStringLiteral("Capacidad:") + numeroLog(nCapacities),
        QStringLiteral("Max.Tara:") + numeroLog(nMaxTare),
        QStringLiteral("nStep:") + numeroLog(nStepPeso),
        QStringLiteral("MinPesoEnvasado:") + numeroLog(nMinPesoEnvasado),
        QStringLiteral("NºDecimales:") + numeroLog(nDecimalesMoneda),
        QStringLiteral("Moneda:") + nSimboloMoneda,
        QStringLiteral("Nº Serie:") + cNumSerie,
    };
    // QSaveFile replaces the whole log only on commit, so a failed write leaves the previous log
    // in place. The text is written as Windows-1252 with CRLF line ends.
    QSaveFile f(RUTADATOS(FICHERO_LOG));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(A1252(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        f.commit();
    }
}

QString TKubrix::getNameDLL() const
{
    return oDllKubrix ? oDllKubrix->getNameDLL() : QString();
}

QString TKubrix::getchecksumDLL() const
{
    return oDllKubrix ? oDllKubrix->checkSum() : QString();
}

QString TKubrix::getVersionDLL() const
{
    return oDllKubrix ? oDllKubrix->getVersion() : QString();
}
