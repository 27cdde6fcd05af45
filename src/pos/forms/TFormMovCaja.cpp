/*
 * A cash movement form: the widgets are copied into oMant by aMant() before each default concept
 * is worked out and before accepting. oMant.aceptar does the saving, and the form closes with IDOK
 * only when it succeeds. On touch screens the concept field opens the on-screen keyboard, which
 * done() closes. ABRIRMOVCAJA builds the form on the shared connection and applies the permission,
 * which can disable accepting.
 */
#include "pos/forms/TFormMovCaja.h"

#include "documents/TEmpresaDoc.h"
#include "shell/TPublic.h"
#include "shell/forms/TTecladoPantalla.h"
#include "ui/TEdit.h"
#include "ui/TTeclados.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

TFormMovCaja::TFormMovCaja(TPGconnection* oCon, QWidget* oParent)
    : TForm(oParent, TIT_MOV_CAJA, 788, 447), oMant(oCon)
{
    // Right-aligned caption in a 110-wide column left of each field.
    auto etiqueta = [this](const QString& c, int y) {
        auto* l = Colocar(new QLabel(c), 10, y, 110, 30);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    etiqueta(QStringLiteral("Tipo:"), 20);
    oTipo = Colocar(new QComboBox, 130, 20, 200, 34);
    oTipo->addItems({QStringLiteral("Entrada"), QStringLiteral("Salida")});
    etiqueta(QStringLiteral("Serie /Caja:"), 70);
    oSerie = Colocar(new QComboBox, 130, 70, 120, 34);
    etiqueta(QStringLiteral("Importe:"), 120);
    oImporte = Colocar(new TEdit, 130, 120, 200, 40);
    oImporte->setNumerico(true);
    oImporte->setPicture(EMPRESADOC().DevMasc(7));
    QFont f = oImporte->font();
    f.setPointSize(18);
    f.setBold(true);
    oImporte->setFont(f);
    etiqueta(QStringLiteral("Banco:"), 176);
    oBanco = Colocar(new QComboBox, 130, 176, 320, 34);
    etiqueta(QStringLiteral("Concepto:"), 226);
    oConcepto = Colocar(new QLineEdit, 130, 226, 320, 34);
    oConcepto->setMaxLength(50);
    oConcepto->installEventFilter(this);
    oTeclado = Colocar(new TtecladoCobros, 480, 10, 290, 346);
    oTeclado->oEditForce = oImporte;
    oBtnAceptar = BotonAceptar(480, 380, 140, 50);
    BotonCancelar(630, 380, 140, 50);
    // Removes the default accept wiring so the button only runs Aceptar(true), which asks first.
    disconnect(oBtnAceptar, nullptr, this, nullptr);
    connect(oBtnAceptar, &QPushButton::clicked, this, [this] { Aceptar(true); });
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    // F9 accepts without asking.
    connect(f9, &QShortcut::activated, this, [this] { Aceptar(false); });
    // Sends the current widgets to the model first, so the default concept reflects the new type
    // or bank.
    auto conceptoNuevo = [this] {
        aMant();
        oConcepto->setText(oMant.conceptoPorDefecto());
    };
    connect(oTipo, &QComboBox::currentIndexChanged, this, conceptoNuevo);
    connect(oBanco, &QComboBox::currentIndexChanged, this, conceptoNuevo);
    // Hiding a modal dialog would end it: it only steps aside while the
    // machine's window is in front, and stays open when nothing was taken.
    oMant.bMostrar = [this](bool l) {
        setWindowOpacity(l ? 1.0 : 0.0);
        setEnabled(l);
    };
    LoadDEFAULT();
}

bool TFormMovCaja::eventFilter(QObject* o, QEvent* e)
{
    // On touch screens, focusing the concept field shows the keyboard, and lTeclado_ records that
    // this form owns it.
    if (o == oConcepto && e->type() == QEvent::FocusIn && ESPANTALLATACTIL()) {
        if (!ISTECLADOVISIBLE())
            SHOWTECLADO(this);
        lTeclado_ = true;
    } else if (o == oConcepto && e->type() == QEvent::FocusOut && lTeclado_) {
        // Only the focus moving on within the dialog closes it: a window
        // that comes to the front leaves it for when the text is typed again.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        // Losing focus to another window or a popup keeps the keyboard.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            ENDTECLADO();
            lTeclado_ = false;
        }
    }
    return TForm::eventFilter(o, e);
}

void TFormMovCaja::done(int r)
{
    // Closes the keyboard if this form opened it, whichever way the dialog ends.
    if (lTeclado_) {
        ENDTECLADO();
        lTeclado_ = false;
    }
    TForm::done(r);
}

void TFormMovCaja::LoadDEFAULT()
{
    oSerie->clear();
    oSerie->addItems(oMant.aSeries());
    oSerie->setCurrentIndex(0);
    // Blocks bank signals while the list is refilled, so conceptoNuevo does not run.
    const QSignalBlocker b(oBanco);
    oBanco->clear();
    oBanco->addItems(oMant.aBancos());
    oTipo->setCurrentIndex(0);
    oImporte->setValor(TDecimal(0));
    // Set explicitly because the type index may already be 0 and emit nothing.
    oConcepto->setText(QStringLiteral("Entrada de dinero"));
    oImporte->setFocus();
    oImporte->selectAll();
}

void TFormMovCaja::setPermiso(const QString& cPermiso)
{
    const QString c = cPermiso.trimmed().toUpper();
    // Permission C or M makes the form read-only; any other value, including empty, allows saving.
    lGraba_ = c != u"C" && c != u"M";
    oBtnAceptar->setEnabled(lGraba_);
}

void TFormMovCaja::aMant()
{
    oMant.lEntrada = oTipo->currentIndex() == 0;
    oMant.cSerie = oSerie->currentText().trimmed();
    oMant.cBanco = oBanco->currentText();
    oMant.nImporte = oImporte->valor();
    oMant.cConcepto = oConcepto->text();
}

void TFormMovCaja::Aceptar(bool lPreguntar)
{
    // Read-only forms ignore both the button and F9.
    if (!lGraba_)
        return;
    aMant();
    if (oMant.aceptar(lPreguntar))
        End(IDOK);
}

int ABRIRMOVCAJA(QWidget* oParent, const QString& cPermiso)
{
    // Without the shared connection the form never opens and IDCANCEL is returned.
    if (!oP || !oP->oMySQL)
        return IDCANCEL;
    // Falls back to the active window when no parent is given.
    TFormMovCaja f(oP->oMySQL.get(), oParent ? oParent : QApplication::activeWindow());
    f.setPermiso(cPermiso);
    return f.Activate();
}
