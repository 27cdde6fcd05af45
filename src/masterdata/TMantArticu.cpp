/*
 * Gives a new management article a numeric code, sales and purchase ledger accounts built from
 * that code, and today as its last-sale date. It also looks up a supplier's name and writes a
 * supplier picked in the search dialog into one of three supplier fields.
 */
#include "masterdata/TMantArticu.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TQuery.h"
#include "masterdata/TDialogosMaestros.h"
#include "shell/TPublic.h"

bool TMantArticu::OnPostNew()
{
    // Management codes are always numbers.
    const bool lAntes = lCodartNUMERIC;
    // The numeric setting is forced only for the base call and then restored, so validCodigo and
    // OnPresave keep the configured behaviour.
    lCodartNUMERIC = true;
    const bool lOk = TMantArticuBase::OnPostNew();
    lCodartNUMERIC = lAntes;
    if (!lOk)
        return false;
    const QString c = codart();
    oDs->set(QStringLiteral("ccventas"), TValor(oP ? oP->BuildCC(c, QStringLiteral("7")) : TPublic::BuildCC(c, QStringLiteral("7"), 9)));
    oDs->set(QStringLiteral("cccompras"), TValor(oP ? oP->BuildCC(c, QStringLiteral("6")) : TPublic::BuildCC(c, QStringLiteral("6"), 9)));
    oDs->set(QStringLiteral("ufventa"), TValor(TReloj::hoy()));
    return true;
}

QString TMantArticu::nombreProveedor(const QString& cCodigo) const
{
    const QString c = cCodigo.trimmed();
    if (c.isEmpty())
        return QString();
    TQuery q(conexion());
    if (!q.Query(QStringLiteral("SELECT rsocialp FROM provee WHERE codigop = $1 ORDER BY id LIMIT 1"), {TValor(c)}) ||
        q.nRows() == 0)
        return QString();
    return q.valor(0, 0).toTexto().trimmed();
}

bool TMantArticu::BuscaProv(int n)
{
    // A dataset not in edit mode, n outside 1 to 3 or a cancelled dialog leaves the fields alone
    // and returns false. For example, n = 2 writes the chosen code into "prov2".
    if (!oDs || !oDs->lEdit || n < 1 || n > 3)
        return false;
    QVariantMap d;
    if (UI().dialogo(DIALOGO_SCANPRO, d) != 1)
        return false;
    oDs->set(QStringLiteral("prov%1").arg(n), TValor(d.value(QStringLiteral("codigop")).toString()));
    return true;
}
