/*
 * Builds the patient card on the shared record panel. It has the contact block with the "pac"
 * suffix, then a tab with phones, contact person, IBAN, birth date with the derived age, insurer
 * code and name, and notes. The insurer is picked by name in the combo and passed to the
 * TmantPaciente controller only while editing. The age is worked out when the date field is left,
 * and again after every dataset change.
 */
#include "clinic/forms/TFormPaciente.h"

#include "db/TMySQLdataset.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QTabWidget>

TFormPaciente::TFormPaciente(TfrmPadreFicha2* p, TPGconnection* oCon)
    : TFormFichaClinica(p, std::make_unique<TmantPaciente>(oCon), QStringLiteral("Pacientes"),
                        QStringLiteral("   Ficha de PACIENTES"))
{
}

void TFormPaciente::crearControles()
{
    bloqueContacto(QStringLiteral("pac"));
    QTabWidget* t = pestanas({QStringLiteral("&1. Datos generales")});
    QWidget* g = t->widget(0);
    // The inner fields use a 170-wide label column, wider than the contact block's 110.
    campo(QStringLiteral("Teléfono:"), QStringLiteral("tfno1pac"), 10, 12, 170, 150, g);
    campo(QStringLiteral("Teléfono 2:"), QStringLiteral("tfno2pac"), 400, 12, 110, 150, g);
    campo(QStringLiteral("Persona de contacto:"), QStringLiteral("contactpac"), 10, 44, 170, 220, g);
    oIban = campo(QStringLiteral("Número de Cuenta IBAN:"), QStringLiteral("ibanpac"), 10, 76, 170, 260, g);
    // Registered with the base panel, so a wrong IBAN is caught on leaving the field and again
    // before saving.
    vigilarCuentaBanco(oIban);
    etiqueta(QStringLiteral("Fecha de Nacimiento:"), 10, 108, 170, g);
    oNacimiento = Colocar(new TDateEdit, 184, 108, 120, 24, g);
    oNacimiento->setObjectName(nombreCampo(QStringLiteral("fechanacimientopac")));
    // Recomputes the age from the date just typed, before the record is saved.
    connect(oNacimiento, &QLineEdit::editingFinished, this, &TFormPaciente::calculaEdad);
    etiqueta(QStringLiteral("Edad:"), 400, 108, 110, g);
    oEdad = Colocar(new TEdit, 514, 108, 60, 24, g);
    // Display only: not named as a column, read-only and never focused.
    oEdad->setObjectName(QStringLiteral("edad"));
    oEdad->setReadOnly(true);
    oEdad->setFocusPolicy(Qt::NoFocus);
    oCodigoComp = campo(QStringLiteral("Cód. Compañía:"), QStringLiteral("codigocomp"), 10, 140, 170, 90, g);
    oCodigoComp->setEnabled(false);
    etiqueta(QStringLiteral("COMPAÑIA:"), 400, 140, 110, g);
    oCompania = Colocar(new TComboBox, 514, 140, 270, 26, g);
    oCompania->setObjectName(nombreCampo(QStringLiteral("nombrecomp")));
    cargarCompanias(oCompania);
    connect(oCompania, &TComboBox::cambiado, this, [this] {
        if (lEditando())
            oMant()->setCompania(oCompania->currentText());
    });
    etiqueta(QStringLiteral("Observaciones"), 10, 176, 200, g);
    memo(QStringLiteral("observapac"), 10, 200, 776, 140, g);
}

// An invalid or empty date clears the age instead of showing a number.
void TFormPaciente::calculaEdad()
{
    const QDate d = oNacimiento->fecha();
    oEdad->setText(d.isValid() ? QString::number(TMantFichaClinica::calculaEdad(d)) : QString());
}

void TFormPaciente::alCambiar()
{
    // Insurers added meanwhile are offered when a patient is edited.
    if (lEditando() && oCompania)
        cargarCompanias(oCompania);
    // The age comes from the controller's OnSkip, and only when the record's stored birth date is
    // valid; otherwise the field is cleared.
    if (oEdad && oSQL()) {
        const QDate d = oSQL()->get(QStringLiteral("fechanacimientopac")).toFecha();
        oEdad->setText(d.isValid() ? QString::number(oMant()->OnSkip()) : QString());
    }
}
