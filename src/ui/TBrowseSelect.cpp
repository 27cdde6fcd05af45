#include "ui/TBrowseSelect.h"

#include "ui/TBrowse.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Selected rows are painted with a tick in the first column and a light pane.
class TDelegadoSeleccion : public QStyledItemDelegate {
public:
    TDelegadoSeleccion(TBrowseSelect* oSel, QObject* oPadre) : QStyledItemDelegate(oPadre), oSel_(oSel) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const bool lSel = oSel_ && oSel_->isSelect(i.row() + 1);
        if (lSel)
            p->fillRect(o.rect, QColor(214, 236, 214));
        QStyledItemDelegate::paint(p, o, i);
        if (lSel && i.column() == 0) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(QPen(QColor(0, 128, 0), 2));
            const QRect r = o.rect;
            const int h = std::min(r.height(), 14);
            const QPoint a(r.left() + 3, r.center().y()), b(r.left() + 3 + h / 3, r.center().y() + h / 3),
                c(r.left() + 3 + h, r.center().y() - h / 2);
            p->drawLine(a, b);
            p->drawLine(b, c);
            p->restore();
        }
    }

private:
    TBrowseSelect* oSel_;
};

} // namespace

TBrowseSelect::TBrowseSelect(TBrowse* b, std::function<void()> bRefresh, QObject* oCtrl)
    : QObject(b), oBrw(b), bRefreshSelect(std::move(bRefresh)), oTmant(oCtrl)
{
    if (oBrw) {
        oBrw->setSelectionBehavior(QAbstractItemView::SelectRows);
        oBrw->setItemDelegate(new TDelegadoSeleccion(this, oBrw));
        oBrw->installEventFilter(this);
        connect(oBrw, &QAbstractItemView::doubleClicked, this, [this] { select(); });
    }
    refreshSelect();
}

TBrowseSelect::~TBrowseSelect() = default;

void TBrowseSelect::resetSelect(bool lAll)
{
    const int n = oBrw ? oBrw->nLen() : 0;
    aSelect = QList<bool>(n, lAll);
    aSelectedRows.clear();
    if (lAll)
        for (int i = 1; i <= n; ++i)
            aSelectedRows << i;
    if (oBrw)
        oBrw->viewport()->update();
    refreshSelect();
}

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
    if (oBrw)
        oBrw->viewport()->update();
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

bool TBrowseSelect::eventFilter(QObject* o, QEvent* e)
{
    if (o == oBrw && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
        select();
        return true;
    }
    return QObject::eventFilter(o, e);
}
