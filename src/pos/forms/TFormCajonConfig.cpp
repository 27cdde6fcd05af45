/*
 * Settings dialog of the cash machine client. It edits the client it is given or, when given none,
 * one it creates for this terminal's id and owns. Both buttons first copy the fields into the
 * client through aplicar. Probar then tests with the unsaved values; Aceptar writes the settings
 * file and closes only if writing succeeded.
 */
#include "pos/forms/TFormCajonConfig.h"

#include "devices/THardware.h"
#include "shell/TPublic.h"
#include "ui/TInterfazQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormCajonConfig::TFormCajonConfig(TCajonCashDro* oCajon, QWidget* oParent)
    : TForm(oParent, TIT_CAJON_CONFIG, 460, 250), oCajon_(oCajon)
{
    if (!oCajon_) {
        // oPropio_ keeps the self-made client alive for the dialog's lifetime; oCajon_ points at
        // whichever client is in use.
        oPropio_ = std::make_unique<TCajonCashDro>(oP && oP->oHardware ? oP->oHardware->idUniqueTerminal : QString());
        oCajon_ = oPropio_.get();
    }
    auto campo = [this](const QString& cLabel, int y) {
        auto* l = Colocar(new QLabel(cLabel), 20, y, 140, 26);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* e = Colocar(new QLineEdit, 170, y, 200, 26);
        // Each field takes at most 15 characters, enough for a dotted IPv4 address.
        e->setMaxLength(15);
        return e;
    };
    oIp = campo(QStringLiteral("IP de conexión:"), 20);
    oNombre = campo(QStringLiteral("Nombre:"), 56);
    oClave = campo(QStringLiteral("Clave:"), 92);
    oClave->setEchoMode(QLineEdit::Password);
    oActivado = Colocar(new QCheckBox(QStringLiteral("Cajón ON")), 170, 130, 200, 26);
    connect(oActivado, &QCheckBox::toggled, this,
            [this](bool l) { oActivado->setText(l ? QStringLiteral("Cajón ON") : QStringLiteral("Cajón OFF")); });
    oBtnProbar = Colocar(new QPushButton(QStringLiteral("&Probar")), 20, 200, 110, 32);
    oBtnAceptar = BotonAceptar(230, 200, 100, 32);
    BotonCancelar(340, 200, 100, 32);
    // Whatever BotonAceptar connected to this dialog is removed, so Aceptar alone decides whether
    // the dialog closes.
    disconnect(oBtnAceptar, nullptr, this, nullptr);
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormCajonConfig::Aceptar);
    connect(oBtnProbar, &QPushButton::clicked, this, &TFormCajonConfig::Probar);

    // An empty address is shown as 0.0.0.0.
    oIp->setText(oCajon_->p_ip.isEmpty() ? QStringLiteral("0.0.0.0") : oCajon_->p_ip);
    oNombre->setText(oCajon_->p_name);
    oClave->setText(oCajon_->p_password);
    oActivado->setChecked(oCajon_->lActivado);
    // The caption is set here as well, because toggled fires only on a change and checking an
    // already checked box would leave the text unset.
    oActivado->setText(oCajon_->lActivado ? QStringLiteral("Cajón ON") : QStringLiteral("Cajón OFF"));
}

TFormCajonConfig::~TFormCajonConfig() = default;

void TFormCajonConfig::aplicar()
{
    const QString cIp = oIp->text().trimmed();
    // The trimmed text is compared, so adding blanks around the same address keeps the pin.
    if (cIp != oCajon_->p_ip)
        oCajon_->cPin.clear(); // another machine: its certificate is confirmed again
    oCajon_->p_ip = cIp;
    oCajon_->p_name = oNombre->text();
    oCajon_->p_password = oClave->text();
    oCajon_->lActivado = oActivado->isChecked();
}

void TFormCajonConfig::Probar()
{
    aplicar();
    oCajon_->probar();
}

void TFormCajonConfig::Aceptar()
{
    aplicar();
    // If writing fails, the dialog stays open, but the values are already applied to the client in
    // memory.
    if (oCajon_->saveConfigINI())
        End(IDOK);
    else
        MSGSTOP(QStringLiteral("No se ha podido guardar el fichero ") + oCajon_->rutaConfig());
}

void REGISTRARCAJONCONFIG()
{
    REGISTRARDIALOGO(QStringLiteral("TFormCajonConfig"), [](QVariantMap&) {
        // dynamic_cast gives nullptr when the terminal's drawer is not this client's type, and the
        // dialog then works on a client of its own.
        auto* oCajon = oP && oP->oHardware ? dynamic_cast<TCajonCashDro*>(oP->oHardware->oCajon.get()) : nullptr;
        TFormCajonConfig f(oCajon, QApplication::activeWindow());
        return f.Activate();
    });
}
