#pragma once
// The family tree in a tree control: items "(code) name" carrying the code,
// top families at the root and each level under the last item of the level
// above (the rows come in code order).
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class TPGconnection;

// Each item keeps its code (Qt::UserRole), comment (+1) and level names
// joined by "/" (+2).
// Fills the tree from the rows (read again with lRecargar, else the global
// context's cache); the first item is selected when there is any.
void LOADTREEFAMILIAS(QTreeWidget* oArbol, TPGconnection* oCon, bool lRecargar = true);
QString CODIGOITEM(const QTreeWidgetItem* oItem);
// Selects the item of the code; false when there is none.
bool SELECCIONAFAMILIA(QTreeWidget* oArbol, const QString& cFamilia);
