/*
 * Remembers the last accepted item, 1-based, in nPrevio, so a user pick can be checked by
 * bPermiteChange and undone. Select and SetItems change items with signals blocked and update
 * nPrevio. Read-only mode blocks the popup, the wheel and editing keys.
 */
#include "ui/TComboBox.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

TComboBox::TComboBox(QWidget* oPadre) : QComboBox(oPadre)
{
    // A user pick arrives here after the box shows it; it is confirmed or undone.
    connect(this, &QComboBox::activated, this, [this](int nIndice) { Change(nIndice + 1); });
}

bool TComboBox::Change(int n)
{
    // Re-picking the shown and remembered item returns true without emitting cambiado.
    if (n == nPrevio && currentIndex() + 1 == n)
        return true;
    // If nPrevio is 2 and the user picks the fifth item, a refusal shows item 2 again with signals
    // blocked.
    if (bPermiteChange && !bPermiteChange(n)) {
        const QSignalBlocker bloqueo(this);
        setCurrentIndex(nPrevio - 1);
        return false;
    }
    {
        const QSignalBlocker bloqueo(this);
        setCurrentIndex(n - 1);
    }
    nPrevio = n;
    emit cambiado(n);
    return true;
}

void TComboBox::Select(int n)
{
    const QSignalBlocker bloqueo(this);
    setCurrentIndex(n - 1);
    // nPrevio is read back from the box, so an out-of-range n leaves 0.
    nPrevio = currentIndex() + 1;
}

void TComboBox::SetItems(const QStringList& aItems)
{
    const QSignalBlocker bloqueo(this);
    clear();
    addItems(aItems);
    nPrevio = currentIndex() + 1;
}

void TComboBox::showPopup()
{
    if (lReadOnly)
        return;
    // The item shown when the popup opens becomes the one a refusal returns to.
    nPrevio = currentIndex() + 1;
    QComboBox::showPopup();
}

void TComboBox::keyPressEvent(QKeyEvent* e)
{
    if (lReadOnly && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab && e->key() != Qt::Key_Escape
        && e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        e->ignore();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void TComboBox::wheelEvent(QWheelEvent* e)
{
    if (lReadOnly) {
        e->ignore();
        return;
    }
    QComboBox::wheelEvent(e);
}
