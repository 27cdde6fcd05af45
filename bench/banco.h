#pragma once
// The harness of every bench/*.cpp program. A figure is measured in rounds:
// ours and its baseline (the same work by the plain means) take turns, ours
// first in even rounds and the baseline first in odd ones, so that a change
// of the machine's load falls on both alike. One warm-up round of each is
// left out. Each figure is one Google Benchmark run whose counters hold the
// medians, the ratio, the spread and the load; scripts/bench reads them from
// the JSON output and prints its table (see bench/README.md).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace banco {

// Thrown by a round that cannot go on: the figure is reported as failed.
struct Fallo : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A count read off the work (statements per save, memory...), shown as a row
// of its own beside the figure; NAN where a side has none.
struct Dato {
    std::string cNombre = {};
    double nNuestro = NAN;
    double nBase = NAN;
    std::string cUnidad = {};
};

struct Figura {
    std::string cNombre = {};                       // the row of the table
    std::string cUnidad = {};                       // of what a round returns: "ms", "ns", "tickets/s"...
    std::function<double()> nuestro = {};           // one round of our code, its figure
    std::function<double()> base = {};              // one round of the baseline; empty: there is none
    int nRondas = 7;                                // counted rounds (5 at least)
    bool lRitmo = false;                            // a rate (more is better): the cost ratio is base / ours
    double nObjetivo = 0;                           // highest cost ratio wanted (0: no goal)
    std::function<void()> preparar = {};            // once, before the warm-up
    std::function<std::vector<Dato>()> datos = {};  // after the rounds
};

using Reloj = std::chrono::steady_clock;

// Milliseconds that f takes.
template <class F>
double ms(F&& f)
{
    const auto t0 = Reloj::now();
    f();
    return std::chrono::duration<double, std::milli>(Reloj::now() - t0).count();
}

// Nanoseconds per call of f over n calls.
template <class F>
double nsPorVez(long n, F&& f)
{
    const auto t0 = Reloj::now();
    for (long i = 0; i < n; ++i)
        f();
    return std::chrono::duration<double, std::nano>(Reloj::now() - t0).count() / double(n);
}

// The machine's load (one-minute average of runnable tasks).
inline double carga()
{
    std::ifstream f("/proc/loadavg");
    double n = NAN;
    f >> n;
    return n;
}

inline double mediana(std::vector<double> a)
{
    if (a.empty())
        return NAN;
    std::sort(a.begin(), a.end());
    const size_t m = a.size() / 2;
    return a.size() % 2 ? a[m] : (a[m - 1] + a[m]) / 2;
}

// Half the range of the values over their median: 0.05 is "±5 %".
inline double dispersion(const std::vector<double>& a)
{
    const double m = mediana(a);
    if (a.empty() || m == 0 || std::isnan(m))
        return NAN;
    const auto [lo, hi] = std::minmax_element(a.begin(), a.end());
    return (*hi - *lo) / 2 / std::fabs(m);
}

struct Resultado {
    std::vector<double> aNuestro, aBase, aRazon, aCarga;
};

// At least 5 rounds; VANTORA_BANCO_RONDAS may ask for more.
inline int rondas(const Figura& f)
{
    int n = f.nRondas;
    if (const char* c = std::getenv("VANTORA_BANCO_RONDAS"))
        n = std::max(n, std::atoi(c));
    return std::max(n, 5);
}

inline Resultado medir(const Figura& f)
{
    Resultado r;
    if (f.preparar)
        f.preparar();
    if (f.base)
        f.base();
    f.nuestro();
    const int n = rondas(f);
    for (int i = 0; i < n; ++i) {
        r.aCarga.push_back(carga());
        double a = 0, b = NAN;
        if (!f.base) {
            a = f.nuestro();
        } else if (i % 2 == 0) {
            a = f.nuestro();
            b = f.base();
        } else {
            b = f.base();
            a = f.nuestro();
        }
        r.aNuestro.push_back(a);
        if (f.base) {
            r.aBase.push_back(b);
            r.aRazon.push_back(f.lRitmo ? b / a : a / b);
        }
    }
    return r;
}

inline void correr(const Figura& f, benchmark::State& st)
{
    Resultado r;
    std::vector<Dato> aDatos;
    for (auto _ : st) {
        try {
            r = medir(f);
            if (f.datos)
                aDatos = f.datos();
        } catch (const std::exception& e) {
            st.SkipWithError(e.what());
            break;
        }
    }
    if (r.aNuestro.empty())
        return;
    st.SetLabel(f.cUnidad);
    st.counters["nuestro"] = mediana(r.aNuestro);
    if (!r.aBase.empty()) {
        st.counters["base"] = mediana(r.aBase);
        st.counters["razon"] = mediana(r.aRazon);
        st.counters["dispersion"] = dispersion(r.aRazon);
    } else {
        st.counters["dispersion"] = dispersion(r.aNuestro);
    }
    st.counters["carga"] = mediana(r.aCarga);
    st.counters["rondas"] = double(r.aNuestro.size());
    if (f.nObjetivo > 0)
        st.counters["objetivo"] = f.nObjetivo;
    // "dato:<n>:<name>:<side>", with the unit after "|" in the name.
    for (size_t i = 0; i < aDatos.size(); ++i) {
        const Dato& d = aDatos[i];
        const std::string k = "dato:" + std::to_string(i) + ":" + d.cNombre + "|" + d.cUnidad + ":";
        if (!std::isnan(d.nNuestro))
            st.counters[k + "nuestro"] = d.nNuestro;
        if (!std::isnan(d.nBase))
            st.counters[k + "base"] = d.nBase;
    }
}

// Registers the figure as a Google Benchmark of one iteration (its rounds
// are inside). Call it before benchmark::Initialize, or at namespace scope:
//   static const bool k = banco::registrar({...});
inline bool registrar(Figura f)
{
    const std::string cNombre = f.cNombre;
    benchmark::RegisterBenchmark(cNombre.c_str(), [f = std::move(f)](benchmark::State& st) { correr(f, st); })
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}

// The program's main once its figures are registered: runs the benchmarks
// the command line names, then fFin (what the program's statics must not
// outlive); 1 when an argument is not understood (nothing run).
inline int principal(int& argc, char** argv, const std::function<void()>& fFin = {})
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (fFin)
        fFin();
    return 0;
}

} // namespace banco
