#pragma once
// The hospitality part of the program: the comanda of the touch sale screen,
// the dialogs its controller opens by name (tables grid, splitting a ticket,
// preparation notes, cancellations, where to print) and the maintenance of
// the note lists (menu action "FNotasComanda"). Called once at start-up.
void INSTALARHOSTELERIAQT();
