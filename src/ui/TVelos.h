#pragma once
// Veils: borderless windows laid over the screen to darken what lies behind
// a touch dialog. They are translucent where the desktop composes windows;
// without a compositor the window system shows them opaque, which still
// keeps the covered area from being touched.
#include <QWidget>

// Vertical gradient from RGB(60, 60, 60) to RGB(236, 236, 236) at alpha
// 150; the caller places and shows it; a click on it closes it.
class TFormZadividVelo : public QWidget {
    Q_OBJECT
public:
    explicit TFormZadividVelo(QWidget* oPadre = nullptr);
    static constexpr int ALFA = 150;

signals:
    void cerrado();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

// RGB(126, 126, 126) at alpha 180, shown maximised behind a dialog; it
// ignores clicks and is closed by its caller.
class TFormSombra : public QWidget {
    Q_OBJECT
public:
    explicit TFormSombra(QWidget* oPadre = nullptr);
    static constexpr int ALFA = 180;
    void mostrar(); // maximised over the screen

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};
