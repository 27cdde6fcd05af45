// The screens of the cash: the smart machine's settings and payment window,
// the cash movement dialog, the touch X and Z closes with their breakdown,
// and the desk close page opened from its menu entry with its search; each
// one checked for clipping and saved as a 1024 x 768 picture.
#include "CashDroFalso.h"
#include "ContextoTPV.h"

#include "base/TFechas.h"
#include "db/TMySQLdataset.h"
#include "devices/THardware.h"
#include "documents/DatosDocPrueba.h"
#include "documents/TEmpresaDoc.h"
#include "masterdata/PantallasPrueba.h"
#include "pos/forms/TAccionesCajaQt.h"
#include "pos/forms/TFormCajonAuto.h"
#include "pos/forms/TFormCajonConfig.h"
#include "pos/forms/TFormCierreCaja.h"

#include <QRegularExpression>
#include "pos/forms/TFormMovCaja.h"
#include "pos/forms/TFormZCaja.h"
#include "shell/forms/TTecladoPantalla.h"
#include "support/GuionPrueba.h"
#include "ui/TBrowse.h"
#include "ui/AyudaUI.h"
#include "ui/TEdit.h"
#include "ui/TTeclados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const char* DIA =
    "SET search_path TO empresa_empresa;"
    "INSERT INTO series (serie, nombre) VALUES ('26', 'Caja 26');"
    "INSERT INTO banco (cbanco, nbanco, sibanco) VALUES ('572000001', 'Banco Uno', 1000);"
    "INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, hora, tfaccl, modulo) VALUES "
    " ('SV','26',1,'2026-03-10','09:00',300,'TPV');"
    "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, hora, modulo, fpagotpv, ccaja) "
    " VALUES ('SV','26',1,1,300,300,'2026-03-10','09:00','TPV','Efectivo','570000001'),"
    " ('ME','26',0,0,20,20,'2026-03-10','10:05','TPV','Efectivo','');";

} // namespace

// Checks that the drawer settings dialog stores what is edited for terminal "7", and that the
// payment window's captions follow the sign of the remainder.
TEST(FormsCaja, CajonInteligente)
{
    GuionPrueba ui;
    CarpetaDatosTPV datos;
    // The same terminal id is used again for the object rebuilt after the dialog closes, so that
    // object reads back what Accept stored.
    TCajonCashDro c(QStringLiteral("7"));
    c.p_ip = QStringLiteral("192.168.1.50");
    c.p_name = QStringLiteral("admin");
    c.p_password = QStringLiteral("secreta");
    {
        TFormCajonConfig f(&c);
        EXPECT_EQ(f.windowTitle(), TIT_CAJON_CONFIG);
        EXPECT_EQ(f.oClave->echoMode(), QLineEdit::Password) << "the password is never shown";
        EXPECT_EQ(f.oActivado->text(), QStringLiteral("Cajón ON"));
        CAPTURAR(f, QStringLiteral("TFormCajonConfig"));
        // Unticking the box changes its caption at once, and the saved lActivado is false, as the
        // check after the dialog shows.
        f.oActivado->setChecked(false);
        EXPECT_EQ(f.oActivado->text(), QStringLiteral("Cajón OFF"));
        f.oIp->setText(QStringLiteral("192.168.1.51"));
        // Accept stores the edited address; the password field was not touched, so the stored
        // password stays as it was.
        f.oBtnAceptar->click();
        EXPECT_EQ(f.result(), IDOK);
    }
    // A fresh object for the same terminal reads the settings back, so these checks see what was
    // stored and not the edited object in memory.
    const TCajonCashDro leido(QStringLiteral("7"));
    EXPECT_EQ(leido.p_ip, QStringLiteral("192.168.1.51"));
    EXPECT_EQ(leido.p_password, QStringLiteral("secreta"));
    EXPECT_FALSE(leido.lActivado);

    TFormCajonAuto w(c);
    w.mostrar(TIT_COBRO_CASHDRO, QStringLiteral("Mesa 4"), QStringLiteral("Terminal 7"));
    // The third amount's sign picks the caption: -7.70 (20 given on 12.30) is change and is shown
    // without its sign. A positive 7.30 (5 given) below is still "A pagar".
    w.refrescar(D("12.30"), D("20"), D("-7.70"));
    EXPECT_EQ(w.oCaptionResto->text(), QStringLiteral("Cambio"));
    EXPECT_EQ(w.oResto->text(), QStringLiteral("7.70 €"));
    w.showNormal();
    CAPTURAR(w, QStringLiteral("TFormCajonAuto"));
    w.refrescar(D("12.30"), D("5"), D("7.30"));
    EXPECT_EQ(w.oCaptionResto->text(), QStringLiteral("A pagar"));
    w.cerrar();
}

// Seeds DIA and runs the movement dialog, an X close and a Z close on register 26, whose
// theoretical cash is 300 + 20 = 320.
TEST(FormsCaja, MovimientosYCierresTactiles)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(c.bd.ejecutar(DIA));
    // Series 26 as the default and the only series makes the dialogs and closes work on the
    // register the seeded rows belong to.
    c.p->serieDEFECTO = QStringLiteral("26");
    c.p->aSeries = QStringList{QStringLiteral("26")};
    {
        TFormMovCaja f(c.p->oMySQL.get());
        EXPECT_EQ(f.oConcepto->text(), QStringLiteral("Entrada de dinero"));
        // Type index 1 is the outgoing movement. Bank index 1 is the seeded bank, and the concept
        // is rebuilt with its code and name.
        f.oTipo->setCurrentIndex(1);
        f.oBanco->setCurrentIndex(1);
        EXPECT_EQ(f.oConcepto->text(), QStringLiteral("Salida de dinero a 572000001 - Banco Uno"));
        CAPTURAR(f, QStringLiteral("TFormMovCaja"));
        // With a "C" permission the dialog can be looked at, but Accept is disabled.
        f.setPermiso(QStringLiteral("C"));
        EXPECT_FALSE(f.oBtnAceptar->isEnabled());
    }
    {
        // The X close only shows the period: no count field and no close-only button. Its total is
        // the ticket's 300 plus the movement's 20, in the company's mask 7.
        TFormZCaja x(QStringLiteral("X"), c.p->oMySQL.get());
        EXPECT_EQ(x.windowTitle(), QStringLiteral("CIERRE DE CAJA (X)"));
        x.show();
        QApplication::processEvents();
        EXPECT_FALSE(x.oRecuento->isVisible());
        EXPECT_FALSE(x.oBtnSoloCerrar->isVisible());
        EXPECT_EQ(x.aImportes.value("ptst")->text(), TRANSFORMNUM(D("320"), EMPRESADOC().DevMasc(7)).trimmed());
        CAPTURAR(x, QStringLiteral("TFormZCaja_X"));
        // The breakdown is built from the X's computed close and lists two rows for this day's
        // data.
        TFormDesgloseZ d(*x.oCierre, &x);
        EXPECT_EQ(d.oBrw->model()->rowCount(), 2);
        CAPTURAR(d, QStringLiteral("TFormDesgloseZ"));
    }
    // The X stored nothing: cierrac is still empty before the Z.
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM empresa_empresa.cierrac"), QStringLiteral("0"));
    TFormZCaja z(QStringLiteral("Z"), c.p->oMySQL.get());
    z.show();
    QApplication::processEvents();
    EXPECT_TRUE(z.oRecuento->isVisible());
    z.oRecuento->setValor(D("310"));
    // The signal is emitted by hand so that the recalculation runs as it would after typing and
    // leaving the field. With 310 counted against 320, the difference is 10.
    emit z.oRecuento->editingFinished();
    EXPECT_EQ(z.aImportes.value("descuadr")->text(), TRANSFORMNUM(D("10"), EMPRESADOC().DevMasc(7)).trimmed());
    CAPTURAR(z, QStringLiteral("TFormZCaja_Z"));
    // Closing stores one row: register 26, close number 1, counted 310 and a difference of 10.
    z.oBtnSoloCerrar->click();
    EXPECT_EQ(z.result(), IDOK);
    EXPECT_EQ(c.bd.valor("SELECT caja || '/' || ncierre || ':' || ptsr || ':' || descuadr FROM empresa_empresa.cierrac"),
              QStringLiteral("26/1:310.000000:10.000000"));
}

// "Concepto:" opens the on-screen keyboard on a touch screen while it has
// the focus, and not elsewhere.
TEST(FormsCaja, ConceptoConTecladoEnPantallaTactil)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    GuionPrueba ui;
    c.p->serieDEFECTO = QStringLiteral("26");
    c.p->aSeries = QStringList{QStringLiteral("26")};
    // Tactil replaces the global touch-screen check with the loop's value and sets it back to null
    // at the end of each pass, so later tests are not affected.
    struct Tactil {
        explicit Tactil(bool l) { bEsPantallaTactil = [l] { return l; }; }
        ~Tactil() { bEsPantallaTactil = nullptr; }
    };
    // The focus comes and goes as the window system sends it (the keyboard
    // window never takes it on a touch screen).
    auto foco = [](QWidget* w, QEvent::Type t, Qt::FocusReason r) {
        QFocusEvent e(t, r);
        QApplication::sendEvent(w, &e);
    };
    for (const bool lTactil : {true, false}) {
        SCOPED_TRACE(lTactil ? "táctil" : "sin pantalla táctil");
        Tactil t(lTactil);
        TFormMovCaja f(c.p->oMySQL.get());
        ACTIVAR(&f);
        foco(f.oConcepto, QEvent::FocusIn, Qt::MouseFocusReason);
        EXPECT_EQ(VENTANATECLADO() != nullptr, lTactil);
        // Another window in front keeps it; moving on in the dialog closes it.
        foco(f.oConcepto, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        EXPECT_EQ(VENTANATECLADO() != nullptr, lTactil);
        // Losing the focus by tabbing within the dialog closes the keyboard in both modes.
        foco(f.oConcepto, QEvent::FocusOut, Qt::TabFocusReason);
        EXPECT_EQ(VENTANATECLADO(), nullptr);
        foco(f.oConcepto, QEvent::FocusIn, Qt::TabFocusReason);
        EXPECT_EQ(VENTANATECLADO() != nullptr, lTactil);
        f.reject();
        EXPECT_EQ(VENTANATECLADO(), nullptr) << "closed with the dialog";
    }
}

// The smart machine takes nothing (cancelled at the machine): the dialog
// stays open with nothing saved, to be tried again or cancelled.
TEST(FormsCaja, MovimientoQueElCajonNoTomaSigueAbierto)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    GuionPrueba ui;
    ASSERT_TRUE(c.bd.ejecutar("INSERT INTO empresa_empresa.series (serie, nombre) VALUES ('26', 'Caja 26')"));
    c.p->serieDEFECTO = QStringLiteral("26");
    // Ganchos installs the smart-drawer hooks for this test and nulls all three on leaving scope,
    // so other tests get the plain drawer.
    struct Ganchos {
        Ganchos() { INSTALARCASHDRO(); }
        ~Ganchos()
        {
            THardware::bCajonInteligenteActivo = nullptr;
            THardware::bCrearCajonInteligente = nullptr;
            TCajonCashDro::bApuntarRecuperada = nullptr;
        }
    } oGanchos;
    // The fake machine is set up with a user, a password and the state list shown, and it records
    // the operations it receives.
    CashDroFalso mq(QJsonObject{{"name", "u"}, {"password", "p"}, {"estados", QJsonArray{"F:0:0"}}});
    ASSERT_TRUE(mq.ok());
    {
        // This temporary drawer for the terminal is only handed to the fake to prepare. The drawer
        // in use is the one the hardware holds after setTPV below.
        TCajonCashDro m(c.p->oHardware->idUniqueTerminal);
        mq.prepara(m);
    }
    c.p->oHardware->setTPV({{"lcajoninteligente", true}});
    auto* oMaquina = dynamic_cast<TCajonCashDro*>(c.p->oHardware->oCajon.get());
    ASSERT_NE(oMaquina, nullptr);
    // A short polling pause keeps the wait on the fake machine brief.
    oMaquina->nPausaSondeoMs = 5;
    TFormMovCaja f(c.p->oMySQL.get());
    f.oImporte->setValor(D("25"));
    bool lTerminado = false, lSigueAbierto = false;
    // exec blocks in its own event loop, so the steps are queued. First Accept is clicked. On a
    // later turn the test records whether the dialog is still visible and enabled, then rejects
    // it. lTerminado makes sure that check ran before exec returned.
    QTimer::singleShot(0, &f, [&] {
        f.oBtnAceptar->click();
        QTimer::singleShot(0, &f, [&] {
            lSigueAbierto = !lTerminado && f.isVisible() && f.isEnabled();
            f.reject();
        });
    });
    const int r = f.exec();
    lTerminado = true;
    QApplication::processEvents();
    EXPECT_TRUE(lSigueAbierto);
    // Rejecting gives IDCANCEL. The machine received the start of the operation, yet no histcobpag
    // row was written.
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_TRUE(mq.operaciones().contains("startOperation:17"));
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM empresa_empresa.histcobpag"), QStringLiteral("0"));
    // An empty setting turns the smart drawer off again for the tests that follow.
    c.p->oHardware->setTPV({});
}

// The Z's difference follows the count as it is typed on the keypad, at
// the cent; "Intro" ends the count and closes nothing; the close is saved
// and stored with that difference.
namespace {

// Register 26 with one cash collection of 67.71 to close.
bool cajaConUnCobro(ContextoTPV& c)
{
    // Sets the register to 26. The single collected row of 67.71 is then the whole theoretical
    // cash of the close.
    c.p->serieDEFECTO = QStringLiteral("26");
    c.p->aSeries = QStringList{QStringLiteral("26")};
    return c.bd.ejecutar("SET search_path TO empresa_empresa;"
                         "INSERT INTO series (serie, nombre) VALUES ('26', 'Caja 26');"
                         "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, hora, "
                         "modulo, fpagotpv, ccaja) VALUES ('SV','26',1,1,67.71,67.71,'2026-03-10','09:00','TPV',"
                         "'Efectivo','570000001')");
}

} // namespace

TEST(FormsCaja, DescuadreSigueAlRecuento)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(cajaConUnCobro(c));
    const QString cMasc = EMPRESADOC().DevMasc(7);
    TFormZCaja z(QStringLiteral("Z"), c.p->oMySQL.get());
    ACTIVAR(&z);
    // The count field gets the focus first, so the keypad clicks below go to the count.
    z.oRecuento->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(z.aImportes.value("ptst")->text(), TRANSFORMNUM(D("67.71"), cMasc).trimmed());
    const struct {
        const char* cTecla;
        const char* cDescuadre;
    } aTeclas[] = {{"6", "61.71"}, {"7", "0.71"}, {".", "0.71"}, {"7", "0.01"}, {"0", "0.01"}, {"Intro", "0.01"}};
    for (const auto& t : aTeclas) {
        QPushButton* b = z.oTeclado->tecla(QString::fromLatin1(t.cTecla));
        ASSERT_NE(b, nullptr) << t.cTecla;
        b->click();
        EXPECT_EQ(z.aImportes.value("descuadr")->text(), TRANSFORMNUM(D(t.cDescuadre), cMasc).trimmed()) << t.cTecla;
    }
    EXPECT_EQ(z.oRecuento->valor(), D("67.70"));
    QApplication::processEvents();
    EXPECT_TRUE(z.isVisible()) << "Intro closes nothing";
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM empresa_empresa.cierrac"), QStringLiteral("0"));
    // The capture returns the problems it finds at 1024 x 768; an empty list means none were
    // reported.
    const QStringList aErrores = CAPTURA1024X768(&z, QStringLiteral("TFormZCaja_descuadre_1024x768"));
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();
    z.oBtnSoloCerrar->click();
    EXPECT_EQ(z.result(), IDOK);
    // The stored row has theoretical 67.71, counted 67.70, and the 0.01 difference that was shown
    // while typing.
    EXPECT_EQ(c.bd.valor("SELECT ptst || ':' || ptsr || ':' || descuadr FROM empresa_empresa.cierrac"),
              QStringLiteral("67.710000:67.700000:0.010000"));
    // No message was shown during the whole close.
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(u'|').toStdString();
}

// The office close page opened from its menu entry on the day of DIA.
class PaginaCierre : public ::testing::Test {
protected:
    ContextoTPV c;
    RelojFijo oReloj;
    GuionPrueba ui;
    std::unique_ptr<VentanaGestion> v;
    TFormCierreCaja* f = nullptr;
    TfrmPadreFicha2* pg = nullptr;
    // Seeds DIA, installs the cash forms and opens the close page through its menu entry. pg is
    // that page, and new and save go through it.
    void SetUp() override
    {
        REQUIERE_BD(c.bd);
        ASSERT_TRUE(c.ok);
        ASSERT_TRUE(c.bd.ejecutar(DIA));
        c.p->serieDEFECTO = QStringLiteral("26");
        INSTALARCAJAQT();
        v = std::make_unique<VentanaGestion>(*c.p);
        f = v->abrir<TFormCierreCaja>(QStringLiteral("FCierreCaja"));
        ASSERT_NE(f, nullptr);
        pg = f->oPadre;
    }
};

// The count typed, left, typed again and saved at once (F10 without
// leaving the field): the screen shows the difference as it is typed and
// the stored one is the theoretical cash less the count saved.
TEST_F(PaginaCierre, RecuentoCorregidoYGrabadoSinSalirDelCampo)
{
    // The print hook is replaced with a no-op so that saving prints nothing; it is cleared after
    // the save.
    TMantCierreCaja::bImprimir = [](const QString&, qint64) {};
    const QString cMasc = EMPRESADOC().DevMasc(7);
    pg->OpcionNueva();
    TEdit* e = f->edit(QStringLiteral("ptsr"));
    TEdit* oDescuadre = f->edit(QStringLiteral("descuadr"));
    TEdit* oMascara = f->edit(QStringLiteral("cajacier"));
    ASSERT_TRUE(e && oDescuadre && oMascara && f->edit(QStringLiteral("comentac")));
    // teclear focuses the count and selects its text, so the typed characters replace it. Each
    // character is sent as a KeyPress with key code 0 and the character as its text.
    auto teclear = [&](const char* cRecuento) {
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        for (QChar ch : QString::fromLatin1(cRecuento)) {
            QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(e, &k);
        }
    };
    // Counted before the period is worked out; the period's mask is left
    // (the figures appear), and the count is typed again.
    teclear("319.99");
    // Leaving the period's mask field works out the period. Theoretical cash becomes 320, so the
    // earlier count of 319.99 shows a difference of 0.01.
    oMascara->setFocus();
    QApplication::processEvents();
    f->edit(QStringLiteral("comentac"))->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->oDs->get("ptst").toDecimal(), D("320"));
    EXPECT_EQ(oDescuadre->text().trimmed(), TRANSFORMNUM(D("0.01"), cMasc).trimmed());
    // Typing 320 without leaving the field already brings the difference to 0.
    teclear("320");
    EXPECT_EQ(oDescuadre->text().trimmed(), TRANSFORMNUM(D("0"), cMasc).trimmed());
    // A yes is queued for the question asked on saving.
    ui.responder(true);
    pg->OpcionGrabar();
    TMantCierreCaja::bImprimir = nullptr;
    // The stored count is 320, not 319.99, so the save took the value still being typed in the
    // field.
    EXPECT_EQ(c.bd.valor("SELECT ptst || ':' || ptsr || ':' || descuadr FROM empresa_empresa.cierrac"),
              QStringLiteral("320.000000:320.000000:0.000000"));
}

TEST_F(PaginaCierre, CierreDeEscritorioDesdeElMenu)
{
    pg->OpcionNueva();
    EXPECT_EQ(f->oDs->get("caja").toTexto().trimmed(), QStringLiteral("26"));
    EXPECT_EQ(f->oDs->get("cajacier").toTexto().trimmed(), QStringLiteral("??"));
    EXPECT_EQ(f->oDs->get("ncierre").toDecimal(), TDecimal(1));
    // calculaCierre fills the totals: 300 from the ticket plus the 20 movement.
    ASSERT_TRUE(f->oMant->calculaCierre());
    EXPECT_EQ(f->oDs->get("ptst").toDecimal(), D("320"));
    // Its dates day/month/year, as everywhere else.
    for (const char* cCampo : {"fechac", "f1c", "f2c"}) {
        ASSERT_NE(f->edit(QString::fromLatin1(cCampo)), nullptr) << cCampo;
        const QString t = f->edit(QString::fromLatin1(cCampo))->text().trimmed();
        EXPECT_TRUE(t.isEmpty() || QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(t).hasMatch())
            << cCampo << " " << t.toStdString();
    }
    EXPECT_EQ(f->edit(QStringLiteral("fechac"))->text().trimmed(), DTOC(TReloj::hoy()));
    CAPTURAR(v->w, QStringLiteral("TFormCierreCaja"));
    QStringList aImpresos;
    // The print hook records register/number, so the save is shown to print exactly one close,
    // 26/1.
    TMantCierreCaja::bImprimir = [&](const QString& cCaja, qint64 n) { aImpresos << cCaja + u'/' + QString::number(n); };
    ui.responder(true);
    pg->OpcionGrabar();
    TMantCierreCaja::bImprimir = nullptr;
    EXPECT_EQ(aImpresos, QStringList({"26/1"}));
    // Saving marks both seeded histcobpag rows with close number 1.
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM empresa_empresa.histcobpag WHERE numcierre = 1"), QStringLiteral("2"));

    TFormScanCierreCaja s(c.p->oMySQL.get());
    CAPTURAR(s, QStringLiteral("TFormScanCierreCaja"));
}

// The cashier touched "Observaciones" (or nothing) before typing the count
// on the keypad: the keys still go to the count, and the count shown is the
// one the difference follows and the close stores.
TEST(FormsCaja, RecuentoDelTecladoSinFoco)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(cajaConUnCobro(c));
    TFormZCaja z(QStringLiteral("Z"), c.p->oMySQL.get());
    ACTIVAR(&z);
    // The focus is left on the observations field, yet the keypad still types the count: 18.80
    // against 67.71 gives 48.91.
    z.oObserva->setFocus();
    QApplication::processEvents();
    for (const char* cTecla : {"1", "8", ".", "8", "0", "Intro"}) {
        QPushButton* b = z.oTeclado->tecla(QString::fromLatin1(cTecla));
        ASSERT_NE(b, nullptr) << cTecla;
        b->click();
    }
    EXPECT_EQ(z.oRecuento->valor(), D("18.80"));
    EXPECT_EQ(z.aImportes.value("descuadr")->text(), TRANSFORMNUM(D("48.91"), EMPRESADOC().DevMasc(7)).trimmed());
    z.oBtnSoloCerrar->click();
    EXPECT_EQ(z.result(), IDOK);
    // The stored close keeps the count the screen showed and its difference.
    EXPECT_EQ(c.bd.valor("SELECT ptsr || ':' || descuadr FROM empresa_empresa.cierrac"),
              QStringLiteral("18.800000:48.910000"));
}
