// The touch sale controller against the real PostgreSQL, driven through its
// view as the screen drives it: the road of a sale (table 5 opened, lines
// added by button, keypad and scale label, the table left and found again,
// the charge with change, the ticket printed through its layout and the
// drawer's bytes on a printer of the tests), the charge that fails after
// its number was taken, the keypad and the table rules, seller security,
// and terminals charging at the same time in tables and in quick sale.
#include "RestauracionPrueba.h"

#include "documents/DatosDocPrueba.h"
#include "documents/FormDocPrueba.h"
#include "fakes/BasculasFalsas.h"
#include "fakes/ImpresoraFalsa.h"
#include "devices/TPesadaBascula.h"
#include "devices/THardware.h"
#include "documents/TMantPartesAuto.h"
#include "pos/TMantCobrosTPV.h"
#include "pos/TMantCierreCaja.h"
#include "pos/TMantRestauracion.h"
#include "reports/ApoyoInformes.h"
#include "shell/TDatosemp.h"
#include "shell/TRunInicioVantora.h"
#include "support/GuionPrueba.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

namespace {

// The 18-character scale label: "99", unit/weight, article (5), grams (5), price (5).
bool leeEtiquetaPrueba(const QString& c, TEtiquetaBalanza& e)
{
    if (c.size() != 18 || !c.startsWith(QStringLiteral("99")))
        return false;
    e.umedida = c[2] == u'1' ? QStringLiteral("K") : QStringLiteral("U");
    e.codart = QString::number(c.mid(3, 5).toInt());
    e.codart = e.codart == u"1" ? QStringLiteral("A1") : QStringLiteral("X") + e.codart;
    e.peso = TDecimal::val(c.mid(8, 5)) / TDecimal(1000);
    e.precio = TDecimal::val(c.mid(13, 5)) / TDecimal(100);
    return true;
}

struct ConEtiquetas {
    ConEtiquetas() { TMantRestauracion::bLeeEtiqueta = leeEtiquetaPrueba; }
    ~ConEtiquetas() { TMantRestauracion::bLeeEtiqueta = nullptr; }
};

} // namespace

// The road of a sale: table 5, lines by button, keypad and scale label,
// the table left and found again, charged with change, printed through the
// ticket layout on the ticket printer, and the drawer's bytes.
TEST(TMantRestauracion, CaminoDeUnaVenta)
{
    PREPARA(bd);
    TEntornoPrueba e;
    e.backend.aImpresoras = {"TICKET"};
    ImpresoraFalsa cajon;
    ConEtiquetas oEtiquetas;
    TPVPrueba t(bd, cajon.nombre());
    ASSERT_TRUE(t.ok());

    // No table open: nothing is sold.
    EXPECT_FALSE(t.m->ClickBtnImage("A2"));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto, MSG_MESA_ANTES);
    EXPECT_EQ(ui.vistos()[0].titulo, TIT_ATENCION_TPV);
    ui.olvidar();

    ASSERT_TRUE(t.mesa(5)) << ui.textos().join('|').toStdString();
    EXPECT_EQ(t.vista.nMesa, 5);
    EXPECT_EQ(t.vista.cVisor, "");
    EXPECT_EQ(t.texto("SELECT count(*) FROM faccli WHERE tipodoc='TA' AND seriefac='' AND numfac=5"), "1");

    // The same article twice is one line of 2; keypad 3 then an article is a line of 3.
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    EXPECT_EQ(t.m->numLineasVenta(), 1);
    EXPECT_EQ(t.vista.cZoom, "Vino tinto");
    EXPECT_EQ(t.vista.cZoomCantidad, "2");
    t.teclas("3");
    ASSERT_TRUE(t.m->ClickBtnImage("A3"));
    EXPECT_EQ(t.f->gLin->get("cantidad").toDecimal(), D("3"));
    // The quantity key makes it 1; a typed code adds by its second code.
    t.teclas("1");
    ASSERT_TRUE(t.m->ClickBtnCantidad());
    EXPECT_EQ(t.f->gLin->get("cantidad").toDecimal(), D("1"));
    // A weighed line from a scale label: 0.500 kg of A1 at 2.20/kg.
    for (QChar c : QString("991000010050000220"))
        t.m->leeTecla(c);
    t.m->leeTecla(QChar(), true);
    ASSERT_EQ(t.m->numLineasVenta(), 3) << ui.textos().join('|').toStdString();
    EXPECT_EQ(t.f->gLin->get("codart").toTexto().trimmed(), "A1");
    EXPECT_EQ(t.f->gLin->get("cantidad").toDecimal(), D("0.5"));
    EXPECT_EQ(t.vista.cZoomCantidad, "0.50");
    const TDecimal nTotal = t.m->cab("tfaccl").toDecimal();
    EXPECT_EQ(nTotal, D("26.34"));
    // A label of an article that does not exist.
    for (QChar c : QString("991000990050000220"))
        t.m->leeTecla(c);
    t.m->leeTecla(QChar(), true);
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto, MSG_ETIQUETA_INEXISTENTE + "X99 ]");
    ui.olvidar();

    // Table 7 is opened and left empty: table 5 is saved, 7 disappears.
    ASSERT_TRUE(t.mesa(7));
    EXPECT_TRUE(t.m->isEmptyLineas());
    EXPECT_EQ(t.texto("SELECT count(*) FROM lineasdoc WHERE tipodoc='TA' AND numfac=5"), "3");
    ASSERT_TRUE(t.mesa(5));
    EXPECT_EQ(t.texto("SELECT count(*) FROM faccli WHERE tipodoc='TA' AND numfac=7"), "0");
    ASSERT_EQ(t.m->numLineasVenta(), 3);
    EXPECT_EQ(t.m->cab("tfaccl").toDecimal(), nTotal);

    // Charged: 30 in cash, 3.66 back, the ticket printed.
    cobroEnEfectivo(ui, D("30"));
    ASSERT_TRUE(t.m->ClickBtnCobros()) << ui.textos().join('|').toStdString();
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    EXPECT_EQ(t.vista.cZoom, "Ticket: 26.34€ Cob: 30.00€ Dev: 3.66€");
    EXPECT_EQ(t.m->numeroAbierto(), 0);
    EXPECT_EQ(t.m->lastSaveSeriefac, "26");
    EXPECT_EQ(t.m->lastSaveNumfac, 1);
    EXPECT_EQ(t.texto("SELECT count(*) FROM faccli WHERE tipodoc='TA'"), "0");
    EXPECT_EQ(t.texto("SELECT count(*) FROM lineasdoc WHERE tipodoc='TA'"), "0");
    EXPECT_EQ(t.texto("SELECT numcuenta || '/' || tfaccl || '/' || fpago || '/' || modulo || '/' || cobrado || '/' || cambio "
                      "FROM faccli WHERE tipodoc='SV' AND seriefac='26' AND numfac=1"),
              "5/26.340000/1/TPV/26.340000/3.660000");
    EXPECT_EQ(t.texto("SELECT string_agg(codart || ':' || cantidad || ':' || alm, ',' ORDER BY lineafra) FROM lineasdoc "
                      "WHERE tipodoc='SV' AND seriefac='26' AND numfac=1"),
              "A2:2.000000:01,A3:1.000000:01,A1:0.500000:01");
    // The due date settled by the trigger of the payment row.
    EXPECT_EQ(t.texto("SELECT ptsvto || '/' || ptspend || '/' || sitvto FROM vencimientos WHERE tipodoc='SV' AND "
                      "seriefac='26' AND numfac=1"),
              "26.340000/0.000000/L");
    EXPECT_EQ(t.texto("SELECT count(*) || '/' || sum(ptscobra) FROM histcobpag WHERE tipodoc='SV' AND seriefac='26' "
                      "AND numfac=1"),
              "1/26.340000");
    ASSERT_EQ(e.backend.aImpresos.size(), 1);
    EXPECT_TRUE(e.backend.aImpresos[0].endsWith("_TICKET.pdf"));
    const QString cTicket = PDFTEXTO(e.backend.aImpresos[0]);
    EXPECT_TRUE(cTicket.contains("Ticket 26/000001")) << cTicket.toStdString();
    EXPECT_TRUE(cTicket.contains("Vino tinto")) << cTicket.toStdString();
    EXPECT_TRUE(cTicket.contains("26,34")) << cTicket.toStdString();

    // The drawer key: the printer codes as one raw job.
    t.m->AbreCajon();
    EXPECT_EQ(cajon.trabajos(1), QList<QByteArray>({QByteArray("\x1b\x70\x00\x64\xfa", 5)}));
    EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();

    // A second sale takes the next number.
    ASSERT_TRUE(t.mesa(5));
    ASSERT_TRUE(t.m->ClickBtnImage("A3"));
    cobroEnEfectivo(ui, D("0"), false);
    ui.responder(true); // nothing paid: it stays pending
    ASSERT_TRUE(t.m->ClickBtnCobros()) << ui.textos().join('|').toStdString();
    EXPECT_TRUE(ui.vio(MSG_QUEDA_PENDIENTE));
    EXPECT_EQ(t.m->lastSaveNumfac, 2);
    // A sale on credit keeps its whole total pending.
    EXPECT_EQ(t.texto("SELECT ptsvto || '/' || ptspend || '/' || sitvto FROM vencimientos WHERE tipodoc='SV' AND "
                      "numfac=2"),
              "1.040000/1.040000/P");
}

// Three lines that add up to 11.965 exactly: 1.5 kg of apples at 2.99
// (10 %), two loaves at 1.04 (4 %) and a wine at 5.40 (21 %). Each line is
// at the cent as it shows (4,49 + 2,08 + 5,40) and so is the ticket: 11,97;
// paid with 20,00 it gives 8,03 back, and the day's close counts 11,97 in
// cash with no difference. The printed ticket, read back from its PDF, is a
// simplified invoice: the company's name and tax id, series and number,
// date, the lines with their VAT rates, the breakdown per rate with "IVA
// incluido" that adds up to the total, what was handed over and the change,
// and the terminal's footers.
TEST(TMantRestauracion, TicketDeTresLineasAlCentimo)
{
    PREPARA(bd);
    TEntornoPrueba e;
    e.backend.aImpresoras = {"TICKET"};
    ImpresoraFalsa cajon;
    TPVPrueba t(bd, cajon.nombre(),
                "UPDATE vantora_config.confitpv SET cpie1 = 'Gracias por su compra', cpie2 = 'Pie que no se imprime', "
                "lpie1 = true, lpie2 = false;");
    ASSERT_TRUE(t.ok());
    // The company's row exists once its settings were first read.
    ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.datosemp SET nomemp = 'Carnicería Pérez SL', cifemp = 'B12345674', "
                            "diremp = 'Calle Mayor 1', cpemp = '44001', pobemp = 'Teruel'"));
    ASSERT_TRUE(t.f->p->oDatosEmp->Load(t.f->p->oMySQL.get()));
    TEntornoInformes& r = ENTORNOINFORMES();
    r.bValorEmpresa = VALOREMPRESAINFORME;
    r.bConfiTPV = [] { return oP ? oP->oConfiTPV : QVariantMap(); };

    ASSERT_TRUE(t.mesa(5));
    t.teclas("1.5");
    ASSERT_TRUE(t.m->ClickBtnImage("A1"));
    t.teclas("2.99");
    ASSERT_TRUE(t.m->ClickBtnPrecio());
    t.teclas("2");
    ASSERT_TRUE(t.m->ClickBtnImage("A3"));
    t.teclas("1.04");
    ASSERT_TRUE(t.m->ClickBtnPrecio());
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    t.teclas("5.40");
    ASSERT_TRUE(t.m->ClickBtnPrecio());
    EXPECT_EQ(t.m->cab("tfaccl").toDecimal(), D("11.97"));
    // The customer, chosen on the touch search.
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.cliente (codigoc, rsocialc, cifc, fpago, tarifa, rec, observac, "
                            "dtogral, dtopp) VALUES ('C3', 'Hostal Río', '12345678Z', '1', '1', 'N', '', 0, 0)"));
    ui.responderDialogo(DLG_SCANCLI_TACTIL, [](QVariantMap& d) {
        d["codigoc"] = "C3";
        return 1;
    });
    ASSERT_TRUE(t.m->asignaClienteAcuenta());
    EXPECT_EQ(t.m->cab("tfaccl").toDecimal(), D("11.97"));

    cobroEnEfectivo(ui, D("20"));
    ASSERT_TRUE(t.m->ClickBtnCobros()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(t.vista.cZoom, "Ticket: 11.97€ Cob: 20.00€ Dev: 8.03€");
    EXPECT_EQ(t.texto("SELECT tfaccl || '/' || cobrado || '/' || cambio FROM faccli WHERE tipodoc = 'SV'"),
              "11.970000/11.970000/8.030000");
    EXPECT_EQ(t.texto("SELECT string_agg(fpagotpv || ':' || ptscobra, ',') FROM histcobpag"), "Efectivo:11.970000");
    EXPECT_EQ(t.texto("SELECT ptspend || '/' || sitvto FROM vencimientos"), "0.000000/L");

    // The day's close of register 26: what the drawer holds, to the cent.
    TMySQLdataset ds(t.f->p->oMySQL.get(), QStringLiteral("cierrac"));
    ASSERT_TRUE(ds.Open());
    TMantCierreCaja z(t.f->p->oMySQL.get(), &ds);
    ds.AddNew();
    z.LoadDEFAULT(QStringLiteral("26"));
    ASSERT_TRUE(z.calculaCierre()) << ui.textos().join('|').toStdString();
    ds.set("ptsr", D("11.97"));
    EXPECT_TRUE(z.calcDescuadre().isZero());
    ASSERT_TRUE(z.grabar()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(t.texto("SELECT efectivo || '/' || ptst || '/' || descuadr FROM cierrac"),
              "11.970000/11.970000/0.000000");

    // The printed ticket.
    ASSERT_EQ(e.backend.aImpresos.size(), 1);
    const QString cTicket = PDFTEXTO(e.backend.aImpresos[0]);
    const auto contiene = [&](const QString& cPatron) {
        return QRegularExpression(cPatron).match(cTicket).hasMatch();
    };
    for (const char* c : {"Carnicería Pérez SL", "Calle Mayor 1", "44001 Teruel", "N\\.I\\.F\\.: B12345674",
                          "FACTURA SIMPLIFICADA",
                          "Ticket 26/000001", "10/03/2026 10:15",
                          "1,500 +Manzanas +10,0 +4,49", "2,000 +Pan +4,0 +2,08", "1,000 +Vino tinto +21,0 +5,40",
                          "IVA incluido",
                          // rate, base and VAT: 4,46 + 0,94 + 4,08 + 0,41 + 2,00 + 0,08 = 11,97
                          "21,0 % +4,46 +0,94\n", "10,0 % +4,08 +0,41\n", "4,0 % +2,00 +0,08\n",
                          "TOTAL +11,97 €", "Entregado +20,00", "Cambio +8,03", "Gracias por su compra",
                          "Cliente: C3 Hostal Río", "N\\.I\\.F\\.: 12345678Z"})
        EXPECT_TRUE(contiene(QString::fromUtf8(c))) << c << "\n" << cTicket.toStdString();
    EXPECT_FALSE(cTicket.contains("Pie que no se imprime")) << cTicket.toStdString();
    EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();
}

// A company without its name or tax id: the first charge says so, once in
// the session, not on every ticket; a company with both says nothing.
TEST(TMantRestauracion, AvisoDeEmpresaSinDatosUnaVez)
{
    PREPARA(bd);
    ImpresoraFalsa cajon;
    TPVPrueba t(bd, cajon.nombre());
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.datosemp SET nomemp = 'Bar Pepe', cifemp = ''"));
    ASSERT_TRUE(t.f->p->oDatosEmp->Load(t.f->p->oMySQL.get()));
    t.f->p->oDatosEmp->lAvisoDatosTicket = false;
    for (int n = 1; n <= 2; ++n) {
        ASSERT_TRUE(t.mesa(n));
        ASSERT_TRUE(t.m->ClickBtnImage("A2"));
        cobroEnEfectivo(ui, D("20"), false);
        ASSERT_TRUE(t.m->ClickBtnCobros()) << ui.textos().join('|').toStdString();
    }
    EXPECT_EQ(TPVPrueba::mensajes(ui), 1) << ui.textos().join('|').toStdString();
    EXPECT_TRUE(ui.vio(MSG_TICKET_SIN_EMPRESA));
    EXPECT_EQ(t.texto("SELECT count(*) FROM faccli WHERE tipodoc = 'SV'"), "2");

    // Name and tax id filled in: the next session says nothing.
    ui.olvidar();
    ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.datosemp SET cifemp = '12345678Z'"));
    ASSERT_TRUE(t.f->p->oDatosEmp->Load(t.f->p->oMySQL.get()));
    t.f->p->oDatosEmp->lAvisoDatosTicket = false;
    ASSERT_TRUE(t.mesa(3));
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    cobroEnEfectivo(ui, D("20"), false);
    ASSERT_TRUE(t.m->ClickBtnCobros()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();
}

// A failure after the ticket's number was taken moves nothing: the table
// stays with its lines, no ticket, due date or payment row exists, and the
// cashier is told once. Charged again, it goes through.
TEST(TMantRestauracion, FalloTrasElNumeroNoMueveNada)
{
    PREPARA(bd);
    CarpetaDatosTPV datos;
    TPVPrueba t(bd, "Ninguna");
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(t.mesa(5));
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    ASSERT_TRUE(t.m->ClickBtnImage("A3"));
    ASSERT_TRUE(t.mesa(0));
    ASSERT_TRUE(t.mesa(5));
    int nLlamadas = 0;
    t.m->bTrasNumero = [&] {
        ++nLlamadas;
        return false;
    };
    cobroEnEfectivo(ui, D("20"), false);
    EXPECT_FALSE(t.m->ClickBtnCobros());
    EXPECT_EQ(nLlamadas, 1);
    EXPECT_EQ(TPVPrueba::mensajes(ui), 1) << ui.textos().join('|').toStdString();
    EXPECT_EQ(t.texto("SELECT count(*) FROM faccli WHERE tipodoc='SV'"), "0");
    EXPECT_EQ(t.texto("SELECT count(*) FROM lineasdoc WHERE tipodoc='TA' AND numfac=5"), "2");
    EXPECT_EQ(t.texto("SELECT coalesce(numcuenta, 0) FROM faccli WHERE tipodoc='TA' AND numfac=5"), "0");
    for (const char* c : {"vencimientos", "histcobpag"})
        EXPECT_EQ(t.texto(QString("SELECT count(*) FROM %1").arg(c)), "0") << c;
    // The rows the dialog prepared are not written by the table's next
    // ordinary save: only a charge writes them.
    ASSERT_TRUE(t.mesa(0));
    ASSERT_TRUE(t.mesa(5));
    for (const char* c : {"vencimientos", "histcobpag"})
        EXPECT_EQ(t.texto(QString("SELECT count(*) FROM %1").arg(c)), "0") << c << " tras guardar la mesa";

    ui.olvidar();
    t.m->bTrasNumero = nullptr;
    cobroEnEfectivo(ui, D("20"), false);
    ASSERT_TRUE(t.m->ClickBtnCobros()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(t.texto("SELECT count(*) FROM lineasdoc WHERE tipodoc='SV' AND seriefac='26' AND numfac=1"), "2");
    EXPECT_EQ(t.texto("SELECT count(*) FROM histcobpag WHERE tipodoc='SV' AND numfac=1"), "1");
    EXPECT_EQ(t.texto("SELECT count(*) FROM faccli WHERE tipodoc='TA'"), "0");
}

// The keypad: decimals once, the sign of a typed number, a return after
// confirmation on an empty keypad, and clearing.
TEST(TMantRestauracion, Teclado)
{
    PREPARA(bd);
    TPVPrueba t(bd, "Ninguna");
    ASSERT_TRUE(t.ok());
    t.teclas("1.5.");
    EXPECT_EQ(t.vista.cVisor, "1.5");
    t.m->pulsaTecla("SIGNO");
    EXPECT_EQ(t.vista.cVisor, "-1.5");
    t.m->pulsaTecla("DEL");
    EXPECT_EQ(t.vista.cVisor, "");
    t.m->leeTecla(u'ñ');
    EXPECT_EQ(t.m->visor(), "ñ");
    t.m->pulsaTecla("DEL");

    ASSERT_TRUE(t.mesa(9));
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    ui.responder(true);
    t.m->pulsaTecla("SIGNO");
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto, MSG_SIGNO_NEGATIVO + "\r\n\r\n[ Vino tinto ]");
    EXPECT_EQ(t.f->gLin->get("cantidad").toDecimal(), D("-1"));
    EXPECT_EQ(t.m->cab("tfaccl").toDecimal(), D("-12.1"));
    // The quantity 0 takes the line out; then the document is empty.
    t.teclas("0");
    ASSERT_TRUE(t.m->ClickBtnCantidad());
    EXPECT_TRUE(t.m->isEmptyLineas());
    EXPECT_EQ(t.m->cab("tfaccl").toDecimal(), D("0"));
    // Keypad 0 closes the empty table: its row goes.
    ASSERT_TRUE(t.mesa(0));
    EXPECT_EQ(t.m->numeroAbierto(), 0);
    EXPECT_EQ(t.texto("SELECT count(*) FROM faccli"), "0");
}

// Seller security: guarded keys ask the access code unless the terminal
// allows them; administrator mode asks nothing.
TEST(TMantRestauracion, SeguridadDelVendedor)
{
    PREPARA(bd);
    TPVPrueba t(bd, "Ninguna",
                "UPDATE vantora_config.confitpv SET lseguridadtpvon=true, lbotoncajon=true, lbotoncobros=false");
    ASSERT_TRUE(t.ok());
    EXPECT_TRUE(t.vista.lBanner);
    EXPECT_FALSE(t.vista.lAdmin);
    struct Caso {
        const char* cBoton;
        bool lPregunta;
    };
    for (const Caso& c : {Caso{"botoncajon", false}, Caso{"botoncobros", true}, Caso{"botonprecio", true},
                          Caso{"otracosa", false}}) {
        ui.olvidar();
        if (c.lPregunta)
            ui.responderEdit(QString("nada"), false);
        EXPECT_EQ(t.m->check(c.cBoton), !c.lPregunta) << c.cBoton;
        EXPECT_TRUE(ui.sinRespuestasPendientes()) << c.cBoton;
    }
    t.m->lAdministrador = true;
    EXPECT_TRUE(t.m->check("botoncobros"));
}

// Quick sale: each terminal its own account; leaving it with lines charges
// them; an empty one goes without the payment dialog and the table open
// before comes back.
TEST(TMantRestauracion, VentaRapida)
{
    PREPARA(bd);
    TPVPrueba t(bd, "Ninguna");
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(t.mesa(4));
    ASSERT_TRUE(t.m->ClickBtnImage("A3"));
    ASSERT_TRUE(t.m->ClickBtnBarra());
    EXPECT_TRUE(t.vista.lRapida);
    EXPECT_EQ(t.vista.cEtiquetaRapida, "Barra");
    EXPECT_EQ(t.vista.aTextos.value(TECLA_BARRA), "Fin Barra");
    EXPECT_FALSE(t.vista.aTeclas.value(TECLA_COBRO, true));
    EXPECT_EQ(t.m->numeroAbierto(), 999998);
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    cobroEnEfectivo(ui, D("20"), false);
    ASSERT_TRUE(t.m->ClickBtnBarra()) << ui.textos().join('|').toStdString();
    EXPECT_FALSE(t.vista.lRapida);
    EXPECT_EQ(t.m->numeroAbierto(), 4);
    EXPECT_EQ(t.m->numLineasVenta(), 1);
    EXPECT_EQ(t.texto("SELECT numcuenta || '/' || tfaccl FROM faccli WHERE tipodoc='SV' AND numfac=1"), "999998/12.100000");
    // Entering and leaving again with nothing sold asks nothing.
    ASSERT_TRUE(t.m->ClickBtnBarra());
    ASSERT_TRUE(t.m->ClickBtnBarra());
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    EXPECT_EQ(t.texto("SELECT count(*) FROM faccli WHERE tipodoc='SV'"), "1");
    EXPECT_EQ(t.texto("SELECT count(*) FROM faccli WHERE tipodoc='TA' AND numfac > 999"), "0");
}

// An article in sizes and colours (both properties named): the sale asks
// for the variant, sells it and its stock moves; the base article's does
// not. A choice cancelled sells nothing.
TEST(TMantRestauracion, TallasYColoresVendenLaVariante)
{
    PREPARA(bd);
    TPVPrueba t(bd, "Ninguna");
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.tallas (nombre, valores) VALUES ('TALLAS', E'S\\nM\\nL'), "
                            "('COLORES', E'Blanco\\nVerde');"
                            "UPDATE empresa_empresa.articu SET propiedad1 = 'TALLAS', propiedad2 = 'COLORES' "
                            "WHERE codart = 'A3'"));
    ASSERT_TRUE(t.mesa(4));
    QString cPedido;
    // The touch grid as the sale opens it: the cell (M, Verde) chosen, its
    // article made from the base one as the grid makes it.
    ui.responderDialogo(DLG_TALLAS_TACTIL, [&cPedido](QVariantMap& d) {
        cPedido = d.value("codart").toString();
        if (!oP->oMySQL->exec("INSERT INTO articu (codart, descart, iva, ivainc, pvp1, pvp2, pvp3, umedida, codart2, "
                              "captura, numfoto, stock, istallacolor) SELECT 'A30202', 'Pan M Verde', iva, ivainc, pvp1, "
                              "pvp2, pvp3, umedida, '', '', 0, 0, true FROM articu WHERE codart = 'A3'"))
            return 2;
        d.insert("codart", QStringLiteral("A30202"));
        return 1;
    });
    ASSERT_TRUE(t.m->ClickBtnImage("A3")) << ui.textos().join('|').toStdString();
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    EXPECT_EQ(cPedido, "A3");
    EXPECT_EQ(t.f->gLin->get("codart").toTexto().trimmed(), "A30202");
    EXPECT_EQ(t.f->gLin->get("concepto").toTexto().trimmed(), "Pan M Verde");
    EXPECT_EQ(t.m->numLineasVenta(), 1);
    // Cancelled: no line is added.
    ui.responderDialogo(DLG_TALLAS_TACTIL, [](QVariantMap&) { return 2; });
    EXPECT_FALSE(t.m->ClickBtnImage("A3"));
    EXPECT_EQ(t.m->numLineasVenta(), 1);
    cobroEnEfectivo(ui, D("0"), false);
    ui.responder(true); // nothing paid: it stays pending
    ASSERT_TRUE(t.m->ClickBtnCobros()) << ui.textos().join('|').toStdString();
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    EXPECT_EQ(t.texto("SELECT string_agg(trim(codart) || ':' || stock::numeric(9,2), ',' ORDER BY codart) FROM "
                      "vstockarticu WHERE codart LIKE 'A3%'"),
              "A30202:-1.00");
}

// Four terminals charging at the same time, two on tables and two in
// quick sale, each selling its own quantity: every ticket has its own
// number and only its terminal's line.
TEST(TMantRestauracion, TerminalesCobrandoALaVez)
{
    PREPARA(bd);
    constexpr int nTickets = 15;
    const QStringList aTerminales{"T1:mesas:1", "T2:mesas:2", "T3:rapida:3", "T4:rapida:4"};
    ASSERT_TRUE(bd.ejecutar("INSERT INTO vantora_config.confitpv (nidpc, codigo, descripc, nmodotrabajo) VALUES "
                            "('T1', 1, 'T1', 1), ('T2', 2, 'T2', 1), ('T3', 3, 'T3', 2), ('T4', 4, 'T4', 3)"));
    std::vector<std::unique_ptr<QProcess>> aHijos;
    for (const QString& c : aTerminales) {
        const QStringList p = c.split(':');
        auto h = std::make_unique<QProcess>();
        h->start(rutas::hijoTpv(), {bd.nombre(), p[0], p[1], p[2], QString::number(nTickets)});
        ASSERT_TRUE(h->waitForStarted(30000));
        aHijos.push_back(std::move(h));
    }
    for (auto& h : aHijos) {
        ASSERT_TRUE(h->waitForFinished(300000));
        EXPECT_EQ(h->exitCode(), 0) << h->readAllStandardOutput().toStdString() << h->readAllStandardError().toStdString();
    }
    PGconn* c = bd.conectar();
    PGresult* r = PQexec(c, "SELECT f.numfac, count(DISTINCT l.cantidad), count(l.id), min(l.cantidad)::int FROM "
                            "empresa_empresa.faccli f LEFT JOIN empresa_empresa.lineasdoc l ON l.tipodoc=f.tipodoc AND "
                            "l.seriefac=f.seriefac AND l.numfac=f.numfac WHERE f.tipodoc='SV' GROUP BY f.numfac ORDER BY 1");
    ASSERT_EQ(PQntuples(r), 4 * nTickets);
    QHash<QString, int> aPorArticulo;
    for (int i = 0; i < PQntuples(r); ++i) {
        EXPECT_EQ(QByteArray(PQgetvalue(r, i, 0)).toInt(), i + 1);
        EXPECT_STREQ(PQgetvalue(r, i, 1), "1") << "ticket " << i + 1;
        EXPECT_STREQ(PQgetvalue(r, i, 2), "1") << "ticket " << i + 1;
        ++aPorArticulo[QString::fromUtf8(PQgetvalue(r, i, 3)).trimmed()];
    }
    PQclear(r);
    r = PQexec(c, "SELECT count(*) FROM empresa_empresa.faccli WHERE tipodoc='TA'");
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "0");
    PQclear(r);
    PQfinish(c);
    for (const char* a : {"1", "2", "3", "4"})
        EXPECT_EQ(aPorArticulo.value(QString::fromLatin1(a)), nTickets) << a;
}

// A scale terminal: a weighed article is weighed in the weighing dialog; its
// quantity and price cannot be typed afterwards; annulling it keeps the line
// with quantity 0; a cancelled weighing leaves no line.
TEST(TMantRestauracion, TerminalConBascula)
{
    PREPARA(bd);
    ScaleConnectorFalso s;
    TPVPrueba t(bd, "Ninguna",
                QString("UPDATE vantora_config.confitpv SET lbasculadibalcs1100=true, cbasculaip='127.0.0.1', "
                        "nbasculaport=%1")
                    .arg(s.puerto()));
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(t.m->isDibal());
    // The screen opened the scale and made it the terminal's.
    ASSERT_TRUE(oP && oP->oHardware && oP->oHardware->oDibal);
    EXPECT_EQ(s.codigos().value(0), QStringLiteral("I"));
    ASSERT_TRUE(t.mesa(1));
    auto pesada = [&](bool lOk, const char* cPeso) {
        ui.responderDialogo(TPesadaBascula::DIALOGO_TPV, [lOk, cPeso](QVariantMap& d) {
            EXPECT_EQ(d.value("descripcion").toString(), "Manzanas");
            d.insert("lPesadaOk", lOk);
            d.insert("nPeso", QVariant::fromValue(D(cPeso)));
            d.insert("nTara", QVariant::fromValue(TDecimal(0)));
            return lOk ? 1 : 0;
        });
    };
    pesada(true, "0.75");
    ASSERT_TRUE(t.m->ClickBtnImage("A1"));
    ASSERT_EQ(t.m->numLineasVenta(), 1);
    EXPECT_EQ(t.f->gLin->get("cantidad").toDecimal(), D("0.75"));
    EXPECT_TRUE(t.m->isPesable());
    EXPECT_EQ(t.m->cab("tfaccl").toDecimal(), D("1.65"));

    // The quantity key does nothing on it; a typed quantity is refused.
    t.teclas("2");
    EXPECT_FALSE(t.m->ClickBtnCantidad());
    EXPECT_EQ(t.m->visor(), "");
    ui.olvidar();
    EXPECT_FALSE(t.m->addCantidad(D("2")));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto, MSG_PESE_SIN_CANTIDAD);
    EXPECT_EQ(ui.vistos()[0].titulo, TIT_METROLOGICO);
    t.teclas("5");
    EXPECT_FALSE(t.m->ClickBtnPrecio());
    ASSERT_EQ(ui.vistos().size(), 2u);
    EXPECT_EQ(ui.vistos()[1].texto, MSG_PRECIO_PESADO);
    EXPECT_EQ(t.f->gLin->get("cantidad").toDecimal(), D("0.75"));

    // A cancelled weighing leaves no line.
    pesada(false, "0");
    EXPECT_FALSE(t.m->ClickBtnImage("A1"));
    EXPECT_EQ(t.m->numLineasVenta(), 1);

    // Annulled: the line stays, with quantity 0 and its quantity in the text.
    ui.olvidar();
    ui.responderOpcion(1);
    ASSERT_TRUE(t.m->clickDelLinea());
    EXPECT_EQ(t.m->numLineasVenta(), 1);
    EXPECT_EQ(t.f->gLin->get("cantidad").toDecimal(), D("0"));
    EXPECT_TRUE(t.f->gLin->get("concepto").toTexto().trimmed().endsWith(" x Manzanas"))
        << t.f->gLin->get("concepto").toTexto().toStdString();
    EXPECT_EQ(t.m->cab("tfaccl").toDecimal(), D("0"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The reader the sale screen uses when no other is put in: the master data's
// scale sale barcode.
TEST(TMantRestauracion, EtiquetaDeBalanzaLeidaPorLosMaestros)
{
    struct Caso {
        const char* cCodigo;
        bool lEtiqueta;
        const char* cCodart;
        const char* cUmedida;
        const char* cPeso;
        const char* cPrecio;
    };
    const Caso aCasos[] = {
        {"991000010050000220", true, "00001", "K", "0.5", "2.2"},
        {"990000070000001250", true, "00007", "U", "0", "12.5"},
        {"981000010050000220", false, "", "", "", ""},  // not a scale code
        {"99100001005000022", false, "", "", "", ""},   // one short
        {"9910000100A0000220", false, "", "", "", ""},  // weight not a number
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cCodigo);
        TEtiquetaBalanza e;
        ASSERT_EQ(TMantRestauracion::leeEtiqueta(QString::fromLatin1(c.cCodigo), e), c.lEtiqueta);
        if (!c.lEtiqueta)
            continue;
        EXPECT_EQ(e.codart, QString::fromLatin1(c.cCodart));
        EXPECT_EQ(e.umedida, QString::fromLatin1(c.cUmedida));
        EXPECT_EQ(e.peso, TDecimal::val(QString::fromLatin1(c.cPeso)));
        EXPECT_EQ(e.precio, TDecimal::val(QString::fromLatin1(c.cPrecio)));
    }
}

// Label mode: an article button opens the packed-product label dialog with
// the article's code under the name that dialog reads, and sells nothing.
TEST(TMantRestauracion, ModoEtiquetadoAbreLaEtiquetaDelArticulo)
{
    PREPARA(bd);
    TPVPrueba t(bd, "Ninguna");
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(t.mesa(3));
    QString cCargo = QStringLiteral("(no abierto)");
    bool lVende = true;
    ui.responderDialogo(DLG_ETIQUETA_TACTIL, [&](QVariantMap& d) {
        cCargo = d.value("Cargo").toString();
        return 1;
    });
    ui.responderDialogo(DLG_PANEL_PVP, [&](QVariantMap& d) {
        EXPECT_EQ(d.value("modo").toInt(), 2);
        lVende = t.m->ClickBtnImage("A2");
        return 1;
    });
    t.m->showPanelMantenimientoTPV(2);
    EXPECT_EQ(cCargo, "A2");
    EXPECT_FALSE(lVende);
    EXPECT_TRUE(t.m->isEmptyLineas());
}

// A scale that does not answer is switched off for the session: the screen
// sells without it, the driver says why once, and no driver is kept.
TEST(TMantRestauracion, BasculaQueNoContestaSeApaga)
{
    PREPARA(bd);
    int nPuerto = 0;
    {
        ScaleConnectorFalso s; // a port that was free a moment ago
        nPuerto = s.puerto();
    }
    TPVPrueba t(bd, "Ninguna",
                QString("UPDATE vantora_config.confitpv SET lbasculadibalcs1100=true, cbasculaip='127.0.0.1', "
                        "nbasculaport=%1")
                    .arg(nPuerto));
    ASSERT_TRUE(t.ok());
    EXPECT_FALSE(t.m->isDibal());
    EXPECT_FALSE(oP && oP->oHardware && oP->oHardware->oDibal);
    EXPECT_EQ(TPVPrueba::mensajes(ui), 1) << ui.textos().join('|').toStdString();
    ui.olvidar();
    ASSERT_TRUE(t.mesa(3));
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    EXPECT_EQ(t.m->numLineasVenta(), 1);

    // An article sold by the kilo is never taken as one kilo: its weight is
    // asked for; a cancelled or empty answer adds nothing, a weight typed
    // first is taken as it stands.
    int nPedidas = 0;
    auto peso = [&](int r, const char* cPeso) {
        ui.responderDialogo(DLG_CANTIDAD, [&nPedidas, r, cPeso](QVariantMap& d) {
            ++nPedidas;
            d.insert("cantidad", QVariant::fromValue(D(cPeso)));
            return r;
        });
    };
    peso(0, "0.8");
    EXPECT_FALSE(t.m->ClickBtnImage("A1"));
    peso(1, "0");
    EXPECT_FALSE(t.m->ClickBtnImage("A1"));
    EXPECT_EQ(t.m->numLineasVenta(), 1);
    peso(1, "0.8");
    ASSERT_TRUE(t.m->ClickBtnImage("A1"));
    EXPECT_EQ(nPedidas, 3);
    ASSERT_EQ(t.m->numLineasVenta(), 2);
    EXPECT_EQ(t.f->gLin->get("codart").toTexto().trimmed(), "A1");
    EXPECT_EQ(t.f->gLin->get("cantidad").toDecimal(), D("0.8"));
    t.teclas("0.25");
    ASSERT_TRUE(t.m->ClickBtnImage("A1"));
    EXPECT_EQ(nPedidas, 3);
    EXPECT_EQ(t.f->gLin->get("cantidad").toDecimal(), D("1.05"));
    EXPECT_EQ(TPVPrueba::mensajes(ui), 0) << ui.textos().join('|').toStdString();
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The charge opens the drawer as the terminal says (before or after the
// ticket, or not at all), and the payment dialog shows the seller and asks
// for it as the touch screens do.
TEST(TMantRestauracion, CajonYVendedorAlCobrar)
{
    struct Caso {
        int nAper;
        int nAperturas;
    };
    for (const Caso c : {Caso{1, 1}, Caso{2, 1}, Caso{3, 0}}) {
        SCOPED_TRACE(c.nAper);
        PREPARA(bd);
        TEntornoPrueba e;
        e.backend.aImpresoras = {"TICKET"};
        ImpresoraFalsa cajon;
        TPVPrueba t(bd, cajon.nombre(), QString("UPDATE vantora_config.confitpv SET nopcaper=%1").arg(c.nAper));
        ASSERT_TRUE(t.ok());
        ASSERT_TRUE(t.mesa(5));
        ASSERT_TRUE(t.m->ClickBtnImage("A2"));
        QVariantMap d;
        cobroEnEfectivo(ui, D("20"), true, &d);
        ASSERT_TRUE(t.m->ClickBtnCobros()) << ui.textos().join('|').toStdString();
        EXPECT_TRUE(d.value("pedirVendedor", true).toBool());
        EXPECT_FALSE(d.value("ocultarVendedor").toBool());
        EXPECT_FALSE(d.value("vendeCabecera").toBool());
        EXPECT_EQ(e.backend.aImpresos.size(), 1);
        if (c.nAperturas > 0)
            EXPECT_EQ(cajon.trabajos(1), QList<QByteArray>({QByteArray("\x1b\x70\x00\x64\xfa", 5)}));
        else
            EXPECT_EQ(cajon.recibido(1), QByteArray());
    }
}

// A table whose save fails stays on the screen with its lines (the kitchen
// already has them) instead of losing them; saved later, nothing is missing.
TEST(TMantRestauracion, MesaQueNoSeGuardaNoPierdeLineas)
{
    PREPARA(bd);
    TPVPrueba t(bd, "Ninguna");
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(t.mesa(5));
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    ASSERT_TRUE(t.m->ClickBtnImage("A3"));
    ASSERT_TRUE(bd.ejecutar("CREATE FUNCTION empresa_empresa.no_a3() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "IF NEW.codart = 'A3' THEN RAISE EXCEPTION 'A3 no'; END IF; RETURN NEW; END $$;"
                            "CREATE TRIGGER no_a3 BEFORE INSERT ON empresa_empresa.lineasdoc FOR EACH ROW "
                            "EXECUTE FUNCTION empresa_empresa.no_a3();"));
    EXPECT_FALSE(t.mesa(7));
    EXPECT_EQ(t.m->numeroAbierto(), 5);
    EXPECT_EQ(t.m->numLineasVenta(), 2);
    ui.olvidar();
    ASSERT_TRUE(bd.ejecutar("DROP TRIGGER no_a3 ON empresa_empresa.lineasdoc"));
    ASSERT_TRUE(t.mesa(7)) << ui.textos().join('|').toStdString();
    EXPECT_EQ(t.texto("SELECT count(*) FROM lineasdoc WHERE tipodoc='TA' AND numfac=5"), "2");
}

// A made article sold at a table: its stock parts are written once, by the
// charge, and carry the ticket's number; saving the open table writes none.
TEST(TMantRestauracion, PartesDeFabricacionSoloAlCobrar)
{
    PREPARA(bd);
    INSTALARPARTESAUTO();
    struct SinPartes {
        ~SinPartes()
        {
            TMantDoc::bGeneraFabricacionLinea = nullptr;
            TMantDoc::bBorraFabricacionFra = nullptr;
        }
    } oSinPartes;
    ASSERT_TRUE(bd.ejecutar("UPDATE empresa_empresa.articu SET fabri='S' WHERE codart='A2';"
                            "INSERT INTO empresa_empresa.escanda (escanda, ficha, descart, tkilos) VALUES "
                            "('A2', 1, 'Vino', 1);"
                            "INSERT INTO empresa_empresa.linesc (escanda, ficha, linea, codart, descart, cantidad) "
                            "VALUES ('A2', 1, 1, 'A3', 'Pan', 2)"));
    TPVPrueba t(bd, "Ninguna");
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE(t.mesa(5));
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    ASSERT_TRUE(t.mesa(0));
    ASSERT_TRUE(t.mesa(5));
    ASSERT_TRUE(t.m->ClickBtnImage("A2"));
    ASSERT_TRUE(t.mesa(0));
    EXPECT_EQ(t.texto("SELECT count(*) FROM linmovstock"), "0");
    ASSERT_TRUE(t.mesa(5));
    cobroEnEfectivo(ui, D("30"), false);
    ASSERT_TRUE(t.m->ClickBtnCobros()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(t.texto("SELECT string_agg(e_s || ':' || trim(codart) || '=' || cantidad::float8 || ':' || tipodoc || '/' "
                      "|| trim(seriefac) || '/' || numfac, ',' ORDER BY e_s) FROM linmovstock"),
              "E:A2=2:SV/26/1,S:A3=4:SV/26/1");
}
