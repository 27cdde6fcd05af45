#pragma once
// One report job: the binding between the program's data sets and the report
// engine. Data sets reach the layout as typed variables (and, in lists, also
// fields) named SET.field; a job is opened, fed the fixed data sets, then
// designed or printed record by record into the preview, a printer, a file
// the user picks, or a silent picture export.
#include "reports/TLLexport.h"
#include "reports/TMotorInforme.h"

#include "base/TValor.h"
#include "db/TQuery.h"

#include <QHash>
#include <memory>

class TMarrayDataSet;
class TBackendInformes;
class TCajaProgreso;

// A value as the engine receives it: type constant and text.
struct TValorMotor {
    int nTipo = 0;
    QString cValor;
    bool operator==(const TValorMotor&) const = default;
};

class TLL {
public:
    // Engine type constants.
    static constexpr int TIPO_NUMERICO = 0x08000000;
    static constexpr int TIPO_FECHA = 0x04000000;
    static constexpr int TIPO_LOGICO = 0x02000000;
    static constexpr int TIPO_RTF = 0x01000000;
    static constexpr int TIPO_TEXTO = 0x10000000;
    // Job results.
    static constexpr int RESULTADO_OK = TMotorInforme::OK;
    static constexpr int PAGINA_LLENA = TMotorInforme::PAGINA_LLENA;
    static constexpr int CANCELADO = TMotorInforme::CANCELADO;

    TLL();
    ~TLL();
    TLL(const TLL&) = delete;
    TLL& operator=(const TLL&) = delete;

    void SetTypeList(bool lLista);
    // Opens the job: the temporary folder and the export settings.
    bool NewJob();
    // Closes the job and switches the export off.
    void EndJob();
    // Reads the layout cNameInforme; false (and a message) when it is
    // missing or malformed.
    bool Create();
    void Destroy();
    void SetOption(int nOpcion, int nValor) { aOpciones_[nOpcion] = nValor; }
    void SetPrintOption(int nOpcion, int nValor) { aOpcionesImpresion_[nOpcion] = nValor; }
    void InitOptionDef();
    void NoSeparaFooter() { SetOption(59, 1); }

    // Defines the current record of a data set as variables (and fields).
    void SendRegistro(const TMarrayDataSet& oMem);
    void SendRegistro(const QString& cSet, const QList<TCampoSQL>& aStruct, const QList<TValor>& aFila);
    // Defines and prints the current record; returns the engine's answer
    // (CANCELADO once the user stopped the job).
    int PrintRegistro(const TMarrayDataSet& oMem);
    int PrintRegistro(const QString& cSet, const QList<TCampoSQL>& aStruct, const QList<TValor>& aFila);
    // The engine's print of the first page (lists) or of one label of the
    // last data set sent (labels).
    int Print();
    // Finishes the print and shows the preview; the final result.
    int PrintEnd();
    // Opens the designer on the layout with the names defined so far.
    int Design();
    // Starts the print: destination, first label, progress box. False when
    // the user refused the destination (nResultPrint CANCELADO: nothing was
    // printed) or it could not be opened.
    bool InitBoxProgress(bool lDialogoDestino = false, const QString& cTexto = TEXTO_DESTINO, int nFlags = 0);
    // Refreshes the progress box; true when the user cancelled.
    bool UpdateBoxProgress();
    void reset();
    QString getPathTemp();
    // Renders the layout with a data set into a picture (upper half of the
    // first page, 200 dpi); the picture's bytes, empty when nothing printed.
    // With lDisenar the designer opens instead.
    QByteArray informeJPG(const TMarrayDataSet& oMem, const QString& cInforme, const QString& cTitulo,
                          bool lDisenar = true, const TMarrayDataSet* oMem2 = nullptr);

    // The engine name of a data set's field: UPPER(set, less a 4-character
    // extension when it has a ".") + "." + lower(field).
    static QString nombreVariable(const QString& cSet, const QString& cCampo);
    // The set part of those names: UPPER(set, less a 4-character extension).
    static QString nombreSet(const QString& cSet);
    // The type and text a field value of type letter cTipo is passed with.
    static TValorMotor valorMotor(const TValor& v, const QString& cTipo);
    // The typed value the engine holds for it.
    static TValor valorDesdeMotor(const TValorMotor& v);

    TMotorInforme* motor() const { return hJob.get(); }
    bool lDisenando() const { return lDisenando_; }

    std::unique_ptr<TMotorInforme> hJob;
    TLLexport oExport;
    QString cPathTemp;
    QString cNameInforme;
    QString cNameInformeSinExt;
    QString cTitle;
    bool lList = true;
    int nTypeProject = 2;
    bool lPreview = true;
    bool lAskIniEti = true;
    QString cSeparator = QStringLiteral(".");
    int nTypeBoxProgress = 5;
    bool lWithBoxProgress = false;
    bool lCanceled = false;
    int nResultPrint = 0;
    // Why the output failed, as it says (empty when it did not say).
    QString cErrorSalida;
    int nLineasPrint = 0;
    int nCopias = 1;
    QString cImpresora; // empty: the program's current printer

    inline static const QString TEXTO_DESTINO = QStringLiteral("Elija destino del documento");
    inline static const QString TEXTO_LINEA = QStringLiteral("Imprimiendo línea Nº ");
    inline static const QString TEXTO_PAGINA = QStringLiteral("  Página ");
    inline static const QString DIALOGO_PRIMERA_ETIQUETA = QStringLiteral("PrimeraEtiqueta");
    inline static const QString FILTRO_EXPORTAR =
        QStringLiteral("PDF (*.pdf);;PNG (*.png);;JPEG (*.jpg);;BMP (*.bmp)");
    inline static const QString FILTRO_PDF = QStringLiteral("PDF (*.pdf)");
    inline static const QString TITULO_IMPRIMIR_PDF = QStringLiteral("Imprimir en PDF");

private:
    void definirDiaActual();
    int printCampos(const QString& cSet);

    QHash<int, int> aOpciones_;
    QHash<int, int> aOpcionesImpresion_;
    std::shared_ptr<const TDisenoInforme> diseno_;
    std::unique_ptr<TSalidaPaginas> salida_;
    std::unique_ptr<TCajaProgreso> caja_;
    QString cUltimoSet_;
    bool lDisenando_ = false;
};
