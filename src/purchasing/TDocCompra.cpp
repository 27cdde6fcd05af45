/*
 * Purchase document controller on top of TMantDoc. It stamps the "EC" kind on the header and lines
 * before saving and hands the supplier invoice's fields to the shared due-date generator. It reads
 * the database views for an invoice's pending amount and for whether it was invoiced from notes,
 * and it prints through a replaceable callback. create keeps the header dataset as oSQLcabCompra
 * before the base create runs.
 */
#include "purchasing/TDocCompra.h"

#include "base/TCadenas.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "reports/TInformeSQL.h"
#include "shell/TPublic.h"

TDocCompra::TDocCompra(TFormDoc* oForm_) : TMantDoc(oForm_)
{
    // Purchase prices never include VAT.
    lcalcIvaInc = false;
    // The report's four parameters are series from/to and number from/to, and each pair is bound
    // to the same value, so a single document is printed.
    bImprimir = [](const QString& cInforme, const QString& cSerie, qint64 nNumero) {
        TInformeSQL oInf(cInforme, nullptr,
                         {{1, TValor(cSerie)}, {2, TValor(cSerie)}, {3, TValor(nNumero)}, {4, TValor(nNumero)}});
        oInf.run();
    };
}

void TDocCompra::create()
{
    oSQLcabCompra = oSQLcab();
    TMantDoc::create();
    // The page title is set only when a form is attached, so the controller can run without a
    // screen.
    if (oForm)
        oForm->tituloPagina(getTitleMant(), getNameImgPest());
}

bool TDocCompra::isTecnico() const
{
    // Without oP the document is never treated as technical.
    return oP && oP->lTecnico;
}

bool TDocCompra::OnPresaveLfacpro(TMySQLdataset& oLinea)
{
    oLinea.set(QStringLiteral("tipodoc"), getTipoDoc());
    return true;
}

bool TDocCompra::onPresaveFacpro()
{
    setCab(QStringLiteral("tipodoc"), getTipoDoc());
    return true;
}

void TDocCompra::generaVtos()
{
    // generaVtosDe receives facpro's total (tfacpro) and date (ffacpr) fields, together with the
    // supplier key and table.
    generaVtosDe({QStringLiteral("tfacpro"), QStringLiteral("ffacpr"), QStringLiteral("codigop"),
                  QStringLiteral("provee")});
}

TDecimal TDocCompra::getPendienteFra(const QString& cSerie, qint64 nNumero)
{
    // A missing connection, a failed query or no matching row all give 0, so an unknown invoice
    // reads as nothing pending.
    if (TPGconnection* c = conexion()) {
        TQuery q(c);
        if (q.Query(QStringLiteral("SELECT ptspendfra FROM vfraspendpro WHERE seriefac = $1 AND numfac = $2"),
                    {TValor(cSerie.trimmed()), TValor(nNumero)}) &&
            q.nRows() > 0)
            return q.valor(0, 0).toDecimal();
    }
    return TDecimal(0);
}

bool TDocCompra::isFacturado(const QString& cSerie, qint64 nNumero)
{
    // The member is reset before the lookup, so a failed query cannot leave the previous invoice's
    // answer in lFacturado; the result is also kept there.
    lFacturado = false;
    if (TPGconnection* c = conexion()) {
        TQuery q(c);
        if (q.Query(QStringLiteral("SELECT lfacturado FROM visfacturadocompras WHERE seriefac = $1 AND numfac = $2 "
                                   "LIMIT 1"),
                    {TValor(cSerie.trimmed()), TValor(nNumero)}) &&
            q.nRows() > 0)
            lFacturado = q.valor(0, 0).toLogico();
    }
    return lFacturado;
}

void TDocCompra::imprimir(const QString& cInforme, const QString& cSerie, qint64 nNumero)
{
    // A number of 0 or less, or an unset callback, prints nothing. The series reaches the report
    // already trimmed.
    if (nNumero > 0 && bImprimir)
        bImprimir(cInforme, cSerie.trimmed(), nNumero);
}

void TDocCompra::imprimirFra()
{
    // numfac is read as a decimal and converted to a whole number for the report.
    imprimir(INFORME_FACPRO, cab(QStringLiteral("seriefac")).toTexto(), cab(QStringLiteral("numfac")).toDecimal().toLongLong());
}

// The column list comes from information_schema for the current schema, in table order and without
// id, so the inserted rows get new ids. Each column is selected as itself unless a replacement
// names it, matched without regard to case, with the last match winning. Example: the replacement
// {"numfac","$3"} copies the rows with numfac set to the third bound value. Rows are inserted in
// id order.
bool COPIAFILAS(TPGconnection& oCon, const QString& cTabla, const QString& cWhere,
                const QList<QPair<QString, QString>>& aReemplazos, const QList<TValor>& aParams)
{
    TQuery q(&oCon);
    if (!q.Query(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                "current_schema() AND table_name = $1 AND column_name <> 'id' ORDER BY "
                                "ordinal_position"),
                 {TValor(cTabla)})) {
        // The failure is recorded on the connection, so the caller's transaction handling sees it.
        oCon.AddError(q.nError(), q.cError());
        return false;
    }
    QStringList aCols, aSel;
    for (const QList<TValor>& f : q.aRes()) {
        const QString c = f.value(0).toTexto().trimmed();
        aCols << c;
        QString cExpr = c;
        for (const auto& r : aReemplazos)
            if (r.first.compare(c, Qt::CaseInsensitive) == 0)
                cExpr = r.second;
        aSel << cExpr;
    }
    // cTabla and cWhere become part of the SQL text; only the values in aParams are bound.
    if (oCon.exec(QStringLiteral("INSERT INTO ") + cTabla + QStringLiteral(" (") + aCols.join(u',') +
                      QStringLiteral(") SELECT ") + aSel.join(u',') + QStringLiteral(" FROM ") + cTabla +
                      QStringLiteral(" WHERE ") + cWhere + QStringLiteral(" ORDER BY id"),
                  aParams))
        return true;
    oCon.AddError(oCon.query().nError(), oCon.query().cError());
    return false;
}
