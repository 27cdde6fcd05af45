#pragma once
// Column fitting of the grids, written once for every screen.
//
// Free width = grid width - record selector (when shown) - sum of the displayed
// columns' widths - 4 - vertical scroll bar (when the grid has one).
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class TBrowse;

using TTopesColumnas = QList<QPair<QString, int>>; // field name, maximum width

inline const QString MSG_RESOLUCION =
    QStringLiteral("Resolución o tamaño de pantalla, demasiado pequeño para poder mostrar datos");
inline const QString TIT_RESOLUCION = QStringLiteral("Error hardware");

// Even spread: every width grows by the integer part of free / n and the last
// one also takes the remainder. Empty when a width would drop below 1.
QVector<int> REPARTIRANCHO(const QVector<int>& aAnchos, int nLibre);
// With caps (0 = no cap): one pixel at a time goes round the columns, to every
// uncapped column and to each capped one whose width + 1 is below its cap,
// until the free width is used up or no column can grow.
QVector<int> REPARTIRANCHOTOPES(const QVector<int>& aAnchos, const QVector<int>& aTopes, int nLibre);

int ANCHOLIBRE(const TBrowse* oBrw);
// The even spread over the displayed columns.
void ADJUSTANCHOCOLS(TBrowse* oBrw);
// Caps by field name: unknown names are reported, wider columns are narrowed
// to their cap, then the free width is spread (evenly without caps). False
// (after the "Error hardware" box) when the grid is too small.
bool ADJUSTANCHOCOLS2(TBrowse* oBrw, const TTopesColumnas& aTopes = {});
// Fonts "Segoe UI" 10 (or "Segoe UI Semibold" 10 for the bold fields) for
// every column, then ADJUSTANCHOCOLS2.
bool ADJUSTBROWSECOBPAG(TBrowse* oBrw, const QStringList& aNegritas, const TTopesColumnas& aTopes = {});
// Position (from 1) of the first column whose cargo is cNombre; 0 when none.
int GETNUMCOLBRWCARGO(const TBrowse* oBrw, const QString& cNombre);
