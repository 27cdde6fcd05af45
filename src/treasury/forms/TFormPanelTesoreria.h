/*
 * Declares the treasury page and its two dialogs. The page owns its controller oTmant by value.
 * tomarFiltros copies the widgets into it, its rows feed both the grid and the colour callbacks,
 * and filaActual maps the grid cursor onto those rows. The handlers in INSTALARPANELTESORERIAQT
 * build the dialogs from a QVariantMap.
 */
#pragma once
// The page "Panel avanzado de Tesorería" (action "FTesoreria"), its new
// movement dialog "TFormTesoreriaNuevoMov" (in "transferencia", "cuenta",
// "fecha", "tipo"; out "fecha", "observa", "tipo", "importe", "documento",
// "contrapartida") and the breakdown "TFormTesoreriaDesgloseVtos" (in
// "titulo", "filas", "clientes").
#include "treasury/TMantPanelTesoreria.h"
#include "ui/TForm.h"
#include "ui/TFormFolder.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBrowse;
class TDateEdit;
class TEdit;

class TFormPanelTesoreria : public TFormFolder {
    Q_OBJECT
public:
    TFormPanelTesoreria(QTabWidget* oFolder, TPGconnection* oCon, int nNivel, const QString& cPermiso = QString());

    // Holds the filters and the loaded rows aFilas shared with the grid's callbacks; it lives
    // exactly as long as the page.
    TMantPanelTesoreria oTmant;
    QComboBox* oCuenta = nullptr;
    QCheckBox* oTodasFechas = nullptr;
    TDateEdit* oDesde = nullptr;
    TDateEdit* oHasta = nullptr;
    QPushButton* oBtnBuscar = nullptr;
    QButtonGroup* oEstado = nullptr; // ids 1, 2, 3
    TBrowse* oBrw = nullptr;
    QLabel* oPie = nullptr;
    QPushButton* oBtnComprobar = nullptr;
    QPushButton* oBtnNuevo = nullptr;
    QPushButton* oBtnEntreCuentas = nullptr;
    QPushButton* oBtnBorrar = nullptr;
    QPushButton* oBtnImprimir = nullptr;
    QPushButton* oBtnSalir = nullptr;

    void loadBrowse();
    void refrescar();
    void imprimir();

    inline static const QString BALLOON_FECHAS =
        QStringLiteral("Si está seleccionado se incluirán todos los movimientos sin importar la fecha");

protected:
    void CreateForm() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Stored trimmed and upper-cased; CreateForm compares it with "C", "M" and "N" to enable
    // buttons.
    QString cPermiso_;
    void tomarFiltros();
    // 0-based index into oTmant.aFilas of the grid's current row.
    int filaActual() const;
};

class TFormTesoreriaNuevoMov : public TForm {
    Q_OBJECT
public:
    TFormTesoreriaNuevoMov(const QVariantMap& d, const QStringList& aCuentas, int nNivel, QWidget* oPadre = nullptr);
    TDateEdit* oFecha = nullptr;
    QComboBox* oTipo = nullptr;
    QLineEdit* oConcepto = nullptr;
    TEdit* oImporte = nullptr;
    QLineEdit* oDocumento = nullptr;
    QLineEdit* oContable = nullptr; // manual movement
    QLabel* oRotuloCuenta = nullptr;
    QComboBox* oTesoreria = nullptr; // transfer
    QPushButton* oBtnAnadir = nullptr;
    void leer(QVariantMap& d) const;
    // The "." of the ledger account expanded to the ledger level.
    void expandirCuenta();

private:
    // Fixed in the constructor from "transferencia"; decides which of oContable and oTesoreria
    // exists.
    bool lTransferencia_;
    int nNivel_;
};

class TFormTesoreriaDesgloseVtos : public TForm {
    Q_OBJECT
public:
    TFormTesoreriaDesgloseVtos(const QVariantMap& d, QWidget* oPadre = nullptr);
    TBrowse* oBrw = nullptr;
    QLabel* oPie = nullptr;
};

void INSTALARPANELTESORERIAQT();
