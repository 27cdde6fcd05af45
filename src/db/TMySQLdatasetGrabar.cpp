// Table dataset: edit, save, insert, update and delete by id.
//
// Values always travel as bound parameters. An insert that may collide with
// a unique key runs under a savepoint, so that the duplicate-key slot can
// clear the conflict and the insert be retried inside the same transaction.
#include "db/TMySQLdataset.h"

#include "base/TCadenas.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "db/TLotePG.h"
#include "db/TPGconnection.h"
#include "db/TProceso.h"
#include "db/TQuery.h"
#include "db/TSQLlock.h"

#include <QSet>

#include <algorithm>

namespace {

// How many UTF-16 units the first n characters (code points) of a text take.
qsizetype largoPrimeros(const QString& c, int n)
{
    if (n <= 0)
        return c.size();
    qsizetype i = 0;
    for (int k = 0; k < n && i < c.size(); ++k) {
        if (c.at(i).isHighSurrogate() && i + 1 < c.size() && c.at(i + 1).isLowSurrogate())
            ++i;
        ++i;
    }
    return i;
}

// A text as a C column of n characters stores it: cut to its length and
// trimmed (a view of c).
QStringView textoDeColumna(const QString& c, int n)
{
    return QStringView(c).left(largoPrimeros(c, n)).trimmed();
}

// Masters whose texts are printed on documents and shown in lists: a
// one-line text pasted with line breaks or tabs would overprint the address
// of an invoice and take two rows of a list.
bool esTablaMaestra(const QString& cTabla)
{
    static const QSet<QString> aMaestras{
        QStringLiteral("cliente"),  QStringLiteral("provee"),     QStringLiteral("articu"),
        QStringLiteral("familias"), QStringLiteral("almacen"),    QStringLiteral("almacenes"),
        QStringLiteral("contactosc"), QStringLiteral("contactosp"), QStringLiteral("vende"),
        QStringLiteral("banco"),    QStringLiteral("hobra"),      QStringLiteral("datosemp"),
        QStringLiteral("paciente"), QStringLiteral("compania"),   QStringLiteral("profesional"),
        QStringLiteral("tratamiento"), QStringLiteral("diagnostico")};
    return aMaestras.contains(cTabla.trimmed().toLower());
}

// Line breaks (a CR LF pair counting as one) and tabs become a space; other
// control characters too.
QString textoUnaLinea(const QString& c)
{
    if (std::none_of(c.cbegin(), c.cend(), [](QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7F; }))
        return c;
    QString t = c;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return UNALINEA(t);
}

} // namespace

// The value as its column stores it: C cut to its length and trimmed, N a
// number, D a date (null when empty), L a logical, B bytes (null when empty).
TValor TMySQLdataset::valorParaSQL(const TValor& v, const TCampoSQL& c, bool* lIlegible) const
{
    if (lIlegible)
        *lIlegible = false;
    if (v.esNulo())
        return c.cTipo == u"C" ? TValor(QString()) : TValor();
    if (c.cTipo == u"C") {
        const QString t = esTablaMaestra(cName_) ? textoUnaLinea(v.toString()) : v.toString();
        return TValor(textoDeColumna(t, c.nLen).toString());
    }
    if (c.cTipo == u"M")
        return TValor(v.toString());
    if (c.cTipo == u"N")
        return TValor(v.toDecimal());
    if (c.cTipo == u"D") {
        if (v.tipo() == TValor::Tipo::Fecha) {
            const QDate d = v.toFecha();
            return d.isValid() ? TValor(d) : TValor();
        }
        bool lOk = true;
        const QDate d = FECHADESDETEXTO(v.toString(), &lOk);
        if (!lOk) {
            MSGALERT(QStringLiteral("Se ha encontrado una fecha errónea\r\n") + c.cNombre);
            if (lIlegible)
                *lIlegible = true;
            return TValor();
        }
        return d.isValid() ? TValor(d) : TValor();
    }
    if (c.cTipo == u"L")
        return TValor(v.toLogico());
    if (c.cTipo == u"B") {
        const QByteArray b = v.toBytes();
        return b.isEmpty() ? TValor() : TValor(b);
    }
    const QString t = v.toString();
    return t.isEmpty() ? TValor() : TValor(t);
}

void TMySQLdataset::escribirLog(const QStringList& aColumnas, const QList<TValor>& aValores)
{
    QStringList a;
    for (int i = 0; i < aColumnas.size(); ++i) {
        const TValor& v = aValores.at(i);
        QString cTexto;
        if (v.tipo() == TValor::Tipo::Bytes)
            cTexto = QStringLiteral("<%1 bytes>").arg(v.toBytes().size());
        else
            cTexto = v.toSQL();
        a << aColumnas.at(i) + u'=' + ENMASCARA(aColumnas.at(i), cTexto);
    }
    LOGTXTEN(FICHERO_LOG_SQL, QStringLiteral("UPDATE ") + cName_ + QStringLiteral(" SET ") + a.join(u',')
                                  + QStringLiteral(" WHERE id=") + QString::number(nRecno_));
}

bool TMySQLdataset::ejecutarConSavepoint(const QString& cSql, const QList<TValor>& aParams, bool lSilencioso)
{
    // Empty outside a transaction, and where nothing goes on after a failure.
    const QString cSp = lSavepointAlInsertar || bDupliAction ? oCon_->Savepoint() : QString();
    const bool lMsg = oCon_->lShowMsgErroresInternos;
    if (lSilencioso)
        oCon_->lShowMsgErroresInternos = false;
    const bool lOk = consulta(cSql, aParams);
    oCon_->lShowMsgErroresInternos = lMsg;
    if (!cSp.isEmpty()) {
        if (lOk)
            oCon_->ReleaseSavepoint(cSp);
        else
            oCon_->RollbackToSavepoint(cSp);
    }
    return lOk;
}

// --------------------------------------------------------------------- edits

bool TMySQLdataset::Edit()
{
    if (!llamar(bPreEdit))
        return false;
    if (!lock())
        return false;
    if (oRelations)
        oRelations->editar();
    if (oControls)
        oControls->editar(false);
    lEdit = true;
    lAppend = false;
    lModified = false;
    notificar(TCambio::Editando);
    return lLock;
}

void TMySQLdataset::AddNew()
{
    blanquearBuffer();
    lAppend = true;
    lEdit = true;
    lModified = false;
    if (oControls)
        oControls->editar(true);
    if (oRelations)
        oRelations->anadir();
    notificar(TCambio::Anadiendo);
}

void TMySQLdataset::Append()
{
    blanquearBuffer();
    lAppend = true;
    lEdit = false;
    lModified = false;
}

void TMySQLdataset::Blank()
{
    blanquearBuffer();
    if (oControls)
        oControls->blanquear();
    if (oRelations)
        oRelations->blanquear();
    if (bPostBlank)
        bPostBlank(*this);
    notificar(TCambio::Blanqueado);
}

void TMySQLdataset::Cancel()
{
    const bool lEraAlta = lAppend;
    if (!lEraAlta)
        unLock();
    // The buffer goes back to the row as it was read.
    oMemDataReg = oMemDataOrig;
    lAppend = false;
    if (lEraAlta && nRecno_ > 0)
        LoadReg(nRecno_);
    if (oRelations)
        oRelations->cancelar();
    if (oControls)
        oControls->cancelar();
    lEdit = false;
    lAppend = false;
    lModified = false;
    notificar(TCambio::Cancelado);
}

// ---------------------------------------------------------------------- save

bool TMySQLdataset::grabarPropio()
{
    if (lEdit && !lModified && !lAppend) {
        llamar(bPreSave); // nothing changed: nothing to write
        return true;
    }
    return lAppend ? AppendReg(true) : ReplaceReg(true);
}

bool TMySQLdataset::Save(std::optional<bool> lTransOpt, bool lShowErrors, std::optional<bool> lModifiedOpt)
{
    if (lModifiedOpt)
        lModified = *lModifiedOpt;
    if (!lSave)
        return true;
    if (!ping())
        return false;
    const bool lTrans = lTransOpt.value_or(oCon_->lTransactions);
    if (lTrans) {
        oCon_->BeginTrans();
        if (oProceso)
            oProceso->LockTables(*oCon_);
    }
    const bool lEraAlta = lAppend;
    const int nErroresAntes = int(oCon_->aErrores().size());
    nInsertId_ = 0;
    bool lOk = llamar(bPreSaveRelations);
    if (lOk) {
        if (lMeter) {
            oCon_->createMeter();
            oCon_->setTotalMeter((oRelations ? oRelations->nElementos() : 0) + 1);
        }
        lOk = !oRelations || oRelations->grabar(lEraAlta);
        if (lOk)
            lOk = oControls ? oControls->grabar(*this) : grabarPropio();
        if (lOk && !lEraAlta)
            unLock();
        if (lMeter) {
            oCon_->incMeter();
            oCon_->endMeter();
        }
    }
    if (lTrans) {
        if (oProceso)
            oProceso->UnLockTables();
        // A veto writes nothing at all: what the details wrote goes back too.
        lOk = oCon_->TerminarTrans(lOk, nErroresAntes);
        if (lShowErrors) {
            oCon_->ShowErrores();
            oCon_->ShowMsgs();
        }
    } else {
        lOk = lOk && int(oCon_->aErrores().size()) == nErroresAntes;
    }
    if (!lOk)
        return false;

    if (lEraAlta && nInsertId_ > 0)
        nRecno_ = nInsertId_;
    lEdit = false;
    lAppend = false;
    lModified = false;
    if (lAutoRefresh) {
        // The row and its details, foreseen from what was just written, in
        // one wait on the server.
        QList<TLecturaSQL> aLecturas;
        if (oRelations && lOpen_)
            aLecturas = QList<TLecturaSQL>{lecturaFila(nRecno_)} + oRelations->lecturas();
        const TLecturasJuntas oJuntas(*oCon_, aLecturas.size() > 1 ? aLecturas : QList<TLecturaSQL>());
        LoadReg(nRecno_);
    }
    notificar(TCambio::Grabado);
    return true;
}

bool TMySQLdataset::ReplaceReg(bool lForce)
{
    if (!lModified && !lForce)
        return false;
    if (!llamar(bPreSave))
        return false;
    QStringList aSet, aColumnas;
    QList<TValor> aParams;
    for (int i = 0; i < aFieldsInfo_.size(); ++i) {
        const TCampoSQL& c = aFieldsInfo_.at(i);
        if (c.cNombre == u"id")
            continue;
        // A date that cannot be read leaves the stored one as it is.
        bool lIlegible = false;
        const TValor v = valorParaSQL(oMemDataReg.fieldGet(i + 1), c, &lIlegible);
        if (lIlegible)
            continue;
        aParams << v;
        aColumnas << c.cNombre;
        aSet << QStringLiteral("%1=$%2").arg(c.cNombre).arg(aParams.size());
    }
    aParams << TValor(nRecno_);
    const QString cSql =
        QStringLiteral("UPDATE %1 SET %2 WHERE id=$%3").arg(cName_, aSet.join(u','), QString::number(aParams.size()));
    escribirLog(aColumnas, aParams);
    const bool lOk = consulta(cSql, aParams);
    if (!lOk || oQuery_->nRowsAffected() == 0) {
        const QString cMsg = cMsgErrorModi.isEmpty() ? MSG_MODI_BORRADO : cMsgErrorModi;
        oCon_->AddError(oQuery_->nError(), lOk ? cMsg : oQuery_->cError());
        if (lOk)
            oCon_->AddMsg(cMsg);
        return false;
    }
    llamar(bPostSave);
    return true;
}

namespace {

// A text as an element of an array literal: in double quotes with its
// quotes and backslashes escaped.
void textoArray(QString& c, QStringView t)
{
    c += u'"';
    // Most values need no escape: appended whole.
    const bool lLimpio = std::none_of(t.cbegin(), t.cend(), [](QChar ch) {
        return ch == u'\0' || ch == u'\\' || ch == u'"';
    });
    if (lLimpio) {
        c += t;
    } else {
        for (const QChar ch : t) {
            if (ch == u'\0')
                continue;
            if (ch == u'\\' || ch == u'"')
                c += u'\\';
            c += ch;
        }
    }
    c += u'"';
}

// An element of an array literal: NULL, or its text.
void elementoArray(QString& c, const TValor& v)
{
    if (v.esNulo()) {
        c += QStringLiteral("NULL");
        return;
    }
    textoArray(c, v.toString());
}

} // namespace

QString TMySQLdataset::insercionPorColumnas(QList<TValor>& aParams) const
{
    QStringList aArgs;
    for (int i = 0; i < aFieldsInfo_.size(); ++i) {
        const TCampoSQL& c = aFieldsInfo_.at(i);
        if (c.cNombre == u"id")
            continue;
        QString cTipo;
        if (c.cTipo == u"C" || c.cTipo == u"M")
            cTipo = QStringLiteral("text");
        else if (c.cTipo == u"N")
            cTipo = QStringLiteral("numeric");
        else if (c.cTipo == u"D")
            cTipo = QStringLiteral("date");
        else if (c.cTipo == u"L")
            cTipo = QStringLiteral("boolean");
        else
            return QString(); // bytes and the types the program only shows go row by row
        // Room for every element at once: growing a long text again and
        // again costs more than the values themselves.
        const qsizetype nAncho = c.cTipo == u"C" ? qBound(1, c.nLen, 40) + 3 : c.cTipo == u"N" ? 24 : c.cTipo == u"M" ? 40 : 13;
        QString cArray;
        cArray.reserve(oMemDataReg.RecCount() * nAncho + 2);
        cArray += u'{';
        const bool lTexto = c.cTipo == u"C";
        for (int r = 1; r <= oMemDataReg.RecCount(); ++r) {
            if (r > 1)
                cArray += u',';
            const TValor v = oMemDataReg.fieldGetFromRecno(i + 1, r);
            if (lTexto) {
                // As valorParaSQL leaves it, without a copy of each text.
                const QString t = v.esNulo() ? QString() : v.toString();
                textoArray(cArray, textoDeColumna(t, c.nLen));
            } else {
                elementoArray(cArray, valorParaSQL(v, c));
            }
        }
        cArray += u'}';
        aParams << TValor(cArray);
        aArgs << QStringLiteral("$%1::%2[]").arg(aParams.size()).arg(cTipo);
    }
    return aArgs.join(u',');
}

bool TMySQLdataset::AppendReg(bool lNoReload)
{
    if (!llamar(bPreSave))
        return false;
    if (bDupliAction)
        bDupliAction(*this, *oCon_);
    lConflicto_ = false;
    const bool lSinConflicto = lInsertarSinConflicto && oMemDataReg.RecCount() == 1;

    auto sentencia = [this, lSinConflicto](QList<TValor>& aParams) {
        QStringList aColumnas;
        for (const TCampoSQL& c : aFieldsInfo_)
            if (c.cNombre != u"id")
                aColumnas << c.cNombre;
        // Many rows go as one array per column: a VALUES list of thousands of
        // parameters costs the server far more to prepare than the rows to write.
        if (oMemDataReg.RecCount() > 1) {
            const QString cUnnest = insercionPorColumnas(aParams);
            if (!cUnnest.isEmpty())
                return QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM unnest(%3) RETURNING id")
                    .arg(cName_, aColumnas.join(u','), cUnnest);
            aParams.clear();
        }
        QStringList aFilas;
        for (int r = 1; r <= oMemDataReg.RecCount(); ++r) {
            QStringList aMarcas;
            for (int i = 0; i < aFieldsInfo_.size(); ++i) {
                const TCampoSQL& c = aFieldsInfo_.at(i);
                if (c.cNombre == u"id")
                    continue;
                aParams << valorParaSQL(oMemDataReg.fieldGetFromRecno(i + 1, r), c);
                aMarcas << u'$' + QString::number(aParams.size());
            }
            aFilas << u'(' + aMarcas.join(u',') + u')';
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3%4 RETURNING id")
            .arg(cName_, aColumnas.join(u','), aFilas.join(u','),
                 lSinConflicto ? QStringLiteral(" ON CONFLICT DO NOTHING") : QString());
    };

    QList<TValor> aParams;
    QString cSql = sentencia(aParams);
    // Inside a save that sends its statements together, rows whose ids
    // nobody reads wait for the save's next statement that needs an answer.
    if (lNoReload && !lSinConflicto && !bDupliAction && !bPostSave && !lSavepointAlInsertar &&
        TLotePG::insercionDiferible(*oCon_, this)) {
        nInsertId_ = 0;
        cSql.chop(QStringLiteral(" RETURNING id").size());
        if (TLotePG::diferir(*oCon_, cSql, aParams))
            return true;
        oCon_->AddError(oCon_->query().nError(), oCon_->query().cError());
        return false;
    }
    bool lOk = ejecutarConSavepoint(cSql, aParams, bool(bDupliAction));
    if (!lOk && oQuery_->nError() == TQuery::NERROR_DUPLICADO && bDupliAction && bDupliAction(*this, *oCon_)) {
        // The slot has cleared the conflict (or taken another number): again.
        aParams.clear();
        cSql = sentencia(aParams);
        lOk = ejecutarConSavepoint(cSql, aParams, false);
    }
    if (!lOk) {
        oCon_->AddError(oQuery_->nError(), oQuery_->cError());
        return false;
    }
    if (lSinConflicto && oQuery_->nRows() == 0) {
        nInsertId_ = 0;
        lConflicto_ = true;
        return false;
    }
    nInsertId_ = oQuery_->nRows() > 0 ? oQuery_->valor(oQuery_->nRows() - 1, 0).toDecimal().toLongLong() : 0;
    llamar(bPostSave);
    if (!lNoReload && nInsertId_ > 0)
        LoadReg(nInsertId_);
    return true;
}

// -------------------------------------------------------------------- delete

bool TMySQLdataset::Delete(long long nId)
{
    if (!lOpen_ || !lDelete)
        return false;
    if (lSkipID_ && !aSkipID_.isEmpty())
        nId = aSkipID_.at(qBound(1, nSkipIndex_, int(aSkipID_.size())) - 1);
    if (nId == 0)
        nId = nRecno_;
    if (nId != nRecno_ && !lSkipID_)
        LoadReg(nId);
    else if (lSkipID_ && !aSkipID_.isEmpty() && nId != nRecno_)
        LoadReg(nId);

    if (!TSQLlock::de(*oCon_).checkLocks(*this, true))
        return false;
    if (!llamar(bPreDelete))
        return false;

    const bool lTrans = oCon_->lTransactions;
    if (lTrans) {
        oCon_->BeginTrans();
        if (oProceso)
            oProceso->LockTables(*oCon_);
    }
    auto cerrar = [&](bool lBien) {
        if (!lTrans)
            return lBien;
        if (oProceso)
            oProceso->UnLockTables();
        const bool lCommit = oCon_->EndTrans();
        return lBien && lCommit;
    };

    long long nDespues = 0;
    if (lSkipID_) {
        if (aSkipID_.isEmpty()) {
            LOGTXT(QStringLiteral("WARNING: 1045 No se puede borrar registro %1 de [%2]").arg(nId).arg(cName_));
            MSGINFO(MSG_WARNING_1045, TITULO_IMPORTANTE);
            cerrar(true);
            return false; // nothing was deleted
        }
        aSkipID_.removeAt(qBound(1, nSkipIndex_, int(aSkipID_.size())) - 1);
        nSkipIndex_ = aSkipID_.isEmpty() ? 0 : qBound(1, nSkipIndex_, int(aSkipID_.size()));
        nDespues = nSkipIndex_ > 0 ? aSkipID_.at(nSkipIndex_ - 1) : 0;
    } else {
        if (nRecno_ == 0)
            GoTop();
        nDespues = vecino(true);
        if (nDespues == 0)
            nDespues = vecino(false);
    }

    bool lOk = !oRelations || oRelations->borrar();
    if (lOk) {
        lOk = consulta(QStringLiteral("DELETE FROM %1 WHERE id = $1").arg(cView_), {TValor(nId)});
        if (!lOk) {
            oCon_->AddError(oQuery_->nError(), oQuery_->cError());
        } else if (oQuery_->nRowsAffected() == 0) {
            lOk = false;
            oCon_->AddError(0, MSG_BORRADO_BORRADO);
            oCon_->AddMsg(MSG_BORRADO_BORRADO);
        } else {
            llamar(bPostDelete);
        }
    }
    lOk = cerrar(lOk);
    if (lOk) {
        if (nDespues > 0)
            LoadReg(nDespues);
        notificar(TCambio::Borrado);
    }
    return lOk;
}
