#pragma once
// The steps of the start-up that later modules provide. Each is a function
// slot that the module fills when the program starts (before run()); a slot
// left empty makes the sequence go on as described next to it.
#include <QString>
#include <QStringList>
#include <functional>

class TConexionBD;
class TRunInicioVantora;
class TVentanaPrincipal;
struct TEleccionVentana;

struct TPasosArranque {
    // The server-settings dialog on a connection settings object
    // (lConfigBDVantoraConfig: also write "zorvConexion.zrv" on OK); true
    // when it saved. Empty: no dialog; the defaults and the command line are used.
    std::function<bool(TConexionBD& oConexion, bool lConfigBDVantoraConfig)> bConfigServidor;

    // Edition check right after the configuration connection: false with
    // the message to show ends the program. Empty: every code is accepted.
    std::function<bool(const QString& cModulo, QString* cMensaje)> bValidarModulo;
    // The edition's main window. Empty: the program's plain main window.
    std::function<TVentanaPrincipal*(const TEleccionVentana& e)> bCrearVentana;

    // Login: true on OK, after setEmpresaLogin() and setUsuario(); false when
    // the user cancelled (the program ends). Empty: the start goes on as the
    // administrator of a fresh installation on the default company.
    std::function<bool(TRunInicioVantora& oRun)> bLogin;
    // Builds the edition's menu on the main window (and its caption). Empty: no menu.
    std::function<bool(TRunInicioVantora& oRun)> bIniModulosMenu;
    // Edition title with version, for captions. Empty: "Vantora PRO".
    std::function<QString()> bTituloModulo;
    // The login dialog when the user footer is clicked; true when the user changed.
    std::function<bool(TRunInicioVantora& oRun)> bCambiarUsuario;

    // Shown when this terminal has no configuration row yet: the row is made
    // with its defaults and the terminal configuration form opens. Empty: the
    // start goes on without one.
    std::function<void(TVentanaPrincipal& oVentana)> bConfigTerminal;
    // The clinic tablet kiosk, modal over the main window. Empty: the program
    // says it is not available and ends.
    std::function<void(TVentanaPrincipal& oVentana)> bKioskoClinica;
    // Two-column pick list (code, description); the chosen code or "" when
    // cancelled. Empty: the list goes through the port's dialog "TFormScanMini".
    std::function<QString(const QString& cTitulo, const QStringList& aCabeceras,
                          const QList<QStringList>& aFilas)> bElegir;
};

// The slots in force (filled by the modules at program start).
TPasosArranque& PASOSARRANQUE();
