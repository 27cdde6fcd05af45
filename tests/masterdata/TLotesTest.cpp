// The batch choice of a document line: the stock the list shows once the
// document on screen is counted, and the split of a line over the batches
// (earliest expiry first) with the temporary batch taking what is missing.
#include "MaestrosPrueba.h"
#include "PantallasPrueba.h"

#include "documents/TZorvLineas.h"
#include "masterdata/TMantLoteSelec.h"
#include "masterdata/forms/TFormLoteSelec.h"

#include <QTableWidget>

namespace {

class Lotes : public MaestrosPG {
protected:
    void SetUp() override
    {
        MaestrosPG::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ejecutar("INSERT INTO articu (codart, descart) VALUES ('00001', 'Lomo')");
        g = std::make_unique<TZorvLineas>(TEstructura{{"codart", "C", 13, 0},
                                                      {"concepto", "C", 50, 0},
                                                      {"cantidad", "N", 19, 6},
                                                      {"numlotei", "C", 20, 0},
                                                      {"fcaduca", "D", 8, 0},
                                                      {"servido", "N", 19, 6},
                                                      {"largo", "N", 19, 6}},
                                          TEmpresaDoc::porDefecto());
        g->aPropColumns = {{"codart"}, {"concepto"}, {"cantidad"}, {"numlotei"}, {"fcaduca"}, {"servido"}, {"largo"}};
        g->setCargosBrowse({"codart", "concepto", "cantidad", "numlotei", "fcaduca", "servido", "largo"});
        g->Create();
        g->enableEdit();
        g->zap();
    }
    // A batch entry of the article (stock part).
    void entrada(const char* cLote, QDate dCaduca, const char* cCantidad)
    {
        ++nLinea;
        ejecutar(QString("INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, tipodoc, codart, cantidad, "
                         "numlotei, fcaduca, fecha) VALUES ('E', 'INV', 1, %1, 'CI', '00001', %2, '%3', '%4', '2026-03-01')")
                     .arg(nLinea)
                     .arg(cCantidad, cLote, dCaduca.toString(Qt::ISODate)));
    }
    void linea(const char* cCantidad, const char* cLote = "")
    {
        g->add();
        g->goTo(g->getNumFilas());
        g->set("codart", QString("00001"));
        g->set("cantidad", DEC(cCantidad));
        g->set("numlotei", QString(cLote));
    }
    TParamLoteSelec param(const char* cCantidad)
    {
        TParamLoteSelec p;
        p.cTitulo = "Selección de lote [ Lomo ]";
        p.oLineas = g.get();
        p.codart = "00001";
        p.nCantidad = DEC(cCantidad);
        p.lAlta = true;
        return p;
    }
    // Rows of the grid: batch and quantity.
    QList<QPair<QString, TDecimal>> filas() const
    {
        QList<QPair<QString, TDecimal>> a;
        for (int i = 1; i <= g->getNumFilas(); ++i)
            a << qMakePair(g->getValueColByFila("numlotei", i).toTexto().trimmed(),
                           g->getValueColByFila("cantidad", i).toDecimal());
        return a;
    }

    std::unique_ptr<TZorvLineas> g;
    int nLinea = 0;
};

} // namespace

TEST_F(Lotes, ElegirUnLoteReparteLaLineaPorOrdenDeCaducidad)
{
    struct Caso {
        const char* cNombre;
        const char* cCantidad;
        int nFilaElegida;
        QList<QPair<QString, TDecimal>> aEsperado;
    };
    // Batches A (1 March, 4) and B (5 March, 3).
    entrada("A", QDate(2026, 3, 1), "4");
    entrada("B", QDate(2026, 3, 5), "3");
    const QList<Caso> aCasos{
        {"un lote basta", "3", 0, {{"A", DEC("3")}}},
        {"dos lotes y el pendiente", "10", 0, {{"A", DEC("4")}, {"B", DEC("3")}, {LOTE_PENDIENTE, DEC("3")}}},
        {"el segundo lote y luego el primero", "5", 1, {{"B", DEC("3")}, {"A", DEC("2")}}},
        {"justo los dos", "7", 0, {{"A", DEC("4")}, {"B", DEC("3")}}},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        g->zap();
        linea(c.cCantidad);
        TMantLoteSelec m(p.oMySQL.get(), param(c.cCantidad));
        ASSERT_TRUE(m.create());
        ASSERT_EQ(m.nFilas(), 2);
        EXPECT_EQ(m.fila(0).numlotei, "A");
        EXPECT_TRUE(m.seleccionaLote(c.nFilaElegida));
        EXPECT_EQ(filas(), c.aEsperado);
        // The split lines carry their batch's expiry.
        for (int i = 1; i <= g->getNumFilas(); ++i)
            if (g->getValueColByFila("numlotei", i).toTexto().trimmed() == u"B") {
                EXPECT_EQ(g->getValueColByFila("fcaduca", i).toFecha(), QDate(2026, 3, 5));
            }
    }
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}

TEST_F(Lotes, LaPantallaYElAlbaranGuardadoCuentanUnaSolaVez)
{
    entrada("A", QDate(2026, 3, 1), "10");
    entrada("B", QDate(2026, 3, 5), "3");
    // Another line on screen already takes 4 of A.
    linea("4", "A");
    linea("2");
    {
        TMantLoteSelec m(p.oMySQL.get(), param("2"));
        ASSERT_TRUE(m.create());
        EXPECT_EQ(m.fila(0).stock, DEC("6"));
        EXPECT_EQ(m.fila(0).stockteorico, DEC("4"));
        EXPECT_EQ(m.tStock, DEC("9"));
    }
    // A saved delivery note took 5 of A: editing it, its own 5 are given back.
    ejecutar("INSERT INTO lineasdoc (tipodoc, seriealb, numalb, codart, cantidad, numlotei, fcaduca, fechamov) "
             "VALUES ('SV', 'A', 7, '00001', 5, 'A', '2026-03-01', '2026-03-02')");
    g->zap();
    linea("5", "A");
    linea("1");
    TParamLoteSelec x = param("1");
    x.lAlta = false;
    x.seriealb = "A";
    x.numalb = 7;
    TMantLoteSelec m(p.oMySQL.get(), x);
    ASSERT_TRUE(m.create());
    // 10 in, 5 on the saved note given back, 5 on the screen's line: 5 left.
    EXPECT_EQ(m.fila(0).stock, DEC("5"));
    // A return of 2 adds to every batch.
    TMantLoteSelec d(p.oMySQL.get(), param("-2"));
    ASSERT_TRUE(d.create());
    for (int i = 0; i < d.nFilas(); ++i)
        EXPECT_EQ(d.fila(i).stockteorico, d.fila(i).stock + DEC("2"));
}

TEST_F(Lotes, SinStockYRechazos)
{
    entrada("A", QDate(2026, 3, 1), "4");
    entrada("V", QDate(2026, 2, 1), "0"); // used up
    linea("0");
    {
        TMantLoteSelec m(p.oMySQL.get(), param("0"));
        EXPECT_FALSE(m.create());
        EXPECT_TRUE(ui.vio(MSG_CANTIDAD_CERO));
    }
    g->zap();
    linea("6");
    TMantLoteSelec m(p.oMySQL.get(), param("6"));
    ASSERT_TRUE(m.create());
    // The used-up batch is only in the whole list, and cannot be taken.
    ASSERT_EQ(m.nFilas(), 1);
    m.setLoteDisponibleOnOFF();
    ASSERT_EQ(m.nFilas(), 2);
    EXPECT_EQ(m.fila(0).numlotei, "V");
    ui.olvidar();
    EXPECT_FALSE(m.seleccionaLote(0));
    EXPECT_TRUE(ui.vio(MSG_LOTE_SIN_STOCK));
    // Not enough: the batch gives its 4, the temporary batch the other 2.
    m.setLoteDisponibleOnOFF();
    EXPECT_TRUE(m.seleccionaLote(0));
    EXPECT_EQ(filas(), (QList<QPair<QString, TDecimal>>{{"A", DEC("4")}, {LOTE_PENDIENTE, DEC("2")}}));
    // The temporary batch is offered once.
    ui.olvidar();
    m.clickCreaLoteTemporal();
    EXPECT_TRUE(ui.vio(MSG_YA_EXISTE_TEMPORAL));
    // Manufacturing: a batch that does not cover the line is refused.
    g->zap();
    linea("0");
    g->set("servido", DEC("6"));
    TParamLoteSelec f = param("6");
    f.lLoteFabricacion = true;
    TMantLoteSelec mf(p.oMySQL.get(), f);
    ASSERT_TRUE(mf.create());
    ui.olvidar();
    EXPECT_FALSE(mf.seleccionaLote(0));
    EXPECT_TRUE(ui.vio(MSG_LOTE_INSUFICIENTE));
    // An article without batches is offered the temporary batch alone.
    ejecutar("INSERT INTO articu (codart, descart) VALUES ('00002', 'Pan')");
    TParamLoteSelec s = param("1");
    s.codart = "00002";
    TMantLoteSelec ms(p.oMySQL.get(), s);
    ASSERT_TRUE(ms.create());
    ASSERT_EQ(ms.nFilas(), 1);
    EXPECT_EQ(ms.fila(0).numlotei, LOTE_PENDIENTE);
    EXPECT_EQ(ms.fila(0).fcaduca, QDate(2026, 3, 10));
}

// The way other documents call it: ELEGIRLOTE and the dialog of the port.
TEST_F(Lotes, ElDialogoSeAbrePorElPuertoYSeVe)
{
    entrada("A", QDate(2026, 3, 1), "4");
    entrada("B", QDate(2026, 3, 5), "3");
    linea("5");
    ui.responderDialogo(DLG_LOTESELEC, [](QVariantMap& d) {
        auto* m = d.value("mant").value<TMantLoteSelec*>();
        return m && m->seleccionaLote(0) ? 1 : 2;
    });
    EXPECT_EQ(ELEGIRLOTE(p.oMySQL.get(), param("5")), 1);
    EXPECT_EQ(filas(), (QList<QPair<QString, TDecimal>>{{"A", DEC("4")}, {"B", DEC("1")}}));
    // The screen.
    g->zap();
    linea("5");
    TMantLoteSelec m(p.oMySQL.get(), param("5"));
    ASSERT_TRUE(m.create());
    m.setLoteDisponibleOnOFF();
    TFormLoteSelec f(&m);
    ASSERT_EQ(f.oBrw->rowCount(), 2);
    EXPECT_TRUE(f.oBrw->item(0, 4)->text().trimmed().startsWith("4")) << f.oBrw->item(0, 4)->text().toStdString();
    CAPTURAR(f, "TFormLoteSelec");
}
