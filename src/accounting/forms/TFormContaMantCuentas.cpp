/*
 * Dialog for entering a new account's code and name, or for changing only the name of an existing
 * account. MANTCUENTASQT builds it from a map, fills cCuenta and cNombre, and runs Activate, which
 * first copies them into the fields through inicializar. For a new account the code is normalised
 * and checked with TContaPGC when the field is left and again on accept, and the optional bExiste
 * callback rejects duplicates. Only accept with IDOK writes the trimmed values back into the map.
 */
#include "accounting/forms/TFormContaMantCuentas.h"

#include "accounting/TContaPGC.h"
#include "base/TInterfaz.h"
#include "ui/TFormScanMini.h"
#include "ui/TFuentes.h"
#include "ui/TPintados.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

TFormContaMantCuentas::TFormContaMantCuentas(bool lNueva, int nNivel, QWidget* oPadre)
    : TForm(oPadre, TITULO, 560, 236), lNueva_(lNueva), nNivel_(nNivel > 0 ? nNivel : 9)
{
    setFont(FUENTE(QStringLiteral("Segoe UI"), 10));
    oTitulo = new Ttitulo(this, TITULO + (lNueva_ ? TITULO_NUEVA : TITULO_MODIFICA), 46);
    oTitulo->setPane(QColor(79, 121, 151));
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI"), 14));

    auto etiqueta = [this](const QString& c, int nTop) {
        auto* l = Colocar(new QLabel(c), 16, nTop, 150, 28);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    etiqueta(QStringLiteral("Cuenta Contable"), 70);
    oCuenta = Colocar(new QLineEdit, 176, 70, 130, 28);
    oCuenta->setObjectName(QStringLiteral("cconta"));
    oCuenta->setMaxLength(nNivel_);
    // Digits and a single point.
    oCuenta->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]*\\.?[0-9]*$")), oCuenta));
    oCuenta->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
    oAyuda = Colocar(new QLabel(TEXTO_AYUDA), 316, 70, 230, 28);
    QPalette p = oAyuda->palette();
    p.setColor(QPalette::WindowText, QColor(120, 120, 120));
    oAyuda->setPalette(p);

    etiqueta(QStringLiteral("Nombre Cuenta"), 114);
    oNombre = Colocar(new QLineEdit, 176, 114, 370, 28);
    oNombre->setObjectName(QStringLiteral("desconta"));
    oNombre->setMaxLength(60);

    const auto b = BANDABOTONES(this);
    oBtnAceptar = b.first;
    oBtnCancelar = b.second;
    static_cast<TFlatBtn*>(oBtnAceptar)->nModalResult = 0;
    // Cancelling never checks the code being typed.
    oBtnCancelar->setFocusPolicy(Qt::NoFocus);
    connect(oBtnAceptar, &QPushButton::clicked, this, &TFormContaMantCuentas::accept);
    // Validation runs only for new accounts and only when the text differs from the last code
    // checked, so leaving the field again does not repeat the same error.
    connect(oCuenta, &QLineEdit::editingFinished, this, [this] {
        if (lNueva_ && !oCuenta->text().trimmed().isEmpty() && oCuenta->text().trimmed() != cValidada_)
            validarCuenta();
    });
}

void TFormContaMantCuentas::inicializar()
{
    oCuenta->setText(cCuenta.trimmed());
    oNombre->setText(cNombre.trimmed());
    // When modifying, the code is read-only and focus starts on the name.
    oCuenta->setReadOnly(!lNueva_);
    oAyuda->setVisible(lNueva_);
    if (lNueva_)
        oCuenta->setFocus();
    else
        oNombre->setFocus();
}

int TFormContaMantCuentas::Activate()
{
    inicializar();
    return TForm::Activate();
}

bool TFormContaMantCuentas::validarCuenta()
{
    // The normalised code is written back into the field before any check, so the user sees the
    // form that is validated and stored.
    const QString c = TContaPGC::checkPunto(oCuenta->text(), nNivel_);
    oCuenta->setText(c);
    // It is recorded even when invalid, so accept still rejects it but leaving the field again
    // stays quiet.
    cValidada_ = c;
    if (!TContaPGC::isCuentaValida(c, nNivel_)) {
        MSGSTOP(MSG_INCORRECTA + c, TITULO_ERROR);
        oCuenta->setFocus();
        return false;
    }
    // An empty bExiste skips the duplicate check.
    if (bExiste && bExiste(c)) {
        MSGSTOP(MSG_EXISTE, TITULO_ERROR);
        oCuenta->setFocus();
        return false;
    }
    return true;
}

void TFormContaMantCuentas::accept()
{
    // Modifying skips the code checks because the code cannot be edited.
    if (lNueva_ && !validarCuenta())
        return;
    if (oNombre->text().trimmed().isEmpty()) {
        MSGSTOP(MSG_SIN_NOMBRE, TITULO_ERROR);
        oNombre->setFocus();
        return;
    }
    // The members are updated only after every check passes, so a cancelled dialog leaves them as
    // given.
    cCuenta = oCuenta->text().trimmed();
    cNombre = oNombre->text().trimmed();
    done(IDOK);
}

int MANTCUENTASQT(QVariantMap& datos, const std::function<bool(const QString&)>& bExiste)
{
    // Any "modo" other than "M", including a missing one, opens the dialog for a new account.
    TFormContaMantCuentas f(datos.value(QStringLiteral("modo")).toString() != u"M",
                            datos.value(QStringLiteral("nivel")).toInt(), QApplication::activeWindow());
    f.bExiste = bExiste;
    f.cCuenta = datos.value(QStringLiteral("cuenta")).toString();
    f.cNombre = datos.value(QStringLiteral("nombre")).toString();
    const int n = f.Activate();
    // The map is changed only on IDOK, with the validated and trimmed values.
    if (n == IDOK) {
        datos.insert(QStringLiteral("cuenta"), f.cCuenta);
        datos.insert(QStringLiteral("nombre"), f.cNombre);
    }
    return n;
}
