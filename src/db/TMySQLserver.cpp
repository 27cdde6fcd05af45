/*
 * Runs catalog queries and schema statements for PostgreSQL over an existing connection. Every
 * statement goes through ejecutar, which refuses when there is no session, marks a trip on the
 * connection, and keeps the server's error text in cError_ for callers and messages. Values travel
 * as $n parameters, while names that must be spliced into statement text first pass nombreSeguro
 * (or PQescapeIdentifier for extensions). An empty schema argument stands for the connection's
 * database name, resolved by esquema.
 */
#include "db/TMySQLserver.h"

#include "base/TInterfaz.h"
#include "db/TEjecutorEsquema.h"
#include "db/TEsquemaSQL.h"
#include "db/TLotePG.h"
#include "db/TMotorEsquema.h"
#include "db/TMySQLcolumn.h"
#include "db/TPGconnection.h"

#include <QSet>

TMySQLserver::TMySQLserver(TPGconnection* oCon_) : oCon(oCon_) {}

// Accepts a bare name or schema.name, lower-cased, with each part checked by nombreValido.
// "Ventas.Clientes" gives "ventas.clientes", while "a.b.c" or an invalid part gives an empty
// string, which callers treat as a refusal.
QString TMySQLserver::nombreSeguro(const QString& nombre)
{
    const QString n = nombre.trimmed().toLower();
    const QStringList partes = n.split(QLatin1Char('.'));
    if (partes.size() > 2)
        return QString();
    for (const QString& p : partes)
        if (!TEsquemaSQL::nombreValido(p))
            return QString();
    return n;
}

QString TMySQLserver::esquema(const QString& e) const
{
    const QString c = e.trimmed().toLower();
    // With no connection an empty name stays empty.
    return c.isEmpty() && oCon ? oCon->cDatabase() : c;
}

bool TMySQLserver::ejecutar(const QString& sql, const QStringList& parametros, QVector<QStringList>* filas)
{
    // cError_ is set on this early return too, so callers can always show cError_ after a false
    // result.
    if (!oCon || !oCon->hCon()) {
        cError_ = QStringLiteral("No hay conexión con el servidor");
        return false;
    }
    TLotePG::contarViaje(*oCon); // straight on the session: what it kept is no longer sure
    TEjecutorEsquema ex(oCon->hCon());
    const bool ok = ex.ejecutar(sql, parametros, filas);
    // cError_ is replaced after every statement, including successful ones.
    cError_ = ex.cError();
    return ok;
}

// ------------------------------------------------------------------ schemas

QStringList TMySQLserver::GetDatabases()
{
    QVector<QStringList> f;
    QStringList a;
    // On failure the result is simply an empty list; nothing is reported.
    if (ejecutar(QStringLiteral("SELECT schema_name FROM information_schema.schemata"), {}, &f))
        for (const QStringList& r : f)
            a << r.first().trimmed();
    return a;
}

bool TMySQLserver::lExistSchema(const QString& c)
{
    QVector<QStringList> f;
    // The name is lower-cased because unquoted names are stored lower-case.
    return ejecutar(QStringLiteral("SELECT schema_name FROM information_schema.schemata WHERE schema_name = $1"),
                    {c.trimmed().toLower()}, &f) &&
           !f.isEmpty();
}

bool TMySQLserver::CreateSchema(const QString& c)
{
    const QString n = nombreSeguro(c);
    // Only an unqualified name can be a schema.
    if (n.isEmpty() || n.contains(QLatin1Char('.'))) {
        MSGINFO(QStringLiteral("Nombre de esquema no válido: ") + c);
        return false;
    }
    if (ejecutar(QStringLiteral("CREATE SCHEMA ") + n))
        return true;
    MSGINFO(cError_);
    return false;
}

bool TMySQLserver::isNoExistCreateSchema(const QString& c)
{
    // The result comes from checking again, so a failed or partial create is reported as false.
    if (!lExistSchema(c))
        CreateSchema(c);
    return lExistSchema(c);
}

bool TMySQLserver::delSchema(const QString& c)
{
    const QString n = nombreSeguro(c);
    // CASCADE also drops every object inside the schema.
    return !n.isEmpty() && !n.contains(QLatin1Char('.')) &&
           ejecutar(QStringLiteral("DROP SCHEMA ") + n + QStringLiteral(" CASCADE"));
}

// ------------------------------------------------------------------- tables

QStringList TMySQLserver::GetTables(const QString& e)
{
    QVector<QStringList> f;
    QStringList a;
    // Views are excluded, and a failure is shown to the user and gives an empty list.
    if (!ejecutar(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = $1"
                                 " AND table_type <> 'VIEW' ORDER BY table_name ASC"),
                  {esquema(e)}, &f)) {
        MSGALERT(cError_, QStringLiteral("Error"));
        return a;
    }
    for (const QStringList& r : f)
        a << r.first();
    return a;
}

bool TMySQLserver::lExistTable(const QString& e, const QString& tabla)
{
    // Relies on GetTables, so views never count as existing tables.
    return GetTables(e).contains(tabla.trimmed().toLower());
}

bool TMySQLserver::isView(const QString& tabla, const QString& e)
{
    QVector<QStringList> f;
    return ejecutar(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = $1"
                                   " AND table_name = $2 AND table_type = 'VIEW'"),
                    {esquema(e), tabla.trimmed().toLower()}, &f) &&
           !f.isEmpty();
}

bool TMySQLserver::CreateTable(const TDefTabla& def, const QString& tabla)
{
    TDefTabla t = def;
    if (!tabla.trimmed().isEmpty())
        t.cNombre = tabla.trimmed();
    // Refuses an invalid name, and a name already taken by a view.
    if (nombreSeguro(t.cNombre).isEmpty() || isView(t.cNombre))
        return false;
    if (ejecutar(TEsquemaSQL::createTable(t, esquema(QString()))))
        return true;
    MSGALERT(cError_, QStringLiteral("Error no se ha creado la tabla"));
    return false;
}

bool TMySQLserver::DelTable(const QString& tabla)
{
    const QString n = nombreSeguro(tabla);
    return !n.isEmpty() && ejecutar(QStringLiteral("DROP TABLE ") + n);
}

bool TMySQLserver::RenameTable(const QString& viejo, const QString& nuevo)
{
    const QString v = nombreSeguro(viejo), n = nombreSeguro(nuevo);
    // The new name must be unqualified, since PostgreSQL's RENAME TO takes a bare name within the
    // same schema.
    return !v.isEmpty() && !n.isEmpty() && !n.contains(QLatin1Char('.')) &&
           ejecutar(QStringLiteral("ALTER TABLE ") + v + QStringLiteral(" RENAME TO ") + n);
}

QList<TCampoSQL> TMySQLserver::SQLstruct(const QString& e, const QString& tabla)
{
    QVector<QStringList> f;
    QList<TCampoSQL> a;
    // Missing lengths, precisions and scales come back as 0 rather than NULL, so toInt always gets
    // digits.
    if (!ejecutar(QStringLiteral("SELECT column_name, data_type, COALESCE(character_maximum_length, 0),"
                                 " COALESCE(numeric_precision, 0), COALESCE(numeric_scale, 0)"
                                 " FROM information_schema.columns WHERE table_schema = $1 AND table_name = $2"
                                 " ORDER BY ordinal_position"),
                  {esquema(e), tabla.trimmed().toLower()}, &f)) {
        MSGALERT(QStringLiteral("No se puede recuperar la estructura"));
        return a;
    }
    for (const QStringList& r : f) {
        TCampoSQL c;
        c.cNombre = r.at(0);
        const QString tipo = TEsquemaSQL::tipoCampo(r.at(1));
        // A one-letter type is one the field layer knows, and campoLeido derives its length and
        // decimals.
        if (tipo.size() == 1) {
            const TDefCampo d =
                TEsquemaSQL::campoLeido(r.at(0), r.at(1), r.at(2).toInt(), r.at(3).toInt(), r.at(4).toInt());
            c.cTipo = QString(d.cTipo);
            c.nLen = d.nLen;
            c.nDec = d.nDec;
        } else {
            c.cTipo = tipo; // a type without a letter keeps its name
        }
        a << c;
    }
    return a;
}

QStringList TMySQLserver::getAFields(const QString& e, const QString& tabla)
{
    QStringList a;
    for (const TCampoSQL& c : SQLstruct(e, tabla))
        a << c.cNombre;
    return a;
}

QString TMySQLserver::getFieldsTxtComma(const QString& e, const QString& tabla)
{
    return getFieldsTxtCommaExclude(e, tabla, {QStringLiteral("id")});
}

QString TMySQLserver::getFieldsTxtCommaExclude(const QString& e, const QString& tabla, const QStringList& excluir,
                                               const QString& prefijo)
{
    // Exclusions are trimmed and case-insensitive. Excluding id with prefix c from id,nombre,nif
    // gives "c.nombre,c.nif".
    QSet<QString> fuera;
    for (const QString& x : excluir)
        fuera.insert(x.trimmed().toLower());
    QStringList a;
    for (const QString& c : getAFields(e, tabla))
        if (!fuera.contains(c.toLower()))
            a << (prefijo.isEmpty() ? c : prefijo + u'.' + c);
    return a.join(QLatin1Char(','));
}

// ------------------------------------------------------------------ indexes

bool TMySQLserver::CreateIndex(const QString& tabla, const QString& nombre, const QString& campos, bool lUnico)
{
    const QString t = nombreSeguro(tabla), n = nombreSeguro(nombre);
    const TDefIndice i{n, campos, lUnico};
    // The index name must be unqualified, and every column must be a valid name before the
    // statement is built.
    if (t.isEmpty() || n.isEmpty() || n.contains(QLatin1Char('.')) || i.columnas().isEmpty())
        return false;
    for (const QString& c : i.columnas())
        if (!TEsquemaSQL::nombreValido(c))
            return false;
    return ejecutar(TEsquemaSQL::createIndex(t, i));
}

bool TMySQLserver::DelIndex(const QString& nombre)
{
    const QString n = nombreSeguro(nombre);
    return !n.isEmpty() && ejecutar(TEsquemaSQL::dropIndex(n));
}

QVector<TDefIndice> TMySQLserver::GetAllIndex(const QString& tabla)
{
    QVector<QStringList> f;
    QVector<TDefIndice> a;
    // Lists the table's indexes other than the primary key, with their columns joined by commas in
    // key order; an index with no column rows gets an empty list.
    if (!ejecutar(QStringLiteral(
                      "SELECT i.relname, x.indisunique,"
                      " COALESCE((SELECT string_agg(a.attname::text, ',' ORDER BY k.o)"
                      "  FROM unnest(x.indkey::int2[]) WITH ORDINALITY AS k(n, o)"
                      "  JOIN pg_catalog.pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.n), '')"
                      " FROM pg_catalog.pg_index x JOIN pg_catalog.pg_class i ON i.oid = x.indexrelid"
                      " JOIN pg_catalog.pg_class t ON t.oid = x.indrelid"
                      " JOIN pg_catalog.pg_namespace n ON n.oid = t.relnamespace"
                      " WHERE n.nspname = $1 AND t.relname = $2 AND NOT x.indisprimary ORDER BY i.relname"),
                  {esquema(QString()), tabla.trimmed().toLower()}, &f))
        return a;
    for (const QStringList& r : f)
        a << TDefIndice{r.at(0), r.at(2), r.at(1) == QLatin1String("t")};
    return a;
}

QString TMySQLserver::getFieldsIndex(const QString& indKey, const QString& tabla)
{
    QStringList posiciones;
    // Non-numeric tokens are dropped. "1 3" becomes the array literal "{1,3}", bound as $3, which
    // gives the names of columns 1 and 3 in that order.
    for (const QString& p : indKey.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        p.toInt(&ok);
        if (ok)
            posiciones << p;
    }
    QVector<QStringList> f;
    if (posiciones.isEmpty() ||
        !ejecutar(QStringLiteral("SELECT string_agg(a.attname::text, ',' ORDER BY k.o)"
                                 " FROM unnest($3::int2[]) WITH ORDINALITY AS k(n, o)"
                                 " JOIN pg_catalog.pg_attribute a ON a.attnum = k.n"
                                 " JOIN pg_catalog.pg_class t ON t.oid = a.attrelid"
                                 " JOIN pg_catalog.pg_namespace s ON s.oid = t.relnamespace"
                                 " WHERE s.nspname = $1 AND t.relname = $2"),
                  {esquema(QString()), tabla.trimmed().toLower(),
                   QStringLiteral("{") + posiciones.join(QLatin1Char(',')) + QStringLiteral("}")},
                  &f) ||
        f.isEmpty())
        return QString();
    return f.first().first();
}

// ------------------------------------------------------------- structures

bool TMySQLserver::ActStruct(const QString& tabla, const TDefTabla& def)
{
    // This works on the session directly and not through ejecutar, so it checks the connection
    // itself.
    if (!oCon || !oCon->hCon())
        return false;
    TDefTabla t = def;
    if (!tabla.trimmed().isEmpty())
        t.cNombre = tabla.trimmed();
    TLotePG::contarViaje(*oCon); // straight on the session: what it kept is no longer sure
    TEjecutorEsquema ex(oCon->hCon());
    TMotorEsquema motor(ex, esquema(QString()), {t});
    // Only columns are compared and altered: indexes and schema creation are left out.
    motor.lIndices = false;
    motor.lCrearEsquema = false;
    const TResultadoEsquema r = motor.comprobar();
    cError_ = r.cError;
    // Each failed step overwrites cError_, so the last failure's text is the one kept.
    for (const TPasoEsquema& p : r.fallidos())
        cError_ = p.cError;
    return r.lOk;
}

bool TMySQLserver::isChangeStruct(const QString& e, const QString& tabla, const TDefTabla& def)
{
    QVector<TDefCampo> leidos;
    for (const TCampoSQL& c : SQLstruct(e, tabla))
        leidos << TDefCampo{c.cNombre, c.cTipo.size() == 1 ? c.cTipo.at(0) : QChar(u'?'), c.nLen, c.nDec};
    return TEsquemaSQL::hayCambios(TEsquemaSQL::comparar(leidos, def));
}

QString TMySQLserver::ConvTipoFieldToSQL(QChar cTipo, int nLen, int nDec)
{
    return TEsquemaSQL::tipoSQL(cTipo, nLen, nDec);
}

QString TMySQLserver::ConvTipoSQLToField(const QString& cTipo) { return TEsquemaSQL::tipoCampo(cTipo); }

// -------------------------------------------------------------------- sizes

long long TMySQLserver::getNumRegistros(const QString& tabla)
{
    const QString n = nombreSeguro(tabla);
    QVector<QStringList> f;
    // Any failure, including a refused name, gives 0, the same as an empty table.
    if (n.isEmpty() || !ejecutar(QStringLiteral("SELECT count(*) FROM ") + n, {}, &f) || f.isEmpty())
        return 0;
    return f.first().first().toLongLong();
}

long long TMySQLserver::getSizeKb(const QString& tabla)
{
    // Computed from the byte count: a pretty-printed size would come in
    // bytes, kB, MB or GB depending on the table.
    const QString n = nombreSeguro(tabla);
    QVector<QStringList> f;
    // Integer division truncates, so 1536 bytes gives 1.
    if (n.isEmpty() || !ejecutar(QStringLiteral("SELECT pg_total_relation_size($1::regclass) / 1024"), {n}, &f) ||
        f.isEmpty())
        return 0;
    return f.first().first().toLongLong();
}

QVector<TInfoTabla> TMySQLserver::getAinfoTables(const QString& e, bool lSoloConRegistros)
{
    QVector<TInfoTabla> a;
    const QString s = esquema(e);
    for (const QString& t : GetTables(s)) {
        // Names are schema-qualified for the size queries, and each table costs two more
        // statements.
        const QString n = s + u'.' + t;
        TInfoTabla i{t, getNumRegistros(n), getSizeKb(n)};
        if (!lSoloConRegistros || i.nRegistros > 0)
            a << i;
    }
    return a;
}

TInfoEsquema TMySQLserver::getAinfoSchema(const QString& e)
{
    TInfoEsquema r;
    for (const TInfoTabla& i : getAinfoTables(e)) {
        ++r.nTablas;
        r.nRegistros += i.nRegistros;
        r.nKb += i.nKb;
    }
    return r;
}

long long TMySQLserver::getSizeSchema(const QString& e)
{
    QVector<QStringList> f;
    // Sums bytes rather than kilobytes, and gives 0 for a schema with no tables.
    if (!ejecutar(QStringLiteral("SELECT COALESCE(SUM(pg_total_relation_size(quote_ident(schemaname) || '.' ||"
                                 " quote_ident(tablename))), 0)::BIGINT FROM pg_tables WHERE schemaname = $1"),
                  {esquema(e)}, &f) ||
        f.isEmpty())
        return 0;
    return f.first().first().toLongLong();
}

// --------------------------------------------------------------- extensions

QString TMySQLserver::textoSinExtension(const QString& nombre)
{
    return QStringLiteral("No se puede instalar extensión: ") + nombre +
           QStringLiteral("\r\n Porque no existe en el sistema");
}

bool TMySQLserver::isInstaladaExtension(const QString& nombre, bool lInstalar)
{
    QVector<QStringList> f;
    if (!ejecutar(QStringLiteral("SELECT COALESCE(installed_version, '') FROM pg_available_extensions WHERE name = $1"),
                  {nombre.trimmed()}, &f))
        return false;
    // No row means the server does not offer the extension at all.
    if (f.isEmpty()) {
        MSGINFO(textoSinExtension(nombre), TITULO_ATENCION);
        return false;
    }
    // An empty installed version means the extension is offered but not installed.
    if (!f.first().first().isEmpty())
        return true;
    if (!lInstalar)
        return false;
    // The name is one the server offers: it goes as a quoted identifier.
    char* id = PQescapeIdentifier(oCon->hCon(), nombre.trimmed().toUtf8().constData(),
                                  static_cast<size_t>(nombre.trimmed().toUtf8().size()));
    if (!id)
        return false;
    const QString cId = QString::fromUtf8(id);
    PQfreemem(id);
    return ejecutar(QStringLiteral("CREATE EXTENSION ") + cId);
}

bool TMySQLserver::delExtension(const QString& nombre)
{
    if (!oCon || !oCon->hCon())
        return false;
    char* id = PQescapeIdentifier(oCon->hCon(), nombre.trimmed().toUtf8().constData(),
                                  static_cast<size_t>(nombre.trimmed().toUtf8().size()));
    if (!id)
        return false;
    const QString cId = QString::fromUtf8(id);
    PQfreemem(id);
    // IF EXISTS makes a missing extension succeed; CASCADE also drops objects that depend on it.
    return ejecutar(QStringLiteral("DROP EXTENSION IF EXISTS ") + cId + QStringLiteral(" CASCADE"));
}

TMySQLcolumn TMySQLserver::UseColumns(const QString& tabla) { return TMySQLcolumn(this, tabla, oCon); }
