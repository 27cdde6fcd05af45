/*
 * Builds the professional card: the contact block with the "prof" suffix, phones, the PIN, the
 * administrator flag and notes. The PIN edit is not bound to the table; its text is copied to the
 * TmantProfesional controller on every change. The PIN is checked when the user leaves it by
 * keyboard or mouse, and cleared after every dataset change.
 */
#include "clinic/forms/TFormProfesional.h"

#include "ui/TEdit.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QTabWidget>

TFormProfesional::TFormProfesional(TfrmPadreFicha2* p, TPGconnection* oCon)
    : TFormFichaClinica(p, std::make_unique<TmantProfesional>(oCon), QStringLiteral("Profesionales"),
                        QStringLiteral("   Ficha de PROFESIONALES"))
{
}

void TFormProfesional::crearControles()
{
    bloqueContacto(QStringLiteral("prof"));
    QTabWidget* t = pestanas({QStringLiteral("&1. Datos generales")});
    QWidget* g = t->widget(0);
    campo(QStringLiteral("Teléfono:"), QStringLiteral("tfno1prof"), 10, 12, 170, 150, g);
    campo(QStringLiteral("Teléfono 2:"), QStringLiteral("tfno2prof"), 400, 12, 110, 150, g);
    // The PIN is not bound: the table keeps only its hash.
    etiqueta(QStringLiteral("Clave:"), 10, 44, 170, g);
    // Named plainly, without the table prefix, so the binding leaves it out.
    oPin = Colocar(new TEdit, 184, 44, 110, 24, g);
    oPin->setObjectName(QStringLiteral("pin"));
    oPin->setEchoMode(QLineEdit::Password);
    oPin->setMaxLength(TmantProfesional::MAXPIN);
    // Digits only, at most 8, with the length also capped at MAXPIN.
    oPin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), oPin));
    oPin->installEventFilter(this);
    // Every change, clearing included, is copied to the controller, so the controller's PIN is
    // empty after alCambiar.
    connect(oPin, &QLineEdit::textChanged, this, [this](const QString& c) { oMant()->cPin = c; });
    auto* oAdmin = Colocar(new QCheckBox(QStringLiteral("Es Administrador")), 400, 44, 200, 24, g);
    oAdmin->setObjectName(nombreCampo(QStringLiteral("isadminprof")));
    etiqueta(QStringLiteral("Observaciones"), 10, 80, 200, g);
    memo(QStringLiteral("observaprof"), 10, 104, 776, 236, g);
}

// After each dataset change the typed PIN is dropped. An existing record in edit shows "(sin
// cambiar)" as a hint, a new record shows no hint, and the field is disabled outside edit.
void TFormProfesional::alCambiar()
{
    if (!oPin)
        return;
    // Every move, save or cancel forgets what was typed.
    oPin->clear();
    oPin->setPlaceholderText(lEditando() && !oSQL()->lAppend ? QStringLiteral("(sin cambiar)") : QString());
    oPin->setEnabled(lEditando());
}

// A valid PIN is accepted. A refused PIN is cleared and an empty one left as it is, and in both
// cases the focus is put back through a queued call.
bool TFormProfesional::salirPin()
{
    if (!lEditando())
        return true;
    switch (oMant()->checkPin(oPin->text())) {
    case TmantProfesional::TCheckPin::Valido:
        return true;
    case TmantProfesional::TCheckPin::NoAceptado:
        oPin->clear();
        break;
    case TmantProfesional::TCheckPin::Vacio:
        break;
    }
    QMetaObject::invokeMethod(oPin, [this] { oPin->setFocus(); }, Qt::QueuedConnection);
    return false;
}

// The PIN check runs only for these focus reasons. The event is never consumed and still goes on
// to the base panel.
bool TFormProfesional::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the field by the keyboard or the mouse; not a window (a
    // message box) taking the focus for a while.
    if (o == oPin && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
            r == Qt::ShortcutFocusReason)
            salirPin();
    }
    return TFormFichaClinica::eventFilter(o, e);
}
