#pragma once
// "Formalizar Cita con el Paciente": what the appointment will be and its
// time. Port "TFormDarCita": in "titulo", "paciente", "diagnostico",
// "tratamiento", "compania", "trafico", "precio", "hora", "minuto"; out
// "hora", "minuto".
#include "ui/TForm.h"

#include <QVariantMap>

class QSpinBox;

class TFormDarCita : public TForm {
    Q_OBJECT
public:
    explicit TFormDarCita(const QVariantMap& datos, QWidget* oPadre = nullptr);
    QSpinBox* oHora = nullptr;
    QSpinBox* oMinuto = nullptr;

    static int ejecutar(QVariantMap& datos);
};
