#pragma once
// "Terminal Punto de Venta": the desk ticket screen, a record page on which
// counter tickets are made, looked up, edited, printed and collected. Every
// rule is the ticket controller's (TMantTPV); the screen binds its controls
// to the ticket, shows the current line in the line display and gives the
// function keys and buttons their actions.
#include "documents/TFormDoc.h"
#include "pos/TVisorCashTPV.h"
#include "ui/TFormPanel.h"
#include "ui/TSalidasCampo.h"

#include <QHash>
#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class TBrowse;
class TColLineas;
class TDatasetPaginaDoc;
class TEdit;
class TEnlaceControlesQt;
class TMantTPV;
class TMySQLcontrolsConfig;
class TMySQLdataset;
class TVistaBasesBrowse;
class TZorvLineas;
class TZorvLineasQt;

inline const QString TIT_TERMINAL_PV = QStringLiteral("Terminal Punto de Venta");
inline const QString MSG_OPCION_NO_PERMITIDA = QStringLiteral("Opción no permitida");

class TFormTPV : public TFormPanel, public TFormDoc {
    Q_OBJECT
public:
    explicit TFormTPV(TfrmPadreFicha2* oPagina);
    ~TFormTPV() override;

    // The buttons and keys.
    void cobrar();
    void cobrarPendiente();
    void abreCajon();
    void cambiaCantidad();
    void ultimosPrecios();
    void stockAlmacenes();
    void verFichaArticu();
    void agrupar();
    void imprimirFactura();
    void imprimirTicket();

    // Field events.
    bool validCodart(TColLineas& oCol, TValor& uValor);
    void BuscaArt(TColLineas& oCol);
    void setEdit(bool lOn);

    // TFormPanel
    bool OnPreSave(TfrmPadreFicha2*, QTabWidget*) override;
    bool OnPreNew(TfrmPadreFicha2*, QTabWidget*) override;
    bool OnBuscar(TfrmPadreFicha2*, QTabWidget*) override;

    // TFormDoc
    void mostrarFoto(int nNumFoto) override;
    bool lFoto() const override { return true; }
    void mostrarFotoLeida(int nNumFoto, const QByteArray& foto) override;
    void mostrarPendiente(const QString& c) override;
    void tituloPagina(const QString& cTitulo, const QString& cImagen) override;
    void primeraPagina() override;
    void redibujoLineas(bool lActivo) override;
    void consultar() override;

    std::unique_ptr<TMySQLdataset> oDsFaccli, oDsLineas, oDsVtos, oDsHist, oDsCliente, oDsArticu, oDsLdtofam,
        oDsVende, oDsFotos, oDsLinesc;
    std::unique_ptr<TZorvLineas> oZorvLineas;
    std::unique_ptr<TVistaBasesBrowse> oVistaBases;
    TVisorCashTPV oVisor;
    std::unique_ptr<TEnlaceControlesQt> oEnlace;
    std::unique_ptr<TMySQLcontrolsConfig> oMySQLcontrolsConfig;
    std::unique_ptr<TZorvLineasQt> oLineasQt;
    // The controller goes before everything above it (it takes its hooks back).
    std::unique_ptr<TMantTPV> oMant;
    std::unique_ptr<TDatasetPaginaDoc> oPaginaDoc;

    QTabWidget* oFolder = nullptr;
    TBrowse* oBrwLineas = nullptr;
    TBrowse* oBrwBases = nullptr;
    QLabel* oFoto = nullptr;
    TEdit* oTotal = nullptr;
    QFrame* oBevel = nullptr;
    QLabel *oLblDesc = nullptr, *oLblCant = nullptr, *oLblPrecio = nullptr, *oLblTlinea = nullptr;
    QPushButton* oBtnPendiente = nullptr;
    QHash<QString, QPushButton*> aBotones; // by caption's first line
    QPushButton* boton(const QString& c) const { return aBotones.value(c); }
    TEdit* edit(const QString& cCampo) const;
    QCheckBox* casilla(const QString& cCampo) const;

protected:
    void CreateForm() override;

private:
    void crearCabecera();
    void crearVisor();
    void crearLineas(QWidget* oPag);
    void crearDatos(QWidget* oPag);
    void crearBotones();
    void crearAtajos();
    void abrirDatasets();
    void alSalir(QWidget* w, std::function<void()> b) { oSalidas_->alSalir(w, std::move(b)); }
    // A check that refuses the field (the focus goes back to it).
    void validarAlSalir(QWidget* w, std::function<bool()> b) { oSalidas_->validarAlSalir(w, std::move(b)); }
    void pintarVisor(const TVisorCashTPV& v);
    // The article of the grid's current line ("" without lines).
    QString codartActual() const;
    bool lEditando() const;
    void abrirCobroTPVauto(const QString& cCodigo, const QString& cNombre);
    TSalidasCampo* oSalidas_ = new TSalidasCampo(this, [this] { return lEditando(); });
};

// The menu entry "FTicketsTPV" and the dialogs of the desk screen.
void INSTALARTPVESCRITORIOQT();
