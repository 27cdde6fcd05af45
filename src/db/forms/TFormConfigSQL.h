#pragma once
// " Configuración del servidor de datos": where this terminal finds its
// database server. "Probar" tries the typed server; "Salir" tries it too and,
// when it answers, writes the settings file (and, for the start-up, also
// "zorvConexion.zrv" on the configuration schema); "Cancelar" and Esc leave
// the settings object as it was.
//
// The server login is part of the settings: the user is shown, a stored
// password never is. An empty password field keeps the stored one.
#include "ui/TForm.h"

class QLabel;
class QPushButton;
class TConexionBD;
class TEdit;

class TFormConfigSQL : public TForm {
    Q_OBJECT
public:
    // cTerminal: the identity shown; this machine's when empty.
    TFormConfigSQL(TConexionBD& oConexion, bool lConfigBDVantoraConfig = false, const QString& cTerminal = QString(),
                   QWidget* oParent = nullptr);

    TConexionBD& oConexion;
    bool lConfigBDVantoraConfig = false;

    QLabel* oLabelProducto = nullptr;
    QLabel* oLabelTerminal = nullptr;
    TEdit* oGetServidor = nullptr;
    TEdit* oGetPuerto = nullptr;
    TEdit* oGetUsuario = nullptr;
    TEdit* oGetClave = nullptr;
    QPushButton* oBtnProbar = nullptr;
    QPushButton* oBtnSalir = nullptr;
    QPushButton* oBtnCancelar = nullptr;

    // The fields from the settings file (or the object's values without one).
    void inicializar();
    // Tries the typed server under the wait window; lMostrarOk shows the
    // server's version on success. A failure always says so.
    bool probar(bool lMostrarOk = true);
    // Tries it and, when it answers, saves and closes with 1.
    void salir();
    void reject() override;

    inline static const QString TITULO = QStringLiteral(" Configuración del servidor de datos");
    inline static const QString PRODUCTO = QStringLiteral("Vantora PRO");
    inline static const QString TERMINAL = QStringLiteral("Terminal ");
    inline static const QString ETQ_SERVIDOR = QStringLiteral("Servidor:");
    inline static const QString ETQ_PUERTO = QStringLiteral("Puerto:");
    inline static const QString ETQ_USUARIO = QStringLiteral("Usuario:");
    inline static const QString ETQ_CLAVE = QStringLiteral("Contraseña:");
    inline static const QString AYUDA_CLAVE = QStringLiteral("En blanco: se mantiene la guardada");
    inline static const QString BTN_PROBAR = QStringLiteral("Probar");
    inline static const QString BTN_SALIR = QStringLiteral("Salir");
    inline static const QString BTN_CANCELAR = QStringLiteral("Cancelar");
    inline static const QString MSG_PROBANDO = QStringLiteral("Probando configuración...");
    inline static const QString MSG_OK = QStringLiteral("¡ Configuración OK !");
    inline static const QString TITULO_PRUEBA = QStringLiteral("Resultado de la prueba");
    inline static const QString MSG_ERRONEA = QStringLiteral("¡ Configuración errónea !");
    inline static const QString MSG_REVISE = QStringLiteral("Revise los parámetros e intentelo de nuevo");
    inline static const QString TITULO_ERROR = QStringLiteral("Error");
    inline static const QString MSG_NO_GUARDADO =
        QStringLiteral("No se ha podido guardar la configuración en la carpeta ");
    static constexpr int MAX_SERVIDOR = 30;

private:
    // What the object held when the dialog opened, put back on cancel.
    struct TValores {
        QString cHost;
        int nPort = 0;
        QString cUser;
        QString cPassWord;
    };
    TValores oAntes_;
};

// The dialog, modal, on a settings object; true when it saved.
bool CONFIGSERVIDORQT(TConexionBD& oConexion, bool lConfigBDVantoraConfig);
