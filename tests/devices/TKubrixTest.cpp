// The Kubrix driver through the test connector (a shared object loaded as a
// real connector is) and a fake scale program on loopback: commands and
// their fixed-width fields, weighing and its transaction id, the coded
// refusals, the configuration, the checks before loading a connector, and a
// description that tries to end its command early.
#include "BasculaPrueba.h"
#include "fakes/BasculasFalsas.h"
#include "support/FicherosPrueba.h"
#include "base/TFechas.h"
#include "devices/TKubrix.h"
#include "devices/TPesadaBascula.h"
#include "devices/TSocketHB.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <climits>
#include <functional>
#include "RutasPrueba.h"

namespace {

// Members are built in declaration order: data folder, UI script, hooks, the scale program, the
// installation, and then the driver connecting to them. The driver is destroyed first, so it never
// outlives the program or its configuration.
struct Kubrix {
    CarpetaDatos d;
    GuionPrueba ui;
    GanchosBascula g;
    KubrixFalso s;
    InstalacionKubrix k;
    std::unique_ptr<TKubrix> b;
    Kubrix() { crear(); }
    void crear()
    {
        b = std::make_unique<TKubrix>(QStringLiteral("127.0.0.1"), s.puerto(), k.cfg);
        // Forgets the commands sent during creation, so each test only sees the commands its own
        // calls send.
        s.olvidar();
    }
};

// A description in its 16 positions.
QString P(const char* c)
{
    // leftJustified pads to 16 but does not cut longer text, so only inputs up to 16 characters
    // match a real field.
    return QString::fromUtf8(c).leftJustified(16, u' ');
}

TDecimal D(const char* c)
{
    // Parses text such as "12.5" into a TDecimal.
    return TDecimal::val(QString::fromLatin1(c));
}

} // namespace

TEST(Kubrix, AlCrearseLeeLaConfiguracionDeLaBascula)
{
    Kubrix t;
    ASSERT_TRUE(t.b->isConnect()) << t.ui.textos().join(u'|').toStdString();
    t.s.olvidar();
    // Again, to see what creation sends (the program serves one connection at a time).
    t.b.reset();
    t.b = std::make_unique<TKubrix>(QStringLiteral("127.0.0.1"), t.s.puerto(), t.k.cfg);
    // Creation sends commands 050, 051 and 064, in that order.
    EXPECT_EQ(t.s.numeros(), (QStringList{"050", "051", "064"}));
    EXPECT_EQ(t.b->getNumSerie(), "00001234");
    EXPECT_EQ(t.b->getStepPeso(), 5);
    EXPECT_EQ(t.b->getMinPesoEnvasado(), 100);
    EXPECT_EQ(t.b->getMaxTara(), 6000);
    EXPECT_EQ(t.b->getCapacidad(), TDecimal(15));
    EXPECT_EQ(t.b->f_getSimboloMoneda(), "EUR");
    EXPECT_EQ(t.b->f_getDecimalesMoneda(), 2);
    ASSERT_FALSE(t.g.aDecimales.empty());
    EXPECT_EQ(t.g.aDecimales.back(), std::make_tuple(3, 2, false)); // silently
    EXPECT_TRUE(t.ui.vistos().empty()) << t.ui.textos().join(u'|').toStdString();
    // The log of what was read.
    const QString cLog = QString::fromLatin1(LEERFICHERO(t.d.ruta("logKubrix.log")));
    EXPECT_TRUE(cLog.startsWith("Cadena configuración del Visor Original y ya tratada\r\n")) << cLog.toStdString();
    EXPECT_TRUE(cLog.contains("\r\nMax.Tara:        6000.000000\r\n")) << cLog.toStdString();
    EXPECT_TRUE(cLog.contains(QStringLiteral("\r\nNº Serie:00001234\r\n"))) << cLog.toStdString();
    // The connector's name, version and MD5 for the information box.
    EXPECT_EQ(t.b->getVersionDLL(), "kbxfake 1.0");
    EXPECT_EQ(t.b->getNameDLL(), QFileInfo(t.k.cfg.cKubrixConector).fileName());
    QProcess p;
    // md5sum prints the hash first, so its first 32 characters are the hex digest that
    // getchecksumDLL must match.
    p.start(QStringLiteral("md5sum"), {t.k.cfg.cKubrixConector});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(t.b->getchecksumDLL(), QString::fromLatin1(p.readAllStandardOutput().left(32)));
}

TEST(Kubrix, CadaOperacionEnviaSuComando)
{
    Kubrix t;
    auto& b = *t.b;
    // Each entry runs one call and lists the commands it must send. Tares are rounded up to the
    // step of 5: 123 becomes 00125 and a manual tare of 1 becomes 00005. Prices travel as
    // six-digit cents (12.5 becomes 001250), and whole units as two digits. Fractional counts or
    // counts over 99 switch to command 017 with a formatted line.
    COMPROBARCOMANDOS(t.s, t.ui, {
        {"tara 123 g, sube al escalón", [&] { return b.f_enviarTara(123); }, {"KBXCMD00400125"}},
        {"tara 120 g", [&] { return b.f_enviarTara(120); }, {"KBXCMD00400120"}},
        {"tara manual en gramos", [&] { return b.sendTaraManual(1); }, {"KBXCMD00400005"}},
        {"línea pesada", [&] { return b.sendVisorPeso(D("12.5"), "TERNERA"); },
         {"KBXCMD010001250" + P("TERNERA") + "000000"}},
        {"dos unidades", [&] { return b.sendVisorUnidad(2, D("1.20"), "PAN"); },
         {"KBXCMD018", "KBXCMD01202000120" + P("PAN") + "0"}},
        {"unidades con decimales hasta 9.9", [&] { return b.sendVisorUnidad(D("1.5"), 2, "QUESO"); },
         {"KBXCMD018", "KBXCMD0171.5un  2.00   3.00" + P("QUESO")}},
        {"unidades con decimales sobre 9.9", [&] { return b.sendVisorUnidad(D("12.5"), 2, "QUESO"); },
         {"KBXCMD018", QStringLiteral("KBXCMD017unid. 12.50  25.00PVP:  2.00 €/Un.")}},
        {"cien unidades no caben en dos cifras", [&] { return b.sendVisorUnidad(150, 1, "CHICLE"); },
         {"KBXCMD018", QStringLiteral("KBXCMD017unid.150.00 150.00PVP:  1.00 €/Un.")}},
        {"descripción de total", [&] { return b.f_enviarDescripcion("Total Ticket: 12,50"); },
         {"KBXCMD010000000" + P("TOTAL: 12,50") + "000000"}},
        {"borrar visor", [&] { return b.clearVisor(); }, {"KBXCMD018"}},
        {"tipo pesado", [&] { return b.f_enviarTipoPesado(); }, {"KBXCMD018"}},
        {"tarar", [&] { return b.f_tarar(); }, {"KBXCMD002"}},
        {"fijar tara", [&] { return b.f_FijarTara(); }, {"KBXCMD003"}},
        {"quitar tara", [&] { return b.f_Destarar(); }, {"KBXCMD005"}},
        {"cero", [&] { return b.f_cero(); }, {"KBXCMD008"}},
        {"cajón", [&] { return b.f_abrirCajon(); }, {"KBXCMD009"}},
        {"ocultar", [&] { return b.f_hideWindow(); }, {"KBXCMD050"}},
        {"mostrar: ocultar y mostrar", [&] { return b.f_showWindow(); }, {"KBXCMD050", "KBXCMD051"}},
        {"abrir", [&] { b.f_abrir(); return true; }, {"KBXCMD050", "KBXCMD051"}},
        {"cerrar", [&] { return b.f_cerrar(); }, {"KBXCMD050"}},
        {"pitido", [&] { return b.beep(); }, {"KBXCMD061"}},
        {"papel de etiquetas", [&] { return b.f_avanzapapelEtiq(); }, {"KBXCMD076"}},
        {"papel de tickets", [&] { return b.f_avanzapapel(); }, {"KBXCMD077"}},
    });
}

// Carriage returns and line feeds are removed from the description, so the injected text stays
// inside the 16-character field of a single command.
TEST(Kubrix, UnaDescripcionConSaltoDeLineaNoAbreElCajon)
{
    Kubrix t;
    EXPECT_TRUE(t.b->sendVisorPeso(1, QStringLiteral("PAN\r\nKBXCMD009")));
    EXPECT_EQ(t.s.textos(), QStringList{"KBXCMD010000100" + P("PANKBXCMD009") + "000000"});
    t.s.olvidar();
    t.b->sendVisorUnidad(2, 1, QStringLiteral("X\rKBXCMD009\nY"));
    // Only the clear command and the unit line reach the scale; no separate command 009 is sent.
    EXPECT_EQ(t.s.numeros(), (QStringList{"018", "012"}));
    // Too long: cut to the field, never pushing the fields after it.
    t.s.olvidar();
    t.b->sendVisorPeso(1, QStringLiteral("Chuletón de buey madurado 40 días"));
    // The description is cut to 16 characters ("Chuletón de buey") and the zero field after it
    // stays in place.
    EXPECT_EQ(t.s.textos(), QStringList{"KBXCMD010000100Chuletón de buey000000"});
}

TEST(Kubrix, PesadaConSuTransaccion)
{
    Kubrix t;
    // Fixes the clock so the date inside the transaction id is known.
    TReloj::fijar(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    t.s.nPeso = 1250;
    t.s.nTransaccion = 77;
    EXPECT_EQ(t.b->getPeso(), D("1.25"));
    // The transaction id is the serial 00001234, then the date 20240305, then the scale's
    // transaction number 77 as five digits.
    EXPECT_EQ(t.b->getTransaccion(), "000012342024030500077");
    // A weighing sends 013 and then 001.
    EXPECT_EQ(t.s.numeros(), (QStringList{"013", "001"}));

    // A preset tare is fixed and removed for the next weighing.
    t.b->f_enviarTara(200);
    t.s.olvidar();
    EXPECT_EQ(t.b->getPeso(), D("1.25"));
    // With a preset tare, the weighing also fixes it (003) and removes it (005), so it does not
    // carry over to the next weighing.
    EXPECT_EQ(t.s.numeros(), (QStringList{"013", "001", "003", "005"}));
    // Without clearing it stays.
    t.b->f_enviarTara(200);
    t.s.olvidar();
    t.b->getPeso(false);
    // getPeso(false) sends only the weighing command, leaving the preset tare in place.
    EXPECT_EQ(t.s.numeros(), QStringList{"013"});
    // Resets the fixed clock so later tests use real time again.
    TReloj::fijar(QDateTime());
    EXPECT_TRUE(t.ui.vistos().empty()) << t.ui.textos().join(u'|').toStdString();
}

TEST(Kubrix, PesadaRechazadaDiceElMotivoPorSuCodigo)
{
    const struct {
        const char* codigo;
        QString texto;
        QString titulo;
    } casos[] = {
        {"001", TKubrix::MSG_QUITE_PRODUCTO, TITULO_ATENCION},
        {"032", TKubrix::MSG_INESTABLE, TITULO_ATENCION},
        {"019", TKubrix::MSG_PESO_ERRONEO, TITULO_ATENCION},
        {"012", TKubrix::MSG_PESO_ERRONEO, TITULO_ATENCION},
        {"045", QStringLiteral("KBX013ER045"), TKubrix::TITULO_TECNICO},
    };
    Kubrix t;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        // The earlier successful weighing leaves a transaction id behind, so a refusal that failed
        // to clear it would show here.
        t.b->getPeso(); // a good one first: the id must not survive a refusal
        ASSERT_FALSE(t.b->getTransaccion().trimmed().isEmpty());
        t.ui.olvidar();
        t.s.cCodigoPeso = QString::fromLatin1(c.codigo);
        // A refused weighing returns zero and clears the transaction id. Known codes show a plain
        // message; an unknown one shows the raw reply under the technical title.
        EXPECT_TRUE(t.b->getPeso().isZero());
        EXPECT_EQ(t.b->getTransaccion(), "");
        ASSERT_EQ(t.ui.vistos().size(), 1u);
        EXPECT_EQ(t.ui.vistos()[0].texto, c.texto);
        EXPECT_EQ(t.ui.vistos()[0].titulo, c.titulo);
        // Restores the success code so the next case's first weighing succeeds.
        t.s.cCodigoPeso = QStringLiteral("000");
    }
}

TEST(Kubrix, LoQueMuestraLaBascula)
{
    Kubrix t;
    t.s.nTara = 120;
    t.s.cDescripcion = QStringLiteral("TERNERA");
    // 120 g of tare is read as 0.12 kg, and the display text comes back padded to 16 characters.
    EXPECT_EQ(t.b->getTara(), D("0.12"));
    EXPECT_EQ(t.b->getDescVisor(), P("TERNERA"));
    EXPECT_EQ(t.b->getTipoTara(), "T");
    EXPECT_EQ(t.b->f_getTaraFijada(), "0");
    t.b->f_enviarTara(150);
    t.b->f_FijarTara();
    // After a preset tare is fixed, the tare type changes from "T" to "P" and the fixed flag reads
    // "1".
    EXPECT_EQ(t.b->getTipoTara(), "P");
    EXPECT_EQ(t.b->f_getTaraFijada(), "1");
    EXPECT_EQ(t.b->getTara(), D("0.15"));
    // Unreadable display: the defaults.
    t.s.aForzado["001"] = RespuestaFalsa::de(KubrixFalso::respuesta("001", "", false, "099"));
    EXPECT_TRUE(t.b->getTara().isZero());
    EXPECT_EQ(t.b->getDescVisor(), "");
    EXPECT_EQ(t.b->f_getTipoTara(), "0");
}

TEST(Kubrix, LaTiraDelVisorDeLaVenta)
{
    Kubrix t;
    QString cDesc = "-", cCant = "-";
    // The hooks receive the texts meant for the sale screen's description and quantity labels.
    t.b->bLblDescripcion = [&](const QString& c) { cDesc = c; };
    t.b->bLblCantidad = [&](const QString& c) { cCant = c; };
    t.b->f_enviarDescripcion("Total Ticket: 3,00   ");
    // The description is passed on with trailing blanks trimmed, and the quantity label is
    // cleared.
    EXPECT_EQ(cDesc, "Total Ticket: 3,00");
    EXPECT_EQ(cCant, "");
    const TDecimal a = D("2.5"), b = 3;
    t.b->setCantidadVisorVantora(&a);
    // A fractional quantity is shown with two decimals, right-aligned in five characters ("
    // 2.50"). A whole one is shown with no decimals in three characters ("  3").
    EXPECT_EQ(cCant, " 2.50");
    t.b->setCantidadVisorVantora(&b);
    EXPECT_EQ(cCant, "  3");
    t.b->sendVisorPeso(1, "PAN");
    // Sending a weighed line clears the quantity label.
    EXPECT_EQ(cCant, "");
}

TEST(Kubrix, ConfiguracionLeida)
{
    const struct {
        const char* nombre;
        QString cConfig;
        int nStep, nMinimo, nMaxTara;
        bool lAlerta;
    } casos[] = {
        {"escalón de 2 g", "[STEPS#2g][MIN.PACK.#40g]", 2, 40, 6000, false},
        {"mal configurada", "[STEPS#5g][MIN.PACK.#40g]", 5, 40, 6000, true},
        {"tara máxima en kg", "[MAX. TARE#1.5kg][STEPS#5g][MIN.PACK.#100g]", 5, 100, 1500, false},
        {"tara máxima en g", "[MAX. TARE#750g]", 5, 100, 750, false},
        {"claves en otro caso y con blancos", "[ steps #0.01kg][min.pack.#200g]", 10, 200, 6000, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Kubrix t;
        t.ui.olvidar();
        // Clears the hook's record so any decimals adopted by getConfigVisor itself would show.
        t.g.aDecimales.clear();
        t.s.cConfiguracion = c.cConfig;
        EXPECT_TRUE(t.b->getConfigVisor());
        EXPECT_EQ(t.b->getStepPeso(), c.nStep);
        EXPECT_EQ(t.b->getMinPesoEnvasado(), c.nMinimo);
        EXPECT_EQ(t.b->getMaxTara(), c.nMaxTara); // 6000: as read when it was created
        // The alert appears when the minimum pack weight differs from the step times 20: 5 × 20 =
        // 100 is not 40, so it alerts, while 2 × 20 = 40 does not.
        if (c.lAlerta) {
            ASSERT_EQ(t.ui.vistos().size(), 1u);
            EXPECT_EQ(t.ui.vistos()[0].texto,
                      QStringLiteral("¡ Zadivid Mal configurada !\nMínimo peso de envasado y nSteps x 20 son distintos\n"
                                     "Min. Peso: 40 nSteps: 5"));
            EXPECT_EQ(t.ui.vistos()[0].titulo, TITULO_ATENCION);
        } else {
            EXPECT_TRUE(t.ui.vistos().empty()) << t.ui.textos().join(u'|').toStdString();
        }
        // No decimals in the reply: none adopted.
        EXPECT_TRUE(t.g.aDecimales.empty());
    }
}

// Figures beyond an int in the scale's files and configuration (a damaged
// file, a garbled reply) are held at the int's end: no overflow, and no
// decimals that wrap round into a small number the company would adopt.
TEST(Kubrix, CifrasDesmesuradas)
{
    {
        CarpetaDatos d;
        GuionPrueba ui;
        InstalacionKubrix k;
        ESCRIBIR(k.dir.filePath("step.ini"), "[Steps]\r\nValue=99999999999\r\n");
        KubrixFalso s;
        s.cConfiguracion = QStringLiteral("[SERIAL NUMBER#1234]");
        TKubrix b(QStringLiteral("127.0.0.1"), s.puerto(), k.cfg);
        // The step in step.ini, 99999999999, is beyond an int, so both the step and the minimum
        // pack weight read INT_MAX.
        EXPECT_EQ(b.getStepPeso(), INT_MAX);
        EXPECT_EQ(b.getMinPesoEnvasado(), INT_MAX);
    }
    Kubrix t;
    t.ui.olvidar();
    t.g.aDecimales.clear();
    t.s.cConfiguracion = QStringLiteral("[STEPS#2000000kg][MIN.PACK.#100g][DECIMALS#4294967298][WE.DEC.#3]");
    EXPECT_TRUE(t.b->getConfigVisor());
    // 2000000 kg is 2000000000 g, which still fits in an int, so it is kept exactly.
    EXPECT_EQ(t.b->getStepPeso(), 2000000000);
    EXPECT_EQ(t.b->f_getDecimalesMoneda(), 2); // as read when it was created
    EXPECT_EQ(t.b->getDecimalesPeso(), 3);
    EXPECT_EQ(t.ui.textos(), QStringList{QStringLiteral("¡ Zadivid Mal configurada !\nMínimo peso de envasado y nSteps x "
                                                        "20 son distintos\nMin. Peso: 100 nSteps: 2000000000")});
    EXPECT_TRUE(t.g.aDecimales.empty());
}

TEST(Kubrix, ConfiguracionIlegibleNoCambiaLosDecimales)
{
    Kubrix t;
    t.ui.olvidar();
    t.g.aDecimales.clear();
    // A reply to 064 with an error code makes getConfigVisor return false and show the reply text.
    t.s.aForzado["064"] = RespuestaFalsa::de(KubrixFalso::respuesta("064", "SIN CONFIG", false, "099"));
    EXPECT_FALSE(t.b->getConfigVisor());
    EXPECT_EQ(t.ui.textos(), QStringList{"No se puede leer la configuración\nSIN CONFIG"});
    EXPECT_TRUE(t.g.aDecimales.empty());
    EXPECT_EQ(t.b->getStepPeso(), 5); // step.ini's
}

TEST(Kubrix, OperacionQueNoTieneMuestraNoDefinidoSinEnviarNada)
{
    Kubrix t;
    EXPECT_FALSE(t.b->f_getPesoLive());
    // tiene reports the missing capability without a message; only the two calls that try the
    // operation produce one.
    EXPECT_FALSE(t.b->tiene(TBascula::CapPesoLive));
    EXPECT_FALSE(t.b->isEstable());
    EXPECT_EQ(t.ui.textos(), (QStringList{"No definido: METHOD f_getPesoLive()", "No definido: METHOD f_estable()"}));
    // Unsupported operations send nothing to the scale program.
    EXPECT_TRUE(t.s.comandos().isEmpty());
}

TEST(Kubrix, ProgramaMudoSeAbandonaEnElPlazo)
{
    Kubrix t;
    t.s.aForzado["013"] = RespuestaFalsa::silencio();
    QElapsedTimer r;
    r.start();
    EXPECT_TRUE(t.b->getPeso().isZero());
    // With a silent program, getPeso gives up close to nPlazoMs (400 ms of margin), returns zero
    // and leaves no transaction id.
    EXPECT_LT(r.elapsed(), t.k.cfg.nPlazoMs + 400);
    EXPECT_EQ(t.ui.textos(), QStringList{TSocketHB::MSG_SIN_RESPUESTA});
    EXPECT_EQ(t.b->getTransaccion(), "");
}

TEST(Kubrix, ConectorQueNoPasaLasComprobacionesRechazaLaBascula)
{
    CarpetaDatos d;
    QTemporaryDir dir;
    const QString cCopia = dir.filePath("libkbxcopia.so");
    QFile::copy(rutas::kbxFake(), cCopia);
    ESCRIBIR(dir.filePath("libotro.so"), "no es una biblioteca");
    const struct {
        const char* nombre;
        std::function<void(TConfigBasculas&)> cambiar;
        QString cMotivo;
        // abi defaults to null, so only the last case sets the interface version the connector
        // reports.
        const char* abi = nullptr;
    } casos[] = {
        {"sin configurar", [](TConfigBasculas& c) { c.cKubrixConector.clear(); }, TDllKubrix::MSG_SIN_CONFIGURAR},
        {"sin huella", [](TConfigBasculas& c) { c.cKubrixSha256.clear(); }, TDllKubrix::MSG_SIN_CONFIGURAR},
        {"ruta relativa", [](TConfigBasculas& c) { c.cKubrixConector = "libkbxfake.so"; }, TDllKubrix::MSG_SIN_CONFIGURAR},
        {"no existe", [&](TConfigBasculas& c) { c.cKubrixConector = dir.filePath("no.so"); },
         TDllKubrix::MSG_NO_EXISTE + dir.filePath("no.so")},
        {"otra huella", [](TConfigBasculas& c) { c.cKubrixSha256 = QString(64, u'0'); }, TDllKubrix::MSG_HUELLA},
        {"fichero cambiado tras la instalación",
         [&](TConfigBasculas& c) {
             // The copy starts byte-identical to the installed connector, so appending one byte is
             // what makes its hash differ from the configured one.
             c.cKubrixConector = cCopia;
             QFile f(cCopia);
             f.open(QIODevice::Append);
             f.write("x");
         },
         TDllKubrix::MSG_HUELLA},
        {"no es una biblioteca",
         [&](TConfigBasculas& c) {
             c.cKubrixConector = dir.filePath("libotro.so");
             // The hash is that of the junk file itself, so the hash check passes and the failure
             // has to come from loading.
             c.cKubrixSha256 = TDllKubrix::sha256(c.cKubrixConector);
         },
         TDllKubrix::MSG_NO_CARGA},
        {"otra versión de la interfaz", [](TConfigBasculas&) {}, TDllKubrix::MSG_VERSION + "2", "2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        GuionPrueba ui;
        KubrixFalso s;
        InstalacionKubrix k;
        c.cambiar(k.cfg);
        if (c.abi)
            qputenv("KBXFAKE_ABI", c.abi);
        TKubrix b(QStringLiteral("127.0.0.1"), s.puerto(), k.cfg);
        // Unset right after construction so the next cases load the connector with its default
        // version.
        qunsetenv("KBXFAKE_ABI");
        EXPECT_FALSE(b.isConnect());
        ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(u'|').toStdString();
        EXPECT_EQ(ui.vistos()[0].tipo, "alerta");
        EXPECT_TRUE(ui.vistos()[0].texto.startsWith(QStringLiteral("Error loading connector file: \n\n")));
        EXPECT_TRUE(ui.vistos()[0].texto.contains(c.cMotivo)) << ui.vistos()[0].texto.toStdString();
        // No connection was made: the connector is refused before the driver contacts the scale
        // program.
        EXPECT_EQ(s.conexiones(), 0);
        // The refused scale answers without reaching anything.
        EXPECT_FALSE(b.f_cero());
        EXPECT_EQ(b.getVersionDLL(), "");
    }
}

TEST(Kubrix, SinStepIniNoHayBasculaNiMensajes)
{
    CarpetaDatos d;
    GuionPrueba ui;
    KubrixFalso s;
    InstalacionKubrix k;
    QFile::remove(k.dir.filePath("step.ini"));
    TKubrix b(QStringLiteral("127.0.0.1"), s.puerto(), k.cfg);
    // Without step.ini the driver does not connect and shows nothing, and the program is never
    // contacted.
    EXPECT_FALSE(b.isConnect());
    EXPECT_TRUE(ui.vistos().empty());
    EXPECT_EQ(s.conexiones(), 0);
}

TEST(Kubrix, ProgramaDeLaBasculaSeArrancaSiNoCorre)
{
    CarpetaDatos d;
    GuionPrueba ui;
    GanchosBascula g;
    KubrixFalso s;
    InstalacionKubrix k;
    const QString cMarca = d.ruta("arrancado");
    // PROGRAMA writes a script that echoes its first argument into the file named by its second,
    // so the marker file shows the arguments the program was started with.
    k.cfg.cKubrixPrograma = PROGRAMA(d.ruta("bin/balprueba"), "echo \"$1\" > \"$2\"\n");
    k.cfg.aKubrixArgumentos = {QStringLiteral("uno dos"), cMarca};
    TKubrix b(QStringLiteral("127.0.0.1"), s.puerto(), k.cfg);
    EXPECT_TRUE(b.isConnect());
    ASSERT_EQ(g.aPausas.size(), 1u);
    EXPECT_EQ(g.aPausas[0], std::make_pair(3000, true)); // with window events let through
    QElapsedTimer r;
    r.start();
    // Polls every 20 ms for up to 3 s, because the started script writes its marker file in its
    // own time.
    while (LEERFICHERO(cMarca).isEmpty() && r.elapsed() < 3000)
        QThread::msleep(20);
    EXPECT_EQ(LEERFICHERO(cMarca), "uno dos\n"); // one argument, as given: no shell split it

    // A program that cannot run leaves the scale off.
    ui.olvidar();
    // The file holds "x" and is not a runnable program, so starting it fails and the message names
    // the program and its folder.
    ESCRIBIR(d.ruta("bin/balroto"), "x");
    k.cfg.cKubrixPrograma = d.ruta("bin/balroto");
    TKubrix b2(QStringLiteral("127.0.0.1"), s.puerto(), k.cfg);
    EXPECT_FALSE(b2.isConnect());
    EXPECT_EQ(ui.textos(), QStringList{"No se ha podido arrancar balroto o no existe en la carpeta\n" + d.ruta("bin")});
}

TEST(Kubrix, CancelarTrasUnaTaraPreestablecidaLaFijaYLaQuita)
{
    Kubrix t;
    // gramosTara turns 0.123 kg into 123 g, which the step of 5 rounds up to 125.
    t.b->sendTaraManual(TPesadaBascula::gramosTara(D("0.123")));
    EXPECT_EQ(t.s.textos(), QStringList{"KBXCMD00400125"});
    t.s.olvidar();
    TPesadaBascula p(t.b.get(), TPesadaBascula::Tipo::Fabrica);
    p.cancelar();
    // Cancelling asks the display (001), then fixes (003) and removes (005) the preset tare.
    EXPECT_EQ(t.s.numeros(), (QStringList{"001", "003", "005"}));
    // Without a preset tare nothing more than the question.
    t.s.olvidar();
    p.cancelar();
    // The first cancel used up the preset tare, so the second one only asks the display.
    EXPECT_EQ(t.s.numeros(), QStringList{"001"});
}

TEST(Kubrix, RefrescoDelVisorSoloSiLaBasculaLoBorro)
{
    Kubrix t;
    TPesadaBascula p(t.b.get(), TPesadaBascula::Tipo::TPV);
    p.precio = D("12.5");
    p.descripcion = "TERNERA";
    EXPECT_TRUE(p.abrir());
    // Opening clears the display (018) and then sends the weighed line (010).
    EXPECT_EQ(t.s.numeros(), (QStringList{"018", "010"}));
    ASSERT_TRUE(p.tieneRefresco());
    t.s.olvidar();
    // While the display still shows the description, refrescar only asks (001) and returns false.
    EXPECT_FALSE(p.refrescar()); // the display shows it: only asked
    EXPECT_EQ(t.s.numeros(), QStringList{"001"});
    t.s.cDescripcion = QString(16, u' ');
    t.s.olvidar();
    // Once the scale reports a blank 16-character description, refrescar sends the line again and
    // returns true.
    EXPECT_TRUE(p.refrescar());
    EXPECT_EQ(t.s.textos(), (QStringList{"KBXCMD001", "KBXCMD010001250" + P("TERNERA") + "000000"}));
}
