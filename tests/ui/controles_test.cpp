// The program's own controls: number and text pictures, overwrite mode, focus
// moves, date edit with empty dates and its calendar, vetoed combo and radio
// changes, modal results of the base form.
#include "AyudaUI.h"

#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TForm.h"
#include "ui/TMascara.h"
#include "ui/TRadioMenu.h"

#include <QCalendarWidget>
#include <QRadioButton>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A shown window with a few controls in focus order.
struct Ventana {
    QWidget w;
    TEdit* a = new TEdit(&w);
    TEdit* b = new TEdit(&w);
    TEdit* c = new TEdit(&w);
    Ventana()
    {
        a->setGeometry(10, 10, 150, 24);
        b->setGeometry(10, 40, 150, 24);
        c->setGeometry(10, 70, 150, 24);
        w.resize(200, 120);
        ACTIVAR(&w);
    }
};

TDecimal dec(const char* c)
{
    return *TDecimal::fromString(std::string_view(c));
}

} // namespace

struct CasoNumero {
    const char* cPicture;
    const char* cTecleado;
    const char* cValor;  // exact value read
    const char* cMostrado; // text once the edit loses the focus
};

class EditNumero : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(EditNumero, TecleaYFormateaExacto)
{
    const CasoNumero& k = GetParam();
    Ventana v;
    v.c->setFocus();
    v.a->setPicture(QString::fromUtf8(k.cPicture));
    v.a->setValor(TDecimal(0));
    v.a->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(v.a->hasFocus());
    // The whole value is selected on entry: typing replaces it.
    TECLEAR(v.a, QString::fromUtf8(k.cTecleado));
    EXPECT_EQ(v.a->valor(), dec(k.cValor)) << v.a->text().toStdString();
    v.b->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(v.a->valor(), dec(k.cValor));
    EXPECT_EQ(v.a->text().toStdString(), k.cMostrado);
}

INSTANTIATE_TEST_SUITE_P(
    Mascaras, EditNumero,
    ::testing::Values(
        // "." from the numeric keypad is the decimal key with Spanish separators too.
        CasoNumero{"@E 999,999.99", "1234.5", "1234.5", "  1.234,50"},
        CasoNumero{"@E 999,999.99", "1234,56", "1234.56", "  1.234,56"},
        // Digits beyond the picture are refused, not rounded in.
        CasoNumero{"@E 999,999.99", "12.345", "12.34", "     12,34"},
        CasoNumero{"@E 999,999.99", "1234567", "123456", "123.456,00"},
        CasoNumero{"999,999.999", "0.125", "0.125", "      0.125"},
        CasoNumero{"999,999.999", "-3.5", "-3.5", "     -3.500"},
        // A second decimal key only moves to the decimals.
        CasoNumero{"@E 9,999.99", "12..7", "12.7", "   12,70"},
        CasoNumero{"9999", "12.5", "125", " 125"},
        CasoNumero{"@Z 999.99", "0", "0", "      "}),
    [](const ::testing::TestParamInfo<CasoNumero>& i) { return "caso" + std::to_string(i.index); });

TEST(EditNumero, ValorDadoSeMuestraPorSuMascaraYSeEditaPlano)
{
    Ventana v;
    v.c->setFocus();
    v.a->setPicture(QStringLiteral("@E 999,999.99"));
    v.a->setValor(dec("98765.4"));
    EXPECT_EQ(v.a->text(), QStringLiteral(" 98.765,40"));
    v.a->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(v.a->hasFocus()) << (QApplication::activeWindow() == &v.w);
    EXPECT_EQ(v.a->text(), QStringLiteral("98765,40"));
    EXPECT_EQ(v.a->selectedText(), v.a->text());
    EXPECT_EQ(v.a->value().value<TDecimal>(), dec("98765.4"));
}

// A number picture with a text after its digits ("999,999.99 €", the
// documents' big total) shows the number by the picture, never the exact
// value with all its digits.
TEST(EditNumero, MascaraConMonedaMuestraLosDecimalesDeLaMascara)
{
    Ventana v;
    v.c->setFocus();
    v.a->setNumerico(true);
    v.a->setPicture(QStringLiteral("999,999.99 €"));
    v.a->setValor(TDecimal(2) / TDecimal(3) + dec("41.2"));
    EXPECT_EQ(v.a->text(), QStringLiteral("     41.87 €"));
    v.a->setValor(dec("82.971849"));
    EXPECT_EQ(v.a->text(), QStringLiteral("     82.97 €"));
    // Text pictures stay text: a date, a reference with letters.
    for (const char* c : {"99/99/99", "@R 9999-9999", "XX-999", "A999"})
        EXPECT_FALSE(TMascara::analizar(QString::fromUtf8(c)).lNumerica) << c;
    const TMascara m = TMascara::analizar(QStringLiteral("@E 9,999.99 %"));
    EXPECT_TRUE(m.lNumerica);
    EXPECT_EQ(m.nEnteros, 4);
    EXPECT_EQ(m.nDecimales, 2);
    EXPECT_TRUE(TMascara::analizar(QStringLiteral("--,--&.##")).lNumerica);
    EXPECT_EQ(TMascara::analizar(QStringLiteral("--,--&.##")).nEnteros, 5);
}

TEST(EditTexto, PlantillasYMayusculas)
{
    struct Caso {
        const char* cPicture;
        const char* cTecleado;
        const char* cEsperado;
    } aCasos[] = {
        {"@!", "abc ñ", "ABC Ñ"},
        {"!!!!", "abcdef", "ABCD"},
        {"9999", "12a34x5", "1234"},
        {"AA-99", "ab12", "ab-12"},
        {"", "libre", "libre"},
    };
    for (const Caso& k : aCasos) {
        Ventana v;
        v.a->setPicture(QString::fromUtf8(k.cPicture));
        v.a->setFocus();
        TECLEAR(v.a, QString::fromUtf8(k.cTecleado));
        EXPECT_EQ(v.a->text().toStdString(), k.cEsperado) << k.cPicture;
    }
}

TEST(EditTexto, InsertAlternaSobrescribirYArribaAbajoMuevenElFoco)
{
    Ventana v;
    v.b->setText(QStringLiteral("1234"));
    v.b->setFocus();
    v.b->setCursorPosition(1);
    EXPECT_TRUE(v.b->lInsert());
    TECLA(v.b, Qt::Key_Insert);
    EXPECT_FALSE(v.b->lInsert());
    TECLEAR(v.b, QStringLiteral("9"));
    EXPECT_EQ(v.b->text(), QStringLiteral("1934"));
    // Backspace is not affected by overwrite mode.
    TECLA(v.b, Qt::Key_Backspace);
    EXPECT_EQ(v.b->text(), QStringLiteral("134"));
    TECLA(v.b, Qt::Key_Insert);
    TECLEAR(v.b, QStringLiteral("x"));
    EXPECT_EQ(v.b->text(), QStringLiteral("1x34"));

    TECLA(v.b, Qt::Key_Down);
    EXPECT_TRUE(v.c->hasFocus());
    TECLA(v.c, Qt::Key_Up);
    TECLA(v.b, Qt::Key_Up);
    EXPECT_TRUE(v.a->hasFocus());
}

TEST(EditTexto, ElPrimerClicEnUnNumeroSoloDaElFoco)
{
    Ventana v;
    v.b->setValor(dec("12.5"));
    v.c->setText(QStringLiteral("texto"));
    v.a->setFocus();
    CLIC(v.b, QPoint(140, 12));
    EXPECT_TRUE(v.b->hasFocus());
    EXPECT_EQ(v.b->selectedText(), v.b->text()); // the value stays selected
    CLIC(v.c, QPoint(2, 12));
    EXPECT_TRUE(v.c->hasFocus());
    EXPECT_TRUE(v.c->selectedText().isEmpty()); // a text edit places the caret
}

TEST(DateEdit, FechaVaciaTecleadaYCorregida)
{
    Ventana v;
    auto* f = new TDateEdit(&v.w);
    f->setGeometry(10, 100, 120, 24);
    f->show();
    f->setFecha(QDate());
    EXPECT_FALSE(f->fecha().isValid());
    EXPECT_TRUE(f->lFechaValida());
    f->setFocus();
    f->setCursorPosition(0);
    TECLEAR(f, QStringLiteral("15032024"));
    EXPECT_EQ(f->fecha(), QDate(2024, 3, 15));
    v.a->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->text(), QStringLiteral("15/03/2024"));

    // A date that does not exist is not kept.
    f->setFocus();
    f->setCursorPosition(0);
    TECLEAR(f, QStringLiteral("31022024"));
    v.a->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->fecha(), QDate(2024, 3, 15));

    f->setValue(QVariant(QDate()));
    EXPECT_FALSE(f->fecha().isValid());
    EXPECT_EQ(f->value(), QVariant(QDate()));
}

// An empty date shows only its slashes: a click anywhere in it starts the
// typing at the day, as a user clicking into the box and typing expects
// (the caret at the click's place, past the slashes, took no digit at all).
TEST(DateEdit, UnClicEnUnaFechaVaciaEmpiezaPorElDia)
{
    Ventana v;
    auto* f = new TDateEdit(&v.w);
    f->setGeometry(10, 100, 120, 24);
    f->show();
    f->setFecha(QDate());
    v.a->setFocus();
    for (const QPoint p : {QPoint(60, 12), QPoint(115, 12)}) {
        SCOPED_TRACE(p.x());
        f->setFecha(QDate());
        CLIC(f, p);
        ASSERT_TRUE(f->hasFocus());
        TECLEAR(f, QStringLiteral("15032024"));
        EXPECT_EQ(f->fecha(), QDate(2024, 3, 15));
        v.a->setFocus();
    }
    // In a date already there the caret goes where the click puts it.
    f->setFecha(QDate(2024, 3, 15));
    CLIC(f, QPoint(60, 12));
    EXPECT_GT(f->cursorPosition(), 0);
}

TEST(DateEdit, F4AbreElCalendarioYElegirEscribeLaFecha)
{
    Ventana v;
    auto* f = new TDateEdit(&v.w);
    f->setGeometry(10, 100, 120, 24);
    f->show();
    f->setFecha(QDate(2024, 5, 10));
    f->setFocus();
    TECLA(f, Qt::Key_F4);
    ASSERT_NE(f->calendario(), nullptr);
    EXPECT_TRUE(f->lDropped);
    EXPECT_EQ(f->calendario()->oCalendar->selectedDate(), QDate(2024, 5, 10));
    f->calendario()->elegir(QDate(2024, 5, 20));
    QApplication::processEvents();
    EXPECT_EQ(f->fecha(), QDate(2024, 5, 20));

    // Read-only: the calendar closes without writing.
    f->setReadOnly(true);
    TECLA(f, Qt::Key_F4);
    ASSERT_NE(f->calendario(), nullptr);
    f->calendario()->elegir(QDate(2024, 6, 1));
    EXPECT_EQ(f->fecha(), QDate(2024, 5, 20));
}

TEST(DateEdit, PosicionDelCalendarioDentroDelArea)
{
    const QRect rArea(0, 0, 1024, 768);
    const QSize tam(250, 180);
    struct Caso {
        QRect rEdit;
        QPoint esperado;
    } aCasos[] = {
        {{100, 100, 120, 24}, {102, 124}},  // below, two pixels in
        {{100, 700, 120, 24}, {102, 520}},  // near the bottom: above the edit
        {{-30, 100, 120, 24}, {0, 124}},    // left of the area: moved right
        {{900, 100, 120, 24}, {773, 124}},  // would reach the right edge
    };
    for (const Caso& k : aCasos)
        EXPECT_EQ(POSICIONCALENDARIO(k.rEdit, tam, rArea), k.esperado) << k.rEdit.x() << "," << k.rEdit.y();
}

TEST(ComboYRadio, UnCambioVetadoMantieneElElementoAnterior)
{
    for (bool lPermite : {true, false}) {
        TComboBox oCombo;
        oCombo.SetItems({QStringLiteral("Uno"), QStringLiteral("Dos"), QStringLiteral("Tres")});
        oCombo.Select(1);
        int nPedido = 0, nCambios = 0;
        oCombo.bPermiteChange = [&](int n) {
            nPedido = n;
            return lPermite;
        };
        QObject::connect(&oCombo, &TComboBox::cambiado, [&](int) { ++nCambios; });
        oCombo.show();
        oCombo.setFocus();
        // A keyboard pick, then a programmatic Change.
        TECLA(&oCombo, Qt::Key_Down);
        EXPECT_EQ(nPedido, 2);
        EXPECT_EQ(oCombo.nAt(), lPermite ? 2 : 1);
        EXPECT_EQ(oCombo.Change(3), lPermite);
        EXPECT_EQ(oCombo.nAt(), lPermite ? 3 : 1);
        EXPECT_EQ(oCombo.currentText(), lPermite ? QStringLiteral("Tres") : QStringLiteral("Uno"));
        EXPECT_EQ(nCambios, lPermite ? 2 : 0);

        TRadioMenu oRadio({QStringLiteral("A"), QStringLiteral("B")});
        oRadio.bPermiteChange = [&](int) { return lPermite; };
        oRadio.show();
        CLIC(oRadio.boton(2), QPoint(5, 5));
        EXPECT_EQ(oRadio.nOption(), lPermite ? 2 : 1);
        EXPECT_EQ(oRadio.boton(1)->isChecked(), !lPermite);
        EXPECT_EQ(oRadio.boton(2)->isChecked(), lPermite);
    }
}

TEST(ComboYRadio, ComboDeSoloLecturaNoCambiaConTeclas)
{
    TComboBox oCombo;
    oCombo.SetItems({QStringLiteral("Uno"), QStringLiteral("Dos")});
    oCombo.lReadOnly = true;
    oCombo.show();
    oCombo.setFocus();
    TECLA(&oCombo, Qt::Key_Down);
    EXPECT_EQ(oCombo.nAt(), 1);
}

TEST(Formulario, ResultadosModales)
{
    struct Caso {
        const char* cComo;
        std::function<void(TForm*, QPushButton*, QPushButton*)> f;
        int nEsperado;
    } aCasos[] = {
        {"Aceptar", [](TForm*, QPushButton* ok, QPushButton*) { ok->click(); }, IDOK},
        {"Cancelar", [](TForm*, QPushButton*, QPushButton* no) { no->click(); }, IDCANCEL},
        {"Esc", [](TForm* f, QPushButton*, QPushButton*) { TECLA(f, Qt::Key_Escape); }, IDCANCEL},
        {"End", [](TForm* f, QPushButton*, QPushButton*) { f->End(7); }, 7},
    };
    for (const Caso& k : aCasos) {
        TForm oForm(nullptr, QStringLiteral("Prueba"), 300, 120);
        QPushButton* ok = oForm.BotonAceptar(100, 80);
        QPushButton* no = oForm.BotonCancelar(200, 80);
        auto lHecho = ALABRIRMODAL([&](QWidget* w) {
            EXPECT_EQ(w, &oForm);
            k.f(&oForm, ok, no);
        });
        EXPECT_EQ(oForm.Activate(), k.nEsperado) << k.cComo;
        EXPECT_TRUE(*lHecho);
    }
}
