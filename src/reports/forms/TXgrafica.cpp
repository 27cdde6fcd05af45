/*
 * Paints the chart held by a TModeloGrafica and hosts it in a widget that keeps to its parent's
 * size. PINTARGRAFICA asks the model for a geometry, measured by a TMedidorGrafica bound to the
 * target device, and then draws in a fixed order: axes and grid, bars or points and segments,
 * title, category labels and, when asked, the values. Each drawing helper saves and restores the
 * painter around its own step. The widget's setters change the model and schedule a repaint.
 * paintEvent and GetBitMap keep the geometry they drew for aCoorBarra, and exportar puts the same
 * drawing on an image, PDF or SVG device. TbuttonGraf lays a row of buttons over a panel, and
 * their clicks call those setters.
 */
#include "reports/forms/TXgrafica.h"

#include "base/TInterfaz.h"
#include "ui/TFuentes.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QToolButton>

namespace {

QColor color(const TRGB& c)
{
    return QColor(c.r, c.g, c.b);
}

// Style 1 to 4 are the dashed and dotted styles and 5 draws no line. 0 and any other number draw a
// solid line.
Qt::PenStyle estilo(int n)
{
    switch (n) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// Every pen and brush is made for its step and dropped with it: the painter's
// state is saved and restored around each drawing step.
class TPaso {
public:
    explicit TPaso(QPainter& p) : p_(p) { p_.save(); }
    ~TPaso() { p_.restore(); }

private:
    QPainter& p_;
};

// A rectangle between two corners as the window system fills it (the right
// and bottom edges excluded).
QRect entre(int x1, int y1, int x2, int y2)
{
    // QRect's two-point form includes its bottom-right corner, hence the minus one. The corners
    // may come in either order: entre(10, 20, 4, 5) covers (4, 5) to (9, 19), which is 6 by 15
    // pixels.
    return QRect(QPoint(qMin(x1, x2), qMin(y1, y2)), QPoint(qMax(x1, x2) - 1, qMax(y1, y2) - 1));
}

// The front face is the box less a depth a at the top and right. With l3D, the side and top faces
// fill that band. Example with top 10, left 20, bottom 100, right 60 and a 5: the front covers
// (19, 15) to (54, 100), and the side is the quadrilateral (59, 10), (54, 15), (54, 100), (59,
// 95).
void barra3D(QPainter& p, int top, int left, int bottom, int right, const TTripleColor& c, int a, bool l3D)
{
    TPaso paso(p);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(color(c.frente));
    p.drawRect(entre(left - 1, top + a, right - a, bottom + 1));
    if (!l3D)
        return;
    p.setBrush(color(c.lado));
    p.drawPolygon(QPolygon({QPoint(right - 1, top), QPoint(right - a - 1, top + a), QPoint(right - a - 1, bottom),
                            QPoint(right - 1, bottom - a)}));
    p.setBrush(color(c.arriba));
    p.drawPolygon(QPolygon({QPoint(left - 1, top + a), QPoint(left + a - 1, top), QPoint(right - 1, top),
                            QPoint(right - a - 1, top + a)}));
}

// A text with its top left corner at (x, y), turned nGrados counter-clockwise.
void texto(QPainter& p, int x, int y, const QString& c, const QFont& f, const QColor& col, int nGrados)
{
    TPaso paso(p);
    p.setFont(f);
    p.setPen(col);
    // The origin moves to (x, y) before the rotation, so the text turns about its own corner. Qt's
    // positive angle turns clockwise when y grows downward, so the sign is flipped to make the
    // turn counter-clockwise.
    p.translate(x, y);
    p.rotate(-nGrados);
    // drawText puts the baseline at y, so drawing at the ascent puts the top of the letters at the
    // corner. The ascent is measured for the painter's device.
    p.drawText(0, QFontMetrics(f, p.device()).ascent(), c);
}

// The axes are bars in color 10. In 3D there is first a back wall of depth 2, then the floor and
// the vertical axis at the left. Each tick (tramo) then gets its grid lines, a mark starting 3
// pixels left of the axis, and its label.
void ejes(QPainter& p, const TModeloGrafica& m, const TGeometriaGrafica& g, const TMedidorGrafica& med)
{
    const TTripleColor& c10 = TModeloGrafica::aColor(10);
    const int a = m.nAngBar3D;
    if (m.lVista3D)
        barra3D(p, g.nTopY - 2, g.nLeftX + a, g.ReadCoordY(g.nBotY + a - m.nWidthEje), g.nLeftX + g.nWidthX + a, c10, 2, true);
    barra3D(p, g.ReadCoordY(a + g.nBotY), g.nLeftX, g.ReadCoordY(g.nBotY - m.nWidthEje), g.nLeftX + g.nWidthX + a, c10, a,
            m.lVista3D);
    barra3D(p, g.nTopY, g.nLeftX, g.ReadCoordY(g.nBotY), g.nLeftX + m.nWidthEje + a, c10, a, m.lVista3D);
    const QFont fY = TMedidorGraficaQt::fuente(m.oFntY);
    for (const TTramoGrafica& t : g.aTramos) {
        TPaso paso(p);
        // In 3D the grid line runs dark grey along the back wall, then slants light grey from the
        // wall to the tick's front row. A flat chart draws one light grey line at the back row,
        // shifted down by the depth.
        if (m.lShowLinHorz) {
            if (m.lVista3D) {
                p.setPen(QPen(QColor(128, 128, 128), 1));
                p.drawLine(g.nLeftX + a + m.nWidthEje, t.nFilaFondo, g.nLeftX + g.nWidthX + a, t.nFilaFondo);
                p.setPen(QPen(QColor(192, 192, 192), 1));
                p.drawLine(g.nLeftX + a + m.nWidthEje, t.nFilaFondo, g.nLeftX + m.nWidthEje, t.nFilaFrente);
            } else {
                p.setPen(QPen(QColor(192, 192, 192), 1));
                p.drawLine(g.nLeftX + m.nWidthEje, t.nFilaFondo + a, g.nLeftX + g.nWidthX, t.nFilaFondo + a);
            }
        }
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.drawLine(g.nLeftX - 3, t.nFilaFrente, g.nLeftX + m.nWidthEje, t.nFilaFrente);
        Q_UNUSED(med);
        texto(p, t.nXTexto, t.nFilaFrente, t.cTexto, fY, color(m.nColorY), 0);
    }
}

// A point (lUnir false) or the segment joining the previous point to this one.
void linea3D(QPainter& p, const TModeloGrafica& m, const TBarraGrafica& b, const TBarraGrafica* ant)
{
    TPaso paso(p);
    const int a = m.nAngBar3D;
    QPoint c1, c2, c3, c4;
    // Without a previous point, the corners are the top face of the bar's box. With one, they span
    // from the previous box's right edge to this box's left edge, the band that the joining
    // segment fills.
    if (!ant) {
        c1 = {b.nLeft - 1, b.nTop + a};
        c2 = {b.nLeft + a - 1, b.nTop};
        c3 = {b.nRight - 1, b.nTop};
        c4 = {b.nRight - a - 1, b.nTop + a};
    } else {
        c1 = {ant->nRight - a - 1, ant->nTop + a};
        c2 = {ant->nRight - 1, ant->nTop};
        c3 = {b.nLeft + a - 1, b.nTop};
        c4 = {b.nLeft - 1, b.nTop + a};
    }
    const bool lSinUnir = m.nTypeGraf == TModeloGrafica::PUNTOS_SIN_UNIR;
    // Flat, the corners collapse, so only the c1–c4 line is drawn, in the model's 2D color, width
    // and style. Unjoined points get no pen.
    if (m.lVista3D) {
        p.setPen(QPen(Qt::black, 1));
    } else {
        p.setPen(QPen(color(m.nColorLin2D), m.nGrosorPen, lSinUnir ? Qt::NoPen : estilo(m.nStylePen)));
        c2 = c1;
        c3 = c4;
    }
    if (!lSinUnir) {
        p.setBrush(color(TModeloGrafica::aColor(1).arriba));
        if (m.lVista3D)
            p.drawPolygon(QPolygon({c1, c2, c3, c4}));
        else
            p.drawLine(c1, c4);
    }
    // Only the point's own call draws the dot, of radius 5, centred between c1 and c4 on the front
    // edge of the top face. For example, left 10, right 30 and depth 4 give c1.x 9, c4.x 25 and a
    // centre at x 17.
    if (!ant) {
        p.setPen(Qt::NoPen);
        p.setBrush(color(m.nColorPunto));
        const int x = (c1.x() + c4.x()) / 2;
        p.drawRoundedRect(QRect(x - 5, c1.y() - 5, 10, 10), 5, 5);
    }
}

} // namespace

QFont TMedidorGraficaQt::fuente(const TFuenteGrafica& f)
{
    return FUENTE(f.cFamilia, f.nPuntos, f.lNegrita);
}

int TMedidorGraficaQt::ancho(const TFuenteGrafica& f, const QString& c) const
{
    // With no device the font is measured on the screen's default metrics. With one, it is
    // measured at that device's resolution.
    return d_ ? QFontMetrics(fuente(f), d_).horizontalAdvance(c) : QFontMetrics(fuente(f)).horizontalAdvance(c);
}

int TMedidorGraficaQt::alto(const TFuenteGrafica& f) const
{
    return d_ ? QFontMetrics(fuente(f), d_).height() : QFontMetrics(fuente(f)).height();
}

TGeometriaGrafica PINTARGRAFICA(QPainter& p, QSize oTamano, const TModeloGrafica& m, const TMedidorGrafica& med)
{
    if (!m.lPaint)
        return {};
    const TGeometriaGrafica g = m.geometria(oTamano.width(), oTamano.height(), med);
    // Antialiasing is off so that the one-pixel outlines and grid lines stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    ejes(p, m, g, med);
    for (int i = 0; i < g.aBarras.size(); ++i) {
        const TBarraGrafica& b = g.aBarras.at(i);
        if (m.nTypeGraf == TModeloGrafica::BARRAS) {
            barra3D(p, b.nTop, b.nLeft, b.nBottom, b.nRight, TModeloGrafica::aColor(b.nColor), m.nAngBar3D, m.lVista3D);
        } else {
            // For each point after the first, the segment from its predecessor is drawn first and
            // the point's own top or dot after it, so the dot lies over the segment's end.
            if (i > 0)
                linea3D(p, m, b, &g.aBarras.at(i - 1));
            linea3D(p, m, b, nullptr);
        }
    }
    texto(p, g.nXTitulo, g.nYTitulo, m.cTitulo, TMedidorGraficaQt::fuente(m.oFntTitle), color(m.nColorTitle), 0);
    const QFont fX = TMedidorGraficaQt::fuente(m.oFntX);
    // Mode 3 passes -45, which texto turns 45 degrees clockwise, and mode 4 a quarter turn
    // clockwise. Other modes leave the labels level. The values are turned counter-clockwise so
    // they read upwards.
    const int nGrados = m.nTypePos == 3 ? -45 : m.nTypePos == 4 ? -90 : 0;
    for (const TBarraGrafica& b : g.aBarras)
        texto(p, b.nXEtiqueta, b.nYEtiqueta, b.cEtiqueta, fX, color(m.nColorX), nGrados);
    if (m.lValorY) {
        const QFont fV = TMedidorGraficaQt::fuente(m.oFntValorY);
        for (const TBarraGrafica& b : g.aBarras)
            texto(p, b.nXValor, b.nYValor, b.cValor, fV, color(m.nColorValorY), 90);
    }
    return g;
}

TXgrafica::TXgrafica(QWidget* oParent) : QWidget(oParent)
{
    // paintEvent fills its whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // It fills its parent, and keeps filling it.
    if (oParent) {
        setGeometry(oParent->rect());
        oParent->installEventFilter(this);
    }
}

bool TXgrafica::eventFilter(QObject* o, QEvent* e)
{
    // The widget follows each resize of the parent. The base class still lets the event through to
    // the parent.
    if (o == parent() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(o, e);
}

bool TbuttonGraf::eventFilter(QObject* o, QEvent* e)
{
    if (o == parent() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(o, e);
}

TXgrafica::~TXgrafica() = default;

// Each setter writes the model and calls update(), which merges several changes in a row into one
// repaint.
void TXgrafica::setDatos(const QStringList& aCtxtx, const QList<TDecimal>& aNvaly)
{
    oModelo.setDatos(aCtxtx, aNvaly);
    update();
}

void TXgrafica::setTitulo(const QString& c)
{
    oModelo.cTitulo = c;
    update();
}

void TXgrafica::setTypeGraf(int n)
{
    oModelo.nTypeGraf = n;
    update();
}

void TXgrafica::setVista3D(bool l)
{
    oModelo.lVista3D = l;
    update();
}

void TXgrafica::setAlinea(int n)
{
    oModelo.nAlinea = n;
    update();
}

void TXgrafica::setTypePos(int n)
{
    oModelo.nTypePos = n;
    update();
}

void TXgrafica::setValorY(bool l)
{
    oModelo.lValorY = l;
    update();
}

void TXgrafica::setShowLinHorz(bool l)
{
    oModelo.lShowLinHorz = l;
    update();
}

void TXgrafica::setMedia(bool l)
{
    oModelo.setMedia(l);
    update();
}

void TXgrafica::SetAngBar3D(int n)
{
    oModelo.nAngBar3D = n;
    update();
}

void TXgrafica::Refresh()
{
    oModelo.Refresh();
    update();
}

void TXgrafica::MasBotY()
{
    // MasBotY and MasSpace hand the model the control's current height or width. The Menos steps
    // pass nothing.
    oModelo.MasBotY(height());
    update();
}

void TXgrafica::MenosBotY()
{
    oModelo.MenosBotY();
    update();
}

void TXgrafica::MasSpace()
{
    oModelo.MasSpace(width());
    update();
}

void TXgrafica::MenosSpace()
{
    oModelo.MenosSpace();
    update();
}

void TXgrafica::AvanzaTypePos()
{
    oModelo.AvanzaTypePos();
    update();
}

void TXgrafica::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    // The geometry drawn is kept, so aCoorBarra returns the bars of the last paint.
    oGeometria = PINTARGRAFICA(p, size(), oModelo, TMedidorGraficaQt(this));
}

QImage TXgrafica::GetBitMap() const
{
    // The image is white, is measured at its own resolution, and replaces the kept geometry, which
    // is mutable so this const call can store it.
    QImage img(size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    oGeometria = PINTARGRAFICA(p, size(), oModelo, TMedidorGraficaQt(&img));
    return img;
}

bool TXgrafica::exportar(const QString& cFichero, QString* cError) const
{
    const QString cExt = QFileInfo(cFichero).suffix().toLower();
    auto fallo = [&](const QString& c) {
        if (cError)
            *cError = c;
        return false;
    };
    // The extension is lowercased, so .PNG is accepted too. Any other extension writes nothing and
    // reports the accepted formats.
    if (cExt == u"png") {
        if (!GetBitMap().save(cFichero, "PNG"))
            return fallo(QStringLiteral("No se puede grabar ") + cFichero);
        return true;
    }
    if (cExt == u"pdf") {
        // One page of the chart's own size at the screen's 96 dpi, so the
        // texts measure as on the screen.
        QPdfWriter w(cFichero);
        w.setResolution(96);
        // For example, 800 by 600 pixels give a page of 600 by 450 points. At 96 dpi that is again
        // 800 by 600 units, so the pixel coordinates fill the page exactly.
        w.setPageSize(QPageSize(QSizeF(width() * 72.0 / 96.0, height() * 72.0 / 96.0), QPageSize::Point));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        if (!p.begin(&w))
            return fallo(QStringLiteral("No se puede grabar ") + cFichero);
        p.fillRect(QRect(QPoint(0, 0), size()), Qt::white);
        PINTARGRAFICA(p, size(), oModelo, TMedidorGraficaQt(&w));
        return p.end() || fallo(QStringLiteral("No se puede grabar ") + cFichero);
    }
    if (cExt == u"svg") {
        QSvgGenerator s;
        s.setFileName(cFichero);
        s.setResolution(96);
        s.setSize(size());
        s.setViewBox(QRect(QPoint(0, 0), size()));
        s.setTitle(oModelo.cTitulo);
        QPainter p;
        if (!p.begin(&s))
            return fallo(QStringLiteral("No se puede grabar ") + cFichero);
        p.fillRect(QRect(QPoint(0, 0), size()), Qt::white);
        PINTARGRAFICA(p, size(), oModelo, TMedidorGraficaQt(&s));
        p.end();
        // The SVG's end() result is not used. A written file of non-zero size counts as success.
        return QFileInfo(cFichero).size() > 0 || fallo(QStringLiteral("No se puede grabar ") + cFichero);
    }
    return fallo(QStringLiteral("Formato no reconocido: use .png, .pdf o .svg"));
}

void TXgrafica::setPanelBotones(QWidget* oPanel)
{
    // Any earlier toolbar is deleted first. A new panel rebuilds the toolbar there, a null panel
    // only removes it, and lBarraBtns records whether one exists.
    delete oBarraBtns;
    oBarraBtns = nullptr;
    lBarraBtns = oPanel != nullptr;
    if (!oPanel)
        return;
    // It is built with every button. To get another set, change the lBtn flags on oBarraBtns and
    // call Create() again.
    oBarraBtns = new TbuttonGraf(oPanel, this);
    oBarraBtns->Create();
}

TbuttonGraf::TbuttonGraf(QWidget* oPanel, TXgrafica* g) : QWidget(oPanel), oGrafica(g)
{
    // The background is translucent so the panel shows between the buttons. Like the chart, the
    // toolbar fills its panel and follows its resizes.
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(oPanel->rect());
    oPanel->installEventFilter(this);
}

QToolButton* TbuttonGraf::boton(const QString& cTexto, const QString& cAyuda, int& x)
{
    auto* b = new QToolButton(this);
    b->setText(cTexto);
    b->setToolTip(cAyuda);
    // Buttons are 32 pixels square and centred vertically, or placed at the top when the panel is
    // under 32 high. x then moves on by 37, so the buttons sit at 5, 42, 79 and so on.
    b->setGeometry(x, qMax(0, (height() - 32) / 2), 32, 32);
    b->setFocusPolicy(Qt::NoFocus);
    b->show();
    aBotones << b;
    x += 37;
    return b;
}

void TbuttonGraf::actualizar3D()
{
    // The button shows the mode it switches to.
    if (oBtn3D)
        oBtn3D->setText(oGrafica->modelo().lVista3D ? QStringLiteral("2D") : QStringLiteral("3D"));
}

void TbuttonGraf::Create()
{
    // Create can run again: earlier buttons, the type box and the 3D pointer are cleared before
    // building.
    qDeleteAll(aBotones);
    aBotones.clear();
    delete oTipo;
    oTipo = nullptr;
    oBtn3D = nullptr;
    int x = 5;
    TXgrafica* g = oGrafica;
    if (lBtn3D) {
        oBtn3D = boton(QString(), QString(), x);
        connect(oBtn3D, &QToolButton::clicked, this, [this, g] {
            g->setVista3D(!g->modelo().lVista3D);
            actualizar3D();
        });
        actualizar3D();
    }
    if (lBtnPos)
        connect(boton(QStringLiteral("Aa"), QStringLiteral("Conmuta alineaciones \r\ndel texto de la X"), x),
                &QToolButton::clicked, g, &TXgrafica::AvanzaTypePos);
    if (lBtnValores)
        connect(boton(QStringLiteral("12"), QStringLiteral("Mostrar Sí/No valores dentro del gráfico"), x),
                &QToolButton::clicked, g, [g] { g->setValorY(!g->modelo().lValorY); });
    if (lBtnLineas)
        connect(boton(QStringLiteral("≡"), QStringLiteral("Líneas Horizontales en 3D\r\nConmuta entre mostrar Sí ó No"), x),
                &QToolButton::clicked, g, [g] { g->setShowLinHorz(!g->modelo().lShowLinHorz); });
    if (lBtnCopiar)
        connect(boton(QStringLiteral("Cp"), QStringLiteral("Copia la gráfica al portapapeles"), x), &QToolButton::clicked, this, &TbuttonGraf::copiar);
    if (lBtnMasBot)
        connect(boton(QStringLiteral("↑"), QStringLiteral("Prueba margenes\r\nAmplía el margen inferior"), x),
                &QToolButton::clicked, g, &TXgrafica::MasBotY);
    if (lBtnMenosBot)
        connect(boton(QStringLiteral("↓"), QStringLiteral("Reduce el margen inferior"), x), &QToolButton::clicked, g,
                &TXgrafica::MenosBotY);
    if (lBtnMenosSpace)
        connect(boton(QStringLiteral("→←"), QStringLiteral("Reduce el espacio entre barras"), x), &QToolButton::clicked, g,
                &TXgrafica::MenosSpace);
    if (lBtnMasSpace)
        connect(boton(QStringLiteral("←→"), QStringLiteral("Amplía el espacio entre barras"), x), &QToolButton::clicked, g,
                &TXgrafica::MasSpace);
    if (lBtnGuardar)
        connect(boton(QStringLiteral("Gr"), QStringLiteral("Guarda la gráfica en un fichero (PNG, PDF o SVG)"), x),
                &QToolButton::clicked, this, &TbuttonGraf::guardar);
    if (lBtnTipo) {
        oTipo = new QComboBox(this);
        oTipo->addItems({QStringLiteral("Barras"), QStringLiteral("Líneas"), QStringLiteral("Puntos"),
                         QStringLiteral("Puntos Sin Unir")});
        // Items follow the type numbers from BARRAS on. The index is the type minus BARRAS,
        // clamped to 0..3, and choosing item n sets BARRAS + n. The index is set before the
        // connect, so it triggers no setTypeGraf.
        oTipo->setCurrentIndex(qBound(0, g->modelo().nTypeGraf - TModeloGrafica::BARRAS, 3));
        oTipo->setGeometry(x, qMax(0, (height() - 26) / 2), 130, 26);
        oTipo->setFocusPolicy(Qt::NoFocus);
        oTipo->show();
        connect(oTipo, &QComboBox::currentIndexChanged, g, [g](int n) { g->setTypeGraf(TModeloGrafica::BARRAS + n); });
    }
}

void TbuttonGraf::copiar()
{
    QApplication::clipboard()->setImage(oGrafica->GetBitMap());
}

void TbuttonGraf::guardar()
{
    // A preset cficheroGuardar is saved to without asking. The dialog starts at MiGrafica.png in
    // the home folder, and cancelling it (an empty name) saves nothing.
    QString cFichero = cficheroGuardar;
    if (cFichero.isEmpty())
        cFichero = UI().elegirFichero(QStringLiteral("Guardar gráfica"), QDir::home().filePath(QStringLiteral("MiGrafica.png")),
                                      TXgrafica::FILTRO_EXPORTAR, true);
    if (cFichero.isEmpty())
        return;
    QString cError;
    if (!oGrafica->exportar(cFichero, &cError))
        MSGSTOP(cError, QStringLiteral("Error"));
}
