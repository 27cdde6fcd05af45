#include "masterdata/TImportArticuTxt.h"

#include "base/TCodec1252.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "masterdata/TCodigosMaestros.h"
#include "masterdata/TMantArticuBase.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// Columns are 1-based and inclusive.
QString columnas(const QString& c, int nDesde, int nHasta)
{
    return c.mid(nDesde - 1, nHasta - nDesde + 1);
}

// "1.234,5678", "12,5" or "12": the decimal comma of the file; empty is 0.
// Nothing else is an amount: no sign (a cost is never negative), no
// exponent, no digits of other scripts, and a point only as the thousands
// mark of whole groups of three beside a decimal comma ("12.50" alone is
// reported rather than read as 1250, "1.2.3,4" rather than as 123.4).
bool importe(const QString& cTexto, TDecimal& n)
{
    static const QRegularExpression re(QStringLiteral("^(?:[0-9]+(?:,[0-9]*)?|[0-9]{1,3}(?:\\.[0-9]{3})+,[0-9]*)$"));
    QString c = cTexto.trimmed();
    if (c.isEmpty()) {
        n = TDecimal(0);
        return true;
    }
    if (!re.match(c).hasMatch())
        return false;
    c.remove(u'.').replace(u',', u'.');
    if (c.endsWith(u'.'))
        c.chop(1);
    const auto v = TDecimal::fromString(c);
    if (!v)
        return false;
    n = *v;
    return true;
}

} // namespace

bool LEELINEATXTREC(const QString& cLinea, int nLinea, TRegArticuTxt& r, QString* cError)
{
    r = TRegArticuTxt();
    r.nLinea = nLinea;
    // The cost is the last column needed; the VAT code may be missing (0 %).
    if (cLinea.size() < 108) {
        if (cError)
            *cError = MSG_LINEA_CORTA.arg(nLinea);
        return false;
    }
    r.cDescripcion = columnas(cLinea, 32, 66);
    const QString cCodigo = columnas(cLinea, 67, 81).trimmed();
    bool lDigitos = !cCodigo.isEmpty();
    for (QChar ch : cCodigo)
        lDigitos = lDigitos && ch.isDigit() && ch.unicode() < 128;
    if (!lDigitos) {
        if (cError)
            *cError = MSG_LINEA_CODIGO.arg(nLinea);
        return false;
    }
    qsizetype k = 0;
    while (k < cCodigo.size() - 1 && cCodigo[k] == u'0')
        ++k;
    r.cCodigo = cCodigo.mid(k);
    if (!importe(columnas(cLinea, 100, 108), r.nCoste)) {
        if (cError)
            *cError = MSG_LINEA_COSTE.arg(nLinea);
        return false;
    }
    r.nCoste = r.nCoste.round(4);
    // The unused amounts are read when they can be.
    importe(columnas(cLinea, 82, 90), r.nImporte1);
    importe(columnas(cLinea, 91, 99), r.nImporte2);
    const QString cIva = columnas(cLinea, 109, 110).trimmed();
    r.nIva = cIva.startsWith(u'1') ? TDecimal(4) : cIva.startsWith(u'2') ? TDecimal(10) : cIva.startsWith(u'3') ? TDecimal(21) : TDecimal(0);
    return true;
}

QList<TRegArticuTxt> LOADFILETXTREC(const QString& cFichero, QStringList* aErrores)
{
    QList<TRegArticuTxt> a;
    QFile f(cFichero);
    if (!f.open(QIODevice::ReadOnly))
        return a;
    // Suppliers' programs write Windows-1252; a file saved again by an editor
    // is often UTF-8, whose accents read as two characters would move every
    // later column.
    // Lines end in CR LF, LF or (old Mac programs) CR alone: read as one
    // line, every record after the first would be lost.
    const QString cTexto = DETEXTOFICHERO(f.readAll());
    static const QRegularExpression oFinLinea(QStringLiteral("\r\n|\n|\r"));
    const QStringList aLineas = cTexto.split(oFinLinea);
    for (int i = 0; i < aLineas.size(); ++i) {
        const QString& c = aLineas[i];
        if (c.trimmed().isEmpty())
            continue;
        TRegArticuTxt r;
        QString cError;
        if (LEELINEATXTREC(c, i + 1, r, &cError))
            a << r;
        else if (aErrores)
            *aErrores << cError;
    }
    return a;
}

bool TImportArticuTxt::importar(const QList<TRegArticuTxt>& aRegs, const QString& cFamilia)
{
    nNuevos = nModificados = 0;
    if (!oCon_)
        return false;
    const qsizetype nErrores = oCon_->aErrores().size();
    if (!oCon_->BeginTrans())
        return false;
    bool lOk = true;
    // The article codes are held for the whole import, so the codes given
    // here cannot be taken by another terminal meanwhile.
    TNumerador oNum(oCon_, SERIECODIGOS(QStringLiteral("articu"), QStringLiteral("codart"), TMantArticuBase::nLenCodart));
    QSet<QString> aCodigos;
    QHash<QString, bool> aConocidos; // supplier codes already in codart2
    qint64 nSiguiente = 0;
    lOk = oNum.bloquear() == TNumerador::TResultado::Asignado;
    if (lOk && (lOk = oCon_->exec(QStringLiteral("SELECT btrim(codart), btrim(codart2) FROM articu")))) {
        const TQuery& q = oCon_->query();
        for (int i = 0; i < q.nRows(); ++i) {
            aCodigos.insert(q.valor(i, 0).toTexto());
            if (!q.valor(i, 1).toTexto().isEmpty())
                aConocidos.insert(q.valor(i, 1).toTexto(), true);
        }
        nSiguiente = oNum.siguiente();
        lOk = nSiguiente > 0;
    }
    const TValor uFamilia(cFamilia.trimmed());
    for (int i = 0; lOk && i < aRegs.size(); ++i) {
        const TRegArticuTxt& r = aRegs[i];
        const TValor uCoste(r.nCoste);
        if (aConocidos.contains(r.cCodigo)) {
            lOk = oCon_->exec(QStringLiteral("UPDATE articu SET ultpc = $1, pmp = $1 WHERE btrim(codart2) = $2"),
                              {uCoste, TValor(r.cCodigo)});
            if (lOk && oCon_->query().nRowsAffected() > 0)
                ++nModificados;
        } else {
            QString cCodart = oNum.codigo(nSiguiente);
            while (aCodigos.contains(cCodart))
                cCodart = oNum.codigo(++nSiguiente);
            lOk = oCon_->exec(QStringLiteral("INSERT INTO articu (codart, codart2, descart, iva, ultpc, pmp, familia, "
                                             "controls, ivainc) VALUES ($1, $2, $3, $4, $5, $5, $6, 'S', 'S')"),
                              {TValor(cCodart), TValor(r.cCodigo), TValor(r.cDescripcion), TValor(r.nIva), uCoste,
                               uFamilia});
            if (lOk) {
                aCodigos.insert(cCodart);
                aConocidos.insert(r.cCodigo, true);
                ++nNuevos;
                ++nSiguiente;
            }
        }
        if (bProgreso)
            bProgreso(i + 1, int(aRegs.size()));
    }
    return oCon_->TerminarTrans(lOk, nErrores);
}
