// The payment screens offscreen at 1024x768: the payment dialog typed and
// accepted, the seller picker, the pending tickets of a customer (opened
// from the menu entry with the option's letter) and the open period's
// tickets; each saved as a picture and checked for clipped controls.
#include "CashDroFalso.h"
#include "ContextoTPV.h"

#include "documents/DatosDocPrueba.h"
#include "devices/THardware.h"
#include "documents/FormDocPrueba.h"
#include "pos/forms/TFormCobros.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"
#include "ui/TTeclados.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void comprobarYGuardar(TForm& f, const QString& cNombre)
{
    ACTIVAR(&f);
    QApplication::processEvents();
    EXPECT_LE(f.frameGeometry().width(), 1024);
    EXPECT_LE(f.frameGeometry().height(), 768);
    QStringList aErrores;
    COMPROBARSINRECORTES(&f, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join('\n').toStdString();
    QImage oPantalla(1024, 768, QImage::Format_RGB32);
    oPantalla.fill(QColor(58, 110, 165));
    {
        QPainter p(&oPantalla);
        p.drawPixmap((1024 - f.width()) / 2, (768 - f.height()) / 2, f.grab());
    }
    const QString cFichero = QCoreApplication::applicationDirPath() + u'/' + cNombre + QStringLiteral("_1024x768.png");
    EXPECT_TRUE(oPantalla.save(cFichero)) << cFichero.toStdString();
}

} // namespace

// Typed amounts give the change; "Imprimir y Cobrar" accepts, prepares the
// rows and asks the sale screen to print; the series is offered.
TEST(TFormCobros, CobroConCambioEImpresion)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo() && f.linea("A2", TDecimal(1)));
    TFormCobros d(*f.mant);
    EXPECT_EQ(d.windowTitle(), "COBRO DE LA VENTA");
    EXPECT_EQ(d.oCbxSerie->currentText(), "26");
    EXPECT_EQ(d.oGetEfectivo->valor(), D("12.10"));
    d.oGetEfectivo->setValor(D("20"));
    d.recalcPie();
    EXPECT_EQ(d.oLblCambio->text().trimmed(), TRANSFORMNUM(D("7.90"), EMPRESADOC().DevMasc(7)).trimmed());
    comprobarYGuardar(d, "cobros");
    d.oBtnImprimirCobrar->click();
    EXPECT_EQ(d.result(), IDOK);
    EXPECT_TRUE(f.mant->lImprimeTicket);
    EXPECT_EQ(f.his->get("ptscobra").toDecimal(), D("12.10"));
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();

    // "Todo en TARJETA" and a refused amount keep the dialog open.
    TFormCobros e(*f.mant);
    e.oBtnTodoTarjeta->click();
    EXPECT_EQ(e.oGetTarjeta->valor(), D("12.10"));
    EXPECT_EQ(e.oGetEfectivo->valor(), TDecimal(0));
    e.oGetEfectivo->setValor(D("1"));
    e.oBtnSoloCobrar->click();
    EXPECT_EQ(ui.textos(), QStringList({MSG_COBRADO_MAYOR}));
    EXPECT_NE(e.result(), IDOK);
}

// The footer follows the cashier: every key typed in an amount box, by
// keyboard or on the keypad, shows what is handed over, the change and what
// stays pending before anything is charged; "Intro" ends the amount and
// charges nothing; charging less than the total says what stays pending.
TEST(TFormCobros, ImportesEnVivoConTecladoYPantalla)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo() && f.linea("A2", TDecimal(1)));
    const QString cMasc = EMPRESADOC().DevMasc(7);
    auto importe = [&](const char* c) { return TRANSFORMNUM(D(c), cMasc).trimmed(); };
    auto pie = [](const TFormCobros& d) {
        return QStringList{d.oLblCobro->text().trimmed(), d.oLblCambio->text().trimmed(),
                           d.oLblPendiente->text().trimmed()};
    };
    auto tecla = [](TFormCobros& d, const QString& c) {
        QPushButton* b = d.oTeclado->tecla(c);
        ASSERT_NE(b, nullptr) << c.toStdString();
        b->click();
    };
    TFormCobros d(*f.mant);
    ACTIVAR(&d);
    d.oGetEfectivo->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), d.oGetEfectivo);
    d.oGetEfectivo->selectAll(); // as the dialog opens: the total, to be typed over

    // Typed: "2", then "20": the change shows at once, the box not left.
    ENVIARTECLA(d.oGetEfectivo, Qt::Key_2, "2");
    EXPECT_EQ(pie(d), (QStringList{importe("2"), importe("0"), importe("10.10")}));
    ENVIARTECLA(d.oGetEfectivo, Qt::Key_0, "0");
    EXPECT_EQ(pie(d), (QStringList{importe("20"), importe("7.90"), importe("0")}));
    // "Intro" ends the amount: nothing is charged, the amount is there to
    // be typed again.
    ENVIARTECLA(d.oGetEfectivo, Qt::Key_Return, "\r");
    QApplication::processEvents();
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), IDOK);
    EXPECT_TRUE(d.oGetEfectivo->hasSelectedText());
    EXPECT_EQ(pie(d), (QStringList{importe("20"), importe("7.90"), importe("0")}));
    // Leaving the box keeps it.
    d.oGetTarjeta->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(pie(d), (QStringList{importe("20"), importe("7.90"), importe("0")}));

    // On the keypad: 50 in cash.
    d.oGetEfectivo->setFocus();
    QApplication::processEvents();
    tecla(d, "5");
    EXPECT_EQ(pie(d), (QStringList{importe("5"), importe("0"), importe("7.10")}));
    tecla(d, "0");
    EXPECT_EQ(pie(d), (QStringList{importe("50"), importe("37.90"), importe("0")}));
    const QStringList aErrores = CAPTURA1024X768(&d, "cobros_cambio_en_vivo_1024x768");
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join('\n').toStdString();
    tecla(d, "Intro");
    QApplication::processEvents();
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), IDOK);
    EXPECT_TRUE(f.mant->cab("cobrado").toDecimal().isZero()) << "nothing charged";
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();

    // Less than the total: "C", then 10; the pending amount shows and the
    // charge says it before charging.
    tecla(d, "C");
    tecla(d, "1");
    tecla(d, "0");
    EXPECT_EQ(pie(d), (QStringList{importe("10"), importe("0"), importe("2.10")}));
    ui.responder(false);
    d.oBtnSoloCobrar->click();
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto,
              MSG_QUEDA_PENDIENTE + importe("2.10") + " €\n\n" + MSG_CONFIRMAR_PENDIENTE);
    EXPECT_EQ(ui.vistos()[0].titulo, TIT_DECIDA_COBRO);
    EXPECT_NE(d.result(), IDOK);
    ui.responder(true);
    d.oBtnSoloCobrar->click();
    EXPECT_EQ(d.result(), IDOK);
    EXPECT_EQ(f.vto->get("ptspend").toDecimal(), D("2.10"));
    EXPECT_EQ(f.his->get("ptscobra").toDecimal(), D("10"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The cash the dialog proposes is what the card and the voucher leave of
// the total, so a card part never shows as change; cash the cashier typed
// stays as typed, and only cash gives change.
TEST(TFormCobros, EfectivoPropuestoSigueALaTarjetaYElVale)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo() && f.linea("A2", TDecimal(1)));
    const QString cMasc = EMPRESADOC().DevMasc(7);
    auto importe = [&](const char* c) { return TRANSFORMNUM(D(c), cMasc).trimmed(); };
    auto pie = [](const TFormCobros& d) {
        return QStringList{d.oLblCobro->text().trimmed(), d.oLblCambio->text().trimmed(),
                           d.oLblPendiente->text().trimmed()};
    };
    auto teclea = [](TEdit* e, const QString& c) {
        e->setFocus();
        e->selectAll();
        for (QChar ch : c)
            ENVIARTECLA(e, ch == u'.' ? int(Qt::Key_Period) : int(Qt::Key_0) + ch.digitValue(), QString(ch));
    };
    TFormCobros d(*f.mant);
    ACTIVAR(&d);
    QApplication::processEvents();
    EXPECT_EQ(d.oGetEfectivo->valor(), D("12.10"));
    teclea(d.oGetTarjeta, "5");
    EXPECT_EQ(d.oGetEfectivo->valor(), D("7.10"));
    EXPECT_EQ(pie(d), (QStringList{importe("12.10"), importe("0"), importe("0")}));
    teclea(d.oGetVale, "2");
    EXPECT_EQ(d.oGetEfectivo->valor(), D("5.10"));
    // More in the other forms than the total leaves no cash, and the card
    // gives no change.
    teclea(d.oGetVale, "0");
    teclea(d.oGetTarjeta, "13");
    EXPECT_EQ(d.oGetEfectivo->valor(), TDecimal(0));
    EXPECT_EQ(pie(d), (QStringList{importe("13"), importe("0"), importe("0")}));
    teclea(d.oGetTarjeta, "5");
    EXPECT_EQ(d.oGetEfectivo->valor(), D("7.10"));
    // The cashier's cash stays as typed; the excess of it is the change.
    teclea(d.oGetEfectivo, "10");
    EXPECT_EQ(pie(d), (QStringList{importe("15"), importe("2.90"), importe("0")}));
    teclea(d.oGetTarjeta, "6");
    EXPECT_EQ(d.oGetEfectivo->valor(), D("10"));
    EXPECT_EQ(pie(d), (QStringList{importe("16"), importe("3.90"), importe("0")}));
    d.oBtnSoloCobrar->click();
    ASSERT_EQ(d.result(), IDOK);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
    QMap<QString, TDecimal> aFilas;
    for (int i = 1; i <= f.his->oMemDataReg.RecCount(); ++i) {
        f.his->oMemDataReg.goTo(i);
        aFilas[f.his->oMemDataReg.fieldGetByName("fpagotpv").toTexto().trimmed()] =
            f.his->oMemDataReg.fieldGetByName("ptscobra").toDecimal();
    }
    EXPECT_EQ(aFilas, (QMap<QString, TDecimal>{{"Efectivo", D("6.10")}, {"Tarjeta", D("6")}}));
}

// The smart machine takes nothing: the payment dialog stays open (it only
// stepped aside while the machine worked), with nothing charged.
TEST(TFormCobros, SigueAbiertoSiElCajonNoToma)
{
    PREPARA(bd);
    CarpetaDatosTPV datos;
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    CashDroFalso mq(QJsonObject{{"name", "u"}, {"password", "p"}, {"estados", QJsonArray{"F:0:0"}}});
    ASSERT_TRUE(mq.ok());
    {
        TCajonCashDro c(f.p->oHardware->idUniqueTerminal);
        mq.prepara(c);
    }
    struct Ganchos {
        Ganchos() { INSTALARCASHDRO(); }
        ~Ganchos()
        {
            THardware::bCajonInteligenteActivo = nullptr;
            THardware::bCrearCajonInteligente = nullptr;
            TCajonCashDro::bApuntarRecuperada = nullptr;
        }
    } oGanchos;
    f.p->oHardware->setTPV({{"lcajoninteligente", true}});
    auto* oMaquina = dynamic_cast<TCajonCashDro*>(f.p->oHardware->oCajon.get());
    ASSERT_NE(oMaquina, nullptr);
    oMaquina->nPausaSondeoMs = 5;
    ASSERT_TRUE(f.mant->nuevo() && f.linea("A2", TDecimal(1)));
    TFormCobros d(*f.mant);
    bool lTerminado = false, lSigueAbierto = false;
    QTimer::singleShot(0, &d, [&] {
        d.oBtnSoloCobrar->click();
        QTimer::singleShot(0, &d, [&] {
            lSigueAbierto = !lTerminado && d.isVisible() && d.isEnabled();
            d.reject();
        });
    });
    const int r = d.exec();
    lTerminado = true;
    QApplication::processEvents();
    EXPECT_TRUE(lSigueAbierto);
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_TRUE(mq.operaciones().contains("startOperation:4"));
    EXPECT_TRUE(f.mant->cab("cobrado").toDecimal().isZero());
    f.p->oHardware->setTPV({});
    f.mant->cancelar();
}

TEST(TFormCobros, SelectorDeVendedores)
{
    GuionPrueba ui;
    QList<QPair<QString, QString>> a;
    for (int i = 1; i <= 16; ++i)
        a << qMakePair(QString("%1").arg(i, 2, 10, QChar('0')), QString("Vendedora número %1 de la tarde").arg(i));
    TFormVendedorSelect f(a);
    EXPECT_EQ(f.aBotones.size(), 14);
    EXPECT_EQ(f.aBotones[0]->text(), "Vendedora número 1 d");
    comprobarYGuardar(f, "vendedorselect");
    f.aBotones[2]->click();
    EXPECT_EQ(f.result(), IDOK);
    EXPECT_EQ(f.cVende, "03");
}

// The menu entry picks a customer with pending tickets and opens them under
// "Cliente: code - name"; with the letter "C" nothing can be collected or deleted.
TEST(TFormCobros, TicketsPendientesDesdeElMenu)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(bd.ejecutar(
        "SET search_path TO empresa_empresa;"
        "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, modulo, tfaccl) VALUES "
        "('SV', '26', 1, '2026-03-09', 'C1', 'TPV', 12.30), ('SV', '26', 2, '2026-03-10', 'C1', 'TPV', 8);"
        "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, ptsvto, ptspend) VALUES "
        "('SV', '26', 1, 1, 12.30, 12.30), ('SV', '26', 2, 1, 8, 8);"
        "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, fpagotpv, observa) VALUES "
        "('SV', '26', 1, 1, 10, 10, '2026-03-09', 'Efectivo', 'Cobro TPV Efectivo')"));
    // The search of customers with pending amounts gives the customer.
    ui.responderDialogo(DLG_SCANCLIPENDIENTES, [](QVariantMap& d) {
        d["codigoc"] = "C1";
        return 1;
    });
    QString cTitulo;
    QList<bool> aBotones;
    int nTickets = 0, nHist = 0;
    auto lHecho = ALABRIRMODAL([&](QWidget* w) {
        auto* t = qobject_cast<TFormCobroTPVauto*>(w);
        ASSERT_NE(t, nullptr);
        cTitulo = t->windowTitle();
        aBotones = {t->oBtnCobrar->isEnabled(), t->oBtnBorrar->isEnabled()};
        nTickets = t->oBrwVtos->nLen();
        nHist = t->oBrwHist->nLen();
        comprobarYGuardar(*t, "cobrotpvauto");
        t->oBtnSalir->click();
    });
    ABRIRCOBROSPENDIENTES("C", nullptr);
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(cTitulo, "Cliente: C1 - Cliente Uno");
    EXPECT_EQ(aBotones, QList<bool>({false, false}));
    EXPECT_EQ(nTickets, 2);
    EXPECT_EQ(nHist, 1);

    // Without the letter: a collection typed on the screen.
    TFormCobroTPVauto t("C1");
    EXPECT_EQ(t.oGetImporte->valor(), D("2.30"));
    t.oGetImporte->setValor(D("2.30"));
    t.oCbxForma->setCurrentText("Tarjeta");
    t.oBtnCobrar->click();
    EXPECT_EQ(t.oMant.aVtos.size(), 1);
    EXPECT_EQ(f.valor("SELECT fpagotpv FROM histcobpag ORDER BY id DESC LIMIT 1").toTexto().trimmed(), "Tarjeta");
}

TEST(TFormCobros, TicketsAntesDelCierre)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac, ffaccl, hora, modulo, tfaccl) "
                            "VALUES ('SV', '26', 1, '2026-03-10', '10:00', 'TPV', 10), "
                            "('SV', '26', 2, '2026-03-10', '10:05', 'TPV', 4)"));
    QList<qint64> aImpresos;
    TFormTicketsAntesCierre::bImprimirTicket = [&](const QString& s, qint64 n) {
        EXPECT_EQ(s, "26");
        aImpresos << n;
    };
    TFormTicketsAntesCierre t;
    EXPECT_EQ(t.windowTitle(), TIT_ANTES_CIERRE);
    EXPECT_EQ(t.oBrw->nLen(), 2);
    comprobarYGuardar(t, "ticketsantescierre");
    t.oBrw->GoTo(2);
    t.oBtnImprimir->click();
    EXPECT_EQ(aImpresos, QList<qint64>({1}));
    TFormTicketsAntesCierre::bImprimirTicket = nullptr;
}
