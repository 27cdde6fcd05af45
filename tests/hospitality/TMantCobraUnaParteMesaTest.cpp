// Splitting a table's ticket on the real PostgreSQL: lines of one sale shown
// as one (never lines at different prices or discounts), units and lines
// across and back, the new account's number from 901, the sum of both parts
// equal to the table's total to the cent, a failure in the middle and a
// table held by another terminal that change nothing.
#include "HosteleriaPrueba.h"

#include "db/TMySQLdataset.h"
#include "db/TSQLlock.h"
#include "hospitality/TMantCobraUnaParteMesa.h"
#include "hospitality/TMantMesas.h"

namespace {

class DividirPG : public ::testing::Test {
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
    // "quantity x description" of each row.
    static QStringList filas(const TMarrayDataSet& m)
    {
        QStringList a;
        for (int i = 1; i <= m.RecCount(); ++i)
            a << m.fieldGetFromRecno(m.fieldPos("cantidad"), i).toDecimal().toSQL() + u'x' +
                     m.fieldGetFromRecno(m.fieldPos("codart"), i).toTexto().trimmed();
        return a;
    }
    QString idsLineas(qint64 n)
    {
        TQuery q(c.get());
        QStringList a;
        if (q.Query("SELECT id, cantidad FROM lineasdoc WHERE tipodoc='TA' AND seriefac='' AND numfac=$1 ORDER BY id", {TValor(n)}))
            for (int i = 0; i < q.nRows(); ++i)
                a << q.valor(i, 0).toDecimal().toSQL() + u':' + q.valor(i, 1).toDecimal().toSQL();
        return a.join(u',');
    }
};

} // namespace

TEST_F(DividirPG, SoloSeJuntanLasLineasDeLaMismaVenta)
{
    ASSERT_TRUE(ABRIRMESA(c.get(), 5, {{"CAFE", "1", "1.2"}, {"BOCATA", "1", "3.5"}, {"CAFE", "1", "1.2"},
                                       {"CAFE", "1", "0"}, {"BOCATA", "1", "3.5", "50"}}));
    TMantCobraUnaParteMesa d(c.get(), 5);
    ASSERT_TRUE(d.cargar());
    EXPECT_EQ(d.oMemTicketOrigen.cName(), "CUENTA");
    EXPECT_EQ(filas(d.oMemTicketOrigen), (QStringList{"2xCAFE", "1xBOCATA", "1xCAFE", "1xBOCATA"}));
    EXPECT_EQ(d.totalOrigen(), TOTALMESA(c.get(), 5));
    // A table without lines: nothing to split.
    ASSERT_TRUE(ABRIRMESA(c.get(), 6, {}));
    EXPECT_FALSE(TMantCobraUnaParteMesa(c.get(), 6).cargar());
}

TEST_F(DividirPG, UnidadesYLineasDeUnLadoAlOtro)
{
    ASSERT_TRUE(ABRIRMESA(c.get(), 5, {{"A2", "3", "2.5"}, {"CAFE", "1", "1.2"}}));
    TMantCobraUnaParteMesa d(c.get(), 5);
    ASSERT_TRUE(d.cargar());
    EXPECT_TRUE(d.addLinea(1));
    EXPECT_TRUE(d.delOne(1));
    EXPECT_EQ(filas(d.oMemTicketDestino), QStringList{"2xA2"});
    EXPECT_EQ(filas(d.oMemTicketOrigen), (QStringList{"1xA2", "1xCAFE"}));
    EXPECT_EQ(d.totalDestino(), D("5"));
    EXPECT_TRUE(d.addOne(2));
    EXPECT_FALSE(d.addOne(2)); // no coffee left
    EXPECT_TRUE(d.delLinea(2));
    EXPECT_EQ(filas(d.oMemTicketDestino), QStringList{"2xA2"});
    EXPECT_FALSE(d.delOne(3));
}

TEST_F(DividirPG, LaNuevaCuentaEsLaPrimeraLibreDesde901)
{
    ASSERT_TRUE(ABRIRMESA(c.get(), 5, {{"CAFE", "2", "1.2"}}));
    ASSERT_TRUE(ABRIRMESA(c.get(), 901, {}));
    ASSERT_TRUE(ABRIRMESA(c.get(), 902, {}));
    TMantCobraUnaParteMesa d(c.get(), 5);
    ASSERT_TRUE(d.cargar());
    EXPECT_EQ(d.siguienteCuenta(), 903);
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa; INSERT INTO faccli (tipodoc, seriefac, numfac) "
                            "SELECT 'TA', '', n FROM generate_series(903, 999) n"));
    ASSERT_TRUE(d.addOne(1));
    const QString cAntes = idsLineas(5);
    EXPECT_EQ(d.grabar(), 0);
    EXPECT_TRUE(ui.vio(MSG_MAXIMO_CUENTAS));
    EXPECT_EQ(idsLineas(5), cAntes);
}

TEST_F(DividirPG, LasDosPartesSumanElTotalDeLaMesa)
{
    const struct {
        const char* cCaso;
        QList<LineaMesa> aLineas;
        QList<QPair<char, int>> aPasos; // 'L' line right, '1' one unit right, '-' one back (row)
        const char* cMesa;              // lines left on the table
        const char* cCuenta;            // lines of the new account
    } aCasos[] = {
        {"una unidad", {{"CAFE", "3", "1.2"}}, {{'1', 1}}, "2xCAFE", "1xCAFE"},
        {"todo", {{"CAFE", "2", "1.2"}, {"CARNE", "1", "18.75"}}, {{'L', 1}, {'L', 2}}, "", "2xCAFE,1xCARNE"},
        {"precios distintos", {{"CAFE", "1", "0"}, {"CAFE", "1", "1.2"}}, {{'L', 1}}, "1xCAFE", "1xCAFE"},
        {"descuento con tercios", {{"CARNE", "3", "18.75", "10"}}, {{'1', 1}}, "2xCARNE", "1xCARNE"},
        {"ida y vuelta", {{"BOCATA", "3", "3.33", "7"}, {"TARTA", "1", "4"}}, {{'L', 1}, {'-', 1}, {'1', 2}},
         "1xBOCATA", "2xBOCATA,1xTARTA"},
    };
    qint64 nMesa = 10;
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cCaso);
        ++nMesa;
        ASSERT_TRUE(ABRIRMESA(c.get(), nMesa, k.aLineas));
        const TDecimal nTotal = TOTALMESA(c.get(), nMesa);
        TMantCobraUnaParteMesa d(c.get(), nMesa);
        ASSERT_TRUE(d.cargar());
        for (const auto& p : k.aPasos)
            ASSERT_TRUE(p.first == 'L' ? d.addLinea(p.second) : p.first == '1' ? d.addOne(p.second) : d.delOne(p.second));
        EXPECT_EQ(d.totalOrigen() + d.totalDestino(), nTotal);
        const qint64 nCuenta = d.grabar();
        ASSERT_GE(nCuenta, 901);
        TMantCobraUnaParteMesa mesa(c.get(), nMesa), cuenta(c.get(), nCuenta);
        mesa.cargar();
        ASSERT_TRUE(cuenta.cargar());
        EXPECT_EQ(filas(mesa.oMemTicketOrigen).join(u','), QString::fromLatin1(k.cMesa));
        EXPECT_EQ(filas(cuenta.oMemTicketOrigen).join(u','), QString::fromLatin1(k.cCuenta));
        EXPECT_EQ(TOTALMESA(c.get(), nMesa) + TOTALMESA(c.get(), nCuenta), nTotal);
        EXPECT_EQ((TOTALMESA(c.get(), nMesa) + TOTALMESA(c.get(), nCuenta)).round(2), nTotal.round(2));
    }
}

// The tables grid shows each account with what its lines add up to at the
// cent, the new account of a split included, before any sale screen has
// opened and saved it.
TEST_F(DividirPG, ElCuadroDeMesasMuestraElImporteDeLaNuevaCuenta)
{
    ASSERT_TRUE(ABRIRMESA(c.get(), 5, {{"CAFE", "3", "1.2"}, {"CARNE", "1", "18.75", "10"}, {"BOCATA", "2", "3.33", "7"}}));
    TMantCobraUnaParteMesa d(c.get(), 5);
    ASSERT_TRUE(d.cargar());
    ASSERT_TRUE(d.addOne(1));   // a coffee
    ASSERT_TRUE(d.addLinea(2)); // the steak, 16.875
    ASSERT_TRUE(d.addOne(3));   // a sandwich, 3.0969
    ASSERT_EQ(d.grabar(), 901);
    const TMarrayDataSet m = TMantMesas(c.get()).cuentas();
    ASSERT_EQ(m.RecCount(), 2);
    const QList<QPair<qint64, const char*>> aEsperadas{{5, "5.50"}, {901, "21.18"}};
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(m.fieldGetFromRecno(m.fieldPos("numfac"), i).toDecimal(), TDecimal(aEsperadas[i - 1].first));
        EXPECT_EQ(m.fieldGetFromRecno(m.fieldPos("tfaccl"), i).toDecimal(), D(aEsperadas[i - 1].second)) << i;
    }
}

TEST_F(DividirPG, UnFalloOUnaMesaBloqueadaNoCambianNada)
{
    ASSERT_TRUE(ABRIRMESA(c.get(), 5, {{"CAFE", "2", "1.2"}, {"BOCATA", "1", "3.5"}}));
    const QString cAntes = idsLineas(5);
    {
        TMantCobraUnaParteMesa d(c.get(), 5);
        ASSERT_TRUE(d.cargar());
        ASSERT_TRUE(d.addLinea(1));
        d.bTrasBorrar = [] { return false; };
        EXPECT_EQ(d.grabar(), 0);
    }
    EXPECT_EQ(idsLineas(5), cAntes);
    EXPECT_EQ(NUMEROSMESAS(c.get()), "5");

    TPGconnection otro(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
    ASSERT_TRUE(otro.Connect());
    TMySQLdataset ds(&otro, "faccli");
    ASSERT_TRUE(ds.Open());
    TQuery q(c.get());
    ASSERT_TRUE(q.Query("SELECT id FROM faccli WHERE tipodoc='TA' AND numfac=5") && q.nRows() == 1);
    ASSERT_TRUE(ds.LoadReg(q.valor(0, 0).toDecimal().toLongLong()));
    ASSERT_TRUE(TSQLlock::de(otro).Lock(ds));
    ui.olvidar();
    TMantCobraUnaParteMesa d(c.get(), 5);
    ASSERT_TRUE(d.cargar());
    ASSERT_TRUE(d.addLinea(1));
    EXPECT_EQ(d.grabar(), 0);
    EXPECT_TRUE(ui.vio(TSQLlock::MSG_NO_EDITAR));
    EXPECT_EQ(idsLineas(5), cAntes);
    EXPECT_EQ(NUMEROSMESAS(c.get()), "5");
}

// Lines whose comanda went and lines still to send, or of different
// batches, are never one line; a part split off takes its share of the
// boxes, units and kilos, and both sides add up to the line.
TEST_F(DividirPG, LaComandaElLoteYLasCajasSiguenALaParte)
{
    ASSERT_TRUE(ABRIRMESA(c.get(), 5, {{"CAFE", "1", "1.2"}, {"CAFE", "1", "1.2"}, {"CARNE", "1", "18.75"},
                                       {"CARNE", "1", "18.75"}, {"BOCATA", "12", "3.5"}}));
    TQuery q(c.get());
    ASSERT_TRUE(q.Query("UPDATE lineasdoc SET comandacerrada = (linea = 1), numlotei = CASE linea WHEN 3 THEN 'L1' "
                        "WHEN 4 THEN 'L2' ELSE '' END, cajas = CASE linea WHEN 5 THEN 4 ELSE 0 END, "
                        "unidades = CASE linea WHEN 5 THEN 12 ELSE 0 END, tkilos = CASE linea WHEN 5 THEN 6 ELSE 0 END "
                        "WHERE tipodoc='TA' AND numfac=5"));
    TMantCobraUnaParteMesa d(c.get(), 5);
    ASSERT_TRUE(d.cargar());
    EXPECT_EQ(filas(d.oMemTicketOrigen), (QStringList{"1xCAFE", "1xCAFE", "1xCARNE", "1xCARNE", "12xBOCATA"}));
    ASSERT_TRUE(d.addOne(5, TDecimal(5)));
    const auto v = [](const TMarrayDataSet& m, int n, const char* c) {
        return m.fieldGetFromRecno(m.fieldPos(QString::fromLatin1(c)), n).toDecimal();
    };
    EXPECT_EQ(v(d.oMemTicketDestino, 1, "unidades"), TDecimal(5));
    EXPECT_EQ(v(d.oMemTicketDestino, 1, "cajas"), D("1.666667"));
    EXPECT_EQ(v(d.oMemTicketDestino, 1, "tkilos"), D("2.5"));
    EXPECT_EQ(v(d.oMemTicketOrigen, 5, "unidades"), TDecimal(7));
    EXPECT_EQ(v(d.oMemTicketOrigen, 5, "cajas") + v(d.oMemTicketDestino, 1, "cajas"), TDecimal(4));
    ASSERT_TRUE(d.addOne(2)); // the coffee still to send
    const qint64 nCuenta = d.grabar();
    ASSERT_GE(nCuenta, 901);
    TQuery s(c.get());
    ASSERT_TRUE(s.Query("SELECT sum(cajas), sum(unidades), sum(tkilos), count(*) FILTER (WHERE comandacerrada) "
                        "FROM lineasdoc WHERE tipodoc='TA' AND numfac IN (5, $1)",
                        {TValor(nCuenta)}));
    EXPECT_EQ(s.valor(0, 0).toDecimal(), TDecimal(4));
    EXPECT_EQ(s.valor(0, 1).toDecimal(), TDecimal(12));
    EXPECT_EQ(s.valor(0, 2).toDecimal(), TDecimal(6));
    EXPECT_EQ(s.valor(0, 3).toDecimal(), TDecimal(1));
    ASSERT_TRUE(s.Query("SELECT comandacerrada FROM lineasdoc WHERE tipodoc='TA' AND numfac=$1 AND trim(codart)='CAFE'",
                        {TValor(nCuenta)}));
    ASSERT_EQ(s.nRows(), 1) << idsLineas(nCuenta).toStdString() << " / " << idsLineas(5).toStdString();
    EXPECT_FALSE(s.valor(0, 0).toLogico()) << "the unsent coffee keeps its comanda to send";
}

// The split works on the lines it read: another terminal that added to the
// table, or charged it, meanwhile makes it say so and change nothing; the
// same lines written again under new ids (the table left and saved) do not.
TEST_F(DividirPG, LaMesaCambiadaEntreTantoNoSeParte)
{
    const struct {
        const char* nombre;
        const char* cSql; // what another terminal does while the split is on screen
        bool lCambia;
    } aCasos[] = {
        {"la misma mesa grabada de nuevo",
         "UPDATE lineasdoc SET id = nextval(pg_get_serial_sequence('lineasdoc', 'id')) WHERE numfac=5", false},
        {"otro terminal añade una línea",
         "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, codart, concepto, cantidad, precioii, tlineaii) VALUES "
         "('TA', '', 5, 'TARTA', 'Tarta', 1, 4, 4)",
         true},
        {"otro terminal la cobra", "DELETE FROM lineasdoc WHERE numfac=5", true},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nombre);
        ASSERT_TRUE(bd.ejecutar("DELETE FROM empresa_empresa.lineasdoc; DELETE FROM empresa_empresa.faccli"));
        ASSERT_TRUE(ABRIRMESA(c.get(), 5, {{"CAFE", "2", "1.2"}, {"BOCATA", "1", "3.5"}}));
        TMantCobraUnaParteMesa d(c.get(), 5);
        ASSERT_TRUE(d.cargar());
        ASSERT_TRUE(d.addLinea(1));
        ASSERT_TRUE(bd.ejecutar(QStringLiteral("SET search_path TO empresa_empresa;") + QString::fromUtf8(k.cSql)));
        const QString cAntes = idsLineas(5);
        ui.olvidar();
        const qint64 n = d.grabar();
        if (!k.lCambia) {
            EXPECT_EQ(n, 901) << ui.textos().join('|').toStdString();
            continue;
        }
        EXPECT_EQ(n, 0);
        ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join('|').toStdString();
        EXPECT_EQ(ui.vistos()[0].texto, MSG_MESA_CAMBIADA.arg(5));
        EXPECT_EQ(idsLineas(5), cAntes);
        EXPECT_EQ(NUMEROSMESAS(c.get()), "5");
    }
}
