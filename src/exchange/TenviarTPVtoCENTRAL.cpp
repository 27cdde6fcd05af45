#include "exchange/TenviarTPVtoCENTRAL.h"

#include "base/TInterfaz.h"
#include "db/TCopyTabla.h"
#include "db/TPGconnection.h"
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
    const auto fecha = [](const QDate& d) { return u'\'' + d.toString(QStringLiteral("yyyyMMdd")) + u'\''; };
    return cCampo + QStringLiteral(" BETWEEN ") + fecha(dDesde) + QStringLiteral(" AND ") +
           fecha(dHasta.isValid() ? dHasta : dDesde);
}

} // namespace

bool TenviarTPVtoCENTRAL::enviar(const QString& cTabla, const QString& cCondicion)
{
    const QString t = cTabla.toLower();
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
    if (c.nFilas() == 0) {
        QFile::remove(cDatos);
        QFile::remove(cEstructura);
    }
    return true;
}

bool TenviarTPVtoCENTRAL::enviarTablas(const QStringList& aTablas)
{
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

bool TenviarTPVtoCENTRAL::creaZipEnvia()
{
    envioTimeStamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    envioCnameTemp.clear();
    aPaquetes.clear();
    QDir d(cPathTemp);
    const QStringList aDumps =
        d.entryList({QStringLiteral("*.") + cExtDATA, QStringLiteral("*.") + cExtSTR}, QDir::Files, QDir::Name);
    bool lOk = true;
    lHayDatos = !aDumps.isEmpty();
    if (lHayDatos)
        for (const QString& cDestino : std::as_const(ubicaDestino)) {
            const QString cPaquete = cPathTemp + TPaqueteEnvRec::nombrePaquete(ubicaOrigen, cDestino, envioTimeStamp);
            const QByteArray cClave = oConfig.clave(cDestino);
            if (cClave.isEmpty()) {
                MSGSTOP(TPaqueteEnvRec::MSG_SIN_CLAVE + cDestino, TITULO_ATENCION);
                continue;
            }
            QString cErr;
            if (!TPaqueteEnvRec::crear(cPaquete, cPathTemp, aDumps, cClave, &cErr)) {
                cError = cErr;
                lOk = false;
                break;
            }
            aPaquetes << cPaquete;
        }
    for (const QString& f : aDumps)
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
    const QString c = cCarpeta.isEmpty() ? cPath : resolverCarpeta(cCarpeta);
    QStringList aDejados;
    creaDir(c);
    // Each destination's own package is moved: a receiver that takes one
    // away never leaves another without its copy.
    for (const QString& p : std::as_const(aPaquetes)) {
        const QString cNombre = QFileInfo(p).fileName();
        if (MOVEFILE(p, c + cNombre))
            aDejados << cNombre;
        else
            MSGSTOP(QStringLiteral("No se ha podido dejar el envío en la carpeta ") + c + u'\n' + cNombre,
                    TITULO_ATENCION);
    }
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
        for (const QString& p : std::as_const(aPaquetes))
            QFile::remove(p);
        aPaquetes.clear();
        envioCnameTemp.clear();
        oFtp->cerrar();
    }
    MSGINFO(MSG_FIN_ENVIO, QStringLiteral("¡Atención!"));
    return lOk;
}
