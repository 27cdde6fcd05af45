#pragma once
// The SQL texts of the schema engine, built from catalogue definitions: no
// server needed. Table, column, index and schema names reach SQL only from
// the catalogue or the program's own constants; nombreValido() is the guard
// every builder's caller applies to a name that did not come from there.
#include "db/TCatalogo.h"

#include <QString>
#include <QStringList>

// Result of comparing one catalogue field with the table's column.
enum class TMarcaCampo : char {
    Igual = ' ',
    Nuevo = 'N', // no column of that name
    Tipo = 'T',  // the type letter differs
    Largo = 'L', // length or decimals differ
};

class TEsquemaSQL {
public:
    // A lower-case SQL identifier of letters, digits and "_" not starting
    // with a digit, 1 to 63 characters.
    static bool nombreValido(const QString& nombre);

    // "esquema.nombre" in lower case; the name alone when esquema is empty.
    static QString cualificar(const QString& esquema, const QString& nombre);

    // Catalogue type to column type: C VARCHAR(n), M TEXT, B BYTEA,
    // N DECIMAL(n,d), D DATE, L BOOLEAN; another letter is taken as a type name.
    static QString tipoSQL(QChar cTipo, int nLen, int nDec);
    static QString tipoSQL(const TDefCampo& c) { return tipoSQL(c.cTipo, c.nLen, c.nDec); }

    // A column type name as information_schema.columns.data_type (or
    // format_type) gives it, to a type letter: "char" in it C, "numeric" or
    // "integer" N, "date" D, "boolean" L, "text" M, "bytea" B; anything else
    // keeps its own name.
    static QString tipoCampo(const QString& cTipoSQL);
    // A column read back: type name plus character length, precision and
    // scale as information_schema reports them (D 8,0; L 1,0; M and B 0,0;
    // C its length; N precision and scale, so a serial "id" is N 32,0).
    static TDefCampo campoLeido(const QString& cColumna, const QString& cTipoSQL, int nLenChar, int nPrecision,
                                int nEscala);

    // CREATE TABLE with "id" as serial primary key followed by the fields in
    // order (a first field named ID is skipped); no defaults, all NULL.
    static QString createTable(const TDefTabla& t, const QString& esquema = QString());
    static QString createIndex(const QString& tabla, const TDefIndice& i, const QString& esquema = QString());
    static QString dropIndex(const QString& nombre, const QString& esquema = QString());

    // The literal an added column gets as default, so that existing rows
    // read as blank: C and M '', N 0, L '0', D and B null.
    static QString valorBlanco(const TDefCampo& c);
    // The ALTER TABLE actions (without "ALTER TABLE t") for one field.
    static QString accionAdd(const TDefCampo& c);
    static QString accionTipo(const TDefCampo& c);
    // One ALTER TABLE statement with the given actions joined by ", ".
    static QString alterTable(const QString& tabla, const QStringList& acciones, const QString& esquema = QString());

    // One mark per catalogue field, in catalogue order, against the columns
    // read back from the table (case-insensitive names). Columns the catalogue
    // lacks are not looked at.
    static QVector<TMarcaCampo> comparar(const QVector<TDefCampo>& leidos, const TDefTabla& def);
    static bool hayCambios(const QVector<TMarcaCampo>& marcas);
};
