#pragma once
// The fuller article page of the management edition (action "FArticu"):
// the article and its tariffs, the stock block shown when the stock is
// controlled, shelf, box, kind and ledger accounts, and three suppliers.
#include "masterdata/TMantArticu.h"
#include "masterdata/forms/TFormArticuBase.h"

class QGroupBox;
class QLabel;
class QToolButton;

class TFormArticu : public TFormArticuBase {
    Q_OBJECT
public:
    explicit TFormArticu(TfrmPadreFicha2* oPagina);

    TMantArticu oMant;
    QGroupBox* oBloqueStock = nullptr;
    QLabel* aNombresProv[3] = {nullptr, nullptr, nullptr};
    QToolButton* aBtnProv[3] = {nullptr, nullptr, nullptr};

    void mostrarRegistro() override;

protected:
    void CreateForm() override;

private:
    void mostrarProveedores();
};
