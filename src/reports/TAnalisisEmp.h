#pragma once
// The figures of the business analysis screen for a period: invoices issued
// and received per series with their totals, profit and its percentage, the
// monthly means, and the sales, purchases and profit per month of its three
// charts. Only sale documents (tipodoc 'SV') count as sales; the period and
// the series reach SQL as bound parameters.
#include "base/TDecimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TPGconnection;

struct TFilaSerieAnalisis {
    QString cSerie;
    long long nFacturas = 0;
    TDecimal nTotal;
};

// One chart: a bar per month returned, labelled with the month's name.
struct TSerieMeses {
    QList<int> aMeses;
    QStringList aEtiquetas;
    QList<TDecimal> aValores;
};

struct TResultadoAnalisis {
    bool lOk = false;
    QList<TFilaSerieAnalisis> aVentas;
    QList<TFilaSerieAnalisis> aCompras;
    TDecimal nVentas;
    TDecimal nCompras;
    TDecimal nBeneficio;
    TDecimal nPorcentaje;
    int nMeses = 0;
    TDecimal nMediaVentas;
    TDecimal nMediaCompras;
    TDecimal nMediaDif;
    TDecimal nPorcMedias;
    TSerieMeses oGrafVentas;
    TSerieMeses oGrafCompras;
    TSerieMeses oGrafBen;
};

class TAnalisisEmp {
public:
    explicit TAnalisisEmp(TPGconnection* oConexion) : oCon(oConexion) {}

    // The analysis of the period for the series typed in the first edit
    // (empty: every series). lOk false when a statement failed.
    TResultadoAnalisis calcular(const QDate& dDesde, const QDate& dHasta, const QString& cSerie1) const;

    TSerieMeses calcGrafVentas(const QDate& dDesde, const QDate& dHasta, const QString& cSerie1) const;
    TSerieMeses calcGrafCompras(const QDate& dDesde, const QDate& dHasta, const QString& cSerie1) const;
    TSerieMeses calcGrafBen(const QDate& dDesde, const QDate& dHasta, const QString& cSerie1) const;

    // The series bounds: empty gives from two blanks to "zz", else that series alone.
    static QPair<QString, QString> limitesSerie(const QString& cSerie1);
    // "Enero" ... "Diciembre".
    static QString nombreMes(int nMes);

    // The texts of the screen's labels.
    static QString textoTotal(const QString& cCabecera, const TDecimal& n);   // "VENTAS 1,234.00 "
    static QString textoBeneficio(const TDecimal& n);                         // " Benef.: ... "
    static QString textoPorcentaje(const TDecimal& n);                        // "   12.50 %"
    static QString textoMedias(int nMeses);                                   // "2. Medias por Mes en 4 meses"

    inline static const QString TITULO = QStringLiteral("Análisis Business Intelligence  (Estado de la Empresa)");
    inline static const QString MSG_ESPERA = QStringLiteral("Chequeando series y facturas");
    inline static const QString MASCARA_TOTAL = QStringLiteral("999,999,999.99");
    inline static const QString MASCARA_FACTURAS = QStringLiteral("999,999");
    inline static const QString MASCARA_PORCENTAJE = QStringLiteral("9999.99 %");

private:
    bool porSeries(const QString& cSql, const QDate& dDesde, const QDate& dHasta, const QString& cSerie1,
                   QList<TFilaSerieAnalisis>& aFilas) const;
    TSerieMeses porMeses(const QString& cSql, const QDate& dDesde, const QDate& dHasta, const QString& cSerie1) const;
    TPGconnection* oCon = nullptr;
};

// The number of calendar months a period touches; 0 when it ends before it starts.
int DIFMESES(const QDate& dDesde, const QDate& dHasta);
