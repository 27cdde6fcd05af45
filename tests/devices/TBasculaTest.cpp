// The scale interface: the box of an operation a driver lacks, the send and
// check step, the PC-scale check from files alone, the range of the decimals
// that may reach the company, and the sanitiser of device texts.
#include "BasculaPrueba.h"
#include "base/TCodec1252.h"
#include "devices/TTextoDispositivo.h"

#include <functional>

namespace {

// A driver with no operation of its own.
struct BasculaVacia : TBascula {};

// A transport whose sends fail, counting the error boxes it was asked for.
struct TransporteCaido : TTransporteBascula {
    // Counts each showError call, so a test can check that one failed send asks for exactly one
    // error box.
    int nErrores = 0;
    // Every send fails whatever the bytes, which drives the scale's failure path without a device.
    bool send(const QByteArray&) override { return false; }
    void showError() override { ++nErrores; }
    void end() override {}
};

// Driver wired to the failing transport: oSocket is reset to it, and t is kept so the test can
// still read nErrores afterwards.
struct BasculaCaida : TBascula {
    TransporteCaido* t = new TransporteCaido;
    BasculaCaida() { oSocket.reset(t); }
};

} // namespace

// Each operation BasculaVacia does not override must give a false result and show exactly one
// "info" box whose text names the missing method.
TEST(Bascula, OperacionQueFaltaMuestraSuTextoYNadaMas)
{
    GuionPrueba ui;
    BasculaVacia b;
    const TDecimal uno(1);
    // Results of different types are wrapped in QVariant so one table holds them all and toBool
    // checks each; an empty string or a false flag both read as false.
    const struct {
        const char* texto;
        std::function<QVariant()> f;
    } casos[] = {
        {"No definido: METHOD f_cero()", [&] { return QVariant(b.f_cero()); }},
        {"No definido: METHOD f_getPesoLive()", [&] { return QVariant(b.f_getPesoLive()); }},
        {"No definido: METHOD getDescVisor()", [&] { return QVariant(b.getDescVisor()); }},
        {"No definido: METHOD enviarTara( grs )", [&] { return QVariant(b.f_enviarTara(120)); }},
        {"No definido: METHOD enviarTara( grs )", [&] { return QVariant(b.sendTaraManual(120)); }},
        {"No definido: METHOD f_enviarPrecio(x)", [&] { return QVariant(b.f_enviarPrecio(uno)); }},
        {"No definido: METHOD f_enviarCantidad(x)", [&] { return QVariant(b.f_enviarCantidad(uno)); }},
        {"No definido: METHOD f_isOpenCajon()", [&] { return QVariant(b.isOpenCajon()); }},
        {"No definido: METHOD f_imprimir( cFileBmp )", [&] { return QVariant(b.f_imprimir("x.bmp")); }},
        {"No definido: METHOD f_imprimirSinCorte( cFileBmp )", [&] { return QVariant(b.f_imprimirSinCorte("x.bmp")); }},
        {"No definido: METHOD recortaPieTicket(cFileBmp)", [&] { return QVariant(b.recortaPieTicket("x.bmp")); }},
        {"No definido: METHOD bmpTextCopia(cFile,cFileDest)", [&] { b.bmpTextCopia("a", "b"); return QVariant(false); }},
        {"No definido: METHOD sendVisorUnidad(cantidad,precioii,concepto)",
         [&] { return QVariant(b.sendVisorUnidad(uno, uno, "PAN")); }},
        {"No definido: METHOD sendVisorPeso(precioii,concepto)", [&] { return QVariant(b.sendVisorPeso(uno, "PAN")); }},
        // isEstable asks f_estable, which the driver lacks.
        {"No definido: METHOD f_estable()", [&] { return QVariant(b.isEstable()); }},
    };
    // olvidar clears earlier boxes so each case counts only its own; the ASSERT on the count stops
    // the case before vistos()[0] is read when no box appeared.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ui.olvidar();
        const QVariant r = c.f();
        EXPECT_FALSE(r.toBool());
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_EQ(ui.vistos()[0].tipo, "info");
        EXPECT_EQ(ui.vistos()[0].texto, QString::fromUtf8(c.texto));
    }
    // The base driver answers zero weight and declares no capabilities.
    EXPECT_TRUE(b.getPeso().isZero());
    EXPECT_EQ(b.capacidades(), 0u);
}

// A failed send returns false, asks the transport for its error box once, leaves the response
// empty and writes the command to Log.txt; CarpetaDatos points VANTORA_HOME at a temporary folder,
// so the log is read from there.
TEST(Bascula, EnvioFallidoSeAnotaYSeMuestraElErrorDelTransporte)
{
    CarpetaDatos d;
    GuionPrueba ui;
    BasculaCaida b;
    EXPECT_FALSE(b.func_enviar("#WZ#"));
    EXPECT_EQ(b.t->nErrores, 1);
    EXPECT_EQ(b.getResp(), QString());
    EXPECT_TRUE(LINEASLOG(d).contains(QStringLiteral("Error conexión balanza al enviar comando: #WZ#")))
        << LINEASLOG(d).join(u'|').toStdString();
}

// isBasculaPC is decided from configured paths alone: a Dibal program counts only if it can be
// run, a Kubrix folder only if it holds step.ini. The "dibal" folder holds ScaleConnector but no
// step.ini, so used as a Kubrix folder it gives false.
TEST(Bascula, BasculaPCSeSabePorLosFicherosSinConectar)
{
    QTemporaryDir dir;
    const QString cPrograma = PROGRAMA(dir.filePath("dibal/ScaleConnector"));
    ESCRIBIR(dir.filePath("kubrix/step.ini"), "[Steps]\r\nValue=5\r\n");
    ESCRIBIR(dir.filePath("noejecutable"), "x");
    const struct {
        const char* nombre;
        QString cDibal;
        QString cKubrix;
        bool lEsperado;
    } casos[] = {
        {"nada instalado", {}, {}, false},
        {"servicio Dibal", cPrograma, {}, true},
        {"programa Dibal que no se puede ejecutar", dir.filePath("noejecutable"), {}, false},
        {"carpeta Kubrix con step.ini", {}, dir.filePath("kubrix"), true},
        {"carpeta Kubrix sin step.ini", {}, dir.filePath("dibal"), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TConfigBasculas cfg;
        cfg.cDibalPrograma = c.cDibal;
        cfg.cKubrixCarpeta = c.cKubrix;
        // setActual replaces the shared configuration for each case; olvidar at the end clears it
        // so later tests do not inherit the last case.
        TConfigBasculas::setActual(cfg);
        EXPECT_EQ(TBascula::isBasculaPC(), c.lEsperado);
    }
    TConfigBasculas::olvidar();
}

// Reading the file drops a relative Dibal program, strips the folder's trailing slash, splits
// arguments on spaces without empty pieces, trims and lowercases the digest, and clamps a timeout
// above the maximum to PLAZO_MAXIMO_MS. A missing file leaves the connector empty.
TEST(Bascula, ConfiguracionDelAdministradorSoloConRutasAbsolutas)
{
    QTemporaryDir dir;
    const QString cFichero = dir.filePath("basculas.ini");
    ESCRIBIR(cFichero, "[Dibal]\r\nPrograma=ScaleConnector\r\n"
                       "[Kubrix]\r\nCarpeta=/opt/kubrixpc/\r\nPrograma=/opt/kubrixpc/bal\r\nArgumentos=-a  -b\r\n"
                       "Conector=/usr/lib/vantora/libkbx.so\r\nSHA256= ABCDEF \r\n"
                       "[General]\r\nPlazoRespuestaMs=999999\r\n");
    const TConfigBasculas c = TConfigBasculas::leer(cFichero);
    EXPECT_EQ(c.cDibalPrograma, QString()); // relative: as if none
    EXPECT_EQ(c.cKubrixCarpeta, "/opt/kubrixpc");
    EXPECT_EQ(c.cKubrixPrograma, "/opt/kubrixpc/bal");
    EXPECT_EQ(c.aKubrixArgumentos, (QStringList{"-a", "-b"}));
    EXPECT_EQ(c.cKubrixConector, "/usr/lib/vantora/libkbx.so");
    EXPECT_EQ(c.cKubrixSha256, "abcdef");
    EXPECT_EQ(c.nPlazoMs, TConfigBasculas::PLAZO_MAXIMO_MS);
    EXPECT_EQ(TConfigBasculas::leer(dir.filePath("no-existe.ini")).cKubrixConector, QString());
}

// Both counts must lie in 0..3 for the call to pass and reach the hook: (3,3) is recorded once,
// while (4,2), (3,4), (-1,2) and (2,-1) return false and record nothing.
TEST(Bascula, SoloLlegaALaEmpresaUnNumeroDeDecimalesDe0A3)
{
    CarpetaDatos d;
    GanchosBascula g;
    const struct {
        int peso, moneda;
        bool llega;
    } casos[] = {{3, 2, true}, {0, 0, true}, {3, 3, true}, {4, 2, false}, {3, 4, false}, {-1, 2, false}, {2, -1, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.peso).arg(c.moneda).toStdString());
        g.aDecimales.clear();
        EXPECT_EQ(TBascula::adoptarDecimales(c.peso, c.moneda, true), c.llega);
        EXPECT_EQ(g.aDecimales.size(), c.llega ? 1u : 0u);
    }
}

// Control characters (CR, LF, tab, ESC, U+2028, U+0085) and '#' are removed, then the text is cut
// to max characters when max is above zero; max 0 means no limit. "Filete de Ternera 1ª extra"
// with 16 keeps "Filete de Terner".
TEST(Bascula, TextoParaUnDispositivoNoPuedeCerrarNiAbrirComandos)
{
    const struct {
        const char* entrada;
        int max;
        const char* salida;
    } casos[] = {
        {"TERNERA", 16, "TERNERA"},
        {"A#CO#", 0, "ACO"},
        {"PAN\r\nKBXCMD009", 0, "PANKBXCMD009"},
        {"PAN\r\nKBXCMD009", 16, "PANKBXCMD009"},
        {"Tab\there\x1b[0m", 0, "Tabhere[0m"},
        {"Filete de Ternera 1ª extra", 16, "Filete de Terner"},
        {"línea\u2028otra\u0085fin", 0, "líneaotrafin"},
        {"", 5, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(LIMPIATEXTODISPOSITIVO(QString::fromUtf8(c.entrada), c.max), QString::fromUtf8(c.salida));
    }
    // Windows-1252 on the wire: "ñ" is one byte, "€" is 0x80, what the code page lacks is "?".
    EXPECT_EQ(TEXTODISPOSITIVO(QStringLiteral("Ñoño 5€ ☃"), 0), QByteArray("\xD1o\xF1o 5\x80 ?"));
    // Numbers that do not fit their field are not sent at all.
    EXPECT_EQ(CAMPONUMERICO(1250, 6, false), "1250");
    // With the third argument true the number is zero-padded to the width: 125 in 5 gives "00125".
    EXPECT_EQ(CAMPONUMERICO(125, 5, true), "00125");
    // 1000000 needs seven digits in a six-wide field, so the result is empty; -5 is refused the
    // same way.
    EXPECT_EQ(CAMPONUMERICO(1000000, 6, false), QString());
    EXPECT_EQ(CAMPONUMERICO(-5, 6, true), QString());
}
