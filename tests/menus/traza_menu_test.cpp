// Traceability from its menu entries in every edition whose menu has them,
// with the option's letter: the stock needed for pending orders (a modal
// screen) and the traceability panel (a page of the process folder); their
// pictures at 1024 x 768.
#include "MenusPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "app/TAplicacion.h"
#include "pos/CapturaPantalla.h"
#include "production/forms/TFormPanelTraza.h"
#include "production/forms/TFormScanPedidosZadividMP.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TFormFolder.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

// The editions whose menu has the action (technician menus included).
QStringList EDICIONESCON(const QString& cAccion)
{
    // Each edition code appears at most once and in the order EDICIONES() gives, even when the
    // action sits in several groups or entries of the same menu.
    QStringList a;
    for (const TEdicion& e : EDICIONES()) {
        QList<TGrupoMenu> g;
        GRUPOSEDICION(e.cCodigo, false, &g);
        for (const TGrupoMenu& grupo : g)
            for (const TEntradaMenu& x : grupo)
                if (x.cAccion == cAccion && !a.contains(e.cCodigo))
                    a << e.cCodigo;
    }
    return a;
}

} // namespace

// Each edition whose menu has FnecesidadFabrica must open the pending-orders stock screen as a
// modal, not answer "not available", and list the single short article.
TEST(MenuTraza, NecesidadesDeFabricacionEnCadaEdicion)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    // Article NCAR has an initial stock of 4 while pending order PC/B/1 asks for 5 of it, so one
    // row is expected and its column 4 must not be empty.
    c.sql("SET search_path TO empresa_empresa;"
          "INSERT INTO articu (codart, descart, stockini) VALUES ('NCAR', 'Carne picada de vacuno', 4);"
          "INSERT INTO precli (tipodoc, seriepre, numpre, marcapre) VALUES ('PC', 'B', 1, 'F');"
          "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codart, cantidad) VALUES "
          "('PC', 'B', 1, 1, 'NCAR', 5)");
    const QStringList aEdiciones = EDICIONESCON(QStringLiteral("FnecesidadFabrica"));
    // Requiring at least four editions keeps the loop from passing with nothing tested if the
    // action leaves the menus.
    ASSERT_GE(aEdiciones.size(), 4);
    bool lCapturada = false;
    for (const QString& e : aEdiciones) {
        SCOPED_TRACE(e.toStdString());
        TFormMenuGestion w;
        w.setMenu(c.modulos(e));
        int nFilas = -1;
        QString cFalta;
        // The handler runs once the modal is shown. It reads the grid before touching the filter
        // and then closes the dialog so that ejecutar can return.
        auto lAbierto = ALABRIRMODAL([&](QWidget* d) {
            if (auto* f = qobject_cast<TFormScanPedidosZadividMP*>(d)) {
                nFilas = f->oBrwPedidos->rowCount();
                cFalta = f->oBrwPedidos->item(0, 4) ? f->oBrwPedidos->item(0, 4)->text() : QString();
                // Only the first edition's screen is pictured.
                if (!lCapturada) {
                    captura(*f, QStringLiteral("TFormScanPedidosZadividMP"));
                    lCapturada = true;
                }
                // Pressing the filter flips it, and its caption must then offer to show every row.
                f->oBtnSoloSinStock->click();
                EXPECT_EQ(f->oBtnSoloSinStock->text(), TMantScanPedidosZadividMP::BOTON_TODOS);
            }
            d->close();
        });
        // Clearing the seen messages makes the vio check below see only what this run produced.
        ui.olvidar();
        w.ejecutar(QStringLiteral("FnecesidadFabrica"));
        EXPECT_TRUE(*lAbierto);
        EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
        EXPECT_EQ(nFilas, 1);
        EXPECT_FALSE(cFalta.isEmpty());
    }
}

TEST(MenuTraza, PanelDeTrazabilidadEnCadaEdicionConSuLetra)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    GuionPrueba ui;
    INSTALARMODULOSQT();
    // Lot LC7 enters through purchase delivery EC/P/1 from supplier PR1. Its expiry date far ahead
    // keeps the line valid whatever day the test runs.
    c.sql("SET search_path TO empresa_empresa;"
          "INSERT INTO articu (codart, descart) VALUES ('TCAR', 'Carne trazada');"
          "INSERT INTO albpro (tipodoc, seriealb, numalb, codigop, rsocialp) VALUES ('EC', 'P', 1, 'PR1', 'Matadero');"
          "INSERT INTO lineasdoc (tipodoc, codigoclipro, fechamov, seriepre, numpre, seriealb, numalb, seriefac, "
          "numfac, linea, codart, concepto, cantidad, numlotei, numlotep, fcaduca) VALUES "
          "('EC', 'PR1', CURRENT_DATE, '', 0, 'P', 1, '', 0, 1, 'TCAR', 'Carne', 20, 'LC7', 'PROV-7', '2099-04-01')");
    const QStringList aEdiciones = EDICIONESCON(QStringLiteral("Fpaneltraza"));
    ASSERT_GE(aEdiciones.size(), 6);
    c.usuario("PEPE", "CAJA");
    for (const QString& e : aEdiciones) {
        // The entry's own code in this edition, restricted to consult for PEPE.
        QList<TGrupoMenu> g;
        GRUPOSEDICION(e, false, &g);
        QString cOpcion;
        for (const TGrupoMenu& grupo : g)
            for (const TEntradaMenu& x : grupo)
                if (x.cAccion == u"Fpaneltraza")
                    cOpcion = x.cId;
        // ADMIN is the baseline with no letter. Only PEPE's pass gets the consult restriction,
        // which is written just before PEPE's menu is loaded.
        for (const char* cUsuario : {"ADMIN", "PEPE"}) {
            SCOPED_TRACE((e + u' ' + QString::fromLatin1(cUsuario)).toStdString());
            if (QString::fromLatin1(cUsuario) == u"PEPE")
                c.restringir("PEPE", false, "B", cOpcion.toLatin1().constData(), "C");
            TFormMenuGestion w;
            w.setMenu(c.modulos(e, QString::fromLatin1(cUsuario)));
            w.resize(1024, 768);
            w.oFolderResize->nAltoPantalla = 768;
            // The page count before the call lets the test check that exactly one page is added
            // and that closing it removes it again.
            const int n = w.oFolderProcesos->count();
            ui.olvidar();
            w.ejecutar(QStringLiteral("Fpaneltraza"));
            EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
            ASSERT_EQ(w.oFolderProcesos->count(), n + 1);
            auto* p = qobject_cast<TFormPanelTraza*>(w.oFolderProcesos->currentWidget());
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(w.oFolderProcesos->tabText(w.oFolderProcesos->currentIndex()).trimmed(),
                      TMantPanelTraza::TITULO);
            const bool lConsulta = QString::fromLatin1(cUsuario) == u"PEPE";
            // Letter C must reach the panel's maintenance object and switch off the two buttons
            // that change lots. The full-trace button stays usable for both users.
            EXPECT_EQ(p->oMant.cPermiso, lConsulta ? QStringLiteral("C") : QString());
            EXPECT_EQ(p->oBtnFinLoteMerma->isEnabled(), !lConsulta);
            EXPECT_EQ(p->oBtnModiLote->isEnabled(), !lConsulta);
            EXPECT_TRUE(p->oBtnTrazaCompleta->isEnabled());
            // The search and the 1024 x 768 picture are done once, in REDARURIZU as ADMIN. The
            // purchase line seeded above must show up as a "Compra" row.
            if (e == u"REDARURIZU" && !lConsulta) {
                p->oNumlotei->setText(QStringLiteral("LC7"));
                p->oBtnBuscar->click();
                ASSERT_EQ(p->oBrw->rowCount(), 1);
                EXPECT_EQ(p->oBrw->item(0, 3)->text(), QStringLiteral("Compra"));
                abrir(w);
                captura(w, QStringLiteral("TFormPanelTraza"));
            }
            p->Salir();
            EXPECT_EQ(w.oFolderProcesos->count(), n);
        }
    }
}
