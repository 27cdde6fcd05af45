#pragma once
// The sales and purchase statistics of the "Estadísticas Gráficas" screen:
// each builds its SQL over the invoice tables, runs it on the company
// connection and hands the rows, with their titles and totals
// (TChartDatosLL), to the drawing side. Rows have four columns: ejex (the
// category), ejey (the amount), ejez (the series: 0 or 1, or the year) and
// nummes (the month, or the family code as a number). Month names are the
// program's own Spanish ones, whatever the server's language.
#include "base/TValor.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TPGconnection;

struct TFilaChart {
    QString ejex;
    TDecimal ejey;
    int ejez = 0;
    int nummes = 0;
};

// The chart data set "oMemChartDatos": titles, totals and the layer shown
// (1 bars, 2 pie, 5 two-year comparison, 6 sales, purchases and profit).
class TChartDatosLL {
public:
    QString tituloChart1, tituloChart2, tituloChart3;
    QString tituloChartX1, tituloChartX2, tituloChartX3;
    QString tituloChartY1, tituloChartY2, tituloChartY3;
    QString Filtro;
    TDecimal nSumTotalY;
    TDecimal nSumTotalY2;
    int nDatosYconCeros = 0;
    int nDatosYsinCeros = 0;
    int nCapa = 1;

    // Two series when there is more than one row and the first two differ in ejez.
    static bool dosSeries(const QList<TFilaChart>& aFilas);
    // Computes the totals from the rows.
    void calcula(const QList<TFilaChart>& aFilas);
    // Computes the totals and returns the data set's fields, in order.
    QList<QPair<QString, QVariant>> getoMem(const QList<TFilaChart>& aFilas);

    inline static const QString NOMBRE = QStringLiteral("oMemChartDatos");
};

// A statistic ready to draw.
struct TEstadistica {
    QString cSelect;
    QList<TFilaChart> aFilas;
    TChartDatosLL oDatos;
    // By category: the first series, the second (two series only) and, for
    // sales and purchases, the profit (first - second).
    QStringList aCategorias;
    QList<TDecimal> aSerie1;
    QList<TDecimal> aSerie2;
    QList<TDecimal> aBeneficio;
    void agrupar();
};

class TChartExec {
public:
    explicit TChartExec(TPGconnection* oConexion) : oCon(oConexion) {}

    // Each builds its statistic and renders it (genGraph); false when
    // nothing was drawn (after its message).
    bool ventasMes(const QString& cAnio, bool lTarta = false);
    bool comprasMes(const QString& cAnio, bool lTarta = false);
    bool ventasComprasMes(const QString& cAnio);
    bool ventasMes2Anios(const QString& cAnio, const QString& cAnio2);
    bool ventasFamilias(const QString& cAnio, const QString& cMesDesde, const QString& cMesHasta);

    // The statistic's SQL: $1 and $2 are the period's first and last day.
    static QString getSelect_VentasMes();
    static QString getSelect_ComprasMes();
    static QString getSelect_VentasComprasMes();
    // $1..$4: first and last day of the first year, then of the second.
    static QString getSelect_VentasMes2Anios();
    static QString getSelect_VentasFamilias();

    // Runs the SQL, makes the rows and hands them to bRender.
    bool genGraph(const QString& cSelect, const QList<TValor>& aParams, TChartDatosLL oDatos);

    // "Ene" ... "Dic".
    static QString mesCorto(int nMes);

    // Draws the statistic (the screen sets it).
    std::function<void(const TEstadistica&)> bRender;
    // On a technician's terminal the SQL of statistic 3 is written here.
    QString cFicheroLog;
    bool lTecnico = false;
    TEstadistica oUltima;

    inline static const QString MSG_VACIO = QStringLiteral("Vacío el cSelect");
    inline static const QString MSG_SIN_DATOS = QStringLiteral("No existen datos para poder generar estadística");

private:
    // One year's statistic per month, as bars or a pie.
    bool porMeses(const QString& cSql, const QString& cTitulo, const QString& cTituloY, const QString& cAnio, bool lTarta);
    TPGconnection* oCon = nullptr;
};
