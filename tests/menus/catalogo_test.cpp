// The menu catalogue: every edition builds its whole menu; the option ids of
// every edition are compared with the stored snapshot (they are kept in
// table accesos, so a change is a fault); the top-level groups follow each
// edition's order; every action of the menus is one the dispatcher offers.
#include "support/GuionPrueba.h"
#include "shell/TCatalogoMenu.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>
#include "RutasPrueba.h"

namespace {

// A model of the edition as start-up builds it (no database: no restrictions).
TModulos modulo(const QString& cEdicion, bool lTecnico = false)
{
    TModulos m(nullptr, cEdicion);
    m.lTecnico = lTecnico;
    return m;
}

// Gives one line per model entry, in model order: edition, id, caption, action and P for a popup
// (empty otherwise), joined by tabs. These lines are the format of the stored snapshot file, so a
// change to the fields or their order changes every line of it. For example, a popup (1) captioned
// &Uno with no action becomes five fields, the fourth empty and the fifth P.
QStringList lineasMenu(const QString& cEdicion)
{
    TModulos m = modulo(cEdicion);
    // The model's entries are read only after this call has filled them.
    m.Cargaopcs(true);
    QStringList a;
    // The edition code is handed to the model unchanged; the technician flag is set afterwards, on
    // the copy that is returned.
    for (const TEntradaMenu& e : m.aMenu)
        a << QStringList{cEdicion, e.cId, e.cCaption, e.cAccion, e.lPopup ? QStringLiteral("P") : QString()}.join(
                 u'\t');
    return a;
}

// The captions of the level-1 entries in model order, that is, the groups of the top-level bar.
// The first test also compares their count with the children of the tree's root.
QStringList barra(const QString& cEdicion)
{
    TModulos m = modulo(cEdicion);
    m.Cargaopcs(true);
    QStringList a;
    for (const TEntradaMenu& e : m.aMenu)
        if (NIVELOPCION(e.cId) == 1)
            a << e.cCaption;
    return a;
}

// Edition codes in the order of EDICIONES; every loop over editions below goes through this list,
// so the snapshot lines keep that order too.
QStringList codigos()
{
    QStringList a;
    for (const TEdicion& e : EDICIONES())
        a << e.cCodigo;
    return a;
}

// Every action the dispatcher offers, as the screens of the program are named.
const QStringList kAcciones{
    // record-card pages
    "FPacientes", "FCompanias", "FProfesionales", "FTratamientos", "FDiagnosticos", "FArticuMini", "FArticu", "FClientes",
    "FProveedores", "FObras", "FAlmacenesMov", "FVendedores", "FBancosTPV", "FPedidoVenta", "FAlbaranVenta",
    "FFacturaVenta", "FTicketsTPV", "FCierreCaja", "FPedidoCompra", "FAlbaranCompra", "FFacturaCompra",
    "FRemesasCobro", "Fordenfab", "Fdiarioasientos",
    // pages
    "FFamilias", "FPanelCobros", "FPanelPagos", "FTesoreria", "FPanelTraza", "FpanelBalances", "util_SII",
    // dialogs and windows
    "FCalendarCitas", "FLlegadaPac", "FSalaEspera", "FNotasComanda", "FTallas", "FAlmacenes", "util_import_txt",
    "FSeries", "FGenFraCli", "FGenFCliFerti", "Ftpvtactilrest", "FMovCaja", "FnecesidadFabrica", "util_datoemp",
    "util_configtpv", "util_mantinformes", "util_backup", "util_restore", "util_tareas", "util_envrec",
    "util_import_vantoraold", "util_infosystem", "util_mant_empresas", "util_mant_usuarios", "util_enlacea3",
    "Fcierre", "FplanContable", "Ffabricar",
    // work of their own
    "inf_ventabe", "inf_etiart", "FCobrosPendientesTPV", "zorvwebshop", "util_import_vantora", "Salir",
    "util_limpiar_databases", "FcreaAsientosGestion"};

// An action counts as known if it has a report code. Otherwise it must match a name of kAcciones
// ignoring case. So FAlmacenesmov, as the CF record-card menu spells it, is accepted through
// FAlmacenesMov.
bool accionConocida(const QString& a)
{
    if (!TFmenus::codigoInforme(a).isEmpty())
        return true;
    for (const QString& k : kAcciones)
        if (k.compare(a, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

TEST(CatalogoMenu, CadaEdicionConstruyeSuMenuEntero)
{
    // Collects what the code shows to the user; the check at the end of the test expects that
    // building every edition showed nothing.
    GuionPrueba ui;
    for (const QString& e : codigos()) {
        SCOPED_TRACE(e.toStdString());
        TModulos m = modulo(e);
        // Create must succeed for every edition code; a failure stops this test rather than going
        // on with a model that was not built.
        ASSERT_TRUE(m.Create());
        EXPECT_EQ(m.getTituloModulo(), TITULOEDICION(e) + QStringLiteral(" Versión 7.1.0 Release 01250318"));
        // The tree holds every entry of the model, each under its popup.
        m.Cargaopcs(true);
        int nEntradas = 0;
        // std::function rather than a bare lambda, because the walk calls itself for each child.
        // Separators are counted but their ids are not checked against the level.
        std::function<void(const TNodoMenu&, int)> contar = [&](const TNodoMenu& n, int nNivel) {
            for (const TNodoMenu& h : n.aHijos) {
                ++nEntradas;
                if (!h.lSeparador) {
                    EXPECT_EQ(NIVELOPCION(h.cId), nNivel) << h.cId.toStdString();
                }
                contar(h, nNivel + 1);
            }
        };
        // The tree is built from the model just loaded above, so the counts below compare the tree
        // with that same model.
        ASSERT_TRUE(m.CreaOmenu());
        contar(m.oMenu, 1);
        // Each tree node, separators included, must stand for exactly one model entry; a dropped
        // or duplicated entry changes the count.
        EXPECT_EQ(nEntradas, m.aMenu.size());
        // The root's children must be as many as the level-1 entries, so no top-level entry ends
        // up nested.
        EXPECT_EQ(m.oMenu.aHijos.size(), barra(e).size());
    }
    EXPECT_TRUE(ui.textos().isEmpty()) << ui.textos().join(" | ").toStdString();
}

TEST(CatalogoMenu, IdsDeOpcionIgualesALaInstantanea)
{
    QStringList aActual;
    for (const QString& e : codigos())
        aActual << lineasMenu(e);

    // If the snapshot cannot be opened, the expected list stays empty and the size check below
    // fails.
    QFile f((rutas::pruebas() + QStringLiteral("/menus/menu_ediciones.txt")));
    QStringList aEsperado;
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream s(&f);
        // UTF-8 on both reading and writing, because captions hold accented letters.
        s.setEncoding(QStringConverter::Utf8);
        while (!s.atEnd())
            aEsperado << s.readLine();
    }
    // Only on a mismatch, the current lines are written beside the test program. That file can be
    // compared with the stored snapshot, or can replace it when a change is wanted.
    if (aActual != aEsperado) {
        QFile o(QCoreApplication::applicationDirPath() + QStringLiteral("/menu_ediciones.txt"));
        if (o.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            QTextStream s(&o);
            s.setEncoding(QStringConverter::Utf8);
            for (const QString& l : aActual)
                s << l << '\n';
        }
    }
    // Sizes first, so the indexed loop stays in range; the message gives 1-based line numbers.
    ASSERT_EQ(aActual.size(), aEsperado.size());
    for (int i = 0; i < aActual.size(); ++i)
        EXPECT_EQ(aActual[i].toStdString(), aEsperado[i].toStdString()) << "línea " << i + 1;
}

TEST(CatalogoMenu, GruposDeCadaEdicionEnSuOrden)
{
    // Shared by three editions; ZADIVIDBAS differs from it only by lacking Com&pras.
    const QStringList kTactil{"&Fichas", "&T.P.V.", "Com&pras", "&Informes", "&Pedidos Internet", "&Utilidades",
                              "&Salir"};
    const struct {
        const char* cEdicion;
        QStringList aBarra;
    } aCasos[] = {
        {"ZADIVIDBAS", {"&Fichas", "&T.P.V.", "&Informes", "&Pedidos Internet", "&Utilidades", "&Salir"}},
        {"ZADIVIDFAB", kTactil},
        {"ZADIVIDTPV", kTactil},
        {"ZEDUDIDIZA", kTactil},
        {"ZIVUZE", {"&Fichas", "&T.P.V.", "Com&pras", "&Informes", "&Utilidades", "&Salir"}},
        {"ZEREZU",
         {"&Fichas", "&Contabilidad", "&Ventas", "Com&pras", "Co&bros/Pagos", "&T.P.V.", "&Informes",
          "&Pedidos Internet", "&Utilidades", "&Salir"}},
        {"ZEREZUTRAZA",
         {"&Fichas", "&Contabilidad", "&Ventas", "Com&pras", "Co&bros/Pagos", "&T.P.V.", "&Trazabilidad",
          "&Informes", "&Pedidos Internet", "&Utilidades", "&Salir"}},
        {"DURUROVAVUZ",
         {"&Fichas", "&Contabilidad", "&Ventas", "Com&pras", "Co&bros/Pagos", "&Fabrica", "&T.P.V.", "&Informes",
          "&Pedidos Internet", "&Utilidades", "&Salir"}},
        {"DURUROVAVUZBAS",
         {"&Fichas", "&Contabilidad", "&Ventas", "Com&pras", "Co&bros/Pagos", "&T.P.V.", "&Fabrica", "&Informes",
          "&Pedidos Internet", "&Utilidades", "&Salir"}},
        {"REDARURIZU",
         {"&Fichas", "&Obras", "&Contabilidad", "&Ventas", "Com&pras", "Co&bros/Pagos", "T.P.V. Tácti&l", "&T.P.V.",
          "&Fabrica", "&Informes", "&Pedidos Internet", "&Utilidades", "&Salir"}},
        {"DUZEDODERARI",
         {"&Fichas", "&Contabilidad", "&Ventas", "Com&pras", "Co&bros/Pagos", "&Trazabilidad", "&Informes",
          "&Pedidos Internet", "&Utilidades", "&Salir"}},
        {"DODEDODAZIZ",
         {"&Fichas", "&Contabilidad", "&Ventas", "Com&pras", "Co&bros/Pagos", "&T.P.V.", "&Fabrica", "&Informes",
          "&Pedidos Internet", "&Utilidades", "&Salir"}},
        {"FERTI", {"&Fichas", "&Ventas", "Com&pras", "&Informes", "&Utilidades", "&Salir"}},
        {"CLINICAS",
         {"&Pacientes", "&Compañías", "&Profesionales", "&Tratamientos", "&Diagnósticos", "&Calendario de Citas",
          "&Recepción Paciente", "&Sala de Espera", "&Informes", "&Utilidades", "&Salir"}},
        {"VOVIVAZIRA", {}},
    };
    // One case per edition: an edition added to EDICIONES fails here until its bar is listed. The
    // empty list expects VOVIVAZIRA to have no groups at all.
    ASSERT_EQ(std::size(aCasos), static_cast<size_t>(EDICIONES().size()));
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cEdicion);
        EXPECT_EQ(barra(QString::fromUtf8(c.cEdicion)), c.aBarra);
    }
}

TEST(CatalogoMenu, VariantesQueCambianEntradas)
{
    // Returns each entry with that id as caption|action, so a duplicated id shows as two items and
    // a missing one as an empty list.
    auto entradas = [](const TGrupoMenu& g, const QString& cId) {
        QStringList a;
        for (const TEntradaMenu& e : g)
            if (e.cId == cId)
                a << e.cCaption + u'|' + e.cAccion;
        return a;
    };
    // The touch bar lists the salesmen once, and comanda notes where others have a separator.
    const TGrupoMenu bar = MNUFICHAS(QStringLiteral("TPVTACTILBAR"));
    EXPECT_EQ(entradas(bar, "(1-7)"), QStringList{"&Vendedores|FVendedores"});
    EXPECT_EQ(entradas(bar, "(1-5)"), QStringList{"&Notas de comandas|FNotasComanda"});
    EXPECT_EQ(entradas(MNUFICHAS("PROOFICINA"), "(1-5)"), QStringList{"&Obras|FObras"});
    // FERTI's record cards have no (1-6) entry at all.
    EXPECT_EQ(entradas(MNUFICHAS("FERTI"), "(1-6)"), QStringList{});
    EXPECT_EQ(entradas(MNUFICHAS("CF"), "(1-9-2)"), QStringList{"&Movimiento entre Almacenes|FAlmacenesmov"});
    // The full article page in the editions with accounting only.
    for (const char* v : {"CF", "DURUROVAVUZBAS", "PROOFICINA"})
        EXPECT_EQ(entradas(MNUFICHAS(v), "(1-10)"), QStringList{"Artícu&los completo|FArticu"}) << v;
    for (const char* v : {"ZADIVIDBAS", "ZADIVIDTPV", "TPVTACTILBAR", "FERTI"})
        EXPECT_EQ(entradas(MNUFICHAS(v), "(1-10)"), QStringList{}) << v;
    // Purchases in the touch editions: only the manufacturing scale has delivery notes.
    EXPECT_EQ(entradas(MNUCOMPRA("TPVTACTILBAR", "ZADIVIDFAB"), "(4-2)"),
              QStringList{"&Albaranes recibidos|FAlbaranCompra"});
    EXPECT_EQ(entradas(MNUCOMPRA("TPVTACTILBAR", "ZADIVIDFAB"), "(4-3)"),
              QStringList{"&Facturas recibidas|FFacturaCompra"});
    // The scale without manufacturing has no (4-2) entry, and its (4-3) entry has a different
    // caption from the manufacturing scale.
    EXPECT_EQ(entradas(MNUCOMPRA("TPVTACTILBAR", "ZADIVIDTPV"), "(4-2)"), QStringList{});
    EXPECT_EQ(entradas(MNUCOMPRA("TPVTACTILBAR", "ZADIVIDTPV"), "(4-3)"),
              QStringList{"&Facturas de Compra|FFacturaCompra"});
    // The office point of sale has neither the touch sale nor the cash reports.
    const TGrupoMenu tpv = MNUTPV(QStringLiteral("ZEREZU"));
    // Neither (11-1) nor (11-5-1) is present in this edition, while (11-5-2) is.
    EXPECT_EQ(entradas(tpv, "(11-1)"), QStringList{});
    EXPECT_EQ(entradas(tpv, "(11-5-1)"), QStringList{});
    EXPECT_EQ(entradas(tpv, "(11-5-2)"), QStringList{"&Cierres de Caja|inftpv_cierresDeCaja"});
    EXPECT_EQ(entradas(MNUTPV("MODULOTPV"), "(11-6-9-3)"), QStringList{"Ventas por &Meses|inftpvgraf_ventaspormeses"});
    // Reports: the two report variants differ in accelerators only.
    EXPECT_EQ(entradas(MNUIVENTA("R"), "(9-2-4)"), QStringList{"&Resúmen Facturas Salida|inf_resfacc"});
    EXPECT_EQ(entradas(MNUIVENTA("CF"), "(9-2-4)"), QStringList{"Resúmen &Facturas Salida|inf_resfacc"});
    EXPECT_EQ(entradas(MNUICOBPAG("ZADIVIDBAS"), "(9-6)"), QStringList{});
    // The clinic's task manager only in technician mode.
    EXPECT_EQ(entradas(MNUUTILCLINICAS(false), "(10-7)"), QStringList{});
    EXPECT_EQ(entradas(MNUUTILCLINICAS(true), "(10-7)"), QStringList{"Gestor de Tareas|util_tareas"});
    EXPECT_EQ(entradas(MNUUTILZEREZUCINA(), "(10-99)"), QStringList{"Gestor de Tareas|util_tareas"});
    EXPECT_EQ(entradas(MNUUTILFERTI(), "(10-99)"), QStringList{});
}

TEST(CatalogoMenu, EdicionesDesconocidasYMenuVacio)
{
    for (const char* c : {"ZAZORADO", "ZORVPRO", "CARNE", "TVS", "", "zerezu "}) {
        SCOPED_TRACE(c);
        // A fresh collector per code, so front() below is the first message shown for that code
        // only.
        GuionPrueba ui;
        TModulos m = modulo(QString::fromUtf8(c));
        // "zerezu " is not an edition: codes are exact (only trimmed).
        EXPECT_FALSE(m.Create());
        EXPECT_TRUE(ui.vio(QStringLiteral("Módulo instalado erróneo.\r\nLlame al Servicio Técnico.")));
        EXPECT_EQ(ui.vistos().front().titulo, QStringLiteral("¡Atención!"));
    }
    GuionPrueba ui;
    // Surrounding spaces are trimmed, so this code is accepted; its edition builds with no groups,
    // and Create still succeeds.
    TModulos m = modulo(QStringLiteral(" VOVIVAZIRA "));
    ASSERT_TRUE(m.Create());
    EXPECT_TRUE(m.oMenu.aHijos.isEmpty());
}

TEST(CatalogoMenu, ModeloMalFormadoSeRechaza)
{
    GuionPrueba ui;
    TModulos m = modulo(QStringLiteral("ZEREZU"));
    // Two popups open, two levels dropped: well formed.
    m.aMenu = {{"(1)", "&Uno", "", true},
               {"(1-1)", "&Medio", "", true},
               {"(1-1-1)", "&Hondo", "FClientes", false},
               {"(2)", "&Dos", "Salir", false}};
    // Receives the message when building fails.
    QString cError;
    ASSERT_TRUE(m.CreaOmenu(&cError));
    ASSERT_EQ(m.oMenu.aHijos.size(), 2);
    EXPECT_EQ(m.oMenu.aHijos[0].aHijos[0].aHijos[0].cAccion, "FClientes");
    // More levels dropped than popups open.
    m.aMenu = {{"(1)", "&Uno", "", true},
               {"(1-1)", "&Medio", "FClientes", false},
               {"(1-1-1-1)", "&Hondo", "FClientes", false},
               {"(2)", "&Dos", "Salir", false}};
    // (1-1) is not a popup, yet (1-1-1-1) goes two levels below it, so no open popup can hold it.
    EXPECT_FALSE(m.CreaOmenu(&cError));
    // The message names the caption of the entry that could not be placed.
    EXPECT_EQ(cError, QStringLiteral("Error en la construcción del menú\r\n&Hondo"));
    // On failure the tree is left with no children instead of a half-built one.
    EXPECT_TRUE(m.oMenu.aHijos.isEmpty());
}

TEST(CatalogoMenu, TodaAccionDeLosMenusLaOfreceElDespachador)
{
    QSet<QString> aVistas;
    for (const QString& e : codigos())
        for (bool lTecnico : {false, true}) {
            // Both technician modes are walked, because some groups only hold entries such as the
            // task manager in one of them.
            QList<TGrupoMenu> g;
            ASSERT_TRUE(GRUPOSEDICION(e, lTecnico, &g));
            for (const TGrupoMenu& grupo : g)
                for (const TEntradaMenu& x : grupo) {
                    // Invariant of every entry: the action is empty exactly when the entry is a
                    // popup or has an empty caption.
                    EXPECT_EQ(x.cAccion.isEmpty(), x.lPopup || x.cCaption.isEmpty()) << x.cId.toStdString();
                    if (!x.cAccion.isEmpty())
                        aVistas.insert(x.cAccion);
                }
        }
    // The main windows' buttons and the blind menu.
    for (const char* c : {"Ftpvtactilrest", "Ffabricar", "FObras", "util_envrec", "FArticuMini", "FFamilias",
                          "FNotasComanda", "FTallas", "FClientes", "FCierreCaja", "util_configtpv", "util_datoemp"})
        aVistas.insert(QString::fromUtf8(c));
    // The set keeps each action once, whichever menus or edition it came from.
    for (const QString& a : aVistas)
        EXPECT_TRUE(accionConocida(a)) << a.toStdString();
    // Report actions map to their codes whatever the case.
    const struct {
        const char* cAccion;
        const char* cCodigo;
    } aInformes[] = {{"inf_asientosdesc", "descuad"},      {"formato_albarancli", "albcli"},
                     {"infpiensos_escandallo", "listfab"}, {"INFTPV_DIARIODETICKETS", "diariot"},
                     {"infclientespostales", "clipost"},   {"inf_citasprof", "clini_citasprof"},
                     {"FClientes", ""}};
    // FClientes has no report code, so it must be known through kAcciones instead.
    for (const auto& c : aInformes)
        EXPECT_EQ(TFmenus::codigoInforme(QString::fromUtf8(c.cAccion)), QString::fromUtf8(c.cCodigo)) << c.cAccion;
    // The number of report actions; adding or removing one changes it.
    EXPECT_EQ(TFmenus::accionesInforme().size(), 64);
}
