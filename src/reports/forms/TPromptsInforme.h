#pragma once
// The prompts of a report definition built on a widget of the report page:
// one edit per prompt (a date edit for dates, a masked edit otherwise) with
// its label, placed by the parent's font as the definition's rows and
// columns say; leaving an edit stores and validates its value.
#include "reports/TLlabel.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class TEdit;

class TPromptsInforme : public QObject, public TPadrePrompts {
    Q_OBJECT
public:
    explicit TPromptsInforme(QWidget* oPadre);

    void construir(TLlabel& oLL) override;
    QList<TValor> valores() const override;

    QList<TEdit*> aOedit() const;
    QWidget* padre() const { return oPadre_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPointer<QWidget> oPadre_;
    TLlabel* oLL_ = nullptr;
    QList<QPointer<TEdit>> aEdits_;
    QList<QWidget*> aCreados_;
    QStringList aTipos_;
};
