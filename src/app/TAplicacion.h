#pragma once
// The program put together: every module's screens, menu actions and
// start-up steps, the splash and, one second later, the start-up; then the
// main window's event loop.
#include <QStringList>

class QApplication;
class TFormAcercaDeTesmora;

// Title and icon, the user-interface port, every module, the splash form;
// returns the program's exit status.
int INICIO_APLICACION_ZORVZADIVIDS(QApplication& app);
// Registers the text font for the life of the process and runs the start-up
// on the splash form; true when the main window is up.
bool INICIO_APLICACION(TFormAcercaDeTesmora& oSplash, const QStringList& aArgs, int* nCodigo);
// Every module's screens, menu actions and start-up steps, then the shell's
// defaults for the slots nobody filled. Each subsystem adds its install call
// here, and only here.
void INSTALARMODULOSQT();
