#pragma once
// "Facturación compras": the supplier's pending delivery notes; the chosen
// ones become one invoice (TGenFacpro) with the data of the invoice being
// entered.
#include "purchasing/TGenFacpro.h"
#include "ui/TForm.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TFormSelecAlbPro : public TForm {
    Q_OBJECT
public:
    TFormSelecAlbPro(TGenFacpro* oGen, QWidget* oParent = nullptr);

    TGenFacpro* oGen;
    QString codigo_proveedor;
    bool lOk = false;
    bool lEjecutado = false; // "&Facturar" ran
    QTableWidget* oBrwSelect = nullptr;
    QLabel* oSelec = nullptr;
    QLabel* oPie = nullptr;
    QPushButton* oBtnFacturar = nullptr;
    QList<TAlbaranCompra> aFilas;

    // False (after its message) when the supplier has no pending note.
    bool cargar();
    void seleccionar(bool lTodos);
    void refrescarSeleccion();
    QList<QPair<QString, qint64>> seleccion() const;
    void facturar();
};
