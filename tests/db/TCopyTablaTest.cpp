// The JSON table dump, its chunked reader and the table copy: the JSON
// written for awkward values (checked by Python's json and cp1252 codecs as
// outside oracles), rows cut whole whatever the chunk size, every catalogue
// table dumped and restored unchanged (EXCEPT ALL both ways), columns matched
// by name, empty tables travelling as empty, malformed or missing files
// changing nothing, and "truncate and refill" between two databases in one
// transaction of the destination.
#include "CopiasPrueba.h"
#include "support/FicherosPrueba.h"
#include "base/TProcesoHijo.h"
#include "db/TCopyTabla.h"
#include "db/TJsonFilas.h"
#include "db/TReadFileJson.h"

#include <QFile>

namespace {

QByteArray escribir(const QString& c)
{
    QByteArray out;
    JSONTEXTO(out, c);
    return out;
}

QString leerTexto(const QByteArray& json)
{
    TFilasJson f;
    QByteArray u;
    if (!PARSEFILASJSON("[[" + json + "]]", f) || f.aTokens.size() != 1 ||
        !JSONCADENAUTF8(json.constData() + f.aTokens[0].nIni - 2, f.aTokens[0].nLen, u))
        return QStringLiteral("<malo>");
    return QString::fromUtf8(u);
}

void escribirFichero(const QString& c, const QByteArray& b)
{
    QFile f(c);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// Every row of the file through the chunked reader, each as the text of its first value.
QStringList filasLeidas(const QString& cFichero, qint64 nTrozo, QString* cError = nullptr)
{
    TReadFileJson r(cFichero);
    r.nBufferLenMin = 1;
    r.nBufferLen = nTrozo;
    r.calcBufferLen();
    QStringList a;
    QByteArray t;
    while (!(t = r.leeTrozo()).isEmpty()) {
        TFilasJson f;
        if (!PARSEFILASJSON(t, f)) {
            a << QStringLiteral("<trozo malo>");
            break;
        }
        for (int i = 0; i < f.nFilas(); ++i) {
            const TTokenJson& k = f.aTokens[static_cast<size_t>(f.inicio(i))];
            QByteArray u;
            JSONCADENAUTF8(t.constData() + k.nIni, k.nLen, u);
            a << QString::fromUtf8(u);
        }
    }
    if (cError)
        *cError = r.cError;
    return a;
}

} // namespace

TEST(JsonFilas, TextosYBytesVuelvenIgualesYEnWindows1252)
{
    const struct {
        QString cTexto;
        QByteArray cJson;
    } aCasos[] = {
        {QStringLiteral("a\"b\\c"), "\"a\\\"b\\\\c\""},
        {QStringLiteral("x],[y"), "\"x],[y\""},
        {QStringLiteral("ñ€"), "\"\xF1\x80\""},        // the code page's bytes, unescaped
        {QStringLiteral("☃"), "\"\\u2603\""},           // beyond the code page: escaped
        {QStringLiteral("😀"), "\"\\ud83d\\ude00\""},   // beyond the BMP: a surrogate pair
        {QStringLiteral("\t\n\u0001"), "\"\\t\\n\\u0001\""},
        {QStringLiteral("\u0081"), "\"\\u0081\""},      // no printable letter in the code page
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cTexto.toStdString());
        EXPECT_EQ(escribir(k.cTexto), k.cJson);
        EXPECT_EQ(leerTexto(k.cJson), k.cTexto);
    }
    // C columns are padded with blanks to their length in characters.
    QByteArray p;
    JSONTEXTO(p, QStringLiteral("ñu"), 5);
    EXPECT_EQ(p, "\"\xF1u   \"");
    // Older files: the standard escapes of other writers are read too.
    EXPECT_EQ(leerTexto("\"\\/\\u00e9\\u20AC\\b\\f\""), QStringLiteral("/é€\b\f"));
    for (const QByteArray& malo : {QByteArray("\"\\x\""), QByteArray("\"\\ud83d\""), QByteArray("\"a\x01\"")})
        EXPECT_EQ(leerTexto(malo), "<malo>") << malo.toStdString();

    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(static_cast<char>(i));
    QByteArray j;
    JSONBYTES(j, b);
    QByteArray vuelta;
    ASSERT_TRUE(JSONCADENABYTES(j.constData() + 1, static_cast<int>(j.size()) - 2, vuelta));
    EXPECT_EQ(vuelta, b);
    EXPECT_FALSE(JSONCADENABYTES("\\u0100", 6, vuelta)); // no byte above 255
}

TEST(JsonFilas, AnalisisDeFilas)
{
    TFilasJson f;
    ASSERT_TRUE(PARSEFILASJSON("[ [\"a\", 1.50, -2e3, true,false ,null], [] ,[\"]\"]]", f));
    ASSERT_EQ(f.nFilas(), 3);
    EXPECT_EQ(f.aFin, (std::vector<int>{6, 6, 7}));
    EXPECT_EQ(f.aTokens[2].tipo, TTokenJson::Tipo::Numero);
    EXPECT_EQ(f.aTokens[5].tipo, TTokenJson::Tipo::Nulo);
    ASSERT_TRUE(PARSEFILASJSON("[]", f));
    EXPECT_EQ(f.nFilas(), 0);
    for (const char* malo : {"", "[", "[[1]", "[[1],]", "[1]", "[[01]]", "[[1.]]", "[[\"a]]", "[[tru]]", "[[1]]x",
                             "{}", "[[1] [2]]"}) {
        SCOPED_TRACE(malo);
        EXPECT_FALSE(PARSEFILASJSON(malo, f));
    }
}

TEST(ReadFileJson, FilasEnterasSeaCualSeaElTrozo)
{
    QTemporaryDir d;
    const QString cFichero = d.filePath("datos.txt");
    // Values holding "],[" and escaped quotes, and one row far longer than small chunks.
    QStringList aEsperadas;
    QByteArray c = "[";
    for (int i = 0; i < 300; ++i) {
        QString v = QStringLiteral("fila %1 ],[ \"x\" \\").arg(i);
        if (i == 150)
            v += QString(5000, u'ñ');
        aEsperadas << v;
        if (i)
            c += ',';
        c += '[' + escribir(v) + ",1,\"]\"]";
    }
    c += "]";
    escribirFichero(cFichero, c);
    for (qint64 nTrozo : {1, 7, 100, 4096, 1 << 20}) {
        SCOPED_TRACE(nTrozo);
        QString cError;
        EXPECT_EQ(filasLeidas(cFichero, nTrozo, &cError).join(u'\n'), aEsperadas.join(u'\n'));
        EXPECT_TRUE(cError.isEmpty());
    }
    EXPECT_EQ(TReadFileJson::contarFilas(cFichero), 300);

    // The chunk size: the file size when smaller than the minimum, a tenth of
    // it under ten chunks, never outside the limits.
    TReadFileJson r(cFichero);
    EXPECT_EQ(r.nBufferLen, TReadFileJson::NBUFFER_MIN);
    EXPECT_EQ(r.nTrozosTotales, 1);
}

// Read as a stream the chunks stay the same small size whatever the file
// size (a 40 MiB dump would otherwise come in chunks of 4 MiB), and every
// row still arrives whole.
TEST(ReadFileJson, TrozosFijosSeaCualSeaElFichero)
{
    QTemporaryDir d;
    for (const int nFilas : {20000, 400000}) {
        SCOPED_TRACE(nFilas);
        const QString cFichero = d.filePath(QStringLiteral("datos%1.txt").arg(nFilas));
        QByteArray c = "[";
        const QByteArray cFila = "[\"" + QByteArray(90, 'x') + "\",1]";
        for (int i = 0; i < nFilas; ++i) {
            if (i)
                c += ',';
            c += cFila;
        }
        c += "]";
        escribirFichero(cFichero, c);
        TReadFileJson r(cFichero, TReadFileJson::NBUFFER_FLUJO, true);
        qsizetype nMayor = 0;
        qint64 nLeidas = 0;
        for (QByteArray t = r.leeTrozo(); !t.isEmpty(); t = r.leeTrozo()) {
            nMayor = qMax(nMayor, t.size());
            TFilasJson f;
            ASSERT_TRUE(PARSEFILASJSON(t, f));
            nLeidas += f.nFilas();
        }
        EXPECT_TRUE(r.cError.isEmpty());
        EXPECT_EQ(nLeidas, nFilas);
        EXPECT_LE(nMayor, TReadFileJson::NBUFFER_FLUJO + cFila.size() + 2);
    }
}

TEST(ReadFileJson, FicherosQueNoSonVolcados)
{
    QTemporaryDir d;
    const struct {
        const char* cContenido;
        int nFilasAntes; // rows given before the reading stops
        bool lError;
    } aCasos[] = {
        {"", 0, false},
        {"[]", 0, false},
        {" [ ] \r\n", 0, false},
        {"{\"a\":1}", 0, true},
        {"[[\"a\"],[\"b\"", 1, true}, // cut in the middle
        {"[[\"a\"]] basura", 1, true},
        {"[[\"a\"],[\"b\"]]", 2, false},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cContenido);
        const QString f = d.filePath("x.txt");
        escribirFichero(f, k.cContenido);
        QString cError;
        const QStringList a = filasLeidas(f, 2, &cError);
        EXPECT_EQ(a.size(), k.nFilasAntes);
        EXPECT_EQ(!cError.isEmpty(), k.lError) << cError.toStdString();
    }
}

TEST_F(CopiasPG, VolcadoConFiltroEsExacto)
{
    ASSERT_TRUE(sql("SET search_path TO empresa_empresa;"
                    "INSERT INTO series (serie, nombre, document, pordefecto) SELECT chr(64 + i), 'Serie \"' || i || "
                    "'''', 'ALBARAN', i % 2 = 0 FROM generate_series(1, 10) i"));
    TCopyTabla c(con.get(), QStringLiteral("series"));
    c.cFilter = QStringLiteral("serie IN ('B', 'C', 'J')");
    c.nTramos = 10;
    ASSERT_TRUE(c.copyAllToJson(ruta("d.txt"), ruta("s.txt")));
    EXPECT_EQ(c.nFilas(), 3);
    // C columns padded to their length, logicals true/false, ids left out,
    // rows in id order separated by "," with none after the last.
    EXPECT_EQ(LEERFICHERO(ruta("d.txt")),
              "[[\"B \",\"Serie \\\"2'" + QByteArray(31, ' ') + "\",\"ALBARAN   \",true],"
              "[\"C \",\"Serie \\\"3'" + QByteArray(31, ' ') + "\",\"ALBARAN   \",false],"
              "[\"J \",\"Serie \\\"10'" + QByteArray(30, ' ') + "\",\"ALBARAN   \",true]]");
    EXPECT_EQ(LEERFICHERO(ruta("s.txt")),
              "[[\"serie\",\"C\",2,0],[\"nombre\",\"C\",40,0],[\"document\",\"C\",10,0],[\"pordefecto\",\"L\",1,0]]");

    // With ids the id column comes first, in both files.
    ASSERT_TRUE(c.copyAllToJson(ruta("d2.txt"), ruta("s2.txt"), true));
    EXPECT_TRUE(LEERFICHERO(ruta("d2.txt")).startsWith("[[" + valor("SELECT id FROM empresa_empresa.series WHERE "
                                                                     "serie = 'B'").toUtf8() + ",\"B \""));
    EXPECT_TRUE(LEERFICHERO(ruta("s2.txt")).startsWith("[[\"id\",\"N\",32,0],"));
}

TEST_F(CopiasPG, CadaTablaDelCatalogoVuelveIgual)
{
    // Every table of both sets, with awkward rows, dumped and restored into
    // tables of the same shape in another schema.
    struct Conjunto {
        QString cEsquema;
        const TDefTablas* aTablas;
    };
    const Conjunto aConjuntos[] = {{QStringLiteral("empresa_empresa"), &TCatalogo::tablasEmpresa()},
                                   {QStringLiteral("vantora_config"), &TCatalogo::tablasConfiguracion()}};
    ASSERT_TRUE(sql("CREATE SCHEMA restaurado"));
    auto conDestino = conexion(QStringLiteral("restaurado"));
    int nTablas = 0;
    for (const Conjunto& k : aConjuntos) {
        auto conOrigen = conexion(k.cEsquema);
        for (const TDefTabla& t : *k.aTablas) {
            SCOPED_TRACE(t.cNombre.toStdString());
            if (valor(QStringLiteral("SELECT to_regclass('%1.%2') IS NOT NULL").arg(k.cEsquema, t.nombreSQL())) !=
                u"t")
                continue;
            ASSERT_TRUE(sql(QStringLiteral("CREATE TABLE restaurado.%2 (LIKE %1.%2 INCLUDING DEFAULTS)")
                                .arg(k.cEsquema, t.nombreSQL())));
            QString cError;
            ASSERT_TRUE(copias::insertarRaros(h, k.cEsquema, t, 3, &cError)) << cError.toStdString();
            TCopyTabla c(conOrigen.get(), t.nombreSQL(), conDestino.get());
            c.cEsquemaDestino = QStringLiteral("restaurado");
            const QString d = ruta(t.nombreSQL() + QStringLiteral(".bck2"));
            const QString e = ruta(t.nombreSQL() + QStringLiteral(".str2"));
            ASSERT_TRUE(c.copyAllToJson(d, e)) << c.cError().toStdString();
            ASSERT_TRUE(c.restoreFromJson(d, e)) << c.cError().toStdString();
            EXPECT_EQ(copias::diferencias(h, k.cEsquema + u'.' + t.nombreSQL(), QStringLiteral("restaurado.") +
                                                                                     t.nombreSQL(), t),
                      "0");
            EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM restaurado.") + t.nombreSQL()),
                      valor(QStringLiteral("SELECT count(*) FROM %1.%2").arg(k.cEsquema, t.nombreSQL())));
            ASSERT_TRUE(sql(QStringLiteral("DROP TABLE restaurado.") + t.nombreSQL()));
            ++nTablas;
        }
    }
    EXPECT_GT(nTablas, 60);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}

TEST_F(CopiasPG, ElVolcadoEsJsonParaOtrosLectores)
{
    const TDefTabla* t = TCatalogo::tabla(QStringLiteral("datosemp"));
    ASSERT_TRUE(t);
    QString cError;
    ASSERT_TRUE(copias::insertarRaros(h, QStringLiteral("empresa_empresa"), *t, 3, &cError)) << cError.toStdString();
    TCopyTabla c(con.get(), QStringLiteral("datosemp"));
    ASSERT_TRUE(c.copyAllToJson(ruta("d.txt"), ruta("s.txt")));
    // Python reads the bytes as Windows-1252 text (the byte-array column as
    // Latin-1, one byte per character) and the structure as plain JSON.
    const QString cPrograma = QStringLiteral(
        "import json,sys\n"
        "raw=open(sys.argv[1],'rb').read()\n"
        "rows=json.loads(raw.decode('latin-1'))\n"
        "cols=json.load(open(sys.argv[2]))\n"
        "names=[c[0] for c in cols]\n"
        "assert all(len(r)==len(cols) for r in rows)\n"
        "i=names.index('nomemp'); logo=names.index('logo')\n"
        "nom=rows[-1][i].encode('latin-1').decode('cp1252')\n"
        "print(len(rows), nom.rstrip(), rows[-3][logo].encode('latin-1')==bytes(range(256)))\n");
    TProcesoHijo p(QStringLiteral("python3"), {QStringLiteral("-c"), cPrograma, ruta("d.txt"), ruta("s.txt")});
    ASSERT_TRUE(p.ejecutar()) << p.cError.toStdString();
    ASSERT_EQ(p.nCodigo, 0) << p.cErrores.toStdString();
    const QString n = valor("SELECT count(*) FROM empresa_empresa.datosemp");
    EXPECT_EQ(QString::fromUtf8(p.cSalida).trimmed(),
              n + u' ' + copias::valorRaro(*t->campo(QStringLiteral("nomemp")), 2) + QStringLiteral(" True"));
}

TEST_F(CopiasPG, RestaurarCasaColumnasPorNombre)
{
    // The table changed since the dump: a column more, a column less, another order.
    ASSERT_TRUE(sql("CREATE SCHEMA otra; CREATE TABLE otra.series (id SERIAL PRIMARY KEY, nueva NUMERIC(5,2), "
                    "nuevac VARCHAR(3), pordefecto BOOLEAN, nombre VARCHAR(4), serie VARCHAR(2), nuevaf DATE);"
                    "INSERT INTO otra.series (serie) VALUES ('ZZ');"
                    "INSERT INTO empresa_empresa.series (serie, nombre, document, pordefecto) VALUES "
                    "('A', 'Ventas del año', 'ALB', true), ('B', '', 'FAC', false)"));
    TCopyTabla v(con.get(), QStringLiteral("series"));
    ASSERT_TRUE(v.copyAllToJson(ruta("d.txt"), ruta("s.txt")));
    auto otra = conexion(QStringLiteral("otra"));
    TCopyTabla r(con.get(), QStringLiteral("series"), otra.get());
    ASSERT_TRUE(r.restoreFromJson(ruta("d.txt"), ruta("s.txt")));
    // Cut to the shorter column; new columns with their blank values; the rows renumbered.
    EXPECT_EQ(valor("SELECT string_agg(concat_ws('|', id, serie, nombre, pordefecto, nueva, '[' || nuevac || ']', "
                    "coalesce(nuevaf::text, 'nula')), ';' ORDER BY id) FROM otra.series"),
              "1|A|Vent|t|0.00|[]|nula;2|B||f|0.00|[]|nula");
}

TEST_F(CopiasPG, TablaVaciaViajaVaciaYFicheroAusenteNoCambiaNada)
{
    ASSERT_TRUE(sql("INSERT INTO empresa_empresa.series (serie) VALUES ('A'), ('B')"));
    TCopyTabla c(con.get(), QStringLiteral("familias"));
    ASSERT_TRUE(c.copyAllToJson(ruta("d.txt"), ruta("s.txt")));
    EXPECT_EQ(LEERFICHERO(ruta("d.txt")), "[]");
    EXPECT_TRUE(LEERFICHERO(ruta("s.txt")).startsWith("[[\""));
    // An emptied table empties the destination.
    TCopyTabla r(con.get(), QStringLiteral("familias"), con.get(), QStringLiteral("series"));
    ASSERT_TRUE(r.restoreFromJson(ruta("d.txt"), ruta("s.txt")));
    EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.series"), "0");
    // A missing dump: false, the table as it was.
    ASSERT_TRUE(sql("INSERT INTO empresa_empresa.series (serie) VALUES ('C')"));
    TCopyTabla m(con.get(), QStringLiteral("series"));
    EXPECT_FALSE(m.restoreFromJson(ruta("no.txt"), ruta("s.txt")));
    EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.series"), "1");
    EXPECT_FALSE(con->enTransaccion());
}

TEST_F(CopiasPG, ConIdsLosNuevosSeNumeranDespues)
{
    ASSERT_TRUE(sql("INSERT INTO empresa_empresa.series (id, serie) VALUES (5, 'A'), (90, 'B')"));
    TCopyTabla c(con.get(), QStringLiteral("series"));
    ASSERT_TRUE(c.copyAllToJson(ruta("d.txt"), ruta("s.txt"), true));
    ASSERT_TRUE(c.restoreFromJson(ruta("d.txt"), ruta("s.txt")));
    ASSERT_TRUE(sql("INSERT INTO empresa_empresa.series (serie) VALUES ('C')"));
    EXPECT_EQ(valor("SELECT string_agg(id || serie, ',' ORDER BY id) FROM empresa_empresa.series"), "5A,90B,91C");
}

TEST_F(CopiasPG, FicheroMaloNoCambiaNada)
{
    ASSERT_TRUE(sql("INSERT INTO empresa_empresa.series (serie, nombre) VALUES ('A', 'uno'), ('B', 'dos')"));
    TCopyTabla c(con.get(), QStringLiteral("series"));
    ASSERT_TRUE(c.copyAllToJson(ruta("d.txt"), ruta("s.txt")));
    const QByteArray cBueno = LEERFICHERO(ruta("d.txt"));
    const QByteArray aMalos[] = {
        cBueno.left(cBueno.size() - 5),                    // cut
        QByteArray(cBueno).replace("\"uno", "\"\\q"),      // a bad escape
        QByteArray(cBueno).replace(",false],", "],"),      // a column missing
        QByteArray(cBueno).replace("\"A \"", "[\"A\"]"),   // a value that is no value
    };
    for (const QByteArray& m : aMalos) {
        SCOPED_TRACE(m.toStdString());
        escribirFichero(ruta("m.txt"), m);
        EXPECT_FALSE(c.restoreFromJson(ruta("m.txt"), ruta("s.txt")));
        EXPECT_FALSE(c.cError().isEmpty());
        EXPECT_EQ(valor("SELECT string_agg(serie || nombre, ',' ORDER BY serie) FROM empresa_empresa.series"),
                  "Auno,Bdos");
        EXPECT_FALSE(con->enTransaccion());
    }
    // A structure that is not one.
    escribirFichero(ruta("ms.txt"), "{\"serie\":1}");
    EXPECT_FALSE(c.restoreFromJson(ruta("d.txt"), ruta("ms.txt")));
    EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.series"), "2");
}

TEST_F(CopiasPG, RestauracionPaginadaCuentaFilas)
{
    ASSERT_TRUE(sql("INSERT INTO empresa_empresa.series (serie) SELECT i::text FROM generate_series(1, 25) i"));
    TCopyTabla c(con.get(), QStringLiteral("series"));
    ASSERT_TRUE(c.copyAllToJson(ruta("d.txt"), ruta("s.txt")));
    QStringList aTextos;
    c.bTextoMeter = [&](const QString& t) { aTextos << t; };
    c.nRegistrosBloque = 10;
    ASSERT_TRUE(c.restoreToDestinoPaginado(ruta("d.txt"), ruta("s.txt")));
    EXPECT_EQ(valor("SELECT count(*) FROM empresa_empresa.series"), "25");
    ASSERT_GE(aTextos.size(), 4);
    EXPECT_EQ(aTextos.at(1), "Restaurando Fichero series Registros 10 de 25");
    EXPECT_EQ(aTextos.at(2), "Restaurando Fichero series Registros 20 de 25");
    EXPECT_TRUE(aTextos.last().startsWith("Restaurado 25 de 25 - ")) << aTextos.last().toStdString();
}

class CopiaEntreBases : public CopiasPG {
protected:
    BaseDatosPrueba bd2;
};

TEST_F(CopiaEntreBases, VaciaYRellenaEnUnaTransaccion)
{
    REQUIERE_BD(bd2);
    auto destino = std::make_unique<TPGconnection>(bd2.conninfo(), QStringLiteral("tienda"));
    ASSERT_TRUE(destino->Connect());
    QString e;
    ASSERT_TRUE(bd2.ejecutar("CREATE TABLE tienda.familias (id SERIAL PRIMARY KEY, familia1 VARCHAR(40), "
                             "familia VARCHAR(5), extra VARCHAR(5) DEFAULT 'd');"
                             "INSERT INTO tienda.familias (familia) VALUES ('VIEJA')",
                             &e))
        << e.toStdString();
    ASSERT_TRUE(sql("INSERT INTO empresa_empresa.familias (familia, familia1) SELECT lpad(i::text, 5, '0'), "
                    "'Familia ' || i FROM generate_series(1, 12000) i;"
                    "DELETE FROM empresa_empresa.familias WHERE id % 7 = 0"));
    TCopyTabla c(con.get(), QStringLiteral("familias"), destino.get());
    QStringList aTextos;
    c.bTextoMeter = [&](const QString& t) { aTextos << t; };
    c.nTramos = 2; // pages stay small whatever the step
    ASSERT_TRUE(c.Run()) << c.cError().toStdString();
    EXPECT_EQ(c.nFilas(), 12000 - 12000 / 7);
    EXPECT_EQ(bd2.valor("SELECT count(*) || ' ' || count(DISTINCT familia) || ' ' || min(id) || ' ' || "
                        "max(extra) FROM tienda.familias WHERE familia <> 'VIEJA'"),
              QStringLiteral("%1 %1 1 d").arg(12000 - 12000 / 7));
    EXPECT_EQ(aTextos.first(), QStringLiteral("Total registros a traspasar: %1").arg(12000 - 12000 / 7));
    EXPECT_TRUE(aTextos.last().startsWith(QStringLiteral("Traspasado %1 de %1 - ").arg(12000 - 12000 / 7)));

    // A special query (one cursor) with its condition after it.
    TCopyTabla s(con.get(), QStringLiteral("familias"), destino.get());
    s.cQueryEspecial = QStringLiteral("SELECT familia, 'X' || familia1 AS familia1 FROM familias WHERE");
    s.cFilter = QStringLiteral("familia < '00004'");
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(bd2.valor("SELECT string_agg(familia || familia1, ',' ORDER BY familia) FROM tienda.familias"),
              "00001XFamilia 1,00002XFamilia 2,00003XFamilia 3");

    // A row the destination refuses: nothing of the copy stays, not even the emptying.
    ASSERT_TRUE(bd2.ejecutar("ALTER TABLE tienda.familias ADD CHECK (familia <> '00009')",
                             &e))
        << e.toStdString();
    TCopyTabla f(con.get(), QStringLiteral("familias"), destino.get());
    EXPECT_FALSE(f.Run());
    EXPECT_EQ(bd2.valor("SELECT count(*) FROM tienda.familias"), "3");
    EXPECT_FALSE(destino->enTransaccion());

    // Onto itself, or with a parameter missing: refused with its message.
    TCopyTabla m(con.get(), QStringLiteral("familias"), con.get());
    EXPECT_FALSE(m.Run());
    TCopyTabla n(nullptr, QStringLiteral("familias"));
    EXPECT_FALSE(n.Run());
    ASSERT_GE(ui.vistos().size(), 2u);
    EXPECT_EQ(ui.vistos().at(ui.vistos().size() - 2).texto, TCopyTabla::MSG_MISMA_TABLA);
    EXPECT_EQ(ui.vistos().back().texto, TCopyTabla::MSG_PARAMETROS);
    EXPECT_EQ(ui.vistos().back().titulo, "Atención");
}

TEST_F(CopiasPG, FilasDeUnaConsultaEnMemoria)
{
    ASSERT_TRUE(sql("INSERT INTO empresa_empresa.series (serie, nombre) VALUES ('A', 'Uno'), ('B', 'Dos')"));
    const TMarrayDataSet m =
        TCopyTabla::getOmemFromQuery(con.get(), "SELECT serie, nombre AS descripcion FROM series ORDER BY serie");
    EXPECT_EQ(m.cName(), "oMemQuery");
    ASSERT_EQ(m.RecCount(), 2);
    EXPECT_EQ(m.FieldNames().join(',').toLower(), "serie,descripcion");
    EXPECT_EQ(TCopyTabla::getOmemFromQuery(con.get(), "SELECT 1 WHERE false").RecCount(), 0);
}
