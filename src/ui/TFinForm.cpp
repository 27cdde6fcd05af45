/*
 * Silences a form being destroyed: blocks each descendant's signals and cuts every connection from
 * the application object to the form or a descendant; null does nothing.
 */
#include "ui/TFinForm.h"

#include <QCoreApplication>
#include <QWidget>

void FINFORM(QWidget* oForm)
{
    if (!oForm)
        return;
    const QList<QObject*> aHijos = oForm->findChildren<QObject*>();
    for (QObject* o : aHijos)
        o->blockSignals(true);
    if (QCoreApplication* oApp = QCoreApplication::instance()) {
        QObject::disconnect(oApp, nullptr, oForm, nullptr);
        for (QObject* o : aHijos)
            QObject::disconnect(oApp, nullptr, o, nullptr);
    }
}
