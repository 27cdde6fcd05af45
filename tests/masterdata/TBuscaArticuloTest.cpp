// The article a typed or scanned code means, on the real server: its own
// code first, then its main barcode, then a further barcode that only one
// article has; the code travels bound (quotes, blanks, a pattern's signs).
#include "MaestrosPrueba.h"

#include "db/TQuery.h"
#include "masterdata/TBuscaArticulo.h"

TEST_F(MaestrosPG, BuscaCodartPorCodigoBarrasYBarrasAdicionales)
{
    ejecutar(QStringLiteral(
        "INSERT INTO articu (codart, descart, codart2) VALUES "
        "('00001', 'Pan', '8410000000016'), ('A''1', 'Con comilla', ''), ('8410000000023', 'Codigo como barras', ''),"
        "('00002', 'Leche', '8410000000023'), ('00003', 'Vino', '84%'), ('00004', 'Agua', '');"
        "INSERT INTO cbarras (codart, linea, codart2) VALUES ('00004', 1, '2000000000015'),"
        " ('00001', 1, '2000000000022'), ('00004', 2, '2000000000022'), ('00003', 1, '8410000000016')"));
    struct Caso {
        const char* cCodigo;
        const char* cCodart;
        TViaCodigo eVia;
    } const aCasos[] = {
        {"00001", "00001", TViaCodigo::Codigo},
        {"00001   ", "00001", TViaCodigo::Codigo},           // trailing blanks are not part of it
        {"8410000000016", "00001", TViaCodigo::Barras},       // main barcode before another's further barcode
        {"8410000000023", "8410000000023", TViaCodigo::Codigo}, // an article code before another's barcode
        {"2000000000015", "00004", TViaCodigo::BarrasAdicional},
        {"2000000000022", "", TViaCodigo::Ninguna},           // two articles share it: none
        {"A'1", "A'1", TViaCodigo::Codigo},
        {"84%", "00003", TViaCodigo::Barras},                 // no pattern: the text as it is
        {"841%", "", TViaCodigo::Ninguna},
        {"x' OR '1'='1", "", TViaCodigo::Ninguna},
        {"", "", TViaCodigo::Ninguna},
        {"   ", "", TViaCodigo::Ninguna},
        {"99999", "", TViaCodigo::Ninguna},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cCodigo);
        const TArticuloCodigo r = BUSCACODART(p.oMySQL.get(), QString::fromLatin1(c.cCodigo));
        EXPECT_EQ(r.codart, QString::fromLatin1(c.cCodart));
        EXPECT_EQ(r.eVia, c.eVia);
    }
    EXPECT_TRUE(ui.vistos().empty());
}

TEST_F(MaestrosPG, BuscaCodartUsaLosIndices)
{
    // The plan of the look-up on a table of some size reads no whole table.
    ejecutar(QStringLiteral(
        "INSERT INTO articu (codart, descart, codart2) SELECT lpad(i::text, 5, '0'), 'A', '84' || lpad(i::text, 11, '0')"
        " FROM generate_series(1, 20000) i;"
        "INSERT INTO cbarras (codart, linea, codart2) SELECT lpad(i::text, 5, '0'), 1, '20' || lpad(i::text, 11, '0')"
        " FROM generate_series(1, 20000) i; ANALYZE articu; ANALYZE cbarras"));
    auto con = conexion();
    TQuery q(con.get());
    ASSERT_TRUE(q.Query(QStringLiteral("EXPLAIN ") + QString::fromLatin1(SQL_BUSCACODART).replace(QStringLiteral("$1"),
                                                                                                    QStringLiteral("'2000000012345'"))));
    QStringList aPlan;
    for (const auto& f : q.aRes())
        aPlan << f.value(0).toTexto();
    const QString cPlanTexto = aPlan.join(u'\n');
    EXPECT_FALSE(cPlanTexto.contains(QStringLiteral("Seq Scan"))) << cPlanTexto.toStdString();
    EXPECT_EQ(BUSCACODART(p.oMySQL.get(), QStringLiteral("2000000012345")).codart, QStringLiteral("12345"));
    EXPECT_EQ(BUSCACODART(p.oMySQL.get(), QStringLiteral("8400000000777")).codart, QStringLiteral("00777"));
}
