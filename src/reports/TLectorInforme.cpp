/*
 * Reads a report query in batches through a server-side cursor. `abrir` runs inside its own
 * read-only transaction, or in a savepoint when the connection is already in one. It sets a
 * statement timeout, declares the cursor and fetches the first batch. `aFila` exposes the current
 * row and `siguiente` moves on, fetching the next batch when needed. `cerrar`, also run by the
 * destructor, rolls back to where `abrir` started, which discards the cursor.
 */
#include "reports/TLectorInforme.h"

#include "db/TPGconnection.h"

namespace {

const QString kCursor = QStringLiteral("vantora_informe_cursor");

} // namespace

// The timeout is at least one second; 0 or negative gives 1.
TLectorInforme::TLectorInforme(TPGconnection* oCon, int nSegundos) : oCon_(oCon), nSegundos_(qMax(1, nSegundos)) {}

TLectorInforme::~TLectorInforme()
{
    cerrar();
}

bool TLectorInforme::abrir(const QString& cSql, const QList<TValor>& aParams)
{
    // The cursor name is fixed, so a previous cursor is closed before another is declared on the
    // connection.
    cerrar();
    cError_.clear();
    nLeidas_ = 0;
    if (!oCon_) {
        cError_ = TQuery::TEXTO_SIN_CONEXION;
        return false;
    }
    // With no text of its own, the connection's error is kept; closing undoes what was already
    // done.
    auto fallo = [this](const QString& c) {
        cError_ = c.isEmpty() ? oCon_->query().cError() : c;
        cerrar();
        return false;
    };
    // Set first so `cerrar` inside `fallo` rolls back a half-done open.
    lAbierto_ = true;
    if (oCon_->enTransaccion()) {
        cSavepoint_ = oCon_->Savepoint();
        if (cSavepoint_.isEmpty())
            return fallo(QStringLiteral("No se puede abrir la consulta del informe"));
    } else {
        lTransaccionPropia_ = true;
        if (!oCon_->BeginTrans() || !oCon_->exec(QStringLiteral("SET TRANSACTION READ ONLY")))
            return fallo(QString());
    }
    // In milliseconds, 30 seconds gives 30000; LOCAL limits it to the transaction or savepoint
    // that is rolled back later.
    if (!oCon_->exec(QStringLiteral("SET LOCAL statement_timeout = %1").arg(qint64(nSegundos_) * 1000)))
        return fallo(QString());
    QString c = cSql.trimmed();
    // Trailing semicolons are removed because the text follows DECLARE: "SELECT 1;;" gives "SELECT
    // 1".
    while (c.endsWith(u';'))
        c.chop(1);
    if (!oCon_->exec(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR ").arg(kCursor) + c, aParams))
        return fallo(QString());
    lFinServidor_ = false;
    if (!leerLote())
        return false;
    lEof_ = aLote_.isEmpty();
    if (!lEof_)
        nLeidas_ = 1;
    return true;
}

bool TLectorInforme::leerLote()
{
    aLote_.clear();
    nPos_ = 0;
    // Once the server is exhausted, an empty batch is returned, which `siguiente` reads as the
    // end.
    if (lFinServidor_)
        return true;
    if (!oCon_->exec(QStringLiteral("FETCH %1 FROM %2").arg(TAMANO_LOTE).arg(kCursor))) {
        cError_ = oCon_->query().cError();
        cerrar();
        return false;
    }
    const TQuery& q = oCon_->query();
    if (aStruct_.isEmpty())
        aStruct_ = q.aStruct();
    aLote_ = q.aRes();
    // A batch shorter than `TAMANO_LOTE` marks the end; an exact multiple needs one more, empty
    // fetch.
    lFinServidor_ = aLote_.size() < TAMANO_LOTE;
    return true;
}

const QList<TValor>& TLectorInforme::aFila() const
{
    // At the end, an empty row is returned.
    return lEof_ ? vacia_ : aLote_.at(nPos_);
}

bool TLectorInforme::siguiente()
{
    if (lEof_)
        return false;
    // When the batch is used up the next is fetched; a failure or an empty batch ends the reading.
    if (++nPos_ >= aLote_.size()) {
        if (!leerLote() || aLote_.isEmpty()) {
            lEof_ = true;
            return false;
        }
    }
    ++nLeidas_;
    return true;
}

void TLectorInforme::cerrar()
{
    // Marked at end even when never opened.
    lEof_ = true;
    aLote_.clear();
    if (!lAbierto_)
        return;
    lAbierto_ = false;
    if (lTransaccionPropia_) {
        // Read only: nothing to keep.
        oCon_->RollBack();
        lTransaccionPropia_ = false;
    } else if (!cSavepoint_.isEmpty()) {
        // Undoes whatever the query did and closes the cursor with it.
        oCon_->RollbackToSavepoint(cSavepoint_);
        cSavepoint_.clear();
    }
}
