/*
 * Shows a small dialog that asks for a time as hours and minutes. The caja helper builds each
 * wrapping spin box, and crearHora places the hour, a colon and the minute box on any TForm.
 * ejecutar runs the dialog over a map, reading the texts and the starting time from it and writing
 * the chosen time back.
 */
#include "clinic/forms/TFormPideHora.h"

#include "ui/TFuentes.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// With nMaximo 23, a value of 25 or -1 starts the box at 0, while 7 stays 7.
QSpinBox* caja(TForm* f, int x, int y, int nMaximo, int nValor)
{
    auto* s = f->Colocar(new QSpinBox, x, y, 70, 34);
    s->setRange(0, nMaximo);
    // Wrapping takes 59 up to 0 and 0 down to 59, and 23 to 0 for hours.
    s->setWrapping(true);
    s->setAlignment(Qt::AlignCenter);
    s->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 14));
    // A value out of range becomes 0.
    s->setValue(nValor >= 0 && nValor <= nMaximo ? nValor : 0);
    return s;
}

} // namespace

void TFormPideHora::crearHora(TForm* f, int x, int y, QSpinBox** oHora, QSpinBox** oMinuto, int nHora, int nMinuto)
{
    *oHora = caja(f, x, y, 23, nHora);
    // The colon sits 74 px right of the hour box and the minute box 88 px right.
    f->Colocar(new QLabel(QStringLiteral(":")), x + 74, y, 10, 34)->setAlignment(Qt::AlignCenter);
    *oMinuto = caja(f, x + 88, y, 59, nMinuto);
}

// A missing "titulo" or "cabecera" falls back to the default text; a missing "hora" or "minuto"
// reads as 0.
TFormPideHora::TFormPideHora(const QVariantMap& d, QWidget* oPadre)
    : TForm(oPadre, d.value(QStringLiteral("titulo"), QStringLiteral("Petición de Hora")).toString(), 300, 190)
{
    oCabecera = Colocar(new QLabel(d.value(QStringLiteral("cabecera"), QStringLiteral("Hora de llegada")).toString()),
                        16, 14, 268, 28);
    oCabecera->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12));
    oCabecera->setAlignment(Qt::AlignCenter);
    crearHora(this, 71, 56, &oHora, &oMinuto, d.value(QStringLiteral("hora")).toInt(),
              d.value(QStringLiteral("minuto")).toInt());
    BotonAceptar(52, 134, 90, 32)->setDefault(true);
    BotonCancelar(158, 134, 90, 32);
}

// The map is both input and output: "hora" and "minuto" are overwritten only on IDOK, so a cancel
// leaves them as they were.
int TFormPideHora::ejecutar(QVariantMap& datos)
{
    TFormPideHora f(datos);
    const int n = f.Activate();
    if (n == IDOK) {
        datos.insert(QStringLiteral("hora"), f.oHora->value());
        datos.insert(QStringLiteral("minuto"), f.oMinuto->value());
    }
    return n;
}
