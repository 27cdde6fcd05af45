#pragma once
// The purchasing part of the program: the menu actions of supplier orders,
// received notes and supplier invoices, their search dialogs, the dialog
// that invoices delivery notes and the expense-account split. Called once
// when the program starts.
void INSTALARCOMPRASQT();
