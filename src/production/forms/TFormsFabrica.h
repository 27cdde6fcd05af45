/*
 * Declares five touch dialogs built on TForm. Each takes its data through its constructor and
 * exposes its widgets and its result as public members. The lot dialog and the new-batch dialog
 * work on TDialogosFabrica objects passed in by pointer. The quantity dialog leaves its answer in
 * nNuevaCantidad, and the finish review keeps its own copy of the lines it is given. Every widget
 * pointer starts as null.
 */
#pragma once
// The touch dialogs of order serving: the choice between weighing and
// scanning (TFormFabricaEligeCbarras), the batch labels
// (TFormFabricaLoteCbarras), the quantity keypad (TFormCantidadTACTIL), the
// new fabrication batch (TFormFabricaLoteTACTIL) and the finish review
// (TFormFinFabrica). Their rules are in production/TDialogosFabrica.
#include "base/TDecimal.h"
#include "production/TDialogosFabrica.h"
#include "ui/TForm.h"

#include <QVariantList>

// Only declared here: the dialogs hold these widgets by pointer, so this header needs none of
// their headers.
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TEdit;
class TtecladoCobros;

class TFormFabricaEligeCbarras : public TForm {
    Q_OBJECT
public:
    explicit TFormFabricaEligeCbarras(QWidget* oPadre = nullptr);
    // The choice the caller reads once the dialog is over; it is 0 until something sets it.
    int nResult = 0;
    QPushButton* oBtnServir = nullptr;
    QPushButton* oBtnEscanear = nullptr;
    QPushButton* oBtnSalir = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
};

class TFormFabricaLoteCbarras : public TForm {
    Q_OBJECT
public:
    explicit TFormFabricaLoteCbarras(TLecturaLotes* oLectura, QWidget* oPadre = nullptr);
    // The object given to the constructor, kept as a plain pointer, so the caller must keep it
    // alive while the dialog exists.
    TLecturaLotes* oLectura;
    QLineEdit* oGetCbarras = nullptr;
    QLabel* oSayPedida = nullptr;
    QLabel* oSayUnidades = nullptr;
    QLabel* oSayLotes = nullptr;
    QLabel* oSayServida = nullptr;
    QLabel* oSayResto = nullptr;
    QPushButton* oBtnDeshacer = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;
    QPushButton* oBtnPrueba = nullptr; // technician mode only
    // Reads what the barcode field holds, empties it and keeps the focus there.
    void leerCampo();
    void refrescar();
};

class TFormCantidadTACTIL : public TForm {
    Q_OBJECT
public:
    TFormCantidadTACTIL(const QString& cDescripcion, const TDecimal& nCantidad, bool lPideMerma, bool lPideUnidades,
        QWidget* oPadre = nullptr);
    TDecimal nNuevaCantidad;
    TEdit* oGetCantidad = nullptr;
    QLabel* oSayCabecera = nullptr;
    QLabel* oSayActual = nullptr;
    QLabel* oSayIzquierda = nullptr;
    QLabel* oSayDerecha = nullptr;
    TtecladoCobros* oTeclado = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;
    void aceptar();
};

class TFormFabricaLoteTACTIL : public TForm {
    Q_OBJECT
public:
    explicit TFormFabricaLoteTACTIL(TNuevoLoteFabrica* oLote, QWidget* oPadre = nullptr);
    // Kept as given to the constructor, like oLectura above; the caller keeps the batch object
    // alive.
    TNuevoLoteFabrica* oLote;
    QLabel* oSayInterno = nullptr;
    QLabel* oSayProveedor = nullptr;
    QLabel* oSayFecha = nullptr;
    TEdit* oGetDias = nullptr;
    TtecladoCobros* oTeclado = nullptr;
    QPushButton* oBtnCambiar = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;
    void aceptar();
};

class TFormFinFabrica : public TForm {
    Q_OBJECT
public:
    TFormFinFabrica(const QString& cTitulo, bool lOrden, const QVariantList& aLineas, QWidget* oPadre = nullptr);
    // A copy of the lines passed to the constructor, so the caller's list may change or go away
    // afterwards.
    QVariantList aLineas;
    QVariantList aEstadoFila;
    bool lExistenLineas = false;
    QTableWidget* oBrw = nullptr;
    QPushButton* oBtnFin = nullptr;
    QPushButton* oBtnRectificar = nullptr;
    QPushButton* oBtnArriba = nullptr;
    QPushButton* oBtnAbajo = nullptr;
    void fin();
    // An index of a column of oBrw, counted from 0 as QTableWidget counts columns.
    inline static const int COL_SERVIDO = 5;
};

void REGISTRARDIALOGOSFABRICA();
