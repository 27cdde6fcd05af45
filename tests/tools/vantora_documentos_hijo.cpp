// A terminal of the document tests, run as a child process so that it has
// a global context, a connection and a user interface of its own:
//   vantora_documentos_hijo BASEDATOS serie N ETIQUETA
//       saves N tickets of one line in the terminal's default series and
//       prints "OK i numero total lineas cantidad" as the page shows the
//       ticket after the save, "OCUPADO i" or "ERROR i texts" for each (the
//       header's remarks are ETIQUETA-i);
//   vantora_documentos_hijo BASEDATOS matar TABLA
//       starts saving a ticket with lines, a due date and a payment and
//       stops for good just before writing the rows of TABLA, after printing
//       "DENTRO header lines due-dates" as its own transaction sees them.
// The server comes from VANTORA_TEST_PG* as for the tests.
#include "FormDocPrueba.h"

#include "base/TInterfazGuion.h"
#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace {

void salida(const QString& c)
{
    std::fputs(qPrintable(c + u'\n'), stdout);
    std::fflush(stdout);
}

int serie(FormDocPrueba& f, TInterfazGuion& ui, int nDocumentos, const QString& cEtiqueta)
{
    for (int i = 1; i <= nDocumentos; ++i) {
        ui.olvidar();
        const QString cMarca = cEtiqueta + u'-' + QString::number(i);
        bool lOk = f.mant->nuevo();
        f.mant->setCab(QStringLiteral("observa"), cMarca);
        lOk = lOk && f.linea(QStringLiteral("A1"), TDecimal(i % 5 + 1));
        const TDecimal nTotal = f.mant->cab(QStringLiteral("tfaccl")).toDecimal();
        f.vencimiento(1, nTotal, TReloj::hoy(), nTotal);
        f.pago(1, nTotal);
        lOk = lOk && f.mant->grabar();
        if (lOk)
            salida(QStringLiteral("OK %1 %2 %3 %4 %5")
                       .arg(i)
                       .arg(f.mant->cab(QStringLiteral("numfac")).toDecimal().toLongLong())
                       .arg(f.mant->cab(QStringLiteral("tfaccl")).toDecimal().toString(2))
                       .arg(f.gLin->getNumFilas())
                       .arg(f.gLin->getValueColByFila(QStringLiteral("cantidad"), 1).toDecimal().toString(2)));
        else if (ui.textos().join(u' ').contains(QStringLiteral("está ocupado por otro usuario")))
            salida(QStringLiteral("OCUPADO %1").arg(i));
        else
            salida(QStringLiteral("ERROR %1 ").arg(i) + ui.textos().join(u'|').replace(u'\n', u' '));
        if (!lOk && f.cab->lAppend)
            f.mant->cancelar();
    }
    return 0;
}

int matar(FormDocPrueba& f, const QString& cTabla)
{
    TMySQLdataset* d = cTabla == u"lineasdoc" ? f.lin.get() : cTabla == u"vencimientos" ? f.vto.get() : f.his.get();
    d->bPreSave = [&f](TMySQLdataset&) {
        const auto n = [&f](const char* t) {
            return f.valor(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(t))).toDecimal().toLongLong();
        };
        salida(QStringLiteral("DENTRO %1 %2 %3").arg(n("faccli")).arg(n("lineasdoc")).arg(n("vencimientos")));
        for (;;)
            QThread::sleep(60);
        return true;
    };
    f.mant->nuevo();
    f.mant->setCab(QStringLiteral("observa"), QStringLiteral("matado"));
    f.linea(QStringLiteral("A1"), TDecimal(2));
    f.linea(QStringLiteral("A2"), TDecimal(1));
    f.linea(QStringLiteral("A3"), TDecimal(3));
    const TDecimal nTotal = f.mant->cab(QStringLiteral("tfaccl")).toDecimal();
    f.vencimiento(1, nTotal, TReloj::hoy(), nTotal);
    f.pago(1, nTotal);
    salida(QStringLiteral("PID %1").arg(f.p->oMySQL->getClientID()));
    f.mant->grabar();
    salida(QStringLiteral("FIN"));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5 && !(a.size() == 4 && a.at(2) == u"matar")) {
        std::fprintf(stderr, "uso: vantora_documentos_hijo BASEDATOS serie N ETIQUETA | BASEDATOS matar TABLA\n");
        return 2;
    }
    TInterfazGuion ui;
    ui.onFallo = [](const QString& c) { std::fprintf(stderr, "pregunta sin respuesta: %s\n", qPrintable(c)); };
    setUI(&ui);
    FormDocPrueba f(ServidorPrueba::delEntorno().conninfo(a.at(1)));
    if (!f.lOk) {
        std::fprintf(stderr, "sin conexión\n");
        return 1;
    }
    const int r = a.at(2) == u"serie" ? serie(f, ui, a.at(3).toInt(), a.at(4)) : matar(f, a.at(3));
    setUI(nullptr);
    return r;
}
