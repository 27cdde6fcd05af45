/*
 * Holds the single table that maps a Windows family to an installed family and an implied weight.
 * SUSTITUCIONFUENTE looks a name up in it. FUENTE builds a QFont from that lookup. INSTALARFUENTES
 * registers every row as a Qt family substitution.
 */
#include "ui/TFuentes.h"

#include <array>

namespace {

// One row of the table. nPeso 0 means the Windows name implies no weight.
struct TFila {
    const char* cWindows;
    const char* cDebian;
    int nPeso;
};

// Widths matter more than looks: forms were laid out for these fonts, so each
// one maps to the installed family of the nearest width (Liberation is metric
// compatible with Arial, Times New Roman and Courier New; Carlito with Calibri).
const std::array<TFila, 27> aTabla{{
    {"Arial", "Liberation Sans", 0},
    {"Arial Narrow", "Liberation Sans Narrow", 0},
    {"Arial Black", "Liberation Sans", QFont::Black},
    {"Helvetica", "Liberation Sans", 0},
    {"MS Sans Serif", "Liberation Sans", 0},
    {"Microsoft Sans Serif", "Liberation Sans", 0},
    {"MS Shell Dlg", "Liberation Sans", 0},
    {"MS Shell Dlg 2", "Liberation Sans", 0},
    {"Segoe UI", "Liberation Sans", 0},
    {"Segoe UI Semibold", "Liberation Sans", QFont::DemiBold},
    {"Segoe UI Light", "Liberation Sans", QFont::Light},
    {"Tahoma", "Liberation Sans", 0},
    {"Trebuchet MS", "Liberation Sans", 0},
    {"Verdana", "DejaVu Sans", 0},
    {"Swis721 BT", "Liberation Sans", 0},
    {"Swis721BT", "Liberation Sans", 0},
    {"Swis721 Lt BT", "Liberation Sans", QFont::Light},
    {"Swis721 Cn BT", "Liberation Sans Narrow", 0},
    {"Swis721 BlkCn BT", "Liberation Sans Narrow", QFont::Black},
    {"Calibri", "Carlito", 0},
    {"Cambria", "Liberation Serif", 0},
    {"Times New Roman", "Liberation Serif", 0},
    {"Georgia", "DejaVu Serif", 0},
    {"Courier New", "Liberation Mono", 0},
    {"Courier", "Liberation Mono", 0},
    {"Consolas", "DejaVu Sans Mono", 0},
    {"Lucida Console", "DejaVu Sans Mono", 0},
}};

} // namespace

TSustitucionFuente SUSTITUCIONFUENTE(const QString& cFamiliaWindows)
{
    const QString c = cFamiliaWindows.trimmed();
    for (const TFila& f : aTabla) {
        // A linear, case-insensitive scan where the first match wins. The name is trimmed first,
        // so " arial " finds the Arial row.
        if (c.compare(QLatin1String(f.cWindows), Qt::CaseInsensitive) == 0)
            return {QString::fromLatin1(f.cDebian), f.nPeso, true};
    }
    // An unknown name comes back trimmed, with weight 0 and lEncontrada false.
    return {c, 0, false};
}

QFont FUENTE(const QString& cFamilia, int nPuntos, bool lNegrita, bool lCursiva)
{
    const TSustitucionFuente s = SUSTITUCIONFUENTE(cFamilia);
    QFont oFuente(s.cDebian);
    // A size of zero or less keeps QFont's default size.
    if (nPuntos > 0)
        oFuente.setPointSize(nPuntos);
    // Bold takes the table's weight only when it is heavier than Bold. "Arial Black" gives Black,
    // while "Segoe UI Light" gives plain Bold. When not bold, a non-zero table weight is applied
    // and otherwise QFont's default weight stays.
    if (lNegrita)
        oFuente.setWeight(s.nPeso > QFont::Bold ? QFont::Weight(s.nPeso) : QFont::Bold);
    else if (s.nPeso != 0)
        oFuente.setWeight(QFont::Weight(s.nPeso));
    oFuente.setItalic(lCursiva);
    return oFuente;
}

void INSTALARFUENTES()
{
    for (const TFila& f : aTabla)
        QFont::insertSubstitution(QString::fromLatin1(f.cWindows), QString::fromLatin1(f.cDebian));
}
