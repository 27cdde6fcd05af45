#pragma once
// The process-wide cache of table structures: a table's columns are read
// from the server once and shared by every dataset opened on it. Entries are
// keyed by server, database, schema and table, so the configuration,
// company and web-shop connections never see each other's tables; the cache
// is emptied whenever a connection selects a schema.
#include "db/TMarrayDataSet.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

class TPGconnection;

struct TEstructuraTabla {
    QStringList aFields;     // column names, lower case, in table order ("id" first)
    TEstructura aFieldsInfo; // {name, type, length, decimals}
    TFila aBlank;            // the blank row
    QHash<QString, int> aPosicion; // column name (lower case) -> its position from 1
};

class TCacheSQLstruct {
public:
    // The structure of a table of the connection (a name without schema is
    // looked up in the current schema); nullptr when the table has no columns
    // (it does not exist).
    static std::shared_ptr<const TEstructuraTabla> leer(TPGconnection& oCon, const QString& cTabla);
    // Empties the cache (schema selected, structure changed).
    static void vaciar();
    static int nEntradas();
};
