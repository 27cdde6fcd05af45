// The lines grid without its widget: cursor moves, rows, the edit protocol
// and its hooks, cell access by name, column helpers.
#include "DocumentoPrueba.h"

#include "support/GuionPrueba.h"

namespace {

// A grid over the lines structure with the columns of a sale screen.
struct Rejilla {
    TZorvLineas l{ESTRUCTURALINEAS(), TEmpresaDoc::porDefecto()};
    QStringList aTraza;

    Rejilla()
    {
        l.aPropColumns = {{"codart", QString(13, u'X')},
                          {"cantidad"},
                          {"precioii"},
                          {"tlineaii", QVariant(), QString(), true, false},
                          {"fcaduca"}};
        l.setCargosBrowse({"codart", "cantidad", "precioii", "tlineaii", "fcaduca"});
        l.bPreAddLinea = [this](TZorvLineas&) { return traza("preAdd"); };
        l.bPostAddLinea = [this](TZorvLineas& o) { return traza("postAdd " + QString::number(o.recno())); };
        l.bPreInsLinea = [this](TZorvLineas&) { return traza("preIns"); };
        l.bPostInsLinea = [this](TZorvLineas&) { return traza("postIns"); };
        l.bPermiteDelLinea = [this](TZorvLineas&) { return traza("permiteDel"); };
        l.bPreDelLinea = [this](TZorvLineas& o) { return traza("preDel " + QString::number(o.recno())); };
        l.bPostDelLinea = [this](TZorvLineas&) { return traza("postDel"); };
        l.bPreModiLinea = [this](TZorvLineas&, TColLineas& c) { return traza("preModi " + c.cName); };
        l.bPostModiLinea = [this](TZorvLineas&, const QString& c, const TValor& v) {
            return traza("postModi " + c + "=" + v.toTexto().trimmed());
        };
        l.bSaltaFila = [this](TZorvLineas& o, bool lReset, const QString& cCausa) {
            return traza(QString("salta %1 %2 %3").arg(o.recno()).arg(lReset).arg(cCausa));
        };
        l.Create();
    }
    bool traza(const QString& c)
    {
        aTraza << c;
        return true;
    }
};

} // namespace

// Enter in the last editable cell of the last line adds a blank line and
// goes to its first editable cell; a refused add stops the move.
TEST(ZorvLineas, AvanceAnadeLinea)
{
    Rejilla r;
    r.l.enableEdit(); // an empty grid gets a blank line
    ASSERT_EQ(r.l.getNumFilas(), 1);
    EXPECT_EQ(r.aTraza, QStringList({"preAdd", "postAdd 1", "salta 1 1 AddLinea"}));
    EXPECT_EQ(r.l.nColAt(), 1);
    r.aTraza.clear();
    r.l.goCelda(1, r.l.nColByNameField("precioii"));
    r.l.GoRight(); // tlineaii is read-only: on to fcaduca
    EXPECT_EQ(r.l.nColAt(), r.l.nColByNameField("fcaduca"));
    r.l.GoRight();
    EXPECT_EQ(r.l.getNumFilas(), 2);
    EXPECT_EQ(r.l.recno(), 2);
    EXPECT_EQ(r.l.nColAt(), 1);
    EXPECT_EQ(r.aTraza, QStringList({"preAdd", "postAdd 2", "salta 1 1 AddLinea", "salta 2 0 "}));

    // Without the row-change hook on adding.
    r.aTraza.clear();
    r.l.lDisableSaltaLineaInADD = true;
    r.l.goCelda(2, r.l.nColByNameField("fcaduca"));
    r.l.GoRight();
    EXPECT_EQ(r.l.recno(), 3);
    EXPECT_EQ(r.aTraza, QStringList({"preAdd", "postAdd 3"}));

    r.l.bPreAddLinea = [](TZorvLineas&) { return false; };
    r.l.goCelda(3, r.l.nColByNameField("fcaduca"));
    r.l.GoRight();
    EXPECT_EQ(r.l.getNumFilas(), 3);
    EXPECT_EQ(r.l.recno(), 3);
    EXPECT_EQ(r.l.nColAt(), r.l.nColByNameField("fcaduca"));

    // Left from the first column goes to the row above; from the first cell it stays there.
    r.l.goCelda(3, 1);
    r.l.GoLeft();
    EXPECT_EQ(r.l.recno(), 2);
    EXPECT_EQ(r.l.nColAt(), r.l.nColByNameField("fcaduca"));
    r.l.goCelda(1, 1);
    r.l.GoLeft();
    EXPECT_EQ(r.l.recno(), 1);
    EXPECT_EQ(r.l.nColAt(), 1);
}

TEST(ZorvLineas, InsertarYBorrar)
{
    Rejilla r;
    r.l.enableEdit();
    r.l.setValueCol("codart", QString("A"));
    r.l.add();
    r.l.goTo(2);
    r.l.setValueCol("codart", QString("B"));
    r.aTraza.clear();
    r.l.goTo(2);
    ASSERT_TRUE(r.l.insert());
    EXPECT_EQ(r.aTraza, QStringList({"preIns", "postIns"}));
    EXPECT_EQ(r.l.getAvalueCol("codart"), (QList<TValor>{QString("A"), QString(""), QString("B")}));
    EXPECT_EQ(r.l.recno(), 2);

    // A refusal of either hook keeps the row.
    r.l.bPermiteDelLinea = [](TZorvLineas&) { return false; };
    EXPECT_FALSE(r.l.del());
    EXPECT_EQ(r.l.getNumFilas(), 3);
    r.l.bPermiteDelLinea = nullptr;
    r.aTraza.clear();
    ASSERT_TRUE(r.l.del());
    EXPECT_EQ(r.aTraza, QStringList({"preDel 2", "postDel"}));
    EXPECT_EQ(r.l.getAvalueCol("codart"), (QList<TValor>{QString("A"), QString("B")}));

    // The only line deleted leaves one blank line, prepared like a new one.
    r.l.goTo(1);
    r.l.del();
    r.aTraza.clear();
    ASSERT_TRUE(r.l.del());
    EXPECT_EQ(r.l.getNumFilas(), 1);
    EXPECT_TRUE(r.l.getValueCol("codart").toTexto().trimmed().isEmpty());
    EXPECT_EQ(r.aTraza, QStringList({"preDel 1", "postAdd 1", "postDel"}));
}

// The edit protocol: pre-hook when the edit starts, the form's validation
// (which may substitute the value), the write, the post-hook; a refused or
// cancelled edit leaves the cell and gives the line back as it was.
TEST(ZorvLineas, EdicionYGanchos)
{
    Rejilla r;
    r.l.setMetodo("validCodart", [](TColLineas& c, TValor& v) {
        if (v.toTexto().trimmed() == "X")
            return false;
        if (v.toTexto().trimmed() == "corto")
            c.changeValue(QString("ART-CORTO"));
        return true;
    });
    r.l.aPropColumns[0].cValid = "validCodart";
    r.l.Create();
    r.l.enableEdit();
    r.aTraza.clear();

    struct {
        const char* tecleado;
        bool lValido;
        const char* celda;
        QStringList traza;
    } aCasos[] = {
        {"A1", true, "A1", {"preModi codart", "postModi codart=A1"}},
        {"corto", true, "ART-CORTO", {"preModi codart", "postModi codart=ART-CORTO"}},
        {"X", false, "ART-CORTO", {"preModi codart", "postModi codart=ART-CORTO"}},
    };
    for (const auto& k : aCasos) {
        r.aTraza.clear();
        r.l.goCelda(1, 1);
        ASSERT_TRUE(r.l.iniciaEdicion());
        EXPECT_EQ(r.l.terminaEdicion(QString(k.tecleado)), k.lValido) << k.tecleado;
        EXPECT_EQ(r.l.getValueColByFila("codart", 1).toTexto().trimmed(), QString(k.celda));
        EXPECT_EQ(r.aTraza, k.traza) << k.tecleado;
        // A valid value moves the cursor right.
        EXPECT_EQ(r.l.nColAt(), k.lValido ? 2 : 1);
    }

    // Cancelled: the line goes back with the value it had.
    r.aTraza.clear();
    r.l.goCelda(1, 1);
    ASSERT_TRUE(r.l.iniciaEdicion());
    r.l.cancelaEdicion();
    EXPECT_EQ(r.aTraza, QStringList({"preModi codart", "postModi codart=ART-CORTO"}));

    // Code that handled the line asks to skip the validation once: nothing is
    // written, and the line goes back as that code left it.
    r.aTraza.clear();
    ASSERT_TRUE(r.l.iniciaEdicion());
    r.l.setNovalid();
    EXPECT_FALSE(r.l.terminaEdicion(QString("B")));
    EXPECT_EQ(r.l.getValueColByFila("codart", 1).toTexto().trimmed(), "ART-CORTO");
    EXPECT_EQ(r.aTraza, QStringList({"preModi codart", "postModi codart=ART-CORTO"}));
    EXPECT_TRUE(r.l.lValid);

    // A validation that already put the line back turns the post-edit step off.
    r.l.setMetodo("validCodart", [&r](TColLineas&, TValor&) {
        r.l.lEvalPostedit = false;
        return true;
    });
    r.aTraza.clear();
    ASSERT_TRUE(r.l.iniciaEdicion());
    EXPECT_TRUE(r.l.terminaEdicion(QString("C")));
    EXPECT_EQ(r.aTraza, QStringList({"preModi codart"}));

    // bWhen refuses, read-only columns and a read-only grid do not edit.
    r.l.bWhen = [](TZorvLineas&, TColLineas& c) { return c.cName != "cantidad"; };
    r.l.goCelda(1, r.l.nColByNameField("cantidad"));
    EXPECT_FALSE(r.l.iniciaEdicion());
    r.l.goCelda(1, r.l.nColByNameField("tlineaii"));
    EXPECT_FALSE(r.l.iniciaEdicion());
    r.l.disableEdit();
    r.l.goCelda(1, 1);
    EXPECT_FALSE(r.l.iniciaEdicion());

    // An empty date is refused.
    r.l.enableEdit();
    r.l.goCelda(1, r.l.nColByNameField("fcaduca"));
    ASSERT_TRUE(r.l.iniciaEdicion());
    EXPECT_FALSE(r.l.terminaEdicion(QDate()));
    ASSERT_TRUE(r.l.iniciaEdicion());
    EXPECT_TRUE(r.l.terminaEdicion(QDate(2026, 3, 1)));
    EXPECT_EQ(r.l.getValueColByFila("fcaduca", 1).toFecha(), QDate(2026, 3, 1));
}

// Cells by name reach the current row, or the explicit row while it is set.
// Text in a number cell ("dos" as a quantity) is refused with a message and
// the cell keeps its value: read as 0 it would empty (or delete) the line.
// A number typed as text is taken as that number.
TEST(ZorvLineas, TextoQueNoEsNumeroNoCambiaLaCelda)
{
    GuionPrueba ui;
    Rejilla r;
    r.l.enableEdit();
    r.l.goCelda(1, r.l.nColByNameField("cantidad"));
    ASSERT_TRUE(r.l.iniciaEdicion());
    ASSERT_TRUE(r.l.terminaEdicion(TDecimal(3)));
    const struct {
        const char* tecleado;
        bool lValido;
        const char* cantidad;
    } aCasos[] = {{"dos", false, "3"}, {" 2.5 ", true, "2.5"}, {"", true, "0"}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.tecleado);
        ui.olvidar();
        r.aTraza.clear();
        r.l.goCelda(1, r.l.nColByNameField("cantidad"));
        ASSERT_TRUE(r.l.iniciaEdicion());
        EXPECT_EQ(r.l.terminaEdicion(QString::fromUtf8(k.tecleado)), k.lValido);
        EXPECT_EQ(r.l.getValueColByFila("cantidad", 1).toDecimal(), TDecimal::val(QString::fromLatin1(k.cantidad)));
        if (k.lValido) {
            EXPECT_TRUE(ui.vistos().empty());
        } else {
            ASSERT_EQ(ui.vistos().size(), 1u);
            EXPECT_EQ(ui.vistos()[0].texto, MSG_CELDA_NO_NUMERO.arg(QString::fromUtf8(k.tecleado)));
            // The line goes back to the totals as it was.
            EXPECT_EQ(r.aTraza, QStringList({"preModi cantidad", "postModi cantidad=3"}));
        }
    }
}

TEST(ZorvLineas, CeldasPorNombre)
{
    Rejilla r;
    r.l.setFilas({{QString("A"), QString(), DEC("1")}, {QString("B"), QString(), DEC("2")}});
    r.l.goTo(2);
    EXPECT_EQ(r.l.get("CANTIDAD").toDecimal(), DEC("2"));
    r.l.set("cantidad", DEC("5"));
    EXPECT_TRUE(r.l.getModified());
    r.l.lNorefreshSetValueCOL = true;
    r.l.nLineaSetValueProcesada = 1;
    EXPECT_EQ(r.l.get("codart").toTexto(), "A");
    r.l.set("cantidad", DEC("7"));
    r.l.lNorefreshSetValueCOL = false;
    EXPECT_EQ(r.l.getAvalueCol("cantidad"), (QList<TValor>{DEC("7"), DEC("5")}));
    EXPECT_EQ(r.l.getValueColLineaAnterior("codart").toTexto(), "A");
    EXPECT_TRUE(r.l.get("nocampo").esNulo());
    // A value not given writes the column's blank.
    r.l.setValueCol("cantidad");
    EXPECT_EQ(r.l.get("cantidad"), TValor(TDecimal(0)));
}

TEST(ZorvLineas, AyudasDeColumna)
{
    GuionPrueba ui;
    Rejilla r;
    r.l.setFilas({{QString("A "), QString(), DEC("1.5")},
                  {QString(" "), QString(), DEC("0")},
                  {QString("a"), QString(), DEC("2")},
                  {QString("B"), QString(), DEC("3")}});
    EXPECT_EQ(r.l.sumField("cantidad"), DEC("6.5"));
    EXPECT_EQ(r.l.getNumFilaIsExistValue("codart", QString("a")), 1);
    EXPECT_TRUE(r.l.isDupliValue("codart", QString("b")));
    EXPECT_EQ(r.l.getNumVecesExistValue("codart", QString("A")), 2);
    EXPECT_EQ(r.l.getNumVecesExistTwoValues("codart", QString("A"), "cantidad", DEC("2")), 1);
    EXPECT_EQ(r.l.getNumFilaIsExistValue("codart", QString("Z")), 0);
    EXPECT_EQ(r.l.delVacioCampo("codart"), 1);
    EXPECT_EQ(r.l.getNumFilas(), 3);

    EXPECT_TRUE(r.l.sumField("codart").isZero());
    r.l.renumeraField("concepto");
    ASSERT_EQ(ui.vistos().size(), 2u);
    EXPECT_EQ(ui.vistos()[0].texto, "Columna codart es tipo C");
    EXPECT_EQ(ui.vistos()[0].titulo, "Error, no se puede sumar");
    EXPECT_EQ(ui.vistos()[1].texto, "Columna concepto es tipo C");
    EXPECT_EQ(ui.vistos()[1].titulo, "Error, no se puede renumerar");
    r.l.renumeraField("cantidad", 10);
    EXPECT_EQ(r.l.getAvalueCol("cantidad"), (QList<TValor>{DEC("10"), DEC("11"), DEC("12")}));
}

// Editing an existing document: only the allowed columns, until lifted.
TEST(ZorvLineas, ColumnasPermitidas)
{
    Rejilla r;
    r.l.aColsModiPermitidas = {"cantidad"};
    r.l.setModiPermitidasON();
    EXPECT_FALSE(r.l.isEnableCol("codart"));
    EXPECT_TRUE(r.l.isEnableCol("cantidad"));
    EXPECT_FALSE(r.l.isEnableCol("tlineaii"));
    r.l.setModiPermitidasOFF();
    EXPECT_TRUE(r.l.isEnableCol("codart"));
    EXPECT_FALSE(r.l.isEnableCol("tlineaii"));
}

// Copies and blanked lines keep the totals those of a full recalculation.
TEST(ZorvLineas, CopiaYBlancoEnTotales)
{
    GuionPrueba ui;
    DocumentoPrueba d;
    const int f = d.nuevaLinea("A1", DEC("12.10"), DEC("21"), DEC("10"), DEC("2"));
    d.nuevaLinea("B2", DEC("3"), DEC("4"), DEC("0"), DEC("1"));
    d.lineas.goTo(f);
    d.lineas.dupliLinea();
    EXPECT_EQ(d.lineas.getNumVecesExistValue("codart", QString("A1")), 2);
    EXPECT_EQ(d.n("tcantcl"), DEC("5"));
    EXPECT_EQ(d.totales(), RECALCULADO(d));
    d.lineas.goTo(f);
    d.lineas.setLineaBlank();
    EXPECT_EQ(d.n("tcantcl"), DEC("3"));
    EXPECT_EQ(d.totales(), RECALCULADO(d));

    // Lines the document brought with it, counted as their cells say.
    DocumentoPrueba o;
    o.lineas.setFilas(d.lineas.filas());
    o.calc.calcDocumento();
    ASSERT_EQ(o.totales(), RECALCULADO(d));
    o.lineas.goTo(o.filaDe("B2"));
    o.lineas.setLineaBlank();
    EXPECT_EQ(o.n("tcantcl"), DEC("2"));
    EXPECT_EQ(o.totales(), RECALCULADO(o));
    o.lineas.goTo(o.filaDe("A1"));
    o.lineas.dupliLinea();
    EXPECT_EQ(o.n("tcantcl"), DEC("4"));
    EXPECT_EQ(o.totales(), RECALCULADO(o));
}

// The grid as a master/detail grid: every field of the row, and back to the
// dataset's buffer.
TEST(ZorvLineas, FilasAlDataset)
{
    GuionPrueba ui;
    Rejilla r;
    EXPECT_EQ(r.l.cargos().size(), ESTRUCTURALINEAS().size());
    r.l.setFilas({{QString("A"), QString("uno"), DEC("1")}});
    EXPECT_FALSE(r.l.getModified());
    r.l.enableEdit();
    r.l.set("concepto", QString("dos"));
    r.l.add();
    TMarrayDataSet ds("lineas", ESTRUCTURALINEAS());
    ASSERT_TRUE(r.l.saveBrwToDataset(ds));
    ASSERT_EQ(ds.RecCount(), 2);
    ds.goTo(1);
    EXPECT_EQ(ds.get("concepto").toTexto(), "dos");
    EXPECT_EQ(ds.get("cantidad").toDecimal(), DEC("1"));
    // A buffer without one of the fields cannot take the rows.
    TEstructura aCorta = ESTRUCTURALINEAS();
    aCorta.removeLast();
    TMarrayDataSet corto("corto", aCorta);
    EXPECT_FALSE(r.l.saveBrwToDataset(corto));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_TRUE(ui.vistos()[0].texto.startsWith(
        "Error grabando una columna definida, que no está en el cargo del Browse"));
}

// The JSON of the configured columns: [name, editable, default] each.
TEST(ZorvLineas, JsonDeConfiguracion)
{
    TEstructura a = ESTRUCTURALINEAS();
    a.append({"alm", "C", 2, 0});
    TZorvLineas l(a, TEmpresaDoc::porDefecto());
    l.aPropColumns = {{"codart"}, {"dto"}, {"alm"}};
    l.setCargosBrowse({"codart", "dto", "alm"});
    l.Create();
    l.disableCol("dto");
    l.setDefaultValueCol("alm", QString("01"));
    l.aColsConfiguradas = {"dto", "alm"};
    EXPECT_EQ(l.getValuesConfLineas(), QByteArray(R"([["dto",false,0],["alm",true,"01"]])"));
    l.setDefaultValueCol("dto", DEC("12.5"));
    l.aColsConfiguradas = {"dto"};
    EXPECT_EQ(l.getValuesConfLineas(), QByteArray(R"([["dto",false,12.5]])"));
}
