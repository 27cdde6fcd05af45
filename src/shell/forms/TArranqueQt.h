#pragma once
// The program on Qt: title and icon, the user-interface port, the splash
// form and, one second later, the start-up; then the main window's event
// loop. Returns the program's exit status.
#include <QString>
#include <QStringList>

class QApplication;
class TFormAcercaDeTesmora;

int INICIO_APLICACION_ZORVZADIVIDS(QApplication& app);
// Registers the text font for the life of the process and runs the start-up
// on the splash form; true when the main window is up.
bool INICIO_APLICACION(TFormAcercaDeTesmora& oSplash, const QStringList& aArgs, int* nCodigo);
// Default screens of the start-up (server settings dialog, plain main window,
// company pick list, code prompt, who may change screen settings, logo
// pictures, fonts made usable at once); a slot that a module has already
// filled is left as it is.
void INSTALARARRANQUEQT();
// Every module's screens, menu actions and start-up steps, then the defaults
// above for the slots nobody filled. Each subsystem adds its install call here.
void INSTALARMODULOSQT();
// The landscape logo: the picture turned 270 degrees, saved as JPEG of quality 100.
bool GIRARLOGOQT(const QString& cOrigen, const QString& cDestino);
