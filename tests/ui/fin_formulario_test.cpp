// How a form ends: once its destructor has begun, the signals of its fields
// reach nobody (a value typed and never confirmed is not taken by a form that
// is going away), and what points back into a form or a control ends while
// that one is still whole.
#include "AyudaUI.h"

#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TForm.h"
#include "ui/TFormPanel.h"
#include "ui/TfrmPadreFicha2.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// A dialog whose first field, when left, keeps its text in a member of the
// form and counts the calls outside it.
class FormConCampo : public TForm {
public:
    explicit FormConCampo(int& n) : TForm(nullptr, QStringLiteral("Prueba"), 300, 120), nLlamadas(n)
    {
        oCampo = Colocar(new TEdit, 10, 10, 200, 24);
        oOtro = Colocar(new TEdit, 10, 40, 200, 24);
        connect(oCampo, &QLineEdit::editingFinished, this, [this] {
            ++nLlamadas;
            cGuardado = oCampo->text();
        });
    }
    int& nLlamadas;
    QString cGuardado;
    TEdit* oCampo;
    TEdit* oOtro;
};

// A record panel that notes, as it ends, whether its page is still a whole page.
class PanelQueMira : public TFormPanel {
public:
    PanelQueMira(TfrmPadreFicha2* p, int& nEntera) : TFormPanel(p), oPagina(p), nPaginaEntera(nEntera) {}
    ~PanelQueMira() override { nPaginaEntera = dynamic_cast<TfrmPadreFicha2*>(oPagina) ? 1 : 0; }
    QWidget* oPagina;
    int& nPaginaEntera;
};

} // namespace

TEST(FinFormulario, ElCampoConElFocoNoLlamaAlFormularioQueSeDestruye)
{
    int n = 0;
    auto* f = new FormConCampo(n);
    ACTIVAR(f);
    f->oCampo->setFocus();
    TECLEAR(f->oCampo, QStringLiteral("uno"));
    // While the form lives, leaving the field is heard.
    f->oOtro->setFocus();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(f->cGuardado, QStringLiteral("uno"));

    // Typed and never confirmed when the form goes: nobody takes it.
    f->oCampo->setFocus();
    TECLEAR(f->oCampo, QStringLiteral("dos"));
    delete f;
    EXPECT_EQ(n, 1);
}

TEST(FinFormulario, ElPanelTerminaConSuPaginaEntera)
{
    QTabWidget oFolder;
    oFolder.resize(1022, 664);
    auto* p = new TfrmPadreFicha2(&oFolder);
    p->New();
    int nEntera = -1;
    TFormPanel::crear<PanelQueMira>(p, nEntera);
    p->Create();
    ACTIVAR(&oFolder);
    delete p;
    EXPECT_EQ(nEntera, 1);
}

TEST(FinFormulario, ElCalendarioTerminaConSuFechaEntera)
{
    QWidget w;
    w.resize(200, 120);
    auto* f = new TDateEdit(&w);
    f->setGeometry(10, 10, 120, 24);
    ACTIVAR(&w);
    f->setFocus();
    TECLA(f, Qt::Key_F4);
    ASSERT_NE(f->calendario(), nullptr);
    QWidget* oEdit = f;
    int nEntera = -1;
    QObject::connect(f->calendario(), &QObject::destroyed,
                     [&nEntera, oEdit] { nEntera = dynamic_cast<TDateEdit*>(oEdit) ? 1 : 0; });
    delete f;
    EXPECT_EQ(nEntera, 1);
}
