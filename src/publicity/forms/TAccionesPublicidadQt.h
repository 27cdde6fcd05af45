#pragma once
// Installs the publicity screens into the touch scale window: its
// "Configurar Publicidad" button opens the list, its switch starts and stops
// the viewer on the customer display.
void INSTALARPUBLICIDADQT();
