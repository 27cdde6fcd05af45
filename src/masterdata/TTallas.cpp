/*
 * Builds the size-and-colour variant grid of an article and maintains the named value lists in
 * "tallas". A property's values are stored as text lines, numbered by their position once blank
 * lines are dropped. A variant's code is the base code followed by its size and colour numbers.
 * loadBrowse fills the codes and their stock from vstockarticu, and compras and creaSubArticulo
 * copy the base article's row into variants that are missing. TMantTallas lists, saves and deletes
 * properties; a rename also changes the articles' property columns inside the same transaction.
 */
#include "masterdata/TTallas.h"

#include "base/TInterfaz.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

TValoresPropiedad TTablaTallas::valoresDeTexto(const QString& cValores)
{
    TValoresPropiedad a;
    QString c = cValores;
    // CRLF and lone CR both become LF, so values saved with any line break split the same way.
    c.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString& v : c.split(u'\n')) {
        if (v.trimmed().isEmpty())
            continue;
        // The number is the position among non-blank lines, zero-padded to two digits: " S \n\nM"
        // gives {"01","S"} and {"02","M"}.
        a << qMakePair(QStringLiteral("%1").arg(a.size() + 1, 2, 10, QLatin1Char('0')), v.trimmed());
    }
    return a;
}

TValoresPropiedad TTablaTallas::getArrayFromPropiedad(TPGconnection* oCon, const QString& cNombre)
{
    // When several names trim to the same text, the lowest id wins. A missing connection, a blank
    // name, a failed query or no row all give an empty list.
    if (!oCon || cNombre.trimmed().isEmpty() ||
        !oCon->exec(QStringLiteral("SELECT valores FROM tallas WHERE btrim(nombre) = $1 ORDER BY id LIMIT 1"),
                    {TValor(cNombre.trimmed())}) ||
        oCon->query().nRows() == 0)
        return {};
    return valoresDeTexto(oCon->query().valor(0, 0).toTexto());
}

QString TTablaTallas::getCodigoNuevo(const QString& cBase, const QString& cPosTalla, const QString& cPosColor)
{
    return cBase.trimmed() + cPosTalla + cPosColor;
}

bool TTablaTallas::loadBrowse(const QString& cCodart)
{
    // An unknown article returns false before the other overload runs, so the previous grid is
    // left untouched.
    if (!oCon_ || !oCon_->exec(QStringLiteral("SELECT codart, descart, propiedad1, propiedad2 FROM articu "
                                              "WHERE codart = $1 LIMIT 1"),
                               {TValor(cCodart.trimmed())}) ||
        oCon_->query().nRows() == 0)
        return false;
    const TQuery& q = oCon_->query();
    return loadBrowse(q.valor(0, 0).toTexto(), q.valor(0, 1).toTexto(), q.valor(0, 2).toTexto(),
                      q.valor(0, 3).toTexto());
}

bool TTablaTallas::loadBrowse(const QString& cCodart, const QString& cDescart, const QString& cProp1,
                              const QString& cProp2)
{
    // Every member is reset before the checks, so a refused load leaves an empty grid with zero
    // stock.
    codigoBase = cCodart.trimmed();
    descBase = cDescart.trimmed();
    propiedad1 = cProp1.trimmed();
    propiedad2 = cProp2.trimmed();
    aTallas = getArrayFromPropiedad(oCon_, propiedad1);
    aColores = getArrayFromPropiedad(oCon_, propiedad2);
    aCodigos.clear();
    nStockTotal = TDecimal(0);
    if (codigoBase.isEmpty() || aTallas.isEmpty() || aColores.isEmpty())
        return false;
    // nMaxBase is 13 - 4 = 9. A 10-character base plus "0102" would need 14 characters.
    if (codigoBase.size() > nMaxBase) {
        MSGSTOP(MSG_CODIGO_BASE_LARGO.arg(codigoBase).arg(nMaxBase), TITULO_ATENCION);
        aTallas.clear();
        aColores.clear();
        return false;
    }
    QStringList aLista, aArray;
    // Sizes on the outside and colours inside give the order that celda indexes as col *
    // numColores + fil. With 3 sizes and 2 colours, cell (1, 0) is index 2 and has code base +
    // "02" + "01".
    for (const auto& t : aTallas)
        for (const auto& c : aColores) {
            TCeldaTalla x;
            x.cCodigo = getCodigoNuevo(codigoBase, t.first, c.first);
            aCodigos << x;
            aLista << x.cCodigo;
            // An array element in quotes: the code's own quotes and backslashes escaped.
            aArray << u'"' + QString(x.cCodigo).replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")) + u'"';
        }
    // A single query covers every variant code, passed as a PostgreSQL array literal. Codes with
    // no stock row keep stock 0 and lMovimientos false, and a failed query still leaves the grid
    // loaded (true).
    if (oCon_->exec(QStringLiteral("SELECT codart, stock FROM vstockarticu WHERE codart = ANY($1::text[])"),
                    {TValor(QStringLiteral("{") + aArray.join(u',') + u'}')})) {
        const TQuery& q = oCon_->query();
        for (int i = 0; i < q.nRows(); ++i) {
            // aLista is built in the same order as aCodigos, so its index is the cell's index.
            const int n = int(aLista.indexOf(q.valor(i, 0).toTexto().trimmed()));
            if (n < 0)
                continue;
            aCodigos[n].lMovimientos = true;
            aCodigos[n].nStock = q.valor(i, 1).toDecimal();
            nStockTotal += aCodigos[n].nStock;
        }
    }
    return true;
}

QString TTablaTallas::getDescripcionNueva(int nCol, int nFil) const
{
    // nCol indexes sizes and nFil colours; textoCelda and creaSubArticulo check the range before
    // calling.
    return descBase + u' ' + aTallas[nCol].second + u' ' + aColores[nFil].second;
}

QString TTablaTallas::textoCelda(int nCol, int nFil, bool lCompras) const
{
    // An index outside the grid gives an empty label.
    if (nCol < 0 || nFil < 0 || nCol >= numTallas() || nFil >= numColores())
        return QString();
    const TCeldaTalla& x = celda(nCol, nFil);
    QString c = x.cCodigo + QStringLiteral(" - ") + getDescripcionNueva(nCol, nFil);
    if (lCompras) {
        if (!x.nCompra.isZero())
            c += QStringLiteral("  ( Unidades Compra: ") + x.nCompra.toSQL() + QStringLiteral(" )");
        if (!x.lMovimientos)
            c += QStringLiteral(" * SIN movimientos *");
    }
    return c;
}

bool TTablaTallas::creaSubArticulo(int nCol, int nFil)
{
    if (!oCon_ || nCol < 0 || nFil < 0 || nCol >= numTallas() || nFil >= numColores())
        return false;
    // The column list comes from the catalog; an unknown table gives false.
    const TDefTabla* t = TCatalogo::tabla(QStringLiteral("articu"));
    if (!t)
        return false;
    // A copy of the base article; the code's unique index keeps a cell that
    // another terminal created meanwhile from being made twice.
    QStringList aSelect;
    // Each entry matches the same position in columnasComa(), so every inserted column takes a
    // parameter, a fixed value or the base row's own column.
    for (const QString& c : t->columnas()) {
        if (c == u"codart")
            aSelect << QStringLiteral("$1");
        else if (c == u"descart")
            aSelect << QStringLiteral("$2");
        else if (c == u"propiedad1" || c == u"propiedad2")
            aSelect << QStringLiteral("''");
        else if (c == u"istallacolor")
            aSelect << QStringLiteral("true");
        // The variant has a photo, a text, a barcode and an initial stock
        // of its own: the base's would be shared (and deleted with it) or
        // counted twice.
        else if (c == u"numfoto" || c == u"numtexto" || c == u"stockini")
            aSelect << QStringLiteral("0");
        else if (c == u"codart2" || c == u"barras")
            aSelect << QStringLiteral("''");
        else
            aSelect << c;
    }
    // The description is cut to the width the catalog gives for descart.
    const QString cDesc = getDescripcionNueva(nCol, nFil).left(t->campo(QStringLiteral("descart"))->nLen);
    // $3 is the base code, and only the base row with the lowest id is copied. A variant that
    // already exists is left as it is.
    return oCon_->exec(QStringLiteral("INSERT INTO articu (") + t->columnasComa() + QStringLiteral(") SELECT ") +
                           aSelect.join(u',') +
                           QStringLiteral(" FROM articu WHERE codart = $3 ORDER BY id LIMIT 1 "
                                          "ON CONFLICT (codart) DO NOTHING"),
                       {TValor(celda(nCol, nFil).cCodigo), TValor(cDesc), TValor(codigoBase)});
}

QList<QPair<QString, TDecimal>> TTablaTallas::compras()
{
    QList<QPair<QString, TDecimal>> a;
    for (int c = 0; c < numTallas(); ++c)
        for (int f = 0; f < numColores(); ++f)
            if (celda(c, f).nCompra > TDecimal(0)) {
                // Creation is attempted before the pair is listed.
                creaSubArticulo(c, f);
                a << qMakePair(celda(c, f).cCodigo, celda(c, f).nCompra);
            }
    return a;
}

QStringList TMantTallas::nombres() const
{
    QStringList a;
    // Names come back trimmed; a failed query gives an empty list.
    if (oCon_ && oCon_->exec(QStringLiteral("SELECT nombre FROM tallas ORDER BY nombre")))
        for (int i = 0; i < oCon_->query().nRows(); ++i)
            a << oCon_->query().valor(i, 0).toTexto().trimmed();
    return a;
}

QString TMantTallas::valores(const QString& cNombre, bool* lExiste) const
{
    const bool l = oCon_ && oCon_->exec(QStringLiteral("SELECT valores FROM tallas WHERE btrim(nombre) = $1 LIMIT 1"),
                                        {TValor(cNombre.trimmed())}) &&
                   oCon_->query().nRows() > 0;
    if (lExiste)
        *lExiste = l;
    // The column keeps its width: the blanks after the last value go.
    return l ? oCon_->query().valor(0, 0).toTexto().trimmed() : QString();
}

bool TMantTallas::guardar(const QString& cAnterior, const QString& cNombre, const QString& cValores)
{
    const QString cNuevo = cNombre.trimmed();
    const QString cViejo = cAnterior.trimmed();
    if (cNuevo.isEmpty()) {
        MSGSTOP(MSG_NOMBRE_PROPIEDAD_BLANCO, TIT_ATENCION_EXCL);
        return false;
    }
    bool lExiste = false;
    // Existence is only checked when the name changes, so saving under the same name is not
    // refused as a duplicate.
    if (cNuevo != cViejo) {
        valores(cNuevo, &lExiste);
        if (lExiste) {
            MSGSTOP(MSG_PROPIEDAD_EXISTE, TIT_ATENCION_EXCL);
            return false;
        }
    }
    QStringList aLineas;
    // The values are rewritten trimmed, with blank lines dropped and CRLF between them: " S \n\nM"
    // is stored as "S\r\nM".
    for (const auto& v : TTablaTallas::valoresDeTexto(cValores))
        aLineas << v.second;
    const TValor uValores(aLineas.join(QStringLiteral("\r\n")));
    if (!oCon_)
        return false;
    // The error count from before this save is handed to TerminarTrans together with the outcome.
    const qsizetype nErrores = oCon_->aErrores().size();
    oCon_->BeginTrans();
    bool lOk;
    // An empty previous name means a new property.
    if (cViejo.isEmpty()) {
        lOk = oCon_->exec(QStringLiteral("INSERT INTO tallas (nombre, valores) VALUES ($1, $2)"), {TValor(cNuevo), uValores});
    } else {
        lOk = oCon_->exec(QStringLiteral("UPDATE tallas SET nombre = $1, valores = $2 WHERE btrim(nombre) = $3"),
                          {TValor(cNuevo), uValores, TValor(cViejo)});
        // No row updated means the property is gone, so the transaction is rolled back and the
        // user is told.
        if (lOk && oCon_->query().nRowsAffected() == 0) {
            oCon_->TerminarTrans(false, nErrores);
            MSGSTOP(MSG_PROPIEDAD_ELIMINADA, TIT_ERROR);
            return false;
        }
        // Both property columns of the articles follow the rename inside the same transaction, so
        // no article is left naming the old property.
        if (lOk && cNuevo != cViejo)
            lOk = oCon_->exec(QStringLiteral("UPDATE articu SET propiedad1 = $1 WHERE btrim(propiedad1) = $2"),
                              {TValor(cNuevo), TValor(cViejo)}) &&
                  oCon_->exec(QStringLiteral("UPDATE articu SET propiedad2 = $1 WHERE btrim(propiedad2) = $2"),
                              {TValor(cNuevo), TValor(cViejo)});
    }
    // The result of closing the transaction is what is returned; the connection's errors are shown
    // on failure.
    lOk = oCon_->TerminarTrans(lOk, nErrores);
    if (!lOk)
        oCon_->ShowErrores();
    return lOk;
}

bool TMantTallas::eliminar(const QString& cNombre)
{
    // Nothing is deleted without the user's confirmation.
    if (!oCon_ || cNombre.trimmed().isEmpty() || !MSGNOYES(MSG_ELIMINAR_PROPIEDAD.arg(cNombre.trimmed()), TIT_ELIJA_OPCION))
        return false;
    return oCon_->exec(QStringLiteral("DELETE FROM tallas WHERE btrim(nombre) = $1"), {TValor(cNombre.trimmed())});
}
