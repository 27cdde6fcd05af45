// The work a ticket line does with its numbers: read them, take the VAT out
// of a price, round, and write the result for SQL and for the screen.
#include "base/TDecimal.h"

#include <benchmark/benchmark.h>

static void BM_LineaDeTicket(benchmark::State& state)
{
    const TDecimal cantidad = *TDecimal::fromString(std::string_view("0.537"));
    const TDecimal precio = *TDecimal::fromString(std::string_view("12.95"));
    const TDecimal iva = *TDecimal::fromString(std::string_view("1.21"));
    for (auto _ : state) {
        const TDecimal total = cantidad * precio;
        const TDecimal base = (total / iva).round(2);
        benchmark::DoNotOptimize(base);
        benchmark::DoNotOptimize(total - base);
    }
}
BENCHMARK(BM_LineaDeTicket);

static void BM_LeerTexto(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TDecimal::fromString(std::string_view("-1234567.891234")));
}
BENCHMARK(BM_LeerTexto);

static void BM_TextoSQL(benchmark::State& state)
{
    const TDecimal v = *TDecimal::fromString(std::string_view("2.01")) / *TDecimal::fromString(std::string_view("1.21"));
    for (auto _ : state)
        benchmark::DoNotOptimize(v.toSQL());
}
BENCHMARK(BM_TextoSQL);

static void BM_Mascara(benchmark::State& state)
{
    const TDecimal v = *TDecimal::fromString(std::string_view("-1234.505"));
    const QString mascara = QStringLiteral("@EZ 999,999,999.99");
    for (auto _ : state)
        benchmark::DoNotOptimize(TRANSFORMNUM(v, mascara));
}
BENCHMARK(BM_Mascara);

BENCHMARK_MAIN();
