// Touch sale controller: the scale terminal (weighing, its display) and
// the zoom labels over the lines.
#include "pos/TMantRestauracion.h"

#include "base/TInterfaz.h"
#include "devices/TBascula.h"
#include "devices/THardware.h"
#include "devices/TPesadaBascula.h"
#include "documents/TZorvLineas.h"
#include "pos/TZadividPesar.h"
#include "shell/TPublic.h"

namespace {

const QString kConcepto = QStringLiteral("concepto");
const QString kCantidad = QStringLiteral("cantidad");

// True only when the global context exists and the terminal configuration holds the flag as true;
// a missing key reads as false.
bool confi(const char* c)
{
    return oP && oP->oConfiTPV.value(QString::fromLatin1(c)).toBool();
}

// "99.99" with decimals, "999" without.
QString textoCantidad(const TDecimal& n)
{
    // Whole values drop their decimals and others keep two: 3.00 gives "3", 2.5 gives "2.50".
    return n == n.trunc() ? n.toString(0) : n.toString(2);
}

} // namespace

// ------------------------------------------------------------------- scale

bool TMantRestauracion::isDibal() const
{
    // Either scale flag makes a scale terminal, so a Kubrix scale also takes the Dibal paths.
    return confi("lbasculadibalcs1100") || confi("lbasculakubrix");
}

bool TMantRestauracion::isKubrix() const
{
    return confi("lbasculakubrix");
}

bool TMantRestauracion::isBasculaAusente() const
{
    // The device context keeps the configured scale; the flags the sale
    // reads are switched off when it did not connect.
    return !isDibal() && oP && oP->oHardware && oP->oHardware->isDibal() && !oP->oHardware->oDibal;
}

// Row 0 reads the grid's current row; a sacogranel starting with "K" (either case) is weighed. An
// absent or empty grid is never weighed.
bool TMantRestauracion::isPesable(int nFila) const
{
    TZorvLineas* g = lineas();
    if (!g || g->getNumFilas() == 0)
        return false;
    const QString c = (nFila > 0 ? g->getValueColByFila(QStringLiteral("sacogranel"), nFila)
                                 : g->get(QStringLiteral("sacogranel")))
                          .toTexto()
                          .trimmed();
    return c.startsWith(u'K', Qt::CaseInsensitive);
}

TBascula* TMantRestauracion::bascula() const
{
    return oP && oP->oHardware ? oP->oHardware->oDibal : nullptr;
}

// lPesando stays set while the dialog is open. finpesada runs whether the weighing succeeded or
// not; a weighing counts only when the dialog returns 1 and reports lPesadaOk.
bool TMantRestauracion::getPesoDibal()
{
    TZorvLineas* g = lineas();
    lPesando = true;
    QVariantMap d{{QStringLiteral("oBascula"), QVariant::fromValue(bascula())},
                  {QStringLiteral("precio"), QVariant::fromValue(g->get(QStringLiteral("precioii")).toDecimal())},
                  {QStringLiteral("descripcion"), g->get(kConcepto).toTexto().trimmed()}};
    const bool lOk = UI().dialogo(TPesadaBascula::DIALOGO_TPV, d) == 1 && d.value(QStringLiteral("lPesadaOk")).toBool();
    finpesada(lOk, d.value(QStringLiteral("nPeso")).value<TDecimal>(), d.value(QStringLiteral("nTara")).value<TDecimal>(),
              d.value(QStringLiteral("precio")).value<TDecimal>(), d.value(QStringLiteral("tipotara")).toString(),
              d.value(QStringLiteral("transaccion")).toString());
    return lOk;
}

void TMantRestauracion::finpesada(bool lOk, const TDecimal& nPeso, const TDecimal& nTara, const TDecimal& /*nPrecio*/,
                                  const QString& cTipoTara, const QString& cTransaccion)
{
    WAITON(MSG_FINALIZANDO_PESADA);
    TZorvLineas* g = lineas();
    // A cancelled or zero weighing removes the grid's current row instead of leaving it without a
    // weight.
    if (!lOk || nPeso.isZero()) {
        g->del();
    } else {
        // The weight becomes the line's quantity through the scale path of addCantidad.
        addCantidad(nPeso, true);
        // The transaction is cut to 21 characters and the tare type to one; tare fields are
        // written only for a non-zero tare.
        if (!cTransaccion.isEmpty())
            g->set(QStringLiteral("transaccion"), cTransaccion.left(21));
        if (!nTara.isZero()) {
            g->set(QStringLiteral("tipotara"), cTipoTara.left(1));
            g->set(QStringLiteral("pesotara"), nTara);
        }
    }
    // Cleared before the grid is redrawn, so the redraw sees the weighing as over.
    lPesando = false;
    WAITOFF();
    vista().lineas();
    vista().focoLineas();
    // The weight and tare written after the quantity go to disk too.
    anotarDiario();
}

void TMantRestauracion::visorBascula(const QString& cTexto, const TDecimal& nCantidad, const TDecimal& nPrecio)
{
    TBascula* b = bascula();
    if (!b)
        return;
    // The sends stop at the first failure, and the display is then blanked rather than left
    // showing a mix of old and new values.
    if (!b->f_enviarDescripcion(cTexto) || !b->f_enviarCantidad(nCantidad) || !b->f_enviarPrecio(nPrecio))
        limpiarVisorBascula();
}

void TMantRestauracion::limpiarVisorBascula()
{
    if (TBascula* b = bascula()) {
        b->f_enviarDescripcion(QString());
        b->f_enviarCantidad(TDecimal(0));
        b->f_enviarPrecio(TDecimal(0));
    }
}

void TMantRestauracion::mostrarZoom(int nFila)
{
    TZorvLineas* g = lineas();
    if (!g || g->getNumFilas() == 0) {
        vista().zoom(QString(), QString());
        return;
    }
    // Row 0 means the grid's current record.
    const int f = nFila > 0 ? nFila : g->recno();
    const TDecimal n = g->getValueColByFila(kCantidad, f).toDecimal();
    const QString cDesc = g->getValueColByFila(kConcepto, f).toTexto().trimmed();
    vista().zoom(cDesc, textoCantidad(n));
    vista().lineas();
    if (isDibal()) {
        const TDecimal nPrecio = g->getValueColByFila(QStringLiteral("precioii"), f).toDecimal();
        // A weighed line sends quantity 1 and its price, not its weight.
        if (isPesable(f))
            visorBascula(cDesc, TDecimal(1), nPrecio);
        else
            visorBascula(cDesc, n, nPrecio);
    }
}

TCeldaCantidad TMantRestauracion::setColorCantidad(int nFila) const
{
    TCeldaCantidad c;
    TZorvLineas* g = lineas();
    // Outside a scale terminal, or for a row outside 1 to the row count, the cell keeps the grid's
    // own look.
    if (!isDibal() || !g || nFila < 1 || nFila > g->getNumFilas())
        return c;
    // 0xC74C14.
    constexpr int nRojo = (199 << 16) | (76 << 8) | 20;
    // The zero test comes first, so an annulled weighed line reads "* NULO *" in red text rather
    // than white on red.
    if (g->getValueColByFila(kCantidad, nFila).toDecimal().isZero()) {
        c.cTexto = NULO_CANTIDAD;
        c.nColorTexto = nRojo;
    } else if (isPesable(nFila)) {
        c.nColorTexto = 0xFFFFFF;
        c.nColorFondo = nRojo;
    }
    return c;
}

void TMantRestauracion::clickAcercaDe()
{
    // The dialog gets the scale, which is null when none is connected; its result is not used.
    QVariantMap d{{QStringLiteral("oBascula"), QVariant::fromValue(bascula())}};
    UI().dialogo(TZadividPesar::DIALOGO_ACERCA_DE, d);
}
