#pragma once
// "AEAT SII" (action "util_sii"), a page of the process folder: issued and
// received invoices of a period sent to the tax agency and checked against
// what it holds, a tax id checked against its census, and the year's cash
// collections over 6,000 per customer. Under the letter "C" nothing is sent
// or copied; under "N" no invoice is sent or copied (both store CSVs).
#include "tax/TMantPanelSIISQL.h"
#include "ui/TFormFolder.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TBrowse;
class TDateEdit;
class TEdit;
class TPGconnection;

class TFormPanelSIIsql : public TFormFolder {
    Q_OBJECT
public:
    TFormPanelSIIsql(QTabWidget* oFolder, TPGconnection* oCon, const QString& cPermiso = QString(),
                     const QString& cCarpetaCert = QString());
    ~TFormPanelSIIsql() override;

    enum TCapa { EMITIDAS = 0, RECIBIDAS = 1, NIF = 2, COBROS = 3 };

    TMantPanelSIISQL oMant;
    QPushButton* oEntorno = nullptr; // a flat button: a click switches the environment
    QPushButton* oBtnSalir = nullptr;
    QGroupBox* oGrupoSII = nullptr;
    QLabel* oBanner = nullptr;
    TDateEdit* oDesde = nullptr;
    TDateEdit* oHasta = nullptr;
    TEdit* oSerie = nullptr;
    QPushButton* oBtnSeleccionar = nullptr;
    QPushButton* oBtnEnviar = nullptr;
    QPushButton* oBtnConsultar = nullptr;
    QPushButton* oBtnCopiar = nullptr;
    QTabWidget* oCapas = nullptr;
    TBrowse* oBrwEmitidas = nullptr;
    QLabel* oPieEmitidas = nullptr;
    TBrowse* oBrwRecibidas = nullptr;
    QLabel* oPieRecibidas = nullptr;
    TEdit* oNif = nullptr;
    TEdit* oNombre = nullptr;
    QPushButton* oBtnConsultarNif = nullptr;
    QLabel* oResultadoNif = nullptr;
    TBrowse* oBrwCobros = nullptr;
    QLabel* oPieCobros = nullptr;
    TEdit* oSerieCobros = nullptr;
    QComboBox* oEjercicio = nullptr;
    QPushButton* oBtnCalcular = nullptr;
    QPushButton* oBtnEnviarCobros = nullptr;

    void cambiaEntorno();
    void seleccionar();
    void enviar();
    void consultar();
    void copiar();
    void calcular();
    void consultarNif();
    void refrescar();
    // A click on a header of a grid: its rows by that column, the other way
    // round on a second click.
    void ordenar(int nCapa, int nCol);

    inline static const QString BANNER_EMITIDAS = QStringLiteral("SII Facturas emitidas (ALTAS)");
    inline static const QString BANNER_RECIBIDAS = QStringLiteral("SII Facturas recibidas (ALTAS)");

protected:
    void CreateForm() override;
    void OnInitialize() override;

private:
    void leeControles();
    void cambiaCapa(int n);
    void dobleClick(int nCapa, int nFila);
    // The first time a tab with a grid is shown its columns are fitted.
    void ajustaGrid(int nCapa);
    bool lSoloConsulta_ = false;
    bool lSinCambios_ = false;
    bool lAjustada_[4] = {};
    int nOrden_[4] = {-1, -1, -1, -1};
    bool lAsc_[4] = {true, true, true, true};
};

// The SII panel in the program's menu.
void INSTALARSIIQT();
