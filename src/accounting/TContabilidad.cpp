/*
 * Runs each accounting posting of invoices and their dues inside one transaction through ejecutar,
 * which picks the given or the program's connection, hands a fresh TConta to the job and reports
 * errors or rejections afterwards. The single-due entry points check the due number and delegate
 * to one due posting object. The batch entry points go through postearVtosCob, which preloads
 * every invoice involved and brackets all writes between iniciarLote and terminarLote.
 * INSTALARCONTABILIDAD sets this poster as the program's.
 */
#include "accounting/TContabilidad.h"

#include "accounting/TContaFra.h"
#include "accounting/TContaVtos.h"
#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

#include <algorithm>

// Returns true only when the transaction commits and the job left no rejection text. It returns
// false, without starting a transaction, when there is no company data or the connection is
// missing or not connected.
bool TContabilizadorConta::ejecutar(const std::function<void(TConta&)>& bTrabajo, TPGconnection* oConDada)
{
    if (!oP || !oP->oDatosEmp)
        return false;
    TPGconnection* oCon = oConDada ? oConDada : oP->oMySQL.get();
    if (!oCon || !oCon->lConnect())
        return false;
    // A connection that is already inside a transaction belongs to the caller. In that case no
    // error box is shown here, and a rejection is only added to the connection's messages so the
    // caller can report it.
    const bool lPropia = !oCon->enTransaccion();
    QString cRechazo;
    bool lOk = false;
    {
        // The block closes before any message is shown, so the guard and the TConta are gone by
        // then. The comment below gives the reason: no box while the transaction's locks are held.
        TSinAlertas oSinAlertas(*oCon);
        oCon->BeginTrans();
        const qsizetype nErrores = oCon->aErrores().size();
        TConta c(oCon, *oP->oDatosEmp);
        bTrabajo(c);
        cRechazo = c.textoRechazos();
        lOk = oCon->TerminarTrans(true, nErrores);
    }
    if (lPropia) {
        // After the transaction: no box while its locks are held.
        if (!lOk)
            oCon->ShowErrores();
        else if (!cRechazo.isEmpty())
            MSGSTOP(cRechazo, TITULO_ATENCION);
    } else if (!cRechazo.isEmpty()) {
        oCon->AddMsg(cRechazo);
    }
    return lOk && cRechazo.isEmpty();
}

// Only this entry point takes a connection from the caller, so it can join a transaction the
// caller already has open.
bool TContabilizadorConta::fraVenta(const QString& cSerie, int nNumero, bool lBorrar, TPGconnection* oCon)
{
    return ejecutar(
        [&](TConta& c) {
            TContaFraVenta f(c);
            if (lBorrar)
                f.delFraCompleta(cSerie, nNumero);
            else
                f.newFraCompleta(cSerie, nNumero);
        },
        oCon);
}

bool TContabilizadorConta::fraCompra(const QString& cSerie, int nNumero, bool lBorrar)
{
    return ejecutar([&](TConta& c) {
        TContaFraCompra f(c);
        if (lBorrar)
            f.delFraCompleta(cSerie, nNumero);
        else
            f.newFraCompleta(cSerie, nNumero);
    });
}

// nVto must be positive, because 0 means every due to newVtoCob. A single-due call with 0 returns
// false without opening a transaction.
bool TContabilizadorConta::descuentoVtoCob(const QString& cSerie, int nNumero, int nVto, const QDate& fRemesa)
{
    return nVto > 0 && ejecutar([&](TConta& c) { TContaVtocob(c).newVtoCob(cSerie, nNumero, nVto, fRemesa); });
}

bool TContabilizadorConta::cobroVtoCob(const QString& cSerie, int nNumero, int nVto)
{
    return nVto > 0 && ejecutar([&](TConta& c) { TContaHistcob(c).newHistCob(cSerie, nNumero, nVto); });
}

namespace {

// The postings of a remittance's dues, each made by bUno on one posting
// object of kind T, in one bracket; a due without its number posts none.
// What they read is read at once and what they write is written together.
template <class T, class F>
bool postearVtosCob(const QList<TVtoCob>& aVtos, F bUno, bool lLeer = true)
{
    // A due numbered 0 or less rejects the whole batch before any transaction. An empty list
    // returns true and touches nothing.
    if (!std::all_of(aVtos.begin(), aVtos.end(), [](const TVtoCob& v) { return v.nVto > 0; }))
        return false;
    return aVtos.isEmpty() || TContabilizadorConta::ejecutar([&](TConta& c) {
               T o(c);
               QList<QPair<QString, qint64>> aFras;
               for (const TVtoCob& v : aVtos)
                   aFras << QPair<QString, qint64>{v.cSerie, v.nNumero};
               // The preload follows iniciarLote and is released before terminarLote writes the
               // batch. The preload holds only while nothing it read changes.
               c.iniciarLote();
               if (lLeer)
                   o.precargar(aFras);
               for (const TVtoCob& v : aVtos)
                   bUno(o, v);
               o.soltarPrecarga();
               c.terminarLote();
           });
}

} // namespace

// One posting object for the whole remittance: each due gets its documents and, with fRemesa, its
// discount entry.
bool TContabilizadorConta::descuentosVtoCob(const QList<TVtoCob>& aVtos, const QDate& fRemesa)
{
    return postearVtosCob<TContaVtocob>(
        aVtos, [&](TContaVtocob& o, const TVtoCob& v) { o.newVtoCob(v.cSerie, v.nNumero, v.nVto, fRemesa); });
}

bool TContabilizadorConta::cobrosVtoCob(const QList<TVtoCob>& aVtos)
{
    return postearVtosCob<TContaHistcob>(
        aVtos, [](TContaHistcob& o, const TVtoCob& v) { o.newHistCob(v.cSerie, v.nNumero, v.nVto); });
}

bool TContabilizadorConta::liquidacionesVtoCob(const QList<TVtoCob>& aVtos)
{
    return postearVtosCob<TContaVtocob>(aVtos, [](TContaVtocob& o, const TVtoCob& v) {
        o.newAsientoVtoLiquidaREMESA(v.cSerie, v.nNumero, v.nVto);
    });
}

bool TContabilizadorConta::deshacerVtosCob(const QList<TVtoDeshecho>& aVtos)
{
    if (!std::all_of(aVtos.begin(), aVtos.end(), [](const TVtoDeshecho& d) { return d.oVto.nVto > 0; }))
        return false;
    // Removals and collection reposts share one transaction and one batch. For each due, the
    // discount and liquidation entries go first, then its "H" entry is rebuilt from its current
    // collection rows.
    return aVtos.isEmpty() || ejecutar([&](TConta& c) {
               TContaVtocob oDescuentos(c);
               TContaHistcob oCobros(c);
               // The collection entries read what the dues hold now; the
               // removals read nothing.
               QList<QPair<QString, qint64>> aFras;
               for (const TVtoDeshecho& d : aVtos)
                   if (d.lCobro)
                       aFras << QPair<QString, qint64>{d.oVto.cSerie, d.oVto.nNumero};
               c.iniciarLote();
               oCobros.precargar(aFras);
               for (const TVtoDeshecho& d : aVtos) {
                   if (d.lDescuento)
                       oDescuentos.delVtoCobRemesa(d.oVto.cSerie, d.oVto.nNumero, d.oVto.nVto);
                   if (d.lCobro)
                       oCobros.newHistCob(d.oVto.cSerie, d.oVto.nNumero, d.oVto.nVto);
               }
               oCobros.soltarPrecarga();
               c.terminarLote();
           });
}

bool TContabilizadorConta::delDescuentoVtoCob(const QString& cSerie, int nNumero, int nVto)
{
    return nVto > 0 && ejecutar([&](TConta& c) { TContaVtocob(c).delVtoCobRemesa(cSerie, nNumero, nVto); });
}

bool TContabilizadorConta::delCobroVtoCob(const QString& cSerie, int nNumero, int nVto)
{
    return nVto > 0 && ejecutar([&](TConta& c) { TContaHistcob(c).delHistCob(cSerie, nNumero, nVto); });
}

bool TContabilizadorConta::liquidaVtoCob(const QString& cSerie, int nNumero, int nVto)
{
    return nVto > 0 &&
           ejecutar([&](TConta& c) { TContaVtocob(c).newAsientoVtoLiquidaREMESA(cSerie, nNumero, nVto); });
}

// Returns false without a transaction for a blank key or an invalid date. The trimmed key labels
// the entry, and each line is added in list order with its side and amount before grabarAsiento
// stores it.
bool TContabilizadorConta::asientoVieneasi(const QString& cVieneasi, const QDate& fFecha, const QString& cDocumento,
                                           const QList<TLineaContable>& aLineas)
{
    if (cVieneasi.trimmed().isEmpty() || !fFecha.isValid())
        return false;
    return ejecutar([&](TConta& c) {
        TAsientoAuto a{cVieneasi.trimmed(), fFecha, cDocumento, {}};
        for (const TLineaContable& l : aLineas)
            a.linea(l.cCuenta, l.cConcepto, l.lDebe, l.nImporte);
        c.grabarAsiento(a);
    });
}

// A blank key returns false without opening a transaction.
bool TContabilizadorConta::delVieneasi(const QString& cVieneasi)
{
    return !cVieneasi.trimmed().isEmpty() && ejecutar([&](TConta& c) { c.delAsientosVieneasi(cVieneasi); });
}

void INSTALARCONTABILIDAD()
{
    // Replaces any poster the program held before with this one.
    TPublic::oContabilizadorPrograma = std::make_shared<TContabilizadorConta>();
}
