// The charge of a touch sale: an open table of 10 lines paid in cash and
// moved to a ticket of the default series, which already holds 500,000
// tickets.
//   cobro10         ours (TMantRestauracion::ClickBtnCobros: the table's save
//                   with its due date and payment row, the allocator's number
//                   and the move, in one transaction) beside a baseline of
//                   plain libpq statements doing all the charge's work with
//                   the same rows, every column as the program's ticket has
//                   it, in one transaction sent as one pipeline (the same
//                   table locks, the header's row lock, the table's claim
//                   checked and released, the header written, its lines, due
//                   dates and payments replaced, the series' advisory lock,
//                   highest + 1, the header, lines, due dates, payments and
//                   stock lines moved to the number; nothing read back, as
//                   the screen, once charged, is cleared for the next sale):
//                   milliseconds per charge, and the statements and trips of
//                   one charge of each;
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
#include "db/TSQLlock.h"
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

// A statement and its values, to be sent in a pipeline.
struct Envio {
    QByteArray cSql;
    std::vector<std::optional<QByteArray>> aValores;
};

// One multi-row INSERT of rows f under the key given.
Envio insercion(const QByteArray& cTabla, const Filas& f, const QByteArray& cTipo, const QByteArray& cSerie,
                const QByteArray& cNumero)
{
    Envio e;
    QByteArray& cSql = e.cSql;
    cSql = "INSERT INTO " + cTabla + " (" + f.aCols[0];
    for (size_t c = 1; c < f.aCols.size(); ++c)
        cSql += ", " + f.aCols[c];
    cSql += ") VALUES ";
    for (size_t i = 0; i < f.aValores.size(); ++i) {
        cSql += i ? ",(" : "(";
        for (size_t c = 0; c < f.aCols.size(); ++c)
            cSql += (c ? ",$" : "$") + QByteArray::number(qsizetype(e.aValores.size() + c + 1));
        cSql += ")";
        valores(f, i, cTipo, cSerie, cNumero, e.aValores);
    }
    return e;
}

bool insertar(PGconn* h, const QByteArray& cTabla, const Filas& f, const QByteArray& cTipo, const QByteArray& cSerie,
              const QByteArray& cNumero)
{
    if (f.aValores.empty())
        return true;
    const Envio e = insercion(cTabla, f, cTipo, cSerie, cNumero);
    return ejecutarFilas(h, e.cSql, e.aValores);
}

// The statements sent in one pipeline (one wait on the server); the rows
// each one touched, or an empty list after telling why it failed.
std::vector<long> enviar(PGconn* h, const std::vector<Envio>& aEnvios)
{
    std::vector<long> aFilas;
    if (!PQenterPipelineMode(h))
        return {};
    bool lOk = true;
    for (const Envio& e : aEnvios) {
        std::vector<const char*> p;
        for (const auto& v : e.aValores)
            p.push_back(v ? v->constData() : nullptr);
        lOk = lOk && PQsendQueryParams(h, e.cSql.constData(), int(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    }
    if (!lOk || !PQpipelineSync(h)) {
        std::fprintf(stderr, "%s\n", PQerrorMessage(h));
        return {};
    }
    for (size_t i = 0; lOk && i < aEnvios.size(); ++i) {
        PGresult* r = PQgetResult(h);
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
            aFilas.push_back(st == PGRES_TUPLES_OK ? PQntuples(r) : std::atol(PQcmdTuples(r)));
        } else {
            std::fprintf(stderr, "%s\n%s\n", aEnvios[i].cSql.left(200).constData(), PQresultErrorMessage(r));
            lOk = false;
        }
        PQclear(r);
        while (PGresult* otro = PQgetResult(h)) // the end of this statement's results
            PQclear(otro);
    }
    // The rest of the pipeline (skipped after a failure) and its end.
    for (;;) {
        PGresult* r = PQgetResult(h);
        if (!r)
            continue;
        const bool lFin = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (lFin)
            break;
    }
    PQexitPipelineMode(h);
    return lOk ? aFilas : std::vector<long>{};
}

// The table's key in the terminals' claims (syslock), as the program writes it.
QByteArray tablaClaim()
{
    return TSQLlock::tablaBloqueo(QStringLiteral("faccli")).toUtf8();
}

// The same charge by plain statements, all of them in one pipeline (one
// wait): table 50 (its header and lines written before, untimed, with every
// column the program's ticket has, and claimed by this session as a terminal
// claims its table) charged into series 26 with all the work of the
// program's charge: the same table locks, the header's row lock, the header
// written where the claim is this session's (the rows it touched are
// checked after), its lines, due dates and payments replaced, the series'
// advisory lock, the number highest + 1, the header, lines, due dates,
// payments and stock lines moved to it, and the claim released.
bool cobroLibpq(PGconn* h, const QByteArray& cId)
{
    const QByteArray cMesa = " WHERE tipodoc='TA' AND seriefac='' AND numfac=50";
    const QByteArray cNumero = "(SELECT numfac FROM faccli WHERE id = " + cId + ")";
    std::vector<Envio> a;
    a.push_back({"BEGIN", {}});
    a.push_back({"LOCK TABLE faccli, lineasdoc, vencimientos, histcobpag, cliente, articu, ldtofam, vende IN ROW "
                 "EXCLUSIVE MODE",
                 {}});
    a.push_back({"SELECT id FROM faccli WHERE id = " + cId + " FOR UPDATE", {}});
    Envio cab;
    valores(ticket.cab, 0, "TA", "", "50", cab.aValores);
    QByteArray cSet;
    for (size_t c = 0; c < ticket.cab.aCols.size(); ++c)
        cSet += (c ? ", " : "") + ticket.cab.aCols[c] + "=$" + QByteArray::number(qsizetype(c + 1));
    const QByteArray nTabla = QByteArray::number(qsizetype(ticket.cab.aCols.size() + 1));
    cab.cSql = "UPDATE faccli SET " + cSet + " WHERE id = " + cId + " AND EXISTS (SELECT 1 FROM syslock s WHERE s.tabla = $" +
               nTabla + " AND s.recno = " + cId + " AND s.terminal = pg_backend_pid())";
    cab.aValores.emplace_back(tablaClaim());
    a.push_back(std::move(cab));
    const size_t nCabecera = a.size() - 1;
    for (const auto& [cTabla, f] : {std::pair<QByteArray, const Filas*>{"lineasdoc", &ticket.lineas},
                                    {"vencimientos", &ticket.vtos},
                                    {"histcobpag", &ticket.cobros}}) {
        a.push_back({"DELETE FROM " + cTabla + cMesa, {}});
        if (!f->aValores.empty())
            a.push_back(insercion(cTabla, *f, "TA", "", "50"));
    }
    a.push_back({"SELECT pg_advisory_xact_lock(hashtext('empresa_empresa.faccli.SV.26'))", {}});
    a.push_back({"UPDATE faccli SET tipodoc='SV', seriefac='26', numfac=(SELECT coalesce(max(numfac), 0) + 1 FROM faccli "
                 "WHERE tipodoc='SV' AND seriefac='26' AND numfac BETWEEN 1 AND 999998), document='26' WHERE id = " + cId,
                 {}});
    a.push_back({"UPDATE lineasdoc SET tipodoc='SV', seriefac='26', numfac=" + cNumero + cMesa, {}});
    a.push_back({"UPDATE vencimientos SET tipodoc='SV', seriefac='26', numfac=" + cNumero + cMesa, {}});
    a.push_back({"UPDATE histcobpag SET tipodoc='SV', seriefac='26', numfac=" + cNumero + ", document='26'" + cMesa, {}});
    a.push_back({"UPDATE linmovstock SET tipodoc='SV', seriefac='26', numfac=" + cNumero + cMesa + " AND numalb=0", {}});
    a.push_back({"DELETE FROM syslock WHERE terminal = pg_backend_pid() AND tabla = $1 AND recno = " + cId, {tablaClaim()}});
    a.push_back({"COMMIT", {}});
    const std::vector<long> aFilas = enviar(h, a);
    if (aFilas.size() != a.size() || aFilas[nCabecera] != 1) {
        // A failed statement leaves the transaction aborted: it ends here.
        PQclear(PQexec(h, "ROLLBACK"));
        return false;
    }
    // Nothing is read back: once charged, the screen is cleared for the
    // next sale and shows nothing of the ticket (the program reads none).
    return true;
}

// Table 50 open and claimed by this session, as the program leaves a table
// before its charge; its header's id.
QByteArray mesaLibpq(PGconn* h)
{
    QByteArray cId;
    if (!insertar(h, "faccli", ticket.cab, "TA", "", "50") || !insertar(h, "lineasdoc", ticket.lineas, "TA", "", "50") ||
        !ejecutar(h, "SELECT id FROM faccli WHERE tipodoc='TA' AND seriefac='' AND numfac=50", {}, &cId) ||
        !ejecutar(h, "INSERT INTO syslock (fecha, terminal, tabla, recno) VALUES (current_date, pg_backend_pid(), $1, "
                     "$2)",
                  {tablaClaim(), cId}))
        return {};
    return cId;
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
        const QByteArray cId = mesaLibpq(e.libre);
        if (cId.isEmpty())
            throw banco::Fallo("mesa directa");
        bool lOk = false;
        nMs += banco::ms([&] { lOk = cobroLibpq(e.libre, cId); });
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
    const QByteArray cId = mesaLibpq(e.libre);
    if (cId.isEmpty())
        throw banco::Fallo("mesa directa");
    banco::TrazaPG t(e.libre);
    if (!cobroLibpq(e.libre, cId))
        throw banco::Fallo("cobro directo");
    cuentaPlana = t.cuenta();
}

const bool registradas = [] {
    banco::registrar({
        .cNombre = "cobro10",
        .cUnidad = "ms",
        .nuestro = rondaNuestra,
        .base = rondaPlana,
        .nObjetivo = 1.3,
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
