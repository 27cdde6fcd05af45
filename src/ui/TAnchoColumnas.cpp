/*
 * Fits a TBrowse's column widths to its leftover width. ANCHOLIBRE measures the width left over by
 * the visible columns, and REPARTIRANCHO or REPARTIRANCHOTOPES turn it into new widths. The ADJUST
 * functions first read the grid's current widths with leerAnchos, then write the results into
 * aCols and push them with aplicarColumnas. Only visible columns take part, addressed through
 * their indexes in aCols.
 */
#include "ui/TAnchoColumnas.h"

#include "base/TInterfaz.h"
#include "ui/TBrowse.h"
#include "ui/TFuentes.h"

#include <QHeaderView>

QVector<int> REPARTIRANCHO(const QVector<int>& aAnchos, int nLibre)
{
    if (aAnchos.isEmpty())
        return aAnchos;
    QVector<int> a = aAnchos;
    const int n = int(a.size());
    // With widths 100,100,100 and 10 free, each gains 3 and the last gains 1 more, giving
    // 103,103,104. With −10 free, each loses 3 and the last loses 1 more, giving 97,97,96. A
    // negative free width shrinks the columns.
    const int nParte = nLibre / n; // integer part, towards zero
    for (int& w : a)
        w += nParte;
    a.last() += nLibre - nParte * n;
    // An empty result tells callers not to apply anything.
    for (int w : a) {
        if (w < 1)
            return {};
    }
    return a;
}

QVector<int> REPARTIRANCHOTOPES(const QVector<int>& aAnchos, const QVector<int>& aTopes, int nLibre)
{
    QVector<int> a = aAnchos;
    // A capped column stops one below its cap, so a cap of 120 lets it reach 119 at most. Indexes
    // past aTopes count as uncapped because value() returns 0.
    auto puedeCrecer = [&](int i) { return aTopes.value(i) <= 0 || a[i] + 1 < aTopes.value(i); };
    // A free width of zero or less returns the widths unchanged, since this path never shrinks.
    // The result is never empty.
    while (nLibre > 0) {
        bool lAlguna = false;
        for (int i = 0; i < a.size() && nLibre > 0; ++i) {
            if (puedeCrecer(i)) {
                ++a[i];
                --nLibre;
                lAlguna = true;
            }
        }
        if (!lAlguna)
            break;
    }
    return a;
}

namespace {

QVector<int> visibles(const TBrowse* oBrw)
{
    QVector<int> a;
    for (int i = 0; i < oBrw->aCols().size(); ++i) {
        if (oBrw->aCols()[i].lVisible)
            a << i;
    }
    return a;
}

} // namespace

int ANCHOLIBRE(const TBrowse* oBrw)
{
    int nSuma = 0;
    for (int i : visibles(oBrw))
        nSuma += oBrw->aCols()[i].nWidth;
    // Uses the widths stored in aCols, so callers refresh them with leerAnchos first.
    return oBrw->width() - oBrw->anchoSelector() - nSuma - 4 - oBrw->anchoScroll();
}

void ADJUSTANCHOCOLS(TBrowse* oBrw)
{
    const QVector<int> aVis = visibles(oBrw);
    if (aVis.isEmpty())
        return;
    // Repaints are held off while the widths are rewritten, and they are turned back on even when
    // nothing is applied.
    oBrw->setUpdatesEnabled(false);
    oBrw->leerAnchos();
    QVector<int> aAnchos;
    for (int i : aVis)
        aAnchos << oBrw->aCols()[i].nWidth;
    const QVector<int> aNuevos = REPARTIRANCHO(aAnchos, ANCHOLIBRE(oBrw));
    if (!aNuevos.isEmpty()) {
        for (int k = 0; k < aVis.size(); ++k)
            oBrw->aCols()[aVis[k]].nWidth = aNuevos[k];
        oBrw->aplicarColumnas();
    }
    oBrw->setUpdatesEnabled(true);
}

bool ADJUSTANCHOCOLS2(TBrowse* oBrw, const TTopesColumnas& aTopes)
{
    const QVector<int> aVis = visibles(oBrw);
    if (aVis.isEmpty())
        return true;
    oBrw->leerAnchos();
    QVector<int> aTopeCol(aVis.size(), 0);
    for (const auto& [cNombre, nTope] : aTopes) {
        int k = -1;
        for (int j = 0; j < aVis.size(); ++j) {
            // Trimmed, case-insensitive match on cCargo; the first visible column that matches
            // takes the cap.
            if (oBrw->aCols()[aVis[j]].cCargo.trimmed().compare(cNombre.trimmed(), Qt::CaseInsensitive) == 0) {
                k = j;
                break;
            }
        }
        if (k < 0) {
            MSGSTOP(QStringLiteral("Error técnico en columna: ") + cNombre + QStringLiteral("  (Posiblemente no exista)"));
            continue;
        }
        aTopeCol[k] = nTope;
        int& nAncho = oBrw->aCols()[aVis[k]].nWidth;
        // Columns are narrowed before the free width is measured, so the pixels reclaimed are
        // spread out again.
        if (nTope > 0 && nAncho > nTope)
            nAncho = nTope;
    }
    QVector<int> aAnchos;
    for (int i : aVis)
        aAnchos << oBrw->aCols()[i].nWidth;
    oBrw->aplicarColumnas();
    const int nLibre = ANCHOLIBRE(oBrw);
    const QVector<int> aNuevos =
        aTopes.isEmpty() ? REPARTIRANCHO(aAnchos, nLibre) : REPARTIRANCHOTOPES(aAnchos, aTopeCol, nLibre);
    if (aNuevos.isEmpty()) {
        MSGSTOP(MSG_RESOLUCION, TIT_RESOLUCION);
        return false;
    }
    for (int k = 0; k < aVis.size(); ++k)
        oBrw->aCols()[aVis[k]].nWidth = aNuevos[k];
    oBrw->aplicarColumnas();
    return true;
}

bool ADJUSTBROWSECOBPAG(TBrowse* oBrw, const QStringList& aNegritas, const TTopesColumnas& aTopes)
{
    // Fonts are set on every column, hidden ones included; only the widths are limited to the
    // visible columns.
    for (TColumnaBrowse& c : oBrw->aCols()) {
        bool lNegrita = false;
        for (const QString& n : aNegritas)
            lNegrita = lNegrita || n.trimmed().compare(c.cCargo.trimmed(), Qt::CaseInsensitive) == 0;
        c.oFuente = FUENTE(lNegrita ? QStringLiteral("Segoe UI Semibold") : QStringLiteral("Segoe UI"), 10);
    }
    oBrw->viewport()->update();
    return ADJUSTANCHOCOLS2(oBrw, aTopes);
}

int GETNUMCOLBRWCARGO(const TBrowse* oBrw, const QString& cNombre)
{
    const int n = oBrw->nColumnaPorCargo(cNombre);
    // The index is shifted to count from 1, keeping 0 for "not found".
    return n < 0 ? 0 : n + 1;
}
