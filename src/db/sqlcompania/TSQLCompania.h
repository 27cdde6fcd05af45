#pragma once
// The views, stored functions and triggers every company schema carries, and
// the column defaults that go with them, as TInstaladorSQL creates them.
//
// Placeholders in the texts, replaced at install time:
//   {S}                         the schema name (functions qualify every table,
//                               view and function with it, so that they work
//                               whatever the caller's search path is)
//   {COLUMNAS tabla alias excl} the live columns of tabla, in order, each as
//                               alias.column, except the comma-separated excl
#include <QString>
#include <QStringList>
#include <QVector>

// A view: name (lower case) and its SELECT text, which names tables and other
// views without schema.
struct TVistaSQL {
    QString cNombre;
    QString cSelect;

    // The text uses stored functions, so it is created after them.
    bool usaFunciones() const { return cSelect.contains(QLatin1String("func_")); }
};

// A stored function: name, argument types as to_regprocedure reads them, and
// the whole CREATE OR REPLACE FUNCTION statement, whose body sits between two
// "$BODY$" marks.
struct TFuncionSQL {
    QString cNombre;
    QString cArgumentos;
    QString cCrear;

    QString firma() const { return cNombre + QLatin1Char('(') + cArgumentos + QLatin1Char(')'); }
    bool esPlpgsql() const { return cCrear.contains(QLatin1String("LANGUAGE plpgsql")); }
    bool esDisparador() const { return cCrear.contains(QLatin1String("RETURNS trigger")); }
    // The text between the "$BODY$" marks: what pg_proc.prosrc keeps.
    QString cuerpo() const;
};

// A row trigger: name, table and the CREATE TRIGGER statement.
struct TDisparadorSQL {
    QString cNombre;
    QString cTabla;
    QString cFuncion;
    QString cCrear;
};

// A column default: the SQL literal set, and the expression as the server
// reads it back (pg_get_expr), which tells whether it is already in place.
struct TDefectoSQL {
    QString cTabla;
    QString cColumna;
    QString cValor;
    QString cLeido;
};

class TSQLCompania {
public:
    // Views in creation order: every view comes after those it reads.
    static const QVector<TVistaSQL>& vistas();
    // Functions in creation order (trigger functions included).
    static const QVector<TFuncionSQL>& funciones();
    static const QVector<TDisparadorSQL>& disparadores();
    static const QVector<TDefectoSQL>& defectos();
    // Signatures of older versions that are dropped (with what uses them).
    static const QStringList& funcionesObsoletas();

    // Defaults of the web shop's order table.
    static const QVector<TDefectoSQL>& defectosTienda();

    // The view of that name, or nullptr.
    static const TVistaSQL* vista(const QString& nombre);
};
