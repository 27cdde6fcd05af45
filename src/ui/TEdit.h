#pragma once
// The program's edit box: a text or number with a picture, focus colours, a
// painted focus frame, Insert toggling insert/overwrite mode, Up/Down moving
// between controls, and numbers edited as plain digits ("." or "," for the
// decimals) and shown by their picture when the edit loses the focus.
#include "base/TDecimal.h"
#include "ui/TMascara.h"

#include <QColor>
#include <QLineEdit>
#include <QVariant>

class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* oPadre = nullptr);

    QColor nClrPaneFocus{255, 245, 240};
    QColor nClrTextFocus{199, 76, 20};
    QColor nClrPaneDisabled{230, 230, 230};
    QColor nClrTextDisabled{0, 0, 128};

    void setPicture(const QString& cPicture);
    const QString& cPicture() const { return cPicture_; }
    const TMascara& mascara() const { return oMascara; }

    // Number mode: the edit holds a TDecimal.
    void setNumerico(bool lNumerico);
    bool lNumerico() const { return lNumerico_; }
    void setValor(const TDecimal& nValor);
    TDecimal valor() const; // what is typed now, exactly

    // Value of any kind: TDecimal (or any number) switches to number mode,
    // anything else is text.
    virtual void setValue(const QVariant& u);
    virtual QVariant value() const;

    bool lInsert() const { return lInsert_; } // false: overwrite mode

signals:
    void valorCambiado();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

    void aplicarColores();
    // Overwrite mode applies to free text only (date edits have their own).
    virtual bool admiteSobrescribir() const { return !lNumerico_; }

private:
    void mostrarFormateado();
    void aplicarValidador();

    QString cPicture_;
    TMascara oMascara;
    bool lNumerico_ = false;
    bool lInsert_ = true;
    bool lEditando = false;
    bool lFocoPorClic = false; // the focus came with a mouse press not yet seen
    TDecimal nValor_;
};
