#pragma once
// "Etiquetado para envases de productos": the touch dialog of the sale
// screen's label mode. It weighs one package of the article (or counts one
// unit), takes the days to expiry on its keypad and prints the label; it
// stays open for the next package until "Salir".
#include "pos/TMantEtiquetaTACTIL.h"
#include "ui/TForm.h"

class QLabel;
class QPushButton;
class QTextEdit;
class TBascula;
class TEdit;
class TtecladoCobros;
class Ttitulo;

class TFormEtiquetaTACTIL : public TForm {
    Q_OBJECT
public:
    // The article's code (the pressed button's cargo); the terminal's scale
    // when none is given.
    explicit TFormEtiquetaTACTIL(const QString& cCargo, QWidget* oPadre = nullptr, TBascula* oBascula = nullptr);

    TMantEtiquetaTACTIL oMant;

    Ttitulo* oTitulo = nullptr;
    QLabel* oLblPrecioTit = nullptr;
    QLabel* oLblPrecio = nullptr;
    QLabel* oLblPesoTit = nullptr;
    QLabel* oLblPeso = nullptr;
    QLabel* oLblTaraTit = nullptr;
    QLabel* oLblTara = nullptr;
    QLabel* oLblLote = nullptr;
    QLabel* oLblFecha = nullptr;
    QLabel* oLblPvpEtiq = nullptr;
    TEdit* oEditDias = nullptr;
    TtecladoCobros* oTeclado = nullptr;
    QTextEdit* oIngredientes = nullptr;
    QPushButton* oBtnPesar = nullptr;
    QPushButton* oBtnPrecio = nullptr;
    QPushButton* oBtnImprimir = nullptr;
    QPushButton* oBtnSalir = nullptr;

    // The keys' work (tests press them as a touch would).
    void pesar();
    void cambiarPrecio();
    void imprimir();
    // Fills the labels from the values.
    void mostrar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void abrir();
    bool lAbierto = false;
};
