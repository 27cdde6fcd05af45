#pragma once
// The table catalogue as the program uses it: table sets in creation order,
// look-up by name, field lists and the names the columns get in the database.
// The data itself lives in db/catalogo/ (one constant array per table).
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

// One column: name as the catalogue spells it, type letter, length, decimals.
struct TDefCampo {
    QString cNombre;
    QChar cTipo;
    int nLen = 0;
    int nDec = 0;

    // Name of the column in the database: lower case, without a leading "C_".
    QString columna() const;
    bool operator==(const TDefCampo&) const = default;
};

// One B-tree index on the comma-separated columns cCampos.
struct TDefIndice {
    QString cNombre;
    QString cCampos;
    bool lUnico = false;

    QString nombreSQL() const { return cNombre.toLower(); }
    // Columns of the key, trimmed and lower case, in key order.
    QStringList columnas() const;
    bool operator==(const TDefIndice&) const = default;
};

// A table: every table also has "id", a serial primary key, as first column;
// the catalogue never lists it.
struct TDefTabla {
    QString cNombre;
    QVector<TDefCampo> aCampos;
    QVector<TDefIndice> aIndices;

    QString nombreSQL() const { return cNombre.toLower(); }
    // The field of that name (any case), or nullptr.
    const TDefCampo* campo(const QString& nombre) const;
    // Column names in catalogue order, without "id".
    QStringList columnas() const;
    // The same joined by "," (the column list of inserts and copies).
    QString columnasComa() const;
    bool operator==(const TDefTabla&) const = default;
};

using TDefTablas = QVector<TDefTabla>;

class TCatalogo {
public:
    // The schema shared by every company.
    static inline const QString ESQUEMA_CONFIG = QStringLiteral("vantora_config");
    static inline const QString PREFIJO_EMPRESA = QStringLiteral("empresa_");
    // The first company: code "EMPRESA", schema "empresa_empresa".
    static inline const QString EMPRESA_DEFECTO = QStringLiteral("EMPRESA");

    // "empresa_" + the code trimmed and lower-cased.
    static QString esquemaEmpresa(const QString& codigo);

    // The table sets, in creation order.
    static const TDefTablas& tablasConfiguracion();
    static const TDefTablas& tablasEmpresa();
    static const TDefTablas& tablasWebshop();

    // Every table definition once (configuration, company, web shop).
    static const TDefTablas& todas();
    // A definition by name, in any case; nullptr when the catalogue lacks it.
    static const TDefTabla* tabla(const QString& nombre);

    // What a unique index needs before it is created on a table that already
    // has rows: statements (with "{t}" for the schema-qualified table) that
    // leave no two rows with the same key, without losing data. Empty for
    // indexes that need nothing.
    static QStringList antesDeIndiceUnico(const QString& cIndice);
};
