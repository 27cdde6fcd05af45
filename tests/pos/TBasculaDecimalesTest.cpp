// Decimals read from a scale reach the company settings in the database
// only after a good reading and within 0 to 3; a failed reading of the
// scale changes nothing.
#include "devices/BasculaPrueba.h"
#include "fakes/BasculasFalsas.h"
#include "support/BaseDatosPrueba.h"
#include "db/TPGconnection.h"
#include "devices/TDibal_CS1100.h"
#include "pos/TBasculaDecimales.h"
#include "shell/TDatosemp.h"

namespace {

// A company on a fresh test database whose three decimal settings start at 2, so every case below
// begins from a known row.
struct Empresa {
    CarpetaDatos d;
    BaseDatosPrueba bd;
    TPGconnection con;
    TDatosemp datos;
    Empresa() : con(bd.conninfo(), "empresa_empresa")
    {
        con.Connect();
        datos.Load(&con); // the company's row, written the first time
        // Loaded again after the update so the in-memory settings match the row, 2,2,2.
        bd.ejecutar(QStringLiteral("UPDATE empresa_empresa.datosemp SET nvdcant = 2, nvdprec = 2, nvdtlin = 2"));
        datos.Load(&con);
    }
    // The three decimal columns joined with commas, for example "2,2,2".
    QString fila() { return bd.valor("SELECT nvdcant || ',' || nvdprec || ',' || nvdtlin FROM empresa_empresa.datosemp"); }
};

} // namespace

TEST(BasculaDecimales, SeEscribenYSeRecarganSoloCuandoCambian)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    ASSERT_EQ(e.fila(), "2,2,2");
    // The cases run in order and each starts from the row the one before left. The weight's
    // decimals go to the first column and the currency's to the other two. Values outside 0 to 3,
    // such as 4 or -1, write nothing and keep the row.
    const struct {
        int peso, moneda;
        bool escribe;
        const char* fila;
    } casos[] = {
        {3, 2, true, "3,2,2"},
        {3, 2, false, "3,2,2"}, // already so
        {1, 3, true, "1,3,3"},
        {4, 2, false, "1,3,3"}, // out of range
        {0, -1, false, "1,3,3"},
        {0, 0, true, "0,0,0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        ui.olvidar();
        EXPECT_EQ(ADOPTARDECIMALESBASCULA(e.con, e.datos, nullptr, c.peso, c.moneda, true), c.escribe);
        EXPECT_EQ(e.fila(), c.fila);
        const QStringList f = QString::fromLatin1(c.fila).split(u',');
        // Compared against the expected row, so the settings object must have been reloaded after
        // each write.
        EXPECT_EQ(e.datos.getDecCantVenta(), f[0].toInt()); // read again
        EXPECT_EQ(e.datos.getDecPrecVenta(), f[1].toInt());
        // A message is shown only when something was written.
        EXPECT_EQ(ui.vistos().size(), c.escribe ? 1u : 0u);
    }
    // What the message says, numbers in ten positions.
    ui.olvidar();
    ADOPTARDECIMALESBASCULA(e.con, e.datos, nullptr, 3, 2, true);
    EXPECT_EQ(ui.textos(), QStringList{"Se han actualizado los decimales de la pesada en:          3\n"
                                       " Y los de la divisa en:          2"});
    // The last argument false writes 2,2,2 without adding a message to the one already seen.
    ADOPTARDECIMALESBASCULA(e.con, e.datos, nullptr, 2, 2, false); // silently
    EXPECT_EQ(ui.textos().size(), 1);
    EXPECT_EQ(e.fila(), "2,2,2");
}

TEST(BasculaDecimales, LecturaFallidaDeLaBasculaNoCambiaLaEmpresa)
{
    Empresa e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    // The scale's reading is routed through the same function; the hook is cleared at the end of
    // the test.
    TBascula::bAdoptarDecimales = [&](int p, int m, bool a) {
        return ADOPTARDECIMALESBASCULA(e.con, e.datos, nullptr, p, m, a);
    };
    ScaleConnectorFalso s;
    const QString r = e.d.ruta("dibal");
    ESCRIBIR(e.d.ruta("scalepath.zrv"), r.toUtf8());
    ESCRIBIR(r + "/DibalTestAjuste/protectedscale.xml", "<c><add key=\"decimalshow\" value=\"3\"/></c>");
    TConfigBasculas cfg;
    cfg.nPlazoMs = 500;
    {
        TDibal_CS1100 b(QStringLiteral("127.0.0.1"), s.puerto(), false, cfg);
        // The fake answers SD with silence, so opening fails and the row must stay at 2,2,2.
        s.aForzado["SD"] = RespuestaFalsa::silencio();
        b.f_abrir();
    }
    EXPECT_EQ(e.fila(), "2,2,2");
    EXPECT_EQ(e.datos.getDecCantVenta(), 2);
    {
        TDibal_CS1100 b(QStringLiteral("127.0.0.1"), s.puerto(), false, cfg);
        // With SD answered again the reading succeeds and the row becomes 3,2,2.
        s.aForzado.remove("SD");
        s.cDecimales = "2";
        b.f_abrir();
    }
    EXPECT_EQ(e.fila(), "3,2,2");
    EXPECT_EQ(e.datos.getDecCantVenta(), 3);
    TBascula::bAdoptarDecimales = nullptr;
}
