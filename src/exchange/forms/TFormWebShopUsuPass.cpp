/*
 * Builds the web-shop login dialog: a large bold product name, the terminal line, a form with the
 * user field and the masked password field, and Aceptar/Cancelar buttons wired to accept and
 * reject. The line edits are public members, so the entered values can be read from outside the
 * dialog.
 */
#include "exchange/forms/TFormWebShopUsuPass.h"

#include "ui/TFinForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormWebShopUsuPass::~TFormWebShopUsuPass()
{
    FINFORM(this);
}

TFormWebShopUsuPass::TFormWebShopUsuPass(const QString& cTerminal, QWidget* oParent) : QDialog(oParent)
{
    setWindowTitle(TITULO);
    auto* l = new QVBoxLayout(this);
    auto* oProducto = new QLabel(QStringLiteral("Vantora"), this);
    QFont f = oProducto->font();
    // Six points above the label's default size, and bold, so the product name reads as a heading.
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    oProducto->setFont(f);
    oProducto->setAlignment(Qt::AlignCenter);
    l->addWidget(oProducto);
    auto* oTerminal = new QLabel(QStringLiteral("Terminal ") + cTerminal, this);
    oTerminal->setAlignment(Qt::AlignCenter);
    l->addWidget(oTerminal);
    auto* oForm = new QFormLayout;
    oUsuario = new QLineEdit(this);
    // Both fields take at most ten characters; QLineEdit cuts longer input off as it is typed or
    // pasted.
    oUsuario->setMaxLength(10);
    oClave = new QLineEdit(this);
    oClave->setMaxLength(10);
    oClave->setEchoMode(QLineEdit::Password);
    oForm->addRow(QStringLiteral("Usuario:"), oUsuario);
    oForm->addRow(QStringLiteral("Clave"), oClave);
    l->addLayout(oForm);
    auto* oBotones = new QHBoxLayout;
    oAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    oCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // As the default button, Enter in either field accepts the dialog.
    oAceptar->setDefault(true);
    oBotones->addStretch();
    oBotones->addWidget(oAceptar);
    oBotones->addWidget(oCancelar);
    l->addLayout(oBotones);
    connect(oAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(oCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The width starts at 320 pixels; the height comes from the layout's size hint, so no row is
    // clipped.
    resize(320, sizeHint().height());
}
