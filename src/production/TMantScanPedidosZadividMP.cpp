/*
 * Builds three lists of stock against pending needs: the ordered products, their raw materials
 * through the recipes, and both merged. calcular runs three reads. Each read binds lSoloSinStock
 * as $1 and fills one of aPedidos, aMprimas or aTotal. The raw-material and merged statements are
 * wrapped by conNecesidadPedidos, so they can read the products query as p and the raw-materials
 * query as m. alternar flips the filter and reads everything again.
 */
#include "production/TMantScanPedidosZadividMP.h"

#include "base/TLog.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"

namespace {

// The ordered products with the filter bound as $1 ("only missing").
const QString kSqlNecesidadPedidos = QStringLiteral(
    "SELECT codart, descart, stock, stocknecesita, stockteorico, cantidadfalta FROM vstocknecesitafabricar "
    "WHERE NOT $1::boolean OR cantidadfalta > 0");

// The raw materials of those products through their recipes: a component
// needs need x quantity / recipe total (1 when missing); a recipe total of 0
// consumes nothing.
const QString kSqlNecesidadMprimas = QStringLiteral(
    "SELECT codart, descart, stock, stocknecesita, (stock - stocknecesita) AS stockteorico, "
    "CASE WHEN stock - stocknecesita < 0 THEN abs(stock - stocknecesita) ELSE 0 END AS cantidadfalta "
    "FROM (SELECT t.codart, t.descart, avg(coalesce(y.stock, 0)) AS stock, sum(t.stocknecesita) AS stocknecesita "
    "FROM (SELECT e.codart, e.descart, CASE WHEN p.stocknecesita > 0 AND coalesce(e.tkilos, 1) <> 0 "
    "THEN abs(p.stocknecesita) * coalesce(e.cantidad, 1) / coalesce(e.tkilos, 1) ELSE 0 END AS stocknecesita "
    "FROM p JOIN vescandallo e ON (p.codart = e.escanda) WHERE coalesce(e.codart, '') <> '') AS t "
    "LEFT JOIN vstockarticu y ON (t.codart = y.codart) GROUP BY t.codart, t.descart) AS z");

// Puts cCuerpo after a WITH that defines p and m, so m's query and the body can both read p. The
// body selects from p, from m or from both, and p's $1 is the one parameter bound.
QString conNecesidadPedidos(const QString& cCuerpo)
{
    return QStringLiteral("WITH p AS (") + kSqlNecesidadPedidos + QStringLiteral("), m AS (") + kSqlNecesidadMprimas + QStringLiteral(") ") +
           cCuerpo;
}

// Clears a before querying, so after a refused statement the list is left empty. Columns are read
// by position 0 to 5, so every statement passed here must return code, description, stock, need,
// theoretical stock and missing quantity in that order.
bool leerNecesidad(TPGconnection* oCon, const QString& cSql, bool lSolo, QList<TFilaNecesidad>& a)
{
    a.clear();
    TQuery q(oCon);
    if (!q.Query(cSql, {TValor(lSolo)}))
        return false;
    for (const QList<TValor>& f : q.aRes()) {
        TFilaNecesidad r;
        r.codart = f.value(0).toTexto().trimmed();
        r.descart = f.value(1).toTexto().trimmed();
        r.stock = f.value(2).toDecimal();
        r.stocknecesita = f.value(3).toDecimal();
        r.stockteorico = f.value(4).toDecimal();
        r.cantidadfalta = f.value(5).toDecimal();
        a << r;
    }
    return true;
}

} // namespace

QString TMantScanPedidosZadividMP::sqlPedidos()
{
    return kSqlNecesidadPedidos + QStringLiteral(" ORDER BY codart");
}

bool TMantScanPedidosZadividMP::calcular()
{
    // With no connection nothing is read, and the three lists keep whatever they held before.
    if (!oCon)
        return false;
    // In technician mode the products statement is logged with the value bound to $1 appended,
    // since the text itself only carries the placeholder.
    if (oP && oP->lTecnico)
        LOGTXTEN(FICHERO_LOG, sqlPedidos() + QStringLiteral(" -- $1=") + (lSoloSinStock ? QStringLiteral("true") : QStringLiteral("false")));
    bool lOk = leerNecesidad(oCon, sqlPedidos(), lSoloSinStock, aPedidos);
    // The read comes before "&& lOk" so it always runs, even after an earlier read failed; with
    // lOk first, a failure would skip the remaining lists.
    lOk = leerNecesidad(oCon, conNecesidadPedidos(QStringLiteral("SELECT * FROM m ORDER BY codart")), lSoloSinStock, aMprimas) && lOk;
    // Both together: stock = the average of the stocks listed, need = the sum.
    lOk = leerNecesidad(oCon,
               conNecesidadPedidos(QStringLiteral(
                   "SELECT codart, descart, stock, stocknecesita, stock - stocknecesita, "
                   "CASE WHEN stock - stocknecesita < 0 THEN abs(stock - stocknecesita) ELSE 0 END "
                   "FROM (SELECT codart, descart, avg(stock) AS stock, sum(stocknecesita) AS stocknecesita FROM "
                   "(SELECT codart, descart, stock, stocknecesita FROM p UNION ALL "
                   "SELECT codart, descart, stock, stocknecesita FROM m) t GROUP BY codart, descart) x "
                   "ORDER BY codart")),
               lSoloSinStock, aTotal) &&
          lOk;
    // Example of the merged list: a code present in p with stock 10 and need 4 and in m with stock
    // 10 and need 6 gives stock 10, need 10, theoretical 0, missing 0.
    return lOk;
}

bool TMantScanPedidosZadividMP::alternar()
{
    // The flag is flipped before reading, and it stays flipped even when calcular returns false.
    lSoloSinStock = !lSoloSinStock;
    return calcular();
}
