// Column helpers of the lines grid and its per-screen settings.
#include "documents/TZorvLineas.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TQuery.h"

#include <nlohmann/json.hpp>

namespace {

// Decides whether a cell counts as empty for delVacioCampo: a null value, a zero decimal, an
// invalid date, a false logical and empty bytes all count, and any other type counts when its text
// is blank after trimming.
bool vacio(const TValor& v)
{
    switch (v.tipo()) {
    case TValor::Tipo::Nulo:
        return true;
    case TValor::Tipo::Decimal:
        return v.toDecimal().isZero();
    case TValor::Tipo::Fecha:
        return !v.toFecha().isValid();
    case TValor::Tipo::Logico:
        return !v.toLogico();
    case TValor::Tipo::Bytes:
        return v.toBytes().isEmpty();
    default:
        return v.toTexto().trimmed().isEmpty();
    }
}

// Renders the cell value quoted in the default-value question. Decimals use their SQL form, valid
// dates use dd/MM/yyyy and invalid ones give an empty text, logicals give true or false, and the
// rest give their text.
QString textoValor(const TValor& v)
{
    switch (v.tipo()) {
    case TValor::Tipo::Decimal:
        return v.toDecimal().toSQL();
    case TValor::Tipo::Fecha:
        return v.toFecha().isValid() ? v.toFecha().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    case TValor::Tipo::Logico:
        return v.toLogico() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return v.toTexto();
    }
}

std::string jsonTexto(const QString& c)
{
    // Produces a quoted and escaped JSON string literal, so a name holding a quote or a backslash
    // still yields valid JSON; for example a"b becomes "a\"b".
    return nlohmann::json(c.toStdString()).dump();
}

// A column's default as JSON: numbers exact, texts without trailing blanks,
// dates yyyymmdd; a column without one gives its empty value (0 for
// numbers, false for logicals, null for the rest).
std::string jsonDefecto(const TColLineas& c)
{
    const TValor& v = c.uDefaultValue;
    switch (v.tipo()) {
    case TValor::Tipo::Decimal:
        return v.toDecimal().toSQL().toStdString();
    case TValor::Tipo::Logico:
        return v.toLogico() ? "true" : "false";
    case TValor::Tipo::Fecha:
        return v.toFecha().isValid() ? jsonTexto(v.toFecha().toString(QStringLiteral("yyyyMMdd"))) : "null";
    case TValor::Tipo::Texto:
    case TValor::Tipo::Memo: {
        QString t = v.toTexto();
        // Fixed-width texts are stored without their padding, so "ABC   " is saved as "ABC";
        // valorDeJson pads it back for C columns.
        while (t.endsWith(u' '))
            t.chop(1);
        return jsonTexto(t);
    }
    case TValor::Tipo::Nulo:
        if (c.cType == QLatin1String("N"))
            return "0";
        if (c.cType == QLatin1String("L"))
            return "false";
        return "null";
    default:
        return "null";
    }
}

// A stored default back as a value of the column's type.
TValor valorDeJson(const nlohmann::json& j, const TColLineas& c)
{
    // A stored null gives an empty value whatever the column's type.
    if (j.is_null())
        return TValor();
    QString cTexto;
    // A string is used as it stands. A boolean becomes a logical only for an L column and becomes
    // the text "T" or "F" otherwise. Any other JSON, such as the number 12.5, is taken by its dump
    // ("12.5") and then converted by the column's type below.
    if (j.is_string())
        cTexto = QString::fromStdString(j.get<std::string>());
    else if (j.is_boolean())
        return c.cType == QLatin1String("L") ? TValor(j.get<bool>()) : TValor(QString(j.get<bool>() ? "T" : "F"));
    else
        cTexto = QString::fromStdString(j.dump());
    if (c.cType == QLatin1String("N"))
        return TValor(TDecimal::val(cTexto));
    if (c.cType == QLatin1String("D"))
        return TValor(FECHADESDETEXTO(cTexto));
    if (c.cType == QLatin1String("L"))
        return TValor(TValor(cTexto).toLogico());
    // A C text shorter than the column is padded on the right with blanks; with nLen 6, "ABC"
    // becomes "ABC   ". A longer text is kept whole.
    if (c.cType == QLatin1String("C") && cTexto.size() < c.nLen)
        return TValor(cTexto.leftJustified(c.nLen));
    return TValor(cTexto);
}

} // namespace

// ---------------------------------------------------------- column sums

void TZorvLineas::mensajeTipo(const TColLineas& c, const QString& cTitulo) const
{
    MSGSTOP(QStringLiteral("Columna ") + c.cName + QStringLiteral(" es tipo ") + c.cType, cTitulo);
}

// An unknown field gives 0 with no message, while a column that is not numeric shows a message and
// also gives 0. Otherwise every row's cell is added.
TDecimal TZorvLineas::sumField(const QString& cCampo) const
{
    const TColLineas* c = getColByNameField(cCampo);
    if (!c)
        return TDecimal(0);
    if (!c->esNumero()) {
        mensajeTipo(*c, TIT_NO_SUMAR);
        return TDecimal(0);
    }
    TDecimal n;
    for (int f = 1; f <= aFilas_.size(); ++f)
        n += celda(f, c->nCampo).toDecimal();
    return n;
}

// Writes nInicio, nInicio+1, and so on down the rows; with nInicio 10 and three rows the cells get
// 10, 11 and 12. The writes use ponerCelda, so no edit hook runs, and the grid is redrawn once at
// the end. The grid is marked modified even when it has no rows.
void TZorvLineas::renumeraField(const QString& cCampo, int nInicio)
{
    const TColLineas* c = getColByNameField(cCampo);
    if (!c)
        return;
    if (!c->esNumero()) {
        mensajeTipo(*c, TIT_NO_RENUMERAR);
        return;
    }
    for (int f = 1; f <= aFilas_.size(); ++f)
        ponerCelda(f, c->nCampo, TValor(TDecimal(nInicio + f - 1)));
    setModified();
    avisarFilas();
}

// Removes every row whose cell in the field is empty and returns how many went; an unknown field
// removes nothing and gives 0.
int TZorvLineas::delVacioCampo(const QString& cCampo)
{
    const int n = nCampo(cCampo);
    if (n < 0)
        return 0;
    int nQuitadas = 0;
    // Walks from the last row to the first, so removing a row never shifts the rows still to be
    // checked.
    for (int f = int(aFilas_.size()); f >= 1; --f) {
        if (vacio(celda(f, n))) {
            quitarFila(f - 1);
            ++nQuitadas;
        }
    }
    if (nQuitadas > 0) {
        setModified();
        // Keeps the cursor on an existing row. With five rows, the cursor on row 5 and two rows
        // removed, it moves to row 3; a cursor at 0 goes to 1 if rows remain, and an empty grid
        // gives 0.
        nAt_ = aFilas_.isEmpty() ? 0 : qMin(qMax(nAt_, 1), int(aFilas_.size()));
        avisarFilas();
        avisarCursor();
    }
    return nQuitadas;
}

// If either side is text, both are compared as trimmed upper-case text, so " abc" equals "ABC  ".
// Otherwise, if either side is decimal, they are compared as decimals, so 1 equals 1.00.
bool TZorvLineas::igualValor(const TValor& a, const TValor& b)
{
    const auto esTexto = [](const TValor& v) {
        return v.tipo() == TValor::Tipo::Texto || v.tipo() == TValor::Tipo::Memo;
    };
    if (esTexto(a) || esTexto(b))
        return a.toTexto().trimmed().toUpper() == b.toTexto().trimmed().toUpper();
    if (a.tipo() == TValor::Tipo::Decimal || b.tipo() == TValor::Tipo::Decimal)
        return a.toDecimal() == b.toDecimal();
    return a == b;
}

// Returns the first matching row, counted from 1, or 0 when there is none or the field is unknown;
// isDupliValue relies on that 0.
int TZorvLineas::getNumFilaIsExistValue(const QString& cCampo, const TValor& v) const
{
    const int n = nCampo(cCampo);
    for (int f = 1; n >= 0 && f <= aFilas_.size(); ++f) {
        if (igualValor(celda(f, n), v))
            return f;
    }
    return 0;
}

// Counts the matching rows; an unknown field gives 0.
int TZorvLineas::getNumVecesExistValue(const QString& cCampo, const TValor& v) const
{
    const int n = nCampo(cCampo);
    int nVeces = 0;
    for (int f = 1; n >= 0 && f <= aFilas_.size(); ++f)
        nVeces += igualValor(celda(f, n), v) ? 1 : 0;
    return nVeces;
}

int TZorvLineas::getNumVecesExistTwoValues(const QString& cCampo1, const TValor& v1, const QString& cCampo2,
                                           const TValor& v2) const
{
    const int n1 = nCampo(cCampo1);
    const int n2 = nCampo(cCampo2);
    int nVeces = 0;
    // A row counts only when both of its cells match; if either field is unknown the count is 0.
    for (int f = 1; n1 >= 0 && n2 >= 0 && f <= aFilas_.size(); ++f)
        nVeces += igualValor(celda(f, n1), v1) && igualValor(celda(f, n2), v2) ? 1 : 0;
    return nVeces;
}

bool TZorvLineas::saveBrwToDataset()
{
    // Without a dataset nothing is written and the result is false.
    return oDataSet ? saveBrwToDataset(oDataSet->oMemDataReg) : false;
}

// An unmodified grid returns true and leaves the destination untouched. Every field of the
// structure must exist in the destination before anything is cleared, so a missing field shows its
// name, returns false and leaves the destination as it was.
bool TZorvLineas::saveBrwToDataset(TMarrayDataSet& oDestino)
{
    if (!lModified_)
        return true;
    QList<int> aDestino;
    for (const TCampoSQL& f : aStruct_) {
        const int n = oDestino.fieldPos(f.cNombre);
        if (n <= 0) {
            MSGSTOP(MSG_COLUMNA_NO_CARGO + QStringLiteral("\r\n") + f.cNombre);
            return false;
        }
        aDestino << n;
    }
    // Cleared only after every field has been mapped. One record is appended per grid row, and a
    // row shorter than the structure leaves its later fields unwritten.
    oDestino.zap();
    for (const TFila& fila : aFilas_) {
        oDestino.append();
        for (int i = 0; i < aDestino.size() && i < fila.size(); ++i)
            oDestino.fieldPut(aDestino[i], fila[i]);
    }
    return true;
}

// --------------------------------------------------------------- columns

TColLineas* TZorvLineas::getColByNameField(const QString& cCampo) const
{
    const int n = nCampo(cCampo);
    // Columns are indexed by the field's position in the row, so this reaches a column whether or
    // not it is shown. A position past the last column gives null.
    return n >= 0 && n < int(aCols_.size()) ? aCols_[size_t(n)].get() : nullptr;
}

TColLineas* TZorvLineas::getColBrowseByNameField(const QString& cCampo) const
{
    TColLineas* c = getColByNameField(cCampo);
    // A column counts as shown when its browse column is 1 or more.
    return c && c->nColBrw > 0 ? c : nullptr;
}

TColLineas* TZorvLineas::getOcol(int nColBrw) const
{
    // Browse columns count from 1 and index the cargos list; outside that range the result is
    // null.
    if (nColBrw < 1 || nColBrw > aCargos_.size())
        return nullptr;
    return getColByNameField(aCargos_[nColBrw - 1]);
}

int TZorvLineas::nColByNameField(const QString& cCampo) const
{
    // The hash is keyed by the trimmed upper-case name, so lookups ignore case and surrounding
    // blanks.
    return aHashCol.value(cCampo.trimmed().toUpper(), 0);
}

void TZorvLineas::enableCol(const QString& cCampo)
{
    if (TColLineas* c = getColByNameField(cCampo)) {
        // Only the flag changes; lEditableOriginal and the flags saved under the allowed-columns
        // restriction are left as they were. An unknown field is ignored.
        c->lEditable = true;
        if (oBrw)
            oBrw->estadoCambiado();
    }
}

void TZorvLineas::disableCol(const QString& cCampo)
{
    if (TColLineas* c = getColByNameField(cCampo)) {
        c->lEditable = false;
        if (oBrw)
            oBrw->estadoCambiado();
    }
}

bool TZorvLineas::isEnableCol(const QString& cCampo) const
{
    const TColLineas* c = getColByNameField(cCampo);
    return c && c->lEditable;
}

void TZorvLineas::setDefaultValueCol(const QString& cCampo, const TValor& v)
{
    // The default is not stored here; only saveStateCols writes it, and only for columns listed in
    // aColsConfiguradas.
    if (TColLineas* c = getColByNameField(cCampo))
        c->uDefaultValue = v;
}

TValor TZorvLineas::getDefaultValueCol(const QString& cCampo) const
{
    const TColLineas* c = getColByNameField(cCampo);
    return c ? c->uDefaultValue : TValor();
}

// ---------------------------------------------------- per-screen settings

QByteArray TZorvLineas::getValuesConfLineas() const
{
    // Builds one entry per configured column that still exists, as name, editable flag and
    // default, for example [["precio",true,12.5]]. Names that match no column are skipped, and
    // lPrimero places the commas.
    std::string j = "[";
    bool lPrimero = true;
    for (const QString& cCampo : aColsConfiguradas) {
        const TColLineas* c = getColByNameField(cCampo);
        if (!c)
            continue;
        if (!lPrimero)
            j += ',';
        lPrimero = false;
        j += '[' + jsonTexto(c->cName.toLower()) + ',' + (c->lEditable ? "true" : "false") + ',' + jsonDefecto(*c) +
             ']';
    }
    j += ']';
    return QByteArray::fromStdString(j);
}

bool TZorvLineas::saveStateCols()
{
    // Without a configuration connection nothing is saved and no message is shown.
    if (!oSQLConfigLineas)
        return false;
    TQuery q(oSQLConfigLineas);
    // One row per screen: the unique name decides between insert and update.
    const bool lOk = q.Query(QStringLiteral("INSERT INTO configlineas (namepant, valuespant) VALUES ($1, $2) "
                                            "ON CONFLICT (namepant) DO UPDATE SET valuespant = EXCLUDED.valuespant"),
                             {cClaveConfig().trimmed(), QString::fromUtf8(getValuesConfLineas())});
    if (!lOk)
        MSGSTOP(q.cError());
    return lOk;
}

void TZorvLineas::restoreStateCols()
{
    // Without a connection or a key the columns stay as they were built. A failed query or a
    // missing row does the same.
    if (!oSQLConfigLineas || cClaveConfig().trimmed().isEmpty())
        return;
    TQuery q(oSQLConfigLineas);
    if (!q.Query(QStringLiteral("SELECT valuespant FROM configlineas WHERE namepant=$1"), {cClaveConfig().trimmed()}) ||
        q.nRows() == 0)
        return;
    // Parsing is done without exceptions, so malformed text yields a discarded value that is not
    // an array and the restore stops.
    const nlohmann::json j = nlohmann::json::parse(q.valor(0, 0).toTexto().trimmed().toStdString(), nullptr, false);
    if (!j.is_array())
        return;
    for (const nlohmann::json& e : j) {
        // Each entry needs a name and a flag, and only shown columns are accepted.
        if (!e.is_array() || e.size() < 2 || !e[0].is_string())
            continue;
        const QString cCampo = QString::fromStdString(e[0].get<std::string>()).trimmed();
        TColLineas* c = getColBrowseByNameField(cCampo);
        if (!c)
            continue;
        if (e[1].is_boolean()) {
            c->lEditable = e[1].get<bool>();
            // The restored flag also becomes the column's original flag.
            c->lEditableOriginal = c->lEditable;
        }
        if (e.size() > 2)
            c->uDefaultValue = valorDeJson(e[2], *c);
        // The name is moved once to the end of the configured list, whatever its case, so the next
        // save writes it again.
        aColsConfiguradas.removeIf([&](const QString& x) { return x.compare(cCampo, Qt::CaseInsensitive) == 0; });
        aColsConfiguradas << c->cName;
    }
    if (oBrw)
        oBrw->estadoCambiado();
}

// Deletes this screen's stored row. The configured list is emptied, so a later save writes an
// empty array until a column is configured again.
bool TZorvLineas::resetFabricaLineas()
{
    if (!oSQLConfigLineas)
        return false;
    TQuery q(oSQLConfigLineas);
    if (!q.Query(QStringLiteral("DELETE FROM configlineas WHERE namepant=$1"), {cClaveConfig().trimmed()})) {
        MSGSTOP(q.cError());
        return false;
    }
    // The columns keep their state until the screen is opened again.
    aColsConfiguradas.clear();
    MSGINFO(MSG_RESET_FABRICA_LINEAS);
    return true;
}

bool TZorvLineas::ConfigColumna(TAccionConfig nAccion, int nColBrw)
{
    // Reset ignores the column. The other actions need a valid browse column and the user's yes; a
    // no changes nothing and gives false.
    if (nAccion == TAccionConfig::Reset)
        return resetFabricaLineas();
    TColLineas* c = getOcol(nColBrw);
    if (!c)
        return false;
    if (nAccion == TAccionConfig::ActivarDesactivar) {
        const QString cPregunta = c->lEditable ? MSG_DESACTIVAR_COLUMNA : MSG_ACTIVAR_COLUMNA;
        if (!MSGYESNO(cPregunta + QStringLiteral("\r\n\r\n") + c->cName, TIT_ELIJA_COLUMNA))
            return false;
        c->lEditable = !c->lEditable;
        // Under the allowed-columns restriction the choice is what comes back when it is lifted.
        if (aEditablesGuardados_.contains(c->cName.toUpper()))
            aEditablesGuardados_.insert(c->cName.toUpper(), c->lEditable);
    } else {
        // The new default is the column's cell in the current row.
        const TValor v = celda(nAt_, c->nCampo);
        if (!MSGYESNO(MSG_VALOR_DEFECTO_COLUMNA + c->cName + QStringLiteral(" ?\r\n\r\n") + textoValor(v),
                      TIT_ELIJA_COLUMNA))
            return false;
        c->uDefaultValue = v;
    }
    // After a change the column is listed as configured and the whole settings set is saved; the
    // result is the save's result.
    aColsConfiguradas.removeIf([&](const QString& x) { return x.compare(c->cName, Qt::CaseInsensitive) == 0; });
    aColsConfiguradas << c->cName;
    if (oBrw)
        oBrw->estadoCambiado();
    return saveStateCols();
}
