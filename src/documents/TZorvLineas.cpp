/*
 * Keeps a document's lines as an in-memory grid of rows, aFilas_, with the parallel lists aIds_
 * and aNuevas_, plus a 1-based cursor, nAt_ for the row and nColAt_ for the browse column, over
 * the columns that setCargosBrowse maps to screen positions. Row operations call optional hooks
 * before and after each change so the owner can keep totals in line, and report changes to the
 * attached browse oBrw when there is one. Cells are reached by name through aPosCampo_, built in
 * iniciar. An edit opens with iniciaEdicion and ends with terminaEdicion or cancelaEdicion, while
 * oColEditando_ marks the open cell.
 */
#include "documents/TZorvLineas.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "shell/TPublic.h"

#include <exception>

namespace {

// A missing hook counts as approval.
bool llamar(const TZorvLineas::TGancho& g, TZorvLineas& o)
{
    return !g || g(o);
}

} // namespace

TZorvLineas::TZorvLineas(TMySQLdataset* oDataSet_, TEmpresaDoc oEmpresa_)
    : oDataSet(oDataSet_), oEmpresa(std::move(oEmpresa_))
{
    // Without a dataset the lines start with no fields.
    iniciar(oDataSet_ ? oDataSet_->aFieldsInfo() : TEstructura());
}

TZorvLineas::TZorvLineas(const TEstructura& aStruct, TEmpresaDoc oEmpresa_) : oEmpresa(std::move(oEmpresa_))
{
    iniciar(aStruct);
}

TZorvLineas::~TZorvLineas() = default;

void TZorvLineas::iniciar(const TEstructura& aStruct)
{
    // The screens' column settings live in the configuration schema.
    if (oP && oP->oZorvConexion)
        oSQLConfigLineas = oP->oZorvConexion.get();
    aStruct_ = aStruct;
    aPosCampo_.clear();
    // Each name maps to its 0-based field position; nCampo tries the exact text first, then the
    // trimmed upper-case form.
    for (int i = 0; i < aStruct_.size(); ++i) {
        const QString c = aStruct_[i].cNombre.trimmed();
        // The usual spellings are found without making a new text.
        aPosCampo_.insert(c, i);
        aPosCampo_.insert(c.toUpper(), i);
        aPosCampo_.insert(c.toLower(), i);
    }
    createCols();
}

// ---------------------------------------------------------------- set-up

void TZorvLineas::setCargosBrowse(const QStringList& aCargos)
{
    // aHashCol maps each upper-cased name to its 1-based browse column, e.g. {"codigo",
    // "cantidad"} gives CODIGO 1 and CANTIDAD 2; unlisted columns get 0, meaning not shown.
    aCargos_.clear();
    aHashCol.clear();
    for (const QString& c : aCargos) {
        aCargos_ << c.trimmed().toUpper();
        aHashCol.insert(aCargos_.last(), int(aCargos_.size()));
    }
    for (const auto& c : aCols_)
        c->nColBrw = aHashCol.value(c->cName.trimmed().toUpper(), 0);
}

void TZorvLineas::Create()
{
    // Rebuilding the columns drops any edit restriction; the cursor is then placed without running
    // the row-jump hook.
    createCols();
    disableEdit();
    restoreStateCols();
    if (!aFilas_.isEmpty())
        moverA(1, primeraColEditable() > 0 ? primeraColEditable() : 1, false);
    showNumLinea();
}

void TZorvLineas::createCols()
{
    aCols_.clear();
    for (int i = 0; i < aStruct_.size(); ++i) {
        const TCampoSQL& f = aStruct_[i];
        // The first aPropColumns entry whose name matches, ignoring case, sets the column's
        // properties.
        auto c = std::make_unique<TColLineas>(this, i, f.cNombre.trimmed(), f.cTipo, f.nLen, f.nDec);
        for (const TPropColumna& p : aPropColumns) {
            if (p.cName.trimmed().compare(c->cName, Qt::CaseInsensitive) == 0) {
                c->setProp(p);
                break;
            }
        }
        c->nColBrw = aHashCol.value(c->cName.toUpper(), 0);
        aCols_.push_back(std::move(c));
    }
    // New columns carry their declared editability, so flags saved by an earlier restriction no
    // longer apply.
    aEditablesGuardados_.clear();
    lRestriccion_ = false;
}

// ------------------------------------------------------------- edit mode

void TZorvLineas::enableEdit()
{
    lEditEnable = true;
    lModified_ = false;
    // An empty grid gets one blank row through add, which runs the add hooks.
    if (aFilas_.isEmpty())
        add();
    // Editing an existing parent record, not appending one, limits editing to aColsModiPermitidas.
    if (isModiLineas())
        setModiPermitidas(true);
    goFirst();
    if (oBrw)
        oBrw->estadoCambiado();
}

void TZorvLineas::disableEdit()
{
    if (celdaAbierta())
        cancelaEdicion();
    lEditEnable = false;
    setModiPermitidas(false);
    if (oBrw)
        oBrw->estadoCambiado();
}

bool TZorvLineas::isModiLineas() const
{
    return oDatasetPadre && oDatasetPadre->lEdit && !oDatasetPadre->lAppend;
}

void TZorvLineas::setModiPermitidas(bool lAplicar)
{
    // Without a list of permitted columns no restriction is ever applied.
    if (aColsModiPermitidas.isEmpty())
        return;
    if (lAplicar) {
        // Without this guard a second call would save the already restricted flags over the
        // originals.
        if (lRestriccion_)
            return;
        for (const auto& c : aCols_) {
            // Only columns shown in the browse are locked; hidden ones keep their flag. Unknown
            // names in the permitted list are ignored.
            if (c->nColBrw == 0)
                continue;
            aEditablesGuardados_.insert(c->cName.toUpper(), c->lEditable);
            c->lEditable = false;
        }
        for (const QString& cCampo : aColsModiPermitidas) {
            if (TColLineas* c = getColByNameField(cCampo))
                c->lEditable = true;
        }
        lRestriccion_ = true;
    } else {
        if (!lRestriccion_)
            return;
        for (const auto& c : aCols_) {
            const auto it = aEditablesGuardados_.constFind(c->cName.toUpper());
            if (it != aEditablesGuardados_.constEnd())
                c->lEditable = *it;
        }
        aEditablesGuardados_.clear();
        lRestriccion_ = false;
    }
    if (oBrw)
        oBrw->estadoCambiado();
}

// ------------------------------------------------------------------ rows

TFila TZorvLineas::filaEnBlanco() const
{
    TFila fila;
    fila.reserve(aStruct_.size());
    for (int i = 0; i < aStruct_.size(); ++i) {
        // Columns are matched to fields by position; a field without a column gets its type's
        // blank.
        const TColLineas* c = i < int(aCols_.size()) ? aCols_[size_t(i)].get() : nullptr;
        // Fields the screen does not show stay empty (an empty date, not today).
        if (c && (c->lBrowse || c->nColBrw > 0 || !c->uDefaultValue.esNulo() || c->bDefaultValue))
            fila << c->blank();
        else
            fila << TValor::blanco(aStruct_[i].cTipo, aStruct_[i].nLen);
    }
    return fila;
}

TFila TZorvLineas::blank() const
{
    return filaEnBlanco();
}

void TZorvLineas::anadirFila(int nPos, TFila fila, bool lNueva)
{
    // The three lists stay index-aligned: rows are only inserted and removed here and in
    // quitarFila, or all three are cleared together.
    aFilas_.insert(nPos, std::move(fila));
    // Each row gets a new id, so a copied row can still be told from its source.
    aIds_.insert(nPos, nuevoId());
    aNuevas_.insert(nPos, lNueva);
}

void TZorvLineas::quitarFila(int nPos)
{
    aFilas_.removeAt(nPos);
    aIds_.removeAt(nPos);
    aNuevas_.removeAt(nPos);
}

quint64 TZorvLineas::idFila(int nFila) const
{
    // Row numbers are 1-based; outside the grid the id is 0.
    return nFila >= 1 && nFila <= aIds_.size() ? aIds_[nFila - 1] : 0;
}

bool TZorvLineas::lFilaNueva(int nFila) const
{
    return nFila >= 1 && nFila <= aNuevas_.size() && aNuevas_[nFila - 1];
}

bool TZorvLineas::add()
{
    if (!llamar(bPreAddLinea, *this))
        return false;
    const int nAnterior = nAt_;
    anadirFila(int(aFilas_.size()), filaEnBlanco(), true);
    setModified();
    // The after-add hook works on the new row, then the cursor goes back.
    nAt_ = int(aFilas_.size());
    llamar(bPostAddLinea, *this);
    // The cursor returns to its row, or to row 1 if there was none: at row 3 of 5, add makes 6
    // rows and the cursor stays at 3.
    nAt_ = nAnterior > 0 ? qMin(nAnterior, int(aFilas_.size())) : 1;
    // A column is chosen only when none is set: the first editable one, else 1, else 0 when there
    // are no browse columns.
    if (nColAt_ == 0)
        nColAt_ = primeraColEditable() > 0 ? primeraColEditable() : (aCargos_.isEmpty() ? 0 : 1);
    avisarFilas();
    avisarCursor();
    // With the jump turned off or no hook, add succeeds; otherwise its result is the row-jump
    // hook's, called with reset true and CAUSA_ADDLINEA.
    if (lDisableSaltaLineaInADD || !bSaltaFila) {
        showNumLinea();
        return true;
    }
    const bool lOk = bSaltaFila(*this, true, CAUSA_ADDLINEA);
    showNumLinea();
    return lOk;
}

bool TZorvLineas::insert()
{
    if (!llamar(bPreInsLinea, *this))
        return false;
    // The new row goes before the cursor's row and the cursor lands on it: at row 3 it is inserted
    // at index 2, and the old row 3 becomes 4. No row-jump hook runs.
    const int nPos = nAt_ > 0 ? nAt_ - 1 : 0;
    anadirFila(nPos, filaEnBlanco(), true);
    setModified();
    nAt_ = nPos + 1;
    llamar(bPostInsLinea, *this);
    avisarFilas();
    avisarCursor();
    showNumLinea();
    return true;
}

bool TZorvLineas::del()
{
    if (aFilas_.isEmpty() || nAt_ < 1)
        return false;
    // The permission hook is asked first, then the pre-delete hook; either can refuse.
    if (!llamar(bPermiteDelLinea, *this) || !llamar(bPreDelLinea, *this))
        return false;
    // An exception from the hooks ends in false, skipping the browse notices.
    try {
        quitarFila(nAt_ - 1);
        if (aFilas_.isEmpty()) {
            // The blank row that takes the place of the last one is prepared
            // like every new row (the after-add hook), so that a default
            // quantity does not stay outside the totals.
            anadirFila(0, filaEnBlanco(), true);
            nAt_ = 1;
            llamar(bPostAddLinea, *this);
        }
        // The cursor is kept inside the remaining rows: deleting row 4 of 4 leaves it at 3.
        nAt_ = qMin(qMax(nAt_, 1), int(aFilas_.size()));
        setModified();
        llamar(bPostDelLinea, *this);
    } catch (const std::exception&) {
        return false;
    }
    avisarFilas();
    avisarCursor();
    showNumLinea();
    return true;
}

void TZorvLineas::dupliLinea()
{
    if (nAt_ < 1 || nAt_ > aFilas_.size())
        return;
    // The copy is appended at the end, not after its source, and the cursor moves to it.
    anadirFila(int(aFilas_.size()), aFilas_[nAt_ - 1], true);
    setModified();
    avisarFilas();
    moverA(int(aFilas_.size()), nColAt_);
    // The copy counts in the totals like the line it copies.
    if (bPostModiLinea)
        bPostModiLinea(*this, QString(), TValor());
}

void TZorvLineas::setLineaBlank()
{
    if (nAt_ < 1 || nAt_ > aFilas_.size())
        return;
    // The row's amounts change: like an edit, the line leaves the totals as
    // it is (a refusal keeps it) and comes back blank.
    TColLineas* c = colActual() ? colActual() : (aCols_.empty() ? nullptr : aCols_.front().get());
    if (bPreModiLinea && c && !bPreModiLinea(*this, *c))
        return;
    aFilas_[nAt_ - 1] = filaEnBlanco();
    setModified();
    avisarFila(nAt_);
    if (bPostModiLinea)
        bPostModiLinea(*this, QString(), TValor());
}

int TZorvLineas::addLinInValid()
{
    // Appends a blank row without the add hooks and without marking the lines modified; returns
    // its 1-based number.
    anadirFila(int(aFilas_.size()), filaEnBlanco(), true);
    avisarFilas();
    moverA(int(aFilas_.size()), nColAt_ > 0 ? nColAt_ : primeraColEditable());
    return int(aFilas_.size());
}

void TZorvLineas::zap()
{
    // An open cell is dropped without running its cancel hook.
    if (celdaAbierta())
        oColEditando_ = nullptr;
    aFilas_.clear();
    aIds_.clear();
    aNuevas_.clear();
    nAt_ = 0;
    avisarFilas();
    avisarCursor();
    showNumLinea();
}

void TZorvLineas::goTo(int nFila)
{
    if (nFila >= 1 && nFila <= aFilas_.size())
        moverA(nFila, nColAt_);
}

void TZorvLineas::goCelda(int nFila, int nColBrw)
{
    if (!celdaAbierta() && nFila >= 1 && nFila <= aFilas_.size() && nColBrw >= 1 && nColBrw <= aCargos_.size())
        moverA(nFila, nColBrw);
}

// ---------------------------------------------------------------- cursor

bool TZorvLineas::colEditable(int nColBrw) const
{
    const TColLineas* c = getOcol(nColBrw);
    // A column must be both editable and visible; a browse column that getOcol does not return is
    // neither.
    return c && c->lEditable && c->lVisible;
}

int TZorvLineas::primeraColEditable() const
{
    for (int c = 1; c <= aCargos_.size(); ++c) {
        if (colEditable(c))
            return c;
    }
    return 0;
}

bool TZorvLineas::hayColEditable() const
{
    return primeraColEditable() > 0;
}

void TZorvLineas::moverA(int nFila, int nCol, bool lDisparaSalto)
{
    // The row change is measured before nAt_ is overwritten; only a change of row can run the jump
    // hook, and lSaltaSuspendido_ holds it off.
    const bool lOtraFila = nFila != nAt_;
    nAt_ = nFila;
    nColAt_ = nCol;
    avisarCursor();
    if (lOtraFila && lDisparaSalto && !lSaltaSuspendido_)
        saltaFila(false, QString());
    else if (lOtraFila)
        showNumLinea(); // the counter follows the cursor also when the row jump is not run (a new line)
}

void TZorvLineas::GoRight()
{
    if (!lEditEnable || aFilas_.isEmpty() || !hayColEditable() || celdaAbierta())
        return;
    // Walks right from the current cell, wrapping to column 1 of the next row and adding a row
    // past the last, until an editable column is found. With 4 columns of which only 2 is
    // editable, starting at row 1, column 4, it wraps to row 2, column 1, then stops at column 2.
    const int nCols = int(aCargos_.size());
    int f = qMax(nAt_, 1);
    int c = nColAt_;
    bool lAnadida = false;
    // At most one full lap of the row and the next one.
    for (int nPaso = 0; nPaso <= 2 * nCols + 1; ++nPaso) {
        if (c >= nCols) {
            if (f >= aFilas_.size()) {
                if (!add())
                    return;
                lAnadida = true;
            }
            ++f;
            c = 1;
        } else {
            ++c;
        }
        if (colEditable(c)) {
            // A row added here skips the row-jump when lDisableSaltaLineaInADD is set, as add
            // itself does.
            moverA(f, c, !(lAnadida && lDisableSaltaLineaInADD));
            return;
        }
    }
}

void TZorvLineas::GoLeft()
{
    if (!lEditEnable || aFilas_.isEmpty() || !hayColEditable() || celdaAbierta())
        return;
    const int nPrimera = primeraColEditable();
    int f = qMax(nAt_, 1);
    int c = nColAt_;
    // At or left of the first editable column on row 1 the cursor just settles on that column.
    if (f == 1 && c <= nPrimera) {
        moverA(1, nPrimera);
        return;
    }
    const int nCols = int(aCargos_.size());
    for (int nPaso = 0; nPaso <= 2 * nCols + 1; ++nPaso) {
        if (c <= 1) {
            if (f == 1) {
                moverA(1, nPrimera);
                return;
            }
            --f;
            c = nCols;
        } else {
            --c;
        }
        if (colEditable(c)) {
            moverA(f, c);
            return;
        }
    }
}

void TZorvLineas::GoDown()
{
    // Keeps the column and does nothing at the last row or while a cell is open; GoUp does the
    // same at row 1.
    if (!celdaAbierta() && nAt_ < aFilas_.size())
        moverA(nAt_ + 1, nColAt_);
}

void TZorvLineas::GoUp()
{
    if (!celdaAbierta() && nAt_ > 1)
        moverA(nAt_ - 1, nColAt_);
}

void TZorvLineas::goFirst()
{
    if (!lEditEnable || aFilas_.isEmpty())
        return;
    moverA(1, primeraColEditable() > 0 ? primeraColEditable() : 1);
}

void TZorvLineas::setFocus()
{
    if (oBrw)
        oBrw->tomarFoco();
}

void TZorvLineas::saltaFila(bool lReset, const QString& cCausa)
{
    if (bSaltaFila)
        bSaltaFila(*this, lReset, cCausa);
    showNumLinea();
}

// ----------------------------------------------------------------- edits

bool TZorvLineas::iniciaEdicion()
{
    // A cell opens only in edit mode, with no other cell open and the cursor on a row.
    if (!lEditEnable || celdaAbierta() || nAt_ < 1 || nAt_ > aFilas_.size())
        return false;
    TColLineas* c = colActual();
    if (!c || !c->lEditable || !c->lVisible)
        return false;
    if (bWhen && !bWhen(*this, *c))
        return false;
    // The post-edit hook runs at the end only while lEvalPostedit stays true; it is set here,
    // before the pre-edit hook runs.
    lEvalPostedit = true;
    // Both hooks see the line before its change, so the owner can take it out of the totals; the
    // finishing calls put it back.
    if (bPreModiLinea && !bPreModiLinea(*this, *c))
        return false;
    setModified();
    // The value before the edit is saved for a refused or cancelled edit.
    c->antValorEditar = c->Value();
    oColEditando_ = c;
    // Keeps the edited row, since validation or hooks may move nAt_ before the edit ends.
    nFilaEditando_ = nAt_;
    return true;
}

bool TZorvLineas::terminaEdicion(const TValor& uValor)
{
    TColLineas* c = oColEditando_;
    if (!c)
        return false;
    oColEditando_ = nullptr;
    if (!lValid) {
        // Code that took charge of the line asked to skip this step once; the
        // line the pre-edit hook took out goes back as that code left it.
        lValid = true;
        const int nFila = nFilaEditando_;
        if (lEvalPostedit && bPostModiLinea && nFila >= 1 && nFila <= aFilas_.size()) {
            const int nVolver = nAt_;
            nAt_ = nFila;
            // The post-edit hook gets the cell as the outside code left it.
            bPostModiLinea(*this, c->cName, celda(nFila, c->nCampo));
            nAt_ = qMin(nVolver, int(aFilas_.size()));
        }
        return false;
    }
    TValor u = uValor;
    // execValid may rewrite u; the rewritten value is what gets stored.
    const bool lOk = c->execValid(u);
    // The validation may have moved the cursor; the edit belongs to its row.
    const int nFila = nFilaEditando_;
    const int nVolver = nAt_;
    nAt_ = nFila;
    if (!lOk) {
        // Refused: the cell stays as it was, and the line the pre-edit hook
        // took out goes back unchanged.
        if (lEvalPostedit && bPostModiLinea && nFila >= 1 && nFila <= aFilas_.size())
            bPostModiLinea(*this, c->cName, c->antValorEditar);
        nAt_ = qMin(nVolver, int(aFilas_.size()));
        return false;
    }
    if (nFila >= 1 && nFila <= aFilas_.size()) {
        // A null result stores the column's blank instead.
        ponerCelda(nFila, c->nCampo, u.esNulo() ? c->blank() : u);
        avisarFila(nFila);
        if (lEvalPostedit && bPostModiLinea) {
            // True only during this call, so the hook can tell an accepted edit from a restore or
            // a copy.
            lEdicionAceptada = true;
            bPostModiLinea(*this, c->cName, u);
            lEdicionAceptada = false;
        }
    }
    nAt_ = qMin(nVolver, int(aFilas_.size()));
    // After a stored edit the cursor moves on to the next editable cell, possibly adding a row.
    GoRight();
    return true;
}

void TZorvLineas::cancelaEdicion()
{
    TColLineas* c = oColEditando_;
    if (!c)
        return;
    oColEditando_ = nullptr;
    const int nVolver = nAt_;
    nAt_ = nFilaEditando_;
    // The hook gets the saved old value, so the line goes back into the totals unchanged.
    if (lEvalPostedit && bPostModiLinea && nAt_ >= 1 && nAt_ <= aFilas_.size())
        bPostModiLinea(*this, c->cName, c->antValorEditar);
    nAt_ = qMin(nVolver, int(aFilas_.size()));
}

bool TZorvLineas::pulsaBoton()
{
    TColLineas* c = colActual();
    // Only columns of edit type 2 have a button; their clickButton text, trimmed and lower-cased,
    // picks the handler in aMetodosBoton.
    if (!lEditEnable || !c || c->nEditType != 2 || !c->lEditable)
        return false;
    const auto it = aMetodosBoton.constFind(c->clickButton.trimmed().toLower());
    if (it == aMetodosBoton.constEnd() || !*it)
        return false;
    (*it)(*c);
    return true;
}

// ---------------------------------------------------------- cells by name

int TZorvLineas::nCampo(const QString& cCampo) const
{
    auto it = aPosCampo_.constFind(cCampo);
    if (it == aPosCampo_.constEnd())
        it = aPosCampo_.constFind(cCampo.trimmed().toUpper());
    // -1 for an unknown name, which celdaRef reads as empty and ponerCelda ignores.
    return it == aPosCampo_.constEnd() ? -1 : *it;
}

TValor TZorvLineas::celda(int nFila, int nCampo_) const
{
    return celdaRef(nFila, nCampo_);
}

const TValor& TZorvLineas::celdaRef(int nFila, int nCampo_) const
{
    // A static empty value lets out-of-range cells still be returned by reference.
    static const TValor uNulo;
    if (nFila < 1 || nFila > aFilas_.size() || nCampo_ < 0)
        return uNulo;
    const TFila& fila = aFilas_[nFila - 1];
    // A row shorter than the structure reads as empty in its missing fields.
    return nCampo_ < fila.size() ? fila[nCampo_] : uNulo;
}

void TZorvLineas::ponerCelda(int nFila, int nCampo_, const TValor& v)
{
    // The copy goes to the move overload, so both share its range checks.
    ponerCelda(nFila, nCampo_, TValor(v));
}

void TZorvLineas::ponerCelda(int nFila, int nCampo_, TValor&& v)
{
    if (nFila < 1 || nFila > aFilas_.size() || nCampo_ < 0 || nCampo_ >= aStruct_.size())
        return;
    TFila& fila = aFilas_[nFila - 1];
    // A short row is padded with typed blanks first: writing field 5 into a 3-value row adds
    // fields 3 to 5, then overwrites field 5.
    while (fila.size() <= nCampo_)
        fila << TValor::blanco(aStruct_[fila.size()].cTipo, aStruct_[fila.size()].nLen);
    fila[nCampo_] = std::move(v);
}

TValor TZorvLineas::get(const QString& cCampo) const
{
    // Reads from filaProceso's row, which need not be the cursor's.
    return celda(filaProceso(), nCampo(cCampo));
}

void TZorvLineas::set(const QString& cCampo, const TValor& v)
{
    setModified();
    setValueCol(cCampo, v);
}

void TZorvLineas::setValueCol(const QString& cCampo, const TValor& v)
{
    const int n = nCampo(cCampo);
    const int nFila = filaProceso();
    if (n < 0 || nFila < 1 || nFila > aFilas_.size())
        return;
    // A null value stores the field's column blank when the field has a column.
    ponerCelda(nFila, n, v.esNulo() && n < int(aCols_.size()) ? aCols_[size_t(n)]->blank() : v);
    setModified();
    if (lActivoRefresh && !lNorefreshSetValueCOL)
        avisarFila(nFila);
}

TValor TZorvLineas::getValueColByFila(const QString& cCampo, int nFila) const
{
    return celda(nFila, nCampo(cCampo));
}

TValor TZorvLineas::getValueColLineaAnterior(const QString& cCampo) const
{
    return nAt_ > 1 ? celda(nAt_ - 1, nCampo(cCampo)) : TValor();
}

QList<TValor> TZorvLineas::getAvalueCol(const QString& cCampo) const
{
    QList<TValor> a;
    const int n = nCampo(cCampo);
    for (int f = 1; f <= aFilas_.size(); ++f) {
        const TValor v = celda(f, n);
        // Text values are trimmed and others kept; an unknown field gives one empty value per row.
        a << (v.tipo() == TValor::Tipo::Texto ? TValor(v.toTexto().trimmed()) : v);
    }
    return a;
}

// --------------------------------------------------------------- helpers

void TZorvLineas::redibujar(int nFila)
{
    if (nFila > 0)
        avisarFila(nFila);
    else
        avisarFilas();
}

void TZorvLineas::avisarFila(int nFila)
{
    if (oBrw)
        oBrw->filaCambiada(nFila);
}

void TZorvLineas::avisarFilas()
{
    if (oBrw)
        oBrw->filasCambiadas();
}

void TZorvLineas::avisarCursor()
{
    if (oBrw)
        oBrw->cursorMovido(nAt_, nColAt_);
}

void TZorvLineas::showNumLinea()
{
    if (lShowNumLinea && oBrw)
        oBrw->numLinea(textoNumLinea());
}

void TZorvLineas::resetNumLinea()
{
    if (oBrw)
        oBrw->numLinea(QString());
}

QString TZorvLineas::textoNumLinea() const
{
    // E.g. "  Línea: 3 de 7" with the cursor on row 3 of 7.
    return QStringLiteral("  Línea: ") + QString::number(nAt_) + QStringLiteral(" de ") +
           QString::number(aFilas_.size());
}

// --------------------------------------------------------------- binding

QStringList TZorvLineas::cargos() const
{
    QStringList a;
    // Every structure field name, untrimmed, whatever setCargosBrowse has mapped.
    for (const TCampoSQL& f : aStruct_)
        a << f.cNombre;
    return a;
}

void TZorvLineas::setFilas(const QList<TFila>& aFilas)
{
    oColEditando_ = nullptr;
    aFilas_.clear();
    aIds_.clear();
    aNuevas_.clear();
    // Loaded rows are flagged not new and get new ids; the cursor goes to row 1, or 0 when empty,
    // with no cursor notice, and the lines count as unmodified.
    for (const TFila& f : aFilas)
        anadirFila(int(aFilas_.size()), f, false);
    nAt_ = aFilas_.isEmpty() ? 0 : 1;
    lModified_ = false;
    avisarFilas();
}

void TZorvLineas::refrescado()
{
    // Puts the cursor on row 1 at the first editable column, or on row 0 for no rows, without
    // running the row-jump hook.
    const int nCol = primeraColEditable() > 0 ? primeraColEditable() : (aCargos_.isEmpty() ? 0 : 1);
    moverA(aFilas_.isEmpty() ? 0 : 1, nCol, false);
    showNumLinea();
}
