#include "app/TAccionesBDQt.h"

#include "db/forms/TFormEmpresas.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"

#include <QApplication>

void INSTALARBASEDATOSQT()
{
    TFmenus::registrar(QStringLiteral("util_mant_empresas"), [](TFmenus& m) {
        if (!oP || !oP->oZorvConexion || !oP->oMySQL)
            return;
        QWidget* oPadre = VENTANAMENU(m);
        if (!oPadre)
            oPadre = QApplication::activeWindow();
        TFormEmpresas f(oP->oZorvConexion.get(), oP->oMySQL.get(), oPadre);
        f.setPermiso(m.cPermiso()); // its buttons follow the option's letter
        f.Activate();
    });
}
