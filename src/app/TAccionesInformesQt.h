#pragma once
// The report engine's screens in the program: the layout maintenance of
// the utility menus, the report page of every report entry of the menus
// and the business analysis button of the management window.
void INSTALARACCIONESINFORMESQT();
