#pragma once
// "Dividir Ticket": the table's lines on the left, the new account on the
// right, keys that move units or whole lines across and back, and "Partir".
#include "hospitality/TMantCobraUnaParteMesa.h"
#include "ui/TForm.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TMantRestauracion;

class TFormCobraUnaParteMesa : public TForm {
    Q_OBJECT
public:
    TFormCobraUnaParteMesa(TMantRestauracion* oMant, qint64 nMesa, QWidget* oPadre = nullptr);
    TMantRestauracion* oMantTPV;
    TMantCobraUnaParteMesa oMant;
    bool lCargada = false; // false: the table has no lines, nothing to show
    qint64 nNueva = 0;     // the new account once split
    QLabel *oTitulo = nullptr, *oTotalOrigen = nullptr, *oTotalDestino = nullptr;
    QTableWidget *oOrigen = nullptr, *oDestino = nullptr;
    QPushButton *oBtnMasUno = nullptr, *oBtnLineaDerecha = nullptr, *oBtnMenosUno = nullptr,
                *oBtnLineaIzquierda = nullptr, *oBtnPartir = nullptr, *oBtnCancelar = nullptr;
    void refrescar(int nFilaOrigen = -1, int nFilaDestino = -1);
    void addOne();
    void addLinea();
    void delOne();
    void delLinea();
    void aceptaSave();

private:
    void llenar(QTableWidget* t, const TMarrayDataSet& m, int nFila);
};
