// Sizing arithmetic (standard area, proportional re-layout) and the grid:
// column fitting, key routing to a bound lines editor, rows from an array.
#include "AyudaUI.h"
#include "support/GuionPrueba.h"

#include "ui/TAnchoColumnas.h"
#include "ui/TBrowse.h"
#include "ui/TControl.h"
#include "ui/TForm.h"
#include "ui/TZoomForm.h"

#include <QHeaderView>
#include <gtest/gtest.h>

// Each row gives the screen height, the available height, the client width and whether the
// tall-screen rule applies, plus the expected area; the scale is compared with a tolerance because
// it is a fraction.
TEST(Escala, AreaEstandarSegunLaPantalla)
{
    // In the 1080 case p = (1000 - 664) * 100 / 1000 = 33.6, so W = 1022 * 1.336 = 1365, and (1920
    // - 1365) / 2 = 277.5 gives a left of 277. In the 1024 case p is about 31.97, giving a width
    // of about 1348, which is above 1280, so the scale becomes 1280 * 100 / 1022, about 125.2,
    // with a left of 0.
    struct Caso {
        int nAltoPantalla, nDisponible, nAnchoCliente;
        bool lAlto;
        TAreaEstandar esperado;
    } aCasos[] = {
        // 768 high or less: 1022 x 664 at the original left.
        {768, 740, 1024, true, {1, 1, 1022, 664, 100}},
        // 1080 high: H = 1000, p = 33.6, W = 1365 (1365.39 rounded), centred in 1920.
        {1080, 1000, 1920, true, {277, 1, 1365, 1000, 133.6}},
        // 1024 high but only 1280 wide: H = 976 would give 1348, wider than
        // the client; the area takes the whole width, scaled by it.
        {1024, 976, 1280, true, {0, 1, 1280, 976, 100.0 * 1280 / 1022}},
        // Tall screen without the tall rule.
        {1080, 1000, 1920, false, {1, 1, 1022, 664, 100}},
    };
    for (const Caso& k : aCasos) {
        const TAreaEstandar a = AREAESTANDAR(k.nAltoPantalla, k.nDisponible, k.nAnchoCliente, 1, k.lAlto, 1);
        EXPECT_EQ(a.nLeft, k.esperado.nLeft);
        EXPECT_EQ(a.nTop, k.esperado.nTop);
        EXPECT_EQ(a.nWidth, k.esperado.nWidth);
        EXPECT_EQ(a.nHeight, k.esperado.nHeight);
        EXPECT_NEAR(a.nEscala, k.esperado.nEscala, 1e-9);
    }
}

TEST(Escala, ZoomControlesRecorreLosHijos)
{
    QWidget oPantalla;
    oPantalla.setGeometry(0, 0, 240, 320);
    auto* oPanel = new QWidget(&oPantalla);
    oPanel->setGeometry(10, 20, 100, 50);
    auto* oHijo = new QWidget(oPanel);
    oHijo->setGeometry(5, 5, 30, 10);
    // Both factors are 2 (480 / 240 and 640 / 320), so the panel at (10, 20, 100, 50) doubles and
    // so does the child inside it; the child is checked in its parent's coordinates, which shows
    // that the walk goes down more than one level.
    ZOOMCONTROLES(&oPantalla, 240, 320, 480, 640);
    EXPECT_EQ(oPantalla.geometry(), QRect(0, 0, 480, 640));
    EXPECT_EQ(oPanel->geometry(), QRect(20, 40, 200, 100));
    EXPECT_EQ(oHijo->geometry(), QRect(10, 10, 60, 20));
}

TEST(Escala, RecolocarDesdeLosLimitesDeCreacion)
{
    QWidget oPadre;
    oPadre.resize(500, 500);
    // The widths are placed with COLOCAR so that the parent keeps these rectangles as the base for
    // every later RECOLOCAR.
    auto* a = COLOCAR(&oPadre, new QWidget, 10, 10, 100, 20);
    auto* b = COLOCAR(&oPadre, new QWidget, 110, 10, 100, 20); // touches a
    // Twice in a row: the bounds come from creation, not from the last layout.
    RECOLOCAR(&oPadre, 1.35, 1.35);
    RECOLOCAR(&oPadre, 1.35, 1.35);
    // 10 * 1.35 = 13.5 gives 14, 100 * 1.35 = 135 and 20 * 1.35 = 27; the second call gives the
    // same result as the first.
    EXPECT_EQ(a->geometry(), QRect(14, 14, 135, 27));
    // Edges that touched at creation still touch: a ends at 14 + 135 - 1 = 148, and b starts at
    // 110 * 1.35 = 148.5, which gives 149.
    EXPECT_EQ(a->geometry().right() + 1, b->geometry().left());
    // A factor of 1 brings back the exact creation rectangles, even after two scaled layouts.
    RECOLOCAR(&oPadre, 1, 1);
    EXPECT_EQ(b->geometry(), QRect(110, 10, 100, 20));
}

TEST(AnchoColumnas, RepartoUniformeYConTopes)
{
    // 10 / 3 gives 3 to each column and the leftover 1 to the last, so 73 becomes 74. With -7,
    // each column gets -2 and the last also takes the remaining -1.
    EXPECT_EQ(REPARTIRANCHO({50, 60, 70}, 10), (QVector<int>{53, 63, 74}));
    EXPECT_EQ(REPARTIRANCHO({50, 60, 70}, -7), (QVector<int>{48, 58, 67}));
    // -20 split over two columns is -10 each, which would take the 5-wide column below zero, so
    // the result is empty instead of a shortened width list.
    EXPECT_TRUE(REPARTIRANCHO({5, 60}, -20).isEmpty()); // a column would vanish
    // Caps: 80 grows only while width + 1 is below its cap.
    EXPECT_EQ(REPARTIRANCHOTOPES({75, 100}, {80, 0}, 10), (QVector<int>{79, 106}));
    // Everything capped: the spread stops when no column can grow.
    EXPECT_EQ(REPARTIRANCHOTOPES({75, 100}, {78, 101}, 50), (QVector<int>{77, 100}));
    // With nothing to spread, the widths come back unchanged, whatever the caps.
    EXPECT_EQ(REPARTIRANCHOTOPES({10, 10}, {0, 0}, 0), (QVector<int>{10, 10}));
}

namespace {

// Builds a 404-pixel-wide grid with no vertical scroll bar, so the whole width is left for the
// columns. Row i holds code i, a name and the price i / 4 as a TDecimal. The three columns start
// at 60 + 200 + 80 = 340 pixels.
TBrowse* gridDePrueba(QWidget* oPadre, int nFilas)
{
    auto* oBrw = new TBrowse(oPadre);
    oBrw->setGeometry(0, 0, 404, 300);
    oBrw->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    oBrw->lAjustarAlRecolocar = false;
    QList<QVariantList> aFilas;
    for (int i = 1; i <= nFilas; ++i)
        aFilas << QVariantList{i, QStringLiteral("Artículo %1").arg(i), QVariant::fromValue(TDecimal(i) / 4)};
    oBrw->setArray({QStringLiteral("codigo"), QStringLiteral("nombre"), QStringLiteral("precio")}, aFilas);
    oBrw->AddColumn(QStringLiteral("Código"), QStringLiteral("codigo"), 60);
    oBrw->AddColumn(QStringLiteral("Nombre"), QStringLiteral("nombre"), 200);
    oBrw->AddColumn(QStringLiteral("Precio"), QStringLiteral("precio"), 80, QStringLiteral("@E 999.99"));
    return oBrw;
}

} // namespace

TEST(AnchoColumnas, ElGridOcupaSuAnchoYLosTopesSeRespetan)
{
    GuionPrueba guion;
    QWidget oVentana;
    TBrowse* oBrw = gridDePrueba(&oVentana, 3);
    // 404 - 4 = 400 for the columns; 60 free go 20 to each.
    ADJUSTANCHOCOLS(oBrw);
    EXPECT_EQ(oBrw->horizontalHeader()->sectionSize(0), 80);
    EXPECT_EQ(oBrw->horizontalHeader()->sectionSize(1), 220);
    EXPECT_EQ(oBrw->horizontalHeader()->sectionSize(2), 100);

    // A cap narrows the code column and the rest takes the room.
    EXPECT_TRUE(ADJUSTBROWSECOBPAG(oBrw, {QStringLiteral("precio")}, {{QStringLiteral("codigo"), 50}}));
    EXPECT_EQ(oBrw->aCols()[0].nWidth, 50);
    EXPECT_EQ(oBrw->aCols()[0].nWidth + oBrw->aCols()[1].nWidth + oBrw->aCols()[2].nWidth, 400);
    ASSERT_TRUE(oBrw->aCols()[2].oFuente.has_value());
    EXPECT_GT(oBrw->aCols()[2].oFuente->weight(), QFont::Normal);
    EXPECT_EQ(oBrw->aCols()[1].oFuente->weight(), QFont::Normal);

    // A cap for a missing column is reported; a grid too small fails.
    EXPECT_TRUE(ADJUSTANCHOCOLS2(oBrw, {{QStringLiteral("noexiste"), 40}}));
    EXPECT_TRUE(guion.vio(QStringLiteral("Error técnico en columna: noexiste  (Posiblemente no exista)")));
    // At 20 pixels wide the columns cannot fit, so the call fails, and the last message shown has
    // the TIT_RESOLUCION title.
    oBrw->resize(20, 300);
    EXPECT_FALSE(ADJUSTANCHOCOLS2(oBrw));
    EXPECT_EQ(guion.vistos().back().titulo, TIT_RESOLUCION);
    // The header is matched regardless of case and surrounding spaces, and the result is a
    // position that starts at 1, so 0 means not found.
    EXPECT_EQ(GETNUMCOLBRWCARGO(oBrw, QStringLiteral(" NOMBRE ")), 2);
    EXPECT_EQ(GETNUMCOLBRWCARGO(oBrw, QStringLiteral("otro")), 0);
}

TEST(Browse, CeldasFormateadasYFilaActual)
{
    QWidget oVentana;
    TBrowse* oBrw = gridDePrueba(&oVentana, 5);
    EXPECT_EQ(oBrw->nLen(), 5);
    // Model row 2 is the third row, so the price is 3 / 4, formatted by the @E picture with a
    // comma as the decimal separator.
    EXPECT_EQ(oBrw->model()->data(oBrw->model()->index(2, 2)).toString(), QStringLiteral("0,75"));
    EXPECT_EQ(oBrw->model()->data(oBrw->model()->index(2, 1)).toString(), QStringLiteral("Artículo 3"));
    const auto nAlin = oBrw->model()->data(oBrw->model()->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_TRUE(nAlin & Qt::AlignRight);
    // After moving to row 4, Refresh must call the bOnRefreshDatas hook exactly once and leave the
    // current row where it was.
    oBrw->GoTo(4);
    EXPECT_EQ(oBrw->nAt(), 4);
    int nRefrescos = 0;
    oBrw->bOnRefreshDatas = [&](TBrowse*) { ++nRefrescos; };
    oBrw->Refresh();
    EXPECT_EQ(nRefrescos, 1);
    EXPECT_EQ(oBrw->nAt(), 4);
}

namespace {

// Records each editor call in order, so the test can compare the exact sequence; lActivo and
// lAbierta drive lEnabled and celdaAbierta.
struct EditorFalso : TEditorLineasBrowse {
    bool lActivo = true;
    bool lAbierta = false;
    QStringList aLlamadas;
    bool lEnabled() const override { return lActivo; }
    void goRight() override { aLlamadas << QStringLiteral("goRight"); }
    void goLeft() override { aLlamadas << QStringLiteral("goLeft"); }
    void Insert() override { aLlamadas << QStringLiteral("Insert"); }
    void Del() override { aLlamadas << QStringLiteral("Del"); }
    bool celdaAbierta() const override { return lAbierta; }
    void editarConCaracter(QChar c) override { aLlamadas << QStringLiteral("editar:") + c; }
};

} // namespace

// Each row gives the editor's enabled state, whether the grid has focus, the key, its modifiers
// and the expected route. Shift turns Insert back into a standard key, and without focus only some
// letters and Escape reach the page.
TEST(Browse, RutaDeTeclasConEditorDeLineas)
{
    using R = TRutaTecla;
    struct Caso {
        bool lActivo, lFoco;
        int nTecla;
        Qt::KeyboardModifiers nMods;
        R esperado;
    } aCasos[] = {
        {true, true, Qt::Key_Right, {}, R::Derecha},
        {true, true, Qt::Key_Left, {}, R::Izquierda},
        {true, true, Qt::Key_Insert, {}, R::Insertar},
        {true, true, Qt::Key_Insert, Qt::ShiftModifier, R::Estandar},
        {true, true, Qt::Key_Delete, {}, R::Borrar},
        {true, true, Qt::Key_Return, {}, R::Tragar},
        {true, true, Qt::Key_Up, {}, R::Estandar},
        {true, true, Qt::Key_F5, {}, R::EstandarTratada},
        {false, true, Qt::Key_Right, {}, R::Estandar},
        {false, false, Qt::Key_N, {}, R::APagina},
        {true, false, Qt::Key_B, {}, R::APagina},
        {true, false, Qt::Key_Escape, {}, R::APagina},
        {true, false, Qt::Key_X, {}, R::Ignorar},
        {true, false, Qt::Key_Right, {}, R::Ignorar},
    };
    // The key code is streamed into the failure message, so a failing row can be identified.
    for (const Caso& k : aCasos)
        EXPECT_EQ(RUTATECLABROWSE(k.lActivo, k.lFoco, k.nTecla, k.nMods), k.esperado) << k.nTecla;
}

TEST(Browse, ElGridConFocoLlevaTeclasYCaracteresAlEditor)
{
    QWidget oVentana;
    TBrowse* oBrw = gridDePrueba(&oVentana, 3);
    EditorFalso oEditor;
    oBrw->oZorvLineas = &oEditor;
    // The window has to be active and events processed before focus is checked, because setFocus
    // only takes effect on an active window.
    ACTIVAR(&oVentana);
    oBrw->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(oBrw->hasFocus());
    // Return shows up as a second goRight in the recorded calls, and Space and 7 go through
    // editarConCaracter with their characters.
    TECLA(oBrw, Qt::Key_Right);
    TECLA(oBrw, Qt::Key_Return);
    TECLA(oBrw, Qt::Key_Insert);
    TECLA(oBrw, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    TECLA(oBrw, Qt::Key_7);
    oEditor.lAbierta = true; // with a cell editor open, typing is its own
    // With celdaAbierta now true, the 8 is not forwarded, which is why the expected list ends at
    // "editar:7".
    TECLA(oBrw, Qt::Key_8);
    EXPECT_EQ(oEditor.aLlamadas, (QStringList{QStringLiteral("goRight"), QStringLiteral("goRight"),
                                              QStringLiteral("Insert"), QStringLiteral("editar: "),
                                              QStringLiteral("editar:7")}));
}

TEST(Escala, ZoomDeFormularioEnPantallaAlta)
{
    const double nAntes = ESCALAAPLICACION();
    TForm oForm(nullptr, QString(), 1022, 664);
    auto* oEdit = oForm.Colocar(new QWidget, 100, 100, 200, 30);
    {
        // The inner block ends z's life before the final check, so that check sees the scale
        // factor after z has been destroyed.
        TZoomForm z(&oForm, false, false);
        // A 1920 x 1080 work area with a caption of 26.
        z.rPantalla = QRect(0, 0, 1920, 1080);
        z.nAltoTitulo = 26;
        z.nTopOrig = 1;
        // 1080 - 26 - 4 = 1050 is the height the zoom works from.
        z.nHeightOrig = 1080 - 26 - 4;
        z.ZoomFormAutoScale();
        // H = 1050, p = 36.76..., W = 1397.7, scale 136.76.
        EXPECT_EQ(oForm.width(), 1398);
        EXPECT_EQ(oForm.height(), 1040);
        // (1920 - 1398) / 2 = 261 centres the form horizontally.
        EXPECT_EQ(oForm.x(), 261);
        EXPECT_NEAR(ESCALAAPLICACION(), 100 + (1050.0 - 664) * 100 / 1050, 1e-9);
        // Controls from their creation bounds, width and height apart.
        EXPECT_EQ(oEdit->geometry(), ESCALARECT(QRect(100, 100, 200, 30), 1398.0 / 1022, 1040.0 / 664));
    }
    EXPECT_EQ(ESCALAAPLICACION(), nAntes); // end() gives the factor back
}
