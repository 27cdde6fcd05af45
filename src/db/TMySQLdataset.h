#pragma once
// One open table (or filtered view of a table) on one connection: the
// current row in a record buffer, moves in the order of a key, finds by SQL
// conditions, and writes of the current row by its "id" with hooks before
// and after each write. Screens bind to it through TEnlaceControles and
// TRelacionesDataset (the binding layer implements them) and may listen to
// its changes; logical record locks (TSQLlock) guard edits.
//
// Moves are keyset queries on the key expression plus "id", which an index
// on that same expression serves (made on first use, outside transactions),
// so that a move costs one statement whatever the size of the table.
#include "db/TCacheSQLstruct.h"
#include "db/TLotePG.h"
#include "db/TMarrayDataSet.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TPGconnection;
class TQuery;
class TProceso;
class TMySQLdataset;

// The controls bound to a dataset (the binding layer). Every call has a
// default that does nothing, so a dataset works without any.
class TEnlaceControles {
public:
    virtual ~TEnlaceControles() = default;
    virtual void cargar() {}              // controls take the buffer's values (after a move)
    virtual void editar(bool /*lAppend*/) {}
    virtual void cancelar() {}            // controls reload the row
    virtual void blanquear() {}
    // The row-writing step of Save: moves the controls' values into the
    // buffer and writes the row through AppendReg(true) / ReplaceReg(true)
    // as it decides; true when it did not fail. Without controls the dataset
    // writes the row itself.
    virtual bool grabar(TMySQLdataset& ds) = 0;
    // A field's value as its bound control holds it while editing.
    virtual std::optional<TValor> valor(const QString& /*cCampo*/) const { return std::nullopt; }
    // Puts a value into the bound control while editing; false when no control takes it.
    virtual bool ponerValor(const QString& /*cCampo*/, const TValor& /*v*/) { return false; }
};

// The detail datasets of a master (master/detail relations).
class TRelacionesDataset {
public:
    virtual ~TRelacionesDataset() = default;
    virtual void refrescar() {}                // after every move of the master
    virtual void editar() {}
    virtual void anadir() {}
    virtual void cancelar() {}
    virtual void blanquear() {}
    virtual bool grabar(bool /*lAppend*/) { return true; } // inside the master's write transaction
    virtual bool borrar() { return true; }                 // inside the master's delete transaction
    virtual int nElementos() const { return 0; }           // detail rows, for the progress window
    virtual bool lModified() const { return false; }
    // The detail datasets, whose loaded rows are locked with the master's.
    virtual QList<TMySQLdataset*> datasets() const { return {}; }
    // The statements the next refrescar() reads the details with, foreseen
    // from the master's buffer as it is now.
    virtual QList<TLecturaSQL> lecturas() const { return {}; }
};

class TMySQLdataset {
public:
    enum class TCambio { Movido, Editando, Anadiendo, Cancelado, Grabado, Borrado, Blanqueado };
    using TGancho = std::function<bool(TMySQLdataset&)>;
    using TOyente = std::function<void(TMySQLdataset&, TCambio)>;

    TMySQLdataset(TPGconnection* oCon, const QString& cTabla);
    ~TMySQLdataset();
    TMySQLdataset(const TMySQLdataset&) = delete;
    TMySQLdataset& operator=(const TMySQLdataset&) = delete;

    // ------------------------------------------------------------- opening
    // Reads the structure (once per process and schema), sets the order to
    // "id", makes the filtered view when a filter is set and joins the
    // connection's current table group. False when the table does not exist.
    bool Open();
    bool lOpen() const { return lOpen_; }
    void Struct(); // blank buffer over the structure
    TPGconnection* oMySQLdatasource() const { return oCon_; }
    TQuery& oQuery() { return *oQuery_; }
    QString cName() const { return cName_; }
    QString cView() const { return cView_; }
    // False (after a stop message) when the filtered view cannot be made:
    // the dataset then reads and writes nothing rather than the whole table.
    bool SetView();

    // ---------------------------------------------------------- structure
    int nFieldByName(const QString& c) const; // 1-based, 0 when absent
    int FieldPos(const QString& c) const { return nFieldByName(c); }
    bool FieldExist(const QString& c) const { return nFieldByName(c) > 0; }
    TMdataSetField* oFieldByName(const QString& c) { return oMemDataReg.oFieldByName(c); }
    QString FieldName(int n) const;
    QString FieldType(int n) const;
    int FieldLen(int n) const;
    int FieldDec(int n) const;
    int FieldCount() const { return int(aFields_.size()); }
    const QStringList& aFields() const { return aFields_; }
    const TEstructura& aFieldsInfo() const { return aFieldsInfo_; }
    void SetDefaultValue(const QString& cCampo, const TValor& v);
    TValor getDefaultValue(const QString& cCampo) const;

    // -------------------------------------------------------------- fields
    // By name (any case). While editing, a bound control's value wins. An
    // unknown name throws TErrorCampo (1004 read, 1005 assignment); assigning
    // "DEFAULT" + a column sets that column's default value.
    TValor get(const QString& cCampo) const;
    void set(const QString& cCampo, const TValor& v);
    // Several fields, each as set().
    void setCampos(std::initializer_list<std::pair<QString, TValor>> aCampos)
    {
        for (const auto& [c, v] : aCampos)
            set(c, v);
    }
    TValor fieldGet(int n) const { return oMemDataReg.fieldGet(n); }
    void fieldPut(int n, const TValor& v);
    bool isValueModified(const QString& cCampo) const; // buffer differs from the row as loaded

    // --------------------------------------------------------------- moves
    bool LoadReg(long long nId);       // the row of that id; nothing changes when there is none
    bool LoadReg() { return LoadReg(nRecno_); }
    bool Goto(long long nId) { return LoadReg(nId); }
    long long Recno() const { return nRecno_; }
    bool Eof() const { return lEof_; }
    bool Bof() const { return lBof_; }
    long long Skip(long long n = 1);   // returns Recno
    bool GoTop();
    bool GoBottom();
    long long Reccount(bool lLast = false); // rows, or the id of the last row in key order
    long long LastRec() { return Reccount(true); }
    // Key of the navigation order: field names separated by ","; empty is
    // "id". Returns the previous key; with lReload the current row is read again.
    QString OrdSetFocus(const QString& cKey = QString(), bool lReload = true);
    QString cOrdSetFocus() const { return cOrdSetFocus_; }
    const QStringList& aClaveAct() const { return aClaveAct_; }
    QString uClaveAct() const { return uClaveAct_; }
    // The text of one key field of the current row as Seek expects it:
    // texts trimmed, numbers with leading zeros to the field's length, dates
    // yyyy-mm-dd, logicals T/F.
    QString uValClave(const QString& cCampo) const;
    QString uValClave() const; // the whole key of the current row
    QString BuildConcat(bool lWithId = true) const;
    void ActionsMove();

    // Selection mode: moves over a fixed list of ids.
    void setAskip(const QList<long long>& aIds);
    void resetAskip();
    const QList<long long>& getAskip() const { return aSkipID_; }
    bool getlSkipID() const { return lSkipID_; }
    void setSkipIndex(int n) { nSkipIndex_ = n; }
    int getSkipIndex() const { return nSkipIndex_; }

    // ------------------------------------------------------------- finding
    // The key is compared with the key expression (bound, never spliced).
    // Exact, or with lSoft the first row at or after it. Not found: goes to
    // the bottom unless lNoMove.
    // lSoft not given: the process-wide setting lSoftSeekDefecto.
    bool Seek(const QString& cKey, std::optional<bool> lSoft = std::nullopt, bool lNoMove = false);
    bool ForcedSeek(const QString& cKey) { return Seek(cKey, false, true); }
    inline static bool lSoftSeekDefecto = false;
    // Conditions are SQL text of the program; values from outside go in
    // aParams as $1, $2 ... (bound).
    bool Locate(const QString& cFields = QStringLiteral("*"), const QString& cWhere = QString(),
                bool lNoMove = false, bool lAll = false, const QList<TValor>& aParams = {});
    bool SQLSeek(const QString& cWhere, const QList<TValor>& aParams = {})
    {
        return Locate(QString(), cWhere, true, false, aParams);
    }
    long long count(const QString& cWhere = QString(), const QList<TValor>& aParams = {});
    // The last column of the highest row by cField; 0 when none.
    TValor LastValue(const QString& cField, const QString& cWhere = QStringLiteral(" 1=1 "),
                     const QList<TValor>& aParams = {});
    QList<TValor> LastValues(const QString& cFields, int nValues, const QString& cWhere = QStringLiteral(" 1=1 "),
                             const QList<TValor>& aParams = {});
    TValor getValorField(const QString& cField, const QString& cWhere, const QList<TValor>& aParams = {});
    // Every row of the condition into the record buffer.
    TMarrayDataSet& SetFilter(const QString& cWhere = QStringLiteral("id>0"), const QString& cOrder = QString(),
                              const QList<TValor>& aParams = {});
    // The statements LoadReg (nId) and SetFilter read with: a caller that
    // knows what it is about to read sends them together (TLecturasJuntas).
    TLecturaSQL lecturaFila(long long nId) const;
    TLecturaSQL lecturaFiltro(const QString& cWhere, const QString& cOrder, const QList<TValor>& aParams = {}) const;
    TLecturaSQL lecturaLocate(const QString& cFields, const QString& cWhere, bool lAll,
                              const QList<TValor>& aParams = {}) const;

    // ------------------------------------------------------------- writing
    bool Edit();   // bPreEdit, then the logical lock; true when locked
    void AddNew(); // append mode with a blank buffer, editing
    void Append(); // append mode with a blank buffer, not editing
    void Blank();
    void Cancel();
    // The transaction (joining an open one), the table group's locks,
    // details first, then the row; false when anything failed (then all is
    // rolled back). modified, when given, replaces the modified flag.
    bool Save(std::optional<bool> lTrans = std::nullopt, bool lShowErrors = true,
              std::optional<bool> lModified = std::nullopt);
    bool ReplaceReg(bool lForce = false);  // UPDATE of the current row by id
    bool AppendReg(bool lNoReload = false); // INSERT of every row of the buffer
    bool Delete(long long nId = 0);        // false when nothing was deleted
    long long Insert_Id() const { return nInsertId_; }
    bool lock();
    void unLock();
    bool isLock(long long nId);
    bool filLock();
    void filUnLock();
    bool zap();    // TRUNCATE ... RESTART IDENTITY
    bool vacuum(); // VACUUM FULL
    void zapMemDataReg() { Struct(); }
    void appendMemDataReg();

    // ------------------------------------------------------------- copying
    // Every column but "id" of the current row into the destination's
    // buffer by name; aMap holds {destination name, source name} pairs.
    void copyRegistroToMemDataset(TMySQLdataset& oDest, bool lZap = true,
                                  const QList<QPair<QString, QString>>& aMap = {}) const;
    void copyRegistroToMemDataset(TMarrayDataSet& oDest, bool lZap = true,
                                  const QList<QPair<QString, QString>>& aMap = {}) const;
    void copyAllRegistrosToMemDataset(TMySQLdataset& oDest, const QList<QPair<QString, QString>>& aMap = {}) const;
    // Text copies of the table (every column but "id") in PostgreSQL's COPY
    // text form ("txt") or CSV ("csv"): the file cDir + table + "-bckcopy." +
    // ext, on this computer (default folder: the data folder). The statement
    // is also written to "Query-COPY.txt". copyFROM appends the file's rows.
    bool copyTO(const QString& cDir = QString(), const QString& cExt = QStringLiteral("txt"));
    bool copyFROM(const QString& cDir = QString(), const QString& cExt = QStringLiteral("txt"));
    std::unique_ptr<TMySQLdataset> clone() const;
    bool ping();

    // --------------------------------------------------- state and binding
    TMarrayDataSet oMemDataReg;  // the record buffer
    TMarrayDataSet oMemDataOrig; // the row(s) as loaded
    TEnlaceControles* oControls = nullptr;     // not owned
    TRelacionesDataset* oRelations = nullptr;  // not owned
    std::shared_ptr<TProceso> oProceso;
    TMySQLdataset* oDataSetPadre = nullptr;
    int nLineaProcesaBrowse = 0;

    bool lEdit = false;
    bool lAppend = false;
    bool lModified = false;
    bool lModifiedNoFantasma = false;
    bool lLock = false;
    bool lView = true;
    QString cViewExp;
    QString cViewExpLocal;
    bool lAddProceso = true;
    bool lSave = true;
    bool lDelete = true;
    bool lAutoRefresh = true;
    bool lMeter = false;
    bool lSinControles = false;
    bool lUpdLinked = true;
    QString cAliasControl;
    QString cMsgErrorModi;
    QString cMsgErrorModiHD;
    bool lModifiedRelations() const { return oRelations && oRelations->lModified(); }

    // Hooks: an empty one counts as true; a false "pre" hook cancels.
    TGancho bSkip, bPreSave, bPostSave, bPreSaveRelations, bPreDelete, bPostDelete, bPreEdit;
    std::function<void(TMySQLdataset&)> bPostBlank;
    std::function<bool(TMySQLdataset&, TPGconnection&)> bDupliAction;
    // Inside a transaction an insert runs under a savepoint, so that a failed
    // one leaves the transaction usable (relations go on with their other
    // details). A caller that ends its transaction at the first failure
    // turns it off; with a duplicate-key slot the savepoint stays, for the retry.
    bool lSavepointAlInsertar = true;
    // A one-row insert whose unique key is already taken writes nothing and
    // says so through lConflicto() instead of failing: the transaction goes
    // on without a savepoint (a number allocator then tries the next one).
    bool lInsertarSinConflicto = false;
    bool lConflicto() const { return lConflicto_; }

    // Listeners of moves and edits (screens, browses); returns an id for quitarOyente.
    int addOyente(const TOyente& f);
    void quitarOyente(int nId);

    // Name of the navigation index made for a key expression of a table.
    static QString nombreIndice(const QString& cTabla, const QString& cExpresion);

    inline static const QString TITULO_ATENCION_SEL = QStringLiteral("¡Atención!");
    inline static const QString MSG_ULTIMO_SEL = QStringLiteral("Último de los registros seleccionados");
    inline static const QString MSG_PRIMERO_SEL = QStringLiteral("Primero de los registros seleccionados");
    inline static const QString MSG_MODI_BORRADO =
        QStringLiteral("No se ha podido modificar un registro porque otro usuario lo ha eliminado");
    inline static const QString MSG_BORRADO_BORRADO =
        QStringLiteral("No se ha podido eliminar un registro porque otro usuario ya lo había eliminado");
    inline static const QString MSG_SIN_DATASOURCE = QStringLiteral("No ha asociado a la tabla un Datasource");
    inline static const QString TITULO_ERROR_GRAVE = QStringLiteral("Error grave");
    inline static const QString MSG_SIN_TABLA = QStringLiteral("No existe la tabla [%1]");
    inline static const QString MSG_SIN_VISTA = QStringLiteral("No se ha podido preparar la consulta de la tabla [%1]");
    inline static const QString MSG_TIPO_SEEK = QStringLiteral("Error Interno, Type en Seek Erróneos");
    inline static const QString MSG_WARNING_1045 =
        QStringLiteral("Se ha producido un WARNING 1045 al borrar, llame al Dpto. Técnico");
    inline static const QString TITULO_IMPORTANTE = QStringLiteral("Importante");
    // Where UPDATE statements are written, with secret columns masked.
    inline static const QString FICHERO_LOG_SQL = QStringLiteral("LogSQL.txt");

private:
    friend class TSQLlock;
    // One statement of this dataset; alerts of a failure follow the connection's setting.
    bool consulta(const QString& cSql, const QList<TValor>& aParams = {});
    QString selectFila() const;          // "SELECT *, <key> AS zk FROM <view>"
    QString claveOrden(bool lDesc) const; // "<key>, id" or "<key> DESC, id DESC"
    bool cargarResultado(int nFila);     // the result's row into the buffer
    long long vecino(bool lSiguiente);   // id of the next/previous row in key order, 0 when none
    void notificar(TCambio c);
    void asegurarIndice();
    void blanquearBuffer();
    QString expresionCampo(const TCampoSQL& c, bool lEnCompuesta) const;
    // *lIlegible (when given) says that a date could not be read: the
    // alert is shown and the caller keeps the stored value.
    TValor valorParaSQL(const TValor& v, const TCampoSQL& c, bool* lIlegible = nullptr) const;
    void escribirLog(const QStringList& aColumnas, const QList<TValor>& aValores);
    bool grabarPropio();
    // The buffer's rows as one array parameter per column, for
    // "unnest($1::text[], ...)"; empty when a column cannot go that way.
    QString insercionPorColumnas(QList<TValor>& aParams) const;
    bool ejecutarConSavepoint(const QString& cSql, const QList<TValor>& aParams, bool lSilencioso);
    bool llamar(const TGancho& g) { return !g || g(*this); }

    TPGconnection* oCon_ = nullptr;
    std::unique_ptr<TQuery> oQuery_;
    QString cName_;
    QString cView_;
    bool lOpen_ = false;
    bool lVistaFallida_ = false; // the filtered view could not be made: nothing is read or written
    long long nRecno_ = 1;
    bool lEof_ = false;
    bool lBof_ = false;
    QStringList aFields_;
    TEstructura aFieldsInfo_;
    std::shared_ptr<const TEstructuraTabla> oEstructura_;
    QString cOrdSetFocus_;
    QStringList aClaveAct_;
    QString cClave_;       // the key expression in SQL ("id" for the id order)
    bool lSoloId_ = true;  // the order is "id" alone
    QString uClaveAct_;
    QList<long long> aSkipID_;
    bool lSkipID_ = false;
    int nSkipIndex_ = 0;
    long long nInsertId_ = 0;
    bool lConflicto_ = false;
    QHash<int, TOyente> aOyentes_;
    int nOyente_ = 0;
};

// Lets the tests and the schema engine forget which navigation indexes exist.
void OLVIDAINDICESNAVEGACION();
