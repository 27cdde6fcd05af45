// The touch sale screen offscreen on the real PostgreSQL: a whole sale on
// each of the three work modes with its keys pressed (an open table or
// account, family and article buttons, typed keys, the real payment dialog,
// the ticket printed and saved with its number), the screen opened from its
// menu action, its companions (other options, price dialog, customer search
// letter tabs, the scale strip) and pictures at 1024x768 and 1920x1080.
#include "CapturaPantalla.h"
#include "ContextoTPV.h"

#include "documents/DatosDocPrueba.h"
#include "documents/TSeries.h"
#include "documents/TZorvLineas.h"
#include "exchange/forms/TFormEnviaRecibe.h"
#include "fakes/BasculasFalsas.h"
#include "pos/TMantEtiquetaTACTIL.h"
#include "pos/TMantInfTactil.h"
#include "pos/TMantMovCaja.h"
#include "pos/TMantRestauracion.h"
#include "pos/forms/TFormPesadas.h"
#include "pos/TPantallaTPV.h"
#include "pos/TZadividPesar.h"
#include "pos/forms/TFormCobros.h"
#include "pos/forms/TFormRestCompaneros.h"
#include "pos/forms/TFormRestauracion.h"
#include "reports/ApoyoInformes.h"
#include "shell/TFmenus.h"
#include "shell/forms/TImagenesMenu.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "ui/TInterfazQt.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"
#include "ui/TVelos.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

namespace {

QString base64Fichero(const QString& cFichero)
{
    QFile f(cFichero);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toBase64()) : QString();
}

// The company data, families over the articles, this terminal in the given
// mode with its ticket layout, and the program's context on them.
struct SalaPrueba {
    ContextoTPV c;
    bool ok = false;
    explicit SalaPrueba(int nModo, const QString& cExtra = QString())
    {
        if (!c.ok || !DATOSDOCUMENTOS(c.bd))
            return;
        ok = c.bd.ejecutar(
                 "SET search_path TO empresa_empresa;"
                 "INSERT INTO familias (familia, familia1, familia2) VALUES ('01', 'Comida', ''), "
                 "('0101', 'Comida', 'Panadería y vinos'), ('02', 'Bebida', '');"
                 "UPDATE articu SET familia = '0101' WHERE codart IN ('A2', 'A3');") &&
             c.config(QStringLiteral("INSERT INTO confitpv (nidpc, codigo, descripc, nmodotrabajo, cprint, "
                                     "lseguridadtpvon, calm) VALUES ('%1', 1, 'Terminal 1', %2, 'TICKET', false, '01');"
                                     "INSERT INTO informes (nombre, titulo, letiqueta, informe) VALUES "
                                     "('ticket', 'Ticket', false, decode('%3', 'base64'));")
                          .arg(TERMINAL_TPV)
                          .arg(nModo)
                          .arg(base64Fichero(DISENOSINICIALES(QStringLiteral("ticket_Ticket.lst")))) +
                      cExtra);
        ok = ok && c.p->loadConfiTPV();
        if (ok)
            CARGASERIES(*c.p);
    }
};

// The payment dialog as the cashier uses it: cash typed, "Imprimir y Cobrar".
void cobrarConDialogo(GuionPrueba& ui, const TDecimal& nEfectivo)
{
    ui.responderDialogo(DLG_COBROS, [nEfectivo](QVariantMap& d) {
        auto* m = d.value("mant").value<TMantTPV*>();
        if (!m)
            return 0;
        // As the sale screen asks for it: no seller picker, the header's seller.
        TFormCobros f(*m);
        f.oMant.lShowVende = false;
        f.oMant.lPideVende = false;
        f.oMant.VendeFromCabeceraFaccli = true;
        f.aplicarOpciones();
        f.oGetEfectivo->setValor(nEfectivo);
        f.recalcPie();
        f.oBtnImprimirCobrar->click();
        if (f.result() == IDOK) {
            d.insert("cobrado", QVariant::fromValue(f.oMant.getTotalCobro()));
            d.insert("cambio", QVariant::fromValue(f.oMant.getCambio()));
        }
        return f.result();
    });
}

QPushButton* familia(TFormRestauracion& f, const QString& cCodigo)
{
    for (QPushButton* b : f.aBtnFam)
        if (b->isVisible() && b->property("cargo").toString() == cCodigo)
            return b;
    return nullptr;
}

QPushButton* articulo(TFormRestauracion& f, const QString& cCodart)
{
    for (QPushButton* b : f.aLabelArt)
        if (b->isVisible() && b->property("cargo").toString() == cCodart)
            return b;
    return nullptr;
}

// The screen drawn at a screen size, checked for cut controls, saved next to the program.
void fotografiar(TFormRestauracion& f, int nAncho, int nAlto, const QString& cNombre)
{
    f.resize(nAncho, nAlto);
    esperar(50);
    QStringList aErrores;
    COMPROBARSINRECORTES(&f, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << cNombre.toStdString() << ": " << aErrores.join('\n').toStdString();
    QImage oPantalla(nAncho, nAlto, QImage::Format_RGB32);
    oPantalla.fill(Qt::black);
    {
        QPainter p(&oPantalla);
        p.drawPixmap(0, 0, f.grab());
    }
    const QString cFichero =
        QCoreApplication::applicationDirPath() + u'/' + cNombre + QStringLiteral("_%1x%2.png").arg(nAncho).arg(nAlto);
    EXPECT_TRUE(oPantalla.save(cFichero)) << cFichero.toStdString();
}

struct Modo {
    int nModo;
    const char* cMesas;
    const char* cComanda;
    const char* cTitulo;
};

class VentaPorModos : public ::testing::TestWithParam<Modo> {};

} // namespace

// A whole sale by pressing the screen's keys, twice: numbers 1 and 2.
TEST_P(VentaPorModos, VentaCompletaConLasTeclas)
{
    const Modo k = GetParam();
    RelojFijo oReloj;
    GuionPrueba ui;
    SalaPrueba s(k.nModo);
    REQUIERE_BD(s.c.bd);
    ASSERT_TRUE(s.ok);
    TEntornoPrueba e;
    e.backend.aImpresoras = {"TICKET"};
    TFormRestauracion f(true);
    ASSERT_TRUE(f.lOk);
    f.resize(1024, 759);
    ACTIVAR(&f);
    EXPECT_EQ(f.oBtnMesas->text(), k.cMesas);
    EXPECT_EQ(f.oBtnComanda->text(), k.cComanda);
    EXPECT_EQ(f.oLblTituloNumero->text(), k.cTitulo);
    EXPECT_FALSE(f.oBtnComanda->isEnabled());
    // Two families on one page: no arrows to page them.
    EXPECT_FALSE(f.oBtnFamAnt->isVisible());
    EXPECT_FALSE(f.oBtnFamSig->isVisible());

    for (int nVenta = 1; nVenta <= 2; ++nVenta) {
        // Open: a table or an account by number, or the quick sale in shop mode.
        if (k.nModo == 3) {
            CLIC(f.oBtnBarra);
            EXPECT_TRUE(f.oLblRapida->isVisible());
            EXPECT_EQ(f.oLblRapida->text(), "Venta");
        } else {
            CLIC(f.aTeclado.value("5"));
            EXPECT_EQ(f.oLblVisor->text(), "5");
            CLIC(f.oBtnMesas);
            EXPECT_EQ(f.oLblNumero->text(), "5") << ui.textos().join('|').toStdString();
        }
        ASSERT_GT(f.oMant->numeroAbierto(), 0) << ui.textos().join('|').toStdString();
        // Families down to the articles; the same article twice is one line of 2.
        // (the second sale finds the sub-families still on the buttons)
        if (nVenta == 1) {
            ASSERT_NE(familia(f, "01"), nullptr);
            CLIC(familia(f, "01"));
        }
        ASSERT_NE(familia(f, "0101"), nullptr);
        CLIC(familia(f, "0101"));
        EXPECT_EQ(f.oLabelFam->text(), "Comida / Panadería y vinos");
        EXPECT_TRUE(f.oBtnFamAnt->isVisible()); // a sub-level goes back up
        EXPECT_FALSE(f.oBtnArtSig->isVisible());
        ASSERT_NE(articulo(f, "A2"), nullptr);
        // Every text tile of this screen in one grey.
        EXPECT_TRUE(articulo(f, "A2")->styleSheet().contains("#eaebe9")) << articulo(f, "A2")->styleSheet().toStdString();
        CLIC(articulo(f, "A2"));
        CLIC(articulo(f, "A2"));
        EXPECT_EQ(f.oLblZoom->text(), "Vino tinto");
        // A quantity typed on the keyboard, then the article's button.
        TECLA(&f, Qt::Key_3);
        EXPECT_EQ(f.oLblVisor->text(), "3");
        CLIC(articulo(f, "A3"));
        EXPECT_EQ(f.oMant->numLineasVenta(), 2);
        EXPECT_EQ(f.oBrwLineas->nLen(), 2);
        EXPECT_EQ(f.oLblTotal->text(), "27.32 €");
        if (nVenta == 1 && k.nModo == 1) {
            fotografiar(f, 1024, 768, "tpvtactil");
            fotografiar(f, 1920, 1080, "tpvtactil");
            f.resize(1024, 759);
        }
        // Charged with 30 in cash and printed (the quick sale ends with its own key).
        cobrarConDialogo(ui, D("30"));
        CLIC(k.nModo == 3 ? f.oBtnBarra : f.oBtnCobro);
        EXPECT_TRUE(ui.sinRespuestasPendientes());
        EXPECT_EQ(f.oMant->lastSaveNumfac, nVenta) << ui.textos().join('|').toStdString();
        // The charged lines leave the screen: the charge key has nothing left to charge.
        EXPECT_EQ(f.oBrwLineas->nLen(), 0);
        EXPECT_TRUE(f.oMant->isEmptyLineas());
        CLIC(f.oBtnCobro);
        EXPECT_TRUE(ui.sinRespuestasPendientes());
        // Collected is the ticket's total; 30.00 was handed over, 2.68 back.
        EXPECT_EQ(s.c.bd.valor(QString("SELECT tfaccl || '/' || cobrado || '/' || cambio FROM empresa_empresa.faccli "
                                       "WHERE tipodoc='SV' AND seriefac='26' AND numfac=%1")
                                   .arg(nVenta)),
                  "27.320000/27.320000/2.680000");
        EXPECT_EQ(f.oLblZoom->text(), "Ticket: 27.32€ Cob: 30.00€ Dev: 2.68€");
        ASSERT_EQ(e.backend.aImpresos.size(), nVenta);
    }
    EXPECT_EQ(s.c.bd.valor("SELECT count(*) FROM empresa_empresa.faccli WHERE tipodoc='TA' AND numfac < 1000"), "0");
    EXPECT_EQ(s.c.bd.valor("SELECT string_agg(numfac::text, ',' ORDER BY numfac) FROM empresa_empresa.faccli "
                           "WHERE tipodoc='SV'"),
              "1,2");
    // The menu's screen makes tickets of the ordinary regime.
    EXPECT_EQ(s.c.bd.valor("SELECT string_agg(DISTINCT tipofcl, ',') FROM empresa_empresa.faccli WHERE tipodoc='SV'"),
              "S");
    f.oMant->cerrarMesas();
}

INSTANTIATE_TEST_SUITE_P(TFormRestauracion, VentaPorModos,
                         ::testing::Values(Modo{1, "Mesas", "Cerrar / Enviar  Comanda", "Nº Mesa / Cuenta:"},
                                           Modo{2, "Cuentas", "Cerrar Ticket", "Nº Cuenta abierta:"},
                                           Modo{3, "Cuentas", "Cerrar Ticket", "Nº Cuenta abierta:"}));

// The menu action opens the sale screen full screen and returns when it closes.
TEST(TFormRestauracion, AbiertaDesdeElMenu)
{
    RelojFijo oReloj;
    GuionPrueba ui;
    SalaPrueba s(1);
    REQUIERE_BD(s.c.bd);
    ASSERT_TRUE(s.ok);
    REGISTRARTPVTACTIL();
    QString cNombre;
    bool lCompleta = false;
    auto lHecho = ALABRIRMODAL([&](QWidget* w) {
        cNombre = w->objectName();
        lCompleta = w->windowState() & Qt::WindowFullScreen;
        static_cast<TFormRestauracion*>(w)->reject();
    });
    TFmenus m;
    EXPECT_TRUE(m.run("Ftpvtactilrest")) << ui.textos().join('|').toStdString();
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(cNombre, "TFormRestauracion3");
    EXPECT_TRUE(lCompleta);
}

// "Otras Opciones": the seller check of an option's cargo keeps the panel open;
// "Tickets" needs none.
TEST(TFormRestauracion, OtrasOpcionesYSuControl)
{
    GuionPrueba ui;
    QStringList aPedidos;
    TFormRestOtros o(false, false, [&](const QString& c) {
        aPedidos << c;
        return c != "botonotrosmovcaja";
    });
    EXPECT_EQ(o.boton(OTR_ETIQUETA), nullptr);
    EXPECT_EQ(o.boton(OTR_PEDIDOS), nullptr);
    ACTIVAR(&o);
    QStringList aErrores;
    COMPROBARSINRECORTES(&o, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join('\n').toStdString();
    o.grab().save(QCoreApplication::applicationDirPath() + "/restotros_1024x768.png");
    o.boton(OTR_MOVCAJA)->click();
    EXPECT_EQ(o.result(), 0);
    EXPECT_EQ(aPedidos, QStringList({"botonotrosmovcaja"}));
    o.boton(OTR_TICKETS)->click();
    EXPECT_EQ(o.result(), IDOK);
    EXPECT_EQ(o.cElegida, OTR_TICKETS);
    EXPECT_EQ(aPedidos.size(), 1);
    TFormRestOtros b(true, true, {});
    EXPECT_NE(b.boton(OTR_ETIQUETA), nullptr);
    EXPECT_NE(b.boton(OTR_PEDIDOS), nullptr);
}

// The touch price: margins over the cost, a price of 0 changes nothing.
TEST(TFormRestauracion, CambioDePrecioDelArticulo)
{
    RelojFijo oReloj;
    GuionPrueba ui;
    SalaPrueba s(1);
    REQUIERE_BD(s.c.bd);
    ASSERT_TRUE(s.ok);
    TPGconnection* c = s.c.p->oMySQL.get();
    ASSERT_TRUE(s.c.bd.ejecutar("UPDATE empresa_empresa.articu SET pmp = 5 WHERE codart = 'A2'"));
    EXPECT_FALSE(CAMBIAPVPARTICULO(c, "A2", TDecimal(0)));
    EXPECT_EQ(s.c.bd.valor("SELECT pvp1 FROM empresa_empresa.articu WHERE codart='A2'"), "12.100000");
    // 14.52 with 21 % included: 12 net, 7 over a cost of 5.
    ASSERT_TRUE(CAMBIAPVPARTICULO(c, "A2", D("14.52")));
    EXPECT_EQ(s.c.bd.valor("SELECT pvp1 || '/' || ptsgana1 || '/' || porgana1 || '/' || porganacosto1 "
                           "FROM empresa_empresa.articu WHERE codart='A2'"),
              "14.520000/7.000000/58.33/140.00");
    // Without VAT in the price and without a cost.
    ASSERT_TRUE(CAMBIAPVPARTICULO(c, "A3", D("2")));
    EXPECT_EQ(s.c.bd.valor("SELECT ptsgana1 || '/' || porgana1 || '/' || porganacosto1 FROM empresa_empresa.articu "
                           "WHERE codart='A3'"),
              "2.000000/100.00/0.00");

    // The dialog: the keypad fills the price box.
    TFormCambiaPvpTACTIL d(TFormCambiaPvpTACTIL::Uso::Articulo, "Vino tinto", D("14.52"));
    ACTIVAR(&d);
    QStringList aErrores;
    COMPROBARSINRECORTES(&d, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join('\n').toStdString();
    d.grab().save(QCoreApplication::applicationDirPath() + "/cambiapvptactil_1024x768.png");
    EXPECT_EQ(d.oLblActual->text(), "14.52");
    d.oGetPrecio->setText("9.5");
    EXPECT_EQ(d.nuevoPrecio(), D("9.5"));

    // An unknown code is not found (the dialog says so and closes).
    QString cDesc;
    TDecimal nPvp;
    EXPECT_FALSE(LEERPVPARTICULO(c, "NOESTA", cDesc, nPvp));
    EXPECT_FALSE(CAMBIAPVPARTICULO(c, "NOESTA", D("3")));
}

// Letter tabs of the customer search, and its screen.
TEST(TFormRestauracion, BuscarClientePorLetra)
{
    const QStringList a{"Ana", "Bar Pepe", "Casa Luis", "Wences"};
    const struct {
        const char* cLetra;
        int nFila;
    } aCasos[] = {{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"W", 3}, {"X", 3}};
    for (const auto& k : aCasos)
        EXPECT_EQ(FILALETRACLIENTE(a, k.cLetra), k.nFila) << k.cLetra;
    EXPECT_EQ(FILALETRACLIENTE({}, "A"), -1);

    RelojFijo oReloj;
    GuionPrueba ui;
    SalaPrueba s(1);
    REQUIERE_BD(s.c.bd);
    ASSERT_TRUE(s.ok);
    TFormScanCliTACTIL f;
    f.resize(1024, 740);
    ACTIVAR(&f);
    EXPECT_EQ(f.oBrw->nLen(), 2);
    EXPECT_EQ(f.oLblCuenta->text(), "Encontrados: 2");
    EXPECT_EQ(f.oTabs->count(), 27);
    EXPECT_EQ(f.oTabs->tabText(14), "Ñ");
    QStringList aErrores;
    COMPROBARSINRECORTES(&f, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join('\n').toStdString();
    f.grab().save(QCoreApplication::applicationDirPath() + "/scanclitactil_1024x768.png");
    f.irALetra("X");
    EXPECT_EQ(f.oBrw->nAt(), 2);
    f.aceptar();
    EXPECT_EQ(f.cCodigoc, "C1"); // "Cliente Dos" comes first by name
    EXPECT_GT(f.nId, 0);
}

// A scale terminal: the strip's file written on first use, 131 pixels.
TEST(TFormRestauracion, FranjaDeLaBascula)
{
    CarpetaDatosTPV d;
    EXPECT_EQ(ALTOVISORBASCULA(), 131);
    QFile f(d.ruta(FICHERO_VISOR_BASCULA));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0170000700"));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0250000700");
    f.close();
    EXPECT_EQ(ALTOVISORBASCULA(), 192);
}

// The older screen: its captions in fast-food mode, 28 article slots, and
// its bin that removes the current line without asking.
TEST(TFormRestauracion, PantallaDeLosMenusTactiles)
{
    RelojFijo oReloj;
    GuionPrueba ui;
    SalaPrueba s(2);
    REQUIERE_BD(s.c.bd);
    ASSERT_TRUE(s.ok);
    TFormRestauracion f(false);
    ASSERT_TRUE(f.lOk);
    EXPECT_EQ(f.objectName(), "TFormRestauracion");
    EXPECT_EQ(f.oBtnBarra->text(), "Venta\nRápida");
    EXPECT_EQ(f.oBtnMesas->text(), "Cuentas");
    EXPECT_EQ(f.aLabelArt.size(), 28);
    EXPECT_EQ(f.oBrwLineas->aCols()[f.oBrwLineas->nColumnaPorCargo("cantidad")].cHeader, "Unid");
    EXPECT_EQ(f.oBtnLogo, nullptr);
    f.resize(1015, 759);
    ACTIVAR(&f);
    CLIC(f.aTeclado.value("8"));
    CLIC(f.oBtnMesas);
    CLIC(familia(f, "01"));
    CLIC(familia(f, "0101"));
    // The older screen colours its tiles from the palette.
    EXPECT_TRUE(articulo(f, "A3")->styleSheet().contains(QString("#%1").arg(TGestionBtnArt::colorSlot(1), 6, 16, QChar('0'))))
        << articulo(f, "A3")->styleSheet().toStdString();
    CLIC(articulo(f, "A3"));
    ASSERT_EQ(f.oMant->numLineasVenta(), 1) << ui.textos().join('|').toStdString();
    // Without a scale the quantity is drawn as the grid draws it; the line total in navy.
    EXPECT_TRUE(f.oMant->setColorCantidad(1).cTexto.isEmpty());
    EXPECT_EQ(f.oLineas->getColByNameField("tlineaii")->nColortxt, RGBCOLOR(0, 0, 128));
    fotografiar(f, 1024, 768, "tpvtactil_menus");
    CLIC(f.oBtnPapelera);
    EXPECT_TRUE(f.oMant->isEmptyLineas()) << ui.textos().join('|').toStdString();
    f.reject();
    EXPECT_EQ(s.c.bd.valor("SELECT count(*) FROM empresa_empresa.faccli WHERE tipodoc='TA'"), "0");
}

// Opened with the letter "C" (looking only): the options of "Otros" that
// change money, prices or buttons are refused; the reports still open, and
// the cash movements would get the letter.
TEST(TFormRestauracion, LetraDeConsultaEnOtrasOpciones)
{
    RelojFijo oReloj;
    GuionPrueba ui;
    SalaPrueba s(1);
    REQUIERE_BD(s.c.bd);
    ASSERT_TRUE(s.ok);
    TFormRestauracion f(true);
    ASSERT_TRUE(f.lOk);
    f.cPermiso = "C";
    for (const QString& c : {OTR_MOVCAJA, OTR_Z, OTR_PRECIOS, OTR_BOTONES, OTR_ENVIAR}) {
        SCOPED_TRACE(c.toStdString());
        ui.olvidar();
        f.opcionOtros(c);
        ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join('|').toStdString();
        EXPECT_EQ(ui.vistos()[0].texto, MSG_SOLO_CONSULTA_TPV);
        EXPECT_EQ(ui.vistos()[0].titulo, TFmenus::TITULO_SIN_ACCESO);
    }
    bool lInforme = false;
    ui.responderDialogo(DLG_INFTACTIL, [&](QVariantMap&) {
        lInforme = true;
        return 0;
    });
    f.opcionOtros(OTR_VENTAS);
    EXPECT_TRUE(lInforme);
    QVariantMap d;
    f.cPermiso = "M";
    ui.responderDialogo(DLG_MOVCAJA, [&](QVariantMap& m) {
        d = m;
        return 0;
    });
    f.opcionOtros(OTR_MOVCAJA);
    EXPECT_EQ(d.value("permiso").toString(), "M");
}

// "Enviar Recibir" of the further options opens the exchange window over a
// veil that covers the sale screen; the veil goes with the window.
TEST(TFormRestauracion, EnviarRecibirAbreLaVentanaSobreElVelo)
{
    RelojFijo oReloj;
    GuionPrueba ui;
    SalaPrueba s(1);
    REQUIERE_BD(s.c.bd);
    ASSERT_TRUE(s.ok);
    QTemporaryDir d; // the window's settings are written when it closes
    qputenv("VANTORA_HOME", d.path().toUtf8());
    INSTALARENVIARECIBEQT();
    TFormRestauracion f(true);
    ASSERT_TRUE(f.lOk);
    const auto velos = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TFormZadividVelo*>(w) && w->isVisible())
                ++n;
        return n;
    };
    QString cAbierta;
    int nVelos = -1;
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<TFormEnviaRecibe*>(QApplication::activeModalWidget())) {
            t.stop();
            cAbierta = w->objectName();
            nVelos = velos();
            w->End(IDCANCEL);
        }
    });
    t.start();
    f.opcionOtros(OTR_ENVIAR);
    t.stop();
    qunsetenv("VANTORA_HOME");
    EXPECT_EQ(cAbierta, QStringLiteral("TFormEnviaRecibe"));
    EXPECT_EQ(nVelos, 1);
    EXPECT_EQ(velos(), 0);
    EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE)) << ui.textos().join('|').toStdString();
}

// At a scale terminal the screen opens the scale, and its print key reads
// "Avance Papel" and advances the scale's paper instead of printing.
TEST(TFormRestauracion, TeclaDeImprimirEnUnaBascula)
{
    RelojFijo oReloj;
    GuionPrueba ui;
    ScaleConnectorFalso b;
    SalaPrueba s(3, QStringLiteral("UPDATE confitpv SET lbasculadibalcs1100=true, cbasculaip='127.0.0.1', "
                                   "nbasculaport=%1;")
                        .arg(b.puerto()));
    REQUIERE_BD(s.c.bd);
    ASSERT_TRUE(s.ok);
    TFormRestauracion f(true);
    ASSERT_TRUE(f.lOk);
    ASSERT_NE(f.oMant->bascula(), nullptr) << ui.textos().join('|').toStdString();
    EXPECT_EQ(f.oBtnImprimir->text(), "Avance Papel");
    b.olvidar();
    f.oBtnImprimir->click();
    EXPECT_FALSE(b.codigos().isEmpty());
}

namespace {

QImage imagenDe(const QVariant& u)
{
    return qvariant_cast<QIcon>(u).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

QVariant celda(TFormRestauracion& f, int nFila, const char* cCargo, int nRol)
{
    QAbstractItemModel* m = f.oBrwLineas->model();
    return m->data(m->index(nFila, f.oBrwLineas->nColumnaPorCargo(cCargo)), nRol);
}

QColor colorDe(const QVariant& u)
{
    return u.isValid() ? qvariant_cast<QBrush>(u).color() : QColor();
}

} // namespace

// The lines grid at a scale terminal: the "E" column shows whether each
// line's comanda went to the kitchen; a weighed quantity is white on red; a
// line annulled with the bin reads "* NULO *" in red and stays in the ticket.
TEST(TFormRestauracion, ColumnaEYCantidadesDeLaBascula)
{
    ADDCARPETAIMAGENES((rutas::fuentes() + QStringLiteral("/resources/imagenes")));
    ASSERT_TRUE(EXISTEIMAGENMENU(IMG_COMANDA_CERRADA));
    ASSERT_TRUE(EXISTEIMAGENMENU(IMG_COMANDA_PENDIENTE));
    RelojFijo oReloj;
    GuionPrueba ui;
    ScaleConnectorFalso b;
    SalaPrueba s(1, QStringLiteral("UPDATE confitpv SET lbasculadibalcs1100=true, cbasculaip='127.0.0.1', "
                                   "nbasculaport=%1;")
                        .arg(b.puerto()));
    REQUIERE_BD(s.c.bd);
    ASSERT_TRUE(s.ok);
    TFormRestauracion f(true);
    ASSERT_TRUE(f.lOk);
    ASSERT_NE(f.oMant->bascula(), nullptr) << ui.textos().join('|').toStdString();
    f.resize(1024, 759);
    ACTIVAR(&f);
    EXPECT_EQ(f.oBrwLineas->aCols()[0].cHeader, "E");
    EXPECT_EQ(f.oLineas->getColByNameField("tlineaii")->nColortxt, RGBCOLOR(199, 76, 20));
    CLIC(f.aTeclado.value("5"));
    CLIC(f.oBtnMesas);
    CLIC(familia(f, "01"));
    CLIC(familia(f, "0101"));
    CLIC(articulo(f, "A2"));
    CLIC(articulo(f, "A3"));
    ASSERT_EQ(f.oMant->numLineasVenta(), 2) << ui.textos().join('|').toStdString();
    // Left, then (as another terminal may) the wine's comanda sent and the bread weighed.
    CLIC(f.aTeclado.value("0"));
    CLIC(f.oBtnMesas);
    ASSERT_TRUE(s.c.bd.ejecutar("UPDATE empresa_empresa.lineasdoc SET comandacerrada = (codart = 'A2'), "
                                "sacogranel = CASE WHEN codart = 'A3' THEN 'K' ELSE sacogranel END, "
                                "cantidad = CASE WHEN codart = 'A3' THEN 0.5 ELSE cantidad END WHERE tipodoc = 'TA'"));
    CLIC(f.aTeclado.value("5"));
    CLIC(f.oBtnMesas);
    ASSERT_EQ(f.oMant->numLineasVenta(), 2) << ui.textos().join('|').toStdString();
    ASSERT_EQ(f.oLineas->getValueColByFila("codart", 1).toTexto().trimmed(), "A2");

    const QColor cRojo(199, 76, 20);
    auto imagen = [](const QString& c) { return imagenDe(QVariant::fromValue(QIcon(IMAGENMENU(c)))); };
    EXPECT_EQ(imagenDe(celda(f, 0, "comandacerrada", Qt::DecorationRole)), imagen(IMG_COMANDA_CERRADA));
    EXPECT_EQ(imagenDe(celda(f, 1, "comandacerrada", Qt::DecorationRole)), imagen(IMG_COMANDA_PENDIENTE));
    EXPECT_NE(imagen(IMG_COMANDA_CERRADA), imagen(IMG_COMANDA_PENDIENTE));
    // The quantity key of a scale terminal shows its whole caption.
    EXPECT_EQ(f.oBtnCantidad->accessibleName(), "Cantidad / Peso");
    EXPECT_EQ(celda(f, 0, "comandacerrada", Qt::DisplayRole).toString(), "");
    // A unit line as it is; the weighed one white on red.
    EXPECT_FALSE(celda(f, 0, "cantidad", Qt::ForegroundRole).isValid());
    EXPECT_FALSE(celda(f, 0, "cantidad", Qt::BackgroundRole).isValid());
    EXPECT_EQ(colorDe(celda(f, 1, "cantidad", Qt::ForegroundRole)), QColor(Qt::white));
    EXPECT_EQ(colorDe(celda(f, 1, "cantidad", Qt::BackgroundRole)), cRojo);
    EXPECT_NE(celda(f, 1, "cantidad", Qt::DisplayRole).toString(), NULO_CANTIDAD);

    // The wine annulled with the bin: kept with quantity 0, "* NULO *" in red.
    f.oBrwLineas->GoTo(1);
    ASSERT_EQ(f.oLineas->recno(), 1);
    ui.responderOpcion(1);
    CLIC(f.oBtnPapelera);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    ASSERT_EQ(f.oMant->numLineasVenta(), 2);
    EXPECT_EQ(celda(f, 0, "cantidad", Qt::DisplayRole).toString(), NULO_CANTIDAD);
    EXPECT_EQ(colorDe(celda(f, 0, "cantidad", Qt::ForegroundRole)), cRojo);
    EXPECT_FALSE(celda(f, 0, "cantidad", Qt::BackgroundRole).isValid());
    // The arrow column below the strip: arrows at the ends of the lines, the
    // bin centred between them, none over another.
    const QRect rB = f.oBrwLineas->geometry(), rA = f.oBtnLinAnt->geometry(), rP = f.oBtnPapelera->geometry(),
                rS = f.oBtnLinSig->geometry();
    EXPECT_GT(rB.top(), 114 + 100) << "below the scale's strip";
    EXPECT_NEAR(rA.top(), rB.top(), 2);
    EXPECT_NEAR(rS.bottom(), rB.bottom(), 2);
    EXPECT_LT(rA.bottom(), rP.top());
    EXPECT_LT(rP.bottom(), rS.top());
    EXPECT_NEAR(rP.center().y(), (rA.bottom() + rS.top()) / 2, 2);
    fotografiar(f, 1024, 768, "tpvtactil_bascula");
    f.oMant->cerrarMesas();
}

// The logo of the foot opens the scale terminal's about box.
TEST(TFormRestauracion, LogoDelPieAbreAcercaDe)
{
    RelojFijo oReloj;
    GuionPrueba ui;
    SalaPrueba s(1);
    REQUIERE_BD(s.c.bd);
    ASSERT_TRUE(s.ok);
    TFormRestauracion f(true);
    ASSERT_TRUE(f.lOk);
    ASSERT_NE(f.oBtnLogo, nullptr);
    bool lAbierta = false;
    ui.responderDialogo(TZadividPesar::DIALOGO_ACERCA_DE, [&](QVariantMap& d) {
        lAbierta = d.contains("oBascula");
        return 2;
    });
    f.resize(1024, 759);
    ACTIVAR(&f);
    CLIC(f.oBtnLogo);
    EXPECT_TRUE(lAbierta);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// Leaving the screen ("Salir" of "Otras Opciones", or closing it) with a
// table that cannot be saved: the screen stays with its lines, one message
// says why; once it can be saved, the screen closes and the table is kept.
TEST(TFormRestauracion, NoSeCierraSinGuardarLaMesa)
{
    RelojFijo oReloj;
    GuionPrueba ui;
    SalaPrueba s(1);
    REQUIERE_BD(s.c.bd);
    ASSERT_TRUE(s.ok);
    TFormRestauracion f(true);
    ASSERT_TRUE(f.lOk);
    f.resize(1024, 759);
    ACTIVAR(&f);
    CLIC(f.aTeclado.value("5"));
    CLIC(f.oBtnMesas);
    CLIC(familia(f, "01"));
    CLIC(familia(f, "0101"));
    CLIC(articulo(f, "A2"));
    CLIC(articulo(f, "A3"));
    ASSERT_EQ(f.oMant->numLineasVenta(), 2) << ui.textos().join('|').toStdString();
    ASSERT_TRUE(s.c.bd.ejecutar("CREATE FUNCTION empresa_empresa.no_a3() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                "IF NEW.codart = 'A3' THEN RAISE EXCEPTION 'A3 no'; END IF; RETURN NEW; END $$;"
                                "CREATE TRIGGER no_a3 BEFORE INSERT ON empresa_empresa.lineasdoc FOR EACH ROW "
                                "EXECUTE FUNCTION empresa_empresa.no_a3();"));
    auto mensajes = [&] {
        int n = 0;
        for (const TMensajeVisto& v : ui.vistos())
            n += v.tipo != u"dialogo";
        return n;
    };
    for (int nVez = 0; nVez < 2; ++nVez) {
        SCOPED_TRACE(nVez == 0 ? "Salir" : "reject");
        ui.olvidar();
        if (nVez == 0)
            f.opcionOtros(OTR_SALIR);
        else
            f.reject();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.result(), 0);
        EXPECT_EQ(f.oMant->numeroAbierto(), 5);
        EXPECT_EQ(f.oMant->numLineasVenta(), 2);
        EXPECT_EQ(mensajes(), 1) << ui.textos().join('|').toStdString();
    }
    ASSERT_TRUE(s.c.bd.ejecutar("DROP TRIGGER no_a3 ON empresa_empresa.lineasdoc"));
    ui.olvidar();
    f.reject();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(mensajes(), 0) << ui.textos().join('|').toStdString();
    EXPECT_EQ(s.c.bd.valor("SELECT count(*) FROM empresa_empresa.lineasdoc WHERE tipodoc='TA' AND numfac=5"), "2");
}

// The maintenance-mode panel on a 1024x768 screen: nothing cut, in the price
// mode and in the button-order mode with its restore key.
TEST(TFormRestauracion, PanelDeMantenimiento)
{
    GuionPrueba ui;
    const struct {
        int nModo;
        const char* cTitulo;
        const char* cSalir;
        const char* cFichero;
    } aCasos[] = {
        {1, "Cambio de Precios de Productos", "&Salir del modo Cambio de Precios", "panelizqpvp_precios"},
        {3, "Modificación del orden de los Productos", "&Salir del modo Ordenación de Productos",
         "panelizqpvp_orden"},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cFichero);
        TFormPanelIzqPVP p(MSG_MODO_MANTENIMIENTO + "\r\n\r\n" + k.cTitulo, k.cSalir, k.nModo);
        EXPECT_EQ(p.oBtnRestaurar != nullptr, k.nModo == 3);
        ACTIVAR(&p);
        QStringList aErrores;
        COMPROBARSINRECORTES(&p, aErrores);
        EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join('\n').toStdString();
        QImage oPantalla(1024, 768, QImage::Format_RGB32);
        oPantalla.fill(QColor(216, 216, 216));
        {
            QPainter g(&oPantalla);
            g.drawPixmap(0, 768 / 6, p.grab());
        }
        const QString cFichero = QCoreApplication::applicationDirPath() + "/" + k.cFichero + "_1024x768.png";
        EXPECT_TRUE(oPantalla.save(cFichero)) << cFichero.toStdString();
        CLIC(p.oBtnSalir);
        EXPECT_EQ(p.result(), IDOK);
    }
}

// The price for this weighing only and for this label only: the weighing
// and label dialogs ask it through the port (answered here), and the
// terminal shows the touch price dialog with its own title.
TEST(TFormRestauracion, PrecioDeUnaPesadaYDeUnaEtiqueta)
{
    GuionPrueba ui;
    REGISTRARCOMPANEROSTPV();
    ASSERT_TRUE(TFormPesadaTPV::bDialogoPrecio);
    ASSERT_TRUE(TMantEtiquetaTACTIL::bDialogoPrecio);
    ui.responderDialogo(DLG_PVP_PESADA, [](QVariantMap& d) {
        EXPECT_EQ(d.value("precio").value<TDecimal>(), D("8.40"));
        d.insert("precio", QVariant::fromValue(D("7.95")));
        return IDOK;
    });
    TDecimal n = D("8.40");
    EXPECT_TRUE(TFormPesadaTPV::bDialogoPrecio(n, nullptr));
    EXPECT_EQ(n, D("7.95"));
    ui.responderDialogo(DLG_PVP_ETIQUETA, [](QVariantMap&) { return IDCANCEL; });
    EXPECT_FALSE(TMantEtiquetaTACTIL::bDialogoPrecio(n));
    EXPECT_EQ(n, D("7.95"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());

    const struct {
        QString cDialogo;
        const char* cTitulo;
        const char* cTecleado;
        int nResultado;
        const char* cPrecio;
    } aCasos[] = {
        {DLG_PVP_PESADA, "Cambio de Precio de Artículo antes de la pesada, SÓLO para esta venta", "6.5", IDOK, "6.5"},
        {DLG_PVP_ETIQUETA, "Cambio de Precio de Artículo SÓLO para esta etiqueta", "12", IDOK, "12"},
        {DLG_PVP_ETIQUETA, "Cambio de Precio de Artículo SÓLO para esta etiqueta", "", IDCANCEL, "3"},
    };
    TInterfazQt oQt;
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cTitulo);
        QString cTitulo;
        auto lHecho = ALABRIRMODAL([&](QWidget* w) {
            auto* f = qobject_cast<TFormCambiaPvpTACTIL*>(w);
            ASSERT_NE(f, nullptr);
            cTitulo = f->windowTitle();
            f->oGetPrecio->setText(QString::fromLatin1(k.cTecleado));
            f->accept();
        });
        QVariantMap d{{"precio", QVariant::fromValue(D("3"))}, {"descripcion", "QUESO"}};
        EXPECT_EQ(oQt.dialogo(k.cDialogo, d), k.nResultado);
        EXPECT_TRUE(*lHecho);
        EXPECT_EQ(cTitulo, QString::fromUtf8(k.cTitulo));
        EXPECT_EQ(d.value("precio").value<TDecimal>(), D(k.cPrecio));
    }
    TFormPesadaTPV::bDialogoPrecio = nullptr;
    TMantEtiquetaTACTIL::bDialogoPrecio = nullptr;
}

// While the maintenance panel is open "Otros" rests, whatever the controller
// asks of it meanwhile; closing the panel gives the key back.
TEST(TFormRestauracion, OtrosDescansaConElPanelDeMantenimiento)
{
    RelojFijo oReloj;
    GuionPrueba ui;
    SalaPrueba s(1);
    REQUIERE_BD(s.c.bd);
    ASSERT_TRUE(s.ok);
    REGISTRARCOMPANEROSTPV();
    TFormRestauracion f(true);
    ASSERT_TRUE(f.lOk);
    f.resize(1024, 759);
    ACTIVAR(&f);
    ASSERT_TRUE(f.oBtnOtros->isEnabled());
    bool lDurante = true, lTrasPedirla = true, lCerrado = false;
    auto cerrarPanel = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TFormPanelIzqPVP*>(w); p && p->isVisible()) {
                lCerrado = true;
                CLIC(p->oBtnSalir);
            }
    };
    QTimer::singleShot(50, &f, [&] {
        lDurante = f.oBtnOtros->isEnabled();
        CLIC(f.oBtnOtros); // does nothing
        f.activarTecla(TECLA_OTROS, true);
        lTrasPedirla = f.oBtnOtros->isEnabled();
        cerrarPanel();
    });
    QTimer::singleShot(3000, &f, cerrarPanel); // never left open
    TInterfazQt oQt;
    QVariantMap d{{"titulo", MSG_MODO_MANTENIMIENTO}, {"salir", "&Salir"}, {"modo", 1}};
    oQt.dialogo(DLG_PANEL_PVP, d);
    EXPECT_TRUE(lCerrado);
    EXPECT_FALSE(lDurante);
    EXPECT_FALSE(lTrasPedirla);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join('|').toStdString();
    EXPECT_TRUE(f.oBtnOtros->isEnabled());
    f.oMant->cerrarMesas();
}

// The pictures of the sale keys are the program's own, shipped with it, and
// each screen's keys carry theirs.
TEST(TFormRestauracion, LasTeclasLlevanSusDibujos)
{
    ADDCARPETAIMAGENES((rutas::fuentes() + QStringLiteral("/resources/imagenes")));
    QFile q((rutas::fuentes() + QStringLiteral("/resources/vantora.qrc")));
    ASSERT_TRUE(q.open(QIODevice::ReadOnly));
    const QString cQrc = QString::fromUtf8(q.readAll());
    for (const char* c : {"Cobrar", "nota_32", "Cantidad_32", "mas", "ImprimirTicket", "Cobrar_fondo_gris_32",
                          "Cuentas_fondo_gris_32", "abrecajon_fondo_gris_32", "Otros_flecha_fondo_gris_32bmp",
                          "print_fondo_gris_32", "24BolaVerde", "bolaverde16", "16_Exportar"}) {
        EXPECT_TRUE(EXISTEIMAGENMENU(QString::fromLatin1(c))) << c;
        EXPECT_TRUE(cQrc.contains(QStringLiteral("alias=\"%1.png\"").arg(QString::fromLatin1(c)))) << c;
    }
    RelojFijo oReloj;
    GuionPrueba ui;
    SalaPrueba s(1);
    REQUIERE_BD(s.c.bd);
    ASSERT_TRUE(s.ok);
    for (bool l3 : {true, false}) {
        SCOPED_TRACE(l3);
        TFormRestauracion f(l3);
        ASSERT_TRUE(f.lOk);
        for (QPushButton* b : {f.oBtnCobro, f.oBtnMesas, f.oBtnCajon, f.oBtnImprimir, f.oBtnOtros, f.oBtnBarra})
            EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
        // With their pictures the captions still fit: "Imprimir Ticket" whole, on two lines.
        f.resize(1024, 768);
        esperar(50);
        QStringList aErrores;
        COMPROBARSINRECORTES(&f, aErrores);
        EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join('\n').toStdString();
        if (!l3) {
            EXPECT_EQ(f.oBtnImprimir->text().simplified(), TECLA_IMPRIMIR);
        }
        f.reject();
    }
}
