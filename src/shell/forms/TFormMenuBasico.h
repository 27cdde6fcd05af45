#pragma once
// The program's plain main window: company label, the two clickable footers
// (company and user), the status bar with the terminal and server, and a
// list of what this version cannot do yet at start. The editions' own main
// windows replace it through the start-up's window slot.
#include "shell/TVentanaPrincipal.h"
#include "ui/TForm.h"

#include <QMainWindow>

class QLabel;
class QStatusBar;

class TFormMenuBasico : public QMainWindow, public TVentanaPrincipal {
    Q_OBJECT
public:
    explicit TFormMenuBasico(const TEleccionVentana& e, QWidget* oParent = nullptr);
    ~TFormMenuBasico() override;

    bool tieneEtiquetaUsuario() const override { return oLabelNombreUsu != nullptr; }
    bool tieneEtiquetaEmpresa() const override { return oLabelEmpresaActual != nullptr; }
    void setTextoEmpresaActual(const QString& c) override;
    void setPieEmpresa(const QString& c) override;
    void setPieUsuario(const QString& c) override;
    void setEstado(const QString& c) override;
    void setTitulo(const QString& c) override { setWindowTitle(c); }
    void alPulsarPies(std::function<void()> bEmpresa, std::function<void()> bUsuario) override;
    void ajustar(const TEleccionVentana& e) override;
    void mostrarMaximizada() override { MOSTRARMAXIMIZADA(this); }
    bool hayFichasAbiertas() const override { return false; }
    void tomarFoco() override
    {
        raise();
        activateWindow();
    }
    void setPendientes(const QStringList& a) override;
    void cerrar() override { close(); }

    QLabel* oLabelEmpresaActual = nullptr;
    QLabel* oTexto2 = nullptr;          // company footer
    QLabel* oLabelNombreUsu = nullptr;  // user footer
    QLabel* oLabelPendientes = nullptr;
    QLabel* oLogo = nullptr;
    QLabel* oStatusItem = nullptr;      // first item of the status bar

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<void()> bEmpresa_;
    std::function<void()> bUsuario_;
};
