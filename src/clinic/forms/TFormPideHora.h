#pragma once
// "Petición de Hora": a time as hours and minutes, each wrapping round with
// its arrows. Port "TFormPideHora": in "titulo", "cabecera", "hora",
// "minuto"; out "hora", "minuto".
#include "ui/TForm.h"

#include <QVariantMap>

class QLabel;
class QSpinBox;

class TFormPideHora : public TForm {
    Q_OBJECT
public:
    explicit TFormPideHora(const QVariantMap& datos, QWidget* oPadre = nullptr);
    QLabel* oCabecera = nullptr;
    QSpinBox* oHora = nullptr;
    QSpinBox* oMinuto = nullptr;

    static int ejecutar(QVariantMap& datos);
    // Hours and minutes spin boxes on a form (shared by the appointment dialog).
    static void crearHora(TForm* f, int x, int y, QSpinBox** oHora, QSpinBox** oMinuto, int nHora, int nMinuto);
};
