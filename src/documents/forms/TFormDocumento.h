#pragma once
// The record page of a document typed in the office (quotes, orders,
// delivery notes and invoices of customers or suppliers): a header group,
// a folder with the lines grid, the document's data (conditions, totals and
// VAT bases) and, for invoices, the due dates and payments, and a column
// of buttons. Everything it does goes through the document controller
// (TMantDoc): the page's new, modify, save, cancel and delete drive the
// whole document. Each document's panel says which table and columns,
// builds its own header and data controls with the helpers below, makes its
// controller and gives its buttons and keys their actions.
#include "documents/TColLineas.h"
#include "documents/TFormDoc.h"
#include "ui/TFormPanel.h"
#include "ui/TSalidasCampo.h"

#include <QHash>
#include <functional>
#include <memory>
#include <tuple>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TBrowse;
class TComboBox;
class TDatasetPaginaDoc;
class TEdit;
class TEnlaceControlesQt;
class TMantDoc;
class TMySQLcontrolsConfig;
class TMySQLdataset;
class TVistaBasesBrowse;
class TZorvLineas;
class TZorvLineasQt;

struct TDefFormDocumento {
    QString cTabla;       // the header table ("precli")
    QString cVista;       // the rows of the table that are this document ("tipodoc='PC'")
    QString cOrden;       // its key order ("tipodoc,seriepre,numpre")
    QString cPantalla;    // the screen settings of the header's controls
    QString cNombreLineas; // the grid settings
    QList<TPropColumna> aPropLineas;
    QList<std::tuple<QString, QString, int>> aColumnasLineas; // header, field, width
    bool lVencimientos = false; // due dates and payments (invoices)
    QString cTituloVencimientos = QStringLiteral("&3. Vencimientos");
};

class TFormDocumento : public TFormPanel, public TFormDoc {
    Q_OBJECT
public:
    TFormDocumento(TfrmPadreFicha2* oPagina, TDefFormDocumento oDef);
    ~TFormDocumento() override;

    // The header's datasets and grids (TFormDoc names them for the controller).
    std::unique_ptr<TMySQLdataset> oDsCab, oDsLineas, oDsVtos, oDsHist, oDsCliente, oDsArticu, oDsLdtofam, oDsVende;
    std::unique_ptr<TZorvLineas> oZorvLineas, oZorvVtos;
    std::unique_ptr<TVistaBasesBrowse> oVistaBases;
    std::unique_ptr<TEnlaceControlesQt> oEnlace;
    std::unique_ptr<TMySQLcontrolsConfig> oConfig;
    std::unique_ptr<TZorvLineasQt> oLineasQt, oVtosQt;
    // The controller goes before everything above it (it takes its hooks back).
    std::unique_ptr<TMantDoc> oMantDoc;
    std::unique_ptr<TDatasetPaginaDoc> oPaginaDoc;

    QWidget* oCabecera = nullptr;
    QTabWidget* oFolder = nullptr;
    QWidget *oPagLineas = nullptr, *oPagDatos = nullptr, *oPagVtos = nullptr;
    TBrowse* oBrwLineas = nullptr;
    TBrowse* oBrwBases = nullptr;
    TBrowse* oBrwVtos = nullptr;
    TBrowse* oBrwHist = nullptr;
    QLabel* oEstado = nullptr; // the line about the document's state
    QHash<QString, QPushButton*> aBotones; // by caption's first line

    TEdit* edit(const QString& cCampo) const;
    QCheckBox* casilla(const QString& cCampo) const;
    TComboBox* lista(const QString& cCampo) const;
    QPushButton* boton(const QString& c) const { return aBotones.value(c); }
    bool lEditando() const;
    bool lAlta() const;
    // The article of the grid's current line ("" without lines).
    QString codartActual() const;
    // The payment rows of the document on screen into their read-only grid.
    void mostrarPagos();

    // TFormPanel
    bool OnSkip(TfrmPadreFicha2*, QTabWidget*) override;
    bool OnMenuInicio(TfrmPadreFicha2*, QTabWidget*) override;

    // TFormDoc
    void tituloPagina(const QString& cTitulo, const QString& cImagen) override;
    void primeraPagina() override;
    void redibujoLineas(bool lActivo) override;
    void consultar() override;
    void mostrarEstadoDoc(const QString& cTexto, const QString& cGlobo) override;

protected:
    void CreateForm() override;

    // The document's own parts: its controller (made before the datasets,
    // so that they join its table group), its header and data controls
    // (bound by name TABLE_field), and its buttons and keys.
    virtual TMantDoc* crearMant() = 0;
    virtual void crearCabecera(QWidget* g) = 0;
    virtual void crearDatos(QWidget* oPag) = 0;
    virtual void crearBotones() {}
    virtual void enlazarEventos() {}
    virtual QHash<QString, QString> pictures() const { return {}; }

    // Helpers of the header and data controls (design units).
    QLabel* etiqueta(QWidget* g, const QString& cTexto, int x, int y, int nAncho);
    TEdit* campo(QWidget* g, const QString& cLabel, const QString& cCampo, int x, int y, int nLabel, int nAncho,
                 int nLen = 0);
    TComboBox* combo(QWidget* g, const QString& cLabel, const QString& cCampo, const QStringList& aItems, int x, int y,
                     int nLabel, int nAncho);
    QCheckBox* casillaDe(QWidget* g, const QString& cTexto, const QString& cCampo, int x, int y, int nAncho);
    // A "..." button right of a box that acts only while editing.
    QPushButton* lupa(QWidget* g, int x, int y, std::function<void()> b);
    // A button of the right-hand column.
    QPushButton* botonLateral(const QString& cTexto, std::function<void()> b);
    // A function key of the panel.
    void tecla(int nTecla, std::function<void()> b);
    // A check when the field is left while editing.
    void alSalir(QWidget* w, std::function<void()> b) { oSalidas_->alSalir(w, std::move(b)); }
    // A check that refuses the field (the focus goes back to it).
    void validarAlSalir(QWidget* w, std::function<bool()> b) { oSalidas_->validarAlSalir(w, std::move(b)); }
    // The totals group and the VAT bases browse of a data page.
    void crearTotales(QWidget* oPag, int x, int y);

    TDefFormDocumento oDef_;
    QString cPrefijo_; // "PRECLI_"

private:
    void abrirDatasets();
    void crearLineas();
    void crearVencimientos();
    TSalidasCampo* oSalidas_ = new TSalidasCampo(this, [this] { return lEditando(); });
    int nYBoton_ = 0;
};
