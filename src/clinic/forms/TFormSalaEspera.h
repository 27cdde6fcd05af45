#pragma once
// The waiting room of the professional who entered at the kiosk: today's
// appointments coloured by their attendance state, the four counts, the
// selected appointment's patient line and treatment protocol, and the steps.
// What it shows and does is TMantSalaEspera's.
#include "clinic/TMantSalaEspera.h"
#include "ui/TForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TBrowse;
class TComboBox;

class TFormSalaEspera : public TForm {
    Q_OBJECT
public:
    TFormSalaEspera(TPGconnection* oCon, const QString& centro, const QString& codigoprof, const QString& nombreprof,
                    const QString& cPermiso = QString(), QWidget* oPadre = nullptr);

    TMantSalaEspera oSalaEspera;
    QLabel* oTitulo = nullptr;
    TComboBox* oCentro = nullptr;
    TComboBox* oProfesional = nullptr;
    QLabel* oDia = nullptr;
    TBrowse* oBrwCitasDia = nullptr;
    QLabel* oPaciente = nullptr;
    QPlainTextEdit* oProtocolo = nullptr;
    QList<QLabel*> aContadores; // the four states
    QList<QPushButton*> aBotones;
    QPushButton* oBtnSalir = nullptr;
    QPushButton* oBtnArriba = nullptr;
    QPushButton* oBtnAbajo = nullptr;

    QPushButton* boton(const QString& cTexto) const;
    void refrescar();
    // The selected appointment's line, protocol and the counts.
    void refrescarDetalle();

private:
    void accion(const QString& cBoton);
    void pagina(int nSentido);
};
