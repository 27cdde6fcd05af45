// Table dataset: text copies of a table through COPY on this computer.
//
// The copy travels through the connection (COPY ... TO STDOUT / FROM STDIN),
// so the file is written and read here, never on the server's disk.
#include "db/TMySQLdataset.h"

#include "base/TLog.h"
#include "base/TRutas.h"
#include "db/TLotePG.h"
#include "db/TPGconnection.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <libpq-fe.h>

namespace {

// A blank or all-space folder falls back to the data folder; a non-blank one is used untrimmed.
// For example, table cliente with ext csv gives <folder>/cliente-bckcopy.csv.
QString ficheroCopia(const QString& cDir, const QString& cTabla, const QString& cExt)
{
    const QString cCarpeta = cDir.trimmed().isEmpty() ? RUTADATOS() : cDir;
    return QDir(cCarpeta).filePath(cTabla + QStringLiteral("-bckcopy.") + cExt);
}

// "txt" is COPY's own text form; "csv" its CSV form; nothing else.
std::optional<QString> formato(const QString& cExt)
{
    // Case and surrounding spaces are ignored. Any other extension yields no value, so copyTO and
    // copyFROM return false before touching a file or the server.
    const QString e = cExt.trimmed().toLower();
    if (e == u"txt")
        return QString();
    if (e == u"csv")
        return QStringLiteral(" CSV");
    return std::nullopt;
}

// Drains every result left after a COPY, so the connection can take its next statement. False when
// any result is not a completed command.
bool terminarCopia(PGconn* h)
{
    bool lOk = true;
    while (PGresult* r = PQgetResult(h)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            lOk = false;
        PQclear(r);
    }
    return lOk;
}

} // namespace

bool TMySQLdataset::copyTO(const QString& cDir, const QString& cExt)
{
    const std::optional<QString> f = formato(cExt);
    if (!oCon_ || !oCon_->hCon() || !f || !lOpen_)
        return false;
    // The id column is left out of both directions, so rows appended by copyFROM take their id
    // from the table's default.
    QStringList aCols = aFields_;
    aCols.removeAll(QStringLiteral("id"));
    const QString cSql = QStringLiteral("COPY %1 (%2) TO STDOUT%3").arg(cName_, aCols.join(u','), *f);
    LOGTXTEN(QStringLiteral("Query-COPY.txt"), cSql);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // copy leaves any earlier file intact.
    QSaveFile fichero(ficheroCopia(cDir, cName_, cExt.trimmed().toLower()));
    if (!fichero.open(QIODevice::WriteOnly))
        return false;
    PGconn* h = oCon_->hCon();
    TLotePG::contarViaje(*oCon_);
    PGresult* r = PQexec(h, cSql.toUtf8().constData());
    const bool lEmpezada = PQresultStatus(r) == PGRES_COPY_OUT;
    PQclear(r);
    // The server refused the COPY: pending results are drained and the temporary file is dropped.
    if (!lEmpezada) {
        terminarCopia(h);
        fichero.cancelWriting();
        return false;
    }
    bool lOk = true;
    char* buf = nullptr;
    int n = 0;
    // A blocking read returns each row's byte count, -1 at the end and -2 on error. A failed write
    // is recorded but reading continues so the stream is fully drained.
    while ((n = PQgetCopyData(h, &buf, 0)) > 0) {
        lOk = lOk && fichero.write(buf, n) == n;
        PQfreemem(buf);
    }
    // Success needs a clean end of the stream (-1), every write complete and the final result OK.
    lOk = terminarCopia(h) && n == -1 && lOk;
    if (!lOk) {
        fichero.cancelWriting();
        return false;
    }
    return fichero.commit();
}

bool TMySQLdataset::copyFROM(const QString& cDir, const QString& cExt)
{
    const std::optional<QString> f = formato(cExt);
    if (!oCon_ || !oCon_->hCon() || !f || !lOpen_)
        return false;
    QFile fichero(ficheroCopia(cDir, cName_, cExt.trimmed().toLower()));
    // The file is opened before the COPY starts, so a missing file never leaves a COPY open on the
    // connection.
    if (!fichero.open(QIODevice::ReadOnly))
        return false;
    QStringList aCols = aFields_;
    aCols.removeAll(QStringLiteral("id"));
    const QString cSql = QStringLiteral("COPY %1 (%2) FROM STDIN%3").arg(cName_, aCols.join(u','), *f);
    LOGTXTEN(QStringLiteral("Query-COPY.txt"), cSql);
    PGconn* h = oCon_->hCon();
    TLotePG::contarViaje(*oCon_);
    PGresult* r = PQexec(h, cSql.toUtf8().constData());
    const bool lEmpezada = PQresultStatus(r) == PGRES_COPY_IN;
    PQclear(r);
    if (!lEmpezada) {
        terminarCopia(h);
        return false;
    }
    bool lOk = true;
    // The file is sent in 64 KiB pieces, stopping at the first piece the connection refuses.
    while (lOk && !fichero.atEnd()) {
        const QByteArray trozo = fichero.read(1 << 16);
        lOk = PQputCopyData(h, trozo.constData(), int(trozo.size())) == 1;
    }
    // Ending with an error text makes the server fail the whole COPY, so no partial rows are kept.
    lOk = PQputCopyEnd(h, lOk ? nullptr : "lectura del fichero interrumpida") == 1 && lOk;
    return terminarCopia(h) && lOk;
}
