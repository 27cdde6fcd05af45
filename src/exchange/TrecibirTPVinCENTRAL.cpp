/*
 * Receives the packages a sales terminal sent to the central database and applies each one in a
 * single transaction. Packages are listed from a folder or an FTP server and reviewed by the user,
 * then `recibirTodos` takes them in the given order. `aplicarPaquete` unpacks each package into
 * `cPathTemp` and reads its header, and `juzgar` serializes receives per sender and detects
 * repetitions or newer packages. The article, client and ticket tables are then restored from the
 * JSON dumps, and the package is noted in `envrecaplicados`. Steps pass results through shared
 * members: `cError`, `lReintentar`, `lYaAplicado`, `aSaltar_` and the report list.
 */
#include "exchange/TrecibirTPVinCENTRAL.h"

#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "db/TCopyTabla.h"
#include "db/TJsonFilas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "db/TReadFileJson.h"
#include "exchange/TPaqueteEnvRec.h"
#include "sales/TDelDocs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

#include <libpq-fe.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The key of a row of a dump: a text (series, box) and a number, from the
// row's tokens over base. False when they are not such values.
bool claveFilaEnvRec(const std::vector<TTokenJson>& aFila, const char* base, int n1, int n2,
                     QPair<QString, qint64>& k)
{
    // Both indices are checked against the row first, so a short row yields false instead of a
    // read past the vector.
    if (n1 >= static_cast<int>(aFila.size()) || n2 >= static_cast<int>(aFila.size()))
        return false;
    const TTokenJson& k1 = aFila[static_cast<size_t>(n1)];
    const TTokenJson& k2 = aFila[static_cast<size_t>(n2)];
    QByteArray cClave;
    // The first key must be a JSON string that decodes to UTF-8; anything else rejects the row.
    if (k1.tipo != TTokenJson::Tipo::Cadena || !JSONCADENAUTF8(base + k1.nIni, k1.nLen, cClave))
        return false;
    // The number is taken from the raw token text, and a string token is replaced by its decoded
    // content, so both 12 and "12" give the same number.
    QByteArray cNumero(base + k2.nIni, k2.nLen);
    if (k2.tipo == TTokenJson::Tipo::Cadena) {
        QByteArray u;
        if (!JSONCADENAUTF8(base + k2.nIni, k2.nLen, u))
            return false;
        cNumero = u;
    }
    bool lOk = false;
    // The text is parsed as a double and rounded to the nearest integer, so " 12.0 " gives 12.
    // Unparsable or non-finite values reject the row.
    const double d = cNumero.trimmed().toDouble(&lOk);
    if (!lOk || !std::isfinite(d))
        return false;
    // The series is trimmed so that a padded value such as "A  " matches "A".
    k = {QString::fromUtf8(cClave).trimmed(), static_cast<qint64>(std::llround(d))};
    return true;
}

// Builds the text key "series|number", e.g. ("A ", 15) gives "A|15". Every set of tickets to skip
// is filled through this function, so keys from dumps and from queries compare equal.
QString claveTicketEnvRec(const QPair<QString, qint64>& k)
{
    return k.first.trimmed() + u'|' + QString::number(k.second);
}

} // namespace

// Keeps only the names that `TPaqueteEnvRec::paquetesPara` accepts for `ubicaOrigen`.
QStringList TrecibirTPVinCENTRAL::getAfilesTIENDA(const QStringList& aNombres) const
{
    return TPaqueteEnvRec::paquetesPara(aNombres, ubicaOrigen);
}

// Shows the list in the files dialog. Each name the user deleted there is removed from the list
// and handed to `bBorrar`, but only if it was in the list. If the user chose to leave while
// packages remain and `MSGNOYES` returns false, the receive is cancelled and an empty list is
// returned.
QStringList TrecibirTPVinCENTRAL::revisar(QStringList aNombres,
                                          const std::function<void(const QString&)>& bBorrar)
{
    // The cancel flag is reset on every call, so an earlier cancel does not carry over. An empty
    // list returns without any dialog.
    lcancelaRecibir = false;
    if (aNombres.isEmpty())
        return aNombres;
    QVariantMap d;
    d.insert(QStringLiteral("ficheros"), aNombres);
    UI().dialogo(DLG_FILES_FTP, d);
    for (const QString& c : d.value(QStringLiteral("borrados")).toStringList())
        if (aNombres.removeAll(c) > 0)
            bBorrar(c);
    if (d.value(QStringLiteral("salir")).toBool() && !aNombres.isEmpty() && !MSGNOYES(MSG_RECIBIR_TODO, TITULO_DECIDA)) {
        lcancelaRecibir = true;
        aNombres.clear();
    }
    return aNombres;
}

QStringList TrecibirTPVinCENTRAL::getFilesDisk(const QString& cCarpeta)
{
    // An empty folder argument falls back to `cPath`.
    const QString c = cCarpeta.isEmpty() ? cPath : resolverCarpeta(cCarpeta);
    // The server's clock is read before listing. `recibirTodos` compares it with the apply time of
    // a repeated package to tell another concurrent receive from an old one.
    cMomentoLista_ = momentoServidor();
    const QStringList aTodos = QDir(c).entryList({QStringLiteral("*.") + cExtZIP}, QDir::Files);
    return revisar(getAfilesTIENDA(aTodos), [&](const QString& n) { QFile::remove(c + n); });
}

QStringList TrecibirTPVinCENTRAL::downloadZipFromFtp()
{
    lcancelaRecibir = false;
    // The moment is taken before the listing for the same reason as in `getFilesDisk`.
    cMomentoLista_ = momentoServidor();
    auto oFtp = conexionFtp();
    QStringList aTodos;
    // If the listing fails, the error is shown and no package is returned.
    if (!oFtp->listar(aTodos)) {
        MSGSTOP(MSG_ERROR_CONECTANDO, TITULO_RESULTADO);
        return {};
    }
    QStringList a = revisar(getAfilesTIENDA(aTodos), [&](const QString& n) { oFtp->borrar(n); });
    QStringList aBajados;
    for (const QString& n : std::as_const(a)) {
        // Names come from the server: only the package pattern reaches a path.
        if (!TPaqueteEnvRec::leerNombre(n).lValido)
            continue;
        // A negative result is a failed download. The server is listed again to see whether the
        // package is still there.
        if (COPYFTPTODISK(*oFtp, n, cPathTemp + n, oMeterFtp) < 0) {
            QStringList aAhora;
            // If the second listing fails, or the name is still present, the failure is shown to
            // the user.
            if (oFtp->listar(aAhora) && !aAhora.contains(n)) {
                // Another receive took it meanwhile: nothing of ours failed.
                LOGTXT(MSG_RECOGIDO_POR_OTRA.arg(n));
                continue;
            }
            MSGSTOP(QStringLiteral("No se ha podido descargar ") + n + QStringLiteral(":\r\n") + oFtp->cError,
                    TITULO_RESULTADO);
            continue;
        }
        aBajados << n;
    }
    // Only names actually downloaded into `cPathTemp` are returned; failed ones stay on the server
    // for a later receive.
    oFtp->cerrar();
    return aBajados;
}

// The key used to open the package comes from `oConfig` for the origin read from the file name, so
// an unreadable name fails before any opening.
bool TrecibirTPVinCENTRAL::descomprimeZip(const QString& cPaquete, const QString& cCarpeta)
{
    const QString c = cCarpeta.isEmpty() ? cPathTemp : cCarpeta;
    const TNombrePaquete n = TPaqueteEnvRec::leerNombre(QFileInfo(cPaquete).fileName());
    if (!n.lValido) {
        cError = QStringLiteral("El nombre del envío no es válido: ") + QFileInfo(cPaquete).fileName();
        return false;
    }
    return TPaqueteEnvRec::abrir(cPaquete, c, oConfig.clave(n.cOrigen), &cError);
}

// Returns false with `cError` untouched when the table's dump is absent. Callers tell "not
// carried" from "failed" by whether `cError` is empty.
bool TrecibirTPVinCENTRAL::recibir(const QString& cTabla, bool lVaciar)
{
    const QString t = cTabla.toLower();
    const QString cDatos = cPathTemp + TPaqueteEnvRec::ficheroDatos(t);
    if (!QFile::exists(cDatos))
        return false;
    const QString cEstructura = cPathTemp + TPaqueteEnvRec::ficheroEstructura(t);
    TCopyTabla c(oCon, t);
    const qint64 nFilas = TReadFileJson::contarFilas(cDatos);
    // The block size is a tenth of the rows, rounded up, and at least 1: 95 rows give 10, and 0
    // rows give 1.
    c.nRegistrosBloque = static_cast<int>(qMax<qint64>(1, (nFilas + 9) / 10));
    c.bMeter = oMeter.bMeter;
    c.bTextoMeter = oMeter.bTexto;
    // The row filter is installed only when tickets are to be skipped and this table is one of the
    // ticket tables.
    if (!aSaltar_.isEmpty() && tablasTickets().contains(t)) {
        // The rows of the tickets kept here stay out.
        QList<TCampoSQL> aCampos;
        if (!TCopyTabla::leerEstructura(cEstructura, aCampos, &cError))
            return false;
        const int n1 = TCopyTabla::posicion(aCampos, QStringLiteral("seriefac"));
        const int n2 = TCopyTabla::posicion(aCampos, QStringLiteral("numfac"));
        // Both key columns must exist in the dump's structure, or no row could be matched.
        if (n1 < 0 || n2 < 0) {
            cError = TCopyTabla::MSG_ESTRUCTURA + cEstructura;
            return false;
        }
        // The filter returns true to keep a row. A row whose key is in `aSaltar_` is dropped. The
        // set is read during the restore, so it must stay filled until `restoreToDestinoPaginado`
        // returns.
        c.bFiltroFila = [this, n1, n2](const std::vector<TTokenJson>& aFila, const char* base) {
            QPair<QString, qint64> k;
            // A row whose key cannot be read fails the restore further on.
            return !claveFilaEnvRec(aFila, base, n1, n2, k) || !aSaltar_.contains(claveTicketEnvRec(k));
        };
    }
    // `lVaciar` is passed through unchanged.
    if (!c.restoreToDestinoPaginado(cDatos, cEstructura, lVaciar)) {
        cError = QStringLiteral("Tabla ") + t + QStringLiteral(": ") + c.cError();
        return false;
    }
    return true;
}

// A table whose dump is absent returns false with an empty `cError` and is passed over. This
// relies on `cError` being empty on entry; an earlier message would turn an absent table into a
// stop.
bool TrecibirTPVinCENTRAL::recibirTablas(const QStringList& aTablas, bool lVaciar)
{
    for (const QString& t : aTablas)
        if (!recibir(t, lVaciar) && !cError.isEmpty())
            return false;
    return true;
}

bool TrecibirTPVinCENTRAL::recibeArticulos()
{
    // Articles and clients replace their tables (`lVaciar` true), while tickets and closes are
    // appended after deleting the ones they replace.
    return recibirTablas(tablasArticulos(), true);
}

bool TrecibirTPVinCENTRAL::recibeClientes()
{
    return recibirTablas(tablasClientes(), true);
}

// Streams the dump in chunks and collects the key of every row in file order, duplicates included.
// Every row must have exactly as many values as the structure has fields.
bool TrecibirTPVinCENTRAL::leerClaves(const QString& cTabla, const QString& cCampo1, const QString& cCampo2,
                                      QList<QPair<QString, qint64>>& a)
{
    a.clear();
    const QString cDatos = cPathTemp + TPaqueteEnvRec::ficheroDatos(cTabla);
    QList<TCampoSQL> aCampos;
    if (!TCopyTabla::leerEstructura(cPathTemp + TPaqueteEnvRec::ficheroEstructura(cTabla), aCampos)) {
        cError = TCopyTabla::MSG_ESTRUCTURA + cTabla;
        return false;
    }
    const int n1 = TCopyTabla::posicion(aCampos, cCampo1);
    const int n2 = TCopyTabla::posicion(aCampos, cCampo2);
    if (n1 < 0 || n2 < 0) {
        cError = TCopyTabla::MSG_ESTRUCTURA + cTabla;
        return false;
    }
    TReadFileJson oLector(cDatos, TReadFileJson::NBUFFER_FLUJO, true);
    if (!oLector.lOpen) {
        cError = QStringLiteral("No se puede leer el fichero ") + cDatos;
        return false;
    }
    std::vector<TTokenJson> aFila;
    for (;;) {
        const QByteArray cTrozo = oLector.leeTrozo();
        // An empty chunk marks the end of the file; the reader's `cError` tells a clean end from a
        // read failure.
        if (cTrozo.isEmpty()) {
            if (!oLector.cError.isEmpty()) {
                cError = oLector.cError + QStringLiteral(": ") + cDatos;
                return false;
            }
            return true;
        }
        TLectorFilasJson oFilas(cTrozo);
        // Token offsets are relative to this chunk, so `base` must be the buffer of the same chunk
        // the rows came from.
        const char* base = cTrozo.constData();
        while (oFilas.siguiente(aFila)) {
            QPair<QString, qint64> k;
            if (static_cast<int>(aFila.size()) != aCampos.size()) {
                cError = TCopyTabla::MSG_ESTRUCTURA + cDatos;
                return false;
            }
            if (!claveFilaEnvRec(aFila, base, n1, n2, k)) {
                cError = ERROR_NO_JSON + QStringLiteral(": ") + cDatos;
                return false;
            }
            a.append(k);
        }
        if (!oFilas.cError.isEmpty()) {
            cError = oFilas.cError + QStringLiteral(": ") + cDatos;
            return false;
        }
    }
}

// The result of `leerClaves` is not checked here. On failure `cError` holds the reason and the
// list holds the keys read up to that point.
QList<QPair<QString, qint64>> TrecibirTPVinCENTRAL::getOmemNrosTickets()
{
    QList<QPair<QString, qint64>> a;
    leerClaves(QStringLiteral("faccli"), QStringLiteral("seriefac"), QStringLiteral("numfac"), a);
    return a;
}

QList<QPair<QString, qint64>> TrecibirTPVinCENTRAL::getOmemNrosCierres()
{
    QList<QPair<QString, qint64>> a;
    leerClaves(QStringLiteral("cierrac"), QStringLiteral("caja"), QStringLiteral("ncierre"), a);
    return a;
}

// When deletion fails, the message depends on whether `TDelDocs` reported the ticket in
// `aDeclaradas`.
bool TrecibirTPVinCENTRAL::delTicketDestino(const QString& cSerie, qint64 nNumero)
{
    TDelDocs d(oCon);
    if (d.delTicket(cSerie, nNumero))
        return true;
    cError = d.aDeclaradas.isEmpty()
                 ? QStringLiteral("No se ha podido borrar el ticket ") + cSerie + u'/' + QString::number(nNumero)
                 : QStringLiteral("El ticket %1/%2 está declarado a la AEAT y no se puede reemplazar")
                       .arg(cSerie)
                       .arg(nNumero);
    return false;
}

// First reads the keys of the package's tickets and drops those that newer packages already
// brought. The rest are deleted here in batches and the ticket tables are restored without
// emptying them. Finally each close is replaced one by one.
bool TrecibirTPVinCENTRAL::recibeTickets()
{
    if (!QFile::exists(cPathTemp + TPaqueteEnvRec::ficheroDatos(QStringLiteral("faccli"))))
        return true; // without tickets neither tickets nor closes are applied
    QList<QPair<QString, qint64>> aTickets;
    if (!leerClaves(QStringLiteral("faccli"), QStringLiteral("seriefac"), QStringLiteral("numfac"), aTickets))
        return false;
    if (lConservarTickets_ && !conservarPosteriores(aTickets))
        return false;
    // The same tickets here go, in batches; declared ones stay as they are
    // and their rows of the package are skipped.
    TDelDocs d(oCon);
    if (!d.delTickets(aTickets)) {
        cError = d.cRechazo.isEmpty() ? QStringLiteral("No se han podido borrar los tickets que se reciben: ")
                                      : d.cRechazo;
        return false;
    }
    // Declared tickets are kept for the report and added to `aSaltar_`, so the restore skips their
    // rows instead of duplicating them.
    aTicketsConservados = d.aDeclaradas;
    for (const auto& k : std::as_const(aTicketsConservados))
        aSaltar_.insert(claveTicketEnvRec(k));
    const bool lOk = recibirTablas(tablasTickets(), false);
    // Cleared right after the tickets, so a later `recibir` of the closes applies no filter.
    aSaltar_.clear();
    if (!lOk)
        return false;
    if (!QFile::exists(cPathTemp + TPaqueteEnvRec::ficheroDatos(QStringLiteral("cierrac"))))
        return true;
    QList<QPair<QString, qint64>> aCierres;
    if (!leerClaves(QStringLiteral("cierrac"), QStringLiteral("caja"), QStringLiteral("ncierre"), aCierres))
        return false;
    // Each close is deleted by `caja` and `ncierre` before the restore, so a close sent again
    // replaces its old row instead of clashing with it.
    for (const auto& c : std::as_const(aCierres))
        if (!oCon->exec(QStringLiteral("DELETE FROM cierrac WHERE caja = $1 AND ncierre = $2"),
                        {TValor(c.first), TValor(static_cast<long long>(c.second))})) {
            cError = QStringLiteral("No se ha podido borrar el cierre ") + c.first;
            return false;
        }
    // Returns false only when the closes' restore fails with a message; a missing dump cannot
    // reach here because its existence was checked above.
    return recibir(QStringLiteral("cierrac"), false) || cError.isEmpty();
}

// All keys go to the server as a single JSON array parameter, e.g. `[{"s":"A","n":15}]`, and are
// matched against `faccli` rows of `tipodoc` 'SV' and `modulo` 'TPV'. Matches are removed from
// `aTickets`, so they are not deleted, and added to `aSaltar_`, so their rows are skipped. Their
// count goes to the report.
bool TrecibirTPVinCENTRAL::conservarPosteriores(QList<QPair<QString, qint64>>& aTickets)
{
    // A newer package of the same terminal brought its tickets already: one
    // that is here stays as it is (this package's copy of it is older).
    nlohmann::json j = nlohmann::json::array();
    for (const auto& k : std::as_const(aTickets))
        j.push_back({{"s", k.first.toStdString()}, {"n", k.second}});
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("SELECT DISTINCT trim(f.seriefac), f.numfac::bigint FROM faccli f "
                                "JOIN jsonb_to_recordset($1::jsonb) AS k(s text, n bigint) "
                                "ON trim(f.seriefac) = trim(k.s) AND f.numfac = k.n "
                                "WHERE f.tipodoc = 'SV' AND f.modulo = 'TPV'"),
                 {TValor(QString::fromStdString(j.dump()))})) {
        // A message ending in ": " gets the connection's last error appended by `aplicarPaquete`.
        cError = QStringLiteral("No se pueden leer los tickets que ya estaban: ");
        return false;
    }
    QSet<QString> aAqui;
    for (int i = 0; i < q.nRows(); ++i)
        aAqui.insert(claveTicketEnvRec({q.valor(i, 0).toTexto(), q.valor(i, 1).toDecimal().toLongLong()}));
    aTickets.removeIf([&](const QPair<QString, qint64>& k) { return aAqui.contains(claveTicketEnvRec(k)); });
    aSaltar_.unite(aAqui);
    nTicketsPosteriores_ = aAqui.size();
    return true;
}

// Used for packages without a header: each origin keeps its last applied stamp, and a package
// whose stamp is not later than that stamp is refused.
bool TrecibirTPVinCENTRAL::anotarSello(const QString& cPaquete)
{
    const QString cNombre = QFileInfo(cPaquete).fileName();
    const TNombrePaquete n = TPaqueteEnvRec::leerNombre(cNombre);
    // The origin's row exists first, so that two receives of one origin
    // wait for each other on it instead of both inserting it.
    TQuery q(oCon);
    // The insert makes sure the row exists. The `FOR UPDATE` select then locks it until the
    // transaction ends, so a second receive of the same origin waits here and reads the stamp the
    // first one wrote.
    if (!oCon->exec(QStringLiteral("INSERT INTO envrecsellos (origen, sello) VALUES ($1, '') "
                                   "ON CONFLICT (origen) DO NOTHING"),
                    {TValor(n.cOrigen)}) ||
        !q.Query(QStringLiteral("SELECT trim(coalesce(sello, '')) FROM envrecsellos WHERE origen = $1 FOR UPDATE"),
                 {TValor(n.cOrigen)}) ||
        q.nRows() == 0) {
        cError = QStringLiteral("No se puede leer el último envío recibido de ") + n.cOrigen + QStringLiteral(": ");
        return false;
    }
    const QString cUltimo = q.valor(0, 0).toTexto().trimmed();
    // 14 digits each: as texts they order as the times they stand for.
    if (!cUltimo.isEmpty() && cUltimo >= n.cSello) {
        // The name of the previously applied package is rebuilt to show its date and time in the
        // message.
        const QString cAnterior = TPaqueteEnvRec::nombrePaquete(n.cOrigen, n.cDestino, cUltimo);
        cError = MSG_NO_POSTERIOR.arg(cNombre, n.cOrigen,
                                      TPaqueteEnvRec::getFechaDelEnvio(cAnterior).toString(QStringLiteral("dd/MM/yyyy")) +
                                          u' ' + TPaqueteEnvRec::getHoraDelEnvio(cAnterior));
        return false;
    }
    if (oCon->exec(QStringLiteral("UPDATE envrecsellos SET sello = $2 WHERE origen = $1"),
                   {TValor(n.cOrigen), TValor(n.cSello)}))
        return true;
    cError = QStringLiteral("No se puede anotar el envío recibido de ") + n.cOrigen + QStringLiteral(": ");
    return false;
}

// Returns the server's clock as 20 fixed-width digits: 14 of date and time plus 6 of microseconds.
// Fixed width makes text comparison follow time. Returns empty when the query fails.
QString TrecibirTPVinCENTRAL::momentoServidor()
{
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("SELECT to_char(clock_timestamp(), 'YYYYMMDDHH24MISSUS')")) || q.nRows() != 1)
        return {};
    return q.valor(0, 0).toTexto().trimmed();
}

QString TrecibirTPVinCENTRAL::textoPrevio() const
{
    // Only the first 14 digits are parsed. An unparsable moment is shown raw, and a missing
    // receiver is shown as "?".
    const QDateTime d = QDateTime::fromString(cPrevioMomento.left(14), QStringLiteral("yyyyMMddhhmmss"));
    return QStringLiteral("(terminal %1, %2)")
        .arg(cPrevioReceptor.isEmpty() ? QStringLiteral("?") : cPrevioReceptor,
             d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : cPrevioMomento);
}

// Runs at the start of the package's transaction. It takes the per-sender lock, then looks for an
// earlier apply of the same package. With a header it also reads which groups newer packages of
// the terminal have applied, so those groups are omitted here.
bool TrecibirTPVinCENTRAL::juzgar(const TNombrePaquete& n, bool& lOmitirArticulos, bool& lOmitirClientes)
{
    lOmitirArticulos = lOmitirClientes = false;
    lConservarTickets_ = false;
    const bool lCab = oCabecera.lPresente;
    // One receive at a time per sending terminal (per origin name for
    // packages without a header, whose stamps are kept per name): a second
    // receive of the same package waits here and then finds it noted.
    const QString cRemitente = lCab ? QStringLiteral("T|") + oCabecera.cIdTerminal + u'|' + n.cDestino
                                    : QStringLiteral("U|") + n.cOrigen;
    // Passing true to `set_config` makes the timeout local to the transaction, so it ends with the
    // transaction.
    const auto espera = [this](int nMs) {
        return oCon->exec(QStringLiteral("SELECT set_config('lock_timeout', $1, true)"),
                          {TValor(QString::number(nMs) + QStringLiteral("ms"))});
    };
    // `pg_advisory_xact_lock` is held until commit or rollback. When the wait exceeds
    // `lock_timeout`, the server reports SQLSTATE 55P03, which marks the package to be retried
    // later.
    if (!espera(nMsEsperaOtraRecepcion) ||
        !oCon->exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('vantora.envrec'), hashtext($1))"),
                    {TValor(cRemitente)})) {
        if (oCon->query().cSqlState() == QStringLiteral("55P03")) {
            cError = MSG_OTRA_RECEPCION;
            lReintentar = true;
        } else {
            cError = QStringLiteral("No se ha podido preparar la transacción: ");
        }
        return false;
    }
    // The rest of the transaction waits for table locks with its own limit.
    if (!espera(nMsEsperaBloqueo)) {
        cError = QStringLiteral("No se ha podido preparar la transacción: ");
        return false;
    }
    TQuery q(oCon);
    // With a header, a repetition is found by terminal, destination and sequence. Without one, it
    // is found by origin, destination and stamp among the rows whose `idterminal` is empty, which
    // is how `anotarAplicado` writes them.
    const bool lLeido =
        lCab ? q.Query(QStringLiteral("SELECT trim(origen), trim(sello), trim(receptor), trim(faplicado) FROM "
                                      "envrecaplicados WHERE idterminal = $1 AND destino = $2 AND secuencia = $3 "
                                      "ORDER BY id LIMIT 1"),
                       {TValor(oCabecera.cIdTerminal), TValor(n.cDestino), TValor(static_cast<long long>(oCabecera.nSecuencia))})
             : q.Query(QStringLiteral("SELECT trim(origen), trim(sello), trim(receptor), trim(faplicado) FROM "
                                      "envrecaplicados WHERE idterminal = '' AND origen = $1 AND destino = $2 AND "
                                      "sello = $3 ORDER BY id LIMIT 1"),
                       {TValor(n.cOrigen), TValor(n.cDestino), TValor(n.cSello)});
    if (!lLeido) {
        cError = QStringLiteral("No se pueden leer los envíos ya recibidos: ");
        return false;
    }
    const QString cNombre = TPaqueteEnvRec::nombrePaquete(n.cOrigen, n.cDestino, n.cSello);
    if (q.nRows() > 0) {
        const QString cOrigenPrevio = q.valor(0, 0).toTexto().trimmed();
        const QString cSelloPrevio = q.valor(0, 1).toTexto().trimmed();
        if (cOrigenPrevio != n.cOrigen || cSelloPrevio != n.cSello) {
            // The same number on another package: it is not a repetition.
            cError = MSG_SECUENCIA_USADA.arg(cNombre)
                         .arg(oCabecera.nSecuencia)
                         .arg(oCabecera.cIdTerminal, TPaqueteEnvRec::nombrePaquete(cOrigenPrevio, n.cDestino, cSelloPrevio));
            return false;
        }
        // The earlier receiver and apply time are kept for the report. Returns true so the caller
        // ends the transaction without applying anything.
        lYaAplicado = true;
        cPrevioReceptor = q.valor(0, 2).toTexto().trimmed();
        cPrevioMomento = q.valor(0, 3).toTexto().trimmed();
        return true;
    }
    if (!lCab)
        return anotarSello(cNombre);
    // Masters that a newer package of this terminal replaced stay as they are.
    if (!q.Query(QStringLiteral("SELECT coalesce(string_agg(grupos, ''), '') FROM envrecaplicados "
                                "WHERE idterminal = $1 AND destino = $2 AND secuencia > $3"),
                 {TValor(oCabecera.cIdTerminal), TValor(n.cDestino), TValor(static_cast<long long>(oCabecera.nSecuencia))})) {
        cError = QStringLiteral("No se pueden leer los envíos ya recibidos: ");
        return false;
    }
    const QString cGrupos = q.valor(0, 0).toTexto();
    lOmitirArticulos = cGrupos.contains(u'A');
    lOmitirClientes = cGrupos.contains(u'C');
    // 'T' does not omit the tickets. It only makes `recibeTickets` keep the tickets already here.
    lConservarTickets_ = cGrupos.contains(u'T');
    return true;
}

bool TrecibirTPVinCENTRAL::anotarAplicado(const TNombrePaquete& n, const QString& cGrupos)
{
    // Without a header, the stamp read as a number serves as the sequence and `idterminal` is
    // empty, matching the lookup in `juzgar`. `faplicado` uses the same format as
    // `momentoServidor`, so the two compare as text.
    const long long nSecuencia = oCabecera.lPresente ? oCabecera.nSecuencia : n.cSello.toLongLong();
    if (oCon->exec(QStringLiteral("INSERT INTO envrecaplicados (idterminal, origen, destino, secuencia, sello, grupos, "
                                  "receptor, faplicado) VALUES ($1, $2, $3, $4, $5, $6, $7, "
                                  "to_char(clock_timestamp(), 'YYYYMMDDHH24MISSUS'))"),
                   {TValor(oCabecera.lPresente ? oCabecera.cIdTerminal : QString()), TValor(n.cOrigen),
                    TValor(n.cDestino), TValor(nSecuencia), TValor(n.cSello), TValor(cGrupos),
                    TValor(cIdTerminal.trimmed().left(TPaqueteEnvRec::NMAX_TERMINAL))}))
        return true;
    cError = QStringLiteral("No se puede anotar el envío recibido: ");
    return false;
}

bool TrecibirTPVinCENTRAL::aplicarPaquete(const QString& cPaquete)
{
    // Every per-package member is reset, because one object applies many packages in turn.
    cError.clear();
    lReintentar = false;
    lYaAplicado = false;
    cPrevioReceptor.clear();
    cPrevioMomento.clear();
    aGruposOmitidos.clear();
    oCabecera = TCabeceraEnvio();
    aTicketsConservados.clear();
    aSaltar_.clear();
    lConservarTickets_ = false;
    nTicketsPosteriores_ = 0;
    if (!descomprimeZip(cPaquete))
        return false;
    // A header that cannot be read also removes the dumps unpacked from this package.
    if (!TPaqueteEnvRec::leerCabecera(cPathTemp, oCabecera, &cError)) {
        clearFinInsertFile();
        return false;
    }
    const TNombrePaquete n = TPaqueteEnvRec::leerNombre(QFileInfo(cPaquete).fileName());
    // A failure is told once, with the package's message.
    TSinAlertas oSinAlertas(*oCon);
    oCon->BeginTrans();
    // The error count before the transaction marks where this package's errors start; it is used
    // both to look for lock errors and by `TerminarTrans`.
    const qsizetype nErrores = oCon->aErrores().size();
    bool lOmitirArticulos = false;
    bool lOmitirClientes = false;
    bool lOk = juzgar(n, lOmitirArticulos, lOmitirClientes);
    // At this point `lReintentar` is true only if `juzgar` ran out of time waiting for the sender
    // lock, so it is saved before later steps.
    const bool lEsperaAgotada = lReintentar;
    const auto empezar = [this](TGrupo g) {
        if (bGrupo)
            bGrupo(g);
    };
    // A group is noted when the package carried it.
    const auto trae = [this](const QStringList& aTablas) {
        return std::any_of(aTablas.begin(), aTablas.end(), [this](const QString& t) {
            return QFile::exists(cPathTemp + TPaqueteEnvRec::ficheroDatos(t));
        });
    };
    QString cGrupos;
    // A group is applied only when receiving it is enabled, the package carries it, and no newer
    // package of the terminal replaced it.
    if (lOk && !lYaAplicado && lRecibeArticulos && trae(tablasArticulos())) {
        if (lOmitirArticulos) {
            aGruposOmitidos << QStringLiteral("sus artículos");
        } else {
            empezar(TGrupo::Articulos);
            lOk = recibeArticulos();
            cGrupos += u'A';
        }
    }
    if (lOk && !lYaAplicado && lRecibeClientes && trae(tablasClientes())) {
        if (lOmitirClientes) {
            aGruposOmitidos << QStringLiteral("sus clientes");
        } else {
            empezar(TGrupo::Clientes);
            lOk = recibeClientes();
            cGrupos += u'C';
        }
    }
    if (lOk && !lYaAplicado && lRecibeTickets) {
        empezar(TGrupo::Tickets);
        // 'T' is noted only when `faccli` was carried, but `recibeTickets` still runs; it returns
        // true when there is nothing to apply.
        if (trae({QStringLiteral("faccli")}))
            cGrupos += u'T';
        lOk = recibeTickets();
        if (nTicketsPosteriores_ > 0)
            aGruposOmitidos << QStringLiteral("%1 de sus tickets").arg(nTicketsPosteriores_);
    }
    if (lOk && !lYaAplicado)
        lOk = anotarAplicado(n, cGrupos);
    if (lYaAplicado) {
        // Nothing to do: the transaction held only the wait.
        oCon->TerminarTrans(false, nErrores);
        clearFinInsertFile();
        return false;
    }
    if (!lOk) {
        // The failed statement is the connection's last one (a COPY's failure
        // is listed among its errors instead).
        const QString cBloqueo = QStringLiteral("55P03");
        const QList<TErrorSQL>& a = oCon->aErrores();
        // 55P03 is looked for both in the last statement and in every error listed since
        // `nErrores`. `std::min` keeps the start inside the list.
        const bool lBloqueo =
            oCon->query().cSqlState() == cBloqueo ||
            std::any_of(a.begin() + std::min(nErrores, a.size()), a.end(),
                        [&](const TErrorSQL& e) { return e.nNumero == TQuery::numeroError(cBloqueo); });
        // The connection counts as lost when it has no handle or its `PQstatus` is not
        // `CONNECTION_OK`.
        const bool lPerdida = !oCon->hCon() || PQstatus(oCon->hCon()) != CONNECTION_OK;
        // A wait for another receive is told as it is (that one may still apply it).
        if (!lEsperaAgotada) {
            if (cError.isEmpty())
                cError = QStringLiteral("Error al aplicar el envío");
            else if (cError.endsWith(QStringLiteral(": ")))
                cError += oCon->query().cError();
        }
        if (lPerdida)
            cError = MSG_CONEXION_PERDIDA + QStringLiteral("\r\n") + cError;
        else if (lBloqueo && !lEsperaAgotada)
            cError = MSG_TABLAS_BLOQUEADAS + QStringLiteral("\r\n") + cError;
        // Lock waits and lost connections leave the package where it is for a later receive,
        // instead of setting it aside.
        lReintentar = lBloqueo || lPerdida || lEsperaAgotada;
    }
    // `lOk` decides how the transaction ends, and the package counts as applied only when
    // `TerminarTrans` returns true.
    const bool lHecho = oCon->TerminarTrans(lOk, nErrores);
    if (lOk && !lHecho) {
        cError = oCon->aErrores().isEmpty() ? QStringLiteral("No se ha podido confirmar la transacción")
                                            : oCon->aErrores().constLast().cTexto;
        lReintentar = !oCon->hCon() || PQstatus(oCon->hCon()) != CONNECTION_OK;
    }
    // Kept tickets are reported only for a transaction that was confirmed.
    if (!lHecho)
        aTicketsConservados.clear();
    clearFinInsertFile();
    return lHecho;
}

// Removes the dumps left in `cPathTemp`.
void TrecibirTPVinCENTRAL::clearFinInsertFile()
{
    TPaqueteEnvRec::borrarDumps(cPathTemp);
}

// Moves the package into the rejected folder and writes the reason beside it in
// `<name>.error.txt`. Returns false only when the move fails.
bool TrecibirTPVinCENTRAL::apartar(const QString& cPaquete, const QString& cErr)
{
    const QString c = carpetaRechazados();
    creaDir(c);
    const QString cNombre = QFileInfo(cPaquete).fileName();
    // A package of that name kept aside before stays: this one takes the next free name.
    QString cDestino = c + cNombre;
    // If "x.zip" is already there, the next names tried are "x.zip.2", "x.zip.3" and so on up to
    // "x.zip.999".
    for (int i = 2; QFile::exists(cDestino) && i < 1000; ++i)
        cDestino = c + cNombre + u'.' + QString::number(i);
    if (!MOVEFILE(cPaquete, cDestino))
        return false;
    QFile f(cDestino + QStringLiteral(".error.txt"));
    // Writing the error file is best effort: failing to open it does not change the result.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(cErr.toUtf8() + '\n');
    return true;
}

// Adds a line to the report and to the log. The log gets it on one line. A single failing line
// makes the whole report a stop box.
void TrecibirTPVinCENTRAL::informar(const QString& cLinea, bool lFallo)
{
    aInforme_ << cLinea;
    lInformeFallo_ = lInformeFallo_ || lFallo;
    LOGTXT(QString(cLinea).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
}

void TrecibirTPVinCENTRAL::mostrarInforme()
{
    if (aInforme_.isEmpty())
        return;
    // The log keeps them all; the box names the first ones.
    const qsizetype nMax = 10;
    // Only the first 10 lines are shown, followed by a count of the rest; the log already has all
    // of them.
    QString c = aInforme_.mid(0, nMax).join(QStringLiteral("\r\n\r\n"));
    if (aInforme_.size() > nMax)
        c += QStringLiteral("\r\n\r\n") + MSG_Y_MAS.arg(aInforme_.size() - nMax);
    if (lInformeFallo_)
        MSGSTOP(c, TITULO_ATENCION);
    else
        MSGINFO(c, TITULO_ATENCION);
    aInforme_.clear();
    lInformeFallo_ = false;
}

// Applies the packages in the order given and returns how many were applied. Applied and repeated
// packages are deleted from their source, failed ones are set aside, and a retryable failure stops
// the loop. The report is shown at the end.
int TrecibirTPVinCENTRAL::recibirTodos(const QStringList& aNombres, bool lFtp)
{
    int nAplicados = 0;
    aInforme_.clear();
    lInformeFallo_ = false;
    // Uses the moment taken when listing; without a listing, it takes the moment now.
    if (cMomentoLista_.isEmpty())
        cMomentoLista_ = momentoServidor();
    // The FTP connection for deletions is opened only when the first deletion needs it.
    std::unique_ptr<TFtpEnvRec> oFtp;
    // Gone already (another receive took it) is no failure.
    const auto borrarDeOrigen = [&](const QString& n) {
        if (!lFtp) {
            QFile::remove(cPath + n);
            return;
        }
        if (!oFtp)
            oFtp = conexionFtp();
        oFtp->borrar(n);
    };
    // A package that left the folder before its turn: said as it happened.
    const auto recogido = [&](const QString& n) {
        const TNombrePaquete x = TPaqueteEnvRec::leerNombre(n);
        TQuery q(oCon);
        if (q.Query(QStringLiteral("SELECT trim(receptor), trim(faplicado) FROM envrecaplicados WHERE origen = $1 AND "
                                   "destino = $2 AND sello = $3 ORDER BY id DESC LIMIT 1"),
                    {TValor(x.cOrigen), TValor(x.cDestino), TValor(x.cSello)}) &&
            q.nRows() > 0) {
            cPrevioReceptor = q.valor(0, 0).toTexto().trimmed();
            cPrevioMomento = q.valor(0, 1).toTexto().trimmed();
            informar(MSG_APLICADO_POR_OTRA.arg(n, textoPrevio()), false);
        } else {
            informar(MSG_RECOGIDO_POR_OTRA.arg(n), false);
        }
    };
    for (qsizetype i = 0; i < aNombres.size(); ++i) {
        const QString& n = aNombres.at(i);
        // Names that are not valid packages are passed over without a report.
        if (!TPaqueteEnvRec::leerNombre(n).lValido)
            continue;
        WAITON(QStringLiteral("Analizando fichero recibido..."));
        const QString cLocal = cPathTemp + n;
        bool lOk = true;
        if (!lFtp) {
            // A copy is applied; the package leaves the folder only when it is in.
            QFile::remove(cLocal);
            lOk = QFile::copy(cPath + n, cLocal);
            // A failed copy whose source has gone means another receive took the package.
            if (!lOk && !QFile::exists(cPath + n)) {
                WAITOFF();
                recogido(n);
                continue;
            }
            if (!lOk)
                cError = QStringLiteral("No se puede leer el envío ") + cPath + n;
        }
        // Reset here as well, because `aplicarPaquete` is not called when the copy failed, yet
        // these flags are read below.
        lReintentar = false;
        lYaAplicado = false;
        aGruposOmitidos.clear();
        aTicketsConservados.clear();
        lOk = lOk && aplicarPaquete(cLocal);
        WAITOFF();
        // A repeated package is also removed from its source, since it is already in.
        if (lOk || lYaAplicado) {
            QFile::remove(cLocal);
            borrarDeOrigen(n);
        }
        if (lYaAplicado) {
            // Applied by another receive since this one listed the folder, or long ago.
            const bool lALaVez = !cMomentoLista_.isEmpty() && cPrevioMomento >= cMomentoLista_;
            informar((lALaVez ? MSG_APLICADO_POR_OTRA : MSG_YA_APLICADO).arg(n, textoPrevio()), false);
            continue;
        }
        if (lOk) {
            ++nAplicados;
            if (!aGruposOmitidos.isEmpty())
                informar(MSG_GRUPOS_OMITIDOS.arg(n, aGruposOmitidos.join(QStringLiteral(" y "))), false);
            if (!aTicketsConservados.isEmpty()) {
                QStringList a;
                for (const auto& t : std::as_const(aTicketsConservados))
                    a << t.first + u'/' + QString::number(t.second);
                LOGTXT(MSG_TICKETS_CONSERVADOS.arg(n, a.join(QStringLiteral(", "))));
                // The box lists up to 20 kept tickets followed by a count of the rest; the full
                // list was logged just above.
                const qsizetype nMax = 20;
                QString cLista = a.mid(0, nMax).join(QStringLiteral(", "));
                if (a.size() > nMax)
                    cLista += QStringLiteral(" y %1 más (ver el registro)").arg(a.size() - nMax);
                // Added to the report directly, so it neither logs again nor marks the report as
                // failed.
                aInforme_ << MSG_TICKETS_CONSERVADOS.arg(n, cLista);
            }
            continue;
        }
        const QString cErr = cError;
        // Stops the loop. For FTP, the downloaded copies of this package and the later ones are
        // removed locally, while the originals stay on the server.
        if (lReintentar) {
            // It passes: this package and the ones after it (the order of
            // the stamps) wait where they are for the next receive.
            QFile::remove(cLocal);
            for (qsizetype j = i; lFtp && j < aNombres.size(); ++j)
                QFile::remove(cPathTemp + aNombres.at(j));
            informar(cErr + QStringLiteral("\r\n\r\n") + MSG_SE_REINTENTARA.arg(n), true);
            break;
        }
        // The package leaves where it came from only once it is kept aside.
        bool lApartado;
        // For FTP, the local copy is set aside and the server copy is deleted only after that
        // succeeds. For a folder, the source itself is moved aside.
        if (lFtp) {
            lApartado = apartar(cLocal, cErr);
            if (lApartado)
                borrarDeOrigen(n);
            else
                QFile::remove(cLocal);
        } else {
            QFile::remove(cLocal);
            lApartado = apartar(cPath + n, cErr);
        }
        // When the move failed, a package found in the rejected folder was set aside by another
        // receive, and one that vanished was taken by another receive.
        if (lApartado)
            informar(MSG_NO_APLICADO.arg(n, carpetaRechazados(), cErr), true);
        else if (!lFtp && !QFile::exists(cPath + n) && QFile::exists(carpetaRechazados() + n))
            informar(MSG_APARTADO_POR_OTRA.arg(n, carpetaRechazados(), cErr), true);
        else if (!lFtp && !QFile::exists(cPath + n))
            recogido(n);
        else
            informar(MSG_NO_APARTADO.arg(n, carpetaRechazados(), lFtp ? QStringLiteral("el servidor") : cPath, cErr),
                     true);
    }
    mostrarInforme();
    // Cleared so the next receive takes a fresh listing moment.
    cMomentoLista_.clear();
    return nAplicados;
}
