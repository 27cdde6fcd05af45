// Table dataset against the real server: moves in key order, finds, writes
// with their hooks, the duplicate-key retry and rows deleted meanwhile.
#include "DatasetPrueba.h"

#include "base/TRutas.h"
#include "db/TQuery.h"

#include <QFile>
#include <QTemporaryDir>

#include <libpq-fe.h>

namespace {

// Fixture built on DatasetPG that fills articu with six articles before each test. Their ids
// follow insertion order: PAN 1, LECHE 2, AGUA 3, ZUMO 4, ACEITE 5, BOLLO 6. In codart order they
// read ACEITE, AGUA, BOLLO, LECHE, PAN, ZUMO. Most expectations below are worked out from these
// two orders.
class ArticuPG : public DatasetPG {
protected:
    void SetUp() override
    {
        // The base setup runs first so that the connection and tables exist. If it failed fatally,
        // inserting rows would only add more failures, so the method returns early.
        DatasetPG::SetUp();
        if (HasFatalFailure())
            return;
        // AGUA is the only row given false as its sixth argument and the only one with an empty
        // date. BOLLO passes no date at all. The activo,fecha test depends on exactly these
        // differences.
        articulo("PAN", "Pan", "PAN", "1.50", "2024-01-10");       // id 1
        articulo("LECHE", "Leche", "BEB", "0.90", "2023-05-01");   // id 2
        articulo("AGUA", "Agua", "BEB", "0.50", "", false);        // id 3
        articulo("ZUMO", "Zumo", "BEB", "2.00", "2024-01-09");     // id 4
        articulo("ACEITE", "Aceite", "ALI", "5.00", "2022-12-31"); // id 5
        articulo("BOLLO", "Bollo", "PAN", "1.20");                 // id 6
    }

    // The table name is passed in capitals with a trailing blank, so every test that uses this
    // helper also shows that the dataset still reaches articu. The helper uses EXPECT rather than
    // ASSERT, so it returns the dataset even when Open fails and the test goes on to report what
    // follows.
    std::unique_ptr<TMySQLdataset> abrir(const QString& cOrden = QStringLiteral("codart"))
    {
        auto ds = std::make_unique<TMySQLdataset>(con.get(), QStringLiteral("ARTICU "));
        EXPECT_TRUE(ds->Open());
        ds->OrdSetFocus(cOrden, false);
        return ds;
    }

    // Codes in the order Skip(1) visits them from the top.
    QStringList recorrido(TMySQLdataset& ds)
    {
        // If GoTop fails there is no first row, and the empty list is returned.
        QStringList r;
        if (!ds.GoTop())
            return r;
        r << cod(ds);
        // The walk is capped at 21 codes (the top row plus 20 skips). A dataset that never raised
        // Eof would otherwise loop forever. Six or seven rows stay well under the cap.
        for (int i = 0; i < 20; ++i) {
            ds.Skip(1);
            // Eof is checked after each Skip and before reading a code. A step past the last row
            // keeps the last row in the buffer, so without this check that row would be listed
            // twice.
            if (ds.Eof())
                break;
            r << cod(ds);
        }
        return r;
    }
};

} // namespace

// Each case opens a fresh dataset in codart order, runs its moves and checks the row, Eof, Bof and
// the last Seek result. For example, Top then Skip 3 goes ACEITE, AGUA, BOLLO, LECHE. Bottom then
// Skip -2 goes ZUMO, PAN, LECHE. A Skip past either end stops on the end row, and Eof or Bof is
// set only when a single step leaves the table.
TEST_F(ArticuPG, MovimientosEnOrdenDeClave)
{
    enum class Op { Top, Bottom, Skip, Seek, SeekSoft };
    struct Paso {
        Op op;
        int n = 0;
        const char* clave = "";
    };
    struct Caso {
        const char* nombre;
        QList<Paso> pasos;
        const char* codart;
        bool lEof;
        bool lBof;
        // This defaults to true, so cases with no Seek need not list it.
        bool lHallado = true; // result of the last Seek
    };
    // The cases show how failed seeks land. A hard Seek that misses ("PA", or "O'X" with its
    // quote) leaves the dataset on the bottom row and returns false. A soft Seek of "PA" stops on
    // PAN, the first key not below it. A soft Seek of "ZZ", which lies above every key, ends on
    // ZUMO and returns false. " LECHE " is found despite its blanks.
    const QList<Caso> casos = {
        {"arriba", {{Op::Top}}, "ACEITE", false, false},
        {"abajo", {{Op::Bottom}}, "ZUMO", false, false},
        {"uno adelante", {{Op::Top}, {Op::Skip, 1}}, "AGUA", false, false},
        {"tres adelante", {{Op::Top}, {Op::Skip, 3}}, "LECHE", false, false},
        {"más allá del final", {{Op::Top}, {Op::Skip, 10}}, "ZUMO", false, false},
        {"pasado el último", {{Op::Bottom}, {Op::Skip, 1}}, "ZUMO", true, false},
        {"antes del primero", {{Op::Top}, {Op::Skip, -1}}, "ACEITE", false, true},
        {"dos atrás", {{Op::Bottom}, {Op::Skip, -2}}, "LECHE", false, false},
        {"más allá del principio", {{Op::Bottom}, {Op::Skip, -10}}, "ACEITE", false, false},
        {"ida y vuelta", {{Op::Top}, {Op::Skip, 1}, {Op::Skip, 1}, {Op::Skip, -1}}, "AGUA", false, false},
        {"sin fila actual", {{Op::Skip, 1}}, "ACEITE", false, false},
        {"seek acierta", {{Op::Seek, 0, "PAN"}}, "PAN", false, false},
        {"seek con blancos", {{Op::Seek, 0, " LECHE "}}, "LECHE", false, false},
        {"seek falla y va al final", {{Op::Top}, {Op::Seek, 0, "PA"}}, "ZUMO", false, false, false},
        {"seek suave", {{Op::Seek, 0, "PA"}, {Op::SeekSoft, 0, "PA"}}, "PAN", false, false},
        {"seek suave más allá", {{Op::Top}, {Op::SeekSoft, 0, "ZZ"}}, "ZUMO", false, false, false},
        {"seek con comilla", {{Op::Top}, {Op::Seek, 0, "O'X"}}, "ZUMO", false, false, false},
    };
    for (const Caso& c : casos) {
        auto ds = abrir();
        // This starts as true so that cases without a Seek compare with their default.
        bool lHallado = true;
        for (const Paso& p : c.pasos) {
            switch (p.op) {
            case Op::Top: ds->GoTop(); break;
            case Op::Bottom: ds->GoBottom(); break;
            case Op::Skip: ds->Skip(p.n); break;
            case Op::Seek: lHallado = ds->Seek(QString::fromLatin1(p.clave), false); break;
            case Op::SeekSoft: lHallado = ds->Seek(QString::fromLatin1(p.clave), true); break;
            }
        }
        EXPECT_EQ(cod(*ds), QString::fromLatin1(c.codart)) << c.nombre;
        EXPECT_EQ(ds->Eof(), c.lEof) << c.nombre;
        EXPECT_EQ(ds->Bof(), c.lBof) << c.nombre;
        EXPECT_EQ(lHallado, c.lHallado) << c.nombre;
        // Recno must always be the row's id column, whatever move brought the dataset there.
        EXPECT_EQ(ds->Recno(), ds->get(QStringLiteral("id")).toDecimal().toLongLong()) << c.nombre;
    }
    // No message may have been shown to the user during any case, and that includes the failed
    // seeks.
    EXPECT_TRUE(guion.vistos().empty()) << guion.textos().join(u'|').toStdString();
}

// With familia,precio the key is the family text followed by the price padded to 12 characters.
// ACEITE's key is therefore ALI followed by 000000005.00. Padding makes text order agree with
// number order, so the BEB rows go AGUA 0.50, LECHE 0.90, ZUMO 2.00, and the PAN family follows
// with BOLLO 1.20 before PAN 1.50.
TEST_F(ArticuPG, OrdenesCompuestosRepetidosYNulos)
{
    // Text then number: the number padded to its length decides within a family.
    auto ds = abrir(QStringLiteral("familia,precio"));
    EXPECT_EQ(recorrido(*ds), (QStringList{"ACEITE", "AGUA", "LECHE", "ZUMO", "BOLLO", "PAN"}));
    ds->GoTop();
    EXPECT_EQ(ds->uValClave(), QStringLiteral("ALI000000005.00"));
    // Seeking the full padded key of LECHE finds it exactly.
    ASSERT_TRUE(ds->Seek(QStringLiteral("BEB000000000.90")));
    EXPECT_EQ(cod(*ds), QStringLiteral("LECHE"));
    // Bottom is PAN, the dearest row of the last family, so one step back lands on BOLLO.
    ds->GoBottom();
    ds->Skip(-1);
    EXPECT_EQ(cod(*ds), QStringLiteral("BOLLO"));

    // A key that several rows share: every one of them is visited.
    ds->OrdSetFocus(QStringLiteral("familia"));
    // Rows that share a key are taken in id order. In BEB that is LECHE 2, AGUA 3, ZUMO 4, and in
    // PAN it is PAN 1, BOLLO 6. No row of a tie is skipped.
    EXPECT_EQ(recorrido(*ds), (QStringList{"ACEITE", "LECHE", "AGUA", "ZUMO", "PAN", "BOLLO"}));

    // Dates and logicals as key parts; a row whose key fields are NULL comes first.
    ASSERT_TRUE(con->exec(QStringLiteral("INSERT INTO articu (codart) VALUES ('NULO')")));
    ds->OrdSetFocus(QStringLiteral("activo,fecha"));
    // The logical part of the key comes first, then the date. AGUA leads, NULO and the dateless
    // BOLLO follow, and the dated rows come after them by date: 2022-12-31, 2023-05-01,
    // 2024-01-09, 2024-01-10. ZUMO's key is T followed by its ISO date, which is the text the Seek
    // below uses.
    EXPECT_EQ(recorrido(*ds), (QStringList{"AGUA", "NULO", "BOLLO", "ACEITE", "LECHE", "ZUMO", "PAN"}));
    ds->Seek(QStringLiteral("T2024-01-09"));
    EXPECT_EQ(cod(*ds), QStringLiteral("ZUMO"));
    EXPECT_EQ(ds->uValClave(), QStringLiteral("T2024-01-09"));

    // The id order.
    ds->OrdSetFocus(QString());
    EXPECT_EQ(recorrido(*ds), (QStringList{"PAN", "LECHE", "AGUA", "ZUMO", "ACEITE", "BOLLO", "NULO"}));
    // In id order the key is the id zero-padded to 32 characters, so id 4 is found as ZUMO. Text
    // that is not a number is not found.
    EXPECT_TRUE(ds->Seek(QStringLiteral("00000000000000000000000000000004")));
    EXPECT_EQ(cod(*ds), QStringLiteral("ZUMO"));
    EXPECT_FALSE(ds->Seek(QStringLiteral("abc"), false, true));
}

// The numero part is padded to 10 digits, so A 7 has the key A0000000007. The keys then sort A7,
// A10, A100, B1. Plain text order of the numbers would have put A10 and A100 before A7.
TEST_F(DatasetPG, SerieYNumeroSiguenElTextoDeLaClave)
{
    ASSERT_TRUE(con->exec(QStringLiteral("CREATE TABLE documentos (id SERIAL PRIMARY KEY, serie VARCHAR(2),"
                                         " numero DECIMAL(10,0))")));
    ASSERT_TRUE(con->exec(QStringLiteral(
        "INSERT INTO documentos (serie, numero) VALUES ('B', 1), ('A', 100), ('A', 7), ('A', 10)")));
    TMySQLdataset ds(con.get(), QStringLiteral("documentos"));
    ASSERT_TRUE(ds.Open());
    ds.OrdSetFocus(QStringLiteral("serie,numero"));
    ASSERT_TRUE(ds.GoTop());
    EXPECT_EQ(ds.uValClave(), QStringLiteral("A0000000007"));
    EXPECT_EQ(ds.uClaveAct(), QStringLiteral("A0000000007"));
    QStringList visto;
    do {
        // The serie value is trimmed before the number is appended, which gives compact labels
        // such as A7.
        visto << ds.get(QStringLiteral("serie")).toString().trimmed() + ds.get(QStringLiteral("numero")).toString();
        ds.Skip(1);
    } while (!ds.Eof());
    EXPECT_EQ(visto, (QStringList{"A7", "A10", "A100", "B1"}));
    EXPECT_TRUE(ds.Seek(QStringLiteral("A0000000010")));
    EXPECT_EQ(ds.get(QStringLiteral("numero")).toDecimal(), TDecimal(10));
}

// Opening with a key creates an index whose name nombreIndice derives from the table and the key
// expression joined with " || ". One such index must exist in the dspruebas schema. The schema
// engine's check leaves indexes with the navigation prefix alone, so this index survives later
// starts.
TEST_F(ArticuPG, LaNavegacionUsaUnIndiceDeLaMismaClave)
{
    auto ds = abrir(QStringLiteral("familia,precio"));
    const QString cIndice = TMySQLdataset::nombreIndice(QStringLiteral("articu"), ds->aClaveAct().join(QStringLiteral(" || ")));
    EXPECT_EQ(bd.valor(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = 'dspruebas' AND indexname = '%1'")
                           .arg(cIndice)),
              u"1");
    // The keyset query of a move is served by that index without sorting.
    const QString k = ds->BuildConcat();
    // With sequential scans off, the planner must reach for an index if one fits. A plan that uses
    // the navigation index and has no Sort node shows that the index matches both the WHERE clause
    // and the ORDER BY of a keyset step.
    ASSERT_TRUE(con->exec(QStringLiteral("SET enable_seqscan = off")));
    // This is the shape of a move: the next row whose (key, id) pair is greater than the current
    // one. BEB and 3 stand in as a current key and id.
    ASSERT_TRUE(con->exec(QStringLiteral("EXPLAIN SELECT id FROM articu WHERE (%1, id) > ($1, $2) ORDER BY %1, id LIMIT 1")
                              .arg(k),
                          {QStringLiteral("BEB"), 3}));
    QString plan;
    // EXPLAIN returns one text line per row. The lines are joined so that the whole plan can be
    // searched and printed.
    for (const auto& fila : con->query().aRes())
        plan += fila.first().toString() + u'\n';
    EXPECT_TRUE(plan.contains(cIndice)) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("Sort"))) << plan.toStdString();

    // Inside a transaction no index is made: navigation still works.
    ASSERT_TRUE(con->BeginTrans());
    ds->OrdSetFocus(QStringLiteral("nombre"));
    EXPECT_EQ(recorrido(*ds).size(), 6);
    con->EndTrans();
    // This builds the index name for the nombre key. The dataset is still focused on nombre, so
    // aClaveAct gives that key.
    const QString cPorNombre = QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = '%1'")
                                   .arg(TMySQLdataset::nombreIndice(QStringLiteral("articu"),
                                                                    ds->aClaveAct().join(QStringLiteral(" || "))));
    EXPECT_EQ(bd.valor(cPorNombre), u"0");

    // Another terminal in the middle of a write on the table is not waited for.
    PGconn* otra = bd.conectar();
    PQclear(PQexec(otra, "BEGIN"));
    PQclear(PQexec(otra, "UPDATE dspruebas.articu SET nombre = nombre WHERE id = 1"));
    ds->OrdSetFocus(QStringLiteral("nombre"));
    EXPECT_EQ(recorrido(*ds).size(), 6);
    EXPECT_EQ(bd.valor(cPorNombre), u"0");
    PQclear(PQexec(otra, "COMMIT"));
    PQfinish(otra);
    // Once the other write has committed, refocusing on nombre does create the index.
    ds->OrdSetFocus(QStringLiteral("nombre"));
    EXPECT_EQ(bd.valor(cPorNombre), u"1");
    EXPECT_TRUE(guion.vistos().empty()) << guion.textos().join(u'|').toStdString();
}

// A local view expression set before Open makes the dataset read through a view whose name starts
// with "view". Only the three BEB rows are visited.
TEST_F(ArticuPG, VistaFiltradaYBusquedasPorCondicion)
{
    TMySQLdataset ds(con.get(), QStringLiteral("articu"));
    ds.cViewExpLocal = QStringLiteral("familia='BEB'");
    ASSERT_TRUE(ds.Open());
    ds.OrdSetFocus(QStringLiteral("codart"), false);
    EXPECT_TRUE(ds.cView().startsWith(QStringLiteral("view")));
    EXPECT_EQ(recorrido(ds), (QStringList{"AGUA", "LECHE", "ZUMO"}));
    EXPECT_EQ(ds.Reccount(), 3);
    // This is 4 because ZUMO, the last BEB row in codart order, has id 4.
    EXPECT_EQ(ds.Reccount(true), 4); // the id of the last row in key order
    // A delete goes through the view: a row outside the filter is not touched.
    EXPECT_FALSE(ds.Delete(1));
    EXPECT_EQ(filas(QStringLiteral("articu"), QStringLiteral("id = 1")), 1);

    // This second dataset has no filter. count takes a condition with bound parameters, and with
    // no condition it counts all six rows.
    auto todos = abrir();
    EXPECT_EQ(todos->count(QStringLiteral("familia = $1"), {QStringLiteral("BEB")}), 3);
    EXPECT_EQ(todos->count(), 6);
    // Values with quotes travel bound.
    ASSERT_TRUE(con->exec(QStringLiteral("UPDATE articu SET nombre = $1 WHERE id = 6"), {QStringLiteral("Bollo 'de' \\ leche")}));
    EXPECT_TRUE(todos->Locate(QStringLiteral("codart"), QStringLiteral("nombre = $1"), false, false,
                              {QStringLiteral("Bollo 'de' \\ leche")}));
    EXPECT_EQ(cod(*todos), QStringLiteral("BOLLO"));
    EXPECT_EQ(todos->oQuery().valor(0, QStringLiteral("codart")).toString().trimmed(), QStringLiteral("BOLLO"));
    // SQLSeek only reports whether any row meets the condition. The current row stays on BOLLO
    // whether it succeeds or not.
    EXPECT_TRUE(todos->SQLSeek(QStringLiteral("precio > 4")));
    EXPECT_FALSE(todos->SQLSeek(QStringLiteral("precio > 100")));
    EXPECT_EQ(cod(*todos), QStringLiteral("BOLLO")); // SQLSeek does not move

    // For BEB the value returned is ZUMO's 2.00. A condition that matches no row gives zero, not
    // an error.
    EXPECT_EQ(todos->LastValue(QStringLiteral("precio"), QStringLiteral("familia = 'BEB'")).toDecimal(), TDecimal(2));
    EXPECT_EQ(todos->LastValue(QStringLiteral("precio"), QStringLiteral("familia = 'XXX'")).toDecimal(), TDecimal(0));
    EXPECT_EQ(todos->getValorField(QStringLiteral("nombre"), QStringLiteral("codart = $1"), {QStringLiteral("PAN")})
                  .toString()
                  .trimmed(),
              QStringLiteral("Pan"));
    // When no row matches, getValorField returns an empty string.
    EXPECT_EQ(todos->getValorField(QStringLiteral("nombre"), QStringLiteral("codart = 'NO'")).toString(), QString());

    // SetFilter fills an in-memory buffer in the given order, so with codart DESC the first record
    // is ZUMO. The false filter below matches nothing and still returns one blank record.
    TMarrayDataSet& buf = todos->SetFilter(QStringLiteral("familia = $1"), QStringLiteral("codart DESC"), {QStringLiteral("BEB")});
    ASSERT_EQ(buf.RecCount(), 3);
    EXPECT_EQ(buf.fieldGetFromRecno(buf.fieldPos(QStringLiteral("codart")), 1).toString().trimmed(), QStringLiteral("ZUMO"));
    EXPECT_EQ(todos->SetFilter(QStringLiteral("false")).RecCount(), 1); // the blank buffer
    EXPECT_TRUE(guion.vistos().empty()) << guion.textos().join(u'|').toStdString();
}

// This writes a new row with values chosen to need binding or conversion. The bytes are built with
// an explicit length of 5 because they contain a zero byte, a quote and a backslash.
TEST_F(ArticuPG, AltaYModificacionConValoresLigados)
{
    auto ds = abrir();
    ds->AddNew();
    const QByteArray foto("\x00\x01\xff'\\", 5);
    ds->set(QStringLiteral("codart"), TValor(QStringLiteral("  O'Neil\\x  ")));
    // nombre is longer than the column, and the server row below holds only its first 40
    // characters.
    ds->set(QStringLiteral("nombre"), TValor(QStringLiteral("Un nombre mucho más largo de cuarenta caracteres, cortado")));
    // The price 3.456 is stored as 3.46, rounded to the column's two decimals.
    ds->set(QStringLiteral("precio"), TValor(TDecimal::val(QStringLiteral("3.456"))));
    // An invalid QDate is written as NULL, which the (fecha IS NULL) part of the query confirms.
    // "S" for activo is stored as true.
    ds->set(QStringLiteral("fecha"), TValor(QDate()));
    ds->set(QStringLiteral("activo"), TValor(QStringLiteral("S")));
    ds->set(QStringLiteral("foto"), TValor(foto));
    ASSERT_TRUE(ds->Save());
    const long long nId = ds->Recno();
    // The fixture left ids up to 6, so the new row gets 7, and both Recno and Insert_Id report it.
    // After a successful save the dataset is no longer in append mode.
    EXPECT_EQ(nId, 7);
    EXPECT_EQ(ds->Insert_Id(), 7);
    EXPECT_FALSE(ds->lAppend);
    // The code carries its quote and backslash unchanged, and the blanks that surrounded it do not
    // come back.
    EXPECT_EQ(cod(*ds), QStringLiteral("O'Neil\\x"));
    EXPECT_EQ(bd.valor(QStringLiteral("SELECT codart || '|' || nombre || '|' || precio || '|' || (fecha IS NULL) || '|' || "
                                      "activo FROM dspruebas.articu WHERE id = 7")),
              QStringLiteral("O'Neil\\x|Un nombre mucho más largo de cuarenta ca|3.46|true|true"));
    EXPECT_EQ(ds->get(QStringLiteral("foto")).toBytes(), foto);

    ASSERT_TRUE(ds->Edit());
    ds->set(QStringLiteral("nombre"), TValor(QStringLiteral("Cambiado")));
    // Only fields that were set since Edit count as modified.
    EXPECT_TRUE(ds->isValueModified(QStringLiteral("nombre")));
    EXPECT_FALSE(ds->isValueModified(QStringLiteral("codart")));
    ASSERT_TRUE(ds->Save());
    EXPECT_EQ(bd.valor(QStringLiteral("SELECT nombre FROM dspruebas.articu WHERE id = 7")), QStringLiteral("Cambiado"));
    EXPECT_EQ(filas(QStringLiteral("articu")), 7);

    // A key field changed by the save: the next move starts from the new key.
    ASSERT_TRUE(ds->Seek(QStringLiteral("AGUA")));
    ASSERT_TRUE(ds->Edit());
    ds->set(QStringLiteral("codart"), TValor(QStringLiteral("ZZZ")));
    ASSERT_TRUE(ds->Save());
    ds->Skip(1);
    EXPECT_TRUE(ds->Eof());
    ds->Skip(-1);
    EXPECT_EQ(cod(*ds), QStringLiteral("ZUMO"));

    // A field name that does not exist throws TErrorCampo with code 1005 instead of being ignored.
    try {
        ds->set(QStringLiteral("noexiste"), TValor(1));
        FAIL();
    } catch (const TErrorCampo& e) {
        EXPECT_EQ(e.nCodigo(), 1005);
    }
    // A field name with the DEFAULT prefix sets the value that the next Append puts into familia.
    ds->set(QStringLiteral("DEFAULTfamilia"), TValor(QStringLiteral("NUE")));
    ds->Append();
    EXPECT_EQ(ds->get(QStringLiteral("familia")).toString(), QStringLiteral("NUE"));
    EXPECT_TRUE(guion.vistos().empty()) << guion.textos().join(u'|').toStdString();
}

// Each case seeks PAN and performs one action. Every hook records its name and returns false only
// when it is the hook the case names, so at most one hook vetoes. The rows left in articu and
// lineas, the name of id 1 and the post hooks that ran show how far the action got.
TEST_F(ArticuPG, GanchosDeEscrituraYSuVeto)
{
    enum class Accion { Guardar, Alta, Borrar, Editar };
    struct Caso {
        const char* nombre;
        Accion accion;
        const char* gancho; // which hook says no
        bool lResultado;
        int nFilasArticu; // rows afterwards
        const char* nombreId1;
    };
    const QList<Caso> casos = {
        {"sin veto al guardar", Accion::Guardar, "", true, 6, "Nuevo"},
        {"bPreSave veta la modificación", Accion::Guardar, "bPreSave", false, 6, "Pan"},
        {"bPreSaveRelations veta", Accion::Guardar, "bPreSaveRelations", false, 6, "Pan"},
        {"sin veto al dar de alta", Accion::Alta, "", true, 7, "Pan"},
        {"bPreSave veta el alta", Accion::Alta, "bPreSave", false, 6, "Pan"},
        {"sin veto al borrar", Accion::Borrar, "", true, 5, ""},
        {"bPreDelete veta", Accion::Borrar, "bPreDelete", false, 6, "Pan"},
        {"bPreEdit veta", Accion::Editar, "bPreEdit", false, 6, "Pan"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Lines that RelacionPrueba writes during an earlier case are cleared first, so the count
        // below reflects only this case.
        ASSERT_TRUE(con->exec(QStringLiteral("DELETE FROM lineas")));
        auto ds = abrir();
        RelacionPrueba rel(con.get());
        ds->oRelations = &rel;
        QStringList llamadas;
        const QString veto = QString::fromLatin1(c.gancho);
        auto gancho = [&](const char* nombre) {
            // Each inner hook captures its own name by value. The veto text and the call list are
            // captured by reference and live for the whole iteration.
            return [&, n = QString::fromLatin1(nombre)](TMySQLdataset&) {
                llamadas << n;
                return n != veto;
            };
        };
        ds->bPreSave = gancho("bPreSave");
        ds->bPostSave = gancho("bPostSave");
        ds->bPreSaveRelations = gancho("bPreSaveRelations");
        ds->bPreDelete = gancho("bPreDelete");
        ds->bPostDelete = gancho("bPostDelete");
        ds->bPreEdit = gancho("bPreEdit");
        ASSERT_TRUE(ds->Seek(QStringLiteral("PAN")));

        bool lOk = false;
        switch (c.accion) {
        case Accion::Guardar:
            ASSERT_TRUE(ds->Edit());
            ds->set(QStringLiteral("nombre"), TValor(QStringLiteral("Nuevo")));
            lOk = ds->Save();
            break;
        case Accion::Alta:
            ds->AddNew();
            ds->set(QStringLiteral("codart"), TValor(QStringLiteral("NUEVO")));
            lOk = ds->Save();
            break;
        case Accion::Borrar: lOk = ds->Delete(); break;
        case Accion::Editar:
            lOk = ds->Edit();
            // An Edit that bPreEdit vetoes leaves no row in syslock.
            EXPECT_EQ(filas(QStringLiteral("syslock")), 0);
            break;
        }
        EXPECT_EQ(lOk, c.lResultado);
        EXPECT_EQ(filas(QStringLiteral("articu")), c.nFilasArticu);
        if (*c.nombreId1) {
            EXPECT_EQ(bd.valor(QStringLiteral("SELECT nombre FROM dspruebas.articu WHERE id = 1")),
                      QString::fromLatin1(c.nombreId1));
        }
        // What the details wrote goes back with a vetoed or failed save.
        if (c.accion == Accion::Guardar || c.accion == Accion::Alta) {
            // A save that succeeds leaves one detail line. After a veto or a failure the detail
            // writes are rolled back, so none remain.
            EXPECT_EQ(filas(QStringLiteral("lineas")), c.lResultado ? 1 : 0);
        }
        // Post hooks run once after a write, never after a veto.
        const int nPost = int(llamadas.count(QStringLiteral("bPostSave")) + llamadas.count(QStringLiteral("bPostDelete")));
        // bPostSave or bPostDelete runs exactly once after a write that succeeded. A veto never
        // runs it, and a bare Edit writes nothing, so it runs neither.
        EXPECT_EQ(nPost, c.lResultado && c.accion != Accion::Editar ? 1 : 0) << llamadas.join(u',').toStdString();
        EXPECT_FALSE(con->enTransaccion());
        if (c.accion == Accion::Borrar && c.lResultado) {
            EXPECT_EQ(rel.nBorrar, 1);
            // After deleting PAN the dataset shows ZUMO, the row that follows PAN in codart order.
            EXPECT_EQ(cod(*ds), QStringLiteral("ZUMO")); // the next row in key order
        }
        // Put the table back for the next case.
        ASSERT_TRUE(con->exec(QStringLiteral("DELETE FROM articu WHERE id > 6")));
        ASSERT_TRUE(con->exec(QStringLiteral("UPDATE articu SET nombre = 'Pan' WHERE id = 1")));
        if (filas(QStringLiteral("articu"), QStringLiteral("id = 1")) == 0) {
            ASSERT_TRUE(con->exec(QStringLiteral("INSERT INTO articu (id, codart, nombre, familia, precio) VALUES "
                                                 "(1, 'PAN', 'Pan', 'PAN', 1.50)")));
        }
        ASSERT_TRUE(con->exec(QStringLiteral("DELETE FROM syslock")));
        guion.olvidar();
    }
}

// A unique index on codart makes inserting PAN collide. bDupliAction runs before the insert and
// again after the collision. On its second call it switches to PAN2, and the retried insert
// succeeds.
TEST_F(ArticuPG, ClaveDuplicadaSeReintentaDentroDeLaTransaccion)
{
    ASSERT_TRUE(con->exec(QStringLiteral("CREATE UNIQUE INDEX articu_codart ON articu (codart)")));
    auto ds = abrir();
    int nLlamadas = 0;
    ds->bDupliAction = [&](TMySQLdataset& d, TPGconnection&) {
        ++nLlamadas;
        // First call before the insert; the second, after the collision, takes a free code.
        if (nLlamadas == 2)
            d.set(QStringLiteral("codart"), TValor(QStringLiteral("PAN2")));
        return true;
    };
    // Earlier work of the same transaction must survive the collision.
    ASSERT_TRUE(con->BeginTrans());
    // This insert was made earlier in the same transaction. It must still be present after
    // EndTrans, so the collision and retry cannot undo it.
    ASSERT_TRUE(con->exec(QStringLiteral("INSERT INTO familias (codfam) VALUES ('ANTE')")));
    ds->AddNew();
    ds->set(QStringLiteral("codart"), TValor(QStringLiteral("PAN")));
    EXPECT_TRUE(ds->Save());
    EXPECT_TRUE(con->EndTrans());
    EXPECT_EQ(nLlamadas, 2);
    EXPECT_EQ(filas(QStringLiteral("articu"), QStringLiteral("codart = 'PAN2'")), 1);
    EXPECT_EQ(filas(QStringLiteral("familias"), QStringLiteral("codfam = 'ANTE'")), 1);
    EXPECT_EQ(cod(*ds), QStringLiteral("PAN2"));
    EXPECT_TRUE(guion.vistos().empty()) << guion.textos().join(u'|').toStdString();

    // Without the slot the collision is listed as 1062 and everything rolls back.
    auto sin = abrir();
    sin->AddNew();
    sin->set(QStringLiteral("codart"), TValor(QStringLiteral("LECHE")));
    con->lShowMsgErroresInternos = false;
    EXPECT_FALSE(sin->Save());
    ASSERT_FALSE(con->aErrores().isEmpty());
    EXPECT_EQ(con->aErrores().first().nNumero, TQuery::NERROR_DUPLICADO);
    EXPECT_TRUE(sin->lAppend); // still in append mode: nothing typed is lost
    EXPECT_EQ(filas(QStringLiteral("articu")), 7);
    EXPECT_TRUE(guion.vio(QStringLiteral("1062")));
}

// The row being edited is deleted by another connection before Save. The save fails with
// MSG_MODI_BORRADO. The details' save ran once, but its lines were rolled back with the rest, and
// no transaction is left open.
TEST_F(ArticuPG, GuardarUnaFilaQueOtroBorroVuelveAtras)
{
    auto ds = abrir();
    RelacionPrueba rel(con.get());
    ds->oRelations = &rel;
    ASSERT_TRUE(ds->Seek(QStringLiteral("LECHE")));
    ASSERT_TRUE(ds->Edit());
    ds->set(QStringLiteral("nombre"), TValor(QStringLiteral("Leche entera")));
    // Another terminal deletes it meanwhile.
    auto otra = nuevaConexion();
    ASSERT_TRUE(otra->exec(QStringLiteral("DELETE FROM articu WHERE codart = 'LECHE'")));
    EXPECT_FALSE(ds->Save());
    EXPECT_TRUE(guion.vio(TMySQLdataset::MSG_MODI_BORRADO));
    EXPECT_EQ(rel.nGrabar, 1);
    EXPECT_EQ(filas(QStringLiteral("lineas")), 0); // the details' writes went back too
    EXPECT_FALSE(con->enTransaccion());

    // Deleting a row that someone else already deleted reports false.
    guion.olvidar();
    // A second connection deletes ZUMO after it has been found. The dataset's Delete then returns
    // false and lists exactly one error, MSG_BORRADO_BORRADO.
    ASSERT_TRUE(ds->Seek(QStringLiteral("ZUMO")));
    ASSERT_TRUE(otra->exec(QStringLiteral("DELETE FROM articu WHERE codart = 'ZUMO'")));
    EXPECT_FALSE(ds->Delete());
    EXPECT_EQ(con->aErrores().size(), 1);
    EXPECT_EQ(con->aErrores().first().cTexto, TMySQLdataset::MSG_BORRADO_BORRADO);
}

// When the only row is deleted there is no row to move to. Recno keeps the deleted id, and the
// buffer still shows that row's values.
TEST_F(DatasetPG, BorrarLaUnicaFilaYSeleccion)
{
    articulo("UNICO", "Único", "X", "1");
    TMySQLdataset ds(con.get(), QStringLiteral("articu"));
    ASSERT_TRUE(ds.Open());
    ASSERT_TRUE(ds.GoTop());
    const long long nId = ds.Recno();
    EXPECT_TRUE(ds.Delete());
    EXPECT_EQ(filas(QStringLiteral("articu")), 0);
    EXPECT_EQ(ds.Recno(), nId); // nothing to show: the buffer keeps the deleted row
    EXPECT_EQ(cod(ds), QStringLiteral("UNICO"));

    // Selection mode: moves over the list; the delete takes the current entry.
    articulo("A", "a", "X", "1");
    articulo("B", "b", "X", "1");
    articulo("C", "c", "X", "1");
    ds.setAskip({4, 2, 3});
    // From the first entry, id 4, one step reaches id 2, which is A.
    ds.Skip(1); // index 2
    EXPECT_EQ(cod(ds), QStringLiteral("A"));
    // Five steps from A would pass the end of the three-entry list. The dataset stops on the last
    // entry, id 3 (B), and shows MSG_ULTIMO_SEL.
    ds.Skip(5);
    EXPECT_EQ(cod(ds), QStringLiteral("B"));
    EXPECT_TRUE(guion.vio(TMySQLdataset::MSG_ULTIMO_SEL));
    // Deleting removes B from the table and id 3 from the list, which leaves {4, 2}, and the
    // current row becomes A.
    EXPECT_TRUE(ds.Delete());
    EXPECT_EQ(filas(QStringLiteral("articu"), QStringLiteral("codart = 'B'")), 0);
    EXPECT_EQ(ds.getAskip(), (QList<long long>{4, 2}));
    EXPECT_EQ(cod(ds), QStringLiteral("A"));
    // An empty list deletes nothing and says so.
    ds.setAskip({});
    guion.olvidar();
    // With an empty list Delete returns false, shows MSG_WARNING_1045 and leaves A and C in the
    // table.
    EXPECT_FALSE(ds.Delete());
    EXPECT_TRUE(guion.vio(TMySQLdataset::MSG_WARNING_1045));
    EXPECT_EQ(filas(QStringLiteral("articu")), 2);
}

TEST_F(ArticuPG, ElRegistroDeModificacionesOcultaLasClaves)
{
    auto ds = abrir();
    ASSERT_TRUE(ds->Seek(QStringLiteral("PAN")));
    ASSERT_TRUE(ds->Edit());
    // The timestamp makes the marker unique to this run, so the search below finds this save's
    // line and not a line from an earlier run in the same log file.
    const QString cMarca = QStringLiteral("MARCA%1").arg(QDateTime::currentMSecsSinceEpoch());
    ds->set(QStringLiteral("nombre"), TValor(cMarca));
    ds->set(QStringLiteral("clave"), TValor(QStringLiteral("secreto-de-prueba")));
    ASSERT_TRUE(ds->Save());
    QFile f(RUTADATOS(TMySQLdataset::FICHERO_LOG_SQL));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString linea;
    // The log is split on CRLF. The last line holding the marker is kept.
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")))
        if (l.contains(cMarca))
            linea = l;
    ASSERT_FALSE(linea.isEmpty());
    EXPECT_TRUE(linea.startsWith(QStringLiteral("UPDATE articu SET ")));
    // In the logged UPDATE the clave value appears as four asterisks, while the table itself
    // stores the real text.
    EXPECT_TRUE(linea.contains(QStringLiteral("clave=****")));
    EXPECT_FALSE(linea.contains(QStringLiteral("secreto-de-prueba")));
    EXPECT_EQ(bd.valor(QStringLiteral("SELECT clave FROM dspruebas.articu WHERE id = 1")),
              QStringLiteral("secreto-de-prueba"));
}

TEST_F(ArticuPG, CopiaDeRegistroEntreDatasetsYEstructuraCompartida)
{
    auto ds = abrir();
    ASSERT_TRUE(ds->Seek(QStringLiteral("ZUMO")));
    TMySQLdataset otro(con.get(), QStringLiteral("articu"));
    ASSERT_TRUE(otro.Open());
    otro.Append();
    // With the pair nombre and codart, the source's codart value lands in the target's nombre, and
    // the target's codart stays blank. Unmapped fields such as precio are copied as they are, and
    // id stays 0 until the row is appended.
    ds->copyRegistroToMemDataset(otro, true, {{QStringLiteral("nombre"), QStringLiteral("codart")}});
    EXPECT_EQ(otro.get(QStringLiteral("nombre")).toString().trimmed(), QStringLiteral("ZUMO"));
    EXPECT_EQ(otro.get(QStringLiteral("codart")).toString().trimmed(), QString()); // mapped away
    EXPECT_EQ(otro.get(QStringLiteral("precio")).toDecimal(), TDecimal(2));
    EXPECT_EQ(otro.get(QStringLiteral("id")).toDecimal(), TDecimal(0));
    ASSERT_TRUE(otro.AppendReg());
    // The appended copy gets id 7, the next free id after the six fixture rows.
    EXPECT_EQ(otro.Recno(), 7);
    EXPECT_EQ(otro.aFields(), ds->aFields());
    EXPECT_EQ(otro.FieldType(otro.FieldPos(QStringLiteral("precio"))), QStringLiteral("N"));
    // Both datasets expose the same field list, with codart 13 characters wide and precio of type
    // N with two decimals.
    EXPECT_EQ(otro.FieldLen(otro.FieldPos(QStringLiteral("codart"))), 13);
    EXPECT_EQ(otro.FieldDec(otro.FieldPos(QStringLiteral("precio"))), 2);
}

TEST_F(ArticuPG, CopiaDeTextoDeLaTablaEnEsteOrdenador)
{
    // The notes hold a tab, a newline, a backslash, quotes and a euro sign. All of them must
    // survive both export formats unchanged.
    ASSERT_TRUE(con->exec(QStringLiteral("UPDATE articu SET notas = $1 WHERE id = 1"),
                          {QStringLiteral("tab\tsalto\nbarra\\ y 'comilla' €")}));
    auto ds = abrir();
    QTemporaryDir dir;
    for (const QString& ext : {QStringLiteral("txt"), QStringLiteral("csv")}) {
        SCOPED_TRACE(ext.toStdString());
        // Each format is exported to the table's file, the table is emptied with zap and the file
        // is imported back. The count returns to 6 and the notes match exactly.
        ASSERT_TRUE(ds->copyTO(dir.path(), ext));
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("articu-bckcopy.") + ext)));
        ASSERT_TRUE(ds->zap());
        EXPECT_EQ(filas(QStringLiteral("articu")), 0);
        ASSERT_TRUE(ds->copyFROM(dir.path(), ext));
        EXPECT_EQ(filas(QStringLiteral("articu")), 6);
        EXPECT_EQ(bd.valor(QStringLiteral("SELECT notas FROM dspruebas.articu WHERE codart = 'PAN'")),
                  QStringLiteral("tab\tsalto\nbarra\\ y 'comilla' €"));
        // The identity started again: the ids are new.
        EXPECT_EQ(bd.valor(QStringLiteral("SELECT min(id) FROM dspruebas.articu")), QStringLiteral("1"));
    }
    // Unknown extensions are refused in both directions. No transaction is left open afterwards,
    // and the connection still runs queries.
    EXPECT_FALSE(ds->copyTO(dir.path(), QStringLiteral("sh")));
    EXPECT_FALSE(ds->copyFROM(dir.path(), QStringLiteral("nada")));
    EXPECT_FALSE(con->enTransaccion());
    EXPECT_TRUE(con->exec(QStringLiteral("SELECT 1")));
}

// Several buffered rows in one insert: every kind of value arrives as it
// was, texts with quotes, backslashes, braces and commas too; a table with
// bytes takes the same rows through the other form of the statement.
TEST_F(DatasetPG, VariasFilasEnUnaSolaInsercion)
{
    // Six rows are built in the in-memory buffer. For row i, n is null when i is even (ids 1, 3,
    // 5) and -12.345 otherwise. The date is null when i is a multiple of 3 (i 0 and 3) and
    // otherwise Feb 28 minus i of 2026. The logical is true for even i, and m holds the texts in
    // reverse order plus a second line.
    ASSERT_TRUE(con->exec(QStringLiteral("CREATE TABLE varias (id SERIAL PRIMARY KEY, t VARCHAR(40), n DECIMAL(12,2), "
                                         "f DATE, l BOOLEAN, m TEXT)")));
    ASSERT_TRUE(con->exec(QStringLiteral("CREATE TABLE conbytes (id SERIAL PRIMARY KEY, t VARCHAR(40), b BYTEA)")));
    const QStringList aTextos{QStringLiteral("comilla \" doble"), QStringLiteral("barra \\ invertida"),
                              QStringLiteral("{llaves,comas}"), QStringLiteral("NULL"), QString(),
                              QStringLiteral("Ñandú ' €")};
    TMySQLdataset ds(con.get(), QStringLiteral("varias"));
    ASSERT_TRUE(ds.Open());
    ds.Append();
    // setDatas with an empty list drops the blank record that Append left, so only the rows
    // appended in the loop are inserted.
    ds.oMemDataReg.setDatas({});
    for (int i = 0; i < aTextos.size(); ++i) {
        ds.oMemDataReg.append();
        ds.set(QStringLiteral("t"), aTextos[i]);
        ds.set(QStringLiteral("n"), i % 2 ? TValor(TDecimal::val(QStringLiteral("-12.345"))) : TValor());
        ds.set(QStringLiteral("f"), i % 3 ? TValor(QDate(2026, 2, 28 - i)) : TValor(QDate()));
        ds.set(QStringLiteral("l"), i % 2 == 0);
        ds.set(QStringLiteral("m"), aTextos[aTextos.size() - 1 - i] + QStringLiteral("\nsegunda línea"));
    }
    // All buffered rows go in one insert, and Insert_Id reports the id of the last one, 6.
    ASSERT_TRUE(ds.AppendReg(true));
    EXPECT_EQ(ds.Insert_Id(), 6);
    TMarrayDataSet& m = ds.SetFilter(QStringLiteral("id>0"), QStringLiteral("id"));
    ASSERT_EQ(m.RecCount(), aTextos.size());
    for (int i = 0; i < aTextos.size(); ++i) {
        SCOPED_TRACE(i);
        m.goTo(i + 1);
        EXPECT_EQ(m.fieldGetByName(QStringLiteral("t")).toTexto().trimmed(), aTextos[i].trimmed());
        // -12.345 comes back as -12.35 under DECIMAL(12,2). A null n reads back as 0 and a null
        // date as an invalid QDate.
        EXPECT_EQ(m.fieldGetByName(QStringLiteral("n")).toDecimal(),
                  i % 2 ? TDecimal::val(QStringLiteral("-12.35")) : TDecimal(0));
        EXPECT_EQ(m.fieldGetByName(QStringLiteral("f")).toFecha(), i % 3 ? QDate(2026, 2, 28 - i) : QDate());
        EXPECT_EQ(m.fieldGetByName(QStringLiteral("l")).toLogico(), i % 2 == 0);
        EXPECT_EQ(m.fieldGetByName(QStringLiteral("m")).toTexto(),
                  aTextos[aTextos.size() - 1 - i] + QStringLiteral("\nsegunda línea"));
    }

    EXPECT_EQ(sql(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) FROM varias WHERE n IS NULL")),
              QStringLiteral("1,3,5"));
    // Row 4 (i = 3) holds the four-letter text NULL, not a null value, so the query finds it as
    // text.
    EXPECT_EQ(sql(QStringLiteral("SELECT t FROM varias WHERE id=4")), QStringLiteral("NULL"));

    TMySQLdataset db(con.get(), QStringLiteral("conbytes"));
    ASSERT_TRUE(db.Open());
    db.Append();
    db.oMemDataReg.setDatas({});
    for (int i = 0; i < 3; ++i) {
        db.oMemDataReg.append();
        db.set(QStringLiteral("t"), aTextos[i]);
        // Each byte value is the same five bytes plus the digit of its row. The hex read back ends
        // in 30, 31 and 32, one for each row, in id order.
        db.set(QStringLiteral("b"), QByteArray("\x00\x01{\"}", 5) + QByteArray::number(i));
    }
    ASSERT_TRUE(db.AppendReg(true));
    EXPECT_EQ(sql(QStringLiteral("SELECT string_agg(encode(b, 'hex'), ',' ORDER BY id) FROM conbytes")),
              QStringLiteral("00017b227d30,00017b227d31,00017b227d32"));
}

// The key's round trip: the key of the current row (uValClave), sought
// again, finds that row, whatever blanks its text has at either end, in
// simple and compound orders, in text and memo columns.
TEST_F(ArticuPG, LaClaveDeUnaFilaLaEncuentraDeNuevo)
{
    // This adds three rows whose codes have blanks at one or both ends, or a trailing tab. Their
    // notes also have blanks, or start with a newline, so every order tried has blank-edged text
    // in its key.
    ASSERT_TRUE(con->exec(QStringLiteral(
        "INSERT INTO articu (codart, nombre, familia, precio, notas) VALUES "
        "('   spaced   ', 'a', 'X', 1, '  nota  '), (' ', 'b', 'X', 2, ' otra '), ('tab\t', 'c', 'Y', 3, E'\\nuno')")));
    for (const QString& cOrden : {QStringLiteral("codart"), QStringLiteral("familia,codart"),
                                  QStringLiteral("notas"), QStringLiteral("codart,precio")}) {
        SCOPED_TRACE(cOrden.toStdString());
        auto ds = abrir(cOrden);
        auto otro = abrir(cOrden);
        for (const char* c : {"   spaced   ", " ", "tab\t"}) {
            SCOPED_TRACE(c);
            // The row is located by its exact code, and its key is taken as uValClave renders it.
            // A second dataset with the same order then seeks that key from the top and must land
            // on the same id.
            ASSERT_TRUE(ds->Locate(QStringLiteral("*"), QStringLiteral("codart = $1"), false, false,
                                   {QString::fromLatin1(c)}));
            const long long nId = ds->Recno();
            const QString cClave = ds->uValClave();
            otro->GoTop();
            EXPECT_TRUE(otro->Seek(cClave, false)) << cClave.toStdString();
            EXPECT_EQ(otro->Recno(), nId);
            // Moving from it keeps the key order.
            EXPECT_EQ(otro->uClaveAct(), cClave);
        }
    }
    // Sought as typed, with its blanks, the row is found too.
    auto ds = abrir(QStringLiteral("codart"));
    EXPECT_TRUE(ds->Seek(QStringLiteral("   spaced   "), false));
    EXPECT_EQ(ds->get(QStringLiteral("nombre")).toTexto().trimmed(), QStringLiteral("a"));
}

// A master's one-line text pasted with line breaks or tabs is stored on one
// line (it overprinted the address on an invoice and took two rows in
// lists); other tables keep what they are given.
TEST_F(ArticuPG, TextosDeUnaLineaDeLosMaestrosSeLimpianAlGuardar)
{
    // Line breaks, tabs and other control characters inside nombre each become a single space, and
    // blanks at both ends are dropped. For example, Uno CR Dos 0x01 Tres 0x7f becomes "Uno Dos
    // Tres", because the trailing character turns into a blank that the trim then removes. Text
    // without such characters, like the ampersand case, is stored as given.
    const struct {
        const char* cTecleado;
        const char* cGuardado;
    } aCasos[] = {{"Carnes\r\nVantora\tS.L.", "Carnes Vantora S.L."},
                  {"Bar\nPepe", "Bar Pepe"},
                  {"Uno\rDos\x01Tres\x7f", "Uno Dos Tres"},
                  {"\tSin cambios ", "Sin cambios"},
                  {"Peña & Hijos", "Peña & Hijos"}};
    auto ds = abrir();
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cTecleado);
        ds->AddNew();
        ds->set(QStringLiteral("codart"), TValor(QStringLiteral("LIMPIO")));
        ds->set(QStringLiteral("nombre"), TValor(QString::fromUtf8(c.cTecleado)));
        // Each case saves a new row, and the stored name is read back by that row's id.
        ASSERT_TRUE(ds->Save());
        EXPECT_EQ(bd.valor(QStringLiteral("SELECT nombre FROM dspruebas.articu WHERE id = %1").arg(ds->Recno())),
                  QString::fromUtf8(c.cGuardado));
    }
    EXPECT_TRUE(guion.vistos().empty()) << guion.textos().join(u'|').toStdString();
}

// A date that cannot be read when the row is written: one alert, and the
// stored date stays as it was while the other columns are saved.
TEST_F(ArticuPG, FechaIlegibleAlGrabarDejaLaGuardada)
{
    auto ds = abrir();
    ASSERT_TRUE(ds->Seek(QStringLiteral("PAN")));
    ASSERT_TRUE(ds->Edit());
    // The date text cannot be read because it has month 13. The save still succeeds. It shows
    // exactly one message that names the field, writes the new nombre and keeps the stored date
    // 2024-01-10.
    ds->set(QStringLiteral("fecha"), TValor(QStringLiteral("31/13/2024")));
    ds->set(QStringLiteral("nombre"), TValor(QStringLiteral("Pan de pueblo")));
    EXPECT_TRUE(ds->Save());
    EXPECT_EQ(guion.textos(), QStringList{QStringLiteral("Se ha encontrado una fecha errónea\r\nfecha")});
    EXPECT_EQ(sql(QStringLiteral("SELECT nombre || '|' || fecha FROM articu WHERE codart = 'PAN'")),
              QStringLiteral("Pan de pueblo|2024-01-10"));
}

// A filter whose view the server refuses: one stop message, and the dataset
// shows nothing instead of every row of the table.
TEST_F(ArticuPG, VistaQueNoSePuedeCrearNoEnsenaLaTablaEntera)
{
    // Both paths are tried: a filter given before Open, and a filter applied with SetView to an
    // open dataset. Either way the server's refusal produces exactly one message that starts with
    // MSG_SIN_VISTA for articu.
    for (const bool lAbierto : {false, true}) {
        SCOPED_TRACE(lAbierto);
        guion.olvidar();
        TMySQLdataset ds(con.get(), QStringLiteral("articu"));
        if (lAbierto) {
            // A screen that narrows an open dataset (search pages do).
            ASSERT_TRUE(ds.Open());
            ds.cViewExpLocal = QStringLiteral("tipodoc = 'PP'");
            EXPECT_FALSE(ds.SetView());
        } else {
            ds.cViewExpLocal = QStringLiteral("tipodoc = 'PP'");
            EXPECT_FALSE(ds.Open());
        }
        ASSERT_EQ(guion.vistos().size(), 1u) << guion.textos().join(u'|').toStdString();
        EXPECT_TRUE(guion.textos().front().startsWith(TMySQLdataset::MSG_SIN_VISTA.arg("articu")));
        // After the refusal every read finds nothing and Delete(1) removes nothing, instead of
        // falling back to the whole table. No further message is shown, and all six rows remain.
        ds.OrdSetFocus(QStringLiteral("codart"), false);
        EXPECT_FALSE(ds.GoTop());
        EXPECT_FALSE(ds.Locate(QStringLiteral("codart")));
        EXPECT_EQ(ds.count(), 0);
        // As in the other filter test, an empty read still yields one blank record.
        EXPECT_EQ(ds.SetFilter().RecCount(), 1); // the blank buffer
        EXPECT_FALSE(ds.Delete(1));
        EXPECT_EQ(guion.vistos().size(), 1u) << guion.textos().join(u'|').toStdString();
        EXPECT_EQ(filas(QStringLiteral("articu")), 6);
    }
    // Once the filter is right the dataset reads again.
    TMySQLdataset ds(con.get(), QStringLiteral("articu"));
    ds.cViewExpLocal = QStringLiteral("tipodoc = 'PP'");
    EXPECT_FALSE(ds.Open());
    ds.cViewExpLocal = QStringLiteral("familia = 'BEB'");
    ASSERT_TRUE(ds.Open());
    EXPECT_EQ(ds.count(), 3);
}
