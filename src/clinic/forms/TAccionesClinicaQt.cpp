/*
 * Registers the clinic's menu actions and port dialogs with the shell's registries. Each closure
 * looks up the program's connection only when it runs. Record files open as panels in the menu's
 * page through RUNOPCION. The calendar, reception, waiting room and task manager open their own
 * windows over the menu's window, or over the active window when the menu gives none. Each dialog
 * reads its input from a QVariantMap, writes its outputs back into the same map and returns the
 * form's result.
 */
#include "clinic/forms/TAccionesClinicaQt.h"

#include "base/TRutas.h"
#include "clinic/forms/TFormCalendarCitas.h"
#include "clinic/forms/TFormCancelCita.h"
#include "clinic/forms/TFormCompania.h"
#include "clinic/forms/TFormDarCita.h"
#include "clinic/forms/TFormDiagnostico.h"
#include "clinic/forms/TFormEntradaTabletClinic.h"
#include "clinic/forms/TFormPaciente.h"
#include "clinic/forms/TFormPideHora.h"
#include "clinic/forms/TFormProfesional.h"
#include "clinic/forms/TFormScanClinica.h"
#include "clinic/forms/TFormTareas.h"
#include "clinic/forms/TFormTareasFicha.h"
#include "clinic/forms/TFormTratamiento.h"
#include "shell/TFmenus.h"
#include "shell/TPasosArranque.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "ui/TInterfazQt.h"

#include <QApplication>

namespace {

// The connection of the program object oP, or null when there is none. Every action checks it at
// run time, so without a connection the option does nothing instead of opening a form with no
// database.
TPGconnection* conexion()
{
    return oP ? oP->oMySQL.get() : nullptr;
}

// Registers one record file: the form type P is built as a panel in the menu's page on the
// connection, so each file needs only a single line in INSTALARCLINICAQT.
template <class P>
void ficha(const char* cAccion)
{
    TFmenus::registrar(QString::fromLatin1(cAccion), [](TFmenus& m) {
        if (!conexion())
            return;
        RUNOPCION(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<P>(p, conexion()); });
    });
}

// nTipo is captured by value, so each registered closure keeps its own mode. The calendar and the
// reception share this window and differ only in that mode.
void calendario(const char* cAccion, int nTipo)
{
    TFmenus::registrar(QString::fromLatin1(cAccion), [nTipo](TFmenus& m) {
        if (!conexion())
            return;
        // The window holding the menu becomes the parent; when VENTANAMENU gives null, the active
        // application window is used instead.
        QWidget* w = VENTANAMENU(m);
        TFormCalendarCitas f(conexion(), nTipo, QString(), m.cPermiso(), w ? w : QApplication::activeWindow());
        f.Activate();
    });
}

} // namespace

void INSTALARCLINICAQT()
{
    ficha<TFormPaciente>("FPacientes");
    ficha<TFormCompania>("FCompanias");
    ficha<TFormProfesional>("FProfesionales");
    ficha<TFormTratamiento>("FTratamientos");
    ficha<TFormDiagnostico>("FDiagnosticos");
    calendario("FCalendarCitas", TCalendarCitas::CALENDARIO);
    calendario("FLlegadaPac", TCalendarCitas::RECEPCION);
    TFmenus::registrar(QStringLiteral("FSalaEspera"), [](TFmenus& m) {
        if (!conexion())
            return;
        QWidget* w = VENTANAMENU(m);
        TFormEntradaTabletClinic::ejecutar(conexion(), m.cPermiso(), w ? w : QApplication::activeWindow());
    });
    TFmenus::registrar(QStringLiteral("util_tareas"), [](TFmenus& m) {
        // The task manager also needs the module data for the login user's code, so it stays
        // closed when either the connection or the modules are missing.
        if (!conexion() || !oP->oModulos)
            return;
        QWidget* w = VENTANAMENU(m);
        TFormTareas f(conexion(), oP->oZorvConexion.get(), oP->oModulos->cUsuarioLogin, oP->isAdministrador(),
                      m.cPermiso(), w ? w : QApplication::activeWindow());
        f.setLogo(RUTADATOS(QStringLiteral("cache\\") + oP->getNameLogo()));
        f.setWindowState(f.windowState() | Qt::WindowMaximized);
        f.Activate();
    });
    // The configuration connection is passed as null when there is no program object, so the
    // dialog can still be registered and called.
    REGISTRARDIALOGO(QStringLiteral("TFormTareasFicha"), [](QVariantMap& datos) {
        return TFormTareasFicha::ejecutar(conexion(), oP ? oP->oZorvConexion.get() : nullptr, datos);
    });
    // The tablet started as a kiosk: the kiosk is its whole session.
    PASOSARRANQUE().bKioskoClinica = [](TVentanaPrincipal& v) {
        // Runs only with a connection, with no permission letter, and with the main window as
        // parent when it is a QWidget.
        if (conexion())
            TFormEntradaTabletClinic::ejecutar(conexion(), QString(), dynamic_cast<QWidget*>(&v));
    };

    for (const TDefScan& d : DEFSSCANCLINICA()) {
        // Each definition is copied, and the closure captures the copy by value, so it holds its
        // own definition rather than a reference into the list it iterates.
        const TDefScan oDef = d;
        REGISTRARDIALOGO(d.cDialogo, [oDef](QVariantMap& datos) {
            TFormScanClinica f(oDef, conexion(), QApplication::activeWindow());
            return f.ejecutar(datos);
        });
    }
    REGISTRARDIALOGO(QStringLiteral("TFormCalendarCitas"), [](QVariantMap& datos) {
        // With no "modo" the mode is 1; a missing diagnosis code or permission becomes an empty
        // string. The form's Activate result is returned as the dialog's result.
        TFormCalendarCitas f(conexion(), datos.value(QStringLiteral("modo"), 1).toInt(),
                             datos.value(QStringLiteral("codigodiag")).toString(),
                             datos.value(QStringLiteral("permiso")).toString(), QApplication::activeWindow());
        return f.Activate();
    });
    // These three forms already have a static ejecutar(QVariantMap&) matching the registry's
    // signature, so they register directly.
    REGISTRARDIALOGO(QStringLiteral("TFormDarCita"), TFormDarCita::ejecutar);
    REGISTRARDIALOGO(QStringLiteral("TFormCancelCita"), TFormCancelCita::ejecutar);
    REGISTRARDIALOGO(QStringLiteral("TFormPideHora"), TFormPideHora::ejecutar);
}
