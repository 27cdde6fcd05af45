/*
 * Turns stored colours and fonts into Qt ones and draws the three kinds of publicity element:
 * texts sized to their wording, pictures decoded from file bytes and stretched to their box, and
 * rectangles or ellipses. Every element forwards left-button presses, moves and releases to its
 * TMantPubli in window coordinates, so that object runs the selection and dragging. When there is
 * no TMantPubli, as in render mode, the mouse goes to the default handling and no focus frame is
 * drawn.
 */
#include "publicity/forms/TPubliFiguras.h"

#include "publicity/forms/TMantPubli.h"
#include "ui/TFuentes.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

QColor COLORPUBLI(qint64 nColor)
{
    // The low byte is red, the next is green and the third is blue, so 255 gives pure red and
    // 16777215 gives white.
    return QColor(int(nColor & 0xFF), int((nColor >> 8) & 0xFF), int((nColor >> 16) & 0xFF));
}

QFont QFONTPUBLI(const TPubliFuente& f)
{
    QFont q = FUENTE(f.cNombre, 10);
    // A size of zero or less is drawn at 10 points, and the weight is clamped to Qt's range of 1
    // to 1000.
    q.setPointSizeF(f.nPuntos > 0 ? f.nPuntos : 10);
    q.setWeight(QFont::Weight(qBound(1, f.nPeso, 1000)));
    q.setItalic(f.lCursiva);
    q.setUnderline(f.lSubrayado);
    q.setStrikeOut(f.lTachado);
    return q;
}

// ------------------------------------------------------------------ element

TPubliElemento::TPubliElemento(const QString& c, QWidget* oPadre) : QWidget(oPadre), cTipo(c) {}

void TPubliElemento::pintarFoco(QPainter& p)
{
    // Only the element that TMantPubli holds as oCtrlPrevSelected gets the frame.
    if (!oMant || oMant->oCtrlPrevSelected != this)
        return;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // Shrinking the rectangle by one pixel keeps the right and bottom edges of a 1-pixel pen
    // inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TPubliElemento::mousePressEvent(QMouseEvent* e)
{
    // The cursor is mapped to the window because the element's own coordinates shift while it is
    // being dragged.
    if (oMant && e->button() == Qt::LeftButton)
        oMant->inicioArrastre(this, mapTo(window(), e->position().toPoint()));
    else
        QWidget::mousePressEvent(e);
}

void TPubliElemento::mouseMoveEvent(QMouseEvent* e)
{
    if (oMant && (e->buttons() & Qt::LeftButton))
        oMant->arrastrar(this, mapTo(window(), e->position().toPoint()));
    else
        QWidget::mouseMoveEvent(e);
}

void TPubliElemento::mouseReleaseEvent(QMouseEvent* e)
{
    if (oMant && e->button() == Qt::LeftButton)
        oMant->finArrastre(this);
    else
        QWidget::mouseReleaseEvent(e);
}

// --------------------------------------------------------------------- text

TPubliTexto::TPubliTexto(QWidget* oPadre) : TPubliElemento(PUBLI_TEXTO, oPadre)
{
    // A text without a stored font starts as Arial 10 bold.
    oFuente = TPubliFuente();
    // The drawn size starts as the stored one until scaling changes it.
    nPuntos = oFuente.nPuntos;
}

void TPubliTexto::setCaption(const QString& c)
{
    cCaption = c;
    ajustarTamano();
    update();
}

QFont TPubliTexto::fuente() const
{
    // The drawn size replaces the stored one only in this copy, so scaling never changes oFuente.
    TPubliFuente f = oFuente;
    f.nPuntos = nPuntos;
    return QFONTPUBLI(f);
}

void TPubliTexto::ajustarTamano()
{
    const QFontMetrics fm(fuente());
    const QSize s = fm.size(0, cCaption);
    // The 2 extra pixels match the 1-pixel inset on each side in paintEvent. A size of 0 measures
    // every line of a multi-line caption.
    resize(s.width() + 2, s.height());
}

void TPubliTexto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!lTransparent)
        p.fillRect(rect(), COLORPUBLI(nColorFondo));
    p.setFont(fuente());
    p.setPen(COLORPUBLI(nColorTexto));
    p.drawText(rect().adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignTop, cCaption);
    pintarFoco(p);
}

// ------------------------------------------------------------------ picture

TPubliImagen::TPubliImagen(QWidget* oPadre) : TPubliElemento(PUBLI_IMAGEN, oPadre) {}

bool TPubliImagen::setBytes(const QByteArray& b)
{
    cImagen = b;
    oImagen = QImage();
    QBuffer oBuf;
    oBuf.setData(b);
    oBuf.open(QIODevice::ReadOnly);
    QImageReader r(&oBuf);
    // A picture that claims a huge size is not decoded at all.
    const int nLimite = QImageReader::allocationLimit();
    // The limit is global, in megabytes, and is put back below. A header that reports no size is
    // still read under it.
    QImageReader::setAllocationLimit(256);
    const QSize s = r.size();
    // A side over 16384 is never decoded, so oImagen stays null and the call returns false.
    if (!s.isValid() || (s.width() <= 16384 && s.height() <= 16384)) {
        // A photograph larger than any screen is decoded at the most a
        // screen can show, keeping its shape: drawn into its box it looks
        // the same, and four camera pictures no longer take hundreds of MB.
        const QSize m = tamanoMaximo();
        if (s.isValid() && (s.width() > m.width() || s.height() > m.height()))
            r.setScaledSize(s.scaled(m, Qt::KeepAspectRatio));
        oImagen = r.read();
    }
    QImageReader::setAllocationLimit(nLimite);
    // The original size is kept even when the decoded copy is smaller. If decoding fails, the size
    // is empty.
    oTamano = oImagen.isNull() ? QSize() : (s.isValid() ? s : oImagen.size());
    update();
    return !oImagen.isNull();
}

QSize TPubliImagen::tamanoMaximo()
{
    QSize m(1920, 1200);
    for (const QScreen* p : QGuiApplication::screens())
        m = m.expandedTo(p->size() * p->devicePixelRatio());
    return m;
}

void TPubliImagen::adJustImagen()
{
    // Without a decoded picture the box keeps its geometry.
    if (oImagen.isNull())
        return;
    // The picture's own size, not that of its decoded copy.
    setGeometry(ADJUSTIMAGENPUBLI(oTamano, geometry()));
}

void TPubliImagen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!oImagen.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), oImagen);
    }
    pintarFoco(p);
}

// ------------------------------------------------------------------- figure

TPubliFiguras::TPubliFiguras(QWidget* oPadre) : TPubliElemento(PUBLI_FIGURA, oPadre)
{
    setGeometry(200, 200, 100, 100);
}

void TPubliFiguras::pintar(QPainter& p, const QRect& rCaja, int nTipo, int nBorde, int nRound, qint64 nColorFondo,
                           qint64 nColorBorde)
{
    QRectF r(rCaja);
    if (nBorde > 0) {
        // The pen is centred on the path, so the shape is inset by half the border width to keep
        // the stroke inside the box. For example, a border of 6 on a 100x100 box gives (5, 3, 90,
        // 94).
        const int nLado = nBorde / 2 + 2;
        const int nArriba = nBorde / 2;
        r = QRectF(rCaja.left() + nLado, rCaja.top() + nArriba, rCaja.width() - 2 * nLado,
                   rCaja.height() - 2 * nArriba);
        QPen oPen(COLORPUBLI(nColorBorde), nBorde, Qt::SolidLine);
        oPen.setJoinStyle(Qt::MiterJoin);
        p.setPen(oPen);
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setRenderHint(QPainter::Antialiasing);
    if (nTipo == 1) {
        // A fill of 0 is painted as 1: projects saved with no fill show a colour.
        p.setBrush(COLORPUBLI(nColorFondo == 0 ? 1 : nColorFondo));
        // The rounding is the corner ellipse's diameter; Qt takes its radius.
        p.drawRoundedRect(r, nRound / 2.0, nRound / 2.0, Qt::AbsoluteSize);
    } else if (nTipo == 2) {
        // An ellipse with a fill of 0 is painted black. A type other than 1 or 2 draws nothing.
        p.setBrush(COLORPUBLI(nColorFondo));
        p.drawEllipse(r);
    }
}

void TPubliFiguras::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintar(p, rect(), nTipoFigura, nBorde, nRound, nColorFondo, nColorBorde);
    pintarFoco(p);
}
