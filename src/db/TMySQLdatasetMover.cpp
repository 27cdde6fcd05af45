// Table dataset: moves in key order and finds.
//
// Every move is one keyset statement on (key expression, id): the row after
// or before the current one, read whole together with its key text, so that
// the navigation index serves it without sorting the table. Rows that share
// a key value are told apart by their id, so each of them is reached.
#include "db/TMySQLdataset.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

namespace {

// Name of the key text column added to every row read; the key text gets a
// final "|" so that no trailing blank is lost on the way.
const QString kColClave = QStringLiteral("zk_vantora");

} // namespace

// Moves through a table view one row at a time in key order, and finds rows by key or by a free
// condition. Every statement goes through consulta on one TQuery, created on first use, so each
// statement's result takes the place of the one before. selectFila and claveOrden build the row
// select and its order, either on the key expression plus id or on id alone when lSoloId_ is set.
// cargarResultado puts the first result row into oMemDataReg and oMemDataOrig and records nRecno_
// and uClaveAct_, and Skip, vecino and the keyset comparisons start from those values, so each
// move depends on the row loaded before it. After a load, the controls are reloaded and
// ActionsMove refreshes the relations, calls bSkip and sends the Movido notice.
bool TMySQLdataset::consulta(const QString& cSql, const QList<TValor>& aParams)
{
    // While lVistaFallida_ is set, no statement runs, and every caller takes its failure path with
    // the record left as it was.
    if (lVistaFallida_)
        return false; // said once when the view failed
    if (!oQuery_)
        oQuery_ = std::make_unique<TQuery>(oCon_);
    return aParams.isEmpty() ? oQuery_->Query(cSql) : oQuery_->Query(cSql, aParams);
}

QString TMySQLdataset::selectFila() const
{
    if (lSoloId_)
        return QStringLiteral("SELECT * FROM %1").arg(cView_);
    // The server works out the key expression for each row, so the key text read back is the same
    // value that the (key, id) comparison in Skip and vecino checks against.
    return QStringLiteral("SELECT *, (%1) || '|' AS %2 FROM %3").arg(cClave_, kColClave, cView_);
}

QString TMySQLdataset::claveOrden(bool lDesc) const
{
    if (lSoloId_)
        return lDesc ? QStringLiteral("id DESC") : QStringLiteral("id");
    // id makes the order total: two rows with key "A" and ids 3 and 7 always come 3 then 7, and 7
    // then 3 when descending.
    return lDesc ? QStringLiteral("%1 DESC, id DESC").arg(cClave_) : QStringLiteral("%1, id").arg(cClave_);
}

bool TMySQLdataset::cargarResultado(int nFila)
{
    // Callers pass 0 only after they check that the result has at least one row.
    const QList<TValor>& fila = oQuery_->aRes().at(nFila);
    const QList<TCampoSQL>& aCols = oQuery_->aStruct();
    TFila nueva;
    nueva.reserve(aFields_.size());
    // SELECT * gives the table's columns in table order: taken by position
    // when the names agree, by name otherwise (a view made before a change).
    bool lPorPosicion = aCols.size() >= aFields_.size();
    for (int i = 0; lPorPosicion && i < aFields_.size(); ++i)
        lPorPosicion = aCols.at(i).cNombre == aFields_.at(i);
    if (lPorPosicion) {
        for (int i = 0; i < aFields_.size(); ++i)
            nueva.append(fila.at(i));
    } else {
        for (int i = 0; i < aFields_.size(); ++i) {
            const int c = oQuery_->campo(aFields_.at(i));
            // A field the result lacks takes the blank value at the same index, or a default
            // TValor when aBlank is shorter.
            nueva.append(c >= 0 ? fila.at(c) : oEstructura_->aBlank.value(i));
        }
    }
    const int nId = oQuery_->campo(QStringLiteral("id"));
    // Without an id column nothing is stored and nRecno_ keeps its value, so the callers skip the
    // control reload and ActionsMove.
    if (nId < 0)
        return false;
    nRecno_ = fila.at(nId).toDecimal().toLongLong();
    if (!lSoloId_) {
        const int k = oQuery_->campo(kColClave);
        QString c = k >= 0 ? fila.at(k).toString() : QString();
        // This removes the "|" added in selectFila. When the key column is missing, the empty
        // string stays empty.
        c.chop(1);
        uClaveAct_ = c;
    } else {
        // In id-only mode the id text serves as the current key.
        uClaveAct_ = QString::number(nRecno_);
    }
    oMemDataReg.setDatas(QList<TFila>{nueva});
    oMemDataOrig.setDatas(QList<TFila>{std::move(nueva)});
    return true;
}

bool TMySQLdataset::LoadReg(long long nId)
{
    // A closed dataset, or an id with no row, returns false and leaves the current record loaded.
    if (!lOpen_)
        return false;
    const TLecturaSQL l = lecturaFila(nId);
    if (!consulta(l.cSql, l.aParams) || oQuery_->nRows() == 0)
        return false;
    if (!cargarResultado(0))
        return false;
    if (oControls)
        oControls->cargar();
    ActionsMove();
    return true;
}

void TMySQLdataset::ActionsMove()
{
    if (oRelations)
        oRelations->refrescar();
    // Relations are refreshed before bSkip runs and before listeners are told, so both see the
    // detail rows of the new record.
    llamar(bSkip);
    notificar(TCambio::Movido);
}

long long TMySQLdataset::Skip(long long n)
{
    if (!lOpen_)
        return nRecno_;
    // A selection list replaces the table: the 1-based nSkipIndex_ walks aSkipID_. With 5 ids at
    // index 4, Skip(3) gives 7, which is clamped to 5 with the last-selected message, and loads
    // aSkipID_[4]. At index 1, Skip(-2) clamps to 1 with the first-selected message. An empty list
    // returns 0.
    if (lSkipID_) {
        if (aSkipID_.isEmpty())
            return 0;
        const int nAntes = nSkipIndex_;
        long long nNuevo = nSkipIndex_ + n;
        if (nNuevo > aSkipID_.size()) {
            nNuevo = aSkipID_.size();
            MSGINFO(MSG_ULTIMO_SEL, TITULO_ATENCION_SEL);
        } else if (nNuevo < 1) {
            nNuevo = 1;
            MSGINFO(MSG_PRIMERO_SEL, TITULO_ATENCION_SEL);
        }
        nSkipIndex_ = int(nNuevo);
        // A move clamped at an end does not change the index, so the row is not read again.
        if (nSkipIndex_ != nAntes)
            LoadReg(aSkipID_.at(nSkipIndex_ - 1));
        return nRecno_;
    }
    if (n == 0) {
        LoadReg();
        return nRecno_;
    }

    // Example Skip(-3): the statement takes rows before the current one, descending, with LIMIT 3.
    // The outer select orders those ascending and keeps the first, which is the third row back.
    // When only 2 rows come before, it lands on the first row of the table.
    const bool lAdelante = n > 0;
    const long long nCuantos = lAdelante ? n : -n;
    const QString cOp = lAdelante ? QStringLiteral(">") : QStringLiteral("<");
    QString cWhere;
    QList<TValor> aParams;
    if (lSoloId_) {
        cWhere = QStringLiteral("id %1 $1").arg(cOp);
        aParams << TValor(nRecno_);
    } else {
        // The row-value comparison keeps only rows strictly after (or before) the pair
        // (uClaveAct_, nRecno_) in the (key, id) order, so a row that shares the current key but
        // has a higher id is still reached.
        cWhere = QStringLiteral("(%1, id) %2 ($1, $2)").arg(cClave_, cOp);
        aParams << TValor(uClaveAct_) << TValor(nRecno_);
    }
    QString cSql = QStringLiteral("%1 WHERE %2 ORDER BY %3").arg(selectFila(), cWhere, claveOrden(!lAdelante))
                   + QStringLiteral(" LIMIT ") + QString::number(nCuantos);
    if (nCuantos > 1)
        // The last of the n rows, read whole: one statement for any n.
        cSql = QStringLiteral("SELECT * FROM (%1) s ORDER BY %2 LIMIT 1").arg(cSql, claveOrden(lAdelante));
    if (!consulta(cSql, aParams))
        return nRecno_;
    // Past either end, only lEof_ or lBof_ is set, by direction, and the current record stays
    // loaded.
    if (oQuery_->nRows() == 0) {
        lEof_ = lAdelante;
        lBof_ = !lAdelante;
        return nRecno_;
    }
    lEof_ = lBof_ = false;
    if (cargarResultado(0)) {
        if (oControls)
            oControls->cargar();
        ActionsMove();
    }
    return nRecno_;
}

bool TMySQLdataset::GoTop()
{
    // An empty or closed table returns false and leaves the record as it was. GoBottom below does
    // the same in descending order, and Seek uses it when the key is not found.
    if (!lOpen_ || !consulta(QStringLiteral("%1 ORDER BY %2 LIMIT 1").arg(selectFila(), claveOrden(false)))
        || oQuery_->nRows() == 0)
        return false;
    if (!cargarResultado(0))
        return false;
    if (oControls)
        oControls->cargar();
    ActionsMove();
    return true;
}

bool TMySQLdataset::GoBottom()
{
    if (!lOpen_ || !consulta(QStringLiteral("%1 ORDER BY %2 LIMIT 1").arg(selectFila(), claveOrden(true)))
        || oQuery_->nRows() == 0)
        return false;
    if (!cargarResultado(0))
        return false;
    if (oControls)
        oControls->cargar();
    ActionsMove();
    return true;
}

// Returns the id of the next or previous row without loading it, or 0 when there is none or the
// statement fails. The statement's result takes the place of oQuery_'s current rows.
long long TMySQLdataset::vecino(bool lSiguiente)
{
    const QString cOp = lSiguiente ? QStringLiteral(">") : QStringLiteral("<");
    QString cSql;
    QList<TValor> aParams;
    if (lSoloId_) {
        cSql = QStringLiteral("SELECT id FROM %1 WHERE id %2 $1 ORDER BY %3 LIMIT 1")
                   .arg(cView_, cOp, claveOrden(!lSiguiente));
        aParams << TValor(nRecno_);
    } else {
        cSql = QStringLiteral("SELECT id FROM %1 WHERE (%2, id) %3 ($1, $2) ORDER BY %4 LIMIT 1")
                   .arg(cView_, cClave_, cOp, claveOrden(!lSiguiente));
        aParams << TValor(uClaveAct_) << TValor(nRecno_);
    }
    if (!consulta(cSql, aParams) || oQuery_->nRows() == 0)
        return 0;
    return oQuery_->valor(0, 0).toDecimal().toLongLong();
}

long long TMySQLdataset::Reccount(bool lLast)
{
    if (!lOpen_)
        return 0;
    // With lLast this returns the id of the last row in key order, not a count. A closed dataset
    // or a failure gives 0.
    const QString cSql = lLast ? QStringLiteral("SELECT id FROM %1 ORDER BY %2 LIMIT 1").arg(cView_, claveOrden(true))
                               : QStringLiteral("SELECT COUNT(id) FROM %1").arg(cView_);
    if (!consulta(cSql) || oQuery_->nRows() == 0)
        return 0;
    return oQuery_->valor(0, 0).toDecimal().toLongLong();
}

void TMySQLdataset::setAskip(const QList<long long>& aIds)
{
    // Index 1 marks the first id as the current position, but nothing is loaded here. An empty
    // list still turns list mode on, and Skip then returns 0.
    aSkipID_ = aIds;
    lSkipID_ = true;
    nSkipIndex_ = aIds.isEmpty() ? 0 : 1;
}

void TMySQLdataset::resetAskip()
{
    aSkipID_.clear();
    lSkipID_ = false;
    nSkipIndex_ = 0;
}

// ---------------------------------------------------------------------- finds

bool TMySQLdataset::Seek(const QString& cKey, std::optional<bool> lSoftOpt, bool lNoMove)
{
    if (!lOpen_)
        return false;
    // With lSoft, ">=" finds the first row at or after the key in key order. Without it, only an
    // equal key matches.
    const bool lSoft = lSoftOpt.value_or(lSoftSeekDefecto);
    const QString cBuscada = cKey.trimmed();
    QString cCond;
    QList<TValor> aParams;
    if (lSoloId_) {
        bool lNumero = false;
        const long long nId = cBuscada.toLongLong(&lNumero);
        // A key that does not parse, for example "12a", fails. Unless lNoMove is set, it also
        // moves to the last row, as a miss does.
        if (!lNumero) {
            if (!lNoMove)
                GoBottom();
            return false;
        }
        cCond = lSoft ? QStringLiteral("id >= $1") : QStringLiteral("id = $1");
        aParams << TValor(nId);
    } else {
        cCond = QStringLiteral("(%1) %2 $1").arg(cClave_, lSoft ? QStringLiteral(">=") : QStringLiteral("="));
        aParams << TValor(cBuscada);
    }
    // With lNoMove only the id is read and nothing is loaded, so the return value only says
    // whether a match exists.
    const QString cSelect = lNoMove ? QStringLiteral("SELECT id FROM %1").arg(cView_) : selectFila();
    if (!consulta(QStringLiteral("%1 WHERE %2 ORDER BY %3 LIMIT 1").arg(cSelect, cCond, claveOrden(false)), aParams))
        return false;
    const bool lHallado = oQuery_->nRows() > 0;
    if (lNoMove)
        return lHallado;
    if (lHallado) {
        if (cargarResultado(0)) {
            if (oControls)
                oControls->cargar();
            ActionsMove();
        }
    } else {
        GoBottom();
    }
    return lHallado;
}

TLecturaSQL TMySQLdataset::lecturaLocate(const QString& cFields, const QString& cWhere, bool lAll,
                                         const QList<TValor>& aParams) const
{
    // Examples: cFields "*" gives "SELECT *", empty gives "SELECT id", and "nombre, ciudad" gives
    // "SELECT id,nombre, ciudad". cWhere goes in as it is, so it can carry an ORDER BY, as
    // LastValues uses.
    QString cSql = cFields.trimmed() == u"*" ? QStringLiteral("SELECT *") : QStringLiteral("SELECT id");
    if (cFields.trimmed() != u"*" && !cFields.trimmed().isEmpty())
        cSql += u',' + cFields;
    cSql += QStringLiteral(" FROM ") + cView_;
    if (!cWhere.trimmed().isEmpty())
        cSql += QStringLiteral(" WHERE ") + cWhere;
    if (!lAll)
        cSql += QStringLiteral(" LIMIT 1");
    return {cSql, aParams};
}

bool TMySQLdataset::Locate(const QString& cFields, const QString& cWhere, bool lNoMove, bool lAll,
                           const QList<TValor>& aParams)
{
    // Only the connection is checked, not lOpen_, so a search can run on a dataset that is not
    // open. Only the move needs it open.
    if (!oCon_)
        return false;
    const TLecturaSQL l = lecturaLocate(cFields, cWhere, lAll, aParams);
    if (!consulta(l.cSql, l.aParams) || oQuery_->nRows() == 0)
        return false;
    if (!lNoMove) {
        // With lAll, the last row found is the one loaded.
        const long long nId = oQuery_->valor(oQuery_->nRows() - 1, QStringLiteral("id")).toDecimal().toLongLong();
        // Moving reads the row with a statement of its own: the found rows stay in oQuery.
        TQuery oGuardada = *oQuery_;
        LoadReg(nId);
        *oQuery_ = std::move(oGuardada);
    }
    return true;
}

long long TMySQLdataset::count(const QString& cWhere, const QList<TValor>& aParams)
{
    QString cSql = QStringLiteral("SELECT count(*) FROM ") + cView_;
    if (!cWhere.trimmed().isEmpty())
        cSql += QStringLiteral(" WHERE ") + cWhere;
    if (!consulta(cSql, aParams) || oQuery_->nRows() == 0)
        return 0;
    return oQuery_->valor(0, 0).toDecimal().toLongLong();
}

QList<TValor> TMySQLdataset::LastValues(const QString& cFields, int nValues, const QString& cWhere,
                                        const QList<TValor>& aParams)
{
    QList<TValor> r;
    // The columns come back as id followed by cFields. With cFields "a,b" and nValues 2, the last
    // two columns are a and b of the first row in descending order. A larger nValues also brings
    // back id.
    if (!Locate(cFields, cWhere + QStringLiteral(" ORDER BY ") + cFields + QStringLiteral(" DESC"), true, false,
                aParams))
        return r;
    const int nCols = oQuery_->nFields();
    for (int c = qMax(0, nCols - nValues); c < nCols; ++c)
        r << oQuery_->valor(0, c);
    return r;
}

TValor TMySQLdataset::LastValue(const QString& cField, const QString& cWhere, const QList<TValor>& aParams)
{
    const QList<TValor> r = LastValues(cField, 1, cWhere, aParams);
    // No row gives a decimal zero.
    return r.isEmpty() ? TValor(TDecimal(0)) : r.last();
}

TValor TMySQLdataset::getValorField(const QString& cField, const QString& cWhere, const QList<TValor>& aParams)
{
    // cWhere is required here. No row gives an empty string value.
    if (!consulta(QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1").arg(cField, cView_, cWhere), aParams)
        || oQuery_->nRows() == 0)
        return TValor(QString());
    return oQuery_->valor(0, 0);
}

TLecturaSQL TMySQLdataset::lecturaFila(long long nId) const
{
    return {selectFila() + QStringLiteral(" WHERE id = $1 LIMIT 1"), {TValor(nId)}};
}

TLecturaSQL TMySQLdataset::lecturaFiltro(const QString& cWhere, const QString& cOrder, const QList<TValor>& aParams) const
{
    // No LIMIT: every matching row is read.
    QString cSql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(cView_, cWhere);
    if (!cOrder.trimmed().isEmpty())
        cSql += QStringLiteral(" ORDER BY ") + cOrder;
    return {cSql, aParams};
}

TMarrayDataSet& TMySQLdataset::SetFilter(const QString& cWhere, const QString& cOrder, const QList<TValor>& aParams)
{
    const TLecturaSQL l = lecturaFiltro(cWhere, cOrder, aParams);
    // A failure or no rows calls Struct() and returns oMemDataReg without putting this query's
    // rows in it.
    if (!consulta(l.cSql, l.aParams) || oQuery_->nRows() == 0) {
        Struct();
        return oMemDataReg;
    }
    QList<int> aPos;
    // Each field is looked up by name once for all rows. A position of -1 fills that field from
    // aBlank in every row.
    for (const QString& f : aFields_)
        aPos << oQuery_->campo(f);
    QList<TFila> aFilas;
    aFilas.reserve(oQuery_->nRows());
    for (const QList<TValor>& fila : oQuery_->aRes()) {
        TFila nueva;
        nueva.reserve(aFields_.size());
        for (int i = 0; i < aPos.size(); ++i)
            nueva.append(aPos.at(i) >= 0 ? fila.at(aPos.at(i)) : oEstructura_->aBlank.value(i));
        aFilas.append(std::move(nueva));
    }
    oMemDataReg.setDatas(aFilas);
    oMemDataOrig.setDatas(std::move(aFilas));
    return oMemDataReg;
}
