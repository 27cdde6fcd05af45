#pragma once
// The one on-screen keyboard of the program (touch terminals): shown for a
// form at the bottom of the screen, switched on and off by the keyboard
// buttons, closed when the main window changes page or closes its last one.
class QWidget;

#include <functional>

void SHOWTECLADO(QWidget* oForm);
// The keyboard window while it shows (none otherwise).
QWidget* VENTANATECLADO();
void ENDTECLADO();
bool ISTECLADOVISIBLE();
void SWITCHTECLADOONOFF(QWidget* oForm);
// The keyboard button shows on a touch screen or in technician mode.
bool MOSTRARBOTONTECLADO();
// A touch screen is connected (a test may answer for the devices).
bool ESPANTALLATACTIL();
inline std::function<bool()> bEsPantallaTactil;
