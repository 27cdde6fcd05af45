// The table catalogue and the SQL texts built from it, without a server.
#include "db/TCatalogo.h"
#include "db/TEsquemaSQL.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Field and index counts of every table as the table list announces them: a
// field lost or doubled while writing the catalogue down changes a count.
// lineasdoc and LINMOVSTOCK carry two and one more indexes for the
// served-quantity triggers, one more each for the batch look-ups and more
// for traceability; etiqtesmoradefecto one for its unique values.
struct Cuenta {
    const char* tabla;
    int nCampos;
    int nIndices;
};
const Cuenta CUENTAS[] = {
    {"empresa", 2, 0}, {"usuario", 7, 1}, {"grupos", 2, 1}, {"accesos", 6, 0}, {"informes", 5, 0},
    {"CONFITPV", 96, 0}, {"mantdestinos", 6, 1}, {"envrecsecuencias", 3, 1}, {"configlineas", 2, 1}, {"datosemp", 107, 0},
    {"banco", 6, 1}, {"series", 4, 1}, {"vende", 8, 0}, {"lvende", 6, 0}, {"almacenes", 3, 1},
    {"almacen", 3, 0}, {"movalmacenes", 5, 1}, {"ubica", 12, 0}, {"ubiserie", 2, 0}, {"ubiusu", 2, 0},
    {"ubivende", 2, 0}, {"cliente", 56, 1}, {"contactosc", 8, 0}, {"HOBRA", 13, 1}, {"provee", 31, 1},
    {"contactosp", 8, 0}, {"articu", 79, 2}, {"cbarras", 3, 2}, {"codigop", 3, 1}, {"posarttpv", 3, 1},
    {"familias", 6, 2}, {"ldtofam", 8, 0}, {"pdtofam", 8, 0}, {"fotos", 3, 1}, {"textos", 3, 1},
    {"tallas", 2, 0}, {"notas", 2, 0}, {"ESCANDA", 18, 1}, {"LINESC", 10, 1}, {"ESCANDASUST", 3, 1},
    {"faccli", 98, 2}, {"precli", 91, 2}, {"albcli", 91, 2}, {"pedpro", 77, 2}, {"albpro", 77, 2},
    {"facpro", 77, 2}, {"lineasdoc", 47, 11}, {"lineasdocfabricatemp", 47, 5}, {"comandas", 13, 0},
    {"CIERRAC", 56, 1}, {"vencimientos", 19, 4}, {"histcobpag", 23, 3}, {"REMESA", 33, 1}, {"remesavto", 11, 2},
    {"mandatocli", 2, 1},
    {"LINMOVSTOCK", 23, 5}, {"etiqtesmora", 16, 1}, {"etiqtesmoradefecto", 2, 2}, {"CUENTAS", 2, 1},
    {"ASIENTO", 8, 2}, {"APUNTE", 12, 1}, {"XBALANCE", 7, 1}, {"XEXPLOTA", 9, 1}, {"paciente", 16, 1},
    {"compania", 15, 1}, {"profesional", 13, 1}, {"tratamiento", 5, 1}, {"diagnostico", 12, 1},
    {"cita", 23, 2}, {"tareas", 14, 0}, {"tareasetiq", 1, 0}, {"envrecsellos", 2, 1}, {"envrecaplicados", 8, 2}, {"pedido", 15, 0}, {"publicidad", 1, 0},
    {"transportes", 2, 1}, {"autorizados", 2, 1}, {"nifautorizados", 4, 1}, {"huellas", 5, 2},
};

} // namespace

TEST(Catalogo, CadaTablaTieneSusCamposEIndices)
{
    // The catalogue must hold exactly as many tables as CUENTAS has rows, so a table added to the
    // catalogue without a row here fails at once, before any count is compared.
    EXPECT_EQ(TCatalogo::todas().size(), int(std::size(CUENTAS)));
    int nCampos = 0;
    for (const Cuenta& c : CUENTAS) {
        SCOPED_TRACE(c.tabla);
        // Names are upper-cased before the look-up, while other tests pass "articu" and "XBALANCE"
        // as written, so these tests rely on TCatalogo::tabla matching a name whatever its case.
        const TDefTabla* t = TCatalogo::tabla(QString::fromLatin1(c.tabla).toUpper());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->aCampos.size(), c.nCampos);
        EXPECT_EQ(t->aIndices.size(), c.nIndices);
        nCampos += c.nCampos;
    }
    // 1535 is the sum of the nCampos column above: changing a table's field count needs both its
    // row and this total changed, which catches a count edited in one place only.
    EXPECT_EQ(nCampos, 1535);
}

TEST(Catalogo, ConjuntosEnOrdenDeCreacion)
{
    // Collects the names in list order, so the comparisons below check the creation order and not
    // only which tables are present.
    auto nombres = [](const TDefTablas& a) {
        QStringList n;
        for (const TDefTabla& t : a)
            n << t.cNombre;
        return n;
    };
    EXPECT_EQ(nombres(TCatalogo::tablasConfiguracion()),
              QStringList({"informes", "usuario", "grupos", "empresa", "accesos", "CONFITPV", "mantdestinos",
                           "envrecsecuencias", "configlineas"}));
    const QStringList empresa = nombres(TCatalogo::tablasEmpresa());
    // The company set has 64 tables, the configuration set 9 and the shop set 15, which adds up to
    // more than the 79 rows of CUENTAS: the sets share definitions, as the articu check below
    // shows.
    ASSERT_EQ(empresa.size(), 64);
    EXPECT_EQ(empresa.first(), "CUENTAS");
    // lineasdocfabricatemp must be created right after lineasdoc, with nothing in between.
    EXPECT_EQ(empresa.indexOf("lineasdoc") + 1, empresa.indexOf("lineasdocfabricatemp"));
    EXPECT_EQ(empresa.last(), "envrecaplicados");
    const QStringList tienda = nombres(TCatalogo::tablasWebshop());
    ASSERT_EQ(tienda.size(), 15);
    // mid(8, 2) takes the 0-based positions 8 and 9 of the shop list.
    EXPECT_EQ(tienda.mid(8, 2), QStringList({"pedido", "publicidad"}));
    // The shop shares the company's definitions.
    EXPECT_EQ(TCatalogo::tablasWebshop().at(1), *TCatalogo::tabla("articu"));
}

// Names go into DDL as they stand: each must be a plain identifier, unique in
// its table (columns) or in its schema (indexes, which PostgreSQL names per
// schema), and every indexed column must exist.
TEST(Catalogo, NombresValidosYUnicos)
{
    // Each set is checked on its own, and index names only need to be unique within one set,
    // because each set is created in its own schema.
    for (const TDefTablas* conjunto :
         {&TCatalogo::tablasConfiguracion(), &TCatalogo::tablasEmpresa(), &TCatalogo::tablasWebshop()}) {
        // Both sets start empty for each set of tables, so the same table or index name may appear
        // in two sets.
        QSet<QString> indices, tablas;
        for (const TDefTabla& t : *conjunto) {
            SCOPED_TRACE(t.cNombre.toStdString());
            // nombreValido rejects upper-case letters (see "Empresa" below), so nombreSQL must
            // give the lower-cased form, for example "HOBRA" becomes "hobra" in the DDL tests
            // further down.
            EXPECT_TRUE(TEsquemaSQL::nombreValido(t.nombreSQL()));
            EXPECT_FALSE(tablas.contains(t.nombreSQL()));
            tablas.insert(t.nombreSQL());
            // Seeded with the serial id column that createTable always adds, so a catalogue field
            // whose column comes out as "id" fails the uniqueness check below.
            QSet<QString> columnas{QStringLiteral("id")};
            for (const TDefCampo& c : t.aCampos) {
                EXPECT_TRUE(TEsquemaSQL::nombreValido(c.columna())) << c.cNombre.toStdString();
                EXPECT_FALSE(columnas.contains(c.columna())) << c.cNombre.toStdString();
                columnas.insert(c.columna());
                const QString tipo(c.cTipo);
                // The only type letters allowed are the six that tipoSQL turns into column types:
                // C VARCHAR, N DECIMAL, D DATE, L BOOLEAN, M TEXT and B BYTEA.
                EXPECT_TRUE(QStringLiteral("CNDLMB").contains(tipo)) << c.cNombre.toStdString();
                if (tipo == "C") {
                    // A C field needs a positive length, because it becomes VARCHAR(nLen).
                    EXPECT_GT(c.nLen, 0) << c.cNombre.toStdString();
                }
                if (tipo == "N") {
                    // An N field becomes DECIMAL(nLen,nDec), so it needs a positive precision and
                    // a scale no larger than that precision.
                    EXPECT_TRUE(c.nLen > 0 && c.nDec <= c.nLen) << c.cNombre.toStdString();
                }
            }
            for (const TDefIndice& i : t.aIndices) {
                EXPECT_TRUE(TEsquemaSQL::nombreValido(i.nombreSQL()));
                EXPECT_FALSE(indices.contains(i.nombreSQL())) << i.cNombre.toStdString();
                indices.insert(i.nombreSQL());
                // Taken by value because an expression column is rewritten in place below.
                for (QString c : i.columnas()) {
                    // An expression names its column inside: btrim((numlotei)::text).
                    if (c.contains(u'('))
                        c = QRegularExpression(QStringLiteral("\\(+([a-z_0-9]+)")).match(c).captured(1);
                    EXPECT_TRUE(columnas.contains(c)) << i.cNombre.toStdString() << " " << c.toStdString();
                }
            }
        }
    }
}

TEST(Catalogo, CamposSueltos)
{
    struct Caso {
        const char* tabla;
        const char* campo;
        char tipo;
        int nLen, nDec;
    } casos[] = {
        {"faccli", "IMPV1", 'N', 9, 0},        {"articu", "min", 'N', 10, 2},
        {"datosemp", "rec1emp", 'N', 4, 2},    {"lineasdoc", "transaccion", 'C', 21, 0},
        {"transportes", "precio", 'N', 6, 2},  {"cita", "isAnulada", 'L', 1, 0},
        {"APUNTE", "CONCEPTO", 'C', 80, 0},    {"configlineas", "valuespant", 'C', 4096, 0},
        {"articu", "caract1", 'M', 0, 0},      {"informes", "informe", 'B', 0, 0},
        {"ASIENTO", "FASI", 'D', 8, 0},        {"CIERRAC", "CAJACIER", 'C', 2, 0},
        // Passwords and codes hold salted hashes (crypto_pwhash_str, up to 127 characters).
        {"usuario", "clave", 'C', 128, 0},     {"CONFITPV", "codigoAdmin", 'C', 128, 0},
        {"profesional", "claveprof", 'C', 128, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + "." + c.campo);
        const TDefTabla* t = TCatalogo::tabla(c.tabla);
        ASSERT_NE(t, nullptr);
        // Fields are looked up by their lower-cased name, so "IMPV1" is found as "impv1".
        const TDefCampo* f = t->campo(QString::fromLatin1(c.campo).toLower());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->cTipo, QChar::fromLatin1(c.tipo));
        EXPECT_EQ(f->nLen, c.nLen);
        EXPECT_EQ(f->nDec, c.nDec);
    }
    // columnasComa gives the lower-cased columns in catalogue order, joined by commas without
    // spaces, and without the serial id.
    EXPECT_EQ(TCatalogo::tabla("XBALANCE")->columnasComa(), "nprogram,grupo,ap,describe,segunsal,cuentas,desglose");
    // An unknown table gives nullptr rather than an empty definition, so callers must check for
    // it.
    EXPECT_EQ(TCatalogo::tabla("nada"), nullptr);
    // The company name is trimmed and lower-cased, then prefixed: " Prueba " becomes
    // "empresa_prueba".
    EXPECT_EQ(TCatalogo::esquemaEmpresa(" Prueba "), "empresa_prueba");
}

TEST(EsquemaSQL, TiposEnAmbosSentidos)
{
    struct Caso {
        TDefCampo campo;
        const char* sql;        // column type created
        const char* leido;      // information_schema data_type
        int lenChar, prec, esc; // as information_schema reports them
    } casos[] = {
        {{"a", 'C', 30, 0}, "VARCHAR(30)", "character varying", 30, 0, 0},
        {{"a", 'N', 19, 6}, "DECIMAL(19,6)", "numeric", 0, 19, 6},
        {{"a", 'N', 6, 0}, "DECIMAL(6,0)", "numeric", 0, 6, 0},
        {{"a", 'D', 8, 0}, "DATE", "date", 0, 0, 0},
        {{"a", 'L', 1, 0}, "BOOLEAN", "boolean", 0, 0, 0},
        {{"a", 'M', 0, 0}, "TEXT", "text", 0, 0, 0},
        {{"a", 'B', 0, 0}, "BYTEA", "bytea", 0, 0, 0},
        // A serial id reads as N 32,0.
        {{"a", 'N', 32, 0}, "DECIMAL(32,0)", "integer", 0, 32, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(TEsquemaSQL::tipoSQL(c.campo), c.sql);
        // The name is passed upper-case ("A") yet compares equal to a field named "a". The last
        // case is not a true round trip: an integer column reads as N 32,0, but N 32,0 is created
        // as DECIMAL(32,0).
        EXPECT_EQ(TEsquemaSQL::campoLeido("A", c.leido, c.lenChar, c.prec, c.esc), c.campo);
    }
    EXPECT_EQ(TEsquemaSQL::tipoCampo("character"), "C");
    // A data_type with no letter of its own comes back unchanged, as in "timestamp without time
    // zone" and "smallint".
    EXPECT_EQ(TEsquemaSQL::tipoCampo("timestamp without time zone"), "timestamp without time zone");
    EXPECT_EQ(TEsquemaSQL::tipoCampo("smallint"), "smallint");
    // A type without a letter never compares equal to a catalogue field.
    EXPECT_EQ(TEsquemaSQL::campoLeido("a", "smallint", 0, 16, 0).cTipo, QChar(u'?'));
}

TEST(EsquemaSQL, SentenciasDeTablaEIndice)
{
    const TDefTabla t{"HOBRA", {{"CODOBRA", 'C', 9, 0}, {"PVPKM", 'N', 19, 6}, {"C_FECHA", 'D', 8, 0}}, {}};
    // The table and schema names are lower-cased, the serial id goes first, every field is
    // nullable, and the leading "C_" of C_FECHA is dropped, so the column is "fecha".
    EXPECT_EQ(TEsquemaSQL::createTable(t, "empresa_x"),
              "CREATE TABLE empresa_x.hobra (id SERIAL NOT NULL PRIMARY KEY, codobra VARCHAR(9) NULL, "
              "pvpkm DECIMAL(19,6) NULL, fecha DATE NULL)");
    // A first field called ID is the serial one already.
    const TDefTabla conId{"t", {{"Id", 'N', 10, 0}, {"a", 'L', 1, 0}}, {}};
    // Without a schema the name is left unqualified, and the first field Id does not become a
    // second id column.
    EXPECT_EQ(TEsquemaSQL::createTable(conId), "CREATE TABLE t (id SERIAL NOT NULL PRIMARY KEY, a BOOLEAN NULL)");

    // The index name and its columns are lower-cased, the space after each comma is removed, and
    // the true flag adds UNIQUE.
    EXPECT_EQ(TEsquemaSQL::createIndex("HOBRA", {"index_HOBRA", "codigoc, CODOBRA", true}, "empresa_x"),
              "CREATE UNIQUE INDEX index_hobra ON empresa_x.hobra USING btree (codigoc,codobra)");
    EXPECT_EQ(TEsquemaSQL::createIndex("t", {"i", "a", false}), "CREATE INDEX i ON t USING btree (a)");
    // The drop is lower-cased and schema-qualified, and IF EXISTS lets it run when the index is
    // already gone.
    EXPECT_EQ(TEsquemaSQL::dropIndex("I", "e"), "DROP INDEX IF EXISTS e.i CASCADE");
}

TEST(EsquemaSQL, ColumnaNuevaConValorEnBlanco)
{
    struct Caso {
        TDefCampo campo;
        const char* accion;
    } casos[] = {
        {{"Nombre", 'C', 20, 0}, "ADD COLUMN nombre VARCHAR(20) DEFAULT ''"},
        {{"nota", 'M', 0, 0}, "ADD COLUMN nota TEXT DEFAULT ''"},
        {{"importe", 'N', 19, 6}, "ADD COLUMN importe DECIMAL(19,6) DEFAULT 0"},
        {{"activo", 'L', 1, 0}, "ADD COLUMN activo BOOLEAN DEFAULT '0'"},
        {{"fecha", 'D', 8, 0}, "ADD COLUMN fecha DATE DEFAULT null"},
        {{"foto", 'B', 0, 0}, "ADD COLUMN foto BYTEA DEFAULT null"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TEsquemaSQL::accionAdd(c.campo), c.accion);
    // The actions are joined with ", " into one ALTER TABLE on the lower-cased, schema-qualified
    // table.
    EXPECT_EQ(TEsquemaSQL::alterTable("T", {TEsquemaSQL::accionTipo({"a", 'C', 50, 0}), "DROP COLUMN b"}, "e"),
              "ALTER TABLE e.t ALTER COLUMN a TYPE VARCHAR(50), DROP COLUMN b");
}

TEST(EsquemaSQL, CompararEstructura)
{
    const TDefTabla def{"t",
                        {{"codigo", 'C', 50, 0},
                         {"importe", 'N', 19, 6},
                         {"FECHA", 'D', 8, 0},
                         {"nuevo", 'L', 1, 0},
                         {"cambia", 'N', 10, 0}},
                        {}};
    const QVector<TDefCampo> leidos{
        {"id", 'N', 32, 0},      {"codigo", 'C', 30, 0}, {"importe", 'N', 19, 6}, {"fecha", 'D', 8, 0},
        {"cambia", 'C', 10, 0},  {"sobra", 'M', 0, 0}, // not in the catalogue: left alone
    };
    // One mark per catalogue field, in catalogue order. codigo is C 30 against 50, giving Largo.
    // importe is Igual, and FECHA matches fecha despite the case, giving Igual. nuevo is missing,
    // giving Nuevo. cambia is C against N, giving Tipo. The id and sobra columns that were read
    // give no mark.
    const QVector<TMarcaCampo> marcas = TEsquemaSQL::comparar(leidos, def);
    EXPECT_EQ(marcas, (QVector<TMarcaCampo>{TMarcaCampo::Largo, TMarcaCampo::Igual, TMarcaCampo::Igual,
                                            TMarcaCampo::Nuevo, TMarcaCampo::Tipo}));
    EXPECT_TRUE(TEsquemaSQL::hayCambios(marcas));
    // A definition holding only codigo C 30, exactly as read, gives a single Igual, so there are
    // no changes.
    EXPECT_FALSE(TEsquemaSQL::hayCambios(TEsquemaSQL::comparar(leidos, TDefTabla{"t", {leidos.at(1)}, {}})));
    // Decimals count as length.
    EXPECT_EQ(TEsquemaSQL::comparar({{"importe", 'N', 19, 2}}, TDefTabla{"t", {{"importe", 'N', 19, 6}}, {}}),
              QVector<TMarcaCampo>{TMarcaCampo::Largo});
}

TEST(EsquemaSQL, NombreValido)
{
    // A valid name has a lower-case letter or underscore first, then lower-case letters, digits or
    // underscores.
    for (const char* bueno : {"empresa_empresa", "vantora_config", "_x", "t1"})
        EXPECT_TRUE(TEsquemaSQL::nombreValido(bueno)) << bueno;
    // Empty names, a leading digit, capitals, punctuation, spaces, dots and non-ASCII letters are
    // all rejected.
    for (const char* malo : {"", "1t", "Empresa", "a-b", "a b", "a;drop", "a.b", "ñ"})
        EXPECT_FALSE(TEsquemaSQL::nombreValido(QString::fromUtf8(malo))) << malo;
    // 64 characters are refused, one past PostgreSQL's 63-byte identifier limit.
    EXPECT_FALSE(TEsquemaSQL::nombreValido(QString(64, u'a')));
}
