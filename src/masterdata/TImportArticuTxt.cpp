#include "masterdata/TImportArticuTxt.h"

#include "base/TCadenas.h"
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

namespace {

QString arrayDecimal(const QList<TDecimal>& a)
{
    QStringList r;
    r.reserve(a.size());
    for (const TDecimal& n : a)
        r << n.toSQL();
    return QStringLiteral("{") + r.join(u',') + u'}';
}

} // namespace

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
    QSet<QString> aConocidos; // supplier codes already in codart2
    qint64 nSiguiente = 0;
    lOk = oNum.bloquear() == TNumerador::TResultado::Asignado;
    if (lOk && (lOk = oCon_->exec(QStringLiteral("SELECT btrim(codart), btrim(codart2) FROM articu")))) {
        const TQuery& q = oCon_->query();
        aCodigos.reserve(q.nRows());
        for (int i = 0; i < q.nRows(); ++i) {
            aCodigos.insert(q.valor(i, 0).toTexto());
            if (!q.valor(i, 1).toTexto().isEmpty())
                aConocidos.insert(q.valor(i, 1).toTexto());
        }
        nSiguiente = oNum.siguiente();
        lOk = nSiguiente > 0;
    }
    if (!lOk)
        return oCon_->TerminarTrans(false, nErrores);

    // The file is sorted out first and written with one statement per kind:
    // the known articles take the cost of their last line; a supplier code
    // new to the articles is created by its first line, with the next free
    // code, and its later lines change its cost, as they would the row just
    // made.
    QHash<QString, TDecimal> aCosteConocido; // known code -> last cost
    QStringList aLineasConocidas;            // the known code of each line that has one
    QHash<QString, int> aNuevo;              // new code -> its place in the insert
    int nRepetidosNuevos = 0;
    QStringList aCodart, aCodart2, aDescart;
    QList<TDecimal> aIva, aCoste;
    const int nLineas = int(aRegs.size());
    for (int i = 0; i < nLineas; ++i) {
        const TRegArticuTxt& r = aRegs[i];
        if (aConocidos.contains(r.cCodigo)) {
            aCosteConocido.insert(r.cCodigo, r.nCoste);
            aLineasConocidas << r.cCodigo;
        } else if (const auto it = aNuevo.constFind(r.cCodigo); it != aNuevo.constEnd()) {
            aCoste[it.value()] = r.nCoste;
            ++nRepetidosNuevos;
        } else {
            QString cCodart = oNum.codigo(nSiguiente);
            while (aCodigos.contains(cCodart))
                cCodart = oNum.codigo(++nSiguiente);
            aCodigos.insert(cCodart);
            ++nSiguiente;
            aNuevo.insert(r.cCodigo, int(aCodart.size()));
            aCodart << cCodart;
            aCodart2 << r.cCodigo;
            // A NUL would cut the bound array short.
            aDescart << QString(r.cDescripcion).remove(QChar(0));
            aIva << r.nIva;
            aCoste << r.nCoste;
        }
        // The last step is told once the rows are written.
        if (bProgreso && i + 1 < nLineas)
            bProgreso(i + 1, nLineas);
    }

    if (!aCosteConocido.isEmpty()) {
        QStringList aCod;
        QList<TDecimal> aNuevoCoste;
        for (auto it = aCosteConocido.cbegin(); it != aCosteConocido.cend(); ++it) {
            aCod << it.key();
            aNuevoCoste << it.value();
        }
        lOk = oCon_->exec(QStringLiteral("UPDATE articu a SET ultpc = v.coste, pmp = v.coste FROM unnest($1::text[], "
                                         "$2::numeric[]) AS v(cod, coste) WHERE btrim(a.codart2) = v.cod "
                                         "RETURNING v.cod"),
                          {TValor(ARRAYTEXTO(aCod)), TValor(arrayDecimal(aNuevoCoste))});
        if (lOk) {
            QSet<QString> aTocados;
            const TQuery& q = oCon_->query();
            for (int i = 0; i < q.nRows(); ++i)
                aTocados.insert(q.valor(i, 0).toTexto());
            for (const QString& c : aLineasConocidas)
                if (aTocados.contains(c))
                    ++nModificados;
        }
    }
    if (lOk && !aCodart.isEmpty()) {
        lOk = oCon_->exec(QStringLiteral("INSERT INTO articu (codart, codart2, descart, iva, ultpc, pmp, familia, controls, "
                                         "ivainc) SELECT codart, codart2, descart, iva, coste, coste, $6, 'S', 'S' FROM "
                                         "unnest($1::text[], $2::text[], $3::text[], $4::numeric[], $5::numeric[]) WITH "
                                         "ORDINALITY AS v(codart, codart2, descart, iva, coste, n) ORDER BY n"),
                          {TValor(ARRAYTEXTO(aCodart)), TValor(ARRAYTEXTO(aCodart2)), TValor(ARRAYTEXTO(aDescart)),
                           TValor(arrayDecimal(aIva)), TValor(arrayDecimal(aCoste)), TValor(cFamilia.trimmed())});
        if (lOk) {
            nNuevos = int(aCodart.size());
            nModificados += nRepetidosNuevos;
        }
    }
    if (lOk && bProgreso && nLineas > 0)
        bProgreso(nLineas, nLineas);
    return oCon_->TerminarTrans(lOk, nErrores);
}
