/*
 * Implements the weighing dialogs. TFormPesadaBase builds one fixed touch layout: description,
 * price, a row of tare keys that talk straight to the TBascula, and Accept and Cancel keys. It
 * opens the weighing only once the window is on screen, then, on scales that report their display,
 * refreshes it through a single-shot timer that each tick re-arms. Accepting, cancelling, Esc and
 * closing all end in terminar(), which marks the dialog finished, stops the timer and runs the
 * kind's alTerminar hook before done(). Each kind puts its extra key in the fifth slot of the tare
 * row (x=608) and overrides alAbrir or alTerminar.
 */
#include "pos/forms/TFormPesadas.h"

#include "base/TInterfaz.h"
#include "devices/TBascula.h"
#include "shell/forms/TImagenesMenu.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TPintados.h"
#include "ui/TTeclados.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// The fixed size of every weighing dialog. kFilaTeclas is the top of the tare key row and kFilaFin
// the top of the Accept and Cancel row, both shared by all kinds so that their extra keys line up.
constexpr int kAncho = 760;
constexpr int kAlto = 470;
constexpr int kFilaTeclas = 292;
constexpr int kFilaFin = 384;

const QColor kNaranja(199, 76, 20);

// A flat key that never takes focus and is not an auto-default button, so a touch leaves the focus
// where it was and Enter never presses it; the colours are set first and aplicarColores applies
// them.
TFlatBtn* tecla(const QString& cTexto, const QColor& cFondo, const QColor& cSobre, int nPuntos = 14)
{
    auto* b = new TFlatBtn(cTexto);
    b->setFont(FUENTE(QStringLiteral("Swis721 BT"), nPuntos, true));
    b->nClrPane = cFondo;
    b->nClrPaneOver = cSobre;
    b->nClrText = b->nClrTextOver = Qt::white;
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->aplicarColores();
    return b;
}

// Busy while the scale answers: the pointer says so.
struct Ocupado {
    // Used inside a scoped block around each exchange with the scale, so the destructor restores
    // the pointer before any message box appears, and also when the block is left by an exception.
    Ocupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ocupado() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ------------------------------------------------------------------ family

QString TFormPesadaBase::titulo(TPesadaBascula::Tipo eTipo, bool lKubrix)
{
    // Kubrix: the test gets its own title. Otherwise the test and the sale screen get
    // TITULO_DIBAL, and the label and factory kinds get TITULO_ZADIVID_DIBAL.
    const bool lPrueba = eTipo == TPesadaBascula::Tipo::Prueba;
    if (lKubrix)
        return lPrueba ? TITULO_PRUEBA_KUBRIX : TITULO_KUBRIX;
    return lPrueba || eTipo == TPesadaBascula::Tipo::TPV ? TITULO_DIBAL : TITULO_ZADIVID_DIBAL;
}

TFormPesadaBase::TFormPesadaBase(TBascula* oDibal_, TPesadaBascula::Tipo eTipo, const TDecimal& nPrecio,
                                 const QString& cDescripcion, QWidget* oPadre)
    : TForm(oPadre, QString(), kAncho, kAlto), oDibal(oDibal_), oPesada(oDibal_, eTipo)
{
    oPesada.precio = nPrecio;
    oPesada.descripcion = cDescripcion;
    // Without a scale (oDibal null) the model is taken as not Kubrix. The window caption for the
    // label and factory kinds is CAPTION_ETIQUETA, while the heading always shows cTitulo.
    const bool lKubrix = oDibal && oDibal->modelo() == TBascula::Modelo::Kubrix;
    const QString cTitulo = titulo(eTipo, lKubrix);
    setWindowTitle(eTipo == TPesadaBascula::Tipo::Etiqueta || eTipo == TPesadaBascula::Tipo::Fabrica ? CAPTION_ETIQUETA
                                                                                                      : cTitulo);
    // Only a title hint is kept, so the frame shows no close button; the dialog ends through its
    // keys, Esc (reject) or a close event.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(238, 238, 238));
    setPalette(p);

    oTitulo = new Ttitulo(this, cTitulo, 56);
    oTitulo->setFont(FUENTE(QStringLiteral("Swis721 Lt BT"), 18));

    // The picture of the terminal's scale model on a Kubrix terminal.
    oFoto = Colocar(new QLabel, 16, 72, 200, 200);
    oFoto->setAlignment(Qt::AlignCenter);
    QImage i;
    // bFotoModelo is asked only on a Kubrix and only when it is set; an empty path or a file that
    // fails to load falls back to the program's own scale image.
    const QString cFoto = lKubrix && bFotoModelo ? bFotoModelo() : QString();
    if (!cFoto.isEmpty() && i.load(cFoto))
        oFoto->setPixmap(QPixmap::fromImage(i.scaled(196, 196, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        oFoto->setPixmap(IMAGENMENU(IMAGEN_BASCULA, QSize(160, 160)));

    oLblDescripcion = Colocar(new QLabel, 232, 76, 512, 44);
    oLblDescripcion->setFont(FUENTE(QStringLiteral("Swis721 BT"), 18, true));
    oLblDescripcion->setStyleSheet(QStringLiteral("color: rgb(199, 76, 20);"));
    oLblPrecio = Colocar(new QLabel, 232, 124, 512, 34);
    oLblPrecio->setFont(FUENTE(QStringLiteral("Swis721 BT"), 15));

    oBtnCero = Colocar(teclaTara(QStringLiteral("CERO"), 0), 16, kFilaTeclas, 140, 64);
    oBtnTarar = Colocar(teclaTara(QStringLiteral("TARAR"), 1), 164, kFilaTeclas, 140, 64);
    oBtnQuitarTara = Colocar(teclaTara(QStringLiteral("QUITAR TARA"), 2), 312, kFilaTeclas, 140, 64);
    oBtnFijarTara = Colocar(teclaTara(QStringLiteral("FIJAR TARA"), 3), 460, kFilaTeclas, 140, 64);
    // Each tare key calls its scale command at once; with no scale it does nothing.
    connect(oBtnCero, &QPushButton::clicked, this, [this] {
        if (oDibal)
            oDibal->f_cero();
    });
    connect(oBtnTarar, &QPushButton::clicked, this, [this] {
        if (oDibal)
            oDibal->f_tarar();
    });
    connect(oBtnQuitarTara, &QPushButton::clicked, this, [this] {
        if (oDibal)
            oDibal->f_Destarar();
    });
    connect(oBtnFijarTara, &QPushButton::clicked, this, [this] {
        if (oDibal)
            oDibal->f_FijarTara();
    });

    oBtnAceptar = Colocar(tecla(QStringLiteral("Aceptar Peso"), QColor(0, 128, 0), QColor(0, 179, 0), 16), 400,
                          kFilaFin, 170, 70);
    oBtnCancelar = Colocar(tecla(QStringLiteral("Cancelar"), QColor(185, 0, 0), QColor(225, 0, 0), 16), 578, kFilaFin,
                           166, 70);
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormPesadaBase::aceptarPeso);
    connect(oBtnCancelar, &QPushButton::clicked, this, &TFormPesadaBase::cancelarPeso);

    // Single-shot on purpose: refrescarVisor re-arms it only after each exchange ends, so a slow
    // scale lengthens the period instead of queueing timeouts.
    oTimer = new QTimer(this);
    oTimer->setSingleShot(true);
    connect(oTimer, &QTimer::timeout, this, &TFormPesadaBase::refrescarVisor);
    // lAbierto is still false here, so this shows the price passed in.
    mostrarPrecio();
}

TFormPesadaBase::~TFormPesadaBase() = default;

QPushButton* TFormPesadaBase::teclaTara(const QString& cTexto, int)
{
    return tecla(cTexto, QColor(79, 121, 151), QColor(99, 151, 189), 13);
}

void TFormPesadaBase::mostrarPrecio()
{
    oLblDescripcion->setText(oPesada.descripcionVisor.isEmpty() ? oPesada.descripcion : oPesada.descripcionVisor);
    // Before the dialog is shown the display price is not yet known, so the price passed in is
    // used; from then on, the scale's precioVisor. A description read from the display takes the
    // place of the given one.
    const TDecimal n = lAbierto ? oPesada.precioVisor : oPesada.precio;
    oLblPrecio->setText(QStringLiteral("PVP: ") + TRANSFORMNUM(n, QStringLiteral("@E 999,999.99")).trimmed() +
                        QStringLiteral(" €/Kg"));
}

void TFormPesadaBase::showEvent(QShowEvent* e)
{
    TForm::showEvent(e);
    // The flag makes the weighing open only on the first show; a later hide and show does not open
    // it again.
    if (!lAbierto) {
        lAbierto = true;
        // After the window is on the screen, so that a message has it behind.
        QTimer::singleShot(0, this, &TFormPesadaBase::abrir);
    }
}

void TFormPesadaBase::abrir()
{
    // Whether or not opening succeeded, alAbrir runs. Only the sale-screen and label kinds report
    // a failure; the test and factory kinds go on without a message.
    bool ok;
    {
        Ocupado o;
        ok = oPesada.abrir();
    }
    mostrarPrecio();
    const auto t = oPesada.eTipo;
    if (!ok && (t == TPesadaBascula::Tipo::TPV || t == TPesadaBascula::Tipo::Etiqueta))
        MSGSTOP(TPesadaBascula::MSG_ERROR_INICIO);
    alAbrir();
    // Re-checked because the message box runs its own event loop, during which a key may already
    // have ended the dialog; the timer is not started then.
    if (oPesada.tieneRefresco() && !lTerminado)
        oTimer->start(nSeg * 1000);
}

void TFormPesadaBase::refrescarVisor()
{
    // Stopped while it works, so that ticks never overlap an exchange.
    oTimer->stop();
    // A timeout queued just before terminar() still arrives; this return drops it.
    if (lTerminado)
        return;
    oPesada.refrescar();
    // The exchange can let other events run, so the flag is read again to avoid re-arming a dialog
    // that ended meanwhile.
    if (!lTerminado)
        oTimer->start(nSeg * 1000);
}

void TFormPesadaBase::aceptarPeso()
{
    // Guards against a second press, or a press after Cancel. The timer is stopped before the
    // exchange so that no tick runs during it; a failed acceptance ends the dialog as IDCANCEL.
    if (lTerminado)
        return;
    oTimer->stop();
    bool ok;
    {
        Ocupado o;
        ok = oPesada.aceptar();
    }
    terminar(ok ? IDOK : IDCANCEL);
}

void TFormPesadaBase::cancelarPeso()
{
    // reject() (Esc) and closeEvent() both come here; the weighing is told to cancel before the
    // dialog closes.
    if (lTerminado)
        return;
    oTimer->stop();
    oPesada.cancelar();
    terminar(IDCANCEL);
}

void TFormPesadaBase::terminar(int nResultado)
{
    // The flag is set first so that every slot and queued tick now returns early. alTerminar runs
    // before done(), so the hooks still read the weighing's results and labels of an open dialog.
    lTerminado = true;
    oTimer->stop();
    alTerminar();
    done(nResultado);
}

void TFormPesadaBase::closeEvent(QCloseEvent* e)
{
    // A close from the window system counts as a cancel unless the dialog already ended; the event
    // is always accepted.
    if (!lTerminado)
        cancelarPeso();
    e->accept();
}

// ------------------------------------------------------------- sale screen

TFormPesadaTPV::TFormPesadaTPV(TBascula* oDibal_, const TDecimal& nPrecio, const QString& cDescripcion,
                               QWidget* oPadre)
    : TFormPesadaBase(oDibal_, TPesadaBascula::Tipo::TPV, nPrecio, cDescripcion, oPadre)
{
    oBtnPVP = Colocar(tecla(QStringLiteral("PVP"), kNaranja, kNaranja.lighter(120)), 608, kFilaTeclas, 140, 64);
    connect(oBtnPVP, &QPushButton::clicked, this, &TFormPesadaTPV::cambiarPVP);
}

void TFormPesadaTPV::cambiarPVP()
{
    // Starts from the price now on the display. Cancelling either dialog leaves the weighing's
    // price as it was; the plain number box refuses negative prices.
    TDecimal n = oPesada.precioVisor;
    bool ok;
    if (bDialogoPrecio) {
        ok = bDialogoPrecio(n, this);
    } else {
        QVariant v = QVariant::fromValue(n);
        ok = MSGEDIT(QStringLiteral("Precio:"), TITULO_PRECIO, v,
                     {{QStringLiteral("mascara"), QStringLiteral("999,999.99")},
                      {QStringLiteral("minimo"), QVariant::fromValue(TDecimal(0))}});
        n = v.value<TDecimal>();
    }
    if (!ok)
        return;
    oPesada.cambiarPrecio(n);
    mostrarPrecio();
}

void TFormPesadaTPV::alTerminar()
{
    // Called on every ending, with lPesadaOk false after a cancel or a failed acceptance, so the
    // sale controller always hears back.
    if (bFinPesada)
        bFinPesada(oPesada.lPesadaOk, oPesada.nPeso, oPesada.nTara, oPesada.precioVisor);
}

// --------------------------------------------------------------- scale test

TFormDibalCS1100::TFormDibalCS1100(TBascula* oDibal_, QWidget* oPadre, QWidget* oGrid_,
                                   const QList<QWidget*>& aBotones_)
    : TFormPesadaBase(oDibal_, TPesadaBascula::Tipo::Prueba, TDecimal(), QString(), oPadre), oGrid(oGrid_)
{
    // The base constructor showed an empty description and a zero price; the test's fixed ones are
    // set here and shown again.
    oPesada.lPrueba = true;
    oPesada.descripcion = TPesadaBascula::DESCRIPCION_PRUEBA;
    oPesada.precio = TDecimal::val(TPesadaBascula::PRECIO_PRUEBA);
    mostrarPrecio();
    // Whether the grid was visible is stored so that the destructor shows it again only if it was.
    if (oGrid) {
        lGridVisible = oGrid->isVisible();
        oGrid->hide();
    }
    // aEstadoBtn keeps each button's enabled state at the same index as aBotones.
    for (QWidget* b : aBotones_) {
        aBotones << b;
        aEstadoBtn << b->isEnabled();
        b->setEnabled(false);
    }
}

TFormDibalCS1100::~TFormDibalCS1100()
{
    // Both lists hold QPointers, so a grid or button destroyed while the dialog was open is
    // skipped instead of touched.
    if (oGrid && lGridVisible)
        oGrid->show();
    for (int i = 0; i < aBotones.size(); ++i)
        if (aBotones[i])
            aBotones[i]->setEnabled(aEstadoBtn[i]);
}

QString TFormDibalCS1100::textoPeso(const TDecimal& nPeso)
{
    return MSG_PESO + TRANSFORMNUM(nPeso, QStringLiteral("99.999"));
}

// ---------------------------------------------------------- label weighing

namespace {

QPushButton* teclaTaraManual(TForm* f, TBascula* oDibal)
{
    auto* b = tecla(QStringLiteral("TARA MANUAL"), kNaranja, kNaranja.lighter(120), 13);
    // The lambda's context object is the form, so the connection goes when the form does; each
    // press opens a new modal manual-tare dialog on the stack.
    QObject::connect(b, &QPushButton::clicked, f, [f, oDibal] {
        TFormTaraManual t(oDibal, f);
        t.Activate();
    });
    return b;
}

} // namespace

TFormPesadaEtiqueta::TFormPesadaEtiqueta(TBascula* oDibal_, const TDecimal& nPrecio, const QString& cDescripcion,
                                         QWidget* oPadre)
    : TFormPesadaBase(oDibal_, TPesadaBascula::Tipo::Etiqueta, nPrecio, cDescripcion, oPadre)
{
    oBtnTaraManual = Colocar(teclaTaraManual(this, oDibal), 608, kFilaTeclas, 140, 64);
}

// ------------------------------------------------------- production, packing

TFormPesadaFabrica::TFormPesadaFabrica(TBascula* oZadivid_, const TDecimal& nPrecio, const QString& cDescripcion,
                                       bool lEnvasando_, const QString& cFormatoEtiq_, QWidget* oPadre)
    : TFormPesadaBase(oZadivid_, TPesadaBascula::Tipo::Fabrica, nPrecio, cDescripcion, oPadre),
      lEnvasando(lEnvasando_), cFormatoEtiq(cFormatoEtiq_)
{
    // lEnvasando must be on the weighing before the dialog is shown, since abrir() runs on the
    // first show.
    oPesada.lEnvasando = lEnvasando;
    // The mask comes from bMascaraCantidad when it is set. "@Z" is removed, double spaces become
    // one and the ends are trimmed; for example "@Z 99.9" becomes " 99.9" and then "99.9".
    pictureCant = bMascaraCantidad ? bMascaraCantidad() : QStringLiteral("999,999.999");
    pictureCant.remove(QStringLiteral("@Z")).replace(QStringLiteral("  "), QStringLiteral(" "));
    pictureCant = pictureCant.trimmed();
    oBtnTaraManual = Colocar(teclaTaraManual(this, oDibal), 608, kFilaTeclas, 140, 64);
    oBtnAcumular = Colocar(tecla(QStringLiteral("Acumular Pesada"), QColor(90, 107, 147), QColor(110, 131, 180), 15),
                           16, kFilaFin, 220, 70);
    connect(oBtnAcumular, &QPushButton::clicked, this, &TFormPesadaFabrica::acumularPesada);
    // The sum label and the format label share one rectangle; lEnvasando decides which stays
    // visible.
    oLblAcumulado = Colocar(new QLabel, 232, 168, 512, 36);
    oLblAcumulado->setFont(FUENTE(QStringLiteral("Swis721 BT"), 16, true));
    oLblAcumulado->setText(PESO_ACUMULADO + QStringLiteral(": "));
    oLblFormato = Colocar(new QLabel, 232, 168, 512, 34); // where the sum is when not packing
    oLblFormato->setFont(FUENTE(QStringLiteral("Swis721 BT"), 14));
    oLblFormato->setText(cFormatoEtiq);
    if (lEnvasando) {
        oTitulo->setText(TITULO_ENVASANDO);
        oBtnAcumular->hide();
        oLblAcumulado->hide();
    } else {
        oLblFormato->hide();
    }
}

void TFormPesadaFabrica::alAbrir()
{
    // Tells the scale link which product is being weighed.
    if (bTextoEnlace)
        bTextoEnlace(oPesada.descripcion);
}

void TFormPesadaFabrica::acumularPesada()
{
    TDecimal n;
    {
        Ocupado o;
        // acumular() returns the running total, shown with the company's quantity mask. The beeps
        // and the message then ask the operator to take the product off before the next weighing.
        n = oPesada.acumular();
    }
    oLblAcumulado->setText(PESO_ACUMULADO + QStringLiteral(": ") + TRANSFORMNUM(n, pictureCant).trimmed() +
                           QStringLiteral(" Kg"));
    QApplication::beep();
    MSGINFO(TPesadaBascula::MSG_QUITE_PRODUCTO, TITULO_ATENCION);
    QApplication::beep();
}

void TFormPesadaFabrica::alTerminar()
{
    // When not packing, the link's text goes back to "no product"; in both modes the weighing is
    // closed.
    if (!lEnvasando && bTextoEnlace)
        bTextoEnlace(SIN_PRODUCTO);
    oPesada.cerrar();
}

// ------------------------------------------------------------- manual tare

TFormTaraManual::TFormTaraManual(TBascula* oDibal_, QWidget* oPadre)
    : TForm(oPadre, CAPTION, 330, 520), oDibal(oDibal_)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(238, 238, 238));
    setPalette(p);
    auto* t = new Ttitulo(this, TITULO, 50);
    t->setFont(FUENTE(QStringLiteral("Swis721 Lt BT"), 16));
    oEdit = Colocar(new TEdit, 20, 64, 200, 44);
    oEdit->setFont(FUENTE(QStringLiteral("Swis721 BT"), 20, true));
    // The edit starts at 0 with the mask "999.999" and at most 7 characters; the keypad writes
    // into it through oEditForce.
    oEdit->setPicture(QStringLiteral("999.999"));
    oEdit->setNumerico(true);
    oEdit->setValor(TDecimal(0));
    oEdit->setMaxLength(7);
    auto* u = Colocar(new QLabel(QStringLiteral(" Kgs.")), 226, 64, 84, 44);
    u->setFont(FUENTE(QStringLiteral("Swis721 BT"), 16));
    oTeclado = Colocar(new TtecladoCobros(nullptr, klUserNUMERIC), 20, 116, 290, 300);
    oTeclado->oEditForce = oEdit;
    oBtnAceptar = Colocar(tecla(QStringLiteral("ACEPTAR TARA"), QColor(0, 128, 0), QColor(0, 179, 0)), 20, 430, 160,
                          70);
    oBtnSalir = Colocar(tecla(QStringLiteral("SALIR"), QColor(185, 0, 0), QColor(225, 0, 0)), 190, 430, 120, 70);
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormTaraManual::aceptarTara);
    connect(oBtnSalir, &QPushButton::clicked, this, &TForm::reject);
    connect(oEdit, &QLineEdit::returnPressed, this, &TFormTaraManual::aceptarTara); // the keypad's "Intro"
    oEdit->setFocus();
}

void TFormTaraManual::aceptarTara()
{
    // A short-lived weighing of the label kind is built only to send the tare to the scale; the
    // dialog then closes as IDOK.
    TPesadaBascula o(oDibal, TPesadaBascula::Tipo::Etiqueta);
    o.enviarTaraManual(oEdit->valor());
    done(IDOK);
}

// ----------------------------------------------------- weighing in progress

TFormPesada::TFormPesada(QWidget* oPadre, std::function<void(TFormPesada&)> OnInitialize) : QWidget(oPadre)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    resize(360, 96);
    oImagen = new QLabel(this);
    oImagen->setGeometry(8, 8, 80, 80);
    oImagen->setPixmap(IMAGENMENU(IMAGEN, QSize(80, 80)));
    oLabel = new QLabel(TEXTO, this);
    oLabel->setGeometry(96, 8, 256, 80);
    oLabel->setFont(FUENTE(QStringLiteral("Swis721 BT"), 14, true));
    oLabel->setStyleSheet(QStringLiteral("color: rgb(199, 76, 20);"));
    // OnInitialize runs last, so the caller can replace the default text, image or size.
    if (OnInitialize)
        OnInitialize(*this);
}
