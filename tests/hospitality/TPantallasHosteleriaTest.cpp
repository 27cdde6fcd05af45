// The hospitality screens as the program shows them, each saved as a
// 1024 x 768 picture and checked for anything cut off: the tables grid and
// the table number, the split, the notes and cancellation dialogs with their
// PDA variants, the print question and the note lists. The note lists open
// from every edition's menu that has them, with the option's letter.
#include "HosteleriaPrueba.h"

#include "hospitality/forms/TAccionesHosteleriaQt.h"
#include "hospitality/forms/TFormCobraUnaParteMesa.h"
#include "hospitality/forms/TFormComanda.h"
#include "hospitality/forms/TFormMantNotas.h"
#include "hospitality/forms/TFormMesasDedo.h"
#include "pos/CapturaPantalla.h"
#include "shell/TCatalogoMenu.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/forms/TFormMenuGestion.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>

TEST(PantallasHosteleria, CadaPantallaA1024x768)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    HosteleriaPrueba h(bd);
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(ABRIRMESA(h.con(), 3, {{"CAFE", "2", "1.2"}, {"CARNE", "1", "18.75"}}, "Cliente Uno"));
    ASSERT_TRUE(ABRIRMESA(h.con(), 7, {{"BOCATA", "3", "3.5"}}));
    ASSERT_TRUE(ABRIRMESA(h.con(), 12, {{"TARTA", "1", "4"}}));
    {
        TFormMesasDedo f(h.m, true);
        ASSERT_TRUE(f.hayCuentas());
        abrir(f);
        EXPECT_EQ(f.oCards->count(), 3);
        EXPECT_TRUE(f.oCards->item(0)->text().contains(QStringLiteral("Cliente Uno")));
        captura(f, "TFormMesasDedo");
        f.oBtnMas->click();
        EXPECT_EQ(f.nMesa, 13);
        // Moving a table from the grid: the controller leaves its table, the move is one step.
        EXPECT_TRUE(f.cambiar(12, 20));
        EXPECT_EQ(NUMEROSMESAS(h.con()), "3,7,20");
        EXPECT_FALSE(f.cambiar(20, 20));
    }
    {
        // A scale terminal: the grid is as tall less the scale's strip, just below it.
        TFormMesasDedo n(h.m, true), f(h.m, true);
        abrir(n);
        f.nFranjaBascula = 131;
        abrir(f);
        EXPECT_EQ(f.height(), n.height() - 131);
        EXPECT_EQ(f.y() - f.screen()->geometry().top(), 131);
        EXPECT_EQ(f.x(), n.x());
    }
    {
        TFormMesasDedo f(h.m, false);
        abrir(f);
        EXPECT_EQ(f.oBanner->text(), BANNER_CUENTAS);
        EXPECT_TRUE(f.oBtnCambiar->isHidden());
    }
    {
        TFormNumMesa f(3);
        abrir(f);
        captura(f, "TFormNumMesa");
        f.oDestino->setText("0");
        f.accept();
        EXPECT_TRUE(f.isVisible()); // 1 to 999 only
        f.oDestino->setText("15");
        f.accept();
        EXPECT_EQ(f.nDestino, 15);
    }
    {
        TFormCobraUnaParteMesa f(nullptr, 3);
        ASSERT_TRUE(f.lCargada);
        abrir(f);
        f.oOrigen->selectRow(0);
        f.addOne();
        EXPECT_EQ(f.oDestino->rowCount(), 1);
        EXPECT_TRUE(f.oTitulo->text().endsWith(QStringLiteral("3")));
        // The rest of the coffees moved too: the emptied line shows its
        // zeros (not blanks) and is greyed; the other line is as it was.
        f.addLinea();
        ASSERT_EQ(f.oOrigen->rowCount(), 2);
        for (int c : {1, 3}) {
            const QString t = f.oOrigen->item(0, c)->text();
            EXPECT_FALSE(t.isEmpty()) << c;
            EXPECT_TRUE(t.startsWith(u'0') && !t.contains(QRegularExpression(QStringLiteral("[1-9]")))) << t.toStdString();
        }
        EXPECT_NE(f.oOrigen->item(0, 1)->foreground(), f.oOrigen->item(1, 1)->foreground());
        captura(f, "TFormCobraUnaParteMesa");
    }
    ASSERT_TRUE(h.mesa(5));
    for (const char* a : {"CAFE", "CAFE", "CAFE", "CARNE"})
        ASSERT_TRUE(h.m->ClickBtnImage(QString::fromLatin1(a)));
    h.c->addNota("CAFE", "Café", TDecimal(1), "SACARINA * ");
    for (bool lPDA : {false, true}) {
        SCOPED_TRACE(lPDA);
        std::unique_ptr<TFormComanda> f = lPDA ? std::make_unique<TFormComandaPDA>(*h.c, "CAFE")
                                               : std::make_unique<TFormComanda>(*h.c, "CAFE");
        ASSERT_TRUE(f->lValido);
        abrir(*f);
        EXPECT_EQ(f->oFilas->rowCount(), 2);
        EXPECT_EQ(f->oPropiedades->count(), 2);
        captura(*f, lPDA ? "TFormComandaPDA" : "TFormComanda");
        f->close();
    }
    for (bool lPDA : {false, true}) {
        SCOPED_TRACE(lPDA);
        TMantComandaBorra b(*h.c, "CAFE", "Café", TDecimal(-1), 5, "BARRA");
        std::unique_ptr<TFormComandaBorra> f = lPDA ? std::make_unique<TFormComandaBorraPDA>(b)
                                                    : std::make_unique<TFormComandaBorra>(b);
        abrir(*f);
        EXPECT_FALSE(f->oBtnAceptar->isEnabled());
        captura(*f, lPDA ? "TFormComandaBorraPDA" : "TFormComandaBorra");
        f->reject(); // cannot be left yet
        EXPECT_TRUE(f->isVisible());
        f->oBtnMenos->click();
        EXPECT_TRUE(f->oBtnAceptar->isEnabled());
        f->oBtnAceptar->click();
        EXPECT_FALSE(f->isVisible());
        h.c->agruparComanda();
    }
    for (bool lPDA : {false, true}) {
        std::unique_ptr<TFormPreguntaImp> f = lPDA ? std::make_unique<TFormPreguntaImpPDA>()
                                                   : std::make_unique<TFormPreguntaImp>();
        abrir(*f);
        captura(*f, lPDA ? "TFormPreguntaImpPDA" : "TFormPreguntaImp");
        f->aBotones.at(1)->click();
        EXPECT_EQ(f->opcion, "2");
    }
    {
        TFormMantNotas f(h.con());
        abrir(f);
        EXPECT_EQ(f.oLista->count(), 2);
        EXPECT_EQ(f.oNombre->text(), "CAFES");
        captura(f, "TFormMantNotas");
        TFormEditNotas e(&f.oMant, "CARNES");
        EXPECT_TRUE(e.lValida);
        abrir(e);
        captura(e, "TFormEditNotas");
    }
}

TEST(PantallasHosteleria, NotasDeComandasDesdeLosMenusConLaLetraDeLaOpcion)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    HosteleriaPrueba h(bd);
    ASSERT_TRUE(h.ok());
    INSTALARHOSTELERIAQT();
    TPublic& p = *h.f->p;
    auto abre = [&](TFormMenuGestion& w, QString* cLetra) {
        auto lAbierto = ALABRIRMODAL([&](QWidget* d) {
            if (auto* f = qobject_cast<TFormMantNotas*>(d))
                *cLetra = f->oBtnNueva->isEnabled() ? (f->oBtnModificar->isEnabled() ? QString() : QStringLiteral("N"))
                                                    : (f->oBtnModificar->isEnabled() ? QStringLiteral("M") : QStringLiteral("C"));
            d->close();
        });
        w.ejecutar(QStringLiteral("FNotasComanda"));
        return *lAbierto;
    };
    int nEdiciones = 0;
    for (const TEdicion& e : EDICIONES()) {
        QList<TGrupoMenu> aGrupos;
        if (!GRUPOSEDICION(e.cCodigo, false, &aGrupos))
            continue;
        bool lTiene = false;
        for (const TGrupoMenu& g : aGrupos)
            for (const TEntradaMenu& x : g)
                lTiene = lTiene || x.cAccion == u"FNotasComanda";
        if (!lTiene)
            continue;
        SCOPED_TRACE(e.cCodigo.toStdString());
        auto m = std::make_shared<TModulos>(p.oZorvConexion.get(), e.cCodigo);
        m->cUsuarioLogin = QStringLiteral("ADMIN");
        ASSERT_TRUE(m->Create());
        p.oModulos = m;
        TFormMenuGestion w;
        w.setMenu(m);
        ui.olvidar();
        QString cLetra = QStringLiteral("?");
        EXPECT_TRUE(abre(w, &cLetra));
        EXPECT_EQ(cLetra, QString());
        EXPECT_FALSE(ui.vio(TFmenus::MSG_NO_DISPONIBLE));
        ++nEdiciones;
    }
    EXPECT_GE(nEdiciones, 1);
    for (const char* cLetra : {"C", "M", "N"}) {
        SCOPED_TRACE(cLetra);
        ASSERT_TRUE(bd.ejecutar(QStringLiteral(
            "SET search_path TO vantora_config; DELETE FROM accesos; DELETE FROM usuario WHERE usuario='PEPE';"
            "INSERT INTO grupos (grupo, empresa) SELECT 'CAMAREROS', 'EMPRESA' WHERE NOT EXISTS "
            "(SELECT 1 FROM grupos WHERE grupo='CAMAREROS');"
            "INSERT INTO usuario (usuario, grupo, empresa, clave) VALUES ('PEPE', 'CAMAREROS', 'EMPRESA', '');"
            "INSERT INTO accesos (grupo, usuario, tipoacceso, opcion, tipoboton) VALUES ('', 'PEPE', 'B', '(1-5)', '%1')")
                                    .arg(QString::fromLatin1(cLetra))));
        auto m = std::make_shared<TModulos>(p.oZorvConexion.get(), QStringLiteral("ZIVUZE"));
        m->cUsuarioLogin = QStringLiteral("PEPE");
        ASSERT_TRUE(m->Create());
        p.oModulos = m;
        TFormMenuGestion w;
        w.setMenu(m);
        QString cVista = QStringLiteral("?");
        EXPECT_TRUE(abre(w, &cVista));
        EXPECT_EQ(cVista, QString::fromLatin1(cLetra));
    }
}

// The grid's keys as the waiter presses them: "Cambiar de Mesa" with the new
// number typed in its dialog moves the table in the database; "Partir" on the
// split dialog over the sale screen writes both parts, saves the table's new
// total and opens the new account, to the cent.
TEST(PantallasHosteleria, CambiarDeMesaYPartirDeVerdad)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    GuionPrueba ui;
    HosteleriaPrueba h(bd);
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(ABRIRMESA(h.con(), 3, {{"CAFE", "2", "1.2"}, {"CARNE", "1", "18.75"}}, "Cliente Uno"));
    ASSERT_TRUE(ABRIRMESA(h.con(), 12, {{"TARTA", "1", "4"}}));
    const TDecimal nTotal3 = TOTALMESA(h.con(), 3);
    {
        TFormMesasDedo f(h.m, true);
        abrir(f);
        f.oCards->setCurrentRow(1); // table 12
        auto lTecleado = ALABRIRMODAL([](QWidget* d) {
            auto* n = qobject_cast<TFormNumMesa*>(d);
            ASSERT_NE(n, nullptr);
            n->oDestino->setText("20");
            n->oBtnAceptar->click();
        });
        f.oBtnCambiar->click();
        EXPECT_TRUE(*lTecleado);
        EXPECT_EQ(f.nMesa, 20);
        EXPECT_EQ(f.result(), IDOK);
        EXPECT_EQ(NUMEROSMESAS(h.con()), "3,20");
        EXPECT_EQ(TOTALMESA(h.con(), 20), D("4"));
    }
    {
        // The table is on the sale screen when the waiter splits it.
        ASSERT_TRUE(h.mesa(3));
        TFormCobraUnaParteMesa f(h.m, 3);
        ASSERT_TRUE(f.lCargada);
        abrir(f);
        f.oOrigen->selectRow(0); // the coffees
        f.oBtnMasUno->click();
        EXPECT_FALSE(f.oTotalDestino->text().isEmpty());
        f.oBtnPartir->click();
        EXPECT_EQ(f.nNueva, 901);
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(h.vista.nMesa, 901) << "the new account is open on the sale screen";
    EXPECT_EQ(NUMEROSMESAS(h.con()), "3,20,901");
    EXPECT_EQ(TOTALMESA(h.con(), 901), D("1.2"));
    EXPECT_EQ(TOTALMESA(h.con(), 3) + TOTALMESA(h.con(), 901), nTotal3);
    // The table's header was saved with its new total.
    EXPECT_EQ(h.valor("SELECT tfaccl FROM faccli WHERE tipodoc='TA' AND seriefac='' AND numfac=3").toDecimal().round(2),
              (nTotal3 - D("1.2")).round(2));
}
