/*
 * Shows what the appointment will be and asks for its time with the hour and minute spin boxes
 * that TFormPideHora builds. ejecutar writes the chosen hour and minute back into the same map
 * only when the user accepts.
 */
#include "clinic/forms/TFormDarCita.h"

#include "clinic/TTextosClinica.h"
#include "clinic/forms/TFormPideHora.h"
#include "ui/TFuentes.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

TFormDarCita::TFormDarCita(const QVariantMap& d, QWidget* oPadre)
    : TForm(oPadre, d.value(QStringLiteral("titulo")).toString().trimmed(), 560, 380)
{
    auto* oTitulo = Colocar(new QLabel(d.value(QStringLiteral("titulo")).toString()), 0, 0, 560, 40);
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 13));
    oTitulo->setStyleSheet(QStringLiteral("color: white; background-color: rgb(79, 121, 151);"));
    auto* oPaciente = Colocar(new QLabel(d.value(QStringLiteral("paciente")).toString()), 16, 52, 528, 28);
    oPaciente->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12));
    int y = 86;
    // Only the lines the map supplies and that are not empty are shown, each 28 pixels below the
    // previous from y = 86. With all five present, the last sits at y = 198, above the time row at
    // 250.
    for (const char* k : {"diagnostico", "tratamiento", "compania", "trafico", "precio"}) {
        const QString c = d.value(QString::fromLatin1(k)).toString();
        if (c.isEmpty())
            continue;
        Colocar(new QLabel(c), 16, y, 528, 24);
        y += 28;
    }
    Colocar(new QLabel(clinica::TXT_HORA_CITA), 16, 250, 160, 34);
    // The time defaults to 9:00 when the map gives no hour or minute.
    TFormPideHora::crearHora(this, 180, 250, &oHora, &oMinuto, d.value(QStringLiteral("hora"), 9).toInt(),
                             d.value(QStringLiteral("minuto"), 0).toInt());
    BotonAceptar(336, 326, 100, 34)->setDefault(true);
    BotonCancelar(444, 326, 100, 34);
}

int TFormDarCita::ejecutar(QVariantMap& datos)
{
    TFormDarCita f(datos);
    const int n = f.Activate();
    if (n == IDOK) {
        datos.insert(QStringLiteral("hora"), f.oHora->value());
        datos.insert(QStringLiteral("minuto"), f.oMinuto->value());
    }
    return n;
}
