#pragma once
// "MOVIMIENTOS DE CAJA": money put into or taken out of the drawer, from or
// to a bank or not, with the touch keypad for the amount.
#include "pos/TMantMovCaja.h"
#include "ui/TForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TEdit;
class TtecladoCobros;

class TFormMovCaja : public TForm {
    Q_OBJECT
public:
    explicit TFormMovCaja(TPGconnection* oCon, QWidget* oParent = nullptr);

    TMantMovCaja oMant;
    QComboBox *oTipo = nullptr, *oSerie = nullptr, *oBanco = nullptr;
    TEdit* oImporte = nullptr;
    QLineEdit* oConcepto = nullptr;
    TtecladoCobros* oTeclado = nullptr;
    QPushButton* oBtnAceptar = nullptr;

    void LoadDEFAULT();
    // The option's letter: "C" (look only) and "M" (no new records) record nothing.
    void setPermiso(const QString& cPermiso);
    // "&Aceptar" (asks for receipts) or F9 (does not).
    void Aceptar(bool lPreguntar = true);

    void done(int r) override;

protected:
    // "Concepto:" on a touch screen: the on-screen keyboard while it has the focus.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void aMant();
    bool lGraba_ = true;
    bool lTeclado_ = false;
};

// Opens the dialog; its modal result.
int ABRIRMOVCAJA(QWidget* oParent = nullptr, const QString& cPermiso = QString());
