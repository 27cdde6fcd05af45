/*
 * Works maintenance on a dataset. The customer, searched or typed, is looked up and fills code and
 * name. The works code is numbered within a series on table hobra, field codobra, five digits
 * wide, counted per customer. sigNumObra proposes a code when a new works gets its customer, and
 * OnPreSave reserves it at save time, stopping the save when that code is already taken.
 */
#include "masterdata/TmantObra.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "masterdata/TCodigosMaestros.h"
#include "masterdata/TDialogosMaestros.h"

namespace {

TSerieNumeros serieObras(const QString& cCliente)
{
    return SERIECODIGOS(QStringLiteral("hobra"), QStringLiteral("codobra"), 5,
                        {{QStringLiteral("codigoc"), TValor(cCliente.trimmed())}});
}

} // namespace

TmantObra::TmantObra(TMySQLdataset* oDs_) : oDs(oDs_) {}

TPGconnection* TmantObra::conexion() const
{
    return oDs ? oDs->oMySQLdatasource() : nullptr;
}

bool TmantObra::BuscaCli()
{
    QVariantMap d;
    if (UI().dialogo(DIALOGO_SCANCLI, d) != 1)
        return false;
    return validCliente(d.value(QStringLiteral("codigoc")).toString());
}

bool TmantObra::validCliente(const QString& cCodigo)
{
    if (!oDs)
        return false;
    const QString c = cCodigo.trimmed();
    if (c.isEmpty()) {
        oDs->set(QStringLiteral("codigoc"), TValor(QString()));
        oDs->set(QStringLiteral("rsocialc"), TValor(QString()));
        return true;
    }
    TQuery q(conexion());
    if (!q.Query(QStringLiteral("SELECT codigoc, rsocialc FROM cliente WHERE codigoc = $1 ORDER BY id LIMIT 1"), {TValor(c)}) ||
        q.nRows() == 0) {
        MSGALERT(MSG_CLIENTE_NO_EXISTE.arg(c), TITULO_ATENCION);
        return false;
    }
    oDs->set(QStringLiteral("codigoc"), TValor(q.valor(0, 0).toTexto().trimmed()));
    // The customer's name is cut to 30 characters.
    oDs->set(QStringLiteral("rsocialc"), TValor(q.valor(0, 1).toTexto().trimmed().left(30)));
    // Only a new record is renumbered; changing the customer of an existing works keeps its code.
    if (oDs->lAppend)
        oDs->set(QStringLiteral("codobra"), TValor(sigNumObra(c)));
    return true;
}

QString TmantObra::sigNumObra(const QString& cCliente) const
{
    const QString c = SIGCODIGO(conexion(), serieObras(cCliente));
    // An empty result from SIGCODIGO falls back to the first code.
    return c.isEmpty() ? QStringLiteral("00001") : c;
}

bool TmantObra::OnPreSave()
{
    // Existing records keep their code, so only appends reserve one.
    if (!oDs || !oDs->lAppend)
        return true;
    TPGconnection* oCon = conexion();
    QString c = oDs->get(QStringLiteral("codobra")).toTexto().trimmed();
    bool lCambiado = false;
    // c goes in as the proposed code and may come back changed, with lCambiado set; an occupied
    // series is reported, and any other result stops the save.
    switch (RESERVACODIGO(oCon, serieObras(oDs->get(QStringLiteral("codigoc")).toTexto()), c, &lCambiado)) {
    case TNumerador::TResultado::Asignado:
        break;
    case TNumerador::TResultado::Ocupado:
        oCon->AddError(0, TPGconnection::textoFicheroOcupado(QStringLiteral("OBRAS")));
        return false;
    default:
        return false;
    }
    // When the code changed, it is written into the record and the save stops with
    // MSG_OBRA_EXISTE, so the user saves again with the new code.
    if (!lCambiado)
        return true;
    oDs->set(QStringLiteral("codobra"), TValor(c));
    oCon->AddError(0, MSG_OBRA_EXISTE);
    return false;
}
