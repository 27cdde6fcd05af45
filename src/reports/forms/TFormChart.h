#pragma once
// "Estadísticas Gráficas": the user chooses one of five sales and purchase
// statistics and its year or months; "Generar Gráfica" draws it in the
// picture: bars, a pie, the two-year comparison, or sales and purchases
// with the profit per month below.
#include "reports/TChartExec.h"
#include "ui/TForm.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TPGconnection;

// Draws a statistic by its layer (1 bars, 2 pie, 5 two-year comparison,
// 6 sales and purchases with the profit).
void PINTARESTADISTICA(QPainter& p, const QRect& r, const TEstadistica& e);

class TLienzoEstadistica : public QWidget {
public:
    explicit TLienzoEstadistica(QWidget* oPadre = nullptr) : QWidget(oPadre) {}
    void setEstadistica(const TEstadistica& e);
    void limpiar();
    bool lVacio = true;
    TEstadistica oEstadistica;
    QImage imagen() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class TFormChart : public TForm {
    Q_OBJECT
public:
    explicit TFormChart(TPGconnection* oConexion, QWidget* oPadre = nullptr);

    // Opens the screen modally on the company connection.
    static void mostrar(TPGconnection* oConexion, QWidget* oPadre = nullptr);

    // Statistic 1 to 5.
    int nEstadistica() const;
    void setEstadistica(int n);
    // "Generar Gráfica".
    void generar();

    QListWidget* oLista = nullptr;
    QComboBox* oAnio = nullptr;
    QComboBox* oAnio2 = nullptr;
    QComboBox* oMesDesde = nullptr;
    QComboBox* oMesHasta = nullptr;
    QRadioButton* oTarta = nullptr;
    QRadioButton* oBarras = nullptr;
    QPushButton* oGenerar = nullptr;
    QLabel* oLblAnio2 = nullptr;
    QLabel* oLblMes = nullptr;
    QLabel* oLblHasta = nullptr;
    TLienzoEstadistica* oImagen = nullptr;
    TChartExec oExec;

    inline static const QString TITULO = QStringLiteral("Estadísticas Gráficas");
    inline static const QStringList ESTADISTICAS{
        QStringLiteral("1. Ventas por mes"), QStringLiteral("2. Compras por mes"),
        QStringLiteral("3. Compras-Ventas-Beneficios por mes"), QStringLiteral("4. Ventas, comparativa 2 años"),
        QStringLiteral("5. Ventas por familias y año")};

private:
    void mostrarControles();
};
