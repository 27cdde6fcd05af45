#pragma once
// What was sold per product at the point of sale, since the last cash close
// or over a range of past closes, filtered by preparation place and family:
// the statement, the sorted rows with their totals, the chart's values and
// title, the closes to choose from and the data of the printed report.
//
// The screens (forms/TFormInfTactil) only show it; the touch sale screens
// open the report through the user-interface port (DLG_INFTACTIL).
#include "base/TDecimal.h"
#include "base/TValor.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TMarrayDataSet;
class TPGconnection;

inline const QString DLG_INFTACTIL = QStringLiteral("TFormInfTactil");
inline const QString TIT_INFTACTIL = QStringLiteral("Informe de Ventas por productos");
inline const QString TIT_ELIGECIERRES = QStringLiteral("Cierres del TPV");
inline const QString MSG_ELIGE_CIERRES = QStringLiteral("Elija que cierres quiere incluir en el informe");
inline const QString MSG_SIN_CIERRES = QStringLiteral("No existen cierres en la base de datos.");
inline const QString MSG_DESDE_MAYOR = QStringLiteral("La fecha y hora DESDE tiene que ser menor o igual que HASTA");
inline const QString MSG_NO_CREADO_FICHERO = QStringLiteral("No se ha creado el fichero:");
inline const QString TXT_ANTES_CIERRE = QStringLiteral("Antes del cierre");
inline const QString TXT_CIERRES_ANTERIORES = QStringLiteral("Cierres anteriores");
inline const QString TXT_DESDE_CIERRE = QStringLiteral("Desde Cierre Nº: ");
inline const QString TXT_HASTA_CIERRE = QStringLiteral("Hasta Cierre Nº: ");
inline const QString TIT_GRAFICA_INFTACTIL = QStringLiteral("Ventas de productos");
inline const QStringList LUGARES_INFTACTIL{"TODOS LOS LUGARES", "BARRA", "COCINA"};
inline const QStringList EXPRESADA_INFTACTIL{"UNIDADES", "IMPORTES"};

// One close of the list: register, number, date, time and weekday.
struct TCierreTPV {
    QString caja;
    qint64 ncierre = 0;
    QDate fechac;
    QString horac;
    QString diasemana;
    // "YYYYMMDD" + time: closes compare by it.
    QString clave() const;
    // Register + number without blanks, as the close list names it ("0112").
    QString codigo() const;
    // register/number date time weekday.
    QString etiqueta() const;
};

struct TFilaInfTactil {
    QString concepto;
    TDecimal totcant;
    TDecimal totimporte;
    QString lugarpreparacion;
};

class TMantInfTactil {
public:
    explicit TMantInfTactil(TPGconnection* oCon = nullptr);

    // Filters.
    enum Lugar { TODOS = 0, BARRA = 1, COCINA = 2 };
    int nLugar = TODOS;
    QString cFamilia;      // code of the family (and those below it); "" all
    QString cFamiliaLabel; // the family box's text
    bool lCierresAnteriores = false; // slider position 1
    bool lGraficaImportes = false;   // "Mostrar gráfica expresada en": IMPORTES

    // The closes chosen (empty: none) and their list "('0112','0113')".
    QList<TCierreTPV> aCierresSelect;
    QString cierresSelect;
    QString cDesdeLabel, cHastaLabel;

    // The column that carries the sort mark (0 none, 1 concept, 2 units,
    // 3 amount) and its direction.
    int nColOrden = 0;
    bool lOrdenAsc = true;

    // The statement of "Calcular" and its bound values.
    QString sql(QList<TValor>* aParams) const;
    // Runs it; false (after the connection reported the error) on failure.
    bool calcular();
    QList<TFilaInfTactil> aFilas;
    QStringList aHeaderoMem{"concepto", "totcant", "totimporte", "lugarpreparacion"};

    // A header click: sorts the rows by column n (1..3) ascending, or
    // descending when it already was, and marks it.
    void ordenar(int nCol);
    void ordenar(int nCol, bool lAsc);

    TDecimal totalUnidades() const;
    TDecimal totalImportes() const;
    QStringList etiquetasGrafica() const; // the first 15 characters of each concept
    QList<TDecimal> valoresGrafica() const;
    QString tituloGrafica() const;

    // The closes dialog.
    static QList<TCierreTPV> cierres(TPGconnection* oCon);
    // The rows from nDesde to nHasta (from 1, either direction) of aLista;
    // with either 0 nothing is chosen.
    void elegirCierres(const QList<TCierreTPV>& aLista, int nDesde, int nHasta);
    // A "from" close later than the "to" one is refused.
    static bool rangoValido(const TCierreTPV& oDesde, const TCierreTPV& oHasta);
    static QString diaSemana(int nDiaSQL); // to_char(..,'D'): 1 Sunday .. 7 Saturday

    // The two data sets of the printed report.
    TMarrayDataSet memCabecera() const;
    TMarrayDataSet memBrowse() const;
    inline static const QString INFORME = QStringLiteral("inftactil");

private:
    TPGconnection* oCon_;
};
