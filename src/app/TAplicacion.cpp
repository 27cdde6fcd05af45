/*
 * Assembles and starts the program. INICIO_APLICACION_ZORVZADIVIDS sets the names and the icon,
 * installs the interface, the report engine and every module's registrations, then shows the
 * splash and runs the event loop. The splash calls back into INICIO_APLICACION, which registers
 * the bundled font and runs the start-up kept in oRun. The file-scope oRun and nIdFuente outlive
 * that call. Once the loop ends, the start-up object, the SQL side and the font are released, in
 * that order. An environment variable turns a run into a start-up timing.
 */
#include "app/TAplicacion.h"

#include "app/TAccionesBDQt.h"
#include "app/TAccionesInformesQt.h"
#include "accounting/forms/TAccionesContabilidadQt.h"
#include "tax/forms/TFormPanelSIIsql.h"
#include "exchange/forms/TFormEnviaRecibe.h"
#include "exchange/forms/TFormEnlaceA3.h"
#include "exchange/forms/TFormImportVantora.h"
#include "exchange/forms/TFormImportVantoraOld.h"
#include "treasury/forms/TAccionesTesoreriaQt.h"
#include "base/TRutas.h"
#include "clinic/forms/TAccionesClinicaQt.h"
#include "documents/forms/TAccionesDocumentosQt.h"
#include "hospitality/forms/TAccionesHosteleriaQt.h"
#include "masterdata/forms/TAccionesMaestrosQt.h"
#include "pos/forms/TAccionesCajaQt.h"
#include "pos/forms/TAccionesTPVQt.h"
#include "pos/forms/TBasculasQt.h"
#include "production/forms/TAccionesFabricaQt.h"
#include "publicity/forms/TAccionesPublicidadQt.h"
#include "exchange/forms/TAccionesWebShopQt.h"
#include "production/forms/TAccionesTrazaQt.h"
#include "reports/TInformeSQL.h"
#include "reports/forms/TBackendInformesQt.h"
#include "purchasing/forms/TAccionesComprasQt.h"
#include "sales/forms/TFormGenFaccli.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/TRunInicioVantora.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TAccionesUtilidadesQt.h"
#include "shell/forms/TArranqueQt.h"
#include "shell/forms/TFormAcercaDeTesmora.h"
#include "ui/TDialogosPequenos.h"
#include "ui/TFormPideClave.h"
#include "ui/TInterfazQt.h"
#include "ui/TPintados.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

const QString kFuente = QStringLiteral("Swis721BT.ttf");
// -1 means no font is registered, and quitarFuente checks for it.
int nIdFuente = -1;
// Kept at file scope so the start-up object outlives INICIO_APLICACION; it is freed only after the
// event loop returns.
std::unique_ptr<TRunInicioVantora> oRun;

void registrarFuente()
{
    const QString cRuta = BUSCARFICHERO(RUTAPROGRAMA(), kFuente);
    // The font is registered only when the file is found. A failed registration also leaves -1, so
    // quitarFuente skips it.
    if (QFileInfo(cRuta).isFile())
        nIdFuente = QFontDatabase::addApplicationFont(cRuta);
}

void quitarFuente()
{
    if (nIdFuente >= 0)
        QFontDatabase::removeApplicationFont(nIdFuente);
    // Reset so that a second call removes nothing.
    nIdFuente = -1;
}

} // namespace

void INSTALARMODULOSQT()
{
    // The menus replace the plain main window of the start-up with the edition's.
    INSTALARMENUSQT();
    INSTALARBASEDATOSQT();
    // Callbacks rather than values, so the connection and the payment types are read from oP each
    // time they are asked for, giving null or an empty list while there is no oP.
    REGISTRARDIALOGOSPEQUENOS([]() -> TPGconnection* { return oP ? oP->oMySQL.get() : nullptr; },
                              [] { return oP ? oP->getTiposCobPag() : QStringList(); });
    // Like the callbacks above, the administrator key is read from oP on each call; without oP the
    // callback gives an empty text.
    TFormPideClave::bClaveAdministrador = [] { return oP ? oP->getClaveAdmin() : QString(); };
    INSTALARACCIONESINFORMESQT();
    INSTALARDOCUMENTOSQT();
    INSTALARMAESTROSQT();
    INSTALARTPVQT();
    INSTALARHOSTELERIAQT();
    INSTALARCAJAQT();
    INSTALARVENTASQT();
    INSTALARCOMPRASQT();
    INSTALARFABRICAQT();
    INSTALARTRAZAQT();
    INSTALARTESORERIAQT();
    INSTALARBASCULASQT();
    INSTALARPUBLICIDADQT();
    INSTALARCLINICAQT();
    INSTALARUTILIDADESQT();
    INSTALARCONTABILIDADQT();
    INSTALARSIIQT();
    INSTALARENVIARECIBEQT();
    INSTALARWEBSHOPQT();
    INSTALARENLACEA3QT();
    INSTALARIMPORTVANTORAOLDQT();
    INSTALARIMPORTVANTORAQT();
    // Last: the shell's defaults fill only the slots no module filled.
    INSTALARARRANQUEQT();
}

bool INICIO_APLICACION(TFormAcercaDeTesmora& oSplash, const QStringList& aArgs, int* nCodigo)
{
    registrarFuente();
    oRun = std::make_unique<TRunInicioVantora>(&oSplash);
    // The exit code is copied whether or not the start-up continues; the caller uses it when the
    // loop ends.
    const bool lSigue = oRun->run(aArgs);
    if (nCodigo)
        *nCodigo = oRun->nCodigoSalida;
    return lSigue;
}

int INICIO_APLICACION_ZORVZADIVIDS(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Vantora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantora PRO"));
    // The server's wait overlaps the windows being built and the splash.
    TRunInicioVantora::adelantarConexionConfig();
    QApplication::setWindowIcon(QIcon(IMAGENVANTORA(QStringLiteral("1vantora"), QSize(64, 64))));
    INSTALARINTERFAZQT();
    INSTALARINFORMESQT();
    INSTALARMODULOSQT();
    // While starting, the splash hides for dialogs: that must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    // mid(1) drops the program's own path, the first argument.
    const QStringList aArgs = QApplication::arguments().mid(1);
    TFormAcercaDeTesmora oSplash;
    oSplash.bConfigServidor = [] { TRunInicioVantora::configServidor(); };
    // The splash waits its interval (one second by default) before the
    // start-up, the moment to press F2 for the server settings. For the
    // start-up benchmark: no pause, and once the main window is shown the
    // monotonic clock (ns) goes to stdout and the program ends.
    const bool lMedirArranque = qEnvironmentVariableIsSet("VANTORA_MEDIR_ARRANQUE");
    if (lMedirArranque)
        oSplash.nIntervalSeg = 0;
    // Stays FIN_OK unless the start-up reports another code.
    int nCodigo = TRunInicioVantora::FIN_OK;
    oSplash.bInicio = [&app, &aArgs, &nCodigo, lMedirArranque](TFormAcercaDeTesmora& s) {
        if (INICIO_APLICACION(s, aArgs, &nCodigo)) {
            // Once the main window is up, closing the last window ends the program again.
            QApplication::setQuitOnLastWindowClosed(true);
            if (lMedirArranque)
                QTimer::singleShot(0, &app, [&app] {
                    const auto t = std::chrono::steady_clock::now().time_since_epoch();
                    std::printf("%lld\n", static_cast<long long>(std::chrono::nanoseconds(t).count()));
                    std::fflush(stdout);
                    app.exit(0);
                });
        } else {
            // A start-up that does not continue ends the loop with the start-up's own code.
            app.exit(nCodigo);
        }
    };
    oSplash.show();
    int nFin = app.exec();
    // A loop that ended with 0 reports the start-up's code instead, so a start-up failure is not
    // lost behind a normal close.
    if (nFin == 0)
        nFin = nCodigo;
    // The start-up object goes first, then the SQL side, then the font, each after the loop has
    // finished.
    oRun.reset();
    TRunInicioVantora::FIN_VANTORA_SQL();
    quitarFuente();
    return nFin;
}
