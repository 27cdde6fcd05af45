#pragma once
// The waiting room's tablet kiosk ("Gestión de la Sala de Espera de
// pacientes"): the clinic's logo, today's date, the professional's code and
// PIN typed on the on-screen PIN pad, "Aceptar" and "Salir". A right code and
// PIN open that professional's waiting room; closing it comes back here.
#include "clinic/TEntradaTabletClinic.h"
#include "ui/TForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TFormTecladoNumerosEdit;

class TFormEntradaTabletClinic : public TForm {
    Q_OBJECT
public:
    explicit TFormEntradaTabletClinic(TPGconnection* oCon, const QString& cPermiso = QString(),
                                      QWidget* oPadre = nullptr);

    TEntradaTabletClinic oEntrada;
    QString cPermiso;
    QLabel* oLogo = nullptr;
    QLabel* oTitulo = nullptr;
    QLabel* oFecha = nullptr;
    QLineEdit* oCodigo = nullptr;
    QLineEdit* oPin = nullptr;
    TFormTecladoNumerosEdit* oTeclado = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnSalir = nullptr;

    void BtnAceptarClick();
    // The waiting room of the professional, modal over the kiosk.
    void entrarSalaEspera(const QString& cCodigoProf, const QString& cNombreProf);
    // The kiosk over the whole screen until "Salir".
    static int ejecutar(TPGconnection* oCon, const QString& cPermiso, QWidget* oPadre);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};
