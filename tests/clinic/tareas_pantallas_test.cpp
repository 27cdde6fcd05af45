// The task manager on screen: opened from the menu entries of the editions
// that have it, with the option's letter; the filters, the mark and the
// comments panel worked through the controls; the card and the label window;
// pictures at 1024x768.
#include "PantallasClinica.h"

#include "base/TRutas.h"
#include "clinic/forms/TFormTareas.h"
#include "clinic/forms/TFormTareasFicha.h"
#include "clinic/forms/TFormTareasMantEtiq.h"
#include "shell/TModulos.h"
#include "ui/TAnchoColumnas.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TRtf.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolButton>
#include "RutasPrueba.h"

namespace {

// Fixture that opens clinic windows over a company seeded with two labels and three tasks; its
// constructor seeds data only when the database answers, and each test calls REQUIERE_BD right
// after constructing it.
struct TareasPantalla : VentanaClinica {
    TareasPantalla()
    {
        if (!c.bd.ok())
            return;
        // The clock is fixed at 10 May 2024, 10:00, so a task created through the card gets falta
        // '2024-05-10', as the card test checks.
        TReloj::fijar(QDateTime(QDate(2024, 5, 10), QTime(10, 0)));
        c.usuario(QStringLiteral("ANA"), QStringLiteral("CAJA"));
        // Giving ANA a full name lets the card show her as "ANA Ana Gil".
        c.sql(QStringLiteral("UPDATE usuario SET nombreusu = 'Ana Gil' WHERE usuario = 'ANA'"));
        // The doubled quote stores the label as O'NEILL, and the tests later look it up by that
        // text. Two tasks belong to ANA and one to ADMIN; the second has ADMIN as reviewer. States
        // are '1', '2' and '4'.
        empresa(QStringLiteral(
            "INSERT INTO tareasetiq (clietiqueta) VALUES ('CLIENTE A'), ('O''NEILL');"
            "INSERT INTO tareas (desctarea, usuario, clietiqueta, estado, usuariorevisar, falta, situacion) VALUES "
            "('Revisar el contrato de mantenimiento', 'ANA', 'CLIENTE A', '1', '', '2024-05-01', '02'),"
            "('Llamar a O''Neill por la factura', 'ANA', 'O''NEILL', '2', 'ADMIN', '2024-05-02', '10'),"
            "('Preparar el cierre del mes', 'ADMIN', 'CLIENTE A', '4', '', '2024-05-03', '22')"));
    }
    // The edition's window for the user; the clinic's menu offers the tasks in technician mode.
    void abrirEdicion(const QString& cEdicion, const QString& cUsuario)
    {
        // Each call replaces w, so the previous edition's window is dropped before the next one
        // opens.
        w = std::make_unique<TFormMenuGestion>();
        auto m = std::make_shared<TModulos>(c.p.oZorvConexion.get(), cEdicion);
        m->cUsuarioLogin = cUsuario;
        // Only the CLINICAS edition turns technician mode on; every other edition opens with it
        // off.
        m->lTecnico = cEdicion == u"CLINICAS";
        EXPECT_TRUE(m->Create());
        // The modules are stored in the shared state before the menu receives them.
        c.p.oModulos = m;
        w->setMenu(m);
        // The window is 1024x768, and nAltoPantalla is given the same height, so the pictures come
        // out at that size.
        w->resize(1024, 768);
        w->oFolderResize->nAltoPantalla = 768;
        ACTIVAR(w.get());
    }
};

// The editions whose menu has the entry, from the menus' table.
QStringList edicionesConAccion(const QString& cAccion)
{
    // Reads the menus' table line by line, split on tabs: column 0 holds the edition and column 3
    // the action. Lines with fewer than four fields are skipped, and each edition is kept once, at
    // its first match.
    QStringList a;
    QFile f((rutas::pruebas() + QStringLiteral("/menus/menu_ediciones.txt")));
    // If the file cannot be opened, the failed EXPECT does not stop the loop, and an empty list
    // comes back.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!f.atEnd()) {
        const QStringList c = QString::fromUtf8(f.readLine()).split(u'\t');
        // trimmed() drops the newline that readLine keeps, so a last field "util_tareas\n" still
        // matches.
        if (c.size() > 3 && c.at(3).trimmed() == cAccion && !a.contains(c.at(0)))
            a << c.at(0);
    }
    return a;
}

} // namespace

// Opens the task manager through the menu's util_tareas entry, first as ADMIN in every edition,
// then as ANA under each restricted letter.
TEST(PantallasTareas, GestorEnCadaEdicionYConCadaLetra)
{
    TareasPantalla v;
    REQUIERE_BD(v.c.bd);
    const QStringList aEdiciones = edicionesConAccion(QStringLiteral("util_tareas"));
    // The table is expected to list at least seven editions with the entry.
    EXPECT_GE(aEdiciones.size(), 7);
    // Every edition, by the administrator: everything allowed.
    for (const QString& cEdicion : aEdiciones + QStringList{QStringLiteral("CLINICAS")}) {
        SCOPED_TRACE(cEdicion.toStdString());
        v.abrirEdicion(cEdicion, QStringLiteral("ADMIN"));
        // The handler runs on the modal form that ejecutar opens. lHecho is checked after the
        // call, so a window that never opened fails the test.
        auto lHecho = ALABRIRMODAL([&](QWidget* w) {
            auto* f = qobject_cast<TFormTareas*>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->oBrw->nLen(), 2);
            EXPECT_TRUE(f->oBtnNueva->isEnabled());
            EXPECT_TRUE(f->oBtnEditar->isEnabled());
            EXPECT_TRUE(f->oBtnEliminar->isEnabled());
            // Closing through Salir ends the modal, which lets ejecutar return.
            f->oBtnSalir->click();
        });
        EXPECT_TRUE(v.w->ejecutar(QStringLiteral("util_tareas")));
        EXPECT_TRUE(*lHecho);
    }
    // The option's letter: "C" only looks, "M" adds no tasks.
    const struct {
        const char* cLetra;
        bool lNueva, lCambios;
    } aLetras[] = {{"C", false, false}, {"M", false, true}};
    for (const auto& k : aLetras) {
        SCOPED_TRACE(k.cLetra);
        // ANA's access rows are cleared first, so each iteration runs with only the restriction it
        // sets.
        v.c.sql(QStringLiteral("DELETE FROM accesos WHERE usuario = 'ANA'"));
        v.c.restringir(QStringLiteral("ANA"), false, QStringLiteral("B"), QStringLiteral("(10-99)"),
                       QString::fromLatin1(k.cLetra));
        v.abrirEdicion(QStringLiteral("REDARURIZU"), QStringLiteral("ANA"));
        auto lHecho = ALABRIRMODAL([&](QWidget* w) {
            auto* f = qobject_cast<TFormTareas*>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->oBtnNueva->isEnabled(), k.lNueva);
            EXPECT_EQ(f->oBtnEditar->isEnabled(), k.lCambios);
            EXPECT_EQ(f->oBtnEliminar->isEnabled(), k.lCambios);
            // The notification and priority buttons are enabled or disabled together with editing.
            for (QAbstractButton* b : f->oNotifica->buttons() + f->oPrioridad->buttons())
                EXPECT_EQ(b->isEnabled(), k.lCambios);
            // Whatever reaches the controller is refused too.
            EXPECT_FALSE(f->oTareas.newTarea());
            f->oBtnSalir->click();
        });
        EXPECT_TRUE(v.w->ejecutar(QStringLiteral("util_tareas")));
        EXPECT_TRUE(*lHecho);
    }
    // Every dialog answer queued during the test must have been used.
    EXPECT_TRUE(v.ui.sinRespuestasPendientes());
}

// The task column's width from the screen width and whether comments are shown. Below 1600 it is
// 400 with comments and 600 without; from 1600 up it is 640 either way, with 1599 and 1600 as the
// edge.
TEST(PantallasTareas, AnchoDeLaColumnaTarea)
{
    const struct {
        int nAncho;
        bool lComentarios;
        int nColumna;
    } aCasos[] = {{1024, true, 400}, {1024, false, 600}, {1599, true, 400},
                  {1600, true, 640}, {1600, false, 640}, {1920, false, 640}};
    for (const auto& k : aCasos)
        EXPECT_EQ(TFormTareas::anchoColumnaTarea(k.nAncho, k.lComentarios), k.nColumna)
            << k.nAncho << ' ' << k.lComentarios;
}

TEST(PantallasTareas, GestorDesdeLosMenusConSuLetra)
{
    // A data folder of its own: other tests running at the same time keep
    // the shared folder's logo cache in line with their own companies.
    QTemporaryDir oDatos;
    const QByteArray cDatosAntes = qgetenv("VANTORA_HOME");
    qputenv("VANTORA_HOME", oDatos.path().toUtf8());
    const auto oRestaura = qScopeGuard([&] { qputenv("VANTORA_HOME", cDatosAntes); });
    TareasPantalla v;
    REQUIERE_BD(v.c.bd);
    // With letter "N", ANA can add tasks but cannot edit or delete them, as her row in the table
    // below expects.
    v.c.restringir(QStringLiteral("ANA"), false, QStringLiteral("B"), QStringLiteral("(10-99)"), QStringLiteral("N"));
    // The company's logo in the layout cache.
    QDir().mkpath(RUTADATOS(QStringLiteral("cache")));
    // A 160x60 JPG saved under the name getNameLogo gives, so the form's logo label gets a pixmap.
    QImage oLogo(160, 60, QImage::Format_RGB32);
    oLogo.fill(QColor(79, 121, 151));
    ASSERT_TRUE(oLogo.save(RUTADATOS(QStringLiteral("cache/")) + v.c.p.getNameLogo(), "JPG"));
    const struct {
        const char* cEdicion;
        const char* cUsuario;
        int nTareas;
        bool lAdmin;
        bool lCambios;
    } aCasos[] = {
        {"REDARURIZU", "ADMIN", 2, true, true},
        {"CLINICAS", "ADMIN", 3, true, true}, // with the task added in the first window
        {"REDARURIZU", "ANA", 2, false, false},
    };
    for (const auto& k : aCasos) {
        SCOPED_TRACE((QString::fromLatin1(k.cEdicion) + u' ' + QString::fromLatin1(k.cUsuario)).toStdString());
        v.abrirEdicion(QString::fromLatin1(k.cEdicion), QString::fromLatin1(k.cUsuario));
        v.ui.olvidar();
        auto lHecho = ALABRIRMODAL([&](QWidget* w) {
            auto* f = qobject_cast<TFormTareas*>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->oBrw->nLen(), k.nTareas);
            EXPECT_FALSE(f->oLogo->pixmap().isNull());
            EXPECT_EQ(f->oUsuarios->isVisible(), k.lAdmin);
            EXPECT_EQ(f->oVerTodos->isVisible(), k.lAdmin);
            EXPECT_TRUE(f->oBtnNueva->isEnabled());
            EXPECT_EQ(f->oBtnEditar->isEnabled(), k.lCambios);
            EXPECT_EQ(f->oBtnEliminar->isEnabled(), k.lCambios);
            // Only ADMIN in REDARURIZU goes through the filters, panels and pictures; the other
            // cases just check the controls and close.
            if (k.lAdmin && QString::fromLatin1(k.cEdicion) == u"REDARURIZU") {
                EXPECT_EQ(f->oTitulo->text(),
                          QStringLiteral("  Gestor de Tareas  (Administrador del Sistema) ** ADMIN mode **"));
                // The form goes back to its original size before sinRecortes and the picture.
                f->resize(f->nOrgWidth, f->nOrgHeight);
                // "Ver todos los usuarios": ANA's own task appears too.
                f->oVerTodos->setChecked(true);
                EXPECT_EQ(f->oBrw->nLen(), 3);
                // With all users shown, the first counter reads 1 and the total covers all three
                // seeded rows.
                EXPECT_EQ(f->aCuentas.at(0)->text(), QStringLiteral("1"));
                EXPECT_EQ(f->oTotal->text(), QStringLiteral("Total:3"));
                sinRecortes(f);
                guardarPantalla(f, QStringLiteral("tareas"));
                // The "TAREA" column by the screen's width, and the comments at 15/20.
                const int nTarea = GETNUMCOLBRWCARGO(f->oBrw, QStringLiteral("desctarea"));
                ASSERT_GT(nTarea, 0);
                const int nAnchoTarea = f->oBrw->aCols().at(nTarea - 1).nWidth;
                // The ratio between the full-screen and the panel width. Below 1600 it is 600/400
                // = 1.5, so a 400-pixel column should become 600 in full screen; at 1600 or more
                // it is 640/640 = 1.
                const double nProporcion = double(TFormTareas::anchoColumnaTarea(f->anchoCliente(), false)) /
                                           TFormTareas::anchoColumnaTarea(f->anchoCliente(), true);
                // The panel shows text at 0.75 zoom, so 20-point text reads as 15 points. Position
                // 2 falls inside "Grande", and the RTF still comes back unchanged, so the zoom is
                // not written into it.
                EXPECT_DOUBLE_EQ(f->oComentarios->zoom(), 0.75);
                {
                    QTextDocument oDoc;
                    QTextCharFormat fmt;
                    fmt.setFontPointSize(20);
                    QTextCursor(&oDoc).insertText(QStringLiteral("Grande"), fmt);
                    const QByteArray cRtf = DOCUMENTOARTF(&oDoc);
                    f->oComentarios->setRtf(cRtf);
                    QTextCursor c(f->oComentarios->document());
                    c.setPosition(2);
                    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 15.0);
                    EXPECT_EQ(f->oComentarios->rtf(), cRtf);
                    f->refrescarSeleccion();
                }
                // A state picture hides its tasks, and greys.
                f->aBtnEstados.at(3)->click();
                EXPECT_EQ(f->oBrw->nLen(), 2);
                EXPECT_FALSE(f->aBtnEstados.at(3)->isChecked());
                f->aBtnEstados.at(3)->click();
                // A label narrows the list and the labels offered.
                ASSERT_TRUE(f->oEtiquetas->Change(f->oEtiquetas->findText(QStringLiteral("O'NEILL")) + 1));
                EXPECT_EQ(f->oBrw->nLen(), 1);
                // With the label chosen, the label combo holds only two entries.
                EXPECT_EQ(f->oEtiquetas->count(), 2);
                // Its tasks hidden by their state: the label still shows, and still filters.
                f->aBtnEstados.at(1)->click();
                EXPECT_EQ(f->oBrw->nLen(), 0);
                EXPECT_EQ(f->oEtiquetas->currentText(), QStringLiteral("O'NEILL"));
                EXPECT_EQ(f->oTareas.cEtiqueta, QStringLiteral("O'NEILL"));
                f->aBtnEstados.at(1)->click();
                EXPECT_EQ(f->oBrw->nLen(), 1);
                // Entry 1 gives back all three tasks.
                ASSERT_TRUE(f->oEtiquetas->Change(1));
                EXPECT_EQ(f->oBrw->nLen(), 3);
                // The first task is urgent; "Notificar" makes it "12".
                f->oBrw->GoTo(1);
                EXPECT_TRUE(f->oPrioridad->button(3)->isChecked());
                f->oNotifica->button(2)->click();
                EXPECT_EQ(v.c.bd.valor(QStringLiteral("SELECT situacion FROM empresa_empresa.tareas WHERE "
                                                      "desctarea LIKE 'Revisar%'")),
                          QStringLiteral("12"));
                // A new task through the card (answered here), then the list follows.
                v.ui.responderDialogo(QStringLiteral("TFormTareasFicha"), [&](QVariantMap& d) {
                    EXPECT_TRUE(d.value(QStringLiteral("alta")).toBool());
                    EXPECT_EQ(d.value(QStringLiteral("usuario")).toString(), QStringLiteral("ADMIN"));
                    v.empresa(QStringLiteral("INSERT INTO tareas (desctarea, usuario, estado, falta) VALUES "
                                             "('Nueva', 'ADMIN', '1', '2024-05-10')"));
                    return 1;
                });
                f->oBtnNueva->click();
                EXPECT_EQ(f->oBrw->nLen(), 4);
                // Full screen: the comments go, and come back.
                f->oBtnPantalla->click();
                EXPECT_FALSE(f->oTituloComentarios->isVisible());
                EXPECT_EQ(f->oBrw->aCols().at(nTarea - 1).nWidth, qRound(nAnchoTarea * nProporcion));
                sinRecortes(f);
                guardarPantalla(f, QStringLiteral("tareas_completa"));
                f->oBtnPantalla->click();
                EXPECT_TRUE(f->oTituloComentarios->isVisible());
                EXPECT_NEAR(f->oBrw->aCols().at(nTarea - 1).nWidth, nAnchoTarea, 1);
            }
            f->oBtnSalir->click();
        });
        EXPECT_TRUE(v.w->ejecutar(QStringLiteral("util_tareas")));
        EXPECT_TRUE(*lHecho);
    }
    EXPECT_TRUE(v.ui.sinRespuestasPendientes());
}

// Creates a task through the card as ANA, adding a label through the label window on the way, and
// then edits the task's state.
TEST(PantallasTareas, FichaYEtiquetas)
{
    TareasPantalla v;
    REQUIERE_BD(v.c.bd);
    // As a new task for a non-admin user: after ejecutar the queries read d's id, so the call is
    // expected to leave the new task's id in d.
    QVariantMap d{{"alta", true}, {"id", 0}, {"usuario", "ANA"}, {"admin", false}};
    auto lHecho = ALABRIRMODAL([&](QWidget* w) {
        auto* f = qobject_cast<TFormTareasFicha*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Creación de una Nueva Tarea"));
        EXPECT_EQ(f->oUsuario->currentText(), QStringLiteral("ANA Ana Gil"));
        // For a non-admin new task, the owner, state and reviewer are all locked, and the state
        // starts at "1. Sin Empezar".
        EXPECT_FALSE(f->oUsuario->isEnabled());
        EXPECT_FALSE(f->oEstado->isEnabled());
        EXPECT_FALSE(f->oRevisor->isEnabled());
        EXPECT_EQ(f->oEstado->currentText(), QStringLiteral("1. Sin Empezar"));
        f->oTarea->setText(QStringLiteral("Enviar el presupuesto a D'Amico"));
        sinRecortes(f);
        guardarPantalla(f, QStringLiteral("tareas_ficha"));
        // "+": a new label in upper case, offered at once in the card.
        auto lEtiq = ALABRIRMODAL([&](QWidget* w2) {
            auto* e = qobject_cast<TFormTareasMantEtiq*>(w2);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->windowTitle(), TFormTareasMantEtiq::TITULO);
            EXPECT_EQ(e->oLista->count(), 2);
            e->oNueva->setFocus();
            // Typed text is shown in upper case. editingFinished adds the label and clears the
            // field, taking the list from 2 to 3.
            TECLEAR(e->oNueva, QStringLiteral("d'amico"));
            EXPECT_EQ(e->oNueva->text(), QStringLiteral("D'AMICO"));
            emit e->oNueva->editingFinished();
            EXPECT_TRUE(e->oNueva->text().isEmpty());
            EXPECT_EQ(e->oLista->count(), 3);
            // A label in use cannot go.
            e->oLista->setCurrentRow(0);
            e->oBtnBorrar->click();
            EXPECT_EQ(v.ui.vistos().back().texto, Ttareas::MSG_ETIQUETA_USADA);
            EXPECT_EQ(e->oLista->count(), 3);
            sinRecortes(e);
            guardarPantalla(e, QStringLiteral("tareas_etiquetas"));
            e->oBtnSalir->click();
        });
        f->oBtnEtiquetas->click();
        EXPECT_TRUE(*lEtiq);
        // The new label can be chosen in the card at once, without reopening it.
        ASSERT_TRUE(f->oEtiqueta->Change(f->oEtiqueta->findText(QStringLiteral("D'AMICO")) + 1));
        f->oBtnGrabar->click();
    });
    EXPECT_EQ(TFormTareasFicha::ejecutar(v.c.p.oMySQL.get(), v.c.p.oZorvConexion.get(), d), IDOK);
    EXPECT_TRUE(*lHecho);
    // The saved row joins owner, label, state '1' and the fixed clock's date.
    EXPECT_EQ(v.c.bd.valor(QStringLiteral("SELECT usuario || '|' || clietiqueta || '|' || estado || '|' || falta "
                                          "FROM empresa_empresa.tareas WHERE id = %1")
                               .arg(d.value("id").toLongLong())),
              QStringLiteral("ANA|D'AMICO|1|2024-05-10"));
    // Editing it: the state can change now.
    QVariantMap d2{{"alta", false}, {"id", d.value("id")}, {"usuario", "ANA"}, {"admin", false}};
    lHecho = ALABRIRMODAL([&](QWidget* w) {
        auto* f = qobject_cast<TFormTareasFicha*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->oTarea->text(), QStringLiteral("Enviar el presupuesto a D'Amico"));
        EXPECT_EQ(f->oEtiqueta->currentText(), QStringLiteral("D'AMICO"));
        EXPECT_TRUE(f->oEstado->isEnabled());
        // Choosing entry 2 saves state '2'.
        ASSERT_TRUE(f->oEstado->Change(2));
        f->oBtnGrabar->click();
    });
    EXPECT_EQ(TFormTareasFicha::ejecutar(v.c.p.oMySQL.get(), v.c.p.oZorvConexion.get(), d2), IDOK);
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(v.c.bd.valor(QStringLiteral("SELECT estado FROM empresa_empresa.tareas WHERE id = %1")
                               .arg(d.value("id").toLongLong())),
              QStringLiteral("2"));
}

// A saved task whose owner, reviewer, state and label the card's lists cannot offer must keep
// those values through a save.
TEST(PantallasTareas, LaFichaGuardaLoQueNoPuedeOfrecer)
{
    TareasPantalla v;
    REQUIERE_BD(v.c.bd);
    // An owner and a reviewer who are no longer users, a blank state and a
    // label no longer in the list.
    v.empresa(QStringLiteral("INSERT INTO tareas (desctarea, usuario, clietiqueta, estado, usuariorevisar, falta, "
                             "situacion) VALUES ('Heredada', 'ZOE', 'BORRADA', '', 'OLD', '2024-04-01', '21')"));
    const QString cId = v.c.bd.valor(QStringLiteral("SELECT id FROM empresa_empresa.tareas WHERE desctarea = 'Heredada'"));
    const QString cFila = QStringLiteral("SELECT usuario || '|' || clietiqueta || '|' || estado || '|' || "
                                         "usuariorevisar || '|' || falta || '|' || situacion "
                                         "FROM empresa_empresa.tareas WHERE id = ") +
                          cId;
    // Precondition: the row starts with an empty state between the label and the reviewer.
    ASSERT_EQ(v.c.bd.valor(cFila), QStringLiteral("ZOE|BORRADA||OLD|2024-04-01|21"));
    // Opened as ADMIN in admin mode, for editing the existing task.
    QVariantMap d{{"alta", false}, {"id", cId.toLongLong()}, {"usuario", "ADMIN"}, {"admin", true}};
    auto lHecho = ALABRIRMODAL([&](QWidget* w) {
        auto* f = qobject_cast<TFormTareasFicha*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->oUsuario->currentText(), QStringLiteral("ZOE"));
        EXPECT_EQ(f->oRevisor->currentText(), QStringLiteral("OLD"));
        // The empty state is shown as empty text and not replaced by the first entry in the list.
        EXPECT_EQ(f->oEstado->currentText(), QString());
        EXPECT_EQ(f->oEtiqueta->currentText(), QStringLiteral("BORRADA"));
        f->oBtnGrabar->click();
    });
    EXPECT_EQ(TFormTareasFicha::ejecutar(v.c.p.oMySQL.get(), v.c.p.oZorvConexion.get(), d), IDOK);
    EXPECT_TRUE(*lHecho);
    // Saving without changes writes the row back exactly as it was.
    EXPECT_EQ(v.c.bd.valor(cFila), QStringLiteral("ZOE|BORRADA||OLD|2024-04-01|21"));
    // A state chosen from the list is saved as its digit.
    lHecho = ALABRIRMODAL([&](QWidget* w) {
        auto* f = qobject_cast<TFormTareasFicha*>(w);
        ASSERT_NE(f, nullptr);
        // Only the state changes, to '3'; the unlisted owner, label and reviewer stay as they
        // were.
        ASSERT_TRUE(f->oEstado->Change(3));
        f->oBtnGrabar->click();
    });
    EXPECT_EQ(TFormTareasFicha::ejecutar(v.c.p.oMySQL.get(), v.c.p.oZorvConexion.get(), d), IDOK);
    EXPECT_TRUE(*lHecho);
    EXPECT_EQ(v.c.bd.valor(cFila), QStringLiteral("ZOE|BORRADA|3|OLD|2024-04-01|21"));
}
