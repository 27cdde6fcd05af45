// Terminal identity, adapters, printers and drawer: the identity against
// systemd's own derivation, raw codes against a printer on loopback (TCP
// 9100 style) and a file.
#include "support/GuionPrueba.h"
#include "base/TProcesoHijo.h"
#include "devices/THardware.h"
#include "devices/THardwareIdentidad.h"
#include "devices/THardwareImpresoras.h"
#include "fakes/ImpresoraFalsa.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Builds a configuration row from key/value pairs. QVariantMap::insert replaces an existing key,
// so if a key is repeated the last pair wins.
QVariantMap fila(std::initializer_list<std::pair<QString, QVariant>> l)
{
    QVariantMap m;
    for (const auto& p : l)
        m.insert(p.first, p.second);
    return m;
}

} // namespace

// identidadDe must give an identity that identidadValida accepts and that is at most 30 characters
// long. The identity must not change with letter case or a trailing newline, must differ between
// machine ids, and must be empty for text that is not a machine id.
TEST(THardwareIdentidad, ComoSystemdYEstableEnCadaArranque)
{
    const QStringList ids{"3d1219c7c4c5404aaa1f6d2a48adfda4", "00000000000000000000000000000001",
                          "ffffffffffffffffffffffffffffffff"};
    for (const QString& m : ids) {
        // Names the machine id in any failure, since the loop checks three ids with the same
        // expectations.
        SCOPED_TRACE(m.toStdString());
        const QString id = THardwareIdentidad::identidadDe(m);
        EXPECT_TRUE(THardwareIdentidad::identidadValida(id)) << id.toStdString();
        EXPECT_LE(id.size(), 30);
        // The upper-cased id with a trailing newline, as read raw from a file, must give the same
        // identity, so the input is normalised before the identity is derived.
        EXPECT_EQ(THardwareIdentidad::identidadDe(m.toUpper() + "\n"), id);
        // The application-specific id must be derived from the machine id, not the machine id
        // passed through unchanged.
        EXPECT_NE(THardwareIdentidad::idEspecifico(m), m);
    }
    EXPECT_NE(THardwareIdentidad::identidadDe(ids[0]), THardwareIdentidad::identidadDe(ids[1]));
    EXPECT_EQ(THardwareIdentidad::identidadDe("no es un id"), "");
    EXPECT_EQ(THardwareIdentidad::identidadDe(""), "");

    // systemd computes the same application-specific id (when it is there).
    TProcesoHijo s("systemd-id128", {"machine-id", "--app-specific=" + THardwareIdentidad::ID_APLICACION});
    QFile mid("/etc/machine-id");
    // This comparison only runs when systemd-id128 runs and exits with 0, and /etc/machine-id can
    // be opened; on a machine without them nothing is checked here.
    if (s.ejecutar() && s.nCodigo == 0 && mid.open(QIODevice::ReadOnly)) {
        // The file is passed raw, trailing newline included, while the tool's output is trimmed,
        // so idEspecifico has to do its own trimming to match.
        EXPECT_EQ(THardwareIdentidad::idEspecifico(QString::fromLatin1(mid.readAll())),
                  QString::fromLatin1(s.cSalida).trimmed());
    }
}

TEST(THardwareIdentidad, FicheroTerminalIdYMaquinaSinId)
{
    QTemporaryDir dir;
    const QString cOverride = dir.filePath("terminal.id");
    const QString cMaquina = dir.filePath("machine-id");
    // ASSERT_TRUE inside a lambda returning void only leaves the lambda, so a failed open ends
    // that write but not the test.
    auto escribir = [](const QString& r, const QByteArray& b) {
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };
    escribir(cMaquina, "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    QString cOrigen;
    // With no terminal.id file, the first usable machine-id candidate decides the identity, and
    // the origin reports where it came from.
    const QString cDeMaquina = THardwareIdentidad::calcular(cOverride, {cMaquina}, &cOrigen);
    EXPECT_EQ(cOrigen, "machine-id");
    // A null origin pointer must be accepted and must not change the result.
    EXPECT_EQ(THardwareIdentidad::calcular(cOverride, {cMaquina}, nullptr), cDeMaquina);

    // A terminal.id file wins only when its trimmed content is all digits and at most 30 long;
    // anything else falls back to the machine id.
    const struct {
        const char* contenido;
        const char* origen;
    } casos[] = {
        {"123456789012345678901234567890\n", "terminal.id"},
        {"  42  \n", "terminal.id"},
        {"1234567890123456789012345678901", "machine-id"}, // 31 digits: ignored
        {"12ab", "machine-id"},
        {"", "machine-id"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contenido);
        // Each write truncates the file, so a case never sees the previous case's content.
        escribir(cOverride, c.contenido);
        const QString id = THardwareIdentidad::calcular(cOverride, {cMaquina}, &cOrigen);
        EXPECT_EQ(cOrigen, c.origen);
        if (QString(c.origen) == "terminal.id") {
            EXPECT_EQ(id, QString(c.contenido).trimmed());
        } else {
            EXPECT_EQ(id, cDeMaquina);
        }
    }

    // No machine id anywhere: a new identity, kept for the next runs.
    QFile::remove(cOverride);
    // Neither candidate file was ever written, so there is no machine id at all and a new identity
    // has to be made.
    const QString cNueva = THardwareIdentidad::calcular(cOverride, {dir.filePath("no-hay"), dir.filePath("vacio")},
                                                         &cOrigen);
    EXPECT_EQ(cOrigen, "nuevo");
    EXPECT_TRUE(THardwareIdentidad::identidadValida(cNueva));
    // The new identity was written to the terminal.id path, so the next call reads it from there
    // even though the machine-id candidates are still missing.
    EXPECT_EQ(THardwareIdentidad::calcular(cOverride, {dir.filePath("no-hay")}, &cOrigen), cNueva);
    EXPECT_EQ(cOrigen, "terminal.id");
}

TEST(THardwareIdentidad, DireccionesDeLosAdaptadores)
{
    const struct {
        const char* mac;
        const char* formato;
    } casos[] = {{"aa:bb:cc:0d:ee:ff", "AA-BB-CC-0D-EE-FF"},
                 {"AA-BB-CC-DD-EE-FF\n", "AA-BB-CC-DD-EE-FF"},
                 {"aa:bb:cc:dd:ee", ""},
                 {"zz:bb:cc:dd:ee:ff", ""},
                 {"", ""}};
    // formatoMac needs exactly six hex pairs, separated by colons or dashes, and trims a newline.
    // Its output is upper case with dashes; anything else gives "".
    for (const auto& c : casos)
        EXPECT_EQ(THardwareIdentidad::formatoMac(c.mac), c.formato) << c.mac;

    // The temporary directory is laid out like /sys/class/net: one folder per adapter with an
    // address file inside.
    QTemporaryDir net;
    const struct {
        const char* nombre;
        const char* mac;
    } tarjetas[] = {{"lo", "00:00:00:00:00:00"}, {"wlan0", "02:aa:bb:cc:dd:ee"}, {"eth0", "52:54:00:12:34:56"},
                    {"dummy0", "00:00:00:00:00:00"}, {"tun0", ""}};
    for (const auto& t : tarjetas) {
        QDir(net.path()).mkpath(t.nombre);
        QFile f(net.filePath(QString(t.nombre) + "/address"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(t.mac) + "\n");
    }
    // Only the two adapters with a real address are kept. The all-zero addresses of lo and dummy0
    // and the empty one of tun0 are dropped, and eth0's comes before wlan0's.
    EXPECT_EQ(THardwareIdentidad::tarjetas(net.path()), QStringList({"52-54-00-12-34-56", "02-AA-BB-CC-DD-EE"}));
    THardware h("1", THardwareIdentidad::tarjetas(net.path()));
    // getMac returns the first address of the list given to the constructor.
    EXPECT_EQ(h.getMac(), "52-54-00-12-34-56");
    EXPECT_TRUE(h.isExistAnyTarjeta());
    EXPECT_FALSE(THardware("1", {}).isExistAnyTarjeta());
}

TEST(THardware, EleccionDelCajon)
{
    // For each row: whether the smart-drawer hook answers true, the drawer type expected, and
    // whether the drawer counts as smart.
    struct Caso {
        const char* nombre;
        QVariantMap fila;
        bool inteligenteActivo;
        TCajon::Tipo tipo;
        bool lInteligente;
    };
    using T = TCajon::Tipo;
    const QList<Caso> casos{
        {"cajón inteligente activo", fila({{"lCajonInteligente", true}, {"cImpCajon", "x"}, {"cCodEscCajon", "27"}}),
         true, T::Inteligente, true},
        {"inteligente apagado en sus ajustes: báscula",
         fila({{"lCajonInteligente", true}, {"lBasculaDibalCS1100", true}, {"lBasculaCajon", true}}), false, T::Bascula,
         false},
        {"inteligente apagado: códigos de impresora",
         fila({{"lCajonInteligente", true}, {"cImpCajon", "x"}, {"cCodEscCajon", "27"}}), false, T::CodigosImpresora,
         false},
        {"báscula con cajón aunque haya códigos",
         fila({{"lbasculadibalcs1100", "T"}, {"lBasculaCajon", "S"}, {"cImpCajon", "x"}, {"cCodEscCajon", "27"}}),
         false, T::Bascula, false},
        {"cajón en báscula sin báscula: códigos",
         fila({{"lBasculaCajon", true}, {"cImpCajon", "x"}, {"cCodEscCajon", "27"}}), false, T::CodigosImpresora,
         false},
        {"impresora sin códigos", fila({{"cImpCajon", "x"}, {"cCodEscCajon", "  "}}), false, T::Ninguno, false},
        {"nada", fila({}), false, T::Ninguno, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The hook is static and captures the current case by reference. It answers true only for
        // terminal "77", and only when the case says the smart drawer is active.
        THardware::bCajonInteligenteActivo = [&c](const QString& id) { return id == "77" && c.inteligenteActivo; };
        THardware h("77", {});
        h.setTPV(c.fila);
        EXPECT_EQ(h.tipoCajon(), c.tipo);
        EXPECT_EQ(h.isCajonInteligente(), c.lInteligente);
        // Without the cash machine's module its drawer cannot be made.
        EXPECT_EQ(h.oCajon != nullptr, c.tipo == T::CodigosImpresora || c.tipo == T::Bascula);
        if (h.oCajon) {
            EXPECT_EQ(h.oCajon->tipo(), c.tipo);
            // The drawer keeps a back pointer to the THardware that made it.
            EXPECT_EQ(h.oCajon->oHardware, &h);
        }
    }
    // Clears the static hook so later tests do not call a lambda whose captured case no longer
    // exists.
    THardware::bCajonInteligenteActivo = nullptr;
}

TEST(THardware, FilaDeConfiguracionCopiada)
{
    THardware h("1", {});
    // Keys come with mixed spelling ("cprint", "cPrinF"), so the row is read without regard to
    // case. cModeloKubrix is padded so the getter can be seen to trim it.
    h.setTPV(fila({{"cprint", "TICKET"}, {"cPrinF", "A4"}, {"cPrinEti", "ETIQ"}, {"cImpComanda3", "COCINA"},
                   {"cLugarPrepImp3", "C"}, {"cCodEscBuzzer3", "27,66"}, {"cOpcionPC", "2"}, {"cFormatoTicket", "T1"},
                   {"cFormatoEti", "E1"}, {"cModeloKubrix", " K20 "}}));
    EXPECT_EQ(h.getImpTicket(), "TICKET");
    EXPECT_EQ(h.getImpFras(), "A4");
    EXPECT_EQ(h.getImpComanda3(), "COCINA");
    EXPECT_EQ(h.getLugarPrepImp(3), "C");
    EXPECT_EQ(h.getCodEscBuzzer(3), "27,66");
    EXPECT_EQ(h.getOpcionPC(), "2");
    EXPECT_EQ(h.getModeloZadividKubrix(), "K20");
    // Scale formats and label printer only with a scale.
    EXPECT_EQ(h.getFormatoTicket(), "");
    EXPECT_EQ(h.getImpEtiqueta(), "");
    // A second setTPV with lBasculaKubrix set makes isDibal true, and the scale-only fields are
    // then returned.
    h.setTPV(fila({{"lBasculaKubrix", true}, {"cFormatoTicket", "T1"}, {"cFormatoEti", "E1"}, {"cPrinEti", "ETIQ"}}));
    EXPECT_TRUE(h.isDibal());
    EXPECT_EQ(h.getFormatoEtiq(), "E1");
    EXPECT_EQ(h.getImpEtiqueta(), "ETIQ");
    // No comanda printer was configured for slot 5, so its getter is empty.
    EXPECT_EQ(h.getImpComanda(5), "");
}

TEST(THardware, ImpresorasPorNombre)
{
    // bListaImpresoras is a static hook that replaces the system's printer list for as long as it
    // is set.
    THardwareImpresoras::bListaImpresoras = [] { return QStringList{"Laser", "TICKET", "cocina"}; };
    THardware h("1", {});
    const struct {
        const char* nombre;
        int pos;
    } casos[] = {{"ticket ", 2}, {"  Cocina", 3}, {"LASER", 1}, {"", 0}, {"   ", 0}, {"otra", 0}};
    for (const auto& c : casos)
        EXPECT_EQ(h.getNumImpresora(c.nombre), c.pos) << c.nombre;
    // getNumImpTicket looks up the stored ticket printer name through the same search.
    h.setImpTicket("ticket");
    EXPECT_EQ(h.getNumImpTicket(), 2);
    // Resets the static hook so other tests see the real printer list.
    THardwareImpresoras::bListaImpresoras = nullptr;
}

TEST(THardware, CodigosDeImpresora)
{
    const struct {
        const char* codigos;
        bool ok;
        QByteArray bytes;
    } casos[] = {
        {"27,112,0,25,250", true, QByteArray("\x1b\x70\x00\x19\xfa", 5)},
        {" 7 , 7 ,", true, QByteArray("\x07\x07", 2)},
        {"", true, QByteArray()},
        {"256", false, QByteArray()},
        {"-1", false, QByteArray()},
        {"27;112", false, QByteArray()},
        {"0x1b", false, QByteArray()},
    };
    for (const auto& c : casos) {
        // The output starts non-empty to show it is replaced, not appended to, and is left empty
        // on failure.
        QByteArray b("basura");
        // Codes are decimal numbers from 0 to 255 separated by commas. Blanks and a trailing comma
        // are ignored, and empty input is valid with no bytes. "256", "-1", ";" separators and hex
        // notation all fail.
        EXPECT_EQ(THardwareImpresoras::codigosABytes(c.codigos, b), c.ok) << c.codigos;
        EXPECT_EQ(b, c.bytes) << c.codigos;
    }
}

TEST(THardware, CodigosAImpresoraYCajonSonOperacionesDistintas)
{
    // Two separate listening printers, so each send can be checked to reach only its own target.
    ImpresoraFalsa cajon;
    ImpresoraFalsa comanda;
    THardware h("1", {});
    h.setTPV(fila({{"cImpCajon", cajon.nombre()}, {"cCodEscCajon", "27,112,0,25,250"}}));
    ASSERT_EQ(h.tipoCajon(), TCajon::Tipo::CodigosImpresora);

    // A comanda printer with a blank buzzer code: nothing goes anywhere.
    EXPECT_FALSE(h.enviaCodigos(comanda.nombre(), "  "));
    EXPECT_FALSE(h.enviaCodigos("", "7,7"));
    // Malformed codes are refused before anything is sent.
    QString cError;
    // 300 does not fit in a byte, so the whole list is refused with an error starting
    // ERROR_CODIGOS and nothing is sent.
    EXPECT_FALSE(h.enviaCodigos(comanda.nombre(), "7,300", &cError));
    EXPECT_TRUE(cError.startsWith(THardwareImpresoras::ERROR_CODIGOS));
    // The buzzer: its codes once, to its printer only.
    EXPECT_TRUE(h.enviaCodigos(comanda.nombre(), "7,7"));
    EXPECT_EQ(comanda.recibido(), QByteArray("\x07\x07"));
    // The drawer.
    EXPECT_TRUE(h.abreCajon());
    EXPECT_EQ(cajon.recibido(), QByteArray("\x1b\x70\x00\x19\xfa", 5));
    // One connection each shows that the drawer bytes went only to the drawer printer, and that
    // the refused sends opened none.
    EXPECT_EQ(cajon.conexiones(), 1);
    EXPECT_EQ(comanda.conexiones(), 1);

    // Without a drawer, opening it does nothing.
    THardware sin("1", {});
    EXPECT_FALSE(sin.abreCajon());
    // The buzzer works on a terminal without a drawer.
    EXPECT_TRUE(sin.enviaCodigos(comanda.nombre(), "7"));
    // The comanda printer's received bytes build up over its connections: the two earlier 7s plus
    // this one.
    EXPECT_EQ(comanda.recibido(2), QByteArray("\x07\x07\x07"));
}

TEST(THardware, ImpresoraEnFicheroYPeerCaido)
{
    QTemporaryDir dir;
    const QString cFichero = dir.filePath("lp0");
    EXPECT_TRUE(THardwareImpresoras::enviar(cFichero, "AB"));
    // Sending to a file path appends, so "AB" then "C" leaves "ABC".
    EXPECT_TRUE(THardwareImpresoras::enviar(cFichero, "C"));
    QFile f(cFichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "ABC");

    int nPuerto;
    {
        ImpresoraFalsa p;
        // The listener is destroyed at the end of the block, so nothing is listening on its port
        // by the time of the send below.
        nPuerto = p.puerto();
    }
    QString cError;
    EXPECT_FALSE(THardwareImpresoras::enviar(QString("tcp://127.0.0.1:%1").arg(nPuerto), "x", &cError));
    EXPECT_FALSE(cError.isEmpty());
    // A path inside a missing folder and an empty target both fail.
    EXPECT_FALSE(THardwareImpresoras::enviar(dir.filePath("no/existe"), "x", &cError));
    EXPECT_FALSE(THardwareImpresoras::enviar("", "x", &cError));
}

TEST(THardware, DireccionPublica)
{
    const struct {
        const char* respuesta;
        const char* ip;
    } casos[] = {
        {"<html><head><title>Current IP Check</title></head><body>Current IP Address: 203.0.113.7</body></html>",
         "203.0.113.7"},
        {"<body>x</body><BODY>Current IP Address: 2001:db8::1 </BODY>", "2001:db8::1"},
        {"<body>Current IP Address: 1.2.3.4<script>alert(1)</script>", "1.2.3.4"},
        {"<body>Current IP Address: 1.2.3.4; rm -rf /", "1.2.3.4"},
        {"<body>corto", ""},
        {"sin cuerpo", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(THardware::extraeIPpublica(c.respuesta), c.ip) << c.respuesta;

    // The listener answers with this canned HTTP reply, so it acts as the public address page.
    ImpresoraFalsa web("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
                       "<html><body>Current IP Address: 198.51.100.23</body></html>");
    THardware h("1", {});
    h.cUrlIPpublica = QString("http://127.0.0.1:%1/").arg(web.puerto());
    EXPECT_EQ(h.getIPpublica(), "198.51.100.23");
    int nPuerto;
    {
        ImpresoraFalsa cerrado;
        nPuerto = cerrado.puerto();
    }
    h.cUrlIPpublica = QString("http://127.0.0.1:%1/").arg(nPuerto);
    // A closed port makes getIPpublica return an empty string.
    EXPECT_EQ(h.getIPpublica(), "");
}
