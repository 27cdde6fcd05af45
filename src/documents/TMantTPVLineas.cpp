// Ticket controller: the lines of the desk screen (grouping, the blank
// line, the quantity keypad, compound articles) and the line display.
#include "documents/TMantTPV.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TCalculo.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "shell/TPublic.h"

namespace {

bool mismoValor(const TValor& a, const TValor& b)
{
    // If either value is a decimal, both are compared as numbers, so 5 and 5.00 match. Otherwise
    // the trimmed texts are compared.
    if (a.tipo() == TValor::Tipo::Decimal || b.tipo() == TValor::Tipo::Decimal)
        return a.toDecimal() == b.toDecimal();
    return a.toTexto().trimmed() == b.toTexto().trimmed();
}

TDecimal comoDecimal(const QVariant& v)
{
    // A value that already holds a TDecimal is taken as it is. Anything else is parsed from its
    // text.
    if (v.canConvert<TDecimal>() && v.metaType() == QMetaType::fromType<TDecimal>())
        return v.value<TDecimal>();
    return TDecimal::val(v.toString());
}

} // namespace

// ------------------------------------------------------------ line display

namespace {

// The photo of the article of a grid row, its number and its picture in
// one read; none for a row without an article.
std::optional<TLecturaSQL> lecturaFoto(const TZorvLineas& g, int nFila)
{
    const QString cArt = g.getValueColByFila(QStringLiteral("codart"), nFila).toTexto().trimmed();
    if (cArt.isEmpty())
        return std::nullopt;
    // The LEFT JOIN still returns the article's row when it has no photo. The photo joins only for
    // a numfoto above 0.
    return TLecturaSQL{QStringLiteral("SELECT a.numfoto, f.foto FROM articu a LEFT JOIN fotos f ON (a.numfoto > 0 AND "
                                      "f.numfoto = a.numfoto) WHERE a.codart = $1 LIMIT 1"),
                       {TValor(cArt)}};
}

} // namespace

void TMantTPV::showFotoLinea(int nFila)
{
    TZorvLineas* g = oForm->oLineas;
    // A form without the photo reads none.
    if (!g || g->getNumFilas() == 0 || !oForm->lFoto())
        return;
    int nFoto = 0;
    QByteArray foto;
    if (const std::optional<TLecturaSQL> l = lecturaFoto(*g, nFila > 0 ? nFila : g->recno())) {
        TQuery q(conexion());
        if (q.Query(l->cSql, l->aParams) && q.nRows() > 0) {
            nFoto = q.valor(0, 0).toDecimal().toInt();
            foto = q.valor(0, 1).toBytes();
        }
    }
    // A photo number of 0, or an article with no row, clears the picture.
    if (nFoto > 0)
        oForm->mostrarFotoLeida(nFoto, foto);
    else
        oForm->mostrarFoto(0);
}

QList<TLecturaSQL> TMantTPV::lecturasPagina(qint64 nId) const
{
    // The photo read for the first row is added to the page's own reads, so it arrives together
    // with the load.
    QList<TLecturaSQL> a = TDocVenta::lecturasPagina(nId);
    // Once loaded, the grid stands on its first line and shows its photo.
    const TZorvLineas* g = oForm->oLineas;
    if (g && g->getNumFilas() > 0 && oForm->lFoto())
        if (const std::optional<TLecturaSQL> l = lecturaFoto(*g, 1))
            a << *l;
    return a;
}

void TMantTPV::showZoomArticu(bool lShow, int nFila)
{
    TZorvLineas* g = oForm->oLineas;
    // lShow false, or an empty grid, does nothing. A row of 0 means the current one.
    if (!lShow || !g || g->getNumFilas() == 0)
        return;
    const int n = nFila > 0 ? nFila : g->recno();
    if (oVisorCash)
        oVisorCash->mostrarLinea(*g, n);
    showFotoLinea(n);
}

void TMantTPV::resetZoom()
{
    if (oVisorCash)
        oVisorCash->reset();
    oForm->mostrarFoto(0);
}

void TMantTPV::mostrarFila(TZorvLineas& g, bool lReset, const QString& cCausa, bool lSoloFoto)
{
    // With lSoloFoto only the picture changes; otherwise the desk display changes too.
    auto limpiar = [&] {
        if (lSoloFoto)
            oForm->mostrarFoto(0);
        else
            resetZoom();
    };
    auto mostrar = [&] {
        if (lSoloFoto)
            showFotoLinea();
        else
            showZoomArticu();
    };
    // Without a reset, the current row is shown.
    if (!lReset) {
        mostrar();
        return;
    }
    const QString c = cCausa.trimmed().toUpper();
    // "MENUINICIO" clears. "ADDLINEA" clears unless the grid disables the jump on add; in that
    // case the row is shown only when there is more than one row. Any other cause changes nothing.
    if (c == u"MENUINICIO") {
        limpiar();
    } else if (c == u"ADDLINEA") {
        if (!g.lDisableSaltaLineaInADD)
            limpiar();
        else if (g.getNumFilas() > 1)
            mostrar();
    }
}

void TMantTPV::hideZoomArticu(TZorvLineas& oLineas, bool lReset, const QString& cCausa)
{
    // Without a desk display this does nothing; hideZoomArticuOnlyFOTO handles the photo then.
    if (oVisorCash)
        mostrarFila(oLineas, lReset, cCausa, false);
}

void TMantTPV::hideZoomArticuOnlyFOTO(TZorvLineas& oLineas, bool lReset, const QString& cCausa)
{
    mostrarFila(oLineas, lReset, cCausa, true);
}

// ------------------------------------------------------------------- lines

void TMantTPV::agruparLineasIguales()
{
    TZorvLineas* g = oForm->oLineas;
    if (!g || g->getNumFilas() == 0)
        return;
    // Lines join only when all these columns match; a column the grid lacks is skipped.
    static const char* const aIguales[] = {"codart", "alm", "dto", "precio", "precioii", "iva", "tipotara", "pesotara",
                                           "transaccion"};
    QList<int> aPos;
    for (const char* c : aIguales)
        aPos << g->nCampo(QString::fromLatin1(c));
    const int nCodart = g->nCampo(QStringLiteral("codart"));
    const QList<int> aSumas{g->nCampo(QStringLiteral("cantidad")), g->nCampo(QStringLiteral("tlinea")),
                            g->nCampo(QStringLiteral("tlineaii"))};
    QList<TFila> aGuardadas;
    // Rows are walked from last to first, and kept rows are stored in that order. A row without an
    // article is always kept apart. An article row is added into the first kept row that matches
    // it, summing quantity and both totals. For example, A(2), B(1), A(3) becomes A(5), B.
    for (int f = g->getNumFilas(); f >= 1; --f) {
        const TFila& fila = g->aFilas().at(f - 1);
        if (fila.value(nCodart).toTexto().trimmed().isEmpty()) {
            aGuardadas << fila;
            continue;
        }
        bool lUnida = false;
        for (TFila& k : aGuardadas) {
            if (k.value(nCodart).toTexto().trimmed().isEmpty())
                continue;
            bool lIgual = true;
            for (int p : aPos)
                lIgual = lIgual && (p < 0 || mismoValor(k.value(p), fila.value(p)));
            if (!lIgual)
                continue;
            for (int p : aSumas)
                if (p >= 0 && p < k.size())
                    k[p] = TValor(k.value(p).toDecimal() + fila.value(p).toDecimal());
            lUnida = true;
            break;
        }
        if (!lUnida)
            aGuardadas << fila;
    }
    // The grid is replaced and marked modified, then goes back to its first row with line numbers
    // renumbered.
    g->setFilas(aGuardadas);
    g->setModified(true);
    g->goFirst();
    g->setNumLineaON();
    g->showNumLinea();
}

bool TMantTPV::PostAddLinea(TZorvLineas& oLineas)
{
    // The blank line's default quantity leaves the totals: minus it through
    // the modify hooks, the line out, then a quantity of 0 through the hooks.
    if (oCalculo && oLineas.getNumFilas() > 0) {
        const TColLineas* c = oLineas.getColByNameField(QStringLiteral("cantidad"));
        const TDecimal nBlanco = c ? c->blank().toDecimal() : TDecimal(0);
        modiCantLinea(-nBlanco);
        oCalculo->delLinea();
        modiCantLinea(TDecimal(0));
    }
    // With no post-add hook set, adding a line succeeds.
    return !bPostAddLinea || bPostAddLinea(*this, oLineas);
}

bool TMantTPV::CambiaCantidad()
{
    TZorvLineas* g = oForm->oLineas;
    if (!g || g->getNumFilas() == 0)
        return false;
    bool lSubio = false;
    // On a blank row below the first, the quantity keypad edits the line above; the grid returns
    // down afterwards.
    if (g->get(QStringLiteral("codart")).toTexto().trimmed().isEmpty() && g->recno() > 1) {
        g->GoUp();
        lSubio = true;
        showZoomArticu();
    }
    QVariantMap d{{QStringLiteral("cantidad"), QVariant::fromValue(g->get(QStringLiteral("cantidad")).toDecimal())}};
    const bool lOk = UI().dialogo(DLG_CANTIDAD, d) == 1;
    if (lOk) {
        const TDecimal n = comoDecimal(d.value(QStringLiteral("cantidad")));
        // Only an accepted quantity that passes validCantidad is applied. The result still reports
        // only whether the dialog was accepted.
        if (validCantidad(nullptr, n))
            modiCantLinea(n);
    }
    if (lSubio)
        g->GoDown();
    if (oVisorCash)
        oVisorCash->mostrarLinea(*g, g->recno());
    g->setFocus();
    return lOk;
}

bool TMantTPV::captura()
{
    TZorvLineas* g = oForm->oLineas;
    TPGconnection* c = conexion();
    if (!g || !c || !oCalculo || g->getNumFilas() == 0)
        return false;
    const QString cPadre = g->get(QStringLiteral("codart")).toTexto().trimmed();
    {
        TQuery q(c);
        // Only articles whose "captura" trims to "S" are broken into components.
        if (cPadre.isEmpty() ||
            !q.Query(QStringLiteral("SELECT captura FROM articu WHERE codart = $1"), {TValor(cPadre)}) || q.nRows() == 0 ||
            q.valor(0, 0).toTexto().trimmed().toUpper() != u"S")
            return false;
    }
    // The prompt starts at 1 with mask "999".
    QVariant v = 1;
    if (!MSGEDIT(MSG_CANTIDAD_COMPUESTO, TIT_COMPUESTO, v, {{QStringLiteral("mascara"), QStringLiteral("999")}}))
        return false;
    const TDecimal nCantidad = comoDecimal(v);
    const QString cColPrecio = oCalculo->isIvaInc() ? QStringLiteral("precioii") : QStringLiteral("precio");

    // The parent line carries no amount: its components do.
    const TDecimal nDto = g->get(QStringLiteral("dto")).toDecimal();
    // The engine drops the line before its values change and adds it again afterwards, so the
    // totals count the zeroed parent. Its discount passes on to each component.
    oCalculo->delLinea();
    g->set(QStringLiteral("precio"), TDecimal(0));
    g->set(QStringLiteral("precioii"), TDecimal(0));
    g->set(QStringLiteral("iva"), TDecimal(0));
    g->set(QStringLiteral("dto"), TDecimal(0));
    g->set(QStringLiteral("cantidad"), nCantidad);
    oCalculo->newLinea();

    TQuery q(c);
    if (!q.Query(QStringLiteral("SELECT l.codart,a.descart,l.cantidad,a.ivainc,a.iva,a.pvp1, a.pvp2, a.pvp3 "
                                "FROM linesc l LEFT JOIN articu a ON(l.codart=a.codart) WHERE escanda = $1"),
                 {TValor(cPadre)}) ||
        q.nRows() == 0) {
        // With no components, the parent stays at price 0 and the result is still true.
        MSGSTOP(QStringLiteral("Composición ") + cPadre + QStringLiteral(" no contiene lineas"), TIT_PROBLEMA);
        return true;
    }
    const QString cTarifa = cab(QStringLiteral("tarifa")).toTexto().trimmed();
    // Tariff "2" and "3" pick pvp2 and pvp3; anything else picks pvp1.
    const QString cPvp = cTarifa == u"3" ? QStringLiteral("pvp3") : cTarifa == u"2" ? QStringLiteral("pvp2")
                                                                                     : QStringLiteral("pvp1");
    int nFila = g->recno();
    for (int r = 0; r < q.nRows(); ++r) {
        const TDecimal nIva = q.valor(r, QStringLiteral("iva")).toDecimal();
        const TDecimal nFactor = TDecimal(1) + nIva / TDecimal(100);
        TDecimal nPrecio = q.valor(r, cPvp).toDecimal();
        // The price is first brought to VAT included, then back to net if the document is not VAT
        // included. For example, pvp 10, VAT 21, ivainc "N" gives 12.10, and a net document gets
        // 10 again.
        if (q.valor(r, QStringLiteral("ivainc")).toTexto().trimmed().toUpper() != u"S")
            nPrecio *= nFactor;
        if (!oCalculo->isIvaInc())
            nPrecio /= nFactor;
        // Each component on a new line just below the one before.
        if (nFila >= g->getNumFilas()) {
            g->add();
            g->goTo(g->getNumFilas());
        } else {
            g->goTo(nFila + 1);
            g->insert();
        }
        nFila = g->recno();
        g->set(QStringLiteral("codart"), q.valor(r, QStringLiteral("codart")).toTexto().trimmed());
        g->set(QStringLiteral("concepto"), q.valor(r, QStringLiteral("descart")).toTexto().trimmed());
        oCalculo->delLinea();
        g->set(cColPrecio, nPrecio);
        g->set(QStringLiteral("iva"), nIva);
        g->set(QStringLiteral("dto"), nDto);
        // Component quantity is parent quantity times its quantity in the composition, so 2 × 3 =
        // 6.
        g->set(QStringLiteral("cantidad"), nCantidad * q.valor(r, QStringLiteral("cantidad")).toDecimal());
        oCalculo->newLinea();
    }
    // A blank row is left at the end, with focus on its first cell.
    g->add();
    g->goTo(g->getNumFilas());
    g->goCelda(g->recno(), 1);
    return true;
}
