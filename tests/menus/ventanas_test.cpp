// The main windows: keys for the page in front, the console key, page
// changes and the last page closed, the touch buttons held while their
// action runs, the blind menu by work mode, the publicity switch, the
// touch-sale picture, and pictures of the windows at 1024 x 768 saved in the
// build folder.
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMENUpersiana.h"
#include "shell/forms/TFormMenuGestion.h"
#include "shell/forms/TFormMenuTACTILbalanza.h"
#include "shell/forms/TFormMenuTACTILhosteleria2.h"
#include "shell/forms/TFormUsuarios.h"
#include "shell/forms/TImagenesMenu.h"
#include "ui/TFormFolder.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

// A page that notes the keys it receives and its refreshes.
class PaginaPrueba : public TFormFolder {
    Q_OBJECT
public:
    explicit PaginaPrueba(QTabWidget* f, const QString& t) : TFormFolder(f, t) {}
    // Every key code that reaches keyPressEvent, in arrival order; the key test clears it before
    // each case and compares the whole list.
    QList<int> aTeclas;
    // Counts calls to refreshConsulta; the page-change test reads it before and after bringing
    // this page to the front.
    int nRefrescos = 0;
    // Q_INVOKABLE makes this callable by name through Qt's meta-object system; the page-change
    // test expects exactly one call each time this page becomes the current one.
    Q_INVOKABLE bool refreshConsulta()
    {
        ++nRefrescos;
        return true;
    }

protected:
    // Accepting every key keeps it from travelling on to the parent window, so what the test sees
    // here is only what the window forwarded.
    void keyPressEvent(QKeyEvent* e) override
    {
        aTeclas << e->key();
        e->accept();
    }
};

namespace {

struct Imagenes {
    // Hands the sources' resources/imagenes folder to ADDCARPETAIMAGENES; each test makes one of
    // these before any window, so the windows' pictures can be found.
    Imagenes() { ADDCARPETAIMAGENES((rutas::fuentes() + QStringLiteral("/resources/imagenes"))); }
};

// An action registered for the test and removed after it.
struct Accion {
    // Kept so the destructor removes exactly the name it registered.
    QString c;
    Accion(const QString& a, std::function<void(TFmenus&)> b) : c(a) { TFmenus::registrar(a, std::move(b)); }
    // Removing the action on scope exit keeps a lambda whose captures are gone from staying
    // registered for later tests.
    ~Accion() { TFmenus::quitar(c); }
};

// Puts a new test page into the window's process folder through oFolderResize and returns it, so
// the test can read the keys and refreshes it got.
PaginaPrueba* abrirPagina(TFormMenuBase& w, const QString& cTitulo)
{
    auto* p = new PaginaPrueba(w.oFolderProcesos, cTitulo);
    w.oFolderResize->addPest(p, true, false);
    return p;
}

void guardar(QWidget& w, const QString& cNombre)
{
    // Pending layout and paint events run first, so the grab shows the finished window.
    QApplication::processEvents();
    // The picture is written as cNombre.png in the test program's folder; a failed save reports
    // the full path.
    const QString cFichero = QCoreApplication::applicationDirPath() + u'/' + cNombre + QStringLiteral(".png");
    EXPECT_TRUE(w.grab().save(cFichero)) << cFichero.toStdString();
}

} // namespace

TEST(Ventanas, LasTeclasVanALaPaginaDelFrente)
{
    Imagenes i;
    GuionPrueba ui;
    TFormMenuGestion w;
    ACTIVAR(&w);
    int nConsola = 0;
    // Replaces the console hook: each call must come from this window and is counted, so the table
    // below can expect 0 or 1 per key.
    TFormMenuBase::bConsolaSQL = [&](QWidget* o) {
        EXPECT_EQ(o, &w);
        ++nConsola;
    };
    // No page: the window itself ignores every key, the menu key included.
    TECLA(&w, Qt::Key_F10);
    TECLA(&w, Qt::Key_Alt);
    EXPECT_EQ(w.menuBar()->activeAction(), nullptr);

    PaginaPrueba* p = abrirPagina(w, "Uno");
    // Focus on the window itself, so every key in the table passes through the window before it
    // reaches the page.
    w.setFocus();
    const struct {
        int nTecla;
        Qt::KeyboardModifiers nMods;
        QList<int> aPagina; // what the page receives
        int nConsola;
    } aCasos[] = {
        {Qt::Key_F10, Qt::NoModifier, {Qt::Key_F10}, 0},
        {Qt::Key_Alt, Qt::NoModifier, {Qt::Key_Alt, Qt::Key_F10}, 0}, // the menu key alone is F10
        {Qt::Key_F5, Qt::NoModifier, {Qt::Key_F5}, 0},
        {Qt::Key_F5, Qt::AltModifier, {}, 1},                           // the console, not the page
        {Qt::Key_Escape, Qt::NoModifier, {Qt::Key_Escape}, 0},
    };
    // Both the page's list and the console count are reset per case, so each row is checked on its
    // own.
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nTecla);
        p->aTeclas.clear();
        nConsola = 0;
        TECLA(&w, k.nTecla, k.nMods);
        EXPECT_EQ(p->aTeclas, k.aPagina);
        EXPECT_EQ(nConsola, k.nConsola);
        // In no case, the lone Alt included, may the menu bar take an active action.
        EXPECT_EQ(w.menuBar()->activeAction(), nullptr);
    }
    // Alt+F5 whatever has the focus inside the page.
    auto* oEdit = new QPushButton("x", p);
    oEdit->setFocus();
    nConsola = 0;
    TECLA(oEdit, Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(nConsola, 1);
    // The hook captures locals of this test by reference, so it is cleared before they go.
    TFormMenuBase::bConsolaSQL = nullptr;
}

TEST(Ventanas, CambioDePaginaYCierreDeLaUltima)
{
    Imagenes i;
    GuionPrueba ui;
    TFormMenuGestion w;
    int nTeclado = 0;
    // Counts how often the window asks to close the on-screen keyboard.
    TFormMenuBase::bCerrarTeclado = [&] { ++nTeclado; };
    // A new window starts with no pages.
    EXPECT_FALSE(w.hayFichasAbiertas());
    PaginaPrueba* a = abrirPagina(w, "A");
    PaginaPrueba* b = abrirPagina(w, "B");
    EXPECT_TRUE(w.oFolderProcesos->isVisibleTo(&w));
    w.oFolderProcesos->setCurrentWidget(b);
    const int nA = a->nRefrescos, nT = nTeclado;
    // Going from B to A must refresh A once and close the keyboard once.
    w.oFolderProcesos->setCurrentWidget(a);
    EXPECT_EQ(a->nRefrescos, nA + 1);
    EXPECT_EQ(nTeclado, nT + 1);
    // The last page closed hides the folder and closes the keyboard.
    a->Close();
    EXPECT_TRUE(w.oFolderProcesos->isVisibleTo(&w));
    const int nT2 = nTeclado;
    b->Close();
    // Anything the close queued runs before the checks.
    QApplication::processEvents();
    EXPECT_FALSE(w.hayFichasAbiertas());
    EXPECT_FALSE(w.oFolderProcesos->isVisibleTo(&w));
    // At least one more keyboard close, not exactly one.
    EXPECT_GT(nTeclado, nT2);
    // Cleared because the hook captures nTeclado by reference.
    TFormMenuBase::bCerrarTeclado = nullptr;
}

TEST(Ventanas, BotonesTactilesDesactivadosMientrasCorreLaAccion)
{
    Imagenes i;
    GuionPrueba ui;
    TFormMenuTACTILbalanza b;
    TFormMenuGestion g;
    QList<bool> aEstados;
    // The action records the enabled state of the buttons at the moment it runs; the expected
    // lists below give one entry per button recorded.
    Accion t("Ftpvtactilrest", [&](TFmenus&) {
        aEstados << b.oFlatBtn1->isEnabled() << b.oFlatBtn4->isEnabled() << g.oBtnMenuTPVTactil->isEnabled();
    });
    Accion f("Ffabricar", [&](TFmenus&) { aEstados << b.oFlatBtn1->isEnabled() << b.oFlatBtn4->isEnabled(); });
    b.oFlatBtn1->click();
    // Only the clicked window's buttons are off while its action runs; the management window's
    // button stays on.
    EXPECT_EQ(aEstados, (QList<bool>{false, false, true}));
    aEstados.clear();
    b.oFlatBtn4->click();
    EXPECT_EQ(aEstados, (QList<bool>{false, false}));
    aEstados.clear();
    g.oBtnMenuTPVTactil->click();
    // The management button disables only itself.
    EXPECT_EQ(aEstados, (QList<bool>{true, true, false}));
    // Every button is back on once its action has returned.
    EXPECT_TRUE(b.oFlatBtn1->isEnabled() && b.oFlatBtn4->isEnabled() && g.oBtnMenuTPVTactil->isEnabled());
    // The edition decides what shows.
    b.ajustar({TEleccionVentana::Tipo::TactilBalanza, {}, {}, false, false, true});
    EXPECT_TRUE(b.oFlatBtn4->isHidden());
    g.ajustar({TEleccionVentana::Tipo::Gestion, {}, QStringLiteral("LOGO_ZEDUDIDIZA"), true, true, false});
    EXPECT_FALSE(g.oBtnMenuTPVTactil->isHidden());
    EXPECT_TRUE(g.oLabel3->isHidden());
}

TEST(Ventanas, MenuPersianaSegunElModoDeTrabajo)
{
    Imagenes i;
    GuionPrueba ui;
    TPublic p;
    // The global oP points at this test's TPublic and is cleared at the end, before p is
    // destroyed.
    oP = &p;
    TFormMenuTACTILhosteleria2 w;
    QStringList aCorridas;
    bool lPersianaAbierta = false;
    // Builds an action that records its name, whether the blind menu is still the active modal
    // when it runs, and that it was given this window.
    auto nota = [&](const QString& a) {
        // The name is captured by value because the returned lambda outlives each call to nota.
        return [&, a](TFmenus& m) {
            aCorridas << a;
            lPersianaAbierta = qobject_cast<TFormMENUpersiana*>(QApplication::activeModalWidget()) != nullptr;
            EXPECT_EQ(m.oform, static_cast<TVentanaPrincipal*>(&w));
        };
    };
    Accion a1("FTallas", nota("FTallas")), a2("FNotasComanda", nota("FNotasComanda")),
        a3("Ftpvtactilrest", nota("Ftpvtactilrest"));
    // Per work mode, the text the blind menu's notes button must show and the action that button
    // must run.
    const struct {
        int nModo;
        const char* cTexto;
        const char* cAccion;
    } aCasos[] = {{TPublic::MODO_TIENDA, "Propiedades", "FTallas"},
                  {TPublic::MODO_COMIDA_RAPIDA, "Propiedades", "FTallas"},
                  {TPublic::MODO_BAR, "Notas comandas", "FNotasComanda"}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.nModo);
        // The work mode is stored in oConfiTPV as a TDecimal turned into a QVariant, the way the
        // blind menu reads it.
        p.oConfiTPV[QStringLiteral("nmodotrabajo")] = TValor(TDecimal(k.nModo)).toVariant();
        aCorridas.clear();
        QString cVisto;
        // Runs when the blind menu opens as a modal: the picture that opened it must be hidden
        // meanwhile, and the notes button is read and clicked.
        auto lHecho = ALABRIRMODAL([&](QWidget* d) {
            auto* f = qobject_cast<TFormMENUpersiana*>(d);
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(w.oImage1->isHidden());
            cVisto = f->oBtnNotas->text();
            f->oBtnNotas->click();
        });
        w.Image1Click();
        // lHecho is set only if a modal actually opened.
        EXPECT_TRUE(*lHecho);
        EXPECT_EQ(cVisto, k.cTexto);
        EXPECT_EQ(aCorridas, QStringList{k.cAccion});
        EXPECT_FALSE(lPersianaAbierta); // closed before the action runs
        EXPECT_FALSE(w.oImage1->isHidden());
    }
    // "TPV Táctil" runs with the blind menu left open behind.
    aCorridas.clear();
    // Clicks the "TPV Táctil" button and then closes the menu with IDCANCEL, because that button
    // leaves the menu open.
    auto lHecho = ALABRIRMODAL([&](QWidget* d) {
        for (QToolButton* b : d->findChildren<QToolButton*>())
            if (b->text() == "TPV Táctil")
                b->click();
        static_cast<TForm*>(d)->done(IDCANCEL);
    });
    w.Image1Click();
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(aCorridas, QStringList{"Ftpvtactilrest"});
    // True here: the action ran while the blind menu was still the active modal.
    EXPECT_TRUE(lPersianaAbierta);
    oP = nullptr;
}

TEST(Ventanas, InterruptorDePublicidadYFotoDelTPV)
{
    Imagenes i;
    GuionPrueba ui;
    TFormMenuTACTILbalanza w;
    int nCreados = 0, nTerminados = 0;
    // Creation and ending of the publicity viewer are replaced, so the switch can be tested with
    // plain QObjects and counted.
    TFormMenuTACTILbalanza::bCrearVisorPubli = [&](QWidget*) {
        ++nCreados;
        return new QObject;
    };
    TFormMenuTACTILbalanza::bTerminarVisorPubli = [&](QObject* o) {
        ++nTerminados;
        delete o;
    };
    EXPECT_FALSE(w.oSwitch2->isChecked());
    EXPECT_EQ(w.oSwitch2->text(), "Publicidad OFF");
    // Checking the switch creates one viewer and changes the text to ON.
    w.oSwitch2->setChecked(true);
    EXPECT_EQ(nCreados, 1);
    EXPECT_EQ(w.oSwitch2->text(), "Publicidad ON");
    QObject* oPrimero = w.oVisorPubli;
    // Unchecking ends the viewer and clears oVisorPubli.
    w.oSwitch2->setChecked(false);
    EXPECT_EQ(nTerminados, 1);
    EXPECT_EQ(w.oVisorPubli, nullptr);
    // Checking again creates a new viewer, so creation follows every switch-on.
    w.oSwitch2->setChecked(true);
    EXPECT_EQ(nCreados, 2);
    EXPECT_NE(w.oVisorPubli, nullptr);
    (void)oPrimero;

    // The scale model's picture as a thumbnail; the standard one when missing.
    QTemporaryDir d;
    // A 320 x 160 picture ends up as a 160 x 80 icon, half on each side.
    QImage img(320, 160, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(d.filePath("kbx_256px.bmp")));
    w.setFotoBotonTPV(d.filePath("kbx_256px.bmp"));
    EXPECT_EQ(w.oFlatBtn1->iconSize(), QSize(160, 80));
    w.setFotoBotonTPV(d.filePath("no_existe.bmp"));
    // A missing file falls back to a 128 x 128 icon.
    EXPECT_EQ(w.oFlatBtn1->iconSize(), QSize(128, 128));
    TFormMenuTACTILbalanza::bCrearVisorPubli = nullptr;
    // The window ends the running viewer when it goes.
}

TEST(Ventanas, LasImagenesQueNombranLasPantallasExisten)
{
    Imagenes i;
    GuionPrueba ui;
    QStringList a{
        // splash pictures and edition logos
        "AcercaDeInicio1", "AcercaDeOficina", "AcercaDeTesmora", "AcercaDeVantoraPro", "AcercaDeZadivids",
        "LOGO_DODEDODAZIZ", "LOGO_DURUROVAVUZ", "LOGO_VANTORAPRO", "LOGO_ZEDUDIDIZA", "LOGO_ZEREZUCINA",
        "LOGO_ZORVPROBAR", "1vantora",
        // the management window
        "Fondo_DURUROVAVUZ", "16_Pantalla", "pantalla-tactil_64x64", "mapaSpain3",
        // the touch windows and the blind menu
        "ayuda_96x96", "zadivid128x128", "20I_128px", "fabricar_96x96", "publicidad_96x96", "BANNER_ZADIVID",
        "Pest_Menu_5", "Entra_Bar_64x64", "linea", "Bola_Articulos64_3", "Bola_Familias64", "Bola_notas64",
        "Bola_Clientes64", "Bola_Tactil64_2", "PartirUnir64", "Bola_graficos64_1", "bola_Configurar64",
        "Bola_Datosemp64",
        // the users editor
        "grupo_16x16", "usuario_16x16"};
    // Adds the pictures that imagenPermiso gives for permissions 1 to 5.
    for (int n = 1; n <= 5; ++n)
        a << TFormUsuarios::imagenPermiso(n);
    // The menu pictures.
    TModulos m(nullptr, QStringLiteral("REDARURIZU"));
    ASSERT_TRUE(m.Create());
    // This edition has 13 menu pictures; the second member of each pair is the picture name
    // checked below.
    ASSERT_EQ(m.aBmpMenu.size(), 13);
    for (const auto& p : m.aBmpMenu)
        a << p.second;
    // Each name is checked separately, so a failure names the missing picture.
    for (const QString& c : a)
        EXPECT_TRUE(EXISTEIMAGENMENU(c)) << c.toStdString();
}

TEST(Ventanas, CapturasDeLasVentanasPrincipales)
{
    Imagenes i;
    GuionPrueba ui;
    TPublic p;
    oP = &p;
    // Each window with its own edition's menu.
    std::shared_ptr<TModulos> m;
    // Builds and creates the given edition's modules and shares them with oP, so the next window
    // is built with that edition's menu.
    auto edicion = [&](const QString& cEdicion) {
        m = std::make_shared<TModulos>(nullptr, cEdicion);
        ASSERT_TRUE(m->Create());
        p.oModulos = m;
    };
    edicion(QStringLiteral("REDARURIZU"));
    // Sets the same menu, title, footers and status on every window, sizes it to 1024 x 768 and
    // shows it with events processed, so the checks and pictures see it laid out.
    auto rellenar = [&](TFormMenuBase& w, const QString& cTitulo) {
        w.setMenu(m);
        w.setTitulo(cTitulo);
        w.setPieEmpresa("Empresa: EMPRESA");
        w.setPieUsuario("Usuario: ADMIN");
        w.setEstado("PC:123456789012  IP conexión:192.168.1.20:127.0.0.1  [" + m->cNombreModulo + "]");
        w.resize(1024, 768);
        w.show();
        QApplication::processEvents();
    };
    {
        TFormMenuGestion w;
        rellenar(w, m->getTituloModulo());
        w.setTextoEmpresaActual("Empresa Actual:  FRUTAS Y VERDURAS LA HUERTA, S.L.");
        w.ajustar({TEleccionVentana::Tipo::Gestion, {}, QStringLiteral("LOGO_VANTORAPRO"), false, false, false});
        // This edition shows 13 top-level menus.
        EXPECT_EQ(w.menuBar()->actions().size(), 13);
        // The status line with a whole terminal identity (30 digits) and a
        // long edition code: the edition shows whole at its end, and the
        // whole line is in its tooltip.
        const QString cEstado = QStringLiteral("PC:123456789012345678901234567890  IP conexión:192.168.100.200:"
                                               "servidor-principal.local  [DUZEDODERARI]");
        w.setEstado(cEstado);
        QApplication::processEvents();
        // The long status line is shortened, yet it still ends with the whole edition code, keeps
        // the full line in its tooltip and fits the label's width.
        EXPECT_TRUE(w.oItemTerminal->text().endsWith(QStringLiteral("[DUZEDODERARI]"))) << w.oItemTerminal->text().toStdString();
        EXPECT_EQ(w.oItemTerminal->toolTip(), cEstado);
        EXPECT_LE(w.oItemTerminal->fontMetrics().horizontalAdvance(w.oItemTerminal->text()), w.oItemTerminal->width());
        w.setEstado("PC:123456789012  IP conexión:192.168.1.20:127.0.0.1  [" + m->cNombreModulo + "]");
        QApplication::processEvents();
        // A short line fits, so it shows whole and equals its tooltip.
        EXPECT_EQ(w.oItemTerminal->text(), w.oItemTerminal->toolTip());
        // Nothing of the window lies outside its client area.
        EXPECT_LE(w.oBevel5->geometry().bottom(), w.oPanel->height());
        EXPECT_GE(w.oImageNombreModulo->y(), 0);
        guardar(w, "ventana_gestion_1024x768");
        QMenu* oFichas = w.menuBar()->actions().first()->menu();
        ASSERT_NE(oFichas, nullptr);
        // The first menu opens 20 px below the window's top-left corner so it can be pictured, and
        // is hidden afterwards.
        oFichas->popup(w.mapToGlobal(QPoint(0, 20)));
        guardar(*oFichas, "menu_fichas");
        oFichas->hide();
        p.lTecnico = true;
        // The window is set up again with the technician flag on.
        w.FormInitialize();
        // The folder as on a 1024 x 768 screen (the test screen is bigger).
        w.oFolderResize->nAltoPantalla = 768;
        TFmenus f(&w);
        // Opens an option through a TFmenus on this window and sets the title of the screen it
        // returns.
        RUNOPCION(f, {})->setTitleMant("Clientes");
        EXPECT_GE(w.oFolderProcesos->x(), 0);
        // The opened folder must fit horizontally inside the panel.
        EXPECT_LE(w.oFolderProcesos->geometry().right(), w.oPanel->width());
        guardar(w, "ventana_gestion_tecnico_ficha_1024x768");
        p.lTecnico = false;
    }
    {
        edicion(QStringLiteral("ZEDUDIDIZA"));
        TFormMenuGestion w;
        rellenar(w, "Vantora PRO - TPV");
        w.ajustar({TEleccionVentana::Tipo::Gestion, {}, QStringLiteral("LOGO_ZEDUDIDIZA"), true, true, false});
        guardar(w, "ventana_gestion_tpv_1024x768");
    }
    {
        edicion(QStringLiteral("ZADIVIDFAB"));
        TFormMenuTACTILbalanza w;
        rellenar(w, "Touch Vantora Scale - FAB");
        // The scale window shows 7 top-level menus and the bar window shows 6.
        EXPECT_EQ(w.menuBar()->actions().size(), 7);
        guardar(w, "ventana_balanza_1024x768");
    }
    {
        edicion(QStringLiteral("ZIVUZE"));
        TFormMenuTACTILhosteleria2 w;
        rellenar(w, "Vantora PRO - BAR");
        EXPECT_EQ(w.menuBar()->actions().size(), 6);
        guardar(w, "ventana_bar_1024x768");
        // In bar mode the blind menu shows its bar buttons; it is shown without a modal loop so
        // that it can be pictured.
        p.oConfiTPV[QStringLiteral("nmodotrabajo")] = TValor(TDecimal(TPublic::MODO_BAR)).toVariant();
        TFormMENUpersiana f(&w);
        f.show();
        guardar(f, "menu_persiana");
    }
    oP = nullptr;
}

#include "ventanas_test.moc"
#include "RutasPrueba.h"
