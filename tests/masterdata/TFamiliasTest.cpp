// The family tree on the real server: codes of new families and
// sub-families, names of the ancestors copied, the level-4 limit, a rename
// that follows into every descendant (with a quote in the name), deletes
// refused while sub-families depend, the picker, and the page opened from
// its menu entry with the option's letter.
#include "MaestrosPrueba.h"
#include "PantallasPrueba.h"

#include "masterdata/TFamilias.h"
#include "masterdata/forms/TAccionesMaestrosQt.h"
#include "masterdata/forms/TArbolFamilias.h"
#include "masterdata/forms/TFormFamilias.h"
#include "masterdata/forms/TFormSelecFam.h"
#include "reports/TEntornoInformes.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/forms/TFormMenuGestion.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The edit dialog answered with a name (and checked for its title and branch).
void nombrar(GuionPrueba& ui, const QString& cNombre, const QString& cTitulo = QString(), const QString& cRama = QString())
{
    // This answers the next DIALOGO_MANTFAM. Title and branch are checked only when given. The
    // answer fills "nombre" and "comenta" ("Comentario de " plus the name) and returns 1 to
    // accept; returning 2, as later in the tests, cancels.
    ui.responderDialogo(TMantFamilias::DIALOGO_MANTFAM, [=](QVariantMap& d) {
        if (!cTitulo.isEmpty()) {
            EXPECT_EQ(d.value("titulo").toString(), cTitulo);
        }
        if (!cRama.isEmpty()) {
            EXPECT_EQ(d.value("rama").toString(), cRama);
        }
        d.insert("nombre", cNombre);
        d.insert("comenta", QStringLiteral("Comentario de ") + cNombre);
        return 1;
    });
}

} // namespace

// filas lists every family as code:name1/name2/name3/name4, joined by blanks in code order, so one
// string shows both the codes and the copied ancestor names.
class FamiliasPG : public MaestrosPG {
protected:
    QString filas() const
    {
        // A whole tree is compared as a single text.
        return sql(QStringLiteral("SELECT string_agg(familia || ':' || familia1 || '/' || familia2 || '/' || familia3 || '/' "
                                  "|| familia4, ' ' ORDER BY familia) FROM familias"));
    }
};

TEST(Familias, TextosDelArbol)
{
    TFilaFamilia f;
    f.cFamilia = QStringLiteral("010203");
    f.aNombres[0] = QStringLiteral("Carnes");
    f.aNombres[1] = QStringLiteral("Cerdo");
    f.aNombres[2] = QStringLiteral("Embutidos");
    // The level counts two characters per step, so 010203 is level 3.
    EXPECT_EQ(f.nivel(), 3);
    EXPECT_EQ(CAPTIONFAMILIA(f), QStringLiteral("(010203) Embutidos"));
    // With true, the family's own name ends the branch. With false, only its ancestors are listed,
    // and a level-1 family gives an empty text.
    EXPECT_EQ(TEXTORAMACOMPLETA(f, true), QStringLiteral("* Carnes   -> Cerdo   -> Embutidos"));
    EXPECT_EQ(TEXTORAMACOMPLETA(f, false), QStringLiteral("* Carnes   -> Cerdo"));
    EXPECT_EQ(NOMBREFAMILIA(f), QStringLiteral("Carnes/Cerdo/Embutidos"));
    // TEXTOITEM drops the "(code)" prefix and the blanks around the name, while parentheses inside
    // the name stay.
    EXPECT_EQ(TEXTOITEM(QStringLiteral("(010203)  Embutidos (ibéricos) ")), QStringLiteral("Embutidos (ibéricos)"));
    struct N {
        const char* c;
        int n;
    } const aNiveles[] = {{"", 0}, {"01", 1}, {"0102", 2}, {"010203", 3}, {"01020304", 4}, {" 01 ", 1}};
    for (const N& x : aNiveles)
        EXPECT_EQ(NIVELFAMILIA(QString::fromLatin1(x.c)), x.n) << x.c;
    TFilaFamilia g;
    g.cFamilia = QStringLiteral("01");
    g.aNombres[0] = QStringLiteral("Carnes");
    EXPECT_EQ(TEXTORAMACOMPLETA(g, false), QString());
}

TEST_F(FamiliasPG, NuevasFamiliasYSubfamiliasConSusCodigos)
{
    TMantFamilias m;
    nombrar(ui, QStringLiteral("Carnes"), QStringLiteral("Creación de una nueva Familia"), RAMA_RAIZ);
    // The second argument chooses the relation: false asks for a sibling of the given code, true
    // for a child. An empty code with false gives the first top family, 01.
    EXPECT_EQ(m.nueva(QString(), false), QStringLiteral("01"));
    nombrar(ui, QStringLiteral("Pescados"));
    EXPECT_EQ(m.nueva(QStringLiteral("01"), false), QStringLiteral("02"));
    nombrar(ui, QStringLiteral("Vacuno"), QStringLiteral("Creación de una nueva Subfamilia"), QStringLiteral("* Carnes"));
    // The first child of 01 is 0101. A sibling of 0101, asked for next, is 0102.
    EXPECT_EQ(m.nueva(QStringLiteral("01"), true), QStringLiteral("0101"));
    nombrar(ui, QStringLiteral("Cerdo"));
    EXPECT_EQ(m.nueva(QStringLiteral("0101"), false), QStringLiteral("0102"));
    for (const char* c : {"Lomo", "Costilla"}) {
        nombrar(ui, QString::fromLatin1(c));
        m.nueva(QStringLiteral("0102"), true);
    }
    // A sub-family of a family that has some: the next after its last child.
    nombrar(ui, QStringLiteral("Panceta"));
    // 0102 already has 010201 and 010202, so the new child is 010203.
    EXPECT_EQ(m.nueva(QStringLiteral("0102"), true), QStringLiteral("010203"));
    nombrar(ui, QStringLiteral("Fresca"), QString(), QStringLiteral("* Carnes   -> Cerdo   -> Panceta"));
    EXPECT_EQ(m.nueva(QStringLiteral("010203"), true), QStringLiteral("01020301"));
    // Level 4 is the last one.
    EXPECT_EQ(m.nueva(QStringLiteral("01020301"), true), QString());
    EXPECT_TRUE(ui.vio(MSG_LIMITE_NIVEL4));
    // Cancelled dialog: nothing.
    ui.responderDialogo(TMantFamilias::DIALOGO_MANTFAM, [](QVariantMap&) { return 2; });
    EXPECT_EQ(m.nueva(QStringLiteral("01"), false), QString());
    // Each row copies its ancestors' names into the leading columns. For example, 010201 holds
    // Carnes/Cerdo/Lomo and 01020301 fills all four columns. The cancelled call left no row
    // behind.
    EXPECT_EQ(filas(), QStringLiteral("01:Carnes/// 0101:Carnes/Vacuno// 0102:Carnes/Cerdo// 010201:Carnes/Cerdo/Lomo/ "
                                      "010202:Carnes/Cerdo/Costilla/ 010203:Carnes/Cerdo/Panceta/ "
                                      "01020301:Carnes/Cerdo/Panceta/Fresca 02:Pescados///"));
    EXPECT_EQ(sql("SELECT comenta FROM familias WHERE familia = '02'"), QStringLiteral("Comentario de Pescados"));
    // The global context keeps the last load.
    EXPECT_EQ(p.aTreeFamilias.size(), 8);
    EXPECT_TRUE(ui.sinRespuestasPendientes());

    // A level with 99 families has no code left.
    ejecutar(QStringLiteral("INSERT INTO familias (familia, familia1) SELECT lpad(i::text, 2, '0'), 'F' || i"
                            " FROM generate_series(3, 99) i"));
    nombrar(ui, QStringLiteral("Otra"));
    EXPECT_EQ(m.nueva(QStringLiteral("02"), false), QString());
    EXPECT_TRUE(ui.vio(MSG_NIVEL_LLENO));
}

TEST_F(FamiliasPG, RenombrarSigueALasDescendientesYBorrarSinHijas)
{
    ejecutar(QStringLiteral(
        "INSERT INTO familias (familia, familia1, familia2, familia3, familia4) VALUES ('01', 'Carnes', '', '', ''),"
        " ('0102', 'Carnes', 'Cerdo', '', ''), ('010201', 'Carnes', 'Cerdo', 'Lomo', ''),"
        " ('01020101', 'Carnes', 'Cerdo', 'Lomo', 'Fresco'), ('0103', 'Carnes', 'Cordero', '', ''),"
        " ('010301', 'Carnes', 'Cordero', 'Pierna', '');"
        "INSERT INTO articu (codart, familia) VALUES ('00001', '010301')"));
    TMantFamilias m;
    // The apostrophe in the name checks that the rename reaches the database intact.
    nombrar(ui, QStringLiteral("Cerdo d'Osona"), TIT_MODIFICACION_FAMILIA, QStringLiteral("* Carnes"));
    EXPECT_TRUE(m.modificar(QStringLiteral("0102")));
    // Only 0102 and its descendants (010201, 01020101) take the new second name. 0103 and its
    // child keep Cordero, and the level-1 row keeps an empty second name.
    EXPECT_EQ(sql("SELECT string_agg(familia || ':' || familia2, ' ' ORDER BY familia) FROM familias"),
              QStringLiteral("01: 0102:Cerdo d'Osona 010201:Cerdo d'Osona 01020101:Cerdo d'Osona 0103:Cordero 010301:Cordero"));
    EXPECT_EQ(sql("SELECT comenta FROM familias WHERE familia = '0102'"), QStringLiteral("Comentario de Cerdo d'Osona"));

    // With sub-families: asked, then refused.
    ui.responder(true);
    EXPECT_FALSE(m.borrar(QStringLiteral("0103")));
    EXPECT_TRUE(ui.vio(MSG_FAMILIA_CON_HIJAS.arg(QStringLiteral("(0103) Cordero"))));
    // Without them it goes, articles or not; "no" keeps it.
    ui.responder(false);
    // A "no" at the question keeps the family.
    EXPECT_FALSE(m.borrar(QStringLiteral("010301")));
    ui.responder(true);
    // The family goes although article 00001 still points to it, and contarArticulos still counts
    // that article afterwards.
    EXPECT_TRUE(m.borrar(QStringLiteral("010301")));
    EXPECT_EQ(sql("SELECT count(*) FROM familias WHERE familia LIKE '0103%'"), QStringLiteral("1"));
    EXPECT_EQ(m.contarArticulos(QStringLiteral("010301")), 1);
    EXPECT_TRUE(ui.vio(MSG_BORRAR_FAMILIA + QStringLiteral("010301")));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST_F(FamiliasPG, DosTerminalesCreanFamiliasALaVez)
{
    ejecutar(QStringLiteral("INSERT INTO familias (familia, familia1) VALUES ('01', 'Carnes')"));
    // The other terminal holds the level while it writes: this one waits,
    // then takes the code after the one written meanwhile.
    auto otra = conexion();
    ASSERT_TRUE(otra->BeginTrans());
    // The other connection takes the lock key of the top-level family series and writes 02 inside
    // its transaction.
    ASSERT_TRUE(otra->bloquearClave(TNumerador(otra.get(), SERIEFAMILIAS(QString())).claveBloqueo()));
    EXPECT_TRUE(otra->exec(QStringLiteral("INSERT INTO familias (familia, familia1) VALUES ('02', 'Pescados')")));
    TMantFamilias m;
    // While the key is held, insertar gives an empty code and MSG_FAMILIA_OCUPADA. After the other
    // transaction ends, 02 exists, so the next top code is 03.
    EXPECT_EQ(m.insertar(QString(), QStringLiteral("Frutas"), QString()), QString());
    EXPECT_TRUE(ui.vio(MSG_FAMILIA_OCUPADA));
    EXPECT_TRUE(otra->EndTrans());
    EXPECT_EQ(m.insertar(QString(), QStringLiteral("Frutas"), QString()), QStringLiteral("03"));
}

TEST_F(FamiliasPG, SelectorDeFamilia)
{
    ejecutar(QStringLiteral(
        "INSERT INTO familias (familia, familia1, familia2, comenta) VALUES ('01', 'Carnes', '', 'Frescas'),"
        " ('0102', 'Carnes', 'Cerdo', 'Ibérico'), ('02', 'Frutas', '', '')"));
    TFormSelecFam f(p.oMySQL.get());
    // Top families 01 and 02 are the only top items, and 0102 hangs under 01 with its caption.
    ASSERT_EQ(f.oArbol->topLevelItemCount(), 2);
    EXPECT_EQ(f.oArbol->topLevelItem(0)->child(0)->text(0), QStringLiteral("(0102) Cerdo"));
    QVariantMap d{{"familia", QStringLiteral("0102")}};
    // The modal hook runs once the dialog is shown. The comment of the preselected 0102 is checked
    // there before the dialog is accepted.
    ALABRIRMODAL([&](QWidget*) {
        EXPECT_EQ(f.oComenta->text(), QStringLiteral("Ibérico"));
        CAPTURAR(f, QStringLiteral("selector_familias"));
        f.accept();
    });
    EXPECT_EQ(f.ejecutar(d), IDOK);
    EXPECT_EQ(d.value("familia").toString(), QStringLiteral("0102"));
    // On accept the map gets back the code and the ancestor path built by NOMBREFAMILIA.
    EXPECT_EQ(d.value("nombre").toString(), QStringLiteral("Carnes/Cerdo"));
    TFormSelecFam g(p.oMySQL.get());
    QVariantMap e;
    // Escape cancels, and the map is left without a family.
    ALABRIRMODAL([&](QWidget*) { TECLA(&g, Qt::Key_Escape); });
    EXPECT_EQ(g.ejecutar(e), IDCANCEL);
    EXPECT_EQ(e.value("familia").toString(), QString());
}

TEST_F(FamiliasPG, PaginaDesdeSuMenuConLaLetraDeLaOpcion)
{
    ejecutar(QStringLiteral("INSERT INTO familias (familia, familia1, familia2, comenta) VALUES"
                            " ('01', 'Carnes', '', 'Todas las carnes frescas'), ('0101', 'Carnes', 'Vacuno', '');"
                            "INSERT INTO articu (codart, familia) SELECT lpad(i::text, 5, '0'), '01'"
                            " FROM generate_series(1, 1234) i"));
    VentanaGestion v(p);
    auto* f = v.abrir<TFormFamilias>(QStringLiteral("FFamilias"));
    TFormMenuGestion& w = v.w;
    ASSERT_NE(f, nullptr);
    // The page opens on the first family and shows its comment and article count. The count 1234
    // is shown with a dot as thousands separator.
    EXPECT_EQ(f->familiaSeleccionada(), QStringLiteral("01"));
    EXPECT_EQ(f->oComenta->text(), QStringLiteral("Todas las carnes frescas"));
    EXPECT_EQ(f->oArticulos->text(), QStringLiteral("1.234"));
    // N on the tree: a new top family, selected.
    nombrar(ui, QStringLiteral("Frutas"));
    // N on the tree adds a top family after 01 and selects it.
    TECLA(f->oArbol, Qt::Key_N);
    EXPECT_EQ(f->familiaSeleccionada(), QStringLiteral("02"));
    EXPECT_EQ(f->oRama->text(), QStringLiteral("* Frutas"));
    CAPTURAR(w, QStringLiteral("familias"));
    // T closes the page, which leaves the process folder empty.
    TECLA(f->oArbol, Qt::Key_T);
    QApplication::processEvents();
    EXPECT_EQ(w.oFolderProcesos->count(), 0);

    // Letter "C": the keys change nothing.
    auto* g = new TFormFamilias(w.oFolderProcesos, p.oMySQL.get(), QStringLiteral("C"));
    w.oFolderResize->addPest(g, true, false);
    EXPECT_FALSE(g->oBtnNueva->isEnabled());
    EXPECT_FALSE(g->oBtnEliminar->isEnabled());
    TECLA(g->oArbol, Qt::Key_N);
    TECLA(g->oArbol, Qt::Key_E);
    EXPECT_EQ(sql("SELECT count(*) FROM familias"), QStringLiteral("3"));
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// A missing family layout is said once when the page opens, and once more
// (not twice) when the user prints all the same.
TEST_F(FamiliasPG, InformeQueFaltaSeAvisaUnaVezAlAbrirYAlImprimir)
{
    // The report environment reads layouts through the configuration connection. It is cleared at
    // the end so later tests do not inherit it.
    ENTORNOINFORMES().oConfig = p.oZorvConexion.get();
    ejecutarConfig(QStringLiteral("DELETE FROM informes WHERE nombre = 'familias'"));
    const QString cAviso = TFormFamilias::MSG_NO_ENCUENTRA + SQL_INFORME_FAMILIAS;
    {
        VentanaGestion v(p);
        auto* f = v.abrir<TFormFamilias>(QStringLiteral("FFamilias"));
        ASSERT_NE(f, nullptr);
        // Exactly one message is shown on opening. After olvidar, printing adds exactly one more.
        EXPECT_EQ(ui.textos(), QStringList{cAviso});
        ui.olvidar();
        f->oBtnImprimir->click();
        EXPECT_EQ(ui.textos(), QStringList{cAviso});
    }
    // With a layout of the kind the page opens in silence.
    ejecutarConfig(QStringLiteral("INSERT INTO informes (nombre, letiqueta, titulo, informe) "
                                  "VALUES ('familias', false, 'Familias', '')"));
    ui.olvidar();
    {
        VentanaGestion v(p);
        EXPECT_NE(v.abrir<TFormFamilias>(QStringLiteral("FFamilias")), nullptr);
        // Once a "familias" row exists in informes, opening shows no message at all.
        EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(" | ").toStdString();
    }
    ENTORNOINFORMES().oConfig = nullptr;
}
