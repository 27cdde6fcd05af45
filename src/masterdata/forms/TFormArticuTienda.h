#pragma once
// The article page of the shop, bar and scale editions (action
// "FArticuMini"): the article and its tariffs, its composition, the stock
// extract, and its codes at suppliers and further barcodes.
#include "masterdata/TMantArticuTienda.h"
#include "masterdata/forms/TFormArticuBase.h"

class QLabel;
class QPushButton;

class TFormArticuTienda : public TFormArticuBase {
    Q_OBJECT
public:
    explicit TFormArticuTienda(TfrmPadreFicha2* oPagina);

    TMantArticuTienda oMant;
    TDetalle* oComposicion = nullptr;
    TDetalle* oCodigop = nullptr;
    TDetalle* oCbarras = nullptr;
    QLabel* oTotalImporte = nullptr;
    QLabel* oTotalCantidad = nullptr;
    QLabel* oValorKg = nullptr;
    QPushButton* oBtnSustitutos = nullptr;
    QPushButton* oBtnDuplicar = nullptr; // technicians only
    QPushButton* oBtnUltPrecios = nullptr;
    TBrowse* oBrwStock = nullptr;
    QLabel* oTotalesStock = nullptr;
    QPushButton* oBtnStockAlmacenes = nullptr;
    QPushButton* oBtnCalcularStock = nullptr;
    TMarrayDataSet oExtracto;

    void mostrarRegistro() override;
    bool OnPostSave(TfrmPadreFicha2* p, QTabWidget* f) override;
    void mostrarTotalesComposicion();
    void refreshStock();

protected:
    void CreateForm() override;
};
