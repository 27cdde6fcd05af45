// Users, groups and login against the real server: the entry company,
// passwords kept only as hashes, automatic entry of a fresh installation,
// the permission buttons, the administrator's protection, deletions, the
// login dialog and the editor that never shows a password.
#include "MenusPrueba.h"
#include "support/GuionPrueba.h"
#include "base/TIni.h"
#include "db/TCatalogo.h"
#include "shell/TAjustesLocales.h"
#include "shell/TClaveHash.h"
#include "shell/TDatosemp.h"
#include "shell/TMantUsuarios.h"
#include "shell/TRunInicioVantora.h"
#include "shell/TUsuarios.h"
#include "shell/forms/TFormMantUsuario.h"
#include "shell/forms/TFormMenuGestion.h"
#include "shell/forms/TFormUsuarioLogin.h"
#include "shell/forms/TFormUsuarios.h"

#include "ui/AyudaUI.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Reads the stored password column directly from the table, so tests see exactly what GrabaUsu
// wrote rather than what TUsuarios reports. The match is a plain SQL equality, so callers pass the
// user name as it was stored.
QString clave(const ContextoMenus& c, const QString& cUsuario)
{
    return c.bd.valor(QStringLiteral("SELECT clave FROM vantora_config.usuario WHERE usuario = '%1'").arg(cUsuario));
}

// The restriction rows of a subject for an option, as "type/letter", sorted.
QStringList filas(const ContextoMenus& c, const QString& cGrupo, const QString& cId)
{
    // Opens a raw libpq connection of its own. The result is cleared with PQclear and the
    // connection closed with PQfinish before returning, so each call leaves nothing open.
    PGconn* h = c.bd.conectar();
    // The group is compared upper-cased on both sides, so "caja" and "CAJA" rows count alike. trim
    // and coalesce turn a missing button letter into an empty one, so an "N" row without a letter
    // reads "N/". ORDER BY 1 lets the list be compared as a sorted value.
    const QByteArray q = QStringLiteral("SELECT tipoacceso || '/' || trim(coalesce(tipoboton, '')) FROM "
                                        "vantora_config.accesos WHERE upper(grupo) = upper('%1') AND opcion = '%2' ORDER BY 1")
                             .arg(cGrupo, cId)
                             .toUtf8();
    PGresult* r = PQexec(h, q.constData());
    QStringList a;
    for (int i = 0; i < PQntuples(r); ++i)
        a << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    PQfinish(h);
    return a;
}

// Builds a user record in company EMPRESA with group CAJA unless another is given. ficha("UNO",
// "secreto") gets the name "Nombre de UNO", which the hash test reads back through leerUsuario.
TFichaUsuario ficha(const QString& u, const QString& cClave, const QString& cGrupo = QStringLiteral("CAJA"))
{
    TFichaUsuario f;
    f.cUsuario = u;
    f.cClave = cClave;
    f.cNombre = QStringLiteral("Nombre de ") + u;
    f.cGrupo = cGrupo;
    f.cEmpresa = QStringLiteral("EMPRESA");
    return f;
}

// A company schema with empty copies of every company table.
void empresaCopia(const ContextoMenus& c, const QString& cCodigo)
{
    // All statements go in one string to a single ejecutar call. Each company table is created
    // LIKE its counterpart in empresa_empresa INCLUDING ALL, so its columns and defaults come
    // along but no rows. The code "emp2" gives the schema empresa_emp2, the database name the
    // login test later expects.
    QString sql = QStringLiteral("CREATE SCHEMA empresa_%1;").arg(cCodigo);
    for (const TDefTabla& t : TCatalogo::tablasEmpresa())
        sql += QStringLiteral("CREATE TABLE empresa_%1.%2 (LIKE empresa_empresa.%2 INCLUDING ALL);")
                   .arg(cCodigo, t.nombreSQL());
    // ASSERT_TRUE inside a void helper returns only from the helper, so a failed CREATE does not
    // stop the calling test by itself; the failure is still recorded.
    ASSERT_TRUE(c.bd.ejecutar(sql));
}

} // namespace

TEST(Usuarios, EmpresaDeEntradaDelUsuarioODeSuGrupo)
{
    // (user's company, group exists, group's company) -> entry company
    const struct {
        const char* cUsuario;
        bool lGrupo;
        const char* cGrupo;
        const char* cEsperada;
    } aCasos[] = {
        {"emp2 ", true, "EMP1", "EMP2"},     {"Ninguna", true, "emp1", "EMP1"}, {"NINGUNA", true, "Ninguna", "EMPRESA"},
        {"Ninguna", false, "EMP1", "EMPRESA"}, {"ninguna", true, " ", "EMPRESA"},
        {"", true, "EMP1", "EMP1"},
    };
    for (const auto& k : aCasos)
        EXPECT_EQ(TUsuarios::empresaEntrada(k.cUsuario, k.lGrupo, k.cGrupo), QString::fromUtf8(k.cEsperada))
            << k.cUsuario << "/" << k.cGrupo;

    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    // Rows in an order that must not matter.
    c.sql("INSERT INTO usuario (usuario, grupo, empresa) VALUES ('ZETA', 'G1', 'emp2'), ('ALFA', 'G1', 'Ninguna'),"
          "('BETA', 'G2', 'Ninguna'), ('GAMA', 'NOHAY', 'Ninguna');"
          "INSERT INTO grupos (grupo, empresa) VALUES ('G2', 'Ninguna'), ('G1', 'Emp1')");
    // getEmpresa finds the user regardless of case ("alfa" finds ALFA) and applies the same rule
    // as empresaEntrada to the stored row. An unknown user gives an empty string, not the default
    // company.
    TUsuarios u(c.p.oZorvConexion.get());
    EXPECT_EQ(u.getEmpresa("alfa"), "EMP1");
    EXPECT_EQ(u.getEmpresa("ZETA"), "EMP2");
    EXPECT_EQ(u.getEmpresa("BETA"), "EMPRESA");
    EXPECT_EQ(u.getEmpresa("GAMA"), "EMPRESA");
    EXPECT_EQ(u.getGrupo("Alfa"), "G1");
    EXPECT_EQ(u.getEmpresa("NADIE"), "");
    // empresaNodo gives the tree's caption text with values as stored, not upper-cased. A user
    // without its own company shows "[Ninguna] - " plus the group's company. An own company shows
    // alone. A missing group, a missing user and a missing group node each have their own fixed
    // text.
    TMantUsuarios m(c.p.oZorvConexion.get(), nullptr);
    EXPECT_EQ(m.empresaNodo("ALFA", false), "[Ninguna] - Emp1");
    EXPECT_EQ(m.empresaNodo("ZETA", false), "emp2");
    EXPECT_EQ(m.empresaNodo("GAMA", false), "Error Sin Grupo");
    EXPECT_EQ(m.empresaNodo("NADIE", false), "Error Sin Usuario");
    EXPECT_EQ(m.empresaNodo("G1", true), "Emp1");
    EXPECT_EQ(m.empresaNodo("G9", true), "No encontrada");
}

TEST(Usuarios, LasClavesSoloSeGuardanComoHash)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.sql("INSERT INTO grupos (grupo, empresa) VALUES ('CAJA', 'EMPRESA')");
    TMantUsuarios m(c.p.oZorvConexion.get(), nullptr);
    // The second argument true means a new user; with it, an existing name is refused with "ya
    // existe", as the protection test shows.
    ASSERT_TRUE(m.GrabaUsu(ficha("UNO", "secreto"), true));
    // Trailing spaces are dropped before hashing: DOS later passes with "secreto" typed plainly.
    ASSERT_TRUE(m.GrabaUsu(ficha("DOS", "secreto  "), true));
    ASSERT_TRUE(m.GrabaUsu(ficha("TRES", ""), true));
    const QString h1 = clave(c, "UNO"), h2 = clave(c, "DOS");
    EXPECT_TRUE(h1.startsWith("$argon2id$")) << h1.toStdString();
    // The two users differ only in trailing spaces, so equal stored values would mean an unsalted
    // hash.
    EXPECT_NE(h1, h2); // salted
    EXPECT_FALSE(h1.contains("secreto"));
    // No password is an empty field, not a hash (nothing to hide; no check to pay).
    EXPECT_EQ(c.bd.valor("SELECT '[' || clave || ']' FROM vantora_config.usuario WHERE usuario = 'TRES'"), "[]");
    // The stored value cannot be read back through the editor.
    TFichaUsuario f;
    // The lookup is case-insensitive ("uno" finds UNO), and the password field comes back empty
    // while the other fields are filled.
    ASSERT_TRUE(m.leerUsuario("uno", &f));
    EXPECT_TRUE(f.cClave.isEmpty());
    EXPECT_EQ(f.cNombre, "Nombre de UNO");

    const struct {
        const char* cUsuario;
        const char* cTecleada;
        bool lOk;
    } aCasos[] = {
        {"UNO", "secreto", true}, {"uno", "secreto   ", true}, {"UNO", "  secreto", true}, {"UNO", "Secreto", false},
        {"UNO", "", false},       {"DOS", "secreto", true},     {"TRES", "", true},        {"TRES", "x", false},
        {"NADIE", "", false},
    };
    {
        TUsuarios u(c.p.oZorvConexion.get());
        for (const auto& k : aCasos)
            EXPECT_EQ(u.checkClave(k.cUsuario, k.cTecleada), k.lOk) << k.cUsuario << " [" << k.cTecleada << "]";
        EXPECT_FALSE(u.isEmptyPass("UNO"));
        EXPECT_TRUE(u.isEmptyPass("TRES"));
    }
    // An empty field keeps the stored password; a typed one replaces it.
    ASSERT_TRUE(m.GrabaUsu(ficha("UNO", "   "), false));
    EXPECT_EQ(clave(c, "UNO"), h1);
    ASSERT_TRUE(m.GrabaUsu(ficha("DOS", "nueva"), false));
    TUsuarios u(c.p.oZorvConexion.get());
    EXPECT_TRUE(u.checkClave("UNO", "secreto"));
    EXPECT_FALSE(u.checkClave("DOS", "secreto"));
    EXPECT_TRUE(u.checkClave("DOS", "nueva"));
    // A value that is not a hash (written by other means) never matches;
    // a blank one is an empty password.
    c.sql("UPDATE usuario SET clave = 'secreto' WHERE usuario = 'UNO'; UPDATE usuario SET clave = NULL WHERE "
          "usuario = 'TRES'");
    // NULL is treated like the empty field, so TRES still enters with nothing typed.
    TUsuarios v(c.p.oZorvConexion.get());
    EXPECT_FALSE(v.checkClave("UNO", "secreto"));
    EXPECT_TRUE(v.checkClave("TRES", ""));
    EXPECT_TRUE(v.isEmptyPass("TRES"));
}

TEST(Usuarios, EntradaAutomaticaSoloConElAdministradorUnicoSinClave)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    const struct {
        const char* cSql;
        bool lAutomatica;
    } aCasos[] = {
        {"INSERT INTO usuario (usuario, clave) VALUES ('ADMIN', '')", true},
        {"INSERT INTO usuario (usuario, clave) VALUES ('admin', NULL)", true},
        {"INSERT INTO usuario (usuario, clave) VALUES ('ADMIN', '$HASH_VACIO')", true},
        {"INSERT INTO usuario (usuario, clave) VALUES ('ADMIN', '$HASH_X')", false},
        {"INSERT INTO usuario (usuario, clave) VALUES ('ADMIN', ''), ('PEPE', '')", false},
        {"INSERT INTO usuario (usuario, clave) VALUES ('PEPE', '')", false},
    };
    // The hashes are salted and cannot be written as literals. They are computed once and put into
    // each case's SQL through the placeholders.
    const QString cVacio = CLAVEHASH(QString()), cX = CLAVEHASH("x");
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cSql);
        QString cSql = QString::fromUtf8(k.cSql);
        cSql.replace("$HASH_VACIO", cVacio).replace("$HASH_X", cX);
        // Each case starts from an empty user table, so rows from the previous case do not count
        // as extra users.
        c.sql("DELETE FROM usuario; " + cSql);
        TUsuarios u(c.p.oZorvConexion.get());
        EXPECT_EQ(u.isOnlyExistAdmin() && u.isEmptyPass("ADMIN"), k.lAutomatica);
    }
    // The hash is checked on every start: nothing kept on the terminal lets
    // a stored hash pass for the empty password, and the check writes nothing.
    QTemporaryDir oHome;
    ASSERT_TRUE(oHome.isValid());
    // VANTORA_HOME is pointed at a temporary directory so TAjustesLocales resolves its settings
    // file there. The previous value is put back at the end of the test.
    const QByteArray cHomeAntes = qgetenv("VANTORA_HOME");
    qputenv("VANTORA_HOME", QFile::encodeName(oHome.path()));
    const QString cAjustes = TAjustesLocales().ruta();
    {
        c.sql("DELETE FROM usuario; INSERT INTO usuario (usuario, clave) VALUES ('ADMIN', '" + cVacio + "')");
        TUsuarios u(c.p.oZorvConexion.get());
        EXPECT_TRUE(u.isEmptyPass("ADMIN"));
        // After a successful check, the settings file holds no copy of the empty-password hash
        // under CLAVEVACIA.
        EXPECT_FALSE(TIni(cAjustes).leerTexto("USUARIOS", "CLAVEVACIA").contains(cVacio));
    }
    {
        TIni ini(cAjustes);
        // The settings file is made to hold exactly the hash that ADMIN has stored. isEmptyPass
        // still says no, so a value kept on the terminal cannot vouch that a hash is the empty
        // password.
        ini.escribirTexto("USUARIOS", "CLAVEVACIA", cX);
        ASSERT_TRUE(ini.guardar(cAjustes, true));
        c.sql("DELETE FROM usuario; INSERT INTO usuario (usuario, clave) VALUES ('ADMIN', '" + cX + "')");
        TUsuarios u(c.p.oZorvConexion.get());
        EXPECT_FALSE(u.isEmptyPass("ADMIN"));
    }
    qputenv("VANTORA_HOME", cHomeAntes);
}

TEST(Usuarios, BotonesDePermisosSinFilasRepetidas)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    using P = TMantUsuarios::TPermiso;
    c.sql("INSERT INTO grupos (grupo, empresa) VALUES ('CAJA', 'EMPRESA')");
    TMantUsuarios m(c.p.oZorvConexion.get(), nullptr);
    const struct {
        P e;
        const char* cId;
        bool lPestana;
        QStringList aFilas;
    } aPasos[] = {
        {P::Ninguno, "(1-3-1)", true, {"P/"}}, {P::Ninguno, "(1-3-1)", true, {"P/"}},
        {P::Total, "(1-3-1)", true, {}},       {P::Consultar, "(1-3)", false, {"B/C"}},
        {P::Modificar, "(1-3)", false, {"B/M"}}, {P::Ninguno, "(1-3)", false, {"N/"}},
        {P::Ninguno, "(1-3)", false, {"N/"}},  {P::Altas, "(1-3)", false, {"B/N"}},
        {P::Total, "(1-3)", false, {}},
    };
    // The steps run in order on the same option, each starting from what the previous one left.
    // Setting Ninguno twice leaves one row, not two. Modificar replaces "B/C" rather than adding
    // to it. Total removes every row.
    for (const auto& k : aPasos) {
        SCOPED_TRACE(k.cId);
        // For an ordinary group the return value is the permission's integer value. For the
        // administrator group or user it is 0, and nothing is written.
        EXPECT_EQ(m.setPermiso("caja", true, k.cId, k.lPestana, k.e), static_cast<int>(k.e));
        EXPECT_EQ(filas(c, "CAJA", k.cId), k.aFilas);
    }
    // The administrator group and user never get a restriction.
    EXPECT_EQ(m.setPermiso("vantora", true, "(1-3)", false, P::Ninguno), 0);
    EXPECT_EQ(m.setPermiso("Admin", false, "(1-3)", false, P::Consultar), 0);
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM vantora_config.accesos WHERE upper(grupo) = 'VANTORA' OR "
                         "upper(usuario) = 'ADMIN'"),
              "0");
    // Rows repeated by older data all go with "Total".
    c.restringir("CAJA", true, "N", "(1-4)");
    c.restringir("CAJA", true, "N", "(1-4)");
    c.restringir("CAJA", true, "B", "(1-4)", "C");
    m.setPermiso("CAJA", true, "(1-4)", false, P::Total);
    EXPECT_EQ(filas(c, "CAJA", "(1-4)"), QStringList{});
}

TEST(Usuarios, ArbolDePermisosConSusImagenes)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    // The destructor unregisters "FClientes" when the test leaves, even after an ASSERT returns
    // early, so later tests do not see the extra form.
    struct Quitar {
        ~Quitar() { TFmenus::quitar("FClientes"); }
    } oQuitar;
    // The returned list gives the form's tabs. They appear as tab nodes such as "(1-3-1)", whose
    // caption carries "General".
    TFmenus::registrar("FClientes", [](TFmenus&) {}, [] { return QStringList{"General", "Riesgo"}; });
    c.usuario("PEPE", "CAJA");
    c.restringir("CAJA", true, "N", "(1-2)");
    c.restringir("CAJA", true, "B", "(1-4)", "M");
    c.restringir("CAJA", true, "P", "(1-3-2)");
    auto mod = c.modulos("ZEREZU");
    TMantUsuarios m(c.p.oZorvConexion.get(), mod.get());
    QList<TNodoPermiso> a;
    ASSERT_TRUE(m.arbolPermisos("CAJA", true, &a));
    // Linear search by option id. It returns the node's index or -1, and the ASSERT below stops
    // the case on -1.
    auto nodo = [&](const QString& cId) {
        for (int i = 0; i < a.size(); ++i)
            if (a[i].cId == cId)
                return i;
        return -1;
    };
    const struct {
        const char* cId;
        int nImagen;
        bool lLetras;
        const char* cPadre;
    } aCasos[] = {
        {"(1)", 1, false, ""},        {"(1-2)", 2, true, "(1)"},      {"(1-3)", 1, true, "(1)"},
        {"(1-3-1)", 1, false, "(1-3)"}, {"(1-3-2)", 2, false, "(1-3)"}, {"(1-4)", 4, true, "(1)"},
        {"(10-7)", 1, false, "(10)"}, {"(10-7-1)", 1, true, "(10-7)"},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cId);
        const int n = nodo(k.cId);
        ASSERT_GE(n, 0);
        EXPECT_EQ(a[n].nImagen, k.nImagen);
        EXPECT_EQ(TMantUsuarios::letrasActivas(a, n), k.lLetras);
        EXPECT_EQ(a[n].nPadre < 0 ? QString() : a[a[n].nPadre].cId, QString::fromUtf8(k.cPadre));
    }
    EXPECT_EQ(a.first().nNumero, 1);
    EXPECT_EQ(a[nodo("(1-3-1)")].cCaption, "[Pestaña]1     General");
    // A user's tree shows its group's restrictions too.
    ASSERT_TRUE(m.arbolPermisos("PEPE", false, &a));
    EXPECT_EQ(a[nodo("(1-2)")].nImagen, 2);
    EXPECT_EQ(a[nodo("(1-4)")].nImagen, 4);
    // The model stays in its normal form for the menu.
    EXPECT_TRUE(mod->lEjecuta);
    for (const TEntradaMenu& e : mod->aMenu)
        EXPECT_FALSE(e.cCaption.startsWith("[Pestaña]"));
}

TEST(Usuarios, AdministradorProtegidoYMensajesDeAltasYBajas)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.modulos("ZEREZU"); // creates ADMIN and Vantora
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "N", "(1-3)");
    TMantUsuarios m(c.p.oZorvConexion.get(), nullptr);
    // Text of the last message recorded by the script, or empty if none was shown.
    auto ultimo = [&] { return ui.vistos().empty() ? QString() : ui.vistos().back().texto; };

    // The administrator name and group are recognised in any letter case. The refusal message
    // quotes the name as it was passed.
    EXPECT_FALSE(m.BorraGoU("admin", false));
    EXPECT_EQ(ultimo(), "¡Usuario  <<< admin >>>  es el administrador!\r\nNo puedo borrarlo del sistema");
    EXPECT_FALSE(m.BorraGoU("VANTORA", true));
    EXPECT_EQ(ultimo(), "¡Grupo  <<< VANTORA >>>  es el grupo administrador!\r\nNo puedo borrarlo del sistema");
    EXPECT_FALSE(m.MantG("Vantora"));
    EXPECT_EQ(ultimo(), "¡Grupo  <<< Vantora >>>  es el grupo administrador!\r\nNo se puede modificar");
    EXPECT_FALSE(m.GrabaGrup("vantora", "EMP9", false));
    // The administrator keeps its name and group, whatever the dialog sends.
    TFichaUsuario f = ficha("ADMIN", "", "CAJA");
    f.cEmpresa = "EMP2";
    // The dialog sends group CAJA and a generated name, yet only the company is taken for ADMIN.
    ASSERT_TRUE(m.GrabaUsu(f, false));
    EXPECT_EQ(c.bd.valor("SELECT nombreusu || '/' || grupo || '/' || empresa FROM vantora_config.usuario WHERE "
                         "usuario = 'ADMIN'"),
              "Administrador del Sistema/Vantora/EMP2");
    // Changing ADMIN's own company to EMP2 leaves its group's company as EMPRESA.
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM vantora_config.grupos WHERE grupo = 'Vantora' AND empresa = 'EMPRESA'"),
              "1");

    // With true (new), "caja" collides with the existing CAJA, so group names are compared
    // regardless of case.
    EXPECT_FALSE(m.GrabaGrup("caja", "EMPRESA", true));
    EXPECT_EQ(ultimo(), "¡Grupo ya existe!\r\nNo puedo grabarlo");
    EXPECT_FALSE(m.GrabaGrup("NOHAY", "EMPRESA", false));
    EXPECT_EQ(ultimo(), "¡Grupo NO EXISTE!\r\n[ NOHAY ]\r\nNo puedo modificarlo");
    EXPECT_FALSE(m.GrabaUsu(ficha("pepe", "x"), true));
    EXPECT_EQ(ultimo(), "¡Usuario ya existe!\r\nNo puedo grabarlo");
    EXPECT_FALSE(m.GrabaUsu(ficha("NOHAY", "x"), false));
    EXPECT_EQ(ultimo(), "¡Usuario NO EXISTE!\r\n[ NOHAY ]\r\nNo puedo modificarlo");

    // A "yes" answer is queued first. The confirmation question and then the refusal are shown,
    // which is why the question is the second-to-last message.
    ui.responder(true);
    EXPECT_FALSE(m.BorraGoU("CAJA", true));
    EXPECT_EQ(ui.vistos().at(ui.vistos().size() - 2).texto,
              "¿Está usted seguro de borrar el Grupo >> CAJA << definitivamente?");
    EXPECT_EQ(ui.vistos().at(ui.vistos().size() - 2).titulo, "¡Atención");
    EXPECT_EQ(ultimo(), "¡Grupo  <<< CAJA >>>  contiene usuarios!\r\nNo puedo borrarlo hasta que borre sus usuarios");
    // With "no", the delete is abandoned, the call returns false and PEPE's row is still there.
    ui.responder(false);
    EXPECT_FALSE(m.BorraGoU("PEPE", false));
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM vantora_config.usuario WHERE usuario = 'PEPE'"), "1");
    ui.responder(true);
    EXPECT_FALSE(m.BorraGoU("NOHAY", false));
    EXPECT_EQ(ultimo(), "¡Usuario NO EXISTE!\r\n[ NOHAY ]\r\nNo puedo borrarlo");
    // A deleted user takes its restrictions with it: a new one of the same name starts clean.
    ui.responder(true);
    EXPECT_TRUE(m.BorraGoU("pepe", false));
    // The restriction row added for PEPE at the start is removed with the user.
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM vantora_config.accesos WHERE usuario = 'PEPE'"), "0");
    ui.responder(true);
    EXPECT_TRUE(m.BorraGoU("CAJA", true));
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM vantora_config.grupos WHERE grupo = 'CAJA'"), "0");
    // Every scripted answer was taken by a question.
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST(Usuarios, DialogoDeEntradaConClaveBuenaYMala)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.sql("INSERT INTO grupos (grupo, empresa) VALUES ('CAJA', 'EMP1')");
    TMantUsuarios m(c.p.oZorvConexion.get(), nullptr);
    TFichaUsuario f = ficha("PEPE", "clave1");
    f.cEmpresa = "Ninguna";
    ASSERT_TRUE(m.GrabaUsu(f, true));
    TUsuarios u(c.p.oZorvConexion.get());
    TFormUsuarioLogin d(&u);
    EXPECT_EQ(d.windowTitle(), " Entrada en la aplicación");
    EXPECT_EQ(d.oClave->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.oUsuario->maxLength(), 10);
    EXPECT_EQ(d.oClave->maxLength(), 10);
    const struct {
        const char* cUsuario;
        const char* cClave;
    } aMalas[] = {{"PEPE", "clave2"}, {"", "clave1"}, {"NADIE", "clave1"}, {"PEPE", ""}};
    int n = 0;
    for (const auto& k : aMalas) {
        d.oUsuario->setText(k.cUsuario);
        d.oClave->setText(k.cClave);
        d.oBtnAceptar->click();
        // nTemblores counts the shakes, one per failed attempt, so after the k-th failure it
        // equals k.
        EXPECT_EQ(d.nTemblores, ++n);
        EXPECT_EQ(d.result(), 0); // stays open
        // Both fields are cleared after each failure, so the next attempt starts blank.
        EXPECT_TRUE(d.oUsuario->text().isEmpty());
        EXPECT_TRUE(d.oClave->text().isEmpty());
        // And says why, in the dialog itself.
        EXPECT_TRUE(d.oLabelError->isVisibleTo(&d));
        EXPECT_EQ(d.oLabelError->text(), TFormUsuarioLogin::MSG_INCORRECTO);
    }
    // A lower-case name is accepted and reported upper-cased. The company is EMP1 because the
    // user's own is "Ninguna".
    d.oUsuario->setText("pepe");
    d.oClave->setText("clave1");
    d.oBtnAceptar->click();
    EXPECT_EQ(d.result(), IDOK);
    EXPECT_EQ(d.cUsuarioLogin, "PEPE");
    EXPECT_EQ(d.cEmpresaLogin, "EMP1"); // the group's company
    // Neither the failures nor the success opened a message box; errors show only in the dialog's
    // label.
    EXPECT_TRUE(ui.textos().isEmpty());
}

TEST(Usuarios, ElEditorNuncaMuestraClavesYAplicaLaLetra)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    auto mod = c.modulos("ZEREZU");
    c.sql("INSERT INTO grupos (grupo, empresa) VALUES ('CAJA', 'EMPRESA')");
    TMantUsuarios m(c.p.oZorvConexion.get(), mod.get(), c.p.oMySQL.get());
    ASSERT_TRUE(m.GrabaUsu(ficha("PEPE", "clave1"), true));
    TFichaUsuario f;
    ASSERT_TRUE(m.leerUsuario("PEPE", &f));
    // false opens an existing user. Its name cannot be edited, and the password field starts empty
    // whatever is stored.
    TFormMantUsuario d(f, false, m.grupos(), m.empresas());
    EXPECT_TRUE(d.oClave->text().isEmpty());
    EXPECT_TRUE(d.oUsuario->isReadOnly());
    EXPECT_EQ(d.oGrupo->currentText(), "CAJA");
    EXPECT_EQ(m.empresas().first(), "Ninguna");
    EXPECT_TRUE(m.empresas().contains("EMPRESA"));
    TFichaUsuario fa;
    ASSERT_TRUE(m.leerUsuario("ADMIN", &fa));
    // For ADMIN, the name is read-only and the group disabled, matching what GrabaUsu keeps for
    // the administrator.
    TFormMantUsuario da(fa, false, m.grupos(), m.empresas());
    EXPECT_TRUE(da.oNombre->isReadOnly());
    EXPECT_FALSE(da.oGrupo->isEnabled());

    // The option's letter: C changes nothing, M adds nothing, N modifies nothing.
    const struct {
        const char* cLetra;
        bool lAltas, lCambios;
    } aCasos[] = {{"", true, true}, {"C", false, false}, {"M", false, true}, {"N", true, false}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cLetra);
        TFormUsuarios e(&m, k.cLetra);
        ASSERT_GT(e.oArbolGrupos->topLevelItemCount(), 0);
        EXPECT_EQ(e.oBtnGrupo->isEnabled(), k.lAltas);
        EXPECT_EQ(e.oBtnUsuario->isEnabled(), k.lAltas);
        EXPECT_EQ(e.oBtnModificar->isEnabled(), k.lCambios);
        EXPECT_EQ(e.oBtnBorrar->isEnabled(), k.lCambios);
        EXPECT_EQ(e.oBtnTotal->isEnabled(), k.lCambios);
        // The first permission node is the popup "(1)": no letters for it.
        EXPECT_FALSE(e.oBtnConsultar->isEnabled());
    }
}

TEST(Usuarios, CambioDeUsuarioLlevaASuEmpresa)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    // EMP2 gets a real schema to switch to. LUIS's company FANTASMA gets none.
    empresaCopia(c, "emp2");
    c.usuario("PEPE", "CAJA", "EMP2");
    c.usuario("LUIS", "CAJA", "FANTASMA");
    TRunInicioVantora run;
    // c.p keeps a raw pointer to this local object and run owns the window through oFormPrincipal.
    // Both are cleared at the end, before run goes out of scope.
    c.p.oRunInicioVantora = &run;
    auto* w = new TFormMenuGestion;
    run.oFormPrincipal.reset(w);
    auto mod = c.modulos("ZEREZU");
    w->setMenu(mod);
    TUsuarios u(c.p.oZorvConexion.get());

    // The database name is "empresa_" plus the lower-case code. mod keeps the user as typed
    // ("pepe"), while run reports it upper-cased.
    EXPECT_EQ(u.login("pepe"), "EMP2");
    EXPECT_EQ(c.p.oMySQL->cDatabase(), "empresa_emp2");
    EXPECT_EQ(mod->cUsuarioLogin, "pepe");
    EXPECT_EQ(run.getUsuario(), "PEPE");
    EXPECT_EQ(w->oTexto2->text(), "Empresa: EMP2");
    EXPECT_EQ(w->oLabelNombreUsu->text(), "Usuario: PEPE");
    EXPECT_TRUE(ui.vio("Se ha cambiado a la empresa: EMP2\r\nCon el usuario: pepe"));
    // A company that is gone is not made again: the default one is entered.
    EXPECT_EQ(u.login("LUIS"), "EMPRESA");
    EXPECT_EQ(c.p.oMySQL->cDatabase(), "empresa_empresa");
    // The missing schema is not created; the default company is entered instead.
    EXPECT_EQ(c.bd.valor("SELECT count(*) FROM information_schema.schemata WHERE schema_name = 'empresa_fantasma'"),
              "0");
    c.p.oRunInicioVantora = nullptr;
    run.oFormPrincipal.reset();
}

// The user's company whose settings cannot be read: the connection, the
// settings and the footer stay on the company in use, with one message.
TEST(Usuarios, CambioDeUsuarioAEmpresaSinDatosSeQuedaEnLaActual)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    empresaCopia(c, "emp3");
    // A row is inserted so the view has something to evaluate. Its filter divides by id - id,
    // which is zero, so any read of emp3's company data fails while the schema itself still
    // exists.
    ASSERT_TRUE(c.bd.ejecutar("INSERT INTO empresa_emp3.datosemp (nomemp) VALUES ('Tres');"
                              "ALTER TABLE empresa_emp3.datosemp RENAME TO datosemp_r;"
                              "CREATE VIEW empresa_emp3.datosemp AS SELECT * FROM empresa_emp3.datosemp_r "
                              "WHERE 1 / (id - id) = 0"));
    c.usuario("ANA", "CAJA", "EMP3");
    c.p.oDatosEmp = std::make_unique<TDatosemp>();
    ASSERT_TRUE(c.p.oDatosEmp->Load(c.p.oMySQL.get()));
    // The loaded object's address is kept, so the test can check that the failed switch did not
    // replace it.
    const TDatosemp* oAntes = c.p.oDatosEmp.get();
    TRunInicioVantora run;
    c.p.oRunInicioVantora = &run;
    auto* w = new TFormMenuGestion;
    run.oFormPrincipal.reset(w);
    w->setMenu(c.modulos("ZEREZU"));
    TUsuarios u(c.p.oZorvConexion.get());
    // Earlier messages are dropped, so the single message counted below comes from the login
    // alone.
    ui.olvidar();
    EXPECT_EQ(u.login("ana"), "EMPRESA");
    EXPECT_EQ(c.p.oMySQL->cDatabase(), "empresa_empresa");
    EXPECT_EQ(c.p.oDatosEmp.get(), oAntes);
    EXPECT_EQ(w->oTexto2->text(), "Empresa: EMPRESA");
    ASSERT_EQ(ui.vistos().size(), 1u) << ui.textos().join(" | ").toStdString();
    // One message names both the unreadable company (EMP3) and the company kept (EMPRESA), joined
    // by a line break.
    EXPECT_EQ(ui.vistos().front().texto, TRunInicioVantora::MSG_SIN_DATOSEMP + "EMP3\r\n" +
                                             TRunInicioVantora::MSG_SIGUE_EMPRESA + "EMPRESA");
    c.p.oRunInicioVantora = nullptr;
    run.oFormPrincipal.reset();
}

// The user and group dialogs and the login with its wrong-entry text: nothing
// cut off (a picture of each next to the test program).
TEST(Usuarios, DialogosSinRecortes)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    TUsuarios u(c.p.oZorvConexion.get());
    TFormUsuarioLogin l(&u);
    // The click with an unknown user brings up the wrong-entry text, so the login picture includes
    // it.
    l.oUsuario->setText("NADIE");
    l.oBtnAceptar->click();
    TFormMantGrupo g(QString(), QString(), true, {"Ninguna", "EMPRESA"});
    // A long group name checks that the field shows it without clipping.
    g.oGrupo->setText("Departamento de ventas");
    TFormMantUsuario m(ficha("PEPE", "clave1"), true, {"Vantora"}, {"Ninguna", "EMPRESA"});
    const struct {
        QWidget* w;
        const char* cFichero;
    } aDialogos[] = {{&l, "login_error.png"}, {&g, "grupo_nuevo.png"}, {&m, "usuario_nuevo.png"}};
    for (const auto& k : aDialogos) {
        SCOPED_TRACE(k.cFichero);
        k.w->show();
        // Pending events are processed so the layout settles before it is measured and grabbed.
        QCoreApplication::processEvents();
        QStringList aErrores;
        COMPROBARSINRECORTES(k.w, aErrores);
        EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(" | ").toStdString();
        // Each picture is saved next to the test program under its file name. A failed save is
        // reported with the full path.
        const QString cFichero = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(k.cFichero));
        EXPECT_TRUE(k.w->grab().save(cFichero)) << cFichero.toStdString();
        k.w->hide();
    }
}
