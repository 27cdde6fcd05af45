#pragma once
// "Informe de Ventas por productos" of the touch screens (list, bar chart,
// totals, print) and "Cierres del TPV", the range of closes it covers.
#include "pos/TMantInfTactil.h"
#include "ui/TForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class TBrowse;
class TEdit;
class TXgrafica;

class TFormEligeCierres : public TForm {
    Q_OBJECT
public:
    // Chooses into oMant (closes, their list and labels).
    TFormEligeCierres(TMantInfTactil& oMant, QWidget* oParent = nullptr, TPGconnection* oCon = nullptr);
    TMantInfTactil& oMant;
    QList<TCierreTPV> aLista;
    int idDesde = 0, idHasta = 0; // rows from 1; 0 none
    TBrowse* oBrw = nullptr;
    QLabel* oLblDesde = nullptr;
    QLabel* oLblHasta = nullptr;
    QPushButton* oBtnDesde = nullptr;
    QPushButton* oBtnHasta = nullptr;
    QPushButton* oBtnSalir = nullptr;
    // Without closes the message has been shown: the dialog does not open.
    bool lHayCierres() const { return !aLista.isEmpty(); }

    // The current row (from 1) as from / to; false when refused.
    bool elegirDesde(int nFila);
    bool elegirHasta(int nFila);
    void salir();

private:
    bool elegir(int nFila, bool lDesde);
    void mostrarEtiquetas();
};

class TFormInfTactil : public TForm {
    Q_OBJECT
public:
    explicit TFormInfTactil(QWidget* oParent = nullptr, TPGconnection* oCon = nullptr);
    TMantInfTactil oMant;
    QStringList aHeaderoMem;
    QString cierresSelect;
    TXgrafica* oGrafica = nullptr;
    bool lFormOpened = false;
    void* oTmantParent = nullptr;

    QComboBox* oCmbLugar = nullptr;
    QComboBox* oCmbExpresada = nullptr;
    TEdit* oEditFamilia = nullptr;
    QPushButton* oBtnFamilia = nullptr;
    QPushButton* oBtnTodas = nullptr;
    QSlider* oSlider = nullptr;
    QLabel* oLblAntes = nullptr;
    QLabel* oLblAnteriores = nullptr;
    QLabel* oLblDesde = nullptr;
    QLabel* oLblHasta = nullptr;
    QPushButton* oBtnCalcular = nullptr;
    TBrowse* oBrw = nullptr;
    QPushButton* oBtnArriba = nullptr;
    QPushButton* oBtnAbajo = nullptr;
    QLabel* oLblTotUnidades = nullptr;
    QLabel* oLblTotImportes = nullptr;
    QPushButton* oBtnImprimir = nullptr;
    QPushButton* oBtnSalir = nullptr;

    void calcular();
    void refrescar();
    void ordenarColumna(int nColBrowse); // 0-based browse column
    void imprimir();
    void elegirFamilia();
    void todasFamilias();
    // Slider at 0 ("Antes del cierre") or 1 ("Cierres anteriores").
    void moverSlider(int nPos);
    // The closes dialog; tests replace it.
    std::function<void(TFormInfTactil&)> bElegirCierres;

private:
    void pintarBanners();
    void mostrarFilas();
};

// Registers DLG_INFTACTIL on the user-interface port.
void REGISTRARINFTACTIL();
