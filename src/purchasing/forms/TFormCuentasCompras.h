#pragma once
// "Cuentas de Compras/Gastos": the expense split of a supplier invoice
// (TCuentasCompras), six rows of account, amount and VAT rate.
#include "purchasing/TCuentasCompras.h"
#include "ui/TForm.h"

#include <array>

class TEdit;

class TFormCuentasCompras : public TForm {
    Q_OBJECT
public:
    TFormCuentasCompras(TCuentasCompras* oCuentas, QWidget* oParent = nullptr);

    TCuentasCompras* oCuentas;
    std::array<TEdit*, 6> oEditCgasto{}, oEditImpg{}, oEditIvacgasto{};

    void mostrar();
    void leer();
    // The checks; accepted, the rows stay in oCuentas and the dialog closes.
    bool aceptar();
    // F2 or the button: the chart of accounts on the typed text.
    void buscarCuenta(int nFila);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};
