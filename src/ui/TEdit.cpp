/*
 * Implements the edit box's text and number modes. In number mode the value lives in nValor_ and
 * the text is only a view of it. lEditando switches that view between the plain edit form, used
 * while focused and writable, and the picture-formatted form. Focus-in enters editing, while Enter
 * and focus-out parse the text back into nValor_ and emit valorCambiado. Text mode keeps the
 * picture's literals in the text and strips them in value(). The picture is parsed once into
 * oMascara, which drives the validator, the alignment and both display forms.
 */
#include "ui/TEdit.h"

#include "base/TFechas.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TEdit::TEdit(QWidget* oPadre) : QLineEdit(oPadre)
{
    // Sets the disabled colours from the start, since later calls happen only on focus or state
    // changes.
    aplicarColores();
}

void TEdit::setPicture(const QString& cPicture)
{
    cPicture_ = cPicture;
    oMascara = TMascara::analizar(cPicture);
    // Only numeric pictures with a '9' slot are right-aligned here; number mode right-aligns on
    // its own in setNumerico.
    if (oMascara.lNumerica && oMascara.cPlantilla.contains(u'9'))
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The validator is rebuilt because it holds a copy of the mask.
    aplicarValidador();
    // The text being edited is plain digits and does not depend on the picture, so only the
    // formatted view is refreshed.
    if (lNumerico_ && !lEditando)
        mostrarFormateado();
}

void TEdit::setNumerico(bool lNumerico)
{
    // The early return keeps setValor's repeated setNumerico(true) from resetting lEditando or the
    // text.
    if (lNumerico_ == lNumerico)
        return;
    lNumerico_ = lNumerico;
    // Already focused (the focus came first): it is being edited now.
    lEditando = lNumerico_ && hasFocus() && !isReadOnly();
    if (lNumerico_)
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    aplicarValidador();
    // Switching to text mode leaves the text as it is.
    if (lNumerico_ && lEditando)
        setText(TEXTOEDICIONNUM(nValor_, oMascara));
    else if (lNumerico_)
        mostrarFormateado();
}

void TEdit::aplicarValidador()
{
    // Number mode always gets a number validator. Text mode gets one only when the picture has a
    // template or the '!' flag; otherwise the null validator removes validation.
    QValidator* v = nullptr;
    if (lNumerico_)
        v = new TValidadorNumero(oMascara, this);
    else if (!oMascara.cPlantilla.isEmpty() || oMascara.tiene(u'!'))
        v = new TValidadorTexto(oMascara, this);
    // The old validator is deleted only after it has been replaced, so the edit never holds a
    // freed validator.
    const QValidator* vAnterior = validator();
    setValidator(v);
    delete vAnterior;
    // A text template caps the length at its size; for example, an 8-character template gives
    // maxLength 8.
    if (!lNumerico_ && !oMascara.cPlantilla.isEmpty())
        setMaxLength(int(oMascara.cPlantilla.size()));
}

void TEdit::setValor(const TDecimal& nValor)
{
    setNumerico(true);
    nValor_ = nValor;
    // A value set while focused and writable is shown in its edit form.
    if (hasFocus() && !isReadOnly())
        lEditando = true;
    if (lEditando)
        setText(TEXTOEDICIONNUM(nValor_, oMascara));
    else
        mostrarFormateado();
}

TDecimal TEdit::valor() const
{
    // While editing, the current text is parsed, so typed but uncommitted digits are returned.
    if (lEditando)
        return VALOREDICIONNUM(text());
    return nValor_;
}

void TEdit::setValue(const QVariant& u)
{
    // TDecimal is checked first because it is a user type with no fixed id for the switch.
    if (u.metaType() == QMetaType::fromType<TDecimal>()) {
        setValor(u.value<TDecimal>());
        return;
    }
    switch (u.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        setValor(TDecimal(u.toLongLong()));
        return;
    case QMetaType::Double:
        setValor(TDecimal::fromDouble(u.toDouble()));
        return;
    case QMetaType::QDate:
        // Dates are shown day/month/year everywhere (and read back so).
        setNumerico(false);
        // An invalid or null date empties the text.
        setText(u.toDate().isValid() ? DTOC(u.toDate()) : QString());
        return;
    default:
        break;
    }
    setNumerico(false);
    // Any other kind is converted to a string, and the picture's literals are inserted.
    setText(oMascara.ponerLiterales(u.toString()));
}

QVariant TEdit::value() const
{
    if (lNumerico_)
        return QVariant::fromValue(valor());
    return oMascara.quitarLiterales(text());
}

void TEdit::mostrarFormateado()
{
    // Numeric pictures are formatted through TRANSFORMNUM with the raw picture; other pictures
    // show the edit form.
    if (oMascara.lNumerica)
        setText(TRANSFORMNUM(nValor_, cPicture_));
    else
        setText(TEXTOEDICIONNUM(nValor_, oMascara));
}

void TEdit::keyPressEvent(QKeyEvent* e)
{
    // Only these three modifiers count, so for example the keypad modifier does not stop Insert
    // from toggling.
    const auto nMods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // An on-screen keypad types into its edit without giving it the focus:
    // the number is edited as if it had come in, or the text shown and the
    // value read would differ.
    if (lNumerico_ && !lEditando && !isReadOnly() && !hasFocus() &&
        ((!e->text().isEmpty() && e->text().at(0).isPrint()) || e->key() == Qt::Key_Backspace ||
         e->key() == Qt::Key_Delete)) {
        lEditando = true;
        setText(TEXTOEDICIONNUM(nValor_, oMascara));
        // Selecting everything makes the first typed key replace the whole number.
        selectAll();
    }
    switch (e->key()) {
    case Qt::Key_Insert:
        if (nMods == Qt::NoModifier) {
            lInsert_ = !lInsert_;
            update();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Up:
        // Up and Down move the focus like Shift+Tab and Tab and never reach QLineEdit.
        focusNextPrevChild(false);
        e->accept();
        return;
    case Qt::Key_Down:
        focusNextPrevChild(true);
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter commits without leaving the field and emits valorCambiado even when nothing
        // changed; the key still goes on to QLineEdit afterwards.
        if (lNumerico_ && lEditando) {
            // The number is read and shown in its edit form again at once.
            nValor_ = VALOREDICIONNUM(text());
            setText(TEXTOEDICIONNUM(nValor_, oMascara));
            emit valorCambiado();
        }
        break;
    default:
        break;
    }
    const QString cTecla = e->text();
    // Both keys act as the decimal key, whatever the mask's separator is.
    if (lNumerico_ && !isReadOnly() && (cTecla == QStringLiteral(".") || cTecla == QStringLiteral(","))) {
        // The decimal key when there are decimals already: go to them.
        const qsizetype nSep = text().indexOf(oMascara.separadorDecimal());
        if (nSep >= 0) {
            // For example, with "12,50" nSep is 2, so characters 3 and 4 ("50") are selected.
            // Without a separator, the key is typed normally.
            setSelection(int(nSep + 1), int(text().size() - nSep - 1));
            e->accept();
            return;
        }
    }
    // Overwrite applies only with no selection, a printable key and the caret before the end; at
    // the end the key appends.
    if (!lInsert_ && admiteSobrescribir() && !hasSelectedText() && !cTecla.isEmpty() && cTecla[0].isPrint()
        && cursorPosition() < text().size()) {
        // Overwrite: the character after the caret is replaced by the typed one.
        setSelection(cursorPosition(), 1);
    }
    QLineEdit::keyPressEvent(e);
}

void TEdit::mousePressEvent(QMouseEvent* e)
{
    // The window system gives the focus before the press arrives; when this
    // press brought it, numbers and "K" pictures only take the focus, so that
    // the whole value stays selected and the first key replaces it.
    const bool lPrimerClic = lFocoPorClic;
    // The flag is consumed on every press, so only the first press after a mouse focus is
    // swallowed.
    lFocoPorClic = false;
    if (e->button() == Qt::LeftButton && (lNumerico_ || oMascara.tiene(u'K'))) {
        if (!hasFocus()) {
            setFocus(Qt::MouseFocusReason);
            // setFocus runs focusInEvent, which sets the flag; it is cleared because this press
            // has already been handled.
            lFocoPorClic = false;
            e->accept();
            return;
        }
        if (lPrimerClic) {
            e->accept();
            return;
        }
    }
    QLineEdit::mousePressEvent(e);
}

void TEdit::focusInEvent(QFocusEvent* e)
{
    // The text is replaced before the base handler so that the selection made below covers the
    // edit form.
    if (lNumerico_ && !isReadOnly()) {
        lEditando = true;
        setText(TEXTOEDICIONNUM(nValor_, oMascara));
    }
    QLineEdit::focusInEvent(e);
    // Recorded after the base handler. mousePressEvent reads it to tell a press that brought the
    // focus from a later one.
    lFocoPorClic = e->reason() == Qt::MouseFocusReason;
    aplicarColores();
    if (lNumerico_ || oMascara.tiene(u'K'))
        selectAll();
}

void TEdit::focusOutEvent(QFocusEvent* e)
{
    lFocoPorClic = false;
    // Only a number being edited is committed, and the signal fires only when the parsed value
    // differs.
    if (lEditando) {
        lEditando = false;
        const TDecimal nNuevo = VALOREDICIONNUM(text());
        const bool lCambio = !(nNuevo == nValor_);
        nValor_ = nNuevo;
        mostrarFormateado();
        if (lCambio)
            emit valorCambiado();
    }
    QLineEdit::focusOutEvent(e);
    aplicarColores();
}

void TEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    // The focus colours depend on read-only, so enable and read-only changes re-colour the edit.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::ReadOnlyChange)
        aplicarColores();
}

void TEdit::aplicarColores()
{
    QPalette p = palette();
    const QPalette pDefecto = QPalette();
    // The focus colours go to both the active and inactive groups, so they stay when the window
    // loses activation. Unfocused edits take the application's default colours, and the disabled
    // group always uses the custom pair.
    if (hasFocus() && !isReadOnly()) {
        p.setColor(QPalette::Active, QPalette::Base, nClrPaneFocus);
        p.setColor(QPalette::Active, QPalette::Text, nClrTextFocus);
        p.setColor(QPalette::Inactive, QPalette::Base, nClrPaneFocus);
        p.setColor(QPalette::Inactive, QPalette::Text, nClrTextFocus);
    } else {
        for (auto g : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(g, QPalette::Base, pDefecto.color(g, QPalette::Base));
            p.setColor(g, QPalette::Text, pDefecto.color(g, QPalette::Text));
        }
    }
    p.setColor(QPalette::Disabled, QPalette::Base, nClrPaneDisabled);
    p.setColor(QPalette::Disabled, QPalette::Text, nClrTextDisabled);
    setPalette(p);
}

void TEdit::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    if (hasFocus()) {
        // Double one-pixel frame while focused.
        QPainter p(this);
        p.setPen(QColor(138, 138, 255));
        p.setBrush(Qt::NoBrush);
        // Two rectangles, each inset by one more pixel; the -1 adjustment keeps the outer pen
        // inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}
