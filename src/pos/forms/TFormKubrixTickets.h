#pragma once
// "Búsqueda de transacciones de un ticket" (from the terminal configuration):
// a ticket's sale lines with the transaction of each weighing.
#include "pos/TMantKubrixTickets.h"
#include "ui/TForm.h"

class QPushButton;
class TBrowse;
class TEdit;

class TFormKubrixTickets : public TForm {
    Q_OBJECT
public:
    explicit TFormKubrixTickets(QWidget* oPadre = nullptr, TPGconnection* oCon = nullptr);
    TMantKubrixTickets oMant;
    TEdit* oEditSerie = nullptr;
    TEdit* oEditNumero = nullptr;
    QPushButton* oBtnBuscar = nullptr;
    QPushButton* oBtnSalir = nullptr;
    TBrowse* oBrw = nullptr;
    void buscar();
};
