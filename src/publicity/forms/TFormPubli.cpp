/*
 * Builds the touch editor of one publicity project and the dialog that changes its texts.
 * TFormPubli lays the canvas under a fixed top bar and gives it to a TMantPubli in user mode. It
 * sets the file name and the engine's callbacks (selection label, gradient combo, closing with
 * IDOK) before create() loads the project. "Modificar" hands TFormModiTextPubli::editar to the
 * engine, and "Guardar" asks the engine to save. TFormModiTextPubli changes the second entry of
 * each pair in place, showing the on-screen keyboard when it opens and closing it in done().
 */
#include "publicity/forms/TFormPubli.h"

#include "base/TInterfaz.h"
#include "shell/forms/TTecladoPantalla.h"
#include "ui/TFuentes.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {

// The engine's header offset (nAltoCabecera) is this bar plus the separator, 64 + 2 = 66, so the
// background and the elements start below both.
constexpr int kAltoBarraPubli = 64;
constexpr int kAltoSeparadorPubli = 2;

} // namespace

TFormPubli::TFormPubli(const QString& cFichero, QWidget* oPadre, const QString& cBase) : TForm(oPadre)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(1011, 661);
    setStyleSheet(QStringLiteral("TFormPubli { background: white; }"));

    // The canvas is created first, so it lies under the bar and separator; the raise() calls at
    // the end keep them above it after the engine resizes it.
    oLienzo = new TLienzoPubli(this);
    oLienzo->setGeometry(0, 0, 1011, 661);

    oBarra = new QWidget(this);
    oBarra->setGeometry(0, 0, 1011, kAltoBarraPubli);
    oBarra->setAutoFillBackground(true);
    oLblSelect = new QLabel(SELECCION_INICIAL, oBarra);
    oLblSelect->setGeometry(8, 6, 230, 24);
    oLblSelect->setFont(FUENTE(QStringLiteral("Tahoma"), 10, true));
    auto* oLblRes = new QLabel(RESOLUCION, oBarra);
    oLblRes->setGeometry(8, 34, 190, 24);
    oLblResolucion = new QLabel(oBarra);
    oLblResolucion->setGeometry(200, 34, 70, 24);

    oGrupoObjetos = new QGroupBox(QStringLiteral("Objetos del proyecto"), oBarra);
    oGrupoObjetos->setGeometry(275, 2, 180, 58);
    oCmbTarget = new QComboBox(oGrupoObjetos);
    oCmbTarget->addItems({QStringLiteral("1280x960"), QStringLiteral("1280x768"), QStringLiteral("1024x768")});
    oCmbTarget->setGeometry(10, 22, 160, 28);
    oGrupoFondo = new QGroupBox(QStringLiteral("Fondo"), oBarra);
    oGrupoFondo->setGeometry(460, 2, 190, 58);
    oCmbGradiente = new QComboBox(oGrupoFondo);
    oCmbGradiente->addItems(TMantPubli::aNombresGradiente);
    oCmbGradiente->setGeometry(10, 22, 170, 28);
    // Editing a project changes its texts and places, never its make-up.
    oGrupoObjetos->setEnabled(false);
    oGrupoFondo->setEnabled(false);
    // These three project buttons are only kept in aBotonesProyecto and stay hidden.
    for (const char* c : {"Nuevo", "Abrir", "Guardar como"}) {
        auto* b = new QPushButton(QString::fromUtf8(c), oBarra);
        b->hide();
        aBotonesProyecto << b;
    }

    // Each action button is 110x44 at y 10 and takes no focus when touched.
    auto boton = [this](const QString& c, int x) {
        auto* b = new QPushButton(c, oBarra);
        b->setGeometry(x, 10, 110, 44);
        b->setFont(FUENTE(QStringLiteral("Tahoma"), 11, true));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    oBtnModiUsuario = boton(QStringLiteral("Modificar"), 660);
    oBtnSaveUsuario = boton(QStringLiteral("Guardar"), 775);
    oBtnCancelUsuario = boton(QStringLiteral("Cancelar"), 890);
    oSeparador = new QFrame(this);
    oSeparador->setFrameShape(QFrame::HLine);
    oSeparador->setGeometry(0, kAltoBarraPubli, 1011, kAltoSeparadorPubli);

    connect(oBtnModiUsuario, &QPushButton::clicked, this, &TFormPubli::modificar);
    connect(oBtnSaveUsuario, &QPushButton::clicked, this, &TFormPubli::guardar);
    connect(oBtnCancelUsuario, &QPushButton::clicked, this, [this] { done(IDCANCEL); });

    // All engine settings must be in place before create(): lModoUsuario makes it compute the
    // resolution and load cFileUsuario, and nAltoCabecera becomes the canvas top.
    oMant = std::make_unique<TMantPubli>(oLienzo, cBase);
    oMant->lModoUsuario = true;
    oMant->cFileUsuario = cFichero;
    oMant->nAltoCabecera = kAltoBarraPubli + kAltoSeparadorPubli;
    oMant->bSeleccion = [this](const QString& c) { oLblSelect->setText(c); };
    oMant->bGradiente = [this](int n) { oCmbGradiente->setCurrentIndex(n); };
    // The engine calls this after a successful save and copy to the display folder.
    oMant->bCerrar = [this] { done(IDOK); };
    setWindowTitle(cFichero);
    // create() may resize the window, so the geometry below is applied again from the new width
    // and height.
    oMant->create();
    oLblResolucion->setText(oMant->cResolucionMonitor);
    oCmbTarget->setCurrentText(oMant->cResolucionTarget);
    // The canvas under the bar; the bar keeps the whole width.
    oLienzo->setGeometry(0, 0, width(), height());
    oBarra->setGeometry(0, 0, width(), kAltoBarraPubli);
    oSeparador->setGeometry(0, kAltoBarraPubli, width(), kAltoSeparadorPubli);
    // Raised after the canvas geometry is set, so the bar and line stay over the canvas.
    oBarra->raise();
    oSeparador->raise();
}

TFormPubli::~TFormPubli() = default;

void TFormPubli::modificar()
{
    // The engine acts only when a text element is selected; it passes one pair {caption, caption},
    // and the dialog replaces the second entry.
    oMant->modiTextoTactil(
        [this](QList<QStringList>& aPares) { return TFormModiTextPubli::editar(aPares, this); });
}

void TFormPubli::guardar()
{
    // The result is not used here: on failure the engine has already told the user, and on success
    // it closes the form through bCerrar.
    oMant->saveProyectoPantToMem();
}

// -------------------------------------------------------------- text dialog

TFormModiTextPubli::TFormModiTextPubli(QList<QStringList>& aPares, QWidget* oPadre)
    : TForm(oPadre, TITULO), aPares_(aPares)
{
    setFont(FUENTE(QStringLiteral("Swis721 Lt BT"), 14));
    const QFontMetrics fm(font());
    // Row height is the height of "B" plus 6; the width fits 50 "B"s plus 10, matching
    // setMaxLength(50).
    const int nAlto = fm.boundingRect(QStringLiteral("B")).height() + 6;
    const int nAncho = 50 * fm.horizontalAdvance(QStringLiteral("B")) + 10;
    int nAbajo = 10;
    for (int i = 1; i <= aPares.size(); ++i) {
        auto* e = new QLineEdit(aPares.at(i - 1).value(1), this);
        e->setMaxLength(50);
        // The first edit is at y = 10 + nAlto and each later one nAlto + 5 lower: with nAlto 24
        // they are at 34, 63 and 92.
        e->setGeometry(10, 10 + i * nAlto + (i - 1) * 5, nAncho, std::max(nAlto, fm.height() + 4));
        aEdits << e;
        // nAbajo stays 10 with no pairs; otherwise it is the bottom of the last edit, and the
        // buttons go 15 below it.
        nAbajo = e->geometry().bottom();
    }
    oBtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oBtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // Cancelar ends at the edits' right edge (nAncho + 10), and Aceptar ends 10 pixels to its
    // left.
    oBtnAceptar->setGeometry(nAncho + 10 - 250, nAbajo + 15, 120, 40);
    oBtnCancelar->setGeometry(nAncho + 10 - 120, nAbajo + 15, 120, 40);
    oBtnAceptar->setDefault(true);
    connect(oBtnAceptar, &QPushButton::clicked, this, [this] {
        // Copies only as far as both lists reach, and only into pairs with at least two entries.
        for (int i = 0; i < aEdits.size() && i < aPares_.size(); ++i)
            if (aPares_[i].size() >= 2)
                aPares_[i][1] = aEdits.at(i)->text();
        done(IDOK);
    });
    connect(oBtnCancelar, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    resize(nAncho + 20, nAbajo + 70);
}

bool TFormModiTextPubli::editar(QList<QStringList>& aPares, QWidget* oPadre)
{
    // With no pairs, no dialog is built.
    if (aPares.isEmpty()) {
        MSGINFO(MSG_SIN_TEXTOS, TITULO_ATENCION);
        return false;
    }
    // aPares_ is a reference, so accepted edits land in the caller's list.
    TFormModiTextPubli f(aPares, oPadre);
    return f.Activate() == IDOK;
}

void TFormModiTextPubli::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    // Only a show made by the program places the dialog and shows the keyboard, not one coming
    // from the window system.
    if (!e->spontaneous()) {
        SHOWTECLADO(this);
        const QScreen* s = screen();
        const QRect rArea = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
        const QWidget* t = VENTANATECLADO();
        // With no keyboard window, the bottom of the work area is used; the dialog is centred
        // across the screen with its bottom 10 above that line, but never above the area top.
        const int nTopTeclado = t ? t->frameGeometry().top() : rArea.bottom();
        move(rArea.left() + (rArea.width() - frameGeometry().width()) / 2,
             std::max(rArea.top(), nTopTeclado - 10 - frameGeometry().height()));
        if (!aEdits.isEmpty())
            aEdits.first()->setFocus();
        // The keys typed go to this dialog, whatever the keyboard's showing activated.
        QTimer::singleShot(0, this, [this] {
            raise();
            activateWindow();
        });
    }
}

void TFormModiTextPubli::done(int r)
{
    // The keyboard is closed on every path that ends the dialog.
    ENDTECLADO();
    TForm::done(r);
}
