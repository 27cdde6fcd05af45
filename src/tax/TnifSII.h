#pragma once
// Asks the agency's census service whether a tax id and a name belong
// together, through the same transport as the SII packages.
#include "tax/TTransporteSII.h"

#include <QString>

class TnifSII {
public:
    TnifSII(const QString& cNif = QString(), const QString& cRsocial = QString())
        : cNif(cNif.trimmed()), cRsocial(cRsocial.trimmed()) {}

    // "Nada Recibido" when no reply came; otherwise getMsgRespuesta.
    QString getResultadoCheck(TTransporteSII& t, const TConfigSII& c);
    QByteArray toXML() const;
    // A fault's text upper-cased; "Correcto" for an identified tax id,
    // otherwise the census's result ("NO IDENTIFICADO").
    static QString getMsgRespuesta(const QByteArray& respuesta);

    QString cNif, cRsocial;
    inline static const QString RUTA = QStringLiteral("/wlpl/BURT-JDIT/ws/VNifV1SOAP");
    inline static const QString NS_VNIF = QStringLiteral(
        "http://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/burt/jdit/ws/"
        "VNifV1Ent.xsd");
    inline static const QString NADA_RECIBIDO = QStringLiteral("Nada Recibido");
    inline static const QString CORRECTO = QStringLiteral("Correcto");
    inline static const QString RESPUESTA_NO_VALIDA = QStringLiteral("Respuesta no válida de la AEAT");
};
