#pragma once
// The shell's utility screens: the company settings form (menu action
// "util_datoemp"), the technician's SQL console (Alt+F5 on the main windows)
// and the help videos of the scale window.
void INSTALARUTILIDADESQT();
