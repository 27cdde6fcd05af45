#pragma once
// The record page shared by the three purchase documents: the header
// (series, number, dates, supplier and its data, discounts, totals), the
// lines grid with its keys (F6 last prices, F7 stock, F12 article card)
// and the buttons each document adds. The document's controller drives
// new, modify, save and delete through the page.
#include "documents/TFormDoc.h"
#include "documents/forms/TDatasetPaginaDoc.h"
#include "masterdata/forms/TPanelMaestro.h"
#include "purchasing/TMantCompra.h"

class QLabel;
class QPushButton;
class TZorvLineasQt;

class TFormDocCompra : public TPanelMaestro, public TFormDoc {
    Q_OBJECT
public:
    TFormDocCompra(TfrmPadreFicha2* oPagina, const QString& cTabla, const QString& cOrden, const QString& cPantalla,
                   const QString& cDialogoBusca);
    ~TFormDocCompra() override;

    std::unique_ptr<TMySQLdataset> oDsLineas, oDsProvee, oDsArticu, oDsPdtofam, oDsVtos, oDsPagos;
    std::unique_ptr<TZorvLineas> oGrid;
    TBrowse* oBrwLineas = nullptr;
    std::unique_ptr<TZorvLineasQt> oGridQt;
    std::unique_ptr<TDatasetPaginaDoc> oPaginaDoc;
    QWidget* oPagina1 = nullptr;
    QLabel* oInfo = nullptr;
    QLabel* oEstado = nullptr; // the text under the state
    QPushButton* oBtnImprimir = nullptr;

    TMantCompra* mant() const { return oMantCompra_; }
    QString cProveedor() const override;
    bool lInfoArticu() const override { return true; }
    void mostrarInfoArticu(const TInfoArticu& o) override;
    void ocultarInfoArticu() override;
    void consultar() override;
    void tituloPagina(const QString& cTitulo, const QString& cImagen) override;

protected:
    // The header of the document: its series and number fields, its own
    // fields; then the common ones. nY: where the grid starts.
    void crearCabecera(const QString& cSerie, const QString& cNumero, const QString& cEtiquetaNfacpr);
    // The grid with the columns of the document (field, title, width, editable).
    void crearLineas(const QList<std::tuple<QString, QString, int, bool>>& aColumnas, int nAlto);
    // After the controller exists: binding and field exits.
    void enlazarDoc(TMantCompra* oMant, const QString& cSerie, const QString& cNumero,
                    const std::function<bool()>& bValidNumero);
    QPushButton* boton(const QString& cTexto, int x, int nAncho);
    void keyPressEvent(QKeyEvent* e) override;
    virtual bool tecla(int /*nTecla*/) { return false; }
    virtual void refrescarVista() {}

    TMantCompra* oMantCompra_ = nullptr;
    int nOyenteVista_ = 0;
    int nYBotones_ = 480;
};
