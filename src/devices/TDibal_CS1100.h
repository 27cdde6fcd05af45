#pragma once
// The driver of the Dibal CS1100, a point-of-sale scale with a customer
// display, a ticket printer and a cash drawer, reached through the maker's
// scale service over TCP. A command is a code between "#" followed by its
// fields, each closed by "#"; the reply is "#" status "#" payload "#", with
// status "1" for success.
//
// Every text field goes through the device-text sanitiser, so a "#" in a
// description can never start a command of its own.
#include "devices/TBascula.h"

#include <functional>
#include <optional>

struct TConfigBasculas;

class TDibal_CS1100 : public TBascula {
public:
    // Prepares the local service (when this machine runs it) and connects.
    // Without a ready service and without lForzar nothing is connected.
    TDibal_CS1100(const QString& cIP, int nPort, bool lForzar = false);
    // The same with given settings (tests, tools).
    TDibal_CS1100(const QString& cIP, int nPort, bool lForzar, const TConfigBasculas& oConfig);
    ~TDibal_CS1100() override;

    quint32 capacidades() const override;
    Modelo modelo() const override { return Modelo::DibalCS1100; }

    void setDecimalesDibalVantora() override;
    void f_abrir() override;
    bool f_cerrar() override;
    bool f_cero() override;
    bool f_tarar() override;
    bool f_Destarar() override;
    bool f_FijarTara() override;
    bool f_enviarTara(int nGramos) override;
    bool f_getTara() override;
    QString f_getTaraFijada() override;
    QString f_getTipoTara() override;
    bool f_enviarPalUnidad() override;
    bool f_enviarTipoPesado() override;
    bool f_enviarTipoUnidad() override;
    bool f_getPeso() override;
    bool f_getPesoLive() override;
    bool f_enviarPrecio(const TDecimal& nPrecio) override;
    bool f_enviarCantidad(const TDecimal& nCantidad) override;
    bool f_enviarDescripcion(const QString& cTexto) override;
    bool f_estable() override;
    bool f_getImporte() override;
    bool f_getPrecio() override;
    bool f_showWindow() override;
    bool f_hideWindow() override;
    QString f_getUnidadPeso() override;
    QString f_getSimboloMoneda() override;
    int f_getDecimalesMoneda() override;
    bool f_abrirCajon() override;
    bool f_estadoCajon() override;
    bool f_imprimir(const QString& cFileBmp) override;
    bool f_imprimirSinCorte(const QString& cFileBmp) override;
    bool f_avanzapapel() override;
    bool recortaPieTicket(const QString& cFileBmp) override;

    TDecimal getPeso() override;
    TDecimal getTara() override;
    TDecimal getPesoLive() override;
    QString getTipoTara() override;
    bool isTaraTP() override;
    bool isRespOK() override;
    QString getMsg() override;
    bool sendVisorUnidad(const TDecimal& nCantidad, const TDecimal& nPrecioii, const QString& cConcepto) override;
    bool sendVisorPeso(const TDecimal& nPrecioii, const QString& cConcepto) override;
    bool clearVisor() override;

    // The ticket picture the callers export ("impreso.bmp" in the data folder).
    static QString ficheroTicket();
    // Whether the scale service program is installed on this machine.
    static bool isBasculaPC();

    // The ticket picture's crop, done by the screens' module (pictures need
    // the GUI library): the picture cut to nAncho pixels and to the rows above
    // the first run of nFilas white rows, saved over the file. The result is
    // the row that ended that run, 0 when there is none (nothing is changed
    // then), -1 when the picture cannot be read. *cTam receives
    // "[Ancho: w] - h".
    static inline std::function<int(const QString& cFichero, int nAncho, int nFilas, QString* cTam)> bRecortarPie;
    // Keeps the whole picture, only cut to nAncho pixels (no foot found).
    static inline std::function<bool(const QString& cFichero, int nAncho)> bAjustarAncho;

    static constexpr int ANCHO_TICKET = 432;
    static constexpr int FILAS_PIE = 100;
    static constexpr int MAX_DESCRIPCION = 40;
    static constexpr int ESPERA_ESTABLE_MS = 400;
    static constexpr int ESPERA_ESTABLE_MAX_MS = 2000;

    inline static const QString FICHERO_TICKET = QStringLiteral("c:\\impreso.bmp");
    inline static const QString FICHERO_ANTES_CORTE = QStringLiteral("c:\\impresoAntesCorte.bmp");
    inline static const QString MSG_SIN_BMP = QStringLiteral("No existe bmp para recortar");
    inline static const QString MSG_IMPRIMIENDO = QStringLiteral("Imprimiendo por etiquetadora Dibal CS1100");
    inline static const QString MSG_SIN_PIE = QStringLiteral("Error!, NO Detectado pie:");
    inline static const QString MSG_ERROR_DEC_DIVISA = QStringLiteral("Error leyendo decimales divisa");
    inline static const QString MSG_DECIMALES = QStringLiteral("Se han actualizado los decimales de la pesada en: ");
    inline static const QString MSG_DECIMALES2 = QStringLiteral(" Y los de la divisa en: ");
    inline static const QString MSG_FUERA_RANGO = QStringLiteral("Valor fuera del rango del visor de la báscula: ");
    inline static const QString TITULO_ERROR = QStringLiteral("Error!");

private:
    void crear(const QString& cIP, int nPort, bool lForzar, const TConfigBasculas& oConfig);
    // A weight or tare in kg after the stability wait; 0 when the scale does not settle.
    TDecimal leerTrasEstable(bool (TDibal_CS1100::*f)());
    TDecimal gramosAKilos(const QString& cTitulo);
    void sinRespuesta();
    std::optional<int> leerDecimalesMoneda();
    bool campo(const QString& cCodigo, const QString& cValor);
};
