#pragma once
// The program's start-up: a fixed sequence of steps run once the splash form
// has been shown for a second. Every step that fails shows its message and
// ends the program with a non-zero status. After the start the object stays
// reachable as oP->oRunInicioVantora and serves the edition tests, the
// current company and user, the footers of the main window and the switching
// of company and user from them.
//
// Steps that later modules provide (server dialog, edition check, main
// windows, login, menu, terminal configuration, clinic kiosk, pick list) are
// the slots of PASOSARRANQUE(); see TPasosArranque.h for what happens while a
// slot is empty.
#include "shell/TLineaComandos.h"
#include "shell/TPasosArranque.h"
#include "shell/TVentanaPrincipal.h"

#include <QString>
#include <QStringList>
#include <memory>

class TGestionEmpresas;

class TPublic;
class TConexionBD;
class TValor;

// A company value a report layout reads from OMEM_PUBLICAS ("rsocial",
// "cif", "dirección" ...): the current company's, empty when unknown.
TValor VALOREMPRESAINFORME(const QString& cNombre);

class TRunInicioVantora {
public:
    // Exit statuses of the program.
    static constexpr int FIN_OK = 0;
    static constexpr int FIN_ERROR = 1;      // a step failed (its message was shown)
    static constexpr int FIN_OTRA_COPIA = 2; // another copy is starting on this machine
    static constexpr int FIN_CANCELADO = 3;  // the user cancelled the login

    explicit TRunInicioVantora(TPantallaInicio* oFormAcercaDe = nullptr);
    ~TRunInicioVantora();

    // Runs the sequence with the arguments after the program's name. True:
    // the main window is shown and the program goes on; false: the program
    // ends with nCodigoSalida.
    bool run(const QStringList& aArgs);
    int nCodigoSalida = FIN_OK;
    QString cPaso; // the step reached (technician traces, tests)

    bool isTabletClinica = false;
    QString cEmpresaLogin = QStringLiteral("empresa");
    QString parHost;
    int parPort = 0;
    QString parINI;
    TPantallaInicio* oFormAcercaDe = nullptr;
    std::unique_ptr<TVentanaPrincipal> oFormPrincipal;
    // What this version cannot do yet at start (shown on the plain window).
    QStringList aPendientes;

    // The steps, in order (public so that they can be run one by one).
    void iniEntornoHB();
    void iniPublic();
    bool checkParametros(const QStringList& aArgs);
    bool iniConexionConfig();
    bool creaFormMenu();
    bool login();
    bool iniConexionEmpresa();
    bool iniDatosEmp();
    // The settings of the company the connection is on, with what follows
    // them (ledger level, series, warehouses, report values); false, with
    // the ones held before left in place, when they cannot be read.
    bool cargarDatosEmp();
    // Moves the company connection to company c with its settings; when they
    // cannot be read the connection goes back to the company it was on, with
    // its settings, and *cError says why. A switch is whole or not at all.
    bool entrarEnEmpresa(TGestionEmpresas& g, const QString& c, QString* cError);
    // What the report runner takes from the global context (connections,
    // technician mode, company values, the terminal's row).
    static void ponerEntornoInformes();
    bool iniModulosMenu();
    bool setFormPrincipal();
    void showFormPrincipal();

    // The login company exists (its schema holds more than two company
    // tables); the default company "empresa" always does.
    bool isExistEmpresa(const QString& cCodigo);

    // Footer clicks (also called by other screens): true when switched.
    bool runCambiaEmpresa();
    bool runCambiaUsuario();

    // Inline operations.
    void incMeter();
    void endMeter();
    QString getUsuario() const { return cUsuarioLogin; }
    void setUsuario(const QString& c) { cUsuarioLogin = c.trimmed(); }
    QString getEmpresa() const;
    QString getEmpresaLogin() const { return cEmpresaLogin; }
    void setEmpresaLogin(const QString& c) { cEmpresaLogin = c; }
    QString getModulo() const;
    QString getTitulo() const;
    bool isBasculaPC() const;
    bool isModuloZadivid() const { return getModulo().contains(QStringLiteral("ZADIVID")); }
    bool isModuloZadividFab() const { return getModulo() == u"ZADIVIDFAB"; }
    bool isModuloTVS() const { return getModulo().contains(QStringLiteral("TVS")); }
    void refreshMenuPrincipal();
    void setFocusMenuPrincipal();
    void setTextoPieFormEmpresaActual(const QString& cCodigo = QString());
    void setTextoPieFormUsuarioActual(const QString& cUsuario = QString());
    // The main window's company label: "Empresa Actual:  " and the company's name.
    void setTextoEmpresaActual();

    // The main window, splash picture and adjustments of an edition.
    static TEleccionVentana elegirVentana(const QString& cModulo, bool lBasculaPC, bool lTecnico);
    // "PC:" + terminal + "  IP conexión:" + own address + ":" + server + "  [" + edition + "]".
    QString textoEstado() const;
    // The machine's first address by its own host name.
    static QString ipLocal();

    // The splash's server settings (F2): the dialog on "zorvEmpresa.zrv",
    // which on OK also writes "zorvConexion.zrv". A terminal without its
    // company file yet is shown the configuration's server. True when saved.
    static bool configServidor();

    // The configuration's session is opened ahead from its settings file,
    // while the program builds its windows and the splash waits: run() takes
    // it when the settings are still the same then (nothing when there is
    // no readable file; nothing is written or shown).
    static void adelantarConexionConfig();
    // The exit procedure: ends the global context; errors are swallowed.
    static void FIN_VANTORA_SQL();
    // The global context made by iniPublic (null before, and after the exit procedure).
    static TPublic* publico();

    inline static const QString NOMBRE_BLOQUEO = QStringLiteral("ARRANCAvantoraPro.lock");
    inline static const QString MSG_ERROR_CONFIG = QStringLiteral("Error conectando con vantora ");
    inline static const QString MSG_ERROR_EMPRESA = QStringLiteral("Error conectando con el servidor ");
    inline static const QString MSG_VERSION_ANTIGUA =
        QStringLiteral("TFormMenu pertenece a una versión antigua, no existe Label usuario");
    inline static const QString TITULO_NO_CONTINUAR = QStringLiteral("No se puede continuar");
    inline static const QString MSG_ENTORNO = QStringLiteral("Configurando el entorno de trabajo...");
    inline static const QString MSG_CIERRE_FICHAS_EMPRESA =
        QStringLiteral("Por favor, cierre todas las fichas para poder cambiar de empresa");
    inline static const QString MSG_CIERRE_FICHAS_USUARIO =
        QStringLiteral("Por favor, cierre todas las fichas para poder cambiar de usuario");
    inline static const QString TITULO_REQUISITOS = QStringLiteral("No cumple los requisitos");
    inline static const QString TITULO_EMPRESAS = QStringLiteral("Fichero de empresas");
    inline static const QString MSG_CAMBIANDO = QStringLiteral("Cambiando a la empresa: ");
    inline static const QString MSG_CAMBIADO = QStringLiteral("Se ha cambiado a la empresa: ");
    inline static const QString MSG_CLAVE_TECNICO_MAL =
        QStringLiteral("Clave del servicio técnico incorrecta: se continúa sin modo técnico");
    inline static const QString MSG_SIN_VENTANA = QStringLiteral("No hay ventana principal para la edición ");
    inline static const QString MSG_SIN_KIOSCO =
        QStringLiteral("El quiosco de la clínica no está disponible en esta versión del programa");
    inline static const QString MSG_CARPETA_DATOS = QStringLiteral("No se puede escribir en la carpeta de datos ");
    inline static const QString MSG_CARPETA_DATOS_AYUDA =
        QStringLiteral("Dé permiso de escritura a este usuario o elija otra carpeta con VANTORA_HOME.");
    inline static const QString MSG_INI_DANADO =
        QStringLiteral("El fichero está dañado: indique de nuevo el servidor de datos.");
    inline static const QString MSG_SIN_DATOSEMP = QStringLiteral("No se han podido leer los datos de la empresa ");
    inline static const QString MSG_SIGUE_EMPRESA = QStringLiteral("Se sigue trabajando en la empresa ");
    inline static const QString DIALOGO_LISTA = QStringLiteral("TFormScanMini");
    inline static const QString PENDIENTE_LOGIN =
        QStringLiteral("Inicio de sesión: aún no disponible; se entra como ADMIN en la empresa EMPRESA");
    inline static const QString PENDIENTE_MENU = QStringLiteral("Menú de la edición: aún no disponible");

private:
    // Ends the start with nCodigo; the log gets the step, the status and
    // cMotivo (what was shown and the server's own reason, never a password).
    bool fallo(int nCodigo = FIN_ERROR, const QString& cMotivo = QString());
    QString elegirEmpresa(const QList<QStringList>& aFilas);

    QString cUsuarioLogin = QStringLiteral("ADMIN");
    // The server of the configuration connection, for the company connection.
    QString cHostConfig_;
    int nPortConfig_ = 5432;
    QString cDatabaseConfig_, cUserConfig_, cPassWordConfig_;
};
