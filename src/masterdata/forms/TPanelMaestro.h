#pragma once
// Base of the master-data record panels: the table's dataset on the
// company connection bound to the panel's controls (named TABLE_field),
// the per-screen field settings, the detail grids that follow the record
// and are edited with it, checks when a field is left, and the search
// through the subject's search dialog of the user-interface port.
#include "ui/TControlesQt.h"
#include "ui/TFormPanel.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class TBrowse;
class TComboBox;
class TEdit;
class TMySQLcontrolsConfig;
class TMySQLrelations;
class TZorvLineas;
class TZorvLineasQt;
struct TPropColumna;

class TPanelMaestro : public TFormPanel {
    Q_OBJECT
public:
    TPanelMaestro(TfrmPadreFicha2* oPagina, const QString& cTabla, const QString& cOrden, const QString& cPantalla,
                  const QString& cDialogoBusca);
    ~TPanelMaestro() override;

    std::unique_ptr<TMySQLdataset> oDs;
    QTabWidget* oPaginas = nullptr;
    std::unique_ptr<TEnlaceControlesQt> oEnlace;
    std::unique_ptr<TMySQLcontrolsConfig> oConfig;
    std::unique_ptr<TMySQLrelations> oRelaciones;

    // The search dialog's answer (see masterdata/TDialogosMaestros.h):
    // the record chosen and the result's rows for next and previous.
    bool OnBuscar(TfrmPadreFicha2* p, QTabWidget* f) override;

    // Leaves the field only when bValid says so (the focus stays otherwise).
    void alSalir(QWidget* w, std::function<bool()> bValid);
    // The edit of a field by name.
    TEdit* edit(const QString& cCampo) const;
    QString texto(const QString& cCampo) const;

    // A detail table edited in a grid: its dataset, its grid model
    // (fields of the table and any extra display columns) and its browse.
    struct TDetalle {
        std::unique_ptr<TMySQLdataset> oDs;
        std::unique_ptr<TZorvLineas> oLineas;
        TBrowse* oBrw = nullptr;
        std::unique_ptr<TZorvLineasQt> oQt;
    };
    std::vector<std::unique_ptr<TDetalle>> aDetalles;

protected:
    QWidget* pagina(const QString& cTitulo);
    QLabel* etiqueta(QWidget* oPag, const QString& cTexto, int x, int y, int nAncho);
    // A bound edit with its label on its left (nAnchoLabel 0: no label).
    TEdit* campo(QWidget* oPag, const QString& cLabel, const QString& cCampo, int x, int y, int nAnchoLabel, int nAncho);
    QCheckBox* casilla(QWidget* oPag, const QString& cTexto, const QString& cCampo, int x, int y, int nAncho);
    // A bound list; nCaracteres > 0 keeps that many first characters of the item.
    TComboBox* lista(QWidget* oPag, const QString& cLabel, const QString& cCampo, const QStringList& aItems, int x,
                     int y, int nAnchoLabel, int nAncho, int nCaracteres = 1);
    // A detail grid (after the panel's dataset): table, key "master#detail",
    // grid statement or "", order, columns (header, field, width) and their
    // properties, extra display fields, columns that must not all be empty.
    TDetalle* detalle(QWidget* oPag, const QRect& r, const QString& cTabla, const QString& cClaves,
                      const QString& cSelect, const QString& cOrden,
                      const QList<std::tuple<QString, QString, int>>& aColumnas, const QList<TPropColumna>& aProps,
                      const QList<TCampoSQL>& aExtra, const QString& cVacias, const QString& cNombreLineas);
    // After every control exists: binding, field settings, details.
    void enlazar();
    TPGconnection* conexion() const;

    QString cPantalla_;
    QString cDialogoBusca_;
    TDatasetPaginaSQL oPagina_;

private:
    bool eventFilter(QObject* o, QEvent* e) override;
    QHash<QObject*, std::function<bool()>> aValidaciones_;
    bool lValidando_ = false;
    int nOyente_ = 0;
};
