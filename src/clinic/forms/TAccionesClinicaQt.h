#pragma once
// The clinic in the program: its menu actions (the five record files, the
// calendar and the reception) and the dialogs its controllers open through
// the user-interface port (searches, calendar, appointment, cancellation,
// time). The program calls INSTALARCLINICAQT() once at start-up.
void INSTALARCLINICAQT();
