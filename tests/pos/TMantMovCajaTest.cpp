// Cash movements on the real server: kind and bank as a table of cases
// (row, concept, bank balance), amounts refused, receipts asked again and
// again, a bank that is gone, the smart machine's amount, and the close
// that counts them.
#include "CashDroFalso.h"
#include "ContextoTPV.h"

#include "db/TMySQLdataset.h"
#include "documents/DatosDocPrueba.h"
#include "pos/TMantCierreCaja.h"
#include "pos/TMantCobrosTPV.h"
#include "pos/TMantMovCaja.h"
#include "support/GuionPrueba.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Shared setup for each cash-movement test: a bank with start balance 1000, movements 50 and
// balance 1050, series 26 and 27 with 26 as default, and every receipt print sent to aImpresos
// instead of a printer.
struct MovPrueba {
    ContextoTPV c;
    RelojFijo oReloj;
    GuionPrueba ui;
    QList<qint64> aImpresos;
    bool ok = false;
    MovPrueba()
    {
        ok = c.ok && c.bd.ejecutar("SET search_path TO empresa_empresa;"
                                   "INSERT INTO banco (cbanco, nbanco, sibanco, ptsmovb, sabanco) VALUES "
                                   "('572000001', 'Banco Uno', 1000, 50, 1050);"
                                   "INSERT INTO series (serie, nombre) VALUES ('26', 'Caja 26'), ('27', 'Caja 27')");
        c.p->serieDEFECTO = QStringLiteral("26");
        // The print hook is static, so it must be cleared in the destructor or a later test would
        // append into a fixture that no longer exists.
        TMantMovCaja::bImprimir = [this](qint64 n) { aImpresos << n; };
    }
    ~MovPrueba() { TMantMovCaja::bImprimir = nullptr; }
    // Unqualified table names resolve to empresa_empresa through search_path, so the checks can
    // read histcobpag and banco by bare name.
    QString sql(const QString& s) const { return c.bd.valor("SET search_path TO empresa_empresa; " + s); }
};

// The ASSERTs return from the enclosing test body, so this macro can only be used directly inside
// a TEST.
#define PREPARA_MOV(f)                                                                                               \
    MovPrueba f;                                                                                                     \
    ASSERT_TRUE(f.c.bd.ok()) << f.c.bd.error().toStdString();                                                        \
    ASSERT_TRUE(f.ok)

} // namespace

TEST(TMantMovCaja, TipoYBanco)
{
    PREPARA_MOV(f);
    TMantMovCaja m(f.c.p->oMySQL.get());
    const QStringList aSeries = m.aSeries();
    // The default series comes first in the list and appears only once even though it is also an
    // ordinary series.
    EXPECT_EQ(aSeries.value(0), QStringLiteral("26")) << "the default series first";
    EXPECT_TRUE(aSeries.contains("27"));
    EXPECT_EQ(aSeries.count("26"), 1);
    const QStringList aBancos = m.aBancos();
    ASSERT_EQ(aBancos, QStringList({BANCO_NINGUNO, "572000001 - Banco Uno"}));
    const struct {
        bool lEntrada;
        bool lBanco;
        const char* cTipo;
        const char* cConcepto;
        const char* cCcaja;
        const char* cPtsmovb;
        const char* cSabanco;
    } aCasos[] = {
        {true, false, "ME", "Entrada de dinero", "", "50.000000", "1050.000000"},
        {true, true, "EB", "Entrada de dinero desde 572000001 - Banco Uno", "572000001", "62.500000", "1062.500000"},
        {false, false, "MS", "Salida de dinero", "", "62.500000", "1062.500000"},
        {false, true, "SB", "Salida de dinero a 572000001 - Banco Uno", "572000001", "50.000000", "1050.000000"},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cTipo);
        m.lEntrada = k.lEntrada;
        m.cBanco = k.lBanco ? aBancos[1] : BANCO_NINGUNO;
        m.cConcepto = m.conceptoPorDefecto();
        EXPECT_EQ(m.cConcepto, QString::fromUtf8(k.cConcepto));
        EXPECT_EQ(m.tipodoc(), QString::fromLatin1(k.cTipo));
        m.nImporte = D("12.5");
        // Answers no to the receipt question so that aceptar prints nothing.
        f.ui.responder(false);
        ASSERT_TRUE(m.aceptar());
        // The expected date and hour are constants, so the saved row must not follow the real
        // clock; ccaja holds only the bank code, taken from the "code - name" entry.
        EXPECT_EQ(f.sql(QStringLiteral("SELECT tipodoc||'|'||seriefac||'|'||numfac||'|'||ptsvto||'|'||ptscobra||'|'||"
                                       "fechacob||'|'||hora||'|'||observa||'|'||ccaja||'|'||modulo||'|'||fpagotpv FROM "
                                       "histcobpag WHERE id = %1")
                            .arg(m.nIdGrabado)),
                  QStringLiteral("%1|26|0|12.500000|12.500000|2026-03-10|10:15|%2|%3|TPV|Efectivo")
                      .arg(QString::fromLatin1(k.cTipo), QString::fromUtf8(k.cConcepto), QString::fromLatin1(k.cCcaja)));
        EXPECT_EQ(f.sql("SELECT ptsmovb || ' ' || sabanco FROM banco"),
                  QString::fromLatin1(k.cPtsmovb) + u' ' + QString::fromLatin1(k.cSabanco));
    }
    // Back to no bank: the concept and the kind follow.
    m.lEntrada = false;
    // Setting a bank and then removing it checks that the concept and kind are worked out from the
    // current bank, not left over from the previous one.
    m.cBanco = aBancos[1];
    m.cBanco = BANCO_NINGUNO;
    EXPECT_EQ(m.conceptoPorDefecto(), QStringLiteral("Salida de dinero"));
    EXPECT_EQ(m.tipodoc(), QStringLiteral("MS"));

    // The movements count in the register's close.
    TMySQLdataset ds(f.c.p->oMySQL.get(), QStringLiteral("cierrac"));
    ASSERT_TRUE(ds.Open());
    TMantCierreCaja z(f.c.p->oMySQL.get(), &ds);
    // The close runs on a new, unsaved row of cierrac, and Cancel at the end discards it, so
    // nothing is written.
    ds.AddNew();
    z.LoadDEFAULT(QStringLiteral("26"));
    ASSERT_TRUE(z.calculaCierre());
    // Each of the four kinds was recorded once for 12.5, so entries and exits by cash and by bank
    // each total 12.5, and the expected total is zero.
    for (const char* c : {"ev", "eb", "sv", "sb"})
        EXPECT_EQ(ds.get(QString::fromLatin1(c)).toDecimal(), D("12.5")) << c;
    EXPECT_EQ(ds.get("ptst").toDecimal(), TDecimal(0));
    ds.Cancel();
}

TEST(TMantMovCaja, ImportesYJustificantes)
{
    PREPARA_MOV(f);
    TMantMovCaja m(f.c.p->oMySQL.get());
    // Zero, negative and sub-cent amounts all get the same message, and none of them writes a row.
    for (const char* c : {"0", "-3", "0.004"}) {
        f.ui.olvidar();
        m.nImporte = D(c);
        EXPECT_FALSE(m.aceptar()) << c;
        ASSERT_EQ(f.ui.vistos().size(), 1u);
        EXPECT_EQ(f.ui.vistos()[0].texto, MSG_IMPORTE_CERO);
        EXPECT_EQ(f.ui.vistos()[0].titulo, TIT_RECTIFIQUE);
    }
    EXPECT_EQ(f.sql("SELECT count(*) FROM histcobpag"), QStringLiteral("0"));
    // Two receipts, then no.
    m.nImporte = D("5");
    // Each yes prints one more copy and asks again; the final no stops it, so the same id is
    // printed twice.
    f.ui.responder(true);
    f.ui.responder(true);
    f.ui.responder(false);
    ASSERT_TRUE(m.aceptar());
    EXPECT_EQ(f.aImpresos, QList<qint64>({m.nIdGrabado, m.nIdGrabado}));
    // F9: no question.
    ASSERT_TRUE(m.aceptar(false));
    EXPECT_EQ(f.aImpresos.size(), 2);
    EXPECT_TRUE(f.ui.sinRespuestasPendientes());
    // A bank deleted meanwhile: the movement stands, no bank changes.
    m.cBanco = QStringLiteral("572000009 - Banco Ido");
    ASSERT_TRUE(m.aceptar(false));
    EXPECT_EQ(f.sql(QStringLiteral("SELECT tipodoc || ccaja FROM histcobpag WHERE id = %1").arg(m.nIdGrabado)),
              QStringLiteral("EB572000009"));
    EXPECT_EQ(f.sql("SELECT ptsmovb FROM banco"), QStringLiteral("50.000000"));
}

// With a smart machine: what it reports is recorded, not what was typed; a
// report of nothing records nothing.
TEST(TMantMovCaja, ConCajonInteligente)
{
    PREPARA_MOV(f);
    // The destructor clears the static hardware hooks even when an ASSERT leaves the test early.
    struct Ganchos {
        Ganchos() { INSTALARCASHDRO(); }
        ~Ganchos()
        {
            THardware::bCajonInteligenteActivo = nullptr;
            THardware::bCrearCajonInteligente = nullptr;
        }
    } oGanchos;
    for (const auto& [cEstado, lGraba] : {std::pair{"F:4000:0", true}, std::pair{"F:0:0", false}}) {
        SCOPED_TRACE(cEstado);
        CashDroFalso mq(QJsonObject{{"name", "u"}, {"password", "p"}, {"estados", QJsonArray{cEstado}}});
        ASSERT_TRUE(mq.ok());
        {
            // This machine exists only to prepare the fake and is destroyed before setTPV builds
            // the terminal's own one.
            TCajonCashDro c(f.c.p->oHardware->idUniqueTerminal);
            mq.prepara(c);
        }
        f.c.p->oHardware->setTPV({{"lcajoninteligente", true}});
        auto* oMaquina = dynamic_cast<TCajonCashDro*>(f.c.p->oHardware->oCajon.get());
        ASSERT_NE(oMaquina, nullptr);
        // A short polling pause keeps the loop fast.
        oMaquina->nPausaSondeoMs = 5;
        TMantMovCaja m(f.c.p->oMySQL.get());
        int nOcultado = 0;
        // Counts the times the screen is hidden, which happens exactly once per acceptance.
        m.bMostrar = [&](bool l) { nOcultado += l ? 0 : 1; };
        m.nImporte = D("25");
        // Only a recorded movement reaches the receipt question.
        if (lGraba)
            f.ui.responder(false);
        EXPECT_EQ(m.aceptar(), lGraba);
        EXPECT_EQ(nOcultado, 1);
        EXPECT_TRUE(mq.operaciones().contains("startOperation:17"));
        // string_agg covers every row, so after the second pass there must still be just the
        // 40.000000 row that came from the machine's 4000.
        EXPECT_EQ(f.sql("SELECT string_agg(ptsvto || '/' || ptscobra, ' ') FROM histcobpag"),
                  QStringLiteral("40.000000/40.000000")) << "the second one records nothing";
        f.c.p->oHardware->setTPV({});
    }
}

// An operation left open at the machine, settled when the terminal's machine
// is made at the next start: finished there, what it took is booked as a
// cash movement of the default series; not finished, it is cancelled (the
// machine gives the money back) and nothing is booked.
TEST(TMantMovCaja, OperacionAbiertaSeSaldaAlArrancar)
{
    PREPARA_MOV(f);
    struct Ganchos {
        Ganchos() { INSTALARCASHDRO(); }
        ~Ganchos()
        {
            THardware::bCajonInteligenteActivo = nullptr;
            THardware::bCrearCajonInteligente = nullptr;
            TCajonCashDro::bApuntarRecuperada = nullptr;
        }
    } oGanchos;
    // In the finished state, 2000 minus 770 is booked as 12.30 on series 26, with the operation
    // number in the concept; the unfinished state books nothing.
    for (const auto& [cEstado, cFilas] : {std::pair{"F:2000:-770", "ME 26 12.300000 CashDro transacción 777"},
                                         std::pair{"E:500:0", ""}}) {
        SCOPED_TRACE(cEstado);
        // Each pass starts with no movements, so the aggregate sees only this start's booking.
        ASSERT_TRUE(f.c.bd.ejecutar("DELETE FROM empresa_empresa.histcobpag"));
        CashDroFalso mq(QJsonObject{{"name", "u"}, {"password", "p"}, {"estados", QJsonArray{cEstado}}});
        ASSERT_TRUE(mq.ok());
        {
            TCajonCashDro c(f.c.p->oHardware->idUniqueTerminal);
            mq.prepara(c);
            // Leaving the operation number in the machine's file is what marks an operation as
            // still open when the next machine is created.
            QFile o(c.rutaOperacion());
            ASSERT_TRUE(o.open(QIODevice::WriteOnly));
            o.write("777");
        }
        f.ui.olvidar();
        f.c.p->oHardware->setTPV({{"lcajoninteligente", true}});
        // finishOperation is expected exactly when nothing was booked, that is, when the open
        // operation is cancelled.
        EXPECT_EQ(mq.operaciones().contains("finishOperation:2"), QString(cFilas).isEmpty());
        EXPECT_EQ(f.sql("SELECT coalesce(string_agg(tipodoc || ' ' || seriefac || ' ' || ptscobra || ' ' || observa, "
                        "'|'), '') FROM histcobpag WHERE numfac = 0 AND modulo = 'TPV' AND fpagotpv = 'Efectivo'"),
                  QString::fromUtf8(cFilas));
        EXPECT_EQ(f.ui.vistos().size(), 1u) << f.ui.textos().join(u'|').toStdString();
        f.c.p->oHardware->setTPV({});
    }
}
