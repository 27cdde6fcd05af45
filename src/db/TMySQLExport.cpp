/*
 * Writes one table to backup files and reads them back into the table. Version 1 Export pages
 * through the table by id, turns each value into fixed-width Windows-1252 text with FIELDTOTXT,
 * appends the texts to the data file and their byte lengths to the length file, and only then
 * writes the structure and index files; a failure removes all four. Import parses the structure
 * file, maps its columns onto the table's current columns with TCopyTabla, then reads one length
 * line at a time to know how many data bytes form the row, converts them to COPY text and sends
 * blocks of up to 1,000 rows inside one transaction. The JSON subclass hands both directions to
 * TCopyTabla; cError_ keeps the first failure reported through fallo.
 */
#include "db/TMySQLExport.h"

#include "base/TCodec1252.h"
#include "base/TInterfaz.h"
#include "db/TCopyIn.h"
#include "db/TCopyTabla.h"
#include "db/TMySQLserver.h"
#include "db/TPGconnection.h"
#include "db/TResultadoPG.h"

#include <QDir>
#include <QFile>

#include <libpq-fe.h>

#include <limits>

namespace {

// One .str line without its CR LF: 30 characters of name, 1 type letter, 3 digits of length and 2
// of decimals, 36 in all; TxtToStruct rejects any line of another size.
constexpr int kLinea = 30 + 1 + 3 + 2; // a .str line
// One .ind line without its CR LF: 30 characters of name, the T/F unique flag and 50 characters of
// fields, 81 in all, as IndexToTxt writes it.
constexpr int kLineaIndice = 30 + 1 + 50;

// Pads on the right up to n with r but never shortens: longer text comes back whole, so callers
// cut with left() first when the width must be exact.
QByteArray rellenar(QByteArray c, int n, char r = ' ')
{
    if (c.size() < n)
        c.append(QByteArray(n - c.size(), r));
    return c;
}

// rightJustified with truncation pads with zeros and cuts anything wider to nAncho, e.g. numero(7,
// 3) gives "007"; callers bound the value with qBound so no digits are lost.
QByteArray numero(int n, int nAncho)
{
    return QByteArray::number(n).rightJustified(nAncho, '0', true);
}

// A .bck text back into COPY's text form for a column of the table.
void textoACopy(QByteArray& out, const QByteArray& t, const TCampoSQL& k)
{
    // The type letter of the target column picks the conversion; text and other kinds go from
    // Windows-1252 to UTF-8 before being escaped for COPY.
    switch (LETRACAMPO(k).unicode()) {
    case u'C': COPYTEXTOC(out, DE1252(t).toUtf8(), k.nLen); return;
    case u'N': {
        // A number stored as blanks becomes 0, so COPY never gets an empty numeric field.
        const QByteArray n = t.trimmed();
        out.append(n.isEmpty() ? QByteArray("0") : n);
        return;
    }
    case u'D': COPYFECHA(out, t); return;
    case u'L': COPYLOGICO(out, t); return;
    case u'B': COPYBYTES(out, t); return;
    default: COPYCAMPO(out, DE1252(t).toUtf8());
    }
}

} // namespace

// The table name is trimmed and lower-cased because it also names the files; they go to the home
// folder unless cPath is changed afterwards.
TMySQLExport::TMySQLExport(TPGconnection* c, const QString& cTabla)
    : oCon(c), cFile(cTabla.trimmed().toLower()), cPath(QDir::homePath())
{
}

// For table "Clientes" and ".bck" the path is the home folder plus "clientes.bck".
QString TMySQLExport::fichero(const QString& cExt) const
{
    return QDir(cPath).filePath(cFile + cExt);
}

// Only the first message is kept, so a later cleanup failure does not hide the cause; it always
// returns false so callers can write return fallo(...) or lOk = fallo(...).
bool TMySQLExport::fallo(const QString& c)
{
    if (cError_.isEmpty())
        cError_ = c;
    return false;
}

// The progress callbacks are optional; both helpers do nothing when they are unset.
void TMySQLExport::label(const QString& c) const
{
    if (bLabel)
        bLabel(c);
}

void TMySQLExport::meter(qint64 n, qint64 nMax) const
{
    if (bMeter)
        bMeter(n, nMax);
}

// The N case strips the sign, adds a point and nDec zeros when there is no point, and pads with
// zeros to nLen less one for the sign: "-12.5" with nLen 8 gives "00012.5" and then "-00012.5";
// "42" with nLen 6 and nDec 2 gives "42.00" and then "042.00". Wider values are kept whole.
QByteArray TMySQLExport::FIELDTOTXT(const char* v, int n, bool lNulo, const TCampoSQL& k)
{
    switch (LETRACAMPO(k).unicode()) {
    case u'C': {
        QByteArray c = lNulo ? QByteArray() : A1252(QString::fromUtf8(v, n));
        if (k.nLen > 0)
            c = rellenar(c.left(k.nLen), k.nLen);
        return c;
    }
    case u'N': {
        QByteArray c = lNulo ? QByteArray("0") : QByteArray(v, n);
        const bool lNegativo = c.startsWith('-');
        if (lNegativo)
            c.remove(0, 1);
        if (k.nDec > 0 && !c.contains('.'))
            c += '.' + QByteArray(k.nDec, '0');
        const int nAncho = qMax(0, k.nLen - (lNegativo ? 1 : 0));
        c = c.rightJustified(nAncho, '0');
        return lNegativo ? '-' + c : c;
    }
    // Dates arrive as YYYY-MM-DD text; characters 0-3, 5-6 and 8-9 give YYYYMMDD, and anything
    // shorter than 10 bytes is taken as empty.
    case u'D':
        if (lNulo || n < 10)
            return QByteArray(8, ' ');
        return QByteArray(v, 4) + QByteArray(v + 5, 2) + QByteArray(v + 8, 2);
    // PostgreSQL sends booleans as t/f text, so only a leading 't' gives T; NULL gives F.
    case u'L': return !lNulo && v[0] == 't' ? "T" : "F";
    case u'B': return lNulo ? QByteArray() : PG_UNESCAPE_BYTEA(QByteArray(v, n));
    default: return lNulo ? QByteArray() : A1252(QString::fromUtf8(v, n));
    }
}

// Each column gives kLinea bytes plus CR LF; the name is cut to 30 Latin-1 characters and length
// and decimals are bounded to 0..999 and 0..99 so they fit their 3 and 2 digits.
QByteArray TMySQLExport::StructToTxt(const QList<TCampoSQL>& a)
{
    QByteArray c;
    for (const TCampoSQL& k : a) {
        c += rellenar(k.cNombre.toLatin1().left(30), 30);
        c += LETRACAMPO(k).toLatin1();
        c += numero(qBound(0, k.nLen, 999), 3) + numero(qBound(0, k.nDec, 99), 2) + "\r\n";
    }
    return c;
}

// Each index gives an 81-byte line plus CR LF, the field list cut to 50 characters.
QByteArray TMySQLExport::IndexToTxt(const QVector<TDefIndice>& a)
{
    QByteArray c;
    for (const TDefIndice& i : a)
        c += rellenar(i.cNombre.toLatin1().left(30), 30) + (i.lUnico ? 'T' : 'F') +
             rellenar(i.cCampos.toLatin1().left(50), 50) + "\r\n";
    return c;
}

// A file ending in CR LF splits into one empty last piece, which ends the loop; an empty line
// anywhere else, or any line not exactly kLinea bytes, makes the whole file invalid. An empty file
// yields no columns and so returns false.
bool TMySQLExport::TxtToStruct(const QByteArray& c, QList<TCampoSQL>& a)
{
    a.clear();
    const QList<QByteArray> aLineas = c.split('\n');
    for (int i = 0; i < aLineas.size(); ++i) {
        QByteArray l = aLineas.at(i);
        if (l.endsWith('\r'))
            l.chop(1);
        if (l.isEmpty() && i == aLineas.size() - 1)
            break;
        if (l.size() != kLinea)
            return false;
        TCampoSQL k;
        // Names are lower-cased and type letters upper-cased so they compare with the catalogue's
        // columns regardless of how the file was written.
        k.cNombre = QString::fromLatin1(l.left(30)).trimmed().toLower();
        k.cTipo = QString(QChar::fromLatin1(l.at(30))).toUpper();
        bool lOk1 = false, lOk2 = false;
        k.nLen = l.mid(31, 3).toInt(&lOk1);
        k.nDec = l.mid(34, 2).toInt(&lOk2);
        if (k.cNombre.isEmpty() || !lOk1 || !lOk2)
            return false;
        a << k;
    }
    return !a.isEmpty();
}

// A line needs at least n cells of nLen characters; extra bytes such as the trailing CR LF are
// ignored. With n 3 and nLen 15 the first 45 bytes are read, and a cell that is not a number or is
// negative rejects the whole line.
QList<int> TMySQLExport::LoadLenFields(const QByteArray& cLinea, int n, int nLen)
{
    QList<int> a;
    if (cLinea.size() < qsizetype(n) * nLen)
        return {};
    for (int i = 0; i < n; ++i) {
        bool lOk = false;
        const int v = cLinea.mid(qsizetype(i) * nLen, nLen).trimmed().toInt(&lOk);
        if (!lOk || v < 0)
            return {};
        a << v;
    }
    return a;
}

bool TMySQLExport::Export(const QString& cWhere)
{
    cError_.clear();
    nFilas_ = 0;
    QString cErr;
    const QString t = TABLASQL(oCon->cDatabase(), cFile);
    // The caller's condition is wrapped in parentheses after "WHERE true" so that an OR inside it
    // stays apart from the id condition added to the paging query.
    const QString cCondicion = cWhere.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + cWhere + u')';
    TResultadoPG rc(EJECUTARPG(oCon, QStringLiteral("SELECT count(*) FROM ") + t + QStringLiteral(" WHERE true") +
                                         cCondicion,
                               {}, &cErr));
    if (!rc)
        return fallo(cErr);
    // The count only scales the progress meter; rows added or removed during the export do not
    // change what is written.
    const qint64 nTotal = QByteArray(PQgetvalue(rc.get(), 0, 0)).toLongLong();
    meter(0, nTotal);

    QFile fd(fichero(extDatas)), fl(fichero(extLong));
    if (!fd.open(QIODevice::WriteOnly | QIODevice::Truncate) || !fl.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fallo(QStringLiteral("No se puede crear el fichero ") + fd.fileName());
    // Paging by key: each statement asks for the next nStep rows after the last id seen, in id
    // order. qMax keeps LIMIT at least 1, since LIMIT 0 would return no rows and end the export at
    // once.
    const QString cSql = QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE id > $1::bigint") + cCondicion +
                         QStringLiteral(" ORDER BY id LIMIT ") + QString::number(qMax(1, nStep));
    // Starting below every possible bigint lets the first page begin at the lowest id, negative
    // ones included.
    QByteArray cUltimo = QByteArray::number(std::numeric_limits<qint64>::min());
    QList<TCampoSQL> aStruct;
    int nId = -1;
    bool lOk = true;
    for (;;) {
        TResultadoPG r(EJECUTARPG(oCon, cSql, {cUltimo}, &cErr));
        if (!r) {
            lOk = fallo(cErr);
            break;
        }
        // The structure comes from the first result even when it has no rows, so an empty table
        // still gets its .str and .ind files.
        if (aStruct.isEmpty()) {
            aStruct = CAMPOSPG(r.get());
            for (int i = 0; i < aStruct.size(); ++i)
                if (aStruct.at(i).cNombre == u"id")
                    nId = i;
            // Without an id column there is no key for the next page.
            if (nId < 0) {
                lOk = fallo(QStringLiteral("La tabla ") + cFile + QStringLiteral(" no tiene columna id"));
                break;
            }
        }
        const int n = PQntuples(r.get());
        if (n == 0)
            break;
        // A page is built in memory and written at once; each value's size goes into a
        // space-padded cell of nLenField characters, so a .len line has columns × nLenField + 2
        // bytes.
        QByteArray cDatos, cLens;
        for (int f = 0; f < n; ++f) {
            for (int c = 0; c < aStruct.size(); ++c) {
                const QByteArray v = FIELDTOTXT(PQgetvalue(r.get(), f, c), PQgetlength(r.get(), f, c),
                                                PQgetisnull(r.get(), f, c), aStruct.at(c));
                cDatos += v;
                cLens += rellenar(QByteArray::number(v.size()), nLenField);
            }
            cDatos += "\r\n";
            cLens += "\r\n";
        }
        if (fd.write(cDatos) != cDatos.size() || fl.write(cLens) != cLens.size()) {
            lOk = fallo(QStringLiteral("No se puede escribir el fichero ") + fd.fileName());
            break;
        }
        nFilas_ += n;
        // Rows come ordered by id, so the last row holds the largest id of the page, which is the
        // key of the next statement.
        cUltimo = QByteArray(PQgetvalue(r.get(), n - 1, nId));
        meter(nFilas_, nTotal);
        label(QStringLiteral("Fichero ") + cFile + QStringLiteral(" Registros Backup ") + QString::number(nFilas_));
        UI().procesarEventos();
    }
    fd.close();
    fl.close();
    // The structure and index files are written only after all the data, so their presence means
    // the data part finished.
    if (lOk) {
        TMySQLserver s(oCon);
        QFile fs(fichero(extStruct)), fi(fichero(extIndex));
        const QByteArray cStr = StructToTxt(aStruct), cInd = IndexToTxt(s.GetAllIndex(cFile));
        lOk = fs.open(QIODevice::WriteOnly | QIODevice::Truncate) && fs.write(cStr) == cStr.size() &&
              fi.open(QIODevice::WriteOnly | QIODevice::Truncate) && fi.write(cInd) == cInd.size();
        if (!lOk)
            fallo(QStringLiteral("No se puede escribir el fichero ") + fs.fileName());
    }
    // On any failure the four files are removed so no partial backup is left behind.
    if (!lOk)
        for (const QString& e : {extDatas, extLong, extStruct, extIndex})
            QFile::remove(fichero(e));
    return lOk;
}

bool TMySQLExport::Import(bool lZap)
{
    cError_.clear();
    nFilas_ = 0;
    QFile fs(fichero(extStruct)), fl(fichero(extLong)), fd(fichero(extDatas));
    QList<TCampoSQL> aFichero;
    // The structure file is capped at 1 MiB and must parse before anything else is read.
    if (!fs.open(QIODevice::ReadOnly) || fs.size() > (1 << 20) || !TxtToStruct(fs.readAll(), aFichero))
        return fallo(MSG_FICHERO_MALO + fs.fileName());
    if (!fl.open(QIODevice::ReadOnly) || !fd.open(QIODevice::ReadOnly))
        return fallo(MSG_FICHERO_MALO + fd.fileName());

    QString cErr;
    QList<TCampoSQL> aDestino;
    if (!COLUMNASPG(oCon, oCon->cDatabase(), cFile, aDestino, &cErr))
        return fallo(cErr);
    // The id of the file is never taken: the rows are numbered again.
    QList<TMapaColumna> aMapa = TCopyTabla::checkStruct(aFichero, aDestino);
    // The target column names that COPY fills, in the order of the map.
    QStringList aColumnas;
    for (const TMapaColumna& m : aMapa)
        aColumnas << m.cNombre;
    const QList<int> aBlancos = TCopyTabla::columnasBlancas(aDestino, aColumnas);

    // Bytes of one .len line: with 12 columns and cells of 15 it is 12 × 15 + 2 = 182.
    const qint64 nRegistro = qint64(nLenField) * aFichero.size() + 2;
    // Row estimate for the meter, rounded to the nearest whole line.
    const qint64 nTotal = (fl.size() + nRegistro / 2) / nRegistro;
    meter(0, nTotal);
    oCon->BeginTrans();
    // The error count before the import lets the check below and TerminarTrans tell which errors
    // this import added.
    const qsizetype nErrores = oCon->aErrores().size();
    // The TRUNCATE runs inside the transaction just begun, together with the rows that follow.
    bool lOk = !lZap || oCon->exec(QStringLiteral("TRUNCATE TABLE ") + TABLASQL(oCon->cDatabase(), cFile) +
                                   QStringLiteral(" RESTART IDENTITY"));
    QByteArray cFilas;
    int nEnBloque = 0;
    // Sends the pending rows in one COPY; with none pending it does nothing. The buffer is emptied
    // whatever the outcome, and a failed COPY reports its message through fallo.
    auto enviar = [&]() {
        if (nEnBloque == 0)
            return true;
        TCopyIn copia(oCon);
        const bool l = copia.begin(oCon->cDatabase(), cFile, aColumnas) && copia.put(cFilas) && copia.end();
        cFilas.clear();
        nEnBloque = 0;
        return l || fallo(copia.cError());
    };
    while (lOk && !fl.atEnd()) {
        const QByteArray cLinea = fl.read(nRegistro);
        const QList<int> aLens = LoadLenFields(cLinea, static_cast<int>(aFichero.size()), nLenField);
        // A short final read or a line not ending in CR LF fails here as well.
        if (aLens.isEmpty() || !cLinea.endsWith("\r\n")) {
            lOk = fallo(MSG_FICHERO_MALO + fl.fileName());
            break;
        }
        // Data bytes of the row: the sum of its lengths plus CR LF, e.g. lengths 10, 3 and 8 read
        // 23 bytes.
        qint64 nBytes = 2;
        for (int v : aLens)
            nBytes += v;
        const QByteArray cDatos = fd.read(nBytes);
        if (cDatos.size() != nBytes || !cDatos.endsWith("\r\n")) {
            lOk = fallo(MSG_FICHERO_MALO + fd.fileName());
            break;
        }
        QList<QByteArray> aTextos;
        qsizetype p = 0;
        for (int v : aLens) {
            aTextos << cDatos.mid(p, v);
            p += v;
        }
        // Each mapped column takes the source text at nOrigen and converts it for the target type
        // at nDestino; the fields are tab-separated as COPY text expects.
        for (int i = 0; i < aMapa.size(); ++i) {
            if (i)
                cFilas.append('\t');
            textoACopy(cFilas, aTextos.at(aMapa.at(i).nOrigen), aDestino.at(aMapa.at(i).nDestino));
        }
        // The blank values for columns the file lacks go after the mapped fields, matching the
        // column list given to COPY.
        TCopyTabla::copyBlancos(cFilas, aDestino, aBlancos, aMapa.size());
        cFilas.append('\n');
        ++nFilas_;
        ++nEnBloque;
        // Progress is shown every 100 rows and on the last one, keeping UI work down on large
        // tables.
        if (nFilas_ % 100 == 0 || fl.atEnd()) {
            label(QStringLiteral("Fichero ") + cFile + QStringLiteral(" Registro restaurado ") +
                  QString::number(nFilas_));
            meter(nFilas_, nTotal);
            UI().procesarEventos();
        }
        // Rows are flushed every 1,000 to bound the buffer; the last partial block goes at the
        // end.
        if (nEnBloque >= 1000)
            lOk = enviar();
    }
    lOk = lOk && enviar();
    // A failure that the connection did not log, such as a damaged file, is added to its errors so
    // TerminarTrans sees it.
    if (!lOk && oCon->aErrores().size() == nErrores)
        oCon->AddError(0, cError_);
    return oCon->TerminarTrans(lOk, nErrores);
}

// Version 2 keeps the .len and .ind names of the base but writes and reads only its own data and
// structure files.
TMySQLExportJson::TMySQLExportJson(TPGconnection* c, const QString& cTabla) : TMySQLExport(c, cTabla)
{
    extDatas = QStringLiteral(".bck2");
    extStruct = QStringLiteral(".str2");
}

// The whole dump is done by TCopyTabla, which gets the filter and the same progress callbacks.
bool TMySQLExportJson::Export(const QString& cWhere)
{
    cError_.clear();
    TCopyTabla c(oCon, cFile);
    c.cFilter = cWhere;
    c.nTramos = 10;
    c.bMeter = bMeter;
    c.bTextoMeter = bLabel;
    const bool lOk = c.copyAllToJson(fichero(extDatas), fichero(extStruct), false);
    nFilas_ = c.nFilas();
    // True on success; otherwise the copier's message is recorded and false returned.
    return lOk || fallo(c.cError());
}

// Restores in blocks of 1,000 rows; lZap is passed to TCopyTabla to empty the table first.
bool TMySQLExportJson::Import(bool lZap)
{
    cError_.clear();
    TCopyTabla c(oCon, cFile);
    c.nRegistrosBloque = 1000;
    c.bMeter = bMeter;
    c.bTextoMeter = bLabel;
    const bool lOk = c.restoreFromJson(fichero(extDatas), fichero(extStruct), lZap);
    nFilas_ = c.nFilas();
    return lOk || fallo(c.cError());
}
