#pragma once
// "Facturas" (action "FFacturaVenta"): customer invoices on TMantFaccli,
// with their due dates and payments; F6 last prices, F7 stock per
// warehouse, "Imprimir Factura"; the state line says whether the invoice
// was made from delivery notes and the pending line what is left to collect.
#include "sales/TMantFaccli.h"
#include "sales/forms/TFormDocVenta.h"

class TVistaAsientos;

class TFormFaccli : public TFormDocVenta {
    Q_OBJECT
public:
    explicit TFormFaccli(TfrmPadreFicha2* oPagina);
    TMantFaccli* oTmant() const { return static_cast<TMantFaccli*>(oMantDoc.get()); }
    bool validNumero(qint64 nNumero) override { return oTmant()->validNumFra(nNumero); }
    // The page "&5. Asientos": the invoice's journal entries.
    TVistaAsientos* oAsientos = nullptr;
    void mostrarAsientos(const QList<TFilaAsiento>& a);
    // Back at the start menu the banner, the pending line and the entries go.
    bool OnMenuInicio(TfrmPadreFicha2* p, QTabWidget* f) override;

protected:
    TMantDoc* crearMant() override;
    void crearBotones() override;
};
