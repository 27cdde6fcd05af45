// Companies as schemas on the real server: create, list, rename, duplicate,
// delete and switch.
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"
#include "db/TGestionEmpresas.h"
#include "db/TIniEmpresa.h"
#include "db/TPGconnection.h"
#include "db/forms/TFormEmpresas.h"
#include "ui/TBrowse.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Fixture shared by the database tests below: a test database, one connection to the configuration
// schema, one to the company schema, and the management object built on both. The members are
// built in declaration order, so bd exists before the connections read its conninfo, and both
// connections exist before g is given their addresses.
struct Empresas {
    BaseDatosPrueba bd;
    TPGconnection config;
    TPGconnection empresa;
    TGestionEmpresas g;
    Empresas()
        : config(bd.conninfo(), "vantora_config"), empresa(bd.conninfo(), "empresa_empresa"), g(&config, &empresa)
    {
        // Both connections are opened here, before the test body runs.
        config.Connect();
        empresa.Connect();
    }
    // Reads go through the database helper, so checks see what is on the server rather than what g
    // reports.
    QString valor(const QString& sql) const { return bd.valor(sql); }
};

} // namespace

// codigoValido needs no server. The cases show that ASCII letters and digits in either case, from
// 1 to 20 characters, are accepted. A 21st character, an empty code, a hyphen, a space, Ñ, quotes
// with a semicolon, or an underscore are refused.
TEST(TGestionEmpresas, CodigosDeEmpresa)
{
    const struct {
        const char* codigo;
        bool valido;
    } casos[] = {
        {"TIENDA1", true},    {"tienda1", true},  {"A", true},       {"ABCDEFGHIJ0123456789", true},
        {"ABCDEFGHIJ01234567890", false},           {"", false},       {"MI-TIENDA", false},
        {"TIENDA 1", false},  {"ÑANDU", false},   {"x\";drop", false}, {"empresa_x", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TGestionEmpresas::codigoValido(c.codigo), c.valido) << c.codigo;
    // esquema trims, lowercases and prefixes the code, so " Tienda1 " becomes "empresa_tienda1".
    EXPECT_EQ(TGestionEmpresas::esquema(" Tienda1 "), "empresa_tienda1");
}

TEST(TGestionEmpresas, NuevaValidaElCodigoYLoGuardaEnMayusculas)
{
    Empresas e;
    REQUIERE_BD(e.bd);
    struct Caso {
        const char* nombre;
        QString codigo;
        QString mensaje;
    };
    // Each refusal answers the code question only. The duplicate code is well formed, so Nueva
    // goes on to ask for a name, which is why a second answer is queued for it at 446. Its message
    // carries the code in uppercase.
    const QList<Caso> rechazos{
        {"vacío", "  ", TGestionEmpresas::MSG_NOMBRE_VACIO},
        {"guion", "MI-TIENDA", TGestionEmpresas::MSG_NOMBRE_MALO + TGestionEmpresas::CARACTERES},
        {"21 caracteres", "ABCDEFGHIJ01234567890", TGestionEmpresas::MSG_NOMBRE_MALO + TGestionEmpresas::CARACTERES},
        {"ya existe", "empresa", TGestionEmpresas::MSG_YA_EXISTE + "EMPRESA"},
    };
    for (const Caso& c : rechazos) {
        SCOPED_TRACE(c.nombre);
        GuionPrueba ui;
        ui.responderEdit(c.codigo);
        if (c.codigo == "empresa")
            ui.responderEdit("Repetida");
        QString cNueva;
        EXPECT_FALSE(e.g.Nueva(cNueva));
        EXPECT_TRUE(ui.vio(c.mensaje));
        EXPECT_TRUE(cNueva.isEmpty());
    }
    // None of the refused attempts leaves a row in the list of companies.
    EXPECT_EQ(e.valor("SELECT count(*) FROM vantora_config.empresa"), "0");

    GuionPrueba ui;
    ui.responderEdit("tienda1");
    ui.responderEdit("Tienda del centro");
    QString cNueva;
    // On failure, every message the dialog showed is printed, so the failing step can be seen.
    ASSERT_TRUE(e.g.Nueva(cNueva)) << ui.textos().join(" | ").toStdString();
    EXPECT_EQ(cNueva, "TIENDA1");
    EXPECT_TRUE(ui.vio("Se ha creado la empresa [ tienda1 ] por 1ª vez"));
    EXPECT_EQ(e.valor("SELECT empresa || '|' || nombreemp FROM vantora_config.empresa"), "TIENDA1|Tienda del centro");
    // The new schema holds exactly the catalogue's company tables, plus the varticu view.
    EXPECT_EQ(e.valor("SELECT count(*) FROM pg_tables WHERE schemaname = 'empresa_tienda1'"),
              QString::number(TCatalogo::tablasEmpresa().size()));
    EXPECT_EQ(e.valor("SELECT count(*) FROM pg_views WHERE schemaname = 'empresa_tienda1' AND viewname = 'varticu'"), "1");
    // The session stays on the company it was working with.
    EXPECT_EQ(e.empresa.cDatabase(), "empresa_empresa");
    // The lookup ignores case: "Tienda1" finds TIENDA1.
    EXPECT_TRUE(e.g.isExistEmpresa("Tienda1"));
}

TEST(TGestionEmpresas, ListaSincronizadaConLosEsquemas)
{
    Empresas e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    // empresa_tienda2 appears in the result as TIENDA2 with an empty name. "empresa_Raro", with an
    // uppercase letter, and empresa_a_b, whose code would contain an underscore, are left out.
    // BORRADA has a list row but no schema, and it is dropped.
    ASSERT_TRUE(e.bd.ejecutar("CREATE SCHEMA empresa_tienda2; CREATE SCHEMA \"empresa_Raro\"; CREATE SCHEMA empresa_a_b;"
                              "INSERT INTO vantora_config.empresa (empresa, nombreemp) VALUES "
                              "('BORRADA', 'Ya no está'), ('EMPRESA', 'Principal')"));
    // getEmpresas also rewrites the configuration table to match the schemas, as the check at 483
    // shows, and returns the rows ordered by code.
    const TListaEmpresas a = e.g.getEmpresas();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0], qMakePair(QString("EMPRESA"), QString("Principal")));
    EXPECT_EQ(a[1], qMakePair(QString("TIENDA2"), QString("")));
    EXPECT_EQ(e.valor("SELECT string_agg(empresa, ',' ORDER BY empresa) FROM vantora_config.empresa"), "EMPRESA,TIENDA2");
}

TEST(TGestionEmpresas, ExisteSoloConMasDeDosTablasYNuncaPorPrefijo)
{
    Empresas e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    // empresa_dos gets two tables and empresa_tres four, so the cases show where the existence
    // threshold lies. nTablasEmpresa still reports 3 for tres, so "otra" is not among the tables
    // counted.
    ASSERT_TRUE(e.bd.ejecutar("CREATE SCHEMA empresa_dos; CREATE TABLE empresa_dos.datosemp (id int);"
                              "CREATE TABLE empresa_dos.banco (id int);"
                              "CREATE SCHEMA empresa_tres; CREATE TABLE empresa_tres.datosemp (id int);"
                              "CREATE TABLE empresa_tres.banco (id int); CREATE TABLE empresa_tres.series (id int);"
                              "CREATE TABLE empresa_tres.otra (id int)"));
    const struct {
        const char* codigo;
        bool existe;
    } casos[] = {{"empresa", true}, {"EMPRESA", true}, {"tres", true},  {"dos", false},
                 {"emp", false},    {"", false},       {"e", false},    {"nada", false}};
    // "emp" and "e" are prefixes of an existing schema's code yet do not match, and "dos" is
    // rejected for having only two tables.
    for (const auto& c : casos)
        EXPECT_EQ(e.g.isExistEmpresa(c.codigo), c.existe) << c.codigo;
    EXPECT_EQ(e.g.nTablasEmpresa("tres"), 3);
}

TEST(TGestionEmpresas, RenombrarDuplicarYBorrar)
{
    Empresas e;
    REQUIERE_BD(e.bd);
    {
        GuionPrueba ui;
        // After the delete, the only bank row left has id 2. A syslock row is also added, so the
        // copy below can show both renumbered ids and the lock table being skipped.
        ASSERT_TRUE(e.bd.ejecutar(
            "INSERT INTO vantora_config.empresa (empresa, nombreemp) VALUES ('EMPRESA', 'Principal');"
            "INSERT INTO empresa_empresa.banco (cbanco, nbanco) VALUES ('572000001', 'Uno'), ('572000002', 'Dos');"
            "DELETE FROM empresa_empresa.banco WHERE cbanco = '572000001';"
            "CREATE TABLE IF NOT EXISTS empresa_empresa.syslock (tabla varchar(20));"
            "INSERT INTO empresa_empresa.syslock VALUES ('banco')"));
        // Rename.
        ui.responderEdit("Casa central");
        QString cDesc = "Principal";
        // modiName takes the current description by reference and replaces it with the answer
        // typed in.
        ASSERT_TRUE(e.g.modiName("empresa", cDesc));
        EXPECT_EQ(cDesc, "Casa central");
        EXPECT_EQ(e.valor("SELECT nombreemp FROM vantora_config.empresa WHERE empresa = 'EMPRESA'"), "Casa central");
        ui.responderEdit("Nadie");
        QString cOtra;
        EXPECT_FALSE(e.g.modiName("NOEXISTE", cOtra));
        EXPECT_TRUE(ui.vio(TGestionEmpresas::MSG_NO_EXISTE));
    }
    {
        // Duplicate: every table's rows with new ids, syslock left out.
        GuionPrueba ui;
        ui.responderEdit("COPIA");
        ui.responderEdit("Copia de prueba");
        QString cNueva;
        // duplicar asks first for the new code, then for its name, and returns the code through
        // the pointer.
        ASSERT_TRUE(e.g.duplicar("EMPRESA", &cNueva)) << ui.textos().join(" | ").toStdString();
        EXPECT_EQ(cNueva, "COPIA");
        EXPECT_TRUE(ui.vio(TGestionEmpresas::MSG_FIN_COPIA));
        EXPECT_EQ(e.valor("SELECT string_agg(cbanco || ':' || nbanco, ',') FROM empresa_copia.banco"), "572000002:Dos");
        // The copied row gets id 1 although its source has id 2, so rows are inserted with fresh
        // ids.
        EXPECT_EQ(e.valor("SELECT min(id) FROM empresa_copia.banco"), "1");
        // Duplicating does not move the session to the new company.
        EXPECT_EQ(e.empresa.cDatabase(), "empresa_empresa");

        // Copying again into a company that also has syslock and a table of
        // its own: the lock rows stay behind, the extra table is reported.
        ui.olvidar();
        ASSERT_TRUE(e.bd.ejecutar("CREATE TABLE empresa_copia.syslock (id serial, tabla varchar(20));"
                                  "CREATE TABLE empresa_copia.solocopia (id serial); DELETE FROM empresa_copia.banco"));
        // Copying into an existing company refills banco, copies no syslock rows, and reports by
        // name the destination table that has no source.
        EXPECT_TRUE(e.g.copy("EMPRESA", "COPIA"));
        EXPECT_EQ(e.valor("SELECT count(*) FROM empresa_copia.syslock"), "0");
        EXPECT_EQ(e.valor("SELECT count(*) FROM empresa_copia.banco"), "1");
        EXPECT_TRUE(ui.vio(TGestionEmpresas::MSG_NO_EXISTE_DESTINO + "solocopia"));
    }
    {
        // Delete: refused for the current company and for EMPRESA; asked otherwise.
        GuionPrueba ui;
        // The company in use cannot be deleted, and the code is matched regardless of case.
        EXPECT_FALSE(e.g.del("empresa"));
        EXPECT_TRUE(ui.vio("La empresa: EMPRESA es la actual y no se puede eliminar"));
        ASSERT_TRUE(e.g.cambiaDeEmpresa("copia"));
        EXPECT_EQ(e.empresa.cDatabase(), "empresa_copia");
        // Once EMPRESA is no longer current, it is still refused, this time with MSG_PRIMERA.
        EXPECT_FALSE(e.g.del("EMPRESA"));
        EXPECT_TRUE(ui.vio(TGestionEmpresas::MSG_PRIMERA));
        ASSERT_TRUE(e.g.cambiaDeEmpresa("EMPRESA"));
        // When the confirmation is declined, the schema stays. When it is accepted, both the
        // schema and the list row go, and the other company's data is untouched.
        ui.responder(false);
        EXPECT_FALSE(e.g.del("copia"));
        EXPECT_EQ(e.valor("SELECT count(*) FROM information_schema.schemata WHERE schema_name = 'empresa_copia'"), "1");
        ui.responder(true);
        EXPECT_TRUE(e.g.del("copia"));
        EXPECT_TRUE(ui.vio(TGestionEmpresas::MSG_CONFIRMA_BORRAR + "COPIA"));
        EXPECT_EQ(e.valor("SELECT count(*) FROM information_schema.schemata WHERE schema_name = 'empresa_copia'"), "0");
        EXPECT_EQ(e.valor("SELECT count(*) FROM vantora_config.empresa WHERE empresa = 'COPIA'"), "0");
        EXPECT_EQ(e.valor("SELECT count(*) FROM empresa_empresa.banco"), "1");
    }
}

TEST(TGestionEmpresas, CambioDeEmpresaSinComprobarLaEstructura)
{
    Empresas e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    // empresa_otra has three tables, enough to count as existing, and its banco table lacks the
    // ptsmovb column.
    ASSERT_TRUE(e.bd.ejecutar("CREATE SCHEMA empresa_otra;"
                              "CREATE TABLE empresa_otra.datosemp (LIKE empresa_empresa.datosemp INCLUDING ALL);"
                              "CREATE TABLE empresa_otra.banco (LIKE empresa_empresa.banco INCLUDING ALL);"
                              "CREATE TABLE empresa_otra.series (LIKE empresa_empresa.series INCLUDING ALL);"
                              "ALTER TABLE empresa_otra.banco DROP COLUMN ptsmovb"));
    std::unique_ptr<TIniEmpresa> oIni;
    // The switch hands back a TIniEmpresa through the pointer and, as 590 checks, does not add the
    // missing column.
    ASSERT_TRUE(e.g.cambiaDeEmpresa("OTRA", &oIni));
    ASSERT_TRUE(oIni);
    EXPECT_EQ(e.empresa.cDatabase(), "empresa_otra");
    EXPECT_EQ(e.g.getEmpresaActual(), "OTRA");
    EXPECT_TRUE(e.g.isEmpresaActual("otra"));
    EXPECT_EQ(e.valor("SELECT count(*) FROM information_schema.columns WHERE table_schema = 'empresa_otra' "
                      "AND table_name = 'banco' AND column_name = 'ptsmovb'"),
              "0");
    // A code with a space and a semicolon is refused, and the connection stays on the previous
    // schema.
    EXPECT_FALSE(e.g.cambiaDeEmpresa("OTRA; DROP"));
    EXPECT_EQ(e.empresa.cDatabase(), "empresa_otra");
}

TEST(TGestionEmpresas, DialogoDeEmpresas)
{
    Empresas e;
    REQUIERE_BD(e.bd);
    GuionPrueba ui;
    TFormEmpresas f(&e.config, &e.empresa);
    EXPECT_EQ(f.windowTitle(), TFormEmpresas::TITULO);
    // On opening, the dialog lists the companies already present, and the only one, EMPRESA, is
    // selected.
    ASSERT_EQ(f.oBrw->nLen(), 1);
    EXPECT_EQ(f.empresaSeleccionada(), "EMPRESA");

    ui.responderEdit("nueva2");
    ui.responderEdit("Segunda");
    // The button asks the same two questions as Nueva, and the new company is shown in uppercase
    // in the second row.
    f.oBtnNueva->click();
    ASSERT_EQ(f.oBrw->nLen(), 2);
    EXPECT_EQ(f.oBrw->valorCelda(1, 0).toString(), "NUEVA2");
    EXPECT_EQ(f.oBrw->valorCelda(1, 1).toString(), "Segunda");

    // GoTo counts rows from 1 while valorCelda counts them from 0; both refer to NUEVA2 here.
    f.oBrw->GoTo(2);
    ui.responderEdit("Segunda tienda");
    f.oBtnModificar->click();
    EXPECT_EQ(f.oBrw->valorCelda(1, 1).toString(), "Segunda tienda");

    f.oBrw->GoTo(2);
    ui.responder(true);
    // Deleting asks for confirmation. With a yes, the row leaves the browse and the schema is
    // dropped.
    f.oBtnBorrar->click();
    EXPECT_EQ(f.oBrw->nLen(), 1);
    EXPECT_EQ(e.valor("SELECT count(*) FROM information_schema.schemata WHERE schema_name = 'empresa_nueva2'"), "0");
}
