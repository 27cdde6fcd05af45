// Saving documents through the document controller, beside the same rows
// written by a plain libpq script with the same lock and numbering:
//   factura50_grabar        a 50-line invoice with a due date and a payment
//                           saved by TMantTPV (its series lock, number, rows
//                           and the reload after the commit); the plain
//                           script: BEGIN, the same table locks and
//                           advisory lock, highest
//                           number + 1, the header (with a new save
//                           token), the 50 lines in one
//                           statement, the due date, the payment, COMMIT and
//                           the document read again as the page shows it
//                           (header, lines, due dates, payments and the
//                           photo of the first line) in one pipeline: one
//                           wait on the server. Statements and savepoints
//                           per save of both are counted from libpq's trace
//                           of one save before the rounds.
//   ticket10_N_terminales   N terminals (processes) saving 10-line tickets in
//                           one series at once, beside N plain clients doing
//                           the same: tickets per second of all of them.
// The terminals and the plain clients are this program started again with
// --terminal or --cliente; they get ready first and are timed from a common
// start (their clocks are the machine's monotonic clock).
//
// Needs a server as the tests do (VANTORA_TEST_PG*, set by scripts/bench):
// a database of its own is made and dropped.
#include "banco.h"
#include "trazapg.h"

#include "documents/DatosDocPrueba.h"
#include "documents/FormDocPrueba.h"

#include "base/TInterfazGuion.h"
#include "db/TNumerador.h"
#include "db/TProceso.h"
#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>
#include <QProcess>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kLineasFactura = 50;
constexpr int kLineasTicket = 10;
constexpr int kGrabacionesPorRonda = 20; // a round's figure is their median: a stall of the machine is not a save

// ------------------------------------------------------- the plain script

// A saved table's rows as text, to be written again with another number.
struct TablaPlana {
    std::string cTabla;
    std::vector<std::string> aColumnas, aTipos; // without "id"; types as the server writes them
    std::vector<std::vector<std::optional<std::string>>> aFilas;
    int nNumero = -1;  // the column of the document's number
    int nTestigo = -1; // the column of the save's token, new for every save
};

// The rows of a saved document: header, lines, due dates and payments, and
// what its number is taken from.
struct DocPlano {
    TablaPlana cab, lin, vto, pag;
    std::string cTipo, cSerie, cClaveBloqueo;
    std::string cTablas; // the tables the controller locks at the start of its save
};

struct Resultado {
    PGresult* r;
    explicit Resultado(PGresult* p) : r(p) {}
    ~Resultado() { PQclear(r); }
    bool ok() const
    {
        const ExecStatusType s = PQresultStatus(r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
};

void exigir(PGconn* h, const Resultado& r, const char* cQue)
{
    if (!r.ok())
        throw banco::Fallo(std::string(cQue) + ": " + PQerrorMessage(h));
}

TablaPlana leerTabla(PGconn* h, const std::string& cTabla, const std::string& cWhere,
                     const std::vector<const char*>& aValores)
{
    TablaPlana t;
    t.cTabla = cTabla;
    const std::string cTipos = "SELECT attname, format_type(atttypid, atttypmod) FROM pg_attribute "
                               "WHERE attrelid = '" + cTabla + "'::regclass AND attnum > 0 AND NOT attisdropped "
                               "ORDER BY attnum";
    Resultado tipos(PQexec(h, cTipos.c_str()));
    exigir(h, tipos, "tipos");
    Resultado filas(PQexecParams(h, ("SELECT * FROM " + cTabla + " WHERE " + cWhere + " ORDER BY id").c_str(),
                                 int(aValores.size()), nullptr, aValores.data(), nullptr, nullptr, 0));
    exigir(h, filas, "filas");
    std::vector<int> aCols;
    for (int c = 0; c < PQntuples(tipos.r); ++c) {
        const std::string n = PQgetvalue(tipos.r, c, 0);
        if (n == "id")
            continue;
        if (n == "numfac")
            t.nNumero = int(t.aColumnas.size());
        if (n == "testigo")
            t.nTestigo = int(t.aColumnas.size());
        t.aColumnas.push_back(n);
        t.aTipos.push_back(PQgetvalue(tipos.r, c, 1));
        aCols.push_back(PQfnumber(filas.r, n.c_str()));
    }
    for (int f = 0; f < PQntuples(filas.r); ++f) {
        std::vector<std::optional<std::string>> fila;
        for (int c : aCols)
            fila.push_back(PQgetisnull(filas.r, f, c) ? std::nullopt : std::optional<std::string>(PQgetvalue(filas.r, f, c)));
        t.aFilas.push_back(std::move(fila));
    }
    return t;
}

DocPlano leerDocumento(PGconn* h, qint64 nId, const std::string& cClaveBloqueo, const std::string& cTablas)
{
    const std::string cId = std::to_string(nId);
    Resultado k(PQexec(h, ("SELECT tipodoc, seriefac, numfac FROM faccli WHERE id = " + cId).c_str()));
    exigir(h, k, "cabecera");
    if (PQntuples(k.r) != 1)
        throw banco::Fallo("no se encuentra el documento guardado");
    DocPlano d;
    d.cTipo = PQgetvalue(k.r, 0, 0);
    d.cSerie = PQgetvalue(k.r, 0, 1);
    d.cClaveBloqueo = cClaveBloqueo;
    d.cTablas = cTablas;
    const std::vector<const char*> v = {PQgetvalue(k.r, 0, 0), PQgetvalue(k.r, 0, 1), PQgetvalue(k.r, 0, 2)};
    const std::string cDoc = "tipodoc = $1 AND seriefac = $2 AND numfac = $3";
    d.cab = leerTabla(h, "faccli", "id = $1", {cId.c_str()});
    d.lin = leerTabla(h, "lineasdoc", cDoc, v);
    d.vto = leerTabla(h, "vencimientos", cDoc, v);
    d.pag = leerTabla(h, "histcobpag", cDoc, v);
    return d;
}

// An element of an array literal.
void elemento(std::string& c, const std::optional<std::string>& v)
{
    if (!v) {
        c += "NULL";
        return;
    }
    c += '"';
    for (char ch : *v) {
        if (ch == '"' || ch == '\\')
            c += '\\';
        c += ch;
    }
    c += '"';
}

// The value of a row's column: the new number and token where they go.
std::optional<std::string> valor(const TablaPlana& t, size_t f, size_t c, const std::string& cNumero,
                                 const std::string& cTestigo)
{
    if (int(c) == t.nNumero)
        return cNumero;
    if (int(c) == t.nTestigo)
        return cTestigo;
    return t.aFilas[f][c];
}

// A save's token: 32 hexadecimal digits.
std::string testigo()
{
    static std::mt19937_64 azar{std::random_device{}()};
    char c[33];
    std::snprintf(c, sizeof c, "%016llx%016llx", (unsigned long long)azar(), (unsigned long long)azar());
    return c;
}

// The rows with the new number, in one statement: one row by VALUES, more
// as one array per column (a VALUES list of thousands of parameters costs
// the server more to prepare than the rows to write). RETURNING id when asked.
bool insertar(PGconn* h, const TablaPlana& t, const std::string& cNumero, const std::string& cTestigo, bool lId,
              std::string* cId = nullptr)
{
    if (t.aFilas.empty())
        return true;
    std::string cSql = "INSERT INTO " + t.cTabla + " (";
    for (size_t c = 0; c < t.aColumnas.size(); ++c)
        cSql += (c ? "," : "") + t.aColumnas[c];
    cSql += ") ";
    std::vector<std::string> aTextos;
    std::vector<const char*> aValores;
    if (t.aFilas.size() == 1) {
        cSql += "VALUES (";
        aTextos.resize(t.aColumnas.size());
        for (size_t c = 0; c < t.aColumnas.size(); ++c) {
            cSql += (c ? ",$" : "$") + std::to_string(c + 1);
            const auto v = valor(t, 0, c, cNumero, cTestigo);
            if (v)
                aTextos[c] = *v;
            aValores.push_back(v ? aTextos[c].c_str() : nullptr);
        }
        cSql += ")";
    } else {
        cSql += "SELECT * FROM unnest(";
        aTextos.resize(t.aColumnas.size());
        for (size_t c = 0; c < t.aColumnas.size(); ++c) {
            std::string& a = aTextos[c];
            a = "{";
            for (size_t f = 0; f < t.aFilas.size(); ++f) {
                if (f)
                    a += ',';
                elemento(a, valor(t, f, c, cNumero, cTestigo));
            }
            a += '}';
            cSql += (c ? ",$" : "$") + std::to_string(c + 1) + "::" + t.aTipos[c] + "[]";
            aValores.push_back(a.c_str());
        }
        cSql += ")";
    }
    if (lId)
        cSql += " RETURNING id";
    Resultado r(PQexecParams(h, cSql.c_str(), int(aValores.size()), nullptr, aValores.data(), nullptr, nullptr, 0));
    if (!r.ok()) {
        std::fprintf(stderr, "%s: %s", t.cTabla.c_str(), PQerrorMessage(h));
        return false;
    }
    if (cId && PQntuples(r.r) > 0)
        *cId = PQgetvalue(r.r, 0, 0);
    return true;
}

enum class Grabado { Ok, Ocupado, Fallo };

// The statements of the page's read-back, sent in one pipeline; true when
// every one answered.
bool leerPagina(PGconn* h, const std::string& cId, const DocPlano& d, const std::string& cNumero)
{
    std::string cArticulo; // of the first line
    const auto it = std::find(d.lin.aColumnas.begin(), d.lin.aColumnas.end(), "codart");
    if (!d.lin.aFilas.empty() && it != d.lin.aColumnas.end())
        cArticulo = d.lin.aFilas.front()[size_t(it - d.lin.aColumnas.begin())].value_or("");
    while (!cArticulo.empty() && cArticulo.back() == ' ')
        cArticulo.pop_back();
    const std::vector<std::pair<const char*, std::vector<const char*>>> aLecturas = {
        {"SELECT * FROM faccli WHERE id = $1", {cId.c_str()}},
        {"SELECT * FROM lineasdoc WHERE tipodoc = $1 AND seriefac = $2 AND numfac = $3 ORDER BY lineafra, id",
         {d.cTipo.c_str(), d.cSerie.c_str(), cNumero.c_str()}},
        {"SELECT * FROM vencimientos WHERE tipodoc = $1 AND seriefac = $2 AND numfac = $3 ORDER BY nvto, id",
         {d.cTipo.c_str(), d.cSerie.c_str(), cNumero.c_str()}},
        {"SELECT * FROM histcobpag WHERE tipodoc = $1 AND seriefac = $2 AND numfac = $3 ORDER BY nvto, id",
         {d.cTipo.c_str(), d.cSerie.c_str(), cNumero.c_str()}},
        {"SELECT a.numfoto, f.foto FROM articu a LEFT JOIN fotos f ON (f.numfoto = a.numfoto) WHERE a.codart = $1",
         {cArticulo.c_str()}}};
    if (!PQenterPipelineMode(h))
        return false;
    for (const auto& [cSql, aValores] : aLecturas)
        if (!PQsendQueryParams(h, cSql, int(aValores.size()), nullptr, aValores.data(), nullptr, nullptr, 0))
            return false;
    PQpipelineSync(h);
    bool lOk = true;
    for (size_t i = 0; i < aLecturas.size(); ++i) {
        Resultado r(PQgetResult(h));
        lOk = lOk && PQresultStatus(r.r) == PGRES_TUPLES_OK;
        while (PGresult* otro = PQgetResult(h))
            PQclear(otro);
    }
    Resultado fin(PQgetResult(h)); // the end of the pipeline
    lOk = lOk && PQresultStatus(fin.r) == PGRES_PIPELINE_SYNC;
    PQexitPipelineMode(h);
    return lOk;
}

// One document written as the controller writes it, by the plainest means:
// the series lock, the number, the rows, COMMIT and the document read again.
Grabado grabarPlano(PGconn* h, const DocPlano& d)
{
    Resultado(PQexec(h, "BEGIN"));
    // The same table locks as the controller (they keep a whole-table process
    // from starting while a document is being written).
    if (!d.cTablas.empty() &&
        !Resultado(PQexec(h, ("LOCK TABLE " + d.cTablas + " IN ROW EXCLUSIVE MODE").c_str())).ok()) {
        Resultado(PQexec(h, "ROLLBACK"));
        return Grabado::Fallo;
    }
    const char* aLock[] = {d.cClaveBloqueo.c_str()};
    Resultado lock(PQexecParams(h, "SELECT pg_advisory_xact_lock($1::bigint)", 1, nullptr, aLock, nullptr, nullptr, 0));
    if (!lock.ok()) {
        const char* e = PQresultErrorField(lock.r, PG_DIAG_SQLSTATE);
        Resultado(PQexec(h, "ROLLBACK"));
        return e && std::string(e) == "55P03" ? Grabado::Ocupado : Grabado::Fallo;
    }
    const char* aSerie[] = {d.cTipo.c_str(), d.cSerie.c_str()};
    Resultado num(PQexecParams(h,
                               "SELECT COALESCE(MAX(numfac), 0) + 1 FROM faccli WHERE tipodoc = $1 AND seriefac = $2 "
                               "AND numfac BETWEEN 1 AND 999998",
                               2, nullptr, aSerie, nullptr, nullptr, 0));
    std::string cId;
    const std::string n = num.ok() && PQntuples(num.r) == 1 ? PQgetvalue(num.r, 0, 0) : "";
    const bool lOk = !n.empty() && [&] {
        const std::string t = testigo();
        return insertar(h, d.cab, n, t, true, &cId) && insertar(h, d.lin, n, t, false) && insertar(h, d.vto, n, t, false) &&
               insertar(h, d.pag, n, t, false);
    }();
    Resultado fin(PQexec(h, lOk ? "COMMIT" : "ROLLBACK"));
    if (!lOk || !fin.ok())
        return Grabado::Fallo;
    // The document read back as the page shows it after the save, in one
    // pipeline (one wait): the header, its lines, due dates and payments,
    // and the photo (number and picture) of the article of the first line.
    return leerPagina(h, cId, d, n) ? Grabado::Ok : Grabado::Fallo;
}

// The plain session: the company's schema and the controller's lock wait.
PGconn* conectarPlano(const QString& cConninfo)
{
    PGconn* h = PQconnectdb(cConninfo.toUtf8().constData());
    if (PQstatus(h) != CONNECTION_OK)
        throw banco::Fallo(std::string("sin conexión: ") + PQerrorMessage(h));
    Resultado(PQexec(h, "SET search_path TO empresa_empresa"));
    Resultado(PQexec(h, "SET lock_timeout = '2000ms'"));
    return h;
}

// ------------------------------------------------------------- our side

// A form with its controller and the typed lines of one document, set
// again on each new document (typing them is not part of saving).
struct Terminal {
    std::unique_ptr<TInterfazGuion> ui;
    std::unique_ptr<FormDocPrueba> f;
    QList<TFila> aLineas;

    Terminal(const QString& cConninfo, int nLineas)
    {
        ui = std::make_unique<TInterfazGuion>();
        setUI(ui.get());
        f = std::make_unique<FormDocPrueba>(cConninfo);
        if (!f->lOk || !f->mant->nuevo())
            throw banco::Fallo("el formulario de documentos no se abre");
        const char* aCodigos[] = {"A1", "A2", "A3"};
        for (int i = 0; i < nLineas; ++i)
            if (!f->linea(QString::fromLatin1(aCodigos[i % 3]), TDecimal(i % 7 + 1)))
                throw banco::Fallo("no se ha podido teclear una línea");
        aLineas = f->gLin->aFilas();
        f->mant->cancelar();
    }
    ~Terminal()
    {
        f.reset();
        setUI(nullptr);
    }

    void preparar()
    {
        f->mant->nuevo();
        f->gLin->setFilas(aLineas);
        f->gLin->setModified(true);
        f->mant->calcDocumento();
        const TDecimal nTotal = f->mant->cab("tfaccl").toDecimal();
        f->vencimiento(1, nTotal, TReloj::hoy(), nTotal);
        f->pago(1, nTotal);
    }

    Grabado grabar()
    {
        ui->olvidar();
        if (f->mant->grabar())
            return Grabado::Ok;
        const bool lOcupado = ui->textos().join(u' ').contains(QStringLiteral("está ocupado por otro usuario"));
        if (f->cab->lAppend)
            f->mant->cancelar();
        return lOcupado ? Grabado::Ocupado : Grabado::Fallo;
    }

    // The tables the controller's save locks first, as LOCK TABLE takes them.
    std::string tablasBloqueo() const
    {
        return f->cab->oProceso ? f->cab->oProceso->aMySQLtables().join(u',').toStdString() : std::string();
    }

    // The series lock's key of the document being written.
    std::string claveBloqueo() const
    {
        TSerieNumeros s;
        s.cTabla = QStringLiteral("faccli");
        s.cCampo = QStringLiteral("numfac");
        s.aClave = {{QStringLiteral("tipodoc"), TValor(f->mant->cab("tipodoc").toTexto().trimmed())},
                    {QStringLiteral("seriefac"), TValor(f->mant->cab("seriefac").toTexto().trimmed())}};
        return std::to_string(TPGconnection::claveAsesor(TNumerador(f->p->oMySQL.get(), s).claveBloqueo()));
    }
};

// --------------------------------------------------- terminals at once

// A child process: gets ready, says "LISTO", then for each line "n" read
// saves n documents and answers "HECHO start end saved busy" (nanoseconds
// of the monotonic clock).
template <class F>
int servirHijo(F grabarUno)
{
    std::cout << "LISTO" << std::endl;
    std::string cLinea;
    while (std::getline(std::cin, cLinea)) {
        const int n = std::atoi(cLinea.c_str());
        if (n <= 0)
            break;
        long nOk = 0, nOcupados = 0;
        const auto t0 = banco::Reloj::now();
        for (int i = 0; i < n; ++i) {
            const Grabado g = grabarUno();
            nOk += g == Grabado::Ok;
            nOcupados += g == Grabado::Ocupado;
        }
        const auto t1 = banco::Reloj::now();
        std::cout << "HECHO " << t0.time_since_epoch().count() << ' ' << t1.time_since_epoch().count() << ' ' << nOk
                  << ' ' << nOcupados << std::endl;
    }
    return 0;
}

struct Grupo {
    std::vector<std::unique_ptr<QProcess>> aHijos;
    long nOcupados = 0; // over every counted round

    Grupo(const QStringList& aArgs, int n)
    {
        for (int k = 0; k < n; ++k) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(), aArgs);
            aHijos.push_back(std::move(p));
        }
        for (auto& p : aHijos)
            if (linea(*p) != "LISTO")
                throw banco::Fallo("un proceso hijo no ha arrancado");
    }
    ~Grupo()
    {
        for (auto& p : aHijos) {
            p->write("0\n");
            p->closeWriteChannel();
            if (!p->waitForFinished(30000))
                p->kill();
        }
    }

    static QByteArray linea(QProcess& p)
    {
        while (!p.canReadLine())
            if (!p.waitForReadyRead(300000))
                return {};
        return p.readLine().trimmed();
    }

    // Every child saves n documents from one start; documents per second.
    double ronda(int n)
    {
        for (auto& p : aHijos)
            p->write(QByteArray::number(n) + '\n');
        long long t0 = 0, t1 = 0;
        long nOk = 0;
        for (auto& p : aHijos) {
            const QList<QByteArray> a = linea(*p).split(' ');
            if (a.size() != 5 || a[0] != "HECHO")
                throw banco::Fallo("un proceso hijo no ha terminado su ronda");
            t0 = t0 == 0 ? a[1].toLongLong() : std::min(t0, a[1].toLongLong());
            t1 = std::max(t1, a[2].toLongLong());
            nOk += a[3].toLong();
            nOcupados += a[4].toLong();
        }
        if (nOk == 0)
            throw banco::Fallo("ningún documento grabado");
        return double(nOk) / (double(t1 - t0) / 1e9);
    }
};

// ---------------------------------------------------------- the figures

struct Entorno {
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<Terminal> factura;
    PGconn* plano = nullptr;
    DocPlano factura50, ticket10;
    qint64 nIdTicket = 0;

    Entorno()
    {
        bd = std::make_unique<BaseDatosPrueba>();
        QString cError;
        if (!bd->ok() || !DATOSDOCUMENTOS(*bd, &cError))
            throw banco::Fallo("sin servidor de pruebas: " + (bd->error() + cError).toStdString());
        plano = conectarPlano(bd->conninfo());
        // A 10-line ticket and a 50-line invoice saved by the controller:
        // the rows the plain script writes again.
        {
            Terminal t(bd->conninfo(), kLineasTicket);
            t.preparar();
            if (t.grabar() != Grabado::Ok)
                throw banco::Fallo("el ticket de muestra no se graba");
            nIdTicket = t.f->cab->Recno();
            ticket10 = leerDocumento(plano, nIdTicket, t.claveBloqueo(), t.tablasBloqueo());
        }
        factura = std::make_unique<Terminal>(bd->conninfo(), kLineasFactura);
        factura->preparar();
        if (factura->grabar() != Grabado::Ok)
            throw banco::Fallo("la factura de muestra no se graba");
        factura50 = leerDocumento(plano, factura->f->cab->Recno(), factura->claveBloqueo(), factura->tablasBloqueo());
    }
    ~Entorno()
    {
        if (plano)
            PQfinish(plano);
        factura.reset();
        bd.reset(); // drops the database
    }
};

std::unique_ptr<Entorno> entorno;

Entorno& env()
{
    if (!entorno)
        entorno = std::make_unique<Entorno>();
    return *entorno;
}

// What one save sends, counted on a save of its own before the rounds
// (tracing costs time, the rounds are not traced).
banco::TrazaPG::Cuenta cuentaNuestra, cuentaPlana;

void contar()
{
    Entorno& e = env();
    e.factura->preparar();
    {
        banco::TrazaPG t(e.factura->f->p->oMySQL->hCon());
        if (e.factura->grabar() != Grabado::Ok)
            throw banco::Fallo("la factura no se graba: " + e.factura->ui->textos().join(u'|').toStdString());
        cuentaNuestra = t.cuenta();
    }
    banco::TrazaPG t(e.plano);
    if (grabarPlano(e.plano, e.factura50) != Grabado::Ok)
        throw banco::Fallo("la escritura directa ha fallado");
    cuentaPlana = t.cuenta();
}

double rondaFacturaNuestra()
{
    Entorno& e = env();
    std::vector<double> aMs;
    for (int i = 0; i < kGrabacionesPorRonda; ++i) {
        e.factura->preparar();
        Grabado g = Grabado::Fallo;
        aMs.push_back(banco::ms([&] { g = e.factura->grabar(); }));
        if (g != Grabado::Ok)
            throw banco::Fallo("la factura no se graba: " + e.factura->ui->textos().join(u'|').toStdString());
    }
    return banco::mediana(aMs);
}

double rondaFacturaPlana()
{
    Entorno& e = env();
    std::vector<double> aMs;
    for (int i = 0; i < kGrabacionesPorRonda; ++i) {
        Grabado g = Grabado::Fallo;
        aMs.push_back(banco::ms([&] { g = grabarPlano(e.plano, e.factura50); }));
        if (g != Grabado::Ok)
            throw banco::Fallo("la escritura directa ha fallado");
    }
    return banco::mediana(aMs);
}

void registrarTerminales(int n, int nPorRonda)
{
    auto nuestros = std::make_shared<std::unique_ptr<Grupo>>();
    auto planos = std::make_shared<std::unique_ptr<Grupo>>();
    banco::registrar({
        .cNombre = "ticket10_" + std::to_string(n) + (n == 1 ? "_terminal" : "_terminales"),
        .cUnidad = "tickets/s",
        .nuestro = [=] { return (*nuestros)->ronda(nPorRonda); },
        .base = [=] { return (*planos)->ronda(nPorRonda); },
        .lRitmo = true,
        .preparar =
            [=] {
                Entorno& e = env();
                *nuestros = std::make_unique<Grupo>(QStringList{"--terminal", e.bd->nombre()}, n);
                *planos = std::make_unique<Grupo>(
                    QStringList{"--cliente", e.bd->nombre(), QString::number(e.nIdTicket),
                                QString::fromStdString(e.ticket10.cClaveBloqueo),
                                QString::fromStdString(e.ticket10.cTablas)},
                    n);
                (*nuestros)->nOcupados = (*planos)->nOcupados = 0;
            },
        .datos =
            [=] {
                // The warm-up's busy answers count too: there should be none.
                std::vector<banco::Dato> a{{"ocupados", double((*nuestros)->nOcupados), double((*planos)->nOcupados), ""}};
                nuestros->reset();
                planos->reset();
                return a;
            },
    });
}

int hijo(const QStringList& a)
{
    const QString cConninfo = ServidorPrueba::delEntorno().conninfo(a.at(2));
    try {
        if (a.at(1) == u"--terminal" && a.size() == 3) {
            Terminal t(cConninfo, kLineasTicket);
            return servirHijo([&] {
                t.preparar();
                return t.grabar();
            });
        }
        if (a.at(1) == u"--cliente" && a.size() == 6) {
            PGconn* h = conectarPlano(cConninfo);
            const DocPlano d = leerDocumento(h, a.at(3).toLongLong(), a.at(4).toStdString(), a.at(5).toStdString());
            const int r = servirHijo([&] { return grabarPlano(h, d); });
            PQfinish(h);
            return r;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "uso: bench_documentos --terminal BASEDATOS | --cliente BASEDATOS ID CLAVE TABLAS\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() > 1 && (a.at(1) == u"--terminal" || a.at(1) == u"--cliente"))
        return hijo(a);

    banco::registrar({
        .cNombre = "factura50_grabar",
        .cUnidad = "ms",
        .nuestro = rondaFacturaNuestra,
        .base = rondaFacturaPlana,
        .nRondas = 9,
        .nObjetivo = 1.3,
        .preparar = contar,
        .datos =
            [] {
                return std::vector<banco::Dato>{
                    {"sentencias por grabación", double(cuentaNuestra.nSentencias), double(cuentaPlana.nSentencias), ""},
                    {"de ellas SAVEPOINT/RELEASE", double(cuentaNuestra.nSavepoints), double(cuentaPlana.nSavepoints),
                     ""},
                    {"viajes al servidor por grabación", double(cuentaNuestra.nViajes), double(cuentaPlana.nViajes), ""},
                    {"de ellos tras el COMMIT (relectura)", double(cuentaNuestra.nViajes - cuentaNuestra.nViajesHastaCommit),
                     double(cuentaPlana.nViajes - cuentaPlana.nViajesHastaCommit), ""}};
            },
    });
    registrarTerminales(1, 40);
    registrarTerminales(8, 10);

    return banco::principal(argc, argv, [] { entorno.reset(); });
}
