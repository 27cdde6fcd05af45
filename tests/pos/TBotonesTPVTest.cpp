// The family and article buttons against the real PostgreSQL: pages and
// levels of families with their arrows and path, the article tiles (photo
// or coloured text), the family's own order of its buttons, and the picture
// cache following a changed photo.
#include "ContextoTPV.h"

#include "pos/TBotonesTPV.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// What the screen was told, slot by slot.
class VistaBotones : public TVistaBotonesTPV {
public:
    QMap<int, QPair<bool, QString>> aFam; // slot: shown, cargo
    QMap<int, bool> aPulsado;
    QMap<int, TSlotArt> aArt;
    bool lFamAnt = false, lFamSig = false, lArtAnt = false, lArtSig = false;
    QString cRuta;
    void botonFamilia(int i, bool l, const QString& c, const QString&) override { aFam[i] = {l, c}; }
    void colorFamilia(int i, bool l) override { aPulsado[i] = l; }
    void flechasFamilia(bool a, bool s) override
    {
        lFamAnt = a;
        lFamSig = s;
    }
    void rutaFamilia(const QString& c) override { cRuta = c; }
    void botonArticulo(int i, const TSlotArt& s) override { aArt[i] = s; }
    void flechasArticulo(bool a, bool s) override
    {
        lArtAnt = a;
        lArtSig = s;
    }
    int familiasVisibles() const
    {
        int n = 0;
        for (const auto& f : aFam)
            n += f.first;
        return n;
    }
    QStringList articulos() const
    {
        QStringList a;
        for (const TSlotArt& s : aArt)
            if (s.lVisible)
                a << s.cCargo;
        return a;
    }
};

// Families: "01" Comida with "0101" Fruta (articles F1..F9, F9 a size
// sub-article) and "0102" Pan; "02" Bebida with articles of its own and
// a sub-family that touch never reaches.
bool datosBotones(const ContextoTPV& c)
{
    QString cSql = "SET search_path TO empresa_empresa;"
                   "INSERT INTO familias (familia, familia1, familia2) VALUES ('01', 'Comida', ''), "
                   "('0101', 'Comida', 'Fruta'), ('0102', 'Comida', 'Pan'), ('02', 'Bebida', ''), "
                   "('0201', 'Bebida', 'Vinos');"
                   "INSERT INTO articu (codart, descart, familia, numfoto, istallacolor) VALUES ";
    QStringList a;
    for (int i = 1; i <= 9; ++i)
        a << QString("('F%1', 'Fruta %2', '0101', 0, %3)").arg(i).arg(QChar('A' + i - 1)).arg(i == 9 ? "true" : "false");
    a << "('B1', 'Agua', '02', 0, false)";
    return c.bd.ejecutar(cSql + a.join(',') + ";");
}

} // namespace

// Pages of families: 12 on 10 buttons; levels and their way back.
TEST(TBotonesTPV, FamiliasPorPaginasYNiveles)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(datosBotones(c));
    VistaBotones v;
    TGestionBtnFam g(c.p->oMySQL.get(), &v);
    g.create();
    EXPECT_EQ(g.getElementosFam(), 2);
    EXPECT_EQ(v.familiasVisibles(), 2);
    EXPECT_FALSE(v.lFamAnt);
    EXPECT_FALSE(v.lFamSig);

    // By name: "Bebida" before "Comida".
    EXPECT_EQ(v.aFam[1].second, "02");
    EXPECT_EQ(v.aFam[2].second, "01");
    // "01" has no articles of its own: its sub-families become the page.
    g.clickBtnFam("01", 2);
    EXPECT_FALSE(v.aPulsado[2]);
    EXPECT_EQ(v.aFam[1].second, "0101");
    EXPECT_EQ(v.aFam[2].second, "0102");
    EXPECT_EQ(v.cRuta, "Comida");
    EXPECT_TRUE(v.lFamAnt); // a sub-level can go back up
    // "0101" has articles: its buttons, by description, without the size sub-article.
    g.clickBtnFam("0101", 1);
    EXPECT_TRUE(v.aPulsado[1]);
    EXPECT_FALSE(v.aPulsado[2]);
    EXPECT_EQ(v.cRuta, "Comida / Fruta");
    EXPECT_EQ(v.articulos(), QStringList({"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8"}));
    // The previous arrow on the first page of level 2 goes back to the top.
    g.goLeft();
    EXPECT_EQ(v.aFam[1].second, "02");
    EXPECT_EQ(v.aFam[2].second, "01");
    EXPECT_FALSE(v.lFamAnt);
    EXPECT_TRUE(v.articulos().isEmpty());
    // A family with articles and sub-families shows its articles.
    g.clickBtnFam("02", 1);
    EXPECT_EQ(v.articulos(), QStringList({"B1"}));

    // Twelve families on ten buttons: the second page shows two and hides eight.
    QStringList aFilas;
    for (int i = 10; i < 20; ++i)
        aFilas << QString("('%1', 'Familia %1', '')").arg(i);
    ASSERT_TRUE(c.bd.ejecutar("INSERT INTO empresa_empresa.familias (familia, familia1, familia2) VALUES " +
                              aFilas.join(',')));
    g.loadAFamilia(QString());
    EXPECT_EQ(g.getElementosFam(), 12);
    EXPECT_EQ(v.familiasVisibles(), 10);
    EXPECT_TRUE(v.lFamSig);
    EXPECT_FALSE(v.lFamAnt);
    g.goRight();
    EXPECT_EQ(v.familiasVisibles(), 2);
    EXPECT_FALSE(v.lFamSig);
    EXPECT_TRUE(v.lFamAnt);
    g.goLeft();
    EXPECT_EQ(v.familiasVisibles(), 10);
    // A prefix of another length keeps the list.
    g.loadAFamilia("010");
    EXPECT_EQ(g.getElementosFam(), 12);
}

// Slot i takes colour i, cycling over the 28 colours.
TEST(TBotonesTPV, ColoresDeLasTeclas)
{
    const struct {
        int nSlot;
        quint32 nColor;
    } aCasos[] = {{1, 0xEEE8CD}, {2, 0xCFB53B}, {28, 0xE3CF57}, {29, 0xEEE8CD}, {30, 0xCFB53B}, {56, 0xE3CF57}};
    for (const auto& k : aCasos)
        EXPECT_EQ(TGestionBtnArt::colorSlot(k.nSlot), k.nColor) << k.nSlot;
}

// The family's own order: the article at place 7 moved onto place 2, a stored
// place beyond the list ignored, the alphabetical order restored.
TEST(TBotonesTPV, OrdenPropioDeLaFamilia)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(datosBotones(c));
    VistaBotones v;
    TGestionBtnFam g(c.p->oMySQL.get(), &v);
    g.oGestArt.setNumeroBotones(4);
    ASSERT_TRUE(g.oGestArt.loadAArticulo("0101"));
    EXPECT_EQ(v.articulos(), QStringList({"F1", "F2", "F3", "F4"}));
    EXPECT_TRUE(v.lArtSig);
    EXPECT_FALSE(v.lArtAnt);
    g.oGestArt.goRight();
    EXPECT_EQ(v.articulos(), QStringList({"F5", "F6", "F7", "F8"}));
    EXPECT_FALSE(v.lArtSig);
    EXPECT_TRUE(v.lArtAnt);

    TGestionBtnArt& a = g.oGestArt;
    ASSERT_TRUE(a.oPosicion.mueveArticulo("F7", "F2", a.aArticulos, a.FamiliaSelect));
    EXPECT_EQ(c.bd.valor("SELECT posiciontpv FROM empresa_empresa.posarttpv WHERE familia='0101' AND codart='F7'"), "2");
    ASSERT_TRUE(a.loadAArticulo("0101"));
    EXPECT_EQ(v.articulos(), QStringList({"F1", "F7", "F2", "F3"}));
    // Another article onto the moved one, then the first back onto it: the
    // latest move wins on reload.
    ASSERT_TRUE(a.oPosicion.mueveArticulo("F5", "F7", a.aArticulos, a.FamiliaSelect));
    ASSERT_TRUE(a.loadAArticulo("0101"));
    EXPECT_EQ(v.articulos(), QStringList({"F1", "F5", "F7", "F2"}));
    ASSERT_TRUE(a.oPosicion.mueveArticulo("F7", "F5", a.aArticulos, a.FamiliaSelect));
    ASSERT_TRUE(a.loadAArticulo("0101"));
    EXPECT_EQ(v.articulos(), QStringList({"F1", "F7", "F5", "F2"}));
    ASSERT_TRUE(c.bd.ejecutar("DELETE FROM empresa_empresa.posarttpv WHERE codart = 'F5'"));
    // Moved again: one row, a new place.
    ASSERT_TRUE(a.oPosicion.mueveArticulo("F7", "F1", a.aArticulos, a.FamiliaSelect));
    EXPECT_EQ(c.bd.valor("SELECT count(*) || '/' || max(posiciontpv) FROM empresa_empresa.posarttpv"), "1/1");
    // A stored place beyond the family's articles is ignored; a target not in the list moves nothing.
    ASSERT_TRUE(c.bd.ejecutar("INSERT INTO empresa_empresa.posarttpv (familia, codart, posiciontpv) "
                              "VALUES ('0101', 'F3', 40), ('0101', 'ZZ', 1)"));
    ASSERT_TRUE(a.loadAArticulo("0101"));
    EXPECT_EQ(v.articulos(), QStringList({"F7", "F1", "F2", "F3"}));
    EXPECT_FALSE(a.oPosicion.mueveArticulo("F1", "NOESTA", a.aArticulos, a.FamiliaSelect));

    EXPECT_FALSE(a.oPosicion.resetOrdenFamilia(QString()));
    ASSERT_TRUE(a.oPosicion.resetOrdenFamilia("0101"));
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM empresa_empresa.posarttpv"), "0");
    ASSERT_TRUE(a.loadAArticulo("0101"));
    EXPECT_EQ(v.articulos(), QStringList({"F1", "F2", "F3", "F4"}));
}

// Photo tiles: the picture when its row exists, a coloured text tile when
// not; the cache file follows a photo changed in the table.
TEST(TBotonesTPV, FotosYSuCache)
{
    ContextoTPV c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(datosBotones(c));
    ASSERT_TRUE(c.bd.ejecutar("SET search_path TO empresa_empresa;"
                              "UPDATE articu SET numfoto = 5 WHERE codart = 'F1';"
                              "UPDATE articu SET numfoto = 6 WHERE codart = 'F2';"
                              "INSERT INTO fotos (numfoto, foto) VALUES (5, 'primera'::bytea)"));
    VistaBotones v;
    TGestionBtnFam g(c.p->oMySQL.get(), &v);
    ASSERT_TRUE(g.oGestArt.loadAArticulo("0101"));
    EXPECT_TRUE(v.aArt[1].lFoto);
    EXPECT_EQ(v.aArt[1].foto, QByteArray("primera"));
    EXPECT_EQ(v.aArt[1].cCaption, "Fruta A");
    EXPECT_EQ(v.aArt[1].nSizeCaption, 7);
    // Photo 6 has no row: a text tile of the slot's colour, the code under it.
    EXPECT_FALSE(v.aArt[2].lFoto);
    EXPECT_EQ(v.aArt[2].cTexto, "Fruta B");
    EXPECT_EQ(v.aArt[2].nColor, 0xCFB53Bu);
    EXPECT_EQ(v.aArt[2].cCaption, "F2");
    EXPECT_EQ(g.oGestArt.getFotoHdd(5), QByteArray("primera"));
    EXPECT_TRUE(QFile::exists(c.datos.ruta("cache/5.jpg")));

    // The photo changed in the article's card: the page shows the new one.
    ASSERT_TRUE(c.bd.ejecutar("UPDATE empresa_empresa.fotos SET foto = 'segunda'::bytea WHERE numfoto = 5"));
    g.oGestArt.refresh();
    EXPECT_EQ(v.aArt[1].foto, QByteArray("segunda"));
    EXPECT_EQ(g.oGestArt.getFotoHdd(5), QByteArray("segunda"));

    // Text only: no pictures and no captions.
    g.oGestArt.lSoloTexto = true;
    g.oGestArt.refresh();
    EXPECT_FALSE(v.aArt[1].lFoto);
    EXPECT_TRUE(v.aArt[1].cCaption.isEmpty());
}
