// The utilities as the program installs them: backups, system information and
// company settings open from their menu entries with the option's letter;
// the blind menu's "Datos empresa"; the technician buttons that dump and
// restore "lineasdoc"; the SQL console on Alt+F5 only in technician mode; the
// help videos of the scale window.
#include "MenusPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "app/TAplicacion.h"
#include "base/TRutas.h"
#include "db/forms/TFormBackup.h"
#include "db/forms/TFormInfoSystem.h"
#include "shell/TDatosemp.h"
#include "shell/TRunInicioVantora.h"
#include "shell/TSQLtecnico.h"
#include "shell/forms/FormDatoEmp.h"
#include "shell/forms/TFormMENUpersiana.h"
#include "shell/forms/TFormMenuGestion.h"
#include "shell/forms/TFormMenuTACTILbalanza.h"
#include "shell/forms/TFormSQLtecnico.h"
#include "ui/TFormListaVideosAyuda.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

QPushButton* botonTecnico(TFormMenuGestion& w, const QString& cCaption)
{
    for (QPushButton* b : w.aBotonesTecnico)
        if (b->text() == cCaption)
            return b;
    return nullptr;
}

// What a dialog opened by an action shows: its title and whether it lets the user change things.
struct Visto {
    QString cTitulo;
    bool lCambia = false;
};

Visto mirar(QWidget* d)
{
    Visto v{d->windowTitle(), false};
    if (auto* b = qobject_cast<TFormBackup*>(d))
        v.lCambia = b->oBtnComenzar->isEnabled();
    else if (auto* i = qobject_cast<TFormInfoSystem*>(d))
        v.lCambia = i->oBtnEscape->isEnabled();
    else if (auto* e = qobject_cast<FormDatoEmp*>(d))
        v.lCambia = !e->lSoloConsulta;
    static_cast<TForm*>(d)->done(IDCANCEL);
    return v;
}

} // namespace

TEST(Utilidades, AccionesConLaLetraDeLaOpcion)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    c.usuario("PEPE", "CAJA");
    for (const char* cOpcion : {"(10-1)", "(10-7-1)", "(10-7-2)", "(10-16)"})
        c.restringir("PEPE", false, "B", QString::fromLatin1(cOpcion), "C");
    const struct {
        const char* cAccion;
        const char* cTitulo;
        bool lCambiaAdmin, lCambiaPepe; // without a letter, and under "C"
    } aCasos[] = {
        {"util_backup", "Copias de seguridad", true, true}, // a backup changes nothing
        {"util_restore", "Restauración de una copia de seguridad", true, false},
        {"util_infosystem", "Información del Sistema", true, false},
        {"util_datoemp", "Datos de Empresa", true, false},
    };
    for (const char* cUsuario : {"ADMIN", "PEPE"}) {
        TFormMenuGestion w;
        w.setMenu(c.modulos("ZEREZU", QString::fromLatin1(cUsuario)));
        for (const auto& k : aCasos) {
            SCOPED_TRACE(std::string(cUsuario) + " " + k.cAccion);
            Visto v;
            auto lHecho = ALABRIRMODAL([&](QWidget* d) { v = mirar(d); });
            EXPECT_TRUE(w.ejecutar(QString::fromUtf8(k.cAccion)));
            EXPECT_TRUE(*lHecho);
            EXPECT_EQ(v.cTitulo, QString::fromUtf8(k.cTitulo));
            EXPECT_EQ(v.lCambia, QByteArray(cUsuario) == "ADMIN" ? k.lCambiaAdmin : k.lCambiaPepe);
        }
    }
    // The blind menu's "Datos empresa" opens the same form.
    TFormMenuGestion w;
    w.setMenu(c.modulos("ZIVUZE"));
    TFormMENUpersiana f(&w);
    Visto v;
    auto lHecho = ALABRIRMODAL([&](QWidget* d) { v = mirar(d); });
    for (QToolButton* b : f.aBotones)
        if (b->text() == "Datos empresa")
            b->click();
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(v.cTitulo, "Datos de Empresa");
    // Its "Estadísticas" key opens the touch sales report over the menu.
    auto lInforme = ALABRIRMODAL([&](QWidget* d) { d->close(); });
    for (QToolButton* b : f.aBotones)
        if (b->text() == "Estadísticas")
            b->click();
    EXPECT_TRUE(*lInforme);
    EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
}

// The management window of the company as start-up leaves it (its company
// label written), and "Datos de Empresa" opened from its menu with a name
// typed and accepted.
struct VentanaDatosEmpresa {
    ContextoMenus c;
    GuionPrueba ui;
    TRunInicioVantora run;
    TFormMenuGestion* w = nullptr;

    void abrir()
    {
        INSTALARMODULOSQT();
        c.p.oDatosEmp = std::make_unique<TDatosemp>();
        ASSERT_TRUE(c.p.oDatosEmp->Load(c.p.oMySQL.get()));
        c.p.oRunInicioVantora = &run;
        w = new TFormMenuGestion;
        run.oFormPrincipal.reset(w);
        w->setMenu(c.modulos("ZEREZU"));
        run.setTextoEmpresaActual();
        ASSERT_NE(w->oLabelEmpresaActual, nullptr);
    }
    void guardarNombre(const QString& cNombre)
    {
        auto lHecho = ALABRIRMODAL([cNombre](QWidget* d) {
            auto* f = qobject_cast<FormDatoEmp*>(d);
            ASSERT_NE(f, nullptr);
            auto* e = qobject_cast<QLineEdit*>(f->control(QStringLiteral("nomemp")));
            ASSERT_NE(e, nullptr);
            e->setText(cNombre);
            f->BtnAceptaClick();
        });
        EXPECT_TRUE(w->ejecutar(QStringLiteral("util_datoemp")));
        EXPECT_TRUE(*lHecho);
    }
    QString etiqueta() const { return w->oLabelEmpresaActual->text(); }
    ~VentanaDatosEmpresa()
    {
        c.p.oRunInicioVantora = nullptr;
        run.oFormPrincipal.reset();
    }
};

// The company's name saved in "Datos de Empresa" shows at once on the
// management window, not only after the next start.
TEST(Utilidades, NombreDeEmpresaAlDiaAlGuardarSusDatos)
{
    VentanaDatosEmpresa v;
    REQUIERE_BD(v.c.bd);
    ASSERT_NO_FATAL_FAILURE(v.abrir());
    EXPECT_FALSE(v.etiqueta().contains("Carnicas Ribera")) << v.etiqueta().toStdString();
    v.guardarNombre("Carnicas Ribera, S.L.");
    EXPECT_EQ(v.c.p.oDatosEmp->p_nomemp.trimmed(), "Carnicas Ribera, S.L.");
    EXPECT_EQ(v.etiqueta().trimmed(), "Empresa Actual:  Carnicas Ribera, S.L.");
}

TEST(Utilidades, BotonesDelTecnicoVuelcanYRestauranLineasdoc)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    oP->lTecnico = true;
    TFormMenuGestion w;
    w.setMenu(c.modulos("REDARURIZU"));
    auto contar = [&] { return c.bd.valor("SELECT count(*) || '/' || coalesce(sum(cantidad), 0)::int FROM empresa_empresa.lineasdoc"); };
    ASSERT_TRUE(c.bd.ejecutar("INSERT INTO empresa_empresa.lineasdoc (tipodoc, concepto, cantidad) "
                              "SELECT 'SV', 'linea ' || i, i FROM generate_series(1, 30) i"));
    const struct {
        const char* cVolcar;
        const char* cRestaurar;
        const char* cFichero;
    } aCasos[] = {
        {"BACKUP", "RESTORE", "backupJSON_lineasdoc.txt"},
        {"BACKUP COPY", "RESTORE COPY", "lineasdoc.bck"},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE(k.cVolcar);
        QFile::remove(RUTADATOS(QString::fromLatin1(k.cFichero)));
        botonTecnico(w, QString::fromLatin1(k.cVolcar))->click();
        EXPECT_TRUE(QFile::exists(RUTADATOS(QString::fromLatin1(k.cFichero))));
        ASSERT_TRUE(c.bd.ejecutar("DELETE FROM empresa_empresa.lineasdoc WHERE cantidad > 10"));
        botonTecnico(w, QString::fromLatin1(k.cRestaurar))->click();
        EXPECT_EQ(contar(), "30/465");
    }
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
    oP->lTecnico = false;
}

TEST(Utilidades, ConsolaSQLSoloEnModoTecnico)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    TFormMenuGestion w;
    w.setMenu(c.modulos("ZEREZU"));
    ACTIVAR(&w);
    // Outside technician mode Alt+F5 opens nothing and says why.
    TECLA(&w, Qt::Key_F5, Qt::AltModifier);
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().front().texto, TSQLtecnico::MSG_SOLO_TECNICO);
    // In technician mode the console opens, locked until its code is typed.
    oP->lTecnico = true;
    QString cTitulo;
    bool lBloqueada = false;
    auto lHecho = ALABRIRMODAL([&](QWidget* d) {
        cTitulo = d->windowTitle();
        if (auto* f = qobject_cast<TFormSQLtecnico*>(d))
            lBloqueada = !f->oMemo1->isEnabled() && !f->oButton2->isEnabled();
        static_cast<TForm*>(d)->done(IDCANCEL);
    });
    TECLA(&w, Qt::Key_F5, Qt::AltModifier);
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(cTitulo, "Servicio Técnico");
    EXPECT_TRUE(lBloqueada);
    oP->lTecnico = false;
}

TEST(Utilidades, VideosDeAyudaDeLaVentanaDeBalanza)
{
    GuionPrueba ui;
    INSTALARMODULOSQT();
    TFormMenuTACTILbalanza b;
    b.oFlatBtn3->click();
    TFormListaVideosAyuda* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<TFormListaVideosAyuda*>(w); x && x->isVisible())
            f = x;
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isModal()); // the main window goes on working
    EXPECT_EQ(f->windowTitle(), "Listado de Videos Ayuda");
    f->oBtnSalir->click();
    EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
}

// A fresh company has no name yet: the window's company label reads
// "Empresa Actual:" alone. The name saved in "Datos de Empresa" shows at
// once, without starting the program again.
TEST(Utilidades, NombreDeEmpresaGuardadoSeVeEnLaVentana)
{
    VentanaDatosEmpresa v;
    REQUIERE_BD(v.c.bd);
    ASSERT_TRUE(v.c.bd.ejecutar("UPDATE empresa_empresa.datosemp SET nomemp = ''"));
    ASSERT_NO_FATAL_FAILURE(v.abrir());
    EXPECT_EQ(v.etiqueta().trimmed(), "Empresa Actual:");
    v.guardarNombre(QStringLiteral("Carnicería Pepe S.L."));
    EXPECT_EQ(v.c.bd.valor("SELECT trim(nomemp) FROM empresa_empresa.datosemp"), "Carnicería Pepe S.L.");
    EXPECT_EQ(v.etiqueta(), "Empresa Actual:  Carnicería Pepe S.L.");
}
