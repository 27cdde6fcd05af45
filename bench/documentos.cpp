// Saving documents through the document controller.
//   BM_GrabarFactura50  a 50-line invoice with a due date and a payment
//                       saved by TMantTPV (the whole save, with its series
//                       lock, number, copies and the reload after it);
//   BM_LibpqFactura50   the same rows written by a plain libpq script in one
//                       transaction (one INSERT per row);
//   BM_Terminales/n     n terminals (child processes) saving tickets in one
//                       series at the same time: tickets per second.
// Counter "sentencias": statements sent per save (libpq's trace of the
// session: simple queries and executes).
//
// Needs a server as the tests do (VANTORA_TEST_PG*, e.g. under scripts/test's
// cluster or scripts/pg): a database of its own is made and dropped.
//   bench_documentos --benchmark_counters_tabular=true
#include "documents/DatosDocPrueba.h"
#include "documents/FormDocPrueba.h"

#include "base/TInterfazGuion.h"
#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kLineas = 50;

struct Entorno {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TInterfazGuion> ui;
    std::unique_ptr<FormDocPrueba> f;
    QList<TFila> aLineas; // the 50 typed lines, set again on each new invoice
    PGconn* libre = nullptr;
    bool ok = false;
};

Entorno& entorno()
{
    static Entorno e = [] {
        Entorno r;
        r.bd = std::make_unique<BaseDatosPrueba>();
        if (!r.bd->ok() || !DATOSDOCUMENTOS(*r.bd)) {
            std::fprintf(stderr, "%s\n", qPrintable(r.bd->error()));
            return r;
        }
        r.ui = std::make_unique<TInterfazGuion>();
        setUI(r.ui.get());
        r.f = std::make_unique<FormDocPrueba>(r.bd->conninfo());
        if (!r.f->lOk || !r.f->mant->nuevo())
            return r;
        const char* aCodigos[] = {"A1", "A2", "A3"};
        for (int i = 0; i < kLineas; ++i)
            if (!r.f->linea(QString::fromLatin1(aCodigos[i % 3]), TDecimal(i % 7 + 1)))
                return r;
        r.aLineas = r.f->gLin->aFilas();
        r.f->mant->cancelar();
        r.libre = r.bd->conectar();
        PQexec(r.libre, "SET search_path TO empresa_empresa");
        r.ok = PQstatus(r.libre) == CONNECTION_OK;
        return r;
    }();
    return e;
}

// Frontend statements in a libpq trace: simple queries and executes.
long sentenciasDeTraza(const QByteArray& t)
{
    long n = 0;
    for (const QByteArray& l : t.split('\n'))
        if (l.startsWith("F\t") && (l.contains("\tQuery\t") || l.contains("\tExecute\t")))
            ++n;
    return n;
}

class Traza {
public:
    explicit Traza(PGconn* h) : h_(h)
    {
        f_ = open_memstream(&p_, &n_);
        PQtrace(h_, f_);
        PQsetTraceFlags(h_, PQTRACE_SUPPRESS_TIMESTAMPS);
    }
    ~Traza()
    {
        PQuntrace(h_);
        std::fclose(f_);
        std::free(p_);
    }
    long sentencias()
    {
        std::fflush(f_);
        return sentenciasDeTraza(QByteArray(p_, int(n_)));
    }

private:
    PGconn* h_;
    FILE* f_ = nullptr;
    char* p_ = nullptr;
    size_t n_ = 0;
};

void prepararFactura(Entorno& e)
{
    FormDocPrueba& f = *e.f;
    f.mant->nuevo();
    f.gLin->setFilas(e.aLineas);
    f.gLin->setModified(true);
    f.mant->calcDocumento();
    const TDecimal nTotal = f.mant->cab("tfaccl").toDecimal();
    f.vencimiento(1, nTotal, TReloj::hoy(), nTotal);
    f.pago(1, nTotal);
}

void BM_GrabarFactura50(benchmark::State& state)
{
    Entorno& e = entorno();
    if (!e.ok) {
        state.SkipWithError("sin servidor de pruebas");
        return;
    }
    long nSentencias = 0, nVueltas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepararFactura(e);
        Traza t(e.f->p->oMySQL->hCon());
        state.ResumeTiming();
        if (!e.f->mant->grabar()) {
            state.SkipWithError(qPrintable(e.ui->textos().join('|')));
            return;
        }
        state.PauseTiming();
        nSentencias += t.sentencias();
        ++nVueltas;
        state.ResumeTiming();
    }
    state.counters["sentencias"] = double(nSentencias) / double(qMax(1L, nVueltas));
}

// The rows of the last saved invoice, as text, to be written again.
struct FilasGuardadas {
    QByteArray cColumnas;
    QList<QList<QByteArray>> aFilas;
};

FilasGuardadas leer(PGconn* h, const char* cTabla, const QByteArray& cWhere)
{
    FilasGuardadas r;
    PGresult* res = PQexec(h, "SELECT * FROM " + QByteArray(cTabla) + " WHERE " + cWhere);
    QList<QByteArray> aNombres;
    for (int c = 1; c < PQnfields(res); ++c) // "id" is the first column
        aNombres << PQfname(res, c);
    r.cColumnas = aNombres.join(',');
    for (int f = 0; f < PQntuples(res); ++f) {
        QList<QByteArray> a;
        for (int c = 1; c < PQnfields(res); ++c)
            a << (PQgetisnull(res, f, c) ? QByteArray() : QByteArray(PQgetvalue(res, f, c)));
        r.aFilas << a;
    }
    PQclear(res);
    return r;
}

bool insertar(PGconn* h, const char* cTabla, const FilasGuardadas& g, int nCampoNumero, const QByteArray& cNumero)
{
    for (const QList<QByteArray>& fila : g.aFilas) {
        QByteArray cSql = "INSERT INTO " + QByteArray(cTabla) + " (" + g.cColumnas + ") VALUES (";
        std::vector<const char*> aValores;
        for (int i = 0; i < fila.size(); ++i) {
            cSql += (i ? ",$" : "$") + QByteArray::number(i + 1);
            aValores.push_back(i == nCampoNumero ? cNumero.constData() : (fila[i].isNull() ? nullptr : fila[i].constData()));
        }
        cSql += ")";
        PGresult* r = PQexecParams(h, cSql.constData(), int(aValores.size()), nullptr, aValores.data(), nullptr, nullptr, 0);
        const bool lOk = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!lOk)
            std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
        PQclear(r);
        if (!lOk)
            return false;
    }
    return true;
}

void BM_LibpqFactura50(benchmark::State& state)
{
    Entorno& e = entorno();
    if (!e.ok) {
        state.SkipWithError("sin servidor de pruebas");
        return;
    }
    // A saved invoice to copy: header, 50 lines, a due date and a payment.
    prepararFactura(e);
    e.f->mant->grabar();
    const QByteArray cClave = "tipodoc='SV' AND seriefac='" + e.f->mant->cab("seriefac").toTexto().trimmed().toUtf8() +
                              "' AND numfac=" + e.f->mant->cab("numfac").toDecimal().toSQL().toUtf8();
    const FilasGuardadas aCab = leer(e.libre, "faccli", cClave);
    const FilasGuardadas aLin = leer(e.libre, "lineasdoc", cClave);
    const FilasGuardadas aVto = leer(e.libre, "vencimientos", cClave);
    const FilasGuardadas aPag = leer(e.libre, "histcobpag", cClave);
    auto numero = [](const FilasGuardadas& g) { return int(g.cColumnas.split(',').indexOf("numfac")); };
    qint64 n = 500000;
    long nSentencias = 0, nVueltas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray cNumero = QByteArray::number(++n);
        Traza t(e.libre);
        state.ResumeTiming();
        PQclear(PQexec(e.libre, "BEGIN"));
        const bool lOk = insertar(e.libre, "faccli", aCab, numero(aCab), cNumero) &&
                         insertar(e.libre, "lineasdoc", aLin, numero(aLin), cNumero) &&
                         insertar(e.libre, "vencimientos", aVto, numero(aVto), cNumero) &&
                         insertar(e.libre, "histcobpag", aPag, numero(aPag), cNumero);
        PQclear(PQexec(e.libre, lOk ? "COMMIT" : "ROLLBACK"));
        if (!lOk) {
            state.SkipWithError("la escritura directa ha fallado");
            return;
        }
        state.PauseTiming();
        nSentencias += t.sentencias();
        ++nVueltas;
        state.ResumeTiming();
    }
    state.counters["sentencias"] = double(nSentencias) / double(qMax(1L, nVueltas));
}

// n terminals, each a process of its own saving kTickets tickets in the one series.
void BM_Terminales(benchmark::State& state)
{
    Entorno& e = entorno();
    if (!e.ok) {
        state.SkipWithError("sin servidor de pruebas");
        return;
    }
    constexpr int kTickets = 200;
    const int nTerminales = int(state.range(0));
    static int nRonda = 0;
    double nSegundos = 0;
    long nOcupados = 0;
    for (auto _ : state) {
        ++nRonda;
        QElapsedTimer t;
        t.start();
        std::vector<std::unique_ptr<QProcess>> aHijos;
        for (int k = 0; k < nTerminales; ++k) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral(VANTORA_HIJO_DOCUMENTOS),
                     {e.bd->nombre(), "serie", QString::number(kTickets), QString("r%1t%2").arg(nRonda).arg(k)});
            aHijos.push_back(std::move(p));
        }
        for (auto& p : aHijos) {
            p->waitForFinished(-1);
            nOcupados += QString::fromUtf8(p->readAllStandardOutput()).count("OCUPADO");
        }
        nSegundos += double(t.nsecsElapsed()) / 1e9;
    }
    state.counters["tickets_s"] = double(kTickets) * nTerminales * double(state.iterations()) / nSegundos;
    state.counters["ocupados"] = double(nOcupados);
}

} // namespace

BENCHMARK(BM_GrabarFactura50)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpqFactura50)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Terminales)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Entorno& e = entorno();
    if (e.libre)
        PQfinish(e.libre);
    e.f.reset();
    setUI(nullptr);
    e.bd.reset(); // drops the database
    return 0;
}
