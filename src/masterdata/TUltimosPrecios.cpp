/*
 * Reads an article's latest purchase or sale lines from lineasdoc and keeps the substitute list of
 * a manufactured article in escandasust. The lines are joined to the supplier or customer table to
 * get the third party's name. ULTIMOSPRECIOS builds one parameterised query whose filter and join
 * depend on lCompras and on whether a third party is given, then turns each row into a
 * TUltimoPrecio. TMantSustitutos holds the connection and the trimmed article code. lista reads
 * the substitutes, anadir checks against lista before inserting, borrar asks before deleting, and
 * nuevo passes the search dialog's choice to anadir.
 */
#include "masterdata/TUltimosPrecios.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "masterdata/TDialogosMaestros.h"

namespace {

// Joins series and number as "series/number"; a zero number means the line has no such document
// and gives an empty string. For example, series "A " and number 125 give "A/125".
QString documento(const QString& cSerie, const TDecimal& nNumero)
{
    if (nNumero.isZero())
        return QString();
    return cSerie.trimmed() + u'/' + nNumero.toSQL();
}

} // namespace

QList<TUltimoPrecio> ULTIMOSPRECIOS(TPGconnection* oCon, const QString& cCodart, const QString& cCodigoCliPro,
                                    bool lCompras, int nMaximo)
{
    QList<TUltimoPrecio> a;
    // No connection or a blank article gives an empty list without querying.
    if (!oCon || cCodart.trimmed().isEmpty())
        return a;
    // $1 is the document type, $2 the trimmed article and $3 the row limit. $4 is appended only
    // with the third-party filter, so the parameter order must match the placeholders.
    QList<TValor> aParams{TValor(lCompras ? QStringLiteral("EC") : QStringLiteral("SV")), TValor(cCodart.trimmed()),
                          TValor(nMaximo)};
    QString cFiltro;
    if (!cCodigoCliPro.trimmed().isEmpty()) {
        cFiltro = QStringLiteral(" AND l.codigoclipro = $4");
        aParams << TValor(cCodigoCliPro.trimmed());
    }
    // The join and the name column switch with lCompras. A LEFT JOIN keeps lines whose third party
    // is missing; their name then reads empty.
    const QString cTercero = lCompras ? QStringLiteral("LEFT JOIN provee t ON t.codigop = l.codigoclipro")
                                      : QStringLiteral("LEFT JOIN cliente t ON t.codigoc = l.codigoclipro");
    const QString cNombre = lCompras ? QStringLiteral("t.rsocialp") : QStringLiteral("t.rsocialc");
    // A failed query returns the empty list, and its errors stay with the connection.
    if (!oCon->exec(QStringLiteral("SELECT l.fechamov, l.seriealb, l.numalb, l.seriefac, l.numfac, l.cantidad, "
                                   "l.dto, l.precio, l.iva, l.tlinea, l.tlineaii, l.codigoclipro, ") +
                        cNombre + QStringLiteral(" FROM lineasdoc l ") + cTercero +
                        QStringLiteral(" WHERE l.tipodoc = $1 AND l.codart = $2") + cFiltro +
                        QStringLiteral(" ORDER BY l.fechamov DESC, l.id DESC LIMIT $3"),
                    aParams))
        return a;
    const TQuery& q = oCon->query();
    for (int i = 0; i < q.nRows(); ++i) {
        TUltimoPrecio u;
        u.fecha = q.valor(i, 0).toFecha();
        u.cAlbaran = documento(q.valor(i, 1).toTexto(), q.valor(i, 2).toDecimal());
        u.cFactura = documento(q.valor(i, 3).toTexto(), q.valor(i, 4).toDecimal());
        u.cantidad = q.valor(i, 5).toDecimal();
        u.dto = q.valor(i, 6).toDecimal();
        u.precio = q.valor(i, 7).toDecimal();
        u.iva = q.valor(i, 8).toDecimal();
        u.tlinea = q.valor(i, 9).toDecimal();
        const TDecimal nTlineaii = q.valor(i, 10).toDecimal();
        // Division by zero gives 0 already; a zero total gives 0 too.
        u.nPUnidad = u.tlinea / u.cantidad;
        // This is the tlineaii per unit: for example, a tlineaii of 121 over a cantidad of 10
        // gives 12.1.
        u.nPUnidad2 = nTlineaii / u.cantidad;
        u.cTercero = q.valor(i, 11).toTexto().trimmed() + QStringLiteral(" - ") + q.valor(i, 12).toTexto().trimmed();
        a << u;
    }
    return a;
}

TMantSustitutos::TMantSustitutos(TPGconnection* oCon, const QString& cEscanda)
    : oCon_(oCon), cEscanda_(cEscanda.trimmed())
{
}

QList<TMantSustitutos::TSustituto> TMantSustitutos::lista() const
{
    QList<TSustituto> a;
    // The article is bound as $1; a missing connection or a failed query gives an empty list.
    if (!oCon_ || !oCon_->exec(QStringLiteral("SELECT codart, descart FROM escandasust WHERE escanda = $1 "
                                              "ORDER BY codart"),
                               {TValor(cEscanda_)}))
        return a;
    for (int i = 0; i < oCon_->query().nRows(); ++i)
        a << TSustituto{oCon_->query().valor(i, 0).toTexto().trimmed(), oCon_->query().valor(i, 1).toTexto().trimmed()};
    return a;
}

bool TMantSustitutos::anadir(const QString& cCodart)
{
    const QString c = cCodart.trimmed();
    if (!oCon_ || c.isEmpty())
        return false;
    if (c == cEscanda_) {
        MSGSTOP(MSG_SUSTITUTO_MISMO, TITULO_ATENCION);
        return false;
    }
    // The duplicate check reads the stored list again, so a substitute saved elsewhere meanwhile
    // is also caught.
    for (const TSustituto& s : lista())
        if (s.codart == c) {
            MSGSTOP(MSG_SUSTITUTO_EXISTE, TITULO_ATENCION);
            return false;
        }
    // The inserted row copies code and description from articu, and an unknown code inserts
    // nothing. Only exactly one affected row counts as success; anything else shows the
    // connection's errors.
    const bool lOk = oCon_->exec(QStringLiteral("INSERT INTO escandasust (escanda, codart, descart) "
                                                "SELECT $1, codart, descart FROM articu WHERE codart = $2 LIMIT 1"),
                                 {TValor(cEscanda_), TValor(c)}) &&
                     oCon_->query().nRowsAffected() == 1;
    if (!lOk)
        oCon_->ShowErrores();
    return lOk;
}

bool TMantSustitutos::borrar(const QString& cCodart)
{
    // Declining the confirmation returns false without deleting.
    if (!oCon_ || cCodart.trimmed().isEmpty() || !MSGNOYES(MSG_BORRAR_SUSTITUTO.arg(cCodart.trimmed()), TIT_DECIDA_SUSTITUTO))
        return false;
    return oCon_->exec(QStringLiteral("DELETE FROM escandasust WHERE escanda = $1 AND codart = $2"),
                       {TValor(cEscanda_), TValor(cCodart.trimmed())});
}

bool TMantSustitutos::nuevo()
{
    QVariantMap d;
    // Only dialog result 1 counts as a choice; the code returned under "codart" then goes through
    // anadir's checks.
    if (UI().dialogo(DIALOGO_SCANART, d) != 1)
        return false;
    return anadir(d.value(QStringLiteral("codart")).toString());
}
