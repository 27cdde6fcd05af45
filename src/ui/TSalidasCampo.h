#pragma once
// Checks run when the user leaves a field of a page: not when a message box
// or a popup takes the focus, only while lActivo() says so (the page is being
// edited), and after the control has handed its text to its binding.
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

class TSalidasCampo : public QObject {
public:
    TSalidasCampo(QObject* oPadre, std::function<bool()> lActivo) : QObject(oPadre), lActivo_(std::move(lActivo)) {}

    void alSalir(QWidget* w, std::function<void()> b)
    {
        validarAlSalir(w, [b = std::move(b)] {
            b();
            return true;
        });
    }
    // The same, and the focus goes back to the field when bValid refuses
    // what it holds.
    void validarAlSalir(QWidget* w, std::function<bool()> bValid)
    {
        if (!w)
            return;
        aSalidas_.insert(w, std::move(bValid));
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut && lActivo_ && lActivo_()) {
            const auto* f = static_cast<QFocusEvent*>(e);
            const auto it = aSalidas_.constFind(o);
            if (it != aSalidas_.constEnd() && f->reason() != Qt::PopupFocusReason &&
                f->reason() != Qt::ActiveWindowFocusReason) {
                const std::function<bool()> b = it.value();
                QPointer<QWidget> w = static_cast<QWidget*>(o);
                QTimer::singleShot(0, this, [b, w] {
                    if (!b() && w)
                        w->setFocus();
                });
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<bool()> lActivo_;
    QHash<QObject*, std::function<bool()>> aSalidas_;
};
