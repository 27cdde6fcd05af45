// A touch terminal of the point-of-sale tests, run as a child process so
// that it has a global context, a connection and a user interface of its
// own:
//   vantora_tpv_hijo BASEDATOS TERMINAL mesas|rapida CANTIDAD N
//       charges N tickets of one line of article A3 (CANTIDAD units), on
//       table 100 + CANTIDAD or on the terminal's quick-sale account, paid
//       in cash; prints "OK i numero" or "ERROR i texts" for each and ends
//       with 0 when every charge went through.
//   vantora_tpv_hijo BASEDATOS TERMINAL mesa MESA RONDAS SEMILLA
//       RONDAS times: opens table MESA, adds a line of article A3 (1 to 5
//       units), and leaves the table or (one round in four, by SEMILLA)
//       charges it. Prints one line a round: "GUARDADO i units",
//       "COBRADO i units number", or "FALLO i units" (the edit is then
//       dropped); and "MSG i text" for every message shown in the round, so
//       that the caller can match what was said with what was stored.
//   vantora_tpv_hijo BASEDATOS TERMINAL dejar MESA UNIDADES
//       opens table MESA, adds a line of UNIDADES of article A3 and leaves
//       the table; prints "GUARDADO" or "FALLO texts".
//   vantora_tpv_hijo BASEDATOS TERMINAL sonar MESA LINEAS
//       opens table MESA and rings up LINEAS lines of one unit (articles
//       A2 and A3 in turn), prints "LISTO" and waits to be killed.
//   vantora_tpv_hijo BASEDATOS TERMINAL sonarydejar|sonarycobrar MESA LINEAS
//       the same, then leaves (or charges, in cash) the table and dies
//       (exit 9) the moment its save is stored, before anything else.
//   vantora_tpv_hijo BASEDATOS TERMINAL lineas MESA LINEAS
//       opens table MESA, rings up LINEAS lines of one unit (articles A2
//       and A3 in turn), each timed, and leaves the table; prints "MS"
//       and the median milliseconds of a line, or "FALLO texts".
//   vantora_tpv_hijo BASEDATOS TERMINAL arrancar si|no
//       starts as the terminal does, answering the question about lines
//       left unstored (if any) as told; prints "VISTO kind text" for every
//       message and question, then "FIN".
// The server comes from VANTORA_TEST_PG* as for the tests.
#include "FormDocPrueba.h"

#include "base/TInterfazGuion.h"
#include "pos/TMantCobrosTPV.h"
#include "pos/TMantRestauracion.h"
#include "support/BaseDatosPrueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <cstdlib>

namespace {

void salida(const QString& c)
{
    std::fputs(qPrintable(c + u'\n'), stdout);
    std::fflush(stdout);
}

// The payment dialog answered once: all in cash, accepted without printing.
void cobroTodoEfectivo(TInterfazGuion& ui)
{
    ui.responderDialogo(DLG_COBROS, [](QVariantMap& d) {
        TMantCobrosTPV c(*d.value(QStringLiteral("mant")).value<TMantTPV*>());
        c.setTodoEfectivo();
        if (!c.aceptarCobro(false))
            return 0;
        d.insert(QStringLiteral("cobrado"), QVariant::fromValue(c.getTotalCobro()));
        d.insert(QStringLiteral("cambio"), QVariant::fromValue(c.getCambio()));
        return 1;
    });
}

} // namespace

// One terminal on one shared table (see the header). Units this terminal
// rang up and was not yet told were saved are "in hand": a save refused for
// another terminal's change keeps its lines for the table, and they are
// reported with the save that stores them.
int mesa(TMantRestauracion& m, TInterfazGuion& ui, int nMesa, int nRondas, quint32 nSemilla)
{
    QRandomGenerator r(nSemilla);
    ui.onFallo = [](const QString&) {};
    int nEnMano = 0;
    for (int i = 1; i <= nRondas; ++i) {
        ui.olvidar();
        ui.nuevaAccion();
        const int nUnidades = 1 + int(r.bounded(5));
        const bool lCobrar = r.bounded(4) == 0;
        m.setVisor(QString::number(nMesa));
        bool lOk = m.ClickBtnMesas();
        if (lOk) {
            m.setVisor(QString::number(nUnidades));
            lOk = m.ClickBtnImage(QStringLiteral("A3"));
            if (lOk)
                nEnMano += nUnidades;
        }
        // Lines waiting from a refused save are left with the table, not charged.
        if (lOk && lCobrar && nEnMano == nUnidades) {
            cobroTodoEfectivo(ui);
            ui.nuevaAccion();
            lOk = m.ClickBtnCobros();
            if (lOk)
                salida(QStringLiteral("COBRADO %1 %2 %3").arg(i).arg(nEnMano).arg(m.lastSaveNumfac));
        } else if (lOk) {
            ui.nuevaAccion();
            m.setVisor(QStringLiteral("0"));
            lOk = m.ClickBtnMesas();
            if (lOk)
                salida(QStringLiteral("GUARDADO %1 %2").arg(i).arg(nEnMano));
        }
        for (const TMensajeVisto& v : ui.vistos())
            if (v.tipo != u"dialogo")
                salida(QStringLiteral("MSG %1 ").arg(i) + QString(v.texto).replace(u'\r', u' ').replace(u'\n', u' '));
        if (lOk) {
            nEnMano = 0;
        } else {
            salida(QStringLiteral("FALLO %1 %2").arg(i).arg(m.mesaApartada() == 0 ? nEnMano : 0));
            // What was not saved nor put aside is dropped: the next round starts afresh.
            if (m.mesaApartada() == 0)
                nEnMano = 0;
            if (m.numeroAbierto() != 0)
                m.cancelar();
            m.setVisor(QStringLiteral("0"));
            m.ClickBtnMesas();
        }
    }
    // Lines still waiting at the end were never stored.
    if (nEnMano > 0)
        salida(QStringLiteral("APARTADAS %1").arg(nEnMano));
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6 && !(a.size() == 7 && a.at(3) == u"mesa") && !(a.size() == 5 && a.at(3) == u"arrancar")) {
        std::fprintf(stderr, "uso: vantora_tpv_hijo BASEDATOS TERMINAL mesas|rapida CANTIDAD N | "
                             "BASEDATOS TERMINAL mesa MESA RONDAS SEMILLA | BASEDATOS TERMINAL dejar MESA UNIDADES\n");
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
    if (a.at(3) == u"arrancar") {
        // The unstored lines are looked for once the terminal is known, as
        // the sale screen does when it opens.
        ui.onFallo = [](const QString&) {};
        ui.responder(a.at(4) == u"si");
        m->recuperarDiario();
        for (const TMensajeVisto& v : ui.vistos())
            salida(QStringLiteral("VISTO ") + v.tipo + u' ' + QString(v.texto).replace(u'\r', u' ').replace(u'\n', u' '));
        salida(QStringLiteral("FIN"));
        setUI(nullptr);
        return 0;
    }
    if (a.at(3) == u"lineas") {
        m->setVisor(a.at(4));
        bool lOk = m->ClickBtnMesas();
        std::vector<double> aMs;
        for (int i = 0; lOk && i < a.at(5).toInt(); ++i) {
            QElapsedTimer t;
            t.start();
            lOk = m->ClickBtnImage(i % 2 == 0 ? QStringLiteral("A2") : QStringLiteral("A3"));
            aMs.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        m->setVisor(QStringLiteral("0"));
        lOk = lOk && m->ClickBtnMesas();
        if (!lOk || aMs.empty()) {
            salida(QStringLiteral("FALLO ") + ui.textos().join(u'|'));
            return 1;
        }
        std::sort(aMs.begin(), aMs.end());
        salida(QStringLiteral("MS %1").arg(aMs[aMs.size() / 2], 0, 'f', 3));
        setUI(nullptr);
        return 0;
    }
    if (a.at(3) == u"sonar" || a.at(3) == u"sonarydejar" || a.at(3) == u"sonarycobrar") {
        m->setVisor(a.at(4));
        bool lOk = m->ClickBtnMesas();
        for (int i = 0; lOk && i < a.at(5).toInt(); ++i)
            lOk = m->ClickBtnImage(i % 2 == 0 ? QStringLiteral("A2") : QStringLiteral("A3"));
        if (!lOk) {
            salida(QStringLiteral("FALLO ") + ui.textos().join(u'|'));
            return 1;
        }
        if (a.at(3) != u"sonar") {
            m->bTrasGuardarMesa = [] { std::_Exit(9); };
            if (a.at(3) == u"sonarycobrar") {
                cobroTodoEfectivo(ui);
                m->ClickBtnCobros();
            } else {
                m->setVisor(QStringLiteral("0"));
                m->ClickBtnMesas();
            }
            salida(QStringLiteral("FALLO no se guardó ") + ui.textos().join(u'|'));
            return 1;
        }
        salida(QStringLiteral("LISTO"));
        for (;;)
            QThread::sleep(1);
    }
    if (a.at(3) == u"dejar") {
        m->setVisor(a.at(4));
        bool lOk = m->ClickBtnMesas();
        m->setVisor(a.at(5));
        lOk = lOk && m->ClickBtnImage(QStringLiteral("A3"));
        m->setVisor(QStringLiteral("0"));
        lOk = lOk && m->ClickBtnMesas();
        salida(lOk ? QStringLiteral("GUARDADO") : QStringLiteral("FALLO ") + ui.textos().join(u'|'));
        setUI(nullptr);
        return lOk ? 0 : 1;
    }
    if (a.at(3) == u"mesa") {
        const int r = mesa(*m, ui, a.at(4).toInt(), a.at(5).toInt(), a.at(6).toUInt());
        setUI(nullptr);
        return r;
    }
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
        cobroTodoEfectivo(ui);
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
