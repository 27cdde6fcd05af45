/*
 * Registers the database utilities with the menu dispatcher and adds four technician buttons to
 * the management window. Each handler first checks that the global oP and the connections it needs
 * exist, and does nothing otherwise. The menu dialogs open modally over the menu's window, or the
 * active window, and take the option's permission. The technician buttons copy or restore the one
 * table named by kTablaPruebas: either as JSON files in the data folder with a progress meter, or
 * through the older export format.
 */
#include "app/TAccionesBDQt.h"

#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TCopyTabla.h"
#include "db/TMySQLExport.h"
#include "db/forms/TFormBackup.h"
#include "db/forms/TFormEmpresas.h"
#include "db/forms/TFormInfoSystem.h"
#include "devices/THardware.h"
#include "shell/TDatosemp.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "shell/forms/TFormMenuGestion.h"

#include <QApplication>

namespace {

QWidget* padre(TFmenus& m)
{
    QWidget* oPadre = VENTANAMENU(m);
    // When the menu has no window of its own, the dialog is parented to whatever window is active.
    return oPadre ? oPadre : QApplication::activeWindow();
}

void copias(TFmenus& m, bool lRestore)
{
    if (!oP || !oP->oMySQL)
        return;
    TFormBackup f(oP->oMySQL.get(), oP->oZorvConexion.get(), lRestore, oP->lTecnico, padre(m));
    f.setPermiso(m.cPermiso());
    // Only a restore the dialog closes with OK reloads the company settings from the database, so
    // the program then works with the restored ones.
    if (f.Activate() == IDOK && lRestore && oP->oDatosEmp)
        oP->oDatosEmp->Load(oP->oMySQL.get()); // the restored company's settings
}

// The development aids of the technician buttons, on "lineasdoc" in the data folder.
const QString kTablaPruebas = QStringLiteral("lineasdoc");

void progreso(TCopyTabla& c)
{
    c.bMeter = [](qint64 n, qint64 nMax) {
        // The percentage is an integer: 250 of 1000 rows shows 25. A zero maximum shows 0 instead
        // of dividing by zero.
        UI().waitProgreso(nMax > 0 ? static_cast<int>(n * 100 / nMax) : 0);
    };
    c.bTextoMeter = [](const QString& t) { UI().waitTitulo(t); };
}

void volcadoJson(bool lRestaurar)
{
    if (!oP || !oP->oMySQL)
        return;
    TCopyTabla c(oP->oMySQL.get(), kTablaPruebas);
    progreso(c);
    // The data and the structure go to two separate files, whose names the copier picks, in the
    // data folder.
    const QString d = RUTADATOS(c.ficheroDatos());
    const QString s = RUTADATOS(c.ficheroEstructura());
    // The meter is opened before the work and closed afterwards whatever the result, so any alert
    // appears after the wait has ended.
    WAITONMETER(QString(), TITULO_ESPERE, 100);
    bool lOk = false;
    if (lRestaurar) {
        // A restore reads the data in blocks of 1000 rows; a copy splits the table into 10 parts.
        c.nRegistrosBloque = 1000;
        lOk = c.restoreToDestinoPaginado(d, s, true);
    } else {
        c.nTramos = 10;
        lOk = c.copyAllToJson(d, s);
    }
    WAITOFF();
    if (!lOk)
        MSGALERT(c.cError(), TITULO_ATENCION);
}

void copiaFormatoAntiguo(bool lRestaurar)
{
    if (!oP || !oP->oMySQL)
        return;
    TMySQLExport e(oP->oMySQL.get(), kTablaPruebas);
    e.cPath = RUTADATOS();
    WAITON(lRestaurar ? QStringLiteral("Restaurando...") : QStringLiteral("Copiando..."));
    // Import and Export both work on the same table, in the data folder set just above.
    const bool lOk = lRestaurar ? e.Import(true) : e.Export();
    WAITOFF();
    if (!lOk)
        MSGALERT(e.cError(), TITULO_ATENCION);
}

} // namespace

void INSTALARBASEDATOSQT()
{
    TFmenus::registrar(QStringLiteral("util_mant_empresas"), [](TFmenus& m) {
        if (!oP || !oP->oZorvConexion || !oP->oMySQL)
            return;
        TFormEmpresas f(oP->oZorvConexion.get(), oP->oMySQL.get(), padre(m));
        f.setPermiso(m.cPermiso()); // its buttons follow the option's letter
        f.Activate();
    });
    TFmenus::registrar(QStringLiteral("util_backup"), [](TFmenus& m) { copias(m, false); });
    TFmenus::registrar(QStringLiteral("util_restore"), [](TFmenus& m) { copias(m, true); });
    TFmenus::registrar(QStringLiteral("util_infosystem"), [](TFmenus& m) {
        if (!oP || !oP->oMySQL)
            return;
        TFormInfoSystem f(
            oP->oMySQL.get(), oP->lTecnico,
            [] { return oP && oP->oHardware ? oP->oHardware->getIPpublica() : QString(); }, padre(m));
        f.setPermiso(m.cPermiso());
        f.Activate();
    });
    // Technician buttons are registered by their caption text.
    TFormMenuGestion::registrarBotonTecnico(QStringLiteral("BACKUP"), [](TFormMenuGestion&) { volcadoJson(false); });
    TFormMenuGestion::registrarBotonTecnico(QStringLiteral("RESTORE"), [](TFormMenuGestion&) { volcadoJson(true); });
    TFormMenuGestion::registrarBotonTecnico(QStringLiteral("BACKUP COPY"),
                                            [](TFormMenuGestion&) { copiaFormatoAntiguo(false); });
    TFormMenuGestion::registrarBotonTecnico(QStringLiteral("RESTORE COPY"),
                                            [](TFormMenuGestion&) { copiaFormatoAntiguo(true); });
}
