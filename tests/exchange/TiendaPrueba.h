/*
 * Builds a second test database in its constructor, creates the shop schema and the shop directory
 * in one script, and records in lOk whether that whole script succeeded, with any failure text in
 * cError. Callers should check lOk before anything else. ejecutar and valor run SQL with the shop
 * schema set first, and conexion opens a program connection on the same schema.
 */
#pragma once
// The shop's database for the web-shop tests: a second database on the test
// server with a shop schema whose tables hold the columns the web shop uses.
#include "db/TPGconnection.h"
#include "support/BaseDatosPrueba.h"

#include <memory>

class TiendaPrueba {
public:
    // Must match the schema name written into the SQL in the constructor and in ejecutar and
    // valor, since conexion uses only this constant.
    inline static const QString ESQUEMA = QStringLiteral("tienda_prueba");

    TiendaPrueba() : bd(QStringLiteral("template0"))
    {
        // If the database could not be created, lOk stays false and nothing is run.
        if (!bd.ok())
            return;
        // One multi-statement call, so any failing statement leaves lOk false. The search_path set
        // early places transportes and publicidad in the shop schema, while the directory tables
        // are qualified with tienda. The two directory rows both point at tienda_prueba and differ
        // in pathvantora and tpvclave.
        lOk = bd.ejecutar(
            "CREATE SCHEMA tienda_prueba;"
            "SET search_path TO tienda_prueba;"
            "CREATE TABLE pedido (id serial PRIMARY KEY, numped varchar(12), fpedido date, codigoc varchar(9),"
            " linea numeric(10), codart varchar(13), cantidad numeric(19,6), dto numeric(4,1),"
            " dtogral numeric(4,1), dtopp numeric(4,1), precio numeric(19,6), iva numeric(4,1),"
            // No column defaults here: the program puts them in place.
            " tlinea numeric(19,6), enviado boolean, importeportes numeric(19,6), importeivaportes numeric(19,6));"
            "CREATE TABLE articu (id serial PRIMARY KEY, codart varchar(13), descart varchar(50),"
            " familia varchar(8), numfoto numeric(10), numtexto numeric(10));"
            "CREATE TABLE cliente (id serial PRIMARY KEY, codigoc varchar(9), rsocialc varchar(40),"
            " direccic varchar(50), poblacic varchar(30), cpostalc varchar(6), provincc varchar(20),"
            " cifc varchar(12), tfno1c varchar(15), tfno2c varchar(15), contactc varchar(20), fpago varchar(1), tarifa varchar(1), vende varchar(3), rec varchar(1),"
            " claveweb varchar(20), emailc varchar(60));"
            // The directory of shops.
            "CREATE SCHEMA tienda;"
            "CREATE TABLE tienda.empresas (id serial PRIMARY KEY, cloginempresa varchar(20),"
            " cloginpassword varchar(20), cdatabase varchar(30), pathvantora varchar(50), seriepedido varchar(2),"
            " almpedido varchar(1), crsocial varchar(50), dirempresa varchar(50), pobempresa varchar(50),"
            " cpempresa varchar(10), provempresa varchar(30), cifempresa varchar(15), tfno1empresa varchar(15),"
            " faxempresa varchar(15), mailempresa varchar(60), logoempresa bytea, zoom numeric(2),"
            " colorback varchar(7), colortext varchar(7), lportesgratis boolean, importeportesgratis numeric(8,2),"
            " lportesbanner boolean, lclienteanonimo boolean, ccodigoanonimo varchar(9),"
            " lpermitealtasclientes boolean, nprimercliente numeric(6), iniciotitulo varchar(40),"
            " inicionumarticulos numeric(3), iniciotipo numeric(1), iniciofamilia varchar(10),"
            " iniciofultcompra date, iniciofultmodi date, tpvnumcomercio varchar(9), tpvnombrecomercio varchar(25),"
            " tpvclave varchar(50), tpvnumterminal numeric(3), tpvisdemo boolean, tpvclientedemo varchar(9));"
            "CREATE TABLE tienda.informes (id serial PRIMARY KEY, nombreinf varchar(40), titulo varchar(70),"
            " letiqueta boolean, informe text);"
            "CREATE TABLE transportes (id serial PRIMARY KEY, agencia varchar(50) UNIQUE, precio numeric(6,2));"
            "CREATE TABLE publicidad (id serial PRIMARY KEY, logo bytea);"
            "INSERT INTO tienda.empresas (cloginempresa, cloginpassword, cdatabase, pathvantora, seriepedido,"
            " almpedido, crsocial, tpvclave) VALUES ('tienda1', 'secreto', 'tienda_prueba', '', 'W', '1', 'Tienda Uno',"
            " 'clave-firma-comercio'),"
            " ('tienda2', 'otra', 'tienda_prueba', 'OTRA', 'W', '1', 'Tienda Dos', '');",
            &cError);
    }

    std::unique_ptr<TPGconnection> conexion() const
    {
        // The schema is passed to the connection so the program's unqualified table names resolve
        // to the shop tables.
        auto c = std::make_unique<TPGconnection>(bd.conninfo(), ESQUEMA);
        c->Connect();
        return c;
    }
    bool ejecutar(const QString& sql) const
    {
        // Because the path is set first, a caller's own SET search_path at the start of sql takes
        // over, as the sync tests do with their own shop schema.
        return bd.ejecutar(QStringLiteral("SET search_path TO tienda_prueba;") + sql, &cError);
    }
    QString valor(const QString& sql) const
    {
        // Unlike ejecutar, this passes no error holder, so cError keeps its previous text.
        return bd.valor(QStringLiteral("SET search_path TO tienda_prueba;") + sql);
    }

    BaseDatosPrueba bd;
    bool lOk = false;
    // Mutable so the const ejecutar can record failures.
    mutable QString cError;
};
