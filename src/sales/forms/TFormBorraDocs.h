#pragma once
// "Depuración": the purge of old invoices and tickets (TDelDocs), opened by
// the technician button "Borrado" of the management window. It counts what
// the filters select, states it and asks before anything is deleted.
#include "sales/TDelDocs.h"
#include "ui/TForm.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class TDateEdit;
class TEdit;

inline const QString TIT_BORRADOCS = QStringLiteral("Depuración");
inline const QString CAB_BORRADOCS = QStringLiteral("Borrado de datos de la empresa");
inline const QString MSG_BORRADOCS_NADA = QStringLiteral("No ha elegido nada que borrar");
inline const QString MSG_BORRADOCS_SIN_DOCS = QStringLiteral("No hay documentos que borrar en la selección");
inline const QString MSG_BORRADOCS_PREGUNTA = QStringLiteral(
    "Se van a borrar %1 facturas de venta y %2 tickets, con sus líneas, vencimientos, cobros y asientos.%3"
    "\r\n\r\nEsta operación no se puede deshacer. ¿Desea continuar?");
inline const QString MSG_BORRADOCS_DECLARADOS =
    QStringLiteral("\r\nSe conservan %1 documentos declarados a la Agencia Tributaria.");
inline const QString MSG_BORRADOCS_HECHO = QStringLiteral("Borrados %1 documentos");
inline const QString MSG_BORRADOCS_CONSERVADOS =
    QStringLiteral("Conservados por estar declarados a la Agencia Tributaria:");
inline const QString MSG_BORRADOCS_FALLO = QStringLiteral("No se ha borrado ningún documento");

class TFormBorraDocs : public TForm {
    Q_OBJECT
public:
    explicit TFormBorraDocs(TPGconnection* oCon, QWidget* oParent = nullptr);

    TDelDocs oDel;
    TEdit *oSerie1, *oSerie2;
    TDateEdit *oFecha1, *oFecha2;
    QCheckBox *oSwitchFras, *oSwitchTickets;
    QProgressBar *oMeterFras, *oMeterTickets;
    QLabel *oTotalFras, *oSelFras, *oTotalTickets, *oSelTickets;
    QPushButton* oBtnBorrar;
    // The on-screen keyboard, on touch screens and in technician mode.
    QToolButton* oBtnTeclado;

    TLimitesDocs limites() const;
    // The counts beside each switch (under the wait window).
    void recontar();
    // "BORRAR": states the counts, asks, deletes in one transaction and
    // tells what was done once it is committed.
    bool borrar();

    qint64 nSelFras = 0, nSelTickets = 0, nDeclarados = 0;

private:
    void pintarSwitch(QCheckBox* c);
    TMedidorDocs oMedFras_, oMedTickets_;
};

// The technician button "Borrado" opens the dialog.
void INSTALARBORRADODOCSQT();
