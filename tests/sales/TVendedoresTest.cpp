// Salesmen on the real server: the next code, a typed code already in use
// replaced at save time, the commission lines per family or article, and
// the record page from its menu entry, saved and found again.
#include "PruebaVentas.h"

#include "db/TMySQLdataset.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/PantallasPrueba.h"
#include "sales/TmantVendedor.h"
#include "sales/forms/TFormVendedor.h"
#include "ui/TEdit.h"

namespace {

std::unique_ptr<TMySQLdataset> abrirTabla(TPGconnection* c, const QString& cTabla)
{
    auto d = std::make_unique<TMySQLdataset>(c, cTabla);
    EXPECT_TRUE(d->Open());
    return d;
}

bool VENDEDORES(const ContextoVentas& c, const QStringList& a)
{
    QStringList v;
    for (const QString& x : a)
        v << "('" + x + "', 'Vendedor " + x + "')";
    return c.ejecutar("DELETE FROM vende") &&
           (a.isEmpty() || c.ejecutar("INSERT INTO vende (vende, nomvende) VALUES " + v.join(',')));
}

} // namespace

// The next code: the highest read as a number plus one, three digits.
TEST(TmantVendedor, SiguienteCodigo)
{
    const struct {
        QStringList aExisten;
        const char* cSiguiente;
    } aCasos[] = {
        {{}, "001"},
        {{"001", "002", "007"}, "008"},
        {{"01", "02"}, "003"},
        {{"009", "010"}, "011"},
    };
    PREPARA_VENTAS(bd);
    for (const auto& k : aCasos) {
        SCOPED_TRACE(S(k.aExisten.join(',')));
        ASSERT_TRUE(VENDEDORES(ctx, k.aExisten));
        auto ds = abrirTabla(ctx.con(), "vende");
        TmantVendedor m(ds.get());
        EXPECT_EQ(S(m.sigNumVendedor()), k.cSiguiente);
    }
}

// A new salesman whose code ("002") is in use is saved as "008", not as a
// lower free code; a code still free is kept; its lines take its code and
// their positions.
TEST(TmantVendedor, CodigoOcupadoAlGrabar)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(VENDEDORES(ctx, {"001", "002", "007"}));
    auto ds = abrirTabla(ctx.con(), "vende");
    TmantVendedor m(ds.get());
    ds->bPreSaveRelations = [&m](TMySQLdataset&) { return m.OnPresaveRelationsVendedor(); };
    ds->AddNew();
    ASSERT_TRUE(m.OnPreNew());
    EXPECT_EQ(S(ds->get("vende").toTexto()), "008");
    ds->set("vende", TValor("002"));
    ds->set("nomvende", TValor("Nuevo"));
    ASSERT_TRUE(ds->Save()) << S(ctx.con()->textoErrores());
    EXPECT_EQ(S(ctx.texto("SELECT vende FROM vende WHERE nomvende = 'Nuevo'")), "008");
    ds->AddNew();
    ds->set("vende", TValor("005"));
    ds->set("nomvende", TValor("Otro"));
    ASSERT_TRUE(ds->Save());
    EXPECT_EQ(S(ctx.texto("SELECT vende FROM vende WHERE nomvende = 'Otro'")), "005");
}

// Family and article exclude each other on a line: the picker's family
// clears the article, a valid article clears the family; a family typed in
// its cell leaves the article; an unknown code is refused, clears the other
// code and the description, and leaves the commission values alone.
TEST(TmantVendedor, FamiliaOArticuloPorLinea)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO familias (familia, familia1, familia2) VALUES ('0102', 'Carnes', 'Cerdo')"));
    auto ds = abrirTabla(ctx.con(), "vende");
    TmantVendedor m(ds.get());
    TEstructura s = abrirTabla(ctx.con(), "lvende")->aFieldsInfo();
    s << TCampoSQL{QStringLiteral("descripcion"), QStringLiteral("C"), 100, 0};
    TZorvLineas g(s);
    g.aPropColumns = TmantVendedor::propiedadesLineas();
    g.setCargosBrowse({"familia", "codart", "descripcion", "porcomi", "ptscomi"});
    m.oLineas.conectar(g);
    g.Create();
    g.enableEdit();
    // An article line; the picker chooses a family: the article goes.
    TValor a("A1");
    ASSERT_TRUE(g.getColByNameField("codart")->execValid(a));
    g.set("codart", a);
    EXPECT_EQ(S(g.get("descripcion").toTexto().trimmed()), "Manzanas");
    ui.responderDialogo(DIALOGO_SELECFAM, [](QVariantMap& d) {
        d["familia"] = "0102";
        return 1;
    });
    m.oLineas.BuscaFam(*g.getColByNameField("familia"));
    EXPECT_EQ(S(g.get("familia").toTexto()), "0102");
    EXPECT_EQ(S(g.get("codart").toTexto()), "");
    EXPECT_EQ(S(g.get("descripcion").toTexto().trimmed()), "Carnes : Cerdo :  :");
    // A valid article typed on the family line: the family goes.
    g.set("porcomi", TValor(D("3")));
    TValor b("A2");
    ASSERT_TRUE(g.getColByNameField("codart")->execValid(b));
    g.set("codart", b);
    EXPECT_EQ(S(g.get("familia").toTexto()), "");
    EXPECT_EQ(g.get("porcomi").toDecimal(), D("3"));

    // Codes typed in their cells, on a line holding an article, a family
    // and both values.
    const struct {
        const char* nombre;
        const char* columna;
        const char* codigo;
        bool lValido;
        const char* familia;
        const char* codart;
        const char* descripcion;
    } aCasos[] = {
        {"familia tecleada", "familia", "0102", true, "0102", "A2", "Carnes : Cerdo :  :"},
        {"familia que no existe", "familia", "ZZ", false, "ZZ", "", ""},
        {"artículo que no existe", "codart", "ZZ", false, "", "ZZ", ""},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nombre);
        g.set("familia", TValor("0101"));
        g.set("codart", TValor("A2"));
        g.set("descripcion", TValor("antes"));
        g.set("porcomi", TValor(D("3")));
        g.set("ptscomi", TValor(D("1.25")));
        TValor v(k.codigo);
        EXPECT_EQ(g.getColByNameField(k.columna)->execValid(v), k.lValido);
        g.set(k.columna, v);
        EXPECT_EQ(S(g.get("familia").toTexto().trimmed()), k.familia);
        EXPECT_EQ(S(g.get("codart").toTexto().trimmed()), k.codart);
        EXPECT_EQ(S(g.get("descripcion").toTexto().trimmed()), k.descripcion);
        EXPECT_EQ(g.get("porcomi").toDecimal(), D("3"));
        EXPECT_EQ(g.get("ptscomi").toDecimal(), D("1.25"));
    }
}

// The page from its menu entry: a new salesman with two lines, saved,
// then found through the pick list "Fichero de vendedores".
TEST(TFormVendedor, FichaDesdeElMenuGrabadaYEncontrada)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO familias (familia, familia1) VALUES ('01', 'Carnes')"));
    VentanaGestion v(*ctx.p);
    INSTALARVENDEDORESQT();
    auto* f = v.abrir<TFormVendedor>(QStringLiteral("FVendedores"));
    ASSERT_NE(f, nullptr);
    TfrmPadreFicha2* pg = f->oPadre;
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    EXPECT_EQ(S(f->texto("vende")), "003"); // after "01" and "02"
    f->edit("nomvende")->setText(QStringLiteral("Marta"));
    f->oDs->set("porcomi", TValor(D("2.5")));
    TZorvLineas& g = *f->oLineas->oLineas;
    g.set("familia", TValor("01"));
    g.set("porcomi", TValor(D("4")));
    g.add();
    g.goTo(g.getNumFilas());
    g.set("codart", TValor("A1"));
    g.set("ptscomi", TValor(D("0.5")));
    CAPTURAR(v.w, QStringLiteral("ficha_vendedor"));
    ui.responder(true); // "¿Desea Grabar?"
    TECLA(pg, Qt::Key_F10);
    EXPECT_EQ(S(ctx.texto("SELECT vende || '|' || nomvende || '|' || porcomi FROM vende WHERE nomvende = 'Marta'")),
              "003|Marta|2.50");
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(vende || ':' || linea || ':' || coalesce(familia, '') || ':' || coalesce(codart, '') || ':' || "
                          "porcomi::numeric(9,2) || ':' || ptscomi::numeric(9,2), ' ' ORDER BY linea) FROM lvende")),
              "003:1:01::4.00:0.00 003:2::A1:0.00:0.50");
    TECLA(pg, Qt::Key_Escape); // the next new record, untouched: left without a question
    ASSERT_TRUE(pg->lMenuInicio());
    // Found through the pick list.
    ui.responderDialogo("scanmini", [](QVariantMap& d) {
        EXPECT_EQ(d.value("titulo").toString(), TIT_VENDEDORES);
        d["fila"] = 1; // "003" sorts before "01"
        return 1;
    });
    TECLA(pg, Qt::Key_B);
    ASSERT_TRUE(pg->lConsulta());
    EXPECT_EQ(S(f->texto("nomvende")), "Marta");
    EXPECT_EQ(f->oLineas->oLineas->getNumFilas(), 2);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}
