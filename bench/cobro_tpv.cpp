// The charge of a touch sale: an open table of 10 lines paid in cash and
// moved to a ticket of the default series, which already holds 500,000
// tickets.
//   cobro10         ours (TMantRestauracion::ClickBtnCobros: the table's save
//                   with its due date and payment row, the allocator's number
//                   and the move, in one transaction) beside a baseline of
//                   plain libpq statements writing the same rows, every
//                   column as the program's ticket has it, in one
//                   transaction (the same table locks, the series' advisory
//                   lock, highest + 1, the header, the 10 lines in one
//                   statement, the due date and the payment row, the key of
//                   the four tables; nothing read back, as the screen, once
//                   charged, is cleared for the next sale): milliseconds per
//                   charge, and the statements and trips of one charge of
//                   each;
//   terminales_N    N terminals (child processes) charging at the same time,
//                   half on tables and half in quick sale: tickets per second
//                   of all of them, and the charges that failed.
// Needs a server as the tests do (VANTORA_TEST_PG*, set by scripts/bench).
#include "banco.h"
#include "trazapg.h"

#include "documents/DatosDocPrueba.h"
#include "documents/FormDocPrueba.h"

#include "base/TInterfazGuion.h"
#include "pos/TMantCobrosTPV.h"
#include "pos/TMantRestauracion.h"
#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kLineas = 10;
constexpr int kCobrosRonda = 40;

const char* kSemilla = R"(
SET search_path TO empresa_empresa;
INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, tfaccl, modulo)
  SELECT 'SV', '26', g, DATE '2025-01-01' + (g % 365), (g % 997) / 3.0, 'TPV' FROM generate_series(1, 500000) g;
INSERT INTO vantora_config.confitpv (nidpc, codigo, descripc, nmodotrabajo) VALUES ('TERMINAL-PRUEBA', 1, 'T', 1);
)";

struct Entorno {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<TInterfazGuion> ui;
    std::unique_ptr<FormDocPrueba> f;
    TMantRestauracion* m = nullptr;
    PGconn* libre = nullptr;
    bool ok = false;
};

Entorno& entorno()
{
    static Entorno e = [] {
        Entorno r;
        r.bd = std::make_unique<BaseDatosPrueba>();
        if (!r.bd->ok() || !DATOSDOCUMENTOS(*r.bd) || !r.bd->ejecutar(QString::fromUtf8(kSemilla))) {
            std::fprintf(stderr, "%s\n", qPrintable(r.bd->error()));
            return r;
        }
        r.bd->ejecutar("VACUUM ANALYZE empresa_empresa.faccli");
        r.ui = std::make_unique<TInterfazGuion>();
        setUI(r.ui.get());
        r.f = std::make_unique<FormDocPrueba>(r.bd->conninfo(), false, [&r](FormDocPrueba* p) {
            auto o = std::make_unique<TMantRestauracion>(p);
            r.m = o.get();
            return o;
        });
        r.libre = r.bd->conectar();
        PQclear(PQexec(r.libre, "SET search_path TO empresa_empresa"));
        r.ok = r.f->lOk && r.m && PQstatus(r.libre) == CONNECTION_OK;
        return r;
    }();
    return e;
}

// Table 5 with 10 lines, saved, and the payment dialog's answer queued.
bool prepararMesa(Entorno& e)
{
    TMantRestauracion& m = *e.m;
    m.setVisor(QStringLiteral("5"));
    if (!m.ClickBtnMesas())
        return false;
    const char* aCodigos[] = {"A2", "A3"};
    for (int i = 0; i < kLineas; ++i) {
        if (!m.addlinea(QString::fromLatin1(aCodigos[i % 2]), TValor(TDecimal(i % 4 + 1))))
            return false;
    }
    m.setVisor(QStringLiteral("0"));
    if (!m.ClickBtnMesas())
        return false;
    m.setVisor(QStringLiteral("5"));
    if (!m.ClickBtnMesas())
        return false;
    e.ui->responderDialogo(DLG_COBROS, [](QVariantMap& d) {
        TMantCobrosTPV c(*d.value(QStringLiteral("mant")).value<TMantTPV*>());
        c.setTodoEfectivo();
        if (!c.aceptarCobro(false))
            return 0;
        d.insert(QStringLiteral("cobrado"), QVariant::fromValue(c.getTotalCobro()));
        d.insert(QStringLiteral("cambio"), QVariant::fromValue(c.getCambio()));
        return 1;
    });
    return true;
}

bool ejecutar(PGconn* h, const QByteArray& cSql, const std::vector<QByteArray>& aValores = {}, QByteArray* cPrimero = nullptr)
{
    std::vector<const char*> p;
    for (const QByteArray& v : aValores)
        p.push_back(v.constData());
    PGresult* r = PQexecParams(h, cSql.constData(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(r);
    const bool lOk = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    if (!lOk)
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
    if (cPrimero && lOk && PQntuples(r) > 0)
        *cPrimero = PQgetvalue(r, 0, 0);
    PQclear(r);
    return lOk;
}

// Rows of a table as they stand (every column but the id): the names and,
// per row, each value in text form or null.
struct Filas {
    std::vector<QByteArray> aCols;
    std::vector<std::vector<std::optional<QByteArray>>> aValores;
};

Filas leerFilas(PGconn* h, const QByteArray& cSql)
{
    Filas f;
    PGresult* r = PQexec(h, cSql.constData());
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
        std::vector<int> aUsadas;
        for (int c = 0; c < PQnfields(r); ++c)
            if (QByteArray(PQfname(r, c)) != "id") {
                f.aCols.emplace_back(PQfname(r, c));
                aUsadas.push_back(c);
            }
        for (int i = 0; i < PQntuples(r); ++i) {
            std::vector<std::optional<QByteArray>> v;
            for (int c : aUsadas)
                v.push_back(PQgetisnull(r, i, c) ? std::nullopt : std::optional<QByteArray>(PQgetvalue(r, i, c)));
            f.aValores.push_back(std::move(v));
        }
    } else {
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
    }
    PQclear(r);
    return f;
}

// What the program's charge wrote, the baseline writes again: every column
// of the ticket's header, lines, due and payment rows, as the program left
// them (read once, after a counted charge of ours).
struct Ticket {
    Filas cab, lineas, vtos, cobros;
    bool ok() const { return cab.aValores.size() == 1 && !lineas.aValores.empty() && !vtos.aValores.empty(); }
} ticket;

void leerTicket(PGconn* h)
{
    const QByteArray n = [&] {
        PGresult* r = PQexec(h, "SELECT max(numfac) FROM faccli WHERE tipodoc = 'SV' AND seriefac = '26'");
        QByteArray v = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return v;
    }();
    const QByteArray k = " WHERE tipodoc = 'SV' AND seriefac = '26' AND numfac = " + n + " ORDER BY id";
    ticket.cab = leerFilas(h, "SELECT * FROM faccli" + k);
    ticket.lineas = leerFilas(h, "SELECT * FROM lineasdoc" + k);
    ticket.vtos = leerFilas(h, "SELECT * FROM vencimientos" + k);
    ticket.cobros = leerFilas(h, "SELECT * FROM histcobpag" + k);
}

// The values of rows for a statement, with the key columns given (the
// table's own key while it is open, or the ticket's).
void valores(const Filas& f, size_t i, const QByteArray& cTipo, const QByteArray& cSerie, const QByteArray& cNumero,
             std::vector<std::optional<QByteArray>>& a)
{
    for (size_t c = 0; c < f.aCols.size(); ++c) {
        const QByteArray& n = f.aCols[c];
        a.push_back(n == "tipodoc" ? std::optional(cTipo)
                    : n == "seriefac" ? std::optional(cSerie)
                    : n == "numfac" ? std::optional(cNumero)
                                    : f.aValores[i][c]);
    }
}

bool ejecutarFilas(PGconn* h, const QByteArray& cSql, const std::vector<std::optional<QByteArray>>& a)
{
    std::vector<const char*> p;
    for (const auto& v : a)
        p.push_back(v ? v->constData() : nullptr);
    PGresult* r = PQexecParams(h, cSql.constData(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    const ExecStatusType st = PQresultStatus(r);
    const bool lOk = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!lOk)
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
    PQclear(r);
    return lOk;
}

// One multi-row INSERT of rows f under the key given.
bool insertar(PGconn* h, const QByteArray& cTabla, const Filas& f, const QByteArray& cTipo, const QByteArray& cSerie,
              const QByteArray& cNumero)
{
    if (f.aValores.empty())
        return true;
    QByteArray cSql = "INSERT INTO " + cTabla + " (" + f.aCols[0];
    for (size_t c = 1; c < f.aCols.size(); ++c)
        cSql += ", " + f.aCols[c];
    cSql += ") VALUES ";
    std::vector<std::optional<QByteArray>> a;
    for (size_t i = 0; i < f.aValores.size(); ++i) {
        cSql += i ? ",(" : "(";
        for (size_t c = 0; c < f.aCols.size(); ++c)
            cSql += (c ? ",$" : "$") + QByteArray::number(qsizetype(a.size() + c + 1));
        cSql += ")";
        valores(f, i, cTipo, cSerie, cNumero, a);
    }
    return ejecutarFilas(h, cSql, a);
}

// The same charge by plain statements: table 50 (its header and lines
// written before, untimed, with every column the program's ticket has)
// charged into series 26: the same table locks, the series' advisory lock,
// highest + 1, every column of the header written, the 10 lines in one
// statement, the due date and the payment row, the key of the four tables.
bool cobroLibpq(PGconn* h)
{
    bool lOk = ejecutar(h, "BEGIN");
    // The same table locks as the controller's save.
    lOk = lOk && ejecutar(h, "LOCK TABLE faccli, lineasdoc, vencimientos, histcobpag, cliente, articu, ldtofam, vende "
                             "IN ROW EXCLUSIVE MODE");
    QByteArray n;
    lOk = lOk && ejecutar(h, "SELECT pg_advisory_xact_lock(hashtext('empresa_empresa.faccli.SV.26'))");
    lOk = lOk && ejecutar(h, "SELECT coalesce(max(numfac), 0) + 1 FROM faccli WHERE tipodoc='SV' AND seriefac='26' "
                             "AND numfac BETWEEN 1 AND 999998",
                          {}, &n);
    // Every column of the header.
    QByteArray cSet;
    std::vector<std::optional<QByteArray>> a;
    valores(ticket.cab, 0, "TA", "", "50", a);
    for (size_t c = 0; c < ticket.cab.aCols.size(); ++c)
        cSet += (c ? ", " : "") + ticket.cab.aCols[c] + "=$" + QByteArray::number(qsizetype(c + 1));
    lOk = lOk && ejecutarFilas(h, "UPDATE faccli SET " + cSet + " WHERE tipodoc='TA' AND seriefac='' AND numfac=50", a);
    lOk = lOk && ejecutar(h, "DELETE FROM lineasdoc WHERE tipodoc='TA' AND seriefac='' AND numfac=50");
    lOk = lOk && insertar(h, "lineasdoc", ticket.lineas, "TA", "", "50");
    lOk = lOk && insertar(h, "vencimientos", ticket.vtos, "TA", "", "50");
    lOk = lOk && insertar(h, "histcobpag", ticket.cobros, "TA", "", "50");
    for (const char* t : {"faccli", "lineasdoc", "vencimientos", "histcobpag"})
        lOk = lOk && ejecutar(h, QByteArray("UPDATE ") + t + " SET tipodoc='SV', seriefac='26', numfac=$1" +
                                     " WHERE tipodoc='TA' AND seriefac='' AND numfac=50",
                              {n});
    // Nothing is read back: once charged, the screen is cleared for the
    // next sale and shows nothing of the ticket (the program reads none).
    ejecutar(h, lOk ? "COMMIT" : "ROLLBACK");
    return lOk;
}

// Table 50 open, as the program leaves a table before its charge.
bool mesaLibpq(PGconn* h)
{
    return insertar(h, "faccli", ticket.cab, "TA", "", "50") && insertar(h, "lineasdoc", ticket.lineas, "TA", "", "50");
}

Entorno& listo()
{
    Entorno& e = entorno();
    if (!e.ok)
        throw banco::Fallo("sin servidor de pruebas");
    return e;
}

// One round of our charges: milliseconds per charge (the table is set up untimed).
double rondaNuestra()
{
    Entorno& e = listo();
    double nMs = 0;
    for (int i = 0; i < kCobrosRonda; ++i) {
        if (!prepararMesa(e))
            throw banco::Fallo(e.ui->textos().join(u'|').toStdString());
        bool lOk = false;
        nMs += banco::ms([&] { lOk = e.m->ClickBtnCobros(); });
        if (!lOk)
            throw banco::Fallo(e.ui->textos().join(u'|').toStdString());
    }
    return nMs / kCobrosRonda;
}

double rondaPlana()
{
    Entorno& e = listo();
    double nMs = 0;
    for (int i = 0; i < kCobrosRonda; ++i) {
        if (!mesaLibpq(e.libre))
            throw banco::Fallo("mesa directa");
        bool lOk = false;
        nMs += banco::ms([&] { lOk = cobroLibpq(e.libre); });
        if (!lOk)
            throw banco::Fallo("cobro directo");
    }
    return nMs / kCobrosRonda;
}

// n terminals charging kTickets each, at the same time: tickets per second.
double rondaTerminales(int nTerminales, long* nErrores)
{
    Entorno& e = listo();
    constexpr int kTickets = 100;
    static int nRonda = 0;
    ++nRonda;
    QString cSql = QStringLiteral("INSERT INTO vantora_config.confitpv (nidpc, codigo, descripc, nmodotrabajo) VALUES ");
    for (int k = 0; k < nTerminales; ++k)
        cSql += QStringLiteral("%1('R%2T%3', %4, 'T', 1)").arg(k ? "," : "").arg(nRonda).arg(k).arg(nRonda * 10 + k);
    if (!e.bd->ejecutar(cSql))
        throw banco::Fallo("no se han podido dar de alta los terminales");
    const auto t0 = banco::Reloj::now();
    std::vector<std::unique_ptr<QProcess>> aHijos;
    for (int k = 0; k < nTerminales; ++k) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(VANTORA_HIJO_TPV),
                 {e.bd->nombre(), QString("R%1T%2").arg(nRonda).arg(k), k % 2 ? "rapida" : "mesas",
                  QString::number(k + 1), QString::number(kTickets)});
        aHijos.push_back(std::move(p));
    }
    for (auto& p : aHijos) {
        p->waitForFinished(-1);
        *nErrores += QString::fromUtf8(p->readAllStandardOutput()).count(QStringLiteral("ERROR"));
    }
    const double nSegundos = std::chrono::duration<double>(banco::Reloj::now() - t0).count();
    return double(kTickets) * nTerminales / nSegundos;
}

// What one charge sends, counted on a charge of its own before the rounds.
banco::TrazaPG::Cuenta cuentaNuestra, cuentaPlana;

void contar()
{
    Entorno& e = listo();
    if (!prepararMesa(e))
        throw banco::Fallo(e.ui->textos().join(u'|').toStdString());
    {
        banco::TrazaPG t(e.f->p->oMySQL->hCon());
        if (!e.m->ClickBtnCobros())
            throw banco::Fallo(e.ui->textos().join(u'|').toStdString());
        cuentaNuestra = t.cuenta();
    }
    leerTicket(e.libre);
    if (!ticket.ok())
        throw banco::Fallo("sin el ticket del cobro");
    if (!mesaLibpq(e.libre))
        throw banco::Fallo("mesa directa");
    banco::TrazaPG t(e.libre);
    if (!cobroLibpq(e.libre))
        throw banco::Fallo("cobro directo");
    cuentaPlana = t.cuenta();
}

const bool registradas = [] {
    banco::registrar({
        .cNombre = "cobro10",
        .cUnidad = "ms",
        .nuestro = rondaNuestra,
        .base = rondaPlana,
        .nObjetivo = 1.5,
        .preparar = contar,
        .datos =
            [] {
                return std::vector<banco::Dato>{
                    {"sentencias por cobro", double(cuentaNuestra.nSentencias), double(cuentaPlana.nSentencias), ""},
                    {"de ellas SAVEPOINT/RELEASE", double(cuentaNuestra.nSavepoints), double(cuentaPlana.nSavepoints), ""},
                    {"viajes al servidor por cobro", double(cuentaNuestra.nViajes), double(cuentaPlana.nViajes), ""},
                    {"de ellos tras el COMMIT (relectura)", double(cuentaNuestra.nViajes - cuentaNuestra.nViajesHastaCommit),
                     double(cuentaPlana.nViajes - cuentaPlana.nViajesHastaCommit), ""}};
            },
    });
    for (const int n : {1, 8}) {
        auto nErrores = std::make_shared<long>(0);
        banco::registrar({
            .cNombre = "terminales_" + std::to_string(n),
            .cUnidad = "tickets/s",
            .nuestro = [n, nErrores] { return rondaTerminales(n, nErrores.get()); },
            .nRondas = 5,
            .lRitmo = true,
            .preparar = [nErrores] { *nErrores = 0; },
            .datos = [nErrores] { return std::vector<banco::Dato>{{"cobros fallidos", double(*nErrores), NAN, ""}}; },
        });
    }
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    (void)registradas;
    return banco::principal(argc, argv, [] {
        Entorno& e = entorno();
        if (e.libre)
            PQfinish(e.libre);
        e.f.reset();
        setUI(nullptr);
        e.bd.reset();
    });
}
