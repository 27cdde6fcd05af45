// Report engine: a 10,000-line list to PDF (pages per second, memory while
// printing) and 1,000 labels with barcodes.
//   build/bench/bench_informes --benchmark_counters_tabular=true
#include "db/TMarrayDataSet.h"
#include "reports/TLL.h"
#include "reports/TMotorInforme.h"
#include "reports/forms/TBackendInformesQt.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const char* const kLista =
    "[Informe]\nFormato=vantora-informe 1\nTipo=lista\nPapel=A4\nMargenes=10,10,10,10\n"
    "[Sumas]\nSuma=nombre=total valor=\"OMEMQUERY.importe\"\n"
    "[Banda CabeceraPagina]\nAlto=12\nTexto=pos=0,0,120,6 fuente=\"DejaVu Sans,12,negrita\" valor=\"'Listado de prueba'\"\n"
    "Texto=pos=120,0,70,5 alin=der valor=\"DTOC(Dia_Actual)\"\nLinea=pos=0,10,190,0 grosor=0.3\n"
    "[Banda CabeceraTabla]\nAlto=6\nTexto=pos=0,0,30,5 fuente=\"DejaVu Sans,9,negrita\" valor=\"'Código'\"\n"
    "Texto=pos=32,0,110,5 fuente=\"DejaVu Sans,9,negrita\" valor=\"'Descripción'\"\n"
    "Texto=pos=150,0,40,5 fuente=\"DejaVu Sans,9,negrita\" alin=der valor=\"'Importe'\"\n"
    "[Banda Linea]\nAlto=5\nTexto=pos=0,0,30,5 valor=\"OMEMQUERY.codart\"\n"
    "Texto=pos=32,0,110,5 valor=\"OMEMQUERY.descart\"\n"
    "Texto=pos=150,0,40,5 alin=der valor=\"TRANSFORM(OMEMQUERY.importe, '@E 9,999,999.99')\"\n"
    "[Banda PiePagina]\nAlto=6\nTexto=pos=0,0,120,5 valor=\"'Suma y sigue ' + TRANSFORM(SUMA.total, '@E 9,999,999.99')\"\n"
    "Texto=pos=120,0,70,5 alin=der valor=\"'Página ' + STR(PAGINA(), 5)\"\n";

const char* const kEtiquetas =
    "[Informe]\nFormato=vantora-informe 1\nTipo=etiqueta\nPapel=A4\nMargenes=0,0.5,0,0\n"
    "[Etiqueta]\nAncho=70\nAlto=37\nColumnas=3\nFilas=8\n"
    "[Banda Etiqueta]\nTexto=pos=3,2,64,5 fuente=\"DejaVu Sans,8,negrita\" valor=\"OMEMQUERY.descart\"\n"
    "Barras=pos=3,8,40,20 tipo=ean13 valor=\"OMEMQUERY.barras\"\n"
    "Barras=pos=45,8,22,22 tipo=qr valor=\"OMEMQUERY.codart + ' ' + OMEMQUERY.descart\"\n"
    "Texto=pos=3,30,64,5 alin=der valor=\"TRANSFORM(OMEMQUERY.importe, '@E 9,999.99')\"\n";

double rssMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> a = f.readAll().split(' ');
    return a.size() > 1 ? a.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double maxRssMb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024.0;
}

TMarrayDataSet datos(int n)
{
    QList<TFila> a;
    a.reserve(n);
    for (int i = 1; i <= n; ++i) {
        // EAN-13 without its check digit: zint adds it.
        const QString cEan = QStringLiteral("84200%1").arg(i, 7, 10, QChar(u'0'));
        a << TFila{TValor(QStringLiteral("ART%1").arg(i, 6, 10, QChar(u'0'))),
                   TValor(QStringLiteral("Artículo de prueba número %1").arg(i)), TValor(TDecimal(i) / TDecimal(7)),
                   TValor(cEan)};
    }
    return TMarrayDataSet(QStringLiteral("oMemQuery"), a,
                          {QStringLiteral("codart"), QStringLiteral("descart"), QStringLiteral("importe"), QStringLiteral("barras")});
}

// Prints every record through the engine into a PDF; pages printed.
int imprimir(const char* cLayout, const TMarrayDataSet& oDatos, const QString& cPdf, double* nRssMax)
{
    auto d = TDisenoInforme::leer(QByteArray(cLayout));
    if (!d)
        return -1;
    const bool lEtiquetas = d->lEtiqueta;
    TMotorInforme m(std::make_shared<const TDisenoInforme>(std::move(*d)));
    QString cError;
    auto salida = SALIDAPDF(cPdf, QStringLiteral("bench"), &cError);
    TMedidorQt medidor;
    m.empezar(salida.get(), &medidor);
    m.definir(QStringLiteral("Dia_Actual"), TValor(QDate(2024, 1, 5)));
    const QList<TMdataSetField>& aCampos = oDatos.aFields();
    int r = lEtiquetas ? 0 : m.imprimir();
    for (int i = 1; i <= oDatos.RecCount() && r == 0; ++i) {
        for (const TMdataSetField& f : aCampos)
            m.definir(TLL::nombreVariable(oDatos.cName(), f.cName),
                      TLL::valorDesdeMotor(TLL::valorMotor(oDatos.fieldGetFromRecno(f.nIndex, i), f.cType)));
        r = lEtiquetas ? m.imprimir(oDatos.cName()) : m.imprimirCampos(oDatos.cName());
        while (r == TMotorInforme::PAGINA_LLENA) {
            r = m.imprimir();
            if (r == 0)
                r = m.imprimirCampos(oDatos.cName());
        }
        if (nRssMax && i % 500 == 0)
            *nRssMax = qMax(*nRssMax, rssMb());
    }
    if (!lEtiquetas)
        m.finCampos();
    m.terminar();
    return m.paginaActual();
}

void BM_Lista10000Pdf(benchmark::State& st)
{
    QTemporaryDir dir;
    const int nLineas = int(st.range(0));
    const TMarrayDataSet o = datos(nLineas);
    int nPaginas = 0;
    double nAntes = 0, nDurante = 0;
    for (auto _ : st) {
        nAntes = rssMb();
        nDurante = nAntes;
        nPaginas = imprimir(kLista, o, dir.filePath(QStringLiteral("lista.pdf")), &nDurante);
    }
    st.counters["paginas"] = nPaginas;
    st.counters["paginas_s"] = benchmark::Counter(double(nPaginas) * double(st.iterations()), benchmark::Counter::kIsRate);
    st.counters["rss_antes_MB"] = nAntes;
    st.counters["rss_crece_MB"] = nDurante - nAntes; // memory taken while printing
    st.counters["maxrss_MB"] = maxRssMb();
    st.counters["pdf_MB"] = double(QFile(dir.filePath(QStringLiteral("lista.pdf"))).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Lista10000Pdf)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Etiquetas1000ConBarras(benchmark::State& st)
{
    QTemporaryDir dir;
    const TMarrayDataSet o = datos(int(st.range(0)));
    int nPaginas = 0;
    for (auto _ : st)
        nPaginas = imprimir(kEtiquetas, o, dir.filePath(QStringLiteral("etiquetas.pdf")), nullptr);
    st.counters["hojas"] = nPaginas;
    st.counters["etiquetas_s"] = benchmark::Counter(double(st.range(0)) * double(st.iterations()), benchmark::Counter::kIsRate);
    st.counters["maxrss_MB"] = maxRssMb();
}
BENCHMARK(BM_Etiquetas1000ConBarras)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
