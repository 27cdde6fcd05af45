// The number allocator against the real server: the highest number of a
// kind and series plus one, a proposed number kept while free, a series
// held by another session, a writer outside the lock, a full series.
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

TSerieNumeros serie(const QString& cTipo, const QString& cSerie)
{
    return TSerieNumeros{"faccli", "numfac", {{"tipodoc", TValor(cTipo)}, {"seriefac", TValor(cSerie)}}};
}

struct Conexion {
    explicit Conexion(const BaseDatosPrueba& bd) : con(bd.conninfo(), "empresa_empresa") { lOk = con.Connect(); }
    TPGconnection con;
    bool lOk = false;
};

// Writes a header with the number; a duplicate says so.
TNumerador::TEscritura insertar(TPGconnection& con, const QString& cTipo, const QString& cSerie, qint64 n)
{
    TQuery q(&con);
    if (q.Query("INSERT INTO faccli (tipodoc, seriefac, numfac) VALUES ($1, $2, $3)", {cTipo, cSerie, TValor(n)}))
        return TNumerador::TEscritura::Escrita;
    return q.nError() == TQuery::NERROR_DUPLICADO ? TNumerador::TEscritura::Duplicada : TNumerador::TEscritura::Fallida;
}

// The same write as an insert that does nothing on a taken key: no error,
// the transaction goes on, the allocator is told Duplicada.
TNumerador::TEscritura insertarSinConflicto(TPGconnection& con, const QString& cTipo, const QString& cSerie, qint64 n)
{
    TQuery q(&con);
    if (!q.Query("INSERT INTO faccli (tipodoc, seriefac, numfac) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING RETURNING id",
                 {cTipo, cSerie, TValor(n)}))
        return TNumerador::TEscritura::Fallida;
    return q.nRows() == 1 ? TNumerador::TEscritura::Escrita : TNumerador::TEscritura::Duplicada;
}

} // namespace

TEST(TNumerador, SiguienteDeLaSerieYNumeroPropuesto)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    Conexion c(bd);
    ASSERT_TRUE(c.lOk);
    TNumerador a(&c.con, serie("SV", "A"));
    EXPECT_EQ(a.siguiente(), 1);
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac) VALUES "
                            "('SV','A',41), ('SV','B',90), ('TA','A',500), ('SV','A',999999)"));
    // The account number 999999 is out of the range.
    EXPECT_EQ(a.siguiente(), 42);
    EXPECT_EQ(TNumerador(&c.con, serie("SV", "B")).siguiente(), 91);
    EXPECT_TRUE(a.existe(41));
    EXPECT_FALSE(a.existe(10));

    ASSERT_TRUE(c.con.BeginTrans());
    EXPECT_EQ(a.asignar([&](qint64 n) { return insertar(c.con, "SV", "A", n); }, 10), TNumerador::TResultado::Asignado);
    EXPECT_EQ(a.nNumero(), 10);
    EXPECT_EQ(a.asignar([&](qint64 n) { return insertar(c.con, "SV", "A", n); }, 41), TNumerador::TResultado::Asignado);
    EXPECT_EQ(a.nNumero(), 42);
    ASSERT_TRUE(c.con.EndTrans());
    EXPECT_EQ(bd.valor("SELECT string_agg(numfac::text, ',' ORDER BY numfac) FROM empresa_empresa.faccli "
                       "WHERE seriefac='A' AND tipodoc='SV'"),
              "10,41,42,999999");

    // Outside a transaction nothing is taken.
    EXPECT_EQ(a.asignar([&](qint64 n) { return insertar(c.con, "SV", "A", n); }), TNumerador::TResultado::Fallo);
    EXPECT_EQ(a.siguiente(), 43);
}

// A writer that does not take the lock got the number first: the insert is
// tried again with the next one, and the failed try leaves no error behind.
TEST(TNumerador, OtroEscritorFueraDelBloqueo)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    Conexion c(bd);
    Conexion otra(bd);
    ASSERT_TRUE(c.lOk && otra.lOk);
    TNumerador a(&c.con, serie("SV", "A"));
    QList<qint64> aIntentos;
    ASSERT_TRUE(c.con.BeginTrans());
    const auto r = a.asignar([&](qint64 n) {
        aIntentos << n;
        if (aIntentos.size() == 1) {
            EXPECT_EQ(insertar(otra.con, "SV", "A", n), TNumerador::TEscritura::Escrita);
        }
        return insertar(c.con, "SV", "A", n);
    });
    EXPECT_EQ(r, TNumerador::TResultado::Asignado);
    EXPECT_EQ(aIntentos, (QList<qint64>{1, 2}));
    EXPECT_TRUE(c.con.aErrores().isEmpty());
    ASSERT_TRUE(c.con.EndTrans());
    EXPECT_EQ(bd.valor("SELECT string_agg(numfac::text, ',' ORDER BY numfac) FROM empresa_empresa.faccli"), "1,2");

    // A writer that keeps taking every number: after the tries, a failure with its error.
    a.nIntentos = 3;
    aIntentos.clear();
    ASSERT_TRUE(c.con.BeginTrans());
    EXPECT_EQ(a.asignar([&](qint64 n) {
                  aIntentos << n;
                  insertar(otra.con, "SV", "A", n);
                  return insertar(c.con, "SV", "A", n);
              }),
              TNumerador::TResultado::Fallo);
    EXPECT_EQ(aIntentos.size(), 3);
    EXPECT_EQ(c.con.aErrores().size(), 1);
    EXPECT_FALSE(c.con.EndTrans());
    EXPECT_EQ(bd.valor("SELECT count(*) FROM empresa_empresa.faccli"), "5");
}

// While another session holds a series, taking a number in it waits a
// moment and gives up without writing; other series go on.
TEST(TNumerador, SerieRetenidaPorOtraSesion)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    Conexion c(bd);
    Conexion otra(bd);
    ASSERT_TRUE(c.lOk && otra.lOk);
    ASSERT_TRUE(otra.con.BeginTrans());
    ASSERT_EQ(TNumerador(&otra.con, serie("SV", "A")).bloquear(), TNumerador::TResultado::Asignado);

    TNumerador a(&c.con, serie("SV", "A"));
    a.nMsEspera = 300;
    bool lLlamado = false;
    ASSERT_TRUE(c.con.BeginTrans());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(a.asignar([&](qint64) {
                  lLlamado = true;
                  return TNumerador::TEscritura::Escrita;
              }),
              TNumerador::TResultado::Ocupado);
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_FALSE(lLlamado);
    // The transaction goes on: another series is free.
    TNumerador b(&c.con, serie("SV", "B"));
    EXPECT_EQ(b.asignar([&](qint64 n) { return insertar(c.con, "SV", "B", n); }), TNumerador::TResultado::Asignado);
    EXPECT_TRUE(c.con.aErrores().isEmpty());
    ASSERT_TRUE(c.con.EndTrans());
    EXPECT_TRUE(ui.vistos().empty());
    otra.con.EndTrans();

    // Free again: the first series takes its number.
    ASSERT_TRUE(c.con.BeginTrans());
    EXPECT_EQ(a.asignar([&](qint64 n) { return insertar(c.con, "SV", "A", n); }), TNumerador::TResultado::Asignado);
    ASSERT_TRUE(c.con.EndTrans());
    EXPECT_EQ(bd.valor("SELECT string_agg(seriefac || numfac, ',' ORDER BY seriefac) FROM empresa_empresa.faccli"),
              "A1,B1");
}

TEST(TNumerador, SerieAgotada)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    Conexion c(bd);
    ASSERT_TRUE(c.lOk);
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac) VALUES ('SV','A',999998)"));
    TNumerador a(&c.con, serie("SV", "A"));
    EXPECT_EQ(a.siguiente(), 0);
    ASSERT_TRUE(c.con.BeginTrans());
    bool lLlamado = false;
    EXPECT_EQ(a.asignar([&](qint64) {
                  lLlamado = true;
                  return TNumerador::TEscritura::Escrita;
              }),
              TNumerador::TResultado::Agotado);
    EXPECT_FALSE(lLlamado);
    c.con.RollBack();
    // A table or a column that is not the program's is refused.
    TNumerador x(&c.con, TSerieNumeros{"faccli; DROP TABLE faccli", "numfac", {}});
    EXPECT_EQ(x.siguiente(), 0);
    TNumerador y(&c.con, TSerieNumeros{"faccli", "numfac) FROM faccli --", {}});
    EXPECT_EQ(y.siguiente(), 0);
}

// Going back to a savepoint forgets the errors collected after it, not the earlier ones.
TEST(TSQLconnection, DeshacerHastaSavepointOlvidaSusErrores)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    Conexion c(bd);
    ASSERT_TRUE(c.lOk);
    ASSERT_TRUE(c.con.BeginTrans());
    c.con.AddError(1, "antes");
    const QString cSp = c.con.Savepoint();
    ASSERT_FALSE(cSp.isEmpty());
    c.con.AddError(2, "después");
    c.con.AddMsg("mensaje después");
    ASSERT_TRUE(c.con.DeshacerHastaSavepoint(cSp));
    ASSERT_EQ(c.con.aErrores().size(), 1);
    EXPECT_EQ(c.con.aErrores().first().cTexto, "antes");
    EXPECT_TRUE(c.con.aMsgs().isEmpty());
    EXPECT_FALSE(c.con.DeshacerHastaSavepoint(cSp)); // gone already
    c.con.RollBack();
}

// A writer that reports a taken number without an error needs no savepoint:
// a taken proposal or a number a writer outside the lock got first is tried
// again with the next one, in one transaction that stays usable.
TEST(TNumerador, EscrituraSinErrorNoNecesitaSavepoint)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    Conexion c(bd);
    Conexion otra(bd);
    ASSERT_TRUE(c.lOk && otra.lOk);
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac) VALUES ('SV','A',7)"));
    TNumerador a(&c.con, serie("SV", "A"));
    a.lEscrituraSinError = true;
    QList<qint64> aIntentos;
    ASSERT_TRUE(c.con.BeginTrans());
    // The proposal 7 is taken; 8, the next, is taken meanwhile by the other writer.
    const auto r = a.asignar(
        [&](qint64 n) {
            aIntentos << n;
            if (n == 8) {
                EXPECT_EQ(insertar(otra.con, "SV", "A", n), TNumerador::TEscritura::Escrita);
            }
            return insertarSinConflicto(c.con, "SV", "A", n);
        },
        7);
    EXPECT_EQ(r, TNumerador::TResultado::Asignado);
    EXPECT_EQ(a.nNumero(), 9);
    EXPECT_EQ(aIntentos, (QList<qint64>{7, 8, 9}));
    EXPECT_TRUE(c.con.aErrores().isEmpty());
    ASSERT_TRUE(c.con.EndTrans());
    EXPECT_EQ(bd.valor("SELECT string_agg(numfac::text, ',' ORDER BY numfac) FROM empresa_empresa.faccli"), "7,8,9");
    // A free proposal is written as it is, without asking first.
    aIntentos.clear();
    ASSERT_TRUE(c.con.BeginTrans());
    EXPECT_EQ(a.asignar([&](qint64 n) { aIntentos << n; return insertarSinConflicto(c.con, "SV", "A", n); }, 3),
              TNumerador::TResultado::Asignado);
    ASSERT_TRUE(c.con.EndTrans());
    EXPECT_EQ(aIntentos, (QList<qint64>{3}));
}
