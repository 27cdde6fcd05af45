#pragma once
// Runs the schema engine's statements on a libpq connection owned by someone
// else (the program's connection object, or a bare PGconn in tools): counts
// them, keeps the last error, brackets the whole check in a transaction and
// each upgrade step in a savepoint. It opens and closes no connection.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <libpq-fe.h>

using TFilasSQL = QVector<QStringList>; // column texts; SQL NULL reads as ""

class TEjecutorEsquema {
public:
    explicit TEjecutorEsquema(PGconn* hCon) : hCon_(hCon) {}

    PGconn* handle() const { return hCon_; }

    // One statement (or, without parameters, a script of several). With
    // filas the rows of the (last) result are returned. False on failure,
    // with the server's message in cError() and SQLSTATE in cEstado().
    bool ejecutar(const QString& sql, const QStringList& parametros = {}, TFilasSQL* filas = nullptr);
    // The first column of the first row ("" when there is none or it failed).
    QString valor(const QString& sql, const QStringList& parametros = {});

    // Whole check: BEGIN (or a savepoint when the caller has a transaction
    // open), then COMMIT or ROLLBACK (or release / roll back to it). Calls
    // nest: each terminar() closes the latest empezar().
    bool empezar();
    bool terminar(bool lConfirmar);
    // One step: every statement under a savepoint; when one fails the step is
    // rolled back whole and the result is false.
    bool paso(const QStringList& sentencias);

    int nSentencias() const { return nSentencias_; }
    void reiniciarCuenta() { nSentencias_ = 0; }
    const QString& cError() const { return cError_; }
    const QString& cEstado() const { return cEstado_; }
    const QString& cUltimaSentencia() const { return cUltima_; }

    // Called with every statement before it is sent (technician log, tests).
    std::function<void(const QString&)> fTraza;

private:
    PGconn* hCon_;
    int nSentencias_ = 0;
    QString cError_;
    QString cEstado_;
    QString cUltima_;
    QVector<bool> aPropia_; // per open empezar(): it sent BEGIN (not a savepoint)
};
