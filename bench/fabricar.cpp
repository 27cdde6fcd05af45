// Serving orders at the scale on a company whose stock ledger holds about
// 100,000 and about a million movements, beside the same work by plain libpq
// statements. Both ledgers have the same 20,000 batches of 200 articles and
// the same 20,000 purchase lines with their meat labels; only the stock-part
// rows per batch differ (5 or 50, 100,000 or 1,000,000 rows), so the two
// sizes measure the same labels and show whether the time per label grows
// with the movement count:
//
//   fabricar/envasar_100_etiquetas_100k  ms for 100 packing labels of 100
//   fabricar/envasar_100_etiquetas_1m    batches: the label's data row of each
//                                        (TMantScanPedidosZadivid::getAetiqFields:
//                                        barcode, price, and the meat label of
//                                        the raw material's batch, found through
//                                        its purchase line). Baseline: the same
//                                        look-up statement per label.
//   fabricar/escanear_50_etiquetas_100k  ms for 50 batch labels read on an order
//   fabricar/escanear_50_etiquetas_1m    line (TLecturaLotes::seekCodBar: decode,
//                                        the batch's stock from vstocklote, the
//                                        duplicate check). Baseline: the same
//                                        stock statement per label.
//   fabricar/..._sin_indices             on the large ledger, the same two
//                                        without the batch indexes (lineasdoc on
//                                        the trimmed batch, linmovstock on
//                                        article and batch): what the indexes
//                                        buy. Our side only.
//   fabricar/etiqueta_por_el_libro       on the large ledger, ms for one label's
//                                        meat look-up through the whole-ledger
//                                        view vextractotraza, the narrower
//                                        query's starting point.
#include "banco.h"
#include "banco_pg.h"

#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "masterdata/TCodigoBarras.h"
#include "production/TDialogosFabrica.h"
#include "production/TMantScanPedidosZadivid.h"
#include "support/BaseDatosPrueba.h"

#include <memory>
#include <string>
#include <vector>

namespace {

const char* ESQUEMA = "empresa_empresa";
constexpr int ETIQUETAS = 100;
constexpr int ESCANEOS = 50;

// The meat look-up of a label, as TEtiquetaFabrica sends it.
const char* SQL_CARNE
    = "SELECT e.tcrotal,e.tfnace,e.tpaisnace,e.tpaisceba,e.tpaissacri,e.tcfsacri,e.calimentacion,e.craza,"
      "e.clotesacri,e.cnpiezas,e.centinspectora,e.cnumcertifica,e.tregsanitasacri,e.tpaisdespiece,"
      "e.tregsanitadespiece, trim(l.numlotep) FROM lineasdoc l JOIN albpro b ON (b.seriealb = l.seriealb "
      "AND b.numalb = l.numalb) JOIN articu c ON (c.codart = l.codart) JOIN etiqtesmora e ON (e.numetiq = l.numetiq) "
      "WHERE l.tipodoc = 'EC' AND l.numalb <> 0 AND l.numetiq > 0 AND trim(l.numlotei) = $1 AND trim(l.codart) = $2 "
      "AND l.fcaduca IS NOT DISTINCT FROM $3 ORDER BY l.fechamov, l.id LIMIT 1";
const char* SQL_STOCK = "SELECT stock FROM vstocklote WHERE codart = $1 AND numlotei = $2 AND fcaduca = $3";
// The same look-up through the batch ledger view.
const char* SQL_CARNE_LIBRO
    = "SELECT e.tcrotal, trim(l.numlotep) FROM vextractotraza v JOIN lineasdoc l ON (l.tipodoc = 'EC' "
      "AND l.seriealb = v.seriealb AND l.numalb = v.numalb AND l.linea = v.linea AND l.numetiq > 0) "
      "JOIN etiqtesmora e ON (e.numetiq = l.numetiq) WHERE v.tipodoc = 'EC' AND trim(v.numlotei) = $1 "
      "AND trim(v.codart) = $2 AND v.fcaduca IS NOT DISTINCT FROM $3 ORDER BY v.fecha LIMIT 1";

// Batch n: article, batch and expiry as the data below makes them.
std::string articulo(int n) { return "M" + std::to_string(n % 200 + 1); }
std::string lote(int n) { return "L" + std::to_string(n); }
std::string caducidad(int n) { return "2026-04-" + std::string(n % 20 + 1 < 10 ? "0" : "") + std::to_string(n % 20 + 1); }
QDate fechaCaducidad(int n) { return QDate(2026, 4, n % 20 + 1); }

struct Caso {
    explicit Caso(long nPartes) : nPartes(nPartes) { }
    const long nPartes; // stock-part rows, spread evenly over the 20,000 batches
    std::unique_ptr<BaseDatosPrueba> bd;
    PGconn* h = nullptr;
    std::unique_ptr<TPGconnection> oCon;
    std::unique_ptr<TMantScanPedidosZadivid> oMant;
    std::vector<int> aLotesEtiqueta; // batches of the labels packed
    std::vector<int> aLotesEscaneo;  // batches of the labels scanned (one article)
    std::vector<QString> aEscaneos;
    bool lPreparado = false;
    long nMovimientos = 0;

    void preparar()
    {
        if (lPreparado)
            return;
        bd = std::make_unique<BaseDatosPrueba>();
        if (!bd->ok() || !(h = bd->conectar()))
            throw banco::Fallo("sin servidor de pruebas");
        using banco::sql;
        const bool lOk = sql(h, std::string("SET search_path TO ") + ESQUEMA)
            && sql(h, "INSERT INTO articu (codart, descart, iva, fabri, umedida) SELECT 'M' || g, 'Carne ' || g, 10, "
                      "'N', 'K' FROM generate_series(1, 200) g")
            && sql(h, "INSERT INTO articu (codart, descart, iva, fabri, umedida) VALUES "
                      "('HAMB', 'Hamburguesa', 10, 'S', 'K')")
            // nPartes stock-part rows: 20,000 batches of 200 articles, the
            // same number of movements each, one exit in ten.
            && sql(h, "INSERT INTO linmovstock (tipomov, tipodoc, e_s, numparte, lineaparte, codart, cantidad, "
                      "numlotei, numlotep, fcaduca, fecha) SELECT 'INV', 'CI', CASE WHEN g % 10 = 0 THEN 'S' "
                      "ELSE 'E' END, g, 1, 'M' || (g % 20000 % 200 + 1), CASE WHEN g % 10 = 0 THEN 1 ELSE 10 END, "
                      "'L' || (g % 20000), 'P' || (g % 20000), '2026-04-01'::date + (g % 20000 % 20), "
                      "'2025-01-01'::date + (g % 365) FROM generate_series(1, " + std::to_string(nPartes) + ") g")
            // The purchases that brought each batch, with their meat labels.
            && sql(h, "INSERT INTO albpro (tipodoc, seriealb, numalb, codigop, rsocialp) SELECT 'EC', 'A', g, 'P1', "
                      "'Matadero' FROM generate_series(1, 2000) g")
            && sql(h, "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, codart, cantidad, numlotei, numlotep, "
                      "fcaduca, numetiq, fechamov) SELECT 'EC', 'A', g / 10 + 1, g % 10 + 1, 'M' || (g % 200 + 1), "
                      "30, 'L' || g, 'ORIG-' || g, '2026-04-01'::date + (g % 20), g + 1, '2025-01-01' "
                      "FROM generate_series(0, 19999) g")
            && sql(h, "INSERT INTO etiqtesmora (numetiq, tcrotal, tpaisnace, craza) SELECT g, 'ES' || g, 'España', "
                      "'Avileña' FROM generate_series(1, 20000) g")
            && sql(h, "VACUUM ANALYZE");
        if (!lOk)
            throw banco::Fallo("datos");
        nMovimientos = std::stol(banco::valor(h, "SELECT (SELECT count(*) FROM linmovstock) + "
                                                 "(SELECT count(*) FROM lineasdoc)"));
        oCon = std::make_unique<TPGconnection>(
            bd->conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        if (!oCon->Connect())
            throw banco::Fallo("sin conexión");
        oCon->lShowMsgErroresInternos = false;
        oMant = std::make_unique<TMantScanPedidosZadivid>(oCon.get(), QStringLiteral("T1"));
        for (int i = 0; i < ETIQUETAS; ++i)
            aLotesEtiqueta.push_back(i * 197 % 20000);
        // Fifty batches of article M8 (batches 7, 207, 407 ...).
        for (int i = 0; i < ESCANEOS; ++i) {
            const int n = 7 + 400 * i;
            aLotesEscaneo.push_back(n);
            TCodigoBarras cb;
            cb.codart = TValor(QString::fromStdString(articulo(n)));
            cb.lote = TValor(QString::fromStdString(lote(n)));
            cb.fcaduca = TValor(fechaCaducidad(n));
            cb.peso = TValor(TDecimal::val(QStringLiteral("1.250")));
            aEscaneos.push_back(cb.generaCbarras());
        }
        lPreparado = true;
    }

    void sinIndices()
    {
        if (!banco::sql(h, "DROP INDEX IF EXISTS index_lineasdoc9; DROP INDEX IF EXISTS index_linmovstock3; ANALYZE"))
            throw banco::Fallo("índices");
    }

    // ----------------------------------------------------------------- ours

    double envasar()
    {
        return banco::ms([&] {
            int nHalladas = 0;
            for (int n : aLotesEtiqueta) {
                TFilaFab l;
                l.codart = QStringLiteral("HAMB");
                l.concepto = QStringLiteral("Hamburguesa");
                l.sacogranel = QStringLiteral("K");
                l.precio = TDecimal(12);
                l.numlotei = QStringLiteral("H") + QString::number(n);
                l.fcaduca = QDate(2026, 5, 1);
                TFilaFab r;
                r.codart = QString::fromStdString(articulo(n));
                r.numlotei = QString::fromStdString(lote(n));
                r.fcaduca = fechaCaducidad(n);
                r.servido = TDecimal(1);
                oMant->aMP = {r};
                const QVariantMap m = oMant->getAetiqFields(l, TDecimal::val(QStringLiteral("0.750")));
                nHalladas += m.value(QStringLiteral("numloteorigen")).toString() == QStringLiteral("ORIG-") + QString::number(n);
            }
            if (nHalladas != ETIQUETAS)
                throw banco::Fallo("etiquetas sin su compra: " + std::to_string(ETIQUETAS - nHalladas));
        });
    }

    double escanear()
    {
        return banco::ms([&] {
            TLecturaLotes o(oCon.get(), QStringLiteral("M8"), QStringLiteral("Carne 8"), TDecimal(100), TDecimal(0));
            for (const QString& c : aEscaneos)
                if (o.seekCodBar(c) != TLecturaLotes::Resultado::Leida)
                    throw banco::Fallo("etiqueta no leída");
        });
    }

    double libro()
    {
        const int n = aLotesEtiqueta[3];
        return banco::ms([&] {
            if (!oCon->exec(QString::fromUtf8(SQL_CARNE_LIBRO),
                    {TValor(QString::fromStdString(lote(n))), TValor(QString::fromStdString(articulo(n))),
                        TValor(fechaCaducidad(n))})
                || oCon->query().nRows() != 1)
                throw banco::Fallo("sin la compra");
        });
    }

    // ------------------------------------------------------------ baseline

    static int filas(PGconn* c, const char* s, const std::vector<std::string>& p)
    {
        std::vector<const char*> v;
        for (const auto& x : p)
            v.push_back(x.c_str());
        PGresult* r = PQexecParams(c, s, int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            const std::string e = PQresultErrorMessage(r);
            PQclear(r);
            throw banco::Fallo(e);
        }
        const int n = PQntuples(r);
        PQclear(r);
        return n;
    }

    double envasarPlano()
    {
        return banco::ms([&] {
            for (int n : aLotesEtiqueta)
                if (filas(h, SQL_CARNE, {lote(n), articulo(n), caducidad(n)}) != 1)
                    throw banco::Fallo("sin la compra");
        });
    }

    double escanearPlano()
    {
        return banco::ms([&] {
            for (int n : aLotesEscaneo)
                if (filas(h, SQL_STOCK, {articulo(n), lote(n), caducidad(n)}) != 1)
                    throw banco::Fallo("sin stock");
        });
    }
};

// Left to the end of the program: the databases go with the private cluster.
Caso& pequeno()
{
    static auto* k = new Caso(100000);
    return *k;
}

Caso& grande()
{
    static auto* k = new Caso(1000000);
    return *k;
}

// The two figures measured on both ledgers; the ledger's size goes with each.
void registrarTamano(const std::string& cSufijo, Caso& (*c)())
{
    auto datos = [c] {
        return std::vector<banco::Dato>{{"movimientos de stock", double(c().nMovimientos), NAN, ""}};
    };
    banco::registrar({
        .cNombre = "fabricar/envasar_100_etiquetas_" + cSufijo,
        .cUnidad = "ms",
        .nuestro = [c] { return c().envasar(); },
        .base = [c] { return c().envasarPlano(); },
        .preparar = [c] { c().preparar(); },
        .datos = datos,
    });
    banco::registrar({
        .cNombre = "fabricar/escanear_50_etiquetas_" + cSufijo,
        .cUnidad = "ms",
        .nuestro = [c] { return c().escanear(); },
        .base = [c] { return c().escanearPlano(); },
        .preparar = [c] { c().preparar(); },
        .datos = datos,
    });
}

const bool registradas = [] {
    registrarTamano("100k", pequeno);
    registrarTamano("1m", grande);
    banco::registrar({
        .cNombre = "fabricar/etiqueta_por_el_libro",
        .cUnidad = "ms",
        .nuestro = [] { return grande().libro(); },
        .nRondas = 5,
        .preparar = [] { grande().preparar(); },
    });
    // Last: these drop the indexes of the large ledger.
    banco::registrar({
        .cNombre = "fabricar/envasar_100_etiquetas_sin_indices",
        .cUnidad = "ms",
        .nuestro = [] { return grande().envasar(); },
        .preparar =
            [] {
                grande().preparar();
                grande().sinIndices();
            },
    });
    banco::registrar({
        .cNombre = "fabricar/escanear_50_etiquetas_sin_indices",
        .cUnidad = "ms",
        .nuestro = [] { return grande().escanear(); },
        .preparar = [] { grande().preparar(); },
    });
    return true;
}();

} // namespace

BENCHMARK_MAIN();
