/*
 * Shows a grid of numbered buttons, one per label on the sheet, counted row by row from 1;
 * clicking one stores its number and accepts, otherwise the position stays 1.
 */
#include "reports/forms/TFormPrimeraEtiqueta.h"

#include <QLabel>
#include <QPushButton>

TFormPrimeraEtiqueta::TFormPrimeraEtiqueta(int nFilas, int nColumnas, QWidget* oPadre)
    : TForm(oPadre, TITULO, 420, 510)
{
    // What the grid of numbers is for, above it.
    Colocar(new QLabel(PREGUNTA), 10, 6, 400, 26);
    nFilas = qBound(1, nFilas, 100);
    nColumnas = qBound(1, nColumnas, 100);
    // 3 columns by 8 rows give 133×52-pixel cells, and row 1, column 2 is button 1×3+2+1 = 6.
    const int nAncho = 400 / nColumnas;
    const int nAlto = 420 / nFilas;
    for (int f = 0; f < nFilas; ++f) {
        for (int c = 0; c < nColumnas; ++c) {
            const int n = f * nColumnas + c + 1;
            auto* b = Colocar(new QPushButton(QString::number(n)), 10 + c * nAncho, 38 + f * nAlto, nAncho - 2, nAlto - 2);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this, n] {
                nPosicion_ = n;
                accept();
            });
        }
    }
    BotonCancelar(320, 470);
}
