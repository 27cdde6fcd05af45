#pragma once
// "Mantenimiento de Almacenes": the company's warehouses with their names
// and the buttons to add, rename and delete them.
#include "masterdata/TMantAlmacenes.h"
#include "ui/TForm.h"

class TBrowse;
class QPushButton;

class TFormMantAlmacenes : public TForm {
    Q_OBJECT
public:
    // cPermiso: the option's letter ("C" look only, "M" no new warehouses,
    // "N" no changes or deletions).
    explicit TFormMantAlmacenes(TAlmacenes* oAlmacenes, const QString& cPermiso = QString(), QWidget* oParent = nullptr);

    TMantAlmacenes oMant;
    TBrowse* oBrw = nullptr;
    QPushButton* oBtnNueva = nullptr;
    QPushButton* oBtnModificar = nullptr;
    QPushButton* oBtnBorrar = nullptr;
    QPushButton* oBtnSalir = nullptr;

    void refreshBrowse();
    // The selected row's code (blanks for the central warehouse); "" without rows.
    QString almacenSeleccionado() const;

    void Nueva();
    void Modificar();
    void Borrar();
};
