/*
 * Asks for an access code on an on-screen keypad and accepts it only when CLAVEACEPTADA matches it
 * against claveToCheck. Activate resets the prompt and empties the entry on every showing. A wrong
 * code empties the entry, shakes the window and closes with IDCANCEL, so each showing allows one
 * try. PIDECLAVEQT wraps the whole exchange in a modal dialog over the active window.
 */
#include "ui/TFormPideClave.h"

#include "base/TClaveAcceso.h"
#include "ui/TFuentes.h"
#include "ui/TPintados.h"
#include "ui/TTeclados.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QThread>

TFormPideClave::TFormPideClave(QWidget* oPadre) : TForm(oPadre, QString(), 239, 409)
{
    // Title bar only, with no close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    oPrompt = Colocar(new QLabel, 0, 0, 239, 64);
    oPrompt->setAutoFillBackground(true);
    QPalette p = oPrompt->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, QColor(0, 128, 192));
    oPrompt->setPalette(p);
    oPrompt->setFont(FUENTE(QStringLiteral("Arial"), 11));
    oPrompt->setAlignment(Qt::AlignCenter);
    oPrompt->setWordWrap(true);

    oEntrada = Colocar(new QLineEdit, 8, 70, 223, 48);
    oEntrada->setEchoMode(QLineEdit::Password);
    oEntrada->setAlignment(Qt::AlignCenter);
    oEntrada->setFont(FUENTE(QStringLiteral("Arial"), 26, true));
    oEntrada->setStyleSheet(QStringLiteral("QLineEdit { color: rgb(0, 255, 0); background-color: black; }"));
    // Only the keypad below writes in it: the physical keyboard cannot reach it.
    oEntrada->setFocusPolicy(Qt::NoFocus);
    oEntrada->setContextMenuPolicy(Qt::NoContextMenu);

    // The keypad is tied to the entry box through oEditForce.
    oTeclado = Colocar(new TtecladoCobros(nullptr, klUserPIN), 8, 124, 223, 232);
    oTeclado->oEditForce = oEntrada;

    oBtnAceptar = Colocar(new TFlatBtnAceptar, 4, 409 - 46, 114, 38);
    oBtnCancelar = Colocar(new TFlatBtnCancelar, 121, 409 - 46, 114, 38);
    static_cast<TFlatBtn*>(oBtnAceptar)->nModalResult = 0;
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormPideClave::accept);
}

void TFormPideClave::inicializar()
{
    // A blank title falls back to TITULO_DEFECTO. A blank expected code is taken from
    // bClaveAdministrador only when that function is set; otherwise it stays blank.
    if (cTitulo.trimmed().isEmpty())
        cTitulo = TITULO_DEFECTO;
    if (claveToCheck.trimmed().isEmpty() && bClaveAdministrador)
        claveToCheck = bClaveAdministrador();
    oPrompt->setText(cTitulo);
    oEntrada->clear();
}

int TFormPideClave::Activate()
{
    inicializar();
    return TForm::Activate();
}

void TFormPideClave::accept()
{
    if (CLAVEACEPTADA(oEntrada->text(), claveToCheck)) {
        done(IDOK);
        return;
    }
    oEntrada->clear();
    mueveError();
    done(IDCANCEL);
}

void TFormPideClave::mueveError()
{
    const QPoint oSitio = pos();
    // Waits about 20 ms so each move is painted. Only non-input events are processed, so no click
    // or key is handled during the shake.
    auto espera = [] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20) {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
            QThread::msleep(2);
        }
    };
    // Twelve moves in all, about 240 ms, each counted in nMovimientos_; the window ends where it
    // started.
    for (int i = 0; i < 6; ++i) {
        move(oSitio.x() - 6, oSitio.y());
        ++nMovimientos_;
        espera();
        move(oSitio.x() + 6, oSitio.y());
        ++nMovimientos_;
        espera();
    }
    move(oSitio);
}

bool PIDECLAVEQT(const QString& cTitulo, const QString& cEsperada)
{
    // The dialog lives on the stack and is parented to whichever window is active.
    TFormPideClave oDlg(QApplication::activeWindow());
    oDlg.cTitulo = cTitulo;
    oDlg.claveToCheck = cEsperada;
    return oDlg.Activate() == IDOK;
}
