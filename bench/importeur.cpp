// The import of a supplier's article file: 20,000 lines, half of them
// articles already known by their supplier code (their cost changes) and
// half new ones (inserted with the next free codes), over 20,000 articles,
// in one transaction. Ours (TImportArticuTxt, through our connection) beside
// the same work sent raw through libpq: the same lock of the article codes,
// the same reading of the known codes, the lines sorted out in the program,
// one UPDATE of the known articles and one INSERT of the new ones (each fed
// with arrays), one COMMIT. Each round starts from the same articles.
//
// Needs a server as the tests do (VANTORA_TEST_PG*); a database of its own
// is made and dropped.
#include "banco.h"
#include "banco_pg.h"

#include "support/BaseDatosPrueba.h"

#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "masterdata/TCodigosMaestros.h"
#include "masterdata/TImportArticuTxt.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace {

constexpr int kLineas = 20000;
constexpr int kArticulos = 20000;
const QString kEsquema = QStringLiteral("empresa_empresa");

struct Entorno {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TPGconnection> con;
    std::unique_ptr<TPGconnection> conLibre;
    PGconn* libre = nullptr;
    QList<TRegArticuTxt> aRegs;
};

Entorno& entorno()
{
    static Entorno e = [] {
        Entorno r;
        r.bd = std::make_unique<BaseDatosPrueba>();
        if (!r.bd->ok())
            throw banco::Fallo(r.bd->error().toStdString());
        r.con = std::make_unique<TPGconnection>(r.bd->conninfo(), kEsquema);
        r.conLibre = std::make_unique<TPGconnection>(r.bd->conninfo(), kEsquema);
        if (!r.con->Connect() || !r.conLibre->Connect())
            throw banco::Fallo("sin conexión");
        r.libre = r.conLibre->hCon();
        // Every other line names a known article (supplier codes 100000 + 2k).
        for (int i = 1; i <= kLineas; ++i) {
            TRegArticuTxt x;
            x.nLinea = i;
            x.cDescripcion = QStringLiteral("Artículo del proveedor %1").arg(i);
            x.cCodigo = QString::number(100000 + i);
            x.nCoste = TDecimal(i % 97) + TDecimal::val(QStringLiteral("0.25"));
            x.nIva = TDecimal(21);
            r.aRegs << x;
        }
        return r;
    }();
    return e;
}

// The articles as every round finds them.
void reponer()
{
    Entorno& e = entorno();
    banco::sql(e.libre, "TRUNCATE articu RESTART IDENTITY");
    banco::sql(e.libre, "INSERT INTO articu (codart, descart, codart2, ultpc, pmp, familia) "
                        "SELECT lpad(i::text, 5, '0'), 'Conocido ' || i, (100000 + 2 * i)::text, 1, 1, '01' "
                        "FROM generate_series(1, " + std::to_string(kArticulos / 2) + ") i");
    banco::sql(e.libre, "INSERT INTO articu (codart, descart, codart2, familia) "
                        "SELECT lpad(i::text, 5, '0'), 'Otro ' || i, '', '01' FROM generate_series(" +
                            std::to_string(kArticulos / 2 + 1) + ", " + std::to_string(kArticulos) + ") i");
    banco::sql(e.libre, "ANALYZE articu");
}

double nuestra()
{
    reponer();
    Entorno& e = entorno();
    return banco::ms([&] {
        TImportArticuTxt o(e.con.get());
        if (!o.importar(e.aRegs, QStringLiteral("01")) || o.nNuevos != kLineas / 2)
            throw banco::Fallo("la importación falló");
    });
}

double base()
{
    reponer();
    Entorno& e = entorno();
    PGconn* h = e.libre;
    return banco::ms([&] {
        banco::sql(h, "BEGIN");
        // The same lock of the article codes as the allocator takes.
        TNumerador oNum(e.conLibre.get(), SERIECODIGOS(QStringLiteral("articu"), QStringLiteral("codart"), 5));
        banco::sql(h, "SELECT pg_advisory_xact_lock(" +
                          std::to_string(TPGconnection::claveAsesor(oNum.claveBloqueo())) + ")");
        QSet<QString> aCodigos;
        QSet<QString> aConocidos;
        PGresult* r = PQexec(h, "SELECT btrim(codart), btrim(codart2) FROM articu");
        for (int i = 0; i < PQntuples(r); ++i) {
            aCodigos.insert(QString::fromUtf8(PQgetvalue(r, i, 0)));
            if (*PQgetvalue(r, i, 1))
                aConocidos.insert(QString::fromUtf8(PQgetvalue(r, i, 1)));
        }
        PQclear(r);
        long long n = banco::valor(h, "SELECT max(codart) FROM articu").empty()
                          ? 1
                          : std::stoll(banco::valor(h, "SELECT max(codart) FROM articu")) + 1;
        // The lines sorted out here, then one statement per kind of change:
        // the known articles take their last cost, the new ones are inserted
        // with the next free codes.
        std::string cUpdCod = "{", cUpdCoste = "{", cCodart = "{", cCodart2 = "{", cDesc = "{", cIva = "{",
                    cCoste = "{";
        QHash<QString, int> aNuevos;
        std::vector<std::string> aCostesNuevos;
        auto anadir = [](std::string& c, const std::string& v) {
            if (c.size() > 1)
                c += ',';
            c += '"' + v + '"';
        };
        for (const TRegArticuTxt& x : e.aRegs) {
            const std::string cC = x.nCoste.toSQL().toStdString();
            if (aConocidos.contains(x.cCodigo)) {
                anadir(cUpdCod, x.cCodigo.toStdString());
                anadir(cUpdCoste, cC);
                continue;
            }
            if (const auto it = aNuevos.constFind(x.cCodigo); it != aNuevos.constEnd()) {
                aCostesNuevos[size_t(it.value())] = cC;
                continue;
            }
            QString c = QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
            while (aCodigos.contains(c))
                c = QStringLiteral("%1").arg(++n, 5, 10, QLatin1Char('0'));
            aCodigos.insert(c);
            aNuevos.insert(x.cCodigo, int(aCostesNuevos.size()));
            aCostesNuevos.push_back(cC);
            anadir(cCodart, c.toStdString());
            anadir(cCodart2, x.cCodigo.toStdString());
            anadir(cDesc, x.cDescripcion.toStdString());
            anadir(cIva, x.nIva.toSQL().toStdString());
            ++n;
        }
        for (const std::string& c : aCostesNuevos)
            anadir(cCoste, c);
        for (std::string* c : {&cUpdCod, &cUpdCoste, &cCodart, &cCodart2, &cDesc, &cIva, &cCoste})
            *c += '}';
        const char* pu[] = {cUpdCod.c_str(), cUpdCoste.c_str()};
        banco::exec(h, "UPDATE articu a SET ultpc = v.coste, pmp = v.coste FROM unnest($1::text[], $2::numeric[]) "
                       "AS v(cod, coste) WHERE btrim(a.codart2) = v.cod RETURNING v.cod",
                    2, pu);
        const char* pi[] = {cCodart.c_str(), cCodart2.c_str(), cDesc.c_str(), cIva.c_str(), cCoste.c_str(), "01"};
        banco::exec(h, "INSERT INTO articu (codart, codart2, descart, iva, ultpc, pmp, familia, controls, ivainc) "
                       "SELECT codart, codart2, descart, iva, coste, coste, $6, 'S', 'S' FROM unnest($1::text[], "
                       "$2::text[], $3::text[], $4::numeric[], $5::numeric[]) AS v(codart, codart2, descart, iva, coste)",
                    6, pi);
        banco::sql(h, "COMMIT");
    });
}

const bool registradas = [] {
    banco::registrar({
        .cNombre = "importar_eur_20000_lineas",
        .cUnidad = "ms",
        .nuestro = nuestra,
        .base = base,
        .nRondas = 5,
    });
    return true;
}();

} // namespace

BENCHMARK_MAIN();
