// Traceability against the real PostgreSQL: the meat labels of received
// notes (renumbered on every save, never two under one number, also when two
// notes are saved at once), the batch dialog's logic and the label defaults;
// the stock needed by pending orders; and the traceability panel: the
// forward trace of a batch through two levels of manufacture to sales on
// delivery notes and on tickets (the rows those of the view, column by
// column), waste and its undo, the batch change and the bound search
// filters.
#include "PruebaFabrica.h"

#include "db/TCatalogo.h"
#include "db/TQuery.h"
#include "production/TLoteEntrada.h"
#include "production/TMantPanelTraza.h"
#include "production/TMantScanPedidosZadividMP.h"
#include "production/TTesmoraEtiqTabla.h"
#include "reports/ApoyoInformes.h"
#include "reports/TEntornoInformes.h"
#include "reports/TInformeSQL.h"

#include <QFile>

#include <atomic>
#include <thread>
#include <tuple>

namespace {

QStringList MENSAJESTRAZA(const GuionPrueba& ui)
{
    QStringList a;
    for (const TMensajeVisto& v : ui.vistos())
        if (v.tipo != u"dialogo")
            a << v.texto;
    return a;
}

QVariantMap ETIQUETA(const char* crotal, const char* raza)
{
    QVariantMap m = TTesmoraEtiqTabla::blank();
    m["tcrotal"] = QString::fromUtf8(crotal);
    m["craza"] = QString::fromUtf8(raza);
    m["tfnace"] = QDate(2024, 5, 1);
    m["cnpiezas"] = 2;
    return m;
}

// A purchased meat batch (TCAR LC7, 20 kg on note P/1) goes into
// manufacture M1 (order A/7: 12 kg make 10 kg of THAM LH7) and into M9 (no
// made entry); 4 kg of THAM LH7 go into M2 (order A/8) making TBOC LB7.
// THAM LH7 is sold on delivery note V/1 (3 kg) and on ticket 5 (2 kg); TBOC
// LB7 on ticket 6. TCAR LC8 (10 kg) and THAM LH8 (10 kg) are spare batches.
bool DATOSTRAZA(const ContextoVentas& c)
{
    return c.ejecutar(
        "INSERT INTO articu (codart, descart) VALUES ('TCAR', 'Carne trazada'), ('THAM', 'Hamburguesa trazada'), "
        "('TBOC', 'Albondiga trazada');"
        "INSERT INTO albpro (tipodoc, seriealb, numalb, codigop, rsocialp) VALUES ('EC', 'P', 1, 'PR1', 'Matadero Uno');"
        "INSERT INTO albcli (tipodoc, seriealb, numalb, codigoc, rsocialc) VALUES ('SV', 'V', 1, 'C1', 'Bar Cliente');"
        "INSERT INTO faccli (tipodoc, seriefac, numfac, codigoc, rsocialc, modulo) VALUES "
        "('SV', '  ', 5, '', 'Contado', 'TPV'), ('SV', '  ', 6, '', 'Contado', 'TPV');"
        "INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriepre, numpre, seriealb, numalb, seriefac, numfac, "
        "linea, codart, concepto, cantidad, numlotei, numlotep, fcaduca) VALUES "
        "('EC', 'PR1', '2026-03-01', '', 0, 'P', 1, '', 0, 1, 'TCAR', 'Carne', 20, 'LC7', 'PROV-7', '2026-04-01'),"
        "('EC', 'PR1', '2026-03-01', '', 0, 'P', 1, '', 0, 2, 'TCAR', 'Carne', 10, 'LC8', 'PROV-8', '2026-04-08'),"
        "('SV', 'C1', '2026-03-05', '', 0, 'V', 1, '', 0, 1, 'THAM', 'Hamburguesa', 3, 'LH7', 'M1', '2026-03-20'),"
        "('SV', '', '2026-03-06', '', 0, '', 0, '  ', 5, 1, 'THAM', 'Hamburguesa', 2, 'LH7', 'M1', '2026-03-20'),"
        "('SV', '', '2026-03-07', '', 0, '', 0, '  ', 6, 1, 'TBOC', 'Albondiga', 1, 'LB7', 'M2', '2026-03-15');"
        "INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, fecha, tipodoc, seriepre, numpre, seriealb, "
        "numalb, seriefac, numfac, linea, codart, alm, concepto, cantidad, unidades, numlotei, numlotep, fcaduca) VALUES "
        "('S', 'FAB', 71, 1, '2026-03-02', 'OF', 'A', 7, '', 0, '', 0, 1, 'TCAR', '01', 'Carne', 12, 0, 'LC7', 'M1', "
        "'2026-04-01'),"
        "('E', 'FAB', 71, 2, '2026-03-02', 'OF', 'A', 7, '', 0, '', 0, 1, 'THAM', '01', 'Hamburguesa', 10, 0, 'LH7', "
        "'M1', '2026-03-20'),"
        "('S', 'FAB', 72, 1, '2026-03-03', 'OF', 'A', 8, '', 0, '', 0, 1, 'THAM', '01', 'Hamburguesa', 4, 0, 'LH7', "
        "'M2', '2026-03-20'),"
        "('E', 'FAB', 72, 2, '2026-03-03', 'OF', 'A', 8, '', 0, '', 0, 1, 'TBOC', '01', 'Albondiga', 4, 0, 'LB7', "
        "'M2', '2026-03-15'),"
        "('S', 'FAB', 73, 1, '2026-03-04', 'OF', 'A', 9, '', 0, '', 0, 1, 'TCAR', '01', 'Carne', 1, 0, 'LC7', 'M9', "
        "'2026-04-01'),"
        "('E', 'INV', 40, 1, '2026-03-01', 'CI', '', 0, '', 0, '', 0, 0, 'THAM', '01', 'Hamburguesa', 10, 0, 'LH8', "
        "'', '2026-03-25')");
}

// Article, kind and quantity of each row: "THAM SVS 3".
QStringList RESUMEN(const QList<TFilaTraza>& a)
{
    QStringList r;
    for (const TFilaTraza& f : a)
        r << f.codart + u' ' + f.clase() + u' ' + (f.entradas - f.salidas).abs().toSQL();
    return r;
}

// Every column of a row, as one text.
QString TODO(const TFilaTraza& f)
{
    return QStringList{QString::number(f.id), f.fecha.toString(Qt::ISODate), f.codart, f.descart, f.alm, f.tipodoc,
                       f.e_s, f.concepto, f.codclipro, f.rsocial, f.entradas.toSQL(), f.salidas.toSQL(),
                       f.stock.toSQL(), f.numlotei, f.numlotep, f.fcaduca.toString(Qt::ISODate),
                       QString::number(f.numparte), QString::number(f.linea), f.seriepre, f.seriealb, f.seriefac,
                       QString::number(f.numpre), QString::number(f.numalb), QString::number(f.numfac)}
        .join(u'|');
}

// The rows of view vextractotraza that meet the condition, each as one text, sorted.
QStringList VISTA(TPGconnection* oCon, const QString& cWhere)
{
    TQuery q(oCon);
    EXPECT_TRUE(q.Query(QStringLiteral("SELECT ") + TMantPanelTraza::COLUMNAS +
                        QStringLiteral(" FROM vextractotraza WHERE ") + cWhere))
        << S(q.cError());
    QStringList a;
    for (const QList<TValor>& f : q.aRes())
        a << TODO(FILATRAZA(f));
    a.sort();
    return a;
}

QStringList TODAS(const QList<TFilaTraza>& aFilas)
{
    QStringList a;
    for (const TFilaTraza& f : aFilas)
        a << TODO(f);
    a.sort();
    return a;
}

int FILACLASE(const TMantPanelTraza& m, const char* cClase, const char* codart = nullptr)
{
    for (int i = 0; i < m.aFilas.size(); ++i)
        if (m.aFilas[i].clase() == QLatin1String(cClase) && (!codart || m.aFilas[i].codart == QLatin1String(codart)))
            return i;
    return -1;
}

} // namespace

// --------------------------------------------------------------- labels

TEST(TTesmoraEtiq, GuardarYRecargarRenumera)
{
    PREPARA_VENTAS(bd);
    // Stored labels 12 and 13 of a note, and label 20 of another note.
    TTesmoraEtiqTabla o(ctx.con());
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO etiqtesmora (numetiq, tcrotal, craza, cnpiezas, tfnace) VALUES "
                             "(12, ' ES-12', 'AVILEÑA', 1, '2024-01-01'), (13, 'ES-13', 'MORUCHA', 3, NULL), "
                             "(20, 'ES-20', 'OTRA', 1, NULL)"));
    o.loadAllLinFromDisk(*ctx.con(), {12, 13, 0});
    EXPECT_EQ(o.aNumetiqOriginalesInDisk, (QList<qint64>{12, 13}));
    ASSERT_TRUE(o.locate(12));
    EXPECT_EQ(o.oMemEtiqTesmora[12]["tcrotal"].toString(), " ES-12"); // text keeps its leading spaces
    // A new label of the note takes the next temporary number.
    o.loadTemp(0);
    EXPECT_TRUE(o.lAppend);
    o.oMemFieldsEtiqueta = ETIQUETA("ES-NEW", "RUBIA");
    ASSERT_TRUE(o.saveTemp());
    EXPECT_EQ(o.nEtiq, 14);
    // Editing label 13 replaces it in memory.
    o.loadTemp(13);
    EXPECT_TRUE(o.lUpdate);
    o.oMemFieldsEtiqueta["craza"] = "MORUCHA CRUZADA";
    ASSERT_TRUE(o.saveTemp());
    EXPECT_EQ(o.oMemEtiqTesmora.size(), 3);

    // The save: the originals go, each line's label is stored under the next free number.
    ASSERT_TRUE(ctx.con()->BeginTrans());
    ASSERT_TRUE(o.delAllLinOriginalesDisk(*ctx.con()));
    const qint64 a = o.appendLinToDisk(*ctx.con(), 1, 12, "T");
    const qint64 b = o.appendLinToDisk(*ctx.con(), 2, 13, "C");
    const qint64 c = o.appendLinToDisk(*ctx.con(), 3, 14, "E"); // a standard line stores no label
    const qint64 d = o.appendLinToDisk(*ctx.con(), 4, 99, "T"); // nothing in memory under that number
    ASSERT_TRUE(ctx.con()->EndTrans());
    EXPECT_EQ(a, 21);
    EXPECT_EQ(b, 22);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(numetiq || '=' || tcrotal || '/' || craza || '/' || cnpiezas || '/' || "
                          "coalesce(tfnace::text, '-'), ',' ORDER BY numetiq) FROM etiqtesmora")),
              "20=ES-20/OTRA/1/-,21= ES-12/AVILEÑA/1/2024-01-01,22=ES-13/MORUCHA CRUZADA/3/-");
    // Reloaded, the note's lines find their labels under the new numbers.
    TTesmoraEtiqTabla r(ctx.con());
    r.loadAllLinFromDisk(*ctx.con(), {21, 22});
    EXPECT_EQ(r.oMemEtiqTesmora[22]["craza"].toString(), "MORUCHA CRUZADA");
    bool lExiste = true;
    r.load(12, &lExiste);
    EXPECT_FALSE(lExiste);
    EXPECT_TRUE(r.delDisk(21));
    EXPECT_FALSE(r.delDisk(21));
    // The table refuses a second label under one number.
    {
        TSinAlertas s(*ctx.con());
        EXPECT_FALSE(ctx.ejecutar("INSERT INTO etiqtesmora (numetiq, tcrotal) VALUES (22, 'OTRO ANIMAL')"));
    }
}

TEST(TTesmoraEtiq, DosAlbaranesALaVezNoCompartenNumero)
{
    PREPARA_VENTAS(bd);
    const QString cEsquema = TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO);
    TPGconnection c1(bd.conninfo(), cEsquema), c2(bd.conninfo(), cEsquema);
    ASSERT_TRUE(c1.Connect());
    ASSERT_TRUE(c2.Connect());
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO etiqtesmora (numetiq, tcrotal) VALUES (5, 'ES-5')"));
    const int nRondas = 10;
    std::vector<qint64> a1, a2;
    std::atomic<int> nListos{0};
    auto guardar = [&](TPGconnection& c, const char* cCrotal, std::vector<qint64>& a) {
        TTesmoraEtiqTabla o(&c);
        o.loadTemp(0);
        o.oMemFieldsEtiqueta = ETIQUETA(cCrotal, "RAZA");
        o.saveTemp();
        ++nListos;
        while (nListos < 2) {
        }
        for (int i = 0; i < nRondas; ++i) {
            c.BeginTrans();
            a.push_back(o.appendLinToDisk(c, 1, 1, "T"));
            // The note's other lines take a while inside the same save.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            c.EndTrans();
        }
    };
    std::thread h1([&] { guardar(c1, "ANIMAL-1", a1); });
    std::thread h2([&] { guardar(c2, "ANIMAL-2", a2); });
    h1.join();
    h2.join();
    QSet<qint64> aNumeros;
    for (qint64 n : a1)
        aNumeros.insert(n);
    for (qint64 n : a2)
        aNumeros.insert(n);
    EXPECT_EQ(aNumeros.size(), 2 * nRondas);
    EXPECT_FALSE(aNumeros.contains(0));
    EXPECT_EQ(ctx.numero("SELECT count(DISTINCT numetiq) FROM etiqtesmora"), 2 * nRondas + 1);
    EXPECT_EQ(ctx.numero("SELECT max(numetiq) FROM etiqtesmora"), 5 + 2 * nRondas);
    // Every number a note was given holds that note's animal.
    for (qint64 n : a1)
        EXPECT_EQ(S(ctx.texto(QString("SELECT tcrotal FROM etiqtesmora WHERE numetiq = %1").arg(n))), "ANIMAL-1");
}

// A save that fails after its labels were stored again is tried once more:
// the labels loaded with the note still go, so no label is left behind with
// no line pointing at it.
TEST(TTesmoraEtiq, ReintentoTrasGrabacionFallidaNoDejaHuerfanas)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO etiqtesmora (numetiq, tcrotal) VALUES (12, 'ES-12'), (13, 'ES-13')"));
    TTesmoraEtiqTabla o(ctx.con());
    o.loadAllLinFromDisk(*ctx.con(), {12, 13});
    auto grabar = [&](bool lFalla) {
        TPGconnection& c = *ctx.con();
        c.BeginTrans();
        const qsizetype n = c.aErrores().size();
        const bool lOk = o.delAllLinOriginalesDisk(c) && o.appendLinToDisk(c, 1, 12, "T") > 0 &&
                         o.appendLinToDisk(c, 2, 13, "C") > 0;
        // Something after the labels (a line, the due dates...) fails.
        const bool lGrabado = c.TerminarTrans(lOk && !lFalla, n);
        if (lGrabado)
            o.grabacionConfirmada();
        return lGrabado;
    };
    EXPECT_FALSE(grabar(true));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM etiqtesmora"), 2);
    EXPECT_EQ(o.aNumetiqOriginalesInDisk, (QList<qint64>{12, 13}));
    ASSERT_TRUE(grabar(false));
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(tcrotal, ',' ORDER BY numetiq) FROM etiqtesmora")), "ES-12,ES-13");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM etiqtesmora WHERE numetiq IN (12, 13)"), 0);
    EXPECT_TRUE(o.aNumetiqOriginalesInDisk.isEmpty());
}

// A pork label counts up to 9999 pieces, as its dialog lets one type.
TEST(TTesmoraEtiq, PiezasHastaCuatroCifras)
{
    PREPARA_VENTAS(bd);
    TTesmoraEtiqTabla o(ctx.con());
    for (int nPiezas : {999, 1000, 9999}) {
        SCOPED_TRACE(nPiezas);
        o.loadTemp(0);
        o.oMemFieldsEtiqueta = ETIQUETA("ES-P", "DUROC");
        o.oMemFieldsEtiqueta["cnpiezas"] = nPiezas;
        ASSERT_TRUE(o.saveTemp());
        const qint64 n = o.appendLinToDisk(*ctx.con(), 1, o.nEtiq, "C");
        ASSERT_GT(n, 0);
        EXPECT_EQ(ctx.numero(QString("SELECT cnpiezas FROM etiqtesmora WHERE numetiq = %1").arg(n)), nPiezas);
    }
}

TEST(TLoteEntrada, LotesDelDiaYEtiquetaDeLaLinea)
{
    PREPARA_VENTAS(bd);
    TTesmoraEtiqTabla o(ctx.con());
    const QDate hoy(2024, 3, 5);
    {   // A new line proposes today's batches and today as its expiry; type E keeps no label.
        QVariantMap d{{"cantidad", "12.5"}, {"etiquetas", QVariant::fromValue(static_cast<TTesmoraEtiq*>(&o))}};
        TLoteEntrada l(d, hoy);
        EXPECT_EQ(l.cNumlotei, "240305");
        EXPECT_EQ(l.cNumlotep, "240305");
        EXPECT_EQ(l.dCaduca, hoy);
        EXPECT_EQ(l.cTipoEtiq, "E");
        EXPECT_TRUE(l.aceptar());
        EXPECT_TRUE(o.oMemEtiqTesmora.isEmpty());
        EXPECT_EQ(o.appendLinToDisk(*ctx.con(), 1, l.nNumEtiq, l.cTipoEtiq), 0);
    }
    {   // A pork line: "Aceptar" asks for its label, which takes the pork defaults.
        QVariantMap d{{"numlotei", "  L1  "}, {"numlotep", "P1"}, {"tipoetiq", "C. Cerdo"},
                      {"etiquetas", QVariant::fromValue(static_cast<TTesmoraEtiq*>(&o))}};
        TLoteEntrada l(d, hoy);
        ui.responderDialogo(DLG_LOTEEDITETIQUETA, [&](QVariantMap& e) {
            EXPECT_EQ(e["tipoetiq"].toString(), "C");
            EXPECT_EQ(e["numetiq"].toLongLong(), 1);
            auto* p = dynamic_cast<TTesmoraEtiqTabla*>(e["etiquetas"].value<TTesmoraEtiq*>());
            if (!p)
                return 2;
            ETIQUETAPORDEFECTO(p->oMemFieldsEtiqueta, "C", hoy);
            p->oMemFieldsEtiqueta["craza"] = "DUROC";
            return 1;
        });
        ASSERT_TRUE(l.aceptar());
        EXPECT_EQ(l.cNumlotei, "L1");
        EXPECT_EQ(l.nNumEtiq, 1);
        QVariantMap r;
        l.hacia(r);
        EXPECT_EQ(r["tipoetiq"].toString(), "C");
        EXPECT_EQ(r["numetiq"].toLongLong(), 1);
        EXPECT_EQ(o.oMemEtiqTesmora[1]["craza"].toString(), "DUROC");
        EXPECT_EQ(o.oMemEtiqTesmora[1]["cnpiezas"].toLongLong(), 1);
        EXPECT_EQ(o.oMemEtiqTesmora[1]["tcfsacri"].toDate(), hoy);
        // Accepted again, the label is there: no second dialog.
        EXPECT_TRUE(l.aceptar());
        // A cancelled label leaves the line without one.
        QVariantMap d2{{"tipoetiq", "T"}, {"etiquetas", QVariant::fromValue(static_cast<TTesmoraEtiq*>(&o))}};
        TLoteEntrada l2(d2, hoy);
        ui.responderDialogo(DLG_LOTEEDITETIQUETA, [](QVariantMap&) { return 2; });
        EXPECT_FALSE(l2.aceptar());
        EXPECT_EQ(l2.nNumEtiq, 0);
        EXPECT_EQ(o.oMemEtiqTesmora.size(), 1);
    }
    // Beef defaults: countries "ESPAÑA", dates today, typed values kept.
    QVariantMap m = TTesmoraEtiqTabla::blank();
    m["tpaisceba"] = "FRANCIA";
    ETIQUETAPORDEFECTO(m, "T", hoy);
    EXPECT_EQ(m["tpaisnace"].toString(), "ESPAÑA");
    EXPECT_EQ(m["tpaisceba"].toString(), "FRANCIA");
    EXPECT_EQ(m["tfnace"].toDate(), hoy);
    EXPECT_EQ(CAPTIONETIQUETA(7), "Edición de etiqueta del lote [Nº Etiqueta: 7]");
}

TEST(TMantEtiqDefecto, ValoresPorDefectoUnicosPorTipo)
{
    PREPARA_VENTAS(bd);
    TMantEtiqDefecto raza(ctx.con(), "RAZA"), alim(ctx.con(), "ALIM");
    EXPECT_EQ(raza.anadir("  duroc "), TMantEtiqDefecto::TAlta::Anadida);
    EXPECT_EQ(raza.anadir("ibérico"), TMantEtiqDefecto::TAlta::Anadida);
    EXPECT_TRUE(MENSAJESTRAZA(ui).isEmpty());
    EXPECT_EQ(raza.anadir("Duroc"), TMantEtiqDefecto::TAlta::Existe);
    EXPECT_EQ(MENSAJESTRAZA(ui), QStringList{TMantEtiqDefecto::MSG_EXISTE});
    EXPECT_EQ(raza.anadir("   "), TMantEtiqDefecto::TAlta::Vacia);
    // The same text under another kind is another value; a quote is a character like any other.
    EXPECT_EQ(alim.anadir("duroc"), TMantEtiqDefecto::TAlta::Anadida);
    EXPECT_EQ(alim.anadir("BELLOTA O'NEIL"), TMantEtiqDefecto::TAlta::Anadida);
    EXPECT_EQ(raza.lista(), (QStringList{"DUROC", "IBÉRICO"}));
    EXPECT_EQ(alim.lista(), (QStringList{"BELLOTA O'NEIL", "DUROC"}));
    ui.olvidar();
    EXPECT_TRUE(raza.borrar("DUROC"));
    EXPECT_FALSE(raza.borrar("DUROC"));
    EXPECT_EQ(MENSAJESTRAZA(ui), QStringList{TMantEtiqDefecto::MSG_BORRADA});
    EXPECT_EQ(raza.lista(), QStringList{"IBÉRICO"});
    EXPECT_EQ(TMantEtiqDefecto::normalizar(" abcdefghijklmnopqrstuvwxyz"), "ABCDEFGHIJKLMNOPQRST");
}

// ------------------------------------------------------------ stock needed

TEST(TMantScanPedidosZadividMP, StockNecesarioParaPedidosPendientes)
{
    PREPARA_VENTAS(bd);
    // NCAR: 4 kg in stock, ordered 3 + 2 kg by two pending orders. NHAM: made, 10 kg
    // needed, its recipe 6 kg of NCAR... in 10 kg. NZER: a recipe of 0 kg. NSTK:
    // stock and no order. A finished order PC A/12 and a pending OF A1/2: only
    // the pending one counts (A+12 and A1+2 read alike once joined).
    ASSERT_TRUE(ctx.ejecutar(
        "INSERT INTO articu (codart, descart, stockini) VALUES ('NCAR', 'Carne', 4), ('NHAM', 'Hamburguesa', 0), "
        "('NGRA', 'Grasa', 0), ('NZER', 'Sin receta', 0), ('NOTR', 'Otro', 0), ('NSTK', 'Con stock', 9);"
        "INSERT INTO escanda (escanda, ficha, descart, tkilos) VALUES ('NHAM', 1, 'Hamburguesa', 10), "
        "('NZER', 1, 'Sin receta', 0);"
        "INSERT INTO linesc (escanda, ficha, linea, codart, descart, cantidad) VALUES "
        "('NHAM', 1, 1, 'NGRA', 'Grasa', 6), ('NZER', 1, 1, 'NOTR', 'Otro', 3);"
        "INSERT INTO precli (tipodoc, seriepre, numpre, marcapre) VALUES ('PC', 'B', 1, 'F'), ('PC', 'B', 2, 'O'), "
        "('OF', 'B', 3, 'F'), ('PC', 'A', 12, 'T'), ('OF', 'A1', 2, 'F');"
        "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codart, cantidad) VALUES "
        "('PC', 'B', 1, 1, 'NCAR', 3), ('PC', 'B', 2, 1, 'NCAR', 2), ('OF', 'B', 3, 1, 'NHAM', 10), "
        "('OF', 'B', 3, 2, 'NZER', 5), ('PC', 'A', 12, 1, 'NOTR', 100), ('OF', 'A1', 2, 1, 'NOTR', 1)"));
    TMantScanPedidosZadividMP m(ctx.con());
    ASSERT_TRUE(m.calcular());
    auto linea = [](const TFilaNecesidad& f) {
        return f.codart + u' ' + f.stock.toSQL() + u' ' + f.stocknecesita.toSQL() + u' ' + f.stockteorico.toSQL() + u' ' +
               f.cantidadfalta.toSQL();
    };
    QStringList a;
    for (const TFilaNecesidad& f : m.aPedidos)
        a << linea(f);
    EXPECT_EQ(a, (QStringList{"NCAR 4 5 -1 1", "NHAM 0 10 -10 10", "NOTR 0 1 -1 1", "NZER 0 5 -5 5"}));
    a.clear();
    for (const TFilaNecesidad& f : m.aMprimas)
        a << linea(f);
    EXPECT_EQ(a, (QStringList{"NGRA 0 6 -6 6", "NOTR 0 0 0 0"}));
    a.clear();
    for (const TFilaNecesidad& f : m.aTotal)
        a << linea(f);
    EXPECT_EQ(a, (QStringList{"NCAR 4 5 -1 1", "NGRA 0 6 -6 6", "NHAM 0 10 -10 10", "NOTR 0 1 -1 1", "NZER 0 5 -5 5"}));
    // Only what is missing: NCAR now has enough.
    ASSERT_TRUE(ctx.ejecutar("UPDATE articu SET stockini = 6 WHERE codart = 'NCAR'"));
    ASSERT_TRUE(m.alternar());
    EXPECT_TRUE(m.lSoloSinStock);
    a.clear();
    for (const TFilaNecesidad& f : m.aPedidos)
        a << f.codart;
    EXPECT_EQ(a, (QStringList{"NHAM", "NOTR", "NZER"}));
}

// ---------------------------------------------------------- traceability panel

TEST(TMantPanelTraza, TrazaCompletaHastaLasVentas)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSTRAZA(ctx));
    TMantPanelTraza m(ctx.con());
    // The purchase, the made entries at both levels and every sale, ticket sales included; no raw-material row.
    const QList<TFilaTraza> a = m.trazaCompleta("TCAR", "LC7");
    EXPECT_EQ(RESUMEN(a), (QStringList{"TCAR ECE 20", "THAM OFE 10", "TBOC OFE 4", "TBOC SVS 1", "THAM SVS 3",
                                        "THAM SVS 2"}));
    // The panel: search, then the full trace of the selected row.
    m.cCodart = "TCAR";
    m.cDescart = "Carne trazada";
    m.cNumlotei = "LC7";
    ASSERT_TRUE(m.BtnBuscar());
    EXPECT_EQ(RESUMEN(m.aFilas), (QStringList{"TCAR ECE 20", "TCAR OFS 12", "TCAR OFS 1"}));
    EXPECT_EQ(S(m.cTitulo), " Datos trazabilidad => TCAR - Carne trazada  [ LOTE INT.: LC7 ]");
    EXPECT_EQ(S(m.aFilas[0].descripcion()), "Alb. P      1 Matadero Uno");
    EXPECT_EQ(S(m.aFilas[1].descripcion()), "Orden Fab. A      7 Parte:    71");
    EXPECT_EQ(m.aFilas[0].textoTipo(), "Compra");
    EXPECT_EQ(m.aFilas[0].colorTipo(), 6588269);
    ASSERT_TRUE(m.BtnTrazaCompleta(0));
    EXPECT_EQ(m.aFilas.size(), 6);
    EXPECT_EQ(S(m.cTitulo), " Trazabilidad completa => TCAR - Carne trazada  [ LOTE INT.: LC7 ]");
    const int nTicket = FILACLASE(m, "SVS", "TBOC");
    ASSERT_GE(nTicket, 0);
    EXPECT_EQ(S(m.aFilas[nTicket].descripcion()), "Fra.       6 Contado");
    EXPECT_EQ(m.aFilas[nTicket].textoTipo(), "Venta-FAB");
    // The kind selector filters the kept trace, whatever the filters now say.
    m.cCodart.clear();
    m.cNumlotei.clear();
    m.changeEstado(5);
    EXPECT_EQ(RESUMEN(m.aFilas), (QStringList{"TBOC SVS 1", "THAM SVS 3", "THAM SVS 2"}));
    m.changeEstado(2);
    EXPECT_EQ(RESUMEN(m.aFilas), (QStringList{"THAM OFE 10", "TBOC OFE 4"}));
    m.changeEstado(1);
    EXPECT_EQ(m.aFilas.size(), 6);

    // A made batch traced alone: its sales and what was made from it.
    EXPECT_EQ(RESUMEN(m.trazaCompleta("THAM", "LH7")),
              (QStringList{"THAM OFE 10", "TBOC OFE 4", "TBOC SVS 1", "THAM SVS 3", "THAM SVS 2"}));
    // A batch that went into a manufacture with no made entry: nothing of it.
    ASSERT_TRUE(ctx.ejecutar("DELETE FROM linmovstock WHERE numlotep IN ('M1', 'M2') AND e_s = 'E'"));
    EXPECT_EQ(RESUMEN(m.trazaCompleta("TCAR", "LC7")), QStringList{"TCAR ECE 20"});
    EXPECT_TRUE(MENSAJESTRAZA(ui).isEmpty()) << S(MENSAJESTRAZA(ui).join('|'));
}

// The trace and the search by batch alone read the tables themselves: every
// row they give is the view's row, column by column (concept, customer or
// supplier, batch stock less what is being served at the scale), whatever
// document the movement came on.
TEST(TMantPanelTraza, LasFilasSonLasDeLaVista)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSTRAZA(ctx));
    ASSERT_TRUE(ctx.ejecutar(
        "INSERT INTO facpro (tipodoc, seriefac, numfac, codigop, rsocialp) VALUES ('EC', 'Q', 3, 'PR2', 'Granja Dos');"
        "INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriepre, numpre, seriealb, numalb, seriefac, numfac, "
        "linea, codart, concepto, cantidad, numlotei, numlotep, fcaduca) VALUES "
        "('EC', 'PR2', '2026-03-02', '', 0, '', 0, 'Q', 3, 1, 'TCAR', 'Carne', 5, 'LC7', 'PROV-9', '2026-04-01'),"
        "('SV', 'C1', '2026-03-08', 'B', 4, 'V', 1, '', 0, 2, 'THAM', 'Hamburguesa', 1, 'LH7', 'M1', '2026-03-20');"
        "INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, fecha, tipodoc, seriepre, numpre, seriealb, "
        "numalb, seriefac, numfac, linea, codart, alm, concepto, cantidad, unidades, numlotei, numlotep, fcaduca) VALUES "
        "('S', 'INV', 41, 1, '2026-03-09', 'CI', '', 0, '', 0, '', 0, 0, 'TCAR', '01', 'Merma', 2, 0, 'LC7', '', "
        "'2026-04-01'),"
        "('S', 'MOV', 42, 1, '2026-03-09', 'AL', '', 0, '', 0, '', 0, 0, 'THAM', '01', 'Traspaso', 1, 0, 'LH7', '', "
        "'2026-03-20');"
        "INSERT INTO lineasdocfabricatemp (tipodoc, tipomov, codart, numlotei, fcaduca, servido) VALUES "
        "('OF', 'FAB', 'THAM', 'LH7', '2026-03-20', 1.5)"));
    TMantPanelTraza m(ctx.con());
    bool lOk = false;
    const QList<TFilaTraza> a = m.trazaCompleta("TCAR", "LC7", &lOk);
    ASSERT_TRUE(lOk);
    EXPECT_EQ(RESUMEN(a), (QStringList{"TCAR ECE 20", "TCAR ECE 5", "THAM OFE 10", "TBOC OFE 4", "TBOC SVS 1",
                                        "THAM SVS 3", "THAM SVS 2", "THAM SVS 1", "TCAR CIS 2"}));
    for (const TFilaTraza& f : a) {
        SCOPED_TRACE(S(TODO(f)));
        EXPECT_EQ(VISTA(ctx.con(), QStringLiteral("id=%1 AND tipodoc='%2' AND e_s='%3' AND numparte=%4")
                                       .arg(f.id)
                                       .arg(f.tipodoc, f.e_s)
                                       .arg(f.numparte)),
                  QStringList{TODO(f)});
        // THAM LH7: 10 made, 4 + 3 + 2 + 1 out, 1 moved away, 1.5 being served.
        if (f.codart == u"THAM") {
            EXPECT_EQ(f.stock.toSQL(), "-2.5");
        }
    }
    // The searches by batch alone, with and without kind and dates.
    m.lTodasFechas = true;
    for (const auto& [cLotei, cLotep, nEstado, cWhere] :
         {std::tuple{"", "M1", 1, "numlotep='M1'"}, std::tuple{"LH7", "", 1, "numlotei='LH7'"},
          std::tuple{"LC7", "", 4, "numlotei='LC7' AND tipodoc='EC'"},
          std::tuple{"LH7", "M1", 5, "numlotei='LH7' AND numlotep='M1' AND tipodoc='SV'"}}) {
        SCOPED_TRACE(cWhere);
        m.cNumlotei = cLotei;
        m.cNumlotep = cLotep;
        m.nEstado = nEstado;
        ASSERT_TRUE(m.BtnBuscar());
        EXPECT_FALSE(m.aFilas.isEmpty());
        EXPECT_EQ(TODAS(m.aFilas), VISTA(ctx.con(), QString::fromLatin1(cWhere)));
    }
    EXPECT_TRUE(MENSAJESTRAZA(ui).isEmpty()) << S(MENSAJESTRAZA(ui).join('|'));
}

// A manufacture whose made entry has no internal batch: the trace shows that
// entry (what the batch went into), and nothing else of the article.
TEST(TMantPanelTraza, FabricadoSinLoteInterno)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSTRAZA(ctx));
    ASSERT_TRUE(ctx.ejecutar(
        "INSERT INTO articu (codart, descart) VALUES ('TCHO', 'Chorizo');"
        "INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, fecha, tipodoc, seriepre, numpre, seriealb, "
        "numalb, seriefac, numfac, linea, codart, alm, concepto, cantidad, unidades, numlotei, numlotep, fcaduca) VALUES "
        "('S', 'FAB', 74, 1, '2026-03-04', 'OF', 'A', 10, '', 0, '', 0, 1, 'TCAR', '01', 'Carne', 3, 0, 'LC7', 'M10', "
        "'2026-04-01'),"
        "('E', 'FAB', 74, 2, '2026-03-04', 'OF', 'A', 10, '', 0, '', 0, 1, 'TCHO', '01', 'Chorizo', 3, 0, '', 'M10', "
        "NULL),"
        // Another manufacture of the article without a batch, from other meat.
        "('E', 'FAB', 75, 2, '2026-03-05', 'OF', 'A', 11, '', 0, '', 0, 1, 'TCHO', '01', 'Chorizo', 7, 0, '', 'M11', "
        "NULL);"
        "INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriepre, numpre, seriealb, numalb, seriefac, numfac, "
        "linea, codart, concepto, cantidad, numlotei, numlotep, fcaduca) VALUES "
        "('SV', '', '2026-03-06', '', 0, '', 0, '  ', 5, 2, 'TCHO', 'Chorizo', 1, '', '', NULL)"));
    TMantPanelTraza m(ctx.con());
    EXPECT_EQ(RESUMEN(m.trazaCompleta("TCAR", "LC7")),
              (QStringList{"TCAR ECE 20", "THAM OFE 10", "TBOC OFE 4", "TBOC SVS 1", "THAM SVS 3", "THAM SVS 2",
                           "TCHO OFE 3"}));
}

TEST(TMantPanelTraza, FiltrosLigadosYMateriasPrimas)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSTRAZA(ctx));
    TMantPanelTraza m(ctx.con());
    // Nothing to look for: nothing happens.
    EXPECT_FALSE(m.BtnBuscar());
    // A quote in a batch is a character of the batch: no rows and no error.
    for (const char* c : {"L'C7", "LC7' OR '1'='1", "%"}) {
        SCOPED_TRACE(c);
        m.cNumlotei = c;
        EXPECT_TRUE(m.BtnBuscar());
        EXPECT_TRUE(m.aFilas.isEmpty());
    }
    m.cNumlotei = "LC7";
    m.lTodasFechas = true;
    ASSERT_TRUE(m.BtnBuscar());
    EXPECT_EQ(m.aFilas.size(), 3);
    // Mode 3 from the raw-material row: the manufacture of M1, by its batch alone.
    ASSERT_TRUE(m.BtnVerMovNlotep(FILACLASE(m, "OFS")));
    EXPECT_EQ(m.cNumlotep, "M1");
    EXPECT_TRUE(m.cCodart.isEmpty());
    EXPECT_EQ(RESUMEN(m.aFilas), (QStringList{"THAM OFE 10", "TCAR OFS 12", "THAM SVS 3", "THAM SVS 2"}));
    EXPECT_EQ(S(m.cTitulo), " Vista materias Primas Fabricación:  [ LOTE: M1 ]");
    // Kinds and dates.
    m.changeEstado(3);
    EXPECT_EQ(RESUMEN(m.aFilas), QStringList{"TCAR OFS 12"});
    m.changeEstado(1);
    m.lTodasFechas = false;
    m.dDesde = QDate(2026, 3, 6);
    m.dHasta = QDate(2026, 3, 31);
    ASSERT_TRUE(m.BtnBuscar());
    EXPECT_EQ(RESUMEN(m.aFilas), QStringList{"THAM SVS 2"});
    // Mode 2 from a row: its article and internal batch.
    m.lTodasFechas = true;
    ASSERT_TRUE(m.BtnVerMovNlotei(0));
    EXPECT_EQ(m.cCodart, "THAM");
    EXPECT_EQ(m.cNumlotei, "LH7");
    EXPECT_TRUE(m.cNumlotep.isEmpty());
    EXPECT_EQ(RESUMEN(m.aFilas), (QStringList{"THAM OFE 10", "THAM OFS 4", "THAM SVS 3", "THAM SVS 2"}));
    EXPECT_TRUE(MENSAJESTRAZA(ui).isEmpty()) << S(MENSAJESTRAZA(ui).join('|'));
}

TEST(TMantPanelTraza, MermaYDeshacer)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSTRAZA(ctx));
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, fecha, tipodoc, codart, "
                             "cantidad, numlotei, fcaduca, numalb) VALUES ('S', 'INV', 5, 1, '2026-03-08', 'CI', 'TBOC', 1, "
                             "'LB7', '2026-03-15', 0)"));
    TMantPanelTraza m(ctx.con());
    m.cCodart = "TCAR";
    m.cNumlotei = "LC7";
    ASSERT_TRUE(m.BtnBuscar());
    const int nCompra = FILACLASE(m, "ECE");
    ASSERT_GE(nCompra, 0);
    EXPECT_EQ(m.aFilas[nCompra].stock.toSQL(), "7");
    // Consult only: no waste.
    m.cPermiso = "C";
    EXPECT_FALSE(m.BtnFinLoteMerma(nCompra));
    EXPECT_EQ(MENSAJESTRAZA(ui), QStringList{TMantPanelTraza::MSG_SIN_PERMISO});
    m.cPermiso.clear();
    ui.olvidar();
    // 2 kg of the 7 left: a CI exit under the next INV part number.
    ui.responderDialogo(DLG_CANTIDAD_TACTIL, [](QVariantMap& d) {
        EXPECT_EQ(d["descripcion"].toString(), "TCAR-Carne trazada  [LOTE: LC7]");
        EXPECT_EQ(d["cantidad"].value<TDecimal>().toSQL(), "7");
        EXPECT_TRUE(d["lPideMerma"].toBool());
        d.insert("nNuevaCantidad", QVariant::fromValue(D("2")));
        return 1;
    });
    ASSERT_TRUE(m.BtnFinLoteMerma(nCompra));
    EXPECT_EQ(S(ctx.texto("SELECT numparte || '/' || tipodoc || e_s || '/' || trim_scale(cantidad) || '/' || numlotei || "
                          "'/' || fcaduca || '/' || concepto FROM linmovstock WHERE tipomov = 'INV' AND codart = 'TCAR'")),
              "41/CIS/2/LC7/2026-04-01/Carne trazada");
    const int nMerma = FILACLASE(m, "CIS");
    ASSERT_GE(nMerma, 0);
    EXPECT_EQ(S(m.aFilas[nMerma].descripcion()), "MERMA Parte:    41");
    EXPECT_EQ(m.aFilas[FILACLASE(m, "ECE")].stock.toSQL(), "5");
    // A batch with no stock left gives no waste: TBOC LB7 made 4, sold 1, wasted 1 and 2.
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO linmovstock (e_s, tipomov, numparte, lineaparte, fecha, tipodoc, codart, "
                             "cantidad, numlotei, fcaduca, numalb) VALUES ('S', 'INV', 6, 1, '2026-03-08', 'CI', "
                             "'TBOC', 2, 'LB7', '2026-03-15', 0)"));
    {
        TMantPanelTraza t(ctx.con());
        t.cCodart = "TBOC";
        t.cNumlotei = "LB7";
        ASSERT_TRUE(t.BtnBuscar());
        ASSERT_GE(FILACLASE(t, "OFE"), 0);
        ui.olvidar();
        EXPECT_FALSE(t.BtnFinLoteMerma(FILACLASE(t, "OFE")));
        EXPECT_EQ(MENSAJESTRAZA(ui), QStringList{TMantPanelTraza::MSG_SIN_STOCK});
    }
    // Undo: only for a waste row, after the question; exactly that row goes.
    ui.olvidar();
    EXPECT_FALSE(m.BtnDeshacerMerma(FILACLASE(m, "ECE")));
    EXPECT_EQ(MENSAJESTRAZA(ui), QStringList{TMantPanelTraza::MSG_NO_INVENTARIO});
    ui.responder(false);
    EXPECT_FALSE(m.BtnDeshacerMerma(FILACLASE(m, "CIS")));
    ui.responder(true);
    ASSERT_TRUE(m.BtnDeshacerMerma(FILACLASE(m, "CIS")));
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM linmovstock WHERE tipomov = 'INV' AND codart = 'TCAR'"), 0);
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM linmovstock WHERE tipomov = 'INV' AND numparte = 5"), 1);
    EXPECT_EQ(FILACLASE(m, "CIS"), -1);
}

TEST(TMantPanelTraza, CambioDeLote)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSTRAZA(ctx));
    TMantPanelTraza m(ctx.con());
    m.cCodart = "THAM";
    m.cNumlotei = "LH7";
    ASSERT_TRUE(m.BtnBuscar());
    // A made entry has no exit: refused before the batch choice.
    EXPECT_FALSE(m.BtnModiLote(FILACLASE(m, "OFE")));
    EXPECT_EQ(MENSAJESTRAZA(ui), QStringList{TMantPanelTraza::MSG_MODILOTE_NO_DISPONIBLE});
    // Letter N: no changes.
    ui.olvidar();
    m.cPermiso = "N";
    EXPECT_FALSE(m.BtnModiLote(FILACLASE(m, "SVS")));
    EXPECT_EQ(MENSAJESTRAZA(ui), QStringList{TMantPanelTraza::MSG_SIN_PERMISO});
    m.cPermiso.clear();
    // The ticket sale moves to batch LH8: that line alone changes.
    ui.olvidar();
    int nTicket = -1;
    for (int i = 0; i < m.aFilas.size(); ++i)
        if (m.aFilas[i].clase() == u"SVS" && m.aFilas[i].numfac == 5)
            nTicket = i;
    ASSERT_GE(nTicket, 0);
    ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LH8"));
    ASSERT_TRUE(m.BtnModiLote(nTicket));
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(numalb || '.' || numfac || '=' || numlotei || '/' || fcaduca, ',' "
                          "ORDER BY numalb, numfac) FROM lineasdoc WHERE tipodoc = 'SV' AND codart = 'THAM'")),
              "0.5=LH8/2026-03-25,1.0=LH7/2026-03-20");
    // The raw-material exit of M2 moves to LH8 too, by its own row.
    ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LH8"));
    ASSERT_TRUE(m.BtnModiLote(FILACLASE(m, "OFS")));
    EXPECT_EQ(S(ctx.texto("SELECT numlotei FROM linmovstock WHERE numparte = 72 AND e_s = 'S'")), "LH8");
    EXPECT_EQ(S(ctx.texto("SELECT numlotei FROM linmovstock WHERE numparte = 71 AND e_s = 'E'")), "LH7");
    // A row that another user changed meanwhile is not found, and says so.
    ASSERT_TRUE(ctx.ejecutar("UPDATE lineasdoc SET tipodoc = 'TA' WHERE tipodoc = 'SV' AND numalb = 1"));
    ui.olvidar();
    const int nAlb = FILACLASE(m, "SVS");
    ASSERT_GE(nAlb, 0);
    ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LH8"));
    EXPECT_FALSE(m.BtnModiLote(nAlb));
    EXPECT_EQ(MENSAJESTRAZA(ui), QStringList{TMantPanelTraza::MSG_MODILOTE_NO_ENCONTRADO});
}

// Only the row itself is rewritten: a stock part written for a sale of a
// made article is not a sale line (whatever sale line shares its id), a
// purchase has no batch to change, and a movement another user changed
// meanwhile keeps that user's batch.
TEST(TMantPanelTraza, CambioDeLoteSoloDeSuFilaTalComoSeVio)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSTRAZA(ctx));
    // Ticket 7 of THAM LH7 left its stock part 90, under the id of ticket 6's sale line (TBOC LB7).
    const qint64 nIdTicket6 = ctx.numero("SELECT id FROM lineasdoc WHERE tipodoc = 'SV' AND numfac = 6");
    ASSERT_TRUE(ctx.ejecutar(
        QString("UPDATE linmovstock SET id = id + 100000 WHERE id = %1;"
                "INSERT INTO linmovstock (id, e_s, tipomov, numparte, lineaparte, fecha, tipodoc, seriepre, numpre, "
                "seriealb, numalb, seriefac, numfac, linea, codart, alm, concepto, cantidad, unidades, numlotei, "
                "numlotep, fcaduca) VALUES (%1, 'S', 'VEN', 90, 1, '2026-03-08', 'SV', '', 0, '', 0, '  ', 7, 1, "
                "'THAM', '01', 'Hamburguesa', 1, 0, 'LH7', 'M1', '2026-03-20')")
            .arg(nIdTicket6)));
    TMantPanelTraza m(ctx.con());
    m.cCodart = "THAM";
    m.cNumlotei = "LH7";
    ASSERT_TRUE(m.BtnBuscar());
    int nParte = -1;
    for (int i = 0; i < m.aFilas.size(); ++i)
        if (m.aFilas[i].clase() == u"SVS" && m.aFilas[i].numparte == 90)
            nParte = i;
    ASSERT_GE(nParte, 0);
    ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LH8"));
    EXPECT_FALSE(m.BtnModiLote(nParte));
    EXPECT_EQ(MENSAJESTRAZA(ui), QStringList{TMantPanelTraza::MSG_MODILOTE_TIPO});
    EXPECT_EQ(S(ctx.texto("SELECT codart || '/' || numlotei FROM lineasdoc WHERE tipodoc = 'SV' AND numfac = 6")),
              "TBOC/LB7");
    EXPECT_EQ(S(ctx.texto("SELECT numlotei FROM linmovstock WHERE numparte = 90")), "LH7");

    // Rows another user moved to batch LH9 after the grid was read: each is
    // left with LH9 and the user told so.
    struct Caso {
        const char* cClase;
        const char* cOtroUsuario;
        const char* cLeer;
    };
    const Caso aCasos[] = {
        {"SVS", "UPDATE lineasdoc SET numlotei = 'LH9' WHERE tipodoc = 'SV' AND numalb = 1",
         "SELECT numlotei FROM lineasdoc WHERE tipodoc = 'SV' AND numalb = 1"},
        {"OFS", "UPDATE linmovstock SET numlotei = 'LH9' WHERE numparte = 72 AND e_s = 'S'",
         "SELECT numlotei FROM linmovstock WHERE numparte = 72 AND e_s = 'S'"},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cClase);
        ASSERT_TRUE(m.BtnBuscar());
        int n = -1;
        for (int i = 0; i < m.aFilas.size(); ++i)
            if (m.aFilas[i].clase() == QLatin1String(c.cClase) && m.aFilas[i].numparte != 90 &&
                (m.aFilas[i].clase() != u"SVS" || m.aFilas[i].numalb == 1))
                n = i;
        ASSERT_GE(n, 0);
        ASSERT_TRUE(ctx.ejecutar(c.cOtroUsuario));
        ui.olvidar();
        ui.responderDialogo(DLG_LOTESELEC, ELIGELOTE("LH8"));
        EXPECT_FALSE(m.BtnModiLote(n));
        EXPECT_EQ(MENSAJESTRAZA(ui), QStringList{TMantPanelTraza::MSG_MODILOTE_NO_ENCONTRADO});
        EXPECT_EQ(S(ctx.texto(c.cLeer)), "LH9");
    }

    // A purchase has no exit to move to another batch: refused before the batch choice.
    m.cCodart = "TCAR";
    m.cNumlotei = "LC7";
    ASSERT_TRUE(m.BtnBuscar());
    const int nCompra = FILACLASE(m, "ECE");
    ASSERT_GE(nCompra, 0);
    ui.olvidar();
    EXPECT_FALSE(m.BtnModiLote(nCompra));
    EXPECT_EQ(MENSAJESTRAZA(ui), QStringList{TMantPanelTraza::MSG_MODILOTE_NO_DISPONIBLE});
    EXPECT_EQ(ui.vistos().size(), 1u); // no batch dialog
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(numlotei, ',' ORDER BY linea) FROM lineasdoc WHERE tipodoc = 'EC'")),
              "LC7,LC8");
}

// A batch looked up alone, with no article, reads the movements through
// indexes, never the whole ledger.
TEST(TMantPanelTraza, LoteSoloPorIndice)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSTRAZA(ctx));
    TMantPanelTraza m(ctx.con());
    m.cNumlotei = "LC7";
    m.lTodasFechas = true;
    TPGconnection& c = *ctx.con();
    ASSERT_TRUE(c.BeginTrans());
    ASSERT_TRUE(ctx.ejecutar("SET LOCAL enable_seqscan = off"));
    ASSERT_TRUE(m.BtnBuscar());
    EXPECT_EQ(RESUMEN(m.aFilas), (QStringList{"TCAR ECE 20", "TCAR OFS 12", "TCAR OFS 1"}));
    EXPECT_EQ(S(ctx.texto("SELECT string_agg(relname || '=' || seq_scan, ',' ORDER BY relname) FROM "
                          "pg_stat_xact_user_tables WHERE relid IN ('lineasdoc'::regclass, 'linmovstock'::regclass)")),
              "lineasdoc=0,linmovstock=0");
    // ...and through the batch's own indexes, not a walk over a whole index of article and batch.
    EXPECT_EQ(S(ctx.texto("SELECT (pg_stat_get_xact_numscans('index_lineasdoc9'::regclass) > 0) || ',' || "
                          "(pg_stat_get_xact_numscans('index_linmovstock5'::regclass) > 0)")),
              "true,true");
    c.RollBack();
}

TEST(TMantPanelTraza, Impresiones)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(DATOSTRAZA(ctx));
    ASSERT_TRUE(ctx.ejecutar("UPDATE linmovstock SET seriealb = 'V', numalb = 1 WHERE numparte = 72"));
    TMantPanelTraza m(ctx.con());
    QStringList aImpresos;
    m.bImprimir = [&](const QString& cInforme, const QList<QPair<int, TValor>>& aParams, const QString& cTitulo) {
        QStringList a;
        for (const auto& p : aParams)
            a << QString::number(p.first) + u'=' + p.second.toTexto().trimmed();
        aImpresos << cInforme + u' ' + a.join(u',') + u' ' + cTitulo;
    };
    EXPECT_FALSE(m.imprimirExtractoLote(0)); // no rows
    m.cNumlotei = "LH7";
    m.lTodasFechas = true;
    ASSERT_TRUE(m.BtnBuscar());
    ASSERT_TRUE(m.imprimirOrdenPartes(FILACLASE(m, "OFE")));
    // The order of a customer whose delivery note is made: no manufacturing order to print.
    EXPECT_FALSE(m.imprimirOrdenPartes(FILACLASE(m, "OFS")));
    EXPECT_FALSE(m.imprimirOrdenPartes(FILACLASE(m, "SVS")));
    ASSERT_TRUE(m.imprimirExtractoLote(0));
    EXPECT_EQ(aImpresos, (QStringList{"ordenfabextracto 1=A,2=A,3=7,4=7 ",
                                      "trazalote 1=THAM,2=LH7 Extracto trazabilidad por lote"}));
    EXPECT_EQ(MENSAJESTRAZA(ui), (QStringList{TMantPanelTraza::MSG_SIN_ORDEN, TMantPanelTraza::MSG_SIN_ORDEN}));
    // The manufactured row of a customer's order with its note.
    const int nPedido = FILACLASE(m, "OFS");
    EXPECT_EQ(S(m.aFilas[nPedido].descripcion()), "Pedido Cli. A      8 Parte:    72 Alb. V      1 Bar Cliente");
}

// The batch extract prints through the starter layout of "trazalote", with
// the row's article and batch as its values.
TEST(TMantPanelTraza, ExtractoDelLoteConSuDiseno)
{
    PREPARA_VENTAS(bd);
    TEntornoPrueba e;
    ASSERT_TRUE(DATOSTRAZA(ctx));
    TEntornoInformes& r = ENTORNOINFORMES();
    r = TEntornoInformes();
    r.oConfig = ctx.p->oZorvConexion.get();
    r.oEmpresa = ctx.p->oMySQL.get();
    QFile l(DISENOSINICIALES(QStringLiteral("trazalote_Extracto trazabilidad por lote.lst")));
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    ctx.p->oZorvConexion->exec("DELETE FROM informes");
    // Two layouts of the kind: the panel prints the one of its title without asking which.
    const QByteArray bDiseno = l.readAll();
    for (const QString& cTitulo : {QStringLiteral("Aaa otro extracto"), TMantPanelTraza::TITULO_EXTRACTO})
        ASSERT_TRUE(ctx.p->oZorvConexion->exec(
            "INSERT INTO informes (nombre, letiqueta, titulo, informe) VALUES ($1, false, $2, $3)",
            {TMantPanelTraza::INFORME_EXTRACTO, cTitulo, TValor(bDiseno)}));
    ui.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
        d["accion"] = "pantalla";
        return 1;
    });
    TMantPanelTraza m(ctx.con());
    m.cCodart = "THAM";
    m.cNumlotei = "LH7";
    ASSERT_TRUE(m.BtnBuscar());
    ASSERT_TRUE(m.imprimirExtractoLote(0));
    ASSERT_EQ(e.backend.aVistas.size(), 1) << S(ui.textos().join('|'));
    QStringList aTextos;
    for (const TPaginaInforme& p : e.backend.aVistas.first())
        for (const TElementoPagina& el : p.aElementos)
            aTextos << el.cTexto;
    for (const char* t : {"EXTRACTO DE TRAZABILIDAD POR LOTE", "Artículo: THAM - Hamburguesa trazada", "Lote: LH7",
             "OFE", "SVS", "M1"})
        EXPECT_TRUE(aTextos.contains(QString::fromUtf8(t))) << t << "\n" << S(aTextos.join('|'));
    EXPECT_FALSE(aTextos.contains("LC7"));
    r = TEntornoInformes();
}
