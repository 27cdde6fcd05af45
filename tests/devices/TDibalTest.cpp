// The Dibal CS1100 driver against a fake scale service on loopback: the
// command texts, the replies, a reply split over packets, a silent or late
// service, a refused connection, descriptions that try to inject commands,
// the decimals it adopts, and the host of a local service.
#include "BasculaPrueba.h"
#include "fakes/BasculasFalsas.h"
#include "support/FicherosPrueba.h"
#include "devices/TDibal_CS1100.h"
#include "devices/TDibal_Scale.h"
#include "devices/TPesadaBascula.h"
#include "devices/TProcesosBascula.h"
#include "devices/TSocketHB.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <functional>

#include <csignal>

namespace {

struct Dibal {
    CarpetaDatos d;
    GuionPrueba ui;
    GanchosBascula g;
    ScaleConnectorFalso s;
    TConfigBasculas cfg;
    std::unique_ptr<TDibal_CS1100> b;
    Dibal()
    {
        cfg.nPlazoMs = 500;
        b = std::make_unique<TDibal_CS1100>(QStringLiteral("127.0.0.1"), s.puerto(), false, cfg);
    }
    // The maker's folders under a root named in scalepath.zrv.
    void raiz(const QByteArray& cDecimalShow)
    {
        const QString r = d.ruta("dibal");
        ESCRIBIR(d.ruta("scalepath.zrv"), r.toUtf8());
        if (!cDecimalShow.isEmpty())
            ESCRIBIR(r + "/DibalTestAjuste/protectedscale.xml",
                     "<?xml version=\"1.0\"?><config><add key=\"other\" value=\"9\"/>"
                     "<add key=\"decimalshow\" value=\"" + cDecimalShow + "\"/></config>");
        b = std::make_unique<TDibal_CS1100>(QStringLiteral("127.0.0.1"), s.puerto(), false, cfg);
    }
};

} // namespace

TEST(Dibal, CadaOperacionEnviaSuComando)
{
    Dibal t;
    ASSERT_TRUE(t.b->isConnect());
    auto& b = *t.b;
    const auto d = [](const char* c) { return TDecimal::val(QString::fromLatin1(c)); };
    COMPROBARCOMANDOS(t.s, t.ui, {
        {"precio 1.25", [&] { return b.f_enviarPrecio(d("1.25")); }, {"#IP#1250#"}},
        {"precio 999.999", [&] { return b.f_enviarPrecio(d("999.999")); }, {"#IP#999999#"}},
        {"cantidad 3", [&] { return b.f_enviarCantidad(3); }, {"#WQ#3#"}},
        {"cantidad 2.6 redondeada", [&] { return b.f_enviarCantidad(d("2.6")); }, {"#WQ#3#"}},
        {"tara 120 g", [&] { return b.sendTaraManual(120); }, {"#TS#120#"}},
        {"palabra de unidades", [&] { return b.f_enviarPalUnidad(); }, {"#WS#U#"}},
        {"cero", [&] { return b.f_cero(); }, {"#WZ#"}},
        {"tarar", [&] { return b.f_tarar(); }, {"#TP#"}},
        {"quitar tara", [&] { return b.f_Destarar(); }, {"#TR#"}},
        {"fijar tara", [&] { return b.f_FijarTara(); }, {"#TF#"}},
        {"cajón", [&] { return b.f_abrirCajon(); }, {"#CO#"}},
        {"estado del cajón", [&] { return b.f_estadoCajon(); }, {"#CG#"}},
        {"avanzar papel", [&] { return b.f_avanzapapel(); }, {"#LF#"}},
        {"mostrar ventana", [&] { return b.f_showWindow(); }, {"#MU#"}},
        {"ocultar ventana", [&] { return b.f_hideWindow(); }, {"#MH#"}},
        {"cerrar", [&] { return b.f_cerrar(); }, {"#C#"}},
        {"línea de unidades", [&] { return b.sendVisorUnidad(2, d("1.20"), "PAN"); },
         {"#WU#", "#WQ#2#", "#IP#1200#", "#IN#PAN#"}},
        {"línea pesada", [&] { return b.sendVisorPeso(d("12.5"), "TERNERA"); }, {"#WW#", "#IP#12500#", "#IN#TERNERA#"}},
        {"borrar visor", [&] { return b.clearVisor(); }, {"#WW#", "#IP#0#", "#IN# #"}},
        {"ticket sin corte", [&] { return b.f_imprimirSinCorte("/tmp/ticket 1.bmp"); },
         {"#LP#/tmp/ticket 1.bmp#", "#LF#", "#LF#"}},
    });
}

TEST(Dibal, ValoresQueNoCabenEnElVisorNoSeEnvian)
{
    Dibal t;
    EXPECT_FALSE(t.b->f_enviarPrecio(TDecimal(1000)));    // 1000000 > six digits
    EXPECT_FALSE(t.b->f_enviarCantidad(TDecimal(10000))); // five digits
    EXPECT_FALSE(t.b->f_enviarPrecio(TDecimal(-1)));
    EXPECT_TRUE(t.s.comandos().isEmpty());
    ASSERT_EQ(t.ui.vistos().size(), 3u);
    EXPECT_TRUE(t.ui.vistos()[0].texto.startsWith(TDibal_CS1100::MSG_FUERA_RANGO));
}

TEST(Dibal, RespuestasDelServicio)
{
    Dibal t;
    auto& b = *t.b;
    // Weight and tare in grams become kilos after the stability question.
    t.s.nPeso = 1250;
    EXPECT_EQ(b.getPeso(), TDecimal::val("1.25"));
    EXPECT_EQ(t.s.codigos(), (QStringList{"WE", "WG"}));
    EXPECT_EQ(b.getResp(), "#1#01250#");
    EXPECT_EQ(b.getMsg(), "01250");
    t.s.nTara = 120;
    EXPECT_EQ(b.getTara(), TDecimal::val("0.12"));
    t.s.nPeso = 3;
    EXPECT_EQ(b.getPesoLive(), TDecimal::val("0.003"));

    // Tare kind: preset after "TS", taken after "TP".
    b.sendTaraManual(100);
    EXPECT_EQ(b.getTipoTara(), "P");
    EXPECT_TRUE(b.isTaraTP());
    b.f_tarar();
    EXPECT_EQ(b.getTipoTara(), "T");

    EXPECT_EQ(b.f_getUnidadPeso(), "kg");
    EXPECT_EQ(b.f_getSimboloMoneda(), QStringLiteral("€"));
    EXPECT_EQ(b.f_getDecimalesMoneda(), 2);
    EXPECT_TRUE(t.ui.vistos().empty()) << t.ui.textos().join(u'|').toStdString();

    // Status "0": the operation fails and shows the payload.
    t.s.aForzado["WG"] = RespuestaFalsa::de("#0#SOBRECARGA#");
    EXPECT_TRUE(b.getPeso().isZero());
    ASSERT_EQ(t.ui.vistos().size(), 1u);
    EXPECT_EQ(t.ui.vistos()[0].texto, "SOBRECARGA");
    EXPECT_EQ(t.ui.vistos()[0].titulo, "Error!");

    // The defaults of failed reads.
    t.ui.olvidar();
    t.s.aForzado["SU"] = RespuestaFalsa::de("#0##");
    t.s.aForzado["SC"] = RespuestaFalsa::de("#0##");
    t.s.aForzado["SD"] = RespuestaFalsa::de("#0##");
    EXPECT_EQ(b.f_getUnidadPeso(), "un");
    EXPECT_EQ(b.f_getSimboloMoneda(), "");
    EXPECT_EQ(b.f_getDecimalesMoneda(), 3);
    EXPECT_EQ(t.ui.textos(), QStringList{TDibal_CS1100::MSG_ERROR_DEC_DIVISA});
}

TEST(Dibal, BasculaQueNoSeEstabilizaDaCeroSinPedirElPeso)
{
    Dibal t;
    t.s.aEstable = std::deque<bool>(10, false);
    EXPECT_TRUE(t.b->getPeso().isZero());
    // Asked six times, with five pauses of 400 ms (about two seconds).
    EXPECT_EQ(t.s.codigos(), QStringList(6, "WE"));
    ASSERT_EQ(t.g.aPausas.size(), 5u);
    for (const auto& [n, e] : t.g.aPausas)
        EXPECT_EQ(n, 400);
    // One that settles at the third question is read.
    t.s.olvidar();
    t.s.aEstable = {false, false, true};
    EXPECT_EQ(t.b->getPeso(), TDecimal::val("1.25"));
    EXPECT_EQ(t.s.codigos(), (QStringList{"WE", "WE", "WE", "WG"}));
}

TEST(Dibal, RespuestaPartidaEnVariosPaquetesSeLeeEntera)
{
    Dibal t;
    for (int nCorte : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE(nCorte);
        t.s.aForzado["WG"] = RespuestaFalsa::partida("#1#01250#", nCorte);
        EXPECT_EQ(t.b->getPeso(), TDecimal::val("1.25"));
    }
    EXPECT_TRUE(t.ui.vistos().empty());
}

TEST(Dibal, ServicioMudoSeAbandonaEnElPlazoYConUnSoloMensaje)
{
    Dibal t;
    t.s.aForzado["WE"] = RespuestaFalsa::silencio();
    QElapsedTimer r;
    r.start();
    EXPECT_TRUE(t.b->getPeso().isZero());
    EXPECT_LT(r.elapsed(), t.cfg.nPlazoMs + 400);
    EXPECT_EQ(t.ui.textos(), QStringList{TSocketHB::MSG_SIN_RESPUESTA});
    EXPECT_EQ(t.s.codigos(), QStringList{"WE"}); // no stability loop on a silent service
    EXPECT_TRUE(t.g.aPausas.empty());
}

TEST(Dibal, RespuestaTardiaNoSeTomaPorLaDelComandoSiguiente)
{
    Dibal t;
    RespuestaFalsa tarde = RespuestaFalsa::de("#1#TARDE#");
    tarde.nPausaMs = t.cfg.nPlazoMs + 250;
    t.s.aForzado["SU"] = tarde;
    EXPECT_EQ(t.b->f_getUnidadPeso(), "un"); // too late: failed
    t.s.aForzado.remove("SU");
    EXPECT_EQ(t.b->f_getSimboloMoneda(), QStringLiteral("€"));
    EXPECT_EQ(t.b->f_getUnidadPeso(), "kg");
    EXPECT_EQ(t.s.conexiones(), 2);
}

TEST(Dibal, ConexionRechazadaMuestraElErrorYNoConecta)
{
    CarpetaDatos d;
    GuionPrueba ui;
    TConfigBasculas cfg;
    cfg.nPlazoMs = 500;
    const int nPuerto = PUERTOCERRADO();
    TDibal_CS1100 b(QStringLiteral("127.0.0.1"), nPuerto, false, cfg);
    EXPECT_FALSE(b.isConnect());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].tipo, "stop");
    EXPECT_TRUE(ui.vistos()[0].texto.startsWith(QStringLiteral("Error en la conexión con 127.0.0.1:%1\n").arg(nPuerto)))
        << ui.vistos()[0].texto.toStdString();
    // Commands on a scale that never connected fail, each logged, the box not repeated.
    EXPECT_FALSE(b.f_cero());
    EXPECT_FALSE(b.f_tarar());
    EXPECT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(LINEASLOG(d).filter(TBascula::MSG_ERROR_ENVIO).size(), 2);
}

TEST(Dibal, UnaDescripcionNoPuedeInyectarComandos)
{
    Dibal t;
    EXPECT_TRUE(t.b->f_enviarDescripcion(QStringLiteral("FILETE#CO#\r\n#LP#/etc/passwd#")));
    EXPECT_EQ(t.s.codigos(), QStringList{"IN"});
    EXPECT_EQ(t.s.textos(), QStringList{"#IN#FILETECOLP/etc/passwd#"});
    EXPECT_EQ(t.b->cDescArt, QStringLiteral("FILETE#CO#\r\n#LP#/etc/passwd#"));
    // A long one is cut.
    t.s.olvidar();
    t.b->f_enviarDescripcion(QString(100, u'x'));
    EXPECT_EQ(t.s.textos(), QStringList{"#IN#" + QString(TDibal_CS1100::MAX_DESCRIPCION, u'x') + "#"});
    // A path that the frame cannot carry is not sent.
    t.s.olvidar();
    EXPECT_FALSE(t.b->f_imprimirSinCorte(QStringLiteral("/tmp/a#CO#.bmp")));
    EXPECT_TRUE(t.s.comandos().isEmpty());
}

TEST(Dibal, DecimalesDeLaBasculaSoloTrasUnaLecturaCorrecta)
{
    const struct {
        const char* nombre;
        QByteArray cDecimalShow; // "" : no protectedscale.xml
        QByteArray cSD;          // reply to "SD"
        bool lAdopta;
    } casos[] = {
        {"lectura correcta", "3", "#1#2#", true},
        {"falla la divisa", "3", "#0##", false},
        {"divisa no numérica", "3", "#1#dos#", false},
        {"sin protectedscale.xml", "", "#1#2#", false},
        {"peso fuera de rango", "7", "#1#2#", false},
        {"divisa fuera de rango", "3", "#1#5#", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Dibal t;
        t.raiz(c.cDecimalShow);
        t.s.aForzado["SD"] = RespuestaFalsa::de(c.cSD);
        t.b->f_abrir();
        EXPECT_EQ(t.s.codigos(), (QStringList{"I", "SD"}));
        if (c.lAdopta) {
            ASSERT_EQ(t.g.aDecimales.size(), 1u);
            EXPECT_EQ(t.g.aDecimales[0], std::make_tuple(3, 2, true));
            EXPECT_EQ(t.b->getDecimalesPeso(), 3);
            EXPECT_EQ(t.b->getDecimalesMoneda(), 2);
        } else {
            EXPECT_TRUE(t.g.aDecimales.empty());
        }
    }
    // A refused open adopts nothing and asks nothing more.
    Dibal t;
    t.raiz("3");
    t.s.aForzado["I"] = RespuestaFalsa::de("#0##");
    t.b->f_abrir();
    EXPECT_EQ(t.s.codigos(), QStringList{"I"});
    EXPECT_TRUE(t.g.aDecimales.empty());
}

TEST(Dibal, CancelarUnaPesadaNoEnviaNada)
{
    Dibal t;
    t.b->sendTaraManual(200);
    t.s.olvidar();
    TPesadaBascula p(t.b.get(), TPesadaBascula::Tipo::Etiqueta);
    p.cancelar();
    EXPECT_TRUE(t.s.comandos().isEmpty());
    // The display refresh is not for this scale: nothing asked every second.
    EXPECT_FALSE(p.tieneRefresco());
    EXPECT_FALSE(p.refrescar());
    EXPECT_TRUE(t.s.comandos().isEmpty());
    EXPECT_TRUE(t.ui.vistos().empty());
}

// ------------------------------------------------------- the local service

namespace {

struct ServicioLocal {
    CarpetaDatos d;
    GuionPrueba ui;
    TConfigBasculas cfg;
    QString cXML;
    ServicioLocal()
    {
        ESCRIBIR(d.ruta("scalepath.zrv"), d.ruta("raiz").toUtf8());
        cfg.cDibalPrograma = PROGRAMA(d.ruta("bin/ScaleConnectorPrueba"));
        cXML = d.ruta("raiz/DibalTestAjuste/CurrentConfig/ScaleConfig.xml");
    }
    QByteArray leer(const QString& c) const { return LEERFICHERO(d.ruta("raiz/DibalTestAjuste/CurrentConfig/" + c)); }
};

} // namespace

TEST(DibalServicio, SinCarpetaDeConfiguracionNoSeArranca)
{
    ServicioLocal s;
    TDibal_Scale e(s.cfg);
    EXPECT_FALSE(e.isOkInit);
    EXPECT_EQ(e.getHandle(), 0);
    ASSERT_EQ(s.ui.vistos().size(), 1u);
    EXPECT_EQ(s.ui.vistos()[0].texto,
              "No existe " + s.d.ruta("raiz/DibalTestAjuste/CurrentConfig/") + "\nInstale ScaleConnector en este sistema");
    EXPECT_EQ(s.ui.vistos()[0].titulo, "Atención");
    // The driver then connects nowhere unless forced.
    TDibal_CS1100 b(QStringLiteral("127.0.0.1"), PUERTOCERRADO(), false, s.cfg);
    EXPECT_FALSE(b.isConnect());
    EXPECT_EQ(s.ui.vistos().size(), 2u); // the folder box again, no connection box
}

TEST(DibalServicio, MarcaDeVersionDecideSiSeReescribeLaConfiguracion)
{
    ServicioLocal s;
    ESCRIBIR(s.cXML, "<original/>");
    {
        TDibal_Scale e(s.cfg); // no marker: copy of the original, template, marker
        EXPECT_TRUE(e.isOkInit);
        EXPECT_NE(e.getHandle(), 0);
    }
    EXPECT_EQ(s.leer("ScaleConfig_CopOriginal.xml"), "<original/>");
    EXPECT_EQ(s.leer("ScaleConfig.xml"), TDibal_Scale::getXMLtext());
    EXPECT_EQ(s.leer("Version_ScaleConfig_vantora.zrv"), "Ver0100");

    // The current marker leaves a changed configuration alone.
    ESCRIBIR(s.cXML, "<cambiada/>");
    { TDibal_Scale e(s.cfg); }
    EXPECT_EQ(s.leer("ScaleConfig.xml"), "<cambiada/>");

    // Another version rewrites it, without a new copy of the original.
    ESCRIBIR(s.d.ruta("raiz/DibalTestAjuste/CurrentConfig/Version_ScaleConfig_vantora.zrv"), "Ver0099");
    { TDibal_Scale e(s.cfg); }
    EXPECT_EQ(s.leer("ScaleConfig.xml"), TDibal_Scale::getXMLtext());
    EXPECT_EQ(s.leer("Version_ScaleConfig_vantora.zrv"), "Ver0100");
    EXPECT_EQ(s.leer("ScaleConfig_CopOriginal.xml"), "<original/>");
    EXPECT_TRUE(s.ui.vistos().empty()) << s.ui.textos().join(u'|').toStdString();
}

TEST(DibalServicio, ServicioQueNoArrancaLoDice)
{
    ServicioLocal s;
    ESCRIBIR(s.cXML, "<x/>");
    ESCRIBIR(s.d.ruta("bin/NoEjecutable"), "x");
    s.cfg.cDibalPrograma = s.d.ruta("bin/NoEjecutable");
    TDibal_Scale e(s.cfg);
    EXPECT_FALSE(e.isOkInit);
    ASSERT_EQ(s.ui.vistos().size(), 1u);
    EXPECT_EQ(s.ui.vistos()[0].texto,
              "No se ha podido arrancar NoEjecutable o no existe en la carpeta\n" + s.d.ruta("bin/"));
    EXPECT_EQ(s.ui.vistos()[0].titulo, "Llame al Dpto. Técnico");
}

TEST(DibalServicio, ServicioQueYaCorreNoSeArrancaOtraVez)
{
    ServicioLocal s;
    ESCRIBIR(s.cXML, "<x/>");
    const QString cMarca = s.d.ruta("arrancado");
    s.cfg.cDibalPrograma = PROGRAMA(s.d.ruta("bin/ScaleSvcPrueba"), "echo $$ > \"$1\"\ntrap 'kill $! 2>/dev/null; exit 0' TERM\nsleep 5 &\nwait\n");
    s.cfg.aDibalArgumentos = {cMarca};
    { TDibal_Scale e(s.cfg); }
    QElapsedTimer r;
    r.start();
    while (!PROCESOBASCULAENMARCHA(s.cfg.cDibalPrograma) && r.elapsed() < 3000)
        QThread::msleep(20);
    ASSERT_TRUE(PROCESOBASCULAENMARCHA(s.cfg.cDibalPrograma));
    while (!QFileInfo::exists(cMarca) && r.elapsed() < 3000)
        QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(cMarca)); // started with its argument
    QThread::msleep(50);
    const qint64 nPid = LEERFICHERO(cMarca).trimmed().toLongLong();
    QFile::remove(cMarca);
    { TDibal_Scale e(s.cfg); }
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(cMarca));
    if (nPid > 0)
        ::kill(static_cast<pid_t>(nPid), SIGTERM);
}

TEST(DibalServicio, PlantillaDeConfiguracionBienFormada)
{
    const QByteArray x = TDibal_Scale::getXMLtext();
    EXPECT_TRUE(x.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n\r\n"));
    EXPECT_TRUE(x.contains("<add key=\"unitPriceDecimalPositions\" value=\"2\" />\r\n\r\n"));
    EXPECT_TRUE(x.contains("<!-- Text -->\r\n\r\n<add key=\"textX\" value=\"50.9\" />"));
    EXPECT_TRUE(x.contains("<add key=\"beepFrequency\" value=\"3000\" />"));
    EXPECT_FALSE(x.contains("divValueFont"));
    EXPECT_FALSE(x.contains('\x1a'));
    // Every ">" is followed by CR LF and one more.
    EXPECT_EQ(x.count(">"), x.count(">\r\n\r\n"));
    // An outside reader agrees that it is well formed.
    QTemporaryDir dir;
    ESCRIBIR(dir.filePath("ScaleConfig.xml"), x);
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), dir.filePath("ScaleConfig.xml")});
    if (!p.waitForStarted())
        GTEST_SKIP() << "xmllint no está instalado";
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}
