// The tax agency's SII service over HTTPS with the company's certificate,
// against the tests' fake agency on loopback: 1,000 issued invoices sent
// (ten requests of 100, as the test environment sends them) and 300
// received-invoice queries, one per invoice. Ours (package written, posted
// with libcurl, reply read, records matched) beside the same posts of the
// same bodies through plain libcurl, reply unread. The queries go one at a
// time: one request in flight.
#include "banco.h"

#include "tax/AeatFalsa.h"
#include "tax/TPaqueteSII.h"
#include "tax/TRespuestaSII.h"
#include "tax/TTransporteSII.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <memory>

namespace {

// Times two comparisons against a fake agency server on loopback: sending 1,000 issued invoices in
// ten packages of 100, and 300 received-invoice queries sent one at a time. A single Entorno,
// built lazily on first use and shared by every run, starts the Qt application and the fake
// server, takes the configuration whose certificate files live in a temporary directory, and
// renders ahead of time the XML bodies that the libcurl baseline posts. Each timed side first sets
// the fake server's scenario. Ours builds its packages afresh and checks the parsed replies, while
// the baseline posts the ready bodies and throws the replies away.
constexpr int kFacturas = 1000;
constexpr int kPorPaquete = 100;
constexpr int kConsultas = 300;

// Members are destroyed in reverse order, so the fake server goes before the application it was
// created under.
struct Entorno {
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<AeatFalsa> aeat;
    QTemporaryDir dir;
    TConfigSII c;
    QList<QByteArray> aAltas, aConsultas;
};

// Builds the 100 invoices numbered nDesde to nDesde + 99. For example, i = 101 gives NIF
// B00000101, number "A 000101", date 2026-03-18 (1 + 101 % 28), base 201 and VAT 201 × 21 / 100 =
// 42.21.
std::unique_ptr<TPaqueteSII> paquete(const TConfigSII& c, int nDesde)
{
    auto p = std::make_unique<TPaqueteSII_AltaFrasEmitidas>(c.cCif, c.cRsocial);
    for (int i = nDesde; i < nDesde + kPorPaquete; ++i) {
        auto r = std::make_unique<TFraEmitidaSII>(nullptr);
        r->cliente_nif = QStringLiteral("B%1").arg(i, 8, 10, QChar(u'0'));
        r->cliente_rsocial = QStringLiteral("Cliente número %1 & Cía").arg(i);
        r->fra_numero = QStringLiteral("A %1").arg(i, 6, 10, QChar(u'0'));
        r->fra_fecha = QDate(2026, 3, 1 + i % 28);
        r->addIvaRec(TDecimal(21), TDecimal(100 + i), (TDecimal(100 + i) * TDecimal(21) / TDecimal(100)).round(2));
        r->create();
        p->add(std::move(r));
    }
    return p;
}

std::unique_ptr<TPaqueteSII> consulta(const TConfigSII& c, int i)
{
    auto p = std::make_unique<TPaqueteSII_ConsFrasRecibidas>(c.cCif, c.cRsocial, QString(), 2026, 3);
    p->consultaFra = QStringLiteral("FP-%1").arg(i);
    return p;
}

// The argc and argv passed to QCoreApplication are static because the application keeps references
// to them for its whole life.
void prepara(Entorno& r)
{
    {
        static int argc = 1;
        static char arg0[] = "bench_sii";
        static char* argv[] = {arg0, nullptr};
        r.app = std::make_unique<QCoreApplication>(argc, argv);
        QJsonArray filas;
        // One answer row for every third invoice (FP-0, FP-3 … FP-297), 100 rows in all.
        for (int i = 0; i < kConsultas; i += 3)
            filas << QJsonObject{{"num", QStringLiteral("FP-%1").arg(i)},
                                 {"nif", "B1"},
                                 {"base", "100.00"},
                                 {"cuota", "21.00"},
                                 {"csv", QStringLiteral("CSV%1").arg(i)}};
        r.aeat = std::make_unique<AeatFalsa>(QJsonObject{{"defecto", "correcto"}, {"consulta", filas}});
        if (!r.aeat->ok())
            throw banco::Fallo("la AEAT falsa no arrancó");
        // The returned configuration points at files under r.dir, which lives as long as the
        // shared Entorno.
        r.c = r.aeat->prepara(r.dir.path() + "/Certificados");
        r.c.nSegTotal = 60;
        // The starts 1, 101 … 901 match the packages nuestroAltas builds, so both sides post the
        // same ten bodies.
        for (int i = 0; i < kFacturas; i += kPorPaquete)
            r.aAltas << paquete(r.c, i + 1)->toXML();
        for (int i = 0; i < kConsultas; ++i)
            r.aConsultas << consulta(r.c, i)->toXML();
    }
}

Entorno& entorno()
{
    static Entorno e;
    // The static initialisation runs prepara once. If prepara throws, the initialisation is not
    // complete and the next call tries again.
    static const bool lHecho = (prepara(e), true);
    (void)lHecho;
    return e;
}

double nuestroAltas()
{
    Entorno& e = entorno();
    return banco::ms([&] {
        e.aeat->escenario({{"defecto", "correcto"}});
        TTransporteSII t(e.c);
        int nOk = 0;
        for (int i = 0; i < kFacturas; i += kPorPaquete) {
            const auto p = paquete(e.c, i + 1);
            const auto r = ENVIAPAQUETESII(t, e.c, *p);
            if (!r || !r->esValida())
                throw banco::Fallo("envío sin respuesta");
            // Each record counts 1 when accepted, so the total must be exactly 1,000.
            for (const auto& x : r->aORegistro)
                nOk += x.lOk;
        }
        if (nOk != kFacturas)
            throw banco::Fallo("no todas las facturas quedaron registradas");
    });
}

double nuestroConsultas()
{
    Entorno& e = entorno();
    return banco::ms([&] {
        e.aeat->escenario({{"defecto", "condatos"}, {"consulta", QJsonArray{}}});
        TTransporteSII t(e.c);
        for (int i = 0; i < kConsultas; ++i) {
            const auto p = consulta(e.c, i);
            const auto r = ENVIAPAQUETESII(t, e.c, *p);
            if (!r || !r->esValida())
                throw banco::Fallo("consulta sin respuesta");
        }
    });
}

// Accepts and drops the reply. Returning n × m tells libcurl that every byte was taken; any other
// value would abort the transfer.
size_t tirar(char*, size_t n, size_t m, void*)
{
    return n * m;
}

// The same bodies posted through plain libcurl, one handle reused.
double baseCurl(const QList<QByteArray>& aCuerpos, const QString& cRuta)
{
    Entorno& e = entorno();
    return banco::ms([&] {
        // A single handle serves every body, so libcurl can keep its connection and TLS session
        // between posts.
        CURL* h = curl_easy_init();
        const QByteArray url = (e.c.cHostPruebas + cRuta).toUtf8(), cert = e.c.ficheroCertificado().toUtf8(),
                         key = e.c.ficheroClave().toUtf8(), pass = e.c.cClave.toUtf8(), ca = e.c.cCA.toUtf8();
        curl_slist* cab = curl_slist_append(nullptr, "Content-Type: text/xml;charset=UTF-8");
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, cab);
        curl_easy_setopt(h, CURLOPT_SSLCERT, cert.constData());
        curl_easy_setopt(h, CURLOPT_SSLKEY, key.constData());
        curl_easy_setopt(h, CURLOPT_KEYPASSWD, pass.constData());
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &tirar);
        for (const QByteArray& b : aCuerpos) {
            // libcurl does not copy POSTFIELDS, so b must stay alive until the perform ends;
            // aCuerpos holds it throughout.
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, b.constData());
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, long(b.size()));
            if (curl_easy_perform(h) != CURLE_OK)
                throw banco::Fallo("curl");
        }
        curl_slist_free_all(cab);
        curl_easy_cleanup(h);
    });
}

// Runs during static initialisation, before the main that BENCHMARK_MAIN defines, so both
// benchmarks are registered before anything runs.
const bool registradas = [] {
    banco::registrar({
        .cNombre = "sii_alta_1000_facturas",
        .cUnidad = "ms",
        .nuestro = nuestroAltas,
        .base = [] {
            // The baseline sets its scenario before baseCurl starts the clock, while ours sets it
            // inside the timed block.
            entorno().aeat->escenario({{"defecto", "correcto"}});
            return baseCurl(entorno().aAltas, QStringLiteral("/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP"));
        },
        .nRondas = 5,
    });
    banco::registrar({
        .cNombre = "sii_300_consultas_recibidas",
        .cUnidad = "ms",
        .nuestro = nuestroConsultas,
        .base = [] {
            entorno().aeat->escenario({{"defecto", "condatos"}, {"consulta", QJsonArray{}}});
            return baseCurl(entorno().aConsultas, QStringLiteral("/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP"));
        },
        .nRondas = 5,
        .datos = [] { return std::vector<banco::Dato>{{"peticiones_en_vuelo", 1, 1}}; },
    });
    return true;
}();

} // namespace

BENCHMARK_MAIN();
