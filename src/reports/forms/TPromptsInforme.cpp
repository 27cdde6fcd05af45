/*
 * Builds one edit and one right-aligned label per prompt of a TLlabel inside a parent widget,
 * reads the edits back as TValor by each prompt's type letter, and checks an edit when it loses
 * the focus. construir must run first: it keeps a pointer to the TLlabel, which eventFilter uses
 * for validExitEdit and for the value to put back when one is refused. An edit that no longer
 * exists reads as an empty TValor.
 */
#include "reports/forms/TPromptsInforme.h"

#include "reports/TEvaluador.h"

#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TMascara.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

namespace {

QVariant aVariant(const TValor& v)
{
    // Decimals stay TDecimal, dates stay dates, logicals become "S" or "N"; anything else goes
    // through TEXTOVALOR as text.
    switch (v.tipo()) {
    case TValor::Tipo::Decimal: return QVariant::fromValue(v.toDecimal());
    case TValor::Tipo::Fecha: return v.toFecha();
    case TValor::Tipo::Logico: return v.toLogico() ? QStringLiteral("S") : QStringLiteral("N");
    default: break;
    }
    return TEXTOVALOR(v);
}

} // namespace

TPromptsInforme::TPromptsInforme(QWidget* oPadre) : QObject(oPadre), oPadre_(oPadre) {}

void TPromptsInforme::construir(TLlabel& oLL)
{
    oLL_ = &oLL;
    // Without a parent nothing is built, though the TLlabel is still kept for validation.
    if (!oPadre_)
        return;
    // A group box shows the title on its frame; any other parent in its window title.
    if (auto* g = qobject_cast<QGroupBox*>(oPadre_.data()))
        g->setTitle(TLlabel::TITULO_PROMPTS);
    else
        oPadre_->setWindowTitle(TLlabel::TITULO_PROMPTS);
    // Forgotten before they go: deleting a focused edit sends it a focus-out.
    const QList<QWidget*> aViejos = aCreados_;
    aCreados_.clear();
    aEdits_.clear();
    for (QWidget* w : aViejos) {
        w->removeEventFilter(this);
        delete w;
    }
    // Types are copied so valores can read them without the TLlabel.
    aTipos_ = oLL.aTipo;
    // Edits and labels left by an earlier definition go too.
    for (QWidget* w : oPadre_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w))
            delete w;

    // The height of a line and the width of a "B" in the parent's font are the units rectPrompt
    // places fields by.
    const QFontMetrics fm(oPadre_->font());
    const int nAltoB = fm.height();
    const int nAnchoB = fm.horizontalAdvance(QStringLiteral("B"));
    for (int i = 0; i < oLL.nPrompts(); ++i) {
        const QString cTipo = oLL.aTipo.value(i);
        const QString cMascara = oLL.aPic.value(i);
        const bool lFecha = cTipo == QLatin1String("D");
        // A mask of functions alone ("@!") says nothing of the length: the
        // default value does, as when there is no mask (a code of 13 would
        // otherwise get a field two letters wide).
        const bool lSinPlantilla = TMascara::analizar(cMascara).cPlantilla.isEmpty();
        const int nCaracteres = int((lSinPlantilla ? TEXTOVALOR(oLL.aDef.at(i)) : cMascara).size());
        const QRect r = TLlabel::rectPrompt(oLL.aFlist.value(i), oLL.aNcol.value(i), nAltoB, nAnchoB, nCaracteres, lFecha);
        TEdit* e = lFecha ? new TDateEdit(oPadre_) : new TEdit(oPadre_);
        // Dates get no picture; other edits get one only when a mask is given.
        if (!lFecha && !cMascara.isEmpty())
            e->setPicture(cMascara);
        e->setValue(aVariant(oLL.aDef.at(i)));
        e->setGeometry(r);
        // The filter is how eventFilter sees this edit's focus-out.
        e->installEventFilter(this);
        e->show();
        auto* l = new QLabel(oLL.aCtext.value(i), oPadre_);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        const int nAnchoL = fm.horizontalAdvance(l->text()) + 4;
        // The label ends 5 pixels left of the edit, as wide as its text plus 4, and 3 pixels
        // lower.
        l->setGeometry(r.left() - 5 - nAnchoL, r.top() + 3, nAnchoL, r.height());
        l->show();
        // aEdits_ follows prompt order, so edit i is prompt i; aCreados_ also holds the labels,
        // for the next rebuild.
        aEdits_ << e;
        aCreados_ << e << l;
    }
    if (!aEdits_.isEmpty() && aEdits_.first())
        aEdits_.first()->setFocus();
}

QList<TEdit*> TPromptsInforme::aOedit() const
{
    QList<TEdit*> a;
    for (const auto& e : aEdits_)
        a << e.data();
    return a;
}

QList<TValor> TPromptsInforme::valores() const
{
    QList<TValor> a;
    // One value per edit, in prompt order.
    for (int i = 0; i < aEdits_.size(); ++i) {
        const TEdit* e = aEdits_.at(i);
        if (!e) {
            a << TValor();
            continue;
        }
        const QVariant v = e->value();
        const QString t = aTipos_.value(i);
        // D gives a date; N keeps a value already held as TDecimal and otherwise parses its text
        // with TDecimal::val; L is true when the first non-space character is S, s, T, t or 1,
        // with the emptiness check needed because every string contains the empty one; other types
        // give text.
        if (t == QLatin1String("D"))
            a << TValor(v.toDate());
        else if (t == QLatin1String("N"))
            a << TValor(v.canConvert<TDecimal>() && v.userType() == qMetaTypeId<TDecimal>() ? v.value<TDecimal>()
                                                                                          : TDecimal::val(v.toString()));
        else if (t == QLatin1String("L"))
            a << TValor(QStringLiteral("SsTt1").contains(v.toString().trimmed().left(1)) && !v.toString().trimmed().isEmpty());
        else
            a << TValor(v.toString());
    }
    return a;
}

bool TPromptsInforme::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && oLL_) {
        // Only edits built here count; other watched objects pass straight through.
        const int n = int(aEdits_.indexOf(static_cast<TEdit*>(o)));
        if (n >= 0) {
            const QList<TValor> a = valores();
            // All values are read but only this one is checked, with its prompt number counted
            // from 1.
            if (!oLL_->validExitEdit(n + 1, a.value(n))) {
                // Refused: the previous value goes back (once the edit has
                // finished losing the focus) and the focus stays there.
                TEdit* ed = aEdits_.at(n);
                // Read now, before the deferred call runs.
                const QVariant previo = aVariant(oLL_->aDef.value(n));
                // With the edit as context, the call is dropped if the edit is deleted before the
                // zero timer fires.
                QTimer::singleShot(0, ed, [ed, previo] {
                    ed->setValue(previo);
                    ed->setFocus();
                });
            }
        }
    }
    // The event is never swallowed, so the edit still loses the focus normally.
    return QObject::eventFilter(o, e);
}
