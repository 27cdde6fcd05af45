#pragma once
// The dialog of invoice generation from delivery notes (TGenFaccli) and the
// list of the invoices a run made.
#include "sales/TGenFaccli.h"
#include "ui/TForm.h"

#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;
class TComboBox;
class TDateEdit;
class TEdit;

class TFormGenFaccli : public TForm {
    Q_OBJECT
public:
    // cPermiso: the option's letter ("C" and "M" consult only: no run).
    explicit TFormGenFaccli(TPGconnection* oCon, const QString& cPermiso = QString(), QWidget* oParent = nullptr);
    ~TFormGenFaccli() override;

    // Preset by a note or an order (F8): filters, selects all and focuses the
    // grid on show.
    bool lAutoDesdeAlbaran = false;

    std::unique_ptr<TGenFaccli> oGen;
    TDateEdit *oFecha1, *oFecha2, *oFechaFactura;
    TEdit *oDesdeNumAlb, *oHastaNumAlb, *oDesdeCli, *oHastaCli, *oEditMascSerie, *oEditMascRefAlbaran, *oEditDocumento,
        *oSerieFraGenerada, *oEditNuevoNumFra, *oEditDiaDePago;
    TComboBox *oComboPonerFacturado, *oComboAgrupar, *oComboIncluirClientesDiasFijos, *oComboAgruparVende;
    QTableWidget* oBrw;
    QLabel *oSelec, *oPie;
    QPushButton *oBtnFacturar, *oBtnAvanzada;
    QWidget* oGrupoAvanzado;

    // The controls into the engine's choices and back.
    void leerOpciones();
    void mostrarOpciones();
    // Fills the grid; lAvisar: say so when nothing is pending (not after a
    // run that invoiced every note shown).
    void filtrar(bool lAvisar = true);
    void seleccionar(bool lTodos);
    void facturar();
    void verHuecos();
    // Leaving "Nº. Fra. a generar:": a number below 1 or above 999998
    // becomes 1 and the field is refused (the focus stays).
    bool validNumFra();
    // Leaving the target series: a number is proposed.
    void salirSerie();
    void refrescarSeleccion();
    QList<TClaveAlb> seleccion() const;

    QList<TAlbaranPendiente> aFilas;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cambiarVista();
    bool lAvanzada_ = true;
    bool lMostrado_ = false;
};

class TFormListaFrasVentaGeneradas : public TForm {
    Q_OBJECT
public:
    TFormListaFrasVentaGeneradas(const QList<TFraGenerada>& aFras, QWidget* oParent = nullptr);
    QTableWidget* oBrw;
};

// Registers the menu actions of the customer documents.
void INSTALARVENTASQT();
