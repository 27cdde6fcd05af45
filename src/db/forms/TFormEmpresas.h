#pragma once
// "Mantenimiento de Empresas de la aplicación": the companies with their
// descriptions, and the buttons to add, duplicate, rename and delete them.
#include "db/TGestionEmpresas.h"
#include "ui/TForm.h"

class TBrowse;
class QPushButton;

class TFormEmpresas : public TForm {
    Q_OBJECT
public:
    TFormEmpresas(TPGconnection* oConConfig, TPGconnection* oConEmpresa, QWidget* oParent = nullptr);

    TGestionEmpresas oGestion;
    TBrowse* oBrw = nullptr;
    QPushButton* oBtnNueva = nullptr;
    QPushButton* oBtnDuplicar = nullptr;
    QPushButton* oBtnModificar = nullptr;
    QPushButton* oBtnBorrar = nullptr;
    QPushButton* oBtnSalir = nullptr;

    // The maintenance letter of the menu option: "C" consult only, "M" no
    // new companies (nor copies), "N" no renaming nor deleting.
    void setPermiso(const QString& cLetra);

    void refreshBrowse();
    QString empresaSeleccionada() const; // code of the current row ("" when none)

    void Nueva();
    void Duplicar();
    void Modificar();
    void Borrar();

    inline static const QString TITULO = QStringLiteral("Empresas");
    inline static const QString CABECERA = QStringLiteral("Mantenimiento de Empresas de la aplicación");
};
