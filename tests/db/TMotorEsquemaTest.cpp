// The schema engine against the real server: creation from nothing compared
// with what PostgreSQL reports, upgrades that keep the data, a check of an
// up-to-date schema that sends no DDL, failed steps, and terminals that
// start together.
#include "db/TCatalogo.h"
#include "db/TEjecutorEsquema.h"
#include "db/TMotorEsquema.h"
#include "support/BaseDatosPrueba.h"

#include <QSet>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A database with nothing of ours in it.
const QString VACIA = QStringLiteral("template0");

struct Conexion {
    explicit Conexion(const BaseDatosPrueba& bd) : h(bd.conectar()) { PQsetClientEncoding(h, "UTF8"); }
    ~Conexion() { PQfinish(h); }
    bool ok() const { return PQstatus(h) == CONNECTION_OK; }
    bool sql(const QString& s)
    {
        TEjecutorEsquema ex(h);
        const bool r = ex.ejecutar(s);
        error = ex.cError();
        return r;
    }
    QVector<QStringList> filas(const QString& s, const QStringList& p = {})
    {
        TEjecutorEsquema ex(h);
        TFilasSQL f;
        EXPECT_TRUE(ex.ejecutar(s, p, &f)) << ex.cError().toStdString();
        return f;
    }
    QString valor(const QString& s, const QStringList& p = {})
    {
        const auto f = filas(s, p);
        return f.isEmpty() ? QString() : f.first().first();
    }
    PGconn* h;
    QString error;
};

TResultadoEsquema comprobar(PGconn* h, const QString& esquema, const TDefTablas& tablas)
{
    TEjecutorEsquema ex(h);
    TMotorEsquema m(ex, esquema, tablas);
    return m.comprobar();
}

std::string informe(const TResultadoEsquema& r)
{
    std::string s = r.cError.toStdString();
    for (const TPasoEsquema& p : r.fallidos())
        s += "\n" + p.cObjeto.toStdString() + ": " + p.cError.toStdString() + " [" + p.cSentencia.toStdString() + "]";
    return s;
}

// Every DDL command the server runs lands in public.ddl_visto (an event
// trigger: it sees what any session sends, whatever path it takes).
void anotarDDL(Conexion& c)
{
    ASSERT_TRUE(c.sql("CREATE TABLE public.ddl_visto (orden text)")) << c.error.toStdString();
    ASSERT_TRUE(c.sql("CREATE FUNCTION public.anota_ddl() RETURNS event_trigger LANGUAGE plpgsql AS "
                      "$$ BEGIN INSERT INTO public.ddl_visto VALUES (tg_tag); END $$"))
        << c.error.toStdString();
    ASSERT_TRUE(c.sql("CREATE EVENT TRIGGER anota_ddl ON ddl_command_start EXECUTE FUNCTION public.anota_ddl()"))
        << c.error.toStdString();
}

// information_schema's view of a catalogue column, worked out here on its own.
QString columnaEsperada(const QString& nombre, QChar tipo, int n, int d)
{
    switch (tipo.unicode()) {
    case 'C':
        return QStringLiteral("%1|character varying|%2||").arg(nombre).arg(n);
    case 'N':
        return QStringLiteral("%1|numeric||%2|%3").arg(nombre).arg(n).arg(d);
    case 'D':
        return nombre + "|date|||";
    case 'L':
        return nombre + "|boolean|||";
    case 'M':
        return nombre + "|text|||";
    case 'B':
        return nombre + "|bytea|||";
    }
    return nombre + "|?";
}

// Tables, columns (in order) and indexes of a schema as the server reports
// them, against the catalogue.
void compararConCatalogo(Conexion& c, const QString& esquema, const TDefTablas& tablas)
{
    SCOPED_TRACE(esquema.toStdString());
    QSet<QString> esperadas, vistas;
    for (const TDefTabla& t : tablas)
        esperadas.insert(t.cNombre.toLower());
    for (const QStringList& f : c.filas("SELECT table_name FROM information_schema.tables WHERE table_schema = $1",
                                        {esquema}))
        vistas.insert(f.first());
    EXPECT_EQ(vistas, esperadas);

    QHash<QString, QStringList> columnas;
    for (const QStringList& f : c.filas(
             "SELECT table_name, column_name || '|' || data_type || '|' || COALESCE(character_maximum_length::text, '')"
             " || '|' || COALESCE(CASE WHEN data_type = 'numeric' THEN numeric_precision END::text, '')"
             " || '|' || COALESCE(CASE WHEN data_type = 'numeric' THEN numeric_scale END::text, '')"
             " FROM information_schema.columns WHERE table_schema = $1 ORDER BY table_name, ordinal_position",
             {esquema}))
        columnas[f.at(0)] << f.at(1);

    QSet<QString> indicesEsperados, indicesVistos;
    for (const TDefTabla& t : tablas) {
        SCOPED_TRACE(t.cNombre.toStdString());
        const QString nt = t.cNombre.toLower();
        QStringList esperado{"id|integer|||"};
        for (const TDefCampo& f : t.aCampos)
            esperado << columnaEsperada(f.cNombre.toLower(), f.cTipo, f.nLen, f.nDec);
        EXPECT_EQ(columnas.value(nt), esperado);
        indicesEsperados << QStringLiteral("CREATE UNIQUE INDEX %1_pkey ON %2.%1 USING btree (id)").arg(nt, esquema);
        for (const TDefIndice& i : t.aIndices) {
            QStringList cols;
            for (const QString& col : i.cCampos.split(','))
                cols << col.trimmed().toLower();
            indicesEsperados << QStringLiteral("CREATE %1INDEX %2 ON %3.%4 USING btree (%5)")
                                    .arg(i.lUnico ? "UNIQUE " : "", i.cNombre.toLower(), esquema, nt,
                                         cols.join(", "));
        }
    }
    for (const QStringList& f : c.filas("SELECT indexdef FROM pg_indexes WHERE schemaname = $1", {esquema}))
        indicesVistos << f.first();
    EXPECT_EQ(indicesVistos - indicesEsperados, QSet<QString>()) << "índices de más";
    EXPECT_EQ(indicesEsperados - indicesVistos, QSet<QString>()) << "índices que faltan";
}

} // namespace

TEST(MotorEsquema, CreaDesdeCeroComoElCatalogoYNoVuelveATocarlo)
{
    BaseDatosPrueba bd(VACIA);
    REQUIERE_BD(bd);
    Conexion c(bd);
    ASSERT_TRUE(c.ok());

    const QString empresa = TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO);
    struct Caso {
        QString esquema;
        const TDefTablas& tablas;
    } casos[] = {{TCatalogo::ESQUEMA_CONFIG, TCatalogo::tablasConfiguracion()}, {empresa, TCatalogo::tablasEmpresa()}};
    EXPECT_EQ(empresa, "empresa_empresa");

    for (const Caso& k : casos) {
        const TResultadoEsquema r = comprobar(c.h, k.esquema, k.tablas);
        ASSERT_TRUE(r.lOk) << informe(r);
        EXPECT_TRUE(r.lCreado);
        EXPECT_TRUE(r.lNuevo);
        compararConCatalogo(c, k.esquema, k.tablas);
    }

    // Checked again: the reads and nothing else, as many statements for 8
    // tables as for 60, and not one DDL command.
    anotarDDL(c);
    int nSentencias = -1;
    for (const Caso& k : casos) {
        const TResultadoEsquema r = comprobar(c.h, k.esquema, k.tablas);
        EXPECT_TRUE(r.lOk) << informe(r);
        EXPECT_TRUE(r.sinCambios());
        EXPECT_FALSE(r.lNuevo);
        EXPECT_LE(r.nSentencias, 8);
        if (nSentencias >= 0) {
            EXPECT_EQ(r.nSentencias, nSentencias);
        }
        nSentencias = r.nSentencias;
    }
    EXPECT_EQ(c.valor("SELECT count(*) FROM public.ddl_visto"), "0");
}

TEST(MotorEsquema, ActualizaUnJuegoAntiguoConservandoLosDatos)
{
    BaseDatosPrueba bd(VACIA);
    REQUIERE_BD(bd);
    Conexion c(bd);
    const QString e = QStringLiteral("empresa_vieja");

    const TDefTabla seriesV{"series", {{"serie", 'C', 2, 0}, {"nombre", 'C', 40, 0}}, {{"index_series1", "serie", true}}};
    const TDefTablas antiguo{
        {"clientes",
         {{"codigo", 'C', 9, 0}, {"nombre", 'C', 30, 0}, {"saldo", 'N', 10, 2}, {"extra", 'M', 0, 0}},
         {{"index_clientes_nombre", "nombre", false}, {"index_clientes", "nombre", true}}},
        seriesV};
    const TDefTablas nuevo{
        {"clientes",
         {{"codigo", 'C', 9, 0},
          {"nombre", 'C', 50, 0},  // grown
          {"saldo", 'N', 19, 6},   // grown, more decimals
          {"alta", 'D', 8, 0},     // new columns of every kind
          {"activo", 'L', 1, 0},
          {"nota", 'M', 0, 0},
          {"importe", 'N', 19, 6},
          {"foto", 'B', 0, 0},
          {"ciudad", 'C', 30, 0}},
         {{"index_clientes", "codigo", true}, {"index_clientes_saldo", "saldo", false}}},
        seriesV,
        {"nueva", {{"a", 'C', 3, 0}}, {{"index_nueva", "a", false}}}};

    ASSERT_TRUE(comprobar(c.h, e, antiguo).lOk);
    ASSERT_TRUE(c.sql("INSERT INTO empresa_vieja.clientes (codigo, nombre, saldo, extra) VALUES "
                      "('00001', 'Pepe', 12.34, 'x'), ('00002', NULL, -1, NULL)"));
    ASSERT_TRUE(c.sql("INSERT INTO empresa_vieja.series (serie, nombre) VALUES ('A', 'Serie A')"));

    const TResultadoEsquema r = comprobar(c.h, e, nuevo);
    ASSERT_TRUE(r.lOk) << informe(r);
    EXPECT_FALSE(r.lCreado);
    EXPECT_FALSE(r.lNuevo);
    EXPECT_EQ(r.tablasCambiadas(), QStringList{"clientes"});
    QStringList hechos;
    for (const TPasoEsquema& p : r.aPasos)
        hechos << QString::number(int(p.eTipo)) + " " + p.cObjeto;
    using T = TPasoEsquema::Tipo;
    // The index whose key changed goes and comes back; the stray one goes;
    // the one that is right is not touched.
    EXPECT_EQ(hechos, QStringList({QString::number(int(T::BorrarIndice)) + " index_clientes",
                                   QString::number(int(T::BorrarIndice)) + " index_clientes_nombre",
                                   QString::number(int(T::CrearTabla)) + " nueva",
                                   QString::number(int(T::CambiarTabla)) + " clientes",
                                   QString::number(int(T::CrearIndice)) + " index_clientes",
                                   QString::number(int(T::CrearIndice)) + " index_clientes_saldo"}));

    // The rows are all there; new columns read blank (dates and bytes null);
    // the column the catalogue dropped stays with its data.
    EXPECT_EQ(c.filas("SELECT codigo, COALESCE(nombre, '<null>'), saldo::text, COALESCE(alta::text, '<null>'),"
                      " activo::text, nota, importe::text, COALESCE(foto::text, '<null>'), ciudad,"
                      " COALESCE(extra, '<null>') FROM empresa_vieja.clientes ORDER BY codigo"),
              (QVector<QStringList>{
                  {"00001", "Pepe", "12.340000", "<null>", "false", "", "0.000000", "<null>", "", "x"},
                  {"00002", "<null>", "-1.000000", "<null>", "false", "", "0.000000", "<null>", "", "<null>"}}));
    EXPECT_EQ(c.valor("SELECT nombre FROM empresa_vieja.series"), "Serie A");
    EXPECT_EQ(c.valor("SELECT character_maximum_length FROM information_schema.columns"
                      " WHERE table_schema = 'empresa_vieja' AND table_name = 'clientes' AND column_name = 'nombre'"),
              "50");
    EXPECT_EQ(c.valor("SELECT string_agg(indexdef, ' / ' ORDER BY indexname) FROM pg_indexes"
                      " WHERE schemaname = 'empresa_vieja' AND tablename = 'clientes'"),
              "CREATE UNIQUE INDEX clientes_pkey ON empresa_vieja.clientes USING btree (id) / "
              "CREATE UNIQUE INDEX index_clientes ON empresa_vieja.clientes USING btree (codigo) / "
              "CREATE INDEX index_clientes_saldo ON empresa_vieja.clientes USING btree (saldo)");

    // A navigation index that a table dataset made is not the catalogue's,
    // but it is left alone: the check must not drop it at every start.
    ASSERT_TRUE(c.sql(QStringLiteral("CREATE INDEX %1clientes_x ON empresa_vieja.clientes (nombre, id)")
                          .arg(QLatin1String(PREFIJO_INDICE_NAVEGACION))));

    // And now it is up to date.
    anotarDDL(c);
    const TResultadoEsquema otra = comprobar(c.h, e, nuevo);
    EXPECT_TRUE(otra.lOk && otra.sinCambios()) << informe(otra);
    EXPECT_EQ(c.valor("SELECT count(*) FROM public.ddl_visto"), "0");
    EXPECT_EQ(c.valor("SELECT count(*) FROM pg_indexes WHERE schemaname = 'empresa_vieja'"
                      " AND indexname = 'vnav_clientes_x'"),
              "1");
}

// A unique index new to a company whose rows repeat its key: the repeated
// meat labels go to new numbers above the highest (the first stored keeps
// its number), a default value listed twice is kept once; nothing else is
// touched and the index is there.
TEST(MotorEsquema, IndiceUnicoSobreFilasRepetidas)
{
    BaseDatosPrueba bd(VACIA);
    REQUIERE_BD(bd);
    Conexion c(bd);
    const QString e = QStringLiteral("empresa_etiq");
    const TDefTablas t{*TCatalogo::tabla(QStringLiteral("etiqtesmora")),
                       *TCatalogo::tabla(QStringLiteral("etiqtesmoradefecto"))};
    ASSERT_TRUE(comprobar(c.h, e, t).lOk);
    ASSERT_TRUE(c.sql("DROP INDEX empresa_etiq.index_etiqtesmora1; DROP INDEX empresa_etiq.index_etiqtesmoradefecto2;"
                      "INSERT INTO empresa_etiq.etiqtesmora (numetiq, tcrotal) VALUES (12, 'A'), (12, 'B'), (13, 'C'), "
                      "(12, 'D'), (NULL, 'E'), (NULL, 'F');"
                      "INSERT INTO empresa_etiq.etiqtesmoradefecto (tipofield, textodefecto) VALUES ('RAZA', 'AVILEÑA'), "
                      "('RAZA', 'AVILEÑA'), ('ALIM', 'AVILEÑA'), ('RAZA', 'MORUCHA'), ('RAZA', 'AVILEÑA '), "
                      "('RAZA', 'AVILEÑA')"))
        << c.error.toStdString();
    const TResultadoEsquema r = comprobar(c.h, e, t);
    ASSERT_TRUE(r.lOk) << informe(r);
    EXPECT_EQ(c.valor("SELECT string_agg(tcrotal || '=' || COALESCE(numetiq::text, '-'), ',' ORDER BY id) "
                      "FROM empresa_etiq.etiqtesmora"),
              "A=12,B=14,C=13,D=15,E=-,F=-");
    EXPECT_EQ(c.valor("SELECT string_agg(tipofield || '/' || textodefecto, ',' ORDER BY id) "
                      "FROM empresa_etiq.etiqtesmoradefecto"),
              "RAZA/AVILEÑA,ALIM/AVILEÑA,RAZA/MORUCHA,RAZA/AVILEÑA ");
    EXPECT_EQ(c.valor("SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes WHERE schemaname = "
                      "'empresa_etiq' AND indexdef LIKE 'CREATE UNIQUE INDEX index_%'"),
              "index_etiqtesmora1,index_etiqtesmoradefecto2");
    // The next check has nothing to do.
    const TResultadoEsquema otra = comprobar(c.h, e, t);
    EXPECT_TRUE(otra.lOk && otra.sinCambios()) << informe(otra);
}

// A step the server refuses is rolled back whole and reported; the others
// are done and committed.
TEST(MotorEsquema, PasoFallidoSeDeshaceYSeInforma)
{
    BaseDatosPrueba bd(VACIA);
    REQUIERE_BD(bd);
    Conexion c(bd);
    const QString e = QStringLiteral("empresa_fallos");
    ASSERT_TRUE(comprobar(c.h, e, {{"t", {{"codigo", 'C', 10, 0}, {"n", 'N', 5, 0}}, {}}}).lOk);
    ASSERT_TRUE(c.sql("INSERT INTO empresa_fallos.t (codigo, n) VALUES ('abcdefghij', 1), ('abcdefghij', 2)"));

    const TDefTablas nuevo{
        {"t",
         {{"codigo", 'C', 5, 0}, {"n", 'N', 8, 0}, {"x", 'C', 3, 0}}, // codigo cannot shrink: its data is longer
         {{"index_t", "codigo", true}}},                             // duplicate codes: cannot be unique
        {"otra", {{"a", 'C', 1, 0}}, {}}};
    const TResultadoEsquema r = comprobar(c.h, e, nuevo);
    EXPECT_FALSE(r.lOk);
    EXPECT_TRUE(r.cError.isEmpty()) << r.cError.toStdString();

    QHash<QString, TPasoEsquema> pasos;
    for (const TPasoEsquema& p : r.aPasos)
        pasos.insert(p.cObjeto, p);
    ASSERT_TRUE(pasos.contains("t") && pasos.contains("index_t") && pasos.contains("otra"));
    EXPECT_FALSE(pasos["t"].lHecho);
    EXPECT_EQ(pasos["t"].aFallidas, QStringList{"ALTER COLUMN codigo TYPE VARCHAR(5)"});
    EXPECT_EQ(pasos["t"].cEstado, "22001"); // value too long
    EXPECT_FALSE(pasos["index_t"].lHecho);
    EXPECT_EQ(pasos["index_t"].cEstado, "23505");
    EXPECT_TRUE(pasos["otra"].lHecho);
    EXPECT_EQ(r.fallidos().size(), 2);

    // The other columns of the table did change; the refused one and its data did not.
    EXPECT_EQ(c.filas("SELECT column_name || ' ' || data_type || COALESCE(character_maximum_length, numeric_precision)"
                      " FROM information_schema.columns WHERE table_schema = 'empresa_fallos' AND table_name = 't'"
                      " ORDER BY ordinal_position"),
              (QVector<QStringList>{{"id integer32"}, {"codigo character varying10"}, {"n numeric8"},
                                    {"x character varying3"}}));
    EXPECT_EQ(c.valor("SELECT count(*) FROM empresa_fallos.t WHERE codigo = 'abcdefghij'"), "2");
    EXPECT_EQ(c.valor("SELECT count(*) FROM pg_indexes WHERE indexname = 'index_t'"), "0");
    EXPECT_EQ(c.valor("SELECT count(*) FROM information_schema.tables WHERE table_name = 'otra'"), "1");
    // Nothing is left half done in the session either.
    EXPECT_EQ(PQtransactionStatus(c.h), PQTRANS_IDLE);
}

// Terminals that start at once: one makes the schema, the others wait for it
// and find it done. No error, one schema.
TEST(MotorEsquema, VariasTerminalesALaVez)
{
    BaseDatosPrueba bd(VACIA);
    REQUIERE_BD(bd);
    constexpr int N = 4;
    std::vector<std::unique_ptr<Conexion>> con;
    for (int i = 0; i < N; ++i) {
        con.push_back(std::make_unique<Conexion>(bd));
        ASSERT_TRUE(con.back()->ok());
    }
    std::vector<TResultadoEsquema> r(N);
    std::atomic<int> listos{0};
    std::vector<std::thread> hilos;
    for (int i = 0; i < N; ++i)
        hilos.emplace_back([&, i] {
            ++listos;
            while (listos < N) {
            }
            r[i] = comprobar(con[i]->h, "empresa_empresa", TCatalogo::tablasEmpresa());
        });
    for (auto& h : hilos)
        h.join();

    int nCrean = 0;
    for (int i = 0; i < N; ++i) {
        EXPECT_TRUE(r[i].lOk) << informe(r[i]);
        if (r[i].lCreado) {
            ++nCrean;
            EXPECT_EQ(r[i].aPasos.size(), 1 + TCatalogo::tablasEmpresa().size());
        } else {
            EXPECT_TRUE(r[i].sinCambios());
        }
    }
    EXPECT_EQ(nCrean, 1);
    compararConCatalogo(*con[0], "empresa_empresa", TCatalogo::tablasEmpresa());
}

// A column that changes type while a view of the schema reads it: the view is
// dropped first and the views hook makes it again. A view the schema does not
// own blocks the change, which is then reported.
TEST(MotorEsquema, CambioDeTipoBajoUnaVista)
{
    BaseDatosPrueba bd(VACIA);
    REQUIERE_BD(bd);
    Conexion c(bd);
    const QString e = QStringLiteral("empresa_vistas");
    ASSERT_TRUE(comprobar(c.h, e, {{"t", {{"a", 'C', 10, 0}}, {}}}).lOk);
    ASSERT_TRUE(c.sql("INSERT INTO empresa_vistas.t (a) VALUES ('uno')"));
    ASSERT_TRUE(c.sql("CREATE VIEW empresa_vistas.vt AS SELECT a FROM empresa_vistas.t"));
    ASSERT_TRUE(c.sql("CREATE VIEW empresa_vistas.vt2 AS SELECT a FROM empresa_vistas.vt"));

    struct Caso {
        const char* nombre;
        QStringList vistasPropias;
        int nLargo;
        bool lCambia;
    } casos[] = {
        {"vista ajena: el cambio se rechaza", {}, 20, false},
        {"vistas propias: se rehacen", {"VT", "vt2"}, 20, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        TEjecutorEsquema ex(c.h);
        TMotorEsquema m(ex, e, {{"t", {{"a", 'C', k.nLargo, 0}}, {}}});
        m.aVistas = k.vistasPropias;
        int nLlamadas = 0;
        QString rutaEnGancho;
        m.fVistasYFunciones = [&](bool lCambios, QString*) {
            ++nLlamadas;
            EXPECT_TRUE(lCambios);
            // The hook works on the schema's search path, and its statements
            // run inside the check.
            rutaEnGancho = ex.valor("SELECT current_setting('search_path')");
            return ex.ejecutar("CREATE OR REPLACE VIEW vt AS SELECT a FROM t") &&
                   ex.ejecutar("CREATE OR REPLACE VIEW vt2 AS SELECT a FROM vt");
        };
        const TResultadoEsquema r = m.comprobar();
        EXPECT_EQ(nLlamadas, 1);
        EXPECT_EQ(rutaEnGancho, e);
        EXPECT_EQ(r.lOk, k.lCambia) << informe(r);
        EXPECT_EQ(c.valor("SELECT character_maximum_length FROM information_schema.columns"
                          " WHERE table_schema = 'empresa_vistas' AND column_name = 'a' AND table_name = 't'"),
                  k.lCambia ? "20" : "10");
        EXPECT_EQ(c.valor("SELECT a FROM empresa_vistas.vt2"), "uno");
    }
    EXPECT_NE(c.valor("SELECT current_setting('search_path')"), e);
}

// A hook that fails is reported; what it left is rolled back and the table
// work stays.
TEST(MotorEsquema, GanchoQueFallaNoDeshaceLasTablas)
{
    BaseDatosPrueba bd(VACIA);
    REQUIERE_BD(bd);
    Conexion c(bd);
    TEjecutorEsquema ex(c.h);
    TMotorEsquema m(ex, "empresa_gancho", {{"t", {{"a", 'C', 1, 0}}, {}}});
    m.fVistasYFunciones = [&](bool, QString* cError) {
        ex.ejecutar("CREATE VIEW vt AS SELECT a FROM t");
        if (!ex.ejecutar("CREATE VIEW vmal AS SELECT nada FROM t"))
            *cError = ex.cError();
        return false;
    };
    const TResultadoEsquema r = m.comprobar();
    EXPECT_FALSE(r.lOk);
    ASSERT_EQ(r.fallidos().size(), 1);
    EXPECT_EQ(r.fallidos().first().eTipo, TPasoEsquema::Tipo::VistasYFunciones);
    EXPECT_TRUE(r.fallidos().first().cError.contains("nada"));
    EXPECT_EQ(c.valor("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'empresa_gancho'"), "1");
    EXPECT_EQ(c.valor("SELECT count(*) FROM pg_views WHERE viewname = 'vt'"), "0");
}

// An installer that brackets its own work on the same executor nests inside
// the check: the check still commits at its end.
TEST(MotorEsquema, GanchoConSuPropioTramo)
{
    BaseDatosPrueba bd(VACIA);
    REQUIERE_BD(bd);
    Conexion c(bd), otra(bd);
    TEjecutorEsquema ex(c.h);
    TMotorEsquema m(ex, "empresa_tramo", {{"t", {{"a", 'C', 1, 0}}, {}}});
    m.fVistasYFunciones = [&](bool, QString*) {
        return ex.empezar() && ex.paso({"CREATE VIEW vt AS SELECT a FROM t"}) && ex.terminar(true);
    };
    const TResultadoEsquema r = m.comprobar();
    EXPECT_TRUE(r.lOk) << informe(r);
    EXPECT_EQ(PQtransactionStatus(c.h), PQTRANS_IDLE);
    EXPECT_EQ(otra.valor("SELECT count(*) FROM pg_views WHERE schemaname = 'empresa_tramo'"), "1");
}

// Inside a transaction of the caller the check is one savepoint of it: the
// caller's rollback takes the schema away too.
TEST(MotorEsquema, DentroDeUnaTransaccionDelLlamante)
{
    BaseDatosPrueba bd(VACIA);
    REQUIERE_BD(bd);
    Conexion c(bd);
    ASSERT_TRUE(c.sql("BEGIN"));
    const TResultadoEsquema r = comprobar(c.h, "empresa_trans", TCatalogo::tablasConfiguracion());
    EXPECT_TRUE(r.lOk) << informe(r);
    EXPECT_EQ(PQtransactionStatus(c.h), PQTRANS_INTRANS);
    ASSERT_TRUE(c.sql("ROLLBACK"));
    EXPECT_EQ(c.valor("SELECT count(*) FROM pg_namespace WHERE nspname = 'empresa_trans'"), "0");
}

TEST(MotorEsquema, EsquemaConNombreNoValido)
{
    BaseDatosPrueba bd(VACIA);
    REQUIERE_BD(bd);
    Conexion c(bd);
    TEjecutorEsquema ex(c.h);
    for (const char* malo : {"empresa_x; DROP SCHEMA public", "empresa-x", ""}) {
        const TResultadoEsquema r = TMotorEsquema(ex, malo, TCatalogo::tablasConfiguracion()).comprobar();
        EXPECT_FALSE(r.lOk);
        EXPECT_FALSE(r.cError.isEmpty());
    }
    EXPECT_EQ(ex.nSentencias(), 0);
}
