#pragma once
// The splash form: a picture, " INICIANDO SISTEMA...", a two-pixel progress
// bar along its bottom edge and, at the right, the clickable "F2 [n]" label.
// nSegs ticks of nIntervalSeg seconds after it is shown (one second with the
// defaults) its timer runs the start-up (bInicio), once. F2 or a click on the
// label opens the server settings first (bConfigServidor), with the timer
// stopped and the splash hidden.
#include "shell/TVentanaPrincipal.h"
#include "ui/TForm.h"

#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

class TFormAcercaDeTesmora : public TForm, public TPantallaInicio {
    Q_OBJECT
public:
    explicit TFormAcercaDeTesmora(QWidget* oParent = nullptr);

    int nSegs = 0;
    int nIntervalSeg = 1;
    bool lExeIsRun = false;
    std::function<void(TFormAcercaDeTesmora&)> bInicio;
    std::function<void()> bConfigServidor;

    // TPantallaInicio
    void incMeter() override;
    void endMeter() override;
    void ocultar() override { hide(); }
    void mostrar() override { show(); }
    void setFondo(const QString& cImagen) override;

    void configServidor();
    int nContador() const { return nContador_; }

    inline static const QString TEXTO = QStringLiteral(" INICIANDO SISTEMA...");
    inline static const QString FONDO_INICIAL = QStringLiteral("AcercaDeInicio1");

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override {} // Esc does not end the splash: the start-up does

private:
    void tic();
    void initAplicacion();
    void refrescarF2();

    QLabel* oFondo = nullptr;
    QLabel* oTexto = nullptr;
    QLabel* oLabelF2 = nullptr;
    QProgressBar* oMeter = nullptr;
    QTimer* oTimer = nullptr;
    int nContador_ = 0;
    bool lCerrado_ = false;
};

// A picture of the program by name: the resource ":/imagenes/<name>.png"
// when the program carries one, otherwise one painted here.
QPixmap IMAGENVANTORA(const QString& cNombre, const QSize& tamano);
