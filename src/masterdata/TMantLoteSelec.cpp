/*
 * Picks the batch for one document line from the article's batches in vstocklote, with the stock
 * corrected for what this document already takes. create loads and corrects the list, the dialog
 * opened by ejecutar calls seleccionaLote, and the chosen batch and quantity are written back into
 * the lines grid, or through the document controller when one is given. aArrayDataOriginal holds
 * every batch and aMostradas holds indexes into it for the rows shown, so every change to a batch
 * is followed by loadDatos to rebuild the shown rows and the footer. When a batch holds less than
 * the line, newLoteAuto splits the rest over new duplicated lines.
 */
#include "masterdata/TMantLoteSelec.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TMantDoc.h"
#include "documents/TZorvLineas.h"

namespace {

const QString kNumlotei = QStringLiteral("numlotei");
const QString kFcaduca = QStringLiteral("fcaduca");
const QString kCantidad = QStringLiteral("cantidad");
const QString kServido = QStringLiteral("servido");
const QString kCodart = QStringLiteral("codart");

// Every change to entradas or salidas goes through here so that stock stays equal to their
// difference.
void recalcular(TFilaLote& f)
{
    f.stock = f.entradas - f.salidas;
}

} // namespace

TMantLoteSelec::TMantLoteSelec(TPGconnection* oCon_, const TParamLoteSelec& p) : TParamLoteSelec(p), oCon(oCon_) {}

bool TMantLoteSelec::create()
{
    // A zero quantity stops before anything is loaded, and ejecutar then answers 2 without opening
    // the dialog.
    if (nCantidad.isZero()) {
        MSGSTOP(MSG_CANTIDAD_CERO, TITULO_ATENCION);
        return false;
    }
    aArrayDataOriginal.clear();
    // The order by expiry, then batch, is what lets newLoteAuto take the earliest expiry first by
    // simply walking the shown rows.
    if (oCon && oCon->exec(QStringLiteral("SELECT numlotei, fcaduca, entradas, salidas, stock FROM vstocklote "
                                          "WHERE codart = $1 ORDER BY fcaduca ASC, numlotei"),
                           {TValor(codart.trimmed())})) {
        const TQuery& q = oCon->query();
        for (int i = 0; i < q.nRows(); ++i) {
            TFilaLote f;
            f.numlotei = q.valor(i, 0).toTexto().trimmed();
            f.fcaduca = q.valor(i, 1).toFecha();
            f.entradas = q.valor(i, 2).toDecimal();
            f.salidas = q.valor(i, 3).toDecimal();
            f.stock = q.valor(i, 4).toDecimal();
            aArrayDataOriginal << f;
        }
    }
    // An article with no batch rows still gets the temporary batch, so the line can be saved
    // before its batch is known.
    if (aArrayDataOriginal.isEmpty())
        creaLoteTemporal(TReloj::hoy());
    // The corrections must come before calcTeorico, because the theoretical stock is derived from
    // the corrected stock.
    refreshLotesFromPantalla();
    calcTeorico();
    loadDatos(true);
    return true;
}

int TMantLoteSelec::ejecutar()
{
    // Any answer from the dialog other than 1 counts as cancelled.
    if (!create())
        return 2;
    QVariantMap d{{QStringLiteral("mant"), QVariant::fromValue(this)}};
    return UI().dialogo(DLG_LOTESELEC, d) == 1 ? 1 : 2;
}

int ELEGIRLOTE(TPGconnection* oCon, const TParamLoteSelec& p)
{
    TMantLoteSelec o(oCon, p);
    return o.ejecutar();
}

TDecimal TMantLoteSelec::cantidadLinea(int nFila) const
{
    // In manufacturing the quantity a line takes is its "servido", not its "cantidad".
    return oLineas->getValueColByFila(lLoteFabricacion ? kServido : kCantidad, nFila).toDecimal();
}

void TMantLoteSelec::refreshLotesFromPantalla()
{
    // What this delivery note already took is in the stock: given back, so it is not counted twice.
    if (!lAlta && !lmovAlmacen && numalb > 0 && oCon &&
        oCon->exec(QStringLiteral("SELECT numlotei, fcaduca, cantidad FROM lineasdoc WHERE tipodoc = 'SV' "
                                  "AND numlotei <> '' AND codart = $1 AND seriealb = $2 AND numalb = $3"),
                   {TValor(codart.trimmed()), TValor(seriealb.trimmed()), TValor(numalb)})) {
        const TQuery& q = oCon->query();
        for (int i = 0; i < q.nRows(); ++i) {
            // Only a batch listed with the same expiry is corrected; a served line whose batch and
            // expiry are not listed is ignored.
            const int n = isExistLoteInBrw(q.valor(i, 0).toTexto().trimmed(), q.valor(i, 1).toFecha(), true);
            if (n >= 0) {
                aArrayDataOriginal[n].salidas -= q.valor(i, 2).toDecimal();
                recalcular(aArrayDataOriginal[n]);
            }
        }
    }
    // Manufacturing lines, or a call without a grid, skip the on-screen correction; grid rows are
    // numbered from 1.
    if (lLoteFabricacion || !oLineas)
        return;
    // The other lines on screen with this article and a batch take from it too.
    const int nActual = oLineas->recno();
    for (int i = 1; i <= oLineas->getNumFilas(); ++i) {
        if (i == nActual || oLineas->getValueColByFila(kCodart, i).toTexto().trimmed() != codart.trimmed())
            continue;
        const QString cLote = oLineas->getValueColByFila(kNumlotei, i).toTexto().trimmed();
        if (cLote.isEmpty())
            continue;
        const QDate dCad = oLineas->getValueColByFila(kFcaduca, i).toFecha();
        // The batch is matched on expiry first, then on its code alone, so a line whose expiry was
        // edited still lowers its batch.
        int n = isExistLoteInBrw(cLote, dCad, true);
        if (n < 0)
            n = isExistLoteInBrw(cLote);
        // A line already on the temporary batch brings that batch into the list, created with the
        // line's expiry.
        if (n < 0 && cLote == LOTE_PENDIENTE) {
            creaLoteTemporal(dCad);
            n = isExistLoteInBrw(cLote);
        }
        if (n < 0)
            continue;
        aArrayDataOriginal[n].salidas += cantidadLinea(i);
        recalcular(aArrayDataOriginal[n]);
    }
}

void TMantLoteSelec::calcTeorico()
{
    for (TFilaLote& f : aArrayDataOriginal)
        f.stockteorico = f.stock - nCantidad;
}

void TMantLoteSelec::loadDatos(bool lDisponibles)
{
    lSoloDisponibles = lDisponibles;
    aMostradas.clear();
    // Each row is judged on its own batch and expiry, so a batch listed with
    // two expiries keeps the one that still has stock.
    for (int i = 0; i < aArrayDataOriginal.size(); ++i) {
        const TFilaLote& f = aArrayDataOriginal[i];
        // With lDisponibles false every batch is shown; otherwise only those with positive stock,
        // plus the temporary batch even at zero.
        if (!lDisponibles || f.isTemporal() || f.stock > TDecimal(0))
            aMostradas << i;
    }
    refreshFooter();
}

void TMantLoteSelec::refreshFooter()
{
    tStock = TDecimal(0);
    for (int i : aMostradas)
        tStock += aArrayDataOriginal[i].stock;
}

int TMantLoteSelec::isExistLoteInBrw(const QString& cLote, const QDate& dCaduca, bool lConCaduca) const
{
    for (int i = 0; i < aArrayDataOriginal.size(); ++i) {
        const TFilaLote& f = aArrayDataOriginal[i];
        if (f.numlotei == cLote && (!lConCaduca || f.fcaduca == dCaduca))
            return i;
    }
    return -1;
}

bool TMantLoteSelec::creaLoteTemporal(const QDate& dCaduca)
{
    // There is at most one temporary batch; a second call leaves the list unchanged and returns
    // false.
    if (isExistLoteInBrw(LOTE_PENDIENTE) >= 0)
        return false;
    TFilaLote f;
    f.numlotei = LOTE_PENDIENTE;
    f.fcaduca = dCaduca.isValid() ? dCaduca : TReloj::hoy();
    // The temporary batch has no stock, so its theoretical stock is minus the line's quantity; for
    // 5 units it is -5.
    f.stockteorico = TDecimal(0) - nCantidad;
    aArrayDataOriginal << f;
    return true;
}

void TMantLoteSelec::clickCreaLoteTemporal()
{
    if (!creaLoteTemporal(TReloj::hoy())) {
        MSGSTOP(MSG_YA_EXISTE_TEMPORAL, TITULO_ATENCION);
        return;
    }
    calcTeorico();
    loadDatos(lSoloDisponibles);
}

void TMantLoteSelec::ponerLote(const QString& cLote, const QDate& dCaduca)
{
    // The choice is kept here even without a grid, so callers that keep their lines elsewhere can
    // read it.
    cLoteElegido = cLote;
    dCaducaElegida = dCaduca;
    if (!oLineas)
        return;
    oLineas->set(kNumlotei, TValor(cLote));
    oLineas->set(kFcaduca, TValor(dCaduca));
}

void TMantLoteSelec::ponerCantidad(const TDecimal& n)
{
    if (!oLineas)
        return;
    // When a controller is given, the quantity change goes through modiCantLinea rather than a
    // plain cell write.
    if (lLoteFabricacion)
        oLineas->set(kServido, TValor(n));
    else if (oTmant)
        oTmant->modiCantLinea(n);
    else
        oLineas->set(kCantidad, TValor(n));
}

// Taking from a batch lowers its stock and theoretical stock, then rebuilds the shown rows with
// only available batches, so a batch emptied here drops out of the list.
void TMantLoteSelec::tomar(int nOriginal, const TDecimal& q)
{
    TFilaLote& f = aArrayDataOriginal[nOriginal];
    f.salidas += q;
    recalcular(f);
    f.stockteorico = f.stock - nCantidad;
    loadDatos(true);
}

bool TMantLoteSelec::seleccionaLote(int nFila)
{
    if (nFila < 0 || nFila >= aMostradas.size())
        return false;
    const int nOriginal = aMostradas[nFila];
    // The row is copied, so f keeps the values from before tomar changes the batch.
    const TFilaLote f = aArrayDataOriginal[nOriginal];
    // A negative line quantity, such as a return, may pick a batch with no stock.
    if (!f.isTemporal() && f.stock <= TDecimal(0) && nCantidad >= TDecimal(0)) {
        MSGSTOP(MSG_LOTE_SIN_STOCK, TITULO_ATENCION);
        return false;
    }
    // The batch covers the whole line when its stock minus the line's quantity is not negative;
    // the temporary batch is always taken as it is.
    if (f.stockteorico >= TDecimal(0) || f.isTemporal()) {
        ponerLote(f.numlotei, f.fcaduca);
        return true;
    }
    // A manufacturing line that is not a raw material cannot be split, so it is refused.
    if (lLoteFabricacion && !lisMprima) {
        MSGSTOP(MSG_LOTE_INSUFICIENTE, TITULO_ATENCION);
        return false;
    }
    // The batch gives all it has; the rest goes to the next batches.
    const TDecimal q = f.stock;
    ponerLote(f.numlotei, f.fcaduca);
    if (lisMprima) {
        nTomado = q;
        lParcial = true;
        if (oLineas) {
            // The served quantity before the batch is kept in "largo".
            oLineas->set(QStringLiteral("largo"), oLineas->get(kServido));
            oLineas->set(kServido, TValor(q));
        }
    } else {
        ponerCantidad(q);
    }
    // Example: a line of 10 on a batch with 4 is set to 4, the batch drops to 0, and the remaining
    // 6 go to newLoteAuto; a raw material keeps only the 4 and leaves the rest to its caller
    // through nTomado and lParcial.
    tomar(nOriginal, q);
    if (!lisMprima)
        newLoteAuto(nCantidad - q);
    return true;
}

void TMantLoteSelec::newLoteAuto(TDecimal nResto)
{
    // The shown rows are rebuilt first so that the search below sees only batches that still have
    // stock.
    loadDatos(true);
    if (!oLineas)
        return;
    while (nResto > TDecimal(0)) {
        // Each pass adds a duplicate of the current line, clears its quantity and batch, then
        // fills it from the earliest shown batch with stock.
        oLineas->dupliLinea();
        ponerCantidad(TDecimal(0));
        ponerLote(QString(), QDate());
        int nLote = -1;
        // The first shown batch that is not temporary and has stock is taken; it gives at most
        // what remains, so with 6 left and 5 in the batch the new line gets 5 and 1 remains.
        for (int i : aMostradas)
            if (!aArrayDataOriginal[i].isTemporal() && aArrayDataOriginal[i].stock > TDecimal(0)) {
                nLote = i;
                break;
            }
        if (nLote >= 0) {
            const TFilaLote& f = aArrayDataOriginal[nLote];
            const TDecimal q = f.stock < nResto ? f.stock : nResto;
            ponerLote(f.numlotei, f.fcaduca);
            ponerCantidad(q);
            tomar(nLote, q);
            nResto -= q;
            continue;
        }
        // When no real batch has stock left, the shown rows should hold only the temporary batch;
        // any more raises this technical message.
        if (aMostradas.size() > 1)
            MSGSTOP(MSG_MAS_LOTES_QUE_TEMPORAL, TIT_ERROR_TECNICO_MAY);
        int nTemp = isExistLoteInBrw(LOTE_PENDIENTE);
        if (nTemp < 0) {
            creaLoteTemporal(TReloj::hoy());
            nTemp = isExistLoteInBrw(LOTE_PENDIENTE);
        }
        // What still remains goes whole onto the temporary batch, created if it is not listed, and
        // the split ends.
        ponerLote(LOTE_PENDIENTE, aArrayDataOriginal[nTemp].fcaduca);
        ponerCantidad(nResto);
        loadDatos(true);
        break;
    }
}
