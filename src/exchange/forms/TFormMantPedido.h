#pragma once
// "Pedidos" (action "zorvwebshop"), a page of the process folder made after
// the web-shop login: the shop's orders with their totals and state, the
// lines of the selected one, and the side bar of order work.
#include "exchange/TmantPedido.h"
#include "ui/TFormFolder.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;

class TFormMantPedido : public TFormFolder {
    Q_OBJECT
public:
    // oMant: a controller already logged in; the page owns it.
    TFormMantPedido(QTabWidget* oFolder, std::unique_ptr<TmantPedido> oMant, const QString& cPermiso = QString());
    ~TFormMantPedido() override;

    TmantPedido& mant() { return *oMant_; }
    QTableWidget* oBrwCab = nullptr;
    QTableWidget* oBrwLin = nullptr;
    QLabel* oBannerLin = nullptr;
    QPushButton* oBtnMostrar = nullptr;
    QPushButton* oBtnGrabar = nullptr;
    QPushButton* oBtnEliminarPedido = nullptr;
    QPushButton* oBtnEliminarGrabados = nullptr;
    QPushButton* oBtnEliminarLinea = nullptr;
    QPushButton* oBtnImprimir = nullptr;
    QPushButton* oBtnConfiguracion = nullptr;
    QPushButton* oBtnActualizar = nullptr;
    QPushButton* oBtnEntrar = nullptr;
    QPushButton* oBtnLimpiar = nullptr;
    QPushButton* oBtnSalir = nullptr;

    // The list again, on order cPedido when it is still there (else the
    // first) and on its line nLinea (or the last).
    void loadCabPedidos(const QString& cPedido = QString(), int nLinea = 0);
    void loadLinPedidos();
    void salir();

    // The shop's settings and synchronisation windows (filled at start-up);
    // the settings window returns true when it saved.
    inline static std::function<bool(TFormMantPedido&)> bConfiguracion;
    inline static std::function<void(TFormMantPedido&)> bSincronizar;

    inline static const QString TITULO = QStringLiteral("Pedidos");
    inline static const QString CABECERA = QStringLiteral("Pedidos en la Web");
    inline static const QString MSG_CAMBIO_EMPRESA =
        QStringLiteral("Ha cambiado de empresa en la configuración.\r\n"
                       "Tiene que cambiar de empresa para seguir trabajando con ZorvWebshop.");

protected:
    void CreateForm() override;
    void OnInitialize() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void alCambiarPedido();
    void configuracion();
    bool puedeModificar() const;

    std::unique_ptr<TmantPedido> oMant_;
    QString cPermiso_;
};
