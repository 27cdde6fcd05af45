/*
 * Edits one family in a modal dialog. The constructor lays out a read-only branch label, a name
 * field limited to 20 characters and a comment box. ejecutar fills these from the caller's map,
 * runs the dialog and, on acceptance, writes the trimmed name and comment back. accept keeps the
 * dialog open while the name is blank.
 */
#include "masterdata/forms/TFormMantFam.h"

#include "base/TInterfaz.h"
#include "ui/TEdit.h"

#include <QLabel>
#include <QPlainTextEdit>

TFormMantFam::TFormMantFam(QWidget* oPadre) : TForm(oPadre, CAPTION, 520, 300)
{
    Colocar(new QLabel(QStringLiteral("Rama a la que pertenece:")), 14, 10, 490, 22);
    oRama = Colocar(new QLabel, 14, 34, 490, 44);
    oRama->setWordWrap(true);
    oRama->setFrameShape(QFrame::StyledPanel);
    Colocar(new QLabel(QStringLiteral("Nombre:")), 14, 90, 110, 24);
    oNombre = Colocar(new TEdit, 130, 88, 260, 28);
    oNombre->setMaxLength(20);
    Colocar(new QLabel(QStringLiteral("Comentario:")), 14, 126, 110, 24);
    oComenta = Colocar(new QPlainTextEdit, 130, 124, 374, 110);
    BotonAceptar(310, 252, 94, 32);
    BotonCancelar(410, 252, 94, 32);
    oNombre->setFocus();
}

void TFormMantFam::accept()
{
    // A name made only of spaces counts as empty, so the dialog stays open with focus back on the
    // name.
    if (oNombre->text().trimmed().isEmpty()) {
        MSGALERT(QStringLiteral("Escriba el nombre de la familia"), TITULO_ATENCION);
        oNombre->setFocus();
        return;
    }
    TForm::accept();
}

int TFormMantFam::ejecutar(QVariantMap& datos)
{
    // Without a "titulo" key the window keeps the default caption.
    setWindowTitle(datos.value(QStringLiteral("titulo"), CAPTION).toString());
    oRama->setText(datos.value(QStringLiteral("rama")).toString());
    oNombre->setText(datos.value(QStringLiteral("nombre")).toString());
    oComenta->setPlainText(datos.value(QStringLiteral("comenta")).toString());
    const int n = Activate();
    if (n == IDOK) {
        datos.insert(QStringLiteral("nombre"), oNombre->text().trimmed());
        // The comment is trimmed first and then cut to 200 characters; the caller's other keys
        // stay in the map untouched.
        datos.insert(QStringLiteral("comenta"), oComenta->toPlainText().trimmed().left(200));
    }
    return n;
}
