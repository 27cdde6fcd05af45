/*
 * Builds a document's due-date schedule. TGestionVtos splits the total at the cent into TVto dues,
 * optionally led by a collected amount on account, and dates each due through ajustefvto, which
 * moves it to the customer's payment days. Each TVto works out its pending amount, settled state
 * and payment description when built. It can then write itself as a due-date row or as a
 * payment-history row.
 */
#include "documents/TGestionVtos.h"

#include "db/TMySQLdataset.h"
#include "documents/TImportesDoc.h"
#include "shell/TPublic.h"

#include <algorithm>

QString CONCEPTOCOBRO(const QString& cTipo)
{
    // Without the global context, the description comes from the static table of collection types.
    return oP ? oP->getConceptoCobPag(cTipo) : TPublic::conceptoCobPag(TPublic::TIPOSCOBPAG, cTipo);
}

namespace {

QString tipoCobro(const QString& c)
{
    const QString t = c.trimmed();
    return t.isEmpty() ? QStringLiteral("E") : t;
}

} // namespace

// ----------------------------------------------------------------------- TVto

TVto::TVto(const QString& tipodoc_, const QString& seriefac_, qint64 numfac_, const QString& codigo,
           const QDate& fecha_, const QString& fpago_, const TDecimal& importe_, int nVto_, const QString& tipocob_,
           const TDecimal& cobrado_)
    : tipodoc(tipodoc_), seriefac(seriefac_), numfac(numfac_), codigoclipro(codigo), fecha(fecha_), fpago(fpago_),
      importe(importe_), nVto(nVto_), tipocob(tipoCobro(tipocob_)), cobrado(cobrado_)
{
    // Example: a 50.004 due with 50.00 collected leaves 0.004, which rounds to 0.00, so the due is
    // settled (L).
    pendiente = importe - cobrado;
    descCobro = CONCEPTOCOBRO(tipocob);
    // Settled when nothing is owed at the cent, whatever the company's decimals.
    sitVto = pendiente.round(DECIMALES_DINERO).isZero() ? QStringLiteral("L") : QStringLiteral("P");
}

bool TVto::saveVtoToSQL(TMySQLdataset& oDs) const
{
    // Each call appends a new row and saves it at once; the result is the save's.
    oDs.Append();
    oDs.setCampos({{QStringLiteral("tipodoc"), tipodoc},        {QStringLiteral("seriefac"), seriefac},
                   {QStringLiteral("numfac"), TValor(numfac)},  {QStringLiteral("nvto"), nVto},
                   {QStringLiteral("fvto"), fecha},             {QStringLiteral("ptsvto"), importe},
                   {QStringLiteral("fpago"), fpago},            {QStringLiteral("ptscobra"), cobrado},
                   {QStringLiteral("ccclipro"), codigoclipro},  {QStringLiteral("ccaja"), ccaja},
                   {QStringLiteral("ptspend"), pendiente},      {QStringLiteral("tipocobr"), tipocob},
                   {QStringLiteral("descobro"), descCobro},     {QStringLiteral("numdoc"), QString()},
                   {QStringLiteral("sitvto"), sitVto}});
    return oDs.Save();
}

bool TVto::saveHistCobToSQL(TMySQLdataset& oDs) const
{
    // In a payment-history row, the due's date is the collection date and the series is the
    // document reference.
    oDs.Append();
    oDs.setCampos({{QStringLiteral("tipodoc"), tipodoc},       {QStringLiteral("seriefac"), seriefac},
                   {QStringLiteral("numfac"), TValor(numfac)}, {QStringLiteral("nvto"), nVto},
                   {QStringLiteral("fechacob"), fecha},        {QStringLiteral("ptsvto"), importe},
                   {QStringLiteral("ptscobra"), cobrado},      {QStringLiteral("ccaja"), ccaja},
                   {QStringLiteral("document"), seriefac},     {QStringLiteral("ccclipro"), codigoclipro}});
    return oDs.Save();
}

// --------------------------------------------------------------- TGestionVtos

TGestionVtos::TGestionVtos(const QString& tipodoc_, const QString& seriefac_, qint64 numfac_,
                           const QString& codigoclipro_, const QDate& ffac_, const TDecimal& importe_, int dias1_,
                           int dias2_, const QString& fpago_, int nvtos_, int diapago1_, int diapago2_, int diapago3_,
                           const QString& tipocob_, int nRound_)
    : tipodoc(tipodoc_), seriefac(seriefac_), numfac(numfac_), codigoclipro(codigoclipro_), ffac(ffac_),
      importe(importe_), dias1(dias1_), dias2(dias2_), fpago(fpago_.trimmed()), nvtos(nvtos_ <= 0 ? 1 : nvtos_),
      diapago1(diapago1_), diapago2(diapago2_), diapago3(diapago3_), tipocob(tipoCobro(tipocob_)), nRound(nRound_)
{
}

TVto* TGestionVtos::getVto(int nVto) const
{
    // Dues are looked up by number, not by position; numbers can have gaps, and a missing one
    // gives nullptr.
    for (const auto& v : aOvtos_)
        if (v->nVto == nVto)
            return v.get();
    return nullptr;
}

int TGestionVtos::addVto(const QString& tipodoc_, const QString& seriefac_, qint64 numfac_, const QString& codigo,
                         const QDate& fecha, const QString& fpago_, const TDecimal& importe_, int nVto,
                         const QString& tipocob_, const TDecimal& cobrado)
{
    if (nVto <= 0)
        nVto = int(aOvtos_.size()) + 1;
    aOvtos_.push_back(std::make_unique<TVto>(tipodoc_, seriefac_, numfac_, codigo, fecha, fpago_, importe_, nVto,
                                             tipocob_, cobrado));
    // nvtos follows the list, so a later createVtos splits into as many shares as there are dues
    // now.
    nvtos = int(aOvtos_.size());
    return nvtos;
}

TGestionVtos& TGestionVtos::createVtos()
{
    aOvtos_.clear();
    const int nPlazos = qMax(1, nvtos);
    int nPrimero = 1;
    int nUltimo = nPlazos;
    // The dues carry the document's money at the cent, and add up to it.
    const TDecimal nTotal = CENTIMOS(importe);
    TDecimal nImporte = nTotal;
    // Payment forms "1" and "3" allow an amount on account; fpago was trimmed in the constructor,
    // so padded codes match.
    const bool lConCuenta = fpago == u"1" || fpago == u"3";
    if (!aCuenta.isZero() && lConCuenta) {
        // More on account than the document's total would leave negative
        // due dates: the amount on account covers the whole document then.
        TDecimal nCuenta = CENTIMOS(aCuenta);
        if ((nTotal.sign() >= 0 && nCuenta > nTotal) || (nTotal.sign() < 0 && nCuenta < nTotal))
            nCuenta = nTotal;
        nImporte -= nCuenta;
        nPrimero = 2;
        nUltimo = nPlazos + 1;
        // Example: a total of 100.00 with 30.00 on account and three shares. Due 1 is 30.00 at the
        // document date, type "E" and fully collected, and dues 2 to 4 share the 70.00.
        addVto(tipodoc, seriefac, numfac, codigoclipro, ffac, fpago, nCuenta, 1, QStringLiteral("E"), nCuenta);
    }
    // Shares at the company's decimals, never finer than the cent.
    const int nDec = std::min(nRound, DECIMALES_DINERO);
    // For 70.00 in 3, each share is 23.33 and the last is 70.00 - 46.66 = 23.34. With nRound 0,
    // 100 in 3 gives 33, 33 and 34.
    TDecimal nPlazo = (nImporte / TDecimal(nPlazos)).round(nDec);
    // Shares rounded up can leave the last one with the other sign (0.02 in
    // 4): then they are cut instead, and the last one takes the rest.
    const TDecimal nResto = nImporte - nPlazo * TDecimal(nPlazos - 1);
    // Tracing 0.02 in 4: 0.005 rounds to 0.01 and the rest is 0.02 - 0.03 = -0.01. The shares then
    // become 0.00 and the last one is 0.02.
    if (!nResto.isZero() && nResto.sign() != nImporte.sign())
        nPlazo = (nImporte / TDecimal(nPlazos)).trunc(nDec);

    QDate dAnterior;
    for (int n = nPrimero; n <= nUltimo; ++n) {
        // The first date counts dias1 days from the document date; each later one counts dias2
        // days (1 when 0) from the one before, even if that share is skipped.
        const QDate dFecha = n == nPrimero ? ajustefvto(ffac, dias1) : ajustefvto(dAnterior, dias2 == 0 ? 1 : dias2);
        dAnterior = dFecha;
        const TDecimal nCantidad = n == nUltimo ? nImporte - nPlazo * TDecimal(nPlazos - 1) : nPlazo;
        // Only a share of nothing is left out: with no decimals the last
        // one may be a few cents, and the dues still add up to the total.
        if (nCantidad.isZero())
            continue;
        // Payment form "2" marks each due as collected in full.
        const TDecimal nCobrado = fpago == u"2" ? nCantidad : TDecimal(0);
        // Numbers follow the loop, so in the 0.02 in 4 example the only due is number 4.
        addVto(tipodoc, seriefac, numfac, codigoclipro, dFecha, fpago, nCantidad, n, tipocob, nCobrado);
    }
    return *this;
}

QDate TGestionVtos::ajustefvto(const QDate& dBase, int nDias) const
{
    if (!dBase.isValid())
        return dBase;
    const QDate dCandidata = dBase.addDays(nDias);
    QList<int> aDias;
    for (int d : {diapago1, diapago2, diapago3})
        if (d > 0)
            aDias << d;
    if (aDias.isEmpty())
        return dCandidata;

    // A payment day that the previous month is too short to hold reaches
    // into the first days of this one.
    const int nMayor = *std::max_element(aDias.begin(), aDias.end());
    const QDate dMesAnterior = QDate(dCandidata.year(), dCandidata.month(), 1).addMonths(-1);
    const int nUltimoAnterior = dMesAnterior.daysInMonth();
    // Example with payment day 31: a candidate of 2 March, after a February of 28 days, gives 28
    // February, since 31 - 28 = 3 reaches the 2nd. A candidate of 4 March does not, and goes on
    // below.
    if (nMayor > nUltimoAnterior && nMayor - nUltimoAnterior >= dCandidata.day())
        return QDate(dMesAnterior.year(), dMesAnterior.month(), nUltimoAnterior);

    const int d = dCandidata.day();
    if (aDias.contains(d))
        return dCandidata;
    int nDia = 0;
    // Otherwise the nearest payment day later in the same month is taken.
    for (int p : aDias)
        if (p > d && (nDia == 0 || p < nDia))
            nDia = p;
    QDate dMes(dCandidata.year(), dCandidata.month(), 1);
    if (nDia == 0) {
        nDia = *std::min_element(aDias.begin(), aDias.end());
        // When there is none later, the smallest payment day of the next month is used: days 5 and
        // 20 with a candidate of the 22nd give the 5th of next month.
        dMes = dMes.addMonths(1);
    }
    // The day is capped at the month's length: day 31 in April gives 30 April.
    return QDate(dMes.year(), dMes.month(), qMin(nDia, dMes.daysInMonth()));
}
