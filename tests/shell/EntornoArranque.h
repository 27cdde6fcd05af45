/*
 * Gives each start-up test its own data folder through VANTORA_HOME and puts the previous value
 * back afterwards, resets the start-up slots on entry and on exit, and writes the connection
 * settings for a test database. Two recording classes take the place of the splash and the main
 * window: their overrides only count calls or keep the texts and handlers they receive, so tests
 * can check them. The default window slot creates a VentanaFalsa and keeps its pointer in
 * oVentana. The destructor calls FIN_VANTORA_SQL before it clears the slots.
 */
#pragma once
// What the start-up tests share: a data folder of their own, the settings
// file pointing at a test database, stand-ins for the splash and the main
// window, and the start-up slots restored afterwards.
#include "support/BaseDatosPrueba.h"
#include "db/TConexionBD.h"
#include "shell/TPasosArranque.h"
#include "shell/TPublic.h"
#include "shell/TRunInicioVantora.h"
#include "shell/TVentanaPrincipal.h"

#include <QTemporaryDir>
#include <functional>

struct PantallaFalsa : TPantallaInicio {
    int nPasos = 0;
    bool lCerrada = false;
    int nOcultada = 0;
    QStringList aFondos;
    // Each progress step adds one, so tests can check how far the start got.
    void incMeter() override { ++nPasos; }
    void endMeter() override { lCerrada = true; }
    void ocultar() override { ++nOcultada; }
    void mostrar() override {}
    void setFondo(const QString& c) override { aFondos << c; }
};

struct VentanaFalsa : TVentanaPrincipal {
    // True by default; the kiosk test sets it to false to get a window that the start refuses as
    // an old one.
    bool lEtiquetaUsuario = true;
    bool lFichas = false;
    QString cEmpresaActual, cPieEmpresa, cPieUsuario, cEstado, cTitulo;
    QStringList aPendientes;
    TEleccionVentana oEleccion;
    int nMostrada = 0;
    bool lCerrada = false;
    std::function<void()> bEmpresa, bUsuario;

    bool tieneEtiquetaUsuario() const override { return lEtiquetaUsuario; }
    bool tieneEtiquetaEmpresa() const override { return true; }
    void setTextoEmpresaActual(const QString& c) override { cEmpresaActual = c; }
    void setPieEmpresa(const QString& c) override { cPieEmpresa = c; }
    void setPieUsuario(const QString& c) override { cPieUsuario = c; }
    void setEstado(const QString& c) override { cEstado = c; }
    void setTitulo(const QString& c) override { cTitulo = c; }
    // Keeps the footer handlers, so a test can call bEmpresa as if the company footer had been
    // clicked.
    void alPulsarPies(std::function<void()> e, std::function<void()> u) override
    {
        bEmpresa = std::move(e);
        bUsuario = std::move(u);
    }
    void ajustar(const TEleccionVentana& e) override { oEleccion = e; }
    // Counts the times the window is shown; a terminal configuration form shows it a second time.
    void mostrarMaximizada() override { ++nMostrada; }
    bool hayFichasAbiertas() const override { return lFichas; }
    void setPendientes(const QStringList& a) override { aPendientes = a; }
    void cerrar() override { lCerrada = true; }
};

class EntornoArranque {
public:
    EntornoArranque()
    {
        cAnterior_ = qEnvironmentVariable("VANTORA_HOME");
        qputenv("VANTORA_HOME", dir_.path().toUtf8());
        PASOSARRANQUE() = TPasosArranque();
        PASOSARRANQUE().bCrearVentana = [this](const TEleccionVentana&) -> TVentanaPrincipal* {
            oVentana = new VentanaFalsa;
            return oVentana;
        };
    }
    ~EntornoArranque()
    {
        TRunInicioVantora::FIN_VANTORA_SQL();
        PASOSARRANQUE() = TPasosArranque();
        qputenv("VANTORA_HOME", cAnterior_.toUtf8());
    }

    QString carpeta() const { return dir_.path(); }

    // zorvConexion.zrv for the test server and database.
    void escribirConexion(const BaseDatosPrueba& bd, int nPuerto = 0) const
    {
        TConexionBD c(TConexionBD::NOMBRE_CONEXION);
        c.cHost1 = bd.servidor().host;
        // A port of zero means the test server's own port; tests pass a closed port here to get a
        // server that does not answer.
        c.nPort1 = nPuerto ? nPuerto : bd.servidor().port;
        c.cEmpresa = TConexionBD::ESQUEMA_CONFIG;
        c.cDatabase = bd.nombre();
        c.cUser = bd.servidor().user;
        c.cPassWord = bd.servidor().password;
        c.saveIni();
    }

    VentanaFalsa* oVentana = nullptr; // owned by the start-up object

private:
    QTemporaryDir dir_;
    QString cAnterior_;
};
