/*
 * Builds a sales document held in memory for the totals tests: a single header row in a
 * TMarrayDataSet seen through a TRegistroMem, a TZorvLineas grid over the line structure, and a
 * TCalcFaccli that reads the grid and the header. Tests type rows with nuevaLinea and edita so the
 * grid's edit hooks drive the engine, then read header totals and tax slots with totales().
 * RECALCULADO rebuilds the same rows and conditions in a fresh document and computes once from
 * zero, so comparing the two checks the running totals against a full recalculation.
 */
#pragma once
// A document held in memory for the engine's tests: a header row, the lines
// grid over a lines structure and the faccli-shaped totals engine, with the
// lines typed through the grid's own edit protocol.
#include "db/TMarrayDataSet.h"
#include "documents/TCalcFaccli.h"
#include "documents/TRegistroDoc.h"
#include "documents/TZorvLineas.h"

#include <gtest/gtest.h>
#include <map>

inline TDecimal DEC(const char* c)
{
    return *TDecimal::fromString(std::string_view(c));
}

inline TEstructura ESTRUCTURALINEAS()
{
    return {{"codart", "C", 13, 0},   {"concepto", "C", 50, 0}, {"cantidad", "N", 19, 6}, {"dto", "N", 4, 1},
            {"precio", "N", 19, 6},   {"iva", "N", 4, 1},       {"tlinea", "N", 19, 6},   {"precioii", "N", 19, 6},
            {"tlineaii", "N", 19, 6}, {"fcaduca", "D", 8, 0}};
}

// respecia as one letter (as the tables keep it) or as a logical.
inline TEstructura ESTRUCTURACABECERA(bool lRespeciaLogico = false)
{
    TEstructura a{{"tcantcl", "N", 19, 6}, {"tfaccl", "N", 19, 6},   {"netofcli", "N", 19, 6}, {"impbruto", "N", 19, 6},
                  {"tdtogral", "N", 19, 6}, {"tdtopp", "N", 19, 6},  {"ttdtos", "N", 19, 6},   {"tptsiva", "N", 19, 6},
                  {"tptsre", "N", 19, 6},   {"ptsreten", "N", 19, 6}, {"dtogral", "N", 4, 1},  {"dtopp", "N", 4, 1},
                  {"rec", "C", 1, 0},       {"retencio", "N", 4, 1},  {"tarifa", "C", 1, 0},   {"dtoart", "C", 1, 0},
                  {"codigoc", "C", 9, 0}};
    // respecia is appended after the fixed fields, so the two header shapes differ only in that
    // field's type letter.
    a.append(lRespeciaLogico ? TCampoSQL{"respecia", "L", 1, 0} : TCampoSQL{"respecia", "C", 1, 0});
    // Adds 18 fields in triples, base1, iva1, re1 through base6, iva6, re6, one triple per tax
    // slot.
    for (int n = 1; n <= 6; ++n)
        a << TCampoSQL{QString("base%1").arg(n), "N", 19, 6} << TCampoSQL{QString("iva%1").arg(n), "N", 4, 1}
          << TCampoSQL{QString("re%1").arg(n), "N", 4, 2};
    return a;
}

// The header total fields that totales() copies; the slot figures come from the engine, not from
// the base/iva/re header fields.
inline const QStringList TOTALES_CABECERA{"tcantcl", "tfaccl", "netofcli", "impbruto", "tdtogral",
                                          "tdtopp",  "ttdtos", "tptsiva",  "tptsre",   "ptsreten"};

// The header totals and the six slots, compared exactly.
struct Totales {
    std::map<QString, TDecimal> aCampos;
    std::vector<std::tuple<TDecimal, TDecimal, TDecimal>> aSlots;
    // The defaulted comparison checks map keys and values and the slot vector element by element,
    // so slot order and count must also match.
    bool operator==(const Totales&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Totales& t)
{
    for (const auto& [c, v] : t.aCampos)
        o << c.toStdString() << "=" << v.toString(8).toStdString() << " ";
    for (const auto& [b, i, r] : t.aSlots)
        o << "[" << b.toString(8).toStdString() << " " << i.toSQL().toStdString() << " " << r.toSQL().toStdString()
          << "]";
    return o;
}

class DocumentoPrueba {
public:
    // Members are built in declaration order, so cab, oCab and lineas already exist when calc
    // receives their addresses.
    explicit DocumentoPrueba(bool lIvaInc = true, bool lRespeciaLogico_ = false)
        : lRespeciaLogico(lRespeciaLogico_), cab(QStringLiteral("cab"), ESTRUCTURACABECERA(lRespeciaLogico_)),
          oCab(&cab),
          lineas(ESTRUCTURALINEAS(), TEmpresaDoc::porDefecto()),
          calc(&lineas, &oCab, nullptr, TEmpresaDoc::porDefecto())
    {
        // The header's only row is made here, before any cabecera() or conRE() call writes to it.
        cab.append();
        calc.setIvaInc(lIvaInc);
        lineas.aPropColumns = {{"codart", QString(25, u'X')}, {"cantidad"}, {"precio"}, {"precioii"},
                               {"dto"},      {"iva"}, {"tlineaii", QVariant(), QString(), true, false}};
        lineas.setCargosBrowse({"codart", "cantidad", "precio", "precioii", "dto", "iva", "tlineaii"});
        lineas.Create();
        // Editing is enabled only after Create() has built the grid's columns.
        lineas.enableEdit();
    }

    void cabecera(const QString& cCampo, const TValor& v) { cab.set(cCampo, v); }
    void conRE(bool l)
    {
        cab.set("rec", QString(l ? "S" : "N"));
        calc.setConRE(l);
    }

    // Types one cell of a row through the grid: the pre-edit hook, the value, the post-edit hook.
    bool edita(int nFila, const QString& cCampo, const TValor& v)
    {
        lineas.goCelda(nFila, lineas.nColByNameField(cCampo));
        EXPECT_TRUE(lineas.iniciaEdicion()) << cCampo.toStdString();
        return lineas.terminaEdicion(v);
    }

    // A blank row at the end (the grid may have made one already) and its cells typed.
    int nuevaLinea(const QString& cCodart, const TDecimal& nPrecio, const TDecimal& nIva, const TDecimal& nDto,
                   const TDecimal& nCantidad)
    {
        int nFila = lineas.getNumFilas();
        // Reuses a blank last row the grid may already hold; otherwise adds one. Example: two
        // filled rows give getNumFilas() 2, so goTo(2) and add() leave row 3 to type into.
        if (nFila == 0 || !lineas.getValueColByFila("codart", nFila).toTexto().trimmed().isEmpty()) {
            lineas.goTo(nFila);
            EXPECT_TRUE(lineas.add());
            nFila = lineas.getNumFilas();
        }
        // Cells are typed code first and price last, and the price goes to precioii when IVA is
        // included, else to precio.
        edita(nFila, "codart", cCodart);
        edita(nFila, "iva", nIva);
        edita(nFila, "dto", nDto);
        edita(nFila, "cantidad", nCantidad);
        edita(nFila, calc.isIvaInc() ? "precioii" : "precio", nPrecio);
        return nFila;
    }

    int filaDe(const QString& cCodart) const { return lineas.getNumFilaIsExistValue("codart", cCodart); }

    // Header totals are read back through TValor::toDecimal(); slots are taken in the engine's own
    // order.
    Totales totales() const
    {
        Totales t;
        for (const QString& c : TOTALES_CABECERA)
            t.aCampos[c] = cab.get(c).toDecimal();
        for (const TSlotBase& s : calc.getAbases())
            t.aSlots.emplace_back(s.base, s.iva, s.re);
        return t;
    }

    TDecimal n(const QString& cCampo) const { return cab.get(cCampo).toDecimal(); }
    TDecimal celda(int nFila, const QString& cCampo) const
    {
        return lineas.getValueColByFila(cCampo, nFila).toDecimal();
    }

    bool lRespeciaLogico;
    TMarrayDataSet cab;
    TRegistroMem oCab;
    TZorvLineas lineas;
    TCalcFaccli calc;
};

// The same lines and header conditions added again from zero in a document of its own.
inline Totales RECALCULADO(const DocumentoPrueba& d)
{
    // The copy keeps the source's IVA mode and respecia type so both documents share the same
    // structures.
    DocumentoPrueba o(d.calc.isIvaInc(), d.lRespeciaLogico);
    o.calc.setTotalConIva(d.calc.lTotalConIva);
    for (const char* c : {"dtogral", "dtopp", "rec", "retencio", "respecia"})
        o.cab.set(c, d.cab.get(c));
    o.calc.setConRE(d.calc.isConRE());
    o.calc.setPortes(d.calc.impPortes, d.calc.ivaPortes);
    // Rows are copied wholesale, bypassing the edit hooks, so the totals come only from the single
    // calcDocumento() call below.
    o.lineas.setFilas(d.lineas.filas());
    o.calc.calcDocumento();
    return o.totales();
}
