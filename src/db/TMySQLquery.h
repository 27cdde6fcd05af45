#pragma once
// A free SELECT on a connection: its rows kept in a memory dataset
// ("oMemQuery") and shown in a grid with a timing label, or read row by row
// for long prints. Search dialogs, selection screens, the report runner and
// the master/detail relations use it. Values from outside the program go in
// aParams and are bound as $1, $2 ...
#include "base/TValor.h"
#include "db/TMarrayDataSet.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class TPGconnection;
class TQuery;
class TResultset;
class TLL;

// What a query needs of the grid that shows its rows; the screens' grid
// implements it (ui/TBrowseConsulta.h).
class TRejillaConsulta {
public:
    virtual ~TRejillaConsulta() = default;
    // The rows projected onto the grid's columns by their cargo (field
    // names); the grid keeps its own titles.
    virtual void mostrarPorCargo(const TMarrayDataSet& oMem) = 0;
    // The grid's columns become the result's, titled with the column names,
    // and it orders by a clicked header.
    virtual void reiniciar(const TMarrayDataSet& oMem) = 0;
    // The rows under the grid's own column titles (a column without cargo
    // shows the field in its position), ordering by a clicked header.
    virtual void mostrar(const TMarrayDataSet& oMem) = 0;
    virtual void vaciar() = 0;
};

class TMySQLquery {
public:
    explicit TMySQLquery(TPGconnection* oCon);
    ~TMySQLquery();
    TMySQLquery(const TMySQLquery&) = delete;
    TMySQLquery& operator=(const TMySQLquery&) = delete;

    TPGconnection* oMySQLdatasource = nullptr;
    QString cSelect;
    QList<TValor> aParams;           // bound values of cSelect
    std::unique_ptr<TQuery> oQuery;
    std::optional<TMarrayDataSet> oMem; // the rows of the last query that had any
    bool lDatos = false;
    QStringList aFields;             // column names; taken from the result when empty
    TRejillaConsulta* oBrw = nullptr;
    double nSeg = 0;                 // seconds the last statement took
    QStringList aTablesView;
    std::unique_ptr<TResultset> oRS;
    bool lRS = false;                // print from the row reader

    // Printing.
    QString xEtiquetasImprimir = QStringLiteral("1"); // labels per record: a number or an expression
    QList<TValor> aDef;                                // prompt values for that expression
    // Called at the control breaks with this query and the report job.
    std::function<void(TMySQLquery&, TLL&)> bRuptura;
    QString cClaveRuptura;
    // One-row datasets whose first row goes to the report as variables (1 to 5).
    std::array<const TMarrayDataSet*, 5> oMemPublics{};
    std::function<void(TLL&)> bPreImprimir;

    // Runs cSelect and shows it in the grid: with lByCargo the rows go into
    // the grid's columns by cargo, with lReset the grid takes the result's
    // columns, otherwise SetBrowse. No rows empty the grid. A failure shows
    // the error and the statement (RunQueryInc only the error).
    TMySQLquery& RunQuery(TRejillaConsulta* oGrid = nullptr, const std::function<void(const QString&)>& bLabel = {},
                          bool lByCargo = false, bool lReset = false);
    TMySQLquery& RunQueryInc(TRejillaConsulta* oGrid = nullptr,
                             const std::function<void(const QString&)>& bLabel = {}, bool lByCargo = false,
                             bool lReset = false);
    // Runs cSelect through the row reader; oMem becomes a one-row dataset of
    // its first row. False when it failed or returned nothing.
    bool RunQueryRS();
    // Remembers the grid; with rows, gives it them under its own titles.
    void SetBrowse(TRejillaConsulta* oGrid);

    // The timing label: "Tiempo: <seconds>seg. Registros: <rows>".
    QString textoTiempo() const;
    int nRegistros() const { return oMem ? oMem->RecCount() : 0; }

    // Prints the rows (or the reader's rows when lRS) with a layout: a list
    // or labels, control breaks on cClaveRuptura. nDestino 1 opens the
    // designer, 2 the preview, 3 the printer. Without rows: "No hay datos para
    // imprimir" and -99. Returns the report engine's result.
    int Imprimir(const QString& cLayout = QStringLiteral(".\\informe.lst"),
                 const QString& cTitulo = QStringLiteral("Sin Título"), int nDestino = 2, bool lEtiquetas = false,
                 bool lProgreso = false, const QString& cExportPath = QString(), const QString& cExportFile = QString(),
                 const QString& cExportType = QString());

    inline static const QString NOMBRE_MEM = QStringLiteral("oMemQuery");

private:
    TMySQLquery& ejecutar(TRejillaConsulta* oGrid, const std::function<void(const QString&)>& bLabel, bool lByCargo,
                          bool lReset, bool lMostrarSentencia);
};
