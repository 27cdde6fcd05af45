// The charge of a touch sale: an open table of 10 lines paid in cash and
// moved to a ticket of the default series, which already holds 500,000
// tickets.
//   cobro10         ours (TMantRestauracion::ClickBtnCobros: the table's save
//                   with its due date and payment row, the allocator's number
//                   and the move, in one transaction) beside a baseline of
//                   plain libpq statements writing the same rows in one
//                   transaction (the same table locks, the series' advisory
//                   lock, highest + 1, the header, the 10 lines in one
//                   statement, the due date and the payment row,
//                   then the key of the four tables): milliseconds per charge;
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

// The same rows by plain statements: table 50 (its header and lines
// written before, untimed) charged into series 26.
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
    lOk = lOk && ejecutar(h, "UPDATE faccli SET ffaccl=current_date, hora='10:00', fpago='1', numcuenta=50, cobrado=tfaccl "
                             "WHERE tipodoc='TA' AND seriefac='' AND numfac=50");
    lOk = lOk && ejecutar(h, "DELETE FROM lineasdoc WHERE tipodoc='TA' AND seriefac='' AND numfac=50");
    // The 10 lines in one statement, as arrays.
    QByteArray cCodigos = "{", cCantidades = "{", cLineas = "{";
    for (int i = 0; i < kLineas; ++i) {
        const char* cComa = i ? "," : "";
        cCodigos += cComa + QByteArray(i % 2 ? "A3" : "A2");
        cCantidades += cComa + QByteArray::number(i % 4 + 1);
        cLineas += cComa + QByteArray::number(i + 1);
    }
    lOk = lOk && ejecutar(h, "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, codart, concepto, cantidad, precioii, iva, "
                             "tlineaii, lineafra, alm) SELECT 'TA', '', 50, c, 'Artículo', n, 1.04, 4, n * 1.04, l, '01' "
                             "FROM unnest($1::text[], $2::numeric[], $3::int[]) AS u(c, n, l)",
                          {cCodigos + '}', cCantidades + '}', cLineas + '}'});
    lOk = lOk && ejecutar(h, "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, "
                             "tipocobr, ccaja, sitvto) VALUES ('TA', '', 50, 1, current_date, 10, 10, 0, 'E', '570000000', 'L')");
    lOk = lOk && ejecutar(h, "INSERT INTO histcobpag (tipodoc, seriefac, numfac, document, nvto, ptsvto, ptscobra, "
                             "fechacob, ccaja, observa) VALUES ('TA', '', 50, '', 1, 10, 10, current_date, '570000000', "
                             "'Efectivo')");
    for (const char* t : {"faccli", "lineasdoc", "vencimientos", "histcobpag"})
        lOk = lOk && ejecutar(h, QByteArray("UPDATE ") + t + " SET tipodoc='SV', seriefac='26', numfac=$1" +
                                     (QByteArray(t) == "histcobpag" ? ", document='26'" : "") +
                                     " WHERE tipodoc='TA' AND seriefac='' AND numfac=50",
                              {n});
    ejecutar(h, lOk ? "COMMIT" : "ROLLBACK");
    return lOk;
}

bool mesaLibpq(PGconn* h)
{
    return ejecutar(h, "INSERT INTO faccli (tipodoc, seriefac, numfac, tfaccl, modulo) VALUES ('TA', '', 50, 10, 'TPV')");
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
                    {"de ellas SAVEPOINT/RELEASE", double(cuentaNuestra.nSavepoints), double(cuentaPlana.nSavepoints), ""}};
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
