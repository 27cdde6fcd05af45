/*
 * Edits this terminal's exchange location. The location (name, disk folder, FTP user and
 * destination list) lives in the configuration database under cIdTerminal. The FTP password and
 * the signing keys per location live in the TConfigEnviaRecibe read from cAjustes. Adding or
 * removing a destination saves the list at once, and adding or removing a key saves the settings
 * at once. Name, folder, user and password are saved only when Salir succeeds. The origin list
 * shows the keyed locations that are not destinations, so every change to either list refreshes
 * it. When a company connection is given, a process is opened on it and kept until the dialog is
 * destroyed.
 */
#include "exchange/forms/TFormMantDestinos.h"

#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TPGconnection.h"
#include "db/TProceso.h"
#include "exchange/TFtpEnvRec.h"
#include "exchange/TPaqueteEnvRec.h"
#include "ui/TEdit.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

TFormMantDestinos::TFormMantDestinos(TPGconnection* oCon, const QString& cId, const QString& cAjustes,
                                     QWidget* oParent, TPGconnection* oEmpresa)
    : TForm(oParent, QStringLiteral("Configuración de Destinos"), 620, 640)
    , oConConfig(oCon)
    , oConEmpresa(oEmpresa)
    , cIdTerminal(cId)
{
    setObjectName(QStringLiteral("TFormMantDestinos"));
    // The process is begun only with a company connection, and the destructor ends it under the
    // same condition.
    if (oConEmpresa)
        oProceso = TProceso::BeginProceso(*oConEmpresa);
    oConfig = TConfigEnviaRecibe::leer(cAjustes);
    // Problems in the settings file are shown, but the dialog still opens with what could be read.
    if (!oConfig.cErrorIni.isEmpty())
        MSGALERT(oConfig.cErrorIni, TITULO_ATENCION);
    TUbicacionEnvRec::cargar(oConConfig, cIdTerminal, oUbicacion, &oConfig);

    auto* oCab = Colocar(new QLabel(QStringLiteral("MANTENIMIENTO DE DESTINOS PARA ENVIAR/RECIBIR")), 10, 8, 600, 30);
    QFont f = oCab->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    oCab->setFont(f);
    oCab->setAlignment(Qt::AlignCenter);

    Colocar(new QLabel(QStringLiteral("Nombre de ésta ubicación")), 10, 50, 200, 24);
    oNombre = Colocar(new TEdit(), 215, 50, 220, 24);
    oNombre->setMaxLength(TPaqueteEnvRec::NMAX_UBICACION);
    oNombre->setText(oUbicacion.cNombre);
    // Uppercases as the user types. setText moves the cursor to the end, so its position is
    // restored afterwards.
    connect(oNombre, &QLineEdit::textEdited, this, [this](const QString& c) {
        const int n = oNombre->cursorPosition();
        oNombre->setText(c.toUpper());
        oNombre->setCursorPosition(n);
    });
    // The refocus is deferred with a zero timer so that it runs after the focus change that ended
    // the editing.
    connect(oNombre, &QLineEdit::editingFinished, this, [this] {
        if (!validarNombre())
            QTimer::singleShot(0, oNombre, [this] { oNombre->setFocus(); });
    });

    Colocar(new QLabel(QStringLiteral("Carpeta de intercambio en disco")), 10, 84, 200, 24);
    oCarpeta = Colocar(new TEdit(), 215, 84, 350, 24);
    oCarpeta->setText(oUbicacion.cPath);
    oCarpetaReal = Colocar(new QLabel(), 215, 106, 395, 14);
    oCarpetaReal->setStyleSheet(QStringLiteral("font-size:8pt;color:#404040"));
    // Shows the typed folder as resolved on this machine, updated on every keystroke.
    auto mostrarCarpeta = [this] {
        oCarpetaReal->setText(QStringLiteral("En este equipo: ") +
                              QDir::toNativeSeparators(TPadreEnviaRecibe::resolverCarpeta(oCarpeta->text())));
    };
    mostrarCarpeta();
    connect(oCarpeta, &QLineEdit::textChanged, this, mostrarCarpeta);
    // Checks the folder only after a user edit; clearing the flag stops the same text from being
    // checked again on the next focus loss.
    connect(oCarpeta, &QLineEdit::editingFinished, this, [this] {
        if (oCarpeta->isModified()) {
            oCarpeta->setModified(false);
            ponerCarpeta(oCarpeta->text());
        }
    });
    oBtnCarpeta = Colocar(new QToolButton(), 570, 84, 40, 24);
    oBtnCarpeta->setText(QStringLiteral("..."));
    oBtnCarpeta->setToolTip(QStringLiteral("Pulse F2 para activar búsqueda"));
    auto buscar = [this] {
        const QString c = QFileDialog::getExistingDirectory(this, QStringLiteral("Carpeta de intercambio"),
                                                            CARPETADIALOGO(TPadreEnviaRecibe::resolverCarpeta(oCarpeta->text())));
        if (!c.isEmpty())
            ponerCarpeta(c);
    };
    connect(oBtnCarpeta, &QToolButton::clicked, this, buscar);
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this, buscar);

    auto* g = Colocar(new QGroupBox(QStringLiteral("Datos para envíos por internet")), 10, 120, 600, 100);
    Colocar(new QLabel(QStringLiteral("Usuario")), 10, 30, 80, 24, g);
    oUsuario = Colocar(new TEdit(), 95, 30, 200, 24, g);
    oUsuario->setMaxLength(20);
    oUsuario->setText(oUbicacion.cUserFtp);
    Colocar(new QLabel(QStringLiteral("Clave")), 10, 62, 80, 24, g);
    oClave = Colocar(new TEdit(), 95, 62, 200, 24, g);
    oClave->setMaxLength(20);
    oClave->setEchoMode(QLineEdit::Password);
    // The password comes from the settings file, not from the stored location.
    oClave->setText(oConfig.cPassFtp);
    oBtnProbar = Colocar(new QPushButton(QStringLiteral("Probar")), 320, 45, 100, 32, g);
    connect(oBtnProbar, &QPushButton::clicked, this, [this] { probar(); });

    auto* gd = Colocar(new QGroupBox(QStringLiteral("Destinos existentes")), 10, 228, 600, 210);
    oLista = Colocar(new QListWidget(), 10, 28, 420, 170, gd);
    oLista->addItems(oUbicacion.aDestinos);
    oBtnMas = Colocar(new QPushButton(QStringLiteral("+")), 445, 28, 50, 32, gd);
    oBtnMas->setToolTip(QStringLiteral("Añadirá un nuevo destino para enviar datos."));
    oBtnMenos = Colocar(new QPushButton(QStringLiteral("-")), 505, 28, 50, 32, gd);
    oBtnMenos->setToolTip(QStringLiteral("Eliminará el destino seleccionado."));
    oBtnClaveDestino = Colocar(new QPushButton(QStringLiteral("Clave de firma")), 445, 70, 140, 32, gd);
    connect(oBtnMas, &QPushButton::clicked, this, [this] { anadirDestino(); });
    connect(oBtnMenos, &QPushButton::clicked, this, [this] { quitarDestino(); });
    connect(oBtnClaveDestino, &QPushButton::clicked, this, [this] { claveDestino(); });

    auto* go = Colocar(new QGroupBox(QStringLiteral("Orígenes: ubicaciones que sólo envían a ésta (clave de firma)")),
                       10, 446, 600, 140);
    oListaOrigenes = Colocar(new QListWidget(), 10, 28, 420, 100, go);
    oBtnMasOrigen = Colocar(new QPushButton(QStringLiteral("+")), 445, 28, 50, 32, go);
    oBtnMasOrigen->setToolTip(QStringLiteral("Añadirá la clave de una ubicación que envía a ésta."));
    oBtnMenosOrigen = Colocar(new QPushButton(QStringLiteral("-")), 505, 28, 50, 32, go);
    oBtnMenosOrigen->setToolTip(QStringLiteral("Eliminará la clave del origen seleccionado."));
    connect(oBtnMasOrigen, &QPushButton::clicked, this, [this] { anadirOrigen(); });
    connect(oBtnMenosOrigen, &QPushButton::clicked, this, [this] { quitarOrigen(); });
    llenarOrigenes();

    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 510, 596, 100, 34);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] {
        if (salir())
            End(IDOK);
    });
}

TFormMantDestinos::~TFormMantDestinos()
{
    if (oProceso && oConEmpresa)
        TProceso::EndProceso(*oConEmpresa, oProceso);
}

bool TFormMantDestinos::validarNombre()
{
    QString cError;
    // Returns the accepted form of the name, or an empty string with the reason in cError.
    const QString c = TPaqueteEnvRec::checkNombreUbicacion(oNombre->text(), &cError);
    if (c.isEmpty()) {
        MSGSTOP(cError, TITULO_ATENCION);
        return false;
    }
    oNombre->setText(c);
    return true;
}

void TFormMantDestinos::ponerCarpeta(const QString& cCarpeta)
{
    // Separators become '/' and one is appended if missing, so "D:\intercambio" becomes
    // "D:/intercambio/".
    QString c = QDir::fromNativeSeparators(cCarpeta.trimmed());
    // A folder written the old way ("c:\\") already ends in its separator.
    if (!c.endsWith(u'/') && !c.endsWith(u'\\'))
        c += u'/';
    // A folder that does not resolve to an existing directory is replaced by "C:\" after the
    // message.
    if (!QDir(TPadreEnviaRecibe::resolverCarpeta(c)).exists()) {
        MSGSTOP(MSG_NO_CARPETA, TITULO_ATENCION);
        c = QStringLiteral("C:\\");
    }
    oCarpeta->setText(c);
}

bool TFormMantDestinos::probar()
{
    // Tests with a copy of the settings that holds the typed password, so oConfig is unchanged
    // until Salir.
    TConfigEnviaRecibe c = oConfig;
    c.cPassFtp = oClave->text();
    TFtpEnvRec oFtp(c, oUsuario->text());
    WAITON();
    const bool lOk = oFtp.conectar();
    WAITOFF();
    if (lOk)
        MSGINFO(MSG_CONEXION_OK, TITULO_RESULTADO);
    else
        MSGSTOP(MSG_ERROR_CONECTANDO, TITULO_RESULTADO);
    return lOk;
}

void TFormMantDestinos::guardarDestinos()
{
    // Reloads the stored location and replaces only its destinations, so pending edits to the
    // name, folder or user are not saved here.
    oUbicacion.aDestinos.clear();
    for (int i = 0; i < oLista->count(); ++i)
        oUbicacion.aDestinos << oLista->item(i)->text();
    TUbicacionEnvRec u;
    TUbicacionEnvRec::cargar(oConConfig, cIdTerminal, u);
    u.aDestinos = oUbicacion.aDestinos;
    u.guardar(oConConfig, cIdTerminal);
    // Refreshed because a keyed location that became a destination leaves the origin list, and one
    // removed from the destinations returns to it.
    llenarOrigenes();
}

// A location's name asked for and checked; empty when cancelled or refused
// (the refusal already shown).
QString TFormMantDestinos::pedirUbicacion(const QString& cMensaje)
{
    QVariant v = QString();
    // "maximo" limits the input to the longest name allowed for a location.
    if (!MSGEDIT(cMensaje, windowTitle(), v, {{QStringLiteral("maximo"), TPaqueteEnvRec::NMAX_UBICACION}}))
        return QString();
    QString cError;
    const QString c = TPaqueteEnvRec::checkNombreUbicacion(v.toString(), &cError);
    if (c.isEmpty())
        MSGSTOP(cError, TITULO_ATENCION);
    return c;
}

// The signing key of a location asked for, masked; false when cancelled.
bool TFormMantDestinos::pedirClave(const QString& cUbicacion, QString& cClave)
{
    QVariant v = QString();
    if (!MSGEDIT(MSG_CLAVE_DESTINO.arg(cUbicacion), TITULO_CLAVE_DESTINO, v, {{QStringLiteral("password"), true}}))
        return false;
    cClave = v.toString();
    return true;
}

bool TFormMantDestinos::anadirDestino()
{
    const QString c = pedirUbicacion(MSG_NUEVO_DESTINO);
    if (c.isEmpty())
        return false;
    oLista->addItem(c);
    guardarDestinos();
    return true;
}

bool TFormMantDestinos::quitarDestino()
{
    const int i = oLista->currentRow();
    if (i < 0)
        return false;
    delete oLista->takeItem(i);
    guardarDestinos();
    return true;
}

bool TFormMantDestinos::claveDestino()
{
    const int i = oLista->currentRow();
    if (i < 0)
        return false;
    const QString cDestino = oLista->item(i)->text();
    QString c;
    if (!pedirClave(cDestino, c))
        return false;
    // An empty key deletes the destination's key, while the destination itself stays in the list.
    if (c.isEmpty())
        oConfig.aClaves.remove(cDestino);
    else
        oConfig.aClaves.insert(cDestino, c);
    return oConfig.guardar();
}

void TFormMantDestinos::llenarOrigenes()
{
    oListaOrigenes->clear();
    for (auto it = oConfig.aClaves.cbegin(); it != oConfig.aClaves.cend(); ++it)
        if (!oUbicacion.aDestinos.contains(it.key()))
            oListaOrigenes->addItem(it.key());
}

bool TFormMantDestinos::anadirOrigen()
{
    const QString c = pedirUbicacion(MSG_NUEVO_ORIGEN);
    if (c.isEmpty())
        return false;
    // A location cannot be both a destination and an origin, because the origin list hides every
    // destination.
    if (oUbicacion.aDestinos.contains(c)) {
        MSGSTOP(MSG_ORIGEN_ES_DESTINO, TITULO_ATENCION);
        return false;
    }
    QString cClave;
    // An origin needs a key, so a cancelled or empty entry adds nothing.
    if (!pedirClave(c, cClave) || cClave.isEmpty())
        return false;
    oConfig.aClaves.insert(c, cClave);
    const bool lOk = oConfig.guardar();
    llenarOrigenes();
    return lOk;
}

bool TFormMantDestinos::quitarOrigen()
{
    const int i = oListaOrigenes->currentRow();
    if (i < 0)
        return false;
    oConfig.aClaves.remove(oListaOrigenes->item(i)->text());
    const bool lOk = oConfig.guardar();
    llenarOrigenes();
    return lOk;
}

bool TFormMantDestinos::salir()
{
    if (!validarNombre())
        return false;
    ponerCarpeta(oCarpeta->text());
    TUbicacionEnvRec u;
    TUbicacionEnvRec::cargar(oConConfig, cIdTerminal, u);
    u.cNombre = oNombre->text().trimmed();
    u.cPath = oCarpeta->text();
    u.cUserFtp = oUsuario->text().trimmed();
    u.aDestinos = oUbicacion.aDestinos;
    oConfig.cPassFtp = oClave->text();
    return u.guardar(oConConfig, cIdTerminal) && oConfig.guardar();
}
