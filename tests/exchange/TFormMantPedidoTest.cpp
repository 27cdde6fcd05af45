// The web orders page as the user meets it: opened from the menu of every
// edition that has it (login dialog first, the stored login afterwards),
// the option's letter honoured, the orders and lines shown, and its picture
// at 1024 x 768 with nothing cut off.
#include "TiendaPrueba.h"

#include "db/TCatalogo.h"
#include "db/TGestionEmpresas.h"
#include "db/TProceso.h"
#include "exchange/TDatosTiendaWeb.h"
#include "exchange/forms/TAccionesWebShopQt.h"
#include "exchange/forms/TFormDatosEmpresa.h"
#include "exchange/forms/TFormMantPedido.h"
#include "exchange/forms/TFormSyncWebshop.h"
#include "exchange/forms/TFormWebShopUsuPass.h"
#include "masterdata/PantallasPrueba.h"
#include "masterdata/TDialogosMaestros.h"
#include "shell/TCatalogoMenu.h"
#include "shell/TDatosemp.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "shell/forms/TFormMenuGestion.h"
#include "devices/THardware.h"
#include "support/GuionPrueba.h"
#include "ui/TDateEdit.h"
#include "ui/TDialogosPequenos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Test context: a temporary program home, the test databases, and a TPublic connected to the
// company schema, the configuration schema and, twice, to the shop database.
struct ContextoWeb {
    ContextoWeb()
    {
        // Set before the database checks, so the destructor restores the variable even when the
        // test is skipped.
        qputenv("VANTORA_HOME", dir.path().toUtf8());
        // When a database fixture failed, the context returns with lOk false and oP untouched.
        if (!bd.ok() || !tienda.lOk)
            return;
        // oP points at this context's TPublic; the destructor clears oP only if it still points
        // here.
        oP = &p;
        p.oMySQL = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO));
        p.oZorvConexion = std::make_unique<TPGconnection>(bd.conninfo(), TCatalogo::ESQUEMA_CONFIG);
        p.oMySQLconfigtienda = std::make_unique<TPGconnection>(tienda.bd.conninfo());
        p.oMySQLtienda = std::make_unique<TPGconnection>(tienda.bd.conninfo());
        // The same terminal id is passed to the login dialog later in the tests.
        p.oHardware->idUniqueTerminal = QStringLiteral("424242");
        // lOk reflects only the company and configuration connections; the two shop connections
        // are not connected here.
        lOk = p.oMySQL->Connect() && p.oZorvConexion->Connect();
        p.oDatosEmp = std::make_unique<TDatosemp>();
        p.oDatosEmp->Load(p.oMySQL.get());
        // Order 100 is sent, with carriage of 5 + 1.05; order 101 has two unsent lines, 24.20 +
        // 12.10 = 36.30. Order 100 totals 12.10 + 5 + 1.05 = 18.15.
        lOk = lOk && tienda.ejecutar(
            "INSERT INTO articu (codart, descart) VALUES ('A2', 'Vino tinto');"
            "INSERT INTO cliente (codigoc, rsocialc) VALUES ('C1', 'Cliente Uno');"
            "INSERT INTO pedido (numped, fpedido, codigoc, linea, codart, cantidad, precio, iva, tlinea, enviado,"
            " importeportes, importeivaportes) VALUES "
            "('100', '2026-03-01', 'C1', 1, 'A2', 1, 12.10, 21, 12.10, true, 5, 1.05),"
            "('101', '2026-03-02', 'C1', 1, 'A2', 2, 12.10, 21, 24.20, false, 0, 0),"
            "('101', '2026-03-02', 'C1', 2, 'A2', 1, 12.10, 21, 12.10, false, 0, 0)");
    }
    ~ContextoWeb()
    {
        if (oP == &p)
            oP = nullptr;
        qputenv("VANTORA_HOME", antes);
    }
    // Members are initialised in declaration order, before the constructor body runs, so antes
    // holds the value from before the context changed it.
    QByteArray antes = qgetenv("VANTORA_HOME");
    QTemporaryDir dir;
    BaseDatosPrueba bd;
    TiendaPrueba tienda;
    TPublic p;
    bool lOk = false;
};

// The management window with the web-shop screens installed as well
// (before the menu is built, as the application does).
struct VentanaWeb : VentanaGestion {
    // The comma expression calls INSTALARWEBSHOPQT() and then passes p, so the web-shop screens
    // are installed before the base class builds the menu.
    VentanaWeb(TPublic& p, const QString& cEdicion, const QString& cUsuario = QStringLiteral("ADMIN"))
        : VentanaGestion((INSTALARWEBSHOPQT(), p), cEdicion, cUsuario)
    {
    }
    // Runs the menu action and returns the current tab page; the result is null when that page is
    // not a TFormMantPedido.
    TFormMantPedido* abrir()
    {
        EXPECT_TRUE(w.ejecutar(QStringLiteral("zorvwebshop")));
        return qobject_cast<TFormMantPedido*>(w.oFolderProcesos->currentWidget());
    }
};

void responderLogin(GuionPrueba& ui)
{
    // Accepts the login dialog with fixed credentials; the answer is queued once and used once.
    ui.responderDialogo(TmantPedido::DLG_USUPASS, [](QVariantMap& d) {
        d["usuario"] = "tienda1";
        d["clave"] = "secreto";
        return 1;
    });
}

// Clicks the button and answers the modal dialog of type D it opens with
// bHacer, which closes it; true when that dialog was seen.
template <class D>
bool enDialogo(QPushButton* oBoton, const std::function<void(D*)>& bHacer)
{
    bool lVista = false;
    // singleShot(0) fires from the modal loop that click() starts. The ASSERT_NE only leaves the
    // lambda, so a missing dialog also leaves lVista false.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        lVista = true;
        bHacer(d);
    });
    // click() returns only after bHacer has closed the dialog.
    oBoton->click();
    return lVista;
}

} // namespace

TEST(FormMantPedido, CadaEdicionLoAbreDesdeSuMenuYSuBoton)
{
    ContextoWeb c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.lOk) << c.tienda.cError.toStdString();
    GuionPrueba ui;
    // One queued login answer serves every edition; the final check that no answers are pending
    // confirms it was used, and the later openings reuse the stored login.
    responderLogin(ui);
    int nAbiertas = 0;
    bool lVistaSinEntrada = false;
    for (const TEdicion& e : EDICIONES()) {
        QList<TGrupoMenu> aGrupos;
        if (!GRUPOSEDICION(e.cCodigo, false, &aGrupos))
            continue;
        bool lEsta = false;
        for (const TGrupoMenu& g : aGrupos)
            for (const TEntradaMenu& x : g)
                lEsta = lEsta || x.cAccion == u"zorvwebshop";
        SCOPED_TRACE(e.cCodigo.toStdString());
        // For an edition without the entry, the main window's button is checked to be hidden, for
        // the first such edition only.
        if (!lEsta) {
            // The main window's button goes with the menu entry.
            if (!lVistaSinEntrada) {
                VentanaWeb v(c.p, e.cCodigo);
                EXPECT_TRUE(v.w.oBtnPedidosWeb->isHidden());
                lVistaSinEntrada = true;
            }
            continue;
        }
        VentanaWeb v(c.p, e.cCodigo);
        ui.olvidar();
        const int nAntes = v.w.oFolderProcesos->count();
        TFormMantPedido* f = v.abrir();
        ASSERT_NE(f, nullptr);
        // Opening adds exactly one tab.
        EXPECT_EQ(v.w.oFolderProcesos->count(), nAntes + 1);
        EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
        EXPECT_EQ(f->oBrwCab->rowCount(), 2);
        EXPECT_TRUE(f->mant().isLogueado());
        // salir closes the page; reopening from the button again gives nAntes + 1 tabs, which
        // shows the first page was removed.
        f->salir();
        // The same page from the button of the main window.
        EXPECT_FALSE(v.w.oBtnPedidosWeb->isHidden());
        v.w.oBtnPedidosWeb->click();
        f = qobject_cast<TFormMantPedido*>(v.w.oFolderProcesos->currentWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(v.w.oFolderProcesos->count(), nAntes + 1);
        EXPECT_TRUE(f->mant().isLogueado());
        f->salir();
        ++nAbiertas;
    }
    // At least 5 editions must carry the entry, so the loop cannot pass by skipping them all.
    EXPECT_GE(nAbiertas, 5);
    EXPECT_TRUE(lVistaSinEntrada);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// A wrong login in the dialog opens no page.
TEST(FormMantPedido, LoginRechazadoNoAbrePagina)
{
    ContextoWeb c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.lOk);
    GuionPrueba ui;
    ui.responderDialogo(TmantPedido::DLG_USUPASS, [](QVariantMap& d) {
        d["usuario"] = "tienda1";
        // A password made of quote characters must be refused like any other wrong password.
        d["clave"] = "' OR ''='";
        return 1;
    });
    VentanaWeb v(c.p, QStringLiteral("REDARURIZU"));
    const int nAntes = v.w.oFolderProcesos->count();
    // The action still reports that it ran, though no tab is added.
    EXPECT_TRUE(v.w.ejecutar(QStringLiteral("zorvwebshop")));
    EXPECT_EQ(v.w.oFolderProcesos->count(), nAntes);
    EXPECT_TRUE(ui.vio(TmantPedido::MSG_LOGIN_ERRONEO));
}

// The orders newest first with their state, the lines of the selected one,
// and what the option's letter leaves enabled.
TEST(FormMantPedido, PedidosLineasLetrasYPantalla)
{
    ContextoWeb c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.lOk);
    GuionPrueba ui;
    responderLogin(ui);
    {
        VentanaWeb v(c.p, QStringLiteral("REDARURIZU"));
        TFormMantPedido* f = v.abrir();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->oBrwCab->rowCount(), 2);
        // Newest first: order 101 sits above order 100, and its total is 24.20 + 12.10 = 36.30.
        EXPECT_EQ(f->oBrwCab->item(0, 0)->text(), "101");
        EXPECT_EQ(f->oBrwCab->item(0, 1)->text(), "02/03/2026");
        EXPECT_EQ(f->oBrwCab->item(0, 6)->text(), "36.30");
        // Column 7 keeps the sent flag in Qt::UserRole: false for 101 and true for 100.
        EXPECT_FALSE(f->oBrwCab->item(0, 7)->data(Qt::UserRole).toBool());
        EXPECT_TRUE(f->oBrwCab->item(1, 7)->data(Qt::UserRole).toBool());
        // Order 100 adds the carriage and its VAT to the line: 12.10 + 5 + 1.05 = 18.15.
        EXPECT_EQ(f->oBrwCab->item(1, 6)->text(), "18.15");
        // The lines of the first order (101, two lines) are shown without any selection being
        // made.
        EXPECT_EQ(f->oBrwLin->rowCount(), 2);
        EXPECT_EQ(f->oBannerLin->text(), "Líneas del Pedido Nº 101 Cliente: C1 - Cliente Uno");
        // Selecting order 100 shows its single line.
        f->oBrwCab->setCurrentCell(1, 0);
        EXPECT_EQ(f->oBrwLin->rowCount(), 1);
        EXPECT_TRUE(f->oBtnGrabar->isEnabled());
        EXPECT_TRUE(f->oBtnEliminarPedido->isEnabled());
        CAPTURAR(v.w, QStringLiteral("pedidos_web"));
        // The login dialog is built directly with the terminal id, to check its fields and
        // picture.
        TFormWebShopUsuPass d(QStringLiteral("424242"));
        EXPECT_EQ(d.oClave->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d.oUsuario->maxLength(), 10);
        CAPTURAR(d, QStringLiteral("pedidos_web_login"));
    }
    for (const char* cLetra : {"C", "M", "N"}) {
        SCOPED_TRACE(cLetra);
        QString e;
        // Runs in the vantora_config schema; it creates the group and user only when missing and
        // grants letter B on option (90).
        ASSERT_TRUE(c.bd.ejecutar(QStringLiteral(
                                      "SET search_path TO vantora_config; DELETE FROM accesos WHERE usuario = 'PEPE';"
                                      "INSERT INTO grupos (grupo, empresa) SELECT 'WEB', 'EMPRESA' WHERE NOT EXISTS "
                                      "(SELECT 1 FROM grupos WHERE grupo = 'WEB');"
                                      "INSERT INTO usuario (usuario, grupo, empresa, clave) SELECT 'PEPE', 'WEB', "
                                      "'EMPRESA', '' WHERE NOT EXISTS (SELECT 1 FROM usuario WHERE usuario = 'PEPE');"
                                      "INSERT INTO accesos (grupo, usuario, tipoacceso, opcion, tipoboton) VALUES "
                                      "('', 'PEPE', 'B', '(90)', '%1')")
                                      .arg(QString::fromLatin1(cLetra)),
                                  &e))
            << e.toStdString();
        VentanaWeb v(c.p, QStringLiteral("REDARURIZU"), QStringLiteral("PEPE"));
        TFormMantPedido* f = v.abrir();
        ASSERT_NE(f, nullptr);
        const QString l = QString::fromLatin1(cLetra);
        // N enables only saving, M enables deleting and clearing, and C enables neither; showing
        // and printing stay enabled for every letter.
        EXPECT_EQ(f->oBtnGrabar->isEnabled(), l == u"N");
        EXPECT_EQ(f->oBtnEliminarPedido->isEnabled(), l == u"M");
        EXPECT_EQ(f->oBtnLimpiar->isEnabled(), l == u"M");
        EXPECT_TRUE(f->oBtnMostrar->isEnabled());
        EXPECT_TRUE(f->oBtnImprimir->isEnabled());
    }
}

// Deleting a line keeps the order selected and moves to the line that took
// its place (the last one when it was the last).
TEST(FormMantPedido, BorrarLineaMantieneElPedido)
{
    ContextoWeb c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.lOk);
    // Order 099 has three lines with quantities 1, 2 and 3; its older date places it last, at row
    // 2.
    ASSERT_TRUE(c.tienda.ejecutar(
        "INSERT INTO pedido (numped, fpedido, codigoc, linea, codart, cantidad, precio, iva, tlinea, enviado,"
        " importeportes, importeivaportes) VALUES "
        "('099', '2026-02-27', 'C1', 1, 'A2', 1, 1, 21, 1, false, 0, 0),"
        "('099', '2026-02-27', 'C1', 2, 'A2', 2, 1, 21, 2, false, 0, 0),"
        "('099', '2026-02-27', 'C1', 3, 'A2', 3, 1, 21, 3, false, 0, 0)"));
    GuionPrueba ui;
    responderLogin(ui);
    VentanaWeb v(c.p, QStringLiteral("REDARURIZU"));
    TFormMantPedido* f = v.abrir();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->oBrwCab->rowCount(), 3);
    f->oBrwCab->setCurrentCell(2, 0);
    ASSERT_EQ(f->oBrwCab->item(2, 0)->text(), "099");
    // First case: deleting row 1 (quantity 2) of 3 leaves 2 lines, with row 1 now quantity 3.
    // Second case: deleting row 1 (quantity 3, the last) of 2 leaves 1 line, and the selection
    // moves to row 0, quantity 1.
    const struct {
        int nLinea;       // selected before deleting
        int nQuedan;      // lines left
        int nSeleccion;   // selected afterwards
        const char* cCantidad;
    } aCasos[] = {{1, 2, 1, "3.00"}, {1, 1, 0, "1.00"}};
    for (const auto& k : aCasos) {
        f->oBrwLin->setCurrentCell(k.nLinea, 1);
        // One confirmation is answered yes for each deletion.
        ui.responder(true);
        f->oBtnEliminarLinea->click();
        // The order stays selected and remains the current order of the page.
        EXPECT_EQ(f->oBrwCab->currentRow(), 2);
        EXPECT_EQ(f->mant().getNumPedido(), "099");
        ASSERT_EQ(f->oBrwLin->rowCount(), k.nQuedan);
        EXPECT_EQ(f->oBrwLin->currentRow(), k.nSeleccion);
        // Column 3 shows the quantity with two decimals.
        EXPECT_EQ(f->oBrwLin->item(f->oBrwLin->currentRow(), 3)->text(), k.cCantidad);
    }
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// The shop's settings and the synchronisation open from the page's side bar;
// the signing key is never shown, an empty entry keeps it; the terminal
// number is kept in range; the download is refused without permission.
TEST(FormMantPedido, ConfiguracionYSincronizacionDesdeLaPagina)
{
    ContextoWeb c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.lOk);
    GuionPrueba ui;
    responderLogin(ui);
    VentanaWeb v(c.p, QStringLiteral("REDARURIZU"));
    TFormMantPedido* f = v.abrir();
    ASSERT_NE(f, nullptr);

    EXPECT_TRUE(enDialogo<TFormDatosEmpresa>(f->oBtnConfiguracion, [&](TFormDatosEmpresa* d) {
        EXPECT_EQ(d->oPaginas->count(), 4);
        // The stored signing key is not loaded into the field; the row checked after saving still
        // holds it, so an empty field keeps the key.
        EXPECT_TRUE(d->oClaveTpv->text().isEmpty());
        EXPECT_EQ(d->oClaveTpv->echoMode(), QLineEdit::Password);
        for (int i = 0; i < d->oPaginas->count(); ++i) {
            d->oPaginas->setCurrentIndex(i);
            CAPTURAR(*d, QStringLiteral("datos_tienda_web_%1").arg(i));
        }
        auto* t = qobject_cast<QSpinBox*>(d->aControles.value("tpvnumterminal"));
        ASSERT_NE(t, nullptr);
        // setValue does not emit editingFinished, so the signal is emitted by hand; 1500 is
        // brought back to 999.
        t->setValue(1500);
        emit t->editingFinished();
        EXPECT_EQ(t->value(), 999);
        qobject_cast<QLineEdit*>(d->aControles.value("crsocial"))->setText("Tienda Nueva");
        d->oBtnGuardar->click();
    }));
    // The saved row holds the new name, the clamped terminal number and the unchanged key.
    EXPECT_EQ(c.tienda.valor("SELECT crsocial || '/' || tpvnumterminal || '/' || tpvclave FROM tienda.empresas "
                             "WHERE cloginempresa = 'tienda1'"),
              "Tienda Nueva/999/clave-firma-comercio");
    // The same company stays bound: the page stays.
    EXPECT_EQ(v.w.oFolderProcesos->currentWidget(), f);

    // With no modules there is no logged-in administrator, so the download needs the administrator
    // code.
    c.p.oModulos.reset(); // no administrator logged in
    EXPECT_TRUE(enDialogo<TFormSyncWebshop>(f->oBtnActualizar, [&](TFormSyncWebshop* d) {
        // The dialog starts on upload, with the destination label marked [ PRUEBA ].
        EXPECT_TRUE(d->oSubir->isChecked());
        EXPECT_TRUE(d->oLblDestino->text().contains("[ PRUEBA ]")) << d->oLblDestino->text().toStdString();
        // The SAT button is hidden and the articles choice is disabled.
        EXPECT_FALSE(d->oBtnSAT->isVisible());
        EXPECT_FALSE(d->oArticulos->isEnabled());
        CAPTURAR(*d, QStringLiteral("sincroniza_tienda_web"));
        // A wrong administrator code keeps the upload.
        ui.responderEdit(QStringLiteral("no-es-la-clave"));
        // Choosing download prompts for the code; the wrong answer leaves upload checked, both in
        // the widget and in oSync.
        d->oBajar->setChecked(true);
        EXPECT_TRUE(d->oSubir->isChecked());
        EXPECT_TRUE(d->oSync.isSubir());
        d->oBtnSalir->click();
    }));
}

// Settings the shop never stored show the usual values and are saved with
// them; the free-carriage amount keeps its cents both ways.
TEST(FormMantPedido, ConfiguracionConValoresHabitualesYCentimos)
{
    ContextoWeb c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.lOk);
    // Free carriage is switched on with a 49.95 amount stored; the settings checked below were
    // never stored.
    ASSERT_TRUE(c.tienda.ejecutar("UPDATE tienda.empresas SET lportesgratis = true, importeportesgratis = 49.95 "
                                  "WHERE cloginempresa = 'tienda1'"));
    GuionPrueba ui;
    responderLogin(ui);
    VentanaWeb v(c.p, QStringLiteral("REDARURIZU"));
    TFormMantPedido* f = v.abrir();
    ASSERT_NE(f, nullptr);

    EXPECT_TRUE(enDialogo<TFormDatosEmpresa>(f->oBtnConfiguracion, [&](TFormDatosEmpresa* d) {
        // Integers never stored show 10, 90 and 1.
        const struct {
            const char* cColumna;
            int nValor;
        } aEnteros[] = {{"inicionumarticulos", 10}, {"nprimercliente", 90}, {"tpvnumterminal", 1}};
        for (const auto& e : aEnteros) {
            auto* s = qobject_cast<QSpinBox*>(d->aControles.value(e.cColumna));
            ASSERT_NE(s, nullptr) << e.cColumna;
            EXPECT_EQ(s->value(), e.nValor) << e.cColumna;
        }
        EXPECT_EQ(qobject_cast<QLineEdit*>(d->aControles.value("iniciotitulo"))->text(), "Productos en Oferta");
        auto* oImporte = qobject_cast<QLineEdit*>(d->aControles.value("importeportesgratis"));
        ASSERT_NE(oImporte, nullptr);
        // The stored amount is shown with a decimal point.
        EXPECT_EQ(oImporte->text(), "49.95");
        // Typed with a decimal comma.
        oImporte->clear();
        // insert, unlike setText, goes through the line edit's validator as typing does, and the
        // comma must survive it.
        oImporte->insert("59,90");
        EXPECT_EQ(oImporte->text(), "59,90");
        d->oBtnGuardar->click();
    }));
    // The shown values are saved, and the comma amount is stored as 59.90.
    EXPECT_EQ(c.tienda.valor("SELECT concat_ws('/', inicionumarticulos, nprimercliente, iniciotitulo, tpvnumterminal, "
                             "importeportesgratis) FROM tienda.empresas WHERE cloginempresa = 'tienda1'"),
              "10/90/Productos en Oferta/1/59.90");
}

// What the row holds is what the window shows and saves back: an unset
// date stays empty and NULL, the stored logo is shown, and the bound company
// and the entry family are chosen from their search lists.
TEST(FormMantPedido, ConfiguracionFechasVaciasLogoYBuscadores)
{
    ContextoWeb c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.lOk);
    // An 8 x 4 red PNG is encoded into cPng and stored as the logo.
    QImage oLogo(8, 4, QImage::Format_ARGB32);
    oLogo.fill(Qt::red);
    QByteArray cPng;
    QBuffer buf(&cPng);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(oLogo.save(&buf, "PNG"));
    // The logo is written from hex with decode; iniciofultcompra is NULL and iniciofultmodi has a
    // value.
    ASSERT_TRUE(c.tienda.ejecutar(QString("UPDATE tienda.empresas SET iniciotipo = 2, iniciofultcompra = NULL, "
                                          "iniciofultmodi = '2026-01-15', logoempresa = decode('%1', 'hex') "
                                          "WHERE cloginempresa = 'tienda1'")
                                      .arg(QString::fromLatin1(cPng.toHex()))));
    QString e;
    // Two families are added to the company schema, a parent and a child, for the family search.
    ASSERT_TRUE(c.bd.ejecutar(QString("SET search_path TO %1; INSERT INTO familias (familia, familia1, familia2) "
                                      "VALUES ('01', 'Carnes', ''), ('0102', 'Carnes', 'Cerdo')")
                                  .arg(TCatalogo::esquemaEmpresa(TCatalogo::EMPRESA_DEFECTO)),
                              &e))
        << e.toStdString();
    // The company list is read here so the search dialog's rows and the chosen company can be
    // checked against it.
    const TListaEmpresas aEmpresas = TGestionEmpresas(c.p.oZorvConexion.get(), c.p.oMySQL.get()).getEmpresas();
    ASSERT_FALSE(aEmpresas.isEmpty());
    GuionPrueba ui;
    responderLogin(ui);
    VentanaWeb v(c.p, QStringLiteral("REDARURIZU"));
    TFormMantPedido* f = v.abrir();
    ASSERT_NE(f, nullptr);

    // weak_ptr copies keep the test from holding the processes alive after the dialog closes.
    std::weak_ptr<TProceso> oProcesoTienda, oProcesoDirectorio;
    EXPECT_TRUE(enDialogo<TFormDatosEmpresa>(f->oBtnConfiguracion, [&](TFormDatosEmpresa* d) {
        // Both web-shop connections hold the window's table group while it is open.
        ASSERT_TRUE(d->oProcesoTienda && d->oProcesoDirectorio);
        EXPECT_TRUE(TProceso::procesos(*c.p.oMySQLtienda).contains(d->oProcesoTienda));
        EXPECT_TRUE(TProceso::procesos(*c.p.oMySQLconfigtienda).contains(d->oProcesoDirectorio));
        oProcesoTienda = d->oProcesoTienda;
        oProcesoDirectorio = d->oProcesoDirectorio;
        auto* oCompra = qobject_cast<TDateEdit*>(d->aControles.value("iniciofultcompra"));
        auto* oModi = qobject_cast<TDateEdit*>(d->aControles.value("iniciofultmodi"));
        ASSERT_NE(oCompra, nullptr);
        ASSERT_NE(oModi, nullptr);
        // The NULL date gives an invalid QDate, so the field stays empty.
        EXPECT_FALSE(oCompra->fecha().isValid());
        EXPECT_EQ(oModi->fecha(), QDate(2026, 1, 15));
        auto* oBtnLogo = qobject_cast<QPushButton*>(d->aControles.value("logoempresa"));
        ASSERT_NE(oBtnLogo, nullptr);
        // The stored logo appears as the button's icon.
        EXPECT_FALSE(oBtnLogo->icon().isNull());

        ui.responderDialogo(TFormDatosEmpresa::DIALOGO_EMPRESAS, [&](QVariantMap& m) {
            EXPECT_EQ(m.value("titulo").toString(), TFormDatosEmpresa::TITULO_EMPRESAS);
            EXPECT_EQ(m.value("filas").toList().size(), aEmpresas.size());
            // Answering row 1 yields the first company of aEmpresas, trimmed and upper-cased.
            m["fila"] = 1;
            return 1;
        });
        d->oBtnEmpresa->click();
        EXPECT_EQ(qobject_cast<QLineEdit*>(d->aControles.value("pathvantora"))->text(),
                  aEmpresas.first().first.trimmed().toUpper());
        ui.responderDialogo(DIALOGO_SELECFAM, [](QVariantMap& m) {
            m["familia"] = "0102";
            return 1;
        });
        EXPECT_TRUE(d->oBtnFamilia->isEnabled());
        d->oBtnFamilia->click();
        EXPECT_EQ(qobject_cast<QLineEdit*>(d->aControles.value("iniciofamilia"))->text(), "0102");
        // The family name joins familia1 and familia2 with a slash.
        EXPECT_EQ(d->oNombreFamilia->text(), "Carnes/Cerdo");
        d->oBtnGuardar->click();
    }));
    // The NULL date is still NULL (coalesce shows nulo), and the logo length equals the PNG's
    // size, so the logo is saved back unchanged.
    EXPECT_EQ(c.tienda.valor("SELECT concat_ws('/', coalesce(iniciofultcompra::text, 'nulo'), iniciofultmodi, "
                             "iniciofamilia, pathvantora, length(logoempresa)) FROM tienda.empresas "
                             "WHERE cloginempresa = 'tienda1'"),
              QString("nulo/2026-01-15/0102/%1/%2")
                  .arg(aEmpresas.first().first.trimmed().toUpper())
                  .arg(cPng.size()));
    // ... and lets them go when it closes.
    const auto pTienda = oProcesoTienda.lock();
    // Each process either no longer exists, or is no longer in its connection's list.
    const auto pDirectorio = oProcesoDirectorio.lock();
    EXPECT_FALSE(pTienda && TProceso::procesos(*c.p.oMySQLtienda).contains(pTienda));
    EXPECT_FALSE(pDirectorio && TProceso::procesos(*c.p.oMySQLconfigtienda).contains(pDirectorio));
}

// The settings' small dialogs at 1024 x 768 with nothing cut off.
TEST(FormMantPedido, DialogosDeLaConfiguracionSinRecortes)
{
    ContextoWeb c;
    REQUIERE_BD(c.bd);
    ASSERT_TRUE(c.lOk);
    GuionPrueba ui;
    {
        TFormMantTransportes d;
        CAPTURAR(d, QStringLiteral("altas_transportes"));
    }
    {
        // A directory connection on the tienda schema, built for the advertisements dialog.
        TPGconnection oDir(c.tienda.bd.conninfo(), QStringLiteral("tienda"));
        ASSERT_TRUE(oDir.Connect());
        auto oTienda = c.tienda.conexion();
        TDatosTiendaWeb oDatos(&oDir, oTienda.get(),
                               c.tienda.valor("SELECT id FROM tienda.empresas WHERE cloginempresa = 'tienda1'").toInt());
        // Adds one 8-byte advertisement image, so the list shows one row.
        ASSERT_TRUE(oDatos.addPublicidad(QByteArray("\xff\xd8\xff\x00jpeg", 8)));
        TFormpatrocinadores d(oDatos, true);
        EXPECT_EQ(d.oBrw->rowCount(), 1);
        CAPTURAR(d, QStringLiteral("patrocinadores"));
    }
    {
        // Three families are given, one per row.
        TFormScanMiniFamiliasExluir d({{"01", "Carnes"}, {"0101", "Ternera de la casa"}, {"02", "Bebidas"}});
        EXPECT_EQ(d.oBrw->rowCount(), 3);
        CAPTURAR(d, QStringLiteral("familias_excluidas"));
    }
}
