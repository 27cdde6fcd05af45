/*
 * Splits a supplier invoice's net over six expense rows. loadFactura reads the invoice's six bases
 * and VAT rates, proposes one row per base through loadImportes, and then replaces that proposal
 * with the split stored on the invoice if that split passes aceptar. aceptar runs its checks in
 * order and compacts the rows through reordenaCuentas before the length and per-rate checks, so it
 * changes aFilas even when a later check fails. saveImportes writes the rows back to the same
 * record fields that loadFactura reads.
 */
#include "purchasing/TCuentasCompras.h"

#include "documents/TRegistroDoc.h"

TCuentasCompras::TCuentasCompras(int nNivel_, const QString& cCompras_) : nNivel(nNivel_), cCompras(cCompras_.trimmed())
{
}

QString TCuentasCompras::expandeCuenta(const QString& cTexto, int nNivel)
{
    const QString c = cTexto.trimmed();
    const qsizetype n = c.indexOf(u'.');
    if (n < 0)
        return c;
    const QString cAntes = c.left(n);
    const QString cDespues = c.mid(n + 1);
    // Example: "629.1" with nNivel 9 gives cAntes "629" and cDespues "1", so 9-3-1 = 5 zeros and
    // the result is "629000001". When the two parts already reach nNivel, qMax adds no zeros and
    // the result can be longer than nNivel.
    const int nCeros = qMax(0, nNivel - int(cAntes.size()) - int(cDespues.size()));
    return cAntes + QString(nCeros, u'0') + cDespues;
}

void TCuentasCompras::loadImportes(const QString& cTipoFpr)
{
    // The operation type is trimmed and upper-cased first, so " g" also selects the 629 expense
    // account.
    const QString cCuenta = cTipoFpr.trimmed().toUpper() == u"G" ? expandeCuenta(QStringLiteral("629."), nNivel)
                                                                 : cCompras;
    for (int i = 0; i < 6; ++i) {
        // Every row is cleared first, so rows from an earlier load do not survive for bases that
        // are now zero.
        aFilas[size_t(i)] = TFilaGasto();
        // Row 0 is always filled, even with a zero base, so an invoice with no bases still gets
        // one proposed account.
        if (i == 0 || !aBases[size_t(i)].isZero())
            aFilas[size_t(i)] = TFilaGasto{cCuenta, aBases[size_t(i)], aIvas[size_t(i)]};
    }
}

void TCuentasCompras::loadFactura(const TRegistroDoc& f)
{
    for (int i = 0; i < 6; ++i) {
        aBases[size_t(i)] = f.getN(QStringLiteral("base%1").arg(i + 1));
        aIvas[size_t(i)] = f.getN(QStringLiteral("iva%1").arg(i + 1));
    }
    loadImportes(f.getC(QStringLiteral("tipofpr")));
    // A split the user made is kept while it still fits the invoice.
    TCuentasCompras oGuardada(*this);
    bool lHay = false;
    for (int i = 0; i < 6; ++i) {
        TFilaGasto& g = oGuardada.aFilas[size_t(i)];
        g.cuenta = f.getC(QStringLiteral("cgasto%1").arg(i + 1)).trimmed();
        g.importe = f.getN(QStringLiteral("impg%1").arg(i + 1));
        g.iva = f.getN(QStringLiteral("ivacgasto%1").arg(i + 1));
        // When no stored row has an account or an amount, the proposal is kept.
        lHay = lHay || !g.vacia();
    }
    // The message and title are discarded, because only whether the stored split passes matters
    // here.
    QString cMsg, cTit;
    if (lHay && oGuardada.aceptar(&cMsg, &cTit))
        aFilas = oGuardada.aFilas;
}

void TCuentasCompras::reordenaCuentas()
{
    // Filled rows move up in their order, and the remaining slots stay default-constructed.
    // Example: rows empty, A, empty, B become A, B, then four default rows.
    std::array<TFilaGasto, 6> a;
    size_t n = 0;
    for (const TFilaGasto& f : aFilas)
        if (!f.vacia())
            a[n++] = f;
    aFilas = a;
}

bool TCuentasCompras::checkLongitudCuentas() const
{
    for (const TFilaGasto& f : aFilas)
        if (!f.cuenta.trimmed().isEmpty() && f.cuenta.trimmed().size() < nNivel)
            return false;
    return true;
}

bool TCuentasCompras::checkTotalesIVA() const
{
    std::array<TDecimal, 6> aSumas;
    // Each row's amount counts under the first slot whose rate equals the row's rate, and a row
    // whose rate matches no slot counts nowhere. Example: bases 100 at 21 and 50 at 10, with rows
    // 60@21, 40@21 and 50@10, give sums 100 and 50 and pass.
    for (const TFilaGasto& f : aFilas)
        for (size_t i = 0; i < 6; ++i)
            if (aIvas[i] == f.iva) {
                aSumas[i] += r2(f.importe);
                break;
            }
    // Each rounded base must equal its sum exactly; unlike the net check in aceptar, there is no
    // one-cent tolerance here.
    for (size_t i = 0; i < 6; ++i)
        if (r2(aBases[i]) != aSumas[i])
            return false;
    return true;
}

bool TCuentasCompras::aceptar(QString* cMensaje, QString* cTitulo)
{
    TDecimal nNeto, nIntroducido;
    for (size_t i = 0; i < 6; ++i) {
        nNeto += r2(aBases[i]);
        nIntroducido += r2(aFilas[i].importe);
    }
    // Every value is rounded to 2 decimals before summing, and a total difference of up to 0.01 is
    // allowed. Example: net 100.00 with rows totalling 99.99 passes, but 99.98 fails.
    if ((nNeto - nIntroducido).abs() > TDecimal::val(QStringLiteral("0.01"))) {
        *cMensaje = MSG_IMPORTES_NO_CORRESPONDEN + QStringLiteral("\r\nTotal neto: ") + nNeto.toSQL() +
                    QStringLiteral(" Diferencia: ") + (nNeto - nIntroducido).toSQL();
        *cTitulo = TIT_POR_FAVOR_RECTIFIQUE;
        return false;
    }
    // A row with an account but a zero amount, or with an amount but no account, fails. Rows that
    // are fully empty or fully filled pass.
    for (const TFilaGasto& f : aFilas)
        if (f.cuenta.trimmed().isEmpty() != f.importe.isZero()) {
            *cMensaje = MSG_CUENTAS_SIN_IMPORTE;
            *cTitulo = TIT_POR_FAVOR_RECTIFIQUE;
            return false;
        }
    // Compaction happens after the pairing check, and it stays in effect even if a later check
    // fails.
    reordenaCuentas();
    if (!checkLongitudCuentas()) {
        *cMensaje = MSG_LONGITUD_CUENTA + QString::number(nNivel);
        *cTitulo = TIT_RECTIFIQUE_POR_FAVOR;
        return false;
    }
    if (!checkTotalesIVA()) {
        *cMensaje = MSG_IVAS_GASTO;
        *cTitulo = TIT_RECTIFIQUE_SIN_COMA;
        return false;
    }
    return true;
}

void TCuentasCompras::saveImportes(TRegistroDoc& f) const
{
    for (int i = 0; i < 6; ++i) {
        const TFilaGasto& g = aFilas[size_t(i)];
        f.set(QStringLiteral("cgasto%1").arg(i + 1), g.cuenta.trimmed());
        f.set(QStringLiteral("impg%1").arg(i + 1), g.importe);
        f.set(QStringLiteral("ivacgasto%1").arg(i + 1), g.iva);
    }
}
