#pragma once
// The production module in the program: its dialogs by name and its menu actions.
void INSTALARFABRICAQT();
