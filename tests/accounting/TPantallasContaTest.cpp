// The account dialog and the accounting menu entry: the dialog expands the
// "." and refuses bad or existing codes, and shows nothing cut off (a
// picture at 1024 x 768 next to the test program); the regeneration of the
// year's postings opens from the menu for the administrator group only and
// honours the option's letter.
#include "accounting/TContaPGC.h"
#include "accounting/TRegeneraAsientos.h"
#include "accounting/forms/TFormContaMantCuentas.h"
#include "app/TAplicacion.h"
#include "menus/MenusPrueba.h"
#include "shell/TDatosemp.h"
#include "shell/forms/TFormMenuGestion.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

void foto(QWidget* w, const QString& cNombre)
{
    w->show();
    QCoreApplication::processEvents();
    QStringList aErrores;
    COMPROBARSINRECORTES(w, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(" | ").toStdString();
    // The dialog as it shows on a 1024 x 768 screen.
    QPixmap p(1024, 768);
    p.fill(QColor(236, 239, 243));
    QPainter g(&p);
    w->render(&g, QPoint((1024 - w->width()) / 2, (768 - w->height()) / 2));
    g.end();
    const QString cFichero = QDir(QCoreApplication::applicationDirPath()).filePath(cNombre + QStringLiteral(".png"));
    EXPECT_TRUE(p.save(cFichero)) << cFichero.toStdString();
}

} // namespace

TEST(PantallasConta, DialogoDeCuentaNueva)
{
    GuionPrueba ui;
    TFormContaMantCuentas f(true, 9);
    f.bExiste = [](const QString& c) { return c == u"430000001"; };
    f.inicializar();
    EXPECT_TRUE(f.oAyuda->isVisibleTo(&f));

    struct Caso {
        const char* cTecleado;
        bool lValida;
        const char* cQueda;
        QString cMensaje;
    };
    for (const Caso& k : {Caso{"57.1", true, "570000001", ""},
                          Caso{"8.1", false, "800000001", TFormContaMantCuentas::MSG_INCORRECTA + "800000001"},
                          Caso{"4300", false, "4300", TFormContaMantCuentas::MSG_INCORRECTA + "4300"},
                          Caso{"43.1", false, "430000001", TFormContaMantCuentas::MSG_EXISTE}}) {
        SCOPED_TRACE(k.cTecleado);
        ui.olvidar();
        f.oCuenta->setText(QString::fromUtf8(k.cTecleado));
        EXPECT_EQ(f.validarCuenta(), k.lValida);
        EXPECT_EQ(f.oCuenta->text(), QString::fromUtf8(k.cQueda));
        if (k.cMensaje.isEmpty()) {
            EXPECT_TRUE(ui.vistos().empty());
        } else {
            ASSERT_EQ(ui.vistos().size(), 1u);
            EXPECT_EQ(ui.vistos().back().texto, k.cMensaje);
            EXPECT_EQ(ui.vistos().back().titulo, "Error");
        }
    }
    // A name is required; accepting gives back the code and the name trimmed.
    f.oCuenta->setText("57.2");
    f.oNombre->setText("   ");
    ui.olvidar();
    f.accept();
    EXPECT_EQ(f.result(), 0);
    EXPECT_EQ(ui.vistos().size(), 1u);
    f.oNombre->setText("  Caja tienda  ");
    foto(&f, "cuenta_nueva_1024x768");
    f.accept();
    EXPECT_EQ(f.cCuenta, "570000002");
    EXPECT_EQ(f.cNombre, "Caja tienda");
}

TEST(PantallasConta, DialogoDeCambioDeNombre)
{
    GuionPrueba ui;
    TFormContaMantCuentas f(false, 9);
    f.cCuenta = "430000001";
    f.cNombre = "Cliente Uno";
    f.inicializar();
    EXPECT_TRUE(f.oCuenta->isReadOnly());
    EXPECT_FALSE(f.oAyuda->isVisibleTo(&f));
    EXPECT_EQ(f.oNombre->text(), "Cliente Uno");
    foto(&f, "cuenta_modificacion_1024x768");
    f.oNombre->setText("Cliente Uno S.L.");
    f.accept();
    EXPECT_EQ(f.cNombre, "Cliente Uno S.L.");
    EXPECT_TRUE(ui.vistos().empty());
}

// From the menu: the administrator is asked before anything happens; a user
// of another group, or the administrator with a letter on the option, is
// told it is not for them.
TEST(PantallasConta, RecreacionAsientosDesdeElMenu)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.p.oDatosEmp = std::make_unique<TDatosemp>();
    c.p.oDatosEmp->Load(c.p.oMySQL.get());
    INSTALARMODULOSQT();
    c.usuario("PEPE", "CAJA");
    c.usuario("JEFA", "VANTORA");
    c.usuario("LUIS", "VANTORA");
    c.restringir("LUIS", false, "B", "(2-7-1)", "C");
    struct Caso {
        const char* cUsuario;
        bool lPregunta;
    };
    for (const Caso& k : {Caso{"ADMIN", true}, Caso{"JEFA", true}, Caso{"PEPE", false}, Caso{"LUIS", false}}) {
        SCOPED_TRACE(k.cUsuario);
        TFormMenuGestion w;
        w.setMenu(c.modulos("ZEREZU", QString::fromUtf8(k.cUsuario)));
        ui.olvidar();
        if (k.lPregunta)
            ui.responder(false);
        w.ejecutar("FcreaAsientosGestion");
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_EQ(ui.vistos().back().texto,
                  k.lPregunta ? TRegeneraAsientos::MSG_PREGUNTA : TRegeneraAsientos::MSG_SIN_PERMISO);
        EXPECT_TRUE(ui.sinRespuestasPendientes());
    }
}
