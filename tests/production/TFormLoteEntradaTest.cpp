// The batch-entry dialogs on screen (offscreen, 1024 x 768 pictures): the
// batch of a line with its label kind, the pork label with its search and
// "+" keys, and the list of frequent values where a typed breed is stored
// in upper case.
#include "PruebaFabrica.h"

#include "pos/CapturaPantalla.h"
#include "production/TLoteEntrada.h"
#include "production/TTesmoraEtiqTabla.h"
#include "production/forms/TFormLoteEntrada.h"
#include "ui/AyudaUI.h"
#include "ui/TDateEdit.h"
#include "ui/TDialogosPequenos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TEST(FormLoteEntrada, LoteEtiquetaYValoresPorDefecto)
{
    PREPARA_VENTAS(bd);
    TTesmoraEtiqTabla o(ctx.con());
    QVariantMap d{{"titulo", "Entrada lote [ Carne de cerdo ]"}, {"cantidad", "12.5"},
                  {"etiquetas", QVariant::fromValue(static_cast<TTesmoraEtiq*>(&o))}};
    TLoteEntrada l(d, QDate(2026, 3, 10));
    {
        TFormLoteEntrada f(&l);
        abrir(f);
        EXPECT_EQ(f.oNumlotei->text(), QStringLiteral("260310"));
        EXPECT_EQ(f.oCaduca->fecha(), QDate(2026, 3, 10));
        EXPECT_TRUE(f.oCantidad->isReadOnly());
        EXPECT_FALSE(f.oBtnEtiqueta->isEnabled());
        f.oTipo->setCurrentIndex(2);
        EXPECT_TRUE(f.oBtnEtiqueta->isEnabled());
        captura(f, QStringLiteral("TFormLoteEntrada"));
        // "Aceptar" on a pork line asks for its label first.
        ui.responderDialogo(DLG_LOTEEDITETIQUETA, [&](QVariantMap& e) {
            auto* p = dynamic_cast<TTesmoraEtiqTabla*>(e["etiquetas"].value<TTesmoraEtiq*>());
            if (!p)
                return 2;
            TFormLoteEditEtiqueta g(p, e["tipoetiq"].toString(), e["numetiq"].toLongLong(), ctx.con());
            abrir(g);
            EXPECT_EQ(g.windowTitle(), QStringLiteral("Edición de etiqueta del lote [Nº Etiqueta: 1]"));
            auto* raza = qobject_cast<QLineEdit*>(g.hCampos.value("craza"));
            if (!raza)
                return 2;
            raza->setText(QStringLiteral(" Duroc"));
            captura(g, QStringLiteral("TFormLoteEditEtiqueta"));
            g.aceptar();
            return g.result();
        });
        f.oNumlotep->setText(QStringLiteral("  PROV-1 "));
        f.oBtnAceptar->click();
        EXPECT_EQ(f.result(), 1);
    }
    QVariantMap r;
    l.hacia(r);
    EXPECT_EQ(r["numlotep"].toString(), QStringLiteral("PROV-1"));
    EXPECT_EQ(r["tipoetiq"].toString(), QStringLiteral("C"));
    EXPECT_EQ(r["numetiq"].toLongLong(), 1);
    EXPECT_EQ(o.oMemEtiqTesmora[1]["craza"].toString(), QStringLiteral(" Duroc"));
    EXPECT_EQ(o.oMemEtiqTesmora[1]["cnpiezas"].toLongLong(), 1);

    // The frequent breeds: typed in lower case, kept in upper case, listed sorted.
    TMantEtiqDefecto m(ctx.con(), "RAZA");
    TFormEtiqMantCerdoDefecto g(&m);
    abrir(g);
    EXPECT_EQ(g.oCaption->text(), QStringLiteral("Nueva ETIQUETA raza"));
    for (const char* c : {"pietrain", "duroc"}) {
        g.oNuevo->setText(QString::fromLatin1(c).toUpper());
        g.anadir();
    }
    EXPECT_TRUE(g.oNuevo->text().isEmpty());
    ASSERT_EQ(g.oLista->count(), 2);
    EXPECT_EQ(g.oLista->item(0)->text(), QStringLiteral("DUROC"));
    captura(g, QStringLiteral("TFormEtiqMantCerdoDefecto"));
    g.oLista->setCurrentRow(0);
    g.oBtnBorrar->click();
    EXPECT_EQ(g.oLista->count(), 1);
}

// A breed typed in "Nueva ETIQUETA" and never confirmed with Enter: however the
// dialog is closed, the value is added as leaving the field adds it; a dialog
// deleted without being closed saves nothing from its destructor.
TEST(FormLoteEntrada, EtiquetaEscritaSinIntroAlCerrar)
{
    PREPARA_VENTAS(bd);
    TMantEtiqDefecto m(ctx.con(), "RAZA");
    const struct {
        const char* cCaso;
        const char* cValor;
        std::function<void(TFormEtiqMantCerdoDefecto&)> cerrar;
        bool lGuardada;
    } aCasos[] = {
        {"Salir", "BERKSHIRE", [](TFormEtiqMantCerdoDefecto& g) { CLIC(g.oBtnSalir); }, true},
        {"Esc", "LARGE WHITE", [](TFormEtiqMantCerdoDefecto& g) { TECLA(g.oNuevo, Qt::Key_Escape); }, true},
        {"cierre de la ventana", "MANGALICA", [](TFormEtiqMantCerdoDefecto& g) { g.close(); }, true},
        {"borrada sin cerrar", "HAMPSHIRE", [](TFormEtiqMantCerdoDefecto&) {}, false},
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cCaso);
        {
            TFormEtiqMantCerdoDefecto g(&m);
            ACTIVAR(&g);
            g.oNuevo->setFocus();
            TECLEAR(g.oNuevo, QString::fromLatin1(c.cValor).toLower());
            ASSERT_EQ(g.oNuevo->text(), QString::fromLatin1(c.cValor));
            c.cerrar(g);
            if (c.lGuardada) {
                EXPECT_FALSE(g.isVisible());
                // Added once, while the dialog was still whole.
                EXPECT_TRUE(g.oNuevo->text().isEmpty());
            }
        }
        EXPECT_EQ(m.lista().contains(QString::fromLatin1(c.cValor)), c.lGuardada);
    }
    // No "Ya existe" from adding the same value twice.
    for (const TMensajeVisto& v : ui.vistos())
        EXPECT_EQ(v.tipo, QStringLiteral("dialogo")) << v.texto.toStdString();
}

// A best-before date typed whole over the one the dialog offers is the date
// kept, with or without its slashes (the day of the offered date was kept,
// and a date typed over the whole field changed nothing).
TEST(FormLoteEntrada, CaducidadTecleadaEsLaGuardada)
{
    PREPARA_VENTAS(bd);
    const struct {
        const char* cTecleado;
        QDate dEsperada;
    } aCasos[] = {{"30/01/2027", QDate(2027, 1, 30)}, {"30012027", QDate(2027, 1, 30)}, {"01/02/2027", QDate(2027, 2, 1)}};
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cTecleado);
        QVariantMap d{{"titulo", "Entrada lote [ Carne de cerdo ]"}, {"cantidad", "1"}};
        TLoteEntrada l(d, QDate(2026, 12, 16));
        TFormLoteEntrada f(&l);
        ACTIVAR(&f);
        f.oNumlotep->setText(QStringLiteral("PROV-1"));
        f.oCaduca->setFocus();
        f.oCaduca->selectAll();
        TECLEAR(f.oCaduca, QString::fromLatin1(c.cTecleado));
        f.oBtnAceptar->click();
        EXPECT_EQ(f.result(), 1);
        EXPECT_EQ(l.dCaduca, c.dEsperada);
    }
}
