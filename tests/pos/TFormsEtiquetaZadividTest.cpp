// The scale screens of the label mode and the scale link: the packed-product
// label dialog worked through its keys, the strip, the information box and
// the ticket transactions search, each with its picture at 1024 x 768, and
// all of them reachable by name through the user-interface port.
#include "EtiquetaPrueba.h"
#include "pos/CapturaPantalla.h"
#include "devices/TPesadaBascula.h"
#include "devices/forms/TFormCapFoto.h"
#include "pos/TMantKubrixTickets.h"
#include "pos/TZadividPesar.h"
#include "pos/forms/TBasculasQt.h"
#include "pos/forms/TFormAcercaDeKubrix.h"
#include "pos/forms/TFormEtiquetaTACTIL.h"
#include "pos/forms/TFormKubrixTickets.h"
#include "pos/forms/TFormVisorZadividPesar.h"
#include "shell/forms/TImagenesMenu.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"
#include "ui/TInterfazQt.h"
#include "ui/TPintados.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include "RutasPrueba.h"

TEST(FormEtiquetaTACTIL, PesarEImprimirDesdeSusTeclas)
{
    // Registers the resource picture folder so the form's pictures can be found while the form is
    // built and captured.
    ADDCARPETAIMAGENES((rutas::fuentes() + QStringLiteral("/resources/imagenes")));
    TerminalEtiqueta t;
    REQUIERE_TERMINAL(t);
    GuionPrueba ui;
    Dibal d;
    // Article "00456" is a weighed article; the form gets the fake scale's device through its
    // third argument.
    TFormEtiquetaTACTIL f(QStringLiteral("00456"), nullptr, &d.b);
    // Before it is opened the form shows its generic caption; opening it loads the article, and
    // the caption becomes the article's description.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Etiquetado para envases de productos"));
    EXPECT_EQ(f.oTitulo->text(), QStringLiteral("ETIQUETA PRODUCTOS ENVASADOS"));
    abrir(f);
    EXPECT_EQ(f.oTitulo->text(), QStringLiteral("Lomo adobado"));
    EXPECT_EQ(f.oLblPrecioTit->text(), QStringLiteral("PRECIO DEL KG: "));
    EXPECT_EQ(f.oLblPrecio->text(), QStringLiteral("12,00"));
    EXPECT_EQ(f.oLblLote->text(), QStringLiteral("240305"));
    EXPECT_EQ(f.oLblFecha->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(f.oEditDias->text(), QStringLiteral("0"));
    EXPECT_TRUE(f.oIngredientes->toPlainText().contains(QStringLiteral("pimentón")));
    EXPECT_TRUE(f.oBtnPesar->isVisible());

    // Scripted reply to the scale's weighing dialog: a good weighing of 0.750 kg with 0.020 kg of
    // tare, and a return of 1 to accept it.
    ui.responderDialogo(TPesadaBascula::DIALOGO_ETIQUETA, [](QVariantMap& m) {
        m[QStringLiteral("lPesadaOk")] = true;
        m[QStringLiteral("nPeso")] = QVariant::fromValue(D("0.750"));
        m[QStringLiteral("nTara")] = QVariant::fromValue(D("0.020"));
        return 1;
    });
    CLIC(f.oBtnPesar);
    EXPECT_EQ(f.oLblPeso->text(), QStringLiteral("0.750 Kg"));
    EXPECT_EQ(f.oLblTara->text(), QStringLiteral("0.020 Kg"));
    // The label price is the weight times the price per kilo, 0.750 × 12,00 = 9,00; the tare is
    // not taken off the weight first, since 0.730 × 12,00 would give 8,76.
    EXPECT_EQ(f.oLblPvpEtiq->text(), QStringLiteral("9,00 €"));
    // Once the article has been weighed, its price can no longer be changed.
    EXPECT_FALSE(f.oBtnPrecio->isEnabled());

    // Days to expiry at "0": refused, the dialog stays.
    CLIC(f.oBtnImprimir);
    // With zero days to expiry only the days message appears, and no label reaches the backend.
    EXPECT_EQ(MENSAJES(ui), QStringList{TMantEtiquetaTACTIL::MSG_DIAS});
    EXPECT_TRUE(t.e.backend.aImpresos.isEmpty());
    // Typed on the keypad: the field takes three digits at most.
    f.oEditDias->clear();
    TECLEAR(f.oEditDias, QStringLiteral("1245"));
    EXPECT_EQ(f.oEditDias->text(), QStringLiteral("124"));
    f.oEditDias->setText(QStringLiteral("7"));
    // Clears the recorded messages, so the check after the capture only covers what happened from
    // the second print on.
    ui.olvidar();
    CLIC(f.oBtnImprimir);
    // The accepted print adds exactly one label to the backend.
    EXPECT_EQ(t.e.backend.aImpresos.size(), 1);
    EXPECT_TRUE(f.isVisible()); // open for the next package
    captura(f, QStringLiteral("etiqueta_envasado"));
    EXPECT_TRUE(MENSAJES(ui).isEmpty()) << MENSAJES(ui).join(u'|').toStdString();
    CLIC(f.oBtnSalir);
    // Closing with the exit key gives IDCANCEL, even though a label was printed.
    EXPECT_EQ(f.result(), IDCANCEL);

    // A unit article: unit captions, no weighing key and no tare.
    TFormEtiquetaTACTIL u(QStringLiteral("00457"), nullptr, &d.b);
    abrir(u);
    EXPECT_EQ(u.oLblPrecioTit->text(), QStringLiteral("PRECIO UNIDAD:"));
    EXPECT_EQ(u.oLblPesoTit->text(), QStringLiteral("UNIDAD:"));
    EXPECT_EQ(u.oLblPeso->text(), QStringLiteral("1"));
    EXPECT_EQ(u.oLblPvpEtiq->text(), QStringLiteral("1,50 €"));
    EXPECT_FALSE(u.oBtnPesar->isVisible());
    EXPECT_FALSE(u.oLblTara->isVisible());
    // Scripted value for the price prompt that the price key opens; with a quantity of one, the
    // label price equals the unit price.
    ui.responderEdit(QVariant::fromValue(D("1.95")));
    CLIC(u.oBtnPrecio);
    EXPECT_EQ(u.oLblPrecio->text(), QStringLiteral("1,95"));
    EXPECT_EQ(u.oLblPvpEtiq->text(), QStringLiteral("1,95 €"));
    captura(u, QStringLiteral("etiqueta_envasado_unidad"));
    u.close();

    // A code that is no article: the message, and the dialog ends.
    TFormEtiquetaTACTIL x(QStringLiteral("77777"), nullptr, &d.b);
    // An unknown code never shows the form: Activate returns IDCANCEL directly, and the message
    // carries the code after its fixed text.
    EXPECT_EQ(x.Activate(), IDCANCEL);
    EXPECT_TRUE(ui.vio(TMantEtiquetaTACTIL::MSG_NO_ENCONTRADO + "77777"));
}

TEST(FormVisorZadividPesar, TiraConSuTextoYSuVersion)
{
    ADDCARPETAIMAGENES((rutas::fuentes() + QStringLiteral("/resources/imagenes")));
    GuionPrueba ui;
    TFormVisorZadividPesar v(nullptr);
    // The strip has a fixed height of 131 pixels.
    EXPECT_EQ(v.height(), 131);
    EXPECT_EQ(v.oLblDescripcion->text(), QStringLiteral("** Sin producto seleccionado **"));
    EXPECT_EQ(v.oLblVersion->text(), QStringLiteral("Versión 1.2 Rel 02200716 - Dibal CS1100"));
    EXPECT_FALSE(v.oLogo->icon().isNull());
    v.setDescripcion(QStringLiteral("SOLOMILLO DE TERNERA"));
    // Only the suffix after the release changes, from the Dibal model to the Kubrix one; the
    // version text before it stays the same.
    v.setVersionKubrix();
    EXPECT_EQ(v.oLblVersion->text(), QStringLiteral("Versión 1.2 Rel 02200716 - Kubrix Grammeta"));
    v.clickLogo(); // without a Kubrix link nothing opens
    abrir(v);
    captura(v, QStringLiteral("visor_zadivid"));
    // Neither setting the texts nor clicking the logo raises any message.
    EXPECT_TRUE(ui.vistos().empty());
}

TEST(FormAcercaDeKubrix, LineasDelConectorConfigurado)
{
    ADDCARPETAIMAGENES((rutas::fuentes() + QStringLiteral("/resources/imagenes")));
    GuionPrueba ui;
    InstalacionKubrix k;
    // The configuration is current only while the form is built; forgetting it right afterwards
    // shows that the labels are filled in the constructor.
    TConfigBasculas::setActual(k.cfg);
    TFormAcercaDeKubrix f;
    TConfigBasculas::olvidar();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Acerca de TouchVantoraScale"));
    ASSERT_EQ(f.aLabels.size(), 4);
    EXPECT_EQ(f.aLabels[0]->text(), QStringLiteral("Fabricante: Kubrix"));
    // The expected checksum comes from the same TDllKubrix call on the configured connector, so
    // the test does not depend on the file's contents.
    EXPECT_EQ(f.aLabels[2]->text(), "DLL MD5: " + TDllKubrix(k.cfg.cKubrixConector, QString()).checkSum());
    // Only the prefix is checked; the rest of the label is not compared.
    EXPECT_TRUE(f.aLabels[3]->text().startsWith(QStringLiteral("Control Exe: test_pos")));
    abrir(f);
    captura(f, QStringLiteral("acerca_de_kubrix"));
    CLIC(f.oBtnSalir);
    EXPECT_EQ(f.result(), IDCANCEL);
    EXPECT_TRUE(ui.vistos().empty());
}

TEST(FormKubrixTickets, LineasDeUnTicketConSusTransacciones)
{
    TerminalEtiqueta t;
    REQUIERE_TERMINAL(t);
    GuionPrueba ui;
    // Only the first two rows are type SV, series A1 and number 12; the others differ in number,
    // series or document type, so the search must leave them out.
    ASSERT_TRUE(t.p.oMySQL->exec(QStringLiteral(
        "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, linea, transaccion, concepto, cantidad, precioii, tlineaii,"
        " tipotara, pesotara) VALUES "
        "('SV', 'A1', 12, 2, '000012342024030500078', 'Chorizo', 0.5, 9, 4.5, 'P', 0.02),"
        "('SV', 'A1', 12, 1, '000012342024030500077', 'Lomo adobado', 0.75, 12, 9, 'T', 0.015),"
        "('SV', 'A1', 13, 1, '000012342024030500079', 'Otro ticket', 1, 1, 1, 'T', 0),"
        "('SV', 'A2', 12, 1, '000012342024030500080', 'Otra serie', 1, 1, 1, 'T', 0),"
        "('PC', 'A1', 12, 1, '', 'Un pedido', 1, 1, 1, '', 0)")))
        << t.p.oMySQL->query().cError().toStdString();
    TMantKubrixTickets m;
    const QList<QStringList> a = m.buscar(QStringLiteral("A1"), 12);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0], (QStringList{"000012342024030500077", "Lomo adobado", "  0.750", " 12.00", "  9.00", "T", " 0.015"}));
    EXPECT_EQ(a[1].value(1), QStringLiteral("Chorizo"));
    // Typed values are data: a quote finds nothing and breaks nothing.
    EXPECT_TRUE(m.buscar(QStringLiteral("A'"), 12).isEmpty());
    EXPECT_TRUE(m.cError.isEmpty()) << m.cError.toStdString();
    // Number 0 matches no ticket and gives an empty list.
    EXPECT_TRUE(m.buscar(QStringLiteral("A1"), 0).isEmpty());

    TFormKubrixTickets f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Búsqueda de transacciones de un ticket"));
    abrir(f);
    TECLEAR(f.oEditSerie, QStringLiteral("A1"));
    // The number field drops the letter, so only the digits are kept.
    TECLEAR(f.oEditNumero, QStringLiteral("12x"));
    EXPECT_EQ(f.oEditNumero->text(), QStringLiteral("12"));
    CLIC(f.oBtnBuscar);
    EXPECT_EQ(f.oBrw->nLen(), 2);
    EXPECT_EQ(f.oBrw->valorCelda(0, 1).toString(), QStringLiteral("Lomo adobado"));
    captura(f, QStringLiteral("kubrix_tickets"));
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(u'|').toStdString();
}

TEST(FormEtiquetaTACTIL, PantallasAbiertasPorSuNombre)
{
    GuionPrueba ui;
    // Installs the Qt scale hooks that register the dialogs and set the static function pointers
    // checked below.
    INSTALARBASCULASQT();
    for (const QString& c : {TMantEtiquetaTACTIL::DIALOGO, TZadividPesar::DIALOGO_ACERCA_DE, TMantKubrixTickets::DIALOGO,
                             TFormCapFoto::DIALOGO})
        EXPECT_TRUE(DIALOGOREGISTRADO(c)) << c.toStdString();
    EXPECT_TRUE(TZadividPesar::bCrearVisor != nullptr);
    // The search of the terminal configuration opens and closes.
    TInterfazQt oQt;
    // Runs when the modal window opens; it checks the window's type and presses exit, and the
    // returned flag records that the callback ran.
    auto lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* f = qobject_cast<TFormKubrixTickets*>(w);
        ASSERT_NE(f, nullptr);
        CLIC(f->oBtnSalir);
    });
    QVariantMap datos;
    // Opening the dialog by its name through the interface returns the form's IDCANCEL.
    EXPECT_EQ(oQt.dialogo(TMantKubrixTickets::DIALOGO, datos), IDCANCEL);
    EXPECT_TRUE(*lHecho);
    // These static hooks outlive the test; they are reset here so that later tests in the same
    // process do not pick up the Qt scale behaviour.
    TZadividPesar::bCrearVisor = nullptr;
    TBascula::bAdoptarDecimales = nullptr;
    TDibal_CS1100::bRecortarPie = nullptr;
    TDibal_CS1100::bAjustarAncho = nullptr;
    THardware::bIsBasculaPC = nullptr;
}
