/*
 * Drives PostgreSQL's COPY FROM STDIN through libpq and builds the text-form fields that COPY
 * takes. begin sends the COPY statement and put streams row bytes. end or abort then closes the
 * copy and drains the server's results, after which the connection can run other commands. Every
 * failure goes through fallo, which keeps the text in cError_ and adds it to the connection's
 * errors. The free functions each append one escaped field to a row buffer; the caller separates
 * fields with tabs and ends rows with a line feed.
 */
#include "db/TCopyIn.h"

#include "db/TLotePG.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <libpq-fe.h>

QString COMILLASIDENT(const QString& c)
{
    // For example, a"b becomes "a""b".
    return u'"' + QString(c).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString TABLASQL(const QString& cEsquema, const QString& cTabla)
{
    // Both parts are trimmed and lowered, so " Emp " and "Clientes" give "emp"."clientes", and a
    // blank schema gives "clientes" alone.
    const QString e = cEsquema.trimmed().toLower();
    const QString t = COMILLASIDENT(cTabla.trimmed().toLower());
    return e.isEmpty() ? t : COMILLASIDENT(e) + u'.' + t;
}

void COPYCAMPO(QByteArray& out, const char* p, int n)
{
    int nDesde = 0;
    // Plain runs between escapes are appended in one go: a, tab, b becomes a, backslash, t, b.
    for (int i = 0; i < n; ++i) {
        const char c = p[i];
        const char* e = nullptr;
        switch (c) {
        case '\\': e = "\\\\"; break;
        case '\t': e = "\\t"; break;
        case '\n': e = "\\n"; break;
        case '\r': e = "\\r"; break;
        default: continue;
        }
        out.append(p + nDesde, i - nDesde);
        out.append(e, 2);
        nDesde = i + 1;
    }
    out.append(p + nDesde, n - nDesde);
}

void COPYBLANCO(QByteArray& out, QChar cTipo)
{
    switch (cTipo.toUpper().unicode()) {
    case u'C':
    case u'M': return;
    case u'N': out.append('0'); return;
    case u'L': out.append('f'); return;
    default: COPYNULO(out);
    }
}

void COPYTEXTOC(QByteArray& out, QByteArray c, int nLen)
{
    // C columns travel padded; the program stores them without trailing blanks.
    qsizetype n = c.size();
    while (n > 0 && c.at(n - 1) == ' ')
        --n;
    c.truncate(n);
    // In UTF-8 the byte count bounds the character count, so text of at most nLen bytes skips
    // decoding. For example, with nLen 3, "ñañ" has 6 bytes but 3 characters and is kept whole. An
    // nLen of 0 or less means no limit.
    if (nLen > 0 && n > nLen) {
        const QString s = QString::fromUtf8(c);
        if (s.size() > nLen)
            c = s.left(nLen).toUtf8();
    }
    COPYCAMPO(out, c);
}

void COPYFECHA(QByteArray& out, const QByteArray& cTexto)
{
    const QByteArray d = cTexto.trimmed();
    if (d.isEmpty()) {
        COPYNULO(out);
    } else if (d.size() == 8) {
        const char f[10] = {d[0], d[1], d[2], d[3], '-', d[4], d[5], '-', d[6], d[7]};
        COPYCAMPO(out, f, 10);
    } else {
        COPYCAMPO(out, d);
    }
}

void COPYLOGICO(QByteArray& out, const QByteArray& cTexto)
{
    const QByteArray c = cTexto.trimmed().toUpper();
    // Anything else, blanks included, is false and never NULL.
    out.append(c == "T" || c == "S" || c == "Y" || c == "1" || c == "TRUE" || c == ".T." ? 't' : 'f');
}

void COPYBYTES(QByteArray& out, const QByteArray& b)
{
    if (b.isEmpty()) {
        COPYNULO(out);
        return;
    }
    // The backslash is doubled for COPY's own escaping, so the server reads a single backslash,
    // then x and hex digits: bytes 0x01 0xFF end with x01ff.
    out.append("\\\\x", 3);
    out.append(b.toHex());
}

TCopyIn::~TCopyIn()
{
    // An open copy is ended, not aborted, so rows already sent are kept.
    if (lAbierto_)
        end();
}

bool TCopyIn::fallo(const QString& c, const QString& cSqlState)
{
    cError_ = c.trimmed();
    if (oCon_)
        oCon_->AddError(TQuery::numeroError(cSqlState), cError_);
    return false;
}

bool TCopyIn::begin(const QString& cEsquema, const QString& cTabla, const QStringList& aColumnas)
{
    cError_.clear();
    PGconn* h = oCon_ ? oCon_->hCon() : nullptr;
    if (!h || PQstatus(h) != CONNECTION_OK)
        return fallo(TQuery::TEXTO_SIN_CONEXION);
    QStringList aCols;
    for (const QString& c : aColumnas)
        aCols << COMILLASIDENT(c);
    const QString cSql = QStringLiteral("COPY ") + TABLASQL(cEsquema, cTabla) + QStringLiteral(" (") +
                         aCols.join(u',') + QStringLiteral(") FROM STDIN");
    TLotePG::contarViaje(*oCon_); // the rows it writes: what the session kept is no longer sure
    PGresult* r = PQexec(h, cSql.toUtf8().constData());
    const bool lOk = PQresultStatus(r) == PGRES_COPY_IN;
    const QString cErr = lOk ? QString() : QString::fromUtf8(PQresultErrorMessage(r));
    // The SQLSTATE is read before PQclear frees the result.
    const QString cEstado = lOk ? QString() : QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    PQclear(r);
    if (!lOk)
        return fallo(cErr, cEstado);
    // From here on, put, end and abort act on the connection.
    lAbierto_ = true;
    return true;
}

bool TCopyIn::put(const QByteArray& c)
{
    if (!lAbierto_)
        return false;
    PGconn* h = oCon_->hCon();
    // Empty input sends nothing and counts as success.
    if (c.isEmpty())
        return true;
    if (PQputCopyData(h, c.constData(), static_cast<int>(c.size())) != 1) {
        // The message is read before end, which talks to the server again.
        const QString e = QString::fromUtf8(PQerrorMessage(h));
        end();
        return fallo(e);
    }
    return true;
}

bool TCopyIn::end()
{
    // A copy that was never opened, or is already closed, reports whether the last failure left an
    // error.
    if (!lAbierto_)
        return cError_.isEmpty();
    // Cleared before talking to the server so that a second end, or the destructor, does not end
    // the copy again.
    lAbierto_ = false;
    PGconn* h = oCon_->hCon();
    QString cErr, cEstado;
    if (PQputCopyEnd(h, nullptr) != 1)
        cErr = QString::fromUtf8(PQerrorMessage(h));
    // Results are drained until none is left, because libpq takes no new command on this
    // connection before that; only the first error is kept.
    while (PGresult* r = PQgetResult(h)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && cErr.isEmpty()) {
            cErr = QString::fromUtf8(PQresultErrorMessage(r));
            cEstado = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        }
        PQclear(r);
    }
    if (!cErr.isEmpty())
        return fallo(cErr, cEstado);
    return cError_.isEmpty();
}

void TCopyIn::abort(const QString& cMotivo)
{
    if (!lAbierto_)
        return;
    lAbierto_ = false;
    PGconn* h = oCon_->hCon();
    // A non-null message makes the server fail the COPY, so none of its rows stay.
    PQputCopyEnd(h, cMotivo.toUtf8().constData());
    while (PGresult* r = PQgetResult(h))
        PQclear(r);
    // The reason is recorded even though the server's own results were discarded.
    fallo(cMotivo);
}
