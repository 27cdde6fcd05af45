#pragma once
// The traceability page ("Trazabilidad", banner "Panel avanzado de
// TRAZABILIDAD"): the filters, the kind selector, the movements grid and the
// buttons of TMantPanelTraza, which holds every rule; the page only forwards
// its events. The writing buttons follow the option's letter.
#include "production/TMantPanelTraza.h"
#include "ui/TFormFolder.h"

class QCheckBox;
class QComboBox;
class TDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFormPanelTraza : public TFormFolder {
    Q_OBJECT
public:
    TFormPanelTraza(QTabWidget* oFolder, TPGconnection* oCon, const QString& cPermiso = QString());

    TMantPanelTraza oMant;
    QLabel* oBanner = nullptr;
    QLineEdit* oCodart = nullptr;
    QPushButton* oBtnBuscaArt = nullptr;
    QLabel* oDescart = nullptr;
    QLineEdit* oNumlotei = nullptr;
    QLineEdit* oNumlotep = nullptr;
    TDateEdit* oDesde = nullptr;
    TDateEdit* oHasta = nullptr;
    QCheckBox* oTodas = nullptr;
    QComboBox* oEstado = nullptr;
    QLabel* oTitulo = nullptr;
    QTableWidget* oBrw = nullptr;
    QPushButton *oBtnBuscar = nullptr, *oBtnVerMovNlotei = nullptr, *oBtnVerMovNlotep = nullptr,
                *oBtnTrazaCompleta = nullptr, *oBtnFinLoteMerma = nullptr, *oBtnDeshacerMerma = nullptr,
                *oBtnModiLote = nullptr, *oBtnImprimirOrden = nullptr, *oBtnImprimirExtracto = nullptr,
                *oBtnSalir = nullptr;

    // The selected row (-1 without one).
    int filaActual() const;
    void leerFiltros();
    void leerFiltrosFechas();
    void mostrarFiltros();
    void refrescar();
    void buscarArticulo();
    void validarArticulo();
    void Salir();

protected:
    void CreateForm() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void conFila(bool (TMantPanelTraza::*f)(int));
};
