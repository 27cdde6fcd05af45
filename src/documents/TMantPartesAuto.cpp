/*
 * Writes and deletes the automatic manufacturing stock parts in linmovstock for articles marked as
 * made. A single line goes through generaFabricacionLinea: one entry part for the article, plus,
 * when vescandallo has its recipe, one exit part with a row per raw material sized by
 * EXPLOSIONESCANDALLO. Served orders are copied in bulk from lineasdoc or lineasdocfabricatemp by
 * copiaTemporal in one INSERT … SELECT. Every new part number comes from nuevoNumero under the
 * counter's lock, and each deletion matches only its own kind of document. INSTALARPARTESAUTO
 * binds two TMantDoc hooks to temporary instances over the caller's connection.
 */
#include "documents/TMantPartesAuto.h"

#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TMantDoc.h"

TDecimal EXPLOSIONESCANDALLO(
    const TDecimal& cantidadReceta, const TDecimal& cantidadLinea, const TDecimal& nTotalReceta, bool lPorPeso)
{
    // A zero total gives zero in both modes, including lines sold in units. For example, 2 kg of
    // flour in a 10 kg recipe with a 5 kg line sold by weight gives 2×5÷10 = 1; the same line sold
    // as 5 units gives 2×5 = 10.
    if (nTotalReceta.isZero())
        return TDecimal(0);
    return lPorPeso ? cantidadReceta * cantidadLinea / nTotalReceta : cantidadReceta * cantidadLinea;
}

TLineaParte TLineaParte::deDataset(const TMySQLdataset& o)
{
    // Texts are trimmed; numbers go through toDecimal and are then narrowed to integers where the
    // field needs it.
    auto t = [&](const char* c) { return o.get(QString::fromLatin1(c)).toTexto().trimmed(); };
    auto n = [&](const char* c) { return o.get(QString::fromLatin1(c)).toDecimal(); };
    TLineaParte l;
    l.tipodoc = t("tipodoc");
    l.seriealb = t("seriealb");
    l.seriefac = t("seriefac");
    l.seriepre = t("seriepre");
    l.numalb = n("numalb").toLongLong();
    l.numfac = n("numfac").toLongLong();
    l.numpre = n("numpre").toLongLong();
    l.linea = n("linea").toInt();
    l.codart = t("codart");
    l.alm = t("alm");
    l.concepto = t("concepto");
    l.sacogranel = t("sacogranel");
    l.hora = t("hora");
    l.fechamov = o.get(QStringLiteral("fechamov")).toFecha();
    l.cantidad = n("cantidad");
    l.precio = n("precio");
    return l;
}

TMantPartesAuto::TMantPartesAuto(TPGconnection* oCon)
    : oCon_(oCon)
{
}

namespace {

TSerieNumeros serieDePartes(const QString& cTipoMov)
{
    // The counter is linmovstock.numparte keyed by tipomov, with a ceiling of 9999999999.
    TSerieNumeros s;
    s.cTabla = QStringLiteral("linmovstock");
    s.cCampo = QStringLiteral("numparte");
    s.aClave = {{QStringLiteral("tipomov"), TValor(cTipoMov)}};
    s.nMaximo = 9999999999LL;
    return s;
}

// The 23 columns are listed in the same order as every VALUES list and SELECT list that follows.
const QString COLUMNAS_PARTE = QStringLiteral("e_s, tipomov, numparte, fecha, hora, lineaparte, tipodoc, "
                                              "seriepre, seriealb, seriefac, numpre, numalb, numfac, "
                                              "linea, codart, alm, concepto, unidades, cantidad, precio, "
                                              "numlotei, numlotep, fcaduca");

} // namespace

bool TMantPartesAuto::isFabricado(const QString& cCodart)
{
    // A missing connection or a blank code counts as not made. Otherwise the article is made when
    // its fabri value, trimmed and upper-cased, is 'S'.
    if (!oCon_ || cCodart.trimmed().isEmpty())
        return false;
    TQuery q(oCon_);
    return q.Query(QStringLiteral("SELECT 1 FROM articu WHERE codart = $1 AND "
                                  "upper(trim(fabri)) = 'S' LIMIT 1"),
               {TValor(cCodart.trimmed())})
        && q.nRows() > 0;
}

qint64 TMantPartesAuto::SigNumParte()
{
    // Unlike nuevoNumero, this calls siguiente without bloquear.
    TNumerador n(oCon_, serieDePartes(cTipoMov));
    return n.siguiente();
}

qint64 TMantPartesAuto::nuevoNumero()
{
    TNumerador n(oCon_, serieDePartes(cTipoMov));
    // Waits up to 10000 (nMsEspera) for the lock. Every failure adds an error to the connection
    // and returns 0 or less, which callers treat as failure.
    n.nMsEspera = 10000;
    if (n.bloquear() != TNumerador::TResultado::Asignado) {
        oCon_->AddError(0, TPGconnection::textoFicheroOcupado(QStringLiteral("PARTES DE FABRICACIÓN")));
        return 0;
    }
    const qint64 nNum = n.siguiente();
    if (nNum <= 0)
        oCon_->AddError(0, TNumerador::MSG_SIN_NUMERO_LIBRE.arg(QStringLiteral("linmovstock")));
    return nNum;
}

bool TMantPartesAuto::generaFabricacionLinea(const TLineaParte& l)
{
    // Lines of other articles, or no connection, count as success with nothing written. False
    // comes only from numbering or a failed statement.
    if (!oCon_ || !isFabricado(l.codart))
        return true;
    const qint64 nEntrada = nuevoNumero();
    if (nEntrada <= 0)
        return false;
    const QString cInsert = QStringLiteral("INSERT INTO linmovstock (") + COLUMNAS_PARTE + QStringLiteral(") ");
    TQuery q(oCon_);
    // The entry part has e_s 'E', lineaparte 1, unidades 0, empty batches and a NULL fcaduca. Its
    // parameters are bound in column order, with tipomov as $1.
    if (!q.Query(cInsert
                + QStringLiteral("VALUES ('E', $1, $2, $3, $4, 1, $5, "
                                 "$6, $7, $8, $9, $10, $11, $12, $13, "
                                 "$14, $15, 0, $16, $17, '', '', NULL)"),
            {cTipoMov, TValor(nEntrada), l.fechamov, l.hora, l.tipodoc, l.seriepre, l.seriealb, l.seriefac,
                TValor(l.numpre), TValor(l.numalb), TValor(l.numfac), l.linea, l.codart, l.alm, l.concepto, l.cantidad,
                l.precio}))
        return false;

    // The recipe's rows, each with its share of the line.
    if (!q.Query(QStringLiteral("SELECT codart, descart, precio, cantidad, "
                                "tkilos FROM vescandallo "
                                "WHERE escanda = $1 ORDER BY ficha, linea, id"),
            {TValor(l.codart)}))
        return false;
    // With no recipe rows, the entry alone is the result and no exit number is taken.
    if (q.nRows() == 0)
        return true;
    // The recipe rows are copied first because q is reused by the INSERTs below, which would
    // replace its results.
    const QList<QList<TValor>> aReceta = q.aRes();
    const qint64 nSalida = nuevoNumero();
    if (nSalida <= 0)
        return false;
    // The line is treated as sold by weight when sacogranel starts with "K" in either case.
    const bool lPorPeso = l.sacogranel.startsWith(u'K', Qt::CaseInsensitive);
    int nLinea = 0;
    for (const auto& r : aReceta) {
        // Columns 3 and 4 of the recipe row are the raw material's quantity and the recipe total
        // (tkilos).
        const TDecimal nCant
            = EXPLOSIONESCANDALLO(r.value(3).toDecimal(), l.cantidad, r.value(4).toDecimal(), lPorPeso);
        // Exit rows are numbered 1, 2, … through nLinea. Each takes the raw material's code,
        // description and price from the recipe and the warehouse from the line.
        if (!q.Query(cInsert
                    + QStringLiteral("VALUES ('S', $1, $2, $3, $4, $5, $6, $7, $8, "
                                     "$9, $10, $11, $12, $13, "
                                     "$14, $15, $16, 0, $17, $18, '', '', NULL)"),
                {cTipoMov, TValor(nSalida), l.fechamov, l.hora, ++nLinea, l.tipodoc, l.seriepre, l.seriealb, l.seriefac,
                    TValor(l.numpre), TValor(l.numalb), TValor(l.numfac), l.linea, r.value(0).toTexto().trimmed(),
                    l.alm, r.value(1).toTexto().trimmed(), nCant, r.value(2).toDecimal()}))
            return false;
    }
    return true;
}

bool TMantPartesAuto::copiaTemporal(const QString& cES, const QString& cWhere, const QList<TValor>& aParams,
    const QString& cTipo, const QString& cSeriePre, qint64 nNumPre, const QString& cSerieAlb, qint64 nNumAlb,
    bool lCantidadServida, bool* lEscritas)
{
    // *lEscritas is cleared first so every early return reports that nothing was written.
    if (lEscritas)
        *lEscritas = false;
    // cWhere reads rows of the source ("s"), whose table it names itself.
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT count(*) ") + cWhere, aParams))
        return false;
    // When no source row matches, the method succeeds without taking a part number.
    if (q.valor(0, 0).toDecimal().isZero())
        return true;
    const qint64 nParte = nuevoNumero();
    if (nParte <= 0)
        return false;
    QList<TValor> aP = aParams;
    const int b = int(aP.size());
    // Own parameters follow the caller's: $b+1 e_s, $b+2 tipomov, $b+3 numparte, $b+4 tipodoc,
    // $b+5 seriealb and $b+6 numalb. For example, three caller parameters put e_s at $4.
    aP << cES << cTipoMov << TValor(nParte) << cTipo << cSerieAlb << TValor(nNumAlb);
    QString cSerie = QStringLiteral("s.seriepre"), cNum = QStringLiteral("s.numpre");
    // A null series (QString()) keeps the source row's seriepre and numpre. Any non-null one, even
    // an empty one, is bound as $b+7 and $b+8 instead.
    if (!cSeriePre.isNull()) {
        aP << cSeriePre << TValor(nNumPre);
        cSerie = QStringLiteral("$%1").arg(b + 7);
        cNum = QStringLiteral("$%1").arg(b + 8);
    }
    // lineaparte is numbered by row_number ordered by linea, numfac and id. fecha is CURRENT_DATE,
    // seriefac is '' and numfac is 0. cantidad comes from s.servido or s.cantidad.
    const QString cSql = QStringLiteral("INSERT INTO linmovstock (") + COLUMNAS_PARTE
        + QStringLiteral(") SELECT $%1, $%2, $%3, CURRENT_DATE, s.hora, "
                         "row_number() OVER (ORDER BY s.linea, s.numfac, "
                         "s.id), $%4, %5, $%6, '', %7, $%8, 0, s.linea, s.codart, "
                         "s.alm, s.concepto, s.unidades, %9, "
                         "s.precio, s.numlotei, s.numlotep, s.fcaduca ")
              .arg(b + 1)
              .arg(b + 2)
              .arg(b + 3)
              .arg(b + 4)
              .arg(cSerie)
              .arg(b + 5)
              .arg(cNum)
              .arg(b + 6)
              .arg(lCantidadServida ? QStringLiteral("s.servido") : QStringLiteral("s.cantidad"))
        + cWhere;
    if (!q.Query(cSql, aP))
        return false;
    if (lEscritas)
        *lEscritas = q.nRowsAffected() > 0;
    return true;
}

bool TMantPartesAuto::generaFabricacionPartesENTRADA(const QString& cTipoAlb, const QString& cSerieAlb, qint64 nNumAlb,
    const QString& cTipoPed, const QString& cSeriePed, qint64 nNumPed, bool* lEscritas)
{
    // From a manufacturing order, the entries are the "LIN" serving rows, stamped with the order's
    // series and number and no delivery note, and take the served quantity.
    if (lGeneraDesdeOrdenFabricacion)
        return copiaTemporal(QStringLiteral("E"),
            QStringLiteral("FROM lineasdocfabricatemp s WHERE s.tipodoc = $1 AND "
                           "s.seriepre = $2 AND "
                           "s.numpre = $3 AND upper(s.tipomov) = 'LIN'"),
            {cTipoPed, cSeriePed, TValor(nNumPed)}, QStringLiteral("OF"), cSeriePed, nNumPed, QString(), 0, true,
            lEscritas);
    // The note's lines made at the scale (they carry the maker's batch).
    return copiaTemporal(QStringLiteral("E"),
        QStringLiteral("FROM lineasdoc s WHERE s.tipodoc = $1 AND s.seriealb = "
                       "$2 AND s.numalb = $3 "
                       "AND upper(s.tipomov) = 'LIN' AND trim(s.numlotep) <> ''"),
        {cTipoAlb, cSerieAlb, TValor(nNumAlb)}, QStringLiteral("OF"), QString(), 0, cSerieAlb, nNumAlb, false,
        lEscritas);
}

bool TMantPartesAuto::generaFabricacionPartesSALIDA(const QString& /*cTipoAlb*/, const QString& cSerieAlb,
    qint64 nNumAlb, const QString& cTipoPed, const QString& cSeriePed, qint64 nNumPed, bool* lEscritas)
{
    QString cWhere = QStringLiteral("FROM lineasdocfabricatemp s WHERE s.tipodoc "
                                    "= $1 AND s.seriepre = $2 AND "
                                    "s.numpre = $3 AND upper(s.tipomov) = 'FAB'");
    // Without a manufacturing order, only rows with a maker's batch are taken, and the note's
    // series and number are attached.
    if (!lGeneraDesdeOrdenFabricacion)
        cWhere += QStringLiteral(" AND trim(s.numlotep) <> ''");
    return copiaTemporal(QStringLiteral("S"), cWhere, {cTipoPed, cSeriePed, TValor(nNumPed)}, QStringLiteral("OF"),
        cSeriePed, nNumPed, lGeneraDesdeOrdenFabricacion ? QString() : cSerieAlb,
        lGeneraDesdeOrdenFabricacion ? 0 : nNumAlb, true, lEscritas);
}

bool TMantPartesAuto::borraFabricacionFra(const QString& cSerie, qint64 nNumero)
{
    // A delivery note's parts carry its invoice once invoiced: they stay.
    return oCon_->exec(QStringLiteral("DELETE FROM linmovstock WHERE tipomov = "
                                      "$1 AND seriefac = $2 AND numfac = $3 "
                                      "AND numalb = 0"),
        {cTipoMov, cSerie.trimmed(), TValor(nNumero)});
}

bool TMantPartesAuto::borraFabricacionAlb(const QString& cSerie, qint64 nNumero)
{
    // A number of zero or less deletes nothing and succeeds.
    if (nNumero <= 0)
        return true;
    // A stock transfer's parts share the number space: they are not the note's.
    return oCon_->exec(QStringLiteral("DELETE FROM linmovstock WHERE tipomov = "
                                      "$1 AND seriealb = $2 AND numalb = $3 AND tipodoc IS DISTINCT FROM 'AL'"),
        {cTipoMov, cSerie.trimmed(), TValor(nNumero)});
}

bool TMantPartesAuto::borraFabricacionMov(qint64 nNumero)
{
    // A number of zero or less deletes nothing and succeeds.
    if (nNumero <= 0)
        return true;
    return oCon_->exec(QStringLiteral("DELETE FROM linmovstock WHERE tipomov = $1 AND tipodoc = 'AL' AND "
                                      "COALESCE(seriealb, '') = '' AND numalb = $2"),
        {cTipoMov, TValor(nNumero)});
}

bool TMantPartesAuto::borraFabricacionOrden(const QString& cSerie, qint64 nNumero)
{
    return oCon_->exec(QStringLiteral("DELETE FROM linmovstock WHERE tipomov = $1 AND tipodoc = 'OF' AND "
                                      "seriepre = $2 AND numpre = $3 AND numalb = 0"),
        {cTipoMov, cSerie.trimmed(), TValor(nNumero)});
}

void INSTALARPARTESAUTO()
{
    // Each hook builds a temporary instance on the passed connection, so the defaults apply:
    // cTipoMov "FAB" and no manufacturing order.
    TMantDoc::bBorraFabricacionFra = [](TPGconnection& c, const QString& cSerie, qint64 nNumero) {
        return TMantPartesAuto(&c).borraFabricacionFra(cSerie, nNumero);
    };
    TMantDoc::bGeneraFabricacionLinea = [](TPGconnection& c, const TMySQLdataset& oLinea) {
        return TMantPartesAuto(&c).generaFabricacionLinea(TLineaParte::deDataset(oLinea));
    };
}
