#pragma once
// The blind menu of the bar edition: big picture buttons for the daily
// tasks in three sections (record cards, touch sales, settings). Its actions
// run through the dispatcher on the main window, with the same checks as the
// menu; some close the blind menu first, others leave it open behind.
#include "ui/TForm.h"

#include <functional>

class QToolButton;
class TFormMenuBase;

class TFormMENUpersiana : public TForm {
    Q_OBJECT
public:
    explicit TFormMENUpersiana(TFormMenuBase* oVentana);

    // Shows the blind menu modally over the window and runs, after it has
    // closed, the action chosen by a button that closes it.
    static void mostrar(TFormMenuBase* oVentana);

    void FormInitialize();
    // The button of that caption was pressed.
    void pulsar(QToolButton* oBoton);

    TFormMenuBase* oVentana = nullptr;
    QList<QToolButton*> aBotones;
    QToolButton* oBtnNotas = nullptr; // "Notas comandas" or "Propiedades"
    QString cAccionPendiente;         // run once the menu has closed

    // The touch sales report (modal), set by the module that owns it.
    static inline std::function<void(QWidget* oPropietario)> bEstadisticas;

    static bool isModoBar();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* oPestana = nullptr;
};
