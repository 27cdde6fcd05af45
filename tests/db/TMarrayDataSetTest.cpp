// Memory datasets: cursor, fields by name, filter, sort, look-ups and JSON.
#include "db/TMarrayDataSet.h"

#include "support/GuionPrueba.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds a decimal from text, so the amounts below keep their exact decimal digits.
TDecimal D(const char* c)
{
    return TDecimal::val(QString::fromLatin1(c));
}

// Five articles: code (C 10, padded as the server gives it), amount, date, active.
TMarrayDataSet articulos()
{
    // Each field is given as name, type letter, length and decimals. The fifth member is left at
    // zero throughout.
    TEstructura a;
    a.append({QStringLiteral("codart"), QStringLiteral("C"), 10, 0, 0});
    a.append({QStringLiteral("importe"), QStringLiteral("N"), 12, 2, 0});
    a.append({QStringLiteral("fecha"), QStringLiteral("D"), 8, 0, 0});
    a.append({QStringLiteral("activo"), QStringLiteral("L"), 1, 0, 0});
    TMarrayDataSet m(QStringLiteral("ARTICU"), a);
    auto fila = [](const char* cod, const char* imp, QDate f, bool act) {
        // The code is padded with blanks to ten characters, as the server gives a C 10 field. The
        // exact comparisons further down depend on that padding.
        return TFila{TValor(QString::fromLatin1(cod).leftJustified(10)), TValor(D(imp)), TValor(f), TValor(act)};
    };
    // The insertion order PAN, LECHE, AGUA, ZUMO, ACEITE is the order the sort and filter
    // expectations start from. AGUA holds the empty date, and two rows share the amount 1.50.
    m.appendRow(fila("PAN", "1.50", QDate(2024, 1, 10), true));
    m.appendRow(fila("LECHE", "-2.25", QDate(2023, 5, 1), true));
    m.appendRow(fila("AGUA", "1.50", QDate(), false));
    m.appendRow(fila("ZUMO", "10", QDate(2024, 1, 9), true));
    m.appendRow(fila("ACEITE", "-10", QDate(2022, 12, 31), false));
    // Moves the cursor back to row 1, so each test starts from the first row.
    m.gotop();
    return m;
}

// Reads field 1 by row number rather than by moving the cursor, so collecting the codes leaves the
// cursor where the test put it.
QStringList codigos(const TMarrayDataSet& m)
{
    QStringList r;
    for (int i = 1; i <= m.RecCount(); ++i)
        r << m.fieldGetFromRecno(1, i).toString().trimmed();
    return r;
}

} // namespace

TEST(MarrayDataSet, SkipYLimitesDelCursor)
{
    struct Caso {
        int nDesde;
        int nSalto;
        int nFila;
        bool lEof;
        bool lBof;
        int nMovidas;
    };
    // Each case is start row, skip, resulting row, Eof, Bof and the count actually moved. For
    // example, from row 4 a skip of 10 stops at row 5 with Eof set and counts 1 move. From row 1 a
    // skip of 4 reaches row 5 but leaves Eof clear.
    const Caso casos[] = {
        {3, -1, 2, false, false, -1}, {4, 10, 5, true, false, 1}, {2, -5, 1, false, true, -1},
        {1, 0, 1, false, false, 0},   {5, 1, 5, true, false, 0},  {1, -1, 1, false, true, 0},
        {1, 4, 5, false, false, 4},   {5, -4, 1, false, false, -4},
    };
    for (const Caso& c : casos) {
        TMarrayDataSet m = articulos();
        m.goTo(c.nDesde);
        const int movidas = m.skip(c.nSalto);
        EXPECT_EQ(m.RecNo(), c.nFila) << c.nDesde << " skip " << c.nSalto;
        EXPECT_EQ(m.Eof(), c.lEof) << c.nDesde << " skip " << c.nSalto;
        EXPECT_EQ(m.Bof(), c.lBof) << c.nDesde << " skip " << c.nSalto;
        EXPECT_EQ(movidas, c.nMovidas) << c.nDesde << " skip " << c.nSalto;
    }

    // A dataset with no rows reports Eof and Bof together and row 0, and no skip moves it.
    TMarrayDataSet vacio(QStringLiteral("V"), TEstructura{{QStringLiteral("a"), QStringLiteral("C"), 1, 0, 0}});
    EXPECT_EQ(vacio.skip(1), 0);
    EXPECT_TRUE(vacio.Eof());
    EXPECT_TRUE(vacio.Bof());
    EXPECT_EQ(vacio.RecNo(), 0);
    TMarrayDataSet m = articulos();
    m.goTo(9); // out of range: stays
    EXPECT_EQ(m.RecNo(), 1);
}

TEST(MarrayDataSet, CreadoDesdeFilasTomaTiposYLongitudes)
{
    // Builds a dataset from two rows of values and only two names. The three unnamed columns take
    // the names FIELD3 to FIELD5.
    const TMarrayDataSet m = OMEMARRAYCREATE(
        QStringLiteral("M"),
        {{TValor(QStringLiteral("ab")), TValor(TDecimal(3)), TValor(QDate(2024, 1, 1)), TValor(true), TValor()},
         {TValor(QStringLiteral("abcdef")), TValor(TDecimal(4)), TValor(QDate()), TValor(false), TValor()}},
        {QStringLiteral("codigo"), QStringLiteral("cantidad")});
    const QStringList nombres = {QStringLiteral("CODIGO"), QStringLiteral("CANTIDAD"), QStringLiteral("FIELD3"),
                                 QStringLiteral("FIELD4"), QStringLiteral("FIELD5")};
    EXPECT_EQ(m.FieldNames(), nombres);
    const QString tipos[] = {QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("L"),
                             QStringLiteral("C")};
    // The text length comes from the longest value, so "abcdef" gives 6. The numeric, date and
    // logical columns take fixed widths of 15, 8 and 1. The all-null column becomes text of 255.
    const int largos[] = {6, 15, 8, 1, 255};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(m.FieldType(i), tipos[i - 1]) << i;
        EXPECT_EQ(m.FieldLen(i), largos[i - 1]) << i;
    }
    // No decimals are given, so the numeric column takes the class's default count.
    EXPECT_EQ(m.FieldDec(2), TMarrayDataSet::nDecimalesDefecto);
    EXPECT_EQ(m.RecNo(), 1);
    EXPECT_EQ(m.fieldGet(5).tipo(), TValor::Tipo::Texto);
}

TEST(MarrayDataSet, CamposPorNombreSinDistinguirMayusculas)
{
    TMarrayDataSet m = articulos();
    m.goTo(2);
    // Field names match whatever their letter case, so "CodArt" reads codart.
    EXPECT_EQ(m.get(QStringLiteral("CodArt")).toString().trimmed(), QStringLiteral("LECHE"));
    m.set(QStringLiteral("importe"), TValor(D("3.5")));
    EXPECT_EQ(m.fieldGet(2).toDecimal(), D("3.5"));
    EXPECT_EQ(m.fieldPos(QStringLiteral("ACTIVO")), 4);
    // An unknown name gives position 0 rather than an error. The get and set calls below do throw
    // on it.
    EXPECT_EQ(m.fieldPos(QStringLiteral("nada")), 0);

    try {
        m.get(QStringLiteral("nada"));
        FAIL() << "lectura de un campo que no existe";
    } catch (const TErrorCampo& e) {
        // Reading and writing an unknown field throw with different codes: 1004 for a read and
        // 1005 for a write.
        EXPECT_EQ(e.nCodigo(), 1004);
    }
    try {
        m.set(QStringLiteral("nada"), TValor(1));
        FAIL() << "asignación a un campo que no existe";
    } catch (const TErrorCampo& e) {
        EXPECT_EQ(e.nCodigo(), 1005);
    }
}

TEST(MarrayDataSet, OrdenaPorImporteDescendenteYCodigo)
{
    struct Caso {
        const char* orden;
        QStringList esperado;
    };
    // Each case pairs an order clause, with optional DESC or descending per field, with the
    // expected codes. The order is read by value, so -10 comes before -2.25 and an empty date
    // comes before any real date.
    const QList<Caso> casos = {
        // Equal amounts: codes ascending; negative amounts after positive ones.
        {"importe DESC,codart", {"ZUMO", "AGUA", "PAN", "LECHE", "ACEITE"}},
        {"importe,codart", {"ACEITE", "LECHE", "AGUA", "PAN", "ZUMO"}},
        // The empty date first.
        {"fecha", {"AGUA", "ACEITE", "LECHE", "ZUMO", "PAN"}},
        {"activo descending, codart desc", {"ZUMO", "PAN", "LECHE", "AGUA", "ACEITE"}},
        {"CODART", {"ACEITE", "AGUA", "LECHE", "PAN", "ZUMO"}},
    };
    for (const Caso& c : casos) {
        TMarrayDataSet m = articulos();
        // The cursor is left at the last row on purpose, to show that a successful sort returns it
        // to row 1.
        m.goBottom();
        ASSERT_TRUE(m.Sort(QString::fromLatin1(c.orden))) << c.orden;
        EXPECT_EQ(codigos(m), c.esperado) << c.orden;
        EXPECT_EQ(m.RecNo(), 1) << c.orden;
    }
    TMarrayDataSet m = articulos();
    // An unknown field in the clause makes the sort fail. The insertion order is then kept
    // untouched.
    EXPECT_FALSE(m.Sort(QStringLiteral("importe,nada")));
    EXPECT_EQ(codigos(m), (QStringList{"PAN", "LECHE", "AGUA", "ZUMO", "ACEITE"}));
}

TEST(MarrayDataSet, TextoDeOrdenDeLosNumerosSigueSuValor)
{
    // Each number becomes a text of 20 characters. For 12.5 that is thirteen integer digits, a
    // point and six decimals.
    EXPECT_EQ(ZORV_TOORDERSTRING(TValor(D("12.5"))), QStringLiteral("0000000000012.500000"));
    // A negative number starts with '-', which sorts before every digit. A larger magnitude yields
    // a smaller text, so the texts still sort in numeric order.
    EXPECT_EQ(ZORV_TOORDERSTRING(TValor(D("-12.5"))), QStringLiteral("-999999999987;499999"));
    EXPECT_EQ(ZORV_TOORDERSTRING(TValor(true)), QStringLiteral("1"));
    EXPECT_EQ(ZORV_TOORDERSTRING(TValor(QDate(2024, 3, 15))), QStringLiteral("20240315"));
    // An empty value gives an empty text.
    EXPECT_EQ(ZORV_TOORDERSTRING(TValor()), QString());

    // The list is already in ascending numeric order. Sorting the generated texts must leave them
    // in the same order.
    const char* numeros[] = {"-1000", "-12.5", "-12.25", "-1", "-0.5", "0", "0.25", "1", "12.25", "12.5", "999999"};
    QStringList textos;
    for (const char* n : numeros) {
        textos << ZORV_TOORDERSTRING(TValor(D(n)));
        EXPECT_EQ(textos.last().size(), 20) << n;
    }
    QStringList ordenados = textos;
    std::sort(ordenados.begin(), ordenados.end());
    EXPECT_EQ(ordenados, textos);
}

TEST(MarrayDataSet, FiltroConservaLosCambiosAlQuitarlo)
{
    TMarrayDataSet m = articulos();
    // An accepted filter returns an empty text, and only the matching row stays visible.
    EXPECT_EQ(m.Filter(QStringLiteral("upper(codart)='PAN'")), QString());
    ASSERT_EQ(m.RecCount(), 1);
    EXPECT_TRUE(m.isExistFilter());
    m.set(QStringLiteral("importe"), TValor(D("9.99")));
    // The row appended while filtered, and the amount changed on PAN, must still be present in the
    // full set once the filter is removed.
    m.append(); // a row added while filtered belongs to the full set
    m.set(QStringLiteral("codart"), TValor(QStringLiteral("NUEVO")));
    m.ClearFilter();
    ASSERT_EQ(m.RecCount(), 6);
    // PAN is row 1 and the new row is row 6, so the row numbers after clearing refer to the full
    // set.
    EXPECT_EQ(m.fieldGetFromRecno(2, 1).toDecimal(), D("9.99"));
    EXPECT_EQ(m.fieldGetFromRecno(1, 6).toString(), QStringLiteral("NUEVO"));
    EXPECT_FALSE(m.isExistFilter());
}

TEST(MarrayDataSet, ExpresionesDeFiltro)
{
    struct Caso {
        const char* expr;
        QStringList esperado;
    };
    // The expressions mix dotted and plain logical operators, '!' and NOT, '$' for contains, and a
    // fixed set of functions. Every case must filter without showing any message.
    const QList<Caso> casos = {
        {"upper(codart)<>'PAN'", {"LECHE", "AGUA", "ZUMO", "ACEITE"}},
        {"importe > 0 .AND. activo", {"PAN", "ZUMO"}},
        {"importe < 0 OR NOT activo", {"LECHE", "AGUA", "ACEITE"}},
        {"(importe = 1.5 or importe = 10) and !activo", {"AGUA"}},
        {"codart == 'PAN'", {}}, // exact comparison sees the padding blanks
        {"alltrim(codart) == 'PAN'", {"PAN"}},
        {"'EC' $ codart", {"LECHE"}},
        {"empty(fecha)", {"AGUA"}},
        {"dtos(fecha) >= '20240101'", {"PAN", "ZUMO"}},
        {"left(codart,1) = 'A' and len(trim(codart)) > 4", {"ACEITE"}},
        {"importe + 1 = -1.25", {"LECHE"}},
        {"-importe = 10", {"ACEITE"}},
        {"substr(codart, 3, 3) = \"EIT\"", {"ACEITE"}},
        {"val('12') > importe", {"PAN", "LECHE", "AGUA", "ZUMO", "ACEITE"}},
    };
    for (const Caso& c : casos) {
        GuionPrueba ui;
        TMarrayDataSet m = articulos();
        m.Filter(QString::fromUtf8(c.expr));
        EXPECT_EQ(codigos(m), c.esperado) << c.expr;
        EXPECT_TRUE(ui.vistos().empty()) << c.expr << ": " << ui.textos().join(u'|').toStdString();
    }
}

// Each expression here is rejected. The dataset keeps all five rows with no filter active, and
// exactly one message appears whose text contains the expression.
TEST(MarrayDataSet, FiltroErroneoAvisaYNoFiltra)
{
    const char* casos[] = {
        "codart = ",                   // incomplete
        "nada = 1",                    // unknown field
        "system('rm -rf /')",          // only the listed functions exist
        "codart = 1",                  // text against number
        "importe",                     // not logical
        "upper(codart",                // unclosed parenthesis
        "codart = 'PAN",               // unclosed text
    };
    for (const char* c : casos) {
        GuionPrueba ui;
        TMarrayDataSet m = articulos();
        m.Filter(QString::fromLatin1(c));
        EXPECT_FALSE(m.isExistFilter()) << c;
        EXPECT_EQ(m.RecCount(), 5) << c;
        ASSERT_EQ(ui.vistos().size(), 1u) << c;
        EXPECT_EQ(ui.vistos().front().titulo, TMarrayDataSet::TITULO_FILTRO) << c;
        EXPECT_TRUE(ui.vistos().front().texto.contains(QString::fromLatin1(c))) << c;
    }
}

TEST(MarrayDataSet, LocateSumaYBorrado)
{
    TMarrayDataSet m = articulos();
    m.goTo(4);
    // Matching ignores the surrounding blanks and letter case, so " pan " finds "PAN" padded to
    // ten characters. The partial "PA" further down does not match.
    EXPECT_TRUE(m.locate(QStringLiteral("CODART"), TValor(QStringLiteral(" pan "))));
    EXPECT_EQ(m.getRecnoLastLocate(), 1);
    // The found row number is stored separately, and the cursor stays at row 4.
    EXPECT_EQ(m.RecNo(), 4); // locate does not move
    EXPECT_TRUE(m.locate(QStringLiteral("importe"), TValor(D("-10"))));
    EXPECT_EQ(m.getRecnoLastLocate(), 5);
    EXPECT_FALSE(m.locate(QStringLiteral("codart"), TValor(QStringLiteral("PA"))));
    // A failed locate resets the stored row number to 0.
    EXPECT_EQ(m.getRecnoLastLocate(), 0);

    // The sum is 1.50 - 2.25 + 1.50 + 10 - 10 = 0.75. An unknown field sums to zero.
    EXPECT_EQ(m.sum(QStringLiteral("importe")), D("0.75"));
    EXPECT_EQ(m.sum(QStringLiteral("nada")), TDecimal(0));

    m.goBottom();
    // Deleting row 5 of 5 leaves the cursor on the new last row, 4.
    EXPECT_EQ(m.Delete(), 4); // the cursor is clamped to the new last row
    EXPECT_EQ(m.RecCount(), 4);
    // After ACEITE is gone, the active rows are PAN, LECHE and ZUMO, so row 2 of the filtered view
    // is LECHE. Deleting it there removes it from the full set as well.
    m.Filter(QStringLiteral("activo"));
    m.goTo(2); // LECHE
    m.Delete();
    m.ClearFilter();
    EXPECT_EQ(codigos(m), (QStringList{"PAN", "AGUA", "ZUMO"}));
}

TEST(MarrayDataSet, CopiasYFilaEnBlanco)
{
    TMarrayDataSet m = articulos();
    // A default set for a field fills it in each row that append adds afterwards.
    m.SetDefaultValue(QStringLiteral("activo"), TValor(true));
    m.append();
    EXPECT_EQ(m.RecNo(), 6);
    EXPECT_TRUE(m.get(QStringLiteral("activo")).toLogico());
    // The appended row leaves the code as an empty text. The blank row of CloneEmpty below pads it
    // to the full ten blanks instead.
    EXPECT_EQ(m.get(QStringLiteral("codart")).toString(), QString());

    // CloneEmpty keeps the structure and holds a single blank row, with an invalid date.
    const TMarrayDataSet vacia = m.CloneEmpty();
    ASSERT_EQ(vacia.RecCount(), 1);
    EXPECT_EQ(vacia.fieldGet(1).toString(), QString(10, u' '));
    EXPECT_FALSE(vacia.fieldGet(3).toFecha().isValid());

    m.goTo(2);
    const TMarrayDataSet fila = m.getOmemFromRow();
    // The one-row dataset taken from the current row is named with the prefix ROW_ before the
    // source name.
    EXPECT_EQ(fila.cName(), QStringLiteral("ROW_ARTICU"));
    ASSERT_EQ(fila.RecCount(), 1);
    EXPECT_EQ(fila.get(QStringLiteral("importe")).toDecimal(), D("-2.25"));

    TMarrayDataSet copia = m.Clone();
    copia.zap();
    // Clearing the clone leaves the source with its six rows.
    EXPECT_EQ(m.RecCount(), 6); // the clone is a copy, not a view
    copia.appendRowFromOmem(fila);
    EXPECT_EQ(copia.RecCount(), 1);
    // One value per row, six here, and an empty list for an unknown field.
    EXPECT_EQ(m.getArrayValuesField(QStringLiteral("activo")).size(), 6);
    EXPECT_TRUE(m.getArrayValuesField(QStringLiteral("nada")).isEmpty());
}

TEST(MarrayDataSet, JsonDeFilasEsExactoYVuelve)
{
    TEstructura a;
    a.append({QStringLiteral("codigo"), QStringLiteral("C"), 6, 0, 0});
    a.append({QStringLiteral("precio"), QStringLiteral("N"), 19, 6, 0});
    a.append({QStringLiteral("fecha"), QStringLiteral("D"), 8, 0, 0});
    a.append({QStringLiteral("activo"), QStringLiteral("L"), 1, 0, 0});
    a.append({QStringLiteral("foto"), QStringLiteral("B"), 0, 0, 0});
    TMarrayDataSet m(QStringLiteral("J"), a);
    // The text keeps its trailing blanks and an embedded quote. The amount uses all nineteen
    // digits, and the bytes include a zero.
    m.appendRow({TValor(QStringLiteral("A\"b   ")), TValor(D("1234567890123.123456")), TValor(QDate(2024, 3, 15)),
                 TValor(true), TValor(QByteArray("\x00\xff", 2))});
    m.appendRow({TValor(QStringLiteral("ñ€")), TValor(D("-0.000001")), TValor(QDate()), TValor(false),
                 TValor(QByteArray())});
    const QByteArray json = m.saveToJson();
    // Dates are written as yyyymmdd, and the empty date as eight blanks. Numbers appear as bare
    // exact literals. The bytes 0x00 and 0xff come out as the characters U+0000 and U+00FF, UTF-8
    // encoded.
    EXPECT_EQ(json, QByteArray("[[\"A\\\"b   \",1234567890123.123456,\"20240315\",true,\"\\u0000\xc3\xbf\"],"
                               "[\"\xc3\xb1\xe2\x82\xac\",-0.000001,\"        \",false,\"\"]]"));

    TMarrayDataSet n(QStringLiteral("J"), a);
    // Restoring into a dataset of the same structure gives back equal values in every cell, with
    // the cursor on row 1.
    ASSERT_TRUE(n.restoreFromJson(json));
    ASSERT_EQ(n.RecCount(), 2);
    EXPECT_EQ(n.RecNo(), 1);
    for (int r = 1; r <= 2; ++r)
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(n.fieldGetFromRecno(i, r), m.fieldGetFromRecno(i, r)) << r << "," << i;

    // Not an array of rows: nothing changes.
    const char* malos[] = {"", "{}", "[1,2]", "[[1],[{\"a\":1}]]", "[[1]", "[[1]] x", "[[[1]]]"};
    // Each input here is empty, not an array of arrays, nested too deep, truncated or followed by
    // extra text. Restoring fails and leaves the two rows in place.
    for (const char* c : malos) {
        EXPECT_FALSE(n.restoreFromJson(QByteArray(c))) << c;
        EXPECT_EQ(n.RecCount(), 2) << c;
    }
    // An empty array is valid and removes every row.
    EXPECT_TRUE(n.restoreFromJson("[]"));
    EXPECT_EQ(n.RecCount(), 0);
}

TEST(MarrayDataSet, EstructuraComoJson)
{
    TEstructura a;
    a.append({QStringLiteral("Id"), QStringLiteral("N"), 32, 0, 0});
    a.append({QStringLiteral("codigo"), QStringLiteral("C"), 13, 0, 0});
    a.append({QStringLiteral("precio"), QStringLiteral("N"), 19, 6, 0});
    const TMarrayDataSet m(QStringLiteral("E"), a);
    // Each field is written as name, type, length and decimals, with the name in upper case. The
    // variant that omits the id drops the ID field.
    EXPECT_EQ(m.saveAstructToJson(), QByteArray(R"([["ID","N",32,0],["CODIGO","C",13,0],["PRECIO","N",19,6]])"));
    EXPECT_EQ(m.saveAstructToJsonSINid(), QByteArray(R"([["CODIGO","C",13,0],["PRECIO","N",19,6]])"));
    const auto leida = TMarrayDataSet::getAstructFromJson(m.saveAstructToJson());
    ASSERT_TRUE(leida.has_value());
    ASSERT_EQ(leida->size(), 3);
    EXPECT_EQ(leida->at(2).cTipo, QStringLiteral("N"));
    EXPECT_EQ(leida->at(2).nLen, 19);
    EXPECT_EQ(leida->at(2).nDec, 6);
    // Text that is not an array of field arrays yields no structure rather than an empty one.
    EXPECT_FALSE(TMarrayDataSet::getAstructFromJson("[1]").has_value());
    EXPECT_FALSE(TMarrayDataSet::getAstructFromJson("no").has_value());
}
