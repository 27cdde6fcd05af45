#pragma once
// The access-code prompt: the code is typed on the on-screen PIN keypad into
// a masked box, and "&Aceptar" closes with 1 only when it matches the
// expected code (its hash, see CLAVEACEPTADA); otherwise the entry is
// emptied, the dialog shakes and closes with 2.
#include "ui/TForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class TtecladoCobros;

class TFormPideClave : public TForm {
    Q_OBJECT
public:
    explicit TFormPideClave(QWidget* oPadre = nullptr);

    QString cTitulo;      // the prompt; the administrator's prompt when empty
    QString claveToCheck; // the expected code: a stored hash or a code in the clear
    // Where an empty expected code comes from: the terminal's administrator
    // code (the shell sets it at start-up).
    inline static std::function<QString()> bClaveAdministrador;
    QLabel* oPrompt = nullptr;
    QLineEdit* oEntrada = nullptr;
    TtecladoCobros* oTeclado = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;

    void inicializar();
    int Activate();
    void accept() override;
    // Six moves left and right by 6 pixels, 20 ms apart, then back in place.
    void mueveError();
    int nMovimientos() const { return nMovimientos_; }

    inline static const QString TITULO_DEFECTO = QStringLiteral("Introduzca clave del administrador");

private:
    int nMovimientos_ = 0;
};

// Asks for a code with the prompt; true when it matched the expected one.
bool PIDECLAVEQT(const QString& cTitulo, const QString& cEsperada);
