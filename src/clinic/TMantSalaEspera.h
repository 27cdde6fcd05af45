#pragma once
// The waiting room of one professional at one centre: today's appointments
// that are the professional's or nobody's, each in its attendance state
// (not arrived, waiting, in consultation, left) by its three times, the
// counts of each state, the sessions done and the treatment's protocol of
// the selected appointment, and the steps that move an appointment forward
// or one step back. The screen (forms/TFormSalaEspera) shows what this holds;
// questions and the time dialog go through the user-interface port.
//
// A time is "HH:MM"; a blank (empty, spaces or NULL) one has not happened.
#include "clinic/TFichaClinica.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class TPGconnection;
class TProceso;

class TMantSalaEspera {
public:
    enum TEstadoCita { NO_LLEGADO = 0, ESPERANDO = 1, EN_CONSULTA = 2, HA_SALIDO = 3 };
    enum TPaso { LLEGADA = 0, ENTRADA = 1, SALIDA = 2 };

    // cPermiso: the option's letter ("C" and "N" leave the list to look at).
    TMantSalaEspera(TPGconnection* oCon, const QString& cCentro, const QString& cCodigoProf,
                    const QString& cNombreProf, const QString& cPermiso = QString());
    ~TMantSalaEspera();
    TMantSalaEspera(const TMantSalaEspera&) = delete;
    TMantSalaEspera& operator=(const TMantSalaEspera&) = delete;

    TPGconnection* oCon;
    std::shared_ptr<TProceso> oProceso;
    QString centro;
    QString codigoprof;
    QString nombreprof;
    QString cPermiso;
    int nTipoCalendario = 4;
    QString cTitle;
    unsigned nColorTitulo = 0;

    // The centre and professional lists (shown fixed on the kiosk's ones).
    QStringList aCentros;
    QStringList aProfesionales;
    QString cItemCentro;
    QString cItemProfesional;

    TFilasClinica oMemCitas; // today's list
    int nFilaSel = -1;       // selected row (from 0), -1 none
    std::array<int, 4> aNumEstados{};
    QString cLineaPaciente; // "(n sesiones) name Diagnóstico: description"
    QString cProtocolo;     // the read-only protocol box

    // The professional each appointment had before its entry was given in
    // this window (code, name), by appointment id.
    QHash<long long, QPair<QString, QString>> aProfAnt;

    void Create();
    void refreshCitasDia();
    void refreshAllandPosDay() { refreshCitasDia(); }
    // Classifies the rows and gives the number of appointments.
    int getTiposCitas();
    // "No ha llegado (n)" ... "Ha salido (n)    [Total citas en el día: N]".
    QString textoContador(int nEstado) const;
    QString cabeceraDia() const; // today in letters

    static bool horaVacia(const TValor& v);
    static int estadoCita(const TValor& llegada, const TValor& entrada, const TValor& salida);
    static unsigned colorEstado(int nEstado);
    int estadoFila(int nFila) const;

    void setFilaSel(int nFila);
    void showTratamiento();
    long long getIdCitaSelecBrw() const;
    QString getCentro() const { return centro; }
    QString getProfesional() const { return codigoprof; }

    bool permite() const;
    QStringList botones() const;

    // The steps on the selected appointment; true when something was written.
    bool llegada(const QString& cHora = QString(), bool lForzar = false);
    bool entraConsulta(const QString& cHora = QString(), bool lForzar = false);
    bool saleConsulta(const QString& cHora = QString(), bool lForzar = false);
    bool delLlegada();
    bool delEntraConsulta();
    bool delSaleConsulta();
    static QString getHoraPaciente(const QString& cCabecera = QStringLiteral("Hora de llegada"));

    // Why a step or its undo is refused on a row's times ("" when it is not).
    static QString motivoPaso(int nPaso, const TValor& llegada, const TValor& entrada, const TValor& salida,
                              bool lForzar = false);
    static QString motivoAnular(int nPaso, const TValor& llegada, const TValor& entrada, const TValor& salida);

    inline static const QString BTN_LLEGADA = QStringLiteral("Llegada");
    inline static const QString BTN_ANULA_LLEGADA = QStringLiteral("Anula Llegada");
    inline static const QString BTN_ENTRAR = QStringLiteral("Entrar Consulta");
    inline static const QString BTN_SALIR_CONSULTA = QStringLiteral("Salir Consulta");
    inline static const QString BTN_ANULA_ENTRADA = QStringLiteral("Anula Entrada");
    inline static const QString BTN_ANULA_SALIDA = QStringLiteral("Anula Salida");

private:
    bool darPaso(int nPaso, const QString& cHora, bool lForzar);
    bool anularPaso(int nPaso);
    // motivoPaso on the selected row's times.
    QString motivoPasoFila(int nPaso, bool lForzar) const;
    bool filaSeleccionada();
    TValor valorFila(const QString& cCampo) const;
    void setValorFila(const QString& cCampo, const TValor& v);
    // Reads the selected row's times and professional again from the table.
    void releerFila();
};
