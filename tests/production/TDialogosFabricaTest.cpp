// The order-serving dialogs: batch labels read against the batch stock of
// the real PostgreSQL, the new fabrication batch on a fixed clock, the
// finish review's line states, and the screens driven by their keys.
#include "sales/PruebaVentas.h"

#include "masterdata/TCodigoBarras.h"
#include "pos/CapturaPantalla.h"
#include "production/TDialogosFabrica.h"
#include "production/forms/TFormsFabrica.h"
#include "ui/TEdit.h"
#include "ui/TTeclados.h"

#include <QLabel>
#include <QTableWidget>
#include <QTimer>

namespace {

// Builds a batch label for an article, batch and best-before date, with the weight only when cPeso
// is non-null. It fixes the program clock to t first, because the label and the served entry take
// their time stamp from that clock.
QString ETIQUETA(const QString& cArt, const QString& cLote, const QDate& d, const char* cPeso, const QDateTime& t)
{
    TReloj::fijar(t);
    TCodigoBarras o;
    o.codart = TValor(cArt);
    o.lote = TValor(cLote);
    o.fcaduca = TValor(d);
    if (cPeso)
        o.peso = TValor(D(cPeso));
    return o.generaCbarras();
}

} // namespace

// Every road of a label: read, malformed, another article, unknown batch,
// a batch without stock (silent), the same label twice, the same batch with
// another weight, a label without a weight (refused: it would serve
// nothing); undo forgets them all. A quote in the batch reaches the
// database as a value.
TEST(TLecturaLotes, SeekCodBar)
{
    PREPARA_VENTAS(bd);
    const QDate dCad(2026, 4, 1);
    // Stock per batch: L1 has 20 in; L0 has 5 in and 5 out, so it exists with zero stock; "L'Q"
    // doubles the quote inside the SQL literal to store the batch L'Q.
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO linmovstock (tipomov, tipodoc, e_s, numparte, lineaparte, codart, "
                             "cantidad, numlotei, fcaduca, fecha) VALUES "
                             "('INV', 'CI', 'E', 1, 1, 'A1', 20, 'L1', '2026-04-01', '2026-03-01'),"
                             "('INV', 'CI', 'E', 2, 1, 'A1', 5, 'L0', '2026-04-01', '2026-03-01'),"
                             "('INV', 'CI', 'S', 3, 1, 'A1', 5, 'L0', '2026-04-01', '2026-03-02'),"
                             "('INV', 'CI', 'E', 4, 1, 'A1', 3, 'L''Q', '2026-04-01', '2026-03-01')"));
    const QDateTime t1(QDate(2026, 3, 5), QTime(9, 0, 1));
    const QString cL1 = ETIQUETA("A1", "L1", dCad, "1.250", t1);
    const QString cL1b = ETIQUETA("A1", "L1", dCad, "2.000", t1);
    const QString cQ = ETIQUETA("A1", "L'Q", dCad, "0.500", t1);
    // 5 is the amount to serve: resto() at the end is 5 - 3.75 = 1.25.
    TLecturaLotes o(ctx.con(), "A1", "Artículo uno", D("5"), D("2"));
    using R = TLecturaLotes::Resultado;
    struct Caso {
        QString cTexto;
        R eEsperado;
        QString cMensaje;
        const char* cServido;
    };
    // nServido is cumulative. Only Leida adds weight: 1.25, then 1.25 + 2 = 3.25 for the second
    // label of L1 with another weight, then 3.25 + 0.5 = 3.75 for L'Q. Every refused label leaves
    // the total at its previous value.
    const std::vector<Caso> aCasos = {
        {cL1, R::Leida, {}, "1.25"},
        {cL1, R::Repetida, MSG_CBARRAS_YA_SERVIDO, "1.25"},
        {cL1b, R::Leida, {}, "3.25"},
        {"1", R::Erronea, MSG_CBARRAS_ERRONEO, "3.25"},
        {ETIQUETA("A1", "", dCad, "1", t1), R::Erronea, MSG_CBARRAS_ERRONEO, "3.25"},
        {ETIQUETA("B2", "L1", dCad, "1", t1), R::OtroArticulo, "[Buscado: A1] - [Encontrado: B2]", "3.25"},
        {ETIQUETA("A1", "NADA", dCad, "1", t1), R::NoExiste, MSG_CBARRAS_NO_EXISTE, "3.25"},
        {ETIQUETA("A1", "L1", QDate(2026, 5, 1), "1", t1), R::NoExiste, MSG_CBARRAS_NO_EXISTE, "3.25"},
        {ETIQUETA("A1", "L0", dCad, "1", t1), R::SinStock, {}, "3.25"},
        {ETIQUETA("A1", "L1", dCad, nullptr, t1), R::SinPeso, MSG_CBARRAS_SIN_PESO, "3.25"},
        {ETIQUETA("A1", "L1", dCad, "0", QDateTime(QDate(2026, 3, 5), QTime(9, 0, 2))), R::SinPeso,
            MSG_CBARRAS_SIN_PESO, "3.25"},
        {cQ, R::Leida, {}, "3.75"},
    };
    for (const Caso& k : aCasos) {
        SCOPED_TRACE(k.cTexto.toStdString());
        // Clears the messages seen so far, so each case checks only the messages of its own read.
        ui.olvidar();
        EXPECT_EQ(o.seekCodBar(k.cTexto), k.eEsperado);
        if (k.cMensaje.isEmpty()) {
            EXPECT_TRUE(ui.vistos().empty()) << S(ui.textos().join('|'));
        } else {
            ASSERT_EQ(ui.vistos().size(), 1u);
            EXPECT_TRUE(ui.vio(k.cMensaje)) << S(ui.textos().join('|'));
            EXPECT_EQ(S(ui.vistos()[0].titulo), "Error");
        }
        EXPECT_EQ(o.nServido, D(k.cServido));
    }
    // Three entries were kept, one for each Leida: cL1, cL1b and cQ, in the order they were read.
    ASSERT_EQ(o.aServido.size(), 3);
    EXPECT_EQ(S(o.aServido[0].lote), "L1");
    EXPECT_EQ(o.aServido[0].fcaduca, dCad);
    // The stamp is the clock fixed in ETIQUETA, 2026-03-05 09:00:01, written as yyyyMMddhhmmss.
    EXPECT_EQ(S(o.aServido[0].timeStamp), "20260305090001");
    EXPECT_EQ(S(o.aServido[2].lote), "L'Q");
    EXPECT_EQ(o.resto(), D("1.25"));
    o.deshacer();
    EXPECT_TRUE(o.aServido.isEmpty());
    EXPECT_EQ(o.nServido, D("0"));
    // Resets the fixed clock to an empty QDateTime, as each test here does before it ends, so the
    // time does not carry over into later tests.
    TReloj::fijar(QDateTime());
}

TEST(TNuevoLoteFabrica, LotesDelMomento)
{
    TNuevoLoteFabrica a(QDateTime(QDate(2024, 3, 5), QTime(12, 34, 56)));
    EXPECT_EQ(S(a.cLoteDia), "240305");
    // The provider batch is yymmdd followed by the seconds since midnight in five digits: 12*3600
    // + 34*60 + 56 = 45296.
    EXPECT_EQ(S(a.cLoteProv), "24030545296");
    EXPECT_EQ(S(a.loteInterno()), "240305");
    EXPECT_EQ(S(a.cProveedor), "FABRICA");
    // The default best-before date is fifteen days after the batch day: 5 March plus 15 is 20
    // March.
    EXPECT_EQ(a.caducidad(), QDate(2024, 3, 20));
    // Each call switches the internal batch between the day batch and the provider batch, so two
    // calls bring back the day batch.
    a.cambiarLoteInterno();
    EXPECT_EQ(S(a.loteInterno()), "24030545296");
    a.cambiarLoteInterno();
    EXPECT_EQ(S(a.loteInterno()), "240305");
    // Just after midnight the seconds keep their five digits.
    EXPECT_EQ(S(TNuevoLoteFabrica(QDateTime(QDate(2024, 12, 31), QTime(0, 0, 7))).cLoteProv), "24123100007");
    // The program's clock.
    TReloj::fijar(QDateTime(QDate(2024, 3, 5), QTime(12, 34, 56)));
    // With no argument, the constructor reads the program clock, so the result matches the
    // explicit time above.
    EXPECT_EQ(S(TNuevoLoteFabrica().cLoteProv), "24030545296");
    TReloj::fijar(QDateTime());
}

TEST(EstadoLineaFab, TablaDeEstados)
{
    using E = EstadoLineaFab;
    struct Caso {
        const char *codart, *cantidad, *servido;
        E eEsperado;
        int nFondo;
        bool lPartida = false;
    };
    // An empty codart always gives Nota, whatever the amounts. Serving more than ordered, or
    // ordering a negative amount, still counts as Servida. A split line (lPartida) with nothing
    // ordered is Servida once something is served.
    for (const Caso& k : std::vector<Caso>{{"", "3", "3", E::Nota, -1}, {"A1", "0", "2", E::NoPedida, 185},
             {"A1", "3", "0", E::NoServida, 185}, {"A1", "3", "1.5", E::Parcial, 508415},
             {"A1", "3", "3", E::Servida, 32768}, {"A1", "3", "3.2", E::Servida, 32768},
             {"A1", "-2", "0", E::Servida, 32768},
             // A sub-line split off to serve the rest: ordered, even with nothing left of the order for it.
             {"A1", "0", "2", E::Servida, 32768, true}, {"A1", "0", "0", E::NoServida, 185, true},
             {"A1", "2", "1", E::Parcial, 508415, true}, {"", "0", "2", E::Nota, -1, true}}) {
        SCOPED_TRACE(std::string(k.codart) + " " + k.cantidad + " " + k.servido + (k.lPartida ? " partida" : ""));
        const E e = ESTADOLINEAFAB(k.codart, D(k.cantidad), D(k.servido), k.lPartida);
        // ESTADOFILAFAB must agree with ESTADOLINEAFAB when given a row map. In that map, numfac 2
        // marks the split sub-line and numfac 1 the original line.
        EXPECT_EQ(e, ESTADOFILAFAB({{"codart", k.codart}, {"cantidad", QVariant::fromValue(D(k.cantidad))},
                         {"servido", QVariant::fromValue(D(k.servido))}, {"numfac", k.lPartida ? 2 : 1}}));
        EXPECT_EQ(e, k.eEsperado);
        EXPECT_EQ(COLORESTADOFAB(e).nFondo, k.nFondo);
        // Only Parcial and Servida lines are kept, which is the rule FinFabricacion checks through
        // aEstadoFila.
        EXPECT_EQ(SECONSERVA(e), e == E::Parcial || e == E::Servida);
    }
    EXPECT_EQ(COLORESTADOFAB(E::Parcial).nTexto, 0);
    EXPECT_EQ(COLORESTADOFAB(E::Servida).nTexto, 0xFFFFFF);
    EXPECT_EQ(S(UNIDADMEDIDAFAB("K")), "Kg");
    EXPECT_EQ(S(UNIDADMEDIDAFAB("U")), "Un");
    // Unknown or empty units are shown as "--".
    EXPECT_EQ(S(UNIDADMEDIDAFAB("")), "--");
}

// ----------------------------------------------------------------- screens

namespace {

// Builds a line row of one unit, sold by weight ("K") from batch L1, which is the row shape that
// TFormFinFabrica reads.
QVariantMap LINEA(const char* codart, const char* cant, const char* serv)
{
    return {{"codart", codart}, {"concepto", QString("Concepto ") + codart}, {"unidades", QVariant::fromValue(D("1"))},
        {"cantidad", QVariant::fromValue(D(cant))}, {"servido", QVariant::fromValue(D(serv))}, {"sacogranel", "K"},
        {"numlotei", "L1"}, {"fcaduca", QDate(2026, 4, 1)}};
}

void PULSAR(TtecladoCobros* t, const QString& c)
{
    for (const QChar ch : c) {
        QPushButton* b = t->tecla(QString(ch));
        // A fatal assertion inside this void helper returns only from the helper. The key is
        // checked before any click, so a missing key stops the typing there.
        ASSERT_NE(b, nullptr) << S(QString(ch));
        b->click();
    }
}

} // namespace

TEST(FormsFabrica, EligeYCantidadConElTeclado)
{
    GuionPrueba ui;
    {
        TFormFabricaEligeCbarras f;
        abrir(f);
        captura(f, QStringLiteral("TFormFabricaEligeCbarras"));
        // The scan key closes the dialog with IDOK and nResult 2. The exit key below gives nResult
        // 0.
        f.oBtnEscanear->click();
        EXPECT_EQ(f.nResult, 2);
        EXPECT_EQ(f.result(), IDOK);
    }
    {
        TFormFabricaEligeCbarras f;
        abrir(f);
        // close() is ignored: the dialog stays open until one of its keys is pressed.
        f.close(); // no close box: the keys decide
        EXPECT_TRUE(f.isVisible());
        f.oBtnSalir->click();
        EXPECT_EQ(f.nResult, 0);
    }
    struct Caso {
        bool lMerma, lUnidades;
        const char* cTitulo;
        const char* cCabecera;
        const char* cIzquierda;
    };
    for (const Caso& k : std::vector<Caso>{
             {false, false, "Seleccione Cantidad deseada", "Introduzca CANTIDAD de: Lomo", "Cantidad pedida para servir"},
             {true, false, "Seleccione Cantidad deseada", "Lomo", "Stock actual del Lote"},
             {false, true, "Seleccione unidades", "Introduzca UNIDADES de: Lomo", "Unidades pedidas para servir"}}) {
        SCOPED_TRACE(k.cTitulo);
        TFormCantidadTACTIL f("Lomo", D("12.5"), k.lMerma, k.lUnidades);
        abrir(f);
        EXPECT_EQ(S(f.windowTitle()), k.cTitulo);
        EXPECT_EQ(S(f.oSayCabecera->text()), k.cCabecera);
        EXPECT_EQ(S(f.oSayIzquierda->text()), k.cIzquierda);
        // With lMerma the dialog shows the batch stock formatted with the production mask;
        // otherwise it shows the amount with two decimals.
        EXPECT_EQ(S(f.oSayActual->text()),
            k.lMerma ? S(TRANSFORMNUM(D("12.5"), MASCARACANTIDADFAB()).trimmed()) : std::string("12.50"));
        PULSAR(f.oTeclado, "3.75");
        f.oBtnAceptar->click();
        EXPECT_EQ(f.result(), IDOK);
        EXPECT_EQ(f.nNuevaCantidad, D("3.75"));
        if (!k.lMerma && !k.lUnidades)
            captura(f, QStringLiteral("TFormCantidadTACTIL"));
    }
    // At most seven characters.
    TFormCantidadTACTIL f("Lomo", D("1"), false, false);
    // Each form above is destroyed at the end of its loop pass, so this one starts with an empty
    // keypad.
    abrir(f);
    PULSAR(f.oTeclado, "123456789");
    f.oBtnAceptar->click();
    // Keys beyond the seventh are ignored, so "123456789" is read as 1234567.
    EXPECT_EQ(f.nNuevaCantidad, D("1234567"));
}

TEST(FormsFabrica, NuevoLoteYEtiquetas)
{
    PREPARA_VENTAS(bd);
    TReloj::fijar(QDateTime(QDate(2024, 3, 5), QTime(12, 34, 56)));
    // Created while the clock is fixed, so the dialog below opens on the 240305 and 24030545296
    // batches.
    TNuevoLoteFabrica oLote;
    {
        TFormFabricaLoteTACTIL f(&oLote);
        abrir(f);
        captura(f, QStringLiteral("TFormFabricaLoteTACTIL"));
        EXPECT_EQ(S(f.oSayInterno->text()), "240305");
        EXPECT_EQ(S(f.oSayProveedor->text()), "24030545296");
        EXPECT_EQ(S(f.oSayFecha->text()), "05/03/2024");
        f.oBtnCambiar->click();
        EXPECT_EQ(S(f.oSayInterno->text()), "24030545296");
        // "C" clears the days field before 30 is typed. The best-before date then becomes 5 March
        // 2024 plus 30 days, which is 4 April, as checked after the dialog closes.
        f.oTeclado->tecla("C")->click();
        PULSAR(f.oTeclado, "30");
        f.oBtnAceptar->click();
    }
    EXPECT_EQ(S(oLote.loteInterno()), "24030545296");
    EXPECT_EQ(oLote.caducidad(), QDate(2024, 4, 4));

    ASSERT_TRUE(ctx.ejecutar("INSERT INTO linmovstock (tipomov, tipodoc, e_s, numparte, lineaparte, codart, "
                             "cantidad, numlotei, fcaduca, fecha) VALUES "
                             "('INV', 'CI', 'E', 1, 1, 'A1', 20, 'L1', '2026-04-01', '2026-03-01')"));
    // To serve 3: after reading 1.25, the rest shown is 3 - 1.25 = 1.75.
    TLecturaLotes o(ctx.con(), "A1", "Artículo uno", D("3"), D("2"));
    const QString cEtiq = ETIQUETA("A1", "L1", QDate(2026, 4, 1), "1.250", QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    TFormFabricaLoteCbarras f(&o);
    abrir(f);
    f.oGetCbarras->setText(cEtiq);
    // A label that is read is counted once, and the field is cleared so the next scan starts
    // empty.
    f.leerCampo();
    EXPECT_TRUE(f.oGetCbarras->text().isEmpty());
    EXPECT_EQ(o.nLotes(), 1);
    EXPECT_EQ(S(f.oSayServida->text()), S(KILOSFAB(D("1.25"))));
    EXPECT_TRUE(f.oSayServida->text().endsWith(" Kg"));
    EXPECT_EQ(S(f.oSayResto->text()), S(KILOSFAB(D("1.75"))));
    EXPECT_EQ(S(f.oSayLotes->text()), "1");
    captura(f, QStringLiteral("TFormFabricaLoteCbarras"));
    // The same label again: told once, counted once.
    f.oGetCbarras->setText(cEtiq);
    f.leerCampo();
    EXPECT_TRUE(ui.vio(MSG_CBARRAS_YA_SERVIDO));
    EXPECT_EQ(o.nLotes(), 1);
    // Undo forgets every batch read, so the served amount shown goes back to zero.
    f.oBtnDeshacer->click();
    EXPECT_EQ(o.nLotes(), 0);
    EXPECT_TRUE(f.oSayServida->text().startsWith("0"));
    TReloj::fijar(QDateTime());
}

TEST(FormsFabrica, FinFabricacion)
{
    GuionPrueba ui;
    // The rows are: served in full, a note, partly served (1 of 3), and not served. The first,
    // third and fourth rows are the ones the colour checks below read.
    const QVariantList aLineas = {QVariant(LINEA("A1", "3", "3")), QVariant(LINEA("", "0", "0")),
        QVariant(LINEA("A2", "3", "1")), QVariant(LINEA("A3", "2", "0"))};
    {
        TFormFinFabrica f("FIN Pedido: A-5", false, aLineas);
        abrir(f);
        captura(f, QStringLiteral("TFormFinFabrica"));
        EXPECT_EQ(S(f.oBtnFin->text()), "Fin y crear Albarán");
        // The background of the served column follows the row's state: green when served, amber
        // when partial, dark red when not served.
        EXPECT_EQ(f.oBrw->item(0, TFormFinFabrica::COL_SERVIDO)->background().color(), QColor(0, 128, 0));
        EXPECT_EQ(f.oBrw->item(2, TFormFinFabrica::COL_SERVIDO)->background().color(), QColor(0xFF, 0xC1, 0x07));
        EXPECT_EQ(f.oBrw->item(3, TFormFinFabrica::COL_SERVIDO)->background().color(), QColor(185, 0, 0));
        EXPECT_EQ(S(f.oBrw->item(0, 4)->text()), "Kg");
        f.oBtnFin->click();
        EXPECT_EQ(f.result(), IDOK);
        // The kept rows are exactly those whose state is Parcial or Servida. The note and the
        // unserved line are dropped.
        EXPECT_EQ(f.aEstadoFila, (QVariantList{true, false, true, false}));
        EXPECT_TRUE(f.lExistenLineas);
    }
    // Nothing served: told, and the review stays open.
    TFormFinFabrica f("FIN Orden: A-2", true, {QVariant(LINEA("A3", "2", "0"))});
    abrir(f);
    EXPECT_EQ(S(f.oBtnFin->text()), "Fin terminar orden");
    f.oBtnFin->click();
    EXPECT_TRUE(ui.vio(MSG_NADA_SERVIDO_FIN));
    EXPECT_TRUE(f.isVisible());
    f.oBtnRectificar->click();
    // The correct key ("Rectificar") is the way back, closing the dialog with IDCANCEL.
    EXPECT_EQ(f.result(), IDCANCEL);
}
