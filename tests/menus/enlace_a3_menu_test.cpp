// The A3 export window opens from its entry in every edition whose menu has
// it, with the option's letter (C: no export), fits 1024x768 unclipped, keeps
// its settings, and runs an export from its button.
#include "MenusPrueba.h"
#include "app/TAplicacion.h"
#include "base/TFechas.h"
#include "exchange/forms/TFormEnlaceA3.h"
#include "shell/TCatalogoMenu.h"
#include "shell/forms/TFormMenuGestion.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// Runs the action; the window it opens is looked at and closed.
QString abreA3(TFormMenuGestion& w, bool* lExporta = nullptr)
{
    QString cAbierto;
    auto lModal = ALABRIRMODAL(
        [&](QWidget* d) {
            cAbierto = QString::fromLatin1(d->metaObject()->className());
            if (auto* f = qobject_cast<TFormEnlaceA3*>(d); f && lExporta)
                *lExporta = f->aGrupos[0].oBoton->isEnabled();
            d->close();
        },
        2000);
    w.ejecutar(QStringLiteral("util_enlacea3"));
    return *lModal ? cAbierto : QString();
}

} // namespace

TEST(MenuEnlaceA3, CadaEdicionAbreLaVentana)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    int nAbiertas = 0;
    for (const TEdicion& e : EDICIONES()) {
        QList<TGrupoMenu> aGrupos;
        if (!GRUPOSEDICION(e.cCodigo, false, &aGrupos))
            continue;
        bool lEsta = false;
        for (const TGrupoMenu& g : aGrupos)
            for (const TEntradaMenu& x : g)
                lEsta = lEsta || x.cAccion == u"util_enlacea3";
        if (!lEsta)
            continue;
        SCOPED_TRACE(e.cCodigo.toStdString());
        TFormMenuGestion w;
        w.setMenu(c.modulos(e.cCodigo));
        ACTIVAR(&w);
        ui.olvidar();
        EXPECT_EQ(abreA3(w), QStringLiteral("TFormEnlaceA3"));
        EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
        ++nAbiertas;
    }
    EXPECT_GE(nAbiertas, 10);
}

TEST(MenuEnlaceA3, LetraConsultaNoExporta)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    c.usuario("PEPE", "CAJA");
    c.restringir("PEPE", false, "B", "(10-18-2)", "C");
    for (const char* cUsuario : { "PEPE", "" }) {
        SCOPED_TRACE(cUsuario);
        TFormMenuGestion w;
        w.setMenu(*cUsuario ? c.modulos("REDARURIZU", cUsuario) : c.modulos("REDARURIZU"));
        ACTIVAR(&w);
        bool lExporta = *cUsuario != 0;
        EXPECT_EQ(abreA3(w, &lExporta), QStringLiteral("TFormEnlaceA3"));
        EXPECT_EQ(lExporta, !*cUsuario);
    }
}

TEST(MenuEnlaceA3, PantallaAjustesYExportacion)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    QTemporaryDir dir, casa;
    ASSERT_TRUE(dir.isValid() && casa.isValid());
    // A data folder of its own: the window keeps its settings there.
    struct Casa {
        QByteArray cAntes = qgetenv("VANTORA_HOME");
        explicit Casa(const QString& c) { qputenv("VANTORA_HOME", c.toUtf8()); }
        ~Casa() { qputenv("VANTORA_HOME", cAntes); }
    } oCasa(casa.path());
    QString cAbierto;
    TFormEnlaceA3::bAbrirTexto = [&](const QString& r) { cAbierto = r; };
    {
        TFormEnlaceA3 f(oP->oMySQL.get());
        f.show();
        EXPECT_EQ(f.windowTitle(), TFormEnlaceA3::TITULO);
        EXPECT_EQ(f.aGrupos[0].oFecha1->fecha(), QDate(TReloj::hoy().year(), 1, 1));
        EXPECT_EQ(f.aGrupos[3].oBoton->text(), QStringLiteral("Exportar\r\nPagos"));
        EXPECT_EQ(CAPTURA1024X768(&f, QStringLiteral("TFormEnlaceA3")), QStringList());
        // No folder chosen yet: the data folder, shown and typeable.
        EXPECT_EQ(f.oCarpeta->text(), casa.path() + u'/');
        EXPECT_FALSE(f.oCarpeta->isReadOnly());
        f.oCarpeta->setText(dir.path() + u'/');
        f.oNivel->setValue(10);
        // A file that is not there yet.
        f.abrirFichero(QStringLiteral("Ventas.DAT"));
        EXPECT_TRUE(ui.vio(TFormEnlaceA3::NO_EXISTE));
        EXPECT_TRUE(cAbierto.isEmpty());
        // No invoices in the template company: told, nothing written.
        ui.olvidar();
        f.aGrupos[0].oBoton->click();
        EXPECT_TRUE(ui.vio(QStringLiteral("No se encuentran facturas de venta en el período elegido")));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Ventas.DAT"))));
        f.close();
    }
    TFormEnlaceA3 g(oP->oMySQL.get());
    EXPECT_EQ(g.oCarpeta->text(), dir.path() + u'/');
    EXPECT_EQ(g.oNivel->value(), 10);
    EXPECT_EQ(g.oCodEmpresa->text(), QStringLiteral("00001"));
    EXPECT_TRUE(QFile::exists(casa.filePath(TFormEnlaceA3::FICHERO_AJUSTES)));
    TFormEnlaceA3::bAbrirTexto = nullptr;
}
