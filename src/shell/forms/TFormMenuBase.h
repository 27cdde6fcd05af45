#pragma once
// What every main window of the editions shares: the edition's menu bar,
// the process folder in which menu options open as pages, the status bar
// with the terminal item and the two clickable footers (user, company), the
// routing of keys to the page in front, the technician SQL console on
// Alt+F5, and no close box (the program ends through "Salir").
#include "shell/TVentanaPrincipal.h"
#include "ui/TForm.h"

#include <QMainWindow>
#include <QTabWidget>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QStatusBar;
class TFolderResize;
class TModulos;
struct TNodoMenu;
class QMenuBar;

// The process folder: says when its last page has gone.
class TFolderProcesos : public QTabWidget {
    Q_OBJECT
public:
    explicit TFolderProcesos(QWidget* oPadre = nullptr) : QTabWidget(oPadre) {}
signals:
    void vaciada();

protected:
    void tabRemoved(int) override
    {
        if (count() == 0)
            emit vaciada();
    }
};

// The menu bar of a menu tree; choosing an item calls bAccion with its action.
QMenuBar* CREAOMENUQT(const TNodoMenu& oMenu, const std::function<void(const QString&)>& bAccion,
                      QWidget* oPadre = nullptr);

class TFormMenuBase : public QMainWindow, public TVentanaPrincipal {
    Q_OBJECT
public:
    // nAnchoIndicador: width of the Insert / Caps / Num indicators;
    // cFuenteFolder: the folder's tab font.
    TFormMenuBase(int nAnchoIndicador, const QString& cFuenteFolder, QWidget* oPadre = nullptr);
    ~TFormMenuBase() override;

    // TVentanaPrincipal
    bool tieneEtiquetaUsuario() const override { return oLabelNombreUsu != nullptr; }
    bool tieneEtiquetaEmpresa() const override { return false; }
    void setTextoEmpresaActual(const QString&) override {}
    void setPieEmpresa(const QString& c) override;
    void setPieUsuario(const QString& c) override;
    void setEstado(const QString& c) override;
    void setTitulo(const QString& c) override { setWindowTitle(c); }
    void alPulsarPies(std::function<void()> bEmpresa, std::function<void()> bUsuario) override;
    void ajustar(const TEleccionVentana&) override {}
    void mostrarMaximizada() override { MOSTRARMAXIMIZADA(this); }
    bool hayFichasAbiertas() const override;
    void refrescarMenu() override { update(); }
    void tomarFoco() override;
    void cerrar() override;

    // The edition's menu on this window; it is replaced whenever the menu is
    // built again (another user logs in).
    void setMenu(const std::shared_ptr<TModulos>& oModulos);
    // Runs a menu action through the dispatcher, on this window.
    bool ejecutar(const QString& cAccion);
    // The menu offers "Salir" to this user (an enabled entry).
    bool menuConSalir() const;
    // The menu offers the action to this user (an enabled entry).
    bool menuConAccion(const QString& cAccion) const;

    // Keys for the page in front (none open: the key is ignored).
    void FormKeyDown(int nTecla, Qt::KeyboardModifiers nFlags = Qt::NoModifier);
    void FolderProcesosChanging(int nNuevo);
    void FolderProcesosHide();
    void delCache(bool lInformes = true, bool lImagenes = true);

    QWidget* oPanel = nullptr; // the client area
    TFolderProcesos* oFolderProcesos = nullptr;
    TFolderResize* oFolderResize = nullptr;
    QStatusBar* oStatusBar1 = nullptr;
    QLabel* oItemTerminal = nullptr;
    QLabel* oIconoTerminal = nullptr;
    QLabel* oIndicadorIns = nullptr;
    QLabel* oIndicadorCaps = nullptr;
    QLabel* oIndicadorNum = nullptr;
    QLabel* oLabelNombreUsu = nullptr; // user footer
    QLabel* oTexto2 = nullptr;         // company footer

    // The technician SQL console (Alt+F5), modal over the window.
    static inline std::function<void(QWidget* oPropietario)> bConsolaSQL;
    // Closes the on-screen keyboard (when one is open).
    static inline std::function<void()> bCerrarTeclado;

    inline static const QColor COLOR_BANDA{199, 76, 20};
    // A rule in the band's colour (the windows' separators).
    static QFrame* regla(QWidget* oPadre);
    inline static const QColor COLOR_TEXTO_HOVER{79, 121, 151};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Places the window's own parts when the client area changes size.
    virtual void colocar() {}
    // After the menu was set or built again.
    virtual void alCambiarMenu() {}
    void cerrarTeclado();

private:
    QWidget* paginaActual() const;
    void actualizarCierre();
    bool lSalir_ = false;
    bool lAltSolo_ = false;
    bool lReenviando_ = false;
    std::function<void()> bEmpresa_;
    std::function<void()> bUsuario_;
    std::weak_ptr<TModulos> oModulos_;
};
