/*
 * Holds painted widgets and geometry helpers. Flat coloured buttons end their dialog with a
 * result. A title strip spans its parent's width, and a banner draws a gradient with text and an
 * optional icon. A label draws a drop shadow. A paper preview scales a printer page into a widget.
 * The helpers fit a width × height into a box while keeping its proportions, and scale printer
 * offsets into that box. Widgets that follow their parent filter the parent's Resize events.
 */
#include "ui/TPintados.h"

#include "ui/TFuentes.h"
#include "ui/TIconos.h"

#include <QDialog>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <memory>

// ---------------------------------------------------------------- buttons

TFlatBtn::TFlatBtn(const QString& cTexto, QWidget* oPadre) : QPushButton(cTexto, oPadre)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &TFlatBtn::pulsado);
    aplicarColores();
}

// The style sheet is built from the four colour fields, so any change to them needs this call
// again; the subclass constructors do so. The pressed state uses the normal colours.
void TFlatBtn::aplicarColores()
{
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; padding: 2px; }"
                                 "QPushButton:hover { background-color: %3; color: %4; }"
                                 "QPushButton:pressed { background-color: %1; color: %2; }"
                                 "QPushButton:disabled { background-color: %5; color: %6; }")
                      .arg(nClrPane.name(), nClrText.name(), nClrPaneOver.name(), nClrTextOver.name(),
                           QColor(200, 200, 200).name(), QColor(130, 130, 130).name()));
}

// A result of 0 or less leaves the click to other connections; otherwise the button closes its
// top-level window only if that window is a QDialog.
void TFlatBtn::pulsado()
{
    if (nModalResult <= 0)
        return;
    if (auto* d = qobject_cast<QDialog*>(window()))
        d->done(nModalResult);
}

TFlatBtnAceptar::TFlatBtnAceptar(QWidget* oPadre) : TFlatBtn(QStringLiteral("&Aceptar"), oPadre)
{
    resize(114, 38);
    setFont(FUENTE(QStringLiteral("Swis721 BT"), 11, true));
    nClrPane = QColor(0, 128, 0);
    nClrPaneOver = QColor(0, 179, 0);
    nClrText = nClrTextOver = Qt::white;
    nModalResult = 1;
    // Not auto-default, so the button does not become the dialog's default button when it gets
    // focus.
    setAutoDefault(false);
    aplicarColores();
}

TFlatBtnCancelar::TFlatBtnCancelar(QWidget* oPadre) : TFlatBtn(QStringLiteral("&Cancelar"), oPadre)
{
    resize(114, 38);
    setFont(FUENTE(QStringLiteral("Swis721 BT"), 11, true));
    nClrPane = QColor(185, 0, 0);
    nClrPaneOver = QColor(225, 0, 0);
    nClrText = nClrTextOver = Qt::white;
    nModalResult = 2; // Esc ends the dialog the same way
    setAutoDefault(false);
    aplicarColores();
}

// ------------------------------------------------------------ title strip

Ttitulo::Ttitulo(QWidget* oPadre, const QString& cTexto, int nAlto) : QLabel(cTexto, oPadre), nAlto_(nAlto)
{
    setFont(FUENTE(QStringLiteral("Swis721 Lt BT"), 20));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
    setPane(nClrPane_);
    if (oPadre)
        oPadre->installEventFilter(this);
    ajustar();
}

void Ttitulo::setPane(const QColor& c)
{
    nClrPane_ = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, nClrPane_);
    p.setColor(QPalette::WindowText, nClrText_);
    setPalette(p);
}

void Ttitulo::setTextColor(const QColor& c)
{
    nClrText_ = c;
    setPane(nClrPane_);
}

void Ttitulo::setAlto(int nAlto)
{
    nAlto_ = nAlto;
    ajustar();
}

// Without a parent only the height is set, and the width stays as it is.
void Ttitulo::ajustar()
{
    if (parentWidget())
        setGeometry(0, 0, parentWidget()->width(), nAlto_);
    else
        resize(width(), nAlto_);
}

bool Ttitulo::eventFilter(QObject* o, QEvent* e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        ajustar();
    return QLabel::eventFilter(o, e);
}

// ----------------------------------------------------------------- banner

XBanner::XBanner(const QString& cTexto, QWidget* oPadre) : QLabel(cTexto, oPadre)
{
    nClrText = palette().color(QPalette::Active, QPalette::HighlightedText);
    nClrPane = palette().color(QPalette::Active, QPalette::Highlight);
    nClrPaneEnd = nClrPane.lighter(160);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The width is at least 150, or the text width plus 16 for the 8-pixel margins that paintEvent
    // leaves on each side.
    resize(150, 20);
    if (!cTexto.isEmpty())
        resize(std::max(150, fontMetrics().horizontalAdvance(cTexto) + 16), 20);
}

void XBanner::setIcon(const QIcon& oIcon)
{
    oIcon_ = oIcon;
    update();
}

void XBanner::setIcon(const QString& cNombre)
{
    setIcon(ICONO(cNombre));
}

void XBanner::quitarIcono()
{
    oIcon_ = QIcon();
    update();
}

// A 16×16 icon 28 pixels from the bottom (vertical) or the right (horizontal), centred across.
// Example: a horizontal 150×20 banner gives QRect(122, 2, 16, 16).
QRect XBanner::rectIcono(const QSize& c) const
{
    if (nOrientation == orVERTICAL)
        return QRect((c.width() - 16) / 2, c.height() - 28, 16, 16);
    return QRect(c.width() - 28, (c.height() - 16) / 2, 16, 16);
}

void XBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const bool lVertical = nOrientation == orVERTICAL;
    QLinearGradient g(r.topLeft(), lVertical ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, nClrPane);
    g.setColorAt(1, nClrPaneEnd);
    p.fillRect(r, g);

    const QRect rTexto = lVertical ? r.adjusted(0, 8, 0, -8) : r.adjusted(8, 0, -8, 0);
    p.setPen(nClrText);
    p.setFont(font());
    int nFlags = int(alignment());
    QString c = text();
    // Text wraps when multi-line or word-wrapped; otherwise it is elided at the right unless
    // lAutoSize is set.
    if (lMultiLine || wordWrap())
        nFlags |= Qt::TextWordWrap;
    else if (!lAutoSize)
        c = fontMetrics().elidedText(c, Qt::ElideRight, rTexto.width());
    p.drawText(rTexto, nFlags, c);

    if (!oIcon_.isNull())
        p.drawPixmap(rectIcono(r.size()), oIcon_.pixmap(16, 16));
}

// ----------------------------------------------------------- shadow label

XLabelShadow::XLabelShadow(const QString& cTexto, QWidget* oPadre) : QLabel(cTexto, oPadre)
{
}

void XLabelShadow::setShadowSize(int n)
{
    // The shadow offset is kept between 0 and 3 pixels.
    nShadowSize_ = std::clamp(n, 0, 3);
    update();
}

void XLabelShadow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const QRect r = contentsRect();
    int nFlags = int(alignment());
    QString c = text();
    if (wordWrap())
        nFlags |= Qt::TextWordWrap;
    else if (!lAutoSize)
        c = fontMetrics().elidedText(c, Qt::ElideRight, r.width() - nShadowSize_);
    // The shadow is drawn first, offset down and right, so the text lies over it.
    if (nShadowSize_ > 0) {
        p.setPen(nClrShadow);
        p.drawText(r.translated(nShadowSize_, nShadowSize_), nFlags, c);
    }
    p.setPen(nClrText);
    p.drawText(r, nFlags, c);
}

// ------------------------------------------------------------------ paper

TPapel::TPapel(QWidget* oPadre) : QWidget(oPadre)
{
    // The system does not clear the background, and the widget covers the parent, whose rectangle
    // it follows on Resize.
    setAttribute(Qt::WA_NoSystemBackground);
    if (oPadre) {
        oPadre->installEventFilter(this);
        setGeometry(oPadre->rect());
    }
}

bool TPapel::eventFilter(QObject* o, QEvent* e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(o, e);
}

// Without a printer argument, the default printer is used for the measurements and is freed on
// return. With no printer installed, the earlier measurements stay. Offsets are the printable
// area's top-left; sizes are the full page and the printable area, all in device pixels at the
// printer's resolution.
void TPapel::Load(QPrinter* oPrinter)
{
    std::unique_ptr<QPrinter> oPropia;
    if (!oPrinter) {
        if (QPrinterInfo::availablePrinters().isEmpty())
            return; // no printer: nothing to draw
        oPropia = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        oPrinter = oPropia.get();
    }
    const QPageLayout l = oPrinter->pageLayout();
    const int nRes = oPrinter->resolution();
    const QRect rTodo = l.fullRectPixels(nRes);
    const QRect rImp = l.paintRectPixels(nRes);
    Load(rImp.left(), rImp.top(), rTodo.width(), rTodo.height(), rImp.width(), rImp.height());
}

void TPapel::Load(int nOffX, int nOffY, int nPapelX, int nPapelY, int nImpX, int nImpY)
{
    X = nOffX;
    Y = nOffY;
    nX = nPapelX;
    nY = nPapelY;
    nXimp = nImpX;
    nYimp = nImpY;
    update();
}

QRect TPapel::rectPapel() const
{
    return nX > 0 && nY > 0 ? INCRUSTAR(this, nX, nY).rect() : QRect();
}

QRect TPapel::rectImprimible() const
{
    return nX > 0 && nY > 0 ? RECTIMPRIMIBLE(rectPapel(), X, Y, nX, nY, nXimp, nYimp) : QRect();
}

void TPapel::paintEvent(QPaintEvent*)
{
    if (nX <= 0 || nY <= 0)
        return;
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(QColor(192, 192, 192));
    const QRect rPapel = rectPapel();
    // The -1 keeps the 1-pixel outline inside the rectangle.
    p.drawRect(rPapel.adjusted(0, 0, -1, -1));
    p.setBrush(Qt::white);
    p.drawRect(rectImprimible().adjusted(0, 0, -1, -1));
}

// -------------------------------------------------------------- geometry

TRectBordes INCRUSTAR(int R, int B, int w, int h)
{
    if (w <= 0 || h <= 0 || R <= 0 || B <= 0)
        return {};
    if (w > R) {
        const int h2 = int((long long)h * R / w);
        if (h2 <= B)
            return {0, (B - h2) >> 1, R, ((B - h2) >> 1) + h2};
        const int w2 = h2 > 0 ? int((long long)B * R / h2) : 0;
        return {(R - w2) >> 1, 0, ((R - w2) >> 1) + w2, B};
    }
    if (h <= B)
        return {(R - w) >> 1, (B - h) >> 1, ((R - w) >> 1) + w, ((B - h) >> 1) + h};
    const int w2 = int((long long)B * w / h);
    return {(R - w2) >> 1, 0, ((R - w2) >> 1) + w2, B};
}

TRectBordes INCRUSTAR(const QWidget* oVentana, int w, int h)
{
    return oVentana ? INCRUSTAR(oVentana->width(), oVentana->height(), w, h) : TRectBordes{};
}

// Scales the printer's offsets and printable size from page units to the drawn page. Example: a
// page 200 wide for nX 4960 puts an offset of 100 at 100·200/4960 = 4 (truncated).
QRect RECTIMPRIMIBLE(const QRect& rPapel, int X, int Y, int nX, int nY, int nXimp, int nYimp)
{
    if (nX <= 0 || nY <= 0)
        return {};
    const long long w = rPapel.width(), h = rPapel.height();
    const int nLeft = rPapel.left() + int(X * w / nX);
    const int nTop = rPapel.top() + int(Y * h / nY);
    const int nRight = nLeft + int(nXimp * w / nX);
    const int nBottom = nTop + int(nYimp * h / nY);
    return QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop);
}

// Takes edges, not a size, and returns false without drawing when the painter is null or inactive.
bool ROUNDRECT(QPainter* p, int nLeft, int nTop, int nRight, int nBottom, int nAnchoEsquina, int nAltoEsquina)
{
    if (!p || !p->isActive())
        return false;
    // The corner sizes are the ellipse's width and height, so its radii are halves.
    p->drawRoundedRect(QRectF(nLeft, nTop, nRight - nLeft, nBottom - nTop), nAnchoEsquina / 2.0,
                       nAltoEsquina / 2.0);
    return true;
}
