// The windows of the import from the previous version and of the link with
// the older edition open from their entries; the first one in
// every edition whose menu has it (letter C: its modules are off), fits
// 1024x768 unclipped, and keeps its folder.
#include "MenusPrueba.h"
#include "app/TAplicacion.h"
#include "exchange/forms/TFormImportVantora.h"
#include "exchange/forms/TFormImportVantoraOld.h"
#include "base/TIni.h"
#include "base/TRutas.h"
#include "db/TQuery.h"
#include "exchange/TImportVantora.h"
#include "shell/TCatalogoMenu.h"
#include "shell/TDatosemp.h"
#include "shell/forms/TFormMenuGestion.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "ui/TEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include "RutasPrueba.h"

namespace {

// Runs the entry util_import_vantoraold and catches the modal it opens within 2000 ms. It records
// the window's class and closes the window so ejecutar returns. When the window is
// TFormImportVantoraOld and the caller passed lModulos, it also reads whether the module group is
// enabled.
QString abreImport(TFormMenuGestion& w, bool* lModulos = nullptr)
{
    QString cAbierto;
    auto lModal = ALABRIRMODAL(
        [&](QWidget* d) {
            cAbierto = QString::fromLatin1(d->metaObject()->className());
            if (auto* f = qobject_cast<TFormImportVantoraOld*>(d); f && lModulos)
                *lModulos = f->oGrupo->isEnabled();
            d->close();
        },
        2000);
    w.ejecutar(QStringLiteral("util_import_vantoraold"));
    // The flag is read after ejecutar returns, so an empty string means no modal showed within the
    // wait.
    return *lModal ? cAbierto : QString();
}

// Points VANTORA_HOME at a fresh temporary folder for one test and puts the earlier value back on
// destruction. The destructor's body runs before dir is destroyed, so the variable is restored
// while the folder still exists.
struct CasaPropia {
    QTemporaryDir dir;
    QByteArray cAntes = qgetenv("VANTORA_HOME");
    CasaPropia() { qputenv("VANTORA_HOME", dir.path().toUtf8()); }
    ~CasaPropia() { qputenv("VANTORA_HOME", cAntes); }
};

} // namespace

TEST(MenuImportVantoraOld, CadaEdicionAbreLaVentana)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    CasaPropia casa;
    int nAbiertas = 0;
    for (const TEdicion& e : EDICIONES()) {
        QList<TGrupoMenu> aGrupos;
        // Skips editions whose groups cannot be read, and those whose menu lacks the entry.
        if (!GRUPOSEDICION(e.cCodigo, false, &aGrupos))
            continue;
        bool lEsta = false;
        for (const TGrupoMenu& g : aGrupos)
            for (const TEntradaMenu& x : g)
                lEsta = lEsta || x.cAccion == u"util_import_vantoraold";
        if (!lEsta)
            continue;
        SCOPED_TRACE(e.cCodigo.toStdString());
        TFormMenuGestion w;
        w.setMenu(c.modulos(e.cCodigo));
        ACTIVAR(&w);
        ui.olvidar();
        EXPECT_EQ(abreImport(w), QStringLiteral("TFormImportVantoraOld"));
        EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
        ++nAbiertas;
    }
    // At least ten editions must have opened the window, so the loop cannot pass by skipping them
    // all.
    EXPECT_GE(nAbiertas, 10);
}

TEST(MenuImportVantoraOld, CarpetaLetraYPantalla)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    CasaPropia casa;
    oP->oDatosEmp = std::make_unique<TDatosemp>();
    // The company settings from the database give p_empact, the company code the import looks for
    // as a subfolder name.
    oP->oDatosEmp->Load(oP->oMySQL.get());
    ASSERT_FALSE(oP->oDatosEmp->p_empact.trimmed().isEmpty());
    QTemporaryDir viejas;
    // Makes the company's folder under a temporary root, to be pointed at with setCarpeta further
    // down.
    ASSERT_TRUE(QDir(viejas.path()).mkpath(oP->oDatosEmp->p_empact.trimmed()));
    {
        // No folder of the company under the default one: told, modules off.
        TFormImportVantoraOld f(oP->oMySQL.get());
        EXPECT_TRUE(ui.vio(QStringLiteral("No existe la carpeta de importación de la empresa [ ")));
        EXPECT_FALSE(f.oGrupo->isEnabled());
        f.setCarpeta(viejas.path());
        EXPECT_TRUE(f.oGrupo->isEnabled());
        f.show();
        // Eleven modules, and the 1024x768 capture must return an empty list.
        EXPECT_EQ(f.aModulos.size(), 11);
        EXPECT_EQ(CAPTURA1024X768(&f, QStringLiteral("TFormImportVantoraOld")), QStringList());
        f.close();
    }
    // The folder is kept; the option's letter C leaves the modules off.
    c.usuario("PEPE", "CAJA");
    // PEPE gets letter C on this option. The loop then runs once as PEPE and once with no user.
    c.restringir("PEPE", false, "B", "(10-9)", "C");
    for (const char* cUsuario : { "PEPE", "" }) {
        SCOPED_TRACE(cUsuario);
        TFormMenuGestion w;
        w.setMenu(*cUsuario ? c.modulos("REDARURIZU", cUsuario) : c.modulos("REDARURIZU"));
        ACTIVAR(&w);
        // Starts at the opposite of the expected value, so the check fails if abreImport never
        // writes it. That is true for PEPE, who must see the group off, and false with no user.
        bool lModulos = *cUsuario != 0;
        EXPECT_EQ(abreImport(w, &lModulos), QStringLiteral("TFormImportVantoraOld"));
        EXPECT_EQ(lModulos, !*cUsuario);
    }
}

// The link window: only in technician mode from its entry; it needs the
// folder of the older edition's templates, and fits 1024x768.
TEST(MenuImportVantora, TecnicoPlantillasYPantalla)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    CasaPropia casa;
    {
        TFormImportVantora f(oP->oMySQL.get());
        // Before filesER exists, the window is not opened and the missing-templates message is
        // shown.
        EXPECT_FALSE(f.lAbierta);
        EXPECT_TRUE(ui.vio(TFormImportVantora::MSG_NO_PLANTILLAS));
    }
    ASSERT_TRUE(QDir(casa.dir.path()).mkpath(QStringLiteral("filesER")));
    QFile t(casa.dir.filePath(QStringLiteral("filesER/articu.dbf")));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // Any content will do: only the copy to ENVIOS is checked below.
    t.write("x");
    t.close();
    // The entry opens only in technician mode. The flag is put back after the run so later steps
    // and tests see the normal mode.
    oP->lTecnico = true;
    TFormMenuGestion w;
    w.setMenu(c.modulos("REDARURIZU"));
    ACTIVAR(&w);
    QString cAbierto;
    auto lModal = ALABRIRMODAL(
        [&](QWidget* d) {
            cAbierto = QString::fromLatin1(d->metaObject()->className());
            d->close();
        },
        2000);
    ui.olvidar();
    w.ejecutar(QStringLiteral("util_import_vantora"));
    EXPECT_TRUE(*lModal);
    EXPECT_EQ(cAbierto, QStringLiteral("TFormImportVantora"));
    EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
    oP->lTecnico = false;
    // The working folders are made and the templates copied.
    EXPECT_TRUE(QFileInfo::exists(casa.dir.filePath(QStringLiteral("ENVIOS/articu.dbf"))));
    EXPECT_TRUE(QFileInfo(casa.dir.filePath(QStringLiteral("RECIBE"))).isDir());
    TFormImportVantora f(oP->oMySQL.get());
    f.show();
    EXPECT_EQ(CAPTURA1024X768(&f, QStringLiteral("TFormImportVantora")), QStringList());
    // The internet layout is a second look of the same window, captured on its own.
    f.setInternet(true);
    EXPECT_EQ(CAPTURA1024X768(&f, QStringLiteral("TFormImportVantoraInternet")), QStringList());
    f.close();
}

// The two technician buttons of the management window open the two windows;
// the option's letter C leaves every button that changes something off.
TEST(MenuImportVantora, BotonesDeLaVentanaYLetra)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    CasaPropia casa;
    ASSERT_TRUE(QDir(casa.dir.path()).mkpath(QStringLiteral("filesER")));
    oP->lTecnico = true;
    {
        TFormMenuGestion w;
        w.setMenu(c.modulos("REDARURIZU"));
        ACTIVAR(&w);
        // Each pair is a button's caption and the class of the window it must open.
        for (const auto& [cBoton, cVentana] : { std::pair{ "Form Importar Vantora 2000", "TFormImportVantoraOld" },
                 std::pair{ "Importar desde Vantora", "TFormImportVantora" } }) {
            SCOPED_TRACE(cBoton);
            QPushButton* b = nullptr;
            // Finds the button by its caption; if two share it, the last one wins.
            for (QPushButton* x : w.aBotonesTecnico)
                if (x->text() == QString::fromUtf8(cBoton))
                    b = x;
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(b->isHidden());
            // The caption fits its button.
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()));
            QString cAbierto;
            auto lModal = ALABRIRMODAL(
                [&](QWidget* d) {
                    cAbierto = QString::fromLatin1(d->metaObject()->className());
                    d->close();
                },
                2000);
            ui.olvidar();
            b->click();
            EXPECT_TRUE(*lModal);
            EXPECT_EQ(cAbierto, QString::fromLatin1(cVentana));
            EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
        }
    }
    ui.olvidar();
    {
        // The third argument is the option's letter. With C, all seven buttons that change
        // something are off; with M, importing and receiving stay on.
        TFormImportVantora f(oP->oMySQL.get(), nullptr, QStringLiteral("C"));
        for (QPushButton* b : { f.oBtnImportar, f.oBtnEnviarDisco, f.oBtnRuta, f.oBtnEnviarNet, f.oBtnRecibirNet,
                 f.oBtnServidor, f.oBtnDestino })
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        TFormImportVantora g(oP->oMySQL.get(), nullptr, QStringLiteral("M"));
        EXPECT_TRUE(g.oBtnImportar->isEnabled());
        EXPECT_TRUE(g.oBtnRecibirNet->isEnabled());
    }
    {
        TFormImportVantoraOld f(oP->oMySQL.get(), QStringLiteral("C"));
        EXPECT_FALSE(f.oBtnError1->isEnabled());
        EXPECT_FALSE(f.oBtnError2->isEnabled());
        // Even once a folder is set, letter C keeps the module group off.
        f.setCarpeta(casa.dir.path());
        EXPECT_FALSE(f.oGrupo->isEnabled());
    }
    oP->lTecnico = false;
}

// The internet transport through the older edition's programs, here a fake
// script named in the settings: the argument lists they receive, each package
// applied once and then taken out of the incoming folder, a failing program
// told with its exit code.
TEST(MenuImportVantora, TransporteInternetConProgramasFalsos)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    CasaPropia casa;
    QTemporaryDir origen;
    {
        QProcess p;
        // A Python helper writes the older edition's tables for 'empresa' into origen. It must
        // finish within 60 s with exit code 0, or there is nothing to import.
        p.start(QStringLiteral("/usr/bin/python3"),
            { (rutas::pruebas() + QStringLiteral("/exchange/datos/dbf_oraculo.py")), QStringLiteral("empresa"), origen.path() });
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0);
    }
    ASSERT_TRUE(QDir(casa.dir.path()).mkpath(QStringLiteral("filesER")));
    const QString cLog = casa.dir.filePath(QStringLiteral("llamadas.log"));
    const QString cFalso = casa.dir.filePath(QStringLiteral("falso.sh"));
    {
        QFile s(cFalso);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        // Notes its name and arguments; "F" unpacks the older edition's
        // articles into the folder it is given; argument 4 fails.
        s.write("#!/bin/sh\n"
                "{ printf '%s' \"$(basename \"$0\")\"; for a in \"$@\"; do printf '|%s' \"$a\"; done; echo; } >> \"$FALSO_LOG\"\n"
                "case \"$1\" in F) cp \"$FALSO_ORIGEN/articu.dbf\" \"$2\" ;; 4) exit 3 ;; esac\n"
                "exit 0\n");
        s.close();
        // Sets the owner's execute bit, without which the window could not run the script as a
        // program.
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The compressor is the same script under another name. The basename each call logs tells
        // the compressor's calls apart from the transfer program's.
        ASSERT_TRUE(QFile::link(cFalso, casa.dir.filePath(QStringLiteral("compresor.sh"))));
    }
    // The script reads these: where to append its calls and where to copy articu.dbf from.
    qputenv("FALSO_LOG", cLog.toUtf8());
    qputenv("FALSO_ORIGEN", origen.path().toUtf8());
    {
        TIni oIni(RUTADATOS(TFormImportVantora::FICHERO_AJUSTES));
        // The transfer program is named by its full path, the compressor only by its file name.
        oIni.escribirTexto(QStringLiteral("ImportExport"), QStringLiteral("PROGRAMAFTP"), cFalso);
        oIni.escribirTexto(QStringLiteral("ImportExport"), QStringLiteral("COMPRESOR"), QStringLiteral("compresor.sh"));
        ASSERT_TRUE(oIni.guardar(RUTADATOS(TFormImportVantora::FICHERO_AJUSTES)));
    }
    // Removes the article so the count below starts from zero.
    c.sql(QStringLiteral("SET search_path TO empresa_empresa; DELETE FROM articu WHERE codart = 'NUEVO'"));
    auto nNuevos = [] {
        TQuery q(oP->oMySQL.get());
        return q.Query(QStringLiteral("SELECT count(*) FROM articu WHERE codart = 'NUEVO'")) ? q.valor(0, 0).toTexto()
                                                                                             : QString();
    };
    // Builds the incoming folder from a Windows-style path through RUTADATOS and leaves two
    // packages there with dummy content.
    const QString cEntrada = RUTADATOS(QStringLiteral("c:\\inout\\sucursal\\"));
    ASSERT_TRUE(QDir().mkpath(cEntrada));
    for (const char* n : { "p1.pk1", "p2.pk1" }) {
        QFile p(QDir(cEntrada).filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        p.write("paquete");
    }
    TFormImportVantora f(oP->oMySQL.get());
    ASSERT_TRUE(f.lAbierta);
    f.oArt->setChecked(true);
    f.oDelArt->setChecked(true); // never from a package
    ASSERT_TRUE(f.recibirInternet());
    const QString cRecibe = RUTADATOS(QStringLiteral("RECIBE\\"));
    // The folder without its trailing slashes, as the compressor's last folder argument receives
    // it.
    QString cRecibeSinBarra = cRecibe;
    while (cRecibeSinBarra.endsWith(u'/'))
        cRecibeSinBarra.chop(1);
    QFile l(cLog);
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    const QStringList aLlamadas = QString::fromUtf8(l.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QString cDescomprime = QStringLiteral("compresor.sh|F|") + cRecibe + u'|' + QStringLiteral("RECIBIR|")
        + cRecibeSinBarra + QStringLiteral("|Descomprimiendo_datos...|T");
    // One transfer call with argument 2, then one decompression per package, each with the same
    // arguments.
    EXPECT_EQ(aLlamadas, (QStringList{ QStringLiteral("falso.sh|2"), cDescomprime, cDescomprime }));
    // Both packages applied, then gone from the incoming folder; the working folder is empty.
    EXPECT_TRUE(QDir(cEntrada).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(cRecibe).entryList(QDir::Files).isEmpty());
    // Both packages unpack the same articu.dbf, yet the article exists once, not twice.
    EXPECT_EQ(nNuevos(), QStringLiteral("1"));
    // No deletion warning was shown, even though oDelArt was checked.
    EXPECT_FALSE(ui.vio(QStringLiteral("Se van a borrar")));

    // A second receive finds nothing to apply again.
    ui.olvidar();
    ASSERT_TRUE(f.recibirInternet());
    // The incoming folder is now empty, so nothing is applied and no success message appears.
    EXPECT_FALSE(ui.vio(TImportVantora::MSG_OK));

    // Configuring the server and the destination: arguments 3 and 4; 4 fails.
    ui.olvidar();
    EXPECT_TRUE(f.transferencia(3));
    EXPECT_FALSE(f.transferencia(4));
    ASSERT_EQ(ui.textos().size(), 1);
    // Argument 4 makes the script exit 3. Exactly one message is shown, naming the program by its
    // full path and giving the code.
    EXPECT_EQ(ui.textos().first(), QStringLiteral("El programa ") + cFalso + QStringLiteral(" terminó con error (código 3)"));
    l.seek(0);
    // Rereads the log from its start; its last two lines are the two configuration calls.
    EXPECT_TRUE(QString::fromUtf8(l.readAll()).endsWith(QStringLiteral("falso.sh|3\nfalso.sh|4\n")));
    // Removes the variables so no later test's process inherits them.
    qunsetenv("FALSO_LOG");
    qunsetenv("FALSO_ORIGEN");
}
