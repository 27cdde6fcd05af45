#pragma once
// "COBRO DE LA VENTA": the payment of a counter sale over its controller
// (TMantCobrosTPV), the seller picker, the collection of pending tickets and
// the tickets of the open period.
#include "pos/TMantCobroTPVauto.h"
#include "pos/TMantCobrosTPV.h"
#include "ui/TForm.h"

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBrowse;
class TDateEdit;
class TEdit;
class TtecladoCobros;

class TFormCobros : public TForm {
    Q_OBJECT
public:
    TFormCobros(TMantTPV& oTMant, QWidget* oParent = nullptr);

    TMantCobrosTPV oMant;
    TEdit* oGetEfectivo = nullptr;
    TEdit* oGetTarjeta = nullptr;
    TEdit* oGetVale = nullptr;
    QLineEdit* oGetNumTarjeta = nullptr;
    QLineEdit* oGetNumVale = nullptr;
    QComboBox* oCbxTipoTarjeta = nullptr;
    QComboBox* oCbxSerie = nullptr;
    QLabel* oLblSerie = nullptr;
    QLabel* oLblVendedor = nullptr;
    QLabel* oLblVendedorTxt = nullptr;
    QLabel* oLblCliente = nullptr;
    QLabel* oLblTotal = nullptr;
    QLabel* oLblCobro = nullptr;
    QLabel* oLblCambio = nullptr;
    QLabel* oLblPendiente = nullptr;
    TtecladoCobros* oTeclado = nullptr;
    QPushButton* oBtnSoloCobrar = nullptr;
    QPushButton* oBtnImprimirCobrar = nullptr;
    QPushButton* oBtnCajon = nullptr;
    QPushButton* oBtnTodoEfectivo = nullptr;
    QPushButton* oBtnTodoTarjeta = nullptr;
    QPushButton* oBtnCancelar = nullptr;

    // After the caller's choices (series and seller shown or not).
    void aplicarOpciones();
    // The boxes into the controller and the footer again.
    void recalcPie();
    void aceptarCobro();
    void aceptarCobroImprimir();

private:
    void pantallaAImportes();
    void importesAPantalla();
    void mostrarPie();
    bool lCargando_ = false;
};

// One button per seller (at most 14) under "  Seleccione Vendedor".
class TFormVendedorSelect : public TForm {
    Q_OBJECT
public:
    TFormVendedorSelect(const QList<QPair<QString, QString>>& aVendedores, QWidget* oParent = nullptr);
    QList<QPushButton*> aBotones;
    QPushButton* oBtnCancelar = nullptr;
    QString cVende, cNombre;
};

// "Tickets pendientes de cobro" of one customer.
class TFormCobroTPVauto : public TForm {
    Q_OBJECT
public:
    TFormCobroTPVauto(const QString& cCodigoc, const QString& cPermiso = QString(), QWidget* oParent = nullptr);

    TMantCobroTPVauto oMant;
    TBrowse* oBrwVtos = nullptr;
    TBrowse* oBrwHist = nullptr;
    QCheckBox* oChkCobrados = nullptr;
    QLabel* oLblTotales = nullptr;
    TDateEdit* oGetFecha = nullptr;
    TEdit* oGetImporte = nullptr;
    QComboBox* oCbxForma = nullptr;
    QComboBox* oCbxTipoTarjeta = nullptr;
    QLineEdit* oGetNumTarjeta = nullptr;
    QLineEdit* oGetNumVale = nullptr;
    QComboBox* oCbxCaja = nullptr;
    QPushButton* oBtnCobrar = nullptr;
    QPushButton* oBtnBorrar = nullptr;
    QPushButton* oBtnSalir = nullptr;

    void refrescar();
    void cobrar();
    void borrar();
    void formaCambiada();
};

// "Últimos Tickets emitidos antes del cierre": the open period's tickets to print again.
class TFormTicketsAntesCierre : public TForm {
    Q_OBJECT
public:
    explicit TFormTicketsAntesCierre(QWidget* oParent = nullptr);
    TBrowse* oBrw = nullptr;
    QLabel* oLblTotales = nullptr;
    QPushButton* oBtnImprimir = nullptr;
    QPushButton* oBtnSalir = nullptr;
    QList<TTicketAbierto> aTickets;
    // Prints the selected ticket (the sale screens set how).
    static std::function<void(const QString& cSerie, qint64 nNumero)> bImprimirTicket;
    void imprimir();
};

// The dialogs the controllers open by name, and the menu entry of pending tickets.
void REGISTRARDIALOGOSCOBROS();
void ABRIRCOBROSPENDIENTES(const QString& cPermiso, QWidget* oPadre);
// The search of customers with pending amounts, to pick one (code, and the
// name of its card when it has one); false when none was chosen.
bool ELEGIRCLIENTEPENDIENTE(QString& cCodigo, QString& cNombre);
