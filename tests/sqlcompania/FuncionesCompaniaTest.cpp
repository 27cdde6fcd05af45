// Stored functions and triggers of a company schema, on the real server:
// served quantities of order lines, pending amounts of due dates, average
// costs and invoice line numbers, written through plain SQL.
#include "EmpresaPruebaSQL.h"

#include "db/sqlcompania/TSQLCompania.h"

#include <ctime>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Served quantity of an order line, without trailing zeros ("NULL" when empty).
QString servido(EmpresaPruebaSQL& e, const QString& tipo, int linea)
{
    // trim_scale drops trailing zeros, so 3.250000 reads "3.25" and 0.00 reads "0", and the step
    // table can compare plain text. A NULL served quantity comes back as the text NULL rather than
    // as an empty value. Series A and number 7 are the ones every order row of these tests uses.
    return e.valor(QStringLiteral("SELECT COALESCE(trim_scale(servido)::text, 'NULL') FROM lineasdoc "
                                  "WHERE tipodoc = '%1' AND seriepre = 'A' AND numpre = 7 AND linea = %2")
                       .arg(tipo)
                       .arg(linea));
}

// One kind of serving row per instance: the order kind it serves, how to insert it, and where its
// link to the order line lives.
struct CasoServido {
    const char* cNombre;
    const char* cTipoPedido; // kind of the order line
    // INSERT of one serving row: %1 order line, %2 quantity, %3 a number
    // that tells rows apart.
    const char* cInsertar;
    // Table that the UPDATE and DELETE steps address by the id the insert returned.
    const char* cTabla;
    const char* cColumnaLinea;
};

// SV delivery lines serve PC orders, EC lines serve PP orders, and FAB stock movements serve OF
// orders. The marker goes into linea in lineasdoc and into numparte in linmovstock.
const CasoServido CASOS_SERVIDO[] = {
    {"AlbaranCliente", "PC",
     "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, lineapre, seriealb, numalb, linea, codart, cantidad) "
     "VALUES ('SV', 'A', 7, %1, 'B', 3, %3, 'ART', %2) RETURNING id",
     "lineasdoc", "lineapre"},
    {"AlbaranProveedor", "PP",
     "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, lineapre, seriealb, numalb, linea, codart, cantidad) "
     "VALUES ('EC', 'A', 7, %1, 'B', 3, %3, 'ART', %2) RETURNING id",
     "lineasdoc", "lineapre"},
    {"OrdenFabricacion", "OF",
     "INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, tipodoc, seriepre, numpre, linea, numalb, codart, "
     "cantidad) VALUES ('E', 'FAB', %3, 1, 'OF', 'A', 7, %1, 0, 'ART', %2) RETURNING id",
     "linmovstock", "linea"},
};

// Lets gtest print a failing parameter by its name instead of the struct's raw bytes.
void PrintTo(const CasoServido& c, std::ostream* os) { *os << c.cNombre; }

class ServidoPedidos : public ::testing::TestWithParam<CasoServido> {};

// Order lines 1 (10) and 2 (5) of every kind share series and number: a
// serving row must move only the lines of its own kind.
TEST_P(ServidoPedidos, SigueAlasLineasQueSirven)
{
    const CasoServido& c = GetParam();
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    EmpresaPruebaSQL e(bd);
    ASSERT_TRUE(e.ok()) << e.error().toStdString();
    // The same two lines are inserted for each of the three kinds, so other kinds share series,
    // number and line numbers with the kind under test; the check after each step relies on this.
    for (const char* tipo : {"PC", "PP", "OF"})
        ASSERT_TRUE(e.sql(QStringLiteral("INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codart, cantidad, "
                                         "servido) VALUES ('%1', 'A', 7, 1, 'ART', 10, 0), ('%1', 'A', 7, 2, 'ART', 5, 0)")
                              .arg(QLatin1String(tipo))))
            << e.ultimoError().toStdString();

    const QString tipo = QLatin1String(c.cTipoPedido);
    const QString tabla = QLatin1String(c.cTabla);
    // Fills %1 with the order line, %2 with the quantity and %3 with the marker. RETURNING id
    // makes valor return the new row's id as text, and the later steps paste that id into UPDATE
    // and DELETE statements.
    auto insertar = [&](int linea, const QString& cantidad, int marca) {
        const QString id = e.valor(QString::fromLatin1(c.cInsertar).arg(linea).arg(cantidad).arg(marca));
        EXPECT_FALSE(id.isEmpty()) << e.ultimoError().toStdString();
        return id;
    };

    struct Paso {
        const char* cQue;
        std::function<void()> fHacer;
        const char* cLinea1;
        const char* cLinea2;
    };
    // Ids of the two serving rows. The first two steps set them and later steps read them, so the
    // steps must run in this order.
    QString a, b;
    const Paso pasos[] = {
        {"alta de A (3 de la línea 1)", [&] { a = insertar(1, QStringLiteral("3"), 1); }, "3", "0"},
        {"alta de B (4 de la línea 1)", [&] { b = insertar(1, QStringLiteral("4"), 2); }, "7", "0"},
        {"B pasa a 6",
         [&] { EXPECT_TRUE(e.sql(QStringLiteral("UPDATE %1 SET cantidad = 6 WHERE id = %2").arg(tabla, b))); }, "9",
         "0"},
        {"B pasa a servir la línea 2",
         [&] {
             EXPECT_TRUE(e.sql(
                 QStringLiteral("UPDATE %1 SET %2 = 2 WHERE id = %3").arg(tabla, QLatin1String(c.cColumnaLinea), b)));
         },
         "3", "6"},
        {"A cambia algo que no cuenta",
         [&] { EXPECT_TRUE(e.sql(QStringLiteral("UPDATE %1 SET codart = 'OTRO' WHERE id = %2").arg(tabla, a))); }, "3",
         "6"},
        {"baja de A", [&] { EXPECT_TRUE(e.sql(QStringLiteral("DELETE FROM %1 WHERE id = %2").arg(tabla, a))); }, "0",
         "6"},
        {"baja de B", [&] { EXPECT_TRUE(e.sql(QStringLiteral("DELETE FROM %1 WHERE id = %2").arg(tabla, b))); }, "0",
         "0"},
        {"dos filas en una sola sentencia",
         [&] {
             // Markers 3 and 4 keep the two rows apart from each other in one statement.
             const QString uno = QString::fromLatin1(c.cInsertar).arg(1).arg(QStringLiteral("1.25")).arg(3);
             const QString dos = QString::fromLatin1(c.cInsertar).arg(1).arg(QStringLiteral("2")).arg(4);
             // Both rows' VALUES in one INSERT.
             const QString valores2 = dos.mid(dos.indexOf(QLatin1String("VALUES")) + 6);
             // valores2 still ends with the second text's RETURNING id, so replacing the first
             // text's RETURNING clause gives one INSERT with two VALUES tuples. The 3.25 then
             // shows that the trigger counts each row of a multi-row statement.
             QString sql = uno;
             sql.replace(QLatin1String(" RETURNING id"), QStringLiteral(", ") + valores2);
             EXPECT_TRUE(e.sql(sql)) << e.ultimoError().toStdString();
         },
         "3.25", "0"},
    };
    // Each step is checked at once, so a wrong value points to the step that caused it.
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.cQue);
        p.fHacer();
        EXPECT_EQ(servido(e, tipo, 1), QLatin1String(p.cLinea1));
        EXPECT_EQ(servido(e, tipo, 2), QLatin1String(p.cLinea2));
        for (const char* otro : {"PC", "PP", "OF"}) {
            if (tipo != QLatin1String(otro)) {
                EXPECT_EQ(servido(e, QLatin1String(otro), 1) + servido(e, QLatin1String(otro), 2), QStringLiteral("00"))
                    << otro;
            }
        }
    }
}

// The name generator uses cNombre, so instances read
// Tipos/ServidoPedidos.SigueAlasLineasQueSirven/AlbaranCliente and so on.
INSTANTIATE_TEST_SUITE_P(Tipos, ServidoPedidos, ::testing::ValuesIn(CASOS_SERVIDO),
                         [](const auto& info) { return std::string(info.param.cNombre); });

// Two terminals save a line for the same order line (or a collection for the
// same due date) at the same time: the second one, held until the first
// commits, must count the first one's row too.
struct CasoConcurrente {
    const char* cNombre;
    // Row that both terminals' inserts act on.
    const char* cPreparar;
    const char* cInsertar; // %1 the quantity
    // Query whose text must equal cEsperado once both terminals have committed.
    const char* cResultado;
    const char* cEsperado;
};

// The terminals insert 3 and 4, so the order line's served quantity must be 7, and the due date of
// 100 must read 7 collected and 93 pending. Any other result means one insert's effect was lost.
const CasoConcurrente CASOS_CONCURRENTES[] = {
    {"Servido",
     "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codart, cantidad, servido) "
     "VALUES ('PC', 'A', 7, 1, 'ART', 10, 0)",
     "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, lineapre, seriealb, numalb, linea, codart, cantidad) "
     "VALUES ('SV', 'A', 7, 1, 'B', 3, 1, 'ART', %1)",
     "SELECT trim_scale(servido)::text FROM lineasdoc WHERE tipodoc = 'PC'", "7"},
    {"Cobros",
     "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, ptspend) "
     "VALUES ('SV', 'F', 1, 1, 100, 0, 100)",
     "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra) VALUES ('SV', 'F', 1, 1, %1)",
     "SELECT trim_scale(ptscobra) || '/' || trim_scale(ptspend) FROM vencimientos", "7/93"},
};

void PrintTo(const CasoConcurrente& c, std::ostream* os) { *os << c.cNombre; }

class Concurrencia : public ::testing::TestWithParam<CasoConcurrente> {};

TEST_P(Concurrencia, DosTerminalesALaVez)
{
    const CasoConcurrente& c = GetParam();
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    EmpresaPruebaSQL e(bd);
    ASSERT_TRUE(e.ok()) << e.error().toStdString();
    ASSERT_TRUE(e.sql(QLatin1String(c.cPreparar))) << e.ultimoError().toStdString();

    // Two extra connections, separate from e's, so each holds its own transaction.
    PGconn* uno = e.otraConexion();
    PGconn* dos = e.otraConexion();
    QString error;
    ASSERT_TRUE(EJECUTARSQL(uno, QStringLiteral("BEGIN")));
    // uno's insert stays uncommitted, so its effect is invisible to dos until the COMMIT below.
    ASSERT_TRUE(EJECUTARSQL(uno, QString::fromLatin1(c.cInsertar).arg(3), &error)) << error.toStdString();
    ASSERT_TRUE(EJECUTARSQL(dos, QStringLiteral("BEGIN")));
    // PQsendQuery returns at once with 1 if the query was sent. This keeps the test thread free
    // while dos waits for uno.
    ASSERT_EQ(PQsendQuery(dos, QString::fromLatin1(c.cInsertar).arg(4).toUtf8().constData()), 1);
    // Let the second one reach the lock before the first one commits.
    for (int i = 0; i < 50; ++i) {
        const QString esperando = e.valor(QStringLiteral(
            "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND pid = %1")
                                              .arg(PQbackendPID(dos)));
        if (esperando == QLatin1String("1"))
            break;
        struct timespec ts {0, 20000000};
        nanosleep(&ts, nullptr);
    }
    ASSERT_TRUE(EJECUTARSQL(uno, QStringLiteral("COMMIT")));
    bool lOk = true;
    // The asynchronous query's results must be drained until PQgetResult returns null before dos
    // can run COMMIT. Every result that is not COMMAND_OK is reported as a failure.
    while (PGresult* r = PQgetResult(dos)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            lOk = false;
            ADD_FAILURE() << PQresultErrorMessage(r);
        }
        PQclear(r);
    }
    EXPECT_TRUE(lOk);
    ASSERT_TRUE(EJECUTARSQL(dos, QStringLiteral("COMMIT")));
    PQfinish(uno);
    PQfinish(dos);
    EXPECT_EQ(e.valor(QLatin1String(c.cResultado)), QLatin1String(c.cEsperado));
}

INSTANTIATE_TEST_SUITE_P(Tipos, Concurrencia, ::testing::ValuesIn(CASOS_CONCURRENTES),
                         [](const auto& info) { return std::string(info.param.cNombre); });

// Collections against two due dates (100 and 40) of one invoice; a payment of
// a supplier invoice with the same series and number must not touch them.
TEST(CobrosVencimientos, PendienteTrasCadaCambio)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    EmpresaPruebaSQL e(bd);
    ASSERT_TRUE(e.ok()) << e.error().toStdString();
    ASSERT_TRUE(e.sql(QStringLiteral(
        "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, ptspend) VALUES "
        "('SV', 'F', 1, 1, 100, 0, 100), ('SV', 'F', 1, 2, 40, 0, 40), ('EC', 'F', 1, 1, 80, 0, 80)")));
    // One text row per due date, kind + number + collected/pending. tipodoc DESC puts SV before
    // EC, so the order is SV1, SV2, EC1.
    auto estado = [&] {
        return e.filas(QStringLiteral("SELECT tipodoc || nvto || ':' || trim_scale(ptscobra) || '/' || "
                                      "trim_scale(ptspend) FROM vencimientos ORDER BY tipodoc DESC, nvto"));
    };
    // Builds the three one-column rows that estado returns.
    auto fila = [](const char* a, const char* b, const char* c) {
        return QVector<QStringList>{{QLatin1String(a)}, {QLatin1String(b)}, {QLatin1String(c)}};
    };
    struct Paso {
        const char* cQue;
        const char* cSql;
        QVector<QStringList> aEsperado;
    };
    // Trace: 50 on SV1 gives 50/50; 50 becomes 30 (30/70); another 20 (50/50); the EC payment of
    // 80 only reaches EC1 (80/0); the 30 moves to SV2, leaving SV1 at 20/80 and SV2 at 30/10;
    // contabil changes nothing; dropping the 20 gives 0/100; dropping the rest restores the start;
    // a row with no ptscobra given changes nothing.
    const Paso pasos[] = {
        {"cobro de 50", "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra, observa) "
                        "VALUES ('SV', 'F', 1, 1, 50, 'a')",
         fila("SV1:50/50", "SV2:0/40", "EC1:0/80")},
        {"de 50 a 30", "UPDATE histcobpag SET ptscobra = 30 WHERE observa = 'a'",
         fila("SV1:30/70", "SV2:0/40", "EC1:0/80")},
        {"otro de 20", "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra, observa) "
                       "VALUES ('SV', 'F', 1, 1, 20, 'b')",
         fila("SV1:50/50", "SV2:0/40", "EC1:0/80")},
        {"pago del proveedor", "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra, observa) "
                               "VALUES ('EC', 'F', 1, 1, 80, 'p')",
         fila("SV1:50/50", "SV2:0/40", "EC1:80/0")},
        {"el de 30 pasa al segundo vencimiento", "UPDATE histcobpag SET nvto = 2 WHERE observa = 'a'",
         fila("SV1:20/80", "SV2:30/10", "EC1:80/0")},
        {"cambio que no toca importes", "UPDATE histcobpag SET contabil = 'S'",
         fila("SV1:20/80", "SV2:30/10", "EC1:80/0")},
        {"baja del de 20", "DELETE FROM histcobpag WHERE observa = 'b'", fila("SV1:0/100", "SV2:30/10", "EC1:80/0")},
        {"baja del resto", "DELETE FROM histcobpag", fila("SV1:0/100", "SV2:0/40", "EC1:0/80")},
        {"cobro sin importe", "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto) VALUES ('SV', 'F', 1, 1)",
         fila("SV1:0/100", "SV2:0/40", "EC1:0/80")},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.cQue);
        // ASSERT stops the chain at the first failed statement, since every later expected state
        // builds on the earlier ones.
        ASSERT_TRUE(e.sql(QLatin1String(p.cSql))) << e.ultimoError().toStdString();
        EXPECT_EQ(estado(), p.aEsperado);
    }
}

// Average costs: A1 has 10 at 2 of initial stock and buys 10 for 40 and 20
// for 100; A3 only buys 4 for 10; A2 has nothing but an initial average
// cost of 1.20 typed on it. Compositions C1 (by
// weight) and C2 (by units) use 2 of A1 and 1 of A3 (A2 is not raw material).
class CosteMedio : public ::testing::Test {
protected:
    // The database is checked with bd.ok() here, and the company is built only after that, which
    // is why e is a unique_ptr. An ASSERT failing in SetUp ends the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(bd.ok()) << bd.error().toStdString();
        e = std::make_unique<EmpresaPruebaSQL>(bd);
        ASSERT_TRUE(e->ok()) << e->error().toStdString();
        // The SV sale of A1 at 199.8 must not move its average. C1's A3 line has lnomprima NULL
        // and still counts, while A2's lines are marked true. C3 lists itself as its own
        // component.
        ASSERT_TRUE(e->sql(QStringLiteral(R"SQL(
INSERT INTO articu (codart, descart, umedida, stockini, pmpini) VALUES
  ('A1', 'uno', 'KG', 10, 2), ('A2', 'dos', 'KG', 0, 1.20), ('A3', 'tres', 'KG', 0, 0),
  ('C1', 'peso', 'KG', 0, 0), ('C2', 'unidades', 'U', 0, 0), ('C3', 'a sí mismo', 'U', 0, 0);
INSERT INTO lineasdoc (tipodoc, codart, fechamov, cantidad, tlinea, precio) VALUES
  ('EC', 'A1', '2024-01-10', 10, 40, 4), ('EC', 'A1', '2024-02-10', 20, 100, 5),
  ('SV', 'A1', '2024-02-11', 5, 999, 199.8), ('EC', 'A3', '2024-01-05', 4, 10, 2.5);
INSERT INTO escanda (escanda, ficha) VALUES ('C1', 1), ('C2', 1), ('C3', 1);
INSERT INTO linesc (escanda, ficha, linea, codart, cantidad, lnomprima) VALUES
  ('C1', 1, 1, 'A1', 2, false), ('C1', 1, 2, 'A3', 1, NULL), ('C1', 1, 3, 'A2', 5, true),
  ('C2', 1, 1, 'A1', 2, false), ('C2', 1, 2, 'A3', 1, false), ('C2', 1, 3, 'A2', 5, true),
  ('C3', 1, 1, 'C3', 1, false);
)SQL"))) << e->ultimoError().toStdString();
    }

    QString coste(const QString& llamada)
    {
        // Rounds to six decimals before trimming, so 170 / 44 = 3.8636363… reads "3.863636".
        return e->valor(QStringLiteral("SELECT trim_scale(round(%1, 6))::text").arg(llamada));
    }

    BaseDatosPrueba bd;
    std::unique_ptr<EmpresaPruebaSQL> e;
};

TEST_F(CosteMedio, AUnaFechaYPorComposicion)
{
    struct Caso {
        const char* cLlamada;
        const char* cEsperado;
    };
    // The expected values follow from the SetUp data: A1 ends at 160 / 40 = 4 and A3 at 10 / 4 =
    // 2.5. C1 sums 4 x 2 + 2.5 x 1 = 10.5 over its 3 units of weight, while C2 keeps the 10.5
    // undivided.
    const Caso casos[] = {
        {"func_vpmpfecha('A1', '2023-12-31')", "2"},  // only the initial stock
        {"func_vpmpfecha('A1', '2024-01-31')", "3"},  // (20 + 40) / 20
        {"func_vpmpfecha('A1', '2024-03-01')", "4"},  // (20 + 40 + 100) / 40; the sale does not count
        {"func_vpmpfecha('A1', NULL)", "4"},          // every date
        {"func_vpmpfecha('A2', NULL)", "1.2"},        // nothing bought, no initial stock: its initial cost
        {"func_vpmpfecha('ZZ', NULL)", "0"},          // unknown article
        {"func_vpmpfecha(NULL, NULL)", "3.863636"},   // every article: 170 / 44
        {"func_vpmpfecha(NULL, '2024-01-31')", "2.916667"}, // (20 + 40 + 10) / 24
        {"func_vpmpgeneral('A1', NULL)", "4"},        // not a composition
        {"func_vpmpgeneral('C1', NULL)", "3.5"},      // (4 x 2 + 2.5 x 1) / 3
        {"func_vpmpgeneral('C2', NULL)", "10.5"},     // by units: the whole composition
        {"func_vpmpgeneral('C1', '2024-01-31')", "2.833333"}, // (3 x 2 + 2.5) / 3
        {"func_vpmpfabfecha('C1', NULL)", "3.5"},
        {"func_vpmpfabfecha('A1', NULL)", "0"},       // no composition lines
        {"func_vpmpgeneral('C3', NULL)", "0"},        // contains itself: ends at the sixth level
    };
    for (const Caso& c : casos)
        EXPECT_EQ(coste(QLatin1String(c.cLlamada)), QLatin1String(c.cEsperado)) << c.cLlamada;
}

// Compositions inside compositions: five levels are followed, the sixth is 0.
TEST_F(CosteMedio, CincoNivelesDeComposicion)
{
    // Articles N1..N6 and their composition headers are created once. Only the composition lines
    // change between the two chains.
    for (int nivel = 1; nivel <= 6; ++nivel) {
        // N1 contains N2 ... contains Nn, which contains A1 (cost 4).
        ASSERT_TRUE(e->sql(QStringLiteral("INSERT INTO articu (codart, umedida, stockini, pmpini) VALUES ('N%1', 'U', 0, 0);"
                                          "INSERT INTO escanda (escanda, ficha) VALUES ('N%1', 1);")
                               .arg(nivel)));
    }
    auto cadena = [&](int niveles) {
        // Deletes the previous chain first, so the six-level chain does not keep the five-level
        // one's N5 -> A1 line.
        e->sql(QStringLiteral("DELETE FROM linesc WHERE escanda LIKE 'N%'"));
        for (int n = 1; n <= niveles; ++n)
            e->sql(QStringLiteral("INSERT INTO linesc (escanda, ficha, linea, codart, cantidad, lnomprima) "
                                  "VALUES ('N%1', 1, 1, '%2', 1, false)")
                       .arg(n)
                       .arg(n == niveles ? QStringLiteral("A1") : QStringLiteral("N%1").arg(n + 1)));
    };
    // N1..N5 each hold 1 unit of the next and N5 holds 1 of A1, so the cost carries A1's 4 up
    // unchanged.
    cadena(5);
    EXPECT_EQ(coste(QStringLiteral("func_vpmpgeneral('N1', NULL)")), QStringLiteral("4"));
    // With N6 holding A1, the sixth level is reached and the result is 0.
    cadena(6);
    EXPECT_EQ(coste(QStringLiteral("func_vpmpgeneral('N1', NULL)")), QStringLiteral("0"));
}

// Running average along purchases and sales, with decimals: 3 at 1.50, one
// sold, 2 at 3.00 give (2 x 3 + 2 x 1.50) / 4 = 2.25.
TEST_F(CosteMedio, MedioAcumuladoConDecimales)
{
    // The sale at 9 must not count. The last purchase of 1 at 2000000 on a stock of 4 at 2.25
    // gives (9 + 2000000) / 5 = 400001.8.
    ASSERT_TRUE(e->sql(QStringLiteral(R"SQL(
INSERT INTO articu (codart, stockini, pmpini) VALUES ('B1', 0, 0);
INSERT INTO lineasdoc (tipodoc, codart, fechamov, numfac, seriefac, cantidad, precio) VALUES
  ('EC', 'B1', '2024-01-01', 1, 'A', 3, 1.50), ('SV', 'B1', '2024-01-02', 1, 'A', 1, 9),
  ('EC', 'B1', '2024-01-03', 2, 'A', 2, 3.00), ('EC', 'B1', '2024-01-04', 3, 'A', 1, 2000000);
)SQL"))) << e->ultimoError().toStdString();
    const struct {
        const char* cFecha;
        const char* cEsperado;
    } casos[] = {{"2023-12-31", "0"}, {"2024-01-01", "1.5"}, {"2024-01-02", "1.5"}, {"2024-01-03", "2.25"},
                 {"2024-01-04", "400001.8"}};
    for (const auto& c : casos)
        EXPECT_EQ(coste(QStringLiteral("func_vpmpstockanterior('B1', '%1')").arg(QLatin1String(c.cFecha))),
                  QLatin1String(c.cEsperado))
            << c.cFecha;
}

// Invoice line numbers follow delivery note and line; other invoices keep theirs.
TEST(RenumeraFactura, OrdenDeAlbaranYLinea)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    EmpresaPruebaSQL e(bd);
    ASSERT_TRUE(e.ok()) << e.error().toStdString();
    ASSERT_TRUE(e.sql(QStringLiteral(R"SQL(
INSERT INTO lineasdoc (tipodoc, seriefac, numfac, seriealb, numalb, linea, codart, lineafra) VALUES
  ('SV', 'F', 1, 'A', 2, 1, 'X', 0), ('SV', 'F', 1, 'A', 1, 2, 'Y', 0), ('SV', 'F', 1, 'A', 1, 1, 'Z', 0),
  ('SV', 'F', 2, 'A', 1, 1, 'W', 9), ('EC', 'F', 1, 'A', 1, 1, 'V', 9);
)SQL")));
    // The call must return 0.
    EXPECT_EQ(e.valor(QStringLiteral("SELECT renumfrasventa('F', 1)")), QStringLiteral("0"));
    // Ordered by note and then line, Z comes first, Y second and X third.
    const QVector<QStringList> esperado = {{QStringLiteral("Z"), QStringLiteral("1")},
                                           {QStringLiteral("Y"), QStringLiteral("2")},
                                           {QStringLiteral("X"), QStringLiteral("3")},
                                           {QStringLiteral("W"), QStringLiteral("9")},
                                           {QStringLiteral("V"), QStringLiteral("9")}};
    // tipodoc DESC lists the SV rows before the EC one.
    EXPECT_EQ(e.filas(QStringLiteral("SELECT codart, lineafra FROM lineasdoc ORDER BY tipodoc DESC, numfac, lineafra")),
              esperado);
}

// Lint of every PL/pgSQL function (and trigger function on its table) with
// plpgsql_check, when the server has the extension.
TEST(LintFunciones, PlpgsqlCheckSinErroresNiAvisos)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    EmpresaPruebaSQL e(bd);
    ASSERT_TRUE(e.ok()) << e.error().toStdString();
    // CREATE EXTENSION fails when the server does not have plpgsql_check, and the test is then
    // skipped with that error.
    if (!e.sql(QStringLiteral("CREATE EXTENSION IF NOT EXISTS plpgsql_check")))
        GTEST_SKIP() << "plpgsql_check no disponible: " << e.ultimoError().toStdString();

    int nRevisadas = 0;
    // Only functions for which esPlpgsql() is true are checked.
    for (const TFuncionSQL& f : TSQLCompania::funciones()) {
        if (!f.esPlpgsql())
            continue;
        QString tabla;
        // A trigger function has to be checked against its table. If several triggers use one
        // function, the last one listed gives the table.
        for (const TDisparadorSQL& d : TSQLCompania::disparadores())
            if (d.cFuncion == f.cNombre)
                tabla = d.cTabla;
        // Signature qualified with the test schema, so the lookup does not depend on the search
        // path.
        const QString firma = EmpresaPruebaSQL::ESQUEMA + u'.' + f.firma();
        // fatal_errors => false returns every problem as a row instead of stopping at the first
        // one. The four columns are level, message, line number, and statement, detail and query
        // joined for the failure text.
        const QString sql =
            tabla.isEmpty()
                ? QStringLiteral("SELECT level, message, coalesce(lineno::text, ''), coalesce(statement, '') || ' ' || coalesce(detail, '') || ' ' || coalesce(query, '') FROM "
                                 "plpgsql_check_function_tb('%1', fatal_errors => false, extra_warnings => true, "
                                 "performance_warnings => true)")
                      .arg(firma)
                : QStringLiteral("SELECT level, message, coalesce(lineno::text, ''), coalesce(statement, '') || ' ' || coalesce(detail, '') || ' ' || coalesce(query, '') FROM "
                                 "plpgsql_check_function_tb('%1', '%2.%3', fatal_errors => false, "
                                 "extra_warnings => true, performance_warnings => true)")
                      .arg(firma, EmpresaPruebaSQL::ESQUEMA, tabla);
        const QVector<QStringList> avisos = e.filas(sql);
        // An error here means the check query itself did not run for this function.
        EXPECT_TRUE(e.ultimoError().isEmpty()) << f.cNombre.toStdString() << ": " << e.ultimoError().toStdString();
        for (const QStringList& a : avisos) {
            // It only reads, but it keeps the volatility it is published with.
            if (f.cNombre == QLatin1String("func_vpmpstockanterior") &&
                a.value(1).contains(QLatin1String("should be STABLE")))
                continue;
            ADD_FAILURE() << f.cNombre.toStdString() << " línea " << a.value(2).toStdString() << " ["
                          << a.value(0).toStdString() << "] " << a.value(1).toStdString() << " "
                          << a.value(3).toStdString();
        }
        ++nRevisadas;
    }
    // Count of PL/pgSQL functions in the catalogue. Adding or removing one changes the expected
    // number.
    EXPECT_EQ(nRevisadas, 12);
}

} // namespace
