/*
 * Edits an order note in a text box whose colours stay the same when it is disabled for
 * consultation. Activate loads cNota, cuts it to nLen and locks the box when lConsulta is set.
 * accept stores the trimmed text in cNota before closing with IDOK.
 */
#include "ui/TFormNotas.h"

#include "ui/TFormScanMini.h"
#include "ui/TFuentes.h"
#include "ui/TPintados.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

TFormNotas::TFormNotas(QWidget* oPadre) : TForm(oPadre, CAPTION, 803, 454)
{
    setFont(FUENTE(QStringLiteral("Swis721 Lt BT"), 16));
    auto* oTitulo = new Ttitulo(this, TITULO, 46);
    oTitulo->setPane(QColor(79, 121, 151));
    oTitulo->setFont(FUENTE(QStringLiteral("Swis721 Lt BT"), 20));

    // The box starts below the 46-pixel title and leaves 62 pixels at the bottom for the button
    // band.
    oTexto = Colocar(new QPlainTextEdit, 8, 54, 787, 454 - 54 - 62);
    oTexto->setFrameShape(QFrame::NoFrame);
    oTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    oTexto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    oTexto->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12));
    // The same colours whether it can be edited or not.
    QPalette p = oTexto->palette();
    const QColor cFondo = QApplication::palette().color(QPalette::Window);
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Text, QColor(60, 60, 60));
        p.setColor(g, QPalette::Base, cFondo);
    }
    oTexto->setPalette(p);
    connect(oTexto, &QPlainTextEdit::textChanged, this, &TFormNotas::limitar);

    const auto b = BANDABOTONES(this);
    oBtnAceptar = b.first;
    oBtnCancelar = b.second;
    // The OK click is routed to accept, which stores the note before done(IDOK).
    static_cast<TFlatBtn*>(oBtnAceptar)->nModalResult = 0;
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormNotas::accept);
}

void TFormNotas::inicializar()
{
    oTexto->setPlainText(cNota);
    // Also called here, so a stored note longer than nLen is cut as soon as it is loaded.
    limitar();
    oTexto->setEnabled(!lConsulta);
}

int TFormNotas::Activate()
{
    inicializar();
    return TForm::Activate();
}

void TFormNotas::limitar()
{
    // A zero or negative nLen means no limit.
    if (nLen <= 0)
        return;
    const QString c = oTexto->toPlainText();
    if (c.size() <= nLen)
        return;
    // Typing or pasting past the length keeps its first nLen characters.
    const QSignalBlocker b(oTexto);
    const int nPos = std::min(oTexto->textCursor().position(), nLen);
    oTexto->setPlainText(c.left(nLen));
    QTextCursor cur = oTexto->textCursor();
    cur.setPosition(nPos);
    oTexto->setTextCursor(cur);
}

void TFormNotas::accept()
{
    // Trimming can leave cNota shorter than what was typed, and an all-blank note becomes empty.
    cNota = oTexto->toPlainText().trimmed();
    done(IDOK);
}
