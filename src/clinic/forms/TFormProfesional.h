#pragma once
// "Profesionales": the professional's card with the kiosk PIN, typed masked
// and never shown, and the administrator mark.
#include "clinic/TmantProfesional.h"
#include "clinic/forms/TFormFichaClinica.h"

class TFormProfesional : public TFormFichaClinica {
    Q_OBJECT
public:
    TFormProfesional(TfrmPadreFicha2* oPagina, TPGconnection* oCon);

    TmantProfesional* oMant() const { return static_cast<TmantProfesional*>(mant()); }
    TEdit* oPin = nullptr;

    // Leaving "Clave:": the PIN's check; the focus stays when it fails and a
    // PIN that is not accepted is cleared. True when it passed.
    bool salirPin();

protected:
    void crearControles() override;
    void alCambiar() override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
