/*
 * Builds one facpro invoice from chosen albpro notes. facturar opens a transaction, locks the
 * chosen uninvoiced notes and requires them to form a single group. It then calls creaFraCompra,
 * which inserts the header under the series' numbering and links and numbers the note lines, and
 * finally marks the notes 'F'. TerminarTrans commits or rolls back, and lastSeriefac/lastNumfac,
 * set inside creaFraCompra, are cleared on any failure. albaranesPendientes feeds the selection,
 * and SigNumFraCompra and isExistFra use the same series key as the insert.
 */
#include "purchasing/TGenFacpro.h"

#include "base/TCadenas.h"
#include "base/TInterfaz.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TEmpresaDoc.h"
#include "documents/TGestionBasesDoc.h"
#include "shell/TPublic.h"

#include <QMap>

namespace {

// The notes' columns read for the invoice.
const QStringList CAMPOS_NOTA{"seriealb", "numalb", "codigop", "dtogral", "dtopp", "fpago", "rec", "ivaporte",
                              "respecia", "retencio", "acuenta", "tcantpro", "portes", "impbruto", "tdtogral",
                              "tdtopp", "ttdtos", "netofpro", "tfacpro", "ptsreten", "tptsiva", "base1", "iva1",
                              "base2", "iva2", "base3", "iva3", "base4", "iva4", "base5", "iva5", "base6", "iva6"};
// What the invoice sums of its notes; its net, VAT, surcharge and total come
// from the merged bases instead.
const QStringList SUMAS{"acuenta", "tcantpro", "portes", "tdtogral", "tdtopp", "ttdtos", "ptsreten"};
// Only dtogral and dtopp are guaranteed equal across the notes by facturar's grouping; rec,
// ivaporte, respecia and retencio are taken from the first note as they are.
const QStringList DE_LA_PRIMERA{"dtogral", "dtopp", "rec", "ivaporte", "respecia", "retencio"};

// The chosen notes as two bound arrays ($n series, $n+1 numbers) and the
// condition that matches exactly those pairs.
QString paresNotas(const QList<QPair<QString, qint64>>& a, QList<TValor>& aParams, const QString& cAlias)
{
    QStringList aSeries, aNumeros;
    for (const auto& k : a) {
        aSeries << k.first.trimmed();
        aNumeros << QString::number(k.second);
    }
    aParams << TValor(ARRAYTEXTO(aSeries)) << TValor(u'{' + aNumeros.join(u',') + u'}');
    // n is the 0-based index of the numbers array, which is also the 1-based number of the series
    // array. Example: with aParams empty, the condition uses $1 for the series and $2 for the
    // numbers, and unnest pairs them by position.
    const int n = int(aParams.size()) - 1;
    return QStringLiteral("(rtrim(%1seriealb), %1numalb) IN (SELECT s, x FROM unnest($%2::text[], $%3::numeric[]) "
                          "AS p(s, x))")
        .arg(cAlias)
        .arg(n)
        .arg(n + 1);
}

// The numbering key is tipodoc "EC" plus the trimmed series on facpro.numfac. SigNumFraCompra,
// isExistFra and creaFraCompra all use it, so they agree on which numbers are taken.
TSerieNumeros serieFacpro(const QString& cSerie)
{
    TSerieNumeros s;
    s.cTabla = QStringLiteral("facpro");
    s.cCampo = QStringLiteral("numfac");
    s.aClave = {{QStringLiteral("tipodoc"), TValor(QStringLiteral("EC"))},
                {QStringLiteral("seriefac"), TValor(cSerie.trimmed())}};
    return s;
}

} // namespace

TGenFacpro::TGenFacpro(TPGconnection* oCon) : oCon_(oCon) {}

bool TGenFacpro::sql(const QString& c, const QList<TValor>& aParams)
{
    if (oCon_->exec(c, aParams))
        return true;
    // The query's error is copied to the connection's error list, which facturar passes on to
    // TerminarTrans.
    oCon_->AddError(oCon_->query().nError(), oCon_->query().cError());
    return false;
}

QList<TAlbaranCompra> TGenFacpro::albaranesPendientes()
{
    QList<TAlbaranCompra> a;
    TQuery q(oCon_);
    // Pending means not marked 'F'. Notes are listed by the supplier's invoice date, then by
    // series and number.
    if (q.Query(QStringLiteral("select seriealb, numalb, nfacpr, ffacpr, netofpro, tptsiva, tptsre, tfacpro FROM albpro "
                               "WHERE tipodoc = 'EC' and coalesce(marcafac, '')<>'F' and codigop = $1 ORDER BY "
                               "ffacpr,seriealb,numalb"),
                {TValor(codigo_proveedor.trimmed())}))
        for (const QList<TValor>& f : q.aRes())
            a << TAlbaranCompra{f.value(0).toTexto().trimmed(), f.value(1).toDecimal().toLongLong(),
                                f.value(2).toTexto().trimmed(), f.value(3).toFecha(), f.value(4).toDecimal(),
                                f.value(5).toDecimal(), f.value(6).toDecimal(), f.value(7).toDecimal()};
    // A failed query also yields an empty list and therefore the same message.
    if (a.isEmpty() && lMostrar)
        MSGALERT(MSG_SIN_ALBARANES_PROVEEDOR + codigo_proveedor.trimmed(), TITULO_ATENCION);
    return a;
}

qint64 TGenFacpro::SigNumFraCompra(const QString& cSerie)
{
    // The wanted number is returned while it is free; otherwise the numerator's next number, or 1
    // when that is not positive. The insert assigns the number again under the series' lock.
    if (numFraGenerar > 0 && !isExistFra(cSerie, numFraGenerar))
        return numFraGenerar;
    const qint64 n = TNumerador(oCon_, serieFacpro(cSerie)).siguiente();
    return n > 0 ? n : 1;
}

bool TGenFacpro::isExistFra(const QString& cSerie, qint64 nNumero)
{
    return nNumero > 0 && TNumerador(oCon_, serieFacpro(cSerie)).existe(nNumero);
}

bool TGenFacpro::facturar(const QList<QPair<QString, qint64>>& aSeleccion)
{
    // These are cleared first, so a failed run never reports an earlier invoice.
    lastSeriefac.clear();
    lastNumfac = 0;
    if (aSeleccion.isEmpty()) {
        if (lMostrar)
            MSGALERT(MSG_SIN_SELECCION_COMPRA, TITULO_ATENCION);
        return false;
    }
    QString cAviso;
    oCon_->BeginTrans();
    // The error count at the start goes to TerminarTrans together with lOk.
    const qsizetype nErrores = oCon_->aErrores().size();
    bool lOk = true;
    {
        TSinAlertas oSinAlertas(*oCon_);
        // The chosen pending notes, held until the end of the run.
        QList<TValor> p;
        const QString cPares = paresNotas(aSeleccion, p, QStringLiteral("a."));
        QStringList aCol;
        for (const QString& c : CAMPOS_NOTA)
            aCol << QStringLiteral("a.") + c;
        TQuery q(oCon_);
        // FOR UPDATE locks the notes until the transaction ends. Notes already marked 'F' drop
        // out, so a selection that is entirely invoiced returns no rows and gets the no-selection
        // warning.
        lOk = q.Query(QStringLiteral("SELECT ") + aCol.join(u',') +
                          QStringLiteral(" FROM albpro a WHERE a.tipodoc = 'EC' AND coalesce(a.marcafac, '') <> 'F' "
                                         "AND ") +
                          cPares + QStringLiteral(" ORDER BY a.seriealb, a.numalb FOR UPDATE OF a"),
                      p);
        if (!lOk)
            oCon_->AddError(q.nError(), q.cError());
        if (lOk && q.nRows() == 0) {
            cAviso = MSG_SIN_SELECCION_COMPRA;
            lOk = false;
        }
        if (lOk) {
            // One group only: supplier, discounts and payment kind.
            QStringList aGrupos;
            for (const QList<TValor>& f : q.aRes()) {
                // The key joins supplier, dtogral, dtopp and fpago with the \x1f control character
                // between them, so adjacent values cannot merge into the same key.
                const QString k = f.value(2).toTexto().trimmed() + u'\x1f' + f.value(3).toDecimal().toSQL() + u'\x1f' +
                                  f.value(4).toDecimal().toSQL() + u'\x1f' + f.value(5).toTexto().trimmed();
                if (!aGrupos.contains(k))
                    aGrupos << k;
            }
            if (aGrupos.size() != 1) {
                cAviso = MSG_DISTINTOS_DESCUENTOS;
                lOk = false;
            }
        }
        // The header is created only while everything before it has succeeded.
        lOk = lOk && creaFraCompra(q.aRes(), CAMPOS_NOTA);
        if (lOk) {
            QList<TValor> pm;
            // A fresh parameter list is used because p belongs to the SELECT; the same pair
            // condition marks exactly the chosen notes.
            lOk = sql(QStringLiteral("UPDATE albpro a SET marcafac = 'F' WHERE a.tipodoc = 'EC' AND ") +
                          paresNotas(aSeleccion, pm, QStringLiteral("a.")),
                      pm);
        }
    }
    // From here on lOk also reflects whether the commit happened.
    lOk = oCon_->TerminarTrans(lOk, nErrores);
    if (!lOk) {
        lastSeriefac.clear();
        lastNumfac = 0;
        if (lMostrar) {
            // cAviso holds the reason found in code (an empty selection or mixed groups); database
            // errors come out through ShowErrores.
            if (!cAviso.isEmpty())
                MSGALERT(cAviso, TITULO_ATENCION);
            oCon_->ShowErrores();
            oCon_->ShowMsgs();
        }
        return false;
    }
    if (lMostrar)
        MSGINFO(MSG_FIN_GENERACION, TIT_INFORMACION);
    return true;
}

bool TGenFacpro::creaFraCompra(const QList<QList<TValor>>& aNotas, const QStringList& aCampos)
{
    // v finds a value by column name in aCampos. A name that is not listed gives index -1, for
    // which QList::value returns a default TValor.
    auto v = [&](const QList<TValor>& f, const QString& c) { return f.value(int(aCampos.indexOf(c))); };
    // The first note exists because facturar stops when the SELECT returns no rows.
    const QList<TValor>& n1 = aNotas.first();
    const TEmpresaDoc e = EMPRESADOC();
    TGestionBasesDoc oBases(nullptr, nullptr, e);
    // The equivalence surcharge is on when the first note's rec contains "S" in either case.
    oBases.setConRE(v(n1, QStringLiteral("rec")).toTexto().contains(u'S', Qt::CaseInsensitive));
    QMap<QString, TDecimal> aSuma;
    for (const QList<TValor>& n : aNotas) {
        for (int i = 1; i <= 6; ++i) {
            // Bases are rounded to cents and merged by rate. Zero bases are skipped, so their
            // rates do not count towards the rate limit.
            const TDecimal b = CENTIMOS(v(n, QStringLiteral("base%1").arg(i)).toDecimal());
            if (!b.isZero())
                oBases.add(b, v(n, QStringLiteral("iva%1").arg(i)).toDecimal());
        }
        for (const QString& c : SUMAS)
            aSuma[c] += c == u"tcantpro" ? v(n, c).toDecimal() : CENTIMOS(v(n, c).toDecimal());
    }
    // The limit comes from oP when it is present, otherwise from the company data.
    const int nMax = oP ? oP->nMaxIVASempresa : e.nMaxIVA;
    if (oBases.getCountTiposIVA() > nMax) {
        oCon_->AddMsg(MSG_MAS_IVAS_COMPRA + QString::number(nMax) + MSG_MAS_IVAS_COMPRA_FIN);
        return false;
    }

    // The supplier's terms when the invoice form has none.
    int nVenci = oFra.nvenci, nDias1 = oFra.dias1, nDias2 = oFra.dias2;
    // When the form gives no number of due dates and the supplier code is not found in provee, the
    // invoice gets one due date at 0 days. Otherwise the form's values pass unchanged.
    if (nVenci == 0 &&
        oCon_->valor(QStringLiteral("SELECT count(*) FROM provee WHERE codigop = $1"), {TValor(oFra.codigop.trimmed())})
            .toDecimal()
            .isZero()) {
        nVenci = 1;
        nDias1 = 0;
        nDias2 = 0;
    }
    QStringList aCol{"tipodoc", "seriefac", "numfac",   "nfacpr",   "freg",     "ffacpr",   "tipofpr",
                     "fpago",   "document", "nvenci",   "dias1",    "dias2",    "codigop",  "rsocialp",
                     "direccip", "poblacip", "cpostalp", "provincp", "cifp",     "tptsre"};
    // aCol and p must stay in the same order. p[2] (numfac), p[3] (nfacpr) and p[8] (document) are
    // filled again for each number tried.
    QList<TValor> p{TValor(QStringLiteral("EC")), TValor(oFra.seriefac.trimmed()), TValor(qint64(0)),
                    TValor(oFra.nfacpr.trimmed()), TValor(oFra.freg), TValor(oFra.ffacpr),
                    TValor(oFra.tipofpr.trimmed()), TValor(oFra.fpago.trimmed()), TValor(oFra.document.trimmed()),
                    TValor(nVenci), TValor(nDias1), TValor(nDias2), TValor(oFra.codigop.trimmed()),
                    TValor(oFra.rsocialp.trimmed()), TValor(oFra.direccip.trimmed()), TValor(oFra.poblacip.trimmed()),
                    TValor(oFra.cpostalp.trimmed()), TValor(oFra.provincp.trimmed()), TValor(oFra.cifp.trimmed()),
                    TValor(oBases.getTotalImpRE())};
    for (const QString& c : DE_LA_PRIMERA) {
        aCol << c;
        const TValor x = v(n1, c);
        // Text values are trimmed; other values pass unchanged.
        p << (x.tipo() == TValor::Tipo::Texto ? TValor(x.toTexto().trimmed()) : x);
    }
    for (const QString& c : SUMAS) {
        aCol << c;
        p << TValor(aSuma.value(c));
    }
    const TDecimal nNeto = oBases.getTotalBases();
    aCol << QStringLiteral("netofpro") << QStringLiteral("impbruto") << QStringLiteral("tptsiva")
         << QStringLiteral("tfacpro");
    // impbruto is the merged net plus the summed ttdtos: net 900 with discounts of 100 gives 1000.
    p << TValor(nNeto) << TValor(nNeto + aSuma.value(QStringLiteral("ttdtos"))) << TValor(oBases.getTotalImpIVA())
      << TValor(oBases.getTotalDoc());
    const auto aSlots = oBases.getAbases();
    // All six slots are written, including the unused ones.
    for (int i = 0; i < 6; ++i) {
        aCol << QStringLiteral("base%1").arg(i + 1) << QStringLiteral("iva%1").arg(i + 1)
             << QStringLiteral("re%1").arg(i + 1);
        p << TValor(aSlots[size_t(i)].base) << TValor(aSlots[size_t(i)].iva) << TValor(aSlots[size_t(i)].re);
    }
    QStringList aMarcas;
    // One $n placeholder is written for each value, in order.
    for (int i = 1; i <= p.size(); ++i)
        aMarcas << QStringLiteral("$%1").arg(i);
    const QString cInsert = QStringLiteral("INSERT INTO facpro (") + aCol.join(u',') + QStringLiteral(") VALUES (") +
                            aMarcas.join(u',') + u')';

    // The number wanted while it is free, else the next; under the series' lock.
    const QString cSerie = oFra.seriefac.trimmed();
    TNumerador oNum(oCon_, serieFacpro(cSerie));
    oNum.nMsEspera = 10000;
    // The callback inserts the header with candidate number n and answers Escrita on success,
    // Duplicada on a duplicate-key error and Fallida on any other error. The first candidate
    // passed is numFraGenerar, or 0 when no number is wanted.
    const TNumerador::TResultado r = oNum.asignar(
        [&](qint64 n) {
            p[2] = TValor(n);
            // The defaults a typed invoice gets when it is first saved.
            if (oFra.nfacpr.trimmed().isEmpty())
                p[3] = TValor(cSerie + u'/' + QString::number(n));
            if (oFra.document.trimmed().isEmpty())
                p[8] = TValor(cSerie);
            if (oCon_->exec(cInsert, p))
                return TNumerador::TEscritura::Escrita;
            return oCon_->query().nError() == TQuery::NERROR_DUPLICADO ? TNumerador::TEscritura::Duplicada
                                                                        : TNumerador::TEscritura::Fallida;
        },
        numFraGenerar > 0 ? numFraGenerar : 0);
    if (r != TNumerador::TResultado::Asignado) {
        // When the lock was busy, the lock-file message is recorded. On a failure with no error
        // yet recorded, the last query's error is copied, so facturar always has something to
        // show.
        if (r == TNumerador::TResultado::Ocupado)
            oCon_->AddError(0, TPublic::textoLockFile(QStringLiteral("FACTURAS COMPRA")));
        else if (r == TNumerador::TResultado::Fallo && oCon_->aErrores().isEmpty())
            oCon_->AddError(oCon_->query().nError(), oCon_->query().cError());
        return false;
    }
    const qint64 nNum = oNum.nNumero();
    // These are set only after the header is inserted; facturar clears them again if the
    // transaction does not commit.
    lastSeriefac = cSerie;
    lastNumfac = nNum;
    oFra.numfac = nNum;

    // The notes' lines not yet invoiced, in note order, numbered on the invoice.
    for (const QList<TValor>& n : aNotas)
        if (!sql(QStringLiteral("UPDATE lineasdoc SET seriefac = $1, numfac = $2 WHERE tipodoc = 'EC' AND seriealb = $3 "
                                "AND numalb = $4 AND numfac = 0"),
                 {TValor(cSerie), TValor(nNum), TValor(v(n, QStringLiteral("seriealb")).toTexto().trimmed()),
                  v(n, QStringLiteral("numalb"))}))
            return false;
    return sql(QStringLiteral("UPDATE lineasdoc l SET lineafra = x.n FROM (SELECT id, row_number() OVER (ORDER BY "
                              "seriealb, numalb, linea, id) AS n FROM lineasdoc WHERE tipodoc = 'EC' AND seriefac = $1 "
                              "AND numfac = $2) x WHERE l.id = x.id"),
               {TValor(cSerie), TValor(nNum)});
}
