#pragma once
// The card of one task: "Usuario:", "TAREA:", "Etiqueta:" (with "+" for the
// label window), "Estado:", "Usuario revisión:", "Fecha Alta:", "Fecha Fin:",
// "Grabar" and "Cancelar". Port "TFormTareasFicha": in "alta", "id",
// "usuario", "admin"; 1 when the task was saved.
#include "clinic/Ttareas.h"
#include "ui/TForm.h"

#include <QVariantMap>

class QLineEdit;
class QPushButton;
class TComboBox;
class TDateEdit;

class TFormTareasFicha : public TForm {
    Q_OBJECT
public:
    TFormTareasFicha(TPGconnection* oCon, TPGconnection* oConConfig, const QVariantMap& datos,
                     QWidget* oPadre = nullptr);

    TMantFichaTarea oFicha;
    bool lAbierta = false;
    QStringList aUsuarios;
    TComboBox* oUsuario = nullptr;
    QLineEdit* oTarea = nullptr;
    TComboBox* oEtiqueta = nullptr;
    QPushButton* oBtnEtiquetas = nullptr;
    TComboBox* oEstado = nullptr;
    TComboBox* oRevisor = nullptr;
    TDateEdit* oAlta = nullptr;
    TDateEdit* oFin = nullptr;
    QPushButton* oBtnGrabar = nullptr;
    QPushButton* oBtnCancelar = nullptr;

    void fillEtiquetas();
    void fillEtiquetas(const QString& cActual);
    void grabar();
    static int ejecutar(TPGconnection* oCon, TPGconnection* oConConfig, QVariantMap& datos);
};
