// The business analysis and the statistics over a year of invoices:
// 200,000 sale invoices and 50,000 purchase invoices spread over three
// years. Ours (TAnalisisEmp, TChartExec: bound parameters through the
// connection class) against a baseline that sends the same statements as
// plain text through libpq; the two alternate in rounds and the medians are
// reported, with the spread (max - min) of each.
//   VANTORA_TEST_PG* as scripts/test sets them; build/bench/bench_analisis
#include "BaseDatosPrueba.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "reports/TAnalisisEmp.h"
#include "reports/TChartExec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {

constexpr int kRondas = 7;

const char* kSemilla = R"(
SET search_path TO empresa_empresa;
INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, tfaccl)
  SELECT CASE WHEN g % 20 = 0 THEN 'TA' ELSE 'SV' END, chr(65 + g % 3), g, DATE '2022-01-01' + (g % 1095), (g % 997) / 3.0
  FROM generate_series(1, 200000) g;
INSERT INTO facpro (tipodoc, seriefac, numfac, freg, ffacpr, tfacpro, tipofpr)
  SELECT 'EC', chr(65 + g % 3), g, DATE '2022-01-01' + (g % 1095), DATE '2022-01-01' + ((g + 3) % 1095), (g % 501) / 7.0,
         CASE WHEN g % 2 = 0 THEN 'N' ELSE 'S' END
  FROM generate_series(1, 50000) g;
ANALYZE faccli; ANALYZE facpro;
)";

// The analysis's statements as text, as a program without bound values sends them.
QStringList sentenciasTexto()
{
    const QString w = QStringLiteral("ffaccl BETWEEN '20230101' AND '20231231' AND seriefac BETWEEN '  ' AND 'zz'");
    const QString wc = QStringLiteral("seriefac BETWEEN '  ' AND 'zz'");
    const QString v = QStringLiteral("SELECT EXTRACT(MONTH FROM ffaccl)::int AS fecha, sum(tfaccl) AS tVentaMes FROM faccli WHERE tipodoc='SV' AND ") +
                      w + QStringLiteral(" GROUP BY fecha ORDER BY fecha");
    const QString c = QStringLiteral("SELECT EXTRACT(MONTH FROM ffacpr)::int AS fecha, sum(tfacpro) AS tCompraMes FROM facpro WHERE "
                                     "ffacpr BETWEEN '20230101' AND '20231231' AND ") +
                      wc + QStringLiteral(" GROUP BY fecha ORDER BY fecha");
    return {QStringLiteral("SELECT seriefac, count(*), sum(tfaccl) FROM faccli WHERE tipodoc='SV' AND ") + w +
                QStringLiteral(" GROUP BY seriefac ORDER BY seriefac"),
            QStringLiteral("SELECT seriefac||tipofpr, count(*), sum(tfacpro) FROM facpro WHERE freg BETWEEN '20230101' AND '20231231' AND ") +
                wc + QStringLiteral(" GROUP BY seriefac,tipofpr ORDER BY 1"),
            v, c,
            QStringLiteral("SELECT ventas.fecha, (ventas.tVentaMes - compras.tCompraMes) FROM (") + v +
                QStringLiteral(") AS ventas JOIN (") + c + QStringLiteral(") AS compras ON compras.fecha=ventas.fecha ORDER BY ventas.fecha")};
}

double mediana(std::vector<double> a)
{
    std::sort(a.begin(), a.end());
    return a.empty() ? 0 : a[a.size() / 2];
}

double dispersion(const std::vector<double>& a)
{
    const auto [lo, hi] = std::minmax_element(a.begin(), a.end());
    return a.empty() ? 0 : *hi - *lo;
}

void BM_AnalisisYEstadisticas(benchmark::State& st)
{
    BaseDatosPrueba bd;
    if (!bd.ok() || !bd.ejecutar(QString::fromUtf8(kSemilla))) {
        st.SkipWithError("sin base de datos de prueba (VANTORA_TEST_PG*)");
        return;
    }
    TPGconnection oCon(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
    oCon.Connect();
    PGconn* raw = bd.conectar();
    PQclear(PQexec(raw, "SET search_path TO empresa_empresa"));
    const QStringList aTexto = sentenciasTexto();
    TAnalisisEmp a(&oCon);
    TChartExec e(&oCon);
    std::vector<double> aOurs, aBase, aStat;
    for (auto _ : st) {
        for (int r = 0; r < kRondas; ++r) {
            QElapsedTimer t;
            t.start();
            const TResultadoAnalisis res = a.calcular(QDate(2023, 1, 1), QDate(2023, 12, 31), QString());
            aOurs.push_back(double(t.nsecsElapsed()) / 1e6);
            benchmark::DoNotOptimize(res.nVentas);
            t.restart();
            for (const QString& c : aTexto)
                PQclear(PQexec(raw, c.toUtf8().constData()));
            aBase.push_back(double(t.nsecsElapsed()) / 1e6);
            t.restart();
            e.ventasComprasMes(QStringLiteral("2023"));
            aStat.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    PQfinish(raw);
    st.counters["ours_ms"] = mediana(aOurs);
    st.counters["ours_spread_ms"] = dispersion(aOurs);
    st.counters["base_ms"] = mediana(aBase);
    st.counters["base_spread_ms"] = dispersion(aBase);
    st.counters["ratio"] = mediana(aBase) > 0 ? mediana(aOurs) / mediana(aBase) : 0;
    st.counters["estadistica3_ms"] = mediana(aStat);
    double l[3] = {0, 0, 0};
    if (getloadavg(l, 3) > 0)
        st.counters["carga"] = l[0];
}
BENCHMARK(BM_AnalisisYEstadisticas)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
