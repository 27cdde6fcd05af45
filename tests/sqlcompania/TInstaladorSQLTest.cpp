// The installer of views, functions and triggers: a first install creates
// everything, a check of an up-to-date schema sends no DDL, and whatever is
// missing, switched off or different is put back.
#include "EmpresaPruebaSQL.h"

#include "db/TCatalogo.h"
#include "db/TInstaladorSQL.h"
#include "db/TMotorEsquema.h"
#include "db/sqlcompania/TSQLCompania.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Schema of the test company that every installer here works on.
const QString ESQ = EmpresaPruebaSQL::ESQUEMA;

// name -> oid of every view, function and trigger of the schema.
QMap<QString, QString> objetos(EmpresaPruebaSQL& e)
{
    QMap<QString, QString> m;
    const QString sql = QStringLiteral(
        "SELECT 'vista ' || c.relname, c.oid::text FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = '%1' AND c.relkind = 'v' "
        "UNION ALL SELECT 'función ' || p.proname, p.oid::text FROM pg_proc p JOIN pg_namespace n "
        "ON n.oid = p.pronamespace WHERE n.nspname = '%1' "
        "UNION ALL SELECT 'disparador ' || t.tgname, t.oid::text FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
        "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = '%1' AND NOT t.tgisinternal")
                            .arg(ESQ);
    // Each result row is a name followed by its oid as text.
    for (const QStringList& f : e.filas(sql))
        m.insert(f.value(0), f.value(1));
    return m;
}

// Turns a list into a set, so order does not matter in comparisons.
QSet<QString> comoConjunto(const QStringList& a) { return QSet<QString>(a.begin(), a.end()); }

// Every object of the set, as the installer names its changes.
QSet<QString> todos()
{
    // Uses the same "vista ", "función " and "disparador " prefixes that the installer uses in
    // aCambios.
    QSet<QString> s;
    for (const TVistaSQL& v : TSQLCompania::vistas())
        s.insert(QStringLiteral("vista ") + v.cNombre);
    for (const TFuncionSQL& f : TSQLCompania::funciones())
        s.insert(QStringLiteral("función ") + f.cNombre);
    for (const TDisparadorSQL& d : TSQLCompania::disparadores())
        s.insert(QStringLiteral("disparador ") + d.cNombre);
    return s;
}

TEST(InstaladorSQL, CreaTodoYDespuesNoVuelveATocarlo)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    // The first install must report every object, so the company built with false starts without
    // them.
    EmpresaPruebaSQL e(bd, false);
    ASSERT_TRUE(e.ok()) << e.error().toStdString();
    // One executor serves both installers, so nSentencias counts across them.
    TEjecutorEsquema ex(e.con());

    TInstaladorSQL primera(ex, ESQ);
    QStringList traza;
    // Collects what the installer traces for the technician.
    primera.fTraza = [&](const QString& s) { traza << s; };
    ASSERT_TRUE(primera.instalar()) << primera.aErrores().join(u'\n').toStdString();
    QSet<QString> esperado = todos();
    // Besides the objects, the first install also sets two column defaults and reports each one.
    esperado << QStringLiteral("valor por defecto faccli.fpago") << QStringLiteral("valor por defecto articu.istallacolor");
    EXPECT_EQ(comoConjunto(primera.aCambios()), esperado);
    // Sizes are compared too, because the set comparison alone would hide a change reported twice.
    EXPECT_EQ(primera.aCambios().size(), esperado.size());
    // Oids taken before the second run; an object dropped and created again would get a new oid.
    const QMap<QString, QString> antes = objetos(e);
    EXPECT_EQ(comoConjunto(antes.keys()), todos());
    // The technician's trace gets the view texts, with the columns filled in.
    EXPECT_TRUE(traza.filter(QStringLiteral("CREATE OR REPLACE VIEW %1.varticu").arg(ESQ)).value(0).contains(
        QLatin1String("a.codart,a.descart")));
    // information_schema shows the default as the server stores it, cast included.
    EXPECT_EQ(e.valor(QStringLiteral("SELECT column_default FROM information_schema.columns WHERE table_schema = '%1' "
                                     "AND table_name = 'faccli' AND column_name = 'fpago'")
                          .arg(ESQ)),
              QStringLiteral("'1'::character varying"));
    EXPECT_EQ(e.valor(QStringLiteral("SELECT column_default FROM information_schema.columns WHERE table_schema = '%1' "
                                     "AND table_name = 'articu' AND column_name = 'istallacolor'")
                          .arg(ESQ)),
              QStringLiteral("false"));

    // Up to date: nothing is sent but reads, and every object keeps its oid.
    TInstaladorSQL segunda(ex, ESQ);
    QStringList traza2;
    segunda.fTraza = [&](const QString& s) { traza2 << s; };
    // Statements sent before the check, to measure how many the check costs.
    const int n0 = ex.nSentencias();
    QStringList enviadas;
    // Every statement the executor sends reaches this list. The list is cleared of its hook
    // afterwards so later uses of ex do not add to it.
    ex.fTraza = [&](const QString& s) { enviadas << s; };
    ASSERT_TRUE(segunda.instalar()) << segunda.aErrores().join(u'\n').toStdString();
    ex.fTraza = nullptr;
    EXPECT_TRUE(segunda.aCambios().isEmpty()) << segunda.aCambios().join(u',').toStdString();
    EXPECT_TRUE(traza2.isEmpty());
    for (const QString& s : enviadas) {
        const QString u = s.trimmed().toUpper();
        // A check of an up-to-date schema may only read, besides opening and closing its
        // transaction.
        EXPECT_TRUE(u.startsWith(QLatin1String("SELECT")) || u == QLatin1String("BEGIN") || u == QLatin1String("COMMIT"))
            << s.toStdString();
    }
    // Upper bound on the statements the check may send.
    EXPECT_LT(ex.nSentencias() - n0, 100);
    EXPECT_EQ(objetos(e), antes);
}

// Drift: a trigger dropped (a restore does it), one switched off, a function
// with another body and parameter names (it cannot be replaced in place), a
// view dropped with the ones that read it, a default
// removed and an older version of a function left behind.
TEST(InstaladorSQL, RepondeLoQueFaltaOEsDistinto)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    // Built with the default, so every object is already installed before the drift is made.
    EmpresaPruebaSQL e(bd);
    ASSERT_TRUE(e.ok()) << e.error().toStdString();
    ASSERT_TRUE(e.sql(QStringLiteral(R"SQL(
DROP TRIGGER act_histcobpag ON histcobpag;
ALTER TABLE lineasdoc DISABLE TRIGGER act_lineaservidopedpro;
DROP FUNCTION act_pendvto(varchar, varchar, numeric, numeric, numeric);
CREATE FUNCTION act_pendvto(a varchar, b varchar, c numeric, d numeric, e numeric) RETURNS integer AS $$
BEGIN RETURN 1; END $$ LANGUAGE plpgsql;
DROP VIEW vextractoarticu CASCADE;
ALTER TABLE faccli ALTER COLUMN fpago DROP DEFAULT;
CREATE FUNCTION func_vpmpgeneral(varchar, date) RETURNS numeric AS 'SELECT 0::numeric' LANGUAGE sql;
)SQL"))) << e.ultimoError().toStdString();

    TEjecutorEsquema ex(e.con());
    TInstaladorSQL inst(ex, ESQ);
    ASSERT_TRUE(inst.instalar()) << inst.aErrores().join(u'\n').toStdString();
    // Dropping vextractoarticu with CASCADE also took the five views that read it, so they must
    // come back too. The leftover func_vpmpgeneral(varchar,date) is reported as a deletion.
    const QSet<QString> esperado = {
        QStringLiteral("disparador act_histcobpag"),      QStringLiteral("disparador act_lineaservidopedpro"),
        QStringLiteral("función act_pendvto"),            QStringLiteral("vista vextractoarticu"),
        QStringLiteral("vista vstockalmacenes"),          QStringLiteral("vista vstockalmaceneslote"),
        QStringLiteral("vista vstocklote"),               QStringLiteral("vista vextractolote"),
        QStringLiteral("vista vextractotraza"),           QStringLiteral("valor por defecto faccli.fpago"),
        QStringLiteral("borrado de la función func_vpmpgeneral(varchar,date)")};
    EXPECT_EQ(comoConjunto(inst.aCambios()), esperado);
    EXPECT_EQ(comoConjunto(objetos(e).keys()), todos());

    // And they work again.
    ASSERT_TRUE(e.sql(QStringLiteral(R"SQL(
INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, ptsvto) VALUES ('SV', 'F', 1, 1, 100);
INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra) VALUES ('SV', 'F', 1, 1, 40);
INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, cantidad, servido) VALUES ('PP', 'A', 1, 1, 9, 0);
INSERT INTO lineasdoc (tipodoc, seriepre, numpre, lineapre, seriealb, numalb, cantidad) VALUES ('EC', 'A', 1, 1, 'A', 1, 4);
)SQL"))) << e.ultimoError().toStdString();
    EXPECT_EQ(e.valor(QStringLiteral("SELECT trim_scale(ptspend) FROM vencimientos")), QStringLiteral("60"));
    EXPECT_EQ(e.valor(QStringLiteral("SELECT trim_scale(servido) FROM lineasdoc WHERE tipodoc = 'PP'")),
              QStringLiteral("4"));
}

// A view whose columns cannot be replaced in place (here an older vpmp) goes
// with the views that read it, and all come back.
TEST(InstaladorSQL, VistaIncompatibleSeRehaceConLasQueLaLeen)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    EmpresaPruebaSQL e(bd);
    ASSERT_TRUE(e.ok()) << e.error().toStdString();
    // Renaming an existing column cannot be done with CREATE OR REPLACE VIEW, so vpmp has to be
    // dropped and created again.
    ASSERT_TRUE(e.sql(QStringLiteral("ALTER VIEW vpmp RENAME COLUMN pmp TO pmpviejo; "
                                     "COMMENT ON VIEW vpmp IS 'vantora:otra'")))
        << e.ultimoError().toStdString();
    TEjecutorEsquema ex(e.con());
    TInstaladorSQL inst(ex, ESQ);
    ASSERT_TRUE(inst.instalar()) << inst.aErrores().join(u'\n').toStdString();
    // The other four views read vpmp, so they fall with it and are reported as well.
    EXPECT_EQ(comoConjunto(inst.aCambios()),
              (QSet<QString>{QStringLiteral("vista vpmp"), QStringLiteral("vista varticu"),
                             QStringLiteral("vista vescandallo"), QStringLiteral("vista vstockmprimanecesitafabricar"),
                             QStringLiteral("vista vstockmprimatotalnecesitafabricar")}));
    EXPECT_EQ(comoConjunto(objetos(e).keys()), todos());
    // vpmp gets its pmp column back.
    EXPECT_EQ(e.valor(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_schema = '%1' "
                                     "AND table_name = 'vpmp' AND column_name = 'pmp'")
                          .arg(ESQ)),
              QStringLiteral("1"));
}

// A new column of articu reaches varticu, and only varticu is replaced.
TEST(InstaladorSQL, ColumnaNuevaDeArticulos)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    EmpresaPruebaSQL e(bd);
    ASSERT_TRUE(e.ok()) << e.error().toStdString();
    ASSERT_TRUE(e.sql(QStringLiteral("ALTER TABLE articu ADD COLUMN nuevacol varchar(5)")));
    TEjecutorEsquema ex(e.con());
    TInstaladorSQL inst(ex, ESQ);
    ASSERT_TRUE(inst.instalar()) << inst.aErrores().join(u'\n').toStdString();
    // The exact list: a single change, nothing else touched.
    EXPECT_EQ(inst.aCambios(), QStringList{QStringLiteral("vista varticu")});
    // Every column of articu, pmp and the dates of last purchase and sale
    // computed by the view.
    EXPECT_EQ(e.valor(QStringLiteral("SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM "
                                     "information_schema.columns WHERE table_schema = '%1' AND table_name = 'varticu'")
                          .arg(ESQ))
                  .section(u',', 0, 5),
              QStringLiteral("pmp,ufcompra,ufventa,ultprov,id,codart"));
    EXPECT_EQ(e.valor(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_schema = '%1' AND "
                                     "table_name = 'varticu'")
                          .arg(ESQ)),
              QStringLiteral("81")); // 4 computed + id + 79 of the catalogue - 4 replaced + the new one
    EXPECT_EQ(e.valor(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_schema = '%1' AND "
                                     "table_name = 'varticu' AND column_name = 'nuevacol'")
                          .arg(ESQ)),
              QStringLiteral("1"));
}

// The maintenance run replaces everything; dropping the views leaves none.
TEST(InstaladorSQL, ForzarYBorrarVistas)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    EmpresaPruebaSQL e(bd);
    ASSERT_TRUE(e.ok()) << e.error().toStdString();
    TEjecutorEsquema ex(e.con());
    TInstaladorSQL inst(ex, ESQ);
    // Forces every object to be replaced even when it is already up to date.
    inst.lForzar = true;
    ASSERT_TRUE(inst.instalar()) << inst.aErrores().join(u'\n').toStdString();
    QSet<QString> cambios = comoConjunto(inst.aCambios());
    // contains and not equality, because the changes may also include the column defaults.
    EXPECT_TRUE(cambios.contains(todos())) << inst.aCambios().join(u',').toStdString();

    TInstaladorSQL borrar(ex, ESQ);
    // borrarVistas drops the schema's views, and a later plain install brings back as many as the
    // catalogue lists.
    ASSERT_TRUE(borrar.borrarVistas()) << borrar.aErrores().join(u'\n').toStdString();
    EXPECT_EQ(e.valor(QStringLiteral("SELECT count(*) FROM pg_views WHERE schemaname = '%1'").arg(ESQ)),
              QStringLiteral("0"));
    TInstaladorSQL otra(ex, ESQ);
    ASSERT_TRUE(otra.instalar()) << otra.aErrores().join(u'\n').toStdString();
    EXPECT_EQ(e.valor(QStringLiteral("SELECT count(*) FROM pg_views WHERE schemaname = '%1'").arg(ESQ)),
              QString::number(TSQLCompania::vistas().size()));
}

// Called inside the caller's transaction it joins it: the caller's rollback
// undoes it, and the caller's search path is left as it was.
TEST(InstaladorSQL, DentroDeLaTransaccionDelLlamador)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    EmpresaPruebaSQL e(bd, false);
    ASSERT_TRUE(e.ok()) << e.error().toStdString();
    // The caller opens its own transaction with a different search path before the installer runs.
    ASSERT_TRUE(e.sql(QStringLiteral("SET search_path TO public; BEGIN")));
    TEjecutorEsquema ex(e.con());
    TInstaladorSQL inst(ex, ESQ);
    ASSERT_TRUE(inst.instalar()) << inst.aErrores().join(u'\n').toStdString();
    // The installer must neither commit nor roll back the caller's transaction.
    EXPECT_EQ(PQtransactionStatus(e.con()), PQTRANS_INTRANS);
    EXPECT_EQ(e.valor(QStringLiteral("SELECT current_setting('search_path')")), QStringLiteral("public"));
    EXPECT_EQ(e.valor(QStringLiteral("SELECT count(*) FROM pg_views WHERE schemaname = '%1'").arg(ESQ)),
              QString::number(TSQLCompania::vistas().size()));
    // The caller's rollback removes every view, which shows that nothing was committed on its own.
    ASSERT_TRUE(e.sql(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(e.valor(QStringLiteral("SELECT count(*) FROM pg_views WHERE schemaname = '%1'").arg(ESQ)),
              QStringLiteral("0"));
}

// The functions name their schema: they work from a session whose search
// path does not include it.
TEST(InstaladorSQL, FuncionesConSuEsquemaEnCualquierRuta)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    EmpresaPruebaSQL e(bd);
    ASSERT_TRUE(e.ok()) << e.error().toStdString();
    // The schema is left out of the search path, so the triggers and the function can find their
    // tables only through the names they qualify.
    ASSERT_TRUE(e.sql(QStringLiteral("SET search_path TO public")));
    ASSERT_TRUE(e.sql(QStringLiteral(R"SQL(
INSERT INTO %1.lineasdoc (tipodoc, seriepre, numpre, linea, cantidad, servido) VALUES ('PC', 'A', 1, 1, 9, 0);
INSERT INTO %1.lineasdoc (tipodoc, seriepre, numpre, lineapre, seriealb, numalb, cantidad) VALUES ('SV', 'A', 1, 1, 'B', 1, 2);
INSERT INTO %1.lineasdoc (tipodoc, seriefac, numfac, seriealb, numalb, linea) VALUES ('SV', 'F', 1, 'B', 1, 1);
)SQL").arg(ESQ))) << e.ultimoError().toStdString();
    // The SV line serving 2 of the PC order line must still reach the order through the trigger.
    EXPECT_EQ(e.valor(QStringLiteral("SELECT trim_scale(servido) FROM %1.lineasdoc WHERE tipodoc = 'PC'").arg(ESQ)),
              QStringLiteral("2"));
    EXPECT_EQ(e.valor(QStringLiteral("SELECT %1.renumfrasventa('F', 1)").arg(ESQ)), QStringLiteral("0"))
        << e.ultimoError().toStdString();
}

// One way the installer must fail, and the text its first error must contain.
struct CasoError {
    const char* cNombre;
    const char* cPreparar; // SQL on the test connection first
    // Schema handed to the installer.
    const char* cEsquema;
    const char* cMensaje;  // part of the first error
};

// The hyphen is rejected as a schema name; the third case leaves the test connection in an aborted
// transaction; in an empty schema the first error names the faccli.fpago column.
const CasoError CASOS_ERROR[] = {
    {"NombreNoValido", "", "empresa-x", "Nombre de esquema no válido"},
    {"EsquemaInexistente", "", "empresa_nada", "No existe el esquema empresa_nada"},
    {"TransaccionAnulada", "BEGIN; SELECT 1/0", "empresa_prueba", "transacción anulada"},
    {"EsquemaSinTablas", "CREATE SCHEMA empresa_vacia", "empresa_vacia", "No existe la columna faccli.fpago"},
};

void PrintTo(const CasoError& c, std::ostream* os) { *os << c.cNombre; }

class InstaladorErrores : public ::testing::TestWithParam<CasoError> {};

TEST_P(InstaladorErrores, FallaConMensajeClaro)
{
    const CasoError& c = GetParam();
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    EmpresaPruebaSQL e(bd, false);
    ASSERT_TRUE(e.ok()) << e.error().toStdString();
    // The result is not checked: two cases send no SQL, and the division by zero is meant to fail.
    e.sql(QLatin1String(c.cPreparar));
    TEjecutorEsquema ex(e.con());
    TInstaladorSQL inst(ex, QLatin1String(c.cEsquema));
    EXPECT_FALSE(inst.instalar());
    ASSERT_FALSE(inst.aErrores().isEmpty());
    // fromUtf8 because the expected texts contain accented letters.
    EXPECT_TRUE(inst.aErrores().first().contains(QString::fromUtf8(c.cMensaje))) << inst.aErrores().first().toStdString();
    // Nothing is left half done: the connection is usable and not inside a
    // transaction the installer opened.
    if (PQtransactionStatus(e.con()) != PQTRANS_IDLE)
        e.sql(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(PQtransactionStatus(e.con()), PQTRANS_IDLE);
}

INSTANTIATE_TEST_SUITE_P(Casos, InstaladorErrores, ::testing::ValuesIn(CASOS_ERROR),
                         [](const auto& info) { return std::string(info.param.cNombre); });

// The web shop's order table gets its defaults once.
TEST(InstaladorSQL, DefectosDeLaTienda)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    // A plain connection to the server, since the shop tables live in their own "tienda" schema
    // and not in a company.
    PGconn* con = bd.conectar();
    ASSERT_EQ(PQstatus(con), CONNECTION_OK);
    TEjecutorEsquema ex(con);
    TMotorEsquema motor(ex, QStringLiteral("tienda"), TCatalogo::tablasWebshop());
    // The schema engine must first create or check the webshop tables, so the defaults have
    // columns to go on.
    ASSERT_TRUE(motor.comprobar().lOk);
    TInstaladorSQL inst(ex, QStringLiteral("tienda"));
    ASSERT_TRUE(inst.instalarTienda()) << inst.aErrores().join(u'\n').toStdString();
    // Three changes: the defaults of the three columns read below.
    EXPECT_EQ(inst.aCambios().size(), 3);
    // Only numped is given, so every other column takes its default.
    ASSERT_TRUE(EJECUTARSQL(con, QStringLiteral("INSERT INTO tienda.pedido (numped) VALUES ('W1')")));
    TFilasSQL f;
    ASSERT_TRUE(ex.ejecutar(QStringLiteral("SELECT enviado::text, importeportes::text, importeivaportes::text FROM "
                                           "tienda.pedido"),
                            {}, &f));
    ASSERT_EQ(f.size(), 1);
    // The numeric defaults come back with six decimals.
    EXPECT_EQ(f.first(), (QStringList{QStringLiteral("false"), QStringLiteral("0.000000"), QStringLiteral("0.000000")}));
    TInstaladorSQL otra(ex, QStringLiteral("tienda"));
    // A second run finds the defaults in place and reports nothing.
    ASSERT_TRUE(otra.instalarTienda());
    EXPECT_TRUE(otra.aCambios().isEmpty()) << otra.aCambios().join(u',').toStdString();
    PQfinish(con);
}

} // namespace
