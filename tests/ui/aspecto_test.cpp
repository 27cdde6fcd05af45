// Look of a sample record page at the two usual screen sizes: pictures saved
// next to the test program (ficha_1024x768.png, ficha_1920x1080.png) and no
// control cut off by its parent or too narrow for its text.
#include "AyudaUI.h"
#include "support/GuionPrueba.h"

#include "ui/TBarraLateral.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFormPanel.h"
#include "ui/TFuentes.h"
#include "ui/TRadioMenu.h"
#include "ui/TRtf.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class PanelArticulo : public TFormPanel {
public:
    using TFormPanel::TFormPanel;

protected:
    // Lays the page out at fixed coordinates, without layouts, so the test sees the positions
    // exactly as given. Both group boxes run from y 44 to 294 and end at x 510 and 810. The browse
    // spans 10 to 810 across, and the button at 690 with width 120 also ends at 810.
    void CreateForm() override
    {
        // Every label is 22 high. Passing oEn puts it inside that group box, and its x and y then
        // count from the box's corner.
        auto etiqueta = [this](const QString& c, int x, int y, int w, QWidget* oEn = nullptr) {
            Colocar(new QLabel(c), x, y, w, 22, oEn);
        };
        auto* oTitulo = Colocar(new QLabel(QStringLiteral("Ficha de artículo")), 10, 6, 400, 30);
        // The larger font is set after placing, so the 30-high label must still hold it. The
        // cut-off check compares the font height with the label height.
        oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 14));

        auto* oDatos = Colocar(new QGroupBox(QStringLiteral("Datos generales")), 10, 44, 500, 250);
        etiqueta(QStringLiteral("Código:"), 12, 28, 100, oDatos);
        // Colocar returns the control it placed, so its value can be set in the same statement.
        Colocar(new TEdit, 120, 26, 120, 24, oDatos)->setText(QStringLiteral("PAN-0001"));
        etiqueta(QStringLiteral("Descripción:"), 12, 60, 100, oDatos);
        Colocar(new TEdit, 120, 58, 360, 24, oDatos)->setText(QStringLiteral("Pan de centeno con masa madre"));
        etiqueta(QStringLiteral("Familia:"), 12, 92, 100, oDatos);
        auto* oFamilia = Colocar(new TComboBox, 120, 90, 220, 26, oDatos);
        oFamilia->SetItems({QStringLiteral("Panadería"), QStringLiteral("Bollería"), QStringLiteral("Pastelería")});
        etiqueta(QStringLiteral("Precio venta:"), 12, 126, 100, oDatos);
        auto* oPrecio = Colocar(new TEdit, 120, 124, 120, 24, oDatos);
        oPrecio->setPicture(QStringLiteral("@E 999,999.99"));
        // The dereference relies on fromString parsing this literal. The value is shown through
        // the picture set just above.
        oPrecio->setValor(*TDecimal::fromString(std::string_view("1234.5")));
        etiqueta(QStringLiteral("Fecha alta:"), 260, 126, 90, oDatos);
        Colocar(new TDateEdit, 356, 124, 110, 24, oDatos)->setFecha(QDate(2024, 3, 15));
        etiqueta(QStringLiteral("Tipo de IVA:"), 12, 160, 100, oDatos);
        // Three options in 78 pixels. The menu ends at 158 + 78 = 236, inside the 250-high box.
        Colocar(new TRadioMenu({QStringLiteral("General 21 %"), QStringLiteral("Reducido 10 %"),
                                QStringLiteral("Superreducido 4 %")}),
                120, 158, 200, 78, oDatos);
        Colocar(new QCheckBox(QStringLiteral("Artículo activo")), 340, 160, 150, 24, oDatos)->setChecked(true);
        Colocar(new QCheckBox(QStringLiteral("Se vende al peso")), 340, 190, 150, 24, oDatos);

        auto* oNotas = Colocar(new QGroupBox(QStringLiteral("Observaciones")), 520, 44, 290, 250);
        // 24 + 214 = 238 down and 10 + 270 = 280 across, both inside the 290x250 box.
        auto* oRtf = Colocar(new TRichEdit, 10, 24, 270, 214, oNotas);
        oRtf->setRtf(QByteArrayLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 Elaborado cada "
                                       "ma\\'f1ana.\\par\\b Al\\'e9rgenos:\\b0  gluten.\\par}"));

        Colocar(new QLabel(QStringLiteral("Códigos de barras")), 10, 304, 300, 22);
        // The grid ends at 328 + 250 = 578, leaving room for the button at 590.
        auto* oBrw = Colocar(new TBrowse, 10, 328, 800, 250);
        QList<QVariantList> aFilas;
        // Six rows. The price is i * 125 / 100, so row 1 gives 1.25 and row 6 gives 7.5. The
        // barcode ends in i, so row 1 gives "841234567891".
        for (int i = 1; i <= 6; ++i)
            aFilas << QVariantList{QStringLiteral("84123456789%1").arg(i), QStringLiteral("Unidad"), i,
                                   QVariant::fromValue(TDecimal(i) * TDecimal(125) / 100)};
        oBrw->setArray({QStringLiteral("codbarras"), QStringLiteral("formato"), QStringLiteral("unidades"),
                        QStringLiteral("precio")},
                       aFilas);
        // Each column is bound by the field name given to setArray above. The widths 160 + 200 +
        // 90 + 90 = 540 fit the 800-wide grid.
        oBrw->AddColumn(QStringLiteral("Código de barras"), QStringLiteral("codbarras"), 160);
        oBrw->AddColumn(QStringLiteral("Formato"), QStringLiteral("formato"), 200);
        oBrw->AddColumn(QStringLiteral("Unidades"), QStringLiteral("unidades"), 90);
        oBrw->AddColumn(QStringLiteral("Precio"), QStringLiteral("precio"), 90, QStringLiteral("@E 9,999.99"));
        // COMPROBARSINRECORTES removes the '&' before measuring the button's text.
        Colocar(new QPushButton(QStringLiteral("&Etiquetas")), 690, 590, 120, 30);
    }
};

struct CasoPantalla {
    int nAncho, nAlto;
    // This is smaller than nAlto by what the caption, menu and tool bar take: 88 on 768 and 90 on
    // 1080.
    int nAltoCliente; // the main window's client area under caption, menu and tool bar
};

} // namespace

class Aspecto : public ::testing::TestWithParam<CasoPantalla> {};

TEST_P(Aspecto, FichaDeMuestraSinRecortes)
{
    const CasoPantalla k = GetParam();
    GuionPrueba guion;
    // The application font is shared by every later test, so it is saved here and put back on the
    // last line.
    const QFont fAntes = QApplication::font();
    INSTALARFUENTES();
    QApplication::setFont(FUENTE(QStringLiteral("Segoe UI"), 9));

    QWidget oCliente; // the main window's client area
    oCliente.resize(k.nAncho, k.nAltoCliente);
    auto* oFolder = new QTabWidget(&oCliente);
    TFolderResize oGestor(&oCliente, oFolder);
    // The case's screen height goes in before Create is called.
    oGestor.nAltoPantalla = k.nAlto;
    oGestor.Create();
    auto* oPag = new TfrmPadreFicha2(oFolder);
    oPag->setTitleMant(QStringLiteral("Artículos"));
    oGestor.addPest(oPag, false, true, [](TFormFolder* p) {
        TFormPanel::crear<PanelArticulo>(static_cast<TfrmPadreFicha2*>(p));
    });
    oCliente.show();
    // Pending show and resize events run here and after ConMutaConsulta, so the geometry read
    // below is the settled one.
    QApplication::processEvents();
    oPag->ConMutaConsulta();
    QApplication::processEvents();

    // The folder keeps to the standard area, grown on the tall screen.
    EXPECT_LE(oFolder->geometry().right(), k.nAncho - 1);
    // bottom() is y + height - 1, hence the -1. With 680 the folder may reach row 679 at most.
    EXPECT_LE(oFolder->geometry().bottom(), k.nAltoCliente - 1);
    // 768 is the boundary: the 1024x768 case keeps the standard width and the 1920x1080 case must
    // exceed it.
    if (k.nAlto > 768)
        EXPECT_GT(oFolder->width(), ANCHOESTANDAR);
    else
        EXPECT_EQ(oFolder->width(), ANCHOESTANDAR);
    EXPECT_EQ(ESCALAAPLICACION(), 100); // back to 100 after the page is made

    QStringList aErrores;
    // Only the folder is checked, so the client widget around it is not counted.
    COMPROBARSINRECORTES(oFolder, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();

    const QString cFichero = QCoreApplication::applicationDirPath() +
                             QStringLiteral("/ficha_%1x%2.png").arg(k.nAncho).arg(k.nAlto);
    EXPECT_TRUE(oCliente.grab().save(cFichero)) << cFichero.toStdString();
    QApplication::setFont(fAntes);
}

// The name function turns each case into a suffix such as "1024x768". That suffix is made only of
// letters and digits, as test names need.
INSTANTIATE_TEST_SUITE_P(Pantallas, Aspecto,
                         ::testing::Values(CasoPantalla{1024, 768, 680}, CasoPantalla{1920, 1080, 990}),
                         [](const ::testing::TestParamInfo<CasoPantalla>& i) {
                             return std::to_string(i.param.nAncho) + "x" + std::to_string(i.param.nAlto);
                         });
