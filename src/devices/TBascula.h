#pragma once
// The one interface through which screens talk to a weighing scale that is
// also a point-of-sale device: zero, tare, weight and tare reading, the
// scale's own customer display, its cash drawer and its ticket printer.
// The drivers (TDibal_CS1100, TKubrix) derive from it; the terminal's open
// scale is THardware::oDibal whatever the model.
//
// The base does no device work. Every operation a driver lacks shows the
// "No definido: METHOD ..." box and has no other effect, so a screen asks
// tiene() first when it calls an operation on its own (a timer, a key that
// only some scales have) and never tests the model.
#include "base/TDecimal.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <functional>
#include <memory>

class TDibal_Scale;
class TDllKubrix;

// What carries the commands to the scale service: the TCP client of the
// Dibal driver, the connector of the Kubrix driver.
class TTransporteBascula {
public:
    virtual ~TTransporteBascula() = default;
    // Sends the bytes and waits for the reply. True when they were sent;
    // then lRecibidoOK tells whether a whole reply came and cResp holds it.
    virtual bool send(const QByteArray& cComando) = 0;
    // Shows the last connection error to the user.
    virtual void showError() = 0;
    // Releases the connection.
    virtual void end() = 0;

    bool lRecibidoOK = false;
    QByteArray cResp;
    QString cMsgError;
};

class TBascula {
public:
    // What a driver does. Screens ask for it before calling an operation not
    // every scale has (the display refresh asks CapDescVisor).
    enum Capacidad : quint32 {
        CapCero = 1u << 0,           // f_cero
        CapTara = 1u << 1,           // f_tarar, f_Destarar, f_FijarTara, f_enviarTara, getTara, getTipoTara
        CapPeso = 1u << 2,           // f_getPeso, getPeso
        CapPesoLive = 1u << 3,       // f_getPesoLive, getPesoLive
        CapEstable = 1u << 4,        // f_estable, isEstable
        CapVisor = 1u << 5,          // sendVisorPeso, sendVisorUnidad, clearVisor, f_enviarDescripcion, f_enviarTipoPesado
        CapVisorCampos = 1u << 6,    // f_enviarPrecio, f_enviarCantidad, f_enviarTipoUnidad, f_enviarPalUnidad
        CapDescVisor = 1u << 7,      // getDescVisor: the text the scale shows
        CapCajon = 1u << 8,          // f_abrirCajon
        CapEstadoCajon = 1u << 9,    // f_estadoCajon
        CapImprimir = 1u << 10,      // f_imprimir, f_imprimirSinCorte, recortaPieTicket
        CapAvanzaPapel = 1u << 11,   // f_avanzapapel
        CapVentana = 1u << 12,       // f_showWindow, f_hideWindow
        CapImporte = 1u << 13,       // f_getImporte, f_getPrecio
        CapUnidadPeso = 1u << 14,    // f_getUnidadPeso
        CapMoneda = 1u << 15,        // f_getSimboloMoneda, f_getDecimalesMoneda
        CapTransaccion = 1u << 16,   // getTransaccion: an id for every weighing
        CapTiraVisor = 1u << 17,     // setDescripcionVisorVantora, setCantidadVisorVantora
        // A preset tare must be fixed and removed when a weighing is cancelled.
        CapQuitaTaraPreset = 1u << 18,
    };
    enum class Modelo { Ninguno, DibalCS1100, Kubrix };

    TBascula();
    virtual ~TBascula();
    TBascula(const TBascula&) = delete;
    TBascula& operator=(const TBascula&) = delete;

    virtual quint32 capacidades() const { return 0; }
    bool tiene(Capacidad c) const { return (capacidades() & c) != 0; }
    virtual Modelo modelo() const { return Modelo::Ninguno; }

    // The driver connected to its service when it was created.
    bool isConnect() const { return lConnect; }

    virtual void setDecimalesDibalVantora();
    // Ends the transport, then the service host and the connector loader.
    virtual void end();
    // Sends a command and checks the reply: false (after a log line and the
    // transport's error box) when it could not be sent, else isRespOK().
    virtual bool func_enviar(const QString& cComando);

    virtual void f_abrir();
    virtual bool f_cerrar();
    virtual bool f_cero();
    virtual bool f_tarar();
    virtual bool f_Destarar();
    virtual bool f_FijarTara();
    virtual bool f_enviarTara(int nGramos);
    virtual bool f_getTara();
    // "1" when the tare is fixed / is a preset one, else "0".
    virtual QString f_getTaraFijada();
    virtual QString f_getTipoTara();
    virtual bool f_enviarPalUnidad();
    virtual bool f_enviarTipoPesado();
    virtual bool f_enviarTipoUnidad();
    virtual bool f_getPeso();
    virtual bool f_getPesoLive();
    virtual bool f_enviarPrecio(const TDecimal& nPrecio);
    virtual bool f_enviarCantidad(const TDecimal& nCantidad);
    virtual bool f_enviarDescripcion(const QString& cTexto);
    virtual bool f_estable();
    virtual bool f_getImporte();
    virtual bool f_getPrecio();
    virtual bool f_showWindow();
    virtual bool f_hideWindow();
    virtual QString f_getUnidadPeso();
    virtual QString f_getSimboloMoneda();
    virtual int f_getDecimalesMoneda();
    virtual bool f_abrirCajon();
    virtual bool f_estadoCajon();
    virtual bool isOpenCajon();
    // A ticket picture (BMP) printed with its empty foot cut away / as it is.
    virtual bool f_imprimir(const QString& cFileBmp);
    virtual bool f_imprimirSinCorte(const QString& cFileBmp);
    virtual bool f_avanzapapel();
    virtual bool recortaPieTicket(const QString& cFileBmp);
    virtual void bmpTextCopia(const QString& cFile, const QString& cFileDest);

    bool isEstable();
    // Weights and tares in kg, after the scale's own checks; 0 on failure.
    virtual TDecimal getPeso();
    virtual QString getDescVisor();
    virtual TDecimal getPesoLive();
    virtual TDecimal getTara();
    // "T" (taken) or "P" (preset).
    virtual QString getTipoTara();
    bool sendTaraManual(int nGramos) { return f_enviarTara(nGramos); }

    // The last reply, trimmed; "" when none came.
    QString getResp() const;
    virtual bool isRespOK();
    virtual QString getMsg();

    virtual bool sendVisorUnidad(const TDecimal& nCantidad, const TDecimal& nPrecioii, const QString& cConcepto);
    virtual bool sendVisorPeso(const TDecimal& nPrecioii, const QString& cConcepto);
    virtual bool isTaraTP();
    virtual bool clearVisor();

    QString getNumSerie() const { return cNumSerie; }
    int getMinPesoEnvasado() const { return nMinPesoEnvasado; }
    int getStepPeso() const { return nStepPeso; }

    // Id of the last weighing ("" for scales that give none).
    virtual QString getTransaccion() const { return QString(); }
    // The sale screen's own display strip (scales that mirror their display
    // there); nothing for the others.
    virtual void setDescripcionVisorVantora(const QString&) {}
    virtual void setCantidadVisorVantora(const TDecimal*) {}

    // Whether a PC scale program is installed on this machine: asked of the
    // drivers' own checks (files only), without a driver or a connection.
    static bool isBasculaPC();

    // Writes decimals read from a scale into the company settings: weight
    // decimals as the quantity decimals and currency decimals as the price
    // and line-total decimals, then reloads them; lAvisar shows what changed.
    // True when something was written. Filled by the point-of-sale module.
    static inline std::function<bool(int nDecPeso, int nDecMoneda, bool lAvisar)> bAdoptarDecimales;
    // Adopts decimals read from the scale: only values from 0 to 3 ever reach
    // the company settings. False (and nothing written) otherwise.
    static bool adoptarDecimales(int nDecPeso, int nDecMoneda, bool lAvisar);
    static constexpr int MAX_DECIMALES = 3;

    // Pauses of the drivers (stability wait, start of a scale program); tests
    // replace them. Empty: a real pause that lets window events through when
    // lEventos is true.
    static inline std::function<void(int nMs, bool lEventos)> bPausa;
    static void pausa(int nMs, bool lEventos);

    inline static const QString MSG_ERROR_ENVIO = QStringLiteral("Error conexión balanza al enviar comando: ");
    inline static const QString MSG_NO_DEFINIDO = QStringLiteral("No definido: METHOD ");

protected:
    // The box of an operation the driver does not implement.
    static void noDefinido(const QString& cMetodo);

    std::unique_ptr<TTransporteBascula> oSocket;
    QString cIP;
    int nPort = 0;
    std::unique_ptr<TDibal_Scale> oEscale;
    int nPorcOscuridad = 60;
    int nDecimalesPeso = 3;
    int nDecimalesMoneda = 2;
    QString cNumSerie = QStringLiteral("00000000");
    int nStepPeso = 5;
    int nMinPesoEnvasado = 100;
    std::unique_ptr<TDllKubrix> oDllKubrix;
    bool lEnviado = false; // the last command left (whether answered or not)

public:
    QString cMsgError;
    QString cResp;
    int nLenResp = 150;
    bool lRecibidoOk = false;
    bool lConnect = false;
    QString cDescArt;
    TDecimal nPvp;

    int getDecimalesPeso() const { return nDecimalesPeso; }
    int getDecimalesMoneda() const { return nDecimalesMoneda; }
};

Q_DECLARE_METATYPE(TBascula*)
