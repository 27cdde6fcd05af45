/*
 * Installs the SQL objects of a company schema in one transaction: column defaults, views,
 * functions and triggers taken from TSQLCompania. The transaction is either its own or a savepoint
 * inside the caller's, and it runs under an advisory lock per schema. Each object carries a
 * comment made of "vantora:" plus the MD5 of the statement that created it; an object whose mark
 * matches (and, for functions, whose body also matches) is left alone unless lForzar. empezar must
 * run first and terminar last. In between, each step records either the object in aCambios_ or a
 * message in aErrores_, and the loops go on, so the result is false whenever any error was
 * collected.
 */
#include "db/TInstaladorSQL.h"

#include "db/TEsquemaSQL.h"
#include "db/sqlcompania/TSQLCompania.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {

// Savepoint name, used when the caller already has a transaction open.
const QString PUNTO_INSTALACION = QStringLiteral("vantora_sql");

// Its own lock class: schema checks of the engine may hold theirs already.
const QString SQL_BLOQUEO = QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('vantora.sql'), hashtext($1))");

// Gives no row when the name does not resolve, since c.oid = NULL matches nothing; a relkind of
// 'v' marks a plain view.
const QString SQL_VISTA = QStringLiteral(
    "SELECT c.relkind, COALESCE(obj_description(c.oid, 'pg_class'), '') FROM pg_class c "
    "WHERE c.oid = to_regclass($1)");

// to_regprocedure needs the full signature; prosrc is the function body, which is compared with
// the expected one.
const QString SQL_FUNCION = QStringLiteral(
    "SELECT p.prosrc, COALESCE(obj_description(p.oid, 'pg_proc'), '') FROM pg_proc p "
    "WHERE p.oid = to_regprocedure($1)");

// A tgenabled of 'O' is the normal enabled state; internal triggers, such as those of constraints,
// are excluded.
const QString SQL_DISPARADOR = QStringLiteral(
    "SELECT t.tgenabled, COALESCE(obj_description(t.oid, 'pg_trigger'), '') FROM pg_trigger t "
    "WHERE t.tgrelid = to_regclass($1) AND t.tgname = $2 AND NOT t.tgisinternal");

// The left join yields one row holding '' for a column without a default, and no row at all for a
// column that does not exist.
const QString SQL_DEFECTO = QStringLiteral(
    "SELECT COALESCE(pg_get_expr(d.adbin, d.adrelid), '') FROM pg_attribute a "
    "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
    "WHERE a.attrelid = to_regclass($1) AND a.attname = $2 AND NOT a.attisdropped");

// Live columns of a table in order, each as alias.column, but the excluded.
const QString SQL_COLUMNAS = QStringLiteral(
    "SELECT string_agg($2 || '.' || quote_ident(a.attname), ',' ORDER BY a.attnum) FROM pg_attribute a "
    "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped "
    "AND a.attname <> ALL (string_to_array($3, ','))");

} // namespace

// The schema name is trimmed and lower-cased, e.g. " Empresa_01 " becomes "empresa_01".
TInstaladorSQL::TInstaladorSQL(TEjecutorEsquema& ex, const QString& esquema)
    : ex_(ex), cEsquema_(esquema.trimmed().toLower())
{
}

QString TInstaladorSQL::marca(const QString& sentencia)
{
    // Any change to the statement text, whitespace included, gives a different mark, so the object
    // is made again.
    return QStringLiteral("vantora:") +
           QString::fromLatin1(QCryptographicHash::hash(sentencia.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Builds its own executor on hCon; the error list is copied out only when a pointer is given.
bool TInstaladorSQL::instalar(PGconn* hCon, const QString& esquema, QStringList* errores)
{
    TEjecutorEsquema ex(hCon);
    TInstaladorSQL inst(ex, esquema);
    const bool ok = inst.instalar();
    if (errores)
        *errores = inst.aErrores();
    return ok;
}

QString TInstaladorSQL::texto(const QString& plantilla) const
{
    // Every "{S}" becomes the schema name, e.g. "{S}.tabla" gives "empresa_01.tabla".
    return QString(plantilla).replace(QLatin1String("{S}"), cEsquema_);
}

// Joined without quoting; empezar checks the schema name with nombreValido before any statement
// uses it.
QString TInstaladorSQL::cualificado(const QString& nombre) const { return cEsquema_ + u'.' + nombre; }

bool TInstaladorSQL::empezar()
{
    if (!TEsquemaSQL::nombreValido(cEsquema_)) {
        aErrores_ << QStringLiteral("Nombre de esquema no válido: ") + cEsquema_;
        return false;
    }
    // A missing handle counts as unknown; an active transaction or a failed one is refused as
    // well.
    const PGTransactionStatusType st =
        ex_.handle() ? PQtransactionStatus(ex_.handle()) : PQTRANS_UNKNOWN;
    if (st != PQTRANS_IDLE && st != PQTRANS_INTRANS) {
        aErrores_ << QStringLiteral("La conexión no puede instalar las vistas y funciones de ") + cEsquema_ +
                         QStringLiteral(" (sin conexión o con la transacción anulada)");
        return false;
    }
    // When the connection is idle the installer owns the transaction and commits it itself; inside
    // a caller's transaction it works under a savepoint and leaves the commit to the caller.
    lPropia_ = st == PQTRANS_IDLE;
    if (!ex_.ejecutar(lPropia_ ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT ") + PUNTO_INSTALACION)) {
        aErrores_ << ex_.cError();
        return false;
    }
    // The transaction-level lock has no explicit release; it makes two installers of the same
    // schema run one after the other.
    if (!ex_.ejecutar(SQL_BLOQUEO, {cEsquema_})) {
        aErrores_ << ex_.cError();
        terminar(false);
        return false;
    }
    // The count must read exactly "1"; an empty or failed read also stops the run.
    if (ex_.valor(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = $1"), {cEsquema_}) !=
        QLatin1String("1")) {
        aErrores_ << QStringLiteral("No existe el esquema ") + cEsquema_;
        terminar(false);
        return false;
    }
    return true;
}

bool TInstaladorSQL::terminar(bool lConfirmar)
{
    if (lPropia_)
        return ex_.ejecutar(lConfirmar ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    // Inside the caller's transaction, a failure first rolls back to the savepoint; both paths
    // then release it.
    if (!lConfirmar && !ex_.ejecutar(QStringLiteral("ROLLBACK TO SAVEPOINT ") + PUNTO_INSTALACION))
        return false;
    return ex_.ejecutar(QStringLiteral("RELEASE SAVEPOINT ") + PUNTO_INSTALACION);
}

bool TInstaladorSQL::paso(const QString& objeto, const QStringList& sentencias)
{
    if (fTraza)
        for (const QString& s : sentencias)
            fTraza(s);
    // All the statements go as one step; on success the object name joins aCambios_, and on
    // failure the message carries the server error.
    if (ex_.paso(sentencias)) {
        aCambios_ << objeto;
        return true;
    }
    aErrores_ << QStringLiteral("No se ha podido crear %1: %2").arg(objeto, ex_.cError());
    return false;
}

bool TInstaladorSQL::leer(const QString& objeto, const QString& sql, const QStringList& parametros, TFilasSQL& filas)
{
    // Rows land in filas; a failed read is recorded as "could not check", and the caller then
    // skips the object.
    if (ex_.ejecutar(sql, parametros, &filas))
        return true;
    aErrores_ << QStringLiteral("No se ha podido comprobar %1: %2").arg(objeto, ex_.cError());
    return false;
}

QString TInstaladorSQL::objetoVista(const QString& nombre) { return QStringLiteral("vista ") + nombre; }

bool TInstaladorSQL::instalar()
{
    aCambios_.clear();
    aErrores_.clear();
    if (!empezar())
        return false;

    // View texts name tables and functions without schema: they are created
    // with the search path on it, and the caller's path comes back at the end.
    const QString cRuta = ex_.valor(QStringLiteral("SELECT current_setting('search_path')"));
    // The third argument, true, makes the path local to the transaction; it is still restored
    // below, because under a savepoint the caller's transaction goes on.
    if (!ex_.ejecutar(QStringLiteral("SELECT set_config('search_path', $1, true)"), {cEsquema_})) {
        aErrores_ << ex_.cError();
        terminar(false);
        return false;
    }

    // Order: defaults first, then the views that call no function, obsolete functions dropped,
    // current functions, triggers, and last the views that call functions, once those functions
    // exist.
    asegurarPlpgsql();
    for (const TDefectoSQL& d : TSQLCompania::defectos())
        ponerDefecto(d);
    // A forced run drops every view first, so all of them are made again.
    if (lForzar)
        quitarVistas();
    for (const TVistaSQL& v : TSQLCompania::vistas())
        if (!v.usaFunciones())
            ponerVista(v);
    for (const QString& f : TSQLCompania::funcionesObsoletas())
        quitarObsoleta(f);
    for (const TFuncionSQL& f : TSQLCompania::funciones())
        ponerFuncion(f);
    for (const TDisparadorSQL& d : TSQLCompania::disparadores())
        ponerDisparador(d);
    for (const TVistaSQL& v : TSQLCompania::vistas())
        if (v.usaFunciones())
            ponerVista(v);

    // If restoring the path fails, terminar(false) rolls back the whole installation.
    const bool lRuta = ex_.ejecutar(QStringLiteral("SELECT set_config('search_path', $1, true)"), {cRuta});
    if (!lRuta)
        aErrores_ << ex_.cError();
    if (!terminar(lRuta)) {
        aErrores_ << ex_.cError();
        return false;
    }
    // True only when no object failed.
    return aErrores_.isEmpty();
}

bool TInstaladorSQL::instalarTienda()
{
    aCambios_.clear();
    aErrores_.clear();
    if (!empezar())
        return false;
    // Only the shop's column defaults; no views, functions or triggers are touched.
    for (const TDefectoSQL& d : TSQLCompania::defectosTienda())
        ponerDefecto(d);
    if (!terminar(true)) {
        aErrores_ << ex_.cError();
        return false;
    }
    return aErrores_.isEmpty();
}

bool TInstaladorSQL::borrarVistas()
{
    aCambios_.clear();
    aErrores_.clear();
    if (!empezar())
        return false;
    quitarVistas();
    if (!terminar(true)) {
        aErrores_ << ex_.cError();
        return false;
    }
    return aErrores_.isEmpty();
}

void TInstaladorSQL::quitarVistas()
{
    const QVector<TVistaSQL>& vistas = TSQLCompania::vistas();
    // Walks the list backwards; CASCADE also removes any views that still depend on the one being
    // dropped.
    for (auto it = vistas.crbegin(); it != vistas.crend(); ++it) {
        const QString nombre = cualificado(it->cNombre);
        // to_regclass gives null for a missing view, so only existing views are dropped and
        // recorded.
        if (ex_.valor(QStringLiteral("SELECT to_regclass($1) IS NOT NULL"), {nombre}) == QLatin1String("t"))
            paso(QStringLiteral("borrado de la vista ") + it->cNombre,
                 {QStringLiteral("DROP VIEW IF EXISTS ") + nombre + QStringLiteral(" CASCADE")});
    }
}

bool TInstaladorSQL::asegurarPlpgsql()
{
    // Any answer other than "0" counts as present.
    if (ex_.valor(QStringLiteral("SELECT count(*) FROM pg_language WHERE lanname = 'plpgsql'")) != QLatin1String("0"))
        return true;
    return paso(QStringLiteral("lenguaje plpgsql"), {QStringLiteral("CREATE EXTENSION IF NOT EXISTS plpgsql")});
}

bool TInstaladorSQL::ponerDefecto(const TDefectoSQL& d)
{
    const QString objeto = QStringLiteral("valor por defecto %1.%2").arg(d.cTabla, d.cColumna);
    TFilasSQL f;
    if (!leer(objeto, SQL_DEFECTO, {cualificado(d.cTabla), d.cColumna}, f))
        return false;
    // No row means the column itself is missing, which is an error rather than a change.
    if (f.isEmpty()) {
        aErrores_ << QStringLiteral("No existe la columna %1.%2").arg(d.cTabla, d.cColumna);
        return false;
    }
    // Compared with cLeido, the text the server gives back through pg_get_expr, not with cValor,
    // the text sent in SET DEFAULT.
    if (f.first().first() == d.cLeido)
        return true;
    return paso(objeto, {QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3")
                             .arg(cualificado(d.cTabla), d.cColumna, d.cValor)});
}

bool TInstaladorSQL::textoVista(const TVistaSQL& v, QString& sentencia)
{
    // The placeholder reads {COLUMNAS table alias excluded}; e.g. {COLUMNAS clientes c id,foto}
    // becomes the live columns of clientes, as c.col1,c.col2, without id and foto.
    static const QRegularExpression reColumnas(QStringLiteral(R"(\{COLUMNAS (\w+) (\w+) ([\w,]*)\})"));
    QString select = v.cSelect.trimmed();
    QRegularExpressionMatch m = reColumnas.match(select);
    while (m.hasMatch()) {
        const QString columnas =
            ex_.valor(SQL_COLUMNAS, {cualificado(m.captured(1)), m.captured(2), m.captured(3)});
        // An empty result means no live column was found, and that is taken as a missing table.
        if (columnas.isEmpty()) {
            aErrores_ << QStringLiteral("No se ha podido crear vista %1: no existe la tabla %2")
                             .arg(v.cNombre, m.captured(1));
            return false;
        }
        select.replace(m.capturedStart(), m.capturedLength(), columnas);
        // Each pass replaces the first match, then searches again from the start until none is
        // left.
        m = reColumnas.match(select);
    }
    sentencia = QStringLiteral("CREATE OR REPLACE VIEW ") + cualificado(v.cNombre) + QStringLiteral(" AS\n") + select;
    return true;
}

bool TInstaladorSQL::ponerVista(const TVistaSQL& v)
{
    QString sentencia;
    if (!textoVista(v, sentencia))
        return false;
    // The mark covers the full statement after the placeholders are filled, so a new column in a
    // base table gives a new mark and the view is made again.
    const QString m = marca(sentencia);
    const QString nombre = cualificado(v.cNombre);
    TFilasSQL f;
    if (!leer(objetoVista(v.cNombre), SQL_VISTA, {nombre}, f))
        return false;
    // Anything under the name that is not a plain view counts as absent.
    const bool lExiste = !f.isEmpty() && f.first().value(0) == QLatin1String("v");
    if (lExiste && f.first().value(1) == m && !lForzar)
        return true;
    const QString objeto = objetoVista(v.cNombre);
    const QString comentario = QStringLiteral("COMMENT ON VIEW %1 IS '%2'").arg(nombre, m);
    if (lExiste) {
        // In place while its columns only grow; otherwise it goes, with the
        // views that read it, which come later in the order and are made again.
        if (fTraza)
            fTraza(sentencia);
        if (ex_.paso({sentencia, comentario})) {
            aCambios_ << objeto;
            return true;
        }
        return paso(objeto, {QStringLiteral("DROP VIEW IF EXISTS ") + nombre + QStringLiteral(" CASCADE"), sentencia,
                             comentario});
    }
    return paso(objeto, {sentencia, comentario});
}

bool TInstaladorSQL::quitarObsoleta(const QString& firma)
{
    const QString nombre = cualificado(firma);
    // to_regprocedure needs the signature, e.g. "f(integer)"; a function that is already absent
    // counts as done.
    if (ex_.valor(QStringLiteral("SELECT to_regprocedure($1) IS NOT NULL"), {nombre}) != QLatin1String("t"))
        return true;
    return paso(QStringLiteral("borrado de la función ") + firma,
                {QStringLiteral("DROP FUNCTION IF EXISTS ") + nombre + QStringLiteral(" CASCADE")});
}

bool TInstaladorSQL::ponerFuncion(const TFuncionSQL& fn)
{
    const QString sentencia = texto(fn.cCrear);
    // The body after {S} is replaced; comparing it with prosrc means an edit made on the server is
    // undone even when the comment still matches.
    const QString cuerpo = texto(fn.cuerpo());
    const QString m = marca(sentencia);
    const QString firma = cualificado(fn.firma());
    const QString objeto = QStringLiteral("función ") + fn.cNombre;
    TFilasSQL f;
    if (!leer(objeto, SQL_FUNCION, {firma}, f))
        return false;
    const bool lExiste = !f.isEmpty();
    if (lExiste && f.first().value(0) == cuerpo && f.first().value(1) == m && !lForzar)
        return true;
    const QString comentario = QStringLiteral("COMMENT ON FUNCTION %1 IS '%2'").arg(firma, m);
    if (lExiste) {
        if (fTraza)
            fTraza(sentencia);
        if (ex_.paso({sentencia, comentario})) {
            aCambios_ << objeto;
            return true;
        }
        // A new result type or parameter name cannot replace it in place: it is
        // dropped with the views and triggers that use it, which come later.
        return paso(objeto, {QStringLiteral("DROP FUNCTION IF EXISTS ") + firma + QStringLiteral(" CASCADE"), sentencia,
                             comentario});
    }
    return paso(objeto, {sentencia, comentario});
}

bool TInstaladorSQL::ponerDisparador(const TDisparadorSQL& d)
{
    const QString sentencia = texto(d.cCrear);
    const QString m = marca(sentencia);
    const QString tabla = cualificado(d.cTabla);
    const QString objeto = QStringLiteral("disparador ") + d.cNombre;
    TFilasSQL f;
    if (!leer(objeto, SQL_DISPARADOR, {tabla, d.cNombre}, f))
        return false;
    // A trigger found switched off is switched on again: the amounts it
    // keeps would drift otherwise.
    if (!f.isEmpty() && f.first().value(0) == QLatin1String("O") && f.first().value(1) == m && !lForzar)
        return true;
    // Triggers are never replaced in place: any mismatch, a switched-off state included, drops the
    // trigger and makes it again with the new mark.
    return paso(objeto, {QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(d.cNombre, tabla), sentencia,
                         QStringLiteral("COMMENT ON TRIGGER %1 ON %2 IS '%3'").arg(d.cNombre, tabla, m)});
}
