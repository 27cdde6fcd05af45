#pragma once
// The controller of the search dialogs (TFormBusca). It builds a SELECT
// over the table's view, or over a custom query of the dialog, from the
// filter controls or from the free text of the advanced search, shows the
// result in the grid and, on acceptance, positions the screen's dataset on
// the chosen row and gives it the result for next/previous navigation.
//
// Every value the user typed is bound ($1, $2 ...); LIKE patterns escape
// "%", "_" and "\".
#include "base/TValor.h"
#include "db/TCondicionBusca.h"
#include "db/TMySQLquery.h"
#include "ui/TBrowseConsulta.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QPushButton;
class QToolButton;
class TBrowse;
class TBusca;
class TEdit;
class TFormBusca;
class TMySQLdataset;
class TPGconnection;

// One filter control bound to a column.
struct TControlBusca {
    int nControl = 0;
    QPointer<QWidget> oControl;
    QString cNombreField;
    TValor valorBlank;
    int nTypeCombo = -2; // -3 item number, -2 item text, k > 0 first k characters
};

// The filter controls of a search dialog and the WHERE clause they make.
// An edit, combo box or check box takes part when its cargo (its object
// name) holds the column, see CARGOBUSCA.
class TControls {
public:
    TControls(TBusca* oParent, TMySQLdataset* oTabla);

    TBusca* oParent;
    TMySQLdataset* oTabla;
    QList<TControlBusca> aControles; // in binding order

    void AddControls(const QList<QWidget*>& aLista);
    // " WHERE ..." with the values appended to aParams; empty without filters.
    QString WhereFromCtrls(QList<TValor>& aParams) const;
    QList<TFiltroBusca> filtros() const;
    // The empty value of a column: blanks of its length for a text, the
    // empty date, 0, false, or an empty text for memo and byte columns.
    TValor BlankField(const QString& cColumna) const;
    // A control's value as the filter reads it.
    TValor ValueDev(const TControlBusca& c) const;
    // The value into the edit or date edit bound to the column.
    bool VarPutByName(const QString& cColumna, const TValor& valor);
    // The items of the combo box bound to the column, after an empty first item.
    bool AsignArray(const QString& cColumna, const QStringList& aItems);
    const TControlBusca* controlDe(const QString& cColumna) const;

    inline static const QString MSG_FALTA_CARGO = QStringLiteral("Error falta cargo en algún control");
};

class TBusca : public QObject {
    Q_OBJECT
public:
    // oCon: the company connection the searches run on.
    TBusca(TFormBusca* oForm, TPGconnection* oCon);
    ~TBusca() override;

    TFormBusca* oForm;
    TPGconnection* oCon;
    TBrowse* oBrowse = nullptr;
    TMySQLdataset* oTabla = nullptr;
    TMySQLquery oQuery;
    std::unique_ptr<TControls> oControls;
    QPushButton* oBtnOk = nullptr;
    QPushButton* oBtnCancel = nullptr;
    QPushButton* oBtnBusca = nullptr;
    QPushButton* oBtnAvanza = nullptr;
    TEdit* oEditAvanza = nullptr;
    QToolButton* oBtnTeclado = nullptr;

    QString cTabla;
    QString cBusca1; // the free text
    QString cBusca2;
    QString cOrder;  // ORDER BY list
    QStringList aOrder;
    QString cQueryBusca;                        // custom query with "#cwhere#", or empty
    QString cSelectBusca = QStringLiteral("*"); // the grid's columns
    QList<int> aTam;                            // column widths
    QStringList aBold;                          // columns in bold
    // A condition of the dialog's own (not a filter control: a check box
    // that widens the search, say), ANDed to the filters' search; its values
    // are appended to aParams. Empty text: none.
    std::function<QString(QList<TValor>& aParams)> bCondicion;

    // Grid columns the table does not hold as shown, by cargo: the SQL
    // expression that gives them, where "#vista#" stands for the table or
    // view searched.
    QHash<QString, QString> aColumnasSQL;
    // The SELECT list of a search over cVista: the grid's columns, computed
    // ones by their expressions.
    QString listaSelect(const QString& cVista) const;
    inline static const QString MARCA_VISTA = QStringLiteral("#vista#");

    // The statement and bound values of the last search.
    QString cSqlUltima;
    QList<TValor> aParamsUltima;

    // The keyboard button is shown on touch screens and in technician mode
    // (the shell sets both at start-up); bTeclado switches the floating
    // keyboard on and off.
    inline static bool lMostrarTeclado = false;
    inline static std::function<void(QWidget*)> bTeclado;

    // Prepares the dialog (after its controls exist) and returns itself.
    TBusca* Create();
    void addControls(const QList<QWidget*>& aLista);
    void Buscar(bool lAvanzada = false);
    void BuscarAvanzada() { Buscar(true); }
    void buscarPersonalizado(bool lAvanzada);
    void SetOrder();
    void setBusca1();
    bool gotoId();
    void clickOK();
    // Acceptance calls this operation with the dataset, after closing.
    void setOk(QObject* oFormOK, const QString& cNameMetodoOK);
    void setOk(std::function<void(TMySQLdataset*)> bOk);
    void execOk();
    void setAutoSize();
    void adjustBrowse();
    // The condition of the advanced search over the dataset's text columns
    // (the values appended to aParams).
    QString BuildCadBusca(TMySQLdataset* oDs, const QString& cTexto, QList<TValor>& aParams) const;

    // The chosen row's values by the grid's columns, and every row.
    QVariantList filaElegida() const;
    QList<QVariantList> filasResultado() const;
    // The id of a grid row (from 1): its "id" column, wherever it stands.
    long long idFila(int nFila) const;

    inline static const QString MSG_SIN_DATOS = QStringLiteral("No existen datos que cumplan la búsqueda");
    inline static const QString MARCA_WHERE = QStringLiteral("#cwhere#");
    inline static const QString CAMPO_ID = QStringLiteral("id");

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ejecutar(const QString& cSql, const QList<TValor>& aParams);
    bool posicionar();
    void estilizarBrowse();

    std::unique_ptr<TMySQLdataset> oTablaPropia;
    TBrowseConsulta oRejilla;
    QPointer<QObject> oFormOK;
    QString cNameMetodoOK;
    std::function<void(TMySQLdataset*)> bOk;
    int nColOrden = -1;
};

// The generic search reached through the user-interface port as
// "busca": datos "tabla", "titulo", "columnas" (a list of maps with
// "titulo", "campo", "ancho"; the first column is the id), "orden", and
// optionally "consulta" (a query with "#cwhere#"); on acceptance "fila" (the
// chosen row's values) and "id".
int DIALOGOBUSCA(QVariantMap& datos, TPGconnection* oCon);
