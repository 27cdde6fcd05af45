#pragma once
// The master data's part of the program: the search dialogs and pickers
// that controllers open through the user-interface port, the warehouses of
// the global context, and the menu actions of articles, families,
// customers, suppliers, works and warehouses. Called once when the program
// starts, before the start-up sequence.
void INSTALARMAESTROSQT();
