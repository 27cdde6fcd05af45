/*
 * Holds one chart's series and turns it into drawing figures. setDatos and setValores store the
 * labels and values, and setMedia adds or removes a trailing "Media" slot. Refresh runs after each
 * of these: it recomputes the mean through CalcMedia and then the largest value nValMayor_. The
 * toolbar steps change margins, bar spacing and label position in place. geometria only reads the
 * model and measures texts through the given TMedidorGrafica, so its bar heights and axis steps
 * follow the values as of the last Refresh.
 */
#include "reports/TModeloGrafica.h"

#include <cmath>

namespace {

// Ten colour triples, read through aColor, where bar i takes entry (i-1) % 10.
const TTripleColor kColores[10] = {
    {{77, 77, 128}, {153, 153, 255}, {115, 115, 192}}, {{0, 51, 102}, {0, 102, 204}, {0, 77, 103}},
    {{128, 51, 77}, {255, 102, 153}, {192, 77, 115}},  {{77, 102, 77}, {153, 204, 153}, {115, 153, 115}},
    {{51, 128, 77}, {102, 255, 153}, {77, 192, 115}},  {{77, 51, 51}, {153, 102, 102}, {115, 77, 77}},
    {{0, 31, 102}, {0, 82, 204}, {0, 57, 103}},        {{102, 128, 102}, {204, 255, 204}, {153, 192, 153}},
    {{77, 26, 51}, {153, 51, 102}, {115, 39, 77}},     {{128, 128, 128}, {245, 245, 245}, {192, 192, 192}},
};

// Integer division that yields 0 for a zero divisor.
int dividir(int a, int b)
{
    // The callers divide by the bar count n or by n-1, either of which can be zero, so an empty
    // chart or a single point gets width 0 instead of a division by zero.
    return b == 0 ? 0 : a / b;
}

} // namespace

TModeloGrafica::TModeloGrafica() = default;

const TTripleColor& TModeloGrafica::aColor(int n)
{
    // Wraps any n, zero and negatives included, into 0..9: n=11 gives 0, n=0 gives ((-1)%10+10)%10
    // = 9, and n=-9 gives 0.
    return kColores[((n - 1) % 10 + 10) % 10];
}

void TModeloGrafica::setDatos(const QStringList& aEtiquetas, const QList<TDecimal>& aValores)
{
    aCtxtx_ = aEtiquetas;
    aNvaly_ = aValores;
    // lMedia_ is cleared first so that setMedia(true) judges the new lists afresh and appends a
    // "Media" slot to them, unless the new labels already end with one.
    if (lMedia_) {
        lMedia_ = false;
        setMedia(true);
    }
    Refresh();
}

void TModeloGrafica::setValores(const QList<TDecimal>& aValores)
{
    // The labels stay as they are; with the mean on, CalcMedia overwrites whatever value comes
    // last in the new list.
    aNvaly_ = aValores;
    Refresh();
}

void TModeloGrafica::setMedia(bool l)
{
    // A slot counts only when the last label is "Media" and both lists have the same length:
    // labels {A,B,Media} with values {3,5,4} qualify, but with values {3,5} they do not.
    const bool lHayMedia = !aCtxtx_.isEmpty() && aCtxtx_.last() == TEXTO_MEDIA && aNvaly_.size() == aCtxtx_.size();
    // Appending needs both lists to be non-empty; the 0 is only a placeholder that CalcMedia
    // replaces during the Refresh below.
    if (l && !lHayMedia && !aCtxtx_.isEmpty() && !aNvaly_.isEmpty()) {
        aCtxtx_.append(TEXTO_MEDIA);
        aNvaly_.append(TDecimal(0));
    } else if (!l && lMedia_ && lHayMedia) {
        // Switching the mean off takes its slot away, so no stale bar is left.
        aCtxtx_.removeLast();
        aNvaly_.removeLast();
    }
    // Turning the mean on while a slot already exists appends nothing, so repeated calls keep a
    // single slot.
    lMedia_ = l;
    Refresh();
}

void TModeloGrafica::CalcMedia()
{
    if (!lMedia_ || aNvaly_.isEmpty())
        return;
    TDecimal nSuma;
    int nCuenta = 0;
    // Stops before the last entry, which is the mean slot itself, and leaves zeros out of both the
    // sum and the count: {4, 0, 8, slot} gives 12 / 2 = 6.
    for (int i = 0; i + 1 < aNvaly_.size(); ++i)
        if (!aNvaly_.at(i).isZero()) {
            nSuma += aNvaly_.at(i);
            ++nCuenta;
        }
    aNvaly_.last() = nSuma / TDecimal(nCuenta); // 0 when no value counts
}

void TModeloGrafica::Refresh()
{
    CalcMedia();
    // Starts at 0, so an empty or all-negative series leaves nValMayor_ at 0, and geometria then
    // gives every bar zero height.
    nValMayor_ = TDecimal(0);
    for (const TDecimal& v : aNvaly_)
        if (v > nValMayor_)
            nValMayor_ = v;
}

void TModeloGrafica::MasBotY(int nAltoControl)
{
    // The bottom margin grows only while it is under half the height below the top margin: with a
    // control 400 high and nTopY 50 the limit is 175, so starting from 90 it climbs to 180 and
    // then stops.
    if (nBotY < (nAltoControl - nTopY) / 2)
        nBotY += 10;
}

void TModeloGrafica::MenosBotY()
{
    // Goes down by 10 while above 10 and otherwise falls to the axis width: 15 becomes 5, and 10
    // becomes nWidthEje.
    nBotY = nBotY > 10 ? nBotY - 10 : nWidthEje;
}

void TModeloGrafica::MasSpace(int nAnchoControl)
{
    const int n = nElemX();
    const int nWidthX = nAnchoControl - nLeftX - nRightX - nAngBar3D;
    // Uses the same width formula as geometria; the spacing widens only while each bar would still
    // be wider than 3 pixels.
    const int nBarra = dividir(nWidthX - nSpaceEntreBar * (n - 1) - nWidthEje, n);
    if (nBarra > 3)
        ++nSpaceEntreBar;
}

void TModeloGrafica::MenosSpace()
{
    if (nSpaceEntreBar > 0)
        --nSpaceEntreBar;
}

void TModeloGrafica::AvanzaTypePos()
{
    // Cycles 1, 2, 3, 4, 1; a stray value such as 7 gives 7 % 4 + 1 = 4.
    nTypePos = nTypePos % 4 + 1;
}

TGeometriaGrafica TModeloGrafica::geometria(int nAncho, int nAlto, const TMedidorGrafica& m) const
{
    TGeometriaGrafica g;
    g.nAncho = nAncho;
    g.nAlto = nAlto;
    g.nTopY = nTopY;
    g.nRightX = nRightX;
    g.nLeftX = nLeftX;
    // The bottom margin is never narrower than the axis.
    g.nBotY = qMax(nBotY, nWidthEje);
    g.nSpaceEntreBar = nSpaceEntreBar;
    // The left margin fits the largest value as written with the mask, plus 10 pixels.
    if (lAutoAdjustValorY)
        g.nLeftX = 10 + m.ancho(oFntY, TRANSFORMNUM(nValMayor_, cPictValY).trimmed());
    // Only the unturned positions use this: it makes room for one row of labels, or two rows for
    // position 2, each with 6 pixels of padding.
    if (lAutoAdjustValorX && (nTypePos == 1 || nTypePos == 2))
        g.nBotY = qMax((6 + m.alto(oFntX)) * (nTypePos == 2 ? 2 : 1), nWidthEje);
    // The plot follows the current client size.
    g.nHeightY = nAlto - g.nTopY - g.nBotY - nAngBar3D;
    g.nWidthX = nAncho - g.nLeftX - g.nRightX - nAngBar3D;

    const int n = nElemX();
    // The plot width is shared after the n-1 gaps and the axis: width 500, spacing 20, 5 bars and
    // axis 5 give (500-80-5)/5 = 83.
    g.nWidthBarra = dividir(g.nWidthX - g.nSpaceEntreBar * (n - 1) - nWidthEje, n);
    if (nTypeGraf == PUNTOS) {
        // Points are 1 pixel wide, and the whole width is spread over the n-1 gaps between them.
        g.nSpaceEntreBar = dividir(g.nWidthX - n - nWidthEje, n - 1);
        g.nWidthBarra = 1;
    }
    g.nBase = g.ReadCoordY(g.nBotY);

    const double nMayor = nValMayor_.toDouble();
    const int nAltoX = m.alto(oFntX);
    const int nAltoValor = m.alto(oFntValorY);
    for (int i = 1; i <= n; ++i) {
        TBarraGrafica b;
        const double v = i <= aNvaly_.size() ? aNvaly_.at(i - 1).toDouble() : 0.0;
        // The height scales against the largest value and is truncated: plot height 300, value 25
        // and largest 100 give 75; a largest value of 0 or below makes every height 0.
        const int h = nMayor > 0 ? int(std::trunc(g.nHeightY * v / nMayor)) : 0;
        b.nLeft = (g.nWidthBarra + g.nSpaceEntreBar) * (i - 1) + g.nLeftX + nWidthEje;
        b.nTop = g.ReadCoordY(h + g.nBotY + nAngBar3D);
        // A zero or negative value rests on the floor with no height.
        if (b.nTop + nAngBar3D >= g.nBase)
            b.nTop = g.nBase - nAngBar3D;
        b.nRight = b.nLeft + g.nWidthBarra + nAngBar3D;
        b.nBottom = g.nBase;
        // Colours repeat every ten bars: bar 11 takes colour 1 again.
        b.nColor = (i - 1) % 10 + 1;
        b.cEtiqueta = aCtxtx_.at(i - 1);
        b.nXEtiqueta = b.nLeft;
        b.nYEtiqueta = g.ReadCoordY(g.nBotY - nWidthEje);
        // Position 2 moves every second label one text line plus 5 pixels further down; positions
        // 3 and 4 shift the start to the right for the turned text.
        if (nTypePos == 2 && i % 2 == 0)
            b.nYEtiqueta += nAltoX + 5;
        else if (nTypePos == 3)
            b.nXEtiqueta += nAltoX / 2;
        else if (nTypePos == 4)
            b.nXEtiqueta += nAltoX;
        if (i <= aNvaly_.size())
            b.cValor = u' ' + TRANSFORMNUM(aNvaly_.at(i - 1), cPictValY).trimmed();
        // The value is centred using the line height as its width, because the value is written
        // upwards from the base.
        b.nXValor = b.nLeft + (g.nWidthBarra - nAltoValor) / 2;
        b.nYValor = g.nBase;
        g.aBarras.append(b);
    }

    const int nTramos = qMax(nTramosY, 0);
    // The value axis splits the plot height into equal steps, and step k shows nValMayor_ * k /
    // nTramos: with a largest value of 100 and 10 steps the texts read 10, 20, ... 100.
    const double d = nTramos > 0 ? double(g.nHeightY) / nTramos : 0.0;
    for (int k = 1; k <= nTramos; ++k) {
        TTramoGrafica t;
        t.nFilaFondo = g.ReadCoordY(int(nAngBar3D + g.nBotY + d * k));
        t.nFilaFrente = g.ReadCoordY(int(g.nBotY + d * k));
        t.cTexto = TRANSFORMNUM(nValMayor_ * TDecimal(k) / TDecimal(nTramos), cPictValY).trimmed();
        t.nXTexto = g.nLeftX - 5 - m.ancho(oFntY, t.cTexto);
        g.aTramos.append(t);
    }

    const int nAnchoTitulo = m.ancho(oFntTitle, cTitulo);
    // Title alignment: 6 centres the title, 2 puts it against the right edge, and any other value
    // puts it at x 0.
    g.nXTitulo = nAlinea == 6 ? (nAncho - nAnchoTitulo) / 2 : nAlinea == 2 ? nAncho - nAnchoTitulo : 0;
    g.nYTitulo = (nTopY - m.alto(oFntTitle)) / 2;
    return g;
}
