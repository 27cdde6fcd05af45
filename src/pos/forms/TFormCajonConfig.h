#pragma once
// " Configuración del cajón inteligente": the machine's address, user,
// password (never shown) and the on/off switch of this terminal; "&Probar"
// confirms the machine's certificate and tests the service without saving.
#include "pos/TCajonCashDro.h"
#include "ui/TForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

inline const QString TIT_CAJON_CONFIG = QStringLiteral(" Configuración del cajón inteligente");

class TFormCajonConfig : public TForm {
    Q_OBJECT
public:
    // oCajon: the terminal's client, or nullptr for one made here.
    explicit TFormCajonConfig(TCajonCashDro* oCajon = nullptr, QWidget* oParent = nullptr);
    ~TFormCajonConfig() override;

    QLineEdit *oIp = nullptr, *oNombre = nullptr, *oClave = nullptr;
    QCheckBox* oActivado = nullptr;
    QPushButton *oBtnProbar = nullptr, *oBtnAceptar = nullptr;

    void aplicar();
    void Probar();
    void Aceptar();
    TCajonCashDro& cajon() { return *oCajon_; }

private:
    std::unique_ptr<TCajonCashDro> oPropio_;
    TCajonCashDro* oCajon_;
};

// Registers the dialog "TFormCajonConfig" (terminal configuration's button).
void REGISTRARCAJONCONFIG();
