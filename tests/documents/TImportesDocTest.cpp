// A document's money at the cent: the rule of each VAT base, the ticket and
// the invoice that did not add up on paper, and thousands of generated
// documents of every kind whose printed figures add up, whose dues add up
// and whose incremental totals are those of a full recalculation.
#include "DocumentoPrueba.h"

#include "documents/TCalculoFabricaAlbcli.h"
#include "documents/TGestionVtos.h"
#include "documents/TImportesDoc.h"
#include "support/GuionPrueba.h"

#include <random>

namespace {

// As the layouts print an amount ("@E 9,999,999.99"), read back.
TDecimal IMPRESO(const TDecimal& n)
{
    QString c = TRANSFORMNUM(n, QStringLiteral("@E 99,999,999.99")).trimmed();
    c.remove(u'.').replace(u',', u'.');
    return TDecimal::val(c);
}

bool ALCENTIMO(const TDecimal& n)
{
    return n == n.round(2);
}

} // namespace

TEST(ImportesDoc, ReglaDeCadaBase)
{
    struct {
        const char* que;
        bool lIvaInc;
        const char *importe, *iva, *re, *base, *cuotaIva, *cuotaRe;
    } aCasos[] = {
        // A base formed from net amounts: VAT and surcharge are products at the cent.
        {"neto 21 con recargo", false, "33.041322", "21", "5.2", "33.04", "6.94", "1.72"},
        {"neto medio céntimo", false, "37.05", "10", "1.4", "37.05", "3.71", "0.52"},
        {"neto negativo", false, "-37.05", "10", "1.4", "-37.05", "-3.71", "-0.52"},
        {"neto sin iva", false, "12.345", "0", "0", "12.35", "0", "0"},
        // With VAT included: the base from the total, the VAT the difference.
        {"incluido", true, "11.97", "21", "0", "9.89", "2.08", "0"},
        {"incluido, el producto daría 0,12", true, "0.66", "21", "0", "0.55", "0.11", "0"},
        {"incluido negativo", true, "-0.66", "21", "0", "-0.55", "-0.11", "0"},
        {"incluido con recargo aparte", true, "12.10", "21", "5.2", "10", "2.10", "0.52"},
        {"incluido al medio céntimo", true, "11.965", "10", "0", "10.88", "1.09", "0"},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.que);
        const TCuotaIva c = k.lIvaInc ? CUOTASIVAINCLUIDO(DEC(k.importe), DEC(k.iva), DEC(k.re))
                                      : CUOTASNETO(DEC(k.importe), DEC(k.iva), DEC(k.re));
        EXPECT_EQ(c.base, DEC(k.base));
        EXPECT_EQ(c.cuotaIva, DEC(k.cuotaIva));
        EXPECT_EQ(c.cuotaRe, DEC(k.cuotaRe));
    }
    // Half away from zero, and a line's cent is that of its stored value.
    EXPECT_EQ(CENTIMOS(DEC("1.005")), DEC("1.01"));
    EXPECT_EQ(CENTIMOS(DEC("-1.005")), DEC("-1.01"));
    EXPECT_EQ(CENTIMOS(DEC("2.0049999")), DEC("2"));
    EXPECT_EQ(CENTIMOSLINEA(DEC("1.0049996")), DEC("1.01"));

    // The slots of a stored header: each quota a product, the first one
    // taking what the header's VAT differs from the products by.
    std::array<TSlotBase, 6> aSlots{};
    aSlots[0] = {DEC("0.55"), DEC("21"), DEC("0")};
    aSlots[1] = {DEC("6.57"), DEC("10"), DEC("0")};
    const auto a = CUOTASCABECERA(aSlots, DEC("0.77"), DEC("0"));
    EXPECT_EQ(a[0].cuotaIva, DEC("0.11"));
    EXPECT_EQ(a[1].cuotaIva, DEC("0.66"));
    EXPECT_TRUE(a[2].cuotaIva.isZero());
    // A header whose VAT is far from its products (not made by these rules)
    // prints the products.
    const auto b = CUOTASCABECERA(aSlots, DEC("0"), DEC("0"));
    EXPECT_EQ(b[0].cuotaIva, DEC("0.12"));
    EXPECT_EQ(b[1].cuotaIva, DEC("0.66"));
}

// A counter ticket of three lines whose amounts with VAT add up to 11.965:
// the lines show 4,74 + 2,20 + 5,03 and the ticket 11,97, and its bases and
// quotas add up to that.
TEST(ImportesDoc, TicketDeTresLineas)
{
    GuionPrueba ui;
    DocumentoPrueba d(true);
    d.calc.setTotalConIva(true);
    d.nuevaLinea("PAN", DEC("4.74"), DEC("21"), DEC("0"), DEC("1"));
    d.nuevaLinea("LECHE", DEC("2.20"), DEC("10"), DEC("0"), DEC("1"));
    const int f = d.nuevaLinea("QUESO", DEC("10.05"), DEC("10"), DEC("0"), DEC("0.5"));
    EXPECT_EQ(d.celda(f, "tlineaii"), DEC("5.025"));
    d.calc.grabaBasesCabecera();
    EXPECT_EQ(d.n("tfaccl"), DEC("11.97"));
    EXPECT_EQ(IMPRESO(d.celda(1, "tlineaii")) + IMPRESO(d.celda(2, "tlineaii")) + IMPRESO(d.celda(3, "tlineaii")),
              d.n("tfaccl"));
    EXPECT_EQ(d.n("base1"), DEC("3.92"));
    EXPECT_EQ(d.n("base2"), DEC("6.57"));
    EXPECT_EQ(d.n("netofcli"), DEC("10.49"));
    EXPECT_EQ(d.n("tptsiva"), DEC("1.48"));
    EXPECT_EQ(d.n("base1") + d.n("base2") + d.n("tptsiva"), d.n("tfaccl"));
    EXPECT_EQ(d.totales(), RECALCULADO(d));
}

// The lines of the delivery note behind the invoice that printed 82,97:
// 21 % with surcharge typed with VAT (2 x 19.99) and 10 % with surcharge
// (1.5 kg at 27.17 with VAT). Its bases are 33,04 and 37,05 and it adds up
// to 82,98 with 10,65 of VAT.
TEST(ImportesDoc, AlbaranConRecargo)
{
    GuionPrueba ui;
    DocumentoPrueba d(true);
    d.conRE(true);
    d.nuevaLinea("A", DEC("19.99"), DEC("21"), DEC("0"), DEC("2"));
    d.nuevaLinea("B", DEC("27.17"), DEC("10"), DEC("0"), DEC("1.5"));
    d.calc.grabaBasesCabecera();
    const char* aEsperado[][3] = {{"33.04", "21", "5.2"}, {"37.05", "10", "1.4"}};
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(d.n(QString("base%1").arg(n)), DEC(aEsperado[n - 1][0]));
        EXPECT_EQ(d.n(QString("re%1").arg(n)), DEC(aEsperado[n - 1][2]));
    }
    EXPECT_EQ(d.n("tptsiva"), DEC("10.65"));
    EXPECT_EQ(d.n("tptsre"), DEC("2.24"));
    EXPECT_EQ(d.n("tfaccl"), DEC("82.98"));
}

// The engine of notes made in memory and of imported notes and orders: a
// base of 0,11 at 5 % and one of 0,13 at 4 % carry half a cent of VAT each,
// so the note's VAT is 0,02 (one cent a rate, as printed) and not the 0,01
// of the exact sum; lines and discounts count at the cent too.
TEST(ImportesDoc, NotaCalculadaEnMemoria)
{
    struct Caso {
        const char* cDtoGral;
        std::vector<std::array<const char*, 4>> aLineas; // cantidad, precio, dto, iva
        const char* cNeto;
        const char* cIva;
        const char* cTotal;
        const char* cDtos;
    };
    const Caso aCasos[] = {
        {"0", {{"1", "0.11", "0", "5"}, {"1", "0.13", "0", "4"}}, "0.24", "0.02", "0.26", "0"},
        // 3 x 0.335 less 10 % is 0.9045: the line and the base are 0,90.
        {"0", {{"3", "0.335", "10", "10"}, {"1", "0.13", "0", "4"}}, "1.03", "0.10", "1.13", "0.10"},
        // General discount 2.5 % of 1.005 is 0.025125: the header's discounts are 0,03.
        {"2.5", {{"3", "0.335", "0", "10"}}, "0.98", "0.10", "1.08", "0.03"},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cNeto);
        TCalculoFabricaAlbcli o(DEC(k.cDtoGral), DEC("0"), QString(), TEmpresaDoc::porDefecto());
        QList<TLineaCalculo> aLineas;
        for (const auto& l : k.aLineas)
            aLineas << TLineaCalculo{DEC(l[0]), DEC(l[1]), DEC(l[2]), DEC(l[3]), {}, {}, {}};
        const TTotalesDoc t = o.calcDocumento(aLineas);
        EXPECT_EQ(t.neto, DEC(k.cNeto));
        EXPECT_EQ(t.tptsiva, DEC(k.cIva));
        EXPECT_EQ(t.total, DEC(k.cTotal));
        EXPECT_EQ(t.ttdtos, DEC(k.cDtos));
        TDecimal nBases;
        for (const TSlotBase& s : t.aBases)
            nBases += s.base;
        EXPECT_EQ(nBases, t.neto);
        for (const TLineaCalculo& l : aLineas)
            EXPECT_TRUE(ALCENTIMO(l.tlinea)) << l.tlinea.toSQL().toStdString();
    }
}

// Thousands of generated documents of every kind: tickets (bases from the
// totals with VAT), documents typed with VAT and without it, line, general
// and prompt-payment discounts, surcharge, retention, up to five rates,
// returned (negative) lines, freight, lines edited and deleted. Each one,
// as it is stored and printed, adds up to the cent; so do its dues.
TEST(ImportesDoc, PropiedadMilesDeDocumentos)
{
    GuionPrueba ui;
    std::mt19937 rnd(20260612);
    const char* aPrecios[] = {"0.01", "0.05", "0.33", "1.005", "1.99", "2.2", "4.74", "12.10", "19.99", "123.456"};
    const char* aCantidades[] = {"1", "0.5", "3", "0.125", "2.345", "0.007", "12", "-1", "-0.5"};
    const char* aIvas[] = {"21", "10", "4", "5", "0"};
    const char* aDtos[] = {"0", "0", "10", "12.5", "33.3"};
    const char* aDtosCab[] = {"0", "0", "2.5", "5"};
    const int nDocumentos = 2500;
    int nTickets = 0, nConRecargo = 0, nConRetencion = 0;
    for (int nDoc = 0; nDoc < nDocumentos; ++nDoc) {
        const std::string cCaso = "documento " + std::to_string(nDoc);
        const int nClase = int(rnd() % 3); // 0 ticket, 1 typed with VAT, 2 typed without
        const bool lRetencion = rnd() % 4 == 0;
        DocumentoPrueba d(nClase != 2, lRetencion);
        d.calc.setTotalConIva(nClase == 0);
        d.cabecera("dtogral", DEC(aDtosCab[rnd() % 4]));
        d.cabecera("dtopp", DEC(aDtosCab[rnd() % 4]));
        const bool lRecargo = rnd() % 3 == 0;
        d.conRE(lRecargo);
        if (lRetencion) {
            d.cabecera("retencio", DEC(rnd() % 2 ? "15" : "7"));
            d.cabecera("respecia", TValor(rnd() % 2 == 0));
        }
        if (rnd() % 5 == 0)
            d.calc.setPortes(DEC(aPrecios[rnd() % 10]), DEC(aIvas[rnd() % 5]));
        const int nLineas = 1 + int(rnd() % 7);
        for (int i = 0; i < nLineas; ++i)
            d.nuevaLinea(QString("L%1").arg(i), DEC(aPrecios[rnd() % 10]), DEC(aIvas[rnd() % 5]),
                         DEC(aDtos[rnd() % 5]), DEC(aCantidades[rnd() % 9]));
        if (rnd() % 3 == 0)
            d.edita(d.filaDe("L0"), "cantidad", DEC(aCantidades[rnd() % 9]));
        if (nLineas > 1 && rnd() % 4 == 0) {
            d.lineas.goTo(d.filaDe(QString("L%1").arg(nLineas - 1)));
            ASSERT_TRUE(d.lineas.del());
        }
        d.calc.grabaBasesCabecera();
        nTickets += nClase == 0;
        nConRecargo += lRecargo;
        nConRetencion += lRetencion;

        // Every amount of the header is at the cent.
        for (const QString& c : TOTALES_CABECERA)
            if (c != u"tcantcl")
                ASSERT_TRUE(ALCENTIMO(d.n(c))) << cCaso << " " << c.toStdString() << " "
                                               << d.n(c).toSQL().toStdString();

        // Printed: the slots' bases and quotas (as printed) add up to the printed total.
        std::array<TSlotBase, 6> aSlots = d.calc.getAbases();
        const std::array<TCuotaIva, 6> aCuotas = CUOTASCABECERA(aSlots, d.n("tptsiva"), d.n("tptsre"));
        TDecimal nImpreso, nIvaImpreso, nReImpreso;
        for (size_t i = 0; i < 6; ++i) {
            ASSERT_EQ(d.n(QString("base%1").arg(i + 1)), aSlots[i].base) << cCaso;
            nImpreso += IMPRESO(aSlots[i].base) + IMPRESO(aCuotas[i].cuotaIva) + IMPRESO(aCuotas[i].cuotaRe);
            nIvaImpreso += IMPRESO(aCuotas[i].cuotaIva);
            nReImpreso += IMPRESO(aCuotas[i].cuotaRe);
            // Outside a ticket every quota is its base times its rate.
            if (nClase != 0)
                ASSERT_EQ(aCuotas[i].cuotaIva, CUOTASNETO(aSlots[i].base, aSlots[i].iva, TDecimal(0)).cuotaIva)
                    << cCaso;
        }
        ASSERT_EQ(nImpreso, IMPRESO(d.n("tfaccl"))) << cCaso;
        ASSERT_EQ(nIvaImpreso, IMPRESO(d.n("tptsiva"))) << cCaso;
        ASSERT_EQ(nReImpreso, IMPRESO(d.n("tptsre"))) << cCaso;

        // The lines as they print make the bases: each rate's net amounts,
        // or a ticket's total, is the sum of its lines at the cent.
        TDecimal nLineasII;
        std::map<TDecimal, TDecimal> aNetoPorTasa;
        for (int f = 1; f <= d.lineas.getNumFilas(); ++f) {
            // As stored (six decimals), then printed.
            nLineasII += IMPRESO(d.celda(f, "tlineaii").round(6));
            aNetoPorTasa[d.celda(f, "iva")] += IMPRESO(d.celda(f, "tlinea").round(6));
        }
        if (d.calc.impPortes.isZero()) {
            if (nClase == 0)
                ASSERT_EQ(d.n("tfaccl") - d.n("tptsre"), nLineasII) << cCaso;
            else
                for (const TSlotBase& s : aSlots)
                    if (!s.base.isZero())
                        ASSERT_EQ(s.base, aNetoPorTasa[s.iva]) << cCaso;
        }

        // What the engine keeps line by line is what a full recalculation gives.
        ASSERT_EQ(d.totales(), RECALCULADO(d)) << cCaso;

        // Dues: equal shares and the rest on the last, on account or not.
        const int nVtos = 1 + int(rnd() % 4);
        TGestionVtos v(QStringLiteral("SV"), QStringLiteral("A"), 1, QStringLiteral("C1"), QDate(2026, 3, 10),
                       d.n("tfaccl"), 0, 30, rnd() % 2 ? QStringLiteral("3") : QStringLiteral("2"), nVtos);
        if (rnd() % 4 == 0)
            v.aCuenta = DEC("1.005");
        v.createVtos();
        TDecimal nVtosSuma;
        for (const auto& x : v.aOvtos()) {
            ASSERT_TRUE(ALCENTIMO(x->importe)) << cCaso;
            nVtosSuma += x->importe;
        }
        ASSERT_EQ(nVtosSuma, d.n("tfaccl")) << cCaso;
    }
    // The generator did reach every kind.
    EXPECT_GT(nTickets, nDocumentos / 4);
    EXPECT_GT(nConRecargo, nDocumentos / 5);
    EXPECT_GT(nConRetencion, nDocumentos / 6);
}
