/*
 * Keeps orders, delivery notes and invoices linked through the shared lineasdoc table, using the
 * tables, kinds and states held in d_. getApedidos finds the orders a note serves and
 * checkPedidoServido tells whether every line of an order is served; checkEstadoPedido uses both
 * to have setMarcaPreAlbaranado mark each order served or pending. borraFraDeAlbaranes deletes an
 * invoice made from notes in one transaction: desenlazaFraDeAlbaranes gives the lines back to
 * their notes, then payments, due dates and header go, then borraAsientosFra removes the postings.
 * Failures are added to the connection's error list instead of being returned as text.
 */
#include "sales/TEnlacesAlbaran.h"

#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"

TEnlacesAlbaran::TEnlacesAlbaran(TPGconnection* oCon, TDefEnlaces oDef)
    : oCon_(oCon)
    , d_(std::move(oDef))
{
}

QList<TClavePedido> TEnlacesAlbaran::getApedidos(const QString& cSerieAlb, qint64 nNumAlb)
{
    QList<TClavePedido> a;
    TQuery q(oCon_);
    // DISTINCT with ORDER BY gives each order once, in series and number order. Lines with numpre
    // 0 serve no order and are left out. A failed query gives an empty list, the same answer as a
    // note that serves no order.
    if (!q.Query(QStringLiteral("SELECT DISTINCT seriepre, numpre FROM lineasdoc WHERE "
                                "tipodoc = $1 AND seriealb = $2 "
                                "AND numalb = $3 AND numpre > 0 ORDER BY seriepre, numpre"),
            {d_.cTipoAlbaran, cSerieAlb.trimmed(), TValor(nNumAlb)}))
        return a;
    for (const auto& r : q.aRes())
        a << TClavePedido{r.value(0).toTexto().trimmed(), r.value(1).toDecimal().toLongLong()};
    return a;
}

bool TEnlacesAlbaran::checkPedidoServido(const QString& cSerie, qint64 nNumero)
{
    TQuery q(oCon_);
    // One row comes back for each distinct served state among the order's lines: true where
    // servido has reached cantidad. A single true row means every line is served. Lines in both
    // states give two rows, and an order with no lines gives none; both count as not served.
    if (!q.Query(QStringLiteral("SELECT DISTINCT (NOT servido < cantidad) AS "
                                "lservido FROM lineasdoc WHERE tipodoc = "
                                "$1 AND seriepre = $2 AND numpre = $3"),
            {d_.cTipoPedido, cSerie.trimmed(), TValor(nNumero)}))
        return false;
    return q.nRows() == 1 && q.valor(0, 0).toLogico();
}

// Every row of that order kind, series and number gets the mark; cEstado travels bound as $1.
bool TEnlacesAlbaran::setMarcaPreAlbaranado(const QString& cSerie, qint64 nNumero, const QString& cEstado)
{
    // The table name is one of the program's own.
    return oCon_->exec(QStringLiteral("UPDATE ") + d_.cTablaPedido
            + QStringLiteral(" SET marcapre = $1 WHERE tipodoc = $2 AND seriepre = "
                             "$3 AND numpre = $4"),
        {cEstado, d_.cTipoPedido, cSerie.trimmed(), TValor(nNumero)});
}

bool TEnlacesAlbaran::checkEstadoPedido(const QString& cSerieAlb, qint64 nNumAlb, const QList<TClavePedido>& aPedidos)
{
    // The remembered orders come first, then each order the note's current lines serve that is not
    // already listed (operator== compares series and number). An order that the edit or delete
    // dropped from the note is still re-marked.
    QList<TClavePedido> a = aPedidos;
    for (const TClavePedido& p : getApedidos(cSerieAlb, nNumAlb))
        if (!a.contains(p))
            a << p;
    bool lOk = true;
    // lOk sits on the right of the && so that setMarcaPreAlbaranado runs for every order even
    // after a failure; the answer is false if any update failed.
    for (const TClavePedido& p : a)
        lOk = setMarcaPreAlbaranado(
                  p.serie, p.numero, checkPedidoServido(p.serie, p.numero) ? d_.cServido : d_.cPendiente)
            && lOk;
    return lOk;
}

bool TEnlacesAlbaran::isFacturado(const QString& cSerie, qint64 nNumero)
{
    // Counts the invoice's lines that carry a delivery-note number; sign() > 0 turns any count of
    // one or more into true.
    return oCon_
               ->valor(QStringLiteral("SELECT count(*) FROM lineasdoc WHERE tipodoc "
                                      "= $1 AND seriefac = $2 AND numfac = $3 "
                                      "AND numalb <> 0"),
                   {d_.cTipoAlbaran, cSerie.trimmed(), TValor(nNumero)})
               .toDecimal()
               .sign()
        > 0;
}

bool TEnlacesAlbaran::desenlazaFraDeAlbaranes(const QString& cSerie, qint64 nNumero)
{
    // All four statements share these bound values: kind ($1), trimmed series ($2) and number
    // ($3).
    const QList<TValor> k = {d_.cTipoAlbaran, cSerie.trimmed(), TValor(nNumero)};
    TSinAlertas oSinAlertas(*oCon_);
    // The order of the statements matters. The notes are set back to 'P' while the lines still
    // carry the invoice's keys that the EXISTS follows. The invoice's own lines are deleted before
    // the keys are cleared, because afterwards seriefac and numfac could no longer find them. The
    // stock parts are unlinked last.
    for (const QString& cSql : {
             QStringLiteral("UPDATE ") + d_.cTablaAlbaran
                 + QStringLiteral(" a SET marcafac = 'P' WHERE a.tipodoc = $1 AND EXISTS "
                                  "(SELECT 1 FROM lineasdoc l WHERE "
                                  "l.tipodoc = $1 AND l.seriefac = $2 AND l.numfac = $3 "
                                  "AND l.numalb > 0 AND l.seriealb = "
                                  "a.seriealb AND l.numalb = a.numalb)"),
             // The comment lines and any line typed on the invoice itself are
             // the invoice's own: they go with it (else they would stay as
             // lines of no document, taking stock).
             QStringLiteral("DELETE FROM lineasdoc WHERE tipodoc = $1 AND seriefac "
                            "= $2 AND numfac = $3 AND (linea = -999 OR coalesce(numalb, 0) = 0)"),
             QStringLiteral("UPDATE lineasdoc SET seriefac = '', numfac = 0, "
                            "lineafra = 0 WHERE tipodoc = $1 AND "
                            "seriefac = $2 AND numfac = $3"),
             QStringLiteral("UPDATE linmovstock SET seriefac = '', numfac = 0 "
                            "WHERE tipodoc = $1 AND seriefac = $2 "
                            "AND numfac = $3 AND numalb <> 0"),
         })
        if (!oCon_->exec(cSql, k)) {
            // The failing statement's code and text go to the connection's errors and the
            // remaining statements are skipped; the caller's transaction decides what is undone.
            oCon_->AddError(oCon_->query().nError(), oCon_->query().cError());
            return false;
        }
    return true;
}

bool TEnlacesAlbaran::borraFraDeAlbaranes(const QString& cSerie, qint64 nNumero)
{
    const QString s = cSerie.trimmed();
    const QList<TValor> k = {d_.cTipoAlbaran, s, TValor(nNumero)};
    oCon_->BeginTrans();
    // The error count taken at the start is handed to TerminarTrans together with lOk, which
    // settles the transaction for everything done since BeginTrans.
    const qsizetype nErrores = oCon_->aErrores().size();
    bool lOk = desenlazaFraDeAlbaranes(s, nNumero);
    {
        TSinAlertas oSinAlertas(*oCon_);
        // Each step runs only while everything before it succeeded. The first failure records its
        // error and turns the later steps into no-ops, in the order payments, due dates, header.
        auto paso = [&](const QString& cSql) {
            if (lOk && !oCon_->exec(cSql, k)) {
                oCon_->AddError(oCon_->query().nError(), oCon_->query().cError());
                lOk = false;
            }
        };
        paso(QStringLiteral("DELETE FROM histcobpag WHERE tipodoc = $1 AND "
                            "seriefac = $2 AND numfac = $3"));
        paso(QStringLiteral("DELETE FROM vencimientos WHERE tipodoc = $1 AND "
                            "seriefac = $2 AND numfac = $3"));
        paso(QStringLiteral("DELETE FROM ") + d_.cTablaFactura
            + QStringLiteral(" WHERE tipodoc = $1 AND seriefac = $2 AND numfac = $3"));
        // The postings go in the same transaction (their brackets join it).
        if (lOk)
            lOk = borraAsientosFra(s, nNumero);
    }
    return oCon_->TerminarTrans(lOk, nErrores);
}

// With oP null there is nothing to remove and the answer is true. The calls return nothing here,
// so success means the connection's error list did not grow while they ran. The number is narrowed
// to int for them.
bool TEnlacesAlbaran::borraAsientosFra(const QString& cSerie, qint64 nNumero)
{
    if (!oP)
        return true;
    const qsizetype nAntes = oCon_->aErrores().size();
    if (d_.lVentas)
        oP->contaDelFraVenta(cSerie.trimmed(), int(nNumero));
    else
        oP->contaDelFraCompra(cSerie.trimmed(), int(nNumero));
    return oCon_->aErrores().size() == nAntes;
}
