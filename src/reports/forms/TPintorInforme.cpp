/*
 * Turns a report page's elements, placed in millimetres, into QPainter calls at the device's dpi:
 * text and RTF boxes, lines, boxes, images and barcodes, each optionally clipped. Fonts and
 * decoded images are cached in the painter object, so one TPintorInforme drawing many pages reuses
 * them. TMedidorQt measures plain and RTF text heights with the same font mapping and RTF
 * preparation on a 1200 dpi image, so heights worked out before paging match what pintar later
 * draws.
 */
#include "reports/forms/TPintorInforme.h"

#include "reports/TBarrasInforme.h"
#include "ui/TFuentes.h"
#include "ui/TRtf.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QPainterPath>
#include <QTextDocument>

namespace {

// Measurements are taken at this dpi and turned back into mm by ×25.4/1200.
constexpr double kDpiReferencia = 1200;

QRectF aDots(const QRectF& r, double nDpi)
{
    // Converts each coordinate separately: at 300 dpi the rect (10, 20, 50, 5) mm becomes about
    // (118, 236, 591, 59) dots.
    return QRectF(MMADOTS(r.x(), nDpi), MMADOTS(r.y(), nDpi), MMADOTS(r.width(), nDpi), MMADOTS(r.height(), nDpi));
}

// An RTF block as a document laid out for the device, nAncho dots wide.
void prepararRtf(QTextDocument& doc, const QString& cRtf, const QFont& fuente, QPaintDevice* d, double nAncho)
{
    // The layout measures fonts on the target device, so the RTF wraps the same on the reference
    // image and on the printer.
    doc.documentLayout()->setPaintDevice(d);
    doc.setDefaultFont(fuente);
    // No margin, so the text starts at the box corner and a measured height matches the drawn one.
    doc.setDocumentMargin(0);
    // Text ESRTF accepts is converted from its Latin-1 bytes; anything else is shown as plain
    // text.
    if (ESRTF(cRtf))
        RTFADOCUMENTO(cRtf.toLatin1(), &doc);
    else
        doc.setPlainText(cRtf);
    // Width set last, so the loaded content is wrapped at the box width.
    doc.setTextWidth(nAncho);
}

int banderas(TAlineacion a, bool lAjuste)
{
    // Always top-aligned; wrapping only when the object asks for it.
    int f = Qt::AlignTop;
    switch (a) {
    case TAlineacion::Izquierda: f |= Qt::AlignLeft; break;
    case TAlineacion::Centro: f |= Qt::AlignHCenter; break;
    case TAlineacion::Derecha: f |= Qt::AlignRight; break;
    case TAlineacion::Justificada: f |= Qt::AlignJustify; break;
    }
    if (lAjuste)
        f |= Qt::TextWordWrap;
    return f;
}

QString claveFuente(const TFuenteInforme& f)
{
    // The key joins family, size and three style letters: Sans at 10 points, bold only, gives
    // "Sans|10b--".
    return f.cFamilia + u'|' + QString::number(f.nPuntos) + (f.lNegrita ? u'b' : u'-') + (f.lCursiva ? u'i' : u'-') +
           (f.lSubrayado ? u'u' : u'-');
}

} // namespace

QFont TPintorInforme::fuenteQt(const TFuenteInforme& f)
{
    // An empty replacement keeps the layout's family, and a replacement weight of bold or more
    // forces bold.
    const TSustitucionFuente s = SUSTITUCIONFUENTE(f.cFamilia);
    QFont q(s.cDebian.isEmpty() ? f.cFamilia : s.cDebian);
    q.setPointSizeF(f.nPuntos);
    q.setBold(f.lNegrita || s.nPeso >= QFont::Bold);
    q.setItalic(f.lCursiva);
    q.setUnderline(f.lSubrayado);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(true);
    return q;
}

const QFont& TPintorInforme::fuente(const TFuenteInforme& f)
{
    // Built once per distinct key and reused for later elements and pages.
    const QString k = claveFuente(f);
    auto it = aFuentes_.find(k);
    if (it == aFuentes_.end())
        it = aFuentes_.insert(k, fuenteQt(f));
    return *it;
}

const QImage& TPintorInforme::imagen(const QByteArray& bytes)
{
    // Keyed by the address of the array's data, so elements sharing one QByteArray hit the same
    // entry, while equal bytes in a separate array are decoded again.
    auto it = aImagenes_.find(bytes.constData());
    if (it == aImagenes_.end()) {
        // Past 64 entries the whole cache is dropped before adding, not one entry at a time.
        if (aImagenes_.size() > 64) { // a list of photos: keep the cache small
            aImagenes_.clear();
            aBytesImagenes_.clear();
        }
        // The bytes are kept so the address used as the key stays valid while it is in the hash.
        aBytesImagenes_.append(bytes);
        it = aImagenes_.insert(bytes.constData(), QImage::fromData(bytes));
    }
    return *it;
}

void TPintorInforme::pintarTexto(QPainter& p, const TElementoPagina& e, const QRectF& r, double nDpi)
{
    const TObjetoInforme& o = *e.obj;
    // Background, then frame, under the text; the frame pen is at least one dot wide.
    if (!o.cFondo.isEmpty())
        p.fillRect(r, QColor(o.cFondo));
    if (o.lMarco) {
        p.setPen(QPen(QColor(o.cColor), qMax(1.0, MMADOTS(o.nGrosor, nDpi))));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
    const QString& c = e.cTexto;
    // An empty text still gets its background and frame.
    if (c.isEmpty())
        return;
    if (o.tipo == TObjetoInforme::Tipo::Rtf) {
        // Its own fonts, colours and paragraphs, inside the box.
        QTextDocument doc;
        // Laid out at the box width on the painter's device, drawn from the box corner and cut at
        // the box height.
        prepararRtf(doc, c, fuente(o.fuente), p.device(), r.width());
        p.save();
        p.translate(r.topLeft());
        doc.drawContents(&p, QRectF(0, 0, r.width(), r.height()));
        p.restore();
        return;
    }
    p.setFont(fuente(o.fuente));
    p.setPen(QColor(o.cColor));
    // Wrapped, multi-line or justified text goes through drawText with flags; a single unwrapped
    // line takes the path below.
    if (o.lAjuste || c.contains(u'\n') || o.alineacion == TAlineacion::Justificada) {
        p.drawText(r, banderas(o.alineacion, o.lAjuste), c);
        return;
    }
    // One line: placed by hand, which is much faster than a text layout.
    const QFontMetricsF fm(p.font(), p.device());
    double x = r.left();
    if (o.alineacion != TAlineacion::Izquierda) {
        const double w = fm.horizontalAdvance(c);
        // Right alignment ends at the right edge; centring splits the spare width, so a 40-dot
        // line in a 100-dot box starts 30 dots in.
        x = o.alineacion == TAlineacion::Derecha ? r.right() - w : r.left() + (r.width() - w) / 2;
    }
    // The point is the baseline, so the ascent is added to put the top of the text at the box top.
    p.drawText(QPointF(x, r.top() + fm.ascent()), c);
}

void TPintorInforme::pintarBarras(QPainter& p, const TElementoPagina& e, const QRectF& r, double nDpi)
{
    const TObjetoInforme& o = *e.obj;
    const TSimboloBarras s = CODIFICARBARRAS(o.cBarras, e.cTexto, o.lTextoBarras);
    // An invalid or empty symbol shows the encoder's error in red, at 7 points at most, in place
    // of the bars.
    if (!s.ok || s.nAncho <= 0 || s.nAlto <= 0) {
        TFuenteInforme f = o.fuente;
        f.nPuntos = qMin(f.nPuntos, 7.0);
        p.setFont(fuente(f));
        p.setPen(Qt::red);
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, s.cError);
        return;
    }
    // Bars come in symbol units; linear codes stretch to fill the box on each axis.
    double sx = r.width() / s.nAncho;
    double sy = r.height() / s.nAlto;
    double x0 = r.left(), y0 = r.top();
    if (s.l2D) {
        // 2D codes keep square modules and are centred: a 21×21 symbol in a 300×200 box gets scale
        // 200/21, about 9.5, and starts 50 dots in from the left.
        sx = sy = qMin(sx, sy);
        x0 += (r.width() - s.nAncho * sx) / 2;
        y0 += (r.height() - s.nAlto * sy) / 2;
    }
    p.save();
    // Antialiasing off so bar edges stay sharp instead of blurring into grey.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(o.cColor));
    for (const QRectF& b : s.aBarras)
        p.drawRect(QRectF(x0 + b.x() * sx, y0 + b.y() * sy, b.width() * sx, b.height() * sy));
    p.restore();
    if (s.aTextos.isEmpty())
        return;
    TFuenteInforme f = o.fuente;
    // The readable text is never bold, whatever the object's font says.
    f.lNegrita = false;
    for (const TSimboloBarras::TTexto& t : s.aTextos) {
        // The letter size in dots, from the symbol's units.
        const double nDots = t.nTam * qMin(sx, sy);
        // Dots to points: 40 dots at 600 dpi is 40×72/600 = 4.8 points, and never below 2.
        f.nPuntos = qMax(2.0, nDots * 72.0 / nDpi);
        const QFont& q = fuente(f);
        p.setFont(q);
        p.setPen(QColor(o.cColor));
        const QFontMetricsF fm(q, p.device());
        const double w = fm.horizontalAdvance(t.c);
        double x = x0 + t.p.x() * sx;
        // nAlin 0 centres the text on the point, 2 ends it there, any other value starts it there.
        if (t.nAlin == 0)
            x -= w / 2;
        else if (t.nAlin == 2)
            x -= w;
        // The symbol's y is used as the baseline.
        p.drawText(QPointF(x, y0 + t.p.y() * sy), t.c);
    }
}

void TPintorInforme::pintar(QPainter& p, const TPaginaInforme& pagina, double nDpi)
{
    using T = TObjetoInforme::Tipo;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TElementoPagina& e : pagina.aElementos) {
        // Elements without an object are skipped.
        if (!e.obj)
            continue;
        const TObjetoInforme& o = *e.obj;
        // A null clip rectangle means no clipping; otherwise the state is saved so the clip ends
        // with this element.
        const bool lRecorte = !e.rRecorte.isNull();
        if (lRecorte) {
            p.save();
            p.setClipRect(aDots(e.rRecorte, nDpi));
        }
        const QRectF r = aDots(e.r, nDpi);
        switch (o.tipo) {
        case T::Texto:
        case T::Rtf: pintarTexto(p, e, r, nDpi); break;
        case T::Linea:
            // Flat caps so the line stops exactly at its end points.
            p.setPen(QPen(QColor(o.cColor), qMax(1.0, MMADOTS(o.nGrosor, nDpi)), Qt::SolidLine, Qt::FlatCap));
            // Drawn corner to corner of the rectangle, so a zero height gives a horizontal line.
            p.drawLine(r.topLeft(), QPointF(r.left() + r.width(), r.top() + r.height()));
            break;
        case T::Caja:
            // A zero thickness draws no outline, only the fill.
            if (o.nGrosor > 0)
                p.setPen(QPen(QColor(o.cColor), qMax(1.0, MMADOTS(o.nGrosor, nDpi))));
            else
                p.setPen(Qt::NoPen);
            p.setBrush(o.cFondo.isEmpty() ? QBrush(Qt::NoBrush) : QBrush(QColor(o.cFondo)));
            if (o.nRadio > 0)
                p.drawRoundedRect(r, MMADOTS(o.nRadio, nDpi), MMADOTS(o.nRadio, nDpi));
            else
                p.drawRect(r);
            // The brush is reset so later frames and shapes are not filled.
            p.setBrush(Qt::NoBrush);
            break;
        case T::Imagen: {
            if (e.bytes.isEmpty())
                break;
            const QImage& img = imagen(e.bytes);
            if (img.isNull())
                break;
            QRectF d = r;
            // Proportional images keep their shape, anchored at the top left rather than centred:
            // 400×200 pixels in a 100×100 box become 100×50.
            if (o.lProporcional) {
                const QSizeF t = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
                d = QRectF(r.topLeft(), t);
            }
            p.drawImage(d, img);
            break;
        }
        case T::Barras: pintarBarras(p, e, r, nDpi); break;
        }
        // Undoes the clip saved above, so the next element is not cut by it.
        if (lRecorte)
            p.restore();
    }
}

// ---------------------------------------------------------------------------

TMedidorQt::TMedidorQt() : referencia_(1, 1, QImage::Format_RGB32)
{
    // 1200 dpi in dots per metre: 1200 / 0.0254 ≈ 47244.
    const int nDpm = qRound(kDpiReferencia / 0.0254);
    referencia_.setDotsPerMeterX(nDpm);
    referencia_.setDotsPerMeterY(nDpm);
}

double TMedidorQt::altoTexto(const TFuenteInforme& f, double nAncho, const QString& cTexto)
{
    const QFontMetricsF fm(TPintorInforme::fuenteQt(f), &referencia_);
    // Empty text still takes one line: the font's line height in mm.
    if (cTexto.isEmpty())
        return fm.height() * 25.4 / kDpiReferencia;
    // Wrapped at the width in dots with practically unlimited height; the height comes back in mm,
    // so 600 dots is 12.7 mm.
    const QRectF r = fm.boundingRect(QRectF(0, 0, MMADOTS(nAncho, kDpiReferencia), 1e9),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, cTexto);
    return r.height() * 25.4 / kDpiReferencia;
}

double TMedidorQt::altoRtf(const TFuenteInforme& f, double nAncho, const QString& cRtf)
{
    QTextDocument doc;
    // Same preparation pintarTexto uses for RTF, but on the reference image.
    prepararRtf(doc, cRtf, TPintorInforme::fuenteQt(f), &referencia_, MMADOTS(nAncho, kDpiReferencia));
    return doc.size().height() * 25.4 / kDpiReferencia;
}
