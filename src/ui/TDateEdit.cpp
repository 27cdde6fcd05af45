/*
 * Provides a masked date edit and its pop-up calendar. The edit keeps dUltima, the last date it
 * accepted; on leaving the field, a text that does not parse is replaced by that date, and a real
 * change emits fechaCambiada. F4 or abrirCalendario opens at most one TDropCalendar at a time,
 * placed by POSICIONCALENDARIO. The calendar sets lDropped on its edit while it exists, writes a
 * chosen date back through setFecha, and deletes itself on close, which clears lDropped and lets a
 * new one open.
 */
#include "ui/TDateEdit.h"

#include "base/TFechas.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

TDateEdit::TDateEdit(QWidget* oPadre) : TEdit(oPadre)
{
    // Blank positions are blanks, so the empty date reads "  /  /    ".
    setInputMask(QStringLiteral("00/00/0000; "));
}

TDateEdit::~TDateEdit()
{
    // The drop-down marks this edit when it ends: it ends while the edit is whole.
    delete oDrop.data();
}

void TDateEdit::setFecha(const QDate& dFecha)
{
    // Every date set here, including an empty one, becomes the date to fall back to when the typed
    // text is invalid.
    dUltima = dFecha;
    setText(dFecha.isValid() ? dFecha.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QDate TDateEdit::fecha() const
{
    bool ok = false;
    // The text is parsed by CTOD after trimming. A failed parse gives a null date, the same as an
    // empty field.
    const QDate d = CTOD(displayText().trimmed(), &ok);
    return ok ? d : QDate();
}

bool TDateEdit::lFechaValida() const
{
    bool ok = false;
    CTOD(displayText().trimmed(), &ok);
    return ok;
}

void TDateEdit::setValue(const QVariant& u)
{
    // Dates and date-times (date part only) are used directly; anything else is parsed from its
    // text, and a failure leaves the field empty.
    if (u.metaType().id() == QMetaType::QDate)
        setFecha(u.toDate());
    else if (u.metaType().id() == QMetaType::QDateTime)
        setFecha(u.toDateTime().date());
    else
        setFecha(CTOD(u.toString()));
}

void TDateEdit::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+F4 is not taken here, so it reaches the base edit.
    if (e->key() == Qt::Key_F4 && !(e->modifiers() & Qt::ControlModifier)) {
        abrirCalendario();
        e->accept();
        return;
    }
    TEdit::keyPressEvent(e);
}

void TDateEdit::mousePressEvent(QMouseEvent* e)
{
    TEdit::mousePressEvent(e);
    // An empty date is only its slashes: wherever the click lands, the
    // digits typed next begin with the day (past the slashes none would go in).
    if (e->button() == Qt::LeftButton && text().remove(u'/').trimmed().isEmpty())
        setCursorPosition(0);
}

void TDateEdit::focusOutEvent(QFocusEvent* e)
{
    if (!lFechaValida()) {
        // A date that does not exist is not kept: the last good one comes back.
        setFecha(dUltima);
    } else {
        // Two-digit years and short forms are shown complete.
        const QDate d = fecha();
        const bool lCambio = d != dUltima;
        setFecha(d);
        if (lCambio)
            emit fechaCambiada(d);
    }
    TEdit::focusOutEvent(e);
}

void TDateEdit::abrirCalendario()
{
    // Only one drop-down at a time; oDrop becomes null again once the calendar is deleted.
    if (oDrop)
        return;
    oDrop = new TDropCalendar(this);
    QScreen* oPantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect rEdit(mapToGlobal(QPoint(0, 0)), size());
    oDrop->move(POSICIONCALENDARIO(rEdit, oDrop->size(), oPantalla->availableGeometry()));
    oDrop->show();
    oDrop->oCalendar->setFocus();
}

QPoint POSICIONCALENDARIO(const QRect& rEditGlobal, const QSize& tam, const QRect& rArea)
{
    // Example: an edit at (900,500) sized 80x24 with a 250x200 calendar in a 1024x700 area. x is
    // 902, and 902+250 reaches 1024, so x becomes 1024-250-1=773. y is 524, and 524+200 reaches
    // 700, so y becomes 500-200=300, above the edit.
    int nX = rEditGlobal.left() + 2;
    int nY = rEditGlobal.top() + rEditGlobal.height();
    if (nX < rArea.left())
        nX = rArea.left();
    if (nX + tam.width() >= rArea.left() + rArea.width())
        nX = rArea.left() + rArea.width() - tam.width() - 1;
    if (nY + tam.height() >= rArea.top() + rArea.height())
        nY = rEditGlobal.top() - tam.height();
    return {nX, nY};
}

// As a popup it closes when the user clicks outside it, and WA_DeleteOnClose makes every close()
// delete it, which runs the destructor that resets the edit.
TDropCalendar::TDropCalendar(TDateEdit* oEditar) : QWidget(oEditar, Qt::Popup), oEdit(oEditar)
{
    setAttribute(Qt::WA_DeleteOnClose);
    oCalendar = new QCalendarWidget(this);
    oCalendar->setGridVisible(true);
    oCalendar->setFirstDayOfWeek(Qt::Monday);
    oCalendar->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    // The calendar holds the focus and would use F4 and Escape itself, so they are caught here
    // before it sees them.
    oCalendar->installEventFilter(this);
    auto* oCaja = new QVBoxLayout(this);
    oCaja->setContentsMargins(1, 1, 1, 1);
    oCaja->addWidget(oCalendar);
    const QDate d = oEdit->fecha();
    if (d.isValid())
        oCalendar->setSelectedDate(d);
    resize(oCalendar->minimumSizeHint() + QSize(2, 2));
    connect(oCalendar, &QCalendarWidget::clicked, this, &TDropCalendar::elegir);
    connect(oCalendar, &QCalendarWidget::activated, this, &TDropCalendar::elegir);
    oEdit->lDropped = true;
}

TDropCalendar::~TDropCalendar()
{
    if (oEdit) {
        oEdit->lDropped = false;
        oEdit->update();
    }
}

void TDropCalendar::elegir(const QDate& dFecha)
{
    // A read-only edit keeps its date; the calendar just closes. fechaCambiada is emitted only
    // when the chosen date differs from the one shown.
    if (!oEdit->isReadOnly()) {
        const QDate dAntes = oEdit->fecha();
        oEdit->setFecha(dFecha);
        if (dAntes != dFecha)
            emit oEdit->fechaCambiada(dFecha);
    }
    close();
}

void TDropCalendar::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 || e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TDropCalendar::eventFilter(QObject* o, QEvent* e)
{
    if (o == oCalendar && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}
