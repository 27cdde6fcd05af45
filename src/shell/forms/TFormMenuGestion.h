#pragma once
// The main window of the back-office editions and of the shop and cash
// point-of-sale editions: the edition menu, the process folder, the edition
// logo, the coloured footer band with the company name, the status bar with
// the terminal and the two footers, the touch-sale button of the "ZEDUDIDIZA"
// edition and, in technician mode, the technician buttons.
//
// Technician buttons whose work belongs to another subsystem call the
// function registered under their caption (registrarBotonTecnico); until
// then they answer "Opción no disponible".
#include "shell/forms/TFormMenuBase.h"

#include <QHash>

class QLabel;
class QPushButton;
class QToolButton;
class QFrame;

class TFormMenuGestion : public TFormMenuBase {
    Q_OBJECT
public:
    explicit TFormMenuGestion(QWidget* oPadre = nullptr);

    bool tieneEtiquetaEmpresa() const override { return oLabelEmpresaActual != nullptr; }
    void setTextoEmpresaActual(const QString& c) override;
    void ajustar(const TEleccionVentana& e) override;
    // Nothing to refresh on this window.
    void changeFotoBotonTPV() override {}

    void FormInitialize();
    void BtnBmp20Click();
    void setLogo(const QString& cImagen);

    QLabel* oImageNombreModulo = nullptr;
    QWidget* oBevel5 = nullptr; // footer band
    QLabel* oLabelEmpresaActual = nullptr;
    QLabel* oLabel3 = nullptr;  // weighing-software certificate
    QFrame* oBevel1 = nullptr;
    QFrame* oBevel6 = nullptr;
    QToolButton* oBtnMenuTPVTactil = nullptr;
    // The web-shop orders page: shown while the menu offers it to the user.
    QToolButton* oBtnPedidosWeb = nullptr;
    QList<QPushButton*> aBotonesTecnico;

    // The work of a technician button by its caption, on this window.
    static void registrarBotonTecnico(const QString& cCaption, std::function<void(TFormMenuGestion&)> b);
    static QStringList botonesTecnico();

    inline static const QString TEXTO_EMPRESA_INICIAL = QStringLiteral("Empresa Actual: Sin configurar");
    inline static const QString TEXTO_CERTIFICADO = QStringLiteral(
        "Software de pesaje certificado por organismo notificado conforme al artículo 13 de la Directiva "
        "2014/31/UE");
    inline static const QString MSG_ARTICULOS_NO = QStringLiteral("No puede entrar en articulos");
    inline static const QString MSG_ARTICULOS_SI = QStringLiteral("SIII puede entrar en articulos");

    inline static const QString ACCION_PEDIDOS_WEB = QStringLiteral("zorvwebshop");

protected:
    void colocar() override;
    void alCambiarMenu() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pulsarTecnico(const QString& cCaption);
    QString cFondo_ = QStringLiteral("Fondo_DURUROVAVUZ");
};
