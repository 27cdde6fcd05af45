#pragma once
// The search dialog that every record screen opens: filter controls on top
// (placed by each screen in the filter area), the free text of the advanced
// search, the result grid and the buttons to search, accept and cancel. Its
// controller TBusca (ui/TBusca.h) builds and runs the searches.
#include "ui/TForm.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;
class TBrowse;
class TBusca;
class TEdit;
class TMySQLdataset;
class TZoomForm;

class TFormBusca : public TForm {
    Q_OBJECT
public:
    // The design is 1022 x 664; nAltoFiltros is the height of the filter area
    // at the top, where the screen places its filter controls.
    explicit TFormBusca(QWidget* oPadre = nullptr, const QString& cTitulo = QStringLiteral("Buscar"),
                        int nAltoFiltros = 90);
    ~TFormBusca() override;

    TMySQLdataset* oTabla = nullptr;    // the screen's dataset (not owned)
    QList<QVariantList> arrayBrw;       // a previous result to show again
    int nIndexBrw = 0;                  // its selected row (from 1)
    QPointer<QWidget> oPestPadre;
    TBusca* oBusca = nullptr;           // owned by the dialog
    QList<QWidget*> aFiltros;
    std::unique_ptr<TZoomForm> oZoom;   // made by the controller's Create
    int nAltoFiltros;

    // The dialog's standard controls.
    TBrowse* oBrowse = nullptr;
    TEdit* oEditAvanza = nullptr;
    QPushButton* oBtnBusca = nullptr;
    QPushButton* oBtnAvanza = nullptr;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;
    QToolButton* oBtnTeclado = nullptr;
    QLabel* oLabelResultado = nullptr;

    void setTabla(TMySQLdataset* oDs) { oTabla = oDs; }
    void setArrayBrw(const QList<QVariantList>& aFilas, int nIndex);
    // Cancel: the dataset leaves its filtered view, the zoom gives the
    // scale factor back and the dialog closes with 2.
    void Cerrar();
    void terminarZoom();

    // Esc and the cancel button close through Cerrar.
    void reject() override { Cerrar(); }
    // The accept button and Enter go through the controller's acceptance.
    void accept() override;

    inline static const QString TXT_BUSCAR = QStringLiteral("&Buscar");
    inline static const QString TXT_AVANZADA = QStringLiteral("Búsqueda a&vanzada");
};
