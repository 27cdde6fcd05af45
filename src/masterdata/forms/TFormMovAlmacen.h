#pragma once
// "Movimientos de stock entre almacenes" (action "FAlmacenesMov"): the
// transfer's header (number, date, exit warehouse and its name) and the
// grid of its lines, driven by TMantMovAlmacen through the record page.
#include "documents/TFormDoc.h"
#include "documents/forms/TDatasetPaginaDoc.h"
#include "masterdata/TMantMovAlmacen.h"
#include "masterdata/forms/TPanelMaestro.h"

class QPushButton;
class TZorvLineasQt;

class TFormMovAlmacen : public TPanelMaestro, public TFormDoc {
    Q_OBJECT
public:
    explicit TFormMovAlmacen(TfrmPadreFicha2* oPagina);
    ~TFormMovAlmacen() override;

    std::unique_ptr<TMySQLdataset> oDsLineas; // the structure of the grid's rows
    std::unique_ptr<TZorvLineas> oGrid;
    TBrowse* oBrwLineas = nullptr;
    std::unique_ptr<TZorvLineasQt> oGridQt;
    std::unique_ptr<TMantMovAlmacen> oMant;
    std::unique_ptr<TDatasetPaginaDoc> oPaginaDoc;
    QPushButton* oBtnLotes = nullptr;
    QPushButton* oBtnStock = nullptr;
    QPushButton* oBtnImprimir = nullptr;
    QLabel* oInfo = nullptr;

    bool lInfoArticu() const override { return true; }
    void mostrarInfoArticu(const TInfoArticu& o) override;
    void ocultarInfoArticu() override;
    void consultar() override;

protected:
    void CreateForm() override;
    void keyPressEvent(QKeyEvent* e) override;
};
