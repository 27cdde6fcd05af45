// Catalogue-level operations of one connection against the real server.
#include "db/TMySQLcolumn.h"
#include "db/TMySQLserver.h"
#include "db/TPGconnection.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"

#include <gtest/gtest.h>

namespace {

// Holds one connection to the schema "empresa_empresa" and a catalogue server built over it; con
// is declared before srv, so it is constructed first and the pointer srv gets refers to a live
// object.
struct Servidor {
    explicit Servidor(const BaseDatosPrueba& bd) : con(bd.conninfo(), "empresa_empresa"), srv(&con) {}
    // Reads the first value of a query as trimmed text, for comparing server results with plain
    // strings.
    QString valor(const QString& sql) { return con.valor(sql).toTexto().trimmed(); }
    TPGconnection con;
    TMySQLserver srv;
};

} // namespace

TEST(MySQLserver, EsquemasYTablas)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    Servidor s(bd);
    ASSERT_TRUE(s.con.Connect());
    TMySQLserver& srv = s.srv;

    EXPECT_TRUE(srv.GetDatabases().contains("vantora_config"));
    // Schema lookup ignores case: "EMPRESA_EMPRESA" is found, and creating "Empresa_Otra" yields
    // the lower-case "empresa_otra" checked on the next lines.
    EXPECT_TRUE(srv.lExistSchema("EMPRESA_EMPRESA"));
    EXPECT_FALSE(srv.lExistSchema("empresa_otra"));
    EXPECT_TRUE(srv.isNoExistCreateSchema("Empresa_Otra"));
    EXPECT_TRUE(srv.lExistSchema("empresa_otra"));
    EXPECT_TRUE(srv.delSchema("empresa_otra"));
    EXPECT_FALSE(srv.lExistSchema("empresa_otra"));

    const QStringList tablas = srv.GetTables();
    // Every table of the catalogue, and only those.
    EXPECT_EQ(tablas.size(), TCatalogo::tablasEmpresa().size());
    // The catalogue list is expected in sorted order, so callers may search or compare it
    // directly.
    EXPECT_TRUE(std::is_sorted(tablas.begin(), tablas.end()));
    EXPECT_TRUE(srv.lExistTable("empresa_empresa", "ARTICU"));
    EXPECT_FALSE(srv.lExistTable("empresa_empresa", "articulo"));

    // A view is not a table, and no table is made over it.
    ASSERT_TRUE(s.con.exec("CREATE VIEW vcuentas AS SELECT cconta FROM cuentas"));
    EXPECT_TRUE(srv.isView("vcuentas"));
    EXPECT_FALSE(srv.GetTables().contains("vcuentas"));
    // A name already taken by a view is refused rather than replaced by a table.
    EXPECT_FALSE(srv.CreateTable(*TCatalogo::tabla("cuentas"), "vcuentas"));

    // A table from a definition, renamed and dropped.
    ASSERT_TRUE(srv.CreateTable(*TCatalogo::tabla("tallas"), "tallas2"));
    // An empty schema argument is used throughout for the connection's own schema, where "tallas2"
    // was just created.
    EXPECT_EQ(srv.getFieldsTxtComma("", "tallas2"), "nombre,valores");
    EXPECT_TRUE(srv.RenameTable("tallas2", "tallas3"));
    EXPECT_TRUE(srv.lExistTable("", "tallas3"));
    EXPECT_TRUE(srv.DelTable("tallas3"));
    EXPECT_FALSE(srv.lExistTable("", "tallas3"));
    // Clears the recorded messages so the count below sees only the failure of the next call.
    ui.olvidar();
    // Under its own name the table already exists, so creation fails and exactly one message is
    // shown, carrying the server's own text.
    EXPECT_FALSE(srv.CreateTable(*TCatalogo::tabla("tallas")));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().titulo, "Error no se ha creado la tabla");
    EXPECT_TRUE(ui.vistos().front().texto.contains("already exists"));

    // Names that are not plain identifiers never reach SQL.
    EXPECT_FALSE(srv.DelTable("cuentas; DROP SCHEMA vantora_config CASCADE"));
    // A name that is not a plain identifier gives 0 rows instead of running the appended
    // statement.
    EXPECT_EQ(srv.getNumRegistros("cuentas where 1=1; DROP TABLE articu"), 0);
    EXPECT_FALSE(srv.CreateIndex("cuentas", "i", "cconta); DROP TABLE articu; --", false));
    // These two checks prove that none of the three injected statements reached the server.
    EXPECT_TRUE(srv.lExistSchema("vantora_config"));
    EXPECT_TRUE(srv.lExistTable("", "articu"));
}

TEST(MySQLserver, EstructuraEIndices)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    Servidor s(bd);
    ASSERT_TRUE(s.con.Connect());
    TMySQLserver& srv = s.srv;

    // One column of each kind, so the type mapping of SQLstruct can be checked case by case.
    ASSERT_TRUE(s.con.exec("CREATE TABLE rara (id SERIAL PRIMARY KEY, cuando timestamp, n smallint, c char(3),"
                           " m numeric(7,2), f date, l boolean, t text, b bytea)"));
    QStringList leido;
    for (const TCampoSQL& c : srv.SQLstruct("", "rara"))
        leido << QStringLiteral("%1 %2 %3,%4").arg(c.cNombre, c.cTipo).arg(c.nLen).arg(c.nDec);
    // Mapped kinds: serial is "N 32,0", char(3) is "C 3,0", numeric(7,2) is "N 7,2", date is "D
    // 8,0", boolean is "L 1,0", text is "M", bytea is "B"; timestamp and smallint keep the
    // server's type name with 0,0.
    EXPECT_EQ(leido, QStringList({"id N 32,0", "cuando timestamp without time zone 0,0", "n smallint 0,0",
                                  "c C 3,0", "m N 7,2", "f D 8,0", "l L 1,0", "t M 0,0", "b B 0,0"}));
    // The exclusion list ignores case ("ID", "Cuando"), and the alias is put before each remaining
    // name.
    EXPECT_EQ(srv.getFieldsTxtCommaExclude("", "rara", {"ID", "Cuando", "b"}, "x"), "x.n,x.c,x.m,x.f,x.l,x.t");
    EXPECT_EQ(srv.getAFields("empresa_empresa", "tareasetiq"), QStringList({"id", "clietiqueta"}));

    EXPECT_TRUE(srv.CreateIndex("rara", "Index_Rara", "m, c", true));
    const QVector<TDefIndice> idx = srv.GetAllIndex("rara");
    ASSERT_EQ(idx.size(), 1);
    // The index name comes back lower-cased and its fields without spaces.
    EXPECT_EQ(idx.first(), (TDefIndice{"index_rara", "m,c", true}));
    // Column positions stand for fields: in "rara" position 5 is m and position 4 is c, so "5 4"
    // gives "m,c".
    EXPECT_EQ(srv.getFieldsIndex("5 4", "rara"), "m,c");
    EXPECT_EQ(srv.GetAllIndex("lineasdoc").size(), 11);
    EXPECT_TRUE(srv.DelIndex("index_rara"));
    EXPECT_TRUE(srv.GetAllIndex("rara").isEmpty());

    // One table brought to a definition: columns added and widened, data kept.
    ASSERT_TRUE(s.con.exec("INSERT INTO series (serie, nombre) VALUES ('A', 'Serie A')"));
    TDefTabla series = *TCatalogo::tabla("series");
    // The catalogue definition matches the table as made, so no change is reported until a field
    // is widened and one is added.
    EXPECT_FALSE(srv.isChangeStruct("", "series", series));
    series.aCampos[1].nLen = 80;
    series.aCampos.push_back({"nueva", 'N', 19, 6});
    EXPECT_TRUE(srv.isChangeStruct("", "series", series));
    EXPECT_TRUE(srv.ActStruct("series", series));
    EXPECT_FALSE(srv.isChangeStruct("", "series", series));
    // The existing row keeps its name, and the new column with 6 decimals holds zero for it, shown
    // as "0.000000".
    EXPECT_EQ(s.valor("SELECT nombre || ' ' || nueva FROM series"), "Serie A 0.000000");

    TMySQLcolumn col = srv.UseColumns("series");
    col.cName = "extra";
    col.cType = "L";
    col.nEnt = 1;
    EXPECT_TRUE(col.Add());
    // A logical column added to a table with rows gives them false.
    EXPECT_EQ(s.valor("SELECT extra::text FROM series"), "false");
    col.cType = "C";
    col.nEnt = 5;
    // Changing the type under a new name also renames the column, and the editor takes the new
    // name.
    EXPECT_TRUE(col.ChangeType("otra"));
    EXPECT_EQ(col.cName, "otra");
    EXPECT_TRUE(col.DefaultValue(TValor(QStringLiteral("x"))));
    ASSERT_TRUE(s.con.exec("INSERT INTO series (serie) VALUES ('B')"));
    EXPECT_EQ(s.valor("SELECT otra FROM series WHERE serie = 'B'"), "x");
    EXPECT_TRUE(col.Del());
    EXPECT_FALSE(srv.getAFields("", "series").contains("otra"));
}

TEST(MySQLserver, TamanosYExtensiones)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    Servidor s(bd);
    ASSERT_TRUE(s.con.Connect());
    TMySQLserver& srv = s.srv;

    // Over a megabyte: the size must still come in kB.
    ASSERT_TRUE(s.con.exec("INSERT INTO cuentas (cconta, desconta) SELECT lpad(g::text, 9, '0'), repeat('x', 60)"
                           " FROM generate_series(1, 20000) g"));
    // 20000 rows of about 70 bytes pass one megabyte; the server divides by 1024 with integer
    // division, which getSizeKb must match.
    const long long kb = s.valor("SELECT pg_total_relation_size('cuentas') / 1024").toLongLong();
    EXPECT_GT(kb, 1024);
    EXPECT_EQ(srv.getSizeKb("cuentas"), kb);
    EXPECT_EQ(srv.getNumRegistros("cuentas"), 20000);

    // With the second argument true only tables holding rows are listed, and here that is
    // "cuentas" alone.
    const QVector<TInfoTabla> conDatos = srv.getAinfoTables("", true);
    ASSERT_EQ(conDatos.size(), 1);
    EXPECT_EQ(conDatos.first().cTabla, "cuentas");
    EXPECT_EQ(conDatos.first().nRegistros, 20000);
    const TInfoEsquema e = srv.getAinfoSchema();
    EXPECT_EQ(e.nTablas, TCatalogo::tablasEmpresa().size());
    EXPECT_EQ(e.nRegistros, 20000);
    // At least the size of "cuentas", since the other tables of the schema may add their own.
    EXPECT_GE(e.nKb, kb);
    // The schema size is in bytes, summed over the ordinary tables (relkind 'r') of the schema.
    EXPECT_EQ(srv.getSizeSchema(),
              s.valor("SELECT sum(pg_total_relation_size(c.oid)) FROM pg_class c JOIN pg_namespace n ON"
                      " n.oid = c.relnamespace WHERE n.nspname = 'empresa_empresa' AND c.relkind = 'r'")
                  .toLongLong());

    EXPECT_FALSE(srv.isInstaladaExtension("no_existe_en_el_sistema"));
    EXPECT_TRUE(ui.vio(TMySQLserver::textoSinExtension("no_existe_en_el_sistema")));
    EXPECT_TRUE(srv.isInstaladaExtension("plpgsql", false));
}
