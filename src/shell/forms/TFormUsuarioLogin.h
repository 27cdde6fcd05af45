#pragma once
// The login dialog: user and password (at most 10 characters each). A wrong
// entry shakes the dialog, says so under the fields, blanks both and leaves
// it open; a right
// one logs the user in (menu, and once the program runs, the entry company)
// and ends the dialog with 1. "&Cancelar" ends it with 2.
#include "ui/TForm.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TUsuarios;

class TFormUsuarioLogin : public TForm {
    Q_OBJECT
public:
    explicit TFormUsuarioLogin(TUsuarios* oUsuarios, QWidget* oPadre = nullptr);
    ~TFormUsuarioLogin() override;

    QString cEmpresaLogin; // entry company of the accepted user
    QString cUsuarioLogin; // the accepted user (upper case)

    void Aceptar();
    // Whether the entry is valid (does not log in).
    bool esValido() const;

    QLabel* oLabelProducto = nullptr;
    QLabel* oLabelTerminal = nullptr;
    QLineEdit* oUsuario = nullptr;
    QLineEdit* oClave = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;
    QToolButton* oBtnTeclado = nullptr;
    QLabel* oLabelError = nullptr; // shown after a wrong entry
    int nTemblores = 0; // times the dialog has shaken

    inline static const QString TITULO = QStringLiteral(" Entrada en la aplicación");
    inline static const QString MSG_INCORRECTO = QStringLiteral("Usuario o clave incorrectos");

private:
    void temblar();
    TUsuarios* oUsuarios_;
};
