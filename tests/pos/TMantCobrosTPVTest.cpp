// Payment at the point of sale: the amount rules as a table of cases (with
// and without a smart cash machine), the due date and payment rows a ticket
// is saved with (read back after the server's trigger), a sale on credit,
// the second series for a customer with a tax id, and tickets collected
// later: over-collection and wrong signs refused, a collection in a cash
// close kept.
#include "ContextoTPV.h"

#include "documents/DatosDocPrueba.h"
#include "documents/FormDocPrueba.h"
#include "pos/TMantCobroTPVauto.h"
#include "pos/TMantCobrosTPV.h"
#include "support/GuionPrueba.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A smart cash machine of the tests: it takes what it is asked, or nCobra.
class MaquinaFalsa : public TCajonInteligente {
public:
    explicit MaquinaFalsa(std::optional<TDecimal> n = std::nullopt) : TCajonInteligente("1"), nCobra(n) {}
    std::optional<TDecimal> nCobra;
    QList<TDecimal> aPedido;
    bool cobrarVenta(const TDecimal& n) override
    {
        aPedido << n;
        totalCobrado = nCobra.value_or(n);
        return !totalCobrado.isZero();
    }
};

// The terminal's money goes through the machine while it lives.
struct ConMaquina {
    MaquinaFalsa* oMaquina = nullptr;
    explicit ConMaquina(TPublic& p, std::optional<TDecimal> n = std::nullopt)
    {
        THardware::bCajonInteligenteActivo = [](const QString&) { return true; };
        THardware::bCrearCajonInteligente = [this, n](THardware&) {
            auto m = std::make_unique<MaquinaFalsa>(n);
            oMaquina = m.get();
            return m;
        };
        p.oHardware->setTPV({{"lcajoninteligente", true}});
    }
    ~ConMaquina()
    {
        THardware::bCajonInteligenteActivo = nullptr;
        THardware::bCrearCajonInteligente = nullptr;
    }
};

// A ticket of the given total on screen (one line at that price).
bool ticketDe(FormDocPrueba& f, const TDecimal& nTotal)
{
    if (!f.mant->nuevo() || !f.linea("A3", TDecimal(1)))
        return false;
    f.mant->modiPrecioLinea(nTotal);
    return f.mant->cab("tfaccl").toDecimal() == nTotal;
}

QString texto(const FormDocPrueba& f, const QString& cSql)
{
    return f.valor(cSql).toTexto();
}

} // namespace

TEST(TMantCobrosTPV, ReglasDeLosImportes)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    const struct {
        const char* cNombre;
        const char* total;
        const char *efectivo, *tarjeta, *vale;
        bool lMaquina;
        const QString cMensaje; // empty: accepted
        const char *cambio, *pendiente;
    } aCasos[] = {
        {"efectivo con cambio", "12.30", "20", "0", "0", false, "", "7.70", "0"},
        {"tarjeta justa y algo de efectivo", "12.30", "1", "12.30", "0", false, MSG_COBRADO_MAYOR, "1", "0"},
        {"menos del total queda pendiente", "12.30", "10", "0", "0", false, "", "0", "2.30"},
        {"a crédito", "12.30", "0", "0", "0", false, "", "0", "12.30"},
        {"tarjeta de más: la tarjeta no da cambio", "12.30", "0", "13", "0", false, MSG_TARJETA_MAYOR, "0", "0"},
        {"tarjeta y efectivo: el cambio sale del efectivo", "12.30", "10", "5", "0", false, "", "2.70", "0"},
        {"cobro negativo", "12.30", "-1", "0", "0", false, MSG_MENOR_QUE_CERO, "0", "13.30"},
        {"vale por encima del total", "12.30", "0", "0", "15", false, "", "2.70", "0"},
        {"devolución justa", "-5", "-5", "0", "0", false, "", "0", "0"},
        {"devolución parcial: no hay cambio, se le debe el resto", "-5", "-3", "0", "0", false, "", "0", "-2"},
        {"devolución con signo cambiado", "-5", "2", "0", "0", false, MSG_ABONO_MAYOR_QUE_CERO, "0", "-7"},
        {"devolución en tarjeta de más", "-5", "0", "-6", "0", false, MSG_TARJETA_ABONO, "0", "1"},
        {"devolución en tarjeta justa y efectivo", "-5", "-1", "-5", "0", false, MSG_COBRADO_MAYOR, "0", "1"},
        {"devolución mayor que el total", "-5", "-10", "0", "0", false, MSG_COBRADO_MAYOR, "0", "5"},
        {"máquina: el total justo", "12.30", "12.30", "0", "0", true, "", "0", "0"},
        {"máquina: más que el total", "12.30", "13", "0", "0", true, MSG_MAYOR_QUE_TOTAL, "0.70", "0"},
        {"máquina: devolución tal cual", "-5", "-8", "0", "0", true, "", "0", "3"},
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        ui.olvidar();
        std::unique_ptr<ConMaquina> m;
        if (c.lMaquina)
            m = std::make_unique<ConMaquina>(*f.p);
        else
            f.p->oHardware->setTPV({});
        ASSERT_TRUE(ticketDe(f, D(c.total)));
        TMantCobrosTPV p(*f.mant);
        EXPECT_EQ(p.efectivo, D(c.total)) << "sin vencimiento todo es efectivo";
        p.efectivo = D(c.efectivo);
        p.tarjeta = D(c.tarjeta);
        p.vale = D(c.vale);
        EXPECT_EQ(p.getCambio(), D(c.cambio));
        EXPECT_EQ(p.getPendiente(), D(c.pendiente));
        EXPECT_EQ(p.checkImportes(), c.cMensaje.isEmpty());
        if (c.cMensaje.isEmpty()) {
            EXPECT_TRUE(ui.vistos().empty());
        } else {
            ASSERT_EQ(ui.vistos().size(), 1u);
            EXPECT_EQ(ui.vistos()[0].texto, c.cMensaje);
            EXPECT_EQ(ui.vistos()[0].titulo, TIT_RECTIFIQUE);
        }
        f.mant->cancelar();
    }
    // A ticket of nothing takes nothing.
    f.p->oHardware->setTPV({});
    ASSERT_TRUE(f.mant->nuevo() && f.linea("A3", TDecimal(1)));
    f.mant->modiPrecioLinea(TDecimal(0));
    TMantCobrosTPV p(*f.mant);
    p.efectivo = TDecimal(3);
    EXPECT_TRUE(p.checkImportes());
    EXPECT_EQ(p.getTotalCobro(), TDecimal(0));
}

// The smart machine takes the cash first; what it really took counts, and
// taking nothing keeps the dialog open.
TEST(TMantCobrosTPV, MaquinaInteligenteCobraElEfectivo)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    {
        ConMaquina m(*f.p, D("10"));
        ASSERT_TRUE(ticketDe(f, D("12.30")));
        TMantCobrosTPV p(*f.mant);
        int nOcultado = 0;
        p.bMostrarDialogo = [&](bool l) { nOcultado += l ? 0 : 1; };
        ASSERT_TRUE(p.aceptarCobro());
        EXPECT_EQ(m.oMaquina->aPedido, QList<TDecimal>({D("12.30")}));
        EXPECT_EQ(nOcultado, 1);
        EXPECT_EQ(p.efectivo, D("10"));
        EXPECT_EQ(p.getPendiente(), D("2.30"));
        f.mant->cancelar();
    }
    ConMaquina m(*f.p, TDecimal(0));
    ASSERT_TRUE(ticketDe(f, D("12.30")));
    TMantCobrosTPV p(*f.mant);
    EXPECT_FALSE(p.aceptarCobro());
    EXPECT_EQ(f.vto->oMemDataReg.aData().size(), 1);
    EXPECT_TRUE(f.vto->get("ptsvto").toDecimal().isZero()) << "nothing prepared";
}

// What a ticket is saved with, read back after the server's trigger: one
// due date and a row per form of payment (cash less the change); a sale on
// credit keeps its due date with the whole total pending.
TEST(TMantCobrosTPV, VencimientoYCobrosGrabados)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    f.p->oHardware->setTPV({});
    const struct {
        const char* cNombre;
        const char *efectivo, *tarjeta, *vale;
        const char* cVto;   // ptsvto/ptscobra/ptspend/sitvto after the trigger
        const char* cPagos; // fpagotpv:ptscobra:observa, by id
    } aCasos[] = {
        {"efectivo con cambio", "20", "0", "0", "12.30/12.30/0.00/L", "Efectivo:12.30:Cobro TPV Efectivo"},
        {"a crédito", "0", "0", "0", "12.30/0.00/12.30/P", ""},
        {"parte en tarjeta y vale", "0", "5", "2", "12.30/7.00/5.30/P",
         "Tarjeta:5.00:Cobro TPV Tarjeta,Vale:2.00:Cobro TPV Vale"},
        {"vale por encima del total", "0", "0", "15", "12.30/12.30/0.00/L",
         "Efectivo:-2.70:Cobro TPV Efectivo,Vale:15.00:Cobro TPV Vale"},
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        ui.olvidar();
        ASSERT_TRUE(ticketDe(f, D("12.30")));
        f.mant->setCab("codigoc", "C2");
        // Less than the total: the charge says what stays pending; yes.
        if (D(c.efectivo) + D(c.tarjeta) + D(c.vale) < D("12.30"))
            ui.responder(true);
        ui.responderDialogo(DLG_COBROS, [&](QVariantMap& d) {
            EXPECT_TRUE(d.value("ocultarSerie").toBool());
            auto* m = d.value("mant").value<TMantTPV*>();
            EXPECT_EQ(m, f.mant.get());
            TMantCobrosTPV p(*m);
            p.efectivo = D(c.efectivo);
            p.tarjeta = D(c.tarjeta);
            p.vale = D(c.vale);
            p.tipotarjeta = "Visa";
            p.numtarjeta = "4111";
            p.numvale = "77";
            return p.aceptarCobro() ? 1 : 2;
        });
        ASSERT_TRUE(f.mant->cobroFinal());
        ASSERT_TRUE(f.mant->grabar()) << ui.textos().join('|').toStdString();
        const QString n = f.mant->cab("numfac").toDecimal().toSQL();
        EXPECT_EQ(texto(f, "SELECT round(ptsvto,2) || '/' || round(ptscobra,2) || '/' || round(ptspend,2) || '/' || sitvto "
                           "FROM vencimientos WHERE numfac = " + n),
                  c.cVto);
        EXPECT_EQ(texto(f, "SELECT COALESCE(string_agg(fpagotpv || ':' || round(ptscobra,2) || ':' || observa, ',' "
                           "ORDER BY id), '') FROM histcobpag WHERE numfac = " + n),
                  c.cPagos);
        EXPECT_EQ(texto(f, "SELECT COALESCE(string_agg(DISTINCT document || modulo || ccclipro, ','), '') "
                           "FROM histcobpag WHERE numfac = " + n),
                  QString(c.cPagos).isEmpty() ? "" : "26TPVC2");
        // Cash and vouchers stay in the drawer; a card payment goes to the bank.
        EXPECT_EQ(texto(f, "SELECT COALESCE(string_agg(fpagotpv || ':' || ccaja, ',' ORDER BY id), '') "
                           "FROM histcobpag WHERE numfac = " + n),
                  QString(c.cPagos)
                      .replace(QRegularExpression(":[^,]*Cobro TPV [A-Za-z]+"), QString())
                      .replace("Efectivo", "Efectivo:570000000")
                      .replace("Tarjeta", "Tarjeta:572000000")
                      .replace("Vale", "Vale:570000000"));
        // Collected is what the ticket got: what was handed over less the change.
        const TDecimal nEntregado = D(c.efectivo) + D(c.tarjeta) + D(c.vale);
        const TDecimal nCambio = nEntregado > D("12.30") ? nEntregado - D("12.30") : TDecimal(0);
        EXPECT_EQ(texto(f, "SELECT round(cobrado,2) || '/' || round(cambio,2) FROM faccli WHERE numfac = " + n),
                  (nEntregado - nCambio).toString(2) + "/" + nCambio.toString(2));
    }
    // Card details go with the card row.
    EXPECT_EQ(texto(f, "SELECT tipotarjeta || numtarjeta FROM histcobpag WHERE fpagotpv = 'Tarjeta'"), "Visa4111");
    EXPECT_EQ(f.valor("SELECT numvale FROM histcobpag WHERE fpagotpv = 'Vale' ORDER BY id LIMIT 1").toDecimal(), TDecimal(77));
    // The credit sale is among the customer's pending tickets.
    TMantCobroTPVauto t("C2");
    ASSERT_TRUE(t.loadVto());
    ASSERT_EQ(t.aVtos.size(), 2);
    EXPECT_EQ(t.aVtos[0].ptspend, D("12.30"));
    EXPECT_EQ(t.aVtos[1].ptspend, D("5.30"));
}

// The customer owes the total at the cent: a total kept with a fraction of a
// cent (11.965) is 11.97, and 20 in cash gives 8.03 back, never 8.035 or
// 8.04; the cash row is 11.97 and what was handed over is total + change.
TEST(TMantCobrosTPV, CambioAlCentimo)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    f.p->oHardware->setTPV({});
    ASSERT_TRUE(ticketDe(f, D("12.30")));
    f.mant->setCab("tfaccl", D("11.965"));
    TMantCobrosTPV p(*f.mant);
    EXPECT_EQ(p.nTotal, D("11.97"));
    p.efectivo = D("20");
    EXPECT_EQ(p.getCambio(), D("8.03"));
    ASSERT_TRUE(p.aceptarCobro(false));
    EXPECT_EQ(f.mant->cab("cobrado").toDecimal(), D("11.97"));
    EXPECT_EQ(f.mant->cab("cambio").toDecimal(), D("8.03"));
    EXPECT_EQ(f.mant->cab("pendient").toDecimal(), TDecimal(0));
    EXPECT_EQ(f.his->get("ptscobra").toDecimal(), D("11.97"));
    EXPECT_EQ(f.vto->get("sitvto").toTexto(), "L");
    // Amounts typed with more decimals than cents are cents too.
    TMantCobrosTPV q(*f.mant);
    q.efectivo = D("5.004");
    q.tarjeta = D("6.965");
    EXPECT_EQ(q.getTotalCobro(), D("11.97"));
    EXPECT_EQ(q.getPendiente(), TDecimal(0));
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
    f.mant->cancelar();
}

// Over many generated tickets (lines at VAT-included prices of up to three
// decimals, several rates, odd quantities), paid in cash, by card or both:
// what is handed over is the ticket's total plus the change, every amount
// is at the cent, and the payment rows add up to the total. Some of them are
// saved and read back.
TEST(TMantCobrosTPV, EntregadoEsTotalMasCambio)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    f.p->oHardware->setTPV({});
    QRandomGenerator r(20260310);
    const char* aArticulos[] = {"A1", "A2", "A3"}; // 10 %, 21 %, 4 %
    auto alCentimo = [](const TDecimal& n) { return n == n.round(2); };
    // The smallest note (or a whole number of 50s) that pays n.
    auto billete = [](const TDecimal& n) {
        for (int b : {5, 10, 20, 50, 100})
            if (TDecimal(b) >= n)
                return TDecimal(b);
        TDecimal m(150);
        while (m < n)
            m += TDecimal(50);
        return m;
    };
    for (int n = 1; n <= 200; ++n) {
        ASSERT_TRUE(f.mant->nuevo());
        QStringList aLineas;
        for (int i = 0, nLineas = 1 + int(r.bounded(4)); i < nLineas; ++i) {
            const QString cArticulo = QString::fromLatin1(aArticulos[r.bounded(3)]);
            const TDecimal nCantidad = TDecimal(1 + int(r.bounded(5000))) / TDecimal(1000);
            const TDecimal nPrecio = TDecimal(1 + int(r.bounded(40000))) / TDecimal(1000);
            ASSERT_TRUE(f.linea(cArticulo, nCantidad));
            f.mant->modiPrecioLinea(nPrecio);
            aLineas << cArticulo + " " + nCantidad.toString(3) + " x " + nPrecio.toString(3);
        }
        const TDecimal nTotal = f.mant->cab("tfaccl").toDecimal();
        TMantCobrosTPV p(*f.mant);
        const int nForma = int(r.bounded(3));
        if (nForma == 0) { // cash: exact or a note
            p.efectivo = r.bounded(4) == 0 ? p.nTotal : billete(p.nTotal);
        } else if (nForma == 1) { // card
            p.efectivo = TDecimal(0);
            p.tarjeta = p.nTotal;
        } else { // part by card, the rest in cash (a note)
            p.tarjeta = (p.nTotal * TDecimal(1 + int(r.bounded(99))) / TDecimal(100)).round(2);
            p.efectivo = p.tarjeta < p.nTotal ? billete(p.nTotal - p.tarjeta) : TDecimal(0);
        }
        const std::string cCaso = QStringLiteral("ticket %1 (%2), forma %3, total %4")
                                      .arg(n)
                                      .arg(aLineas.join(", "))
                                      .arg(nForma)
                                      .arg(nTotal.toString(6))
                                      .toStdString();
        ASSERT_TRUE(p.aceptarCobro(false)) << cCaso << " " << ui.textos().join('|').toStdString();
        const TDecimal nEntregado = p.getTotalCobro(), nCambio = p.getCambio();
        ASSERT_TRUE(alCentimo(nTotal)) << cCaso;
        ASSERT_TRUE(alCentimo(nEntregado) && alCentimo(nCambio)) << cCaso;
        ASSERT_EQ(nEntregado, nTotal + nCambio) << cCaso;
        ASSERT_EQ(f.mant->cab("cobrado").toDecimal(), nTotal) << cCaso;
        ASSERT_EQ(f.mant->cab("cambio").toDecimal(), nCambio) << cCaso;
        TDecimal nFilas(0);
        for (int i = 1; i <= f.his->oMemDataReg.RecCount(); ++i) {
            f.his->oMemDataReg.goTo(i);
            nFilas += f.his->oMemDataReg.fieldGetByName("ptscobra").toDecimal();
        }
        ASSERT_EQ(nFilas, nTotal) << cCaso;
        if (n % 50 == 0) {
            ASSERT_TRUE(f.mant->grabar()) << cCaso << " " << ui.textos().join('|').toStdString();
            const QString cNum = f.mant->cab("numfac").toDecimal().toSQL();
            EXPECT_EQ(texto(f, "SELECT (cobrado = tfaccl) || '/' || (SELECT sum(ptscobra) FROM histcobpag h "
                               "WHERE h.numfac = f.numfac AND h.tipodoc = 'SV') || '/' || (SELECT ptspend FROM "
                               "vencimientos v WHERE v.numfac = f.numfac AND v.tipodoc = 'SV') FROM faccli f WHERE "
                               "tipodoc = 'SV' AND numfac = " + cNum),
                      "true/" + nTotal.toString(6) + "/0.000000")
                << cCaso;
        } else {
            f.mant->cancelar();
        }
    }
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
}

// A customer with a tax id on a terminal that asks for it: the second series.
TEST(TMantCobrosTPV, SegundaSerieConCIF)
{
    PREPARA(bd);
    ASSERT_TRUE(bd.ejecutar("INSERT INTO vantora_config.confitpv (nidpc, codigo, cserie1, cserie2, lserie2concif) "
                            "VALUES ('" + TERMINAL_PRUEBA + "', 1, 'A', 'B', true);"
                            "INSERT INTO empresa_empresa.series (serie, nombre) VALUES ('A', 'Tickets'), ('B', 'Facturas')"));
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.p->oConfiTPV.value("lserie2concif").toBool());
    ASSERT_TRUE(ticketDe(f, D("12.30")));
    {
        TMantCobrosTPV p(*f.mant);
        EXPECT_EQ(p.aSeries, QStringList({"A", "B"}));
        EXPECT_EQ(p.cSerie, "A");
    }
    f.mant->setCab("cifc", "B12345674");
    TMantCobrosTPV p(*f.mant);
    EXPECT_EQ(p.cSerie, "B");
    ASSERT_TRUE(p.aceptarCobro());
    EXPECT_EQ(f.p->serieDEFECTO, "B");
    // Without showing the series the default one stays.
    p.lShowSerie = false;
    f.p->serieDEFECTO = "A";
    p.selectSerieDefecto();
    EXPECT_EQ(p.cSerie, "A");
}

// The seller: asked with the picker (a cancel cancels the payment), none to
// choose leaves it empty, or the header's on the desk.
TEST(TMantCobrosTPV, Vendedor)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(ticketDe(f, D("3")));
    TMantCobrosTPV p(*f.mant);
    ui.responderDialogo(DLG_VENDEDORSELECT, [](QVariantMap& d) {
        EXPECT_EQ(d.value("vendedores").toList().size(), 2);
        d["vende"] = "02";
        d["nombre"] = "Luis";
        return 1;
    });
    ASSERT_TRUE(p.elegirVendedor());
    EXPECT_EQ(f.mant->cab("vende").toTexto().trimmed(), "02");
    ui.responderDialogo(DLG_VENDEDORSELECT, [](QVariantMap&) { return 2; });
    EXPECT_FALSE(p.elegirVendedor());
    p.lPideVende = false;
    p.VendeFromCabeceraFaccli = true;
    ASSERT_TRUE(p.elegirVendedor());
    EXPECT_EQ(p.cNomVende, "Luis");
    ASSERT_TRUE(bd.ejecutar("DELETE FROM empresa_empresa.vende"));
    p.lPideVende = true;
    ASSERT_TRUE(p.elegirVendedor());
    EXPECT_EQ(p.cVende, "");
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// Collecting later: never more than pending, never the wrong sign, nothing
// on a settled ticket; the exact pending amount settles it; a collection in
// a cash close cannot be deleted, another one can and the ticket is pending again.
TEST(TMantCobroTPVauto, CobrosPosteriores)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(bd.ejecutar(
        "SET search_path TO empresa_empresa;"
        "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, modulo, tfaccl) VALUES "
        "('SV', '26', 1, '2026-03-09', 'C2', 'TPV', 12.30), ('SV', '26', 2, '2026-03-09', 'C2', 'TPV', -5),"
        " ('SV', '26', 3, '2026-03-10', 'C2', 'TPV', 4);"
        "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, ptspend, sitvto) VALUES "
        "('SV', '26', 1, 1, 12.30, 0, 12.30, 'P'), ('SV', '26', 2, 1, -5, 0, -5, 'P'), ('SV', '26', 3, 1, 4, 0, 4, 'P');"
        "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, modulo, observa, numcierre) "
        "VALUES ('SV', '26', 1, 1, 10, 10, '2026-03-09', 'TPV', 'Cobro TPV Efectivo', 1),"
        " ('SV', '26', 3, 1, 4, 4, '2026-03-10', 'TPV', 'Cobro TPV Efectivo', 0)"));
    TMantCobroTPVauto t("C2");
    ASSERT_TRUE(t.loadVto());
    ASSERT_EQ(t.aVtos.size(), 2) << "the settled ticket 3 is not listed";
    EXPECT_EQ(t.totalPendiente(), D("-2.70"));
    t.seleccionar("26", 1);
    EXPECT_EQ(t.nImporte, D("2.30"));
    ASSERT_TRUE(t.loadHist());
    ASSERT_EQ(t.aHist.size(), 1);

    const struct {
        qint64 nTicket;
        const char* importe;
        bool lOk;
    } aCasos[] = {
        {1, "3.00", false}, {1, "0", false}, {1, "-1", false}, {2, "1", false}, {2, "-6", false},
        {2, "-2", true},    {2, "-3", true}, {2, "-0.01", false}, {1, "2.30", true}, {1, "0.01", false},
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(QString("%1 %2").arg(c.nTicket).arg(c.importe).toStdString());
        ui.olvidar();
        t.lIncluirCobrados = true;
        t.loadVto();
        t.seleccionar("26", c.nTicket);
        t.nImporte = D(c.importe);
        EXPECT_EQ(t.cobrarTicket(), c.lOk);
        if (!c.lOk) {
            EXPECT_EQ(ui.textos(), QStringList({MSG_NO_COBRADO}));
        }
    }
    EXPECT_EQ(texto(f, "SELECT round(ptspend,2) || sitvto FROM vencimientos WHERE numfac = 1"), "0.00L");
    EXPECT_EQ(texto(f, "SELECT round(ptspend,2) || sitvto FROM vencimientos WHERE numfac = 2"), "0.00L");
    EXPECT_EQ(texto(f, "SELECT string_agg(fpagotpv || ':' || round(ptscobra,2) || ':' || observa || ':' || ccaja || ':' || "
                       "document, ',' ORDER BY id) FROM histcobpag WHERE numfac = 2"),
              "Efectivo:-2.00:Cobro plazo TPV Efectivo:570000000:26,Efectivo:-3.00:Cobro plazo TPV Efectivo:570000000:26");

    // Deleting: the one in a cash close stays; another one goes after the question.
    t.seleccionar("26", 1);
    ASSERT_TRUE(t.loadHist());
    ASSERT_EQ(t.aHist.size(), 2);
    ui.olvidar();
    EXPECT_FALSE(t.borrarHist(t.aHist[0].id));
    EXPECT_EQ(ui.textos(), QStringList({MSG_COBRO_EN_CIERRE}));
    ui.responder(false);
    EXPECT_FALSE(t.borrarHist(t.aHist[1].id));
    ui.responder(true);
    EXPECT_TRUE(t.borrarHist(t.aHist[1].id));
    EXPECT_EQ(texto(f, "SELECT round(ptspend,2) || sitvto FROM vencimientos WHERE numfac = 1"), "2.30P");
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The open period's tickets, newest first, with what each has collected.
TEST(TMantCobroTPVauto, TicketsAntesDelCierre)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(bd.ejecutar(
        "SET search_path TO empresa_empresa;"
        "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, hora, codigoc, modulo, tfaccl, numcierre) VALUES "
        "('SV', '26', 1, '2026-03-09', '10:00', 'C1', 'TPV', 10, 0), ('SV', '26', 2, '2026-03-10', '09:00', '', 'TPV', 4, 0),"
        " ('SV', '26', 3, '2026-03-10', '11:00', '', 'TPV', 7, 3), ('SV', '27', 1, '2026-03-10', '12:00', '', '', 9, 0);"
        "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra) VALUES ('SV', '26', 1, 1, 6), ('SV', '26', 1, 1, 1),"
        " ('SV', '26', 2, 1, 4)"));
    const QList<TTicketAbierto> a = TMantCobroTPVauto::ticketsAntesCierre();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].numfac, 2);
    EXPECT_EQ(a[0].pendiente, TDecimal(0));
    EXPECT_EQ(a[1].numfac, 1);
    EXPECT_EQ(a[1].cobrado, D("7"));
    EXPECT_EQ(a[1].pendiente, D("3"));
    EXPECT_EQ(a[1].cliente, "C1  Cliente Uno");
}
