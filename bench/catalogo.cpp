// Schema engine: making the configuration schema and a company from nothing,
// and checking a company that is up to date (what every terminal does when it
// starts), with the statements each sends. No baseline: the figures are
// followed from run to run. Needs the test server (VANTORA_TEST_PG*, set by
// scripts/bench).
#include "db/TCatalogo.h"
#include "db/TEjecutorEsquema.h"
#include "db/TInstaladorSQL.h"
#include "db/TMotorEsquema.h"
#include "db/sqlcompania/TSQLCompania.h"
#include "support/BaseDatosPrueba.h"

#include "banco.h"

#include <cstdio>
#include <memory>

namespace {

struct Base {
    std::unique_ptr<BaseDatosPrueba> bd;
    PGconn* h = nullptr;

    static Base& una()
    {
        static Base b;
        return b;
    }

private:
    Base()
    {
        bd = std::make_unique<BaseDatosPrueba>(QStringLiteral("template0"));
        if (!bd->ok()) {
            std::fprintf(stderr, "Sin servidor: %s\n", qPrintable(bd->error()));
            return;
        }
        h = bd->conectar();
        PQsetClientEncoding(h, "UTF8");
        PQsetNoticeProcessor(h, [](void*, const char*) {}, nullptr); // DROP ... CASCADE lists every table
    }
    ~Base()
    {
        if (h)
            PQfinish(h);
    }
};

// With lVistas the company's views, functions and triggers are part of the
// check, as at the program's start.
TResultadoEsquema comprobar(PGconn* h, const QString& esquema, const TDefTablas& tablas, bool lVistas = false)
{
    TEjecutorEsquema ex(h);
    TMotorEsquema m(ex, esquema, tablas);
    if (lVistas) {
        for (const TVistaSQL& v : TSQLCompania::vistas())
            m.aVistas << v.cNombre;
        m.fVistasYFunciones = [&](bool, QString*) { return TInstaladorSQL(ex, esquema).instalar(); };
    }
    return m.comprobar();
}

const QString EMPRESA = QStringLiteral("empresa_empresa");

PGconn* conexion()
{
    Base& b = Base::una();
    if (!b.h)
        throw banco::Fallo("sin servidor");
    return b.h;
}

// Both schemas made from nothing (with the company's views, functions and
// triggers when lVistas): milliseconds.
double crear(bool lVistas, int* nSentencias)
{
    PGconn* h = conexion();
    TEjecutorEsquema ex(h);
    ex.ejecutar(QStringLiteral("DROP SCHEMA IF EXISTS vantora_config, empresa_empresa CASCADE"));
    TResultadoEsquema c, e;
    const double nMs = banco::ms([&] {
        c = comprobar(h, TCatalogo::ESQUEMA_CONFIG, TCatalogo::tablasConfiguracion());
        e = comprobar(h, EMPRESA, TCatalogo::tablasEmpresa(), lVistas);
    });
    if (!c.lOk || !e.lOk)
        throw banco::Fallo("la creación ha fallado");
    *nSentencias = c.nSentencias + e.nSentencias;
    return nMs;
}

// 0 the configuration schema (8 tables), 1 the company (60 tables), 2 the
// company with its views, functions and triggers (the installer's statements
// go through the same executor and are in the count).
const bool registradas = [] {
    static int nSentenciasCrear[2] = {0, 0};
    for (int nVistas : {0, 1})
        banco::registrar({
            .cNombre = nVistas ? "crear_configuracion_y_empresa_con_vistas" : "crear_configuracion_y_empresa",
            .cUnidad = "ms",
            .nuestro = [nVistas] { return crear(nVistas == 1, &nSentenciasCrear[nVistas]); },
            .nRondas = 5,
            .datos = [nVistas] { return std::vector<banco::Dato>{{"sentencias", double(nSentenciasCrear[nVistas]), NAN, ""}}; },
        });
    static int nSentenciasComprobar[3] = {0, 0, 0};
    const char* aNombres[] = {"comprobar_al_dia/configuracion", "comprobar_al_dia/empresa",
                              "comprobar_al_dia/empresa_con_vistas"};
    for (int k : {0, 1, 2}) {
        const bool lEmpresa = k >= 1;
        const QString esquema = lEmpresa ? EMPRESA : TCatalogo::ESQUEMA_CONFIG;
        const TDefTablas& tablas = lEmpresa ? TCatalogo::tablasEmpresa() : TCatalogo::tablasConfiguracion();
        banco::registrar({
            .cNombre = aNombres[k],
            .cUnidad = "ms",
            .nuestro =
                [=, &tablas] {
                    constexpr int n = 5;
                    double nMs = 0;
                    for (int i = 0; i < n; ++i) {
                        TResultadoEsquema r;
                        nMs += banco::ms([&] { r = comprobar(conexion(), esquema, tablas, k == 2); });
                        if (!r.lOk || !r.sinCambios())
                            throw banco::Fallo("el esquema no estaba al día");
                        nSentenciasComprobar[k] = r.nSentencias;
                    }
                    return nMs / n;
                },
            .nRondas = 7,
            .preparar =
                [=, &tablas] {
                    if (!comprobar(conexion(), esquema, tablas, k == 2).lOk)
                        throw banco::Fallo("no se ha podido crear el esquema");
                },
            .datos =
                [k, n = tablas.size()] {
                    return std::vector<banco::Dato>{{"sentencias", double(nSentenciasComprobar[k]), NAN, ""},
                                                    {"tablas", double(n), NAN, ""}};
                },
        });
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
