#pragma once
// A table held in memory: rows of values with named fields, a cursor, a
// filter by expression, a sort by fields, sums, look-ups, copies and three
// serialisations (the text form of publicity projects, JSON rows and the
// structure as JSON). Table datasets keep their record buffer in one, query
// results are browsed through one, table dumps move rows through one.
#include "base/TValor.h"
#include "db/TQuery.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

class QIODevice;

class TExpresionFiltro;

// One field: position (from 1), upper-case name, type letter (C, M, N, D,
// L, B), length, decimals, and the default value a new row takes (Nulo:
// the blank of the type).
struct TMdataSetField {
    int nIndex = 0;
    QString cName;
    QString cType;
    int nLen = 0;
    int nDec = 0;
    TValor defValue;
    TValor buffer;
    bool lModified = false;
};

// Reading or assigning a field name that the dataset lacks.
class TErrorCampo : public std::runtime_error {
public:
    // 1004 for a read, 1005 for an assignment.
    TErrorCampo(int nCodigo, const QString& cOperacion);
    int nCodigo() const { return nCodigo_; }
    QString cOperacion() const { return cOperacion_; }

private:
    int nCodigo_;
    QString cOperacion_;
};

using TFila = QList<TValor>;
using TEstructura = QList<TCampoSQL>; // {name, type, length, decimals}

class TMarrayDataSet {
public:
    // Empty, without fields.
    explicit TMarrayDataSet(const QString& cName = QString());
    // From rows: one field per column of the first row, named by aNames
    // (upper-cased; "FIELD" + position where missing), typed by the first
    // row's values: text C (length of the longest text of the column), memo
    // M, number N (15, nDecimalesDefecto), date D (8), logical L (1), bytes
    // B; a missing value makes a C of 255 and becomes an empty text. The
    // cursor goes to the first row.
    TMarrayDataSet(const QString& cName, const QList<TFila>& aRows, const QStringList& aNames = {});
    // From a structure, without rows.
    TMarrayDataSet(const QString& cName, const TEstructura& aStruct);
    ~TMarrayDataSet();
    TMarrayDataSet(const TMarrayDataSet& o);
    TMarrayDataSet& operator=(const TMarrayDataSet& o);
    TMarrayDataSet(TMarrayDataSet&&) noexcept;
    TMarrayDataSet& operator=(TMarrayDataSet&&) noexcept;

    // Decimals of the number fields made from rows.
    inline static int nDecimalesDefecto = 2;

    void openStruct(const TEstructura& aStruct); // fields from a structure, no rows
    QString cName() const { return cName_; }
    void setName(const QString& c) { cName_ = c; }
    QString cAlias() const { return QStringLiteral("ARRAY"); }
    bool lOpen() const { return lOpen_; }

    // Cursor.
    int RecNo() const { return nRecno_; }
    int RecCount() const { return int(aDatas_.size()); }
    bool Eof() const { return lEof_; }
    bool Bof() const { return lBof_; }
    void gotop();
    void goBottom();
    void goTo(int n); // moves only when 1 <= n <= RecCount
    // Moves n rows (back when negative) and returns how many rows it moved;
    // past the last row it stays there with Eof, before the first with Bof.
    int skip(int n = 1);

    // Values. Columns and rows count from 1; out of range gives Nulo.
    TValor fieldGet(int n) const;
    void fieldPut(int n, const TValor& v);
    TValor fieldGetFromRecno(int n, int nRow) const;
    // By name (any case); unknown names throw TErrorCampo (1004 / 1005).
    TValor fieldGetByName(const QString& c) const;
    void fieldPutByName(const QString& c, const TValor& v);
    TValor get(const QString& c) const { return fieldGetByName(c); }
    void set(const QString& c, const TValor& v) { fieldPutByName(c, v); }

    // Structure.
    int fieldPos(const QString& c) const; // 0 when absent
    int nFieldByName(const QString& c) const { return fieldPos(c); }
    bool FieldExist(const QString& c) const { return fieldPos(c) > 0; }
    TMdataSetField* oFieldByName(const QString& c);
    const TMdataSetField* oFieldByName(const QString& c) const;
    QString FieldName(int n) const;
    QString FieldType(int n) const;
    int FieldLen(int n) const;
    int FieldDec(int n) const;
    int FieldCount() const { return int(aFields_.size()); }
    QStringList FieldNames() const { return aNames_; }
    TEstructura getAstruct() const;
    const QList<TMdataSetField>& aFields() const { return aFields_; }
    QList<TMdataSetField>& aFields() { return aFields_; }
    // Type, length and decimals (and names) by position from a structure or
    // another dataset; positions the source lacks are left alone.
    void setStructFROM(const TEstructura& aStruct);
    void setStructFROM(const TMarrayDataSet& o);
    void SetDefaultValue(const QString& c, const TValor& v);
    TValor getDefaultValue(const QString& c) const;

    // Rows.
    void append(); // a blank row (defaults where set), made current
    void addNew() { append(); }
    int Delete(int n = 0); // removes row n (default current); returns the new RecNo
    void zap();
    const QList<TFila>& aData() const { return aDatas_; }
    TFila getRow(int n = 0) const; // copy of row n (default current)
    void appendRow(const TFila& row);
    void setRowFromOmem(const TMarrayDataSet& o);
    void appendRowFromOmem(const TMarrayDataSet& o);
    TMarrayDataSet getOmemFromRow(int n = 0) const; // one-row dataset "ROW_" + name
    QList<TValor> getArrayValuesField(const QString& c) const;
    TFila getRowBlank() const;
    // Replaces every row (the cursor goes to the first).
    void setDatas(const QList<TFila>& aRows);
    void setDatas(QList<TFila>&& aRows);

    TDecimal sum(const QString& c) const;
    // First row whose value equals v (texts trimmed and upper-cased, other
    // kinds exactly); does not move. Its position is kept for getRecnoLastLocate.
    bool locate(const QString& c, const TValor& v);
    bool search(const QString& c, const TValor& v) { return locate(c, v); }
    int getRecnoLastLocate() const { return nRecnoLocate_; }

    // Filter by expression (see TExpresionFiltro); returns the previous
    // expression. An empty expression changes nothing. A failing expression
    // shows an alert, is written to the log and leaves no filter.
    QString Filter(const QString& cExpr);
    QString setFilter(const QString& cExpr) { return Filter(cExpr); }
    // Writes the filtered rows back into their places and shows all rows.
    void ClearFilter();
    bool isExistFilter() const { return lFiltro_; }
    QString cFiltExp() const { return cFiltExp_; }

    // Sort by "field [DESC], field ..."; false (and a log line) for an
    // unknown field. Ties keep their order.
    bool Sort(const QString& cOrder, bool lGoTop = true);

    TMarrayDataSet Clone() const;
    TMarrayDataSet CloneEmpty() const; // one blank row

    // The text form (publicity projects): see db/TFormaTexto.h.
    QByteArray saveToString() const;
    // The same, written to a device value by value, each value at most
    // nTrozo bytes at a time: a project with large pictures is never held
    // whole as text. False when the device refuses a write.
    bool saveToDevice(QIODevice& d, qint64 nTrozo = 1 << 18) const;
    // Appends the rows of a text form; false (and nothing added) when the
    // text is not one.
    bool restoreFromString(const QByteArray& c);
    // The same, read from a device piece by piece (nTrozo bytes at a time):
    // a large file is never held whole as text, only the values it holds.
    // False also when the device cannot be read.
    bool restoreFromDevice(QIODevice& d, qint64 nTrozo = 1 << 20);

    // JSON array of row arrays: texts as strings (C keeps its blanks),
    // numbers as exact JSON numbers, logicals true/false, dates "yyyymmdd"
    // (the empty date 8 blanks), bytes as a string of one character per byte.
    QByteArray saveToJson() const;
    // Replaces all rows and goes to the first; false (nothing changed) when
    // the text is not such an array.
    bool restoreFromJson(const QByteArray& c);

    // Structure as JSON: [["NAME","C",10,0],...]; without "id" when lWithId is false.
    QByteArray saveAstructToJson(bool lWithId = true) const;
    QByteArray saveAstructToJsonSINid() const { return saveAstructToJson(false); }
    bool saveAstructToFile(const QString& cFile, bool lWithId = true) const;
    static std::optional<TEstructura> getAstructFromJson(const QByteArray& c);
    static std::optional<TEstructura> getAstructFromFile(const QString& cFile);

    inline static const QString TITULO_FILTRO = QStringLiteral("Error en filtro");

private:
    void setEofBof();
    void crearCampos(const TEstructura& aStruct);
    TValor blancoCampo(const TMdataSetField& f) const;
    TValor valorDeTexto(const QByteArray& bytes, const TMdataSetField& f) const;
    // The rows of the text form from pieces given in order by bTrozo (false:
    // the pieces cannot be read; an empty piece: the end).
    bool restaurarTexto(const std::function<bool(QByteArrayView&)>& bTrozo);

    QString cName_;
    bool lOpen_ = false;
    QList<TMdataSetField> aFields_;
    QStringList aNames_;
    QList<TFila> aDatas_;
    int nRecno_ = 0;
    bool lEof_ = true;
    bool lBof_ = true;
    int nRecnoLocate_ = 0;
    // Filter state.
    bool lFiltro_ = false;
    QString cFiltExp_;
    QList<TFila> aDatasOriginal_;
    QList<int> aRecnosFilter_;
};

// Creates a memory dataset from rows and names (the "framework" argument of
// older callers is always false).
TMarrayDataSet OMEMARRAYCREATE(const QString& cName, const QList<TFila>& aRows, const QStringList& aNames = {});

// The order text of a value: "1"/"0" for logicals, yyyymmdd for dates (8
// blanks for the empty date), texts as they are, numbers in 20 positions
// whose text order is their numeric order; an empty text for anything else.
QString ZORV_TOORDERSTRING(const TValor& v);

// The blank row of a structure: C blanks of its length, M and B empty, N 0,
// D the empty date, L false.
TFila BLANK(const TEstructura& aStruct);
