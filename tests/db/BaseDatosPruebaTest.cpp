// The test database helper itself: a helper that outlives its thread's kept
// connections (a static one of a benchmark program, destroyed at exit) still
// drops its database instead of hanging on the list already destroyed.
#include "support/BaseDatosPrueba.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

TEST(BaseDatosPrueba, DestruidaDespuesDeLasConexionesDelHilo)
{
    QString cNombre, cError;
    bool lCreada = false, lUsada = false;
    std::thread t([&] {
        // Constructed before the thread's kept connections, so destroyed
        // after them when the thread ends.
        thread_local std::unique_ptr<BaseDatosPrueba> bd;
        bd = std::make_unique<BaseDatosPrueba>();
        lCreada = bd->ok();
        cError = bd->error();
        cNombre = bd->nombre();
        lUsada = lCreada && bd->valor(QStringLiteral("SELECT 1")) == u"1";
    });
    t.join();
    ASSERT_TRUE(lCreada) << cError.toStdString();
    EXPECT_TRUE(lUsada);
    // Dropped by then.
    BaseDatosPrueba otra;
    REQUIERE_BD(otra);
    EXPECT_EQ(otra.valor(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'").arg(cNombre)),
              QStringLiteral("0"));
}
