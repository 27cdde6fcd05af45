/*
 * Registers three pieces for the web shop: a handler for the user-and-password dialog, the
 * settings and synchronisation callbacks of the order page, and the menu action that opens that
 * page. The menu action sets up the connections, logs in and creates the order object, then moves
 * it into the new page. Nothing opens if the global context is missing or login or creation fails.
 */
#include "exchange/forms/TAccionesWebShopQt.h"

#include "devices/THardware.h"
#include "exchange/forms/TFormDatosEmpresa.h"
#include "exchange/forms/TFormMantPedido.h"
#include "exchange/forms/TFormSyncWebshop.h"
#include "exchange/forms/TFormWebShopUsuPass.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "ui/TInterfazQt.h"

#include <QApplication>
#include <QLineEdit>

void INSTALARWEBSHOPQT()
{
    REGISTRARDIALOGO(TmantPedido::DLG_USUPASS, [](QVariantMap& d) {
        TFormWebShopUsuPass f(d.value(QStringLiteral("terminal")).toString(), QApplication::activeWindow());
        // The handler returns 2 on cancel and 1 on accept, writing the user and password back into
        // the caller's map.
        if (f.exec() != QDialog::Accepted)
            return 2;
        d.insert(QStringLiteral("usuario"), f.oUsuario->text());
        d.insert(QStringLiteral("clave"), f.oClave->text());
        return 1;
    });
    TFormMantPedido::bConfiguracion = [](TFormMantPedido& f) {
        TFormDatosEmpresa d(oP, &f);
        return d.exec() == QDialog::Accepted;
    };
    TFormMantPedido::bSincronizar = [](TFormMantPedido& f) {
        if (!oP)
            return;
        TFormSyncWebshop d(oP->oMySQL.get(), oP->oMySQLtienda.get(), oP, &f);
        d.exec();
    };
    TFmenus::registrar(QStringLiteral("zorvwebshop"), [](TFmenus& m) {
        if (!oP)
            return;
        TmantPedido::configurarConexiones(*oP);
        auto oMant = std::make_unique<TmantPedido>(oP);
        if (!oMant->login() || !oMant->create())
            return;
        const QString cPermiso = m.cPermiso();
        RUNPAGINA(m, [&](QTabWidget* f) -> TFormFolder* {
            return new TFormMantPedido(f, std::move(oMant), cPermiso);
        });
    });
}
