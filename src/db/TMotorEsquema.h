#pragma once
// Brings one schema up to date with a table set; the views, stored functions
// and triggers are installed by a hook run inside the same check.
//
// The whole check runs in one transaction under a server-side advisory lock
// on the schema's name: terminals that start together wait for the first one
// and then find the schema up to date. The schema is read in a few catalogue
// queries and only what differs is changed: a schema that is up to date gets
// no DDL at all, so indexes and views are never dropped under the feet of
// terminals at work. Each change is one step under a savepoint; a step that
// fails is rolled back whole and reported, and the others go on.
#include "db/TCatalogo.h"
#include "db/TEjecutorEsquema.h"
#include "db/TEstadoEsquema.h"
#include "db/TEsquemaSQL.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// The advisory lock that serialises schema checks, for the schema $1: a class
// of its own plus the schema's name (two int4 keys never meet the single-key
// locks). Work that must not run beside a check (the first rows of a new
// schema) takes it too, inside its transaction.
inline const QString SQL_BLOQUEO_ESQUEMA =
    QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('vantora.esquema'), hashtext($1))");

// Name prefix of the indexes that the table datasets create for their moves.
inline constexpr const char* PREFIJO_INDICE_NAVEGACION = "vnav_";

struct TPasoEsquema {
    enum class Tipo { CrearEsquema, BorrarVista, BorrarIndice, CrearTabla, CambiarTabla, CrearIndice,
                      VistasYFunciones };
    Tipo eTipo = Tipo::CrearTabla;
    QString cObjeto; // schema, table, index or view name
    QString cTabla;  // the table the step belongs to, when any
    QStringList aSentencias;
    QStringList aAcciones; // CambiarTabla: the ALTER TABLE actions, one per column
    bool lHecho = false;
    QString cError;        // the server's message when it failed
    QString cEstado;       // its SQLSTATE
    QString cSentencia;    // the statement that failed
    QStringList aFallidas; // CambiarTabla: the actions that could not be applied
};

struct TResultadoEsquema {
    bool lOk = false;        // read, every step done, committed
    bool lCreado = false;    // the schema did not exist and was created
    bool lNuevo = false;     // none of the set's tables existed: all were created now
    int nSentencias = 0;     // statements sent, the reads included
    QString cError;          // a failure outside the steps (read, lock, commit)
    QVector<TPasoEsquema> aPasos;

    QStringList tablasCambiadas() const; // CambiarTabla steps, done or not
    QVector<TPasoEsquema> fallidos() const;
    bool sinCambios() const { return aPasos.isEmpty(); }
};

class TMotorEsquema {
public:
    TMotorEsquema(TEjecutorEsquema& ex, const QString& esquema, const TDefTablas& tablas);

    // What a check does. Full check: everything. Secondary sets (web shop):
    // only create missing tables, or create them and change their columns.
    bool lCrearEsquema = true;
    bool lCambiarColumnas = true;
    // Indexes of existing tables: create missing or different ones, drop the
    // ones the catalogue lacks. A table created now always gets its indexes.
    bool lIndices = true;

    // The schema's own views (lower-case names). A column whose type changes
    // cannot keep the views that read it: those of this list that depend on
    // a table being changed are dropped first, for the hook to make again.
    QStringList aVistas;

    // Views, stored functions and triggers: run after the tables and indexes,
    // inside the check's transaction and lock, with the search path on the
    // schema. lCambios tells whether any step ran before it. It returns false
    // with a message when it could not finish; its statements should run under
    // savepoints, so that a failure leaves the rest of the check standing.
    std::function<bool(bool lCambios, QString* cError)> fVistasYFunciones;

    TResultadoEsquema comprobar();

    // The steps for tables and indexes from a state (no server needed).
    QVector<TPasoEsquema> planTablas(const TEstadoEsquema& estado) const;

    const QString& esquema() const { return cEsquema_; }

private:
    bool ejecutarPaso(TPasoEsquema& p);
    // Drop steps for the listed views that read the tables about to change type.
    bool vistasDependientes(const QStringList& tablas, QVector<TPasoEsquema>& pasos);
    bool pasoVistasYFunciones(bool lCambios, TResultadoEsquema& r);

    TEjecutorEsquema& ex_;
    QString cEsquema_;
    TDefTablas aTablas_;
};
