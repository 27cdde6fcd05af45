#pragma once
// The dialog of the fertiliser service invoices (TGenFaccliFert): bagging,
// blending and storage, one invoice per button.
#include "sales/TGenFaccliFert.h"
#include "ui/TForm.h"

class QPushButton;
class TDateEdit;
class TEdit;

class TFormGenFaccliFert : public TForm {
    Q_OBJECT
public:
    // cPermiso: the option's letter ("C" and "M": nothing is generated).
    explicit TFormGenFaccliFert(TPGconnection* oCon, const QString& cPermiso = QString(), QWidget* oParent = nullptr);

    TGenFaccliFert oGen;
    TDateEdit *oFechaFactura, *oFecha1, *oFecha2;
    TEdit *oSerieFraGenerada, *oDesdeNumAlb, *oDesdeCli;
    QPushButton *oBtnEnsacado, *oBtnMezcla, *oBtnAlmacenaje;

    // The fields into the engine, and the number field from it.
    bool leer();
    void mostrarNumero();
    void ensacado();
    void mezcla();
    void almacenaje();
};

// Registers the menu action of the dialog.
void INSTALARGENFACCLIFERTQT();
