// On-screen keypads and keyboards: what the keys type into which edit, the
// PIN pad's length rule, the floating keyboard's place and focus.
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFormTecladoExtend.h"
#include "ui/TTeclados.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window with two number edits, a text edit, a button and a keypad.
struct Ventana {
    QWidget w;
    // The widgets are created without a parent; adding them to the layout in the constructor
    // reparents them to w, which then owns and deletes them.
    TEdit* e1 = new TEdit;
    TEdit* e2 = new TEdit;
    TEdit* texto = new TEdit;
    TDateEdit* fecha = new TDateEdit;
    QPushButton* boton = new QPushButton(QStringLiteral("Botón"));
    TtecladoCobros* teclado = new TtecladoCobros;

    explicit Ventana(const QString& cPicture = QStringLiteral("999999.99"))
    {
        auto* l = new QVBoxLayout(&w);
        for (QWidget* x : {static_cast<QWidget*>(e1), static_cast<QWidget*>(e2), static_cast<QWidget*>(texto),
                           static_cast<QWidget*>(fecha), static_cast<QWidget*>(boton)})
            l->addWidget(x);
        l->addWidget(teclado);
        teclado->setMinimumSize(290, 346);
        for (TEdit* e : {e1, e2}) {
            // Both number edits get the same picture and a value of zero before any keys are
            // pressed.
            e->setPicture(cPicture);
            e->setValor(TDecimal(0));
        }
        ACTIVAR(&w);
    }
    // Presses the keys named in the text, one character each ("." the point,
    // "C" clear, "±" change of sign, "↵" Enter).
    void pulsar(const QString& cTeclas)
    {
        for (QChar c : cTeclas) {
            // The characters ± and ↵ map to the labels "+/-" and "Intro"; every other character is
            // its own label.
            const QString cEtiqueta = c == u'±' ? QStringLiteral("+/-") : c == u'↵' ? QStringLiteral("Intro") : QString(c);
            QPushButton* b = teclado->tecla(cEtiqueta);
            // An assertion failure here only returns from pulsar; the calling test keeps running.
            ASSERT_NE(b, nullptr) << cEtiqueta.toStdString();
            b->click();
        }
    }
};

} // namespace

TEST(Teclados, TecladoNumericoEnDosEditsSeguidos)
{
    struct Caso {
        const char* nombre;
        QString picture;
        QString teclas1, teclas2;
        const char* valor1;
        const char* valor2;
    };
    // Worked cases. A second point in a row is ignored: "1..5" gives 1.5. C clears the number and
    // lets a point be typed again: "4.C.5" gives 0.5. With the comma-decimal picture, the point
    // key still enters the decimal part. A leading point gives 0.25, and trailing points after 8
    // leave 8.
    const QList<Caso> casos{
        {"un número en cada edit", QStringLiteral("999999.99"), QStringLiteral("12.5"), QStringLiteral("3.2"), "12.5", "3.2"},
        {"dos puntos seguidos son uno", QStringLiteral("999999.99"), QStringLiteral("1..5"), QStringLiteral("7"), "1.5", "7"},
        {"tras C se puede teclear el punto", QStringLiteral("999999.99"), QStringLiteral("4.C.5"), QStringLiteral("0.7"), "0.5", "0.7"},
        {"con coma decimal", QStringLiteral("@E 999,999.99"), QStringLiteral("12.5"), QStringLiteral("3.2"), "12.5", "3.2"},
        {"el punto sin parte entera", QStringLiteral("999999.99"), QStringLiteral(".25"), QStringLiteral("8.."), "0.25", "8"},
    };
    for (const Caso& c : casos) {
        Ventana v(c.picture);
        v.e1->setFocus();
        v.pulsar(c.teclas1);
        // Moving the focus ends the first edit's number, so the second edit starts a number of its
        // own.
        v.e2->setFocus(); // the number of the first edit is complete
        v.pulsar(c.teclas2);
        // Both edits have lost the focus by the time their values are read.
        v.boton->setFocus();
        EXPECT_EQ(v.e1->valor(), TDecimal::val(QString::fromLatin1(c.valor1))) << c.nombre;
        EXPECT_EQ(v.e2->valor(), TDecimal::val(QString::fromLatin1(c.valor2))) << c.nombre;
    }
}

TEST(Teclados, CambioDeSignoYBorrado)
{
    Ventana v;
    v.e1->setFocus();
    v.e1->setValor(TDecimal::val(QStringLiteral("12.5")));
    // With the cursor at 2, the sign change gives -12.5 and leaves the cursor at 2.
    v.e1->setCursorPosition(2);
    v.pulsar(QStringLiteral("±"));
    EXPECT_EQ(v.e1->valor(), TDecimal::val(QStringLiteral("-12.5")));
    EXPECT_EQ(v.e1->cursorPosition(), 2);
    v.pulsar(QStringLiteral("C"));
    // After C, the value is zero and one character from position 0 is selected.
    EXPECT_TRUE(v.e1->valor().isZero());
    EXPECT_EQ(v.e1->selectionStart(), 0);
    EXPECT_EQ(v.e1->selectedText().size(), 1);

    // A text edit does not change sign; "C" empties it.
    v.texto->setFocus();
    // In a text edit, ± leaves the text as it is, while C empties it.
    v.texto->setText(QStringLiteral("abc"));
    v.pulsar(QStringLiteral("±"));
    EXPECT_EQ(v.texto->text(), QStringLiteral("abc"));
    v.pulsar(QStringLiteral("C"));
    EXPECT_TRUE(v.texto->text().isEmpty());

    // A date edit becomes the empty date.
    v.fecha->setFecha(QDate(2024, 5, 6));
    // C sets the date edit to a null date.
    v.fecha->setFocus();
    v.pulsar(QStringLiteral("C"));
    EXPECT_TRUE(v.fecha->fecha().isNull());
}

TEST(Teclados, DestinoDeLasTeclas)
{
    Ventana v;
    // The forced edit receives the keys whatever has the focus.
    v.teclado->oEditForce = v.texto;
    // With oEditForce set, keys go to the forced edit even though e1 has the focus, and the focus
    // stays on e1.
    v.e1->setFocus();
    v.pulsar(QStringLiteral("9"));
    EXPECT_EQ(v.texto->text(), QStringLiteral("9"));
    EXPECT_TRUE(v.e1->valor().isZero());
    EXPECT_EQ(QApplication::focusWidget(), v.e1); // the keys never take the focus

    // Without it, the focused edit; with the focus on a button, nothing.
    v.teclado->oEditForce = nullptr;
    v.pulsar(QStringLiteral("7"));
    EXPECT_EQ(v.e1->valor(), TDecimal(7));
    v.boton->setFocus();
    // With the focus on a button and no forced edit, the key reaches no edit: both e1 and texto
    // keep their values.
    v.pulsar(QStringLiteral("5"));
    EXPECT_EQ(v.e1->valor(), TDecimal(7));
    EXPECT_EQ(v.texto->text(), QStringLiteral("9"));

    // Enter reaches the edit as its own key.
    v.e1->setFocus();
    // Focusing e1 again starts a new number, so 3 replaces the earlier 7, and Enter does not
    // change it.
    v.pulsar(QStringLiteral("3↵"));
    EXPECT_EQ(v.e1->valor(), TDecimal(3));
}

TEST(Teclados, TablasDeTeclasEscaladas)
{
    const TDisposicionTeclado d = DISPOSICIONTECLADO(klUserNUMERIC);
    // The numeric layout is designed at 334x323 with 14 keys. Key 11 is Enter, with code 13 and
    // nEstilo2 equal to 3. Scaling to the design size returns the key's design rectangle.
    ASSERT_EQ(d.tamDiseno, QSize(334, 323));
    ASSERT_EQ(d.aTeclas.size(), 14);
    const TTeclaDef& intro = d.aTeclas[11];
    EXPECT_EQ(intro.nCodigo, 13);
    EXPECT_EQ(intro.nEstilo2, 3);
    EXPECT_EQ(ESCALATECLA(intro, d.tamDiseno, QSize(334, 323)), QRect(252, 164, 76, 152));
    // Half the size: every key keeps its place relative to the surface.
    EXPECT_EQ(ESCALATECLA(d.aTeclas[12], d.tamDiseno, QSize(167, 323)), QRect(3, 243, 79, 74));

    const TDisposicionTeclado p = DISPOSICIONTECLADO(klUserPIN);
    EXPECT_EQ(p.tamDiseno, QSize(253, 323));
    QStringList a;
    for (const TTeclaDef& t : p.aTeclas)
        a << t.cTexto;
    EXPECT_EQ(a.join(u' '), QStringLiteral("7 8 9 4 5 6 1 2 3 0 C"));
    // An unknown layout number gives an empty key list.
    EXPECT_TRUE(DISPOSICIONTECLADO(999).aTeclas.isEmpty());
}

TEST(Teclados, TecladoPINOchoDigitosComoMaximo)
{
    // GuionPrueba records each message shown during the test, with its text and title.
    GuionPrueba guion;
    QWidget w;
    QLineEdit edit;
    auto* pad = new TFormTecladoNumerosEdit(&w, &edit);
    w.resize(200, 260);
    ACTIVAR(&w);
    // The pad has 11 buttons, the same count as the PIN layout's keys.
    ASSERT_EQ(pad->aButton.size(), 11);
    for (const char* d : {"1", "2", "3", "4", "5", "6", "7"})
        pad->teclaSoltada(QString::fromLatin1(d));
    // The eighth by a real press and release on the key.
    XZorvButton* ocho = pad->boton(QStringLiteral("8"));
    ASSERT_NE(ocho, nullptr);
    CLIC(ocho);
    EXPECT_EQ(edit.text(), QStringLiteral("12345678"));
    EXPECT_TRUE(guion.vistos().empty());

    // A ninth digit is refused: the text stays at eight digits and one message, MSG_MAXIMO, is
    // shown with the title TITULO_ATENCION.
    pad->teclaSoltada(QStringLiteral("9"));
    EXPECT_EQ(edit.text(), QStringLiteral("12345678"));
    ASSERT_EQ(guion.vistos().size(), 1u);
    EXPECT_EQ(guion.vistos()[0].texto, TFormTecladoNumerosEdit::MSG_MAXIMO);
    EXPECT_EQ(guion.vistos()[0].titulo, TITULO_ATENCION);

    CLIC(pad->boton(QStringLiteral("C")));
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST(Teclados, BotonPintadoAzulMientrasSePulsa)
{
    QWidget w;
    w.resize(60, 60);
    auto* b = new XZorvButton(&w);
    EXPECT_EQ(b->geometry(), w.rect());
    EXPECT_EQ(b->text(), QStringLiteral("1"));
    // colorBase is read with red in the low byte: colorDeNumero(0x00336699) gives red 0x99, green
    // 0x66 and blue 0x33. While the button is pressed, colorBase is a value that reads as pure
    // blue, and nBorderStyle is 2.
    b->colorBase = 0x00336699;
    int nSoltado = 0;
    QObject::connect(b, &XZorvButton::soltado, [&nSoltado] { ++nSoltado; });
    const QPointF p(10, 10);
    QMouseEvent pulsa(QEvent::MouseButtonPress, p, b->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b, &pulsa);
    EXPECT_EQ(XZorvButton::colorDeNumero(b->colorBase), QColor(0, 0, 255));
    EXPECT_EQ(b->nBorderStyle, 2);
    // Released away from the key: the colour comes back and nothing is pressed.
    const QPointF fuera(200, 200);
    QMouseEvent suelta(QEvent::MouseButtonRelease, fuera, b->mapToGlobal(fuera), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    // A release outside the button restores colorBase and border style 7, and emits no soltado.
    QApplication::sendEvent(b, &suelta);
    EXPECT_EQ(b->colorBase, 0x00336699);
    EXPECT_EQ(b->nBorderStyle, 7);
    EXPECT_EQ(nSoltado, 0);
    EXPECT_EQ(XZorvButton::colorDeNumero(0x00336699), QColor(0x99, 0x66, 0x33));
}

TEST(Teclados, TecladoFlotanteAbajoCentradoSobreLaBarra)
{
    struct Caso {
        QRect pantalla, cliente;
        QSize ventana;
        QPoint esperado;
    };
    // The keyboard is centred across the client area and rests on its bottom edge. 1024 wide:
    // (1024-981)/2 = 21, and 728-260 = 468, above the bar. Full screen: (1920-981)/2 = 469, and
    // 1080-260 = 820. Second screen: 1920+(1280-1024)/2 = 2048, and 984-300 = 684.
    const Caso casos[] = {
        {QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 728), QSize(981, 260), QPoint(21, 468)},
        {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), QSize(981, 260), QPoint(469, 820)},
        {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 984), QSize(1024, 300), QPoint(2048, 684)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(POSICIONTECLADOABAJO(c.pantalla, c.cliente, c.ventana), c.esperado);
}

TEST(Teclados, TecladoFlotanteNoQuitaElFocoYEscribeEnElEdit)
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* e = new TEdit;
    l->addWidget(e);
    ACTIVAR(&w);
    e->setFocus();
    auto* t = new TFormTecladoExtend(&w);
    t->moveBOTTOM();
    ASSERT_TRUE(t->isVisible());
    // Several event-loop passes let any focus change from showing the keyboard arrive before the
    // checks.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), e);
    EXPECT_NE(QApplication::activeWindow(), t);

    auto pulsar = [t](const QString& c) {
        QPushButton* b = t->oTeclado->tecla(c);
        ASSERT_NE(b, nullptr) << c.toStdString();
        b->click();
    };
    // Letters come out lower case. The ´ key followed by O gives ó. The first Mayús makes L upper
    // case and the second turns it off again, so Ñ comes out as ñ. The final ← deletes the 1,
    // which leaves "hóLñ@".
    pulsar(QStringLiteral("H"));
    pulsar(QStringLiteral("´"));
    pulsar(QStringLiteral("O"));
    pulsar(QStringLiteral("Mayús"));
    pulsar(QStringLiteral("L"));
    pulsar(QStringLiteral("Mayús"));
    pulsar(QStringLiteral("Ñ"));
    pulsar(QStringLiteral("@"));
    pulsar(QStringLiteral("1"));
    pulsar(QStringLiteral("←"));
    EXPECT_EQ(e->text(), QStringLiteral("hóLñ@"));
    // The keypad beside it types numbers into the same edit.
    t->oTeclado2->tecla(QStringLiteral("7"))->click();
    // The numeric keypad oTeclado2 types its 7 into the same focused edit, without taking the
    // focus.
    EXPECT_EQ(e->text(), QStringLiteral("hóLñ@7"));
    EXPECT_EQ(QApplication::focusWidget(), e);

    // The oBtnSalir button hides the keyboard.
    t->oBtnSalir->click();
    EXPECT_FALSE(t->isVisible());
}
