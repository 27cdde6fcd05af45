/*
 * Builds a till's sends to its destinations. enviar dumps one filtered table as JSON into
 * cPathTemp. creaZipEnvia gathers all the dumps into one signed package per destination, with a
 * header holding this terminal and its next sequence number. copyZipToDiskMultiUbica or
 * copyZipToFtpMultiUbica then delivers them. The calls must run in that order: the creaFilesEnvia
 * methods, then creaZipEnvia, then one delivery. creaZipEnvia erases the dumps and fills aPaquetes
 * and lHayDatos, which the delivery reads and then clears. A table with no rows leaves no dump, so
 * a send with no rows at all sets lHayDatos false and builds no package.
 */
#include "exchange/TenviarTPVtoCENTRAL.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TCopyTabla.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "exchange/TPaqueteEnvRec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// cCampo between the two dates, the second defaulting to the first. Dates
// of the program's own, never text from outside.
QString entreFechasEnvRec(const QString& cCampo, const QDate& dDesde, const QDate& dHasta)
{
    // Each date is written as a quoted 8-digit yyyyMMdd literal. An invalid dHasta makes the range
    // a single day.
    const auto fecha = [](const QDate& d) { return u'\'' + d.toString(QStringLiteral("yyyyMMdd")) + u'\''; };
    return cCampo + QStringLiteral(" BETWEEN ") + fecha(dDesde) + QStringLiteral(" AND ") +
           fecha(dHasta.isValid() ? dHasta : dDesde);
}

} // namespace

bool TenviarTPVtoCENTRAL::enviar(const QString& cTabla, const QString& cCondicion)
{
    const QString t = cTabla.toLower();
    // cPathTemp is joined without a separator, so it must end with one. The lower-cased name keeps
    // file names equal to those TPaqueteEnvRec expects.
    const QString cDatos = cPathTemp + TPaqueteEnvRec::ficheroDatos(t);
    const QString cEstructura = cPathTemp + TPaqueteEnvRec::ficheroEstructura(t);
    TCopyTabla c(oCon, t);
    c.cFilter = cCondicion;
    c.nTramos = 10;
    c.bMeter = oMeter.bMeter;
    c.bTextoMeter = oMeter.bTexto;
    if (!c.copyAllToJson(cDatos, cEstructura, false)) {
        cError = c.cError();
        return false;
    }
    // An empty table's files are removed, so they never enter a package or count as data in
    // creaZipEnvia.
    if (c.nFilas() == 0) {
        QFile::remove(cDatos);
        QFile::remove(cEstructura);
    }
    return true;
}

bool TenviarTPVtoCENTRAL::enviarTablas(const QStringList& aTablas)
{
    // Stops at the first failing table; dumps already written stay in cPathTemp.
    for (const QString& t : aTablas)
        if (!enviar(t))
            return false;
    return true;
}

bool TenviarTPVtoCENTRAL::creaFilesEnviaArticulos()
{
    return enviarTablas(tablasArticulos());
}

bool TenviarTPVtoCENTRAL::creaFilesEnviaClientes()
{
    return enviarTablas(tablasClientes());
}

QString TenviarTPVtoCENTRAL::condicionFaccli(const QDate& dDesde, const QDate& dHasta)
{
    return QStringLiteral("tipodoc ='SV' and modulo ='TPV' and ") +
           entreFechasEnvRec(QStringLiteral("ffaccl"), dDesde, dHasta);
}

QString TenviarTPVtoCENTRAL::condicionLineas(const QDate& dDesde, const QDate& dHasta)
{
    // By (series, number) pairs: "1"+"23" and "12"+"3" are different tickets.
    return QStringLiteral("(seriefac, numfac) IN ( SELECT seriefac, numfac FROM faccli WHERE ") +
           condicionFaccli(dDesde, dHasta) + QStringLiteral(" ) AND tipodoc='SV'");
}

QString TenviarTPVtoCENTRAL::condicionCierres(const QDate& dDesde, const QDate& dHasta)
{
    return entreFechasEnvRec(QStringLiteral("fechac"), dDesde, dHasta);
}

bool TenviarTPVtoCENTRAL::creaFilesEnviaTickets(const QDate& dDesde, const QDate& dHasta)
{
    // The tickets, then the rows that hang from them.
    for (const QString& t : tablasTickets())
        if (!enviar(t, t == u"faccli" ? condicionFaccli(dDesde, dHasta) : condicionLineas(dDesde, dHasta)))
            return false;
    return enviar(QStringLiteral("cierrac"), condicionCierres(dDesde, dHasta));
}

qint64 TenviarTPVtoCENTRAL::siguienteSecuencia(const QString& cDestino)
{
    if (!oConConfig) {
        cError = MSG_SIN_NUMERO + cDestino;
        return 0;
    }
    // One statement: two sends of this terminal never get the same number.
    TQuery q(oConConfig);
    // The first send to a destination stores and returns 1, and each later send raises it by one.
    // Returning 0 on any failure lets creaZipEnvia treat the result as no number.
    if (!q.Query(QStringLiteral("INSERT INTO envrecsecuencias (nidpc, destino, secuencia) VALUES ($1, $2, 1) "
                                "ON CONFLICT (nidpc, destino) DO UPDATE SET secuencia = envrecsecuencias.secuencia + 1 "
                                "RETURNING secuencia"),
                 {TValor(cIdTerminal.trimmed()), TValor(cDestino.trimmed())}) ||
        q.nRows() != 1) {
        cError = MSG_SIN_NUMERO + cDestino + QStringLiteral(": ") + q.cError();
        return 0;
    }
    return q.valor(0, 0).toDecimal().toLongLong();
}

bool TenviarTPVtoCENTRAL::creaZipEnvia()
{
    // If any destination's package name with this stamp already exists in cPath, the stamp moves
    // on one second at a time, up to 60 tries. Example: a name taken at second 05 gives 06. After
    // 60 tries the last stamp is used whether free or not.
    QDateTime dSello = TReloj::ahora();
    const auto nombreOcupado = [&](const QDateTime& t) {
        const QString st = t.toString(QStringLiteral("yyyyMMddhhmmss"));
        return std::any_of(ubicaDestino.begin(), ubicaDestino.end(), [&](const QString& cDestino) {
            return QFile::exists(cPath + TPaqueteEnvRec::nombrePaquete(ubicaOrigen, cDestino, st));
        });
    };
    for (int i = 0; i < 60 && nombreOcupado(dSello); ++i)
        dSello = dSello.addSecs(1);
    envioTimeStamp = dSello.toString(QStringLiteral("yyyyMMddhhmmss"));
    envioCnameTemp.clear();
    aPaquetes.clear();
    QDir d(cPathTemp);
    // The dumps are listed before any header is written, so the header pair is added to the list
    // explicitly.
    const QStringList aDumps =
        d.entryList({QStringLiteral("*.") + cExtDATA, QStringLiteral("*.") + cExtSTR}, QDir::Files, QDir::Name);
    const QStringList aCabecera = {TPaqueteEnvRec::ficheroDatos(TPaqueteEnvRec::TABLA_CABECERA),
                                   TPaqueteEnvRec::ficheroEstructura(TPaqueteEnvRec::TABLA_CABECERA)};
    bool lOk = true;
    lHayDatos = !aDumps.isEmpty();
    if (lHayDatos)
        for (const QString& cDestino : std::as_const(ubicaDestino)) {
            const QString cPaquete = cPathTemp + TPaqueteEnvRec::nombrePaquete(ubicaOrigen, cDestino, envioTimeStamp);
            const QByteArray cClave = oConfig.clave(cDestino);
            // A destination without a key is reported and skipped without taking a number; the
            // others still get theirs.
            if (cClave.isEmpty()) {
                MSGSTOP(TPaqueteEnvRec::MSG_SIN_CLAVE + cDestino, TITULO_ATENCION);
                continue;
            }
            TCabeceraEnvio oCabecera;
            oCabecera.cIdTerminal = cIdTerminal;
            // The number is taken before the package is built, and the header files are rewritten
            // in place for each destination.
            oCabecera.nSecuencia = siguienteSecuencia(cDestino);
            QString cErr;
            if (oCabecera.nSecuencia <= 0 || !TPaqueteEnvRec::escribirCabecera(cPathTemp, oCabecera, &cErr) ||
                !TPaqueteEnvRec::crear(cPaquete, cPathTemp, aDumps + aCabecera, cClave, &cErr)) {
                if (!cErr.isEmpty())
                    cError = cErr;
                lOk = false;
                // The first failure stops the loop; later destinations are not tried, and packages
                // already built stay in aPaquetes.
                break;
            }
            aPaquetes << cPaquete;
        }
    // Dump and header files are erased whatever happened, so the next send starts from an empty
    // folder.
    for (const QString& f : aDumps + aCabecera)
        d.remove(f);
    if (!aPaquetes.isEmpty())
        envioCnameTemp = aPaquetes.first();
    return lOk;
}

QStringList TenviarTPVtoCENTRAL::copyZipToDiskMultiUbica(const QString& cCarpeta)
{
    if (!lHayDatos) {
        MSGINFO(MSG_NO_HAY_DATOS, TITULO_ATENCION);
        return {};
    }
    // cPath is joined without a separator, so it must end with one.
    const QString c = cCarpeta.isEmpty() ? cPath : resolverCarpeta(cCarpeta);
    QStringList aDejados;
    creaDir(c);
    // Each destination's own package is moved: a receiver that takes one
    // away never leaves another without its copy.
    for (const QString& p : std::as_const(aPaquetes)) {
        const QString cNombre = QFileInfo(p).fileName();
        // Never over another package: a till of the same name may have left
        // one of that name an instant ago.
        if (MOVEFILE(p, c + cNombre))
            aDejados << cNombre;
        else
            MSGSTOP(QStringLiteral("No se ha podido dejar el envío en la carpeta ") + c + u'\n' + cNombre +
                        (QFile::exists(c + cNombre) ? QStringLiteral("\r\n") + MSG_YA_EXISTE : QString()),
                    TITULO_ATENCION);
    }
    // aPaquetes is cleared even when a move failed, so a package not moved is no longer tracked.
    aPaquetes.clear();
    envioCnameTemp.clear();
    return aDejados;
}

bool TenviarTPVtoCENTRAL::copyZipToFtpMultiUbica()
{
    if (!lHayDatos) {
        MSGINFO(MSG_NO_HAY_DATOS, TITULO_ATENCION);
        return false;
    }
    // Data but no package (no destination, or none with a key) counts as success.
    if (aPaquetes.isEmpty()) {
        // No destination (or none with a key): nothing travels.
        MSGINFO(MSG_FIN_ENVIO, QStringLiteral("¡Atención!"));
        return true;
    }
    auto oFtp = conexionFtp();
    bool lOk = oFtp->conectar();
    if (!lOk) {
        MSGSTOP(MSG_ERROR_CONECTANDO, TITULO_RESULTADO);
    } else {
        qint64 nTotal = 0;
        // The total size is summed first, so the bar has its maximum before any transfer.
        for (const QString& p : std::as_const(aPaquetes))
            nTotal += QFileInfo(p).size();
        qint64 nCopiados = 0;
        oMeterFtp.texto(QStringLiteral("Total de Bytes copiados:") + MILESENVREC(0) + QStringLiteral(" de ") +
                        MILESENVREC(nTotal));
        for (const QString& p : std::as_const(aPaquetes)) {
            const TNombrePaquete n = TPaqueteEnvRec::leerNombre(QFileInfo(p).fileName());
            // Each file's bytes go on the transfer bar, not on the bar of the
            // group dumped last.
            oMeterFtp.texto(QStringLiteral("Enviando a: ") + n.cDestino);
            // Never over another till's package of the same name.
            if (oFtp->tamano(QFileInfo(p).fileName()) >= 0) {
                MSGSTOP(QStringLiteral("No se ha podido enviar a ") + n.cDestino + QStringLiteral(":\r\n") + MSG_YA_EXISTE,
                        TITULO_RESULTADO);
                lOk = false;
                continue;
            }
            const qint64 nBytes = COPYDISKTOFTP(*oFtp, p, QFileInfo(p).fileName(), oMeterFtp);
            if (nBytes < 0) {
                MSGSTOP(QStringLiteral("No se ha podido enviar a ") + n.cDestino + QStringLiteral(":\r\n") +
                            oFtp->cError,
                        TITULO_RESULTADO);
                lOk = false;
                continue;
            }
            nCopiados += nBytes;
            oMeterFtp.meter(nCopiados, nTotal);
            oMeterFtp.texto(QStringLiteral("Total de Bytes copiados:") + MILESENVREC(nCopiados) +
                            QStringLiteral(" de ") + MILESENVREC(nTotal));
        }
        // Every local package is erased after the attempt, including any refused or failed one.
        for (const QString& p : std::as_const(aPaquetes))
            QFile::remove(p);
        aPaquetes.clear();
        envioCnameTemp.clear();
        oFtp->cerrar();
    }
    // This message is shown in every case, even after a failed connection.
    MSGINFO(MSG_FIN_ENVIO, QStringLiteral("¡Atención!"));
    return lOk;
}
