// The account dialog and the accounting menu entry: the dialog expands the
// "." and refuses bad or existing codes, and shows nothing cut off (a
// picture at 1024 x 768 next to the test program); the regeneration of the
// year's postings opens from the menu for the administrator group only and
// honours the option's letter.
#include "ContaPrueba.h"

#include "accounting/TContaCierre.h"
#include "accounting/TContaPGC.h"
#include "accounting/TRegeneraAsientos.h"
#include "accounting/forms/TFormCierre.h"
#include "accounting/forms/TFormContaMantCuentas.h"
#include "accounting/forms/TFormContaPGC.h"
#include "ui/TBrowse.h"
#include "app/TAplicacion.h"
#include "menus/MenusPrueba.h"
#include "shell/TCatalogoMenu.h"
#include "shell/TDatosemp.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TDateEdit.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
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

// The year-end dialog: the year follows the date; each button says what it
// did, that there was nothing to post, or why it refused; nothing is cut off.
TEST(PantallasConta, CierreDelEjercicio)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    TFormCierre f(c.con(), c.emp());
    EXPECT_EQ(f.oFecha->fecha(), QDate(2026, 12, 31));
    EXPECT_EQ(f.oEjercicio->text(), "EJERCICIO 26");
    foto(&f, "cierre_ejercicio_1024x768");
    // Fixed in size, without close, minimise or maximise boxes.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_EQ(f.size(), f.maximumSize());
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint));

    f.oBtnRegularizar->click();
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().back().texto, TContaCierre::MSG_NADA_REGULARIZAR.arg("26"));
    EXPECT_TRUE(ui.waitTextos().contains("Regularizando EJERCICIO 26 ...")) << ui.waitTextos().join(" | ").toStdString();

    TConta o(c.con(), c.emp());
    const qint64 n = o.newAsiento(QDate(2026, 5, 1), "M", 300, 300, QString());
    o.newApunte(n, QDate(2026, 5, 1), 1, "572000000", "venta", "D", 300);
    o.newApunte(n, QDate(2026, 5, 1), 2, "700000000", "venta", "H", 300);
    struct Paso {
        QPushButton* b;
        const char* cTipo;
        QString cTexto;
    };
    for (const Paso& k : {Paso{f.oBtnCerrar, "stop", TContaCierre::MSG_SIN_REGULARIZAR},
                          Paso{f.oBtnRegularizar, "info", "Regularización del ejercicio 26 hecha"},
                          Paso{f.oBtnRegularizar, "stop", TContaCierre::MSG_YA_REGULARIZADO},
                          Paso{f.oBtnCerrar, "info", "Cierre del ejercicio 26 hecho"},
                          Paso{f.oBtnCerrar, "stop", TContaCierre::MSG_YA_CERRADO}}) {
        SCOPED_TRACE(k.cTexto.toStdString());
        ui.olvidar();
        k.b->click();
        ASSERT_EQ(ui.vistos().size(), 1u);
        EXPECT_EQ(ui.vistos().back().tipo, k.cTipo);
        EXPECT_TRUE(ui.vistos().back().texto.startsWith(k.cTexto)) << ui.vistos().back().texto.toStdString();
        if (QString(k.cTipo) == u"stop") {
            EXPECT_EQ(ui.vistos().back().titulo, TITULO_ATENCION);
        }
    }
    EXPECT_EQ(c.valor("SELECT string_agg(tipoasi || '/' || ejercicio, ',' ORDER BY tipoasi) FROM asiento"),
              "0/27,1/26,2/26,3/26");

    // Another date, another year: its guards and its entries.
    f.oFecha->setFecha(QDate(2025, 12, 31));
    f.refrescarEjercicio();
    EXPECT_EQ(f.oEjercicio->text(), "EJERCICIO 25");
    EXPECT_EQ(f.oCierre->Ejercicio, "25");
    ui.olvidar();
    f.oBtnCerrar->click();
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().back().texto, TContaCierre::MSG_NADA_CERRAR.arg("25"));

    for (const char* cLetra : {"C", "M", "N", ""}) {
        f.setPermiso(cLetra);
        const bool lEscribe = QString(cLetra) == u"N" || QString(cLetra).isEmpty();
        EXPECT_EQ(f.oBtnRegularizar->isEnabled(), lEscribe) << cLetra;
        EXPECT_EQ(f.oBtnCerrar->isEnabled(), lEscribe) << cLetra;
    }
}

// The chart browser: groups and accounts with their balances; typing finds a
// code or a name; the letter of the option turns buttons off; the monthly
// balances of a row. The picker: only accounts, the caller's text searched,
// a group row is not taken, an account is.
TEST(PantallasConta, PlanContableYSelectorDeCuentas)
{
    PREPARA_CONTA(c);
    GuionPrueba ui;
    TConta o(c.con(), c.emp());
    const qint64 n = o.newAsiento(QDate(2026, 5, 1), "M", 300, 300, QString());
    o.newApunte(n, QDate(2026, 5, 1), 1, "570000000", "venta", "D", 300);
    o.newApunte(n, QDate(2026, 5, 1), 2, "700000000", "venta", "H", 300);

    TFormContaPGC f(c.con(), c.emp(), false);
    EXPECT_TRUE(f.oSwitch->isChecked());
    EXPECT_TRUE(f.oBrw->aCols().at(4).lVisible);
    EXPECT_TRUE(ui.waitTextos().contains(TFormContaPGC::TEXTO_CARGANDO));
    foto(&f, "plan_contable_1024x768");
    struct Busca {
        const char* cTexto;
        const char* cCuenta;
    };
    for (const Busca& k : {Busca{"43", "43"}, Busca{"\b", "43"}, Busca{"caja", "570"}, Busca{"\b", "570"}}) {
        SCOPED_TRACE(k.cTexto);
        if (QString(k.cTexto) == u"\b")
            f.teclear("\b");
        else
            for (QChar ch : QString::fromUtf8(k.cTexto))
                f.teclear(QString(ch));
        EXPECT_EQ(f.cuentaActual(), k.cCuenta);
    }
    // "0" is not a number to look for: it searches the names.
    f.teclear("0");
    EXPECT_EQ(f.textoBusqueda(), "0");
    EXPECT_TRUE(f.cuentaActual() == "570" || f.nombreActual().contains(u'0')) << f.cuentaActual().toStdString();
    f.teclear("\b");
    for (QChar ch : QString("700"))
        f.teclear(QString(ch));
    EXPECT_EQ(f.cuentaActual(), "700");
    f.teclear("\b");
    for (QChar ch : QString("700000000"))
        f.teclear(QString(ch));
    ASSERT_EQ(f.cuentaActual(), "700000000");
    const int nFila = f.oBrw->nAt();
    EXPECT_EQ(TEXTOCELDA(f.oBrw->valorCelda(nFila - 1, 4), "@Z 999,999,999.99").trimmed(), "-300.00");

    // Rows by the length of their code: level 1 white on black, level 2
    // white on grey, groups of 3 and 4 characters in the groups' font, an
    // account's name in slate (amber when selected); a negative balance in
    // red (amber when selected), any other in steel blue; the codes in the
    // accounts' font.
    auto rol = [&f](const QString& cCuenta, int nCol, int nRol) {
        for (int i = 0; i < f.oBrw->nLen(); ++i)
            if (f.oBrw->fuente()->valor(i, "cconta").toString().trimmed() == cCuenta)
                return f.oBrw->model()->data(f.oBrw->model()->index(i, nCol), nRol);
        return QVariant();
    };
    struct Color {
        const char* cCuenta;
        int nCol;
        int nRol;
        QColor c;
    };
    for (const Color& k : {Color{"1", 1, Qt::BackgroundRole, QColor(0, 0, 0)},
                           Color{"1", 0, Qt::ForegroundRole, QColor(255, 255, 255)},
                           Color{"57", 1, Qt::BackgroundRole, QColor(128, 128, 128)},
                           Color{"57", 1, Qt::ForegroundRole, QColor(255, 255, 255)},
                           Color{"570000000", 1, Qt::ForegroundRole, QColor(108, 116, 125)},
                           Color{"570000000", 1, ROL_TEXTO_SELECCION, QColor(255, 193, 7)},
                           Color{"570000000", 4, Qt::ForegroundRole, QColor(79, 121, 151)},
                           Color{"700000000", 4, Qt::ForegroundRole, QColor(255, 0, 0)},
                           Color{"700000000", 4, ROL_TEXTO_SELECCION, QColor(255, 193, 7)},
                           Color{"700", 4, Qt::ForegroundRole, QColor(255, 0, 0)}}) {
        SCOPED_TRACE(std::string(k.cCuenta) + " " + std::to_string(k.nCol) + " " + std::to_string(k.nRol));
        EXPECT_EQ(rol(k.cCuenta, k.nCol, k.nRol).value<QColor>(), k.c);
    }
    EXPECT_FALSE(rol("570", 1, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(rol("570000000", 4, ROL_TEXTO_SELECCION).isValid());
    EXPECT_EQ(rol("570", 1, Qt::FontRole).value<QFont>(), f.oFontGrupos);
    EXPECT_EQ(rol("570000000", 1, Qt::FontRole).value<QFont>(), f.oFontLineas);
    ASSERT_TRUE(f.oBrw->aCols().at(0).oFuente.has_value());
    EXPECT_EQ(f.oBrw->aCols().at(0).oFuente->family(), f.oFontCuentas.family());
    EXPECT_NE(f.oFontGrupos, f.oFontLineas);

    // The balance columns hidden and shown again: the grid's layout kept meanwhile.
    f.showSaldos(false);
    ASSERT_EQ(f.stateObrw.size(), 5);
    EXPECT_TRUE(f.stateObrw.at(4).lVisible);
    EXPECT_FALSE(f.oBrw->aCols().at(4).lVisible);
    f.showSaldos(true);
    EXPECT_TRUE(f.oBrw->aCols().at(4).lVisible);
    f.teclear("\b");
    for (QChar ch : QString("700000000"))
        f.teclear(QString(ch));
    ASSERT_EQ(f.cuentaActual(), "700000000");

    for (const char* cLetra : {"C", "M", "N", ""}) {
        f.setPermiso(cLetra);
        const QString l = cLetra;
        EXPECT_EQ(f.oBtnNueva->isEnabled(), l != "C" && l != "M") << cLetra;
        EXPECT_EQ(f.oBtnModificar->isEnabled(), l != "C" && l != "N") << cLetra;
        EXPECT_EQ(f.oBtnBorrar->isEnabled(), l != "C" && l != "N") << cLetra;
    }
    // Only accounts, then groups again.
    f.oSwitch->setChecked(false);
    for (int i = 0; i < f.oBrw->nLen(); ++i)
        ASSERT_GT(f.oBrw->fuente()->valor(i, "cconta").toString().size(), 4);
    f.oSwitch->setChecked(true);
    EXPECT_EQ(f.oBrw->fuente()->valor(0, "cconta").toString(), "1");

    // A used account is not deleted.
    f.teclear("\b");
    for (QChar ch : QString("570000000"))
        f.teclear(QString(ch));
    ui.olvidar();
    f.borrar();
    ASSERT_EQ(ui.vistos().size(), 1u);
    EXPECT_EQ(ui.vistos().back().texto, TContaPGC::MSG_CUENTA_CON_APUNTES.arg("570000000"));

    TFormContaSaldoMes m(c.con(), c.emp(), "570000000");
    ASSERT_EQ(m.aFilas.size(), 13);
    EXPECT_EQ(m.oBanner->text(), "570000000 - " + o.getDesconta("570000000"));
    EXPECT_EQ(m.oPieDebe->text().trimmed(), "300.00");
    EXPECT_EQ(m.aFilas.at(5).cTexto, "Mayo  ");
    EXPECT_EQ(m.aFilas.at(12).nSaldo, TDecimal(300));
    foto(&m, "saldos_mes_1024x768");
    TFormContaSaldoMes mVacio(c.con(), c.emp(), "  ");
    EXPECT_EQ(mVacio.Activate(), IDCANCEL);

    // The picker.
    TFormContaPGC p(c.con(), c.emp(), true, "caja");
    EXPECT_FALSE(p.oSwitch->isChecked());
    EXPECT_FALSE(p.oBrw->aCols().at(4).lVisible);
    EXPECT_EQ(p.cuentaActual(), "570000000");
    for (int i = 0; i < p.oBrw->nLen(); ++i)
        ASSERT_GT(p.oBrw->fuente()->valor(i, "cconta").toString().size(), 4);
    foto(&p, "selector_cuentas_1024x768");
    p.oSwitch->setChecked(true);
    p.teclear("\b");
    p.teclear("5");
    EXPECT_EQ(p.cuentaActual(), "5");
    EXPECT_FALSE(p.selectCuenta());
    EXPECT_EQ(p.result(), 0);
    for (QChar ch : QString("70000000"))
        p.teclear(QString(ch));
    EXPECT_TRUE(p.selectCuenta());
    EXPECT_EQ(p.result(), IDOK);
    EXPECT_EQ(p.cBusca, "570000000");
}

// The year end and the chart open from the menu of every edition that has
// them; a user with "C" on the option gets them with their writing buttons
// off.
TEST(PantallasConta, CierreYPlanContableDesdeElMenu)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    c.p.oDatosEmp = std::make_unique<TDatosemp>();
    c.p.oDatosEmp->Load(c.p.oMySQL.get());
    INSTALARMODULOSQT();
    c.usuario("LUIS", "VANTORA");
    // The editions whose menu has the entries, and the options they sit on.
    QList<QPair<QString, QString>> aEntradas; // edition, action
    QStringList aOpciones;
    for (const TEdicion& e : EDICIONES()) {
        const auto m = c.modulos(e.cCodigo);
        for (const TEntradaMenu& x : m->aMenu) {
            if (x.cAccion != u"Fcierre" && x.cAccion != u"FplanContable")
                continue;
            if (!aEntradas.contains({e.cCodigo, x.cAccion}))
                aEntradas.append({e.cCodigo, x.cAccion});
            if (!aOpciones.contains(x.cId))
                aOpciones << x.cId;
        }
    }
    ASSERT_GE(aEntradas.size(), 14);
    for (const QString& cId : aOpciones)
        c.restringir("LUIS", false, "B", cId, "C");
    for (const auto& [cEdicion, cAccion] : aEntradas) {
        for (const char* cUsuario : {"ADMIN", "LUIS"}) {
            SCOPED_TRACE((cEdicion + u' ' + cAccion + u' ' + QString::fromUtf8(cUsuario)).toStdString());
            const bool lEsperado = QString::fromUtf8(cUsuario) == u"ADMIN";
            TFormMenuGestion w;
            w.setMenu(c.modulos(cEdicion, QString::fromUtf8(cUsuario)));
            QString cTitulo;
            bool lEscribe = false;
            auto lHecho = ALABRIRMODAL([&](QWidget* d) {
                cTitulo = d->windowTitle();
                if (auto* f = qobject_cast<TFormCierre*>(d))
                    lEscribe = f->oBtnRegularizar->isEnabled() && f->oBtnCerrar->isEnabled();
                else if (auto* p = qobject_cast<TFormContaPGC*>(d))
                    lEscribe = p->oBtnNueva->isEnabled() && p->oBtnBorrar->isEnabled();
                static_cast<TForm*>(d)->done(IDCANCEL);
            });
            EXPECT_TRUE(w.ejecutar(cAccion));
            EXPECT_TRUE(*lHecho);
            EXPECT_EQ(cTitulo, cAccion == u"Fcierre" ? TFormCierre::TITULO : TFormContaPGC::TITULO);
            EXPECT_EQ(lEscribe, lEsperado);
        }
    }
    EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(" | ").toStdString();
}
