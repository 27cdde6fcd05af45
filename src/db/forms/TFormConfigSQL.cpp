/*
 * Edits where this terminal finds its database server: host, port, user and password held in a
 * TConexionBD. The constructor builds the layout and calls inicializar, which loads the settings
 * file when present and keeps the object's values in oAntes_. probar checks the fields, copies the
 * user and password into the object and tries a connection. salir runs probar and, on success,
 * writes the settings and closes with IDOK. reject puts the kept values back, and CONFIGSERVIDORQT
 * runs the dialog modally.
 */
#include "db/forms/TFormConfigSQL.h"

#include "base/TInterfaz.h"
#include "db/TConexionBD.h"
#include "devices/THardwareIdentidad.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kAncho = 440;
constexpr int kAlto = 300;
// A blank line between the two parts of each result message.
const QString kRetorno = QStringLiteral("\r\n\r\n");
} // namespace

TFormConfigSQL::TFormConfigSQL(TConexionBD& oConexion_, bool lConfigBDVantoraConfig_, const QString& cTerminal,
                               QWidget* oParent)
    : TForm(oParent, TITULO, kAncho, kAlto), oConexion(oConexion_), lConfigBDVantoraConfig(lConfigBDVantoraConfig_)
{
    oLabelProducto = Colocar(new QLabel(PRODUCTO), 16, 10, 408, 34);
    oLabelProducto->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 16));
    oLabelProducto->setStyleSheet(QStringLiteral("color: rgb(32, 64, 112);"));
    // The identity shown is the one passed in, or the one computed from this machine's hardware
    // when none is.
    const QString cId = cTerminal.isEmpty() ? THardwareIdentidad::calcular() : cTerminal;
    oLabelTerminal = Colocar(new QLabel(TERMINAL + cId), 16, 46, 408, 22);
    auto* oLinea = Colocar(new QFrame, 16, 74, 408, 2);
    oLinea->setFrameShape(QFrame::HLine);
    oLinea->setFrameShadow(QFrame::Sunken);

    // Each caption is right-aligned in a 110-wide box left of its field, at the same top.
    auto etiqueta = [this](const QString& c, int nTop) {
        Colocar(new QLabel(c), 16, nTop, 110, 26)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    etiqueta(ETQ_SERVIDOR, 88);
    oGetServidor = Colocar(new TEdit, 134, 88, 290, 26);
    oGetServidor->setMaxLength(MAX_SERVIDOR);
    etiqueta(ETQ_PUERTO, 122);
    oGetPuerto = Colocar(new TEdit, 134, 122, 80, 26);
    // At most five digits; probar still checks the 1 to 65535 range.
    oGetPuerto->setPicture(QStringLiteral("99999"));
    oGetPuerto->setNumerico(true);
    etiqueta(ETQ_USUARIO, 156);
    oGetUsuario = Colocar(new TEdit, 134, 156, 290, 26);
    etiqueta(ETQ_CLAVE, 190);
    oGetClave = Colocar(new TEdit, 134, 190, 290, 26);
    oGetClave->setEchoMode(QLineEdit::Password);
    oGetClave->setPlaceholderText(AYUDA_CLAVE);

    oBtnProbar = Colocar(new QPushButton(BTN_PROBAR), 16, 248, 110, 34);
    oBtnSalir = Colocar(new QPushButton(BTN_SALIR), 196, 248, 110, 34);
    oBtnCancelar = Colocar(new QPushButton(BTN_CANCELAR), 314, 248, 110, 34);
    // Enter runs a test: "Probar" is the default button, and the other two never become default
    // when focused, so Enter does not save or cancel.
    oBtnProbar->setDefault(true);
    oBtnSalir->setAutoDefault(false);
    oBtnCancelar->setAutoDefault(false);
    connect(oBtnProbar, &QPushButton::clicked, this, [this] { probar(true); });
    connect(oBtnSalir, &QPushButton::clicked, this, &TFormConfigSQL::salir);
    // Cancel goes through the reject override, which restores the kept values.
    connect(oBtnCancelar, &QPushButton::clicked, this, &TFormConfigSQL::reject);

    inicializar();
}

// The values are kept after loading the file, so a cancel returns to the file's values, not to
// those the object had before the dialog opened.
void TFormConfigSQL::inicializar()
{
    // A file without a server says so; the fields then show the defaults and
    // "Salir" writes it whole again.
    if (oConexion.isExistINI())
        oConexion.loadIni();
    oAntes_ = {oConexion.cHost1, oConexion.nPort1, oConexion.cUser, oConexion.cPassWord};
    oGetServidor->setText(oConexion.cHost1);
    oGetPuerto->setValor(TDecimal(oConexion.nPort1));
    oGetUsuario->setText(oConexion.cUser);
    // The password field always starts empty; an empty field later means the kept password.
    oGetClave->clear();
    oGetServidor->setFocus();
}

bool TFormConfigSQL::probar(bool lMostrarOk)
{
    // Host and port are passed to checkConnection rather than stored here; the user and the
    // password are written to the object before the test, even if it fails.
    const QString cHost = oGetServidor->text().trimmed();
    const int nPuerto = oGetPuerto->valor().toInt();
    const QString cUser = oGetUsuario->text().trimmed();
    QString cVersion;
    bool lOk = false;
    WAITON(MSG_PROBANDO);
    // An empty server would make the client library try its own default.
    if (!cHost.isEmpty() && !cUser.isEmpty() && nPuerto > 0 && nPuerto <= 65535) {
        oConexion.cUser = cUser;
        // An empty field uses the password kept when the dialog opened, not the object's current
        // one.
        oConexion.cPassWord = oGetClave->text().isEmpty() ? oAntes_.cPassWord : oGetClave->text();
        lOk = oConexion.checkConnection(cHost, nPuerto, cVersion, QString());
    }
    WAITOFF();
    // Any failed check, including an empty server or user or a port outside 1 to 65535, shows the
    // error; success shows the server's version only when lMostrarOk is true.
    if (!lOk)
        MSGSTOP(MSG_ERRONEA + kRetorno + MSG_REVISE, TITULO_ERROR);
    else if (lMostrarOk)
        MSGINFO(MSG_OK + kRetorno + cVersion, TITULO_PRUEBA);
    return lOk;
}

void TFormConfigSQL::salir()
{
    // A failed test has already shown its message, and the dialog stays open.
    if (!probar(false))
        return;
    bool lOk = oConexion.saveIni();
    // The second file is written only when the first one saved.
    if (lOk && lConfigBDVantoraConfig)
        lOk = oConexion.saveIniComo(TConexionBD::FICHERO_CONEXION, TConexionBD::ESQUEMA_CONFIG);
    // When either save fails, the message names the settings folder and the dialog stays open.
    if (!lOk) {
        MSGSTOP(MSG_NO_GUARDADO + oConexion.carpeta(), TITULO_ERROR);
        return;
    }
    done(IDOK);
}

// Reached by "Cancelar" and by Esc; it also undoes the user and password that probar wrote.
void TFormConfigSQL::reject()
{
    oConexion.cHost1 = oAntes_.cHost;
    oConexion.nPort1 = oAntes_.nPort;
    oConexion.cUser = oAntes_.cUser;
    oConexion.cPassWord = oAntes_.cPassWord;
    TForm::reject();
}

bool CONFIGSERVIDORQT(TConexionBD& oConexion, bool lConfigBDVantoraConfig)
{
    TFormConfigSQL f(oConexion, lConfigBDVantoraConfig, QString(), QApplication::activeWindow());
    // True only when the dialog closed through salir with IDOK.
    return f.Activate() == IDOK;
}
