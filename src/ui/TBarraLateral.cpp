/*
 * A side bar of titled groups of tool buttons and separators under a header, showing one group at
 * a time. Groups and items are numbered from 1, and addGrupo returns the number that addItem and
 * addSeparador take. Positions are computed by hand in recolocar, which runs after each addition,
 * on resize, on a font change (through fuentes) and when a group is shown. Every group is laid out
 * at the same place under the header, so only mostrarGrupo's visibility keeps the groups from
 * overlapping.
 */
#include "ui/TBarraLateral.h"

#include "ui/TIconos.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

namespace {
constexpr int ALTO_CABECERA = 30;
constexpr int ALTO_TITULO = 26;
constexpr int ALTO_ITEM = 34;
constexpr int ALTO_SEPARADOR = 9;
constexpr int MARGEN = 6;
} // namespace

TBarraLateral::TBarraLateral(const QString& cCabecera, QWidget* oPadre) : QFrame(oPadre)
{
    setObjectName(QStringLiteral("oBarraLateral"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "#oBarraLateral { background: #e8eef7; }"
        "QLabel#oCabeceraBarra { background: #3b5f93; color: white; padding-left: 8px; }"
        "QLabel[grupo=\"true\"] { color: #1f3d6b; border-bottom: 1px solid #9fb4d4; }"
        "QToolButton { text-align: left; padding: 2px 4px; border: none; }"
        "QToolButton:hover { background: #d3def0; }"
        "QToolButton:disabled { color: #9a9a9a; }"));
    oCabecera = new QLabel(cCabecera, this);
    oCabecera->setObjectName(QStringLiteral("oCabeceraBarra"));
    fuentes();
}

int TBarraLateral::addGrupo(const QString& cTitulo)
{
    TGrupo g;
    g.oTitulo = new QLabel(cTitulo, this);
    g.oTitulo->setProperty("grupo", true);
    aGrupos.append(g);
    fuentes();
    // The new size is the new group's number counting from 1.
    return int(aGrupos.size());
}

QToolButton* TBarraLateral::addItem(int nGrupo, const QString& cTexto, const QString& cImagen)
{
    auto* b = new QToolButton(this);
    b->setText(cTexto);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    // An empty image name gets the "vacio_24x24" icon, so that the texts stay aligned with the
    // buttons that have pictures.
    b->setIcon(ICONO(cImagen.isEmpty() ? QStringLiteral("vacio_24x24") : cImagen));
    b->setIconSize(QSize(24, 24));
    // nGrupo is not checked here; it must be a number that addGrupo returned.
    aGrupos[nGrupo - 1].aItems.append(b);
    fuentes();
    return b;
}

void TBarraLateral::addSeparador(int nGrupo)
{
    auto* s = new QFrame(this);
    s->setFrameShape(QFrame::HLine);
    s->setFrameShadow(QFrame::Sunken);
    aGrupos[nGrupo - 1].aItems.append(s);
    // A separator is a plain frame, which recolocar recognises as not being a button.
    recolocar();
}

QToolButton* TBarraLateral::item(int nGrupo, int nPos) const
{
    if (nGrupo < 1 || nGrupo > aGrupos.size())
        return nullptr;
    const auto& a = aGrupos[nGrupo - 1].aItems;
    if (nPos < 1 || nPos > a.size())
        return nullptr;
    // Returns null when that position holds a separator.
    return qobject_cast<QToolButton*>(a[nPos - 1]);
}

QToolButton* TBarraLateral::itemPorTexto(int nGrupo, const QString& cTexto) const
{
    if (nGrupo < 1 || nGrupo > aGrupos.size())
        return nullptr;
    for (QWidget* w : aGrupos[nGrupo - 1].aItems) {
        auto* b = qobject_cast<QToolButton*>(w);
        if (b && b->text() == cTexto)
            return b;
    }
    return nullptr;
}

QString TBarraLateral::tituloGrupo(int nGrupo) const
{
    return (nGrupo >= 1 && nGrupo <= aGrupos.size()) ? aGrupos[nGrupo - 1].oTitulo->text() : QString();
}

void TBarraLateral::mostrarGrupo(int nGrupo)
{
    // A number outside 1..group count hides every group.
    nVisible = nGrupo;
    for (int i = 0; i < aGrupos.size(); ++i) {
        const bool lVer = i + 1 == nGrupo;
        aGrupos[i].oTitulo->setVisible(lVer);
        for (QWidget* w : aGrupos[i].aItems)
            w->setVisible(lVer);
    }
    recolocar();
}

void TBarraLateral::changeEvent(QEvent* e)
{
    QFrame::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        fuentes();
}

void TBarraLateral::fuentes()
{
    // The style sheet fixes the children's fonts when it polishes them, so the
    // bar's font (which grows with the page) is handed down here.
    QFont fNegrita = font();
    fNegrita.setBold(true);
    oCabecera->setFont(fNegrita);
    for (const TGrupo& g : aGrupos) {
        g.oTitulo->setFont(fNegrita);
        for (QWidget* w : g.aItems) {
            w->setFont(font());
            // Pictures grow with the text (24 pixels at the design size).
            if (auto* b = qobject_cast<QToolButton*>(w)) {
                // At 12 points the icons become 32 pixels; below 9 points they stay at 24.
                const int nLado = std::max(24, int(24 * font().pointSizeF() / 9.0));
                b->setIconSize(QSize(nLado, nLado));
            }
        }
    }
    recolocar();
}

void TBarraLateral::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    recolocar();
}

void TBarraLateral::recolocar()
{
    // Heights follow the font so that the texts fit at any scale.
    const int nLinea = fontMetrics().height();
    // The fixed heights are minimums; larger fonts raise them, for example a 20-pixel line gives a
    // 32-pixel header.
    const int nCab = std::max(ALTO_CABECERA, nLinea + 12);
    const int nTit = std::max(ALTO_TITULO, nLinea + 10);
    int nItem = std::max(ALTO_ITEM, nLinea + 12);
    for (const TGrupo& g : aGrupos)
        for (QWidget* w : g.aItems)
            if (auto* b = qobject_cast<QToolButton*>(w))
                nItem = std::max(nItem, b->iconSize().height() + 10);
    const int nAncho = width() - 2 * MARGEN;
    oCabecera->setGeometry(0, 0, width(), nCab);
    for (const TGrupo& g : aGrupos) {
        // Each group starts again just below the header.
        int nY = nCab + MARGEN;
        g.oTitulo->setGeometry(MARGEN, nY, nAncho, nTit);
        nY += nTit + 4;
        for (QWidget* w : g.aItems) {
            const bool lSep = qobject_cast<QToolButton*>(w) == nullptr;
            const int nAlto = lSep ? ALTO_SEPARADOR : nItem;
            w->setGeometry(MARGEN, nY, nAncho, nAlto);
            nY += nAlto;
        }
    }
}
