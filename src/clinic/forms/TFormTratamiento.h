#pragma once
// "Tratamientos": description, price and the two protocols of a treatment.
#include "clinic/TmantTratamiento.h"
#include "clinic/forms/TFormFichaClinica.h"

class TFormTratamiento : public TFormFichaClinica {
    Q_OBJECT
public:
    TFormTratamiento(TfrmPadreFicha2* oPagina, TPGconnection* oCon);
    TEdit* oPrecio = nullptr;

protected:
    void crearControles() override;
};
