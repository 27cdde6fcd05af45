// VAT and surcharge bases: one base per exact rate, surcharge per base, the
// six header slots highest rate first, and the limit of six rates.
#include "DocumentoPrueba.h"

#include "documents/TGestionBasesDoc.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"
#include "support/GuionPrueba.h"

namespace {

struct VistaPrueba : TVistaBases {
    QList<TFila> aFilas;
    int nVeces = 0;
    void mostrar(const QList<TFila>& a) override
    {
        aFilas = a;
        ++nVeces;
    }
};

std::vector<std::tuple<TDecimal, TDecimal, TDecimal>> huecos(const TGestionBasesDoc& b)
{
    std::vector<std::tuple<TDecimal, TDecimal, TDecimal>> a;
    for (const TSlotBase& s : b.getAbases())
        a.emplace_back(s.base, s.iva, s.re);
    return a;
}

} // namespace

TEST(BasesDoc, TasasYHuecos)
{
    GuionPrueba ui;
    VistaPrueba vista;
    TGestionBasesDoc b(nullptr, &vista, TEmpresaDoc::porDefecto());
    b.setConRE(true);
    b.add(DEC("100"), DEC("10"));
    b.add(DEC("50"), DEC("21"));
    b.add(DEC("25"), DEC("21.0"));
    EXPECT_EQ(b.getCountTiposIVA(), 2);
    const auto s = huecos(b);
    EXPECT_EQ(s[0], std::make_tuple(DEC("75"), DEC("21"), DEC("5.2")));
    EXPECT_EQ(s[1], std::make_tuple(DEC("100"), DEC("10"), DEC("1.4")));
    for (size_t i = 2; i < 6; ++i)
        EXPECT_EQ(s[i], std::make_tuple(TDecimal(0), TDecimal(0), TDecimal(0)));
    EXPECT_EQ(b.getTotalImpIVA(), DEC("15.75") + DEC("10"));
    EXPECT_EQ(b.getTotalImpRE(), DEC("3.9") + DEC("1.4"));

    // The rows of the browse, highest rate first.
    b.refresh();
    ASSERT_EQ(vista.aFilas.size(), 2);
    EXPECT_EQ(vista.aFilas[0], (TFila{DEC("75"), DEC("21"), DEC("15.75"), DEC("5.2"), DEC("3.9")}));

    // The last amount of a rate gone: the slots close up.
    b.del(DEC("75"), DEC("21"));
    EXPECT_EQ(b.getCountTiposIVA(), 1);
    EXPECT_EQ(huecos(b)[0], std::make_tuple(DEC("100"), DEC("10"), DEC("1.4")));

    // Without surcharge every slot reports surcharge 0, though the company has rates.
    b.setConRE(false);
    EXPECT_EQ(huecos(b)[0], std::make_tuple(DEC("100"), DEC("10"), TDecimal(0)));
    EXPECT_TRUE(b.getTotalImpRE().isZero());
    EXPECT_TRUE(b.getImpRE(DEC("10")).isZero());
}

TEST(BasesDoc, TipoRECompania)
{
    struct {
        const char* iva;
        const char* re;
    } aCasos[] = {{"21", "5.2"}, {"10.0", "1.4"}, {"4", "0.5"}, {"5", "0.62"}, {"10.001", "0"}, {"7.5", "0"},
                  {"0", "0"}};
    TGestionBasesDoc b(nullptr, nullptr, TEmpresaDoc::porDefecto());
    b.setConRE(true);
    for (const auto& k : aCasos) {
        EXPECT_EQ(b.getTipoRE(DEC(k.iva)), DEC(k.re)) << k.iva;
        const TBase* o = b.add(DEC("100"), DEC(k.iva));
        ASSERT_TRUE(o);
        EXPECT_EQ(o->getPorRE(), DEC(k.re)) << k.iva;
    }
    // 10.001 % is a rate of its own, beside 10 %.
    EXPECT_EQ(b.getBase(DEC("10")), DEC("100"));
    EXPECT_EQ(b.getBase(DEC("10.001")), DEC("100"));
    EXPECT_EQ(b.getCountTiposIVA(), 7);

    // The company's own slots decide.
    TEmpresaDoc e = TEmpresaDoc::porDefecto();
    e.aIva[4] = DEC("7.5");
    e.aRe[4] = DEC("1");
    TGestionBasesDoc b2(nullptr, nullptr, e);
    EXPECT_EQ(b2.getTipoRE(DEC("7.5")), DEC("1"));
    EXPECT_TRUE(b2.getTipoRE(DEC("5")).isZero());
}

// A document may hold six rates; the seventh gets the message.
TEST(BasesDoc, SeisTiposComoMaximo)
{
    const char* aTasas[] = {"21", "10", "4", "5", "0", "7.5", "2"};
    GuionPrueba ui;
    TGestionBasesDoc b(nullptr, nullptr, TEmpresaDoc::porDefecto());
    for (int i = 0; i < 6; ++i)
        b.add(DEC("1"), DEC(aTasas[i]));
    EXPECT_TRUE(b.checkTiposIVA());
    EXPECT_TRUE(ui.vistos().empty());
    b.add(DEC("1"), DEC(aTasas[6]));
    EXPECT_EQ(b.getCountTiposIVA(), 7);
    EXPECT_FALSE(b.checkTiposIVA());
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto, "Imposible continuar, Documento con más de 6 tipos de IVA");
    EXPECT_EQ(ui.vistos()[0].titulo, "Atención");
    // The slots hold the six highest rates.
    const auto s = huecos(b);
    EXPECT_EQ(std::get<1>(s[0]), DEC("21"));
    EXPECT_EQ(std::get<1>(s[5]), DEC("2"));
}

// A base that rounds to 0.00 is neither shown nor counted, but its amount
// stays: the totals do not depend on the order of the lines.
TEST(BasesDoc, BaseCasiNula)
{
    TGestionBasesDoc a(nullptr, nullptr, TEmpresaDoc::porDefecto());
    a.add(DEC("0.004"), DEC("21"));
    EXPECT_EQ(a.getCountTiposIVA(), 0);
    EXPECT_EQ(huecos(a)[0], std::make_tuple(TDecimal(0), TDecimal(0), TDecimal(0)));
    a.add(DEC("10"), DEC("21"));
    TGestionBasesDoc b(nullptr, nullptr, TEmpresaDoc::porDefecto());
    b.add(DEC("10"), DEC("21"));
    b.add(DEC("0.004"), DEC("21"));
    EXPECT_EQ(a.getTotalBases(), DEC("10"));
    EXPECT_EQ(a.getTotalBases(), b.getTotalBases());
    EXPECT_EQ(a.getTotalImpIVA(), b.getTotalImpIVA());

    // Subtracting from a rate without a base leaves it negative; back to
    // exactly zero it leaves the list.
    TGestionBasesDoc c(nullptr, nullptr, TEmpresaDoc::porDefecto());
    EXPECT_TRUE(c.del(DEC("3"), DEC("4")));
    EXPECT_EQ(c.getBase(DEC("4")), DEC("-3"));
    EXPECT_FALSE(c.add(DEC("3"), DEC("4")));
    EXPECT_TRUE(c.aObase().empty());
}

// Rebuilt from the header's slots: zero pairs are dropped, the browse is refreshed.
TEST(BasesDoc, DesdeHuecosCabecera)
{
    VistaPrueba vista;
    TGestionBasesDoc b(nullptr, &vista, TEmpresaDoc::porDefecto());
    b.add(DEC("5"), DEC("4"));
    b.setAbases({{DEC("100"), DEC("21")}, {DEC("0"), DEC("0")}, {DEC("20"), DEC("10")}, {DEC("0"), DEC("0")}});
    EXPECT_EQ(b.getCountTiposIVA(), 2);
    EXPECT_TRUE(b.getBase(DEC("4")).isZero());
    EXPECT_EQ(vista.aFilas.size(), 2);
    b.reset();
    EXPECT_TRUE(vista.aFilas.isEmpty());
    EXPECT_EQ(b.getCountTiposIVA(), 0);
}

// The engine takes the loaded company's slots, slot count and masks.
TEST(BasesDoc, TasasDeLaEmpresaCargada)
{
    TPublic* oAntes = oP;
    TPublic p;
    p.oDatosEmp = std::make_unique<TDatosemp>();
    p.oDatosEmp->p_iva[2] = DEC("12");
    p.oDatosEmp->p_rec[2] = DEC("1.75");
    p.nMaxIVASempresa = 4;
    oP = &p;
    const TEmpresaDoc e = EMPRESADOC();
    oP = oAntes;
    EXPECT_EQ(e.aIva[2], DEC("12"));
    EXPECT_EQ(e.aRe[2], DEC("1.75"));
    EXPECT_EQ(e.nMaxIVA, 4);
    EXPECT_EQ(e.DevMasc(7), p.oDatosEmp->DevMasc(7));
    EXPECT_FALSE(e.DevMasc(7).isEmpty());
    EXPECT_EQ(e.mascaraNumero(5, 2), TDatosemp::creamasc("N", 5, 2, true));
    TGestionBasesDoc b(nullptr, nullptr, e);
    EXPECT_EQ(b.getTipoRE(DEC("12")), DEC("1.75"));
    EXPECT_TRUE(b.getTipoRE(DEC("10")).isZero());
    // Without a loaded company: the rates of a new one.
    EXPECT_EQ(EMPRESADOC().aRe[1], DEC("5.2"));
}
