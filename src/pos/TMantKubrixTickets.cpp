/*
 * Looks up the sale lines of one "SV" ticket by series and number, in line order, and turns each
 * into the seven texts of COLUMNAS. Text columns are trimmed, and the numeric columns pass through
 * a picture mask. A failed query leaves cError set and returns an empty list.
 */
#include "pos/TMantKubrixTickets.h"

#include "base/TDecimal.h"
#include "base/TValor.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"

TMantKubrixTickets::TMantKubrixTickets(TPGconnection* oCon_) : oCon(oCon_)
{
    if (!oCon && oP)
        oCon = oP->oMySQL.get();
}

QList<QStringList> TMantKubrixTickets::buscar(const QString& cSerie, int nNumero)
{
    QList<QStringList> a;
    cError.clear();
    // No connection, or a number outside 1..MAX_NUMERO, returns an empty list and leaves cError
    // empty, unlike a failed query.
    if (!oCon || nNumero < 1 || nNumero > MAX_NUMERO)
        return a;
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("SELECT transaccion, concepto, cantidad, precioii, tlineaii, tipotara, pesotara "
                                "FROM lineasdoc WHERE tipodoc = 'SV' AND seriefac = $1 AND numfac = $2 "
                                "ORDER BY seriefac, numfac, linea"),
                 {TValor(cSerie.trimmed().left(2)), TValor(nNumero)})) {
        cError = q.cError();
        return a;
    }
    // Both helpers read row f by column name: num formats the decimal with mask m, and txt trims
    // the text.
    const auto num = [&](int f, const char* c, const char* m) {
        return TRANSFORMNUM(q.valor(f, QString::fromLatin1(c)).toDecimal(), QString::fromLatin1(m));
    };
    const auto txt = [&](int f, const char* c) { return q.valor(f, QString::fromLatin1(c)).toTexto().trimmed(); };
    for (int f = 0; f < q.nRows(); ++f)
        a << QStringList{txt(f, "transaccion"),          txt(f, "concepto"),
                         num(f, "cantidad", "@Z 999.999"), num(f, "precioii", "@Z 999.99"),
                         num(f, "tlineaii", "@Z 999.99"), txt(f, "tipotara"),
                         num(f, "pesotara", "@Z 99.999")};
    return a;
}
