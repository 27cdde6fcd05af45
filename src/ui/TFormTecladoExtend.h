#pragma once
// The floating keyboard window of touch terminals: a full keyboard, a
// numeric keypad beside it and buttons to move it to the top or the bottom
// of the screen and to close it. It never takes the focus, so the keys go to
// the control that has it in the form below.
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QToolButton;
class TScreenKeyboard;
class TtecladoCobros;

class TFormTecladoExtend : public QWidget {
    Q_OBJECT
public:
    explicit TFormTecladoExtend(QWidget* oPadre = nullptr);
    ~TFormTecladoExtend() override;

    int nLeftTeclado = 0;
    int nHeightTec = 300;
    int nTopArriba = 0;
    int nTopAbajo = 0;
    int nWidthTec = 0;       // the screen's client width
    int nHeightTaskBar = 0;

    TScreenKeyboard* oTeclado = nullptr;
    TtecladoCobros* oTeclado2 = nullptr;
    QToolButton* oBtnArriba = nullptr;
    QToolButton* oBtnAbajo = nullptr;
    QToolButton* oBtnSalir = nullptr;

    void FormInitialize();
    void moveBOTTOM();
    void moveTOP();
    bool isVisibleTeclado() const { return isVisible(); }
    int getTop() const { return frameGeometry().top(); }

    inline static const QString CAPTION = QStringLiteral("Teclado Táctil");

protected:
    bool event(QEvent* e) override;

private:
    // The window whose controls receive the keys; it keeps being the active
    // one even where the window system activates the keyboard on showing it.
    QPointer<QWidget> oVentanaFoco;
};

// Where the keyboard goes at the bottom: centred in the client width, just
// above the task bar (the screen's height less its client height).
QPoint POSICIONTECLADOABAJO(const QRect& rPantalla, const QRect& rCliente, const QSize& tamVentana);
QPoint POSICIONTECLADOARRIBA(const QRect& rPantalla, const QRect& rCliente, const QSize& tamVentana, int nTop = 0);
