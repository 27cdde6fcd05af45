// Open tables on the real PostgreSQL: the next free account, moving and
// merging tables (one transaction through the re-key helper, totals to the
// cent before and after), a table that another terminal holds, a table moved
// onto itself, and a failure in the middle that changes nothing.
#include "HosteleriaPrueba.h"

#include "db/TMySQLdataset.h"
#include "db/TSQLlock.h"
#include "hospitality/TMantMesas.h"

namespace {

class MesasPG : public ::testing::Test {
protected:
    BaseDatosPrueba bd;
    GuionPrueba ui;
    std::unique_ptr<TPGconnection> c;
    void SetUp() override
    {
        REQUIERE_BD(bd);
        ASSERT_TRUE(DATOSDOCUMENTOS(bd));
        ASSERT_TRUE(bd.ejecutar(QString::fromUtf8(SQL_HOSTELERIA)));
        c = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        ASSERT_TRUE(c->Connect());
    }
    TValor valor(const QString& cSql, const QList<TValor>& a = {})
    {
        TQuery q(c.get());
        return q.Query(cSql, a) && q.nRows() > 0 ? q.valor(0, 0) : TValor();
    }
    qint64 idMesa(qint64 n) { return valor("SELECT id FROM faccli WHERE tipodoc='TA' AND seriefac='' AND numfac=$1", {TValor(n)}).toDecimal().toLongLong(); }
    int lineas(qint64 n)
    {
        return valor("SELECT count(*) FROM lineasdoc WHERE tipodoc='TA' AND seriefac='' AND numfac=$1", {TValor(n)}).toDecimal().toInt();
    }
};

} // namespace

TEST_F(MesasPG, LaSiguienteCuentaEsLaMayorMasUnaHasta999)
{
    TMantMesas m(c.get());
    EXPECT_EQ(TMantMesas::siguienteCuenta(m.cuentas()), 1);
    for (qint64 n : {12, 3, 7})
        ASSERT_TRUE(ABRIRMESA(c.get(), n, {{"CAFE", "1", "1.2"}}, n == 7 ? "Cliente Uno" : ""));
    // A quick-sale account of a terminal is no table of the grid.
    ASSERT_TRUE(ABRIRMESA(c.get(), 999998, {}));
    const TMarrayDataSet k = m.cuentas();
    EXPECT_EQ(k.cName(), "CUENTAS");
    ASSERT_EQ(k.RecCount(), 3);
    EXPECT_EQ(k.fieldGetFromRecno(k.fieldPos("numfac"), 2).toDecimal(), TDecimal(7));
    EXPECT_EQ(k.fieldGetFromRecno(k.fieldPos("rsocialc"), 2).toTexto(), "Cliente Uno");
    EXPECT_EQ(k.fieldGetFromRecno(k.fieldPos("tfaccl"), 2).toDecimal(), D("1.2"));
    EXPECT_EQ(TMantMesas::siguienteCuenta(k), 13);
    ASSERT_TRUE(ABRIRMESA(c.get(), 999, {}));
    EXPECT_EQ(TMantMesas::siguienteCuenta(m.cuentas()), 0);
}

TEST_F(MesasPG, MoverYUnirMesasConservaLosImportes)
{
    ASSERT_TRUE(ABRIRMESA(c.get(), 5, {{"CAFE", "2", "1.2"}, {"CARNE", "1", "18.75", "10"}}, "Cliente Uno"));
    ASSERT_TRUE(ABRIRMESA(c.get(), 8, {{"BOCATA", "3", "3.5"}}));
    const TDecimal n5 = TOTALMESA(c.get(), 5), n8 = TOTALMESA(c.get(), 8);
    EXPECT_EQ(n5, D("19.275"));
    const qint64 nId5 = idMesa(5);
    TMantMesas m(c.get());

    // Moving 5 to a free 9 keeps 5's header (and its customer) under 9.
    EXPECT_EQ(m.cambiarMesa(5, 9), TMantMesas::TCambio::Movida);
    EXPECT_EQ(NUMEROSMESAS(c.get()), "8,9");
    EXPECT_EQ(idMesa(9), nId5);
    EXPECT_EQ(valor("SELECT rsocialc FROM faccli WHERE id=$1", {TValor(nId5)}).toTexto().trimmed(), "Cliente Uno");
    EXPECT_EQ(TOTALMESA(c.get(), 9), n5);
    EXPECT_EQ(lineas(5), 0);

    // Merging 9 into 8: asked, then one header (8) holding every line.
    ui.responder(true);
    EXPECT_EQ(m.cambiarMesa(9, 8), TMantMesas::TCambio::Unida);
    EXPECT_TRUE(ui.vio(TMantMesas::preguntaUnir(9, 8)));
    EXPECT_EQ(NUMEROSMESAS(c.get()), "8");
    EXPECT_EQ(lineas(8), 3);
    EXPECT_EQ(TOTALMESA(c.get(), 8), n5 + n8);

    // "No" does nothing; a table onto itself is refused.
    ASSERT_TRUE(ABRIRMESA(c.get(), 4, {{"TARTA", "1", "4"}}));
    ui.responder(false);
    EXPECT_EQ(m.cambiarMesa(4, 8), TMantMesas::TCambio::Cancelada);
    ui.olvidar();
    EXPECT_EQ(m.cambiarMesa(8, 8), TMantMesas::TCambio::Misma);
    EXPECT_TRUE(ui.vio(MSG_MISMA_MESA));
    EXPECT_EQ(NUMEROSMESAS(c.get()), "4,8");
    EXPECT_EQ(lineas(8), 3);
    EXPECT_EQ(TOTALMESA(c.get(), 4) + TOTALMESA(c.get(), 8), n5 + n8 + D("4"));
}

TEST_F(MesasPG, UnFalloEnMedioNoCambiaNada)
{
    ASSERT_TRUE(ABRIRMESA(c.get(), 5, {{"CAFE", "2", "1.2"}}));
    ASSERT_TRUE(ABRIRMESA(c.get(), 8, {{"BOCATA", "1", "3.5"}}));
    for (qint64 nDestino : {9, 8}) {
        SCOPED_TRACE(nDestino);
        TMantMesas m(c.get());
        m.bTrasCabecera = [] { return false; };
        if (nDestino == 8)
            ui.responder(true);
        EXPECT_EQ(m.cambiarMesa(5, nDestino), TMantMesas::TCambio::Fallida);
        EXPECT_EQ(NUMEROSMESAS(c.get()), "5,8");
        EXPECT_EQ(lineas(5), 1);
        EXPECT_EQ(lineas(8), 1);
        EXPECT_EQ(TOTALMESA(c.get(), 5), D("2.4"));
    }
}

TEST_F(MesasPG, UnaMesaAbiertaEnOtroTerminalNoSeMueve)
{
    ASSERT_TRUE(ABRIRMESA(c.get(), 5, {{"CAFE", "2", "1.2"}}));
    ASSERT_TRUE(ABRIRMESA(c.get(), 8, {{"BOCATA", "1", "3.5"}}));
    for (qint64 nBloqueada : {5, 8}) {
        SCOPED_TRACE(nBloqueada);
        // The other terminal edits the table: its header and lines are locked by its session.
        TPGconnection otro(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        ASSERT_TRUE(otro.Connect());
        TMySQLdataset ds(&otro, "faccli");
        ASSERT_TRUE(ds.Open());
        ASSERT_TRUE(ds.LoadReg(idMesa(nBloqueada)));
        ASSERT_TRUE(TSQLlock::de(otro).Lock(ds));
        ui.olvidar();
        ui.responder(true); // 8 is open: a merge is asked first
        TMantMesas m(c.get());
        EXPECT_EQ(m.cambiarMesa(5, 8), TMantMesas::TCambio::Bloqueada);
        EXPECT_TRUE(ui.vio(TSQLlock::MSG_NO_EDITAR));
        EXPECT_EQ(NUMEROSMESAS(c.get()), "5,8");
        EXPECT_EQ(lineas(5), 1);
        TSQLlock::de(otro).unLock(ds);
    }
    // Free again: the move goes through.
    EXPECT_EQ(TMantMesas(c.get()).cambiarMesa(5, 9), TMantMesas::TCambio::Movida);
}

// What the waiter saw before the question may change on another terminal
// before the move is written: the target charged, the target opened, the
// origin gone. Each is seen again inside the transaction and nothing moves.
TEST_F(MesasPG, LoQueCambiaEnOtroTerminalAntesDeGrabarNoSeMueve)
{
    TPGconnection otro(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
    ASSERT_TRUE(otro.Connect());
    auto ejecutar = [&](const QString& cSql) {
        for (const QString& c : cSql.split(u';')) {
            TQuery q(&otro);
            EXPECT_TRUE(q.Query(c)) << q.cError().toStdString();
        }
    };
    const struct {
        const char* cCaso;
        qint64 nDestino;
        const char* cOtro; // what the other terminal does meanwhile
        QString cMensaje;
        const char* cMesas; // open tables afterwards
    } aCasos[] = {
        {"destino cobrado", 8,
         "UPDATE lineasdoc SET tipodoc='SV', seriefac='26' WHERE tipodoc='TA' AND numfac=8;"
         "UPDATE faccli SET tipodoc='SV', seriefac='26' WHERE tipodoc='TA' AND numfac=8",
         MSG_MESA_CAMBIADA.arg(8), "5"},
        {"destino abierto", 9, "INSERT INTO faccli (tipodoc, seriefac, numfac) VALUES ('TA', '', 9)",
         MSG_MESA_CAMBIADA.arg(9), "5,9"},
        {"origen cerrado", 9,
         "DELETE FROM lineasdoc WHERE tipodoc='TA' AND numfac=5; DELETE FROM faccli WHERE tipodoc='TA' AND numfac=5",
         MSG_MESA_NO_EXISTE.arg(5), ""},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cCaso);
        ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa; DELETE FROM lineasdoc; DELETE FROM faccli"));
        ASSERT_TRUE(ABRIRMESA(c.get(), 5, {{"CAFE", "2", "1.2"}}, "Cliente Uno"));
        if (k.nDestino == 8) {
            ASSERT_TRUE(ABRIRMESA(c.get(), 8, {{"BOCATA", "1", "3.5"}}));
            ui.responder(true); // the merge is asked while 8 is still open
        }
        const int nLineas5 = lineas(5);
        ui.olvidar();
        TMantMesas m(c.get());
        m.bAntesDeGrabar = [&] { ejecutar(QString::fromLatin1(k.cOtro)); };
        EXPECT_EQ(m.cambiarMesa(5, k.nDestino), TMantMesas::TCambio::Cambiada);
        EXPECT_TRUE(ui.vio(k.cMensaje)) << ui.textos().join(u'|').toStdString();
        EXPECT_EQ(NUMEROSMESAS(c.get()), QString::fromLatin1(k.cMesas));
        // The origin's lines stay where they were, under their header.
        EXPECT_EQ(lineas(5), QString::fromLatin1(k.cMesas).startsWith(u'5') ? nLineas5 : 0);
        EXPECT_EQ(lineas(k.nDestino), 0);
        EXPECT_TRUE(ui.sinRespuestasPendientes());
    }
}

// The tables grid shows each table's stored header total: after a merge it
// is the total of every line the target now holds, whether or not the
// waiter opens it on the sale screen before looking at the grid again.
TEST(MesasUnidasPG, ElTotalDeLaMesaUnidaEsElDeTodasSusLineas)
{
    BaseDatosPrueba bd;
    GuionPrueba ui;
    REQUIERE_BD(bd);
    HosteleriaPrueba h(bd);
    ASSERT_TRUE(h.ok());
    auto cabecera = [&](qint64 n) {
        return h.valor(QStringLiteral("SELECT tfaccl FROM faccli WHERE tipodoc='TA' AND seriefac='' AND numfac=$1"),
                       {TValor(n)})
            .toDecimal();
    };
    ASSERT_TRUE(h.mesa(5));
    ASSERT_TRUE(h.m->ClickBtnImage("CAFE"));
    ASSERT_TRUE(h.m->ClickBtnImage("BOCATA"));
    ASSERT_TRUE(h.mesa(8));
    ASSERT_TRUE(h.m->ClickBtnImage("CAFE"));
    ASSERT_TRUE(h.m->cerrarMesas());
    EXPECT_EQ(cabecera(5), D("4.7"));
    EXPECT_EQ(cabecera(8), D("1.2"));

    ui.responder(true);
    ASSERT_EQ(TMantMesas(h.con()).cambiarMesa(5, 8), TMantMesas::TCambio::Unida);
    EXPECT_EQ(cabecera(8), D("5.9"));
    // Opened on the screen and left again, it keeps that total.
    ASSERT_TRUE(h.mesa(8));
    ASSERT_TRUE(h.m->cerrarMesas());
    EXPECT_EQ(cabecera(8), D("5.9"));
}
