/*
 * Edits rich text in a TRichEdit under a tool bar whose controls apply character or paragraph
 * formats and whose state follows the cursor. Each character change goes through aplicar, which
 * merges the format into the current one. aplicar then calls sincronizar, which sets the combos
 * and toggle buttons to the format at the cursor. The caller loads RTF with setRtf before
 * Activate, which maximises the window. "&Guardar" converts the whole document with DOCUMENTOARTF
 * into cTextRTF and closes with IDOK.
 */
#include "ui/TFormRTF.h"

#include "ui/TFormScanMini.h"
#include "ui/TFuentes.h"
#include "ui/TPintados.h"
#include "ui/TRtf.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QInputDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <cmath>

namespace {

// Places a 32-pixel square button at x on the band and moves x on by 34, leaving a 2-pixel gap.
// The thirteen buttons that start at x 218 end at 658, inside the 717-wide band. The tool tip
// doubles as the accessible name, and the button takes no focus, so the text box keeps it.
QToolButton* botonBarra(TForm* f, QWidget* oBanda, int& x, const QString& cTexto, const QString& cRotulo,
                        bool lMarcable = false)
{
    auto* b = f->Colocar(new QToolButton, x, 4, 32, 32, oBanda);
    b->setToolTip(cTexto);
    b->setText(cRotulo);
    b->setAccessibleName(cTexto);
    b->setCheckable(lMarcable);
    b->setFocusPolicy(Qt::NoFocus);
    x += 34;
    return b;
}

} // namespace

const QList<int>& TFormRTF::tamanos()
{
    // Built once, on the first call; these sizes fill the size combo.
    static const QList<int> a{6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return a;
}

QStringList TFormRTF::nombresSubrayado()
{
    // The names pair by index with the seven styles in the constructor's menu, so both lists must
    // keep the same length and order.
    return {QStringLiteral("Line"), QStringLiteral("Dotted"), QStringLiteral("Dash"), QStringLiteral("DashDot"),
            QStringLiteral("DashDotDot"), QStringLiteral("Wave"), QStringLiteral("Thick")};
}

TFormRTF::TFormRTF(QWidget* oPadre) : TForm(oPadre, QString(), 717, 642)
{
    // Title bar with a maximise button but no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    oBanner = Colocar(new XBanner(aTextoTitulo), 0, 0, 717, 40);
    oBanner->setFont(FUENTE(QStringLiteral("Verdana"), 16));
    oBanner->nClrText = Qt::white;
    oBanner->nClrPane = QColor(0, 84, 147);
    oBanner->nClrPaneEnd = QColor(120, 170, 220);

    auto* oBanda = Colocar(new QWidget, 0, 40, 717, 40);
    oBanda->setAutoFillBackground(true);
    QPalette p = oBanda->palette();
    p.setColor(QPalette::Window, QColor(255, 165, 0));
    oBanda->setPalette(p);

    oFuentes = Colocar(new QFontComboBox, 4, 8, 150, 26, oBanda);
    oFuentes->setToolTip(QStringLiteral("Fuente"));
    oFuentes->setFocusPolicy(Qt::ClickFocus);
    oTamanos = Colocar(new QComboBox, 158, 8, 56, 26, oBanda);
    oTamanos->setToolTip(QStringLiteral("Tamaño Fuente"));
    oTamanos->setEditable(true);
    for (int n : tamanos())
        oTamanos->addItem(QString::number(n));
    oTamanos->setFocusPolicy(Qt::ClickFocus);

    int x = 218;
    oBtnDeshacer = botonBarra(this, oBanda, x, QStringLiteral("&Deshacer"), QStringLiteral("↶"));
    oBtnRehacer = botonBarra(this, oBanda, x, QStringLiteral("&Rehacer"), QStringLiteral("↷"));
    oBtnNegrita = botonBarra(this, oBanda, x, QStringLiteral("Negrita"), QStringLiteral("N"), true);
    oBtnCursiva = botonBarra(this, oBanda, x, QStringLiteral("Cursiva"), QStringLiteral("K"), true);
    oBtnSubrayado = botonBarra(this, oBanda, x, QStringLiteral("SubRayada"), QStringLiteral("S"), true);
    oBtnIzquierda = botonBarra(this, oBanda, x, QStringLiteral("Alineación izquierda"), QStringLiteral("⇤"), true);
    oBtnCentro = botonBarra(this, oBanda, x, QStringLiteral("Alineación centrada"), QStringLiteral("↔"), true);
    oBtnDerecha = botonBarra(this, oBanda, x, QStringLiteral("Alineación derecha"), QStringLiteral("⇥"), true);
    oBtnJustificado = botonBarra(this, oBanda, x, QStringLiteral("Alineación justificada"), QStringLiteral("☰"), true);
    oBtnColor = botonBarra(this, oBanda, x, QStringLiteral("Color de &Fuente"), QStringLiteral("A"));
    oBtnResaltar = botonBarra(this, oBanda, x, QStringLiteral("&Resaltar"), QStringLiteral("▇"));
    oBtnImprimir = botonBarra(this, oBanda, x, QStringLiteral("&Imprimir"), QStringLiteral("⎙"));
    oBtnBuscar = botonBarra(this, oBanda, x, QStringLiteral("Buscar"), QStringLiteral("⌕"));
    QFont fn = oBtnNegrita->font();
    fn.setBold(true);
    oBtnNegrita->setFont(fn);

    // The underline button with its drop-down of styles.
    oBtnSubrayado->setPopupMode(QToolButton::MenuButtonPopup);
    auto* oMenu = new QMenu(oBtnSubrayado);
    // Entry i of this list goes with name i, so "Line" and "Thick" both give SingleUnderline.
    const QList<QTextCharFormat::UnderlineStyle> aEstilos{
        QTextCharFormat::SingleUnderline, QTextCharFormat::DotLine,        QTextCharFormat::DashUnderline,
        QTextCharFormat::DashDotLine,     QTextCharFormat::DashDotDotLine, QTextCharFormat::WaveUnderline,
        QTextCharFormat::SingleUnderline}; // the text engine draws no thick line: "Thick" is a plain line
    const QStringList aNombres = nombresSubrayado();
    for (qsizetype i = 0; i < aNombres.size(); ++i) {
        const auto nEstilo = aEstilos[i];
        // Each action captures its own style by value.
        oMenu->addAction(aNombres[i], this, [this, nEstilo] { subrayar(nEstilo); });
    }
    oBtnSubrayado->setMenu(oMenu);

    // The text area starts below the tool band at y 80 and stops 54 pixels above the bottom, 508
    // pixels high.
    oRich = Colocar(new TRichEdit, 0, 80, 717, 642 - 80 - 54);
    oRich->setFont(FUENTE(QStringLiteral("Arial"), 10));

    const auto b = BANDABOTONES(this);
    oBtnGuardar = b.first;
    oBtnCancelar = b.second;
    oBtnGuardar->setText(QStringLiteral("&Guardar"));
    static_cast<TFlatBtn*>(oBtnGuardar)->nModalResult = 0;
    connect(oBtnGuardar, &QPushButton::clicked, this, &TFormRTF::accept);

    connect(oFuentes, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        QTextCharFormat c;
        c.setFontFamilies({f.family()});
        aplicar(c);
    });
    // A comma decimal is read as a point, so "10,5" gives 10.5. Text that is not a number gives 0
    // and is ignored.
    connect(oTamanos, &QComboBox::textActivated, this, [this](const QString& c) {
        const double n = QString(c).replace(u',', u'.').toDouble();
        if (n > 0) {
            QTextCharFormat f;
            f.setFontPointSize(n);
            aplicar(f);
        }
    });
    connect(oBtnDeshacer, &QToolButton::clicked, oRich, &QTextEdit::undo);
    connect(oBtnRehacer, &QToolButton::clicked, oRich, &QTextEdit::redo);
    // The button is checkable, so clicked passes the new checked state: checked means bold.
    connect(oBtnNegrita, &QToolButton::clicked, this, [this](bool l) {
        QTextCharFormat f;
        f.setFontWeight(l ? QFont::Bold : QFont::Normal);
        aplicar(f);
    });
    connect(oBtnCursiva, &QToolButton::clicked, this, [this](bool l) {
        QTextCharFormat f;
        f.setFontItalic(l);
        aplicar(f);
    });
    // The main part of the button reapplies the last style chosen from the menu, SingleUnderline
    // at first.
    connect(oBtnSubrayado, &QToolButton::clicked, this, [this] { subrayar(nEstiloSub_); });
    auto alinear = [this](Qt::Alignment a) {
        oRich->setAlignment(a);
        sincronizar();
    };
    // AlignAbsolute keeps left and right from being mirrored in right-to-left text.
    connect(oBtnIzquierda, &QToolButton::clicked, this, [alinear] { alinear(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(oBtnCentro, &QToolButton::clicked, this, [alinear] { alinear(Qt::AlignHCenter); });
    connect(oBtnDerecha, &QToolButton::clicked, this, [alinear] { alinear(Qt::AlignRight | Qt::AlignAbsolute); });
    connect(oBtnJustificado, &QToolButton::clicked, this, [alinear] { alinear(Qt::AlignJustify); });
    connect(oBtnColor, &QToolButton::clicked, this, [this] {
        // The dialog starts at the current text colour. An invalid colour means the dialog was
        // cancelled, and nothing changes.
        const QColor c = QColorDialog::getColor(oRich->textColor(), this);
        if (c.isValid()) {
            QTextCharFormat f;
            f.setForeground(c);
            aplicar(f);
        }
    });
    connect(oBtnResaltar, &QToolButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(Qt::yellow, this);
        if (c.isValid()) {
            QTextCharFormat f;
            f.setBackground(c);
            aplicar(f);
        }
    });
    connect(oBtnImprimir, &QToolButton::clicked, this, [this] {
        QPrinter oPrinter;
        QPrintDialog oDlg(&oPrinter, this);
        if (oDlg.exec() == QDialog::Accepted)
            oRich->document()->print(&oPrinter);
    });
    // Searches forward from the cursor, offering the selected text as the default. On no match it
    // moves to the start and tries once more, so the search wraps around.
    connect(oBtnBuscar, &QToolButton::clicked, this, [this] {
        bool ok = false;
        const QString c = QInputDialog::getText(this, QStringLiteral("Buscar"), QStringLiteral("Buscar:"),
                                                QLineEdit::Normal, oRich->textCursor().selectedText(), &ok);
        if (ok && !c.isEmpty() && !oRich->find(c)) {
            oRich->moveCursor(QTextCursor::Start);
            oRich->find(c);
        }
    });
    connect(oRich, &QTextEdit::currentCharFormatChanged, this, &TFormRTF::sincronizar);
    connect(oRich, &QTextEdit::cursorPositionChanged, this, &TFormRTF::sincronizar);
    connect(oRich, &QTextEdit::textChanged, this, &TFormRTF::sincronizar);
    // These signals fire only on changes, so inicializar sets the starting state of both buttons.
    connect(oRich, &QTextEdit::undoAvailable, oBtnDeshacer, &QToolButton::setEnabled);
    connect(oRich, &QTextEdit::redoAvailable, oBtnRehacer, &QToolButton::setEnabled);
}

void TFormRTF::setRtf(const QByteArray& cRtf)
{
    oRich->setRtf(cRtf);
}

void TFormRTF::inicializar()
{
    oBanner->setText(aTextoTitulo);
    QTextCharFormat f;
    f.setFontPointSize(10);
    // With no selection this sets the format at the cursor, so new typing starts at 10 points.
    oRich->mergeCurrentCharFormat(f);
    oBtnDeshacer->setEnabled(oRich->document()->isUndoAvailable());
    oBtnRehacer->setEnabled(oRich->document()->isRedoAvailable());
    sincronizar();
    oRich->setFocus();
}

int TFormRTF::Activate()
{
    inicializar();
    // Maximised each time it is shown.
    setWindowState(windowState() | Qt::WindowMaximized);
    return TForm::Activate();
}

void TFormRTF::aplicar(const QTextCharFormat& f)
{
    oRich->mergeCurrentCharFormat(f);
    sincronizar();
}

void TFormRTF::subrayar(QTextCharFormat::UnderlineStyle nEstilo)
{
    const QTextCharFormat actual = oRich->currentCharFormat();
    // Either flag counts as underlined. Choosing the style already in use removes underlining, and
    // any other style replaces it: with Wave on, choosing Dash gives Dash. Because Thick and Line
    // map to the same style, choosing Thick on a Line underline removes it.
    const bool lSubrayado = actual.fontUnderline() || actual.underlineStyle() != QTextCharFormat::NoUnderline;
    QTextCharFormat f;
    if (lSubrayado && actual.underlineStyle() == nEstilo) {
        f.setUnderlineStyle(QTextCharFormat::NoUnderline);
        f.setFontUnderline(false);
    } else {
        f.setUnderlineStyle(nEstilo);
    }
    // Remembered even when underlining is removed, so the next plain click reapplies this style.
    nEstiloSub_ = nEstilo;
    aplicar(f);
}

void TFormRTF::sincronizar()
{
    const QTextCharFormat f = oRich->currentCharFormat();
    {
        // Signals are blocked so that setting the combos does not fire currentFontChanged and
        // merge a font back into the text.
        const QSignalBlocker b1(oFuentes), b2(oTamanos);
        const QStringList aFam = f.fontFamilies().toStringList();
        if (!aFam.isEmpty())
            oFuentes->setCurrentFont(QFont(aFam.first()));
        // A point size of 0 means the format sets none, so the box's own font size is shown. Sizes
        // are rounded to one decimal: 10.25 becomes 10.3, and 10.0 shows as "10".
        double n = f.fontPointSize();
        if (n <= 0)
            n = oRich->font().pointSizeF();
        n = std::round(n * 10) / 10;
        oTamanos->setCurrentText(QString::number(n));
    }
    oBtnNegrita->setChecked(f.fontWeight() >= QFont::Bold);
    oBtnCursiva->setChecked(f.fontItalic());
    oBtnSubrayado->setChecked(f.underlineStyle() != QTextCharFormat::NoUnderline);
    const Qt::Alignment a = oRich->alignment();
    // Left is checked whenever no other horizontal alignment is set, so the default alignment
    // shows as Left. setChecked emits no clicked, so syncing never reapplies a format.
    oBtnIzquierda->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
    oBtnCentro->setChecked(a.testFlag(Qt::AlignHCenter));
    oBtnDerecha->setChecked(a.testFlag(Qt::AlignRight));
    oBtnJustificado->setChecked(a.testFlag(Qt::AlignJustify));
    // Printing is offered only when the document is not empty.
    oBtnImprimir->setEnabled(!oRich->document()->isEmpty());
}

void TFormRTF::accept()
{
    QTextCursor c = oRich->textCursor();
    // The selection is dropped, keeping the cursor position, before the document is converted.
    c.clearSelection();
    oRich->setTextCursor(c);
    cTextRTF = DOCUMENTOARTF(oRich->document());
    done(IDOK);
}
