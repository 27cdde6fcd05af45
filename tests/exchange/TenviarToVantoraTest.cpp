// Tickets written into the older edition's DBF tables (made by python-dbf,
// read back with our reader and with dbfread): stock and units sold of the
// article and of the warehouse, a replaced ticket undone first, a ticket
// kept when replacing is not allowed, the lock held by another program.
#include "exchange/TenviarToVantora.h"

#include "accounting/ContaPrueba.h"
#include "exchange/TDbf.h"
#include "support/GuionPrueba.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

namespace {

class EnviarVantoraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ctx.lOk) << ctx.cError.toStdString();
        ASSERT_TRUE(dir.isValid());
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
            { (rutas::pruebas() + QStringLiteral("/exchange/datos/dbf_oraculo.py")), QStringLiteral("antigua"), dir.path() });
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        hoy = TReloj::hoy();
        ASSERT_TRUE(ctx.sql(QStringLiteral(
            "INSERT INTO cliente (codigoc, rsocialc, cuentac) VALUES ('SINCTA', 'Sin cuenta', '');"
            "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, rsocialc, rec, tarifa, base1, iva1, "
            "tfaccl, modulo) VALUES ('SV', 'T', 5, '%1', 'SINCTA', 'Sin cuenta', '', '', 7.5, 10, 8.25, 'TPV');"
            "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, codart, concepto, cantidad, precio, iva, tlinea) "
            "VALUES ('SV', 'T', 5, 1, 'ART1', 'Chorizo', 3, 2.5, 10, 7.5);"
            "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, ccaja) VALUES "
            "('SV', 'T', 5, 1, 8.25, 8.25, '%1', ''), ('SV', 'T', 5, 0, 0, 1, '%1', '');"
            "DELETE FROM vencimientos;"
            "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, ccaja, fpago) "
            "VALUES ('SV', 'T', 5, 1, '%1', 8.25, 8.25, 0, '', '');")
                                .arg(hoy.toString(Qt::ISODate))));
    }
    std::unique_ptr<TenviarToVantora> envio(bool lBorrar)
    {
        auto e = std::make_unique<TenviarToVantora>(ctx.con(), &ctx.emp());
        e->cEmpresa = dir.path();
        e->almacen = QStringLiteral("A");
        e->lBorrar = lBorrar;
        e->lSaveTTS = true;
        e->dFecha1 = e->dFecha2 = hoy;
        return e;
    }
    // Live rows of an old table: the values of some fields, "|"-joined.
    QStringList filas(const char* cTabla, const QStringList& aCampos) const
    {
        TDbf t;
        EXPECT_TRUE(t.abrir(dir.filePath(QString::fromLatin1(cTabla) + QStringLiteral(".dbf"))));
        QStringList a;
        for (int r = 1; t.ir(r); ++r) {
            if (t.borrado())
                continue;
            QStringList l;
            for (const QString& c : aCampos) {
                const TValor v = t.valor(c);
                l << (v.tipo() == TValor::Tipo::Decimal ? v.toDecimal().toSQL()
                        : v.tipo() == TValor::Tipo::Fecha ? v.toFecha().toString(Qt::ISODate)
                                                          : v.toTexto());
            }
            a << l.join(u'|');
        }
        return a;
    }
    QStringList stock() const
    {
        return filas("articu", { "C_STOCK", "C_UNIV", "C_PTSV", "C_UFVENTA" })
            + filas("almacen", { "C_ALM", "C_CODART", "C_STOCKALM" });
    }
    ContextoConta ctx;
    QTemporaryDir dir;
    QDate hoy;
};

} // namespace

TEST_F(EnviarVantoraTest, TicketDeTresUnidadesYSustitucion)
{
    GuionPrueba ui;
    {
        auto e = envio(false);
        ASSERT_TRUE(e->saveTickets());
        EXPECT_EQ(e->nEnviados, 1);
    }
    const QString cHoy = hoy.toString(Qt::ISODate);
    const QStringList aTrasEnvio{ QStringLiteral("7|3|7.5|") + cHoy, QStringLiteral("B|ART1|4"),
        QStringLiteral("A|ART1|-3") };
    EXPECT_EQ(stock(), aTrasEnvio);
    EXPECT_EQ(filas("faccli", { "C_SERIE", "C_NUMFACCL", "C_CODIGOC", "C_REC", "C_TIPOFCL", "C_TARIFA", "C_TFACCL" }),
        QStringList{ QStringLiteral("T|5|SINCTA|N|S|1|8.25") });
    EXPECT_EQ(filas("lfaccli", { "C_LINEA", "C_CODART", "C_ALM", "C_CANTIDAD", "C_PRECIO" }),
        QStringList{ QStringLiteral("1|ART1|A|3|2.5") });
    // A customer without a ledger account; the payment row without a due number stays out.
    EXPECT_EQ(filas("vtocob", { "C_NVTO", "C_FPAGO", "C_SITVTO", "C_CCCLI" }), QStringList{ QStringLiteral("1|3|L|430000000") });
    EXPECT_EQ(filas("histcob", { "C_NVTO", "C_PTSCOBRA", "C_CCCLI", "C_CONTABIL" }),
        QStringList{ QStringLiteral("1|8.25|430000000|N") });
    EXPECT_EQ(filas("zorvtts", { "CALIAS", "CCLAVE", "NRECNO", "COPER", "CUSUARIO" }),
        QStringList{ QStringLiteral("FACCLI|T      5|1|N|TPV") });

    // Not allowed to replace: told, and nothing changes.
    {
        auto e = envio(false);
        ASSERT_TRUE(e->saveTickets());
        EXPECT_EQ(e->nSaltados, 1);
    }
    EXPECT_TRUE(ui.vio(QStringLiteral("Ya existe el ticket Nº T      5\r\nNo se sustituirá")));
    EXPECT_EQ(stock(), aTrasEnvio);
    // Replacing: the old ticket is undone first, so the stock moves only once.
    {
        auto e = envio(true);
        ASSERT_TRUE(e->saveTickets());
        EXPECT_EQ(e->nEnviados, 1);
    }
    EXPECT_EQ(stock(), aTrasEnvio);
    EXPECT_EQ(filas("faccli", { "C_NUMFACCL" }).size(), 1);
    EXPECT_EQ(filas("lfaccli", { "C_NUMFACCL" }).size(), 1);
    EXPECT_EQ(filas("vtocob", { "C_NUMFACCL" }).size(), 1);
}

// Another terminal holds faccli: the user gives up, nothing is written.
TEST_F(EnviarVantoraTest, FicheroBloqueadoPorOtroTerminal)
{
    GuionPrueba ui;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import fcntl,sys\nf=open(sys.argv[1],'r+b')\nfcntl.lockf(f, fcntl.LOCK_EX, 0, 0)\n"
                           "print('ok', flush=True)\nsys.stdin.read()\n"),
            dir.filePath(QStringLiteral("faccli.dbf")) });
    ASSERT_TRUE(p.waitForReadyRead(20000));
    ui.responder(true); // wait a moment: still in use
    ui.responder(false);
    auto e = envio(false);
    EXPECT_FALSE(e->saveTickets());
    EXPECT_TRUE(ui.vio(TenviarToVantora::MSG_CANCELADO));
    e->end(false);
    p.closeWriteChannel();
    p.waitForFinished(20000);
    EXPECT_TRUE(filas("faccli", { "C_SERIE" }).isEmpty());
    EXPECT_EQ(stock().first(), QStringLiteral("10|0|0|2020-01-01"));

    // No tickets in the dates: told.
    auto e2 = envio(false);
    e2->dFecha1 = e2->dFecha2 = hoy.addDays(-10);
    EXPECT_FALSE(e2->saveTickets());
    EXPECT_TRUE(ui.vio(TenviarToVantora::MSG_SIN_TICKETS));
}

// A ticket goes whole or not at all: an article held by another terminal
// leaves the ticket out (no header, lines or stock) with one message naming
// it; a value too wide for its field likewise, and the other tickets go.
TEST_F(EnviarVantoraTest, TicketEnteroONada)
{
    ASSERT_TRUE(ctx.sql(QStringLiteral(
        "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, rsocialc, tfaccl, modulo) VALUES "
        "('SV', 'T', 6, '%1', 'SINCTA', 'Sin cuenta', 1234567890.5, 'TPV');"
        "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, codart, concepto, cantidad, precio, iva, tlinea) "
        "VALUES ('SV', 'T', 6, 1, 'ART1', 'Chorizo', 1, 1, 10, 1);")
                            .arg(hoy.toString(Qt::ISODate))));
    const QStringList aStockInicial{ QStringLiteral("10|0|0|2020-01-01"), QStringLiteral("B|ART1|4") };
    {
        // Another terminal is changing the article's record.
        TDbf otro;
        ASSERT_TRUE(otro.abrir(dir.filePath(QStringLiteral("articu.dbf")), TDbf::Modo::Escritura));
        ASSERT_TRUE(otro.bloqueaRegistro(1));
        GuionPrueba ui;
        auto e = envio(false);
        ASSERT_TRUE(e->saveTickets());
        EXPECT_EQ(e->nEnviados, 0);
        EXPECT_EQ(e->nSaltados, 2);
        EXPECT_EQ(ui.textos().size(), 1) << ui.textos().join(u'\n').toStdString();
        const QString m = ui.textos().join(u'\n');
        EXPECT_TRUE(m.contains(QStringLiteral("Ticket T 5: artículo ART1 en uso por otro terminal"))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("Ticket T 6: artículo ART1"))) << m.toStdString();
        e->end(false);
    }
    EXPECT_TRUE(filas("faccli", { "C_SERIE" }).isEmpty());
    EXPECT_TRUE(filas("lfaccli", { "C_SERIE" }).isEmpty());
    EXPECT_TRUE(filas("vtocob", { "C_SERIE" }).isEmpty());
    EXPECT_TRUE(filas("histcob", { "C_SERIE" }).isEmpty());
    EXPECT_EQ(stock(), aStockInicial);

    // Free again: ticket 5 goes; ticket 6's total does not fit its field,
    // so neither it nor its stock movement is written, and the message says why.
    GuionPrueba ui;
    auto e = envio(false);
    ASSERT_TRUE(e->saveTickets());
    EXPECT_EQ(e->nEnviados, 1);
    EXPECT_EQ(e->nSaltados, 1);
    ASSERT_EQ(ui.textos().size(), 1) << ui.textos().join(u'\n').toStdString();
    EXPECT_TRUE(ui.textos().first().contains(QStringLiteral("Ticket T 6: faccli: El valor 1234567890.50 no cabe en el campo C_TFACCL")))
        << ui.textos().first().toStdString();
    EXPECT_EQ(filas("faccli", { "C_NUMFACCL", "C_TFACCL" }), QStringList{ QStringLiteral("5|8.25") });
    EXPECT_EQ(filas("lfaccli", { "C_NUMFACCL" }), QStringList{ QStringLiteral("5") });
    EXPECT_EQ(stock().first(), QStringLiteral("7|3|7.5|") + hoy.toString(Qt::ISODate));
}
