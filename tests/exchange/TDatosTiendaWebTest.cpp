// The shop's settings row, its carriers and banners on the shop database.
#include "TiendaPrueba.h"
#include "support/GuionPrueba.h"

#include "exchange/TDatosTiendaWeb.h"

#include <gtest/gtest.h>

namespace {

// Each test builds its own shop database with this context and finds the company row whose login
// is 'tienda1'; fila() reads one SQL expression from that row.
struct ContextoDatos {
    TiendaPrueba tienda;
    std::unique_ptr<TPGconnection> oDir, oTienda;
    int nId = 0;
    ContextoDatos()
    {
        // When the shop could not be built, the connections stay null and nId stays 0; every test
        // asserts lOk before it touches them.
        if (!tienda.lOk)
            return;
        oDir = std::make_unique<TPGconnection>(tienda.bd.conninfo(), QStringLiteral("tienda"));
        oTienda = tienda.conexion();
        oDir->Connect();
        nId = tienda.valor("SELECT id FROM tienda.empresas WHERE cloginempresa = 'tienda1'").toInt();
    }
    // cCol is pasted into the query as it stands, so callers can pass expressions such as
    // "colorback || colortext" to read several columns in one value.
    QString fila(const char* cCol) const
    {
        return tienda.valor(QString("SELECT %1 FROM tienda.empresas WHERE id = %2").arg(cCol).arg(nId));
    }
};

} // namespace

// Opening writes the default colours of an empty row; the signing key is
// never read into the values, an empty entry keeps it and a typed one
// replaces it; the two numbers are kept in range.
TEST(TDatosTiendaWeb, ColoresClaveYLimites)
{
    ContextoDatos c;
    ASSERT_TRUE(c.tienda.lOk) << c.tienda.cError.toStdString();
    GuionPrueba ui;
    TDatosTiendaWeb d(c.oDir.get(), c.oTienda.get(), c.nId);
    ASSERT_TRUE(d.load());
    // The empty row gets both default colours written on load, so concatenating the two columns
    // gives "#000000#FFFFFF".
    EXPECT_EQ(c.fila("colorback || colortext"), "#000000#FFFFFF");
    // hayClaveTpv() reports a stored key even though get("tpvclave") stays null, because the key
    // is never loaded into the values.
    EXPECT_TRUE(d.hayClaveTpv());
    EXPECT_TRUE(d.get("tpvclave").esNulo());

    struct Caso {
        int nTerminal, nArticulos;
        const char* cEsperado;
    };
    // Both numbers are clamped: 1500/150 becomes 999/100, 0/0 becomes 1/1, and 42/10 is kept.
    for (const Caso& k : {Caso{1500, 150, "999/100"}, Caso{0, 0, "1/1"}, Caso{42, 10, "42/10"}}) {
        d.set("tpvnumterminal", TValor(k.nTerminal));
        d.set("inicionumarticulos", TValor(k.nArticulos));
        // The quote in the name checks that saving escapes it.
        d.set("crsocial", TValor(QStringLiteral("Tienda 'Uno'")));
        ASSERT_TRUE(d.save());
        EXPECT_EQ(c.fila("tpvnumterminal || '/' || inicionumarticulos"), k.cEsperado);
        // With cClaveTpvNueva empty, each save leaves the stored key untouched.
        EXPECT_EQ(c.fila("tpvclave"), "clave-firma-comercio");
    }
    EXPECT_EQ(c.fila("crsocial"), "Tienda 'Uno'");
    // A typed key is written on the next save, and save() then clears the field.
    d.cClaveTpvNueva = "nueva-clave";
    ASSERT_TRUE(d.save());
    EXPECT_EQ(c.fila("tpvclave"), "nueva-clave");
    EXPECT_TRUE(d.cClaveTpvNueva.isEmpty());
}

// An empty colour takes its default without touching the other one.
TEST(TDatosTiendaWeb, CadaColorPorSuLado)
{
    ContextoDatos c;
    ASSERT_TRUE(c.tienda.lOk) << c.tienda.cError.toStdString();
    GuionPrueba ui;
    struct Caso {
        const char *cFondo, *cTexto, *cEsperado;
    };
    // The cases pass SQL literals: an empty string and a NULL each take their own default, and a
    // set colour is kept.
    for (const Caso& k : {Caso{"''", "'#123456'", "#000000/#123456"}, Caso{"'#ABCDEF'", "NULL", "#ABCDEF/#FFFFFF"},
                          Caso{"'#ABCDEF'", "'#123456'", "#ABCDEF/#123456"}}) {
        ASSERT_TRUE(c.tienda.ejecutar(QString("UPDATE tienda.empresas SET colorback = %1, colortext = %2 WHERE id = %3")
                                          .arg(k.cFondo, k.cTexto)
                                          .arg(c.nId)));
        TDatosTiendaWeb d(c.oDir.get(), c.oTienda.get(), c.nId);
        ASSERT_TRUE(d.load());
        EXPECT_EQ(c.fila("colorback || '/' || colortext"), k.cEsperado) << k.cFondo << " " << k.cTexto;
        // The loaded values must match what load() wrote back to the row.
        EXPECT_EQ(d.get("colorback").toTexto() + "/" + d.get("colortext").toTexto(), k.cEsperado);
    }
}

TEST(TDatosTiendaWeb, TransportesYPatrocinadores)
{
    ContextoDatos c;
    ASSERT_TRUE(c.tienda.lOk) << c.tienda.cError.toStdString();
    GuionPrueba ui;
    TDatosTiendaWeb d(c.oDir.get(), c.oTienda.get(), c.nId);
    EXPECT_TRUE(d.addTransporte("  Mensajería O'Neill ", TDecimal::val("6.5")));
    EXPECT_TRUE(d.addTransporte("Correos", TDecimal::val("3")));
    EXPECT_FALSE(d.addTransporte("   ", TDecimal(1)));
    auto t = d.transportes();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[1].cAgencia, "Mensajería O'Neill");
    EXPECT_EQ(t[1].nPrecio, TDecimal::val("6.5"));
    EXPECT_TRUE(d.delTransporte("Correos"));
    EXPECT_EQ(d.transportes().size(), 1);

    // The length is given explicitly so the embedded zero byte stays in the data.
    const QByteArray b("\xff\xd8\xff\x00jpeg", 8);
    EXPECT_TRUE(d.addPublicidad(b));
    auto p = d.publicidad();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].second, b);
    // The first element of each pair is the key that delPublicidad() takes.
    EXPECT_TRUE(d.delPublicidad(p[0].first));
    EXPECT_TRUE(d.publicidad().isEmpty());
}
