/*
 * Registers the company settings action and fills two hooks on the main window classes: the
 * technician's SQL console and the help videos list of the scale window.
 */
#include "shell/forms/TAccionesUtilidadesQt.h"

#include "base/TInterfaz.h"
#include "shell/TAjustesLocales.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/TRunInicioVantora.h"
#include "shell/forms/FormDatoEmp.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "shell/forms/TFormMenuTACTILbalanza.h"
#include "shell/forms/TFormSQLtecnico.h"
#include "ui/TFormListaVideosAyuda.h"

#include <QApplication>

void INSTALARUTILIDADESQT()
{
    TFmenus::registrar(QStringLiteral("util_datoemp"), [](TFmenus& m) {
        if (!oP || !oP->oMySQL)
            return;
        QWidget* oPadre = VENTANAMENU(m);
        // The settings form runs modally over the main window, or over the active window when
        // there is no main window. It receives the action's permission letter.
        FormDatoEmp f(oP->oMySQL.get(), oP->oDatosEmp.get(), m.cPermiso(),
                      oPadre ? oPadre : QApplication::activeWindow());
        f.Activate();
        // The main window shows the company's name as just saved.
        if (oP->oRunInicioVantora)
            oP->oRunInicioVantora->setTextoEmpresaActual();
    });
    TFormMenuBase::bConsolaSQL = [](QWidget* oPropietario) {
        // Free SQL on the company: technician mode, then the technician code in the console.
        if (!oP || !oP->oMySQL || !oP->lTecnico) {
            MSGSTOP(TSQLtecnico::MSG_SOLO_TECNICO, TITULO_ATENCION);
            return;
        }
        TFormSQLtecnico f(
            oP->oMySQL.get(), [](const QString& c) { return TAjustesLocales().checkClaveTecnico(c); }, oPropietario);
        f.setWindowState(Qt::WindowMaximized);
        f.Activate();
    };
    TFormMenuTACTILbalanza::bAyudaVideos = [](QWidget* oPropietario) {
        // The help list is not modal, and it deletes itself when closed.
        auto* f = new TFormListaVideosAyuda(oPropietario);
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
    };
}
