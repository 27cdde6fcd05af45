#pragma once
// The client of the CashDro smart cash machine: its JSON web service over
// HTTPS, one GET per command. A sale, an entry or an exit is started,
// acknowledged and polled until the machine reports it finished; the
// amounts it took in and gave out are read from the last poll. An operation
// left unfinished (program stopped, power cut) is kept in the operation file
// and cancelled at the next start.
//
// The machine answers with a self-signed certificate: the client accepts only
// the public key the user confirmed in the settings dialog ("&Probar"), so a
// host of the shop's network cannot pass for the machine and report money
// that was never taken. Every value sent is percent-encoded; the password is
// never written to the log.
#include "devices/TCajon.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

inline const QString FICHERO_CAJON_CONFIG = QStringLiteral("cajonconfig.cnf");
inline const QString MSG_ESPERE_CASHDRO = QStringLiteral("Espere que termine CashDro la transacción en curso...");
inline const QString MSG_TRANSACCION_ANTERIOR = QStringLiteral("Existe una transacción anterior sin terminar, se va a cancelar");
inline const QString MSG_TRANSACCION_TERMINADA =
    QStringLiteral("Existe una transacción anterior que el cajón terminó sin que se apuntara, se apunta como movimiento de caja");
inline const QString MSG_TRANSACCION_SIN_APUNTAR =
    QStringLiteral("Existe una transacción anterior que el cajón terminó y no se ha podido apuntar: apúntela como movimiento de caja");
inline const QString TIT_SIN_CONEXION = QStringLiteral("Sin Conexión");
inline const QString TIT_RESULTADO = QStringLiteral("Resultado");
inline const QString MSG_CAJON_CORRECTO = QStringLiteral("Cajón funcionando correctamente");
inline const QString TIT_COBRO_CASHDRO = QStringLiteral(" Cobro de una Venta");
inline const QString TIT_INGRESO_CASHDRO = QStringLiteral(" Ingreso en Caja");
inline const QString TIT_CERTIFICADO_CASHDRO = QStringLiteral("Certificado del cajón inteligente");
inline const QString MSG_CONFIRMA_CERTIFICADO =
    QStringLiteral("El cajón inteligente presenta un certificado con la huella SHA-256:\n%1\n\n"
                   "¿Es la que muestra su cajón?");

// Errors of the client itself besides the machine's.
enum : int {
    ERR_CASHDRO_TRANSPORTE = 301,   // no answer, network or certificate error
    ERR_CASHDRO_INTERRUMPIDA = 302, // the machine interrupted the operation
    ERR_CASHDRO_SIN_CERTIFICADO = 303, // no confirmed certificate yet
    ERR_CASHDRO_PLAZO = 304,        // the operation did not end in time
};

// The full-screen payment window while a sale or an entry runs. The screen
// side makes it (TCajonCashDro::bCrearVentana); without one the client works
// with the wait window only.
class TVentanaCajonAuto {
public:
    virtual ~TVentanaCajonAuto() = default;
    virtual void mostrar(const QString& cTitulo, const QString& cObserva, const QString& cTerminal) = 0;
    // Total, delivered, and the rest: "A pagar" when >= 0, "Cambio" (its absolute value) otherwise.
    virtual void refrescar(const TDecimal& nTotal, const TDecimal& nEntregado, const TDecimal& nResto) = 0;
    virtual void cerrar() = 0;
};

// What a poll tells of an operation: its state ("E" running, "F" finished,
// "I" interrupted) and the amounts in cents as the machine wrote them.
struct TEstadoOperacionCashDro {
    QString cEstado, cTotal, cIn, cOut;
};

class TCajonCashDro : public TCajonInteligente {
public:
    // The machine's settings are read from the data folder's settings file
    // (created with the defaults when missing).
    explicit TCajonCashDro(const QString& cId = QString());
    ~TCajonCashDro() override;

    static std::function<std::unique_ptr<TVentanaCajonAuto>(TCajonCashDro&)> bCrearVentana;
    // Books what an operation left open had taken when the machine says it
    // finished it (positive in, negative out); false when it could not.
    static inline std::function<bool(const TDecimal& nImporte, const QString& cId)> bApuntarRecuperada;

    QString cFileConfigINI;
    bool lCajonConectado = false;
    QString cNameFileOperationID;
    QVariantMap aHashResult;
    QString endPoint = QStringLiteral("https://#/Cashdro3WS/index.php?operation=");
    QString cTerminal;
    bool lActivado = true;
    QString p_ip, p_name, p_password, p_posid, p_posuser, p_amount, p_operationId, p_number;
    // "sha256//<base64>" of the machine's public key, confirmed by the user.
    QString cPin;

    // Time limits (tests shorten them).
    int nConexionMs = 2000;     // resolve and connect
    int nRespuestaMs = 9000;    // a whole request
    int nPausaSondeoMs = 500;   // four of them between two polls
    int nPausaOcupadoMs = 2000; // machine busy: wait and try again
    int nPausaCancelarMs = 2000;
    int nFallosSondeo = 5;      // polls in a row without an answer end the operation
    qint64 nPlazoSondeoMs = 15 * 60 * 1000;

    static const QString TRANS_CHECK, TRANS_PENDING, TRANS_VENTA, TRANS_ENTRADA, TRANS_ENTRADA_IMPORTE, TRANS_SALIDA,
        TRANS_EJECUTA, TRANS_VISOR, TRANS_CONSULTA, TRANS_CANCELA, TRANS_CLOSE;

    QString ClassName() const override { return QStringLiteral("TCAJONCASHDRO"); }
    // Connection test, then the recovery of an unfinished operation.
    bool create() override;
    void end();

    // Each operation leaves in totalCobrado what the machine really took (0
    // when it failed) and answers whether that is something.
    bool cobrarVenta(const TDecimal& nImporte) override { return cobrarVenta(nImporte, QString()); }
    bool cobrarVenta(const TDecimal& nImporte, const QString& cObserva);
    bool entradaCaja(const TDecimal& nImporte) override;
    bool salidaCaja(const TDecimal& nImporte) override;
    bool cambio(const TDecimal&) override { return true; }
    void cancelaTransaccion();
    void finalizaTransaccion();

    void checkConectado();
    bool isConectado() const { return lCajonConectado; }
    bool getOperPending();
    QString getDescError(int nError) override;
    QString getDescError() { return getDescError(nLastError); }
    // The settings dialog of the screen side.
    void config();
    // "&Probar" of that dialog: reads the certificate the machine shows,
    // asks the user to confirm it when it is not the one kept, then asks
    // for pending operations and says how it went.
    bool probar();
    bool saveConfigINI();
    void loadConfigINI();
    QString rutaConfig() const;
    QString rutaOperacion() const;

    // Amounts travel in cents, truncated: 12.345 -> "1234", 1.15 -> "115".
    static QString centimos(const TDecimal& nImporte);
    // The URL of a template with its "#" filled in order, each value
    // percent-encoded (the literal JSON of the amount parameter too).
    QString buildSentenciasWithParams(const QString& cTemplate, const QStringList& aParams) const;
    // One command; the decoded reply (empty on failure, nLastError 301).
    QVariantMap enviaWebServiceJSON(const QString& cUrl);
    // A reply's body: a JSON object (nested at most a few levels); false and
    // an empty map for anything else.
    static bool leerRespuesta(const QByteArray& cJson, QVariantMap& r);
    // The reply's "code" as a number (0 when it has none).
    static int codigoRespuesta(const QVariantMap& r);
    // The operation of a poll's reply (its "data"); empty when unreadable.
    static TEstadoOperacionCashDro leerOperacion(const QVariantMap& r);

    // Reads the certificate the machine presents, without trusting it: its
    // pin for cPin and its SHA-256 fingerprint to show the user. False when
    // the machine cannot be reached.
    bool leerCertificado(QString* cPinLeido, QString* cHuella);

    // The operation's state while it runs (the window's buttons end it),
    // and whether the machine reported it finished: only then what it took
    // counts.
    bool lCancelado = false;
    bool lConfirmada = false;
    bool enCurso() const { return !p_operationId.isEmpty(); }

private:
    bool env_TransInicio(int nTipo);
    bool env_TransEjecuta();
    void env_TransConsulta(bool lWait = true);
    void refreshForm();
    void checkOperationIdFile();
    bool saveOperationIdFile();
    void borraOperationIdFile();
    void marcaImportada();
    void abreVisor();
    bool operacion(int nTipo, const QString& cTitulo, const QString& cObserva, bool lVentana);
    bool conectadoPara(const TDecimal& nImporte);
    bool conVentana(int nTipo, const QString& cTitulo, const QString& cObserva);
    void pausa(int nMs);

    std::unique_ptr<TVentanaCajonAuto> oFormVenta;
};

// The smart machine of this terminal counts as activated in its settings file.
bool CASHDROACTIVADO(const QString& cIdTerminal);
// Fills the device context's hooks so that a terminal set to use a smart
// machine gets this client.
void INSTALARCASHDRO();
