// A touch terminal of the point-of-sale tests, run as a child process so
// that it has a global context, a connection and a user interface of its
// own:
//   vantora_tpv_hijo BASEDATOS TERMINAL mesas|rapida CANTIDAD N
//       charges N tickets of one line of article A3 (CANTIDAD units), on
//       table 100 + CANTIDAD or on the terminal's quick-sale account, paid
//       in cash; prints "OK i numero" or "ERROR i texts" for each and ends
//       with 0 when every charge went through.
// The server comes from VANTORA_TEST_PG* as for the tests.
#include "FormDocPrueba.h"

#include "base/TInterfazGuion.h"
#include "pos/TMantCobrosTPV.h"
#include "pos/TMantRestauracion.h"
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
    if (a.size() != 6) {
        std::fprintf(stderr, "uso: vantora_tpv_hijo BASEDATOS TERMINAL mesas|rapida CANTIDAD N\n");
        return 2;
    }
    TInterfazGuion ui;
    ui.onFallo = [](const QString& c) { std::fprintf(stderr, "pregunta sin respuesta: %s\n", qPrintable(c)); };
    setUI(&ui);
    TMantRestauracion* m = nullptr;
    FormDocPrueba f(ServidorPrueba::delEntorno().conninfo(a.at(1)), false, [&m](FormDocPrueba* p) {
        auto o = std::make_unique<TMantRestauracion>(p);
        m = o.get();
        return o;
    });
    if (!f.lOk || !m) {
        std::fprintf(stderr, "sin conexión\n");
        return 1;
    }
    // This process is the terminal named.
    f.p->oHardware = std::make_unique<THardware>(a.at(2), QStringList());
    f.p->loadConfiTPV();
    m->nMsEsperaSerie = 20000;
    const bool lRapida = a.at(3) == u"rapida";
    const QString cCantidad = a.at(4);
    const int n = a.at(5).toInt();
    int nFallos = 0;
    for (int i = 1; i <= n; ++i) {
        ui.olvidar();
        bool lOk = true;
        if (lRapida) {
            lOk = m->ClickBtnBarra();
        } else {
            m->setVisor(QString::number(100 + cCantidad.toInt()));
            lOk = m->ClickBtnMesas();
        }
        m->setVisor(cCantidad);
        lOk = lOk && m->ClickBtnImage(QStringLiteral("A3"));
        ui.responderDialogo(DLG_COBROS, [](QVariantMap& d) {
            TMantCobrosTPV c(*d.value(QStringLiteral("mant")).value<TMantTPV*>());
            c.setTodoEfectivo();
            if (!c.aceptarCobro(false))
                return 0;
            d.insert(QStringLiteral("cobrado"), QVariant::fromValue(c.getTotalCobro()));
            d.insert(QStringLiteral("cambio"), QVariant::fromValue(c.getCambio()));
            return 1;
        });
        // Quick sale is charged when it is left.
        lOk = lOk && (lRapida ? m->ClickBtnBarra() : m->ClickBtnCobros());
        if (lOk) {
            salida(QStringLiteral("OK %1 %2").arg(i).arg(m->lastSaveNumfac));
        } else {
            ++nFallos;
            salida(QStringLiteral("ERROR %1 ").arg(i) + ui.textos().join(u'|').replace(u'\n', u' '));
            break;
        }
    }
    setUI(nullptr);
    return nFallos == 0 ? 0 : 1;
}
