#pragma once
// The wait window: a small borderless window with a title and a text (and a
// progress bar when metered) shown while long work runs. Only one exists at a
// time; the form that was active stays disabled until it closes.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

// Window size from the application font's measures: nK is 2 for the plain
// window and 1.2 for the metered one (which is also 20 pixels taller); a
// picture adds 55 to the width and makes the window at least 85 high. A
// window that would reach the screen width takes the main window's client
// width minus 60.
struct TTamEspera {
    int nAncho = 0;
    int nAlto = 0;
    int nAnchoTexto = 0; // W: the text box width
    int nAltoLinea = 0;  // h
};
TTamEspera TAMANOESPERA(int nAnchoTitulo, int nAltoTitulo, const QList<int>& aAnchosLineas, bool lImagen,
                        bool lMetro, int nAnchoPantalla, int nAnchoCliente);

class TVentanaEspera : public QWidget {
    Q_OBJECT
public:
    // cImagen: a picture (name or file) shown 40 x 40 at the left; "" none.
    TVentanaEspera(const QString& cTexto, const QString& cTitulo, int nMaximo, QWidget* oDueno,
                   const QString& cImagen = QString());

    QLabel* oTitulo = nullptr;
    QLabel* oImagen = nullptr;
    QLabel* oTexto = nullptr;
    QProgressBar* oMeter = nullptr;
};

// Module state of the wait window.
void ESPERAON(const QString& cTexto, const QString& cTitulo, int nMaximo, const QString& cImagen = QString());
void ESPERAOFF();
bool ESPERAABIERTA();
TVentanaEspera* VENTANAESPERA();
// The progress bar and title label of the open metered window (null without one).
QProgressBar* WAITMETER();
QLabel* WAITTITLE();
// The form disabled by the open wait window.
QWidget* ESPERAFORMULARIO();
// The main window whose client width limits a wide wait window (set by the shell).
void SETVENTANAPRINCIPAL(QWidget* oVentana);
