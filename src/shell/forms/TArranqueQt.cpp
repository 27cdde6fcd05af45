#include "shell/forms/TArranqueQt.h"

#include "base/TLog.h"
#include "base/TRutas.h"
#include "db/TConexionBD.h"
#include "db/forms/TAccionesBDQt.h"
#include "db/forms/TFormConfigSQL.h"
#include "documents/forms/TAccionesDocumentosQt.h"
#include "reports/forms/TBackendInformesQt.h"
#include "shell/TDatosemp.h"
#include "shell/TPasosArranque.h"
#include "shell/TPublic.h"
#include "shell/TRunInicioVantora.h"
#include "shell/TcheckIntall.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormAcercaDeTesmora.h"
#include "shell/forms/TFormMenuBasico.h"
#include "ui/TDialogosPequenos.h"
#include "ui/TFormPideClave.h"
#include "ui/TFormScanMini.h"
#include "ui/TInterfazQt.h"
#include "ui/TMySQLcontrolsConfig.h"
#include "ui/TPintados.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QTransform>
#include <memory>

namespace {

const QString kFuente = QStringLiteral("Swis721BT.ttf");
int nIdFuente = -1;
std::unique_ptr<TRunInicioVantora> oRun;

void registrarFuente()
{
    const QString cRuta = BUSCARFICHERO(RUTAPROGRAMA(), kFuente);
    if (QFileInfo(cRuta).isFile())
        nIdFuente = QFontDatabase::addApplicationFont(cRuta);
}

void quitarFuente()
{
    if (nIdFuente >= 0)
        QFontDatabase::removeApplicationFont(nIdFuente);
    nIdFuente = -1;
}

} // namespace

bool GIRARLOGOQT(const QString& cOrigen, const QString& cDestino)
{
    const QImage i(cOrigen);
    return !i.isNull() && i.transformed(QTransform().rotate(270)).save(cDestino, "JPG", 100);
}

void INSTALARARRANQUEQT()
{
    TPasosArranque& p = PASOSARRANQUE();
    if (!p.bConfigServidor)
        p.bConfigServidor = CONFIGSERVIDORQT;
    if (!p.bCrearVentana)
        p.bCrearVentana = [](const TEleccionVentana& e) -> TVentanaPrincipal* { return new TFormMenuBasico(e); };
    if (!p.bElegir)
        p.bElegir = [](const QString& cTitulo, const QStringList& aCabeceras, const QList<QStringList>& aFilas) {
            TFormScanMini f(QApplication::activeWindow());
            f.oLabel1->setText(cTitulo);
            QList<QVariantList> a;
            for (const QStringList& r : aFilas)
                a << QVariantList(r.begin(), r.end());
            f.SetArray(a, aCabeceras);
            return f.Activate() == IDOK ? f.valor(1) : QString();
        };
    if (!TPublic::bPideClave)
        TPublic::bPideClave = PIDECLAVEQT;
    if (!TPublic::bAnchoPantalla)
        TPublic::bAnchoPantalla = [] {
            const QScreen* s = QGuiApplication::primaryScreen();
            return s ? s->geometry().width() : 1024;
        };
    // Screen and grid settings are shared by every terminal: a technician,
    // or whoever types the terminal's administrator code, changes them.
    if (!TMySQLcontrolsConfig::bEsAdministrador)
        TMySQLcontrolsConfig::bEsAdministrador = [] { return oP && (oP->lTecnico || oP->checkClave()); };
    if (!TDatosemp::bGirarLogo)
        TDatosemp::bGirarLogo = GIRARLOGOQT;
    if (!TcheckIntall::bFuenteInstalada)
        TcheckIntall::bFuenteInstalada = [](const QString& cFichero) { QFontDatabase::addApplicationFont(cFichero); };
}

void INSTALARMODULOSQT()
{
    // The menus replace the plain main window of the start-up with the edition's.
    INSTALARMENUSQT();
    INSTALARBASEDATOSQT();
    REGISTRARDIALOGOSPEQUENOS([]() -> TPGconnection* { return oP ? oP->oMySQL.get() : nullptr; },
                              [] { return oP ? oP->getTiposCobPag() : QStringList(); });
    TFormPideClave::bClaveAdministrador = [] { return oP ? oP->getClaveAdmin() : QString(); };
    INSTALARDOCUMENTOSQT();
    INSTALARARRANQUEQT();
}

bool INICIO_APLICACION(TFormAcercaDeTesmora& oSplash, const QStringList& aArgs, int* nCodigo)
{
    registrarFuente();
    oRun = std::make_unique<TRunInicioVantora>(&oSplash);
    const bool lSigue = oRun->run(aArgs);
    if (nCodigo)
        *nCodigo = oRun->nCodigoSalida;
    return lSigue;
}

int INICIO_APLICACION_ZORVZADIVIDS(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Vantora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantora PRO"));
    QApplication::setWindowIcon(QIcon(IMAGENVANTORA(QStringLiteral("1vantora"), QSize(64, 64))));
    INSTALARINTERFAZQT();
    INSTALARINFORMESQT();
    INSTALARMODULOSQT();
    // While starting, the splash hides for dialogs: that must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList aArgs = QApplication::arguments().mid(1);
    TFormAcercaDeTesmora oSplash;
    oSplash.bConfigServidor = [] { TRunInicioVantora::configServidor(); };
    int nCodigo = TRunInicioVantora::FIN_OK;
    oSplash.bInicio = [&app, &aArgs, &nCodigo](TFormAcercaDeTesmora& s) {
        if (INICIO_APLICACION(s, aArgs, &nCodigo)) {
            QApplication::setQuitOnLastWindowClosed(true);
        } else {
            app.exit(nCodigo);
        }
    };
    oSplash.show();
    int nFin = app.exec();
    if (nFin == 0)
        nFin = nCodigo;
    oRun.reset();
    TRunInicioVantora::FIN_VANTORA_SQL();
    quitarFuente();
    return nFin;
}
