#pragma once
// The menu action dispatcher: turns an action name (from a menu entry, a
// button of a main window, the blind menu or a record look-up) into a
// screen. Every way in goes through run(), which first checks the logged-in
// user's restrictions for that action, then hands the action its
// maintenance letter ("C", "M", "N" or "").
//
// Each subsystem registers its own actions when the program starts:
//
//     TFmenus::registrar("FClientes", [](TFmenus& m) {
//         RUNOPCION(m, ...); // shell/forms/TAccionesMenuQt.h: a record page with m.cPermiso()
//     });
//
// Names are matched in any case. An action that nobody registered yet
// answers "Opción no disponible". Report actions are the dispatcher's own
// table (action -> report code) and open through bRunInforme, which the
// report engine's screens set.
#include <QString>
#include <QStringList>
#include <functional>

class TModulos;
class TVentanaPrincipal;

class TFmenus {
public:
    using TAccion = std::function<void(TFmenus&)>;

    // A dispatcher on a main window (the start-up's main window when none is
    // given); created for each choice and discarded after run().
    explicit TFmenus(TVentanaPrincipal* oform = nullptr);

    TVentanaPrincipal* oform = nullptr;
    bool lEjecuta = true; // false: the menu's building pass (nothing opens)

    // Runs the action: true when it ran; false when the user may not open it
    // (after a stop box), when it is not available (after an information box)
    // or in the building pass.
    bool run(const QString& cAccion);
    // Sets the letter of the action in oModulos (and here) before it runs.
    void checkPermisoMantenimiento(const QString& cAccion);
    // The letter and the name of the action being run.
    QString cPermiso() const { return cPermiso_; }
    QString cAccion() const { return cAccion_; }
    // Opens the report page of a report code; false when not available.
    bool runInforme(const QString& cCodigo);
    void delCache(bool lInformes = true, bool lImagenes = true);

    // The action registry.
    static void registrar(const QString& cAccion, TAccion bAccion, std::function<QStringList()> bPestanas = {});
    static void quitar(const QString& cAccion);
    static bool registrada(const QString& cAccion);
    // Whether run() knows the action: registered, or a report of the table.
    static bool conocida(const QString& cAccion);
    // The tab captions a screen offers to the user editor (building pass).
    static QStringList pestanas(const QString& cAccion);
    // The report code of a report action ("" when it is not one).
    static QString codigoInforme(const QString& cAccion);
    static QStringList accionesInforme();

    // Set by the report engine's screens: opens the report page of a code.
    static inline std::function<void(TFmenus&, const QString& cCodigo)> bRunInforme;
    // Set by the import of the previous version: its form (technician mode only).
    static inline std::function<void(TFmenus&)> bImportVantora;

    inline static const QString MSG_NO_DISPONIBLE = QStringLiteral("Opción no disponible");
    inline static const QString MSG_SIN_ACCESO =
        QStringLiteral("No tiene permiso para entrar en esta opción.\r\nConsulte con el administrador del sistema.");
    inline static const QString TITULO_SIN_ACCESO = QStringLiteral("Opción no permitida");
    inline static const QString MSG_ETIQUETAS_BALANZA = QStringLiteral("¿Acceder a etiquetas balanzas?");

private:
    static TModulos* modulos();
    QString cPermiso_;
    QString cAccion_;
};
