/*
 * Builds the SOAP requests that send issued invoices, received invoices and cash collections to
 * the tax agency's SII services, or query them. The helpers in sii format dates, periods, amounts,
 * names, numbers and tax ids as the requests want them. Each record kind fills its fields from its
 * source data in create, states in motivoNoDeclarable why it cannot be declared, and writes its
 * own record element. TPaqueteSII owns the records and adds each one's VAT lines to the summary
 * buckets at the moment add is called, so later changes to a record are not counted. Its toXML
 * writes the envelope, the header, and then either the query filter or every record that can be
 * written.
 */
#include "tax/TPaqueteSII.h"

#include "base/TCadenas.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace sii {

// Gives day-month-year with zero padding, so the 5th of March of year Y becomes "05-03-Y". An
// invalid date gives an empty string, which motivoFactura treats as FECHA_NO_VALIDA.
QString fechaSII(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

// Pads the month to two digits, so 3 gives "03". This text becomes Periodo and, in a one-day
// query, the month part of the date.
QString mesSII(int nMes)
{
    return QStringLiteral("%1").arg(nMes, 2, 10, QChar(u'0'));
}

QString importeSII(const TDecimal& n)
{
    // Rounds to two decimals before formatting, so the written amount always has two decimals:
    // 12.5 gives "12.50".
    return n.round(2).toString(2);
}

QString claveDeReferencia(const QString& cRefer)
{
    // The "SII-" prefix is matched in any letter case, and the size test makes sure two characters
    // follow it. "sii-07x" gives "07". "SII-0" (5 characters), or any text without the prefix,
    // falls back to "01".
    if (cRefer.left(4).toUpper() == QLatin1String("SII-") && cRefer.size() >= 6)
        return cRefer.mid(4, 2);
    return QStringLiteral("01");
}

bool primerSemestre2017(const QDate& d)
{
    // Both ends are inclusive, so 1 January and 30 June of 2017 are both inside.
    return d >= QDate(2017, 1, 1) && d <= QDate(2017, 6, 30);
}

bool claveValida(const QString& cClave)
{
    // Accepts exactly two characters from "01" to "17": "1", "00" and "18" all fail.
    static const QRegularExpression re(QStringLiteral("^(0[1-9]|1[0-7])$"));
    return re.match(cClave).hasMatch();
}

bool numeroValido(const QString& cNumero)
{
    // The number must not be blank and must come out of LEFTCAR(…, 60) and UNALINEA unchanged. A
    // number that either of them would change is refused rather than altered.
    return !cNumero.trimmed().isEmpty() && LEFTCAR(cNumero, 60) == cNumero && UNALINEA(cNumero) == cNumero;
}

QString nombreSII(const QString& cNombre)
{
    // Trims again after the cut, because cutting at 120 characters can leave trailing spaces.
    return LEFTCAR(UNALINEA(cNombre).trimmed(), 120).trimmed();
}

TIdFiscalSII idFiscal(const QString& cTexto)
{
    // Country prefixes of EU VAT numbers and the country the agency's list
    // gives them (Greece writes EL).
    static const char* const aUE[][2] = {
        {"AT", "AT"}, {"BE", "BE"}, {"BG", "BG"}, {"CY", "CY"}, {"CZ", "CZ"}, {"DE", "DE"}, {"DK", "DK"},
        {"EE", "EE"}, {"EL", "GR"}, {"FI", "FI"}, {"FR", "FR"}, {"HR", "HR"}, {"HU", "HU"}, {"IE", "IE"},
        {"IT", "IT"}, {"LT", "LT"}, {"LU", "LU"}, {"LV", "LV"}, {"MT", "MT"}, {"NL", "NL"}, {"PL", "PL"},
        {"PT", "PT"}, {"RO", "RO"}, {"SE", "SE"}, {"SI", "SI"}, {"SK", "SK"},
    };
    static const QRegularExpression reNif(QStringLiteral("^([A-Z][0-9]{7}[A-Z]|[0-9]{8}[A-Z]|[A-Z][0-9]{8})$"));
    TIdFiscalSII r;
    // Keeps the trimmed original in cTexto, so rejection messages quote what the user typed and
    // not the cleaned code.
    r.cTexto = cTexto.trimmed();
    QString c;
    bool lOtros = false; // a character that is no letter, digit or separator
    // Keeps only A–Z and 0–9 from the upper-cased text and skips spaces and the separators - . /
    // _. For example, " b-1234567.8 " becomes "B12345678".
    for (const QChar x : r.cTexto.toUpper()) {
        if ((x >= u'A' && x <= u'Z') || (x >= u'0' && x <= u'9'))
            c += x;
        else if (!(x.isSpace() || x == u'-' || x == u'.' || x == u'/' || x == u'_'))
            lOtros = true;
    }
    // Empty text, or text made only of separators, returns with the class r starts with. The
    // callers compare that class against Vacio.
    if (c.isEmpty() && !lOtros)
        return r;
    // From here on, any exit that does not set another class leaves the id as NoValido.
    r.clase = TIdFiscalSII::NoValido;
    // Any other character, such as an accented letter, rejects the whole id; it is not dropped
    // silently.
    if (lOtros)
        return r;
    // Removes "ES" only when exactly 9 characters follow it, so "ES12345678Z" is checked as
    // "12345678Z".
    if (c.size() == 11 && c.startsWith(QLatin1String("ES")))
        c = c.mid(2);
    // A Spanish id is a letter, 7 digits and a letter; or 8 digits and a letter; or a letter and 8
    // digits. "B12345678" matches the third form.
    if (reNif.match(c).hasMatch()) {
        r.clase = TIdFiscalSII::Nif;
        r.cNif = c;
        return r;
    }
    // The 4–20 length limit applies only to ids that are not Spanish.
    if (c.size() < 4 || c.size() > 20)
        return r;
    // A foreign id is accepted only when it starts with one of the listed prefixes. The whole
    // code, prefix included, is sent as ID. "EL123456789" gets country GR, while "US123456" stays
    // NoValido.
    for (const auto& [cPrefijo, cPais] : aUE)
        if (c.startsWith(QLatin1String(cPrefijo))) {
            r.clase = TIdFiscalSII::Otro;
            r.cPais = QLatin1String(cPais);
            r.cIdType = QStringLiteral("02");
            r.cId = c;
            break;
        }
    return r;
}

// Leaves Envelope and Body open. The caller writes its own elements and then must close both, as
// TPaqueteSII::toXML does at its end.
void abreSobreSOAP(QXmlStreamWriter& w, std::initializer_list<std::pair<QString, QString>> aNs)
{
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument(QStringLiteral("1.0"));
    // The namespaces are declared before the first start element, so they are declared on Envelope
    // and the prefixes apply to the whole document.
    w.writeNamespace(NS_SOAP, QStringLiteral("soapenv"));
    for (const auto& [cUri, cPrefijo] : aNs)
        w.writeNamespace(cUri, cPrefijo);
    w.writeStartElement(NS_SOAP, QStringLiteral("Envelope"));
    w.writeEmptyElement(NS_SOAP, QStringLiteral("Header"));
    w.writeStartElement(NS_SOAP, QStringLiteral("Body"));
}

} // namespace sii

namespace {

void texto(QXmlStreamWriter& w, const QString& ns, const QString& nombre, const QString& valor)
{
    w.writeTextElement(ns, nombre, valor);
}

// Shorthand for elements in NS_INFORMACION. Elements in other namespaces go through texto.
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

// A Spanish tax id as NIF, a foreign one as IDOtro.
void identificacion(QXmlStreamWriter& w, const TIdFiscalSII& id)
{
    // Every class except Otro is written as a NIF element with cNif. Records with a NoValido id
    // are held back by motivoNoDeclarable before they reach this point.
    if (id.clase != TIdFiscalSII::Otro) {
        tx(w, QStringLiteral("NIF"), id.cNif);
        return;
    }
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("IDOtro"));
    tx(w, QStringLiteral("CodigoPais"), id.cPais);
    tx(w, QStringLiteral("IDType"), id.cIdType);
    tx(w, QStringLiteral("ID"), id.cId);
    w.writeEndElement();
}

void contraparte(QXmlStreamWriter& w, const QString& ns, const QString& cNombre, const TIdFiscalSII& id)
{
    w.writeStartElement(ns, QStringLiteral("Contraparte"));
    tx(w, QStringLiteral("NombreRazon"), sii::nombreSII(cNombre));
    identificacion(w, id);
    w.writeEndElement();
}

// For issued invoices the issuer is the package holder; for received invoices it is the supplier.
void idFactura(QXmlStreamWriter& w, const TIdFiscalSII& oEmisor, const QString& cNumero, const QString& cFecha)
{
    w.writeStartElement(sii::NS_SUMINISTRO_LR, QStringLiteral("IDFactura"));
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("IDEmisorFactura"));
    identificacion(w, oEmisor);
    w.writeEndElement();
    tx(w, QStringLiteral("NumSerieFacturaEmisor"), cNumero);
    tx(w, QStringLiteral("FechaExpedicionFacturaEmisor"), cFecha);
    w.writeEndElement();
}

// Why an invoice's number, dates or counterpart keep it out; empty if none.
QString motivoFactura(const TFraEmitidaSII& f)
{
    // The first failing check is the reason given: the number, then the date, then the
    // counterpart's id.
    if (!sii::numeroValido(f.cNumSerieFacturaEmisor))
        return sii::NUMERO_NO_VALIDO;
    if (f.dFechaExpedicionFacturaEmisor.isEmpty())
        return sii::FECHA_NO_VALIDA;
    if (f.oIdContrap.clase == TIdFiscalSII::NoValido)
        return sii::NIF_NO_VALIDO.arg(f.oIdContrap.cTexto);
    return {};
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
    // An empty counterpart id is allowed here and gives type F2. Any other class, including
    // NoValido, gives F1.
    cNifContrap = cNif.trimmed();
    cNombreContrap = cNombre.trimmed();
    oIdContrap = sii::idFiscal(cNifContrap);
    cTipoFactura = oIdContrap.clase == TIdFiscalSII::Vacio ? QStringLiteral("F2") : QStringLiteral("F1");
    cNumSerieFacturaEmisor = fra_numero;
    // The year and period come from dPeriodo, not from the invoice date. A received invoice dated
    // in January but registered in February therefore goes in period 02.
    nEjercicio = dPeriodo.year();
    cPeriodo = sii::mesSII(dPeriodo.month());
    dFechaExpedicionFacturaEmisor = sii::fechaSII(fra_fecha);
}

void TFraEmitidaSII::create()
{
    rellenaFactura(cliente_nif, cliente_rsocial, fra_fecha);
    // A till invoice is F2 even when it carries a tax id, so toXML writes no counterpart for it.
    if (lTicket)
        cTipoFactura = QStringLiteral("F2");
}

QList<TLineaIVA> TFraEmitidaSII::lineasDeclarables() const
{
    // A base of one cent is a base: it is declared, as it is counted in
    // the invoice's total.
    QList<TLineaIVA> l;
    for (const TLineaIVA& x : aIVA)
        if (!x.nBase.round(2).isZero())
            l.append(x);
    return l;
}

QString TFraEmitidaSII::motivoNoDeclarable() const
{
    const QString m = motivoFactura(*this);
    if (!m.isEmpty())
        return m;
    // An invoice whose number, date and id are fine but whose lines all have zero bases is still
    // refused, with NO_TIENE_IVA.
    return lineasDeclarables().isEmpty() ? sii::NO_TIENE_IVA : QString();
}

QString TFraEmitidaSII::errorNoEscribible() const
{
    return QStringLiteral("Error Factura Emitida: ") + cNumSerieFacturaEmisor + QStringLiteral("\r\n") +
           motivoNoDeclarable();
}

TDecimal TFraEmitidaSII::getTotalFra() const
{
    TDecimal t;
    for (const TLineaIVA& x : lineasDeclarables())
        t += lExenta ? x.nBase : x.nBase + x.nCuota + x.nCuotaRE;
    return t;
}

void TFraEmitidaSII::toXML(QXmlStreamWriter& w) const
{
    // Any invoice dated in the first half of 2017 is sent with key 16, whatever key it stores.
    const QString clave =
        sii::primerSemestre2017(fra_fecha) ? QStringLiteral("16") : ClaveRegimenEspecialOTrascendencia;
    w.writeStartElement(sii::NS_SUMINISTRO_LR, QStringLiteral("RegistroLRFacturasEmitidas"));
    periodo(w, nEjercicio, cPeriodo);
    // Uses oPaqueteSII, which add sets. An invoice written outside a package has no holder to
    // read.
    idFactura(w, sii::idFiscal(oPaqueteSII->nifTitular()), cNumSerieFacturaEmisor, dFechaExpedicionFacturaEmisor);
    w.writeStartElement(sii::NS_SUMINISTRO_LR, QStringLiteral("FacturaExpedida"));
    tx(w, QStringLiteral("TipoFactura"), cTipoFactura);
    tx(w, QStringLiteral("ClaveRegimenEspecialOTrascendencia"), clave);
    tx(w, QStringLiteral("ImporteTotal"), sii::importeSII(getTotalFra()));
    tx(w, QStringLiteral("DescripcionOperacion"), sii::DESCRIPCION_VENTA);
    // Only F1 carries a counterpart; F2 invoices, tickets included, go without one.
    if (cTipoFactura == QLatin1String("F1"))
        contraparte(w, sii::NS_INFORMACION, cNombreContrap, oIdContrap);
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("TipoDesglose"));
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("DesgloseFactura"));
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("Sujeta"));
    // The exempt branch writes one DetalleExenta with the sum of the declarable bases and then
    // closes all seven open elements itself. Any element added above must also be closed here.
    if (lExenta) {
        TDecimal nBase;
        for (const TLineaIVA& x : lineasDeclarables())
            nBase += x.nBase;
        w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("Exenta"));
        w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("DetalleExenta"));
        tx(w, QStringLiteral("CausaExencion"), cCausaExencion);
        tx(w, QStringLiteral("BaseImponible"), sii::importeSII(nBase));
        w.writeEndElement(); // DetalleExenta
        w.writeEndElement(); // Exenta
        w.writeEndElement(); // Sujeta
        w.writeEndElement(); // DesgloseFactura
        w.writeEndElement(); // TipoDesglose
        w.writeEndElement(); // FacturaExpedida
        w.writeEndElement(); // RegistroLRFacturasEmitidas
        return;
    }
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("NoExenta"));
    tx(w, QStringLiteral("TipoNoExenta"), QStringLiteral("S1"));
    w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("DesgloseIVA"));
    for (const TLineaIVA& x : lineasDeclarables()) {
        w.writeStartElement(sii::NS_INFORMACION, QStringLiteral("DetalleIVA"));
        tx(w, QStringLiteral("TipoImpositivo"), sii::importeSII(x.nTipo));
        tx(w, QStringLiteral("BaseImponible"), sii::importeSII(x.nBase));
        tx(w, QStringLiteral("CuotaRepercutida"), sii::importeSII(x.nCuota));
        // The surcharge rate and amount are written only when the surcharge rounds to a non-zero
        // value.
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
    // The registration date sets the period and FechaRegContable. An invalid registration date
    // leaves FechaRegContable empty, which motivoNoDeclarable then rejects.
    rellenaFactura(provee_nif, provee_rsocial, fra_fregistro);
    FechaRegContable = sii::fechaSII(fra_fregistro);
}

QString TFraRecibidaSII::motivoNoDeclarable() const
{
    // The supplier identifies the invoice: without its tax id the agency
    // cannot take it.
    if (oIdContrap.clase == TIdFiscalSII::Vacio)
        return sii::FALTA_NIF_PROVEEDOR;
    // A received invoice then goes through the same number, date and id checks as an issued one,
    // and after that the registration date is checked.
    QString m = motivoFactura(*this);
    if (m.isEmpty() && FechaRegContable.isEmpty())
        m = sii::FECHA_NO_VALIDA;
    // The key test uses the key that will be written. In the first half of 2017 that is always 14,
    // so a bad stored key passes there. The message names the stored key.
    if (m.isEmpty() && !sii::claveValida(claveEscrita()))
        m = sii::CLAVE_NO_VALIDA.arg(ClaveRegimenEspecialOTrascendencia);
    if (!m.isEmpty())
        return m;
    // Key 02 needs no declarable VAT lines, because its breakdown comes from the compensation
    // fields.
    return ClaveRegimenEspecialOTrascendencia == QLatin1String("02") || !lineasDeclarables().isEmpty()
               ? QString()
               : sii::NO_TIENE_IVA;
}

QString TFraRecibidaSII::errorNoEscribible() const
{
    return QStringLiteral("Error Factura Recibida: ") + cNumSerieFacturaEmisor + QStringLiteral("\r\n") +
           motivoNoDeclarable();
}

QString TFraRecibidaSII::claveEscrita() const
{
    // Mirrors the issued-invoice rule: the date is the registration date, and the key for the
    // first half of 2017 is 14.
    return sii::primerSemestre2017(fra_fregistro) ? QStringLiteral("14") : ClaveRegimenEspecialOTrascendencia;
}

TDecimal TFraRecibidaSII::getTotalIVAFra() const
{
    // Under key 02 the deductible amount is the compensation amount; otherwise it is the sum of
    // the declarable lines' VAT.
    if (ClaveRegimenEspecialOTrascendencia == QLatin1String("02"))
        return ImporteCompensacionREAGYP;
    TDecimal t;
    for (const TLineaIVA& x : lineasDeclarables())
        t += x.nCuota;
    return t;
}

void TFraRecibidaSII::toXML(QXmlStreamWriter& w) const
{
    const bool lREAGYP = ClaveRegimenEspecialOTrascendencia == QLatin1String("02");
    w.writeStartElement(sii::NS_SUMINISTRO_LR, QStringLiteral("RegistroLRFacturasRecibidas"));
    periodo(w, nEjercicio, cPeriodo);
    idFactura(w, oIdContrap, cNumSerieFacturaEmisor, dFechaExpedicionFacturaEmisor);
    w.writeStartElement(sii::NS_SUMINISTRO_LR, QStringLiteral("FacturaRecibida"));
    tx(w, QStringLiteral("TipoFactura"), cTipoFactura);
    // FechaOperacion repeats the invoice's issue date.
    tx(w, QStringLiteral("FechaOperacion"), dFechaExpedicionFacturaEmisor);
    tx(w, QStringLiteral("ClaveRegimenEspecialOTrascendencia"), claveEscrita());
    // The description depends on the stored key, not on claveEscrita, so key 12 still picks the
    // rental text during the first half of 2017.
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
    // Every received invoice names its supplier, since motivoNoDeclarable already refused those
    // without an id.
    contraparte(w, sii::NS_INFORMACION, cNombreContrap, oIdContrap);
    tx(w, QStringLiteral("FechaRegContable"), FechaRegContable);
    tx(w, QStringLiteral("CuotaDeducible"), sii::importeSII(getTotalIVAFra()));
    w.writeEndElement(); // FacturaRecibida
    w.writeEndElement(); // RegistroLRFacturasRecibidas
}

void TCobroMetalicoSII::create()
{
    // Collections are yearly: the period is always "0A" and the year is nEjercicioCobro, with no
    // date involved.
    cNifContrap = cliente_nif.trimmed();
    cNombreContrap = cliente_rsocial.trimmed();
    oIdContrap = sii::idFiscal(cNifContrap);
    nEjercicio = nEjercicioCobro;
    cPeriodo = QStringLiteral("0A");
}

QString TCobroMetalicoSII::motivoNoDeclarable() const
{
    // Unlike an issued invoice, a collection with no tax id at all is refused, because only Nif
    // and Otro pass.
    if (oIdContrap.clase == TIdFiscalSII::Nif || oIdContrap.clase == TIdFiscalSII::Otro)
        return {};
    return sii::NIF_NO_VALIDO.arg(oIdContrap.cTexto);
}

QString TCobroMetalicoSII::errorNoEscribible() const
{
    return QStringLiteral("Error Cobro en Metálico: ") + cNombreContrap + QStringLiteral("\r\n") +
           motivoNoDeclarable();
}

void TCobroMetalicoSII::toXML(QXmlStreamWriter& w) const
{
    w.writeStartElement(sii::NS_SUMINISTRO_LR, QStringLiteral("RegistroLRCobrosMetalico"));
    // The period is written from nEjercicioCobro and the literal "0A", not from the fields that
    // create filled in.
    periodo(w, nEjercicioCobro, QStringLiteral("0A"));
    contraparte(w, sii::NS_SUMINISTRO_LR, cNombreContrap, oIdContrap);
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
    // Each bucket starts with zero base and zero amounts. add compares a line's rate, rounded to
    // two decimals, with each bucket's rate in this order.
    for (const auto& t : tipos)
        aCubetas.append({TDecimal::val(QString::fromLatin1(t[0])), TDecimal::val(QString::fromLatin1(t[1])), {}, {}, {}});
}

TPaqueteSII::~TPaqueteSII() = default;

void TPaqueteSII::add(std::unique_ptr<TFraEmitidaSII> oFra)
{
    // The back-pointer lets the invoice's toXML read the holder's tax id, so the package must
    // outlive the writing of its invoices.
    oFra->oPaqueteSII = this;
    // The summary the user confirms sums what goes to the agency.
    if (oFra->puedeEscribirse())
        for (const TLineaIVA& x : oFra->lineasDeclarables())
            for (TCubetaIVA& c : aCubetas)
                if (c.nTipo == x.nTipo.round(2)) {
                    c.nBase += x.nBase;
                    c.nCuota += x.nCuota;
                    c.nCuotaRE += x.nCuotaRE;
                    break;
                }
    // Rejected invoices are kept as well, so aRechazadas can list them for the confirmation.
    aFras.push_back(std::move(oFra));
}

QString TPaqueteSII::nifTitular() const
{
    const TIdFiscalSII id = sii::idFiscal(cNifTitular);
    // Only a Spanish id counts for the holder. A foreign or unreadable one gives an empty string,
    // and toXML then refuses the whole request.
    return id.clase == TIdFiscalSII::Nif ? id.cNif : QString();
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
    // Each value returns its own body element. A value outside the switch gives an empty name.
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
    // A query uses the same service path as the send of the same kind.
    case TipoPaqueteSII::ConsFrasEmitidas: return QStringLiteral("/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP");
    case TipoPaqueteSII::AltaFrasRecibidas:
    case TipoPaqueteSII::ConsFrasRecibidas: return QStringLiteral("/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP");
    case TipoPaqueteSII::AltaCobrosMetalico: return QStringLiteral("/wlpl/SSII-FACT/ws/pm/SiiFactCMV1SOAP");
    }
    return {};
}

QString TPaqueteSII::mensajeFin() const
{
    // With lMsgFin off there is no closing message. A query of received invoices has none either
    // way.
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
    tx(w, QStringLiteral("NombreRazon"), sii::nombreSII(cNombreTitular));
    tx(w, QStringLiteral("NIF"), nifTitular());
    w.writeEndElement();
    // Only sends carry TipoComunicacion; queries leave it out.
    if (!esConsulta())
        tx(w, QStringLiteral("TipoComunicacion"), QStringLiteral("A0"));
    w.writeEndElement();
}

QByteArray TPaqueteSII::toXML(QString* cError) const
{
    // The holder goes in every request: without a tax id the agency takes,
    // the whole request would be refused.
    if (nifTitular().isEmpty()) {
        if (cError)
            *cError = sii::NIF_TITULAR_NO_VALIDO.arg(cNifTitular);
        return {};
    }
    // The schemas want at least one record: an empty request is never sent.
    if (!esConsulta() && aEnviables().isEmpty()) {
        if (cError)
            *cError = sii::SIN_REGISTROS;
        return {};
    }
    QByteArray salida;
    QXmlStreamWriter w(&salida);
    // A query's body and filter go in the query namespace, a send's in the supply namespace;
    // shared types always use NS_INFORMACION.
    const QString nsCuerpo = esConsulta() ? sii::NS_CONSULTA_LR : sii::NS_SUMINISTRO_LR;
    sii::abreSobreSOAP(w, {{nsCuerpo, QStringLiteral("siiLR")}, {sii::NS_INFORMACION, QStringLiteral("sii")}});
    w.writeStartElement(nsCuerpo, elementoCuerpo());
    escribeCabecera(w);
    if (esConsulta()) {
        w.writeStartElement(nsCuerpo, QStringLiteral("FiltroConsulta"));
        periodo(w, nEjercicio, cPeriodo);
        // An invoice number takes precedence over the day. With neither, the filter asks for the
        // whole period.
        if (!consultaFra.isEmpty()) {
            w.writeStartElement(nsCuerpo, QStringLiteral("IDFactura"));
            tx(w, QStringLiteral("NumSerieFacturaEmisor"), consultaFra);
            w.writeEndElement();
        } else if (consultaDia.isValid()) {
            w.writeStartElement(nsCuerpo, QStringLiteral("IDFactura"));
            // The day is padded and combined with cPeriodo as the month: day 7 of period "03" of
            // year Y gives "07-03-Y".
            tx(w, QStringLiteral("FechaExpedicionFacturaEmisor"),
               QStringLiteral("%1-%2-%3").arg(consultaDia.day(), 2, 10, QChar(u'0')).arg(cPeriodo).arg(nEjercicio));
            w.writeEndElement();
        }
        w.writeEndElement();
    } else {
        for (const TFraEmitidaSII* f : aEnviables())
            f->toXML(w);
    }
    // Closes the body element opened by elementoCuerpo; the two closes after it match the two left
    // open by abreSobreSOAP.
    w.writeEndElement(); // kind
    w.writeEndElement(); // Body
    w.writeEndElement(); // Envelope
    w.writeEndDocument();
    // A text the writer could not hold leaves a broken document: none goes.
    if (w.hasError()) {
        if (cError)
            *cError = sii::PETICION_MAL;
        return {};
    }
    // Success leaves cError empty, so a caller can reuse one string across several calls.
    if (cError)
        cError->clear();
    return salida;
}

QString TPaqueteSII::ivaToString() const
{
    // Summary order differs from the lookup order: 21, 10, 5, 4, 0, 2, 7.5.
    static const int orden[] = {0, 1, 4, 2, 3, 5, 6};
    QString s;
    // Visits the buckets 21, 10, 5, 4, 0, 2, 7.5 by their indices 0, 1, 4, 2, 3, 5, 6.
    for (int i : orden) {
        const TCubetaIVA& c = aCubetas[i];
        // A rate with no base rounding to a cent or more is left out of the summary entirely.
        if (c.nBase.round(2).isZero())
            continue;
        s += QStringLiteral("Base al ") + TRANSFORMNUM(c.nTipo, QStringLiteral("99.99")) + QStringLiteral(" %IVA: ") +
             TRANSFORMNUM(c.nBase, QStringLiteral("99,999,999.99")) + QStringLiteral("€ Importe IVA: ") +
             TRANSFORMNUM(c.nCuota, QStringLiteral("9,999,999.99")) + QStringLiteral("€\t");
        const QString re = TRANSFORMNUM(c.nTipoRE, QStringLiteral("99.99")) + QStringLiteral(" %REQ Importe: ") +
                           TRANSFORMNUM(c.nCuotaRE, QStringLiteral("99,999.99")) + QStringLiteral("€");
        const bool lHayRE = !c.nCuotaRE.round(2).isZero();
        // Where the surcharge goes depends on the bucket. For 21 it follows on the same line after
        // a tab, and for 10 and 4 it goes on a new line; both appear only when the surcharge
        // amount is non-zero. Buckets 5, 2 and 7.5 always show it, because their surcharge rates
        // are non-zero. Bucket 0 never shows it.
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
