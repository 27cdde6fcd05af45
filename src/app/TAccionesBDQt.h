#pragma once
// The menu action of the database layer's screen (company maintenance).
void INSTALARBASEDATOSQT();
