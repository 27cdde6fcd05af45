/*
 * Keeps the on-screen keyboard window in a function-local QPointer, which turns null by itself
 * once the window is deleted. Showing a keyboard always closes the previous one first, so these
 * functions hold at most one. Each window deletes itself on close.
 */
#include "shell/forms/TTecladoPantalla.h"

#include "shell/TPublic.h"
#include "ui/TFormTecladoExtend.h"

#include <QInputDevice>
#include <QPointer>

namespace {

QPointer<TFormTecladoExtend>& teclado()
{
    static QPointer<TFormTecladoExtend> o;
    return o;
}

} // namespace

void SHOWTECLADO(QWidget* oForm)
{
    ENDTECLADO();
    // The keyboard is parented to the form's top-level window, or has no parent when no form is
    // given.
    auto* t = new TFormTecladoExtend(oForm ? oForm->window() : nullptr);
    t->setAttribute(Qt::WA_DeleteOnClose);
    t->moveBOTTOM();
    t->show();
    teclado() = t;
}

QWidget* VENTANATECLADO()
{
    return teclado().data();
}

void ENDTECLADO()
{
    if (teclado()) {
        teclado()->close();
        // Reset here because close with WA_DeleteOnClose deletes the window only later, and until
        // then the pointer would still look set.
        teclado() = nullptr;
    }
}

bool ISTECLADOVISIBLE()
{
    return teclado() && teclado()->isVisible();
}

void SWITCHTECLADOONOFF(QWidget* oForm)
{
    if (ISTECLADOVISIBLE())
        ENDTECLADO();
    else
        SHOWTECLADO(oForm);
}

bool MOSTRARBOTONTECLADO()
{
    return (oP && oP->lTecnico) || ESPANTALLATACTIL();
}

bool ESPANTALLATACTIL()
{
    // When bEsPantallaTactil is set, its answer replaces the device scan.
    if (bEsPantallaTactil)
        return bEsPantallaTactil();
    for (const QInputDevice* d : QInputDevice::devices())
        if (d->type() == QInputDevice::DeviceType::TouchScreen)
            return true;
    return false;
}
