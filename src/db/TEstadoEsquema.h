#pragma once
// What a schema holds now, read from pg_catalog in a handful of queries
// whatever the number of tables: tables with their columns, indexes, views
// with the mark the engine left on them, and the schema's own mark.
#include "db/TCatalogo.h"
#include "db/TEjecutorEsquema.h"

#include <QHash>
#include <QString>

struct TIndiceLeido {
    TDefIndice oDef;     // name, columns (lower case, key order), unique
    QString cTabla;      // lower case
    bool lEspecial = false; // a predicate: not a plain index (expressions are read as the server writes them)
};

struct TEstadoEsquema {
    bool lExiste = false;
    QString cMarcaScripts;                      // the schema's mark of installed scripts
    QHash<QString, QVector<TDefCampo>> hTablas; // lower-case table → columns in order (id included)
    QHash<QString, TIndiceLeido> hIndices;      // lower-case index name → index (primary keys and
                                                // constraint indexes left out)
    QHash<QString, QString> hVistas;            // lower-case view name → its mark ("" when none)

    bool existeTabla(const QString& t) const { return hTablas.contains(t.toLower()); }

    // Reads the schema (lower-case name). False when a query fails (the
    // error stays in the executor).
    static bool leer(TEjecutorEsquema& ex, const QString& esquema, TEstadoEsquema& estado);
    // Only the views (after drops that may have cascaded).
    static bool leerVistas(TEjecutorEsquema& ex, const QString& esquema, QHash<QString, QString>& vistas);
};
