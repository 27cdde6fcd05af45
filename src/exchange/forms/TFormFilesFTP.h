#pragma once
// "Ficheros pendientes de recibir": the packages found for this location,
// by origin, date and time of the send; "Borrar" marks one for deletion
// (after a question), "Salir" closes. The receiver deletes what was marked
// and asks whether to receive the rest.
#include "ui/TForm.h"

#include <QStringList>

class QPushButton;
class QTableWidget;

class TFormFilesFTP : public TForm {
    Q_OBJECT
public:
    explicit TFormFilesFTP(const QStringList& aFicheros, QWidget* oParent = nullptr);

    QTableWidget* oBrw;
    QPushButton *oBtnBorrar, *oBtnSalir;
    QStringList aFicheros;
    QStringList aBorrados;
    bool lSalir = false;

    // "Borrar" on the selected row; true when it was deleted.
    bool borrar();

    inline static const QString MSG_BORRAR =
        QStringLiteral("¿Está seguro de querer borrar el envío seleccionado?\r\n\r\n%1 - %2 - %3");

private:
    void llenar();
};

// The dialog the receiver opens through the user-interface port.
void REGISTRARFILESFTPQT();
