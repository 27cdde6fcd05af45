#pragma once
// The order-serving screen of a weighing station: the pending orders, the
// lines of the order being served and the raw materials of the selected
// line, with large touch keys. The rules are in TMantScanPedidosZadivid.
#include "production/TMantScanPedidosZadivid.h"
#include "ui/TForm.h"

#include <QRect>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;
class TZadividPesar;

class TFormScanPedidosZadivid : public TForm {
    Q_OBJECT
public:
    // Opens the terminal's scale (and its display strip) unless told not to.
    explicit TFormScanPedidosZadivid(TPGconnection* oCon, const QString& cTerminal, bool lAbrirBascula = true,
        QWidget* oPadre = nullptr);
    ~TFormScanPedidosZadivid() override;

    std::unique_ptr<TMantScanPedidosZadivid> oMant;
    std::unique_ptr<TZadividPesar> oZadivid;
    bool lPantallaShowPedidos = true;
    bool lIniciado = false;
    QString cPermiso;

    QLabel* oTitulo = nullptr;
    QLabel* oTituloMP = nullptr;
    QTableWidget* oBrwPedidos = nullptr;
    QTableWidget* oBrwLineas = nullptr;
    QTableWidget* oBrwMP = nullptr;

    // Order list keys.
    QPushButton *oBtnServirPedido = nullptr, *oBtnFinPedido = nullptr, *oBtnDeshacerPedido = nullptr,
                *oBtnRefrescar = nullptr, *oBtnEnvasarMulti = nullptr, *oBtnStockNecesario = nullptr,
                *oBtnNotas = nullptr, *oBtnLiberar = nullptr, *oBtnSalir = nullptr;
    // Serving keys.
    QPushButton *oBtnServirStock = nullptr, *oBtnPreparar = nullptr, *oBtnNuevaLinea = nullptr,
                *oBtnDeshacerLinea = nullptr, *oBtnUnidades = nullptr, *oBtnEnvasar = nullptr, *oBtnEtiqueta = nullptr,
                *oBtnVolver = nullptr;
    // Raw-material keys.
    QPushButton *oBtnLoteMP = nullptr, *oBtnNuevaLineaMP = nullptr, *oBtnSustituto = nullptr,
                *oBtnDeshacerMP = nullptr, *oBtnVolverMP = nullptr;
    QPushButton *oBtnArriba = nullptr, *oBtnAbajo = nullptr;
    QLabel* oLblPagina = nullptr;

    // Shown as from the menu: below the scale's strip when there is one,
    // else maximised.
    void mostrarEnPantalla();
    // The part of the screen the form takes: all of it but the strip.
    QRect areaBajoVisor() const;
    // First show: the clean-up and the list.
    void onInitServir();
    void refrescar();
    void mostrarPedidos();
    void mostrarLineas();
    void mostrarMP();
    void toggleMPfull();
    void refrescarBotones();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void colocar();
    void accion(const std::function<bool()>& f);
    QTableWidget* rejilla(const QStringList& aCabeceras);
    bool lRefrescando = false;
};

// Opens the screen from the menu (modal); cPermiso: the option's letter.
int ABRIRFABRICAR(const QString& cPermiso, QWidget* oPadre);
