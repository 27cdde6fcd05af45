#pragma once
// Installs the scales into the program: the company settings the scale
// drivers update, the ticket-picture crop, the model picture and quantity
// mask of the weighing dialogs, the PC-scale check of the start-up, and the
// weighing dialogs by name for the controllers.
void INSTALARBASCULASQT();
