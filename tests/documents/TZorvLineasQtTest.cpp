// The lines grid on screen (offscreen): keys typed on the browse reach the
// model, the cell editor commits with Enter and cancels with Esc, and the
// totals follow; the column settings are for administrators only.
#include "DocumentoPrueba.h"

#include "documents/forms/TZorvLineasQt.h"
#include "shell/TPublic.h"
#include "shell/forms/TArranqueQt.h"
#include "support/GuionPrueba.h"
#include "ui/TFormPanel.h"
#include "ui/TMySQLcontrolsConfig.h"
#include "ui/TfrmPadreFicha2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>

namespace {

void tecla(QWidget* w, int nTecla, const QString& cTexto = QString())
{
    QKeyEvent e(QEvent::KeyPress, nTecla, Qt::NoModifier, cTexto);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

// A document screen: the lines browse over the engine's document.
struct Pantalla {
    DocumentoPrueba d;
    QWidget w;
    TBrowse* brw = new TBrowse(&w);
    std::unique_ptr<TZorvLineasQt> oQt;

    Pantalla()
    {
        w.resize(600, 300);
        brw->setGeometry(0, 0, 600, 250);
        for (const char* c : {"codart", "cantidad", "precio", "precioii", "dto", "iva", "tlineaii"})
            brw->AddColumn(QString(c).toUpper(), c, 80);
        d.lineas.lShowNumLinea = true;
        oQt = std::make_unique<TZorvLineasQt>(brw, &d.lineas);
        d.lineas.enableEdit();
        w.show();
        w.activateWindow();
        brw->setFocus();
        QApplication::processEvents();
    }
    ~Pantalla() { oQt.reset(); }
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(oQt->oEditor()); }
    int col(const char* c) const { return d.lineas.nColByNameField(c); }
    // Characters typed one by one on the open cell editor.
    void teclear(const QString& c)
    {
        for (QChar ch : c)
            tecla(editor(), 0, QString(ch));
    }
};

// The lines of a document on the record panel of a record-card page.
class PanelLineas : public TFormPanel {
public:
    PanelLineas(TfrmPadreFicha2* p, DocumentoPrueba& d) : TFormPanel(p), d_(d) {}
    std::unique_ptr<TZorvLineasQt> oQt;

protected:
    void CreateForm() override
    {
        auto* brw = new TBrowse(this);
        brw->setGeometry(0, 0, 600, 250);
        for (const char* c : {"codart", "cantidad", "precioii"})
            brw->AddColumn(QString(c).toUpper(), c, 80);
        oQt = std::make_unique<TZorvLineasQt>(brw, &d_.lineas);
    }

private:
    DocumentoPrueba& d_;
};

} // namespace

TEST(ZorvLineasQt, TeclearConfirmarYCancelar)
{
    GuionPrueba ui;
    Pantalla p;
    ASSERT_TRUE(p.brw->hasFocus());
    p.d.nuevaLinea("A1", DEC("12.10"), DEC("21"), DEC("0"), DEC("2"));
    const Totales tAntes = p.d.totales();
    EXPECT_EQ(p.d.n("tcantcl"), DEC("2"));

    // A digit on the quantity cell opens the editor with it; Enter writes it.
    p.d.lineas.goCelda(1, p.d.lineas.nColByNameField("cantidad"));
    tecla(p.brw, Qt::Key_3, "3");
    ASSERT_NE(p.editor(), nullptr);
    EXPECT_EQ(p.editor()->text(), "3");
    p.editor()->setText("3,5");
    tecla(p.editor(), Qt::Key_Return);
    EXPECT_EQ(p.oQt->oEditor(), nullptr);
    EXPECT_EQ(p.d.celda(1, "cantidad"), DEC("3.5"));
    EXPECT_EQ(p.d.n("tcantcl"), DEC("3.5"));
    EXPECT_EQ(p.d.n("tfaccl"), DEC("42.35"));
    EXPECT_EQ(p.d.lineas.nColAt(), p.d.lineas.nColByNameField("precio"));
    EXPECT_EQ(p.oQt->oLabelNumLinea()->text(), "  Línea: 1 de 2");

    // Esc leaves the cell and the totals as they were.
    const Totales tEditado = p.d.totales();
    p.d.lineas.goCelda(1, p.d.lineas.nColByNameField("cantidad"));
    tecla(p.brw, Qt::Key_9, "9");
    ASSERT_NE(p.editor(), nullptr);
    tecla(p.editor(), Qt::Key_Escape);
    EXPECT_EQ(p.oQt->oEditor(), nullptr);
    EXPECT_EQ(p.d.celda(1, "cantidad"), DEC("3.5"));
    EXPECT_EQ(p.d.totales(), tEditado);

    // A text that is no number keeps the editor open; Esc then.
    tecla(p.brw, Qt::Key_X, "x");
    ASSERT_NE(p.editor(), nullptr);
    tecla(p.editor(), Qt::Key_Return);
    EXPECT_NE(p.editor(), nullptr);
    tecla(p.editor(), Qt::Key_Escape);
    EXPECT_EQ(p.d.totales(), tEditado);

    // Delete takes the current line out of the grid and of the totals.
    p.d.lineas.goTo(1);
    tecla(p.brw, Qt::Key_Delete);
    EXPECT_TRUE(p.d.n("tfaccl").isZero());
    EXPECT_NE(tAntes, p.d.totales());
}

// Enter in the last editable cell of the last line adds a line and goes to
// its first editable cell.
TEST(ZorvLineasQt, EnterAnadeLinea)
{
    GuionPrueba ui;
    Pantalla p;
    ASSERT_EQ(p.d.lineas.getNumFilas(), 1);
    p.d.lineas.goCelda(1, p.d.lineas.nColByNameField("iva"));
    tecla(p.brw, Qt::Key_Return);
    EXPECT_EQ(p.d.lineas.getNumFilas(), 2);
    EXPECT_EQ(p.d.lineas.recno(), 2);
    EXPECT_EQ(p.d.lineas.nColAt(), 1);
    EXPECT_EQ(p.brw->currentIndex().row(), 1);
    EXPECT_EQ(p.brw->currentIndex().column(), 0);
    // Arrows move between editable cells.
    tecla(p.brw, Qt::Key_Right);
    EXPECT_EQ(p.d.lineas.nColAt(), p.d.lineas.nColByNameField("cantidad"));
    tecla(p.brw, Qt::Key_Left);
    tecla(p.brw, Qt::Key_Left);
    EXPECT_EQ(p.d.lineas.recno(), 1);
    EXPECT_EQ(p.d.lineas.nColAt(), p.d.lineas.nColByNameField("iva"));
}

// The right-click settings: refused to anyone but an administrator.
TEST(ZorvLineasQt, ConfiguracionSoloAdministrador)
{
    GuionPrueba ui;
    Pantalla p;
    const auto bAntes = TMySQLcontrolsConfig::bEsAdministrador;
    TMySQLcontrolsConfig::bEsAdministrador = [] { return false; };
    EXPECT_FALSE(p.oQt->configurar(TZorvLineas::TAccionConfig::ActivarDesactivar, 1));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto, MSG_SOLO_ADMINISTRADOR);
    EXPECT_TRUE(p.d.lineas.isEnableCol("codart"));
    TMySQLcontrolsConfig::bEsAdministrador = [] { return true; };
    ui.responder(true);
    // No settings connection here: the column changes, nothing is stored.
    EXPECT_FALSE(p.oQt->configurar(TZorvLineas::TAccionConfig::ActivarDesactivar, 1));
    EXPECT_FALSE(p.d.lineas.isEnableCol("codart"));
    TMySQLcontrolsConfig::bEsAdministrador = bAntes;
}

// Going back to the record page's start menu reaches the screen through the
// grid's row-change hook, with the reset flag and the cause "MenuInicio".
TEST(ZorvLineasQt, MenuInicioDeLaPagina)
{
    GuionPrueba ui;
    DocumentoPrueba d;
    QStringList aSaltos;
    d.lineas.bSaltaFila = [&](TZorvLineas&, bool lReset, const QString& cCausa) {
        aSaltos << QString("%1 %2").arg(lReset).arg(cCausa);
        return true;
    };
    QTabWidget oFolder;
    oFolder.resize(1022, 664);
    auto* p = new TfrmPadreFicha2(&oFolder);
    p->New();
    bool lPropio = false;
    p->bOnMenuInicio2 = [&](TfrmPadreFicha2*, QTabWidget*) { return lPropio = true; };
    TFormPanel::crear<PanelLineas>(p, d);
    p->Create();
    aSaltos.clear();
    lPropio = false;
    p->ConMutaConsulta();
    EXPECT_TRUE(aSaltos.isEmpty());
    p->ConMutaMenuInicio();
    EXPECT_EQ(aSaltos, QStringList({"1 MenuInicio"}));
    EXPECT_TRUE(lPropio); // the page's own hook still runs
}

// The cell editor takes what the column keeps: a discount of at most two
// integer digits and one decimal; a space opens a text cell with its content
// and the caret at its start.
TEST(ZorvLineasQt, EditorSegunLaColumna)
{
    GuionPrueba ui;
    Pantalla p;
    p.d.lineas.goCelda(1, p.col("dto"));
    tecla(p.brw, Qt::Key_1, "1");
    ASSERT_NE(p.editor(), nullptr);
    p.teclear("23,56");
    EXPECT_EQ(p.editor()->text(), "12.5");
    tecla(p.editor(), Qt::Key_Return);
    EXPECT_EQ(p.d.celda(1, "dto"), DEC("12.5"));

    // A quantity keeps six decimals; the seventh is not taken.
    p.d.lineas.goCelda(1, p.col("cantidad"));
    tecla(p.brw, Qt::Key_0, "0");
    p.teclear(".1234567");
    EXPECT_EQ(p.editor()->text(), "0.123456");
    // A value the column cannot keep, put there by other means, is not accepted.
    p.editor()->setText("1234567890123");
    tecla(p.editor(), Qt::Key_Return);
    ASSERT_NE(p.editor(), nullptr);
    p.editor()->setText("-2,5");
    tecla(p.editor(), Qt::Key_Return);
    EXPECT_EQ(p.oQt->oEditor(), nullptr);
    EXPECT_EQ(p.d.celda(1, "cantidad"), DEC("-2.5"));

    p.d.lineas.set("codart", QString("A1"));
    p.d.lineas.goCelda(1, p.col("codart"));
    tecla(p.brw, Qt::Key_Space, " ");
    ASSERT_NE(p.editor(), nullptr);
    EXPECT_EQ(p.editor()->text(), "A1");
    EXPECT_EQ(p.editor()->cursorPosition(), 0);
    tecla(p.editor(), Qt::Key_Escape);
    EXPECT_EQ(p.d.lineas.getValueColByFila("codart", 1).toTexto().trimmed(), "A1");
}

// In the program the column settings are for a technician or whoever types
// the terminal's administrator code.
TEST(ZorvLineasQt, QuienCambiaLaConfiguracion)
{
    GuionPrueba ui;
    Pantalla p;
    struct Restaurar {
        std::function<bool()> bAdm = TMySQLcontrolsConfig::bEsAdministrador;
        std::function<bool(const QString&, const QString&)> bClave = TPublic::bPideClave;
        TPublic* oAntes = oP;
        ~Restaurar()
        {
            TMySQLcontrolsConfig::bEsAdministrador = bAdm;
            TPublic::bPideClave = bClave;
            oP = oAntes;
        }
    } r;
    QStringList aPedidas;
    bool lClaveBuena = false;
    TPublic::bPideClave = [&](const QString& cTitulo, const QString&) {
        aPedidas << cTitulo;
        return lClaveBuena;
    };
    TMySQLcontrolsConfig::bEsAdministrador = nullptr;
    INSTALARARRANQUEQT();
    ASSERT_TRUE(TMySQLcontrolsConfig::bEsAdministrador);
    TPublic pub;
    oP = &pub;

    EXPECT_FALSE(p.oQt->configurar(TZorvLineas::TAccionConfig::ActivarDesactivar, 1));
    EXPECT_EQ(aPedidas, QStringList({TPublic::TITULO_CLAVE}));
    EXPECT_TRUE(ui.vio(MSG_SOLO_ADMINISTRADOR));
    EXPECT_TRUE(p.d.lineas.isEnableCol("codart"));

    lClaveBuena = true;
    ui.responder(true);
    p.oQt->configurar(TZorvLineas::TAccionConfig::ActivarDesactivar, 1);
    EXPECT_FALSE(p.d.lineas.isEnableCol("codart"));

    aPedidas.clear();
    lClaveBuena = false;
    pub.lTecnico = true;
    ui.responder(true);
    p.oQt->configurar(TZorvLineas::TAccionConfig::ActivarDesactivar, 1);
    EXPECT_TRUE(p.d.lineas.isEnableCol("codart"));
    EXPECT_TRUE(aPedidas.isEmpty());
}

// The counter under the grid follows the cursor into the line that Enter
// past the last cell adds, as on the document pages, which run no row jump
// for a new line.
TEST(ZorvLineasQt, ElContadorDeLineasSigueAlCursorEnLaLineaNueva)
{
    GuionPrueba ui;
    Pantalla p;
    p.d.lineas.lDisableSaltaLineaInADD = true;
    p.d.nuevaLinea("A1", DEC("12.10"), DEC("21"), DEC("0"), DEC("2"));
    const int nFilas = p.d.lineas.getNumFilas();
    p.d.lineas.goTo(nFilas);
    EXPECT_EQ(p.oQt->oLabelNumLinea()->text(), QStringLiteral("  Línea: %1 de %1").arg(nFilas));
    // Enter, cell after cell, until it goes past the last one.
    for (int i = 0; i < 20 && p.d.lineas.getNumFilas() == nFilas; ++i)
        p.d.lineas.GoRight();
    ASSERT_EQ(p.d.lineas.getNumFilas(), nFilas + 1);
    ASSERT_EQ(p.d.lineas.recno(), nFilas + 1);
    EXPECT_EQ(p.oQt->oLabelNumLinea()->text(), QStringLiteral("  Línea: %1 de %1").arg(nFilas + 1));
    // Up again with the arrow.
    p.d.lineas.GoUp();
    EXPECT_EQ(p.oQt->oLabelNumLinea()->text(), QStringLiteral("  Línea: %1 de %2").arg(nFilas).arg(nFilas + 1));
}
