// The exchange window as the user meets it: opened from the menu of every
// edition that has it, with the option's letter; the lock that only the
// administrator code opens; the set-up dialog and the review list; and
// their pictures at 1024 x 768 with nothing cut off.
#include "EntornoEnvRec.h"

#include "app/TAplicacion.h"
#include "base/TRutas.h"
#include "db/TProceso.h"
#include "exchange/TPaqueteEnvRec.h"
#include "exchange/TenviarTPVtoCENTRAL.h"
#include "exchange/TrecibirTPVinCENTRAL.h"
#include "exchange/forms/TFormEnviaRecibe.h"
#include "exchange/forms/TFormFilesFTP.h"
#include "exchange/forms/TFormMantDestinos.h"
#include "masterdata/PantallasPrueba.h"
#include "support/FicherosPrueba.h"
#include "shell/TCatalogoMenu.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// Runs bAbrir; the exchange window it opens modally is handed to bVer and
// closed. False when no such window opened.
bool CONVENTANA(const std::function<void()>& bAbrir, const std::function<void(TFormEnviaRecibe*)>& bVer)
{
    // Set only from inside the timer callback, so it stays false when bAbrir returns without a
    // modal TFormEnviaRecibe ever becoming active.
    bool lVisto = false;
    // bAbrir blocks inside the window's own modal event loop, so the window can only be reached
    // from timer ticks that loop delivers; the timer polls every 20 ms until the window appears.
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
        // qobject_cast gives null for any other modal widget, such as a message box shown before
        // the window, so those ticks are skipped and polling goes on.
        auto* f = qobject_cast<TFormEnviaRecibe*>(QApplication::activeModalWidget());
        if (!f)
            return;
        // Stopped before bVer runs, so a later tick cannot enter this handler again while bVer or
        // End runs nested dialogs.
        t.stop();
        lVisto = true;
        bVer(f);
        // Ending the window with IDCANCEL ends its modal loop, which lets bAbrir return.
        f->End(IDCANCEL);
    });
    t.start();
    bAbrir();
    // Also covers the case where no window was found, so the timer stops as soon as bAbrir
    // returns.
    t.stop();
    return lVisto;
}

// Builds a management window whose menu comes from a TModulos for the given edition and login
// user; the same modules object is stored in the shared TPublic.
struct VentanaEnvRec {
    std::shared_ptr<TModulos> m;
    TFormMenuGestion w;
    VentanaEnvRec(TPublic& p, const QString& cEdicion, const QString& cUsuario = QStringLiteral("ADMIN"))
    {
        // Runs first, ahead of building the modules and setting the menu.
        INSTALARENVIARECIBEQT();
        // m is shared with p.oModulos, so the window and the code that reads p.oModulos see one
        // user and one edition.
        m = std::make_shared<TModulos>(p.oZorvConexion.get(), cEdicion);
        m->cUsuarioLogin = cUsuario;
        // A failed Create is recorded as a test failure, but the window is still built.
        EXPECT_TRUE(m->Create());
        p.oModulos = m;
        w.setMenu(m);
    }
};

} // namespace

TEST(TFormEnviaRecibe, CadaEdicionLaAbreDesdeSuMenu)
{
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    GuionPrueba ui;
    // The environment's temporary folder serves as the program home for the whole test and is
    // unset at the end.
    qputenv("VANTORA_HOME", e.dir.path().toUtf8());
    int nAbiertas = 0;
    for (const TEdicion& ed : EDICIONES()) {
        QList<TGrupoMenu> aGrupos;
        // Editions whose menu groups cannot be obtained are skipped rather than failed.
        if (!GRUPOSEDICION(ed.cCodigo, false, &aGrupos))
            continue;
        bool lEsta = false;
        // lEsta becomes true as soon as any entry of any group carries the util_envrec action.
        for (const TGrupoMenu& g : aGrupos)
            for (const TEntradaMenu& x : g)
                lEsta = lEsta || x.cAccion == u"util_envrec";
        if (!lEsta)
            continue;
        SCOPED_TRACE(ed.cCodigo.toStdString());
        VentanaEnvRec v(*e.p, ed.cCodigo);
        // Messages already seen are forgotten, so the check below sees only what this edition's
        // opening produced.
        ui.olvidar();
        const bool lAbierta = CONVENTANA([&] { v.w.ejecutar(QStringLiteral("util_envrec")); },
                                         [&](TFormEnviaRecibe* f) {
                                             // The title names Zadivids exactly when the edition
                                             // code contains ZADIVID, and not otherwise.
                                             EXPECT_EQ(f->oTitulo->text().contains("Zadivids"),
                                                       ed.cCodigo.contains("ZADIVID"));
                                             // The default ADMIN user has no letter on the option,
                                             // so receiving stays enabled.
                                             EXPECT_TRUE(f->oBtnRecibir->isEnabled());
                                         });
        EXPECT_TRUE(lAbierta);
        // The not-available message would mean the menu refused the action instead of opening the
        // window.
        EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
        ++nAbiertas;
    }
    // Requires at least 10 editions to carry the entry, so the loop cannot pass by skipping every
    // edition.
    EXPECT_GE(nAbiertas, 10);

    // With a letter the window only sends.
    for (const char* cLetra : {"C", "M", "N"}) {
        SCOPED_TRACE(cLetra);
        // Clears the test user's earlier access rows, creates the group and the user only when
        // missing (so each pass can repeat the script), then grants button access B on option
        // (10-98) with the letter as tipoboton.
        ASSERT_TRUE(e.p->oZorvConexion->exec(
            QStringLiteral("DELETE FROM accesos WHERE usuario = 'PEPE';"
                           "INSERT INTO grupos (grupo, empresa) SELECT 'ENV', 'EMPRESA' WHERE NOT EXISTS "
                           "(SELECT 1 FROM grupos WHERE grupo = 'ENV');"
                           "INSERT INTO usuario (usuario, grupo, empresa, clave) SELECT 'PEPE', 'ENV', "
                           "'EMPRESA', '' WHERE NOT EXISTS (SELECT 1 FROM usuario WHERE usuario = 'PEPE');"
                           "INSERT INTO accesos (grupo, usuario, tipoacceso, opcion, tipoboton) VALUES "
                           "('', 'PEPE', 'B', '(10-98)', '%1')")
                .arg(QString::fromLatin1(cLetra))));
        // Opens a ZEREZU window logged in as the test user just granted the letter.
        VentanaEnvRec v(*e.p, QStringLiteral("ZEREZU"), QStringLiteral("PEPE"));
        EXPECT_TRUE(CONVENTANA([&] { v.w.ejecutar(QStringLiteral("util_envrec")); }, [&](TFormEnviaRecibe* f) {
            EXPECT_EQ(f->cPermiso, QString::fromLatin1(cLetra));
            // For each of C, M and N receiving is disabled and sending is enabled; configuring is
            // enabled only for M.
            EXPECT_FALSE(f->oBtnRecibir->isEnabled());
            EXPECT_TRUE(f->oBtnEnviar->isEnabled());
            EXPECT_EQ(f->oBtnConfigurar->isEnabled(), *cLetra == 'M');
        }));
    }
    qunsetenv("VANTORA_HOME");
}

// The lock: group switches and the transport stay as the settings say until
// the administrator code (not the terminal identity) opens them.
TEST(TFormEnviaRecibe, BloqueoConCodigoDeAdministrador)
{
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    GuionPrueba ui;
    // Registers terminal T-TIENDA as location TIENDA1, with CENTRAL in both lists passed.
    e.ubicacion("T-TIENDA", "TIENDA1", {"CENTRAL"}, {"CENTRAL"});
    TFormEnviaRecibe f(e.con(), e.p->oZorvConexion.get(), "T-TIENDA", true, false, e.ajustes("T-TIENDA"));
    // A terminal without an administrator code is told where to set it; no
    // prompt that nothing could answer.
    ui.olvidar();
    // The lock is clicked before any administrator code exists; exactly one message must appear,
    // which rules out a prompt being shown as well.
    f.oBloqueo->click();
    EXPECT_TRUE(f.lBloqueado());
    EXPECT_TRUE(ui.vio(TFormEnviaRecibe::MSG_SIN_CLAVE_ADMIN));
    EXPECT_EQ(ui.vistos().size(), 1u);
    // The code is added after the window was built, and the later unlock with it succeeds, so the
    // window reads the code when the lock is clicked.
    e.p->oConfiTPV.insert("codigoadmin", "4321");
    EXPECT_EQ(S(f.windowTitle()), "Módulo Envía/Recibe");
    EXPECT_EQ(S(f.oTitulo->text()), "Sincronización de Zadivids con oficina");
    EXPECT_TRUE(f.lBloqueado());
    // While locked, the group switches are disabled.
    EXPECT_FALSE(f.oSwArticulos->isEnabled());
    EXPECT_EQ(S(f.oBanner->text()), "Envíos por Disco");
    // isVisibleTo is used because the window itself is never shown; the FTP group is hidden while
    // the transport is disk.
    EXPECT_FALSE(f.oGrupoFtp->isVisibleTo(&f));
    ui.olvidar();
    // Clicking the banner while locked only shows MSG_BLOQUEADA; the transport text does not
    // change.
    f.oBanner->click();
    EXPECT_TRUE(ui.vio(TFormEnviaRecibe::MSG_BLOQUEADA));
    EXPECT_EQ(S(f.oBanner->text()), "Envíos por Disco");
    // The identity shown on screen does not open it, nor an empty code, and
    // each refusal is told; the administrator code does.
    for (const char* c : {"T-TIENDA", ""}) {
        ui.olvidar();
        // Queues the answer for the next input prompt, which the lock's click opens.
        ui.responderEdit(QString::fromUtf8(c));
        f.oBloqueo->click();
        EXPECT_TRUE(f.lBloqueado());
        EXPECT_TRUE(ui.vio(TFormEnviaRecibe::MSG_CLAVE_NO_VALE)) << c;
    }
    // Surrounding spaces are trimmed before the comparison, since this padded answer unlocks.
    ui.responderEdit(QStringLiteral(" 4321 "));
    f.oBloqueo->click();
    EXPECT_FALSE(f.lBloqueado());
    EXPECT_EQ(S(f.oBloqueo->text()), "Modificación DESBLOQUEADA");
    // Once the window is unlocked, a checked switch reads "Enviar Artículos".
    f.oSwArticulos->setChecked(true);
    EXPECT_EQ(S(f.oSwArticulos->text()), "Enviar Artículos");
    f.oBanner->click();
    // Unlocked, the banner toggles the transport to Internet and shows the FTP group.
    EXPECT_EQ(S(f.oBanner->text()), "Envíos por Internet");
    EXPECT_TRUE(f.oGrupoFtp->isVisibleTo(&f));
    // Captured in the unlocked Internet state, so the FTP group is part of the picture.
    CAPTURAR(f, "TFormEnviaRecibe");
    // Nothing chosen to receive.
    f.oSwClientes->setChecked(true);
    f.oSwTickets->setChecked(true);
    ui.olvidar();
    EXPECT_FALSE(f.recibir());
    EXPECT_TRUE(ui.vio(MSG_NADA_SELECCIONADO));
    // A send by disk from the window.
    f.oBanner->click();
    f.oSwClientes->setChecked(false);
    f.oSwTickets->setChecked(false);
    // One article row, so the articles group has data to send.
    ASSERT_TRUE(e.sql("INSERT INTO articu (codart, descart) VALUES ('A1', 'Uno')"));
    ui.olvidar();
    EXPECT_TRUE(f.enviar());
    // Exactly one package named origin-destination-stamp lands in the exchange folder.
    EXPECT_EQ(QDir(e.carpeta()).entryList({"TIENDA1-CENTRAL-*.pkzer"}, QDir::Files).size(), 1);
    // Told when it ends, and where; the group's bar full.
    EXPECT_TRUE(ui.vio(TenviarTPVtoCENTRAL::MSG_FIN_ENVIO));
    // The end message shows the folder as an absolute path with native separators.
    EXPECT_TRUE(ui.vio(QDir::toNativeSeparators(QDir(e.carpeta()).absolutePath())));
    EXPECT_EQ(f.oMeterArticulos->value(), f.oMeterArticulos->maximum());
    // Checking that the maximum is above zero stops a bar left at 0 of 0 from passing as full.
    EXPECT_GT(f.oMeterArticulos->maximum(), 0);
    // The choices are kept when the window closes.
    f.End(IDOK);
    const TConfigEnviaRecibe c = TConfigEnviaRecibe::leer(e.ajustes("T-TIENDA"));
    EXPECT_TRUE(c.lEnviaArticu);
    EXPECT_FALSE(c.lEnviaClientes);
    EXPECT_FALSE(c.lEnviaInternet);
    // The settings file is written readable and writable by its owner only (0600).
    EXPECT_EQ(MODOFICHERO(e.ajustes("T-TIENDA")), 0600);
    // Every queued answer must have been used.
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// A send that finds no rows says so once, by disk as by FTP, and leaves
// nothing in the exchange folder.
TEST(TFormEnviaRecibe, SinDatosParaEnviar)
{
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    GuionPrueba ui;
    e.ubicacion("T-TIENDA", "TIENDA1", {"CENTRAL"}, {"CENTRAL"});
    // Empties every article table, so the articles group finds no rows.
    for (const QString& t : TPadreEnviaRecibe::tablasArticulos())
        ASSERT_TRUE(e.sql("DELETE FROM " + t));
    for (const bool lInternet : {false, true}) {
        SCOPED_TRACE(lInternet ? "internet" : "disco");
        // The settings are saved before the window is built, so the window starts from them in
        // both passes.
        TConfigEnviaRecibe c = TConfigEnviaRecibe::leer(e.ajustes("T-TIENDA"));
        c.lEnviaInternet = lInternet;
        c.lEnviaArticu = true;
        c.lEnviaClientes = false;
        c.lEnviaTickets = false;
        ASSERT_TRUE(c.guardar());
        TFormEnviaRecibe f(e.con(), e.p->oZorvConexion.get(), "T-TIENDA", false, true, e.ajustes("T-TIENDA"));
        f.oSwArticulos->setChecked(true);
        f.oSwClientes->setChecked(false);
        f.oSwTickets->setChecked(false);
        ui.olvidar();
        EXPECT_FALSE(f.enviar());
        // filter keeps every message that contains MSG_NO_HAY_DATOS; exactly one must appear per
        // pass, whatever the transport.
        EXPECT_EQ(ui.textos().filter(TenviarTPVtoCENTRAL::MSG_NO_HAY_DATOS).size(), 1) << S(ui.textos().join('|'));
        // Not even a partial package may be left in the folder.
        EXPECT_TRUE(QDir(e.carpeta()).entryList(QDir::Files).isEmpty());
    }
}

// While a package is applied each group's label and bar follow that group's
// tables, not the articles' ones.
TEST(TFormEnviaRecibe, RecibirMuestraCadaGrupo)
{
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    GuionPrueba ui;
    // T-CENTRAL is location CENTRAL, with an empty first list and TIENDA1 in the second.
    e.ubicacion("T-CENTRAL", "CENTRAL", {}, {"TIENDA1"});
    // Builds one table of the package: a list of column descriptors and a list of row arrays.
    const auto tabla = [](QJsonArray aEstructura, QJsonArray aFilas) {
        return QJsonObject{{"estructura", aEstructura}, {"filas", aFilas}};
    };
    QJsonObject t;
    // Two article rows, one client and one faccli row give the expected labels of 2 of 2, 1 of 1
    // and 1 of 1.
    t["articu"] = tabla({QJsonArray{"codart", "C", 13, 0}}, {QJsonArray{"A1"}, QJsonArray{"A2"}});
    t["cliente"] = tabla({QJsonArray{"codigoc", "C", 9, 0}}, {QJsonArray{"C1"}});
    t["faccli"] = tabla({QJsonArray{"tipodoc", "C", 2, 0}, QJsonArray{"seriefac", "C", 2, 0},
                         QJsonArray{"numfac", "N", 6, 0}, QJsonArray{"modulo", "C", 3, 0}},
                        {QJsonArray{"SV", "1", 5, "TPV"}});
    // Writes a package from TIENDA1 to CENTRAL, signed with CLAVE_PRUEBA, into the exchange
    // folder.
    ASSERT_TRUE(PAQUETEPYTHON(QJsonObject{{"tablas", t}, {"clave", CLAVE_PRUEBA}},
                              e.carpeta() + "TIENDA1-CENTRAL-20260301210000.pkzer"));
    TFormEnviaRecibe f(e.con(), e.p->oZorvConexion.get(), "T-CENTRAL", false, true, e.ajustes("T-CENTRAL"));
    // All switches are off, yet all three groups are applied below.
    for (QCheckBox* c : {f.oSwArticulos, f.oSwClientes, f.oSwTickets})
        c->setChecked(false);
    // If the pending-files dialog is shown, it is accepted.
    ui.responderDialogo(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [](QVariantMap&) { return 1; });
    EXPECT_TRUE(f.recibir()) << S(ui.textos().join('|'));
    EXPECT_TRUE(f.oLabArticulos->text().startsWith("Restaurado 2 de 2")) << S(f.oLabArticulos->text());
    EXPECT_TRUE(f.oLabClientes->text().startsWith("Restaurado 1 de 1")) << S(f.oLabClientes->text());
    EXPECT_TRUE(f.oLabTickets->text().startsWith("Restaurado 1 de 1")) << S(f.oLabTickets->text());
    // Each bar ends at its group's row count: 2 for articles and 1 for the others.
    EXPECT_EQ(f.oMeterArticulos->value(), 2);
    for (QProgressBar* b : {f.oMeterClientes, f.oMeterTickets})
        EXPECT_EQ(b->value(), 1);
    // The faccli row really reached the database, not only the labels.
    EXPECT_EQ(e.numero("SELECT count(*) FROM faccli"), 1);
}

TEST(TFormMantDestinos, NombreDestinosYClaves)
{
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    GuionPrueba ui;
    // T-NUEVO has no stored location, so the name starts at UBICACION.
    TFormMantDestinos f(e.p->oZorvConexion.get(), "T-NUEVO", e.ajustes("T-NUEVO"));
    EXPECT_EQ(S(f.oNombre->text()), "UBICACION");
    f.oNombre->setText("MI TIENDA");
    ui.olvidar();
    // A name containing a space is refused with MSG_NOMBRE_MAL.
    EXPECT_FALSE(f.validarNombre());
    EXPECT_TRUE(ui.vio(TPaqueteEnvRec::MSG_NOMBRE_MAL));
    f.oNombre->setText("tienda1");
    // Lowercase is accepted and upper-cased in the field.
    EXPECT_TRUE(f.validarNombre());
    EXPECT_EQ(S(f.oNombre->text()), "TIENDA1");
    ui.responderEdit(QStringLiteral("central"));
    EXPECT_TRUE(f.anadirDestino());
    ui.responderEdit(QStringLiteral("CEN-TRAL"));
    // A name with a hyphen is refused; package names use the hyphen between origin, destination
    // and stamp.
    EXPECT_FALSE(f.anadirDestino());
    EXPECT_EQ(f.oLista->count(), 1);
    f.oLista->setCurrentRow(0);
    ui.responderEdit(QStringLiteral("la clave compartida"));
    // The key is set for the destination in the selected row.
    EXPECT_TRUE(f.claveDestino());
    ui.olvidar();
    // A folder that does not exist is refused, and the field falls back to C:\.
    f.ponerCarpeta(e.dir.path() + "/no-existe");
    EXPECT_TRUE(ui.vio(TFormMantDestinos::MSG_NO_CARPETA));
    EXPECT_EQ(S(f.oCarpeta->text()), "C:\\");
    f.ponerCarpeta(e.carpeta());
    f.oUsuario->setText("tienda");
    f.oClave->setText("secreto");
    CAPTURAR(f, "TFormMantDestinos");
    // salir saves; cargar then reads back what was stored.
    EXPECT_TRUE(f.salir());
    TUbicacionEnvRec u;
    ASSERT_TRUE(TUbicacionEnvRec::cargar(e.p->oZorvConexion.get(), "T-NUEVO", u));
    EXPECT_EQ(S(u.cNombre), "TIENDA1");
    // The destination typed in lowercase is stored upper-cased.
    EXPECT_EQ(u.aDestinos, QStringList({"CENTRAL"}));
    EXPECT_EQ(S(u.cPath), S(e.carpeta()));
    // The FTP password column in mantdestinos is left blank; the password goes to the settings
    // file, as checked below.
    EXPECT_EQ(S(e.p->oZorvConexion->valor("SELECT passftp FROM mantdestinos WHERE nidpc = 'T-NUEVO'").toTexto().trimmed()),
              "");
    const TConfigEnviaRecibe c = TConfigEnviaRecibe::leer(e.ajustes("T-NUEVO"));
    EXPECT_EQ(S(c.cPassFtp), "secreto");
    // The shared key is kept per destination in the settings file.
    EXPECT_EQ(S(QString::fromUtf8(c.clave("CENTRAL"))), "la clave compartida");
    EXPECT_EQ(MODOFICHERO(e.ajustes("T-NUEVO")), 0600);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// A location that only receives lists the ones that send to it by their
// keys alone: a package of such an origin is received, and without its key
// it is refused. The default folder is kept as it was written.
TEST(TFormMantDestinos, ClavesDeOrigenesQueNoSonDestinos)
{
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    GuionPrueba ui;
    const QString cNombre = "TIENDA1-CENTRAL-20260301210000.pkzer";
    {
        TFormMantDestinos f(e.p->oZorvConexion.get(), "T-CENTRAL", e.ajustes("T-CENTRAL"));
        f.oNombre->setText("CENTRAL");
        ui.responderEdit(QStringLiteral("oficina"));
        ASSERT_TRUE(f.anadirDestino());
        // A destination's key is set beside it, not as an origin.
        ui.olvidar();
        // OFICINA matches the destination added as oficina, so the comparison ignores case and the
        // origin is refused.
        ui.responderEdit(QStringLiteral("OFICINA"));
        EXPECT_FALSE(f.anadirOrigen());
        EXPECT_TRUE(ui.vio(TFormMantDestinos::MSG_ORIGEN_ES_DESTINO));
        // anadirOrigen asks twice, in this order: first the origin name, then its key.
        ui.responderEdit(QStringLiteral("tienda1"));
        ui.responderEdit(CLAVE_PRUEBA);
        ASSERT_TRUE(f.anadirOrigen());
        ASSERT_EQ(f.oListaOrigenes->count(), 1);
        EXPECT_EQ(S(f.oListaOrigenes->item(0)->text()), "TIENDA1");
        EXPECT_EQ(S(f.oCarpeta->text()), "c:\\");
        // It can be typed, and the screen says which folder it stands for.
        EXPECT_FALSE(f.oCarpeta->isReadOnly());
        // The label resolves the stored folder to RUTADATOS() on this machine.
        EXPECT_EQ(S(f.oCarpetaReal->text()), S("En este equipo: " + QDir::toNativeSeparators(RUTADATOS() + "/")));
        EXPECT_TRUE(f.salir());
    }
    // The database keeps the folder exactly as typed.
    EXPECT_EQ(S(e.p->oZorvConexion->valor("SELECT trim(pathdatos) FROM mantdestinos WHERE nidpc = 'T-CENTRAL'")
                    .toTexto()),
              "c:\\");
    EXPECT_EQ(MODOFICHERO(e.ajustes("T-CENTRAL")), 0600);
    // TIENDA1 is now in neither list, so only its origin key lets its packages in.
    e.ubicacion("T-CENTRAL", "CENTRAL", {"OFICINA"}, {});
    {
        auto r = e.hacer<TrecibirTPVinCENTRAL>("T-CENTRAL");
        ASSERT_TRUE(PAQUETEPYTHON(QJsonObject{{"tablas", QJsonObject{{"articu", QJsonObject{
                                                  {"estructura", QJsonArray{QJsonArray{"codart", "C", 13, 0}}},
                                                  {"filas", QJsonArray{QJsonArray{"A1"}}}}}}},
                                              {"clave", CLAVE_PRUEBA}},
                                  r->cPathTemp + cNombre));
        // Applied because TIENDA1's key matches the package's.
        EXPECT_TRUE(r->aplicarPaquete(r->cPathTemp + cNombre)) << S(r->cError);
    }
    {
        TFormMantDestinos f(e.p->oZorvConexion.get(), "T-CENTRAL", e.ajustes("T-CENTRAL"));
        ASSERT_EQ(f.oListaOrigenes->count(), 1);
        f.oListaOrigenes->setCurrentRow(0);
        // salir is not called here; the refusal below shows that the removal reached the stored
        // keys anyway.
        EXPECT_TRUE(f.quitarOrigen());
        EXPECT_EQ(f.oListaOrigenes->count(), 0);
    }
    auto r = e.hacer<TrecibirTPVinCENTRAL>("T-CENTRAL");
    ASSERT_TRUE(PAQUETEPYTHON(QJsonObject{{"tablas", QJsonObject{{"articu", QJsonObject{
                                              {"estructura", QJsonArray{QJsonArray{"codart", "C", 13, 0}}},
                                              {"filas", QJsonArray{QJsonArray{"A2"}}}}}}},
                                          {"clave", CLAVE_PRUEBA}},
                              r->cPathTemp + "TIENDA1-CENTRAL-20260302210000.pkzer"));
    EXPECT_FALSE(r->aplicarPaquete(r->cPathTemp + "TIENDA1-CENTRAL-20260302210000.pkzer"));
    // Without the origin's key, the error text starts with MSG_SIN_CLAVE.
    EXPECT_TRUE(r->cError.startsWith(TPaqueteEnvRec::MSG_SIN_CLAVE)) << S(r->cError);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}

// While the set-up dialog is open the company connection has a process of
// its own, the current one; closing the dialog ends it.
TEST(TFormMantDestinos, ProcesoDeLaConexionDeEmpresa)
{
    EntornoEnvRec e;
    REQUIERE_BD(e.bd);
    ASSERT_TRUE(e.lOk);
    GuionPrueba ui;
    // Counts the processes on the company connection before the dialog exists.
    const qsizetype nAntes = TProceso::procesos(*e.con()).size();
    {
        // Passing the company connection is what gives the dialog its own process there.
        TFormMantDestinos f(e.p->oZorvConexion.get(), "T-NUEVO", e.ajustes("T-NUEVO"), nullptr, e.con());
        ASSERT_NE(f.oProceso, nullptr);
        EXPECT_EQ(TProceso::procesos(*e.con()).size(), nAntes + 1);
        // While the dialog lives, its process is the connection's current one.
        EXPECT_EQ(TProceso::actual(*e.con()), f.oProceso);
    }
    // The dialog's destructor removes the process, bringing the count back.
    EXPECT_EQ(TProceso::procesos(*e.con()).size(), nAntes);
}

TEST(TFormFilesFTP, RevisionYBorrado)
{
    GuionPrueba ui;
    TFormFilesFTP f({"TIENDA1-CENTRAL-20260301093005.pkzer", "TIENDA2-CENTRAL-20260302100000.pkzer"});
    EXPECT_EQ(S(f.windowTitle()), "Ficheros pendientes de recibir");
    ASSERT_EQ(f.oBrw->rowCount(), 2);
    // The first row splits the name into the origin and the date and time from the stamp.
    EXPECT_EQ(S(f.oBrw->item(0, 0)->text()), "TIENDA1");
    EXPECT_EQ(S(f.oBrw->item(0, 1)->text()), "01/03/2026");
    EXPECT_EQ(S(f.oBrw->item(0, 2)->text()), "09:30:05");
    CAPTURAR(f, "TFormFilesFTP");
    // Deletes the second file; the first confirmation is answered no, so borrar returns false and
    // nothing is removed.
    f.oBrw->selectRow(1);
    ui.responder(false);
    EXPECT_FALSE(f.borrar());
    ui.responder(true);
    EXPECT_TRUE(f.borrar());
    // The confirmation names the file as origin - date - time.
    EXPECT_TRUE(ui.vio("TIENDA2 - 02/03/2026 - 10:00:00"));
    // aBorrados keeps the deleted file names for the caller, and the row leaves the grid.
    EXPECT_EQ(f.aBorrados, QStringList({"TIENDA2-CENTRAL-20260302100000.pkzer"}));
    EXPECT_EQ(f.oBrw->rowCount(), 1);
    f.oBtnSalir->click();
    // Leaving through the button sets lSalir.
    EXPECT_TRUE(f.lSalir);
    EXPECT_TRUE(ui.sinRespuestasPendientes());
}
