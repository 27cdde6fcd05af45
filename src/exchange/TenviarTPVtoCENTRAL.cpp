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

QString fechaSqlEnvRec(const QDate& d)
{
    // A date of the program's own, never text from outside.
    return u'\'' + d.toString(QStringLiteral("yyyyMMdd")) + u'\'';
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

bool TenviarTPVtoCENTRAL::creaFilesEnviaArticulos()
{
    for (const QString& t : tablasArticulos())
        if (!enviar(t))
            return false;
    return true;
}

bool TenviarTPVtoCENTRAL::creaFilesEnviaClientes()
{
    for (const QString& t : tablasClientes())
        if (!enviar(t))
            return false;
    return true;
}

QString TenviarTPVtoCENTRAL::condicionFaccli(const QDate& dDesde, const QDate& dHasta)
{
    const QDate h = dHasta.isValid() ? dHasta : dDesde;
    return QStringLiteral("tipodoc ='SV' and modulo ='TPV' and ffaccl BETWEEN ") + fechaSqlEnvRec(dDesde) +
           QStringLiteral(" AND ") + fechaSqlEnvRec(h);
}

QString TenviarTPVtoCENTRAL::condicionLineas(const QDate& dDesde, const QDate& dHasta)
{
    // By (series, number) pairs: "1"+"23" and "12"+"3" are different tickets.
    return QStringLiteral("(seriefac, numfac) IN ( SELECT seriefac, numfac FROM faccli WHERE ") +
           condicionFaccli(dDesde, dHasta) + QStringLiteral(" ) AND tipodoc='SV'");
}

QString TenviarTPVtoCENTRAL::condicionCierres(const QDate& dDesde, const QDate& dHasta)
{
    const QDate h = dHasta.isValid() ? dHasta : dDesde;
    return QStringLiteral("fechac BETWEEN ") + fechaSqlEnvRec(dDesde) + QStringLiteral(" AND ") + fechaSqlEnvRec(h);
}

bool TenviarTPVtoCENTRAL::creaFilesEnviaTickets(const QDate& dDesde, const QDate& dHasta)
{
    if (!enviar(QStringLiteral("faccli"), condicionFaccli(dDesde, dHasta)))
        return false;
    for (const QString& t : {QStringLiteral("lineasdoc"), QStringLiteral("vencimientos"), QStringLiteral("histcobpag")})
        if (!enviar(t, condicionLineas(dDesde, dHasta)))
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
            oMeter.texto(QStringLiteral("Enviando a: ") + n.cDestino);
            const qint64 nBytes = COPYDISKTOFTP(*oFtp, p, QFileInfo(p).fileName(), oMeter);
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
