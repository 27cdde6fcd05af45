// The dispatcher's actions as the program installs them: screens of later
// versions answer "Opción no disponible" whichever way they are reached
// (menu, technician buttons, touch buttons, the console key) and open
// nothing; the shell's own dialogs open with the option's letter; the
// maintenance run asks its questions; the building pass shows nothing; and
// a window whose menu offers no "Salir" can still be closed.
#include "MenusPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "db/TCatalogo.h"
#include "db/TIniEmpresa.h"
#include "db/forms/TFormEmpresas.h"
#include "exchange/TImportArt.h"
#include "shell/TCatalogoMenu.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "app/TAplicacion.h"
#include "documents/forms/TFormMantSeries.h"
#include "publicity/forms/TFormListaPubli.h"
#include "publicity/forms/TFormVisorFilesPubli.h"
#include "shell/forms/TFormMenuGestion.h"
#include "shell/forms/TFormMenuTACTILbalanza.h"
#include "shell/forms/TFormUsuarios.h"
#include "reports/ApoyoInformes.h"
#include "reports/TEntornoInformes.h"
#include "reports/forms/TFormAnalisisEmp.h"
#include "reports/forms/TFormInformes.h"
#include "reports/forms/TFormMantInformes.h"
#include "ui/TBrowse.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QDialog>
#include <QApplication>

namespace {

// Every action of every edition's menu (technician mode included).
QStringList accionesDeLosMenus()
{
    QStringList a;
    for (const TEdicion& e : EDICIONES())
        for (bool lTecnico : {false, true}) {
            QList<TGrupoMenu> g;
            GRUPOSEDICION(e.cCodigo, lTecnico, &g);
            for (const TGrupoMenu& grupo : g)
                for (const TEntradaMenu& x : grupo)
                    if (!x.cAccion.isEmpty() && !a.contains(x.cAccion))
                        a << x.cAccion;
        }
    return a;
}

// How many "Opción no disponible" boxes, titled "Atención", were shown.
int noDisponibles(const GuionPrueba& ui)
{
    int n = 0;
    for (const TMensajeVisto& v : ui.vistos())
        n += v.texto == TFmenus::MSG_NO_DISPONIBLE && v.titulo == TITULO_ATENCION;
    return n;
}

QPushButton* botonTecnico(TFormMenuGestion& w, const QString& cCaption)
{
    for (QPushButton* b : w.aBotonesTecnico)
        if (b->text() == cCaption)
            return b;
    return nullptr;
}

} // namespace

TEST(Acciones, LoQueAunNoSeHaConstruidoRespondeNoDisponible)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    TFormMenuGestion w;
    w.setMenu(c.modulos("REDARURIZU"));
    // The shell's own work: its dialogs, the maintenance run, leaving.
    const QStringList aConstruidas{"util_mant_usuarios", "util_mant_empresas", "util_limpiar_databases", "FSeries",
                                   "Salir", "util_mantinformes",
                                   // system tools
                                   "util_backup", "util_restore", "util_infosystem", "util_datoemp",
                                   // exchange between locations
                                   "util_envrec",
                                   // master data
                                   "FArticuMini", "FArticu", "FFamilias", "FClientes", "FProveedores", "FObras", "FAlmacenes",
                                   "FAlmacenesmov", "util_import_txt", "FTallas",
                                   // clinic
                                   "FPacientes", "FCompanias", "FProfesionales",
                                   "FTratamientos", "FDiagnosticos", "FCalendarCitas", "FLlegadaPac", "FSalaEspera",
                                   "util_tareas",
                                   // point of sale
                                   "util_configtpv", "FCobrosPendientesTPV", "FTicketsTPV", "FCierreCaja", "FMovCaja",
                                   "Ftpvtactilrest",
                                   // production
                                   "Ffabricar", "Fordenfab", "FnecesidadFabrica", "Fpaneltraza",
                                   // hospitality
                                   "FNotasComanda",
                                   // customer documents
                                   "FGenFraCli", "FPedidoVenta", "FAlbaranVenta", "FFacturaVenta",
                                   "FGenFCliFerti", "FVendedores", "inf_ventabe",
                                   // purchases
                                   "FPedidoCompra", "FAlbaranCompra", "FFacturaCompra",
                                   // accounting
                                   "FcreaAsientosGestion", "Fcierre", "FplanContable", "Fdiarioasientos",
                                   "FpanelBalances",
                                   // treasury
                                   "FPanelCobros", "FPanelpagos", "FPanelPagos", "FTesoreria", "FBancosTPV",
                                   "FRemesasCobro",
                                   // tax agency
                                   "util_sii",
                                   // web shop
                                   "zorvwebshop",
                                   // data exchange
                                   "util_enlacea3", "util_import_vantoraold"};
    QStringList aAcciones = accionesDeLosMenus();
    // The buttons of the main windows and of the blind menu.
    for (const char* b : {"Ftpvtactilrest", "Ffabricar", "FObras", "util_envrec", "FArticuMini", "FFamilias",
                          "FNotasComanda", "FTallas", "FClientes", "FCierreCaja", "util_configtpv", "util_datoemp"})
        if (!aAcciones.contains(QString::fromUtf8(b)))
            aAcciones << QString::fromUtf8(b);
    ASSERT_GT(aAcciones.size(), 120);
    for (const QString& a : aAcciones) {
        // Report entries print through the report runner (its own tests).
        if (aConstruidas.contains(a) || a == u"inf_etiart" || !TFmenus::codigoInforme(a).isEmpty())
            continue;
        SCOPED_TRACE(a.toStdString());
        ui.olvidar();
        // Actions of the dispatcher's own that wait for a screen run and answer the same.
        EXPECT_EQ(w.ejecutar(a), a == u"util_import_vantora");
        EXPECT_EQ(noDisponibles(ui), 1);
        EXPECT_EQ(ui.vistos().size(), 1u);
        EXPECT_FALSE(w.hayFichasAbiertas());
    }
    EXPECT_TRUE(TFmenus::registrada("util_mant_usuarios"));
    EXPECT_TRUE(TFmenus::registrada("UTIL_MANT_EMPRESAS"));
}

TEST(Acciones, BotonesDeLaVentanaDeTrabajoPosterior)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.sql("SET search_path TO empresa_empresa; INSERT INTO articu (codart) VALUES ('40484')");
    oP->lTecnico = true;
    TFormMenuGestion w;
    w.setMenu(c.modulos("ZEDUDIDIZA"));
    oP->bEjecutarAccion = [&w](const QString& a) { w.ejecutar(a); };
    ACTIVAR(&w);
    // "Obras" opens the works page; "Artículos" the card of article 40484.
    INSTALARMODULOSQT();
    // "Import Art" asks its two questions and reads its file (missing here: said once).
    {
        QPushButton* b = botonTecnico(w, QStringLiteral("Import Art"));
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isHidden());
        ui.olvidar();
        ui.responder(false);
        ui.responder(false);
        b->click();
        EXPECT_EQ(noDisponibles(ui), 0);
        ASSERT_EQ(ui.vistos().size(), 3u) << ui.textos().join(" | ").toStdString();
        EXPECT_EQ(ui.vistos().at(0).texto, TImportArt::MSG_TIPO_TIENDA);
        EXPECT_EQ(ui.vistos().at(1).texto, TImportArt::MSG_BORRAR);
        EXPECT_TRUE(ui.vistos().at(2).texto.startsWith(TImportArt::MSG_NO_ABRE));
        EXPECT_TRUE(ui.sinRespuestasPendientes());
    }
    ui.olvidar();
    botonTecnico(w, "Obras")->click();
    // "Enviar" opens the exchange window (modal: closed as soon as it shows).
    {
        QString cAbierta;
        QTimer t;
        t.setInterval(20);
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                t.stop();
                cAbierta = d->objectName();
                d->reject();
            }
        });
        t.start();
        botonTecnico(w, "Enviar")->click();
        t.stop();
        EXPECT_EQ(cAbierta, QStringLiteral("TFormEnviaRecibe"));
    }
    EXPECT_EQ(w.oFolderProcesos->tabText(w.oFolderProcesos->currentIndex()), QStringLiteral("Obras"));
    botonTecnico(w, "Artículos")->click();
    EXPECT_EQ(w.oFolderProcesos->count(), 2);
    auto* oFicha = qobject_cast<TfrmPadreFicha2*>(w.oFolderProcesos->currentWidget());
    ASSERT_NE(oFicha, nullptr);
    EXPECT_TRUE(oFicha->lConsulta());
    EXPECT_EQ(noDisponibles(ui), 0);
    // The touch-sale button.
    ui.olvidar();
    // The touch-sale button runs the touch-sale action (the screen it opens
    // is tested with the point of sale); a stand-in notes the call.
    bool lTactil = false;
    TFmenus::registrar(QStringLiteral("Ftpvtactilrest"), [&lTactil](TFmenus&) { lTactil = true; });
    w.oBtnMenuTPVTactil->click();
    EXPECT_TRUE(lTactil);
    EXPECT_EQ(noDisponibles(ui), 0);
    // "Permisos" answers about the article entry.
    ui.olvidar();
    botonTecnico(w, "Permisos")->click();
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_TRUE(ui.vistos().front().texto.contains(TFormMenuGestion::MSG_ARTICULOS_SI));
    oP->bEjecutarAccion = nullptr;
    oP->lTecnico = false;

    // The scale window: its sale key runs the touch-sale action, its
    // "Fabricar" key the order-serving screen, its publicity key the
    // publicity list and its switch the customer-display viewer.
    TFormMenuTACTILbalanza b;
    ACTIVAR(&b);
    ui.olvidar();
    lTactil = false;
    b.oFlatBtn2->click();
    TFormListaPubli* oLista = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<TFormListaPubli*>(w); l && l->isVisible())
            oLista = l;
    ASSERT_NE(oLista, nullptr);
    EXPECT_EQ(oLista->windowTitle(), TFormListaPubli::TITULO);
    oLista->oBtnSalir->click();
    b.oFlatBtn1->click();
    {
        AccionFalsa aFabricar("Ffabricar");
        b.oFlatBtn4->click();
        EXPECT_EQ(aFabricar.nVeces, 1);
    }
    b.oSwitch2->setChecked(true);
    EXPECT_TRUE(lTactil);
    EXPECT_EQ(noDisponibles(ui), 0);
    EXPECT_TRUE(b.oSwitch2->isChecked());
    EXPECT_EQ(b.oSwitch2->text(), TFormMenuTACTILbalanza::TEXTO_PUBLI_ON);
    auto* oVisor = qobject_cast<TFormVisorFilesPubli*>(b.oVisorPubli);
    ASSERT_NE(oVisor, nullptr);
    EXPECT_TRUE(oVisor->isVisible());
    b.oSwitch2->setChecked(false);
    EXPECT_EQ(b.oVisorPubli, nullptr);
    EXPECT_EQ(b.oSwitch2->text(), TFormMenuTACTILbalanza::TEXTO_PUBLI_OFF);
    INSTALARMODULOSQT();
}

TEST(Acciones, DialogosDeLaConchaConLaLetraDeLaOpcion)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "B", "(10-13)", "M"); // companies: no new ones
    c.restringir("CAJA", true, "B", "(10-14)", "C");  // users: consult only
    c.restringir("PEPE", false, "B", "(1-8)", "N");    // series: no changes or deletions
    TFormMenuGestion w;
    w.setMenu(c.modulos("ZEREZU", "PEPE"));

    const struct {
        const char* cAccion;
        const char* cTitulo;
        QList<bool> aBotones; // new, copy/user, modify, delete
    } aCasos[] = {
        {"util_mant_empresas", "Empresas", {false, false, true, true}},
        {"util_mant_usuarios", "Configuración de usuarios y accesos", {false, false, false, false}},
        {"FSeries", "Mantenimiento de Series de la aplicación", {true, false, false, false}},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cAccion);
        QString cTitulo;
        QList<bool> aBotones;
        auto lHecho = ALABRIRMODAL([&](QWidget* d) {
            cTitulo = d->windowTitle();
            if (auto* e = qobject_cast<TFormEmpresas*>(d)) {
                EXPECT_GT(e->oBrw->nLen(), 0);
                aBotones = {e->oBtnNueva->isEnabled(), e->oBtnDuplicar->isEnabled(), e->oBtnModificar->isEnabled(),
                            e->oBtnBorrar->isEnabled()};
            } else if (auto* m = qobject_cast<TFormMantSeries*>(d)) {
                aBotones = {m->oBtnNueva->isEnabled(), false, m->oBtnModificar->isEnabled(),
                            m->oBtnBorrar->isEnabled()};
            } else if (auto* u = qobject_cast<TFormUsuarios*>(d)) {
                aBotones = {u->oBtnGrupo->isEnabled(), u->oBtnUsuario->isEnabled(), u->oBtnModificar->isEnabled(),
                            u->oBtnBorrar->isEnabled()};
            }
            static_cast<TForm*>(d)->done(IDCANCEL);
        });
        EXPECT_TRUE(w.ejecutar(QString::fromUtf8(k.cAccion)));
        EXPECT_TRUE(*lHecho);
        EXPECT_EQ(cTitulo, QString::fromUtf8(k.cTitulo));
        EXPECT_EQ(aBotones, k.aBotones);
    }
    // Without a letter every button of the companies works.
    TFormEmpresas f(c.p.oZorvConexion.get(), c.p.oMySQL.get());
    f.setPermiso(QString());
    EXPECT_TRUE(f.oBtnNueva->isEnabled() && f.oBtnDuplicar->isEnabled() && f.oBtnModificar->isEnabled() &&
                f.oBtnBorrar->isEnabled());
    f.setPermiso("n");
    EXPECT_TRUE(f.oBtnNueva->isEnabled() && !f.oBtnModificar->isEnabled() && !f.oBtnBorrar->isEnabled());
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(" | ").toStdString();
}

TEST(Acciones, LimpiarBasesDeDatosDesdeElMenu)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.p.oIniEmpresa = std::make_unique<TIniEmpresa>(c.p.oMySQL.get(), QStringLiteral("empresa_empresa"),
                                                    TCatalogo::tablasEmpresa());
    TFormMenuGestion w;
    w.setMenu(c.modulos("ZEREZU"));
    // Declined at the first question: nothing else is asked or done.
    ui.responder(false);
    EXPECT_TRUE(w.ejecutar("util_limpiar_databases"));
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos()[0].texto, TIniEmpresa::TEXTO_CONFIRMA_MANTENIMIENTO);
    EXPECT_EQ(ui.vistos()[0].titulo, "Atención");
    // Structures only: the second question is "Decida...", and the run ends well.
    ui.olvidar();
    ui.responder(true);
    ui.responder(true);
    EXPECT_TRUE(w.ejecutar("util_limpiar_databases"));
    ASSERT_GE(ui.vistos().size(), 3u);
    EXPECT_EQ(ui.vistos()[1].texto, TIniEmpresa::TEXTO_SOLO_ESTRUCTURAS);
    EXPECT_EQ(ui.vistos()[1].titulo, "Decida...");
    EXPECT_EQ(ui.vistos().back().texto, TIniEmpresa::TEXTO_FIN_MANTENIMIENTO);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

TEST(Acciones, ElPaseDeConstruccionNoAbreNiMuestraNada)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "N", "(1-3)");
    c.restringir("PEPE", false, "B", "(1-1)", "C");
    AccionFalsa aClientes("FClientes"), aArticulos("FArticuMini");
    auto m = c.modulos("ZEREZU", "PEPE");
    TFormMenuGestion w;
    w.setMenu(m);
    for (const char* a : {"FClientes", "FArticuMini", "FRemesasCobro", "inf_tarifas"}) {
        SCOPED_TRACE(a);
        TFmenus f(&w);
        f.lEjecuta = false;
        EXPECT_FALSE(f.run(QString::fromUtf8(a)));
    }
    EXPECT_EQ(aClientes.nVeces + aArticulos.nVeces, 0);
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}

TEST(Acciones, SinSalirEnElMenuLaVentanaSePuedeCerrar)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "N", "(100)");
    const struct {
        const char* cEdicion;
        const char* cUsuario;
        bool lCierra;
    } aCasos[] = {
        {"ZEREZU", "ADMIN", false},    // leaves through "Salir"
        {"VOVIVAZIRA", "ADMIN", true}, // no menu at all
        {"ZEREZU", "PEPE", true},      // "Salir" barred to the user
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(std::string(k.cEdicion) + "/" + k.cUsuario);
        TFormMenuGestion w;
        auto m = c.modulos(k.cEdicion, k.cUsuario);
        w.setMenu(m);
        w.show();
        EXPECT_EQ(w.menuConSalir(), !k.lCierra);
        EXPECT_EQ(w.windowFlags().testFlag(Qt::WindowCloseButtonHint), k.lCierra);
        EXPECT_EQ(w.close(), k.lCierra);
        EXPECT_EQ(w.isVisible(), !k.lCierra);
        if (!k.lCierra) {
            // Another user without "Salir": the close box comes, the window stays shown.
            m->reloadMenu("PEPE");
            EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
            EXPECT_TRUE(w.isVisible());
            m->reloadMenu("ADMIN");
            EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
            EXPECT_FALSE(w.close());
            // "Salir" ends it.
            EXPECT_TRUE(w.ejecutar("Salir"));
            EXPECT_FALSE(w.isVisible());
        }
    }
}

TEST(Acciones, PantallasDeInformesDesdeElMenu)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    TEntornoPrueba e;
    e.backend.aImpresoras = {QStringLiteral("PRUEBA")};
    GuionPrueba ui;
    INSTALARMODULOSQT();
    ENTORNOINFORMES().oConfig = c.p.oZorvConexion.get();
    ENTORNOINFORMES().oEmpresa = c.p.oMySQL.get();
    c.p.lTecnico = true;
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "B", "(10-4)", "C"); // layouts: consult only
    TFormMenuGestion w;
    w.setMenu(c.modulos("ZEREZU", "PEPE"));
    c.p.oModulos->lTecnico = true;
    oP->bEjecutarAccion = [&w](const QString& a) { w.ejecutar(a); };

    // The layout maintenance with the option's letter: nothing that changes layouts.
    QStringList aBotones;
    auto lHecho = ALABRIRMODAL([&](QWidget* d) {
        if (auto* f = qobject_cast<TFormMantInformes*>(d))
            for (QPushButton* b : f->aBotones)
                if (!b->isHidden())
                    aBotones << b->text();
        static_cast<TForm*>(d)->done(IDCANCEL);
    });
    EXPECT_TRUE(w.ejecutar(QStringLiteral("util_mantinformes")));
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(aBotones, (QStringList{"Exportar", "Exportar Todos", "Salir"}));

    // A report entry opens the report page of its kind in the process folder.
    ASSERT_TRUE(c.p.oZorvConexion->exec(QStringLiteral("INSERT INTO informes (nombre, letiqueta, titulo, informe) VALUES "
                                                       "('lfamart', false, 'Familias', $1)"),
                                        {TValor(QByteArray("[Informe]\nFormato=vantora-informe 1\nTipo=lista\n"
                                                           "[UserSection]\nTITULO=Familias\nQUERY=SELECT 1\n"))}));
    EXPECT_TRUE(w.ejecutar(QStringLiteral("inf_lfamart")));
    auto* p = qobject_cast<TFormInformes*>(w.oFolderProcesos->currentWidget());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->cNameInforme, QStringLiteral("lfamart"));
    EXPECT_EQ(p->oTitulo->text(), QStringLiteral("Familias"));
    p->salir();

    // The management window's technician button opens the business analysis.
    QString cTitulo;
    lHecho = ALABRIRMODAL([&](QWidget* d) {
        cTitulo = d->windowTitle();
        static_cast<TForm*>(d)->done(IDCANCEL);
    });
    ACTIVAR(&w);
    QPushButton* b = botonTecnico(w, QStringLiteral("Analisis Empresa"));
    ASSERT_NE(b, nullptr);
    b->click();
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(cTitulo, TAnalisisEmp::TITULO);
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(" | ").toStdString();
    oP->bEjecutarAccion = nullptr;
    ENTORNOINFORMES() = TEntornoInformes();
}
