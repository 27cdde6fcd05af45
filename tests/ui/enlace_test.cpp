// Controls bound to a real table (PostgreSQL of scripts/test): values shown,
// edited and saved; a record page over the table; master/detail grids that
// follow their master; per-screen field settings; grids over both datasets.
#include "AyudaUI.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "support/TrazaPG.h"

#include "db/TMySQLcontrols.h"
#include "db/TMySQLrelations.h"
#include "db/TPGconnection.h"
#include "ui/TComboBox.h"
#include "ui/TControlesQt.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFormPanel.h"
#include "ui/TMySQLcontrolsConfig.h"
#include "ui/TRadioMenu.h"
#include "ui/TRtf.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TDecimal dec(const char* c)
{
    return *TDecimal::fromString(std::string_view(c));
}

// A form with one control of every bindable kind.
struct FormArticulo {
    // Declared before every control pointer, so it is built first; each nuevo call below passes &w
    // as parent, and the controls are destroyed with it.
    QWidget w;
    TEdit* codart = nuevo<TEdit>("ARTICU_codart");
    TEdit* nombre = nuevo<TEdit>("ARTICU_nombre");
    // Shares the object name of the edit above, so the binding finds two controls for nombre; the
    // test expects the label to show the value but never to feed a save.
    QLabel* etiqueta = nuevo<QLabel>("ARTICU_nombre");
    TEdit* precio = nuevo<TEdit>("ARTICU_precio");
    TDateEdit* fecha = nuevo<TDateEdit>("ARTICU_fecha");
    QCheckBox* activo = nuevo<QCheckBox>("ARTICU_activo");
    QCheckBox* vendible = nuevo<QCheckBox>("ARTICU_vendible");
    // The test expects this name, with its trailing "_2", to show and save the familia column just
    // like a plain ARTICU_familia would.
    TComboBox* familia = nuevo<TComboBox>("ARTICU_familia_2");
    TRadioMenu* tipoiva = nuevo<TRadioMenu>("ARTICU_tipoiva");
    TRichEdit* notas = nuevo<TRichEdit>("ARTICU_notas");
    // Not counted among the bound controls: with the dataset over articu, CtrlByName returns
    // nullptr for it and nControls() stays at 10.
    TEdit* otra = nuevo<TEdit>("CLIENTE_nombre"); // another table: not bound
    FormArticulo()
    {
        // Each item starts with the two-letter code that the familia column stores: a stored 'PA'
        // selects "PA Panadería", and Change(3) saves "PS".
        familia->SetItems({QStringLiteral("PA Panadería"), QStringLiteral("BO Bollería"), QStringLiteral("PS Pastelería")});
        // The tipoiva column stores the option number: a stored 2 reads back as nOption() 2, and
        // Change(3) saves 3.
        tipoiva->SetItems({QStringLiteral("General"), QStringLiteral("Reducido"), QStringLiteral("Superreducido")});
        int y = 0;
        // Stacks the direct children in rows 28 pixels apart, so the 24-pixel controls never
        // overlap and a click at y=12 lands on the control it names.
        for (QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            c->setGeometry(5, y, 300, 24);
            y += 28;
        }
        w.resize(320, y + 10);
        ACTIVAR(&w);
    }
    // Creates a child of w and gives it the object name that the binding matches against the
    // table's fields.
    template <class W>
    W* nuevo(const char* cNombre)
    {
        auto* x = new W(&w);
        x->setObjectName(QString::fromLatin1(cNombre));
        return x;
    }
};

// Each test gets its own tables in schema uipruebas, created and seeded in SetUp.
class EnlacePG : public ::testing::Test {
protected:
    inline static const QString ESQUEMA = QStringLiteral("uipruebas");

    // The seed rows are built to hit edge cases: a key with a quote ('O''BRIEN' in SQL), a NULL
    // date, a boolean and an S/N text column both shown as check boxes, RTF notes and an empty
    // notes value.
    void SetUp() override
    {
        REQUIERE_BD(bd);
        con = std::make_unique<TPGconnection>(bd.conninfo(), ESQUEMA);
        con->Connect();
        ASSERT_TRUE(con->lConnect());
        // Runs each statement in order and stops at the first failure, printing the SQL that
        // failed; the unique index keeps a single configlineas row per screen name.
        for (const char* c :
             {"CREATE TABLE articu (id SERIAL PRIMARY KEY, codart VARCHAR(13), nombre VARCHAR(40), familia VARCHAR(2),"
              " precio DECIMAL(12,2), fecha DATE, activo BOOLEAN, vendible VARCHAR(1), tipoiva DECIMAL(1,0),"
              " notas TEXT, hora VARCHAR(5))",
              "CREATE TABLE lineas (id SERIAL PRIMARY KEY, codart VARCHAR(13), linea DECIMAL(5,0), texto VARCHAR(40),"
              " cantidad DECIMAL(10,3))",
              "CREATE TABLE configlineas (id SERIAL PRIMARY KEY, namepant VARCHAR(30), valuespant VARCHAR(4096))",
              "CREATE UNIQUE INDEX index_configlineas ON configlineas (namepant)",
              "INSERT INTO articu (codart, nombre, familia, precio, fecha, activo, vendible, tipoiva, notas) VALUES"
              " ('PAN', 'Pan de leña', 'PA', 1.50, '2024-01-10', true, 'S', 2, '{\\rtf1 Con \\b masa\\b0  madre}'),"
              " ('O''BRIEN', 'Bollo irlandés', 'BO', 2.25, NULL, false, 'N', 1, '')",
              "INSERT INTO lineas (codart, linea, texto, cantidad) VALUES ('PAN', 1, 'Harina', 0.5),"
              " ('PAN', 2, 'Agua', 0.3), ('O''BRIEN', 1, 'Mantequilla', 0.2)"})
            ASSERT_TRUE(con->exec(QString::fromUtf8(c))) << c;
    }

    // Uses EXPECT rather than ASSERT, so a failed Open is reported and the caller still gets the
    // dataset. Ordering by codart puts O'BRIEN before PAN ('O' < 'P'), which is why GoTop lands on
    // O'BRIEN in the tests.
    std::unique_ptr<TMySQLdataset> abrir(const QString& cTabla, const QString& cOrden)
    {
        auto ds = std::make_unique<TMySQLdataset>(con.get(), cTabla);
        EXPECT_TRUE(ds->Open());
        ds->OrdSetFocus(cOrden, false);
        return ds;
    }

    // Reads through bd instead of con, setting search_path first so unqualified table names
    // resolve to the test schema; the tests use it to check what actually reached the table.
    QString sql(const QString& c) const { return bd.valor(QStringLiteral("SET search_path TO uipruebas; ") + c); }

    // Members are destroyed in reverse order, so con goes before bd and guion.
    GuionPrueba guion;
    BaseDatosPrueba bd;
    std::unique_ptr<TPGconnection> con;
};

} // namespace

TEST_F(EnlacePG, LosControlesMuestranEditanYGuardanLosCampos)
{
    auto ds = abrir(QStringLiteral("articu"), QStringLiteral("codart"));
    FormArticulo f;
    // Binding happens once the form's controls already exist with their names, and the controls
    // take the current record at once.
    TEnlaceControlesQt enlace(ds.get(), &f.w);
    TMySQLcontrols& c = *enlace.oControls;
    EXPECT_EQ(c.nControls(), 10); // every ARTICU_ control, the label too
    EXPECT_EQ(c.CtrlByName(QStringLiteral("CLIENTE_nombre")), nullptr);

    // O'BRIEN comes first under the codart order; its NULL fecha must show as an invalid date, and
    // its 'N' must leave vendible unchecked.
    ASSERT_TRUE(ds->GoTop()); // "O'BRIEN"
    EXPECT_EQ(f.codart->text(), QStringLiteral("O'BRIEN"));
    EXPECT_FALSE(f.activo->isChecked());
    EXPECT_FALSE(f.vendible->isChecked()); // "N"
    EXPECT_EQ(f.familia->currentText(), QStringLiteral("BO Bollería"));
    EXPECT_FALSE(f.fecha->fecha().isValid());
    // Moves to PAN; each control must follow the new record without being told.
    ds->Skip(1); // "PAN"
    struct Visto {
        const char* cQue;
        QVariant uVisto, uEsperado;
    } aVistos[] = {
        {"codart", f.codart->text(), QStringLiteral("PAN")},
        {"nombre", f.nombre->text(), QStringLiteral("Pan de leña")},
        {"etiqueta", f.etiqueta->text(), QStringLiteral("Pan de leña")},
        {"precio", QVariant::fromValue(f.precio->valor()), QVariant::fromValue(dec("1.5"))},
        {"fecha", f.fecha->fecha(), QDate(2024, 1, 10)},
        {"activo", f.activo->isChecked(), true},
        {"vendible", f.vendible->isChecked(), true}, // "S" shows checked
        {"familia", f.familia->currentText(), QStringLiteral("PA Panadería")},
        {"tipoiva", f.tipoiva->nOption(), 2},
        {"notas", f.notas->toPlainText(), QStringLiteral("Con masa madre")},
    };
    // Compared as QVariant so that every kind of control fits in one table of expectations.
    for (const Visto& v : aVistos)
        EXPECT_EQ(v.uVisto, v.uEsperado) << v.cQue;

    // Outside editing: edits disabled, a click on a check box is undone.
    EXPECT_FALSE(f.nombre->isEnabled());
    EXPECT_FALSE(f.familia->isEnabled());
    EXPECT_TRUE(f.notas->isReadOnly());
    // PAN has activo true; a click while not editing must leave the box checked.
    CLIC(f.activo, QPoint(6, 12));
    EXPECT_TRUE(f.activo->isChecked());

    ASSERT_TRUE(ds->Edit());
    EXPECT_TRUE(f.nombre->isEnabled());
    EXPECT_FALSE(f.notas->isReadOnly());
    // The surrounding spaces are trimmed on save: the table gets "Pan de leña tostado".
    f.nombre->setText(QStringLiteral("  Pan de leña tostado  "));
    f.precio->setValor(dec("1.75"));
    // 2024 is a leap year, so 29 February is a valid date to store.
    f.fecha->setFecha(QDate(2024, 2, 29));
    // The two clicks flip activo from true to false and vendible from S to N.
    CLIC(f.activo, QPoint(6, 12));
    CLIC(f.vendible, QPoint(6, 12));
    EXPECT_TRUE(f.familia->Change(3));
    EXPECT_TRUE(f.tipoiva->Change(3));
    f.notas->setPlainText(QStringLiteral("Sin aditivos"));
    // While editing the dataset reads its fields from the controls.
    EXPECT_EQ(ds->get(QStringLiteral("precio")).toDecimal(), dec("1.75"));
    // The modified flag is looked up by the bare column name, without the ARTICU_ prefix.
    EXPECT_TRUE(c.isValueModified(QStringLiteral("nombre")));
    // Save writes the row and leaves edit mode, which disables the edits again.
    ASSERT_TRUE(ds->Save());
    EXPECT_FALSE(f.nombre->isEnabled());

    // Each column is cast to text in SQL, so a boolean reads "false" and DECIMAL(12,2) reads
    // "1.75".
    struct Guardado {
        const char* cColumna;
        const char* cEsperado;
    } aGuardados[] = {
        {"nombre", "Pan de leña tostado"}, {"precio", "1.75"},   {"fecha", "2024-02-29"},
        {"activo", "false"},               {"vendible", "N"},    {"familia", "PS"},
        {"tipoiva", "3"},                  {"codart", "PAN"},
    };
    for (const Guardado& g : aGuardados)
        EXPECT_EQ(sql(QStringLiteral("SELECT %1::text FROM articu WHERE codart='PAN'").arg(QLatin1String(g.cColumna))),
                  QString::fromUtf8(g.cEsperado))
            << g.cColumna;
    // Notes are stored as RTF; converting them back to plain text checks the content without
    // depending on the exact markup written.
    EXPECT_EQ(RTFATEXTO(sql(QStringLiteral("SELECT notas FROM articu WHERE codart='PAN'")).toLatin1()),
              QStringLiteral("Sin aditivos"));
    // The label shows, never saves.
    EXPECT_EQ(f.etiqueta->text(), QStringLiteral("Pan de leña tostado"));

    // Cancel gives the row back as it was.
    ASSERT_TRUE(ds->Edit());
    // The edit is discarded: Cancel must restore the control from the record and leave the table
    // untouched.
    f.nombre->setText(QStringLiteral("Otro nombre"));
    ds->Cancel();
    EXPECT_EQ(f.nombre->text(), QStringLiteral("Pan de leña tostado"));
    EXPECT_FALSE(f.nombre->isEnabled());
    EXPECT_EQ(sql(QStringLiteral("SELECT nombre FROM articu WHERE codart='PAN'")), QStringLiteral("Pan de leña tostado"));

    // A new record.
    ds->AddNew();
    // AddNew must blank the bound controls.
    EXPECT_TRUE(f.codart->text().isEmpty());
    f.codart->setText(QStringLiteral("NUEVO"));
    f.nombre->setText(QStringLiteral("Artículo nuevo"));
    f.precio->setValor(dec("0.05"));
    ASSERT_TRUE(ds->Save());
    // Two seeded rows plus NUEVO.
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM articu")), QStringLiteral("3"));
    // vendible was never touched, yet it is saved as 'N' from the unchecked box; precio 0.05 fits
    // DECIMAL(12,2) exactly.
    EXPECT_EQ(sql(QStringLiteral("SELECT nombre || '|' || precio || '|' || vendible FROM articu WHERE codart='NUEVO'")),
              QStringLiteral("Artículo nuevo|0.05|N"));
}

namespace {

// A record page whose two edits are bound through a paging dataset built over oDs.
class PanelEnlazado : public TFormPanel {
public:
    // oPagina is built from ds; oDs is declared before it, so both are initialised in the order
    // the list shows.
    PanelEnlazado(TfrmPadreFicha2* p, TMySQLdataset* ds) : TFormPanel(p), oDs(ds), oPagina(ds) {}
    TMySQLdataset* oDs;
    TDatasetPaginaSQL oPagina;
    std::unique_ptr<TEnlaceControlesQt> oEnlace;
    TEdit* codart = nullptr;
    TEdit* nombre = nullptr;
    // Set by the test before pressing B; OnBuscar hands it to ConsultaId to load that row.
    qint64 nIdBuscado = 0;
    bool OnBuscar(TfrmPadreFicha2* p, QTabWidget*) override { return p->ConsultaId(nIdBuscado); }

protected:
    // Order matters: the edits get their names before the binding is created, so it can find them,
    // and only then is the paging dataset attached.
    void CreateForm() override
    {
        codart = Colocar(new TEdit, 10, 10, 120, 24);
        codart->setObjectName(QStringLiteral("ARTICU_codart"));
        nombre = Colocar(new TEdit, 10, 40, 300, 24);
        nombre->setObjectName(QStringLiteral("ARTICU_nombre"));
        oEnlace = std::make_unique<TEnlaceControlesQt>(oDs, this);
        setDataset(&oPagina);
    }
};

} // namespace

TEST_F(EnlacePG, PaginaDeFichaSobreLaTablaReal)
{
    auto ds = abrir(QStringLiteral("articu"), QStringLiteral("codart"));
    QTabWidget oFolder;
    oFolder.resize(1022, 664);
    // Parented to oFolder, which owns the page and everything the panel places on it.
    auto* p = new TfrmPadreFicha2(&oFolder);
    p->New();
    auto* oPanel = TFormPanel::crear<PanelEnlazado>(p, ds.get());
    p->Create();
    ACTIVAR(&oFolder);

    // New record, saved: the row is there and another new record starts.
    TECLA(p, Qt::Key_N);
    ASSERT_TRUE(p->lEditando());
    EXPECT_TRUE(oPanel->codart->isEnabled());
    // The page hands the focus on to the first field to fill in.
    EXPECT_EQ(QApplication::focusWidget(), oPanel->codart);
    oPanel->codart->setText(QStringLiteral("LECHE"));
    oPanel->nombre->setText(QStringLiteral("Leche entera"));
    // Queues a yes for the question the save asks; sinRespuestasPendientes at the end checks that
    // every queued answer was used.
    guion.responder(true);
    TECLA(p, Qt::Key_F10);
    EXPECT_EQ(sql(QStringLiteral("SELECT nombre FROM articu WHERE codart='LECHE'")), QStringLiteral("Leche entera"));
    // After a saved new record the page stays in append mode with an empty form, ready for the
    // next record.
    EXPECT_TRUE(p->lEditando());
    EXPECT_TRUE(p->lAppend);
    EXPECT_TRUE(oPanel->codart->text().isEmpty());
    TECLA(p, Qt::Key_Escape); // untouched: left without a question
    EXPECT_TRUE(p->lMenuInicio());
    // Two seeded rows plus LECHE; the second, untouched new record was never written.
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM articu")), QStringLiteral("3"));

    // Search, modify, save; then delete.
    oPanel->nIdBuscado = sql(QStringLiteral("SELECT id FROM articu WHERE codart='PAN'")).toLongLong();
    // The id is read from the table rather than assumed, because SERIAL assigns it.
    TECLA(p, Qt::Key_B);
    ASSERT_TRUE(p->lConsulta());
    EXPECT_EQ(oPanel->nombre->text(), QStringLiteral("Pan de leña"));
    EXPECT_FALSE(oPanel->nombre->isEnabled());
    // In consult mode the page itself holds the focus, so M and E reach it as commands.
    EXPECT_EQ(QApplication::focusWidget(), p); // the letter keys reach the page
    TECLA(p, Qt::Key_M);
    ASSERT_TRUE(p->lEditando());
    EXPECT_EQ(QApplication::focusWidget(), oPanel->codart);
    oPanel->nombre->setText(QStringLiteral("Pan de pueblo"));
    guion.responder(true);
    TECLA(p, Qt::Key_F10);
    EXPECT_TRUE(p->lConsulta());
    EXPECT_EQ(sql(QStringLiteral("SELECT nombre FROM articu WHERE codart='PAN'")), QStringLiteral("Pan de pueblo"));
    guion.responder(true);
    TECLA(p, Qt::Key_E);
    // Delete asks for a yes as well, answered by the last queued response.
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM articu WHERE codart='PAN'")), QStringLiteral("0"));
    EXPECT_TRUE(guion.sinRespuestasPendientes());
}

TEST_F(EnlacePG, ElDetalleSigueAlMaestroYSeReescribeAlGrabar)
{
    auto ds = abrir(QStringLiteral("articu"), QStringLiteral("codart"));
    auto dsLineas = abrir(QStringLiteral("lineas"), QStringLiteral("id"));
    QWidget w;
    auto* oCod = new TEdit(&w);
    oCod->setObjectName(QStringLiteral("ARTICU_codart"));
    TEnlaceControlesQt enlace(ds.get(), &w);
    // Column 1 is texto, which textos() reads for each row.
    auto* oBrw = new TBrowse(&w);
    oBrw->AddColumn(QStringLiteral("Línea"), QStringLiteral("linea"), 50);
    oBrw->AddColumn(QStringLiteral("Texto"), QStringLiteral("texto"), 200);
    oBrw->AddColumn(QStringLiteral("Cantidad"), QStringLiteral("cantidad"), 80);
    TRejillaBrowse oRejilla(oBrw);
    int nRefrescos = 0;
    // Counts how many times the grid reloads its rows; each move of the master must cause one.
    oBrw->bOnRefreshDatas = [&](TBrowse*) { ++nRefrescos; };
    // dsLineas follows ds through codart and is shown in oRejilla; the remaining arguments are
    // passed as this test needs them.
    TMySQLrelations rel(ds.get());
    rel.Add(dsLineas.get(), QStringLiteral("codart"), &oRejilla, QString(), QStringLiteral("linea"), QString(),
            QStringLiteral("texto+cantidad"));
    // The detail's own key columns come from its pre-save hook.
    dsLineas->bPreSave = [&](TMySQLdataset& d) {
        // Lines get their codart from the master's current record and their linea from
        // nLineaProcesaBrowse: rows Harina, blank, Sal are saved as 1:Harina,2:Sal.
        d.oMemDataReg.fieldPutByName(QStringLiteral("codart"), ds->get(QStringLiteral("codart")));
        d.oMemDataReg.fieldPutByName(QStringLiteral("linea"), TValor(d.nLineaProcesaBrowse));
        return true;
    };

    // Trims each texto cell so the comparison ignores padding.
    auto textos = [&] {
        QStringList a;
        for (int i = 0; i < oBrw->nLen(); ++i)
            a << oBrw->valorCelda(i, 1).toString().trimmed();
        return a;
    };
    // A quote in the master key checks that the detail's filter escapes it.
    ASSERT_TRUE(ds->GoTop()); // O'BRIEN: its key has a quote
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Mantequilla")});
    ds->Skip(1);
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Harina"), QStringLiteral("Agua")}));
    // At least one reload for the first record and one for the move.
    EXPECT_GE(nRefrescos, 2);

    // Kept to show later that the lines were deleted and reinserted with new serial ids rather
    // than updated in place.
    const QString cIdsAntes = sql(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) FROM lineas WHERE codart='PAN'"));
    ASSERT_TRUE(ds->Edit());
    // The first column is 0 in every row because the pre-save hook overwrites linea; the
    // blank-text row must not be stored.
    oRejilla.setFilas({{TValor(0), TValor(QStringLiteral("Harina")), TValor(dec("0.5"))},
                       {TValor(0), TValor(QStringLiteral("  ")), TValor(dec("0.00001"))}, // empty at 4 decimals
                       {TValor(0), TValor(QStringLiteral("Sal")), TValor(dec("0.01"))}});
    {
        // Once stored, the row and its lines are read back in one trip.
        TrazaPG traza(con->hCon());
        ASSERT_TRUE(ds->Save());
        const TrazaPG::Cuenta c = traza.cuenta();
        EXPECT_EQ(c.nViajes - c.nViajesHastaCommit, 1);
    }
    EXPECT_EQ(sql(QStringLiteral("SELECT string_agg(linea || ':' || texto, ',' ORDER BY linea) FROM lineas WHERE codart='PAN'")),
              QStringLiteral("1:Harina,2:Sal"));
    EXPECT_NE(sql(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) FROM lineas WHERE codart='PAN'")),
              cIdsAntes);
    // O'BRIEN's single line must be untouched by the rewrite of PAN's lines.
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM lineas WHERE codart='O''BRIEN'")), QStringLiteral("1"));
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Harina"), QStringLiteral("Sal")}));

    // The literal form of a key doubles its quotes; dates go as yyyy-mm-dd.
    EXPECT_EQ(UVALCLAVEWHERE(TValor(QStringLiteral(" O'BRIEN "))), QStringLiteral("'O''BRIEN'"));
    // " O'BRIEN " is trimmed and its quote doubled; a date is quoted as yyyy-mm-dd; a decimal goes
    // unquoted and without trailing zeros, so 12.50 becomes 12.5.
    EXPECT_EQ(UVALCLAVEWHERE(TValor(QDate(2024, 3, 5))), QStringLiteral("'2024-03-05'"));
    EXPECT_EQ(UVALCLAVEWHERE(TValor(dec("12.50"))), QStringLiteral("12.5"));

    // Deleting the master deletes its lines.
    ASSERT_TRUE(ds->Delete());
    // Only O'BRIEN's line is left in the table.
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM lineas WHERE codart='PAN'")), QStringLiteral("0"));
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM lineas")), QStringLiteral("1"));
}

TEST_F(EnlacePG, ConfiguracionDeCamposPorPantalla)
{
    // Names the configlineas row (namepant) that holds this screen's settings.
    const QString cPantalla = QStringLiteral("articulos");
    auto ds = abrir(QStringLiteral("articu"), QStringLiteral("codart"));
    ASSERT_TRUE(ds->GoTop());
    {
        FormArticulo f;
        TEnlaceControlesQt enlace(ds.get(), &f.w);
        TMySQLcontrolsConfig cfg(enlace.oControls.get(), con.get(), cPantalla);
        // The control that the configuration actions apply to.
        cfg.oControlSeleccionado = enlace.adaptador(f.nombre);
        // Shared by every terminal: without an administrator nothing changes.
        TMySQLcontrolsConfig::bEsAdministrador = [] { return false; };
        // With no administrator the action fails, shows MSG_SOLO_ADMINISTRADOR and writes no row.
        EXPECT_FALSE(cfg.ConfigControl(TMySQLcontrolsConfig::Accion::ActivarDesactivar));
        EXPECT_TRUE(guion.vio(MSG_SOLO_ADMINISTRADOR));
        EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM configlineas")), QStringLiteral("0"));

        TMySQLcontrolsConfig::bEsAdministrador = [] { return true; };
        guion.responder(true); // "¿ Desea desactivar el campo ?"
        EXPECT_TRUE(cfg.ConfigControl(TMySQLcontrolsConfig::Accion::ActivarDesactivar));
        EXPECT_TRUE(guion.vio(MSG_DESACTIVAR_CAMPO + QStringLiteral("\r\n\r\nnombre")));
        EXPECT_TRUE(guion.vio(MSG_CONFIG_GUARDADA));
        // A default value for the family: the current item's code.
        cfg.oControlSeleccionado = enlace.adaptador(f.familia);
        guion.responder(true);
        EXPECT_TRUE(cfg.ConfigControl(TMySQLcontrolsConfig::Accion::ValorDefecto));
    }
    // One entry per configured field, as [field, enabled, default]: nombre is disabled with no
    // default, and familia stays enabled with default "BO".
    EXPECT_EQ(sql(QStringLiteral("SELECT valuespant FROM configlineas WHERE namepant='articulos'")),
              QStringLiteral("[[\"nombre\",false,null],[\"familia\",true,\"BO\"]]"));
    {
        // Entering the screen again: the field stays off, even while editing,
        // and a new record takes the default.
        FormArticulo f;
        TEnlaceControlesQt enlace(ds.get(), &f.w);
        TMySQLcontrolsConfig cfg(enlace.oControls.get(), con.get(), cPantalla);
        // The settings are read back when cfg is built: nombre stays disabled even in AddNew, and
        // the new record takes familia BO.
        ds->AddNew();
        EXPECT_FALSE(f.nombre->isEnabled());
        EXPECT_TRUE(f.codart->isEnabled());
        EXPECT_EQ(f.familia->currentText(), QStringLiteral("BO Bollería"));
        ds->Cancel();
        // The yes for the reset question; Reset drops this screen's settings.
        guion.responder(true);
        cfg.oControlSeleccionado = enlace.adaptador(f.nombre);
        EXPECT_TRUE(cfg.ConfigControl(TMySQLcontrolsConfig::Accion::Reset));
        EXPECT_TRUE(guion.vio(MSG_RESET_FABRICA));
    }
    // ds outlives the forms above, so the familia default is cleared here before the last check.
    ds->SetDefaultValue(QStringLiteral("familia"), TValor(QString()));
    {
        FormArticulo f;
        TEnlaceControlesQt enlace(ds.get(), &f.w);
        TMySQLcontrolsConfig cfg(enlace.oControls.get(), con.get(), cPantalla);
        ASSERT_TRUE(ds->Edit());
        // After the reset, nombre is enabled again while editing.
        EXPECT_TRUE(f.nombre->isEnabled());
        ds->Cancel();
    }
    // The hook is static; clearing it keeps later tests from seeing it.
    TMySQLcontrolsConfig::bEsAdministrador = nullptr;
}

TEST_F(EnlacePG, LasMascarasDeLaListaSeAplicanAlEnlazar)
{
    auto ds = abrir(QStringLiteral("articu"), QStringLiteral("codart"));
    ASSERT_TRUE(ds->GoTop());
    // The company's list (as the shell gives it) names fields in any case.
    TMySQLcontrols::bPictureCampo = [](const QString& c) {
        if (c.compare(QStringLiteral("PRECIO"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("@E 9,999.99");
        if (c == QStringLiteral("hora"))
            return QStringLiteral("99:99");
        return QString();
    };
    QWidget w;
    auto nuevo = [&](const char* cNombre) {
        auto* e = new TEdit(&w);
        e->setObjectName(QString::fromLatin1(cNombre));
        return e;
    };
    TEdit* precio = nuevo("ARTICU_precio");
    TEdit* hora = nuevo("ARTICU_hora");
    TEdit* nombre = nuevo("ARTICU_nombre");
    int y = 0;
    for (TEdit* e : {precio, hora, nombre})
        e->setGeometry(5, (y += 28), 200, 24);
    w.resize(220, 120);
    ACTIVAR(&w);
    {
        // Pictures are applied when the binding is built, which is why the hook is set first.
        TEnlaceControlesQt enlace(ds.get(), &w);
        EXPECT_EQ(precio->cPicture(), QStringLiteral("@E 9,999.99"));
        // O'BRIEN's 2.25, shown through "@E 9,999.99" with a decimal comma.
        EXPECT_EQ(precio->text().trimmed(), QStringLiteral("2,25")); // O'BRIEN
        EXPECT_EQ(hora->cPicture(), QStringLiteral("99:99"));
        EXPECT_TRUE(hora->alignment() & Qt::AlignRight);
        // The length comes from the picture "99:99" here, and for nombre from VARCHAR(40).
        EXPECT_EQ(hora->maxLength(), 5);
        EXPECT_TRUE(nombre->cPicture().isEmpty());
        EXPECT_EQ(nombre->maxLength(), 40);
        EXPECT_FALSE(nombre->alignment() & Qt::AlignRight);
        ASSERT_TRUE(ds->Edit());
        hora->setFocus();
        hora->selectAll();
        // The picture inserts the colon: 0930 is shown as 09:30.
        TECLEAR(hora, QStringLiteral("0930"));
        EXPECT_EQ(hora->text(), QStringLiteral("09:30"));
        precio->setFocus();
        EXPECT_EQ(precio->selectedText(), precio->text()); // a number is typed over whole
        // "3.4" is saved into DECIMAL(12,2), so the table reads 3.40.
        TECLEAR(precio, QStringLiteral("3.4"));
        ASSERT_TRUE(ds->Save());
        EXPECT_EQ(sql(QStringLiteral("SELECT hora || '|' || precio FROM articu WHERE codart='O''BRIEN'")),
                  QStringLiteral("09:30|3.40"));
    }
    // A picture given to the binding itself goes before the list's.
    {
        QWidget w2;
        auto* p2 = new TEdit(&w2);
        p2->setObjectName(QStringLiteral("ARTICU_precio"));
        // The binding's own map takes precedence over the hook for precio.
        TEnlaceControlesQt enlace(ds.get(), &w2, {{QStringLiteral("precio"), QStringLiteral("999.9")}});
        EXPECT_EQ(p2->cPicture(), QStringLiteral("999.9"));
    }
    // Cleared both for the check below and so that later tests do not inherit the hook.
    TMySQLcontrols::bPictureCampo = nullptr;
    // No list loaded: numbers are shown plain.
    QWidget w3;
    auto* p3 = new TEdit(&w3);
    p3->setObjectName(QStringLiteral("ARTICU_precio"));
    TEnlaceControlesQt enlace(ds.get(), &w3);
    EXPECT_TRUE(p3->cPicture().isEmpty());
}

TEST_F(EnlacePG, GridsSobreTablaYSobreMemoria)
{
    auto ds = abrir(QStringLiteral("articu"), QStringLiteral("codart"));
    TBrowse oBrw;
    // The filter's $1 is bound to 1, so both articles (1.50 and 2.25) pass, ordered by codart with
    // O'BRIEN first.
    oBrw.setFuente(std::make_shared<TFuenteTabla>(ds.get(), QStringLiteral("precio > $1"), QStringLiteral("codart"),
                                                  QList<TValor>{TValor(dec("1"))}));
    oBrw.columnasDeFuente();
    ASSERT_EQ(oBrw.nLen(), 2);
    EXPECT_EQ(oBrw.valorCelda(0, oBrw.nColumnaPorCargo(QStringLiteral("codart"))).toString().trimmed(),
              QStringLiteral("O'BRIEN"));
    // Row 2 is PAN; moving the grid also moves ds to that record.
    oBrw.GoTo(2);
    EXPECT_EQ(ds->get(QStringLiteral("codart")).toTexto().trimmed(), QStringLiteral("PAN"));
    // With 100 no row passes and the grid is empty.
    oBrw.setFuente(std::make_shared<TFuenteTabla>(ds.get(), QStringLiteral("precio > $1"), QString(),
                                                  QList<TValor>{TValor(dec("100"))}));
    EXPECT_EQ(oBrw.nLen(), 0);

    // An in-memory table with two rows and named fields codigo and importe.
    TMarrayDataSet m = OMEMARRAYCREATE(QStringLiteral("totales"),
                                       {{TValor(QStringLiteral("PAN")), TValor(dec("12.5"))},
                                        {TValor(QStringLiteral("LECHE")), TValor(dec("3"))}},
                                       {QStringLiteral("codigo"), QStringLiteral("importe")});
    TBrowse oMem;
    oMem.setFuente(std::make_shared<TFuenteMemoria>(&m));
    oMem.AddColumn(QStringLiteral("Código"), QStringLiteral("codigo"));
    // "@E 999.99" shows 12.5 as "12,50".
    oMem.AddColumn(QStringLiteral("Importe"), QStringLiteral("importe"), 80, QStringLiteral("@E 999.99"));
    EXPECT_EQ(oMem.nLen(), 2);
    EXPECT_EQ(oMem.model()->data(oMem.model()->index(0, 1)).toString(), QStringLiteral("12,50"));
    // Moving the grid moves the memory table's record number with it.
    oMem.GoTo(2);
    EXPECT_EQ(m.RecNo(), 2);

    // A control naming a field the table lacks is reported when loading.
    QWidget w;
    auto* e = new TEdit(&w);
    e->setObjectName(QStringLiteral("ARTICU_noexiste"));
    // Loading a control for a field the table lacks shows MSG_ERROR_CARGANDO_CAMPO followed by the
    // field name.
    TEnlaceControlesQt enlace(ds.get(), &w);
    EXPECT_TRUE(guion.vio(MSG_ERROR_CARGANDO_CAMPO + QStringLiteral("noexiste")));
}
