/*
 * Loads one article, lets the user weigh it (or count it as one unit) or override its price, and
 * prints a packed-product label from a one-row data set. The constructor fills in the global
 * company connection and the terminal's scale when none are given, and sets today's packing date
 * and batch. cargar must succeed first: pesar, cambiarPrecio and imprimir all refuse while
 * lEncontrado is false. A successful weighing sets lPesado, which blocks cambiarPrecio afterwards.
 * imprimir wraps the report run in two scoped helpers that swap the currency symbol and hide the
 * scale window, and undo both when it returns.
 */
#include "pos/TMantEtiquetaTACTIL.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "base/TValor.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "devices/TBascula.h"
#include "devices/THardware.h"
#include "devices/TPesadaBascula.h"
#include "reports/TInformeSQL.h"
#include "shell/TDatosemp.h"
#include "shell/TPublic.h"

#include <QRegularExpression>

namespace {

// The company's currency shown as the scale's symbol for one print.
class MonedaDeLaBascula {
public:
    // Only acts when the scale has the currency capability and reports a non-empty symbol. Only
    // that symbol's first character replaces the company's currency.
    explicit MonedaDeLaBascula(TBascula* b)
    {
        if (!b || !b->tiene(TBascula::CapMoneda) || !oP || !oP->oDatosEmp)
            return;
        const QString c = b->f_getSimboloMoneda().trimmed();
        if (c.isEmpty())
            return;
        cAnterior = oP->oDatosEmp->cDivisa;
        oP->oDatosEmp->cDivisa = c.left(1);
        lCambiada = true;
    }
    // Restores the company's currency only when the constructor changed it, so an object that did
    // nothing leaves the currency untouched.
    ~MonedaDeLaBascula()
    {
        if (lCambiada && oP && oP->oDatosEmp)
            oP->oDatosEmp->cDivisa = cAnterior;
    }

private:
    QString cAnterior;
    bool lCambiada = false;
};

// The scale program's window out of the way while a technician prints.
class VentanaOculta {
public:
    // The window is hidden only in technician mode and only on a scale with the window capability;
    // otherwise b_ stays null and neither constructor nor destructor touches the scale.
    explicit VentanaOculta(TBascula* b) : b_(b && oP && oP->lTecnico && b->tiene(TBascula::CapVentana) ? b : nullptr)
    {
        if (b_)
            b_->f_hideWindow();
    }
    ~VentanaOculta()
    {
        if (b_)
            b_->f_showWindow();
    }

private:
    TBascula* b_;
};

} // namespace

TMantEtiquetaTACTIL::TMantEtiquetaTACTIL(const QString& cCodart_, TPGconnection* oCon_, TBascula* oBascula_)
    : cCodart(cCodart_.trimmed()), oCon(oCon_), oBascula(oBascula_)
{
    // Both fallbacks read the global context, so either pointer may still be null when that
    // context is missing.
    if (!oCon && oP)
        oCon = oP->oMySQL.get();
    if (!oBascula && oP && oP->oHardware)
        oBascula = oP->oHardware->oDibal;
    dEnvasado = TReloj::hoy();
    cLote = lote(dEnvasado);
}

TDecimal TMantEtiquetaTACTIL::precioEtiqueta(const TDecimal& nPrecio, const TDecimal& nPeso)
{
    // The price is rounded to cents before the multiply, not only after it. For example, 3.456 per
    // kg becomes 3.46, and 3.46 × 0.755 kg = 2.6123, which rounds to 2.61.
    return (nPrecio.round(2) * nPeso).round(2);
}

QString TMantEtiquetaTACTIL::lote(const QDate& d)
{
    return d.toString(QStringLiteral("yyMMdd"));
}

QString TMantEtiquetaTACTIL::textoPeso(const TDecimal& n) const
{
    // With no company data the dialog shows 3 decimals, and the company value is clamped to the
    // range 0..6. For example, 3 gives the mask "999.999" and 0 gives "999" with no decimal point.
    const int nDec = oP && oP->oDatosEmp ? qBound(0, oP->oDatosEmp->getDecCantVenta(), 6) : 3;
    const QString cMascara = nDec > 0 ? QStringLiteral("999.") + QString(nDec, u'9') : QStringLiteral("999");
    return TRANSFORMNUM(n, cMascara).trimmed() + QStringLiteral(" Kg");
}

QString TMantEtiquetaTACTIL::textoPrecio(const TDecimal& n)
{
    return TRANSFORMNUM(n, QStringLiteral("@E 999,999.99")).trimmed();
}

int TMantEtiquetaTACTIL::diasCaducidad() const
{
    // Accepts one to three digits after trimming. "15" gives 15, while "1000", "-5", "abc" or a
    // blank field give 0, which comprobar rejects.
    static const QRegularExpression reDias(QStringLiteral("^\\d{1,3}$"));
    const QString c = cDiasCad.trimmed();
    return reDias.match(c).hasMatch() ? c.toInt() : 0;
}

bool TMantEtiquetaTACTIL::cargar()
{
    // Reset first so that a failed reload leaves the object unusable for weighing, pricing and
    // printing.
    lEncontrado = false;
    TQuery q(oCon);
    if (!oCon || cCodart.isEmpty() ||
        !q.Query(QStringLiteral("SELECT descart, pvp1, umedida, numtexto FROM articu WHERE codart = $1 ORDER BY id LIMIT 1"),
                 {TValor(cCodart)}) ||
        q.nRows() == 0) {
        MSGSTOP(MSG_NO_ENCONTRADO + cCodart, TITULO_ERROR);
        return false;
    }
    lEncontrado = true;
    cDescart = q.valor(0, QStringLiteral("descart")).toTexto().trimmed();
    cUmedida = q.valor(0, QStringLiteral("umedida")).toTexto().trimmed();
    // Any unit of measure starting with K (in any case) is sold by weight; every other unit, or an
    // empty one, counts as one unit.
    lUnitario = !cUmedida.toUpper().startsWith(u'K');
    nPvp = q.valor(0, QStringLiteral("pvp1")).toDecimal().round(2);
    nTara = TDecimal(0);
    // A weighed article starts at weight 0, so its label price stays 0 and printing is refused
    // until pesar accepts a weight.
    nPeso = lUnitario ? TDecimal(1) : TDecimal(0);
    nPvpEtiq = precioEtiqueta(nPvp, nPeso);

    const TDecimal nTexto = q.valor(0, QStringLiteral("numtexto")).toDecimal();
    cIngredientes.clear();
    // The query object is reused for the text. A zero text number, a failed query or no row leave
    // the ingredients empty.
    if (!nTexto.isZero() && q.Query(QStringLiteral("SELECT textohtml FROM textos WHERE numtexto = $1 ORDER BY id LIMIT 1"),
                                    {TValor(nTexto)}) &&
        q.nRows() > 0)
        cIngredientes = QString::fromUtf8(q.valor(0, 0).toBytes()).trimmed();

    enviarVisor();
    if (oBascula && oBascula->tiene(TBascula::CapTiraVisor))
        oBascula->setDescripcionVisorVantora(cDescart);
    return true;
}

void TMantEtiquetaTACTIL::enviarVisor()
{
    if (!oBascula || !oBascula->tiene(TBascula::CapVisor))
        return;
    if (lUnitario)
        oBascula->sendVisorUnidad(TDecimal(1), nPvp, cDescart);
    else
        oBascula->sendVisorPeso(nPvp, cDescart);
}

bool TMantEtiquetaTACTIL::pesar()
{
    if (lUnitario || !lEncontrado)
        return false;
    QVariantMap d{{QStringLiteral("precio"), QVariant::fromValue(nPvp)}, {QStringLiteral("descripcion"), cDescart}};
    if (oBascula)
        d.insert(QStringLiteral("oBascula"), QVariant::fromValue(oBascula));
    // Anything but result 1 with lPesadaOk set counts as cancelled and leaves weight, tare and
    // price unchanged; a zero weight is ignored the same way.
    if (UI().dialogo(TPesadaBascula::DIALOGO_ETIQUETA, d) != 1 || !d.value(QStringLiteral("lPesadaOk")).toBool())
        return false;
    const TDecimal n = d.value(QStringLiteral("nPeso")).value<TDecimal>();
    if (n.isZero())
        return false;
    nPeso = n;
    nTara = d.value(QStringLiteral("nTara")).value<TDecimal>();
    nPvpEtiq = precioEtiqueta(nPvp, nPeso);
    lPesado = true;
    return true;
}

bool TMantEtiquetaTACTIL::cambiarPrecio()
{
    if (lPesado || !lEncontrado)
        return false;
    TDecimal n = nPvp;
    bool ok;
    // The hook installed by the sale screens takes precedence; otherwise a number box with a
    // minimum of 0 is used. A negative value from either path is still rejected below.
    if (bDialogoPrecio) {
        ok = bDialogoPrecio(n);
    } else {
        QVariant v = QVariant::fromValue(n);
        ok = MSGEDIT(PROMPT_PRECIO, TITULO_PRECIO, v,
                     {{QStringLiteral("mascara"), QStringLiteral("999,999.99")},
                      {QStringLiteral("minimo"), QVariant::fromValue(TDecimal(0))}});
        n = v.value<TDecimal>();
    }
    if (!ok || n < TDecimal(0))
        return false;
    setPrecio(n);
    return true;
}

void TMantEtiquetaTACTIL::setPrecio(const TDecimal& n)
{
    // The label price is recomputed with the current weight, which is 0 for an unweighed article
    // by weight, and the display is updated.
    nPvp = n.round(2);
    nPvpEtiq = precioEtiqueta(nPvp, nPeso);
    enviarVisor();
}

bool TMantEtiquetaTACTIL::comprobar() const
{
    if (diasCaducidad() <= 0) {
        MSGSTOP(MSG_DIAS, TITULO_ATENCION);
        return false;
    }
    if (nPvpEtiq.isZero()) {
        MSGSTOP(MSG_SIN_PRECIO, TITULO_ATENCION);
        return false;
    }
    return true;
}

TMarrayDataSet TMantEtiquetaTACTIL::datos() const
{
    return TMarrayDataSet(DATOS,
                          {TFila{TValor(cCodart), TValor(cDescart), TValor(nPvp), TValor(dEnvasado), TValor(cLote),
                                 TValor(diasCaducidad()), TValor(nPvpEtiq), TValor(nPeso), TValor(lUnitario),
                                 TValor(oBascula ? oBascula->getNumSerie() : QString())}},
                          {QStringLiteral("codart"), QStringLiteral("descart"), QStringLiteral("pvp"),
                           QStringLiteral("fechaEnvasado"), QStringLiteral("cLote"), QStringLiteral("diascad"),
                           QStringLiteral("pvpEtiq"), QStringLiteral("peso"), QStringLiteral(",lUnitario"),
                           QStringLiteral("numseriebalanza")});
}

bool TMantEtiquetaTACTIL::imprimir()
{
    // The packing date is set in the constructor and the batch follows from it; only the expiry
    // days and a non-zero label price are checked here.
    if (!lEncontrado || !comprobar())
        return false;
    QString cFormato, cImpresora;
    if (oP && oP->oHardware) {
        cFormato = oP->oHardware->getFormatoEtiq().trimmed();
        cImpresora = oP->oHardware->getImpEtiqueta().trimmed();
    }
    // A printer named "Ninguna" (in any case) is passed to the report as an empty name; an empty
    // format uses the default report format.
    if (cImpresora.compare(QStringLiteral("Ninguna"), Qt::CaseInsensitive) == 0)
        cImpresora.clear();
    const TMarrayDataSet oMem = datos();
    // Declaration order matters: the helpers are destroyed in reverse, so the window comes back
    // first and the currency is restored after it, both once the report has run. Both report
    // parameters take the article code.
    MonedaDeLaBascula oMoneda(oBascula);
    VentanaOculta oVentana(oBascula);
    TInformeSQL oInf(INFORME, nullptr, {{1, TValor(cCodart)}, {2, TValor(cCodart)}});
    const TFormatoInforme f = cFormato.isEmpty() ? TFormatoInforme{} : TFormatoInforme{cFormato};
    oInf.run(f, cImpresora, &oMem);
    return oInf.isImpreso();
}
