/*
 * Runs the waiting room's tablet kiosk: logo, title, today's date, and code and PIN fields that
 * only the on-screen number pad can fill. The event filter points the pad at the field last
 * touched. "Aceptar" asks the TEntradaTabletClinic member to identify the professional, and on
 * success opens that professional's waiting room modally over the kiosk. ejecutar shows the kiosk
 * over the whole screen and returns how it closed.
 */
#include "clinic/forms/TFormEntradaTabletClinic.h"

#include "base/TFechas.h"
#include "base/TRutas.h"
#include "clinic/TTextosClinica.h"
#include "clinic/forms/TFormSalaEspera.h"
#include "reports/TFuncionesDef.h"
#include "ui/TFuentes.h"
#include "ui/TTeclados.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

using namespace clinica;

TFormEntradaTabletClinic::TFormEntradaTabletClinic(TPGconnection* oCon, const QString& cLetra, QWidget* oPadre)
    : TForm(oPadre, TITULO_KIOSCO, 1022, 664), oEntrada(oCon), cPermiso(cLetra)
{
    // No title bar, so the kiosk can only be left with "Salir".
    setWindowFlag(Qt::FramelessWindowHint);
    oLogo = Colocar(new QLabel, 40, 30, 300, 150);
    oLogo->setAlignment(Qt::AlignCenter);
    // The logo comes from the data folder's cache; a missing or unreadable file leaves the label
    // empty.
    const QString cLogo = RUTADATOS(QStringLiteral("cache\\logo.jpg"));
    if (QFileInfo::exists(cLogo)) {
        const QPixmap px(cLogo);
        if (!px.isNull())
            oLogo->setPixmap(px.scaled(300, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    oTitulo = Colocar(new QLabel(TITULO_KIOSCO), 360, 40, 622, 44);
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 18));
    // The date is drawn once when the form is built and is not refreshed while the kiosk stays
    // open.
    oFecha = Colocar(new QLabel(FLETRAS(TReloj::hoy())), 360, 96, 622, 32);
    oFecha->setFont(FUENTE(QStringLiteral("Segoe UI"), 14));

    auto* lCodigo = Colocar(new QLabel(QStringLiteral("Profesional:")), 150, 230, 200, 40);
    auto* lPin = Colocar(new QLabel(QStringLiteral("PIN:")), 150, 290, 200, 40);
    oCodigo = Colocar(new QLineEdit, 360, 230, 220, 44);
    oPin = Colocar(new QLineEdit, 360, 290, 220, 44);
    for (QLabel* l : {lCodigo, lPin}) {
        l->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 16));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (QLineEdit* e : {oCodigo, oPin}) {
        e->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 18));
        // Both fields take MAXPIN here, then the code field is widened to 9 just below.
        e->setMaxLength(TEntradaTabletClinic::MAXPIN);
        // Typed on the pad only: the tablet has no keyboard.
        e->setReadOnly(true);
        e->installEventFilter(this);
    }
    // Overrides the PIN length set in the loop, for the code field only.
    oCodigo->setMaxLength(9);
    oPin->setEchoMode(QLineEdit::Password);

    auto* oPanel = Colocar(new QWidget, 620, 200, 240, 260);
    // The pad starts by typing into the code field.
    oTeclado = new TFormTecladoNumerosEdit(oPanel, oCodigo);
    oBtnAceptar = Colocar(new QPushButton(QStringLiteral("Aceptar")), 360, 380, 220, 60);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 360, 470, 220, 60);
    for (QPushButton* b : {oBtnAceptar, oBtnSalir})
        b->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 16));
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormEntradaTabletClinic::BtnAceptarClick);
    // "Salir" closes the kiosk with IDCANCEL, which ejecutar returns.
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDCANCEL); });
}

bool TFormEntradaTabletClinic::eventFilter(QObject* o, QEvent* e)
{
    // The pad types into the field last touched.
    if ((o == oCodigo || o == oPin) && (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress))
        oTeclado->oEdit = static_cast<QLineEdit*>(o);
    return TForm::eventFilter(o, e);
}

// The PIN is cleared on every try. After a failure the code stays, so only the PIN has to be typed
// again. After a success both fields are cleared and the pad points back at the code before the
// waiting room opens, so the kiosk is blank when it returns.
void TFormEntradaTabletClinic::BtnAceptarClick()
{
    QString cCodigo, cNombre;
    const bool lOk = oEntrada.identificar(oCodigo->text(), oPin->text(), &cCodigo, &cNombre);
    oPin->clear();
    if (!lOk)
        return;
    oCodigo->clear();
    oTeclado->oEdit = oCodigo;
    entrarSalaEspera(cCodigo, cNombre);
}

void TFormEntradaTabletClinic::entrarSalaEspera(const QString& cCodigoProf, const QString& cNombreProf)
{
    // Built on the stack; Activate returns only when the waiting room closes, and the window is
    // destroyed then.
    TFormSalaEspera f(oEntrada.oCon, oEntrada.centro, cCodigoProf, cNombreProf, cPermiso, this);
    // screen() can be null, in which case the geometry is left alone and only the maximize request
    // is made.
    if (const QScreen* s = f.screen())
        f.setGeometry(s->availableGeometry());
    f.setWindowState(f.windowState() | Qt::WindowMaximized);
    f.Activate();
}

// Returns the result of Activate, IDCANCEL when "Salir" closed the kiosk.
int TFormEntradaTabletClinic::ejecutar(TPGconnection* oCon, const QString& cPermiso, QWidget* oPadre)
{
    TFormEntradaTabletClinic f(oCon, cPermiso, oPadre);
    // The whole screen also where no window manager honours the request.
    if (const QScreen* s = f.screen())
        f.setGeometry(s->geometry());
    f.setWindowState(f.windowState() | Qt::WindowFullScreen);
    return f.Activate();
}
