/*
 * Builds the floating touch keyboard window and places it on the screen. The constructor lays out
 * a full keyboard, a numeric keypad and three tool buttons at fixed pixel positions inside a
 * 981×226 window. It also starts tracking the last other window that received the focus. event()
 * hands any activation of the keyboard back to that window. moveTOP() and moveBOTTOM() compute a
 * position with the two free functions and show the window again there.
 */
#include "ui/TFormTecladoExtend.h"

#include "ui/TFinForm.h"
#include "ui/TFuentes.h"
#include "ui/TIconos.h"
#include "ui/TTeclados.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QScreen>
#include <QToolButton>

// The task bar's height is taken as the full height less the client height, and is always
// subtracted from the screen's bottom edge. Example: screen 1920×1080 at (0,0), client 1920×1040,
// window 981×260. That gives a bar of 40, left = (1920-981)/2 = 469 and top = 1080-260-40 = 780.
QPoint POSICIONTECLADOABAJO(const QRect& rPantalla, const QRect& rCliente, const QSize& tamVentana)
{
    const int nBarra = rPantalla.height() - rCliente.height();
    const int nLeft = rCliente.left() + (rCliente.width() - tamVentana.width()) / 2;
    return QPoint(nLeft, rPantalla.top() + rPantalla.height() - tamVentana.height() - nBarra);
}

// It is centred the same way as at the bottom. nTop is an offset from the full screen's top edge,
// not from the client area.
QPoint POSICIONTECLADOARRIBA(const QRect& rPantalla, const QRect& rCliente, const QSize& tamVentana, int nTop)
{
    return QPoint(rCliente.left() + (rCliente.width() - tamVentana.width()) / 2, rPantalla.top() + nTop);
}

TFormTecladoExtend::~TFormTecladoExtend()
{
    FINFORM(this);
}

TFormTecladoExtend::TFormTecladoExtend(QWidget* oPadre) : QWidget(oPadre)
{
    // A tool window that never becomes the active one: the focus stays in
    // the form below and the keys are sent there.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(CAPTION);
    setWindowIcon(ICONO(QStringLiteral("11vantora")));
    setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 14));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // Never rescaled by the screen-size rules: its sizes are its own.
    resize(981, 226);
    setMinimumSize(700, 226);
    setMaximumSize(1024, 1024);

    // A 3 px margin is used throughout. The keyboard spans x 3–749, and the keypad starts 3 px
    // later at 752 and ends at 954.
    oTeclado = new TScreenKeyboard(this);
    oTeclado->oFuenteTecla = FUENTE(QStringLiteral("Swis721 BT"), 16, true);
    oTeclado->oFuenteAtajo = FUENTE(QStringLiteral("Swis721 BT"), 10, true);
    oTeclado->SetLayout(klALPHAINT);
    oTeclado->setGeometry(3, 3, 746, 220);

    oTeclado2 = new TtecladoCobros(this, klUserNUMERIC);
    oTeclado2->setGeometry(752, 3, 202, 220);

    auto boton = [this](const QString& cIcono, int y) {
        auto* b = new QToolButton(this);
        b->setIcon(ICONO(cIcono));
        b->setIconSize(QSize(24, 24));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        // Every button sits at x = 981-3-22 = 956, just right of the keypad. The exit button's y
        // of 226-3-32 = 191 leaves it 3 px above the bottom edge.
        b->setGeometry(981 - 3 - 22, y, 22, 32);
        return b;
    };
    oBtnArriba = boton(QStringLiteral("arriba_32x32"), 3);
    oBtnAbajo = boton(QStringLiteral("abajo_32x32"), 40);
    oBtnSalir = boton(QStringLiteral("salirNew_24x24"), 226 - 3 - 32);
    connect(oBtnArriba, &QToolButton::clicked, this, &TFormTecladoExtend::moveTOP);
    connect(oBtnAbajo, &QToolButton::clicked, this, &TFormTecladoExtend::moveBOTTOM);
    connect(oBtnSalir, &QToolButton::clicked, this, &QWidget::close);
    // It starts as the window active at construction. The lambda then follows every focus change,
    // skipping a null target and any widget inside the keyboard itself.
    oVentanaFoco = QApplication::activeWindow();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* oAhora) {
        if (oAhora && oAhora->window() != this)
            oVentanaFoco = oAhora->window();
    });
    FormInitialize();
}

bool TFormTecladoExtend::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && oVentanaFoco && oVentanaFoco != this) {
        // Never the active window: give the activation back at once.
        QTimer::singleShot(0, oVentanaFoco, [w = oVentanaFoco] {
            if (w)
                w->activateWindow();
        });
    }
    return QWidget::event(e);
}

void TFormTecladoExtend::FormInitialize()
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    // Both fields keep their initial 0 when there is no primary screen.
    nHeightTaskBar = s->geometry().height() - s->availableGeometry().height();
    nWidthTec = s->availableGeometry().width();
}

void TFormTecladoExtend::moveBOTTOM()
{
    // screen() can be null before the window is first shown, so the primary screen is used
    // instead.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    hide();
    const QPoint p = POSICIONTECLADOABAJO(s->geometry(), s->availableGeometry(), frameGeometry().size());
    // Only the bottom move records its top. moveTOP reads nTopArriba, which this class never
    // changes, so it stays 0 (the screen's top edge) unless set from outside.
    nTopAbajo = p.y();
    move(p);
    show();
}

void TFormTecladoExtend::moveTOP()
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    hide();
    move(POSICIONTECLADOARRIBA(s->geometry(), s->availableGeometry(), frameGeometry().size(), nTopArriba));
    show();
}
