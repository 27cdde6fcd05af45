/*
 * Declares the received delivery note page: a purchase document page that owns its controller and
 * three extra buttons, with its own form building, key handling and view refresh.
 */
#pragma once
// "Alb Compras" (action "FAlbaranCompra"): received delivery notes.
#include "purchasing/TMantAlbpro.h"
#include "purchasing/forms/TFormDocCompra.h"

class TFormAlbpro : public TFormDocCompra {
    Q_OBJECT
public:
    explicit TFormAlbpro(TfrmPadreFicha2* oPagina);
    ~TFormAlbpro() override;

    std::unique_ptr<TMantAlbpro> oMant;
    QPushButton* oBtnLote = nullptr;
    QPushButton* oBtnPedido = nullptr;
    QPushButton* oBtnCheck = nullptr;

protected:
    void CreateForm() override;
    bool tecla(int nTecla) override;
    void refrescarVista() override;
};
