#pragma once
// "Albaranes" (action "FAlbaranVenta"): customer delivery notes on
// TMantAlbcli. F2 batch of the line, F6 last prices, F7 stock per
// warehouse, F8 invoice this note, F9 serve an order into a new note;
// "Imprimir Albarán", "Imprimir Factura" and "Asignar Obra".
#include "sales/TMantAlbcli.h"
#include "sales/forms/TFormDocVenta.h"

class TFormAlbcli : public TFormDocVenta {
    Q_OBJECT
public:
    explicit TFormAlbcli(TfrmPadreFicha2* oPagina);
    TMantAlbcli* oTmant() const { return static_cast<TMantAlbcli*>(oMantDoc.get()); }
    bool validNumero(qint64 nNumero) override { return oTmant()->validNumAlb(nNumero); }
    void facturar();

protected:
    TMantDoc* crearMant() override;
    void crearBotones() override;
};
