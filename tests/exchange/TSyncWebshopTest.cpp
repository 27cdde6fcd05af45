// The catalogue copy between the company and a shop schema made by
// TIniEmpresaWebShop on a second database: family exclusions, the single
// transaction of a direction, and the relinking after a download of photos.
#include "TiendaPrueba.h"
#include "sales/PruebaVentas.h"

#include "exchange/TIniEmpresaWebShop.h"
#include "exchange/TSyncWebshop.h"

#include <QTemporaryDir>

namespace {

// Families 01 (with the subfamily 0101) and 02, an article of each with its
// photo and text, and a shop schema with the web-shop tables.
#define PREPARA_SYNC()                                                                                                 \
    PREPARA_VENTAS(bd);                                                                                                \
    TiendaPrueba tienda;                                                                                               \
    ASSERT_TRUE(tienda.lOk) << tienda.cError.toStdString();                                                           \
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO familias (familia, familia1) VALUES ('01', 'Carnes'), "                      \
                             "('0101', 'Ternera'), ('02', 'Bebidas');"                                                 \
                             "INSERT INTO articu (codart, descart, familia, numfoto, numtexto) VALUES "                \
                             "('X1', 'Filete', '0101', 11, 21), ('X2', 'Agua', '02', 12, 22);"                         \
                             "INSERT INTO fotos (numfoto, foto) VALUES (11, 'f11'), (12, 'f12');"                      \
                             "INSERT INTO textos (numtexto, texto) VALUES (21, 't21'), (22, 't22')"));                 \
    auto oTienda = std::make_unique<TPGconnection>(tienda.bd.conninfo());                                              \
    ASSERT_TRUE(oTienda->Connect());                                                                                   \
    {                                                                                                                  \
        TIniEmpresaWebShop ini(oTienda.get(), "tienda_sync");                                                          \
        ASSERT_TRUE(ini.ok());                                                                                         \
    }                                                                                                                  \
    EXPECT_TRUE(ui.vio(TIniEmpresaWebShop::MSG_TIENDA_CREADA));                                                        \
    QTemporaryDir dir;                                                                                                 \
    TSyncWebshop s(ctx.con(), oTienda.get());                                                                          \
    s.cCarpeta = dir.path()

QString enTienda(const TiendaPrueba& t, const char* cSql)
{
    return t.valor(QString("SET search_path TO tienda_sync;") + cSql);
}

const char* kArticulos = "SELECT string_agg(codart, ',' ORDER BY codart) FROM articu";
const char* kFotos = "SELECT string_agg(numfoto::text, ',' ORDER BY numfoto) FROM fotos";
const char* kTextos = "SELECT string_agg(numtexto::text, ',' ORDER BY numtexto) FROM textos";
const char* kFamilias = "SELECT string_agg(familia, ',' ORDER BY familia) FROM familias";

} // namespace

// Excluding family "01" leaves out its articles (subfamilies too), the
// photos and texts only they use and its family rows; with no exclusion the
// list holds only '' and articles without a family stay out all the same.
TEST(TSyncWebshop, ExclusionDeFamilias)
{
    PREPARA_SYNC();
    EXPECT_EQ(s.aCodigosExcluidos(), QStringList{""});
    ASSERT_TRUE(s.sincronizar()) << s.cError().toStdString();
    EXPECT_EQ(enTienda(tienda, kArticulos), "X1,X2");
    EXPECT_EQ(enTienda(tienda, kFotos), "11,12");
    EXPECT_EQ(enTienda(tienda, kFamilias), "01,0101,02");

    // Chosen from the origin's first level, saved and read back.
    const auto aFam = s.familiasOrigen();
    ASSERT_EQ(aFam.size(), 2);
    s.aToEncode = {aFam.first()};
    ASSERT_TRUE(s.saveIni());
    TSyncWebshop s2(ctx.con(), oTienda.get());
    s2.cCarpeta = dir.path();
    ASSERT_TRUE(s2.loadIni());
    EXPECT_EQ(s2.aCodigosExcluidos(), (QStringList{"01", ""}));
    EXPECT_EQ(s2.getNamesFam(), "Carnes");
    ASSERT_TRUE(s2.sincronizar()) << s2.cError().toStdString();
    EXPECT_EQ(enTienda(tienda, kArticulos), "X2");
    EXPECT_EQ(enTienda(tienda, kFotos), "12");
    EXPECT_EQ(enTienda(tienda, kTextos), "22");
    EXPECT_EQ(enTienda(tienda, kFamilias), "02");
    // A code with quotes is a value, never SQL.
    s2.aToEncode = {{"0'2", "x"}, {"02\"", "y"}};
    ASSERT_TRUE(s2.sincronizar()) << s2.cError().toStdString();
    EXPECT_EQ(enTienda(tienda, kArticulos), "X1,X2");
}

// A table that fails in the middle rolls back the whole direction: the
// tables copied before it keep their old rows.
TEST(TSyncWebshop, FalloEnUnaTablaDeshaceLaDireccion)
{
    PREPARA_SYNC();
    ASSERT_TRUE(tienda.ejecutar("SET search_path TO tienda_sync;"
                                "INSERT INTO articu (codart, familia) VALUES ('VIEJO', '09');"
                                "INSERT INTO fotos (numfoto) VALUES (5);"
                                // Family names longer than the shop takes: the copy fails at that table.
                                "ALTER TABLE familias ALTER familia1 TYPE varchar(3)"))
        << tienda.cError.toStdString();
    EXPECT_FALSE(s.sincronizar());
    EXPECT_TRUE(s.cError().contains("familias")) << s.cError().toStdString();
    EXPECT_EQ(enTienda(tienda, kArticulos), "VIEJO");
    EXPECT_EQ(enTienda(tienda, kFotos), "5");
    EXPECT_FALSE(oTienda->enTransaccion());
}

// Photos alone brought down from the shop: the local articles take the
// shop's photo numbers by article code.
TEST(TSyncWebshop, BajadaDeFotosReenlazaArticulos)
{
    PREPARA_SYNC();
    ASSERT_TRUE(tienda.ejecutar("SET search_path TO tienda_sync;"
                                "INSERT INTO articu (codart, familia, numfoto) VALUES ('X2', '02', 99), ('X9', '02', 98);"
                                "INSERT INTO fotos (numfoto, foto) VALUES (99, 'nueva'), (98, 'otra'), (97, 'suelta')"));
    s.setBajarDatos();
    s.lArticulos = s.lTextos = s.lFamilias = s.lClientes = false;
    ASSERT_TRUE(s.sincronizar()) << s.cError().toStdString();
    EXPECT_EQ(ctx.texto("SELECT string_agg(numfoto::text, ',' ORDER BY numfoto) FROM fotos"), "98,99");
    EXPECT_EQ(ctx.texto("SELECT string_agg(codart || '=' || numfoto, ',' ORDER BY codart) FROM articu "
                        "WHERE codart LIKE 'X%'"),
              "X1=11,X2=99");
}

// A download with family 01 excluded replaces only what the shop sends: the
// local articles of 01 and those without a family stay, with their photos
// and texts and the family rows of 01; the rest is the shop's.
TEST(TSyncWebshop, BajadaConExclusionConservaLoQueLaTiendaNoEnvia)
{
    PREPARA_SYNC();
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO articu (codart, descart, numfoto, numtexto) VALUES ('X0', 'Suelto', 13, 23);"
                             "INSERT INTO articu (codart, descart, familia) VALUES ('X5', 'Retirado', '02');"
                             "INSERT INTO fotos (numfoto, foto) VALUES (13, 'f13'), (14, 'huerfana');"
                             "INSERT INTO textos (numtexto, texto) VALUES (23, 't23')"));
    ASSERT_TRUE(tienda.ejecutar("SET search_path TO tienda_sync;"
                                "INSERT INTO familias (familia, familia1) VALUES ('02', 'Bebidas web');"
                                "INSERT INTO articu (codart, descart, familia, numfoto, numtexto) VALUES "
                                "('X2', 'Agua web', '02', 12, 22), ('X3', 'Zumo', '0201', 15, 25);"
                                "INSERT INTO fotos (numfoto, foto) VALUES (12, 'w12'), (15, 'w15');"
                                "INSERT INTO textos (numtexto, texto) VALUES (22, 'w22'), (25, 'w25')"))
        << tienda.cError.toStdString();
    s.aToEncode = {{"01", "Carnes"}};
    s.setBajarDatos();
    s.lClientes = false;
    ASSERT_TRUE(s.sincronizar()) << s.cError().toStdString();
    EXPECT_EQ(ctx.texto("SELECT string_agg(codart || '=' || descart, ',' ORDER BY codart) FROM articu "
                        "WHERE codart LIKE 'X%'"),
              "X0=Suelto,X1=Filete,X2=Agua web,X3=Zumo");
    EXPECT_EQ(ctx.texto("SELECT string_agg(numfoto || '=' || convert_from(foto, 'UTF8'), ',' ORDER BY numfoto) "
                        "FROM fotos"),
              "11=f11,12=w12,13=f13,15=w15");
    EXPECT_EQ(ctx.texto("SELECT string_agg(numtexto || '=' || convert_from(texto, 'UTF8'), ',' ORDER BY numtexto) FROM textos"),
              "21=t21,22=w22,23=t23,25=w25");
    EXPECT_EQ(ctx.texto("SELECT string_agg(familia || '=' || familia1, ',' ORDER BY familia) FROM familias"),
              "01=Carnes,0101=Ternera,02=Bebidas web");
}

// The technician copies bring each customer's web password and web e-mail
// from the shop into the company: empty values in the shop change nothing,
// customers the company lacks are not made.
TEST(TSyncWebshop, CopiasSATDeClaveYCorreoWeb)
{
    PREPARA_SYNC();
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO cliente (codigoc, rsocialc, claveweb, emailc) VALUES "
                             "('S1', 'Uno', '', 'viejo@uno.es'), ('S2', 'Dos', 'vieja', '')"));
    ASSERT_TRUE(tienda.ejecutar("SET search_path TO tienda_sync;"
                                "INSERT INTO cliente (codigoc, rsocialc, claveweb, emailc) VALUES "
                                "('S1', 'Uno', 'nueva1', ''), ('S2', 'Dos', '', 'dos@web.es'),"
                                "('S9', 'Nueve', 'clave9', 'nueve@web.es')"))
        << tienda.cError.toStdString();
    const char* kLocal = "SELECT string_agg(codigoc || '=' || coalesce(claveweb, '') || '/' || coalesce(emailc, ''), "
                         "',' ORDER BY codigoc) FROM cliente WHERE codigoc LIKE 'S%'";
    ASSERT_TRUE(s.importaClaveWeb());
    EXPECT_EQ(ctx.texto(kLocal), "S1=nueva1/viejo@uno.es,S2=vieja/");
    ASSERT_TRUE(s.importaEmail());
    EXPECT_EQ(ctx.texto(kLocal), "S1=nueva1/viejo@uno.es,S2=vieja/dos@web.es");
}

TEST(TSyncWebshop, TextoDelTiempo)
{
    EXPECT_EQ(TSyncWebshop::textoTiempo(12340), "12.3 segundos");
    EXPECT_EQ(TSyncWebshop::textoTiempo(90000), "1.5 minutos");
}

// An existing shop is not made again: its missing tables are added at once
// and the structure check puts back a column that was lost.
TEST(TIniEmpresaWebShop, ReparaUnaTiendaExistente)
{
    PREPARA_SYNC();
    ASSERT_TRUE(tienda.ejecutar("SET search_path TO tienda_sync;"
                                "ALTER TABLE articu DROP COLUMN descart; DROP TABLE transportes"))
        << tienda.cError.toStdString();
    ui.olvidar();
    TIniEmpresaWebShop ini(oTienda.get(), "TIENDA_SYNC");
    ASSERT_TRUE(ini.ok());
    EXPECT_FALSE(ui.vio(TIniEmpresaWebShop::MSG_TIENDA_CREADA));
    EXPECT_EQ(enTienda(tienda, "SELECT count(*) FROM pg_tables WHERE schemaname = 'tienda_sync' "
                               "AND tablename = 'transportes'"),
              "1");
    EXPECT_TRUE(ini.checkStruct());
    EXPECT_EQ(enTienda(tienda, "SELECT count(*) FROM information_schema.columns WHERE table_schema = 'tienda_sync' "
                               "AND table_name = 'articu' AND column_name = 'descart'"),
              "1");
}
