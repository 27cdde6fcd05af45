/*
 * A test base for the dataset and lock tests. SetUp connects to schema dspruebas and creates
 * articu, familias and lineas through that connection, and articulo adds rows to it with
 * parameters. sql and filas read through the helper's own session, and terminarSesion ends a
 * backend and waits for it to go. RelacionPrueba counts the calls made on detail rows, and writes
 * only through the master's connection.
 */
#pragma once
// A fresh database with a small "articu" and "familias" in a schema of
// their own, for the table dataset and lock tests.
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>

class DatasetPG : public ::testing::Test {
protected:
    // The schema name is also written out literally in sql and filas, so it must be changed in all
    // three places.
    inline static const QString ESQUEMA = QStringLiteral("dspruebas");

    void SetUp() override
    {
        REQUIERE_BD(bd);
        con = nuevaConexion();
        ASSERT_TRUE(con->lConnect());
        // The table names are unqualified, so they are created in the connection's schema, which
        // filas then reads as dspruebas.
        ASSERT_TRUE(con->exec(QStringLiteral(
            "CREATE TABLE articu (id SERIAL NOT NULL PRIMARY KEY, codart VARCHAR(13) NULL, nombre VARCHAR(40) NULL,"
            " familia VARCHAR(4) NULL, precio DECIMAL(12,2) NULL, fecha DATE NULL, activo BOOLEAN NULL,"
            " clave VARCHAR(64) NULL, notas TEXT NULL, foto BYTEA NULL)")));
        ASSERT_TRUE(con->exec(QStringLiteral(
            "CREATE TABLE familias (id SERIAL NOT NULL PRIMARY KEY, codfam VARCHAR(4) NULL, nombre VARCHAR(40) NULL)")));
        ASSERT_TRUE(con->exec(QStringLiteral(
            "CREATE TABLE lineas (id SERIAL NOT NULL PRIMARY KEY, codart VARCHAR(13) NULL, linea DECIMAL(5,0) NULL,"
            " texto VARCHAR(40) NULL)")));
    }

    std::unique_ptr<TPGconnection> nuevaConexion() const
    {
        auto c = std::make_unique<TPGconnection>(bd.conninfo(), ESQUEMA);
        c->Connect();
        return c;
    }

    // Rows: codart, nombre, familia, precio, fecha (yyyy-mm-dd or empty), activo.
    void articulo(const char* cod, const char* nombre, const char* fam, const char* precio, const char* fecha = "",
                  bool activo = true)
    {
        const QString f = QString::fromLatin1(fecha);
        // An empty fecha becomes NULL through NULLIF, and precio is passed as a TDecimal.
        ASSERT_TRUE(con->exec(QStringLiteral("INSERT INTO articu (codart, nombre, familia, precio, fecha, activo)"
                                             " VALUES ($1, $2, $3, $4, NULLIF($5, '')::date, $6)"),
                              {QString::fromUtf8(cod), QString::fromUtf8(nombre), QString::fromLatin1(fam),
                               TValor(TDecimal::val(QString::fromLatin1(precio))), f, activo}));
    }

    // Runs on the helper's own session, setting search_path first so that unqualified names
    // resolve to dspruebas.
    QString sql(const QString& c) const { return bd.valor(QStringLiteral("SET search_path TO dspruebas; ") + c); }
    int filas(const QString& cTabla, const QString& cWhere = QStringLiteral("true")) const
    {
        return bd.valor(QStringLiteral("SELECT count(*) FROM dspruebas.%1 WHERE %2").arg(cTabla, cWhere)).toInt();
    }

    // Ends a session from outside and waits until the server has let it go.
    void terminarSesion(int nPid) const
    {
        bd.valor(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(nPid));
        // Polls up to 200 times, 25 ms apart, which is about 5 s. It returns silently even if the
        // session is still listed.
        for (int i = 0; i < 200; ++i) {
            if (bd.valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(nPid)) == u"0")
                return;
            QThread::msleep(25);
        }
    }

    static QString cod(TMySQLdataset& ds) { return ds.get(QStringLiteral("codart")).toString().trimmed(); }

    GuionPrueba guion;
    BaseDatosPrueba bd;
    std::unique_ptr<TPGconnection> con;
};

// Detail rows for tests: writes and deletes through the master's connection
// and records what it was asked.
class RelacionPrueba : public TRelacionesDataset {
public:
    explicit RelacionPrueba(TPGconnection* c) : con(c) {}
    bool grabar(bool) override
    {
        ++nGrabar;
        // Inserts one fixed "DETALLE" line on the master's own connection, so it shares that
        // session's transaction. Each call is counted.
        return con->exec(QStringLiteral("INSERT INTO lineas (codart, linea) VALUES ('DETALLE', 1)"));
    }
    bool borrar() override
    {
        // Only counts the call and reports success. Nothing is deleted.
        ++nBorrar;
        return true;
    }
    void refrescar() override { ++nRefrescar; }
    QList<TMySQLdataset*> datasets() const override { return aDetalles; }

    TPGconnection* con;
    QList<TMySQLdataset*> aDetalles;
    int nGrabar = 0;
    int nBorrar = 0;
    int nRefrescar = 0;
};
