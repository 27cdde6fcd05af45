#pragma once
// What the master-data tests share: a database of their own with a global
// context on its company ("empresa_empresa") and configuration schemas,
// the scripted user interface, the clock fixed on a day of 2026, and a few
// helpers to read and write rows of the company.
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"

#include "base/TDecimal.h"
#include "base/TFechas.h"
#include "db/TPGconnection.h"
#include "devices/THardware.h"
#include "shell/TPublic.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

inline TDecimal DEC(const char* c)
{
    return TDecimal::val(QString::fromLatin1(c));
}

inline void PrintTo(const TDecimal& d, std::ostream* os)
{
    *os << d.toStdString();
}

inline const QString EMPRESA_PRUEBA = QStringLiteral("empresa_empresa");
inline const QString CONFIG_PRUEBA = QStringLiteral("vantora_config");
inline const QString TERMINAL_PRUEBA = QStringLiteral("TERMINAL-PRUEBA");

class MaestrosPG : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIERE_BD(bd);
        TReloj::fijar(QDateTime(QDate(2026, 3, 10), QTime(10, 15, 30)));
        p.oMySQL = conexion();
        p.oZorvConexion = std::make_unique<TPGconnection>(bd.conninfo(), CONFIG_PRUEBA);
        ASSERT_TRUE(p.oZorvConexion->Connect());
        p.oHardware = std::make_unique<THardware>();
        p.oHardware->idUniqueTerminal = TERMINAL_PRUEBA;
        oP = &p;
    }
    void TearDown() override
    {
        if (oP == &p)
            oP = nullptr;
        TReloj::fijar(QDateTime());
    }
    // Another session on the company schema (another terminal).
    std::unique_ptr<TPGconnection> conexion() const
    {
        auto c = std::make_unique<TPGconnection>(bd.conninfo(), EMPRESA_PRUEBA);
        EXPECT_TRUE(c->Connect());
        return c;
    }
    // SQL on the company schema; the first value of the first row.
    QString sql(const QString& c) const { return bd.valor(QStringLiteral("SET search_path TO empresa_empresa; ") + c); }
    void ejecutar(const QString& c) const
    {
        QString cError;
        EXPECT_TRUE(bd.ejecutar(QStringLiteral("SET search_path TO empresa_empresa; ") + c, &cError))
            << cError.toStdString() << "\n" << c.toStdString();
    }
    void ejecutarConfig(const QString& c) const
    {
        QString cError;
        EXPECT_TRUE(bd.ejecutar(QStringLiteral("SET search_path TO vantora_config; ") + c, &cError))
            << cError.toStdString();
    }

    BaseDatosPrueba bd;
    GuionPrueba ui;
    TPublic p;
};
