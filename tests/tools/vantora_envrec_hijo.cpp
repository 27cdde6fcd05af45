// A receiving terminal of the exchange tests, run as a child process so that
// two receives of one folder really run at once, each with its own global
// context, connections and user interface:
//   vantora_envrec_hijo BASEDATOS TERMINAL AJUSTES [ftp]
//       receives every package of its location's exchange folder (with
//       "ftp": of the FTP server of its settings; the review accepted), then
//       prints "MSG text" for each message shown (line
//       breaks as " / ") and "APLICADOS n"; ends with 0 when it could start.
// The server comes from VANTORA_TEST_PG* as for the tests.
#include "FormDocPrueba.h"

#include "base/TInterfazGuion.h"
#include "exchange/TrecibirTPVinCENTRAL.h"
#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

void salida(const QString& c)
{
    std::fputs(qPrintable(c + u'\n'), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const bool lFtp = a.size() == 5 && a.at(4) == u"ftp";
    if (a.size() != 4 && !lFtp) {
        std::fprintf(stderr, "uso: vantora_envrec_hijo BASEDATOS TERMINAL AJUSTES [ftp]\n");
        return 2;
    }
    TInterfazGuion ui;
    ui.onFallo = [](const QString& c) { std::fprintf(stderr, "pregunta sin respuesta: %s\n", qPrintable(c)); };
    setUI(&ui);
    bool lOk = false;
    auto p = CONTEXTOPRUEBA(ServidorPrueba::delEntorno().conninfo(a.at(1)), &lOk);
    if (!lOk) {
        std::fprintf(stderr, "sin conexión\n");
        return 1;
    }
    TrecibirTPVinCENTRAL r(p->oMySQL.get(), p->oZorvConexion.get(), a.at(2));
    r.oConfig = TConfigEnviaRecibe::leer(a.at(3));
    // The parent holds the received tables until both receives wait on them;
    // on a loaded machine the second may start long after the first.
    r.nMsEsperaBloqueo = 150000;
    if (!r.New() || !r.create()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.cError));
        return 1;
    }
    ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [](QVariantMap&) { return 1; });
    const int n = r.recibirTodos(lFtp ? r.downloadZipFromFtp() : r.getFilesDisk(), lFtp);
    for (const TMensajeVisto& v : ui.vistos())
        if (v.tipo == u"info" || v.tipo == u"stop" || v.tipo == u"alerta")
            salida(QStringLiteral("MSG ") + QString(v.texto).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")));
    salida(QStringLiteral("APLICADOS %1").arg(n));
    r.end();
    oP = nullptr;
    return 0;
}
