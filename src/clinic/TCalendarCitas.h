#pragma once
// The appointment calendar of a clinic centre and professional: a month grid
// of 6 weeks (Monday first) with the number of appointments of each day, the
// list of the selected day's appointments in half-hour time bands, and what
// each of the three modes does with them: cancel (1, the menu's calendar),
// give and delete the appointments of one diagnosis (2), and check patients
// in (3, reception). The screen (forms/TFormCalendarCitas) shows what this
// holds and calls it; questions and dialogs go through the user-interface
// port ("TFormDarCita", "TFormCancelCita", "TFormPideHora").
#include "clinic/TFichaClinica.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

class TPGconnection;
class TProceso;

// A colour as 0xRRGGBB.
constexpr unsigned RGBCLINICA(int r, int g, int b)
{
    return (unsigned(r) << 16) | (unsigned(g) << 8) | unsigned(b);
}

// One day cell of the month grid.
struct TCita {
    QDate fecha;
    int diaMes = 0; // 0: a cell outside the month
    int nCitas = 0;
    int nFila = 0; // 1..6
    int nCol = 0;  // 1..7, Monday first

    static constexpr unsigned nClrPaneOtroMes = RGBCLINICA(230, 230, 230);
    static constexpr unsigned nClrPaneFinde = RGBCLINICA(255, 245, 240);
    static constexpr unsigned nClrPaneSelect = RGBCLINICA(199, 76, 20);
    static constexpr unsigned nClrTextSelect = RGBCLINICA(255, 255, 255);
    static constexpr unsigned nClrPaneNormal = RGBCLINICA(255, 255, 255);
    static constexpr unsigned nClrTextNormal = RGBCLINICA(0, 0, 0);

    bool isEmpty() const { return diaMes == 0; }
    // A column heading (upper-cased and trimmed) of Saturday or Sunday.
    static bool isFinde(const QString& cCabecera);
    // The cell's text: the day, and its appointments when it has any.
    QString texto() const;
    // Colours of the cell (pane and text).
    unsigned colorFondo(bool lSeleccionada, const QString& cCabecera) const;
    unsigned colorTexto(bool lSeleccionada) const;
};

// The band of one row of the day list.
struct TFilaHorario {
    int nPos = 0;       // position within its band, from 1
    unsigned nColor = 0; // band colour
    int nFila = 0;      // the row, from 1
};

class TCalendarCitas {
public:
    enum { CALENDARIO = 1, ALTACITA = 2, RECEPCION = 3 };

    // nTipo: the mode; cCodigoDiag the diagnosis of mode 2; cPermiso the
    // option's letter ("C" look only, "M" no new appointments, "N" no
    // changes or deletions).
    TCalendarCitas(TPGconnection* oCon, int nTipo = CALENDARIO, const QString& cCodigoDiag = QString(),
                   const QString& cPermiso = QString());
    ~TCalendarCitas();
    TCalendarCitas(const TCalendarCitas&) = delete;
    TCalendarCitas& operator=(const TCalendarCitas&) = delete;

    TPGconnection* oCon;
    std::shared_ptr<TProceso> oProceso; // the window's process while it is open
    int nTipoCalendario;
    QString cCodigoDiag;
    QString cPermiso;
    QString cTitle = QStringLiteral("  Calendario de Citas");
    unsigned nColorTitulo = 0; // the title band; 0 for the form's own

    int mes = 0;
    int anio = 0;
    QList<QStringList> aMonth; // 6 rows of 7 day texts ("" outside the month)
    QList<TCita> aOcitas;      // the 42 cells, row by row
    int nCitaSel = -1;         // the selected cell, -1 none
    QList<QPair<QDate, int>> aNumCitasDia;
    TFilasClinica oCitasDia;   // the selected day's appointments
    QList<TFilaHorario> aNumYcolorFILAcitas;
    int nFilaCitaSel = -1;     // the selected row of the day list (from 0), -1 none

    int nMinutosTramoColor = 29;
    unsigned cColorTramo1 = RGBCLINICA(255, 255, 255);
    unsigned cColorTramo2 = RGBCLINICA(192, 192, 192);

    // Centres ("code - name") and professionals ("code name", the first
    // item empty: all of them); the chosen items.
    QStringList aCentros;
    QStringList aProfesionales;
    QString cItemCentro;
    QString cItemProfesional;
    bool lSoloProfesionales = false;

    static const QStringList& diasSemana(); // "Lunes" ... "Domingo"
    static constexpr int ANIOMINIMO = 2018;
    static constexpr int ANIOMAXIMO = 2040;

    // Mode set-up (title, lists), then today.
    void Create();
    // The days of a month in 6 rows of 7 columns, Monday first; 0 outside it.
    static QList<QList<int>> diasMes(int nMes, int nAnio);
    // Reads the month's counts and builds its cells; the selection is lost.
    void creaMes(int nMes, int nAnio);
    void onChangeMes(int nMes);
    void onChangeAnio(int nAnio);
    // The month and the day again, keeping the selected day.
    void refreshAllandPosDay(int nDia = 0);
    void refreshCitas() { refreshAllandPosDay(); }
    // The selected day's list (cleared without a day).
    void refreshCitasDia();
    void onClickBrw(int nFila, int nCol); // from 1
    int getOcitaByDia(int nDia) const;     // the cell of the day, -1 none
    int getNcitasDia(const QDate& d) const;
    void setPosCalendar(int nDia);
    void setHoy();
    QDate diaSeleccionado() const; // null without one
    QString cabeceraDia() const;   // the selected day in letters, "" without one

    QString getCentro() const;
    QString getProfesional() const;
    QString getNombreProfesional() const;
    void setCentro(const QString& cItem);
    void setProfesional(const QString& cItem);
    void filtraSoloProfesionales(bool l);

    // Buttons of the mode beyond the ones every mode shows.
    QStringList botones() const;
    void setBtnsAltaCita();
    void setBtnsRecepcion();
    void setBtnsDefault();
    // Whether the option's letter lets the action run ("Dar Cita" ...).
    bool permite(const QString& cBoton) const;

    // The actions; true when something was written.
    bool darCita();
    bool delCita();
    bool cancelCita();
    bool llegada(const QString& cHora = QString(), bool lForzar = false);
    bool delLlegada();
    // The time dialog: "HH:MM", or "" when it was cancelled.
    static QString getHoraPaciente(const QString& cCabecera = QStringLiteral("Hora de llegada"));
    long long getIdCitaSelecBrw() const;
    // The report "clini_citasprof" of the selected day, printed at once;
    // true when it got out.
    bool informeCitasCalendario();

    // The bands of a list of times in order: minutes 00-29 and 30-59 of an
    // hour are two bands; each change of band switches between the two colours.
    static QList<TFilaHorario> setNumYcolorFILAcita(const QStringList& aHoras, int nMinutosTramo,
                                                    unsigned nColor1, unsigned nColor2);

    // The buttons' captions.
    inline static const QString BTN_CANCELAR = QStringLiteral("Cancelar Cita");
    inline static const QString BTN_DAR = QStringLiteral("Dar Cita");
    inline static const QString BTN_ELIMINAR = QStringLiteral("Eliminar Cita");
    inline static const QString BTN_LLEGADA = QStringLiteral("Llegada");
    inline static const QString BTN_ANULA_LLEGADA = QStringLiteral("Anula Llegada");

    // A time "HH:MM" from hours and minutes; out of range is 0.
    static QString textoHora(int nHora, int nMinuto);

private:
    void cargarListas();
    bool filaSeleccionada(int* nFila);
    TValor valorFila(const QString& cCampo) const;
    void setValorFila(const QString& cCampo, const TValor& v);
};

// Clinic centres: a fixed list of the installation, kept in "clinica.zrv"
// of the data folder (section [CENTROS], one "code=name" per centre); without
// it the one centre "001".
QList<QPair<QString, QString>> CENTROSCLINICA();
