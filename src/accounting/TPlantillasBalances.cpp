// The statement templates that come with the program: the profit and loss
// account (xexplota) and the balance sheet (xbalance) of the three
// programmes, after the abridged models of the Spanish general chart.
// Programme 1 is a summary; programmes 2 and 3 follow the model for small
// and medium companies line by line.
// A term counts its accounts' balance (debit less credit) on an assets line
// and its opposite on a liabilities line, so the contra accounts of an asset
// (amortisation, impairment: credit balances) are added, not subtracted, to
// reduce it. The current accounts whose balance may fall on either side
// (550 owner, 551 and 552 partners and group, 554 joint ventures) stand on
// both sides: their debits count as assets, their credits as debts. Every
// account of groups 1 to 5 of the general chart lands in one line of each
// side it can take.
#include "accounting/TMantBalances.h"

namespace {

// A profit and loss line as the tables below write it; plantillaExplota turns each one into a
// TFilaPlantilla of programme 1, 2 or 3.
struct TLineaExplota {
    const char* cGrupo;
    const char* cDescribe;
    // A sum of signed terms: an account prefix ("+70", "+631") or, on total lines, the code of
    // another line of the same table ("+R01+R02").
    const char* cCuentas;
    // "N" on every line whose formula adds other lines (R03, A13, A19...), empty on the lines that
    // read accounts.
    const char* cDesglose;
};

// Programme 1: eight lines, each total built only from lines above it, so R08 = R06 + R07 = (R03 +
// R04 + R05) + R07.
const TLineaExplota aExplotaResumida[] = {
    {"R01", "Ingresos de explotación", "+70+71+73+74+75", ""},
    {"R02", "Gastos de explotación", "+60+61+62+631+634+636+639+64+65+68", ""},
    {"R03", "RESULTADO DE EXPLOTACIÓN", "+R01+R02", "N"},
    {"R04", "Resultado financiero", "+76+66", ""},
    {"R05", "Otros resultados", "+67+69+77+79", ""},
    {"R06", "RESULTADO ANTES DE IMPUESTOS", "+R03+R04+R05", "N"},
    {"R07", "Impuestos sobre beneficios", "+630+633+638", ""},
    {"R08", "RESULTADO DEL EJERCICIO", "+R06+R07", "N"},
};

// Shared by programmes 2 and 3. "+63" never appears whole: 630, 633 and 638 go to tax (A21) and
// 631, 634, 636 and 639 to other expenses (A07), so each sub-account counts once.
const TLineaExplota aExplotaPymes[] = {
    {"A01", "1. Importe neto de la cifra de negocios", "+70", ""},
    {"A02", "2. Variación de existencias de productos terminados y en curso", "+71", ""},
    {"A03", "3. Trabajos realizados por la empresa para su activo", "+73", ""},
    {"A04", "4. Aprovisionamientos", "+60+61+693+793", ""},
    {"A05", "5. Otros ingresos de explotación", "+740+747+75", ""},
    {"A06", "6. Gastos de personal", "+64", ""},
    {"A07", "7. Otros gastos de explotación", "+62+631+634+636+639+65+694+695+794", ""},
    {"A08", "8. Amortización del inmovilizado", "+68", ""},
    {"A09", "9. Imputación de subvenciones de inmovilizado no financiero y otras", "+746", ""},
    {"A10", "10. Excesos de provisiones", "+795", ""},
    {"A11", "11. Deterioro y resultado por enajenaciones del inmovilizado",
     "+670+671+672+690+691+692+770+771+772+790+791+792", ""},
    {"A12", "12. Otros resultados", "+678+774+778", ""},
    {"A13", "A) RESULTADO DE EXPLOTACIÓN", "+A01+A02+A03+A04+A05+A06+A07+A08+A09+A10+A11+A12", "N"},
    {"A14", "13. Ingresos financieros", "+760+761+762+767+769", ""},
    {"A15", "14. Gastos financieros", "+660+661+662+664+665+669", ""},
    {"A16", "15. Variación de valor razonable en instrumentos financieros", "+663+763", ""},
    {"A17", "16. Diferencias de cambio", "+668+768", ""},
    {"A18", "17. Deterioro y resultado por enajenaciones de instrumentos financieros",
     "+666+667+673+675+696+697+698+699+766+773+775+796+797+798+799", ""},
    {"A19", "B) RESULTADO FINANCIERO", "+A14+A15+A16+A17+A18", "N"},
    {"A20", "C) RESULTADO ANTES DE IMPUESTOS", "+A13+A19", "N"},
    {"A21", "18. Impuestos sobre beneficios", "+630+633+638", ""},
    {"A22", "D) RESULTADO DEL EJERCICIO", "+A20+A21", "N"},
};

// A balance sheet line: its code, side ("A" or "P"), text, a flag, its formula and the same "N"
// total mark as TLineaExplota.
struct TLineaBalance {
    const char* cGrupo;
    const char* cAp;
    const char* cDescribe;
    // In these tables "S" on every assets line and "N" on every liabilities line.
    const char* cSegunsal;
    const char* cCuentas;
    const char* cDesglose;
};

// Programme 1. A minus term takes a sub-account out of a wider prefix: "+43-438" counts group 43
// without 438, which P3 counts with "+438" among the debts; "+40-407" in P3 does the same for 407,
// which A2 counts as an asset.
const TLineaBalance aBalanceResumido[] = {
    {"A1", "A", "ACTIVO NO CORRIENTE", "S", "+2+474", ""},
    {"A2", "A", "ACTIVO CORRIENTE", "S",
     "+3+407+43-438+44+46-465-466+470+471+472+473+480+490+493+53+54+550+551+552+5531+5533+554+5580+5590+5593+565+"
     "566+567+57+580+581+582+583+584+59",
     ""},
    {"A3", "A", "TOTAL ACTIVO", "S", "+A1+A2", "N"},
    {"P1", "P", "PATRIMONIO NETO", "N", "+10+11+120+121+129+13+557", ""},
    {"P2", "P", "PASIVO NO CORRIENTE", "N", "+14+15+16+17+18+479", ""},
    {"P3", "P", "PASIVO CORRIENTE", "N",
     "+19+40-407+41+438+465+466+475+476+477+485+499+50+51+52+550+551+552+5530+5532+554+555+556+5585+5595+5598+560+"
     "561+568+569+585+586+587+588+589",
     ""},
    {"P4", "P", "TOTAL PATRIMONIO NETO Y PASIVO", "N", "+P1+P2+P3", "N"},
};

// Shared by programmes 2 and 3. Here the subtotals (A01, A07, P01, P05, P08) sum lines placed
// below them, and "+59-599" in A11 leaves 599 to A08, so it is counted once.
const TLineaBalance aBalancePymes[] = {
    {"A01", "A", "A) ACTIVO NO CORRIENTE", "S", "+A02+A03+A04+A05+A06", "N"},
    {"A02", "A", "I. Inmovilizado intangible", "S", "+20+280+290", ""},
    {"A03", "A", "II. Inmovilizado material", "S", "+21+23+281+291", ""},
    {"A04", "A", "III. Inversiones inmobiliarias", "S", "+22+282+292", ""},
    {"A05", "A", "IV. Inversiones financieras a largo plazo", "S", "+24+25+26+293+294+295+296+297+298", ""},
    {"A06", "A", "V. Activos por impuesto diferido", "S", "+474", ""},
    {"A07", "A", "B) ACTIVO CORRIENTE", "S", "+A08+A09+A10+A11+A12+A13", "N"},
    {"A08", "A", "I. Activos no corrientes mantenidos para la venta", "S", "+580+581+582+583+584+599", ""},
    {"A09", "A", "II. Existencias", "S", "+30+31+32+33+34+35+36+407+39", ""},
    {"A10", "A", "III. Deudores comerciales y otras cuentas a cobrar", "S",
     "+43-438+44+46-465-466+470+471+472+473+490+493+550+5531+5533+5580", ""},
    {"A11", "A", "IV. Inversiones financieras a corto plazo", "S",
     "+53+54+551+552+554+5590+5593+565+566+59-599", ""},
    {"A12", "A", "V. Periodificaciones a corto plazo", "S", "+480+567", ""},
    {"A13", "A", "VI. Efectivo y otros activos líquidos equivalentes", "S", "+57", ""},
    {"A14", "A", "TOTAL ACTIVO (A + B)", "S", "+A01+A07", "N"},
    {"P01", "P", "A) PATRIMONIO NETO", "N", "+P02+P03+P04", "N"},
    {"P02", "P", "I. Capital y reservas", "N", "+10+11+120+121+557", ""},
    {"P03", "P", "II. Resultado del ejercicio", "N", "+129", ""},
    {"P04", "P", "III. Subvenciones, donaciones y legados recibidos", "N", "+13", ""},
    {"P05", "P", "B) PASIVO NO CORRIENTE", "N", "+P06+P07", "N"},
    {"P06", "P", "I. Provisiones a largo plazo", "N", "+14", ""},
    {"P07", "P", "II. Deudas a largo plazo", "N", "+15+16+17+18+479", ""},
    {"P08", "P", "C) PASIVO CORRIENTE", "N", "+P09+P10+P11+P12+P13", "N"},
    {"P09", "P", "I. Pasivos vinculados con activos no corrientes mantenidos para la venta", "N",
     "+585+586+587+588+589", ""},
    {"P10", "P", "II. Provisiones a corto plazo", "N", "+499+529", ""},
    {"P11", "P", "III. Deudas a corto plazo", "N",
     "+19+50+51+520+521+522+523+524+525+526+527+528+550+551+552+5530+5532+554+555+556+5585+5595+5598+560+561+569",
     ""},
    {"P12", "P", "IV. Acreedores comerciales y otras cuentas a pagar", "N",
     "+40-407+41+438+465+466+475+476+477", ""},
    {"P13", "P", "V. Periodificaciones a corto plazo", "N", "+485+568", ""},
    {"P14", "P", "TOTAL PATRIMONIO NETO Y PASIVO (A + B + C)", "N", "+P01+P05+P08", "N"},
};

} // namespace

// Builds the P&L template rows of all three programmes, programme 1 first; the aExplotaPymes rows
// are added twice, once as programme 2 and once as programme 3.
QList<TFilaPlantilla> TMantBalances::plantillaExplota()
{
    QList<TFilaPlantilla> a;
    // The lambda is generic so it can take arrays of different lengths; the reference keeps the
    // array type, which the range-for needs to know the size.
    auto anadir = [&a](int nPrograma, const auto& aLineas) {
        // The running position within the programme restarts with each call: R01 gets 1, R08 gets
        // 8, and A01 gets 1 again under programme 2.
        int n = 0;
        for (const TLineaExplota& l : aLineas)
            a << TFilaPlantilla{nPrograma, QStringLiteral("1"), QString::fromUtf8(l.cGrupo), QString(),
                                QString::fromUtf8(l.cDescribe), QString(), QString::fromUtf8(l.cCuentas), ++n,
                                QString::fromUtf8(l.cDesglose)};
    };
    anadir(1, aExplotaResumida);
    anadir(2, aExplotaPymes);
    anadir(3, aExplotaPymes);
    return a;
}

// Returns the balance sheet rows of the three programmes in the same order as plantillaExplota,
// with aBalancePymes likewise added twice; here the second field stays empty, the side and the
// flag are filled, and every row's position is 0.
QList<TFilaPlantilla> TMantBalances::plantillaBalance()
{
    QList<TFilaPlantilla> a;
    auto anadir = [&a](int nPrograma, const auto& aLineas) {
        for (const TLineaBalance& l : aLineas)
            a << TFilaPlantilla{nPrograma, QString(), QString::fromUtf8(l.cGrupo), QString::fromUtf8(l.cAp),
                                QString::fromUtf8(l.cDescribe), QString::fromUtf8(l.cSegunsal),
                                QString::fromUtf8(l.cCuentas), 0, QString::fromUtf8(l.cDesglose)};
    };
    anadir(1, aBalanceResumido);
    anadir(2, aBalancePymes);
    anadir(3, aBalancePymes);
    return a;
}
