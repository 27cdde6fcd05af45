// A line rung up on an open table: the article pressed, the line on the
// screen and the table's unstored lines written to the data folder and
// synced to disk (what lets a killed terminal offer them back).
//   linea_N   N terminals (child processes), each on a table of its own,
//             ringing up 30 lines at the same time: the median
//             milliseconds of one line over the terminals' medians. A
//             touch is some 50 ms; a line must stay well under it.
// Needs a server as the tests do (VANTORA_TEST_PG*, set by scripts/bench).
#include "banco.h"

#include "documents/DatosDocPrueba.h"
#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kLineas = 30;

struct Entorno {
    std::unique_ptr<BaseDatosPrueba> bd;
    bool ok = false;
};

Entorno& entorno()
{
    static Entorno e = [] {
        Entorno r;
        r.bd = std::make_unique<BaseDatosPrueba>();
        if (!r.bd->ok() || !DATOSDOCUMENTOS(*r.bd)) {
            std::fprintf(stderr, "%s\n", qPrintable(r.bd->error()));
            return r;
        }
        r.ok = true;
        return r;
    }();
    return e;
}

// n terminals ringing kLineas lines each, at the same time.
double rondaTerminales(int nTerminales)
{
    Entorno& e = entorno();
    if (!e.ok)
        throw banco::Fallo("sin servidor de pruebas");
    static int nRonda = 0;
    ++nRonda;
    QString cSql = QStringLiteral("INSERT INTO vantora_config.confitpv (nidpc, codigo, descripc, nmodotrabajo) VALUES ");
    for (int k = 0; k < nTerminales; ++k)
        cSql += QStringLiteral("%1('L%2T%3', %4, 'T', 1)").arg(k ? "," : "").arg(nRonda).arg(k).arg(nRonda * 10 + k);
    if (!e.bd->ejecutar(cSql))
        throw banco::Fallo("no se han podido dar de alta los terminales");
    std::vector<std::unique_ptr<QProcess>> aHijos;
    for (int k = 0; k < nTerminales; ++k) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(VANTORA_HIJO_TPV), {e.bd->nombre(), QString("L%1T%2").arg(nRonda).arg(k), "lineas",
                                                    QString::number(k + 1), QString::number(kLineas)});
        aHijos.push_back(std::move(p));
    }
    std::vector<double> aMs;
    for (auto& p : aHijos) {
        p->waitForFinished(-1);
        const QString c = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        if (!c.startsWith(u"MS "))
            throw banco::Fallo(c.toStdString());
        aMs.push_back(c.mid(3).toDouble());
    }
    return banco::mediana(aMs);
}

const bool registradas = [] {
    for (const int n : {1, 8})
        banco::registrar({
            .cNombre = "linea_" + std::to_string(n),
            .cUnidad = "ms",
            .nuestro = [n] { return rondaTerminales(n); },
            .nRondas = 5,
        });
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    (void)registradas;
    return banco::principal(argc, argv, [] { entorno().bd.reset(); });
}
