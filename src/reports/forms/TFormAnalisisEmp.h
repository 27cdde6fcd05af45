#pragma once
// The business analysis window: invoices issued and received per series in a
// period, profit, monthly means and three charts per month (sales,
// purchases, profit). Opened modally from the management window's
// technician button "Analisis Empresa".
#include "reports/TAnalisisEmp.h"
#include "ui/TForm.h"

class QLabel;
class QTableWidget;
class QTabWidget;
class TDateEdit;
class TEdit;
class TPGconnection;
class TXgrafica;

class TFormAnalisisEmp : public TForm {
    Q_OBJECT
public:
    explicit TFormAnalisisEmp(TPGconnection* oConexion, QWidget* oPadre = nullptr);

    // "Chequear": the whole analysis, from scratch.
    void BtnBmp4Click();
    void calcGrafVentas();
    void calcGrafCompras();
    void calcGrafBen();

    TDateEdit* oDesde = nullptr;
    TDateEdit* oHasta = nullptr;
    TEdit* oSerie1 = nullptr;
    TEdit* oSerie2 = nullptr;
    QTableWidget* oListaVentas = nullptr;
    QTableWidget* oListaCompras = nullptr;
    QLabel* oLblVentas = nullptr;
    QLabel* oLblCompras = nullptr;
    QLabel* oLblBeneficio = nullptr;
    QLabel* oLblPorcentaje = nullptr;
    QLabel* oLblMedias = nullptr;
    QLabel* oLblMediaVentas = nullptr;
    QLabel* oLblMediaCompras = nullptr;
    QLabel* oLblMediaDif = nullptr;
    QLabel* oLblPorcMedias = nullptr;
    QTabWidget* oPestanas = nullptr;
    TXgrafica* oGrafVentas = nullptr;
    TXgrafica* oGrafCompras = nullptr;
    TXgrafica* oGrafBen = nullptr;
    TResultadoAnalisis oResultado;

private:
    TXgrafica* grafica(const QString& cTitulo);
    void llenar(QTableWidget* oLista, const QList<TFilaSerieAnalisis>& a);
    void pintar(TXgrafica* g, const TSerieMeses& s);
    QDate desde() const;
    QDate hasta() const;
    TAnalisisEmp oAnalisis;
};
