/*
 * Moves a sales document's rows from one key (tipodoc, seriefac, numfac) to another inside the
 * connection's transaction. mover updates the faccli header under a savepoint and turns a
 * duplicate key into a rolled-back error, then hands the chosen detail tables to moverDetalle.
 * numerar lets the series allocator pick the number, retries the header move on each duplicate,
 * and moves the detail to the number it settled on. Both take the error count before starting and
 * pass it, with the outcome, to TerminarTrans.
 */
#include "documents/TRecodificaDoc.h"

#include "base/TLog.h"
#include "db/TLotePG.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

namespace {

// The old key is read from parameters 4 to 6, which parametros places after the new key's 1 to 3;
// every statement here relies on that order.
const QString kDonde = QStringLiteral(" WHERE tipodoc=$4 AND seriefac=$5 AND numfac=$6");

// Builds the six parameters: the new key a as $1 to $3, then the old key de as $4 to $6, with type
// and series trimmed.
QList<TValor> parametros(const TClaveDoc& de, const TClaveDoc& a)
{
    return {TValor(a.cTipo.trimmed()),  TValor(a.cSerie.trimmed()),  TValor(a.nNumero),
            TValor(de.cTipo.trimmed()), TValor(de.cSerie.trimmed()), TValor(de.nNumero)};
}

} // namespace

QString TClaveDoc::texto() const
{
    return cTipo.trimmed() + u'/' + cSerie.trimmed() + u'/' + QString::number(nNumero);
}

TRecodificaDoc::TCabecera TRecodificaDoc::moverCabecera(const TClaveDoc& de, const TClaveDoc& a)
{
    TQuery q(&oCon_);
    // The header's document column takes the new series ($2) as well as the new key.
    const bool lOk = q.Query(QStringLiteral("UPDATE faccli SET tipodoc=$1, seriefac=$2, numfac=$3, document=$2") + kDonde,
                             parametros(de, a));
    if (!lOk) {
        // A unique violation is returned without being added to the connection's errors: mover
        // reports it as MSG_YA_EXISTE, numerar tries the next number.
        if (q.nError() == TQuery::NERROR_DUPLICADO)
            return TCabecera::Duplicada;
        oCon_.AddError(q.nError(), q.cError());
        return TCabecera::Fallida;
    }
    // Zero rows means no header under the old key; any count other than one fails.
    if (q.nRowsAffected() != 1) {
        oCon_.AddError(0, MSG_NO_EXISTE.arg(de.texto()));
        return TCabecera::Fallida;
    }
    return TCabecera::Movida;
}

bool TRecodificaDoc::moverDetalle(const TClaveDoc& de, const TClaveDoc& a, int nPartes)
{
    // The hook runs with the header already moved; its refusal is reported as the document no
    // longer existing.
    if (bTrasCabecera && !bTrasCabecera()) {
        oCon_.AddError(0, MSG_NO_EXISTE.arg(de.texto()));
        return false;
    }
    const QList<TValor> p = parametros(de, a);
    const struct {
        int nParte;
        const char* cSql;
    } aTablas[] = {
        {LINEAS, "UPDATE lineasdoc SET tipodoc=$1, seriefac=$2, numfac=$3"},
        {VENCIMIENTOS, "UPDATE vencimientos SET tipodoc=$1, seriefac=$2, numfac=$3"},
        {PAGOS, "UPDATE histcobpag SET tipodoc=$1, seriefac=$2, numfac=$3, document=$2"},
        // A delivery note's parts keep the note's key: only the document's own move.
        {PARTES, "UPDATE linmovstock SET tipodoc=$1, seriefac=$2, numfac=$3"},
    };
    for (const auto& t : aTablas) {
        if (!(nPartes & t.nParte))
            continue;
        // For stock parts, numalb=0 limits the move to rows with no delivery note number.
        const QString cDonde = t.nParte == PARTES ? kDonde + QStringLiteral(" AND numalb=0") : kDonde;
        // Inside a save they go with its next statement that needs an answer.
        if (!TLotePG::diferir(oCon_, QString::fromLatin1(t.cSql) + cDonde, p)) {
            // The error of a deferred statement is taken from the connection's query object.
            oCon_.AddError(oCon_.query().nError(), oCon_.query().cError());
            return false;
        }
    }
    return true;
}

bool TRecodificaDoc::mover(const TClaveDoc& de, const TClaveDoc& a, int nPartes)
{
    // Alerts stay off while this object lives, so errors only collect on the connection.
    TSinAlertas oSinAlertas(oCon_);
    oCon_.BeginTrans();
    // The number of errors already on the connection goes to TerminarTrans with the outcome.
    const qsizetype nErrores = oCon_.aErrores().size();
    bool lOk = true;
    if (nPartes & CABECERA) {
        // The savepoint lets a failed header UPDATE be undone alone; in PostgreSQL a failed
        // statement otherwise leaves the whole transaction refusing further commands.
        const QString cSp = oCon_.Savepoint();
        switch (moverCabecera(de, a)) {
        case TCabecera::Movida:
            oCon_.ReleaseSavepoint(cSp);
            break;
        case TCabecera::Duplicada:
            oCon_.RollbackToSavepoint(cSp);
            oCon_.AddError(TQuery::NERROR_DUPLICADO, MSG_YA_EXISTE.arg(a.texto()));
            lOk = false;
            break;
        case TCabecera::Fallida:
            oCon_.RollbackToSavepoint(cSp);
            lOk = false;
            break;
        }
    }
    // The detail moves only if the header step, when asked for, succeeded; with DETALLE alone the
    // header is not touched.
    lOk = lOk && moverDetalle(de, a, nPartes);
    return oCon_.TerminarTrans(lOk, nErrores);
}

TNumerador::TResultado TRecodificaDoc::numerar(const TClaveDoc& de, const QString& cTipo, const QString& cSerie,
                                               qint64* nNumero)
{
    TSinAlertas oSinAlertas(oCon_);
    oCon_.BeginTrans();
    const qsizetype nErrores = oCon_.aErrores().size();
    TSerieNumeros s;
    s.cTabla = QStringLiteral("faccli");
    s.cCampo = QStringLiteral("numfac");
    s.aClave = {{QStringLiteral("tipodoc"), TValor(cTipo.trimmed())}, {QStringLiteral("seriefac"), TValor(cSerie.trimmed())}};
    TNumerador oNum(&oCon_, s);
    oNum.nMsEspera = nMsEspera;
    // A busy series ends this transaction (and the caller's): no savepoint for the lock.
    oNum.lSigueSiOcupado = false;
    // Carries a taken number into the next try so the log shows both: 41 taken, 42 tried gives
    // "Duplicada fra. 26/41 Nuevo nro. fra. 26/42".
    qint64 nDuplicado = 0;
    const TNumerador::TResultado r = oNum.asignar([&](qint64 n) {
        // The number the last try found taken, now that the next one is known.
        if (nDuplicado > 0)
            LOGTXT(LOG_DUPLICADA.arg(cSerie.trimmed()).arg(nDuplicado).arg(n));
        nDuplicado = 0;
        // The new key keeps cTipo and cSerie as given; parametros trims them.
        switch (moverCabecera(de, {cTipo, cSerie, n})) {
        case TCabecera::Movida:
            return TNumerador::TEscritura::Escrita;
        case TCabecera::Duplicada:
            nDuplicado = n;
            return TNumerador::TEscritura::Duplicada;
        case TCabecera::Fallida:
            break;
        }
        return TNumerador::TEscritura::Fallida;
    });
    bool lOk = r == TNumerador::TResultado::Asignado;
    // The detail follows the number finally written, read back from the allocator; the header has
    // moved already, so only DETALLE is passed.
    lOk = lOk && moverDetalle(de, {cTipo, cSerie, oNum.nNumero()}, DETALLE);
    if (!oCon_.TerminarTrans(lOk, nErrores))
        return r == TNumerador::TResultado::Asignado ? TNumerador::TResultado::Fallo : r;
    if (nNumero)
        *nNumero = oNum.nNumero();
    return r;
}
