/*
 * Gives each search test a connection to the busqpruebas schema and a clientes table of nine rows
 * built for edge cases. These cover names that differ only by an apostrophe or a blank, texts
 * holding "%" and "_", repeated towns, saldos and dates, and rows with no date. SetUp creates the
 * table through the connection and fills it row by row with cliente. idDe maps a code back to its
 * serial id, so tests can check which row they reached.
 */
#pragma once
// A fresh database with a small customer table in a schema of its own, for
// the search dialog and ad-hoc query tests.
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "db/TPGconnection.h"

#include <gtest/gtest.h>

#include <memory>

class BusquedaPG : public ::testing::Test {
protected:
    inline static const QString ESQUEMA = QStringLiteral("busqpruebas");

    void SetUp() override
    {
        REQUIERE_BD(bd);
        // The CREATE TABLE is unqualified while idDe reads busqpruebas.clientes, so the table
        // lands in the schema given to the connection.
        con = std::make_unique<TPGconnection>(bd.conninfo(), ESQUEMA);
        ASSERT_TRUE(con->Connect());
        ASSERT_TRUE(con->exec(QStringLiteral(
            "CREATE TABLE clientes (id SERIAL NOT NULL PRIMARY KEY, codigo VARCHAR(6) NULL, nombre VARCHAR(40) NULL,"
            " poblacion CHAR(20) NULL, familia VARCHAR(4) NULL, saldo DECIMAL(12,2) NULL, alta DATE NULL,"
            " activo BOOLEAN NULL, notas TEXT NULL)")));
        // codigo, nombre, poblacion, familia, saldo, alta, activo
        cliente("C001", "O'Brien", "Dublín", "A", "10", "2024-01-31", true);
        cliente("C002", "O Brien", "Cork", "A", "0", "2024-02-01", false);
        cliente("C003", "OBrien", "Galway", "B", "25.5", "", true);
        cliente("C004", "Rebaja 50% agosto", "Madrid", "B", "12.5", "2024-01-31", true);
        cliente("C005", "Lote 500 kilos", "Madrid", "B", "12.5", "", false);
        cliente("a_b", "Con guion bajo", "Toledo", "C", "1", "", true);
        cliente("axb", "Sin guion", "Toledo", "C", "1", "", true);
        cliente("C008", "Casa de LA MANCHA", "Toledo", "C", "3", "", true);
        cliente("C009", "Mancha de la casa", "Cuenca", "C", "3", "", true);
    }

    void cliente(const char* cod, const char* nombre, const char* pob, const char* fam, const char* saldo,
                 const char* alta, bool activo)
    {
        // All seven values travel as parameters, and NULLIF turns an empty alta into NULL before
        // the cast to date.
        ASSERT_TRUE(con->exec(QStringLiteral("INSERT INTO clientes (codigo, nombre, poblacion, familia, saldo, alta,"
                                             " activo) VALUES ($1, $2, $3, $4, $5, NULLIF($6, '')::date, $7)"),
                              {QString::fromUtf8(cod), QString::fromUtf8(nombre), QString::fromUtf8(pob),
                               QString::fromLatin1(fam), TValor(TDecimal::val(QString::fromLatin1(saldo))),
                               QString::fromLatin1(alta), activo}));
    }

    long long idDe(const QString& cCodigo) const
    {
        return bd.valor(QStringLiteral("SELECT id FROM busqpruebas.clientes WHERE codigo = '%1'").arg(cCodigo))
            .toLongLong();
    }

    GuionPrueba guion;
    BaseDatosPrueba bd;
    std::unique_ptr<TPGconnection> con;
};
