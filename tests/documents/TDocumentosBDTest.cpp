// What the document engine keeps in or reads from the database: the lines
// grid's per-screen settings (configlineas) and the customers' special
// prices (ldtofam), against the real server.
#include "DocumentoPrueba.h"

#include "db/TCatalogo.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "shell/TPublic.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"

namespace {

TEstructura estructuraTicket()
{
    TEstructura a = ESTRUCTURALINEAS();
    a.append({"alm", "C", 2, 0});
    return a;
}

// The ticket lines of a screen opened anew: its columns and its stored settings.
// Without a connection given, the grid's own.
std::unique_ptr<TZorvLineas> abrirPantalla(TPGconnection* oConfig, const QString& cPantalla = "lineasTicketTPV")
{
    auto l = std::make_unique<TZorvLineas>(estructuraTicket(), TEmpresaDoc::porDefecto());
    l->cNameLineas = cPantalla;
    if (oConfig)
        l->oSQLConfigLineas = oConfig;
    l->aPropColumns = {{"codart"}, {"cantidad"}, {"dto"}, {"alm"}, {"precioii"}};
    l->setCargosBrowse({"codart", "cantidad", "dto", "alm", "precioii"});
    l->Create();
    return l;
}

} // namespace

// Switching "dto" off is stored for the screen and holds when it is opened
// again; the factory reset takes effect only on the next opening.
TEST(ConfigLineas, ColumnaDesactivadaYReset)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    TPGconnection con(bd.conninfo(), TCatalogo::ESQUEMA_CONFIG);
    ASSERT_TRUE(con.Connect());
    {
        auto l = abrirPantalla(&con);
        l->enableEdit();
        ui.responder(true);
        ASSERT_TRUE(l->ConfigColumna(TZorvLineas::TAccionConfig::ActivarDesactivar, l->nColByNameField("dto")));
        EXPECT_EQ(ui.vistos().back().texto, "¿ Desea desactivar la columna ?\r\n\r\ndto");
        EXPECT_EQ(ui.vistos().back().titulo, "Elija...");
        EXPECT_FALSE(l->isEnableCol("dto"));
    }
    EXPECT_EQ(bd.valor("SELECT valuespant FROM vantora_config.configlineas WHERE namepant='lineasTicketTPV'"),
              R"([["dto",false,0]])");

    auto l = abrirPantalla(&con);
    EXPECT_FALSE(l->isEnableCol("dto"));
    EXPECT_TRUE(l->isEnableCol("cantidad"));
    // A default value for "alm" taken from the current row joins the settings.
    l->enableEdit();
    l->set("alm", QString("07"));
    ui.responder(true);
    ASSERT_TRUE(l->ConfigColumna(TZorvLineas::TAccionConfig::ValorDefecto, l->nColByNameField("alm")));
    EXPECT_EQ(ui.vistos().back().texto, "¿ Desea poner este valor por defecto en la columna alm ?\r\n\r\n07");
    EXPECT_EQ(bd.valor("SELECT valuespant FROM vantora_config.configlineas WHERE namepant='lineasTicketTPV'"),
              R"([["dto",false,0],["alm",true,"07"]])");
    EXPECT_EQ(abrirPantalla(&con)->blank()[estructuraTicket().size() - 1].toTexto(), "07");

    // A "no" changes nothing.
    ui.responder(false);
    EXPECT_FALSE(l->ConfigColumna(TZorvLineas::TAccionConfig::ActivarDesactivar, l->nColByNameField("dto")));
    EXPECT_FALSE(l->isEnableCol("dto"));

    ASSERT_TRUE(l->ConfigColumna(TZorvLineas::TAccionConfig::Reset, 0));
    EXPECT_EQ(ui.vistos().back().texto,
              "Debe salir de esta pantalla y volver a entrar para que se restablezcan los valores de fábrica");
    EXPECT_EQ(bd.valor("SELECT count(*) FROM vantora_config.configlineas WHERE namepant='lineasTicketTPV'"), "0");
    EXPECT_FALSE(l->isEnableCol("dto"));
    EXPECT_TRUE(abrirPantalla(&con)->isEnableCol("dto"));
}

// A grid made in the running program keeps its settings on the program's
// configuration connection without the screen naming it.
TEST(ConfigLineas, ConexionDelPrograma)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    struct Contexto {
        TPublic* oAntes = oP;
        TPublic p;
        Contexto() { oP = &p; }
        ~Contexto() { oP = oAntes; }
    } ctx;
    ctx.p.oZorvConexion = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::ESQUEMA_CONFIG);
    ASSERT_TRUE(ctx.p.oZorvConexion->Connect());
    ASSERT_TRUE(bd.ejecutar("INSERT INTO vantora_config.configlineas (namepant, valuespant) "
                            "VALUES ('lineasAlbaran', '[[\"cantidad\",false,1]]')"));
    auto l = abrirPantalla(nullptr, "lineasAlbaran");
    EXPECT_EQ(l->oSQLConfigLineas, ctx.p.oZorvConexion.get());
    EXPECT_FALSE(l->isEnableCol("cantidad"));
    EXPECT_EQ(l->getDefaultValueCol("cantidad").toDecimal(), DEC("1"));
    ui.responder(true);
    ASSERT_TRUE(l->ConfigColumna(TZorvLineas::TAccionConfig::ActivarDesactivar, l->nColByNameField("dto")));
    EXPECT_EQ(bd.valor("SELECT valuespant FROM vantora_config.configlineas WHERE namepant='lineasAlbaran'"),
              R"([["cantidad",false,1],["dto",false,0]])");
}

// The customer's special prices: the first row by article then family
// applies, and only one of fixed price, amount off or discount.
TEST(PrecioEspecial, FilasDelCliente)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    TPGconnection con(bd.conninfo(), "empresa_empresa");
    ASSERT_TRUE(con.Connect());
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.ldtofam (codigoc, familia, codart, dtofam, ptsfam, pvpfam) "
                            "VALUES ('C1', '01', '', 0, 0, 8), ('C1', '', 'ART', 0, 0, 9), "
                            "('C2', '', 'ART', 0, 1.5, 0), ('C3', '0102', '', 25, 0, 0), "
                            "('C4', '', 'ART', 0, 0, 0), ('C5', '010', '', 0, 0, 3)"));
    TMySQLdataset ldtofam(&con, "ldtofam");
    ASSERT_TRUE(ldtofam.Open());

    struct {
        const char* cliente;
        const char* tarifa;
        const char* dtoart;
        const char* ivainc;
        const char *precioii, *dto;
    } aCasos[] = {
        {"C1", "1", "", "s", "8", "0"},      // the family row sorts first (blank article)
        {"C2", "2", "", "S", "11", "0"},     // tariff 2 (12.5) less 1.5
        {"C3", "1", "1", "S", "10", "25"},   // family 0102 by its prefix: the discount
        {"C4", "3", "2", "S", "13", "20"},   // a row of zeros changes nothing
        {"C5", "1", "", "S", "10", "0"},     // family "010" is not a prefix cut in pairs
        {"C9", "1", "3", "N", "12.1", "30"}, // no row; tariff prices without VAT
        {"C2", "1", "", "", "10.285", "0"},  // the amount off, before VAT is added
    };
    for (const auto& k : aCasos) {
        DocumentoPrueba d;
        TMarrayDataSet art("articu", TEstructura{{"codart", "C", 13, 0}, {"familia", "C", 10, 0}, {"iva", "N", 4, 1},
                                      {"ivainc", "C", 1, 0},  {"pvp1", "N", 19, 6},    {"pvp2", "N", 19, 6},
                                      {"pvp3", "N", 19, 6},   {"dtol1", "N", 4, 1},    {"dtol2", "N", 4, 1},
                                      {"dtol3", "N", 4, 1}});
        art.append();
        for (const auto& [c, v] : std::initializer_list<std::pair<const char*, TValor>>{
                 {"codart", QString("ART")}, {"familia", QString("0102  ")}, {"iva", DEC("21")},
                 {"ivainc", QString(k.ivainc)}, {"pvp1", DEC("10")}, {"pvp2", DEC("12.5")}, {"pvp3", DEC("13")},
                 {"dtol1", DEC("10")}, {"dtol2", DEC("20")}, {"dtol3", DEC("30")}})
            art.set(c, v);
        TRegistroMem oArt(&art);
        d.calc.oSQLarticu = &oArt;
        d.calc.oSQLldtofam = &ldtofam;
        d.cabecera("codigoc", QString(k.cliente));
        d.cabecera("tarifa", QString(k.tarifa));
        d.cabecera("dtoart", QString(k.dtoart));
        d.lineas.goTo(1);
        d.lineas.set("codart", QString("ART"));
        d.lineas.set("iva", DEC("21"));
        d.lineas.set("cantidad", DEC("1"));
        const TValor uPrecio = d.calc.calcPrecio();
        EXPECT_EQ(uPrecio.toDecimal(), DEC(k.precioii)) << k.cliente;
        EXPECT_EQ(d.celda(1, "precioii"), DEC(k.precioii)) << k.cliente;
        EXPECT_EQ(d.celda(1, "dto"), DEC(k.dto)) << k.cliente;
        EXPECT_EQ(d.celda(1, "precio"), DEC(k.precioii) / DEC("1.21")) << k.cliente;
        // The priced line is in the totals: its base and VAT at the cent.
        EXPECT_EQ(d.celda(1, "tlineaii"), DEC(k.precioii) * (TDecimal(1) - DEC(k.dto) / TDecimal(100))) << k.cliente;
        const TCuotaIva c = CUOTASNETO(d.celda(1, "tlinea"), DEC("21"), TDecimal(0));
        EXPECT_EQ(d.n("tfaccl"), c.base + c.cuotaIva) << k.cliente;
        EXPECT_EQ(d.totales(), RECALCULADO(d)) << k.cliente;
    }
}
