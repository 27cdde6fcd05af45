/*
 * Declares the supplier order form, a purchase document form that owns its maintenance object
 * (oMant) and keeps pointers to a state combo and two buttons, all null until set; CreateForm and
 * tecla override the base's.
 */
#pragma once
// "Ped. Compras" (action "FPedidoCompra"): supplier orders.
#include "purchasing/TMantPedpro.h"
#include "purchasing/forms/TFormDocCompra.h"

class TComboBox;

class TFormPedpro : public TFormDocCompra {
    Q_OBJECT
public:
    explicit TFormPedpro(TfrmPadreFicha2* oPagina);
    ~TFormPedpro() override;

    std::unique_ptr<TMantPedpro> oMant;
    TComboBox* oEstadoCombo = nullptr;
    QPushButton* oBtnBajoMinimos = nullptr;
    QPushButton* oBtnDuplicar = nullptr;

protected:
    void CreateForm() override;
    bool tecla(int nTecla) override;
};
