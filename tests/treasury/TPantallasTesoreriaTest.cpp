// The treasury screens: every menu entry of the collections, payments and
// treasury panels and of the banks page opens its page in every edition
// whose menu has it, with the option's letter honoured; each page and
// dialog at 1024 x 768 with nothing cut off; the bank page's checks; the
// account statement printed through its starter layout.
#include "ImpresionPrueba.h"
#include "TesoreriaPrueba.h"

#include "app/TAplicacion.h"
#include "menus/MenusPrueba.h"
#include "shell/TCatalogoMenu.h"
#include "shell/forms/TFormMenuGestion.h"
#include "treasury/forms/TFormBancos.h"
#include "treasury/forms/TFormPanelPrevCob.h"
#include "treasury/forms/TFormPanelTesoreria.h"
#include "treasury/forms/TFormsCobro.h"
#include "ui/AyudaUI.h"
#include "ui/TBrowse.h"
#include "ui/TBrowseSelect.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Action names of the four treasury screens, matched case-insensitively against menu entries, so
// their casing here need not match the menu's.
const QStringList kAcciones{"FPanelCobros", "FPanelpagos", "FTesoreria", "FBancosTPV"};

// (edition, option id) of every entry of the treasury's actions.
QList<std::tuple<QString, QString, QString>> entradas()
{
    // Each tuple is (edition code, entry id, action name). Entries shared by several editions
    // appear once per edition, so each edition is exercised on its own.
    QList<std::tuple<QString, QString, QString>> a;
    for (const TEdicion& e : EDICIONES()) {
        QList<TGrupoMenu> g;
        // g is filled with the edition's menu groups, which are then scanned entry by entry.
        GRUPOSEDICION(e.cCodigo, false, &g);
        // An entry lands in the list once per action it matches; an entry matching none of
        // kAcciones is skipped.
        for (const TGrupoMenu& grupo : g)
            for (const TEntradaMenu& x : grupo)
                for (const QString& c : kAcciones)
                    if (x.cAccion.compare(c, Qt::CaseInsensitive) == 0)
                        a << std::tuple{e.cCodigo, x.cId, x.cAccion};
    }
    return a;
}

// Expected tab text for an action. The first two checks ignore case and the third compares
// exactly; anything else, in practice FBancosTPV, falls through to the banks page title.
QString pestana(const QString& cAccion)
{
    if (cAccion.compare(QStringLiteral("FPanelCobros"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Cobros");
    if (cAccion.compare(QStringLiteral("FPanelpagos"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Pagos");
    if (cAccion == u"FTesoreria")
        return QStringLiteral("Tesorería");
    return TFormBancos::TITULO;
}

// The operation buttons of the page and the letters that disable each:
// "M" adds nothing, "N" changes and deletes nothing, "C" does neither.
QList<std::pair<QPushButton*, QString>> botonesOperacion(QWidget* w)
{
    if (auto* f = qobject_cast<TFormPadreCobPag*>(w))
        return {{f->oBtnAsignar, "CN"}, {f->oBtnCobrar, "CM"}, {f->oBtnDeshacer, "CN"}, {f->oBtnPartir, "CN"}};
    if (auto* f = qobject_cast<TFormPanelTesoreria*>(w))
        return {{f->oBtnComprobar, "CM"}, {f->oBtnNuevo, "CM"}, {f->oBtnEntreCuentas, "CM"}, {f->oBtnBorrar, "CN"}};
    // Pages that are neither panel, such as the banks page, have no buttons to check.
    return {};
}

// The management window of the office edition at 1024 x 768, every screen installed.
struct VentanaGestion {
    // The modules are created with the window and handed both to the shared context and to the
    // window's menu.
    std::shared_ptr<TModulos> m;
    TFormMenuGestion w;
    explicit VentanaGestion(TPublic& p)
    {
        // The Qt modules are installed before the modules object is created, so every screen is
        // available to the menu.
        INSTALARMODULOSQT();
        m = std::make_shared<TModulos>(p.oZorvConexion.get(), QStringLiteral("REDARURIZU"));
        m->cUsuarioLogin = QStringLiteral("ADMIN");
        EXPECT_TRUE(m->Create());
        p.oModulos = m;
        w.setMenu(m);
        w.resize(1024, 768);
        // The folder sizes its pages from this height, so it must match the 768 of the resize
        // above.
        w.oFolderResize->nAltoPantalla = 768;
        ACTIVAR(&w);
    }
};

} // namespace

TEST(PantallasTesoreria, EveryEntryOpensInEveryEditionWithItsLetter)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    // Company data is loaded before any menu is built, since every iteration below builds modules
    // that may read it.
    c.p.oDatosEmp = std::make_unique<TDatosemp>();
    c.p.oDatosEmp->Load(c.p.oMySQL.get());
    INSTALARMODULOSQT();
    const auto a = entradas();
    QStringList aVistas;
    for (const auto& [cEdicion, cId, cAccion] : a)
        if (!aVistas.contains(cAccion, Qt::CaseInsensitive))
            aVistas << cAccion;
    // Each of the four actions must be reachable from at least one edition's menu; the message
    // lists those that were found.
    EXPECT_EQ(aVistas.size(), 4) << aVistas.join(',').toStdString();
    // PEPE is the user the restricted runs log in as; unrestricted runs use ADMIN.
    c.usuario("PEPE", "CAJA");
    for (const auto& [cEdicion, cId, cAccion] : a) {
        SCOPED_TRACE((cEdicion + u' ' + cId + u' ' + cAccion).toStdString());
        // The empty letter is the unrestricted run as ADMIN; "C", "M" and "N" each restrict PEPE
        // on this entry id.
        for (const QString cLetra : {"", "C", "M", "N"}) {
            SCOPED_TRACE(cLetra.toStdString());
            // Access rows are cleared on each pass, so a restriction from the previous letter
            // never carries over to the next.
            c.sql("DELETE FROM accesos");
            if (!cLetra.isEmpty())
                c.restringir("PEPE", false, "B", cId, cLetra);
            TFormMenuGestion w;
            w.setMenu(c.modulos(cEdicion, cLetra.isEmpty() ? QStringLiteral("ADMIN") : QStringLiteral("PEPE")));
            w.resize(1024, 768);
            w.oFolderResize->nAltoPantalla = 768;
            // The tab count is taken before the action, so the check below proves exactly one page
            // was added.
            const int n = w.oFolderProcesos->count();
            // Earlier messages are forgotten, so only what opening this page shows is checked.
            ui.olvidar();
            w.ejecutar(cAccion);
            EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
            // This is a hard stop because the checks that follow read the new current tab.
            ASSERT_EQ(w.oFolderProcesos->count(), n + 1);
            EXPECT_EQ(w.oFolderProcesos->tabText(w.oFolderProcesos->currentIndex()), pestana(cAccion));
            QWidget* p = w.oFolderProcesos->currentWidget();
            for (const auto& [b, cLetras] : botonesOperacion(p))
                EXPECT_EQ(b->isEnabled(), cLetra.isEmpty() || !cLetras.contains(cLetra)) << b->text().toStdString();
            // Only record pages carry cPermiso; panels are checked through their buttons instead.
            if (auto* f = qobject_cast<TfrmPadreFicha2*>(p)) {
                // The record page's own side menu applies the letter.
                EXPECT_EQ(f->cPermiso, cLetra);
            }
        }
    }
}

// The pages with rows and the dialogs, at 1024 x 768.
// Dues are chosen with the mouse as well as with the space bar: a double
// click on a row marks it (and another unmarks it), as the window system
// sends the clicks; the selection label counts it.
TEST(PantallasTesoreria, UnVencimientoSeEligeConElRaton)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    ASSERT_TRUE(c.sql(sqlFraCli("A", 7, "C1", 300) + sqlVtoT("SV", "A", 7, 1, 100, "C1") +
                      sqlVtoT("SV", "A", 7, 2, 200, "C1")));
    VentanaGestion v(c.p);
    TFormMenuGestion& w = v.w;
    ASSERT_TRUE(w.ejecutar(QStringLiteral("FPanelCobros")));
    auto* f = qobject_cast<TFormPadreCobPag*>(w.oFolderProcesos->currentWidget());
    ASSERT_NE(f, nullptr);
    f->oBtnBuscar->click();
    // Both dues must be listed; invoice bands may add further rows.
    ASSERT_GE(f->oBrw->nLen(), 2);
    // A row of a due (not a band of its invoice): the last one.
    const int nFila = f->oBrw->nLen();
    QWidget* vp = f->oBrw->viewport();
    // The model index is zero-based, so row nFila is index nFila - 1; column 2 gives a point
    // inside a data cell.
    const QPoint pt = f->oBrw->visualRect(f->oBrw->model()->index(nFila - 1, 2)).center();
    auto dobleClic = [&] {
        const QPointF pg = vp->mapToGlobal(QPointF(pt));
        // Press, release, double click, release: the same order the window system uses for a
        // double click, so the browse sees a real one.
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                               QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(pt), pg, Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &e);
        }
        // Events are flushed so any queued handling of the clicks is done before the checks.
        QApplication::processEvents();
    };
    dobleClic();
    // The first double click marks exactly the clicked row, and the label shows a count of one.
    EXPECT_EQ(f->oBrwSelect->aSelectedRows, QList<int>{nFila});
    EXPECT_TRUE(f->oSeleccion->text().contains(QStringLiteral("(1)"))) << f->oSeleccion->text().toStdString();
    dobleClic();
    // A second double click on the same row clears the mark.
    EXPECT_TRUE(f->oBrwSelect->aSelectedRows.isEmpty());
    // The space bar on the current row does the same.
    f->oBrw->setFocus();
    // The space bar acts on the current row, so the cursor is moved to nFila first.
    f->oBrw->GoTo(nFila);
    TECLA(f->oBrw, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(f->oBrwSelect->aSelectedRows, QList<int>{nFila});
    // One click on a row's record selector marks it (and shows the tick there).
    QHeaderView* oSelector = f->oBrw->verticalHeader();
    ASSERT_TRUE(oSelector->isVisible());
    // The point is halfway across the header and in the middle of its first section, which is row
    // 1's selector.
    const QPoint ps(oSelector->width() / 2, oSelector->sectionViewportPosition(0) + oSelector->sectionSize(0) / 2);
    CLIC(oSelector->viewport(), ps);
    QApplication::processEvents();
    // Marks keep their order: nFila from the space bar, then row 1 from the selector, which also
    // becomes the current row.
    EXPECT_EQ(f->oBrwSelect->aSelectedRows, (QList<int>{nFila, 1}));
    EXPECT_EQ(f->oBrw->nAt(), 1);
    EXPECT_TRUE(f->oSeleccion->text().contains(QStringLiteral("(2)"))) << f->oSeleccion->text().toStdString();
    // The capture returns its list of layout errors, and none is allowed.
    EXPECT_TRUE(CAPTURA1024X768(f, QStringLiteral("panel_cobros_seleccion_1024x768")).isEmpty());
    CLIC(oSelector->viewport(), ps);
    QApplication::processEvents();
    // Clicking the same selector again unmarks row 1 only.
    EXPECT_EQ(f->oBrwSelect->aSelectedRows, QList<int>{nFila});
}

TEST(PantallasTesoreria, PagesAndDialogsAt1024x768)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    // Invoice 7 has dues of 100 and 200, the second of type L with document L-1, and 40 collected
    // on the first; invoice 8 of 50 has one due of type R; supplier invoice 20 has one due of 120
    // of type H.
    ASSERT_TRUE(c.sql(sqlFraCli("A", 7, "C1", 300) + sqlVtoT("SV", "A", 7, 1, 100, "C1") +
                      sqlVtoT("SV", "A", 7, 2, 200, "C1", "L", "L-1") + sqlCobroT("SV", "A", 7, 1, 40) +
                      sqlFraCli("A", 8, "C2", 50) + sqlVtoT("SV", "A", 8, 1, 50, "C2", "R") +
                      sqlFraPro("A", 20, "P1", 120) + sqlVtoT("EC", "A", 20, 1, 120, "P1", "H")));
    VentanaGestion v(c.p);
    TFormMenuGestion& w = v.w;
    // Each action opens a further tab, and the checks read the page that is current after it.
    for (const char* cAccion : {"FPanelCobros", "FPanelPagos", "FTesoreria", "FBancosTPV"}) {
        SCOPED_TRACE(cAccion);
        ASSERT_TRUE(w.ejecutar(QString::fromLatin1(cAccion)));
        QWidget* p = w.oFolderProcesos->currentWidget();
        if (auto* f = qobject_cast<TFormPadreCobPag*>(p)) {
            // Collected dues and dues with a document are included, so the browse is not empty.
            f->oIncluirCobrados->setChecked(true);
            f->oConDocumento->setChecked(true);
            f->oBtnBuscar->click();
            EXPECT_GT(f->oBrw->nLen(), 0);
            EXPECT_TRUE(f->oResultado->text().startsWith(QStringLiteral("Resultado:")));
            // Nothing selected: the row under the cursor is not taken for one.
            f->oBrw->GoTo(1);
            ui.olvidar();
            f->oBtnPartir->click();
            EXPECT_TRUE(ui.vio(TMantPadreCobPag::MSG_SELECCIONE));
            f->oBtnCobrar->click();
            EXPECT_TRUE(ui.vio(f->oTmant->oTextos.cDebeElegirUno));
            // Exactly the two complaints, with no further message.
            EXPECT_EQ(ui.vistos().size(), 2u);
        } else if (auto* b = p->findChild<TEdit*>(QStringLiteral("BANCO_ctabanco"))) {
            // The account number shown in its groups, kept as its 20 digits.
            EXPECT_EQ(b->cPicture(), TFormBancos::MASCARA_CCC);
            b->setValue(QStringLiteral("12345678010123456789"));
            // The 20 digits are shown in groups of 4, 4, 2 and 10.
            EXPECT_EQ(b->text(), QStringLiteral("1234-5678-01-0123456789"));
            EXPECT_EQ(b->value().toString(), QStringLiteral("12345678010123456789"));
            // Typing nine digits gives "1234-5678-0": the validator inserts a dash after the
            // fourth and eighth digits.
            QString cTecleado = QStringLiteral("123456780");
            int nPos = int(cTecleado.size());
            ASSERT_NE(b->validator(), nullptr);
            EXPECT_EQ(b->validator()->validate(cTecleado, nPos), QValidator::Acceptable);
            EXPECT_EQ(cTecleado, QStringLiteral("1234-5678-0"));
            // 20 digits plus 3 dashes need at least 23 characters.
            EXPECT_GE(b->maxLength(), 23);
        } else if (auto* t = qobject_cast<TFormPanelTesoreria*>(p)) {
            t->oCuenta->setCurrentIndex(1); // 572000000
            t->oBtnBuscar->click();
            EXPECT_EQ(t->oTmant.cCuenta, QStringLiteral("572000000"));
            EXPECT_GT(t->oBrw->nLen(), 0);
        }
        QCoreApplication::processEvents();
        // The page as the main window shows it on a 1024 x 768 screen.
        const QStringList aErrores = CAPTURA1024X768(p, QStringLiteral("tesoreria_%1_1024x768").arg(cAccion));
        EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(" | ").toStdString();
    }
    // Two treasury accounts; the dialogs below get these as their choices.
    const QStringList aCuentas{"570000000 - Caja general efectivo", "572000000 - Banco general"};
    // One due of 100 with 40 collected and 60 pending, in the shape each dialog below reads.
    // "filas" holds the single row shown by the breakdown dialog.
    const QVariantMap d{{"modo", "cobrar"},
                        {"tercero", "C1 - Cliente Uno"},
                        {"vencimiento", "A / 7 / 1"},
                        {"importe", QVariant::fromValue(TDecimal(100))},
                        {"cobrado", QVariant::fromValue(TDecimal(40))},
                        {"pendiente", QVariant::fromValue(TDecimal(60))},
                        {"fecha", QDate(2026, 6, 30)},
                        {"ccaja", "572000000"},
                        {"documento", "A"},
                        {"partir", QVariant::fromValue(TDecimal(40))},
                        {"multiple", true},
                        {"tipo", "L"},
                        {"titulo", "Desglose Vtos. COBRO [C1-Cliente Uno] Fecha:30/06/2026"},
                        {"clientes", true},
                        {"filas", QVariantList{QVariantMap{{"codigo", "C1"},
                                                           {"rsocial", "Cliente Uno"},
                                                           {"seriefac", "A"},
                                                           {"numfac", 7},
                                                           {"nvto", 2},
                                                           {"numdoc", "L-1"},
                                                           {"fvto", QDate(2026, 6, 30)},
                                                           {"ptsvto", QVariant::fromValue(TDecimal(200))},
                                                           {"ptscobra", QVariant::fromValue(TDecimal(0))},
                                                           {"ptspend", QVariant::fromValue(TDecimal(200))}}}}};
    {
        TFormCobrar f(d, aCuentas);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cobrar Vencimiento"));
        EXPECT_EQ(f.oBtnCobrar->text(), QStringLiteral("&Cobrar"));
        // ccaja 572000000 selects the matching entry, the second one.
        EXPECT_EQ(f.oCaja->currentText(), aCuentas.at(1));
        f.show();
        EXPECT_TRUE(CAPTURA1024X768(&f, "tesoreria_cobrar_1024x768").isEmpty());
        QVariantMap r;
        // leer writes the dialog's values into r, so the preselected account and date come back
        // unchanged.
        f.leer(r);
        EXPECT_EQ(r.value("ccaja").toString(), QStringLiteral("572000000"));
        EXPECT_EQ(r.value("fecha").toDate(), QDate(2026, 6, 30));
    }
    {
        TFormAsignaDocCobro f(d, TMantPadreCobPag::tiposCobPag(), aCuentas);
        f.show();
        EXPECT_TRUE(CAPTURA1024X768(&f, "tesoreria_asignar_1024x768").isEmpty());
        QVariantMap r;
        f.leer(r);
        // The type given in d is kept as the selected type.
        EXPECT_EQ(r.value("tipo").toString(), QStringLiteral("L"));
    }
    {
        TFormImportePartir f(d);
        f.show();
        EXPECT_TRUE(CAPTURA1024X768(&f, "tesoreria_partir_1024x768").isEmpty());
        // Below the collected amount: refused and reset.
        f.oImporte->setValor(TDecimal(30));
        ui.olvidar();
        EXPECT_FALSE(f.validar());
        EXPECT_TRUE(ui.vio(TMantPadreCobPag::MSG_PARTIR_IMPOSIBLE));
        EXPECT_EQ(S(f.oImporte->valor().toString(2)), "40.00");
        // 70 lies between the 40 collected and the due's 100, so it is accepted.
        f.oImporte->setValor(TDecimal(70));
        EXPECT_TRUE(f.validar());
    }
    for (bool lTransferencia : {false, true}) {
        QVariantMap m{{"transferencia", lTransferencia}, {"cuenta", "572000000"}, {"tipo", "S"}};
        TFormTesoreriaNuevoMov f(m, aCuentas, 9);
        f.show();
        const QStringList aErrores =
            CAPTURA1024X768(&f, lTransferencia ? "tesoreria_entrecuentas_1024x768" : "tesoreria_nuevomov_1024x768");
        EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(" | ").toStdString();
        if (lTransferencia) {
            EXPECT_EQ(f.oRotuloCuenta->text(), QStringLiteral("CUENTA TESORERIA DESTINO"));
            // The panel's own account 572000000 is left out of the destinations, leaving one of
            // the two.
            EXPECT_EQ(f.oTesoreria->count(), 1); // not the panel's own account
        } else {
            f.oContable->setText("629.1");
            // "629.1" becomes the nine-digit account 629000001: zeros fill the gap at the dot
            // between 629 and 1.
            f.expandirCuenta();
            EXPECT_EQ(f.oContable->text(), QStringLiteral("629000001"));
        }
    }
    {
        TFormTesoreriaDesgloseVtos f(d);
        f.show();
        // One row, from the single entry in d's "filas".
        EXPECT_EQ(f.oBrw->nLen(), 1);
        EXPECT_TRUE(CAPTURA1024X768(&f, "tesoreria_desglose_1024x768").isEmpty());
    }
    {
        // The generic search: its filters and its advanced search.
        TFormScanCliPendientes f(c.con());
        f.show();
        QApplication::processEvents();
        // Resizing to the design size makes the capture measure the dialog as designed.
        f.resize(f.nOrgWidth, f.nOrgHeight); // its design size, as on a 1024 x 768 screen
        // C1 (invoice 7) and C2 (invoice 8) both have pending dues.
        EXPECT_EQ(f.oBrowse->nLen(), 2);
        // The search dialogs are designed at 1022 x 664 without their frame.
        QStringList aErrores = CAPTURA1024X768(&f, "tesoreria_clientes_pendientes_1024x768");
        // The size complaint is dropped here because the size is checked directly against 1024 x
        // 768 below.
        aErrores.removeAll(QStringLiteral("no cabe en 1024x768"));
        EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(" | ").toStdString();
        EXPECT_LE(f.width(), 1024);
        EXPECT_LE(f.height(), 768);
        // The name filter "Cliente D" matches only C2, whose name leer then reports.
        f.oNombre->setText("Cliente D");
        f.oBtnBusca->click();
        ASSERT_EQ(f.oBrowse->nLen(), 1);
        QVariantMap r;
        f.leer(r);
        EXPECT_EQ(r.value("codigoc").toString(), QStringLiteral("C2"));
        EXPECT_EQ(r.value("nombre").toString(), QStringLiteral("Cliente Dos"));
        f.oNombre->setText(QString());
        // The advanced search on "dos" also finds one client once the name filter is cleared.
        f.oEditAvanza->setText("dos");
        f.oBtnAvanza->click();
        ASSERT_EQ(f.oBrowse->nLen(), 1);
        // Text with a quote and statement separators matches no client, and the cliente table
        // still holds C2 afterwards.
        f.oEditAvanza->setText("'; DROP TABLE cliente; --");
        f.oBtnAvanza->click();
        EXPECT_EQ(f.oBrowse->nLen(), 0);
        EXPECT_EQ(c.valor("SELECT count(*) FROM cliente WHERE codigoc = 'C2'"), QStringLiteral("1"));
    }
    {
        // Each bank is given as (id, code, name); GoTo(2) makes the second one current, so nId
        // returns 2.
        TFormScanBancos f({{1, "572000001", "Banco del Pueblo"}, {2, "572000002", "Caja Rural"}});
        f.show();
        EXPECT_TRUE(CAPTURA1024X768(&f, "tesoreria_bancos_busca_1024x768").isEmpty());
        f.oBrw->GoTo(2);
        EXPECT_EQ(f.nId(), 2);
    }
}

// The bank rules: a code that exists, wrong control digits with the right
// ones in the message, the balance.
TEST(PantallasTesoreria, BankChecks)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    ASSERT_TRUE(c.sql("INSERT INTO banco (cbanco, nbanco, ctabanco) VALUES ('572000001', 'Banco del Pueblo', '')"));
    TMantBancos b(c.con());
    // A code already held by a bank is refused with MSG_EXISTE.
    EXPECT_FALSE(b.validCodigo("572000001"));
    EXPECT_TRUE(ui.vio(TMantBancos::MSG_EXISTE));
    EXPECT_TRUE(b.validCodigo("572000002"));
    const qint64 nId = c.valor("SELECT id FROM banco").toLongLong();
    // Passing the bank's own id accepts its existing code, as when that bank is edited.
    EXPECT_TRUE(b.validCodigo("572000001", nId)); // its own code
    struct Caso {
        const char* cCcc;
        bool lBien;
        QString cMensaje;
    };
    // Cases: 20 digits with valid control digits; an empty number, which is accepted; the control
    // digits 01 changed to 02, which names the right ones, 01, after a line break; and 19 digits,
    // which gives the bare error.
    for (const Caso& k : {Caso{"12345678010123456789", true, ""}, Caso{"", true, ""},
                          Caso{"12345678020123456789", false,
                               TMantBancos::MSG_ERRONEA + QStringLiteral("\r\n") + TMantBancos::MSG_DIGITO + "01"},
                          Caso{"1234567801012345678", false, TMantBancos::MSG_ERRONEA}}) {
        SCOPED_TRACE(k.cCcc);
        ui.olvidar();
        EXPECT_EQ(TMantBancos::validCuenta(k.cCcc), k.lBien);
        if (k.lBien) {
            EXPECT_TRUE(ui.vistos().empty());
        } else {
            ASSERT_EQ(ui.vistos().size(), 1u);
            EXPECT_EQ(ui.vistos().front().texto, k.cMensaje);
            // Every refusal uses the bank warning title.
            EXPECT_EQ(ui.vistos().front().titulo, TMantBancos::TITULO_ATENCION_BANCO);
        }
    }
    // Balance 100 plus a movement of -30.5 gives 69.50.
    EXPECT_EQ(TMantBancos::saldoActual(TDecimal(100), TDecimal::val("-30.5")).toString(2), "69.50");
    const auto a = b.lista();
    ASSERT_EQ(a.size(), 1);
    // lista returns tuples with the bank code as their second element.
    EXPECT_EQ(std::get<1>(a.first()), QStringLiteral("572000001"));
    // The bank is a treasury account.
    EXPECT_TRUE(c.p.getAcuentasTesoreriaBancosTexto().join('|').contains("572000001"));
}

// The account statement through its starter layout: rows, descriptions and
// totals in the PDF read back by pdftotext.
TEST(PantallasTesoreria, StatementPrintsThroughItsStarterLayout)
{
    PREPARA_CONTA(c);
    RelojFijo oReloj;
    GuionPrueba ui;
    // Invoice 1 of 80 with dues of 50 and 30 for C1, and the second due collected into 572000000.
    ASSERT_TRUE(c.sql(sqlFraCli("A", 1, "C1", 80) + sqlVtoT("SV", "A", 1, 1, 50, "C1", "T", "", 0, "2026-03-01") +
                      sqlVtoT("SV", "A", 1, 2, 30, "C1", "T", "", 0, "2026-03-20") +
                      sqlCobroT("SV", "A", 1, 2, 30, "572000000", "2026-03-05")));
    TMantPanelTesoreria t(c.con(), 9);
    t.cCuenta = QStringLiteral("572000000");
    // The browse must be loaded before datosInforme can return its rows.
    ASSERT_TRUE(t.loadBrowse());
    // Filter values under the names that the layout's filter memory reads.
    const TCamposInforme aFiltros{{"cuentabanco", TValor("572000000")},
                                  {"cuentanombre", TValor("Banco general")},
                                  {"fecha1", TValor("01/01/2026")},
                                  {"fecha2", TValor("31/12/2026")},
                                  {"saldorealant", TValor(TDecimal(0))},
                                  {"saldoteoricoant", TValor(TDecimal(0))}};
    QList<TCamposInforme> aFilas;
    for (const QVariantMap& f : t.datosInforme()) {
        TCamposInforme x;
        for (auto it = f.begin(); it != f.end(); ++it) {
            TValor v;
            // Decimals and dates keep their types so the layout can format them; every other value
            // is passed as text.
            if (it.value().userType() == qMetaTypeId<TDecimal>())
                v = TValor(it.value().value<TDecimal>());
            else if (it.value().typeId() == QMetaType::QDate)
                v = TValor(it.value().toDate());
            else
                v = TValor(it.value().toString());
            x.append({it.key(), v});
        }
        aFilas << x;
    }
    QString cTexto;
    // The helper can fail fatally, so the test stops there instead of checking text that was never
    // produced.
    ASSERT_NO_FATAL_FAILURE(imprimirConDiseno(QStringLiteral("cajbanco_Extracto de caja o banco.lst"),
                                              QStringLiteral("oMemFiltrosInforme"), aFiltros, aFilas, cTexto));
    // 80,00 is the invoice's total written with a decimal comma; the other strings prove that the
    // heading, both kinds of line and the totals band were printed.
    for (const char* t : {"Extracto de 572000000 Banco general", "Pend. Fra:A/", "Cobro Fra:A/", "80,00", "Totales"})
        EXPECT_TRUE(cTexto.contains(QString::fromUtf8(t))) << t << "\n" << cTexto.toStdString();
}
