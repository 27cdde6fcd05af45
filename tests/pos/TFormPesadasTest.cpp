// The weighing dialogs on the screen: pictures at 1024 x 768 with nothing
// cut off, their titles by scale and kind, the keys doing their work
// (accept, accumulate, price, manual tare with the keypad), the scale test
// over the sale screen, and the display refresh on its timer.
#include "devices/BasculaPrueba.h"
#include "pos/CapturaPantalla.h"
#include "devices/TPesadaBascula.h"
#include "devices/TDibal_CS1100.h"
#include "devices/THardware.h"
#include "pos/forms/TBasculasQt.h"
#include "pos/forms/TFormPesadas.h"
#include "ui/TInterfazQt.h"
#include "shell/forms/TImagenesMenu.h"
#include "ui/TEdit.h"
#include "ui/TPintados.h"
#include "ui/TTeclados.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <functional>
#include <memory>
#include "RutasPrueba.h"

namespace {

// Builds a TDecimal from a Latin-1 literal through TDecimal::val, so every amount in these tests
// is written as text such as "12.95".
TDecimal D(const char* c)
{
    return TDecimal::val(QString::fromLatin1(c));
}

} // namespace

// Each case builds one weighing dialog of a given kind and scale model, checks its title strip and
// window caption, then saves a picture; the tare keypad and the plain "Pesando" dialog are
// pictured after the loop.
TEST(FormPesadas, CapturasYTitulos)
{
    ADDCARPETAIMAGENES((rutas::fuentes() + QStringLiteral("/resources/imagenes")));
    GuionPrueba ui;
    using T = TPesadaBascula::Tipo;
    // The title names the scale, but the label and factory kinds share one caption; with envasando
    // set, the factory title becomes "E N V A S A N D O" instead.
    const struct {
        const char* nombre;
        T tipo;
        TBascula::Modelo modelo;
        bool envasando;
        QString titulo;
        QString caption;
    } casos[] = {
        {"pesada_tpv", T::TPV, TBascula::Modelo::DibalCS1100, false, "Pesada con Báscula Dibal CS1100",
         "Pesada con Báscula Dibal CS1100"},
        {"pesada_tpv_kubrix", T::TPV, TBascula::Modelo::Kubrix, false, "Pesada con Zadivid Kubrix Grammeta",
         "Pesada con Zadivid Kubrix Grammeta"},
        {"pesada_prueba", T::Prueba, TBascula::Modelo::DibalCS1100, false, "Pesada con Báscula Dibal CS1100",
         "Pesada con Báscula Dibal CS1100"},
        {"pesada_prueba_kubrix", T::Prueba, TBascula::Modelo::Kubrix, false, "Pesada con Báscula Kubrix Grammeta",
         "Pesada con Báscula Kubrix Grammeta"},
        {"pesada_etiqueta", T::Etiqueta, TBascula::Modelo::DibalCS1100, false, "Pesada con Zadivid Dibal CS1100",
         "Pesada para etiquetado y envasado"},
        {"pesada_fabrica", T::Fabrica, TBascula::Modelo::Kubrix, false, "Pesada con Zadivid Kubrix Grammeta",
         "Pesada para etiquetado y envasado"},
        {"pesada_envasando", T::Fabrica, TBascula::Modelo::Kubrix, true, "E N V A S A N D O",
         "Pesada para etiquetado y envasado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh scripted scale for each case, so neither its model nor its recorded calls carry
        // over to the next case.
        BasculaGuion b;
        b.eModelo = c.modelo;
        std::unique_ptr<TFormPesadaBase> f;
        const TDecimal p = D("12.95");
        const QString t = QStringLiteral("Lomo de cerdo adobado");
        // The test kind is built from the scale alone and ignores p and t, which is why its
        // product and price are checked apart below.
        switch (c.tipo) {
        case T::TPV: f = std::make_unique<TFormPesadaTPV>(&b, p, t); break;
        case T::Prueba: f = std::make_unique<TFormDibalCS1100>(&b); break;
        case T::Etiqueta: f = std::make_unique<TFormPesadaEtiqueta>(&b, p, t); break;
        case T::Fabrica: f = std::make_unique<TFormPesadaFabrica>(&b, p, t, c.envasando, "Etiqueta 60x40"); break;
        }
        abrir(*f);
        EXPECT_EQ(f->oTitulo->text(), c.titulo);
        EXPECT_EQ(f->windowTitle(), c.caption);
        if (c.tipo == T::Prueba)
            EXPECT_EQ(f->oLblDescripcion->text(), QStringLiteral("Filete de Ternera 1ª"));
        else
            EXPECT_EQ(f->oLblDescripcion->text(), t);
        // Prices show with a comma decimal and two places, e.g. 12.95 becomes "12,95 €/Kg"; the
        // test kind shows its own 14,80.
        EXPECT_EQ(f->oLblPrecio->text(), c.tipo == T::Prueba ? QStringLiteral("PVP: 14,80 €/Kg")
                                                             : QStringLiteral("PVP: 12,95 €/Kg"));
        captura(*f, QString::fromLatin1(c.nombre));
        f->close();
    }
    {
        BasculaGuion b;
        TFormTaraManual f(&b);
        abrir(f);
        EXPECT_EQ(f.windowTitle(), "Seleccione Cantidad deseada");
        captura(f, "tara_manual");
    }
    {
        // The callback runs inside the constructor: the object name is already set when it
        // returns, before the dialog is opened, and a null scale is accepted.
        TFormPesada w(nullptr, [](TFormPesada& p) { p.setObjectName("inicializado"); });
        EXPECT_EQ(w.objectName(), "inicializado");
        EXPECT_EQ(w.oLabel->text(), "Pesando Vantora-Kubrix");
        abrir(w);
        captura(w, "pesando");
    }
}

// The scripted scale reads 1.25 kg and a tare of 0.02; bFinPesada receives (accepted, weight,
// tare, price) once per weighing.
TEST(FormPesadas, AceptarEnLaVentaDevuelvePesoTaraYPrecio)
{
    GuionPrueba ui;
    BasculaGuion b;
    b.aPesos = {D("1.25")};
    b.nTaraLeida = D("0.02");
    TFormPesadaTPV f(&b, D("10"), "TERNERA");
    std::vector<std::tuple<bool, TDecimal, TDecimal, TDecimal>> aFin;
    f.bFinPesada = [&](bool a, const TDecimal& p, const TDecimal& t, const TDecimal& pr) { aFin.emplace_back(a, p, t, pr); };
    abrir(f);
    // "PVP": a new price for this weighing, on the scale's display at once.
    ui.responderEdit(QVariant::fromValue(D("11.5")));
    CLIC(f.oBtnPVP);
    EXPECT_EQ(b.aLlamadas.last(), "sendVisorPeso 11.5 TERNERA");
    EXPECT_EQ(f.oLblPrecio->text(), "PVP: 11,50 €/Kg");
    CLIC(f.oBtnAceptar);
    EXPECT_EQ(f.result(), IDOK);
    ASSERT_EQ(aFin.size(), 1u);
    // The price reported is the one typed, 11.5, not the 10 the dialog was opened with.
    EXPECT_EQ(aFin[0], std::make_tuple(true, D("1.25"), D("0.02"), D("11.5")));
    // A cancelled one says so too.
    TFormPesadaTPV g(&b, D("10"), "TERNERA");
    // The same callback is reused so that aFin gathers both weighings; a cancel still calls it,
    // with false first.
    g.bFinPesada = f.bFinPesada;
    abrir(g);
    CLIC(g.oBtnCancelar);
    EXPECT_EQ(g.result(), IDCANCEL);
    ASSERT_EQ(aFin.size(), 2u);
    EXPECT_FALSE(std::get<0>(aFin[1]));
    // Every queued answer was used, so the PVP key asked exactly once.
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST(FormPesadas, TeclasDeTaraLlamanALaBascula)
{
    GuionPrueba ui;
    BasculaGuion b;
    TFormPesadaEtiqueta f(&b, D("10"), "TERNERA");
    abrir(f);
    // Drops the calls made while opening, so only the keys' own calls are compared.
    b.aLlamadas.clear();
    // The scripted scale notes only what it implements: the rest shows the
    // "No definido" box of the interface, which is also what they call.
    CLIC(f.oBtnQuitarTara);
    CLIC(f.oBtnFijarTara);
    EXPECT_EQ(b.aLlamadas, (QStringList{"f_Destarar", "f_FijarTara"}));
    CLIC(f.oBtnCero);
    CLIC(f.oBtnTarar);
    EXPECT_EQ(ui.textos(), (QStringList{"No definido: METHOD f_cero()", "No definido: METHOD f_tarar()"}));
}

// Two accumulations of 0.400 and 0.350 give 0.750; each one asks to clear the plate, hence two
// identical messages.
TEST(FormPesadas, AcumularEnFabrica)
{
    GuionPrueba ui;
    BasculaGuion b(1000);
    b.aPesos = {D("0.400"), D("0.350")};
    QStringList aEnlace;
    TFormPesadaFabrica f(&b, D("10"), "TERNERA");
    // The link gets the product text when the dialog opens and the "Sin producto" text when it
    // ends.
    f.bTextoEnlace = [&](const QString& c) { aEnlace << c; };
    abrir(f);
    EXPECT_EQ(aEnlace, QStringList{"TERNERA"});
    CLIC(f.oBtnAcumular);
    CLIC(f.oBtnAcumular);
    EXPECT_EQ(f.oLblAcumulado->text(), "Peso Acumulado: 0.750 Kg");
    EXPECT_EQ(ui.textos(), QStringList(2, "Quite del plato el producto para poner a cero"));
    CLIC(f.oBtnAceptar);
    EXPECT_EQ(f.result(), IDOK);
    // The accepted weight is the accumulated sum, and the tare is zero.
    EXPECT_EQ(f.nPeso(), D("0.750"));
    EXPECT_TRUE(f.nTara().isZero());
    // At its end the link shows no product and the display is cleared.
    EXPECT_EQ(aEnlace.last(), "** Sin producto seleccionado **");
    EXPECT_EQ(b.aLlamadas.last(), "clearVisor");
}

TEST(FormPesadas, TaraManualConElTeclado)
{
    GuionPrueba ui;
    BasculaGuion b;
    TFormTaraManual f(&b);
    abrir(f);
    // Keys 0 . 1 2 5 build 0.125 in the edit field.
    for (const char* t : {"0", ".", "1", "2", "5"}) {
        QPushButton* k = f.oTeclado->tecla(QString::fromLatin1(t));
        ASSERT_NE(k, nullptr) << t;
        CLIC(k);
    }
    EXPECT_EQ(f.oEdit->valor(), D("0.125"));
    CLIC(f.oBtnAceptar);
    // The tare reaches the scale as 125, the 0.125 typed times 1000.
    EXPECT_EQ(b.aLlamadas, QStringList{"f_enviarTara 125"});
    EXPECT_EQ(f.result(), IDOK);
}

// Given the sale window, its grid and its buttons, the test dialog hides the grid and disables the
// buttons while it lives, then restores each button's earlier state.
TEST(FormPesadas, PruebaSobreLaVentaOcultaYDevuelveLoQueHabia)
{
    GuionPrueba ui;
    BasculaGuion b;
    b.aPesos = {D("2.345")};
    QWidget venta;
    auto* oGrid = new QWidget(&venta);
    auto* oBoton1 = new QPushButton("Cobrar", &venta);
    auto* oBoton2 = new QPushButton("Borrar", &venta);
    // Already disabled before the dialog, so it must stay disabled afterwards rather than being
    // switched on.
    oBoton2->setEnabled(false);
    venta.show();
    {
        TFormDibalCS1100 f(&b, &venta, oGrid, {oBoton1, oBoton2});
        abrir(f);
        EXPECT_FALSE(oGrid->isVisible());
        EXPECT_FALSE(oBoton1->isEnabled());
        CLIC(f.oBtnAceptar);
        EXPECT_EQ(f.nPeso(), D("2.345"));
        // textoPeso writes the weight with three decimals after a fixed prefix and two spaces.
        EXPECT_EQ(TFormDibalCS1100::textoPeso(f.nPeso()), "Peso en la báscula:  2.345");
    }
    EXPECT_TRUE(oGrid->isVisible());
    EXPECT_TRUE(oBoton1->isEnabled());
    EXPECT_FALSE(oBoton2->isEnabled());
}

TEST(FormPesadas, RefrescoDelVisorCadaSegundo)
{
    GuionPrueba ui;
    BasculaGuion b;
    // Adds the display-description capability to the scale; without it the dialog never asks for
    // the display.
    b.nCap |= TBascula::CapDescVisor;
    b.eModelo = TBascula::Modelo::Kubrix;
    TFormPesadaTPV f(&b, D("9"), "PAN");
    abrir(f);
    b.aLlamadas.clear();
    // After the opening calls are dropped and the display description is left empty, each tick
    // asks getDescVisor and then resends price and product.
    b.cVisor = "";
    esperar(1300);
    // Once a second: one refresh in 1.3 s, or two when a busy machine let
    // the wait run long; always the question and then the refresh.
    ASSERT_TRUE(b.aLlamadas.size() == 2 || b.aLlamadas.size() == 4) << b.aLlamadas.join(u'|').toStdString();
    for (int i = 0; i < b.aLlamadas.size(); i += 2)
        EXPECT_EQ(b.aLlamadas.mid(i, 2), (QStringList{"getDescVisor", "sendVisorPeso 9 PAN"}));
    f.close();
    b.aLlamadas.clear();
    esperar(1200);
    // After close, no tick in 1.2 s, so the timer stops together with the dialog.
    EXPECT_TRUE(b.aLlamadas.isEmpty()); // stopped with the dialog
    // A scale that does not report its display is never asked.
    BasculaGuion d;
    TFormPesadaTPV g(&d, D("9"), "PAN");
    abrir(g);
    esperar(1200);
    EXPECT_FALSE(d.aLlamadas.contains("getDescVisor"));
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(u'|').toStdString();
}

// Checks that the five dialog names are registered, then opens the label dialog by name with a
// QVariantMap; accept is clicked from the modal hook after 30 ms.
TEST(FormPesadas, ControladoresLasAbrenPorSuNombre)
{
    GuionPrueba ui;
    INSTALARBASCULASQT();
    for (const QString& c : {TPesadaBascula::DIALOGO_TPV, TPesadaBascula::DIALOGO_PRUEBA, TPesadaBascula::DIALOGO_ETIQUETA,
                             TPesadaBascula::DIALOGO_FABRICA, TPesadaBascula::DIALOGO_TARA_MANUAL})
        EXPECT_TRUE(DIALOGOREGISTRADO(c)) << c.toStdString();
    BasculaGuion b(100);
    b.aPesos = {D("0.480")};
    b.nTaraLeida = D("0.015");
    QVariantMap datos{{"oBascula", QVariant::fromValue<TBascula*>(&b)},
                      {"precio", QVariant::fromValue(D("8.40"))},
                      {"descripcion", "QUESO CURADO"}};
    TInterfazQt oQt;
    auto lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* f = qobject_cast<TFormPesadaBase*>(w);
        ASSERT_NE(f, nullptr);
        esperar(30);
        CLIC(f->oBtnAceptar);
    });
    EXPECT_EQ(oQt.dialogo(TPesadaBascula::DIALOGO_ETIQUETA, datos), IDOK);
    EXPECT_TRUE(*lHecho);
    // Results come back in the same map: lPesadaOk, nPeso, nTara, and the price, which stays 8.40.
    EXPECT_TRUE(datos.value("lPesadaOk").toBool());
    EXPECT_EQ(datos.value("nPeso").value<TDecimal>(), D("0.480"));
    EXPECT_EQ(datos.value("nTara").value<TDecimal>(), D("0.015"));
    EXPECT_EQ(datos.value("precio").value<TDecimal>(), D("8.40"));
    EXPECT_TRUE(b.aLlamadas.contains("sendVisorPeso 8.4 QUESO CURADO"));
    // Clears these static hooks so that the tests after this one start without them.
    TBascula::bAdoptarDecimales = nullptr;
    TDibal_CS1100::bRecortarPie = nullptr;
    TDibal_CS1100::bAjustarAncho = nullptr;
    THardware::bIsBasculaPC = nullptr;
    TFormPesadaBase::bFotoModelo = nullptr;
    TFormPesadaFabrica::bMascaraCantidad = nullptr;
}
