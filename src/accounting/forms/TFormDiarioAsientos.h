#pragma once
// "Diario de Asientos contables" (action "Fdiarioasientos"): the entry's
// header (type, number, date, document, origin key, totals and whether it
// balances), the grid of its lines and, under it, the balances of the
// current line's account in the company's fiscal year; F2 shows that
// account's monthly balances. Driven by TMantDiarioAsientos through the
// record page.
#include "accounting/TMantDiarioAsientos.h"
#include "documents/TFormDoc.h"
#include "documents/forms/TDatasetPaginaDoc.h"
#include "masterdata/forms/TPanelMaestro.h"

class QLabel;
class QPushButton;
class TComboBox;
class TEdit;
class TZorvLineasQt;

class TFormDiarioAsientos : public TPanelMaestro, public TFormDoc {
    Q_OBJECT
public:
    explicit TFormDiarioAsientos(TfrmPadreFicha2* oPagina);
    ~TFormDiarioAsientos() override;

    std::unique_ptr<TMySQLdataset> oDsLineas; // apunte: the rows the save writes
    std::unique_ptr<TZorvLineas> oGrid;
    TBrowse* oBrwLineas = nullptr;
    std::unique_ptr<TZorvLineasQt> oGridQt;
    std::unique_ptr<TMantDiarioAsientos> oMant;
    std::unique_ptr<TDatasetPaginaDoc> oPaginaDoc;
    TComboBox* oTipo = nullptr;
    TEdit* oNumero = nullptr;
    TEdit* oFecha = nullptr;
    TEdit* oDocumento = nullptr;
    TEdit* oProcedencia = nullptr;
    TEdit* oTotalDebe = nullptr;
    TEdit* oTotalHaber = nullptr;
    QLabel* oEjercicio = nullptr;
    QLabel* oCuadre = nullptr;
    QWidget* oPanelCuenta = nullptr;
    QLabel* oNombreCuenta = nullptr;
    QLabel* oSaldoDebe = nullptr;
    QLabel* oSaldoHaber = nullptr;
    QLabel* oSaldo = nullptr;
    QPushButton* oBtnSaldos = nullptr;

    // Totals, the balance label and the account panel as they are now.
    void refrescar();
    // F2: the monthly balances of the current line's account.
    void verSaldosMes();
    void consultar() override;

protected:
    void CreateForm() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString cCuentaPanel_;
};

// The action "Fdiarioasientos" and the entry search dialog.
void INSTALARDIARIOQT();
