#pragma once
// The agency's reply to one SII request, read with QXmlStreamReader: the
// flattened (element, text) pairs, the header and one record per invoice or
// collection. Element names are matched by namespace, written with the
// prefixes the agency's schemas use ("SIIR:", "SII:", "SIILRRC:"), whatever
// prefixes the reply chose.
#include "tax/TPaqueteSII.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct TCabRespuestaSII {
    QString EstadoEnvio;
    bool lConsultaconDatos = false;
    bool lHayResultadoConsulta = false;
    QString tipoComunicacion, timeStamp, idVersion, CSV, NIFpresentador;
};

struct TRegRespuestaSII {
    bool lOk = false;
    // nif: the NIF, or the ID of a foreign id (IDOtro), the record carries.
    QString EstadoEnvio, nombrerazon, nFra, nif, idCSV, codError, descError;
    // Query kinds: the total the agency holds (issued: its own total;
    // received: bases plus deductible quota).
    TDecimal ConsultaImporteTotal;
    // Registration kinds: the record was refused because the agency already
    // holds it; its CSV is then that record's, and this its state.
    bool lDuplicado = false;
    QString EstadoDuplicado;

    // The agency holds the invoice as registered: accepted now, or refused
    // as a duplicate of a record it holds (and has not cancelled).
    bool registrada() const
    {
        return lOk || (lDuplicado && !idCSV.isEmpty() && EstadoDuplicado != QLatin1String("ANULADA"));
    }
    // Queries: the agency holds the invoice only as cancelled.
    bool anulada() const { return EstadoEnvio == QLatin1String("ANULADA"); }
};

struct TErrorRespuestaSII {
    QString cQuien, cEstado, cCodigo, cDescripcion;
};

class TRespuestaSII {
public:
    // nHttp: the HTTP status of the reply (0 when unknown).
    TRespuestaSII(TipoPaqueteSII tipo, const QByteArray& xml, long nHttp = 200);

    // The text of "Resultado.txt": one line per flattened pair.
    QString textoDepuracion() const;
    // One line per record with an error code; empty when there is none.
    QString getErroresTxt() const;
    // A reply that answers the request: a send state (registrations) or a
    // query result (queries). Anything else (an agency fault, an HTML page,
    // broken XML) is no answer, and cErrorRespuesta says what it was.
    bool esValida() const { return cErrorRespuesta.isEmpty(); }

    TipoPaqueteSII tipo;
    QList<QPair<QString, QString>> aDatasXML;
    TCabRespuestaSII oCabecera;
    QList<TRegRespuestaSII> aORegistro;
    QList<TErrorRespuestaSII> aErrores;
    QString cFaultString;
    QString cErrorRespuesta;

private:
    void aplana(const QByteArray& xml);
    void leeCabecera();
    void leeRegistros();
    void cierra(TRegRespuestaSII& r);
    bool esCobros() const { return tipo == TipoPaqueteSII::AltaCobrosMetalico; }
    bool esConsulta() const
    {
        return tipo == TipoPaqueteSII::ConsFrasEmitidas || tipo == TipoPaqueteSII::ConsFrasRecibidas;
    }
    // The element that opens each record of the reply.
    QString inicioRegistro() const
    {
        return esConsulta() ? QStringLiteral("SIILRRC:IDFACTURA") : QStringLiteral("SIIR:RESPUESTALINEA");
    }
    bool lXmlMalo_ = false;
    bool lSobre_ = false; // the document is a SOAP envelope
    long nHttp_ = 0;
};
