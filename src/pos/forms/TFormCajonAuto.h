#pragma once
// The full-screen window of the smart cash machine while a sale or an entry
// runs: the total, what was delivered and what is left to pay (or the
// change), and the buttons that end the operation on the machine. It is
// window-modal, so the sale screen cannot start another charge meanwhile.
#include "pos/TCajonCashDro.h"
#include "ui/TForm.h"

class QLabel;
class QPushButton;

class TFormCajonAuto : public TForm, public TVentanaCajonAuto {
    Q_OBJECT
public:
    explicit TFormCajonAuto(TCajonCashDro& oCajon, QWidget* oParent = nullptr);

    void mostrar(const QString& cTitulo, const QString& cObserva, const QString& cTerminal) override;
    void refrescar(const TDecimal& nTotal, const TDecimal& nEntregado, const TDecimal& nResto) override;
    void cerrar() override;

    QLabel *oTitulo = nullptr, *oObserva = nullptr, *oTerminal = nullptr;
    QLabel *oTotal = nullptr, *oEntregado = nullptr, *oResto = nullptr, *oCaptionResto = nullptr;
    QPushButton *oBtnCancelar = nullptr, *oBtnFinalizar = nullptr;

private:
    TCajonCashDro& oCajon_;
};

// Makes this window the client's payment window.
void INSTALARVENTANACASHDRO();
