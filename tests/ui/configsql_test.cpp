// The server settings dialog: its fields from the settings file, the test
// against the real server and against a closed port, what "Salir" writes
// (contents and mode), the stored password never shown and kept, cancel,
// and its look on a 1024x768 screen (configsql_1024x768.png beside the test).
#include "AyudaUI.h"
#include "support/BaseDatosPrueba.h"
#include "support/FicherosPrueba.h"
#include "support/GuionPrueba.h"
#include "db/TConexionBD.h"
#include "db/forms/TFormConfigSQL.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The port goes in as a TDecimal through setValor, the same as the other numeric fields.
void rellenar(TFormConfigSQL& f, const QString& cHost, int nPuerto, const QString& cUser, const QString& cClave)
{
    f.oGetServidor->setText(cHost);
    f.oGetPuerto->setValor(TDecimal(nPuerto));
    f.oGetUsuario->setText(cUser);
    f.oGetClave->setText(cClave);
}

// The failure text: the two messages joined by a blank line with \r\n endings, compared whole.
const QString kFallo = TFormConfigSQL::MSG_ERRONEA + QStringLiteral("\r\n\r\n") + TFormConfigSQL::MSG_REVISE;

// Each test gets a fresh temporary folder, and the settings files are written to and read from it.
// The tests read back the messages guion recorded through vistos().
class ConfigSQL : public ::testing::Test {
protected:
    // A fatal assertion in SetUp stops the test before its body runs, so no test works without its
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString ruta(const QString& nombre) const { return dir.filePath(nombre); }
    void escribir(const QString& nombre, const QByteArray& datos) const
    {
        QFile f(ruta(nombre));
        // In this void helper a failed ASSERT returns only from the helper. The calling test goes
        // on and fails later on the file's contents.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(datos);
    }
    // The company settings of the test server and database, with its password stored.
    void escribirEmpresa(const BaseDatosPrueba& bd, const QString& cClave) const
    {
        const ServidorPrueba& s = bd.servidor();
        escribir(QStringLiteral("zorvempresa.zrv"),
                 (QStringLiteral("[HOSTMASTER]\r\nHOST=%1\r\nPORT=%2\r\nEMPRESA=empresa_empresa\r\nDATABASE=%3\r\n"
                                 "USER=%4\r\nPASSWORD=%5\r\n")
                      .arg(s.host)
                      .arg(s.port)
                      .arg(bd.nombre(), s.user, cClave))
                     .toLatin1());
    }
    GuionPrueba guion;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ConfigSQL, CargaElFicheroSinMostrarLaClave)
{
    escribir(QStringLiteral("zorvEmpresa.zrv"), "[HOSTMASTER]\r\nHOST=srv-tienda\r\nPORT=5499\r\n"
                                                "EMPRESA=empresa_tienda\r\nUSER=caja\r\nPASSWORD=muy secreta\r\n");
    TConexionBD c(TConexionBD::NOMBRE_EMPRESA);
    c.setCarpeta(dir.path());
    TFormConfigSQL f(c, true, QStringLiteral("123456789"));
    // The expected title begins with a space, and the comparison is exact.
    EXPECT_EQ(f.windowTitle(), " Configuración del servidor de datos");
    EXPECT_EQ(f.oLabelProducto->text(), "Vantora PRO");
    EXPECT_EQ(f.oLabelTerminal->text(), "Terminal 123456789");
    EXPECT_EQ(f.oGetServidor->text(), "srv-tienda");
    EXPECT_EQ(f.oGetServidor->maxLength(), 30);
    EXPECT_EQ(f.oGetPuerto->valor(), TDecimal(5499));
    EXPECT_EQ(f.oGetUsuario->text(), "caja");
    // The file holds a password, yet the field starts empty and masked.
    EXPECT_TRUE(f.oGetClave->text().isEmpty());
    EXPECT_EQ(f.oGetClave->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.oBtnProbar->text(), "Probar");
    EXPECT_EQ(f.oBtnSalir->text(), "Salir");
    EXPECT_EQ(f.oBtnCancelar->text(), "Cancelar");
    QStringList aEtiquetas;
    for (QLabel* l : f.findChildren<QLabel*>())
        aEtiquetas << l->text();
    for (const char* c : {"Servidor:", "Puerto:"}) {
        EXPECT_TRUE(aEtiquetas.contains(QString::fromUtf8(c))) << c;
    }
    // The stored password is nowhere on the screen.
    for (QWidget* w : f.findChildren<QWidget*>()) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            EXPECT_FALSE(e->text().contains(u"secreta"));
            EXPECT_FALSE(e->placeholderText().contains(u"secreta"));
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            EXPECT_FALSE(l->text().contains(u"secreta"));
        }
    }
    // The password is kept in the connection object even though it is not shown.
    EXPECT_EQ(c.cPassWord, "muy secreta"); // still the stored one
    EXPECT_TRUE(guion.vistos().empty());

    // No file: the defaults.
    TConexionBD d(TConexionBD::NOMBRE_CONEXION);
    d.setCarpeta(dir.path());
    TFormConfigSQL g(d, false, QStringLiteral("1"));
    EXPECT_EQ(g.oGetServidor->text(), TConexionBD::HOST_LOCAL);
    EXPECT_EQ(g.oGetPuerto->valor(), TDecimal(5432));
    EXPECT_EQ(g.oGetUsuario->text(), "postgres");
    EXPECT_TRUE(g.oGetClave->text().isEmpty());
}

TEST_F(ConfigSQL, ProbarContraElServidorYContraUnPuertoCerrado)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    const ServidorPrueba& s = bd.servidor();
    // The success message must end with this exact server version, read through a separate
    // connection.
    const QString cVersion = bd.valor(QStringLiteral("select version()"));
    ASSERT_TRUE(cVersion.startsWith(u"PostgreSQL"));
    struct Caso {
        const char* nombre;
        QString cHost;
        int nPuerto;
        QString cUser;
        QString cClave;
        bool lOk;
    };
    // Only the first case can connect. The others fail on a closed port, a wrong password, a
    // server of two spaces, port 0 and an empty user.
    const QList<Caso> casos{
        {"servidor de pruebas", s.host, s.port, s.user, s.password, true},
        {"puerto cerrado", QStringLiteral("127.0.0.1"), PUERTOCERRADO(), s.user, s.password, false},
        {"clave errónea", s.host, s.port, s.user, QStringLiteral("no es la clave"), false},
        {"servidor en blanco", QStringLiteral("  "), s.port, s.user, s.password, false},
        {"puerto 0", s.host, 0, s.user, s.password, false},
        {"usuario en blanco", s.host, s.port, QString(), s.password, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Clears the recorded messages so each case sees exactly one.
        guion.olvidar();
        TConexionBD c(QString(), bd.nombre());
        c.setCarpeta(dir.path());
        c.cEmpresa = TConexionBD::ESQUEMA_CONFIG;
        TFormConfigSQL f(c, true, QStringLiteral("1"));
        rellenar(f, k.cHost, k.nPuerto, k.cUser, k.cClave);
        f.oBtnProbar->click();
        // A progress message with MSG_PROBANDO must have been shown, and none may be left open.
        EXPECT_TRUE(guion.waitTextos().contains(TFormConfigSQL::MSG_PROBANDO));
        EXPECT_EQ(guion.waitAbiertos(), 0);
        ASSERT_EQ(guion.vistos().size(), 1u);
        const TMensajeVisto& m = guion.vistos()[0];
        if (k.lOk) {
            EXPECT_EQ(m.tipo, "info");
            EXPECT_EQ(m.texto, "¡ Configuración OK !\r\n\r\n" + cVersion);
            EXPECT_EQ(m.titulo, "Resultado de la prueba");
        } else {
            EXPECT_EQ(m.tipo, "stop");
            EXPECT_EQ(m.texto, "¡ Configuración errónea !\r\n\r\nRevise los parámetros e intentelo de nuevo");
            EXPECT_EQ(m.titulo, "Error");
        }
        // Neither box may repeat the password used.
        EXPECT_FALSE(m.texto.contains(s.password));
        // A test writes nothing and leaves the dialog open.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        // The dialog has not been closed with a result.
        EXPECT_EQ(f.result(), 0);
    }
}

TEST_F(ConfigSQL, SalirPruebaGuardaYCierra)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    const ServidorPrueba& s = bd.servidor();
    // With lConfig true the dialog also writes the configuration file. With false it writes only
    // the company's file.
    for (const bool lConfig : {true, false}) {
        SCOPED_TRACE(lConfig ? "también la configuración" : "sólo su fichero");
        QTemporaryDir d;
        TConexionBD c(TConexionBD::NOMBRE_EMPRESA);
        c.setCarpeta(d.path());
        c.cDatabase = bd.nombre();
        c.cEmpresa = QStringLiteral("empresa_empresa");
        TFormConfigSQL f(c, lConfig, QStringLiteral("1"));
        rellenar(f, s.host, s.port, s.user, s.password);
        f.oBtnSalir->click();
        EXPECT_EQ(f.result(), IDOK);
        EXPECT_TRUE(guion.vistos().empty()); // no success box
        // The connection's file name ends up all lower case.
        EXPECT_EQ(c.cNameIni, "zorvempresa.zrv");
        EXPECT_EQ(c.cEmpresa, "empresa_empresa");

        QStringList aFicheros{QStringLiteral("zorvempresa.zrv")};
        if (lConfig)
            aFicheros.prepend(QStringLiteral("zorvConexion.zrv"));
        // Sorted by name, case-sensitive: 'C' comes before 'e', so zorvConexion.zrv is listed
        // first when both exist.
        EXPECT_EQ(QDir(d.path()).entryList(QDir::Files, QDir::Name), aFicheros);
        for (const QString& cFichero : aFicheros) {
            SCOPED_TRACE(cFichero.toStdString());
            const QString cRuta = QDir(d.path()).filePath(cFichero);
            // Both files are readable by their owner only, because they hold the password.
            EXPECT_EQ(MODOFICHERO(cRuta), 0600);
            const QByteArray bytes = LEERFICHERO(cRuta);
            EXPECT_TRUE(bytes.contains(("HOST=" + s.host + "\r\n").toLatin1()));
            EXPECT_TRUE(bytes.contains(("PORT=" + QString::number(s.port) + "\r\n").toLatin1()));
            // The two files name different schemas: the configuration one for zorvConexion.zrv and
            // the company's own for zorvempresa.zrv.
            const QString cEsquema = cFichero == u"zorvConexion.zrv" ? TConexionBD::ESQUEMA_CONFIG
                                                                      : QStringLiteral("empresa_empresa");
            EXPECT_TRUE(bytes.contains(("EMPRESA=" + cEsquema + "\r\n").toLatin1()));
            EXPECT_TRUE(bytes.contains(("DATABASE=" + bd.nombre() + "\r\n").toLatin1()));
        }
        // What was written connects.
        if (lConfig) {
            // Reads the file just written with a fresh connection object and connects with it, so
            // the check does not rely on what the dialog left in c.
            TConexionBD cfg(TConexionBD::NOMBRE_CONEXION);
            cfg.setCarpeta(d.path());
            ASSERT_TRUE(cfg.loadIni());
            auto con = cfg.getOcon1();
            ASSERT_TRUE(con->lConnect());
            EXPECT_EQ(con->cDatabase(), TConexionBD::ESQUEMA_CONFIG);
        }
    }
}

TEST_F(ConfigSQL, LaClaveGuardadaSeConservaConElCampoEnBlanco)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    const ServidorPrueba& s = bd.servidor();
    const QString cRuta = ruta(QStringLiteral("zorvempresa.zrv"));
    const QByteArray cClave = ("PASSWORD=" + s.password + "\r\n").toLatin1();

    // Left blank: the stored password is used and written back.
    escribirEmpresa(bd, s.password);
    {
        TConexionBD c(TConexionBD::NOMBRE_EMPRESA);
        c.setCarpeta(dir.path());
        TFormConfigSQL f(c, false, QStringLiteral("1"));
        EXPECT_TRUE(f.oGetClave->text().isEmpty());
        f.oBtnSalir->click();
        EXPECT_EQ(f.result(), IDOK);
        EXPECT_TRUE(LEERFICHERO(cRuta).contains(cClave));
        // The file is rewritten with the same owner-only mode.
        EXPECT_EQ(MODOFICHERO(cRuta), 0600);
    }

    // A wrong stored password with the field blank fails: it was the stored
    // one that was tried. The dialog stays open and the file is unchanged.
    escribirEmpresa(bd, QStringLiteral("vieja"));
    const QByteArray antes = LEERFICHERO(cRuta);
    TConexionBD c(TConexionBD::NOMBRE_EMPRESA);
    c.setCarpeta(dir.path());
    TFormConfigSQL f(c, false, QStringLiteral("1"));
    f.oBtnSalir->click();
    // The check on Salir tried the stored password and failed, so nothing is accepted or written.
    EXPECT_NE(f.result(), IDOK);
    ASSERT_EQ(guion.vistos().size(), 1u);
    EXPECT_EQ(guion.vistos()[0].texto, kFallo);
    EXPECT_EQ(LEERFICHERO(cRuta), antes);

    // The right one typed replaces it.
    f.oGetClave->setText(s.password);
    f.oBtnSalir->click();
    EXPECT_EQ(f.result(), IDOK);
    EXPECT_TRUE(LEERFICHERO(cRuta).contains(cClave));
    EXPECT_FALSE(LEERFICHERO(cRuta).contains("vieja"));
    // Still the one failure box from before, so a successful Salir adds no message.
    EXPECT_EQ(guion.vistos().size(), 1u);
}

TEST_F(ConfigSQL, CancelarDejaElFicheroYLosValoresComoEstaban)
{
    const QByteArray contenido("[HOSTMASTER]\r\nHOST=srv-tienda\r\nPORT=5499\r\nUSER=caja\r\nPASSWORD=guardada\r\n");
    // The lower-case name is the one TConexionBD::NOMBRE_CONEXION reads, as the test expects.
    escribir(QStringLiteral("zorvconexion.zrv"), contenido);
    for (const bool lEsc : {false, true}) {
        SCOPED_TRACE(lEsc ? "Esc" : "Cancelar");
        guion.olvidar();
        TConexionBD c(TConexionBD::NOMBRE_CONEXION);
        c.setCarpeta(dir.path());
        TFormConfigSQL f(c, true, QStringLiteral("1"));
        rellenar(f, QStringLiteral("127.0.0.1"), PUERTOCERRADO(), QStringLiteral("otro"), QStringLiteral("otra"));
        // Probar must fail so that the connection object holds the typed values. Cancel is then
        // what must put back the loaded ones.
        f.oBtnProbar->click(); // fails, having taken the typed values
        ASSERT_EQ(guion.vistos().size(), 1u);
        if (lEsc)
            TECLA(&f, Qt::Key_Escape);
        else
            f.oBtnCancelar->click();
        EXPECT_EQ(f.result(), IDCANCEL);
        EXPECT_EQ(c.cHost1, "srv-tienda");
        EXPECT_EQ(c.nPort1, 5499);
        EXPECT_EQ(c.cUser, "caja");
        EXPECT_EQ(c.cPassWord, "guardada");
        EXPECT_EQ(LEERFICHERO(ruta(QStringLiteral("zorvconexion.zrv"))), contenido);
        // Still only the original file: cancelling writes no other.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }
}

TEST_F(ConfigSQL, AspectoEnPantallaDe1024x768SinRecortes)
{
    const QFont fAntes = QApplication::font();
    INSTALARFUENTES();
    QApplication::setFont(FUENTE(QStringLiteral("Segoe UI"), 9));
    TConexionBD c(TConexionBD::NOMBRE_CONEXION);
    c.setCarpeta(dir.path());
    // The widest values the fields take: 30 characters, 5 digits, a 30-digit terminal.
    TFormConfigSQL f(c, true, QString(30, u'9'));
    f.oGetServidor->setText(QStringLiteral("servidor-central.tienda.local"));
    f.oGetPuerto->setValor(TDecimal(65535));
    f.oGetUsuario->setText(QStringLiteral("caja_mostrador_principal"));
    ACTIVAR(&f);
    QApplication::processEvents();

    QStringList aErrores;
    COMPROBARSINRECORTES(&f, aErrores);
    // COMPROBARSINRECORTES measures only a field's text, so the password field's hint is checked
    // here with the same 4-pixel margin.
    const QFontMetrics fm = f.oGetClave->fontMetrics();
    if (fm.horizontalAdvance(f.oGetClave->placeholderText()) > f.oGetClave->contentsRect().width() - 4)
        aErrores << QStringLiteral("ayuda de la contraseña cortada");
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();
    // It fits a 1024x768 screen at its design size.
    EXPECT_EQ(f.width(), f.nOrgWidth);
    EXPECT_EQ(f.height(), f.nOrgHeight);
    EXPECT_LE(f.frameGeometry().width(), 1024);
    EXPECT_LE(f.frameGeometry().height(), 768);

    // The dialog in the middle of a 1024x768 screen.
    QImage oPantalla(1024, 768, QImage::Format_RGB32);
    oPantalla.fill(QColor(58, 110, 165));
    {
        QPainter p(&oPantalla);
        // Centred: a dialog 600 wide would start at x (1024 - 600) / 2 = 212.
        p.drawPixmap((1024 - f.width()) / 2, (768 - f.height()) / 2, f.grab());
    }
    const QString cFichero = QCoreApplication::applicationDirPath() + QStringLiteral("/configsql_1024x768.png");
    EXPECT_TRUE(oPantalla.save(cFichero)) << cFichero.toStdString();
    // Closes the dialog before the font is put back.
    f.reject();
    QApplication::setFont(fAntes);
}
