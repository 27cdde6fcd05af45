/*
 * Reads and maintains the family tree kept flat in table familias: a family's code is its parent's
 * code plus two characters, down to four levels, and each row repeats the names of every level
 * above it in familia1 to familia4. LEERFAMILIAS caches the rows in oP->aTreeFamilias as string
 * lists, and each successful insert, rename or delete reloads that cache. TMantFamilias gets names
 * through the DIALOGO_MANTFAM dialog and writes inside a transaction, taking new codes from
 * RESERVACODIGO on the series SERIEFAMILIAS.
 */
#include "masterdata/TFamilias.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "masterdata/TCodigosMaestros.h"
#include "shell/TPublic.h"

int NIVELFAMILIA(const QString& cFamilia)
{
    // Two characters per level: "0103" is level 2, a single character gives 0, and codes longer
    // than eight characters are capped at 4.
    const int n = int(cFamilia.trimmed().size()) / 2;
    return n > 4 ? 4 : n;
}

QString TEXTOITEM(const QString& cCaption)
{
    // "(01) Tools" gives "Tools": the text after the first ')', or the whole caption when there is
    // none, trimmed.
    const qsizetype p = cCaption.indexOf(u')');
    return (p < 0 ? cCaption : cCaption.mid(p + 1)).trimmed();
}

QString CAPTIONFAMILIA(const TFilaFamilia& f)
{
    return u'(' + f.cFamilia.trimmed() + QStringLiteral(") ") + f.nombre();
}

QString TEXTORAMACOMPLETA(const TFilaFamilia& f, bool lIncluirItem)
{
    // The names of the levels above the family, plus its own when lIncluirItem; for a level-3
    // family without the item this gives "* A   -> B", and "" when no level remains.
    const int n = f.nivel() - (lIncluirItem ? 0 : 1);
    QStringList a;
    for (int i = 0; i < n && i < 4; ++i)
        a << f.aNombres[i];
    return a.isEmpty() ? QString() : QStringLiteral("* ") + a.join(QStringLiteral("   -> "));
}

QString NOMBREFAMILIA(const TFilaFamilia& f)
{
    // Blank level names are skipped, so a level-2 family shows as "A/B".
    QStringList a;
    for (const QString& c : f.aNombres)
        if (!c.trimmed().isEmpty())
            a << c.trimmed();
    return a.join(u'/');
}

namespace {

TFilaFamilia filaDe(const QList<TValor>& r)
{
    TFilaFamilia f;
    // QList::value tolerates rows shorter than six columns, so rows from the cache and from the
    // query are read alike.
    f.cFamilia = r.value(0).toTexto().trimmed();
    for (int i = 0; i < 4; ++i)
        f.aNombres[i] = r.value(i + 1).toTexto().trimmed();
    f.cComenta = r.value(5).toTexto().trimmed();
    return f;
}

const QString SQL_FAMILIAS = QStringLiteral(
    "SELECT familia, familia1, familia2, familia3, familia4, comenta FROM familias "
    "ORDER BY familia, familia1, familia2, familia3, familia4");

} // namespace

QList<TFilaFamilia> LEERFAMILIAS(TPGconnection* oCon, bool lRecargar)
{
    QList<TFilaFamilia> a;
    // The cache serves only when filled and no reload is asked; an empty cache, as from a table
    // without rows, always goes to the database.
    if (oP && !lRecargar && !oP->aTreeFamilias.isEmpty()) {
        for (const QVariant& v : oP->aTreeFamilias) {
            const QStringList l = v.toStringList();
            QList<TValor> r;
            for (const QString& c : l)
                r << TValor(c);
            a << filaDe(r);
        }
        return a;
    }
    if (!oCon)
        return a;
    TQuery q(oCon);
    // A failed query returns an empty list and leaves the cache as it was.
    if (!q.Query(SQL_FAMILIAS))
        return a;
    QVariantList aCache;
    for (const QList<TValor>& r : q.aRes()) {
        const TFilaFamilia f = filaDe(r);
        a << f;
        // Cached rows keep the six columns in query order, so filaDe reads them the same way.
        aCache << QVariant(QStringList{f.cFamilia, f.aNombres[0], f.aNombres[1], f.aNombres[2], f.aNombres[3], f.cComenta});
    }
    if (oP)
        oP->aTreeFamilias = aCache;
    return a;
}

TSerieNumeros SERIEFAMILIAS(const QString& cPadre)
{
    TSerieNumeros s = SERIECODIGOS(QStringLiteral("familias"), QStringLiteral("familia"), 2);
    // The children of "01" are numbered with "01" as prefix and two digits each, at most 99 per
    // parent.
    s.cPrefijo = cPadre.trimmed();
    s.lLongitudFija = true;
    s.nMaximo = 99;
    return s;
}

// Without a connection given, the global context's oMySQL is used; with neither, every method
// returns its empty result.
TMantFamilias::TMantFamilias(TPGconnection* oCon) : oCon_(oCon ? oCon : (oP ? oP->oMySQL.get() : nullptr)) {}

TFilaFamilia TMantFamilias::fila(const QString& cFamilia) const
{
    TFilaFamilia f;
    if (!oCon_ || cFamilia.trimmed().isEmpty())
        return f;
    TQuery q(oCon_);
    // If a code appears twice, the row with the lowest id wins; an unknown code gives a row with
    // empty cFamilia.
    if (q.Query(QStringLiteral("SELECT familia, familia1, familia2, familia3, familia4, comenta FROM familias "
                               "WHERE familia = $1 ORDER BY id LIMIT 1"),
                {TValor(cFamilia.trimmed())}) &&
        q.nRows() > 0)
        f = filaDe(q.aRes().first());
    return f;
}

bool TMantFamilias::tieneHijas(const QString& cFamilia) const
{
    const QString c = cFamilia.trimmed();
    if (!oCon_ || c.isEmpty())
        return false;
    TQuery q(oCon_);
    // Descendants are longer codes that start with this one: "01" matches "0103" and "010305" but
    // not itself.
    return q.Query(QStringLiteral("SELECT 1 FROM familias WHERE left(familia, length($1)) = $1 AND length(familia) > "
                                  "length($1) LIMIT 1"),
                   {TValor(c)}) &&
           q.nRows() > 0;
}

long long TMantFamilias::contarArticulos(const QString& cFamilia) const
{
    // -1 for no connection or a failed query, so it is never confused with a family of 0 articles.
    if (!oCon_)
        return -1;
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT count(*) FROM articu WHERE familia = $1"), {TValor(cFamilia.trimmed())}) ||
        q.nRows() == 0)
        return -1;
    return q.valor(0, 0).toDecimal().toLongLong();
}

QString TMantFamilias::nueva(const QString& cSeleccionada, bool lSubfamilia)
{
    if (!oCon_)
        return QString();
    const TFilaFamilia oSel = fila(cSeleccionada);
    QString cPadre, cRama;
    if (oSel.cFamilia.isEmpty()) {
        cRama = RAMA_RAIZ; // an empty tree (or nothing selected): a top family
    } else if (lSubfamilia) {
        // The level limit is checked before the dialog opens, so the user never types a name that
        // cannot be saved.
        if (oSel.nivel() >= 4) {
            MSGALERT(MSG_LIMITE_NIVEL4, TIT_LIMITE_NIVEL4);
            return QString();
        }
        cPadre = oSel.cFamilia;
        cRama = TEXTORAMACOMPLETA(oSel, true);
    } else {
        // A sibling shares the selected family's parent: "0103" gives "01", and a top family gives
        // "".
        cPadre = oSel.cFamilia.left(oSel.cFamilia.size() - 2);
        cRama = oSel.nivel() > 1 ? TEXTORAMACOMPLETA(oSel, false) : RAMA_RAIZ;
    }
    QVariantMap d{{QStringLiteral("titulo"),
                   TIT_CREACION_FAMILIA + (lSubfamilia ? QStringLiteral("Subfamilia") : QStringLiteral("Familia"))},
                  {QStringLiteral("rama"), cRama},
                  {QStringLiteral("nombre"), QString()},
                  {QStringLiteral("comenta"), QString()}};
    // Only a dialog result of 1 counts as accepted; the dialog writes nombre and comenta back into
    // d.
    if (UI().dialogo(DIALOGO_MANTFAM, d) != 1)
        return QString();
    return insertar(cPadre, d.value(QStringLiteral("nombre")).toString(), d.value(QStringLiteral("comenta")).toString());
}

QString TMantFamilias::insertar(const QString& cPadre, const QString& cNombre, const QString& cComenta)
{
    if (!oCon_)
        return QString();
    const QString cP = cPadre.trimmed();
    // The new family's level follows from the parent's length: "" gives 1, "0102" gives 3.
    const int nNivel = int(cP.size()) / 2 + 1;
    if (nNivel > 4) {
        MSGALERT(MSG_LIMITE_NIVEL4, TIT_LIMITE_NIVEL4);
        return QString();
    }
    const TSerieNumeros s = SERIEFAMILIAS(cP);
    QString aNombres[4];
    // The new row copies the parent's names for the levels above; a parent that is not found
    // leaves them empty.
    if (!cP.isEmpty()) {
        const TFilaFamilia oPadre = fila(cP);
        for (int i = 0; i < nNivel - 1; ++i)
            aNombres[i] = oPadre.aNombres[i];
    }
    aNombres[nNivel - 1] = cNombre.trimmed().left(20);
    const qsizetype nErrores = oCon_->aErrores().size();
    oCon_->BeginTrans();
    QString cCodigo;
    // cCodigo starts empty, so RESERVACODIGO always hands out the next free code of the parent's
    // series.
    const TNumerador::TResultado r = RESERVACODIGO(oCon_, s, cCodigo);
    bool lOk = r == TNumerador::TResultado::Asignado;
    if (lOk)
        lOk = oCon_->exec(QStringLiteral("INSERT INTO familias (familia, familia1, familia2, familia3, familia4, comenta) "
                                         "VALUES ($1, $2, $3, $4, $5, $6)"),
                          {TValor(cCodigo), TValor(aNombres[0]), TValor(aNombres[1]), TValor(aNombres[2]),
                           TValor(aNombres[3]), TValor(cComenta.trimmed().left(200))});
    lOk = oCon_->TerminarTrans(lOk, nErrores);
    // Messages after the transaction: never while the series is held.
    if (r == TNumerador::TResultado::Agotado)
        MSGALERT(MSG_NIVEL_LLENO, TITULO_ATENCION);
    else if (r == TNumerador::TResultado::Ocupado)
        MSGALERT(MSG_FAMILIA_OCUPADA, TITULO_ATENCION);
    else if (!lOk)
        oCon_->ShowErrores();
    if (!lOk)
        return QString();
    // The cache is reloaded so that the tree shows the new family.
    LEERFAMILIAS(oCon_, true);
    return cCodigo;
}

bool TMantFamilias::modificar(const QString& cFamilia)
{
    const TFilaFamilia f = fila(cFamilia);
    if (f.cFamilia.isEmpty())
        return false;
    QVariantMap d{{QStringLiteral("titulo"), TIT_MODIFICACION_FAMILIA},
                  {QStringLiteral("rama"), f.nivel() > 1 ? TEXTORAMACOMPLETA(f, false) : RAMA_RAIZ},
                  {QStringLiteral("nombre"), f.nombre()},
                  {QStringLiteral("comenta"), f.cComenta}};
    if (UI().dialogo(DIALOGO_MANTFAM, d) != 1)
        return false;
    return renombrar(f.cFamilia, d.value(QStringLiteral("nombre")).toString(), d.value(QStringLiteral("comenta")).toString());
}

bool TMantFamilias::renombrar(const QString& cFamilia, const QString& cNombre, const QString& cComenta)
{
    const QString c = cFamilia.trimmed();
    const int nNivel = NIVELFAMILIA(c);
    if (!oCon_ || nNivel < 1)
        return false;
    // The column is one of familia1..familia4, by the level: never typed text.
    const QString cColumna = QStringLiteral("familia%1").arg(nNivel);
    const TValor uNombre(cNombre.trimmed().left(20));
    const qsizetype nErrores = oCon_->aErrores().size();
    oCon_->BeginTrans();
    // A count of zero affected rows means the family no longer exists, and the rename fails.
    bool lOk = oCon_->exec(QStringLiteral("UPDATE familias SET %1 = $1, comenta = $2 WHERE familia = $3").arg(cColumna),
                           {uNombre, TValor(cComenta.trimmed().left(200)), TValor(c)}) &&
               oCon_->query().nRowsAffected() > 0;
    // Every row of the branch repeats this name in the same column. For level 2: UPDATE familias
    // SET familia2 = $1 WHERE left(familia, 4) = $2. A level-4 family has no descendants.
    if (lOk && nNivel < 4)
        lOk = oCon_->exec(QStringLiteral("UPDATE familias SET %1 = $1 WHERE left(familia, %2) = $2").arg(cColumna).arg(2 * nNivel),
                          {uNombre, TValor(c)});
    lOk = oCon_->TerminarTrans(lOk, nErrores);
    if (lOk)
        LEERFAMILIAS(oCon_, true);
    return lOk;
}

bool TMantFamilias::borrar(const QString& cFamilia)
{
    // fila returns an empty row without a connection, so the later uses of oCon_ run only when
    // there is one.
    const TFilaFamilia f = fila(cFamilia);
    if (f.cFamilia.isEmpty() || !MSGNOYES(MSG_BORRAR_FAMILIA + f.cFamilia, TIT_BORRAR_FAMILIA))
        return false;
    // The user confirms before the children are checked, and a family with children is refused
    // with its caption.
    if (tieneHijas(f.cFamilia)) {
        MSGALERT(MSG_FAMILIA_CON_HIJAS.arg(CAPTIONFAMILIA(f)), TITULO_ATENCION);
        return false;
    }
    if (!oCon_->exec(QStringLiteral("DELETE FROM familias WHERE familia = $1"), {TValor(f.cFamilia)}))
        return false;
    LEERFAMILIAS(oCon_, true);
    return true;
}
