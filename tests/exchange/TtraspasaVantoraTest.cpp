// Web orders of the shop's database into customer orders of the company:
// the price arithmetic per line, and the transfer between two real databases.
#include "TiendaPrueba.h"
#include "sales/PruebaVentas.h"

#include "exchange/TtraspasaVantora.h"

namespace {

struct CasoLinea {
    const char* nombre;
    const char* precio;
    const char* iva;
    const char* re;
    const char* cantidad;
    const char* dto;
    const char* dtogral;
    const char* dtopp;
    // Expected, at six decimals.
    const char* precioLocal;
    const char* precioii;
    const char* tlinea;
    const char* tdtogral;
    const char* tdtopp;
};

QString seis(const TDecimal& n) { return n.round(6).toString(6); }

} // namespace

TEST(TtraspasaVantora, PrecioYDescuentosPorLinea)
{
    const CasoLinea aCasos[] = {
        {"sin descuentos", "12.10", "21", "0", "3", "0", "0", "0", "10.000000", "12.100000", "30.000000",
         "0.000000", "0.000000"},
        {"descuento general 10 %", "12.10", "21", "0", "2", "0", "10", "0", "11.111111", "13.444444", "20.000000",
         "2.222222", "0.000000"},
        {"con recargo", "12.62", "21", "5.2", "1", "0", "0", "0", "10.000000", "12.620000", "10.000000",
         "0.000000", "0.000000"},
        // Prompt payment first, then general, then the line's own.
        {"tres descuentos", "11.00", "10", "0", "1", "50", "20", "50", "50.000000", "55.000000", "10.000000",
         "5.000000", "10.000000"},
        // A free line: no division by zero, the price stays.
        {"descuento 100 %", "0", "21", "0", "4", "100", "0", "0", "0.000000", "0.000000", "0.000000", "0.000000",
         "0.000000"},
    };
    for (const CasoLinea& c : aCasos) {
        SCOPED_TRACE(c.nombre);
        TLineaWeb l;
        l.precio = D(c.precio);
        l.iva = D(c.iva);
        l.cantidad = D(c.cantidad);
        l.dto = D(c.dto);
        l.dtogral = D(c.dtogral);
        l.dtopp = D(c.dtopp);
        const TLineaWebCalculo r = TtraspasaVantora::calcularLinea(l, D(c.re));
        EXPECT_EQ(seis(r.precio), c.precioLocal);
        EXPECT_EQ(seis(r.precioii), c.precioii);
        EXPECT_EQ(seis(r.tlinea), c.tlinea);
        EXPECT_EQ(seis(r.tdtogral), c.tdtogral);
        EXPECT_EQ(seis(r.tdtopp), c.tdtopp);
        EXPECT_EQ(seis(r.bruto), seis(r.precio * l.cantidad));
    }
}

namespace {

// The company with its master rows and a shop with three web orders:
// W1 of the known customer C1 (two rates, no carriage), W2 of C9, a customer
// only the shop has (general discount 10 %, carriage 5), and W3 whose second
// line names an article the shop lacks.
#define PREPARA_TRASPASO()                                                                                             \
    PREPARA_VENTAS(bd);                                                                                                \
    TiendaPrueba tienda;                                                                                               \
    ASSERT_TRUE(tienda.lOk) << tienda.cError.toStdString();                                                           \
    ASSERT_TRUE(tienda.ejecutar(                                                                                       \
        "INSERT INTO articu (codart, descart) VALUES ('A1', 'Manzanas'), ('A2', 'Vino tinto');"                       \
        "INSERT INTO cliente (codigoc, rsocialc, direccic, poblacic, cifc, fpago, tarifa, rec) VALUES "               \
        "('C1', 'Cliente Uno', '', '', 'B12345674', '3', '1', 'N'),"                                                   \
        "('C9', 'Cliente Web', 'Calle Mayor 1', 'Lugo', '33333333P', '2', '1', 'N');"                                 \
        "INSERT INTO pedido (numped, fpedido, codigoc, linea, codart, cantidad, dto, dtogral, dtopp, precio, iva, "    \
        "tlinea, importeportes, importeivaportes) VALUES "                                                            \
        "('W1', '2026-03-01', 'C1', 1, 'A1', 2, 0, 0, 0, 2.20, 10, 4.40, 0, 0),"                                      \
        "('W1', '2026-03-01', 'C1', 2, 'A2', 1, 0, 0, 0, 12.10, 21, 12.10, 0, 0),"                                    \
        "('W2', '2026-03-02', 'C9', 1, 'A2', 2, 0, 10, 0, 12.10, 21, 24.20, 5, 1.05),"                                \
        "('W3', '2026-03-03', 'C1', 1, 'A1', 1, 0, 0, 0, 2.20, 10, 2.20, 0, 0),"                                      \
        "('W3', '2026-03-03', 'C1', 2, 'ZZ', 1, 0, 0, 0, 1, 21, 1, 0, 0)"))                                           \
        << tienda.cError.toStdString();                                                                               \
    auto oTienda = tienda.conexion();                                                                                  \
    ASSERT_TRUE(oTienda->lConnect())

QString enviados(const TiendaPrueba& t)
{
    return t.valor("SELECT string_agg(DISTINCT btrim(numped), ',' ORDER BY btrim(numped)) FROM pedido WHERE enviado");
}

} // namespace

// A full transfer: orders numbered in the series, the new customer copied
// first, the totals and bases of the header, the incomplete order left
// pending and reported once.
TEST(TtraspasaVantora, TraspasaPedidosEntreDosBasesDeDatos)
{
    PREPARA_TRASPASO();
    TtraspasaVantora t(ctx.con(), oTienda.get(), QStringLiteral("W"), QStringLiteral("1"), TEmpresaDoc::porDefecto());
    EXPECT_EQ(t.traspasar(), 2);
    EXPECT_EQ(t.aPedidosIncompletos(), QStringList{"W3"});
    EXPECT_EQ(ui.textos().filter(TtraspasaVantora::MSG_INCOMPLETOS).size(), 1);
    EXPECT_EQ(enviados(tienda), "W1,W2");

    // The customer only the shop had came along.
    EXPECT_EQ(ctx.texto("SELECT rsocialc || '/' || poblacic || '/' || fpago FROM cliente WHERE codigoc = 'C9'"),
              "Cliente Web/Lugo/2");

    auto cab = [&](const char* cNumped, const char* cCols) {
        return ctx.texto(QString("SELECT concat_ws('|', %1) FROM precli WHERE tipodoc = 'PC' AND seriepre = 'W' "
                                 "AND observa = 'Pedido desde internet Nº %2'")
                             .arg(cCols, cNumped));
    };
    // W1: bases 10 at 21 % and 4 at 10 %, highest first; no carriage.
    EXPECT_EQ(cab("W1", "numpre, codigoc, rsocialc, marcapre, ffaccl, tcantcl::float8, netofcli::float8, "
                        "tfaccl::float8, tptsiva::float8, base1::float8, iva1::float8, base2::float8, iva2::float8, "
                        "coalesce(portes, 0)::float8, coalesce(ivaporte, 0)::float8"),
              "1|C1|Cliente Uno|T|2026-03-01|3|14|16.5|2.5|10|21|4|10|0|0");
    // W2: gross price 10 / 0.9 (the header's gross and discounts at the
    // cent); carriage counts in the net and the 21 % base.
    EXPECT_EQ(cab("W2", "numpre, codigoc, dtogral::float8, impbruto, tdtogral, ttdtos, netofcli::float8, "
                        "tfaccl::float8, base1::float8, portes::float8, ivaporte::float8"),
              "2|C9|10|22.220000|2.220000|2.220000|25|30.25|25|5|21");
    EXPECT_EQ(ctx.texto("SELECT string_agg(concat_ws(':', numpre, linea, codart, alm, concepto, precio, "
                        "precioii, tlinea::float8), ' ' ORDER BY numpre, linea) FROM lineasdoc "
                        "WHERE tipodoc = 'PC' AND seriepre = 'W'"),
              "1:1:A1:1:Manzanas:2.000000:2.200000:4 1:2:A2:1:Vino tinto:10.000000:12.100000:10 "
              "2:1:A2:1:Vino tinto:11.111111:13.444444:20");

    // Nothing is left to transfer but the incomplete order.
    ui.olvidar();
    EXPECT_EQ(t.traspasar(), 0);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM precli WHERE tipodoc = 'PC'"), 2);
}

// The carriage is booked at 21 % whatever VAT amount the shop stored: a
// rounded amount or a missing one must not make up another rate.
TEST(TtraspasaVantora, IvaDePortesDeLaTienda)
{
    PREPARA_TRASPASO();
    struct Caso {
        const char* numped;
        const char* portes;
        const char* ivaportes;
        const char* cabecera; // ivaporte|portes|tfaccl|tptsiva|base1|iva1|base2|iva2
    };
    // Each order: one line of A2, 12.10 at 21 % (10 net).
    const Caso aCasos[] = {
        {"P10", "4", "0.40", "21|4|16.94|2.94|14|21|0|0"},
        {"P22", "0.50", "0.11", "21|0.5|12.71|2.21|10.5|21|0|0"},
        {"P21", "3.31", "0.70", "21|3.31|16.11|2.8|13.31|21|0|0"},
        {"P00", "2", "0", "21|2|14.52|2.52|12|21|0|0"},
    };
    ASSERT_TRUE(tienda.ejecutar("DELETE FROM pedido"));
    for (const Caso& c : aCasos)
        ASSERT_TRUE(tienda.ejecutar(QString("INSERT INTO pedido (numped, fpedido, codigoc, linea, codart, cantidad, "
                                            "dto, dtogral, dtopp, precio, iva, tlinea, importeportes, "
                                            "importeivaportes) VALUES ('%1', '2026-03-05', 'C1', 1, 'A2', 1, 0, 0, "
                                            "0, 12.10, 21, 12.10, %2, %3)")
                                        .arg(c.numped, c.portes, c.ivaportes)))
            << tienda.cError.toStdString();
    TtraspasaVantora t(ctx.con(), oTienda.get(), QStringLiteral("W"), QStringLiteral("1"));
    EXPECT_EQ(t.traspasar(), 4);
    for (const Caso& c : aCasos)
        EXPECT_EQ(ctx.texto(QString("SELECT concat_ws('|', ivaporte::float8, portes::float8, tfaccl::float8, "
                                    "tptsiva::float8, base1::float8, iva1::float8, base2::float8, iva2::float8) "
                                    "FROM precli WHERE observa = 'Pedido desde internet Nº %1'")
                              .arg(c.numped)),
                  c.cabecera)
            << c.numped;
}

// The session lost after the order was committed and before the shop marked
// it: the next transfer finds it by its web number and only marks it.
TEST(TtraspasaVantora, FalloEntreGrabarYMarcarNoDuplica)
{
    PREPARA_TRASPASO();
    ASSERT_TRUE(tienda.ejecutar("DELETE FROM pedido WHERE numped = 'W3'"));
    {
        TtraspasaVantora t(ctx.con(), oTienda.get(), QStringLiteral("W"), QStringLiteral("1"));
        t.bAntesDeMarcar = [](const QString&) { return false; };
        EXPECT_EQ(t.traspasar(), 0);
    }
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM precli WHERE tipodoc = 'PC'"), 1);
    EXPECT_EQ(enviados(tienda), "");

    TtraspasaVantora t(ctx.con(), oTienda.get(), QStringLiteral("W"), QStringLiteral("1"));
    EXPECT_EQ(t.traspasar(), 2);
    EXPECT_EQ(enviados(tienda), "W1,W2");
    EXPECT_EQ(ctx.texto("SELECT string_agg(numpre || '=' || observa, ',' ORDER BY numpre) FROM precli "
                        "WHERE tipodoc = 'PC'"),
              "1=Pedido desde internet Nº W1,2=Pedido desde internet Nº W2");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE tipodoc = 'PC'"), 3);
}

// A full series writes nothing, marks nothing and says so once; the
// technician mode writes the first order only and leaves it pending.
TEST(TtraspasaVantora, SerieLlenaYModoTecnico)
{
    PREPARA_TRASPASO();
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO precli (tipodoc, seriepre, numpre) VALUES ('PC', 'W', 999999)"));
    {
        TtraspasaVantora t(ctx.con(), oTienda.get(), QStringLiteral("W"), QStringLiteral("1"));
        EXPECT_EQ(t.traspasar(), 0);
        EXPECT_EQ(ui.textos().filter(TtraspasaVantora::MSG_SERIE_LLENA).size(), 1);
        EXPECT_EQ(ctx.numero("SELECT count(*) FROM precli WHERE tipodoc = 'PC'"), 1);
        EXPECT_EQ(enviados(tienda), "");
    }
    ASSERT_TRUE(ctx.ejecutar("DELETE FROM precli"));
    TtraspasaVantora t(ctx.con(), oTienda.get(), QStringLiteral("W"), QStringLiteral("1"));
    t.lTecnico = true;
    EXPECT_EQ(t.traspasar(), 0);
    EXPECT_TRUE(ui.vio(TtraspasaVantora::MSG_TECNICO));
    EXPECT_EQ(ctx.texto("SELECT string_agg(observa, ',') FROM precli"), "Pedido desde internet Nº W1");
    EXPECT_EQ(enviados(tienda), "");
}

// Without a series nothing happens.
TEST(TtraspasaVantora, SinSerieNoHaceNada)
{
    PREPARA_TRASPASO();
    TtraspasaVantora t(ctx.con(), oTienda.get(), QString(), QStringLiteral("1"));
    EXPECT_EQ(t.traspasar(), 0);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM precli"), 0);
}
