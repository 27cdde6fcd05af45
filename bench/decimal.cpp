// The work a ticket line does with its numbers: read them, take the VAT out
// of a price, round, and write the result for SQL and for the screen.
// Nanoseconds per operation; no baseline.
#include "banco.h"

#include "base/TDecimal.h"

namespace {

constexpr long kVeces = 200000; // per round

void registrar(const char* cNombre, std::function<void()> f)
{
    banco::registrar({.cNombre = cNombre, .cUnidad = "ns", .nuestro = [f] { return banco::nsPorVez(kVeces, f); }});
}

const bool registradas = [] {
    const TDecimal cantidad = *TDecimal::fromString(std::string_view("0.537"));
    const TDecimal precio = *TDecimal::fromString(std::string_view("12.95"));
    const TDecimal iva = *TDecimal::fromString(std::string_view("1.21"));
    registrar("linea_de_ticket", [=] {
        const TDecimal total = cantidad * precio;
        const TDecimal base = (total / iva).round(2);
        benchmark::DoNotOptimize(base);
        benchmark::DoNotOptimize(total - base);
    });
    registrar("leer_texto", [] { benchmark::DoNotOptimize(TDecimal::fromString(std::string_view("-1234567.891234"))); });
    const TDecimal v = *TDecimal::fromString(std::string_view("2.01")) / *TDecimal::fromString(std::string_view("1.21"));
    registrar("texto_sql", [=] { benchmark::DoNotOptimize(v.toSQL()); });
    const TDecimal m = *TDecimal::fromString(std::string_view("-1234.505"));
    const QString mascara = QStringLiteral("@EZ 999,999,999.99");
    registrar("mascara", [=] { benchmark::DoNotOptimize(TRANSFORMNUM(m, mascara)); });
    return true;
}();

} // namespace

BENCHMARK_MAIN();
