// The purchase screens from the menus: every edition whose menu has them
// opens them with the option's letter, and a newcomer orders from a
// supplier, receives the order on a note and invoices the note from the
// invoice's F8, each screen pictured at 1024 x 768.
#include "ComprasPrueba.h"
#include "masterdata/PantallasPrueba.h"

#include "documents/TVieneasi.h"
#include "documents/forms/TVistaAsientos.h"
#include "purchasing/forms/TAccionesComprasQt.h"
#include "purchasing/forms/TFormAlbpro.h"
#include "purchasing/forms/TFormCuentasCompras.h"
#include "purchasing/forms/TFormFacpro.h"
#include "purchasing/forms/TFormPedpro.h"
#include "purchasing/forms/TFormScanCompras.h"
#include "purchasing/forms/TFormSelecAlbPro.h"
#include "shell/TCatalogoMenu.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"
#include "shell/forms/TFormMenuGestion.h"

#include <QApplication>
#include <QRegularExpression>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The three menu actions that open the purchase order, received note and purchase invoice screens;
// only menu entries whose action is in this list are collected and opened by the edition test.
const QStringList kAcciones{QStringLiteral("FPedidoCompra"), QStringLiteral("FAlbaranCompra"),
                            QStringLiteral("FFacturaCompra")};

// Everything the screens need, built on the test database's connection; lOk stays false when
// CONTEXTOPRUEBA fails, and the constructor then returns before the configuration, series and
// installers run, so every test checks lOk before going on.
struct Contexto {
    std::unique_ptr<TPublic> p;
    bool lOk = false;
    explicit Contexto(const BaseDatosPrueba& bd)
    {
        p = CONTEXTOPRUEBA(bd.conninfo(), &lOk);
        if (!lOk)
            return;
        p->loadConfiTPV();
        CARGASERIES(*p);
        // Posting an invoice is made to succeed without writing any entry; the order-to-invoice
        // test replaces this hook with one that writes the entry its entries page must show.
        p->bContaFraCompra = [](const QString&, int, bool) { return true; };
        INSTALARMAESTROSQT();
        INSTALARCOMPRASQT();
    }
    // The global oP is cleared only when it still points at this context's TPublic, because p is
    // destroyed right after this body and would otherwise leave oP dangling for the next test.
    ~Contexto()
    {
        if (oP == p.get())
            oP = nullptr;
    }
    // Creates the modules of one edition for one login user over p's connection and stores them in
    // p->oModulos, so the screens opened afterwards read that edition's and that user's options; a
    // failed Create is reported but the object is still returned for setMenu.
    std::shared_ptr<TModulos> modulos(const QString& cEdicion, const QString& cUsuario = QStringLiteral("ADMIN"))
    {
        auto m = std::make_shared<TModulos>(p->oZorvConexion.get(), cEdicion);
        m->cUsuarioLogin = cUsuario;
        EXPECT_TRUE(m->Create());
        p->oModulos = m;
        return m;
    }
};

// Finds the screen shown on the process folder's current tab, the last one opened by ejecutar; pg
// receives the frame even when its panel is not a P, and the result is nullptr when there is no
// frame or its oPanel is of another type.
template <class P>
P* panel(TFormMenuGestion& w, TfrmPadreFicha2** pg = nullptr)
{
    auto* f = qobject_cast<TfrmPadreFicha2*>(w.oFolderProcesos->currentWidget());
    if (pg)
        *pg = f;
    return f ? dynamic_cast<P*>(f->oPanel) : nullptr;
}

// Types one value into a grid cell the way a user does: moves to the row and to the column of the
// named field, opens the edit and closes it with v. A failed ASSERT here only leaves this helper,
// so the calling test goes on.
void celda(TZorvLineas& g, int nFila, const char* cCampo, const TValor& v)
{
    g.goCelda(nFila, g.nColByNameField(QString::fromLatin1(cCampo)));
    ASSERT_TRUE(g.iniciaEdicion());
    ASSERT_TRUE(g.terminaEdicion(v));
}

} // namespace

// Walks every edition: those whose groups cannot be read, or whose menu has none of the three
// purchase actions, are skipped, and each distinct action found is run once in that edition's
// menu.
TEST(PantallasCompras, CadaEdicionAbreSusFichasDeCompras)
{
    PREPARACOMPRAS(bd);
    Contexto c(bd);
    ASSERT_TRUE(c.lOk);
    int nAbiertas = 0;
    for (const TEdicion& e : EDICIONES()) {
        QList<TGrupoMenu> aGrupos;
        if (!GRUPOSEDICION(e.cCodigo, false, &aGrupos))
            continue;
        QStringList aEnMenu;
        for (const TGrupoMenu& g : aGrupos)
            for (const TEntradaMenu& x : g)
                if (kAcciones.contains(x.cAccion) && !aEnMenu.contains(x.cAccion))
                    aEnMenu << x.cAccion;
        if (aEnMenu.isEmpty())
            continue;
        TFormMenuGestion w;
        w.setMenu(c.modulos(e.cCodigo));
        for (const QString& a : aEnMenu) {
            // Failures are labelled with the edition code and the action, since one loop covers
            // all of them.
            SCOPED_TRACE((e.cCodigo + u' ' + a).toStdString());
            // Clears the messages seen so far, so the check below only sees what this action
            // raised.
            ui.olvidar();
            const int nAntes = w.oFolderProcesos->count();
            w.ejecutar(a);
            // Each action must add exactly one tab and raise no "not available" message.
            EXPECT_EQ(w.oFolderProcesos->count(), nAntes + 1);
            EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
            ++nAbiertas;
        }
    }
    // More than 20 screens opened over all editions, so the test cannot pass by skipping every
    // edition.
    EXPECT_GT(nAbiertas, 20);
}

TEST(PantallasCompras, LaLetraDeLaOpcionLlegaALasFichas)
{
    PREPARACOMPRAS(bd);
    Contexto c(bd);
    ASSERT_TRUE(c.lOk);
    // User PEPE of group COMPRAS gets one access row per option, with letter C for (4-1), M for
    // (4-2) and N for (4-3); each action below must hand its option's letter to the screen's
    // cPermiso.
    ASSERT_TRUE(bd.ejecutar(
        "SET search_path TO vantora_config;"
        "INSERT INTO grupos (grupo, empresa) VALUES ('COMPRAS', 'EMPRESA');"
        "INSERT INTO usuario (usuario, grupo, empresa, clave) VALUES ('PEPE', 'COMPRAS', 'EMPRESA', '');"
        "INSERT INTO accesos (grupo, usuario, tipoacceso, opcion, tipoboton) VALUES"
        " ('', 'PEPE', 'B', '(4-1)', 'C'), ('', 'PEPE', 'B', '(4-2)', 'M'), ('', 'PEPE', 'B', '(4-3)', 'N')"));
    TFormMenuGestion w;
    w.setMenu(c.modulos(QStringLiteral("REDARURIZU"), QStringLiteral("PEPE")));
    const struct {
        const char* cAccion;
        const char* cLetra;
    } aCasos[] = {{"FPedidoCompra", "C"}, {"FAlbaranCompra", "M"}, {"FFacturaCompra", "N"}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cAccion);
        w.ejecutar(QString::fromLatin1(k.cAccion));
        TfrmPadreFicha2* pg = nullptr;
        // Called only for pg: the frame holds the permission and the edit state whatever panel
        // type it carries.
        panel<TFormPanel>(w, &pg);
        ASSERT_NE(pg, nullptr);
        EXPECT_EQ(pg->cPermiso, QString::fromLatin1(k.cLetra));
        // "C" and "M": no new document.
        TECLA(pg, Qt::Key_N);
        // N starts a new document only on the screen whose letter is N.
        EXPECT_EQ(pg->lEditando(), *k.cLetra == 'N');
        if (pg->lEditando()) {
            // A yes is queued before Escape, so any question raised on leaving the new document is
            // answered.
            ui.responder(true);
            TECLA(pg, Qt::Key_Escape);
        }
    }
}

TEST(PantallasCompras, PedidoAlbaranYFacturaDesdeLosMenus)
{
    PREPARACOMPRAS(bd);
    Contexto c(bd);
    ASSERT_TRUE(c.lOk);
    TFormMenuGestion w;
    w.setMenu(c.modulos(QStringLiteral("REDARURIZU")));
    // Window and folder set to 1024 x 768, so every capture of this test is pictured at that size.
    w.resize(1024, 768);
    w.oFolderResize->nAltoPantalla = 768;
    ACTIVAR(&w);

    // The order.
    w.ejecutar(QStringLiteral("FPedidoCompra"));
    TfrmPadreFicha2* pg = nullptr;
    auto* fp = panel<TFormPedpro>(w, &pg);
    ASSERT_NE(fp, nullptr);
    // Printing is turned off, so saving the order prints nothing.
    fp->oMant->bImprimir = nullptr;
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    fp->edit("codigop")->setText(QStringLiteral("P1"));
    // validProvee fills the supplier's name from the code typed above; the name is then checked.
    ASSERT_TRUE(fp->oMant->validProvee(QStringLiteral("P1")));
    EXPECT_EQ(S(fp->texto("rsocialp").trimmed()), "Proveedor Uno");
    celda(*fp->oGrid, 1, "codart", TValor(QStringLiteral("X3")));
    celda(*fp->oGrid, 1, "cantidad", TValor(D("10")));
    celda(*fp->oGrid, 1, "precio", TValor(D("5")));
    // The line total is derived from the typed cells: 10 units at 5 gives 50.
    EXPECT_EQ(fp->oGrid->get("tlinea").toDecimal(), D("50"));
    CAPTURAR(w, QStringLiteral("pedido_compra"));
    // The yes answers the question F10 asks before saving.
    ui.responder(true);
    TECLA(pg, Qt::Key_F10);
    // One order, numbered 1, of supplier P1, still pending: "P" + "1" + "P1" gives "P1P1".
    ASSERT_EQ(S(bd.valor("SELECT marcapre || numpre || codigop FROM empresa_empresa.pedpro")), "P1P1");
    if (pg->lEditando())
        TECLA(pg, Qt::Key_Escape); // the next new document, untouched: no question

    // Received on a note: F9 serves the pending order.
    w.ejecutar(QStringLiteral("FAlbaranCompra"));
    auto* fa = panel<TFormAlbpro>(w, &pg);
    ASSERT_NE(fa, nullptr);
    fa->oMant->bImprimir = nullptr;
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    fa->edit("codigop")->setText(QStringLiteral("P1"));
    ASSERT_TRUE(fa->oMant->validProvee(QStringLiteral("P1")));
    // The five-column list of pending orders, as the sales note shows it:
    // several orders of one day and series are told apart by number.
    const QString cSeriePedido = bd.valor("SELECT seriepre FROM empresa_empresa.pedpro").trimmed();
    // The pending orders dialog is answered here: it must carry its title, its headers and one
    // row; the row's cells after the first are the series, number 1, the 10 units and 60.5 (50
    // plus 21 % VAT of 10.5); choosing row 1 and returning 1 serves that order.
    ui.responderDialogo(DLG_PEDIDOSDOC, [&](QVariantMap& d) {
        EXPECT_EQ(d.value("titulo").toString(), TIT_PEDIDOS_PENDIENTES);
        EXPECT_EQ(d.value("cabeceras").toStringList(), CAB_PEDIDOS_PENDIENTES);
        const QVariantList aFilas = d.value("filas").toList();
        EXPECT_EQ(aFilas.size(), 1);
        QStringList aCeldas;
        // mid(1) skips the first cell, which the expected list does not include.
        for (const QVariant& v : aFilas.value(0).toList().mid(1))
            aCeldas << v.toString();
        const TEmpresaDoc e = EMPRESADOC();
        EXPECT_EQ(aCeldas, (QStringList{cSeriePedido, QStringLiteral("1"), TRANSFORMNUM(D("10"), e.DevMasc(4)).trimmed(),
                                        TRANSFORMNUM(D("60.5"), e.DevMasc(7)).trimmed()}));
        d.insert("fila", 1);
        return 1;
    });
    // Serving the order copies its line, 10 units, onto the note's grid.
    ASSERT_TRUE(fa->oMant->servirPedido());
    EXPECT_EQ(fa->oGrid->get("cantidad").toDecimal(), D("10"));
    fa->oGrid->goCelda(1, fa->oGrid->nColByNameField("cantidad"));
    CAPTURAR(w, QStringLiteral("albaran_compra"));
    ui.responder(true);
    TECLA(pg, Qt::Key_F10);
    // Saving the note marks the order it served as "A".
    ASSERT_EQ(S(bd.valor("SELECT marcapre FROM empresa_empresa.pedpro")), "A");
    if (pg->lEditando())
        TECLA(pg, Qt::Key_Escape); // the next new document, untouched: no question

    // Invoiced from the invoice's F8.
    w.ejecutar(QStringLiteral("FFacturaCompra"));
    auto* ff = panel<TFormFacpro>(w, &pg);
    ASSERT_NE(ff, nullptr);
    ff->oMant->bImprimir = nullptr;
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    ff->edit("codigop")->setText(QStringLiteral("P1"));
    ASSERT_TRUE(ff->oMant->validProvee(QStringLiteral("P1")));
    // The supplier's invoice number, which the posted entry's document and concepts repeat below.
    ff->oMant->setCab("nfacpr", QStringLiteral("PRV-1"));
    // The note selection dialog is built for real around the generator passed in "gen": it loads
    // the supplier's pending notes, selects them all (its counter shows one), shows 60.50 in
    // column 7 with the document amount mask, invoices them, and returns 1 when facturar left lOk
    // set, 2 otherwise.
    ui.responderDialogo(DLG_SELECALBPRO, [](QVariantMap& d) {
        auto* g = d.value("gen").value<TGenFacpro*>();
        TFormSelecAlbPro f(g);
        EXPECT_TRUE(f.cargar());
        f.seleccionar(true);
        EXPECT_TRUE(f.oSelec->text().contains("(1)"));
        // Amounts with the company's picture of document amounts.
        EXPECT_EQ(S(f.oBrwSelect->item(0, 7)->text()), "60.50");
        EXPECT_EQ(f.oBrwSelect->item(0, 7)->text(), TRANSFORMNUM(D("60.5"), EMPRESADOC().DevMasc(7)).trimmed());
        CAPTURAR(f, QStringLiteral("seleccion_albaranes_compra"));
        f.facturar();
        d.insert("ejecutado", f.lEjecutado);
        return f.lOk ? 1 : 2;
    });
    // The invoice is posted after its save: here the entry the posting would
    // write, so that its page of entries is seen to follow.
    c.p->bContaFraCompra = [&bd](const QString& cSerie, int nNumero, bool lBorrar) {
        if (lBorrar)
            return true;
        const QString k = TVieneasi::fraCompra(cSerie, nNumero);
        return bd.ejecutar(
            QStringLiteral("INSERT INTO empresa_empresa.asiento (ejercicio, tipoasi, nasi, fasi, docasi, tdebeasi, "
                           "thabeasi, vieneasi) VALUES ('26', '1', 7, '2026-03-02', 'PRV-1', 60.5, 60.5, '%1'); "
                           "INSERT INTO empresa_empresa.apunte (ejercicio, tipoasi, nasi, napu, fasi, cconta, concepto, "
                           "impd, imph) VALUES ('26', '1', 7, 1, '2026-03-02', '400000001', 'Su Fra. PRV-1', 0, 60.5), "
                           "('26', '1', 7, 2, '2026-03-02', '600000000', 'Su Fra. PRV-1', 50, 0), ('26', '1', 7, 3, "
                           "'2026-03-02', '472000021', 'Su Fra. PRV-1', 10.5, 0)")
                .arg(k));
    };
    // After the run the screen shows the invoice in consulta mode, the note is marked "F", the
    // invoice carries PRV-1, 60.5 and the purchase account, and one due date was written.
    ASSERT_TRUE(ff->facturarAlbaranes());
    EXPECT_TRUE(ui.vio(MSG_FIN_GENERACION));
    EXPECT_TRUE(pg->lConsulta());
    EXPECT_EQ(S(bd.valor("SELECT marcafac FROM empresa_empresa.albpro")), "F");
    EXPECT_EQ(S(bd.valor("SELECT nfacpr || ' ' || tfacpro::float8 || ' ' || cgasto1 FROM empresa_empresa.facpro")),
              "PRV-1 60.5 600000000");
    EXPECT_EQ(S(bd.valor("SELECT count(*) FROM empresa_empresa.vencimientos")), "1");
    EXPECT_FALSE(ff->oFacturado->isHidden());
    EXPECT_TRUE(ff->oPendiente->text().startsWith(TEXTO_PENDIENTE));
    CAPTURAR(w, QStringLiteral("factura_compra"));
    ff->oPaginas->setCurrentIndex(1);
    // Its due at the cent, as its total (the documents' total mask).
    const int nImporteVto = ff->oGridVtos->nColByNameField(QStringLiteral("ptsvto")) - 1;
    EXPECT_EQ(S(ff->oBrwVtos->model()->index(0, nImporteVto).data().toString().trimmed()), "60.50");
    CAPTURAR(w, QStringLiteral("factura_compra_vencimientos"));
    // Its entry, as soon as it is posted, in the sales invoice's layout:
    // heading, lines with the amounts at the cent, totals, a blank row.
    auto fila = [&](int f) {
        QStringList a;
        for (int k : {0, 2, 3, 4}) // not the account's name: the chart is not this test's
            a << (ff->oAsientos->item(f, k) ? ff->oAsientos->item(f, k)->text() : QString());
        return a.join(u'|');
    };
    // Six rows: the heading, the three lines of entry 7, the totals and the blank row; the totals
    // are row 4.
    ASSERT_EQ(ff->oAsientos->rowCount(), 6);
    EXPECT_TRUE(fila(0).startsWith("Asiento: 7 Fecha: 02/03/2026 Proc:FP")) << S(fila(0));
    EXPECT_EQ(S(fila(1)), "400000001|Su Fra. PRV-1||60.50");
    EXPECT_EQ(S(fila(2)), "600000000|Su Fra. PRV-1|50.00|");
    EXPECT_EQ(S(fila(4)), "|Totales|60.50|60.50");
    // The last page holds the entries.
    ff->oPaginas->setCurrentIndex(ff->oPaginas->count() - 1);
    CAPTURAR(w, QStringLiteral("factura_compra_asientos"));
    // Every answer queued in this test must have been used.
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The received note as a user reads it: its date day/month/year, prices
// and line totals by the company's purchase masks (not six decimals), the
// information line of the current line (stock, batch, expiry) following
// the line the cursor is on, and nothing of the last note once back at the
// start menu.
TEST(PantallasCompras, AlbaranLegibleYLineaDeInformacionAlDia)
{
    PREPARACOMPRAS(bd);
    // A line of another note, Z/9, gives article X1 the 7 units the information line must show for
    // it.
    ASSERT_TRUE(bd.ejecutar("SET search_path TO empresa_empresa;"
                            "INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, codart, cantidad, fechamov) VALUES "
                            "('EC', 'Z', 9, 1, 'X1', 7, '2026-01-01')"));
    Contexto c(bd);
    ASSERT_TRUE(c.lOk);
    TFormMenuGestion w;
    w.setMenu(c.modulos(QStringLiteral("REDARURIZU")));
    w.resize(1024, 768);
    w.oFolderResize->nAltoPantalla = 768;
    ACTIVAR(&w);
    w.ejecutar(QStringLiteral("FAlbaranCompra"));
    TfrmPadreFicha2* pg = nullptr;
    auto* fa = panel<TFormAlbpro>(w, &pg);
    ASSERT_NE(fa, nullptr);
    fa->oMant->bImprimir = nullptr;
    TECLA(pg, Qt::Key_N);
    ASSERT_TRUE(pg->lEditando());
    // The date as the sales documents show it.
    auto* oFecha = fa->edit("ffacpr");
    ASSERT_NE(oFecha, nullptr);
    // The date field is expected as dd/mm/yyyy, two digits for day and month, four for the year.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(oFecha->text().trimmed()).hasMatch())
        << S(oFecha->text());
    fa->edit("codigop")->setText(QStringLiteral("P1"));
    ASSERT_TRUE(fa->oMant->validProvee(QStringLiteral("P1")));
    TZorvLineas& g = *fa->oGrid;
    celda(g, 1, "codart", TValor(QStringLiteral("X1")));
    celda(g, 1, "cantidad", TValor(D("3")));
    // Six decimals are typed on purpose, so the check below can tell the company's price mask from
    // the raw value; 3 x 2.123456 makes the 6.370368 line total.
    celda(g, 1, "precio", TValor(D("2.123456")));
    // The batch is set on the current row, row 1, before a second row is added.
    g.set("numlotei", TValor(QStringLiteral("L-1")));
    g.add();
    celda(g, 2, "codart", TValor(QStringLiteral("X2")));
    celda(g, 2, "cantidad", TValor(D("1")));
    // Prices and totals with the company's decimals.
    const int nPrecio = g.nColByNameField("precio"), nTotal = g.nColByNameField("tlinea");
    // Both values are read from the first row of the browse model, one column left of the grid
    // field.
    const QString cPrecio = fa->oBrwLineas->model()->index(0, nPrecio - 1).data().toString().trimmed();
    const QString cTotal = fa->oBrwLineas->model()->index(0, nTotal - 1).data().toString().trimmed();
    EXPECT_EQ(cPrecio, TRANSFORMNUM(D("2.123456"), EMPRESADOC().DevMasc(5)).trimmed());
    EXPECT_EQ(cTotal, TRANSFORMNUM(D("6.370368"), EMPRESADOC().DevMasc(6)).trimmed());
    // The price must not show the typed six decimals.
    EXPECT_FALSE(cPrecio.endsWith(QStringLiteral("3456"))) << S(cPrecio);
    // The information line follows the cursor.
    g.goTo(1);
    EXPECT_TRUE(fa->oInfo->text().contains(QStringLiteral("L-1"))) << S(fa->oInfo->text());
    EXPECT_TRUE(fa->oInfo->text().contains(TRANSFORMNUM(D("7"), EMPRESADOC().DevMasc(1)).trimmed()))
        << S(fa->oInfo->text());
    g.goTo(2);
    EXPECT_FALSE(fa->oInfo->text().contains(QStringLiteral("L-1"))) << S(fa->oInfo->text());
    // A batch entered with F2 shows at once.
    ui.responderDialogo(DLG_LOTEENTRADA, [](QVariantMap& d) {
        d.insert("numlotei", QStringLiteral("L-2"));
        d.insert("fcaduca", QDate(2026, 4, 30));
        return 1;
    });
    ASSERT_TRUE(fa->oMant->entradaLote());
    EXPECT_TRUE(fa->oInfo->text().contains(QStringLiteral("L-2"))) << S(fa->oInfo->text());
    EXPECT_TRUE(fa->oInfo->text().contains(QStringLiteral("30/04/2026"))) << S(fa->oInfo->text());
    CAPTURAR(w, QStringLiteral("albaran_compra_informacion"));
    // Escape on an edited note asks before leaving; after it the screen is at its start menu with
    // no lines and an empty information line.
    ui.responder(true);
    TECLA(pg, Qt::Key_Escape);
    ASSERT_TRUE(pg->lMenuInicio());
    EXPECT_EQ(g.getNumFilas(), 0);
    EXPECT_TRUE(fa->oInfo->text().isEmpty()) << S(fa->oInfo->text());
}

TEST(PantallasCompras, DialogosDeCompras)
{
    PREPARACOMPRAS(bd);
    Contexto c(bd);
    ASSERT_TRUE(c.lOk);
    // Base 100 at 21 %; operation type "G" proposes account 629000000, as the expense split test
    // also shows.
    TCuentasCompras o(9, QStringLiteral("600000000"));
    o.aBases[0] = D("100");
    o.aIvas[0] = D("21");
    o.loadImportes(QStringLiteral("G"));
    {
        TFormCuentasCompras f(&o);
        EXPECT_EQ(S(f.oEditCgasto[0]->text()), "629000000");
        CAPTURAR(f, QStringLiteral("cuentas_compras"));
        // 99 of 100: refused, the dialog stays.
        f.oEditImpg[0]->setValor(D("99"));
        EXPECT_FALSE(f.aceptar());
        EXPECT_TRUE(ui.vio(MSG_IMPORTES_NO_CORRESPONDEN));
        // A typed "." fills the account when the field is left.
        f.oEditImpg[0]->setValor(D("100"));
        // "6.1" is expanded to the nine-digit ledger length on accept: 600000001.
        f.oEditCgasto[0]->setText(QStringLiteral("6.1"));
        EXPECT_TRUE(f.aceptar());
        EXPECT_EQ(S(o.aFilas[0].cuenta), "600000001");
    }
    {
        // The amounts show with the company's picture of document amounts.
        TCuentasCompras o2(9, QStringLiteral("600000000"));
        o2.aBases[0] = D("1234.5");
        o2.aIvas[0] = D("21");
        o2.loadImportes(QStringLiteral("S"));
        TFormCuentasCompras f(&o2);
        // 1234.5 is shown with the document amount mask as "1,234.50", and accepting keeps 1234.5
        // unchanged.
        EXPECT_EQ(S(f.oEditImpg[0]->text().trimmed()), "1,234.50");
        EXPECT_TRUE(f.aceptar());
        EXPECT_EQ(o2.aFilas[0].importe, D("1234.5"));
    }
    // Each of the three search dialogs is built on the connection and captured under its dialog
    // name.
    for (const QString& cDlg : {DLG_SCANPEDPRO, DLG_SCANALBPRO, DLG_SCANFACPRO}) {
        std::unique_ptr<TFormScanCompra> f;
        if (cDlg == DLG_SCANPEDPRO)
            f = std::make_unique<TFormScanPedPro>(c.p->oMySQL.get());
        else if (cDlg == DLG_SCANALBPRO)
            f = std::make_unique<TFormScanAlbPro>(c.p->oMySQL.get());
        else
            f = std::make_unique<TFormScanFacPro>(c.p->oMySQL.get());
        CAPTURAR(*f, cDlg);
    }
}

// The order's state combo: "A" is the notes' to set. Picking it is refused
// and the order keeps the state it holds, so an order the notes made "A"
// stays "A" when it is picked again; the grids show the lines' batch, tare
// and transaction columns; the searches show the states in words.
TEST(PantallasCompras, EstadoDelPedidoColumnasYBusquedas)
{
    PREPARACOMPRAS(bd);
    Contexto c(bd);
    ASSERT_TRUE(c.lOk);
    // Order 1 is "A" and order 2 "P"; notes 1 "F" and 2 "P"; the searches below expect these four
    // states in words.
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.pedpro (tipodoc, seriepre, numpre, marcapre, codigop, "
                            "ffacpr) VALUES ('PP', '', 1, 'A', 'P1', '2026-03-01'), "
                            "('PP', '', 2, 'P', 'P1', '2026-03-02');"
                            "INSERT INTO empresa_empresa.albpro (tipodoc, seriealb, numalb, marcafac, codigop, "
                            "ffacpr) VALUES ('EC', '', 1, 'F', 'P1', '2026-03-01'), "
                            "('EC', '', 2, 'P', 'P1', '2026-03-02')"));
    TFormMenuGestion w;
    w.setMenu(c.modulos(QStringLiteral("REDARURIZU")));
    w.ejecutar(QStringLiteral("FPedidoCompra"));
    TfrmPadreFicha2* pg = nullptr;
    auto* fp = panel<TFormPedpro>(w, &pg);
    ASSERT_NE(fp, nullptr);
    fp->oMant->bImprimir = nullptr;

    const struct {
        int nPedido;
        const char* cEsperado;
    } aCasos[] = {{1, "A"}, {2, "P"}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nPedido);
        const qint64 nId =
            bd.valor(QStringLiteral("SELECT id FROM empresa_empresa.pedpro WHERE numpre = %1").arg(k.nPedido))
                .toLongLong();
        ASSERT_GT(nId, 0);
        // The search dialog is answered with the order's id, so OpcionBuscar loads that order.
        ui.responderDialogo(DLG_SCANPEDPRO, [nId](QVariantMap& d) {
            d.insert("id", nId);
            return 1;
        });
        pg->OpcionBuscar();
        ASSERT_TRUE(pg->lConsulta());
        pg->OpcionModificar();
        ASSERT_TRUE(pg->lEditando());
        ui.olvidar();
        // setCurrentIndex does not emit activated, which Qt sends only on a user's pick, so the
        // signal is emitted by hand to run the screen's handler.
        fp->oEstadoCombo->setCurrentIndex(1);
        emit fp->oEstadoCombo->activated(1);
        EXPECT_TRUE(ui.vio(MSG_MARCAR_ALBARANADO));
        // Picking "A" is refused and the combo goes back to the order's own state, "A" for order 1
        // and "P" for order 2; saving then keeps that state.
        EXPECT_TRUE(fp->oEstadoCombo->currentText().startsWith(QString::fromLatin1(k.cEsperado)));
        ASSERT_TRUE(pg->EditaGrabar()) << S(ui.textos().join('|'));
        EXPECT_EQ(S(bd.valor(QStringLiteral("SELECT marcapre FROM empresa_empresa.pedpro WHERE numpre = %1")
                                 .arg(k.nPedido))),
                  k.cEsperado);
    }

    // The lines grids of the order and the invoice.
    auto columnas = [](TBrowse* b) {
        QStringList a;
        for (const TColumnaBrowse& x : b->aCols())
            a << x.cCargo;
        return S(a.join(u','));
    };
    EXPECT_EQ(columnas(fp->oBrwLineas),
              "codart,alm,concepto,cantidad,servido,dto,precio,precioii,iva,tlineaii,tlinea,seriefac,numfac,lineafra,"
              "sacogranel,tipotara,pesotara,transaccion,numlotei,numlotep,fcaduca,unidades");
    w.ejecutar(QStringLiteral("FFacturaCompra"));
    auto* ff = panel<TFormFacpro>(w);
    ASSERT_NE(ff, nullptr);
    EXPECT_EQ(columnas(ff->oBrwLineas),
              "codart,alm,concepto,cantidad,servido,dto,precio,precioii,iva,tlineaii,tlinea,seriealb,numalb,linea,"
              "sacogranel,tipotara,pesotara,transaccion,numlotei,numlotep,fcaduca,fechamov,codigoclipro,unidades");

    // The searches: the state in words.
    const struct {
        const char* cDlg;
        const char* cPalabras;
    } aBusquedas[] = {{"ped", "Albaranado (Recibido)|Pedido Pendiente"}, {"alb", "Facturado|Pendiente"}};
    for (const auto& k : aBusquedas) {
        SCOPED_TRACE(k.cDlg);
        std::unique_ptr<TFormScanCompra> f;
        if (QString::fromLatin1(k.cDlg) == u"ped")
            f = std::make_unique<TFormScanPedPro>(c.p->oMySQL.get());
        else
            f = std::make_unique<TFormScanAlbPro>(c.p->oMySQL.get());
        // The dialog is shown and events processed before searching, so its browse exists when
        // Buscar fills it.
        f->show();
        QApplication::processEvents();
        f->busca()->Buscar();
        ASSERT_EQ(f->oBrowse->nLen(), 2);
        // The state is the last column, headed "Estado"; its cells of both rows are joined and
        // compared.
        const int nCol = int(f->oBrowse->aCols().size()) - 1;
        EXPECT_EQ(S(f->oBrowse->aCols().at(nCol).cHeader), "Estado");
        QStringList a;
        for (int i = 0; i < 2; ++i)
            a << f->oBrowse->valorCelda(i, nCol).toString();
        EXPECT_EQ(S(a.join(u'|')), k.cPalabras);
    }
}
