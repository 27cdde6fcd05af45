// The report screens that gather a choice: the print dialog's list and
// copies, the layout picker, and the prompts built on the report page.
#include "ApoyoInformes.h"

#include "GuionPrueba.h"
#include "masterdata/PantallasPrueba.h"
#include "reports/TInformeSQL.h"
#include "reports/forms/TFormEligeInforme.h"
#include "reports/forms/TFormMiniImprimir.h"
#include "reports/forms/TFormPrimeraEtiqueta.h"
#include "reports/forms/TFormVistaPrevia.h"
#include "reports/forms/TPromptsInforme.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

TEST(TFormMiniImprimir, ImpresorasPapelYCopias)
{
    TEntornoPrueba e;
    e.backend.aImpresoras = {QStringLiteral("HP"), QStringLiteral("TICKETS")};
    // The third argument selects the printer at that index, here "TICKETS". The fourth turns on
    // the technician's extra buttons.
    TFormMiniImprimir f(QStringLiteral("Factura"), e.backend.aImpresoras, 1, false);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Factura"));
    ASSERT_EQ(f.lista()->count(), 2);
    // Entries are numbered from 1 in the form " n .- name".
    EXPECT_EQ(f.lista()->item(0)->text(), QStringLiteral(" 1 .- HP"));
    EXPECT_EQ(f.cImpresora(), QStringLiteral("TICKETS"));
    EXPECT_EQ(f.papel()->text(), QStringLiteral("Papel en mm:\r\nAncho 210   Alto 297"));
    EXPECT_EQ(f.copias()->minimum(), 1);
    EXPECT_EQ(f.copias()->maximum(), 99);
    f.copias()->setValue(3);
    EXPECT_EQ(f.nCopias(), 3);
    // Technicians see three more buttons.
    TFormMiniImprimir t(QString(), e.backend.aImpresoras, 0, true);
    EXPECT_EQ(t.windowTitle(), TInformeSQL::TITULO_IMPRIMIR);
    EXPECT_GT(t.findChildren<QPushButton*>().size(), f.findChildren<QPushButton*>().size());
}

TEST(TFormEligeInforme, DevuelveElTituloElegido)
{
    TFormEligeInforme f({QStringLiteral("Albarán"), QStringLiteral("Factura")});
    EXPECT_EQ(f.windowTitle(), TFormEligeInforme::TITULO);
    // The first title is selected when the dialog opens, and cTitulo follows the current row.
    EXPECT_EQ(f.cTitulo(), QStringLiteral("Albarán"));
    f.lista()->setCurrentRow(1);
    EXPECT_EQ(f.cTitulo(), QStringLiteral("Factura"));
}

TEST(TPromptsInforme, EditsEnSuSitioYValidacionAlSalir)
{
    TEntornoPrueba e;
    GuionPrueba guion;
    // This layout has two prompts: a date starting at 01/01/2024 in row 1, and a number starting
    // at 3 in row 2 with mask "99" and the NUMES check.
    const QString cFichero = ESCRIBIRDISENO(
        e.ruta(QStringLiteral("p.lst")),
        QStringLiteral("[Informe]\nFormato=vantora-informe 1\nTipo=lista\n[UserSection]\nTITULO=P\nQUERY=SELECT 1\n"
                       "TEXTOSAY=Desde:,Mes:\nFILASAY=1,2\nVALORNCOL=10,10\nVALORDEF=01/01/2024,3\nVALORTIPO=D,N\n"
                       "VALORPICT=,99\nVALORVALID=,NUMES\n"));
    QWidget ventana;
    auto* oGrupo = new QGroupBox(&ventana);
    oGrupo->resize(500, 200);
    ventana.resize(520, 220);
    // The window is shown and made active so that focus can actually move between the edits. The
    // check on leaving a prompt is driven by that focus change.
    ventana.show();
    ventana.activateWindow();
    QApplication::setActiveWindow(&ventana);
    QApplication::processEvents();
    TPromptsInforme oPrompts(oGrupo);
    TLlabel ll(&oPrompts);
    ll.setPath(e.ruta(QString()));
    ll.setName(QStringLiteral("p"));
    ASSERT_TRUE(ll.Create());
    EXPECT_EQ(oGrupo->title(), TLlabel::TITULO_PROMPTS);
    const QList<TEdit*> a = oPrompts.aOedit();
    ASSERT_EQ(a.size(), 2);
    ASSERT_NE(qobject_cast<TDateEdit*>(a.at(0)), nullptr);
    const QFontMetrics fm(oGrupo->font());
    // The numeric prompt's width comes from its two-character mask "99".
    EXPECT_EQ(a.at(1)->geometry(), TLlabel::rectPrompt(2, 10, fm.height(), fm.horizontalAdvance(QStringLiteral("B")), 2, false));
    EXPECT_EQ(oPrompts.valores().at(0).toFecha(), QDate(2024, 1, 1));
    EXPECT_EQ(oGrupo->findChildren<QLabel*>().size(), 2);

    // 13 is no month: refused on leaving, the previous value comes back.
    a.at(1)->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(a.at(1)->hasFocus());
    a.at(1)->setValue(QVariant::fromValue(TDecimal(13)));
    a.at(0)->setFocus();
    QApplication::processEvents();
    // The second pass delivers events posted while the first was handled, such as the focus
    // returning to the refused edit.
    QApplication::processEvents();
    // The refused 13 never reaches aDef, and the edit shows the previous 3 again.
    EXPECT_EQ(ll.aDef.at(1).toDecimal(), TDecimal(3));
    EXPECT_EQ(oPrompts.valores().at(1).toDecimal().toSQL(), QStringLiteral("3"));
    EXPECT_TRUE(a.at(1)->hasFocus()); // the focus stays on the refused edit
    // A month is accepted and kept.
    a.at(1)->setValue(QVariant::fromValue(TDecimal(7)));
    a.at(0)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ll.aDef.at(1).toDecimal().toSQL(), QStringLiteral("7"));
    // Built again for another layout: the old edits go.
    ASSERT_TRUE(ll.Create());
    EXPECT_EQ(oGrupo->findChildren<TEdit*>().size(), 2);
}

TEST(TPromptsInforme, MascaraSoloDeFuncionesTomaElLargoDelValor)
{
    // "@!" (upper case, no template) on a code of 13: as wide as the code,
    // as a prompt without mask is; a template keeps its own length.
    TEntornoPrueba e;
    GuionPrueba guion;
    // The default values use ';' between function arguments because ',' separates the prompts in
    // each list.
    const QString cFichero = ESCRIBIRDISENO(
        e.ruta(QStringLiteral("q.lst")),
        QStringLiteral("[Informe]\nFormato=vantora-informe 1\nTipo=lista\n[UserSection]\nTITULO=Q\nQUERY=SELECT 1\n"
                       "TEXTOSAY=Desde artículo:,Hasta artículo:,Etiquetas:\nFILASAY=1,2,3\nVALORNCOL=12,12,12\n"
                       "VALORDEF=SPACE(13),REPLICATE('Z';13),1\nVALORTIPO=C,C,N\nVALORPICT=@!,@!,999\n"
                       "VALORVALID=,,\n"));
    QWidget ventana;
    auto* oGrupo = new QGroupBox(&ventana);
    oGrupo->resize(500, 200);
    TPromptsInforme oPrompts(oGrupo);
    TLlabel ll(&oPrompts);
    ll.setPath(e.ruta(QString()));
    ll.setName(QStringLiteral("q"));
    ASSERT_TRUE(ll.Create());
    const QList<TEdit*> a = oPrompts.aOedit();
    ASSERT_EQ(a.size(), 3);
    const QFontMetrics fm(oGrupo->font());
    const int h = fm.height(), w = fm.horizontalAdvance(QStringLiteral("B"));
    struct Caso {
        int nFila, nCaracteres;
    };
    // The two "@!" prompts take the 13 characters of their default values. The "999" prompt takes
    // its template's 3 characters.
    for (const Caso& c : {Caso{1, 13}, Caso{2, 13}, Caso{3, 3}}) {
        SCOPED_TRACE(c.nFila);
        EXPECT_EQ(a.at(c.nFila - 1)->geometry(), TLlabel::rectPrompt(c.nFila, 12, h, w, c.nCaracteres, false));
    }
    EXPECT_EQ(a.at(1)->text(), QStringLiteral("ZZZZZZZZZZZZZ"));
    // The edit must be wide enough to show all thirteen Z's.
    EXPECT_GE(a.at(1)->width(), a.at(1)->fontMetrics().horizontalAdvance(a.at(1)->text()));
}

TEST(TLlabel, PosicionDeLosPrompts)
{
    // top = 10 + row * (h + 6) + (row - 1) * 5, left = w * column * 1.8,
    // width = w * characters + 10 (dates 20 more), height h + 6.
    EXPECT_EQ(TLlabel::rectPrompt(1, 10, 14, 8, 10, false), QRect(144, 30, 90, 20));
    EXPECT_EQ(TLlabel::rectPrompt(3, 5, 14, 8, 10, true), QRect(72, 80, 110, 20));
}

TEST(TFormVistaPrevia, MuestraTodasLasPaginas)
{
    auto d = TDisenoInforme::leer(QByteArray("[Informe]\nFormato=vantora-informe 1\nTipo=lista\nPapel=A5\n"
                                             "[Banda Linea]\nAlto=50\nTexto=pos=0,0,50,5 valor=\"OMEMQUERY.n\"\n"));
    ASSERT_TRUE(d.has_value());
    TMotorInforme m(std::make_shared<const TDisenoInforme>(*d));
    TSalidaMemoria s;
    m.empezar(&s, nullptr);
    m.imprimir();
    // Seven rows of a 50-high band are printed on A5. When imprimirCampos reports the page full,
    // imprimir opens a new page and the same row is printed again on it, so no row is lost. Three
    // pages result.
    for (int i = 0; i < 7; ++i) {
        m.definir(QStringLiteral("OMEMQUERY.n"), TValor(i));
        if (m.imprimirCampos() == TMotorInforme::PAGINA_LLENA) {
            m.imprimir();
            m.imprimirCampos();
        }
    }
    m.terminar();
    ASSERT_EQ(s.aPaginas.size(), 3);
    TFormVistaPrevia f(s.aPaginas, QStringLiteral("Vista"));
    f.show();
    QApplication::processEvents();
    // The preview must hold every page it was given, not only the first.
    EXPECT_EQ(f.nPaginasVista(), 3);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vista"));
}

// The first-label picker says what its numbers are for, and a number
// pressed is the position of the first label.
TEST(TFormPrimeraEtiqueta, PreguntaYPosicionElegida)
{
    TFormPrimeraEtiqueta f(4, 3);
    EXPECT_EQ(f.windowTitle(), TFormPrimeraEtiqueta::TITULO);
    bool lPregunta = false;
    // The question text must appear in one of the dialog's labels.
    for (QLabel* l : f.findChildren<QLabel*>())
        lPregunta = lPregunta || l->text() == TFormPrimeraEtiqueta::PREGUNTA;
    EXPECT_TRUE(lPregunta);
    QPushButton* b5 = nullptr;
    for (QPushButton* b : f.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("5"))
            b5 = b;
    ASSERT_NE(b5, nullptr);
    f.show();
    CAPTURAR(f, QStringLiteral("TFormPrimeraEtiqueta"));
    // Pressing the button numbered 5 makes 5 the position of the first label.
    b5->click();
    EXPECT_EQ(f.nPosicion(), 5);
}
