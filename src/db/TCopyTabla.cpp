/*
 * Copies table rows between PostgreSQL connections, dumps them into a JSON data file plus a
 * structure file, and loads such a pair back into a table. Every origin read goes through
 * leerOrigen, which pages by id (or fetches from a cursor for cQueryEspecial) and hands each
 * PGresult page to a callback. copyAll turns pages into COPY text for the destination, and
 * copyAllToJson turns them into JSON arrays. restaurar streams the data file through TReadFileJson
 * and TLectorFilasJson, converts each token with valorDump and feeds one COPY. copyAll,
 * copyAllToJson and restaurar each reset cError_, nFilas_ and the clock first, report through
 * meter and texto, and keep only the first failure through fallo.
 */
#include "db/TCopyTabla.h"

#include "base/TInterfaz.h"
#include "db/TCacheSQLstruct.h"
#include "db/TCopyIn.h"
#include "db/TJsonFilas.h"
#include "db/TMySQLquery.h"
#include "db/TPGconnection.h"
#include "db/TReadFileJson.h"
#include "db/TResultadoPG.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <limits>

#include <libpq-fe.h>
#include <nlohmann/json.hpp>

namespace {

// Written to disk in pieces of about this size.
constexpr int kEscritura = 1 << 20;
// Rows handed to the server in pieces of about this size.
constexpr int kEnvio = 256 << 10;

// One origin value into the dump, as the column's type letter says.
void valorJson(QByteArray& out, const PGresult* r, int f, int c, const TCampoSQL& k)
{
    // Null is tested first because PQgetvalue gives an empty string for a null field, and each
    // branch then decides how a null looks in the dump.
    const bool lNulo = PQgetisnull(r, f, c);
    const char* v = PQgetvalue(r, f, c);
    const int n = PQgetlength(r, f, c);
    switch (LETRACAMPO(k).unicode()) {
    // C passes the column length k.nLen to JSONTEXTO and M does not; a null in either is written
    // from zero bytes.
    case u'C': JSONTEXTO(out, v, lNulo ? 0 : n, k.nLen); return;
    case u'M': JSONTEXTO(out, v, lNulo ? 0 : n); return;
    case u'N':
        // A null number is written as 0, not as null. JSONNUMERO vets the server text before it is
        // copied verbatim.
        if (lNulo)
            out.append('0');
        else if (JSONNUMERO(v, n))
            out.append(v, n);
        else
            out.append("null", 4); // NaN has no JSON form
        return;
    case u'D':
        // Server dates come as yyyy-mm-dd, and the dashes at offsets 4 and 7 are dropped to give
        // the 10-byte token "yyyymmdd", quotes included. Null or shorter text gives eight spaces,
        // which valorDump reads back as a null date.
        if (lNulo || n < 10) {
            out.append("\"        \"", 10);
        } else {
            const char d[10] = {'"', v[0], v[1], v[2], v[3], v[5], v[6], v[8], v[9], '"'};
            out.append(d, 10);
        }
        return;
    // Only a non-null value starting with 't', PostgreSQL's text form of true, is true; null
    // becomes false.
    case u'L': out.append(!lNulo && v[0] == 't' ? "true" : "false"); return;
    // The server's escaped bytea text is unescaped first, so JSONBYTES receives the raw bytes.
    // Null is written as empty bytes.
    case u'B': JSONBYTES(out, lNulo ? QByteArray() : PG_UNESCAPE_BYTEA(QByteArray(v, n))); return;
    default:
        if (lNulo)
            out.append("null", 4);
        else
            JSONTEXTO(out, v, n);
    }
}

// One dump value into COPY's text form for a destination column.
bool valorDump(QByteArray& out, const TTokenJson& t, const char* base, const TCampoSQL& k, QByteArray& tmp)
{
    // Tokens hold offsets into the chunk, so p points at the raw token text. String tokens still
    // need decoding through JSONCADENAUTF8 or JSONCADENABYTES.
    const char* p = base + t.nIni;
    const QChar l = LETRACAMPO(k);
    // A JSON null becomes a COPY null whatever the column's letter.
    if (t.tipo == TTokenJson::Tipo::Nulo) {
        COPYNULO(out);
        return true;
    }
    switch (l.unicode()) {
    case u'N':
        // Number tokens go out verbatim. Strings are decoded and trimmed, and an empty string
        // gives 0. Any other token gives 1 only when it is Cierto.
        if (t.tipo == TTokenJson::Tipo::Numero) {
            out.append(p, t.nLen);
        } else if (t.tipo == TTokenJson::Tipo::Cadena) {
            if (!JSONCADENAUTF8(p, t.nLen, tmp))
                return false;
            tmp = tmp.trimmed();
            COPYCAMPO(out, tmp.isEmpty() ? QByteArray("0") : tmp);
        } else {
            out.append(t.tipo == TTokenJson::Tipo::Cierto ? '1' : '0');
        }
        return true;
    case u'L':
        // Strings go through COPYLOGICO. Numbers are true when nonzero, so "0.0" gives f and "2"
        // gives t.
        if (t.tipo == TTokenJson::Tipo::Cadena) {
            if (!JSONCADENAUTF8(p, t.nLen, tmp))
                return false;
            COPYLOGICO(out, tmp);
        } else if (t.tipo == TTokenJson::Tipo::Numero) {
            out.append(QByteArray(p, t.nLen).toDouble() != 0 ? 't' : 'f');
        } else {
            out.append(t.tipo == TTokenJson::Tipo::Cierto ? 't' : 'f');
        }
        return true;
    case u'B':
        // Bytea accepts only a string token that JSONCADENABYTES decodes; anything else makes the
        // row fail.
        if (t.tipo != TTokenJson::Tipo::Cadena || !JSONCADENABYTES(p, t.nLen, tmp))
            return false;
        COPYBYTES(out, tmp);
        return true;
    default: break;
    }
    // Example: the token "yyyymmdd" becomes yyyy-mm-dd in COPY text, and eight spaces (the form
    // valorJson writes for a null date) become a null. Any other 8-byte string falls through to
    // COPYFECHA.
    if (l == u'D' && t.tipo == TTokenJson::Tipo::Cadena && t.nLen == 8) {
        // The usual forms, without a detour: "yyyymmdd" and the empty date.
        if (std::all_of(p, p + 8, [](char c) { return c >= '0' && c <= '9'; })) {
            const char d[10] = {p[0], p[1], p[2], p[3], '-', p[4], p[5], '-', p[6], p[7]};
            out.append(d, 10);
            return true;
        }
        if (std::all_of(p, p + 8, [](char c) { return c == ' '; })) {
            COPYNULO(out);
            return true;
        }
    }
    // Texts and dates.
    if (t.tipo == TTokenJson::Tipo::Numero) {
        tmp = QByteArray(p, t.nLen);
    } else if (t.tipo == TTokenJson::Tipo::Cadena) {
        if (!JSONCADENAUTF8(p, t.nLen, tmp))
            return false;
    } else {
        tmp = t.tipo == TTokenJson::Tipo::Cierto ? "T" : "F";
    }
    if (l == u'D')
        COPYFECHA(out, tmp);
    else if (l == u'C')
        COPYTEXTOC(out, tmp, k.nLen);
    else
        COPYCAMPO(out, tmp);
    return true;
}

// Groups digits by the Spanish convention for the progress texts, e.g. 1234567 shows as 1.234.567.
QString miles(qint64 n)
{
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(n);
}

// Milliseconds as seconds with one decimal: 12345 gives "12.3".
QString segundos(qint64 nMs)
{
    return QString::number(static_cast<double>(nMs) / 1000.0, 'f', 1);
}

// The origin is read in one snapshot unless the caller already holds a transaction.
class Lectura {
public:
    // When the connection already has a transaction the object does nothing, so a nested Lectura
    // (leerOrigen inside copyAllToJson) reuses the outer one.
    Lectura(TPGconnection* oCon, bool lSoloLectura) : oCon_(oCon)
    {
        if (oCon_->enTransaccion())
            return;
        // Only a transaction begun here is ended in the destructor. REPEATABLE READ makes every
        // statement in it see the same data.
        lPropia_ = oCon_->BeginTrans();
        if (lPropia_ && lSoloLectura)
            oCon_->exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    }
    ~Lectura()
    {
        if (lPropia_)
            oCon_->EndTrans();
    }

private:
    TPGconnection* oCon_;
    bool lPropia_ = false;
};

} // namespace

// The page handed to callbacks. r is valid only during the callback, because leerOrigen puts the
// next statement's result into the same TResultadoPG. aCampos is taken from the first result.
struct TCopyTabla::Origen {
    PGresult* r = nullptr;
    QList<TCampoSQL> aCampos;
};

// Names are trimmed and lowercased. An empty destination name means the origin's name, and a null
// destination connection means the origin's. Schemas are read only from non-null connections;
// checkParams rejects a null connection before any copy.
TCopyTabla::TCopyTabla(TPGconnection* conOrigen, const QString& tablaOrigen, TPGconnection* conDestino,
                       const QString& tablaDestino)
    : oConOrigen(conOrigen), oConDestino(conDestino ? conDestino : conOrigen),
      cTablaOrigen(tablaOrigen.trimmed().toLower()),
      cTablaDestino(tablaDestino.trimmed().isEmpty() ? cTablaOrigen : tablaDestino.trimmed().toLower())
{
    if (oConOrigen)
        cEsquemaOrigen = oConOrigen->cDatabase();
    if (oConDestino)
        cEsquemaDestino = oConDestino->cDatabase();
}

// The progress callbacks are optional; without them meter and texto do nothing.
void TCopyTabla::meter(qint64 n, qint64 nMax)
{
    if (bMeter)
        bMeter(n, nMax);
}

void TCopyTabla::texto(const QString& c)
{
    if (bTextoMeter)
        bTextoMeter(c);
}

// Keeps only the first message of an operation and always returns false, so callers can write
// return fallo(...) or l || fallo(...).
bool TCopyTabla::fallo(const QString& c)
{
    if (cError_.isEmpty())
        cError_ = c;
    return false;
}

bool TCopyTabla::checkParams()
{
    if (!oConOrigen || !oConDestino || cTablaOrigen.isEmpty() || cTablaDestino.isEmpty()) {
        MSGALERT(MSG_PARAMETROS, TITULO_ATENCION);
        return fallo(MSG_PARAMETROS);
    }
    // A server is identified by its conninfo when set, else by host:port/database, e.g. h:5432/b.
    // Same server, same schema (ignoring case) and same table name would make copyAll empty the
    // very rows it is about to read.
    const auto servidor = [](const TPGconnection* c) {
        return c->cConninfo.isEmpty() ? c->cHost + u':' + QString::number(c->nPort) + u'/' + c->cBaseDeDatos
                                      : c->cConninfo;
    };
    if (servidor(oConOrigen) == servidor(oConDestino) &&
        cEsquemaOrigen.compare(cEsquemaDestino, Qt::CaseInsensitive) == 0 && cTablaOrigen == cTablaDestino) {
        MSGALERT(MSG_MISMA_TABLA, TITULO_ATENCION);
        return fallo(MSG_MISMA_TABLA);
    }
    return true;
}

QList<TMapaColumna> TCopyTabla::checkStruct(const QList<TCampoSQL>& aOrigen, const QList<TCampoSQL>& aDestino,
                                            bool lConId)
{
    // Walks the origin columns in order and keeps the first destination column whose name matches,
    // ignoring case. Origin columns with no match are dropped, and id is skipped unless lConId.
    // Example: origin (id, Nombre, x) and destination (nombre, id) give only {nombre, 1, 0}.
    QList<TMapaColumna> a;
    for (int i = 0; i < aOrigen.size(); ++i) {
        const QString n = aOrigen.at(i).cNombre.toLower();
        if (n == u"id" && !lConId)
            continue;
        for (int j = 0; j < aDestino.size(); ++j)
            if (aDestino.at(j).cNombre.compare(n, Qt::CaseInsensitive) == 0) {
                a << TMapaColumna{n, i, j};
                break;
            }
    }
    return a;
}

QList<int> TCopyTabla::columnasBlancas(const QList<TCampoSQL>& aDestino, QStringList& aColumnas)
{
    // Names are compared exactly, case included. Each added name is appended to aColumnas, so the
    // COPY column list and the blank positions stay in the same order.
    QList<int> a;
    for (int j = 0; j < aDestino.size(); ++j) {
        const QString n = aDestino.at(j).cNombre;
        if (n == u"id" || aColumnas.contains(n))
            continue;
        a << j;
        aColumnas << n;
    }
    return a;
}

void TCopyTabla::copyBlancos(QByteArray& cFilas, const QList<TCampoSQL>& aDestino, const QList<int>& aBlancos,
                             qsizetype nCampos)
{
    // A tab goes before a blank unless it is the row's first field. With nCampos 0 the first blank
    // has none; with nCampos 2 every blank has one.
    for (int k = 0; k < aBlancos.size(); ++k) {
        if (k + nCampos > 0)
            cFilas.append('\t');
        COPYBLANCO(cFilas, LETRACAMPO(aDestino.at(aBlancos.at(k))));
    }
}

TMarrayDataSet TCopyTabla::getOmemFromQuery(TPGconnection* oCon, const QString& cSql)
{
    TMySQLquery q(oCon);
    q.cSelect = cSql;
    q.RunQuery();
    // Copies the query's memory dataset when there is one; otherwise the result is an empty
    // dataset, still renamed to NOMBRE_MEM.
    TMarrayDataSet m = q.oMem ? *q.oMem : TMarrayDataSet();
    m.setName(TMySQLquery::NOMBRE_MEM);
    return m;
}

QString TCopyTabla::getQueryPaginado() const
{
    // The filter is wrapped in parentheses so that an OR inside it cannot widen the id > $1
    // condition.
    QString c = QStringLiteral("SELECT * FROM ") + TABLASQL(cEsquemaOrigen, cTablaOrigen) +
                QStringLiteral(" WHERE id > $1::bigint");
    if (!cFilter.trimmed().isEmpty())
        c += QStringLiteral(" AND (") + cFilter + u')';
    return c + QStringLiteral(" ORDER BY id LIMIT ") + QString::number(filasPagina());
}

qint64 TCopyTabla::contar(TPGconnection* oCon, const QString& cSql)
{
    QString cErr;
    TResultadoPG r(EJECUTARPG(oCon, cSql, {}, &cErr));
    if (!r.get()) {
        fallo(cErr);
        return -1;
    }
    // Reads the first column of the first row. No rows give 0; a failed statement gives -1 (above)
    // with its error recorded.
    return PQntuples(r.get()) > 0 ? QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong() : 0;
}

void TCopyTabla::calcBloques(qint64 nTotal)
{
    // With nTramos set, the rows per step are the ceiling of nTotal / nTramos, at least 1: 1001
    // rows over 10 steps give 101. Otherwise nTramos is derived: 1001 rows at 250 per step give 5
    // steps, and 0 rows give 0.
    if (nTramos > 0) {
        nRegistrosBloque = static_cast<int>(qMax<qint64>(1, nTotal / nTramos + (nTotal % nTramos ? 1 : 0)));
    } else {
        nRegistrosBloque = qMax(1, nRegistrosBloque);
        nTramos = static_cast<int>(nTotal / nRegistrosBloque + (nTotal % nRegistrosBloque ? 1 : 0));
    }
}

int TCopyTabla::filasPagina() const
{
    // The page size follows the progress step within the bounds: 101 reads 101, 1 reads 100, and
    // 20000 reads 5000.
    return qBound(NFILASPAGINA_MIN, nRegistrosBloque, NFILASPAGINA_MAX);
}

bool TCopyTabla::leerOrigen(const std::function<bool(Origen&)>& bPagina)
{
    // One read transaction covers every page. READ ONLY is requested only when origin and
    // destination are different connections, since on one connection the same transaction also
    // writes.
    Lectura lectura(oConOrigen, oConOrigen != oConDestino);
    QString cErr;
    Origen o;
    TResultadoPG r;
    if (!cQueryEspecial.trimmed().isEmpty()) {
        // A query of the caller has no key to page by: one cursor reads it once.
        const QString cCursor = QStringLiteral("vantora_copia");
        r.poner(EJECUTARPG(oConOrigen,
                         QStringLiteral("DECLARE ") + cCursor + QStringLiteral(" NO SCROLL CURSOR FOR ") +
                             cQueryEspecial + u' ' + cFilter,
                         {}, &cErr));
        if (!r.get())
            return fallo(cErr);
        const QString cFetch =
            QStringLiteral("FETCH FORWARD ") + QString::number(filasPagina()) + QStringLiteral(" FROM ") + cCursor;
        bool lOk = true;
        for (;;) {
            r.poner(EJECUTARPG(oConOrigen, cFetch, {}, &cErr));
            if (!r.get()) {
                lOk = fallo(cErr);
                break;
            }
            // The fields are taken from the first FETCH even when it returns no rows, so
            // aCamposOrigen_ is also set for an empty result.
            if (o.aCampos.isEmpty())
                o.aCampos = CAMPOSPG(r.get());
            if (PQntuples(r.get()) == 0)
                break;
            o.r = r.get();
            if (!bPagina(o)) {
                lOk = false;
                break;
            }
        }
        // The cursor is closed after the loop whether it ended by exhaustion or by failure.
        r.poner(EJECUTARPG(oConOrigen, QStringLiteral("CLOSE ") + cCursor, {}, &cErr));
        aCamposOrigen_ = o.aCampos;
        return lOk;
    }
    const QString cSql = getQueryPaginado();
    // cUltimo starts at the lowest qint64, so the first page includes every id. After each page it
    // takes the last row's id, which ORDER BY id makes the largest read so far.
    QByteArray cUltimo = QByteArray::number(std::numeric_limits<qint64>::min());
    int nId = -1;
    for (;;) {
        r.poner(EJECUTARPG(oConOrigen, cSql, {cUltimo}, &cErr));
        if (!r.get())
            return fallo(cErr);
        // The id column is found once, by exact name. An origin without one fails even when it has
        // no rows, because this check comes before the row count.
        if (o.aCampos.isEmpty()) {
            o.aCampos = CAMPOSPG(r.get());
            aCamposOrigen_ = o.aCampos;
            for (int i = 0; i < o.aCampos.size(); ++i)
                if (o.aCampos.at(i).cNombre == u"id")
                    nId = i;
            if (nId < 0)
                return fallo(QStringLiteral("La tabla ") + cTablaOrigen + QStringLiteral(" no tiene columna id"));
        }
        const int n = PQntuples(r.get());
        if (n == 0)
            return true;
        o.r = r.get();
        if (!bPagina(o))
            return false;
        cUltimo = QByteArray(PQgetvalue(r.get(), n - 1, nId));
    }
}

bool TCopyTabla::Run()
{
    cError_.clear();
    // checkParams runs first, so an invalid copy or a self-copy never empties anything.
    return checkParams() && copyAll();
}

bool TCopyTabla::copyAll()
{
    cError_.clear();
    nFilas_ = 0;
    oReloj_.start();
    const QString cOrigen = cQueryEspecial.trimmed().isEmpty()
                                ? QStringLiteral("SELECT count(*) FROM ") + TABLASQL(cEsquemaOrigen, cTablaOrigen) +
                                      (cFilter.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + cFilter)
                                : QStringLiteral("SELECT count(*) FROM (") + cQueryEspecial + u' ' + cFilter +
                                      QStringLiteral(") AS q");
    // The count applies the same filter as the pages, or wraps the special query as a subquery, so
    // the progress maximum matches the rows read. It must come before calcBloques, which sizes the
    // pages.
    const qint64 nTotal = contar(oConOrigen, cOrigen);
    if (nTotal < 0)
        return false;
    calcBloques(nTotal);
    meter(0, nTotal);
    QString cErr;
    QList<TCampoSQL> aDestino;
    if (!COLUMNASPG(oConDestino, cEsquemaDestino, cTablaDestino, aDestino, &cErr))
        return fallo(cErr);

    oConDestino->BeginTrans();
    // Errors the connection already held are counted here, so that at the end it can be told
    // whether this copy logged one.
    const qsizetype nErrores = oConDestino->aErrores().size();
    const QString cTabla = TABLASQL(cEsquemaDestino, cTablaDestino);
    // The emptying runs in the same destination transaction as the COPY. With cBorrarDestino only
    // matching rows are deleted and no identity is restarted.
    bool lOk = oConDestino->exec(cBorrarDestino.trimmed().isEmpty()
                                     ? QStringLiteral("TRUNCATE TABLE ") + cTabla + QStringLiteral(" RESTART IDENTITY")
                                     : QStringLiteral("DELETE FROM ") + cTabla + QStringLiteral(" WHERE ") +
                                           cBorrarDestino);
    texto(QStringLiteral("Total registros a traspasar: ") + QString::number(nTotal));
    QList<TMapaColumna> aMapa;
    QStringList aColumnas;
    QByteArray cFilas;
    TCopyIn copia(oConDestino);
    lOk = lOk && leerOrigen([&](Origen& o) {
              // The column map is built from the first page, while aColumnas is still empty. An
              // origin that shares no column with the destination fails here.
              if (aColumnas.isEmpty()) {
                  aMapa = checkStruct(o.aCampos, aDestino);
                  for (const TMapaColumna& m : aMapa)
                      aColumnas << m.cNombre;
                  if (aColumnas.isEmpty())
                      return fallo(MSG_ESTRUCTURA + cTablaDestino);
              }
              const int n = PQntuples(o.r);
              cFilas.clear();
              // Each origin row becomes one COPY text line: mapped fields separated by tabs, with
              // values taken from the server's text form.
              for (int f = 0; f < n; ++f) {
                  for (int i = 0; i < aMapa.size(); ++i) {
                      if (i)
                          cFilas.append('\t');
                      const int c = aMapa.at(i).nOrigen;
                      if (PQgetisnull(o.r, f, c))
                          COPYNULO(cFilas);
                      else
                          COPYCAMPO(cFilas, PQgetvalue(o.r, f, c), PQgetlength(o.r, f, c));
                  }
                  cFilas.append('\n');
              }
              // Another session reads the origin: one COPY stays open over every page.
              // On the same session each page is a COPY of its own.
              if (!copia.lAbierto() && !copia.begin(cEsquemaDestino, cTablaDestino, aColumnas))
                  return fallo(copia.cError());
              if (!copia.put(cFilas) || (oConOrigen == oConDestino && !copia.end()))
                  return fallo(copia.cError());
              nFilas_ += n;
              meter(nFilas_, nTotal);
              texto(QStringLiteral("Traspasado ") + QString::number(nFilas_) + QStringLiteral(" de ") +
                    QString::number(nTotal) + QStringLiteral(" - ") + segundos(oReloj_.elapsed()) +
                    QStringLiteral(" seg."));
              UI().procesarEventos();
              return true;
          });
    // An open COPY is ended on success or aborted with the first error on failure.
    if (lOk && copia.lAbierto())
        lOk = copia.end() || fallo(copia.cError());
    else if (copia.lAbierto())
        copia.abort(cError_);
    if (lOk && nFilas_ == 0)
        texto(QStringLiteral("Traspasado 0 Registros"));
    // If the failure never reached the connection's error list, cError_ is added, so TerminarTrans
    // sees an error after nErrores.
    if (!lOk && oConDestino->aErrores().size() == nErrores)
        oConDestino->AddError(0, cError_);
    return oConDestino->TerminarTrans(lOk, nErrores);
}

bool TCopyTabla::copyAllToJson(const QString& cData, const QString& cStruct, bool lWithId)
{
    cError_.clear();
    nFilas_ = 0;
    oReloj_.start();
    const QString cFicheroDatos = cData.isEmpty() ? ficheroDatos() : cData;
    const QString cFicheroEstructura = cStruct.isEmpty() ? ficheroEstructura() : cStruct;
    const QString cCuenta = cQueryEspecial.trimmed().isEmpty()
                                ? QStringLiteral("SELECT count(*) FROM ") + TABLASQL(cEsquemaOrigen, cTablaOrigen) +
                                      (cFilter.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + cFilter)
                                : QStringLiteral("SELECT count(*) FROM (") + cQueryEspecial + u' ' + cFilter +
                                      QStringLiteral(") AS q");
    // Lectura is taken before the count, so the count and the pages share one transaction.
    // leerOrigen's own Lectura then finds it and does nothing.
    Lectura lectura(oConOrigen, true);
    const qint64 nTotal = contar(oConOrigen, cCuenta);
    if (nTotal < 0)
        return false;
    calcBloques(nTotal);
    meter(0, nTotal);
    QFile fd(cFicheroDatos);
    if (!fd.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fallo(QStringLiteral("No se puede crear el fichero ") + cFicheroDatos);
    texto(QStringLiteral("Fichero ") + cTablaOrigen + QStringLiteral(" total registros a traspasar: ") +
          QString::number(nTotal));
    QByteArray out;
    out.reserve(kEscritura + 65536);
    out.append('[');
    QList<int> aColumnas;
    bool lEscrito = true;
    const bool lOk = leerOrigen([&](Origen& o) {
        // The written columns are fixed from the first page: all of them, or all but id.
        if (aColumnas.isEmpty())
            for (int c = 0; c < o.aCampos.size(); ++c)
                if (lWithId || o.aCampos.at(c).cNombre != u"id")
                    aColumnas << c;
        const int n = PQntuples(o.r);
        for (int f = 0; f < n; ++f) {
            // A comma precedes every row but the first in the file. nFilas_ carries the count
            // across pages.
            if (nFilas_ + f > 0)
                out.append(',');
            out.append('[');
            for (int i = 0; i < aColumnas.size(); ++i) {
                if (i)
                    out.append(',');
                valorJson(out, o.r, f, aColumnas.at(i), o.aCampos.at(aColumnas.at(i)));
            }
            out.append(']');
            // The buffer is written out once it reaches kEscritura. A short write sets lEscrito
            // false for good, and the page then ends the read through fallo.
            if (out.size() >= kEscritura) {
                lEscrito = lEscrito && fd.write(out) == out.size();
                out.clear();
            }
        }
        nFilas_ += n;
        meter(nFilas_, nTotal);
        texto(QStringLiteral("Copiando Fichero ") + cTablaOrigen + QStringLiteral(" Registros ") +
              QString::number(nFilas_) + QStringLiteral(" de ") + QString::number(nTotal));
        UI().procesarEventos();
        return lEscrito || fallo(QStringLiteral("No se puede escribir el fichero ") + cFicheroDatos);
    });
    // The array is closed even after a failure; in that case both files are removed below.
    out.append(']');
    lEscrito = lEscrito && fd.write(out) == out.size() && fd.flush();
    fd.close();

    // The structure of the columns written, in the same order.
    QByteArray e = "[";
    bool lPrimera = true;
    // Each column becomes [name, type, length, decimals], skipping id by the same rule as the
    // data. Entry i of the structure therefore describes value i of every row.
    for (const TCampoSQL& k : std::as_const(aCamposOrigen_)) {
        if (!lWithId && k.cNombre == u"id")
            continue;
        if (!lPrimera)
            e.append(',');
        lPrimera = false;
        e.append('[');
        JSONTEXTO(e, k.cNombre);
        e.append(',');
        JSONTEXTO(e, k.cTipo);
        e.append(',' + QByteArray::number(k.nLen) + ',' + QByteArray::number(k.nDec) + ']');
    }
    e.append(']');
    QFile fe(cFicheroEstructura);
    // The structure is written only when the data file is complete and some columns were read;
    // otherwise both files are removed.
    const bool lEstructura = lOk && lEscrito && !aCamposOrigen_.isEmpty() &&
                             fe.open(QIODevice::WriteOnly | QIODevice::Truncate) && fe.write(e) == e.size() &&
                             fe.flush();
    fe.close();
    if (!lEstructura) {
        QFile::remove(cFicheroDatos);
        QFile::remove(cFicheroEstructura);
        return fallo(QStringLiteral("No se puede escribir el fichero ") + cFicheroDatos);
    }
    return true;
}

bool TCopyTabla::restoreFromJson(const QString& cData, const QString& cStruct, bool lZap)
{
    // restoreFromJson and restoreToDestinoPaginado both call restaurar; the flag changes only the
    // read buffer and the progress reports.
    return restaurar(cData, cStruct, lZap, false);
}

bool TCopyTabla::restoreToDestinoPaginado(const QString& cData, const QString& cStruct, bool lZap)
{
    return restaurar(cData, cStruct, lZap, true);
}

bool TCopyTabla::restaurar(const QString& cData, const QString& cStruct, bool lZap, bool lPaginado)
{
    cError_.clear();
    nFilas_ = 0;
    oReloj_.start();
    const QString cFicheroDatos = cData.isEmpty() ? ficheroDatos() : cData;
    const QString cFicheroEstructura = cStruct.isEmpty() ? ficheroEstructura() : cStruct;
    // A missing data file fails before any transaction begins, so the destination is not touched.
    if (!QFile::exists(cFicheroDatos))
        return fallo(QStringLiteral("No existe el fichero ") + cFicheroDatos);

    // The columns of the file, by position.
    QList<TCampoSQL> aFichero;
    {
        QString cErrEstructura;
        if (!leerEstructura(cFicheroEstructura, aFichero, &cErrEstructura))
            return fallo(cErrEstructura);
    }
    QString cErr;
    QList<TCampoSQL> aDestino;
    if (!COLUMNASPG(oConDestino, cEsquemaDestino, cTablaDestino, aDestino, &cErr))
        return fallo(cErr);
    // lConId true keeps id when both sides have it, so that dumped ids are restored as they are.
    const QList<TMapaColumna> aMapa = checkStruct(aFichero, aDestino, true);
    bool lConId = false;
    QStringList aColumnas;
    for (const TMapaColumna& m : aMapa) {
        aColumnas << m.cNombre;
        lConId = lConId || m.cNombre == u"id";
    }
    // Columns of the table that the dump lacks take their blank values.
    const QList<int> aBlancos = columnasBlancas(aDestino, aColumnas);

    // Paged, the progress goes by rows, so the file streams in small fixed
    // pieces; otherwise the pieces are the progress steps.
    TReadFileJson oLector(cFicheroDatos, lPaginado ? TReadFileJson::NBUFFER_FLUJO : TReadFileJson::NBUFFER_MAX,
                          lPaginado);
    if (!oLector.lOpen)
        return fallo(QStringLiteral("No se puede leer el fichero ") + cFicheroDatos);
    // Paged mode counts the rows beforehand, so the bar's maximum is a row count; otherwise it is
    // the number of chunks.
    const qint64 nTotalFilas = lPaginado ? TReadFileJson::contarFilas(cFicheroDatos) : 0;
    meter(0, lPaginado ? nTotalFilas : oLector.nTrozosTotales);
    if (lPaginado)
        texto(QStringLiteral("Fichero ") + cTablaDestino + QStringLiteral(" total registros a traspasar: ") +
              QString::number(nTotalFilas));

    oConDestino->BeginTrans();
    const qsizetype nErrores = oConDestino->aErrores().size();
    // Without lZap the restored rows are added to the existing ones.
    bool lOk = !lZap || oConDestino->exec(QStringLiteral("TRUNCATE TABLE ") +
                                          TABLASQL(cEsquemaDestino, cTablaDestino) +
                                          QStringLiteral(" RESTART IDENTITY"));
    // Unpaged, the block is INT_MAX, so per-row progress never fires and progress is reported per
    // chunk below.
    const int nBloque = lPaginado ? qMax(1, nRegistrosBloque) : std::numeric_limits<int>::max();
    std::vector<TTokenJson> aFila;
    QByteArray cFilas, tmp;
    // One COPY for the whole file, fed in small pieces: the server stores rows
    // while the next ones are read, and memory stays the same whatever the size.
    TCopyIn copia(oConDestino);
    lOk = lOk && (copia.begin(cEsquemaDestino, cTablaDestino, aColumnas) || fallo(copia.cError()));
    // Sends the buffered COPY text and clears the buffer whether or not the send worked.
    auto enviar = [&]() {
        const bool l = copia.put(cFilas);
        cFilas.clear();
        return l || fallo(copia.cError());
    };
    int nEnBloque = 0;
    while (lOk) {
        const QByteArray cTrozo = oLector.leeTrozo();
        // An empty chunk means the end of the file, or a read error when the reader holds one.
        if (cTrozo.isEmpty()) {
            if (!oLector.cError.isEmpty())
                lOk = fallo(oLector.cError + QStringLiteral(": ") + cFicheroDatos);
            break;
        }
        const char* base = cTrozo.constData();
        // The row tokens point into cTrozo, so aFila and base are usable only while this chunk
        // exists.
        TLectorFilasJson oFilas(cTrozo);
        while (lOk) {
            if (!oFilas.siguiente(aFila)) {
                if (!oFilas.cError.isEmpty())
                    lOk = fallo(oFilas.cError + QStringLiteral(": ") + cFicheroDatos);
                break;
            }
            // Each row must hold exactly as many values as the structure has columns, since
            // nOrigen indexes aFila by that position.
            if (static_cast<qsizetype>(aFila.size()) != aFichero.size()) {
                lOk = fallo(MSG_ESTRUCTURA + cFicheroDatos);
                break;
            }
            // Rows rejected by the filter are skipped before counting, so nFilas_ and the progress
            // count only rows sent.
            if (bFiltroFila && !bFiltroFila(aFila, base))
                continue;
            for (int i = 0; i < aMapa.size(); ++i) {
                if (i)
                    cFilas.append('\t');
                const TMapaColumna& m = aMapa.at(i);
                if (!valorDump(cFilas, aFila[static_cast<size_t>(m.nOrigen)], base, aDestino.at(m.nDestino), tmp)) {
                    lOk = fallo(ERROR_NO_JSON + QStringLiteral(": ") + cFicheroDatos);
                    break;
                }
            }
            // Blanks for destination-only columns follow the mapped fields, in the order
            // columnasBlancas appended them to aColumnas.
            copyBlancos(cFilas, aDestino, aBlancos, aMapa.size());
            cFilas.append('\n');
            ++nFilas_;
            if (cFilas.size() >= kEnvio)
                lOk = lOk && enviar();
            if (++nEnBloque >= nBloque) {
                nEnBloque = 0;
                meter(nFilas_, nTotalFilas);
                texto(QStringLiteral("Restaurando Fichero ") + cTablaDestino + QStringLiteral(" Registros ") +
                      QString::number(nFilas_) + QStringLiteral(" de ") + QString::number(nTotalFilas));
                UI().procesarEventos();
            }
        }
        if (!lPaginado) {
            const qint64 nLeidos = oLector.nTotalBytesLeidos();
            // Estimates the total rows from the share of bytes read: 1000 rows after 100000 of
            // 400002 bytes give 1000 * 400000 / 100000 = 4000.
            const qint64 nEstimadas =
                nLeidos > 0 ? nFilas_ * qMax<qint64>(0, oLector.nBytesTotales - 2) / nLeidos : nFilas_;
            meter(oLector.getNumTrozoActual(), oLector.nTrozosTotales);
            texto(QStringLiteral("Restaurando ") + cTablaDestino + u' ' + miles(nLeidos / 1024) +
                  QStringLiteral("KB Leídos de ") + miles(oLector.nBytesTotales / 1024) + u'[' + miles(nFilas_) +
                  QStringLiteral(" Registros de ") + miles(nEstimadas) + u']');
            UI().procesarEventos();
        }
    }
    if (lOk)
        lOk = enviar() && (copia.end() || fallo(copia.cError()));
    else
        copia.abort(cError_);
    oLector.close();
    if (lOk && lConId && nFilas_ > 0) {
        // Rows that kept their ids: new rows must be numbered after them.
        const QString t = TABLASQL(cEsquemaDestino, cTablaDestino);
        // The table name goes to pg_get_serial_sequence as $1, and the id sequence is set to the
        // table's max(id).
        lOk = oConDestino->exec(QStringLiteral("SELECT setval(pg_get_serial_sequence($1, 'id'), "
                                               "(SELECT max(id) FROM ") +
                                    t + QStringLiteral("))"),
                                {TValor(t)});
    }
    if (lOk && lPaginado)
        texto(QStringLiteral("Restaurado ") + QString::number(nFilas_) + QStringLiteral(" de ") +
              QString::number(nTotalFilas) + QStringLiteral(" - ") + segundos(oReloj_.elapsed()) +
              QStringLiteral(" seg."));
    if (!lOk && oConDestino->aErrores().size() == nErrores)
        oConDestino->AddError(0, cError_);
    return oConDestino->TerminarTrans(lOk, nErrores);
}

bool TCopyTabla::leerEstructura(const QString& cFichero, QList<TCampoSQL>& aCampos, QString* cError)
{
    // aCampos is cleared on entry and on every failure, so it is never left half filled. An empty
    // array succeeds with no columns.
    aCampos.clear();
    const auto mal = [&] {
        aCampos.clear();
        if (cError)
            *cError = MSG_ESTRUCTURA + cFichero;
        return false;
    };
    QFile fe(cFichero);
    if (!fe.open(QIODevice::ReadOnly) || fe.size() > (16 << 20))
        return mal();
    // Parsing without exceptions yields a discarded value on malformed JSON, which is_array then
    // rejects.
    const nlohmann::json j = nlohmann::json::parse(fe.readAll().toStdString(), nullptr, false);
    if (!j.is_array())
        return mal();
    for (const auto& c : j) {
        // Each entry needs a string name and a string type. Length and decimals are read only when
        // they are integers; otherwise they keep TCampoSQL's defaults.
        if (!c.is_array() || c.size() < 2 || !c[0].is_string() || !c[1].is_string())
            return mal();
        TCampoSQL k;
        k.cNombre = QString::fromStdString(c[0].get<std::string>()).trimmed().toLower();
        k.cTipo = QString::fromStdString(c[1].get<std::string>()).trimmed().toUpper();
        if (c.size() > 2 && c[2].is_number_integer())
            k.nLen = c[2].get<int>();
        if (c.size() > 3 && c[3].is_number_integer())
            k.nDec = c[3].get<int>();
        aCampos << k;
    }
    return true;
}

bool TCopyTabla::valorCopy(QByteArray& out, const TTokenJson& t, const char* base, const TCampoSQL& k, QByteArray& tmp)
{
    // Exposes the same conversion that restaurar uses, so callers produce identical COPY text.
    return valorDump(out, t, base, k, tmp);
}

int TCopyTabla::posicion(const QList<TCampoSQL>& aCampos, const QString& cNombre)
{
    // The comparison is exact, case included, and the first match wins.
    for (int i = 0; i < aCampos.size(); ++i)
        if (aCampos.at(i).cNombre == cNombre)
            return i;
    return -1;
}

void TCopyTabla::End()
{
    // Clears a cache shared by the whole process, not only data of this object.
    TCacheSQLstruct::vaciar();
}
