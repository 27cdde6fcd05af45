#pragma once
// "Presupuestos/Pedidos" (action "FPedidoVenta"): customer quotes and orders
// on TMantPrecli. F6 last prices, F7 stock per warehouse, F8 invoice
// generation preset from the order, F9 duplicate; "Imprimir" and the notes.
#include "sales/TMantPrecli.h"
#include "sales/forms/TFormDocVenta.h"

inline const QString MSG_BOTON_NOTAS = QStringLiteral("Ampliación de Notas/Observaciones en este pedido");

class TFormPrecli : public TFormDocVenta {
    Q_OBJECT
public:
    explicit TFormPrecli(TfrmPadreFicha2* oPagina);
    TMantPrecli* oTmant() const { return static_cast<TMantPrecli*>(oMantDoc.get()); }
    bool validNumero(qint64 nNumero) override { return oTmant()->validNumPre(nNumero); }
    void duplicar();
    void facturar();

protected:
    TMantDoc* crearMant() override;
    void crearBotones() override;
    void enlazarEventos() override;
};

// The search dialogs of the customer documents and their menu entries.
void INSTALARDOCUMENTOSVENTAQT();
