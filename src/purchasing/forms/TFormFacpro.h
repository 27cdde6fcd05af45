#pragma once
// "Fra Compras" (action "FFacturaCompra"): supplier invoices, with their
// due dates, payments, expense accounts and journal entries.
#include "purchasing/TMantFacpro.h"
#include "purchasing/forms/TFormDocCompra.h"

class TVistaAsientos;

class TComboBox;

class TFormFacpro : public TFormDocCompra {
    Q_OBJECT
public:
    explicit TFormFacpro(TfrmPadreFicha2* oPagina);
    ~TFormFacpro() override;

    std::unique_ptr<TMantFacpro> oMant;
    std::unique_ptr<TZorvLineas> oGridVtos;
    TBrowse* oBrwVtos = nullptr;
    std::unique_ptr<TZorvLineasQt> oGridVtosQt;
    TBrowse* oBrwPagos = nullptr;
    // The page "&5. Asientos": the invoice's journal entries.
    TVistaAsientos* oAsientos = nullptr;
    QLabel* oFacturado = nullptr;
    QLabel* oPendiente = nullptr;
    QPushButton* oBtnFacturar = nullptr;

    // F8: the supplier's pending notes into this invoice.
    bool facturarAlbaranes();

protected:
    void CreateForm() override;
    bool tecla(int nTecla) override;
    void refrescarVista() override;
};
