#pragma once
// The customer record page (action "FClientes"): general data, special
// prices per family or article, contacts, collection and bank data, and
// the shipping and invoicing addresses with the year's totals.
#include "masterdata/TmantCliente.h"
#include "masterdata/forms/TPanelMaestro.h"

class QLabel;
class QPushButton;

class TFormCliente : public TPanelMaestro {
    Q_OBJECT
public:
    explicit TFormCliente(TfrmPadreFicha2* oPagina);

    TmantCliente oMant;
    QPushButton* oBtnClave = nullptr;
    QLabel* oNombreVende = nullptr;
    TDetalle* oCondiciones = nullptr;
    TDetalle* oContactos = nullptr;

    inline static const QString TITULO = QStringLiteral("Clientes");

    bool OnPostNew(TfrmPadreFicha2* p, QTabWidget* f) override;

protected:
    void CreateForm() override;

private:
    void mostrarVendedor();
};
