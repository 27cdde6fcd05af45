// The import side of the link with the older edition: articles updated or
// added, the date rule, deletions of the articles it no longer has (asked
// with their count, the codes bound as one array), an empty article file
// refused, a bad customer row reported once and its table left as it was.
#include "exchange/TImportVantora.h"
#include "base/TCadenas.h"

#include "accounting/ContaPrueba.h"
#include "exchange/DbfCrudo.h"
#include "exchange/TDbf.h"
#include "base/TRutas.h"
#include "support/GuionPrueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

namespace {

class ImportVantoraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ctx.lOk) << ctx.cError.toStdString();
        ASSERT_TRUE(dir.isValid());
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
            { (rutas::pruebas() + QStringLiteral("/exchange/datos/dbf_oraculo.py")), QStringLiteral("empresa"), dir.path() });
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        ASSERT_TRUE(ctx.sql(QStringLiteral(
            "DELETE FROM articu;"
            "INSERT INTO articu (codart, descart, iva, familia) VALUES ('A''1', 'Viejo', 21, 'F1'), "
            "('LOCAL1', 'Solo aquí', 21, 'F1'), ('LOCAL\"2', 'Otro', 21, 'F2');")));
    }
    QString articulos() const
    {
        return ctx.valor(QStringLiteral("SELECT string_agg(trim(codart) || ':' || iva::float8, ' | ' ORDER BY codart COLLATE \"C\") "
                                        "FROM articu"));
    }
    ContextoConta ctx;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImportVantoraTest, ArticulosYBorrados)
{
    GuionPrueba ui;
    ui.responder(true); // delete the 2 articles missing in the older edition
    TImportVantora o(ctx.con());
    o.cEmpresa = dir.path();
    o.lArticulos = true;
    o.lBorrarArticulos = true;
    ASSERT_TRUE(o.importar(true));
    EXPECT_EQ(o.nModificados, 1);
    EXPECT_EQ(o.nNuevos, 1);
    EXPECT_EQ(o.nBorrados, 2);
    EXPECT_TRUE(ui.vio(QStringLiteral("Se van a borrar 2 artículos")));
    EXPECT_TRUE(ui.vio(TImportVantora::MSG_OK));
    EXPECT_EQ(articulos(), QStringLiteral("A'1:10 | NUEVO:21"));
}

TEST_F(ImportVantoraTest, FechaFamiliaYPaquete)
{
    GuionPrueba ui;
    TImportVantora o(ctx.con());
    o.cEmpresa = dir.path();
    o.lArticulos = true;
    // Changed in the older edition before this date: the local article stays.
    o.dFechaMod = QDate(2024, 6, 1);
    o.lNoFamilia = true;
    o.cFamilia = QStringLiteral("F2");
    ui.responder(true);
    ASSERT_TRUE(o.importar(true));
    EXPECT_EQ(o.nModificados, 0);
    EXPECT_EQ(o.nNuevos, 1);
    EXPECT_EQ(articulos(), QStringLiteral("A'1:21 | LOCAL1:21 | NUEVO:21"));
    // From a received package nothing is deleted.
    ASSERT_TRUE(ctx.sql(QStringLiteral("INSERT INTO articu (codart, descart, iva, familia) VALUES ('F2B', 'x', 4, 'F2');")));
    TImportVantora p(ctx.con());
    p.cEmpresa = dir.path();
    p.lNoFamilia = true;
    p.cFamilia = QStringLiteral("F2");
    p.lArticulos = true;
    ASSERT_TRUE(p.importar(false));
    EXPECT_TRUE(articulos().contains(QStringLiteral("F2B")));
}

TEST_F(ImportVantoraTest, FicheroVacioYClienteMalo)
{
    GuionPrueba ui;
    {
        TDbf a;
        ASSERT_TRUE(a.abrir(dir.filePath(QStringLiteral("articu.dbf")), TDbf::Modo::Escritura));
        ASSERT_TRUE(a.vaciar());
    }
    // With the import of articles ticked or only the deletion of the missing ones.
    for (const bool lArticulos : { true, false }) {
        SCOPED_TRACE(lArticulos);
        ui.olvidar();
        TImportVantora o(ctx.con());
        o.cEmpresa = dir.path();
        o.lArticulos = lArticulos;
        o.lBorrarArticulos = true;
        EXPECT_FALSE(o.importar(true));
        EXPECT_TRUE(ui.vio(TImportVantora::MSG_VACIO));
        EXPECT_EQ(articulos(), QStringLiteral("A'1:21 | LOCAL\"2:21 | LOCAL1:21"));
    }

    // A customer code longer than its column: one message, no customer changed.
    ui.olvidar();
    const QString cAntes = ctx.valor(QStringLiteral("SELECT count(*) FROM cliente"));
    TImportVantora c(ctx.con());
    c.cEmpresa = dir.path();
    c.lClientes = true;
    EXPECT_FALSE(c.importar(true));
    EXPECT_EQ(ui.vistos().size(), 1u);
    EXPECT_TRUE(ui.vio(QStringLiteral("No se ha podido importar cliente.dbf")));
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT count(*) FROM cliente")), cAntes);
    EXPECT_EQ(ARRAYTEXTO({ QStringLiteral("a\"b"), QStringLiteral("c\\d"), QStringLiteral("O'B") }),
        QStringLiteral("{\"a\\\"b\",\"c\\\\d\",\"O'B\"}"));
}

// A table whose header declares a field its type cannot have is refused
// with one message naming the table and the field; nothing is imported.
TEST_F(ImportVantoraTest, TablaMalFormadaSeNombra)
{
    GuionPrueba ui;
    // The customers' table as the company has it, whatever the case of its name.
    const QString cRuta = BUSCARFICHERO(dir.path(), QStringLiteral("cliente.dbf"));
    QFile f(cRuta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(tablaCruda({ { "C_CODIGOC", 'C', 6 }, { "C_RIESGO", 'I', 1 } }, { " C0001\x01" }));
    f.close();
    const QString cAntes = ctx.valor(QStringLiteral("SELECT count(*) FROM cliente"));
    TImportVantora c(ctx.con());
    c.cEmpresa = dir.path();
    c.lClientes = true;
    EXPECT_FALSE(c.importar(true));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_TRUE(ui.vio(TDbf::MSG_CAMPO_LONGITUD.arg(QFileInfo(cRuta).fileName(), QStringLiteral("C_RIESGO"),
                                                     QStringLiteral("I"))
                           .arg(1)));
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT count(*) FROM cliente")), cAntes);
}
