#pragma once
// The accounting module in the program: its postings, the account dialog
// and the menu actions of the postings.
void INSTALARCONTABILIDADQT();
