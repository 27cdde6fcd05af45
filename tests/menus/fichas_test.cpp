// What the record pages take from the global context once the menus are
// installed: the record a look-up asks for (its values bound) and the
// company's field pictures for the bound edits.
#include "MenusPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"

#include "db/TMySQLcontrols.h"
#include "shell/TDatosemp.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TControlesQt.h"
#include "ui/TEdit.h"
#include "ui/TFormPanel.h"
#include "ui/TfrmPadreFicha2.h"

namespace {

// A record page panel over the customer table, used only by these tests. It points at a dataset it
// does not own, the test's own on the stack. A page dataset over that same dataset becomes the
// panel's dataset. The link fills the panel's one edit from the current record.
class PanelCliente : public TFormPanel {
public:
    PanelCliente(TfrmPadreFicha2* p, TMySQLdataset* ds) : TFormPanel(p), oDs(ds), oPagina(ds) {}
    TMySQLdataset* oDs;
    TDatasetPaginaSQL oPagina;
    std::unique_ptr<TEnlaceControlesQt> oEnlace;
    TEdit* rsocialc = nullptr;

protected:
    void CreateForm() override
    {
        rsocialc = Colocar(new TEdit, 10, 10, 300, 24);
        // The name is the table then the field, as ARTICU_pvp1 is in the next test, and it ties
        // this edit to rsocialc. It is set before the link is built, the same order the next test
        // uses.
        rsocialc->setObjectName(QStringLiteral("CLIENTE_rsocialc"));
        oEnlace = std::make_unique<TEnlaceControlesQt>(oDs, this);
        setDataset(&oPagina);
    }
};

} // namespace

TEST(Fichas, UnaConsultaAbreLaFichaEnSuRegistro)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMENUSQT();
    // 'C''2' is the SQL spelling of the code C'2, the one the look-up asks for through $1.
    c.sql(QStringLiteral("SET search_path TO empresa_empresa; INSERT INTO cliente (codigoc, rsocialc) VALUES "
                         "('C1', 'Uno'), ('C''2', 'Dos'), ('C3', 'Tres')"));
    TFormMenuGestion w;
    w.setMenu(c.modulos("REDARURIZU"));
    ACTIVAR(&w);
    TMySQLdataset ds(oP->oMySQL.get(), QStringLiteral("cliente"));
    ASSERT_TRUE(ds.Open());
    TfrmPadreFicha2* oFicha = nullptr;
    PanelCliente* oPanel = nullptr;
    AccionFalsa aClientes("FClientes");
    // Runs when the FClientes action runs: the page opens, its panel is built over ds, and the
    // page is kept for the checks.
    aClientes.bAdemas = [&](TFmenus& f) {
        oFicha = RUNOPCION(f, [&](TfrmPadreFicha2* p) { oPanel = TFormPanel::crear<PanelCliente>(p, &ds); });
    };
    // Look-ups run their action through w's dispatcher. The hook holds w by reference, so it is
    // cleared at the end, before w goes away.
    oP->bEjecutarAccion = [&w](const QString& cAccion) { TFmenus(&w).run(cAccion); };

    // The look-up's value goes bound: a quote in a code is just a character.
    EXPECT_TRUE(oP->consultaFicha(QStringLiteral("CLIENTE"), QStringLiteral("codigoc = $1"),
                                  QStringLiteral("FClientes"), {TValor(QStringLiteral("C'2"))}));
    ASSERT_NE(oFicha, nullptr);
    EXPECT_TRUE(oFicha->lConsulta());
    EXPECT_EQ(ds.get(QStringLiteral("codigoc")).toTexto().trimmed(), QStringLiteral("C'2"));
    EXPECT_EQ(oPanel->rsocialc->text(), QStringLiteral("Dos"));
    // The request was served once: the same screen opened from the menu starts empty.
    oFicha = nullptr;
    EXPECT_TRUE(TFmenus(&w).run(QStringLiteral("FClientes")));
    ASSERT_NE(oFicha, nullptr);
    EXPECT_TRUE(oFicha->lMenuInicio());
    // Two pages: the one the look-up opened stays beside the one the menu opened.
    EXPECT_EQ(w.oFolderProcesos->count(), 2);
    oP->bEjecutarAccion = nullptr;
}

TEST(Fichas, LasEdicionesEnlazadasTomanLasMascarasDeLaEmpresa)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMENUSQT();
    ASSERT_TRUE(TMySQLcontrols::bPictureCampo);
    // No company settings loaded yet: no picture.
    EXPECT_TRUE(TMySQLcontrols::bPictureCampo(QStringLiteral("pvp1")).isEmpty());
    c.p.oDatosEmp = std::make_unique<TDatosemp>();
    c.p.oDatosEmp->oListaPicture.addPict(QStringLiteral("pvp1"), QStringLiteral("@E 99,999.999"));
    // The picture is found whatever the case of the field's name: stored as pvp1, asked as PVP1.
    EXPECT_EQ(TMySQLcontrols::bPictureCampo(QStringLiteral("PVP1")), QStringLiteral("@E 99,999.999"));

    c.sql(QStringLiteral("SET search_path TO empresa_empresa; INSERT INTO articu (codart, pvp1) VALUES ('A1', 1234.5)"));
    TMySQLdataset ds(oP->oMySQL.get(), QStringLiteral("articu"));
    ASSERT_TRUE(ds.Open());
    ASSERT_TRUE(ds.GoTop());
    QWidget w;
    auto* oPvp1 = new TEdit(&w);
    oPvp1->setObjectName(QStringLiteral("ARTICU_pvp1"));
    TEnlaceControlesQt enlace(&ds, &w);
    EXPECT_EQ(oPvp1->cPicture(), QStringLiteral("@E 99,999.999"));
    // 1234.5 through @E 99,999.999 gives three decimals, with point and comma swapped.
    EXPECT_EQ(oPvp1->text().trimmed(), QStringLiteral("1.234,500"));
    // Drops the settings so the next test again finds no picture, as the first check here expects.
    c.p.oDatosEmp.reset();
}
