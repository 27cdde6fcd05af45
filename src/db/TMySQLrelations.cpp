/*
 * Keeps the detail datasets of a master dataset in step with it, each linked by a list of master
 * key fields matched in order to detail fields. BuildWhere turns the master's current key values
 * into a bound condition ("campo=$1 AND ..."); refrescarUna and lecturaDe use it to reload a
 * detail, and DeleteLineas uses it to clear the detail's rows. A detail is shown either through
 * one row of its own dataset or through a TRejillaRelacion grid. Saving deletes the detail's rows
 * for the key and writes them again, so key fields must already hold the master's values when
 * Save, Delete or Refresh run.
 */
#include "db/TMySQLrelations.h"

#include "base/TInterfaz.h"
#include "db/TMySQLcontrols.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

namespace {

// Splits a "+"-joined key list into trimmed, lower-cased names and drops empty pieces, so "A +
// b++c" gives ["a","b","c"].
QStringList partes(const QString& c)
{
    QStringList a;
    for (const QString& p : c.split(u'+', Qt::SkipEmptyParts))
        a << p.trimmed().toLower();
    return a;
}

// The letter family of a column type for the key check: texts, numbers, dates, logicals.
QChar familia(const QString& cTipo)
{
    // Memo columns count as texts, so a memo key and a text value match.
    if (cTipo == u'M')
        return u'C';
    return cTipo.isEmpty() ? QChar(u'?') : cTipo[0];
}

} // namespace

// Trims text values and doubles their quotes, so O'Brien gives 'O''Brien'; an invalid date gives
// NULL rather than an empty quoted string.
QString UVALCLAVEWHERE(const TValor& u)
{
    switch (u.tipo()) {
    case TValor::Tipo::Decimal:
        return u.toDecimal().toSQL();
    case TValor::Tipo::Fecha:
        return u.toFecha().isValid() ? u'\'' + u.toFecha().toString(QStringLiteral("yyyy-MM-dd")) + u'\''
                                     : QStringLiteral("NULL");
    case TValor::Tipo::Logico:
        return u.toLogico() ? QStringLiteral("true") : QStringLiteral("false");
    default: {
        QString c = u.toTexto().trimmed();
        c.replace(u'\'', QStringLiteral("''"));
        return u'\'' + c + u'\'';
    }
    }
}

TMySQLrelations::TMySQLrelations(TMySQLdataset* oMaestro) : oDataSetPadre(oMaestro)
{
    // Registers itself as the master's relations object, so the master's own operations reach the
    // details.
    oDataSetPadre->oRelations = this;
}

TMySQLrelations::~TMySQLrelations()
{
    // Clears the master's pointer only while it still points here, so a relations object that has
    // since replaced this one stays registered.
    if (oDataSetPadre && oDataSetPadre->oRelations == this)
        oDataSetPadre->oRelations = nullptr;
}

QList<TMySQLdataset*> TMySQLrelations::datasets() const
{
    QList<TMySQLdataset*> a;
    for (const TRelacion& r : aRelations)
        a << r.oDetalle;
    return a;
}

void TMySQLrelations::Add(TMySQLdataset* oDetalle, const QString& cClaves, TRejillaRelacion* oGrid,
                          const QString& cSelect, const QString& cOrden, const QString& cAlias,
                          const QString& cVacias)
{
    TRelacion r;
    r.oDetalle = oDetalle;
    // Text after "#" names the detail's fields: "empresa+serie#emp+ser" links master empresa to
    // detail emp and serie to ser. Without "#", both sides use the same names.
    const qsizetype nAlm = cClaves.indexOf(u'#');
    r.aClavesMaestro = partes(nAlm < 0 ? cClaves : cClaves.left(nAlm));
    r.aClavesDetalle = nAlm < 0 ? r.aClavesMaestro : partes(cClaves.mid(nAlm + 1));
    r.oGrid = oGrid;
    r.cSelect = cSelect.trimmed();
    r.cOrden = cOrden.trimmed();
    r.cAlias = cAlias.trimmed();
    // Each name in cVacias is matched, trimmed and case-insensitively, to the first grid column
    // with that cargo; names with no match are dropped. The resulting indexes let SaveRelationsBrw
    // skip blank grid rows.
    if (oGrid) {
        const QStringList aCargos = oGrid->cargos();
        for (const QString& c : partes(cVacias)) {
            for (int i = 0; i < aCargos.size(); ++i) {
                if (aCargos[i].trimmed().compare(c, Qt::CaseInsensitive) == 0) {
                    r.aColsVacias << i;
                    break;
                }
            }
        }
    }
    oDetalle->oDataSetPadre = oDataSetPadre;
    aRelations.append(r);
}

TCondicionClave TMySQLrelations::BuildWhere(const QStringList& aClavesMaestro, const QString& cAlias,
                                           const QStringList& aClavesDetalle, bool lAvisar) const
{
    TCondicionClave k;
    QStringList aPartes;
    // Keys are paired by position, and extra names on the longer side are ignored.
    for (int i = 0; i < aClavesMaestro.size() && i < aClavesDetalle.size(); ++i) {
        const int nM = oDataSetPadre->nFieldByName(aClavesMaestro[i]);
        // Master fields it cannot find are left out of the condition.
        if (nM <= 0)
            continue;
        // While the master is edited its bound control has the value.
        const TValor v = oDataSetPadre->get(aClavesMaestro[i]);
        const QString cTipo = oDataSetPadre->FieldType(nM);
        QChar cEsperado = familia(cTipo);
        const QChar cValor = familia(QString(v.letra()));
        // A value whose type family differs from the column's is left out, and a warning is shown
        // only when lAvisar is set.
        if (cValor != cEsperado && !(cEsperado == u'C' && cValor == u'M')) {
            if (lAvisar)
                MSGSTOP(MSG_TIPO_CLAVE);
            continue;
        }
        k.aParams << (cEsperado == u'C' ? TValor(v.toTexto().trimmed()) : v);
        // The placeholder number comes from the count of bound values, so a skipped key never
        // leaves a gap. Keys emp and ser with alias d give "d.emp=$1 AND d.ser=$2".
        aPartes << (cAlias.isEmpty() ? QString() : cAlias + u'.') + aClavesDetalle[i] + QStringLiteral("=$") +
                       QString::number(k.aParams.size());
    }
    k.cWhere = aPartes.join(QStringLiteral(" AND "));
    return k;
}

void TMySQLrelations::Refresh(TMySQLdataset* oDetalle)
{
    for (const TRelacion& r : aRelations) {
        // A null detail refreshes every relation.
        if (!oDetalle || r.oDetalle == oDetalle)
            refrescarUna(r);
    }
}

QList<TLecturaSQL> TMySQLrelations::lecturas() const
{
    QList<TLecturaSQL> a;
    for (const TRelacion& r : aRelations) {
        if (!r.oDetalle->lAutoRefresh)
            continue;
        // No warnings here, and a relation with no usable key gives no statement.
        const TCondicionClave k = BuildWhere(r.aClavesMaestro, r.cAlias, r.aClavesDetalle, false);
        if (k.isEmpty())
            continue;
        if (const std::optional<TLecturaSQL> l = lecturaDe(r, k))
            a << *l;
    }
    return a;
}

std::optional<TLecturaSQL> TMySQLrelations::lecturaDe(const TRelacion& r, const TCondicionClave& k) const
{
    const TMySQLdataset* d = r.oDetalle;
    if (r.oGrid) {
        // Without cSelect the grid reads through the detail's filter, ordered by cOrden or else by
        // id.
        if (r.cSelect.isEmpty())
            return d->lecturaFiltro(k.cWhere, r.cOrden.isEmpty() ? QStringLiteral("id") : r.cOrden, k.aParams);
        // The condition is appended after one space, so cSelect has to end where a condition can
        // follow.
        QString cSql = r.cSelect + u' ' + k.cWhere;
        if (!r.cOrden.isEmpty())
            cSql += QStringLiteral(" ORDER BY ") + r.cOrden;
        return TLecturaSQL{cSql, k.aParams};
    }
    // A single-row detail without controls is read only through its filter; with cSelect set it
    // gets no statement.
    if (d->lSinControles)
        return r.cSelect.isEmpty() ? std::optional(d->lecturaFiltro(k.cWhere, QStringLiteral("id"), k.aParams))
                                   : std::nullopt;
    return d->lecturaLocate(QStringLiteral("*"), k.cWhere, false, k.aParams);
}

void TMySQLrelations::refrescarUna(const TRelacion& r)
{
    TMySQLdataset* d = r.oDetalle;
    if (!d->lAutoRefresh)
        return;
    // BuildWhere warns here about key values of the wrong type. With no usable key the detail
    // keeps what it shows.
    const TCondicionClave k = BuildWhere(r.aClavesMaestro, r.cAlias, r.aClavesDetalle);
    if (k.isEmpty())
        return;
    if (r.oGrid) {
        const QStringList aCargos = r.oGrid->cargos();
        QList<TFila> aFilas;
        if (r.cSelect.isEmpty()) {
            TMarrayDataSet& m = d->SetFilter(k.cWhere, r.cOrden.isEmpty() ? QStringLiteral("id") : r.cOrden, k.aParams);
            // SetFilter leaves a blank row when nothing matched.
            const bool lVacio = d->oMemDataReg.RecCount() == 1 && d->oMemDataReg.fieldGetByName(QStringLiteral("id")).toDecimal().isZero();
            for (int f = 1; !lVacio && f <= m.RecCount(); ++f) {
                TFila fila;
                for (const QString& c : aCargos)
                    fila << (m.FieldExist(c) ? m.fieldGetFromRecno(m.fieldPos(c), f) : TValor());
                aFilas << fila;
            }
            // The filtered rows are kept as the detail's original data.
            d->oMemDataOrig = m;
        } else {
            TQuery q(conexion(d));
            // A grid relation always gets a statement from lecturaDe, so l is set here.
            const std::optional<TLecturaSQL> l = lecturaDe(r, k);
            if (q.Query(l->cSql, l->aParams)) {
                QList<TFila> aTodas;
                for (const QList<TValor>& fq : q.aRes()) {
                    TFila fila;
                    for (const QString& c : aCargos) {
                        const int n = q.campo(c);
                        fila << (n >= 0 ? fq.value(n) : TValor());
                    }
                    aFilas << fila;
                    aTodas << fq;
                }
                QStringList aNombres;
                for (const TCampoSQL& c : q.aStruct())
                    aNombres << c.cNombre;
                // With no rows the original data becomes one null row. If the query fails, aFilas
                // stays empty and the grid is cleared below.
                d->oMemDataOrig = aTodas.isEmpty() ? TMarrayDataSet(QStringLiteral("orig"), QList<TFila>{TFila{TValor()}})
                                                   : TMarrayDataSet(QStringLiteral("orig"), aTodas, aNombres);
            }
        }
        r.oGrid->setFilas(aFilas);
        r.oGrid->refrescado();
        return;
    }
    if (d->lSinControles) {
        if (r.cSelect.isEmpty()) {
            d->SetFilter(k.cWhere, QStringLiteral("id"), k.aParams);
            d->oMemDataOrig = d->oMemDataReg;
        }
        return;
    }
    // If no detail row matches the key, the detail is blanked rather than left on the previous
    // master's row.
    if (!d->Locate(QStringLiteral("*"), k.cWhere, false, false, k.aParams))
        d->Blank();
}

void TMySQLrelations::Edit()
{
    // A detail of one row is edited with its master (its row is written anew on save).
    for (const TRelacion& r : aRelations) {
        // Grid details are skipped: their rows are edited in the grid itself.
        if (r.oGrid)
            continue;
        r.oDetalle->lEdit = true;
        r.oDetalle->lAppend = false;
        if (r.oDetalle->oControls)
            r.oDetalle->oControls->editar(false);
    }
}

void TMySQLrelations::AddNew()
{
    for (const TRelacion& r : aRelations) {
        if (r.oGrid) {
            r.oGrid->setFilas({});
            r.oGrid->refrescado();
        } else {
            r.oDetalle->AddNew();
        }
    }
}

void TMySQLrelations::Append()
{
    for (const TRelacion& r : aRelations) {
        if (!r.oGrid)
            r.oDetalle->Append();
    }
}

void TMySQLrelations::Cancel()
{
    // Clearing the flag and then calling Refresh reloads every detail from the master's current
    // key, which discards edits made in grids too.
    lModified_ = false;
    for (const TRelacion& r : aRelations) {
        if (!r.oGrid) {
            if (r.oDetalle->lEdit)
                r.oDetalle->Cancel();
        }
    }
    Refresh();
}

void TMySQLrelations::Blank()
{
    for (const TRelacion& r : aRelations) {
        if (r.oGrid) {
            r.oGrid->setFilas({});
            r.oGrid->refrescado();
        } else {
            r.oDetalle->Blank();
        }
    }
}

bool TMySQLrelations::Save(bool lAppend)
{
    bool lOk = true;
    for (const TRelacion& r : aRelations) {
        TMySQLdataset* d = r.oDetalle;
        if (!d->lSave)
            continue;
        if (r.oGrid) {
            lModified_ = true;
            // The call comes before && lOk, so every relation is still saved after an earlier one
            // fails.
            lOk = SaveRelationsBrw(lAppend, r) && lOk;
        } else if (lAppend) {
            d->lAppend = true;
            lOk = (d->oControls ? d->oControls->grabar(*d) : d->AppendReg(true)) && lOk;
            incMeter();
        } else {
            // The detail row is written again as a new row.
            lOk = !DeleteLineas(d, r.aClavesMaestro, r.aClavesDetalle) && lOk;
            if (d->oControls && d->lEdit) {
                d->lAppend = true;
                d->lModified = true;
                lOk = d->oControls->grabar(*d) && lOk;
            } else {
                lOk = d->AppendReg(true) && lOk;
            }
        }
        // Grid details keep their flags; SaveRelationsBrw resets their append state itself.
        if (!r.oGrid) {
            d->lEdit = false;
            d->lAppend = false;
            d->lModified = false;
        }
    }
    return lOk;
}

bool TMySQLrelations::isEmptyValorCol(const TValor& u)
{
    switch (u.tipo()) {
    case TValor::Tipo::Nulo:
        return true;
    case TValor::Tipo::Decimal:
        // Decimals are rounded to four places first, so 0.00004 counts as empty.
        return u.toDecimal().round(4).isZero();
    case TValor::Tipo::Fecha:
        return !u.toFecha().isValid();
    case TValor::Tipo::Logico:
        return !u.toLogico();
    default:
        return u.toTexto().trimmed().isEmpty();
    }
}

bool TMySQLrelations::SaveRelationsBrw(bool lAppend, const TRelacion& r)
{
    Q_UNUSED(lAppend);
    TMySQLdataset* d = r.oDetalle;
    // All of the detail's rows for the key are deleted first; then each grid row is inserted as a
    // new row.
    bool lOk = !DeleteLineas(d, r.aClavesMaestro, r.aClavesDetalle);
    const QStringList aCargos = r.oGrid->cargos();
    int nLinea = 0;
    for (const TFila& fila : r.oGrid->filas()) {
        // A row is skipped only when every listed column is empty. With no listed columns, every
        // row is written.
        if (!r.aColsVacias.isEmpty()) {
            bool lTodasVacias = true;
            for (int c : r.aColsVacias)
                lTodasVacias = lTodasVacias && isEmptyValorCol(fila.value(c));
            if (lTodasVacias)
                continue;
        }
        d->Append();
        // Lines are numbered from 1 over written rows only, so skipped rows leave no gap.
        d->nLineaProcesaBrowse = ++nLinea;
        for (int c = 0; c < aCargos.size() && c < fila.size(); ++c) {
            const QString cCampo = aCargos[c].trimmed();
            // The id column is never copied, so each written row gets a new id.
            if (cCampo.compare(QStringLiteral("id"), Qt::CaseInsensitive) != 0 && d->FieldExist(cCampo))
                d->oMemDataReg.fieldPutByName(cCampo, fila[c]);
        }
        lOk = d->AppendReg(true) && lOk;
        incMeter();
    }
    d->lAppend = false;
    d->nLineaProcesaBrowse = 0;
    // The grid is reloaded from the database so that it shows the new rows with their ids.
    refrescarUna(r);
    return lOk;
}

bool TMySQLrelations::DeleteLineas(TMySQLdataset* oDetalle, const QStringList& aClavesMaestro,
                                   const QStringList& aClavesDetalle)
{
    const TCondicionClave k = BuildWhere(aClavesMaestro, QString(), aClavesDetalle);
    // Returns false because an empty key is not a failure.
    if (k.isEmpty())
        return false; // nothing to delete by: a new master has no rows yet
    TPGconnection* con = conexion(oDetalle);
    TQuery q(con);
    if (!q.Query(QStringLiteral("DELETE FROM ") + oDetalle->cName() + QStringLiteral(" WHERE ") + k.cWhere, k.aParams)) {
        con->AddError(q.nError(), q.cError());
        return true;
    }
    return false;
}

bool TMySQLrelations::Delete()
{
    bool lOk = true;
    for (const TRelacion& r : aRelations) {
        TMySQLdataset* d = r.oDetalle;
        if (!d->lDelete)
            continue;
        // A pre-delete hook can veto one detail: its rows are kept and the result is false, but
        // the other details are still deleted.
        if (d->bPreDelete && !d->bPreDelete(*d)) {
            lOk = false;
            continue;
        }
        lOk = !DeleteLineas(d, r.aClavesMaestro, r.aClavesDetalle) && lOk;
    }
    return lOk;
}

int TMySQLrelations::getNumElementos() const
{
    int n = 0;
    for (const TRelacion& r : aRelations)
        n += r.oGrid ? int(r.oGrid->filas().size()) : 1;
    return n;
}

void TMySQLrelations::incMeter()
{
    // The progress meter belongs to the master's connection; with no connection nothing is
    // counted.
    if (TPGconnection* con = conexion(oDataSetPadre))
        con->incMeter();
}
