#include "app/TAccionesInformesQt.h"

#include "reports/TInformeSQL.h"
#include "reports/forms/TFormAnalisisEmp.h"
#include "reports/forms/TFormInformes.h"
#include "reports/forms/TFormMantInformes.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "shell/forms/TFormMenuGestion.h"
#include "shell/forms/TTecladoPantalla.h"

#include <QApplication>

void INSTALARACCIONESINFORMESQT()
{
    INSTALARMANTINFORMESQT();
    TFormInformes::bTeclado = [](QWidget* w) { SWITCHTECLADOONOFF(w); };

    // The dispatcher empties the layout cache before it runs this.
    TFmenus::registrar(QStringLiteral("util_mantinformes"), [](TFmenus& m) {
        if (!oP || !oP->oZorvConexion)
            return;
        QWidget* oPadre = VENTANAMENU(m);
        TFormMantInformes f(oP->oZorvConexion.get(), oP->lTecnico, oPadre ? oPadre : QApplication::activeWindow());
        f.setPermiso(m.cPermiso());
        f.Activate();
    });

    // A report entry opens the kind's report page in the window's process
    // folder; without a window, the kind prints through the print dialog.
    TFmenus::bRunInforme = [](TFmenus& m, const QString& cCodigo) {
        TFormMenuBase* w = VENTANAMENU(m);
        if (!w || !w->oFolderResize) {
            IMPRIMIRINFORMEMENU(cCodigo);
            return;
        }
        auto* p = new TFormInformes(w->oFolderProcesos, cCodigo, oP && oP->lTecnico);
        p->lRrefreshAuto = false;
        w->oFolderResize->addPest(p, false, true);
        p->refreshInforme();
    };

    TFormMenuGestion::registrarBotonTecnico(QStringLiteral("Analisis Empresa"), [](TFormMenuGestion& w) {
        if (!oP || !oP->oMySQL)
            return;
        TFormAnalisisEmp f(oP->oMySQL.get(), &w);
        f.Activate();
    });
}
