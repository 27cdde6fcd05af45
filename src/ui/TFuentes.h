#pragma once
// The Windows fonts that the forms and layouts name, mapped to the Debian
// fonts we install (DejaVu, Liberation, Carlito). One table for the whole
// program: forms ask FUENTE() for a font, and INSTALARFUENTES() registers the
// same table as Qt substitutions so that style sheets and rich texts naming a
// Windows font find it too.
#include <QFont>
#include <QString>

struct TSustitucionFuente {
    QString cDebian;      // family installed here
    int nPeso = 0;        // QFont::Weight the Windows name implies, 0 = keep the caller's
    bool lEncontrada = false; // the Windows name is in the table
};

// The Debian family and implied weight for a Windows family (case-insensitive).
// A name not in the table is returned as it stands.
TSustitucionFuente SUSTITUCIONFUENTE(const QString& cFamiliaWindows);
// A font by its Windows family, size in points and style.
QFont FUENTE(const QString& cFamilia, int nPuntos, bool lNegrita = false, bool lCursiva = false);
// Registers the table with QFont::insertSubstitution; once, at start-up.
void INSTALARFUENTES();
