#pragma once
// The record page "Remesas Cobro" (action "FRemesasCobro"): one customer
// remittance with its dues, the due selection, the bank files, the receipts
// summary and the liquidation; and its dialogs: the due selection, the
// remittance search and the chooser of what to generate after a save.
#include "treasury/TMantRemesasCobro.h"
#include "ui/TForm.h"
#include "ui/TFormPanel.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBrowse;
class TDateEdit;
class TDatasetRemesa;

class TFormRemesasCobro : public TFormPanel {
    Q_OBJECT
public:
    explicit TFormRemesasCobro(TfrmPadreFicha2* oPagina);
    ~TFormRemesasCobro() override;

    TMantRemesasCobro oMant;
    TRemesa oRem;
    QList<TVtoRemesa> aVtos;

    QLineEdit *oNumero = nullptr, *oTotal = nullptr, *oDocumento = nullptr;
    TDateEdit* oFecha = nullptr;
    QComboBox *oTipo = nullptr, *oBanco = nullptr, *oSituacion = nullptr, *oNorma = nullptr;
    QCheckBox* oAgrupa = nullptr;
    QLineEdit *oIne = nullptr, *oNif = nullptr, *oNombre = nullptr, *oDomicilio = nullptr, *oPlaza = nullptr,
              *oPostal = nullptr, *oCuenta = nullptr, *oSufijo = nullptr;
    QTabWidget* oPaginas = nullptr;
    TBrowse* oBrw = nullptr;
    QPushButton *oBtnBuscar = nullptr, *oBtnF2 = nullptr, *oBtnImprimir = nullptr, *oBtnF3 = nullptr,
                *oBtnF4 = nullptr, *oBtnLiquidar = nullptr;

    // The form's values into oRem, and oRem and aVtos into the form.
    void leerControles();
    void mostrar();
    // "Buscar": the due selection replaces the grid.
    void buscarVtos();
    // Delete key on the grid while editing: the current due leaves.
    void quitarVto();
    // "Tipo documento" changed while editing: the dues of another kind leave
    // the grid, with one message.
    void cambiarTipo();
    // The four print/file buttons (1 summary, 2 C19, 3 SEPA, 4 XML).
    void generar(int nAccion);
    // "Liquidar Remesa": a discounted remittance of bills being consulted,
    // under a letter that may change remittances.
    void liquidar();
    bool puedeCambiar() const;
    // After a save: the chooser until it is cancelled.
    void elegirGeneracion();
    void actualizarBotones();

    bool OnPostSave(TfrmPadreFicha2*, QTabWidget*) override;
    bool OnBuscar(TfrmPadreFicha2* p, QTabWidget*) override;
    bool OnMenuInicio(TfrmPadreFicha2*, QTabWidget*) override;
    bool OnMenuConsulta(TfrmPadreFicha2*, QTabWidget*) override;

protected:
    void CreateForm() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<TDatasetRemesa> oDs_;
    bool lEdicion_ = false;
    bool lMostrando_ = false;
    // The dues' grid: its design width and its columns' design widths.
    static constexpr int kAnchoBrwVtos = 620;
    QList<int> aAnchosVtos_;
    void escalarColumnasVtos();
};

// "Selección de Vencimientos para Remesar".
class TFormSelecVtosRemesa : public TForm {
    Q_OBJECT
public:
    TFormSelecVtosRemesa(const QStringList& aSeries, QWidget* oPadre = nullptr);
    QCheckBox *oTodasFechas = nullptr, *oTodosCodigos = nullptr, *oTodasSeries = nullptr;
    TDateEdit *oDesde = nullptr, *oHasta = nullptr;
    QLineEdit *oCodigo1 = nullptr, *oCodigo2 = nullptr;
    QComboBox *oSerie1 = nullptr, *oSerie2 = nullptr;
    QPushButton* oBtnBuscaCodigo = nullptr;
    TMantRemesasCobro::TFiltro filtro() const;
    inline static const QString TITULO = QStringLiteral("Selección de Vencimientos para Remesar");
};

// "Búsqueda de Remesas Bancarias".
class TFormScanRemesas : public TForm {
    Q_OBJECT
public:
    explicit TFormScanRemesas(TPGconnection* oCon, QWidget* oPadre = nullptr);
    QLineEdit* oNumero = nullptr;
    TDateEdit* oFecha = nullptr;
    QComboBox *oTipo = nullptr, *oSituacion = nullptr;
    TBrowse* oBrw = nullptr;
    void cargar();
    qint64 nRemesa() const;
    inline static const QString TITULO = QStringLiteral("Búsqueda de Remesas Bancarias");

private:
    TPGconnection* oCon_;
    QList<qint64> aNumeros_;
    QStringList aTipos_, aSituaciones_; // the letters of each row
};

// "Seleccione que desea generar".
class TFormEligeRemesaGenera : public TForm {
    Q_OBJECT
public:
    TFormEligeRemesaGenera(const QStringList& aAcciones, QWidget* oPadre = nullptr);
    TBrowse* oBrw = nullptr;
    inline static const QString TITULO = QStringLiteral("Seleccione que desea generar");
};

void INSTALARREMESASQT();
