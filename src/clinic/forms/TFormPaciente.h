#pragma once
// "Pacientes": the patient's card with the insurer chosen by its name and the
// age worked out from the birth date.
#include "clinic/TmantPaciente.h"
#include "clinic/forms/TFormFichaClinica.h"

class TDateEdit;

class TFormPaciente : public TFormFichaClinica {
    Q_OBJECT
public:
    TFormPaciente(TfrmPadreFicha2* oPagina, TPGconnection* oCon);

    TmantPaciente* oMant() const { return static_cast<TmantPaciente*>(mant()); }
    TDateEdit* oNacimiento = nullptr;
    TEdit* oEdad = nullptr;
    TEdit* oIban = nullptr;
    TEdit* oCodigoComp = nullptr;
    TComboBox* oCompania = nullptr;

    void calculaEdad();

protected:
    void crearControles() override;
    void alCambiar() override;
};
