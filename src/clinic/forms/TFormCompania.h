#pragma once
// "Compañias": the insurer's card with its session price and bank account.
#include "clinic/TmantCompania.h"
#include "clinic/forms/TFormFichaClinica.h"

class TFormCompania : public TFormFichaClinica {
    Q_OBJECT
public:
    TFormCompania(TfrmPadreFicha2* oPagina, TPGconnection* oCon);
    TEdit* oIban = nullptr;
    TEdit* oPrecio = nullptr;

protected:
    void crearControles() override;
};
