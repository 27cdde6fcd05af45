/*
 * Brings a PostgreSQL schema in line with a set of table definitions inside one transaction.
 * comprobar begins the transaction through the executor, runs SQL_BLOQUEO_ESQUEMA, reads the
 * current state and creates the schema when allowed. It then asks planTablas for index drops, new
 * tables, column changes and new indexes, and puts drops of the set's own views that depend on
 * type-changed tables in front of them. Each step runs through ejecutarPaso, and a failed step
 * does not stop the others. After an optional views-and-functions hook, the transaction ends, and
 * the outcome and per-step errors are gathered in TResultadoEsquema.
 */
#include "db/TMotorEsquema.h"

#include <QSet>
#include <algorithm>

namespace {

// Views of the schema that read any of the tables $2 (a text array).
const QString SQL_VISTAS_DEPENDIENTES = QStringLiteral(
    "SELECT DISTINCT v.relname FROM pg_catalog.pg_depend d"
    " JOIN pg_catalog.pg_rewrite w ON w.oid = d.objid"
    " JOIN pg_catalog.pg_class v ON v.oid = w.ev_class"
    " JOIN pg_catalog.pg_class t ON t.oid = d.refobjid"
    " JOIN pg_catalog.pg_namespace n ON n.oid = t.relnamespace"
    " WHERE n.nspname = $1 AND t.relname = ANY ($2::text[]) AND v.oid <> t.oid AND v.relkind = 'v'"
    " AND v.relnamespace = t.relnamespace");

// Two indexes match when the one read is not special, is on the same table, agrees on uniqueness
// and has the same columns as columnas() gives them. Names are compared by the callers.
bool mismoIndice(const TIndiceLeido& l, const QString& tabla, const TDefIndice& d)
{
    return !l.lEspecial && l.cTabla == tabla && l.oDef.lUnico == d.lUnico && l.oDef.columnas() == d.columnas();
}

} // namespace

// Gives the table of each CambiarTabla step, in step order.
QStringList TResultadoEsquema::tablasCambiadas() const
{
    QStringList a;
    for (const TPasoEsquema& p : aPasos)
        if (p.eTipo == TPasoEsquema::Tipo::CambiarTabla)
            a << p.cTabla;
    return a;
}

// Gives copies of the steps left with lHecho false. comprobar's lOk needs this to be empty.
QVector<TPasoEsquema> TResultadoEsquema::fallidos() const
{
    QVector<TPasoEsquema> a;
    for (const TPasoEsquema& p : aPasos)
        if (!p.lHecho)
            a << p;
    return a;
}

// The schema name is trimmed and lower-cased, so "Ventas " becomes "ventas". It is validated only
// later, in comprobar.
TMotorEsquema::TMotorEsquema(TEjecutorEsquema& ex, const QString& esquema, const TDefTablas& tablas)
    : ex_(ex), cEsquema_(esquema.trimmed().toLower()), aTablas_(tablas)
{
}

// Builds the plan from the state already read, without querying the server. Index drops come
// first, so a redefined index can be created again under its old name. New tables, column changes
// and new indexes follow.
QVector<TPasoEsquema> TMotorEsquema::planTablas(const TEstadoEsquema& estado) const
{
    using T = TPasoEsquema::Tipo;
    QVector<TPasoEsquema> borrarIndices, crearTablas, cambiarTablas, crearIndices;
    QSet<QString> tablasDelConjunto;

    for (const TDefTabla& t : aTablas_) {
        const QString nt = t.nombreSQL();
        tablasDelConjunto.insert(nt);
        // A missing table gets one step holding its CREATE TABLE and all of its indexes, and
        // nothing more is checked for it.
        if (!estado.existeTabla(nt)) {
            TPasoEsquema p;
            p.eTipo = T::CrearTabla;
            p.cObjeto = p.cTabla = nt;
            p.aSentencias << TEsquemaSQL::createTable(t, cEsquema_);
            for (const TDefIndice& i : t.aIndices)
                    p.aSentencias << TEsquemaSQL::createIndex(nt, i, cEsquema_);
            crearTablas << p;
            continue;
        }
        if (lCambiarColumnas) {
            // comparar gives one mark per field of the definition, in the order of t.aCampos,
            // which is why k indexes aCampos. Nuevo adds the column, and any mark other than Igual
            // changes the column's type.
            const QVector<TMarcaCampo> marcas = TEsquemaSQL::comparar(estado.hTablas.value(nt), t);
            if (TEsquemaSQL::hayCambios(marcas)) {
                TPasoEsquema p;
                p.eTipo = T::CambiarTabla;
                p.cObjeto = p.cTabla = nt;
                for (int k = 0; k < marcas.size(); ++k) {
                    if (marcas.at(k) == TMarcaCampo::Nuevo) {
                        p.aAcciones << TEsquemaSQL::accionAdd(t.aCampos.at(k));
                    } else if (marcas.at(k) != TMarcaCampo::Igual) {
                        p.aAcciones << TEsquemaSQL::accionTipo(t.aCampos.at(k));
                    }
                }
                // All the actions go into one ALTER TABLE. aAcciones is kept so that ejecutarPaso
                // can retry the actions one at a time.
                p.aSentencias << TEsquemaSQL::alterTable(nt, p.aAcciones, cEsquema_);
                cambiarTablas << p;
            }
        }
        if (lIndices) {
            for (const TDefIndice& i : t.aIndices) {
                auto it = estado.hIndices.constFind(i.nombreSQL());
                // An index with the same name and definition is left alone. One with the same name
                // but another definition is created again here, and its drop is planned below.
                if (it != estado.hIndices.constEnd() && mismoIndice(*it, nt, i))
                    continue;
                TPasoEsquema p;
                p.eTipo = T::CrearIndice;
                p.cObjeto = i.nombreSQL();
                p.cTabla = nt;
                if (i.lUnico) {
                    // The table has rows: first what leaves their keys unique,
                    // with the table closed to writes until the index exists.
                    const QStringList aAntes = TCatalogo::antesDeIndiceUnico(i.nombreSQL());
                    const QString cTabla = TEsquemaSQL::cualificar(cEsquema_, nt);
                    // The lock is taken only when statements must run before the index. In those
                    // statements "{t}" is replaced by the qualified name that cualificar returns.
                    if (!aAntes.isEmpty())
                        p.aSentencias << QStringLiteral("LOCK TABLE ") + cTabla +
                                             QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE");
                    for (QString a : aAntes)
                        p.aSentencias << a.replace(QStringLiteral("{t}"), cTabla);
                }
                p.aSentencias << TEsquemaSQL::createIndex(nt, i, cEsquema_);
                crearIndices << p;
            }
        }
    }

    if (lIndices) {
        // Indexes on the set's tables that the catalogue lacks or defines
        // otherwise (the latter are created again above).
        for (auto it = estado.hIndices.constBegin(); it != estado.hIndices.constEnd(); ++it) {
            const TIndiceLeido& l = it.value();
            // Indexes of tables outside the set are never dropped.
            if (!tablasDelConjunto.contains(l.cTabla))
                continue;
            // The table datasets keep navigation indexes of their own on the
            // keys they move by; dropping them here would make every start
            // rebuild them while other terminals work.
            if (it.key().startsWith(QLatin1String(PREFIJO_INDICE_NAVEGACION)))
                continue;
            // An index is kept only when the set defines one of that name that matches it. Indexes
            // the set does not know and indexes defined differently are both dropped.
            bool lValido = false;
            for (const TDefTabla& t : aTablas_)
                if (t.nombreSQL() == l.cTabla)
                    for (const TDefIndice& i : t.aIndices)
                        if (i.nombreSQL() == it.key() && mismoIndice(l, l.cTabla, i))
                            lValido = true;
            if (lValido)
                continue;
            TPasoEsquema p;
            p.eTipo = T::BorrarIndice;
            p.cObjeto = it.key();
            p.cTabla = l.cTabla;
            p.aSentencias << TEsquemaSQL::dropIndex(it.key(), cEsquema_);
            borrarIndices << p;
        }
    }

    // The drops are ordered by name, so their order does not depend on how estado.hIndices is
    // iterated.
    std::sort(borrarIndices.begin(), borrarIndices.end(),
              [](const TPasoEsquema& a, const TPasoEsquema& b) { return a.cObjeto < b.cObjeto; });
    return borrarIndices + crearTablas + cambiarTablas + crearIndices;
}

// Runs all of a step's statements at once. On failure it keeps the executor's error, state and
// last statement. An ALTER TABLE with several actions is then retried one action at a time. The
// step counts as done only when no action failed, and the error fields then describe the last
// action that failed. A single failing action is recorded in aFallidas on its own.
bool TMotorEsquema::ejecutarPaso(TPasoEsquema& p)
{
    p.lHecho = ex_.paso(p.aSentencias);
    if (p.lHecho)
        return true;
    p.cError = ex_.cError();
    p.cEstado = ex_.cEstado();
    p.cSentencia = ex_.cUltimaSentencia();
    if (p.eTipo == TPasoEsquema::Tipo::CambiarTabla && p.aAcciones.size() > 1) {
        // One column the server cannot convert must not hold back the others:
        // column by column, each under its own savepoint.
        p.aFallidas.clear();
        for (const QString& a : p.aAcciones) {
            if (!ex_.paso({TEsquemaSQL::alterTable(p.cTabla, {a}, cEsquema_)})) {
                p.aFallidas << a;
                p.cError = ex_.cError();
                p.cEstado = ex_.cEstado();
                p.cSentencia = ex_.cUltimaSentencia();
            }
        }
        p.lHecho = p.aFallidas.isEmpty();
    } else if (p.eTipo == TPasoEsquema::Tipo::CambiarTabla) {
        p.aFallidas = p.aAcciones;
    }
    return p.lHecho;
}

// Only views listed in aVistas (compared trimmed and lower-cased) are dropped. Other dependent
// views are left alone. The result is false only when the catalogue query fails.
bool TMotorEsquema::vistasDependientes(const QStringList& tablas, QVector<TPasoEsquema>& pasos)
{
    if (tablas.isEmpty() || aVistas.isEmpty())
        return true;
    TFilasSQL f;
    // The tables go in as a PostgreSQL array literal such as {clientes,pedidos} for $2.
    const QString lista = QStringLiteral("{") + tablas.join(QLatin1Char(',')) + QStringLiteral("}");
    if (!ex_.ejecutar(SQL_VISTAS_DEPENDIENTES, {cEsquema_, lista}, &f))
        return false;
    QSet<QString> propias;
    for (const QString& v : aVistas)
        propias.insert(v.trimmed().toLower());
    for (const QStringList& r : f) {
        // The first column of each row is the name of the dependent view.
        if (!propias.contains(r.first()))
            continue;
        TPasoEsquema p;
        p.eTipo = TPasoEsquema::Tipo::BorrarVista;
        p.cObjeto = r.first();
        p.aSentencias << QStringLiteral("DROP VIEW IF EXISTS ") + TEsquemaSQL::cualificar(cEsquema_, r.first()) +
                             QStringLiteral(" CASCADE");
        pasos << p;
    }
    return true;
}

// set_config with true only lasts until the transaction ends. The hook runs under a savepoint, so
// a failure rolls back just the hook's work and keeps the table steps before it. lCambios tells
// the hook whether any step was listed.
bool TMotorEsquema::pasoVistasYFunciones(bool lCambios, TResultadoEsquema& r)
{
    // View texts name their tables without the schema: the hook runs with the
    // search path on it, restored afterwards.
    const QString cRuta = ex_.valor(QStringLiteral("SELECT current_setting('search_path')"));
    if (!ex_.ejecutar(QStringLiteral("SELECT set_config('search_path', $1, true)"), {cEsquema_}))
        return false;
    TPasoEsquema p;
    p.eTipo = TPasoEsquema::Tipo::VistasYFunciones;
    p.cObjeto = cEsquema_;
    if (ex_.ejecutar(QStringLiteral("SAVEPOINT vantora_vistas"))) {
        QString cError;
        p.lHecho = fVistasYFunciones(lCambios, &cError);
        // Checking the transaction status also catches a hook that reports success but leaves the
        // transaction aborted.
        if (!p.lHecho || PQtransactionStatus(ex_.handle()) == PQTRANS_INERROR) {
            p.lHecho = false;
            p.cError = cError.isEmpty() ? QStringLiteral("No se han podido crear las vistas y funciones") : cError;
            ex_.ejecutar(QStringLiteral("ROLLBACK TO SAVEPOINT vantora_vistas"));
        }
        // After ROLLBACK TO the savepoint still exists, so it is released in both cases.
        ex_.ejecutar(QStringLiteral("RELEASE SAVEPOINT vantora_vistas"));
    } else {
        p.cError = ex_.cError();
    }
    // Only a step that did something is listed.
    if (!p.lHecho || lCambios)
        r.aPasos << p;
    // Puts the previous search_path back, and the result of that call is the result of the whole
    // function.
    return ex_.ejecutar(QStringLiteral("SELECT set_config('search_path', $1, true)"), {cRuta});
}

// fin records the error and ends the transaction, committing only when lConfirmar is true. lOk
// needs the commit to succeed, no error and no failed step. nSentencias counts only the statements
// sent during this call.
TResultadoEsquema TMotorEsquema::comprobar()
{
    TResultadoEsquema r;
    const int n0 = ex_.nSentencias();
    auto fin = [&](bool lConfirmar, const QString& error) {
        if (!error.isEmpty())
            r.cError = error;
        const bool lTerminado = ex_.terminar(lConfirmar);
        if (lConfirmar && !lTerminado && r.cError.isEmpty())
            r.cError = ex_.cError();
        r.lOk = lConfirmar && lTerminado && r.cError.isEmpty() && r.fallidos().isEmpty();
        r.nSentencias = ex_.nSentencias() - n0;
        return r;
    };

    // An invalid name returns before any transaction is started.
    if (!TEsquemaSQL::nombreValido(cEsquema_)) {
        r.cError = QStringLiteral("Nombre de esquema no válido: ") + cEsquema_;
        return r;
    }
    if (!ex_.empezar()) {
        r.cError = ex_.cError();
        r.nSentencias = ex_.nSentencias() - n0;
        return r;
    }
    if (!ex_.ejecutar(SQL_BLOQUEO_ESQUEMA, {cEsquema_}))
        return fin(false, ex_.cError());

    TEstadoEsquema estado;
    if (!TEstadoEsquema::leer(ex_, cEsquema_, estado))
        return fin(false, ex_.cError());

    if (!estado.lExiste) {
        if (!lCrearEsquema)
            return fin(false, QStringLiteral("No existe el esquema ") + cEsquema_);
        TPasoEsquema p;
        p.eTipo = TPasoEsquema::Tipo::CrearEsquema;
        p.cObjeto = cEsquema_;
        // The name goes into CREATE SCHEMA unquoted, which is why nombreValido must have accepted
        // it above.
        p.aSentencias << QStringLiteral("CREATE SCHEMA ") + cEsquema_;
        const bool ok = ejecutarPaso(p);
        r.aPasos << p;
        if (!ok)
            return fin(false, p.cError);
        r.lCreado = true;
    }

    // lNuevo stays true only when none of the set's tables existed before this run.
    r.lNuevo = true;
    for (const TDefTabla& t : aTablas_)
        if (estado.existeTabla(t.nombreSQL()))
            r.lNuevo = false;

    QVector<TPasoEsquema> plan = planTablas(estado);
    QStringList cambianTipo;
    // Each table with an ALTER COLUMN action is listed once. PostgreSQL refuses to change the type
    // of a column that a view uses, so only these tables' views are looked up.
    for (const TPasoEsquema& p : plan)
        for (const QString& a : p.aAcciones)
            if (a.startsWith(QLatin1String("ALTER COLUMN")) && !cambianTipo.contains(p.cTabla))
                cambianTipo << p.cTabla;
    QVector<TPasoEsquema> borrarVistas;
    if (!vistasDependientes(cambianTipo, borrarVistas))
        return fin(false, ex_.cError());
    plan = borrarVistas + plan;

    // Each step is copied so that its result is listed even when it fails. Failed steps do not
    // stop the rest, and the transaction is still committed at the end, with lOk reporting false.
    for (TPasoEsquema p : plan) {
        ejecutarPaso(p);
        r.aPasos << p;
    }

    // The hook is told about changes whenever any step was listed, failed steps included.
    if (fVistasYFunciones && !pasoVistasYFunciones(!r.aPasos.isEmpty(), r))
        return fin(false, ex_.cError());

    return fin(true, QString());
}
