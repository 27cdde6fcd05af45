/*
 * Edits a TCuentasCompras split in six rows of account, amount and VAT rate. The constructor
 * builds the rows and calls mostrar, which copies oCuentas into the edits. OK runs aceptar, which
 * reads the edits back with leer, lets oCuentas check them and redisplays what the check left. The
 * event filter restricts what can be typed as an account and offers the account search.
 */
#include "purchasing/forms/TFormCuentasCompras.h"

#include "base/TInterfaz.h"
#include "documents/TEmpresaDoc.h"
#include "ui/TEdit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TFormCuentasCompras::TFormCuentasCompras(TCuentasCompras* oCuentas_, QWidget* oParent)
    : TForm(oParent, TIT_CUENTAS_COMPRAS, 520, 360), oCuentas(oCuentas_)
{
    setObjectName(QStringLiteral("TFormCuentasCompras"));
    auto* oCab = Colocar(new QLabel(TIT_CUENTAS_COMPRAS), 10, 6, 500, 28);
    QFont f = oCab->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    oCab->setFont(f);
    oCab->setAlignment(Qt::AlignCenter);
    Colocar(new QLabel(QStringLiteral("Cuentas")), 20, 40, 150, 22);
    Colocar(new QLabel(QStringLiteral("Importes")), 220, 40, 140, 22);
    Colocar(new QLabel(QStringLiteral("%IVA")), 380, 40, 80, 22);
    for (int i = 0; i < 6; ++i) {
        const int y = 66 + i * 36;
        oEditCgasto[size_t(i)] = Colocar(new TEdit, 20, y, 150, 28);
        // Accounts cannot be typed longer than the company's account level nNivel.
        oEditCgasto[size_t(i)]->setMaxLength(oCuentas->nNivel);
        oEditCgasto[size_t(i)]->installEventFilter(this);
        auto* b = Colocar(new QToolButton, 174, y, 30, 28);
        b->setText(QStringLiteral("..."));
        connect(b, &QToolButton::clicked, this, [this, i] { buscarCuenta(i); });
        oEditImpg[size_t(i)] = Colocar(new TEdit, 220, y, 140, 28);
        oEditImpg[size_t(i)]->setPicture(EMPRESADOC().DevMasc(7));
        oEditImpg[size_t(i)]->setNumerico(true);
        oEditIvacgasto[size_t(i)] = Colocar(new TEdit, 380, y, 80, 28);
    }
    auto* ok = BotonAceptar(300, 290, 100, 32);
    BotonCancelar(410, 290, 100, 32);
    // The default OK handler is removed so the dialog closes only when aceptar passes; a failed
    // check keeps it open.
    disconnect(ok, nullptr, this, nullptr);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (aceptar())
            End(IDOK);
    });
    mostrar();
}

void TFormCuentasCompras::mostrar()
{
    for (size_t i = 0; i < 6; ++i) {
        const TFilaGasto& g = oCuentas->aFilas[i];
        oEditCgasto[i]->setText(g.cuenta);
        oEditImpg[i]->setValor(g.importe.round(2));
        // A zero rate shows as an empty field rather than 0.0.
        oEditIvacgasto[i]->setText(g.iva.isZero() ? QString() : g.iva.round(1).toSQL());
    }
}

void TFormCuentasCompras::leer()
{
    for (size_t i = 0; i < 6; ++i) {
        TFilaGasto& g = oCuentas->aFilas[i];
        g.cuenta = TCuentasCompras::expandeCuenta(oEditCgasto[i]->text(), oCuentas->nNivel);
        g.importe = oEditImpg[i]->valor();
        // Comma decimals are accepted: "21,5" becomes "21.5" before parsing.
        g.iva = TDecimal::val(oEditIvacgasto[i]->text().trimmed().replace(u',', u'.'));
    }
}

bool TFormCuentasCompras::aceptar()
{
    leer();
    QString cMensaje, cTitulo;
    const bool lOk = oCuentas->aceptar(&cMensaje, &cTitulo);
    // Redisplayed on both outcomes, so the rows show whatever the check in oCuentas left in them.
    mostrar();
    if (!lOk) {
        MSGSTOP(cMensaje, cTitulo);
        oEditCgasto[0]->setFocus();
    }
    return lOk;
}

void TFormCuentasCompras::buscarCuenta(int nFila)
{
    QVariantMap d{{QStringLiteral("busca"), oEditCgasto[size_t(nFila)]->text().trimmed()}};
    // Only an accepted choice overwrites the row; a cancelled search keeps the typed text.
    if (UI().dialogo(DLG_ELEGIR_CUENTA, d) == IDOK)
        oEditCgasto[size_t(nFila)]->setText(d.value(QStringLiteral("cuenta")).toString().trimmed());
}

bool TFormCuentasCompras::eventFilter(QObject* o, QEvent* e)
{
    // Only the six account edits are filtered; every other object falls through to TForm.
    for (int i = 0; i < 6; ++i) {
        TEdit* c = oEditCgasto[size_t(i)];
        if (o != c)
            continue;
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_F2) {
                buscarCuenta(i);
                return true;
            }
            // Digits, one "." and the editing keys.
            const QString t = k->text();
            if (t.size() == 1 && t[0].isPrint()) {
                // A second dot, or any printable non-digit, is swallowed; keys with no text or
                // control text pass on.
                if (t[0] == u'.' ? c->text().contains(u'.') : !t[0].isDigit())
                    return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // Leaving a field typed with a dot expands it to the account level.
            if (c->text().contains(u'.'))
                c->setText(TCuentasCompras::expandeCuenta(c->text(), oCuentas->nNivel));
        }
    }
    return TForm::eventFilter(o, e);
}
