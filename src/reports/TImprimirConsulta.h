#pragma once
// The printing of a query's rows through a report job: lists, or labels
// with a number of copies per record, and control breaks that call an
// action whenever the key fields change from one record to the next.
#include "base/TValor.h"
#include "reports/TFilasInforme.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TLL;
class TMarrayDataSet;
class TImprimirConsulta;

// The action of a control break: called with the query being printed and
// the report job.
using TAccionRuptura = std::function<void(TImprimirConsulta&, TLL&)>;

class TRuptura {
public:
    // Key: "DOCUMENTO" (the action once at the start), "" (no breaks), or
    // field names joined by "+" (";" inside a part stands for ",").
    TRuptura(TImprimirConsulta* claseQuery, TLL* oLL, const QString& claveRuptura);
    bool isExistRuptura() const { return lActiva; }
    // The action once at the start (also when only designing).
    void inicio();
    // After each advance: the action when any key field differs from the
    // previous record's.
    void checkRuptura();
    void fillAclaves();
    void runProceso();

    TLL* oLL;
    TImprimirConsulta* claseQuery;
    QString claveRuptura;
    QStringList aClaves;
    QList<TValor> aValoresAnt;
    int nLen = 0;
    bool lActiva = false;
};

class TImprimirConsulta {
public:
    // Modes of Imprimir.
    static constexpr int DISENAR = 1;
    static constexpr int PANTALLA = 2;
    static constexpr int IMPRIMIR = 3;

    // The rows to print (not owned).
    TFilasInforme* oFilas = nullptr;

    // Labels per record: a number, or a definition expression over the
    // current record (oMem:field) and the prompt values (aDef[n]).
    QString xEtiquetasImprimir = QStringLiteral("1");
    QList<TValor> aDef;
    // Control breaks.
    QString cClaveRuptura;
    TAccionRuptura bRuptura;
    // One-row data sets whose first row goes to the report as variables.
    QList<const TMarrayDataSet*> aMemPublics;
    // Called with the job before anything is sent.
    std::function<void(TLL&)> bPreImprimir;

    // Prints the rows with the layout. nDestino: DISENAR, PANTALLA or
    // IMPRIMIR; lDialogoDestino asks where to export; a picture type
    // ("PICTURE_BMP" ...) exports silently to cExportPath + cExportFile.
    // Returns the job's result (CANCELADO when the user stopped it).
    int Imprimir(const QString& cLayout = QStringLiteral(".\\informe.lst"), const QString& cTitulo = QStringLiteral("Sin Título"),
                 int nDestino = PANTALLA, bool lEtiquetas = false, bool lDialogoDestino = false,
                 const QString& cExportPath = QString(), const QString& cExportFile = QString(),
                 const QString& cExportType = QString());

    // Labels of the current record (0 or more).
    int etiquetasRegistro(QString* cError = nullptr) const;
    // Records printed by the last Imprimir.
    int nLineas() const { return nLineas_; }
    int nEtiquetas() const { return nEtiquetas_; }

    inline static const QString MSG_SIN_DATOS = QStringLiteral("No hay datos para imprimir");
    inline static const QString MSG_NO_EXISTEN = QStringLiteral("No existen datos a Mostrar!!");

private:
    int nLineas_ = 0;
    int nEtiquetas_ = 0;
};
