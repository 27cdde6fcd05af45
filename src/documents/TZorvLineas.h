#pragma once
// The editable lines grid of a document without its widget: the rows of the
// detail dataset, one column object per field, the current row and column,
// cell access by field name, the edit protocol with the hooks that the
// totals engine and the controllers use, and the per-screen column settings
// kept in table "configlineas". The widget (documents/forms/TZorvLineasQt)
// draws it and sends it keys; tests drive it directly.
//
// Edit protocol: iniciaEdicion runs bPreModiLinea before the cell changes
// (the engine takes the line out of the totals); terminaEdicion validates,
// writes and runs bPostModiLinea (the engine puts the line back). An edit
// that ends refused, cancelled or skipped (lValid) runs bPostModiLinea with
// the cell's value as it now is, so the totals get the line back.
#include "base/TValor.h"
#include "db/TMarrayDataSet.h"
#include "db/TMySQLrelations.h"
#include "documents/TColLineas.h"
#include "documents/TEmpresaDoc.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TMySQLdataset;
class TPGconnection;

// Where the grid is drawn. Every call has a default that does nothing.
class TVistaLineas {
public:
    virtual ~TVistaLineas() = default;
    virtual void filasCambiadas() {}                    // rows added, removed or replaced
    virtual void filaCambiada(int /*nFila*/) {}         // one row's cells
    virtual void cursorMovido(int /*nFila*/, int /*nCol*/) {}
    virtual void estadoCambiado() {}                    // edit mode, columns' flags
    virtual void tomarFoco() {}
    virtual void numLinea(const QString& /*cTexto*/) {} // the line counter strip
};

inline const QString MSG_DESACTIVAR_COLUMNA = QStringLiteral("¿ Desea desactivar la columna ?");
inline const QString MSG_ACTIVAR_COLUMNA = QStringLiteral("¿ Desea ACTIVAR la columna ?");
inline const QString TIT_ELIJA_COLUMNA = QStringLiteral("Elija...");
inline const QString MSG_VALOR_DEFECTO_COLUMNA = QStringLiteral("¿ Desea poner este valor por defecto en la columna ");
inline const QString MSG_RESET_FABRICA_LINEAS =
    QStringLiteral("Debe salir de esta pantalla y volver a entrar para que se restablezcan los valores de fábrica");
inline const QString OPC_ACTIVAR_DESACTIVAR_COL = QStringLiteral("Activar/Desactivar");
inline const QString OPC_VALOR_DEFECTO_COL = QStringLiteral("Valor por defecto");
inline const QString OPC_RESET_FABRICA_COL = QStringLiteral("Reset completo de Fábrica");
inline const QString TIT_NO_SUMAR = QStringLiteral("Error, no se puede sumar");
inline const QString TIT_NO_RENUMERAR = QStringLiteral("Error, no se puede renumerar");
inline const QString MSG_COLUMNA_NO_CARGO =
    QStringLiteral("Error grabando una columna definida, que no está en el cargo del Browse");
inline const QString CAUSA_ADDLINEA = QStringLiteral("AddLinea");
inline const QString CAUSA_MENUINICIO = QStringLiteral("MenuInicio");

class TZorvLineas : public TRejillaRelacion {
public:
    using TGancho = std::function<bool(TZorvLineas&)>;
    using TGanchoCol = std::function<bool(TZorvLineas&, TColLineas&)>;
    using TGanchoPostModi = std::function<bool(TZorvLineas&, const QString& cCampo, const TValor& uValor)>;
    using TGanchoSalta = std::function<bool(TZorvLineas&, bool lReset, const QString& cCausa)>;
    // Methods of the form reached by name from the columns.
    using TMetodoValid = std::function<bool(TColLineas&, TValor&)>;
    using TMetodoBoton = std::function<void(TColLineas&)>;
    enum class TAccionConfig { ActivarDesactivar, ValorDefecto, Reset };

    // Over a detail dataset (its structure; saveBrwToDataset writes its buffer).
    explicit TZorvLineas(TMySQLdataset* oDataSet, TEmpresaDoc oEmpresa = EMPRESADOC());
    // Over a structure alone.
    explicit TZorvLineas(const TEstructura& aStruct, TEmpresaDoc oEmpresa = EMPRESADOC());
    ~TZorvLineas() override;
    TZorvLineas(const TZorvLineas&) = delete;
    TZorvLineas& operator=(const TZorvLineas&) = delete;

    // ------------------------------------------------------------ set-up
    // The fields the browse shows, in browse order (its columns' cargos).
    void setCargosBrowse(const QStringList& aCargos);
    // Makes the columns, applies the stored settings, starts read-only.
    void Create();
    void createCols();

    // ------------------------------------------------------- edit mode
    void enableEdit();
    void disableEdit();
    bool isEnabled() const { return lEditEnable; }
    // An existing document is being edited (header in edit, not new).
    bool isModiLineas() const;
    void setModiPermitidas(bool lAplicar);
    void setModiPermitidasON() { setModiPermitidas(true); }
    void setModiPermitidasOFF() { setModiPermitidas(false); }

    // ------------------------------------------------------------- rows
    bool add();
    bool insert();
    bool del();
    void dupliLinea();
    void setLineaBlank();
    int addLinInValid();
    TFila blank() const;
    void zap();
    int getNumFilas() const { return int(aFilas_.size()); }
    int RecCount() const { return getNumFilas(); }
    int recno() const { return nAt_; }
    void goTo(int nFila);
    // A cell chosen with the mouse (browse column from 1).
    void goCelda(int nFila, int nColBrw);
    int nColAt() const { return nColAt_; }
    // A stable number of the row (kept while rows are inserted and deleted
    // around it), and whether the grid made it (a blank row, a copy) rather
    // than receiving it with the document.
    quint64 idFila(int nFila) const;
    bool lFilaNueva(int nFila) const;
    // The row that cell access by name reaches (the explicit row while set).
    int filaProceso() const { return lNorefreshSetValueCOL ? nLineaSetValueProcesada : nAt_; }
    const QList<TFila>& aFilas() const { return aFilas_; }
    // Position of a field in the row (from 0), -1 when the row has none; and
    // the cell of a row (from 1) by that position, read and written without
    // marking or redrawing anything (for code that walks every row).
    int nCampo(const QString& cCampo) const;
    TValor celda(int nFila, int nCampo) const;
    const TValor& celdaRef(int nFila, int nCampo) const; // a Nulo when out of range
    void ponerCelda(int nFila, int nCampo, const TValor& v);
    void ponerCelda(int nFila, int nCampo, TValor&& v);
    // The highest row number given so far (rows made later have higher ones).
    quint64 ultimoId() const { return nUltimoId_; }
    // Redraws one row (from 1), or every row with 0, after such writes.
    void redibujar(int nFila = 0);

    // ---------------------------------------------------------- cursor
    void GoRight();
    void GoLeft();
    void GoDown();
    void GoUp();
    void goFirst();
    void setFocus();
    // The row-change hook (the browse's change event).
    void saltaFila(bool lReset = false, const QString& cCausa = QString());

    // ----------------------------------------------------------- edits
    // Starts editing the current cell: false when the grid, the row or the
    // column does not allow it. Runs bPreModiLinea.
    bool iniciaEdicion();
    // Ends it with the typed value: validation, write, bPostModiLinea, move
    // right. False when the value was refused (the cell stays as it was).
    bool terminaEdicion(const TValor& uValor);
    // Ends it without a value (Esc, focus lost).
    void cancelaEdicion();
    bool celdaAbierta() const { return oColEditando_ != nullptr; }
    // The button of an edit-type-2 column (also the key "¡").
    bool pulsaBoton();
    void setNovalid() { lValid = false; }

    // -------------------------------------------------- cells by name
    TValor get(const QString& cCampo) const;
    // Marks the grid modified, writes the cell, redraws the row.
    void set(const QString& cCampo, const TValor& v);
    void setValueCol(const QString& cCampo, const TValor& v = TValor());
    TValor getValueCol(const QString& cCampo) const { return get(cCampo); }
    TValor getValueColByFila(const QString& cCampo, int nFila = 1) const;
    TValor getValueColLineaAnterior(const QString& cCampo) const;
    QList<TValor> getAvalueCol(const QString& cCampo) const;
    TValor getValueColFilaByName(const QString& cCampo, int nFila) const { return getValueColByFila(cCampo, nFila); }
    TDecimal sumField(const QString& cCampo) const;
    void renumeraField(const QString& cCampo, int nInicio = 1);
    int delVacioCampo(const QString& cCampo);
    int getNumFilaIsExistValue(const QString& cCampo, const TValor& v) const;
    bool isDupliValue(const QString& cCampo, const TValor& v) const { return getNumFilaIsExistValue(cCampo, v) > 0; }
    int getNumVecesExistValue(const QString& cCampo, const TValor& v) const;
    int getNumVecesExistTwoValues(const QString& cCampo1, const TValor& v1, const QString& cCampo2,
                                  const TValor& v2) const;
    // Rebuilds the dataset's buffered rows from the grid (when modified).
    bool saveBrwToDataset();
    bool saveBrwToDataset(TMarrayDataSet& oDestino);

    // --------------------------------------------------------- columns
    void enableCol(const QString& cCampo);
    void disableCol(const QString& cCampo);
    bool isEnableCol(const QString& cCampo) const;
    void setDefaultValueCol(const QString& cCampo, const TValor& v);
    TValor getDefaultValueCol(const QString& cCampo) const;
    int nColByNameField(const QString& cCampo) const; // browse column, 0 when not shown
    TColLineas* getColByNameField(const QString& cCampo) const;
    TColLineas* getColBrowseByNameField(const QString& cCampo) const; // only a shown one
    TColLineas* getOcol(int nColBrw) const;                            // by browse column
    TColLineas* findCol(const QString& cCampo) const { return getColByNameField(cCampo); }
    TColLineas* colActual() const { return getOcol(nColAt_); }
    const std::vector<std::unique_ptr<TColLineas>>& aCols() const { return aCols_; }
    QStringList cargosBrowse() const { return aCargos_; }

    void setModified(bool l = true) { lModified_ = l; }
    bool getModified() const { return lModified_; }

    // -------------------------------------------- per-screen settings
    bool saveStateCols();
    void restoreStateCols();
    bool resetFabricaLineas();
    // The change chosen in the grid's menu on a browse column.
    bool ConfigColumna(TAccionConfig nAccion, int nColBrw);
    QByteArray getValuesConfLineas() const;
    QString cClaveConfig() const { return cNameLineasConfig.isEmpty() ? cNameLineas : cNameLineasConfig; }

    // ----------------------------------------------------- line counter
    void setNumLineaON() { lShowNumLinea = true; }
    void showNumLinea();
    void resetNumLinea();
    QString textoNumLinea() const;

    // --------------------------------------------------------- binding
    // TRejillaRelacion: every field of the row, so that a save writes them all.
    QStringList cargos() const override;
    QList<TFila> filas() const override { return aFilas_; }
    void setFilas(const QList<TFila>& aFilas) override;
    void refrescado() override;

    // Public members the forms and controllers set.
    bool lValid = true;
    TMySQLdataset* oDataSet = nullptr;
    TVistaLineas* oBrw = nullptr;
    QString cNameLineas;
    QString cNameLineasConfig;
    QList<TPropColumna> aPropColumns;
    bool lActivoRefresh = true;
    bool lNorefreshSetValueCOL = false;
    int nLineaSetValueProcesada = 1;
    QHash<QString, int> aHashCol; // upper-case field name -> browse column
    TGancho bPreDelLinea, bPostDelLinea, bPreAddLinea, bPostAddLinea, bPreInsLinea, bPostInsLinea, bPermiteDelLinea;
    TGanchoCol bPreModiLinea, bWhen;
    TGanchoPostModi bPostModiLinea;
    TGanchoSalta bSaltaFila;
    QStringList aColsModiPermitidas;
    bool lDisableSaltaLineaInADD = false;
    TMySQLdataset* oDatasetPadre = nullptr;
    bool lEvalPostedit = true;
    // True only while bPostModiLinea runs for an edit that was accepted and
    // written (not refused, cancelled or skipped).
    bool lEdicionAceptada = false;
    TPGconnection* oSQLConfigLineas = nullptr; // configuration connection (the program's by default)
    QStringList aColsConfiguradas;
    bool lShowNumLinea = false;
    // Methods of the form by name (lower case; use setMetodo / setMetodoBoton).
    QHash<QString, TMetodoValid> aMetodos;
    QHash<QString, TMetodoBoton> aMetodosBoton;
    void setMetodo(const QString& cNombre, TMetodoValid f) { aMetodos.insert(cNombre.trimmed().toLower(), std::move(f)); }
    void setMetodoBoton(const QString& cNombre, TMetodoBoton f)
    {
        aMetodosBoton.insert(cNombre.trimmed().toLower(), std::move(f));
    }
    TEmpresaDoc oEmpresa;
    // Colours of the selected cell and of a read-only grid.
    int nClrSelTxt = RGBCOLOR(255, 255, 255);
    int nClrSelPane = RGBCOLOR(255, 0, 0);
    int nClrDisTxt = RGBCOLOR(0, 0, 0);
    int nClrDisPane = RGBCOLOR(192, 192, 192);

private:
    void iniciar(const TEstructura& aStruct);
    TFila filaEnBlanco() const;
    quint64 nuevoId() { return ++nUltimoId_; }
    void anadirFila(int nPos, TFila fila, bool lNueva);
    void quitarFila(int nPos);
    void moverA(int nFila, int nCol, bool lDisparaSalto = true);
    bool colEditable(int nColBrw) const;
    int primeraColEditable() const;
    bool hayColEditable() const;
    void avisarFila(int nFila);
    void avisarFilas();
    void avisarCursor();
    void mensajeTipo(const TColLineas& c, const QString& cTitulo) const;
    static bool igualValor(const TValor& a, const TValor& b);

    bool lEditEnable = false;
    std::vector<std::unique_ptr<TColLineas>> aCols_;
    TEstructura aStruct_;
    QHash<QString, int> aPosCampo_; // upper-case name -> position from 0
    QStringList aCargos_;
    QList<TFila> aFilas_;
    QList<quint64> aIds_;
    QList<bool> aNuevas_;
    quint64 nUltimoId_ = 0;
    int nAt_ = 0;
    int nColAt_ = 0;
    bool lModified_ = false;
    TColLineas* oColEditando_ = nullptr;
    int nFilaEditando_ = 0;
    bool lSaltaSuspendido_ = false;
    // Editable flags kept while the allowed-columns restriction is applied.
    QHash<QString, bool> aEditablesGuardados_;
    bool lRestriccion_ = false;
};
