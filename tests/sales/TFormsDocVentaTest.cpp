// The customer document screens: they open from their menu entries in
// every edition that has them, with the option's letter; their pictures at
// 1024 x 768 (and their search dialogs'), checked for anything cut off; an
// order typed and saved on its page and found again by its search.
#include "PruebaVentas.h"

#include "app/TAplicacion.h"
#include "documents/TTextosDocumentos.h"
#include "masterdata/PantallasPrueba.h"
#include "documents/forms/TVistaAsientos.h"
#include "sales/forms/TFormAlbcli.h"
#include "sales/forms/TFormFaccli.h"
#include "sales/forms/TFormPrecli.h"
#include "sales/forms/TFormScanDocVenta.h"
#include "shell/TCatalogoMenu.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/AyudaUI.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"
#include "masterdata/TAlmacenes.h"

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

const QStringList kAcciones{QStringLiteral("FPedidoVenta"), QStringLiteral("FAlbaranVenta"),
                            QStringLiteral("FFacturaVenta")};

// The management window of an edition for the user, at 1024 x 768.
struct Ventana {
    std::shared_ptr<TModulos> m;
    std::unique_ptr<TFormMenuGestion> w;
    Ventana(TPublic& p, const QString& cEdicion, const QString& cUsuario = QStringLiteral("ADMIN"))
    {
        m = std::make_shared<TModulos>(p.oZorvConexion.get(), cEdicion);
        m->cUsuarioLogin = cUsuario;
        EXPECT_TRUE(m->Create());
        p.oModulos = m;
        w = std::make_unique<TFormMenuGestion>();
        w->setMenu(m);
        w->resize(1024, 768);
        w->oFolderResize->nAltoPantalla = 768;
    }
    // The record page the action opened (null when none).
    TfrmPadreFicha2* abrir(const QString& cAccion)
    {
        const int n = w->oFolderProcesos->count();
        w->ejecutar(cAccion);
        if (w->oFolderProcesos->count() != n + 1)
            return nullptr;
        return qobject_cast<TfrmPadreFicha2*>(w->oFolderProcesos->currentWidget());
    }
};

// The first line typed as the user types it: the article's code, then the quantity.
void TECLEARLINEA(TZorvLineas& g, const char* cCodart, int nCantidad)
{
    g.goTo(0);
    g.add();
    g.goCelda(1, g.nColByNameField("codart"));
    ASSERT_TRUE(g.iniciaEdicion() && g.terminaEdicion(TValor(QString::fromLatin1(cCodart))));
    g.goCelda(1, g.nColByNameField("cantidad"));
    ASSERT_TRUE(g.iniciaEdicion() && g.terminaEdicion(TValor(TDecimal(nCantidad))));
}

bool PANELDE(TfrmPadreFicha2* p, const QString& cAccion)
{
    if (!p)
        return false;
    if (cAccion == u"FPedidoVenta")
        return dynamic_cast<TFormPrecli*>(p->oPanel);
    if (cAccion == u"FAlbaranVenta")
        return dynamic_cast<TFormAlbcli*>(p->oPanel);
    return dynamic_cast<TFormFaccli*>(p->oPanel);
}

} // namespace

TEST(TFormsDocVenta, CadaEdicionAbreSusDocumentosDeCliente)
{
    PREPARA_VENTAS(bd);
    ctx.p->loadSeries();
    INSTALARMODULOSQT();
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
        Ventana v(*ctx.p, e.cCodigo);
        for (const QString& a : aEnMenu) {
            SCOPED_TRACE((e.cCodigo + u' ' + a).toStdString());
            ui.olvidar();
            EXPECT_TRUE(PANELDE(v.abrir(a), a));
            EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
            ++nAbiertas;
        }
    }
    EXPECT_GE(nAbiertas, 9);
}

TEST(TFormsDocVenta, LaLetraDeLaOpcionLlegaALosDocumentos)
{
    PREPARA_VENTAS(bd);
    ctx.p->loadSeries();
    INSTALARMODULOSQT();
    ASSERT_TRUE(ctx.p->oZorvConexion->exec(
        "INSERT INTO grupos (grupo, empresa) VALUES ('CAJA', 'EMPRESA');"
        "INSERT INTO usuario (usuario, grupo, empresa, clave) VALUES ('PEPE', 'CAJA', 'EMPRESA', '');"
        "INSERT INTO accesos (grupo, usuario, tipoacceso, opcion, tipoboton) VALUES"
        " ('', 'PEPE', 'B', '(3-1)', 'C'), ('', 'PEPE', 'B', '(3-2)', 'M'), ('', 'PEPE', 'B', '(3-3)', 'N')"));
    Ventana v(*ctx.p, QStringLiteral("REDARURIZU"), QStringLiteral("PEPE"));
    const struct {
        const char* cAccion;
        const char* cLetra;
    } aCasos[] = {{"FPedidoVenta", "C"}, {"FAlbaranVenta", "M"}, {"FFacturaVenta", "N"}};
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cAccion);
        TfrmPadreFicha2* p = v.abrir(c.cAccion);
        ASSERT_TRUE(PANELDE(p, c.cAccion));
        EXPECT_EQ(S(p->cPermiso), c.cLetra);
        // Neither "C" nor "M" makes a new document.
        p->OpcionNueva();
        EXPECT_EQ(p->lEditando(), QString(c.cLetra) == u"N");
        if (p->lEditando()) {
            ui.responder(true);
            p->OpcionCancelar();
        }
    }
    // A consult-only user does not duplicate an order either.
    TfrmPadreFicha2* p = v.abrir("FPedidoVenta");
    ASSERT_NE(p, nullptr);
    ui.olvidar();
    static_cast<TFormPrecli*>(p->oPanel)->duplicar();
    EXPECT_TRUE(ui.vio(TIT_OPCION_NO_PERMITIDA));
}

TEST(TFormsDocVenta, PantallasYUnPedidoDesdeElMenu)
{
    PREPARA_VENTAS(bd);
    ctx.p->loadSeries();
    INSTALARMODULOSQT();
    Ventana v(*ctx.p, QStringLiteral("REDARURIZU"));
    ACTIVAR(v.w.get());

    // The order page: a new order typed and saved.
    TfrmPadreFicha2* p = v.abrir("FPedidoVenta");
    ASSERT_TRUE(PANELDE(p, "FPedidoVenta"));
    auto* f = static_cast<TFormPrecli*>(p->oPanel);
    CAPTURAR(*v.w, QStringLiteral("TFormPrecli"));
    p->OpcionNueva();
    ASSERT_TRUE(p->lEditando());
    EXPECT_EQ(f->oTmant()->cab("numpre").toDecimal(), TDecimal(1));
    f->oTmant()->setCab("codigoc", QString("C2"));
    f->oTmant()->setCab("marcapre", QString("T"));
    TECLEARLINEA(*f->oZorvLineas, "A2", 3);
    CAPTURAR(*v.w, QStringLiteral("TFormPrecli_lineas"));
    f->oFolder->setCurrentIndex(1);
    CAPTURAR(*v.w, QStringLiteral("TFormPrecli_datos"));
    f->oFolder->setCurrentIndex(0);
    ASSERT_TRUE(p->EditaGrabar()) << S(ui.textos().join('|'));
    EXPECT_EQ(S(ctx.texto("SELECT numpre || marcapre || codigoc || ' ' || tfaccl::float8 FROM precli")), "1TC2 36.3");
    EXPECT_EQ(ctx.numero("SELECT count(*) FROM lineasdoc WHERE tipodoc = 'PC' AND numpre = 1 AND linea = 1"), 1);

    // Found again by its search.
    const qint64 nId = ctx.numero("SELECT id FROM precli");
    ui.responderDialogo(DLG_SCANPRECLI, [&](QVariantMap& d) {
        d["id"] = nId;
        return 1;
    });
    p->OpcionBuscar();
    EXPECT_TRUE(p->lConsulta());
    EXPECT_EQ(f->oZorvLineas->getNumFilas(), 1);
    // The document's keys work at once on the document found, without a
    // click inside the form first.
    QString cStock;
    ctx.p->bShowStockAlmacenes = [&](const QString& c) { cStock = c; };
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(f->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == f);
    TECLA(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_EQ(S(cStock), "A2");
    ctx.p->bShowStockAlmacenes = nullptr;

    // The note and invoice pages, the invoice's due dates.
    TfrmPadreFicha2* pa = v.abrir("FAlbaranVenta");
    ASSERT_TRUE(PANELDE(pa, "FAlbaranVenta"));
    CAPTURAR(*v.w, QStringLiteral("TFormAlbcli"));
    static_cast<TFormAlbcli*>(pa->oPanel)->oFolder->setCurrentIndex(1);
    CAPTURAR(*v.w, QStringLiteral("TFormAlbcli_datos"));
    TfrmPadreFicha2* pf = v.abrir("FFacturaVenta");
    ASSERT_TRUE(PANELDE(pf, "FFacturaVenta"));
    CAPTURAR(*v.w, QStringLiteral("TFormFaccli"));
    static_cast<TFormFaccli*>(pf->oPanel)->oFolder->setCurrentIndex(2);
    CAPTURAR(*v.w, QStringLiteral("TFormFaccli_vencimientos"));
    // Back at the start menu the entries of the last invoice go too.
    auto* ff = static_cast<TFormFaccli*>(pf->oPanel);
    ff->mostrarAsientos({TFilaAsiento{TFilaAsiento::Tipo::Cabecera, "Asiento: 1", {}, {}, {}, {}}, TFilaAsiento{}});
    ASSERT_EQ(ff->oAsientos->rowCount(), 2);
    pf->ConMutaMenuInicio();
    EXPECT_EQ(ff->oAsientos->rowCount(), 0);

    // The search dialogs.
    for (const auto& [cTabla, cNombre] : {std::pair{"precli", "TFormScanPrecli"}, std::pair{"albcli", "TFormScanAlbcli"},
                                          std::pair{"faccli", "TFormScanFaccli"}}) {
        TFormScanDocVenta d(ctx.con(), cTabla);
        CAPTURAR(d, cNombre);
    }
}

// A customer is found by the code as typed, whole: "1" is not the customer
// "00001". A code that is no customer is said and refused (the focus goes
// back to it) and brings no customer data into the header.
// An invoice's due dates and what was collected of them are money: at the
// cent, in the documents' total mask, not with the decimals of a line.
TEST(TFormsDocVenta, VencimientosYCobrosDeLaFacturaAlCentimo)
{
    PREPARA_VENTAS(bd);
    ctx.p->loadSeries();
    ASSERT_TRUE(ctx.ejecutar(
        "INSERT INTO faccli (tipodoc, seriefac, numfac, codigoc, ffaccl, tfaccl) VALUES ('SV', '26', 1, 'C1', "
        "'2026-03-02', 26.37);"
        "INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, sitvto, tipocobr, "
        "ccaja) VALUES ('SV', '26', 1, 1, '2026-03-02', 26.37, 0, 26.37, 'P', 'E', '570000000');"
        "INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, fechacob, ptsvto, ptscobra, ccaja, document) VALUES "
        "('SV', '26', 1, 1, '2026-03-02', 26.37, 10.5, '570000000', '26')"));
    INSTALARMODULOSQT();
    Ventana v(*ctx.p, QStringLiteral("REDARURIZU"));
    ACTIVAR(v.w.get());
    TfrmPadreFicha2* p = v.abrir("FFacturaVenta");
    ASSERT_TRUE(PANELDE(p, "FFacturaVenta"));
    auto* f = static_cast<TFormFaccli*>(p->oPanel);
    const qint64 nId = ctx.numero("SELECT id FROM faccli");
    ui.responderDialogo(DLG_SCANFACCLI, [&](QVariantMap& d) {
        d["id"] = nId;
        return 1;
    });
    p->OpcionBuscar();
    ASSERT_TRUE(p->lConsulta());
    f->oFolder->setCurrentIndex(2);
    auto vto = [&](const char* cCampo) {
        const int nCol = f->oZorvVtos->nColByNameField(QString::fromLatin1(cCampo)) - 1;
        return S(f->oBrwVtos->model()->index(0, nCol).data().toString().trimmed());
    };
    auto cobro = [&](const char* cCampo) {
        const int nCol = f->oBrwHist->nColumnaPorCargo(QString::fromLatin1(cCampo));
        return S(f->oBrwHist->model()->index(0, nCol).data().toString().trimmed());
    };
    EXPECT_EQ(vto("ptsvto"), "26.37");
    EXPECT_EQ(vto("ptscobra"), "10.50");
    EXPECT_EQ(vto("ptspend"), "15.87");
    EXPECT_EQ(cobro("ptsvto"), "26.37");
    EXPECT_EQ(cobro("ptscobra"), "10.50");
    CAPTURAR(*v.w, QStringLiteral("TFormFaccli_vencimientos_al_centimo"));
}

TEST(TFormsDocVenta, CodigoDeClienteEnteroONada)
{
    PREPARA_VENTAS(bd);
    ctx.p->loadSeries();
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO cliente (codigoc, rsocialc) VALUES ('00001', 'Bar Pepe')"));
    INSTALARMODULOSQT();
    Ventana v(*ctx.p, QStringLiteral("REDARURIZU"));
    ACTIVAR(v.w.get());
    TfrmPadreFicha2* p = v.abrir("FPedidoVenta");
    ASSERT_TRUE(PANELDE(p, "FPedidoVenta"));
    auto* f = static_cast<TFormPrecli*>(p->oPanel);
    p->OpcionNueva();
    ASSERT_TRUE(p->lEditando());
    TEdit* oCodigo = f->edit("codigoc");
    TEdit* oVende = f->edit("vende");
    ASSERT_TRUE(oCodigo && oVende);
    const struct {
        const char* cTecleado;
        const char* cNombre; // in the header after leaving the field; null: refused
    } aCasos[] = {
        {"00001", "Bar Pepe"},
        {"1", nullptr},
        {"C2", "Cliente Dos"},
        {"0001", nullptr},
        {"00001 ", "Bar Pepe"},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cTecleado);
        ui.olvidar();
        f->oTmant()->setCab("codigoc", QString());
        f->oTmant()->setCab("rsocialc", QString());
        oCodigo->setFocus();
        oCodigo->setText(QString::fromLatin1(k.cTecleado));
        oVende->setFocus();
        QApplication::processEvents();
        if (k.cNombre) {
            EXPECT_EQ(S(f->oTmant()->cab("rsocialc").toTexto().trimmed()), k.cNombre);
            EXPECT_FALSE(ui.vio(QStringLiteral("No existe el cliente")));
            EXPECT_EQ(QApplication::focusWidget(), oVende);
        } else {
            EXPECT_EQ(S(f->oTmant()->cab("rsocialc").toTexto().trimmed()), "");
            EXPECT_TRUE(ui.vio(MSG_CLIENTE_NO_EXISTE.arg(QString::fromLatin1(k.cTecleado)))) << S(ui.textos().join('|'));
            EXPECT_EQ(QApplication::focusWidget(), oCodigo);
        }
    }
}

// The number of a new order: one taken is said and the next free one put in
// its place, one out of range becomes 1; either way the field keeps the focus
// so the user sees what the order will take. A free number lets it go.
TEST(TFormsDocVenta, NumeroDePedidoFueraDeRangoNoDejaSalir)
{
    PREPARA_VENTAS(bd);
    ctx.p->loadSeries();
    INSTALARMODULOSQT();
    Ventana v(*ctx.p, QStringLiteral("REDARURIZU"));
    ACTIVAR(v.w.get());
    TfrmPadreFicha2* p = v.abrir("FPedidoVenta");
    ASSERT_TRUE(PANELDE(p, "FPedidoVenta"));
    auto* f = static_cast<TFormPrecli*>(p->oPanel);
    p->OpcionNueva();
    ASSERT_TRUE(p->lEditando());
    const QString cSerie = f->oTmant()->cab("seriepre").toTexto().trimmed();
    ASSERT_TRUE(ctx.ejecutar(QString("INSERT INTO precli (tipodoc, seriepre, numpre) VALUES ('PC', '%1', 5)").arg(cSerie)));
    TEdit* oNumero = f->edit("numpre");
    TEdit* oCodigo = f->edit("codigoc");
    ASSERT_TRUE(oNumero && oCodigo);
    const struct {
        const char* cTecleado;
        const char* cQueda; // the number in the field afterwards
        bool lSale;
        bool lAviso;
    } aCasos[] = {
        {"0", "1", false, false},
        {"1000000", "1", false, false},
        {"5", "6", false, true},
        {"7", "7", true, false},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cTecleado);
        ui.olvidar();
        oNumero->setFocus();
        oNumero->setText(QString::fromLatin1(k.cTecleado));
        oCodigo->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f->oTmant()->cab("numpre").toDecimal().toLongLong(), QString::fromLatin1(k.cQueda).toLongLong());
        EXPECT_EQ(ui.vio(MSG_NUMERO_PEDIDO_EXISTE), k.lAviso) << S(ui.textos().join('|'));
        EXPECT_EQ(QApplication::focusWidget(), k.lSale ? static_cast<QWidget*>(oCodigo) : oNumero);
    }
}

// Each document page's tab carries the document's name (never "Nuevo
// Proceso"), and a tab is wide enough for its whole title.
TEST(TFormsDocVenta, PestanasConElNombreDeSuPantalla)
{
    PREPARA_VENTAS(bd);
    ctx.p->loadSeries();
    INSTALARMODULOSQT();
    Ventana v(*ctx.p, QStringLiteral("REDARURIZU"));
    ACTIVAR(v.w.get());
    const struct {
        const char* cAccion;
        const char* cTitulo;
    } aCasos[] = {{"FPedidoVenta", "Presupuestos/Pedidos de clientes"}, {"FAlbaranVenta", "Albaranes de clientes"},
                  {"FFacturaVenta", "Facturas de clientes"},            {"FPedidoCompra", "Ped. Compras"},
                  {"FAlbaranCompra", "Alb Compras"},                     {"FFacturaCompra", "Fra Compras"},
                  {"FTicketsTPV", "Terminal Punto de Venta"},            {"FpanelBalances", "Panel avanzado de CONTABILIDAD"},
                  // Pages without a title of their own carry their menu entry's.
                  {"Fdiarioasientos", "Diario de Asientos Contables"},  {"FClientes", "Clientes"},
                  {"FRemesasCobro", "Remesas Cobro"},                   {"FBancosTPV", "Bancos"}};
    QTabWidget* t = v.w->oFolderProcesos;
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cAccion);
        v.w->ejecutar(QString::fromLatin1(c.cAccion));
        const int n = t->currentIndex();
        ASSERT_GE(n, 0);
        EXPECT_EQ(S(t->tabText(n)), c.cTitulo);
        QApplication::processEvents();
        const int nTexto = t->tabBar()->fontMetrics().horizontalAdvance(t->tabText(n));
        EXPECT_GE(t->tabBar()->tabRect(n).width(), nTexto + 10) << S(t->tabText(n));
        // Two pages side by side at most, so that the tabs need no scrolling.
        if (t->count() > 2)
            static_cast<TFormFolder*>(t->widget(0))->Close();
        QApplication::processEvents();
    }
    CAPTURAR(*v.w, QStringLiteral("PestanasDocumentos"));
    ui.olvidar();
}

// The order search shows the state in words and filters by it.
TEST(TFormsDocVenta, BusquedaDePedidosPorSituacion)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, codigoc) VALUES "
                             "('PC', 'P', 1, 'T', 'C1'), ('PC', 'P', 2, 'L', 'C1'), ('PC', 'P', 3, 'P', 'C2');"
                             "INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, codigoc) VALUES "
                             "('OF', 'P', 9, 'T', 'C1')"));
    TFormScanDocVenta d(ctx.con(), "precli");
    d.show();
    QApplication::processEvents();
    d.busca()->Buscar();
    EXPECT_EQ(d.oBrowse->nLen(), 3);
    d.filtrarEstado("L");
    ASSERT_EQ(d.oBrowse->nLen(), 1);
    const int nCol = 7; // after series, number, customer, name, date, total and the letter
    EXPECT_EQ(S(d.oBrowse->valorCelda(0, nCol).toString()), "Albaranado (Entregado)");
    d.filtrarEstado(QString());
    EXPECT_EQ(d.oBrowse->nLen(), 3);
}

// "L" is the notes' to set: picking it is refused and the order keeps the
// state it holds; an order already "L" stays "L" when it is picked again.
TEST(TFormsDocVenta, EstadoDelPedidoAlElegirAlbaranado)
{
    PREPARA_VENTAS(bd);
    ctx.p->loadSeries();
    INSTALARMODULOSQT();
    ASSERT_TRUE(ctx.ejecutar("INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, codigoc, ffaccl) VALUES "
                             "('PC', 'P', 1, 'L', 'C1', '2026-03-01'), ('PC', 'P', 2, 'T', 'C1', '2026-03-02')"));
    Ventana v(*ctx.p, QStringLiteral("REDARURIZU"));
    TfrmPadreFicha2* p = v.abrir("FPedidoVenta");
    ASSERT_TRUE(PANELDE(p, "FPedidoVenta"));
    auto* f = static_cast<TFormPrecli*>(p->oPanel);
    f->oTmant()->lImprimirAlGrabar = false;
    // The payment kinds in words, from the global context.
    ASSERT_NE(f->lista("fpago"), nullptr);
    EXPECT_EQ(S(f->lista("fpago")->itemText(2)), "3. Aplazado");
    TComboBox* c = f->lista("marcapre");
    ASSERT_NE(c, nullptr);
    int nL = -1;
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).startsWith(u'L'))
            nL = i;
    ASSERT_GT(nL, 0);
    for (const auto& [nPedido, cEstado] : {std::pair{1, "L"}, std::pair{2, "T"}}) {
        SCOPED_TRACE(nPedido);
        const qint64 nId = ctx.numero(QStringLiteral("SELECT id FROM precli WHERE numpre = %1").arg(nPedido));
        ui.responderDialogo(DLG_SCANPRECLI, [&](QVariantMap& d) {
            d["id"] = nId;
            return 1;
        });
        p->OpcionBuscar();
        ASSERT_TRUE(p->lConsulta());
        p->OpcionModificar();
        ASSERT_TRUE(p->lEditando());
        ui.olvidar();
        c->setCurrentIndex(nL);
        emit c->activated(nL);
        EXPECT_TRUE(ui.vio(MSG_MARCAR_ALBARANADO));
        EXPECT_TRUE(c->currentText().startsWith(QString::fromLatin1(cEstado))) << S(c->currentText());
        ASSERT_TRUE(p->EditaGrabar()) << S(ui.textos().join('|'));
        EXPECT_EQ(S(ctx.texto(QStringLiteral("SELECT marcapre FROM precli WHERE numpre = %1").arg(nPedido))), cEstado);
    }
}

// A fresh company as its first start leaves it (the central warehouse made
// by the warehouse service) and a terminal whose row names no warehouse: a
// delivery note's line takes the central warehouse (its code is blank), is
// saved with it, and its stock moves there.
TEST(TFormsDocVenta, AlbaranDeEmpresaNuevaMueveElStockDelCentral)
{
    PREPARA_VENTAS(bd);
    ASSERT_TRUE(ctx.ejecutar("DELETE FROM almacenes"));
    ctx.p->loadSeries();
    CARGAALMACENES(*ctx.p);
    EXPECT_EQ(S(ctx.texto("SELECT string_agg('[' || trim(alm) || ']' || nombre, ',') FROM almacenes")),
              "[]Almacén CENTRAL");
    ASSERT_TRUE(ctx.p->oZorvConexion->exec(
        QStringLiteral("INSERT INTO confitpv (nidpc, codigo, descripc) VALUES ('%1', 1, 'T1')")
            .arg(ctx.p->oHardware->idUniqueTerminal)));
    ASSERT_TRUE(ctx.p->loadConfiTPV());
    INSTALARMODULOSQT();
    Ventana v(*ctx.p, QStringLiteral("REDARURIZU"));
    ACTIVAR(v.w.get());
    TfrmPadreFicha2* p = v.abrir("FAlbaranVenta");
    ASSERT_TRUE(PANELDE(p, "FAlbaranVenta"));
    auto* f = static_cast<TFormAlbcli*>(p->oPanel);
    f->oTmant()->lImprimirAlGrabar = false;
    p->OpcionNueva();
    f->oTmant()->setCab("codigoc", QString("C2"));
    TECLEARLINEA(*f->oZorvLineas, "A2", 3);
    // Going through the warehouse cell as it was filled in: the central
    // warehouse is accepted as it stands, no pick list opens.
    TZorvLineas& g = *f->oZorvLineas;
    g.goCelda(1, g.nColByNameField("alm"));
    EXPECT_EQ(S(g.getValueCol(QStringLiteral("alm")).toTexto()), "  ");
    ASSERT_TRUE(g.iniciaEdicion());
    EXPECT_TRUE(g.terminaEdicion(g.getValueCol(QStringLiteral("alm"))));
    ASSERT_TRUE(p->EditaGrabar()) << S(ui.textos().join('|'));
    EXPECT_EQ(S(ctx.texto("SELECT '[' || trim(alm) || ']' || cantidad::float8 FROM lineasdoc WHERE tipodoc = 'SV'")),
              "[]3");
    EXPECT_EQ(S(ctx.texto("SELECT string_agg('[' || trim(alm) || ']' || stock::float8, ',') FROM vstockalmacenes "
                          "WHERE codart = 'A2'")),
              "[]-3");
    ui.olvidar();
}
