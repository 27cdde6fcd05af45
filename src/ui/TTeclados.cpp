/*
 * Builds on-screen keyboards from layout tables and turns key presses into synthetic key events. A
 * layout is a design size plus key rectangles in that size; TScreenKeyboard makes one button per
 * key, rescales them through ESCALATECLA on every resize, and passes each press to bKeyClick or to
 * the focused widget, handling shift and the two accent keys itself. TtecladoCobros sends numeric
 * and PIN presses to a line edit with its own clear, sign and decimal point handling. XZorvButton
 * and TFormTecladoNumerosEdit make a separate fixed pad that writes straight into one line edit.
 */
#include "ui/TTeclados.h"

#include "base/TInterfaz.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

// ------------------------------------------------------------- key tables

namespace {

// The default key is 76 x 74 in design units.
TTeclaDef tecla(int l, int t, const QString& c, int w = 76, int h = 74, int e2 = 0, int nCodigo = 0,
                const QString& cEtiqueta = QString())
{
    return TTeclaDef{l, t, w, h, 0, e2, c, nCodigo, cEtiqueta};
}

TDisposicionTeclado numerico()
{
    TDisposicionTeclado d{QSize(334, 323), {}};
    // Columns are 82 apart and rows 79 apart. Intro is 152 high, covering its row and the row of
    // 0, and 0 is 157 wide, covering two columns.
    const int x[] = {6, 88, 170, 252};
    d.aTeclas << tecla(x[0], 6, QStringLiteral("7")) << tecla(x[1], 6, QStringLiteral("8"))
              << tecla(x[2], 6, QStringLiteral("9")) << tecla(x[3], 6, QStringLiteral("+/-"));
    d.aTeclas << tecla(x[0], 85, QStringLiteral("4")) << tecla(x[1], 85, QStringLiteral("5"))
              << tecla(x[2], 85, QStringLiteral("6")) << tecla(x[3], 85, QStringLiteral("C"));
    d.aTeclas << tecla(x[0], 164, QStringLiteral("1")) << tecla(x[1], 164, QStringLiteral("2"))
              << tecla(x[2], 164, QStringLiteral("3"))
              << tecla(x[3], 164, QString(), 76, 152, 3, 13, QStringLiteral("Intro"));
    d.aTeclas << tecla(x[0], 243, QStringLiteral("0"), 157) << tecla(x[2], 243, QStringLiteral("."));
    return d;
}

TDisposicionTeclado pin()
{
    TDisposicionTeclado d{QSize(253, 323), {}};
    const int x[] = {6, 88, 170};
    const char* filas[3][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}};
    const int y[] = {6, 85, 164};
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 3; ++c)
            d.aTeclas << tecla(x[c], y[f], QString::fromLatin1(filas[f][c]));
    // The PIN layout has no point or sign key; C takes the last column of the bottom row.
    d.aTeclas << tecla(x[0], 243, QStringLiteral("0"), 157) << tecla(x[2], 243, QStringLiteral("C"));
    return d;
}

// A key of the letter layouts: its text, width in units and, for keys that
// send a code, the code and what it shows.
struct TTeclaFila {
    const char* cTexto;
    int nUnidades;
    int nCodigo;
    const char* cEtiqueta;
};

// Qt key codes are not negative, so this value cannot clash with one; teclaPlataforma handles it
// locally.
constexpr int TECLA_MAYUS = -1; // shift (toggles capitals)

TDisposicionTeclado deFilas(const QSize& tam, const QList<QList<TTeclaFila>>& aFilas)
{
    TDisposicionTeclado d{tam, {}};
    const int nFilas = int(aFilas.size());
    const int nHueco = 4;
    // Rows share the height equally with a 4-pixel gap above, between and below them. The ALPHA
    // layout, 180 high with 4 rows, gives keys (176 / 4) - 4 = 40 high.
    const int nAlto = (tam.height() - nHueco) / nFilas - nHueco;
    for (int f = 0; f < nFilas; ++f) {
        int nUnidadesFila = 0;
        for (const TTeclaFila& t : aFilas[f])
            nUnidadesFila += t.nUnidades;
        const double nUnidad = double(tam.width() - nHueco) / nUnidadesFila;
        double x = nHueco;
        for (const TTeclaFila& t : aFilas[f]) {
            // x accumulates as a double and is truncated per key, so rounding errors do not add up
            // along a row; each width gives up the gap.
            const int nAncho = int(nUnidad * t.nUnidades) - nHueco;
            d.aTeclas << TTeclaDef{int(x),
                                   nHueco + f * (nAlto + nHueco),
                                   nAncho,
                                   nAlto,
                                   0,
                                   0,
                                   QString::fromUtf8(t.cTexto),
                                   t.nCodigo,
                                   QString::fromUtf8(t.cEtiqueta)};
            x += nUnidad * t.nUnidades;
        }
    }
    return d;
}

// Spanish keyboard: accents through the "´" and "¨" keys, which mark the
// next vowel.
QList<QList<TTeclaFila>> filasLetras(bool lDigitos)
{
    QList<QList<TTeclaFila>> a;
    if (lDigitos)
        a << QList<TTeclaFila>{{"º", 1, 0, ""}, {"1", 1, 0, ""}, {"2", 1, 0, ""}, {"3", 1, 0, ""}, {"4", 1, 0, ""},
                               {"5", 1, 0, ""}, {"6", 1, 0, ""}, {"7", 1, 0, ""}, {"8", 1, 0, ""}, {"9", 1, 0, ""},
                               {"0", 1, 0, ""}, {"'", 1, 0, ""}, {"¡", 1, 0, ""},
                               {"", 2, Qt::Key_Backspace, "←"}};
    a << QList<TTeclaFila>{{"Q", 1, 0, ""}, {"W", 1, 0, ""}, {"E", 1, 0, ""}, {"R", 1, 0, ""}, {"T", 1, 0, ""},
                           {"Y", 1, 0, ""}, {"U", 1, 0, ""}, {"I", 1, 0, ""}, {"O", 1, 0, ""}, {"P", 1, 0, ""},
                           {"´", 1, 0, ""}, {"¨", 1, 0, ""}, {"", 3, 13, "Intro"}};
    a << QList<TTeclaFila>{{"A", 1, 0, ""}, {"S", 1, 0, ""}, {"D", 1, 0, ""}, {"F", 1, 0, ""}, {"G", 1, 0, ""},
                           {"H", 1, 0, ""}, {"J", 1, 0, ""}, {"K", 1, 0, ""}, {"L", 1, 0, ""}, {"Ñ", 1, 0, ""},
                           {"Ç", 1, 0, ""}, {"@", 1, 0, ""}, {"€", 1, 0, ""}, {"-", 1, 0, ""}, {"_", 1, 0, ""}};
    a << QList<TTeclaFila>{{"", 2, TECLA_MAYUS, "Mayús"}, {"Z", 1, 0, ""}, {"X", 1, 0, ""}, {"C", 1, 0, ""},
                           {"V", 1, 0, ""}, {"B", 1, 0, ""}, {"N", 1, 0, ""}, {"M", 1, 0, ""}, {",", 1, 0, ""},
                           {".", 1, 0, ""}, {":", 1, 0, ""}, {"/", 1, 0, ""}, {"*", 1, 0, ""}, {"+", 1, 0, ""}};
    QList<TTeclaFila> aUltima{{"", 9, Qt::Key_Space, "Espacio"}, {"(", 1, 0, ""}, {")", 1, 0, ""},
                              {"%", 1, 0, ""}, {"&", 1, 0, ""}, {"=", 1, 0, ""}, {"#", 1, 0, ""}};
    // Every row totals 15 units except this last row without digits, which totals 17, so its keys
    // are narrower.
    if (!lDigitos)
        aUltima.prepend({"", 2, Qt::Key_Backspace, "←"});
    a << aUltima;
    return a;
}

TDisposicionTeclado calculadora()
{
    // Five rows of four units each; Intro takes the whole last row.
    return deFilas(QSize(260, 320), {{{"7", 1, 0, ""}, {"8", 1, 0, ""}, {"9", 1, 0, ""}, {"/", 1, 0, ""}},
                                     {{"4", 1, 0, ""}, {"5", 1, 0, ""}, {"6", 1, 0, ""}, {"*", 1, 0, ""}},
                                     {{"1", 1, 0, ""}, {"2", 1, 0, ""}, {"3", 1, 0, ""}, {"-", 1, 0, ""}},
                                     {{"0", 1, 0, ""}, {".", 1, 0, ""}, {"", 1, Qt::Key_Backspace, "←"}, {"+", 1, 0, ""}},
                                     {{"", 4, 13, "Intro"}}});
}

// A vowel maps through the same position in the accented strings: 'e', index 1, with '´' gives the
// second acute vowel. Any other character comes back unchanged.
QChar conAcento(QChar c, QChar cAcento)
{
    static const QString cVocales = QStringLiteral("aeiouAEIOU");
    static const QString cAgudas = QStringLiteral("áéíóúÁÉÍÓÚ");
    static const QString cDieresis = QStringLiteral("äëïöüÄËÏÖÜ");
    const qsizetype i = cVocales.indexOf(c);
    if (i < 0)
        return c;
    return cAcento == u'¨' ? cDieresis[i] : cAgudas[i];
}

} // namespace

TDisposicionTeclado DISPOSICIONTECLADO(int nLayout)
{
    switch (nLayout) {
    case klUserNUMERIC:
        return numerico();
    case klUserPIN:
        return pin();
    case klALPHA:
        return deFilas(QSize(746, 180), filasLetras(false));
    case klALPHAINT:
        return deFilas(QSize(746, 220), filasLetras(true));
    case klCALCULATOR:
        return calculadora();
    default:
        // An unknown number gives no keys and a zero design size.
        return {};
    }
}

QRect ESCALATECLA(const TTeclaDef& t, const QSize& d, const QSize& c)
{
    // A zero design size gives an empty rectangle instead of dividing by zero.
    if (d.width() <= 0 || d.height() <= 0)
        return {};
    // Edges are scaled and rounded rather than the width, so adjoining keys keep their gaps: left
    // 6 and width 76 at double scale give 12 to 164.
    const double fx = double(c.width()) / d.width(), fy = double(c.height()) / d.height();
    const int l = qRound(t.nLeft * fx), r = qRound((t.nLeft + t.nWidth) * fx);
    const int tp = qRound(t.nTop * fy), b = qRound((t.nTop + t.nHeight) * fy);
    return QRect(l, tp, r - l, b - tp);
}

void ENVIARTECLA(QWidget* oDestino, int nTecla, const QString& cTexto)
{
    if (!oDestino)
        return;
    // Press and release are sent synchronously to the target with no modifiers; capitals carry
    // their case in the text.
    QKeyEvent oPulsa(QEvent::KeyPress, nTecla, Qt::NoModifier, cTexto);
    QApplication::sendEvent(oDestino, &oPulsa);
    QKeyEvent oSuelta(QEvent::KeyRelease, nTecla, Qt::NoModifier, cTexto);
    QApplication::sendEvent(oDestino, &oSuelta);
}

namespace {

// The key code of a character: letters and digits by their key, the rest
// by the character when it is one of Qt's Latin-1 keys.
int codigoTecla(QChar c)
{
    // 'ñ' is upper-cased before the range test, and '€' lies beyond 0xFF, so it gets Key_unknown
    // while its text is still sent.
    if (c == u'.')
        return Qt::Key_Period;
    if (c == u',')
        return Qt::Key_Comma;
    const QChar m = c.toUpper();
    if (m.unicode() >= 0x20 && m.unicode() <= 0xff)
        return m.unicode();
    return Qt::Key_unknown;
}

} // namespace

// --------------------------------------------------------- screen keyboard

TScreenKeyboard::TScreenKeyboard(QWidget* oPadre) : QWidget(oPadre)
{
    // The keyboard never takes focus, so the focused edit stays the target of teclaPlataforma.
    setFocusPolicy(Qt::NoFocus);
    oFuenteTecla = FUENTE(QStringLiteral("Swis721 Lt BT"), 24);
    oFuenteAtajo = FUENTE(QStringLiteral("Swis721 Lt BT"), 8);
    oFuenteAtajo.setWeight(QFont::ExtraBold);
}

void TScreenKeyboard::SetLayout(int nLayout)
{
    nLayout_ = nLayout;
    // A new layout drops any previous handler; subclasses set theirs after calling this.
    bKeyClick = nullptr;
    instalar(DISPOSICIONTECLADO(nLayout));
}

void TScreenKeyboard::instalar(const TDisposicionTeclado& d)
{
    // Old buttons go before the new layout is copied; each lambda captures only the index and
    // rereads the layout, rejecting an index past its end.
    qDeleteAll(aBotones_);
    aBotones_.clear();
    oDisposicion_ = d;
    for (qsizetype i = 0; i < d.aTeclas.size(); ++i) {
        const TTeclaDef& t = d.aTeclas[i];
        auto* b = new QPushButton(t.etiqueta(), this);
        b->setFocusPolicy(Qt::NoFocus); // the keys never take the focus from the edit
        b->setAutoDefault(false);
        // Labels longer than two characters (Intro, Mayús, Espacio) get the small heavy font.
        b->setFont(t.etiqueta().size() > 2 ? oFuenteAtajo : oFuenteTecla);
        b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background-color: #f4f4f4; border: 1px solid #a0a0a0;"
                                        " border-radius: 4px; } QPushButton:pressed { background-color: #c8d8f0; }")
                             .arg(nClrKey.name()));
        connect(b, &QPushButton::clicked, this, [this, i] {
            if (i < oDisposicion_.aTeclas.size())
                pulsar(oDisposicion_.aTeclas[i]);
        });
        b->show();
        aBotones_ << b;
    }
    colocarTeclas();
    update();
}

void TScreenKeyboard::colocarTeclas()
{
    for (qsizetype i = 0; i < aBotones_.size() && i < oDisposicion_.aTeclas.size(); ++i)
        aBotones_[i]->setGeometry(ESCALATECLA(oDisposicion_.aTeclas[i], oDisposicion_.tamDiseno, size()));
}

void TScreenKeyboard::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    colocarTeclas();
}

QPushButton* TScreenKeyboard::tecla(const QString& cEtiqueta) const
{
    for (QPushButton* b : aBotones_)
        if (b->text() == cEtiqueta)
            return b;
    return nullptr;
}

void TScreenKeyboard::pulsar(const TTeclaDef& t)
{
    if (bKeyClick)
        bKeyClick(t);
    else
        teclaPlataforma(t);
}

void TScreenKeyboard::teclaPlataforma(const TTeclaDef& t)
{
    if (t.nCodigo == TECLA_MAYUS) {
        lMayus_ = !lMayus_;
        // The shift state is shown by appending a rule to the key's style sheet; the later rule
        // wins.
        if (QPushButton* b = tecla(t.etiqueta()))
            b->setStyleSheet(b->styleSheet() + (lMayus_ ? QStringLiteral("QPushButton { background-color: #c8d8f0; }")
                                                        : QStringLiteral("QPushButton { background-color: #f4f4f4; }")));
        return;
    }
    QWidget* oDestino = QApplication::focusWidget();
    if (!oDestino)
        return;
    // 13 stands for Intro in the tables and is sent as Return with "\r".
    if (t.nCodigo == 13) {
        ENVIARTECLA(oDestino, Qt::Key_Return, QStringLiteral("\r"));
        return;
    }
    if (t.nCodigo == Qt::Key_Space) {
        ENVIARTECLA(oDestino, Qt::Key_Space, QStringLiteral(" "));
        return;
    }
    if (t.nCodigo != 0) {
        ENVIARTECLA(oDestino, t.nCodigo);
        return;
    }
    // An accent key sends nothing; it waits for the next key.
    if (t.cTexto == QStringLiteral("´") || t.cTexto == QStringLiteral("¨")) {
        cAcento_ = t.cTexto[0];
        return;
    }
    QString c = t.cTexto;
    if (c.size() == 1 && c[0].isLetter())
        c = lMayus_ ? c.toUpper() : c.toLower();
    // The pending accent is cleared by the next one-character key, vowel or not: '´' then 'b'
    // gives a plain 'b'.
    if (!cAcento_.isNull() && c.size() == 1) {
        c = QString(conAcento(c[0], cAcento_));
        cAcento_ = QChar();
    }
    if (!c.isEmpty())
        ENVIARTECLA(oDestino, codigoTecla(c[0]), c);
}

// ------------------------------------------------------------------ keypad

TtecladoCobros::TtecladoCobros(QWidget* oPadre, int nLayout) : TScreenKeyboard(oPadre)
{
    // The size before any layout; the keys rescale from the design size to it.
    resize(290, 346);
    SetLayout(nLayout);
}

void TtecladoCobros::SetLayout(int nLayout)
{
    TScreenKeyboard::SetLayout(nLayout);
    // Only the numeric and PIN layouts get the edit-directed handler; others type into the focused
    // widget.
    if (nLayout == klUserNUMERIC || nLayout == klUserPIN)
        bKeyClick = [this](const TTeclaDef& t) { miKeyClick(t); };
}

QLineEdit* TtecladoCobros::destino() const
{
    // oEditForce comes before the focus; a focused widget that is not a line edit gives null.
    if (oEditForce)
        return oEditForce.data();
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

bool EDITCONPUNTO(const QLineEdit* e)
{
    if (!e)
        return false;
    // What stays before the caret once the selection is typed over.
    const int nHasta = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    const QString c = e->text().left(nHasta);
    return c.contains(u'.') || c.contains(u',');
}

void TtecladoCobros::miKeyClick(const TTeclaDef& t)
{
    QLineEdit* e = destino();
    if (!e) {
        qDebug() << "TtecladoCobros: ningún edit recibe la tecla" << t.etiqueta();
        return;
    }
    auto* oTEdit = qobject_cast<TEdit*>(e);
    // Coded keys bypass the handling below: Intro becomes Return, other codes are sent without
    // text.
    if (t.nCodigo != 0) {
        ENVIARTECLA(e, t.nCodigo == 13 ? int(Qt::Key_Return) : t.nCodigo,
                    t.nCodigo == 13 ? QStringLiteral("\r") : QString());
        return;
    }
    if (t.cTexto == u'C') {
        lPunto = false;
        // A date edit gets a null date, a numeric TEdit gets zero with its first character
        // selected so the next digit replaces it, and any other edit is emptied.
        if (auto* d = qobject_cast<TDateEdit*>(e)) {
            d->setFecha(QDate());
        } else if (oTEdit && oTEdit->lNumerico()) {
            oTEdit->setValor(TDecimal(0));
            e->setSelection(0, 1);
        } else {
            e->clear();
        }
        return;
    }
    if (t.cTexto == QStringLiteral("+/-")) {
        if (oTEdit && oTEdit->lNumerico() && !e->isReadOnly()) {
            // The caret is kept but clamped to the new length, since the minus sign changes it;
            // valorCambiado is emitted here explicitly.
            const int nPos = e->cursorPosition();
            oTEdit->setValor(-oTEdit->valor());
            e->setCursorPosition(std::min(nPos, int(e->text().size())));
            emit oTEdit->valorCambiado();
        }
        return;
    }
    if (t.cTexto == u'.') {
        // The edit being typed in decides: a separator already typed before
        // the caret refuses a second one, while a new number (another edit,
        // or the same one selected again or cleared) takes one.
        lPunto = EDITCONPUNTO(e);
        if (lPunto)
            return;
        lPunto = true;
        ENVIARTECLA(e, Qt::Key_Period, QStringLiteral("."));
        return;
    }
    // Digits are sent by code and text; only the label's first character counts.
    if (!t.cTexto.isEmpty())
        ENVIARTECLA(e, codigoTecla(t.cTexto[0]), t.cTexto.left(1));
}

// ------------------------------------------------------------- key button

XZorvButton::XZorvButton(QWidget* oPadre) : QWidget(oPadre)
{
    setFocusPolicy(Qt::NoFocus);
    nClrPane = palette().color(QPalette::Base);
    if (oPadre) {
        // Fills its parent, as the key panels hold it.
        setGeometry(oPadre->rect());
        oPadre->installEventFilter(this);
    }
}

// Colours are packed with red in the low byte, then green, then blue: 255 is red, 255 << 16 is
// blue.
QColor XZorvButton::colorDeNumero(int n)
{
    const auto u = static_cast<unsigned int>(n);
    return QColor(int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF));
}

int XZorvButton::numeroDeColor(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

bool XZorvButton::eventFilter(QObject* o, QEvent* e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(o, e);
}

void XZorvButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, 0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // Blue, 16711680, gives a top of 16711679, which is red 255, green 255 and blue 254, fading
    // down to pure blue.
    g.setColorAt(0, colorDeNumero(colorBase - 1));
    g.setColorAt(1, colorDeNumero(colorBase));
    p.fillRect(r, g);
    // 7 raised, 2 sunken.
    const QColor cClaro(255, 255, 255), cOscuro(96, 96, 96);
    // Style 2 swaps the light and dark edges so the key looks sunken; any other value draws it
    // raised.
    p.setPen(nBorderStyle == 2 ? cOscuro : cClaro);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(nBorderStyle == 2 ? cClaro : cOscuro);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    QFont f = FUENTE(QStringLiteral("Arial"), 26);
    f.setWeight(QFont::ExtraBold);
    p.setFont(f);
    p.setPen(nClrText);
    p.drawText(rect(), Qt::AlignCenter, cTexto);
}

void XZorvButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    lPulsado_ = true;
    // The pressed look is temporary: the colour is saved here and restored on release.
    colorOriginal = colorBase;
    colorBase = numeroDeColor(QColor(0, 0, 255));
    nBorderStyle = 2;
    update();
}

void XZorvButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !lPulsado_)
        return QWidget::mouseReleaseEvent(e);
    lPulsado_ = false;
    colorBase = colorOriginal;
    nBorderStyle = 7;
    update();
    // soltado fires only when the release falls inside the key, so dragging off cancels the press.
    if (rect().contains(e->position().toPoint()))
        emit soltado();
}

// ----------------------------------------------------------------- PIN pad

namespace {
constexpr int LADO_TECLA = 50;
constexpr int HUECO_TECLA = 4;
} // namespace

TFormTecladoNumerosEdit::TFormTecladoNumerosEdit(QWidget* oPadre, QLineEdit* oEditDestino)
    : QWidget(oPadre), oEdit(oEditDestino)
{
    setFocusPolicy(Qt::NoFocus);
    const char* aTeclas[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "C"};
    // Eleven keys on a three-column grid: index 9 ('0') is 102 wide, reaching into column 1, and
    // index 10 ('C') takes column 2 of that row.
    for (int i = 0; i < 11; ++i) {
        auto* oPanel = new QWidget(this);
        const int f = i / 3, c = i % 3;
        const bool lCero = i == 9;
        const int nCol = i == 10 ? 2 : c;
        oPanel->setGeometry(HUECO_TECLA + nCol * (LADO_TECLA + HUECO_TECLA), HUECO_TECLA + f * (LADO_TECLA + HUECO_TECLA),
                            lCero ? 102 : LADO_TECLA, LADO_TECLA);
        if (i == 10)
            oPanel->setProperty("cargo", QStringLiteral("borrar"));
        auto* b = new XZorvButton(oPanel);
        b->setText(QString::fromLatin1(aTeclas[i]));
        const QString cTecla = b->text();
        // The label is captured by value, so each key reports its own text.
        connect(b, &XZorvButton::soltado, this, [this, cTecla] { teclaSoltada(cTecla); });
        aButton << b;
    }
    if (oPadre) {
        setGeometry(oPadre->rect());
        oPadre->installEventFilter(this);
    }
}

XZorvButton* TFormTecladoNumerosEdit::boton(const QString& cTexto) const
{
    for (XZorvButton* b : aButton)
        if (b->text() == cTexto)
            return b;
    return nullptr;
}

void TFormTecladoNumerosEdit::teclaSoltada(const QString& cTecla)
{
    if (!oEdit)
        return;
    if (cTecla == u'C') {
        oEdit->clear();
        return;
    }
    // Input stops at 8 characters; a ninth press shows the limit message instead.
    if (oEdit->text().size() > 7) {
        MSGALERT(MSG_MAXIMO, TITULO_ATENCION);
        return;
    }
    oEdit->setText(oEdit->text() + cTecla);
}

bool TFormTecladoNumerosEdit::eventFilter(QObject* o, QEvent* e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(o, e);
}

void TFormTecladoNumerosEdit::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The key grid stays centred in the panel.
    const int nAncho = 3 * LADO_TECLA + 4 * HUECO_TECLA, nAlto = 4 * LADO_TECLA + 5 * HUECO_TECLA;
    // A panel 300 wide holds a grid 166 wide, so dx = 67.
    const int dx = std::max(0, (width() - nAncho) / 2), dy = std::max(0, (height() - nAlto) / 2);
    // The direct children are the key panels in creation order, so the index maps back to row and
    // column as in the constructor.
    const auto aPaneles = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < aPaneles.size(); ++i) {
        const int f = int(i) / 3, c = i == 10 ? 2 : int(i) % 3;
        aPaneles[i]->move(dx + HUECO_TECLA + c * (LADO_TECLA + HUECO_TECLA),
                          dy + HUECO_TECLA + f * (LADO_TECLA + HUECO_TECLA));
    }
}
