#include "tax/TPaqueteSII.h"

#include <QXmlStreamWriter>

namespace sii {

QString fechaSII(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

QString mesSII(int nMes)
{
    return QStringLiteral("%1").arg(nMes, 2, 10, QChar(u'0'));
}

QString importeSII(const TDecimal& n)
{
    return n.round(2).toString(2);
}

QString claveDeReferencia(const QString& cRefer)
{
    if (cRefer.left(4).toUpper() == QLatin1String("SII-") && cRefer.size() >= 6)
        return cRefer.mid(4, 2);
    return QStringLiteral("01");
}

bool primerSemestre2017(const QDate& d)
{
    return d >= QDate(2017, 1, 1) && d <= QDate(2017, 6, 30);
}

void abreSobreSOAP(QXmlStreamWriter& w, std::initializer_list<std::pair<QString, QString>> aNs)
{
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeNamespace(NS_SOAP, QStringLiteral("soapenv"));
    for (const auto& [cUri, cPrefijo] : aNs)
        w.writeNamespace(cUri, cPrefijo);
    w.writeStartElement(NS_SOAP, QStringLiteral("Envelope"));
    w.writeEmptyElement(NS_SOAP, QStringLiteral("Header"));
    w.writeStartElement(NS_SOAP, QStringLiteral("Body"));
}

} // namespace sii

namespace {

const TDecimal UN_CENTIMO = TDecimal::val(QStringLiteral("0.01"));

void texto(QXmlStreamWriter& w, const QString& ns, const QString& nombre, const QString& valor)
{
    w.writeTextElement(ns, nombre, valor);
}

void tx(QXmlStreamWriter& w, const QString& nombre, const QString& valor)
{
    w.writeTextElement(sii::NS_INFORMACION, nombre, valor);
}

void periodo(QXmlStreamWriter& w, int nEjercicio, const QString& cPeriodo)
{
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("PeriodoLiquidacion"));
    tx(w, QStringLiteral("Ejercicio"), QString::number(nEjercicio));
    tx(w, QStringLiteral("Periodo"), cPeriodo);
    w.writeEndElement();
}

void contraparte(QXmlStreamWriter& w, const QString& ns, const QString& cNombre, const QString& cNif)
{
    w.writeStartElement(ns, QStringLiteral("Contraparte"));
    tx(w, QStringLiteral("NombreRazon"), cNombre);
    tx(w, QStringLiteral("NIF"), cNif);
    w.writeEndElement();
}

void idFactura(QXmlStreamWriter& w, const QString& cNifEmisor, const QString& cNumero, const QString& cFecha)
{
    w.writeStartElement(sii::NS_SUMINISTRO_LR, QStringLiteral("IDFactura"));
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("IDEmisorFactura"));
    tx(w, QStringLiteral("NIF"), cNifEmisor);
    w.writeEndElement();
    tx(w, QStringLiteral("NumSerieFacturaEmisor"), cNumero);
    tx(w, QStringLiteral("FechaExpedicionFacturaEmisor"), cFecha);
    w.writeEndElement();
}

} // namespace

// ---------------------------------------------------------------- records

void TFraEmitidaSII::addIvaRec(const TDecimal& nTipo, const TDecimal& nBase, const TDecimal& nCuota,
                               const TDecimal& nTipoRE, const TDecimal& nCuotaRE)
{
    aIVA.append({nTipo, nBase, nCuota, nTipoRE, nCuotaRE});
}

void TFraEmitidaSII::rellenaFactura(const QString& cNif, const QString& cNombre, const QDate& dPeriodo)
{
    cNifContrap = cNif.trimmed();
    cNombreContrap = cNombre.trimmed();
    cTipoFactura = cNifContrap.isEmpty() ? QStringLiteral("F2") : QStringLiteral("F1");
    cNumSerieFacturaEmisor = fra_numero;
    nEjercicio = dPeriodo.year();
    cPeriodo = sii::mesSII(dPeriodo.month());
    dFechaExpedicionFacturaEmisor = sii::fechaSII(fra_fecha);
}

void TFraEmitidaSII::create()
{
    rellenaFactura(cliente_nif, cliente_rsocial, fra_fecha);
}

QList<TLineaIVA> TFraEmitidaSII::lineasDeclarables() const
{
    QList<TLineaIVA> l;
    for (const TLineaIVA& x : aIVA)
        if (x.nBase.abs() > UN_CENTIMO)
            l.append(x);
    return l;
}

bool TFraEmitidaSII::puedeEscribirse() const
{
    return !lineasDeclarables().isEmpty();
}

QString TFraEmitidaSII::errorNoEscribible() const
{
    return QStringLiteral("Error Factura Emitida: ") + cNumSerieFacturaEmisor + QStringLiteral("\r\n") +
           sii::NO_TIENE_IVA;
}

TDecimal TFraEmitidaSII::getTotalFra() const
{
    TDecimal t;
    for (const TLineaIVA& x : aIVA)
        t += x.nBase + x.nCuota + x.nCuotaRE;
    return t;
}

void TFraEmitidaSII::toXML(QXmlStreamWriter& w) const
{
    const QString clave =
        sii::primerSemestre2017(fra_fecha) ? QStringLiteral("16") : ClaveRegimenEspecialOTrascendencia;
    w.writeStartElement(sii::NS_SUMINISTRO_LR, QStringLiteral("RegistroLRFacturasEmitidas"));
    periodo(w, nEjercicio, cPeriodo);
    idFactura(w, oPaqueteSII->cNifTitular, cNumSerieFacturaEmisor, dFechaExpedicionFacturaEmisor);
    w.writeStartElement(sii::NS_SUMINISTRO_LR, QStringLiteral("FacturaExpedida"));
    tx(w, QStringLiteral("TipoFactura"), cTipoFactura);
    tx(w, QStringLiteral("ClaveRegimenEspecialOTrascendencia"), clave);
    tx(w, QStringLiteral("ImporteTotal"), sii::importeSII(getTotalFra()));
    tx(w, QStringLiteral("DescripcionOperacion"), sii::DESCRIPCION_VENTA);
    if (cTipoFactura == QLatin1String("F1"))
        contraparte(w, sii::NS_INFORMACION, cNombreContrap, cNifContrap);
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("TipoDesglose"));
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("DesgloseFactura"));
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("Sujeta"));
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("NoExenta"));
    tx(w, QStringLiteral("TipoNoExenta"), QStringLiteral("S1"));
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("DesgloseIVA"));
    for (const TLineaIVA& x : lineasDeclarables()) {
        w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("DetalleIVA"));
        tx(w, QStringLiteral("TipoImpositivo"), sii::importeSII(x.nTipo));
        tx(w, QStringLiteral("BaseImponible"), sii::importeSII(x.nBase));
        tx(w, QStringLiteral("CuotaRepercutida"), sii::importeSII(x.nCuota));
        if (!x.nCuotaRE.round(2).isZero()) {
            tx(w, QStringLiteral("TipoRecargoEquivalencia"), sii::importeSII(x.nTipoRE));
            tx(w, QStringLiteral("CuotaRecargoEquivalencia"), sii::importeSII(x.nCuotaRE));
        }
        w.writeEndElement();
    }
    w.writeEndElement(); // DesgloseIVA
    w.writeEndElement(); // NoExenta
    w.writeEndElement(); // Sujeta
    w.writeEndElement(); // DesgloseFactura
    w.writeEndElement(); // TipoDesglose
    w.writeEndElement(); // FacturaExpedida
    w.writeEndElement(); // RegistroLRFacturasEmitidas
}

void TFraRecibidaSII::create()
{
    rellenaFactura(provee_nif, provee_rsocial, fra_fregistro);
    FechaRegContable = sii::fechaSII(fra_fregistro);
}

bool TFraRecibidaSII::puedeEscribirse() const
{
    return ClaveRegimenEspecialOTrascendencia == QLatin1String("02") || !lineasDeclarables().isEmpty();
}

QString TFraRecibidaSII::errorNoEscribible() const
{
    return QStringLiteral("Error Factura Recibida: ") + cNumSerieFacturaEmisor + QStringLiteral("\r\n") +
           sii::NO_TIENE_IVA;
}

QString TFraRecibidaSII::claveEscrita() const
{
    return sii::primerSemestre2017(fra_fregistro) ? QStringLiteral("14") : ClaveRegimenEspecialOTrascendencia;
}

TDecimal TFraRecibidaSII::getTotalIVAFra() const
{
    if (ClaveRegimenEspecialOTrascendencia == QLatin1String("02"))
        return ImporteCompensacionREAGYP;
    TDecimal t;
    for (const TLineaIVA& x : aIVA)
        t += x.nCuota;
    return t;
}

void TFraRecibidaSII::toXML(QXmlStreamWriter& w) const
{
    const bool lREAGYP = ClaveRegimenEspecialOTrascendencia == QLatin1String("02");
    w.writeStartElement(sii::NS_SUMINISTRO_LR, QStringLiteral("RegistroLRFacturasRecibidas"));
    periodo(w, nEjercicio, cPeriodo);
    idFactura(w, cNifContrap, cNumSerieFacturaEmisor, dFechaExpedicionFacturaEmisor);
    w.writeStartElement(sii::NS_SUMINISTRO_LR, QStringLiteral("FacturaRecibida"));
    tx(w, QStringLiteral("TipoFactura"), cTipoFactura);
    tx(w, QStringLiteral("FechaOperacion"), dFechaExpedicionFacturaEmisor);
    tx(w, QStringLiteral("ClaveRegimenEspecialOTrascendencia"), claveEscrita());
    tx(w, QStringLiteral("DescripcionOperacion"),
       ClaveRegimenEspecialOTrascendencia.startsWith(QLatin1String("12")) ? sii::DESCRIPCION_ALQUILER
                                                                          : sii::DESCRIPCION_COMPRA);
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("DesgloseFactura"));
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("DesgloseIVA"));
    if (lREAGYP) {
        w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("DetalleIVA"));
        tx(w, QStringLiteral("BaseImponible"), sii::importeSII(baseImponibleREAGYP));
        tx(w, QStringLiteral("PorcentCompensacionREAGYP"), PorcentCompensacionREAGYP.round(2).toString(2));
        tx(w, QStringLiteral("ImporteCompensacionREAGYP"), sii::importeSII(ImporteCompensacionREAGYP));
        w.writeEndElement();
    } else {
        for (const TLineaIVA& x : lineasDeclarables()) {
            w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("DetalleIVA"));
            tx(w, QStringLiteral("TipoImpositivo"), sii::importeSII(x.nTipo));
            tx(w, QStringLiteral("BaseImponible"), sii::importeSII(x.nBase));
            tx(w, QStringLiteral("CuotaSoportada"), sii::importeSII(x.nCuota));
            w.writeEndElement();
        }
    }
    w.writeEndElement(); // DesgloseIVA
    w.writeEndElement(); // DesgloseFactura
    if (cTipoFactura == QLatin1String("F1"))
        contraparte(w, sii::NS_INFORMACION, cNombreContrap, cNifContrap);
    tx(w, QStringLiteral("FechaRegContable"), FechaRegContable);
    tx(w, QStringLiteral("CuotaDeducible"), sii::importeSII(getTotalIVAFra()));
    w.writeEndElement(); // FacturaRecibida
    w.writeEndElement(); // RegistroLRFacturasRecibidas
}

void TCobroMetalicoSII::create()
{
    cNifContrap = cliente_nif.trimmed();
    cNombreContrap = cliente_rsocial.trimmed();
    nEjercicio = nEjercicioCobro;
    cPeriodo = QStringLiteral("0A");
}

void TCobroMetalicoSII::toXML(QXmlStreamWriter& w) const
{
    w.writeStartElement(sii::NS_SUMINISTRO_LR, QStringLiteral("RegistroLRCobrosMetalico"));
    periodo(w, nEjercicioCobro, QStringLiteral("0A"));
    contraparte(w, sii::NS_SUMINISTRO_LR, cNombreContrap, cNifContrap);
    texto(w, sii::NS_SUMINISTRO_LR, QStringLiteral("ImporteTotal"), sii::importeSII(nTotalCobro));
    w.writeEndElement();
}

// ---------------------------------------------------------------- package

TPaqueteSII::TPaqueteSII(TipoPaqueteSII tipo, const QString& cNif, const QString& cNombre, const QString& cNifRep)
    : cNifTitular(cNif.trimmed()), cNombreTitular(cNombre.trimmed()), cNifRepTitular(cNifRep.trimmed()), tipo_(tipo)
{
    // Rate and its surcharge, in the order a line looks for its bucket.
    static const char* const tipos[][2] = {{"21", "5.2"}, {"10", "1.4"}, {"4", "0.5"}, {"0", "0"},
                                           {"5", "0.62"}, {"2", "0.26"}, {"7.5", "1"}};
    for (const auto& t : tipos)
        aCubetas.append({TDecimal::val(QString::fromLatin1(t[0])), TDecimal::val(QString::fromLatin1(t[1])), {}, {}, {}});
}

TPaqueteSII::~TPaqueteSII() = default;

void TPaqueteSII::add(std::unique_ptr<TFraEmitidaSII> oFra)
{
    for (const TLineaIVA& x : oFra->aIVA)
        for (TCubetaIVA& c : aCubetas)
            if (c.nTipo == x.nTipo.round(2)) {
                c.nBase += x.nBase;
                c.nCuota += x.nCuota;
                c.nCuotaRE += x.nCuotaRE;
                break;
            }
    oFra->oPaqueteSII = this;
    aFras.push_back(std::move(oFra));
}

QStringList TPaqueteSII::aRechazadas() const
{
    QStringList l;
    for (const auto& f : aFras)
        if (!f->puedeEscribirse())
            l << f->errorNoEscribible();
    return l;
}

QList<const TFraEmitidaSII*> TPaqueteSII::aEnviables() const
{
    QList<const TFraEmitidaSII*> l;
    for (const auto& f : aFras)
        if (f->puedeEscribirse())
            l << f.get();
    return l;
}

QString TPaqueteSII::elementoCuerpo() const
{
    switch (tipo_) {
    case TipoPaqueteSII::AltaFrasEmitidas: return QStringLiteral("SuministroLRFacturasEmitidas");
    case TipoPaqueteSII::ConsFrasEmitidas: return QStringLiteral("ConsultaLRFacturasEmitidas");
    case TipoPaqueteSII::AltaFrasRecibidas: return QStringLiteral("SuministroLRFacturasRecibidas");
    case TipoPaqueteSII::ConsFrasRecibidas: return QStringLiteral("ConsultaLRFacturasRecibidas");
    case TipoPaqueteSII::AltaCobrosMetalico: return QStringLiteral("SuministroLRCobrosMetalico");
    }
    return {};
}

QString TPaqueteSII::rutaServicio() const
{
    switch (tipo_) {
    case TipoPaqueteSII::AltaFrasEmitidas:
    case TipoPaqueteSII::ConsFrasEmitidas: return QStringLiteral("/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP");
    case TipoPaqueteSII::AltaFrasRecibidas:
    case TipoPaqueteSII::ConsFrasRecibidas: return QStringLiteral("/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP");
    case TipoPaqueteSII::AltaCobrosMetalico: return QStringLiteral("/wlpl/SSII-FACT/ws/pm/SiiFactCMV1SOAP");
    }
    return {};
}

QString TPaqueteSII::mensajeFin() const
{
    if (!lMsgFin)
        return {};
    switch (tipo_) {
    case TipoPaqueteSII::AltaFrasEmitidas: return QStringLiteral("Fin transmisión Alta de Facturas Emitidas");
    case TipoPaqueteSII::ConsFrasEmitidas: return QStringLiteral("Fin recepción consulta de Facturas Emitidas");
    case TipoPaqueteSII::AltaFrasRecibidas: return QStringLiteral("Fin transmisión Alta de Facturas Recibidas");
    case TipoPaqueteSII::ConsFrasRecibidas: return {};
    case TipoPaqueteSII::AltaCobrosMetalico: return QStringLiteral("Fin transmisión Alta de Cobros en Metálico");
    }
    return {};
}

void TPaqueteSII::escribeCabecera(QXmlStreamWriter& w) const
{
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("Cabecera"));
    tx(w, QStringLiteral("IDVersionSii"), sii::VERSION);
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("Titular"));
    tx(w, QStringLiteral("NombreRazon"), cNombreTitular);
    tx(w, QStringLiteral("NIF"), cNifTitular);
    w.writeEndElement();
    if (!esConsulta())
        tx(w, QStringLiteral("TipoComunicacion"), QStringLiteral("A0"));
    w.writeEndElement();
}

QByteArray TPaqueteSII::toXML() const
{
    QByteArray salida;
    QXmlStreamWriter w(&salida);
    const QString nsCuerpo = esConsulta() ? sii::NS_CONSULTA_LR : sii::NS_SUMINISTRO_LR;
    sii::abreSobreSOAP(w, {{nsCuerpo, QStringLiteral("siiLR")}, {sii::NS_INFORMACION, QStringLiteral("sii")}});
    w.writeStartElement(nsCuerpo, elementoCuerpo());
    escribeCabecera(w);
    if (esConsulta()) {
        w.writeStartElement(nsCuerpo, QStringLiteral("FiltroConsulta"));
        periodo(w, nEjercicio, cPeriodo);
        if (!consultaFra.isEmpty()) {
            w.writeStartElement(nsCuerpo, QStringLiteral("IDFactura"));
            tx(w, QStringLiteral("NumSerieFacturaEmisor"), consultaFra);
            w.writeEndElement();
        } else if (consultaDia.isValid()) {
            w.writeStartElement(nsCuerpo, QStringLiteral("IDFactura"));
            tx(w, QStringLiteral("FechaExpedicionFacturaEmisor"),
               QStringLiteral("%1-%2-%3").arg(consultaDia.day(), 2, 10, QChar(u'0')).arg(cPeriodo).arg(nEjercicio));
            w.writeEndElement();
        }
        w.writeEndElement();
    } else {
        for (const TFraEmitidaSII* f : aEnviables())
            f->toXML(w);
    }
    w.writeEndElement(); // kind
    w.writeEndElement(); // Body
    w.writeEndElement(); // Envelope
    w.writeEndDocument();
    return salida;
}

QString TPaqueteSII::ivaToString() const
{
    // Summary order differs from the lookup order: 21, 10, 5, 4, 0, 2, 7.5.
    static const int orden[] = {0, 1, 4, 2, 3, 5, 6};
    QString s;
    for (int i : orden) {
        const TCubetaIVA& c = aCubetas[i];
        if (c.nBase.round(2).isZero())
            continue;
        s += QStringLiteral("Base al ") + TRANSFORMNUM(c.nTipo, QStringLiteral("99.99")) + QStringLiteral(" %IVA: ") +
             TRANSFORMNUM(c.nBase, QStringLiteral("99,999,999.99")) + QStringLiteral("€ Importe IVA: ") +
             TRANSFORMNUM(c.nCuota, QStringLiteral("9,999,999.99")) + QStringLiteral("€\t");
        const QString re = TRANSFORMNUM(c.nTipoRE, QStringLiteral("99.99")) + QStringLiteral(" %REQ Importe: ") +
                           TRANSFORMNUM(c.nCuotaRE, QStringLiteral("99,999.99")) + QStringLiteral("€");
        const bool lHayRE = !c.nCuotaRE.round(2).isZero();
        if (i == 0 && lHayRE)
            s += QStringLiteral("\t") + re;
        else if ((i == 1 || i == 2) && lHayRE)
            s += QStringLiteral("\n") + re;
        else if ((i == 4 || i == 5 || i == 6) && !c.nTipoRE.isZero())
            s += QStringLiteral("\n") + re;
        s += QStringLiteral("\r\n\r\n");
    }
    return s;
}
