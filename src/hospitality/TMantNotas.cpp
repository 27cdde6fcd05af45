/*
 * Reads and writes the named instruction lists kept in table notas through one connection. Reads
 * (names, existence, text) run plain queries and give an empty result when there is no connection
 * or the query fails. Saving and deleting each open a transaction and call bloquearNota first,
 * which takes the lists' advisory key and then the list's own row; only after that do they check
 * and change data. The outcome flags set inside the transaction pick the single message shown
 * after it ends. Text is normalised by instrucciones and limpiar before it is stored.
 */
#include "hospitality/TMantNotas.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "db/TSQLlock.h"

#include <QRegularExpression>

TMantNotas::TMantNotas(TPGconnection* oCon) : oCon_(oCon)
{
}

QStringList TMantNotas::nombres() const
{
    QStringList a;
    TQuery q(oCon_);
    // With no connection or a failed query the result is an empty list rather than an error.
    if (oCon_ && q.Query(QStringLiteral("SELECT nombre FROM notas ORDER BY nombre")))
        for (int i = 0; i < q.nRows(); ++i)
            a << q.valor(i, 0).toTexto().trimmed();
    return a;
}

bool TMantNotas::existe(const QString& cNombre) const
{
    TQuery q(oCon_);
    return oCon_ && q.Query(QStringLiteral("SELECT 1 FROM notas WHERE trim(nombre)=$1"), {TValor(cNombre.trimmed())}) &&
           q.nRows() > 0;
}

QString TMantNotas::notas(const QString& cNombre) const
{
    TQuery q(oCon_);
    if (!oCon_ || !q.Query(QStringLiteral("SELECT notas FROM notas WHERE trim(nombre)=$1"), {TValor(cNombre.trimmed())}) ||
        q.nRows() == 0)
        return QString();
    // The column is fixed width: the blanks after the last line are padding.
    QString c = q.valor(0, 0).toTexto();
    // Only trailing spaces are dropped; leading blanks and inner line breaks reach the caller as
    // stored.
    while (c.endsWith(u' '))
        c.chop(1);
    return c;
}

QStringList TMantNotas::instrucciones(const QString& cNotas)
{
    QStringList a;
    // CR LF comes first in the pattern, so a Windows break counts once and leaves no empty piece
    // between CR and LF. Pieces that are blank after trimming are dropped, so " sin sal\r\n\r\n
    // poco hecho " gives "sin sal" and "poco hecho".
    for (const QString& c : cNotas.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!c.trimmed().isEmpty())
            a << c.trimmed();
    return a;
}

QString TMantNotas::limpiar(const QString& cNotas)
{
    // With the example above the stored text is "sin sal\r\npoco hecho": no blank lines and no
    // padding around each instruction.
    return instrucciones(cNotas).join(QStringLiteral("\r\n"));
}

QString TMantNotas::preguntaEliminar(const QString& cNombre)
{
    return QStringLiteral("¿Está usted seguro de eliminar las notas de [ ") + cNombre.trimmed() + QStringLiteral(" ] ?");
}

namespace {

// Inside the caller's transaction: every writer of the lists takes this key
// first (so a name checked free stays free until the commit), then the row
// of the list changed. False when another user holds either (*lBloqueada),
// or on a database error; *nId is 0 when the list no longer exists.
bool bloquearNota(TPGconnection& c, const QString& cNombre, qint64* nId, bool* lBloqueada)
{
    *nId = 0;
    // The key name includes the database, so lists in different databases on one server do not
    // block each other. Waiting is bounded by TSQLlock::nMsEspera, after which the lists count as
    // held by another user.
    if (!c.bloquearClave(QStringLiteral("notas|") + c.cDatabase(), TSQLlock::nMsEspera)) {
        *lBloqueada = true;
        return false;
    }
    // A new list has no row yet, so the key alone is taken.
    if (cNombre.isEmpty())
        return true;
    TQuery q(&c);
    // NOWAIT makes a row held by another session fail at once with SQLSTATE 55P03 (lock not
    // available) instead of waiting; any other failure is recorded on the connection as an error.
    if (!q.Query(QStringLiteral("SELECT id FROM notas WHERE trim(nombre)=$1 ORDER BY id FOR UPDATE NOWAIT"),
                 {TValor(cNombre)})) {
        *lBloqueada = q.cSqlState() == u"55P03";
        if (!*lBloqueada)
            c.AddError(q.nError(), q.cError());
        return false;
    }
    if (q.nRows() > 0)
        *nId = q.valor(0, 0).toDecimal().toLongLong();
    return true;
}

} // namespace

bool TMantNotas::guardar(const QString& cAntes_, const QString& cNombre_, const QString& cNotas)
{
    const QString cAntes = cAntes_.trimmed(), cNombre = cNombre_.trimmed();
    if (cNombre.isEmpty()) {
        MSGSTOP(MSG_NOTA_EN_BLANCO, TIT_NOTA_ATENCION);
        return false;
    }
    // A name over 20 characters, or no connection, returns false without a message.
    if (cNombre.size() > 20 || !oCon_)
        return false;
    TPGconnection& c = *oCon_;
    bool lBorrada = false, lBloqueada = false, lExiste = false;
    {
        TSinAlertas oSinAlertas(c);
        c.BeginTrans();
        // The error count before the work lets TerminarTrans tell whether this transaction added
        // errors.
        const qsizetype nErrores = c.aErrores().size();
        qint64 nId = 0;
        bool lOk = bloquearNota(c, cAntes, &nId, &lBloqueada);
        // cAntes given but no row found means another user deleted the list after it was read.
        if (lOk && !cAntes.isEmpty() && nId == 0) {
            lBorrada = true;
            lOk = false;
        }
        // The name is free while the key is held.
        if (lOk && cNombre != cAntes && existe(cNombre)) {
            lExiste = true;
            lOk = false;
        }
        TQuery q(&c);
        if (lOk) {
            if (cAntes.isEmpty()) {
                lOk = q.Query(QStringLiteral("INSERT INTO notas (nombre, notas) VALUES ($1, $2)"),
                              {TValor(cNombre), TValor(limpiar(cNotas))});
            } else {
                lOk = q.Query(QStringLiteral("UPDATE notas SET nombre=$1, notas=$2 WHERE id=$3"),
                              {TValor(cNombre), TValor(limpiar(cNotas)), TValor(nId)});
                // The articles of the list follow its new name.
                if (lOk && cNombre != cAntes)
                    lOk = q.Query(QStringLiteral("UPDATE articu SET nombrenota=$1 WHERE trim(nombrenota)=$2"),
                                  {TValor(cNombre), TValor(cAntes)});
            }
            if (!lOk)
                c.AddError(q.nError(), q.cError());
        }
        // When TerminarTrans reports success the method returns inside the block; otherwise the
        // block closes, ending oSinAlertas, before any message is shown.
        if (c.TerminarTrans(lOk, nErrores))
            return true;
    }
    // Only one message is shown, in this order: a taken name, a deleted list, a held lock, then
    // the errors gathered on the connection.
    if (lExiste)
        MSGSTOP(MSG_NOTA_EXISTE, TIT_NOTA_ATENCION);
    else if (lBorrada)
        MSGSTOP(MSG_NOTA_ELIMINADA, TIT_NOTA_ERROR);
    else if (lBloqueada)
        MSGSTOP(MSG_NOTA_BLOQUEADA, TIT_NOTA_ATENCION);
    else
        c.ShowErrores();
    return false;
}

bool TMantNotas::eliminar(const QString& cNombre)
{
    // Blank names and a "no" to the question return false before any transaction starts.
    if (!oCon_ || cNombre.trimmed().isEmpty() || !MSGNOYES(preguntaEliminar(cNombre), TIT_ELIJA_NOTA))
        return false;
    TPGconnection& c = *oCon_;
    bool lBloqueada = false, lBorrada = false;
    {
        TSinAlertas oSinAlertas(c);
        c.BeginTrans();
        const qsizetype nErrores = c.aErrores().size();
        qint64 nId = 0;
        bool lOk = bloquearNota(c, cNombre.trimmed(), &nId, &lBloqueada);
        // No row left under that name means another user already deleted it; this is reported
        // rather than treated as success.
        if (lOk && nId == 0) {
            lBorrada = true;
            lOk = false;
        }
        if (lOk) {
            TQuery q(&c);
            // Deletes by the trimmed name; articu is not touched here.
            lOk = q.Query(QStringLiteral("DELETE FROM notas WHERE trim(nombre)=$1"), {TValor(cNombre.trimmed())});
            if (!lOk)
                c.AddError(q.nError(), q.cError());
        }
        if (c.TerminarTrans(lOk, nErrores))
            return true;
    }
    if (lBorrada)
        MSGSTOP(MSG_NOTA_ELIMINADA, TIT_NOTA_ERROR);
    else if (lBloqueada)
        MSGSTOP(MSG_NOTA_BLOQUEADA, TIT_NOTA_ATENCION);
    else
        c.ShowErrores();
    return false;
}
