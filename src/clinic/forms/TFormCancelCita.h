#pragma once
// The reason of a cancelled appointment. Port "TFormCancelCita": in
// "titulo", "paciente", "diagnostico", "hora"; out "motivo" (40 characters).
#include "ui/TForm.h"

#include <QVariantMap>

class TEdit;

class TFormCancelCita : public TForm {
    Q_OBJECT
public:
    explicit TFormCancelCita(const QVariantMap& datos, QWidget* oPadre = nullptr);
    TEdit* oMotivo = nullptr;

    static int ejecutar(QVariantMap& datos);
};
