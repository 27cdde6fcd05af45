/*
 * Opens or creates a shop's schema on the web-shop server and keeps it in line with its table set.
 * The constructor checks whether the schema exists, creates it if needed, selects it, adds missing
 * tables and installs the order defaults. lOk_ records whether every step succeeded, and
 * checkStruct only runs its full column and index check when it did.
 */
#include "exchange/TIniEmpresaWebShop.h"

#include "base/TInterfaz.h"
#include "db/TEjecutorEsquema.h"
#include "db/TInstaladorSQL.h"
#include "db/TPGconnection.h"

#include <algorithm>

TIniEmpresaWebShop::TIniEmpresaWebShop(TPGconnection* oCon, const QString& cEsquema, const TDefTablas& aTablas)
    : oCon_(oCon), oIni_(oCon, cEsquema.trimmed().toLower(), aTablas, false)
{
    if (!oCon_ || cEsquema.trimmed().isEmpty())
        return;
    // Read before the schema is made, so the one-time notice below shows only when this
    // constructor created the schema.
    const bool lExiste = existe(oCon_, cEsquema);
    if (!lExiste && !oCon_->asegurarEsquema(cEsquema))
        return;
    lOk_ = oCon_->SelectDatabase(cEsquema) && oIni_.crearTablasQueFaltan() && ponerDefectos();
    if (lOk_ && !lExiste)
        MSGINFO(MSG_TIENDA_CREADA, TITULO_ATENCION);
}

bool TIniEmpresaWebShop::existe(TPGconnection* oCon, const QString& cEsquema)
{
    return oCon->valor(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = $1"),
                       {TValor(cEsquema.trimmed().toLower())})
               .toDecimal()
               .toLongLong()
           > 0;
}

bool TIniEmpresaWebShop::checkStruct()
{
    return lOk_ && oIni_.iniTablas() && ponerDefectos();
}

bool TIniEmpresaWebShop::ponerDefectos()
{
    // Orders the shop's pages write without the carriage or the sent mark
    // take them from the column defaults.
    const TDefTablas& aTablas = oIni_.aTablas();
    // Only a set that holds the order table has defaults to install; any other set succeeds with
    // nothing to do.
    if (std::none_of(aTablas.cbegin(), aTablas.cend(),
                     [](const TDefTabla& t) { return t.nombreSQL() == u"pedido"; }))
        return true;
    TEjecutorEsquema ex(oCon_->hCon());
    TInstaladorSQL inst(ex, oIni_.cDatabase());
    if (inst.instalarTienda())
        return true;
    MSGSTOP(inst.aErrores().join(QStringLiteral("\r\n")), TITULO_ATENCION);
    return false;
}
