// The record page: states, options and keys, hooks in order, vetoes and the
// permission letters. The page's dataset here records what the page asks of
// it; the binding tests run the same page over a real table.
#include "AyudaUI.h"
#include "support/GuionPrueba.h"

#include "ui/TBarraLateral.h"
#include "ui/TDatasetPagina.h"
#include "ui/TFormPanel.h"
#include "ui/TfrmPadreFicha2.h"

#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Shared log of page calls (hooks and dataset) in the order they happen.
struct Registro {
    // Entries are appended in call order; tests compare the whole list against an expected one, so
    // an extra or reordered call fails them.
    QStringList a;
    void operator()(const QString& c) { a << c; }
};

// A dataset that touches no table: each call adds its name to the shared log, and the flags below
// make edit, save or delete fail on demand.
struct DatasetAnotado : TDatasetPagina {
    Registro& r;
    // Three rows by default, so hayRegistros is true; a successful borrar takes one away.
    int nFilas = 3;
    // Current row, counted from 1 and kept between 1 and nFilas by skip.
    int nActual = 1;
    // lSeleccion only matters together with an empty table, see sinSeleccion.
    bool lEditOk = true, lSaveOk = true, lBorrarOk = true, lSeleccion = false;
    explicit DatasetAnotado(Registro& reg) : r(reg) {}
    QString tabla() const override { return QStringLiteral("articu"); }
    bool hayRegistros() override { return nFilas > 0; }
    void blank() override { r(QStringLiteral("ds.blank")); }
    void addNew() override { r(QStringLiteral("ds.addNew")); }
    bool edit() override
    {
        r(QStringLiteral("ds.edit"));
        return lEditOk;
    }
    bool save() override
    {
        r(QStringLiteral("ds.save"));
        return lSaveOk;
    }
    void cancel() override { r(QStringLiteral("ds.cancel")); }
    bool borrar() override
    {
        r(QStringLiteral("ds.borrar"));
        // Only a deletion that succeeds lowers the row count, so a failed one leaves the page with
        // rows to show.
        if (lBorrarOk)
            --nFilas;
        return lBorrarOk;
    }
    void skip(int n) override
    {
        // With 3 rows and nActual 1, skip(1) gives 2 and skip(-1) then gives 1 again; the log
        // keeps the step asked for, "ds.skip1" and "ds.skip-1", not the row reached.
        nActual = std::clamp(nActual + n, 1, nFilas);
        r(QStringLiteral("ds.skip%1").arg(n));
    }
    // True only when a selection is active and no row is left, which is how the tests model
    // deleting the last record of a selection.
    bool sinSeleccion() override { return lSeleccion && nFilas == 0; }
    bool localizar(const QString& c, const QList<TValor>& aParams) override
    {
        QStringList a;
        for (const TValor& v : aParams)
            a << v.toTexto();
        // Parameters are joined with commas in brackets, e.g. "ds.localizar codigo = $1 [A'1]";
        // with no parameters only the condition is logged.
        r(QStringLiteral("ds.localizar ") + c + (a.isEmpty() ? QString() : QStringLiteral(" [") + a.join(u',') + u']'));
        return true;
    }
    bool irAId(qint64 n) override
    {
        r(QStringLiteral("ds.irAId %1").arg(n));
        return true;
    }
    bool releer() override
    {
        r(QStringLiteral("ds.releer"));
        return true;
    }
};

// A record panel whose hooks write to the log; bVeto names a hook that refuses.
class PanelAnotado : public TFormPanel {
public:
    // The dataset is only given to the page in CreateForm, not here.
    PanelAnotado(TfrmPadreFicha2* p, Registro& reg, DatasetAnotado* ds) : TFormPanel(p), r(reg), oDs(ds) {}
    Registro& r;
    DatasetAnotado* oDs;
    // Name of the one hook that answers false; it holds no hook's name unless a test sets one.
    QString cVeto;
    // The call is logged before the answer, so a vetoing hook still shows up as the last entry of
    // the log.
    bool anota(const QString& c)
    {
        r(c);
        return c != cVeto;
    }
    bool OnPreSave(TfrmPadreFicha2*, QTabWidget*) override { return anota(QStringLiteral("OnPreSave")); }
    bool OnPostSave(TfrmPadreFicha2*, QTabWidget*) override { return anota(QStringLiteral("OnPostSave")); }
    bool OnPreNew(TfrmPadreFicha2*, QTabWidget*) override { return anota(QStringLiteral("OnPreNew")); }
    bool OnPostNew(TfrmPadreFicha2*, QTabWidget*) override { return anota(QStringLiteral("OnPostNew")); }
    // This hook ignores the veto: its answer is whatever ConsultaId(7) returns, which is why the
    // log shows "ds.irAId 7" right after it.
    bool OnBuscar(TfrmPadreFicha2* p, QTabWidget*) override
    {
        anota(QStringLiteral("OnBuscar"));
        return p->ConsultaId(7);
    }
    bool OnMenuInicio(TfrmPadreFicha2*, QTabWidget*) override { return anota(QStringLiteral("OnMenuInicio")); }
    bool OnMenuConsulta(TfrmPadreFicha2*, QTabWidget*) override { return anota(QStringLiteral("OnMenuConsulta")); }

    // The one field tests type into to make the record count as changed.
    QLineEdit* oNombre = nullptr;

protected:
    void CreateForm() override
    {
        setDataset(oDs);
        oNombre = new QLineEdit(this);
    }
};

// Members are built in declaration order, so the log exists before the dataset that keeps a
// reference to it.
struct Pagina {
    QTabWidget oFolder;
    Registro r;
    DatasetAnotado ds{r};
    TfrmPadreFicha2* p;
    PanelAnotado* oPanel;
    // cPermiso is passed to the page as its permission letter; by default it is empty.
    explicit Pagina(const QString& cPermiso = QString())
    {
        oFolder.resize(1022, 664);
        p = new TfrmPadreFicha2(&oFolder, cPermiso);
        // The panel is made between New and Create, and Create is what ends up calling CreateForm
        // on it.
        p->New();
        oPanel = TFormPanel::crear<PanelAnotado>(p, r, &ds);
        p->Create();
        ACTIVAR(&oFolder);
        // Setup calls are dropped so every test starts with an empty log.
        r.a.clear();
    }
    void tecla(int k) { TECLA(p, k); }
    // Neither inicio nor consulta is taken as editing.
    QString estado() const
    {
        return p->lMenuInicio() ? QStringLiteral("inicio") : p->lConsulta() ? QStringLiteral("consulta")
                                                                             : QStringLiteral("edicion");
    }
};

} // namespace

// The whole walk runs on one page, so each phase below starts from the state the previous one
// left; the log is cleared between phases so each expected list only covers its own keys.
TEST(Ficha, RecorridoCompletoConLosGanchosEnOrden)
{
    GuionPrueba guion;
    Pagina pg;
    EXPECT_EQ(pg.estado(), QStringLiteral("inicio"));
    EXPECT_EQ(pg.p->barra()->tituloGrupo(pg.p->barra()->grupoVisible()), QStringLiteral("   Menú Inicio"));

    // Buscar: the panel's search shows record 7 in "Consultando".
    pg.tecla(Qt::Key_B);
    EXPECT_EQ(pg.estado(), QStringLiteral("consulta"));
    EXPECT_EQ(pg.p->barra()->tituloGrupo(pg.p->barra()->grupoVisible()), QStringLiteral("Consultando"));
    // S and A step one record forward and back, logged as skip1 and skip-1.
    pg.tecla(Qt::Key_S);
    pg.tecla(Qt::Key_A);
    // Modificar, then save an existing record: back to "Consultando".
    pg.tecla(Qt::Key_M);
    EXPECT_EQ(pg.estado(), QStringLiteral("edicion"));
    EXPECT_TRUE(pg.p->lEdit());
    EXPECT_FALSE(pg.p->lAppend);
    // Queued answer for the save question asked by F10.
    guion.responder(true); // "¿Desea Grabar?"
    pg.tecla(Qt::Key_F10);
    EXPECT_EQ(pg.estado(), QStringLiteral("consulta"));
    EXPECT_FALSE(pg.p->lEdit());
    EXPECT_EQ(pg.r.a, (QStringList{QStringLiteral("OnBuscar"), QStringLiteral("ds.irAId 7"),
                                   QStringLiteral("OnMenuConsulta"), QStringLiteral("ds.skip1"),
                                   QStringLiteral("ds.skip-1"), QStringLiteral("ds.edit"),
                                   QStringLiteral("OnPreSave"), QStringLiteral("ds.save"),
                                   QStringLiteral("OnPostSave"), QStringLiteral("OnMenuConsulta")}));
    EXPECT_TRUE(guion.vio(MSG_DESEA_GRABAR));

    // Volver, then a new record: saving it starts another one at once.
    pg.r.a.clear();
    // Leaving consulta logs ds.blank and OnMenuInicio, the first two entries expected below.
    pg.tecla(Qt::Key_Escape);
    EXPECT_EQ(pg.estado(), QStringLiteral("inicio"));
    pg.tecla(Qt::Key_N);
    EXPECT_TRUE(pg.p->lAppend);
    guion.responder(true);
    // The Grabar option follows the same path as F10: after saving a new record the page runs the
    // new-record hooks again, so lAppend stays true.
    pg.p->opcion(OPC_GRABAR)->click();
    EXPECT_EQ(pg.estado(), QStringLiteral("edicion"));
    EXPECT_TRUE(pg.p->lAppend);
    EXPECT_EQ(pg.r.a,
              (QStringList{QStringLiteral("ds.blank"), QStringLiteral("OnMenuInicio"), QStringLiteral("OnPreNew"),
                           QStringLiteral("ds.addNew"), QStringLiteral("OnPostNew"), QStringLiteral("OnPreSave"),
                           QStringLiteral("ds.save"), QStringLiteral("OnPostSave"), QStringLiteral("ds.blank"),
                           QStringLiteral("OnMenuInicio"), QStringLiteral("OnPreNew"), QStringLiteral("ds.addNew"),
                           QStringLiteral("OnPostNew")}));

    // Esc while editing what was typed: No keeps the edits, Yes cancels the new record.
    pg.r.a.clear();
    pg.oPanel->oNombre->setText(QStringLiteral("Pan de leña"));
    // No to the cancel question keeps the typed text and the editing state.
    guion.responder(false);
    pg.tecla(Qt::Key_Escape);
    EXPECT_EQ(pg.estado(), QStringLiteral("edicion"));
    guion.responder(true);
    pg.tecla(Qt::Key_Escape);
    EXPECT_EQ(pg.estado(), QStringLiteral("inicio"));
    EXPECT_FALSE(pg.p->lAppend);
    // Cancelling calls no Pre or Post hook, only the dataset and the start menu.
    EXPECT_EQ(pg.r.a, (QStringList{QStringLiteral("ds.cancel"), QStringLiteral("ds.blank"),
                                   QStringLiteral("OnMenuInicio")}));
    EXPECT_EQ(guion.vistos().back().texto, MSG_CANCELAR_EDICION);
    EXPECT_TRUE(guion.sinRespuestasPendientes());

    // A new card left untouched is cancelled without a question; so is a
    // modification where nothing was changed. A text typed and put back as
    // it was counts as untouched.
    guion.olvidar();
    pg.r.a.clear();
    pg.tecla(Qt::Key_N);
    pg.tecla(Qt::Key_Escape);
    EXPECT_EQ(pg.estado(), QStringLiteral("inicio"));
    pg.tecla(Qt::Key_B);
    pg.tecla(Qt::Key_M);
    pg.oPanel->oNombre->setText(pg.oPanel->oNombre->text() + QStringLiteral("x"));
    // Adding a letter and chopping it off leaves the text as it was, so the modification is still
    // untouched.
    pg.oPanel->oNombre->setText(pg.oPanel->oNombre->text().chopped(1));
    pg.tecla(Qt::Key_Escape);
    EXPECT_EQ(pg.estado(), QStringLiteral("consulta"));
    EXPECT_TRUE(guion.vistos().empty()) << guion.textos().join(u'|').toStdString();
    // One cancel for the empty new card and one for the unchanged modification.
    EXPECT_EQ(pg.r.a.count(QStringLiteral("ds.cancel")), 2);
}

TEST(Ficha, UnGanchoPrevioQueVetaCancela)
{
    struct Caso {
        const char* cVeto;
        bool lDatasetFalla; // the dataset's save fails instead
        QString cEstadoFinal;
        QStringList aEsperado;
    } aCasos[] = {
        {"OnPreNew", false, QStringLiteral("inicio"), {QStringLiteral("OnPreNew")}},
        {"OnPreSave", false, QStringLiteral("edicion"),
         {QStringLiteral("OnPreNew"), QStringLiteral("ds.addNew"), QStringLiteral("OnPostNew"),
          QStringLiteral("OnPreSave")}},
        {"", true, QStringLiteral("edicion"),
         {QStringLiteral("OnPreNew"), QStringLiteral("ds.addNew"), QStringLiteral("OnPostNew"),
          QStringLiteral("OnPreSave"), QStringLiteral("ds.save")}},
    };
    for (const Caso& k : aCasos) {
        GuionPrueba guion;
        Pagina pg;
        // The third case names no hook, so only the dataset's failing save can stop the save.
        pg.oPanel->cVeto = QString::fromLatin1(k.cVeto);
        pg.ds.lSaveOk = !k.lDatasetFalla;
        pg.tecla(Qt::Key_N);
        // F10 is only pressed when N really opened a record; in the OnPreNew case it never did, so
        // the log ends at that hook and the page stays in inicio.
        if (pg.p->lEditando()) {
            guion.responder(true);
            pg.tecla(Qt::Key_F10);
        }
        EXPECT_EQ(pg.estado(), k.cEstadoFinal) << k.cVeto;
        EXPECT_EQ(pg.r.a, k.aEsperado) << k.cVeto;
    }
}

TEST(Ficha, LetrasDePermiso)
{
    struct Caso {
        const char* cLetra;
        bool lNueva, lModificar, lEliminar;
    } aCasos[] = {
        {"", true, true, true},
        {"C", false, false, false},
        {"M", false, true, true},
        {"N", true, false, false},
    };
    for (const Caso& k : aCasos) {
        GuionPrueba guion;
        Pagina pg(QString::fromLatin1(k.cLetra));
        EXPECT_EQ(pg.p->opcion(OPC_NUEVA)->isEnabled(), k.lNueva) << k.cLetra;
        EXPECT_EQ(pg.p->opcion(OPC_MODIFICAR)->isEnabled(), k.lModificar) << k.cLetra;
        EXPECT_EQ(pg.p->opcion(OPC_ELIMINAR)->isEnabled(), k.lEliminar) << k.cLetra;
        // The keys follow the options: a disabled one does nothing.
        pg.tecla(Qt::Key_N);
        EXPECT_EQ(pg.p->lEditando(), k.lNueva) << k.cLetra;
        if (pg.p->lEditando())
            pg.tecla(Qt::Key_Escape); // untouched: left without a question
        // Puts the page in consulta, where M and E apply.
        pg.p->ConsultaId(1);
        pg.r.a.clear();
        pg.tecla(Qt::Key_M);
        EXPECT_EQ(pg.r.a.contains(QStringLiteral("ds.edit")), k.lModificar) << k.cLetra;
        EXPECT_EQ(pg.p->lEditando(), k.lModificar) << k.cLetra;
        if (pg.p->lEditando())
            pg.tecla(Qt::Key_Escape);
        // An answer is queued only when a question will be asked; otherwise
        // sinRespuestasPendientes would fail for the left-over answer.
        if (k.lEliminar)
            guion.responder(false); // "¿Está usted seguro de borrar la ficha?"
        pg.tecla(Qt::Key_E);
        EXPECT_EQ(guion.vio(MSG_BORRAR_FICHA), k.lEliminar) << k.cLetra;
        // With the answer No, or with the option disabled, the dataset is never asked to delete.
        EXPECT_FALSE(pg.r.a.contains(QStringLiteral("ds.borrar")));
        EXPECT_TRUE(guion.sinRespuestasPendientes()) << k.cLetra;
    }
}

TEST(Ficha, BuscarEnTablaVaciaYBorrarElUltimo)
{
    GuionPrueba guion;
    Pagina pg;
    pg.ds.nFilas = 0;
    // With no rows, Buscar is refused before the panel's OnBuscar runs, so nothing at all is
    // logged.
    pg.tecla(Qt::Key_B);
    EXPECT_EQ(guion.vistos().back().titulo, TIT_OPCION_NO_PERMITIDA);
    EXPECT_EQ(guion.vistos().back().texto, MSG_BD_VACIA);
    EXPECT_EQ(pg.estado(), QStringLiteral("inicio"));
    EXPECT_TRUE(pg.r.a.isEmpty());

    // Deleting the last record of a selection goes back to "Menú Inicio".
    pg.ds.nFilas = 1;
    pg.ds.lSeleccion = true;
    pg.p->ConsultaId(3);
    guion.responder(true);
    pg.tecla(Qt::Key_E);
    EXPECT_EQ(pg.estado(), QStringLiteral("inicio"));
    // A failed deletion leaves the page as it was.
    pg.ds.nFilas = 2;
    // borrar fails and nFilas stays 2, so the page keeps showing the record.
    pg.ds.lBorrarOk = false;
    pg.p->ConsultaId(3);
    guion.responder(true);
    pg.tecla(Qt::Key_E);
    EXPECT_EQ(pg.estado(), QStringLiteral("consulta"));
}

TEST(Ficha, ErrorDeValidacionImpideGrabarYSalirOcultaLaCarpeta)
{
    GuionPrueba guion;
    Pagina pg;
    pg.tecla(Qt::Key_N);
    // The empty new card fails validation, so F10 must not reach the dataset's save.
    EXPECT_FALSE(pg.p->CheckValids(false));
    pg.tecla(Qt::Key_F10);
    EXPECT_EQ(guion.vistos().back().texto, MSG_ERROR_EDICION);
    EXPECT_EQ(guion.vistos().back().titulo, TIT_CONTROL_DATOS);
    EXPECT_FALSE(pg.r.a.contains(QStringLiteral("ds.save")));
    guion.responder(true);
    pg.tecla(Qt::Key_Escape);
    // Keys do nothing while the side bar is disabled.
    pg.p->barra()->setEnabled(false);
    pg.tecla(Qt::Key_N);
    EXPECT_EQ(pg.estado(), QStringLiteral("inicio"));
    pg.p->barra()->setEnabled(true);
    // Escape from inicio closes the page; processEvents runs the pending events before the folder
    // is checked for being empty and hidden.
    pg.tecla(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(pg.oFolder.count(), 0);
    EXPECT_FALSE(pg.oFolder.isVisible());
}

TEST(Ficha, AbreEnElRegistroPedidoPorLaTablaDeLaPagina)
{
    GuionPrueba guion;
    // The page's table is "articu"; the request names it with spaces and capitals and is still
    // expected to be served, so the match ignores both.
    QString cTablaPedida = QStringLiteral(" ARTICU ");
    TfrmPadreFicha2::bFichaConsulta = [&](QString& cTabla, QString& cWhere, QList<TValor>& aParams) {
        cTabla = cTablaPedida;
        cWhere = QStringLiteral("codigo = $1");
        aParams = {TValor(QStringLiteral("A'1"))};
        return true;
    };
    {
        // The request is served once the page has its panel and dataset,
        // without anyone calling for it.
        QWidget oVentana;
        oVentana.resize(1024, 700);
        auto* oFolder = new QTabWidget(&oVentana);
        TFolderResize oGestor(&oVentana, oFolder);
        ACTIVAR(&oVentana);
        Registro r;
        DatasetAnotado ds{r};
        auto* p = new TfrmPadreFicha2(oFolder);
        // The callback builds the panel; once it returns the page is expected to have located the
        // record exactly once, with nobody calling runConsultaFicha.
        oGestor.addPest(p, false, true, [&](TFormFolder* f) {
            TFormPanel::crear<PanelAnotado>(static_cast<TfrmPadreFicha2*>(f), r, &ds);
        });
        EXPECT_TRUE(p->lConsulta());
        EXPECT_TRUE(r.a.contains(QStringLiteral("ds.localizar codigo = $1 [A'1]"))) << r.a.join(u'|').toStdString();
        EXPECT_EQ(r.a.filter(QStringLiteral("ds.localizar")).size(), 1);
    }
    {
        Pagina pg;
        pg.p->ConMutaMenuInicio();
        pg.r.a.clear();
        pg.p->runConsultaFicha();
        EXPECT_EQ(pg.estado(), QStringLiteral("consulta"));
        EXPECT_EQ(pg.r.a.first(), QStringLiteral("ds.localizar codigo = $1 [A'1]"));
        // A request for another table is ignored: the page stays in inicio and never calls
        // localizar.
        cTablaPedida = QStringLiteral("cliente");
        pg.r.a.clear();
        pg.p->ConMutaMenuInicio();
        pg.p->runConsultaFicha();
        EXPECT_EQ(pg.estado(), QStringLiteral("inicio"));
        EXPECT_FALSE(pg.r.a.join(u' ').contains(QStringLiteral("localizar")));
        pg.p->ConsultaId(2);
        EXPECT_TRUE(pg.p->refreshConsulta());
    }
    // The static hook is cleared so later tests don't see it; all checks above are EXPECT, so this
    // line is always reached.
    TfrmPadreFicha2::bFichaConsulta = nullptr;
}
