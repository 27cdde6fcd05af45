/*
 * Keeps an article record's three tariffs in step with its cost and VAT, loads its cost figures,
 * proposes and checks article codes, and runs the save and delete hooks. The record lives in oDs.
 * Each tariff i is the four columns pvpi, porganai, porganacostoi and ptsganai, read by tarifa and
 * written by setTarifa. tarifas() packs cost and VAT for TTarifas, which recomputes a tariff from
 * the active driver oBolaVerdeAct. coste() reads whichever figure loadCostes or OnPostNew last
 * stored, so they must run before recalculating.
 */
#include "masterdata/TMantArticuBase.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "masterdata/TCodigosMaestros.h"
#include "masterdata/TMaestros.h"
#include "shell/TPublic.h"

namespace {

// One series over articu.codart with the five-digit width. It is shared by sigNumArticu, which
// only previews, and OnPresave, which reserves, so both count the same way.
TSerieNumeros serieArticulos()
{
    return SERIECODIGOS(QStringLiteral("articu"), QStringLiteral("codart"), TMantArticuBase::nLenCodart);
}

} // namespace

// Without oP the driver starts at 4, the one recalcBeneficios uses, and the cost is the average
// cost.
TMantArticuBase::TMantArticuBase(TMySQLdataset* oDs_)
    : oDs(oDs_), oBolaVerdeAct(oP ? oP->nColPVP : 4), lCalcPMP(oP ? oP->lCalcPMP : true), lCodartNUMERIC(CODARTNUMERICO())
{
    // A configured value such as 0 or 7 becomes 4, so one of the four balls always shows as
    // active.
    if (oBolaVerdeAct < 1 || oBolaVerdeAct > 4)
        oBolaVerdeAct = 4;
}

TPGconnection* TMantArticuBase::conexion() const
{
    return oDs ? oDs->oMySQLdatasource() : nullptr;
}

QString TMantArticuBase::codart() const
{
    return oDs ? oDs->get(QStringLiteral("codart")).toTexto().trimmed() : QString();
}

TTarifas TMantArticuBase::tarifas() const
{
    // With no dataset only the cost is filled; the cost is the average cost or the last purchase
    // price, according to lCalcPMP.
    TTarifas t;
    t.nCoste = coste();
    if (oDs) {
        t.nIva = oDs->get(QStringLiteral("iva")).toDecimal();
        t.lIvaInc = oDs->get(QStringLiteral("ivainc")).toLogico();
    }
    return t;
}

// Needs oDs; its callers check it first. For example, i = 2 reads pvp2, porgana2, porganacosto2
// and ptsgana2.
TTarifa TMantArticuBase::tarifa(int i) const
{
    const QString n = QString::number(i);
    return TTarifa{oDs->get(QStringLiteral("pvp") + n).toDecimal(), oDs->get(QStringLiteral("porgana") + n).toDecimal(),
                   oDs->get(QStringLiteral("porganacosto") + n).toDecimal(), oDs->get(QStringLiteral("ptsgana") + n).toDecimal()};
}

void TMantArticuBase::setTarifa(int i, const TTarifa& t)
{
    const QString n = QString::number(i);
    oDs->set(QStringLiteral("pvp") + n, TValor(t.pvp));
    oDs->set(QStringLiteral("porgana") + n, TValor(t.porgana));
    oDs->set(QStringLiteral("porganacosto") + n, TValor(t.porganacosto));
    oDs->set(QStringLiteral("ptsgana") + n, TValor(t.ptsgana));
}

// Anything not named here, including the price driver, maps to "pvp".
QString TMantArticuBase::campoDriver(int nDriver)
{
    switch (nDriver) {
    case TTarifas::PorcCoste:
        return QStringLiteral("porganacosto");
    case TTarifas::PorcPVP:
        return QStringLiteral("porgana");
    case TTarifas::ImpBeneficio:
        return QStringLiteral("ptsgana");
    default:
        return QStringLiteral("pvp");
    }
}

// A number outside 1 to 4 is ignored, so the previous driver stays active.
void TMantArticuBase::ClickBola(int n)
{
    if (n >= 1 && n <= 4)
        oBolaVerdeAct = n;
}

// Only tariffs 1 to 3 exist, and only while editing. The whole tariff is recomputed from its
// driver column and written back, so the other three columns follow the one the user typed.
void TMantArticuBase::calcTarifa(int i)
{
    if (!oDs || !oDs->lEdit || i < 1 || i > 3)
        return;
    TTarifa t = tarifa(i);
    tarifas().calcular(oBolaVerdeAct, t);
    setTarifa(i, t);
}

// Each of the four entry points first makes its own quantity the driver. For example, leaving
// porgana2 makes PorcPVP active and recalculates tariff 2 from it, and the driver stays active for
// later fields.
void TMantArticuBase::CalcFromPorcPC(int i)
{
    ClickBola(TTarifas::PorcCoste);
    calcTarifa(i);
}

void TMantArticuBase::CalcFromPorcPVP(int i)
{
    ClickBola(TTarifas::PorcPVP);
    calcTarifa(i);
}

void TMantArticuBase::CalcFromImpB(int i)
{
    ClickBola(TTarifas::ImpBeneficio);
    calcTarifa(i);
}

void TMantArticuBase::CalcFromPVP(int i)
{
    ClickBola(TTarifas::PVP);
    calcTarifa(i);
}

// This ignores the active driver. All three tariffs keep their profit amount and take the rest
// from one snapshot of cost and VAT.
void TMantArticuBase::CalcAllPrecios()
{
    if (!oDs || !oDs->lEdit)
        return;
    const TTarifas c = tarifas();
    for (int i = 1; i <= 3; ++i) {
        TTarifa t = tarifa(i);
        c.recalcularDesdeBeneficio(t);
        setTarifa(i, t);
    }
}

// Unlike the edits above, this also runs for a record that is only being shown.
void TMantArticuBase::recalcBeneficios()
{
    if (!oDs)
        return;
    // When the record is not in edit mode, the modified flag is put back afterwards, so writing
    // the derived columns does not count as a change. While editing, the writes stay marked.
    const bool lModificado = oDs->lModified;
    const TTarifas c = tarifas();
    for (int i = 1; i <= 3; ++i) {
        TTarifa t = tarifa(i);
        c.calcular(TTarifas::PVP, t);
        setTarifa(i, t);
    }
    // Shown, not changed by the user.
    if (!oDs->lEdit)
        oDs->lModified = lModificado;
}

void TMantArticuBase::loadCostes()
{
    const QString c = codart();
    // A new record, an empty code or a missing oP zeroes all four figures, so a new article never
    // shows the previous one's costs.
    if (!oP || c.isEmpty() || (oDs && oDs->lAppend)) {
        nPmp = TDecimal(0);
        nUltpc = TDecimal(0);
        dUfventa = dUfcompra = QDate();
        return;
    }
    nPmp = oP->getArticuPMP(c);
    // Only the price of the price and date pair is kept.
    nUltpc = oP->getUltPrecioFechaCompra(c).first;
    // The dates of the last sale and purchase are those of the documents
    // (counter tickets included), not the stored columns nothing updates.
    dUfventa = oP->getUfventa(c);
    dUfcompra = oP->getUfcompra(c);
}

QString TMantArticuBase::sigNumArticu() const
{
    // Reads the next free code without reserving it; OnPresave reserves it later.
    return SIGCODIGO(conexion(), serieArticulos());
}

bool TMantArticuBase::existe(const QString& cCodigo) const
{
    TQuery q(conexion());
    // For a new record $2 is true, so any row with the code is a clash. For an existing record its
    // own id is excluded: editing id 7 with code 00012 finds only some other row with 00012.
    const qint64 nId = oDs ? oDs->Recno() : 0;
    return q.Query(QStringLiteral("SELECT 1 FROM articu WHERE codart = $1 AND ($2 OR id <> $3) LIMIT 1"),
                   {TValor(cCodigo.trimmed()), TValor(oDs && oDs->lAppend), TValor(nId)}) &&
           q.nRows() > 0;
}

// A blank or free code passes. A taken numeric code is replaced in place by the next free one and
// still passes. A taken non-numeric code fails, with a message, only on a new record.
bool TMantArticuBase::validCodigo(QString& cCodigo)
{
    if (cCodigo.trimmed().isEmpty() || !existe(cCodigo))
        return true;
    if (lCodartNUMERIC) {
        cCodigo = sigNumArticu();
        return true;
    }
    if (oDs && oDs->lAppend) {
        MSGALERT(MSG_CODART_EXISTE, TITULO_ATENCION);
        return false;
    }
    return true;
}

bool TMantArticuBase::OnPostNew()
{
    if (!oDs)
        return false;
    // With both figures zeroed, coste() is 0 whichever mode is set.
    nPmp = TDecimal(0);
    nUltpc = TDecimal(0);
    // This is only a proposal. OnPresave reserves the code and may hand out a different one if
    // another user took it meanwhile.
    if (lCodartNUMERIC)
        oDs->set(QStringLiteral("codart"), TValor(sigNumArticu()));
    return true;
}

bool TMantArticuBase::OnPresave()
{
    if (!oDs)
        return false;
    TPGconnection* oCon = conexion();
    // Code checks apply only to new records.
    if (oDs->lAppend) {
        QString c = codart();
        if (c.isEmpty()) {
            oCon->AddError(0, QStringLiteral("Escriba el código del artículo"));
            return false;
        }
        if (lCodartNUMERIC) {
            bool lCambiado = false;
            // When c is taken, the reservation may assign another code and report it through
            // lCambiado; that code is written back to the record. Any result other than Asignado
            // fails the save, and only Ocupado adds its own message.
            switch (RESERVACODIGO(oCon, serieArticulos(), c, &lCambiado)) {
            case TNumerador::TResultado::Asignado:
                break;
            case TNumerador::TResultado::Ocupado:
                oCon->AddError(0, TPGconnection::textoFicheroOcupado(QStringLiteral("ARTICULOS")));
                return false;
            default:
                return false;
            }
            if (lCambiado)
                oDs->set(QStringLiteral("codart"), TValor(c));
        } else if (existe(c)) {
            oCon->AddError(0, MSG_CODART_EXISTE);
            return false;
        }
    }
    // The date of the last price change moves once a day at most.
    const QDate dHoy = TReloj::hoy();
    // A new record always counts as changed. Otherwise, any change to codart2, the description,
    // VAT, VAT-included or the three prices counts.
    bool lCambio = oDs->lAppend;
    for (const char* c : {"codart2", "descart", "iva", "ivainc", "pvp1", "pvp2", "pvp3"})
        lCambio = lCambio || oDs->isValueModified(QString::fromLatin1(c));
    const QDate dUlt = oDs->get(QStringLiteral("fultmod")).toFecha();
    // fultmod only moves up to today. An empty date or an earlier one is replaced, so several
    // saves in one day write it once; a date later than today stays.
    if (lCambio && (!dUlt.isValid() || dUlt < dHoy))
        oDs->set(QStringLiteral("fultmod"), TValor(dHoy));
    return true;
}

bool TMantArticuBase::OnBorrado()
{
    TPGconnection* oCon = conexion();
    if (!oDs || !oCon)
        return false;
    const QString c = codart();
    const TValor nFoto = oDs->get(QStringLiteral("numfoto"));
    const TValor nTexto = oDs->get(QStringLiteral("numtexto"));
    // Each step runs only if the previous one succeeded, and the substitutes go before the
    // composition header. A photo or text number of zero means there is none, so nothing is
    // deleted for it.
    bool lOk = oCon->exec(QStringLiteral("DELETE FROM escandasust WHERE escanda = $1"), {TValor(c)}) &&
               oCon->exec(QStringLiteral("DELETE FROM escanda WHERE escanda = $1"), {TValor(c)});
    if (lOk && !nFoto.toDecimal().isZero())
        lOk = oCon->exec(QStringLiteral("DELETE FROM fotos WHERE numfoto = $1"), {TValor(nFoto.toDecimal())});
    if (lOk && !nTexto.toDecimal().isZero())
        lOk = oCon->exec(QStringLiteral("DELETE FROM textos WHERE numtexto = $1"), {TValor(nTexto.toDecimal())});
    return lOk;
}
