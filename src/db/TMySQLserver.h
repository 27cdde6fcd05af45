#pragma once
// Catalogue-level operations on the server for one connection: schemas,
// tables, column structures, indexes, sizes and extensions. The name keeps
// the word MySQL of the older engine; everything runs on PostgreSQL.
//
// A schema argument left empty means the connection's current schema. Table,
// index and schema names come from the catalogue or the program itself; any
// name that is not a plain identifier is refused before SQL is built.
#include "db/TCatalogo.h"
#include "db/TQuery.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TPGconnection;
class TMySQLcolumn;
class TEjecutorEsquema;

struct TInfoTabla {
    QString cTabla;
    long long nRegistros = 0;
    long long nKb = 0;
};

struct TInfoEsquema {
    int nTablas = 0;
    long long nRegistros = 0;
    long long nKb = 0;
};

class TMySQLserver {
public:
    explicit TMySQLserver(TPGconnection* oCon);

    TPGconnection* oCon;
    QString Collation; // not used on PostgreSQL
    bool isExtensionPgstattuple = false;

    // Schemas.
    QStringList GetDatabases();
    bool lExistSchema(const QString& c);
    bool lExistDatabase(const QString& c) { return lExistSchema(c); }
    bool CreateSchema(const QString& c); // the error is shown in an information box
    bool CreateDatabase(const QString& c) { return CreateSchema(c); }
    bool isNoExistCreateSchema(const QString& c); // created when missing; true when it exists now
    bool delSchema(const QString& c);             // DROP SCHEMA ... CASCADE
    bool DelDatabase(const QString& c) { return delSchema(c); }

    // Tables.
    QStringList GetTables(const QString& esquema = QString()); // base tables, by name; alert "Error" on failure
    bool lExistTable(const QString& esquema, const QString& tabla);
    bool isView(const QString& tabla, const QString& esquema = QString());
    // Creates the table (named as the definition, or tabla) in the current
    // schema; a view of that name is refused. Shows "Error no se ha creado la tabla".
    bool CreateTable(const TDefTabla& def, const QString& tabla = QString());
    bool DelTable(const QString& tabla);
    bool RenameTable(const QString& viejo, const QString& nuevo);

    // Column structure read back (type letter, or the type's name when it
    // has none); alert "No se puede recuperar la estructura" on failure.
    QList<TCampoSQL> SQLstruct(const QString& esquema, const QString& tabla);
    QStringList getAFields(const QString& esquema, const QString& tabla);
    QString getFieldsTxtComma(const QString& esquema, const QString& tabla); // without "id"
    QString getFieldsTxtCommaExclude(const QString& esquema, const QString& tabla, const QStringList& excluir,
                                     const QString& prefijo = QString());

    // Indexes.
    bool CreateIndex(const QString& tabla, const QString& nombre, const QString& campos, bool lUnico);
    bool DelIndex(const QString& nombre);
    // Every index of the table but the primary key: name, unique, columns.
    QVector<TDefIndice> GetAllIndex(const QString& tabla);
    // Column names at the 1-based positions (blank-separated) of an index key.
    QString getFieldsIndex(const QString& indKey, const QString& tabla);

    // Brings one table of the current schema to the definition (created when
    // missing, columns added or changed) as the schema check does.
    bool ActStruct(const QString& tabla, const TDefTabla& def);
    bool isChangeStruct(const QString& esquema, const QString& tabla, const TDefTabla& def);
    static QString ConvTipoFieldToSQL(QChar cTipo, int nLen, int nDec);
    static QString ConvTipoSQLToField(const QString& cTipo);

    // Sizes.
    long long getNumRegistros(const QString& tabla);
    long long getSizeKb(const QString& tabla); // whole relation with indexes and toast, in kB
    QVector<TInfoTabla> getAinfoTables(const QString& esquema = QString(), bool lSoloConRegistros = false);
    TInfoEsquema getAinfoSchema(const QString& esquema = QString());
    long long getSizeSchema(const QString& esquema = QString()); // bytes

    // Extensions.
    bool isInstaladaExtension(const QString& nombre, bool lInstalar = true);
    bool delExtension(const QString& nombre);

    TMySQLcolumn UseColumns(const QString& tabla);

    static QString textoSinExtension(const QString& nombre);

    // A plain identifier, lower-cased, optionally "schema.name"; empty when not.
    static QString nombreSeguro(const QString& nombre);

private:
    QString esquema(const QString& e) const;
    bool ejecutar(const QString& sql, const QStringList& parametros = {}, QVector<QStringList>* filas = nullptr);
    QString cError_;
};
