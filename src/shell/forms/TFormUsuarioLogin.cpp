/*
 * Shows the login dialog on top of TUsuarios. Aceptar checks the typed user and code. A match
 * stores the upper-cased user and the company that login returns, closes the on-screen keyboard
 * and ends the dialog with IDOK. A miss shakes the window, empties both fields and shows the error
 * line.
 */
#include "shell/forms/TFormUsuarioLogin.h"

#include "devices/THardware.h"
#include "shell/TPublic.h"
#include "shell/TUsuarios.h"
#include "shell/forms/TTecladoPantalla.h"
#include "ui/TFuentes.h"
#include "ui/TIconos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>

TFormUsuarioLogin::TFormUsuarioLogin(TUsuarios* oUsuarios, QWidget* oPadre)
    : TForm(oPadre, TITULO, 380, 230), oUsuarios_(oUsuarios)
{
    // Customised hints with only the title hint leave the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    oLabelProducto = Colocar(new QLabel(QStringLiteral("Vantora")), 20, 8, 340, 36);
    oLabelProducto->setFont(FUENTE(QStringLiteral("Trebuchet MS"), 20, true));
    oLabelProducto->setStyleSheet(QStringLiteral("color: rgb(199,76,20);"));
    const QString cId = oP && oP->oHardware ? oP->oHardware->idUniqueTerminal : QString();
    oLabelTerminal = Colocar(new QLabel(QStringLiteral("Terminal ") + cId), 20, 46, 340, 20);
    oLabelTerminal->setStyleSheet(QStringLiteral("color: rgb(110,110,110);"));

    Colocar(new QLabel(QStringLiteral("Usuario:")), 20, 82, 90, 26);
    oUsuario = Colocar(new QLineEdit, 120, 82, 150, 26);
    oUsuario->setMaxLength(10);
    Colocar(new QLabel(QStringLiteral("Clave")), 20, 116, 90, 26);
    oClave = Colocar(new QLineEdit, 120, 116, 150, 26);
    oClave->setMaxLength(10);
    oClave->setEchoMode(QLineEdit::Password);
    // A wrong entry says so here as well as shaking: without a window
    // manager the shake may not be seen at all.
    oLabelError = Colocar(new QLabel, 20, 146, 340, 24);
    oLabelError->setStyleSheet(QStringLiteral("color: rgb(200,0,0); font-weight: bold;"));
    oLabelError->hide();

    oBtnCancelar = BotonCancelar(270, 176, 96, 32);
    oBtnAceptar = Colocar(new QPushButton(QStringLiteral("&Aceptar")), 164, 176, 96, 32);
    oBtnAceptar->setDefault(true);
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormUsuarioLogin::Aceptar);
    oBtnTeclado = Colocar(new QToolButton, 108, 176, 46, 32);
    oBtnTeclado->setIcon(ICONO(QStringLiteral("teclado_blanco_36x20")));
    oBtnTeclado->setIconSize(QSize(36, 20));
    oBtnTeclado->setFocusPolicy(Qt::NoFocus);
    oBtnTeclado->setVisible(MOSTRARBOTONTECLADO());
    connect(oBtnTeclado, &QToolButton::clicked, this, [this] {
        SWITCHTECLADOONOFF(this);
        // Gives the focus back to the dialog once the keyboard has been toggled.
        activateWindow();
    });
    oUsuario->setFocus();
}

TFormUsuarioLogin::~TFormUsuarioLogin()
{
    // Closes the keyboard on every way out, the cancel button included.
    ENDTECLADO();
}

bool TFormUsuarioLogin::esValido() const
{
    const QString u = oUsuario->text().trimmed();
    // A missing TUsuarios or a blank user fails at once. The user is trimmed before the check,
    // while the code is compared exactly as typed.
    return oUsuarios_ && !u.isEmpty() && oUsuarios_->isExistUsuario(u) && oUsuarios_->checkClave(u, oClave->text());
}

void TFormUsuarioLogin::Aceptar()
{
    if (!esValido()) {
        temblar();
        oUsuario->clear();
        oClave->clear();
        oLabelError->setText(MSG_INCORRECTO);
        oLabelError->show();
        oUsuario->setFocus();
        return;
    }
    // The check used the user as typed; only the stored name is upper-cased.
    cUsuarioLogin = oUsuario->text().trimmed().toUpper();
    cEmpresaLogin = oUsuarios_->login(cUsuarioLogin);
    ENDTECLADO();
    done(IDOK);
}

void TFormUsuarioLogin::temblar()
{
    ++nTemblores;
    const QPoint p = pos();
    auto* a = new QPropertyAnimation(this, "pos", this);
    // Twelve steps of 20 ms make 240 ms. The keys at 1/13, 2/13 … 12/13 move the window 6 pixels
    // left and right in turn, about 18 ms apart, and it ends where it started.
    a->setDuration(12 * 20);
    a->setStartValue(p);
    for (int i = 0; i < 12; ++i)
        a->setKeyValueAt((i + 1) / 13.0, p + QPoint(i % 2 == 0 ? -6 : 6, 0));
    a->setEndValue(p);
    // The animation is parented to the dialog and deletes itself when it stops.
    a->start(QAbstractAnimation::DeleteWhenStopped);
}
