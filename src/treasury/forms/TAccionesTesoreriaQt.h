#pragma once
// The treasury in the program: the collections and payments panels, the
// treasury panel, the banks page and their dialogs.
void INSTALARTESORERIAQT();
