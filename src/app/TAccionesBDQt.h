#pragma once
// The menu actions of the database layer's screens (companies, backups, system
// information) and the development aids of the technician buttons.
void INSTALARBASEDATOSQT();
