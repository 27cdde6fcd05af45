#pragma once
// The position of the first label on a sheet that was partly used: one
// button per label, row by row.
#include "ui/TForm.h"

class TFormPrimeraEtiqueta : public TForm {
    Q_OBJECT
public:
    TFormPrimeraEtiqueta(int nFilas, int nColumnas, QWidget* oPadre = nullptr);
    int nPosicion() const { return nPosicion_; } // from 1

    inline static const QString TITULO = QStringLiteral("Posición de la primera etiqueta");
    inline static const QString PREGUNTA = QStringLiteral("¿En qué posición de la hoja empieza a imprimir?");

private:
    int nPosicion_ = 1;
};
