// A document's money at the cent through the real save, invoicing, posting
// and printing: the invoice made from a delivery note that printed 82,97
// while its rows added up to 82,98, the counter ticket of 11.965, and a few
// dozen generated tickets and invoices whose stored header, dues, printed
// quotas and journal entry all carry the same cents.
#include "ContaPrueba.h"

#include "documents/TImportesDoc.h"
#include "reports/ApoyoInformes.h"
#include "reports/TEntornoInformes.h"
#include "reports/TInformeSQL.h"
#include "sales/TGenFaccli.h"
#include "support/GuionPrueba.h"

#include <QFile>
#include <random>

namespace {

class TMantFacturaCentimos : public TMantTPV {
public:
    using TMantTPV::TMantTPV;
    QString getModulo() const override { return QString(); }
};

// The customer invoice layout as installed, in the configuration schema,
// and the report runner on the test's connections.
void INSTALAFACTURA(TPGconnection* oConfig, TPGconnection* oEmpresa)
{
    TEntornoInformes& r = ENTORNOINFORMES();
    r = TEntornoInformes();
    r.oConfig = oConfig;
    r.oEmpresa = oEmpresa;
    QFile l(DISENOSINICIALES(QStringLiteral("faccli_Factura.lst")));
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    oConfig->exec(QStringLiteral("DELETE FROM informes WHERE nombre = 'faccli'"));
    ASSERT_TRUE(oConfig->exec(QStringLiteral("INSERT INTO informes (nombre, letiqueta, titulo, informe) "
                                             "VALUES ('faccli', false, 'Factura', $1)"),
                              {TValor(l.readAll())}));
}

// The invoice printed through the report runner on a printer that writes
// a PDF, as pdftotext reads it.
QString FACTURAIMPRESA(TEntornoPrueba& e, const QString& cSerie, qint64 nNumero)
{
    e.backend.aImpresoras = {QStringLiteral("PRUEBA")};
    e.backend.aImpresos.clear();
    TInformeSQL o(QStringLiteral("faccli"), nullptr,
                  {{1, TValor(cSerie)}, {2, TValor(cSerie)}, {3, TValor(nNumero)}, {4, TValor(nNumero)}});
    o.run(1, QStringLiteral("PRUEBA"));
    return e.backend.aImpresos.isEmpty() ? QString() : PDFTEXTO(e.backend.aImpresos.first());
}

// The quotas a layout's own query gives for one document: the invoice's
// (three slots with their surcharge) or the ticket's (six slots, VAT only).
std::array<TCuotaIva, 6> CUOTASDELDISENO(TPGconnection* oCon, const QString& cSerie, qint64 nNumero,
                                         const QString& cDiseno = QStringLiteral("faccli_Factura.lst"))
{
    std::array<TCuotaIva, 6> a{};
    const bool lTicket = cDiseno.startsWith(u"ticket");
    QFile l(DISENOSINICIALES(cDiseno));
    if (!l.open(QIODevice::ReadOnly))
        return a;
    QString cQuery;
    for (const QString& c : QString::fromUtf8(l.readAll()).split(u'\n'))
        if (c.startsWith(QStringLiteral("QUERY=")))
            cQuery = c.mid(6).trimmed();
    cQuery.replace(QStringLiteral("#1#"), cSerie).replace(QStringLiteral("#2#"), cSerie);
    cQuery.replace(QStringLiteral("#3#"), QString::number(nNumero));
    cQuery.replace(QStringLiteral("#4#"), QString::number(nNumero));
    TQuery q(oCon);
    if (!q.Query(cQuery) || q.nRows() == 0) {
        ADD_FAILURE() << q.cError().toStdString();
        return a;
    }
    for (int n = 1; n <= (lTicket ? 6 : 3); ++n) {
        a[size_t(n - 1)].cuotaIva = q.valor(0, QStringLiteral("cuotaiva%1").arg(n)).toDecimal();
        if (!lTicket)
            a[size_t(n - 1)].cuotaRe = q.valor(0, QStringLiteral("cuotare%1").arg(n)).toDecimal();
    }
    return a;
}

// A stored header's slots and the quotas every consumer reads from them.
struct TCabeceraLeida {
    std::array<TSlotBase, 6> aSlots{};
    TDecimal neto, iva, re, total;
    std::array<TCuotaIva, 6> cuotas() const { return CUOTASCABECERA(aSlots, iva, re); }
};

TCabeceraLeida LEECABECERA(TPGconnection* oCon, const QString& cSerie, qint64 nNumero)
{
    TCabeceraLeida c;
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("SELECT * FROM faccli WHERE tipodoc = 'SV' AND seriefac = $1 AND numfac = $2"),
                 {cSerie, TValor(nNumero)}) ||
        q.nRows() == 0) {
        ADD_FAILURE() << "sin cabecera " << cSerie.toStdString() << nNumero;
        return c;
    }
    for (int n = 1; n <= 6; ++n)
        c.aSlots[size_t(n - 1)] = {q.valor(0, QStringLiteral("base%1").arg(n)).toDecimal(),
                                   q.valor(0, QStringLiteral("iva%1").arg(n)).toDecimal(),
                                   q.valor(0, QStringLiteral("re%1").arg(n)).toDecimal()};
    c.neto = q.valor(0, QStringLiteral("netofcli")).toDecimal();
    c.iva = q.valor(0, QStringLiteral("tptsiva")).toDecimal();
    c.re = q.valor(0, QStringLiteral("tptsre")).toDecimal();
    c.total = q.valor(0, QStringLiteral("tfaccl")).toDecimal();
    return c;
}

} // namespace

// The delivery note as an earlier version kept it: 21 % with surcharge
// typed with VAT (2 x 19.99, base 33.041322) and 10 % with surcharge
// (37.05), its totals stored to the millionth (82.971849). The invoice made
// from it printed rows adding up to 82,98 under "TOTAL 82,97 €" and "Total
// IVA 12,88", its second due was 41.481849 and the journal posted 6,93 of
// VAT. It now prints and stores 82,98 and 10,65, both dues are 41,49, and
// the journal posts 6,94 to the 21 % VAT account.
TEST(Centimos, FacturaDeAlbaranConRecargo)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(
        "INSERT INTO albcli (tipodoc, seriealb, numalb, ffaccl, codigoc, rsocialc, vende, dtogral, dtopp, fpago, rec, "
        "marcafac, tcantcl, impbruto, netofcli, tptsiva, tptsre, tfaccl, base1, iva1, re1, base2, iva2, re2) VALUES "
        "('SV', 'A', 1, '2026-03-05', 'C1', 'Cliente Uno', '', 0, 0, '3', 'S', 'P', 3.5, 70.091322, 70.091322, "
        "10.643678, 2.236849, 82.971849, 33.041322, 21, 5.2, 37.05, 10, 1.4);"
        "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, codart, concepto, cantidad, precio, precioii, iva, "
        "tlinea, tlineaii, fechamov, codigoclipro) VALUES "
        "('SV', 'A', 1, 1, 'A2', 'Vino tinto', 2, 16.520661, 19.99, 21, 33.041322, 39.98, '2026-03-05', 'C1'),"
        "('SV', 'A', 1, 2, 'A1', 'Manzanas', 1.5, 24.7, 27.17, 10, 37.05, 40.755, '2026-03-05', 'C1');"));
    TGenFaccli g(c.con());
    g.o.dDesde = QDate(2026, 3, 1);
    g.o.dHasta = QDate(2026, 3, 31);
    g.o.dFactura = QDate(2026, 3, 31);
    g.o.cSerieDestino = "F";
    QList<TClaveAlb> aSel;
    for (const TAlbaranPendiente& a : g.setFilter())
        aSel << TClaveAlb{a.seriealb, a.numalb};
    const TResultadoGenFra r = g.facturar(aSel);
    ASSERT_TRUE(r.lCommit) << S(ui.textos().join('|'));
    ASSERT_EQ(r.aFras.size(), 1);
    EXPECT_EQ(r.aFras[0].total, D("82.98"));

    const TCabeceraLeida h = LEECABECERA(c.con(), "F", 1);
    EXPECT_EQ(h.total, D("82.98"));
    EXPECT_EQ(h.neto, D("70.09"));
    EXPECT_EQ(h.iva, D("10.65"));
    EXPECT_EQ(h.re, D("2.24"));
    EXPECT_EQ(h.aSlots[0].base, D("33.04"));
    EXPECT_EQ(h.aSlots[1].base, D("37.05"));
    EXPECT_EQ(S(c.valor("SELECT string_agg(nvto || ':' || ptsvto, ',' ORDER BY nvto) FROM vencimientos "
                        "WHERE seriefac = 'F' AND numfac = 1")),
              "1:41.490000,2:41.490000");
    EXPECT_EQ(c.lineas(TVieneasi::fraVenta("F", 1)),
              (QStringList{"D 430000001 82.98", "H 700000000 70.09", "H 477000021 6.94", "H 477000021 1.72",
                           "H 477000010 3.71", "H 477000010 0.52"}));

    // What the invoice prints, read back from its PDF.
    TEntornoPrueba e;
    INSTALAFACTURA(c.p.oZorvConexion.get(), c.con());
    const QString cPdf = FACTURAIMPRESA(e, "F", 1);
    ASSERT_FALSE(cPdf.isEmpty()) << S(ui.textos().join('|'));
    const QString cTexto = cPdf.simplified();
    for (const char* t : {"33,04 21,0 6,94 5,20 1,72", "37,05 10,0 3,71 1,40 0,52", "Total IVA 10,65",
                          "Total R.E. 2,24", "TOTAL 82,98 €", "41,49"})
        EXPECT_TRUE(cTexto.contains(QString::fromUtf8(t))) << t << "\n" << S(cPdf);
    EXPECT_FALSE(cTexto.contains("82,97")) << S(cPdf);
    EXPECT_EQ(cTexto.count("41,49"), 2) << S(cPdf);
    ENTORNOINFORMES() = TEntornoInformes();
}

// A counter ticket of three lines whose amounts with VAT add up to 11.965
// (4,74 at 21 %, 2,20 and 0,5 kg at 10,05 at 10 %): it is stored as 11,97,
// what its lines show, and its bases and VAT add up to that. Printed as an
// invoice its rows add up to its total too.
TEST(Centimos, TicketDeTresLineas)
{
    PREPARA_CONTA(c);
    ASSERT_TRUE(c.sql("INSERT INTO articu (codart, descart, iva, ivainc, pvp1, umedida) VALUES "
                      "('PAN', 'Pan de hogaza', 21, 'S', 4.74, 'U'), ('LECHE', 'Leche', 10, 'S', 2.2, 'U'), "
                      "('QUESO', 'Queso tierno', 10, 'S', 10.05, 'KG')"));
    RelojFijo oReloj;
    GuionPrueba ui;
    FormDocPrueba f(c.bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.linea("PAN", D("1")));
    ASSERT_TRUE(f.linea("LECHE", D("1")));
    ASSERT_TRUE(f.linea("QUESO", D("0.5")));
    EXPECT_EQ(f.mant->cab("tfaccl").toDecimal(), D("11.97"));
    ASSERT_TRUE(f.mant->grabar()) << S(ui.textos().join('|'));
    const QString cSerie = f.valor("SELECT seriefac FROM faccli").toTexto().trimmed();
    const TCabeceraLeida h = LEECABECERA(f.p->oMySQL.get(), cSerie, 1);
    EXPECT_EQ(h.total, D("11.97"));
    EXPECT_EQ(h.aSlots[0].base, D("3.92"));
    EXPECT_EQ(h.aSlots[1].base, D("6.57"));
    EXPECT_EQ(h.iva, D("1.48"));
    EXPECT_EQ(h.neto + h.iva + h.re, h.total);
    EXPECT_EQ(f.valor("SELECT sum(round(tlineaii, 2)) FROM lineasdoc").toDecimal(), h.total);

    TEntornoPrueba e;
    INSTALAFACTURA(f.p->oZorvConexion.get(), f.p->oMySQL.get());
    const QString cTexto = FACTURAIMPRESA(e, cSerie, 1).simplified();
    for (const char* t : {"3,92 21,0 0,82", "6,57 10,0 0,66", "Total IVA 1,48", "TOTAL 11,97 €"})
        EXPECT_TRUE(cTexto.contains(QString::fromUtf8(t))) << t << "\n" << S(cTexto);
    ENTORNOINFORMES() = TEntornoInformes();
}

// Headers these rules did not make: an invoice of an older version whose
// total VAT was stored as 21.005 (half a cent off), and one whose total VAT
// was never filled in. The first prints 21,01 on its 100 at 21 %, what its
// total says; the second prints its base times its rate, not nothing. The
// invoice's and the ticket's layouts print what the postings and the tax
// agency get.
TEST(Centimos, CabecerasDeOtrasVersiones)
{
    PREPARA_CONTA(c);
    const struct {
        qint64 nNumero;
        const char* cIva;
        const char* cCuota;
    } aCasos[] = {{1, "21.005", "21.01"}, {2, "0", "21.00"}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nNumero);
        ASSERT_TRUE(c.sql(QStringLiteral("INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, rsocialc, "
                                         "netofcli, tptsiva, tfaccl, base1, iva1, base2, iva2) VALUES ('SV', 'V', %1, "
                                         "'2026-03-05', 'C1', 'Cliente Uno', 110, %2, 121, 100, 21, 10, 0);"
                                         "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, concepto, cantidad, "
                                         "iva, tlinea, tlineaii) VALUES ('SV', 'V', %1, 1, 'Servicio', 1, 21, 100, 121)")
                              .arg(k.nNumero)
                              .arg(k.cIva)));
        const TCabeceraLeida h = LEECABECERA(c.con(), "V", k.nNumero);
        const std::array<TCuotaIva, 6> aCuotas = h.cuotas();
        EXPECT_EQ(aCuotas[0].cuotaIva, D(k.cCuota));
        EXPECT_TRUE(aCuotas[1].cuotaIva.isZero());
        for (const char* cDiseno : {"faccli_Factura.lst", "ticket_Ticket.lst", "ticket_Ticket (3) bascula Dibal.lst"}) {
            const std::array<TCuotaIva, 6> aImpresas = CUOTASDELDISENO(c.con(), "V", k.nNumero, cDiseno);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(aImpresas[i].cuotaIva, aCuotas[i].cuotaIva) << cDiseno << " hueco " << i + 1;
        }
    }
}

// Generated tickets and invoices saved through their controllers: each
// header is stored at the cent and adds up with the quotas that its
// printed invoice and its entry show; the dues add up to the total; an
// invoice's entry posts those quotas to each rate's VAT account and needs
// no balancing line.
TEST(Centimos, PropiedadDocumentosGrabadosYContabilizados)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    ASSERT_TRUE(EMPRESACONTA(bd));
    ASSERT_TRUE(bd.ejecutar(
        "INSERT INTO empresa_empresa.articu (codart, descart, iva, ivainc, pvp1, umedida) VALUES "
        "('X1', 'Queso', 10, 'S', 10.05, 'KG'), ('X2', 'Jamón', 21, 'N', 23.456, 'KG'), "
        "('X3', 'Agua', 10, 'S', 0.33, 'U'), ('X4', 'Libro', 4, 'N', 19.99, 'U'), "
        "('X5', 'Cerveza', 21, 'S', 1.99, 'U'), ('X6', 'Aceite', 5, 'S', 4.35, 'U')"));
    RelojFijo oReloj;
    GuionPrueba ui;
    std::mt19937 rnd(20260613);
    const char* aArticulos[] = {"A1", "A2", "A3", "X1", "X2", "X3", "X4", "X5", "X6"};
    const char* aCantidades[] = {"1", "2", "0.5", "0.125", "1.005", "0.35", "-1", "3"};
    const char* aDtos[] = {"0", "0", "5", "12.5"};
    const auto teclear = [&](FormDocPrueba& f) {
        const int nLineas = 1 + int(rnd() % 5);
        for (int i = 0; i < nLineas; ++i) {
            if (!f.linea(aArticulos[rnd() % 9], D(aCantidades[rnd() % 8])))
                return false;
            const TDecimal nDto = D(aDtos[rnd() % 4]);
            if (!nDto.isZero() && !f.edita(f.gLin->getNumFilas(), "dto", nDto))
                return false;
        }
        return true;
    };
    const auto comprobar = [&](TPGconnection* oCon, const QString& cSerie, qint64 nNumero, const std::string& cCaso) {
        const TCabeceraLeida h = LEECABECERA(oCon, cSerie, nNumero);
        for (const TDecimal& n : {h.neto, h.iva, h.re, h.total})
            EXPECT_EQ(n, n.round(2)) << cCaso;
        TDecimal nSuma, nIva;
        const std::array<TCuotaIva, 6> aCuotas = h.cuotas();
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(h.aSlots[i].base, h.aSlots[i].base.round(2)) << cCaso;
            nSuma += h.aSlots[i].base + aCuotas[i].cuotaIva + aCuotas[i].cuotaRe;
            nIva += aCuotas[i].cuotaIva;
        }
        EXPECT_EQ(nSuma, h.total) << cCaso;
        EXPECT_EQ(nIva, h.iva) << cCaso;
        // The layout's query prints the same quotas.
        const std::array<TCuotaIva, 6> aImpresas = CUOTASDELDISENO(oCon, cSerie, nNumero);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(aImpresas[i].cuotaIva, aCuotas[i].cuotaIva) << cCaso << " hueco " << i + 1;
            EXPECT_EQ(aImpresas[i].cuotaRe, aCuotas[i].cuotaRe) << cCaso << " hueco " << i + 1;
        }
        return std::make_pair(h, aCuotas);
    };

    // Tickets of the counter.
    {
        FormDocPrueba f(bd.conninfo());
        ASSERT_TRUE(f.lOk);
        for (int n = 0; n < 20; ++n) {
            const std::string cCaso = "ticket " + std::to_string(n);
            ASSERT_TRUE(f.mant->nuevo());
            if (rnd() % 3 == 0)
                ASSERT_TRUE(f.mant->validCliente("C2")); // with surcharge
            ASSERT_TRUE(teclear(f)) << cCaso;
            ASSERT_TRUE(f.mant->grabar()) << cCaso << S(ui.textos().join('|'));
            const QString cSerie = f.mant->cab("seriefac").toTexto().trimmed();
            const qint64 nNumero = f.mant->cab("numfac").toDecimal().toLongLong();
            const auto [h, aCuotas] = comprobar(f.p->oMySQL.get(), cSerie, nNumero, cCaso);
            // The ticket's own layout prints the same VAT of each rate.
            const std::array<TCuotaIva, 6> aTicket =
                CUOTASDELDISENO(f.p->oMySQL.get(), cSerie, nNumero, QStringLiteral("ticket_Ticket.lst"));
            for (size_t i = 0; i < 6; ++i)
                EXPECT_EQ(aTicket[i].cuotaIva, aCuotas[i].cuotaIva) << cCaso << " hueco " << i + 1;
            // What the ticket's lines show is its total (the surcharge apart).
            EXPECT_EQ(f.valor("SELECT sum(round(tlineaii, 2)) FROM lineasdoc WHERE seriefac = $1 AND numfac = $2",
                              {cSerie, TValor(nNumero)})
                          .toDecimal(),
                      h.total - h.re)
                << cCaso;
        }
    }

    // Invoices, with their dues and their entries.
    FormDocPrueba f(bd.conninfo(), true, [](FormDocPrueba* o) { return std::make_unique<TMantFacturaCentimos>(o); });
    ASSERT_TRUE(f.lOk);
    INSTALARCONTABILIDAD();
    for (int n = 0; n < 20; ++n) {
        const std::string cCaso = "factura " + std::to_string(n);
        ASSERT_TRUE(f.mant->nuevo());
        ASSERT_TRUE(f.mant->validCliente(rnd() % 2 ? "C1" : "C2"));
        ASSERT_TRUE(teclear(f)) << cCaso;
        f.mant->generaVtos();
        ASSERT_TRUE(f.mant->grabar()) << cCaso << S(ui.textos().join('|'));
        const QString cSerie = f.mant->cab("seriefac").toTexto().trimmed();
        const qint64 nNumero = f.mant->cab("numfac").toDecimal().toLongLong();
        const auto [h, aCuotas] = comprobar(f.p->oMySQL.get(), cSerie, nNumero, cCaso);
        EXPECT_EQ(f.valor("SELECT coalesce(sum(ptsvto), 0) FROM vencimientos WHERE seriefac = $1 AND numfac = $2",
                          {cSerie, TValor(nNumero)})
                      .toDecimal(),
                  h.total)
            << cCaso;
        // The entry: the customer's total, and each rate's VAT and surcharge as printed.
        TQuery q(f.p->oMySQL.get());
        ASSERT_TRUE(q.Query("SELECT a.cconta, sum(a.impd), sum(a.imph) FROM apunte a JOIN asiento s USING (ejercicio, "
                            "tipoasi, nasi) WHERE s.vieneasi = $1 GROUP BY a.cconta",
                            {TVieneasi::fraVenta(cSerie, nNumero)}));
        std::map<QString, TDecimal> aCuentas;
        for (int i = 0; i < q.nRows(); ++i)
            aCuentas[q.valor(i, 0).toTexto().trimmed()] = q.valor(i, 1).toDecimal() - q.valor(i, 2).toDecimal();
        std::map<QString, TDecimal> aEsperado;
        const QString cCliente = f.mant->cab("codigoc").toTexto().trimmed() == u"C1" ? "430000001" : "430000002";
        if (!h.total.isZero())
            aEsperado[cCliente] = h.total;
        if (!h.neto.isZero())
            aEsperado["700000000"] = -h.neto;
        for (size_t i = 0; i < 6; ++i) {
            if (h.aSlots[i].base.isZero())
                continue;
            // The company's output VAT account of each rate: 4770000 + the rate in two digits.
            const QString cIva = QStringLiteral("4770000%1").arg(h.aSlots[i].iva.toInt(), 2, 10, QChar(u'0'));
            aEsperado[cIva] -= aCuotas[i].cuotaIva + aCuotas[i].cuotaRe;
        }
        for (auto it = aEsperado.begin(); it != aEsperado.end();)
            it = it->second.isZero() ? aEsperado.erase(it) : std::next(it);
        for (auto it = aCuentas.begin(); it != aCuentas.end();)
            it = it->second.isZero() ? aCuentas.erase(it) : std::next(it);
        EXPECT_EQ(aCuentas, aEsperado) << cCaso;
    }
    TPublic::oContabilizadorPrograma.reset();
}

// A delivery note of batch lines prints each line's batch and expiry under
// its description (the note of a batch sale showed neither).
TEST(Centimos, AlbaranConLotesYCaducidad)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(
        "INSERT INTO albcli (tipodoc, seriealb, numalb, ffaccl, codigoc, rsocialc, marcafac, tcantcl, impbruto, "
        "netofcli, tptsiva, tfaccl, base1, iva1) VALUES "
        "('SV', 'A', 1, '2026-03-05', 'C1', 'Cliente Uno', 'P', 3, 30, 30, 3, 33, 30, 10);"
        "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, codart, concepto, cantidad, precio, iva, tlinea, "
        "fechamov, codigoclipro, numlotei, numlotep, fcaduca) VALUES "
        "('SV', 'A', 1, 1, 'A1', 'Chuletas de cerdo', 2, 10, 10, 20, '2026-03-05', 'C1', 'L260305', 'PR-77', "
        "'2027-01-30'),"
        "('SV', 'A', 1, 2, 'A2', 'Servicio de reparto', 1, 10, 10, 10, '2026-03-05', 'C1', '', '', NULL);"));
    TEntornoInformes& r = ENTORNOINFORMES();
    r = TEntornoInformes();
    r.oConfig = c.p.oZorvConexion.get();
    r.oEmpresa = c.con();
    QFile l(DISENOSINICIALES(QStringLiteral("albcli_Albaran.lst")));
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    c.p.oZorvConexion->exec(QStringLiteral("DELETE FROM informes WHERE nombre = 'albcli'"));
    ASSERT_TRUE(c.p.oZorvConexion->exec(QStringLiteral("INSERT INTO informes (nombre, letiqueta, titulo, informe) "
                                                       "VALUES ('albcli', false, 'Albaran', $1)"),
                                        {TValor(l.readAll())}));
    TEntornoPrueba e;
    e.backend.aImpresoras = {QStringLiteral("PRUEBA")};
    TInformeSQL o(QStringLiteral("albcli"), nullptr,
                  {{1, TValor(QStringLiteral("A"))}, {2, TValor(QStringLiteral("A"))}, {3, TValor(qint64(1))},
                   {4, TValor(qint64(1))}});
    o.run(1, QStringLiteral("PRUEBA"));
    ASSERT_EQ(e.backend.aImpresos.size(), 1) << S(ui.textos().join('|'));
    const QString cTexto = PDFTEXTO(e.backend.aImpresos.first()).simplified();
    EXPECT_TRUE(cTexto.contains(QStringLiteral("Chuletas de cerdo"))) << S(cTexto);
    EXPECT_TRUE(cTexto.contains(QStringLiteral("Lote: L260305 Lote prov.: PR-77 Caducidad: 30/01/2027"))) << S(cTexto);
    // A line without batch prints no batch text.
    EXPECT_EQ(cTexto.count(QStringLiteral("Lote:")), 1) << S(cTexto);
    ENTORNOINFORMES() = TEntornoInformes();
}
