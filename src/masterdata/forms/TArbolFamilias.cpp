/*
 * Builds and searches the family tree. LOADTREEFAMILIAS turns the rows, in code order, into nested
 * items by code length. CODIGOITEM and SELECCIONAFAMILIA read the code stored on each item to find
 * it again.
 */
#include "masterdata/forms/TArbolFamilias.h"

#include "masterdata/TFamilias.h"

#include <QTreeWidget>

void LOADTREEFAMILIAS(QTreeWidget* oArbol, TPGconnection* oCon, bool lRecargar)
{
    if (!oArbol)
        return;
    oArbol->clear();
    // aUltimo[k] holds the last item seen at level k+1, which is the parent for the next level
    // down.
    QTreeWidgetItem* aUltimo[4] = {nullptr, nullptr, nullptr, nullptr};
    for (const TFilaFamilia& f : LEERFAMILIAS(oCon, lRecargar)) {
        // Codes of 2, 4, 6 or 8 characters give levels 1 to 4; any other length gives 0 and is
        // skipped.
        const int n = f.cFamilia.size() == 2 || f.cFamilia.size() == 4 || f.cFamilia.size() == 6 || f.cFamilia.size() == 8
                          ? int(f.cFamilia.size()) / 2
                          : 0;
        if (n == 0 || (n > 1 && !aUltimo[n - 2]))
            continue; // a code that is no level, or a level without its parent
        auto* oItem = n == 1 ? new QTreeWidgetItem(oArbol) : new QTreeWidgetItem(aUltimo[n - 2]);
        oItem->setText(0, CAPTIONFAMILIA(f));
        oItem->setData(0, Qt::UserRole, f.cFamilia);
        oItem->setData(0, Qt::UserRole + 1, f.cComenta);
        oItem->setData(0, Qt::UserRole + 2, NOMBREFAMILIA(f));
        aUltimo[n - 1] = oItem;
        // Deeper slots are cleared so a later child attaches only under its own parent. For
        // example, after "01", "0101" and "02", a row "020101" finds level 2 empty and is skipped.
        for (int i = n; i < 4; ++i)
            aUltimo[i] = nullptr;
    }
    if (oArbol->topLevelItemCount() > 0)
        oArbol->setCurrentItem(oArbol->topLevelItem(0));
}

QString CODIGOITEM(const QTreeWidgetItem* oItem)
{
    return oItem ? oItem->data(0, Qt::UserRole).toString() : QString();
}

bool SELECCIONAFAMILIA(QTreeWidget* oArbol, const QString& cFamilia)
{
    if (!oArbol || cFamilia.trimmed().isEmpty())
        return false;
    // Walks every item depth-first, and the first stored code equal to the trimmed input wins.
    for (QTreeWidgetItemIterator it(oArbol); *it; ++it)
        if (CODIGOITEM(*it) == cFamilia.trimmed()) {
            oArbol->setCurrentItem(*it);
            oArbol->scrollToItem(*it);
            return true;
        }
    return false;
}
