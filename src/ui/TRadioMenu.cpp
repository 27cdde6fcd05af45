/*
 * Keeps a numbered group of radio buttons and the chosen number nActual. User clicks go through
 * Change, which asks bPermiteChange and, on refusal or an unknown number, puts the check back on
 * the current button. SetOption and reponer block the group's signals, so checking a button from
 * code never loops back into Change.
 */
#include "ui/TRadioMenu.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

TRadioMenu::TRadioMenu(const QStringList& aItems, QWidget* oPadre, bool lHorizontal)
    : QWidget(oPadre), oGrupo(new QButtonGroup(this)), lHorizontal_(lHorizontal)
{
    auto* oCaja = lHorizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    oCaja->setContentsMargins(0, 0, 0, 0);
    oCaja->setSpacing(2);
    // A click on a button arrives here as its group id, so every user click passes through the
    // permission check.
    connect(oGrupo, &QButtonGroup::idClicked, this, [this](int n) { Change(n); });
    SetItems(aItems);
}

void TRadioMenu::SetItems(const QStringList& aItems)
{
    for (QAbstractButton* b : oGrupo->buttons()) {
        oGrupo->removeButton(b);
        delete b;
    }
    int n = 0;
    for (const QString& c : aItems) {
        auto* b = new QRadioButton(c, this);
        // Ids start at 1 (++n), matching nOption; an empty list leaves nActual 0 and nothing
        // checked.
        oGrupo->addButton(b, ++n);
        layout()->addWidget(b);
    }
    nActual = 0;
    if (n > 0)
        SetOption(1);
}

int TRadioMenu::nItems() const
{
    return int(oGrupo->buttons().size());
}

QRadioButton* TRadioMenu::boton(int n) const
{
    return qobject_cast<QRadioButton*>(oGrupo->button(n));
}

void TRadioMenu::SetOption(int n)
{
    if (QRadioButton* b = boton(n)) {
        const QSignalBlocker bloqueo(oGrupo);
        b->setChecked(true);
        nActual = n;
    }
}

void TRadioMenu::reponer()
{
    if (QRadioButton* b = boton(nActual)) {
        const QSignalBlocker bloqueo(oGrupo);
        b->setChecked(true);
    }
}

bool TRadioMenu::Change(int n)
{
    if (n == nActual)
        return true;
    if (!boton(n) || (bPermiteChange && !bPermiteChange(n))) {
        reponer();
        return false;
    }
    SetOption(n);
    emit cambiado(n);
    return true;
}
