#include "tax/TnifSII.h"

#include "base/TCadenas.h"
#include "base/TInterfaz.h"
#include "tax/TPaqueteSII.h"
#include "tax/TRespuestaSII.h"

#include <QFile>
#include <QXmlStreamWriter>

QByteArray TnifSII::toXML() const
{
    QByteArray salida;
    QXmlStreamWriter w(&salida);
    sii::abreSobreSOAP(w, {{NS_VNIF, QStringLiteral("vnif")}});
    w.writeStartElement(NS_VNIF, QStringLiteral("VNifV1Ent"));
    w.writeStartElement(NS_VNIF, QStringLiteral("Contribuyente"));
    // What was typed goes as one line: a control character would break the
    // document.
    w.writeTextElement(NS_VNIF, QStringLiteral("Nif"), UNALINEA(cNif).trimmed());
    w.writeTextElement(NS_VNIF, QStringLiteral("Nombre"), UNALINEA(cRsocial).trimmed());
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return salida;
}

QString TnifSII::getMsgRespuesta(const QByteArray& respuesta)
{
    // Read as a registration reply only to flatten it.
    const TRespuestaSII r(TipoPaqueteSII::AltaFrasEmitidas, respuesta);
    if (!r.cFaultString.isEmpty())
        return r.cFaultString.toUpper();
    // The census answers each tax id with its result: only an identified
    // one is correct; a reply with none is no answer.
    QString cResultado;
    for (const auto& p : r.aDatasXML)
        if (p.first.section(u':', -1) == QLatin1String("RESULTADO"))
            cResultado = p.second.trimmed().toUpper();
    if (cResultado == QLatin1String("IDENTIFICADO"))
        return CORRECTO;
    if (!cResultado.isEmpty())
        return cResultado;
    return RESPUESTA_NO_VALIDA;
}

QString TnifSII::getResultadoCheck(TTransporteSII& t, const TConfigSII& c)
{
    const TResultadoEnvioSII r = t.enviar(c.cHostNif + RUTA, toXML());
    if (!r.lRecibido) {
        MSGSTOP(SII_NO_RECIBIDO + QStringLiteral("\r\n") + r.cError, SII_IMPOSIBLE_SEGUIR);
        return NADA_RECIBIDO;
    }
    // The pairs of the reply go to "Resultado.txt", as a package's do.
    QFile f(c.cCarpeta + QStringLiteral("Resultado.txt"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(TRespuestaSII(TipoPaqueteSII::AltaFrasEmitidas, r.cuerpo).textoDepuracion().toUtf8());
    return getMsgRespuesta(r.cuerpo);
}
