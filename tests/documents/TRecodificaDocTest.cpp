// A document's key changed on the real server: header, lines, due dates and
// payment rows move together or not at all; a new ticket number comes from
// the series' allocator, skips a number another writer took (and says so in
// Log.txt), waits for a series another terminal holds and gives up.
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "documents/TRecodificaDoc.h"
#include "support/BaseDatosPrueba.h"
#include "support/FicherosPrueba.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <thread>

namespace {

// The data folder of one test (Log.txt goes there).
class CarpetaDatos {
public:
    CarpetaDatos() : cAntes_(qgetenv("VANTORA_HOME")) { qputenv("VANTORA_HOME", dir_.path().toUtf8()); }
    ~CarpetaDatos() { qputenv("VANTORA_HOME", cAntes_); }
    QString log() const { return QString::fromUtf8(LEERFICHERO(dir_.filePath("Log.txt"))); }

private:
    QTemporaryDir dir_;
    QByteArray cAntes_;
};

// Table 5 with two lines, a due date and a payment; ticket 41 of series 26.
bool MESA5(const BaseDatosPrueba& bd)
{
    return bd.ejecutar(
        "SET search_path TO empresa_empresa;"
        "INSERT INTO faccli (tipodoc, seriefac, numfac, tfaccl, document) VALUES ('TA', '', 5, 7.1, ''),"
        " ('SV', '26', 41, 1, '26'), ('TA', '', 8, 2, '');"
        "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, codart, cantidad) VALUES ('TA', '', 5, 'CAFE', 2),"
        " ('TA', '', 5, 'BOCATA', 1), ('TA', '', 8, 'CAFE', 1);"
        "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, ptsvto) VALUES ('TA', '', 5, 1, 7.1);"
        "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra, document) VALUES ('TA', '', 5, 1, 7.1, '')");
}

// Where each table's rows are, as "faccli:TA//5 lineasdoc:TA//5,TA//5 ...".
QString donde(const BaseDatosPrueba& bd, const char* cFiltro = "numfac <> 41")
{
    QStringList a;
    for (const char* t : {"faccli", "lineasdoc", "vencimientos", "histcobpag"})
        a << QString(t) + ":" +
                 bd.valor(QString("SELECT string_agg(tipodoc || '/' || seriefac || '/' || numfac, ',' ORDER BY numfac, id) "
                                  "FROM empresa_empresa.%1 WHERE %2")
                              .arg(t, cFiltro));
    return a.join(' ');
}

struct Conexion {
    explicit Conexion(const BaseDatosPrueba& bd)
        : c(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO))
    {
        ok = c.Connect();
    }
    TPGconnection c;
    bool ok = false;
};

} // namespace

// Table 5 moved to a free number keeps its four parts together; onto an
// existing table it is refused and nothing moves; its detail alone goes onto
// an existing table (a merge) and leaves both headers.
TEST(TRecodificaDoc, MoverMesa)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    ASSERT_TRUE(MESA5(bd));
    Conexion k(bd);
    ASSERT_TRUE(k.ok);
    TRecodificaDoc r(k.c);

    ASSERT_TRUE(r.mover({"TA", "", 5}, {"TA", "", 9}));
    EXPECT_EQ(donde(bd), "faccli:TA//8,TA//9 lineasdoc:TA//8,TA//9,TA//9 vencimientos:TA//9 histcobpag:TA//9");

    const QString antes = donde(bd);
    EXPECT_FALSE(r.mover({"TA", "", 9}, {"TA", "", 8}));
    ASSERT_FALSE(k.c.aErrores().isEmpty());
    EXPECT_EQ(k.c.aErrores().last().cTexto, TRecodificaDoc::MSG_YA_EXISTE.arg("TA//8"));
    EXPECT_EQ(donde(bd), antes);
    EXPECT_FALSE(r.mover({"TA", "", 77}, {"TA", "", 78}));
    EXPECT_EQ(k.c.aErrores().last().cTexto, TRecodificaDoc::MSG_NO_EXISTE.arg("TA//77"));

    ASSERT_TRUE(r.mover({"TA", "", 9}, {"TA", "", 8}, TRecodificaDoc::DETALLE));
    EXPECT_EQ(donde(bd), "faccli:TA//8,TA//9 lineasdoc:TA//8,TA//8,TA//8 vencimientos:TA//8 histcobpag:TA//8");
    EXPECT_FALSE(k.c.enTransaccion());
}

// A charge: the next number of the series, the series as the header's and
// the payments' document; inside the caller's transaction it is undone with it.
TEST(TRecodificaDoc, NumerarEnLaSerie)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    ASSERT_TRUE(MESA5(bd));
    Conexion k(bd);
    ASSERT_TRUE(k.ok);
    TRecodificaDoc r(k.c);

    k.c.BeginTrans();
    qint64 n = 0;
    ASSERT_EQ(r.numerar({"TA", "", 5}, "SV", "26", &n), TNumerador::TResultado::Asignado);
    EXPECT_EQ(n, 42);
    k.c.RollBack();
    EXPECT_EQ(donde(bd), "faccli:TA//5,TA//8 lineasdoc:TA//5,TA//5,TA//8 vencimientos:TA//5 histcobpag:TA//5");

    ASSERT_EQ(r.numerar({"TA", "", 5}, "SV", "26", &n), TNumerador::TResultado::Asignado);
    EXPECT_EQ(n, 42);
    EXPECT_EQ(donde(bd, "numfac = 42"),
              "faccli:SV/26/42 lineasdoc:SV/26/42,SV/26/42 vencimientos:SV/26/42 histcobpag:SV/26/42");
    EXPECT_EQ(bd.valor("SELECT document FROM empresa_empresa.faccli WHERE numfac = 42") + "|" +
                  bd.valor("SELECT document FROM empresa_empresa.histcobpag WHERE numfac = 42"),
              "26|26");
    // An empty series starts at 1.
    ASSERT_EQ(r.numerar({"TA", "", 8}, "SV", "27", &n), TNumerador::TResultado::Asignado);
    EXPECT_EQ(n, 1);
}

// Any failure after the number was taken (a statement the server refuses,
// or the step after the header) leaves the table as it was.
TEST(TRecodificaDoc, FalloTrasElNumeroNoMueveNada)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    ASSERT_TRUE(MESA5(bd));
    const QString antes = donde(bd);
    Conexion k(bd);
    ASSERT_TRUE(k.ok);
    {
        TRecodificaDoc r(k.c);
        int nLlamadas = 0;
        r.bTrasCabecera = [&] { return ++nLlamadas == 0; };
        qint64 n = 0;
        EXPECT_EQ(r.numerar({"TA", "", 5}, "SV", "26", &n), TNumerador::TResultado::Fallo);
        EXPECT_EQ(nLlamadas, 1);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(donde(bd), antes);
    }
    // The server refuses to move the payment rows.
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa;"
                            "CREATE FUNCTION no_mover() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disco lleno'; END $$"
                            " LANGUAGE plpgsql;"
                            "CREATE TRIGGER no_mover BEFORE UPDATE ON histcobpag FOR EACH ROW EXECUTE FUNCTION no_mover()"));
    TRecodificaDoc r(k.c);
    qint64 n = 0;
    EXPECT_EQ(r.numerar({"TA", "", 5}, "SV", "26", &n), TNumerador::TResultado::Fallo);
    ASSERT_FALSE(k.c.aErrores().isEmpty());
    EXPECT_TRUE(k.c.aErrores().last().cTexto.contains("disco lleno"));
    EXPECT_EQ(donde(bd), antes);
    EXPECT_FALSE(k.c.enTransaccion());
}

// A number another writer takes while the charge looks for it: the charge
// logs "Duplicada fra." and takes the next one.
TEST(TRecodificaDoc, NumeroTomadoPorOtroSeSalta)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    CarpetaDatos datos;
    ASSERT_TRUE(MESA5(bd));
    PGconn* otro = bd.conectar();
    ASSERT_EQ(PQstatus(otro), CONNECTION_OK);
    PQclear(PQexec(otro, "BEGIN; INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac) VALUES ('SV', '26', 42)"));
    // Committed once the charge is waiting on that number (seen from a third
    // session, so a slow machine cannot commit before the charge looks).
    PGconn* vigia = bd.conectar();
    ASSERT_EQ(PQstatus(vigia), CONNECTION_OK);
    std::thread t([otro, vigia] {
        for (int i = 0; i < 3000; ++i) {
            PGresult* r = PQexec(vigia, "SELECT count(*) FROM pg_stat_activity"
                                        " WHERE wait_event_type = 'Lock' AND datname = current_database()");
            const bool espera = PQresultStatus(r) == PGRES_TUPLES_OK && QByteArray(PQgetvalue(r, 0, 0)) != "0";
            PQclear(r);
            if (espera)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        PQclear(PQexec(otro, "COMMIT"));
    });
    Conexion k(bd);
    ASSERT_TRUE(k.ok);
    TRecodificaDoc r(k.c);
    qint64 n = 0;
    const auto res = r.numerar({"TA", "", 5}, "SV", "26", &n);
    t.join();
    PQfinish(otro);
    PQfinish(vigia);
    ASSERT_EQ(res, TNumerador::TResultado::Asignado);
    EXPECT_EQ(n, 43);
    // Log.txt lines start with their date and time.
    EXPECT_TRUE(datos.log().endsWith(" Duplicada fra. 26/42 Nuevo nro. fra. 26/43\r\n")) << datos.log().toStdString();
    EXPECT_EQ(datos.log().count(u'\n'), 1);
    EXPECT_EQ(donde(bd, "numfac = 43"),
              "faccli:SV/26/43 lineasdoc:SV/26/43,SV/26/43 vencimientos:SV/26/43 histcobpag:SV/26/43");
}

// Another terminal holds the series longer than the wait: nothing moves and
// the caller learns that the series is busy.
TEST(TRecodificaDoc, SerieOcupada)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    ASSERT_TRUE(MESA5(bd));
    const QString antes = donde(bd);
    Conexion otro(bd), k(bd);
    ASSERT_TRUE(otro.ok && k.ok);
    otro.c.BeginTrans();
    TSerieNumeros s{"faccli", "numfac", {{"tipodoc", TValor("SV")}, {"seriefac", TValor("26")}}};
    ASSERT_EQ(TNumerador(&otro.c, s).bloquear(), TNumerador::TResultado::Asignado);
    TRecodificaDoc r(k.c);
    r.nMsEspera = 200;
    qint64 n = 0;
    EXPECT_EQ(r.numerar({"TA", "", 5}, "SV", "26", &n), TNumerador::TResultado::Ocupado);
    EXPECT_EQ(donde(bd), antes);
    otro.c.RollBack();
    EXPECT_EQ(r.numerar({"TA", "", 5}, "SV", "26", &n), TNumerador::TResultado::Asignado);
}
