// Table dataset: opening, structure, fields, key order and the filtered view.
#include "db/TMySQLdataset.h"
#include "db/TMotorEsquema.h"

#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "db/TEsquemaSQL.h"
#include "db/TPGconnection.h"
#include "db/TProceso.h"
#include "db/TQuery.h"
#include "db/TSQLlock.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QSet>

#include <libpq-fe.h>

#include <algorithm>

namespace {

// Navigation indexes known to exist, by connection, table and expression.
QMutex& cerrojoIndices()
{
    // A function-local static is built once, even when several threads call first, and it guards
    // every read and write of the known-index set.
    static QMutex m;
    return m;
}

// Holds the cache keys built in asegurarIndice for indexes already found or made. It is read and
// written only under cerrojoIndices, and OLVIDAINDICESNAVEGACION empties it.
QSet<QString>& indicesConocidos()
{
    static QSet<QString> s;
    return s;
}

// A table name of the program: identifiers, optionally "schema.table".
bool nombreTablaValido(const QString& c)
{
    // At most one dot is allowed, and each part must pass TEsquemaSQL::nombreValido:
    // "ventas.clientes" gives two parts and may pass, while "a.b.c" gives three and fails at once.
    const QStringList partes = c.split(u'.');
    if (partes.size() > 2)
        return false;
    for (const QString& p : partes)
        if (!TEsquemaSQL::nombreValido(p))
            return false;
    return true;
}

QString parteTabla(const QString& c)
{
    // Keeps the text after the last dot: "ventas.clientes" gives "clientes", and a name without a
    // dot comes back whole.
    const qsizetype n = c.lastIndexOf(u'.');
    return n >= 0 ? c.mid(n + 1) : c;
}

int anchoNumero(const TCampoSQL& c)
{
    // The declared length is used only when it is between 1 and 40. Otherwise the width is 40, so
    // nLen 12 gives 12, while 0 or 55 give 40.
    return c.nLen > 0 && c.nLen <= 40 ? c.nLen : 40;
}

bool tipoCoincide(const TValor& v, const QString& cTipo)
{
    // A null value fits any column type, and a type outside C, M, N, D and L is not checked at
    // all.
    if (v.esNulo())
        return true;
    if (cTipo == u"C" || cTipo == u"M")
        return v.tipo() == TValor::Tipo::Texto || v.tipo() == TValor::Tipo::Memo;
    if (cTipo == u"N")
        return v.tipo() == TValor::Tipo::Decimal;
    if (cTipo == u"D")
        return v.tipo() == TValor::Tipo::Fecha;
    if (cTipo == u"L")
        return v.tipo() == TValor::Tipo::Logico;
    return true;
}

} // namespace

// After this, the next asegurarIndice on any connection checks the catalog again instead of
// trusting the cache.
void OLVIDAINDICESNAVEGACION()
{
    QMutexLocker l(&cerrojoIndices());
    indicesConocidos().clear();
}

TMySQLdataset::TMySQLdataset(TPGconnection* oCon, const QString& cTabla) : oCon_(oCon)
{
    // Only trailing blanks are cut, and leading ones stay. The name is then kept in lower case,
    // and the view name starts equal to it.
    QString c = cTabla;
    while (c.endsWith(u' '))
        c.chop(1);
    cName_ = c.toLower();
    cView_ = cName_;
}

TMySQLdataset::~TMySQLdataset() = default;

// ------------------------------------------------------------------- opening

bool TMySQLdataset::Open()
{
    // The steps run in a fixed order. The structure must be read before OrdSetFocus, which
    // resolves key fields through nFieldByName. The view is built last, and lOpen_ is set only
    // when every step succeeded.
    if (!oCon_) {
        MSGSTOP(MSG_SIN_DATASOURCE, TITULO_ERROR_GRAVE);
        return false;
    }
    // The query object is made once and kept across later openings.
    if (!oQuery_)
        oQuery_ = std::make_unique<TQuery>(oCon_);
    // Reset first, so that every early return leaves reads aimed at the bare table name.
    cView_ = cName_;
    if (!nombreTablaValido(cName_)) {
        MSGSTOP(MSG_SIN_TABLA.arg(cName_), TITULO_ERROR_GRAVE);
        return false;
    }
    Struct();
    if (!oEstructura_) {
        MSGSTOP(MSG_SIN_TABLA.arg(cName_), TITULO_ERROR_GRAVE);
        return false;
    }
    // Each opening starts with the "id" order and no reload, since lOpen_ is not yet set on a
    // first opening.
    OrdSetFocus(QString(), false);
    // The connection's filter for all queries becomes the shared part of the view expression, and
    // the local part stays in cViewExpLocal.
    cViewExp = oCon_->cFilterAllQuerys;
    if (!SetView())
        return false;
    // A clone sets lAddProceso to false, so only datasets opened this way are added to the current
    // process.
    if (lAddProceso) {
        if (std::shared_ptr<TProceso> p = TProceso::actual(*oCon_)) {
            oProceso = p;
            p->AddTable(cName_);
        }
    }
    lOpen_ = true;
    return true;
}

void TMySQLdataset::Struct()
{
    // The field list is copied before the buffer is replaced, so that its defaults can be set
    // again on the new structure.
    nRecno_ = 0;
    const QList<TMdataSetField> aAnteriores = oMemDataReg.aFields();
    oEstructura_ = oCon_ ? TCacheSQLstruct::leer(*oCon_, cName_) : nullptr;
    // If there is no structure, fields, infos and both buffers are emptied, and Open then fails on
    // the null structure.
    if (!oEstructura_) {
        aFields_.clear();
        aFieldsInfo_.clear();
        oMemDataReg = TMarrayDataSet(cName_);
        oMemDataOrig = oMemDataReg;
        return;
    }
    aFields_ = oEstructura_->aFields;
    aFieldsInfo_ = oEstructura_->aFieldsInfo;
    oMemDataReg = TMarrayDataSet(cName_, aFieldsInfo_);
    // Defaults given before survive a new structure read.
    for (const TMdataSetField& f : aAnteriores)
        if (!f.defValue.esNulo())
            oMemDataReg.SetDefaultValue(f.cName, f.defValue);
    // The original is copied from the blank buffer, so isValueModified compares against the blank
    // row until a row is loaded.
    blanquearBuffer();
    oMemDataOrig = oMemDataReg;
}

// The buffer holds one blank row (defaults where set); the row as loaded
// stays, so that a cancelled new record shows the last row again.
void TMySQLdataset::blanquearBuffer()
{
    // The structure's blank row is the base. Each non-null default replaces its column, and the
    // loop stays within both the row size and the field count.
    TFila fila = oEstructura_ ? oEstructura_->aBlank : TFila();
    for (int i = 0; i < fila.size() && i < oMemDataReg.FieldCount(); ++i) {
        const TValor& d = oMemDataReg.aFields().at(i).defValue;
        if (!d.esNulo())
            fila[i] = d;
    }
    oMemDataReg.setDatas(QList<TFila>{fila});
}

bool TMySQLdataset::SetView()
{
    QString cExp;
    // Both parts are trimmed and joined when both are set. For example, "tipo=1" and "activo" give
    // "(tipo=1) AND (activo)", and a single part is used as it stands.
    const QString a = cViewExp.trimmed(), b = cViewExpLocal.trimmed();
    if (!a.isEmpty() && !b.isEmpty())
        cExp = QStringLiteral("(%1) AND (%2)").arg(a, b);
    else
        cExp = a.isEmpty() ? b : a;
    lVistaFallida_ = false;
    // A temporary view is made only when lView is set, the joined expression is non-empty and
    // there is a connection. The view name comes from the connection's AddView.
    if (lView && !cExp.isEmpty() && oCon_) {
        cView_ = oCon_->AddView(cName_);
        const QString cSql = QStringLiteral("CREATE OR REPLACE TEMPORARY VIEW %1 AS SELECT * FROM %2 WHERE %3")
                                 .arg(cView_, cName_, cExp);
        // Internal error messages are switched off for this statement and then restored. A failure
        // is therefore reported once, through MSGSTOP with the query's error text.
        const bool lMsg = oCon_->lShowMsgErroresInternos;
        oCon_->lShowMsgErroresInternos = false;
        const bool lOk = oCon_->exec(cSql);
        oCon_->lShowMsgErroresInternos = lMsg;
        if (!lOk) {
            // The bare table would show (and let edit) the rows of every
            // kind to a screen meant for some of them: nothing is shown.
            lVistaFallida_ = true;
            MSGSTOP(MSG_SIN_VISTA.arg(cName_) + QStringLiteral("\r\n") + oCon_->query().cError(), TITULO_ERROR_GRAVE);
            return false;
        }
    } else {
        // With no filter, or with views off, reads go straight to the table.
        cView_ = cName_;
    }
    return true;
}

// ----------------------------------------------------------------- structure

int TMySQLdataset::nFieldByName(const QString& c) const
{
    // Looked up by name in the structure (every save and move asks many
    // times); a name with letters other than ASCII is compared one by one.
    if (oEstructura_) {
        // The exact name is tried first, then the trimmed lower-case name. A pure ASCII name that
        // misses both gives 0 without a scan, and only names with other letters, or a dataset
        // without structure, reach the case-insensitive loop.
        auto it = oEstructura_->aPosicion.constFind(c);
        if (it != oEstructura_->aPosicion.constEnd())
            return it.value();
        const QString cMinusculas = c.trimmed().toLower();
        it = oEstructura_->aPosicion.constFind(cMinusculas);
        if (it != oEstructura_->aPosicion.constEnd())
            return it.value();
        if (std::all_of(cMinusculas.cbegin(), cMinusculas.cend(), [](QChar ch) { return ch.unicode() < 128; }))
            return 0;
    }
    const QString buscado = c.trimmed();
    // Positions count from 1, and 0 means the field is unknown.
    for (int i = 0; i < aFields_.size(); ++i)
        if (aFields_.at(i).compare(buscado, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

QString TMySQLdataset::FieldName(int n) const
{
    // Like FieldType, FieldLen and FieldDec, this takes a position from 1. Out of range it gives
    // an empty string or 0 instead of failing.
    return n >= 1 && n <= FieldCount() ? aFields_.at(n - 1) : QString();
}

QString TMySQLdataset::FieldType(int n) const
{
    return n >= 1 && n <= FieldCount() ? aFieldsInfo_.at(n - 1).cTipo : QString();
}

int TMySQLdataset::FieldLen(int n) const
{
    return n >= 1 && n <= FieldCount() ? aFieldsInfo_.at(n - 1).nLen : 0;
}

int TMySQLdataset::FieldDec(int n) const
{
    return n >= 1 && n <= FieldCount() ? aFieldsInfo_.at(n - 1).nDec : 0;
}

void TMySQLdataset::SetDefaultValue(const QString& cCampo, const TValor& v)
{
    oMemDataReg.SetDefaultValue(cCampo, v);
}

TValor TMySQLdataset::getDefaultValue(const QString& cCampo) const
{
    return oMemDataReg.getDefaultValue(cCampo);
}

// -------------------------------------------------------------------- fields

TValor TMySQLdataset::get(const QString& cCampo) const
{
    // An unknown field throws error 1004, with the trimmed upper-case name after "TMYSQLDATASET:".
    const int n = nFieldByName(cCampo);
    if (n == 0)
        throw TErrorCampo(1004, QStringLiteral("TMYSQLDATASET:") + cCampo.trimmed().toUpper());
    // While editing with a binding, the bound control's value wins. A field the binding does not
    // return falls back to the record buffer.
    if (lEdit && oControls) {
        if (const std::optional<TValor> v = oControls->valor(aFields_.at(n - 1)))
            return *v;
    }
    return oMemDataReg.fieldGet(n);
}

void TMySQLdataset::set(const QString& cCampo, const TValor& v)
{
    const int n = nFieldByName(cCampo);
    if (n == 0) {
        const QString c = cCampo.trimmed();
        // A name of the form "DEFAULT" plus a field sets that field's default. For example,
        // "DEFAULTprecio" takes mid(7), "precio", and does so only when that field exists. Any
        // other unknown name throws 1005.
        if (c.startsWith(QStringLiteral("DEFAULT"), Qt::CaseInsensitive) && nFieldByName(c.mid(7)) > 0) {
            SetDefaultValue(c.mid(7), v);
            return;
        }
        throw TErrorCampo(1005, QStringLiteral("TMYSQLDATASET:_") + c.toUpper());
    }
    // This flag is set even when a bound control takes the value, while lModified is set only when
    // the buffer itself is written.
    lModifiedNoFantasma = true;
    if (lEdit && oControls && oControls->ponerValor(aFields_.at(n - 1), v))
        return;
    oMemDataReg.fieldPut(n, v);
    lModified = true;
}

void TMySQLdataset::fieldPut(int n, const TValor& v)
{
    // Writes by position with no name lookup or binding, and marks the dataset modified.
    oMemDataReg.fieldPut(n, v);
    lModified = true;
}

bool TMySQLdataset::isValueModified(const QString& cCampo) const
{
    const int n = nFieldByName(cCampo);
    if (n == 0)
        return false;
    // The current buffer value is compared with the original at the same record number.
    return !(oMemDataReg.fieldGet(n) == oMemDataOrig.fieldGetFromRecno(n, oMemDataReg.RecNo()));
}

// ----------------------------------------------------------------- key order

QString TMySQLdataset::expresionCampo(const TCampoSQL& c, bool lEnCompuesta) const
{
    // A lone "id" key is the bare column. Inside a compound key it is padded to 32 characters like
    // other numbers, so that the concatenated text sorts by each part.
    const QString f = c.cNombre;
    if (f == u"id" && !lEnCompuesta)
        return f;
    if (c.cTipo == u"N") {
        // A number is cast to text, padded with zeros to its width, and a null counts as 0. A
        // column of length 8 holding 42 gives "00000042".
        const int n = f == u"id" ? 32 : anchoNumero(c);
        return QStringLiteral("LPAD(CAST(COALESCE(%1,0) AS CHAR(%2)),%2,'0')").arg(f).arg(n);
    }
    // Text keys compare without their blanks at either end (the white space
    // QString::trimmed takes), as the key of a row is written (uValClave)
    // and sought (Seek): a value stored with blanks is found by its key.
    if (c.cTipo == u"C" || c.cTipo == u"M")
        return QStringLiteral("BTRIM(CAST(COALESCE(%1,'') AS text),"
                              "' '||chr(9)||chr(10)||chr(11)||chr(12)||chr(13))")
            .arg(f);
    if (c.cTipo == u"D")
        // yyyy-mm-dd made only of immutable functions, so that an index can hold it.
        return QStringLiteral("COALESCE(LPAD(CAST(CAST(EXTRACT(YEAR FROM %1) AS integer) AS text),4,'0')||'-'||"
                              "LPAD(CAST(CAST(EXTRACT(MONTH FROM %1) AS integer) AS text),2,'0')||'-'||"
                              "LPAD(CAST(CAST(EXTRACT(DAY FROM %1) AS integer) AS text),2,'0'),'')")
            .arg(f);
    // A null logical gives 'F', since CASE WHEN NULL takes the ELSE branch. Other types become
    // text, with null as empty.
    if (c.cTipo == u"L")
        return QStringLiteral("(CASE WHEN %1 THEN 'T' ELSE 'F' END)").arg(f);
    return QStringLiteral("COALESCE(CAST(%1 AS text),'')").arg(f);
}

QString TMySQLdataset::OrdSetFocus(const QString& cKey, bool lReload)
{
    // Returns the previous order so that callers can restore it. An empty key means "id", unknown
    // fields are logged and skipped, and an order with no valid field falls back to "id".
    const QString cAnterior = cOrdSetFocus_;
    cOrdSetFocus_ = cKey.trimmed().isEmpty() ? QStringLiteral("id") : cKey.trimmed();
    aClaveAct_.clear();
    QList<const TCampoSQL*> aCampos;
    for (const QString& parte : cOrdSetFocus_.split(u',', Qt::SkipEmptyParts)) {
        const int n = nFieldByName(parte);
        if (n == 0) {
            LOGTXT(QStringLiteral("Orden de [%1]: el campo [%2] no existe").arg(cName_, parte.trimmed()));
            continue;
        }
        aCampos.append(&aFieldsInfo_.at(n - 1));
    }
    lSoloId_ = aCampos.isEmpty() || (aCampos.size() == 1 && aCampos.first()->cNombre == u"id");
    if (lSoloId_) {
        aClaveAct_ << QStringLiteral("id");
        cClave_ = QStringLiteral("id");
    } else {
        // With "cliente,fecha", each field becomes its expression and cClave_ is "expr1 || expr2".
        // That same text is the index expression and the name's hash input.
        const bool lCompuesta = aCampos.size() > 1;
        for (const TCampoSQL* c : aCampos)
            aClaveAct_ << expresionCampo(*c, lCompuesta);
        cClave_ = aClaveAct_.join(QStringLiteral(" || "));
    }
    asegurarIndice();
    if (lReload && lOpen_)
        LoadReg();
    return cAnterior;
}

QString TMySQLdataset::BuildConcat(bool lWithId) const
{
    // With lWithId false, any expression whose text contains "ID" in any case is left out, which
    // covers every expression that mentions such a column name. The rest are joined with "||".
    QStringList a;
    for (const QString& e : aClaveAct_)
        if (lWithId || !e.toUpper().contains(QStringLiteral("ID")))
            a << e;
    return a.join(QStringLiteral("||"));
}

QString TMySQLdataset::uValClave(const QString& cCampo) const
{
    // Builds a field's part of the key in the same shape as expresionCampo, so that it can be
    // compared with the indexed text. If the value's type does not fit the column, an alert is
    // shown and the result is empty.
    const int n = nFieldByName(cCampo);
    if (n == 0)
        return QString();
    const TCampoSQL& c = aFieldsInfo_.at(n - 1);
    const TValor v = oMemDataReg.fieldGet(n);
    if (!tipoCoincide(v, c.cTipo)) {
        MSGALERT(MSG_TIPO_SEEK, TITULO_ATENCION_SEL);
        return QString();
    }
    if (c.cTipo == u"C" || c.cTipo == u"M")
        return v.toString().trimmed();
    if (c.cTipo == u"N") {
        const int nAncho = c.cNombre == u"id" ? 32 : anchoNumero(c);
        // The number is formatted with the column's decimals, then left-padded with zeros or cut
        // to the width. For example, nLen 8, nDec 2 and 3.5 give "3.50" and then "00003.50".
        const QString t = v.toDecimal().toString(c.nDec);
        return t.size() >= nAncho ? t.left(nAncho) : t.rightJustified(nAncho, u'0');
    }
    if (c.cTipo == u"D") {
        const QDate d = v.toFecha();
        // An invalid date gives "", just as a null date gives '' on the SQL side.
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    if (c.cTipo == u"L")
        return v.toLogico() ? QStringLiteral("T") : QStringLiteral("F");
    return v.toString();
}

QString TMySQLdataset::uValClave() const
{
    // For the id order, the key is the current record number in decimal.
    if (lSoloId_)
        return QString::number(nRecno_);
    QString r;
    // Field parts are added in order, and names that OrdSetFocus skipped are skipped here too.
    for (const QString& p : cOrdSetFocus_.split(u',', Qt::SkipEmptyParts))
        if (nFieldByName(p) > 0)
            r += uValClave(p);
    return r;
}

QString TMySQLdataset::nombreIndice(const QString& cTabla, const QString& cExpresion)
{
    // The name is the prefix, up to 40 characters of the table part, "_", and the first 10 hex
    // digits of the expression's MD5. The same expression therefore always gives the same name, so
    // IF NOT EXISTS finds it again.
    const QByteArray h = QCryptographicHash::hash(cExpresion.toUtf8(), QCryptographicHash::Md5).toHex();
    return (QLatin1String(PREFIJO_INDICE_NAVEGACION) + QStringLiteral("%1_%2")).arg(parteTabla(cTabla).left(40), QString::fromLatin1(h.left(10)));
}

void TMySQLdataset::asegurarIndice()
{
    // Nothing is done for the id order, without a live connection, or inside a transaction the
    // program opened.
    if (lSoloId_ || !oCon_ || !oCon_->lConnect() || oCon_->enTransaccion())
        return;
    // DDL only between operations: never inside someone's transaction.
    if (oCon_->hCon() && PQtransactionStatus(oCon_->hCon()) != PQTRANS_IDLE)
        return;
    const QString cIndice = nombreIndice(cName_, cClave_);
    // The cache key takes in the connection details, the database names, the table and the index
    // name. An index found on one server is therefore not assumed on another.
    const QString cClave = QStringLiteral("%1|%2:%3/%4|%5|%6|%7")
                               .arg(oCon_->cConninfo, oCon_->cHost)
                               .arg(oCon_->nPort)
                               .arg(oCon_->cBaseDeDatos, oCon_->cDatabase(), cName_, cIndice);
    {
        // The lock is held only for the lookup, not across the SQL. Two threads may both check or
        // create, and IF NOT EXISTS absorbs that.
        QMutexLocker l(&cerrojoIndices());
        if (indicesConocidos().contains(cClave))
            return;
    }
    const bool lMsg = oCon_->lShowMsgErroresInternos;
    oCon_->lShowMsgErroresInternos = false;
    // to_regclass gives null for a missing table, so no row comes back and the index counts as
    // absent.
    bool lHay = !oCon_
                     ->valor(QStringLiteral("SELECT 1 FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid"
                                            " WHERE x.indrelid = to_regclass($1) AND i.relname = $2"),
                             {cName_, cIndice})
                     .esNulo();
    if (!lHay) {
        const QString cClase =
            oCon_->valor(QStringLiteral("SELECT relkind::text FROM pg_class WHERE oid = to_regclass($1)"), {cName_})
                .toString();
        // Only ordinary ('r') and partitioned ('p') tables get the index. Other relations are not
        // cached and are checked again at each opening.
        if (cClase == u"r" || cClase == u"p") {
            // A terminal in the middle of a write on this table is not waited
            // for: the index is made on a later opening instead.
            const TValor vEspera = oCon_->valor(QStringLiteral("SELECT current_setting('lock_timeout')"));
            // The session lock_timeout is read, set to 1000ms, and restored afterwards when it
            // could be read. A CREATE that times out leaves lHay false, so nothing is cached.
            oCon_->exec(QStringLiteral("SELECT set_config('lock_timeout', '1000ms', false)"));
            lHay = oCon_->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 ((%3), id)")
                                   .arg(cIndice, cName_, cClave_));
            if (!vEspera.esNulo())
                oCon_->exec(QStringLiteral("SELECT set_config('lock_timeout', $1, false)"), {vEspera});
        }
    }
    // The message flag is restored only after every catalog and DDL statement has run.
    oCon_->lShowMsgErroresInternos = lMsg;
    if (lHay) {
        QMutexLocker l(&cerrojoIndices());
        indicesConocidos().insert(cClave);
    }
}

// ----------------------------------------------------------------- listeners

int TMySQLdataset::addOyente(const TOyente& f)
{
    // Ids start at 1 and only grow, so an id is not handed out twice. The returned id is the
    // handle for quitarOyente.
    aOyentes_.insert(++nOyente_, f);
    return nOyente_;
}

void TMySQLdataset::quitarOyente(int nId)
{
    aOyentes_.remove(nId);
}

void TMySQLdataset::notificar(TCambio c)
{
    // The listeners are copied first, so a listener may add or remove listeners while the
    // notification runs.
    const QList<TOyente> a = aOyentes_.values();
    for (const TOyente& f : a)
        f(*this, c);
}

// ------------------------------------------------------------------- copying

namespace {

// The destination column of a source column under the map, or empty when skipped.
QString destinoDe(const QString& cOrigen, const QList<QPair<QString, QString>>& aMap)
{
    // The pairs are (destination, source). With {("nombre","razon")}, source "nombre" is skipped,
    // "razon" goes to "nombre", and any other column keeps its name.
    for (const auto& p : aMap)
        if (p.first.compare(cOrigen, Qt::CaseInsensitive) == 0)
            return QString();
    for (const auto& p : aMap)
        if (p.second.compare(cOrigen, Qt::CaseInsensitive) == 0)
            return p.first;
    return cOrigen;
}

} // namespace

void TMySQLdataset::copyRegistroToMemDataset(TMySQLdataset& oDest, bool lZap,
                                             const QList<QPair<QString, QString>>& aMap) const
{
    // With lZap, the destination becomes one blank row with its defaults before copying. The
    // destination is marked modified in both cases.
    if (lZap)
        oDest.blanquearBuffer();
    copyRegistroToMemDataset(oDest.oMemDataReg, false, aMap);
    oDest.lModified = true;
}

void TMySQLdataset::copyRegistroToMemDataset(TMarrayDataSet& oDest, bool lZap,
                                             const QList<QPair<QString, QString>>& aMap) const
{
    // zap and then append leave exactly one empty row to copy into.
    if (lZap) {
        oDest.zap();
        oDest.append();
    }
    for (int i = 0; i < aFields_.size(); ++i) {
        // The id column is never copied, whether it is the source or the mapped destination.
        if (aFields_.at(i) == u"id")
            continue;
        const QString cDestino = destinoDe(aFields_.at(i), aMap);
        if (cDestino.isEmpty() || cDestino.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0)
            continue;
        const int n = oDest.fieldPos(cDestino);
        // Columns the destination lacks (fieldPos 0) are skipped.
        if (n > 0)
            oDest.fieldPut(n, oMemDataReg.fieldGet(i + 1));
    }
}

void TMySQLdataset::copyAllRegistrosToMemDataset(TMySQLdataset& oDest,
                                                 const QList<QPair<QString, QString>>& aMap) const
{
    // The destination starts as one blank row. The source buffer is copied, so its row count stays
    // fixed while the destination grows.
    oDest.blanquearBuffer();
    TMarrayDataSet fuente = oMemDataReg;
    for (int r = 1; r <= fuente.RecCount(); ++r) {
        // Every source row after the first gets a new blank row with defaults appended before its
        // columns are written.
        if (r > 1)
            oDest.appendMemDataReg();
        for (int i = 0; i < aFields_.size(); ++i) {
            if (aFields_.at(i) == u"id")
                continue;
            const QString cDestino = destinoDe(aFields_.at(i), aMap);
            if (cDestino.isEmpty() || cDestino.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0)
                continue;
            const int n = oDest.oMemDataReg.fieldPos(cDestino);
            if (n > 0)
                oDest.oMemDataReg.fieldPut(n, fuente.fieldGetFromRecno(i + 1, r));
        }
    }
    oDest.lModified = true;
}

void TMySQLdataset::appendMemDataReg()
{
    // Fills a row the same way blanquearBuffer does, but appends it instead of replacing the
    // buffer.
    TFila fila = oEstructura_ ? oEstructura_->aBlank : TFila();
    for (int i = 0; i < fila.size() && i < oMemDataReg.FieldCount(); ++i) {
        const TValor& d = oMemDataReg.aFields().at(i).defValue;
        if (!d.esNulo())
            fila[i] = d;
    }
    oMemDataReg.appendRow(fila);
}

std::unique_ptr<TMySQLdataset> TMySQLdataset::clone() const
{
    // The clone shares the connection, table, local filter and view flag, and it is not added to
    // the process. The key order is copied only after Open succeeds.
    auto d = std::make_unique<TMySQLdataset>(oCon_, cName_);
    d->cViewExpLocal = cViewExpLocal;
    d->lView = lView;
    d->lAddProceso = false;
    if (!d->Open())
        return d;
    d->OrdSetFocus(cOrdSetFocus_, false);
    return d;
}

bool TMySQLdataset::ping()
{
    return oCon_ && oCon_->ping();
}

bool TMySQLdataset::filLock()
{
    return oCon_ && oCon_->filLock(cName_);
}

void TMySQLdataset::filUnLock()
{
    if (oCon_)
        oCon_->filUnLock(cName_);
}

bool TMySQLdataset::zap()
{
    // RESTART IDENTITY also resets the table's sequences, so new ids start again.
    return oCon_ && oCon_->exec(QStringLiteral("TRUNCATE TABLE %1 RESTART IDENTITY").arg(cName_));
}

bool TMySQLdataset::vacuum()
{
    return oCon_ && oCon_->exec(QStringLiteral("VACUUM FULL %1").arg(cName_));
}

// --------------------------------------------------------------------- locks

bool TMySQLdataset::lock()
{
    if (!oCon_)
        return false;
    // A second call while this dataset holds the lock returns true without asking TSQLlock again.
    if (lLock)
        return true; // this dataset already holds it
    lLock = TSQLlock::de(*oCon_).Lock(*this);
    return lLock;
}

void TMySQLdataset::unLock()
{
    // The flag is cleared even when there is no connection.
    if (oCon_)
        TSQLlock::de(*oCon_).unLock(*this);
    lLock = false;
}

bool TMySQLdataset::isLock(long long nId)
{
    // nId 0 means the current record. The lock is checked by table name without the schema.
    return oCon_ && TSQLlock::de(*oCon_).isLock(parteTabla(cName_), nId ? nId : nRecno_);
}
