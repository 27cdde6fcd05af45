#pragma once
// A company schema in the test's own database, made by the schema engine from
// the catalogue, with the views, functions and triggers installed; a libpq
// connection whose search path is on it, for writing documents in plain SQL.
#include "support/BaseDatosPrueba.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <libpq-fe.h>
#include <ostream>

// Readable texts in the assertion messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class EmpresaPruebaSQL {
public:
    inline static const QString ESQUEMA = QStringLiteral("empresa_prueba");

    // lInstalar false: tables and indexes only.
    explicit EmpresaPruebaSQL(const BaseDatosPrueba& bd, bool lInstalar = true);
    ~EmpresaPruebaSQL();
    EmpresaPruebaSQL(const EmpresaPruebaSQL&) = delete;
    EmpresaPruebaSQL& operator=(const EmpresaPruebaSQL&) = delete;

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    PGconn* con() const { return con_; }

    // One statement or script; false with the server's message in ultimoError().
    bool sql(const QString& texto);
    // First value of the first row ("" for none; "<NULL>" for SQL NULL).
    QString valor(const QString& texto);
    // Every row, values as text (SQL NULL as "<NULL>").
    QVector<QStringList> filas(const QString& texto);
    const QString& ultimoError() const { return ultimoError_; }

    // A new connection to the same database with the search path on the
    // schema (owned by the caller).
    PGconn* otraConexion() const;

private:
    const BaseDatosPrueba& bd_;
    PGconn* con_ = nullptr;
    QString error_;
    QString ultimoError_;
};

// Runs plain SQL on a bare connection; false with the message in error.
bool EJECUTARSQL(PGconn* con, const QString& texto, QString* error = nullptr);
