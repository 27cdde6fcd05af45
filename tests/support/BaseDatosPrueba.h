#pragma once
// A database of its own for one test, copied from the template that
// scripts/test prepares (CREATE DATABASE ... TEMPLATE), dropped at the end.
// The server comes from VANTORA_TEST_PG* (set by scripts/test).
#include <QString>
#include <libpq-fe.h>

struct ServidorPrueba {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString plantilla;
    // From the environment; ok is false (with a message) when scripts/test
    // did not set it up.
    static ServidorPrueba delEntorno(bool* ok = nullptr, QString* error = nullptr);
    // libpq keyword/value text for a database of this server.
    QString conninfo(const QString& database) const;
};

class BaseDatosPrueba {
public:
    // plantilla empty: the server's template (configuration schema and a company).
    explicit BaseDatosPrueba(const QString& plantilla = QString());
    ~BaseDatosPrueba();
    BaseDatosPrueba(const BaseDatosPrueba&) = delete;
    BaseDatosPrueba& operator=(const BaseDatosPrueba&) = delete;

    bool ok() const { return ok_; }
    const QString& error() const { return error_; }
    const QString& nombre() const { return nombre_; }
    const ServidorPrueba& servidor() const { return srv_; }
    QString conninfo() const { return srv_.conninfo(nombre_); }
    // This database reached through a relay of the tests on a loopback port.
    QString conninfoPorPuerto(int nPuerto) const;
    // Ends the server session nPid, as a network blip would, and waits
    // until the server has let it go.
    void terminarSesion(int nPid) const;

    // A raw libpq connection to this database, owned by the caller.
    PGconn* conectar() const;
    // Runs SQL on the helpers' connection to this database (kept open for
    // the thread, and reset to a new session's state after every call, so
    // each call behaves as on a connection of its own); the first value of
    // the first row.
    QString valor(const QString& sql) const;
    bool ejecutar(const QString& sql, QString* error = nullptr) const;

private:
    ServidorPrueba srv_;
    QString nombre_;
    QString error_;
    bool ok_ = false;
};

// Use at the top of a database test: fails it when the server is missing.
#define REQUIERE_BD(bd) \
    ASSERT_TRUE((bd).ok()) << (bd).error().toStdString()
