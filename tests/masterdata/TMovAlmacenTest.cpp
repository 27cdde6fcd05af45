// Stock transfers between warehouses: each line an exit from the header's
// warehouse and an entry into its destination, numbered 1, 2, 3 ...; the
// stock views follow; an edit writes the movements again, a delete takes
// them away; two terminals never share a transfer number.
#include "MaestrosPrueba.h"
#include "PantallasPrueba.h"

#include "db/TMySQLdataset.h"
#include "db/TNumerador.h"
#include "documents/TMantPartesAuto.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TAlmacenes.h"
#include "masterdata/TMantMovAlmacen.h"
#include "masterdata/forms/TFormMovAlmacen.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

namespace {

// The transfer's form without widgets: the header dataset and the grid.
struct FormMov : TFormDoc {
    explicit FormMov(TPGconnection* c)
    {
        cab = std::make_unique<TMySQLdataset>(c, "movalmacenes");
        cab->Open();
        cab->OrdSetFocus("numparte");
        TMySQLdataset lin(c, "linmovstock");
        lin.Open();
        TEstructura a = lin.aFieldsInfo();
        a << TCampoSQL{"nombre", "C", 40, 0, 0};
        g = std::make_unique<TZorvLineas>(a, TEmpresaDoc::porDefecto());
        g->setCargosBrowse(TMantMovAlmacen::cargosLineas());
        g->Create();
        oSQLfaccli = cab.get();
        oLineas = g.get();
        mant = std::make_unique<TMantMovAlmacen>(this);
        mant->create();
        mant->nMsEsperaSerie = 200;
        mant->bImprimir = [this](qint64 n) { aImpresos << n; };
    }
    ~FormMov() override { mant.reset(); }
    void linea(const char* cCodart, const char* cAlm, const char* cCantidad, const char* cLote = "")
    {
        g->add();
        g->goTo(g->getNumFilas());
        g->set("codart", QString(cCodart));
        g->set("alm", QString(cAlm));
        g->set("cantidad", DEC(cCantidad));
        g->set("numlotei", QString(cLote));
    }
    std::unique_ptr<TMySQLdataset> cab;
    std::unique_ptr<TZorvLineas> g;
    std::unique_ptr<TMantMovAlmacen> mant;
    QList<qint64> aImpresos;
};

class MovAlmacen : public MaestrosPG {
protected:
    void SetUp() override
    {
        MaestrosPG::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ejecutar("INSERT INTO almacenes (alm, nombre) VALUES ('  ', 'Almacén CENTRAL'), ('01', 'Tienda'), "
                 "('02', 'Obrador')");
        ejecutar("INSERT INTO articu (codart, descart, stockini) VALUES ('00001', 'Lomo', 0), ('00002', 'Chorizo', 0)");
        p.oAlmacenes = std::make_shared<TAlmacenes>(p.oMySQL.get(), p.oZorvConexion.get(), TERMINAL_PRUEBA);
    }
    // "e_s lineaparte alm cantidad" of the transfer's movements.
    QString movimientos(int nNumero)
    {
        return sql(QString("SELECT string_agg(e_s || lineaparte || ':' || alm || ':' || cantidad::float8, ' ' "
                           "ORDER BY lineaparte) FROM linmovstock WHERE tipomov = 'MOV' AND tipodoc = 'AL' AND "
                           "numparte = %1")
                       .arg(nNumero));
    }
    QString stock(const char* cCodart)
    {
        return sql(QString("SELECT string_agg(alm || '=' || stock::float8, ' ' ORDER BY alm) FROM vstockalmacenes "
                           "WHERE codart = '%1'")
                       .arg(cCodart));
    }
};

} // namespace

TEST_F(MovAlmacen, TresLineasSeisMovimientosYLasVistasDeStockCoinciden)
{
    FormMov f(p.oMySQL.get());
    ASSERT_TRUE(f.mant->nuevo());
    EXPECT_EQ(f.cab->get("numparte").toDecimal(), DEC("1"));
    EXPECT_EQ(f.cab->get("tipomov").toTexto().trimmed(), "MOV");
    EXPECT_EQ(f.cab->get("fecha").toFecha(), QDate(2026, 3, 10));
    f.cab->set("alm", QString("01"));
    f.linea("00001", "02", "5", "L1");
    f.linea("00002", "02", "2.5");
    f.linea("", "02", "3");      // no article: skipped
    f.linea("00001", "01", "1"); // to its own warehouse: both rows, no net change
    f.linea("00002", "02", "0"); // no quantity: skipped
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(movimientos(1), "S1:01:5 E2:02:5 S3:01:2.5 E4:02:2.5 S5:01:1 E6:01:1");
    EXPECT_EQ(sql("SELECT numlotei FROM linmovstock WHERE lineaparte = 2"), "L1");
    EXPECT_EQ(stock("00001"), "01=-5 02=5");
    EXPECT_EQ(sql("SELECT stock::float8 FROM vstockarticu WHERE codart = '00001'"), "0");
    EXPECT_EQ(f.aImpresos, (QList<qint64>{1}));
    // The grid shows the entry rows with their line numbers.
    f.mant->OnSkip();
    ASSERT_EQ(f.g->getNumFilas(), 3);
    EXPECT_EQ(f.g->getValueColByFila("lineaparte", 3).toDecimal(), DEC("6"));
    EXPECT_EQ(f.g->getValueColByFila("nombre", 1).toTexto().trimmed(), "Obrador");

    // Editing: the second line goes; exactly the others stay.
    ASSERT_TRUE(f.mant->editar());
    f.g->goTo(2);
    f.g->del();
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(movimientos(1), "S1:01:5 E2:02:5 S3:01:1 E4:01:1");
    EXPECT_EQ(stock("00002"), QString());

    // A second transfer takes the next number; deleting one takes its movements.
    ASSERT_TRUE(f.mant->nuevo());
    f.linea("00002", "01", "4");
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_EQ(f.cab->get("numparte").toDecimal(), DEC("2"));
    ASSERT_TRUE(f.mant->borrar());
    EXPECT_EQ(movimientos(2), QString());
    EXPECT_EQ(sql("SELECT count(*) FROM movalmacenes"), "1");
    EXPECT_EQ(movimientos(1), "S1:01:5 E2:02:5 S3:01:1 E4:01:1");
}

// The grid holds codes as the screen leaves them (the article's code padded
// to its 13 characters, the central warehouse as two blanks): the
// movements are stored as the documents store theirs, so that the stock per
// warehouse adds them up together.
TEST_F(MovAlmacen, ElTraspasoMueveElStockComoLosDocumentos)
{
    ejecutar("INSERT INTO articu (codart, descart, stockini) VALUES ('00004', 'Salchichón', 0)");
    // 10 received into 02, 3 sold from the central warehouse (documents leave it empty).
    ejecutar("INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, codart, alm, cantidad, fechamov) VALUES "
             "('EC', 'A', 1, 1, '00004', '02', 10, '2026-03-01'), ('SV', 'A', 1, 1, '00004', '', 3, '2026-03-02')");
    FormMov f(p.oMySQL.get());
    ASSERT_TRUE(f.mant->nuevo());
    f.cab->set("alm", QString("02"));
    f.linea("00004        ", "  ", "5", "L4          ");
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(sql("SELECT string_agg(e_s || '[' || codart || '][' || alm || '][' || numlotei || ']', ' ' "
                  "ORDER BY lineaparte) FROM linmovstock"),
              "S[00004][02][L4] E[00004][][L4]");
    QString cDescart;
    const QList<TFila> a = p.oAlmacenes->stockArticulo("00004", &cDescart);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].value(0).toTexto(), "");
    EXPECT_EQ(a[0].value(1).toTexto(), "Almacén CENTRAL");
    EXPECT_EQ(a[0].value(4).toDecimal(), DEC("2"));
    EXPECT_EQ(a[1].value(0).toTexto(), "02");
    EXPECT_EQ(a[1].value(4).toDecimal(), DEC("5"));
    EXPECT_EQ(sql("SELECT stock::float8 FROM vstockarticu WHERE codart = '00004'"), "7");
    EXPECT_EQ(sql("SELECT stock::float8 FROM vstocklote WHERE codart = '00004' AND numlotei = 'L4'"), "0");
    // Read back, the central warehouse shows its name.
    f.mant->OnSkip();
    ASSERT_EQ(f.g->getNumFilas(), 1);
    EXPECT_EQ(f.g->getValueColByFila("nombre", 1).toTexto().trimmed(), "Almacén CENTRAL");
}

TEST_F(MovAlmacen, OtroTerminalConLaSerieBloqueadaRecibeElAviso)
{
    // Another terminal is saving a transfer: it holds the series.
    auto otro = conexion();
    ASSERT_TRUE(otro->BeginTrans());
    TSerieNumeros s;
    s.cTabla = "movalmacenes";
    s.cCampo = "numparte";
    s.aClave = {{"tipomov", TValor(QString("MOV"))}};
    TNumerador n(otro.get(), s);
    ASSERT_EQ(n.bloquear(), TNumerador::TResultado::Asignado);
    FormMov f(p.oMySQL.get());
    ASSERT_TRUE(f.mant->nuevo());
    f.cab->set("alm", QString("01"));
    f.linea("00001", "02", "5");
    EXPECT_FALSE(f.mant->grabar());
    EXPECT_TRUE(ui.vio(TPublic::textoLockFile(FICHERO_MOV_ALMACEN)));
    EXPECT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(sql("SELECT count(*) FROM movalmacenes"), "0");
    EXPECT_EQ(sql("SELECT count(*) FROM linmovstock"), "0");
    otro->TerminarTrans(false, otro->aErrores().size());
    // Freed, the same save goes through, numbered 1.
    ui.olvidar();
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(movimientos(1), "S1:01:5 E2:02:5");
}

TEST_F(MovAlmacen, NumeroYAlmacenDeLaCabecera)
{
    ejecutar("INSERT INTO movalmacenes (tipomov, numparte, fecha, alm) VALUES ('MOV', 7, '2026-03-01', '01')");
    FormMov f(p.oMySQL.get());
    ASSERT_TRUE(f.mant->nuevo());
    EXPECT_EQ(f.cab->get("numparte").toDecimal(), DEC("8"));
    // A number already used gives way to the next.
    f.cab->set("numparte", 7);
    EXPECT_TRUE(f.mant->validNumAlb());
    EXPECT_TRUE(ui.vio(MSG_NUMERO_MOV_EXISTE));
    EXPECT_EQ(f.cab->get("numparte").toDecimal(), DEC("8"));
    f.cab->set("numparte", 0);
    EXPECT_FALSE(f.mant->validNumAlb());
    EXPECT_EQ(f.cab->get("numparte").toDecimal(), DEC("1"));
    f.cab->set("alm", QString("09"));
    ui.olvidar();
    EXPECT_FALSE(f.mant->validAlmacen());
    EXPECT_TRUE(ui.vio(MSG_ALMACEN_NO_EXISTE.arg("09")));
    f.cab->set("alm", QString("02"));
    EXPECT_TRUE(f.mant->validAlmacen());
    EXPECT_EQ(f.cab->get("nombre").toTexto().trimmed(), "Obrador");
    // The batch picker needs an article and a quantity.
    f.linea("", "01", "0");
    ui.olvidar();
    EXPECT_FALSE(f.mant->BuscaLote());
    EXPECT_TRUE(ui.vio(MSG_LOTE_SIN_ARTICULO));
    f.mant->cancelar();
}

TEST_F(MovAlmacen, LaPaginaDelMenuGrabaElMovimiento)
{
    VentanaGestion v(p);
    auto* f = v.abrir<TFormMovAlmacen>(QStringLiteral("FAlmacenesMov"));
    ASSERT_NE(f, nullptr);
    f->oMant->bImprimir = nullptr;
    TfrmPadreFicha2* pg = f->oPadre;
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    EXPECT_EQ(f->texto("numparte").trimmed(), "1");
    f->edit("alm")->setText("01");
    TZorvLineas& g = *f->oGrid;
    g.goCelda(1, g.nColByNameField("codart"));
    ASSERT_TRUE(g.iniciaEdicion());
    ASSERT_TRUE(g.terminaEdicion(TValor("00001")));
    EXPECT_EQ(g.get("concepto").toTexto().trimmed(), "Lomo");
    g.set("alm", QString("02"));
    g.set("cantidad", DEC("3"));
    // Every column is titled in words, none by its field's name.
    for (const TColumnaBrowse& c : f->oBrwLineas->aCols())
        EXPECT_NE(c.cHeader, c.cCargo) << c.cHeader.toStdString();
    CAPTURAR(v.w, QStringLiteral("movimiento_almacenes"));
    ui.responder(true);
    TECLA(pg, Qt::Key_F10);
    EXPECT_EQ(movimientos(1), "S1:01:3 E2:02:3");
    // A new one starts at once, with the next number and no lines.
    EXPECT_TRUE(pg->lEditando());
    EXPECT_EQ(f->texto("numparte").trimmed(), "2");
    EXPECT_TRUE(f->oGrid->get("codart").toTexto().trimmed().isEmpty());
}

// A made article that leaves a warehouse is made there first: the transfer
// writes its entry part and the exit part of its recipe in the exit
// warehouse. Saved again the parts are written anew, deleted they go, and a
// delivery note of the same number leaves them alone.
TEST_F(MovAlmacen, ArticuloFabricadoDejaSusPartesDeFabricacion)
{
    ejecutar("INSERT INTO articu (codart, descart, fabri, umedida, stockini) VALUES "
             "('HAMB', 'Hamburguesa', 'S', 'KG', 0), ('CARNE', 'Carne', 'N', 'KG', 0), "
             "('GRASA', 'Grasa', 'N', 'KG', 0);"
             "INSERT INTO escanda (escanda, ficha, descart, tkilos) VALUES ('HAMB', 1, 'Hamburguesa', 10);"
             "INSERT INTO linesc (escanda, ficha, linea, codart, descart, cantidad) VALUES "
             "('HAMB', 1, 1, 'CARNE', 'Carne', 6), ('HAMB', 1, 2, 'GRASA', 'Grasa', 4)");
    auto partes = [this] {
        return sql("SELECT string_agg(e_s || ':' || trim(codart) || ':' || alm || ':' || cantidad::float8, ' ' "
                   "ORDER BY numparte, lineaparte) FROM linmovstock WHERE tipomov = 'FAB'");
    };
    FormMov f(p.oMySQL.get());
    ASSERT_TRUE(f.mant->nuevo());
    f.cab->set("alm", QString("01"));
    f.linea("00001", "02", "1");
    f.linea("HAMB", "02", "2.5");
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(partes(), "E:HAMB:01:2.5 S:CARNE:01:1.5 S:GRASA:01:1");
    EXPECT_EQ(stock("HAMB"), "01=0 02=2.5");

    ASSERT_TRUE(f.mant->editar());
    f.g->goTo(2);
    f.g->set("cantidad", DEC("5"));
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(partes(), "E:HAMB:01:5 S:CARNE:01:3 S:GRASA:01:2");

    ASSERT_TRUE(TMantPartesAuto(p.oMySQL.get()).borraFabricacionAlb(QString(), 1));
    EXPECT_EQ(partes(), "E:HAMB:01:5 S:CARNE:01:3 S:GRASA:01:2");
    ASSERT_TRUE(f.mant->borrar());
    EXPECT_EQ(partes(), QString());
}
