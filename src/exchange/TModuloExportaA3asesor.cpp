/*
 * Builds A3 records, fixed-width and Windows-1252, appended to cRegistros from the invoice,
 * collection and payment rows of the base exporter. Each getReg... method first stores the current
 * document's date, reference, description, account and name in cFechaFra_ and the members next to
 * it. The VAT, discount and withholding helpers then read that shared state, so they must run
 * after it is set. Amounts pass through importeA3, which notes any overflow in aDesbordes_. Each
 * document ends with desbordes(), which turns those notes into an incidence line and clears them.
 */
#include "exchange/TModuloExportaA3asesor.h"

#include "base/TCadenas.h"
#include "base/TCodec1252.h"
#include "base/TLog.h"
#include "db/TQuery.h"
#include "documents/TImportesDoc.h"

namespace {

// Byte width of each record before the CR LF that anade appends; nuevoRegistro starts from this
// many blanks.
constexpr int LARGO_REGISTRO = 510;

QString fechaA3(const QDate& d)
{
    // An invalid or null date leaves its 8 positions blank.
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, u' ');
}

QString numeroA3(const TDecimal& n)
{
    // Used only inside incidence texts, never inside a record.
    return n.toString(2);
}

} // namespace

TModuloExportaA3asesor::TModuloExportaA3asesor(TPGconnection* oCon_, const TDatosemp* oEmpresa,
    const QString& cCodEmpresa)
    : TModuloExportaConta(oCon_, oEmpresa), codEmpresa(cCodEmpresa)
{
    // The same "5" and company code that nuevoRegistro writes at the start of each record, here
    // unpadded.
    cHeader = QStringLiteral("5") + codEmpresa;
}

QString TModuloExportaA3asesor::getImporte(const TDecimal& nValor, int nEnteros, int nDec)
{
    // The sign is dropped here and callers convey it in other fields, such as record type "2" for
    // a negative invoice total.
    const QString c = nValor.abs().toString(nDec);
    const int nPunto = c.indexOf(u'.');
    const QString cEntera = nPunto < 0 ? c : c.left(nPunto);
    const QString cDecimal = nPunto < 0 ? QString() : c.mid(nPunto);
    // For 121 with 10 integer digits and 2 decimals: "121.00", integer part "121", padded to
    // "0000000121", result "+0000000121.00", 14 characters. rightJustified does not truncate, so a
    // wider integer part gives a longer string, which importeA3 detects.
    return u'+' + cEntera.rightJustified(nEnteros, u'0') + cDecimal;
}

QString TModuloExportaA3asesor::getPorcentaje(const TDecimal& nValor)
{
    // For 5.2: "+05.20" becomes "05.20", the 5 characters of the rate fields.
    return getImporte(nValor, 2, 2).mid(1);
}

QString TModuloExportaA3asesor::getReferencia(const QString& cSerie, const TValor& uNumero)
{
    // A decimal number is written without decimals (123 gives "123"), and any other value is
    // written as its text. Spaces are removed so that a padded number does not leave gaps inside
    // the reference.
    QString cNumero = uNumero.tipo() == TValor::Tipo::Decimal ? uNumero.toDecimal().toString(0) : uNumero.toTexto();
    cNumero.remove(u' ');
    // Both steps cut as well as pad: series "B" with number 45678 gives "B /45678  ", and a long
    // number is truncated at 10 characters.
    return (cSerie.trimmed().leftJustified(2, u' ', true) + u'/' + cNumero).leftJustified(10, u' ', true);
}

QByteArray TModuloExportaA3asesor::nuevoRegistro() const
{
    QByteArray r(LARGO_REGISTRO, ' ');
    // Record type "5" goes in position 1, the company code in positions 2 to 6, and "EN" in the
    // last two bytes, 509 and 510.
    pon(r, 1, 1, QStringLiteral("5"));
    pon(r, 2, 5, codEmpresa);
    pon(r, 509, 2, QStringLiteral("EN"));
    return r;
}

void TModuloExportaA3asesor::pon(QByteArray& r, int nPos, int nLen, const QString& cTexto)
{
    // Cut and padded after encoding, so that every field keeps its byte width;
    // a line break or tab in a name would split the record.
    QByteArray b = A1252(UNALINEA(cTexto));
    if (b.size() > nLen)
        b.truncate(nLen);
    else
        b.append(QByteArray(nLen - b.size(), ' '));
    // nPos is 1-based. Replacing exactly nLen bytes with nLen bytes keeps the record at
    // LARGO_REGISTRO bytes.
    r.replace(nPos - 1, nLen, b);
}

void TModuloExportaA3asesor::anade(const QByteArray& r)
{
    cRegistros += r;
    cRegistros += "\r\n";
}

bool TModuloExportaA3asesor::cuadra(const QString& cRef, const TDecimal& nTotal, const TDecimal& nCalculado,
    TDecimal& nAjuste, QString& cIncidencia) const
{
    // The total is rounded to cents before subtracting. A total of 121.00 against a computed
    // 120.99 gives 0.01, which is adjusted; against 120.90 it gives 0.10, which becomes an
    // incidence.
    const TDecimal nDif = (nTotal.round(2) - nCalculado).round(2);
    // Reset first, so that an early return or a failure leaves no adjustment for anadeIva to add.
    nAjuste = TDecimal();
    if (nDif.isZero())
        return true;
    const QString cTexto = cRef + QStringLiteral(" Descuadre:") + numeroA3(nDif) + QStringLiteral("   Total Fra:")
        + numeroA3(nTotal) + QStringLiteral("   Total IVA:") + numeroA3(nCalculado);
    // The VAT amounts are already those of the invoice: what is left is at
    // most the cents the package's own rounding makes.
    if (nDif.abs() <= TDecimal(2) / TDecimal(100)) {
        nAjuste = nDif;
        if (lTecnico)
            LOGTXT(cTexto + INFO_AJUSTADA);
        return true;
    }
    cIncidencia += cTexto + INFO_ERROR + QStringLiteral("\r\n");
    if (lTecnico)
        LOGTXT(cTexto + INFO_ERROR);
    return false;
}

QByteArray TModuloExportaA3asesor::registroApunte(const QString& cTipo, const QString& cCuenta,
    const QString& cNombre, const QString& cMarca, const QString& cLinea, const QString& cDescripcion,
    const TDecimal& nImporte) const
{
    QByteArray r = nuevoRegistro();
    pon(r, 7, 8, cFechaFra_);
    pon(r, 15, 1, cTipo);
    pon(r, 16, 12, cCuenta);
    pon(r, 28, 30, cNombre);
    pon(r, 58, 1, cMarca);
    pon(r, 59, 10, cRef_);
    pon(r, 69, 1, cLinea);
    pon(r, 70, 30, cDescripcion);
    pon(r, 100, 14, importeA3(nImporte));
    return r;
}

void TModuloExportaA3asesor::anadeIva(QList<TLineaIva> aLineas, const TDecimal& nTotal, bool lRec,
    const QString& cTexto, const QString& cTipo, QString& cIncidencia, bool lCuotas)
{
    TDecimal nCalculado;
    for (TLineaIva& l : aLineas) {
        if (!lCuotas) {
            const TCuotaIva c = CUOTASNETO(l.nBase, l.nPorcIva, l.nPorcRec);
            l.nBase = c.base;
            l.nIva = c.cuotaIva;
            l.nRec = c.cuotaRe;
        }
        // The surcharge counts only when lRec, so a surcharge that is not exported is not squared
        // either.
        nCalculado += l.nBase + l.nIva + (lRec ? l.nRec : TDecimal());
    }
    TDecimal nAjuste;
    cuadra(cRef_, nTotal, nCalculado, nAjuste, cIncidencia);
    // The whole difference lands on the first line's VAT; with no lines it has nowhere to go.
    if (!aLineas.isEmpty())
        aLineas[0].nIva += nAjuste;

    for (int k = 0; k < aLineas.size(); ++k) {
        const TLineaIva& l = aLineas[k];
        QByteArray v = nuevoRegistro();
        pon(v, 7, 8, cFechaFra_);
        pon(v, 15, 1, QStringLiteral("9"));
        pon(v, 16, 12, getCuenta(l.cCuenta, nivelContable));
        pon(v, 28, 30, cTexto + getPorcentaje(l.nPorcIva));
        // "A" for a negative base on an invoice whose total is not negative; "C" otherwise, which
        // includes every line of a negative invoice.
        pon(v, 58, 1, l.nBase.sign() < 0 && nTotal.sign() >= 0 ? QStringLiteral("A") : QStringLiteral("C"));
        pon(v, 59, 10, cRef_);
        // Every line is "M" except the last, which is "U"; a single line is "U".
        pon(v, 69, 1, k + 1 == aLineas.size() ? QStringLiteral("U") : QStringLiteral("M"));
        pon(v, 70, 30, cDescripcion_);
        pon(v, 100, 2, cTipo);
        pon(v, 102, 14, importeA3(l.nBase));
        pon(v, 116, 5, getPorcentaje(l.nPorcIva));
        pon(v, 121, 14, importeA3(l.nIva));
        if (lRec) {
            pon(v, 135, 5, getPorcentaje(l.nPorcRec));
            pon(v, 140, 14, importeA3(l.nRec));
        }
        pon(v, 173, 3, QStringLiteral("01S"));
        anade(v);
    }
}

bool TModuloExportaA3asesor::getRegIVAcliTOexport(int i, QString& cIncidencia)
{
    const TDecimal nTotal = numero(i, "tfaccl");
    cFechaFra_ = fechaA3(campo(i, "ffaccl").toFecha());
    cRef_ = getReferencia(texto(i, "seriefac"), campo(i, "numfac"));
    cDescripcion_ = QStringLiteral("Ntra. Fra. de Venta ") + cRef_;
    cCuentaCliPro_ = getCuenta(texto(i, "cuentac"), nivelContable);
    cNombreCliPro_ = texto(i, "rsocialc");
    // Type "2" for a negative total and "1" otherwise; mark "1" is the sales side, where purchase
    // invoices write "2".
    anade(registroApunte(nTotal.sign() < 0 ? QStringLiteral("2") : QStringLiteral("1"), cCuentaCliPro_,
        cNombreCliPro_, QStringLiteral("1"), QStringLiteral("I"), cDescripcion_, nTotal));

    // The VAT of each rate as the invoice printed and posted it: a ticket's
    // VAT, formed from its total, is squared on its first rate.
    std::array<TSlotBase, 6> aSlots{};
    for (int k = 1; k <= 6; ++k) {
        const size_t n = size_t(k - 1);
        aSlots[n].base = numero(i, QStringLiteral("base%1").arg(k).toLatin1().constData());
        aSlots[n].iva = numero(i, QStringLiteral("iva%1").arg(k).toLatin1().constData());
        aSlots[n].re = numero(i, QStringLiteral("re%1").arg(k).toLatin1().constData());
    }
    // CUOTASCABECERA spreads the header's total VAT (tptsiva) and surcharge (tptsre) over the six
    // slots. Slots whose base comes out zero are skipped.
    const std::array<TCuotaIva, 6> aCuotas = CUOTASCABECERA(aSlots, numero(i, "tptsiva"), numero(i, "tptsre"));
    QList<TLineaIva> aLineas;
    for (size_t n = 0; n < aSlots.size(); ++n) {
        if (aCuotas[n].base.isZero())
            continue;
        TLineaIva l;
        l.cCuenta = ccventas;
        l.nBase = aCuotas[n].base;
        l.nIva = aCuotas[n].cuotaIva;
        l.nRec = aCuotas[n].cuotaRe;
        l.nPorcIva = aSlots[n].iva;
        l.nPorcRec = aSlots[n].re;
        aLineas << l;
    }
    // The surcharge is exported when the header's rec is "S". tipofcl "E" gives type "03" and any
    // other value gives "01". lCuotas is true so the amounts just spread are kept, not recomputed
    // from the rates.
    anadeIva(aLineas, nTotal, texto(i, "rec").toUpper() == u"S", QStringLiteral("HP. IVA Repercutido al "),
        texto(i, "tipofcl").toUpper() == u"E" ? QStringLiteral("03") : QStringLiteral("01"), cIncidencia, true);
    // These run after the VAT records and reuse cRef_ and the customer account set above.
    // desbordes then reports every overflow noted by any of them.
    getRegVentaDtoPP(i, cIncidencia);
    getRegVentaRetencion(i, cIncidencia);
    desbordes(cRef_, cIncidencia);
    return true;
}

void TModuloExportaA3asesor::parDtoReten(const QString& cCuentaEmpresa, const QString& cTextoFijo,
    const QString& cDescripcion, const TDecimal& nImporte, bool lDebeSiNegativo)
{
    const bool lNegativo = nImporte.sign() < 0;
    // Sales pass false, so a positive amount puts the company account on "D" and the customer on
    // "H". Purchases pass true, so a positive amount puts the company on "H" and the supplier on
    // "D". A negative amount swaps both marks.
    const QString cMarca1 = (lNegativo == lDebeSiNegativo) ? QStringLiteral("D") : QStringLiteral("H");
    const QString cMarca2 = cMarca1 == u"D" ? QStringLiteral("H") : QStringLiteral("D");
    anade(registroApunte(QStringLiteral("0"), getCuenta(cCuentaEmpresa, nivelContable), cTextoFijo, cMarca1,
        QStringLiteral("I"), cDescripcion, nImporte));
    // The counterpart is the customer or supplier account and name that the current getReg...
    // method stored.
    anade(registroApunte(QStringLiteral("0"), cCuentaCliPro_, cNombreCliPro_, cMarca2, QStringLiteral("U"),
        cDescripcion, nImporte));
}

bool TModuloExportaA3asesor::getRegVentaDtoPP(int i, QString&)
{
    const TDecimal n = numero(i, "tdtopp");
    if (!n.isZero())
        parDtoReten(ccdtoppv, QStringLiteral("Dto.S/vtas p.p.pago otras empresas"),
            QStringLiteral("Dto.PP.") + cRef_ + u' ' + cCuentaCliPro_.trimmed(), n, false);
    return true;
}

bool TModuloExportaA3asesor::getRegVentaRetencion(int i, QString&)
{
    const TDecimal n = numero(i, "ptsreten");
    if (!n.isZero())
        parDtoReten(ccretenv, QStringLiteral("HP retenciones y pagos a cuenta"),
            QStringLiteral("Retencion:") + cRef_ + u' ' + cCuentaCliPro_.trimmed(), n, false);
    return true;
}

bool TModuloExportaA3asesor::getRegIVAproTOexport(int i, QString& cIncidencia)
{
    const TDecimal nTotal = numero(i, "tfacpro");
    // Purchases are dated by their registration date. The supplier's invoice date (ffacpr) goes in
    // positions 245 to 252, and the registration date is repeated at 237.
    cFechaFra_ = fechaA3(campo(i, "freg").toFecha());
    cRef_ = getReferencia(texto(i, "seriefac"), campo(i, "numfac"));
    cDescripcion_ = QStringLiteral("Su Fra. ") + cRef_;
    cCuentaCliPro_ = getCuenta(texto(i, "cuentap"), nivelContable);
    cNombreCliPro_ = texto(i, "rsocialp");
    QByteArray r = registroApunte(nTotal.sign() < 0 ? QStringLiteral("2") : QStringLiteral("1"), cCuentaCliPro_,
        cNombreCliPro_, QStringLiteral("2"), QStringLiteral("I"), cDescripcion_, nTotal);
    pon(r, 237, 8, cFechaFra_);
    pon(r, 245, 8, fechaA3(campo(i, "ffacpr").toFecha()));
    anade(r);

    // lCuotas is false, so each expense line's VAT is recomputed from its base and rate before
    // squaring. tipofpr "I" gives type "03".
    anadeIva(getCgastosIvas(i), nTotal, false, QStringLiteral("HP. IVA Soportado al "),
        texto(i, "tipofpr").toUpper() == u"I" ? QStringLiteral("03") : QStringLiteral("01"), cIncidencia);
    getRegCompraDtoPP(i, cIncidencia);
    getRegCompraRetencion(i, cIncidencia);
    desbordes(cRef_, cIncidencia);
    return true;
}

bool TModuloExportaA3asesor::getRegCompraDtoPP(int i, QString&)
{
    const TDecimal n = numero(i, "tdtopp");
    if (!n.isZero())
        parDtoReten(ccdtoppc, QStringLiteral("Dto.S/compra p.p.pago otras empresas"),
            QStringLiteral("Dto.PP.") + cRef_.leftJustified(17, u' ') + u' ' + cCuentaCliPro_.trimmed(), n, true);
    return true;
}

bool TModuloExportaA3asesor::getRegCompraRetencion(int i, QString&)
{
    const TDecimal n = numero(i, "ptsreten");
    if (!n.isZero())
        parDtoReten(ccretenc, QStringLiteral("HP acreedor retenciones practicadas"),
            QStringLiteral("Retenc.:") + cRef_.leftJustified(17, u' ') + u' ' + cCuentaCliPro_.trimmed(), n, true);
    return true;
}

QString TModuloExportaA3asesor::importeA3(const TDecimal& n) const
{
    // The 14 characters are "+", 10 digits, the point and 2 decimals. An amount of 12345678901.50
    // gives 15 characters and is noted.
    const QString c = getImporte(n, 10, 2);
    // Wider than the format's 10 integer digits: cutting it would lose its
    // decimals, so the document is refused (see desbordes()).
    if (c.size() > 14)
        aDesbordes_ << n.round(2).toString(2);
    return c;
}

void TModuloExportaA3asesor::desbordes(const QString& cRef, QString& cIncidencia)
{
    if (aDesbordes_.isEmpty())
        return;
    cIncidencia += cRef + QStringLiteral(" Importe demasiado grande para el formato A3 (10 enteros): ")
        + aDesbordes_.join(QStringLiteral(", ")) + INFO_ERROR + QStringLiteral("\r\n");
    // Cleared so that the next document starts with no notes.
    aDesbordes_.clear();
}

bool TModuloExportaA3asesor::cobroPago(int i, bool lCobro, QString& cIncidencia)
{
    // Writes two records per due date. The first holds the due date, account, reference, amount,
    // invoice date and cash account; the second holds the collection type, collection date and
    // document number.
    const QString cFvto = fechaA3(campo(i, "fvto").toFecha());
    const QString cRef = getReferencia(texto(i, "seriefac"), campo(i, "numfac"));
    QByteArray r = nuevoRegistro();
    pon(r, 7, 8, cFvto);
    pon(r, 15, 1, QStringLiteral("V"));
    pon(r, 16, 12, getCuenta(texto(i, "cuenta"), nivelContable));
    pon(r, 28, 30, texto(i, "nombre"));
    pon(r, 58, 1, lCobro ? QStringLiteral("C") : QStringLiteral("P"));
    pon(r, 59, 10, cRef);
    pon(r, 100, 14, importeA3(numero(i, "ptsvto")));
    pon(r, 114, 8, fechaA3(campo(i, "ffactura").toFecha()));
    pon(r, 122, 12, getCuenta(texto(i, "ccaja"), nivelContable));
    pon(r, 136, 2, STRZERO(numero(i, "nvto").toLongLong(), 2));
    anade(r);

    static const QHash<QString, QString> aTipos{ { QStringLiteral("E"), QStringLiteral("ME") },
        { QStringLiteral("H"), QStringLiteral("CH") }, { QStringLiteral("P"), QStringLiteral("PA") },
        { QStringLiteral("R"), QStringLiteral("LE") }, { QStringLiteral("L"), QStringLiteral("LA") } };
    QByteArray s = nuevoRegistro();
    pon(s, 7, 8, cFvto);
    pon(s, 15, 1, QStringLiteral("V"));
    // Known tipocobr letters map to two-letter codes; an unknown or empty letter falls back to
    // "TR".
    pon(s, 59, 2, aTipos.value(texto(i, "tipocobr").toUpper(), QStringLiteral("TR")));
    pon(s, 61, 8, fechaA3(campo(i, "fechacob").toFecha()));
    pon(s, 69, 1, QStringLiteral("A"));
    pon(s, 70, 1, lCobro ? QStringLiteral("C") : QStringLiteral("G"));
    pon(s, 71, 15, texto(i, "numdoc"));
    anade(s);
    desbordes(cRef, cIncidencia);
    return true;
}

bool TModuloExportaA3asesor::getRegCobroTOexport(int i, QString& cIncidencia)
{
    // Collections and payments differ only in the "C"/"P" and "C"/"G" marks that cobroPago writes.
    return cobroPago(i, true, cIncidencia);
}

bool TModuloExportaA3asesor::getRegPagoTOexport(int i, QString& cIncidencia)
{
    return cobroPago(i, false, cIncidencia);
}
