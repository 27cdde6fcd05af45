/*
 * Finds the article a typed or scanned code stands for with one bound statement whose three
 * branches are ranked by via, and maps the winning rank to the TViaCodigo returned; eVia Ninguna
 * means nothing matched.
 */
#include "masterdata/TBuscaArticulo.h"

#include "db/TPGconnection.h"
#include "db/TQuery.h"

// The cbarras branch is an aggregate with HAVING, so it yields a row only when exactly one article
// carries the code, and min(codart) is then that article; ORDER BY via LIMIT 1 keeps the first
// branch that matched.
const char* const SQL_BUSCACODART =
    "SELECT codart, via FROM ("
    "SELECT codart, 1 AS via FROM articu WHERE codart = $1"
    " UNION ALL (SELECT codart, 2 FROM articu WHERE codart2 = $1 ORDER BY codart LIMIT 1)"
    " UNION ALL SELECT min(codart), 3 FROM cbarras WHERE codart2 = $1 HAVING count(DISTINCT codart) = 1"
    ") x ORDER BY via LIMIT 1";

TArticuloCodigo BUSCACODART(TPGconnection* oCon, const QString& cCodigo)
{
    TArticuloCodigo r;
    QString c = cCodigo;
    // Only trailing blanks are cut: leading blanks stay part of the code.
    while (c.endsWith(u' '))
        c.chop(1);
    if (!oCon || c.trimmed().isEmpty())
        return r;
    TQuery q(oCon);
    if (!q.Query(QString::fromLatin1(SQL_BUSCACODART), {TValor(c)}) || q.nRows() == 0)
        return r;
    r.codart = q.valor(0, 0).toTexto().trimmed();
    switch (q.valor(0, 1).toDecimal().toInt()) {
    case 1:
        r.eVia = TViaCodigo::Codigo;
        break;
    case 2:
        r.eVia = TViaCodigo::Barras;
        break;
    default:
        r.eVia = TViaCodigo::BarrasAdicional;
        break;
    }
    return r;
}
