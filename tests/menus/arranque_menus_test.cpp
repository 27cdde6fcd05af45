// The start-up with this module's steps against the real server: the main
// window and menu of each edition, the automatic entry of a fresh
// installation, the login dialog at start (right password, cancel), an
// unknown edition, and the user switch from the footer.
#include "MenusPrueba.h"
#include "devices/THardware.h"
#include "shell/EntornoArranque.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "db/forms/TFormEmpresas.h"
#include "shell/TAjustesLocales.h"
#include "shell/TMantUsuarios.h"
#include "shell/TUsuarios.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "app/TAplicacion.h"
#include "shell/forms/TFormMenuGestion.h"
#include "shell/forms/TFormMenuTACTILhosteleria2.h"
#include "shell/forms/TFormUsuarioLogin.h"
#include "shell/TClaveHash.h"
#include "ui/TBrowse.h"
#include "ui/TDialogosPequenos.h"
#include "ui/TEdit.h"
#include "ui/TFormBusca.h"
#include "ui/TFormFpago.h"
#include "ui/TFormPideClave.h"
#include "ui/TInterfazQt.h"
#include "ui/TTeclados.h"
#include "shell/forms/TTecladoPantalla.h"
#include "ui/TDialogosMensaje.h"
#include "ui/TfrmPadreFicha2.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include "RutasPrueba.h"

namespace {

// The template's schemas, and this terminal's configuration row, as a
// terminal that has started before has them.
void yaArrancada(const EntornoArranque& e, const BaseDatosPrueba& bd)
{
    // The test server's connection goes into the start-up environment first; the configuration row
    // and the copied settings file below point at the same server.
    e.escribirConexion(bd);
    // The configuration row is keyed by this machine's terminal id, so the start-up finds a till
    // configuration (code 1, "Caja") for the terminal it runs on, as after an earlier start.
    bd.ejecutar("INSERT INTO vantora_config.confitpv (nidpc, codigo, descripc) VALUES ('" + THardware().idUniqueTerminal +
                "', 1, 'Caja')");
    // The company connection gets the same settings file as the main connection. QFile::copy
    // leaves an existing destination untouched, so this takes effect only while the company file
    // is missing.
    QFile::copy(TConexionBD(TConexionBD::NOMBRE_CONEXION).rutaIni(), TConexionBD(TConexionBD::NOMBRE_EMPRESA).rutaIni());
}

// The program's modules and pictures on a terminal that has started before,
// running the edition given.
void comoElPrograma(const EntornoArranque& e, const BaseDatosPrueba& bd, const QString& cEdicion)
{
    // Pictures and modules are installed before the edition is chosen, in the order the program
    // itself prepares them.
    ADDCARPETAIMAGENES((rutas::fuentes() + QStringLiteral("/resources/imagenes")));
    INSTALARMODULOSQT();
    yaArrancada(e, bd);
    // The edition is kept in the local settings, where the start-up run reads it; an unknown code
    // there ends the run before any login (see EdicionDesconocidaTerminaAntesDeEntrar).
    TAjustesLocales().setModulo(cEdicion);
}

// Answers the next login dialog.
std::shared_ptr<bool> entrar(const QString& cUsuario, const QString& cClave, bool lCancelar = false)
{
    // The callback runs later, when the next modal dialog opens, so it captures the arguments by
    // value. The returned flag tells the caller whether it ran at all.
    return ALABRIRMODAL([=](QWidget* d) {
        auto* f = qobject_cast<TFormUsuarioLogin*>(d);
        // A failed ASSERT here only returns from the callback, leaving the dialog open and the
        // flag unset for the caller's check.
        ASSERT_NE(f, nullptr);
        // Cancelling leaves both fields empty and never presses Aceptar.
        if (lCancelar) {
            f->oBtnCancelar->click();
            return;
        }
        f->oUsuario->setText(cUsuario);
        f->oClave->setText(cClave);
        f->oBtnAceptar->click();
    });
}

} // namespace

TEST(ArranqueMenus, CadaEdicionConSuVentanaYSuMenu)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    ADDCARPETAIMAGENES((rutas::fuentes() + QStringLiteral("/resources/imagenes")));
    const struct {
        const char* cEdicion;
        bool lGestion;
        int nMenus;
    } aCasos[] = {{"REDARURIZU", true, 13}, {"ZIVUZE", false, 6}, {"ZADIVIDTPV", false, 7},
                  {"VOVIVAZIRA", true, 0},  {"CLINICAS", true, 11}};
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cEdicion);
        // The message record and the start-up environment are rebuilt for each edition, so no
        // settings or messages carry over between cases.
        GuionPrueba ui;
        EntornoArranque e;
        INSTALARMODULOSQT();
        yaArrancada(e, bd);
        TAjustesLocales().setModulo(k.cEdicion);
        PantallaFalsa splash;
        TRunInicioVantora run(&splash);
        // On failure the step the run reached and every message shown are printed, to show where
        // the start-up stopped.
        ASSERT_TRUE(run.run({})) << run.cPaso.toStdString() << " " << ui.textos().join(" | ").toStdString();
        auto* w = dynamic_cast<TFormMenuBase*>(run.oFormPrincipal.get());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(dynamic_cast<TFormMenuGestion*>(w) != nullptr, k.lGestion);
        EXPECT_EQ(w->menuBar()->actions().size(), k.nMenus);
        // The title is the edition's own title followed by the fixed version text.
        EXPECT_EQ(w->windowTitle(), TITULOEDICION(k.cEdicion) + " Versión 7.1.0 Release 01250318");
        // A fresh installation enters as the administrator, without a dialog.
        EXPECT_EQ(run.getUsuario(), "ADMIN");
        EXPECT_EQ(w->oLabelNombreUsu->text(), "Usuario: ADMIN");
        EXPECT_EQ(w->oTexto2->text(), "Empresa: EMPRESA");
        ASSERT_NE(oP, nullptr);
        ASSERT_NE(oP->oModulos, nullptr);
        EXPECT_EQ(oP->oModulos->cNombreModulo, k.cEdicion);
        ASSERT_TRUE(oP->bEjecutarAccion);
        // The main window is released before the next case starts another run.
        run.oFormPrincipal.reset();
    }
}

TEST(ArranqueMenus, EntradaConClaveAlArrancarYCambioDeUsuario)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    EntornoArranque e;
    comoElPrograma(e, bd, "ZEREZU");
    // Two users with passwords; the cashiers' group may not open customers.
    ASSERT_TRUE(bd.ejecutar(QStringLiteral(
        "SET search_path TO vantora_config;"
        "INSERT INTO grupos (grupo, empresa) VALUES ('Vantora', 'EMPRESA'), ('CAJA', 'EMPRESA');"
        "INSERT INTO accesos (grupo, usuario, tipoacceso, opcion, tipoboton) VALUES ('CAJA', '', 'N', '(1-3)', '')")));
    {
        TPGconnection con(bd.conninfo(), "vantora_config");
        ASSERT_TRUE(con.Connect());
        // Passwords are stored as hashes made by TUsuarios::hashClave, so the login dialog must
        // hash the typed password the same way to match.
        ASSERT_TRUE(con.exec("INSERT INTO usuario (usuario, grupo, empresa, clave) VALUES ($1, 'CAJA', 'EMPRESA', $2),"
                             "('ADMIN', 'Vantora', 'EMPRESA', $3)",
                             {QStringLiteral("PEPE"), TUsuarios::hashClave("clave1"), TUsuarios::hashClave("adm")}));
    }
    // Cancelled: the program ends.
    {
        PantallaFalsa splash;
        TRunInicioVantora run(&splash);
        // The login dialog is cancelled. The run must then fail with FIN_CANCELADO, and the splash
        // screen must be closed.
        auto lHecho = entrar({}, {}, true);
        EXPECT_FALSE(run.run({}));
        EXPECT_TRUE(*lHecho);
        EXPECT_EQ(run.nCodigoSalida, TRunInicioVantora::FIN_CANCELADO);
        EXPECT_TRUE(splash.lCerrada);
        // Called between the cancelled run and the next one, which starts in this same
        // environment.
        TRunInicioVantora::FIN_VANTORA_SQL();
    }
    PantallaFalsa splash;
    TRunInicioVantora run(&splash);
    // The name is typed in lower case, yet the session user must come out as PEPE, so the login
    // must accept the name whatever its case.
    auto lHecho = entrar("pepe", "clave1");
    ASSERT_TRUE(run.run({})) << run.cPaso.toStdString() << " " << ui.textos().join(" | ").toStdString();
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(run.getUsuario(), "PEPE");
    auto* w = dynamic_cast<TFormMenuGestion*>(run.oFormPrincipal.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->oLabelNombreUsu->text(), "Usuario: PEPE");
    // The CAJA group's "N" row on "(1-3)" bars the customers entry for PEPE.
    EXPECT_FALSE(oP->oModulos->isAccionPermitida("FClientes"));
    // The value prompt's keyboard button switches the one on-screen keyboard.
    EXPECT_TRUE(TDlgMsgEdit::bTeclado);
    EXPECT_EQ(TDlgMsgEdit::lMostrarTeclado, MOSTRARBOTONTECLADO());
    // A record look-up goes through the same check.
    ui.olvidar();
    // The global action hook goes through the same permission check as the menu, so the barred
    // entry answers MSG_SIN_ACCESO.
    oP->bEjecutarAccion("FClientes");
    EXPECT_TRUE(ui.vio(TFmenus::MSG_SIN_ACCESO));

    // The user footer: the administrator logs in, its menu has no barred entries.
    auto lOtro = entrar("admin", "adm");
    // The switch reuses the login dialog answered just above. The new user's menu is rebuilt
    // without PEPE's group restriction.
    EXPECT_TRUE(run.runCambiaUsuario());
    EXPECT_TRUE(*lOtro);
    EXPECT_EQ(run.getUsuario(), "ADMIN");
    EXPECT_EQ(w->oLabelNombreUsu->text(), "Usuario: ADMIN");
    EXPECT_TRUE(oP->oModulos->isAccionPermitida("FClientes"));
    EXPECT_TRUE(ui.vio("Se ha cambiado a la empresa: EMPRESA\r\nCon el usuario: ADMIN"));

    // With a page open neither the user nor the company can change.
    TFmenus f(w);
    // Opening a page makes both switches refuse, each with its own message under one title.
    ASSERT_NE(RUNOPCION(f, {}), nullptr);
    ui.olvidar();
    EXPECT_FALSE(run.runCambiaUsuario());
    EXPECT_FALSE(run.runCambiaEmpresa());
    ASSERT_EQ(ui.vistos().size(), 2u);
    EXPECT_EQ(ui.vistos()[0].texto, "Por favor, cierre todas las fichas para poder cambiar de usuario");
    EXPECT_EQ(ui.vistos()[1].texto, "Por favor, cierre todas las fichas para poder cambiar de empresa");
    EXPECT_EQ(ui.vistos()[0].titulo, "No cumple los requisitos");
    run.oFormPrincipal.reset();
}

TEST(ArranqueMenus, EdicionDesconocidaTerminaAntesDeEntrar)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    EntornoArranque e;
    // The edition code is not a known one, so the run must stop with FIN_ERROR and create no main
    // window.
    comoElPrograma(e, bd, "ZAZORADO");
    PantallaFalsa splash;
    TRunInicioVantora run(&splash);
    EXPECT_FALSE(run.run({}));
    EXPECT_EQ(run.nCodigoSalida, TRunInicioVantora::FIN_ERROR);
    ASSERT_FALSE(ui.vistos().empty());
    EXPECT_EQ(ui.vistos().back().texto, "Módulo instalado erróneo.\r\nLlame al Servicio Técnico.");
    EXPECT_EQ(ui.vistos().back().titulo, "¡Atención!");
    EXPECT_EQ(run.oFormPrincipal, nullptr);
}

TEST(ArranqueMenus, LaInstalacionDeModulosPideLasClavesEnElTecladoYAbreLosDialogosPequenos)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    // Only the hash of the administrator's code is stored, so checkClave hashes what is typed
    // before comparing it.
    c.p.oConfiTPV.insert(QStringLiteral("codigoadmin"), CLAVEHASH(QStringLiteral("2468")));

    // The administrator's code is typed on the keypad of the code prompt.
    struct Caso {
        const char* teclas;
        bool ok;
    };
    // Three cases: the right code, one differing in its last digit, and nothing typed. Only the
    // first passes.
    for (const Caso& k : {Caso{"2468", true}, Caso{"2469", false}, Caso{"", false}}) {
        SCOPED_TRACE(k.teclas);
        auto lHecho = ALABRIRMODAL([k](QWidget* w) {
            auto* d = qobject_cast<TFormPideClave*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->oPrompt->text(), TPublic::TITULO_CLAVE);
            // Each digit is clicked on the prompt's on-screen keypad instead of being typed into
            // the field.
            for (QChar t : QString::fromLatin1(k.teclas))
                d->oTeclado->tecla(QString(t))->click();
            d->oBtnAceptar->click();
        });
        EXPECT_EQ(c.p.checkClave(), k.ok);
        EXPECT_TRUE(*lHecho);
    }

    TInterfazQt oQt;
    // The prompt opened without a code asks for the administrator's.
    auto lClave = ALABRIRMODAL([](QWidget* w) {
        auto* d = qobject_cast<TFormPideClave*>(w);
        ASSERT_NE(d, nullptr);
        for (const char* t : {"2", "4", "6", "8"})
            d->oTeclado->tecla(QString::fromLatin1(t))->click();
        d->oBtnAceptar->click();
    });
    QVariantMap clave{{QStringLiteral("titulo"), QStringLiteral("Anular ticket")}};
    // The data carries no code of its own, so the prompt checks against the administrator's code
    // and the dialog answers IDOK.
    EXPECT_EQ(oQt.dialogo(DLG_PIDECLAVE, clave), IDOK);
    EXPECT_TRUE(*lClave);

    // The kind picker offers the global context's collection kinds.
    auto lFpago = ALABRIRMODAL([](QWidget* w) {
        auto* d = qobject_cast<TFormFpago*>(w);
        ASSERT_NE(d, nullptr);
        // Browse row 3 must give the kind at index 2 of getTiposCobPag(), so GoTo counts rows from
        // 1. Compare the check below.
        d->oBrowse->GoTo(3);
        d->oBtnAceptar->click();
    });
    QVariantMap datos;
    EXPECT_EQ(oQt.dialogo(DLG_FPAGO, datos), IDOK);
    EXPECT_TRUE(*lFpago);
    EXPECT_EQ(datos.value(QStringLiteral("valor")).toString(), c.p.getTiposCobPag().value(2));

    // The generic search runs on the company connection.
    ASSERT_TRUE(c.p.oMySQL->exec(QStringLiteral("INSERT INTO almacen (alm, codart) VALUES ('01', 'ART-1'), ('02', 'ART-2')")));
    auto lBusca = ALABRIRMODAL([](QWidget* w) {
        auto* f = qobject_cast<TFormBusca*>(w);
        ASSERT_NE(f, nullptr);
        // "art-2" in lower case must narrow the two rows to the one with ART-2, so the search
        // ignores case.
        f->oEditAvanza->setText(QStringLiteral("art-2"));
        f->oBtnAvanza->click();
        EXPECT_EQ(f->oBrowse->nLen(), 1);
        f->oBtnOk->click();
    });
    QVariantMap busca{{QStringLiteral("tabla"), QStringLiteral("almacen")},
                      {QStringLiteral("columnas"),
                       QVariantList{QVariantMap{{QStringLiteral("titulo"), QStringLiteral("Id")},
                                                {QStringLiteral("campo"), QStringLiteral("id")}},
                                    QVariantMap{{QStringLiteral("titulo"), QStringLiteral("Almacén")},
                                                {QStringLiteral("campo"), QStringLiteral("alm")}}}}};
    EXPECT_EQ(oQt.dialogo(DLG_BUSCA, busca), IDOK);
    EXPECT_TRUE(*lBusca);
    // "fila" holds the chosen row by column; index 1 is the "alm" column, compared after trimming
    // spaces.
    EXPECT_EQ(busca.value(QStringLiteral("fila")).toList().value(1).toString().trimmed(), QStringLiteral("02"));
}

TEST(ArranqueMenus, MantenimientoDeEmpresasDesdeElMenuDeUtilidades)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    EntornoArranque e;
    comoElPrograma(e, bd, "ZEREZU");
    // The run here has no splash screen.
    TRunInicioVantora run;
    ASSERT_TRUE(run.run({})) << run.cPaso.toStdString() << " " << ui.textos().join(" | ").toStdString();
    auto* w = dynamic_cast<TFormMenuBase*>(run.oFormPrincipal.get());
    ASSERT_NE(w, nullptr);
    // The entry is found by its action name in the nested popups, not by its visible text.
    QAction* a = accionDeBarra(w->menuBar(), "util_mant_empresas");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), "&Mantenimiento de Empresas");
    ASSERT_TRUE(a->isEnabled());

    // The menu entry opens the companies dialog; a company made there is a schema.
    int nFilasAlAbrir = -1, nFilasTrasNueva = -1;
    QString cTitulo;
    auto lHecho = ALABRIRMODAL([&](QWidget* d) {
        auto* f = qobject_cast<TFormEmpresas*>(d);
        ASSERT_NE(f, nullptr);
        cTitulo = f->windowTitle();
        nFilasAlAbrir = f->oBrw->nLen();
        // Two queued answers feed the new company's code and name prompts, which the Nueva button
        // asks in that order. The code becomes the empresa_tienda9 schema checked below.
        ui.responderEdit("tienda9");
        ui.responderEdit("Tienda nueve");
        f->oBtnNueva->click();
        nFilasTrasNueva = f->oBrw->nLen();
        f->oBtnSalir->click();
    });
    ui.olvidar();
    a->trigger();
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(cTitulo, TFormEmpresas::TITULO);
    // One row before (the starting company) and two after the new one.
    EXPECT_EQ(nFilasAlAbrir, 1);
    EXPECT_EQ(nFilasTrasNueva, 2);
    EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
    EXPECT_EQ(bd.valor("SELECT count(*) FROM information_schema.schemata WHERE schema_name = 'empresa_tienda9'"), "1");
    // The session stays on the company it was working with.
    EXPECT_EQ(oP->oMySQL->cDatabase(), "empresa_empresa");
    run.oFormPrincipal.reset();
}
