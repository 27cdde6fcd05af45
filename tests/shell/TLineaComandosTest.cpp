// The command line and the choice of main window by edition: pure tables.
#include "shell/TLineaComandos.h"
#include "shell/TRunInicioVantora.h"

#include <gtest/gtest.h>

// Each case gives the arguments and every field leer must produce. From the table: "-h HOST:PORT"
// splits at the port, and a trailing colon leaves port 0; brackets around an IPv6 address are
// dropped, while a bare one is taken whole; a later -p or -h overrides an earlier one; a
// non-numeric port gives 0 and is not an error. A final "-h" or "-p" with no value sets lErroneo.
// Options match case exactly. A second argument starting with "TABLETCLINIC" sets the tablet flag,
// even as the value of -p.
TEST(TLineaComandos, Opciones)
{
    struct Caso {
        QStringList args;
        QString host;
        int port;
        QString ini;
        bool tecnico, ayuda, erroneo, tablet;
    };
    const QList<Caso> casos{
        {{}, "", 0, "", false, false, false, false},
        {{"-h", "10.0.0.5:5433"}, "10.0.0.5", 5433, "", false, false, false, false},
        {{"-h", "servidor"}, "servidor", 0, "", false, false, false, false},
        {{"-h", "servidor:"}, "servidor", 0, "", false, false, false, false},
        {{"-p", "5434"}, "", 5434, "", false, false, false, false},
        {{"-p", "x"}, "", 0, "", false, false, false, false},
        {{"-h", "a:1", "-p", "2"}, "a", 2, "", false, false, false, false},
        {{"-h", "a", "-h", "b:7"}, "b", 7, "", false, false, false, false},
        {{"-h", "[::1]:5433"}, "::1", 5433, "", false, false, false, false},
        {{"-h", "fe80::1"}, "fe80::1", 0, "", false, false, false, false},
        {{"-h", "-p"}, "-p", 0, "", false, false, false, false}, // the next argument is the value
        {{"-i", "otro.ini"}, "", 0, "otro.ini", false, false, false, false},
        {{"?", "/T", "-p", "9"}, "", 9, "", true, true, false, false},
        {{"/t", "-H", "x", "-P", "1"}, "", 0, "", false, false, false, false}, // case matters
        {{"-h"}, "", 0, "", false, false, true, false},
        {{"/T", "-p"}, "", 0, "", true, false, true, false},
        {{"x", "TABLETCLINICA7"}, "", 0, "", false, false, false, true},
        {{"-p", "TABLETCLINIC"}, "", 0, "", false, false, false, true},
        {{"TABLETCLINIC"}, "", 0, "", false, false, false, false},
        {{"x", "TABLETCLINI"}, "", 0, "", false, false, false, false},
        {{"x", "tabletclinic"}, "", 0, "", false, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TLineaComandos l = TLineaComandos::leer(c.args);
        EXPECT_EQ(l.parHost, c.host);
        EXPECT_EQ(l.parPort, c.port);
        EXPECT_EQ(l.parINI, c.ini);
        EXPECT_EQ(l.lTecnico, c.tecnico);
        EXPECT_EQ(l.lAyuda, c.ayuda);
        EXPECT_EQ(l.lErroneo, c.erroneo);
        EXPECT_EQ(l.isTabletClinica, c.tablet);
    }
    // One line per option, ending in CRLF.
    EXPECT_EQ(TLineaComandos::textoAyuda(),
              "    -h   HOST ó HOST:PORT\r\n    -p   PORT\r\n    -i   INI\r\n     ?   AYUDA\r\n");
}

// Each case gives the edition, the PC-scale flag, the technician flag and the whole window choice
// expected.
TEST(TLineaComandos, VentanaPrincipalPorEdicion)
{
    using T = TEleccionVentana::Tipo;
    struct Caso {
        QString edicion;
        bool basculaPC, tecnico;
        TEleccionVentana e;
    };
    // Builds an expected choice: everything not given stays empty or false.
    auto v = [](T t, QString splash = {}, QString logo = {}, bool l3 = false, bool tpv = false, bool b4 = false) {
        TEleccionVentana e;
        e.eTipo = t;
        e.cSplash = splash;
        e.cLogo = logo;
        e.lOcultarLabel3 = l3;
        e.lMostrarBotonTPV = tpv;
        e.lOcultarBoton4 = b4;
        return e;
    };
    // From the table: for ZADIVIDTPV, the technician flag picks the scale window with button 4
    // hidden. "zerezu " matches ZEREZU, so case and surrounding spaces are ignored. ZEREZUTRAZA
    // does not inherit its settings, and an unknown edition gets a plain Gestion window.
    const QList<Caso> casos{
        {"ZADIVIDFAB", true, false, v(T::TactilBalanza)},
        {"ZADIVIDBAS", true, false, v(T::TactilBalanza, {}, {}, false, false, true)},
        {"ZADIVIDTPV", false, true, v(T::TactilBalanza, {}, {}, false, false, true)},
        {"ZADIVIDTPV", false, false, v(T::TactilHosteleria2)},
        {"ZEREZU", true, true, v(T::Gestion, "AcercaDeOficina", "LOGO_ZEREZUCINA")},
        {"zerezu ", false, false, v(T::Gestion, "AcercaDeOficina", "LOGO_ZEREZUCINA")},
        {"ZEREZUTRAZA", false, false, v(T::Gestion)},
        {"DURUROVAVUZBAS", false, false, v(T::Gestion)},
        {"ZIVUZE", false, false, v(T::TactilHosteleria2)},
        {"ZEDUDIDIZA", false, false, v(T::Gestion, {}, "LOGO_ZEDUDIDIZA", true, true)},
        {"DODEDODAZIZ", false, false, v(T::Gestion, {}, "LOGO_DODEDODAZIZ", true)},
        {"ZORVPROX", false, false, v(T::Gestion, "AcercaDeVantoraPro", "LOGO_VANTORAPRO", true)},
        {"CARNEX", false, false, v(T::Gestion, "AcercaDeTesmora")},
        {"CLINICAS", true, true, v(T::Gestion, {}, {}, true)},
        {"REDARURIZU", false, false, v(T::Gestion)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.edicion.toStdString() + (c.basculaPC ? " báscula" : "") + (c.tecnico ? " técnico" : ""));
        // == compares all six fields of the choice at once.
        EXPECT_TRUE(TRunInicioVantora::elegirVentana(c.edicion, c.basculaPC, c.tecnico) == c.e);
    }
}
