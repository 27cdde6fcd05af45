// The rules of the weighing dialogs against a scripted scale: the minimum
// packing weight, accumulation, a zero weight, the display refresh and the
// manual tare.
#include "BasculaPrueba.h"
#include "devices/TPesadaBascula.h"

#include <deque>

namespace {

TDecimal D(const char* c)
{
    return TDecimal::val(QString::fromLatin1(c));
}

using Tipo = TPesadaBascula::Tipo;

} // namespace

TEST(PesadaBascula, PesoMinimoDeEnvasado)
{
    const struct {
        const char* nombre;
        Tipo tipo;
        const char* peso;
        bool acepta;
        bool caja;
    } casos[] = {
        {"etiqueta por debajo", Tipo::Etiqueta, "0.095", false, true},
        {"etiqueta en el mínimo", Tipo::Etiqueta, "0.100", true, false},
        {"fábrica por debajo", Tipo::Fabrica, "0.099", false, true},
        {"fábrica por encima", Tipo::Fabrica, "1.5", true, false},
        {"venta sin mínimo", Tipo::TPV, "0.005", true, false},
        {"prueba sin mínimo", Tipo::Prueba, "0.005", true, false},
        // A failed reading was explained by the scale: no second box.
        {"lectura fallida", Tipo::Etiqueta, "0", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        GuionPrueba ui;
        BasculaGuion b(100);
        b.aPesos = {D(c.peso)};
        b.nTaraLeida = D("0.02");
        TPesadaBascula p(&b, c.tipo);
        EXPECT_EQ(p.aceptar(), c.acepta);
        EXPECT_EQ(p.lPesadaOk, c.acepta);
        EXPECT_EQ(p.nPeso, c.acepta ? D(c.peso) : TDecimal());
        EXPECT_EQ(p.nTara, c.acepta ? D("0.02") : TDecimal());
        EXPECT_EQ(b.aLlamadas.contains("getTara"), c.acepta);
        if (c.caja) {
            ASSERT_EQ(ui.vistos().size(), 1u);
            EXPECT_EQ(ui.vistos()[0].texto, "El peso del producto para envasar, menor del permitido [100grs]");
            EXPECT_EQ(ui.vistos()[0].titulo, "Error metrológico");
        } else {
            EXPECT_TRUE(ui.vistos().empty());
        }
    }
}

TEST(PesadaBascula, AcumuladoSeAceptaTalCual)
{
    GuionPrueba ui;
    BasculaGuion b(1000);
    b.aPesos = {D("0.400"), D("0.350")};
    TPesadaBascula p(&b, Tipo::Fabrica);
    EXPECT_EQ(p.acumular(), D("0.400"));
    EXPECT_EQ(p.acumular(), D("0.750"));
    b.aLlamadas.clear();
    // Below the 1000 g minimum, no new reading, no tare.
    EXPECT_TRUE(p.aceptar());
    EXPECT_EQ(p.nPeso, D("0.750"));
    EXPECT_TRUE(p.nTara.isZero());
    EXPECT_TRUE(b.aLlamadas.isEmpty()) << b.aLlamadas.join(u'|').toStdString();
    EXPECT_TRUE(ui.vistos().empty());
}

TEST(PesadaBascula, PesoCeroEsCancelarYQuitaLaTaraPreestablecida)
{
    GuionPrueba ui;
    const struct {
        const char* nombre;
        quint32 cap;
        bool preset;
        QStringList llamadas;
    } casos[] = {
        {"báscula que la fija y la quita", TBascula::CapQuitaTaraPreset, true,
         {"getPeso", "isTaraTP", "f_FijarTara", "f_Destarar"}},
        {"sin tara preestablecida", TBascula::CapQuitaTaraPreset, false, {"getPeso", "isTaraTP"}},
        {"báscula que no lo necesita", 0, true, {"getPeso"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        BasculaGuion b;
        b.nCap |= c.cap;
        b.lPreset = c.preset;
        TPesadaBascula p(&b, Tipo::TPV);
        EXPECT_FALSE(p.aceptar());
        EXPECT_FALSE(p.lPesadaOk);
        EXPECT_EQ(b.aLlamadas, c.llamadas);
    }
}

TEST(PesadaBascula, AperturaYRefrescoDelVisor)
{
    GuionPrueba ui;
    BasculaGuion b;
    TPesadaBascula p(&b, Tipo::Etiqueta);
    p.lPrueba = true; // the test product instead of the caller's
    p.precio = 3;
    p.descripcion = "PAN";
    EXPECT_TRUE(p.abrir());
    EXPECT_EQ(b.aLlamadas, (QStringList{"f_enviarTipoPesado", QStringLiteral("sendVisorPeso 14.8 Filete de Ternera 1ª"),
                                        QStringLiteral("tira Filete de Ternera 1ª")}));
    // A scale that does not report its display is never asked for it.
    EXPECT_FALSE(p.tieneRefresco());
    b.aLlamadas.clear();
    EXPECT_FALSE(p.refrescar());
    EXPECT_TRUE(b.aLlamadas.isEmpty());
    // One that does: sent again only when it shows nothing; the price of
    // the weighing is the one sent.
    b.nCap |= TBascula::CapDescVisor;
    p.cambiarPrecio(D("15.2"));
    b.aLlamadas.clear();
    EXPECT_FALSE(p.refrescar());
    b.cVisor = "                ";
    EXPECT_TRUE(p.refrescar());
    EXPECT_EQ(b.aLlamadas.last(), QStringLiteral("sendVisorPeso 15.2 Filete de Ternera 1ª"));
    // The scale test dialog never refreshes.
    TPesadaBascula q(&b, Tipo::Prueba);
    EXPECT_FALSE(q.tieneRefresco());
    // A scale that does not take the product: the dialog is told.
    b.lVisorOk = false;
    EXPECT_FALSE(p.abrir());
    EXPECT_TRUE(ui.vistos().empty());
}

TEST(PesadaBascula, TaraManualEnGramos)
{
    const struct {
        const char* kilos;
        int gramos;
    } casos[] = {{"0.125", 125}, {"0.1254", 125}, {"0.1255", 126}, {"1.5", 1500}, {"0.12", 120}, {"0", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.kilos);
        EXPECT_EQ(TPesadaBascula::gramosTara(D(c.kilos)), c.gramos);
    }
    BasculaGuion b;
    TPesadaBascula p(&b, Tipo::Fabrica);
    EXPECT_TRUE(p.enviarTaraManual(D("0.125")));
    EXPECT_EQ(b.aLlamadas, QStringList{"f_enviarTara 125"});
}
