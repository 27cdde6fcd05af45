#pragma once
// "Mantenimiento de Series de la aplicación": the company's series with
// their descriptions and the buttons to add, modify and delete them.
#include "documents/TMantSeries.h"
#include "ui/TForm.h"

class TBrowse;
class TSeries;
class QPushButton;

class TFormMantSeries : public TForm {
    Q_OBJECT
public:
    // cPermiso: the option's letter ("C" look only, "M" no new series, "N"
    // no changes or deletions).
    explicit TFormMantSeries(TSeries* oSeries, const QString& cPermiso = QString(), QWidget* oParent = nullptr);

    TMantSeries oMant;
    TBrowse* oBrw = nullptr;
    QPushButton* oBtnNueva = nullptr;
    QPushButton* oBtnModificar = nullptr;
    QPushButton* oBtnBorrar = nullptr;
    QPushButton* oBtnSalir = nullptr;

    void refreshBrowse();
    QString serieSeleccionada() const; // "" when there is no row

    void Nueva();
    void Modificar();
    void Borrar();
};
