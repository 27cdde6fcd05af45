#pragma once
// "Panel avanzado de CONTABILIDAD" (action "FpanelBalances"), a page of the
// process folder: for a date range, a document mask and with or without the
// opening, regularisation and closing entries, the trial balance of every
// account and group, the ledger of one account, the profit and loss account
// and the balance sheet of a template programme, each in its tab and each
// printable as it is shown.
#include "accounting/TMantBalances.h"
#include "ui/TFormFolder.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TBrowse;
class TDateEdit;
class TEdit;
class TMarrayDataSet;
class TPGconnection;

class TFormBalances : public TFormFolder {
    Q_OBJECT
public:
    TFormBalances(QTabWidget* oFolder, TPGconnection* oCon, int nNivel);
    ~TFormBalances() override;

    enum TCapa { SUMAS = 0, MAYOR = 1, EXPLOTA = 2, BALANCE = 3 };

    TMantBalances oMant;
    TDateEdit* oDesde = nullptr;
    TDateEdit* oHasta = nullptr;
    TEdit* oMascara = nullptr;
    QCheckBox* oSaldoInicial = nullptr;
    QComboBox* oPrograma = nullptr;
    QPushButton* oBtnCalcular = nullptr;
    QTabWidget* oCapas = nullptr;
    // Trial balance
    QButtonGroup* oNivelSumas = nullptr; // ids 1, 2, 3, 4, 9 and 0 (all)
    QComboBox* oGrupo = nullptr;
    QCheckBox* oSoloMovimientos = nullptr;
    QPushButton* oBtnSaldos = nullptr;
    TBrowse* oBrwSumas = nullptr;
    QLabel* oPieSumas = nullptr;
    // Ledger
    QLabel* oBannerMayor = nullptr;
    QCheckBox* oAgrupar = nullptr;
    TBrowse* oBrwMayor = nullptr;
    QLabel* oPieMayor = nullptr;
    // Statements
    QButtonGroup* oNivelExplota = nullptr; // ids 1 to 3
    TBrowse* oBrwExplota = nullptr;
    QButtonGroup* oNivelBalance = nullptr;
    TBrowse* oBrwBalance = nullptr;
    QPushButton* oBtnImprimir = nullptr;
    QPushButton* oBtnSalir = nullptr;

    QList<TFilaBalance> aSumas;
    QList<TFilaMayor> aMayor;
    QList<TFilaEstado> aExplota;
    QList<TFilaEstado> aBalance;
    QString cCuentaMayor;

    // CALCULAR: the trial balance and both statements.
    bool calcSaldos();
    void refrescarSumas();
    // The ledger of the trial balance's current row (full-length accounts only).
    bool mayor();
    void calculaExplota();
    void calculaBalanceSituacion();
    // The visible tab as the report data set "informe" and its companion
    // "oMem_Otros_Datos" (see below), and its report kind.
    TMarrayDataSet datosInforme() const;
    TMarrayDataSet otrosDatos() const;
    QString informeVisible() const;
    void imprimir();
    void verSaldosMes();
    // A typed character on the trial balance (backspace starts again).
    void teclear(const QString& c);

    inline static const QString TITULO = QStringLiteral("Panel avanzado de CONTABILIDAD");
    inline static const QString MSG_CAMBIANDO_EXPLOTA = QStringLiteral("Cambiando Nivel de Pérdidas y Ganancias...");
    inline static const QString MSG_CAMBIANDO_BALANCE = QStringLiteral("Cambiando Nivel del Balance de Situación...");
    inline static const QString MSG_BUSCANDO_MAYOR = QStringLiteral("Buscando extracto de la cuenta: ");
    inline static const QString TEXTO_BANNER_MAYOR = QStringLiteral("Mayor de la cuenta: ");
    inline static const QString AYUDA_IMPRIMIR = QStringLiteral(
        "Imprime la tabla que esté visualizando tal cual se ve,\r\ncon las selecciones y filtros actuales.");
    inline static const QStringList INFORMES{QStringLiteral("xsumassaldos"), QStringLiteral("xmayor"),
                                             QStringLiteral("xexplota"), QStringLiteral("xbalance")};

protected:
    void CreateForm() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TPGconnection* oCon_;
    QString cTexto_;
    void tomarFiltros();
    // The last computation's statement failed: said once; true.
    bool errorConsulta();
    void llenarEstado(TBrowse* oBrw, const QList<TFilaEstado>& a);
    QString textoNivel(QButtonGroup* g) const;
};

void INSTALARBALANCESQT();
