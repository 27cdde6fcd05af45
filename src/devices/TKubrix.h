#pragma once
// The driver of the Kubrix PC scale: a scale whose metrology, display and
// printing are run by the maker's program on this PC, reached through a
// connector (TDllKubrix, kbx_conector.h). Commands are "KBXCMD" + three
// digits + fixed-width fields + CR LF; a reply is six head characters, the
// payload, a two-character status ("OK") and a three-digit code.
//
// A connector that is missing or fails its checks refuses the scale (the
// driver stays unconnected); the program goes on.
#include "devices/TBascula.h"

#include <functional>

struct TConfigBasculas;

class TKubrix : public TBascula {
public:
    TKubrix(const QString& cIP, int nPort);
    TKubrix(const QString& cIP, int nPort, const TConfigBasculas& oConfig);
    ~TKubrix() override;

    quint32 capacidades() const override;
    Modelo modelo() const override { return Modelo::Kubrix; }

    bool func_enviar(const QString& cComando) override;
    bool isRespOK() override;
    QString getMsg() override;
    // The three-digit code of the last reply.
    QString getCodigo();

    bool getVisor();
    void f_abrir() override { f_showWindow(); }
    bool f_cerrar() override { return f_hideWindow(); }
    bool f_tarar() override;
    bool f_FijarTara() override;
    bool f_enviarTara(int nGramos) override;
    bool f_Destarar() override;
    bool f_cero() override;
    bool f_abrirCajon() override;
    bool f_getPeso() override;
    bool clearVisor() override;
    bool f_hideWindow() override;
    bool f_showWindow() override;
    bool beep();
    bool f_getConfigVisor();
    bool f_avanzapapelEtiq();
    bool f_avanzapapel() override;
    bool f_enviarTipoPesado() override { return clearVisor(); }
    QString f_getTaraFijada() override;
    QString f_getTipoTara() override;
    QString getTipoTara() override;
    bool isTaraTP() override;
    TDecimal getTara() override;
    QString getDescVisor() override;
    TDecimal getPeso() override { return getPeso(true); }
    // The weight in kg; with lLimpiar a preset tare is fixed and removed
    // for the next weighing.
    TDecimal getPeso(bool lLimpiar);
    QString getTransaccion() const override { return cTransaccion; }
    QString f_getSimboloMoneda() override { return nSimboloMoneda; }
    int f_getDecimalesMoneda() override { return nDecimalesMoneda; }
    bool sendVisorPeso(const TDecimal& nPrecioii, const QString& cConcepto) override;
    bool sendVisorUnidad(const TDecimal& nCantidad, const TDecimal& nPrecioii, const QString& cConcepto) override;
    bool f_enviarDescripcion(const QString& cTexto) override;
    void setCantidadVisorVantora(const TDecimal* nCantidad) override;
    void setDescripcionVisorVantora(const QString& cTexto) override;

    // Reads the scale's configuration, logs it and adopts its decimals.
    bool getConfigVisor();

    QString getNameDLL() const;
    QString getchecksumDLL() const;
    QString getVersionDLL() const;
    TDecimal getCapacidad() const { return nCapacities; }
    int getMaxTara() const { return nMaxTare; }

    static bool isBasculaPC();
    static bool isBasculaPC(const TConfigBasculas& oConfig);
    // The serial number of "nterminal.cfg" in the scale program's folder,
    // eight digits; "00000000" when missing.
    static QString leerNumSerie(const QString& cCarpeta);

    // The sale screen's display strip: what its description and quantity
    // labels show (set by the touch sale controller).
    std::function<void(const QString&)> bLblDescripcion;
    std::function<void(const QString&)> bLblCantidad;

    static constexpr int ANCHO_DESCRIPCION = 16;
    static constexpr int PAUSA_ARRANQUE_MS = 3000;

    inline static const QString MSG_NO_FICHERO = QStringLiteral("No encontrado fichero KUBRIX: ");
    inline static const QString MSG_CONECTOR = QStringLiteral("Error loading connector file: ");
    inline static const QString MSG_CONFIGURACION = QStringLiteral("No se puede leer la configuración");
    inline static const QString MSG_MAL_CONFIGURADA = QStringLiteral("¡ Zadivid Mal configurada !");
    inline static const QString MSG_MAL_CONFIGURADA2 =
        QStringLiteral("Mínimo peso de envasado y nSteps x 20 son distintos");
    inline static const QString MSG_QUITE_PRODUCTO = QStringLiteral("Quite del plato el producto para poner a cero");
    inline static const QString MSG_INESTABLE = QStringLiteral("Peso inestable (En movimiento)");
    inline static const QString MSG_PESO_ERRONEO = QStringLiteral("Peso erróneo, por favor, repita la pesada");
    inline static const QString TITULO_TECNICO = QStringLiteral("Error! LLame al Dpto. Técnico");
    inline static const QString FICHERO_LOG = QStringLiteral("logKubrix.log");

private:
    void crear(const QString& cIP, int nPort, const TConfigBasculas& oConfig);
    QString respuesta();
    void sinRespuesta();
    bool enviarComando(const QString& cNumero, const QString& cCampos = QString());
    void escribirLog(const QString& cRespuesta, const QString& cCarga);

    QString cTransaccion = QString(21, u' ');
    QString nSimboloMoneda;
    TDecimal nCapacities;
    int nMaxTare = 0;
    QString cPathFile;
    QString cExeFile = QStringLiteral("bal.exe");
    qint64 handle_ExeRunning = 0;
};
