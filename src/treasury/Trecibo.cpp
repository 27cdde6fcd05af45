/*
 * Writes the three bank collection files of a remittance. Trecibo writes Cuaderno 19 as 162-byte
 * records. TreciboSEPA19 builds on it and writes Cuaderno 19-14 as 600-byte records. TSepaXML
 * builds on that and writes a pain.008 XML message. The caller picks the file with New, then calls
 * Cab1, Cab2 and IndObl (and IndOpc) for each receipt, and finally End, which adds the totals
 * records and saves contenido(). All three share the same counters (nRecibos, nRegistros,
 * TimpOrd), keep only the first problem in cError and pass every text through textoPermitido so
 * that it fits the bank's character set.
 */
#include "treasury/Trecibo.h"

#include "base/TCadenas.h"
#include "base/TCodec1252.h"
#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "shell/TPublic.h"
#include "treasury/TIdentificadoresBanco.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <utility>

namespace {

// The separator between records: contenido joins the lines with it, and the XML output turns its
// newlines into it, so all three formats end lines the same way.
const QByteArray kCrLfRecibo("\r\n");

QByteArray blancosRecibo(int n)
{
    return QByteArray(n, ' ');
}

// Drops every whitespace character and uppercases the rest, so "es91 2100 0418" becomes
// "ES9121000418"; the account checks, IBANs and bank codes all work on this form.
QString sinBlancosCuenta(const QString& c)
{
    QString r;
    for (const QChar ch : c)
        if (!ch.isSpace())
            r += ch.toUpper();
    return r;
}

// The SEPA basic Latin character set.
bool basicoSepa(char32_t u)
{
    // The signs allowed besides letters and digits. The u < 0x80 test keeps a code point above the
    // BMP from matching a sign once it is truncated to 16 bits.
    static const QString cSignos = QStringLiteral("/-?:().,'+ ");
    return (u >= U'a' && u <= U'z') || (u >= U'A' && u <= U'Z') || (u >= U'0' && u <= U'9') ||
           (u < 0x80 && cSignos.contains(QChar(char16_t(u))));
}

// The XML output also allows & " < > because the stream writer escapes them. The fixed-width files
// instead keep Ñ, ñ, Ç and ç as they are.
bool permitidoBanco(char32_t u, bool lXml)
{
    if (basicoSepa(u))
        return true;
    return lXml ? (u == U'&' || u == U'"' || u == U'<' || u == U'>')
                : (u == U'Ñ' || u == U'ñ' || u == U'Ç' || u == U'ç');
}

// Plain forms of letters and signs that no decomposition reduces.
const char* sustitutoBanco(char32_t u)
{
    // Tried before Unicode decomposition, for characters whose decomposition gives nothing
    // allowed, such as ß or typographic quotes and dashes.
    static const std::pair<char32_t, const char*> aSustitutos[] = {
        {U'ß', "ss"}, {U'Æ', "AE"}, {U'æ', "ae"}, {U'Œ', "OE"}, {U'œ', "oe"}, {U'Ø', "O"},  {U'ø', "o"},
        {U'Ł', "L"},  {U'ł', "l"},  {U'Đ', "D"},  {U'đ', "d"},  {U'Þ', "TH"}, {U'þ', "th"}, {U'‘', "'"},
        {U'’', "'"},  {U'‚', "'"},  {U'´', "'"},  {U'`', "'"},  {U'“', "'"},  {U'”', "'"},  {U'„', "'"},
        {U'«', "'"},  {U'»', "'"},  {U'–', "-"},  {U'—', "-"},  {U'‐', "-"},  {U'‑', "-"},  {U'€', "EUR"},
        {U'…', "..."},
    };
    // Returns nullptr when the character has no entry, and the caller then falls back to
    // decomposition.
    for (const auto& [c, t] : aSustitutos)
        if (c == u)
            return t;
    return nullptr;
}

// An empty string counts as not all digits, so a short or missing part of an account fails the
// checks.
bool todoDigitosCuenta(const QString& c)
{
    if (c.isEmpty())
        return false;
    for (const QChar ch : c)
        if (ch.unicode() < u'0' || ch.unicode() > u'9')
            return false;
    return true;
}

} // namespace

// ------------------------------------------------------------------ Cuaderno 19

Trecibo::Trecibo(int n) : nNorma(n) {}

Trecibo::~Trecibo() = default;

// Offers a default name in the documents folder, "Recibos-" plus the date and the format's
// extension. cFilecli is the path End writes; an empty choice is taken as a cancellation.
bool Trecibo::New(int n)
{
    nNorma = n;
    const QString cCarpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString cDefecto = QStringLiteral("Recibos-") + FDATE() + extension();
    cFile = UI().elegirFichero(tituloGuardar(), QDir(cCarpeta).filePath(cDefecto), filtro(), true);
    cFilecli = cFile;
    if (cFile.isEmpty()) {
        MSGALERT(MSG_CANCELADO, TITULO_ATENCION);
        return false;
    }
    return true;
}

// Cleans one character at a time: drop ª and º, turn controls and separators into a space, keep
// what is allowed, apply the table, and finally decompose. For example, "José Ñúñez" gives "Jose
// Ñuñez" for a fixed-width file and "Jose Nunez" for XML, where Ñ is not allowed and decomposes to
// N plus a mark.
QString Trecibo::textoPermitido(const QString& c, bool lXml)
{
    QString r;
    r.reserve(c.size());
    for (const char32_t u : c.toUcs4()) {
        // Ordinal signs are dropped without leaving a space, so "1º" becomes "1".
        if (u == U'ª' || u == U'º')
            continue;
        // C0 and C1 controls, line and paragraph separators and any other space each become one
        // plain space; simplified() later merges runs of them.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029 || QChar::isSpace(u)) {
            r += u' ';
            continue;
        }
        if (permitidoBanco(u, lXml)) {
            r += QChar(char16_t(u));
            continue;
        }
        if (const char* t = sustitutoBanco(u)) {
            r += QLatin1String(t);
            continue;
        }
        // A letter with accents (or a compatibility form such as a ligature)
        // becomes its plain letters.
        const QString d = QString::fromUcs4(&u, 1).normalized(QString::NormalizationForm_KD);
        QString cLlano;
        bool lLlano = true;
        for (const QChar x : d) {
            if (x.isMark())
                continue;
            if (!permitidoBanco(x.unicode(), lXml)) {
                lLlano = false;
                break;
            }
            cLlano += x;
        }
        // A character is kept only if every unmarked piece of its decomposition is allowed.
        // Otherwise an ASCII sign such as '@' becomes a space, and a non-ASCII character with no
        // plain form is dropped.
        if (lLlano && !cLlano.isEmpty())
            r += cLlano;
        else if (u < 0x80)
            r += u' '; // a sign of the keyboard outside the set
    }
    // Trims both ends and collapses inner runs of spaces, so a text made only of dropped
    // characters comes out empty, which exigeNombre treats as missing.
    return r.simplified();
}

// Cuts after the 1252 conversion, so the width is counted in bytes, then pads with spaces; the
// result is always exactly nAncho bytes.
QByteArray Trecibo::campo(const QString& c, int nAncho)
{
    QByteArray b = A1252(textoPermitido(c, false));
    if (b.size() > nAncho)
        b.truncate(nAncho);
    return b + blancosRecibo(nAncho - int(b.size()));
}

// Amount in cents, zero-padded. For example, 12.5 at width 10 gives 1250 and then "0000001250". A
// negative amount or one that does not fit gives an empty array.
QByteArray Trecibo::centimos(const TDecimal& n, int nAncho)
{
    const TDecimal c = n.round(2) * TDecimal(100);
    if (c < TDecimal(0))
        return {};
    const QString t = c.toString(0);
    if (t.size() > nAncho)
        return {};
    return t.rightJustified(nAncho, u'0').toLatin1();
}

// An amount that does not fit still keeps the record at its length, filled with zeros. The first
// such amount is noted in cError, which then makes End fail, so no file with the zeros is saved.
QByteArray Trecibo::importe(const TDecimal& n, int nAncho)
{
    QByteArray b = centimos(n, nAncho);
    if (b.isEmpty()) {
        if (cError.isEmpty())
            cError = MSG_NO_CABE.arg(n.round(2).toString(2));
        b = QByteArray(nAncho, '0');
    }
    return b;
}

// A missing date is written as today's date.
QByteArray Trecibo::fecha6(const QDate& d)
{
    return (d.isValid() ? d : TReloj::hoy()).toString(QStringLiteral("ddMMyy")).toLatin1();
}

// A name made only of characters the bank does not take counts as empty. Only the first such
// problem is kept.
void Trecibo::exigeNombre(const QString& cNombre, const QString& cDe)
{
    if (textoPermitido(cNombre, false).isEmpty() && cError.isEmpty())
        cError = MSG_XML_SIN_NOMBRE.arg(cDe);
}

// TimpOrd follows the running total of the rounded amounts, so the totals records add up the same
// cents the receipts show.
void Trecibo::contarRecibo(const TDecimal& nImporte)
{
    ++nRecibos;
    nTotalRecibos_ += nImporte.round(2);
    TimpOrd = nTotalRecibos_;
}

void Trecibo::registro(const QByteArray& r, int nLargo)
{
    // Every record is exactly its length, whatever a field held.
    QByteArray b = r.left(nLargo);
    b += blancosRecibo(nLargo - int(b.size()));
    aLineas_ << b;
    // nRegistros counts every record written so far, headers included, and the totals records use
    // it.
    ++nRegistros;
}

// The start shared by every Cuaderno 19 record: the record code, then the presenter's identifier
// in 9 places and its suffix in 3.
QByteArray Trecibo::cabComun(const QString& cClave) const
{
    return cClave.toLatin1() + campo(cIdent, 9) + campo(cSufijo, 3);
}

void Trecibo::Cab1()
{
    exigeNombre(cRSocial, QStringLiteral("del presentador"));
    registro("51" + cabComun(cClavIden) + fecha6(dFecha) + blancosRecibo(6) + campo(cRSocial, 40) + blancosRecibo(20) +
                 campo(cEntidadr, 4) + campo(cOficina, 4),
             162);
}

void Trecibo::Cab2()
{
    registro("53" + cabComun(cClavIden) + fecha6(dFecha) + fecha6(dFcargo) + campo(cRSocial, 40) + campo(cCCord, 20) +
                 blancosRecibo(8) + "01",
             162);
}

// The account is stripped of spaces and only its last 20 characters are written. This format
// writes neither the due date nor the mandate.
void Trecibo::IndObl(const QString& cCodigo, const QString& cNombre, const QString& cCuenta, const TDecimal& nImporte,
                     const QString& cObserva, const QDate&, const QString&, const QDate&)
{
    exigeNombre(cNombre, QStringLiteral("del recibo de ") + cCodigo);
    registro("56" + cabComun(cClavIden) + campo(cCodigo, 12) + campo(cNombre, 40) +
                 campo(sinBlancosCuenta(cCuenta).right(20), 20) + importe(nImporte, 10) + blancosRecibo(16) + campo(cObserva, 40),
             162);
    contarRecibo(nImporte);
}

// The optional address record. It counts as a record but not as a receipt; dots are removed from
// the postal code, so "28.001" becomes "28001".
void Trecibo::IndOpc(const QString& cCodigo, const QString& cNombre, const QString& cDireccion, const QString&,
                     const QString& cPostal)
{
    QString cCp = cPostal;
    cCp.remove(u'.');
    registro("56" + cabComun(cClavOpc) + campo(cCodigo, 12) + campo(cNombre, 40) + campo(cDireccion, 40) + blancosRecibo(35) +
                 campo(cCp, 5),
             162);
}

// nRegistros is read before this record is added. With records 51, 53 and three 56 records, it
// writes 3 receipts and 5 records.
void Trecibo::TOrd()
{
    registro("58" + cabComun(cClavIden) + blancosRecibo(72) + importe(TimpOrd, 10) + blancosRecibo(6) +
                 QByteArray::number(nRecibos).rightJustified(10, '0') +
                 QByteArray::number(nRegistros).rightJustified(10, '0'),
             162);
}

void Trecibo::TGeneral()
{
    // Here nRegistros + 1 includes the 59 record itself: in the example above, 6 records came
    // before it, so it writes 7.
    registro("59" + cabComun(cClavIden) + blancosRecibo(52) + "0001" + blancosRecibo(16) + importe(TimpOrd, 10) + blancosRecibo(6) +
                 QByteArray::number(nRecibos).rightJustified(10, '0') +
                 QByteArray::number(nRegistros + 1).rightJustified(10, '0'),
             162);
}

// The lines are joined with CRLF and no separator follows the last record.
QByteArray Trecibo::contenido() const
{
    return aLineas_.join(kCrLfRecibo);
}

// End must come after the receipts because it writes the totals. Without a file name it only
// builds the content, which stays available from contenido(). QSaveFile replaces the file only on
// commit, so a failed write leaves any earlier file as it was.
bool Trecibo::End()
{
    TOrd();
    TGeneral();
    if (!cError.isEmpty())
        return false;
    if (cFilecli.isEmpty())
        return true;
    QSaveFile f(cFilecli);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenido()) < 0 || !f.commit()) {
        cError = MSG_NO_GRABA.arg(cFilecli);
        return false;
    }
    return true;
}

// A 20-digit domestic account must have the check digits that DCbanco computes at positions 8 and
// 9. Otherwise it must look like an IBAN: 15 to 34 characters, two letters and two digits. A
// Spanish IBAN must also be 24 characters whose account part passes the same check. Finally, the
// IBAN with its first four characters moved to the end must leave remainder 1 modulo 97.
bool Trecibo::cuentaValida(const QString& cCuenta)
{
    const QString c = sinBlancosCuenta(cCuenta);
    if (c.size() == 20 && todoDigitosCuenta(c))
        return TPublic::DCbanco(c) == c.mid(8, 2);
    const auto letra = [](QChar ch) { return ch.unicode() >= u'A' && ch.unicode() <= u'Z'; };
    if (c.size() < 15 || c.size() > 34 || !letra(c.at(0)) || !letra(c.at(1)) || !todoDigitosCuenta(c.mid(2, 2)))
        return false;
    if (c.startsWith(QStringLiteral("ES")) && (c.size() != 24 || !todoDigitosCuenta(c.mid(4)) ||
                                               TPublic::DCbanco(c.mid(4)) != c.mid(12, 2)))
        return false;
    return resto97(c.mid(4) + c.left(4), false) == 1;
}

// A domestic account is turned into an IBAN. Anything else is returned stripped but otherwise
// unchanged, whether valid or not.
QString Trecibo::ibanDe(const QString& cCuenta)
{
    const QString c = sinBlancosCuenta(cCuenta);
    if (c.size() == 20 && todoDigitosCuenta(c))
        return IBANDECCC(c);
    return c;
}

// Only a domestic account or a Spanish IBAN yields a bank code. A foreign IBAN yields an empty
// code, so no BIC is looked up for it.
QString Trecibo::entidadDe(const QString& cCuenta)
{
    const QString c = sinBlancosCuenta(cCuenta);
    if (c.size() == 20 && todoDigitosCuenta(c))
        return c.left(4);
    if (c.startsWith(QStringLiteral("ES")) && c.size() == 24)
        return c.mid(4, 4);
    return QString();
}

// ------------------------------------------------------------------ Cuaderno 19-14

TreciboSEPA19::TreciboSEPA19(int n) : Trecibo(n) {}

QString TreciboSEPA19::idAcreedor() const
{
    return ID_NAME(pres_Pais, cSufijo, cIdent);
}

// The remittance number in seven places: remittance 42 gives "REMESA0000042".
QString TreciboSEPA19::referencia() const
{
    return QStringLiteral("REMESA") + QString::number(nRemesa).rightJustified(7, u'0');
}

// Reads nRecibos before contarRecibo raises it, so it must be called before the receipt is
// counted. The first receipt of remittance 42 gives "RECIBO00000420001".
QString TreciboSEPA19::referenciaRecibo() const
{
    return QStringLiteral("RECIBO") + QString::number(nRemesa).rightJustified(7, u'0') +
           QString::number(nRecibos + 1).rightJustified(4, u'0');
}

// Sets pres_Referencia and the file identifier that the header carries from the remittance
// reference.
void TreciboSEPA19::Cab1()
{
    exigeNombre(cRSocial, QStringLiteral("del presentador"));
    pres_Referencia = referencia();
    cIdFichero_ = ID_FILE(pres_Referencia);
    registro("01" + campo(VersionNorma, 5) + "001" + campo(idAcreedor(), 35) + campo(cRSocial, 70) +
                 FDATE(dFecha).toLatin1() + campo(cIdFichero_, 35) + campo(cEntidadr, 4) + campo(cOficina, 4),
             600);
}

void TreciboSEPA19::Cab2()
{
    // The bank collects on the charge date the remittance asks for.
    registro("02" + campo(VersionNorma, 5) + "002" + campo(idAcreedor(), 35) + FDATE(dFcargo).toLatin1() +
                 campo(cRSocial, 70) + blancosRecibo(142) + campo(ibanDe(cCCord), 34),
             600);
}

void TreciboSEPA19::IndObl(const QString& cCodigo, const QString& cNombre, const QString& cCuenta,
                           const TDecimal& nImporte, const QString& cObserva, const QDate& fVto,
                           const QString& cMandato, const QDate& fMandato)
{
    const QString cBic = GETBIC(entidadDe(cCuenta));
    // Without a stored mandate reference, the customer code is used, so each customer keeps one
    // mandate id across remittances.
    const QString cMndt = cMandato.isEmpty() ? cCodigo : cMandato;
    exigeNombre(cNombre, QStringLiteral("del recibo de ") + cCodigo);
    exigeNombre(cMndt, QStringLiteral("del recibo de ") + cCodigo);
    registro("03" + campo(VersionNorma, 5) + "003" + campo(referenciaRecibo(), 35) +
                 campo(cMndt, 35) + "RCUR" + blancosRecibo(4) + importe(nImporte, 11) +
                 FDATE(fechaFirma(fVto, fMandato)).toLatin1() + campo(cBic, 11) + campo(cNombre, 70) +
                 blancosRecibo(214) + "A" + campo(ibanDe(cCuenta), 34) + blancosRecibo(4) + campo(cObserva, 140),
             600);
    contarRecibo(nImporte);
}

// A stored signature date is always used. Otherwise the earliest valid date among the due date,
// the file date and the charge date is used. For example, a file of 10/03, charging on 15/03, for
// a due of 30/04 signs on 10/03; a due of 01/03 signs on 01/03.
QDate TreciboSEPA19::fechaFirma(const QDate& fVto, const QDate& fMandato) const
{
    if (fMandato.isValid())
        return fMandato;
    // A mandate signed after the bank collects is refused: a receipt due
    // later than the file was signed by the time the file was made.
    const QDate fCobro = dFcargo.isValid() ? dFcargo : dFecha;
    QDate d = fVto.isValid() ? fVto : fCobro;
    for (const QDate& x : {dFecha, fCobro})
        if (x.isValid() && (!d.isValid() || x < d))
            d = x;
    return d;
}

// The record count is the number of receipts plus two: three receipts give 5.
void TreciboSEPA19::TOrd()
{
    registro("04" + campo(idAcreedor(), 35) + FDATE(dFcargo).toLatin1() + importe(TimpOrd, 17) +
                 QByteArray::number(nRecibos).rightJustified(8, '0') +
                 QByteArray::number(nRecibos + 2).rightJustified(10, '0'),
             600);
}

// The 99 record counts every record including itself. With 01, 02, three 03 records, 04 and 05
// already written, that is 7 + 1 = 8.
void TreciboSEPA19::TGeneral()
{
    registro("05" + campo(idAcreedor(), 35) + importe(TimpOrd, 17) + QByteArray::number(nRecibos).rightJustified(8, '0') +
                 QByteArray::number(nRecibos + 3).rightJustified(10, '0'),
             600);
    registro("99" + importe(TimpOrd, 17) + QByteArray::number(nRecibos).rightJustified(8, '0') +
                 QByteArray::number(nRegistros + 1).rightJustified(10, '0'),
             600);
}

// ------------------------------------------------------------------ pain.008.001.02

TSepaXML::TSepaXML(int n) : TreciboSEPA19(n) {}

TSepaXML::~TSepaXML() = default;

// Cleans for XML, cuts to the element's maximum length and trims again, since the cut can end on a
// space.
QString TSepaXML::GETTEXTOPERMITIDO(const QString& c, int nMaximo)
{
    return LEFTCAR(textoPermitido(c, true), nMaximo).trimmed();
}

// Turns a stream writer error into the first error; later writer errors do not replace an earlier
// message.
void TSepaXML::compruebaEscritor(const QString& cMsg)
{
    if (w_ && w_->hasError() && cError.isEmpty())
        cError = cMsg;
}

// When the bank code has no BIC (for instance a foreign IBAN, which gives an empty code), the
// agent is written as Othr/Id with SIN_BIC.
void TSepaXML::agente(const QString& cElemento, const QString& cEntidad)
{
    w_->writeStartElement(cElemento);
    w_->writeStartElement(QStringLiteral("FinInstnId"));
    const QString cBic = GETBIC(cEntidad);
    if (!cBic.isEmpty()) {
        texto(QStringLiteral("BIC"), cBic);
    } else {
        w_->writeStartElement(QStringLiteral("Othr"));
        texto(QStringLiteral("Id"), SIN_BIC);
        w_->writeEndElement();
    }
    w_->writeEndElement(); // FinInstnId
    w_->writeEndElement();
}

void TSepaXML::texto(const QString& cElemento, const QString& cValor)
{
    w_->writeTextElement(cElemento, cValor);
}

void TSepaXML::cuentaIban(const QString& cElemento, const QString& cCuenta)
{
    w_->writeStartElement(cElemento);
    w_->writeStartElement(QStringLiteral("Id"));
    texto(QStringLiteral("IBAN"), ibanDe(cCuenta));
    w_->writeEndElement();
    w_->writeEndElement();
}

// Starts a fresh writer and buffer, so calling Cab1 again starts a new document. The header's
// count and sum come from nRecibosPrevisto and nTotalPrevisto, which must be set before Cab1,
// because GrpHdr is written before any transaction.
void TSepaXML::Cab1()
{
    w_.reset();
    xml_.clear();
    w_ = std::make_unique<QXmlStreamWriter>(&xml_);
    w_->setAutoFormatting(true);
    w_->setAutoFormattingIndent(1);
    w_->writeStartDocument(QStringLiteral("1.0"));
    w_->writeStartElement(QStringLiteral("Document"));
    w_->writeDefaultNamespace(NAMESPACE);
    w_->writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    w_->writeStartElement(QStringLiteral("CstmrDrctDbtInitn"));

    pres_Referencia = referencia();
    const QString cMsgId = ID_FILE(pres_Referencia).trimmed();
    const QString cSuma = nTotalPrevisto.round(2).toString(2);
    const QString cNumero = QString::number(nRecibosPrevisto);
    const QString cId = idAcreedor().trimmed();
    const QString cNombre = GETTEXTOPERMITIDO(cRSocial, 70);
    // The bank needs the creditor's name: one of no allowed character is none.
    if (cNombre.isEmpty() && cError.isEmpty())
        cError = MSG_XML_SIN_NOMBRE.arg(QStringLiteral("del presentador"));

    w_->writeStartElement(QStringLiteral("GrpHdr"));
    texto(QStringLiteral("MsgId"), cMsgId);
    texto(QStringLiteral("CreDtTm"),
          SDATE(dFecha) + u'T' + TReloj::ahora().time().toString(QStringLiteral("HH:mm:ss")));
    texto(QStringLiteral("NbOfTxs"), cNumero);
    texto(QStringLiteral("CtrlSum"), cSuma);
    w_->writeStartElement(QStringLiteral("InitgPty"));
    texto(QStringLiteral("Nm"), cNombre);
    w_->writeStartElement(QStringLiteral("Id"));
    w_->writeStartElement(QStringLiteral("OrgId"));
    w_->writeStartElement(QStringLiteral("Othr"));
    texto(QStringLiteral("Id"), cId);
    w_->writeEndElement(); // Othr
    w_->writeEndElement(); // OrgId
    w_->writeEndElement(); // Id
    w_->writeEndElement(); // InitgPty
    w_->writeEndElement(); // GrpHdr

    // A single PmtInf holds every transaction; TGeneral closes it.
    w_->writeStartElement(QStringLiteral("PmtInf"));
    texto(QStringLiteral("PmtInfId"), cMsgId);
    texto(QStringLiteral("PmtMtd"), QStringLiteral("DD"));
    texto(QStringLiteral("NbOfTxs"), cNumero);
    texto(QStringLiteral("CtrlSum"), cSuma);
    w_->writeStartElement(QStringLiteral("PmtTpInf"));
    w_->writeStartElement(QStringLiteral("SvcLvl"));
    texto(QStringLiteral("Cd"), QStringLiteral("SEPA"));
    w_->writeEndElement();
    w_->writeStartElement(QStringLiteral("LclInstrm"));
    // The local instrument, B2B or CORE, comes from tipoCore as the caller set it.
    texto(QStringLiteral("Cd"), tipoCore);
    w_->writeEndElement();
    texto(QStringLiteral("SeqTp"), QStringLiteral("RCUR"));
    w_->writeEndElement(); // PmtTpInf
    // The bank collects on the charge date the remittance asks for.
    texto(QStringLiteral("ReqdColltnDt"), SDATE(dFcargo.isValid() ? dFcargo : dFecha));
    w_->writeStartElement(QStringLiteral("Cdtr"));
    texto(QStringLiteral("Nm"), cNombre);
    w_->writeEndElement();
    cuentaIban(QStringLiteral("CdtrAcct"), cCCord);
    // The creditor's agent comes from the presenter's bank code, or from its account when that
    // code is empty.
    agente(QStringLiteral("CdtrAgt"), cEntidadr.isEmpty() ? entidadDe(cCCord) : cEntidadr);
    texto(QStringLiteral("ChrgBr"), QStringLiteral("SLEV"));
    w_->writeStartElement(QStringLiteral("CdtrSchmeId"));
    w_->writeStartElement(QStringLiteral("Id"));
    w_->writeStartElement(QStringLiteral("PrvtId"));
    w_->writeStartElement(QStringLiteral("Othr"));
    texto(QStringLiteral("Id"), cId);
    w_->writeStartElement(QStringLiteral("SchmeNm"));
    texto(QStringLiteral("Prtry"), QStringLiteral("SEPA"));
    w_->writeEndElement(); // SchmeNm
    w_->writeEndElement(); // Othr
    w_->writeEndElement(); // PrvtId
    w_->writeEndElement(); // Id
    w_->writeEndElement(); // CdtrSchmeId
    compruebaEscritor(MSG_XML_CABECERA);
}

// Does nothing until Cab1 has created the writer. A negative amount is recorded as an error but
// the transaction is still written, and the reference is taken before the receipt is counted.
void TSepaXML::IndObl(const QString& cCodigo, const QString& cNombre, const QString& cCuenta, const TDecimal& nImporte,
                      const QString& cObserva, const QDate& fVto, const QString& cMandato, const QDate& fMandato)
{
    if (!w_)
        return;
    if (nImporte.round(2) < TDecimal(0) && cError.isEmpty())
        cError = MSG_NO_CABE.arg(nImporte.round(2).toString(2));
    const QString cRef = referenciaRecibo();
    // The debtor's name and the mandate are required: texts of no allowed
    // character leave the receipt without them.
    const QString cNm = GETTEXTOPERMITIDO(cNombre, 70);
    const QString cMndtId = GETTEXTOPERMITIDO(cMandato.isEmpty() ? cCodigo : cMandato, 35);
    if ((cNm.isEmpty() || cMndtId.isEmpty()) && cError.isEmpty())
        cError = MSG_XML_SIN_NOMBRE.arg(QStringLiteral("del recibo de ") + cCodigo);
    const QString cUstrd = GETTEXTOPERMITIDO(cObserva, 140);
    w_->writeStartElement(QStringLiteral("DrctDbtTxInf"));
    w_->writeStartElement(QStringLiteral("PmtId"));
    texto(QStringLiteral("EndToEndId"), cRef);
    w_->writeEndElement();
    w_->writeStartElement(QStringLiteral("InstdAmt"));
    w_->writeAttribute(QStringLiteral("Ccy"), QStringLiteral("EUR"));
    w_->writeCharacters(nImporte.round(2).toString(2));
    w_->writeEndElement();
    w_->writeStartElement(QStringLiteral("DrctDbtTx"));
    w_->writeStartElement(QStringLiteral("MndtRltdInf"));
    // One mandate per customer, the same in every remittance.
    texto(QStringLiteral("MndtId"), cMndtId);
    texto(QStringLiteral("DtOfSgntr"), SDATE(fechaFirma(fVto, fMandato)));
    w_->writeEndElement();
    w_->writeEndElement();
    agente(QStringLiteral("DbtrAgt"), entidadDe(cCuenta));
    w_->writeStartElement(QStringLiteral("Dbtr"));
    texto(QStringLiteral("Nm"), cNm);
    w_->writeEndElement();
    cuentaIban(QStringLiteral("DbtrAcct"), cCuenta);
    // The remittance information is optional; an empty one is not written.
    if (!cUstrd.isEmpty()) {
        w_->writeStartElement(QStringLiteral("RmtInf"));
        texto(QStringLiteral("Ustrd"), cUstrd);
        w_->writeEndElement();
    }
    w_->writeEndElement(); // DrctDbtTxInf
    compruebaEscritor(MSG_XML_RECIBO.arg(cCodigo));
    contarRecibo(nImporte);
}

// Closes PmtInf, CstmrDrctDbtInitn and Document in the reverse order Cab1 opened them.
void TSepaXML::TGeneral()
{
    if (!w_) {
        // No header was written: there is no message to close.
        if (cError.isEmpty())
            cError = MSG_XML_CABECERA;
        return;
    }
    w_->writeEndElement(); // PmtInf
    w_->writeEndElement(); // CstmrDrctDbtInitn
    w_->writeEndElement(); // Document
    w_->writeEndDocument();
    compruebaEscritor(MSG_XML_CABECERA);
}

// Removes the writer's trailing newlines and turns each LF into CRLF, so the XML ends its lines
// like the fixed-width files.
QByteArray TSepaXML::contenido() const
{
    QByteArray b = xml_;
    while (b.endsWith('\n'))
        b.chop(1);
    b.replace("\n", kCrLfRecibo);
    return b;
}
