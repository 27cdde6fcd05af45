// The desk ticket screen: the line display's texts as a table of cases; a
// whole sale from the menu entry (new ticket, a line, the quantity key, the
// payment, the save, the search); the function keys on a ticket with and
// without lines and with the article option barred; "Cobrar" for a ticket
// without a known customer; and its two dialogs.
#include "CapturaPantalla.h"
#include "ContextoTPV.h"
#include "masterdata/PantallasPrueba.h"

#include "app/TAplicacion.h"
#include "documents/DatosDocPrueba.h"
#include "documents/TSeries.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TMantArticuTienda.h"
#include "pos/TMantCobroTPVauto.h"
#include "pos/TVisorCashTPV.h"
#include "pos/forms/TFormDialogosTPV.h"
#include "pos/forms/TFormTPV.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/forms/TFormMenuGestion.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "ui/TBrowse.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// A grid of lines with the columns the display reads.
struct LineasVisor {
    TZorvLineas g{TEstructura{{QStringLiteral("concepto"), QStringLiteral("C"), 50, 0},
                              {QStringLiteral("cantidad"), QStringLiteral("N"), 19, 6},
                              {QStringLiteral("precioii"), QStringLiteral("N"), 19, 6},
                              {QStringLiteral("tlineaii"), QStringLiteral("N"), 19, 6}},
                  TEmpresaDoc::porDefecto()};
    LineasVisor(const QList<TFila>& a)
    {
        g.setCargosBrowse({"concepto", "cantidad", "precioii", "tlineaii"});
        g.Create();
        g.setFilas(a);
    }
};

// A line typed at the end of the screen's grid: code, then quantity.
bool linea(TFormTPV& f, const QString& cCodigo)
{
    TZorvLineas& g = *f.oZorvLineas;
    int n = g.getNumFilas();
    if (n == 0 || !g.getValueColByFila(QStringLiteral("codart"), n).toTexto().trimmed().isEmpty()) {
        g.goTo(n);
        g.add();
        n = g.getNumFilas();
    }
    g.goCelda(n, g.nColByNameField(QStringLiteral("codart")));
    if (!g.iniciaEdicion() || !g.terminaEdicion(TValor(cCodigo)))
        return false;
    // A typed article is one unit until the quantity is typed.
    EXPECT_EQ(g.getValueColByFila(QStringLiteral("cantidad"), n).toDecimal(), TDecimal(1));
    g.goCelda(n, g.nColByNameField(QStringLiteral("cantidad")));
    return g.iniciaEdicion() && g.terminaEdicion(TValor(TDecimal(1)));
}

struct PantallaTPV {
    ContextoTPV c;
    GuionPrueba ui;
    std::unique_ptr<TFormMenuGestion> w;
    TfrmPadreFicha2* oPagina = nullptr;
    TFormTPV* f = nullptr;
    bool lRestringido = false;

    explicit PantallaTPV(const QStringList& aRestricciones = {})
    {
        if (!c.ok || !DATOSDOCUMENTOS(c.bd))
            return;
        // The options barred to a user of the counter (the administrator has none).
        const QString cUsuario = aRestricciones.isEmpty() ? QStringLiteral("ADMIN") : QStringLiteral("PEPE");
        if (!aRestricciones.isEmpty())
            lRestringido = c.config("INSERT INTO grupos (grupo, empresa) VALUES ('CAJA', 'EMPRESA'); "
                                    "INSERT INTO usuario (usuario, grupo, empresa, clave) VALUES ('PEPE', 'CAJA', "
                                    "'EMPRESA', '')");
        for (const QString& r : aRestricciones)
            lRestringido = lRestringido && c.config(QStringLiteral("INSERT INTO accesos (grupo, usuario, tipoacceso, "
                                                                   "opcion, tipoboton) VALUES ('', 'PEPE', 'N', '%1', '')")
                                                        .arg(r));
        CARGASERIES(*c.p);
        c.p->loadConfiTPV();
        auto m = std::make_shared<TModulos>(c.p->oZorvConexion.get(), QStringLiteral("REDARURIZU"));
        m->cUsuarioLogin = cUsuario;
        if (!m->Create())
            return;
        c.p->oModulos = m;
        INSTALARMODULOSQT();
        w = std::make_unique<TFormMenuGestion>();
        w->setMenu(m);
        w->resize(1024, 768);
        w->oFolderResize->nAltoPantalla = 768;
        ACTIVAR(w.get());
        if (!w->ejecutar(QStringLiteral("FTicketsTPV")))
            return;
        // Look-ups open their record card in this window.
        c.p->bEjecutarAccion = [this](const QString& a) { TFmenus(w.get()).run(a); };
        oPagina = qobject_cast<TfrmPadreFicha2*>(w->oFolderProcesos->currentWidget());
        f = oPagina ? dynamic_cast<TFormTPV*>(oPagina->oPanel) : nullptr;
    }
};

} // namespace

TEST(TVisorCashTPV, LineaDelVisor)
{
    struct Caso {
        const char* nombre;
        TFila fila;
        QString cCant, cPrecio, cTlinea;
    };
    const QList<Caso> aCasos{
        {"precio con descuentos", {TValor("Vino"), TValor(3), TValor(D("4.00")), TValor(D("10.50"))}, "3", "3.50",
         "10.50"},
        {"cantidad cero", {TValor("Vino"), TValor(0), TValor(D("4.00")), TValor(D("0"))}, "0", "0.00", "0.00"},
        {"cantidad con decimales", {TValor("Manzanas"), TValor(D("1.5")), TValor(D("2.20")), TValor(D("3.30"))},
         "1.50", "2.20", "3.30"},
        {"casi entera", {TValor("Pan"), TValor(D("2.0000001")), TValor(D("1")), TValor(D("2"))}, "2", "1.00", "2.00"},
    };
    for (const Caso& k : aCasos) {
        LineasVisor l({k.fila});
        TVisorCashTPV v;
        int nPintados = 0;
        v.bPintar = [&](const TVisorCashTPV&) { ++nPintados; };
        v.create();
        v.showLinea(l.g, 1);
        EXPECT_EQ(v.cCant, k.cCant) << k.nombre;
        EXPECT_EQ(v.cPrecio, k.cPrecio) << k.nombre;
        EXPECT_EQ(v.cTlinea, k.cTlinea) << k.nombre;
        EXPECT_EQ(v.cDesc, k.fila.value(0).toTexto()) << k.nombre;
        // A row beyond the last shows nothing new.
        const int n = nPintados;
        v.showLinea(l.g, 2);
        EXPECT_EQ(nPintados, n) << k.nombre;
    }
    // The company's masks without "@Z"; the whole-number picture is the part before ".".
    TVisorCashTPV v;
    v.setPictCant(QStringLiteral("@Z 99,999.999"));
    EXPECT_EQ(v.cPictCant, QStringLiteral("99,999.999"));
    EXPECT_EQ(v.cPictCantSinDecimales, QStringLiteral("99,999"));
    v.setPictPrecio(QStringLiteral("@Z 999.9999"));
    EXPECT_EQ(v.cPictPrecio, QStringLiteral("999.9999"));
    v.setCant(TDecimal(1234));
    EXPECT_EQ(v.cCant, QStringLiteral("1,234"));
    v.reset();
    EXPECT_TRUE(v.cDesc.isEmpty());
}

TEST(TFormTPV, VentaDesdeElMenuConTeclasYBusqueda)
{
    PantallaTPV t;
    ASSERT_NE(t.f, nullptr);
    TFormTPV& f = *t.f;
    TfrmPadreFicha2& p = *t.oPagina;
    GuionPrueba& ui = t.ui;
    CAPTURAR(*t.w, QStringLiteral("TFormTPV"));

    // A new ticket: its number, the grid open, the keys on no lines do nothing.
    p.OpcionNueva();
    ASSERT_TRUE(p.lEditando());
    EXPECT_EQ(f.oMant->cab("numfac").toDecimal(), TDecimal(1));
    EXPECT_TRUE(f.oZorvLineas->isEnabled());
    QString cStock;
    TPublic::bShowStockAlmacenesPrograma = [&](const QString& c) { cStock = c; };
    f.ultimosPrecios();
    f.stockAlmacenes();
    f.verFichaArticu();
    EXPECT_TRUE(ui.vistos().empty());
    EXPECT_TRUE(cStock.isEmpty());

    // A line: the display shows it; F5 changes its quantity.
    ASSERT_TRUE(linea(f, "A2"));
    EXPECT_EQ(f.oLblDesc->text(), QStringLiteral("Vino tinto"));
    ui.responderDialogo(DLG_CANTIDAD, [](QVariantMap& d) {
        EXPECT_EQ(d.value("cantidad").value<TDecimal>(), TDecimal(1));
        d["cantidad"] = QVariant::fromValue(TDecimal(3));
        return 1;
    });
    f.cambiaCantidad();
    EXPECT_EQ(f.oZorvLineas->getValueColByFila("cantidad", 1).toDecimal(), TDecimal(3));
    EXPECT_EQ(f.oMant->cab("tfaccl").toDecimal(), D("36.30"));
    EXPECT_TRUE(f.oTotal->text().contains(QStringLiteral("36"))) << f.oTotal->text().toStdString();
    EXPECT_EQ(f.oLblCant->text(), TRANSFORMNUM(TDecimal(3), f.oVisor.cPictCantSinDecimales).trimmed());
    EXPECT_EQ(f.oLblPrecio->text(), TRANSFORMNUM(D("12.10"), f.oVisor.cPictPrecio).trimmed());
    EXPECT_EQ(f.oLblTlinea->text(), TRANSFORMNUM(D("36.30"), f.oVisor.cPictTlinea).trimmed());

    // The VAT bases browse: base 30 at 21 %, VAT 6.30.
    EXPECT_EQ(f.oBrwBases->valorCelda(0, 1).value<TDecimal>(), TDecimal(21));
    EXPECT_EQ(f.oBrwBases->valorCelda(0, 2).value<TDecimal>().round(2), D("6.30"));
    CAPTURAR(*t.w, QStringLiteral("TFormTPV_venta"));
    f.oFolder->setCurrentIndex(1);
    CAPTURAR(*t.w, QStringLiteral("TFormTPV_datos"));
    f.oFolder->setCurrentIndex(0);

    // F6 and F7 on the line's article.
    ui.responderDialogo(DLG_ULTPRECIOS, [](QVariantMap& d) {
        EXPECT_EQ(d.value("codart").toString(), QStringLiteral("A2"));
        EXPECT_EQ(d.value("titulo").toString(), QStringLiteral("A2 - Vino tinto"));
        return 2;
    });
    f.ultimosPrecios();
    f.stockAlmacenes();
    EXPECT_EQ(cStock, QStringLiteral("A2"));
    TPublic::bShowStockAlmacenesPrograma = nullptr;

    // The payment, then the save: a counter ticket with its line.
    ui.responderDialogo(DLG_COBROS, [](QVariantMap&) { return 1; });
    ASSERT_TRUE(p.EditaGrabar());
    p.OpcionCancelar(); // the next new ticket, untouched: left without a question
    EXPECT_TRUE(p.lMenuInicio());
    EXPECT_EQ(t.c.bd.valor("SELECT count(*) || ' ' || max(modulo) || ' ' || max(tfaccl) FROM empresa_empresa.faccli"),
              QStringLiteral("1 TPV 36.300000"));
    EXPECT_EQ(t.c.bd.valor("SELECT count(*) FROM empresa_empresa.lineasdoc"), QStringLiteral("1"));

    // The search finds it: its line and what is pending.
    const QString cId = t.c.bd.valor("SELECT id FROM empresa_empresa.faccli");
    ui.responderDialogo(DLG_SCANTPV, [&](QVariantMap& d) {
        d["id"] = cId.toLongLong();
        return 1;
    });
    p.OpcionBuscar();
    ASSERT_TRUE(p.lConsulta());
    EXPECT_EQ(f.oZorvLineas->getNumFilas(), 1);
    EXPECT_TRUE(f.oBtnPendiente->isVisibleTo(&f));
    EXPECT_TRUE(f.oBtnPendiente->text().startsWith(MSG_PENDIENTE));

    // Ticking the surcharge while only consulting changes nothing.
    QCheckBox* oRec = f.casilla(QStringLiteral("rec"));
    ASSERT_NE(oRec, nullptr);
    oRec->setChecked(!oRec->isChecked());
    EXPECT_EQ(f.oMant->cab("tfaccl").toDecimal(), D("36.30"));
    EXPECT_EQ(f.oMant->cab("tptsre").toDecimal(), TDecimal(0));

    // "Cobrar": the ticket has no customer; a cancelled choice opens nothing.
    ui.olvidar();
    ui.responderDialogo(DLG_SCANCLIPENDIENTES, [](QVariantMap&) { return 2; });
    f.cobrar();
    EXPECT_TRUE(ui.sinRespuestasPendientes());
    ui.responderDialogo(DLG_SCANCLIPENDIENTES, [](QVariantMap& d) {
        d["codigoc"] = "C1";
        return 1;
    });
    QVariantMap aCobro;
    ui.responderDialogo(DLG_COBROTPVAUTO, [&](QVariantMap& d) {
        aCobro = d;
        return 1;
    });
    // The page's letter goes with it: a look-only user cannot collect there.
    const QString cLetra = p.cPermiso;
    p.cPermiso = QStringLiteral("C");
    f.cobrar();
    p.cPermiso = cLetra;
    EXPECT_EQ(aCobro.value("permiso").toString(), QStringLiteral("C"));
    EXPECT_EQ(aCobro.value("codigoc").toString(), QStringLiteral("C1"));
    EXPECT_EQ(aCobro.value("numfac").toLongLong(), 1);
    // The chosen customer's card gives the name.
    EXPECT_EQ(aCobro.value("titulo").toString(), QStringLiteral("Cliente: C1 - Cliente Uno"));

    // F12: the article card opens for consultation.
    f.oZorvLineas->goTo(1);
    const int nPaginas = t.w->oFolderProcesos->count();
    f.verFichaArticu();
    EXPECT_EQ(t.w->oFolderProcesos->count(), nPaginas + 1);
}

TEST(TFormTPV, SinLaOpcionDeArticulosF12NoAbreLaFicha)
{
    PantallaTPV t({QStringLiteral("(1-1)")});
    ASSERT_NE(t.f, nullptr);
    t.oPagina->OpcionNueva();
    ASSERT_TRUE(linea(*t.f, "A1"));
    t.f->oZorvLineas->goTo(1);
    ASSERT_TRUE(t.lRestringido);
    const int nPaginas = t.w->oFolderProcesos->count();
    t.f->verFichaArticu();
    EXPECT_TRUE(t.ui.vio(MSG_OPCION_NO_PERMITIDA));
    EXPECT_EQ(t.w->oFolderProcesos->count(), nPaginas);
    t.ui.responder(true);
    t.oPagina->OpcionCancelar();
    EXPECT_FALSE(t.f->oZorvLineas->isEnabled());
}

// A series that is not valid, left in the series box, opens the picker: the
// series chosen becomes the ticket's and its number comes from it.
TEST(TFormTPV, SerieElegidaAlSalirEsLaDelTicket)
{
    PantallaTPV t;
    ASSERT_NE(t.f, nullptr);
    ASSERT_TRUE(t.c.bd.ejecutar("INSERT INTO empresa_empresa.series (serie, nombre) VALUES ('27', 'Caja 27');"
                                "INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac, modulo) VALUES "
                                "('SV','27',4,'TPV')"));
    CARGASERIES(*t.c.p);
    TFormTPV& f = *t.f;
    t.oPagina->OpcionNueva();
    ASSERT_TRUE(t.oPagina->lEditando());
    f.oMant->setCab("seriefac", QStringLiteral("ZZ"));
    t.ui.responderDialogo("scanmini", [](QVariantMap& d) {
        d["valor"] = "27";
        return 1;
    });
    TEdit* e = f.edit(QStringLiteral("seriefac"));
    ASSERT_NE(e, nullptr);
    e->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    f.edit(QStringLiteral("codigoc"))->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(t.ui.sinRespuestasPendientes()) << "the picker opened";
    EXPECT_EQ(f.oMant->cab("seriefac").toTexto().trimmed(), QStringLiteral("27"));
    EXPECT_EQ(f.oMant->cab("numfac").toDecimal(), TDecimal(5));
    t.ui.responder(true);
    t.oPagina->OpcionCancelar();
}

TEST(TFormTPV, DialogosDeCantidadYBusqueda)
{
    ContextoTPV c;
    ASSERT_TRUE(c.ok);
    GuionPrueba ui;
    TFormModiCantidadTPVcash d(TDecimal(2));
    abrir(d);
    EXPECT_EQ(d.oGetCantidad->valor(), TDecimal(2));
    // Typed on the keypad: "2", ".", "5" after the selected text is replaced.
    d.oGetCantidad->setFocus();
    d.oGetCantidad->selectAll();
    for (const char* k : {"2", ".", "5"})
        TECLA(d.oGetCantidad, QChar::fromLatin1(k[0]).unicode(), Qt::NoModifier, QString::fromLatin1(k));
    d.oBtnAceptar->click();
    EXPECT_EQ(d.result(), IDOK);
    EXPECT_EQ(d.nCantidad, D("2.5"));
    CAPTURAR(d, QStringLiteral("TFormModiCantidadTPVcash"));

    // The search sees the counter's tickets only.
    ASSERT_TRUE(c.bd.ejecutar("INSERT INTO empresa_empresa.faccli (tipodoc, seriefac, numfac, modulo) VALUES "
                              "('SV','A',1,'TPV'), ('SV','A',2,''), ('TA','',3,'TPV'), ('SV','B',1,'TPV')"));
    TFormScanTPV s(c.p->oMySQL.get());
    ASSERT_NE(s.dataset(), nullptr);
    TQuery q(c.p->oMySQL.get());
    ASSERT_TRUE(q.Query("SELECT count(*) FROM " + s.dataset()->cView()));
    EXPECT_EQ(q.valor(0, 0).toDecimal(), TDecimal(2));
    CAPTURAR(s, QStringLiteral("TFormScanTPV"));
}

namespace {

// A drawer that counts its openings.
struct CajonContado : TCajon {
    std::shared_ptr<int> n = std::make_shared<int>(0);
    bool abreCajon() override
    {
        ++*n;
        return true;
    }
};

} // namespace

// The function keys as the user presses them on the screen, on a ticket
// without lines and with one: what each opens, or that it opens nothing.
TEST(TFormTPV, TeclasDeFuncion)
{
    PantallaTPV t;
    ASSERT_NE(t.f, nullptr);
    TFormTPV& f = *t.f;
    GuionPrueba& ui = t.ui;
    auto* oCajon = new CajonContado;
    const std::shared_ptr<int> nCajon = oCajon->n;
    t.c.p->oHardware->oCajon.reset(oCajon);
    QString cStock;
    TPublic::bShowStockAlmacenesPrograma = [&](const QString& c) { cStock = c; };
    t.oPagina->OpcionNueva();
    ASSERT_TRUE(t.oPagina->lEditando());
    const int nPaginas = t.w->oFolderProcesos->count();
    auto pulsar = [&](int nTecla) {
        f.oBrwLineas->setFocus();
        QWidget* w = QApplication::focusWidget();
        TECLA(w && f.isAncestorOf(w) ? w : f.oBrwLineas, nTecla);
    };
    const struct {
        int nTecla;
        const char* cNombre;
        bool lConLinea;
        const char* cDialogo; // the dialog it opens, answered here
        const char* cStock;   // the article whose stock is shown
        int nCajones;         // drawer openings so far
        int nFichas;          // article cards opened so far
    } aCasos[] = {
        {Qt::Key_F6, "F6 sin líneas", false, nullptr, "", 0, 0},
        {Qt::Key_F7, "F7 sin líneas", false, nullptr, "", 0, 0},
        {Qt::Key_F12, "F12 sin líneas", false, nullptr, "", 0, 0},
        {Qt::Key_F11, "F11 sin líneas", false, nullptr, "", 1, 0},
        {Qt::Key_F5, "F5", true, "DLG_CANTIDAD", "", 1, 0},
        {Qt::Key_F6, "F6", true, "DLG_ULTPRECIOS", "", 1, 0},
        {Qt::Key_F7, "F7", true, nullptr, "A2", 1, 0},
        {Qt::Key_F11, "F11", true, nullptr, "A2", 2, 0},
        {Qt::Key_F12, "F12", true, nullptr, "A2", 2, 1},
    };
    bool lLinea = false;
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cNombre);
        if (k.lConLinea && !lLinea) {
            ASSERT_TRUE(linea(f, "A2"));
            f.oZorvLineas->goTo(1);
            lLinea = true;
        }
        QStringList aPedidos;
        if (k.cDialogo && QString::fromLatin1(k.cDialogo) == u"DLG_CANTIDAD")
            ui.responderDialogo(DLG_CANTIDAD, [&](QVariantMap& d) {
                aPedidos << DLG_CANTIDAD;
                d["cantidad"] = QVariant::fromValue(TDecimal(2));
                return 1;
            });
        if (k.cDialogo && QString::fromLatin1(k.cDialogo) == u"DLG_ULTPRECIOS")
            ui.responderDialogo(DLG_ULTPRECIOS, [&](QVariantMap& d) {
                aPedidos << d.value("codart").toString();
                return 2;
            });
        ui.olvidar();
        pulsar(k.nTecla);
        EXPECT_TRUE(ui.sinRespuestasPendientes());
        EXPECT_EQ(aPedidos.size(), k.cDialogo ? 1 : 0);
        EXPECT_EQ(cStock, QString::fromLatin1(k.cStock));
        EXPECT_EQ(*nCajon, k.nCajones);
        EXPECT_EQ(t.w->oFolderProcesos->count(), nPaginas + k.nFichas);
        if (k.nTecla == Qt::Key_F5) {
            EXPECT_EQ(f.oZorvLineas->getValueColByFila("cantidad", 1).toDecimal(), TDecimal(2));
        }
    }
    TPublic::bShowStockAlmacenesPrograma = nullptr;
    ui.responder(true); // leaving the ticket unsaved
    t.oPagina->OpcionCancelar();
}
