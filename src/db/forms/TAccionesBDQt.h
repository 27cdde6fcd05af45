#pragma once
// The database layer's screens that the menus open (company maintenance).
void INSTALARBASEDATOSQT();
