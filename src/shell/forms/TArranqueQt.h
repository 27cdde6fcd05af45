#pragma once
// The shell's default screens of the start-up.
#include <QString>

// Default screens of the start-up (server settings dialog, plain main window,
// company pick list, code prompt, who may change screen settings, logo
// pictures, fonts made usable at once); a slot that a module has already
// filled is left as it is.
void INSTALARARRANQUEQT();
// The landscape logo: the picture turned 270 degrees, saved as JPEG of quality 100.
bool GIRARLOGOQT(const QString& cOrigen, const QString& cDestino);
