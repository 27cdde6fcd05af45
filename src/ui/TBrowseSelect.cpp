/*
 * Adds marking of several rows to a TBrowse. Row flags in aSelect (rows from 1) are kept alongside
 * aSelectedRows, which lists the marked row numbers. A replacement record selector draws ticks and
 * a delegate tints marked rows. Clicking the selector, double-clicking, or pressing Space on the
 * grid toggles a row, and every change repaints both viewports and then calls bRefreshSelect.
 * aSelect is sized only by resetSelect, so it must run after the rows change; until then rows past
 * its size cannot be marked.
 */
#include "ui/TBrowseSelect.h"

#include "ui/TBrowse.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// The tick's size is the smallest of the height, the width less 4, and 14. With a 22 px wide, 30
// px high section it is 14, starting 4 px in from the left.
void pintarMarca(QPainter* p, const QRect& r)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(QColor(0, 128, 0), 2));
    const int h = std::min({r.height(), r.width() - 4, 14});
    const int x = r.left() + (r.width() - h) / 2;
    const QPoint a(x, r.center().y()), b(x + h / 3, r.center().y() + h / 3), c(x + h, r.center().y() - h / 2);
    p->drawLine(a, b);
    p->drawLine(b, c);
    p->restore();
}

// Selected rows are painted with a light pane.
class TDelegadoSeleccion : public QStyledItemDelegate {
public:
    TDelegadoSeleccion(TBrowseSelect* oSel, QObject* oPadre) : QStyledItemDelegate(oPadre), oSel_(oSel) {}
    // The tint is filled first, so the base paint can still draw the selection highlight over the
    // current row.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        if (oSel_ && oSel_->isSelect(i.row() + 1))
            p->fillRect(o.rect, QColor(214, 236, 214));
        QStyledItemDelegate::paint(p, o, i);
    }

private:
    TBrowseSelect* oSel_;
};

// The record selector: a tick on each selected row; a click on it marks or
// unmarks its row.
class TSelectorFilas : public QHeaderView {
public:
    TSelectorFilas(TBrowseSelect* oSel, QWidget* oPadre) : QHeaderView(Qt::Vertical, oPadre), oSel_(oSel)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

protected:
    // Draws no row number, only the borders and the tick. The section index is 0-based, hence n +
    // 1.
    void paintSection(QPainter* p, const QRect& r, int n) const override
    {
        p->fillRect(r, palette().color(QPalette::Button));
        p->setPen(palette().color(QPalette::Mid));
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        if (oSel_ && oSel_->isSelect(n + 1))
            pintarMarca(p, r);
    }
    QSize sectionSizeFromContents(int) const override { return QSize(ANCHO, defaultSectionSize()); }

private:
    TBrowseSelect* oSel_;

public:
    static constexpr int ANCHO = 22;
};

} // namespace

// Parented to the browse, so it is deleted with it. The new selector copies the old header's
// section sizes so rows keep their height. A selector click makes the row current before toggling
// it. The first refreshSelect runs with no rows sized yet.
TBrowseSelect::TBrowseSelect(TBrowse* b, std::function<void()> bRefresh, QObject* oCtrl)
    : QObject(b), oBrw(b), bRefreshSelect(std::move(bRefresh)), oTmant(oCtrl)
{
    if (oBrw) {
        oBrw->setSelectionBehavior(QAbstractItemView::SelectRows);
        oBrw->setItemDelegate(new TDelegadoSeleccion(this, oBrw));
        // The record selector shows the marks and takes a click.
        QHeaderView* oAnterior = oBrw->verticalHeader();
        auto* oSelector = new TSelectorFilas(this, oBrw);
        oSelector->setDefaultSectionSize(oAnterior->defaultSectionSize());
        oSelector->setMinimumSectionSize(oAnterior->minimumSectionSize());
        oSelector->setSectionResizeMode(QHeaderView::Fixed);
        oBrw->setVerticalHeader(oSelector);
        oSelector->setVisible(true);
        oSelector->setFixedWidth(TSelectorFilas::ANCHO);
        connect(oSelector, &QHeaderView::sectionClicked, this, [this](int n) {
            if (oBrw)
                oBrw->GoTo(n + 1);
            select(n + 1);
        });
        oBrw->installEventFilter(this);
        connect(oBrw, &QAbstractItemView::doubleClicked, this, [this] { select(); });
    }
    refreshSelect();
}

TBrowseSelect::~TBrowseSelect() = default;

void TBrowseSelect::repintar()
{
    if (!oBrw)
        return;
    oBrw->viewport()->update();
    oBrw->verticalHeader()->viewport()->update();
}

// With lAll, rows are listed in ascending order.
void TBrowseSelect::resetSelect(bool lAll)
{
    const int n = oBrw ? oBrw->nLen() : 0;
    aSelect = QList<bool>(n, lAll);
    aSelectedRows.clear();
    if (lAll)
        for (int i = 1; i <= n; ++i)
            aSelectedRows << i;
    repintar();
    refreshSelect();
}

// Row 0 stands for the current row. An unmark moves the last entry into the freed slot, so [2,5,7]
// without 2 becomes [7,5] and the marking order is not kept.
void TBrowseSelect::select(int nFila)
{
    if (nFila == 0 && oBrw)
        nFila = oBrw->nAt();
    if (nFila <= 0 || nFila > aSelect.size())
        return;
    aSelect[nFila - 1] = !aSelect[nFila - 1];
    const qsizetype i = aSelectedRows.indexOf(nFila);
    if (i >= 0) {
        // The last element takes its place.
        aSelectedRows[i] = aSelectedRows.last();
        aSelectedRows.removeLast();
    } else {
        aSelectedRows << nFila;
    }
    repintar();
    refreshSelect();
}

bool TBrowseSelect::isSelect(int nFila) const
{
    return nFila > 0 && nFila <= aSelect.size() && aSelect[nFila - 1];
}

void TBrowseSelect::refreshSelect()
{
    if (bRefreshSelect)
        bRefreshSelect();
}

// Space is consumed before the grid's own keyPressEvent sees it.
bool TBrowseSelect::eventFilter(QObject* o, QEvent* e)
{
    if (o == oBrw && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
        select();
        return true;
    }
    return QObject::eventFilter(o, e);
}
