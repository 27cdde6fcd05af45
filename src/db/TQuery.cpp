/*
 * Runs SQL statements on a PostgreSQL connection through libpq and turns each answer either into
 * rows of typed values with a column structure or into an error number and message. Every query
 * goes through ejecutar. It first lets the connection check or restore its session. Then it takes
 * the answer from reads already sent together or from the queue of waiting statements, or else
 * sends the statement alone as plain text, with parameters, or as a named prepared statement.
 * Afterwards it records the outcome, reports it to the connection through trasEnvio, and may run a
 * plain read once more on a new session.
 */
#include "db/TQuery.h"

#include "base/TInterfaz.h"
#include "db/TLotePG.h"
#include "db/TPGconnection.h"

#include <QFile>

#include <libpq-fe.h>

#include <vector>

namespace {

// Returned by reference from valor() for any position outside the result; static storage keeps
// that reference valid.
const TValor kNulo;

// Type numbers of the PostgreSQL catalogue (pg_type.oid).
enum : unsigned int {
    OID_BOOL = 16,
    OID_BYTEA = 17,
    OID_INT8 = 20,
    OID_INT2 = 21,
    OID_INT4 = 23,
    OID_TEXT = 25,
    OID_OID = 26,
    OID_FLOAT4 = 700,
    OID_FLOAT8 = 701,
    OID_MONEY = 790,
    OID_BPCHAR = 1042,
    OID_VARCHAR = 1043,
    OID_DATE = 1082,
    OID_TIME = 1083,
    OID_TIMESTAMP = 1114,
    OID_TIMESTAMPTZ = 1184,
    OID_TIMETZ = 1266,
    OID_BIT = 1560,
    OID_VARBIT = 1562,
    OID_NUMERIC = 1700,
};

// A statement the server session keeps under cNombre, run with its values.
// Prepared once per server session (aPreparadas: the backend process that
// holds each name); a session that lost it (a reconnection, DISCARD)
// prepares it again.
PGresult* execPreparada(PGconn* h, QHash<QString, int>& aPreparadas, const QString& cNombre, const QByteArray& sql,
                        int n, const unsigned int* aTipos, const char* const* aValores, const int* aLongitudes,
                        const int* aFormatos)
{
    const QByteArray nombre = cNombre.toUtf8();
    for (int nIntento = 0;; ++nIntento) {
        // aPreparadas maps each name to the backend PID that prepared it, and a name never
        // prepared reads as 0. For example, a name prepared under PID 4120 is prepared again when
        // a reconnection gives PID 4388.
        const int nPid = PQbackendPID(h);
        if (aPreparadas.value(cNombre) != nPid) {
            PGresult* p = PQprepare(h, nombre.constData(), sql.constData(), n, aTipos);
            // A failed prepare is handed back as the statement's result so its error is reported,
            // and the cache is not updated, so the next call tries to prepare again.
            if (!p || PQresultStatus(p) != PGRES_COMMAND_OK)
                return p;
            PQclear(p);
            aPreparadas.insert(cNombre, nPid);
        }
        PGresult* r = PQexecPrepared(h, nombre.constData(), n, aValores, aLongitudes, aFormatos, 0);
        const char* cEstado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        // Retries only on the first pass, only for SQLSTATE 26000 (no such prepared statement),
        // and only when the session is idle afterwards; inside a transaction the failure has
        // already aborted it, so a second try could not succeed.
        if (nIntento > 0 || !cEstado || qstrcmp(cEstado, "26000") != 0 || PQtransactionStatus(h) != PQTRANS_IDLE)
            return r;
        PQclear(r); // gone from the session: once more
        // Dropping the entry forces PQprepare on the second pass even though the PID has not
        // changed.
        aPreparadas.remove(cNombre);
    }
}

} // namespace

// The object is still built without a connection; every statement then fails with NERROR_CONEXION
// without reaching any server.
TQuery::TQuery(TPGconnection* oCon) : oCon_(oCon)
{
    if (!oCon_)
        MSGALERT(TEXTO_SIN_CONEXION, TITULO_ATENCION);
}

PGconn* TQuery::hCon() const
{
    return oCon_ ? oCon_->hCon() : nullptr;
}

QString TQuery::cFilterAllQuerys() const
{
    return oCon_ ? oCon_->cFilterAllQuerys : QString();
}

// Runs before each statement, so a failing statement never leaves the rows or counts of the
// previous one visible.
void TQuery::reiniciar()
{
    lError_ = false;
    nError_ = 0;
    cError_.clear();
    cSqlState_.clear();
    nRowsAffected_ = 0;
    nFields_ = 0;
    nRows_ = 0;
    aStruct_.clear();
    lExistResult_ = false;
    aRes_.clear();
}

bool TQuery::Query(const QString& cSql)
{
    return ejecutar(cSql, nullptr);
}

bool TQuery::Query(const QString& cSql, const QList<TValor>& aParams)
{
    return ejecutar(cSql, &aParams);
}

namespace {

// A statement that only reads, and so may be asked again.
bool esLectura(const QString& cSql)
{
    // A plain SELECT: one statement, without row locks, sequences,
    // advisory locks or a SELECT INTO.
    const QString c = cSql.trimmed().toUpper();
    // Any ';' makes the text non-repeatable, even one inside a literal, so "SELECT 1; DELETE FROM
    // t" is never repeated.
    if (!c.startsWith(u"SELECT") || c.contains(u';'))
        return false;
    // These are plain substring tests on the upper-cased text, so a column name containing one of
    // the words also makes a read non-repeatable.
    static const char* const aNo[] = {" FOR UPDATE", " FOR SHARE", " FOR NO KEY", " FOR KEY", "NEXTVAL", "SETVAL",
                                      "PG_ADVISORY", "PG_TERMINATE", "PG_CANCEL", "INTO ", "LO_", "DBLINK", "SET_CONFIG"};
    for (const char* n : aNo)
        if (c.contains(QLatin1String(n)))
            return false;
    return true;
}

// Set while a read is asked again on a new session (once, not again).
thread_local bool lRepitiendo = false;

} // namespace

bool TQuery::QueryPreparada(const QString& cNombre, const QString& cSql, const QList<TValor>& aParams)
{
    return ejecutar(cSql, &aParams, &cNombre);
}

bool TQuery::ejecutar(const QString& cSql, const QList<TValor>* aParams, const QString* cNombre)
{
    if (!oCon_) {
        reiniciar();
        lError_ = true;
        nError_ = TSQLconnection::NERROR_CONEXION;
        cError_ = TEXTO_SIN_CONEXION;
        return false;
    }
    // First the session: a reconnection runs statements of its own.
    const TPGconnection::TEnvio estado = oCon_->prepararEnvio();
    reiniciar();
    if (estado != TPGconnection::TEnvio::Listo) {
        // Whatever was queued for the lost session is dropped. The loss is reported only for
        // states other than Rota.
        TLotePG::descartar(*oCon_); // what waited died with the session
        lError_ = true;
        nError_ = TSQLconnection::NERROR_CONEXION;
        cError_ = TSQLconnection::ERROR_CONEXION_PERDIDA;
        if (estado != TPGconnection::TEnvio::Rota)
            oCon_->avisarPerdida(estado == TPGconnection::TEnvio::Definitiva);
        return false;
    }

    PGconn* h = oCon_->hCon_;
    QByteArray sql = cSql.toUtf8();
    PGresult* r = nullptr;
    TLotePG::soltarCaducado(*oCon_);
    // A read that goes alone, outside any transaction, can be asked again on
    // a new session when the old one turns out to be gone (a server that
    // restarted without the terminal seeing it): nothing of it was stored.
    const bool lRepetible = !lRepitiendo && !oCon_->enTransaccion() && !oCon_->lTransServidor_ &&
                            !TLotePG::hayCola(*oCon_) && esLectura(cSql);
    if (!TLotePG::hayCola(*oCon_))
        r = TLecturasJuntas::tomar(*oCon_, sql, aParams); // read already, with others
    if (r) {
        // Its answer came with the reads sent together.
    } else if (TLotePG::hayCola(*oCon_)) {
        // Statements wait to be sent: they go first, with this one when it
        // has values (one statement per text), in one wait on the server.
        if (aParams) {
            r = TLotePG::enviarConCola(*oCon_, &sql, aParams);
        } else {
            r = TLotePG::enviarConCola(*oCon_, nullptr, nullptr);
            // Without values the queue is sent alone. A plain COMMAND_OK is discarded so that this
            // statement is then sent below. Any other answer, such as the queue's error, stands as
            // this statement's answer.
            if (r && PQresultStatus(r) == PGRES_COMMAND_OK) {
                PQclear(r);
                r = nullptr;
            }
        }
    }
    if (r) {
        // Answered together with the waiting statements.
    } else if (!aParams) {
        TLotePG::contarViaje(*oCon_);
        r = PQexec(h, sql.constData());
    } else {
        TLotePG::contarViaje(*oCon_);
        // TParamsPG holds the type, value, length and format arrays, which must stay alive until
        // the libpq call returns.
        const TParamsPG p(*aParams);
        if (!cNombre) {
            r = PQexecParams(h, sql.constData(), p.n(), p.aTipos.data(), p.aValores.data(), p.aLongitudes.data(),
                             p.aFormatos.data(), 0);
        } else {
            r = execPreparada(h, oCon_->aPreparadas_, *cNombre, sql, p.n(), p.aTipos.data(), p.aValores.data(),
                              p.aLongitudes.data(), p.aFormatos.data());
        }
    }

    // A null result from libpq counts as a fatal error; the message then comes from the connection
    // through PQerrorMessage.
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st == PGRES_TUPLES_OK) {
        leerResultado(r);
        // PQcmdTuples gives the row count of the command, or an empty text that toLongLong reads
        // as 0.
        nRowsAffected_ = QByteArray(PQcmdTuples(r)).toLongLong();
    } else if (st == PGRES_COMMAND_OK || st == PGRES_EMPTY_QUERY) {
        nRowsAffected_ = QByteArray(PQcmdTuples(r)).toLongLong();
    } else {
        lError_ = true;
        cSqlState_ = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        nError_ = numeroError(cSqlState_);
        cError_ = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(h)).trimmed();
        // Some results carry an empty message; the connection's last message is used instead.
        if (cError_.isEmpty())
            cError_ = QString::fromUtf8(PQerrorMessage(h)).trimmed();
    }
    if (r)
        PQclear(r);
    // Ended by the server (administrator, shutdown) or cut: the session is gone
    // even when libpq has not yet seen the end of the socket.
    if (cSqlState_.startsWith(u"57P0") || cSqlState_.startsWith(u"08"))
        oCon_->lAvisoFatal_ = true;
    // The connection learns the outcome of this attempt before any repeat, so a repeated read
    // reports twice.
    oCon_->trasEnvio(lError_, nError_, cError_);

    if (lError_) {
        const bool lViva = oCon_->hCon_ && PQstatus(oCon_->hCon_) == CONNECTION_OK && !oCon_->lAvisoFatal_;
        // A dead session and a repeatable read: reconnect and run the same statement once more.
        // The nested call rewrites every result field of this object, and lRepitiendo stops it
        // from repeating again.
        if (!lViva && lRepetible && oCon_->reconectar()) {
            lRepitiendo = true;
            const bool lOk = ejecutar(cSql, aParams, cNombre);
            lRepitiendo = false;
            return lOk;
        }
        if (!lViva) {
            // A dead session is reported as NERROR_CONEXION whatever its SQLSTATE number was.
            nError_ = TSQLconnection::NERROR_CONEXION;
            oCon_->avisarPerdida(false);
        } else if (oCon_->lShowMsgErroresInternos) {
            MSGALERT(QStringLiteral("Error al ejecutar la sentencia \r\n") + cSql, TITULO_ERROR_FINAL);
            MSGALERT(QStringLiteral("Error ") + cError_ + QStringLiteral(" Nº ") + QString::number(nError_));
        }
    }
    return !lError_;
}

// All rows are converted into TValor at once, so the PGresult can be freed straight after.
void TQuery::leerResultado(PGresult* r)
{
    nFields_ = PQnfields(r);
    nRows_ = PQntuples(r);
    lExistResult_ = nRows_ > 0;
    aStruct_.reserve(nFields_);
    for (int c = 0; c < nFields_; ++c)
        aStruct_.append(campoDeTipo(QString::fromUtf8(PQfname(r, c)), PQftype(r, c), PQfmod(r, c)));
    aRes_.reserve(nRows_);
    for (int f = 0; f < nRows_; ++f) {
        QList<TValor> fila;
        fila.reserve(nFields_);
        for (int c = 0; c < nFields_; ++c) {
            const TCampoSQL& campo = aStruct_.at(c);
            // The values arrive in text form. Each one is converted by its column's type letter
            // and length.
            fila.append(TValor::fromSQL(PQgetvalue(r, f, c), PQgetisnull(r, f, c), campo.cTipo, campo.nLen));
        }
        aRes_.append(std::move(fila));
    }
}

TCampoSQL TQuery::campoDeTipo(const QString& cNombre, unsigned int nOid, int nTypmod)
{
    TCampoSQL c;
    c.cNombre = cNombre;
    c.nOid = nOid;
    // For char types the modifier includes a 4-byte header; -1 means no limit. Example:
    // varchar(30) has a modifier of 34, which gives 30.
    const int nMod = nTypmod >= 4 ? nTypmod - 4 : -1;
    switch (nOid) {
    case OID_BOOL:
        c.cTipo = QStringLiteral("L");
        c.nLen = 1;
        break;
    case OID_BYTEA: c.cTipo = QStringLiteral("B"); break;
    case OID_INT4:
        c.cTipo = QStringLiteral("N");
        c.nLen = 32;
        break;
    case OID_NUMERIC:
    case OID_INT8:
    case OID_INT2:
    case OID_OID:
    case OID_FLOAT4:
    case OID_FLOAT8: {
        // numeric's modifier is ((precision << 16) | scale) + 4; without one
        // the same arithmetic gives 65535 / 65531, read as plain numbers.
        const auto m = static_cast<quint32>(nTypmod - 4);
        c.cTipo = QStringLiteral("N");
        c.nLen = static_cast<int>(m >> 16);
        c.nDec = static_cast<int>(m & 65535);
        break;
    }
    case OID_TEXT:
        c.cTipo = QStringLiteral("M");
        c.nLen = qMax(nMod, 0);
        break;
    case OID_BPCHAR:
        c.cTipo = QStringLiteral("C");
        c.nLen = qMax(nMod, 0);
        break;
    case OID_VARCHAR:
        c.cTipo = QStringLiteral("C");
        // A varchar without a length limit is given a nominal length of 100.
        c.nLen = nMod >= 0 ? nMod : 100;
        break;
    case OID_DATE: c.cTipo = QStringLiteral("D"); break;
    case OID_MONEY: c.cTipo = QStringLiteral("money"); break;
    case OID_TIME:
    case OID_TIMETZ: c.cTipo = QStringLiteral("timezone"); break;
    case OID_TIMESTAMP:
    case OID_TIMESTAMPTZ: c.cTipo = QStringLiteral("timestamp"); break;
    case OID_BIT:
        c.cTipo = QStringLiteral("bit");
        // A bit type's modifier is its length itself, with no header to subtract.
        c.nLen = qMax(nTypmod, 0);
        break;
    case OID_VARBIT:
        c.cTipo = QStringLiteral("bit varying");
        c.nLen = qMax(nTypmod, 0);
        break;
    default: c.cTipo = QStringLiteral("Tipo no existe = ") + QString::number(nOid); break;
    }
    return c;
}

int TQuery::numeroError(const QString& cSqlState)
{
    if (cSqlState == QStringLiteral("23505"))
        return NERROR_DUPLICADO;
    if (cSqlState.isEmpty())
        return TSQLconnection::NERROR_CONEXION;
    int n = 0;
    for (QChar ch : cSqlState) {
        // Characters that are neither digits nor letters are clamped into the range 0..35 rather
        // than rejected.
        const int d = ch.isDigit() ? ch.unicode() - u'0' : ch.toUpper().unicode() - u'A' + 10;
        n = n * 36 + qBound(0, d, 35);
    }
    // Example: "42P01" gives 4, 2, 25, 0 and 1, which makes 6844177. Five characters stay below
    // 36^5, so the number fits an int. A collision with 1062 is moved to 1063 so that 1062 stays
    // unique to 23505.
    return n == NERROR_DUPLICADO ? NERROR_DUPLICADO + 1 : n;
}

QString TQuery::RealEscapeString(const QString& c) const
{
    // With a connection, its own escaping is used; without one, the plain quote doubling below.
    return oCon_ ? oCon_->CharToSQL(c) : PG_REAL_ESCAPE_STRING(c);
}

int TQuery::campo(const QString& cNombre) const
{
    // Leading and trailing blanks of the name are ignored; with duplicate column names the first
    // one wins.
    const QString c = cNombre.trimmed();
    for (int i = 0; i < aStruct_.size(); ++i)
        if (aStruct_[i].cNombre.compare(c, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TValor& TQuery::valor(int nFila, int nCol) const
{
    // Any bad row or column index, including the -1 from campo(), yields the shared null value
    // instead of failing.
    if (nFila < 0 || nFila >= aRes_.size() || nCol < 0 || nCol >= aRes_[nFila].size())
        return kNulo;
    return aRes_[nFila][nCol];
}

const TValor& TQuery::valor(int nFila, const QString& cCampo) const
{
    return valor(nFila, campo(cCampo));
}

// ------------------------------------------------------------ global helpers

QString PG_REAL_ESCAPE_STRING(const QString& c)
{
    QString r = c;
    // A NUL character cannot be stored in PostgreSQL text, so it is dropped; backslashes are left
    // untouched.
    r.remove(QChar(u'\0'));
    r.replace(u'\'', QStringLiteral("''"));
    return r;
}

QString PG_ESCAPE_BYTEACONN(PGconn* hCon, const QByteArray& bytes)
{
    if (!hCon)
        return QStringLiteral("\\x") + QString::fromLatin1(bytes.toHex());
    size_t n = 0;
    unsigned char* p = PQescapeByteaConn(hCon, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                         static_cast<size_t>(bytes.size()), &n);
    if (!p)
        return QString();
    // n counts the final zero.
    const QString r = QString::fromLatin1(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n ? n - 1 : 0));
    PQfreemem(p);
    return r;
}

QByteArray PG_UNESCAPE_BYTEA(const QByteArray& texto)
{
    return TValor::fromSQL(texto.constData(), false, QStringLiteral("B"), 0).toBytes();
}

int PG_NERROR(const PGresult* r)
{
    // A null result gives NERROR_CONEXION, the same as a result without a SQLSTATE.
    return TQuery::numeroError(r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString());
}

bool SAVEBLOBTOFILE(const QString& cFichero, const QByteArray& bytes)
{
    QFile f(cFichero);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write or a failed flush returns false, leaving the file truncated or partly written.
    return f.write(bytes) == bytes.size() && f.flush();
}

QByteArray LOADBLOBFROMFILE(const QString& cFichero)
{
    QFile f(cFichero);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    // Returns an empty array both for a file that cannot be opened and for an empty file.
    return f.readAll();
}
