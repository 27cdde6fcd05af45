/*
 * Fills a TEstadoEsquema from pg_catalog with four parameterised queries, each given the schema
 * name as $1. The first query checks that the schema exists, then come the columns, the indexes
 * and the views. Columns are passed through TEsquemaSQL::campoLeido, so they come out in the same
 * TDefCampo shape as catalogue fields. The state is reset at the start, so a query that fails
 * midway leaves only what was read before it.
 */
#include "db/TEstadoEsquema.h"

#include "db/TEsquemaSQL.h"

namespace {

// Columns with the type name and the lengths information_schema would give
// (character length; numeric precision and scale; 32 for integer).
const QString SQL_COLUMNAS = QStringLiteral(
    "SELECT c.relname, COALESCE(a.attname::text, ''), COALESCE(format_type(a.atttypid, NULL), ''),"
    " CASE WHEN a.atttypid IN (1042, 1043) AND a.atttypmod >= 4 THEN a.atttypmod - 4 ELSE 0 END,"
    " CASE WHEN a.atttypid = 1700 AND a.atttypmod >= 4 THEN ((a.atttypmod - 4) >> 16) & 65535"
    "  WHEN a.atttypid = 23 THEN 32 WHEN a.atttypid = 21 THEN 16 WHEN a.atttypid = 20 THEN 64 ELSE 0 END,"
    " CASE WHEN a.atttypid = 1700 AND a.atttypmod >= 4 THEN (a.atttypmod - 4) & 65535 ELSE 0 END"
    " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    " LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped"
    " WHERE n.nspname = $1 AND c.relkind IN ('r', 'p')"
    " ORDER BY c.relname, a.attnum");

// Indexes other than the primary key and those that back a constraint.
const QString SQL_INDICES = QStringLiteral(
    "SELECT t.relname, i.relname, x.indisunique, x.indpred IS NOT NULL,"
    " COALESCE((SELECT string_agg(CASE WHEN k.n = 0 THEN pg_catalog.pg_get_indexdef(x.indexrelid, k.o::int, false)"
    "   ELSE a.attname::text END, ',' ORDER BY k.o)"
    "  FROM unnest(x.indkey::int2[]) WITH ORDINALITY AS k(n, o)"
    "  LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.n), '')"
    " FROM pg_catalog.pg_index x JOIN pg_catalog.pg_class i ON i.oid = x.indexrelid"
    " JOIN pg_catalog.pg_class t ON t.oid = x.indrelid JOIN pg_catalog.pg_namespace n ON n.oid = t.relnamespace"
    " WHERE n.nspname = $1 AND NOT x.indisprimary AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_constraint k"
    "  WHERE k.conindid = x.indexrelid AND k.contype IN ('p', 'u', 'x'))");

// Only plain views are read, and each one's comment is its mark.
const QString SQL_VISTAS = QStringLiteral(
    "SELECT c.relname, COALESCE(obj_description(c.oid, 'pg_class'), '')"
    " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    " WHERE n.nspname = $1 AND c.relkind = 'v'");

// Gives one row when the schema exists and none when it does not. The schema's comment is its
// mark.
const QString SQL_ESQUEMA = QStringLiteral(
    "SELECT COALESCE(obj_description(oid, 'pg_namespace'), '') FROM pg_catalog.pg_namespace WHERE nspname = $1");

} // namespace

bool TEstadoEsquema::leerVistas(TEjecutorEsquema& ex, const QString& esquema, QHash<QString, QString>& vistas)
{
    TFilasSQL f;
    if (!ex.ejecutar(SQL_VISTAS, {esquema}, &f))
        return false;
    // The map is cleared only after the query succeeds, so a failed read leaves the caller's map
    // untouched.
    vistas.clear();
    for (const QStringList& r : f)
        vistas.insert(r.at(0), r.at(1));
    return true;
}

bool TEstadoEsquema::leer(TEjecutorEsquema& ex, const QString& esquema, TEstadoEsquema& estado)
{
    estado = TEstadoEsquema();
    TFilasSQL f;
    if (!ex.ejecutar(SQL_ESQUEMA, {esquema}, &f))
        return false;
    // Existence depends on the row count alone, since COALESCE turns a missing comment into "".
    estado.lExiste = !f.isEmpty();
    if (!estado.lExiste)
        return true;
    // ejecutar() clears f before filling it, so one list serves every query.
    estado.cMarcaScripts = f.first().first();

    if (!ex.ejecutar(SQL_COLUMNAS, {esquema}, &f))
        return false;
    for (const QStringList& r : f) {
        // operator[] creates the entry before the test below. A table with no columns still
        // appears, because its LEFT JOIN row carries an empty column name.
        QVector<TDefCampo>& cols = estado.hTablas[r.at(0)];
        if (!r.at(1).isEmpty())
            cols.push_back(TEsquemaSQL::campoLeido(r.at(1), r.at(2), r.at(3).toInt(), r.at(4).toInt(), r.at(5).toInt()));
    }

    if (!ex.ejecutar(SQL_INDICES, {esquema}, &f))
        return false;
    for (const QStringList& r : f) {
        TIndiceLeido i;
        i.cTabla = r.at(0);
        // Boolean results come back as "t" or "f" in libpq's text format. The key columns are
        // comma-joined in key order, and expression keys appear as the server writes them.
        i.oDef = TDefIndice{r.at(1), r.at(4), r.at(2) == QLatin1String("t")};
        i.lEspecial = r.at(3) == QLatin1String("t");
        // Keyed by index name, which is unique within a schema.
        estado.hIndices.insert(r.at(1), i);
    }

    return leerVistas(ex, esquema, estado.hVistas);
}
