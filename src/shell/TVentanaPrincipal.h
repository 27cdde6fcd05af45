#pragma once
// What the start-up sequence needs from the splash form and from the main
// window, whatever screen stands behind them (the Qt forms of shell/forms,
// the main windows of each edition, or a test's stand-in).
#include <QString>
#include <QStringList>
#include <functional>

// The splash form shown while the program starts.
class TPantallaInicio {
public:
    virtual ~TPantallaInicio() = default;
    virtual void incMeter() = 0;                       // one step of the progress bar
    virtual void endMeter() = 0;                       // closes the splash
    virtual void ocultar() = 0;
    virtual void mostrar() = 0;
    virtual void setFondo(const QString& cImagen) = 0; // background picture by name
};

// Which main window an edition gets, with its adjustments.
struct TEleccionVentana {
    enum class Tipo { Gestion, TactilHosteleria2, TactilBalanza };
    Tipo eTipo = Tipo::Gestion;
    QString cSplash;              // splash background to set ("" none)
    QString cLogo;                // edition logo picture ("" none)
    bool lOcultarLabel3 = false;
    bool lMostrarBotonTPV = false;
    bool lOcultarBoton4 = false;  // scale window: the fourth flat button
    bool operator==(const TEleccionVentana&) const = default;
};

// The edition's main window, as start-up binds it.
class TVentanaPrincipal {
public:
    virtual ~TVentanaPrincipal() = default;

    // Start-up refuses a window without a user label.
    virtual bool tieneEtiquetaUsuario() const = 0;
    virtual bool tieneEtiquetaEmpresa() const = 0;
    virtual void setTextoEmpresaActual(const QString& cTexto) = 0; // company label
    virtual void setPieEmpresa(const QString& cTexto) = 0;         // company footer
    virtual void setPieUsuario(const QString& cTexto) = 0;         // user footer
    virtual void setEstado(const QString& cTexto) = 0;             // first status-bar item
    virtual void setTitulo(const QString& cTexto) = 0;
    // Clicks on the two footers.
    virtual void alPulsarPies(std::function<void()> bEmpresa, std::function<void()> bUsuario) = 0;
    virtual void ajustar(const TEleccionVentana& e) = 0;           // edition adjustments
    virtual void mostrarMaximizada() = 0;
    // At least one page is open in the process folder.
    virtual bool hayFichasAbiertas() const = 0;
    virtual void changeFotoBotonTPV() {}
    virtual void refrescarMenu() {}
    virtual void tomarFoco() {}
    // Steps of the start that this version does not have yet (shown by the plain window).
    virtual void setPendientes(const QStringList&) {}
    virtual void cerrar() = 0;
};
