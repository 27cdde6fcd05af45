/*
 * Builds the two edit dialogs of the users editor and reads their fields back. Each dialog sits on
 * TForm's fixed-position layout, and each row is a label at x 20 with its control 5 pixels to its
 * right, placed through campo or lista. A combo's starting entry is found by POSICIONLISTA. The
 * constructors fill the controls from the stored values, and ficha, cGrupo and cEmpresa return
 * what the controls hold when they are called.
 */
#include "shell/forms/TFormMantUsuario.h"

#include "shell/TModulos.h"
#include "ui/TPintados.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Compares trimmed texts without case, so " Sevilla" finds "SEVILLA". Among duplicates the first
// match wins, and a missing text or an empty list gives 0.
int POSICIONLISTA(const QStringList& a, const QString& c)
{
    for (int i = 0; i < a.size(); ++i)
        if (a.at(i).trimmed().compare(c.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

namespace {

// nEtiqueta: the width of the label; the field follows it.
QLineEdit* campo(TForm* f, const QString& cEtiqueta, int y, int nMax, int nAncho = 220, int nEtiqueta = 170)
{
    f->Colocar(new QLabel(cEtiqueta), 20, y, nEtiqueta, 24);
    // With the default 170-pixel label the field starts at x 195; nMax caps how many characters
    // can be typed into it.
    auto* e = f->Colocar(new QLineEdit, 25 + nEtiqueta, y, nAncho, 24);
    e->setMaxLength(nMax);
    return e;
}

QComboBox* lista(TForm* f, const QString& cEtiqueta, int y, const QStringList& a, const QString& cActual,
                 int nEtiqueta = 170)
{
    f->Colocar(new QLabel(cEtiqueta), 20, y, nEtiqueta, 24);
    auto* c = f->Colocar(new QComboBox, 25 + nEtiqueta, y, 220, 24);
    c->addItems(a);
    // Combos are always 220 wide, whatever the label width. A text absent from the list lands on
    // the first entry rather than leaving the combo with no selection.
    c->setCurrentIndex(POSICIONLISTA(a, cActual));
    return c;
}

} // namespace

TFormMantUsuario::TFormMantUsuario(const TFichaUsuario& f, bool lNuevo, const QStringList& aGrupos,
                                   const QStringList& aEmpresas, QWidget* oPadre)
    : TForm(oPadre, TITULO, 440, 380)
{
    oBanner = new Ttitulo(this, lNuevo ? BANNER_NUEVO : QStringLiteral("Usuario ") + f.cUsuario);
    oUsuario = campo(this, QStringLiteral("Nombre de Entrada:"), 80, 10, 120);
    oClave = campo(this, QStringLiteral("Clave:"), 110, 10, 120);
    oClave->setEchoMode(QLineEdit::Password);
    // The placeholder shows only for existing users, for whom an empty password field means no
    // change.
    if (!lNuevo)
        oClave->setPlaceholderText(QStringLiteral("(sin cambiar)"));
    oNombre = campo(this, QStringLiteral("Nombre y apellidos:"), 140, 30);
    oCargo = campo(this, QStringLiteral("Cargo en la empresa:"), 170, 30);
    oTelefono = campo(this, QStringLiteral("Teléfono:"), 200, 20, 150);
    // A new user starts in the first group and the first company.
    oGrupo = lista(this, QStringLiteral("Grupo al que pertenece:"), 230, aGrupos, lNuevo ? QString() : f.cGrupo);
    // With two or more companies a new record starts on the second one (aEmpresas.value(1)); with
    // one company it starts on the first. An empty list gives an empty text and so index 0.
    const int nPrimera = aEmpresas.size() > 1 ? 1 : 0;
    oEmpresa = lista(this, QStringLiteral("Empresa de entrada:"), 260, aEmpresas,
                     lNuevo ? aEmpresas.value(nPrimera) : f.cEmpresa);
    if (!lNuevo) {
        oUsuario->setText(f.cUsuario);
        oUsuario->setReadOnly(true);
        oNombre->setText(f.cNombre);
        oCargo->setText(f.cCargo);
        oTelefono->setText(f.cTelefono);
        // When isUsuPermitido refuses this login name, the full name becomes read-only and the
        // group combo is disabled. The login name itself is never editable for an existing user.
        const bool lAdmin = !TModulos::isUsuPermitido(f.cUsuario);
        oNombre->setReadOnly(lAdmin);
        oGrupo->setEnabled(!lAdmin);
    }
    BotonAceptar(210, 320, 100, 32)->setDefault(true);
    BotonCancelar(320, 320, 100, 32);
}

TFichaUsuario TFormMantUsuario::ficha() const
{
    TFichaUsuario f;
    f.cUsuario = oUsuario->text().trimmed();
    // The password is not trimmed, so any spaces typed in it are kept.
    f.cClave = oClave->text();
    f.cNombre = oNombre->text().trimmed();
    f.cCargo = oCargo->text().trimmed();
    f.cTelefono = oTelefono->text().trimmed();
    f.cGrupo = oGrupo->currentText().trimmed();
    f.cEmpresa = oEmpresa->currentText().trimmed();
    return f;
}

TFormMantGrupo::TFormMantGrupo(const QString& cGrupo_, const QString& cEmpresa_, bool lNuevo,
                               const QStringList& aEmpresas, QWidget* oPadre)
    : TForm(oPadre, TITULO, 520, 220)
{
    oBanner = new Ttitulo(this, lNuevo ? BANNER_NUEVO : QStringLiteral("Grupo ") + cGrupo_);
    // The long label gets the room it needs.
    constexpr int nEtiqueta = 250;
    // With the 250-pixel label the field starts at x 275 and ends at 495, inside the 520-pixel
    // window.
    oGrupo = campo(this, QStringLiteral("Nombre del Grupo o Departamento"), 80, 30, 220, nEtiqueta);
    oGrupo->setText(cGrupo_);
    // The group name can be typed only for a new group; an existing group keeps its name.
    oGrupo->setReadOnly(!lNuevo);
    const int nPrimera = aEmpresas.size() > 1 ? 1 : 0;
    oEmpresa = lista(this, QStringLiteral("Empresa de entrada"), 115, aEmpresas,
                     lNuevo ? aEmpresas.value(nPrimera) : cEmpresa_, nEtiqueta);
    BotonAceptar(290, 165, 100, 32)->setDefault(true);
    BotonCancelar(400, 165, 100, 32);
}

QString TFormMantGrupo::cGrupo() const
{
    return oGrupo->text().trimmed();
}

QString TFormMantGrupo::cEmpresa() const
{
    return oEmpresa->currentText().trimmed();
}
