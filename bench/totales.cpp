// The totals engine on long documents: a full recalculation of 5,000 lines,
// and the cost of adding one line to a document of 10 and of 5,000 lines
// (the same when the engine works line by line).
#include "db/TMarrayDataSet.h"
#include "documents/TCalcFaccli.h"
#include "documents/TRegistroDoc.h"
#include "documents/TZorvLineas.h"

#include <benchmark/benchmark.h>
#include <chrono>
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

void BM_RecalculoCompleto(benchmark::State& state)
{
    Documento d(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        d.calc.calcDocumento();
        benchmark::DoNotOptimize(d.cab.get(QStringLiteral("tfaccl")));
    }
    state.counters["lineas"] = double(state.range(0));
}
// Second argument: 0 a document read from the database, 1 one typed in the grid.
BENCHMARK(BM_RecalculoCompleto)->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMillisecond);

// Adds line n to a document of n - 1 lines and takes it away again; only
// the adding is timed.
void BM_AnadirLinea(benchmark::State& state)
{
    Documento d(int(state.range(0)) - 1);
    const TFila f = d.fila(999999);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        d.anadirLinea(f);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        d.lineas.del();
    }
}
BENCHMARK(BM_AnadirLinea)->Arg(10)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
