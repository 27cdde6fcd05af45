// The technician's article import from a fixed dBase file: both layouts
// (fields in their places, VAT written with a decimal comma, units, prices
// rounded to the company's decimals, the net price as profit), the families
// each layout makes, deleted records left out, an article already there
// kept, "BORRAR" emptying first, texts kept on one printable line, and a
// missing file that changes nothing.
#include "exchange/TImportArt.h"

#include "accounting/ContaPrueba.h"
#include "exchange/TDbf.h"
#include "support/GuionPrueba.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ImportArtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ctx.lOk) << ctx.cError.toStdString();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(ctx.sql("DELETE FROM articu; DELETE FROM familias"));
    }
    // A dBase table of the layout: every field a text but the price, the
    // records as texts in field order (a leading "*" marks one deleted).
    void tabla(const QString& cNombre, const QList<TDbf::Campo>& aCampos, const QList<QStringList>& aFilas)
    {
        const QString cRuta = dir.filePath(cNombre);
        QString e;
        ASSERT_TRUE(TDbf::crear(cRuta, 0x03, aCampos, 1252, &e)) << e.toStdString();
        TDbf t;
        ASSERT_TRUE(t.abrir(cRuta, TDbf::Modo::Escritura));
        for (QStringList f : aFilas) {
            const bool lBorrado = f.first().startsWith(u'*');
            if (lBorrado)
                f.first().remove(0, 1);
            t.blanco();
            for (int i = 0; i < f.size(); ++i) {
                const TValor v = aCampos.at(i).cTipo == 'N' ? TValor(TDecimal::val(f.at(i))) : TValor(f.at(i));
                ASSERT_TRUE(t.poner(i, v)) << t.error().toStdString();
            }
            ASSERT_TRUE(t.anadir());
            if (lBorrado)
                ASSERT_TRUE(t.borrar());
        }
    }
    static TDbf::Campo campo(const char* n, char cTipo, int nLong, int nDec = 0)
    {
        TDbf::Campo c;
        c.cNombre = QString::fromLatin1(n);
        c.cTipo = cTipo;
        c.nLongitud = nLong;
        c.nDecimales = nDec;
        return c;
    }
    QString articulos() const
    {
        return ctx.valor(
            "SELECT string_agg(concat_ws('|', trim(codart), trim(descart), iva, trim(umedida), trim(familia), controls, "
            "ivainc, dtol1, pvp1, ptsgana1, porgana1, coalesce(porganacosto1, 0), trim(codart2)), ' ; ' ORDER BY codart) "
            "FROM articu WHERE descart <> 'Ya estaba'");
    }
    QString familias() const
    {
        return ctx.valor("SELECT string_agg(trim(familia) || '=' || trim(familia1), ' ' ORDER BY familia) FROM familias");
    }
    std::unique_ptr<TImportArt> importador()
    {
        auto i = std::make_unique<TImportArt>(ctx.con(), 2);
        i->cCarpeta = dir.path();
        return i;
    }
    ContextoConta ctx;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImportArtTest, FruteriaConFamiliasPorLetra)
{
    GuionPrueba ui;
    tabla("ARTIFRUTA.DBF",
          {campo("CODIGO", 'C', 10), campo("UNIDAD", 'C', 5), campo("IVA", 'C', 6), campo("OTRO", 'C', 2),
           campo("PVP", 'N', 10, 3), campo("NOMBRE", 'C', 40)},
          {{"00001", "KG", "10,00", "", "2.205", "  manzana golden  "},
           {"00002", "UD", "21", "", "1.210", "Ñora"},
           {"*00009", "KG", "10", "", "1.000", "Borrada"},
           {"00003", "W", "4", "", "0.520", "Ápio"},
           {"00004", "UD", "21", "", "3.000", "7 frutas"}});
    ASSERT_TRUE(ctx.sql("INSERT INTO articu (codart, descart) VALUES ('00004', 'Ya estaba')"));
    auto i = importador();
    ASSERT_TRUE(i->importar(false, false)) << i->cError.toStdString();
    EXPECT_EQ(i->nRegistros, 4);
    EXPECT_EQ(i->nGrabados, 3);
    EXPECT_EQ(articulos(),
              "00001|manzana golden|10.0|K|05|S|S|20.0|2.210000|2.009091|100.00|0|"
              " ; 00002|Ñora|21.0|U|05|S|S|20.0|1.210000|1.000000|100.00|0|"
              " ; 00003|Ápio|4.0|K|01|S|S|20.0|0.520000|0.500000|100.00|0|");
    EXPECT_EQ(ctx.valor("SELECT descart FROM articu WHERE codart = '00004'").trimmed(), "Ya estaba");
    EXPECT_EQ(familias(), "01=ABC 02=DEF 03=GHI 04=JKL 05=MNÑ 06=OPQ 07=RST 08=UVW 09=XYZ");
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}

TEST_F(ImportArtTest, TiendaBorrandoAntesConSegundoCodigo)
{
    GuionPrueba ui;
    tabla("artiTienda.Dbf",
          {campo("CODIGO", 'C', 13), campo("NOMBRE", 'C', 40), campo("BARRAS", 'C', 20), campo("UNIDAD", 'C', 5),
           campo("PVP", 'N', 10, 2), campo("IVA", 'N', 5, 2)},
          {{"40484", "Leche entera", "8410000000017", "LITRO", "0.95", "10"}});
    ASSERT_TRUE(ctx.sql("INSERT INTO articu (codart, descart) VALUES ('VIEJO', 'Se borra');"
                        "INSERT INTO familias (familia, familia1) VALUES ('ZZ', 'Se borra')"));
    // Through the technician's questions: shop layout, empty first.
    ui.responder(true);
    ui.responder(true);
    auto i = importador();
    ASSERT_TRUE(i->ejecutar());
    EXPECT_EQ(articulos(), "40484|Leche entera|10.0|U|10|S|S|20.0|0.950000|0.863636|100.00|0|8410000000017");
    EXPECT_EQ(familias(), "10=TIENDA");
    ASSERT_EQ(ui.vistos().size(), 3u) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(ui.vistos().at(2).texto, "\nImportados desde DBF con nRegistros\n1\nGrabados\n1");
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST_F(ImportArtTest, SinFicheroNoSeBorraNada)
{
    GuionPrueba ui;
    ASSERT_TRUE(ctx.sql("INSERT INTO articu (codart, descart) VALUES ('QUEDA', 'Sigue')"));
    auto i = importador();
    EXPECT_FALSE(i->importar(true, true));
    EXPECT_TRUE(i->cError.startsWith(TImportArt::MSG_NO_ABRE)) << i->cError.toStdString();
    EXPECT_EQ(ctx.valor("SELECT string_agg(trim(codart), ',') FROM articu"), "QUEDA");
}

// Tabs, line breaks and other control characters of the file become blanks,
// as the article page keeps its texts: one printable line.
TEST_F(ImportArtTest, TextosEnUnaLinea)
{
    GuionPrueba ui;
    tabla("artiTienda.Dbf",
          {campo("CODIGO", 'C', 13), campo("NOMBRE", 'C', 40), campo("BARRAS", 'C', 20), campo("UNIDAD", 'C', 5),
           campo("PVP", 'N', 10, 2), campo("IVA", 'N', 5, 2)},
          {{"40484\x01", "Leche\tentera\x07", "8410\r\n", "LITRO", "0.95", "10"},
           {"40485", "Pan\r\nde molde", "", "UD", "1.10", "10"}});
    auto i = importador();
    ASSERT_TRUE(i->importar(true, false)) << i->cError.toStdString();
    EXPECT_EQ(articulos(), "40484|Leche entera|10.0|U|10|S|S|20.0|0.950000|0.863636|100.00|0|8410"
                           " ; 40485|Pan de molde|10.0|U|10|S|S|20.0|1.100000|1.000000|100.00|0|");
}
