#pragma once
// The pages "Panel avanzado de Gestión de Cobros" (tab "Cobros") and "...
// de Pagos" (tab "Pagos") of the process folder: the filters, the grid of
// dues with invoice bands and kind colours, the selection, the footer and
// the operation buttons, all worked by the panel's controller. Under the
// option's letter "C" the operations are not offered.
#include "treasury/TMantPadreCobPag.h"
#include "ui/TFormFolder.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TBrowse;
class TBrowseSelect;
class TDateEdit;
class TEdit;
class TPGconnection;

class TFormPadreCobPag : public TFormFolder {
    Q_OBJECT
public:
    TFormPadreCobPag(QTabWidget* oFolder, std::unique_ptr<TMantPadreCobPag> oMant, const QString& cPermiso);
    ~TFormPadreCobPag() override;

    std::unique_ptr<TMantPadreCobPag> oTmant;
    QCheckBox* oTodasFechas = nullptr;
    TDateEdit* oDesde = nullptr;
    TDateEdit* oHasta = nullptr;
    QCheckBox* oTodosCodigos = nullptr;
    TEdit* oCodigo1 = nullptr;
    TEdit* oCodigo2 = nullptr;
    QPushButton* oBtnBuscaCodigo = nullptr;
    QCheckBox* oTodasSeries = nullptr;
    QComboBox* oSerie1 = nullptr;
    QComboBox* oSerie2 = nullptr;
    QCheckBox* oIncluirCobrados = nullptr;
    QCheckBox* oConDocumento = nullptr;
    QComboBox* oTipo = nullptr;
    QPushButton* oBtnBuscar = nullptr;
    TBrowse* oBrw = nullptr;
    TBrowseSelect* oBrwSelect = nullptr;
    QLabel* oResultado = nullptr;
    QLabel* oSeleccion = nullptr;
    QLabel* oPie = nullptr;
    QPushButton* oBtnAsignar = nullptr;
    QPushButton* oBtnCobrar = nullptr;
    QPushButton* oBtnDeshacer = nullptr;
    QPushButton* oBtnPartir = nullptr;
    QPushButton* oBtnTodos = nullptr;
    QPushButton* oBtnNinguno = nullptr;
    QToolButton* oBtnVerSeleccionados = nullptr; // payments only
    QPushButton* oBtnSalir = nullptr;

    // Filters to the controller, load, and the grid from its rows.
    void loadBrowse();
    void refrescar();
    void refreshSelect();

    inline static const QString BALLOON_FECHAS =
        QStringLiteral("Si está seleccionado se incluirán todos los vencimientos sin importar la fecha");

protected:
    void CreateForm() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString cPermiso_;
    void tomarFiltros();
    void operar(bool (TMantPadreCobPag::*op)());
};

class TFormPanelPrevCob : public TFormPadreCobPag {
    Q_OBJECT
public:
    TFormPanelPrevCob(QTabWidget* oFolder, TPGconnection* oCon, const QString& cPermiso = QString());
};

class TFormPanelPrevPag : public TFormPadreCobPag {
    Q_OBJECT
public:
    TFormPanelPrevPag(QTabWidget* oFolder, TPGconnection* oCon, const QString& cPermiso = QString());
};
