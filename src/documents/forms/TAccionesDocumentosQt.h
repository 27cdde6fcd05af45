#pragma once
// The document engine's part of the program: the series of the global
// context at start-up and the series maintenance dialog (action "FSeries").
// Called once when the program starts, before the start-up sequence.
void INSTALARDOCUMENTOSQT();
