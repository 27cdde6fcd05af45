#pragma once
// The grid of an invoice's "&5. Asientos" page (sales and purchases): the
// rows of ASIENTOSDOC with the account, its name, the concept and the
// amounts at the cent.
#include "documents/TAsientosDoc.h"

#include <QTableWidget>

class TVistaAsientos : public QTableWidget {
    Q_OBJECT
public:
    explicit TVistaAsientos(QWidget* oPadre = nullptr);
    void mostrar(const QList<TFilaAsiento>& a);
};
