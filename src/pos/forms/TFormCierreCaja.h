#pragma once
// The desk page "Cierre Caja" (action "FCierreCaja"): a new close takes the
// period's figures of a register mask and, when saved, marks what it
// covered; a saved close can be printed ("Imprimir Z") or deleted (its rows
// go back to the next close). TFormScanCierreCaja searches saved closes.
#include "masterdata/forms/TFormScanMaestro.h"
#include "masterdata/forms/TPanelMaestro.h"
#include "pos/TMantCierreCaja.h"

#include <memory>

class QPushButton;

inline const QString DIALOGO_SCANCIERRECAJA = QStringLiteral("TFormScanCierreCaja");

class TFormCierreCaja : public TPanelMaestro {
    Q_OBJECT
public:
    explicit TFormCierreCaja(TfrmPadreFicha2* oPagina);
    ~TFormCierreCaja() override;

    std::unique_ptr<TMantCierreCaja> oMant;
    QPushButton* oBtnImprimir = nullptr;

    bool OnPostNew(TfrmPadreFicha2*, QTabWidget*) override;
    bool OnPostSave(TfrmPadreFicha2*, QTabWidget*) override;
    bool OnMenuConsulta(TfrmPadreFicha2*, QTabWidget*) override;
    bool OnMenuInicio(TfrmPadreFicha2*, QTabWidget*) override;

protected:
    void CreateForm() override;

private:
    // The page's saves and deletes go through the controller: number, marks
    // and figures in one transaction.
    class TPaginaCierre : public TDatasetPaginaSQL {
    public:
        TPaginaCierre(TMySQLdataset* oDs, TFormCierreCaja& f) : TDatasetPaginaSQL(oDs), f_(f) {}
        bool save() override { return f_.oMant->grabar(); }
        bool borrar() override { return f_.oMant->borrar(); }

    private:
        TFormCierreCaja& f_;
    };
    std::unique_ptr<TPaginaCierre> oPaginaCierre_;
    TfrmPadreFicha2* oFicha_;
};

class TFormScanCierreCaja : public TFormScanMaestro {
    Q_OBJECT
public:
    explicit TFormScanCierreCaja(TPGconnection* oCon, QWidget* oPadre = nullptr);

protected:
    void salida(QVariantMap& datos) const override;
};
