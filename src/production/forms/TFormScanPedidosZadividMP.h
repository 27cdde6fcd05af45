#pragma once
// "Stock disponible para servir y fabricar": the three lists of
// TMantScanPedidosZadividMP (ordered products, raw materials, both together)
// with the switch "Sólo sin stock" / "Todos los productos". A missing
// quantity above 0 is drawn white on red.
#include "production/TMantScanPedidosZadividMP.h"
#include "ui/TForm.h"

class QPushButton;
class QTableWidget;

class TFormScanPedidosZadividMP : public TForm {
    Q_OBJECT
public:
    TFormScanPedidosZadividMP(TMantScanPedidosZadividMP* oMant, QWidget* oPadre = nullptr);

    TMantScanPedidosZadividMP* oMant;
    QTableWidget* oBrwPedidos = nullptr;
    QTableWidget* oBrwMprimas = nullptr;
    QTableWidget* oBrwTotal = nullptr;
    QPushButton* oBtnSoloSinStock = nullptr;
    QPushButton* oBtnSalir = nullptr;

    void refrescar();
};

// Opens the screen on the company connection (the menu action
// "FnecesidadFabrica" and the serving screen's "Ver Stock Necesario").
void ABRIRNECESIDADFABRICA(QWidget* oPadre);
