// Report engine: lists of 2,500 to 40,000 lines to PDF (pages per second,
// memory while printing) and 1,000 labels with barcodes. No baseline.
#include "db/TMarrayDataSet.h"
#include "reports/TLL.h"
#include "reports/TMotorInforme.h"
#include "reports/forms/TBackendInformesQt.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include "banco.h"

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

// Reads the second field of /proc/self/statm, the resident pages, and multiplies it by the page
// size. For example, 25,600 pages of 4,096 bytes give 100 MB. It returns 0 if the file cannot be
// opened or has fewer than two fields.
double rssMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> a = f.readAll().split(' ');
    return a.size() > 1 ? a.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// On Linux, ru_maxrss is in kilobytes, so dividing by 1024 gives MB. It is the peak over the whole
// process, so it never falls between rounds or between benchmarks.
double maxRssMb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024.0;
}

// Builds n rows of four fields: a code zero-padded to six digits, a description, an amount of i/7
// and a twelve-digit barcode, "84200" plus i padded to seven. For example, i = 42 gives ART000042,
// an amount of 6 and 842000000042.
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
    // A layout that does not parse returns -1, which the callers treat as a failed print, the same
    // as 0 pages.
    auto d = TDisenoInforme::leer(QByteArray(cLayout));
    if (!d)
        return -1;
    const bool lEtiquetas = d->lEtiqueta;
    // The parsed design is moved into a shared const design that the engine keeps. After this, d
    // is not read again.
    TMotorInforme m(std::make_shared<const TDisenoInforme>(std::move(*d)));
    QString cError;
    auto salida = SALIDAPDF(cPdf, QStringLiteral("bench"), &cError);
    TMedidorQt medidor;
    m.empezar(salida.get(), &medidor);
    // A fixed date keeps the header text, and so the layout of every page, the same from run to
    // run.
    m.definir(QStringLiteral("Dia_Actual"), TValor(QDate(2024, 1, 5)));
    const QList<TMdataSetField>& aCampos = oDatos.aFields();
    // A list prints its first page header before any record. Labels start at 0 and print each
    // record through imprimir with the data set name.
    int r = lEtiquetas ? 0 : m.imprimir();
    // The loop stops at the first result that is not 0 once the page-full retry below has run.
    for (int i = 1; i <= oDatos.RecCount() && r == 0; ++i) {
        for (const TMdataSetField& f : aCampos)
            m.definir(TLL::nombreVariable(oDatos.cName(), f.cName),
                      TLL::valorDesdeMotor(TLL::valorMotor(oDatos.fieldGetFromRecno(f.nIndex, i), f.cType)));
        r = lEtiquetas ? m.imprimir(oDatos.cName()) : m.imprimirCampos(oDatos.cName());
        // On a full page, imprimir() starts a new page and the same record's fields are tried
        // again. This repeats while the record still does not fit.
        while (r == TMotorInforme::PAGINA_LLENA) {
            r = m.imprimir();
            if (r == 0)
                r = m.imprimirCampos(oDatos.cName());
        }
        // The sample is taken only every 500 records, so the peak is approximate. For example,
        // 2,500 lines give five samples.
        if (nRssMax && i % 500 == 0)
            *nRssMax = qMax(*nRssMax, rssMb());
    }
    if (!lEtiquetas)
        m.finCampos();
    m.terminar();
    // The page count comes from the engine's current page after terminar.
    return m.paginaActual();
}

void registrarLista(int nLineas)
{
    struct Estado {
        QTemporaryDir dir;
        TMarrayDataSet o;
        int nPaginas = 0;
        double nCrece = 0;
    };
    // The three lambdas share one holder. preparar fills it before nuestro dereferences it, and
    // datos empties it, so preparar must run before nuestro.
    auto e = std::make_shared<std::unique_ptr<Estado>>();
    banco::registrar({
        .cNombre = "lista_pdf/" + std::to_string(nLineas) + "_lineas",
        .cUnidad = "páginas/s",
        .nuestro =
            [e] {
                Estado& x = **e;
                const double nAntes = rssMb();
                // nDurante starts at nAntes, so a round with no sample adds a growth of 0.
                double nDurante = nAntes;
                const double nMs = banco::ms(
                    [&] { x.nPaginas = imprimir(kLista, x.o, x.dir.filePath(QStringLiteral("lista.pdf")), &nDurante); });
                if (x.nPaginas <= 0)
                    throw banco::Fallo("la lista no se ha impreso");
                // Only the largest growth over the rounds is kept.
                x.nCrece = std::max(x.nCrece, nDurante - nAntes);
                // Pages per second: for example, 800 pages in 400 ms give 2,000.
                return x.nPaginas / (nMs / 1000);
            },
        .nRondas = 5,
        .lRitmo = true,
        .preparar = [e, nLineas] { *e = std::make_unique<Estado>(Estado{{}, datos(nLineas)}); },
        .datos =
            [e] {
                Estado& x = **e;
                std::vector<banco::Dato> a{
                    {"páginas", double(x.nPaginas), NAN, ""},
                    {"memoria tomada al imprimir", x.nCrece, NAN, "MB"},
                    {"pico de memoria del proceso", maxRssMb(), NAN, "MB"},
                    {"PDF", double(QFile(x.dir.filePath(QStringLiteral("lista.pdf"))).size()) / (1024.0 * 1024.0), NAN,
                     "MB"}};
                // The reset comes after the PDF size is read, because it also removes the
                // temporary folder that holds the PDF.
                e->reset();
                return a;
            },
    });
}

// One count both builds the data and divides the time, so the rate matches the rows printed.
constexpr int kNumEtiquetas = 1000;

// Initialising this constant registers every benchmark before main runs: three list sizes and one
// label run.
const bool registradas = [] {
    for (int n : {2500, 10000, 40000})
        registrarLista(n);
    auto o = std::make_shared<std::unique_ptr<TMarrayDataSet>>();
    auto dir = std::make_shared<QTemporaryDir>();
    auto nHojas = std::make_shared<int>(0);
    banco::registrar({
        .cNombre = "etiquetas_con_barras/1000",
        .cUnidad = "etiquetas/s",
        .nuestro =
            [=] {
                const double nMs = banco::ms(
                    [&] { *nHojas = imprimir(kEtiquetas, **o, dir->filePath(QStringLiteral("etiquetas.pdf")), nullptr); });
                if (*nHojas <= 0)
                    throw banco::Fallo("las etiquetas no se han impreso");
                // The rate counts labels, not sheets, so it does not depend on how many fit on a
                // page.
                return kNumEtiquetas / (nMs / 1000);
            },
        .nRondas = 5,
        .lRitmo = true,
        .preparar = [=] { *o = std::make_unique<TMarrayDataSet>(datos(kNumEtiquetas)); },
        .datos =
            [=] {
                // Only the data set is freed. The temporary folder lives as long as the lambdas
                // that hold it.
                o->reset();
                return std::vector<banco::Dato>{{"hojas", double(*nHojas), NAN, ""},
                                                {"pico de memoria del proceso", maxRssMb(), NAN, "MB"}};
            },
    });
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used only when the caller has not chosen one, so the benchmark
    // runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object exists for the whole of banco::principal, before any report is drawn.
    QApplication app(argc, argv);
    return banco::principal(argc, argv);
}
