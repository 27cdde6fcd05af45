#pragma once
// The small painted building blocks that give the program its look: the
// standard green "&Aceptar" and red "&Cancelar" flat buttons, the coloured
// title strip, the gradient banner, the label with a drop shadow, the paper
// preview of the printer page and the picture-fitting rule.
#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRect>

class QPainter;
class QPrinter;

// A flat button with a pane and text colour that change under the mouse.
// A button with a modal result ends its dialog with it when pressed.
class TFlatBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TFlatBtn(const QString& cTexto = QString(), QWidget* oPadre = nullptr);
    QColor nClrPane{240, 240, 240};
    QColor nClrPaneOver{250, 250, 250};
    QColor nClrText{Qt::black};
    QColor nClrTextOver{Qt::black};
    int nModalResult = 0;
    // Applies the colours (after changing them).
    void aplicarColores();

private:
    void pulsado();
};

// "&Aceptar": 114 x 38, "Swis721 BT" 11 bold, white on green, modal result 1.
class TFlatBtnAceptar : public TFlatBtn {
    Q_OBJECT
public:
    explicit TFlatBtnAceptar(QWidget* oPadre = nullptr);
};

// "&Cancelar": the same on red, modal result 2; the dialog's Esc button.
class TFlatBtnCancelar : public TFlatBtn {
    Q_OBJECT
public:
    explicit TFlatBtnCancelar(QWidget* oPadre = nullptr);
};

// The title strip: 66 high across the top of its parent (it follows the
// parent's width), "Swis721 Lt BT" 20, white on RGB(199, 76, 20), centred,
// multi-line.
class Ttitulo : public QLabel {
    Q_OBJECT
public:
    explicit Ttitulo(QWidget* oPadre = nullptr, const QString& cTexto = QStringLiteral("TITULO"), int nAlto = 66);
    void setPane(const QColor& c);
    void setTextColor(const QColor& c);
    void setAlto(int nAlto);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ajustar();
    int nAlto_;
    QColor nClrPane_{199, 76, 20};
    QColor nClrText_{Qt::white};
};

// Gradient banner: the client area filled from nClrPane to nClrPaneEnd
// (left to right, or top to bottom when vertical), the text inset by 8
// pixels at both ends of the gradient, and an optional 16 x 16 icon.
class XBanner : public QLabel {
    Q_OBJECT
public:
    static constexpr int orHORIZONTAL = 4;
    static constexpr int orVERTICAL = 5;

    explicit XBanner(const QString& cTexto = QString(), QWidget* oPadre = nullptr);
    int nOrientation = orHORIZONTAL;
    QColor nClrText;
    QColor nClrPane;
    QColor nClrPaneEnd;
    bool lAutoSize = false;
    bool lMultiLine = false;

    // A new icon replaces (and repaints over) the previous one; a name is
    // looked up among the program's pictures.
    void setIcon(const QIcon& oIcon);
    void setIcon(const QString& cNombre);
    void quitarIcono();
    bool tieneIcono() const { return !oIcon_.isNull(); }
    // Where the icon is drawn in a client area of that size.
    QRect rectIcono(const QSize& cliente) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QIcon oIcon_;
};

// A label whose text has a drop shadow nShadowSize pixels (0 to 3) away.
class XLabelShadow : public QLabel {
    Q_OBJECT
public:
    explicit XLabelShadow(const QString& cTexto = QString(), QWidget* oPadre = nullptr);
    QColor nClrText{Qt::white};
    QColor nClrShadow{Qt::black};
    void setShadowSize(int n);
    int nShadowSize() const { return nShadowSize_; }
    bool lAutoSize = false;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int nShadowSize_ = 2;
};

// The printer page drawn to scale: the paper in light grey and, inside it,
// the printable area. It paints nothing until Load has read a printer.
class TPapel : public QWidget {
    Q_OBJECT
public:
    explicit TPapel(QWidget* oPadre = nullptr);
    int X = 0, Y = 0;         // physical offsets of the printable area (device units)
    int nX = 0, nY = 0;       // paper size
    int nXimp = 0, nYimp = 0; // printable size
    // Reads the three pairs from the printer (the default one when none).
    void Load(QPrinter* oPrinter = nullptr);
    void Load(int nOffX, int nOffY, int nPapelX, int nPapelY, int nImpX, int nImpY);
    // The paper and printable rectangles in the current client area.
    QRect rectPapel() const;
    QRect rectImprimible() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

// A rectangle by its edges, as the drawing functions give it: right and
// bottom are the first column and row outside it.
struct TRectBordes {
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    int width() const { return nRight - nLeft; }
    int height() const { return nBottom - nTop; }
    QRect rect() const { return QRect(nLeft, nTop, width(), height()); }
    bool operator==(const TRectBordes&) const = default;
};

// The rectangle in which a w x h picture is shown inside an area of
// nAncho x nAlto, keeping its proportions and centred; a picture that fits
// keeps its size.
TRectBordes INCRUSTAR(int nAncho, int nAlto, int w, int h);
TRectBordes INCRUSTAR(const QWidget* oVentana, int w, int h);
// The printable rectangle inside a drawn paper rectangle.
QRect RECTIMPRIMIBLE(const QRect& rPapel, int X, int Y, int nX, int nY, int nXimp, int nYimp);
// A rounded rectangle from the corners and the corner's width and height.
bool ROUNDRECT(QPainter* p, int nLeft, int nTop, int nRight, int nBottom, int nAnchoEsquina, int nAltoEsquina);
