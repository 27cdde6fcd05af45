#pragma once
// Date edit: "dd/mm/yyyy" typed over a mask, the empty date allowed (a null
// QDate), Up/Down move between controls, F4 opens the drop-down calendar.
#include "ui/TEdit.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class QCalendarWidget;
class TDropCalendar;

class TDateEdit : public TEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* oPadre = nullptr);
    ~TDateEdit() override;

    void setFecha(const QDate& dFecha); // null: empty date
    QDate fecha() const;                // null when empty or not a valid date
    bool lFechaValida() const;          // empty or a real date

    void setValue(const QVariant& u) override;
    QVariant value() const override { return fecha(); }

    void abrirCalendario();
    TDropCalendar* calendario() const { return oDrop; }
    bool lDropped = false;

signals:
    void fechaCambiada(const QDate& dFecha);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool admiteSobrescribir() const override { return false; }

private:
    QPointer<TDropCalendar> oDrop;
    QDate dUltima;
};

// Where the drop-down goes: below the edit, two pixels in from its left edge,
// kept inside the work area (moved right when it starts left of it, left when
// it would reach the right edge with a gap of one pixel), and above the edit
// when it would reach the bottom edge.
QPoint POSICIONCALENDARIO(const QRect& rEditGlobal, const QSize& tam, const QRect& rArea);

class TDropCalendar : public QWidget {
    Q_OBJECT
public:
    explicit TDropCalendar(TDateEdit* oEdit);
    ~TDropCalendar() override;

    TDateEdit* oEdit;
    QCalendarWidget* oCalendar;

    void elegir(const QDate& dFecha);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
