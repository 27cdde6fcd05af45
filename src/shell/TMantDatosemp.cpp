/*
 * Backs the company settings form. abrir opens the datosemp table through a dataset owned here,
 * sets the defaults, and picks either the first row or a new one. logoGuardado reads the stored
 * logo and grabar writes the row. abrir must run first: until a dataset exists, logoGuardado gives
 * an empty logo and grabar gives false.
 */
#include "shell/TMantDatosemp.h"

#include "base/TFechas.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"

TMantDatosemp::TMantDatosemp(TPGconnection* c) : oCon(c) {}

TMantDatosemp::~TMantDatosemp() = default;

std::optional<TLimitesDigitos> TMantDatosemp::CalcRango(const QString& cEnteros, const QString& cDecimales, int nMax)
{
    bool lOk1 = false, lOk2 = false;
    const int nEnteros = cEnteros.trimmed().toInt(&lOk1);
    const int nDecimales = cDecimales.trimmed().toInt(&lOk2);
    if (!lOk1 || !lOk2)
        return std::nullopt;
    // Example with nMax 12, "8" integers and "2" decimals: integers may go up to 10, decimals up
    // to min(4, 6) = 4.
    return TLimitesDigitos{nMax - nDecimales, qMin(nMax - nEnteros, nDecimal)};
}

QList<QPair<QString, TValor>> TMantDatosemp::valoresDefecto()
{
    return {
        {QStringLiteral("nivelc"), QStringLiteral("9")},
        {QStringLiteral("mesini"), QStringLiteral("1")},
        {QStringLiteral("anioej"), QString::number(TReloj::hoy().year() % 100).rightJustified(2, u'0')},
        {QStringLiteral("ventas"), QStringLiteral("700000000")},
        {QStringLiteral("caja"), QStringLiteral("570000000")},
        {QStringLiteral("bancoc"), QStringLiteral("572000000")},
        {QStringLiteral("compras"), QStringLiteral("600000000")},
    };
}

bool TMantDatosemp::abrir(bool lEditar)
{
    oSQLDatosemp = std::make_unique<TMySQLdataset>(oCon, QStringLiteral("datosemp"));
    if (!oSQLDatosemp->Open())
        return false;
    for (const auto& [c, v] : valoresDefecto())
        oSQLDatosemp->SetDefaultValue(c, v);
    // This decides both the mode chosen below and whether logoGuardado reads anything.
    lNuevo = oSQLDatosemp->Reccount() == 0;
    if (lNuevo) {
        // The blank row with the defaults shows; it is written when the form is left.
        if (lEditar)
            oSQLDatosemp->AddNew();
        else
            oSQLDatosemp->Append();
        return true;
    }
    oSQLDatosemp->GoTop();
    // False only when edit mode was asked for and Edit refused it.
    return !lEditar || oSQLDatosemp->Edit();
}

QByteArray TMantDatosemp::logoGuardado() const
{
    return oSQLDatosemp && !lNuevo ? oSQLDatosemp->get(QStringLiteral("logo")).toBytes() : QByteArray();
}

bool TMantDatosemp::grabar(const QByteArray& oImagenLogo)
{
    if (!oSQLDatosemp || !oSQLDatosemp->lEdit)
        return false;
    // Only a logo picked now replaces the stored one: the stored bytes are never
    // re-encoded (each save would lose quality).
    if (!oImagenLogo.isEmpty())
        oSQLDatosemp->set(QStringLiteral("logo"), oImagenLogo);
    return oSQLDatosemp->Save();
}
