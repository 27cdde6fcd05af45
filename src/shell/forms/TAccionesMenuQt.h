#pragma once
// The menus on Qt: the start-up steps this module provides (edition check,
// main window by edition, login, edition menu, title, user switch), the
// shell's own menu actions, and the helpers with which every subsystem's
// registered actions open their screens in the main window:
//
//     TFmenus::registrar("FClientes", [](TFmenus& m) {
//         RUNOPCION(m, [](TfrmPadreFicha2* p) { TFormPanel::crear<TFormCliente>(p); });
//     });
//     TFmenus::registrar("FFamilias", [](TFmenus& m) {
//         RUNPAGINA(m, [](QTabWidget* f) { return new TFormFamilias(f); });
//     });
//     TFmenus::registrar("FSeries", [](TFmenus& m) {
//         TFormMantSeries f(VENTANAMENU(m)); f.Activate();
//     });
//
// The program calls INSTALARMENUSQT() once, after the Qt port is in place and
// before the start-up runs.
#include <QString>
#include <functional>

class QTabWidget;
class QWidget;
class TFmenus;
class TFormFolder;
class TFormMenuBase;
class TfrmPadreFicha2;

// The main window the dispatcher works on (null when it has none).
TFormMenuBase* VENTANAMENU(TFmenus& m);
// The caption of the menu entry that runs an action, without its key mark
// ("" when no entry of the edition's menu runs it).
QString TITULOACCION(const QString& cAccion);
// A record-card page with the action's maintenance letter, in the process
// folder; bPanel builds its record panel. Null when there is no window.
TfrmPadreFicha2* RUNOPCION(TFmenus& m, const std::function<void(TfrmPadreFicha2*)>& bPanel);
// A page made by bPagina (on the folder), added to the process folder as it is.
TFormFolder* RUNPAGINA(TFmenus& m, const std::function<TFormFolder*(QTabWidget*)>& bPagina);

void INSTALARMENUSQT();
