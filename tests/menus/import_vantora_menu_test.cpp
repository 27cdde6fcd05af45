// The windows of the import from the previous version and of the link with
// the older edition open from their entries; the first one in
// every edition whose menu has it (letter C: its modules are off), fits
// 1024x768 unclipped, and keeps its folder.
#include "MenusPrueba.h"
#include "app/TAplicacion.h"
#include "exchange/forms/TFormImportVantora.h"
#include "exchange/forms/TFormImportVantoraOld.h"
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
#include <QPushButton>
#include <QTemporaryDir>

namespace {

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
    return *lModal ? cAbierto : QString();
}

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
    oP->oDatosEmp->Load(oP->oMySQL.get());
    ASSERT_FALSE(oP->oDatosEmp->p_empact.trimmed().isEmpty());
    QTemporaryDir viejas;
    ASSERT_TRUE(QDir(viejas.path()).mkpath(oP->oDatosEmp->p_empact.trimmed()));
    {
        // No folder of the company under the default one: told, modules off.
        TFormImportVantoraOld f(oP->oMySQL.get());
        EXPECT_TRUE(ui.vio(QStringLiteral("No existe la carpeta de importación de la empresa [ ")));
        EXPECT_FALSE(f.oGrupo->isEnabled());
        f.setCarpeta(viejas.path());
        EXPECT_TRUE(f.oGrupo->isEnabled());
        f.show();
        EXPECT_EQ(f.aModulos.size(), 11);
        EXPECT_EQ(CAPTURA1024X768(&f, QStringLiteral("TFormImportVantoraOld")), QStringList());
        f.close();
    }
    // The folder is kept; the option's letter C leaves the modules off.
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "B", "(10-9)", "C");
    for (const char* cUsuario : { "PEPE", "" }) {
        SCOPED_TRACE(cUsuario);
        TFormMenuGestion w;
        w.setMenu(*cUsuario ? c.modulos("REDARURIZU", cUsuario) : c.modulos("REDARURIZU"));
        ACTIVAR(&w);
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
        EXPECT_FALSE(f.lAbierta);
        EXPECT_TRUE(ui.vio(TFormImportVantora::MSG_NO_PLANTILLAS));
    }
    ASSERT_TRUE(QDir(casa.dir.path()).mkpath(QStringLiteral("filesER")));
    QFile t(casa.dir.filePath(QStringLiteral("filesER/articu.dbf")));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("x");
    t.close();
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
    f.setInternet(true);
    EXPECT_EQ(CAPTURA1024X768(&f, QStringLiteral("TFormImportVantoraInternet")), QStringList());
    f.close();
}
