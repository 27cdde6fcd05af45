// The web-shop login against a second database standing for the web-shop
// server, the stored login, the session's date style and the order list.
#include "TiendaPrueba.h"
#include "sales/PruebaVentas.h"

#include "exchange/TIniEmpresaWebShop.h"
#include "exchange/TmantPedido.h"

#include "db/TQuery.h"
#include "reports/ApoyoInformes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include "RutasPrueba.h"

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

// The order page's controller m, logged in to the test shop.
#define ENTRA_EN_TIENDA(m)                                                                                             \
    TmantPedido m(ctx.p.get());                                                                                        \
    m.cCarpetaLogin = dir.path();                                                                                      \
    ASSERT_TRUE(m.loginZorvWebShop("tienda1", "secreto"))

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
    ENTRA_EN_TIENDA(m);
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

// A shop made by the program gives the orders its pages write without the
// carriage or the sent mark those columns' defaults: the order is pending
// and its total is its lines. Cleaning the shop puts lost defaults back.
TEST(TmantPedido, PedidoSinPortesEnTiendaNueva)
{
    PREPARA_WEBSHOP();
    {
        TPGconnection oCon(tienda.bd.conninfo());
        ASSERT_TRUE(oCon.Connect());
        TIniEmpresaWebShop ini(&oCon, "tienda_nueva");
        ASSERT_TRUE(ini.ok());
    }
    EXPECT_TRUE(ui.vio(TIniEmpresaWebShop::MSG_TIENDA_CREADA));
    ASSERT_TRUE(tienda.ejecutar("UPDATE tienda.empresas SET cdatabase = 'tienda_nueva' WHERE cloginempresa = 'tienda1'"));
    const QString cPedido = QStringLiteral(
        "SET search_path TO tienda_nueva;"
        "INSERT INTO pedido (numped, fpedido, codigoc, linea, codart, cantidad, precio, iva, tlinea) VALUES "
        "('%1', '2026-03-01', 'C1', 1, 'A2', 1, 12.10, 21, 12.10), ('%1', '2026-03-01', 'C1', 2, 'A3', 2, 1, 21, 2)");
    ASSERT_TRUE(tienda.bd.ejecutar("INSERT INTO tienda_nueva.cliente (codigoc, rsocialc) VALUES ('C1', 'Cliente Uno')",
                                   &tienda.cError));
    ASSERT_TRUE(tienda.bd.ejecutar(cPedido.arg(200), &tienda.cError)) << tienda.cError.toStdString();

    ENTRA_EN_TIENDA(m);
    ASSERT_TRUE(m.create());
    TFilasWeb cab = m.loadCabPedidos();
    ASSERT_EQ(cab.aFilas.size(), 1);
    EXPECT_FALSE(cab.valor(0, "enviado").esNulo());
    EXPECT_FALSE(cab.valor(0, "enviado").toLogico());
    EXPECT_EQ(cab.valor(0, "portesii").toDecimal(), D("0"));
    EXPECT_EQ(cab.valor(0, "totalped").toDecimal(), D("14.10"));

    // Defaults lost (a shop from an older program): cleaning restores them.
    ASSERT_TRUE(tienda.bd.ejecutar("ALTER TABLE tienda_nueva.pedido ALTER COLUMN enviado DROP DEFAULT,"
                                   " ALTER COLUMN importeportes DROP DEFAULT", &tienda.cError));
    ui.responder(true);
    ASSERT_TRUE(m.limpiarTienda());
    ASSERT_TRUE(tienda.bd.ejecutar(cPedido.arg(201), &tienda.cError)) << tienda.cError.toStdString();
    EXPECT_EQ(tienda.bd.valor("SELECT count(*) FROM tienda_nueva.pedido WHERE numped = '201' AND enviado = false"
                              " AND importeportes = 0"),
              "2");
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// Orders go into the series the shop's settings name at the moment of the
// transfer, also when they changed after the page opened.
TEST(TmantPedido, TraspasaALaSerieNuevaDeLaConfiguracion)
{
    PREPARA_WEBSHOP();
    const QString cPedido = QStringLiteral(
        "INSERT INTO pedido (numped, fpedido, codigoc, linea, codart, cantidad, dto, dtogral, dtopp, precio, iva,"
        " tlinea, importeportes, importeivaportes) VALUES ('%1', '2026-03-01', 'C1', 1, 'A1', 2, 0, 0, 0, 2.20, 10,"
        " 4.40, 0, 0)");
    ASSERT_TRUE(tienda.ejecutar("INSERT INTO articu (codart, descart) VALUES ('A1', 'Manzanas');"
                                "INSERT INTO cliente (codigoc, rsocialc, direccic, poblacic, cifc, fpago, tarifa, rec)"
                                " VALUES ('C1', 'Cliente Uno', '', '', 'B12345674', '3', '1', 'N');"
                                + cPedido.arg("W1")))
        << tienda.cError.toStdString();
    ENTRA_EN_TIENDA(m);
    ASSERT_TRUE(m.create());
    EXPECT_EQ(m.traspasaPedidos(), 1);
    // The settings form changes the series.
    ctx.p->cSerieDom = QStringLiteral("X");
    ASSERT_TRUE(tienda.ejecutar(cPedido.arg("W2")));
    EXPECT_EQ(m.traspasaPedidos(), 1);
    EXPECT_EQ(ctx.texto("SELECT string_agg(seriepre || ':' || observa, ',' ORDER BY seriepre) FROM precli "
                        "WHERE tipodoc = 'PC'"),
              "W:Pedido desde internet Nº W1,X:Pedido desde internet Nº W2");
}

// The shop's login page carries the login name, never the password.
TEST(TmantPedido, DireccionDeEntradaSinClave)
{
    PREPARA_WEBSHOP();
    ENTRA_EN_TIENDA(m);
    EXPECT_EQ(m.urlLogin(), "https://tienda.vantora.es/checklogin.php?editusuario=tienda1&editclave=");
}

// The print's rows carry every field the starter layout reads and never the
// customer's web password.
TEST(TmantPedido, DatosDeImpresionSinClaveWeb)
{
    PREPARA_WEBSHOP();
    ASSERT_TRUE(tienda.ejecutar(
        "INSERT INTO articu (codart, descart) VALUES ('A2', 'Vino tinto');"
        "INSERT INTO cliente (codigoc, rsocialc, cifc, claveweb) VALUES ('C1', 'Cliente Uno', '12345678Z', 'pw-cliente');"
        "INSERT INTO pedido (numped, fpedido, codigoc, linea, codart, cantidad, precio, iva, tlinea, enviado,"
        " importeportes, importeivaportes) VALUES ('100', '2026-03-01', 'C1', 1, 'A2', 1, 12.10, 21, 12.10, false, 5, 1.05)"));
    ENTRA_EN_TIENDA(m);
    TQuery q(ctx.p->oMySQLtienda.get());
    ASSERT_TRUE(q.Query(TmantPedido::sqlImpresion(), {TValor(QStringLiteral("100"))}));
    ASSERT_EQ(q.nRows(), 1);
    QSet<QString> aCampos;
    for (int j = 0; j < q.nFields(); ++j) {
        aCampos.insert(q.aStruct().at(j).cNombre.toLower());
        EXPECT_NE(q.valor(0, j).toTexto().trimmed(), "pw-cliente") << q.aStruct().at(j).cNombre.toStdString();
    }
    EXPECT_FALSE(aCampos.contains("claveweb"));
    EXPECT_EQ(q.valor(0, "rsocialc").toTexto().trimmed(), "Cliente Uno");

    QFile f((rutas::pruebas() + QStringLiteral("/../resources/layouts/pedidoweb_Pedido web.lst")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString cLayout = QString::fromUtf8(f.readAll());
    static const QRegularExpression re(QStringLiteral("OMEMQUERY\\.(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    int nLeidos = 0;
    for (auto it = re.globalMatch(cLayout); it.hasNext(); ++nLeidos) {
        const QString c = it.next().captured(1).toLower();
        EXPECT_TRUE(aCampos.contains(c)) << c.toStdString();
    }
    EXPECT_GT(nLeidos, 10);
}

// A layout changed while the shop had none (the starter layout was used) is
// stored as the shop's; changed again, the same row is updated.
TEST(TmantPedido, InformeNuevoSeGuardaEnLaTienda)
{
    PREPARA_WEBSHOP();
    ENTRA_EN_TIENDA(m);
    ASSERT_TRUE(m.create());
    for (const QByteArray& cLayout : {QByteArray("[Informe]\nTitulo=primero"), QByteArray("[Informe]\nTitulo=segundo")}) {
        SCOPED_TRACE(cLayout.constData());
        ASSERT_TRUE(m.guardarInforme(cLayout));
        EXPECT_EQ(tienda.valor("SELECT count(*) FROM tienda.informes"), "1");
        EXPECT_EQ(tienda.valor("SELECT informe FROM tienda.informes WHERE nombreinf = 'pedidoweb.lst'").toUtf8(),
                  cLayout);
        const QString cRuta = m.prepararInforme();
        ASSERT_FALSE(cRuta.isEmpty());
        QFile f(cRuta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), cLayout);
    }
}

// The order layout comes from the shop into a temporary folder of the page
// and goes back whole, quotes and all; without one the print says so.
TEST(TmantPedido, InformeDelPedidoIdaYVuelta)
{
    PREPARA_WEBSHOP();
    ENTRA_EN_TIENDA(m);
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

// A session of the shop lost between operations comes back by itself still
// speaking "ISO, MDY", as the login left it (the directory's too).
TEST(TmantPedido, ReconexionConservaElEstiloDeFecha)
{
    PREPARA_WEBSHOP();
    ENTRA_EN_TIENDA(m);
    for (TPGconnection* oCon : {ctx.p->oMySQLtienda.get(), ctx.p->oMySQLconfigtienda.get()}) {
        const int nPid = oCon->getClientID();
        ASSERT_GT(nPid, 0);
        tienda.bd.valor(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(nPid));
        for (int i = 0; i < 200 && tienda.bd.valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity "
                                                                  "WHERE pid = %1").arg(nPid)) != u"0";
             ++i)
            QThread::msleep(25);
        EXPECT_EQ(oCon->valor("SHOW datestyle").toTexto(), "ISO, MDY");
        EXPECT_NE(oCon->getClientID(), nPid);
    }
    EXPECT_EQ(ctx.p->oMySQLtienda->cDatabase(), "tienda_prueba");
}

// The shop's address is a setting of the web-shop server file; without it
// the usual one.
TEST(TmantPedido, DireccionDeLaTiendaConfigurable)
{
    PREPARA_WEBSHOP();
    struct Caso {
        const char* cFichero; // nullptr: no file
        const char* cUrl;
    };
    const Caso aCasos[] = {
        {nullptr, "https://tienda.vantora.es"},
        {"[HOSTMASTER]\nHOST=10.0.0.9\n", "https://tienda.vantora.es"},
        {"[HOSTMASTER]\nHOST=10.0.0.9\n[WEBSHOP]\nURL=http://pedidos.local:8080\n", "http://pedidos.local:8080"},
    };
    for (const Caso& k : aCasos) {
        QTemporaryDir d;
        const QString cRuta = d.filePath(TmantPedido::FICHERO_SERVIDOR.toLower() + ".zrv");
        if (k.cFichero) {
            QFile f(cRuta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(k.cFichero);
        }
        EXPECT_EQ(TmantPedido::urlWebShop(d.path()), k.cUrl) << (k.cFichero ? k.cFichero : "sin fichero");
    }
    ENTRA_EN_TIENDA(m);
    m.cUrlWebShop = "http://pedidos.local:8080";
    EXPECT_EQ(m.urlLogin(), "http://pedidos.local:8080/checklogin.php?editusuario=tienda1&editclave=");
}

// The order printed with the starter layout, on the printer and as a
// preview, from a shop with a logo and from one without: no logo file is
// written for the latter and the print works all the same.
TEST(TmantPedido, ImprimeConElDisenoInicialConYSinLogo)
{
    PREPARA_WEBSHOP();
    TEntornoPrueba e;
    e.backend.aImpresoras = {QStringLiteral("PRUEBA")};
    e.backend.cDefecto = QStringLiteral("PRUEBA");
    QFile l(DISENOSINICIALES(QStringLiteral("pedidoweb_Pedido web.lst")));
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    ASSERT_TRUE(tienda.ejecutar(
        QStringLiteral("INSERT INTO tienda.informes (nombreinf, informe) VALUES "
                       "('pedidoweb.lst', convert_from(decode('%1', 'hex'), 'UTF8'))")
            .arg(QString::fromLatin1(l.readAll().toHex()))))
        << tienda.cError.toStdString();
    ASSERT_TRUE(tienda.ejecutar(
        "INSERT INTO articu (codart, descart) VALUES ('A2', 'Vino tinto');"
        "INSERT INTO cliente (codigoc, rsocialc, cifc) VALUES ('C1', 'Cliente Uno', '12345678Z');"
        "INSERT INTO pedido (numped, fpedido, codigoc, linea, codart, cantidad, precio, iva, tlinea, enviado,"
        " importeportes, importeivaportes) VALUES ('100', '2026-03-01', 'C1', 1, 'A2', 1, 12.10, 21, 12.10, false, 5, 1.05)"))
        << tienda.cError.toStdString();
    QImage oLogo(8, 4, QImage::Format_RGB32);
    oLogo.fill(Qt::blue);
    QByteArray cJpg;
    QBuffer buf(&cJpg);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(oLogo.save(&buf, "JPEG"));

    for (const bool lLogo : {false, true}) {
        SCOPED_TRACE(lLogo ? "con logo" : "sin logo");
        ASSERT_TRUE(tienda.ejecutar(QStringLiteral("UPDATE tienda.empresas SET logoempresa = %1 "
                                                   "WHERE cloginempresa = 'tienda1'")
                                        .arg(lLogo ? "decode('" + QString::fromLatin1(cJpg.toHex()) + "', 'hex')"
                                                   : QStringLiteral("NULL"))));
        ENTRA_EN_TIENDA(m);
        ASSERT_TRUE(m.create());
        if (lLogo) {
            QFile f(m.rutaLogo());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), cJpg);
        } else {
            EXPECT_TRUE(m.rutaLogo().isEmpty());
        }
        m.setNumPedido("100");
        const qsizetype nImpresos = e.backend.aImpresos.size();
        ASSERT_TRUE(m.printPedido(3));
        ASSERT_EQ(e.backend.aImpresos.size(), nImpresos + 1) << ui.textos().join(u'\n').toStdString();
        const QString cTexto = PDFTEXTO(e.backend.aImpresos.back());
        for (const char* c : {"Tienda Uno", "Cliente Uno", "Vino tinto"})
            EXPECT_TRUE(cTexto.contains(c)) << c << "\n" << cTexto.toStdString();

        const qsizetype nVistas = e.backend.aVistas.size();
        ASSERT_TRUE(m.printPedido(2));
        ASSERT_EQ(e.backend.aVistas.size(), nVistas + 1) << ui.textos().join(u'\n').toStdString();
        QStringList aTextos;
        bool lImagen = false;
        for (const TPaginaInforme& p : e.backend.aVistas.back())
            for (const TElementoPagina& el : p.aElementos) {
                aTextos << el.cTexto;
                lImagen = lImagen || (el.obj && el.obj->tipo == TObjetoInforme::Tipo::Imagen);
            }
        EXPECT_TRUE(aTextos.join(u'|').contains("Cliente Uno")) << aTextos.join(u'|').toStdString();
        EXPECT_EQ(lImagen, lLogo);
    }
}

// The cleaning asks first (No leaves everything), then checks the shop's
// structure (a lost column comes back) and vacuums its tables.
TEST(TmantPedido, LimpiarTienda)
{
    PREPARA_WEBSHOP();
    ENTRA_EN_TIENDA(m);
    ASSERT_TRUE(tienda.ejecutar("ALTER TABLE articu DROP COLUMN descart")) << tienda.cError.toStdString();
    const char* kColumna = "SELECT count(*) FROM information_schema.columns WHERE table_schema = 'tienda_prueba' "
                           "AND table_name = 'articu' AND column_name = 'descart'";
    ui.responder(false);
    EXPECT_FALSE(m.limpiarTienda());
    EXPECT_TRUE(ui.vio(TmantPedido::MSG_LIMPIAR));
    EXPECT_EQ(tienda.valor(kColumna), "0");

    // VACUUM FULL writes each table anew.
    const char* kFichero = "SELECT relfilenode FROM pg_class WHERE oid = 'tienda_prueba.pedido'::regclass";
    const QString cAntes = tienda.valor(kFichero);
    ui.olvidar();
    ui.responder(true);
    EXPECT_TRUE(m.limpiarTienda());
    EXPECT_TRUE(ui.vio(TmantPedido::MSG_FIN_LIMPIAR));
    EXPECT_EQ(tienda.valor(kColumna), "1");
    EXPECT_NE(tienda.valor(kFichero), cAntes);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}
