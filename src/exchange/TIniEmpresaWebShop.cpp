#include "exchange/TIniEmpresaWebShop.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"

TIniEmpresaWebShop::TIniEmpresaWebShop(TPGconnection* oCon, const QString& cEsquema, const TDefTablas& aTablas)
    : oCon_(oCon), oIni_(oCon, cEsquema.trimmed().toLower(), aTablas, false)
{
    if (!oCon_ || cEsquema.trimmed().isEmpty())
        return;
    const bool lExiste = oCon_->valor(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = $1"),
                                      {TValor(cEsquema.trimmed().toLower())})
                             .toDecimal()
                             .toLongLong()
                         > 0;
    if (!lExiste && !oCon_->asegurarEsquema(cEsquema))
        return;
    lOk_ = oCon_->SelectDatabase(cEsquema) && oIni_.crearTablasQueFaltan();
    if (lOk_ && !lExiste)
        MSGINFO(MSG_TIENDA_CREADA, TITULO_ATENCION);
}

bool TIniEmpresaWebShop::checkStruct()
{
    return lOk_ && oIni_.iniTablas();
}
