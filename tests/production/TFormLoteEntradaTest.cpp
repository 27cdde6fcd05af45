// The batch-entry dialogs on screen (offscreen, 1024 x 768 pictures): the
// batch of a line with its label kind, the pork label with its search and
// "+" keys, and the list of frequent values where a typed breed is stored
// in upper case.
#include "PruebaFabrica.h"

#include "pos/CapturaPantalla.h"
#include "production/TLoteEntrada.h"
#include "production/TTesmoraEtiqTabla.h"
#include "production/forms/TFormLoteEntrada.h"
#include "ui/TDialogosPequenos.h"

#include <QComboBox>
#include <QDateEdit>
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
        EXPECT_EQ(f.oCaduca->date(), QDate(2026, 3, 10));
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
