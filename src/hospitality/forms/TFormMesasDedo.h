#pragma once
// "Tickets abiertos en mesas / cuentas": every open table or account as a
// card (number, amount, customer). From it the waiter opens one, opens the
// next free account, moves or merges a table (TFormNumMesa), or splits a
// table's ticket. "Cambio de número de mesa / cuenta" takes the new number.
#include "db/TMarrayDataSet.h"
#include "ui/TForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TMantRestauracion;
class TtecladoCobros;

inline const QString TIT_MESAS_DEDO = QStringLiteral("Tickets abiertos en mesas / cuentas");
inline const QString BANNER_MESAS = QStringLiteral("Tickets abiertos en Mesas / Cuentas");
inline const QString BANNER_CUENTAS = QStringLiteral("Tickets abiertos en cuentas");
inline const QString TIT_NUM_MESA = QStringLiteral("Cambio de número de mesa / cuenta");

class TFormNumMesa : public TForm {
    Q_OBJECT
public:
    explicit TFormNumMesa(qint64 nOrigen, QWidget* oPadre = nullptr);
    qint64 nOrigen = 0;
    qint64 nDestino = 0;
    QLineEdit* oDestino = nullptr;
    TtecladoCobros* oTeclado = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    void accept() override;
};

class TFormMesasDedo : public TForm {
    Q_OBJECT
public:
    // oMant: the sale controller that opens, moves and splits (may be null: only the cards).
    explicit TFormMesasDedo(TMantRestauracion* oMant, bool lModoBar = true, QWidget* oPadre = nullptr);
    TMantRestauracion* oMant;
    TMarrayDataSet oCuentas;
    qint64 nMesa = 0; // the table chosen
    QLabel* oBanner = nullptr;
    QListWidget* oCards = nullptr;
    QPushButton *oBtnAceptar = nullptr, *oBtnMas = nullptr, *oBtnCambiar = nullptr, *oBtnPartir = nullptr,
                *oBtnArriba = nullptr, *oBtnAbajo = nullptr, *oBtnCancelar = nullptr;
    bool hayCuentas() const { return oCuentas.RecCount() > 0; }
    qint64 seleccionada() const;
    void cargar();
    void aceptar();
    void mas();
    void cambiarMesa();
    void partir();
    void pagina(int nSigno);
    // Asks the move or merge of origin to target, through the sale controller; true when done.
    bool cambiar(qint64 nOrigen, qint64 nDestino);
    int porPagina() const;
    // Pixels the scale's display strip takes at the top of a scale terminal:
    // the grid is shortened by them and placed below the strip when shown.
    int nFranjaBascula = 0;

protected:
    void showEvent(QShowEvent* e) override;
};
