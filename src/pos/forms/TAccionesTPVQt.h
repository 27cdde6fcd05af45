#pragma once
// The point of sale's part of the program: the terminal configuration (menu
// action "util_configtpv" and the start-up of a terminal without its row),
// the payment dialogs the controllers open by name, and the collection of
// pending tickets ("FCobrosPendientesTPV"). Called once when the program
// starts, before the start-up sequence.
void INSTALARTPVQT();
