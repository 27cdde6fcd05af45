#pragma once
// "Mantenimiento de Sustitutos": the raw materials that may replace those of
// a manufactured article's composition. Reached through the user-interface
// port as "TFormSustitutos": in "codart".
#include "masterdata/TUltimosPrecios.h"
#include "ui/TForm.h"

class QTableWidget;

class TFormMantSustitutos : public TForm {
    Q_OBJECT
public:
    TFormMantSustitutos(TPGconnection* oCon, const QString& codart, QWidget* oPadre = nullptr);

    TMantSustitutos oMant;
    QTableWidget* oBrw = nullptr;
    void refrescar();
    QString codigoActual() const;
};
