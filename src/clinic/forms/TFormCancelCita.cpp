/*
 * Shows the appointment's title, patient, diagnosis and hour from the port's map and asks for the
 * reason of the cancellation, prefilled from "motivo". ejecutar writes the typed reason back into
 * the same map only when the user accepts; on cancel the map is left as it came.
 */
#include "clinic/forms/TFormCancelCita.h"

#include "clinic/TTextosClinica.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"

#include <QLabel>
#include <QPushButton>

TFormCancelCita::TFormCancelCita(const QVariantMap& d, QWidget* oPadre)
    : TForm(oPadre, d.value(QStringLiteral("titulo")).toString().trimmed(), 620, 300)
{
    auto* oTitulo = Colocar(new QLabel(d.value(QStringLiteral("titulo")).toString()), 0, 0, 620, 40);
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12));
    oTitulo->setStyleSheet(QStringLiteral("color: white; background-color: rgb(199, 76, 20);"));
    auto* oPaciente = Colocar(new QLabel(d.value(QStringLiteral("paciente")).toString()), 16, 52, 588, 28);
    oPaciente->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12));
    Colocar(new QLabel(d.value(QStringLiteral("diagnostico")).toString()), 16, 86, 588, 24);
    Colocar(new QLabel(QStringLiteral("Hora: ") + d.value(QStringLiteral("hora")).toString()), 16, 114, 588, 24);
    Colocar(new QLabel(clinica::TXT_MOTIVO), 16, 150, 588, 24);
    oMotivo = Colocar(new TEdit, 16, 176, 588, 28);
    // Limited to the 40 characters the port returns.
    oMotivo->setMaxLength(40);
    oMotivo->setText(d.value(QStringLiteral("motivo")).toString());
    // Accept is the default button, so Enter in the reason field accepts.
    BotonAceptar(396, 246, 100, 34)->setDefault(true);
    BotonCancelar(504, 246, 100, 34);
}

int TFormCancelCita::ejecutar(QVariantMap& datos)
{
    TFormCancelCita f(datos);
    const int n = f.Activate();
    if (n == IDOK)
        datos.insert(QStringLiteral("motivo"), f.oMotivo->text());
    return n;
}
