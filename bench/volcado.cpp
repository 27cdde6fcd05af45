// JSON dump and restore of "lineasdoc" (the table dump of the exchange
// packages and the company backups) against the plain means of the server:
// COPY ... TO STDOUT into a file, and TRUNCATE + COPY ... FROM STDIN of that
// file in one transaction. Same rows, same columns (all but id), same table
// with its triggers; ours and the baseline alternate in every round.
// Measured at 100,000 and 1,000,000 rows (VANTORA_BENCH_FILAS changes the
// larger), 5 rounds each (VANTORA_BENCH_RONDAS).
//   counters: "s" seconds; "pico_MB" the peak growth of the process's
//   resident memory during the operation (sampled every 2 ms).
// Needs the test server: run under scripts/test's environment (VANTORA_TEST_PG*).
// A summary with medians, spread, the restore ratio and the machine load is
// printed at the end.
#include "banco_pg.h"
#include "db/TCatalogo.h"
#include "db/TCopyTabla.h"
#include "db/TEjecutorEsquema.h"
#include "db/TInstaladorSQL.h"
#include "db/TMotorEsquema.h"
#include "db/TPGconnection.h"
#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const ESQUEMA = "empresa_bench";

using banco::sql;
using banco::valor;

long rssKb()
{
    std::ifstream f("/proc/self/statm");
    long nPaginas = 0, nResidentes = 0;
    f >> nPaginas >> nResidentes;
    return nResidentes * (sysconf(_SC_PAGESIZE) / 1024);
}

// The peak growth of resident memory while it lives. Freed memory kept by
// the allocator is given back first, so the growth is what the work needs.
class Pico {
public:
    Pico() : nBase_((malloc_trim(0), rssKb())), nPico_(nBase_)
    {
        hilo_ = std::thread([this] {
            while (!lFin_) {
                nPico_ = std::max<long>(nPico_, rssKb());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    double mb()
    {
        lFin_ = true;
        if (hilo_.joinable())
            hilo_.join();
        nPico_ = std::max<long>(nPico_, rssKb());
        return (nPico_ - nBase_) / 1024.0;
    }
    ~Pico() { mb(); }

private:
    long nBase_;
    std::atomic<long> nPico_;
    std::atomic<bool> lFin_{false};
    std::thread hilo_;
};

struct Medida {
    double s = 0;
    double mb = 0;
};
std::map<std::string, std::vector<Medida>> gMedidas;

struct Base {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TPGconnection> con;
    PGconn* h = nullptr;
    QTemporaryDir dir;
    long nFilas = -1;
    std::string cColumnas;

    static Base& una()
    {
        static Base b;
        return b;
    }
    bool lista() const { return h != nullptr; }
    QString ruta(const char* c) const { return dir.filePath(QString::fromLatin1(c)); }

    // lineasdoc with n rows of a realistic shape.
    bool preparar(long n)
    {
        if (n == nFilas)
            return true;
        nFilas = n;
        return sql(h, "ALTER TABLE lineasdoc DISABLE TRIGGER USER") &&
               sql(h, "TRUNCATE lineasdoc RESTART IDENTITY") &&
               sql(h, "INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriefac, numfac, seriealb, numalb, "
                      "linea, codart, alm, concepto, cantidad, dto, precio, iva, tlinea, precioii, tlineaii) "
                      "SELECT CASE WHEN i % 3 = 0 THEN 'SV' ELSE 'EC' END, 'C' || (i % 997), "
                      "DATE '2020-01-01' + (i % 1500), 'A', i / 12, 'B', i / 12, i % 12, 'ART' || (i % 5000), '1', "
                      "'Lomo de cerdo adobado ñ \"extra\" ' || i, (i % 17) + 0.125, i % 10, 3.45 + i % 100, 21, "
                      "((i % 17) + 0.125) * 3.45, 4.17, 12.5 FROM generate_series(1, " +
                          std::to_string(n) + ") i") &&
               sql(h, "ALTER TABLE lineasdoc ENABLE TRIGGER USER") && sql(h, "VACUUM ANALYZE lineasdoc");
    }

private:
    Base()
    {
        bd = std::make_unique<BaseDatosPrueba>(QStringLiteral("template0"));
        if (!bd->ok()) {
            std::fprintf(stderr, "Sin servidor: %s\n", qPrintable(bd->error()));
            return;
        }
        PGconn* c = bd->conectar();
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
        TEjecutorEsquema ex(c);
        TMotorEsquema motor(ex, QString::fromLatin1(ESQUEMA), TCatalogo::tablasEmpresa());
        QStringList errores;
        if (!motor.comprobar().lOk || !TInstaladorSQL::instalar(c, QString::fromLatin1(ESQUEMA), &errores)) {
            std::fprintf(stderr, "No se ha podido crear el esquema %s\n", qPrintable(errores.join(u'\n')));
            PQfinish(c);
            return;
        }
        sql(c, std::string("SET search_path TO ") + ESQUEMA);
        cColumnas = TCatalogo::tabla(QStringLiteral("lineasdoc"))->columnasComa().toStdString();
        con = std::make_unique<TPGconnection>(bd->conninfo(), QString::fromLatin1(ESQUEMA));
        if (!con->Connect())
            return;
        h = c;
    }
};

// ------------------------------------------------------------------ the work

bool volcadoPropio(Base& b)
{
    TCopyTabla c(b.con.get(), QStringLiteral("lineasdoc"));
    c.nTramos = 10;
    return c.copyAllToJson(b.ruta("lineasdoc.json"), b.ruta("lineasdoc.str")) && c.nFilas() == b.nFilas;
}

bool volcadoBase(Base& b)
{
    QFile f(b.ruta("lineasdoc.copy"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    PGresult* r = PQexec(b.h, ("COPY lineasdoc (" + b.cColumnas + ") TO STDOUT").c_str());
    const bool lOk = PQresultStatus(r) == PGRES_COPY_OUT;
    PQclear(r);
    if (!lOk)
        return false;
    char* p = nullptr;
    int n = 0;
    QByteArray buf;
    while ((n = PQgetCopyData(b.h, &p, 0)) > 0) {
        buf.append(p, n);
        PQfreemem(p);
        if (buf.size() >= (1 << 20)) {
            f.write(buf);
            buf.clear();
        }
    }
    f.write(buf);
    while (PGresult* x = PQgetResult(b.h))
        PQclear(x);
    return n == -1;
}

bool restauracionPropia(Base& b)
{
    TCopyTabla c(b.con.get(), QStringLiteral("lineasdoc"));
    return c.restoreFromJson(b.ruta("lineasdoc.json"), b.ruta("lineasdoc.str"), true) && c.nFilas() == b.nFilas;
}

bool restauracionBase(Base& b)
{
    QFile f(b.ruta("lineasdoc.copy"));
    if (!f.open(QIODevice::ReadOnly) || !sql(b.h, "BEGIN") || !sql(b.h, "TRUNCATE lineasdoc RESTART IDENTITY"))
        return false;
    PGresult* r = PQexec(b.h, ("COPY lineasdoc (" + b.cColumnas + ") FROM STDIN").c_str());
    bool lOk = PQresultStatus(r) == PGRES_COPY_IN;
    PQclear(r);
    while (lOk && !f.atEnd()) {
        const QByteArray c = f.read(1 << 20);
        lOk = PQputCopyData(b.h, c.constData(), static_cast<int>(c.size())) == 1;
    }
    lOk = PQputCopyEnd(b.h, lOk ? nullptr : "abortado") == 1 && lOk;
    while (PGresult* x = PQgetResult(b.h)) {
        lOk = lOk && PQresultStatus(x) == PGRES_COMMAND_OK;
        PQclear(x);
    }
    return sql(b.h, lOk ? "COMMIT" : "ROLLBACK") && lOk;
}

using Trabajo = bool (*)(Base&);

void medir(benchmark::State& state, const std::string& cClave, Trabajo t, long nFilas)
{
    Base& b = Base::una();
    if (!b.lista() || !b.preparar(nFilas)) {
        state.SkipWithError("Sin servidor de pruebas o sin esquema");
        return;
    }
    for (auto _ : state) {
        Pico pico;
        const auto t0 = std::chrono::steady_clock::now();
        const bool lOk = t(b);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double mb = pico.mb();
        if (!lOk) {
            state.SkipWithError("la operación ha fallado");
            return;
        }
        if (valor(b.h, "SELECT count(*) FROM lineasdoc") != std::to_string(nFilas)) {
            state.SkipWithError("las filas no cuadran");
            return;
        }
        state.SetIterationTime(s);
        state.counters["s"] = s;
        state.counters["pico_MB"] = mb;
        gMedidas[cClave].push_back({s, mb});
    }
}

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string carga()
{
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a + " " + b + " " + c;
}

void resumen(const std::vector<long>& aTamanos)
{
    std::printf("\nResumen (mediana [min-max]; carga de la máquina %s, %ld núcleos)\n", carga().c_str(),
                sysconf(_SC_NPROCESSORS_ONLN));
    for (long n : aTamanos) {
        for (const char* op : {"volcado", "restauracion"}) {
            std::vector<double> ratios;
            for (const char* quien : {"propio", "base"}) {
                const std::string k = std::string(op) + "/" + quien + "/" + std::to_string(n);
                std::vector<double> s, mb;
                for (const Medida& m : gMedidas[k]) {
                    s.push_back(m.s);
                    mb.push_back(m.mb);
                }
                if (s.empty())
                    continue;
                std::printf("  %-28s %8.2f s [%.2f-%.2f]   pico %7.1f MB [%.1f-%.1f]\n", k.c_str(), mediana(s),
                            *std::min_element(s.begin(), s.end()), *std::max_element(s.begin(), s.end()), mediana(mb),
                            *std::min_element(mb.begin(), mb.end()), *std::max_element(mb.begin(), mb.end()));
            }
            const auto& p = gMedidas[std::string(op) + "/propio/" + std::to_string(n)];
            const auto& q = gMedidas[std::string(op) + "/base/" + std::to_string(n)];
            for (size_t i = 0; i < std::min(p.size(), q.size()); ++i)
                ratios.push_back(q[i].s > 0 ? p[i].s / q[i].s : 0);
            if (!ratios.empty())
                std::printf("  %-28s %8.2f x [%.2f-%.2f] (propio / base, ronda a ronda)\n",
                            (std::string(op) + "/ratio/" + std::to_string(n)).c_str(), mediana(ratios),
                            *std::min_element(ratios.begin(), ratios.end()),
                            *std::max_element(ratios.begin(), ratios.end()));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long nGrande = qEnvironmentVariableIsSet("VANTORA_BENCH_FILAS")
                             ? qEnvironmentVariable("VANTORA_BENCH_FILAS").toLong()
                             : 1000000;
    const int nRondas = qEnvironmentVariableIsSet("VANTORA_BENCH_RONDAS")
                            ? qEnvironmentVariableIntValue("VANTORA_BENCH_RONDAS")
                            : 5;
    const std::vector<long> aTamanos{100000, nGrande};
    for (long n : aTamanos)
        for (int r = 1; r <= nRondas; ++r) {
            // Ours first in odd rounds, the baseline first in even ones.
            const bool lPropioPrimero = r % 2 == 1;
            for (const char* op : {"volcado", "restauracion"})
                for (int k = 0; k < 2; ++k) {
                    const bool lPropio = (k == 0) == lPropioPrimero;
                    const std::string cClave =
                        std::string(op) + "/" + (lPropio ? "propio" : "base") + "/" + std::to_string(n);
                    const Trabajo t = std::string(op) == "volcado" ? (lPropio ? volcadoPropio : volcadoBase)
                                                                   : (lPropio ? restauracionPropia : restauracionBase);
                    benchmark::RegisterBenchmark((cClave + "/ronda" + std::to_string(r)).c_str(),
                                                 [cClave, t, n](benchmark::State& s) { medir(s, cClave, t, n); })
                        ->Iterations(1)
                        ->UseManualTime()
                        ->Unit(benchmark::kMillisecond);
                }
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    resumen(aTamanos);
    return 0;
}
