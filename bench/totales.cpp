// The totals engine on long documents: a full recalculation of 5,000 lines,
// and the cost of adding one line to a document of 10 and of 5,000 lines
// (the same when the engine works line by line). No baseline.
#include "db/TMarrayDataSet.h"
#include "documents/TCalcFaccli.h"
#include "documents/TRegistroDoc.h"
#include "documents/TZorvLineas.h"

#include "banco.h"

#include <random>

namespace {

TEstructura estructuraLineas()
{
    return {{"codart", "C", 13, 0},   {"concepto", "C", 50, 0}, {"cantidad", "N", 19, 6}, {"dto", "N", 4, 1},
            {"precio", "N", 19, 6},   {"iva", "N", 4, 1},       {"tlinea", "N", 19, 6},   {"precioii", "N", 19, 6},
            {"tlineaii", "N", 19, 6}, {"alm", "C", 2, 0}};
}

TEstructura estructuraCabecera()
{
    return {{"tcantcl", "N", 19, 6}, {"tfaccl", "N", 19, 6},   {"netofcli", "N", 19, 6}, {"impbruto", "N", 19, 6},
            {"tdtogral", "N", 19, 6}, {"tdtopp", "N", 19, 6},  {"ttdtos", "N", 19, 6},   {"tptsiva", "N", 19, 6},
            {"tptsre", "N", 19, 6},   {"ptsreten", "N", 19, 6}, {"dtogral", "N", 4, 1},  {"dtopp", "N", 4, 1},
            {"rec", "C", 1, 0},       {"retencio", "N", 4, 1},  {"respecia", "C", 1, 0}};
}

// A document of n lines as a scale shop types them: prices with two
// decimals, weights with three, the usual VAT rates and a few discounts.
struct Documento {
    TMarrayDataSet cab{QStringLiteral("cab"), estructuraCabecera()};
    TRegistroMem oCab{&cab};
    TZorvLineas lineas{estructuraLineas(), TEmpresaDoc::porDefecto()};
    TCalcFaccli calc{&lineas, &oCab, nullptr, TEmpresaDoc::porDefecto()};
    std::mt19937 rnd{7};

    // lTecleadas: the rows were made in the grid (typed), not loaded with the document.
    explicit Documento(int nLineas, bool lTecleadas = false)
    {
        cab.append();
        cab.set(QStringLiteral("dtogral"), TDecimal(3));
        cab.set(QStringLiteral("dtopp"), TDecimal::val(QStringLiteral("1.5")));
        calc.setConRE(true);
        lineas.setCargosBrowse({"codart", "cantidad", "precioii", "dto", "iva", "tlineaii"});
        lineas.Create();
        QList<TFila> aFilas;
        for (int i = 0; i < nLineas; ++i)
            aFilas << fila(i);
        if (lTecleadas) {
            lineas.setFilas({});
            for (const TFila& f : aFilas) {
                const int n = lineas.addLinInValid();
                for (int c = 0; c < f.size(); ++c)
                    lineas.ponerCelda(n, c, f[c]);
            }
        } else {
            lineas.setFilas(aFilas);
        }
        calc.calcDocumento();
    }

    TFila fila(int i)
    {
        static const int aIvas[] = {21, 10, 4, 21, 10};
        static const int aDtos[] = {0, 0, 5, 10};
        const TDecimal nIva(aIvas[rnd() % 5]);
        const TDecimal nPrecioII = TDecimal(int(rnd() % 9999) + 1) / TDecimal(100);
        return TFila{QString::number(10000 + i), QStringLiteral("Artículo"), TDecimal(int(rnd() % 5000) + 1) / TDecimal(1000),
                     TDecimal(aDtos[rnd() % 4]), nPrecioII / (TDecimal(1) + nIva / TDecimal(100)), nIva,
                     TDecimal(0), nPrecioII, TDecimal(0), QStringLiteral("01")};
    }

    // A new line at the end of the grid, typed and put into the totals.
    void anadirLinea(const TFila& f)
    {
        lineas.goTo(lineas.getNumFilas());
        lineas.add();
        lineas.goTo(lineas.getNumFilas());
        lineas.set(QStringLiteral("codart"), f[0]);
        lineas.set(QStringLiteral("iva"), f[5]);
        lineas.set(QStringLiteral("dto"), f[3]);
        lineas.set(QStringLiteral("cantidad"), f[2]);
        lineas.set(QStringLiteral("precioii"), f[7]);
        calc.newLinea(QStringLiteral("PRECIOII"), f[7]);
    }
};

// A full recalculation: milliseconds. lTecleadas: a document typed in the
// grid; else one read from the database.
void registrarRecalculo(int nLineas, bool lTecleadas)
{
    auto d = std::make_shared<std::unique_ptr<Documento>>();
    banco::registrar({
        .cNombre = "recalculo_completo/" + std::to_string(nLineas) + (lTecleadas ? "_tecleadas" : "_leidas"),
        .cUnidad = "ms",
        .nuestro =
            [d] {
                constexpr int n = 5;
                return banco::ms([&] {
                           for (int i = 0; i < n; ++i) {
                               (*d)->calc.calcDocumento();
                               benchmark::DoNotOptimize((*d)->cab.get(QStringLiteral("tfaccl")));
                           }
                       }) /
                       n;
            },
        .preparar = [d, nLineas, lTecleadas] { *d = std::make_unique<Documento>(nLineas, lTecleadas); },
        .datos =
            [d] {
                d->reset();
                return std::vector<banco::Dato>{};
            },
    });
}

// Adds line n to a document of n - 1 lines and takes it away again; only
// the adding is timed: microseconds, the median of a round's tries.
void registrarAnadir(int nLineas)
{
    auto d = std::make_shared<std::unique_ptr<Documento>>();
    banco::registrar({
        .cNombre = "anadir_linea/" + std::to_string(nLineas),
        .cUnidad = "µs",
        .nuestro =
            [d] {
                constexpr int n = 200;
                const TFila f = (*d)->fila(999999);
                std::vector<double> a;
                for (int i = 0; i < n; ++i) {
                    a.push_back(banco::ms([&] { (*d)->anadirLinea(f); }) * 1000);
                    (*d)->lineas.del();
                }
                return banco::mediana(a);
            },
        .preparar = [d, nLineas] { *d = std::make_unique<Documento>(nLineas - 1); },
        .datos =
            [d] {
                d->reset();
                return std::vector<banco::Dato>{};
            },
    });
}

const bool registradas = [] {
    registrarRecalculo(5000, false);
    registrarRecalculo(5000, true);
    registrarAnadir(10);
    registrarAnadir(5000);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
