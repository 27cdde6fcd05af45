/*
 * Turns what was served of an order into stock documents within one transaction. crearAlbaran
 * opens it. For a customer order, albaranDePedido locks the order, totals the served portions,
 * takes the next note number under the numbering lock and copies header and lines into albcli and
 * lineasdoc. For a manufacturing order, haySalidas only checks that something was served. Both
 * kinds then get their stock parts and an order mark. cSerieAlb and nNumAlb keep the new note only
 * when the commit succeeds. columnasComunes and listaDecimales build the column lists and array
 * literals that the set-based inserts need.
 */
#include "sales/TGenAlbcli.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TCalculoFabricaAlbcli.h"
#include "documents/TMantPartesAuto.h"
#include "shell/TPublic.h"

namespace {

// Joins information_schema with itself to list the columns present in both tables of the current
// schema, in the source table's column order, minus those in aFuera (compared case-insensitively).
// These columns are copied as they stand. A failed read gives an empty list, and then the insert
// carries only the caller's own columns.
QStringList columnasComunes(TPGconnection* oCon, const QString& cDe, const QString& cA, const QStringList& aFuera)
{
    QStringList a;
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("SELECT a.column_name FROM information_schema.columns "
                                "a JOIN information_schema.columns "
                                "b ON (b.table_schema = a.table_schema AND "
                                "b.table_name = $2 AND b.column_name = "
                                "a.column_name) WHERE a.table_schema = "
                                "current_schema() AND a.table_name = $1 ORDER BY "
                                "a.ordinal_position"),
            {cDe, cA}))
        return a;
    for (const auto& r : q.aRes()) {
        const QString c = r.value(0).toTexto().trimmed();
        if (!aFuera.contains(c, Qt::CaseInsensitive))
            a << c;
    }
    return a;
}

// Builds an array literal from each value's SQL text, for binding as numeric[]: three values give
// "{x,y,z}", and an empty list gives "{}".
QString listaDecimales(const QList<TDecimal>& a)
{
    QStringList r;
    for (const TDecimal& n : a)
        r << n.toSQL();
    return QStringLiteral("{") + r.join(u',') + QStringLiteral("}");
}

} // namespace

TGenAlbcli::TGenAlbcli(TPGconnection* oCon)
    : oCon_(oCon)
{
}

bool TGenAlbcli::crearAlbaran(const QString& cTipo, const QString& cSerie, qint64 nNumero)
{
    // The previous note is cleared first, so a failed call never leaves an earlier note's keys
    // behind.
    cSerieAlb.clear();
    nNumAlb = 0;
    // Any kind other than "OF" is handled as a customer order.
    const bool lPedido = cTipo.trimmed() != u"OF";
    oCon_->BeginTrans();
    const qsizetype nErrores = oCon_->aErrores().size();
    // lSinOrigen is set only by albaranDePedido, when the order row is missing, so that the
    // message can tell that case from other failures.
    bool lOk = true, lSinOrigen = false;
    {
        TSinAlertas oSinAlertas(*oCon_);
        if (lPedido)
            lOk = albaranDePedido(cSerie.trimmed(), nNumero, &lSinOrigen);
        else
            lOk = haySalidas(cTipo.trimmed(), cSerie.trimmed(), nNumero);
        // The parts are generated for both kinds with the new note's keys. For a manufacturing
        // order these are still the cleared series and 0. For a customer order they are set only
        // when albaranDePedido succeeded.
        TMantPartesAuto oPartes(oCon_);
        oPartes.lGeneraDesdeOrdenFabricacion = !lPedido;
        lOk = lOk
            && oPartes.generaFabricacionPartesENTRADA(
                QStringLiteral("SV"), cSerieAlb, nNumAlb, cTipo.trimmed(), cSerie.trimmed(), nNumero)
            && oPartes.generaFabricacionPartesSALIDA(
                QStringLiteral("SV"), cSerieAlb, nNumAlb, cTipo.trimmed(), cSerie.trimmed(), nNumero);
        // The order becomes "L" when a note was made and "T" otherwise. The given cTipo is used as
        // the tipodoc, so only precli rows of that kind are marked.
        lOk = lOk
            && oCon_->exec(QStringLiteral("UPDATE precli SET marcapre = $1 WHERE "
                                          "tipodoc = $2 AND seriepre = $3 "
                                          "AND numpre = $4"),
                {lPedido ? QStringLiteral("L") : QStringLiteral("T"), cTipo.trimmed(), cSerie.trimmed(),
                    TValor(nNumero)});
    }
    // Without a commit, the keys that albaranDePedido stored are wiped, so cSerieAlb and nNumAlb
    // keep meaning "no note".
    const bool lCommit = oCon_->TerminarTrans(lOk, nErrores);
    if (!lCommit) {
        cSerieAlb.clear();
        nNumAlb = 0;
    }
    // With lMostrar, a missing order shows its own stop message instead of the error list; errors
    // are listed only when nothing was committed, and a closing message always follows.
    if (lMostrar) {
        if (lSinOrigen)
            MSGSTOP(MSG_SIN_ORIGEN, QStringLiteral("Error"));
        else if (!oCon_->aErrores().isEmpty() && !lCommit)
            oCon_->ShowErrores();
        MSGINFO(lCommit ? (lPedido ? MSG_FIN_ALBARAN_PEDIDO : MSG_FIN_PARTES) : MSG_NO_FINALIZADO, TITULO_ATENCION);
    }
    return lCommit;
}

bool TGenAlbcli::haySalidas(const QString& cTipo, const QString& cSerie, qint64 nNumero)
{
    // A manufacturing order with nothing served is not finished.
    TQuery q(oCon_);
    // LIMIT 1 because only existence matters. A failed query records its error and counts as
    // nothing served.
    if (!q.Query(QStringLiteral("SELECT 1 FROM lineasdocfabricatemp WHERE tipodoc = $1 AND seriepre = $2 "
                                "AND numpre = $3 AND upper(tipomov) = 'LIN' LIMIT 1"),
                 {cTipo, cSerie, TValor(nNumero)})) {
        oCon_->AddError(q.nError(), q.cError());
        return false;
    }
    return q.nRows() > 0;
}

bool TGenAlbcli::albaranDePedido(const QString& cSerie, qint64 nNumero, bool* lSinOrigen)
{
    TQuery q(oCon_);
    // FOR UPDATE holds the order row until the transaction ends. Its discounts and surcharge flag
    // feed the totals calculation.
    if (!q.Query(QStringLiteral("SELECT id, dtogral, dtopp, rec FROM precli "
                                "WHERE tipodoc = 'PC' AND seriepre = $1 AND "
                                "numpre = $2 FOR UPDATE"),
            {cSerie, TValor(nNumero)}))
        return false;
    // A missing order is reported through *lSinOrigen, so the pointer must be valid; no connection
    // error is added in that case.
    if (q.nRows() == 0) {
        *lSinOrigen = true;
        return false;
    }
    const TValor nIdPedido = q.valor(0, 0);
    TCalculoFabricaAlbcli oCalc(q.valor(0, 1).toDecimal(), q.valor(0, 2).toDecimal(), q.valor(0, 3).toTexto());

    // What was served, in line and portion order.
    if (!q.Query(QStringLiteral("SELECT id, servido, precio, dto, iva FROM "
                                "lineasdocfabricatemp WHERE tipodoc = 'PC' "
                                "AND seriepre = $1 AND numpre = $2 AND "
                                "upper(tipomov) = 'LIN' ORDER BY linea, "
                                "numfac, id"),
            {cSerie, TValor(nNumero)}))
        return false;
    if (q.nRows() == 0)
        return false;
    QList<TLineaCalculo> aLineas;
    QStringList aIds;
    // aIds and aLineas grow in step, so position i of every array built from them refers to the
    // same portion. Each line starts with served quantity, price, discount and VAT, and its last
    // three fields empty.
    for (const auto& r : q.aRes()) {
        aIds << r.value(0).toTexto().trimmed();
        aLineas << TLineaCalculo{
            r.value(1).toDecimal(), r.value(2).toDecimal(), r.value(3).toDecimal(), r.value(4).toDecimal(), {}, {}, {}};
    }
    const TTotalesDoc t = oCalc.calcDocumento(aLineas);

    // The note's number under the lock that the note form takes.
    TSerieNumeros s;
    s.cTabla = QStringLiteral("albcli");
    s.cCampo = QStringLiteral("numalb");
    s.aClave
        = {{QStringLiteral("tipodoc"), TValor(QStringLiteral("SV"))}, {QStringLiteral("seriealb"), TValor(cSerie)}};
    // The note number is taken under the same numbering key (albcli.numalb by tipodoc "SV" and
    // series) as the note form. nMsEspera bounds the wait, and any result other than Asignado
    // records a lock message.
    TNumerador oNum(oCon_, s);
    oNum.nMsEspera = 10000;
    if (oNum.bloquear() != TNumerador::TResultado::Asignado) {
        oCon_->AddError(0, TPublic::textoLockFile(QStringLiteral("ALBARANES VENTA")));
        return false;
    }
    // A number of 0 or less means the series has no free number left.
    const qint64 nAlb = oNum.siguiente();
    if (nAlb <= 0) {
        oCon_->AddError(0, TNumerador::MSG_SIN_NUMERO_LIBRE.arg(QStringLiteral("albcli")));
        return false;
    }

    // The header: what it shares with the order, then its own values.
    QStringList aPropios = {"tipodoc", "seriealb", "numalb", "marcafac", "ffaccl", "tcantcl", "tfaccl", "netofcli",
        "impbruto", "tdtogral", "tdtopp", "ttdtos", "tptsiva", "tptsre"};
    QList<TValor> p = {QStringLiteral("SV"), cSerie, TValor(nAlb), QStringLiteral("P"), TReloj::hoy(), t.tcant, t.total,
        t.neto, t.impbruto, t.tdtogral, t.tdtopp, t.ttdtos, t.tptsiva, t.tptsre};
    for (int i = 0; i < 6; ++i) {
        aPropios << QStringLiteral("base%1").arg(i + 1) << QStringLiteral("iva%1").arg(i + 1)
                 << QStringLiteral("re%1").arg(i + 1);
        p << t.aBases[size_t(i)].base << t.aBases[size_t(i)].iva << t.aBases[size_t(i)].re;
    }
    // id and testigo are also kept out of the copied columns, besides the ones this code sets.
    const QStringList aComunes = columnasComunes(oCon_, QStringLiteral("precli"), QStringLiteral("albcli"),
        aPropios + QStringList{QStringLiteral("id"), QStringLiteral("testigo")});
    QStringList aMarcas;
    // The markers $1..$32 cover the note's own values. The order's id is appended after them as
    // $33, which is p.size() once it has been added, and the WHERE uses it.
    for (int i = 1; i <= p.size(); ++i)
        aMarcas << QStringLiteral("$%1").arg(i);
    p << nIdPedido;
    // A single INSERT ... SELECT copies the shared columns from the order row and puts the bound
    // values in the note's own columns.
    if (!oCon_->exec(QStringLiteral("INSERT INTO albcli (") + (aComunes + aPropios).join(u',')
                + QStringLiteral(") SELECT ") + (aComunes + aMarcas).join(u',')
                + QStringLiteral(" FROM precli WHERE id = $%1").arg(p.size()),
            p))
        return false;

    // The lines: every served portion, numbered in order, with the totals
    // computed above; the order links stay, so the database credits them.
    QList<TDecimal> aTlinea, aPrecioii, aTlineaii;
    // The three total arrays follow aLineas, and so the same order as aIds.
    for (const TLineaCalculo& l : aLineas) {
        aTlinea << l.tlinea;
        aPrecioii << l.precioii;
        aTlineaii << l.tlineaii;
    }
    // aLinPropias is listed after the copied columns, in the same order as the literal values of
    // the SELECT that follows: cantidad takes the served quantity, servido starts at 0, and linea
    // takes the ordinal.
    const QStringList aLinPropias = {"tipodoc", "seriealb", "numalb", "numfac", "linea", "cantidad", "servido", "largo",
        "fechamov", "tlinea", "precioii", "tlineaii"};
    const QStringList aLinComunes = columnasComunes(
        oCon_, QStringLiteral("lineasdocfabricatemp"), QStringLiteral("lineasdoc"), aLinPropias + QStringList{"id"});
    QStringList aSel;
    for (const QString& c : aLinComunes)
        aSel << QStringLiteral("s.") + c;
    return oCon_->exec(QStringLiteral("INSERT INTO lineasdoc (") + (aLinComunes + aLinPropias).join(u',')
                   + QStringLiteral(") SELECT ") + aSel.join(u',')
                   + QStringLiteral(", 'SV', $1, $2, 0, x.n, s.servido, 0, 0, $3, x.t, x.p, "
                                    "x.ti FROM unnest($4::bigint[], "
                                    "$5::numeric[], $6::numeric[], $7::numeric[]) WITH "
                                    "ORDINALITY AS x(i, t, p, ti, n) JOIN "
                                    "lineasdocfabricatemp s ON (s.id = x.i) ORDER BY x.n"),
               {cSerie, TValor(nAlb), TReloj::hoy(), QStringLiteral("{") + aIds.join(u',') + QStringLiteral("}"),
                   listaDecimales(aTlinea), listaDecimales(aPrecioii), listaDecimales(aTlineaii)})
        && (cSerieAlb = cSerie, nNumAlb = nAlb, true);
}
