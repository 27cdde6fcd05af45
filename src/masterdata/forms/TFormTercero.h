#pragma once
// What the customer and supplier pages share: the special conditions grid,
// the contacts grid, the payment and bank page, and the checks of the tax
// id and bank account when they are left.
#include "masterdata/TMantTercero.h"
#include "masterdata/forms/TPanelMaestro.h"

class TFormTercero : public TPanelMaestro {
    Q_OBJECT
public:
    // oMant: the page's controller (a member of the page, used from CreateForm on).
    TFormTercero(TfrmPadreFicha2* oPagina, const QString& cTabla, const QString& cCodigo, const QString& cPantalla,
                 const QString& cDialogoBusca, TMantTercero* oMant);

    TDetalle* oCondiciones = nullptr;
    TDetalle* oContactos = nullptr;

    bool OnPostNew(TfrmPadreFicha2* p, QTabWidget* f) override;
    // An invalid tax id is saved only once the user accepted it.
    bool OnPreSave(TfrmPadreFicha2* p, QTabWidget* f) override;

protected:
    // The conditions page (prices with the company's mask n) and the contacts page.
    void paginaCondiciones(const QString& cTitulo, int nMascaraPrecio, const QString& cNombreLineas);
    void paginaContactos(const QString& cNombreLineas);
    // The payment page's fields common to both (from y on); the bank account's edit.
    TEdit* camposPago(QWidget* oPag, int y, const QString& cTipoLabel);
    // After enlazar(): the field checks and the save's code check.
    void conectarTercero(TEdit* oCif, TEdit* oCuenta);

private:
    TMantTercero* oMantT_;
    TEdit* oCif_ = nullptr;
};
