/*
 * Keeps a table in memory as a list of rows of TValor, with 1-based field descriptions, a cursor,
 * a filter, a sort and a text form. The cursor (nRecno_, lBof_, lEof_) is clamped by setEofBof
 * after each change, so it stays in 1..RecCount(), or at 0 when the set is empty. While a filter
 * is on, aDatas_ holds only the visible rows, aDatasOriginal_ holds the full set, and
 * aRecnosFilter_[i] is the 1-based place in the full set of visible row i. Append, Delete, Sort
 * and ClearFilter keep these three lists in step, and ClearFilter copies the visible rows back to
 * their places. saveToDevice and restaurarTexto write and read the visible rows as text.
 */
#include "db/TMarrayDataSet.h"

#include <QBuffer>
#include <QIODevice>

#include "base/TCodec1252.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "db/TExpresionFiltro.h"
#include "db/TFormaTexto.h"

#include <algorithm>
#include <limits>

namespace {

// Counts code points, not UTF-16 units, so a character outside the basic plane counts as one.
int longitud(const QString& c)
{
    return int(c.toUcs4().size());
}

// Gives the one-letter field type for a value's kind; Nulo gives an empty string, which the row
// constructor turns into a 255-long text field.
QString letraDeValor(const TValor& v)
{
    switch (v.tipo()) {
    case TValor::Tipo::Texto: return QStringLiteral("C");
    case TValor::Tipo::Memo: return QStringLiteral("M");
    case TValor::Tipo::Decimal: return QStringLiteral("N");
    case TValor::Tipo::Fecha: return QStringLiteral("D");
    case TValor::Tipo::Logico: return QStringLiteral("L");
    case TValor::Tipo::Bytes: return QStringLiteral("B");
    case TValor::Tipo::Nulo: break;
    }
    return QString();
}

bool esTexto(const TValor& v)
{
    return v.tipo() == TValor::Tipo::Texto || v.tipo() == TValor::Tipo::Memo;
}

// Typed order of two values of one field, the same order as their order
// texts; values of different kinds fall back to the order texts.
int compararOrden(const TValor& a, const TValor& b)
{
    // Values of the same kind compare by value, so the decimals 9 and 10 order as numbers and not
    // as texts.
    if (a.tipo() == b.tipo()) {
        switch (a.tipo()) {
        case TValor::Tipo::Decimal: {
            const auto c = a.toDecimal() <=> b.toDecimal();
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        case TValor::Tipo::Fecha: {
            const QDate x = a.toFecha(), y = b.toFecha();
            // An invalid (empty) date takes the lowest possible day, so it sorts first, as its
            // order text of eight spaces sorts before any yyyyMMdd digits.
            const qint64 nx = x.isValid() ? x.toJulianDay() : LLONG_MIN;
            const qint64 ny = y.isValid() ? y.toJulianDay() : LLONG_MIN;
            return nx < ny ? -1 : nx > ny ? 1 : 0;
        }
        case TValor::Tipo::Logico: return int(a.toLogico()) - int(b.toLogico());
        case TValor::Tipo::Bytes: {
            const QByteArray x = a.toBytes(), y = b.toBytes();
            return x < y ? -1 : y < x ? 1 : 0;
        }
        default: break;
        }
    }
    // A Texto and a Memo compare as texts by QString::compare, which is case-sensitive.
    if (esTexto(a) && esTexto(b))
        return a.toString().compare(b.toString());
    // Mixed kinds and Nulo fall back to order texts; Nulo's is empty, so it sorts before any
    // non-empty order text.
    return ZORV_TOORDERSTRING(a).compare(ZORV_TOORDERSTRING(b));
}

} // namespace

// The code and the operation go into the message and are also kept for whoever catches it.
TErrorCampo::TErrorCampo(int nCodigo, const QString& cOperacion)
    : std::runtime_error(QStringLiteral("Message not found (BASE/%1): %2").arg(nCodigo).arg(cOperacion).toStdString()),
      nCodigo_(nCodigo), cOperacion_(cOperacion)
{
}

// ------------------------------------------------------------------ creation

TMarrayDataSet::TMarrayDataSet(const QString& cName) : cName_(cName) {}

// Field types are inferred from the first row only, and text lengths from every row.
TMarrayDataSet::TMarrayDataSet(const QString& cName, const QList<TFila>& aRows, const QStringList& aNames)
    : cName_(cName)
{
    aDatas_ = aRows;
    if (!aDatas_.isEmpty()) {
        TFila& primera = aDatas_.first();
        TEstructura aStruct;
        for (int i = 0; i < primera.size(); ++i) {
            TCampoSQL c;
            // A blank or missing name becomes FIELD plus the 1-based column, so an unnamed third
            // column is FIELD3.
            c.cNombre = i < aNames.size() && !aNames.at(i).trimmed().isEmpty() ? aNames.at(i)
                                                                               : QStringLiteral("FIELD%1").arg(i + 1);
            c.cTipo = letraDeValor(primera.at(i));
            // The length of a C column is the longest text in that column over all rows, in code
            // points; the Memo values of later rows count as well.
            if (c.cTipo == u"C") {
                for (const TFila& f : aDatas_)
                    if (i < f.size() && esTexto(f.at(i)))
                        c.nLen = qMax(c.nLen, longitud(f.at(i).toString()));
            } else if (c.cTipo == u"N") {
                // Decimal columns get 15 digits and the default number of decimals.
                c.nLen = 15;
                c.nDec = nDecimalesDefecto;
            } else if (c.cTipo == u"D") {
                c.nLen = 8;
            } else if (c.cTipo == u"L") {
                c.nLen = 1;
            } else if (c.cTipo.isEmpty()) {
                // A Nulo in the first row makes the column a 255-long text, and only that first
                // value is replaced with an empty text; Nulo values in other rows stay.
                c.cTipo = QStringLiteral("C");
                c.nLen = 255;
                primera[i] = TValor(QString());
            }
            aStruct.append(c);
        }
        crearCampos(aStruct);
    }
    // With no rows, no fields are made and the set still opens empty; gotop then leaves record 0
    // with both flags set.
    lOpen_ = true;
    gotop();
}

TMarrayDataSet::TMarrayDataSet(const QString& cName, const TEstructura& aStruct) : cName_(cName)
{
    openStruct(aStruct);
}

TMarrayDataSet::~TMarrayDataSet() = default;
TMarrayDataSet::TMarrayDataSet(const TMarrayDataSet& o) = default;
TMarrayDataSet& TMarrayDataSet::operator=(const TMarrayDataSet& o) = default;
TMarrayDataSet::TMarrayDataSet(TMarrayDataSet&&) noexcept = default;
TMarrayDataSet& TMarrayDataSet::operator=(TMarrayDataSet&&) noexcept = default;

void TMarrayDataSet::openStruct(const TEstructura& aStruct)
{
    // Reopening drops the rows and every piece of filter state, so no old full set or old map
    // outlives the new structure.
    aDatas_.clear();
    lFiltro_ = false;
    cFiltExp_.clear();
    aDatasOriginal_.clear();
    aRecnosFilter_.clear();
    crearCampos(aStruct);
    lOpen_ = true;
    setEofBof();
}

// Names and types are trimmed and upper-cased; aNames_ is kept parallel to aFields_, for fieldPos
// and for compiling filters.
void TMarrayDataSet::crearCampos(const TEstructura& aStruct)
{
    aFields_.clear();
    aNames_.clear();
    for (int i = 0; i < aStruct.size(); ++i) {
        TMdataSetField f;
        f.nIndex = i + 1;
        f.cName = aStruct.at(i).cNombre.trimmed().toUpper();
        f.cType = aStruct.at(i).cTipo.trimmed().toUpper();
        f.nLen = aStruct.at(i).nLen;
        f.nDec = aStruct.at(i).nDec;
        aFields_.append(f);
        aNames_.append(f.cName);
    }
}

TMarrayDataSet OMEMARRAYCREATE(const QString& cName, const QList<TFila>& aRows, const QStringList& aNames)
{
    return TMarrayDataSet(cName, aRows, aNames);
}

// -------------------------------------------------------------------- cursor

void TMarrayDataSet::setEofBof()
{
    // Clamps the cursor and sets the flags: below 1 it goes to record 1 with bof; past n it goes
    // to n with eof. For example, n=3 and nRecno_=4 gives record 3 with eof. An empty set gives
    // record 0 with both flags.
    const int n = RecCount();
    if (n == 0) {
        nRecno_ = 0;
        lBof_ = lEof_ = true;
    } else if (nRecno_ < 1) {
        nRecno_ = 1;
        lBof_ = true;
        lEof_ = false;
    } else if (nRecno_ > n) {
        nRecno_ = n;
        lEof_ = true;
        lBof_ = false;
    } else {
        lBof_ = lEof_ = false;
    }
}

void TMarrayDataSet::gotop()
{
    nRecno_ = 1;
    setEofBof();
}

void TMarrayDataSet::goBottom()
{
    nRecno_ = RecCount();
    setEofBof();
}

void TMarrayDataSet::goTo(int n)
{
    // A target out of range is ignored, and the cursor and flags stay as they were.
    if (n >= 1 && n <= RecCount()) {
        nRecno_ = n;
        setEofBof();
    }
}

int TMarrayDataSet::skip(int n)
{
    // The cursor is clamped first, so the count of moves starts from a valid position.
    setEofBof();
    if (n == 0 || RecCount() == 0)
        return 0;
    const int nAntes = nRecno_;
    nRecno_ += n;
    setEofBof();
    // Returns the moves actually made. At record 2 of 3, skip(5) stops on 3 with eof and returns
    // 1, and skip(-5) stops on 1 with bof and returns -1.
    return nRecno_ - nAntes;
}

// -------------------------------------------------------------------- values

TValor TMarrayDataSet::fieldGet(int n) const
{
    return fieldGetFromRecno(n, nRecno_);
}

void TMarrayDataSet::fieldPut(int n, const TValor& v)
{
    // A write outside the rows or fields is dropped with no error.
    if (nRecno_ < 1 || nRecno_ > RecCount() || n < 1 || n > FieldCount())
        return;
    TFila& fila = aDatas_[nRecno_ - 1];
    // A short row is padded with blanks of the missing fields up to n, so the fields before n read
    // as blanks and not as Nulo.
    while (fila.size() < n)
        fila.append(blancoCampo(aFields_.at(fila.size())));
    fila[n - 1] = v;
}

TValor TMarrayDataSet::fieldGetFromRecno(int n, int nRow) const
{
    // A read out of range gives a Nulo TValor. Past the end of a short row it also gives Nulo; n
    // is checked against the row's size, not FieldCount.
    if (nRow < 1 || nRow > RecCount() || n < 1)
        return TValor();
    const TFila& fila = aDatas_.at(nRow - 1);
    return n <= fila.size() ? fila.at(n - 1) : TValor();
}

TValor TMarrayDataSet::fieldGetByName(const QString& c) const
{
    const int n = fieldPos(c);
    // An unknown name throws TErrorCampo, with code 1004 on read and 1005 on write.
    if (n == 0)
        throw TErrorCampo(1004, QStringLiteral("TMARRAYDATASET:") + c.toUpper());
    return fieldGet(n);
}

void TMarrayDataSet::fieldPutByName(const QString& c, const TValor& v)
{
    const int n = fieldPos(c);
    if (n == 0)
        throw TErrorCampo(1005, QStringLiteral("TMARRAYDATASET:_") + c.toUpper());
    fieldPut(n, v);
}

// ----------------------------------------------------------------- structure

int TMarrayDataSet::fieldPos(const QString& c) const
{
    // The name is trimmed and matched without case, and the first match wins; 0 means not found.
    const QString buscado = c.trimmed();
    for (int i = 0; i < aNames_.size(); ++i)
        if (aNames_.at(i).compare(buscado, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

TMdataSetField* TMarrayDataSet::oFieldByName(const QString& c)
{
    const int n = fieldPos(c);
    return n ? &aFields_[n - 1] : nullptr;
}

const TMdataSetField* TMarrayDataSet::oFieldByName(const QString& c) const
{
    const int n = fieldPos(c);
    return n ? &aFields_.at(n - 1) : nullptr;
}

QString TMarrayDataSet::FieldName(int n) const
{
    return n >= 1 && n <= FieldCount() ? aFields_.at(n - 1).cName : QString();
}

QString TMarrayDataSet::FieldType(int n) const
{
    return n >= 1 && n <= FieldCount() ? aFields_.at(n - 1).cType : QString();
}

int TMarrayDataSet::FieldLen(int n) const
{
    return n >= 1 && n <= FieldCount() ? aFields_.at(n - 1).nLen : 0;
}

int TMarrayDataSet::FieldDec(int n) const
{
    return n >= 1 && n <= FieldCount() ? aFields_.at(n - 1).nDec : 0;
}

// Rebuilds the structure from the fields; defaults are not part of it.
TEstructura TMarrayDataSet::getAstruct() const
{
    TEstructura a;
    for (const TMdataSetField& f : aFields_) {
        TCampoSQL c;
        c.cNombre = f.cName;
        c.cTipo = f.cType;
        c.nLen = f.nLen;
        c.nDec = f.nDec;
        a.append(c);
    }
    return a;
}

// Overwrites fields by position and appends any extra ones. Fields past aStruct's size, the
// defaults of existing fields and the rows all stay, so rows may end up shorter than the field
// list.
void TMarrayDataSet::setStructFROM(const TEstructura& aStruct)
{
    for (int i = 0; i < aStruct.size(); ++i) {
        const TCampoSQL& c = aStruct.at(i);
        if (i >= aFields_.size()) {
            TMdataSetField f;
            f.nIndex = i + 1;
            aFields_.append(f);
            aNames_.append(QString());
        }
        TMdataSetField& f = aFields_[i];
        f.cName = c.cNombre.trimmed().toUpper();
        f.cType = c.cTipo.trimmed().toUpper();
        f.nLen = c.nLen;
        f.nDec = c.nDec;
        aNames_[i] = f.cName;
    }
}

void TMarrayDataSet::setStructFROM(const TMarrayDataSet& o)
{
    setStructFROM(o.getAstruct());
}

void TMarrayDataSet::SetDefaultValue(const QString& c, const TValor& v)
{
    // An unknown name is ignored.
    if (TMdataSetField* f = oFieldByName(c))
        f->defValue = v;
}

TValor TMarrayDataSet::getDefaultValue(const QString& c) const
{
    const TMdataSetField* f = oFieldByName(c);
    return f ? f->defValue : TValor();
}

// ---------------------------------------------------------------------- rows

TValor TMarrayDataSet::blancoCampo(const TMdataSetField& f) const
{
    // A field's default, when set, wins over the blank both for append and for the padding in
    // fieldPut.
    if (!f.defValue.esNulo())
        return f.defValue;
    // Texts start empty here, unlike getRowBlank, which fills them with spaces to the field
    // length.
    if (f.cType == u"C" || f.cType == u"M")
        return TValor(QString()); // a new memory row starts with empty texts
    return TValor::blanco(f.cType, f.nLen);
}

void TMarrayDataSet::append()
{
    TFila fila;
    fila.reserve(FieldCount());
    for (const TMdataSetField& f : aFields_)
        fila.append(blancoCampo(f));
    appendRow(fila);
}

void TMarrayDataSet::appendRow(const TFila& row)
{
    aDatas_.append(row);
    // While filtered, the new row also goes to the end of the full set and is mapped there, so it
    // stays after ClearFilter.
    if (lFiltro_) {
        // A row added while filtered belongs to the full set too.
        aDatasOriginal_.append(row);
        aRecnosFilter_.append(int(aDatasOriginal_.size()));
    }
    // The cursor goes to the new last row.
    nRecno_ = RecCount();
    setEofBof();
}

int TMarrayDataSet::Delete(int n)
{
    // 0 means the current row.
    if (n == 0)
        n = nRecno_;
    // Out of range, nothing is removed and the cursor is returned as it is.
    if (n < 1 || n > RecCount())
        return nRecno_;
    aDatas_.removeAt(n - 1);
    if (lFiltro_) {
        // While filtered, the row also leaves the full set, and map entries after it shift down by
        // one: with the map [2,5,7], deleting visible row 2 removes full row 5 and leaves [2,6].
        const int nOrig = aRecnosFilter_.takeAt(n - 1);
        aDatasOriginal_.removeAt(nOrig - 1);
        for (int& r : aRecnosFilter_)
            if (r > nOrig)
                --r;
    }
    // The cursor keeps its number, so it now points at the next row, or is clamped to the new last
    // row with eof.
    setEofBof();
    return nRecno_;
}

void TMarrayDataSet::zap()
{
    aDatas_.clear();
    lFiltro_ = false;
    cFiltExp_.clear();
    aDatasOriginal_.clear();
    aRecnosFilter_.clear();
    nRecnoLocate_ = 0;
    setEofBof();
}

TFila TMarrayDataSet::getRow(int n) const
{
    if (n == 0)
        n = nRecno_;
    return n >= 1 && n <= RecCount() ? aDatas_.at(n - 1) : TFila();
}

void TMarrayDataSet::setRowFromOmem(const TMarrayDataSet& o)
{
    // Copies o's first row over the current row; nothing happens when either set has no row there.
    if (o.RecCount() == 0 || nRecno_ < 1 || nRecno_ > RecCount())
        return;
    aDatas_[nRecno_ - 1] = o.aDatas_.first();
}

void TMarrayDataSet::appendRowFromOmem(const TMarrayDataSet& o)
{
    if (o.RecCount() > 0)
        appendRow(o.aDatas_.first());
}

TMarrayDataSet TMarrayDataSet::getOmemFromRow(int n) const
{
    // Builds a one-row set with the same structure and defaults. When getRow gives an empty row,
    // no row is added, except when there are no fields.
    TMarrayDataSet m(QStringLiteral("ROW_") + cName_, getAstruct());
    for (int i = 0; i < aFields_.size(); ++i)
        m.aFields_[i].defValue = aFields_.at(i).defValue;
    const TFila fila = getRow(n);
    if (!fila.isEmpty() || FieldCount() == 0)
        m.appendRow(fila);
    m.gotop();
    return m;
}

QList<TValor> TMarrayDataSet::getArrayValuesField(const QString& c) const
{
    QList<TValor> a;
    const int n = fieldPos(c);
    if (n == 0)
        return a;
    // Gives one value per visible row, with Nulo for short rows; an unknown field gives an empty
    // list.
    a.reserve(RecCount());
    for (int r = 1; r <= RecCount(); ++r)
        a.append(fieldGetFromRecno(n, r));
    return a;
}

TFila TMarrayDataSet::getRowBlank() const
{
    TFila fila;
    for (const TMdataSetField& f : aFields_) {
        // Texts are filled with nLen spaces (none when nLen is negative), so a C field of length 5
        // gives five spaces.
        if (f.cType == u"C" || f.cType == u"M")
            fila.append(TValor(QString(qMax(0, f.nLen), u' ')));
        else
            fila.append(TValor::blanco(f.cType, f.nLen));
    }
    return fila;
}

void TMarrayDataSet::setDatas(const QList<TFila>& aRows)
{
    // zap drops any filter first; the rows are then taken as given, with no padding or type check.
    zap();
    aDatas_ = aRows;
    gotop();
}

void TMarrayDataSet::setDatas(QList<TFila>&& aRows)
{
    zap();
    aDatas_ = std::move(aRows);
    gotop();
}

// Adds up the visible rows only; every value goes through toDecimal whatever its kind.
TDecimal TMarrayDataSet::sum(const QString& c) const
{
    TDecimal total;
    const int n = fieldPos(c);
    if (n == 0)
        return total;
    for (const TFila& f : aDatas_)
        if (n <= f.size())
            total += f.at(n - 1).toDecimal();
    return total;
}

// Sets nRecnoLocate_, not the cursor. A text value matches texts after trimming and upper-casing
// both, so " abc" finds "ABC "; any other kind matches with ==.
bool TMarrayDataSet::locate(const QString& c, const TValor& v)
{
    nRecnoLocate_ = 0;
    const int n = fieldPos(c);
    if (n == 0)
        return false;
    const bool lTexto = esTexto(v);
    const QString buscado = lTexto ? v.toString().trimmed().toUpper() : QString();
    for (int r = 0; r < aDatas_.size(); ++r) {
        const TFila& f = aDatas_.at(r);
        if (n > f.size())
            continue;
        const TValor& x = f.at(n - 1);
        const bool lIgual = lTexto ? (esTexto(x) && x.toString().trimmed().toUpper() == buscado) : x == v;
        if (lIgual) {
            nRecnoLocate_ = r + 1;
            return true;
        }
    }
    return false;
}

// -------------------------------------------------------------------- filter

QString TMarrayDataSet::Filter(const QString& cExpr)
{
    // A blank expression changes nothing and returns an empty string, not the current filter.
    if (cExpr.trimmed().isEmpty())
        return QString();
    const QString cAnterior = cFiltExp_;
    // Any current filter is cleared first, so the new one runs over the full set; if the new one
    // fails, the set stays unfiltered.
    if (lFiltro_)
        ClearFilter();

    TExpresionFiltro expr;
    bool lOk = expr.compilar(cExpr, aNames_);
    QList<TFila> aVisibles;
    QList<int> aPosiciones;
    // The first row whose evaluation gives no answer makes the whole filter fail, and nothing is
    // changed.
    for (int r = 0; lOk && r < aDatas_.size(); ++r) {
        const std::optional<bool> si = expr.evaluar(aDatas_.at(r));
        if (!si) {
            lOk = false;
            break;
        }
        if (*si) {
            aVisibles.append(aDatas_.at(r));
            aPosiciones.append(r + 1);
        }
    }
    if (!lOk) {
        MSGALERT(QStringLiteral("%1\r\nCódigo: %2\r\nExpresión: %3").arg(expr.cError(), QString::number(expr.nCodigo()), cExpr),
                 TITULO_FILTRO);
        LOGTXT(QStringLiteral("Error en filtro de [%1]: %2").arg(cName_, cExpr));
        return cAnterior;
    }
    lFiltro_ = true;
    cFiltExp_ = cExpr;
    // The full set moves aside, and aPosiciones hold the 1-based places of the visible rows:
    // visible rows 2 and 5 of 6 give the map [2,5].
    aDatasOriginal_ = std::move(aDatas_);
    aDatas_ = std::move(aVisibles);
    aRecnosFilter_ = std::move(aPosiciones);
    setEofBof();
    return cAnterior;
}

void TMarrayDataSet::ClearFilter()
{
    if (!lFiltro_)
        return;
    // Visible rows are written back to their places before the full set returns, so edits made
    // while filtered are kept.
    for (int i = 0; i < aRecnosFilter_.size() && i < aDatas_.size(); ++i)
        aDatasOriginal_[aRecnosFilter_.at(i) - 1] = aDatas_.at(i);
    aDatas_ = std::move(aDatasOriginal_);
    aDatasOriginal_.clear();
    aRecnosFilter_.clear();
    lFiltro_ = false;
    cFiltExp_.clear();
    setEofBof();
}

// ---------------------------------------------------------------------- sort

bool TMarrayDataSet::Sort(const QString& cOrder, bool lGoTop)
{
    struct Clave {
        int nCampo;
        bool lDesc;
    };
    QList<Clave> aClaves;
    // Each comma-separated entry is a field name with an optional second word; "nombre, fecha
    // desc" sorts by NOMBRE up, then FECHA down. Any second word containing DESC, in any case,
    // means descending.
    for (const QString& entrada : cOrder.split(u',', Qt::SkipEmptyParts)) {
        const QStringList partes = entrada.simplified().split(u' ', Qt::SkipEmptyParts);
        if (partes.isEmpty())
            continue;
        const int n = fieldPos(partes.first());
        // An unknown field logs and returns false with the rows untouched.
        if (n == 0) {
            LOGTXT(QStringLiteral("Sort de [%1]: expresión no válida \"%2\"").arg(cName_, cOrder));
            return false;
        }
        const bool lDesc = partes.size() > 1 && partes.at(1).contains(QStringLiteral("DESC"), Qt::CaseInsensitive);
        aClaves.append({n, lDesc});
    }
    if (aClaves.isEmpty())
        return false;

    // Indices are sorted rather than rows, so the filter map can be reordered along with the rows.
    QList<int> aIndices(aDatas_.size());
    for (int i = 0; i < aIndices.size(); ++i)
        aIndices[i] = i;
    // The stable sort keeps rows that are equal on every key in their order; a value missing from
    // a short row compares as Nulo.
    std::stable_sort(aIndices.begin(), aIndices.end(), [&](int x, int y) {
        const TFila& a = aDatas_.at(x);
        const TFila& b = aDatas_.at(y);
        for (const Clave& k : aClaves) {
            const TValor va = k.nCampo <= a.size() ? a.at(k.nCampo - 1) : TValor();
            const TValor vb = k.nCampo <= b.size() ? b.at(k.nCampo - 1) : TValor();
            const int c = compararOrden(va, vb);
            if (c != 0)
                return k.lDesc ? c > 0 : c < 0;
        }
        return false;
    });
    QList<TFila> aOrdenadas;
    aOrdenadas.reserve(aDatas_.size());
    QList<int> aPos;
    for (int i : aIndices) {
        aOrdenadas.append(aDatas_.at(i));
        // Each map entry moves with its row, so ClearFilter still writes every row back to its own
        // place.
        if (lFiltro_)
            aPos.append(aRecnosFilter_.at(i));
    }
    aDatas_ = std::move(aOrdenadas);
    if (lFiltro_)
        aRecnosFilter_ = std::move(aPos);
    // Without a move to the top, the cursor keeps its number, which now points at whatever row
    // landed there.
    if (lGoTop)
        gotop();
    else
        setEofBof();
    return true;
}

// -------------------------------------------------------------------- copies

TMarrayDataSet TMarrayDataSet::Clone() const
{
    // A full copy, with the filter state, the cursor and the defaults.
    return *this;
}

TMarrayDataSet TMarrayDataSet::CloneEmpty() const
{
    TMarrayDataSet m(*this);
    // The copy keeps the structure and defaults; zap drops rows and filter, and then one blank row
    // from getRowBlank, with texts filled with spaces, becomes the current row.
    m.zap();
    m.aDatas_.append(getRowBlank());
    m.nRecno_ = 1;
    m.setEofBof();
    return m;
}

TFila BLANK(const TEstructura& aStruct)
{
    TFila fila;
    fila.reserve(aStruct.size());
    // Uses TValor::blanco for every type, texts included, unlike getRowBlank and blancoCampo.
    for (const TCampoSQL& c : aStruct)
        fila.append(TValor::blanco(c.cTipo, c.nLen));
    return fila;
}

QString ZORV_TOORDERSTRING(const TValor& v)
{
    switch (v.tipo()) {
    case TValor::Tipo::Logico: return v.toLogico() ? QStringLiteral("1") : QStringLiteral("0");
    case TValor::Tipo::Fecha: {
        const QDate d = v.toFecha();
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, u' ');
    }
    case TValor::Tipo::Texto:
    case TValor::Tipo::Memo: return v.toString();
    case TValor::Tipo::Decimal: {
        const TDecimal n = v.toDecimal();
        // The decimal is written with six decimals, right-aligned to 20 characters, and only the
        // rightmost 20 are kept when it is longer.
        QString c = n.toString(6).rightJustified(20, u' ');
        if (c.size() > 20)
            c = c.right(20);
        // For a value that is not negative, the leading spaces become zeros and the first
        // character is forced to '0', so texts of equal width compare as the numbers do.
        if (n.sign() >= 0) {
            c.replace(u' ', u'0');
            c[0] = u'0';
            return c;
        }
        // For a negative value the first character is '-', which sorts before '0', so every
        // negative comes before every value that is not negative. Each digit becomes 9 minus
        // itself, spaces and the sign become 9, and '.' becomes ';', so a larger magnitude gives a
        // smaller text.
        QString r(20, u'-');
        for (int i = 1; i < 20; ++i) {
            const QChar ch = c.at(i);
            if (ch == u' ' || ch == u'-')
                r[i] = u'9';
            else if (ch.isDigit())
                r[i] = QChar(u'0' + (9 - ch.digitValue()));
            else if (ch == u'.')
                r[i] = u';';
            else
                r[i] = ch;
        }
        return r;
    }
    // Nulo and Bytes values get an empty order text.
    default: return QString();
    }
}

// ----------------------------------------------------------------- text form

QByteArray TMarrayDataSet::saveToString() const
{
    QByteArray r;
    QBuffer b(&r);
    b.open(QIODevice::WriteOnly);
    // The largest piece size encodes each value in one piece.
    saveToDevice(b, std::numeric_limits<qint32>::max());
    return r;
}

bool TMarrayDataSet::saveToDevice(QIODevice& d, qint64 nTrozo) const
{
    // Rows are separated by 'z' and values by ','; each value's bytes are encoded by
    // CODIFICAVALORTEXTO in pieces of at most nTrozo bytes, joined by 'x'. Only the visible rows
    // are written.
    nTrozo = qMax<qint64>(1, nTrozo);
    // An empty piece writes nothing and counts as success; a short write counts as failure.
    auto escribir = [&d](QByteArrayView c) { return c.isEmpty() || d.write(c.data(), c.size()) == c.size(); };
    for (int f = 0; f < aDatas_.size(); ++f) {
        if (f > 0 && !escribir("z"))
            return false;
        const TFila& fila = aDatas_.at(f);
        for (int i = 0; i < fila.size(); ++i) {
            if (i > 0 && !escribir(","))
                return false;
            const TValor& v = fila.at(i);
            QByteArray bytes;
            switch (v.tipo()) {
            case TValor::Tipo::Texto:
            case TValor::Tipo::Memo: bytes = A1252(v.toString()); break;
            case TValor::Tipo::Decimal: bytes = v.toDecimal().toSQL().toLatin1(); break;
            case TValor::Tipo::Fecha: bytes = ZORV_TOORDERSTRING(v).toLatin1(); break;
            case TValor::Tipo::Logico: bytes = v.toLogico() ? "T" : "F"; break;
            case TValor::Tipo::Bytes: bytes = v.toBytes(); break;
            // A Nulo writes nothing, as an empty text does, so both are read back from empty bytes
            // through valorDeTexto.
            case TValor::Tipo::Nulo: break; // an empty value keeps its place
            }
            // A picture's bytes grow sevenfold as text: encoded a piece at a
            // time, the pieces joined by the byte separator.
            for (qsizetype n = 0; n < bytes.size(); n += nTrozo) {
                if (n > 0 && !escribir("x"))
                    return false;
                if (!escribir(CODIFICAVALORTEXTO(QByteArrayView(bytes).sliced(n, qMin(nTrozo, bytes.size() - n)))))
                    return false;
            }
        }
    }
    return true;
}

TValor TMarrayDataSet::valorDeTexto(const QByteArray& bytes, const TMdataSetField& f) const
{
    // The bytes are read by the field's type, not by the kind that was written: "T" alone is true,
    // and any other bytes are false.
    if (f.cType == u"N")
        return TValor(TDecimal::val(QString::fromLatin1(bytes)));
    if (f.cType == u"D")
        return TValor(FECHADESDETEXTO(QString::fromLatin1(bytes)));
    if (f.cType == u"L")
        return TValor(bytes == "T");
    if (f.cType == u"B")
        return TValor(bytes);
    if (f.cType == u"M")
        return TValor::memo(DE1252(bytes));
    return TValor(DE1252(bytes));
}

bool TMarrayDataSet::restoreFromString(const QByteArray& c)
{
    bool lDado = false;
    return restaurarTexto([&](QByteArrayView& t) {
        // The whole text is given as one piece, and then an empty piece ends the reading.
        t = lDado ? QByteArrayView() : QByteArrayView(c);
        lDado = true;
        return true;
    });
}

bool TMarrayDataSet::restoreFromDevice(QIODevice& d, qint64 nTrozo)
{
    QByteArray cTrozo(std::max<qint64>(1, nTrozo), Qt::Uninitialized);
    return restaurarTexto([&](QByteArrayView& t) {
        // Reads pieces of up to nTrozo bytes; a read error stops the restore, and a read of 0
        // bytes ends it.
        const qint64 n = d.read(cTrozo.data(), cTrozo.size());
        if (n < 0)
            return false;
        t = QByteArrayView(cTrozo.constData(), n);
        return true;
    });
}

bool TMarrayDataSet::restaurarTexto(const std::function<bool(QByteArrayView&)>& bTrozo)
{
    // Everything is decoded first, so that a damaged text adds nothing. A
    // row with more values than fields is skipped whole, its values unread.
    QList<TFila> aNuevas;
    TFila fila;
    TLectorValorTexto oValor;
    bool lMalo = false;  // a value of this row is not of the form
    bool lSobra = false; // this row has more values than fields
    bool lAlgo = false;  // anything read at all
    int nValores = 0;    // values of this row ended so far
    // Counts the value; one past the field count marks the row as extra, and one the reader
    // rejects marks it as damaged. Otherwise the value is converted by the field at its position.
    const auto cerrarValor = [&] {
        const std::optional<QByteArray> bytes = oValor.terminar();
        if (nValores++ >= FieldCount())
            lSobra = true;
        else if (!bytes)
            lMalo = true;
        else if (!lMalo)
            fila.append(valorDeTexto(*bytes, aFields_.at(fila.size())));
    };
    // An extra row is skipped, and a damaged row stops the whole restore with nothing appended. A
    // short row is padded from empty bytes, so with three fields the text "a,b" gets a third value
    // read from empty bytes.
    const auto cerrarFila = [&] {
        cerrarValor();
        if (!lSobra) {
            if (lMalo)
                return false;
            while (fila.size() < FieldCount())
                fila.append(valorDeTexto(QByteArray(), aFields_.at(fila.size())));
            aNuevas.append(fila);
        }
        fila = TFila();
        fila.reserve(FieldCount());
        lMalo = lSobra = false;
        nValores = 0;
        return true;
    };
    fila.reserve(FieldCount());
    while (true) {
        QByteArrayView t;
        if (!bTrozo(t))
            return false;
        if (t.isEmpty())
            break;
        lAlgo = true;
        qsizetype i = 0;
        // The piece is split at ',' and 'z'. The bytes between go to the value reader, which can
        // take one value across several pieces, since its separator may arrive in a later piece.
        while (i < t.size()) {
            qsizetype j = i;
            while (j < t.size() && t[j] != ',' && t[j] != 'z')
                ++j;
            // Once a row is extra or damaged, its remaining bytes are not passed on.
            if (!lSobra && !lMalo && j > i && !oValor.anadir(t.sliced(i, j - i)))
                lMalo = true;
            if (j == t.size())
                break;
            if (t[j] == ',')
                cerrarValor();
            else if (!cerrarFila())
                return false;
            i = j + 1;
        }
    }
    // Empty input leaves the set as it was and succeeds.
    if (!lAlgo)
        return true;
    // The last row is closed here, since the text has no 'z' after it.
    if (!cerrarFila())
        return false;
    // Rows are appended only after everything has decoded, through appendRow, so a filter takes
    // them too and the cursor ends on the last row.
    for (const TFila& f : aNuevas)
        appendRow(f);
    return true;
}
