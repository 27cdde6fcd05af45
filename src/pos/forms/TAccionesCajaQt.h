#pragma once
// The cash of the point of sale: the smart cash machine's client, its
// payment window and settings dialog; the cash close (desk page
// "FCierreCaja", touch X/Z dialog "TFormZCaja") and the cash movements
// ("FMovCaja", dialog "TFormMovCaja"). The sale screens open the touch
// dialogs with ABRIRZCAJA and ABRIRMOVCAJA, or by name through the
// user-interface port. Called once when the program starts.
void INSTALARCAJAQT();
