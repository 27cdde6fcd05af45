#pragma once
// The appointment calendar window: the month grid on the left, the selected
// day's appointments on the right, the centre and professional lists and the
// buttons of its mode. What it shows and does is TCalendarCitas's.
#include "clinic/TCalendarCitas.h"
#include "ui/TForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TBrowse;
class TComboBox;

class TFormCalendarCitas : public TForm {
    Q_OBJECT
public:
    TFormCalendarCitas(TPGconnection* oCon, int nTipo = TCalendarCitas::CALENDARIO,
                       const QString& cCodigoDiag = QString(), const QString& cPermiso = QString(),
                       QWidget* oPadre = nullptr);

    TCalendarCitas oCal;
    QLabel* oTitulo = nullptr;
    TComboBox* oCentro = nullptr;
    TComboBox* oMes = nullptr;
    TComboBox* oAnio = nullptr;
    TComboBox* oProfesional = nullptr;
    QCheckBox* oSoloProf = nullptr;
    QLabel* oDia = nullptr;
    TBrowse* oBrw = nullptr;         // the month grid
    TBrowse* oBrwCitasDia = nullptr; // the day list
    QPushButton* oBtnHoy = nullptr;
    QPushButton* oBtnImprimir = nullptr;
    QPushButton* oBtnPantalla = nullptr;
    QPushButton* oBtnSalir = nullptr;
    QList<QPushButton*> aBotonesModo;

    // Shows the controller's month and day again.
    void refrescar();
    void refrescarDia();
    void pantallaCompleta();
    bool lPantallaCompleta = false;
    QPushButton* boton(const QString& cTexto) const;

    inline static const QString TXT_PROFESIONAL = QStringLiteral("Profesional:");
    inline static const QString TXT_SOLO_PROFESIONALES = QStringLiteral("Sólo Profesionales");

private:
    void accion(const QString& cBoton);
    void sincronizarListas();
    bool lCargando = false;
};
