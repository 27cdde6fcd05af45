/*
 * Wires the hospitality screens into the rest of the program. It sets the factory that gives the
 * sale controller a TComanda, and registers each dialog by name as a function that reads its
 * inputs from a QVariantMap, builds the form, runs it modally and writes results back into the
 * same map. The controller arrives under "mant" and is cast down to TMantRestauracion; dialogs
 * that need it cancel when it is missing. The note-list maintenance is registered as a menu action
 * that needs the shared database connection.
 */
#include "hospitality/forms/TAccionesHosteleriaQt.h"

#include "hospitality/TComanda.h"
#include "hospitality/forms/TFormCobraUnaParteMesa.h"
#include "hospitality/forms/TFormComanda.h"
#include "hospitality/forms/TFormMantNotas.h"
#include "hospitality/forms/TFormMesasDedo.h"
#include "pos/TMantRestauracion.h"
#include "pos/TPantallaTPV.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "ui/TInterfazQt.h"

#include <QApplication>

namespace {

TMantRestauracion* controlador(const QVariantMap& d)
{
    // Null when "mant" holds no controller or one that is not a TMantRestauracion.
    return dynamic_cast<TMantRestauracion*>(d.value(QStringLiteral("mant")).value<TMantTPV*>());
}

TComanda* comandaDe(TMantRestauracion* m)
{
    return m ? dynamic_cast<TComanda*>(m->oComanda.get()) : nullptr;
}

int notas(QVariantMap& d, bool lPDA)
{
    // Cancels when there is no restaurant controller or its comanda is not a TComanda.
    TComanda* c = comandaDe(controlador(d));
    if (!c)
        return IDCANCEL;
    const QString cCodart = d.value(QStringLiteral("codart")).toString();
    std::unique_ptr<TFormComanda> f = lPDA ? std::make_unique<TFormComandaPDA>(*c, cCodart, QApplication::activeWindow())
                                           : std::make_unique<TFormComanda>(*c, cCodart, false, QApplication::activeWindow());
    // lValido comes from the form's start-up; when false the form is not shown.
    if (!f->lValido)
        return IDCANCEL;
    const int r = f->Activate();
    // Runs whichever way the form closed, so lines noted while it was open are grouped again.
    c->agruparComanda();
    return r;
}

int anulacion(QVariantMap& d, bool lPDA)
{
    // The comanda travels as a raw pointer in the map, so the caller must have stored a TComanda
    // there.
    auto* c = static_cast<TComanda*>(d.value(QStringLiteral("comanda")).value<void*>());
    if (!c)
        return IDCANCEL;
    TMantComandaBorra b(*c, d.value(QStringLiteral("codart")).toString(), d.value(QStringLiteral("concepto")).toString(),
                        d.value(QStringLiteral("cantidad")).value<TDecimal>(), d.value(QStringLiteral("mesa")).toLongLong(),
                        d.value(QStringLiteral("lugar")).toString());
    std::unique_ptr<TFormComandaBorra> f = lPDA ? std::make_unique<TFormComandaBorraPDA>(b, QApplication::activeWindow())
                                                : std::make_unique<TFormComandaBorra>(b, false, QApplication::activeWindow());
    const int r = f->Activate();
    // "quedan" tells the caller how many units the cancellation left.
    d.insert(QStringLiteral("quedan"), QVariant::fromValue(b.nQuedan));
    return r;
}

int pregunta(QVariantMap& d, bool lPDA)
{
    std::unique_ptr<TFormPreguntaImp> f = lPDA ? std::make_unique<TFormPreguntaImpPDA>(QApplication::activeWindow())
                                               : std::make_unique<TFormPreguntaImp>(false, QApplication::activeWindow());
    const int r = f->Activate();
    // The chosen option goes back under "opcion" whatever the result code.
    d.insert(QStringLiteral("opcion"), f->opcion);
    return r;
}

} // namespace

void INSTALARHOSTELERIAQT()
{
    TMantRestauracion::bCrearComanda = [](TMantRestauracion& m) -> std::unique_ptr<TComandaTPV> {
        return std::make_unique<TComanda>(m);
    };
    REGISTRARDIALOGO(DLG_MESAS_DEDO, [](QVariantMap& d) {
        TMantRestauracion* m = controlador(d);
        // The second argument is true in bar mode or when there is no controller.
        TFormMesasDedo f(m, !m || m->isModoBar(), QApplication::activeWindow());
        // With no open table there is nothing to choose.
        if (!f.hayCuentas())
            return IDCANCEL;
        // A scale terminal keeps the scale's display strip free at the top.
        if (m && m->isDibal() && !m->lisPDA)
            f.nFranjaBascula = ALTOVISORBASCULA();
        const int r = f.Activate();
        // Only a confirmed choice writes "mesa" back.
        if (r == IDOK)
            d.insert(QStringLiteral("mesa"), f.nMesa);
        return r;
    });
    REGISTRARDIALOGO(DLG_COBRA_PARTE, [](QVariantMap& d) {
        TMantRestauracion* m = controlador(d);
        const qint64 n = d.value(QStringLiteral("mesa")).toLongLong();
        // Accounts are numbered 1 to 999, so any other number cancels.
        if (n < 1 || n > 999)
            return IDCANCEL;
        // What the screen holds is saved (and its comanda sent) before the lines are read.
        if (m) {
            m->setVisor(QString::number(n));
            // The number is put on the display first so that ClickBtnMesas acts on that table; if
            // it fails the split is not opened.
            if (!m->ClickBtnMesas())
                return IDCANCEL;
        }
        TFormCobraUnaParteMesa f(m, n, QApplication::activeWindow());
        // lCargada false means there is nothing to split, so the form is not shown.
        if (!f.lCargada)
            return IDCANCEL;
        return f.Activate();
    });
    REGISTRARDIALOGO(DLG_COMANDA_NOTAS, [](QVariantMap& d) { return notas(d, false); });
    REGISTRARDIALOGO(DLG_COMANDA_PDA, [](QVariantMap& d) { return notas(d, true); });
    REGISTRARDIALOGO(DLG_COMANDA_BORRA, [](QVariantMap& d) { return anulacion(d, false); });
    REGISTRARDIALOGO(DLG_COMANDA_BORRA_PDA, [](QVariantMap& d) { return anulacion(d, true); });
    REGISTRARDIALOGO(DLG_PREGUNTA_IMP, [](QVariantMap& d) { return pregunta(d, false); });
    REGISTRARDIALOGO(DLG_PREGUNTA_IMP_PDA, [](QVariantMap& d) { return pregunta(d, true); });
    TFmenus::registrar(QStringLiteral("FNotasComanda"), [](TFmenus& m) {
        // Without the shared connection the menu action does nothing.
        if (!oP || !oP->oMySQL)
            return;
        QWidget* w = VENTANAMENU(m);
        // The menu's permission goes to the form; its parent is the menu's window, or the active
        // window when the menu has none.
        TFormMantNotas f(oP->oMySQL.get(), m.cPermiso(), w ? w : QApplication::activeWindow());
        f.Activate();
    });
}
