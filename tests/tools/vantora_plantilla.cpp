// Builds the template database that every database test copies: the
// configuration schema and the first company ("empresa_empresa") with its
// views, functions and triggers, made by the schema engine as the program
// makes them at its first start.
//   vantora_plantilla "host=... port=... user=... dbname=vantora_template"
// The password comes from PGPASSWORD.
#include "db/TCatalogo.h"
#include "db/TEjecutorEsquema.h"
#include "db/TInstaladorSQL.h"
#include "db/TMotorEsquema.h"
#include "db/sqlcompania/TSQLCompania.h"

#include <cstdio>
#include <libpq-fe.h>

namespace {

bool crear(PGconn* hCon, const QString& esquema, const TDefTablas& tablas, bool lVistas)
{
    TEjecutorEsquema ex(hCon);
    TMotorEsquema motor(ex, esquema, tablas);
    if (lVistas) {
        for (const TVistaSQL& v : TSQLCompania::vistas())
            motor.aVistas << v.cNombre;
        motor.fVistasYFunciones = [&](bool, QString* cError) {
            TInstaladorSQL inst(ex, esquema);
            const bool ok = inst.instalar();
            *cError = inst.aErrores().join(QLatin1Char('\n'));
            return ok;
        };
    }
    const TResultadoEsquema r = motor.comprobar();
    for (const TPasoEsquema& p : r.fallidos())
        std::fprintf(stderr, "%s: %s\n  %s\n", qPrintable(p.cObjeto), qPrintable(p.cError), qPrintable(p.cSentencia));
    if (!r.cError.isEmpty())
        std::fprintf(stderr, "%s: %s\n", qPrintable(esquema), qPrintable(r.cError));
    return r.lOk;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: vantora_plantilla \"conninfo\"\n");
        return 2;
    }
    PGconn* hCon = PQconnectdb(argv[1]);
    if (PQstatus(hCon) != CONNECTION_OK) {
        std::fprintf(stderr, "vantora_plantilla: %s", PQerrorMessage(hCon));
        PQfinish(hCon);
        return 1;
    }
    PQsetClientEncoding(hCon, "UTF8");
    PQsetNoticeProcessor(hCon, [](void*, const char*) {}, nullptr);
    const bool ok = crear(hCon, TCatalogo::ESQUEMA_CONFIG, TCatalogo::tablasConfiguracion(), false) &&
                    crear(hCon, TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO), TCatalogo::tablasEmpresa(), true);
    PQfinish(hCon);
    return ok ? 0 : 1;
}
