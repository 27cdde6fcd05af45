#pragma once
// "Mantenimiento de Etiquetas/Clientes de tareas": the labels that exist, a
// new one typed in upper case, and "-" to delete the selected one.
#include "ui/TForm.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class TPGconnection;

class TFormTareasMantEtiq : public TForm {
    Q_OBJECT
public:
    explicit TFormTareasMantEtiq(TPGconnection* oCon, QWidget* oPadre = nullptr);

    TPGconnection* oCon;
    QListWidget* oLista = nullptr;
    QLineEdit* oNueva = nullptr;
    QPushButton* oBtnBorrar = nullptr;
    QPushButton* oBtnSalir = nullptr;

    void refrescar();
    void salirNueva();
    void borrar();

    inline static const QString TITULO = QStringLiteral("Mantenimiento de Etiquetas/Clientes de tareas");
};
