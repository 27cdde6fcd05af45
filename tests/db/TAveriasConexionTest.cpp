// The connection when the network or the server fails, through a faulty
// relay in front of the real server (tests/fakes/ProxyPG): a host that
// swallows the connection, a server that goes down and comes back.
#include "fakes/ProxyPG.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <QElapsedTimer>
#include <QThread>
#include <vector>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TPGconnection> conexionPorProxy(const BaseDatosPrueba& bd, const ProxyPG& proxy,
                                                const QString& cHost = QStringLiteral("127.0.0.1"))
{
    const ServidorPrueba& s = bd.servidor();
    return std::make_unique<TPGconnection>(cHost, proxy.puerto(), s.user, s.password, bd.nombre(),
                                           QStringLiteral("pruebas"));
}

} // namespace

// A host that accepts and never answers holds the terminal a few seconds at
// most, however many addresses the host name has.
TEST(AveriasConexion, ServidorQueNoContestaEsperaPocosSegundos)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    ProxyPG proxy(bd.servidor().host, bd.servidor().port);
    ASSERT_TRUE(proxy.ok());
    proxy.mudo(true);
    for (const QString& cHost : {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1,127.0.0.1,127.0.0.1")}) {
        SCOPED_TRACE(cHost.toStdString());
        auto c = conexionPorProxy(bd, proxy, cHost);
        c->nMsEsperaConexion = 2000;
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(c->Connect());
        EXPECT_LT(t.elapsed(), 3500);
        EXPECT_GE(t.elapsed(), 1900);
        EXPECT_EQ(c->cErrorConexion(), TPGconnection::TEXTO_SIN_RESPUESTA.arg(2));
    }
    // The same relay answering again: the connection is made as usual.
    proxy.mudo(false);
    auto c = conexionPorProxy(bd, proxy);
    EXPECT_TRUE(c->Connect()) << c->cErrorConexion().toStdString();
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}

namespace {

// The reconnection pauses of a test, restored after it.
struct PausasDePrueba {
    int nMin = TPGconnection::nMsPausaMinima, nMax = TPGconnection::nMsPausaMaxima;
    PausasDePrueba(int a, int b)
    {
        TPGconnection::nMsPausaMinima = a;
        TPGconnection::nMsPausaMaxima = b;
    }
    ~PausasDePrueba()
    {
        TPGconnection::nMsPausaMinima = nMin;
        TPGconnection::nMsPausaMaxima = nMax;
    }
};

} // namespace

// A terminal whose server went away knocks again with growing pauses, never
// longer than the cap, and is back at the first knock after the server is.
TEST(AveriasConexion, ReconexionConPausasCrecientes)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    PausasDePrueba p(100, 800);
    ProxyPG proxy(bd.servidor().host, bd.servidor().port);
    ASSERT_TRUE(proxy.ok());
    auto c = conexionPorProxy(bd, proxy);
    ASSERT_TRUE(c->Connect());
    c->lShowMsgErroresInternos = false;
    proxy.rechazar(true);
    proxy.cortarSesiones();
    const int nAntes = proxy.conexiones();
    QList<qint64> aIntentos;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 4000) {
        const int n = proxy.conexiones();
        EXPECT_FALSE(c->exec(QStringLiteral("SELECT 1")));
        if (proxy.conexiones() > n)
            aIntentos << t.elapsed();
        QThread::msleep(5);
    }
    // A statement every few ms, but only a handful of knocks: 100, 200, 400,
    // then every 800 ms or so.
    EXPECT_EQ(proxy.conexiones() - nAntes, aIntentos.size());
    EXPECT_GE(aIntentos.size(), 4);
    EXPECT_LE(aIntentos.size(), 9);
    for (int i = 1; i < aIntentos.size(); ++i) {
        const qint64 nPausa = aIntentos[i] - aIntentos[i - 1];
        EXPECT_GE(nPausa, 40) << i; // a knock delayed by a busy machine shortens the next gap
        EXPECT_LE(nPausa, 800 + 700) << i; // the cap, and a busy machine's delay
    }
    // The server back: the next knock gets in, within the cap.
    // Counted in knocks, not only in time: a loaded machine delays the knock
    // itself, but the first one after the server is back must get in.
    proxy.rechazar(false);
    const int nAntesVuelta = proxy.conexiones();
    t.restart();
    while (!c->exec(QStringLiteral("SELECT 1")) && t.elapsed() < 5000)
        QThread::msleep(5);
    EXPECT_EQ(proxy.conexiones() - nAntesVuelta, 1);
    EXPECT_LE(t.elapsed(), 800 + 2000);
    EXPECT_TRUE(c->exec(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}

// With the server down, each action of the user tells it once, whatever the
// number of statements the action sends.
TEST(AveriasConexion, ServidorCaidoSeDiceUnaVezPorAccion)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    PausasDePrueba p(100, 400);
    ProxyPG proxy(bd.servidor().host, bd.servidor().port);
    ASSERT_TRUE(proxy.ok());
    auto c = conexionPorProxy(bd, proxy);
    ASSERT_TRUE(c->Connect());
    proxy.caer();
    for (int nAccion = 1; nAccion <= 3; ++nAccion) {
        SCOPED_TRACE(nAccion);
        ui.nuevaAccion();
        for (int i = 0; i < 8; ++i)
            EXPECT_FALSE(c->exec(QStringLiteral("SELECT 1")));
        EXPECT_EQ(int(ui.vistos().size()), nAccion) << ui.textos().join(" | ").toStdString();
        QThread::msleep(150);
    }
    EXPECT_EQ(ui.vistos().back().texto, TQuery::TEXTO_PERDIDA_DEFINITIVA);
    // Work that reports its own failure says nothing here.
    ui.olvidar();
    ui.nuevaAccion();
    {
        TSinAlertas s(*c);
        EXPECT_FALSE(c->exec(QStringLiteral("SELECT 1")));
    }
    EXPECT_TRUE(ui.vistos().empty());
}

// Two connections of one terminal (the company's and the configuration's)
// lose the same server: each action tells it once, whichever connection
// fails first, and a save that told its own loss silences both.
TEST(AveriasConexion, DosConexionesQuePierdenElServidorLoDicenUnaVez)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    PausasDePrueba p(100, 400);
    ProxyPG proxy(bd.servidor().host, bd.servidor().port);
    ASSERT_TRUE(proxy.ok());
    auto a = conexionPorProxy(bd, proxy);
    auto b = conexionPorProxy(bd, proxy);
    ASSERT_TRUE(a->Connect());
    ASSERT_TRUE(b->Connect());
    proxy.caer();
    for (int nAccion = 1; nAccion <= 2; ++nAccion) {
        SCOPED_TRACE(nAccion);
        ui.nuevaAccion();
        EXPECT_FALSE(a->perdidaAvisada());
        // a fails first, then b the next time.
        const std::vector<TPGconnection*> aOrden = nAccion == 1 ? std::vector{a.get(), b.get(), a.get(), b.get()}
                                                               : std::vector{b.get(), a.get(), b.get(), a.get()};
        for (TPGconnection* c : aOrden)
            EXPECT_FALSE(c->exec(QStringLiteral("SELECT 1")));
        EXPECT_EQ(int(ui.vistos().size()), nAccion) << ui.textos().join(" | ").toStdString();
        EXPECT_TRUE(a->perdidaAvisada());
        EXPECT_TRUE(b->perdidaAvisada());
    }
    ui.olvidar();
    ui.nuevaAccion();
    a->marcarPerdidaAvisada();
    EXPECT_FALSE(b->exec(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}
