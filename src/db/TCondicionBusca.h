#pragma once
// The conditions of the search dialogs. Whatever the user typed reaches the
// server as a bound parameter ($1, $2 ...), never inside the SQL text, and
// the LIKE patterns escape "%", "_" and "\" so that they match only
// themselves. Column names come from the program (the filter controls'
// cargo, the table's structure, a query's result) and are quoted when they
// are not plain names.
#include "base/TValor.h"
#include "db/TQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

// A filter control's cargo: the column, optionally followed by "_" and the
// way a combo box is read ("N" its item number, "C" its text, a number k
// the first k characters of its text). A "-" in the column stands for "_".
struct TCargoBusca {
    QString cColumna;
    int nTypeCombo = -2; // -3 item number, -2 text, k > 0 first k characters
    bool lValido = false; // a column was given
};
TCargoBusca CARGOBUSCA(const QString& cCargo);

// One filter value. A text filters rows whose column begins with it, a
// number or a date rows whose column equals it, a logical the column itself
// (true) or NOT the column (false). An empty text, a zero, an empty date and
// Nulo add no condition; logicals always filter.
struct TFiltroBusca {
    QString cColumna;
    TValor valor;
};
bool FILTROACTIVO(const TValor& valor);

// " WHERE c1 ILIKE $n AND c2 = $m ..." for the active filters, in order; an
// empty text when none is active. The values are appended to aParams and
// numbered after what it already holds.
QString WHEREFILTROS(const QList<TFiltroBusca>& aFiltros, QList<TValor>& aParams);

// The advanced search: "c1 ILIKE $n OR c2 ILIKE $n ..." (without WHERE), one
// bound pattern made of "%", the whole trimmed text and "%", so the text is
// found anywhere in any of the columns, in any case, as one piece (it is not
// split into words). Empty when the text is blank or there are no columns.
QString BUILDCADBUSCA(const QStringList& aColumnas, const QString& cTexto, QList<TValor>& aParams);

// The text columns (type "C") of a structure, by name.
QStringList COLUMNASTEXTO(const QList<TCampoSQL>& aStruct);

// A column name for SQL text: a plain name (letters, digits, "_", optionally
// qualified by one "alias.") as it stands, anything else as a quoted identifier.
QString IDENTIFICADORSQL(const QString& cColumna);
