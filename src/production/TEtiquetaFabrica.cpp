/*
 * Builds and prints the packing label of a line weighed at the scale. ETIQUETAFABRICA fills a map
 * with the package's own fields: article, batches, packing and expiry dates, price for its weight,
 * scale serial and barcode. It then merges in ETIQUETACARNE, which takes the meat data from the
 * earliest supplier delivery line of the batch that carries a label in etiqtesmora.
 * IMPRIMEETIQUETAFABRICA lays that map out as one row in the order of CAMPOS_ETIQUETA_FAB and runs
 * the label report on the terminal's label printer. While the report runs, the company's currency
 * sign is swapped for the scale's.
 */
#include "production/TEtiquetaFabrica.h"

#include "base/TFechas.h"
#include "base/TLog.h"
#include "base/TValor.h"
#include "db/TMarrayDataSet.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/TBascula.h"
#include "devices/THardware.h"
#include "masterdata/TCodigoBarras.h"
#include "pos/TMantEtiquetaTACTIL.h"
#include "production/TMantScanPedidosZadivid.h"
#include "reports/TInformeSQL.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

namespace {

// The meat label columns read from etiqtesmora. Their order is the order of the selected columns
// in leerCarne and of the "etiq_" fields, so the column after them sits at the index equal to this
// list's size.
const QStringList CAMPOS_CARNE = {"tcrotal", "tfnace", "tpaisnace", "tpaisceba", "tpaissacri", "tcfsacri",
    "calimentacion", "craza", "clotesacri", "cnpiezas", "centinspectora", "cnumcertifica", "tregsanitasacri",
    "tpaisdespiece", "tregsanitadespiece"};

// Keeps decimals, dates and booleans typed. A null becomes an invalid QVariant, and anything else
// becomes trimmed text, so padded text columns reach the label without trailing blanks.
QVariant variante(const TValor& v)
{
    switch (v.tipo()) {
    case TValor::Tipo::Decimal:
        return QVariant::fromValue(v.toDecimal());
    case TValor::Tipo::Fecha:
        return v.toFecha();
    case TValor::Tipo::Logico:
        return v.toLogico();
    case TValor::Tipo::Nulo:
        return QVariant();
    default:
        return v.toTexto().trimmed();
    }
}

// Writes the "etiq_" fields and "numloteorigen" (the supplier batch of that purchase line) into m.
// Returns false on a query error or when no purchase line matches, and m is then left untouched.
bool leerCarne(TPGconnection* oCon, const QString& codart, const QString& numlotei, const QDate& fcaduca,
    QVariantMap& m)
{
    // Each label column is prefixed with the alias of etiqtesmora. An invalid expiry is bound as
    // null, and IS NOT DISTINCT FROM then matches only purchase lines whose expiry is null as
    // well.
    QStringList aSel;
    for (const QString& c : CAMPOS_CARNE)
        aSel << QStringLiteral("e.") + c;
    // The purchase movement of the batch: a line of a supplier's delivery
    // note with its meat label, the first one by date. The rows of the batch
    // ledger (vextractotraza) that are purchases, read from their table: the
    // ledger view would add up the stock of every batch of every article
    // for each label, while this finds the batch through its index.
    // The batch texts come from labels and typing: bound, never pasted.
    if (!oCon->exec(QStringLiteral("SELECT ") + aSel.join(u',')
                + QStringLiteral(", trim(l.numlotep) FROM lineasdoc l JOIN albpro b ON (b.seriealb = l.seriealb "
                                 "AND b.numalb = l.numalb) JOIN articu c ON (c.codart = l.codart) "
                                 "JOIN etiqtesmora e ON (e.numetiq = l.numetiq) "
                                 "WHERE l.tipodoc = 'EC' AND l.numalb <> 0 AND l.numetiq > 0 "
                                 "AND trim(l.numlotei) = $1 AND trim(l.codart) = $2 "
                                 "AND l.fcaduca IS NOT DISTINCT FROM $3 ORDER BY l.fechamov, l.id LIMIT 1"),
            {TValor(numlotei), TValor(codart), fcaduca.isValid() ? TValor(fcaduca) : TValor()}))
        return false;
    const TQuery& q = oCon->query();
    if (q.nRows() == 0)
        return false;
    // Column i of the row is CAMPOS_CARNE[i], so column 0 (tcrotal) goes to "etiq_tcrotal".
    for (int i = 0; i < CAMPOS_CARNE.size(); ++i)
        m.insert(QStringLiteral("etiq_") + CAMPOS_CARNE[i], variante(q.valor(0, i)));
    // The trimmed numlotep is the extra column after the fifteen label columns, at index 15.
    m.insert(QStringLiteral("numloteorigen"), q.valor(0, int(CAMPOS_CARNE.size())).toTexto().trimmed());
    return true;
}

// Without a connection, article or batch, nothing is read and false comes back. An invalid expiry
// still searches and matches only lines without one.
bool buscarCarne(TPGconnection* oCon, const QString& codart, const QString& numlotei, const QDate& fcaduca,
    QVariantMap& m)
{
    if (!oCon || codart.isEmpty() || numlotei.isEmpty())
        return false;
    const bool lHallada = leerCarne(oCon, codart, numlotei, fcaduca, m);
    // A technician follows each search in the log.
    if (oP && oP->lTecnico)
        LOGTXT(QStringLiteral("Etiqueta de carne: artículo ") + codart + QStringLiteral(" lote ") + numlotei
            + QStringLiteral(" caducidad ") + (fcaduca.isValid() ? DTOC(fcaduca) : QStringLiteral("-"))
            + (lHallada ? QStringLiteral(": encontrada") : QStringLiteral(": no encontrada")));
    return lHallada;
}

} // namespace

// Built once at start-up. CAMPOS_CARNE is defined above it in this file, so it is already filled.
// The list holds thirteen package fields, then the fifteen "etiq_" fields, then "numloteorigen":
// 29 names, which IMPRIMEETIQUETAFABRICA follows to place each value.
const QStringList CAMPOS_ETIQUETA_FAB = [] {
    QStringList a = {"codart", "descart", "pvp", "fechaEnvasado", "cLote", "cLoteprov", "fcaduca", "diascad",
        "pvpEtiq", "peso", ",lUnitario", "numseriebalanza", "cbarrascarne"};
    for (const QString& c : CAMPOS_CARNE)
        a << QStringLiteral("etiq_") + c;
    a << QStringLiteral("numloteorigen");
    return a;
}();

// Every meat field starts as an empty string, so the row has all its columns even when no purchase
// is found.
QVariantMap ETIQUETACARNE(TPGconnection* oCon, const TFilaFab& l, const QList<TFilaFab>& aMP)
{
    QVariantMap m;
    for (const QString& c : CAMPOS_CARNE)
        m.insert(QStringLiteral("etiq_") + c, QString());
    m.insert(QStringLiteral("numloteorigen"), QString());
    // Only raw materials with an article, an internal batch and a valid expiry are candidates.
    QList<const TFilaFab*> aConLote;
    for (const TFilaFab& r : aMP)
        if (!r.codart.isEmpty() && !r.numlotei.isEmpty() && r.fcaduca.isValid())
            aConLote << &r;
    // One raw material with its batch (however many others the recipe has):
    // the meat came with that batch; else the line's own batch.
    bool lHallada = false;
    // For example, a recipe of three raw materials where only one has batch and expiry searches
    // that one. With two such raw materials neither is searched, and the line's own batch is used.
    if (aConLote.size() == 1)
        lHallada = buscarCarne(oCon, aConLote[0]->codart, aConLote[0]->numlotei, aConLote[0]->fcaduca, m);
    // Also reached when the single candidate's search finds nothing.
    if (!lHallada)
        buscarCarne(oCon, l.codart, l.numlotei, l.fcaduca, m);
    return m;
}

QVariantMap ETIQUETAFABRICA(TPGconnection* oCon, const TFilaFab& l, const TDecimal& nPeso, const QString& cNumSerie,
    const QList<TFilaFab>& aMP)
{
    // Today is the packing date and the base of the days left.
    const QDate dHoy = TReloj::hoy();
    // The barcode carries article, batch and weight, and the expiry only when it is valid.
    TCodigoBarras oCb;
    oCb.codart = TValor(l.codart);
    oCb.lote = TValor(l.numlotei);
    if (l.fcaduca.isValid())
        oCb.fcaduca = TValor(l.fcaduca);
    oCb.peso = TValor(nPeso);
    // diascad counts days from today to expiry: expiring five days after packing gives 5, a past
    // expiry gives a negative number, and no expiry gives 0. A blank scale serial is sent as
    // "000000".
    QVariantMap m{{"codart", l.codart}, {"descart", l.concepto}, {"pvp", QVariant::fromValue(l.precio)},
        {"fechaEnvasado", dHoy}, {"cLote", l.numlotei}, {"cLoteprov", l.numlotep}, {"fcaduca", l.fcaduca},
        {"diascad", l.fcaduca.isValid() ? int(dHoy.daysTo(l.fcaduca)) : 0},
        // The price of this package: the unit price times its own weight.
        {"pvpEtiq", QVariant::fromValue(TMantEtiquetaTACTIL::precioEtiqueta(l.precio, nPeso))},
        {"peso", QVariant::fromValue(nPeso)}, {",lUnitario", !l.isPesado()},
        {"numseriebalanza", cNumSerie.trimmed().isEmpty() ? QStringLiteral("000000") : cNumSerie.trimmed()},
        {"cbarrascarne", oCb.generaCbarras()}};
    // Inserting a map overwrites equal keys. The meat keys all begin with "etiq_" or are
    // "numloteorigen", so no package field above is replaced.
    m.insert(ETIQUETACARNE(oCon, l, aMP));
    return m;
}

// A name of CAMPOS_ETIQUETA_FAB missing from aCampos still takes its place in the row, as a null
// value.
bool IMPRIMEETIQUETAFABRICA(const QVariantMap& aCampos, TBascula* oBascula)
{
    TFila oFila;
    for (const QString& c : CAMPOS_ETIQUETA_FAB)
        oFila << TValor::fromVariant(aCampos.value(c));
    // The one-row in-memory dataset is what the label report reads, under the dataset name it
    // expects.
    const TMarrayDataSet oMem(TMantScanPedidosZadivid::DATOS_ETIQUETA, {oFila}, CAMPOS_ETIQUETA_FAB);
    QString cFormato, cImpresora;
    if (oP && oP->oHardware) {
        cFormato = oP->oHardware->getFormatoEtiq().trimmed();
        cImpresora = oP->oHardware->getImpEtiqueta().trimmed();
    }
    // A printer set to "Ninguna", in any case, becomes an empty printer name.
    if (cImpresora.compare(QStringLiteral("Ninguna"), Qt::CaseInsensitive) == 0)
        cImpresora.clear();
    // The label shows the scale's currency sign while it prints.
    QString cDivisa;
    // The sign is swapped only when the scale has the currency capability and reports a non-blank
    // symbol. Only its first character replaces the company's currency text.
    const bool lMoneda = oBascula && oBascula->tiene(TBascula::CapMoneda) && oP && oP->oDatosEmp
        && !oBascula->f_getSimboloMoneda().trimmed().isEmpty();
    if (lMoneda) {
        cDivisa = oP->oDatosEmp->cDivisa;
        oP->oDatosEmp->cDivisa = oBascula->f_getSimboloMoneda().trimmed().left(1);
    }
    const QString cCodart = aCampos.value(QStringLiteral("codart")).toString();
    // Parameters 1 and 2 both carry the article code.
    TInformeSQL oInf(TMantScanPedidosZadivid::INFORME_ETIQUETA, nullptr, {{1, TValor(cCodart)}, {2, TValor(cCodart)}});
    // Without a configured format, the report runs with a default TFormatoInforme.
    const TFormatoInforme f = cFormato.isEmpty() ? TFormatoInforme{} : TFormatoInforme{cFormato};
    oInf.run(f, cImpresora, &oMem);
    const bool lOk = oInf.isImpreso();
    // Restored whether or not the label printed, so later prints use the company's own currency.
    if (lMoneda)
        oP->oDatosEmp->cDivisa = cDivisa;
    return lOk;
}
