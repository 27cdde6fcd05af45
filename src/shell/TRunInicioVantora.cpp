/*
 * Starts the terminal and then lets the user switch company or user. run takes a lock in the data
 * folder, sets the locale, creates the global context and reads the command line. It then chains
 * the steps: configuration connection, main window, login, company connection, company data, menu
 * modules and window display. Each step sets cPaso first so that fallo can log where the start
 * stopped and with which exit code, and the first step that fails ends the chain. Work owned by
 * other modules comes through the PASOSARRANQUE slots, where an empty slot either skips its step
 * or adds a pending item. After start-up, the window's footers call runCambiaEmpresa and
 * runCambiaUsuario, and FIN_VANTORA_SQL takes down the report environment and the context this
 * class created.
 */
#include "shell/TRunInicioVantora.h"

#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "base/TRutas.h"
#include "db/TCatalogo.h"
#include "db/TConexionBD.h"
#include "db/TGestionEmpresas.h"
#include "db/TIniEmpresa.h"
#include "db/TPGconnection.h"
#include "devices/THardware.h"
#include "reports/TEntornoInformes.h"
#include "shell/TAjustesLocales.h"
#include "shell/TDatosemp.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "shell/TcheckIntall.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <QLockFile>
#include <QScopeGuard>

#include <QFileInfo>

#include <arpa/inet.h>
#include <cstdio>
#include <netdb.h>
#include <unistd.h>

namespace {

// Owns the context that iniPublic creates, while oP only points into it. FIN_VANTORA_SQL clears oP
// only while oP still points here, so a context a test made for itself is left in place.
std::unique_ptr<TPublic>& publicoPropio()
{
    static std::unique_ptr<TPublic> o;
    return o;
}

// Window title used when no module has set bTituloModulo.
const QString kTituloDefecto = QStringLiteral("Vantora PRO");

} // namespace

// The single set of start-up slots, built on first use; modules fill it before run reads it.
TPasosArranque& PASOSARRANQUE()
{
    static TPasosArranque o;
    return o;
}

// The splash form may be null, so every meter and splash call checks it before use.
TRunInicioVantora::TRunInicioVantora(TPantallaInicio* oFormAcercaDe_) : oFormAcercaDe(oFormAcercaDe_) {}

TRunInicioVantora::~TRunInicioVantora()
{
    // The back pointer is cleared only when it names this runner, so destroying some other runner
    // never detaches the current one.
    if (oP && oP->oRunInicioVantora == this)
        oP->oRunInicioVantora = nullptr;
}

// Null before iniPublic and after FIN_VANTORA_SQL.
TPublic* TRunInicioVantora::publico()
{
    return publicoPropio().get();
}

// Does nothing when the configuration settings file is missing or cannot be read. Otherwise it
// passes a model connection on the configuration schema to adelantarSesion. Any session opened
// this way that run does not take is released by the guard in run.
void TRunInicioVantora::adelantarConexionConfig()
{
    TConexionBD cfg(TConexionBD::NOMBRE_CONEXION);
    if (!cfg.isExistINI() || !cfg.loadIni(false))
        return;
    // The session iniConexionConfig opens from the same file.
    const TPGconnection oModelo(cfg.cHost1, cfg.nPort1, cfg.cUser, cfg.cPassWord, cfg.cDatabase,
                                TConexionBD::ESQUEMA_CONFIG);
    TPGconnection::adelantarSesion(oModelo);
}

void TRunInicioVantora::FIN_VANTORA_SQL()
{
    try {
        // The report environment holds raw pointers to the context's connections (see
        // ponerEntornoInformes), so it is emptied before the context ends them and frees them.
        ENTORNOINFORMES() = TEntornoInformes();
        if (oP)
            oP->End();
        // Clears oP only when it points to this class's own context; a context a test installed
        // stays published.
        if (publicoPropio().get() == oP)
            oP = nullptr;
        publicoPropio().reset();
    } catch (...) {
        // The program is ending: nothing left to report to.
    }
}

void TRunInicioVantora::incMeter()
{
    if (oFormAcercaDe)
        oFormAcercaDe->incMeter();
}

void TRunInicioVantora::endMeter()
{
    if (oFormAcercaDe)
        oFormAcercaDe->endMeter();
}

// Always returns false, so a step can end with "return fallo(...)". Example: with cPaso "login",
// code FIN_CANCELADO and no reason, the log line is "Inicio terminado en el paso login (estado
// n)". In a reason, CRLF becomes " / " and runs of whitespace collapse, so the entry stays on one
// log line.
bool TRunInicioVantora::fallo(int nCodigo, const QString& cMotivo)
{
    endMeter();
    nCodigoSalida = nCodigo;
    QString c = QStringLiteral("Inicio terminado en el paso ") + cPaso + QStringLiteral(" (estado ") +
                QString::number(nCodigo) + u')';
    if (!cMotivo.trimmed().isEmpty())
        c += QStringLiteral(": ") + QString(cMotivo).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")).simplified();
    LOGTXT(c);
    return false;
}

QString TRunInicioVantora::getEmpresa() const
{
    // Empty before iniDatosEmp has loaded the company data.
    return oP && oP->oDatosEmp ? oP->oDatosEmp->p_empact : QString();
}

QString TRunInicioVantora::getModulo() const
{
    // Each call builds a new TAjustesLocales and reads the edition again; the result is trimmed
    // and upper-cased.
    return TAjustesLocales().getModulo().trimmed().toUpper();
}

QString TRunInicioVantora::getTitulo() const
{
    const auto& p = PASOSARRANQUE();
    return p.bTituloModulo ? p.bTituloModulo() : kTituloDefecto;
}

bool TRunInicioVantora::isBasculaPC() const
{
    // False when the hardware module has left the slot empty.
    return THardware::bIsBasculaPC && THardware::bIsBasculaPC();
}

void TRunInicioVantora::refreshMenuPrincipal()
{
    if (oFormPrincipal)
        oFormPrincipal->refrescarMenu();
}

void TRunInicioVantora::setFocusMenuPrincipal()
{
    if (oFormPrincipal)
        oFormPrincipal->tomarFoco();
}

// Uses the given code, or the current company's when the code is empty, upper-cased. Nothing
// happens before the main window exists.
void TRunInicioVantora::setTextoPieFormEmpresaActual(const QString& cCodigo)
{
    if (oFormPrincipal)
        oFormPrincipal->setPieEmpresa(QStringLiteral("Empresa: ") +
                                      (cCodigo.isEmpty() ? getEmpresa() : cCodigo).toUpper());
}

void TRunInicioVantora::setTextoEmpresaActual()
{
    // Only windows that have the company label get the text.
    if (oFormPrincipal && oP && oP->oDatosEmp && oFormPrincipal->tieneEtiquetaEmpresa())
        oFormPrincipal->setTextoEmpresaActual(QStringLiteral("Empresa Actual:  ") + oP->oDatosEmp->p_nomemp);
}

void TRunInicioVantora::setTextoPieFormUsuarioActual(const QString& cUsuario)
{
    if (oFormPrincipal)
        oFormPrincipal->setPieUsuario(QStringLiteral("Usuario: ") +
                                      (cUsuario.isEmpty() ? getUsuario() : cUsuario).toUpper());
}

// Example: "zadividfab " on a scale PC becomes "ZADIVIDFAB" and returns the scale touch window
// with button 4 shown. "ZADIVIDX" with neither flag skips that early return and reaches the later
// contains-ZADIVID branch, which gives TactilHosteleria2.
TEleccionVentana TRunInicioVantora::elegirVentana(const QString& cModulo, bool lBasculaPC, bool lTecnico)
{
    using T = TEleccionVentana::Tipo;
    const QString e = cModulo.trimmed().toUpper();
    TEleccionVentana r;
    // Only on a scale PC or for the technician; the result returns at once, with no splash or
    // logo.
    if (e.contains(QStringLiteral("ZADIVID")) && (lBasculaPC || lTecnico)) {
        r.eTipo = T::TactilBalanza;
        r.lOcultarBoton4 = e != u"ZADIVIDFAB";
        return r;
    }
    // The splash is chosen apart from the window chain below. Because CARNE is tested first, any
    // code that contains it gets that splash.
    if (e.contains(QStringLiteral("CARNE")))
        r.cSplash = QStringLiteral("AcercaDeTesmora");
    else if (e == u"ZEREZU")
        r.cSplash = QStringLiteral("AcercaDeOficina");
    else if (e.left(7) == u"ZORVPRO")
        r.cSplash = QStringLiteral("AcercaDeVantoraPro");

    // The first branch that matches wins. Plain codes must match exactly, but ZORVPRO is compared
    // on its first seven characters, so "ZORVPRO2" also gets the VantoraPro logo and the hidden
    // label.
    if (e == u"ZEREZU") {
        r.cLogo = QStringLiteral("LOGO_ZEREZUCINA");
    } else if (e.contains(QStringLiteral("DURUROVAVUZ"))) {
    } else if (e == u"ZIVUZE") {
        r.eTipo = T::TactilHosteleria2;
    } else if (e == u"ZEDUDIDIZA") {
        r.lOcultarLabel3 = true;
        r.lMostrarBotonTPV = true;
        r.cLogo = QStringLiteral("LOGO_ZEDUDIDIZA");
    } else if (e == u"DODEDODAZIZ") {
        r.lOcultarLabel3 = true;
        r.cLogo = QStringLiteral("LOGO_DODEDODAZIZ");
    } else if (e.left(7) == u"ZORVPRO") {
        r.lOcultarLabel3 = true;
        r.cLogo = QStringLiteral("LOGO_VANTORAPRO");
    } else if (e.contains(QStringLiteral("ZADIVID"))) {
        r.eTipo = T::TactilHosteleria2;
    } else if (e == u"CLINICAS") {
        // The clinic edition weighs nothing: the weighing-software certificate is not shown.
        r.lOcultarLabel3 = true;
    }
    return r;
}

// Resolves this machine's own host name and returns the first address in numeric form, IPv4 or
// IPv6. Returns empty when the name cannot be read or resolved.
QString TRunInicioVantora::ipLocal()
{
    // The buffer starts zeroed and one byte fewer is passed, so the name stays terminated even
    // when gethostname cuts it short.
    char cNombre[256] = {};
    if (::gethostname(cNombre, sizeof(cNombre) - 1) != 0)
        return QString();
    addrinfo pista{};
    pista.ai_family = AF_UNSPEC;
    pista.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (::getaddrinfo(cNombre, nullptr, &pista, &lista) != 0 || !lista)
        return QString();
    char cTexto[INET6_ADDRSTRLEN] = {};
    QString r;
    if (::getnameinfo(lista->ai_addr, lista->ai_addrlen, cTexto, sizeof(cTexto), nullptr, 0, NI_NUMERICHOST) == 0)
        r = QString::fromLatin1(cTexto);
    ::freeaddrinfo(lista);
    return r;
}

QString TRunInicioVantora::textoEstado() const
{
    // Each part is empty while the hardware object or the company connection does not yet exist.
    // Output shape: "PC:id  IP conexión:ip:host  [EDITION]".
    const QString cId = oP && oP->oHardware ? oP->oHardware->idUniqueTerminal : QString();
    const QString cHost = oP && oP->oMySQL ? oP->oMySQL->cHost : QString();
    return QStringLiteral("PC:") + cId + QStringLiteral("  IP conexión:") + ipLocal() + u':' + cHost +
           QStringLiteral("  [") + getModulo() + u']';
}

void TRunInicioVantora::iniEntornoHB()
{
    cPaso = QStringLiteral("iniEntornoHB");
    // Spanish texts and day/month/year dates; two-digit years pivot in the
    // date helpers, and the Enter-as-Tab of the forms is the base form's.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
}

void TRunInicioVantora::iniPublic()
{
    cPaso = QStringLiteral("iniPublic");
    // Replaces, and so destroys, any context this class made earlier; oP is then pointed at the
    // new one.
    publicoPropio() = std::make_unique<TPublic>();
    oP = publicoPropio().get();
    // ~TRunInicioVantora clears this back pointer.
    oP->oRunInicioVantora = this;
}

// Copies host, port and settings-file options for the connection steps. A help request only shows
// the help text and the start goes on. Bad arguments stop the start with FIN_ERROR, and the log
// records the arguments joined by spaces.
bool TRunInicioVantora::checkParametros(const QStringList& aArgs)
{
    cPaso = QStringLiteral("checkParametros");
    const TLineaComandos l = TLineaComandos::leer(aArgs);
    parHost = l.parHost;
    parPort = l.parPort;
    parINI = l.parINI;
    if (l.lAyuda)
        MSGINFO(TLineaComandos::textoAyuda(), TLineaComandos::TITULO_AYUDA);
    if (l.lErroneo) {
        endMeter();
        MSGSTOP(TLineaComandos::textoAyuda(), TLineaComandos::TITULO_ERRONEOS);
        return fallo(FIN_ERROR, TLineaComandos::TITULO_ERRONEOS + QStringLiteral(": ") + aArgs.join(u' '));
    }
    isTabletClinica = l.isTabletClinica;
    // Needs the context from iniPublic. The splash is hidden so it does not cover the prompt. A
    // wrong code leaves lTecnico false and the start continues without technician rights.
    if (l.lTecnico && oP) {
        // The switch alone would hand anyone the technician's rights.
        if (oFormAcercaDe)
            oFormAcercaDe->ocultar();
        oP->lTecnico = oP->checkClaveTecnico();
        if (!oP->lTecnico)
            MSGALERT(MSG_CLAVE_TECNICO_MAL, TITULO_ATENCION);
        if (oFormAcercaDe)
            oFormAcercaDe->mostrar();
    }
    return true;
}

// Returns false when there is no server dialog slot; otherwise it returns the dialog's result.
// With no company settings file, the dialog starts from the default company schema and the
// configuration file's server and login, when that file can be read.
bool TRunInicioVantora::configServidor()
{
    const auto& b = PASOSARRANQUE().bConfigServidor;
    if (!b)
        return false;
    TConexionBD oEmpresa(TConexionBD::NOMBRE_EMPRESA);
    if (!oEmpresa.isExistINI()) {
        // The first company lives on the configuration's server, with its login.
        oEmpresa.cEmpresa = TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO);
        TConexionBD oConfig(TConexionBD::NOMBRE_CONEXION);
        if (oConfig.isExistINI() && oConfig.loadIni()) {
            oEmpresa.cHost1 = oConfig.cHost1;
            oEmpresa.nPort1 = oConfig.nPort1;
            oEmpresa.cDatabase = oConfig.cDatabase;
            oEmpresa.cUser = oConfig.cUser;
            oEmpresa.cPassWord = oConfig.cPassWord;
        }
    }
    return b(oEmpresa, true);
}

// Opens the configuration connection, either from its settings file or, on a first start, from the
// server dialog. It then aligns the schema, checks the edition and runs the install checks. Any
// failure ends the start with FIN_ERROR and shows the host and port it tried.
bool TRunInicioVantora::iniConexionConfig()
{
    cPaso = QStringLiteral("iniConexionConfig");
    TConexionBD cfg(TConexionBD::NOMBRE_CONEXION);
    std::unique_ptr<TPGconnection> con;
    bool lOk = false;
    // This block runs only when the file exists but cannot be read; a missing file goes straight
    // to the first-start path.
    if (cfg.isExistINI() && !cfg.loadIni(false)) {
        // A damaged file (cut short by a power failure, edited by hand) is
        // no reason to stop the terminal: the server is asked for again,
        // as on a first start, and the file written whole.
        const QString cAviso = cfg.cErrorIni.isEmpty() ? TConexionBD::ERROR_LEYENDO + QFileInfo(cfg.rutaIni()).fileName()
                                                       : cfg.cErrorIni;
        LOGTXT(cAviso);
        if (oFormAcercaDe)
            oFormAcercaDe->ocultar();
        MSGSTOP(cAviso + QStringLiteral("\r\n") + MSG_INI_DANADO, TITULO_ATENCION);
        if (oFormAcercaDe)
            oFormAcercaDe->mostrar();
        // The settings object is reset and marked as not existing, so the branch below asks for
        // the server again just as a first start does.
        cfg = TConexionBD(TConexionBD::NOMBRE_CONEXION);
        cfg.lExistINI = false;
    }
    if (!cfg.isExistINI()) {
        cfg.cEmpresa = TConexionBD::ESQUEMA_CONFIG;
        if (const auto& b = PASOSARRANQUE().bConfigServidor) {
            if (oFormAcercaDe)
                oFormAcercaDe->ocultar();
            b(cfg, true);
            if (oFormAcercaDe)
                oFormAcercaDe->mostrar();
        }
        incMeter();
        // The dialog leaves its host in the settings object; the command line wins.
        const QString cHost = parHost.isEmpty() ? cfg.cHost1 : parHost;
        // A port given on the command line replaces the one from the dialog.
        if (parPort > 0)
            cfg.nPort1 = parPort;
        cfg.cEmpresa = TConexionBD::ESQUEMA_CONFIG;
        lOk = cfg.newConexion(TConexionBD::NOMBRE_CONEXION, cHost);
        cfg.cHost1 = cHost;
        // The new connection is taken out of the settings object, which is left without it.
        con = std::move(cfg.oCon1);
    } else {
        // Here create() reads the existing file; if that fails, the log names the file's path.
        if (!cfg.create())
            return fallo(FIN_ERROR, TConexionBD::ERROR_LEYENDO + cfg.rutaIni());
        if (!parHost.isEmpty())
            cfg.cHost1 = parHost;
        if (parPort > 0)
            cfg.nPort1 = parPort;
        cfg.cEmpresa = TConexionBD::ESQUEMA_CONFIG;
        con = cfg.getOcon1();
        incMeter();
        lOk = con && con->lConnect();
        if (!lOk && con)
            cfg.cErrorConexion = con->cErrorConexion();
    }
    // Covers both branches: a failed connection, or no connection object at all.
    if (!lOk || !con) {
        endMeter();
        const QString cMensaje = MSG_ERROR_CONFIG + cfg.cHost1 + u':' + QString::number(cfg.nPort1);
        MSGSTOP(cMensaje, TITULO_ATENCION);
        return fallo(FIN_ERROR, cMensaje + QStringLiteral(" - ") + cfg.cErrorConexion);
    }
    // The configuration login is kept because iniConexionEmpresa puts the company on this same
    // server.
    cHostConfig_ = cfg.cHost1;
    nPortConfig_ = cfg.nPort1;
    cDatabaseConfig_ = cfg.cDatabase;
    cUserConfig_ = cfg.cUser;
    cPassWordConfig_ = cfg.cPassWord;
    con->lTransactions = true;
    // The configuration connection belongs to the context from here on. adelantarSesion and the
    // schema check below use it through oP.
    oP->oZorvConexion = std::move(con);
    // The company's session usually has the same settings: it is opened
    // meanwhile, so that its wait overlaps the checks below and the login.
    TPGconnection::adelantarSesion(*oP->oZorvConexion);

    // The configuration schema is brought in line with the catalogue on every
    // start; the engine holds a server lock meanwhile, so terminals starting
    // together take turns and the later ones find nothing to change.
    TIniEmpresa ini(oP->oZorvConexion.get(), TConexionBD::ESQUEMA_CONFIG, TCatalogo::tablasConfiguracion(), true);
    ini.checkEmpresa();
    // The schema check may leave another schema selected, so the configuration schema is selected
    // again afterwards.
    oP->oZorvConexion->SelectDatabase(TConexionBD::ESQUEMA_CONFIG);

    // An unknown edition is refused before anything is created for it.
    if (const auto& b = PASOSARRANQUE().bValidarModulo) {
        QString cMensaje;
        // A refused edition ends the start with fallo's default code. The alert appears only when
        // the slot gave a message.
        if (!b(getModulo(), &cMensaje)) {
            endMeter();
            if (!cMensaje.isEmpty())
                MSGALERT(cMensaje, TITULO_DEFECTO);
            return fallo();
        }
    }
    TcheckIntall instalar(oP->oZorvConexion.get());
    instalar.run();
    incMeter();
    return true;
}

bool TRunInicioVantora::creaFormMenu()
{
    cPaso = QStringLiteral("creaFormMenu");
    // The technician flag is the one checkParametros set, so this step must run after it.
    const TEleccionVentana e = elegirVentana(getModulo(), isBasculaPC(), oP && oP->lTecnico);
    if (!e.cSplash.isEmpty() && oFormAcercaDe) {
        // The event loop runs so the new splash background is drawn before the window is built.
        oFormAcercaDe->setFondo(e.cSplash);
        UI().procesarEventos();
    }
    if (const auto& b = PASOSARRANQUE().bCrearVentana)
        oFormPrincipal.reset(b(e));
    if (!oFormPrincipal) {
        endMeter();
        MSGSTOP(MSG_SIN_VENTANA + getModulo(), TITULO_NO_CONTINUAR);
        return fallo();
    }
    oFormPrincipal->ajustar(e);
    return true;
}

bool TRunInicioVantora::login()
{
    cPaso = QStringLiteral("login");
    if (const auto& b = PASOSARRANQUE().bLogin) {
        // When the login slot returns false, the start ends with FIN_CANCELADO.
        if (!b(*this))
            return fallo(FIN_CANCELADO);
        return true;
    }
    // No users yet: the start goes on as a fresh installation's administrator.
    cUsuarioLogin = QStringLiteral("ADMIN");
    cEmpresaLogin = QStringLiteral("empresa");
    // The pending item is logged at the end of run and handed to the window by showFormPrincipal.
    aPendientes << PENDIENTE_LOGIN;
    return true;
}

// Example: "  Empresa " gives "empresa" and true without any query. "empresa2" is looked up, and
// counts only when its schema has more than two tables. Without a connected company connection the
// answer is false.
bool TRunInicioVantora::isExistEmpresa(const QString& cCodigo)
{
    const QString c = cCodigo.trimmed().toLower();
    // Exactly the default company: a code that is only a prefix of it is
    // another company (and is checked like any other).
    if (c == u"empresa")
        return true;
    if (!oP || !oP->oMySQL || !oP->oMySQL->lConnect())
        return false;
    TGestionEmpresas g(oP->oZorvConexion.get(), oP->oMySQL.get());
    return g.nTablasEmpresa(c) > 2;
}

// Places the company on the configuration server and login unless a company settings file exists.
// It connects on the default schema first, then picks the login's company, creating and fully
// checking it when it is new. If any step fails, the start ends with FIN_ERROR.
bool TRunInicioVantora::iniConexionEmpresa()
{
    cPaso = QStringLiteral("iniConexionEmpresa");
    const QString cDefecto = TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO);
    TConexionBD emp(TConexionBD::NOMBRE_EMPRESA);
    std::unique_ptr<TPGconnection> con;
    bool lNueva = false;
    bool lOk = false;
    QString cEsquema = cDefecto;
    // The company lives on the configuration's server with its login, unless
    // the company settings file says otherwise.
    emp.cHost1 = cHostConfig_;
    emp.nPort1 = nPortConfig_;
    emp.cDatabase = cDatabaseConfig_;
    emp.cUser = cUserConfig_;
    emp.cPassWord = cPassWordConfig_;
    // On a first start the host stays the configuration's; only the port can be taken from the
    // command line.
    if (!emp.isExistINI()) {
        incMeter();
        if (parPort > 0)
            emp.nPort1 = parPort;
        emp.cEmpresa = cDefecto;
        lOk = emp.newConexion(TConexionBD::NOMBRE_EMPRESA, emp.cHost1);
        con = std::move(emp.oCon1);
        lNueva = true;
    } else {
        incMeter();
        if (!emp.create())
            return fallo(FIN_ERROR, TConexionBD::ERROR_LEYENDO + emp.rutaIni());
        // With an existing file, the command-line host and port replace the file's values.
        if (!parHost.isEmpty())
            emp.cHost1 = parHost;
        if (parPort > 0)
            emp.nPort1 = parPort;
        // Connected on the default company first: connecting on a schema that
        // does not exist would create it.
        emp.cEmpresa = cDefecto;
        con = emp.getOcon1();
        lOk = con && con->lConnect();
        if (!lOk && con)
            emp.cErrorConexion = con->cErrorConexion();
    }
    if (!lOk || !con) {
        endMeter();
        const QString cMensaje = MSG_ERROR_EMPRESA + emp.cHost1 + u':' + QString::number(emp.nPort1);
        MSGSTOP(cMensaje, TITULO_ATENCION);
        return fallo(FIN_ERROR, cMensaje + QStringLiteral(" - ") + emp.cErrorConexion);
    }
    con->lTransactions = true;
    // The connection moves into the context before the checks below, because isExistEmpresa
    // queries through oP->oMySQL.
    oP->oMySQL = std::move(con);
    if (!lNueva) {
        // A login company that is invalid, or is not yet a company, falls back to the default
        // "empresa".
        if (!TGestionEmpresas::codigoValido(cEmpresaLogin) || !isExistEmpresa(cEmpresaLogin))
            cEmpresaLogin = QStringLiteral("empresa");
        cEsquema = TCatalogo::esquemaEmpresa(cEmpresaLogin);
        if (cEsquema == cDefecto) {
            // One rule with isExistEmpresa: a schema of two tables or fewer is
            // not a company yet, so it is completed and fully checked.
            TGestionEmpresas g(oP->oZorvConexion.get(), oP->oMySQL.get());
            // A default schema that has only been created, with two tables or fewer, counts as
            // new.
            lNueva = g.nTablasEmpresa(TCatalogo::EMPRESA_DEFECTO) <= 2;
        }
    }
    // A new company is created and fully checked; an existing one is only selected.
    auto oIni = TGestionEmpresas::iniEmpresa(oP->oMySQL.get(), cEsquema, lNueva);
    bool lSel = false;
    if (lNueva)
        lSel = oP->oMySQL->SelectDatabase(cEsquema) && (oIni->checkEmpresa(), true);
    else
        lSel = oIni->selectDatabase();
    if (!lSel) {
        endMeter();
        // The schema engine has shown why.
        return fallo(FIN_ERROR, cEsquema + QStringLiteral(" - ") + oIni->resultado().cError);
    }
    // The schema engine is stored in the context only after the selection succeeded.
    oP->oIniEmpresa = std::move(oIni);
    incMeter();
    return true;
}

// Used both at start-up and when switching company. oDatosEmp is replaced only when Load succeeds,
// so a failure leaves the previous company's data in place. The ledger level, series, warehouses
// and report environment are then reloaded from the new data.
bool TRunInicioVantora::cargarDatosEmp()
{
    auto o = std::make_unique<TDatosemp>();
    if (!o->Load(oP->oMySQL.get(), oP->oIniEmpresa.get()))
        return false;
    oP->oDatosEmp = std::move(o);
    oP->tomarNivelContable();
    oP->loadSeries();
    oP->loadAlmacenes();
    ponerEntornoInformes();
    return true;
}

bool TRunInicioVantora::iniDatosEmp()
{
    cPaso = QStringLiteral("iniDatosEmp");
    if (!cargarDatosEmp()) {
        endMeter();
        // The message names the database that is selected, and the log adds the last query error.
        MSGSTOP(MSG_SIN_DATOSEMP + oP->oMySQL->cDatabase(), TITULO_ATENCION);
        return fallo(FIN_ERROR, MSG_SIN_DATOSEMP + oP->oMySQL->cDatabase() + QStringLiteral(" - ") +
                                    oP->oMySQL->query().cError());
    }
    return true;
}

// cError must not be null. If cambiaDeEmpresa itself fails, cError is emptied and the caller shows
// nothing more. If the data load fails, the previous schema engine is restored and the previous
// company reselected when known, and cError names both the company that failed and the one still
// in use.
bool TRunInicioVantora::entrarEnEmpresa(TGestionEmpresas& g, const QString& c, QString* cError)
{
    const QString cAnterior = g.getEmpresaActual();
    std::unique_ptr<TIniEmpresa> oIni;
    if (!g.cambiaDeEmpresa(c, &oIni)) {
        *cError = QString();
        return false;
    }
    std::unique_ptr<TIniEmpresa> oIniAnterior;
    if (oIni) {
        oIniAnterior = std::move(oP->oIniEmpresa);
        // The old engine is kept until the load succeeds, so that it can be restored.
        oP->oIniEmpresa = std::move(oIni);
    }
    if (cargarDatosEmp())
        return true;
    // The new company's schema with the old company's rates, accounts and
    // masks would post and price wrongly: back to where the user was.
    const QString cMotivo = oP->oMySQL->query().cError();
    LOGTXT(MSG_SIN_DATOSEMP + c.toUpper() + QStringLiteral(" - ") + cMotivo);
    if (oIniAnterior)
        oP->oIniEmpresa = std::move(oIniAnterior);
    if (!cAnterior.isEmpty())
        g.cambiaDeEmpresa(cAnterior);
    *cError = MSG_SIN_DATOSEMP + c.toUpper() + QStringLiteral("\r\n") + MSG_SIGUE_EMPRESA + getEmpresa().toUpper();
    return false;
}

// Gives report layouts the current company's values by name; the name is trimmed and lowercased.
// Example: "IVA7 " becomes "iva7", index 1, so the result is p_iva[2]. Unknown names, or no
// company data, give an empty TValor.
TValor VALOREMPRESAINFORME(const QString& cNombre)
{
    if (!oP || !oP->oDatosEmp)
        return TValor();
    const TDatosemp& d = *oP->oDatosEmp;
    const QString n = cNombre.trimmed().toLower();
    // VAT slots 1 to 3 under the names of their old rates.
    const QStringList aIva{QStringLiteral("iva16"), QStringLiteral("iva7"), QStringLiteral("iva4")};
    const QStringList aReq{QStringLiteral("req16"), QStringLiteral("req7"), QStringLiteral("req4")};
    if (aIva.contains(n))
        return TValor(d.p_iva[aIva.indexOf(n) + 1]);
    if (aReq.contains(n))
        return TValor(d.p_rec[aReq.indexOf(n) + 1]);
    const QHash<QString, QString> aTextos{
        {QStringLiteral("rsocial"), d.p_nomemp},   {QStringLiteral("dirección"), d.p_diremp},
        {QStringLiteral("población"), d.p_pobemp}, {QStringLiteral("provincia"), d.p_provemp},
        {QStringLiteral("cpostal"), d.p_cpemp},    {QStringLiteral("cif"), d.p_cifemp},
        {QStringLiteral("teléfono"), d.p_tfno},    {QStringLiteral("fax"), d.p_fax},
        {QStringLiteral("email"), d.p_email},      {QStringLiteral("pagweb"), d.p_pagweb},
        {QStringLiteral("conlogo"), d.p_conlogo},  {QStringLiteral("nomlogo"), d.p_nomlogo},
        {QStringLiteral("divisa"), d.cDivisa},
        {QStringLiteral("fullnamelogo"), QDir(TDatosemp::carpetaCache()).filePath(d.getNameLogo())},
        {QStringLiteral("fullnamelogoapaisado"),
         QDir(TDatosemp::carpetaCache()).filePath(d.getNameLogoApaisado())},
        {QStringLiteral("cvlcantidad"), d.cVLcantidad}, {QStringLiteral("cvlprecio"), d.cVLprecio},
        {QStringLiteral("cvltlinea"), d.cVLtlinea},     {QStringLiteral("cclcantidad"), d.cCLcantidad},
        {QStringLiteral("cclprecio"), d.cCLprecio},     {QStringLiteral("ccltlinea"), d.cCLtlinea},
        {QStringLiteral("ctldocvto"), d.cTLdocVto},     {QStringLiteral("clacumula"), d.cLAcumula},
    };
    // valordivisa is the only numeric entry; every other name maps to text.
    if (n == u"valordivisa")
        return TValor(d.nValorDiv);
    const auto it = aTextos.constFind(n);
    return it == aTextos.constEnd() ? TValor() : TValor(it.value());
}

void TRunInicioVantora::ponerEntornoInformes()
{
    TEntornoInformes& e = ENTORNOINFORMES();
    if (!oP) {
        e = TEntornoInformes();
        return;
    }
    // Raw pointers into the context's connections: this must run again whenever they are replaced,
    // and be emptied before they are destroyed.
    e.oConfig = oP->oZorvConexion.get();
    e.oEmpresa = oP->oMySQL.get();
    e.lTecnico = oP->lTecnico;
    // The administrator: the user ADMIN or a user of the default group.
    e.bAdministrador = [] { return oP && oP->isAdministrador(); };
    e.cEmpresa = oP->oDatosEmp ? oP->oDatosEmp->p_empact : QString();
    e.bConfiTPV = [] { return oP ? oP->oConfiTPV : QVariantMap(); };
    e.bValorEmpresa = VALOREMPRESAINFORME;
}

bool TRunInicioVantora::iniModulosMenu()
{
    cPaso = QStringLiteral("iniModulosMenu");
    if (const auto& b = PASOSARRANQUE().bIniModulosMenu) {
        // When the slot fails, the start ends with fallo's default code. With no slot, the menu is
        // noted as pending and the start goes on.
        if (!b(*this))
            return fallo();
    } else {
        aPendientes << PENDIENTE_MENU;
    }
    // The window from creaFormMenu must exist, and the chain in run guarantees that it does.
    oFormPrincipal->setTitulo(getTitulo());
    return true;
}

bool TRunInicioVantora::setFormPrincipal()
{
    cPaso = QStringLiteral("setFormPrincipal");
    UI().procesarEventos();
    endMeter();
    // A window without the user label cannot take the footers, so the start stops.
    if (!oFormPrincipal->tieneEtiquetaUsuario()) {
        MSGSTOP(MSG_VERSION_ANTIGUA, TITULO_NO_CONTINUAR);
        return fallo();
    }
    setTextoEmpresaActual();
    // The footer clicks open the company and user switches.
    oFormPrincipal->alPulsarPies([this] { runCambiaEmpresa(); }, [this] { runCambiaUsuario(); });
    setTextoPieFormEmpresaActual();
    setTextoPieFormUsuarioActual();
    oFormPrincipal->setEstado(textoEstado());
    // On a clinic tablet the kiosk slot is the whole session. The window closes and the exit code
    // is FIN_OK, but the method returns false so that run stops before showing the window. Without
    // a kiosk slot the start stops with a box.
    if (isTabletClinica) {
        const auto& b = PASOSARRANQUE().bKioskoClinica;
        if (!b) {
            MSGSTOP(MSG_SIN_KIOSCO, TITULO_NO_CONTINUAR);
            return fallo();
        }
        b(*oFormPrincipal);
        oFormPrincipal->cerrar();
        nCodigoSalida = FIN_OK;
        return false; // the kiosk was the whole session
    }
    showFormPrincipal();
    return true;
}

void TRunInicioVantora::showFormPrincipal()
{
    cPaso = QStringLiteral("showFormPrincipal");
    oFormPrincipal->mostrarMaximizada();
    WAITON(MSG_ENTORNO);
    // Loads this terminal's configuration row under a wait box.
    const bool lConfig = oP->loadConfiTPV();
    WAITOFF();
    // A terminal without its row gets it with the defaults, and its form.
    if (!lConfig) {
        // A terminal without a row gets the configuration slot, after which the window is
        // maximized again. Without the slot the start goes on with no row.
        if (const auto& b = PASOSARRANQUE().bConfigTerminal) {
            b(*oFormPrincipal);
            oFormPrincipal->mostrarMaximizada();
        }
    }
    // The window receives the list of steps that ran without their modules.
    oFormPrincipal->setPendientes(aPendientes);
    oFormPrincipal->changeFotoBotonTPV();
    oFormPrincipal->tomarFoco();
}

// Each step in the chain depends on the ones before it. The login picks cEmpresaLogin, which
// decides the company schema, and the company data needs that schema. A false result with
// nCodigoSalida still FIN_OK means the session ended normally (the kiosk case).
bool TRunInicioVantora::run(const QStringList& aArgs)
{
    nCodigoSalida = FIN_OK;
    aPendientes.clear();
    cPaso = QStringLiteral("bloqueo");
    // A session opened ahead that the start did not take is not kept.
    const auto oSoltarAdelantada = qScopeGuard([] { TPGconnection::soltarSesionAdelantada(); });
    // Guards the start only: a second copy starting now on this machine ends at once.
    QLockFile oBloqueo(QDir(RUTADATOS()).filePath(NOMBRE_BLOQUEO));
    oBloqueo.setStaleLockTime(0); // a long first start is not stale; a dead holder still is
    if (!oBloqueo.tryLock(0)) {
        // LockFailedError means another process holds the lock, and the start ends with
        // FIN_OTRA_COPIA and no box. Any other error means the data folder cannot be written; that
        // is reported on stderr and in a stop box.
        if (oBloqueo.error() == QLockFile::LockFailedError)
            return fallo(FIN_OTRA_COPIA);
        // Not another copy: the data folder cannot be written, and nothing
        // of the program can work without it (settings, log, caches).
        const QString cMensaje = MSG_CARPETA_DATOS + RUTADATOS();
        std::fprintf(stderr, "%s\n", qPrintable(cMensaje));
        endMeter();
        MSGSTOP(cMensaje + QStringLiteral("\r\n") + MSG_CARPETA_DATOS_AYUDA, TITULO_NO_CONTINUAR);
        return fallo(FIN_ERROR, cMensaje);
    }

    // A scale PC gets its own splash before any other step runs.
    if (isBasculaPC() && oFormAcercaDe) {
        oFormAcercaDe->setFondo(QStringLiteral("AcercaDeZadivids"));
        UI().procesarEventos();
    }
    iniEntornoHB();
    incMeter();
    iniPublic();
    incMeter();
    // Runs after iniPublic because the technician check uses the context.
    if (!checkParametros(aArgs))
        return false;
    incMeter();
    if (!iniConexionConfig() || !creaFormMenu() || !login() || !iniConexionEmpresa() || !iniDatosEmp() ||
        !iniModulosMenu() || !setFormPrincipal())
        return false;
    cPaso = QStringLiteral("fin");
    // Lists the steps that ran without their module, such as the login or the menu.
    if (!aPendientes.isEmpty())
        LOGTXT(QStringLiteral("Inicio sin: ") + aPendientes.join(QStringLiteral("; ")));
    return true;
}

// Uses the module's chooser when one is set. Otherwise a generic list dialog is used, and the
// chosen code is read from "valor" in the map only when the dialog returns 1. Any other return
// gives empty, which callers treat as cancel; the result is trimmed.
QString TRunInicioVantora::elegirEmpresa(const QList<QStringList>& aFilas)
{
    const QStringList aCabeceras{QStringLiteral("Empresa"), QStringLiteral("Descripción de la empresa")};
    if (const auto& b = PASOSARRANQUE().bElegir)
        return b(TITULO_EMPRESAS, aCabeceras, aFilas).trimmed();
    QVariantList aRows;
    for (const QStringList& f : aFilas)
        aRows << QVariant(f);
    QVariantMap datos{{QStringLiteral("titulo"), TITULO_EMPRESAS},
                      {QStringLiteral("cabeceras"), aCabeceras},
                      {QStringLiteral("filas"), aRows}};
    if (UI().dialogo(DIALOGO_LISTA, datos) != 1)
        return QString();
    return datos.value(QStringLiteral("valor")).toString().trimmed();
}

bool TRunInicioVantora::runCambiaEmpresa()
{
    if (!oP || !oFormPrincipal)
        return false;
    // Switching is refused while record cards are open.
    if (oFormPrincipal->hayFichasAbiertas()) {
        MSGSTOP(MSG_CIERRE_FICHAS_EMPRESA, TITULO_REQUISITOS);
        return false;
    }
    TGestionEmpresas g(oP->oZorvConexion.get(), oP->oMySQL.get());
    WAITON();
    // The company list is fetched under a wait box.
    const TListaEmpresas aLista = g.getEmpresas();
    WAITOFF();
    QList<QStringList> aFilas;
    for (const auto& e : aLista)
        aFilas << QStringList{e.first, e.second};
    const QString c = elegirEmpresa(aFilas);
    // An empty choice cancels without any message.
    if (c.isEmpty())
        return false;
    WAITON(MSG_CAMBIANDO + c);
    QString cError;
    const bool lOk = entrarEnEmpresa(g, c, &cError);
    // The footer and the label change only when the switch succeeded.
    if (lOk) {
        setTextoPieFormEmpresaActual(c);
        setTextoEmpresaActual();
    }
    // The wait box is closed before any result box is shown.
    WAITOFF();
    if (!lOk) {
        if (!cError.isEmpty())
            MSGSTOP(cError, TITULO_ATENCION);
        return false;
    }
    MSGINFO(MSG_CAMBIADO + c, TITULO_ATENCION);
    return true;
}

bool TRunInicioVantora::runCambiaUsuario()
{
    if (!oFormPrincipal)
        return false;
    // The same rule as for the company switch: it is refused while record cards are open.
    if (oFormPrincipal->hayFichasAbiertas()) {
        MSGSTOP(MSG_CIERRE_FICHAS_USUARIO, TITULO_REQUISITOS);
        return false;
    }
    const auto& b = PASOSARRANQUE().bCambiarUsuario;
    // Without a user-change slot, nothing happens and the result is false.
    if (!b)
        return false;
    const bool lOk = b(*this);
    // On success, the footer shows the user that getUsuario now returns.
    if (lOk)
        setTextoPieFormUsuarioActual();
    return lOk;
}
