#pragma once
// The salesmen record page (action "FVendedores", caption "Vendedores"):
// the salesman's data and the grid of commissions per family or article.
#include "masterdata/forms/TPanelMaestro.h"
#include "sales/TmantVendedor.h"

class TFormVendedor : public TPanelMaestro {
    Q_OBJECT
public:
    explicit TFormVendedor(TfrmPadreFicha2* oPagina);

    TmantVendedor oMant;
    TDetalle* oLineas = nullptr;

    bool OnPostNew(TfrmPadreFicha2* p, QTabWidget* f) override;
    // The pick list of salesmen; the one chosen is shown for consultation.
    bool OnBuscar(TfrmPadreFicha2* p, QTabWidget* f) override;

protected:
    void CreateForm() override;
};

// Registers the action "FVendedores".
void INSTALARVENDEDORESQT();
