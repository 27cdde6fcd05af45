// The web-shop login against a second database standing for the web-shop
// server, the stored login, the session's date style and the order list.
#include "TiendaPrueba.h"
#include "sales/PruebaVentas.h"

#include "exchange/TmantPedido.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The company context with both web-shop connections on the shop database.
#define PREPARA_WEBSHOP()                                                                                              \
    PREPARA_VENTAS(bd);                                                                                                \
    TiendaPrueba tienda;                                                                                               \
    ASSERT_TRUE(tienda.lOk) << tienda.cError.toStdString();                                                           \
    ctx.p->oMySQLconfigtienda = std::make_unique<TPGconnection>(tienda.bd.conninfo());                                \
    ctx.p->oMySQLtienda = std::make_unique<TPGconnection>(tienda.bd.conninfo());                                      \
    ctx.p->oHardware->idUniqueTerminal = QStringLiteral("424242");                                                     \
    QTemporaryDir dir;                                                                                                 \
    ASSERT_TRUE(dir.isValid())

} // namespace

// Only the shop's own login opens it: quotes and SQL typed in either field
// are values, never part of the statement.
TEST(TmantPedido, LoginConMetacaracteresRechazado)
{
    PREPARA_WEBSHOP();
    struct Caso {
        const char* usuario;
        const char* clave;
        bool lEntra;
    };
    const Caso aCasos[] = {
        {"' OR '1'='1", "' OR '1'='1", false},
        {"tienda1", "x' OR 'a'='a", false},
        {"tienda1'--", "", false},
        {"tienda1", "Secreto", false},
        {"tienda1", "secreto", true},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.usuario + std::string(" / ") + c.clave);
        ui.olvidar();
        TmantPedido m(ctx.p.get());
        m.cCarpetaLogin = dir.path();
        EXPECT_EQ(m.loginZorvWebShop(c.usuario, c.clave), c.lEntra);
        EXPECT_EQ(ui.vio(TmantPedido::MSG_LOGIN_ERRONEO), !c.lEntra);
        EXPECT_EQ(ctx.p->oMySQLconfigtienda->lConnect(), c.lEntra);
    }
}

// The first login binds the shop to the current company; the shop's schema
// is selected and the session speaks "ISO, MDY" without touching any
// database's settings. A shop bound to another company is refused.
TEST(TmantPedido, LoginVinculaLaEmpresaYRechazaOtra)
{
    PREPARA_WEBSHOP();
    {
        TmantPedido m(ctx.p.get());
        m.cCarpetaLogin = dir.path();
        ASSERT_TRUE(m.loginZorvWebShop("tienda1", "secreto"));
        EXPECT_EQ(tienda.valor("SELECT pathvantora FROM tienda.empresas WHERE cloginempresa = 'tienda1'"), "EMPRESA");
        EXPECT_EQ(ctx.p->cTienda, "tienda_prueba");
        EXPECT_EQ(ctx.p->cSerieDom, "W");
        EXPECT_EQ(ctx.p->cAlmDom, "1");
        EXPECT_EQ(ctx.p->oMySQLtienda->cDatabase(), "tienda_prueba");
        EXPECT_EQ(ctx.p->oMySQLtienda->valor("SHOW datestyle").toTexto(), "ISO, MDY");
        // Nothing stored for the shop's database or for "postgres".
        EXPECT_EQ(tienda.valor("SELECT count(*) FROM pg_db_role_setting s JOIN pg_database d ON d.oid = s.setdatabase "
                               "WHERE d.datname IN (current_database(), 'postgres')"),
                  "0");
        // Bound now: the same login goes in again.
        m.end();
        EXPECT_FALSE(ctx.p->oMySQLtienda->lConnect());
        EXPECT_TRUE(m.loginZorvWebShop("tienda1", "secreto"));
    }
    TmantPedido m(ctx.p.get());
    m.cCarpetaLogin = dir.path();
    EXPECT_FALSE(m.loginZorvWebShop("tienda2", "otra"));
    EXPECT_TRUE(ui.vio(TmantPedido::MSG_OTRA_EMPRESA_1 + "OTRA"));
    EXPECT_FALSE(ctx.p->oMySQLtienda->lConnect());
    EXPECT_FALSE(ctx.p->oMySQLconfigtienda->lConnect());
}

// The dialog's login is stored enciphered in a 0600 file and is used again
// on this terminal only; without it the stored login is silently refused.
TEST(TmantPedido, LoginGuardadoSoloEnEsteTerminal)
{
    PREPARA_WEBSHOP();
    {
        TmantPedido m(ctx.p.get());
        m.cCarpetaLogin = dir.path();
        ui.olvidar();
        EXPECT_FALSE(m.loginZorvWebShop());
        EXPECT_TRUE(ui.textos().isEmpty());
        ui.responderDialogo(TmantPedido::DLG_USUPASS, [](QVariantMap& d) {
            EXPECT_EQ(d.value("terminal").toString(), "424242");
            d["usuario"] = "tienda1";
            d["clave"] = "secreto";
            return 1;
        });
        ASSERT_TRUE(m.login());
    }
    const QString cFichero = dir.filePath(TmantPedido::FICHERO_LOGIN);
    for (const QString& f : {cFichero, dir.filePath(TmantPedido::FICHERO_CLAVE)})
        EXPECT_EQ(QFile::permissions(f) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                           | QFile::ExeOther),
                  QFile::ReadOwner | QFile::WriteOwner)
            << f.toStdString();
    QFile f(cFichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray cContenido = f.readAll();
    EXPECT_TRUE(cContenido.contains("[EXPORT]"));
    EXPECT_FALSE(cContenido.contains("secreto"));
    EXPECT_FALSE(cContenido.contains("tienda1"));

    {
        TmantPedido m(ctx.p.get());
        m.cCarpetaLogin = dir.path();
        EXPECT_TRUE(m.loginZorvWebShop());
    }
    ctx.p->oHardware->idUniqueTerminal = QStringLiteral("777");
    TmantPedido m(ctx.p.get());
    m.cCarpetaLogin = dir.path();
    ui.olvidar();
    EXPECT_FALSE(m.loginZorvWebShop());
    EXPECT_TRUE(ui.textos().isEmpty());
}

// The order list with its totals, the lines of one order, and deletions by
// bound order numbers.
TEST(TmantPedido, ListaYBorradoDePedidos)
{
    PREPARA_WEBSHOP();
    ASSERT_TRUE(tienda.ejecutar(
        "INSERT INTO articu (codart, descart) VALUES ('A2', 'Vino tinto');"
        "INSERT INTO cliente (codigoc, rsocialc) VALUES ('C1', 'Cliente Uno');"
        "INSERT INTO pedido (numped, fpedido, codigoc, linea, codart, cantidad, precio, iva, tlinea, enviado,"
        " importeportes, importeivaportes) VALUES "
        "('100', '2026-03-01', 'C1', 1, 'A2', 1, 12.10, 21, 12.10, false, 5, 1.05),"
        "('100', '2026-03-01', 'C1', 2, 'ZZ', 2, 1, 21, 2, false, 5, 1.05),"
        "('101', '2026-03-02', 'C1', 1, 'A2', 1, 12.10, 21, 12.10, true, 0, 0),"
        "('102', '2026-03-03', 'C1', 1, 'A2', 1, 12.10, 21, 12.10, false, 0, 0)"));
    TmantPedido m(ctx.p.get());
    m.cCarpetaLogin = dir.path();
    ASSERT_TRUE(m.loginZorvWebShop("tienda1", "secreto"));
    ASSERT_TRUE(m.create());
    EXPECT_EQ(m.datosEmpresa().value("crsocial").toString(), "Tienda Uno");

    const TFilasWeb cab = m.loadCabPedidos();
    ASSERT_EQ(cab.aFilas.size(), 3);
    EXPECT_EQ(cab.valor(0, "numped").toTexto(), "102");
    EXPECT_EQ(cab.valor(2, "numped").toTexto(), "100");
    EXPECT_EQ(cab.valor(2, "rsocialc").toTexto().trimmed(), "Cliente Uno");
    EXPECT_EQ(cab.valor(2, "tlineas").toDecimal(), D("14.10"));
    EXPECT_EQ(cab.valor(2, "portesii").toDecimal(), D("6.05"));
    EXPECT_EQ(cab.valor(2, "totalped").toDecimal(), D("20.15"));
    // A line whose article the shop lacks is still listed.
    EXPECT_EQ(m.loadLinPedidos("100").aFilas.size(), 2);

    // Not a number above 0: nothing is asked or deleted.
    m.setNumPedido("100' OR '1'='1");
    EXPECT_FALSE(m.delPedido());
    m.setNumPedido("100");
    ui.responder(false);
    EXPECT_FALSE(m.delPedido());
    ui.responder(true);
    EXPECT_TRUE(m.delPedido());
    EXPECT_EQ(m.getNumPedido(), "0");
    EXPECT_EQ(tienda.valor("SELECT string_agg(DISTINCT numped, ',' ORDER BY numped) FROM pedido"), "101,102");
    m.setNumPedido("102");
    ui.responder(true);
    EXPECT_TRUE(m.delPedidosEnviados());
    EXPECT_EQ(tienda.valor("SELECT string_agg(DISTINCT numped, ',' ORDER BY numped) FROM pedido"), "102");
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The shop's login page carries the login name, never the password.
TEST(TmantPedido, DireccionDeEntradaSinClave)
{
    PREPARA_WEBSHOP();
    TmantPedido m(ctx.p.get());
    m.cCarpetaLogin = dir.path();
    ASSERT_TRUE(m.loginZorvWebShop("tienda1", "secreto"));
    EXPECT_EQ(m.urlLogin(), "https://tienda.vantora.es/checklogin.php?editusuario=tienda1&editclave=");
}

// The order layout comes from the shop into a temporary folder of the page
// and goes back whole, quotes and all; without one the print says so.
TEST(TmantPedido, InformeDelPedidoIdaYVuelta)
{
    PREPARA_WEBSHOP();
    TmantPedido m(ctx.p.get());
    m.cCarpetaLogin = dir.path();
    ASSERT_TRUE(m.loginZorvWebShop("tienda1", "secreto"));
    ASSERT_TRUE(m.create());
    m.setNumPedido("100");
    ui.olvidar();
    EXPECT_FALSE(m.printPedido());
    EXPECT_TRUE(ui.vio(TmantPedido::MSG_SIN_INFORME + TmantPedido::NOMBRE_INFORME));

    ASSERT_TRUE(tienda.ejecutar("INSERT INTO tienda.informes (nombreinf, informe) VALUES "
                                "('pedidoweb.lst', '[Informe]\nTitulo=pedido')"));
    const QString cRuta = m.prepararInforme();
    ASSERT_FALSE(cRuta.isEmpty());
    QFile f(cRuta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Informe]\nTitulo=pedido"));
    const QByteArray cNuevo("[Informe]\nTexto=valor=\"'D''Artagnan' + \\\"x\\\"\"');--");
    ASSERT_TRUE(m.guardarInforme(cNuevo));
    EXPECT_EQ(tienda.valor("SELECT informe FROM tienda.informes WHERE nombreinf = 'pedidoweb.lst'").toUtf8(), cNuevo);
    EXPECT_EQ(tienda.valor("SELECT count(*) FROM tienda.informes"), "1");
    // The temporary folder goes with the session.
    m.end();
    EXPECT_FALSE(QFile::exists(cRuta));
}
