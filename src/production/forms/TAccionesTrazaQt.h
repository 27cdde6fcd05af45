#pragma once
// Traceability on Qt: the meat-label store of the purchase documents, the
// batch-entry and label dialogs, and the menu actions "FnecesidadFabrica"
// (stock needed for pending orders) and "Fpaneltraza" (traceability panel).
void INSTALARTRAZAQT();
