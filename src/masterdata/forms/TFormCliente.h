#pragma once
// The customer record page (action "FClientes"): general data, special
// prices per family or article, contacts, collection and bank data, and
// the shipping and invoicing addresses with the year's totals.
#include "masterdata/TmantCliente.h"
#include "masterdata/forms/TFormTercero.h"

class QLabel;
class QPushButton;

class TFormCliente : public TFormTercero {
    Q_OBJECT
public:
    explicit TFormCliente(TfrmPadreFicha2* oPagina);

    TmantCliente oMant;
    QPushButton* oBtnClave = nullptr;
    QLabel* oNombreVende = nullptr;

    inline static const QString TITULO = QStringLiteral("Clientes");

protected:
    void CreateForm() override;

private:
    void mostrarVendedor();
};
