// Printing on the Dibal scale's printer: the Z of a cash close and a
// charged ticket go out as a picture (the starter layouts for the scale),
// cut at their white foot to the printer's width and named to the scale
// service on loopback; without the scale printer the Z goes to the ticket
// printer.
#include "ContextoTPV.h"

#include "db/TMySQLdataset.h"
#include "base/TRutas.h"
#include "devices/TConfigBasculas.h"
#include "devices/TDibal_CS1100.h"
#include "devices/forms/TImagenTicket.h"
#include "documents/DatosDocPrueba.h"
#include "documents/TDocVenta.h"
#include "fakes/BasculasFalsas.h"
#include "pos/TMantCierreCaja.h"
#include "pos/forms/TFormInfTactil.h"
#include "reports/ApoyoInformes.h"
#include "reports/TInformeSQL.h"
#include "shell/TcheckIntall.h"
#include "support/GuionPrueba.h"

#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

namespace {

// Sets up a Dibal CS1100 that talks on loopback to a fake scale connector, hooks it into the
// global hardware and turns on the scale and scale-printer options; the destructor undoes each
// step.
struct BasculaQueImprime {
    ScaleConnectorFalso s;
    std::unique_ptr<TDibal_CS1100> b;
    BasculaQueImprime()
    {
        // Static hooks that trim the picture's white foot and fit it to the printer's width; they
        // stay set for as long as this object lives.
        TDibal_CS1100::bRecortarPie = RECORTARPIETICKET;
        TDibal_CS1100::bAjustarAncho = AJUSTARANCHOTICKET;
        TConfigBasculas cfg;
        cfg.nPlazoMs = 500;
        b = std::make_unique<TDibal_CS1100>(QStringLiteral("127.0.0.1"), s.puerto(), false, cfg);
        // The hardware holds only a raw pointer; this object keeps ownership through the
        // unique_ptr.
        oP->oHardware->oDibal = b.get();
        oP->oConfiTPV = {{"lbasculadibalcs1100", true}, {"lbasculaimp", true}};
    }
    ~BasculaQueImprime()
    {
        // Detaches the pointer before the scale is destroyed, so the hardware never keeps a
        // pointer to a deleted scale; both null checks cover a context that was never built or was
        // already torn down.
        if (oP && oP->oHardware)
            oP->oHardware->oDibal = nullptr;
        if (oP)
            oP->oConfiTPV.clear();
        b.reset();
        TDibal_CS1100::bRecortarPie = nullptr;
        TDibal_CS1100::bAjustarAncho = nullptr;
    }
};

// Installs one layout from the source resources into the database, with the temporary folder as
// its working folder; on failure it reports the file name and error text, and returns the result
// so the caller can stop.
bool instalar(const ContextoTPV& c, const char* cFichero)
{
    TcheckIntall oInstala(c.p->oZorvConexion.get(), QDir::tempPath());
    QString cError;
    const bool ok = oInstala.instalarFormato(
        (rutas::fuentes() + QStringLiteral("/resources/layouts/")) + QString::fromUtf8(cFichero), &cError);
    EXPECT_TRUE(ok) << cFichero << ": " << cError.toStdString();
    return ok;
}

} // namespace

TEST(ImpresionBascula, CierreYTicketComoImagen)
{
    TEntornoPrueba e;
    e.backend.aImpresoras = {"TICKET"};
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    GuionPrueba ui;
    // For each report the plain layout, the Dibal layout and the Kubrix layout are installed; the
    // tickets also get their unpaid variants.
    for (const char* f : {"zcaja_Cierre de caja.lst", "zcaja_Cierre de caja (bascula Dibal).lst",
                          "zcaja_Cierre de caja (bascula Kubrix).lst", "ticket_Ticket.lst", "ticket_Ticket (2) sin cobrar.lst",
                          "ticket_Ticket (3) bascula Dibal.lst", "ticket_Ticket (4) sin cobrar bascula Dibal.lst"})
        ASSERT_TRUE(instalar(c, f));
    // Close 5 of register 26 covers tickets 8 and 9; ticket 7 belongs to no close and has a single
    // line, which the ticket report prints.
    ASSERT_TRUE(c.bd.ejecutar("SET search_path TO empresa_empresa;"
                              "INSERT INTO cierrac (caja, ncierre, fechac, horac, f1c, f2c, dhora, hhora, efectivo, "
                              "totalcobro, ptst, ptsr, baseimp, iva1emp, impiva1, iva2emp, impiva2) VALUES ('26', 5, "
                              "'2026-03-10', '21:00', '2026-03-10', '2026-03-10', '00:00', '23:59', 300, 300, 570, 565, "
                              "305, 10, 10.5, 21, 42);"
                              "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, hora, tfaccl, base1, iva1, base2, "
                              "iva2, seriecierre, numcierre) VALUES "
                              "('SV', '26', 8, '2026-03-10', '09:10', 232, 5, 10, 200, 21, '26', 5),"
                              "('SV', '26', 9, '2026-03-10', '09:20', 110, 100, 10, 0, 0, '26', 5);"
                              "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, hora, tfaccl, cobrado) VALUES "
                              "('SV', '26', 7, '2026-03-10', '09:00', 12.3, 20);"
                              "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, cantidad, concepto, tlineaii) VALUES "
                              "('SV', '26', 7, 1, 'PAN', 12.3)"));
    TMySQLdataset ds(c.p->oMySQL.get(), QStringLiteral("cierrac"));
    ASSERT_TRUE(ds.Open());
    TMantCierreCaja m(c.p->oMySQL.get(), &ds);
    const QString cFichero = RUTADATOS(QStringLiteral("impreso.bmp"));
    {
        // The scale exists only inside this block, so leaving it puts the terminal back to having
        // no scale printer.
        BasculaQueImprime b;
        m.imprimirCierreCaja(QStringLiteral("26"), 5);
        // The scale's currency symbol, then the picture.
        EXPECT_EQ(b.s.textos(), (QStringList{"#SC#", "#LP#" + cFichero + "#", "#LF#", "#LF#"}));
        const QImage i(cFichero);
        // 432 pixels is the scale printer's width; the width hook keeps the picture within it.
        EXPECT_LE(i.width(), 432) << "no wider than the scale printer";
        EXPECT_GT(i.height(), 100);
        EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(u'|').toStdString();
        // Nothing goes to the ticket printer while the scale prints.
        EXPECT_TRUE(e.backend.aImpresos.isEmpty());

        // Forgetting the recorded texts and deleting the picture ensures that the next check sees
        // a new file.
        b.s.olvidar();
        QFile::remove(cFichero);
        TInformeSQL oInf(QStringLiteral("ticket"), nullptr,
                         {{1, TValor("26")}, {2, TValor("26")}, {3, TValor(7)}, {4, TValor(7)}});
        ASSERT_TRUE(BASCULAIMPRIMEDIBAL());
        // Layout 3 is the Dibal variant of the ticket.
        EXPECT_TRUE(IMPRIMIRENBASCULA(oInf, 3));
        EXPECT_EQ(b.s.textos(), (QStringList{"#SC#", "#LP#" + cFichero + "#", "#LF#", "#LF#"}));
        EXPECT_LE(QImage(cFichero).width(), 432);
        EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(u'|').toStdString();
        // The unpaid ticket's picture is the fourth layout.
        b.s.olvidar();
        QFile::remove(cFichero);
        EXPECT_TRUE(IMPRIMIRENBASCULA(oInf, 4));
        EXPECT_EQ(b.s.textos(), (QStringList{"#SC#", "#LP#" + cFichero + "#", "#LF#", "#LF#"}));
        EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(u'|').toStdString();
    }
    // The scale does not print: the ticket printer gets the first layout.
    c.p->oHardware->setImpTicket(QStringLiteral("TICKET"));
    // The destructor has cleared the configuration, so the scale no longer counts as a printer.
    EXPECT_FALSE(BASCULAIMPRIMEDIBAL());
    m.imprimirCierreCaja(QStringLiteral("26"), 5);
    ASSERT_EQ(e.backend.aImpresos.size(), 1);
    const QString cTexto = PDFTEXTO(e.backend.aImpresos[0]);
    EXPECT_TRUE(cTexto.contains(QStringLiteral("CIERRE DE CAJA (Z)"))) << cTexto.toStdString();
    // 570,00 is the ptst stored in the close.
    EXPECT_TRUE(cTexto.contains(QStringLiteral("570,00"))) << cTexto.toStdString();
    // The period whole, its end time too (the roll is narrow).
    EXPECT_TRUE(cTexto.contains(QStringLiteral("10/03/2026 00:00"))) << cTexto.toStdString();
    EXPECT_TRUE(cTexto.contains(QStringLiteral("10/03/2026 23:59"))) << cTexto.toStdString();
    // The VAT of the close, rate by rate: the bases of its tickets, its quotas.
    for (const char* c : {"Base imponible", "305,00", "10,0 %", "105,00", "10,50", "21,0 %", "200,00", "42,00"})
        EXPECT_TRUE(cTexto.contains(QString::fromUtf8(c))) << c << "\n" << cTexto.toStdString();
}

// The touch sales report on a Dibal terminal that prints: its second layout
// as a picture with the report's own data, the scale's currency symbol
// first, as every print on the scale; nothing on the ticket printer.
TEST(ImpresionBascula, VentasPorProductosComoImagen)
{
    TEntornoPrueba e;
    e.backend.aImpresoras = {"TICKET"};
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    GuionPrueba ui;
    for (const char* f : {"inftactil_Ventas por productos.lst", "inftactil_Ventas por productos (bascula Dibal).lst",
                          "inftactil_Ventas por productos (bascula Kubrix).lst"})
        ASSERT_TRUE(instalar(c, f));
    // A single unclosed ticket (empty close series, number 0) with two CAFE at 2.40 gives the
    // report exactly one row.
    ASSERT_TRUE(c.bd.ejecutar("SET search_path TO empresa_empresa;"
                              "INSERT INTO articu (codart, descart, familia, lugarpreparacion) VALUES ('A1','CAFE','01','BARRA');"
                              "INSERT INTO faccli (tipodoc, seriefac, numfac, modulo, seriecierre, numcierre) VALUES "
                              "('SV','A',1,'TPV','',0);"
                              "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, codart, concepto, cantidad, tlineaii) VALUES "
                              "('SV','A',1,'A1','CAFE',2,2.40)"));
    // A ticket printer is set on purpose, to show that the scale takes the print when it can
    // print.
    c.p->oHardware->setImpTicket(QStringLiteral("TICKET"));
    const QString cFichero = RUTADATOS(QStringLiteral("impreso.bmp"));
    BasculaQueImprime b;
    TFormInfTactil f;
    // Calculating fills the rows that the print then renders into the picture.
    f.oBtnCalcular->click();
    ASSERT_EQ(f.oMant.aFilas.size(), 1);
    f.oBtnImprimir->click();
    EXPECT_EQ(b.s.textos(), (QStringList{"#SC#", "#LP#" + cFichero + "#", "#LF#", "#LF#"}));
    EXPECT_GT(QImage(cFichero).height(), 100);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(u'|').toStdString();
    EXPECT_TRUE(e.backend.aImpresos.isEmpty());
}
