// The report runner against the real PostgreSQL: the prompts' values in the
// query, the read-only cursor, the layout store and its cache, the choice of
// a layout, the print dialog and its copies, and the group-break actions.
#include "MundoInformes.h"

#include "GuionPrueba.h"
#include "reports/TInformeSQL.h"
#include "reports/TLL.h"
#include "reports/TLectorInforme.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Rows of a reader, first column as text.
QStringList leer(TLectorInforme& r)
{
    // Reads the reader to its end, so it can be used only once per open query.
    QStringList a;
    while (!r.eof()) {
        // Trimmed so that padding in the text form does not affect the comparisons.
        a << r.aFila().value(0).toTexto().trimmed();
        r.siguiente();
    }
    return a;
}

} // namespace

TEST(TLlabelSQL, PreparaLaConsultaConLosValoresEnlazados)
{
    // Each case gives a query with #n# placeholders, the prompts' comma-separated types and
    // values, the SQL expected with $n markers, and the bound parameters in text form.
    struct {
        const char* query;
        const char* tipos;
        QList<TValor> valores;
        const char* sql;
        QStringList params;
    } const aCasos[] = {
        // A text alone in its literal becomes a parameter typed by its place.
        {"SELECT * FROM t WHERE a='#1#'", "C", {TValor(QStringLiteral("O'Brien"))}, "SELECT * FROM t WHERE a=$1", {"O'Brien"}},
        // Inside a longer literal: joined with the literal's fixed parts.
        {"SELECT * FROM t WHERE a LIKE '%#1#%'", "C", {TValor(QStringLiteral("ab?"))}, "SELECT * FROM t WHERE a LIKE ('%' || $1::text || '%')", {"ab_"}},
        // Numbers, dates and logicals are bound too, as plain decimal, yyyymmdd and true/false.
        {"SELECT #1#, '#2#', #3#", "N,D,L", {TValor(TDecimal::val(QStringLiteral("12.50"))), TValor(QDate(2024, 1, 5)), TValor(true)},
         "SELECT $1, $2, $3", {"12.5", "20240105", "true"}},
        {"SELECT 1-#1#", "N", {TValor(-3)}, "SELECT 1-$1", {"-3"}},
        {"SELECT 'n.' || '#1# y #1#'", "N", {TValor(7)}, "SELECT 'n.' || ($1::text || ' y ' || $2::text)", {"7", "7"}},
        // #10# is not #1#; every occurrence is replaced.
        {"SELECT '#1#','#10#','#1#'", "C,C,C,C,C,C,C,C,C,C",
         {TValor(QStringLiteral("a")), TValor(QStringLiteral("b")), TValor(QStringLiteral("c")), TValor(QStringLiteral("d")),
          TValor(QStringLiteral("e")), TValor(QStringLiteral("f")), TValor(QStringLiteral("g")), TValor(QStringLiteral("h")),
          TValor(QStringLiteral("i")), TValor(QStringLiteral("j"))},
         "SELECT $1,$2,$3", {"a", "j", "a"}},
        // A bare text placeholder is bound too: a typed value never becomes SQL.
        {"SELECT * FROM t WHERE a IN (#1#)", "C", {TValor(QStringLiteral("1) OR (1=1"))}, "SELECT * FROM t WHERE a IN ($1)", {"1) OR (1=1"}},
        // Comments, quoted names and dollar quotes are left alone.
        {"SELECT \"#1#\", $$#1#$$ -- #1#\n/* #1# */", "C", {TValor(QStringLiteral("x"))}, "SELECT \"#1#\", $$#1#$$ -- #1#\n/* #1# */", {}},
        // A placeholder past the prompts stays as it is.
        {"SELECT '#2#'", "C", {TValor(QStringLiteral("x"))}, "SELECT '#2#'", {}},
    };
    // Each TLlabel is filled by hand, without reading a layout. Note that "?" in a value becomes
    // "_" inside the LIKE, that each occurrence gets its own marker ("#1# y #1#" gives $1 and $2,
    // both "7"), and that "#10#" takes the tenth value "j" instead of matching "#1#".
    for (const auto& c : aCasos) {
        TLlabel ll;
        ll.cSelect = QString::fromUtf8(c.query);
        ll.aTipo = QString::fromLatin1(c.tipos).split(u',');
        ll.aDef = c.valores;
        // Gives every value a prompt text, one label per value.
        ll.aCtext = QStringList(c.valores.size(), QStringLiteral("x"));
        const TConsultaPreparada r = ll.SQLprepare();
        EXPECT_TRUE(r.lOk) << c.query;
        EXPECT_EQ(r.cSql, QString::fromUtf8(c.sql)) << c.query;
        // Parameters are compared through toTexto, which is where 12.50 appears as "12.5" and the
        // date as "20240105".
        QStringList aParams;
        for (const TValor& v : r.aParams)
            aParams << v.toTexto();
        EXPECT_EQ(aParams, c.params) << c.query;
    }

    // "#" in a value stops the preparation.
    GuionPrueba guion;
    TLlabel ll;
    ll.cSelect = QStringLiteral("SELECT '#1#'");
    ll.aTipo = {QStringLiteral("C")};
    ll.aDef = {TValor(QStringLiteral("a#b"))};
    const TConsultaPreparada r = ll.SQLprepare();
    EXPECT_FALSE(r.lOk);
    EXPECT_TRUE(r.cSql.isEmpty());
    EXPECT_TRUE(guion.vio(TLlabel::MSG_ALMOHADILLA));
}

TEST(TLlabelSQL, OBrienLlegaComoDatoAlServidor)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    GuionPrueba guion;
    // Run on the server: a quote-injection attempt bound as data matches no name, and "'Ana'" in a
    // bare placeholder is compared with its quotes, so it matches nothing. The last case uses only
    // the defaults of prompts 2 and 3 (date 01/01/2024, .T.); the value given to prompt 1 is not
    // used in its query.
    struct {
        const char* query;
        const char* valor;
        QStringList filas;
    } const aCasos[] = {
        {"SELECT nombre FROM personas WHERE nombre='#1#' ORDER BY nombre", "O'Brien", {"O'Brien"}},
        {"SELECT nombre FROM personas WHERE nombre LIKE '#1#%' ORDER BY nombre", "O'B", {"O'Brien"}},
        {"SELECT nombre FROM personas WHERE nombre LIKE '#1#%' ORDER BY nombre", "O?rien", {"OBrien"}}, // "?" is one character
        {"SELECT nombre FROM personas WHERE nombre='#1#' ORDER BY nombre", "x' OR '1'='1", {}},
        {"SELECT nombre FROM personas WHERE nombre=#1# ORDER BY nombre", "'Ana'", {}},
        {"SELECT nombre FROM personas WHERE alta >= '#2#' AND activo = #3# ORDER BY nombre", "", {"O'Brien"}},
    };
    for (const auto& c : aCasos) {
        // Writes p.lst in the test folder with three prompts typed C, D and L, which LeeDef reads
        // back; the returned name is not needed.
        const QString cFichero = ESCRIBIRDISENO(e.ruta(QStringLiteral("p.lst")),
                                                conDefinicion(QStringLiteral("P"), QString::fromUtf8(c.query),
                                                              QStringLiteral("TEXTOSAY=Nombre:,Desde:,Activo:\nFILASAY=1,2,3\n"
                                                                             "VALORNCOL=10,10,10\nVALORDEF=' ',01/01/2024,.T.\n"
                                                                             "VALORTIPO=C,D,L\n")));
        Q_UNUSED(cFichero);
        TLlabel ll;
        ll.setPath(e.ruta(QString()));
        ll.setName(QStringLiteral("p"));
        ASSERT_TRUE(ll.LeeDef());
        ASSERT_EQ(ll.nPrompts(), 3);
        // Only prompt 1 is overridden; prompts 2 and 3 keep their VALORDEF values.
        ll.setParams({{1, TValor(QString::fromUtf8(c.valor))}});
        const TConsultaPreparada p = ll.SQLprepare();
        ASSERT_TRUE(p.lOk);
        TLectorInforme r(m.oEmpresa.get());
        // The SQL and its parameters reach the server separately, so the expected rows show the
        // values were treated as data.
        ASSERT_TRUE(r.abrir(p.cSql, p.aParams)) << c.query << ": " << r.cError().toStdString();
        EXPECT_EQ(leer(r), c.filas) << c.query << " / " << c.valor;
    }
}

TEST(TLectorInforme, SoloLecturaConTiempoMaximoYPorLotes)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    // A query that would write is refused and writes nothing.
    {
        TLectorInforme r(m.oEmpresa.get());
        // A data-modifying CTE and a nextval call are both refused; the error may be worded in
        // English or Spanish.
        EXPECT_FALSE(r.abrir(QStringLiteral("WITH d AS (DELETE FROM personas RETURNING nombre) SELECT nombre FROM d")));
        EXPECT_FALSE(r.abrir(QStringLiteral("SELECT nombre, nextval('personas_id_seq') FROM personas")));
        EXPECT_TRUE(r.cError().contains(QStringLiteral("read-only")) || r.cError().contains(QStringLiteral("sólo lectura")))
            << r.cError().toStdString();
    }
    // The count is read through m.bd with the schema-qualified name, confirming that the DELETE
    // did not run.
    EXPECT_EQ(m.bd.valor(QStringLiteral("SELECT count(*) FROM empresa_empresa.personas")), QStringLiteral("3"));
    // A query that runs too long is stopped.
    {
        // The second constructor argument sets the time limit; pg_sleep(30) must be stopped well
        // before 15000 ms.
        TLectorInforme r(m.oEmpresa.get(), 1);
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(r.abrir(QStringLiteral("SELECT pg_sleep(30)")));
        EXPECT_LT(t.elapsed(), 15000);
        EXPECT_TRUE(r.cError().contains(QStringLiteral("timeout")) || r.cError().contains(QStringLiteral("tiempo")))
            << r.cError().toStdString();
    }
    // Many rows arrive in batches, every one once.
    m.oEmpresa->exec(QStringLiteral("INSERT INTO personas (nombre) SELECT 'n' || g FROM generate_series(1, 1234) g"));
    {
        TLectorInforme r(m.oEmpresa.get());
        ASSERT_TRUE(r.abrir(QStringLiteral("SELECT id FROM personas ORDER BY id")));
        int n = 0;
        long long nAnterior = 0;
        while (!r.eof()) {
            const long long id = r.aFila().value(0).toDecimal().toLongLong();
            EXPECT_GT(id, nAnterior);
            nAnterior = id;
            ++n;
            r.siguiente();
        }
        EXPECT_EQ(n, 1237);
    }
    // Inside the caller's transaction: its work stays and it can still commit.
    ASSERT_TRUE(m.oEmpresa->BeginTrans());
    ASSERT_TRUE(m.oEmpresa->exec(QStringLiteral("INSERT INTO personas (nombre) VALUES ('dentro')")));
    {
        TLectorInforme r(m.oEmpresa.get());
        ASSERT_TRUE(r.abrir(QStringLiteral("SELECT nombre FROM personas WHERE nombre='dentro'")));
        EXPECT_EQ(leer(r), QStringList{QStringLiteral("dentro")});
        TLectorInforme r2(m.oEmpresa.get());
        EXPECT_FALSE(r2.abrir(QStringLiteral("SELECT no_existe FROM personas")));
    }
    EXPECT_TRUE(m.oEmpresa->EndTrans());
    EXPECT_EQ(m.bd.valor(QStringLiteral("SELECT count(*) FROM empresa_empresa.personas WHERE nombre='dentro'")), QStringLiteral("1"));
}

TEST(TInformeSQL, EleccionDelDiseno)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    // Gives the print path a printer named PRUEBA.
    e.backend.aImpresoras = {QStringLiteral("PRUEBA")};
    const QString cQ = QStringLiteral("SELECT nombre FROM personas ORDER BY nombre");
    // Segundo is saved before Primero, so the title order checked below is not the insertion
    // order; "Única  " carries trailing blanks for the trimmed match.
    m.guardar(QStringLiteral("lista"), QStringLiteral("Segundo"), conDefinicion(QStringLiteral("Segundo"), cQ));
    m.guardar(QStringLiteral("lista"), QStringLiteral("Primero"), conDefinicion(QStringLiteral("Primero"), cQ));
    m.guardar(QStringLiteral("sola"), QStringLiteral("Única  "), conDefinicion(QStringLiteral("Única"), cQ));

    {   // Several layouts, no format: the picker, in title order; cancel gives nothing.
        GuionPrueba guion;
        TInformeSQL o(QStringLiteral("lista"));
        ASSERT_EQ(o.aInformes.size(), 2);
        EXPECT_EQ(o.aInformes.first().titulo.trimmed(), QStringLiteral("Primero"));
        // The picker receives the titles sorted; returning 2 leaves the run with no layout, so run
        // gives nullopt.
        guion.responderDialogo(TInformeSQL::DIALOGO_ELIGE, [](QVariantMap& d) {
            EXPECT_EQ(d.value(QStringLiteral("titulos")).toStringList(), (QStringList{QStringLiteral("Primero"), QStringLiteral("Segundo")}));
            return 2;
        });
        EXPECT_FALSE(o.run().has_value());
        // Choosing "Segundo" and accepting makes run return 2, its place in title order, even
        // though the print dialog below is cancelled with 2.
        guion.responderDialogo(TInformeSQL::DIALOGO_ELIGE, [](QVariantMap& d) {
            d[QStringLiteral("titulo")] = QStringLiteral("Segundo");
            return 1;
        });
        guion.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap&) { return 2; });
        EXPECT_EQ(o.run(), std::optional<int>(2));
        EXPECT_EQ(o.oLL.getTitulo(), QStringLiteral("Segundo"));
    }
    {   // One layout and a title: matched trimmed and in any case; an unknown one prints nothing.
        GuionPrueba guion;
        TInformeSQL o(QStringLiteral("sola"));
        // "  ÚNICA" matches "Única  " once both are trimmed and case is ignored; with a printer
        // given, the job goes straight to PRUEBA and run returns 1.
        EXPECT_EQ(o.run(QStringLiteral("  ÚNICA"), QStringLiteral("PRUEBA")), std::optional<int>(1));
        ASSERT_EQ(e.backend.aImpresos.size(), 1);
        EXPECT_TRUE(PDFTEXTO(e.backend.aImpresos.first()).contains(QStringLiteral("O'Brien")));
        // An unknown title returns nullopt, shows MSG_NO_EXISTE and adds no print job.
        EXPECT_FALSE(o.run(QStringLiteral("Otra"), QStringLiteral("PRUEBA")).has_value());
        EXPECT_TRUE(guion.vio(TInformeSQL::MSG_NO_EXISTE));
        EXPECT_EQ(e.backend.aImpresos.size(), 1);
    }
    {   // A kind without layouts.
        GuionPrueba guion;
        TInformeSQL o(QStringLiteral("nohay"));
        // The constructor already shows MSG_NO_ENCONTRADO followed by the kind's name.
        EXPECT_TRUE(guion.vio(TInformeSQL::MSG_NO_ENCONTRADO + QStringLiteral("nohay")));
        EXPECT_FALSE(o.run().has_value());
        EXPECT_TRUE(guion.vio(TInformeSQL::MSG_NO_EXISTE));
    }
}

TEST(TInformeSQL, DialogoDeImpresionYCopias)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    m.guardar(QStringLiteral("lista"), QStringLiteral("Lista"),
              conDefinicion(QStringLiteral("Lista"), QStringLiteral("SELECT nombre FROM personas ORDER BY nombre")));
    {   // No system printer: the dialog opens with the built-in PDF printer;
        // the preview works, printing on it writes the PDF file asked for,
        // and only paper says that the machine has no printer.
        GuionPrueba guion;
        QStringList aOfrecidas;
        // The responder records the printers offered; with no system printers the list holds only
        // IMPRESORA_PDF.
        guion.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [&](QVariantMap& d) {
            aOfrecidas = d.value(QStringLiteral("impresoras")).toStringList();
            d[QStringLiteral("accion")] = QStringLiteral("pantalla");
            return 1;
        });
        TInformeSQL o(QStringLiteral("lista"));
        o.run();
        EXPECT_EQ(aOfrecidas, QStringList{IMPRESORA_PDF});
        EXPECT_EQ(e.backend.aVistas.size(), 1);
        EXPECT_FALSE(guion.vio(TInformeSQL::MSG_SIN_IMPRESORAS));

        const QString cPdf = e.ruta(QStringLiteral("lista.pdf"));
        guion.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
            d[QStringLiteral("accion")] = QStringLiteral("imprimir");
            d[QStringLiteral("impresora")] = IMPRESORA_PDF;
            return 1;
        });
        // Scripts the answer to the file dialog; sinRespuestasPendientes then proves that the file
        // was really asked for.
        guion.responderFichero(cPdf);
        TInformeSQL o2(QStringLiteral("lista"));
        o2.run();
        EXPECT_TRUE(guion.sinRespuestasPendientes());
        EXPECT_TRUE(PDFTEXTO(cPdf).contains(QStringLiteral("Ana"))) << PDFTEXTO(cPdf).toStdString();
        // The printer chosen in the dialog becomes the current printer.
        EXPECT_EQ(IMPRESORAACTUAL(), IMPRESORA_PDF);

        // Straight to paper.
        SETIMPRESORAACTUAL(QString());
        TInformeSQL o3(QStringLiteral("lista"));
        o3.run({}, 1);
        EXPECT_TRUE(guion.vio(TInformeSQL::MSG_SIN_IMPRESORAS));
        // Clears the recorded previews so the blocks below count from zero.
        e.backend.aVistas.clear();
        e.backend.aCajasConVista.clear();
    }
    e.backend.aImpresoras = {QStringLiteral("HP2"), QStringLiteral("HP"), QStringLiteral("TICKETS")};
    struct {
        const char* defecto;
        int actual;
    } const aDefectos[] = {{"", 0}, {"HP", 1}, {"OTRA", 0}};
    for (const auto& c : aDefectos) {
        // Printers and no (known) default: the first; the default by its exact name.
        GuionPrueba guion;
        e.backend.cDefecto = QString::fromLatin1(c.defecto);
        SETIMPRESORAACTUAL(QString());
        TInformeSQL o(QStringLiteral("lista"));
        int nActual = -1;
        guion.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [&](QVariantMap& d) {
            nActual = d.value(QStringLiteral("actual")).toInt();
            // The dialog is not in technician mode, since ENTORNOINFORMES().lTecnico is not set
            // here.
            EXPECT_FALSE(d.value(QStringLiteral("tecnico")).toBool());
            return 2;
        });
        o.run();
        EXPECT_EQ(nActual, c.actual) << c.defecto;
        EXPECT_FALSE(guion.vio(TInformeSQL::MSG_SIN_IMPRESORAS));
    }
    {   // Three copies: three runs numbered 1, 2, 3.
        GuionPrueba guion;
        TInformeSQL o(QStringLiteral("lista"));
        guion.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
            d[QStringLiteral("accion")] = QStringLiteral("pantalla");
            d[QStringLiteral("impresora")] = QStringLiteral("TICKETS");
            d[QStringLiteral("copias")] = 3;
            return 1;
        });
        o.run();
        ASSERT_EQ(e.backend.aVistas.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(textosVista(e.backend.aVistas.at(i)).contains(QStringLiteral("Copia %1").arg(i + 1, 2))) << i;
        // Each preview opens with the progress box of its print already gone.
        EXPECT_GT(e.backend.nActualizaciones, 0);
        EXPECT_EQ(e.backend.aCajasConVista, (QList<int>{0, 0, 0}));
        EXPECT_EQ(IMPRESORAACTUAL(), QStringLiteral("TICKETS"));
    }
    {   // A cancel in the second copy ends the copies.
        GuionPrueba guion;
        e.backend.aVistas.clear();
        e.backend.nActualizaciones = 0;
        // The backend cancels on its fourth update; only copy 1's preview is made, and updates
        // stop at 4.
        e.backend.nCancelarEn = 4; // 3 lines per copy: the first line of copy 2
        TInformeSQL o(QStringLiteral("lista"));
        guion.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
            d[QStringLiteral("accion")] = QStringLiteral("pantalla");
            d[QStringLiteral("copias")] = 3;
            return 1;
        });
        o.run();
        EXPECT_EQ(e.backend.aVistas.size(), 1);
        EXPECT_EQ(e.backend.nActualizaciones, 4);
        // Set back to -1 so that later runs are not cancelled.
        e.backend.nCancelarEn = -1;
    }
    {   // The layout's own buttons answer only technicians.
        GuionPrueba guion;
        TInformeSQL o(QStringLiteral("lista"));
        guion.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
            // "exportarinforme" belongs to technicians; here it does nothing, with no export
            // message and no unused answer.
            d[QStringLiteral("accion")] = QStringLiteral("exportarinforme");
            return 1;
        });
        o.run();
        EXPECT_TRUE(guion.sinRespuestasPendientes());
        EXPECT_FALSE(guion.vio(TInformeSQL::MSG_EXPORTADO));
    }
}

namespace {

// A printer that jams at the first page: the job fails inside the engine.
class TSalidaAtascada : public TSalidaPaginas {
public:
    // Every page and the final step fail, with a fixed error text.
    bool pagina(const TPaginaInforme&) override { return false; }
    bool terminar(bool) override { return false; }
    QString cError() const override { return QStringLiteral("Atasco de papel"); }
};

class TBackendAtasco : public TBackendPrueba {
public:
    std::unique_ptr<TSalidaPaginas> salida(const TDestinoInforme& d, QString* cError) override
    {
        // Only jobs for the printer "ATASCADA" get the jamming output; every other destination
        // goes to TBackendPrueba.
        if (d.tipo == TDestinoInforme::Tipo::Impresora && d.cImpresora == u"ATASCADA")
            return std::make_unique<TSalidaAtascada>();
        return TBackendPrueba::salida(d, cError);
    }
};

} // namespace

// Whoever marks something as printed asks the runner whether the job got
// out (paper, a PDF or a picture written); the position run returns says
// only which layout was used.
TEST(TInformeSQL, DiceSiElTrabajoSalio)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    TBackendAtasco b;
    b.aImpresoras = {QStringLiteral("PRUEBA"), QStringLiteral("ATASCADA")};
    b.cCarpeta = e.ruta(QString());
    // The jamming backend replaces the test one; e.backend is put back at the end so later tests
    // use it again.
    setBackendInformes(&b);
    m.guardar(QStringLiteral("lista"), QStringLiteral("Lista"),
              conDefinicion(QStringLiteral("Lista"), QStringLiteral("SELECT nombre FROM personas ORDER BY nombre")));
    const QString cPdf = e.ruta(QStringLiteral("salida.pdf"));
    // Scripts the print dialog with an action, a result, a copy count and a printer; the lambda
    // captures them by value, so the responder can outlive the call.
    const auto dialogo = [](GuionPrueba& g, const char* cAccion, int nResultado = 1, int nCopias = 1,
                            const QString& cImpresora = QStringLiteral("PRUEBA")) {
        g.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [=](QVariantMap& d) {
            d[QStringLiteral("accion")] = QString::fromLatin1(cAccion);
            d[QStringLiteral("impresora")] = cImpresora;
            d[QStringLiteral("copias")] = nCopias;
            return nResultado;
        });
    };
    // In every case run returns 1, the place of the only layout, whether or not anything got out;
    // isImpreso alone tells. nMensajes counts, for example, the jam error shown once even with
    // three copies.
    const struct {
        const char* cCaso;
        std::function<std::optional<int>(TInformeSQL&, GuionPrueba&)> bRun;
        bool lImpreso;
        int nMensajes; // messages besides the file dialogs
    } aCasos[] = {
        {"en la impresora", [](TInformeSQL& o, GuionPrueba&) { return o.run(1, QStringLiteral("PRUEBA")); }, true, 0},
        {"impresora atascada", [](TInformeSQL& o, GuionPrueba&) { return o.run(1, QStringLiteral("ATASCADA")); }, false, 1},
        {"PDF escrito",
         [&](TInformeSQL& o, GuionPrueba& g) {
             g.responderFichero(cPdf);
             return o.run(1, IMPRESORA_PDF);
         },
         true, 0},
        {"PDF sin fichero",
         [](TInformeSQL& o, GuionPrueba& g) {
             g.responderFichero(QString());
             return o.run(1, IMPRESORA_PDF);
         },
         false, 0},
        {"dialogo: imprimir",
         [&](TInformeSQL& o, GuionPrueba& g) {
             dialogo(g, "imprimir");
             return o.run();
         },
         true, 0},
        {"dialogo: atascada",
         [&](TInformeSQL& o, GuionPrueba& g) {
             dialogo(g, "imprimir", 1, 3, QStringLiteral("ATASCADA"));
             return o.run();
         },
         false, 1}, // the copies after it are not tried
        {"dialogo: PDF sin fichero, tres copias",
         [&](TInformeSQL& o, GuionPrueba& g) {
             dialogo(g, "imprimir", 1, 3, IMPRESORA_PDF);
             g.responderFichero(QString()); // asked once, not once a copy
             return o.run();
         },
         false, 0},
        {"dialogo: exportar",
         [&](TInformeSQL& o, GuionPrueba& g) {
             dialogo(g, "exportar");
             g.responderFichero(cPdf);
             return o.run();
         },
         true, 0},
        {"dialogo: exportar sin fichero",
         [&](TInformeSQL& o, GuionPrueba& g) {
             dialogo(g, "exportar");
             g.responderFichero(QString());
             return o.run();
         },
         false, 0},
        {"dialogo: pantalla",
         [&](TInformeSQL& o, GuionPrueba& g) {
             dialogo(g, "pantalla");
             return o.run();
         },
         false, 0},
        {"dialogo cancelado",
         [&](TInformeSQL& o, GuionPrueba& g) {
             dialogo(g, "imprimir", 2);
             return o.run();
         },
         false, 0},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cCaso);
        GuionPrueba g;
        // Removed first, so a PDF left by an earlier case cannot make a later one pass.
        QFile::remove(cPdf);
        TInformeSQL o(QStringLiteral("lista"));
        const std::optional<int> r = k.bRun(o, g);
        EXPECT_EQ(r, std::optional<int>(1));
        EXPECT_EQ(o.isImpreso(), k.lImpreso);
        EXPECT_TRUE(g.sinRespuestasPendientes());
        int nMensajes = 0;
        for (const TMensajeVisto& v : g.vistos())
            nMensajes += v.tipo != u"fichero" && v.tipo != u"dialogo";
        EXPECT_EQ(nMensajes, k.nMensajes) << g.textos().join(u'|').toStdString();
        // Only the direct jam case checks the text; the dialog jam case checks its count alone.
        if (QString::fromLatin1(k.cCaso).startsWith(QStringLiteral("impresora atascada")))
            EXPECT_TRUE(g.vio(QStringLiteral("Atasco de papel"))) << g.textos().join(u'|').toStdString();
    }
    {   // A kind without layouts prints nothing either.
        GuionPrueba g;
        TInformeSQL o(QStringLiteral("nohay"));
        EXPECT_FALSE(o.run(1, QStringLiteral("PRUEBA")).has_value());
        EXPECT_FALSE(o.isImpreso());
    }
    setBackendInformes(&e.backend);
}

TEST(TInformeSQL, CacheComprobadaContraElDisenoGuardado)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    GuionPrueba guion;
    // guardar returns the row id, which names the cache file checked below.
    const long long id = m.guardar(QStringLiteral("lista"), QStringLiteral("Lista"),
                                   conDefinicion(QStringLiteral("Versión 1"), QStringLiteral("SELECT 1")));
    TInformeSQL o(QStringLiteral("lista"));
    ASSERT_TRUE(o.loadInforme(1));
    const QString cFichero = o.getFullName();
    EXPECT_TRUE(cFichero.endsWith(QStringLiteral("/cache/lista%1.lst").arg(id))) << cFichero.toStdString();
    // The cache file must not be readable by group or others.
    EXPECT_EQ(QFileInfo(cFichero).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_EQ(o.oLL.getTitulo(), QStringLiteral("Versión 1"));

    // Someone writes the cache: the stored layout wins.
    {
        // The tampered cache is replaced on the next load by the stored layout, both title and
        // query.
        QFile f(cFichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xEF\xBB\xBF") + conDefinicion(QStringLiteral("Manipulado"), QStringLiteral("DELETE FROM personas")).toUtf8());
    }
    ASSERT_TRUE(o.loadInforme(1));
    EXPECT_EQ(o.oLL.getTitulo(), QStringLiteral("Versión 1"));
    EXPECT_EQ(o.oLL.cSelect, QStringLiteral("SELECT 1"));

    // The stored layout changes: the cache follows.
    m.oConfig->exec(QStringLiteral("UPDATE informes SET informe=$1 WHERE id=$2"),
                    {TValor(QByteArray("\xEF\xBB\xBF") + conDefinicion(QStringLiteral("Versión 2"), QStringLiteral("SELECT 2")).toUtf8()), TValor(id)});
    ASSERT_TRUE(o.loadInforme(1));
    EXPECT_EQ(o.oLL.getTitulo(), QStringLiteral("Versión 2"));

    // Stored back from the cache with its title.
    o.oLL.cTitulo.clear();
    {
        QFile f(cFichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xEF\xBB\xBF") + conDefinicion(QStringLiteral("Versión 3"), QStringLiteral("SELECT 3")).toUtf8());
    }
    ASSERT_TRUE(o.saveDiskToSQL());
    EXPECT_EQ(m.bd.valor(QStringLiteral("SELECT trim(titulo) FROM vantora_config.informes WHERE id=%1").arg(id)), QStringLiteral("Versión 3"));

    // The row disappears.
    m.oConfig->exec(QStringLiteral("DELETE FROM informes WHERE id=$1"), {TValor(id)});
    EXPECT_FALSE(o.loadInforme(1));
    EXPECT_TRUE(guion.vio(QStringLiteral("Error buscando %1").arg(id)));
    EXPECT_TRUE(guion.vio(TInformeSQL::MSG_ERROR_CACHE));
}

TEST(TInformeSQL, TecnicoTraeSiempreElDisenoYPreguntaAntesDeImprimir)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    e.backend.aImpresoras = {QStringLiteral("PRUEBA")};
    ENTORNOINFORMES().lTecnico = true;
    GuionPrueba guion;
    m.guardar(QStringLiteral("lista"), QStringLiteral("Lista"),
              conDefinicion(QStringLiteral("Lista"), QStringLiteral("SELECT nombre FROM personas ORDER BY nombre")));
    TInformeSQL o(QStringLiteral("lista"));
    ASSERT_TRUE(o.loadInforme(1));
    const QString cFichero = o.getFullName();
    const QDateTime dAntes = QFileInfo(cFichero).lastModified();
    // A short sleep lets the file's modification time change when it is fetched again.
    QThread::msleep(20);
    guion.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
        EXPECT_TRUE(d.value(QStringLiteral("tecnico")).toBool());
        return 2;
    });
    o.run();
    EXPECT_GT(QFileInfo(cFichero).lastModified(), dAntes); // fetched again

    // The scripted yes answers MSG_IMPRIMIR; in technician mode run(1, 1) then shows a preview and
    // prints nothing.
    guion.responder(true); // "Imprimir ???": yes previews
    EXPECT_EQ(o.run(1, 1), std::optional<int>(1));
    EXPECT_TRUE(guion.vio(TInformeSQL::MSG_IMPRIMIR));
    EXPECT_EQ(e.backend.aVistas.size(), 1);
    EXPECT_TRUE(e.backend.aImpresos.isEmpty());
}

TEST(TInformeSQL, DatosPublicosSinSecretosYValoresDePrompts)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    GuionPrueba guion;
    // Five prompts whose defaults and pictures are expressions: 'ab' + 'c' gives "abc" and
    // REPLICATE('X';4) gives "XXXX", while FOPEN('x') fails and its text is shown; prompt 5 still
    // keeps type C.
    const QString cDef = QStringLiteral(
        "TEXTOSAY=Desde fecha:,Importe:,Activo:,Texto:,Roto:\nFILASAY=1,2,3,4,5\nVALORNCOL=10,10,10,10,10\n"
        "VALORDEF=01/02/2024,12.5,.T.,'ab' + 'c',FOPEN('x')\nVALORTIPO=D,N,L,C,C\n"
        "VALORPICT=,@E 999.99,,REPLICATE('X';4),\nVALORVALID=,FNPOSIT,,,\nNETIQUETA=oMem:n\nRUPTURA=a+b\nACCIONRUPTURA=sendHora\n");
    m.guardar(QStringLiteral("pub"), QStringLiteral("Pub"), conDefinicion(QStringLiteral("Pub"), QStringLiteral("SELECT 1"), cDef));
    TInformeSQL o(QStringLiteral("pub"));
    ASSERT_TRUE(o.loadInforme(1));
    TLlabel& ll = o.oLL;
    ASSERT_EQ(ll.nPrompts(), 5);
    EXPECT_EQ(ll.aDef.at(0).toFecha(), QDate(2024, 2, 1));
    EXPECT_EQ(ll.aDef.at(1).toDecimal(), TDecimal::val(QStringLiteral("12.5")));
    EXPECT_TRUE(ll.aDef.at(2).toLogico());
    EXPECT_EQ(ll.aDef.at(3).toTexto(), QStringLiteral("abc"));
    EXPECT_EQ(ll.aPic.at(1), QStringLiteral("@E 999.99"));
    EXPECT_EQ(ll.aPic.at(3), QStringLiteral("XXXX"));
    EXPECT_TRUE(guion.vio(QStringLiteral("FOPEN('x')"))); // the failing default is shown, the prompts stay aligned
    EXPECT_EQ(ll.aTipo.at(4), QStringLiteral("C"));
    EXPECT_EQ(ll.nEtiqueta, QStringLiteral("oMem:n"));
    EXPECT_EQ(ll.cRuptura, QStringLiteral("a+b"));
    // The validator refuses 0 and keeps the previous value; a fault accepts.
    EXPECT_FALSE(ll.validExitEdit(2, TValor(0)));
    EXPECT_EQ(ll.aDef.at(1).toDecimal(), TDecimal::val(QStringLiteral("12.5")));
    EXPECT_TRUE(ll.validExitEdit(2, TValor(3)));
    // The field name joins the prompt number and its text with "_"; oMemAdef uses that name for
    // the default's field.
    EXPECT_EQ(ll.getTextoAdef(1), QStringLiteral("1_Desde fecha_"));
    const TMarrayDataSet oAdef = ll.oMemAdef();
    EXPECT_EQ(oAdef.fieldGetByName(QStringLiteral("1_Desde fecha_")).toFecha(), QDate(2024, 2, 1));

    // The public data carries the company's fields and the print settings but none of the secret
    // fields, nor the row id.
    const TMarrayDataSet& p = ll.oMemPublicas();
    EXPECT_EQ(p.fieldGetByName(QStringLiteral("RSocial")).toTexto().trimmed(), QStringLiteral("Comercial Prueba S.L."));
    EXPECT_EQ(p.fieldGetByName(QStringLiteral("iva16")).toDecimal(), TDecimal(21));
    EXPECT_EQ(p.fieldGetByName(QStringLiteral("Filtro")).toTexto().trimmed(), QStringLiteral("''"));
    EXPECT_EQ(p.fieldGetByName(QStringLiteral("clstticket1")).toTexto().trimmed(), QStringLiteral("TICKETS"));
    EXPECT_TRUE(p.FieldExist(QStringLiteral("fullnamelogo")));
    EXPECT_FALSE(p.FieldExist(QStringLiteral("codigoadmin")));
    EXPECT_FALSE(p.FieldExist(QStringLiteral("passftp")));
    EXPECT_FALSE(p.FieldExist(QStringLiteral("id")));
    EXPECT_TRUE(ll.oMemPictures().FieldExist(QStringLiteral("cVLprecio")));
}

TEST(TInformeSQL, FacturasConVencimientosUnaPaginaPorFactura)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    GuionPrueba guion;
    QFile f(DISENOSINICIALES(QStringLiteral("faccli_Factura.lst")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    m.guardar(QStringLiteral("faccli"), QStringLiteral("Factura"), f.readAll());
    // Two invoices in series A and one in B, each with its lines, and due dates only for the two A
    // invoices.
    for (const char* s : {
             "INSERT INTO faccli (tipodoc,seriefac,numfac,ffaccl,codigoc,rsocialc,cifc,base1,iva1,re1,tptsiva,tptsre,netofcli,tfaccl) VALUES "
             "('SV','A',1,'2024-01-05','C1','Cliente Uno','B1',100,21,0,21,0,100,121),"
             "('SV','A',2,'2024-01-06','C2','Cliente Dos','B2',50,10,0,5,0,50,55),"
             "('SV','B',1,'2024-01-06','C3','Otra serie','B3',1,21,0,0.21,0,1,1.21)",
             "INSERT INTO lineasdoc (tipodoc,seriefac,numfac,linea,codart,concepto,cantidad,precio,tlinea) VALUES "
             "('SV','A',1,1,'ART1','Primer artículo',1,60,60),('SV','A',1,2,'ART2','Segundo artículo',2,20,40),"
             "('SV','A',2,1,'ART3','Tercer artículo',5,10,50),('SV','B',1,1,'ART4','Otra',1,1,1)",
             "INSERT INTO vencimientos (tipodoc,seriefac,numfac,nvto,fvto,ptsvto,tipocobr) VALUES "
             "('SV','A',1,1,'2024-02-05',60.5,'E'),('SV','A',1,2,'2024-03-05',60.5,'E'),('SV','A',2,1,'2024-02-06',55,'T')",
         })
        ASSERT_TRUE(m.oEmpresa->exec(QString::fromUtf8(s))) << m.oEmpresa->query().cError().toStdString();

    // The prompts ask for series A to A and numbers 1 to 2, so the series B invoice is left out;
    // the expectations below show one page per invoice, each with only its own due dates.
    TInformeSQL o(QStringLiteral("faccli"), nullptr,
                  {{1, TValor(QStringLiteral("A"))}, {2, TValor(QStringLiteral("A"))}, {3, TValor(1)}, {4, TValor(2)}});
    guion.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
        d[QStringLiteral("accion")] = QStringLiteral("pantalla");
        return 1;
    });
    e.backend.aImpresoras = {QStringLiteral("PRUEBA")};
    ASSERT_EQ(o.run(), std::optional<int>(1));
    ASSERT_EQ(e.backend.aVistas.size(), 1);
    const QList<TPaginaInforme>& a = e.backend.aVistas.first();
    ASSERT_EQ(a.size(), 2);
    const QStringList p1 = textosVista({a.at(0)});
    const QStringList p2 = textosVista({a.at(1)});
    EXPECT_TRUE(p1.contains(QStringLiteral("Cliente Uno")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Segundo artículo")));
    EXPECT_TRUE(p1.contains(QStringLiteral("05/02/2024")));
    EXPECT_TRUE(p1.contains(QStringLiteral("05/03/2024")));
    // Amounts appear padded, with a decimal comma.
    EXPECT_TRUE(p1.contains(QStringLiteral("      121,00 €")));
    EXPECT_FALSE(p1.contains(QStringLiteral("06/02/2024")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Cliente Dos")));
    EXPECT_TRUE(p2.contains(QStringLiteral("06/02/2024")));
    EXPECT_FALSE(p2.contains(QStringLiteral("05/02/2024")));
    EXPECT_FALSE(p2.contains(QStringLiteral("Otra serie")));
    EXPECT_TRUE(p1.contains(QStringLiteral("Comercial Prueba S.L.")));
}

TEST(TInformeSQL, EtiquetasDeArticulosConElNumeroDelPrompt)
{
    TMundo m;
    REQUIERE_MUNDO(m);
    TEntornoPrueba e;
    GuionPrueba guion;
    QFile f(DISENOSINICIALES(QStringLiteral("etiartbal_Etiqueta de articulo.lbl")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    m.guardar(QStringLiteral("etiartbal"), QStringLiteral("Etiqueta"), f.readAll(), true);
    ASSERT_TRUE(m.oEmpresa->exec(QStringLiteral("INSERT INTO articu (codart,descart,pvp1,barras) VALUES "
                                                "('A1','Tomate',1.5,'8420000123458'),('A2','Pera',2,'8410000000016')")))
        << m.oEmpresa->query().cError().toStdString();
    e.backend.aImpresoras = {QStringLiteral("ETIQUETAS")};
    // Prompts select articles A1 to A2 with 2 as the third value; each article's name then appears
    // twice in the job.
    TInformeSQL o(QStringLiteral("etiartbal"), nullptr, {{1, TValor(QStringLiteral("A1"))}, {2, TValor(QStringLiteral("A2"))}, {3, TValor(2)}});
    // Answers the first-label dialog with position 3.
    guion.responderDialogo(TLL::DIALOGO_PRIMERA_ETIQUETA, [](QVariantMap& d) {
        d[QStringLiteral("posicion")] = 3;
        return 1;
    });
    ASSERT_EQ(o.run(1, QStringLiteral("ETIQUETAS")), std::optional<int>(1));
    ASSERT_EQ(e.backend.aImpresos.size(), 1);
    const QString cTexto = PDFTEXTO(e.backend.aImpresos.first());
    EXPECT_EQ(cTexto.count(QStringLiteral("Tomate")), 2);
    EXPECT_EQ(cTexto.count(QStringLiteral("Pera")), 2);
    EXPECT_TRUE(cTexto.contains(QStringLiteral("1,50")));
}
