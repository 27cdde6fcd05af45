/*
 * Reads the agency's reply to one request. The constructor first flattens the XML into a list of
 * (prefix:NAME, text) pairs in document order. It then reads the header from the pairs that come
 * before the first record start given by inicioRegistro, and groups the pairs after it into
 * records, each record ending where the next one starts. Records with an error code are also
 * listed as errors. When the reply carries no state, cErrorRespuesta is set to a message that says
 * why.
 */
#include "tax/TRespuestaSII.h"

#include "base/TCadenas.h"

#include <QXmlStreamReader>

namespace {

// Known namespaces get a fixed prefix, so the names matched below do not depend on the prefix the
// reply chose. Any other namespace keeps its written prefix, upper-cased, which may be empty.
QString prefijoCanonico(const QStringView ns, const QStringView escrito)
{
    if (ns == sii::NS_RESPUESTA)
        return QStringLiteral("SIIR");
    if (ns == sii::NS_RESPUESTA_CONSULTA)
        return QStringLiteral("SIILRRC");
    if (ns == sii::NS_INFORMACION)
        return QStringLiteral("SII");
    if (ns == sii::NS_SOAP)
        return QStringLiteral("SOAPENV");
    return escrito.toString().toUpper();
}

// Replies are small; a bigger one is not the agency's.
constexpr qsizetype MAX_RESPUESTA = 64 * 1024 * 1024;

} // namespace

TRespuestaSII::TRespuestaSII(TipoPaqueteSII t, const QByteArray& xml, long nHttp) : tipo(t), nHttp_(nHttp)
{
    aplana(xml);
    leeCabecera();
    leeRegistros();
    // FAULTSTRING is matched under any prefix, and when several occur the last one wins.
    for (const auto& p : aDatasXML)
        if (p.first.section(u':', -1) == QLatin1String("FAULTSTRING"))
            cFaultString = p.second;

    // A query counts as answered when any ResultadoConsulta was read. The other kinds count as
    // answered when the header has an EstadoEnvio. An answered reply leaves cErrorRespuesta empty.
    const bool lContesta = esConsulta() ? oCabecera.lHayResultadoConsulta : !oCabecera.EstadoEnvio.isEmpty();
    if (lContesta)
        return;
    // The HTTP code is only shown when it is positive.
    const QString cHttp = nHttp_ > 0 ? QStringLiteral(" (HTTP %1)").arg(nHttp_) : QString();
    if (!cFaultString.isEmpty())
        cErrorRespuesta = QStringLiteral("La AEAT ha devuelto un error:\r\n") + cFaultString;
    else if (lXmlMalo_ || !lSobre_)
        cErrorRespuesta = QStringLiteral("La respuesta de la AEAT no es un mensaje SOAP") + cHttp;
    else
        cErrorRespuesta = QStringLiteral("La respuesta de la AEAT no trae el estado del envío") + cHttp;
}

void TRespuestaSII::aplana(const QByteArray& xml)
{
    // An oversized reply is not parsed at all: it gives no pairs and is marked as bad XML.
    if (xml.size() > MAX_RESPUESTA) {
        lXmlMalo_ = true;
        return;
    }
    QXmlStreamReader r(xml);
    // The root is pushed as -1, so the envelope itself gets no pair and its loose text is dropped.
    QList<qsizetype> pila; // index of each open element's pair, -1 for the root
    int nProfundidad = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            // No document type: nothing the agency sends has one, and its
            // entities are the classic way to make a reader misbehave.
            lXmlMalo_ = true;
            aDatasXML.clear();
            return;
        case QXmlStreamReader::StartElement: {
            ++nProfundidad;
            if (nProfundidad == 1) {
                lSobre_ = r.namespaceUri() == sii::NS_SOAP && r.name() == QLatin1String("Envelope");
                pila.append(-1);
                break;
            }
            const QString pre = prefijoCanonico(r.namespaceUri(), r.prefix());
            // For example, an EstadoEnvio element in the response namespace becomes
            // "SIIR:ESTADOENVIO". An element with no prefix and an unknown namespace becomes just
            // "NAME".
            const QString nombre = (pre.isEmpty() ? QString() : pre + u':') + r.name().toString().toUpper();
            aDatasXML.append({nombre, QString()});
            pila.append(aDatasXML.size() - 1);
            break;
        }
        case QXmlStreamReader::Characters:
            // Text goes only to the innermost open element. Whitespace-only chunks are skipped,
            // and text split across several chunks is joined.
            if (!pila.isEmpty() && pila.last() >= 0 && !r.isWhitespace())
                aDatasXML[pila.last()].second += r.text();
            break;
        case QXmlStreamReader::EndElement:
            if (!pila.isEmpty()) {
                const qsizetype i = pila.takeLast();
                if (i >= 0) {
                    // An element with no text gets "NIL", so an empty value can be told apart from
                    // a missing element. The record reader turns "NIL" back into an empty string.
                    aDatasXML[i].second = aDatasXML[i].second.trimmed();
                    if (aDatasXML[i].second.isEmpty())
                        aDatasXML[i].second = QStringLiteral("NIL");
                }
            }
            --nProfundidad;
            break;
        default: break;
        }
    }
    // A reply that breaks partway through also loses the pairs already read.
    if (r.hasError()) {
        // A page that is not XML gives no pairs at all.
        lXmlMalo_ = true;
        aDatasXML.clear();
    }
    // Bad XML is never taken for an envelope, so it gets the "not a SOAP message" text.
    if (lXmlMalo_)
        lSobre_ = false;
}

void TRespuestaSII::leeCabecera()
{
    // The header ends where the first record starts: a record's own CSV or
    // state must not take the place of the header's.
    const QString comienza = inicioRegistro();
    for (const auto& [n, t] : aDatasXML) {
        if (n == comienza)
            break;
        if (n == QLatin1String("SIILRRC:RESULTADOCONSULTA")) {
            oCabecera.lHayResultadoConsulta = true;
            // The ConDatos comparison ignores case.
            oCabecera.lConsultaconDatos = t.toUpper() == QLatin1String("CONDATOS");
        } else if (n == QLatin1String("SIIR:ESTADOENVIO"))
            oCabecera.EstadoEnvio = t.toUpper();
        else if (n == QLatin1String("SII:TIPOCOMUNICACION"))
            oCabecera.tipoComunicacion = t;
        else if (n == QLatin1String("SII:TIMESTAMPPRESENTACION"))
            oCabecera.timeStamp = t;
        else if (n == QLatin1String("SII:IDVERSIONSII"))
            oCabecera.idVersion = t;
        else if (n == QLatin1String("SIIR:CSV"))
            oCabecera.CSV = t;
        else if (n == QLatin1String("SII:NIFPRESENTADOR"))
            oCabecera.NIFpresentador = t;
    }
}

void TRespuestaSII::leeRegistros()
{
    const QString comienza = inicioRegistro();
    // Pairs before the first record start belong to no record and are skipped here.
    std::optional<TRegRespuestaSII> abierto;
    auto valor = [](const QString& t) { return t == QLatin1String("NIL") ? QString() : t; };
    for (const auto& [n, t] : aDatasXML) {
        if (n == comienza) {
            // Each new record start closes the previous record.
            if (abierto)
                cierra(*abierto);
            abierto = TRegRespuestaSII();
            continue;
        }
        if (!abierto)
            continue;
        TRegRespuestaSII& r = *abierto;
        if (n == QLatin1String("SIIR:ESTADOREGISTRO")) {
            r.EstadoEnvio = t.toUpper();
            // Submission replies say CORRECTO, while query replies say CORRECTA.
            r.lOk = r.EstadoEnvio == QLatin1String("CORRECTO");
        } else if (esConsulta() && n == QLatin1String("SIILRRC:ESTADOREGISTRO")) {
            r.EstadoEnvio = t.toUpper();
            r.lOk = r.EstadoEnvio == QLatin1String("CORRECTA");
        } else if (!esCobros() && n == QLatin1String("SII:NUMSERIEFACTURAEMISOR"))
            r.nFra = valor(t);
        else if (esCobros() && n == QLatin1String("SII:NOMBRERAZON"))
            r.nombrerazon = valor(t);
        else if (n == QLatin1String("SII:NIF") || n == QLatin1String("SII:ID"))
            r.nif = valor(t);
        else if (!esConsulta() && n == QLatin1String("SIIR:REGISTRODUPLICADO"))
            r.lDuplicado = true;
        else if (!esConsulta() && r.lDuplicado && n == QLatin1String("SII:ESTADOREGISTRO"))
            r.EstadoDuplicado = t.toUpper();
        else if (!esConsulta() && n == QLatin1String("SIIR:CSV"))
            r.idCSV = valor(t);
        else if (esConsulta() && n == QLatin1String("SII:CSV"))
            r.idCSV = valor(t);
        else if (tipo == TipoPaqueteSII::ConsFrasEmitidas && n == QLatin1String("SIILRRC:IMPORTETOTAL"))
            r.ConsultaImporteTotal = TDecimal::val(t);
        else if (tipo == TipoPaqueteSII::ConsFrasRecibidas &&
                 (n == QLatin1String("SII:BASEIMPONIBLE") || n == QLatin1String("SIILRRC:CUOTADEDUCIBLE")))
            r.ConsultaImporteTotal += TDecimal::val(t);
        else if (n == QLatin1String("SIIR:CODIGOERRORREGISTRO"))
            r.codError = valor(t);
        else if (n == QLatin1String("SIIR:DESCRIPCIONERRORREGISTRO"))
            r.descError = valor(t);
    }
    // Unlike the records before it, the last one is kept only if it has its invoice number, or its
    // name for cash collections.
    if (abierto && !(esCobros() ? abierto->nombrerazon : abierto->nFra).isEmpty())
        cierra(*abierto);
}

void TRespuestaSII::cierra(TRegRespuestaSII& r)
{
    // A record without its own CSV takes the header's CSV and counts as accepted, unless its state
    // is INCORRECTO or INCORRECTA. For example, a state of "ACEPTADOCONERRORES" together with a
    // header CSV gives lOk true.
    if (r.idCSV.isEmpty() && !oCabecera.CSV.isEmpty() && r.EstadoEnvio != QLatin1String("INCORRECTO") &&
        r.EstadoEnvio != QLatin1String("INCORRECTA")) {
        r.idCSV = oCabecera.CSV;
        r.lOk = true;
    }
    aORegistro.append(r);
    // Errors are named by invoice number, or by "nif - name" for cash collections.
    if (!r.codError.isEmpty())
        aErrores.append({esCobros() ? r.nif + QStringLiteral(" - ") + r.nombrerazon : r.nFra, r.EstadoEnvio, r.codError,
                         r.descError});
}

QString TRespuestaSII::textoDepuracion() const
{
    QString s;
    // Every pair goes out in document order, including the "NIL" markers, so the dump shows what
    // the readers matched against.
    for (const auto& [n, t] : aDatasXML)
        s += QStringLiteral("Nombre y Data: ") + n + QStringLiteral(" -- ") + t + QStringLiteral("\r\n");
    return s;
}

QString TRespuestaSII::getErroresTxt() const
{
    QString s;
    for (const TErrorRespuestaSII& e : aErrores) {
        // PADR widens the name column to 50 characters for customers and to 20 for invoice
        // numbers.
        s += esCobros() ? QStringLiteral("Cliente: ") + PADR(e.cQuien, 50)
                        : QStringLiteral("Nº Fra: ") + PADR(e.cQuien, 20);
        s += QStringLiteral("\t Resultado Envio: ") + PADR(e.cEstado, 20) + QStringLiteral("\t * Error: ") + e.cCodigo +
             QStringLiteral(" --> ") + e.cDescripcion + QStringLiteral("\r\n");
    }
    return s;
}
